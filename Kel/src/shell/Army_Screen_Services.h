// What the world rules ask of the screens (world/Army_Services.h): the map view, a stack's move
// on the main screen, warnings, the new outpost's scene and the world generator's panel.
#pragma once

// Installs them whole; once at start-up, after the world is allocated.
void Army_Install_Screen_Services(void);
