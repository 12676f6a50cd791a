// A playback in a window: the window's own events (its focus, its size) are the window's while the
// playback plays, as in any run, and at its stop the mouse is the player's when the window has the
// focus, whether or not its focus event ever reached the program.
#include <SDL.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "Platform_Services.h"
#include "Replay.h"
#include "Test_Requirements.h"
#include "Test_Temp_Dir.h"
#include "sdl2_Init.h"
#include "sdl2_PFL.h"
#include "sdl2_Video.h"

extern char **environ;

// SDL's D-Bus set-up for a window on a real window system keeps libdbus's connection and type tables
// until exit, as tools/lsan-system-libraries.supp says for the program: under the leak checker, that
// memory is the library's, not ours.
extern "C" const char *__lsan_default_suppressions(void) { return "leak:libdbus-1.so\n"; }

namespace {

// A recording of frames frames in which the pointer stands still and nothing is pressed.
std::string Still_Recording(int frames)
{
    std::string text = "# Tolva Replay v2\n# random_seed=0\n# screen_scale=1\n# scale_mode=integer\n"
                       "# aspect_ratio=16:10\n# frame_count=" +
                       std::to_string(frames) +
                       "\n# idx,timestamp_ms,delta_ms,mouse_x,mouse_y,mouse_buttons,key_pressed,key_count,keys...\n";
    for (int i = 0; i < frames; i++) text += std::to_string(i) + "," + std::to_string(i * 50) + ",50,30,40,0,0,0\n";
    return text;
}

void Push_Window_Event(SDL_WindowEventID event)
{
    SDL_Event pushed = {};
    pushed.type = SDL_WINDOWEVENT;
    pushed.window.event = (Uint8)event;
    pushed.window.windowID = SDL_GetWindowID(sdl2_window);
    SDL_PushEvent(&pushed);
}

// A virtual X server (Xvfb) of this test's own, on a display number it picks free; gone with it.
class Virtual_X_Server {
public:
    Virtual_X_Server()
    {
        int ends[2];
        if (pipe(ends) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, ends[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::string fd = std::to_string(ends[1]);
        const char *argv[] = {"Xvfb",    "-displayfd", fd.c_str(),   "-nolisten", "tcp",
                              "-screen", "0",          "640x480x24", nullptr};
        if (posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, const_cast<char *const *>(argv), environ) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(ends[1]);
        // The server writes its display's number once it takes clients; an end of the pipe before
        // the line is a server that did not start.
        std::string number;
        char c = 0;
        while (m_pid > 0 && read(ends[0], &c, 1) == 1 && c != '\n') number += c;
        close(ends[0]);
        if (c == '\n' && !number.empty()) m_display = ":" + number;
    }
    ~Virtual_X_Server()
    {
        if (m_pid <= 0) return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    const std::string &Display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

// SDL's video on a driver the test names, with a window and a software renderer in the platform's
// place: the window whose events the platform handles.
class Playback_Window : public testing::Test {
protected:
    // The window system a test starts for its window, if any: it outlives the window.
    std::unique_ptr<Virtual_X_Server> server;
    Test_Temp_Dir dir;
    Viewport saved_viewport = sdl2_viewport;
    bool video = false;

    void SetUp() override
    {
        Platform_Set_Services({});
        Platform_Mouse_Input_Disable();
    }

    bool Open(const char *driver)
    {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        video = true;
        sdl2_window = SDL_CreateWindow("playback window", 0, 0, 640, 400, SDL_WINDOW_RESIZABLE);
        if (sdl2_window != nullptr) sdl2_renderer = SDL_CreateRenderer(sdl2_window, -1, SDL_RENDERER_SOFTWARE);
        if (sdl2_renderer == nullptr) return false;
        sdl2_Viewport_Refresh();
        return true;
    }

    void Play(int frames)
    {
        const std::string path = dir / "still.rpl";
        Write_Text(path, Still_Recording(frames));
        ASSERT_EQ(Platform_Replay_Start(path.c_str()), 0);
    }

    void TearDown() override
    {
        Platform_Replay_Stop();
        Platform_Mouse_Input_Disable();
        if (sdl2_renderer != nullptr) SDL_DestroyRenderer(sdl2_renderer);
        sdl2_renderer = nullptr;
        if (sdl2_window != nullptr) SDL_DestroyWindow(sdl2_window);
        sdl2_window = nullptr;
        if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        sdl2_viewport = saved_viewport;
        Platform_Set_Services({});
    }
};

}  // namespace

// While a playback plays, the focus the window gains or loses turns the mouse on or off, and a new
// size lays the game's image out in the window anew, before the playback stops. At the stop a
// window without the focus leaves the mouse off.
TEST_F(Playback_Window, WhileAPlaybackPlaysTheWindowsOwnEventsAreHandled)
{
    ASSERT_TRUE(Open("dummy")) << SDL_GetError();
    Play(6);
    struct Focus_Case {
        const char *what;
        SDL_WindowEventID event;
        int mouse;
    };
    const Focus_Case cases[] = {
        {"focus gained", SDL_WINDOWEVENT_FOCUS_GAINED, 1},
        {"focus lost", SDL_WINDOWEVENT_FOCUS_LOST, 0},
    };
    for (const Focus_Case &c : cases) {
        Push_Window_Event(c.event);
        Platform_Event_Handler();
        EXPECT_EQ(platform_mouse_input_enabled, c.mouse) << c.what;
    }
    ASSERT_EQ(sdl2_viewport.window_width, 640);
    SDL_SetWindowSize(sdl2_window, 1280, 800);
    Platform_Event_Handler();
    EXPECT_EQ(sdl2_viewport.window_width, 1280) << "the size change";
    EXPECT_EQ(sdl2_viewport.window_height, 800) << "the size change";
    int gx = 0;
    int gy = 0;
    EXPECT_EQ(Platform_Window_To_Game(1279, 799, &gx, &gy), 1);
    EXPECT_EQ(gx, 319) << "the window's far corner is the image's";
    EXPECT_EQ(gy, 199);
    EXPECT_EQ(Platform_Replay_Active(), 1) << "each event was handled while the playback played";
    while (Platform_Replay_Active()) Platform_Event_Handler();
    EXPECT_EQ(platform_mouse_input_enabled, 0) << "a window without the focus at the stop";
}

// A window that has the focus at a playback's stop gives the player the mouse, though no focus event
// reached the program while the playback played. The window's focus needs a real window system:
// a virtual X server of the test's own.
TEST_F(Playback_Window, AtAPlaybacksStopTheMouseIsOnWhenTheWindowHasTheFocus)
{
    server = std::make_unique<Virtual_X_Server>();
    if (server->Display().empty()) TOLVA_SKIP_OR_FAIL("no virtual X server (Xvfb) could be started");
    const char *display = std::getenv("DISPLAY");
    const std::string saved_display = display != nullptr ? display : "";
    setenv("DISPLAY", server->Display().c_str(), 1);
    const bool opened = Open("x11");
    if (display != nullptr)
        setenv("DISPLAY", saved_display.c_str(), 1);
    else
        unsetenv("DISPLAY");
    if (!opened) TOLVA_SKIP_OR_FAIL(std::string("no window on the virtual X server: ") + SDL_GetError());
    ASSERT_EQ(SDL_SetWindowInputFocus(sdl2_window), 0) << SDL_GetError();
    // Until the window system has given it the focus; the time limit only ends a server that never does.
    const Uint64 limit = SDL_GetTicks64() + 20000;
    while ((SDL_GetWindowFlags(sdl2_window) & SDL_WINDOW_INPUT_FOCUS) == 0 && SDL_GetTicks64() < limit) {
        SDL_PumpEvents();
        SDL_Delay(5);
    }
    ASSERT_NE(SDL_GetWindowFlags(sdl2_window) & SDL_WINDOW_INPUT_FOCUS, 0u) << "the window never got the focus";
    // Its focus event never reaches the platform; the frames are played without an event pass.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    Play(2);
    while (Replay_Inject_Frame() != 0) {
    }
    ASSERT_EQ(Platform_Replay_Active(), 0);
    EXPECT_EQ(platform_mouse_input_enabled, 1);
}

// The player's own input stops a playback in a window. A click, however short, is the player's first
// and acts on what it is over: its press and release in one pass still reach the game. A key is
// taken by the stop and is left for nothing.
TEST_F(Playback_Window, APlayersClickThatStopsAPlaybackActsAndAKeyIsTakenByTheStop)
{
    ASSERT_TRUE(Open("dummy")) << SDL_GetError();
    static int16_t clicked = 0;
    Platform_Services services = {};
    services.user_mouse_handler = [](int16_t buttons, int16_t, int16_t) { clicked = (int16_t)(clicked | buttons); };
    Platform_Set_Services(services);
    struct Stop_Case {
        const char *what;
        Uint32 down;
        Uint32 up;
        int16_t clicked;
    };
    const Stop_Case cases[] = {
        {"a short left click", SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, 1},
        {"a short right click", SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, 2},
        {"a key", SDL_KEYDOWN, SDL_KEYUP, 0},
    };
    for (const Stop_Case &c : cases) {
        Play(20);
        Push_Window_Event(SDL_WINDOWEVENT_FOCUS_GAINED);
        Platform_Event_Handler();
        ASSERT_EQ(Platform_Replay_Active(), 1) << c.what;
        clicked = 0;
        Platform_Keyboard_Buffer_Clear();
        for (Uint32 type : {c.down, c.up}) {
            SDL_Event pushed = {};
            pushed.type = type;
            if (type == SDL_KEYDOWN || type == SDL_KEYUP) {
                pushed.key.windowID = SDL_GetWindowID(sdl2_window);
                pushed.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
                pushed.key.keysym.sym = SDLK_x;
                pushed.key.keysym.scancode = SDL_SCANCODE_X;
            } else {
                pushed.button.windowID = SDL_GetWindowID(sdl2_window);
                pushed.button.button = c.clicked == 2 ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT;
                pushed.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
                pushed.button.x = 100;
                pushed.button.y = 100;
            }
            SDL_PushEvent(&pushed);
        }
        Platform_Event_Handler();
        EXPECT_EQ(Platform_Replay_Active(), 0) << c.what << " stops the playback";
        EXPECT_EQ(clicked, c.clicked) << c.what;
        Platform_Event_Handler();
        EXPECT_EQ(Platform_Keyboard_Buffer_Pending_Count(), 0) << c.what << ": no key of the stop is left";
    }
}
