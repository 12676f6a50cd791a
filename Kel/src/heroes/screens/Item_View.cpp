// The item view (the item's picture, name and powers), the pop-up that shows it over any screen and
// the pool view that shows an item about to reach the human.
#include <cstring>

#include "Animation.h"
#include "Expanding_Box.h"
#include "Fields.h"
#include "Fonts.h"
#include "GENDRAW.h"
#include "Input.h"
#include "LBX_Pictures.h"
#include "Mouse.h"
#include "Palette.h"
#include "Picture_Fit.h"
#include "Pictures.h"
#include "SOUND.h"
#include "Video.h"
#include "heroes/Item_Making.h"
#include "heroes/Item_View.h"
#include "heroes/screens/Item_Screen.h"
#include "overland/Unit_Specials_List.h"
#include "shell/Graphics_Cache.h"
#include "shell/Screen_Control.h"
#include "shell/Screen_Loop.h"
#include "world/ALLOC.h"
#include "world/Item_Record.h"

namespace {

constexpr int16_t VIEW_WIDTH = 160;
constexpr int16_t VIEW_HEIGHT = 80;
constexpr int16_t POOL_VIEW_X = 50;
constexpr int16_t POOL_VIEW_Y = 50;
constexpr int16_t GROW_STAGES = 5;
constexpr int VIEW_PICTURE_BYTES = 1200 * 16;
constexpr int16_t ITEMS_SCREEN_BACKGROUND = 5;  // of ARMYLIST

uint8_t m_icon_picture[PICTURE_BITMAP_HEADER + 19 * 19];
uint8_t m_view_picture[PICTURE_BITMAP_HEADER + VIEW_PICTURE_BYTES];

int16_t m_popup_item_idx = -1;
int16_t m_popup_x = 0;
int16_t m_popup_y = 0;

bool Live(int16_t item_idx) { return _ITEMS != nullptr && item_idx >= 0 && item_idx < NUM_ITEMS; }

// The background the view picture is composed with: none when its picture holds no pixel or does
// not fit the view picture, and the view then takes the default size without it.
uint8_t *View_Background(void)
{
    uint8_t *background = item_view_background_seg;
    if (background == nullptr || FLIC_Get_Width(background) == 0 || FLIC_Get_Height(background) == 0) return nullptr;
    return Picture_Fits(background, (uint64_t)PICTURE_BITMAP_HEADER + VIEW_PICTURE_BYTES) ? background : nullptr;
}

// The view is composed on the off page and taken from there: it is no larger than the page.
void View_Size(const uint8_t *background, int16_t *width, int16_t *height)
{
    uint32_t w = VIEW_WIDTH;
    uint32_t h = VIEW_HEIGHT;
    if (background != nullptr) {
        w = FLIC_Get_Width(background);
        h = FLIC_Get_Height(background);
    }
    *width = (int16_t)(w < (uint32_t)SCREEN_WIDTH ? w : (uint32_t)SCREEN_WIDTH);
    *height = (int16_t)(h < (uint32_t)SCREEN_HEIGHT ? h : (uint32_t)SCREEN_HEIGHT);
}

// The view grows out of the anchor over five drawings, kept inside the screen.
void Item_View_Popup_Draw(void)
{
    Item_View_Prepare(m_popup_item_idx, m_view_picture);
    Copy_Page4_To_Off();
    int16_t x = 0;
    int16_t y = 0;
    Expanding_Picture_Position(m_popup_x, m_popup_y, m_view_picture, GROW_STAGES, &x, &y);
    Draw_Picture_Windowed(x, y, m_view_picture);
    Cycle_Item_Enchantment_Animation();
}

void Item_Pool_View_Draw(void)
{
    Copy_Back_To_Off();
    Item_View_Draw(item_pool_item_idx, POOL_VIEW_X, POOL_VIEW_Y);
    Cycle_Item_Enchantment_Animation();
}

// Runs a view until a click anywhere (or Esc); an unattended run closes it by itself. Each
// drawing is shown with the pending page-flip effect.
void Run_View(void (*draw)(void))
{
    Assign_Auto_Function(draw, 1);
    Set_Mouse_List(1, mouse_list_default);
    int frames = 0;
    for (;;) {
        Mark_Time();
        Clear_Fields();
        const int16_t whole = Add_Hidden_Field(0, 0, 319, 199, "\x1B", -1);
        const int16_t hit = Get_Input();
        if (quit_game_flag || (hit != 0 && (hit == whole || hit == -whole))) {
            if (hit != 0) Play_Left_Click();
            break;
        }
        draw();
        PageFlip_FX();
        Release_Time(1);
        if (Unattended_Frame_Done(&frames)) break;
    }
    Clear_Fields();
    Deactivate_Auto_Function();
}

}  // namespace

namespace {

// The view with its corner at x, y, over the background given (none: the view without one).
void Draw_View(int16_t item_idx, int16_t x, int16_t y, uint8_t *background)
{
    if (background != nullptr) FLIC_Draw(x, y, background);
    if (!Live(item_idx)) return;
    Draw_Item_Icon_With_Enchantment_Outline(item_idx, m_icon_picture);
    Draw_Picture((int16_t)(x + 9), (int16_t)(y + 6), m_icon_picture);
    // The name in colour set 4 with edge colour 46 inside an outline of 47.
    Set_Font_Style_Outline(4, 4, 4, 4);
    Set_Alias_Color(46);
    Set_Outline_Color(47);
    Set_Font_Spacing(1);
    char name[sizeof _ITEMS[0].name + 1];
    memcpy(name, _ITEMS[item_idx].name, sizeof _ITEMS[0].name);
    name[sizeof _ITEMS[0].name] = '\0';
    Print((int16_t)(x + 31), (int16_t)(y + 12), name);

    char names[ITEM_POWER_LINES][ITEM_POWER_NAME_SIZE];
    char descriptions[ITEM_POWER_LINES][ITEM_POWER_TEXT_SIZE];
    int16_t count = 0;
    ITEM_GetPowerNames(item_idx, names, descriptions, &count);
    if (count > ITEM_POWER_LINES) count = ITEM_POWER_LINES;
    const int16_t step = count == ITEM_POWER_LINES ? 8 : 11;
    const int16_t top = count == ITEM_POWER_LINES ? 34 : 33;
    static const uint8_t line_colours[16] = {46,  177, 177, 177, 177, 177, 177, 177,
                                             177, 177, 177, 177, 177, 177, 177, 177};
    Set_Font_Colors_15(2, line_colours);
    Set_Font_Style(2, 15, 15, 15);
    for (int16_t i = 0; i < count; i++) {
        if (item_view_bullet_seg != nullptr)
            FLIC_Draw((int16_t)(x + 11), (int16_t)(y + 34 + i * step), item_view_bullet_seg);
        Print((int16_t)(x + 20), (int16_t)(y + top + i * step), names[i]);
        Print((int16_t)(x + 23 + Get_String_Width(names[i])), (int16_t)(y + top + i * step), descriptions[i]);
    }
    Set_Outline_Color(0);
}

}  // namespace

void Item_View_Draw(int16_t item_idx, int16_t x, int16_t y) { Draw_View(item_idx, x, y, item_view_background_seg); }

void Item_View_Prepare(int16_t item_idx, uint8_t *picture)
{
    uint8_t *background = View_Background();
    int16_t width, height;
    View_Size(background, &width, &height);
    // Composed on the off page's corner, with colour 0 left transparent, and taken from there.
    const uint8_t *off = Set_Page_Off();
    Fill(0, 0, (int16_t)(width - 1), (int16_t)(height - 1), 0);
    Draw_View(item_idx, 0, 0, background);
    Create_Picture(width, height, picture);
    uint8_t *pixels = picture + PICTURE_BITMAP_HEADER;
    for (int x = 0; x < width; x++) {
        for (int y = 0; y < height; y++) pixels[x * height + y] = off[y * SCREEN_WIDTH + x];
    }
}

void Item_View_Popup(int16_t item_idx, int16_t x, int16_t y)
{
    if (!Live(item_idx)) return;
    m_popup_item_idx = item_idx;
    m_popup_x = x;
    m_popup_y = y;
    Copy_Off_To_Page4();
    ITEM_ResetViewGrow();
    Run_View(Item_View_Popup_Draw);
}

void Item_Pool_View(void)
{
    Copy_Off_To_Back();
    // The Items screen's colours; its pictures in the screen block are loaded again after the view.
    uint8_t *background = LBX_Reload_Picture("ARMYLIST", ITEMS_SCREEN_BACKGROUND, _screen_seg);
    if (background != nullptr) Load_Palette_From_Animation(background);
    Update_Remap_Gray_Palette();
    Run_View(Item_Pool_View_Draw);
    Set_Mouse_List(1, mouse_list_item_cursor);
}
