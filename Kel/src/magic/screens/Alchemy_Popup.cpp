/*
 * Runs a modal pop-up that trades the human player's gold for mana or mana for gold. The scroll
 * field writes the bar position, and each draw turns that position and the source reserve into the
 * amount shown. The input loop rebuilds the fields on every pass, because the arrow's picture
 * depends on the direction. OK works the amount out again and hands it to the conversion rules;
 * leaving any other way changes neither reserve.
 */
#include "magic/screens/Alchemy_Popup.h"

#include <cstring>

#include "Allocate.h"
#include "Animation.h"
#include "Bitmap_Transforms.h"
#include "Fields.h"
#include "Fonts.h"
#include "GENDRAW.h"
#include "Help.h"
#include "Input.h"
#include "LBX_Pictures.h"
#include "Picture_Fit.h"
#include "Pictures.h"
#include "SOUND.h"
#include "STU_Log.h"
#include "Video.h"
#include "magic/Alchemy.h"
#include "shell/Screen_Control.h"
#include "shell/Screen_Loop.h"
#include "world/ALLOC.h"
#include "world/Player_Record.h"

// The scroll field holds a pointer to this variable and moves it during input; the drawing code
// reads it and puts it back to the start when there is nothing to convert.
int16_t m_alchemy_arrowbar_pos = ALCHEMY_BAR_START;
int16_t m_alchemy_amount = 0;
// Source units paid for one unit received. It is looked up when the pop-up opens, before the first
// draw divides by it.
int16_t m_alchemy_divisor = 2;

namespace {

struct Alchemy_Pictures {
    uint8_t *popup;
    uint8_t *cancel;
    uint8_t *ok;
    uint8_t *right_arrow;
    uint8_t *left_arrow;
    uint8_t *bar;
    uint8_t *star;
    uint8_t *power_to_gold;
};
Alchemy_Pictures m_pictures = {};
// The bar rendered from its picture, through the engine's flip for mana to gold.
uint8_t *m_bar_bitmap = nullptr;

struct Alchemy_Fields {
    int16_t bar, cancel, ok, arrow, popup, screen, esc;
};
// Valid for one pass of the loop only, since the fields are cleared and added again before each
// input call.
Alchemy_Fields m_fields = {};
int16_t m_x = 0;
int16_t m_y = 0;
int16_t m_cycle = 0;

// The reserve being spent: gold when the direction is 1, mana otherwise. Reading it afresh makes
// the amount follow a change of direction at once.
int16_t Source(void)
{
    const Player_Record &human = _players[HUMAN_PLAYER_IDX];
    return m_alchemy_conversion_direction == 1 ? human.gold_reserve : human.mana_reserve;
}

void Set_Colours(uint8_t colour)
{
    uint8_t colours[16];
    std::memset(colours, colour, sizeof colours);
    Set_Font_Colors_15(1, colours);
    Set_Font_Colors_15(4, colours);
}

}  // namespace

void Alchemy_Popup_Draw(void)
{
    // A reserve of 0 or 1 cannot be converted to anything useful, so the bar is pinned to its
    // start however far it was dragged; the same test picks the other font style below.
    if (Source() <= 1) m_alchemy_arrowbar_pos = ALCHEMY_BAR_START;
    m_alchemy_amount = Alchemy_Amount(Source(), m_alchemy_arrowbar_pos);
    Reset_Window();
    Copy_Back_To_Off();
    if (m_pictures.popup != nullptr) FLIC_Draw((int16_t)(m_x - 5), m_y, m_pictures.popup);
    if (m_alchemy_conversion_direction == 0 && m_pictures.power_to_gold != nullptr)
        FLIC_Draw((int16_t)(m_x + 7), (int16_t)(m_y + 10), m_pictures.power_to_gold);
    int16_t style = Source() <= 1 ? 4 : 1;
    Set_Colours(190);
    Set_Font_Style(style, 15, 15, 15);
    // Whole units only: an amount of 25 with a divisor of 2 yields 12. The amount itself is shown
    // on the side being spent and this figure on the side being gained.
    int16_t converted = (int16_t)(m_alchemy_amount / m_alchemy_divisor);
    int16_t gold = m_alchemy_conversion_direction == 1 ? m_alchemy_amount : converted;
    int16_t power = m_alchemy_conversion_direction == 1 ? converted : m_alchemy_amount;
    Print_Integer_Right((int16_t)(m_x + 28), (int16_t)(m_y + 26), gold);
    Print((int16_t)(m_x + 40), (int16_t)(m_y + 26), "GP");
    Print_Integer_Right((int16_t)(m_x + 130), (int16_t)(m_y + 26), power);
    Print((int16_t)(m_x + 142), (int16_t)(m_y + 26), "PP");
    // Adding 7 modulo 8 steps back by one without going negative (0, 7, 6), so the bar's pattern
    // runs right for gold to mana and left for mana to gold.
    m_cycle = (int16_t)((m_cycle + (m_alchemy_conversion_direction == 1 ? 1 : 7)) % 8);
    // The bar is drawn at every position: at the start its window still shows its first columns.
    if (m_bar_bitmap != nullptr && Picture_Fits(m_pictures.bar, ALCHEMY_BAR_BITMAP_PARAGRAPHS * 16)) {
        Draw_Picture_To_Bitmap(m_pictures.bar, m_bar_bitmap);
        // The bitmap is rendered from the picture again on every draw, so the flip is applied once
        // to a fresh image and does not undo itself on the next frame.
        if (m_alchemy_conversion_direction == 0) Flip_Bitmap(m_bar_bitmap);
        // The window cuts the bar off at the chosen position. Two copies are drawn 48 pixels apart
        // because the cycle shifts the main one up to 7 pixels right, and the earlier copy covers
        // the gap this opens at the left edge.
        Set_Window((int16_t)(m_x + 50), (int16_t)(m_y + 25), (int16_t)(m_x + 50 + m_alchemy_arrowbar_pos),
                   (int16_t)(m_y + 32));
        Draw_Picture_Windowed((int16_t)(m_x + 2 + m_cycle), (int16_t)(m_y + 25), m_bar_bitmap);
        Draw_Picture_Windowed((int16_t)(m_x + 50 + m_cycle), (int16_t)(m_y + 25), m_bar_bitmap);
        // Lifted before the star is drawn, since the star sits at the window's right edge and
        // would be clipped.
        Reset_Window();
    }
    if (m_pictures.star != nullptr)
        FLIC_Draw((int16_t)(m_x + m_alchemy_arrowbar_pos + 47), (int16_t)(m_y + 25), m_pictures.star);
}

// The popup field covers the frame and the loop has no branch for it, so a click there leaves the
// pop-up open, while the screen field behind it counts as a cancel. Called after the old fields
// are cleared.
void Alchemy_Popup_Add_Fields(void)
{
    m_fields.bar = Add_Scroll_Field((int16_t)(m_x + 50), (int16_t)(m_y + 25), ALCHEMY_BAR_START, ALCHEMY_BAR_END,
                                    ALCHEMY_BAR_START, ALCHEMY_BAR_END, 55, 7, &m_alchemy_arrowbar_pos, "A", -1);
    m_fields.cancel = Add_Button_Field((int16_t)(m_x + 13), (int16_t)(m_y + 39), "", m_pictures.cancel, "C", -1);
    m_fields.ok = Add_Button_Field((int16_t)(m_x + 96), (int16_t)(m_y + 39), "", m_pictures.ok, "O", -1);
    m_fields.arrow =
        Add_Button_Field((int16_t)(m_x + 66), (int16_t)(m_y + 39), "",
                         m_alchemy_conversion_direction == 1 ? m_pictures.right_arrow : m_pictures.left_arrow, " ", -1);
    m_fields.popup = Add_Hidden_Field(m_x, m_y, (int16_t)(m_x + 157), (int16_t)(m_y + 65), "", -1);
    m_fields.screen = Add_Hidden_Field(0, 0, 319, 199, "", -1);
    m_fields.esc = Add_Hot_Key("\x1B");
}

void Alchemy_Popup(int16_t x, int16_t y)
{
    m_x = x;
    m_y = y;
    m_alchemy_arrowbar_pos = ALCHEMY_BAR_START;
    m_alchemy_amount = 0;
    Set_Alchemy_Screen_Help_List();
    // 40 paragraphs of 16 bytes give 640 bytes, the same limit the draw checks the bar picture
    // against before rendering into it.
    m_bar_bitmap = Allocate_Next_Block(_screen_seg, ALCHEMY_BAR_BITMAP_PARAGRAPHS);
    m_pictures = {};
    m_pictures.popup = LBX_Reload_Next_Picture("RAROZ", 52, _screen_seg);
    m_pictures.cancel = LBX_Reload_Next_Picture("RAROZ", 53, _screen_seg);
    m_pictures.ok = LBX_Reload_Next_Picture("RAROZ", 54, _screen_seg);
    m_pictures.right_arrow = LBX_Reload_Next_Picture("RAROZ", 55, _screen_seg);
    m_pictures.left_arrow = LBX_Reload_Next_Picture("RAROZ", 56, _screen_seg);
    m_pictures.bar = LBX_Reload_Next_Picture("RAROZ", 57, _screen_seg);
    m_pictures.star = LBX_Reload_Next_Picture("RAROZ", 58, _screen_seg);
    m_pictures.power_to_gold = LBX_Reload_Next_Picture("RAROZ", 59, _screen_seg);
    m_alchemy_divisor = Alchemy_Divisor(HUMAN_PLAYER_IDX);
    // Saves the screen being shown to the back page. Every draw starts by restoring from there, so
    // old numbers and star positions do not pile up.
    Copy_On_To_Off_Page();
    Copy_Off_To_Back();
    Assign_Auto_Function(Alchemy_Popup_Draw, 2);
    int frames = 0;
    bool leave = false;
    while (!leave) {
        Mark_Time();
        Clear_Fields();
        Alchemy_Popup_Add_Fields();
        int16_t hit = Get_Input();
        if (quit_game_flag || hit == m_fields.cancel || hit == m_fields.esc || hit == m_fields.screen) {
            // The quit flag can end the loop with no field hit, and then no click is played.
            if (hit > 0) Play_Left_Click();
            leave = true;
        } else if (hit == m_fields.ok) {
            Play_Left_Click();
            // Input may have moved the bar since the last draw, so the amount is taken from the
            // current position and not from the number last drawn.
            m_alchemy_amount = Alchemy_Amount(Source(), m_alchemy_arrowbar_pos);
            STU_LOG(SEV_INFO, LC_KEL_SCR, "Alchemy_Popup: direction %d amount %d divisor %d",
                    (int)m_alchemy_conversion_direction, (int)m_alchemy_amount, (int)m_alchemy_divisor);
            Alchemy_Convert(HUMAN_PLAYER_IDX, m_alchemy_conversion_direction, m_alchemy_amount);
            leave = true;
        } else if (hit == m_fields.arrow) {
            Play_Left_Click();
            // Only the direction changes; the bar keeps its position, and the draw below applies
            // it to the other reserve. The direction is not reset on opening, so the last choice
            // carries over to the next use.
            m_alchemy_conversion_direction = (int16_t)(m_alchemy_conversion_direction == 1 ? 0 : 1);
        }
        if (!leave) {
            Alchemy_Popup_Draw();
            Toggle_Pages();
            Release_Time(2);
            if (Unattended_Frame_Done(&frames)) leave = true;
        }
    }
    Deactivate_Auto_Function();
    Reset_Window();
    Clear_Fields();
}
