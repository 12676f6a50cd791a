/*
 * Turns the battle state into the picture of the combat map. Combat_Compose_Background paints the
 * unmoving ground and the panel and keeps them in the back page. Combat_Grid_Entities builds a
 * depth-ordered list of scenery, units, missiles, vortexes, buildings and walls, and
 * Combat_Screen_Map_Draw copies the kept page, paints moving ground and cell frames over it and
 * then draws that list. Entities point at unit bitmaps composed while the list is built, so the
 * list must be rebuilt before a draw that should show new state. Battle_Unit_Compose_Bitmap uses
 * the same figure steps to make a separate picture of one unit.
 */
#include "combat/screens/Combat_Map_Draw.h"

#include <cstring>

#include "Allocate.h"
#include "Animation.h"
#include "Bitmap_Transforms.h"
#include "Fonts.h"
#include "GENDRAW.h"
#include "Picture_Fit.h"
#include "Pictures.h"
#include "STU_LE.h"
#include "STU_Log.h"
#include "Video.h"
#include "combat/Battle_Unit_Scores.h"
#include "combat/Battlefield_Record.h"
#include "combat/Combat_Checks.h"
#include "combat/Combat_Map_Generation.h"
#include "combat/Combat_Raise_Summon.h"
#include "combat/Combat_Tables.h"
#include "combat/Combat_Turn.h"
#include "combat/screens/Combat_Figures.h"
#include "combat/screens/Combat_Pictures.h"
#include "combat/screens/Combat_Spell_Animations.h"
#include "overland/Unit_Figure.h"
#include "overland/Unit_View_Figures.h"
#include "shell/Graphics_Cache.h"
#include "world/ALLOC.h"
#include "world/Player_Record.h"
#include "world/Spell_Data_Record.h"
#include "world/Spell_Ids.h"
#include "world/Unit_Record.h"
#include "world/Unit_Type_Record.h"

int16_t _combat_road_anim_frame = 0;
int16_t _combat_water_anim_frame = 0;
int16_t _combat_chaos_node_anim_frame = 0;
int16_t _combat_magic_wall_anim_frame = 0;
int16_t _combat_curse_anim_frame = 0;
int16_t combat_walk_anim_frame = 0;
int16_t combat_idle_anim_frame = 0;
// The striking and struck frames start at 1 and 3 and swap on each step, so a striker and its
// victim are always in opposite poses.
int16_t _combat_unit_attack_anim_frame = 1;
int16_t _combat_unit_defend_anim_frame = 3;
int16_t _combat_mud_anim_phase = 0;
int16_t _combat_vortex_anim_frame = 0;
int16_t frame_anim_cycle = 0;
// Cells to be framed, in grid coordinates; a cell is framed only while its flag is exactly 1.
int16_t frame_active_flag = 0, frame_active_cgx = 0, frame_active_cgy = 0;
int16_t frame_scanned_flag = 0, frame_scanned_cgx = 0, frame_scanned_cgy = 0;

namespace {

// Last screen row of the map; the panel begins on the row below, 164.
constexpr int16_t MAP_BOTTOM = 163;
constexpr uint8_t COLOUR_GROUND = 81;
constexpr uint8_t COLOUR_GROUND_LINE = 82;
constexpr uint8_t COLOUR_ACTIVE = 211;
constexpr uint8_t COLOUR_OUTLINE = 29;
constexpr uint8_t COLOUR_MISSILE = 31;
constexpr uint8_t COLOUR_CLASH = 12;
constexpr uint8_t COLOUR_MARKER_LETTER = 31;
constexpr uint8_t SCANNED_RED = 198;
constexpr int MAGIC_VORTEX_PICTURE = 120;  // of the missile pictures' archive

// Where a kind of picture is anchored: the picture is drawn this far up and left of the point.
constexpr int16_t FIGURE_X_OFFSET = 13, FIGURE_Y_OFFSET = 23;
// A figure without pictures is a 7 x 11 box whose foot is the figure's; it stands this far right of
// and below the top left corner of a figure picture.
constexpr int16_t BOX_X_IN_FIGURE = FIGURE_X_OFFSET - 3, BOX_Y_IN_FIGURE = FIGURE_Y_OFFSET - 10;
constexpr uint16_t ATTRIBUTE_WALKS_WITH_IDLE_FRAMES = 0x0200;
// The summoning spells whose creatures run their idle frames all the time.
constexpr int16_t IDLE_ANIMATED_SUMMONS[2] = {39, 90};
// The facing a unit's picture shows.
constexpr int16_t UNIT_PICTURE_FACING = 7;

// The composed figure of each battle unit for this frame: a bitmap large enough for any figure.
constexpr int FIGURE_BITMAP_BYTES = PICTURE_BITMAP_HEADER + 48 * 48;
// One bitmap serves all figures of a unit. Entities keep pointers into this array, so its contents
// must stay unchanged from Combat_Grid_Entities until the list has been drawn.
uint8_t m_unit_bitmaps[MAX_BATTLE_UNITS][FIGURE_BITMAP_BYTES];
bool m_unit_composed[MAX_BATTLE_UNITS];
// Step of the walking frame, +1 or -1, turned round at either end by Advance_Counters.
int16_t m_walk_dir = 1;
int16_t m_wall_skip = 0;

// Accepts a null picture and draws nothing, so callers can pass archive entries unchecked. The
// frame wraps by the picture's own frame count, so counters may run past it: frame 7 of a 5-frame
// picture shows frame 2. The frame must not be negative, as % would keep the sign.
void Draw_At_Frame(int16_t x, int16_t y, uint8_t *picture, int16_t frame)
{
    if (picture == nullptr) return;
    const int16_t count = (int16_t)FLIC_Get_FrameCount(picture);
    Set_Animation_Frame(picture, count > 0 ? (int16_t)(frame % count) : (int16_t)0);
    Clipped_Draw(x, y, picture);
}

// The unit type of a battle unit's overland unit, -1 for none.
int16_t Battle_Unit_Type(const Battle_Unit_Record &bu)
{
    return bu.unit_idx >= 0 && bu.unit_idx < _units ? _UNITS[bu.unit_idx].type : (int16_t)-1;
}

// Gives a row of COL_Banners. An owner outside the player table gets the neutral player's index,
// which here serves as a row of colours.
int16_t Owner_Banner(int16_t owner)
{
    if (owner >= 0 && owner < _num_players && owner < NUM_PLAYERS) return (int16_t)(_players[owner].banner_id % 6);
    return NEUTRAL_PLAYER_IDX;
}

// A unit's figure drawn into its bitmap: the facing at the frame, banner colours, outline, effect
// and the red outline of the unit under the mouse.
void Compose_Unit(int16_t idx)
{
    // Cleared first, so that each early return leaves the unit marked as having no bitmap and
    // Spawn_Unit passes a null image, which is drawn as a box.
    m_unit_composed[idx] = false;
    Battle_Unit_Record &bu = battle_units[idx];
    if (bu.Status != bus_Fighting || !Combat_Unit_Figures_Ready(idx)) return;
    uint8_t *bitmap = m_unit_bitmaps[idx];
    if (!Combat_Figure_Compose(bu.Figure_Set, Combat_Figure_Facing(bu.Grid_X, bu.Grid_Y, bu.Target_X, bu.Target_Y),
                               bu.owner_idx, bu.Outline_Colour, Combat_Figure_Frame(idx), bitmap, FIGURE_BITMAP_BYTES))
        return;
    // Applied after the outline is in the bitmap, so greying and fading change the outline as
    // well.
    Combat_Figure_Effect(bitmap, bu.Figure_Effect);
    // Red replaces colour 1 after the effect. Effect 5 has by then cleared colours 1 to 228, so an
    // unseen unit does not give itself away with a red edge under the mouse.
    if (idx == _scanned_battle_unit) Replace_Color(bitmap, 1, SCANNED_RED);
    m_unit_composed[idx] = true;
}

// The entity keeps x and y as its anchor point, and Draw_Entity subtracts the offsets only when
// drawing. Changing an offset moves the picture; changing x or y also moves its place in the depth
// order.
void Spawn(int16_t x, int16_t y, uint8_t *image, int16_t x_offset, int16_t y_offset, int16_t frame, int16_t kind,
           int16_t picture = 0, const int16_t *params = nullptr)
{
    const int16_t count = Combat_Grid_Entity_Create(x, y, picture, x_offset, y_offset, frame, kind, params);
    // The image of the entity just made (a dropped one leaves the count as it was).
    if (count > 0 && combat_grid_entities[count - 1].x == x && combat_grid_entities[count - 1].y == y)
        combat_grid_entities[count - 1].image = image;
}

// Tree and rock positions are already screen points, unlike houses, which are stored as cells and
// converted. Scenery whose picture is absent is left out without a substitute.
void Spawn_Scenery(void)
{
    const Battlefield_Record &bf = *battlefield;
    for (int16_t i = 0; i < bf.tree_count && i < BATTLEFIELD_MAX_TREES; i++) {
        const int16_t p = bf.tree_picture[i];
        if (p < 0 || p >= COMBAT_SCENERY_PICTURES || _combat_tree_pict_segs[p] == nullptr) continue;
        Spawn(bf.tree_x[i], bf.tree_y[i], _combat_tree_pict_segs[p], 8, 13, 0, cek_Terrain);
    }
    for (int16_t i = 0; i < bf.rock_count && i < BATTLEFIELD_MAX_ROCKS; i++) {
        const int16_t p = bf.rock_picture[i];
        if (p < 0 || p >= COMBAT_SCENERY_PICTURES || _combat_rock_pict_segs[p] == nullptr) continue;
        Spawn(bf.rock_x[i], bf.rock_y[i], _combat_rock_pict_segs[p], 6, 12, 0, cek_Terrain);
    }
}

// The blood a figure shows this frame; each call steps the figure's counter toward 5.
void Combat_Figure_Blood(int16_t idx, int16_t k, int16_t *frame, int16_t *picture)
{
    *frame = 0;
    *picture = 0;
    const Combat_Unit_Animation &anim = combat_unit_animation[idx];
    const int16_t count = battle_units[idx].Blood_Figures;
    // Ten counters exist for each side, so a figure past the tenth shows no blood; neither does
    // one at or beyond Blood_Figures.
    if (anim.loss_level <= 0 || k < 0 || k >= count || k >= 10) return;
    // The struck unit of a clash keeps its own counters beside the striker's.
    int16_t &counter = m_gibs_frames[(anim.state == 2 ? 10 : 0) + k];
    // The value before the step decides the frame. Counter 1 gives frame -1, not yet bleeding; 2,
    // 3 and 4 give 0, 1 and 2; 5 gives 3, gone, except that the last bloodied figure holds frame
    // 2. As the call itself advances the counter, it must run once per figure for each list built.
    const int16_t was = counter;
    if (counter < 5) counter = (int16_t)(counter + 1);
    *frame = k == count - 1 && was == 5 ? (int16_t)2 : (int16_t)(was - 2);
    *picture = anim.loss_level;
}

void Spawn_Unit(int16_t idx)
{
    Battle_Unit_Record &bu = battle_units[idx];
    if (bu.Status != bus_Fighting || !Combat_Cell_On_Grid(bu.Grid_X, bu.Grid_Y)) return;
    // Reset for every list, because the calls below only set an effect and never clear one;
    // otherwise an ended curse would go on colouring the unit.
    bu.Figure_Effect = 0;
    Set_Combat_Enchantment_Outline(&bu);
    Battle_Unit_Set_Animation_Flags(idx);
    // This call has two results: it may set Figure_Effect in the record, and it returns the curse
    // picture to hang over the unit, or -1.
    const int16_t curse = Battle_Unit_Curse_Effects(&bu);
    Battle_Unit_Set_Invisibility_Effect(&bu);
    // An invisible unit is drawn faded where it is seen and, where it is not, only in its colours
    // above 228: a shimmer.
    if (bu.Display_State == 4) bu.Figure_Effect = 4;
    // Set after the curse effect and so replacing it: invisibility wins over the look of sleep or
    // a warped body.
    if (bu.Display_State == 5) bu.Figure_Effect = 5;
    if (bu.Moving && STU_Log_Category_Enabled(LC_COMBAT_TEST)) {
        STU_LOG(SEV_INFO, LC_COMBAT_TEST, "DRAW turn=%d unit=%d src=(%d,%d) dst=(%d,%d) ctr=%d cnt=%d mid=%d",
                _combat_turn, idx, bu.Grid_X, bu.Grid_Y, bu.Target_X, bu.Target_Y, bu.Move_Step, 8, bu.Moving);
    }
    int16_t sx = 0, sy = 0, tx = 0, ty = 0;
    Combat_Grid_Screen_Coordinates(bu.Grid_X, bu.Grid_Y, 0, 0, &sx, &sy);
    Combat_Grid_Screen_Coordinates(bu.Target_X, bu.Target_Y, 0, 0, &tx, &ty);
    // Move_Step counts eighths of the way to the target cell. From x 100 to x 116 at step 3 the
    // unit stands at 100 + 16 * 3 / 8 = 106. A unit at rest stays at its own cell, and its target
    // then serves only for the facing.
    if (bu.Moving) {
        sx = (int16_t)(sx + (tx - sx) * bu.Move_Step / 8);
        sy = (int16_t)(sy + (ty - sy) * bu.Move_Step / 8);
    }
    // Must follow the effect and outline calls above, since the bitmap is made from the fields
    // they settle.
    Compose_Unit(idx);
    int16_t figures = 0, layout = 0;
    // The living figures are placed in the layout of the full unit, so survivors do not close
    // ranks: a unit with 4 of 6 figures left fills places 0 to 3 of the layout for 6.
    Combat_Unit_Figure_Counts(&bu, &figures, &layout);
    for (int16_t k = 0; k < figures && k < 8; k++) {
        int16_t ox = 0, oy = 0;
        Combat_Map_Figure_Offset(layout, k, &ox, &oy);
        int16_t blood_frame = 0, blood_picture = 0;
        Combat_Figure_Blood(idx, k, &blood_frame, &blood_picture);
        const int16_t params[6] = {k, bu.owner_idx, bu.Outline_Colour, 0, blood_frame, blood_picture};
        // Each figure is an entity of its own with its own depth, so figures of neighbouring units
        // can overlap correctly. The picture field carries the battle unit's index, which the box
        // drawing needs.
        Spawn((int16_t)(sx + ox), (int16_t)(sy + oy), m_unit_composed[idx] ? m_unit_bitmaps[idx] : nullptr,
              FIGURE_X_OFFSET, FIGURE_Y_OFFSET, bu.Moving, cek_Figure, idx, params);
    }
    // One picture for the whole unit, at its cell point and not at a figure. Curses 0 to 7 use
    // entries 16 to 23.
    if (curse >= 0 && gfx_chriver_seg[16 + curse] != nullptr)
        Spawn(sx, sy, gfx_chriver_seg[16 + curse], 13, 15, _combat_curse_anim_frame, cek_Curse);
}

void Spawn_Missiles(void)
{
    for (int16_t i = 0; i < m_missile_count; i++) {
        const Combat_Missile &m = _missiles[i];
        // Eight directions are stored for each missile picture: picture 4 in direction 3 is entry
        // 35. The mask keeps the direction within its group of eight.
        const int16_t index = (int16_t)(m.picture * 8 + (m.direction & 7));
        int16_t y = (int16_t)(m.from_y + (m.to_y - m.from_y) * m.progress / 100);
        // These three pictures fly in an arc. The amount added to y is 10 at progress 10, 0 at 50
        // and 12 at 100, so the missile rides highest, compared with its straight path, at the
        // middle.
        if (m.picture == 1 || m.picture == 4 || m.picture == 5) {
            const int lift = (m.progress - 50) / 4;
            y = (int16_t)(y + (lift < 0 ? -lift : lift));
        }
        const int16_t params[6] = {m.direction, 0, 0, 0, 0, 0};
        // Entries from 120 on are refused, as the vortex picture starts there. A missile with a
        // null image is still listed and appears as a small square.
        Spawn((int16_t)(m.from_x + (m.to_x - m.from_x) * m.progress / 100), y,
              index >= 0 && index < 120 ? gfx_cmbmagic_seg[index] : nullptr, 14, 22, projectile_anim_frame, cek_Missile,
              m.picture, params);
    }
}

// A vortex between its cell and the cell it is stepping to, its frames staggered by its place.
void Spawn_Vortexes(void)
{
    uint8_t *picture = gfx_cmbmagic_seg[MAGIC_VORTEX_PICTURE];
    if (picture == nullptr) return;
    const int16_t frames = (int16_t)FLIC_Get_FrameCount(picture);
    // The count is clamped to the array at both ends before it bounds the loop.
    const int16_t count = _vortex_count < 0 ? 0 : _vortex_count > MAX_VORTEXES ? (int16_t)MAX_VORTEXES : _vortex_count;
    for (int16_t n = 0; n < count; n++) {
        const Combat_Vortex &v = _vortexes[n];
        int16_t sx = 0, sy = 0, tx = 0, ty = 0;
        Combat_Grid_Screen_Coordinates(v.x, v.y, 0, 0, &sx, &sy);
        Combat_Grid_Screen_Coordinates(v.other_x, v.other_y, 0, 0, &tx, &ty);
        const int16_t x = (int16_t)(sx + (tx - sx) * v.step / 8);
        // The fixed 8 rows move the anchor down within the cell and take no part in the movement,
        // which is counted in eighths as for units.
        const int16_t y = (int16_t)(sy + 8 + (ty - sy) * v.step / 8);
        // Adding the vortex's place keeps neighbours out of step: with 6 frames and the counter at
        // 4, vortex 3 shows frame 7 % 6 = 1.
        const int16_t frame = frames > 0 ? (int16_t)((n + _combat_vortex_anim_frame) % frames) : (int16_t)0;
        Spawn(x, y, picture, 13, 25, frame, cek_Picture);
    }
}

void Spawn_Centre_And_Houses(void)
{
    const Battlefield_Record &bf = *battlefield;
    int16_t cx = 0, cy = 0;
    Combat_Grid_Screen_Coordinates(COMBAT_CENTRE_X, COMBAT_CENTRE_Y, 0, 0, &cx, &cy);
    int entry = -1;
    // Codes 9 and 10 have no standing picture because Ground_Cell paints them as ground. Code 2
    // has houses only, while code 3 has both a centre building and houses.
    switch (bf.centre_code) {
    case 1: entry = 18; break;
    case 3: entry = 17; break;
    case 4: entry = 21; break;
    case 5: entry = 20; break;
    case 6: entry = 19; break;
    case 7: entry = 23; break;
    case 8: entry = 22; break;
    case 11: entry = 65; break;
    case 12: entry = 121; break;
    default: break;
    }
    if (entry >= 0 && gfx_cmbtcity_seg[entry] != nullptr) {
        uint8_t *p = gfx_cmbtcity_seg[entry];
        const bool nature = bf.centre_code == 11;
        // The anchor lies 21 rows above the picture's lower edge whatever its height, so tall and
        // low buildings share a base line: a height of 60 gives an offset of 39. Code 11 uses
        // fixed offsets instead.
        Spawn(cx, cy, p, nature ? 16 : 15, nature ? 15 : (int16_t)(FLIC_Get_Height(p) - 21), 0, cek_Picture);
    }
    if (bf.centre_code != 2 && bf.centre_code != 3) return;
    for (int16_t h = 0; h < bf.house_count && h < BATTLEFIELD_MAX_HOUSES; h++) {
        const int16_t p = bf.house_picture[h];
        uint8_t *picture = p >= 0 && p < 15 ? gfx_cmbtcity_seg[2 + p] : nullptr;
        if (picture == nullptr) continue;
        int16_t hx = 0, hy = 0;
        Combat_Grid_Screen_Coordinates(bf.house_x[h], bf.house_y[h], 0, 0, &hx, &hy);
        // Houses are centred on their cell, with the anchor 14 rows above the lower edge: a
        // picture 40 high is raised by 26.
        Spawn(hx, (int16_t)(hy + 2), picture, (int16_t)(FLIC_Get_Width(picture) / 2),
              (int16_t)(FLIC_Get_Height(picture) - 14), 0, cek_Picture);
    }
}

// The anchor shift is added to the entity's point and so affects depth, while the offsets affect
// only where the picture lands.
struct Wall_Piece {
    int8_t x, y;      // cell
    int8_t row, col;  // section of the stone ring
    int8_t front;     // 0 back, 1 front
    int8_t sx, sy;    // anchor shift
    int8_t ox, oy;    // stone offsets (ox -1: half the picture's width)
    int8_t mox, moy;  // magic wall offsets
};
// The position in this table is also the picture's number within each wall set, so rows must not
// be reordered. The first 12 rows form the stone ring. The last two serve only the magic walls and
// repeat cells (5,13) and (8,10), which then have a back and a front piece.
constexpr Wall_Piece WALL_PIECES[14] = {
    {5, 10, 0, 0, 0, 1, 1, -1, 18, -1, 19},  {5, 11, 1, 0, 0, 1, 1, 17, 17, 17, 18},
    {5, 12, 2, 0, 0, 1, 1, 17, 17, 17, 18},  {5, 13, 3, 0, 0, 1, 1, 17, 17, 17, 18},
    {6, 10, 0, 1, 0, 1, 0, 17, 17, 17, 17},  {7, 10, 0, 2, 0, 1, 0, 17, 17, 17, 17},
    {8, 10, 0, 3, 0, 1, 0, 17, 17, 17, 17},  {6, 13, 3, 1, 1, 0, 14, 16, 30, 16, 29},
    {7, 13, 3, 2, 1, 0, 14, 16, 30, 16, 29}, {8, 13, 3, 3, 1, 0, 14, 16, 30, 16, 29},
    {8, 11, 1, 3, 1, 0, 14, 16, 30, 16, 29}, {8, 12, 2, 3, 1, 0, 14, 16, 30, 16, 29},
    {5, 13, 0, 0, 1, 0, 14, 0, 0, 16, 30},   {8, 10, 0, 0, 1, 0, 14, 0, 0, 16, 30},
};

void Spawn_Walls(int16_t front)
{
    const Battlefield_Record &bf = *battlefield;
    // Back: stone, darkness, fire; front: fire, darkness, stone.
    for (int layer = 0; layer < 3; layer++) {
        // An entity is placed before others of equal depth, so the layer made last at a point is
        // drawn first. Back pieces therefore show stone over darkness over fire, and front pieces
        // fire over darkness over stone.
        const int kind = front ? 2 - layer : layer;  // 0 stone, 1 darkness, 2 fire
        if (kind == 0 && bf.walls != 1) continue;
        if (kind == 1 && bf.wall_of_darkness != 1) continue;
        if (kind == 2 && bf.wall_of_fire != 1) continue;
        const int pieces = kind == 0 ? 12 : 14;
        for (int i = 0; i < pieces; i++) {
            const Wall_Piece &w = WALL_PIECES[i];
            if (w.front != front) continue;
            int16_t x = 0, y = 0;
            Combat_Grid_Screen_Coordinates(w.x, w.y, 0, 0, &x, &y);
            x = (int16_t)(x + w.sx);
            // Front pieces are shifted 14 rows down to sort in front of what stands in the cell,
            // and their larger offset lifts the picture again: row 7 gives 14 - 30 = -16, the same
            // as 1 - 17 for the back piece in row 1.
            y = (int16_t)(y + w.sy);
            uint8_t *picture = nullptr;
            int16_t frame = 0;
            // The wall being raised shows its rising pictures (rise types: 0 stone, 1 fire, 2 darkness).
            const int rising = kind == 0 ? 0 : kind == 2 ? 1 : 2;
            // If the rising picture is absent, the piece falls through to its standing form. While
            // rising, stone ignores the state of its sections.
            if (_wall_rise_on == 1 && _wall_rise_type == rising && _wallrise_seg[i] != nullptr) {
                picture = _wallrise_seg[i];
                frame = _wall_rise_frame;
            } else if (kind == 0) {
                // Section 0 has no wall and is skipped, section 2 shows frame 1, and other values
                // show frame 0.
                const int16_t section = bf.wall_sections[w.row][w.col];
                if (section == 0) continue;
                // Each bank holds 12 stone pieces: bank 2, piece 5 is entry 29. The three banks
                // fill entries 0 to 35, fire follows from 36 and darkness from 50.
                const int entry = _combat_wall_sprite_bank * 12 + i;
                picture = entry >= 0 && entry < 36 ? gfx_citywall_seg[entry] : nullptr;
                frame = section == 2 ? 1 : 0;
            } else {
                picture = gfx_citywall_seg[(kind == 2 ? 36 : 50) + i];
                frame = _combat_magic_wall_anim_frame;
            }
            if (picture == nullptr) continue;
            const int8_t ox = kind == 0 ? w.ox : w.mox;
            const int8_t oy = kind == 0 ? w.oy : w.moy;
            Spawn(x, y, picture, ox < 0 ? (int16_t)(FLIC_Get_Width(picture) / 2) : (int16_t)ox, oy, frame, cek_Picture);
        }
    }
}

// The box a figure shows when its set holds no picture: its owner's colour and, on the first
// figure, the unit's letter.
void Draw_Figure_Box(const Combat_Grid_Entity &e, int16_t x, int16_t y)
{
    if (e.picture < 0 || e.picture >= _combat_total_unit_count) return;
    // The whole box of 7 by 11 must fit on the map: at the limits it reaches column 318 and row
    // 162. A box that would cross an edge is left out, not cut.
    if (x < 1 || x > 312 || y < 1 || y > MAP_BOTTOM - 11) return;
    const Battle_Unit_Record &bu = battle_units[e.picture];
    // None of the box's colours lies above 228: nothing of it shows through an unseen unit's shimmer.
    if (bu.Figure_Effect == 5) return;
    const bool hit = e.params[5] != 0;
    // The active colour is shown only when the local player is to give orders, not on another's
    // turn or in automatic combat.
    const bool active = e.picture == _active_battle_unit && m_turn_is_local && !_auto_combat_flag;
    const uint8_t border = active ? COLOUR_ACTIVE : e.params[2] >= 0 ? COLOUR_OUTLINE : 0;
    Fill(x, y, (int16_t)(x + 6), (int16_t)(y + 10), border);
    Fill((int16_t)(x + 1), (int16_t)(y + 1), (int16_t)(x + 5), (int16_t)(y + 9),
         hit ? COLOUR_CLASH : COL_Banners[Owner_Banner(bu.owner_idx)][2]);
    if (e.params[0] == 0) {
        const int16_t type = (bu.unit_idx >= 0 && bu.unit_idx < _units) ? _UNITS[bu.unit_idx].type : -1;
        const char *name = type >= 0 && type < NUM_UNIT_TYPES ? _unit_type_names[type] : nullptr;
        char letter[2] = {name != nullptr && name[0] != '\0' ? name[0] : '?', '\0'};
        uint8_t colours[16];
        // All 16 entries get the same colour, so the letter prints in one flat shade.
        memset(colours, COLOUR_MARKER_LETTER, sizeof colours);
        Set_Font_Colors_15(0, colours);
        Set_Font_Style(0, 15, 15, 15);
        Print((int16_t)(x + 1), (int16_t)(y + 2), letter);
    }
}

void Draw_Entity(const Combat_Grid_Entity &e)
{
    const int16_t x = (int16_t)(e.x - e.x_offset);
    const int16_t y = (int16_t)(e.y - e.y_offset);
    switch (e.kind) {
    case cek_Picture:
    case cek_Curse: Draw_At_Frame(x, y, e.image, e.frame); break;
    case cek_Terrain:
        if (e.image != nullptr) Clipped_Draw(x, y, e.image);
        break;
    case cek_Missile:
        // Without a picture the missile becomes a 3 by 3 square, drawn only where it fits entirely
        // on the map.
        if (e.image != nullptr) {
            Draw_At_Frame(x, y, e.image, e.frame);
        } else if (x >= 1 && x <= 312 && y >= 1 && y <= MAP_BOTTOM - 3) {
            Fill(x, y, (int16_t)(x + 2), (int16_t)(y + 2), COLOUR_MISSILE);
        }
        break;
    case cek_Figure: {
        // A figure past its last blood frame is gone.
        const int16_t blood_frame = e.params[4], blood_picture = e.params[5];
        if (blood_picture != 0 && blood_frame == 3) break;
        // The box is 11 rows high and starts 10 above the anchor, so its lowest row lies on the
        // figure's foot.
        if (e.image == nullptr) {
            Draw_Figure_Box(e, (int16_t)(e.x - 3), (int16_t)(e.y - 10));
        } else {
            Draw_Picture_Windowed(x, y, e.image);
        }
        // Blood goes over the figure. A negative frame means that this figure has not begun to
        // bleed; levels 1 to 5 use entries 24 to 28.
        if (blood_picture >= 1 && blood_picture <= 5 && blood_frame >= 0)
            Draw_At_Frame((int16_t)(e.x - 3), (int16_t)(e.y - 11), gfx_cmbtcity_seg[23 + blood_picture], blood_frame);
        break;
    }
    default: break;
    }
}

// The first pass draws what stands on the ground and the second the curses and missiles, so
// neither is hidden by a unit nearer the viewer. Depth order holds within each pass.
void Draw_Entities(void)
{
    for (int pass = 0; pass < 2; pass++) {
        for (int16_t i = 0; i < combat_grid_entity_count; i++) {
            const Combat_Grid_Entity &e = combat_grid_entities[combat_grid_entities_draw_order[i]];
            const bool over = e.kind == cek_Curse || e.kind == cek_Missile;
            if (over == (pass == 1)) Draw_Entity(e);
        }
    }
}

bool Cell_On_Grid(int16_t x, int16_t y) { return x >= 0 && x < COMBAT_GRID_WIDTH && y >= 0 && y < COMBAT_GRID_HEIGHT; }

void Ground_Cell(int16_t x, int16_t y, int16_t sx, int16_t sy)
{
    const Battlefield_Record &bf = *battlefield;
    const int cell = y * COMBAT_GRID_WIDTH + x;
    // Mud replaces whatever the tile would show. Adding x and y staggers the frames across cells:
    // cell (10,12) at phase 3 shows frame 25 % 8 = 1.
    if (bf.mud[cell] != 0) {
        Draw_At_Frame(sx, sy, gfx_cmbtcity_seg[118], (int16_t)((x + y + _combat_mud_anim_phase) % 8));
    } else {
        const int16_t c = bf.tiles[cell];
        uint8_t *water = nullptr;
        // Only codes 48 to 67 move. Lower codes are already in the background, so the picture
        // stays null and nothing is drawn for them.
        if (c >= 48 && c <= 51) {
            water = bf.plane == 0 ? gfx_cmbtcity_seg[109 + c - 48] : gfx_chriver_seg[12 + c - 48];
        } else if (c >= 52 && c <= 55) {
            water = gfx_cmbtcity_seg[113];
        } else if (c >= 56 && c < 68) {
            water = bf.plane == 0 ? gfx_cmbtcity_seg[97 + c - 56] : gfx_chriver_seg[c - 56];
        }
        Draw_At_Frame(sx, sy, water, _combat_water_anim_frame);
    }
    if (x == COMBAT_CENTRE_X && y == COMBAT_CENTRE_Y) {
        if (bf.centre_code == 9)
            Draw_At_Frame((int16_t)(sx - 46), (int16_t)(sy - 15), gfx_cmbtcity_seg[66], _combat_chaos_node_anim_frame);
        // Here the animation is spread over eight separate pictures, entries 24 to 31, instead of
        // frames within one.
        if (bf.centre_code == 10)
            Draw_At_Frame((int16_t)(sx - 10), (int16_t)(sy - 2),
                          gfx_chriver_seg[24 + _combat_chaos_node_anim_frame % 8], 0);
        if (bf.centre_code == 1) Draw_At_Frame(sx, sy, gfx_cmbtcity_seg[1], 0);
    }
    const uint8_t road = bf.roads[cell];
    if (road != 0) {
        // The top bit marks a different use of the byte: no segments are drawn, only one large
        // picture from the cell that also has bit 0 set.
        if ((int8_t)road < 0) {
            if (road & 1)
                Draw_At_Frame((int16_t)(sx - 32), (int16_t)(sy - 48), gfx_cmbtcity_seg[117], _combat_road_anim_frame);
        } else {
            // Bits 1 to 6 each add a road segment and may be combined. Bit 0 picks one set of
            // seven entries, and enchanted roads move on by 14. The value 0x05 without enchantment
            // has bits 0 and 2, so k is 0 and entry 70 is drawn.
            const int k = (CMB_Enchanted_Roads == 1 ? 14 : 0) + ((road & 1) ? 0 : 7);
            for (int n = 1; n <= 6; n++) {
                if (road & (1 << n)) Draw_At_Frame(sx, sy, gfx_cmbtcity_seg[69 + k + n - 1], _combat_road_anim_frame);
            }
        }
    }
    // Of the block of cells from (5,10) to (8,13) this one comes last in the scan, so the city
    // ground covers all that was painted in that block before it.
    if ((bf.centre_code == 2 || bf.centre_code == 3) && x == 8 && y == 13) {
        const bool flying = bf.city_enchantments[ce_Flying_Fortress] > 0;
        Draw_At_Frame((int16_t)(sx - 48), (int16_t)(sy - 48), flying ? gfx_cmbtcity_seg[113] : gfx_cmbtcity_seg[0],
                      _combat_water_anim_frame);
    }
    // The counter runs from 0 to 49 and is divided by 7, so it steps slowly through frames 0 to 7:
    // a count of 20 shows frame 2.
    if (cmbt_cell_effect_active == 1 && x == cmbt_cell_effect_cgx && y == cmbt_cell_effect_cgy)
        Draw_At_Frame(sx, (int16_t)(sy - 18), cmbt_cell_effect_seg, (int16_t)(cmbt_cell_effect_frame / 7));
}

void Advance_Counters(void)
{
    _combat_road_anim_frame = (int16_t)((_combat_road_anim_frame + 1) % 5);
    _combat_water_anim_frame = (int16_t)((_combat_water_anim_frame + 1) % 5);
    _combat_chaos_node_anim_frame = (int16_t)((_combat_chaos_node_anim_frame + 1) % 8);
    // Magic walls move on every second call, at half the pace of the other counters here.
    if (++m_wall_skip >= 2) {
        m_wall_skip = 0;
        _combat_magic_wall_anim_frame = (int16_t)((_combat_magic_wall_anim_frame + 1) % 4);
    }
    // Runs freely, since Draw_At_Frame wraps it by the curse picture's length; the return to 0 at
    // 30000 keeps it within 16 bits.
    _combat_curse_anim_frame = (int16_t)(_combat_curse_anim_frame >= 30000 ? 0 : _combat_curse_anim_frame + 1);
    // The direction is turned before the step would leave 0 to 2, giving the walk 0, 1, 2, 1, 0, 1
    // and so on.
    if (combat_walk_anim_frame + m_walk_dir > 2 || combat_walk_anim_frame + m_walk_dir < 0)
        m_walk_dir = (int16_t)-m_walk_dir;
    combat_walk_anim_frame = (int16_t)(combat_walk_anim_frame + m_walk_dir);
    combat_idle_anim_frame = (int16_t)((combat_idle_anim_frame + 1) % 3);
    _combat_unit_attack_anim_frame = (int16_t)(_combat_unit_attack_anim_frame == 1 ? 3 : 1);
    _combat_unit_defend_anim_frame = (int16_t)(_combat_unit_defend_anim_frame == 1 ? 3 : 1);
}

}  // namespace

// Checks that the unit's figure set holds its own type and loads it when it does not, so a draw
// can cause a load. Returns 0 for an index out of range, no set or a failed load. A unit without a
// known type is accepted with whatever the set holds.
int16_t Combat_Unit_Figures_Ready(int16_t idx)
{
    if (idx < 0 || idx >= MAX_BATTLE_UNITS) return 0;
    const Battle_Unit_Record &bu = battle_units[idx];
    if (bu.Figure_Set < 0) return 0;
    const int16_t type = (bu.unit_idx >= 0 && bu.unit_idx < _units) ? _UNITS[bu.unit_idx].type : (int16_t)-1;
    // Another battle may have left another unit type's figures in the set.
    if (type >= 0 && Combat_Figure_Set_Type(bu.Figure_Set) != type && Combat_Figure_Load(type, bu.Figure_Set) < 0)
        return 0;
    return 1;
}

int16_t Combat_Figure_Compose(int16_t figure_set, int16_t facing, int16_t owner, int16_t outline, int16_t frame,
                              uint8_t *bitmap, int bitmap_bytes)
{
    uint8_t *picture = Combat_Figure_Picture(figure_set, facing);
    if (picture == nullptr) return 0;
    // The size is checked before anything is written, since the picture decides how many bytes the
    // bitmap takes.
    if (!Picture_Fits(picture, (uint64_t)bitmap_bytes)) return 0;
    const int16_t count = (int16_t)FLIC_Get_FrameCount(picture);
    if (frame < 0) frame = 0;
    // A frame past the end is held at the last one and does not wrap: frame 3 of a 2-frame picture
    // shows frame 1.
    Set_Animation_Frame(picture, count > 0 ? (int16_t)(frame < count ? frame : count - 1) : (int16_t)0);
    Draw_Picture_To_Bitmap(picture, bitmap);
    // Banner colours go in before the outline, so outline pixels are not themselves taken for
    // banner colours.
    Combat_Figure_Banner_Color(bitmap, owner);
    Draw_Combat_Enchantment_Outline(bitmap, outline);
    return 1;
}

void Combat_Figure_Banner_Color(uint8_t *bitmap, int16_t owner)
{
    const int16_t banner = Owner_Banner(owner);
    for (int c = 0; c < NUM_BANNER_COLORS; c++)
        Replace_Color(bitmap, (uint8_t)(FIGURE_BANNER_FIRST_COLOUR + c), COL_Banners[banner][c]);
}

// Works in two steps: the edge is first drawn in a marker colour, and the marker is then replaced
// by the animated colours of the set. An outline of -1 leaves the bitmap untouched.
void Draw_Combat_Enchantment_Outline(uint8_t *bitmap, int16_t outline)
{
    if (outline < 0 || outline >= NUM_OUTLINE_SETS) return;
    Outline_Bitmap_Pixels_No_Glass(bitmap, OUTLINE_MARKER);
    Bitmap_Aura_Pixels(bitmap, OUTLINE_MARKER,
                       enchantment_outline_colors[outline][unit_enchantment_animation_count & 7]);
}

// Rewrites the bitmap in place. In the grey effects colour 232 is cleared to 0 first, so that it
// is not turned into a visible shade; 0 stays empty.
void Combat_Figure_Effect(uint8_t *bitmap, int16_t effect)
{
    switch (effect) {
    case 1:
        Replace_Color(bitmap, 232, 0);
        Gray_Scale_Bitmap(bitmap, 0);
        break;
    case 2:
        Replace_Color(bitmap, 232, 0);
        Inverse_Gray_Scale_Bitmap(bitmap, 104);
        break;
    case 3:
        Replace_Color(bitmap, 232, 0);
        Inverse_Gray_Scale_Bitmap(bitmap, 40);
        break;
    case 4: {
        Replace_Color(bitmap, 232, 0);
        // The product is taken in 64 bits, as two 16-bit sizes can exceed an int. Every second
        // pixel in storage order becomes 233 unless it is empty, and the pixels between keep their
        // colours.
        const int64_t pixels = (int64_t)LE_U16(bitmap + PICTURE_WIDTH) * LE_U16(bitmap + PICTURE_HEIGHT);
        for (int64_t i = 0; i < pixels; i += 2) {
            if (bitmap[PICTURE_BITMAP_HEADER + i] != 0) bitmap[PICTURE_BITMAP_HEADER + i] = 233;
        }
        break;
    }
    case 5:
        // Colours above 228 survive this, which is why 232 needs the separate line after it.
        Transparent_Color_Range(bitmap, 1, 228);
        Replace_Color(bitmap, 232, 0);
        break;
    default: break;
    }
}

// Walks the map in screen rows from top to bottom, with x + y = j + 9 throughout a row, and odd
// rows shifted 16 to the left. For j 3 and i 2 the cell is (3,9) at screen (48,16). Some pairs
// fall outside the grid, such as j 0 and i 10 with y -1, so callers must test the cell.
void Combat_Scan_Cell(int16_t j, int16_t i, int16_t *x, int16_t *y, int16_t *screen_x, int16_t *screen_y)
{
    *x = (int16_t)(j / 2 + i);
    *y = (int16_t)((j + 1) / 2 + 9 - i);
    *screen_x = (int16_t)(32 * i - ((j & 1) ? 16 : 0));
    *screen_y = (int16_t)(8 * j - 8);
}

int16_t Battle_Unit_Curse_Effects(Battle_Unit_Record *bu)
{
    if (bu->Curses & BUC_BLACK_SLEEP) bu->Figure_Effect = 1;
    if (bu->Curses & (BUC_WARP_CREATURE_MELEE | BUC_WARP_CREATURE_DEFENSE | BUC_WARP_CREATURE_RESIST))
        bu->Figure_Effect = 3;
    // Only one curse picture is shown, so the order of these tests is their precedence. A web
    // counts only while it has strength left.
    if (bu->Curses & BUC_VERTIGO) return 0;
    if (bu->Curses & BUC_CONFUSION) return 1;
    if (bu->Curses & BUC_WHIRLWIND) return 2;
    if (bu->Curses & BUC_MIND_STORM) return 3;
    if (bu->Curses & BUC_SHATTER) return 4;
    if (bu->Curses & BUC_WEAKNESS) return 5;
    if (bu->Curses & BUC_MIND_TWIST) return 6;
    if ((bu->Curses & BUC_WEB) && bu->Web_Strength > 0) return 7;
    return -1;
}

void Battle_Unit_Set_Animation_Flags(int16_t idx)
{
    if (idx < 0 || idx >= MAX_BATTLE_UNITS) return;
    const Battle_Unit_Record &bu = battle_units[idx];
    Combat_Unit_Animation &anim = combat_unit_animation[idx];
    anim.walks_with_idle = (bu.Attribs_1 & ATTRIBUTE_WALKS_WITH_IDLE_FRAMES) != 0 ? 1 : 0;
    // An airborne unit with the attribute runs its idle frames even at rest; on the ground it does
    // so only while moving.
    anim.idle_animated = anim.walks_with_idle == 1 && Battle_Unit_Is_Airborne(&bu) != 0 ? 1 : 0;
    const int16_t type = Battle_Unit_Type(bu);
    // Without a type or spell table the summons cannot be matched, but the flags set from the
    // attribute above remain.
    if (type < 0 || spell_data_table == nullptr) return;
    for (const int16_t spell : IDLE_ANIMATED_SUMMONS) {
        if (spell_data_table[spell].Param_Words[0] == type) anim.idle_animated = 1;
    }
}

int16_t Battle_Unit_Pose_Frame(int16_t idx)
{
    if (idx < 0 || idx >= MAX_BATTLE_UNITS) return 1;
    const Combat_Unit_Animation &anim = combat_unit_animation[idx];
    // Tested before movement, because such a unit uses its idle frames both standing and moving.
    // Frame 1 is the standing pose of the others.
    if (anim.idle_animated) return combat_idle_anim_frame;
    if (battle_units[idx].Moving != 1) return 1;
    return anim.walks_with_idle ? combat_idle_anim_frame : combat_walk_anim_frame;
}

void Combat_Unit_Figure_Counts(const Battle_Unit_Record *bu, int16_t *figures, int16_t *layout)
{
    *figures = bu->Cur_Figures;
    *layout = bu->Max_Figures;
    const int16_t type = Battle_Unit_Type(*bu);
    // The unit type named by this spell is shown as a single figure in the one-figure layout,
    // whatever figure counts its record holds.
    if (type >= 0 && spell_data_table != nullptr && spell_data_table[SINGLE_FIGURE_TYPE_SPELL].Param_Words[0] == type) {
        *figures = 1;
        *layout = 1;
    }
}

int16_t Combat_Figure_Frame(int16_t idx)
{
    int16_t frame = Battle_Unit_Pose_Frame(idx);
    // A blow overrides the pose: state 1 takes the striking frame and higher states the struck
    // one, even for a moving unit.
    const int16_t state = combat_unit_animation[idx].state;
    if (state == 1) frame = _combat_unit_attack_anim_frame;
    if (state > 1) frame = _combat_unit_defend_anim_frame;
    return frame;
}

// Paints only what does not move. The result lasts in the back page, so this must run again when
// tiles, the centre or the panel change.
void Combat_Compose_Background(void)
{
    Set_Page_Off();
    Fill(0, 0, 319, MAP_BOTTOM, COLOUR_GROUND);
    const Battlefield_Record &bf = *battlefield;
    const bool tiles = _combat_terrain_pict_segs[0] != nullptr;
    for (int16_t j = 0; j < 22; j++) {
        for (int16_t i = 0; i < 11; i++) {
            int16_t x = 0, y = 0, sx = 0, sy = 0;
            Combat_Scan_Cell(j, i, &x, &y, &sx, &sy);
            if (!Cell_On_Grid(x, y)) continue;
            int16_t c = bf.tiles[y * COMBAT_GRID_WIDTH + x];
            // Moving tiles above 55 get one of the plain tiles 0 to 3 beneath them, chosen by cell
            // so that it stays the same each time. Codes 48 to 55 get no tile here and leave the
            // ground colour.
            if (c > 55) c = (int16_t)((x + y) & 3);
            if (tiles && c >= 0 && c < 48) {
                Clipped_Draw(sx, sy, _combat_terrain_pict_segs[c]);
            } else if (!tiles && sx >= 16 && sx <= 287 && sy >= 0 && sy <= MAP_BOTTOM - 16) {
                Line(sx, (int16_t)(sy + 8), (int16_t)(sx + 16), sy, COLOUR_GROUND_LINE);
                Line((int16_t)(sx + 16), sy, (int16_t)(sx + 32), (int16_t)(sy + 8), COLOUR_GROUND_LINE);
            }
        }
    }
    if (bf.centre_code == 10 && gfx_chriver_seg[32] != nullptr) {
        int16_t cx = 0, cy = 0;
        Combat_Grid_Screen_Coordinates(COMBAT_CENTRE_X, COMBAT_CENTRE_Y, 0, 0, &cx, &cy);
        Draw_At_Frame((int16_t)(cx - 46), (int16_t)(cy - 13), gfx_chriver_seg[32], 0);
    }
    if (combat_panel_seg != nullptr) {
        Set_Animation_Frame(combat_panel_seg, 0);
        FLIC_Draw(0, MAP_BOTTOM + 1, combat_panel_seg);
    } else {
        Fill(0, MAP_BOTTOM + 1, 319, 199, 17);
    }
    Copy_Off_To_Back();
}

void Combat_Grid_Entities(void)
{
    // Starts from an empty list of 256 places. Walls are added last, so they are the first to be
    // dropped if it fills, and at equal depth they lie under what was added earlier.
    Clear_Combat_Grid_Entities();
    Spawn_Scenery();
    Update_Sees_Illusions();
    for (int16_t i = 0; i < _combat_total_unit_count && i < MAX_BATTLE_UNITS; i++) Spawn_Unit(i);
    Spawn_Missiles();
    Spawn_Vortexes();
    Spawn_Centre_And_Houses();
    Spawn_Walls(0);
    Spawn_Walls(1);
    // Stepped once, after all units are composed, so their outlines share the same step within a
    // frame.
    Cycle_Unit_Enchantment_Animation();
}

void Combat_Screen_Map_Draw(void)
{
    Copy_Back_To_Off();
    // Holds drawing to the map rows, so pictures at the lower edge do not run into the panel;
    // Reset_Window lifts the limit at the end.
    Set_Window(0, 0, 319, MAP_BOTTOM);
    for (int16_t j = 0; j < 22; j++) {
        for (int16_t i = 0; i < 11; i++) {
            int16_t x = 0, y = 0, sx = 0, sy = 0;
            Combat_Scan_Cell(j, i, &x, &y, &sx, &sy);
            if (Cell_On_Grid(x, y)) Ground_Cell(x, y, sx, sy);
        }
    }
    // A second scan, because frames drawn during the first would be covered by ground painted
    // later for neighbouring cells.
    for (int16_t j = 0; j < 22; j++) {
        for (int16_t i = 0; i < 11; i++) {
            int16_t x = 0, y = 0, sx = 0, sy = 0;
            Combat_Scan_Cell(j, i, &x, &y, &sx, &sy);
            if (frame_scanned_flag == 1 && x == frame_scanned_cgx && y == frame_scanned_cgy)
                Draw_At_Frame(sx, sy, gfx_cmbtcity_seg[67], frame_anim_cycle);
            if (frame_active_flag == 1 && x == frame_active_cgx && y == frame_active_cgy)
                Draw_At_Frame(sx, sy, gfx_cmbtcity_seg[68], frame_anim_cycle);
        }
    }
    // Entities stored their frames when the list was built, so this step shows on them only after
    // the next Combat_Grid_Entities.
    Advance_Counters();
    Draw_Entities();
    Reset_Window();
}

// Steps the counters that the map draw leaves alone, so repeated draws without this call keep
// vortexes, mud, cell frames and the cell effect still.
void Combat_Screen_Advance_Counters(void)
{
    _combat_vortex_anim_frame = (int16_t)((_combat_vortex_anim_frame + 1) % 6);
    cmbt_cell_effect_frame = (int16_t)((cmbt_cell_effect_frame + 1) % 50);
    frame_anim_cycle = (int16_t)((frame_anim_cycle + 1) % 3);
    _combat_mud_anim_phase = (int16_t)((_combat_mud_anim_phase + 1) % 5);
}

uint8_t *Combat_Magic_Vortex_Picture(void) { return gfx_cmbmagic_seg[MAGIC_VORTEX_PICTURE]; }

// Holds the picture from the latest Battle_Unit_Compose_Bitmap call, or nullptr if there was no
// room.
uint8_t *battle_unit_scratch_seg = nullptr;

namespace {

// The picture is carved from the spare tail of the world data arena, the sub-block past the last
// world table: the world records stay live through a battle, so it must not overwrite any of them.
// The sub-block's own header is a block header, from which the picture's paragraphs are carved.
uint8_t *Carve_Unit_Picture(void)
{
    if (World_Data_Extra == nullptr) return nullptr;
    // The block header is the 16 bytes just before the data, and it is checked before its size is
    // relied on. Two paragraphs beyond the picture's own must be available.
    SAMB_ptr spare = World_Data_Extra - 16;
    if (!Check_Allocation(spare) || SAMB_Size(spare) < UNIT_PICTURE_PARAS + 2) return nullptr;
    return Allocate_First_Block(spare, UNIT_PICTURE_PARAS);
}

// Keeps a lasting lack of room from filling the log on every call.
bool m_no_room_logged = false;

}  // namespace

uint8_t *Battle_Unit_Compose_Bitmap(int16_t idx)
{
    battle_unit_scratch_seg = Carve_Unit_Picture();
    uint8_t *picture = battle_unit_scratch_seg;
    if (picture == nullptr) {
        if (!m_no_room_logged) {
            m_no_room_logged = true;
            STU_LOG(SEV_ERROR, LC_COMBAT,
                    "Battle_Unit_Compose_Bitmap: the world data arena has no room for %d paragraphs",
                    (int)UNIT_PICTURE_PARAS);
        }
        return nullptr;
    }
    // Created before the unit is checked, so a bad index or a unit no longer fighting yields an
    // empty picture; nullptr means only that there was no room.
    Create_Picture(UNIT_PICTURE_WIDTH, UNIT_PICTURE_HEIGHT, picture);
    if (idx < 0 || idx >= MAX_BATTLE_UNITS || battle_units[idx].Status != bus_Fighting) return picture;
    Battle_Unit_Record &bu = battle_units[idx];
    int16_t figures = 0, layout = 0;
    Combat_Unit_Figure_Counts(&bu, &figures, &layout);
    // Follows the same order as Spawn_Unit and writes the same record fields. The curse picture
    // returned below is not used, so only its effect on the figure's colours shows.
    bu.Figure_Effect = 0;
    Set_Combat_Enchantment_Outline(&bu);
    Battle_Unit_Set_Animation_Flags(idx);
    Battle_Unit_Curse_Effects(&bu);
    Battle_Unit_Set_Invisibility_Effect(&bu);
    // An invisible unit shows faded where it is seen and all but its highest colours where it is not.
    if (bu.Display_State == 4) bu.Figure_Effect = 4;
    if (bu.Display_State == 5) bu.Figure_Effect = 5;
    if (scratch_bitmap_seg == nullptr) return picture;
    uint8_t *figure = scratch_bitmap_seg;
    int16_t dx = 0, dy = 0;
    // Uses the pose frame and not Combat_Figure_Frame, so a blow being struck on the map does not
    // appear in this picture.
    if (Combat_Unit_Figures_Ready(idx) &&
        Combat_Figure_Compose(bu.Figure_Set, UNIT_PICTURE_FACING, bu.owner_idx, bu.Outline_Colour,
                              Battle_Unit_Pose_Frame(idx), figure, (int)SCRATCH_BITMAP_BYTES)) {
        Combat_Figure_Effect(figure, bu.Figure_Effect);
    } else {
        // The substitute box is smaller than a figure picture. Moving it 10 right and 13 down puts
        // its foot where the figure's would be.
        Create_Blank_Picture(7, 11, figure, COL_Banners[Owner_Banner(bu.owner_idx)][2]);
        dx = BOX_X_IN_FIGURE;
        dy = BOX_Y_IN_FIGURE;
    }
    // The figure is composed once and copied to each living figure's place in the layout of the
    // full unit.
    for (int16_t k = 0; k < figures && k < 8; k++) {
        int16_t x = 0, y = 0;
        Battle_Unit_Figure_Position(layout, k, &x, &y);
        Clipped_Copy_Bitmap((int16_t)(UNIT_PICTURE_PLACE_X + x + dx), (int16_t)(y - UNIT_PICTURE_RAISE + dy), picture,
                            figure);
    }
    return picture;
}
