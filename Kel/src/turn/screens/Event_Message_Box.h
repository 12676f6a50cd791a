// The box that announces a random event to the human: the event's picture, the text composed from
// the game's own event messages and the event's music.
#pragma once

#include "turn/Event_Messages.h"

// Shows the announcement to the human (another wizard's only while in contact with it).
void Show_Event_Message(const Event_Announcement &announcement);
