/*
 * Turns an event record into the text shown to the player and tells whether an event counts as
 * good for the human. The text is copied byte by byte into the caller's buffer, with code bytes
 * replaced by names, numbers and word endings taken from the announcement. A value that fails its
 * range check adds nothing, so the rest of the sentence still appears. The good-or-bad answer
 * comes from a table, except for two events that depend on the human's spell ranks.
 */
#include "turn/Event_Messages.h"

#include <cstdio>
#include <cstring>

#include "world/ALLOC.h"
#include "world/Record_Indices.h"
#include "world/Spell_Data_Record.h"

namespace {

constexpr int16_t EVENT_GOOD_MOON = 13;
constexpr int16_t EVENT_BAD_MOON = 14;

// clang-format off
const int16_t m_event_is_good[EVENT_KINDS + 1] = {0, 0, 1, 1, 1, 0, 0, 0, 0, 1, 0, 1, 1, 1, 1, 1, 1, 1, 0};
// Indexed by the ore number in data_value. The leading "n" or space completes an article "a" in
// the text before it: 1 gives "an iron", 2 gives "a coal".
const char *const TBL_EVNT_OreNames[] = {"", "n iron", " coal", " silver", " gold", " gem", " mithril", "n adamantium",
                                         " quork", " crysx"};
// clang-format on
constexpr int NUM_ORE_NAMES = (int)(sizeof(TBL_EVNT_OreNames) / sizeof(TBL_EVNT_OreNames[0]));

// Appends text while room is left, always keeping the final NUL.
struct Text_Builder {
    // The caller's buffer must hold EVENT_MESSAGE_SIZE bytes, since that constant is the only
    // bound checked.
    char *text;
    size_t used = 0;
    void Add(const char *part)
    {
        for (; *part != '\0' && used + 1 < EVENT_MESSAGE_SIZE; part++) {
            text[used++] = *part;
        }
        text[used] = '\0';
    }
    void Add_Char(char c)
    {
        char part[2] = {c, '\0'};
        Add(part);
    }
    void Add_Number(int value)
    {
        char digits[16];
        snprintf(digits, sizeof(digits), "%d", value);
        Add(digits);
    }
    // Zero drops the suffix as well: with " thousand", 0 gives "no" and 3 gives "3 thousand".
    void Add_Count_Or_No(int value, const char *suffix)
    {
        if (value == 0) {
            Add("no");
            return;
        }
        Add_Number(value);
        Add(suffix);
    }
};

void Add_City_Name(Text_Builder &out, int city_idx)
{
    if (!City_Index_Live(city_idx)) {
        return;
    }
    // The copy has one byte more than the name field, so a name that fills the field still ends in
    // a NUL.
    char name[sizeof(_CITIES[0].name) + 1];
    memcpy(name, _CITIES[city_idx].name, sizeof(_CITIES[0].name));
    name[sizeof(_CITIES[0].name)] = '\0';
    out.Add(name);
}

void Add_City_Size(Text_Builder &out, int city_idx)
{
    if (City_Index_Live(city_idx) && _CITIES[city_idx].size < NUM_CITY_SIZES) {
        out.Add(_city_size_names[_CITIES[city_idx].size]);
    }
}

}  // namespace

int16_t Event_Is_Good_For_Human(int16_t event)
{
    // Event 0 and numbers past EVENT_KINDS count as not good, which also keeps the table index in
    // range.
    if (event < 1 || event > EVENT_KINDS) {
        return 0;
    }
    if (event == EVENT_GOOD_MOON) {
        return _players[HUMAN_PLAYER_IDX].spellranks[REALM_DEATH] != 0 ? 1 : 0;
    }
    if (event == EVENT_BAD_MOON) {
        return _players[HUMAN_PLAYER_IDX].spellranks[REALM_LIFE] != 0 ? 1 : 0;
    }
    return m_event_is_good[event] != 0 ? 1 : 0;
}

// The code decides how data_value is read: as a city, a plain number, an ore or an item. The
// announcement must therefore be filled to suit the record's text.
void Get_Event_Message(const Event_Announcement &announcement, const uint8_t *record, char *text)
{
    Text_Builder out{text};
    // Leaves a valid empty string when the record starts with a zero byte.
    text[0] = '\0';
    // A record that uses its full length has no closing zero, so the size ends the loop too.
    for (int k = 0; k < EVENTMSG_RECORD_SIZE && record[k] != 0; k++) {
        uint8_t code = record[k];
        switch (code) {
        case 0x80: Add_City_Name(out, announcement.city_idx); break;
        case 0x81: Add_City_Name(out, announcement.data_value); break;
        case 0x82: Add_City_Size(out, announcement.data_value); break;
        case 0x83: out.Add_Number(announcement.data_value); break;
        case 0x89:
            if (announcement.data_value >= 0 && announcement.data_value < NUM_ORE_NAMES) {
                out.Add(TBL_EVNT_OreNames[announcement.data_value]);
            }
            break;
        case 0x8A:
            if (announcement.data_value >= 0 && announcement.data_value < NUM_ITEMS && _ITEMS != nullptr) {
                char name[sizeof(_ITEMS[0].name) + 1];
                memcpy(name, _ITEMS[announcement.data_value].name, sizeof(_ITEMS[0].name));
                name[sizeof(_ITEMS[0].name)] = '\0';
                out.Add(name);
            }
            break;
        case 0x8B: Add_City_Size(out, announcement.city_idx); break;
        case 0x8C:
            if (announcement.player_idx >= 0 && announcement.player_idx < NUM_PLAYERS) {
                char name[sizeof(_players[0].name) + 1];
                memcpy(name, _players[announcement.player_idx].name, sizeof(_players[0].name));
                name[sizeof(_players[0].name)] = '\0';
                out.Add(name);
            }
            break;
        case 0x8F: out.Add_Count_Or_No(announcement.lost_units, ""); break;
        case 0x90: out.Add_Count_Or_No(announcement.lost_population, " thousand"); break;
        case 0x91: out.Add_Count_Or_No(announcement.destroyed_buildings, ""); break;
        case 0x93:
            // Plural ending for the lost units: 1 adds nothing, while 0 and 2 add "s", which also
            // suits the "no" written for a zero count.
            if (announcement.lost_units != 1) {
                out.Add("s");
            }
            break;
        case 0x94:
            if (announcement.destroyed_buildings != 1) {
                out.Add("s");
            }
            break;
        // Plain letters and code bytes without a case above are copied unchanged.
        default: out.Add_Char((char)code); break;
        }
    }
}
