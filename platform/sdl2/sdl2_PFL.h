// Input as the engine asks for it: one event pass per poll, engine key codes in a 256-entry
// buffer, the pointer in game pixels, grab and confinement, the hardware cursor, and clocks.
#pragma once

#include <cstdint>

#include "Platform_Services.h"

union SDL_Event;

// Engine key codes.
enum Engine_Key_Code : int32_t {
    KEY_NONE = 0,
    KEY_LEFT = 1,
    KEY_RIGHT = 2,
    KEY_UP = 3,
    KEY_DOWN = 4,
    KEY_UP_RIGHT = 5,    // keypad 9
    KEY_DOWN_RIGHT = 6,  // keypad 3
    KEY_UP_LEFT = 7,     // keypad 7
    KEY_DOWN_LEFT = 8,   // keypad 1
    KEY_INSERT = 9,
    KEY_DELETE = 10,
    KEY_BACKSPACE = 11,
    KEY_ENTER = 12,
    KEY_TAB = 13,
    KEY_F1 = 14,
    KEY_F10 = 23,
    KEY_HOME = 26,
    KEY_ESCAPE = 27,
    KEY_END = 28,
    KEY_A = 97,
    KEY_Z = 122,
    KEY_F11 = 145,
    KEY_F12 = 146,
    KEY_TEXT_MARKER = 186,  // a printable key while text input is on: its character comes as text
};

// Codes a key press carries above the engine's keys: what moves a run and is no key of the player's.
// While a recording runs each is handed to the game in its turn among the keys, one a pass, and
// the frame records it as its key, so that a playback carries it out at the same pass.
enum Platform_Run_Event : int32_t {
    RUN_EVENT_UNATTENDED = 250,  // a scripted wait through the world turn begins: nobody answers its screens
    RUN_EVENT_ATTENDED = 251,    // that wait ends
    RUN_EVENT_QUIT = 252,        // the program is asked to quit: a window closed, a quit signal, a script's quit
    // Nobody drives the run (headless, no script, no playback): what waits on the player ends by
    // itself. Given at the run's start, so that its recording plays back as a run nobody drove.
    RUN_EVENT_NOBODY_DRIVES = 253,
    RUN_EVENT_FIRST = RUN_EVENT_UNATTENDED,
    RUN_EVENT_LAST = RUN_EVENT_NOBODY_DRIVES,
};

constexpr int32_t KEY_MOD_SHIFT = 0x10000;
constexpr int32_t KEY_MOD_ALT = 0x20000;
constexpr int32_t KEY_MOD_CTRL = 0x40000;

constexpr int KEYBOARD_BUFFER_SIZE = 256;

// Entry layout: engine code in the low byte, typed character in the second, modifier bits above.
struct Platform_Keyboard_Buffer {
    int32_t write_index;
    int32_t read_index;
    int32_t entries[KEYBOARD_BUFFER_SIZE];
    int32_t modifiers;
    uint8_t held[24];  // one bit per engine code 1..185
    uint32_t dropped;  // presses refused while the buffer was full
};

extern Platform_Keyboard_Buffer platform_keyboard_buffer;
extern uint8_t key_pressed;
extern uint16_t platform_frame_mouse_buttons;
extern int32_t platform_mouse_input_enabled;
extern uint8_t pfl_mouse_grabbed;
extern uint8_t pfl_option_relative_mouse;
extern int32_t pfl_option_mouse_speed;
extern int platform_quit_requested;

// The engine's pointer as recording and replay read and drive it (0 and no effect while the
// engine's part of Platform_Services is not installed).
int16_t Platform_Engine_Pointer_X(void);
int16_t Platform_Engine_Pointer_Y(void);
void Platform_Engine_Set_Pointer(int16_t gx, int16_t gy);
int16_t Platform_Engine_Mouse_Enabled(void);
void Platform_Engine_User_Mouse_Handler(int16_t buttons, int16_t window_x, int16_t window_y);

// Events.
void Platform_Event_Handler(void);
void Platform_Pump_Events(void);
// Sets Platform_Services' step at the end of every event pass (a scenario's script); the rest of
// the installed table stays.
void Platform_Register_Frame_Callback(void (*callback)(void));
// After a quit request (Platform_Services' quit_requested) platform_quit_requested stays set. A
// headless game still running PLATFORM_QUIT_GRACE_MS after a quit request (on the simulated clock
// when it runs on one) ends at once with PLATFORM_UNHEARD_QUIT_STATUS, as does a quit event with
// nothing installed to carry it out.

// Installed first thing in the program and never removed: SIGTERM and SIGINT, whenever they come
// and whichever thread they land on, only note the quit, which the next event pass delivers as
// SDL's quit event; an open or a write of the main thread they interrupt fails (EINTR) rather
// than waiting on, and standard error takes from then on only what it can at once
// (STU_Log_Route_Stderr, which this installs). A second one ends the process at once with 128 +
// its number, and says the notes of what the run leaves unfinished.
void Platform_Install_Quit_Signals(void);
// The note a second quit signal, or a crash, says of a file being written (a whole line, its end
// included), or nullptr once the file is finished or given up.
enum Platform_Quit_Note_Kind { PLATFORM_NOTE_RECORDING = 0, PLATFORM_NOTE_CAPTURE = 1, PLATFORM_QUIT_NOTES = 2 };
void Platform_Quit_Signal_Note(int which, const char *text);
constexpr int PLATFORM_UNHEARD_QUIT_STATUS = 143;  // 128 + SIGTERM
constexpr uint64_t PLATFORM_QUIT_GRACE_MS = 4000;
int Platform_Quit_Requested(void);
// 1 once a quit signal has come.
int Platform_Quit_Signalled(void);
// Around a message box of the system's, on the thread that shows it: while it is up, the first quit
// signal takes it down by ending the processes that thread forks from sdl2_Box_Up on (SDL's own box
// is drawn in a child of its own, a dialog helper runs in another), and one forked after the signal
// ends at once; the quit then comes at the next event pass, as for any quit signal. Where /proc does
// not list the thread's children, the box stays until it is closed, and a second signal ends the
// program at once. sdl2_Box_Down says how the box ended.
enum Sdl2_Box_End { SDL2_BOX_CLOSED = 0, SDL2_BOX_TAKEN_DOWN = 1, SDL2_BOX_QUIT_CAME = 2 };
void sdl2_Box_Up(void);
int sdl2_Box_Down(void);
// A quit asked for by the program itself (a script's quit): the same way out as a closed window,
// so every box open at the time closes with its declining answer.
void Platform_Request_Quit(void);
// The program brings the player back to its main menu from wherever the game stands (the main
// menu's demo at its end): every screen leaves as on a quit (Platform_Quit_Requested reads 1, its
// boxes decline), and once they have left, Platform_Take_Back_Return withdraws it. A quit of the
// player's that comes meanwhile (a closed window, a quit signal, a script's quit) stands: then
// Platform_Take_Back_Return returns 0 and the program ends. Nothing while a quit stands already.
void Platform_Request_Return(void);
int Platform_Take_Back_Return(void);
void Platform_Window_Event(const SDL_Event *event);
void Platform_Keyboard_Event(const SDL_Event *event);

// Keyboard.
void Build_Key_Xlat(void);
// The engine code and character of an SDL keycode (character 0 when none); used by key events.
int32_t Platform_Translate_Keycode(int32_t sdl_keycode, int32_t *character);
void Hw_Textinput_Start(void);
void Hw_Textinput_Stop(void);
int Hw_Textinput_Active(void);
// While a recording runs a press waits, and the game is handed one a pass, at the pass's end
// (Platform_Hand_Over_Held_Key); otherwise it is in the buffer at once.
void Platform_Keyboard_Buffer_Add_Key_Press(int32_t code, int32_t modifiers, int32_t character);
// A run event (RUN_EVENT_...): carried out at once, or while a recording runs, handed over in its
// turn among the keys. Carrying out: the unattended wait's start and end go to Platform_Services'
// unattended_wait, a run nobody drives to its nobody_drives, a quit is requested as a closed window
// requests it.
void Platform_Run_Event(int32_t event);
void Platform_Carry_Out_Run_Event(int32_t event);
// 1 when a packed key is a run event's.
int Platform_Is_Run_Event(uint32_t packed);
// At an event pass's end: hands the game the next waiting key or run event, if any.
void Platform_Hand_Over_Held_Key(void);
// The key or run event handed over in this event pass (packed), 0 for none: what the frame records.
uint32_t Platform_Pass_Key(void);
int Platform_Keyboard_Buffer_Pending_Count(void);
int32_t Platform_Keyboard_Buffer_Peek_Latest(void);
void Platform_Keyboard_Buffer_Clear(void);
// The game drops the keys typed and not yet read (a box about to ask): those in the buffer, and
// while a recording runs those still waiting their turn to be handed over; the run's events stay.
void Platform_Drop_Typed_Keys(void);
// At a playback's stop the player's hand starts clean: what the playback handed to the game and the
// game has not read is dropped (the keys waiting, the buttons held into the next pass, a click not
// read), the mouse is on when the window has the focus, and the idle time before the main menu's
// demo counts afresh. From here the first key or button that reaches the game is the player's
// (Platform_Services' player_acts).
void Platform_Playback_Hands_Over(void);
// How many times a playback has handed over so far: a button press that was held when the count
// changed is the playback's, and the engine gives it up rather than take its release as a click.
uint32_t Platform_Hand_Overs(void);
void Kbd_Set_Pressed(int32_t code, int32_t modifiers, int down);
int Kbd_Is_Pressed(int32_t code, int32_t required_modifiers, int32_t forbidden_modifiers);
int32_t Mod_Xlat(uint32_t sdl_modifiers);

// Mouse and pointer.
// The buttons the game reads as held (1 left, 2 right) from one event pass to the next: taken at
// each pass's end (Platform_Take_Pass_Buttons: the device's, or a script's click for 4 passes),
// or set by a playback from its frame.
int16_t Platform_Get_Mouse_Button_State(void);
void Platform_Take_Pass_Buttons(void);
void Platform_Set_Pass_Buttons(int16_t buttons);
void Platform_Set_Synthetic_Mouse_Button(int16_t button);
void Platform_Warp_Mouse(int gx, int gy);
int Platform_Window_To_Game(int wx, int wy, int *gx, int *gy);
void Platform_Game_To_Window(int gx, int gy, int *wx, int *wy);
void Platform_Mouse_Input_Enable(void);
void Platform_Mouse_Input_Disable(void);
int Platform_HW_Cursor_Active(void);
int sdl2_Cursor_Overlay_Active(void);
void Platform_HW_Cursor_Refresh(void);
void sdl2_Cursor_Overlay_Draw(void);
void Platform_Maybe_Move_Mouse(void);
void sdl2_Mouse_Confine_Update(void);
void sdl2_Mouse_Keep_On_Image(int wx, int wy);
int sdl2_Mouse_Is_Relative(void);
void sdl2_Mouse_Relative_Set(int gx, int gy);
void sdl2_Mouse_Grab(void);
void sdl2_Mouse_Release(void);
void sdl2_PFL_Shutdown(void);

// Frame statistics.
void DBG_Frame_Reset(void);
uint64_t DBG_Frame_Count(void);

// Clocks.
uint64_t Platform_Get_Millies(void);
// Test seam: the process clock (null restores the steady clock). Fuzz targets give a clock that
// runs ahead at every reading, so that frame waits end at once. Not one of Platform_Services: no
// layer above answers it in a run, the platform reads its own clock; only a test swaps it.
void Platform_Set_Clock(uint64_t (*clock)(void));
uint64_t Platform_Get_Micros(void);
uint32_t Read_System_Clock_Timer(void);
void Platform_Sleep_Millies(uint32_t ms);
// Sleeps until an event arrives or ms milliseconds have passed, whichever is first; takes no
// event. With events already waiting it sleeps 1 ms, and where the video driver has no way of
// waking on events (no window, the dummy and offscreen drivers) it sleeps the whole time.
void Platform_Wait_Event_Millies(uint32_t ms);
// A simulated clock for unattended test runs: a sleep returns at once and moves the clock on by
// its length, and the clock stands still in between (but for a millisecond per input pass that
// no sleep came before), so a run behaves as on an infinitely fast machine and its waits count
// the same frames however busy the machine is. Off unless a headless run asks for it
// (TOLVA_SIMULATED_CLOCK=1).
void Platform_Set_Simulated_Clock(int on);
int Platform_Simulated_Clock(void);
