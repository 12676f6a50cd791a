// The main screen's drawing on the stand-in installation: the moves text, the unit window's
// medals, damage bar and weapon, the figure's order letters, patrol grey and enchantment outline
// colours, the summary's help records, the hand-over drawing of the next-turn button, and the
// help rectangles that leave the map window to the map.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Allocate.h"
#include "Animation.h"
#include "Help.h"
#include "LBX_Load.h"
#include "STU_GRAF.h"
#include "Standin_Data.h"
#include "Test_Engine.h"
#include "Test_Page_Png.h"
#include "World_Builder.h"
#include "World_Fixture.h"
#include "overland/Game_Resources.h"
#include "overland/Main_Screen.h"
#include "overland/Unit_Figure.h"
#include "shell/Graphics_Cache.h"
#include "shell/Main_Screen_Draw.h"
#include "shell/Map_Window.h"
#include "shell/Screen_Control.h"
#include "world/ALLOC.h"
#include "world/Events_Record.h"
#include "world/Unit_Record.h"
#include "world/Unit_Stack.h"
#include "world/Unit_Stacks.h"
#include "world/Unit_Type_Record.h"

namespace {

constexpr int16_t SPEARMEN_LIKE_TYPE = 40;

class MainScreenDraw : public ::testing::Test {
protected:
    // As a member it outlives TearDown, so the path is still valid until the user data directory
    // is set back to nullptr.
    Test_Temp_Dir user;

    static void SetUpTestSuite()
    {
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
        _unit_stack_count = 0;
        all_units_moved = 0;
        special_action_flag = -1;
        // The hand-over test leaves -1 here, so every test has to start from the main screen
        // again.
        current_screen = scr_Main_Screen;
    }
    void TearDown() override { STU_GRAF_Set_User_Data_Dir(nullptr); }

    // A unit of the player on (10, 10) of plane 0; its index.
    // The page with frame 0 of the picture drawn alone at (0, 0).
    static std::vector<uint8_t> Drawn_Alone(uint8_t *picture)
    {
        Test_Page page;
        // A picture remembers its current frame; without this the reference could show whatever
        // frame the last drawing left.
        Set_Animation_Frame(picture, 0);
        FLIC_Draw(0, 0, picture);
        // The pixels are copied out because the page ends with this call.
        return std::vector<uint8_t>(page.Pixels(), page.Pixels() + SCREEN_SIZE);
    }
    static std::vector<uint8_t> Region(Test_Page &page, int x1, int y1, int x2, int y2)
    {
        // Both corners are included, row by row: 113 to 125 by 119 to 128 gives 13 x 10 = 130
        // pixels. Two regions compare meaningfully only when taken with the same corners.
        std::vector<uint8_t> pixels;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) pixels.push_back(page.At(x, y));
        return pixels;
    }
};

TEST_F(MainScreenDraw, Moves_Text_Shows_Whole_Moves_And_A_Half)
{
    struct Case {
        int16_t half_moves;
        const char *text;
    };
    // An odd count ends in .5, with no zero before the point when there is no whole move; zero and
    // negative counts give an empty text.
    const Case cases[] = {{3, "1.5"}, {1, ".5"}, {0, ""}, {-1, ""}, {-4, ""}, {2, "1"}, {4, "2"}, {25, "12.5"}};
    for (const Case &c : cases) {
        char text[16];
        Moves_String(text, c.half_moves);
        EXPECT_STREQ(text, c.text) << "half-moves " << c.half_moves;
    }
}

TEST_F(MainScreenDraw, Medals_Count_And_Colour_Follow_The_Level)
{
    struct Case {
        int8_t level;
        int medals;
        uint8_t colour;
    };
    // Stand-in medals: white 15, gold 14, red 12, four pixels apart from x + 2 at y + 21.
    const Case cases[] = {{0, 0, 0}, {1, 1, 15}, {3, 3, 15}, {4, 1, 14}, {6, 3, 14}, {7, 1, 12}, {8, 2, 12}};
    // Colour changes every three levels and the count starts again at one: level 6 is three gold
    // medals, level 7 one red, level 8 two red.
    for (const Case &c : cases) {
        Test_Page page;
        int16_t unit = Build_Unit(0, SPEARMEN_LIKE_TYPE, 10, 10);
        _UNITS[unit].Level = c.level;
        Unit_Window_Draw_Unit_Attributes(100, 100, unit);
        // Four places are probed although three medals are the most expected, so that one medal
        // too many is noticed.
        for (int n = 0; n < 4; ++n) {
            uint8_t expected = n < c.medals ? c.colour : 0;
            EXPECT_EQ(page.At(100 + 2 + 4 * n + 1, 100 + 21 + 2), expected)
                << "level " << (int)c.level << " medal " << n;
        }
    }
}

TEST_F(MainScreenDraw, Damage_Bar_Length_And_Colour)
{
    struct Case {
        int16_t full;
        int16_t damage;
        int16_t length;
    };
    // A bar of length -1 (less than a tenth left) draws nothing, as does no damage or nothing left.
    const Case cases[] = {{10, 0, -1}, {10, 10, -1}, {10, 12, -1}, {10, 1, 8}, {10, 9, 0}, {30, 28, -1}, {0, 1, -1}};
    // The bars that are drawn fit (full - damage) * 10 / full - 1 in whole numbers: 10 with 1 lost
    // gives 8, 10 with 9 lost gives 0, and 30 with 28 lost gives -1. Full strength 0 has to give
    // -1 too, without a division by it.
    for (const Case &c : cases)
        EXPECT_EQ(Unit_Damage_Bar_Length(c.full, c.damage), c.length) << c.full << " " << c.damage;

    int16_t unit = Build_Unit(0, SPEARMEN_LIKE_TYPE, 10, 10);
    int16_t full = (int16_t)(_unit_type_table[SPEARMEN_LIKE_TYPE].Hits * _unit_type_table[SPEARMEN_LIKE_TYPE].Figures);
    // The one point of damage must leave hits over, as a unit with nothing left has no bar to
    // probe.
    ASSERT_GE(full, 4);
    _UNITS[unit].Damage = 1;
    int16_t length = Unit_Damage_Bar_Length(full, 1);
    Test_Page page;
    Unit_Window_Draw_Unit_Attributes(100, 100, unit);
    uint8_t colour = length >= 6 ? 217 : (length >= 3 ? 211 : 202);
    // The length is the offset of the last pixel, not a count: length 8 paints nine pixels, x 105
    // to 113, and the pixel after them must stay blank.
    for (int x = 0; x <= length; ++x) EXPECT_EQ(page.At(105 + x, 119), colour) << x;
    EXPECT_EQ(page.At(105 + length + 1, 119), 0);
}

TEST_F(MainScreenDraw, Weapon_Icon_By_The_Low_Two_Bits)
{
    // Indexed by the low two bits of the unit's mutations; 0 is an ordinary weapon and has no
    // icon.
    uint8_t *icons[4] = {nullptr, main_magic_weapon_icon, main_mithril_weapon_icon, main_adamantium_weapon_icon};
    for (uint8_t weapon = 0; weapon < 4; ++weapon) {
        std::vector<uint8_t> expected;
        {
            // The reference page has its own block so that it is gone before the page for the real
            // drawing is made. The icon's place is (13, 19) from the window's corner at (100,
            // 100).
            Test_Page page;
            if (icons[weapon] != nullptr) {
                Set_Animation_Frame(icons[weapon], 0);
                FLIC_Draw(113, 119, icons[weapon]);
            }
            expected = Region(page, 113, 119, 125, 128);
        }
        Test_Page page;
        int16_t unit = Build_Unit(0, SPEARMEN_LIKE_TYPE, 10, 10);
        // The undead bit is set as well, so the drawing passes only if it masks the weapon bits
        // out of the byte.
        _UNITS[unit].mutations = (uint8_t)(weapon | UM_UNDEAD);
        // The reference shows frame 0, so the animation count starts there too.
        unit_weapon_type_animation_count = 0;
        Unit_Window_Draw_Unit_Attributes(100, 100, unit);
        EXPECT_EQ(Region(page, 113, 119, 125, 128), expected) << "weapon " << (int)weapon;
        // Keeps the comparison above from passing on two blank regions: only weapon 0 may leave
        // the reference empty.
        EXPECT_EQ(expected == std::vector<uint8_t>(expected.size(), 0), weapon == 0) << "weapon " << (int)weapon;
    }
}

TEST_F(MainScreenDraw, Outline_Set_Takes_The_First_Bit_In_Order)
{
    struct Case {
        uint32_t bits;
        int16_t set;
    };
    // The result is a colour set, not a bit number, and two enchantments can share one, as
    // regeneration and elemental resistance do with set 3. Invisibility alone gives -1, like no
    // enchantment.
    const Case cases[] = {
        {0, -1},
        {UE_INVISIBILITY, -1},
        {UE_IMMOLATION, 0},
        {UE_REGENERATE | UE_RESISTMAGIC, 3},      // bit 6 comes before bit 18
        {UE_RESISTMAGIC | UE_IMMOLATION, 4},      // bit 18 before bit 0
        {UE_RESISTELEMENTS, 3},                   // bit 9, last in the order
        {UE_INVULNERABILITY | UE_WRAITHFORM, 2},  // bit 31 before bit 5
        {UE_WRAITHFORM | UE_IMMOLATION, 1},
    };
    for (const Case &c : cases) EXPECT_EQ(Unit_Enchantment_Outline_Set(c.bits), c.set) << std::hex << c.bits;

    // The table is indexed by set, then frame, then one of eight colours; one row near each end is
    // checked.
    const uint8_t frame1_of_set0[8] = {44, 43, 42, 41, 42, 43, 44, 45};
    EXPECT_EQ(0, std::memcmp(enchantment_outline_colors[0][1], frame1_of_set0, 8));
    const uint8_t frame7_of_set4[8] = {99, 100, 99, 98, 97, 96, 97, 98};
    EXPECT_EQ(0, std::memcmp(enchantment_outline_colors[4][7], frame7_of_set4, 8));
}

TEST_F(MainScreenDraw, Order_Letters_Patrol_Grey_And_Modes)
{
    int16_t unit = Build_Unit(0, SPEARMEN_LIKE_TYPE, 10, 10);
    // Sets all three fields on each call and draws on a fresh page, so no result depends on the
    // call before it. The region is one whole 23 x 29 unit box.
    auto draw = [&](uint8_t status, int8_t road_turns, int16_t mode, int8_t owner = 0) {
        Test_Page page;
        _UNITS[unit].Status = status;
        _UNITS[unit].Rd_Constr_Left = road_turns;
        _UNITS[unit].owner_idx = owner;
        Draw_Unit_StatFig(100, 100, unit, mode);
        return Region(page, 100, 100, 122, 128);
    };
    std::vector<uint8_t> ready = draw(us_Ready, -1, 1);
    std::vector<uint8_t> building = draw(us_BuildRoad, -1, 1);
    // Road turns of 3 turn the go-to into road building; -1 stands for none.
    std::vector<uint8_t> road_goto = draw(us_GOTO, 3, 1);
    std::vector<uint8_t> plain_goto = draw(us_GOTO, -1, 1);
    EXPECT_NE(ready, building) << "a road builder shows its letter";
    EXPECT_EQ(building, road_goto) << "a go-to with road-building turns shows B";
    EXPECT_NE(plain_goto, building) << "a plain go-to shows G";
    EXPECT_EQ(draw(us_GOTO, -1, 2), draw(us_Ready, -1, 2)) << "no letters on the map";
    EXPECT_EQ(draw(us_GOTO, -1, 1, 1), draw(us_Ready, -1, 1, 1)) << "no letters on another player's units";

    // Mode 2 was just shown to draw no order letters for a go-to, which is why the patrol's grey
    // is looked for in that mode.
    std::vector<uint8_t> patrol = draw(us_Patrol, -1, 2);
    EXPECT_NE(patrol, draw(us_Ready, -1, 2)) << "the human's patrol is grey";
    EXPECT_EQ(draw(us_Patrol, -1, 3), draw(us_Ready, -1, 3)) << "mode 3 keeps the colours";
    EXPECT_EQ(draw(us_Patrol, -1, 2, 1), draw(us_Ready, -1, 2, 1)) << "other players' patrols keep their colours";
}

TEST_F(MainScreenDraw, Banished_Warning_Counts_Turns)
{
    // Cost left divided by skill, rounded down: 100 / 30 and 90 / 30 both give 3. Skill 0 must not
    // reach the division.
    EXPECT_EQ(Main_Screen_Banished_Turns(100, 30), 3);
    EXPECT_EQ(Main_Screen_Banished_Turns(90, 30), 3);
    EXPECT_EQ(Main_Screen_Banished_Turns(100, 0), 100) << "at skill 0 the cost left";
}

TEST_F(MainScreenDraw, Unit_Window_Boxes_Three_By_Three)
{
    int16_t x1, y1, x2, y2;
    // Boxes count along the rows from (247, 79), 23 pixels across and 29 down: box 4 is column 1,
    // row 1, and box 8 is column 2, row 2. The far corner is included, hence + 22 and + 28.
    Unit_Window_Picture_Coords(4, &x1, &y1, &x2, &y2);
    EXPECT_EQ(x1, 247 + 23);
    EXPECT_EQ(y1, 79 + 29);
    EXPECT_EQ(x2, x1 + 22);
    EXPECT_EQ(y2, y1 + 28);
    Unit_Window_Picture_Coords(8, &x1, &y1, &x2, &y2);
    EXPECT_EQ(x1, 247 + 46);
    EXPECT_EQ(y1, 79 + 58);
}

TEST_F(MainScreenDraw, Summary_Help_And_Lasting_Events)
{
    Set_Main_Screen_Help_List();
    events_table->words[ev_Good_Moon_State] = EVENT_STATE_LASTING;
    Test_Page page;
    Main_Screen_Draw_Do_Draw(&_map_x, &_map_y, 0, 0, 0, 0);
    EXPECT_EQ(_help_entries[15].help_idx, 233);
    EXPECT_EQ(_help_entries[16].help_idx, 234);
    EXPECT_EQ(_help_entries[24].help_idx, 235);
    // Record 22 is missing from this list because the lasting event set above fills it.
    for (int r : {7, 8, 9, 10, 11, 18, 19, 20, 21, 23}) EXPECT_EQ(_help_entries[r].help_idx, -1) << r;
    EXPECT_EQ(_help_entries[22].help_idx, 774);
    EXPECT_EQ(_help_entries[22].x1, 260);
    EXPECT_EQ(_help_entries[22].y2, 163);
    events_table->words[ev_Good_Moon_State] = 0;
}

TEST_F(MainScreenDraw, Pressed_Next_Turn_Only_In_The_Hand_Over)
{
    // The button needs both conditions, all units moved and screen -1; the three calls below drop
    // one of them at a time.
    all_units_moved = 1;
    // The stand-in pressed button is colour 58 inside its border; the background at that place is not.
    auto pressed_pixel = [&](int16_t screen) {
        current_screen = screen;
        Test_Page page;
        Main_Screen_Draw_Do_Draw(&_map_x, &_map_y, 0, 0, 0, 0);
        return page.At(246 + 3, 178 + 3);
    };
    EXPECT_EQ(pressed_pixel(-1), 58);
    EXPECT_NE(pressed_pixel(scr_Main_Screen), 58);
    all_units_moved = 0;
    EXPECT_NE(pressed_pixel(-1), 58) << "no next-turn button while stacks wait";
}

TEST_F(MainScreenDraw, Frame_Picture_Drawn_As_The_Picture_Itself)
{
    // Drawn before the page below is made, since Drawn_Alone uses a page of its own.
    std::vector<uint8_t> direct = Drawn_Alone(main_background_seg);
    Test_Page page;
    Main_Screen_Draw_Do_Draw(&_map_x, &_map_y, 0, 0, 0, 0);
    // Rows above the game buttons and the panel between the reduced map and the status line hold
    // only the frame.
    for (int y : {0, 1, 2, 3, 52, 55, 58})
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            if (y < 4 || x >= 240) {
                EXPECT_EQ(page.At(x, y), direct[(size_t)(y * SCREEN_WIDTH + x)]) << x << "," << y;
            }
    // Column 100 runs through the map window, where this drawing leaves the frame's own pixels and
    // puts no map over them.
    for (int y = 21; y < 200; ++y) EXPECT_EQ(page.At(100, y), direct[(size_t)(y * SCREEN_WIDTH + 100)]) << y;
}

// The frame's pixels are kept for the picture at its address: another picture loaded over it at
// the same address is drawn as itself, not as the one before.
TEST_F(MainScreenDraw, Frame_Picture_Loaded_Anew_At_The_Same_Address_Is_Drawn_Anew)
{
    uint8_t *kept = main_background_seg;
    SAMB_ptr block = Allocate_Space(4200);
    main_background_seg = LBX_Reload("MAIN", 0, block);
    {
        // This first drawing makes the code keep the pixels of the first picture; without it there
        // would be nothing stale to find.
        Test_Page page;
        Main_Screen_Draw_Do_Draw(&_map_x, &_map_y, 0, 0, 0, 0);
    }
    uint8_t *mirror = LBX_Reload("BACKGRND", 4, block);
    // The test means something only if the second picture really lies at the address of the first.
    ASSERT_EQ(mirror, main_background_seg);
    std::vector<uint8_t> direct = Drawn_Alone(mirror);
    Test_Page page;
    Main_Screen_Draw_Do_Draw(&_map_x, &_map_y, 0, 0, 0, 0);
    // Put back before the check, so later tests draw the cached picture and not the one in this
    // block.
    main_background_seg = kept;
    int differ = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x) differ += page.At(x, y) != direct[(size_t)(y * SCREEN_WIDTH + x)];
    EXPECT_EQ(differ, 0) << "pixels of the rows above the buttons that still show the picture before";
}

TEST_F(MainScreenDraw, Help_Rectangles_Leave_The_Map_Window_To_The_Map)
{
    Set_Main_Screen_Help_List();
    for (int r = 0; r < 25; ++r) {
        const Help_Entry &e = _help_entries[r];
        // Two rectangles with included corners overlap only if all four comparisons hold. The
        // window is x 0 to 239, y 20 to 199, so a record starting at x 260 fails the first one.
        bool overlaps = e.x1 <= 239 && e.x2 >= 0 && e.y1 <= 199 && e.y2 >= 20;
        EXPECT_FALSE(overlaps) << "record " << r << " (" << e.x1 << "," << e.y1 << ")-(" << e.x2 << "," << e.y2 << ")";
    }
}

TEST_F(MainScreenDraw, Full_Frame_Keeps_The_Page_Bounds)
{
    int16_t first = Build_Unit(0, SPEARMEN_LIKE_TYPE, 10, 10);
    int16_t second = Build_Unit(0, SPEARMEN_LIKE_TYPE, 10, 10);
    _UNITS[second].Level = 8;
    _UNITS[second].Damage = 2;
    _UNITS[second].enchantments = UE_HOLYARMOR;
    _unit_stack_count = 2;
    _unit_stack[0] = {first, 1};
    _unit_stack[1] = {second, 0};
    _unit = first;
    _players[0].gold_reserve = 12000;
    Test_Page page;
    for (int frame = 0; frame < 20; ++frame) Main_Screen_Draw_Do_Draw(&_map_x, &_map_y, 0, 0, 0, 0);
    // The guards around the page show a write outside it, which the visible pixels would not.
    EXPECT_TRUE(page.Guards_Intact());
    // The second unit is in box 1, 23 pixels right of the first, and its level 8 gives it medals.
    EXPECT_NE(page.At(247 + 23 + 2 + 1, 79 + 21 + 2), 0) << "medals of the second unit";
}

// The reduced map shows 58 x 30 squares around the map window's centre: a click there centres the
// window on the square under it, over the world's east edge and within its rows. The main screen,
// the road building, the surveyor and the spell's target all recentre this way.
TEST_F(MainScreenDraw, Reduced_Map_Click_Centres_The_Window_On_The_Square)
{
    constexpr int16_t CENTRE_X = REDUCED_MAP_WIDTH / 2, CENTRE_Y = REDUCED_MAP_HEIGHT / 2;
    struct Case {
        const char *what;
        int16_t map_x, map_y, grid_x, grid_y;
        int16_t expected_x, expected_y;
    };
    // The new x is map_x + grid_x - 29, wrapped round the world: 50 + 15 = 65 becomes 5, and 3 -
    // 10 = -7 becomes 53. The new y moves the same way from row 15 but is held between 0 and
    // WORLD_HEIGHT - MAP_VIEW_ROWS, so 2 - 15 = -13 becomes 0.
    const Case cases[] = {
        {"the centre square", 20, 10, CENTRE_X, CENTRE_Y, 20, 10},
        {"five east, three north", 20, 10, CENTRE_X + 5, CENTRE_Y - 3, 25, 7},
        {"over the east edge", 50, 10, CENTRE_X + 15, CENTRE_Y, 5, 10},
        {"the centre at the west edge", 0, 10, CENTRE_X, CENTRE_Y, 0, 10},
        {"west of the west edge", 3, 10, CENTRE_X - 10, CENTRE_Y, 53, 10},
        {"above the first rows", 20, 2, CENTRE_X, 0, 20, 0},
        {"below the last rows", 20, WORLD_HEIGHT - MAP_VIEW_ROWS - 2, CENTRE_X, REDUCED_MAP_HEIGHT - 1, 20,
         WORLD_HEIGHT - MAP_VIEW_ROWS},
    };
    for (const Case &c : cases) {
        _map_plane = 0;
        // Both pairs start equal and must end equal: a click that moved only one would leave the
        // two positions apart.
        _map_x = _prev_world_x = c.map_x;
        _map_y = _prev_world_y = c.map_y;
        MainScr_Center_On_Reduced_Map(c.grid_x, c.grid_y);
        EXPECT_EQ(_map_x, c.expected_x) << c.what;
        EXPECT_EQ(_map_y, c.expected_y) << c.what;
        EXPECT_EQ(_prev_world_x, _map_x) << c.what;
        EXPECT_EQ(_prev_world_y, _map_y) << c.what;
    }
}

}  // namespace
