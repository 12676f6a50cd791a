// The alchemy pop-up's bar, drawn from pictures of the test's own: at its start position the
// bar's first columns show between the window's edges and the star stands at its end.
#include <cstdio>
#include <vector>

#include "Allocate.h"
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
        // RAROZ.LBX of the test's own ahead of the stand-in installation: entries 52 to 59 are the
        // pop-up's pictures, each a solid colour.
        std::vector<Bytes> entries(60, Solid(1, 1, 1));
        entries[52] = Solid(170, 66, POPUP_COLOUR);
        entries[57] = Solid(BAR_WIDTH, BAR_HEIGHT, BAR_COLOUR);
        entries[58] = Solid(1, 1, STAR_COLOUR);
        Bytes archive = LBX_Writer_Archive(entries);
        FILE *file = fopen(User_Path("RAROZ.LBX").c_str(), "wb");
        ASSERT_NE(file, nullptr);
        fwrite(archive.data(), 1, archive.size(), file);
        fclose(file);
        STU_GRAF_Reset();
        STU_GRAF_Add_Search_Dir(user.path.c_str());
        STU_GRAF_Add_Search_Dir(TOLVA_BINARY_DIR "/standin");
        LBX_Close();
        Allocate_First_Block(_screen_seg, 1);
        m_alchemy_conversion_direction = 1;
        _players[HUMAN_PLAYER_IDX].gold_reserve = 500;
    }
    void TearDown() override
    {
        Test_Search_Standin_Data();
        Screen_Test::TearDown();
    }
    static uint8_t Shown(int x, int y) { return draw_page[y * SCREEN_WIDTH + x]; }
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

}  // namespace
