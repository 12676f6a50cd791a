// The pictures of a damaged archive drawn where the game draws them into room of a fixed size or
// counts their frames: a unit's figures composed for the battlefield and for the active unit's
// window, the magic vortex in that window, an item's icon with its outline, a building's picture in
// the production view, the title animation of the main menu, and the item view's background
// composed into the view's picture. Each goes through the game's own
// loaders and drawing. The input is the archive the path reads, or one picture standing for each
// entry it reads. Nothing may be read or written outside the room given (the sanitizers watch) and
// no picture may hold the game in a loop; a picture the checked loaders refuse ends the input
// through the exit hook. (The defeat scene's work bitmaps have a target of their own: the scene
// plays 43 frames, as long as some thirty inputs here.)
#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "Allocate.h"
#include "EXIT.h"
#include "Fuzz_Archive.h"
#include "Fuzz_Survive.h"
#include "Fuzz_Temp_Folder.h"
#include "Init_Drivers.h"
#include "LBX_Load.h"
#include "LBX_Pictures.h"
#include "Picture_Rows.h"
#include "Pictures.h"
#include "STU_GRAF.h"
#include "Text_Rows.h"
#include "combat/Combat_Tables.h"
#include "combat/screens/Combat_Map_Draw.h"
#include "combat/screens/Combat_Pictures.h"
#include "combat/screens/Combat_Screen.h"
#include "heroes/Item_View.h"
#include "heroes/screens/Item_Screen.h"
#include "overland/Game_Resources.h"
#include "overland/Main_Menu.h"
#include "overland/Unit_View_Panel.h"
#include "shell/Graphics_Cache.h"
#include "world/ALLOC.h"
#include "world/Item_Record.h"

namespace {

std::string m_folder;
SAMB_ptr m_block = nullptr;
constexpr uint16_t BLOCK_PARAGRAPHS = 4200;

enum Path : uint8_t {
    path_Figures,
    path_Vortex,
    path_Item_Icon,
    path_Building,
    path_Title,
    path_Item_View,
    PATH_COUNT,
};

struct Input {
    Path path;
    bool whole_archive;  // the rest is the archive itself, not one picture
    uint8_t choice;      // which entry, facing, owner, frame
    const uint8_t *rest;
    size_t rest_size;
};

void Write_Archive(const Input &in, const char *name, const std::vector<int16_t> &entries)
{
    Fuzz_Write_Picture_Archive(m_folder, (std::string(name) + ".LBX").c_str(), in.whole_archive, in.rest, in.rest_size,
                               entries);
}

// The input's picture at the entry, loaded by the checked loader into the harness's block.
uint8_t *Load_Picture(const Input &in, const char *name, int16_t entry)
{
    Write_Archive(in, name, {entry});
    return LBX_Reload_Picture(name, entry, m_block);
}

void Battle_Unit_Shown(const Input &in)
{
    _combat_total_unit_count = 1;
    Battle_Unit_Record &bu = battle_units[0];
    std::memset(&bu, 0, sizeof bu);
    bu.unit_idx = -1;
    bu.Figure_Set = 0;
    bu.Status = bus_Fighting;
    bu.owner_idx = (int16_t)(in.choice % 6);
    bu.Outline_Colour = (int16_t)(in.choice % 6 - 1);
    bu.Figure_Effect = (int16_t)(in.choice >> 5);
}

// A unit's eight facings from its figures archive into figure set 0, composed as the battlefield
// shows the unit, as the unit's whole picture of the spell animations, and in the active unit's
// window.
void Draw_Figures(const Input &in)
{
    const int16_t type = (int16_t)(in.choice % 15);
    char name[16];
    int16_t first = 0;
    Combat_Figure_Archive(type, name, (int)sizeof name, &first);
    std::vector<int16_t> entries;
    const int16_t facing = (int16_t)(in.choice >> 4 & 7);
    entries.push_back((int16_t)(first + facing));
    for (int16_t f = 0; f < COMBAT_FACINGS; ++f)
        if (f != facing) entries.push_back((int16_t)(first + f));
    Write_Archive(in, name, entries);
    Combat_Pictures_Forget();
    if (Combat_Figure_Load(type, 0) < 0) return;
    Battle_Unit_Shown(in);
    Battle_Unit_Compose_Bitmap(0);
    _active_battle_unit = 0;
    Draw_Active_Unit_Window();
}

// The vortex in the active unit's window while the human steers it; it is the last of the combat
// magic pictures.
void Draw_Vortex(const Input &in)
{
    const int16_t last = (int16_t)(std::size(gfx_cmbmagic_seg) - 1);
    uint8_t *vortex = Load_Picture(in, "CMBMAGIC", last);
    gfx_cmbmagic_seg[last] = vortex;
    Battle_Unit_Shown(in);
    _active_battle_unit = -1;
    Draw_Active_Unit_Window();
}

void Draw_Item_Icon(const Input &in)
{
    const int16_t icon = (int16_t)(in.choice % NUM_ITEM_ICONS);
    item_icons_seg[icon] = Load_Picture(in, "ITEMS", icon);
    std::memset(&_ITEMS[0], 0, sizeof _ITEMS[0]);
    _ITEMS[0].icon_idx = icon;
    _ITEMS[0].Powers = 1u << (in.choice & 31);
    uint8_t picture[PICTURE_BITMAP_HEADER + 19 * 19];
    Draw_Item_Icon_With_Enchantment_Outline(0, picture);
}

// A building's picture (trade goods, the houses, the walls or the building's own) in the production
// view of the unit and building panel.
void Draw_Building_View(const Input &in)
{
    const int16_t building = (int16_t)(1 + in.choice % 35);
    uint8_t *picture = Load_Picture(in, "CITYSCAP", 41);
    for (uint8_t *&p : gfx_cityscap_seg) p = picture;
    for (uint8_t *&p : bldg_picts_seg) p = picture;
    Thing_View_Draw__WIP(0, 0, uvk_Production, building, nullptr, 0, nullptr);
}

void Draw_Title(const Input &in)
{
    mainmenu_top = Load_Picture(in, "MAINSCRN", 0);
    Main_Menu_Screen_Draw();
}

// The view of no item: its background alone, composed into a picture of the view's room.
void Draw_Item_View(const Input &in)
{
    item_view_background_seg = Load_Picture(in, "ITEMISC", 25);
    static uint8_t view[PICTURE_BITMAP_HEADER + 19200];
    Item_View_Prepare(-1, view);
}

// The tables the paths filled point into the harness's block, which the next input loads anew.
void Forget_Pictures(void)
{
    for (uint8_t *&p : gfx_cmbmagic_seg) p = nullptr;
    for (uint8_t *&p : item_icons_seg) p = nullptr;
    for (uint8_t *&p : gfx_cityscap_seg) p = nullptr;
    for (uint8_t *&p : bldg_picts_seg) p = nullptr;
    mainmenu_top = nullptr;
    item_view_background_seg = nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    m_folder = Fuzz_Temp_Folder("fixed-bitmaps");
    Install_Throw_On_Fatal();
    SDL_Init(SDL_INIT_EVENTS);
    Init_Drivers(-1, 0, nullptr);
    Allocate_Data_Space(6100);
    m_block = Allocate_Space(BLOCK_PARAGRAPHS);
    STU_GRAF_Reset();
    STU_GRAF_Add_Search_Dir(m_folder.c_str());
    STU_GRAF_Set_User_Data_Dir(m_folder.c_str());
    _num_players = 2;
    return 0;
}

// Byte 0: the path (bits 0-6, their remainder by the number of paths) and (bit 7) whether the rest
// is the archive itself; byte 1: which unit type, facing, owner, outline, effect, icon or building;
// the rest: the archive or the picture.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3) return 0;
    const Input in = {(Path)((data[0] & 0x7F) % PATH_COUNT), (data[0] & 0x80) != 0, data[1], data + 2, size - 2};
    Survive([&] {
        switch (in.path) {
        case path_Figures: Draw_Figures(in); break;
        case path_Vortex: Draw_Vortex(in); break;
        case path_Item_Icon: Draw_Item_Icon(in); break;
        case path_Building: Draw_Building_View(in); break;
        case path_Title: Draw_Title(in); break;
        default: Draw_Item_View(in); break;
        }
    });
    // Every run leaves what it took as it found it: the archive closed, nothing kept drawn.
    Forget_Pictures();
    LBX_Close();
    Picture_Rows_Forget_All();
    Text_Rows_Forget_All();
    Fuzz_Empty_Folder(m_folder);
    return 0;
}
