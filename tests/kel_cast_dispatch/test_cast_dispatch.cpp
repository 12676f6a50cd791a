/*
 * Completes overland spells that are already paid for and checks what they do to the world: a
 * rival's global enchantment may stop one, and otherwise its table type leads to a summoning, an
 * enchantment, a spell on a wizard or a new item. The usual path is Set_Spell for the table entry,
 * Start_Cast for the caster's fields, then Cast_Spell_Overland, with results read from the world
 * arrays and cast_record. The same record supplies the human's target picks. Cases within one test
 * share the world, the table and the record, so loops must reset what an earlier case changed.
 * Spell Blast, the fizzle chance and the slot lookups are called directly.
 */
#include "Cast_Fixture.h"
#include "ai/AI_Data.h"
#include "magic/Overland_Casting.h"
#include "magic/Overland_Enchantment_List.h"
#include "magic/screens/Cast_Screens.h"
#include "player/Magic_Power.h"
#include "shell/Screen_Control.h"
#include "world/Dispel_Rules.h"
#include "world/Item_Record.h"
#include "world/Map_Feature_Records.h"
#include "world/Spell_Data_Record.h"
#include "world/Unit_Type_Record.h"
#include "world/Wizard_Economy.h"

namespace {

// Values for the type field of a spell's table entry, which selects the branch that completes it.
// The city curses below use a plain 3, and summoning uses st_Summoning.
constexpr uint8_t TYPE_UNIT_ENCHANTMENT = 1;
constexpr uint8_t TYPE_CITY_ENCHANTMENT = 2;
constexpr uint8_t TYPE_WIZARD = 6;
constexpr uint8_t TYPE_GLOBAL = 9;
constexpr uint8_t TYPE_ITEM = 11;
// Handled as a unit enchantment too, but a fantastic unit is refused. Chaos Channels meets the
// same refusal under type 1, so the type is not the sole source of that rule.
constexpr uint8_t TYPE_NORMAL_UNITS_ONLY = 15;

}  // namespace

// ---- fizzles ----

TEST_F(Cast_Test, CastDispatch_FizzleChanceIsWideWithItsDivisorAtLeastOne)
{
    struct Case {
        int16_t difficulty;
        int16_t chance;
    };
    // The expected chances, out of 250, fit 125000 / (500 + difficulty): 1000 gives 125000 / 1500
    // = 83, and 30000 gives 4. Both the product and the sum can exceed 16 bits. At -500 the
    // divisor would be 0 and counts as 1, and the resulting 125000 is capped at 32767.
    const Case cases[] = {{0, 250}, {1000, 83}, {30000, 4}, {INT16_MAX, 3}, {-500, 32767}, {-32768, 32767}};
    for (const Case &c : cases) EXPECT_EQ(Fizzle_Chance(c.difficulty), c.chance) << c.difficulty;
}

TEST_F(Cast_Test, CastDispatch_EachRivalHolderIsTestedInTurnUntilOneFizzles)
{
    // Stone Skin merely carries the test here. Its type, parameter and realm come from the table
    // entry, so it behaves as a global enchantment that fills ge_Slot_3.
    Set_Spell(spl_Stone_Skin, TYPE_GLOBAL, ge_Slot_3, REALM_NATURE);
    // A global slot holds its owner's index plus one, with 0 for empty, so 2 is player 1 and 3 is
    // player 2.
    _players[1].Globals[ge_Suppress_Magic] = 2;
    _players[2].Globals[ge_Suppress_Magic] = 3;
    // Cost 0: the first holder always stops it, and the second is never asked.
    Start_Cast(0, spl_Stone_Skin, 0);
    Cast_Spell_Overland(0);
    ASSERT_EQ(cast_record.fizzles.size(), 1u);
    EXPECT_EQ(cast_record.fizzles[0], "Ariel's Suppress Magic spell has caused your Spell 7 spell to fizzle.");
    EXPECT_EQ(_players[0].Globals[ge_Slot_3], 0);
    EXPECT_TRUE(Fields_Cleared(0));

    // Difficulty 1000 (chance 83): a seed whose first draw passes and whose second fails.
    uint32_t seed = 1;
    // A draw of 83 or less fizzles, so the wanted seed lets Ariel's test pass and makes Horus'
    // test fail. About one seed in five does. The search relies on the casting drawing RANDOM(250)
    // once per holder, in player order, with no other draw before or between them.
    for (;; seed++) {
        Set_Random_Seed(seed);
        int first = RANDOM(250);
        int second = RANDOM(250);
        if (first > 83 && second <= 83) break;
    }
    cast_record.fizzles.clear();
    // The search has used up the two draws, so the seed is set again for the casting to meet the
    // same pair.
    Set_Random_Seed(seed);
    Start_Cast(0, spl_Stone_Skin, 1000);
    Cast_Spell_Overland(0);
    ASSERT_EQ(cast_record.fizzles.size(), 1u);
    // A name ending in s takes a bare apostrophe in the notice, unlike "Ariel's" above.
    EXPECT_EQ(cast_record.fizzles[0], "Horus' Suppress Magic spell has caused your Spell 7 spell to fizzle.");
}

TEST_F(Cast_Test, CastDispatch_RealmDecidesWhichRivalSlotsAreFaced)
{
    struct Case {
        uint8_t realm;
        int rival_slot;
        const char *fizzle;  // nullptr: the spell takes effect
    };
    // Tranquility faces Chaos spells and Life Force faces Death spells. The crossed pairs and the
    // Nature spells show that either slot ignores the other realms.
    const Case cases[] = {
        {REALM_CHAOS, ge_Tranquility, "Ariel's Tranquility spell has caused your Spell 7 spell to fizzle."},
        {REALM_DEATH, ge_Life_Force, "Ariel's Life Force spell has caused your Spell 7 spell to fizzle."},
        {REALM_NATURE, ge_Tranquility, nullptr},
        {REALM_NATURE, ge_Life_Force, nullptr},
        {REALM_CHAOS, ge_Life_Force, nullptr},
        {REALM_DEATH, ge_Tranquility, nullptr},
    };
    for (const Case &c : cases) {
        // A spell that took effect leaves the caster's slot at 1, and the rival's slot differs
        // from case to case, so both sets are emptied first.
        memset(_players[0].Globals, 0, sizeof _players[0].Globals);
        memset(_players[1].Globals, 0, sizeof _players[1].Globals);
        cast_record.fizzles.clear();
        Set_Spell(spl_Stone_Skin, TYPE_GLOBAL, ge_Slot_3, c.realm);
        _players[1].Globals[c.rival_slot] = 2;
        // With cost 0 a slot that is faced is certain to stop the spell. If no fizzle comes, the
        // slot was not asked at all, rather than passed by a lucky draw.
        Start_Cast(0, spl_Stone_Skin, 0);
        Cast_Spell_Overland(0);
        if (c.fizzle != nullptr) {
            ASSERT_EQ(cast_record.fizzles.size(), 1u) << (int)c.realm;
            EXPECT_EQ(cast_record.fizzles[0], c.fizzle);
            EXPECT_EQ(_players[0].Globals[ge_Slot_3], 0);
        } else {
            EXPECT_TRUE(cast_record.fizzles.empty()) << (int)c.realm << " " << c.rival_slot;
            EXPECT_EQ(_players[0].Globals[ge_Slot_3], 1);
        }
        EXPECT_TRUE(Fields_Cleared(0));
    }

    // A Chaos spell faces Suppress Magic first; the first fizzle ends the tests.
    cast_record.fizzles.clear();
    Set_Spell(spl_Stone_Skin, TYPE_GLOBAL, ge_Slot_3, REALM_CHAOS);
    // The last case above left Tranquility with player 1. It has to go, so that player 1 holds
    // Suppress Magic alone and player 2 holds Tranquility.
    _players[1].Globals[ge_Tranquility] = 0;
    _players[1].Globals[ge_Suppress_Magic] = 2;
    _players[2].Globals[ge_Tranquility] = 3;
    Start_Cast(0, spl_Stone_Skin, 0);
    Cast_Spell_Overland(0);
    // Both holders would stop a spell of cost 0, so a single notice proves that the tests end at
    // the first one.
    ASSERT_EQ(cast_record.fizzles.size(), 1u);
    EXPECT_EQ(cast_record.fizzles[0], "Ariel's Suppress Magic spell has caused your Spell 7 spell to fizzle.");
}

TEST_F(Cast_Test, CastDispatch_CastersOwnSlotsNeverStopItsSpell)
{
    // A Chaos spell of cost 0 would surely fizzle against either slot if its holder were a rival.
    // Here both belong to the caster, player 1, and the new slot ends up as 2, the caster's index
    // plus one.
    Set_Spell(spl_Stone_Skin, TYPE_GLOBAL, ge_Slot_3, REALM_CHAOS);
    _players[1].Globals[ge_Suppress_Magic] = 2;
    _players[1].Globals[ge_Tranquility] = 2;
    Start_Cast(1, spl_Stone_Skin, 0);
    Cast_Spell_Overland(1);
    EXPECT_TRUE(cast_record.fizzles.empty());
    EXPECT_EQ(_players[1].Globals[ge_Slot_3], 2);
    EXPECT_TRUE(Fields_Cleared(1));
}

TEST_F(Cast_Test, CastDispatch_NoSpellLeavesTheRecordAlone)
{
    // Nothing remaining would look like a finished casting, but spell index 0 means there is none.
    // The function must return before it clears the fields, so the 55 survives.
    _players[0].casting_cost_original = 55;
    _players[0].casting_cost_remaining = 0;
    _players[0].casting_spell_idx = 0;
    Cast_Spell_Overland(0);
    EXPECT_EQ(_players[0].casting_cost_original, 55);
}

// ---- summoning ----

TEST_F(Cast_Test, CastDispatch_SummoningKeepsTheUnitLimits)
{
    struct Case {
        int16_t units;
        int16_t caster;
        bool made;
    };
    // A rival may bring the world to 950 units and the human to 980. At 949 either one's summoning
    // makes number 950; from there on a rival is refused, while the human goes on until 980 units
    // exist.
    const Case cases[] = {{949, 0, true}, {949, 1, true},  {950, 0, true},  {950, 1, false},
                          {979, 0, true}, {979, 2, false}, {980, 0, false}, {980, 1, false}};
    for (const Case &c : cases) {
        World_Clear();
        _num_players = 3;
        cast_record.messages.clear();
        Set_Spell(spl_Stone_Skin, st_Summoning, ut_Troll_Cavalry);
        // The units that fill the table belong to player 0 whoever casts, so a refused rival shows
        // that the limit counts the whole world and not the caster's own units.
        for (int16_t k = 0; k < c.units; k++) Build_Unit(0, ut_Troll_Cavalry, 3, 3);
        _players[c.caster].summon_wx = 20;
        _players[c.caster].summon_wy = 12;
        _players[c.caster].summon_wp = 1;
        Start_Cast(c.caster, spl_Stone_Skin);
        Cast_Spell_Overland(c.caster);
        EXPECT_EQ(_units, c.made ? c.units + 1 : c.units) << c.units << " " << c.caster;
        if (c.made) {
            // A new unit is appended, so it is the last one. It must stand at the caster's
            // summoning place with full movement and not be marked finished.
            const Unit_Record &unit = _UNITS[_units - 1];
            EXPECT_EQ(unit.owner_idx, c.caster);
            EXPECT_EQ(unit.type, ut_Troll_Cavalry);
            EXPECT_EQ(unit.wx, 20);
            EXPECT_EQ(unit.wy, 12);
            EXPECT_EQ(unit.wp, 1);
            EXPECT_EQ(unit.Finished, 0);
            EXPECT_EQ(unit.moves2, unit.moves2_max);
        }
        // A refusal is told to the human; a rival's spell is lost without a message. The casting
        // fields are cleared in both cases.
        bool told = !cast_record.messages.empty() && cast_record.messages[0] == "record 21";
        EXPECT_EQ(told, !c.made && c.caster == 0) << c.units << " " << c.caster;
        EXPECT_TRUE(Fields_Cleared(c.caster));
    }
}

TEST_F(Cast_Test, CastDispatch_SummoningShowsAndSelectsTheHumansNewUnitOnly)
{
    Set_Spell(spl_Stone_Skin, st_Summoning, ut_Troll_Cavalry);
    Start_Cast(0, spl_Stone_Skin);
    Cast_Spell_Overland(0);
    EXPECT_EQ(cast_record.summons, std::vector<int>{ut_Troll_Cavalry});
    // The world starts without units, so the first one summoned has index 0.
    EXPECT_EQ(cast_record.selected, std::vector<int>{0});
    EXPECT_EQ(g_ai_recompute_needed, 1);

    // A rival's summoning is seen only with Enemy Spells, contact and the watching enchantment.
    Start_Cast(1, spl_Stone_Skin);
    Cast_Spell_Overland(1);
    // Player 1's summoning completes, but the count stays at the human's one scene because none of
    // the three conditions holds yet.
    EXPECT_EQ(cast_record.summons.size(), 1u);
    magic_set.words[13] = 1;
    _players[0].Dipl_Contacted[1] = 1;
    _players[0].Globals[ge_Spell_Watch] = 1;
    Start_Cast(1, spl_Stone_Skin);
    Cast_Spell_Overland(1);
    EXPECT_EQ(cast_record.summons.size(), 2u);
    // Even a summoning the human gets to see does not select the rival's unit.
    EXPECT_EQ(cast_record.selected, std::vector<int>{0});
}

TEST_F(Cast_Test, CastDispatch_RefusedCreationLeavesTheLastUnitAlone)
{
    // A unit type beyond the table makes the creation fail, so _units does not grow.
    Set_Spell(spl_Stone_Skin, st_Summoning, NUM_UNIT_TYPES + 5);
    // This unit sits at _units - 1, where a new one would be expected. If the casting carried on
    // as though it had succeeded, it would reset Finished to 0 and moves2 to 4 on a unit that
    // belongs to player 1.
    int16_t last = Build_Unit(1, ut_Troll_Cavalry, 4, 4);
    _UNITS[last].Finished = 1;
    _UNITS[last].moves2 = 0;
    _UNITS[last].moves2_max = 4;
    Start_Cast(0, spl_Stone_Skin);
    Cast_Spell_Overland(0);
    EXPECT_EQ(_units, 1);
    EXPECT_EQ(_UNITS[last].Finished, 1);
    EXPECT_EQ(_UNITS[last].moves2, 0);
    EXPECT_TRUE(cast_record.selected.empty());
    EXPECT_TRUE(Fields_Cleared(0));
}

// ---- unit enchantments ----

TEST_F(Cast_Test, CastDispatch_EveryUnitEnchantmentRefusalIsTold)
{
    // The middle fields are the state of the unit and its type before the spell. An empty message
    // list means that the spell must take effect.
    struct Case {
        int16_t spell;
        uint8_t type;
        uint32_t enchantments;
        uint8_t mutations;
        uint16_t attribs_1, abilities;
        uint8_t attribs_2;
        std::vector<std::string> messages;
    };
    // Every case gives its spell this same bit, so one check on the unit tells whether the
    // enchantment took hold.
    const uint32_t mask = 0x100;
    // Refusals add up: in the first case the unit has both the spell's own bit and Iron Skin, and
    // a single pick brings both messages in that order. Near the end, Black Channels refuses a
    // fantastic unit but accepts one that is also undead through its mutations, whereas Chaos
    // Channels refuses an undead unit.
    const Case cases[] = {
        {spl_Stone_Skin,
         TYPE_UNIT_ENCHANTMENT,
         mask | UE_IRONSKIN,
         0,
         0,
         0,
         0,
         {"That unit already has Spell 7 cast on it", "record 22"}},
        {spl_Resist_Elements, TYPE_UNIT_ENCHANTMENT, UE_ELEMENTALARMOR, 0, 0, 0, 0, {"record 23"}},
        {spl_Resist_Magic, TYPE_UNIT_ENCHANTMENT, UE_WRAITHFORM, 0, 0, 0, 0, {"record 24"}},
        {spl_Heroism,
         TYPE_NORMAL_UNITS_ONLY,
         0,
         0,
         0,
         UA_FANTASTIC,
         0,
         {"Only normal units may have Spell 130 cast on them"}},
        {spl_Chaos_Channels,
         TYPE_UNIT_ENCHANTMENT,
         0,
         UM_UNDEAD,
         0,
         0,
         0,
         {"Only normal units may have Spell 93 cast on them"}},
        {spl_Immolation, TYPE_UNIT_ENCHANTMENT, 0, 0, 0, 0, UI2_IMMOLATION, {"record 87"}},
        {spl_Cloak_Of_Fear, TYPE_UNIT_ENCHANTMENT, 0, 0, 0, 0, UI2_CAUSE_FEAR_SPELL, {"record 87"}},
        {spl_True_Sight, TYPE_UNIT_ENCHANTMENT, 0, 0, UI_ILLUSIONS_IMMUNITY, 0, 0, {"record 87"}},
        {spl_Magic_Immunity, TYPE_UNIT_ENCHANTMENT, 0, 0, UI_MAGIC_IMMUNITY, 0, 0, {"record 87"}},
        {spl_Planar_Travel, TYPE_UNIT_ENCHANTMENT, 0, 0, 0, UA_PLANESHIFT, 0, {"record 87"}},
        {spl_Invisibility, TYPE_UNIT_ENCHANTMENT, 0, 0, 0, UA_INVISIBILITY, 0, {"record 87"}},
        {spl_Wraith_Form, TYPE_UNIT_ENCHANTMENT, 0, 0, 0, UA_NONCORPOREAL, 0, {"record 87"}},
        {spl_Wind_Walking, TYPE_UNIT_ENCHANTMENT, 0, 0, 0, UA_WINDWALKING, 0, {"record 87"}},
        {spl_Regenerate, TYPE_UNIT_ENCHANTMENT, 0, 0, 0, UA_REGENERATION, 0, {"record 87"}},
        {spl_Black_Channels,
         TYPE_UNIT_ENCHANTMENT,
         0,
         0,
         0,
         UA_FANTASTIC,
         0,
         {"Only normal units and created undead may have Spell 175 cast on them"}},
        {spl_Black_Channels, TYPE_UNIT_ENCHANTMENT, 0, UM_UNDEAD, 0, UA_FANTASTIC, 0, {}},
        // Another spell's power or a type's ability means nothing to this one.
        {spl_Stone_Skin, TYPE_UNIT_ENCHANTMENT, UE_ELEMENTALARMOR, 0, 0, UA_REGENERATION, 0, {}},
    };
    for (const Case &c : cases) {
        World_Clear();
        _num_players = 3;
        cast_record = Cast_Record{};
        Set_Spell(c.spell, c.type, mask);
        int16_t unit = Build_Unit(0, ut_Troll_Cavalry, 5, 5);
        _UNITS[unit].enchantments = c.enchantments;
        _UNITS[unit].mutations = c.mutations;
        // The type's entry is shared by its units and is not part of the unit record. All three
        // fields are written each time, zeros included, so that one case's abilities do not reach
        // the next.
        Unit_Type_Record &type = _unit_type_table[ut_Troll_Cavalry];
        type.Attribs_1 = c.attribs_1;
        type.Attribs_2 = c.attribs_2;
        type.Abilities = c.abilities;
        cast_record.picks.push_back({unit, 5, 5, 0});  // then the screen is cancelled
        Start_Cast(0, c.spell);
        Cast_Spell_Overland(0);
        EXPECT_EQ(cast_record.messages, c.messages) << c.spell;
        bool refused = !c.messages.empty();
        // A refusal opens the target screen again, where the empty queue cancels, which makes two
        // calls. Success needs one.
        EXPECT_EQ(cast_record.kinds.size(), refused ? 2u : 1u) << c.spell;
        // The bit is there if the spell worked or if the unit had it before: a refusal neither
        // adds nor removes it.
        EXPECT_EQ((_UNITS[unit].enchantments & mask) != 0, !refused || (c.enchantments & mask) != 0) << c.spell;
        EXPECT_TRUE(Fields_Cleared(0));
    }
}

TEST_F(Cast_Test, CastDispatch_UnitEnchantmentTakesHoldOnTheSecondPick)
{
    Set_Spell(spl_Black_Channels, TYPE_UNIT_ENCHANTMENT, UE_BLACKCHANNELS);
    _unit_type_table[ut_Troll_Cavalry].Abilities = 0;
    int16_t holder = Build_Unit(0, ut_Troll_Cavalry, 5, 5);
    _UNITS[holder].enchantments = UE_BLACKCHANNELS;
    int16_t fresh = Build_Unit(0, ut_Troll_Cavalry, 6, 5);
    // The first pick is refused because the unit already has the enchantment, and the second goes
    // to the reopened screen. The spell is not lost with the refusal.
    cast_record.picks = {{holder, 5, 5, 0}, {fresh, 6, 5, 0}};
    Start_Cast(0, spl_Black_Channels);
    Cast_Spell_Overland(0);
    EXPECT_EQ(cast_record.messages, std::vector<std::string>{"That unit already has Spell 175 cast on it"});
    EXPECT_EQ(_UNITS[fresh].enchantments, (uint32_t)UE_BLACKCHANNELS);
    // Black Channels does more than set its enchantment bit: the unit also becomes undead.
    EXPECT_EQ(_UNITS[fresh].mutations & UM_UNDEAD, UM_UNDEAD);
    // One scene for two picks: the refused one shows nothing.
    EXPECT_EQ(cast_record.squares, std::vector<int>{spl_Black_Channels});
    EXPECT_TRUE(Fields_Cleared(0));
}

// ---- city enchantments ----

TEST_F(Cast_Test, CastDispatch_CityEnchantmentRefusalsReopenTheTargetScreen)
{
    Set_Spell(spl_Consecration, TYPE_CITY_ENCHANTMENT, ce_Consecration);
    int16_t held = Build_City(0, 10, 10, 0, CAST_CITY);
    int16_t free_city = Build_City(0, 12, 10, 0, CAST_CITY);
    // City slots follow the same rule as the global ones, the owner's index plus one, so 1 is
    // player 0.
    _CITIES[held].enchantments[ce_Consecration] = 1;
    cast_record.picks = {{held, 10, 10, 0}, {free_city, 12, 10, 0}};
    Start_Cast(0, spl_Consecration);
    Cast_Spell_Overland(0);
    EXPECT_EQ(cast_record.messages, std::vector<std::string>{"That city already has Spell 155 cast on it"});
    EXPECT_EQ(_CITIES[free_city].enchantments[ce_Consecration], 1);
    // The scene is shown in two halves, once, for the city that accepted the spell.
    EXPECT_EQ(cast_record.city_halves, (std::vector<int>{1, 2}));

    // The summoning circle moves, unless it already stands there.
    cast_record = Cast_Record{};
    // The parameter 0 is also a valid city enchantment slot. The spell has to move the caster's
    // summoning place instead of filling that slot, which the last check of this part confirms.
    Set_Spell(spl_Summoning_Circle, TYPE_CITY_ENCHANTMENT, 0);
    _players[0].summon_wx = 10;
    _players[0].summon_wy = 10;
    _players[0].summon_wp = 0;
    cast_record.picks = {{held, 10, 10, 0}, {free_city, 12, 10, 0}};
    Start_Cast(0, spl_Summoning_Circle);
    Cast_Spell_Overland(0);
    EXPECT_EQ(cast_record.messages, std::vector<std::string>{"record 25"});
    EXPECT_EQ(_players[0].summon_wx, 12);
    EXPECT_EQ(_CITIES[free_city].enchantments[0], 0);

    // A cancel spends the spell.
    cast_record = Cast_Record{};
    // Undoes the first part's success, so that a nonzero slot afterwards could come only from this
    // cast. No picks are queued, so the screen is cancelled at once.
    _CITIES[free_city].enchantments[ce_Consecration] = 0;
    Set_Spell(spl_Consecration, TYPE_CITY_ENCHANTMENT, ce_Consecration);
    Start_Cast(0, spl_Consecration);
    Cast_Spell_Overland(0);
    EXPECT_EQ(_CITIES[free_city].enchantments[ce_Consecration], 0);
    EXPECT_TRUE(Fields_Cleared(0));
}

TEST_F(Cast_Test, CastDispatch_ACurseAngersTheCitysOwnerEvenWhenItsWardCountersIt)
{
    constexpr int16_t CHAOS_CURSE = 110;
    // Type 3 is a city spell aimed at others, and realm 2 is the one the Chaos Ward counters.
    Set_Spell(CHAOS_CURSE, 3, ce_Chaos_Rift, 2);
    const int16_t city = Build_City(1, 10, 10, 0, CAST_CITY);
    // Contact is set in both directions before the curse, so the two wizards already know each
    // other when the relation is checked.
    _players[0].Dipl_Contacted[1] = 1;
    _players[1].Dipl_Contacted[0] = 1;
    for (const bool warded : {true, false}) {
        SCOPED_TRACE(warded);
        // The ward belongs to player 1, the city's owner, hence 2. The rift, when it gets through,
        // holds 1 for the caster.
        _CITIES[city].enchantments[ce_Chaos_Ward] = warded ? 2 : 0;
        _CITIES[city].enchantments[ce_Chaos_Rift] = 0;
        // Back to neutral for each pass; otherwise the drop from the warded pass would satisfy the
        // check in the second one.
        _players[1].Dipl_Relation[0] = 0;
        cast_record.picks = {{city, 10, 10, 0}};
        Start_Cast(0, CHAOS_CURSE);
        Cast_Spell_Overland(0);
        EXPECT_EQ(_CITIES[city].enchantments[ce_Chaos_Rift], warded ? 0 : 1);
        EXPECT_LT(_players[1].Dipl_Relation[0], 0);
        EXPECT_TRUE(Fields_Cleared(0));
    }
}

// ---- spells aimed at a wizard ----

// A computer's Spell Blast costs the blasted spell's table cost less what the target has still to
// put in, whatever the target paid for it; the cost is never below 0.
TEST_F(Cast_Test, CastDispatch_SpellBlastTakesWhatWasPutIn)
{
    struct Case {
        int16_t target_spell, table_cost, original, remaining, caster_mana;
        int16_t mana_after;
        bool cleared;
    };
    // The price is the table cost less what remains, at least 0. The first case costs 1000 - 400 =
    // 600 and leaves 100 of 700 mana. In the third, counting from the 2500 paid would cost 2100,
    // which the caster could not afford. With 599 mana the caster is one short and keeps it all. A
    // table cost of 100 with 250 left would be negative, so it is free.
    const Case cases[] = {
        {spl_Stone_Skin, 1000, 1000, 400, 700, 100, true},   // 600 put in
        {spl_Stone_Skin, 1000, 1000, 400, 500, 500, false},  // too little mana: nothing happens
        {spl_Stone_Skin, 1000, 2500, 400, 700, 100, true},   // paid above the table cost: the table counts
        {spl_Stone_Skin, 1000, 1000, 400, 599, 599, false},
        {spl_Stone_Skin, 100, 300, 250, 50, 50, true},  // the table cost below what is left: costs nothing
        {0, 0, 300, 250, 50, 50, true},                 // no spell: costs nothing
        {spl_Spell_Of_Return, 1000, 1000, 400, 700, 100, false},
    };
    for (const Case &c : cases) {
        spell_data_table[spl_Spell_Of_Return].casting_cost = 1000;
        // Entry 0 must keep its zero cost, because the case without a spell depends on it.
        if (c.target_spell > 0) spell_data_table[c.target_spell].casting_cost = c.table_cost;
        _players[1].mana_reserve = c.caster_mana;
        _players[2].casting_spell_idx = c.target_spell;
        _players[2].casting_cost_original = c.original;
        _players[2].casting_cost_remaining = c.remaining;
        Spell_Blast(1, 2);
        EXPECT_EQ(_players[1].mana_reserve, c.mana_after)
            << c.target_spell << " " << c.original << " " << c.caster_mana;
        // Where the target had no spell, the index is 0 from the start, so the unchanged mana is
        // what counts in that case.
        EXPECT_EQ(_players[2].casting_spell_idx == 0, c.cleared) << c.target_spell << " " << c.caster_mana;
        if (c.target_spell == spl_Spell_Of_Return) {
            EXPECT_EQ(_players[2].casting_spell_idx, spl_Spell_Of_Return);
            // Spell of Return is not removed but starts again: the remaining cost goes from 400
            // back up to the full casting cost.
            EXPECT_EQ(_players[2].casting_cost_remaining, Casting_Cost(2, spl_Spell_Of_Return, 0));
            EXPECT_GT(_players[2].casting_cost_remaining, 400);
        }
    }
    // The blasts so far hit player 2, and the human gets no notice of those.
    EXPECT_TRUE(cast_record.fizzles.empty());
    spell_data_table[spl_Stone_Skin].casting_cost = 100;
    _players[0].casting_spell_idx = spl_Stone_Skin;
    _players[0].casting_cost_original = 100;
    _players[0].casting_cost_remaining = 40;
    _players[1].mana_reserve = 100;
    // Now the human is the target and is told. The price is 100 - 40 = 60, which leaves 40 of the
    // caster's 100 mana.
    Spell_Blast(1, 0);
    EXPECT_EQ(cast_record.fizzles,
              std::vector<std::string>{"Ariel's Spell Blast spell has caused your Spell 7 spell to fizzle."});
    EXPECT_EQ(_players[1].mana_reserve, 40);
}

TEST_F(Cast_Test, CastDispatch_HumansWizardSpellNeedsAKnownStandingFortress)
{
    Set_Spell(spl_Stone_Skin, TYPE_WIZARD, 1);
    Start_Cast(0, spl_Stone_Skin);
    Cast_Spell_Overland(0);
    // With no wizard to aim at, the spell fails before the target screen opens. The message is a
    // numbered record followed by a composed tail.
    EXPECT_EQ(cast_record.messages, std::vector<std::string>{"record 27 Spell 7 spell has failed."});
    EXPECT_EQ(cast_record.wizard_screens, 0);

    // A possible target needs both contact with the human and an active fortress.
    _players[0].Dipl_Contacted[2] = 1;
    _FORTRESSES[2].active = 1;
    Start_Cast(0, spl_Stone_Skin);
    Cast_Spell_Overland(0);
    // The scripted screen answers 0, so no spell lands on anyone, yet the casting still ends.
    EXPECT_EQ(cast_record.wizard_screens, 1);
    EXPECT_TRUE(Fields_Cleared(0));
}

// ---- global enchantments ----

TEST_F(Cast_Test, CastDispatch_GlobalEnchantmentsHoldAndTakeTheirExtraEffect)
{
    Set_Spell(spl_Time_Stop, TYPE_GLOBAL, ge_Time_Stop);
    Start_Cast(2, spl_Time_Stop);
    Cast_Spell_Overland(2);
    EXPECT_EQ(_players[2].Globals[ge_Time_Stop], 3);
    // This number also uses the index plus one, so 0 can stand for nobody.
    EXPECT_EQ(g_timestop_player_num, 3);
    EXPECT_EQ(cast_record.globals, 1);

    Set_Spell(spl_Awareness, TYPE_GLOBAL, ge_Awareness);
    // The current player differs from the caster, player 1. The city must become known to the
    // caster, whose bit is 1 << 1, and not to the current player.
    _current_player_idx = 0;
    int16_t city = Build_City(2, 30, 20, 0, CAST_CITY);
    Start_Cast(1, spl_Awareness);
    Cast_Spell_Overland(1);
    EXPECT_EQ(_players[1].Globals[ge_Awareness], 2);
    EXPECT_EQ(_CITIES[city].contacts, 1u << 1);
    EXPECT_TRUE(Fields_Cleared(1));
}

TEST_F(Cast_Test, CastDispatch_SlotsMapToTheirSpells)
{
    // Indexed by slot and written as plain numbers, so a changed spell constant or a reordered
    // slot shows up here.
    const int16_t expected[NUM_OVERLAND_ENCHANTMENTS] = {197, 198, 188, 59,  57,  79,  80,  34,  40,  38,  116, 117,
                                                         114, 113, 120, 157, 156, 158, 127, 154, 135, 160, 206, 209};
    for (int16_t slot = 0; slot < NUM_OVERLAND_ENCHANTMENTS; slot++) {
        EXPECT_EQ(Overland_Enchantment_Spell_Index(slot), expected[slot]) << slot;
    }
    // Slots outside the table give 0, no spell. The list has 24 entries, so 24 is the first index
    // past its end.
    EXPECT_EQ(Overland_Enchantment_Spell_Index(-1), 0);
    EXPECT_EQ(Overland_Enchantment_Spell_Index(24), 0);
}

TEST_F(Cast_Test, CastDispatch_CityEnchantmentSpellsIncludeBothWards)
{
    // The lookup goes from a slot back to the spell whose parameter names it, and accepts types 2
    // and 3. A global spell with the same parameter is passed over, since its number belongs to
    // another set of slots.
    Set_Spell(spl_Consecration, TYPE_CITY_ENCHANTMENT, ce_Consecration);
    Set_Spell(spl_Evil_Presence, 3, ce_Evil_Presence);
    Set_Spell(spl_Stone_Skin, TYPE_GLOBAL, ce_Famine);  // not a city spell
    EXPECT_EQ(Get_Spell_For_City_Enchantment(ce_Consecration), spl_Consecration);
    EXPECT_EQ(Get_Spell_For_City_Enchantment(ce_Evil_Presence), spl_Evil_Presence);
    // Spell Ward's entry still has type 7 and parameter 0 from SetUp, so this answer cannot come
    // from matching the table. The different wards share the one spell.
    EXPECT_EQ(Get_Spell_For_City_Enchantment(ce_Nature_Ward), spl_Spell_Ward);
    EXPECT_EQ(Get_Spell_For_City_Enchantment(ce_Death_Ward), spl_Spell_Ward);
    EXPECT_EQ(Get_Spell_For_City_Enchantment(ce_Famine), 0);
}

// ---- item creation ----

TEST_F(Cast_Test, CastDispatch_ItemCreationWithAFullTableLosesTheItemAndSaysSo)
{
    Set_Spell(spl_Stone_Skin, TYPE_ITEM);
    // A cost above 0 marks an item slot as taken, so this leaves no room among the live items.
    for (int k = 0; k < NUM_LIVE_ITEMS; k++) _ITEMS[k].cost = 100;
    // The human's prepared item waits in a slot of its own until the casting moves it among the
    // live ones.
    _ITEMS[ITEM_BEING_MADE].cost = 500;
    Start_Cast(0, spl_Stone_Skin);
    Cast_Spell_Overland(0);
    ASSERT_EQ(cast_record.messages.size(), 1u);
    EXPECT_NE(cast_record.messages[0].find("could not be made"), std::string::npos);
    // The scene gets -1 instead of a unit type when an item is made, and it is shown even though
    // this item is lost.
    EXPECT_EQ(cast_record.summons, std::vector<int>{-1});
    // The new item must not push out an existing one: a cost of 500 anywhere here would mean that
    // it did.
    for (int k = 0; k < NUM_LIVE_ITEMS; k++) ASSERT_EQ(_ITEMS[k].cost, 100) << k;
    EXPECT_TRUE(Fields_Cleared(0));
}

// A rival's item made during the world turn must leave the next-turn screen current: the research
// choice and notices later in the same turn end by themselves in an unattended run only while it is.
TEST_F(Cast_Test, CastDispatch_ItemCreationShowsTheMainScreenNextOnlyOutsideTheWorldTurn)
{
    Magic_Services screens = {};
    Magic_Install_Cast_Screens(screens);
    // Keeps the recording services and takes just the return to the main screen from the real
    // ones, because that function is what changes current_screen.
    Magic_Services services = magic_services;
    services.back_to_main_screen = screens.back_to_main_screen;
    Magic_Set_Services(services);
    Set_Spell(spl_Stone_Skin, TYPE_ITEM);
    struct Case {
        int16_t caster;
        int16_t screen_before;
        int16_t screen_after;
    };
    // Starting on the next-turn screen, neither caster may change it. From the magic screen, the
    // human's casting leads to the main screen.
    const Case cases[] = {
        {1, scr_Next_Turn, scr_Next_Turn},
        {0, scr_Next_Turn, scr_Next_Turn},
        {0, scr_Magic_Screen, scr_Main_Screen},
    };
    for (const Case &c : cases) {
        // Empties the whole table so that the item finds a free slot and an earlier case's items
        // do not fill it up.
        for (int k = 0; k < NUM_ITEMS; k++) _ITEMS[k].cost = 0;
        // The wizards prepare items in separate slots: the human in ITEM_BEING_MADE and a rival at
        // that index less one less its player number, so player 1 uses the slot two below.
        const int16_t prepared = c.caster == 0 ? (int16_t)ITEM_BEING_MADE : (int16_t)(ITEM_BEING_MADE - 1 - c.caster);
        _ITEMS[prepared].cost = 500;
        current_screen = c.screen_before;
        Start_Cast(c.caster, spl_Stone_Skin);
        Cast_Spell_Overland(c.caster);
        EXPECT_EQ(current_screen, c.screen_after) << "caster " << c.caster << " from screen " << c.screen_before;
        EXPECT_TRUE(Fields_Cleared(c.caster));
    }
    // current_screen is a global that this test has changed, so it is left at the main screen for
    // the tests after it.
    current_screen = scr_Main_Screen;
}
