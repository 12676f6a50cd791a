/*
 * One entry spans pixels (0,0) to (319,199), covering every pointer position.
 */
#include "shell/Pointer_Images.h"

Mouse_List_Entry mouse_list_hourglass[1] = {{POINTER_HOURGLASS, 0, 0, 0, 319, 199}};
