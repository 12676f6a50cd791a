// The entry box of a site: the site's picture in the box's corner, the text beside it, Yes and No
// when guards were spotted. The treasure message is a notification with the treasure picture.
#include "heroes/screens/Lair_Boxes.h"

#include <cstring>

#include "Animation.h"
#include "Dialog_Boxes.h"
#include "Expanding_Box.h"
#include "Fields.h"
#include "Fonts.h"
#include "GENDRAW.h"
#include "Input.h"
#include "LBX_Load.h"
#include "LBX_Pictures.h"
#include "Mouse.h"
#include "Palette.h"
#include "Paragraph.h"
#include "SOUND.h"
#include "Video.h"
#include "magic/screens/Main_Screen_Redraw.h"
#include "shell/Background_Music.h"
#include "shell/Main_Screen_Draw.h"
#include "shell/Screen_Control.h"
#include "shell/Screen_Loop.h"
#include "world/ALLOC.h"
#include "world/Game_Settings.h"
#include "world/Map_Feature_Records.h"

namespace {

constexpr int16_t BOX_LEFT = 68;
constexpr int16_t LAIR_TEXT_WIDTH = 166;
constexpr int16_t NUM_SITE_TYPES = 11;
constexpr int16_t TREASURE_PICTURE = 20;
constexpr int16_t LAIR_MUSIC = 105;
// The nodes' boxes slide these palette colours one place a drawing.
constexpr int16_t SLIDE_FIRST_COLOUR = 247;
constexpr int16_t SLIDE_COLOURS = 8;

// The text is copied here because the drawing function takes no arguments; anything past 599
// characters is cut.
char m_text[600];
// Lair_Confirm sets only m_picture. The border, the bottom piece and the two buttons must be
// loaded by Lair_Confirm_Box before it calls Lair_Confirm.
uint8_t *m_picture = nullptr;
uint8_t *m_border = nullptr;
uint8_t *m_bottom = nullptr;
uint8_t *m_yes = nullptr;
uint8_t *m_no = nullptr;
int16_t m_picture_x = 0;
int16_t m_picture_y = 0;
int16_t m_box_top = 0;
int16_t m_bottom_y = 0;
int16_t m_colour_slide = 0;
int16_t m_slide_step = 0;
// The eight colours as they stood when the box opened, three bytes each. Every slide is computed
// from this copy, so the shifts never build up on one another, and the copy is written back at the
// end.
uint8_t m_slide_kept[SLIDE_COLOURS * 3];

// The area kept free for the site's picture is placed relative to the pen, so the shadow and the
// text proper, printed at slightly different places, break their lines alike. It is reset
// afterwards so that it does not narrow later paragraphs.
void Print_Text(int16_t x, int16_t y)
{
    Set_Paragraph_Exclusion_Area(x, y, (int16_t)(x + 57), (int16_t)(y + 55));
    Print_Paragraph(x, y, LAIR_TEXT_WIDTH, m_text, PARAGRAPH_LEFT);
    Reset_Paragraph_Exclusions();
}

// Draws one frame on the off page. It serves both as the auto function and as the direct call in
// the loop of Lair_Confirm, and it reads only the m_ variables, so these must be set before it is
// registered.
void Lair_Confirm_Draw(void)
{
    Set_Page_Off();
    Copy_Back_To_Off();
    // The window ends at the bottom piece's top, so the border is cut off there and its height
    // follows the text.
    Set_Window(0, 0, 319, m_bottom_y);
    if (m_border != nullptr) Clipped_Draw(BOX_LEFT, m_box_top, m_border);
    Reset_Window();
    if (m_picture != nullptr) FLIC_Draw((int16_t)(BOX_LEFT + 7), (int16_t)(m_box_top + 7), m_picture);
    if (m_bottom != nullptr) Clipped_Draw(BOX_LEFT, m_bottom_y, m_bottom);
    Set_Font_Colors_15(4, COL_ConfirmShadows);
    Set_Font_Style(4, 15, 15, 0);
    Set_Font_LF(2);
    // The shadow is printed twice, one pixel down and both level with the text and one pixel to
    // the right. The text itself must come last to lie on top.
    Print_Text((int16_t)(BOX_LEFT + 10), (int16_t)(m_box_top + 11));
    Print_Text((int16_t)(BOX_LEFT + 9), (int16_t)(m_box_top + 11));
    Set_Alias_Color(18);
    Set_Font_Colors_15(4, COL_Dialog_Text);
    Set_Font_Style(4, 15, 15, 0);
    Print_Text((int16_t)(BOX_LEFT + 9), (int16_t)(m_box_top + 10));
    Set_Font_LF(0);
    if (m_colour_slide) {
        // The slid colours go into the palette the next flip shows; the box's start kept the
        // palette's own.
        for (int i = 0; i < SLIDE_COLOURS; i++) {
            // The difference can be negative and % keeps the sign, hence the added SLIDE_COLOURS.
            // With step 3 and i 0, -3 becomes 5, so colour 247 takes the kept colour of 252.
            const int from = ((i - m_slide_step) % SLIDE_COLOURS + SLIDE_COLOURS) % SLIDE_COLOURS;
            memcpy(current_palette + (SLIDE_FIRST_COLOUR + i) * 3, m_slide_kept + from * 3, 3);
        }
        Set_Palette_Changes(SLIDE_FIRST_COLOUR, (int16_t)(SLIDE_FIRST_COLOUR + SLIDE_COLOURS - 1));
        // The step runs from 0 to 7, so the colours are back in their own places after eight
        // drawings.
        m_slide_step = (int16_t)((m_slide_step + 1) % SLIDE_COLOURS);
    }
}

}  // namespace

// Runs the box until it is answered and returns 1 or 0. Quitting, an unattended run and a click
// outside the box all count as No when there are buttons, and as 1 when there are none.
int16_t Lair_Confirm(const char *text, uint8_t *picture, int16_t picture_x, int16_t picture_y, int16_t buttons,
                     int16_t colour_slide)
{
    m_colour_slide = colour_slide;
    m_slide_step = 0;
    strncpy(m_text, text, sizeof m_text - 1);
    m_text[sizeof m_text - 1] = '\0';
    m_picture = picture;
    m_picture_x = picture_x;
    m_picture_y = picture_y;
    // The drawing changes the alias colour, so the present ones are saved here and restored after
    // the loop.
    Save_Alias_Colors();
    // The screen now shown goes by way of the off page to the back page, from which each drawing
    // takes its background.
    Copy_On_To_Off_Page();
    Copy_Off_To_Back();
    if (m_picture != nullptr) Load_Palette_From_Animation(m_picture);
    // The colours are kept only after the picture's palette is loaded, so that the slide works on
    // the palette the box is shown with.
    if (m_colour_slide) memcpy(m_slide_kept, current_palette + SLIDE_FIRST_COLOUR * 3, sizeof m_slide_kept);
    Set_Font_Style(4, 4, 15, 0);
    // The text is measured with the free area at the origin, because the box's real top is worked
    // out from the height.
    Set_Paragraph_Exclusion_Area(0, 0, 57, 45);
    const int16_t height = Get_Paragraph_Max_Height(LAIR_TEXT_WIDTH, m_text);
    Reset_Paragraph_Exclusions();
    // Centres the box on the 200 lines. A height of 90 gives a top of 38 and a bottom piece at
    // 140; a height of 40 gives a top of 63, and the bottom piece lies at 150 because at least 75
    // lines are reserved.
    m_box_top = (int16_t)((200 - (height + 34)) / 2);
    if (m_box_top < 0) m_box_top = 0;
    m_bottom_y = (int16_t)(m_box_top + (height > 75 ? height : 75) + 12);
    Set_Mouse_List(1, mouse_list_default);
    Assign_Auto_Function(Lair_Confirm_Draw, 1);
    int frames = 0;
    int16_t answer = -1;
    while (answer < 0) {
        Mark_Time();
        Clear_Fields();
        // Without buttons these values stay, and field, which has its sign removed below, cannot
        // equal them.
        int16_t yes = -1000, no = -1000;
        if (buttons) {
            yes = Add_Button_Field((int16_t)(BOX_LEFT + 100), (int16_t)(m_bottom_y + 5), "", m_yes, "Y", -1);
            no = Add_Button_Field((int16_t)(BOX_LEFT + 17), (int16_t)(m_bottom_y + 5), "", m_no, "N", -1);
            // The number of this field is not kept, so a hit on the box beside the buttons matches
            // no branch and the box stays open.
            Add_Hidden_Field(BOX_LEFT, m_box_top, (int16_t)(BOX_LEFT + 184), (int16_t)(m_bottom_y + 28), "", -1);
        }
        const int16_t whole = Add_Hidden_Field(0, 0, 319, 199, "\x1B", -1);
        const int16_t hit = Get_Input();
        const int16_t field = hit < 0 ? (int16_t)-hit : hit;
        if (quit_game_flag) {
            answer = buttons ? 0 : 1;
        } else if (field != 0 && field == yes) {
            Play_Left_Click();
            answer = 1;
        } else if (field != 0 && (field == no || field == whole)) {
            Play_Left_Click();
            answer = buttons ? 0 : 1;
        } else {
            Lair_Confirm_Draw();
            Toggle_Pages();
            Release_Time(1);
            if (Unattended_Frame_Done(&frames)) answer = buttons ? 0 : 1;
        }
    }
    // The drawing is switched off before the caller runs Restore_ScreenSeg, since it reads
    // pictures loaded into _screen_seg.
    Deactivate_Auto_Function();
    Clear_Fields();
    Restore_Alias_Colors();
    Reset_Window();
    Reset_Paragraph_Exclusions();
    if (m_colour_slide) {
        // The palette's own colours are shown again.
        memcpy(current_palette + SLIDE_FIRST_COLOUR * 3, m_slide_kept, sizeof m_slide_kept);
        Set_Palette_Changes(SLIDE_FIRST_COLOUR, (int16_t)(SLIDE_FIRST_COLOUR + SLIDE_COLOURS - 1));
        Apply_Palette();
        m_colour_slide = 0;
    }
    return answer;
}

int16_t Lair_Confirm_Box(int16_t lair_idx, const char *text, int16_t buttons)
{
    // A missing table or an index out of range counts as type 0, so the box still opens with a
    // picture.
    const int16_t type = _LAIRS != nullptr && lair_idx >= 0 && lair_idx < NUM_LAIRS ? _LAIRS[lair_idx].type : 0;
    if (magic_set.words[GS_EVENT_MUSIC] == 1) {
        uint8_t *music = LBX_Reload("MUSIC", LAIR_MUSIC, SND_Music_Segment);
        if (music != nullptr) Play_Sound(music, lbxload_entry_length);
    }
    Save_ScreenSeg();
    // Types 0 to 10 take entries 9 to 19; a higher type falls back to entry 9, which keeps it off
    // the treasure picture at 20.
    uint8_t *picture = LBX_Reload_Picture("RELOAD", (int16_t)((type < NUM_SITE_TYPES ? type : 0) + 9), _screen_seg);
    m_border = LBX_Reload_Next_Picture("BACKGRND", 25, _screen_seg);
    m_bottom = LBX_Reload_Next_Picture("BACKGRND", buttons ? 26 : 27, _screen_seg);
    m_yes = LBX_Reload_Next_Picture("RESOURCE", 3, _screen_seg);
    m_no = LBX_Reload_Next_Picture("RESOURCE", 4, _screen_seg);
    // Only types 1 to 3 slide their colours.
    const int16_t answer = Lair_Confirm(text, picture, 7, 7, buttons, type >= 1 && type <= 3 ? 1 : 0);
    Restore_ScreenSeg();
    Play_Background_Music();
    return answer;
}

void Lair_Won_Backdrop(void)
{
    Clear_Fields();
    Allocate_Reduced_Map();
    // The battle's colours give way to the overland's: every colour but the last 32 is shown anew.
    Clear_Palette_Changes(0, 255);
    Set_Palette_Changes(0, 223);
    Update_Remap_Gray_Palette();
    Full_Draw_Main_Screen();
    // The next box takes the drawing page as its background: it must hold the main screen just
    // shown, not the finding box the flip left there.
    Copy_On_To_Off_Page();
}

// The picture lies in _screen_seg, so the block is restored only after Notify1 has returned.
void Lair_Treasure_Popup_Box(int16_t lair_idx, const char *text, int16_t row)
{
    (void)lair_idx;
    Save_ScreenSeg();
    uint8_t *picture = LBX_Reload_Picture("RELOAD", TREASURE_PICTURE, _screen_seg);
    Notify1(190, row, 3, text, 0, picture, PICTURE_FORM_ANIMATION, 2, 8, nullptr, PICTURE_FORM_ANIMATION, 0, 0, 2, 0);
    Restore_ScreenSeg();
}
