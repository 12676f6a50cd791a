/*
 * Turns one event announcement into a modal box for the human. It first drops events out of range
 * and news of wizards the human has not met, then composes the text from a message record, plays a
 * tune if event music is on, and shows the box with the event's picture. Afterwards the background
 * music resumes, and for events other than the gift the main screen is redrawn and dissolved in.
 */
#include "turn/screens/Event_Message_Box.h"

#include "Dialog_Boxes.h"
#include "Fields.h"
#include "Input.h"
#include "LBX_Load.h"
#include "LBX_Pictures.h"
#include "Palette.h"
#include "SOUND.h"
#include "Video.h"
#include "shell/Background_Music.h"
#include "shell/Main_Screen_Draw.h"
#include "world/ALLOC.h"
#include "world/Game_Settings.h"

namespace {

constexpr int16_t MUSIC_GOOD_EVENT = 106;
constexpr int16_t MUSIC_BAD_EVENT = 114;
constexpr int16_t EVENT_GIFT = 2;
constexpr int16_t EVENT_BOX_Y = 70;
constexpr int16_t EVENT_PICTURE_X = 8;
constexpr int16_t EVENT_PICTURE_Y = 8;
constexpr int PALETTE_RESET_LAST = 223;

uint8_t *m_event_pictures[EVENT_KINDS];

}  // namespace

void Show_Event_Message(const Event_Announcement &announcement)
{
    int16_t event = announcement.event;
    int16_t player_idx = announcement.player_idx;
    if (event < 1 || event > EVENT_KINDS || announcement.message_type < 0 ||
        announcement.message_type >= EVENTMSG_TYPES) {
        return;
    }
    // World-wide events and the human's own pass straight through. For another wizard the range
    // test has to come first, because player_idx then indexes Dipl_Contacted.
    if (player_idx != EVENT_WORLD_WIDE && player_idx != 0) {
        if (player_idx < 0 || player_idx >= NUM_PLAYERS || !_players[0].Dipl_Contacted[player_idx]) {
            return;
        }
    }
    Stop_All_Sounds();
    Main_Screen_Draw();
    char text[EVENT_MESSAGE_SIZE];
    uint8_t record[EVENT_MESSAGE_SIZE] = {};
    // Records are grouped by event, with the message types inside each group: event 1 type 0 is
    // record 0, and event 2 type 0 is record EVENTMSG_TYPES.
    LBX_Load_Data_Static("EVENTMSG", 0, record, (int16_t)((event - 1) * EVENTMSG_TYPES + announcement.message_type), 1,
                         EVENTMSG_RECORD_SIZE);
    Get_Event_Message(announcement, record, text);
    Clear_Fields();
    Set_Input_Delay(1);
    if (magic_set.words[GS_EVENT_MUSIC] == 1) {
        int16_t tune = Event_Is_Good_For_Human(event) != 0 ? MUSIC_GOOD_EVENT : MUSIC_BAD_EVENT;
        uint8_t *music = LBX_Reload("MUSIC", tune, SND_Music_Segment);
        Play_Sound(music, lbxload_entry_length);
    }
    // Events count from 1 and the array from 0. A picture is loaded on its event's first showing,
    // and the pointer is kept for later ones.
    if (m_event_pictures[event - 1] == nullptr) {
        m_event_pictures[event - 1] = LBX_Load_Picture("EVENTS", (int16_t)(event - 1));
    }
    Notify2(160, EVENT_BOX_Y, 0, text, 0, m_event_pictures[event - 1], PICTURE_FORM_ANIMATION, EVENT_PICTURE_X,
            EVENT_PICTURE_Y, nullptr, PICTURE_FORM_ANIMATION, 0, 0, 0, 0);
    Set_Palette_Changes(0, PALETTE_RESET_LAST);
    Play_Background_Music();
    if (event != EVENT_GIFT) {
        Main_Screen_Draw();
        PageFlip_Dissolve();
    }
}
