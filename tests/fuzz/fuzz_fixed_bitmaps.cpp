// The pictures of a damaged archive drawn where the game draws them into room of a fixed size or
// counts their frames: a unit's figures composed for the battlefield and for the active unit's
// window, the magic vortex in that window, an item's icon with its outline, a building's picture in
// the production view, the wizard pictures of the defeat scene in its work bitmaps, and the title
// animation of the main menu. Each goes through the game's own loaders and drawing. The input is
// the archive the path reads, or one picture standing for each entry it reads. Nothing may be read
// or written outside the room given (the sanitizers watch) and no picture may hold the game in a
// loop; a picture the checked loaders refuse ends the input through the exit hook.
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
#include "Glyph_Rows.h"
#include "Init_Drivers.h"
#include "Input.h"
#include "LBX_Load.h"
#include "LBX_Pictures.h"
#include "Picture_Rows.h"
#include "Pictures.h"
#include "STU_GRAF.h"
#include "STU_LE.h"
#include "Video.h"
#include "combat/Combat_Tables.h"
#include "combat/screens/Combat_Map_Draw.h"
#include "combat/screens/Combat_Pictures.h"
#include "combat/screens/Combat_Screen.h"
#include "heroes/Item_View.h"
#include "magic/Magic_Services.h"
#include "magic/screens/Mastery_Scenes.h"
#include "overland/Game_Resources.h"
#include "overland/Main_Menu.h"
#include "overland/Unit_View_Panel.h"
#include "shell/Graphics_Cache.h"
#include "shell/Screen_Control.h"
#include "world/ALLOC.h"
#include "world/Game_Settings.h"
#include "world/Item_Record.h"
#include "world/Player_Record.h"

namespace {

std::string m_folder;
SAMB_ptr m_block = nullptr;
constexpr uint16_t BLOCK_PARAGRAPHS = 4200;

// A one-frame picture of one empty column: what stands in the entries a path reads besides the
// one the input fills.
const uint8_t m_blank_picture[] = {1, 0, 1, 0, 0,  0, 1, 0, 0,  0, 0, 0, 0, 0,
                                   0, 0, 1, 0, 26, 0, 0, 0, 28, 0, 0, 0, 0, 0xFF};

enum Path : uint8_t {
    path_Figures,
    path_Vortex,
    path_Item_Icon,
    path_Building,
    path_Defeat,
    path_Title,
};
// The path by byte 0 (bits 0-6, their remainder by the table's length): the defeat scene plays 43
// frames, as long as some thirty inputs of the other paths, and comes once in the table.
const Path m_paths[] = {path_Figures,   path_Figures,  path_Figures,  path_Figures,   path_Figures,   path_Vortex,
                        path_Vortex,    path_Vortex,   path_Vortex,   path_Item_Icon, path_Item_Icon, path_Item_Icon,
                        path_Item_Icon, path_Building, path_Building, path_Building,  path_Building,  path_Building,
                        path_Title,     path_Title,    path_Title,    path_Title,     path_Title,     path_Defeat};

struct Input {
    Path path;
    bool whole_archive;  // the rest is the archive itself, not one picture
    uint8_t choice;      // which entry, facing, owner, frame
    const uint8_t *rest;
    size_t rest_size;
};

// Writes the archive a path reads: the input as it is, or an archive whose listed entries hold the
// input's picture (the first of them) and a blank picture (the others).
void Write_Archive(const Input &in, const char *name, const std::vector<int16_t> &entries)
{
    std::string file = std::string(name) + ".LBX";
    if (in.whole_archive) {
        Fuzz_Write_File(m_folder + "/" + file, in.rest, in.rest_size);
        return;
    }
    int16_t count = 0;
    for (int16_t e : entries) count = e + 1 > count ? (int16_t)(e + 1) : count;
    std::vector<std::vector<uint8_t>> table((size_t)count);
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i == 0)
            table[(size_t)entries[i]].assign(in.rest, in.rest + in.rest_size);
        else
            table[(size_t)entries[i]].assign(std::begin(m_blank_picture), std::end(m_blank_picture));
    }
    Fuzz_Write_Archive(m_folder, file.c_str(), table);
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

// The defeat scene, whole: it reads the backdrop (28), the sphere (29), the wizard in the sphere
// (the portrait's entry), the wizard (14 entries on) and the familiar (30 on).
void Draw_Defeat(const Input &in)
{
    const int16_t portrait = (int16_t)(in.choice % NUM_WIZARD_PORTRAITS);
    _players[0].wizard_id = (uint8_t)portrait;
    _players[0].Prim_Realm = (int16_t)(in.choice >> 4 & 3);
    const int16_t in_sphere = portrait, wizard = (int16_t)(portrait + NUM_WIZARD_PORTRAITS);
    const int16_t picked = (in.choice & 0x80) ? wizard : in_sphere;
    Write_Archive(in, "SPELLOSE",
                  {picked, picked == wizard ? in_sphere : wizard, 28, 29, (int16_t)(30 + _players[0].Prim_Realm)});
    Magic_Mastery_Defeat_Scene(1);
}

void Draw_Title(const Input &in)
{
    mainmenu_top = Load_Picture(in, "MAINSCRN", 0);
    Main_Menu_Screen_Draw();
}

// The tables the paths filled point into the harness's block, which the next input loads anew.
void Forget_Pictures(void)
{
    for (uint8_t *&p : gfx_cmbmagic_seg) p = nullptr;
    for (uint8_t *&p : item_icons_seg) p = nullptr;
    for (uint8_t *&p : gfx_cityscap_seg) p = nullptr;
    for (uint8_t *&p : bldg_picts_seg) p = nullptr;
    mainmenu_top = nullptr;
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
    Magic_Services services = magic_services;
    Magic_Install_Mastery_Scenes(services);
    Magic_Set_Services(services);
    _num_players = 2;
    magic_set.words[GS_BACKGROUND_MUSIC] = 0;
    magic_set.words[GS_SOUND_EFFECTS] = 0;
    // The scenes end by themselves, and their frames wait for nothing.
    g_headless_unattended = 1;
    wait_for_input_unattended_frames = HEADLESS_UNATTENDED_FRAMES;
    Platform_Set_Clock(Fuzz_Racing_Clock);
    return 0;
}

// Byte 0: the path (above) and (bit 7) whether the rest is the archive itself; byte 1: which entry, facing, owner,
// outline and effect; the rest: the archive or the picture.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3) return 0;
    const Input in = {m_paths[(data[0] & 0x7F) % std::size(m_paths)], (data[0] & 0x80) != 0, data[1], data + 2,
                      size - 2};
    Survive([&] {
        switch (in.path) {
        case path_Figures: Draw_Figures(in); break;
        case path_Vortex: Draw_Vortex(in); break;
        case path_Item_Icon: Draw_Item_Icon(in); break;
        case path_Building: Draw_Building_View(in); break;
        case path_Defeat: Draw_Defeat(in); break;
        default: Draw_Title(in); break;
        }
    });
    // Every run leaves what it took as it found it: the archive closed, nothing kept drawn.
    Forget_Pictures();
    LBX_Close();
    Picture_Rows_Forget_All();
    Glyph_Rows_Forget_All();
    Fuzz_Empty_Folder(m_folder);
    return 0;
}
