/*
 * Asks the X server itself for a window's current width and height; on other video drivers, or
 * when a step fails, it returns 0.
 */
#include "sdl2_Window_Size.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

int sdl2_Window_Server_Size(SDL_Window *window, int *width, int *height)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    if (window == nullptr) return 0;
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo checks this version field, so it has to be filled in before the call.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return 0;
    // Through the X library that SDL's video driver already brought in: the program never links
    // or loads it itself.
    void *library = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (library == nullptr) return 0;
    using Get_Window_Attributes = Status (*)(Display *, Window, XWindowAttributes *);
    auto get_attributes = reinterpret_cast<Get_Window_Attributes>(dlsym(library, "XGetWindowAttributes"));
    XWindowAttributes attributes = {};
    int known = get_attributes != nullptr && get_attributes(info.info.x11.display, info.info.x11.window, &attributes);
    // Even with RTLD_NOLOAD a successful dlopen takes a reference; this gives it back.
    dlclose(library);
    if (!known) return 0;
    *width = attributes.width;
    *height = attributes.height;
    return 1;
#else
    (void)window;
    (void)width;
    (void)height;
    return 0;
#endif
}
