// Installs what the cities' rules ask of the screens (cities/Cities_Services.h).
#pragma once

void Cities_Install_Screen_Services(void);
