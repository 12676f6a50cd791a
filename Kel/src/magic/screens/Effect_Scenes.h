// The scenes of the overland spells' effects that are not a spell picture over a square.
#pragma once

#include "magic/Magic_Services.h"

void Magic_Install_Effect_Scenes(Magic_Services &services);
