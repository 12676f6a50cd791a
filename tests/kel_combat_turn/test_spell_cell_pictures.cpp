// What the combat map shows of a spell on one cell (the ground effect under the figures that Cracks
// Call and the summoning circle use), and how a teleporting unit fades out of its cell and into the
// next.
#include <cstring>
#include <utility>
#include <vector>

#include "Allocate.h"
#include "LBX_Pictures.h"
#include "Mouse.h"
#include "Palette.h"
#include "STU_LE.h"
#include "Standin_Data.h"
#include "Test_Engine.h"
#include "Turn_Fixture.h"
#include "Video.h"
#include "combat/Combat_Map_Generation.h"
#include "combat/Magic_Vortex.h"
#include "combat/screens/Combat_Figures.h"
#include "combat/screens/Combat_Map_Draw.h"
#include "combat/screens/Combat_Pictures.h"
#include "combat/screens/Combat_Screen.h"
#include "combat/screens/Combat_Spell_Animations.h"
#include "world/ALLOC.h"
#include "world/Spell_Data_Record.h"

namespace {

class CombatSpellEffectsOnCells : public Turn_Test {
protected:
    static void SetUpTestSuite()
    {
        Test_Engine_Start();
        Test_Search_Standin_Data();
    }
    void SetUp() override
    {
        Turn_Test::SetUp();
        // The battle's pictures as the combat screen has them: another test may have put another
        // screen's pictures in the graphics cache, where the battle's still pointed.
        Combat_Screen_Load_Resources();
        Clear_Combat_Grid_Entities();
        cmbt_cell_effect_active = 0;
        // Another test may leave the active or scanned cell's frame switched on.
        frame_active_flag = 0;
        frame_scanned_flag = 0;
        for (int page = 0; page < VIDEO_PAGE_COUNT; page++) memset(video_page_buffer[page], 0, SCREEN_SIZE);
    }
    void TearDown() override
    {
        cmbt_cell_effect_active = 0;
        cmbt_cell_effect_seg = nullptr;
        Turn_Test::TearDown();
    }
    static uint8_t Drawn(int x, int y)
    {
        Set_Page_Off();
        Combat_Screen_Map_Draw();
        return current_video_page[y * SCREEN_WIDTH + x];
    }
};

// The stand-in effect pictures run a white dot along their foot, 4 pixels a frame, 25 rows down.
TEST_F(CombatSpellEffectsOnCells, TheEffectShowsOnItsCellAtASeventhOfItsFrame18PixelsAboveTheTile)
{
    uint8_t *picture = LBX_Load_Picture("CMBTFX", 15);
    ASSERT_NE(picture, nullptr);
    int16_t sx = 0, sy = 0;
    Combat_Grid_Screen_Coordinates(10, 10, 0, 0, &sx, &sy);
    const int left = sx - 14, foot = sy - 18 + 25;
    cmbt_cell_effect_seg = picture;
    cmbt_cell_effect_cgx = 10;
    cmbt_cell_effect_cgy = 10;
    cmbt_cell_effect_active = 1;
    struct Case {
        int16_t frame;
        int dot_x;
    };
    const Case cases[] = {{0, 2}, {6, 2}, {7, 6}, {26, 14}, {34, 18}};
    for (const Case &c : cases) {
        cmbt_cell_effect_frame = c.frame;
        EXPECT_EQ(Drawn(left + c.dot_x, foot), 15) << "frame " << c.frame;
        EXPECT_NE(Drawn(left + c.dot_x + 4, foot), 15) << "frame " << c.frame << ": only its own frame";
    }
    cmbt_cell_effect_frame = 0;
    cmbt_cell_effect_cgx = 11;
    EXPECT_EQ(Drawn(left + 2, foot), 0) << "another cell";
    cmbt_cell_effect_cgx = 10;
    cmbt_cell_effect_active = 0;
    EXPECT_EQ(Drawn(left + 2, foot), 0) << "switched off";
}

TEST(CombatScreenCounters, EachFrameStepsTheScreenCountersAndWrapsThemAtTheirOwnLengths)
{
    struct Case {
        int16_t vortex, cell, cycle, mud;
        int16_t next_vortex, next_cell, next_cycle, next_mud;
    };
    const Case cases[] = {{0, 0, 0, 0, 1, 1, 1, 1}, {4, 48, 1, 3, 5, 49, 2, 4}, {5, 49, 2, 4, 0, 0, 0, 0}};
    for (const Case &c : cases) {
        _combat_vortex_anim_frame = c.vortex;
        cmbt_cell_effect_frame = c.cell;
        frame_anim_cycle = c.cycle;
        _combat_mud_anim_phase = c.mud;
        Combat_Screen_Advance_Counters();
        EXPECT_EQ(_combat_vortex_anim_frame, c.next_vortex) << "from " << c.vortex;
        EXPECT_EQ(cmbt_cell_effect_frame, c.next_cell) << "from " << c.cell;
        EXPECT_EQ(frame_anim_cycle, c.next_cycle) << "from " << c.cycle;
        EXPECT_EQ(_combat_mud_anim_phase, c.next_mud) << "from " << c.mud;
    }
    cmbt_cell_effect_frame = 0;
}

TEST(RaiseSummonMovePictures, ATeleportFadesOutOverFiveFramesAndInOverFiveWithMovementAnimationsOn)
{
    struct Case {
        int16_t animations_on;
        int16_t frames;
        int16_t old_shown[TELEPORT_FRAMES_MAX];
        int16_t new_shown[TELEPORT_FRAMES_MAX];
    };
    const Case cases[] = {
        {1, 8, {100, 80, 60, 40, 20, -1, -1, -1}, {-1, -1, -1, 10, 30, 50, 70, 90}},
        {0, 3, {100, 50, -1}, {-1, 0, 50}},
    };
    for (const Case &c : cases) {
        int16_t old_shown[TELEPORT_FRAMES_MAX], new_shown[TELEPORT_FRAMES_MAX];
        ASSERT_EQ(Combat_Teleport_Fades(c.animations_on, old_shown, new_shown), c.frames) << c.animations_on;
        for (int f = 0; f < c.frames; f++) {
            EXPECT_EQ(old_shown[f], c.old_shown[f]) << c.animations_on << " frame " << f;
            EXPECT_EQ(new_shown[f], c.new_shown[f]) << c.animations_on << " frame " << f;
        }
    }
}

class RaiseSummonMoveUnitPicture : public CombatSpellEffectsOnCells {
protected:
    void SetUp() override
    {
        CombatSpellEffectsOnCells::SetUp();
        Combat_Pictures_Forget();
        _scanned_battle_unit = -1;
        combat_idle_anim_frame = 0;
        combat_walk_anim_frame = 2;
        combat_unit_animation[0] = {0, 0};
    }
    // A foot unit of the figure count with figures alive on cell (10, 10), its figures in set 3.
    Battle_Unit_Record &Unit_Of(int figures, int alive)
    {
        Battle_Unit_Record &bu = Build_Battle_Fighter(0, BATTLE_FOOT_TYPE, 0, 10, 10);
        bu.Max_Figures = (uint8_t)figures;
        bu.Cur_Figures = (uint8_t)alive;
        bu.Figure_Set = 3;
        EXPECT_EQ(Combat_Figure_Load(BATTLE_FOOT_TYPE, 3), 3);
        return bu;
    }
    using Pixels = std::vector<uint8_t>;
    // One figure as the set draws it facing 7 at the frame, in its owner's colours.
    static Pixels Figure(int16_t frame)
    {
        Pixels figure(PICTURE_BITMAP_HEADER + 48 * 48);
        EXPECT_EQ(Combat_Figure_Compose(3, 7, 0, -1, frame, figure.data(), (int)figure.size()), 1);
        return figure;
    }
    // The unit's picture as it should be: the figure at each place (x, y), counted from column 8 and
    // 4 rows higher, later places over earlier ones.
    static Pixels Expected(const Pixels &figure, const std::vector<std::pair<int, int>> &places)
    {
        const int fw = LE_U16(figure.data() + PICTURE_WIDTH), fh = LE_U16(figure.data() + PICTURE_HEIGHT);
        Pixels picture((size_t)UNIT_PICTURE_WIDTH * UNIT_PICTURE_HEIGHT, 0);
        for (const auto &[px, py] : places) {
            for (int x = 0; x < fw; x++) {
                for (int y = 0; y < fh; y++) {
                    const uint8_t colour = figure[(size_t)(PICTURE_BITMAP_HEADER + x * fh + y)];
                    const int tx = 8 + px + x, ty = py - 4 + y;
                    if (colour != 0 && tx >= 0 && tx < UNIT_PICTURE_WIDTH && ty >= 0 && ty < UNIT_PICTURE_HEIGHT)
                        picture[(size_t)(tx * UNIT_PICTURE_HEIGHT + ty)] = colour;
                }
            }
        }
        return picture;
    }
    static Pixels Composed(int16_t idx)
    {
        const uint8_t *picture = Battle_Unit_Compose_Bitmap(idx);
        EXPECT_NE(picture, nullptr);
        if (picture == nullptr) return {};
        EXPECT_EQ(LE_U16(picture + PICTURE_WIDTH), UNIT_PICTURE_WIDTH);
        EXPECT_EQ(LE_U16(picture + PICTURE_HEIGHT), UNIT_PICTURE_HEIGHT);
        return Pixels(picture + PICTURE_BITMAP_HEADER,
                      picture + PICTURE_BITMAP_HEADER + UNIT_PICTURE_WIDTH * UNIT_PICTURE_HEIGHT);
    }
    // The first column of a figure that holds a pixel of it.
    static int First_Drawn_Column(const Pixels &figure)
    {
        const int fw = LE_U16(figure.data() + PICTURE_WIDTH), fh = LE_U16(figure.data() + PICTURE_HEIGHT);
        for (int x = 0; x < fw; x++)
            for (int y = 0; y < fh; y++)
                if (figure[(size_t)(PICTURE_BITMAP_HEADER + x * fh + y)] != 0) return x;
        return fw;
    }
    static int Drawn_In_Columns(const Pixels &picture, int from, int to)
    {
        int count = 0;
        for (int x = from; x <= to; x++)
            for (int y = 0; y < UNIT_PICTURE_HEIGHT; y++) count += picture[(size_t)(x * UNIT_PICTURE_HEIGHT + y)] != 0;
        return count;
    }
};

// The picture holds each living figure, facing 7, at its unit-window place, not its map place: 4 of 4
// in the window's order, a dead figure's place left empty, 2 of 8 at the first two places of the
// 8-figure layout.
TEST_F(RaiseSummonMoveUnitPicture, EachLivingFigureStandsAtItsWindowPlaceFourRowsHigher)
{
    struct Case {
        int figures, alive;
        std::vector<std::pair<int, int>> places;
    };
    const Case cases[] = {
        {4, 4, {{1, 4}, {8, 8}, {1, 12}, {-7, 8}}},
        {4, 3, {{1, 4}, {8, 8}, {1, 12}}},
        {8, 2, {{1, 4}, {10, 8}}},
        {1, 1, {{1, 8}}},
    };
    // Every facing but 7 made too wide to draw: a picture of any other facing would be boxes.
    Unit_Of(1, 1);
    const Pixels facing_7 = Figure(1);
    uint16_t widths[7];
    for (int16_t f = 0; f < 7; f++) {
        uint8_t *other = Combat_Figure_Picture(3, f);
        ASSERT_NE(other, nullptr);
        widths[f] = LE_U16(other + PICTURE_WIDTH);
        LE_Put_U16(other + PICTURE_WIDTH, 300);
    }
    for (const Case &c : cases) {
        Unit_Of(c.figures, c.alive);
        const Pixels picture = Composed(0);
        EXPECT_TRUE(picture == Expected(facing_7, c.places)) << c.alive << " of " << c.figures;
    }
    // The unit type that spell 111 summons shows one figure in the one-figure place, as on the map.
    const int16_t kept = spell_data_table[111].Param_Words[0];
    spell_data_table[111].Param_Words[0] = BATTLE_FOOT_TYPE;
    Unit_Of(4, 4);
    EXPECT_TRUE(Composed(0) == Expected(facing_7, {{1, 8}})) << "the single-figure type";
    spell_data_table[111].Param_Words[0] = kept;
    for (int16_t f = 0; f < 7; f++) LE_Put_U16(Combat_Figure_Picture(3, f) + PICTURE_WIDTH, widths[f]);
    // The fourth figure of four, 8 columns left of the others, is the only one reaching the columns
    // left of theirs.
    const int others_from = 8 + 1 + First_Drawn_Column(facing_7);
    Unit_Of(4, 4);
    EXPECT_GT(Drawn_In_Columns(Composed(0), 0, others_from - 1), 0);
    Unit_Of(4, 3);
    EXPECT_EQ(Drawn_In_Columns(Composed(0), 0, others_from - 1), 0) << "the dead figure's place is empty";
}

// The figures' frame: the idle frame (0 here) when idle-animated, else 1 standing, else the idle frame
// for a unit walking with idle frames, else the walk frame (2 here).
TEST_F(RaiseSummonMoveUnitPicture, TheFiguresShowTheIdleStandingOrWalkFrameByTheUnitsAnimationFlags)
{
    struct Case {
        bool walks_with_idle, flies, moving, summoned_by_39;
        int16_t frame;
    };
    const Case cases[] = {
        {false, false, false, false, 1}, {false, false, true, false, 2}, {true, false, false, false, 1},
        {true, false, true, false, 0},   {true, true, false, false, 0},  {true, true, true, false, 0},
        {false, true, true, false, 2},   {false, false, false, true, 0},
    };
    const int16_t kept = spell_data_table[39].Param_Words[0];
    for (const Case &c : cases) {
        Battle_Unit_Record &bu = Unit_Of(1, 1);
        bu.Attribs_1 = c.walks_with_idle ? 0x0200 : 0;
        if (c.flies) bu.Move_Flags = MV_FLYING;
        bu.Moving = c.moving ? 1 : 0;
        spell_data_table[39].Param_Words[0] = c.summoned_by_39 ? (int16_t)BATTLE_FOOT_TYPE : (int16_t)190;
        EXPECT_TRUE(Composed(0) == Expected(Figure(c.frame), {{1, 8}}))
            << "walks with idle " << c.walks_with_idle << ", flies " << c.flies << ", moving " << c.moving
            << ", summoned " << c.summoned_by_39 << ": frame " << c.frame;
    }
    spell_data_table[39].Param_Words[0] = kept;
}

// A unit off the field gets an empty picture; the picture lies in the world data arena's spare tail
// and leaves every world record as it was.
TEST_F(RaiseSummonMoveUnitPicture, AUnitOffTheFieldIsAnEmptyPictureAndNoWorldRecordIsTouched)
{
    Unit_Of(4, 4);
    const Pixels whole = Composed(0);
    ASSERT_GT(Drawn_In_Columns(whole, 0, UNIT_PICTURE_WIDTH - 1), 0);
    // Everything before the spare tail's own header: the arena's header and every world table.
    const size_t arena = (size_t)(World_Data_Extra - 16 - World_Data);
    const Pixels records(World_Data, World_Data + arena);
    for (uint8_t status : {(uint8_t)2, (uint8_t)3, (uint8_t)4}) {
        battle_units[0].Status = status;
        const Pixels picture = Composed(0);
        EXPECT_EQ(Drawn_In_Columns(picture, 0, UNIT_PICTURE_WIDTH - 1), 0) << "status " << (int)status;
    }
    EXPECT_GE(battle_unit_scratch_seg, World_Data_Extra);
    EXPECT_LE(battle_unit_scratch_seg + PICTURE_BITMAP_HEADER + UNIT_PICTURE_WIDTH * UNIT_PICTURE_HEIGHT,
              World_Data + ((size_t)SAMB_Size(World_Data) + 1) * 16);
    EXPECT_TRUE(Pixels(World_Data, World_Data + arena) == records) << "the world records are intact";
}

// The animations draw the picture over the cell: a single figure, whose place is the same in both
// layouts, covers exactly the pixels the map draws of it; faded, a part of them; cut, nothing below
// the row.
TEST_F(RaiseSummonMoveUnitPicture, OverItsCellTheSingleFigureIsWhereTheMapDrawsItAndAFadedOneAPartOfIt)
{
    Unit_Of(1, 1);
    Combat_Grid_Entities();
    Set_Page_Off();
    Combat_Screen_Map_Draw();
    const std::vector<uint8_t> map(current_video_page, current_video_page + SCREEN_SIZE);
    int16_t ox = 0, oy = 0;
    Combat_Grid_Screen_Coordinates(10, 10, 4, 4, &ox, &oy);
    ox = (int16_t)(ox - 13), oy = (int16_t)(oy - 27);
    const auto drawn = [&](int16_t shown, int16_t cut) {
        memset(current_video_page, 0, SCREEN_SIZE);
        Combat_Draw_Unit_Picture(0, shown, ox, oy, cut);
        int count = 0, strays = 0, lowest = -1;
        for (int i = 0; i < SCREEN_SIZE; i++) {
            if (current_video_page[i] == 0) continue;
            count++;
            strays += current_video_page[i] != map[(size_t)i];
            lowest = i / SCREEN_WIDTH;
        }
        EXPECT_EQ(strays, 0) << shown << "% shown: pixels the map does not draw there";
        return std::pair<int, int>(count, lowest);
    };
    int whole = 0;
    for (uint8_t pixel : map) whole += pixel != 0;
    ASSERT_GT(whole, 20) << "the map draws the unit's figure";
    EXPECT_EQ(drawn(100, 199).first, whole);
    const int half = drawn(50, 199).first;
    EXPECT_GT(half, whole / 5);
    EXPECT_LT(half, whole * 4 / 5);
    EXPECT_EQ(drawn(0, 199).first, 0);
    EXPECT_EQ(drawn(-1, 199).first, 0);
    const auto cut = drawn(100, (int16_t)(oy + 20));
    EXPECT_GT(cut.first, 0);
    EXPECT_LE(cut.second, oy + 20);
}

using MagicVortexSteering = CombatSpellEffectsOnCells;

// The steering cursor marks the vortex's cell and, under the pointer, only a passable neighbour.
TEST_F(MagicVortexSteering, TheCursorMarksTheVortexAndOnlyACellItMayStepTo)
{
    _vortex_count = 0;
    Magic_Vortex_Create(0, 10, 10);
    ASSERT_EQ(_vortex_count, 1);
    battlefield->costs[ccg_Air][Combat_Cell(9, 10)] = COMBAT_COST_BLOCKED;
    struct Case {
        int16_t cx, cy;
        int16_t scanned;
        const char *what;
    };
    const Case cases[] = {
        {11, 10, 1, "a neighbour"},        {9, 9, 1, "a diagonal neighbour"}, {10, 10, 0, "the vortex's cell"},
        {9, 10, 0, "a blocked neighbour"}, {12, 10, 0, "two cells away"},
    };
    frame_anim_cycle = 0;
    int16_t cycle = 0;
    for (const Case &c : cases) {
        int16_t px = 0, py = 0;
        Combat_Grid_Screen_Coordinates(c.cx, c.cy, 4, 4, &px, &py);
        px = (int16_t)(px - 4), py = (int16_t)(py - 4);
        int16_t mx = 0, my = 0;
        Combat_Mouse_Cell(px, py, &mx, &my);
        ASSERT_TRUE(mx == c.cx && my == c.cy) << c.what;
        Set_Pointer_Position(px, py);
        Vortex_Move_Screen_Assign_Mouse_Images(0);
        cycle = (int16_t)((cycle + 1) % 3);
        EXPECT_EQ(frame_anim_cycle, cycle) << c.what;
        EXPECT_TRUE(frame_active_flag == 1 && frame_active_cgx == 10 && frame_active_cgy == 10) << c.what;
        EXPECT_EQ(frame_scanned_flag, c.scanned) << c.what;
        if (c.scanned) {
            EXPECT_TRUE(frame_scanned_cgx == c.cx && frame_scanned_cgy == c.cy) << c.what;
        }
        Check_Mouse_Shape(px, py);
        EXPECT_EQ(Get_Pointer_Image_Number(), c.scanned ? 7 : 3) << c.what;
    }
    // Near the foot of the map a neighbour whose pointer row lies past 172 less 4 is no target.
    _vortex_count = 0;
    Magic_Vortex_Create(0, 15, 15);
    const int16_t below[2][3] = {{15, 14, 1}, {16, 15, 0}};
    for (const auto &b : below) {
        int16_t px = 0, py = 0;
        Combat_Grid_Screen_Coordinates(b[0], b[1], 4, 4, &px, &py);
        Set_Pointer_Position((int16_t)(px - 4), (int16_t)(py - 4));
        Vortex_Move_Screen_Assign_Mouse_Images(0);
        EXPECT_EQ(frame_scanned_flag, b[2]) << b[0] << "," << b[1] << " pointer row " << py - 4;
    }
    _vortex_count = 0;
}

}  // namespace
