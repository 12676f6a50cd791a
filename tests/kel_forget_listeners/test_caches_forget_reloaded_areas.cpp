// The game's caches keyed by address drop what they kept when an archive entry is loaded over it,
// however many caches joined the forget listeners before them: here forty join before the game
// starts, so the game's own caches join after them (a binary of its own, so that no other test
// has let them join first).
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "Allocate.h"
#include "Animation.h"
#include "LBX_Load.h"
#include "Picture_Rows.h"
#include "Pictures.h"
#include "STU_GRAF.h"
#include "STU_LE.h"
#include "Standin_Data.h"
#include "Test_Engine.h"
#include "Test_Page_Png.h"
#include "Test_Temp_Dir.h"
#include "Video.h"
#include "World_Fixture.h"
#include "overland/Game_Resources.h"
#include "overland/Map_Layers.h"
#include "overland/Terrain_Rows.h"
#include "shell/Graphics_Cache.h"
#include "shell/Main_Screen_Draw.h"
#include "shell/Map_Window.h"
#include "shell/Screen_Control.h"
#include "world/ALLOC.h"

namespace {

constexpr int EARLIER_CACHES = 40;
template <int N> void Forget_Nothing(const uint8_t *, uint32_t) {}
template <int... N> void Join_Earlier(std::integer_sequence<int, N...>)
{
    (Picture_Rows_Add_Forget_Listener(Forget_Nothing<N>), ...);
}

class Caches_Joining_Late : public ::testing::Test {
protected:
    Test_Temp_Dir user;

    static void SetUpTestSuite()
    {
        Join_Earlier(std::make_integer_sequence<int, EARLIER_CACHES>());
        Test_Engine_Start();
        World_Clear();
        Test_Search_Standin_Data();
    }
    void SetUp() override
    {
        STU_GRAF_Set_User_Data_Dir(user.path.c_str());
        World_Clear();
        Load_VEZ_Resources_Once();
        Main_Screen_Load_Pictures();
        Cache_Graphics_Overland();
        current_screen = scr_Main_Screen;
    }
    void TearDown() override { STU_GRAF_Set_User_Data_Dir(nullptr); }
};

// The main screen's frame picture loaded anew at the same address is drawn as the new picture.
TEST_F(Caches_Joining_Late, MainScreenFrameLoadedAnewIsDrawnAnew)
{
    uint8_t *kept = main_background_seg;
    SAMB_ptr block = Allocate_Space(4200);
    main_background_seg = LBX_Reload("MAIN", 0, block);
    {
        Test_Page page;
        Main_Screen_Draw_Do_Draw(&_map_x, &_map_y, 0, 0, 0, 0);
    }
    uint8_t *other = LBX_Reload("BACKGRND", 4, block);
    ASSERT_EQ(other, main_background_seg);
    std::vector<uint8_t> direct;
    {
        Test_Page page;
        Set_Animation_Frame(other, 0);
        FLIC_Draw(0, 0, other);
        direct.assign(page.Pixels(), page.Pixels() + SCREEN_SIZE);
    }
    Test_Page page;
    Main_Screen_Draw_Do_Draw(&_map_x, &_map_y, 0, 0, 0, 0);
    main_background_seg = kept;
    int differ = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x) differ += page.At(x, y) != direct[(size_t)(y * SCREEN_WIDTH + x)];
    EXPECT_EQ(differ, 0) << "pixels of the rows above the buttons that still show the picture before";
}

// A terrain square whose entry is loaded anew in place is drawn from its new bytes.
TEST_F(Caches_Joining_Late, TerrainSquareLoadedAnewIsDrawnAnew)
{
    uint8_t *pictures = m_terrain_lbx_000;
    const uint32_t length = m_terrain_lbx_000_length;
    ASSERT_NE(pictures, nullptr);
    std::vector<uint8_t> copy(pictures, pictures + length);
    m_terrain_lbx_000 = copy.data();
    uint8_t *picture = Terrain_Square_Picture(0, 0, 0);
    ASSERT_NE(picture, nullptr);
    const int width = LE_U16(picture + PICTURE_WIDTH), height = LE_U16(picture + PICTURE_HEIGHT);
    std::vector<uint8_t> page(SCREEN_SIZE, 0);
    uint8_t *const saved_page = current_video_page;
    const auto drawn = [&](uint8_t colour) {
        std::memset(picture + PICTURE_BITMAP_HEADER, colour, (size_t)width * height);
        Terrain_Square_Form square;
        if (!Terrain_Rows_Square(0, 0, 0, &square)) return -1;
        current_video_page = page.data();
        Terrain_Rows_Draw(square, 0, 0);
        current_video_page = saved_page;
        return (int)page[0];
    };
    EXPECT_EQ(drawn(77), 77);
    Picture_Rows_Forget_Area(copy.data(), (uint32_t)copy.size());
    EXPECT_EQ(drawn(78), 78);
    m_terrain_lbx_000 = pictures;
    Terrain_Rows_Build();
}

}  // namespace
