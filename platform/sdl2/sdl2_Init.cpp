/*
 * Brings SDL up and down for the game: window, renderer, frame surfaces, texture and sound, plus
 * error boxes and a log of the graphics setup. Start-up routes SDL's messages into the game's log
 * before SDL_Init, then creates each object from the one before it and keeps them in globals,
 * which stay null when a step fails so that later steps can test them. Shutdown releases them in
 * dependency order. The headless and script settings decide whether an error becomes a box or
 * stays as text on standard error and in the log.
 */
#include "sdl2_Init.h"

#include <SDL.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Input_Metrics.h"
#include "PFL_Perf.h"
#include "STU_GRAF.h"
#include "sdl2_Audio.h"
#include "sdl2_Log.h"
#include "sdl2_PFL.h"
#include "sdl2_Video.h"

#define INIT_LOG(severity, ...) SDL2_LOG("platform/sdl2/sdl2_Init", severity, LC_SDL2_INIT, __VA_ARGS__)

SDL_Window *sdl2_window = nullptr;
SDL_Renderer *sdl2_renderer = nullptr;
SDL_Surface *sdl2_surface_RGB666 = nullptr;
SDL_Surface *sdl2_surface_ARGB8888 = nullptr;
SDL_Texture *sdl2_texture = nullptr;
// Size asked for when the window is created. Startup_Platform replaces the height when the pixel
// aspect is 4:3.
int32_t sdl2_window_width = 1280;
int32_t sdl2_window_height = 800;
char sdl2_window_title[56] = "(Kel-Rasm) Velmora v1.31 - Rorerivuro (v0.99.2)";
uint64_t sdl2_ticks_startup = 0;
uint64_t sdl2_performance_counter = 0;
int16_t platform_start_id = 0;

namespace {

// -1 means nobody has called Platform_Set_Headless, and the environment decides; 0 or 1 is an
// explicit choice that wins over it.
int m_headless = -1;
// Set by the program while a script drives the run: nobody answers a box then.
int m_script_drives = 0;

// What SDL's message box said of each way it tried (its own box, drawn in a child process, then
// a dialog helper such as zenity): SDL keeps only the last failure, and the child's is lost with
// it. While a box is tried, SDL's errors are logged to this pipe, which the child writes too.
int m_box_errors[2] = {-1, -1};
// The log output that was installed before the box. Messages outside the error category still go
// there while the box is tried, and it is put back afterwards.
SDL_LogOutputFunction m_output_before = nullptr;
void *m_output_before_data = nullptr;

// Stands in for SDL's log output while a box is tried. Error messages go to the pipe one per line,
// so that Show_Box_Saying_Why can split them again; the rest pass on to the earlier output.
void Box_Error_Output(void *userdata, int category, SDL_LogPriority priority, const char *message)
{
    if (category != SDL_LOG_CATEGORY_ERROR || message == nullptr) {
        if (m_output_before != nullptr) m_output_before(m_output_before_data, category, priority, message);
        return;
    }
    // Whole lines only: the pipe takes far more than a box's few errors.
    char line[512];
    // The text is cut at 510 characters, which leaves room in the 512 bytes for the newline and
    // the terminating zero. A long message therefore still ends in a newline and cannot run into
    // the next one.
    const int length = std::snprintf(line, sizeof line, "%.*s\n", (int)sizeof line - 2, message);
    // The result is looked at but not acted on: a reason that cannot be written is dropped, and
    // the box attempt goes on.
    if (length > 0 && write(m_box_errors[1], line, (size_t)length) < 0) {
    }
}

// SDL's message box, with why it was not shown in why: every way's reason in the order tried.
int Show_Box_Saying_Why(const char *title, const char *text, std::string *why)
{
    // O_NONBLOCK keeps a full pipe from stalling SDL, and lets the read below end even if a child
    // still holds the write end. O_CLOEXEC keeps both ends out of a helper program that is
    // executed, while a plain forked child still has them. Without a pipe the box is tried all the
    // same, with just SDL's last error as the reason.
    const bool captured = pipe2(m_box_errors, O_CLOEXEC | O_NONBLOCK) == 0;
    const SDL_LogPriority priority_before = SDL_LogGetPriority(SDL_LOG_CATEGORY_ERROR);
    if (captured) {
        SDL_LogGetOutputFunction(&m_output_before, &m_output_before_data);
        SDL_LogSetOutputFunction(Box_Error_Output, nullptr);
        // SDL logs each error it sets at debug priority in this category, which is normally
        // filtered out. Lowering the threshold lets them through to the pipe.
        SDL_LogSetPriority(SDL_LOG_CATEGORY_ERROR, SDL_LOG_PRIORITY_DEBUG);
    }
    const int shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, text, nullptr);
    // Copied straight after the box call, since later SDL calls may replace the error text.
    const std::string last = SDL_GetError();
    why->clear();
    if (captured) {
        SDL_LogSetPriority(SDL_LOG_CATEGORY_ERROR, priority_before);
        SDL_LogSetOutputFunction(m_output_before, m_output_before_data);
        // Our write end has to close before reading, so that the read can reach end of file once
        // no writer is left.
        close(m_box_errors[1]);
        std::string said;
        char block[1024];
        for (ssize_t got; (got = read(m_box_errors[0], block, sizeof block)) > 0;) said.append(block, (size_t)got);
        close(m_box_errors[0]);
        m_box_errors[0] = m_box_errors[1] = -1;
        // Joins the lines in order and leaves out repeats: "A", "B", "A" becomes "A; then B". A
        // repeat is found by substring, so a reason contained in an earlier one is left out too.
        for (size_t at = 0, end; at < said.size(); at = end + 1) {
            end = said.find('\n', at);
            if (end == std::string::npos) end = said.size();
            const std::string reason = said.substr(at, end - at);
            if (reason.empty() || why->find(reason) != std::string::npos) continue;
            *why += (why->empty() ? "" : "; then ") + reason;
        }
    }
    // The last error is added if the pipe did not bring it already. An empty one is found in any
    // string and so adds nothing.
    if (why->find(last) == std::string::npos) *why += (why->empty() ? "" : "; then ") + last;
    return shown;
}

// A variable that exists but is empty counts as not set.
bool Env_Set(const char *name)
{
    const char *value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

}  // namespace

// Passing 0 is a choice too: it makes the run not headless even when SDL_VIDEODRIVER names a dummy
// driver.
void Platform_Set_Headless(int headless) { m_headless = headless ? 1 : 0; }

void Platform_Set_Script_Drives(int driving) { m_script_drives = driving ? 1 : 0; }

int Platform_Shows_Boxes(void) { return !Platform_Is_Headless() && m_script_drives == 0 ? 1 : 0; }

// Works before SDL is initialised, because it reads the setting or the environment and not SDL's
// state. Compare Platform_Video_Shows_Nothing, which asks for the driver SDL really runs.
int Platform_Is_Headless(void)
{
    if (m_headless >= 0) {
        return m_headless;
    }
    const char *driver = std::getenv("SDL_VIDEODRIVER");
    return (driver != nullptr && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)) ? 1 : 0;
}

int Platform_Display_Named(void)
{
    return Env_Set("DISPLAY") || Env_Set("WAYLAND_DISPLAY") || Env_Set("SDL_VIDEODRIVER") ? 1 : 0;
}

// Also 1 while SDL's video is not initialised, since there is no current driver then.
int Platform_Video_Shows_Nothing(void)
{
    const char *driver = SDL_GetCurrentVideoDriver();
    return (driver == nullptr || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0) ? 1 : 0;
}

void Platform_Report_Startup_Platform(void)
{
    platform_start_id = (int16_t)random();
    INIT_LOG(SEV_INFO, "Tolva: Starting up platform layer...  (%d)", platform_start_id);
}

// Returns 1 when a box was tried, even if it could not be shown or a quit signal ended it, and 0
// when none was tried. The text goes to standard error first in every case, so it is not lost when
// the box fails. Null strings are treated as empty.
int Platform_Show_Error(const char *title, const char *text)
{
    const char *t = title != nullptr ? title : "";
    const char *m = text != nullptr ? text : "";
    // The caller logs the case at the severity it has: a start-up stopped for want of data is an
    // error, a data file that differs from the known version is a warning.
    std::fprintf(stderr, "%s: %s\n", t, m);
    STU_Log_Flush_All();
    if (Platform_Is_Headless()) {
        return 0;
    }
    // A box is modal: nothing of the game runs while it is up, and a script cannot answer it.
    if (m_script_drives != 0) {
        // Line breaks become spaces so that the text stays one entry in the log.
        std::string line = m;
        for (char &c : line)
            if (c == '\n') c = ' ';
        INIT_LOG(SEV_INFO, "message box \"%s\" not shown: a script drives the run; its text went to standard error: %s",
                 t, line.c_str());
        STU_Log_Flush_All();
        return 0;
    }
    // Marked as up before the quit check, so a signal that lands between the two is still seen by
    // the check. Each way out from here has to call sdl2_Box_Down to match.
    sdl2_Box_Up();
    // A quit signal has come already: the program is on its way out, and nobody waits for the box.
    if (Platform_Quit_Signalled()) {
        sdl2_Box_Down();
        INIT_LOG(SEV_INFO,
                 "message box \"%s\" not shown: the program quits on a quit signal; its text went to "
                 "standard error",
                 t);
        STU_Log_Flush_All();
        return 0;
    }
    // A desktop that cannot show a box (no reachable display, or no dialog helper where SDL cannot draw its own)
    // leaves the text on standard error; the log says why the box did not come, each way SDL tried.
    std::string why;
    const int failed = Show_Box_Saying_Why(t, m, &why);
    const int end = sdl2_Box_Down();
    // The quit outcome is tested before the box's own result, so that a box ended by a signal is
    // not logged as one that could not be shown.
    if (end != SDL2_BOX_CLOSED) {
        INIT_LOG(SEV_WARN, "message box \"%s\" %s: the program quits", t,
                 end == SDL2_BOX_TAKEN_DOWN ? "taken down by a quit signal" : "ended after a quit signal came");
        STU_Log_Flush_All();
    } else if (failed != 0) {
        INIT_LOG(SEV_WARN, "message box \"%s\" not shown: %s; its text went to standard error", t, why.c_str());
        STU_Log_Flush_All();
    }
    return 1;
}

// Maps SDL's priorities to the log's severities: verbose, debug and info become info, warn stays a
// warning, and error and critical both become errors.
void sdl2_Log_SDL_Output(void *userdata, int category, int priority, const char *message)
{
    int severity = SEV_INFO;
    if (priority == SDL_LOG_PRIORITY_WARN) {
        severity = SEV_WARN;
    } else if (priority >= SDL_LOG_PRIORITY_ERROR) {
        severity = SEV_ERROR;
    }
    INIT_LOG(severity, "SDL: %s", message != nullptr ? message : "");
}

// Writes the names of the set flags, each but the last kind followed by a space: accelerated with
// vsync gives "accelerated vsync ". All four together take 41 characters, so the callers' 64 bytes
// are enough; snprintf cuts the text in a smaller buffer.
void sdl2_Renderer_Flags_Text(uint32_t flags, char *out, int size)
{
    std::snprintf(out, (size_t)size, "%s%s%s%s", (flags & SDL_RENDERER_SOFTWARE) ? "software " : "",
                  (flags & SDL_RENDERER_ACCELERATED) ? "accelerated " : "",
                  (flags & SDL_RENDERER_PRESENTVSYNC) ? "vsync " : "",
                  (flags & SDL_RENDERER_TARGETTEXTURE) ? "target-texture" : "");
}

// Called after SDL_Init, so that the current driver and the displays are known. The compiled and
// linked versions are logged apart because a shared SDL library can differ from the headers used
// in the build.
void sdl2_Log_Graphics_Environment(void)
{
    SDL_version linked;
    SDL_GetVersion(&linked);
    INIT_LOG(SEV_INFO, "graphics: SDL compiled %d.%d.%d, linked %d.%d.%d", SDL_MAJOR_VERSION, SDL_MINOR_VERSION,
             SDL_PATCHLEVEL, linked.major, linked.minor, linked.patch);
    const char *variables[] = {"SDL_VIDEODRIVER",           "SDL_RENDER_DRIVER",
                               "SDL_RENDER_VSYNC",          "XDG_SESSION_TYPE",
                               "WAYLAND_DISPLAY",           "DISPLAY",
                               "XDG_RUNTIME_DIR",           "LIBGL_ALWAYS_SOFTWARE",
                               "__GLX_VENDOR_LIBRARY_NAME", "MESA_LOADER_DRIVER_OVERRIDE",
                               "__NV_PRIME_RENDER_OFFLOAD", "DRI_PRIME"};
    for (const char *name : variables) {
        if (Env_Set(name)) {
            INIT_LOG(SEV_INFO, "graphics: env %s=%s", name, std::getenv(name));
        }
    }
    const char *current = SDL_GetCurrentVideoDriver();
    int drivers = SDL_GetNumVideoDrivers();
    INIT_LOG(SEV_INFO, "graphics: current video driver = %s (of %d available)", current != nullptr ? current : "(none)",
             drivers);
    for (int i = 0; i < drivers; ++i) {
        INIT_LOG(SEV_INFO, "graphics:   video driver [%d] = %s", i, SDL_GetVideoDriver(i));
    }
    int render_drivers = SDL_GetNumRenderDrivers();
    INIT_LOG(SEV_INFO, "graphics: %d render drivers available (index -1 picks the first)", render_drivers);
    for (int i = 0; i < render_drivers; ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0) {
            char flags[64];
            sdl2_Renderer_Flags_Text(info.flags, flags, sizeof(flags));
            INIT_LOG(SEV_INFO, "graphics:   render driver [%d] = %-11s [%s]", i, info.name, flags);
        }
    }
    // Negative when video did not start; the loop then does not run.
    int displays = SDL_GetNumVideoDisplays();
    for (int i = 0; i < displays; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(i, &mode) == 0) {
            const char *name = SDL_GetDisplayName(i);
            INIT_LOG(SEV_INFO, "graphics:   display [%d] %s = %dx%d @ %d Hz", i, name != nullptr ? name : "(unnamed)",
                     mode.w, mode.h, mode.refresh_rate);
        }
    }
}

// Tries the default driver with vsync, then the software renderer without asking for vsync.
// Returns null when both fail; otherwise the renderer belongs to the caller, and Shutdown_Platform
// destroys it through the global.
SDL_Renderer *sdl2_Create_Renderer_With_Fallback(SDL_Window *window)
{
    INIT_LOG(SEV_INFO, "graphics: creating renderer (driver index -1, vsync)...");
    INIT_LOG(SEV_INFO,
             "graphics: if this is the last line of the log, creating the renderer crashed inside the graphics "
             "driver; run with SDL_RENDER_DRIVER=software to work around it");
    // The lines above must reach the file before the call below, since a crash inside the driver
    // would lose whatever is still buffered.
    STU_Log_Flush_All();
    SDL_Renderer *renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (renderer == nullptr) {
        INIT_LOG(SEV_WARN, "graphics: default renderer failed (%s); retrying software renderer", SDL_GetError());
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer == nullptr) {
        INIT_LOG(SEV_ERROR, "graphics: NO renderer could be created, not even software: %s", SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        char flags[64];
        sdl2_Renderer_Flags_Text(info.flags, flags, sizeof(flags));
        INIT_LOG(SEV_INFO, "graphics: renderer created = %s [%s], max texture %dx%d", info.name, flags,
                 info.max_texture_width, info.max_texture_height);
    }
    return renderer;
}

// Returns 0 on every path, so the return value does not tell whether a window or renderer exists:
// the globals do. The order matters: log output and driver hint before SDL_Init, window before
// renderer, renderer before texture.
int Startup_Platform(void)
{
    Platform_Report_Startup_Platform();
    // Installed before SDL_Init so that its messages reach the log as well. The lambda adapts the
    // priority's type to the plain int that sdl2_Log_SDL_Output takes.
    SDL_LogSetOutputFunction(
        [](void *userdata, int category, SDL_LogPriority priority, const char *message) {
            sdl2_Log_SDL_Output(userdata, category, (int)priority, message);
        },
        nullptr);
    const char *sdl_log = std::getenv("TOLVA_SDL_LOG");
    if (sdl_log != nullptr && sdl_log[0] != '\0' && std::strcmp(sdl_log, "0") != 0) {
        SDL_LogSetAllPriority(SDL_LOG_PRIORITY_VERBOSE);
        INIT_LOG(SEV_INFO, "graphics: TOLVA_SDL_LOG set -- SDL verbose logging enabled");
    }
    // SDL reads this hint while it initialises video, so it must be set first. Under a Wayland
    // session Wayland is tried before X11; a driver named by the user is left alone.
    if (!Env_Set("SDL_VIDEODRIVER") && Env_Set("WAYLAND_DISPLAY")) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland,x11");
    }
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        INIT_LOG(SEV_ERROR, "graphics: SDL_Init failed: %s", SDL_GetError());
        // Without audio the game goes on silent; video is what cannot be missed.
        if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            INIT_LOG(SEV_ERROR, "graphics: SDL_Init without audio failed too: %s", SDL_GetError());
        }
    }
    // The software renderer draws into the window's surface; left to itself SDL may put that
    // surface on OpenGL, which without a GPU costs several times the plain shared-memory copy.
    // An environment variable of the same name still decides.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    sdl2_Log_Graphics_Environment();
    sdl2_ticks_startup = SDL_GetTicks64();
    sdl2_performance_counter = SDL_GetPerformanceCounter();
    // A width of 1280 gives a height of 960 in place of 800. It has to be settled before the
    // window is created.
    if (Platform_Video_Pixel_Aspect() == VIEWPORT_ASPECT_4_3) {
        sdl2_window_height = sdl2_window_width * 3 / 4;
    }
    sdl2_window = SDL_CreateWindow(sdl2_window_title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, sdl2_window_width,
                                   sdl2_window_height, SDL_WINDOW_RESIZABLE);
    Perf_Live_Set_Base_Title(sdl2_window_title);
    // Stay 0x0 in the log line when there is no window.
    int obtained_w = 0;
    int obtained_h = 0;
    if (sdl2_window != nullptr) {
        SDL_GetWindowSize(sdl2_window, &obtained_w, &obtained_h);
    } else {
        INIT_LOG(SEV_ERROR, "graphics: window creation failed: %s", SDL_GetError());
    }
    INIT_LOG(SEV_INFO, "graphics: window requested %dx%d, obtained %dx%d", sdl2_window_width, sdl2_window_height,
             obtained_w, obtained_h);
    if (sdl2_window != nullptr) {
        sdl2_renderer = sdl2_Create_Renderer_With_Fallback(sdl2_window);
    }
    if (!sdl2_Viewport_Refresh()) {
        sdl2_Viewport_Log();
    }
    // The game's frame in 8-bit palette indices, cleared to index 0. The surface below has the
    // same size in 32-bit colour.
    sdl2_surface_RGB666 =
        SDL_CreateRGBSurfaceWithFormat(0, PLATFORM_GAME_WIDTH, PLATFORM_GAME_HEIGHT, 8, SDL_PIXELFORMAT_INDEX8);
    if (sdl2_surface_RGB666 != nullptr) {
        SDL_FillRect(sdl2_surface_RGB666, nullptr, 0);
    }
    sdl2_surface_ARGB8888 =
        SDL_CreateRGBSurfaceWithFormat(0, PLATFORM_GAME_WIDTH, PLATFORM_GAME_HEIGHT, 32, SDL_PIXELFORMAT_ARGB8888);
    if (sdl2_renderer != nullptr) {
        // Same size and pixel format as the ARGB surface, so a frame needs no conversion on its
        // way to the texture. Streaming access suits contents that change often, and nearest
        // scaling keeps pixel edges hard.
        sdl2_texture = SDL_CreateTexture(sdl2_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                         PLATFORM_GAME_WIDTH, PLATFORM_GAME_HEIGHT);
        if (sdl2_texture != nullptr) {
            SDL_SetTextureScaleMode(sdl2_texture, SDL_ScaleModeNearest);
        }
    }
    sdl2_Set_Window_State(Platform_Video_Startup_Window());
    SDL_SetHint("SDL_HINT_FORCE_RAISEWINDOW", "1");
    if (sdl2_window != nullptr) {
        SDL_RaiseWindow(sdl2_window);
        // A refusal is logged as information and start-up goes on, as not every desktop lets a
        // program take the focus.
        if (SDL_SetWindowInputFocus(sdl2_window) != 0) {
            INIT_LOG(SEV_INFO, "graphics: could not set the input focus at startup: %s", SDL_GetError());
        }
    }
    SDL_ShowCursor(Platform_HW_Cursor_Active() ? SDL_ENABLE : SDL_DISABLE);
    Build_Key_Xlat();
    sdl2_Audio_Init();

    const char *metrics = std::getenv("TOLVA_INPUT_METRICS");
    // Unset, empty or "0" leaves the metrics off, "1" writes to the default file, and any other
    // value is taken as the file's path.
    if (metrics != nullptr && metrics[0] != '\0' && std::strcmp(metrics, "0") != 0) {
        const char *path = std::strcmp(metrics, "1") == 0 ? IM_DEFAULT_FILE : metrics;
        // Said by the variable's name: the log's line alone does not reach whoever set it.
        if (std::strlen(path) >= GRAF_PATH_MAX)
            std::fprintf(stderr,
                         "Tolva: TOLVA_INPUT_METRICS is longer than the %d characters a path may have: ignored, no "
                         "input metrics are written\n",
                         GRAF_PATH_MAX - 1);
        int scale = Platform_Get_Scale() < 1 ? 1 : Platform_Get_Scale();
        // Stays 0 when there is no window or its display mode cannot be read.
        int refresh = 0;
        SDL_DisplayMode mode;
        if (sdl2_window != nullptr && SDL_GetWindowDisplayMode(sdl2_window, &mode) == 0) {
            refresh = mode.refresh_rate;
        }
        const char *driver = SDL_GetCurrentVideoDriver();
        if (Input_Metrics_Init(path, "SDL2", driver != nullptr ? driver : "", scale, refresh) == 0) {
            sdl2_Viewport_Note_Metrics();
            INIT_LOG(SEV_INFO, "graphics: input metrics enabled -> %s", path);
        } else {
            INIT_LOG(SEV_WARN, "graphics: input metrics could not be started at %s", path);
        }
    }
    return 0;
}

// The texture goes before the renderer, because destroying a renderer also frees its textures and
// the pointer would then be stale. The renderer goes before its window, and SDL_Quit comes last,
// after everything that still needs SDL. Each pointer is checked first and set to null afterwards,
// so a start-up that got only part of the way can be shut down too.
void Shutdown_Platform(void)
{
    Input_Metrics_Shutdown();
    SDL_ShowCursor(SDL_ENABLE);
    sdl2_Audio_Deinit();
    sdl2_PFL_Shutdown();
    sdl2_Video_Shutdown();
    if (sdl2_texture != nullptr) {
        SDL_DestroyTexture(sdl2_texture);
        sdl2_texture = nullptr;
    }
    if (sdl2_surface_RGB666 != nullptr) {
        SDL_FreeSurface(sdl2_surface_RGB666);
        sdl2_surface_RGB666 = nullptr;
    }
    if (sdl2_surface_ARGB8888 != nullptr) {
        SDL_FreeSurface(sdl2_surface_ARGB8888);
        sdl2_surface_ARGB8888 = nullptr;
    }
    if (sdl2_renderer != nullptr) {
        SDL_DestroyRenderer(sdl2_renderer);
        sdl2_renderer = nullptr;
    }
    if (sdl2_window != nullptr) {
        SDL_DestroyWindow(sdl2_window);
        sdl2_window = nullptr;
    }
    SDL_Quit();
}
