/*
 * Checks the rules beneath an attack: strength estimates, committing and healing damage,
 * resistance, dice, defence, firing checks, and the file that keeps the world data during combat.
 * The dice tests look at the coming draws with Next_Draws() and work out the expected result from
 * them, so the peek has to come before the roll it predicts. Damage arrives as three kinds and is
 * kept in separate counters on the unit, which decide how it dies and what can be healed. The
 * cache tests overwrite World_Data between write and read, so a restore that did nothing would
 * show.
 */
#include <filesystem>
#include <string>

#include "Combat_Test.h"
#include "Log_Capture.h"
#include "STU_File.h"
#include "combat/Battle_Unit_Damage.h"
#include "combat/Battle_Unit_Scores.h"
#include "combat/Combat_Cache.h"
#include "combat/Combat_Rolls.h"
#include "player/Unit_Strength.h"

using CombatStrength = Combat_Test;
using CombatRolls = Combat_Test;
using CombatCache = Combat_Test;

TEST_F(CombatStrength, EffectiveValuesFollowTheirFormulasAndSaturate)
{
    // The worth of a hit climbs in steps with defence: 10 hits count 24 at defence 3, 60 at 4 and
    // 120 at 5. Negative defence still leaves a value, 30 here.
    EXPECT_EQ(Get_Effective_Hits(10, 4), 60);
    EXPECT_EQ(Get_Effective_Hits(10, 5), 120);
    EXPECT_EQ(Get_Effective_Hits(10, 3), 24);
    EXPECT_EQ(Get_Effective_Hits(10, -2), 30);
    // 8 figures of 40 hits at defence 12: 960 x 50 no longer turns negative.
    EXPECT_EQ(Get_Effective_Hits(320, 12), 32767);
    EXPECT_EQ(Get_Effective_Melee_Strength(0, 5, 4, 0, rk_Fire_Breath), 0);
    // The plain case is 4 x 6 x 10 = 240. Armour piercing or poison adds a quarter, for 300, and a
    // doom gaze makes it six times as much, 1440.
    EXPECT_EQ(Get_Effective_Melee_Strength(4, 0, 6, 0, -1), 240);
    // Flags negative as a signed word change nothing.
    EXPECT_EQ(Get_Effective_Ranged_Strength(4, 6, (int16_t)0x8001), 240);
    EXPECT_EQ(Get_Effective_Ranged_Strength(4, 6, UAF_ARMOR_PIERCING), 300);
    EXPECT_EQ(Get_Effective_Melee_Strength(4, 0, 6, UAF_POISON, -1), 300);
    EXPECT_EQ(Get_Effective_Melee_Strength(4, 0, 6, 0, rk_Doom_Gaze), 1440);
    EXPECT_EQ(Get_Effective_Melee_Strength(120, 120, 8, UAF_STONING_TOUCH, -1), 32767);
    // The same 8 x 40 hits at defence 12 as above, now taken from a unit: 960 x 50 is 48000,
    // beyond a signed 16-bit word, so the total stops at 32767.
    Battle_Unit_Record &big = Build_Battle_Unit(0, 0, {.melee = 0, .defense = 12, .hits = 40, .figures = 8});
    EXPECT_EQ(Effective_Battle_Unit_Strength(&big), 32767);
}

TEST_F(CombatStrength, CommitDamageKillsFiguresAndNamesTheDeath)
{
    // The three damages are ordinary, life-draining and destroying. A case adds up to 16 points
    // against a unit of 4 figures with 2 hits, so it is lethal and the mix alone picks the status.
    struct Case {
        int16_t damage[3];
        uint8_t status;
    } cases[] = {
        {{8, 0, 8}, bus_Destroyed},  // equal ordinary and destroying damage
        {{4, 8, 4}, bus_Drained},    // mostly life-draining
        {{10, 3, 3}, bus_Dead},      // mostly ordinary
        {{4, 6, 6}, bus_Destroyed},  // ties go to the higher kind
    };
    for (const Case &c : cases) {
        Combat_Tables_Reset();
        Battle_Unit_Record &bu = Build_Battle_Unit(1, 0, {.melee = 3, .defense = 2, .hits = 2, .figures = 4});
        // The other side needs a living unit, or the winner test below would find both sides
        // empty.
        Build_Battle_Unit(0, 1);
        Battle_Unit_Commit_Damage(&bu, c.damage);
        EXPECT_EQ(bu.Status, c.status);
        EXPECT_EQ(bu.Cur_Figures, 0);
        // The winner is asked before the status changes: the dying unit still counts for its side,
        // and only the turn's own test then names the survivor.
        EXPECT_EQ(_combat_winner, -1);
        // The result is the side that is left, not the one that fell: side 1 has just lost its
        // unit, so the answer is 0.
        EXPECT_EQ(Eliminated_Opponent(), 0);
    }
    Combat_Tables_Reset();
    Battle_Unit_Record &bu = Build_Battle_Unit(1, 0, {.melee = 3, .defense = 2, .hits = 3, .figures = 4});
    Build_Battle_Unit(0, 1);
    const int16_t none[3] = {0, 0, 0};
    Battle_Unit_Commit_Damage(&bu, none);
    EXPECT_EQ(bu.Cur_Figures, 4);
    // With 3 hits a figure, 4 points kill one figure and leave 1 point on the next, so 3 figures
    // stand and the unit fights on.
    const int16_t some[3] = {4, 0, 0};
    Battle_Unit_Commit_Damage(&bu, some);
    EXPECT_EQ(bu.Cur_Figures, 3);
    EXPECT_EQ(bu.Front_Figure_Damage, 1);
    EXPECT_EQ(bu.Status, bus_Fighting);
    EXPECT_EQ(_combat_winner, -1);
    // The ordinary counter already holds 4, so 250 more run into its ceiling. The kinds are
    // counted apart, which is why the drain counter shows its own 150.
    const int16_t huge[3] = {250, 150, 0};
    Battle_Unit_Commit_Damage(&bu, huge);
    EXPECT_EQ(bu.Damage, DAMAGE_COUNTER_MAX);
    EXPECT_EQ(bu.Drain_Damage, 150);
    EXPECT_EQ(bu.Cur_Figures, 0);
    // A unit out of the fight takes nothing.
    Battle_Unit_Commit_Damage(&bu, huge);
    EXPECT_EQ(bu.Drain_Damage, 150);
}

TEST_F(CombatStrength, HealingBringsFiguresBackButNotDestroyingDamage)
{
    Battle_Unit_Record &bu = Build_Battle_Unit(0, 0, {.melee = 3, .defense = 2, .hits = 4, .figures = 4});
    bu.Cur_Figures = 3;
    bu.Front_Figure_Damage = 3;
    // The three fields have to agree: one lost figure of 4 hits plus 3 points on the front one
    // make 7. Healing 5 leaves 2, which brings the fourth figure back with 2 points on it.
    bu.Damage = 7;
    Battle_Unit_Heal(&bu, 5, 0);
    EXPECT_EQ(bu.Cur_Figures, 4);
    EXPECT_EQ(bu.Front_Figure_Damage, 2);
    EXPECT_EQ(bu.Damage, 2);
    bu.Cur_Figures = 3, bu.Front_Figure_Damage = 3, bu.Damage = 7, bu.Destroy_Damage = 9;
    // Healing 10 against 7 ordinary points leaves 3 over. With the last argument 0 the surplus is
    // dropped and not turned into extra hits, and the 9 destroying points stay.
    Battle_Unit_Heal(&bu, 10, 0);
    EXPECT_EQ(bu.Cur_Figures, 4);
    EXPECT_EQ(bu.Front_Figure_Damage, 0);
    EXPECT_EQ(bu.Extra_Hits, 0);
    EXPECT_EQ(bu.Destroy_Damage, 9);
}

TEST_F(CombatStrength, ResistanceAndFlight)
{
    Battle_Unit_Record &bu = Build_Battle_Unit(0, 0);
    bu.Resist = 4;
    bu.Combat_Enchantments = UE_ELEMENTALARMOR | UE_BLESS | UE_RESISTMAGIC;
    // Against chaos the three enchantments add 10, 3 and 5 to the base 4, for 22. Against life
    // just the 5 counts, and an attack of no realm meets the bare 4.
    EXPECT_EQ(Combat_Effective_Resistance(REALM_CHAOS, &bu), 4 + 10 + 3 + 5);
    EXPECT_EQ(Combat_Effective_Resistance(REALM_LIFE, &bu), 4 + 5);
    EXPECT_EQ(Combat_Effective_Resistance(REALM_NONE, &bu), 4);
    bu.Attribs_1 = UI_MAGIC_IMMUNITY;
    EXPECT_EQ(Combat_Effective_Resistance(REALM_LIFE, &bu), 4 + 5 + 30);
    // One draw: resisted when at most the resistance plus the modifier, else the margin.
    for (int modifier : {-3, 0, -8}) {
        // The peek is repeated for each modifier, because the check that follows uses up a draw.
        const int draw = Next_Draws(1)[0];
        const int resistance = Combat_Effective_Resistance(REALM_NONE, &bu) + modifier;
        EXPECT_EQ(Combat_Resistance_Check((int16_t)modifier, REALM_NONE, &bu),
                  draw <= resistance ? 0 : draw - resistance);
    }
    bu.Move_Flags = MV_FLYING;
    EXPECT_EQ(Battle_Unit_Is_Airborne(&bu), 1);
    EXPECT_EQ(Battle_Unit_Has_Flight(&bu), 1);
    bu.Curses = BUC_WEB;
    EXPECT_EQ(Battle_Unit_Is_Airborne(&bu), 0);
    EXPECT_EQ(Battle_Unit_Has_Flight(&bu), 0);
    // The two questions differ here: the enchantment alone gives flight without making the unit
    // airborne, which takes the flying move flag. A web cancelled both answers above.
    bu.Curses = 0, bu.Move_Flags = MV_FOOT, bu.Combat_Enchantments = UE_FLIGHT;
    EXPECT_EQ(Battle_Unit_Is_Airborne(&bu), 0);
    EXPECT_EQ(Battle_Unit_Has_Flight(&bu), 1);
}

TEST_F(CombatRolls, ToHitAndToBlockMoveTheThreshold)
{
    // To-hit 3: every draw of 5 or more hits; -5: only a 10; to-block -3: nothing ever blocks.
    std::vector<int> draws = Next_Draws(200);
    int expect = 0;
    for (int d : draws) expect += d >= 5;
    EXPECT_EQ(Combat_Roll_Damage_Dealt(200, 3), expect);
    draws = Next_Draws(200);
    expect = 0;
    for (int d : draws) expect += d == 10;
    // Makes sure the sample holds at least one 10; without it the next check would compare 0 with
    // 0 and prove nothing.
    EXPECT_GT(expect, 0);
    EXPECT_EQ(Combat_Roll_Damage_Dealt(200, -5), expect);
    // A bad to-hit still leaves the 10 as a hit, but blocking has no such floor, so a low enough
    // to-block stops nothing.
    EXPECT_EQ(Combat_Roll_Damage_Blocked(200, -3), 0);
    const uint64_t before = g_random_call_count;
    // Strength 0 uses no draw, so an empty roll does not shift the random sequence for what comes
    // after.
    EXPECT_EQ(Combat_Roll_Damage_Dealt(0, 0), 0);
    EXPECT_EQ(g_random_call_count, before);
}

TEST_F(CombatRolls, DefenceAgainstOneAttack)
{
    Battle_Unit_Record &bu = Build_Battle_Unit(1, 0, {.melee = 3, .defense = 4});
    // An illusion ignores defence unless the unit sees through it.
    EXPECT_EQ(Battle_Unit_Defense_Special(&bu, 0, UI_ILLUSIONS_IMMUNITY, 0, -1), 0);
    bu.Attribs_1 = UI_ILLUSIONS_IMMUNITY;
    EXPECT_EQ(Battle_Unit_Defense_Special(&bu, 0, UI_ILLUSIONS_IMMUNITY, 0, -1), 4);
    // Weapon Immunity raises to 10, never 50, even against a magical attack.
    bu.Attribs_1 = UI_WEAPON_IMMUNITY;
    EXPECT_EQ(Battle_Unit_Defense_Special(&bu, rk_Bow_First, UI_WEAPON_IMMUNITY, 0, -1), 10);
    EXPECT_EQ(Battle_Unit_Defense_Special(&bu, 0, UI_WEAPON_IMMUNITY, 0, -1), 10);
    // Another shared immunity on a magical attack is 50.
    bu.Attribs_1 = UI_MISSILES_IMMUNITY;
    EXPECT_EQ(Battle_Unit_Defense_Special(&bu, rk_Bow_First, UI_MISSILES_IMMUNITY, 0, -1), DEFENSE_IMMUNE);
    // The same shared bit without a ranged kind leaves the plain defence of 4.
    EXPECT_EQ(Battle_Unit_Defense_Special(&bu, 0, UI_MISSILES_IMMUNITY, 0, -1), 4);
    bu.Attribs_1 = UI_MAGIC_IMMUNITY;
    // Magic Immunity answers to the realm of the attack; no immunity bit is passed in.
    EXPECT_EQ(Battle_Unit_Defense_Special(&bu, rk_Magic_First, 0, 0, REALM_CHAOS), DEFENSE_IMMUNE);
    // Large Shield and Elemental Armor before armour piercing halves.
    bu.Attribs_1 = 0;
    bu.Abilities = UA_LARGESHIELD;
    bu.Combat_Enchantments = UE_ELEMENTALARMOR;
    EXPECT_EQ(Battle_Unit_Defense_Special(&bu, rk_Magic_First, 0, UAF_ARMOR_PIERCING, REALM_CHAOS), (4 + 2 + 10) / 2);
    bu.Abilities = 0, bu.Combat_Enchantments = 0, bu.Defense = -3;
    // Halving rounds toward zero: -3 / 2 is -1, where a right shift would give -2.
    EXPECT_EQ(Battle_Unit_Defense_Special(&bu, 0, 0, UAF_ARMOR_PIERCING, -1), -1);
}

TEST_F(CombatRolls, EliminatedOpponentAndFiringChecks)
{
    EXPECT_EQ(Eliminated_Opponent(), 1);  // neither side: the defender
    Battle_Unit_Record &a = Build_Battle_Unit(0, 0);
    Battle_Unit_Record &d = Build_Battle_Unit(1, 1);
    EXPECT_EQ(Eliminated_Opponent(), -1);
    // A defender gone over to the attacker still counts for the defender.
    d.owner_idx = 0;
    d.Confusion_State = 2;
    EXPECT_EQ(Eliminated_Opponent(), -1);
    d.Status = bus_Dead;
    EXPECT_EQ(Eliminated_Opponent(), 0);
    // Puts the defender back on its own side and alive, so the firing checks start from an
    // ordinary pair.
    d.Status = 0, d.owner_idx = 1, d.Confusion_State = 0;
    a.Grid_X = 12, a.Grid_Y = 12, d.Grid_X = 6, d.Grid_Y = 12;
    EXPECT_EQ(Check_Attack_Ranged(&a, &d), 0);
    d.Abilities = UA_INVISIBILITY;
    EXPECT_EQ(Check_Attack_Ranged(&a, &d), 1);
    battlefield->wall_of_darkness = 1;
    // Darkness is reported ahead of invisibility: the target still has both, and the answer is 2.
    // True Sight on the attacker then clears the two together.
    EXPECT_EQ(Check_Attack_Ranged(&a, &d), 2);
    a.Combat_Enchantments = UE_TRUESIGHT;
    EXPECT_EQ(Check_Attack_Ranged(&a, &d), 0);
}

TEST_F(CombatCache, RoundTripAndAFailedWriteLeavesTheBlockIntact)
{
    const size_t bytes = (size_t)tmp_World_Data_Paras * 16;
    ASSERT_EQ(bytes, 56304u);
    // A pattern that changes from byte to byte, so a shifted or partly restored block would not
    // compare equal.
    for (size_t i = 0; i < bytes; i++) World_Data[i] = (uint8_t)(i * 7 + 1);
    std::vector<uint8_t> before(World_Data, World_Data + bytes);
    ASSERT_EQ(Combat_Cache_Write(), 1);
    std::vector<unsigned char> file;
    ASSERT_TRUE(STU_Read_File(User_Path("COMBAT.TMP").c_str(), file));
    // The file is the block's two parts end to end: 32752 + 23552 = 56304 bytes.
    EXPECT_EQ(file.size(), 32752u + 23552u);
    EXPECT_TRUE(std::equal(file.begin(), file.end(), before.begin()));
    memset(World_Data, 0xEE, bytes);
    ASSERT_EQ(Combat_Cache_Read(), 1);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), World_Data));

    // A write that fails keeps no copy, and the read after it leaves the block as it is. Each
    // failure is an ERROR that says what happened, under the file's own path.
    struct Case {
        const char *folder;
        const char *why;
    } cases[] = {{"missing/folder", "No such file or directory"},
                 {"blocked", "is not a regular file (a folder); it is left as it is"}};
    // A folder with something in it stands where the file should go, so the name can be neither
    // opened nor simply replaced.
    std::filesystem::create_directories(user / "blocked/COMBAT.TMP/inside");
    for (const Case &c : cases) {
        Log_Capture log;
        const std::string folder = user / c.folder;
        STU_GRAF_Set_User_Data_Dir(folder.c_str());
        EXPECT_EQ(Combat_Cache_Write(), 0) << c.folder;
        EXPECT_TRUE(std::equal(before.begin(), before.end(), World_Data)) << c.folder;
        // Marks the first 16 bytes, so a read that restored anything would wipe out the 0x11. The
        // memcpy() below repairs them for the next case.
        memset(World_Data, 0x11, 16);
        EXPECT_EQ(Combat_Cache_Read(), 0) << c.folder;
        EXPECT_EQ(World_Data[0], 0x11) << c.folder;
        memcpy(World_Data, before.data(), 16);
        const std::string text = log.Finish();
        EXPECT_NE(text.find("[ERROR] [COMBAT                 ] Combat_Cache.cpp:"), std::string::npos) << text;
        EXPECT_NE(text.find("Combat_Cache_Write() could not write \"" + folder + "/COMBAT.TMP\" ("), std::string::npos)
            << text;
        EXPECT_NE(text.find(std::string(c.why) + "); the world data was not saved before combat"), std::string::npos)
            << text;
        EXPECT_NE(text.find("Combat_Cache_Read() has nothing to restore"), std::string::npos) << text;
        EXPECT_EQ(text.find("FATAL"), std::string::npos) << text;
        EXPECT_EQ(text.find("failed to open"), std::string::npos) << text;
        // The folder and file name are joined with a single slash in the logged path.
        EXPECT_EQ(text.find("//"), std::string::npos) << text;
    }
    EXPECT_TRUE(std::filesystem::is_directory(user / "blocked/COMBAT.TMP/inside"));
}

// COMBAT.TMP is scratch, never read back: a link under its name is replaced by the file, and the
// file it led to is left as it was.
TEST_F(CombatCache, ALinkUnderTheScratchFileNameIsNotWrittenThrough)
{
    for (size_t i = 0; i < (size_t)tmp_World_Data_Paras * 16; i++) World_Data[i] = (uint8_t)(i * 3);
    Write_Text(user / "outside/victim", "not the world");
    std::filesystem::create_symlink(user / "outside/victim", User_Path("COMBAT.TMP"));
    ASSERT_EQ(Combat_Cache_Write(), 1);
    EXPECT_EQ(Read_Text(user / "outside/victim"), "not the world");
    // symlink_status() looks at the name itself and does not follow a link, so a regular file here
    // means the link is gone. file_size() alone would follow it.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(User_Path("COMBAT.TMP"))));
    EXPECT_EQ(std::filesystem::file_size(User_Path("COMBAT.TMP")), (uintmax_t)tmp_World_Data_Paras * 16);
}
