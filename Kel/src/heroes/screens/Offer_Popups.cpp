// The offers over the main screen: a hero or a band of mercenaries in the unit view with the hire
// banner, the merchant's item in the item view with the merchant's banner; and the pop-up that
// shows what a hero's new level brings. Each ends by itself in an unattended run, declining.
#include "heroes/screens/Offer_Popups.h"

#include <cstdio>
#include <cstring>

#include "Allocate.h"
#include "Animation.h"
#include "Fields.h"
#include "Fonts.h"
#include "GENDRAW.h"
#include "Help.h"
#include "Input.h"
#include "Input_Box.h"
#include "LBX_Load.h"
#include "LBX_Pictures.h"
#include "Mouse.h"
#include "Palette.h"
#include "Paragraph.h"
#include "Pictures.h"
#include "SOUND.h"
#include "STU_Log.h"
#include "Video.h"
#include "heroes/Hero_Popups.h"
#include "heroes/Item_View.h"
#include "heroes/screens/Item_Screen.h"
#include "magic/screens/Main_Screen_Redraw.h"
#include "overland/Unit_Specials_List.h"
#include "overland/Unit_View_Panel.h"
#include "shell/Background_Music.h"
#include "shell/Graphics_Cache.h"
#include "shell/Main_Screen_Draw.h"
#include "shell/Screen_Control.h"
#include "shell/Screen_Loop.h"
#include "world/ALLOC.h"
#include "world/Battle_Unit.h"
#include "world/Game_Settings.h"
#include "world/Item_Record.h"
#include "world/Player_Record.h"
#include "world/Unit_Record.h"
#include "world/Unit_Type_Record.h"

namespace {

constexpr int16_t VIEW_X = 25;
constexpr int16_t VIEW_Y = 17;
constexpr int16_t LEVEL_X = 31;
constexpr int16_t LEVEL_Y = 41;
constexpr int LEVEL_SPECIALS_SHOWN = 8;
constexpr int16_t LEVEL_UP_MUSIC = 115;

// These pictures lie in _screen_seg and are good only until Release_Block. Each pop-up loads the
// ones it draws before it registers its drawing function.
uint8_t *m_banner = nullptr;
uint8_t *m_button = nullptr;
uint8_t *m_name_box = nullptr;
const char *m_accept_label = "";
// True only while Name_Hero runs the input box; it makes Unit_Offer_Draw add the name box and
// paint the buttons itself.
bool m_naming = false;
uint8_t *m_level_top = nullptr;
uint8_t *m_level_bottom = nullptr;
uint8_t *m_portrait = nullptr;
// Shared by the unit offers and the level-up pop-up; each sets it before its first drawing.
int16_t m_unit_idx = -1;
int16_t m_item_idx = -1;
char m_title[120];
char m_text[300];
int16_t m_count = 0;
Hero_Special_Line m_specials[HERO_SPECIALS_ROOM];

// The main screen in full, behind the pop-up and after it.
void Draw_Main_Screen(void)
{
    Allocate_Reduced_Map();
    Full_Draw_Main_Screen();
}

// The main screen comes back through the dissolve.
void Show_Main_Screen_Dissolving(void)
{
    Allocate_Reduced_Map();
    Dissolve_Main_Screen();
}

// Leaves the outline colour at 163, so whoever uses it must set the colour back to 0 after
// printing.
void Title_Font(void)
{
    Set_Outline_Color(163);
    Set_Font_Style_Outline(4, 4, 4, 4);
}

// ---- the unit offers ----

void Unit_Offer_Draw(void)
{
    // Each drawing starts from the back page, which Run_Unit_Offer filled with the main screen, so
    // nothing of the previous frame remains.
    Copy_Back_To_Off();
    Thing_View_Draw__WIP(VIEW_X, VIEW_Y, uvk_Overland, m_unit_idx, uv_specials_list_array, uv_specials_list_count,
                         UV_item_icon_pict_seg);
    if (m_banner != nullptr) FLIC_Draw(0, 0, m_banner);
    Title_Font();
    Print_Centered(128, 6, m_title);
    if (m_naming) {
        // The name is typed into the pop-up itself: the field's box with its title, and the two
        // buttons, now only pictures, with the label of the one that was taken.
        if (m_name_box != nullptr) FLIC_Draw(54, 72, m_name_box);
        Print_Centered(129, 78, "Name Your Hero");
        // This is the picture the button fields used. Those fields are cleared before the naming
        // starts, so both buttons are painted here at the same places.
        uint8_t *button = gfx_backgrnd_seg[24];
        if (button != nullptr) {
            // The frame is set before each of the two drawings, so that both buttons show frame 0.
            Set_Animation_Frame(button, 0);
            FLIC_Draw(246, 160, button);
            Set_Animation_Frame(button, 0);
            FLIC_Draw(246, 179, button);
        }
        Set_Font_Style(4, 4, 4, 4);
        Print_Centered(271, 161, m_accept_label);
    }
    Set_Outline_Color(0);
}

// The taken hero's name is edited in the pop-up, whose drawing goes on behind the field; it becomes
// the hero type's name.
void Name_Hero(int16_t slot_idx)
{
    if (slot_idx < 0 || slot_idx >= NUM_HERO_SLOTS) return;
    Hero_Slot_Record &slot = _players[HUMAN_PLAYER_IDX].Heroes[slot_idx];
    // The name in the record may fill its bytes without an ending zero, so the copy has one byte
    // more and is ended by hand.
    char name[sizeof slot.name + 1];
    memcpy(name, slot.name, sizeof slot.name);
    name[sizeof slot.name] = '\0';
    m_naming = true;
    // Colours 176 to 185 repeating, as far as the cursor of the tallest font reaches.
    static const uint8_t cursor[16] = {176, 177, 178, 179, 180, 181, 182, 183, 184, 185, 176, 177, 178, 179, 180, 181};
    Setup_Input_Box_Popup(70, 92, 120, name, (int16_t)(sizeof slot.name - 1), 0, 0, 0, cursor, -1);
    m_naming = false;
    // An emptied name is not taken over: the hero keeps the old one, and so does the hero type.
    if (name[0] == '\0') return;
    // Clearing the field first removes the rest of a longer old name, and copying at most one byte
    // less than its size leaves an ending zero.
    memset(slot.name, 0, sizeof slot.name);
    memcpy(slot.name, name, strnlen(name, sizeof slot.name - 1));
    // The type's name changes only if the slot points to a unit in use whose type is one of the
    // hero types, which come first among the unit types; otherwise the slot alone is renamed.
    const int16_t unit_idx = slot.unit_idx;
    if (hero_names_table != nullptr && unit_idx >= 0 && unit_idx < _units && _UNITS[unit_idx].type < NUM_HERO_TYPES)
        memcpy(hero_names_table[_UNITS[unit_idx].type].name, slot.name, sizeof slot.name);
}

// The unit view of the newest unit with the title; 1 for the first button. A hero taken into a
// slot (naming_slot 0 or more) is named inside the pop-up before it closes.
int16_t Run_Unit_Offer(const char *accept, const char *accept_key, int16_t naming_slot)
{
    // The main screen is drawn first and then copied by way of the off page to the back page,
    // where it serves as the background of every frame.
    Draw_Main_Screen();
    Copy_On_To_Off_Page();
    Copy_Off_To_Back();
    Cache_Graphics_Things();
    Allocate_First_Block(_screen_seg, 1);
    // Release_Block at the end goes back to this mark, so the pictures of the pop-up must be
    // loaded after it.
    Mark_Block(_screen_seg);
    m_banner = LBX_Reload_Next_Picture("HIRE", 0, _screen_seg);
    // Without a slot no naming follows, so the box is not loaded and the drawing skips the null
    // pointer.
    m_name_box = naming_slot >= 0 ? LBX_Reload_Next_Picture("HIRE", 4, _screen_seg) : nullptr;
    m_accept_label = accept;
    m_naming = false;
    Unit_View_Allocate();
    Unit_View_Load_Picture(m_unit_idx);
    Load_Battle_Unit(m_unit_idx, global_battle_unit);
    // USW_Build_Effect_List gets the count by address, so it starts from 0. UV_Setup_HireScr takes
    // the finished count and therefore comes after it.
    uv_specials_list_count = 0;
    USW_Build_Effect_List(m_unit_idx, uv_specials_list_array, &uv_specials_list_count);
    UV_Setup_HireScr(m_unit_idx, uv_specials_list_count);
    uint8_t *button = gfx_backgrnd_seg[24];
    Set_Mouse_List(1, mouse_list_default);
    // Registered only now, because the drawing reads the unit, the pictures and the specials list
    // prepared above.
    Assign_Auto_Function(Unit_Offer_Draw, 1);
    _page_flip_effect = 3;  // the offer dissolves in over the main screen
    int frames = 0;
    int16_t answer = -1;
    while (answer < 0) {
        Mark_Time();
        // The fields are made anew in each pass, so their numbers are compared only with a hit
        // from the same pass.
        Clear_Fields();
        const int16_t take = Add_Button_Field(246, 160, accept, button, accept_key, -1);
        const int16_t reject = Add_Button_Field(246, 179, "Reject", button, "R", -1);
        const int16_t hit = Get_Input();
        if (quit_game_flag) {
            // Quitting declines the offer, as does an unattended run that has had its frames, so
            // the loop cannot hang without a player.
            answer = 0;
        } else if (hit != 0 && hit == take) {
            Play_Left_Click();
            answer = 1;
        } else if (hit != 0 && hit == reject) {
            Play_Left_Click();
            answer = 0;
        } else {
            Unit_Offer_Draw();
            PageFlip_FX();
            Release_Time(1);
            if (Unattended_Frame_Done(&frames)) answer = 0;
        }
    }
    // The order matters. The button fields go first so that they take no input during the naming;
    // the drawing stays registered because it shows the name box; only then is it switched off and
    // the block with its pictures released.
    Clear_Fields();
    if (answer == 1 && naming_slot >= 0) Name_Hero(naming_slot);
    Deactivate_Auto_Function();
    Release_Block(_screen_seg);
    // Cache_Graphics_Things was called for the unit view, so the overland graphics are cached
    // again before the main screen is drawn.
    Cache_Graphics_Overland();
    Draw_Main_Screen();
    return answer;
}

// Returns 1 if the hero is taken, else 0. The hero must already be the last unit in the table,
// since the view shows unit _units - 1. The kind picks the title, and any value other than 0, 1
// and 3 is a prisoner.
int16_t Hero_Offer_Popup(int16_t slot_idx, int16_t kind, int16_t price)
{
    m_unit_idx = (int16_t)(_units - 1);
    switch (kind) {
    // Only this title carries the price: a price of 300 gives "Hero for Hire: 300 gold".
    case 0: snprintf(m_title, sizeof m_title, "Hero for Hire: %d gold", price); break;
    case 1: snprintf(m_title, sizeof m_title, "Hero Summoned"); break;
    case 3: snprintf(m_title, sizeof m_title, "Champion Summoned"); break;
    default: snprintf(m_title, sizeof m_title, "A prisoner asks to join your army"); break;
    }
    STU_LOG(SEV_INFO, LC_KEL_SCR, "Hire_Hero_Popup: %s (slot %d)", m_title, (int)slot_idx);
    // Kind 0 is accepted with "Hire" and the key H, the others with "Accept" and A. The slot is
    // passed on in both cases, so a hero who is taken can be named.
    return kind == 0 ? Run_Unit_Offer("Hire", "H", slot_idx) : Run_Unit_Offer("Accept", "A", slot_idx);
}

// The band must already be in the unit table; the view shows its last unit on behalf of all. A
// count of 3 and a price of 250 give "3 Mercenaries for Hire: 250 gold". The slot of -1 leaves out
// the naming.
int16_t Merc_Offer_Popup(int16_t count, int16_t price)
{
    m_unit_idx = (int16_t)(_units - 1);
    if (count == 1) {
        snprintf(m_title, sizeof m_title, "Mercenary for Hire: %d gold", price);
    } else {
        snprintf(m_title, sizeof m_title, "%d Mercenaries for Hire: %d gold", count, price);
    }
    STU_LOG(SEV_INFO, LC_KEL_SCR, "Hire_Merc_Popup: %s", m_title);
    return Run_Unit_Offer("Hire", "H", -1);
}

// ---- the merchant ----

void Merchant_Draw(void)
{
    Copy_Back_To_Off();
    if (m_banner != nullptr) FLIC_Draw(5, 15, m_banner);
    Set_Outline_Color(253);
    Set_Font_Style_Outline(4, 4, 4, 4);
    Print_Paragraph(62, 24, 182, m_text, PARAGRAPH_LEFT);
    // The outline colour is put back before the item view is drawn, so that the banner's colour
    // does not carry over into it.
    Set_Outline_Color(0);
    Item_View_Draw(m_item_idx, 19, 80);
    Cycle_Item_Enchantment_Animation();
}

// Returns 1 if the player buys, else 0. The index goes straight into _ITEMS, so the caller must
// pass an item that exists. Neither gold nor item changes hands here; that is left to the caller.
int16_t Merchant_Offer_Popup(int16_t item_idx, int16_t price)
{
    m_item_idx = item_idx;
    // As with the hero's name, one byte more than the record's field holds the ending zero.
    char name[sizeof _ITEMS[0].name + 1];
    memcpy(name, _ITEMS[item_idx].name, sizeof _ITEMS[0].name);
    name[sizeof _ITEMS[0].name] = '\0';
    snprintf(m_text, sizeof m_text,
             "A merchant arrives and offers a magic %s for sale.  The price is only %d gold pieces.", name, price);
    STU_LOG(SEV_INFO, LC_KEL_SCR, "Merchant_Popup: %s", m_text);
    Draw_Main_Screen();
    Copy_On_To_Off_Page();
    Copy_Off_To_Back();
    // Only what is loaded after this mark is given up by Release_Block below.
    Mark_Block(_screen_seg);
    m_banner = LBX_Reload_Next_Picture("HIRE", 2, _screen_seg);
    // One picture serves both buttons; the labels come from the fields.
    m_button = LBX_Reload_Next_Picture("HIRE", 1, _screen_seg);
    Set_Button_Down_Offsets(1, 1);
    Set_Mouse_List(1, mouse_list_default);
    Assign_Auto_Function(Merchant_Draw, 1);
    int frames = 0;
    int16_t answer = -1;
    while (answer < 0) {
        Mark_Time();
        Clear_Fields();
        const int16_t buy = Add_Button_Field(257, 136, "Buy", m_button, "B", -1);
        const int16_t reject = Add_Button_Field(257, 155, "Reject", m_button, "R", -1);
        const int16_t hit = Get_Input();
        if (quit_game_flag) {
            answer = 0;
        } else if (hit != 0 && hit == buy) {
            Play_Left_Click();
            answer = 1;
        } else if (hit != 0 && hit == reject) {
            Play_Left_Click();
            answer = 0;
        } else {
            Merchant_Draw();
            Toggle_Pages();
            Release_Time(1);
            if (Unattended_Frame_Done(&frames)) answer = 0;
        }
    }
    Clear_Fields();
    Deactivate_Auto_Function();
    Release_Block(_screen_seg);
    // After a purchase the main screen dissolves in; after a refusal it is simply drawn again.
    if (answer) {
        Show_Main_Screen_Dissolving();
    } else {
        Draw_Main_Screen();
    }
    return answer;
}

// ---- the level-up pop-up ----

void Special_Place(int i, int16_t *x, int16_t *y)
{
    *x = (int16_t)(i % 2 == 0 ? LEVEL_X + 13 : LEVEL_X + 128);
    *y = (int16_t)(LEVEL_Y + 48 + 17 * (i / 2));
}

// The bullet sits one pixel below the text's top, and the text starts 8 pixels to its right even
// when there is no bullet picture.
void Bullet_Line(int16_t x, int16_t y, const char *text)
{
    if (item_view_bullet_seg != nullptr) FLIC_Draw(x, (int16_t)(y + 1), item_view_bullet_seg);
    Print((int16_t)(x + 8), y, text);
}

// Draws one frame of the pop-up, whose height follows the number of specials. It reads m_unit_idx,
// m_specials and m_count, which Level_Up_Popup fills before registering it.
void Level_Up_Draw(void)
{
    Copy_Back_To_Off();
    // The specials stand two to a row and an odd one takes a row of its own: three need two rows,
    // so the bottom piece lies at 41 + 49 + 34 = 124, and with none it lies at 90.
    const int16_t bottom = (int16_t)(LEVEL_Y + 49 + 17 * ((m_count + 1) / 2));
    // The window cuts the top picture where the bottom piece begins. It is reset before the bottom
    // piece is drawn, which would otherwise be cut too.
    Set_Window(LEVEL_X, LEVEL_Y, (int16_t)(LEVEL_X + 250), bottom);
    if (m_level_top != nullptr) Clipped_Draw(LEVEL_X, LEVEL_Y, m_level_top);
    Reset_Window();
    if (m_level_bottom != nullptr) FLIC_Draw(LEVEL_X, bottom, m_level_bottom);
    if (m_portrait != nullptr) FLIC_Draw((int16_t)(LEVEL_X + 10), (int16_t)(LEVEL_Y + 10), m_portrait);
    const Unit_Record &unit = _UNITS[m_unit_idx];
    char name[sizeof _players[0].Heroes[0].name + 1] = "";
    // The owner and the slot are checked before they index the player table; for a unit without a
    // hero slot the name stays empty.
    if (unit.owner_idx >= 0 && unit.owner_idx < NUM_PLAYERS && unit.Hero_Slot >= 0 && unit.Hero_Slot < NUM_HERO_SLOTS) {
        memcpy(name, _players[unit.owner_idx].Heroes[unit.Hero_Slot].name, sizeof _players[0].Heroes[0].name);
        name[sizeof _players[0].Heroes[0].name] = '\0';
    }
    char line[64];
    snprintf(line, sizeof line, "%s has made a level.", name);
    static const uint8_t title[16] = {240, 178, 179, 180, 180, 180, 180, 180, 180, 180, 180, 180, 180, 180, 180, 180};
    Set_Font_Colors_15(4, title);
    Set_Outline_Color(240);
    Set_Font_Style_Shadow_Down(4, 15, 15, 15);
    Print((int16_t)(LEVEL_X + 48), (int16_t)(LEVEL_Y + 9), line);
    static const uint8_t body[16] = {240, 178, 178, 178, 178, 178, 178, 178, 178, 178, 178, 178, 178, 178, 178, 178};
    Set_Font_Colors_15(2, body);
    Set_Font_Style_Shadow_Down(2, 15, 15, 15);
    Bullet_Line((int16_t)(LEVEL_X + 47), (int16_t)(LEVEL_Y + 24), "+1 Hit Points");
    Bullet_Line((int16_t)(LEVEL_X + 47), (int16_t)(LEVEL_Y + 34), "+1 Resistance");
    Bullet_Line((int16_t)(LEVEL_X + 139), (int16_t)(LEVEL_Y + 24), "+1 Attack");
    // Defense is listed only when the level now held is odd, so the unit's Level must already be
    // raised when the pop-up opens.
    if (unit.Level % 2 == 1) Bullet_Line((int16_t)(LEVEL_X + 139), (int16_t)(LEVEL_Y + 34), "+1 Defense");
    for (int i = 0; i < m_count; i++) {
        int16_t x, y;
        // Even entries go left and odd ones right: entry 5 lies at x 31 + 128 = 159 and y 41 + 48
        // + 34 = 123. Level_Up_Popup asks the same function for its fields, so the help areas stay
        // on the pictures.
        Special_Place(i, &x, &y);
        uint8_t *picture = Special_Picture(m_specials[i].picture);
        if (picture != nullptr) FLIC_Draw(x, y, picture);
        Print((int16_t)(x + 19), (int16_t)(y + 5), m_specials[i].text);
    }
    Set_Outline_Color(0);
}

// Shows the new level until a click, a key, quitting or the end of an unattended run closes it;
// there is no answer to return. The index must be that of an existing unit.
void Level_Up_Popup(int16_t unit_idx)
{
    m_unit_idx = unit_idx;
    Draw_Main_Screen();
    Copy_On_To_Off_Page();
    Copy_Off_To_Back();
    Cache_Graphics_Things();
    Mark_Block(_screen_seg);
    m_level_top = LBX_Reload_Next_Picture("RELOAD", 23, _screen_seg);
    m_level_bottom = LBX_Reload_Next_Picture("RELOAD", 24, _screen_seg);
    const uint8_t type = _UNITS[unit_idx].type;
    // A type outside the table has no portrait entry; the null pointer makes the drawing leave it
    // out.
    m_portrait = type < NUM_UNIT_TYPES
                     ? LBX_Reload_Next_Picture("PORTRAIT", _unit_type_table[type].hero_portrait, _screen_seg)
                     : nullptr;
    if (magic_set.words[GS_EVENT_MUSIC] == 1) {
        uint8_t *music = LBX_Reload("MUSIC", LEVEL_UP_MUSIC, SND_Music_Segment);
        if (music != nullptr) Play_Sound(music, lbxload_entry_length);
    }
    m_count = 0;
    Hero_Build_Specials_List(unit_idx, m_specials, &m_count);
    // The cut comes after the list is built, so the list itself needs the full HERO_SPECIALS_ROOM.
    // The drawing and the fields both go by the cut count.
    if (m_count > LEVEL_SPECIALS_SHOWN) m_count = LEVEL_SPECIALS_SHOWN;
    Set_Level_Screen_Help_List();
    STU_LOG(SEV_INFO, LC_KEL_SCR, "Hero_LevelUp_Popup: unit %d reaches level %d, %d specials shown", (int)unit_idx,
            (int)_UNITS[unit_idx].Level, (int)m_count);
    Set_Mouse_List(1, mouse_list_default);
    Assign_Auto_Function(Level_Up_Draw, 1);
    int frames = 0;
    for (;;) {
        Mark_Time();
        Clear_Fields();
        // Each shown special's picture and text carry its help; they and the whole screen close the
        // pop-up.
        const int16_t first = (int16_t)(fields_count + 1);
        for (int i = 0; i < m_count; i++) {
            int16_t x, y;
            Special_Place(i, &x, &y);
            const int16_t help = m_specials[i].help;
            Add_Picture_Field(x, y, Special_Picture(m_specials[i].picture), "", help);
            Add_Hidden_Field((int16_t)(x + 19), (int16_t)(y + 5), (int16_t)(x + 93), (int16_t)(y + 13), "", help);
        }
        const int16_t whole = Add_Hidden_Field(0, 0, 319, 199, "\x1B", -1);
        const int16_t hit = Get_Input();
        const int16_t field = hit < 0 ? (int16_t)-hit : hit;
        // The fields of one pass are numbered in a row, so a range check covers them all: two
        // specials give four fields, and the whole screen is the fifth. The sign was removed
        // above, so a negative hit closes the pop-up as well.
        if (quit_game_flag || (hit != 0 && field >= first && field <= whole)) break;
        Level_Up_Draw();
        Toggle_Pages();
        Release_Time(1);
        if (Unattended_Frame_Done(&frames)) break;
    }
    Deactivate_Help_List();
    Reset_Window();
    Clear_Fields();
    // The drawing is switched off before the block holding its pictures is released.
    Deactivate_Auto_Function();
    Release_Block(_screen_seg);
    Cache_Graphics_Overland();
    Show_Main_Screen_Dissolving();
    // Brings back the usual music after the level-up piece.
    Play_Background_Music();
}

}  // namespace

// The pop-ups are private to this file and are reached only through these pointers, so this must
// run before the first offer or level-up is made. The other fields of the services stay as they
// are.
void Heroes_Install_Offer_Popups(Heroes_Services *services)
{
    services->hero_offer = Hero_Offer_Popup;
    services->merc_offer = Merc_Offer_Popup;
    services->merchant_offer = Merchant_Offer_Popup;
    services->level_up = Level_Up_Popup;
}
