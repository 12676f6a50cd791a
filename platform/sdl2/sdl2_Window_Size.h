// The window's size as the display server has it. SDL keeps its own idea of the size, which after
// a full-screen request is the display's size whether or not the window became that size: on an
// X server without a window manager nothing resizes the window.
#pragma once

struct SDL_Window;

// 1 and the size when the display server can be asked (X11); 0 elsewhere (another video driver,
// no window), and the outputs are left alone.
int sdl2_Window_Server_Size(SDL_Window *window, int *width, int *height);
