// The city scene of a city spell: the city's picture grows out of its map square under the city's
// name and who cast what; the first half shows it before the change, the second after it, with
// the buildings named under the mouse. Earthquake shakes the picture.
#include "magic/screens/Spell_Scenes.h"

#include <cstdio>
#include <cstring>

#include "Allocate.h"
#include "Animation.h"
#include "Fields.h"
#include "Fonts.h"
#include "GENDRAW.h"
#include "Input.h"
#include "LBX_Pictures.h"
#include "SOUND.h"
#include "STU_Log.h"
#include "Video.h"
#include "cities/screens/Cityscape_Draw.h"
#include "magic/Spell_Animations.h"
#include "magic/screens/Main_Screen_Redraw.h"
#include "magic/screens/Spell_Casting_Screen.h"
#include "random.h"
#include "shell/Background_Music.h"
#include "shell/Main_Screen_Draw.h"
#include "shell/Map_Window.h"
#include "shell/Screen_Control.h"
#include "shell/Screen_Loop.h"
#include "world/ALLOC.h"
#include "world/Building_Data_Record.h"
#include "world/City_Record.h"
#include "world/Player_Record.h"
#include "world/Record_Indices.h"
#include "world/Spell_Data_Record.h"
#include "world/Spell_Ids.h"

namespace {

constexpr int16_t CURSE_MUSIC_BASE = 6;
constexpr int16_t PANEL_PICTURE = 73;
constexpr int16_t PANEL_X1 = 53, PANEL_Y1 = 38, PANEL_X2 = 268, PANEL_Y2 = 162;
constexpr int16_t CITYSCAPE_X = 58, CITYSCAPE_Y = 65;
constexpr int16_t GROW_STEPS = 8;
constexpr int16_t SETTLE_FRAMES = 8;
// The bounds of the shake's strength, counted down one per frame with both ends included, which
// makes 30 frames.
constexpr int16_t SHAKE_FROM = 35, SHAKE_TO = 6;
constexpr int16_t VIEW_FRAMES = 250;
constexpr int16_t FIRST_MAGIC_BUILDING = 100;

// The city on show. Both halves set it before anything is drawn, because the draw function also
// runs as an automatic callback and takes no arguments.
int16_t m_city = 0;
// The building the scene passes to the cityscape for special treatment: looked up from the spell
// in the first half, 0 in the second.
int16_t _ce_bldg_idx = 0;
// 0 while the still picture is composed, 1 while the building under the mouse is named.
int16_t _osc_need_target_flag = 0;
int16_t _temp_sint_4 = 0;  // the field under the mouse
// Runs parallel to cityscape_bldg_fields: entry k is the screen field of building entry k, which
// is how a scanned field is traced back to its building.
int16_t m_bldg_field[CITYSCAPE_MAX_FIELDS];
int16_t m_bldg_field_count = 0;
// The main screen as it stood before the scene. Each growing step starts from this copy, so the
// earlier, smaller box leaves no trace.
uint8_t m_main_view[SCREEN_SIZE];

// The precision stops the copy at the size of the record's field, so a name without a terminator
// is not read past its end. An unknown spell gives an empty string.
void Spell_Name(int16_t spell_idx, char *name, size_t size)
{
    const bool known = spell_data_table != nullptr && spell_idx > 0 && spell_idx < NUM_SPELLS;
    snprintf(name, size, "%.*s", (int)sizeof spell_data_table[0].name, known ? spell_data_table[spell_idx].name : "");
}

void Name_Scanned_Building(void)
{
    for (int16_t k = 0; k < m_bldg_field_count && k < cityscape_bldg_count; k++) {
        if (_temp_sint_4 == 0 || m_bldg_field[k] != _temp_sint_4) continue;
        const Cityscape_Bldg_Field &field = cityscape_bldg_fields[k];
        const int16_t b = field.bldg_idx;
        char name[32] = "";
        bool destroyed = false;
        // Numbers below 100 are ordinary buildings and those from 100 up are magic ones, so 102 is
        // entry 2 of the magic names. Any other number leaves the name empty.
        if (b >= 0 && b < FIRST_MAGIC_BUILDING) {
            if (bldg_data_table != nullptr && b < NUM_BUILDING_TYPES) {
                snprintf(name, sizeof name, "%.*s", (int)sizeof bldg_data_table[0].name, bldg_data_table[b].name);
            }
            // The range test comes first because the status array covers only NUM_BUILDINGS
            // entries; status 2 marks a building as destroyed.
            destroyed = b < NUM_BUILDINGS && _CITIES[m_city].bldg_status[b] == 2;
        } else if (b >= FIRST_MAGIC_BUILDING && b < FIRST_MAGIC_BUILDING + NUM_MAGIC_BUILDINGS) {
            snprintf(name, sizeof name, "%s", _magic_building_names[b - FIRST_MAGIC_BUILDING]);
        }
        Set_Font_Style_Outline(1, 0, 0, 0);
        Set_Outline_Color(0);
        Set_Alias_Color(8);
        Print_Centered((int16_t)(field.center_x + 1), field.center_y, name);
        if (destroyed) {
            Set_Font_Style_Outline(1, 2, 2, 2);
            Set_Alias_Color(166);
            Print_Centered((int16_t)(field.center_x + 1), (int16_t)(field.center_y + 6), "Destroyed");
        }
        return;
    }
}

// Adds the fields in list order and without gaps, which the lookup by position depends on. The
// second half calls it after a draw and after clearing the old fields.
void Add_Building_Fields(void)
{
    m_bldg_field_count = 0;
    for (int16_t k = 0; k < cityscape_bldg_count && k < CITYSCAPE_MAX_FIELDS; k++) {
        const Cityscape_Bldg_Field &field = cityscape_bldg_fields[k];
        m_bldg_field[m_bldg_field_count++] = Add_Hidden_Field(field.x1, field.y1, field.x2, field.y2, "", -1);
    }
}

// The off page: the shown main screen with the box (x1, y1)-(x2, y2) of page 4 over it.
void Compose_Grow_Step(int16_t x1, int16_t y1, int16_t x2, int16_t y2)
{
    uint8_t *off = Set_Page_Off();
    memcpy(off, m_main_view, SCREEN_SIZE);
    const uint8_t *page4 = video_page_buffer[3];
    // The box grows from the city's square, which can lie partly off the screen, so its edges are
    // clamped before they are used as memory offsets.
    if (x1 < 0) x1 = 0;
    if (y1 < 0) y1 = 0;
    if (x2 > SCREEN_WIDTH - 1) x2 = SCREEN_WIDTH - 1;
    if (y2 > SCREEN_HEIGHT - 1) y2 = SCREEN_HEIGHT - 1;
    // The x test guards the width: a negative one would turn into a huge size_t in the copy.
    for (int16_t y = y1; y <= y2 && x1 <= x2; y++) {
        memcpy(off + y * SCREEN_WIDTH + x1, page4 + y * SCREEN_WIDTH + x1, (size_t)(x2 - x1 + 1));
    }
}

// Moves each edge in a straight line from the 20 by 18 pixel map square to the panel's edge in 8
// steps. With sx at 101, the left edge is at 95 after step 1 and reaches 53 at step 8. Page 4 must
// already hold the finished picture, since the box only uncovers it.
void Grow_From_City_Square(void)
{
    const City_Record &city = _CITIES[m_city];
    int16_t sx = city.wx, sy = city.wy;
    // Replaces the world square in sx and sy with its screen position, relative to the map's
    // current corner.
    World_To_Screen(_map_x, _map_y, &sx, &sy);
    for (int16_t step = 1; step <= GROW_STEPS; step++) {
        Mark_Time();
        Compose_Grow_Step((int16_t)(sx + (PANEL_X1 - sx) * step / GROW_STEPS),
                          (int16_t)(sy + (PANEL_Y1 - sy) * step / GROW_STEPS),
                          (int16_t)(sx + 19 + (PANEL_X2 - sx - 19) * step / GROW_STEPS),
                          (int16_t)(sy + 17 + (PANEL_Y2 - sy - 17) * step / GROW_STEPS));
        Toggle_Pages();
        Release_Time(1);
    }
    Set_Page_Off();
    // The box stops at y 162, but the caption naming the caster is printed at y 164, so it appears
    // only with this copy of the whole page.
    Copy_Page4_To_Off();
    Toggle_Pages();
}

// The picture of page 4 copied shifted by (dx, dy) onto the off page.
void Shifted_Page4_To_Off(int16_t dx, int16_t dy)
{
    uint8_t *off = Set_Page_Off();
    const uint8_t *page4 = video_page_buffer[3];
    memset(off, 0, SCREEN_SIZE);
    for (int16_t y = 0; y + dy < SCREEN_HEIGHT; y++) {
        // Each row is shortened by dx so that it does not run into the next one: a shift of 7
        // copies 313 pixels. Both shifts must be zero or more, and the strips uncovered at the top
        // and left stay at colour 0.
        memcpy(off + (y + dy) * SCREEN_WIDTH + dx, page4 + y * SCREEN_WIDTH, (size_t)(SCREEN_WIDTH - dx));
    }
}

// Shakes a fixed picture: the scene is drawn once and stored in page 4, and each frame copies that
// page with a new random offset. A last ordinary draw puts the city back in place.
void Earthquake_Shake(void)
{
    Spell_Animation_Load_Sound_Effect__WIP(spl_Earthquake);
    Draw_City_Enchantment_Anim();
    Copy_Off_To_Page4();
    Toggle_Pages();
    Spell_Scene_Play_Spell_Sound();
    for (int16_t n = SHAKE_FROM; n >= SHAKE_TO; n--) {
        Mark_Time();
        // The shake dies away as n falls: at 35 each offset is 0 to 7 pixels, at 6 it is 0 or 1.
        Shifted_Page4_To_Off((int16_t)(RANDOM(n) / 5), (int16_t)(RANDOM(n) / 5));
        Toggle_Pages();
        Release_Time(1);
    }
    Draw_City_Enchantment_Anim();
    Toggle_Pages();
    // Earthquake's sound belongs to the first half, as the second skips both loading and playing
    // it, so the reference is dropped here.
    SND_SpellCast = nullptr;
    SND_SpellCast_size = -1;
}

}  // namespace

void Load_City_Enchantment_Music(int16_t spell_idx, int16_t base)
{
    Spell_Scene_Play_Music(City_Enchantment_Music_Entry(spell_idx, base));
}

// Composes the fixed part of the scene, which is the shown screen, panel, city name and caption,
// and leaves it on the back page. Every later draw starts from that page, so this must run after
// m_city is set and before the first draw.
void Load_City_Enchantment_Anim(int16_t spell_idx, int16_t caster_idx)
{
    Copy_On_To_Off_Page();
    Set_Page_Off();
    uint8_t *panel = LBX_Reload_Next_Picture("SPELLSCR", PANEL_PICTURE, _screen_seg);
    if (panel != nullptr) FLIC_Draw(PANEL_X1, PANEL_Y1, panel);
    const City_Record &city = _CITIES[m_city];
    char line[96];
    // A size beyond the table uses the last size name instead of reading past the end.
    const int16_t size = city.size < NUM_CITY_SIZES ? city.size : (int16_t)(NUM_CITY_SIZES - 1);
    snprintf(line, sizeof line, "%s of %.*s", _city_size_names[size], (int)sizeof city.name, city.name);
    Set_Font_Style_Outline(5, SCENE_CAPTION_COLOURS, SCENE_CAPTION_COLOURS, SCENE_CAPTION_COLOURS);
    Set_Outline_Color(17);
    Print_Centered(160, 44, line);
    char spell[sizeof spell_data_table[0].name + 1];
    Spell_Name(spell_idx, spell, sizeof spell);
    // An index outside the player table is worded like the human's own spell, which also keeps it
    // from being used to look up a name.
    if (caster_idx == HUMAN_PLAYER_IDX || caster_idx < 0 || caster_idx >= NUM_PLAYERS) {
        snprintf(line, sizeof line, "You cast %s", spell);
    } else {
        snprintf(line, sizeof line, "%.*s casts %s", (int)sizeof _players[0].name, _players[caster_idx].name, spell);
    }
    Set_Font_Style(4, SCENE_CAPTION_COLOURS, SCENE_CAPTION_COLOURS, SCENE_CAPTION_COLOURS);
    Set_Alias_Color(24);
    Print_Centered(160, 164, line);
    Copy_Off_To_Back();
}

// Restores the composed backdrop, then draws the city and, if wanted, the building's name on the
// off page. The caller must still flip or copy the page for it to be seen.
void Draw_City_Enchantment_Anim(void)
{
    Reset_Window();
    Set_Page_Off();
    Copy_Back_To_Off();
    Cityscape_Window__WIP(m_city, CITYSCAPE_X, CITYSCAPE_Y, _ce_bldg_idx, -1);
    if (_osc_need_target_flag) Name_Scanned_Building();
}

// Prepares the whole scene even when spell animations are off, because the second half draws over
// the backdrop left on the back page. Only the growing and the settling or shaking depend on that
// setting.
void City_Enchantment_Anim_1__WIP(int16_t city_idx, int16_t spell_idx, int16_t caster_idx)
{
    if (!City_Index_Live(city_idx)) return;
    m_city = city_idx;
    Stop_All_Sounds();
    const bool curse = spell_data_table != nullptr && spell_idx > 0 && spell_idx < NUM_SPELLS &&
                       spell_data_table[spell_idx].type == st_City_Curse;
    Load_City_Enchantment_Music(spell_idx, curse ? CURSE_MUSIC_BASE : 0);
    _ce_bldg_idx = City_Scene_Magic_Building(spell_idx);
    // Taken before the panel is composed, while the page on show is still the plain main screen.
    memcpy(m_main_view, Set_Page_On(), SCREEN_SIZE);
    Set_Page_Off();
    Load_City_Enchantment_Anim(spell_idx, caster_idx);
    Clear_Fields();
    // The picture is drawn first with names off, so that page 4 holds no building label while it
    // grows; names are then turned on and the off page is drawn again.
    _osc_need_target_flag = 0;
    Draw_City_Enchantment_Anim();
    Copy_Off_To_Page4();
    _osc_need_target_flag = 1;
    Draw_City_Enchantment_Anim();
    STU_LOG(SEV_INFO, LC_SPELLBOOK, "[CAST] City_Enchantment_Anim_1: city=%d spell=%d caster=%d", (int)city_idx,
            (int)spell_idx, (int)caster_idx);
    if (Spell_Scene_Animations_On()) {
        Grow_From_City_Square();
        if (spell_idx == spl_Earthquake) {
            Earthquake_Shake();
        } else {
            int unattended = 0;
            for (int16_t frame = 0; frame < SETTLE_FRAMES; frame++) {
                Mark_Time();
                Draw_City_Enchantment_Anim();
                Toggle_Pages();
                Release_Time(2);
                if (quit_game_flag || Unattended_Frame_Done(&unattended)) break;
            }
        }
    }
    Clear_Fields();
    Deactivate_Auto_Function();
    Cityscape_Build_Anim_Reset();
}

// Shows the city as it is after the change and lets the player look around until a key, a click or
// the frame limit. It relies on the backdrop from the first half and does not compose one itself.
void City_Enchantment_Anim_2__WIP(int16_t city_idx, int16_t spell_idx)
{
    if (!City_Index_Live(city_idx)) return;
    m_city = city_idx;
    if (spell_idx != spl_Earthquake) {
        Allocate_First_Block(_screen_seg, 1);
        Spell_Animation_Load_Sound_Effect__WIP(spell_idx);
    }
    _ce_bldg_idx = 0;
    _osc_need_target_flag = 1;
    // Clears the field left from an earlier scan, so the first frame names no building.
    _temp_sint_4 = 0;
    Draw_City_Enchantment_Anim();
    Spell_Scene_Show_Frame(true);
    if (spell_idx != spl_Earthquake) Spell_Scene_Play_Spell_Sound();
    Clear_Fields();
    Add_Building_Fields();
    // Covers the whole screen and takes Escape, so a click outside the buildings also ends the
    // view.
    Add_Hidden_Field(0, 0, 319, 199, "\x1B", -1);
    Assign_Auto_Function(Draw_City_Enchantment_Anim, 1);
    STU_LOG(SEV_INFO, LC_SPELLBOOK, "[CAST] City_Enchantment_Anim_2: city=%d spell=%d buildings=%d", (int)city_idx,
            (int)spell_idx, (int)m_bldg_field_count);
    int unattended = 0;
    for (int16_t frame = 0; frame < VIEW_FRAMES; frame++) {
        Mark_Time();
        const int16_t hit = Get_Input();
        // Input decides whether to leave, while the scan only finds the field under the mouse,
        // which the next draw uses to pick the name. Clicking a building is a hit like any other
        // and closes the scene.
        _temp_sint_4 = Scan_Input();
        if (quit_game_flag || hit != 0) break;
        Draw_City_Enchantment_Anim();
        Toggle_Pages();
        Release_Time(2);
        if (Unattended_Frame_Done(&unattended)) break;
    }
    // The building fields and the callback are removed before the main screen returns, or the
    // callback could go on drawing the city over it.
    Clear_Fields();
    Deactivate_Auto_Function();
    SND_SpellCast = nullptr;
    SND_SpellCast_size = -1;
    Allocate_First_Block(_screen_seg, 1);
    Play_Background_Music();
    Allocate_Reduced_Map();
    Dissolve_Main_Screen();
}
