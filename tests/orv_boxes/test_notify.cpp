/*
 * Checks the notification and warning boxes: which pieces and mascot they choose, where these
 * land, how they wait for input and what they leave behind. Most tests set the off-screen flag, so
 * that a box is drawn once on the off page and returns, and then compare pixels with the
 * entry-number colours of the fixture's archive. Expected positions are rebuilt from the measured
 * text width and the box's margins. The remaining tests let a box wait on scripted polls, to check
 * the scratch block and the warning click.
 */
#include <SDL.h>

#include <cstring>

#include "Boxes_Fixture.h"
#include "Dialog_Boxes.h"
#include "Fonts.h"
#include "GENDRAW.h"
#include "Log_Capture.h"
#include "Palette.h"
#include "Paragraph.h"
#include "SOUND.h"
#include "sdl2_Audio.h"

namespace {

// Expected positions depend on this width, so the font set here and the wrap width must be those
// the box uses. The text goes through a local buffer, which cuts it at 199 characters.
int16_t Text_Width(const char *text)
{
    char copy[200];
    std::snprintf(copy, sizeof copy, "%s", text);
    Set_Font_Style(4, 0, 0, 0);
    return Get_Paragraph_Max_Width(NOTIFY_TEXT_WIDTH, copy, PARAGRAPH_LEFT);
}

void Paint_Off_Page(uint8_t colour)
{
    Set_Page_Off();
    Fill(0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1, colour);
}

class Notify_Test : public Boxes_Test {
protected:
    void TearDown() override
    {
        // Left at 1, the flag would make a later box return without polling, and the test that
        // waits for a key would fail.
        notify_draw_offscr = 0;
        // The registered pointers lead to local variables of the tests, which are gone by now.
        Dialog_Boxes_Register_Game_Data(nullptr, nullptr);
        Boxes_Test::TearDown();
    }
};

}  // namespace

// Books are indexed by realm, and the result is a mascot number: realms 0 to 4 give 3, 4, 0, 2 and
// 1. Ties are settled in the realm order 3, 2, 4, 0, 1, so {0, 0, 6, 1, 6} goes to realm 2 and
// returns 0.
TEST(Notify_Mascot_Choice, MostBooksWinsAndTiesFollowTheRealmOrder)
{
    struct Case {
        const char *name;
        int16_t books[5];
        int16_t mascot;
    } cases[] = {
        {"all equal: realm 3", {2, 2, 2, 2, 2}, 2},
        {"one more in realm 1", {2, 3, 2, 2, 2}, 4},
        {"realm 0 alone", {5, 0, 0, 0, 0}, 3},
        {"realm 2 alone", {0, 0, 5, 0, 0}, 0},
        {"realm 4 alone", {0, 0, 0, 0, 5}, 1},
        {"realms 2 and 4 tie: 2 comes first", {0, 0, 6, 1, 6}, 0},
        {"realms 4 and 0 tie: 4 comes first", {6, 0, 0, 1, 6}, 1},
        {"realms 0 and 1 tie: 0 comes first", {6, 6, 0, 0, 0}, 3},
        {"realm 3 tied with everything above it", {1, 1, 1, 9, 1}, 2},
        {"negative counts compare as signed", {-3, -3, -3, -1, -2}, 2},
    };
    for (const Case &c : cases) EXPECT_EQ(Notify_Mascot(c.books), c.mascot) << c.name;
    EXPECT_EQ(Notify_Mascot(nullptr), 2) << "no books: realm 3";
}

TEST_F(Notify_Test, CentredBoxDrawsItsTypesPiecesOnTheOffPageWithoutWaiting)
{
    static const char text[] = "Your wizard has found something.";
    int16_t width = Text_Width(text);
    Bytes icon = Filled_Picture(10, 10, 90);
    struct Case {
        int16_t type;
        int16_t gem;
        uint8_t box;
        // The two frames follow their box in the archive: box + 1 without the gem flag and box + 2
        // with it, as in 46, 47, 48.
        uint8_t frame;
    } cases[] = {
        {0, 0, 46, 47}, {0, 1, 46, 48}, {1, 0, 43, 44}, {1, 1, 43, 45},
        {2, 0, 40, 41}, {2, 1, 40, 42}, {3, 0, 56, 57}, {3, 1, 56, 58},
    };
    for (const Case &c : cases) {
        Paint_Off_Page(3);
        notify_draw_offscr = 1;
        // Scripted in order not to be used: if the box polled, this step would be gone and the
        // count below would be 0. It is cleared afterwards so that it cannot reach the next case.
        Then([] { Key('x', 'x'); });
        Notify1(160, 60, c.type, text, c.gem, icon.data(), PICTURE_FORM_ANIMATION, 5, 6, nullptr,
                PICTURE_FORM_ANIMATION, 0, 0, 0, 0);
        EXPECT_EQ(Poll_Script().size(), 1u) << "type " << c.type << ": drawn once, no input read";
        Poll_Script().clear();

        // Type 2 has 50 more pixels between text and frame. The left edge ignores them, so x is
        // computed without b.
        int16_t b = c.type == 2 ? 50 : 0;
        int16_t x = (int16_t)(160 - (width + 96) / 2);
        int16_t y = 60;
        int16_t frame_x = (int16_t)(x + width + b + 12);
        EXPECT_EQ(message_box_x, x);
        const uint8_t *page = Off_Page_Pixels();
        EXPECT_EQ(Pixel(page, x + 1, y + 50), c.box) << "type " << c.type;
        EXPECT_EQ(Pixel(page, frame_x - 1, y + 1), c.box) << "the box reaches the frame";
        EXPECT_EQ(Pixel(page, frame_x + 1, y + 1), c.frame) << "type " << c.type << " gem " << c.gem;
        // The frame picture is 50 wide and fills frame_x to frame_x + 49. Beside it comes a
        // cleared strip and then the old background, although the box picture itself is 300 wide.
        EXPECT_EQ(Pixel(page, frame_x + 50, y + 1), 0) << "cleared beside the frame";
        EXPECT_EQ(Pixel(page, frame_x + 52, y + 1), 3) << "the box is cut at the frame";
        EXPECT_EQ(Pixel(page, frame_x + 4 + 5, y + 6), 90) << "picture 1 inside the frame";
        if (c.type == 2) {
            // No game data is registered here, so the choice falls back to realm 3, whose mascot 2
            // has the colour 200 + 2.
            EXPECT_EQ(Pixel(page, x - 22, y - 18), 202) << "type 2 shows the mascot of realm 3";
        }
        EXPECT_EQ(Pixel(page, 2, 2), 3) << "the screen behind stays";
    }
}

TEST_F(Notify_Test, LeftBoxPlacesTheMascotOfTheHumansRealm)
{
    static const char text[] = "Beside the mascot.";
    struct Case {
        const char *name;
        int16_t books[5];
        int16_t mascot;
        int16_t x;
    } cases[] = {
        {"realm 1 leads: mascot 4 to the right of x 6", {2, 5, 2, 2, 2}, 4, 6},
        {"realm 2 leads: mascot 0 pushes the box right", {2, 2, 5, 2, 2}, 0, 8},
        {"realm 3 leads: mascot 2 pushes it further", {0, 0, 0, 1, 0}, 2, 28},
    };
    for (const Case &c : cases) {
        uint8_t record[10];
        // The record holds five 16-bit little-endian counts, one per realm. It is registered by
        // address and so must live until the box is drawn.
        for (int r = 0; r < 5; ++r) LE_Put_U16(record + 2 * r, (uint16_t)c.books[r]);
        Dialog_Boxes_Register_Game_Data(record, nullptr);
        Paint_Off_Page(3);
        notify_draw_offscr = 1;
        int16_t y = 80;
        // The first argument is far off the screen on purpose: the expected x of each case comes
        // from the mascot, not from the caller.
        Notify2(999, y, 0, text, 0, nullptr, PICTURE_FORM_ANIMATION, 0, 0, nullptr, PICTURE_FORM_ANIMATION, 0, 0, 0, 0);
        EXPECT_EQ(message_box_x, c.x) << c.name;
        // The mascot tables hold offsets from the box's own corner, so the probe follows the box
        // when a mascot pushes it right.
        int16_t mx = (int16_t)(c.x + notify2_mascot_x1[c.mascot] - 1);
        int16_t my = (int16_t)(y + notify2_mascot_y1[c.mascot]);
        const uint8_t *page = Off_Page_Pixels();
        EXPECT_EQ(Pixel(page, mx + 1, my + 1), 200 + c.mascot) << c.name;
        // R is the right end of the text area. The frame starts at R + 1, so R + 2 is safely
        // inside it, and 47 is the frame of type 0 without the gem.
        int16_t r = (int16_t)(c.x + Text_Width(text) + notify2_text_x1[c.mascot]);
        EXPECT_EQ(Pixel(page, r + 2, y + 1), 47) << c.name << ": the picture frame at R + 1";
    }
}

TEST_F(Notify_Test, WaitsForInputAndGivesTheScratchBlockBack)
{
    SAMB_ptr block = Box_Picture_Block();
    uint8_t *mine = LBX_Reload("RESOURCE", 46, block);
    // Covers the bookkeeping at the start of the block as well as the pictures, so a changed fill
    // level shows up like a changed pixel. The fixture's 4,200 paragraphs are 67,200 bytes, enough
    // for this read.
    Bytes before(block, block + 65536);
    // The first poll brings no input and the box has to stay up; a box that returned after one
    // poll would leave the key in the script.
    Then([] {});
    Then([] { Key('x', 'x'); });
    Notify1(160, 50, 1, "Wait for me.", 0, nullptr, PICTURE_FORM_ANIMATION, 0, 0, nullptr, PICTURE_FORM_ANIMATION, 0, 0,
            1, 1);
    EXPECT_TRUE(Poll_Script().empty()) << "the box waited for the key";
    EXPECT_TRUE(std::memcmp(before.data(), block, before.size()) == 0) << "the box's pictures are gone again";
    EXPECT_EQ(FLIC_Get_Width(mine), 300);
    EXPECT_EQ(Notify_Mascot(nullptr), 2);
}

TEST_F(Notify_Test, TheCallersPictureInTheScratchBlockSurvivesTheBoxsOwn)
{
    // The caller loads the box's picture first into the scratch block, as the notes over the
    // main screen do; the box's pieces must not land on it.
    SAMB_ptr block = Box_Picture_Block();
    // The fixture allocated _screen_seg itself, so this makes sure that caller and box really
    // share one block.
    ASSERT_EQ(block, _screen_seg);
    uint8_t *picture = LBX_Reload("RESOURCE", 42, block);
    Paint_Off_Page(3);
    notify_draw_offscr = 1;
    Notify1(160, 60, 1, "Behold.", 0, picture, PICTURE_FORM_ANIMATION, 5, 6, nullptr, PICTURE_FORM_ANIMATION, 0, 0, 0,
            0);
    const int16_t frame_x = (int16_t)(message_box_x + Text_Width("Behold.") + 12);
    // The box loads entries 43 and 44 for this type. Had either landed on the caller's picture,
    // the pixel would not be 42.
    EXPECT_EQ(Pixel(Off_Page_Pixels(), frame_x + 4 + 5, 60 + 6), 42) << "the caller's picture, not the box";
    EXPECT_EQ(Pixel(Off_Page_Pixels(), message_box_x + 1, 60 + 50), 43) << "the box of type 1";
}

// Word 4 is the bitmap mark in a bitmap and the current frame in an animation: the box is told
// which form each picture has. An archive picture on frame 0xDE0A shows that frame; one too large
// for the box's bitmap is named and not drawn; a bitmap gives no colours from its unused header
// bytes.
TEST_F(Notify_Test, EachPictureIsDrawnInTheFormItsCallerNames)
{
    const uint16_t shown = PICTURE_BITMAP_MAGIC;
    // Each frame is four bytes, one empty mark for each of the four columns. Only the last frame
    // has pixels, so 91 can appear only if the frame named in the header was reached.
    std::vector<Bytes> frames((size_t)shown + 1, Bytes(4, FRAME_COLUMN_EMPTY));
    frames[shown] = Encode_Frame(4, 4, Bytes(16, 91), false);
    Bytes late = Animation(4, 4, frames);
    LE_Put_U16(late.data() + FLIC_CURRENT_FRAME, shown);
    Bytes huge = Filled_Picture(4, 4, 92);
    // Only the header claims this size; the data is still that of a 4 x 4 picture. The size
    // therefore has to be refused before a bitmap is made for it.
    LE_Put_U16(huge.data() + PICTURE_WIDTH, 32767);
    LE_Put_U16(huge.data() + PICTURE_HEIGHT, 32767);
    LE_Put_U16(huge.data() + FLIC_CURRENT_FRAME, shown);
    // Bytes 14-15 of the bitmap point into its pixels, which read as palette information for
    // colour 5.
    Bytes bitmap = Bitmap(4, 4, 93);
    std::memset(bitmap.data() + 10, 0, 4);
    LE_Put_U16(bitmap.data() + 14, PICTURE_BITMAP_HEADER);
    // Read as palette information, this would set colour 5 to 63, 63, 63. The loop below first
    // stores 7 there, so a wrong reading shows.
    const uint8_t info[] = {24, 0, 5, 0, 1, 0, 0, 0, 63, 63, 63};
    std::memcpy(bitmap.data() + PICTURE_BITMAP_HEADER, info, sizeof info);
    struct Case {
        const char *name;
        uint8_t *picture;
        Picture_Form form;
        uint8_t pixel;
    } cases[] = {
        {"an animation on frame 0xDE0A", late.data(), PICTURE_FORM_ANIMATION, 91},
        {"an animation of 32,767 x 32,767 on frame 0xDE0A", huge.data(), PICTURE_FORM_ANIMATION, 47},
        {"a bitmap", bitmap.data(), PICTURE_FORM_BITMAP, 93},
    };
    for (const Case &c : cases) {
        Log_Capture log;
        std::memset(current_palette + 5 * 3, 7, 3);
        Paint_Off_Page(3);
        notify_draw_offscr = 1;
        Notify1(160, 60, 0, "Behold.", 0, c.picture, c.form, 5, 6, nullptr, PICTURE_FORM_ANIMATION, 0, 0, 0, 0);
        const int16_t frame_x = (int16_t)(message_box_x + Text_Width("Behold.") + 12);
        // Pixel 3, 3 is the last of the sixteen. In the bitmap it lies behind the 11 bytes written
        // over the first pixels, so it still has colour 93.
        EXPECT_EQ(Pixel(Off_Page_Pixels(), frame_x + 4 + 5 + 3, 60 + 6 + 3), c.pixel) << c.name;
        EXPECT_EQ(current_palette[5 * 3], 7) << c.name << ": colour 5 stays";
        const bool named = log.Finish().find("a picture of 32767 x 32767 does not fit") != std::string::npos;
        // 47 is the bare frame of type 0, the sign that no picture was drawn; the message must
        // appear in that case and in no other.
        EXPECT_EQ(named, c.pixel == 47) << c.name;
    }
}

TEST_F(Notify_Test, WarningClicksOnlyInTheGameProper)
{
    // Must come before SDL's audio starts; the dummy driver lets the test run without a sound
    // device.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    sdl2_Audio_Init();
    ASSERT_EQ(sdl2_Audio_Is_Open(), 1);
    Bytes click(16 + 26, 0);
    LE_Put_U16(click.data(), SOUND_ENTRY_MAGIC);
    LE_Put_U16(click.data() + 2, SOUND_TYPE_VOC);
    // Header of a VOC sound block: 202 is its length, the 200 samples below plus the two bytes 166
    // and 0. A different sample count needs a different length here.
    for (uint8_t b : {1, 202, 0, 0, 166, 0}) click.push_back(b);
    for (int i = 0; i < 200; ++i) click.push_back((uint8_t)(i % 2 ? 100 : 156));
    click.push_back(0);
    // Taken after the last push_back, since growing the vector may move its data.
    uint8_t *click_entry = click.data();
    uint32_t click_size = (uint32_t)click.size();
    uint16_t sound_effects = 1;
    Sound_Register_Game_Sounds(&sound_effects, &click_entry, &click_size, &click_entry, &click_size);

    int16_t front_end = 1;
    Dialog_Boxes_Register_Game_Data(nullptr, &front_end);
    Then([] { Key('x', 'x'); });
    Warn0("In the front end.");
    EXPECT_EQ(sdl2_Audio_Effect_Chunks_Live(), 0) << "the front end's click is silent";
    // The flag was registered by address, so the change reaches the next warning without
    // registering again.
    front_end = 0;
    Then([] { Key('x', 'x'); });
    Warn1("In the game.");
    EXPECT_EQ(sdl2_Audio_Effect_Chunks_Live(), 1) << "the standard click played";

    // Withdraws the addresses of this test's locals; the fixture's TearDown clears the dialog data
    // but not the sounds.
    Sound_Register_Game_Sounds(nullptr, nullptr, nullptr, nullptr, nullptr);
    sdl2_Audio_Deinit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

TEST_F(Notify_Test, EmptyTextIsNoWidth)
{
    notify_draw_offscr = 1;
    Paint_Off_Page(3);
    Notify1(160, 60, 0, "", 0, nullptr, PICTURE_FORM_ANIMATION, 0, 0, nullptr, PICTURE_FORM_ANIMATION, 0, 0, 0, 0);
    // With no text only the 96 pixels of margin remain: x is 160 - 48 = 112, the frame starts at
    // 112 + 12 = 124, and the probe at 125 is its second column.
    EXPECT_EQ(message_box_x, 160 - 96 / 2);
    EXPECT_EQ(Pixel(Off_Page_Pixels(), 160 - 48 + 12 + 1, 61), 47) << "the frame right after the box's margin";
}
