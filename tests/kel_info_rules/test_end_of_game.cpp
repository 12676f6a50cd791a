// The final score, its entry into the hall of fame of RAROZ.SET, the conquest captions and the
// survival test, all without a screen.
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "Log_Capture.h"
#include "World_Builder.h"
#include "World_Fixture.h"
#include "info/Game_End_Scenes.h"
#include "info/Info_Services.h"
#include "player/Winner.h"
#include "world/City_Record.h"
#include "world/Map_Feature_Records.h"

namespace {

// The calls that reach the installed screen services, in order. The three recorders below append
// to it and the tests compare it with what should have been shown; SetUp empties it, so nothing
// carries over from an earlier test.
std::vector<std::string> m_shown;

// The prefix keeps a message apart from the scene entries in the shared list.
void Record_Message(const char *text) { m_shown.push_back(std::string("message: ") + text); }
// The loser comes first and the victor second, the same order as in Conquest_Animation.
void Record_Conquest(int16_t conquered, int16_t conqueror)
{
    m_shown.push_back("conquest " + std::to_string(conquered) + " by " + std::to_string(conqueror));
}
void Record_Hall_Of_Fame(void) { m_shown.push_back("hall of fame"); }

// A file that cannot be opened gives an empty vector, so callers must check the size before they
// index into it.
std::vector<uint8_t> Read_Bytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

// Replaces the screens with recorders, so that scoring and scenes run without drawing. The base
// SetUp runs first, then the globals the score depends on get known values: no master of the
// world, turn 0, no cities, and difficulty 2, which leaves the sum unscaled so that expected
// scores are plain additions.
class EndOfGameScore : public World_Test {
protected:
    void SetUp() override
    {
        World_Test::SetUp();
        m_magic_winner_idx = -1;
        _difficulty = 2;
        _turn = 0;
        _cities = 0;
        m_shown.clear();
        // Services not named here stay null, and the code under test skips those.
        Info_Screen_Services services = {};
        services.show_message = Record_Message;
        services.conquest_scene = Record_Conquest;
        services.hall_of_fame_screen = Record_Hall_Of_Fame;
        Info_Set_Screen_Services(services);
    }
    void TearDown() override
    {
        // The recorders are taken out again, so that later tests do not call into this list.
        Info_Set_Screen_Services({});
        m_magic_winner_idx = -1;
        World_Test::TearDown();
    }
    // Status 2 is what the score counts as a known spell, one point each. The second loop
    // condition keeps a large count inside the array.
    static void Know_Spells(int16_t player_idx, int count)
    {
        for (int s = 0; s < count && s < NUM_SPELLS_STATUS; s++) _players[player_idx].spells_list[s] = 2;
    }
    // Fills the hall from the top and leaves the other places as they are. Pass at most ten
    // scores, highest first, since they are stored in the order given. The names Old0, Old1 and so
    // on keep the original place, which shows later how far an entry has moved.
    static void Fill_Hall(std::initializer_list<uint16_t> scores)
    {
        int i = 0;
        for (uint16_t score : scores) {
            snprintf(magic_set.hall_names[i], sizeof magic_set.hall_names[i], "Old%d", i);
            magic_set.hall_scores[i] = score;
            magic_set.hall_races[i] = (uint16_t)i;
            i++;
        }
    }
};

TEST_F(EndOfGameScore, DifficultyScalesTheSum)
{
    Know_Spells(0, 101);
    // The factors are 1/2, 3/4, 1, 2 and 3. The odd 101 shows that fractions are dropped: 50.5
    // becomes 50 and 75.75 becomes 75. Difficulty 9 is out of range and counts as factor 1.
    const struct {
        int16_t difficulty;
        int16_t expected;
    } cases[] = {{0, 50}, {1, 75}, {2, 101}, {3, 202}, {4, 303}, {9, 101}};
    for (const auto &c : cases) {
        _difficulty = c.difficulty;
        End_Score score;
        End_Of_Game_Score_Compute(0, &score);
        // The parts of the score stay unscaled; only the final score takes the factor.
        EXPECT_EQ(score.spells, 101);
        EXPECT_EQ(score.final_score, c.expected) << "difficulty " << c.difficulty;
    }
}

// The year gives points only while the fortress stands and nobody else mastered the world; the
// points may go below 0 after turn 1000.
TEST_F(EndOfGameScore, YearAndMasteryPoints)
{
    _FORTRESSES[0].active = 1;
    _turn = 100;
    End_Score score;
    End_Of_Game_Score_Compute(0, &score);
    // 100 turns are eight full years after 1400, and the points are 2000 less two for each turn:
    // 2000 - 200 = 1800.
    EXPECT_EQ(score.year, 1408);
    EXPECT_EQ(score.year_points, 1800);
    EXPECT_EQ(score.mastery_points, 0);

    _turn = 1200;
    End_Of_Game_Score_Compute(0, &score);
    EXPECT_EQ(score.year_points, -400);

    _turn = 100;
    // With a rival as master the standing fortress no longer helps, and the 250 points for mastery
    // are not given either.
    m_magic_winner_idx = 1;
    End_Of_Game_Score_Compute(0, &score);
    EXPECT_EQ(score.year_points, 0);
    EXPECT_EQ(score.mastery_points, 0);

    m_magic_winner_idx = 0;
    End_Of_Game_Score_Compute(0, &score);
    EXPECT_EQ(score.year_points, 1800);
    EXPECT_EQ(score.mastery_points, 250);
    // 1800 for the year and 250 for mastery, at factor 1.
    EXPECT_EQ(score.final_score, 2050);

    _FORTRESSES[0].active = 0;
    End_Of_Game_Score_Compute(0, &score);
    EXPECT_EQ(score.year_points, 0);
}

// Townsfolk give half their number; a sum past 16 bits is held at 32767.
TEST_F(EndOfGameScore, TownsfolkAndTheSixteenBitCeiling)
{
    Build_City(0, 0, 0, 0, {.population = 7, .buildings = 0});
    // A rival's city, which must not be counted: only 7 + 4 = 11 remain, and half of that is
    // rounded down to 5.
    Build_City(1, 0, 0, 0, {.population = 50, .buildings = 0});
    Build_City(0, 0, 0, 0, {.population = 4, .buildings = 0});
    End_Score score;
    End_Of_Game_Score_Compute(0, &score);
    EXPECT_EQ(score.townsfolk, 11);
    EXPECT_EQ(score.townsfolk_points, 5);

    // Setting the count to 0 makes room for a full table of new cities in place of the three
    // above.
    _cities = 0;
    for (int c = 0; c < NUM_CITIES; c++) Build_City(0, 0, 0, 0, {.population = 255, .buildings = 0});
    _difficulty = 4;
    End_Of_Game_Score_Compute(0, &score);
    EXPECT_EQ(score.townsfolk_points, 12750);
    // Three times 12750 is 38250, more than a signed 16-bit number holds, so the result stops at
    // the ceiling instead of turning negative.
    EXPECT_EQ(score.final_score, 32767);
}

TEST_F(EndOfGameScore, SpellOfMasteryBanishesEveryRivalWithAFortress)
{
    _num_players = 5;
    for (int p = 0; p < 5; p++) _FORTRESSES[p].active = 1;
    // Player 3 has no fortress, so his bit stays clear in the mask below.
    _FORTRESSES[3].active = 0;
    End_Of_Game_Score_Mark_Banished(0);
    EXPECT_EQ(_players[0].banished_mask, 0);  // nobody cast it
    m_magic_winner_idx = 0;
    End_Of_Game_Score_Mark_Banished(0);
    EXPECT_EQ(_players[0].banished_mask, (1u << 1) | (1u << 2) | (1u << 4));
    End_Score score;
    End_Of_Game_Score_Compute(0, &score);
    // The score counts the bits of the mask at 50 points each, so the marking has to come before
    // the computation.
    EXPECT_EQ(score.banished, 3);
    EXPECT_EQ(score.banished_points, 150);
}

// An equal score goes below the old one, the tenth place drops out, 0 and a score below all ten
// enter nothing.
TEST_F(EndOfGameScore, HallOfFamePlaces)
{
    Fill_Hall({900, 800, 700, 600, 500, 400, 300, 200, 100, 50});
    EXPECT_EQ(Hall_Of_Fame_Enter(0, "Zero", 1), -1);
    EXPECT_EQ(Hall_Of_Fame_Enter(-5, "Less", 1), -1);
    // A tie with the tenth place would go below it, which is already outside the hall.
    EXPECT_EQ(Hall_Of_Fame_Enter(50, "Tie", 1), -1);
    // Place 2 holds 700 as well, so the new entry lands on place 3 and the old places 3 to 8 each
    // move down by one.
    EXPECT_EQ(Hall_Of_Fame_Enter(700, "Equal", 3), 3);
    EXPECT_STREQ(magic_set.hall_names[2], "Old2");
    EXPECT_STREQ(magic_set.hall_names[3], "Equal");
    EXPECT_EQ(magic_set.hall_scores[3], 700);
    EXPECT_EQ(magic_set.hall_races[3], 3);
    EXPECT_STREQ(magic_set.hall_names[4], "Old3");
    EXPECT_STREQ(magic_set.hall_names[9], "Old8");  // 50 dropped out
    EXPECT_EQ(magic_set.hall_scores[9], 100);

    // In an empty hall the scores are 0, so even a score of 1 takes the first place, and the equal
    // one after it the second.
    memset(&magic_set, 0, sizeof magic_set);
    EXPECT_EQ(Hall_Of_Fame_Enter(1, "First", 0), 0);
    EXPECT_EQ(Hall_Of_Fame_Enter(1, "Second", 0), 1);
}

// Names and races as a damaged RAROZ.SET may hold them: a name fills its 20 bytes without an
// end, a race lies outside the table.
TEST_F(EndOfGameScore, HallOfFameReadsBackBoundedNamesAndRaces)
{
    memset(magic_set.hall_names[0], 'A', sizeof magic_set.hall_names[0]);
    magic_set.hall_races[0] = 200;
    // The buffer is larger than the stored name, so it is the 20-byte field and not the buffer
    // that ends the copy.
    char name[64];
    Hall_Of_Fame_Name(0, name, sizeof name);
    EXPECT_EQ(std::string(name), std::string(20, 'A'));
    EXPECT_STREQ(Hall_Of_Fame_Race_Name(200), "");
    EXPECT_STREQ(Hall_Of_Fame_Race_Name(13), "Trolls");
    EXPECT_STREQ(Hall_Of_Fame_Race_Name(0), "Barbarians");
}

// The entry goes to RAROZ.SET whole; no entry, no write.
TEST_F(EndOfGameScore, EntryIsWrittenToTheSettingsFile)
{
    Fill_Hall({900, 800});
    strcpy(_players[0].name, "Merlin");
    _players[0].capital_race = 8;
    Know_Spells(0, 10);
    m_magic_winner_idx = 0;
    _FORTRESSES[0].active = 1;
    _turn = 24;
    // Ten spells, 250 for mastery and 2000 - 2 * 24 for the year make 2212, which beats both old
    // scores.
    EXPECT_EQ(End_Of_Game_Score(), 10 + 250 + 2000 - 48);
    std::vector<uint8_t> bytes = Read_Bytes(User_Path("RAROZ.SET"));
    // The hall fills the end of the file: ten names of 20 bytes from 226, ten two-byte scores from
    // 426 and ten two-byte races from 446, which ends at 466. The numbers are stored low byte
    // first.
    ASSERT_EQ(bytes.size(), 466u);
    EXPECT_STREQ(reinterpret_cast<const char *>(&bytes[226]), "Merlin");
    EXPECT_EQ(bytes[426] | (bytes[427] << 8), 2212);
    EXPECT_EQ(bytes[446] | (bytes[447] << 8), 8);
    // The former first entry has moved down to the second name, 226 + 20.
    EXPECT_STREQ(reinterpret_cast<const char *>(&bytes[246]), "Old0");
    EXPECT_EQ(m_shown, std::vector<std::string>{"hall of fame"});

    // A score of 0 enters nothing and writes nothing.
    remove(User_Path("RAROZ.SET").c_str());
    // With no spells, no mastery and no fortress, every source of points used above is gone.
    memset(_players[0].spells_list, 0, sizeof _players[0].spells_list);
    m_magic_winner_idx = -1;
    _FORTRESSES[0].active = 0;
    EXPECT_EQ(End_Of_Game_Score(), 0);
    struct stat info;
    // The file was removed just before, so a failing stat shows that it was not written again.
    EXPECT_NE(stat(User_Path("RAROZ.SET").c_str(), &info), 0);
}

// A RAROZ.SET that cannot be replaced is reported; the entry stays in the hall in memory.
TEST_F(EndOfGameScore, FailedWriteIsReportedAndTheEntryKept)
{
    ASSERT_EQ(mkdir(User_Path("RAROZ.SET").c_str(), 0700), 0);
    // The directory inside keeps the outer one from being removed as an empty directory, so
    // nothing can take its place.
    ASSERT_EQ(mkdir((User_Path("RAROZ.SET") + "/keep").c_str(), 0700), 0);
    Know_Spells(0, 40);
    strcpy(_players[0].name, "Ariel");
    // The capture has to begin before the call whose log lines it collects.
    Log_Capture log;
    EXPECT_EQ(End_Of_Game_Score(), 40);
    std::string text = log.Finish();
    EXPECT_NE(text.find("RAROZ.SET could not be written"), std::string::npos) << text;
    EXPECT_STREQ(magic_set.hall_names[0], "Ariel");
    EXPECT_EQ(magic_set.hall_scores[0], 40);
    // The failure message comes first, and the hall of fame is still shown after it.
    ASSERT_EQ(m_shown.size(), 2u);
    EXPECT_EQ(m_shown[0].rfind("message: ", 0), 0u);
    EXPECT_EQ(m_shown[1], "hall of fame");
}

// Takes over the recorders and the reset of the score tests, so scene calls land in the same list.
class EndScenes : public EndOfGameScore {};

TEST_F(EndScenes, ConquestCaptions)
{
    strcpy(_players[0].name, "Merlin");
    strcpy(_players[1].name, "Sss");
    char caption[100];
    // The wording depends on the loser's cities: with none or one he is defeated, with two he is
    // banished.
    Conquest_Caption(1, 0, caption, sizeof caption);
    EXPECT_STREQ(caption, "Merlin defeats Sss");
    Build_City(1, 0, 0, 0, {.population = 4, .buildings = 0});
    Conquest_Caption(1, 0, caption, sizeof caption);
    EXPECT_STREQ(caption, "Merlin defeats Sss");
    Build_City(1, 0, 0, 0, {.population = 4, .buildings = 0});
    Conquest_Caption(1, 0, caption, sizeof caption);
    EXPECT_STREQ(caption, "Merlin banishes Sss");
    // Player 5 as victor is named Raiders. Sss still has two cities and loses only the fortress;
    // Merlin below has none and is destroyed himself.
    Conquest_Caption(1, 5, caption, sizeof caption);
    EXPECT_STREQ(caption, "Raiders destroy Sss' fortress.");
    Conquest_Caption(0, 5, caption, sizeof caption);
    EXPECT_STREQ(caption, "Raiders destroy Merlin.");
    Return_Caption(1, caption, sizeof caption);
    EXPECT_STREQ(caption, "Sss begins casting the Spell Of Return.");
}

// The neutral player conquered by a wizard shows nothing; a human conqueror marks the loser.
TEST_F(EndScenes, ConquestSceneAndBanishedMark)
{
    Conquest_Animation(5, 1);
    EXPECT_TRUE(m_shown.empty());
    Conquest_Animation(2, 1);
    // The victor was player 1, so the scene is shown but the human's mask stays empty.
    EXPECT_EQ(_players[0].banished_mask, 0);
    Conquest_Animation(2, 0);
    EXPECT_EQ(_players[0].banished_mask, 1u << 2);
    EXPECT_EQ(m_shown, (std::vector<std::string>{"conquest 2 by 1", "conquest 2 by 0"}));
    // With all services removed the calls below must return without calling a null pointer.
    Info_Set_Screen_Services({});
    Win_Animation(0);  // nothing installed: skipped
    Lose_Animation(0);
    Return_Animation(1);
}

TEST_F(EndScenes, ComputerWizardsSurviveByFortressOrCity)
{
    // Players 1 to 3 are the computer wizards; with neither fortress nor city among them the
    // answer is 1.
    _num_players = 4;
    EXPECT_EQ(CP_Is_Dead(), 1);
    _FORTRESSES[3].active = 1;
    EXPECT_EQ(CP_Is_Dead(), 0);
    _FORTRESSES[3].active = 0;
    Build_City(2, 0, 0, 0, {.population = 3, .buildings = 0});
    EXPECT_EQ(CP_Is_Dead(), 0);
    // The city of player 2 changes hands, which takes away the last thing that kept a computer
    // wizard alive.
    _CITIES[0].owner_idx = 5;  // neutral cities and the human's fortress do not count
    _FORTRESSES[0].active = 1;
    _FORTRESSES[5].active = 1;
    EXPECT_EQ(CP_Is_Dead(), 1);
}
