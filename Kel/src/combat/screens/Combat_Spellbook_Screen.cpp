/*
 * Runs the small spellbook over a battle and gives the combat rules the screens they call during
 * casting. Combat_Install_Casting_Screens stores the functions as service pointers; the book's
 * loop then rebuilds its fields, reads one input and redraws on each pass until a spell or 0 is
 * chosen. The battle is drawn once into the back page, and each frame copies that page under the
 * book, so the backdrop must be composed before the first draw and the bare one put back before
 * returning. The open page survives between visits in g_combat_spellbook_left_page.
 */
#include "combat/screens/Combat_Spellbook_Screen.h"
#include "combat/screens/Combat_Casting_Messages.h"
#include "combat/screens/Combat_Map_Draw.h"
#include "combat/screens/Combat_Target_Screen.h"
#include "magic/screens/Mana_Adder_Screen.h"

#include <cstdio>

#include "Dialog_Boxes.h"
#include "Fields.h"
#include "GENDRAW.h"
#include "Help.h"
#include "Input.h"
#include "LBX_Load.h"
#include "SOUND.h"
#include "STU_Log.h"
#include "Video.h"
#include "combat/Combat_Casting.h"
#include "combat/Combat_Results.h"
#include "combat/Combat_Tables.h"
#include "combat/screens/Combat_Screen.h"
#include "magic/Spellbook_Pages.h"
#include "magic/screens/Spellbook_Draw.h"
#include "player/Magic_Power.h"
#include "shell/Screen_Control.h"
#include "shell/Screen_Loop.h"
#include "world/ALLOC.h"
#include "world/Battle_Unit.h"
#include "world/Battlefield.h"
#include "world/Message_Record.h"
#include "world/Player_Record.h"
#include "world/Spell_Data_Record.h"
#include "world/Spell_Ids.h"
#include "world/Stack_Movement.h"
#include "world/Unit_Record.h"
#include "world/Unit_Type_Record.h"

namespace {

// Slots count down the left page first, then the right. With six spells a page and left page 4,
// slot 8 is entry 2 of page 5.
int16_t Slot_Spell(int16_t slot)
{
    const int16_t page = (int16_t)(g_spellbook_left_page + slot / SPELLBOOK_PAGE_SPELLS);
    const int16_t k = (int16_t)(slot % SPELLBOOK_PAGE_SPELLS);
    // An odd page count leaves the last spread without a right page, and a page may be partly
    // filled; both give -1 before the entry is read.
    if (page < 0 || page >= m_spellbook_page_count || k >= m_spellbook_pages[page].count) return -1;
    return m_spellbook_pages[page].spells[k];
}

// While the book or its slider is open the battle stands still behind it: one drawn frame of the
// battle is their backdrop. The battle screen itself draws over the bare battlefield and panel, so
// whoever puts a frame there composes the bare backdrop again on the way out.
void Compose_Battle_Backdrop(void)
{
    // The battle goes to the off page first because the book's frames start from the back page,
    // which this copy fills.
    Set_Page_Off();
    Combat_Screen_Draw();
    Copy_Off_To_Back();
}

// The silent refusals: a summons at sea that can neither fly nor pass as a spirit, a wall outside a
// city the human defends, a price above what the caster can spend.
bool Refused(int16_t caster, int16_t spell)
{
    const Spell_Data_Record &record = spell_data_table[spell];
    if (record.type == st_Summoning && _combat_structure == SEA_BATTLE) {
        const int16_t type = record.Param_Words[0];
        // A type outside the table becomes nullptr and is refused, so a bad parameter never
        // indexes the table.
        const Unit_Type_Record *t = type >= 0 && type < NUM_UNIT_TYPES ? &_unit_type_table[type] : nullptr;
        if (t == nullptr || (!(t->Move_Flags & MV_FLYING) && !(t->Abilities & UA_NONCORPOREAL))) return true;
    }
    // A wall or city spell needs the human's own city around the battle; the structure code never
    // says "city" on the combat screen, the battle's kind does.
    const bool defending_city = _combat_environ == cenv_City && _combat_defender_player == HUMAN_PLAYER_IDX;
    if ((record.type == st_City_Enchantment || spell == spl_Wall_Of_Stone) && !defending_city) return true;
    // Casters below COMBAT_CASTER_WIZARD are battle unit indexes, so battle_units[caster] may only
    // be read when this is true. A unit pays the table's plain cost, the wizard the price
    // Casting_Cost works out.
    const bool unit = caster < COMBAT_CASTER_WIZARD;
    const int16_t price = unit ? record.casting_cost : Casting_Cost(HUMAN_PLAYER_IDX, spell, 1);
    bool item_spell = false;
    // The spell of a hero's charged item passes whatever its price; once the charges are gone the
    // same spell is priced like the others.
    if (unit && battle_units[caster].Item_Charges > 0) {
        const int16_t item = Battle_Unit_Hero_Item(battle_units[caster].unit_idx, 0);
        item_spell = item >= 0 && _ITEMS[item].Spell == spell;
    }
    // A price equal to the limit is accepted: with a limit of 20, a spell at 20 passes and one at
    // 21 is refused.
    return price > g_spellbook_cast_mana_limit && !item_spell;
}

void Show_Record(int16_t record)
{
    // The extra zeroed byte keeps the text terminated even when the record fills its whole length.
    char text[MESSAGE_RECORD_SIZE + 1] = {};
    LBX_Load_Data_Static("MESSAGE", 0, (uint8_t *)text, record, 1, MESSAGE_RECORD_SIZE);
    text[MESSAGE_RECORD_SIZE] = '\0';
    STU_LOG(SEV_INFO, LC_COMBAT, "[COMBAT] message record %d: %s", record, text);
    if (Someone_Answers()) Warn1(text);
}

// A fizzle: a warning box in a battle the human plays, the fizzle box over 30 frames under Auto.
void Show_Text(const char *text)
{
    // Logged before the check, so a battle nobody answers still leaves the message in the log.
    STU_LOG(SEV_INFO, LC_COMBAT, "[COMBAT] %s", text);
    if (!Someone_Answers()) return;
    if (!_auto_combat_flag) {
        Warn1(text);
        return;
    }
    // The box's draw function takes no text, so the message travels in this shared buffer, cut to
    // its size.
    snprintf(GUI_NearMsgString, GUI_NEAR_MSG_SIZE, "%s", text);
    Play_Left_Click();
    // Each frame redraws the battle and then the box on top. No input is read here, so the box
    // closes by itself after the last frame.
    for (int frame = 0; frame < 30; frame++) {
        Mark_Time();
        Set_Page_Off();
        Combat_Screen_Draw();
        Combat_Spell_Counter_Message_Box_Draw();
        Toggle_Pages();
        Release_Time(2);
    }
}

// The slider opens over the book with the battle standing behind it, and leaves the bare backdrop.
int16_t Mana_Adder_Over_Battle(int16_t spell, int16_t slot, int16_t caster)
{
    Compose_Battle_Backdrop();
    const int16_t strength = Combat_Spellbook_Mana_Adder_Screen(spell, slot, caster);
    Combat_Compose_Background();
    return strength;
}

// A given text wins; the record number is used only when the text is null.
void Show_Notice(const char *text, int16_t record, int16_t x, int16_t y, int16_t picture)
{
    (void)x, (void)y, (void)picture;
    if (text != nullptr) {
        STU_LOG(SEV_INFO, LC_COMBAT, "[COMBAT] dispel: %s", text);
    } else {
        STU_LOG(SEV_INFO, LC_COMBAT, "[COMBAT] dispel: message record %d", record);
    }
}

}  // namespace

// Draws to the off page without flipping; the caller shows it. Starting from the clean back page
// wipes the previous frame's book. _combat_caster_idx must be set beforehand, since an auto
// function gets no arguments.
void Combat_Spellbook_Screen_Draw(void)
{
    Reset_Window();
    Set_Page_Off();
    Copy_Back_To_Off();
    Combat_Spellbook_Draw(SMALL_BOOK_X, SMALL_BOOK_Y, _combat_caster_idx);
}

int16_t Combat_Spellbook_Screen(int16_t caster, int16_t *slot)
{
    _combat_caster_idx = caster;
    Compose_Battle_Backdrop();
    g_spellbook_mode = 1;
    // Clearing the low bit keeps the left page even, so a remembered 5 opens as the spread 4 and
    // 5.
    g_spellbook_left_page = (int16_t)(g_combat_spellbook_left_page & ~1);
    // The remembered page may lie past the end of a shorter book, which then opens at the start.
    if (g_spellbook_left_page >= m_spellbook_page_count) g_spellbook_left_page = 0;
    Set_Help_List_From_Entry(0, SMALL_BOOK_HELP_RECORDS);
    Assign_Auto_Function(Combat_Spellbook_Screen_Draw, 1);
    int16_t chosen = -1;
    int16_t chosen_slot = 0;
    int frames = 0;
    // -1 keeps the book open, 0 closes it without a spell, and a positive number is the spell to
    // cast.
    while (chosen < 0) {
        Mark_Time();
        Clear_Fields();
        int16_t slot_fields[SMALL_BOOK_SLOTS];
        for (int16_t k = 0; k < SPELLBOOK_PAGE_SPELLS; k++) {
            // Rows start 22 pixels apart and are 18 high: the first covers 29 to 46, the second 51
            // to 68.
            const int16_t top = (int16_t)(29 + 22 * k);
            slot_fields[k] = Add_Hidden_Field(32, top, 153, (int16_t)(top + 17), "", -1);
            slot_fields[SPELLBOOK_PAGE_SPELLS + k] = Add_Hidden_Field(164, top, 284, (int16_t)(top + 17), "", -1);
        }
        const int16_t close_field = Add_Hidden_Field(175, 166, 193, 195, "", -1);
        const int16_t next_field = Add_Hidden_Field(275, 14, 288, 27, "F", -1);
        const int16_t previous_field = Add_Hidden_Field(29, 14, 42, 26, "B", -1);
        // Refreshed on every pass because a page turn changes which spell each slot shows. An
        // empty slot gets -1, and a negative entry is looked up by its positive number, so -37
        // asks for help on 37.
        for (int16_t s = 0; s < SMALL_BOOK_SLOTS; s++) {
            const int16_t spell = Slot_Spell(s);
            _help_entries[SMALL_BOOK_HELP_FIRST_SLOT + s].help_idx =
                spell == -1 ? (int16_t)-1 : (int16_t)(spell < 0 ? -spell : spell);
        }
        const int16_t input = Get_Input();
        if (quit_game_flag) chosen = 0;
        if (input != 0 && input == close_field) {
            chosen = 0;
        } else if (input != 0 && input == next_field) {
            // Turns only while another spread follows. With 6 pages, left page 2 moves to 4 and 4
            // stays; with 5 pages, 4 is still reached and its right side is empty.
            if (g_spellbook_left_page < m_spellbook_page_count - 2) {
                // The turn is played while g_spellbook_left_page still names the old spread; the
                // page moves on afterwards.
                SmlBook_PageTurn(1, 1, caster);
                g_spellbook_left_page = (int16_t)(g_spellbook_left_page + 2);
            }
        } else if (input != 0 && input == previous_field) {
            if (g_spellbook_left_page > 1) {
                SmlBook_PageTurn(0, 1, caster);
                g_spellbook_left_page = (int16_t)(g_spellbook_left_page - 2);
            }
        } else {
            for (int16_t s = 0; s < SMALL_BOOK_SLOTS; s++) {
                if (input == 0 || input != slot_fields[s]) continue;
                const int16_t spell = Slot_Spell(s);
                STU_LOG(SEV_INFO, LC_COMBAT, "[COMBAT] book slot %d spell %d", s, spell);
                // Empty slots and negative entries fail the first test. A refused spell leaves
                // chosen at -1, so the book simply stays open.
                if (spell > 0 && !Refused(caster, spell)) {
                    chosen = spell;
                    chosen_slot = s;
                }
            }
        }
        if (chosen < 0) {
            Combat_Spellbook_Screen_Draw();
            PageFlip_FX();
            Release_Time(2);
            // When the unattended frame count runs out, the book closes as if by its close button.
            if (Unattended_Frame_Done(&frames)) chosen = 0;
        }
    }
    g_combat_spellbook_left_page = g_spellbook_left_page;
    // The auto function goes before the bare backdrop returns, so the book cannot be drawn over it
    // again.
    Deactivate_Auto_Function();
    Deactivate_Help_List();
    Clear_Fields();
    *slot = chosen_slot;
    Combat_Compose_Background();
    return chosen;
}

// Sets these six pointers and leaves the other services as they are. The slider is installed
// through its wrapper, so the backdrop is swapped around it.
void Combat_Install_Casting_Screens(Combat_Services &services)
{
    services.spellbook_screen = Combat_Spellbook_Screen;
    services.spell_refused = Show_Record;
    services.spell_countered = Show_Text;
    services.dispel_notice = Show_Notice;
    services.spell_target = Combat_Spell_Target_Screen;
    services.mana_adder = Mana_Adder_Over_Battle;
}
