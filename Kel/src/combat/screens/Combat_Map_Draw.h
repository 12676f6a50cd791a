// The battlefield as the combat screen draws it: the backdrop of ground tiles and the lower panel,
// the animated ground and cell markers of each frame, and the depth-sorted things standing on the
// map (trees, rocks, houses, walls, figures, curse marks, missiles).
#pragma once

#include <cstdint>

#include "Pictures.h"
#include "world/Battle_Unit_Record.h"

// Animation counters of the map, advanced once per drawn map.
extern int16_t _combat_road_anim_frame;
extern int16_t _combat_water_anim_frame;
extern int16_t _combat_chaos_node_anim_frame;
extern int16_t _combat_magic_wall_anim_frame;
extern int16_t _combat_curse_anim_frame;
extern int16_t combat_walk_anim_frame;
extern int16_t combat_idle_anim_frame;
extern int16_t _combat_unit_attack_anim_frame;
extern int16_t _combat_unit_defend_anim_frame;
extern int16_t _combat_mud_anim_phase;
extern int16_t _combat_vortex_anim_frame;
extern int16_t frame_anim_cycle;
// The highlighted cells: the active unit's and the one under the mouse.
extern int16_t frame_active_flag, frame_active_cgx, frame_active_cgy;
extern int16_t frame_scanned_flag, frame_scanned_cgx, frame_scanned_cgy;

// The screen point of the scan cell (row j 0..21, column i 0..10) and its grid cell.
void Combat_Scan_Cell(int16_t j, int16_t i, int16_t *x, int16_t *y, int16_t *screen_x, int16_t *screen_y);
// Draws the ground tiles and the lower panel on the off page and copies it to the back page.
void Combat_Compose_Background(void);
// Rebuilds the list of things on the map for this frame.
void Combat_Grid_Entities(void);
// Copies the backdrop, draws the animated ground, the markers and the things on the map.
void Combat_Screen_Map_Draw(void);
// The curse mark a unit shows (0 Vertigo .. 7 Web), -1 none; sets its effect code for Black Sleep
// (1) and Warp Creature (3).
int16_t Battle_Unit_Curse_Effects(Battle_Unit_Record *bu);
// Sets the unit's animation flags: with the walks-with-idle-frames attribute it walks with idle
// frames, and is idle-animated too when airborne; the creatures of the summoning spells 39 and 90
// are always idle-animated.
void Battle_Unit_Set_Animation_Flags(int16_t battle_unit_idx);
// The frame of a unit's figures from its animation flags alone: the idle frame when idle-animated,
// else 1 standing, else the idle frame when it walks with idle frames, else the walk frame.
int16_t Battle_Unit_Pose_Frame(int16_t battle_unit_idx);
// The frame of a unit's figures this frame: its pose, or the strike and struck frames of a blow.
int16_t Combat_Figure_Frame(int16_t battle_unit_idx);
// The figures a unit shows (those alive) and the figure count of the layout they stand in (its full
// count); 1 and 1 for the unit type that spell 111 summons.
void Combat_Unit_Figure_Counts(const Battle_Unit_Record *bu, int16_t *figures, int16_t *layout);
// Advances the counters of the whole screen's frame: vortex 0..5, cell effect 0..49, highlight cycle
// 0..2, mud 0..4.
void Combat_Screen_Advance_Counters(void);

// 1 when the battle unit's figure set holds its unit type's figures (loading them when another type's
// are there); 0 when it has none to show.
int16_t Combat_Unit_Figures_Ready(int16_t battle_unit_idx);
// Draws a figure set's picture of the facing at the frame into the bitmap (bitmap_bytes long) with the
// owner's banner colours and the enchantment outline colour (-1 none); 0, and the bitmap untouched,
// when the set holds no such picture or it does not fit.
int16_t Combat_Figure_Compose(int16_t figure_set, int16_t facing, int16_t owner, int16_t outline, int16_t frame,
                              uint8_t *bitmap, int bitmap_bytes);
// The figure's banner colours 214..218 become the owner's.
void Combat_Figure_Banner_Color(uint8_t *bitmap, int16_t owner);
// Outlines the figure in the colours of the outline colour 0..4 at this step of the cycle; -1 nothing.
void Draw_Combat_Enchantment_Outline(uint8_t *bitmap, int16_t outline);
// Tints the figure by its effect code: 1 sleep grey, 2 and 3 warped, 4 half hidden, 5 all but its
// highest colours hidden; other codes nothing.
void Combat_Figure_Effect(uint8_t *bitmap, int16_t effect);
// The magic vortex's picture, nullptr when the battle cache holds none.
uint8_t *Combat_Magic_Vortex_Picture(void);

// The picture of a whole unit that the appearance, teleport and tunnel animations show: 47 x 42, its
// layout's place x 0 at column 8 (the leftmost place, -8, on the left edge) and its places 4 rows
// higher than the layout says, so that a figure of up to 29 x 34 pixels fits whole in every place.
constexpr int16_t UNIT_PICTURE_WIDTH = 47;
constexpr int16_t UNIT_PICTURE_HEIGHT = 42;
constexpr int16_t UNIT_PICTURE_PLACE_X = 8;
constexpr int16_t UNIT_PICTURE_RAISE = 4;
// The paragraphs of the picture with its header: 125, as 124 would leave its last 6 bytes outside.
constexpr uint16_t UNIT_PICTURE_PARAS =
    (uint16_t)((PICTURE_BITMAP_HEADER + UNIT_PICTURE_WIDTH * UNIT_PICTURE_HEIGHT + 15) / 16);
// The picture last composed, in the world data arena's spare tail; nullptr before the first.
extern uint8_t *battle_unit_scratch_seg;
// Composes the unit's picture in battle_unit_scratch_seg: for a unit on the field (status 0) each
// figure alive, facing 7 at its pose frame with banner colours, enchantment outline and effect tint,
// at its unit-window layout place (Battle_Unit_Figure_Position) 4 rows higher; an empty picture for
// any other unit. nullptr, with a log line, when the arena has no room for it.
uint8_t *Battle_Unit_Compose_Bitmap(int16_t battle_unit_idx);
