// The stand-in installation's spells with the built-in unit types: every summoning spell bears the
// name of the creature it calls, a creature of the spell's own realm; every creature a new world
// sets to guard a node, a tower or a lair stands on the battlefield when its site is attacked, and
// the ships every city builds fight a battle at sea.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "Combat_Test.h"
#include "Standin_Data.h"
#include "Test_Requirements.h"
#include "combat/Combat_Entry.h"
#include "combat/Combat_Setup.h"
#include "combat/Combat_Tables.h"
#include "random.h"
#include "world/City_Record.h"
#include "world/LOADER.h"
#include "world/Map_Feature_Records.h"
#include "world/Map_Square_Record.h"
#include "world/Player_Record.h"
#include "world/Spell_Data_Record.h"
#include "world/Spell_Ids.h"
#include "world/Unit_Type_Ids.h"
#include "world/Unit_Type_Record.h"
#include "worldgen/Lairs.h"

namespace {

constexpr int16_t GUARDED_SITE = LAIR_FIRST_NODE;

class Standin_Guardians : public Combat_Test {
protected:
    Spell_Data_Record *world_spells = nullptr;

    void SetUp() override
    {
        Combat_Test::SetUp();
        world_spells = spell_data_table;
        FILE *probe = fopen(TOLVA_BINARY_DIR "/standin/SPELLDAT.LBX", "rb");
        if (probe == nullptr) {
            TOLVA_SKIP_OR_FAIL("stand-in installation not built under " TOLVA_BINARY_DIR);
        }
        fclose(probe);
        // Loaded once per process: each load takes a new area of the world's pool.
        static Spell_Data_Record *standin_spells = nullptr;
        if (standin_spells == nullptr) {
            Test_Search_Standin_Data();
            Load_SPELLDAT();
            standin_spells = spell_data_table;
        }
        spell_data_table = standin_spells;
    }
    void TearDown() override
    {
        spell_data_table = world_spells;
        Combat_Test::TearDown();
    }
};

// The types a new world's guards are drawn from: each kind of site at every difficulty over the
// whole range of budgets the generator gives, with several draws each.
std::set<int> Placed_Guardian_Types(void)
{
    std::set<int> types;
    const int16_t classes[] = {LAIR_CLASS_TOWER, LAIR_CLASS_SORCERY_NODE, LAIR_CLASS_NATURE_NODE, LAIR_CLASS_CHAOS_NODE,
                               LAIR_CLASS_OTHER};
    Set_Random_Seed(2024);
    for (int16_t lair_class : classes) {
        for (int difficulty = 0; difficulty <= 4; difficulty++) {
            _difficulty = (int16_t)difficulty;
            for (int32_t budget = 10; budget <= 6000; budget += 10) {
                Create_Lair(GUARDED_SITE, 0, 20, 20, lair_class, budget);
                const Lair_Record &lair = _LAIRS[GUARDED_SITE];
                if (lair.guard1_count != 0) types.insert(lair.guard1_unit_type);
                if (lair.guard2_count != 0) types.insert(lair.guard2_unit_type);
            }
        }
    }
    return types;
}

TEST_F(Standin_Guardians, EveryGuardianTypeFightsForItsNode)
{
    const std::set<int> types = Placed_Guardian_Types();
    ASSERT_FALSE(types.empty());
    for (int type : types) {
        SCOPED_TRACE("guardian type " + std::to_string(type));
        _units = 0;
        Lair_Record &node = _LAIRS[GUARDED_SITE];
        node = Lair_Record{};
        node.wx = (uint8_t)_combat_wx, node.wy = (uint8_t)_combat_wy, node.wp = (uint8_t)_combat_wp;
        node.Intact = 1;
        node.type = lt_Sorcery_Node;
        node.guard1_unit_type = (uint8_t)type;
        node.guard1_count = 2;
        const int16_t attacker = Build_Battle_Overland_Unit(HUMAN_PLAYER_IDX);
        Lair_Make_Guardians(GUARDED_SITE);
        _combat_attacker_player = HUMAN_PLAYER_IDX;
        _combat_defender_player = NEUTRAL_PLAYER_IDX;
        Prepare_All_Battle_Units(1, &attacker);
        int fighting = 0;
        for (int i = 0; i < _combat_total_unit_count; i++) {
            if (battle_units[i].owner_idx == NEUTRAL_PLAYER_IDX && battle_units[i].Status == bus_Fighting) fighting++;
        }
        EXPECT_EQ(fighting, 2);
        EXPECT_EQ(defender_on_floating_island, 0);
    }
}

// The spellbook names what a summoning spell brings: the spell's name is the summoned type's name,
// a colour realm's spell calls a creature of that realm (spell 43 its island), and no two spells
// call the same creature or share a name. The creatures the rules name by number carry their own
// names and realms: the Demon of Chaos, which the Chaos battle summon calls too, and the Zombie of
// Death.
TEST_F(Standin_Guardians, EachSummoningSpellIsNamedForTheCreatureOfItsRealmItCalls)
{
    Unit_Type_Table_Reset();
    int summons = 0;
    std::set<int> types;
    std::set<std::string> names;
    for (int spell = 1; spell < NUM_SPELLS; spell++) {
        const Spell_Data_Record &record = spell_data_table[spell];
        if (record.type != st_Summoning) continue;
        summons++;
        const int type = record.Param_Words[0];
        const std::string name(record.name, strnlen(record.name, sizeof record.name));
        SCOPED_TRACE("spell " + std::to_string(spell) + ", unit type " + std::to_string(type));
        ASSERT_GE(type, ut_Nature_Creature_1);
        ASSERT_LT(type, NUM_UNIT_TYPES);
        EXPECT_EQ(name, _unit_type_names[type]);
        if (record.magic_realm < REALM_ARCANE && spell != spl_Floating_Island) {
            EXPECT_EQ(_unit_type_table[type].race, rt_Nature + record.magic_realm);
        }
        EXPECT_TRUE(types.insert(type).second) << "another spell calls this type";
        EXPECT_TRUE(names.insert(name).second) << "another spell is named " << name;
    }
    EXPECT_GT(summons, 30);
    std::set<std::string> creature_names;
    for (int type = ut_Nature_Creature_1; type < NUM_UNIT_TYPES; type++) {
        EXPECT_TRUE(creature_names.insert(_unit_type_names[type]).second)
            << "two creatures are named " << _unit_type_names[type];
    }
    EXPECT_STREQ(_unit_type_names[ut_Demon], "Demon");
    EXPECT_EQ(_unit_type_table[ut_Demon].race, rt_Chaos);
    EXPECT_STREQ(_unit_type_names[ut_Zombie], "Zombie");
    EXPECT_EQ(_unit_type_table[ut_Zombie].race, rt_Death);
    EXPECT_TRUE(types.count(ut_Demon)) << "the Chaos battle summon calls the Demon";
}

// A warship attacks a galley with spearmen aboard on the open sea: both ships fight, and the
// spearmen, who can neither swim nor fly, stay out.
TEST_F(Standin_Guardians, ShipsFightAtSea)
{
    _world_maps[World_Square_Index(_combat_wx, _combat_wy, _combat_wp)] = tt_Ocean;
    const int16_t warship = Build_Unit(HUMAN_PLAYER_IDX, ut_Warship, _combat_wx, _combat_wy, _combat_wp);
    const int16_t galley = Build_Unit(1, ut_Galley, _combat_wx, _combat_wy, _combat_wp);
    const int16_t spearmen = Build_Unit(1, ut_Barbarian_Spearmen, _combat_wx, _combat_wy, _combat_wp);
    _combat_attacker_player = HUMAN_PLAYER_IDX;
    _combat_defender_player = 1;
    Prepare_All_Battle_Units(1, &warship);
    ASSERT_EQ(_combat_total_unit_count, 3);
    const struct {
        int16_t unit;
        int status;
    } expected[] = {{warship, bus_Fighting}, {galley, bus_Fighting}, {spearmen, bus_Not_Deployed}};
    for (const auto &e : expected) {
        int found = 0;
        for (int i = 0; i < _combat_total_unit_count; i++) {
            if (battle_units[i].unit_idx != e.unit) continue;
            found++;
            EXPECT_EQ(+battle_units[i].Status, e.status) << "unit type " << _UNITS[e.unit].type;
        }
        EXPECT_EQ(found, 1) << "unit type " << _UNITS[e.unit].type;
    }
    EXPECT_EQ(attacker_on_floating_island, 0);
    EXPECT_EQ(defender_on_floating_island, 0);
}

}  // namespace
