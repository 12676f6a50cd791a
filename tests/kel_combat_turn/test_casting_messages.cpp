// The cast banner and the fizzle box drawn on the page, where a spell's sound comes from, the
// pictures of a rising wall, and the boxes of the combat book where somebody answers.
#include <cstring>
#include <functional>

#include "Dialog_Boxes.h"
#include "Fonts.h"
#include "Frame_Step.h"
#include "Palette.h"
#include "Pictures.h"
#include "Poll_Script.h"
#include "Standin_Data.h"
#include "Test_Engine.h"
#include "Turn_Fixture.h"
#include "Video.h"
#include "combat/Combat_Raise_Summon.h"
#include "combat/Combat_Results.h"
#include "combat/Combat_Tables.h"
#include "combat/screens/Combat_Casting_Messages.h"
#include "combat/screens/Combat_Spell_Animations.h"
#include "combat/screens/Combat_Spellbook_Screen.h"
#include "magic/Spell_Animations.h"
#include "sdl2_PFL.h"
#include "shell/Screen_Control.h"
#include "world/Game_Settings.h"
#include "world/Player_Record.h"
#include "world/Spell_Data_Record.h"

namespace {

class Casting_Messages : public Turn_Test {
protected:
    static void SetUpTestSuite()
    {
        Test_Engine_Start();
        Test_Search_Standin_Data();
        Load_Font_File("FONTS.LBX");
        Load_Palette(0, -1, 0);
    }
    void SetUp() override
    {
        Turn_Test::SetUp();
        memset(current_video_page, 0, SCREEN_SIZE);
        snprintf(_players[0].name, sizeof _players[0].name, "Aldren");
        snprintf(spell_data_table[30].name, sizeof spell_data_table[30].name, "Moss Guardian");
    }
    // The page holds one byte per pixel, row after row. Coordinates are not checked, so callers
    // must stay on the screen.
    static uint8_t Pixel(int x, int y) { return current_video_page[y * SCREEN_WIDTH + x]; }
    // Both corners are included: rows 6 to 14 are nine rows.
    static int Count(int x1, int y1, int x2, int y2, uint8_t colour)
    {
        int n = 0;
        for (int y = y1; y <= y2; y++)
            for (int x = x1; x <= x2; x++) n += Pixel(x, y) == colour;
        return n;
    }
};

TEST_F(Casting_Messages, TheBannerIsABoxAsWideAsItsTextAtTheTopCentre)
{
    // A colour that none of the box's tested pixels has, so a pixel still holding it was not drawn
    // over.
    constexpr uint8_t GROUND = 100;
    memset(current_video_page, GROUND, SCREEN_SIZE);
    Combat_Cast_Spell_Message(20, 30);
    EXPECT_STREQ(GUI_NearMsgString, "Aldren has cast Moss Guardian");
    // The width depends on the current font, so the banner's own font has to be set before
    // measuring.
    Set_Font_Style_Shadow_Down(1, 15, 0, 0);
    const int w = Get_String_Width(GUI_NearMsgString);
    // The box leaves 5 pixels on either side of the text around column 160. A text 120 wide gives
    // left 95 and right 225.
    const int left = 155 - w / 2, right = w / 2 + 165;
    EXPECT_EQ(Pixel(left + 1, 5), 230) << "top edge";
    EXPECT_EQ(Pixel(left, 10), 230) << "left edge";
    EXPECT_EQ(Pixel(right, 10), 237) << "right edge";
    EXPECT_EQ(Pixel(right - 1, 15), 237) << "bottom edge";
    EXPECT_EQ(Pixel(left - 1, 10), GROUND) << "nothing drawn beside the box";
    EXPECT_EQ(Pixel(160, 16), GROUND) << "nothing drawn below the box";
    EXPECT_EQ(Count(left + 1, 6, right - 1, 14, GROUND), 0) << "the battlefield behind the box is shaded";
    EXPECT_GT(Count(left + 1, 6, right - 1, 14, 182) + Count(left + 1, 6, right - 1, 14, 177), 20) << "the text";
}

TEST_F(Casting_Messages, TheFizzleBoxGrowsWithItsParagraph)
{
    // The box takes no argument and draws what this shared buffer holds, so the text must be
    // written first.
    snprintf(GUI_NearMsgString, GUI_NEAR_MSG_SIZE, "%s",
             "Counter Magic has caused Aldren's Moss Guardian spell to fizzle, and this line runs on.");
    Combat_Spell_Counter_Message_Box_Draw();
    int bottom = 0;
    // Walks down the centre column and keeps the last row in the lower edge's colour. The one-line
    // banner above ends at row 15, so a bottom beyond 20 shows that the box grew with the text.
    for (int y = 5; y < 80; y++)
        if (Pixel(160, y) == 237) bottom = y;
    EXPECT_GT(bottom, 20) << "two lines or more";
    EXPECT_EQ(Pixel(160, 5), 230);
    EXPECT_EQ(Pixel(160, bottom + 1), 0);
}

TEST_F(Casting_Messages, SpellSoundsComeFromEitherArchiveAndNoneWithEffectsOff)
{
    struct Case {
        int16_t code;
        const char *archive;
        int16_t entry;
    };
    const Case cases[] = {{7, "SOUNDFX", 7}, {0, "SOUNDFX", 0}, {-2, "NEWSOUND", 2}, {-1, "NEWSOUND", 1}};
    for (const Case &c : cases) {
        // A code of 0 or more is the SOUNDFX entry itself. A negative one is negated and taken
        // from NEWSOUND, so -2 means entry 2 there.
        spell_data_table[30].Sound = c.code;
        const char *archive = nullptr;
        EXPECT_EQ(Spell_Sound_Source(30, &archive), c.entry) << c.code;
        EXPECT_STREQ(archive, c.archive) << c.code;
    }
    const char *archive = nullptr;
    // One past the last spell and one before the first both give -1 instead of reading outside the
    // table.
    EXPECT_EQ(Spell_Sound_Source(NUM_SPELLS, &archive), -1);
    EXPECT_EQ(Spell_Sound_Source(-1, &archive), -1);

    spell_data_table[30].Sound = 7;
    magic_set.words[GS_SOUND_EFFECTS] = 1;
    Combat_Load_Spell_Sound_Effect(30);
    EXPECT_NE(SND_SpellCast, nullptr);
    EXPECT_GT(SND_SpellCast_size, 0);
    // The load above left a sound in place, so the null pointer below proves that loading with
    // effects off clears it.
    magic_set.words[GS_SOUND_EFFECTS] = 0;
    Combat_Load_Spell_Sound_Effect(30);
    EXPECT_EQ(SND_SpellCast, nullptr);
}

TEST_F(Casting_Messages, ARisingWallLoadsOnePictureForEachOfItsPieces)
{
    struct Case {
        int16_t type, bank, pieces, frames;
    };
    // Stone in each wall style, fire, darkness.
    const Case cases[] = {{0, 0, 12, 10}, {0, 2, 12, 10}, {1, 0, 14, 8}, {2, 0, 14, 10}};
    for (const Case &c : cases) {
        // The bank picks the wall style and must be set before the pictures are loaded.
        _combat_wall_sprite_bank = c.bank;
        Wall_Rise_Load(c.type);
        EXPECT_EQ(_wall_rise_type, c.type);
        for (int i = 0; i < WALL_RISE_PIECES; i++) {
            // Stone fills pieces 0 to 11 and the other two 0 to 13. Slots past a wall's own count
            // must be null.
            if (i >= c.pieces) {
                EXPECT_EQ(_wallrise_seg[i], nullptr) << c.type << " piece " << i;
                continue;
            }
            ASSERT_NE(_wallrise_seg[i], nullptr) << c.type << " piece " << i;
            EXPECT_EQ(FLIC_Get_FrameCount(_wallrise_seg[i]), (uint16_t)c.frames) << c.type << " piece " << i;
        }
    }
    _combat_wall_sprite_bank = 0;
}

// The combat book's two boxes, a spell its rules refuse (a message record) and a spell that fizzled
// (its text), wait for a key wherever somebody answers, with a window or without; a headless run
// nobody drives only logs them.
TEST_F(Casting_Messages, TheBooksRefusalAndFizzleWaitForAKeyWhereSomebodyAnswers)
{
    // Polls that pass before Enter is pressed. A box that really waits lets all of them run, one
    // that does not wait runs none.
    constexpr int IDLE = 3;
    constexpr int16_t NO_CHAOS_OR_DEATH_ENEMY = 79;
    Combat_Services services = {};
    Combat_Install_Casting_Screens(services);
    Combat_Set_Services(services);
    const struct Case {
        const char *what;
        const char *text;  // what the box says
        // The refusal takes its text from its message record and ignores the argument; the fizzle
        // shows the text it is given.
        std::function<void(const char *text)> show;
    } cases[] = {
        {"a refused spell", "Your enemies have no chaos or death creatures.",
         [](const char *) { Combat_Spell_Refused(NO_CHAOS_OR_DEATH_ENEMY); }},
        {"a fizzle", "Counter Magic has caused Aldren's Moss Guardian spell to fizzle.",
         [](const char *text) { Combat_Show_Spell_Countered(text); }},
    };
    Install_Frame_Step(Run_Poll_Script);
    for (const Case &c : cases) {
        for (const int16_t unattended : {0, 1}) {
            SCOPED_TRACE(unattended ? "a headless run nobody drives" : "a driven run without a window");
            SCOPED_TRACE(c.what);
            g_headless_unattended = unattended;
            Script() = Poll_Script{};
            // Emptied each round, so the text of the round before cannot satisfy the comparison.
            message_box_text[0] = '\0';
            int waited = 0;
            // These steps hold a reference to this round's counter. An unattended round leaves
            // them unused, and the new script at the start of the next round drops them before
            // anything polls.
            for (int i = 0; i < IDLE; i++) Then([&] { waited++; });
            Press(KEY_ENTER, 0);
            c.show(c.text);
            EXPECT_EQ(waited, unattended ? 0 : IDLE);
            EXPECT_STREQ(message_box_text, unattended ? "" : c.text);
            EXPECT_FALSE(Script().ran_out);
            // An Enter still in the buffer would answer the next round's box at once.
            Platform_Keyboard_Buffer_Clear();
        }
    }
    Install_Frame_Step(nullptr);
    Script() = Poll_Script{};
    g_headless_unattended = 0;
}

}  // namespace
