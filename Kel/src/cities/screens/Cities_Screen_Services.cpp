/*
 * Hands the cities' rules their warning call, leaving any other service zeroed.
 */
#include "cities/screens/Cities_Screen_Services.h"

#include "Dialog_Boxes.h"
#include "cities/Cities_Services.h"

void Cities_Install_Screen_Services(void)
{
    Cities_Services services = {};
    services.warn = Warn0;
    Cities_Set_Services(services);
}
