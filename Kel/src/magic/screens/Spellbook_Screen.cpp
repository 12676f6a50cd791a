// The overland spellbook (screen 112): the human picks a spell to cast or aborts the one in progress.
#include "magic/screens/Spellbook_Screen.h"

#include "Animation.h"
#include "Fields.h"
#include "GENDRAW.h"
#include "Help.h"
#include "Input.h"
#include "LBX_Load.h"
#include "LBX_Pictures.h"
#include "Palette.h"
#include "STU_Log.h"
#include "Video.h"
#include "magic/Overland_Casting.h"
#include "magic/Spellbook_Choice.h"
#include "magic/Spellbook_Pages.h"
#include "magic/screens/Main_Screen_Redraw.h"
#include "magic/screens/Spellbook_Draw.h"
#include "player/Magic_Power.h"
#include "shell/Main_Screen_Draw.h"
#include "shell/Screen_Control.h"
#include "shell/Screen_Loop.h"
#include "world/ALLOC.h"
#include "world/Player_Record.h"
#include "world/Spell_Ids.h"

namespace {

// Runs the human's spellbook as one loop that rebuilds the input fields on each pass, turns input
// into a page turn, a pick or closing, and then redraws the open spread. Everything on show
// follows from g_spellbook_left_page, which the opening code makes even and the page turns move by
// two. A spell picked for casting is only noted inside the loop. The cast itself starts after the
// redraw function, the help list and the fields are gone and the palette has been loaded again.
constexpr int16_t FIRST_CHANGING_COLOUR = 0;
constexpr int16_t LAST_CHANGING_COLOUR = 223;
constexpr uint8_t KEY_ESCAPE_CODE = 27;

uint8_t *m_small_book = nullptr;

// The spell in the slot (0-5 the left page, 6-11 the right), as its positive number; 0 for none.
int16_t Slot_Spell(int16_t slot)
{
    // With left page 4, slot 8 gives page 4 + 8 / 6 = 5 and k = 2, the third spell of the right
    // page.
    const int16_t page = (int16_t)(g_spellbook_left_page + slot / SPELLBOOK_PAGE_SPELLS);
    const int16_t k = (int16_t)(slot % SPELLBOOK_PAGE_SPELLS);
    // The page is checked before its count is read, because an odd page count leaves the last
    // right page without a record: with 3 pages and left page 2, slot 6 asks for page 3 and gets
    // 0.
    if (page < 0 || page >= m_spellbook_page_count || k >= m_spellbook_pages[page].count) return 0;
    const int16_t spell = m_spellbook_pages[page].spells[k];
    return spell < 0 ? (int16_t)-spell : spell;
}

void Set_Slot_Help(void)
{
    for (int16_t slot = 0; slot < SMALL_BOOK_SLOTS; slot++) {
        const int16_t spell = Slot_Spell(slot);
        // Empty slots get -1, and Spell of Return has a help entry of its own; for other spells
        // the spell number serves as the help index. Slot 11 lands in entry 14, the last of the 15
        // records.
        _help_entries[SMALL_BOOK_HELP_FIRST_SLOT + slot].help_idx = spell == 0                     ? (int16_t)-1
                                                                    : spell == spl_Spell_Of_Return ? RETURN_HELP_ENTRY
                                                                                                   : spell;
    }
}

}  // namespace

void Spellbook_Screen_Draw(void)
{
    Reset_Window();
    Set_Page_Off();
    // The back page holds the finished backdrop, so copying it wipes the spell text of the
    // previous frame.
    Copy_Back_To_Off();
    SmlBook_Draw(SMALL_BOOK_X, SMALL_BOOK_Y);
}

void Spellbook_Screen(void)
{
    // The main screen drawn under the book keeps its reduced map at the start of the screen block.
    Allocate_Reduced_Map();
    m_small_book = LBX_Reload_Next_Picture("SPECIAL2", 34, _screen_seg);
    if (m_small_book != nullptr) Load_Palette_From_Animation(m_small_book);
    Set_Palette_Changes(FIRST_CHANGING_COLOUR, LAST_CHANGING_COLOUR);
    // The remap colours are worked out after the picture's palette is loaded, and again on the way
    // out once the palette has changed back.
    Calculate_Remap_Colors();
    Reset_Cycle_Palette_Color();
    Main_Screen_Draw();
    Set_Page_Off();
    Gradient_Fill(0, 0, 319, 199, 3, 0);
    if (m_small_book != nullptr) FLIC_Draw(SMALL_BOOK_X, SMALL_BOOK_Y, m_small_book);
    // Main screen, fill and book picture are composed once and kept on the back page; each redraw
    // starts from this copy.
    Copy_Off_To_Back();
    Set_Help_List_From_Entry(0, SMALL_BOOK_HELP_RECORDS);

    Build_Spellbook(0, SMALL_BOOK_PER_PAGE);
    g_spellbook_mode = 1;
    const Player_Record &human = _players[HUMAN_PLAYER_IDX];
    g_spellbook_left_page = Spellbook_Opening_Page(human.casting_spell_idx, g_spellbook_last_left_page);
    // A page outside the model, or a book without pages, opens at 0. Clearing the lowest bit then
    // turns 5 into 4, so that the left page is even and a spread never straddles two others.
    if (g_spellbook_left_page < 0 || g_spellbook_left_page >= m_spellbook_page_count) g_spellbook_left_page = 0;
    g_spellbook_left_page = (int16_t)(g_spellbook_left_page & ~1);

    // Stays 0 unless a pick ends in a cast; after the loop, 0 means there is nothing to cast.
    int16_t chosen = 0;
    int16_t chosen_slot = 0;
    bool leave = false;
    bool first_pass = true;
    int frames = 0;
    Assign_Auto_Function(Spellbook_Screen_Draw, 1);
    while (!leave) {
        Mark_Time();
        Clear_Fields();
        int16_t slot_fields[SMALL_BOOK_SLOTS];
        for (int16_t k = 0; k < SPELLBOOK_PAGE_SPELLS; k++) {
            // Rows are 22 apart and the fields end 17 below their top: 29 to 46, 51 to 68, and so
            // on down to 139 to 156.
            const int16_t top = (int16_t)(29 + 22 * k);
            slot_fields[k] = Add_Hidden_Field(32, top, 153, (int16_t)(top + 17), "", -1);
        }
        for (int16_t k = 0; k < SPELLBOOK_PAGE_SPELLS; k++) {
            const int16_t top = (int16_t)(29 + 22 * k);
            slot_fields[SPELLBOOK_PAGE_SPELLS + k] = Add_Hidden_Field(164, top, 284, (int16_t)(top + 17), "", -1);
        }
        const char escape[2] = {(char)KEY_ESCAPE_CODE, '\0'};
        // The escape string is handed to the close field from the second pass on.
        const int16_t close_field = Add_Hidden_Field(175, 166, 193, 195, first_pass ? "" : escape, -1);
        const int16_t next_field = Add_Hidden_Field(275, 14, 288, 27, "F", -1);
        const int16_t previous_field = Add_Hidden_Field(29, 14, 42, 26, "B", -1);
        first_pass = false;
        // Done on each pass because a page turn changes which spell a slot holds.
        Set_Slot_Help();
        const int16_t input = Get_Input();
        if (quit_game_flag) break;
        if (input != 0 && input == close_field) {
            leave = true;
        } else if (input != 0 && input == next_field) {
            // The left page may move only if another spread follows: with 5 pages, 2 goes on to 4,
            // while 4 stays since 4 < 3 fails.
            if (g_spellbook_left_page < m_spellbook_page_count - 2) {
                SmlBook_PageTurn(1, 0, 0);
                g_spellbook_left_page = (int16_t)(g_spellbook_left_page + 2);
            }
        } else if (input != 0 && input == previous_field) {
            if (g_spellbook_left_page > 1) {
                SmlBook_PageTurn(0, 0, 0);
                g_spellbook_left_page = (int16_t)(g_spellbook_left_page - 2);
            }
        } else {
            for (int16_t slot = 0; slot < SMALL_BOOK_SLOTS && !leave; slot++) {
                if (input == 0 || input != slot_fields[slot]) continue;
                const int16_t spell = Slot_Spell(slot);
                STU_LOG(SEV_INFO, LC_SPELLBOOK, "[SPELLBOOK] slot=%d spell=%d cost=%d", (int)slot, (int)spell,
                        (int)Casting_Cost(HUMAN_PLAYER_IDX, spell, 0));
                // Aborting the spell in progress closes the book without a cast, a cast closes it
                // with the spell noted, and other results leave it open.
                const int16_t result = Spellbook_Pick_Spell(spell);
                if (result == sbp_Aborted) leave = true;
                if (result == sbp_Cast) {
                    chosen = spell;
                    chosen_slot = slot;
                    leave = true;
                }
                // Assigned again whatever the pick returned, so the book's redraw is in force for
                // the next input.
                Assign_Auto_Function(Spellbook_Screen_Draw, 1);
            }
        }
        if (!leave) {
            Spellbook_Screen_Draw();
            PageFlip_FX();
            Release_Time(2);
            if (Unattended_Frame_Done(&frames)) leave = true;
        }
    }
    current_screen = scr_Main_Screen;
    g_spellbook_last_left_page = g_spellbook_left_page;
    Deactivate_Auto_Function();
    Deactivate_Help_List();
    Clear_Fields();
    Reset_Window();
    // The book may have brought its own palette, so this has to come before the main screen is
    // shown or the cast begins.
    Load_Palette(0, -1, 0);
    Calculate_Remap_Colors();
    if (chosen != 0) {
        Cast_Spell_Overland_Do(HUMAN_PLAYER_IDX, chosen, chosen_slot);
    } else {
        Dissolve_Main_Screen();
    }
}
