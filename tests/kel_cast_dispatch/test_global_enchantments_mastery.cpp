/*
 * Checks the overland enchantment screen and the Spell of Mastery by replacing the screens'
 * services with scripted ones and reading the game state afterwards. The enchantment tests set
 * players' Globals bytes, build the list of enchantments, choose an entry through picked_entry and
 * read what the screen reported from outcomes. That order matters, because an entry number means
 * something only against the list as last built. The mastery tests start with no winner recorded,
 * complete the spell for the human or a rival, and compare the winner, the logged frames and the
 * world memory.
 */
#include <algorithm>

#include "Cast_Fixture.h"
#include "Log_Capture.h"
#include "ai/AI_Data.h"
#include "info/Info_Services.h"
#include "magic/Global_Enchantment_Screen.h"
#include "magic/Overland_Casting.h"
#include "magic/Overland_Enchantment_List.h"
#include "magic/Spell_Of_Mastery.h"
#include "player/Winner.h"

namespace {

constexpr uint8_t TYPE_DISJUNCTION = 20;

// One report from the outcome service; the service's middle argument is dropped.
struct Outcome {
    int entry;
    int success;
};
std::vector<Outcome> outcomes;
// The entry the scripted pick returns. Script_Global_Screen does not reset it, so a test that gets
// as far as picking must set it first.
int16_t picked_entry = -1;

// Starts from a copy of the current services and replaces two of them, so the others keep working
// as the fixture set them. The lambdas capture nothing and therefore talk to the tests through the
// two variables above.
void Script_Global_Screen(void)
{
    Magic_Services services = magic_services;
    services.pick_global_enchantment = [](int16_t, int16_t) { return picked_entry; };
    services.global_enchantment_outcome = [](int16_t entry, int16_t, int16_t success) {
        outcomes.push_back({entry, success});
    };
    Magic_Set_Services(services);
    outcomes.clear();
}

// Searches the list as it was last built, so a change to Globals is seen only after
// Build_Overland_Enchantment_List. It matches player and spell together because two players can
// hold the same enchantment. The result is -1 when there is no match, which callers rule out with
// ASSERT_GE before using it.
int16_t Entry_Of(int16_t player, int16_t slot)
{
    for (int16_t entry = 0; entry < ovl_ench_cnt; entry++) {
        if (ovl_ench_list_players[entry] == player &&
            ovl_ench_list_spells[entry] == Overland_Enchantment_Spell_Index(slot)) {
            return entry;
        }
    }
    return -1;
}

}  // namespace

// With no rival enchantment the screen must still return 1, leave one message and report no
// outcome, so the attempt is never reached. The binding and the disjunction differ only in the
// last word of the warning.
TEST_F(Cast_Test, GlobalEnchantmentScreen_WarnsWhenNoRivalHoldsOne)
{
    Script_Global_Screen();
    _players[0].Globals[ge_Crusade] = 1;  // the caster's own do not count
    EXPECT_EQ(Global_Enchantment_Screen(spl_Spell_Binding, 0), 1);
    EXPECT_EQ(cast_record.messages, std::vector<std::string>{"There are no global spells to bind."});
    EXPECT_TRUE(outcomes.empty());
    // The comparison below is with the whole message list, so the first warning has to go.
    cast_record.messages.clear();
    Global_Enchantment_Screen(spl_Flying_Fortress, 0);
    EXPECT_EQ(cast_record.messages, std::vector<std::string>{"There are no global spells to disjunct."});
}

// Both players hold the same enchantment here. A successful binding takes it from the rival, yet
// the caster's own byte stays at 1, and the rival's other enchantment is not touched. The bytes in
// these tests are the holder's index plus one, as in 3 for player 2.
TEST_F(Cast_Test, GlobalEnchantmentScreen_BindingASlotAlreadyHeldKeepsTheCastersByte)
{
    Script_Global_Screen();
    _players[0].Globals[ge_Crusade] = 1;
    _players[2].Globals[ge_Crusade] = 3;
    _players[2].Globals[ge_Time_Stop] = 3;
    Build_Overland_Enchantment_List();
    picked_entry = Entry_Of(2, ge_Crusade);
    ASSERT_GE(picked_entry, 0);
    // The attempt depends on a random draw, so the cost is made large for the strength to outweigh
    // the difficulty and give the success expected below.
    _players[0].casting_cost_original = 30000;
    EXPECT_EQ(Global_Enchantment_Screen(spl_Spell_Binding, 0), 1);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].entry, picked_entry);
    EXPECT_EQ(outcomes[0].success, 1);
    EXPECT_EQ(_players[2].Globals[ge_Crusade], 0);
    EXPECT_EQ(_players[0].Globals[ge_Crusade], 1);
    EXPECT_EQ(_players[2].Globals[ge_Time_Stop], 3);
}

// The strength is raised in the caster's record itself, computed wide and saturated: 20 times for
// a binding, 3 times for the stronger disjunction, as it is for the other; the completed cast then
// clears the record (GlobalEnchantmentScreen_HumansDisjunctionGoesThroughTheScreen).
TEST_F(Cast_Test, GlobalEnchantmentScreen_StrengthIsRaisedInTheCastersRecord)
{
    Script_Global_Screen();
    struct Case {
        int16_t spell, original, raised;
    };
    // 100 times 20 is 2000 and 100 times 3 is 300, which both fit. 30000 times 20 is 600000 and
    // 20000 times 3 is 60000, which both exceed 32767 and must stop there; plain 16-bit wrapping
    // would give 10176 and -5536 instead. The last spell leaves its 30000 as it was.
    const Case cases[] = {
        {spl_Spell_Binding, 100, 2000},      {spl_Spell_Binding, 30000, INT16_MAX},
        {spl_Disjunction_True, 100, 300},    {spl_Disjunction_True, 20000, INT16_MAX},
        {spl_Flying_Fortress, 30000, 30000},
    };
    for (const Case &c : cases) {
        // An attempt that succeeds zeroes this byte, so each case sets it again and rebuilds the
        // list before looking up the entry.
        _players[2].Globals[ge_Crusade] = 3;
        Build_Overland_Enchantment_List();
        picked_entry = Entry_Of(2, ge_Crusade);
        ASSERT_GE(picked_entry, 0);
        _players[0].casting_cost_original = c.original;
        Global_Enchantment_Screen(c.spell, 0);
        EXPECT_EQ(_players[0].casting_cost_original, c.raised) << c.spell << " " << c.original;
    }
}

// Calls the attempt directly, without the screen, so that the strength can be given as a 32-bit
// number and the odds can be worked out beside it.
TEST_F(Cast_Test, GlobalEnchantmentScreen_AttemptWeighsStrengthAgainstDifficulty)
{
    spell_data_table[Overland_Enchantment_Spell_Index(ge_Crusade)].casting_cost = 100;
    struct Case {
        int32_t strength;
        int16_t bind;
    };
    // With the difficulty of 100 set above, strength 0 gives a chance of 0, strength 100 gives 100
    // * 250 / 200 = 125, and 600000 gives 249 after the division drops its fraction. Even the
    // strongest attempt therefore stays short of 250.
    const Case cases[] = {{0, 0}, {100, 0}, {100, 1}, {600000, 1}};
    for (const Case &c : cases) {
        _players[0].Globals[ge_Crusade] = 0;
        _players[1].Globals[ge_Crusade] = 2;
        const int chance = (int)(c.strength * 250 / (c.strength + 100));
        // The draw is taken once here to learn it, then the seed is put back so that the attempt
        // draws the same number. Any further random call in between would break the prediction.
        const uint32_t seed = Get_Random_Seed();
        const int draw = RANDOM(250);
        Set_Random_Seed(seed);
        int16_t success = Global_Enchantment_Attempt(c.strength, 0, 1, ge_Crusade, c.bind);
        EXPECT_EQ(success, draw <= chance ? 1 : 0) << c.strength;
        EXPECT_EQ(_players[1].Globals[ge_Crusade], success ? 0 : 2);
        // A success always removes the rival's enchantment, but only a binding hands it to the
        // caster, as index 0 plus one.
        EXPECT_EQ(_players[0].Globals[ge_Crusade], success && c.bind ? 1 : 0);
    }
}

// Runs the whole path from a completed overland cast to the screen. The draw is left to chance, so
// the rival's byte is judged by the success that was reported, while the caster's casting record
// must be cleared either way.
TEST_F(Cast_Test, GlobalEnchantmentScreen_HumansDisjunctionGoesThroughTheScreen)
{
    Script_Global_Screen();
    Set_Spell(spl_Flying_Fortress, TYPE_DISJUNCTION);
    _players[1].Globals[ge_Time_Stop] = 2;
    // The rival's Time Stop is the one enchantment this test sets, so it is expected as the first
    // entry; the list is left for the cast to build.
    picked_entry = 0;
    Start_Cast(0, spl_Flying_Fortress, 30000);
    Cast_Spell_Overland(0);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(_players[1].Globals[ge_Time_Stop], outcomes[0].success ? 0 : 2);
    EXPECT_TRUE(Fields_Cleared(0));
}

// ---- the Spell of Mastery ----

class Mastery_Test : public Cast_Test {
protected:
    // An index of -1 means that no winner is recorded. Both are set again in TearDown, so a
    // victory in one test cannot make a later completion return early.
    void SetUp() override
    {
        Cast_Test::SetUp();
        magic_master_idx = -1;
        m_magic_winner_idx = -1;
    }
    void TearDown() override
    {
        magic_master_idx = -1;
        m_magic_winner_idx = -1;
        Cast_Test::TearDown();
    }
};

TEST_F(Mastery_Test, SpellOfMastery_VictoryLengthAndRivalsFollowTheSpellOfReturn)
{
    struct Case {
        int16_t players;
        int16_t returning;  // a rival casting the Spell of Return, 0 for none
        int16_t frames;
        std::vector<int16_t> rivals;
    };
    // The expected length is 12 frames plus 60 for each rival shown: 72 for one, 132 for two, 192
    // for three and 252 for four. A rival casting the Spell of Return is left out of both the list
    // and the count, so four players with player 2 returning leave rivals 1 and 3.
    const Case cases[] = {{4, 2, 132, {1, 3}}, {4, 0, 192, {1, 2, 3}}, {2, 0, 72, {1}}, {6, 5, 252, {1, 2, 3, 4}}};
    for (const Case &c : cases) {
        // Clears every player slot, since the previous case may have left its returning rival in
        // one that this case counts.
        for (int p = 0; p < NUM_PLAYERS; p++) _players[p].casting_spell_idx = 0;
        _num_players = c.players;
        if (c.returning) _players[c.returning].casting_spell_idx = spl_Spell_Of_Return;
        EXPECT_EQ(Spell_Of_Mastery_Victory_Frames(), c.frames) << c.players;
        int16_t rivals[NUM_PLAYERS] = {};
        int16_t count = Spell_Of_Mastery_Rivals(rivals);
        EXPECT_EQ(std::vector<int16_t>(rivals, rivals + count), c.rivals) << c.players;
    }
}

TEST_F(Mastery_Test, SpellOfMastery_EndingsLogTheirWinnerAndFrames)
{
    Log_Capture log;
    _num_players = 4;
    _players[2].casting_spell_idx = spl_Spell_Of_Return;
    Start_Cast(0, spl_Spell_Of_Mastery);
    Cast_Spell_Overland(0);
    EXPECT_EQ(m_magic_winner_idx, 0);
    EXPECT_TRUE(Fields_Cleared(0));
    EXPECT_EQ(g_ai_recompute_needed, 1);

    // A second completion after the winner was recorded returns it without a sequence.
    magic_master_idx = Get_Winner();
    EXPECT_EQ(Spell_Of_Mastery(3), 0);
    EXPECT_EQ(m_magic_winner_idx, 0);

    // Back to no recorded winner, so that the rival's completion runs its own ending instead of
    // returning early.
    magic_master_idx = -1;
    m_magic_winner_idx = -1;
    Spell_Of_Mastery(3);
    EXPECT_EQ(m_magic_winner_idx, 3);
    std::string text = log.Finish();
    EXPECT_NE(text.find("[MASTERY] winner=0 human_won=1 frames=132"), std::string::npos);
    EXPECT_NE(text.find("[MASTERY] winner=3 human_won=0 frames=43"), std::string::npos);
    // Searching from just inside the first match finds the line only if it was logged a second
    // time, which the early return must prevent.
    EXPECT_EQ(text.find("[MASTERY] winner=0 human_won=1 frames=132", text.find("frames=132") + 1), std::string::npos);
}

namespace {

// A scene that lays its pictures over the world block.
void Scribble_Over_World(void) { memset(World_Data, 0x5A, (size_t)tmp_World_Data_Paras * 16); }

}  // namespace

// The ending's scenes and the win scene may take the world block for their pictures: after the
// human's victory and after a rival's, the world is the world before them.
TEST_F(Mastery_Test, SpellOfMastery_TheWorldAfterTheScenesIsTheWorldBefore)
{
    Magic_Services services = magic_services;
    services.mastery_victory_scene = [](int16_t length, const int16_t *, int16_t) {
        Scribble_Over_World();
        return length;
    };
    services.mastery_defeat_scene = [](int16_t) {
        Scribble_Over_World();
        return (int16_t)43;
    };
    Magic_Set_Services(services);
    // The screen services are replaced as a whole by a set holding nothing but the win scene, so
    // the old set is kept and put back at the end.
    const Info_Screen_Services kept = info_screen_services;
    Info_Screen_Services info = {};
    info.win_scene = [](int16_t) { Scribble_Over_World(); };
    Info_Set_Screen_Services(info);
    _num_players = 4;
    const size_t bytes = (size_t)tmp_World_Data_Paras * 16;
    for (int16_t winner : {0, 3}) {
        magic_master_idx = -1;
        // The bytes step by 13, so neighbours differ and the constant 0x5A fill shows up if it is
        // not undone. Adding the winner gives each pass its own pattern, so the second cannot pass
        // on bytes left by the first.
        for (size_t i = 0; i < bytes; i++) World_Data[i] = (uint8_t)(i * 13 + (size_t)winner);
        const std::vector<uint8_t> before(World_Data, World_Data + bytes);
        Spell_Of_Mastery(winner);
        EXPECT_EQ(m_magic_winner_idx, winner);
        EXPECT_TRUE(std::equal(before.begin(), before.end(), World_Data)) << winner;
    }
    Info_Set_Screen_Services(kept);
}
