/*
 * Checks the input layer through its global state: fields and scroll bars, the auto function, the
 * mouse pointer and its click buffer, and help entries and records. The field tests add fields,
 * set pointer_x and pointer_y by hand, call a drawing, scanning or stepping function, then read
 * the variable whose address the field was given. A field's number is its index in p_fields. Since
 * the tests share this state, the fixture resets mouse, input and fields before each one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "Fields.h"
#include "Help.h"
#include "Input.h"
#include "Mouse.h"
#include "Palette.h"
#include "Test_Engine.h"
#include "Video.h"
#include "sdl2_PFL.h"

namespace {

std::vector<uint8_t> Picture_Header(uint16_t width, uint16_t height)
{
    // Only the low byte of each size is stored, so sizes must stay below 256; 20 by 10 gives bytes
    // 20, 0, 10, 0.
    std::vector<uint8_t> bytes(32, 0);
    bytes[0] = (uint8_t)width;
    bytes[2] = (uint8_t)height;
    return bytes;
}

class Fields_Test : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Test_Engine_Start(); }
    void SetUp() override
    {
        Mouse_Reset_State();
        Input_Reset_State();
        Clear_Fields();
    }
};

}  // namespace

TEST_F(Fields_Test, HotKeyStringsAndRectangles)
{
    struct Case {
        const char *text;
        int16_t key;
    } keys[] = {{"", 0}, {nullptr, 0}, {"a", 'A'}, {"z", 'Z'}, {"Q", 'Q'}, {"5", '5'}, {"\x1b", 27}};
    for (const Case &c : keys) EXPECT_EQ(Field_Hot_Key_From_Text(c.text), c.key) << (c.text ? c.text : "null");

    std::vector<uint8_t> picture = Picture_Header(20, 10);
    int16_t pic = Add_Picture_Field(0, 0, picture.data(), "", -1);
    int16_t button = Add_Button_Field(0, 0, "OK", picture.data(), "o", -1);
    EXPECT_EQ(pic, 1);
    EXPECT_EQ(button, 2);
    // The same header gives two rectangles: a picture field's far corner is start plus size, 0 +
    // 20, while a button's is one less, 0 + 20 - 1.
    EXPECT_EQ(p_fields[pic].x2, 20);
    EXPECT_EQ(p_fields[pic].y2, 10);
    EXPECT_EQ(p_fields[button].x2, 19);
    EXPECT_EQ(p_fields[button].y2, 9);
    EXPECT_EQ(p_fields[button].hot_key, 'O');
    int16_t key = Add_Hot_Key("x");
    EXPECT_EQ(p_fields[key].x1, 500);
    EXPECT_EQ(p_fields[key].help, -1);
    int16_t word = Add_Multi_Hot_Key_Field("quit");
    EXPECT_EQ(p_fields[word].hot_key, 'Q');
    EXPECT_EQ(p_fields[word].param[2].value, 4);
    int16_t column = 0, row = 0;
    int16_t grid = Add_Grid_Field(10, 20, 8, 6, 4, 3, &column, &row, -1);
    // The far corner is the last pixel inside: 10 + 8 * 4 - 1 is 41 and 20 + 6 * 3 - 1 is 37.
    EXPECT_EQ(p_fields[grid].x2, 41);
    EXPECT_EQ(p_fields[grid].y2, 37);
}

// The main map's grid: 12 columns of 20 pixels by 10 rows of 18 from (0, 20), ending at the
// screen's bottom row. Whichever way the cell is taken (the press, at the pointer plus its offset;
// the scan, at the pointer alone) and wherever the pointer lies, the cell is one of the grid's.
TEST_F(Fields_Test, GridCellsStayInTheGridWhereverThePointerLies)
{
    enum Path { PRESS, SCAN };
    struct Case {
        const char *what;
        Path path;
        int16_t x, y, offset;
        int16_t column, row;
    };
    // A press at y 199 with offset 1 counts as 200, and (200 - 20) / 18 gives 10, held to row 9.
    // The scan finds the field at the pointer plus its offset, 245 - 8 = 237, but takes the cell
    // from 245 alone, which gives column 12, held to 11.
    const Case cases[] = {
        {"the first cell", PRESS, 0, 20, 0, 0, 0},
        {"the last cell", PRESS, 239, 199, 0, 11, 9},
        {"the bottom row plus an offset", PRESS, 100, 199, 1, 5, 9},
        {"the last cell plus an offset", PRESS, 239, 199, 4, 11, 9},
        {"right of the grid", PRESS, 319, 120, 0, 11, 5},
        {"above the grid", PRESS, 50, 0, 0, 2, 0},
        {"left of and above the grid less an offset", PRESS, 0, 0, -8, 0, 0},
        {"the scan inside", SCAN, 45, 57, 0, 2, 2},
        {"the scan at the corner, an offset off the grid", SCAN, 0, 20, 4, 0, 0},
        {"the scan right of the grid, an offset back on it", SCAN, 245, 100, -8, 11, 4},
        {"the scan below the grid, an offset back on it", SCAN, 100, 205, -8, 5, 9},
    };
    for (const Case &c : cases) {
        Clear_Fields();
        // Both start outside the grid, so a cell that is not written fails the checks below.
        int16_t column = -100, row = -100;
        int16_t grid = Add_Grid_Field(0, 20, 20, 18, 12, 10, &column, &row, -1);
        Mouse_List_Entry whole_screen[1] = {{1, c.offset, 0, 0, 319, 199}};
        Set_Mouse_List(1, whole_screen);
        pointer_x = c.x;
        pointer_y = c.y;
        if (c.path == PRESS) {
            Draw_Field(grid, 1);
        } else {
            ASSERT_EQ(Scan_Input(), grid) << c.what;
        }
        EXPECT_EQ(column, c.column) << c.what;
        EXPECT_EQ(row, c.row) << c.what;
    }

    // 300 cells of 200 pixels reach past the 16-bit corner: the rectangle ends there, not wrapped
    // before its start.
    Clear_Fields();
    int16_t column = -100, row = -100;
    int16_t wide = Add_Grid_Field(100, 0, 200, 1, 300, 1, &column, &row, -1);
    // 100 + 200 * 300 - 1 is 60099, past 32767, so the corner is held there; the cell is still
    // counted in full widths, (319 - 100) / 200 = 1.
    EXPECT_EQ(p_fields[wide].x2, INT16_MAX);
    Set_Mouse_List(1, mouse_list_default);
    pointer_x = 319;
    pointer_y = 0;
    ASSERT_EQ(Scan_Input(), wide);
    EXPECT_EQ(column, 1);
    EXPECT_EQ(row, 0);
}

TEST_F(Fields_Test, AddersRefuseFieldsPastTheListInsteadOfWritingPastIt)
{
    // Field 0 is not handed out, so FIELDS_MAX - 1 fields fill the list, an adder can return 0 for
    // a refusal, and an empty list has a count of 1.
    for (int i = 1; i < FIELDS_MAX; ++i) ASSERT_EQ(Add_Hidden_Field(0, 0, 1, 1, "", -1), i);
    EXPECT_EQ(fields_count, FIELDS_MAX);
    EXPECT_EQ(Add_Hot_Key("a"), 0);
    EXPECT_EQ(Add_Multi_Hot_Key_Field("word"), 0);
    EXPECT_EQ(fields_count, FIELDS_MAX);
    Clear_Fields();
    EXPECT_EQ(fields_count, 1);
    EXPECT_EQ(p_fields[FIELDS_MAX - 1].x2, 0) << "records in use are emptied";
}

TEST_F(Fields_Test, ClearFieldsAboveKeepsTheLowerFields)
{
    for (int i = 0; i < 5; ++i) Add_Hot_Key("a");
    down_mouse_button = 3;
    // The keys took 1 to 5. Keeping up to 2 leaves a count of 3 with slot 0, and since field 3,
    // the one held down, is gone, down_mouse_button must stop naming it.
    EXPECT_EQ(Clear_Fields_Above(2), 3);
    EXPECT_EQ(fields_count, 3);
    EXPECT_EQ(down_mouse_button, -1);
}

TEST_F(Fields_Test, ScrollBarValuesFromThePointerAndSteps)
{
    int16_t value = 0;
    // Vertical bar from 0 (bottom) to 50 (top) over rows 20..120.
    int16_t vertical = Add_Scroll_Field(100, 20, 0, 50, 0, 50, 10, 100, &value, "", -1);
    ASSERT_EQ(p_fields[vertical].param[5].value, 1);
    struct Case {
        int16_t y;
        int16_t expected;
    } cases[] = {{10, 50}, {20, 50}, {70, 25}, {120, 0}, {150, 0}};
    // The value grows as the pointer goes up: at y 70, (120 - 70) * 50 / 100 is 25, and rows
    // beyond either end give that end's value.
    for (const Case &c : cases) {
        pointer_x = 105;
        pointer_y = c.y;
        Find_Bar_Position(vertical);
        EXPECT_EQ(value, c.expected) << "pointer y " << c.y;
    }
    int16_t level = 0;
    // The scale runs from 0 to 100 over 100 pixels, but the value may lie only in 10 to 90, so x
    // 95 gives 90.
    int16_t horizontal = Add_Scroll_Field(0, 0, 0, 100, 10, 90, 100, 5, &level, "", -1);
    pointer_y = 2;
    pointer_x = 95;
    Find_Bar_Position(horizontal);
    EXPECT_EQ(level, 90) << "clamped to the maximum";
    level = 98;
    Increment_Scroll_Bar(horizontal);
    EXPECT_EQ(level, 90) << "98 per cent steps past 100 to the maximum";
    level = 50;
    Increment_Scroll_Bar(horizontal);
    EXPECT_EQ(level, 55);
    Decrement_Scroll_Bar(horizontal);
    Decrement_Scroll_Bar(horizontal);
    EXPECT_EQ(level, 45);
    // One step is 5 on this scale, so 12 would become 7 and is held at the minimum of 10.
    level = 12;
    Decrement_Scroll_Bar(horizontal);
    EXPECT_EQ(level, 10);

    int16_t stuck = 30;
    int16_t empty_range = Add_Scroll_Field(0, 50, 5, 5, 7, 7, 50, 5, &stuck, "", -1);
    Increment_Scroll_Bar(empty_range);
    EXPECT_EQ(stuck, 7) << "a bar whose start is its end does not divide by zero";
    stuck = 30;
    int16_t inverted = 0;
    Add_Scroll_Field(0, 60, 0, 10, 8, 3, 50, 5, &inverted, "", -1);
    // Changed after the field was added, so that the draw itself has to correct the value.
    inverted = 5;
    Draw_Fields();
    EXPECT_EQ(inverted, 8) << "minimum >= maximum shows the minimum";
}

TEST_F(Fields_Test, AutoFunctionDelayAndSaveSlot)
{
    static int calls = 0;
    // A lambda without captures can reach only a static counter, which keeps its value if the test
    // is repeated in the same process.
    calls = 0;
    Assign_Auto_Function([] { ++calls; }, 12);
    EXPECT_EQ(auto_function_delay, 2) << "delays outside 1..9 become 2";
    Save_Auto_Function();
    Assign_Auto_Function([] { calls += 100; }, 5);
    EXPECT_EQ(auto_function_delay, 5);
    Deactivate_Auto_Function();
    Invoke_Auto_Function();
    EXPECT_EQ(calls, 0);
    // The save slot outlives both the second assignment and the switching off: the first function
    // is back, so the count becomes 1, not 100.
    Restore_Auto_Function();
    Invoke_Auto_Function();
    EXPECT_EQ(calls, 1);
}

// A box switches its drawing off when it closes; a help pop-up or a warning opened afterwards saves
// and restores the auto function, which must not bring the closed box's drawing back.
TEST_F(Fields_Test, RestoreKeepsAFunctionSwitchedOffByAClosedBoxOff)
{
    static int screen_calls = 0, box_calls = 0;
    screen_calls = box_calls = 0;
    Assign_Auto_Function([] { ++screen_calls; }, 1);
    Assign_Auto_Function([] { ++box_calls; }, 1);  // the box
    Deactivate_Auto_Function();                    // the box closes
    // Saved while switched off, so the slot must keep that state too; bringing back the function
    // alone as active would raise box_calls to 1.
    Save_Auto_Function();                          // a help pop-up
    Assign_Auto_Function([] {}, 1);
    Restore_Auto_Function();
    Invoke_Auto_Function();
    EXPECT_EQ(box_calls, 0) << "the closed box's drawing ran again";
    EXPECT_EQ(Auto_Function_Active(), 0);
    Assign_Auto_Function([] { ++screen_calls; }, 1);
    Save_Auto_Function();
    Assign_Auto_Function([] {}, 1);
    Restore_Auto_Function();
    Invoke_Auto_Function();
    EXPECT_EQ(screen_calls, 1) << "a function that was on is on again after the restore";
}

TEST_F(Fields_Test, PointerSavesOnlyWhatLiesOnTheScreen)
{
    static uint8_t images[16 * 256];
    std::memset(images, 7, sizeof(images));
    uint8_t *kept = mouse_palette;
    mouse_palette = images;
    setenv("TOLVA_HW_CURSOR", "0", 1);
    Set_Mouse_List(1, mouse_list_default);
    Check_Mouse_Shape(310, 190);
    Save_Mouse_On_Page(310, 190);
    // From x 310 only 320 - 310 = 10 columns of the 16 are on the screen, and from y 190 only 200
    // - 190 = 10 rows.
    EXPECT_EQ(mouse_background_buffer.width, 10);
    EXPECT_EQ(mouse_background_buffer.height, 10);
    Save_Mouse_On_Page(100, 50);
    EXPECT_EQ(mouse_background_buffer.width, 16);
    mouse_palette = kept;
}

TEST_F(Fields_Test, PointerRegionsChooseTheLowestNumber)
{
    // The first entry covers the screen and counts only where neither other one matches: (45, 45)
    // lies in all three and takes image 2, the lower of 2 and 3, while (200, 150) falls back to 1.
    Mouse_List_Entry list[3] = {{1, 0, 0, 0, 319, 199}, {2, 3, 10, 10, 50, 50}, {3, 5, 40, 40, 80, 80}};
    Set_Mouse_List(3, list);
    struct Case {
        int16_t x, y, image, offset;
    } cases[] = {{45, 45, 2, 3}, {70, 70, 3, 5}, {200, 150, 1, 0}};
    for (const Case &c : cases) {
        Check_Mouse_Shape(c.x, c.y);
        EXPECT_EQ(Get_Pointer_Image_Number(), c.image);
        EXPECT_EQ(Get_Pointer_Offset(), c.offset);
    }
}

TEST_F(Fields_Test, BufferedClickIsReportedOnce)
{
    int wx = 0, wy = 0;
    // The handler takes window coordinates, so the game position is converted first and must come
    // back as 40, 30.
    Platform_Game_To_Window(40, 30, &wx, &wy);
    User_Mouse_Handler(1, (int16_t)wx, (int16_t)wy);
    EXPECT_EQ(Mouse_Buffer(), 1);
    EXPECT_EQ(Mouse_Buffer(), 0);
    EXPECT_EQ(Mouse_Buffer_X(), 40);
    EXPECT_EQ(Mouse_Buffer_Y(), 30);
    EXPECT_EQ(Mouse_Buffer_Button(), 1);
    // Mouse_Buffer2 keeps its own mark of the click, so it still reports one that Mouse_Buffer has
    // already taken.
    EXPECT_EQ(Mouse_Buffer2(), 1);
    EXPECT_EQ(Mouse_Buffer2(), 0);
}

TEST_F(Fields_Test, HelpEntriesAndRecords)
{
    Help_Entry entries[3] = {{-1, 0, 0, 100, 100}, {7, 10, 10, 60, 60}, {8, 40, 40, 90, 90}};
    Set_Help_List(entries, 3);
    EXPECT_EQ(Help_Entry_At(5, 5), -1) << "an empty slot never matches";
    EXPECT_EQ(Help_Entry_At(50, 50), 1) << "the earlier of two overlapping rectangles";
    EXPECT_EQ(Help_Entry_At(80, 80), 2);
    Deactivate_Help_List();
    EXPECT_EQ(Check_Help_List(), 1);

    // A continuation of 0 ends the chain, -1 leads to the record after this one, 4 + 1, and 9
    // names its record directly.
    EXPECT_EQ(Help_Next_Record(4, 0), -1);
    EXPECT_EQ(Help_Next_Record(4, -1), 5);
    EXPECT_EQ(Help_Next_Record(4, 9), 9);

    // With no zero byte in the record, the decoder has to end each text itself; the two 0xFF bytes
    // read as a signed 16-bit -1.
    std::vector<uint8_t> bytes(HELP_RECORD_SIZE, 'x');
    bytes[HELP_CONTINUATION_OFFSET] = 0xFF;
    bytes[HELP_CONTINUATION_OFFSET + 1] = 0xFF;
    Help_Text_Record record;
    Help_Decode_Record(bytes.data(), &record);
    EXPECT_EQ(std::strlen(record.title), (size_t)HELP_TITLE_SIZE - 1) << "cut at its last byte";
    EXPECT_EQ(std::strlen(record.lbx_name), (size_t)HELP_LBX_NAME_SIZE - 1);
    EXPECT_EQ(std::strlen(record.text), (size_t)HELP_TEXT_SIZE - 1);
    EXPECT_EQ(record.continuation, -1);
}
