// Installs, whole, what the lower rules ask of the rules above them (world/Rule_Services.h). The
// turn stands above every other rules folder, so it is the one place that knows them all. The game
// calls it at start-up; a program built from the rules alone calls it before it plays a turn.
#pragma once

void Rules_Install_Services(void);
