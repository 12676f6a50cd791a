#include <cstring>

#include "Fonts.h"
#include "Input_Box.h"
#include "Input_Fixture.h"
#include "Palette.h"
#include "Video.h"

namespace {

int16_t Hidden_At(int16_t x1, int16_t y1, int16_t x2, int16_t y2, const char *hot_key = "")
{
    return Add_Hidden_Field(x1, y1, x2, y2, hot_key, -1);
}

}  // namespace

TEST_F(Input_Test, ReadKeyPrefersTheCharacterAndMapsAltLetters)
{
    struct Case {
        int32_t code, character, modifiers;
        int16_t expected;
    } cases[] = {
        {'h', 'H', KEY_MOD_SHIFT, 'H'},  // a typed capital
        {32, '5', 0, '5'},               // a digit carries the code of a blank
        {KEY_ESCAPE, 0, 0, 27},
        {KEY_LEFT, 0, 0, KEY_LEFT},
        {0, 'x', 0, 'x'},  // text input: character only
        {'a', 'a', KEY_MOD_ALT, 160},
        {'z', 'z', KEY_MOD_ALT, 185},
    };
    for (const Case &c : cases) {
        Key(c.code, c.character, c.modifiers);
        EXPECT_EQ(Read_Key(), c.expected) << c.code << "/" << c.character;
    }
    EXPECT_EQ(Keyboard_Status(), 0);
}

TEST_F(Input_Test, NothingButFieldZeroAndTheInputDelay)
{
    Key('a', 'a');
    EXPECT_EQ(Get_Input(), 0) << "only field 0";
    Platform_Keyboard_Buffer_Clear();
    int16_t field = Add_Hot_Key("A");
    Set_Input_Delay(2);
    Key('a', 'a');
    EXPECT_EQ(Get_Input(), 0);
    EXPECT_EQ(Get_Input(), 0);
    EXPECT_EQ(Get_Input(), field);
}

TEST_F(Input_Test, RepeatedHotKeyVisitsEveryFieldInTurn)
{
    int16_t first = Hidden_At(10, 10, 20, 20, "a");
    Hidden_At(30, 10, 40, 20, "b");
    int16_t third = Hidden_At(50, 10, 60, 20, "A");
    std::vector<int16_t> hits;
    for (int i = 0; i < 4; ++i) {
        Key('a', 'a');
        hits.push_back(Get_Input());
    }
    EXPECT_EQ(hits, (std::vector<int16_t>{first, third, first, third}));
    EXPECT_EQ(pointer_x, 55) << "the pointer moves to the field found";
}

TEST_F(Input_Test, MultiHotKeyWordCompletesOnItsLastLetter)
{
    int16_t word = Add_Multi_Hot_Key_Field("TEST");
    auto alt = [](char c) {
        Key(c, c, KEY_MOD_ALT);
        return Get_Input();
    };
    EXPECT_EQ(alt('t'), 0);
    EXPECT_EQ(alt('e'), 0);
    EXPECT_EQ(alt('s'), 0);
    EXPECT_EQ(alt('t'), word);
    // A wrong letter in between starts over.
    EXPECT_EQ(alt('t'), 0);
    EXPECT_EQ(alt('x'), 0);
    EXPECT_EQ(alt('e'), 0);
    EXPECT_EQ(alt('t'), 0);
    EXPECT_EQ(alt('e'), 0);
    EXPECT_EQ(alt('s'), 0);
    EXPECT_EQ(alt('t'), word);
}

TEST_F(Input_Test, RightClickGivesTheNegativeFieldOrCancel)
{
    for (int i = 0; i < 6; ++i) Hidden_At(0, (int16_t)(i * 10), 9, (int16_t)(i * 10 + 9));
    int16_t seventh = Hidden_At(100, 100, 120, 120);
    ASSERT_EQ(seventh, 7);
    struct Case {
        int16_t cancel_disabled;
        bool held;
        int16_t expected;
    } cases[] = {{1, true, -7}, {0, true, -1}, {1, false, -7}, {0, false, -1}};
    for (const Case &c : cases) {
        mouse_cancel_disabled = c.cancel_disabled;
        if (c.held) {
            Held_Click(110, 110, 2);
        } else {
            Set_Pointer_Position(110, 110);
            Buffered_Click(110, 110, 2);
        }
        EXPECT_EQ(Get_Input(), c.expected) << "cancel disabled " << c.cancel_disabled << " held " << c.held;
        EXPECT_EQ(Platform_Get_Mouse_Button_State(), 0) << "the button was waited out";
        while (Mouse_Buffer() || Mouse_Buffer2()) {
        }
    }
}

TEST_F(Input_Test, InjectedPlusRealButtonCountsAsLeft)
{
    int16_t field = Hidden_At(100, 100, 120, 120);
    mouse_cancel_disabled = 1;
    Set_Pointer_Position(110, 110);
    Platform_Set_Synthetic_Mouse_Button(3);
    EXPECT_EQ(Get_Input(), field);
}

TEST_F(Input_Test, DraggingOffAPressedButtonActivatesNothing)
{
    int16_t field = Hidden_At(100, 100, 120, 120);
    Held_Click(110, 110, 1);
    // The pointer leaves the field while the button is still down.
    Poll_Script().push_back([] { Set_Pointer_Position(200, 30); });
    EXPECT_EQ(Get_Input(), 0);
    EXPECT_EQ(down_mouse_button, -1);
    Platform_Set_Synthetic_Mouse_Button(0);
    EXPECT_EQ(Get_Input(), 0) << "the release off the field is no click on it";
    (void)field;
}

TEST_F(Input_Test, EscapeIsCancelOnlyWhileCancelIsOn)
{
    const char escape[2] = {27, 0};
    int16_t field = Add_Hot_Key(escape);
    Key(KEY_ESCAPE, 0);
    EXPECT_EQ(Get_Input(), -1);
    Enable_Cancel();
    Key(KEY_ESCAPE, 0);
    EXPECT_EQ(Get_Input(), field);
}

TEST_F(Input_Test, StringFieldEditsInPlace)
{
    char text[8] = "ab";
    Set_Pointer_Position(20, 20);
    int16_t string = Add_Continuous_String_Input_Field(10, 15, 60, text, 5, 0, nullptr, -1, 0);
    Hidden_At(200, 100, 220, 120);
    EXPECT_EQ(Get_Input(), 0);
    Key(KEY_ENTER, 0);
    EXPECT_EQ(Get_Input(), string) << "Return over a string field starts editing";
    EXPECT_EQ(input_field_active, 1);
    for (char c : std::string("cdef")) {
        Key(0, c);
        Get_Input();
    }
    EXPECT_STREQ(continuous_string, "abcd") << "at maximum length - 1 no character is added";
    Key(KEY_BACKSPACE, 0);
    Get_Input();
    Key(KEY_ENTER, 0);
    EXPECT_EQ(Get_Input(), string) << "Return while editing gives the field";
    EXPECT_EQ(input_field_active, 1);
    EXPECT_STREQ(text, "abc");
}

TEST_F(Input_Test, DirectionKeysMoveThePointerToTheNearestField)
{
    int16_t left = Hidden_At(10, 90, 30, 110);
    int16_t right = Hidden_At(200, 95, 220, 105);
    Hidden_At(100, 10, 120, 30);
    Set_Pointer_Position(20, 100);
    Key(KEY_RIGHT, 0);
    EXPECT_EQ(Get_Input(), 0) << "a direction key activates nothing";
    EXPECT_EQ(pointer_x, 210);
    EXPECT_EQ(pointer_y, 100);
    Key(KEY_LEFT, 0);
    Get_Input();
    EXPECT_EQ(pointer_x, 20);
    (void)left;
    (void)right;
}

namespace {
int m_auto_calls = 0;
void Count_Auto_Call(void) { m_auto_calls++; }
}  // namespace

// An unattended headless run cannot answer a box: its wait ends by itself after the frames set,
// and a run with a player still waits for him.
TEST_F(Input_Test, AnUnattendedWaitForInputEndsAfterItsFrames)
{
    Assign_Auto_Function(Count_Auto_Call, 0);
    m_auto_calls = 0;
    wait_for_input_unattended_frames = 3;
    Wait_For_Input();
    EXPECT_EQ(m_auto_calls, 3);

    wait_for_input_unattended_frames = 0;
    m_auto_calls = 0;
    for (int i = 0; i < 6; i++) Poll_Script().push_back([] {});
    Poll_Script().push_back([] { Key('x', 'x'); });
    Wait_For_Input();
    EXPECT_GE(m_auto_calls, 6) << "the wait lasted until the key";
    Deactivate_Auto_Function();
}

namespace {

constexpr int16_t LIST_X = 40, LIST_Y = 30, LIST_WIDTH = 120, LIST_REMAP = 11;
constexpr uint8_t LIST_FILL = 99;  // what the chosen line's fill turns the blank page into
int m_list_frames = 0;
int m_list_title_filled = -1;
int m_list_chosen_filled = -1;

int Filled_Pixels(const uint8_t *page, int16_t y1, int16_t y2)
{
    int filled = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = LIST_X - 1; x <= LIST_X + LIST_WIDTH; ++x) filled += page[y * SCREEN_WIDTH + x] == LIST_FILL;
    return filled;
}

// Each frame starts blank; the second one looks at what the first showed and closes the list.
void List_Frame(void)
{
    if (++m_list_frames == 2) {
        const uint8_t *shown = video_page_buffer[draw_page_num];
        int16_t step = (int16_t)(Get_Font_Height() + Get_Font_Vertical_Spacing());
        m_list_title_filled = Filled_Pixels(shown, LIST_Y - 1, (int16_t)(LIST_Y + step - 2));
        m_list_chosen_filled = Filled_Pixels(shown, (int16_t)(LIST_Y + step - 1), (int16_t)(LIST_Y + 2 * step - 2));
        Key(KEY_ESCAPE, 0);
    }
    std::memset(Set_Page_Off(), 0, SCREEN_SIZE);
}

}  // namespace

TEST_F(Input_Test, ListTitleIsNeverDrawnAsTheChosenLine)
{
    uint8_t kept[256];
    std::memcpy(kept, remap_color_palettes[LIST_REMAP], sizeof kept);
    remap_color_palettes[LIST_REMAP][0] = LIST_FILL;
    Set_Pointer_Position(300, 190);
    Assign_Auto_Function(List_Frame, 1);
    m_list_frames = 0;
    // Two items of 11 bytes and the two zero bytes that end the table.
    const char items[] = "First\0\0\0\0\0\0"
                         "Second\0\0\0\0\0"
                         "\0";
    int16_t selected = 0;
    EXPECT_EQ(
        Get_List_Field(LIST_X, LIST_Y, LIST_WIDTH, "", items, 11, &selected, nullptr, 15, LIST_REMAP, 0, 0, 0, -1), -1);
    std::memcpy(remap_color_palettes[LIST_REMAP], kept, sizeof kept);
    Deactivate_Auto_Function();
    ASSERT_GE(m_list_frames, 2);
    EXPECT_GT(m_list_chosen_filled, 0) << "the chosen first item is filled";
    EXPECT_EQ(m_list_title_filled, 0) << "the title line is not";
}

// A press the engine waits on ends with the hand that holds it. At a playback's stop the press held
// is the recording's: nothing is chosen, and no click of it is left to be read. A quit ends every
// wait for a release at once, with the button still held, and chooses nothing either.
TEST_F(Input_Test, APressWhoseHandIsGoneChoosesNothing)
{
    struct Wait_Case {
        const char *name;
        int16_t button;
        int16_t cancel_disabled;
        bool chooses;           // a field press: its result and what it leaves behind are checked
        int16_t (*wait)(void);  // what the wait returns, or 0
    };
    const Wait_Case waits[] = {
        {"a left press on a field", 1, 1, true, [] { return Get_Input(); }},
        {"a right press on a field", 2, 1, true, [] { return Get_Input(); }},
        {"a right press to cancel", 2, 0, true, [] { return Get_Input(); }},
        {"the wait for a release", 1, 1, false,
         [] {
             Wait_For_Button_Release();
             return (int16_t)0;
         }},
        {"the wait for any input", 1, 1, false, [] { return (int16_t)(Wait_For_Input() + 1); }},
    };
    constexpr int HELD_POLLS = 3;
    for (const bool playback : {true, false}) {
        for (const Wait_Case &w : waits) {
            // A playback's stop drops what it held, so only a press can tell it.
            if (playback && !w.chooses) continue;
            SCOPED_TRACE(std::string(playback ? "a playback's stop, " : "a quit requested, ") + w.name);
            Clear_Fields();
            Hidden_At(100, 100, 120, 120);
            mouse_cancel_disabled = w.cancel_disabled;
            const int16_t button = w.button;
            const auto hold = [button] { Platform_Set_Synthetic_Mouse_Button(button); };
            Held_Click(110, 110, button);
            for (int i = 0; i < HELD_POLLS; ++i) Poll_Script().push_back(hold);
            if (playback) {
                Poll_Script().push_back([] {
                    Platform_Set_Synthetic_Mouse_Button(0);
                    Platform_Playback_Hands_Over();
                });
            } else {
                Poll_Script().push_back([hold] {
                    hold();
                    Platform_Request_Quit();
                });
                // Held on after the quit: a wait still waiting for the release runs into these.
                for (int i = 0; i < 20; ++i) Poll_Script().push_back(hold);
            }
            EXPECT_EQ(w.wait(), 0);
            if (!playback) {
                EXPECT_FALSE(Poll_Script().empty()) << "the wait lasted until the release";
            }
            EXPECT_EQ(down_mouse_button, -1);
            platform_quit_requested = 0;
            Poll_Script().clear();
            Platform_Set_Synthetic_Mouse_Button(0);
            Platform_Take_Pass_Buttons();
            if (w.chooses) {
                EXPECT_EQ(Get_Input(), 0) << "a click of the press was left behind";
            }
            Mouse_Clear_Buffers();
        }
    }
    mouse_cancel_disabled = 0;

    // Waits a click answers: a message box and a text field. The playback's press held at its stop
    // answers nothing, so the wait goes on until a key answers it. A press of the player's that a
    // stop meets is his click and answers: the one whose down-stroke stops the playback, and the
    // one held across a stop while an input field waits for the release of the press that opened
    // it. A quit ends every such wait at once, that wait for the release too.
    static char text[21];
    enum Press_Kind {
        PLAYBACKS_PRESS,     // comes once the wait waits; the playback's, held at the stop
        PLAYERS_CLICK,       // comes once the wait waits; it stops the playback in its first pass
        OPENED_UNDER_PRESS,  // held as the wait starts; the player's own press held across the stop
    };
    struct Answer_Case {
        const char *name;
        Press_Kind press;
        bool edits;  // the text is checked: the "x" typed after the stop is added, a click keeps it
        void (*wait)(void);
    };
    const auto name_box = [] { Setup_Input_Box_Popup(20, 20, 120, text, 20, 0, 0, 0, nullptr, -1); };
    const auto input_field = [] { Input_Box_Popup(Add_Input_Field(20, 20, 120, text, 20, 0, 0, 0, nullptr, "", -1)); };
    const Answer_Case answer_waits[] = {
        {"a message box", PLAYBACKS_PRESS, false, [] { Wait_For_Input(); }},
        {"the name box", PLAYBACKS_PRESS, true, name_box},
        {"an input field", PLAYBACKS_PRESS, true, input_field},
        {"a message box, the player's click", PLAYERS_CLICK, false, [] { Wait_For_Input(); }},
        {"the name box, the player's click", PLAYERS_CLICK, true, name_box},
        {"an input field opened under a press", OPENED_UNDER_PRESS, true, input_field},
    };
    const auto hold = [] { Platform_Set_Synthetic_Mouse_Button(1); };
    for (const bool playback : {true, false}) {
        for (const Answer_Case &c : answer_waits) {
            // A quit under the player's click is one under the playback's press.
            if (!playback && c.press == PLAYERS_CLICK) continue;
            SCOPED_TRACE(std::string(playback ? "a playback's stop, " : "a quit requested, ") + c.name);
            Clear_Fields();
            std::strcpy(text, "Ann");
            if (c.press == OPENED_UNDER_PRESS) {
                Held_Click(110, 110, 1);
            } else {
                // The wait has started when the press comes.
                for (int i = 0; i < HELD_POLLS; ++i) Poll_Script().push_back([] {});
                if (playback && c.press == PLAYERS_CLICK) {
                    Poll_Script().push_back([] {
                        Platform_Playback_Hands_Over();
                        Held_Click(110, 110, 1);
                    });
                } else {
                    Poll_Script().push_back([] { Held_Click(110, 110, 1); });
                }
            }
            // The player's click is let go at the next look: one given up in its first pass is lost.
            if (c.press != PLAYERS_CLICK) {
                for (int i = 0; i < HELD_POLLS; ++i) Poll_Script().push_back(hold);
            }
            if (!playback) {
                Poll_Script().push_back([hold] {
                    hold();
                    Platform_Request_Quit();
                });
                for (int i = 0; i < 20; ++i) Poll_Script().push_back(hold);
            } else if (c.press == PLAYBACKS_PRESS) {
                Poll_Script().push_back([] {
                    Platform_Set_Synthetic_Mouse_Button(0);
                    Platform_Playback_Hands_Over();
                });
            } else {
                if (c.press == OPENED_UNDER_PRESS) {
                    Poll_Script().push_back([hold] {
                        hold();
                        Platform_Playback_Hands_Over();
                    });
                    for (int i = 0; i < HELD_POLLS; ++i) Poll_Script().push_back(hold);
                }
                Poll_Script().push_back([] { Platform_Set_Synthetic_Mouse_Button(0); });
            }
            if (playback) {
                for (int i = 0; i < HELD_POLLS; ++i) Poll_Script().push_back([] {});
                Poll_Script().push_back([] {
                    Key('x', 'x');
                    Key(KEY_ENTER, 0);
                });
            }
            c.wait();
            if (playback && c.press == PLAYBACKS_PRESS) {
                EXPECT_TRUE(Poll_Script().empty()) << "the press given up at the stop answered it";
                if (c.edits) {
                    EXPECT_STREQ(text, "Annx");
                }
            } else {
                EXPECT_FALSE(Poll_Script().empty()) << (playback ? "the player's press at the stop answered nothing"
                                                                 : "the wait lasted until the release");
                EXPECT_STREQ(text, "Ann");
            }
            platform_quit_requested = 0;
            Poll_Script().clear();
            Platform_Set_Synthetic_Mouse_Button(0);
            Platform_Take_Pass_Buttons();
            Platform_Keyboard_Buffer_Clear();
            Mouse_Clear_Buffers();
        }
    }
    Clear_Fields();
}
