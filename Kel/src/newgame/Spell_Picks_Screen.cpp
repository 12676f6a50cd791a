/*
 * Lets a custom wizard's start spells be chosen, one realm page at a time. Newgame_Screen_5 walks
 * TBL_Realm_Order; Newgame_Spell_Page_Begin sets the realm, its counts by rarity and the default
 * spells, and the fields, help and drawing then take their layout from Newgame_Spell_Page_Box.
 * Choices are written straight into the human's row of _player_start_spells, where 0 marks a free
 * slot. The draw works out m_all_picks_made and can raise NEWG_PickError, and the loop acts on
 * both in its next pass. Newgame_Spell_Page_Begin has to run first, because the other page
 * functions read m_select_spells_realm and m_counts.
 */
#include "newgame/Spell_Picks_Screen.h"

#include <cstdio>

#include "Allocate.h"
#include "Animation.h"
#include "Dialog_Boxes.h"
#include "Fields.h"
#include "Fonts.h"
#include "GENDRAW.h"
#include "Help.h"
#include "Input.h"
#include "LBX_Load.h"
#include "LBX_Pictures.h"
#include "Mouse.h"
#include "Palette.h"
#include "STU_Log.h"
#include "Video.h"
#include "newgame/New_Game_Flow.h"
#include "newgame/Picks_Screen.h"
#include "newgame/Wizard_Screens.h"
#include "shell/Screen_Control.h"
#include "shell/Screen_Loop.h"
#include "world/ALLOC.h"
#include "world/Spell_Data_Record.h"
#include "world/Wizard_Presets.h"

// Same order as NEWGAME_SHELF_PICKS_ORDER, so the pages follow the bookshelf from left to right.
const int16_t TBL_Realm_Order[5] = {sbr_Life, sbr_Death, sbr_Chaos, sbr_Nature, sbr_Sorcery};

namespace {

constexpr int PICK_FIELDS = NEWGAME_PICK_BOXES * NEWGAME_SPELLS_PER_BOX;
// The three count tables share one index, 0 to 9. Uncommon and rare spells appear at index 9
// alone, which a custom wizard reaches with 11 books (11 - 2).
constexpr int16_t m_select_count_common[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
constexpr int16_t m_select_count_uncommon[10] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 2};
constexpr int16_t m_select_count_rare[10] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
// Indexed by realm number, like m_realm_colours, and not by page: the first page is Life, which is
// entry 3 here.
const char *const m_realm_strings[5] = {"Nature", "Sorcery", "Chaos", "Life", "Death"};
const char *const m_rarity_strings[4] = {"Common", "Uncommon", "Rare", "Very Rare"};
// Box positions on the screen, from the top. A box position is not a rarity: the first box holds
// uncommon spells when the common ones need no choice.
constexpr int16_t m_box_label_y[NEWGAME_PICK_BOXES] = {26, 77, 128};
constexpr int16_t m_box_frame_y[NEWGAME_PICK_BOXES] = {37, 88, 139};
// Where each rarity starts within a realm's slots: ten common at 0, two uncommon at 10, one rare
// at 12. _default_spells is read with the same layout.
constexpr int16_t m_rarity_first_slot[NEWGAME_PICK_BOXES] = {0, 10, 12};
constexpr uint8_t m_realm_colours[5] = {216, 172, 201, 13, 114};

int16_t m_select_spells_realm;
// Set by the draw and read by the loop, so OK works from the state last shown.
int16_t m_all_picks_made;
int16_t m_counts[NEWGAME_PICK_BOXES];  // by rarity
int16_t m_page_drawn;

uint8_t *m_background;
uint8_t *m_overlay;
// Entries 0 to 2 frame the spell boxes by position; entry 3 frames the pick counter beside OK.
uint8_t *m_frames[4];
uint8_t *m_ok_button;
uint8_t *m_ok_greyed;
uint8_t *m_warn_top;
uint8_t *m_warn_bottom;
uint8_t *m_marker;
int16_t m_esc_field;
int16_t m_ok_field;
int16_t m_spell_fields[PICK_FIELDS];  // box x 10 + 5c + r
uint8_t m_help_loaded[PICK_FIELDS * sizeof(Help_Entry)];

// Start of the current realm's slots for the human. The pointer is valid for the realm of the
// moment and has to be fetched again after the page changes.
int16_t *Page_Slots(void)
{
    return &_player_start_spells[HUMAN_PLAYER_IDX][m_select_spells_realm * START_SPELLS_PER_REALM];
}

// Spell numbers start at 1 and each realm takes 40 of them, so 0 stays free to mean an empty slot.
// Realm 2 with offset 13 gives 2 * 40 + 1 + 13 = 94.
int16_t Spell_Number(int16_t offset) { return (int16_t)(m_select_spells_realm * 40 + 1 + offset); }

// Looks at no more slots than the rarity's count, so what lies beyond the count has no effect on
// the page.
bool Chosen(int16_t rarity, int16_t spell)
{
    const int16_t *slots = Page_Slots();
    for (int i = 0; i < m_counts[rarity]; i++) {
        if (slots[m_rarity_first_slot[rarity] + i] == spell) return true;
    }
    return false;
}

// The plain reload has to stay first: the others, those in Newgame_Load_Book_Pictures included,
// use the Next form on the same _screen_seg.
void Load_Pictures(void)
{
    m_background = LBX_Reload_Picture("NEWGAME", 0, _screen_seg);
    m_overlay = LBX_Reload_Next_Picture("NEWGAME", 47, _screen_seg);
    for (int i = 0; i < 4; i++) m_frames[i] = LBX_Reload_Next_Picture("NEWGAME", (int16_t)(48 + i), _screen_seg);
    m_ok_button = LBX_Reload_Next_Picture("NEWGAME", 42, _screen_seg);
    m_ok_greyed = LBX_Reload_Next_Picture("NEWGAME", 43, _screen_seg);
    Newgame_Load_Book_Pictures();
    m_warn_top = LBX_Reload_Next_Picture("NEWGAME", 44, _screen_seg);
    m_warn_bottom = LBX_Reload_Next_Picture("NEWGAME", 45, _screen_seg);
    m_marker = LBX_Reload_Next_Picture("NEWGAME", 52, _screen_seg);
}

void Set_Help(void)
{
    // The records are read as little-endian 16-bit values. Bytes 0 and 1 are skipped and the first
    // member is set to -1, so an entry whose box is not offered keeps no help number.
    for (int i = 0; i < PICK_FIELDS; i++) {
        const uint8_t *record = m_help_loaded + i * sizeof(Help_Entry);
        _help_entries[i] =
            Help_Entry{(int16_t)-1, (int16_t)(record[2] | record[3] << 8), (int16_t)(record[4] | record[5] << 8),
                       (int16_t)(record[6] | record[7] << 8), (int16_t)(record[8] | record[9] << 8)};
    }
    // Help entries go by box position but the help number is the spell number, which goes by
    // rarity. With 11 books entry 0 belongs to the first uncommon spell, offset 10.
    for (int16_t n = 0; n < NEWGAME_PICK_BOXES; n++) {
        int16_t count = 0;
        int16_t rarity = Newgame_Spell_Page_Box(n, &count);
        if (rarity < 0) break;
        for (int16_t i = 0; i < NEWGAME_SPELLS_PER_BOX; i++)
            _help_entries[n * 10 + i].help_idx = Spell_Number((int16_t)(rarity * 10 + i));
    }
    Set_Help_List(_help_entries, PICK_FIELDS);
}

// Called from the loop and not from the draw, which is itself the auto function that has to be
// taken off while the message is up.
void Show_Pending_Error(void)
{
    if (NEWG_PickError == NPE_NONE) return;
    // Any pending value other than NPE_PICKS_REMAIN gets the "no picks left" text.
    const char *message = NEWG_PickError == NPE_PICKS_REMAIN
                              ? "You need to make all your picks before you can continue"
                              : "You have no picks left in this area, to deselect click on a selected item";
    STU_LOG(SEV_INFO, LC_NEWGAME, "Newgame_Screen_5: refused: %s", message);
    Deactivate_Auto_Function();
    Warn0(message);
    Assign_Auto_Function(Newgame_Screen_5_Draw, 1);
    NEWG_PickError = NPE_NONE;
    // The draw takes this as the held field. If it still named OK, the next draw would raise the
    // same error again.
    auto_input_variable = 0;
}

}  // namespace

// A negative index gives three zeros and one above 9 counts as 9, so any book number is accepted.
// Index 1 gives 2 common; index 9 gives 10, 2 and 1.
void Newgame_Start_Spell_Counts(int16_t index, int16_t *common, int16_t *uncommon, int16_t *rare)
{
    if (index < 0) {
        *common = *uncommon = *rare = 0;
        return;
    }
    if (index > 9) index = 9;
    *common = m_select_count_common[index];
    *uncommon = m_select_count_uncommon[index];
    *rare = m_select_count_rare[index];
}

int16_t Newgame_Spell_Page_Begin(int16_t realm)
{
    // Set before Page_Slots is called below, which depends on it. The counts are cleared before
    // the early return, so a realm without a page leaves no boxes of the previous one.
    m_select_spells_realm = realm;
    m_counts[0] = m_counts[1] = m_counts[2] = 0;
    int16_t books = _players[HUMAN_PLAYER_IDX].spellranks[realm];
    if (books <= 1) return 0;
    Newgame_Start_Spell_Counts((int16_t)(books - 2), &m_counts[0], &m_counts[1], &m_counts[2]);
    const int16_t *defaults = &_default_spells[realm * START_SPELLS_PER_REALM];
    int16_t *slots = Page_Slots();
    // The page opens with its slots filled from the defaults, so OK can be taken at once if those
    // defaults are spells of their own boxes.
    for (int rarity = 0; rarity < NEWGAME_PICK_BOXES; rarity++) {
        for (int i = 0; i < m_counts[rarity]; i++)
            slots[m_rarity_first_slot[rarity] + i] = defaults[m_rarity_first_slot[rarity] + i];
    }
    return 1;
}

int16_t Newgame_Spell_Page_Box(int16_t n, int16_t *count)
{
    int16_t seen = 0;
    for (int16_t rarity = 0; rarity < NEWGAME_PICK_BOXES; rarity++) {
        int16_t k = m_counts[rarity];
        // Ten common picks out of a box of ten leave nothing to choose, so that box is dropped and
        // the defaults stand. With counts 10, 2 and 1, box 0 is uncommon, box 1 is rare and box 2
        // gives -1.
        bool offered = rarity == 0 ? k >= 1 && k <= 9 : k > 0;
        if (!offered) continue;
        if (seen == n) {
            *count = k;
            return rarity;
        }
        seen++;
    }
    *count = 0;
    return -1;
}

// The offset counts by rarity, not by box position: 0 to 9 common, 10 to 19 uncommon, 20 to 29
// rare. Callers translate a screen position first, as the loop in Newgame_Screen_5 does.
int16_t Newgame_Spell_Page_Click(int16_t offset)
{
    if (offset < 0 || offset >= PICK_FIELDS) return 0;
    int16_t rarity = (int16_t)(offset / 10);
    int16_t k = m_counts[rarity];
    if (k <= 0) return 0;
    int16_t spell = Spell_Number(offset);
    int16_t *slots = Page_Slots() + m_rarity_first_slot[rarity];
    // Release is tried before the search for a free slot; the other way round, a click on a chosen
    // spell could enter it twice.
    for (int i = 0; i < k; i++) {
        if (slots[i] == spell) {
            slots[i] = 0;
            return 0;
        }
    }
    for (int i = 0; i < k; i++) {
        if (slots[i] == 0) {
            slots[i] = spell;
            return 0;
        }
    }
    // With a single pick there is no doubt which spell to give up, so the new one replaces it
    // without a message.
    if (k == 1) {
        slots[0] = spell;
        return 0;
    }
    // Two or more slots, all taken: the click changes nothing, and the player has to release a
    // spell first.
    NEWG_PickError = 2;
    return 2;
}

// Adds up the offered boxes and takes off each spell found in its slots. With 3 common picks and
// one released, 3 - 2 leaves 1. Common spells that are not offered count on neither side.
int16_t Newgame_Spell_Page_Picks_Left(void)
{
    int16_t left = 0;
    for (int16_t n = 0; n < NEWGAME_PICK_BOXES; n++) {
        int16_t count = 0;
        int16_t rarity = Newgame_Spell_Page_Box(n, &count);
        if (rarity < 0) break;
        left = (int16_t)(left + count);
        for (int16_t i = 0; i < NEWGAME_SPELLS_PER_BOX; i++) {
            if (Chosen(rarity, Spell_Number((int16_t)(rarity * 10 + i)))) left--;
        }
    }
    return left;
}

void Newgame_Screen_5_Spell_Fields(void)
{
    // -1000 marks an unused position; the loop compares these with positive hits only, so it
    // cannot match.
    for (int16_t &field : m_spell_fields) field = -1000;
    for (int16_t n = 0; n < NEWGAME_PICK_BOXES; n++) {
        int16_t count = 0;
        if (Newgame_Spell_Page_Box(n, &count) < 0) break;
        int16_t top = (int16_t)(39 + 51 * n);
        for (int16_t c = 0; c < 2; c++) {
            for (int16_t r = 0; r < 5; r++) {
                // Filled down the left column, then down the right. Box 1, column 1, row 2 is
                // index 17, at x 244 to 318 and y 104 to 109.
                m_spell_fields[n * 10 + 5 * c + r] =
                    Add_Hidden_Field((int16_t)(170 + 74 * c), (int16_t)(top + 7 * r), (int16_t)(240 + 78 * c),
                                     (int16_t)(top + 7 * r + 5), "", -1);
            }
        }
    }
    Set_Help();
}

void Newgame_Screen_5_Draw_Spells(void)
{
    int16_t realm = m_select_spells_realm;
    char title[40];
    snprintf(title, sizeof title, "Select %s Spells", m_realm_strings[realm]);
    Newgame_Font_Colour(4, m_realm_colours[realm]);
    Set_Outline_Color(NEWGAME_SHADOW_COLOUR);
    Set_Font_Style_Shadow_Down(4, 15, 15, 15);
    Print_Centered(241, 6, title);
    Newgame_Draw_Portrait(_players[HUMAN_PLAYER_IDX].wizard_id);

    for (int16_t n = 0; n < NEWGAME_PICK_BOXES; n++) {
        int16_t count = 0;
        int16_t rarity = Newgame_Spell_Page_Box(n, &count);
        if (rarity < 0) break;
        char label[32];
        // The number shown is the box's full allowance and does not go down as spells are chosen;
        // the counter beside OK does.
        snprintf(label, sizeof label, "%s: %d", m_rarity_strings[rarity], (int)count);
        Newgame_Font_Colour(3, NEWGAME_TEXT_COLOUR);
        Print(167, m_box_label_y[n], label);
        if (m_frames[n] != nullptr) FLIC_Draw(167, m_box_frame_y[n], m_frames[n]);
        int16_t top = (int16_t)(39 + 51 * n);
        for (int16_t c = 0; c < 2; c++) {
            for (int16_t r = 0; r < 5; r++) {
                int16_t spell = Spell_Number((int16_t)(rarity * 10 + 5 * c + r));
                const char *name = spell_data_table != nullptr ? spell_data_table[spell].name : "";
                int16_t x = (int16_t)(175 + 74 * c);
                int16_t y = (int16_t)(top + 7 * r);
                // The shadow goes down first, one pixel right and below, so that the name covers
                // it.
                Newgame_Font_Colour(0, NEWGAME_SHADOW_COLOUR);
                Print((int16_t)(x + 1), (int16_t)(y + 1), name);
                if (Chosen(rarity, spell)) {
                    Newgame_Font_Colour(0, NEWGAME_SELECTED_COLOUR);
                    Print(x, y, name);
                    if (m_marker != nullptr) FLIC_Draw((int16_t)(169 + 74 * c), (int16_t)(y + 1), m_marker);
                } else {
                    Newgame_Font_Colour(0, NEWGAME_AVAILABLE_COLOUR);
                    Print(x, y, name);
                }
            }
        }
    }
}

// Serves both as the auto function and as the loop's own draw, so it works its state out afresh on
// each call.
void Newgame_Screen_5_Draw(void)
{
    const Player_Record &human = _players[HUMAN_PLAYER_IDX];
    int16_t picks_left = Newgame_Spell_Page_Picks_Left();
    spellpicks_count = picks_left;
    m_all_picks_made = picks_left == 0 ? 1 : 0;
    int16_t held_field = auto_input_variable;

    Set_Page_Off();
    if (m_background != nullptr) FLIC_Draw(0, 0, m_background);
    if (m_overlay != nullptr) FLIC_Draw(181, 18, m_overlay);
    if (m_frames[3] != nullptr) FLIC_Draw(196, 180, m_frames[3]);
    Fill(251, 181, 282, 196, 0);
    Newgame_Draw_Wizard_Name(human.name);
    Newgame_Draw_Bookshelf(human.spellranks, NEWGAME_SHELF_PICKS_ORDER);
    if (picks_left > 0) {
        if (m_ok_greyed != nullptr) FLIC_Draw(252, 182, m_ok_greyed);
        // Holding OK too early only records the error here; Show_Pending_Error shows it on the
        // loop's next pass.
        if (held_field != 0 && held_field == m_ok_field) NEWG_PickError = NPE_PICKS_REMAIN;
    } else if (m_ok_button != nullptr) {
        int16_t pressed = held_field != 0 && held_field == m_ok_field ? 1 : 0;
        FLIC_Draw((int16_t)(252 + pressed), (int16_t)(182 + pressed), m_ok_button);
    }
    char picks[16];
    snprintf(picks, sizeof picks, "%d picks", (int)picks_left);
    Newgame_Font_Colour(3, NEWGAME_SHADOW_COLOUR);
    Print_Centered(222, 186, picks);
    Newgame_Font_Colour(3, NEWGAME_TEXT_COLOUR);
    Print_Centered(221, 185, picks);
    Draw_Special_Abilities_String();
    Newgame_Screen_5_Draw_Spells();
    // Lets the loop take spell clicks, which it ignores until the page has been drawn.
    m_page_drawn = 1;
}

int16_t Newgame_Screen_5(void)
{
    Load_Pictures();
    spellpicks_count = 0;
    NEWG_PickError = NPE_NONE;
    Assign_Auto_Function(Newgame_Screen_5_Draw, 1);
    // Clears the slots of all realms, so a second visit starts from the defaults again and realms
    // without a page keep zeros.
    for (int16_t &spell : _player_start_spells[HUMAN_PLAYER_IDX]) spell = 0;
    LBX_Load_Data_Static("hlpentry", 36, m_help_loaded, 0, PICK_FIELDS, (int16_t)sizeof(Help_Entry));
    Set_Mouse_List(1, mouse_list_newgame);

    for (int page = 0; page < 5; page++) {
        int16_t realm = TBL_Realm_Order[page];
        // Cleared for each page; otherwise the result of the page before could let OK through
        // before this one is drawn.
        m_all_picks_made = 0;
        Clear_Fields();
        m_esc_field = Add_Hot_Key("\x1B");
        m_ok_field = Add_Hidden_Field(251, 181, 282, 196, "", -1);
        for (int16_t &field : m_spell_fields) field = -1000;
        if (!Newgame_Spell_Page_Begin(realm)) continue;
        Newgame_Screen_5_Spell_Fields();
        m_page_drawn = 0;
        bool first = true;
        // An unattended headless run goes back after its frames.
        int unattended = 0;
        for (;;) {
            Mark_Time();
            int16_t hit = Get_Input();
            // Going back leaves the whole screen from whichever page is up, not just that page.
            if (hit == m_esc_field || quit_game_flag || Unattended_Frame_Done(&unattended)) {
                Deactivate_Auto_Function();
                Deactivate_Help_List();
                STU_LOG(SEV_INFO, LC_NEWGAME, "Newgame_Screen_5: back on the %s page", m_realm_strings[realm]);
                return 4;
            }
            if (hit > 0 && hit == m_ok_field && m_all_picks_made) break;
            if (hit > 0 && m_page_drawn) {
                for (int16_t slot = 0; slot < PICK_FIELDS; slot++) {
                    if (m_spell_fields[slot] != hit) continue;
                    // Turns the box position into a rarity: with 11 books slot 3 lies in the
                    // uncommon box and becomes offset 13.
                    int16_t count = 0;
                    int16_t rarity = Newgame_Spell_Page_Box((int16_t)(slot / 10), &count);
                    if (rarity >= 0) Newgame_Spell_Page_Click((int16_t)(rarity * 10 + slot % 10));
                }
            }
            Show_Pending_Error();
            Newgame_Screen_5_Draw();
            Apply_Palette();
            Toggle_Pages();
            if (first) {
                Copy_On_To_Off_Page();
                first = false;
            }
            Release_Time(2);
        }
        STU_LOG(SEV_INFO, LC_NEWGAME, "Newgame_Screen_5: %s spells chosen", m_realm_strings[realm]);
    }
    Deactivate_Auto_Function();
    Deactivate_Help_List();
    return 6;
}
