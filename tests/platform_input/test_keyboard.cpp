/*
 * Feeds hand-built SDL events and direct calls to the platform's input code and checks what comes
 * out. A key press travels from Platform_Keyboard_Event into the ring platform_keyboard_buffer and
 * into its held-key state; both are global, so the fixture resets them before a test. Most
 * keyboard tests skip SDL's queue, while the fast-typing and quit tests start SDL's events and let
 * Platform_Event_Handler drain it. The last test counts event passes by calling
 * Platform_Take_Pass_Buttons itself.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Platform_Services.h"
#include "sdl2_PFL.h"

namespace {

SDL_Event Key_Event(uint32_t type, SDL_Keycode sym, uint16_t mod, int repeat = 0)
{
    SDL_Event e;
    // SDL_Event is a union, so the whole of it is zeroed first; fields the tests don't set then
    // hold zero instead of stack garbage.
    std::memset(&e, 0, sizeof(e));
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = (uint8_t)repeat;
    return e;
}

SDL_Event Text_Event(const char *text)
{
    SDL_Event e;
    std::memset(&e, 0, sizeof(e));
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof(e.text.text), "%s", text);
    return e;
}

// Sends the key-down straight to the handler, with no release after it, so the key stays held
// until a test sends the key-up or SetUp clears the held state.
void Press(SDL_Keycode sym, uint16_t mod = KMOD_NONE)
{
    SDL_Event down = Key_Event(SDL_KEYDOWN, sym, mod);
    Platform_Keyboard_Event(&down);
}

class Keyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        Build_Key_Xlat();
        Hw_Textinput_Stop();
        Platform_Keyboard_Buffer_Clear();
        // The full-buffer test compares absolute drop counts, so they must start from 0.
        platform_keyboard_buffer.dropped = 0;
        std::memset(platform_keyboard_buffer.held, 0, sizeof(platform_keyboard_buffer.held));
    }
    // Keys a test left unread would reach the next test in the process.
    void TearDown() override { Platform_Keyboard_Buffer_Clear(); }
};

TEST_F(Keyboard, KeyPressesBecomeEngineEntries)
{
    // An entry packs the key code in the low byte, the character in bits 8 to 15 and the modifiers
    // from bit 16 up. Shift+a is 0x61 | 0x6100 | 0x10000 = 0x16161; Ctrl and Alt together add
    // 0x60000. Left and right modifier keys give the same bits.
    struct Case {
        const char *name;
        SDL_Keycode sym;
        uint16_t mod;
        int32_t entry;  // 0: nothing stored
    } cases[] = {
        {"a", SDLK_a, KMOD_NONE, 97 | (97 << 8)},
        {"Shift+a keeps the code and the lower-case character", SDLK_a, KMOD_LSHIFT, 97 | 0x10000 | (97 << 8)},
        {"Ctrl+Alt+z", SDLK_z, KMOD_RCTRL | KMOD_LALT, 122 | 0x40000 | 0x20000 | (122 << 8)},
        {"F1", SDLK_F1, KMOD_NONE, 14},
        {"F10", SDLK_F10, KMOD_NONE, 23},
        {"F11", SDLK_F11, KMOD_NONE, 145},
        {"F12 with Shift", SDLK_F12, KMOD_RSHIFT, 146 | 0x10000},
        {"Left arrow", SDLK_LEFT, KMOD_NONE, 1},
        {"keypad 4 is Left", SDLK_KP_4, KMOD_NONE, 1},
        {"keypad 9 is up-right", SDLK_KP_9, KMOD_NONE, 5},
        {"keypad 3 is down-right", SDLK_KP_3, KMOD_NONE, 6},
        {"keypad 7 is up-left", SDLK_KP_7, KMOD_NONE, 7},
        {"keypad 1 is down-left", SDLK_KP_1, KMOD_NONE, 8},
        {"Return carries no character", SDLK_RETURN, KMOD_NONE, 12},
        {"keypad Enter", SDLK_KP_ENTER, KMOD_NONE, 12},
        {"Backspace", SDLK_BACKSPACE, KMOD_NONE, 11},
        {"Delete", SDLK_DELETE, KMOD_NONE, 10},
        {"Escape", SDLK_ESCAPE, KMOD_NONE, 27},
        {"Home", SDLK_HOME, KMOD_NONE, 26},
        {"End", SDLK_END, KMOD_NONE, 28},
        {"Tab", SDLK_TAB, KMOD_NONE, 13},
        {"a digit has no code", SDLK_5, KMOD_NONE, 0},
        {"space has no code", SDLK_SPACE, KMOD_NONE, 0},
        {"F13 has no code", SDLK_F13, KMOD_NONE, 0},
    };
    for (const Case &c : cases) {
        Platform_Keyboard_Buffer_Clear();
        Press(c.sym, c.mod);
        if (c.entry == 0) {
            EXPECT_EQ(Platform_Keyboard_Buffer_Pending_Count(), 0) << c.name;
        } else {
            EXPECT_EQ(Platform_Keyboard_Buffer_Pending_Count(), 1) << c.name;
            EXPECT_EQ(Platform_Keyboard_Buffer_Peek_Latest(), c.entry) << c.name;
        }
    }
}

TEST_F(Keyboard, TextInputTakesOnlyPrintableAscii)
{
    // With text input on, a printable key brings both a key-down and a text event; storing both
    // would double the character, so the key-down must leave nothing.
    Hw_Textinput_Start();
    Press(SDLK_5);
    Press(SDLK_q);
    EXPECT_EQ(Platform_Keyboard_Buffer_Pending_Count(), 0) << "printable keys arrive as text only";
    Press(SDLK_BACKSPACE);
    EXPECT_EQ(Platform_Keyboard_Buffer_Peek_Latest(), 11) << "editing keys still arrive as keys";

    Platform_Keyboard_Buffer_Clear();
    // The accepted texts include both ends of the printable range, space (0x20) and ~ (0x7E); 0x7F
    // and 0x01 lie just outside or below it, and the two-byte UTF-8 letter must not leave a stray
    // byte. Text entries carry a character but key code 0.
    const struct {
        const char *text;
        int32_t entry;
    } texts[] = {
        {"5", '5' << 8}, {" ", ' ' << 8}, {"~", '~' << 8}, {"Q", 'Q' << 8}, {"\xC3\xA9", 0}, {"\x7F", 0}, {"\x01", 0},
    };
    for (const auto &t : texts) {
        Platform_Keyboard_Buffer_Clear();
        SDL_Event e = Text_Event(t.text);
        Platform_Keyboard_Event(&e);
        EXPECT_EQ(Platform_Keyboard_Buffer_Pending_Count(), t.entry != 0 ? 1 : 0) << (int)(uint8_t)t.text[0];
        // Peeking at an empty buffer gives 0, so the same comparison serves the refused texts.
        EXPECT_EQ(Platform_Keyboard_Buffer_Peek_Latest(), t.entry) << (int)(uint8_t)t.text[0];
    }
    Hw_Textinput_Stop();
    SDL_Event e = Text_Event("x");
    Platform_Keyboard_Event(&e);
    EXPECT_EQ(Platform_Keyboard_Buffer_Pending_Count(), 0) << "text is ignored while text input is off";
}

TEST_F(Keyboard, FullBufferDropsNewKeysInsteadOfLosingUnreadOnes)
{
    // Codes run 1 to 100 and repeat. The first 255 presses (i = 0 to 254) are stored and the other
    // 45 dropped, so the oldest entry is still 1 and the latest is 1 + 54 = 55.
    for (int i = 0; i < 300; ++i) {
        Platform_Keyboard_Buffer_Add_Key_Press(1 + (i % 100), 0, 0);
    }
    EXPECT_EQ(Platform_Keyboard_Buffer_Pending_Count(), 255);
    EXPECT_EQ(platform_keyboard_buffer.dropped, 45u);
    EXPECT_EQ(platform_keyboard_buffer.entries[platform_keyboard_buffer.read_index], 1);
    EXPECT_EQ(Platform_Keyboard_Buffer_Peek_Latest(), 1 + (254 % 100));

    // Reading one makes room for exactly one more.
    platform_keyboard_buffer.read_index = (platform_keyboard_buffer.read_index + 1) % KEYBOARD_BUFFER_SIZE;
    Platform_Keyboard_Buffer_Add_Key_Press(42, 0, 0);
    // 42 took the freed slot, so 43 meets a full ring again: the drop count goes from 45 to 46 and
    // 42 stays the latest.
    Platform_Keyboard_Buffer_Add_Key_Press(43, 0, 0);
    EXPECT_EQ(Platform_Keyboard_Buffer_Pending_Count(), 255);
    EXPECT_EQ(Platform_Keyboard_Buffer_Peek_Latest(), 42);
    EXPECT_EQ(platform_keyboard_buffer.dropped, 46u);

    // Tried while the ring is still full, so a marker treated as an ordinary key would raise the
    // count to 47.
    Platform_Keyboard_Buffer_Add_Key_Press(KEY_TEXT_MARKER, 0, 'x');
    EXPECT_EQ(platform_keyboard_buffer.dropped, 46u) << "the text marker is never stored nor counted";
}

TEST_F(Keyboard, HeldKeysFollowDownAndUpWithModifiers)
{
    Press(SDLK_a, KMOD_LCTRL);
    // The second argument names modifiers that must be down, the third those that must not be:
    // with Ctrl held, requiring it gives 1, and forbidding it or requiring Shift gives 0.
    EXPECT_EQ(Kbd_Is_Pressed(97, KEY_MOD_CTRL, 0), 1);
    EXPECT_EQ(Kbd_Is_Pressed(97, 0, KEY_MOD_CTRL), 0);
    EXPECT_EQ(Kbd_Is_Pressed(97, KEY_MOD_SHIFT, 0), 0);
    // The release carries no Ctrl although the press did; it must clear the key all the same,
    // since a modifier may be let go first.
    SDL_Event up = Key_Event(SDL_KEYUP, SDLK_a, KMOD_NONE);
    Platform_Keyboard_Event(&up);
    EXPECT_EQ(Kbd_Is_Pressed(97, 0, 0), 0);
    EXPECT_EQ(Kbd_Is_Pressed(186, 0, 0), 0);
}

TEST_F(Keyboard, AltReturnIsAWindowKeyAndItsReleaseIsSwallowed)
{
    SDL_Event down = Key_Event(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT);
    SDL_Event repeat = Key_Event(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT, 1);
    Platform_Keyboard_Event(&down);
    Platform_Keyboard_Event(&repeat);
    EXPECT_EQ(Platform_Keyboard_Buffer_Pending_Count(), 0);
    EXPECT_EQ(Kbd_Is_Pressed(12, 0, 0), 0);
    // A Return held from before: the swallowed release must not clear it.
    Kbd_Set_Pressed(12, 0, 1);
    // This release comes without Alt, so swallowing it has to rest on the earlier press. Only one
    // release is swallowed, even after a repeat; the second clears the held key.
    SDL_Event up = Key_Event(SDL_KEYUP, SDLK_RETURN, KMOD_NONE);
    Platform_Keyboard_Event(&up);
    EXPECT_EQ(Kbd_Is_Pressed(12, 0, 0), 1);
    Platform_Keyboard_Event(&up);
    EXPECT_EQ(Kbd_Is_Pressed(12, 0, 0), 0);
}

// Typed at 100 ms a key with instant releases while the event passes come every 250 ms: two or
// three keys wait in the queue at each pass, and every letter arrives in order.
TEST_F(Keyboard, FastTypingKeepsEveryLetter)
{
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    Hw_Textinput_Start();
    const char typed[] = "abcdefghij";
    int next = 0;
    // A key is due at next * 100 ms, so the passes at 250, 500, 750 and 1000 ms take 3, 3, 2 and 2
    // letters.
    for (int pass_ms = 250; next < 10; pass_ms += 250) {
        for (; next < 10 && next * 100 <= pass_ms; ++next) {
            // SDL's keycodes for lower-case letters equal their ASCII values, so the cast is
            // enough.
            SDL_Keycode sym = (SDL_Keycode)typed[next];
            char text[2] = {typed[next], '\0'};
            SDL_Event down = Key_Event(SDL_KEYDOWN, sym, KMOD_NONE);
            SDL_Event input = Text_Event(text);
            SDL_Event up = Key_Event(SDL_KEYUP, sym, KMOD_NONE);
            ASSERT_EQ(SDL_PushEvent(&down), 1);
            ASSERT_EQ(SDL_PushEvent(&input), 1);
            ASSERT_EQ(SDL_PushEvent(&up), 1);
        }
        Platform_Event_Handler();
    }
    std::string got;
    const Platform_Keyboard_Buffer &kb = platform_keyboard_buffer;
    // Walks from the read index to the write index without consuming anything; equal indices mean
    // empty. A letter stored from both its key-down and its text would show up twice here.
    for (int i = kb.read_index; i != kb.write_index; i = (i + 1) % KEYBOARD_BUFFER_SIZE)
        got += (char)((kb.entries[i] >> 8) & 0xFF);
    EXPECT_EQ(got, typed);
    Hw_Textinput_Stop();
    SDL_Quit();
}

int g_quit_calls = 0;
void Count_Quit(void) { g_quit_calls += 1; }

TEST(Events, QuitRequestEndsThroughTheHookNotAnExit)
{
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    // This test doesn't use the Keyboard fixture, so it builds the key table itself before
    // pressing a key.
    Build_Key_Xlat();
    Platform_Services services = {};
    services.quit_requested = Count_Quit;
    Platform_Set_Services(services);
    // This key combination asks to quit: it must leave no entry in the buffer, and the hook must
    // have run once by the end of the next event pass.
    Press(SDLK_q, KMOD_LCTRL | KMOD_LALT | KMOD_LSHIFT);
    EXPECT_EQ(Platform_Keyboard_Buffer_Pending_Count(), 0);
    Platform_Event_Handler();
    EXPECT_EQ(g_quit_calls, 1);
    EXPECT_EQ(Platform_Quit_Requested(), 1);
    SDL_Event quit;
    std::memset(&quit, 0, sizeof(quit));
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    Platform_Event_Handler();
    EXPECT_EQ(g_quit_calls, 1) << "the game is told once";
    // Unregisters Count_Quit so that a later test's quit doesn't reach this counter.
    Platform_Set_Services({});
    SDL_Quit();
}

// A script's click is held for four event passes, and reads the same from one pass to the next
// however often the game asks: a recording holds it as the pass's state.
TEST(Mouse, SyntheticButtonLastsFourPasses)
{
    Platform_Mouse_Input_Disable();
    Platform_Set_Synthetic_Mouse_Button(2);
    // Passes one to four read button 2, and the fifth reads 0. The double read shows that asking
    // doesn't use up the click; only a new pass does.
    for (int i = 0; i < 4; ++i) {
        Platform_Take_Pass_Buttons();
        EXPECT_EQ(Platform_Get_Mouse_Button_State(), 2) << i;
        EXPECT_EQ(Platform_Get_Mouse_Button_State(), 2) << i;
    }
    Platform_Take_Pass_Buttons();
    EXPECT_EQ(Platform_Get_Mouse_Button_State(), 0);
    Platform_Set_Synthetic_Mouse_Button(1);
    // Setting 0 before a pass has taken the click cancels it, so the next pass reads no button.
    Platform_Set_Synthetic_Mouse_Button(0);
    Platform_Take_Pass_Buttons();
    EXPECT_EQ(Platform_Get_Mouse_Button_State(), 0);
}

}  // namespace
