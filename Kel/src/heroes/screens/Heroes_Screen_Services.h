// The screens' side of the heroes and items rules: what the human is shown and asked.
#pragma once

// Installs the boxes once at start-up. Where nobody answers them (a headless run nothing drives, a
// script's wait through the world turn) the rules keep their declining answers.
void Heroes_Install_Screen_Services(void);
