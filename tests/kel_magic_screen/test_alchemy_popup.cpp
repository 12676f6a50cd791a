// The alchemy pop-up's bar, drawn from pictures of the test's own: at its start position the
// bar's first columns show between the window's edges and the star stands at its end; for mana
// to gold the bar is flipped; a bar too large for its bitmap is left out.
#include <cstdio>
#include <vector>

#include "Allocate.h"
#include "Bitmap_Transforms.h"
#include "LBX_Writer.h"
#include "Picture_Writer.h"
#include "STU_GRAF.h"
#include "Screen_Fixture.h"
#include "Video.h"
#include "magic/Alchemy.h"
#include "magic/screens/Alchemy_Popup.h"
#include "world/ALLOC.h"
#include "world/Player_Record.h"

namespace {

constexpr int16_t X = 80, Y = 60;
constexpr uint8_t POPUP_COLOUR = 11, BAR_COLOUR = 37, STAR_COLOUR = 99;
constexpr int BAR_WIDTH = 56, BAR_HEIGHT = 7;

Bytes Solid(int width, int height, uint8_t colour)
{
    Bytes pixels((size_t)width * height, colour);
    return Picture_Writer_Animation(width, height, {Picture_Writer_Columns(width, height, pixels, false)});
}

class AlchemyPopup : public Screen_Test {
protected:
    void SetUp() override
    {
        Screen_Test::SetUp();
        quit_game_flag = 0;
        g_headless_unattended = 0;
        Write_Archive(Solid(BAR_WIDTH, BAR_HEIGHT, BAR_COLOUR));
        STU_GRAF_Reset();
        STU_GRAF_Add_Search_Dir(user.path.c_str());
        STU_GRAF_Add_Search_Dir(TOLVA_BINARY_DIR "/standin");
        Allocate_First_Block(_screen_seg, 1);
        m_alchemy_conversion_direction = 1;
        _players[HUMAN_PLAYER_IDX].gold_reserve = 500;
        _players[HUMAN_PLAYER_IDX].mana_reserve = 500;
    }
    // RAROZ.LBX of the test's own ahead of the stand-in installation: entries 52 to 59 are the
    // pop-up's pictures, each a solid colour but the bar.
    void Write_Archive(const Bytes &bar)
    {
        std::vector<Bytes> entries(60, Solid(1, 1, 1));
        entries[52] = Solid(170, 66, POPUP_COLOUR);
        entries[57] = bar;
        entries[58] = Solid(1, 1, STAR_COLOUR);
        Bytes archive = LBX_Writer_Archive(entries);
        FILE *file = fopen(User_Path("RAROZ.LBX").c_str(), "wb");
        ASSERT_NE(file, nullptr);
        fwrite(archive.data(), 1, archive.size(), file);
        fclose(file);
        LBX_Close();
    }
    void TearDown() override
    {
        Test_Search_Standin_Data();
        Screen_Test::TearDown();
    }
    static uint8_t Shown(int x, int y) { return draw_page[y * SCREEN_WIDTH + x]; }
    static uint8_t On_Screen(int x, int y) { return current_video_page[y * SCREEN_WIDTH + x]; }
};

TEST_F(AlchemyPopup, AtItsStartTheBarShowsItsFirstColumnsUnderTheStar)
{
    std::vector<uint8_t> columns[4];
    uint8_t star = 0, past_window = 0, left_of_window = 0;
    Wait(2);
    Then([&] {
        for (int c = 0; c < 4; c++)
            for (int y = Y + 26; y < Y + 25 + BAR_HEIGHT; y++) columns[c].push_back(Shown(X + 50 + c, y));
        star = Shown(X + ALCHEMY_BAR_START + 47, Y + 25);
        past_window = Shown(X + 50 + ALCHEMY_BAR_START + 1, Y + 28);
        left_of_window = Shown(X + 49, Y + 28);
    });
    Press(27);
    Alchemy_Popup(X, Y);
    EXPECT_FALSE(Script().ran_out);
    for (int c = 0; c < 4; c++)
        EXPECT_EQ(columns[c], std::vector<uint8_t>(BAR_HEIGHT - 1, BAR_COLOUR)) << "column x + " << 50 + c;
    EXPECT_EQ(star, STAR_COLOUR);
    EXPECT_NE(past_window, BAR_COLOUR) << "the window ends at x + 50 + bar";
    EXPECT_NE(left_of_window, BAR_COLOUR) << "the window starts at x + 50";
}

// Every pixel of the bar its own colour, moved to its end. The page's bar rows, x + 50 to x + 103,
// are the bitmap drawn at x + 2 + c and x + 50 + c, c being the arrows' offset 0 to 7: for gold
// to mana the bar as it is, for mana to gold the bar through the engine's flip.
TEST_F(AlchemyPopup, ForManaToGoldTheBarIsFlipped)
{
    Bytes pixels((size_t)BAR_WIDTH * BAR_HEIGHT);
    for (int y = 0; y < BAR_HEIGHT; y++)
        for (int x = 0; x < BAR_WIDTH; x++)
            pixels[(size_t)y * BAR_WIDTH + x] = (uint8_t)(1 + (x * BAR_HEIGHT + y) % 250);
    Write_Archive(Picture_Writer_Animation(BAR_WIDTH, BAR_HEIGHT,
                                           {Picture_Writer_Columns(BAR_WIDTH, BAR_HEIGHT, pixels, false)}));
    // The bitmap as the engine stores it: a 16-byte header, then the pixels column by column.
    Bytes plain(16 + pixels.size());
    plain[0] = BAR_WIDTH, plain[2] = BAR_HEIGHT;
    for (int x = 0; x < BAR_WIDTH; x++)
        for (int y = 0; y < BAR_HEIGHT; y++) plain[16 + (size_t)x * BAR_HEIGHT + y] = pixels[(size_t)y * BAR_WIDTH + x];
    Bytes flipped = plain;
    Flip_Bitmap(flipped.data());
    // The offset c that explains the shown rows with this bitmap, or -1.
    auto Offset_Shown = [](const Bytes &bitmap, const std::vector<std::vector<uint8_t>> &rows) {
        for (int c = 0; c < 8; c++) {
            bool all = true;
            for (int k = 0; k <= ALCHEMY_BAR_END && all; k++) {
                const int column = k >= c ? k - c : 48 + k - c;
                for (int y = 1; y < BAR_HEIGHT && all; y++)
                    all = rows[y][k] == bitmap[16 + (size_t)column * BAR_HEIGHT + y];
            }
            if (all) return c;
        }
        return -1;
    };
    for (int16_t direction : {1, 0}) {
        SCOPED_TRACE(direction == 1 ? "gold to mana" : "mana to gold");
        m_alchemy_conversion_direction = direction;
        Script() = Poll_Script{};
        Allocate_First_Block(_screen_seg, 1);
        std::vector<std::vector<uint8_t>> rows(BAR_HEIGHT, std::vector<uint8_t>(BAR_WIDTH));
        uint8_t star_at_end = 0;
        Click_At(X + 50 + 55, Y + 28);  // the bar's right end
        Wait(3);
        Then([&] {
            for (int y = 1; y < BAR_HEIGHT; y++)  // the top row holds the star at the bar's end
                for (int k = 0; k < BAR_WIDTH; k++) rows[y][k] = On_Screen(X + 50 + k, Y + 25 + y);
            star_at_end = On_Screen(X + ALCHEMY_BAR_END + 47, Y + 25);
        });
        Press(27);
        Alchemy_Popup(X, Y);
        EXPECT_FALSE(Script().ran_out);
        EXPECT_EQ(star_at_end, STAR_COLOUR);
        EXPECT_GE(Offset_Shown(direction == 1 ? plain : flipped, rows), 0);
        EXPECT_EQ(Offset_Shown(direction == 1 ? flipped : plain, rows), -1);
    }
}

// The bar's bitmap holds 40 paragraphs: a picture of 52 x 12 = 624 pixels fills it and is drawn,
// one of 25 x 25 = 625 is refused and the pop-up goes on without it.
TEST_F(AlchemyPopup, ABarTooLargeForItsBitmapIsLeftOut)
{
    ASSERT_EQ(ALCHEMY_BAR_BITMAP_PARAGRAPHS * 16, 16 + 52 * 12);
    struct Case {
        int width, height;
        bool drawn;
    };
    for (const Case &c : {Case{52, 12, true}, Case{25, 25, false}}) {
        SCOPED_TRACE(c.width);
        Write_Archive(Solid(c.width, c.height, BAR_COLOUR));
        Script() = Poll_Script{};
        Allocate_First_Block(_screen_seg, 1);
        uint8_t shown = 0, star = 0;
        Wait(2);
        Then([&] {
            shown = On_Screen(X + 50 + 1, Y + 25);
            star = On_Screen(X + ALCHEMY_BAR_START + 47, Y + 25);
        });
        Press(27);
        Alchemy_Popup(X, Y);
        EXPECT_FALSE(Script().ran_out);
        EXPECT_EQ(shown == BAR_COLOUR, c.drawn);
        EXPECT_EQ(star, STAR_COLOUR);
    }
}

}  // namespace
