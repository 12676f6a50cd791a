// The stand-in's save writer writes no game whose hero holds other item places than hiring gives
// its type, or an item its place does not take, nor one in which the human has met a wizard whose
// first meeting is not marked: the generator ends naming the file and why, and no file of that name
// is left. The same game unchanged is written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Standin.h"
#include "Test_Temp_Dir.h"
#include "world/Item_Record.h"
#include "world/Player_Record.h"

namespace {

const char *const RULES_FOLDER = TOLVA_BINARY_DIR "/standin";

// The human's first hero (his fortress's, with the sword and the ring on).
Hero_Slot_Record &First_Hero(void) { return _players[HUMAN_PLAYER_IDX].Heroes[0]; }

void Places_Of_Kinds_1_2_3(void)
{
    for (int16_t k = 0; k < NUM_ITEM_PLACES; k++) First_Hero().Item_Slots[k] = (int16_t)(k + 1);
}

void Ring_And_Sword_Swapped(void)
{
    Hero_Slot_Record &hero = First_Hero();
    const int16_t sword = hero.Items[0];
    hero.Items[0] = hero.Items[2];
    hero.Items[2] = sword;
}

// Wizard 1 met, its meeting unmarked: at the end of the turn it would greet the human as at a
// first meeting.
void Met_Without_A_First_Meeting(void)
{
    _players[HUMAN_PLAYER_IDX].Dipl_Contacted[1] = 1;
    _players[HUMAN_PLAYER_IDX].Dipl_First_Contact[1] = 0;
}

void Write(const std::string &folder, const char *file_name, void (*fixture)(void))
{
    Start_Saved_Games(RULES_FOLDER);
    Write_Saved_Game(folder, file_name, 40, fixture);
}

}  // namespace

TEST(StandinSaveWriter, RefusesAHeroWhoseItemsDoNotFitAndAnUnmarkedFirstMeeting)
{
    ASSERT_TRUE(std::filesystem::exists(std::string(RULES_FOLDER) + "/BUILDDAT.LBX")) << RULES_FOLDER;
    Test_Temp_Dir folder;
    const struct {
        const char *change;
        void (*fixture)(void);
        const char *refusal;  // a regular expression
    } cases[] = {
        {"item places of kinds 1, 2, 3", Places_Of_Kinds_1_2_3,
         "tolva_standin: BAD\\.GAM refused: player 0 hero slot 0 \\(unit type [0-9]+\\) has item places of kinds 1, "
         "2, 3; its type gives [0-9], 5, 6"},
        {"the ring in the weapon's place", Ring_And_Sword_Swapped,
         "tolva_standin: BAD\\.GAM refused: player 0 hero slot 0 holds item [0-9]+ \\(\"Haste Ring\", class [0-9]+\\) "
         "in place 0 of kind [12], which does not take it"},
        {"a wizard met without its first meeting", Met_Without_A_First_Meeting,
         "tolva_standin: BAD\\.GAM refused: the human has met [A-Z][a-z]+ \\(player 1\\), whose first meeting is "
         "not marked"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.change);
        EXPECT_EXIT(Write(folder.path, "BAD.GAM", c.fixture), testing::ExitedWithCode(1), c.refusal);
        EXPECT_FALSE(std::filesystem::exists(folder.path + "/BAD.GAM"));
    }
    EXPECT_EXIT(
        {
            Write(folder.path, "GOOD.GAM", nullptr);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_TRUE(std::filesystem::exists(folder.path + "/GOOD.GAM"));
}
