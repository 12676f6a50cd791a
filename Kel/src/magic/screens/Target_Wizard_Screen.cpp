// The four gems of the rival wizards over the main screen: the human picks the wizard his spell is
// aimed at, sees a rival in its mirror, and reads what the spell did.
#include "magic/screens/Target_Wizard_Screen.h"

#include <cstdio>
#include <cstring>

#include "Animation.h"
#include "Dialog_Boxes.h"
#include "Fields.h"
#include "Fonts.h"
#include "GENDRAW.h"
#include "Help.h"
#include "Input.h"
#include "LBX_Load.h"
#include "LBX_Pictures.h"
#include "Paragraph.h"
#include "SOUND.h"
#include "STU_Log.h"
#include "Video.h"
#include "info/Mirror_Screen.h"
#include "magic/Overland_Casting.h"
#include "magic/Spell_Animations.h"
#include "magic/Target_Wizard.h"
#include "magic/screens/Main_Screen_Redraw.h"
#include "magic/screens/Spell_Scenes.h"
#include "player/Diplomacy_Tables.h"
#include "shell/Main_Screen_Draw.h"
#include "shell/Screen_Control.h"
#include "shell/Screen_Loop.h"
#include "world/ALLOC.h"
#include "world/Map_Feature_Records.h"
#include "world/Message_Record.h"
#include "world/Player_Record.h"
#include "world/Spell_Data_Record.h"
#include "world/Spell_Ids.h"

namespace {

// Lets the human choose a rival as a spell's target, applies the spell, and then shows the outcome
// over the same gems. Slot n stands for wizard n + 1 throughout. The first loop ends with a
// choice, a cancel or a quit; the second runs only after a choice and plays the spell's picture
// and the result caption. The redraw function takes no arguments, so the spell, chosen wizard,
// hovered field and amount pass to it through file-level variables. The gems belong to the
// composed backdrop, while labels and caption are drawn anew each frame.
constexpr int16_t NOTHING_CAST_HELP = 761;
constexpr int16_t RELATION_HELP = 271;
constexpr int16_t HELP_ENTRY = 37;
constexpr int16_t HELP_RECORDS = 7;
constexpr int16_t MANA_SHORT_RECORD = 68;
constexpr int16_t RESULT_FRAMES = 45;
constexpr int16_t CAPTION_FROM_FRAME = 12;
// At 6 frames a cycle the picture plays six times, leaving the last 9 of the 45 result frames to
// the caption alone.
constexpr int16_t PICTURE_FRAMES = 36;
constexpr int16_t PICTURE_CYCLE = 6;

uint8_t *m_background = nullptr;
uint8_t *m_cancel = nullptr;
// Holds the input field number of each gem, not a player number. The numbers are renewed whenever
// the fields are added again.
int16_t gem_player_nums[GEM_SLOTS];
int16_t m_spell = 0;
// While this is 1 the caption is asked for with wizard 0; once it is 0, with the chosen wizard and
// the amount.
int16_t _osc_need_target_flag = 1;
int16_t _temp_sint_1 = 0;  // the chosen wizard
int16_t _temp_sint_4 = 0;  // the field under the mouse
int16_t g_wizard_amount = 0;

// The gems stand two to a row: slot 3 is at x 69 + 77 = 146, y 47 + 61 = 108.
int16_t Gem_X(int16_t slot) { return (int16_t)(69 + 77 * (slot % 2)); }
int16_t Gem_Y(int16_t slot) { return (int16_t)(47 + 61 * (slot / 2)); }

void Target_Wizard_Load_And_Compose(void)
{
    Allocate_Reduced_Map();
    m_background = LBX_Reload_Next_Picture("SPELLSCR", m_spell == spl_Spell_Blast ? 72 : 0, _screen_seg);
    m_cancel = LBX_Reload_Next_Picture("SPELLSCR", 71, _screen_seg);
    // The grey and the broken gem are loaded once and shared by the slots that need them.
    uint8_t *grey = LBX_Reload_Next_Picture("RAROZ", 6, _screen_seg);
    uint8_t *broken = LBX_Reload_Next_Picture("RAROZ", 51, _screen_seg);
    Main_Screen_Draw();
    Reset_Window();
    Set_Page_Off();
    if (m_background != nullptr) FLIC_Draw(45, 10, m_background);
    for (int16_t slot = 0; slot < GEM_SLOTS; slot++) {
        const int16_t wizard = (int16_t)(slot + 1);
        uint8_t *gem = nullptr;
        // A live rival shows his own gem, five banner variants to a wizard: wizard_id 3 with
        // banner 2 is entry 17. One who is not live but whose fortress is still active gets the
        // grey gem. The rest, including slots beyond the number of players, get the broken one.
        if (Target_Wizard_Slot_Live(slot)) {
            const Player_Record &player = _players[wizard];
            gem = LBX_Reload_Next_Picture("LILWIZ", (int16_t)(player.wizard_id * 5 + player.banner_id), _screen_seg);
        } else if (wizard < _num_players && _FORTRESSES != nullptr && _FORTRESSES[wizard].active == 1) {
            gem = grey;
        } else {
            gem = broken;
        }
        if (gem != nullptr) FLIC_Draw(Gem_X(slot), Gem_Y(slot), gem);
    }
    // Saved before labels and caption exist, so each redraw can start from clean gems.
    Copy_Off_To_Back();
    Set_Help_List_From_Entry(HELP_ENTRY, HELP_RECORDS);
    // Entries from 3 on belong to the gems. For Spell Blast each explains the spell that wizard is
    // casting, or that nothing is being cast; for other spells each explains relations. The
    // entries that do not apply get -1.
    if (m_spell == spl_Spell_Blast) {
        _help_entries[0].help_idx = -1;
        for (int16_t slot = 0; slot < GEM_SLOTS; slot++) {
            const int16_t casting = (int16_t)(slot + 1) < NUM_PLAYERS ? _players[slot + 1].casting_spell_idx : 0;
            _help_entries[3 + slot].help_idx = casting > 0 ? casting : NOTHING_CAST_HELP;
        }
    } else {
        _help_entries[1].help_idx = -1;
        _help_entries[2].help_idx = -1;
        for (int16_t slot = 0; slot < GEM_SLOTS; slot++) _help_entries[3 + slot].help_idx = RELATION_HELP;
    }
}

int16_t Add_Target_Wizard_Fields(void)
{
    Clear_Fields();
    for (int16_t slot = 0; slot < GEM_SLOTS; slot++) {
        // The field starts 2 pixels left of the gem picture and reaches 45 further each way.
        // Mirror_Screen is later given the same rectangle.
        const int16_t x = (int16_t)(67 + 77 * (slot % 2));
        const int16_t y = Gem_Y(slot);
        gem_player_nums[slot] = Add_Hidden_Field(x, y, (int16_t)(x + 45), (int16_t)(y + 45), "", -1);
    }
    const int16_t x = m_spell == spl_Spell_Blast ? 128 : 90;
    // The caller must keep the returned field number, as it is the only way to recognise a cancel.
    // Without the button picture a hidden field takes its place.
    if (m_cancel != nullptr) return Add_Button_Field(x, 165, "", m_cancel, "\001B", -1);
    return Add_Hidden_Field(x, 165, (int16_t)(x + 40), 180, "\001B", -1);
}

void Target_Wizard_Screen_Draw(void)
{
    Reset_Window();
    Set_Page_Off();
    Copy_Back_To_Off();
    uint8_t colours[16];
    memset(colours, 249, sizeof colours);
    Set_Font_Colors_15(0, colours);
    Set_Font_Style(0, 3, 3, 3);
    Set_Alias_Color(249);
    const int16_t over = _temp_sint_4;
    for (int16_t slot = 0; slot < GEM_SLOTS; slot++) {
        if (!Target_Wizard_Slot_Live(slot)) continue;
        const int16_t wizard = (int16_t)(slot + 1);
        const int16_t x = (int16_t)(90 + 77 * (slot % 2));
        // The label goes just under the gem: slot 0's field ends at y 92 and its text starts at
        // 96.
        const int16_t y = (int16_t)(96 + 61 * (slot / 2));
        if (m_spell != spl_Spell_Blast) {
            // Read from the rival's own record, so it is his relation towards the human.
            Print_Centered(x, y, Diplomacy_Relation_Label(_players[wizard].Dipl_Relation[HUMAN_PLAYER_IDX]));
            continue;
        }
        const int16_t casting = _players[wizard].casting_spell_idx;
        // For Spell Blast the gem under the mouse trades its spell name for the mana already paid
        // into that spell, printed at one fixed place. The test for 0 keeps "no field" from
        // matching.
        if (over != 0 && over == gem_player_nums[slot]) {
            char text[24];
            snprintf(text, sizeof text, "%d MP", (int)Target_Wizard_Spell_Paid(wizard));
            Set_Outline_Color(254);
            Print_Centered(89, 169, text);
        } else if (spell_data_table != nullptr && casting > 0 && casting < NUM_SPELLS) {
            // The extra zeroed byte ends the string even when a name fills its whole field in the
            // table.
            char name[sizeof spell_data_table[0].name + 1] = {};
            memcpy(name, spell_data_table[casting].name, sizeof spell_data_table[0].name);
            Print_Centered(x, y, name);
        }
    }
    char caption[120];
    Target_Wizard_Caption(caption, sizeof caption, m_spell, _osc_need_target_flag ? 0 : _temp_sint_1, g_wizard_amount);
    // The caption in the scenes' light text colours: a shadow in the ink's own colour would fill the
    // letters.
    Set_Font_Style_Shadow_Down(4, SCENE_CAPTION_COLOURS, SCENE_CAPTION_COLOURS, SCENE_CAPTION_COLOURS);
    Set_Outline_Color(151);
    Set_Font_LF(1);
    Print_Paragraph(55, 19, 144, caption, PARAGRAPH_CENTERED);
}

bool Blast_Needs_More_Mana(int16_t wizard)
{
    // The reserve must cover what the rival has paid, and an equal amount is enough: against 120
    // paid, 120 passes and 119 is refused.
    return m_spell == spl_Spell_Blast && _players[HUMAN_PLAYER_IDX].mana_reserve < Target_Wizard_Spell_Paid(wizard);
}

}  // namespace

int16_t Target_Wizard_Screen(int16_t spell_idx)
{
    // File-level values outlast a call, so all are reset first; composing the backdrop already
    // depends on m_spell.
    m_spell = spell_idx;
    g_active_spell_idx = spell_idx;
    _osc_need_target_flag = 1;
    _temp_sint_1 = 0;
    _temp_sint_4 = 0;
    g_wizard_amount = 0;
    Target_Wizard_Load_And_Compose();
    int16_t cancel = Add_Target_Wizard_Fields();
    Assign_Auto_Function(Target_Wizard_Screen_Draw, 1);
    int frames = 0;
    bool leave = false;
    while (!leave) {
        Mark_Time();
        const int16_t hit = Get_Input();
        // Remembers the field under the mouse for this pass's redraw.
        _temp_sint_4 = Scan_Input();
        if (quit_game_flag || (hit != 0 && hit == cancel)) {
            // A refused blast leaves its wizard set here, so cancelling has to clear it or the
            // spell would be applied after all.
            _temp_sint_1 = 0;
            break;
        }
        for (int16_t slot = 0; slot < GEM_SLOTS && hit != 0; slot++) {
            if (!Target_Wizard_Slot_Live(slot)) continue;
            const int16_t wizard = (int16_t)(slot + 1);
            if (hit == gem_player_nums[slot]) {
                Play_Left_Click();
                _temp_sint_1 = wizard;
                // Too little mana shows the warning and keeps the choice open; the fields and the
                // redraw function are then set up again for the next pass.
                if (Blast_Needs_More_Mana(wizard)) {
                    char text[MESSAGE_RECORD_SIZE + 1] = {};
                    LBX_Load_Data_Static("MESSAGE", 0, (uint8_t *)text, MANA_SHORT_RECORD, 1, MESSAGE_RECORD_SIZE);
                    Warn1(text);
                    cancel = Add_Target_Wizard_Fields();
                    Assign_Auto_Function(Target_Wizard_Screen_Draw, 1);
                } else {
                    leave = true;
                }
            } else if (hit == -gem_player_nums[slot]) {
                // A negative field number opens the rival's mirror instead of choosing him.
                Play_Left_Click();
                // Switched off first so that the gem screen is not redrawn over the mirror.
                // Afterwards backdrop, fields and redraw function are all rebuilt.
                Deactivate_Auto_Function();
                const int16_t x = (int16_t)(67 + 77 * (slot % 2));
                Mirror_Screen(wizard, x, Gem_Y(slot), (int16_t)(x + 45), (int16_t)(Gem_Y(slot) + 45));
                Target_Wizard_Load_And_Compose();
                cancel = Add_Target_Wizard_Fields();
                Assign_Auto_Function(Target_Wizard_Screen_Draw, 1);
            }
        }
        if (leave) break;
        Target_Wizard_Screen_Draw();
        PageFlip_FX();
        Release_Time(1);
        if (Unattended_Frame_Done(&frames)) {
            // Running out of unattended frames counts as no choice.
            _temp_sint_1 = 0;
            break;
        }
    }
    if (_temp_sint_1 > 0) {
        Spell_Animation_Load_Graphics(spell_idx);
        Spell_Animation_Load_Sound_Effect__WIP(spell_idx);
        Spell_Scene_Play_Spell_Sound();
        Clear_Fields();
        const int16_t any = Add_Hidden_Field(0, 0, 319, 199, "\x1B", -1);
        // The spell takes effect here, before the result frames, so leaving those early skips only
        // the display. The redraw needs the amount for its caption.
        g_wizard_amount = Target_Wizard_Apply(spell_idx, _temp_sint_1);
        STU_LOG(SEV_INFO, LC_SPELLBOOK, "[CAST] Target_Wizard_Screen: spell=%d wizard=%d amount=%d", (int)spell_idx,
                (int)_temp_sint_1, (int)g_wizard_amount);
        int result_frames = 0;
        for (int16_t frame = 0; frame < RESULT_FRAMES; frame++) {
            Mark_Time();
            const int16_t hit = Get_Input();
            if (quit_game_flag || (hit != 0 && (hit == any || hit == -any))) break;
            // The first 12 frames keep the choosing caption while the picture plays; the result
            // replaces it from frame 12 on.
            if (frame >= CAPTION_FROM_FRAME) _osc_need_target_flag = 0;
            Target_Wizard_Screen_Draw();
            if (frame < PICTURE_FRAMES && spell_animation_seg != nullptr) {
                // Sets the picture back to its first frame at 0, 6, 12 and so on up to 30.
                if (frame % PICTURE_CYCLE == 0) Set_Animation_Frame(spell_animation_seg, 0);
                const int16_t slot = (int16_t)(_temp_sint_1 - 1);
                // Placed 9 pixels left of and 6 above the chosen gem: for slot 0, (60, 41) against
                // (69, 47).
                Clipped_Draw((int16_t)(60 + 77 * (slot % 2)), (int16_t)(41 + 61 * (slot / 2)), spell_animation_seg);
            }
            PageFlip_FX();
            Release_Time(2);
            if (Unattended_Frame_Done(&result_frames)) break;
        }
    }
    // Both outcomes meet here, so fields, redraw function and help list are put away whether or
    // not a spell was applied.
    Clear_Fields();
    Deactivate_Auto_Function();
    Deactivate_Help_List();
    Dissolve_Main_Screen();
    return _temp_sint_1;
}
