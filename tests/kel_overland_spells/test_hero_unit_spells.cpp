// Hiring heroes and the hero, unit and fortress spells.
#include "Spells_Fixture.h"
#include "ai/AI_Data.h"
#include "heroes/Heroes_Services.h"
#include "magic/Fortress_Spells.h"
#include "magic/Hero_Spells.h"
#include "magic/Unit_Spells.h"
#include "world/Item_Record.h"
#include "world/Map_Feature_Records.h"

using namespace spells_test;

namespace {

// Runs the hero, unit and fortress spells directly against the global record tables and then reads
// those tables back. The fixture puts the fortress and summoning point of wizard 0 at (8, 8) and
// of wizard 1 at (20, 20), and clears heroes_services around a test so that a hook set by one does
// not reach the next. Human casts take their targets from picks in order, passing on after a
// refusal, and the numbers of the records shown collect in messages; casts by wizard 1 in the hero
// and fortress tests need no picks. HeroSpells and UnitSpells name this same fixture.
class Hero_Spells_Test : public Spells_Test {
protected:
    void SetUp() override
    {
        // The base set-up comes first, so the positions written below are the ones a test starts
        // with.
        Spells_Test::SetUp();
        _FORTRESSES[0] = {8, 8, 0, 1};
        _FORTRESSES[1] = {20, 20, 0, 1};
        _players[0].summon_wx = 8;
        _players[0].summon_wy = 8;
        _players[1].summon_wx = 20;
        _players[1].summon_wy = 20;
        heroes_services = {};
    }
    void TearDown() override
    {
        heroes_services = {};
        Spells_Test::TearDown();
    }
    // count is the total wanted in the table, not the number to add; a table already that full is
    // left alone. The units belong to player 2 and stand far from both fortresses.
    static void Fill_Units(int count)
    {
        while (_units < count) Build_Unit(2, FOOT, 50, 30, 0, TARGET_UNIT);
    }
};
using HeroSpells = Hero_Spells_Test;
using UnitSpells = Hero_Spells_Test;

TEST_F(HeroSpells, HireLowersAStoredLevelAboveSixAndRestoresTheDead)
{
    _HEROES2[1][HERO].Level = 8;
    ASSERT_EQ(Hire_Hero(1, HERO, 2, 0), 1);
    // A new unit is appended, so it is the last record in use.
    const int16_t unit = (int16_t)(_units - 1);
    EXPECT_EQ(_HEROES2[1][HERO].Level, 6);
    EXPECT_EQ(_UNITS[unit].Level, 6);
    EXPECT_EQ(_UNITS[unit].XP, 450);
    EXPECT_EQ(_UNITS[unit].Hero_Slot, 2);
    EXPECT_EQ(_UNITS[unit].wx, 20);
    EXPECT_EQ(_players[1].Heroes[2].unit_idx, unit);
    for (int16_t item : _players[1].Heroes[2].Items) EXPECT_EQ(item, -1);

    // Mode 1: a dead hero of level 3 (stored -4) comes back at level 3.
    _HEROES2[1][HERO + 1].Level = -4;
    // A dead hero's stored level is negated and lowered by one: -(-4) - 1 = 3.
    ASSERT_EQ(Hire_Hero(1, HERO + 1, 3, 1), 1);
    EXPECT_EQ(_UNITS[_units - 1].Level, 3);
    EXPECT_EQ(_UNITS[_units - 1].XP, 120);
}

TEST_F(HeroSpells, AFullUnitTableLeavesEveryRecordAlone)
{
    Fill_Units(UNIT_MAX_IN_USE);
    // A hire that went through would put a unit index here and -1 in the items, so -1 and 5 both
    // reveal a slot touched before the refusal.
    _players[1].Heroes[0].unit_idx = -1;
    _players[1].Heroes[0].Items[0] = 5;
    const Unit_Record last = _UNITS[_units - 1];
    const int16_t units = _units;
    EXPECT_EQ(Hire_Hero(1, HERO, 0, 0), 0);
    EXPECT_EQ(_units, units);
    EXPECT_EQ(memcmp(&_UNITS[_units - 1], &last, sizeof last), 0);
    EXPECT_EQ(_players[1].Heroes[0].unit_idx, -1);
    EXPECT_EQ(_players[1].Heroes[0].Items[0], 5);
}

TEST_F(HeroSpells, IncarnationUnitLimitsAndRefusals)
{
    // Stands in for the hiring screen and accepts the offer.
    heroes_services.hero_offer = [](int16_t, int16_t, int16_t) -> int16_t { return 1; };
    Install_Recorder();
    // 979 lies between the two limits: already past 950, and one short of 980.
    Fill_Units(979);
    EXPECT_EQ(Cast_Incarnation(1), 0);  // a computer wizard stops at 950
    EXPECT_EQ(_units, 979);
    EXPECT_EQ(Cast_Incarnation(0), 1);  // the human at 980
    EXPECT_EQ(_units, 980);
    EXPECT_EQ(_UNITS[979].type, ht_Incarnation_Hero);
    // -20 is the stored level of a hero brought into service by this spell; resurrection leaves
    // the same value.
    EXPECT_EQ(_HEROES2[0][ht_Incarnation_Hero].Level, -20);
    EXPECT_EQ(Cast_Incarnation(0), 0);  // the limit now
    // The smaller count lifts the unit limit but leaves the stored level at -20, so this refusal
    // has a different cause and shows 51 instead of 50.
    _units = 10;
    EXPECT_EQ(Cast_Incarnation(0), 0);  // already serving
    EXPECT_EQ(messages, (std::vector<int16_t>{50, 51}));
}

TEST_F(HeroSpells, SummonHeroWithEverySlotTakenAndResurrectionWithoutTheDead)
{
    Install_Recorder();
    // -1 marks a free slot, so index 0 in all of them leaves no room for a hero.
    for (Hero_Slot_Record &slot : _players[0].Heroes) slot.unit_idx = 0;
    for (Hero_Slot_Record &slot : _players[1].Heroes) slot.unit_idx = 0;
    EXPECT_EQ(Cast_Summon_Hero(0, 1), 0);
    EXPECT_EQ(Cast_Summon_Hero(1, 1), 0);
    // Two casts were refused but only one record was shown.
    EXPECT_EQ(messages, (std::vector<int16_t>{47}));
    EXPECT_EQ(_units, 0);

    // Neither 2 (alive) nor -20 (in service) counts as dead, so there is nobody to bring back.
    for (int type = 0; type < NUM_HERO_TYPES; type++) _HEROES2[1][type].Level = type % 2 ? -20 : 2;
    // With a slot free, the refusal can only come from the lack of a dead hero.
    _players[1].Heroes[0].unit_idx = -1;
    EXPECT_EQ(Cast_Resurrection(1), 0);
    for (int type = 0; type < NUM_HERO_TYPES; type++) EXPECT_EQ(_HEROES2[1][type].Level, type % 2 ? -20 : 2);

    // Two dead heroes: the computer takes the last in type order.
    _HEROES2[1][3].Level = -3;
    _HEROES2[1][9].Level = -5;
    EXPECT_EQ(Cast_Resurrection(1), 1);
    EXPECT_EQ(_UNITS[_units - 1].type, 9);
    // The stored -5 gives -(-5) - 1 = 4.
    EXPECT_EQ(_UNITS[_units - 1].Level, 4);
    EXPECT_EQ(_HEROES2[1][9].Level, -20);
    EXPECT_EQ(_HEROES2[1][3].Level, -3);
}

TEST_F(HeroSpells, TheHumansResurrectionBringsBackTheHeroTypeHeChose)
{
    // The choice answers a hero type from the list it is given, or -1 when closed.
    static int16_t answer;
    // Static variables can be used in the lambda without a capture, which keeps it convertible to
    // a plain function pointer.
    static std::vector<int16_t> offered;
    magic_services.resurrection_choice = [](int16_t count, const int16_t *types) -> int16_t {
        offered.assign(types, types + count);
        return answer;
    };
    // Type 5 is alive and not in the offered list, so answering it has to end like closing the
    // choice.
    struct Case {
        int16_t answer;
        int16_t brought_back;  // -1: nobody
    } cases[] = {{3, 3}, {9, 9}, {-1, -1}, {5, -1}};
    for (const Case &c : cases) {
        // Emptying the table puts a revived hero at index 0, and the levels are rewritten because
        // the previous case may have left a -20.
        _units = 0;
        for (int type = 0; type < NUM_HERO_TYPES; type++) _HEROES2[0][type].Level = 2;
        _HEROES2[0][3].Level = -3;
        _HEROES2[0][9].Level = -5;
        answer = c.answer;
        offered.clear();
        EXPECT_EQ(Cast_Resurrection(0), c.brought_back >= 0 ? 1 : 0) << "answer " << c.answer;
        EXPECT_EQ(offered, (std::vector<int16_t>{3, 9})) << "answer " << c.answer;
        EXPECT_EQ(_units, c.brought_back >= 0 ? 1 : 0) << "answer " << c.answer;
        if (c.brought_back < 0) continue;
        EXPECT_EQ(_UNITS[0].type, c.brought_back);
        EXPECT_EQ(_HEROES2[0][c.brought_back].Level, -20);
        EXPECT_LT(_HEROES2[0][c.brought_back == 3 ? 9 : 3].Level, 0) << "the other stays dead";
    }
}

TEST_F(UnitSpells, PlaneShiftCheckResults)
{
    // 1: water on the other plane for walkers.
    _world_maps[World_Square_Index(10, 10, 1)] = tt_Ocean;
    Build_Unit(0, FOOT, 10, 10, 0, TARGET_UNIT);
    EXPECT_EQ(Cast_Plane_Shift_Check(10, 10, 0), 1);
    // 2: one enemy unit there.
    Build_Unit(0, FOOT, 12, 12, 0, TARGET_UNIT);
    Build_Unit(1, FOOT, 12, 12, 1, TARGET_UNIT);
    EXPECT_EQ(Cast_Plane_Shift_Check(12, 12, 0), 2);
    // 3: five own units there with a stack of five; 0 with four.
    for (int i = 0; i < 5; i++) Build_Unit(0, FOOT, 14, 14, 0, TARGET_UNIT);
    // Five arriving and five waiting make ten, one more than a stack of nine; the four and five
    // below make exactly nine and pass.
    for (int i = 0; i < 5; i++) Build_Unit(0, FOOT, 14, 14, 1, TARGET_UNIT);
    EXPECT_EQ(Cast_Plane_Shift_Check(14, 14, 0), 3);
    for (int i = 0; i < 4; i++) Build_Unit(0, FOOT, 16, 16, 0, TARGET_UNIT);
    for (int i = 0; i < 5; i++) Build_Unit(0, FOOT, 16, 16, 1, TARGET_UNIT);
    EXPECT_EQ(Cast_Plane_Shift_Check(16, 16, 0), 0);

    // The human's shift onto the enemy is refused with record 56; the free one crosses.
    Install_Recorder();
    const int16_t walker = Build_Unit(0, FOOT, 18, 18, 0, TARGET_UNIT);
    // Unit 1 is the second one built, at (12, 12) on plane 0, with the enemy opposite it on plane
    // 1.
    picks = {{1, -1, -1}, {walker, -1, -1}};
    // The refused shift also returns 1, so only the message and the unit's plane tell the two
    // casts apart.
    EXPECT_EQ(Cast_Plane_Shift(0), 1);
    EXPECT_EQ(Cast_Plane_Shift(0), 1);
    EXPECT_EQ(messages, (std::vector<int16_t>{56}));
    EXPECT_EQ(_UNITS[1].wp, 0);
    EXPECT_EQ(_UNITS[walker].wp, 1);
}

TEST_F(UnitSpells, StasisIsNotTakenOnAStackWhoseFirstUnitIsHeld)
{
    spells[68].magic_realm = 1;
    Install_Recorder();
    const int16_t first = Build_Unit(1, FOOT, 10, 10, 0, TARGET_UNIT);
    const int16_t second = Build_Unit(1, FOOT, 10, 10, 0, TARGET_UNIT);
    // The hold is on the first unit while the pick names the second, so the check has to look at
    // the whole stack.
    _UNITS[first].mutations = UM_STASIS_INIT;
    const int16_t other = Build_Unit(1, FOOT, 12, 12, 0, TARGET_UNIT);
    // Moves left over make the drop to 0 visible.
    _UNITS[other].moves2 = 2;
    picks = {{second, -1, -1}, {other, -1, -1}};
    EXPECT_EQ(Cast_Stasis(0), 1);
    EXPECT_EQ(_UNITS[second].mutations, 0);
    EXPECT_EQ(_UNITS[other].mutations, UM_STASIS_INIT);
    EXPECT_EQ(_UNITS[other].moves2, 0);
    EXPECT_EQ(_UNITS[other].Finished, 1);
    // The held stack is passed over without a record.
    EXPECT_TRUE(messages.empty());
}

TEST_F(UnitSpells, NaturesCuresLeavesTheUndeadHurt)
{
    Install_Recorder();
    const int16_t living = Build_Unit(0, FOOT, 10, 10, 0, TARGET_UNIT);
    const int16_t undead = Build_Unit(0, FOOT, 10, 10, 0, TARGET_UNIT);
    const int16_t death = Build_Unit(0, CREATURE, 10, 10, 0, TARGET_UNIT);
    // Undeath has two sources here: the race of the unit's type, and the mutation flag set below.
    _unit_type_table[CREATURE].race = rt_Death;
    for (int16_t u : {living, undead, death}) _UNITS[u].Damage = 4;
    _UNITS[undead].mutations = UM_UNDEAD;
    // Picking one unit treats its whole stack, so the other two are spared for what they are, not
    // for being unpicked.
    picks = {{living, -1, -1}};
    EXPECT_EQ(Cast_Natures_Cures(0), 1);
    EXPECT_EQ(_UNITS[living].Damage, 0);
    EXPECT_EQ(_UNITS[undead].Damage, 4);
    EXPECT_EQ(_UNITS[death].Damage, 4);
}

TEST_F(UnitSpells, LycanthropyRefusalsAndWordOfRecall)
{
    // This parameter is the unit type that the target turns into.
    spells[173].Param_Bytes[0] = FLYER;
    Install_Recorder();
    const int16_t hero = Build_Unit(1, HERO, 10, 10, 0, TARGET_UNIT);
    const int16_t creature = Build_Unit(1, CREATURE, 10, 10, 0, TARGET_UNIT);
    const int16_t changed = Build_Unit(1, FOOT, 10, 10, 0, TARGET_UNIT);
    _UNITS[changed].mutations = UM_UNDEAD;
    const int16_t soldier = Build_Unit(1, FOOT, 10, 10, 0, TARGET_UNIT);
    // Experience and level start above zero so that their loss in the change can be seen.
    _UNITS[soldier].XP = 100;
    _UNITS[soldier].Level = 2;
    // The first three are refused in this order with 62, 63 and 64, and the same cast goes on to
    // the soldier.
    picks = {{hero, -1, -1}, {creature, -1, -1}, {changed, -1, -1}, {soldier, -1, -1}};
    EXPECT_EQ(Cast_Lycantrophy(0), 1);
    EXPECT_EQ(messages, (std::vector<int16_t>{62, 63, 64}));
    EXPECT_EQ(_UNITS[soldier].type, FLYER);
    EXPECT_EQ(_UNITS[soldier].XP, 0);
    EXPECT_EQ(_UNITS[soldier].Level, 0);

    const int16_t far = Build_Unit(0, FOOT, 40, 30, 0, TARGET_UNIT);
    picks = {{far, -1, -1}};
    EXPECT_EQ(Cast_Word_Of_Recall(0), 1);
    EXPECT_EQ(_UNITS[far].wx, 8);
    EXPECT_EQ(_UNITS[far].wy, 8);
}

TEST_F(UnitSpells, MoveFortressMovesOnlyTheCastersFortress)
{
    Install_Recorder();
    const int16_t home = Build_City(0, 8, 8, 0, TARGET_CITY);
    const int16_t other = Build_City(0, 30, 12, 0, TARGET_CITY);
    _CITIES[other].race = 7;
    // The first pick already holds the fortress and is refused with record 3; the second is taken.
    picks = {{home, -1, -1}, {other, -1, -1}};
    EXPECT_EQ(Cast_Move_Fortress(0), 1);
    EXPECT_EQ(messages, (std::vector<int16_t>{3}));
    EXPECT_EQ(_FORTRESSES[0].wx, 30);
    EXPECT_EQ(_players[0].summon_wx, 30);
    EXPECT_EQ(_players[0].capital_race, 7);

    // Spell of Return unattended: the first own city, the fortress standing again.
    _FORTRESSES[0].active = 0;
    // Without services nobody can be asked. The first city is at column 8 while the fortress was
    // last at 30, so a column of 8 proves that it moved.
    magic_services = {};
    EXPECT_EQ(Cast_Spell_Of_Return(0), 1);
    EXPECT_EQ(_FORTRESSES[0].active, 1);
    EXPECT_EQ(_FORTRESSES[0].wx, 8);
    EXPECT_EQ(_FORTRESSES[1].wx, 20);

    // A computer wizard moves its own fortress, summoning point and race to its strongest city.
    Allocate_AI_Data();
    Build_City(1, 20, 20, 0, TARGET_CITY);  // the fortress's city
    const int16_t strong = Build_City(1, 40, 25, 0, TARGET_CITY);
    _CITIES[strong].race = 9;
    // All cities, the human's included, start equal at 10, which makes the 50 below the single
    // highest value.
    for (int16_t c = 0; c < _cities; c++) _ai_all_own_garrison_strengths[c] = 10;
    _ai_all_own_garrison_strengths[strong] = 50;
    EXPECT_EQ(Cast_Move_Fortress(1), 1);
    EXPECT_EQ(_FORTRESSES[1].wx, 40);
    EXPECT_EQ(_FORTRESSES[1].wy, 25);
    EXPECT_EQ(_players[1].summon_wx, 40);
    EXPECT_EQ(_players[1].capital_race, 9);
    EXPECT_EQ(_FORTRESSES[0].wx, 8);

    // Banished, its fortress city taken: the computer wizard's Spell of Return takes the city that
    // the Move Fortress picker chooses, and the fortress stands again there.
    _CITIES[strong].owner_idx = 2;
    _FORTRESSES[1].active = 0;
    _ai_all_own_garrison_strengths[strong] = 0;
    // Wizard 1 now owns only the city at (20, 20), while its fortress record still points to (40,
    // 25).
    EXPECT_EQ(Cast_Spell_Of_Return(1), 1);
    EXPECT_EQ(_FORTRESSES[1].active, 1);
    EXPECT_EQ(_FORTRESSES[1].wx, 20);
    EXPECT_EQ(_FORTRESSES[1].wy, 20);
}

}  // namespace
