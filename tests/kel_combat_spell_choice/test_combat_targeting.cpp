/*
 * Tests how a combat spell is aimed at a cell. The spell first yields a target kind; that kind
 * then drives both the quick test of whether a cell is allowed under the pointer and the full
 * check, which returns a result together with a warning number or a finished sentence. The code
 * reads two things that must agree, the unit records and the action map of the grid, so the
 * fixture clears the map before each test and fills both when it places a unit.
 */
#include <cstring>
#include <string>

#include "Combat_Test.h"
#include "combat/Combat_Spell_Targets.h"
#include "world/ALLOC.h"

class CombatTargeting : public Combat_Test {
protected:
    void SetUp() override
    {
        Combat_Test::SetUp();
        // The map holds one byte per cell, so a byte-wise fill is enough. Without it a cell could
        // still name a slot of an earlier test.
        memset(g_combat_grid_action_map, ACTION_MAP_NOTHING, sizeof g_combat_grid_action_map);
    }
    // The name matters here, since refusal texts and the prompt quote it. The row's name is zeroed
    // and at most its size less one is copied, so it stays terminated.
    static void Spell(int16_t spell, int type, const char *name = "Bolt", int realm = 2, uint32_t param = 0)
    {
        Spell_Data_Record &s = spell_data_table[spell];
        memset(s.name, 0, sizeof s.name);
        strncpy(s.name, name, sizeof s.name - 1);
        s.type = (uint8_t)type;
        s.magic_realm = (uint8_t)realm;
        s.Param_Mask = param;
    }
    // Places a unit in both the record and the action map, which is indexed [y][x]. A unit built
    // without this step is one the human does not see. The reference returned lets a test change
    // the unit afterwards.
    static Battle_Unit_Record &Placed(int slot, int owner, int x, int y)
    {
        Battle_Unit_Record &bu = Build_Battle_Unit(owner, slot);
        bu.Grid_X = (int16_t)x, bu.Grid_Y = (int16_t)y;
        g_combat_grid_action_map[y][x] = (uint8_t)slot;
        return bu;
    }
};

// For most rows the type alone settles the kind. Type 5 is the exception: there the spell number
// decides, which is why it appears with seven different kinds.
TEST_F(CombatTargeting, KindByType)
{
    struct Case {
        int16_t spell;
        int type;
        int16_t kind;
    } cases[] = {
        {30, 0, ctk_Attacker_Half},
        {7, 1, ctk_Own},
        {20, 4, ctk_Enemy},
        {21, 22, ctk_Enemy},
        {23, 12, ctk_Enemy},
        {25, 13, ctk_Enemy},
        {27, 14, ctk_Enemy},
        {29, 23, ctk_Enemy},
        {130, 15, ctk_Own_Normal},
        {32, 16, ctk_Enemy_Normal},
        {33, 18, ctk_Unit_Or_Vortex},
        {125, 5, ctk_Own},
        {137, 5, ctk_Attacker_Half},
        {195, 5, ctk_Attacker_Half},
        {89, 5, ctk_Enemy},
        {73, 5, ctk_Enemy},
        {81, 5, ctk_Enemy},
        {1, 5, ctk_Any_Cell},
        {11, 5, ctk_Any_Cell},
        {105, 5, ctk_Empty_Cell},
        {82, 5, ctk_Wall_Cell},
        {205, 5, ctk_Own_Hero},
        {47, 5, ctk_Own},
        {0, 0, ctk_Empty_Cell},
    };
    for (const Case &c : cases) {
        // Number 0 stands for no spell row at all, so nothing is written for it and the kind must
        // follow from the number itself.
        if (c.spell) Spell(c.spell, c.type);
        EXPECT_EQ(Combat_Spell_Target_Kind(c.spell), c.kind) << "spell " << c.spell;
    }
    // The human now defends, so the same summoning spell has to ask for the other half of the
    // field.
    _combat_attacker_player = 1;
    EXPECT_EQ(Combat_Spell_Target_Kind(30), ctk_Defender_Half);
    // A special spell without a kind of its own: any cell, whatever was aimed before.
    Spell(149, 5);
    // Asked first on purpose: if the kind were kept from one call to the next, spell 149 would
    // come back as a wall cell.
    EXPECT_EQ(Combat_Spell_Target_Kind(82), ctk_Wall_Cell);
    EXPECT_EQ(Combat_Spell_Target_Kind(149), ctk_Any_Cell);
}

TEST_F(CombatTargeting, TheWarningBeatsAValidKind)
{
    Spell(73, 5, "Binding", 1);
    Placed(0, 0, 5, 5);
    Battle_Unit_Record &enemy = Placed(1, 1, 9, 9);
    // The enemy is a valid target by its kind, but race 3 is a normal unit, which this spell
    // refuses. With race 16 the same cell gives 1, the slot the enemy was placed in.
    enemy.race = 3;
    Combat_Target_Verdict v = Combat_Spell_Target_Check(73, ctk_Enemy, 9, 9);
    EXPECT_EQ(v.result, -1);
    EXPECT_EQ(v.warning, TARGET_WARN_NORMAL_UNIT);
    enemy.race = 16;
    v = Combat_Spell_Target_Check(73, ctk_Enemy, 9, 9);
    EXPECT_EQ(v.result, 1);
    EXPECT_EQ(v.warning, 0);
}

TEST_F(CombatTargeting, RefusalsOfEnemyAndOwnUnits)
{
    Battle_Unit_Record &enemy = Placed(1, 1, 9, 9);
    Battle_Unit_Record &own = Placed(0, 0, 5, 5);
    Spell(5, 14, "Web", 0);
    Spell(25, 13, "Shatter", 2, BUC_SHATTER);
    Spell(26, 13, "Confusion", 1, BUC_CONFUSION);
    Spell(28, 13, "Black Sleep", 4, BUC_BLACK_SLEEP);
    Spell(122, 4, "Holy Smite", 3);
    Spell(81, 5, "Warp Wood", 2);
    Spell(125, 5, "Healing", 3);
    Spell(7, 1, "Stone Skin", 0, UE_STONESKIN);
    Spell(70, 1, "Haste", 1, 0);
    Spell(62, 1, "Invisibility", 1, UE_INVISIBILITY);
    // Both units carry several obstacles at once, and each spell must report the one that concerns
    // it. The enemy, for instance, already has Shatter and is immune to illusions, yet Confusion
    // must name the immunity.
    enemy.Curses = BUC_SHATTER;
    enemy.Abilities = UA_NONCORPOREAL;
    enemy.Attribs_1 = UI_ILLUSIONS_IMMUNITY | UI_DEATH_IMMUNITY;
    own.race = 20;
    own.Combat_Enchantments = UE_STONESKIN;
    // Haste is kept among the Curses bits rather than the enchantments, so its row has no
    // parameter mask and the check has to look there by itself.
    own.Curses = BUC_HASTE;
    own.Abilities = UA_INVISIBILITY;
    // A refusal speaks in one of two ways: a warning number with an empty text, or warning 0 with
    // a complete sentence. Checking both fields catches an answer that mixes them.
    struct Case {
        int16_t spell, kind, x, y, warning;
        const char *text;
    } cases[] = {
        {5, ctk_Enemy, 9, 9, TARGET_WARN_NON_CORPOREAL, ""},
        {25, ctk_Enemy, 9, 9, 0, "That unit already has Shatter cast on it"},
        {26, ctk_Enemy, 9, 9, TARGET_WARN_ILLUSIONS_IMMUNE, ""},
        {28, ctk_Enemy, 9, 9, 0, "That unit is immune to Death spells"},
        {122, ctk_Enemy, 9, 9, TARGET_WARN_NOT_CHAOS_DEATH, ""},
        {81, ctk_Enemy, 9, 9, TARGET_WARN_NOT_MISSILE, ""},
        {125, ctk_Own, 5, 5, TARGET_WARN_UNDEAD, ""},
        {7, ctk_Own, 5, 5, 0, "That unit already has Stone Skin cast on it"},
        {70, ctk_Own, 5, 5, 0, "That unit already has Haste cast on it"},
        {62, ctk_Own, 5, 5, TARGET_WARN_NATIVE, ""},
    };
    for (const Case &c : cases) {
        const Combat_Target_Verdict v = Combat_Spell_Target_Check(c.spell, c.kind, c.x, c.y);
        EXPECT_EQ(v.result, -1) << "spell " << c.spell;
        EXPECT_EQ(v.warning, c.warning) << "spell " << c.spell;
        EXPECT_EQ(std::string(v.text), c.text) << "spell " << c.spell;
    }
    enemy.Web_Strength = 2;
    // Being non-corporeal is a refusal of its own for Web, as the first case shows, so it must go
    // before the existing web can be reported.
    enemy.Abilities = 0;
    EXPECT_EQ(std::string(Combat_Spell_Target_Check(5, ctk_Enemy, 9, 9).text), "That unit already has Web cast on it");
}

TEST_F(CombatTargeting, TheHumanAttackersSummonsTakesAnEmptyCellOfItsHalf)
{
    Spell(30, 0);
    Placed(0, 1, 12, 10);
    // The refusal at x 13 therefore cannot come from the map; occupancy must also be looked up in
    // the unit records.
    Battle_Unit_Record &hidden = Build_Battle_Unit(1, 1);  // not in the action map: the human does not see it
    hidden.Grid_X = 13, hidden.Grid_Y = 10;
    struct Case {
        int16_t x, y, result, warning;
    } cases[] = {
        {10, 10, -1, 0}, {11, 10, 99, 0}, {12, 10, -1, TARGET_WARN_OCCUPIED}, {13, 10, -1, TARGET_WARN_OCCUPIED}};
    // The attacker's half starts at x 11. Cell 10 is refused without a warning, 11 is free and
    // gives 99, and 12 and 13 are refused as occupied.
    for (const Case &c : cases) {
        const Combat_Target_Verdict v = Combat_Spell_Target_Check(30, ctk_Attacker_Half, c.x, c.y);
        EXPECT_EQ(v.result, c.result) << c.x;
        EXPECT_EQ(v.warning, c.warning) << c.x;
    }
}

TEST_F(CombatTargeting, PointerOverCellsAndUnits)
{
    Placed(0, 0, 5, 5);
    Placed(1, 1, 9, 9).race = 16;
    // The cells on either side of the border, x 10 and 11, pin down where the halves meet. The
    // last row is refused because the own unit at (5, 5) is no hero.
    struct Case {
        int16_t kind, x, y, allowed;
    } cases[] = {
        {ctk_Empty_Cell, 3, 3, 1},
        {ctk_Enemy, 3, 3, 0},
        {ctk_Enemy, 9, 9, 1},
        {ctk_Enemy, 5, 5, 0},
        {ctk_Own, 5, 5, 1},
        {ctk_Enemy_Normal, 9, 9, 0},
        {ctk_Any_Cell, 9, 9, 1},
        {ctk_Attacker_Half, 10, 3, 0},
        {ctk_Attacker_Half, 11, 3, 1},
        {ctk_Defender_Half, 11, 3, 0},
        {ctk_Own_Hero, 5, 5, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Combat_Target_Cell_Allowed(c.kind, c.x, c.y), c.allowed) << "kind " << c.kind << " at " << c.x;
    }
    // The vortex stands on (3, 3), which counted as an empty cell above. The count must be raised
    // too, as it tells how many entries are in use.
    _vortexes[0] = {3, 3, 3, 3, 0, 0};
    _vortex_count = 1;
    EXPECT_EQ(Combat_Target_Cell_Allowed(ctk_Unit_Or_Vortex, 3, 3), 1);
    // No unit stands there, so the result is 99 instead of a slot number.
    EXPECT_EQ(Combat_Spell_Target_Check(0, ctk_Unit_Or_Vortex, 3, 3).result, 99);
}

TEST_F(CombatTargeting, ThePromptNamesTheSpell)
{
    Spell(20, 4, "Fire Bolt");
    char text[80];
    Combat_Spell_Target_Prompt(20, text, sizeof text);
    EXPECT_STREQ(text, "Select a target for a Fire Bolt spell.");
}
