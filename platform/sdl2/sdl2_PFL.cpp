#include "sdl2_PFL.h"
#include <ctime>

#include <SDL.h>

#include <fcntl.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pthread.h>
#include <unistd.h>

#include "Input_Metrics.h"
#include "Replay.h"
#include "STU_BRAK.h"
#include "STU_Log.h"
#include "sdl2_Init.h"
#include "sdl2_Log.h"
#include "sdl2_Video.h"

#define PFL_LOG(severity, ...) SDL2_LOG("platform/sdl2/sdl2_PFL", severity, LC_SDL2_PFL, __VA_ARGS__)

Platform_Keyboard_Buffer platform_keyboard_buffer = {};
uint8_t key_pressed = 0;
uint16_t platform_frame_mouse_buttons = 0;
int32_t platform_mouse_input_enabled = 0;
uint8_t pfl_mouse_grabbed = 0;
uint8_t pfl_option_relative_mouse = 1;
int32_t pfl_option_mouse_speed = 100;
int platform_quit_requested = 0;

namespace {

constexpr uint32_t SCANCODE_BIT = 0x40000000u;
int32_t m_scancode_xlat[512];
int32_t m_keycode_xlat[128];
int32_t m_hotkey_keycode = 0;
int m_textinput_on = 0;

uint64_t m_quit_requested_at = 0;  // on Quit_Clock
// The quit requested is the program's return to its main menu, taken back once the screens left.
bool m_return_only = false;
// Set by the program's own SIGTERM/SIGINT handler; the next event pass turns it into a quit.
volatile std::sig_atomic_t m_quit_signal = 0;
// Set by the first of them for good: the second ends the process.
volatile std::sig_atomic_t m_quit_signalled = 0;

int16_t m_relative_x = 0;
int16_t m_relative_y = 0;
int32_t m_relative_remainder_x = 0;
int32_t m_relative_remainder_y = 0;
int m_relative_mode = 0;
uint64_t m_warp_guard_until = 0;
int16_t m_synthetic_button = 0;
int16_t m_synthetic_reads = 0;
int m_pointer_update_busy = 0;
// Set at a playback's stop until the first key or button that reaches the game from anyone else.
bool m_awaiting_player = false;
// Counts the playbacks' stops: a press the engine saw begin under one count is not the player's
// under the next.
uint32_t m_hand_overs = 0;

int m_hw_cursor_decision = -1;
int m_overlay_decision = 0;
int m_cursor_image = -1;
int m_cursor_width = -1;
int m_cursor_height = -1;
SDL_Cursor *m_cursor = nullptr;
SDL_Texture *m_overlay_texture = nullptr;
int m_overlay_width = 0;
int m_overlay_height = 0;
int m_last_move_x = -1;
int m_last_move_y = -1;

// Frame statistics: the counts start again with every frame.
struct Frame_Statistics {
    uint32_t passes;
    uint32_t key_events;
    uint32_t window_events;
    uint32_t motion_events;
    uint32_t button_down_events;
    uint32_t button_up_events;
    uint32_t other_events;
    uint32_t pointer_updates;
    uint64_t interval_sum;
    uint64_t interval_max;
};
uint64_t m_frame_counter = 0;
Frame_Statistics m_frame = {};
uint64_t m_previous_pass_ms = 0;

int16_t Engine_Pointer_X(void) { return platform_services.pointer_x != nullptr ? *platform_services.pointer_x : 0; }
int16_t Engine_Pointer_Y(void) { return platform_services.pointer_y != nullptr ? *platform_services.pointer_y : 0; }
int16_t Engine_Pointer_Image(void)
{
    return platform_services.pointer_image_number != nullptr ? platform_services.pointer_image_number() : 0;
}

// A quit that nothing carries out: the program ends here, as one ended by SIGTERM, rather than
// leaving the signal or the closed window unanswered.
[[noreturn]] void End_Unheard_Quit(const char *why)
{
    // Room in the log's ring first: a traced run may have filled it since the last drain, and a
    // full ring drops the line.
    STU_Log_Flush_All();
    PFL_LOG(SEV_WARN, "graphics: quit requested, %s: the program ends here", why);
    STU_Log_Flush_All();
    std::fprintf(stderr, "tolva: quit requested, %s: the program ends here\n", why);
    std::_Exit(PLATFORM_UNHEARD_QUIT_STATUS);
}

// The grace after a quit request runs on SDL's real milliseconds, or on the simulated clock when a
// test run has one: there it counts the frames a screen spends ignoring the quit, not the time a
// busy machine takes to wind the game down.
uint64_t Quit_Clock(void) { return Platform_Simulated_Clock() ? Platform_Get_Millies() : SDL_GetTicks64(); }

void Request_Quit(void)
{
    if (platform_quit_requested) {
        // A return to the main menu under way becomes the quit it looks like.
        if (m_return_only) PFL_LOG(SEV_INFO, "graphics: quit requested while returning to the main menu");
        m_return_only = false;
        return;
    }
    platform_quit_requested = 1;
    m_return_only = false;
    m_quit_requested_at = Quit_Clock();
    // A quit is said in the log wherever it is taken: a traced run (--seed1) may have filled the
    // log's ring since its last drain (making a world draws without an event pass), and a full
    // ring drops the line.
    STU_Log_Flush_All();
    PFL_LOG(SEV_INFO, "graphics: quit requested");
    if (platform_services.quit_requested != nullptr) {
        platform_services.quit_requested();
    }
}

// A headless game has nobody to close a screen that ignores the quit: after a grace time the
// program ends by itself. A window stays open until the game's own way out closes it.
void Check_Unheard_Quit(void)
{
    if (!platform_quit_requested || platform_services.quit_requested == nullptr || !Platform_Is_Headless()) return;
    if (Quit_Clock() - m_quit_requested_at >= PLATFORM_QUIT_GRACE_MS)
        End_Unheard_Quit("the headless run did not end by itself");
}

void Set_Grab(int on)
{
    if (sdl2_window != nullptr) {
        SDL_SetWindowGrab(sdl2_window, on ? SDL_TRUE : SDL_FALSE);
    }
    if (pfl_option_relative_mouse && (!Platform_HW_Cursor_Active() || m_overlay_decision)) {
        if (on) {
            sdl2_Mouse_Relative_Set(Engine_Pointer_X(), Engine_Pointer_Y());
        }
        if (sdl2_window != nullptr) {
            SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
        }
        m_relative_mode = on;
    }
    sdl2_Mouse_Confine_Update();
}

void Take_Relative_Motion(void)
{
    int dx = 0;
    int dy = 0;
    SDL_GetRelativeMouseState(&dx, &dy);
    if (sdl2_window == nullptr || SDL_GetMouseFocus() != sdl2_window || (dx == 0 && dy == 0)) {
        return;
    }
    int iw = sdl2_viewport.image_width > 0 ? sdl2_viewport.image_width : 1;
    int ih = sdl2_viewport.image_height > 0 ? sdl2_viewport.image_height : 1;
    m_relative_remainder_x += dx * PLATFORM_GAME_WIDTH;
    int x = m_relative_x + m_relative_remainder_x / iw;
    m_relative_remainder_x %= iw;
    m_relative_remainder_y += dy * PLATFORM_GAME_HEIGHT;
    int y = m_relative_y + m_relative_remainder_y / ih;
    m_relative_remainder_y %= ih;
    m_relative_x = (int16_t)(x < 0 ? 0 : (x > PLATFORM_GAME_WIDTH - 1 ? PLATFORM_GAME_WIDTH - 1 : x));
    m_relative_y = (int16_t)(y < 0 ? 0 : (y > PLATFORM_GAME_HEIGHT - 1 ? PLATFORM_GAME_HEIGHT - 1 : y));
}

void Relative_Window_Position(int *wx, int *wy) { Platform_Game_To_Window(m_relative_x, m_relative_y, wx, wy); }

void Pointer_Update_From_Window(int wx, int wy)
{
    int gx = 0;
    int gy = 0;
    Platform_Window_To_Game(wx, wy, &gx, &gy);
    sdl2_Mouse_Keep_On_Image(wx, wy);
    if (platform_services.pointer_x != nullptr) *platform_services.pointer_x = (int16_t)gx;
    if (platform_services.pointer_y != nullptr) *platform_services.pointer_y = (int16_t)gy;
    Input_Metrics_Note_Poll(gx, gy);
    if (!m_pointer_update_busy) {
        m_pointer_update_busy = 1;
        if (platform_services.mouse_enabled != nullptr && *platform_services.mouse_enabled == 1) {
            *platform_services.mouse_enabled = 0;
            if (platform_services.check_mouse_shape != nullptr && platform_services.mouse_list_count != nullptr &&
                platform_services.mouse_list_count() > 1) {
                platform_services.check_mouse_shape((int16_t)gx, (int16_t)gy);
            }
            if (platform_services.restore_mouse_on_page != nullptr) platform_services.restore_mouse_on_page();
            if (platform_services.save_mouse_on_page != nullptr)
                platform_services.save_mouse_on_page((int16_t)gx, (int16_t)gy);
            if (platform_services.draw_mouse_on_page != nullptr)
                platform_services.draw_mouse_on_page((int16_t)gx, (int16_t)gy);
            *platform_services.mouse_enabled = 1;
        }
        m_pointer_update_busy = 0;
    }
    Platform_HW_Cursor_Refresh();
}

void Set_Key(int32_t sdl_key, int32_t code)
{
    if (((uint32_t)sdl_key & SCANCODE_BIT) != 0) {
        uint32_t index = (uint32_t)sdl_key & ~SCANCODE_BIT;
        if (index < 512) {
            m_scancode_xlat[index] = code;
        }
    } else if (sdl_key >= 0 && sdl_key < 128) {
        m_keycode_xlat[sdl_key] = code;
    }
}

}  // namespace

int16_t Platform_Engine_Pointer_X(void) { return Engine_Pointer_X(); }
int16_t Platform_Engine_Pointer_Y(void) { return Engine_Pointer_Y(); }
void Platform_Engine_Set_Pointer(int16_t gx, int16_t gy)
{
    if (platform_services.pointer_x != nullptr) *platform_services.pointer_x = gx;
    if (platform_services.pointer_y != nullptr) *platform_services.pointer_y = gy;
}
int16_t Platform_Engine_Mouse_Enabled(void)
{
    return platform_services.mouse_enabled != nullptr ? *platform_services.mouse_enabled : 0;
}
void Platform_Engine_User_Mouse_Handler(int16_t buttons, int16_t window_x, int16_t window_y)
{
    if (platform_services.user_mouse_handler != nullptr)
        platform_services.user_mouse_handler(buttons, window_x, window_y);
}

namespace {
pthread_t m_main_thread;
// The program's own process: a child forked with the handler below (a message box's) is not it.
pid_t m_program_pid = 0;

// While a message box of the system's is up: the processes the thread that shows it forks from
// then on (the box SDL draws in a child of its own, a dialog helper) are the box's own, which the
// first quit signal takes down. The children that thread had before are noted to be left alone.
constexpr int BOX_CHILDREN_MAX = 64;
volatile std::sig_atomic_t m_box_up = 0;
volatile std::sig_atomic_t m_box_quit = 0;
volatile std::sig_atomic_t m_box_taken_down = 0;
char m_box_children_path[64] = "";
pid_t m_children_before[BOX_CHILDREN_MAX];
int m_children_before_count = 0;

// The children that /proc lists for the box's thread, at most max; -1 when the list cannot be read.
// Safe in a signal handler: open, read and close, and digits read by hand.
int Read_Box_Thread_Children(pid_t *children, int max)
{
    const int fd = open(m_box_children_path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    int count = 0;
    long number = 0;
    bool in_number = false;
    char block[256];
    for (ssize_t got; (got = read(fd, block, sizeof block)) > 0;) {
        for (ssize_t i = 0; i < got; i++) {
            if (block[i] >= '0' && block[i] <= '9') {
                number = number * 10 + (block[i] - '0');
                in_number = true;
                continue;
            }
            if (in_number && count < max) children[count++] = (pid_t)number;
            number = 0;
            in_number = false;
        }
    }
    if (in_number && count < max) children[count++] = (pid_t)number;
    close(fd);
    return count;
}

// Kills the children forked since the box went up. Safe in a signal handler.
void Take_Box_Down(void)
{
    pid_t children[BOX_CHILDREN_MAX];
    const int count = Read_Box_Thread_Children(children, BOX_CHILDREN_MAX);
    for (int i = 0; i < count; i++) {
        bool before = false;
        for (int j = 0; j < m_children_before_count && !before; j++) before = children[i] == m_children_before[j];
        if (!before && kill(children[i], SIGKILL) == 0) m_box_taken_down = 1;
    }
}

// A process forked while the box is up after a quit signal came (a fork begun as the signal came,
// or the next way SDL tries once its box was taken down) ends at once: no box of it comes up.
void Box_Fork_Child(void)
{
    if (m_box_up != 0 && m_quit_signalled != 0) _exit(PLATFORM_UNHEARD_QUIT_STATUS);
}
// A first quit signal that lands on another thread is passed on to the main thread, so that a
// wait of the main thread in a write ends too; set while that one is on its way, which is not a
// second signal.
volatile std::sig_atomic_t m_passing_on = 0;

// The first signal asks the game to quit at its next event pass; a wait in an open or a write that
// it interrupts is not taken up again (no SA_RESTART), so the game comes to that pass, and from then
// on standard error takes only what it can at once. A second one ends the process at once: a game
// that does not come to its event pass (a loop that never ends) is still ended from outside, and
// the user's files are safe as every write is atomic. What it leaves unfinished is said, on
// standard error as far as it takes it and in the log.
void Note_Quit_Signal(int signal_number, siginfo_t *info, void *)
{
    // A box's child inherits this handler: there the signal ends the child (and with it its box).
    if (getpid() != m_program_pid) _exit(128 + signal_number);
    const int saved = errno;
    if (m_passing_on != 0 && info != nullptr && info->si_code == SI_TKILL && info->si_pid == getpid() &&
        pthread_equal(pthread_self(), m_main_thread)) {
        m_passing_on = 0;
        errno = saved;
        return;
    }
    if (m_quit_signalled != 0) {
        static const char message[] = "tolva: a second quit signal: the program ends at once\n";
        // A pipe whose reader is gone refuses these lines rather than ending the process by SIGPIPE
        // before the unfinished files are said in the log.
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGPIPE, &ignore, nullptr);
        STU_Log_Handler_Line(SEV_WARN, LC_SDL2_PFL, __FILE__, __LINE__, __func__, message);
        STU_Log_Say_On_Stderr(message, sizeof message - 1);
        STU_BRAK_Say_Unfinished_Files();
        // No box is left behind on the desktop.
        if (m_box_up != 0) Take_Box_Down();
        _exit(128 + signal_number);
    }
    m_quit_signalled = 1;
    m_quit_signal = 1;
    STU_Log_Note_Quit_Pending();
    // The box returns as closed, and the program goes its way out from there.
    if (m_box_up != 0) {
        m_box_quit = 1;
        Take_Box_Down();
    }
    if (!pthread_equal(pthread_self(), m_main_thread)) {
        m_passing_on = 1;
        if (pthread_kill(m_main_thread, signal_number) != 0) m_passing_on = 0;
    }
    errno = saved;
}
}  // namespace

static_assert(PLATFORM_QUIT_NOTES <= STU_BRAK_UNFINISHED_FILE_SLOTS, "every quit note has its slot");

void Platform_Quit_Signal_Note(int which, const char *text)
{
    if (which < 0 || which >= PLATFORM_QUIT_NOTES) return;
    STU_BRAK_Set_Unfinished_File(which, text);
}

void Platform_Install_Quit_Signals(void)
{
    // SDL's own handlers would come only with SDL_Init and go again with SDL_Quit, leaving the
    // start and the end of the run to the default action: killed, with nothing logged.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    STU_Log_Route_Stderr();
    m_main_thread = pthread_self();
    m_program_pid = getpid();
    static bool fork_handler = false;
    if (!fork_handler) fork_handler = pthread_atfork(nullptr, nullptr, Box_Fork_Child) == 0;
    struct sigaction action = {};
    action.sa_sigaction = Note_Quit_Signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

void sdl2_Box_Up(void)
{
    m_box_quit = 0;
    m_box_taken_down = 0;
    snprintf(m_box_children_path, sizeof m_box_children_path, "/proc/self/task/%ld/children", (long)gettid());
    const int before = Read_Box_Thread_Children(m_children_before, BOX_CHILDREN_MAX);
    m_children_before_count = before > 0 ? before : 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    m_box_up = 1;
}

int sdl2_Box_Down(void)
{
    m_box_up = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    if (m_box_quit == 0) return SDL2_BOX_CLOSED;
    return m_box_taken_down != 0 ? SDL2_BOX_TAKEN_DOWN : SDL2_BOX_QUIT_CAME;
}

int Platform_Quit_Signalled(void) { return m_quit_signalled != 0 ? 1 : 0; }

int Platform_Quit_Requested(void) { return platform_quit_requested; }
void Platform_Request_Quit(void) { Platform_Run_Event(RUN_EVENT_QUIT); }

namespace {
// A key or button of the player's or a script's: the first one after a playback's stop is told.
void Note_Player_Input(void)
{
    if (!m_awaiting_player || Platform_Replay_Active()) return;
    m_awaiting_player = false;
    if (platform_services.player_acts != nullptr) platform_services.player_acts();
}
}  // namespace

void Platform_Request_Return(void)
{
    if (platform_quit_requested) return;
    platform_quit_requested = 1;
    m_return_only = true;
    m_quit_requested_at = Quit_Clock();
    PFL_LOG(SEV_INFO, "graphics: return to the main menu requested");
    if (platform_services.quit_requested != nullptr) platform_services.quit_requested();
}

int Platform_Take_Back_Return(void)
{
    if (!platform_quit_requested || !m_return_only) return 0;
    platform_quit_requested = 0;
    m_return_only = false;
    PFL_LOG(SEV_INFO, "graphics: back at the main menu");
    return 1;
}

// ---------------------------------------------------------------- keyboard

void Build_Key_Xlat(void)
{
    std::memset(m_scancode_xlat, 0, sizeof(m_scancode_xlat));
    std::memset(m_keycode_xlat, 0, sizeof(m_keycode_xlat));
    Set_Key(SDLK_LEFT, KEY_LEFT);
    Set_Key(SDLK_KP_4, KEY_LEFT);
    Set_Key(SDLK_RIGHT, KEY_RIGHT);
    Set_Key(SDLK_KP_6, KEY_RIGHT);
    Set_Key(SDLK_UP, KEY_UP);
    Set_Key(SDLK_KP_8, KEY_UP);
    Set_Key(SDLK_DOWN, KEY_DOWN);
    Set_Key(SDLK_KP_2, KEY_DOWN);
    Set_Key(SDLK_KP_9, KEY_UP_RIGHT);
    Set_Key(SDLK_KP_3, KEY_DOWN_RIGHT);
    Set_Key(SDLK_KP_7, KEY_UP_LEFT);
    Set_Key(SDLK_KP_1, KEY_DOWN_LEFT);
    Set_Key(SDLK_INSERT, KEY_INSERT);
    Set_Key(SDLK_DELETE, KEY_DELETE);
    Set_Key(SDLK_BACKSPACE, KEY_BACKSPACE);
    Set_Key(SDLK_RETURN, KEY_ENTER);
    Set_Key(SDLK_KP_ENTER, KEY_ENTER);
    Set_Key(SDLK_TAB, KEY_TAB);
    const SDL_Keycode f_keys[10] = {SDLK_F1, SDLK_F2, SDLK_F3, SDLK_F4, SDLK_F5,
                                    SDLK_F6, SDLK_F7, SDLK_F8, SDLK_F9, SDLK_F10};
    for (int i = 0; i < 10; ++i) {
        Set_Key(f_keys[i], KEY_F1 + i);
    }
    Set_Key(SDLK_HOME, KEY_HOME);
    Set_Key(SDLK_ESCAPE, KEY_ESCAPE);
    Set_Key(SDLK_END, KEY_END);
    for (int c = 'a'; c <= 'z'; ++c) {
        Set_Key(c, c);
    }
    Set_Key(SDLK_F11, KEY_F11);
    Set_Key(SDLK_F12, KEY_F12);
}

int32_t Platform_Translate_Keycode(int32_t sdl_keycode, int32_t *character)
{
    int32_t code = 0;
    int32_t ch = 0;
    if (((uint32_t)sdl_keycode & SCANCODE_BIT) != 0) {
        uint32_t index = (uint32_t)sdl_keycode & ~SCANCODE_BIT;
        code = index < 512 ? m_scancode_xlat[index] : 0;
    } else if (sdl_keycode >= 0 && sdl_keycode < 128) {
        code = m_keycode_xlat[sdl_keycode];
        int32_t low = sdl_keycode & 0xFF;
        ch = (low >= 32 && low <= 122) ? low : 0;
    }
    if (m_textinput_on && code >= 32 && code <= 122) {
        code = KEY_TEXT_MARKER;
    }
    if (character != nullptr) {
        *character = ch;
    }
    return code;
}

// Text input stays on for as long as a field takes text: stopping it throws away the text of
// the keys already queued, and a typist faster than the frames loses letters.
void Hw_Textinput_Start(void)
{
    if (m_textinput_on) return;
    SDL_StartTextInput();
    m_textinput_on = 1;
}

void Hw_Textinput_Stop(void)
{
    SDL_StopTextInput();
    m_textinput_on = 0;
}

int Hw_Textinput_Active(void) { return m_textinput_on; }

namespace {

// While a recording runs, what comes in a pass waits here and the game is handed one a pass, the
// one the frame records: the player's keys, the script's and the run's events in their order.
constexpr int HELD_KEYS_SIZE = KEYBOARD_BUFFER_SIZE;
struct Held_Keys {
    int32_t entries[HELD_KEYS_SIZE];
    int read_index;
    int write_index;
    uint32_t dropped;
};
Held_Keys m_held_keys = {};
// The key handed to the game in this pass (packed, 0 for none), and set while it is handed over.
uint32_t m_pass_key = 0;
bool m_handing_over = false;

// False when the queue is full: the press is dropped, as a full keyboard buffer drops it.
bool Hold_Key(int32_t packed)
{
    Held_Keys &held = m_held_keys;
    const int next = (held.write_index + 1) % HELD_KEYS_SIZE;
    if (next == held.read_index) {
        held.dropped += 1;
        return false;
    }
    held.entries[held.write_index] = packed;
    held.write_index = next;
    return true;
}

}  // namespace

void Platform_Carry_Out_Run_Event(int32_t event)
{
    switch (event) {
    case RUN_EVENT_UNATTENDED:
    case RUN_EVENT_ATTENDED:
        if (platform_services.unattended_wait != nullptr)
            platform_services.unattended_wait(event == RUN_EVENT_UNATTENDED);
        break;
    case RUN_EVENT_QUIT: Request_Quit(); break;
    case RUN_EVENT_NOBODY_DRIVES:
        if (platform_services.nobody_drives != nullptr) platform_services.nobody_drives();
        break;
    default: break;
    }
}

int Platform_Is_Run_Event(uint32_t packed)
{
    const uint32_t code = packed & 0xFFu;
    return (packed & ~0xFFu) == 0 && code >= RUN_EVENT_FIRST && code <= RUN_EVENT_LAST;
}

void Platform_Run_Event(int32_t event)
{
    // A quit is never dropped: behind a full queue it is carried out at once, unrecorded.
    if (Platform_Record_Active() && Hold_Key(event)) return;
    Platform_Carry_Out_Run_Event(event);
}

void Platform_Hand_Over_Held_Key(void)
{
    m_pass_key = 0;
    Held_Keys &held = m_held_keys;
    if (held.read_index == held.write_index) return;
    const int32_t packed = held.entries[held.read_index];
    held.read_index = (held.read_index + 1) % HELD_KEYS_SIZE;
    m_pass_key = (uint32_t)packed;
    if (Platform_Is_Run_Event((uint32_t)packed)) {
        // The game where it was asked to quit, noted in the frame that holds the quit: a playback
        // that stops there, the game going on, is judged by it.
        if (packed == RUN_EVENT_QUIT) Platform_Replay_Note_Game(REPLAY_NOTE_AT_QUIT);
        Platform_Carry_Out_Run_Event(packed);
        return;
    }
    m_handing_over = true;
    Platform_Keyboard_Buffer_Add_Key_Press(packed & 0xFF, packed & (int32_t)0xFFFF0000u, (packed >> 8) & 0xFF);
    m_handing_over = false;
}

uint32_t Platform_Pass_Key(void) { return m_pass_key; }

void Platform_Keyboard_Buffer_Add_Key_Press(int32_t code, int32_t modifiers, int32_t character)
{
    if (code == KEY_TEXT_MARKER) {
        return;
    }
    Note_Player_Input();
    if (Platform_Record_Active() && !m_handing_over) {
        Hold_Key(code | modifiers | ((character & 0xFF) << 8));
        return;
    }
    Platform_Keyboard_Buffer &kb = platform_keyboard_buffer;
    int32_t next = (kb.write_index + 1) % KEYBOARD_BUFFER_SIZE;
    if (next == kb.read_index) {
        // Full: a wrapped write index would make 256 unread presses look like none.
        kb.dropped += 1;
        return;
    }
    kb.entries[kb.write_index] = code | modifiers | ((character & 0xFF) << 8);
    kb.write_index = next;
    key_pressed = 1;
}

int Platform_Keyboard_Buffer_Pending_Count(void)
{
    const Platform_Keyboard_Buffer &kb = platform_keyboard_buffer;
    return (kb.write_index - kb.read_index + KEYBOARD_BUFFER_SIZE) % KEYBOARD_BUFFER_SIZE;
}

int32_t Platform_Keyboard_Buffer_Peek_Latest(void)
{
    const Platform_Keyboard_Buffer &kb = platform_keyboard_buffer;
    if (kb.write_index == kb.read_index) {
        return 0;
    }
    return kb.entries[(kb.write_index + KEYBOARD_BUFFER_SIZE - 1) % KEYBOARD_BUFFER_SIZE];
}

void Platform_Keyboard_Buffer_Clear(void)
{
    platform_keyboard_buffer.write_index = 0;
    platform_keyboard_buffer.read_index = 0;
}

void Platform_Drop_Typed_Keys(void)
{
    Platform_Keyboard_Buffer_Clear();
    // While a recording runs, the keys typed and not yet handed over wait in the held queue: they
    // are dropped too, as they would be from the buffer unrecorded, so that they never answer what
    // the game asks next. The run's events stay.
    Held_Keys &held = m_held_keys;
    int kept = held.read_index;
    for (int at = held.read_index; at != held.write_index; at = (at + 1) % HELD_KEYS_SIZE) {
        if (!Platform_Is_Run_Event((uint32_t)held.entries[at])) continue;
        held.entries[kept] = held.entries[at];
        kept = (kept + 1) % HELD_KEYS_SIZE;
    }
    held.write_index = kept;
}

void Kbd_Set_Pressed(int32_t code, int32_t modifiers, int down)
{
    platform_keyboard_buffer.modifiers = modifiers;
    if (code >= 1 && code <= 185) {
        uint8_t bit = (uint8_t)(1u << (code % 8));
        if (down) {
            platform_keyboard_buffer.held[code / 8] |= bit;
        } else {
            platform_keyboard_buffer.held[code / 8] &= (uint8_t)~bit;
        }
    }
}

int Kbd_Is_Pressed(int32_t code, int32_t required_modifiers, int32_t forbidden_modifiers)
{
    if (code < 1 || code > 185) {
        return 0;
    }
    int32_t mods = platform_keyboard_buffer.modifiers;
    if ((mods & required_modifiers) != required_modifiers || (mods & forbidden_modifiers) != 0) {
        return 0;
    }
    return (platform_keyboard_buffer.held[code / 8] >> (code % 8)) & 1;
}

int32_t Mod_Xlat(uint32_t sdl_modifiers)
{
    int32_t bits = 0;
    if (sdl_modifiers & KMOD_SHIFT) bits |= KEY_MOD_SHIFT;
    if (sdl_modifiers & KMOD_ALT) bits |= KEY_MOD_ALT;
    if (sdl_modifiers & KMOD_CTRL) bits |= KEY_MOD_CTRL;
    return bits;
}

void Platform_Keyboard_Event(const SDL_Event *event)
{
    if (event->type == SDL_KEYDOWN) {
        const SDL_Keysym &key = event->key.keysym;
        uint32_t mods = key.mod;
        if ((mods & KMOD_CTRL) && (mods & KMOD_ALT) && (mods & KMOD_SHIFT) && key.sym == SDLK_q) {
            SDL_Event quit;
            std::memset(&quit, 0, sizeof(quit));
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
            return;
        }
        if ((mods & KMOD_ALT) && (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER)) {
            if (!event->key.repeat) {
                sdl2_Toggle_Fullscreen();
            }
            m_hotkey_keycode = key.sym;
            return;
        }
        int32_t character = 0;
        int32_t code = Platform_Translate_Keycode(key.sym, &character);
        int32_t modifiers = Mod_Xlat(mods);
        if (code >= 1 && code <= 185) {
            Platform_Keyboard_Buffer_Add_Key_Press(code, modifiers, character);
        }
        Kbd_Set_Pressed(code, modifiers, 1);
    } else if (event->type == SDL_KEYUP) {
        const SDL_Keysym &key = event->key.keysym;
        if (m_hotkey_keycode != 0 && key.sym == m_hotkey_keycode) {
            m_hotkey_keycode = 0;
            return;
        }
        int32_t code = Platform_Translate_Keycode(key.sym, nullptr);
        Kbd_Set_Pressed(code, Mod_Xlat(key.mod), 0);
    } else if (event->type == SDL_TEXTINPUT) {
        if (!m_textinput_on) {
            return;
        }
        uint8_t first = (uint8_t)event->text.text[0];
        // Only printable ASCII is typed into the engine's text boxes.
        if (first < 32 || first > 126) {
            return;
        }
        Platform_Keyboard_Buffer_Add_Key_Press(0, 0, first);
    }
}

// ---------------------------------------------------------------- mouse

namespace {
// The buttons held as the game reads them until the next event pass, taken once at the pass's end:
// what a frame records, and what a playback gives back.
int16_t m_pass_buttons = 0;
}  // namespace

void Platform_Take_Pass_Buttons(void)
{
    int16_t state = 0;
    if (platform_mouse_input_enabled) {
        uint32_t buttons = SDL_GetMouseState(nullptr, nullptr);
        if (buttons & SDL_BUTTON(SDL_BUTTON_RIGHT)) {
            state = 2;
        } else if (buttons & SDL_BUTTON(SDL_BUTTON_LEFT)) {
            state = 1;
        }
    }
    if (m_synthetic_reads > 0) {
        state = (int16_t)(state | m_synthetic_button);
        m_synthetic_reads -= 1;
        if (m_synthetic_reads == 0) {
            m_synthetic_button = 0;
        }
    }
    m_pass_buttons = state;
}

void Platform_Set_Pass_Buttons(int16_t buttons) { m_pass_buttons = (int16_t)(buttons & 3); }

int16_t Platform_Get_Mouse_Button_State(void) { return m_pass_buttons; }

void Platform_Playback_Hands_Over(void)
{
    Platform_Keyboard_Buffer_Clear();
    key_pressed = 0;
    m_pass_buttons = 0;
    platform_frame_mouse_buttons = 0;
    if (platform_services.drop_clicks != nullptr) platform_services.drop_clicks();
    // The focus may have come while the playback ran: the mouse is the player's as in any run.
    if (sdl2_window != nullptr && (SDL_GetWindowFlags(sdl2_window) & SDL_WINDOW_INPUT_FOCUS) != 0)
        Platform_Mouse_Input_Enable();
    m_awaiting_player = true;
    m_hand_overs += 1;
    // The time without input that starts the main menu's demo is the player's alone, counted from
    // here as from the menu's entry.
    Platform_Demo_Reset_Idle_Timer();
}

uint32_t Platform_Hand_Overs(void) { return m_hand_overs; }

void Platform_Set_Synthetic_Mouse_Button(int16_t button)
{
    if (button != 0) Note_Player_Input();
    m_synthetic_button = button;
    m_synthetic_reads = button == 0 ? 0 : 4;
}

int Platform_Window_To_Game(int wx, int wy, int *gx, int *gy)
{
    return Viewport_Window_To_Game(&sdl2_viewport, wx, wy, gx, gy);
}

void Platform_Game_To_Window(int gx, int gy, int *wx, int *wy)
{
    Viewport_Game_To_Window(&sdl2_viewport, gx, gy, wx, wy);
}

void Platform_Warp_Mouse(int gx, int gy)
{
    m_warp_guard_until = Platform_Get_Millies() + 100;
    int wx = 0;
    int wy = 0;
    Platform_Game_To_Window(gx, gy, &wx, &wy);
    if (m_relative_mode) {
        m_relative_x = (int16_t)gx;
        m_relative_y = (int16_t)gy;
        m_relative_remainder_x = 0;
        m_relative_remainder_y = 0;
    }
    if (sdl2_window != nullptr) {
        SDL_WarpMouseInWindow(sdl2_window, wx, wy);
    }
}

void Platform_Mouse_Input_Enable(void) { platform_mouse_input_enabled = 1; }

void Platform_Mouse_Input_Disable(void) { platform_mouse_input_enabled = 0; }

int Platform_HW_Cursor_Active(void)
{
    if (m_hw_cursor_decision < 0) {
        const char *value = std::getenv("TOLVA_HW_CURSOR");
        if (value != nullptr && std::strcmp(value, "0") == 0) {
            m_hw_cursor_decision = 0;
            m_overlay_decision = 0;
        } else if (value != nullptr && std::strcmp(value, "1") == 0) {
            m_hw_cursor_decision = 1;
            m_overlay_decision = 0;
        } else {
            m_hw_cursor_decision = 1;
            m_overlay_decision = 1;
        }
    }
    return m_hw_cursor_decision;
}

int sdl2_Cursor_Overlay_Active(void)
{
    Platform_HW_Cursor_Active();
    return m_overlay_decision;
}

int sdl2_Mouse_Is_Relative(void) { return m_relative_mode; }

void sdl2_Mouse_Relative_Set(int gx, int gy)
{
    m_relative_x = (int16_t)gx;
    m_relative_y = (int16_t)gy;
    m_relative_remainder_x = 0;
    m_relative_remainder_y = 0;
}

void sdl2_Mouse_Confine_Update(void)
{
    if (sdl2_window == nullptr) {
        return;
    }
    if (!pfl_mouse_grabbed) {
        SDL_SetWindowMouseRect(sdl2_window, nullptr);
        return;
    }
    SDL_Rect rect;
    Viewport_Image_Rect_In_Window(&sdl2_viewport, &rect.x, &rect.y, &rect.w, &rect.h);
    if (SDL_SetWindowMouseRect(sdl2_window, &rect) != 0) {
        PFL_LOG(SEV_WARN, "graphics: could not confine the mouse to the image %d,%d %dx%d: %s", rect.x, rect.y, rect.w,
                rect.h, SDL_GetError());
    }
}

void sdl2_Mouse_Keep_On_Image(int wx, int wy)
{
    if (!pfl_mouse_grabbed || sdl2_window == nullptr) {
        return;
    }
    int x = 0, y = 0, w = 0, h = 0;
    Viewport_Image_Rect_In_Window(&sdl2_viewport, &x, &y, &w, &h);
    int cx = wx < x ? x : (wx > x + w - 1 ? x + w - 1 : wx);
    int cy = wy < y ? y : (wy > y + h - 1 ? y + h - 1 : wy);
    if (cx != wx || cy != wy) {
        SDL_WarpMouseInWindow(sdl2_window, cx, cy);
    }
}

void sdl2_Mouse_Grab(void)
{
    if (pfl_mouse_grabbed) {
        return;
    }
    if (Platform_HW_Cursor_Active() && !sdl2_Is_Fullscreen()) {
        return;
    }
    pfl_mouse_grabbed = 1;
    if (!Platform_HW_Cursor_Active()) {
        SDL_ShowCursor(SDL_DISABLE);
    }
    Set_Grab(1);
}

void sdl2_Mouse_Release(void)
{
    if (!pfl_mouse_grabbed) {
        return;
    }
    pfl_mouse_grabbed = 0;
    if (!Platform_HW_Cursor_Active()) {
        SDL_ShowCursor(SDL_ENABLE);
    }
    Set_Grab(0);
}

void Platform_HW_Cursor_Refresh(void)
{
    if (!Platform_HW_Cursor_Active()) {
        return;
    }
    int image = Engine_Pointer_Image();
    int width = 16;
    int height = 16;
    Viewport_Game_Size_In_Drawable(&sdl2_viewport, 16, 16, &width, &height);
    if (image == m_cursor_image && width == m_cursor_width && height == m_cursor_height) {
        return;
    }
    m_cursor_image = image;
    m_cursor_width = width;
    m_cursor_height = height;
    if (image == 0) {
        SDL_ShowCursor(SDL_DISABLE);
        return;
    }
    const uint8_t *images = (platform_services.mouse_palette != nullptr) ? *platform_services.mouse_palette : nullptr;
    if (images == nullptr || image < 1 || image > 16) {
        m_cursor_image = -1;
        return;
    }
    const uint8_t *pixels = images + (image - 1) * 256;
    SDL_Surface *surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        m_cursor_image = -1;
        return;
    }
    SDL_LockSurface(surface);
    for (int i = 0; i < height; ++i) {
        uint32_t *row = (uint32_t *)(void *)((uint8_t *)surface->pixels + i * surface->pitch);
        for (int j = 0; j < width; ++j) {
            uint8_t index = pixels[(j * 16 / width) * 16 + (i * 16 / height)];
            if (index == 0) {
                row[j] = 0;
            } else {
                const uint8_t *c = &platform_palette_buffer[index * 4];
                row[j] = 0xFF000000u | ((uint32_t)c[0] << 16) | ((uint32_t)c[1] << 8) | c[2];
            }
        }
    }
    SDL_UnlockSurface(surface);
    SDL_Cursor *cursor = SDL_CreateColorCursor(surface, 0, 0);
    if (m_overlay_decision && sdl2_renderer != nullptr) {
        if (m_overlay_texture != nullptr) {
            SDL_DestroyTexture(m_overlay_texture);
        }
        m_overlay_texture = SDL_CreateTextureFromSurface(sdl2_renderer, surface);
        if (m_overlay_texture != nullptr) {
            SDL_SetTextureBlendMode(m_overlay_texture, SDL_BLENDMODE_BLEND);
            m_overlay_width = width;
            m_overlay_height = height;
        }
    }
    SDL_FreeSurface(surface);
    if (cursor != nullptr) {
        SDL_ShowCursor(SDL_ENABLE);
        SDL_SetCursor(cursor);
        if (m_cursor != nullptr) {
            SDL_FreeCursor(m_cursor);
        }
        m_cursor = cursor;
    }
}

void sdl2_Cursor_Overlay_Draw(void)
{
    if (!m_overlay_decision || !m_relative_mode || m_overlay_texture == nullptr || sdl2_renderer == nullptr ||
        Engine_Pointer_Image() == 0) {
        return;
    }
    SDL_Rect rect;
    rect.x = sdl2_viewport.image_x + Engine_Pointer_X() * sdl2_viewport.image_width / PLATFORM_GAME_WIDTH;
    rect.y = sdl2_viewport.image_y + Engine_Pointer_Y() * sdl2_viewport.image_height / PLATFORM_GAME_HEIGHT;
    rect.w = m_overlay_width;
    rect.h = m_overlay_height;
    SDL_RenderCopy(sdl2_renderer, m_overlay_texture, nullptr, &rect);
}

void Platform_Maybe_Move_Mouse(void)
{
    // A recording keeps the pointer of each event pass, so the game's pointer moves only in one
    // while a recording or a playback runs.
    if (Engine_Pointer_Image() == 0 || Platform_Record_Active() || Platform_Replay_Active()) {
        return;
    }
    int gx = 0;
    int gy = 0;
    if (Platform_Get_Millies() < m_warp_guard_until) {
        gx = Engine_Pointer_X();
        gy = Engine_Pointer_Y();
    } else if (m_relative_mode) {
        Take_Relative_Motion();
        gx = m_relative_x;
        gy = m_relative_y;
    } else {
        int wx = 0;
        int wy = 0;
        SDL_GetMouseState(&wx, &wy);
        Platform_Window_To_Game(wx, wy, &gx, &gy);
        sdl2_Mouse_Keep_On_Image(wx, wy);
    }
    Input_Metrics_Note_Poll(gx, gy);
    bool moved = gx != m_last_move_x || gy != m_last_move_y;
    m_last_move_x = gx;
    m_last_move_y = gy;
    if (Platform_HW_Cursor_Active()) {
        if (platform_services.pointer_x != nullptr) *platform_services.pointer_x = (int16_t)gx;
        if (platform_services.pointer_y != nullptr) *platform_services.pointer_y = (int16_t)gy;
        if (platform_services.check_mouse_shape != nullptr && platform_services.mouse_list_count != nullptr &&
            platform_services.mouse_list_count() > 1) {
            platform_services.check_mouse_shape((int16_t)gx, (int16_t)gy);
        }
        Platform_HW_Cursor_Refresh();
        if (moved && m_overlay_decision && m_relative_mode) {
            Input_Metrics_Set_Reason("cursor");
            Platform_Video_Update();
        }
        return;
    }
    if (!moved) {
        return;
    }
    bool enabled = platform_services.mouse_enabled != nullptr && *platform_services.mouse_enabled == 1;
    if (enabled && platform_services.restore_mouse_on_page != nullptr) {
        platform_services.restore_mouse_on_page();
    }
    if (platform_services.pointer_x != nullptr) *platform_services.pointer_x = (int16_t)gx;
    if (platform_services.pointer_y != nullptr) *platform_services.pointer_y = (int16_t)gy;
    if (enabled) {
        if (platform_services.check_mouse_shape != nullptr && platform_services.mouse_list_count != nullptr &&
            platform_services.mouse_list_count() > 1) {
            platform_services.check_mouse_shape((int16_t)gx, (int16_t)gy);
        }
        if (platform_services.save_mouse_on_page != nullptr)
            platform_services.save_mouse_on_page((int16_t)gx, (int16_t)gy);
        if (platform_services.draw_mouse_on_page != nullptr)
            platform_services.draw_mouse_on_page((int16_t)gx, (int16_t)gy);
        Input_Metrics_Set_Reason("cursor");
        Platform_Video_Update();
        // The page itself stays clean: the pointer is drawn only for this present.
        if (platform_services.restore_mouse_on_page != nullptr) platform_services.restore_mouse_on_page();
    }
}

// ---------------------------------------------------------------- events

void Platform_Window_Event(const SDL_Event *event)
{
    switch (event->window.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED: Platform_Video_Update(); break;
    case SDL_WINDOWEVENT_ENTER:
    case SDL_WINDOWEVENT_LEAVE: SDL_GetMouseState(nullptr, nullptr); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        PFL_LOG(SEV_INFO, "graphics: focus gained");
        Platform_Mouse_Input_Enable();
        if (sdl2_Is_Fullscreen()) {
            sdl2_Mouse_Grab();
            sdl2_Mouse_Confine_Update();
        }
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        PFL_LOG(SEV_INFO, "graphics: focus lost");
        Platform_Mouse_Input_Disable();
        break;
    default: break;
    }
}

namespace {
void Simulated_Pass(void);

// A window event, counted in the frame and handled when it is our window's.
void Window_Event(const SDL_Event &event)
{
    m_frame.window_events += 1;
    if (sdl2_window != nullptr && event.window.windowID == SDL_GetWindowID(sdl2_window)) Platform_Window_Event(&event);
}
}  // namespace

void Platform_Event_Handler(void)
{
    Simulated_Pass();
    uint64_t now = Platform_Get_Millies();
    if (m_previous_pass_ms != 0) {
        uint64_t interval = now - m_previous_pass_ms;
        m_frame.interval_sum += interval;
        if (interval > m_frame.interval_max) {
            m_frame.interval_max = interval;
        }
    }
    m_previous_pass_ms = now;
    m_frame.passes += 1;
    Check_Unheard_Quit();
    Input_Metrics_Note_Tick(now);
    if (m_quit_signal != 0) {
        m_quit_signal = 0;
        SDL_Event quit = {};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }

    if (Platform_Replay_Active()) {
        // A real key or button press takes over from the replay; the window's own events (its focus,
        // its size) are the window's as in any run; other input is dropped. The key that stops it is
        // taken by the stop; the click is the player's first, and acts on what it is over however
        // short it was: it stays queued for this pass's events below.
        SDL_PumpEvents();
        SDL_Event queued;
        while (SDL_PeepEvents(&queued, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
            if (queued.type == SDL_MOUSEBUTTONDOWN) {
                PFL_LOG(SEV_INFO, "REPLAY: cancelled by user input");
                Platform_Replay_Stop();
                Note_Player_Input();
                break;
            }
            if (queued.type == SDL_KEYDOWN) {
                PFL_LOG(SEV_INFO, "REPLAY: cancelled by user input");
                Platform_Replay_Stop();
                SDL_PeepEvents(&queued, 1, SDL_GETEVENT, queued.type, queued.type);
                Note_Player_Input();
                STU_Log_Pump();
                return;
            }
            if (queued.type == SDL_QUIT) {
                Platform_Replay_Stop();
                break;
            }
            SDL_PeepEvents(&queued, 1, SDL_GETEVENT, queued.type, queued.type);
            if (queued.type == SDL_WINDOWEVENT) Window_Event(queued);
        }
        if (Platform_Replay_Active() && Replay_Inject_Frame()) {
            STU_Log_Pump();
            return;
        }
    }

    SDL_PumpEvents();
    SDL_Event event;
    // While a recording runs, a click ends the pass: the frame holds one pointer position, so the
    // pointer stays where the click was, and what came after it waits for the next pass.
    bool clicked = false;
    while (!clicked && SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            // SIGTERM and SIGINT arrive here too (the program's handler turns them into this
            // event): with nothing registered to carry the quit out, the program would never end.
            if (platform_services.quit_requested == nullptr)
                End_Unheard_Quit("nothing is registered to take the program out");
            // The game ends through its orderly way out, so recording and capture finish properly.
            Platform_Run_Event(RUN_EVENT_QUIT);
            break;
        case SDL_WINDOWEVENT: Window_Event(event); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            m_frame.key_events += 1;
            Platform_Keyboard_Event(&event);
            break;
        case SDL_MOUSEBUTTONDOWN: {
            m_frame.button_down_events += 1;
            if (!platform_mouse_input_enabled) {
                break;
            }
            sdl2_Mouse_Grab();
            int x = event.button.x;
            int y = event.button.y;
            if (m_relative_mode) {
                Relative_Window_Position(&x, &y);
            }
            if (event.button.button == SDL_BUTTON_LEFT || event.button.button == SDL_BUTTON_RIGHT) Note_Player_Input();
            if (event.button.button == SDL_BUTTON_LEFT) {
                platform_frame_mouse_buttons |= 1;
                if (platform_services.user_mouse_handler != nullptr)
                    platform_services.user_mouse_handler(1, (int16_t)x, (int16_t)y);
            } else if (event.button.button == SDL_BUTTON_RIGHT) {
                platform_frame_mouse_buttons |= 2;
                if (platform_services.user_mouse_handler != nullptr)
                    platform_services.user_mouse_handler(2, (int16_t)x, (int16_t)y);
            } else if (event.button.button == SDL_BUTTON_MIDDLE) {
                sdl2_Mouse_Release();
            }
            clicked = Platform_Record_Active() && event.button.button != SDL_BUTTON_MIDDLE;
            break;
        }
        case SDL_MOUSEMOTION: m_frame.motion_events += 1; break;
        case SDL_MOUSEBUTTONUP: m_frame.button_up_events += 1; break;
        default: m_frame.other_events += 1; break;
        }
    }

    if (platform_mouse_input_enabled && !clicked) {
        int wx = 0;
        int wy = 0;
        if (m_relative_mode) {
            Take_Relative_Motion();
            Relative_Window_Position(&wx, &wy);
        } else {
            SDL_GetMouseState(&wx, &wy);
        }
        if (wx != 0 || wy != 0) {
            Pointer_Update_From_Window(wx, wy);
            m_frame.pointer_updates += 1;
        }
    }

    if (platform_services.frame != nullptr) {
        platform_services.frame();
    }
    STU_Log_Pump();
    Platform_Hand_Over_Held_Key();
    Platform_Take_Pass_Buttons();
    if (Platform_Record_Active()) {
        Replay_Capture_Frame();
    }
    platform_frame_mouse_buttons = 0;
}

void Platform_Register_Frame_Callback(void (*callback)(void))
{
    Platform_Services services = platform_services;
    services.frame = callback;
    Platform_Set_Services(services);
}

void Platform_Pump_Events(void)
{
    Input_Metrics_Note_Tick(Platform_Get_Millies());
    SDL_PumpEvents();
    Platform_Maybe_Move_Mouse();
}

void DBG_Frame_Reset(void)
{
    m_frame_counter += 1;
    m_frame = {};
}

uint64_t DBG_Frame_Count(void) { return m_frame_counter; }

void sdl2_PFL_Shutdown(void)
{
    // A quit signal that came while the program was already on its way out never reaches an event
    // pass: the log still says it came.
    if (m_quit_signal != 0) {
        m_quit_signal = 0;
        PFL_LOG(SEV_INFO, "graphics: a quit signal came while the program was ending");
    }
    if (m_cursor != nullptr) {
        SDL_FreeCursor(m_cursor);
        m_cursor = nullptr;
    }
    if (m_overlay_texture != nullptr) {
        SDL_DestroyTexture(m_overlay_texture);
        m_overlay_texture = nullptr;
    }
    m_cursor_image = -1;
    pfl_mouse_grabbed = 0;
    m_relative_mode = 0;
}

// ---------------------------------------------------------------- clocks

namespace {
int m_simulated_clock = 0;
// While the clock is simulated it stands still but for the sleeps it skips (and a millisecond for
// an input pass that no sleep came before): its reading then depends on what the run did, never
// on how fast the machine did it. The offset carries the clock on from that reading when the
// real clock takes over again, so it never goes back.
uint64_t m_simulated_millies = 0;
int64_t m_real_offset = 0;
int m_slept_since_pass = 1;

// A steady clock of the process rather than SDL's tick count: SDL restarts its count at
// SDL_Quit, and exit handlers (capture, metrics) still measure time after that.
uint64_t Real_Millies(void)
{
    static const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    return (uint64_t)std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
        .count();
}

void Skip_Millies(uint64_t ms)
{
    m_simulated_millies += ms;
    m_slept_since_pass = 1;
}

// An input pass on the simulated clock: one that no sleep came before moves the clock on by a
// millisecond, so that a screen which polls without waiting still reaches a scenario's deadline.
void Simulated_Pass(void)
{
    if (!m_simulated_clock) return;
    if (!m_slept_since_pass) m_simulated_millies += 1;
    m_slept_since_pass = 0;
}
}  // namespace

void Platform_Set_Simulated_Clock(int on)
{
    on = on ? 1 : 0;
    if (on == m_simulated_clock) return;
    if (on) {
        m_simulated_millies = (uint64_t)((int64_t)Real_Millies() + m_real_offset);
        m_slept_since_pass = 1;
    } else {
        m_real_offset = (int64_t)m_simulated_millies - (int64_t)Real_Millies();
    }
    m_simulated_clock = on;
}
int Platform_Simulated_Clock(void) { return m_simulated_clock; }

namespace {
uint64_t (*m_clock_override)(void) = nullptr;
}

void Platform_Set_Clock(uint64_t (*clock)(void)) { m_clock_override = clock; }

uint64_t Platform_Get_Millies(void)
{
    if (m_clock_override != nullptr) return m_clock_override();
    if (m_simulated_clock) return m_simulated_millies;
    return (uint64_t)((int64_t)Real_Millies() + m_real_offset);
}

uint64_t Platform_Get_Micros(void)
{
    static int started = 0;
    static uint64_t base = 0;
    uint64_t frequency = SDL_GetPerformanceFrequency();
    uint64_t micros;
    if (frequency == 0) {
        micros = SDL_GetTicks64() * 1000;
    } else {
        uint64_t counter = SDL_GetPerformanceCounter();
        // Whole seconds and the remainder apart, so counter x 1,000,000 never overflows.
        micros = (counter / frequency) * 1000000 + (counter % frequency) * 1000000 / frequency;
    }
    if (!started) {
        started = 1;
        base = micros;
    }
    return micros - base;
}

uint32_t Read_System_Clock_Timer(void)
{
    // The clock seeds the random generator at start-up, when the process clock is still near
    // zero: a start offset taken from the time of day makes each run's seed differ. Only
    // differences of this clock carry meaning, and it wraps anyway.
    static const uint32_t start_offset = (uint32_t)((uint64_t)time(nullptr) * 1000000u);
    return (uint32_t)(Platform_Get_Millies() * 1000) + start_offset;
}

void Platform_Sleep_Millies(uint32_t ms)
{
    if (m_simulated_clock) {
        Skip_Millies(ms);
        return;
    }
    SDL_Delay(ms);
}

void Platform_Wait_Event_Millies(uint32_t ms)
{
    if (ms == 0) {
        return;
    }
    if (m_simulated_clock) {
        Skip_Millies(ms);
        return;
    }
    const char *driver = SDL_GetCurrentVideoDriver();
    bool can_wake = sdl2_window != nullptr && driver != nullptr && std::strcmp(driver, "dummy") != 0 &&
                    std::strcmp(driver, "offscreen") != 0;
    if (!can_wake) {
        // SDL would poll every millisecond here: nothing but the deadline can end the wait.
        SDL_Delay(ms);
        return;
    }
    // Events left for the game's input poll would end every wait at once.
    if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        SDL_Delay(1);
        return;
    }
    SDL_WaitEventTimeout(nullptr, ms > (uint32_t)INT32_MAX ? INT32_MAX : (int)ms);
}
