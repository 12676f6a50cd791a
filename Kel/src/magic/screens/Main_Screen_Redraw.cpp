/*
 * Composes the whole main screen first, then shows it with one page flip.
 */
#include "magic/screens/Main_Screen_Redraw.h"

#include "Video.h"
#include "shell/Main_Screen_Draw.h"

void Full_Draw_Main_Screen(void)
{
    Main_Screen_Draw();
    PageFlip_FX();
}

void Dissolve_Main_Screen(void)
{
    Main_Screen_Draw();
    PageFlip_Dissolve();
}
