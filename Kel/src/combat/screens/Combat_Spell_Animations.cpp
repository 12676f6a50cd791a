/*
 * Shows spells, summonings, magical moves and the steering of a vortex on the combat screen, as
 * hooks that Combat_Install_Spell_Animations puts into the combat services. A typical hook loads a
 * picture and a sound, then redraws the whole battle for each frame, adds its picture on top and
 * shows the page. Effects that belong to a map cell are instead passed to the battle's drawing
 * through the shared cmbt_cell_effect and wall rise variables. Where a hook is given an apply
 * function, that function carries the spell's result and is called even when Someone_Answers says
 * no one is there to watch.
 */
#include "combat/screens/Combat_Spell_Animations.h"

#include <cstdlib>

#include "Animation.h"
#include "Bitmap_Transforms.h"
#include "Dialog_Boxes.h"
#include "Fields.h"
#include "GENDRAW.h"
#include "Input.h"
#include "LBX_Pictures.h"
#include "Mouse.h"
#include "Palette.h"
#include "Picture_Fit.h"
#include "Pictures.h"
#include "STU_Log.h"
#include "Video.h"
#include "combat/Combat_Map_Generation.h"
#include "combat/Combat_Raise_Summon.h"
#include "combat/Combat_Services.h"
#include "combat/Combat_Spell_Effects.h"
#include "combat/Combat_Tables.h"
#include "combat/Magic_Vortex.h"
#include "combat/screens/Combat_Casting_Messages.h"
#include "combat/screens/Combat_Figures.h"
#include "combat/screens/Combat_Map_Draw.h"
#include "combat/screens/Combat_Pictures.h"
#include "combat/screens/Combat_Screen.h"
#include "combat/screens/Combat_Sounds.h"
#include "magic/Spell_Animations.h"
#include "overland/Unit_Figure.h"
#include "random.h"
#include "shell/Screen_Control.h"
#include "shell/Screen_Loop.h"
#include "world/ALLOC.h"
#include "world/Game_Settings.h"
#include "world/Player_Record.h"
#include "world/Spell_Data_Record.h"
#include "world/Spell_Ids.h"
#include "world/Unit_Record.h"

uint8_t *_wallrise_seg[WALL_RISE_PIECES] = {};
// Set the cell, picture and frame before raising the active flag; the animations below only fill
// these in and leave the drawing to Combat_Screen_Draw.
int16_t cmbt_cell_effect_cgx = 0, cmbt_cell_effect_cgy = 0;
uint8_t *cmbt_cell_effect_seg = nullptr;
int16_t cmbt_cell_effect_frame = 0;
int16_t cmbt_cell_effect_active = 0;

namespace {

// Each spell shows its own picture (the overland scenes' table says which); a marker in its realm's
// colour stands in only where no picture is loaded, so that what happens where stays visible.
constexpr int16_t INSTANT_FRAMES = 8;
constexpr int16_t MARKER_SIZE = 10;
// Indexed by a spell's magic_realm; the last entry also serves a spell or realm out of range.
constexpr uint8_t REALM_COLOURS[6] = {121, 171, 201, 15, 1, 198};
constexpr uint8_t CHAOS_COLOURS[NUM_CALL_CHAOS_EFFECTS] = {24, 121, 201, 202, 203, 204, 205, 1};
constexpr int16_t CURSOR_PLAIN = 3;
constexpr int16_t CURSOR_TARGET = 7;
constexpr int16_t TELEPORT_SOUND = 11;
constexpr int16_t TUNNEL_SOUND = 12;
constexpr int16_t SUMMON_SOUND = 107;
// Fourteen rising pieces of the largest kind fit.
constexpr uint16_t WALL_RISE_BLOCK_PARAS = 8192;
SAMB_ptr m_wallrise_block = nullptr;
// The spell's picture, or the eight effect pictures of Call Chaos.
constexpr uint16_t ANIMATION_PICTURE_PARAS = 8192;
SAMB_ptr m_spell_block = nullptr;
// dx and dy place the picture's corner relative to the centre of the unit's cell.
struct Chaos_Picture {
    const char *archive;
    int16_t entry;
    int16_t dx, dy;
};
// The index is the effect number, in step with CHAOS_COLOURS, so both tables must keep the same
// order.
constexpr Chaos_Picture CHAOS_PICTURES[NUM_CALL_CHAOS_EFFECTS] = {
    {"MONSTER", 47, -14, -27}, {"SPECFX", 3, -14, -27}, {"SPECFX", 2, -28, -30}, {"SPECFX", 2, -28, -30},
    {"CMBTFX", 33, -14, -27},  {"CMBTFX", 3, -14, -27}, {"CMBTFX", 3, -28, -30}, {"CMBTFX", 4, -14, -27},
};

// Loads the spell's picture (the first of the block); large tells the large pictures.
uint8_t *Spell_Picture(int16_t spell, int16_t *large = nullptr)
{
    // Each call loads at the start of the shared block and so overwrites the picture of the call
    // before. Take the pointer once per animation and don't keep it past the next load. The large
    // flag is set even when there is no picture to load.
    const Spell_Picture_Source source = Spell_Animation_Picture(spell);
    if (large != nullptr) *large = source.large;
    if (source.archive == nullptr) return nullptr;
    if (m_spell_block == nullptr) m_spell_block = Allocate_Space(ANIMATION_PICTURE_PARAS);
    uint8_t *picture = LBX_Reload_Picture(source.archive, source.entry, m_spell_block);
    if (picture != nullptr) Reset_Animation_Frame(picture);
    return picture;
}

// No picture counts as 0 frames, which callers use to choose the marker or to skip their loop.
int16_t Frames(const uint8_t *picture) { return picture != nullptr ? (int16_t)FLIC_Get_FrameCount(picture) : 0; }

// Draws a frame of the picture clipped at (x, y).
void Picture_Frame(uint8_t *picture, int16_t frame, int16_t x, int16_t y)
{
    Set_Animation_Frame(picture, frame);
    Clipped_Draw(x, y, picture);
}

void Draw_Battle(void)
{
    Set_Page_Off();
    Combat_Screen_Draw();
}

// The battle with the caster's banner above it; a negative caster shows none.
void Draw_Battle(int16_t caster, int16_t spell)
{
    Draw_Battle();
    if (caster >= 0) Combat_Cast_Spell_Message(caster, spell);
}

void Show(int16_t ticks)
{
    // With a tick count the caller must have called Mark_Time at the start of the frame, since the
    // wait is measured from there; 0 shows the page without waiting.
    Toggle_Pages();
    if (ticks > 0) Release_Time(ticks);
}

void Cell_Centre(int16_t x, int16_t y, int16_t *sx, int16_t *sy) { Combat_Grid_Screen_Coordinates(x, y, 4, 4, sx, sy); }

uint8_t Spell_Colour(int16_t spell)
{
    const int realm = spell >= 0 && spell < NUM_SPELLS ? spell_data_table[spell].magic_realm : 5;
    return REALM_COLOURS[realm >= 0 && realm < 6 ? realm : 5];
}

void Marker(int16_t x, int16_t y, int16_t size, uint8_t colour)
{
    const int16_t x2 = (int16_t)(x + size - 1);
    const int16_t y2 = (int16_t)(y + size - 1);
    // A marker that would cross the screen's edge is left out whole, not cut.
    if (x < 0 || y < 0 || x2 > 319 || y2 > 199) return;
    Fill(x, y, x2, y2, colour);
}

void Flash(int16_t spell, int16_t caster)
{
    static constexpr int16_t COLOURS[6][3] = {{0, 63, 0},   {0, 0, 63}, {63, 0, 0},
                                              {63, 63, 63}, {0, 0, 0},  {63, 63, 63}};
    const int realm = spell >= 0 && spell < NUM_SPELLS ? spell_data_table[spell].magic_realm : 5;
    const int16_t *c = COLOURS[realm >= 0 && realm < 6 ? realm : 5];
    // The battle is drawn only once, because from here on the palette alone changes.
    Draw_Battle(caster, spell);
    Show(0);
    Set_Palette_Changes(0, 255);
    // The tint climbs from 0 to 38 per cent, peaks once at 40 and falls back in steps of 2. The
    // last call, at 0 per cent, leaves the palette untinted.
    for (int16_t percent = 0; percent <= 38; percent = (int16_t)(percent + 2)) Tint_Palette(percent, c[0], c[1], c[2]);
    for (int16_t percent = 40; percent >= 0; percent = (int16_t)(percent - 2)) Tint_Palette(percent, c[0], c[1], c[2]);
}

// What one unit shows in a staggered effect: its picture (nullptr: a marker of the colour) moved by
// (dx, dy) from its cell.
struct Unit_Effect {
    // With a picture set, the colour is not used.
    uint8_t *picture;
    uint8_t colour;
    int16_t dx, dy;
};

// Frames 0 to F + 3, F the most frames of a shown picture, with the units' effects staggered by their
// delays; apply at the middle.
void Staggered(const int16_t *delays, const Unit_Effect *effects, void (*apply)(void), int16_t caster, int16_t spell)
{
    int16_t most = 0;
    for (int i = 0; i < _combat_total_unit_count && i < MAX_BATTLE_UNITS; i++) {
        // A negative delay marks a unit the spell does not touch; it neither counts for the length
        // nor shows anything.
        if (delays[i] < 0) continue;
        const int16_t f = effects[i].picture != nullptr ? Frames(effects[i].picture) : INSTANT_FRAMES;
        if (f > most) most = f;
    }
    // With no unit touched the loop still needs a length, so that it reaches the frame where apply
    // runs.
    if (most == 0) most = INSTANT_FRAMES;
    // The three extra frames leave room for delays: with 8 frames the loop runs from 0 to 11, and
    // a unit delayed by 4 shows its last frame on 11.
    const int16_t last = (int16_t)(most + 3);
    for (int16_t frame = 0; frame <= last; frame++) {
        Mark_Time();
        // For 8 frames this is frame 6. Applying before the battle is drawn lets the same frame
        // already show the result.
        if (frame == (most + 4) / 2) apply();
        Draw_Battle(caster, spell);
        for (int i = 0; i < _combat_total_unit_count && i < MAX_BATTLE_UNITS; i++) {
            const Unit_Effect &e = effects[i];
            const int16_t shown = (int16_t)(frame - delays[i]);
            // The picture is looked at before the delay is tested, so the effects of untouched
            // units must be filled in too.
            const int16_t frames = e.picture != nullptr ? Frames(e.picture) : INSTANT_FRAMES;
            if (delays[i] < 0 || shown < 0 || shown >= frames) continue;
            int16_t sx = 0, sy = 0;
            // The cell is read anew each frame, so the effect follows the record as apply leaves
            // it.
            Cell_Centre(battle_units[i].Grid_X, battle_units[i].Grid_Y, &sx, &sy);
            if (e.picture != nullptr) {
                Picture_Frame(e.picture, shown, (int16_t)(sx + e.dx), (int16_t)(sy + e.dy));
            } else {
                // The 14 and 21 cancel the usual picture offset, putting the marker at the cell's
                // centre. It climbs a row each frame and loses a pixel every second one: at shown
                // 5 it is 8 wide and 5 rows up.
                Marker((int16_t)(sx + e.dx + 14), (int16_t)(sy + e.dy + 21 - shown), (int16_t)(MARKER_SIZE - shown / 2),
                       e.colour);
            }
        }
        Show(2);
    }
}

void Hook_Battlefield_Instant(int16_t spell, int16_t caster, const int16_t *delays, void (*apply)(void))
{
    // The spell must take effect with or without an audience, so apply runs here too.
    if (!Someone_Answers()) {
        apply();
        return;
    }
    Unit_Effect effects[MAX_BATTLE_UNITS];
    uint8_t *picture = Spell_Picture(spell);
    for (Unit_Effect &e : effects) e = {picture, Spell_Colour(spell), -14, -21};
    Combat_Load_Spell_Sound_Effect(spell);
    Combat_Play_Spell_Sound();
    Staggered(delays, effects, apply, caster, spell);
    Draw_Battle();
    Show(0);
}

void Hook_Call_Chaos(int16_t caster, const int16_t *delays, const int16_t *effects, void (*apply)(void))
{
    if (!Someone_Answers()) {
        apply();
        return;
    }
    if (m_spell_block == nullptr) m_spell_block = Allocate_Space(ANIMATION_PICTURE_PARAS);
    uint8_t *pictures[NUM_CALL_CHAOS_EFFECTS];
    for (int k = 0; k < NUM_CALL_CHAOS_EFFECTS; k++) {
        const Chaos_Picture &c = CHAOS_PICTURES[k];
        // The first picture starts the block over and the others are placed behind it, so all
        // eight stay loaded together. The loop must therefore begin with entry 0.
        pictures[k] = k == 0 ? LBX_Reload_Picture(c.archive, c.entry, m_spell_block)
                             : LBX_Reload_Next_Picture(c.archive, c.entry, m_spell_block);
    }
    Unit_Effect shown[MAX_BATTLE_UNITS];
    // Runs over all MAX_BATTLE_UNITS places, so the caller's effects array must be that long. An
    // effect number out of range falls back to 0; whether the unit shows it is decided by its
    // delay.
    for (int i = 0; i < MAX_BATTLE_UNITS; i++) {
        const int16_t e = effects[i] >= 0 && effects[i] < NUM_CALL_CHAOS_EFFECTS ? effects[i] : 0;
        if (pictures[e] != nullptr) Reset_Animation_Frame(pictures[e]);
        shown[i] = {pictures[e], CHAOS_COLOURS[e], CHAOS_PICTURES[e].dx, CHAOS_PICTURES[e].dy};
    }
    Combat_Load_Spell_Sound_Effect(spl_Call_Chaos);
    Combat_Play_Spell_Sound();
    Staggered(delays, shown, apply, caster, spl_Call_Chaos);
    Draw_Battle();
    Show(0);
}

void Hook_Wrack(const int16_t *listed, int16_t count, void (*apply)(void))
{
    if (!Someone_Answers()) {
        apply();
        return;
    }
    uint8_t *picture = Spell_Picture(spl_Wrack);
    const int16_t frames = picture != nullptr ? Frames(picture) : INSTANT_FRAMES;
    // Unit n of the list starts n frames after the first. With 8 frames and 3 units the loop runs
    // from 0 to 10, the last unit shows on frames 2 to 10 less one, and apply comes at frame 5.
    const int16_t last = (int16_t)(frames + count - 1);
    Combat_Load_Spell_Sound_Effect(spl_Wrack);
    Combat_Play_Spell_Sound();
    for (int16_t frame = 0; frame <= last; frame++) {
        Mark_Time();
        if (frame == (frames + count) / 2) apply();
        Draw_Battle();
        for (int16_t n = 0; n < count; n++) {
            if (frame < n || frame >= n + frames) continue;
            int16_t sx = 0, sy = 0;
            Cell_Centre(battle_units[listed[n]].Grid_X, battle_units[listed[n]].Grid_Y, &sx, &sy);
            if (picture != nullptr) {
                Picture_Frame(picture, (int16_t)(frame - n), (int16_t)(sx - 14), (int16_t)(sy - 21));
            } else {
                Marker((int16_t)(sx - 4), (int16_t)(sy - 10 - (frame - n)), 6, REALM_COLOURS[REALM_DEATH]);
            }
        }
        Show(2);
    }
    if (count == 0) apply();
}

void Hook_Spell_Animation(int16_t x, int16_t y, int16_t spell, int16_t player, int16_t caster)
{
    if (!Someone_Answers() || spell < 0 || spell >= NUM_SPELLS) return;
    const uint8_t type = spell_data_table[spell].type;
    if (type == st_Battlefield_Enchantment || type == st_Battlefield_Enchantment_Variable ||
        type == st_Disenchant_Area || spell == spl_Raise_Dead || spell == spl_Animate_Dead) {
        // These spells act on no single cell, so the whole screen is tinted. They return before a
        // sound is loaded.
        Flash(spell, caster);
        return;
    }
    // Warp Lightning sounds as itself and strikes with Call Lightning's picture.
    Combat_Load_Spell_Sound_Effect(spell);
    // The sound is only loaded so far; each animation plays it at its own moment and relies on the
    // caller having loaded it.
    switch (spell) {
    case spl_Nature_Uncommon_3:
    case spl_Chaos_Common_3:
    case spl_Fire_Ball:
    case spl_Doom_Bolt: Combat_Spell_Animation_Bolt(x, y, spell, caster); break;
    case spl_Chaos_Uncommon_1: Animate_Lightning_Bolt(x, y, caster); break;
    case spl_Cracks_Call: Animate_Cracks_Call(x, y, caster); break;
    default: Combat_Spell_Animation_Default(x, y, 0, caster, spell); break;
    }
}

void Hook_Lightning(int16_t x, int16_t y, int16_t caster)
{
    if (!Someone_Answers()) return;
    Combat_Load_Spell_Sound_Effect(spl_Call_Lightning);
    Animate_Lightning_Bolt(x, y, caster);
}

void Hook_Sound_Effect(int16_t entry)
{
    if (Someone_Answers()) Combat_Sound_Effect_Play(entry);
}

void Hook_Pause(int16_t ticks)
{
    if (!Someone_Answers()) return;
    Mark_Time();
    Release_Time(ticks);
}

// A unit's picture (Battle_Unit_Compose_Bitmap) drawn over its cell: with the cell's drawing origin
// its centre less (13, 27), the picture's top left corner lies 8 columns left of the origin on its
// row, so that a figure stands where the map draws the figure of the same layout place.
constexpr int16_t UNIT_PICTURE_LEFT_OF_ORIGIN = UNIT_PICTURE_PLACE_X;
constexpr int16_t CENTRE_RIGHT_OF_ORIGIN = 13, CENTRE_BELOW_ORIGIN = 27;
uint8_t *m_unit_picture = nullptr;
// Fading removes pixels, so it works on this copy. The composed picture stays whole and can be
// faded to another share in the next frame.
uint8_t m_faded_picture[PICTURE_BITMAP_HEADER + UNIT_PICTURE_WIDTH * UNIT_PICTURE_HEIGHT];

// Composes the unit's picture as it fights: the rules take a unit off the map (status 4) before it
// appears or moves by magic, and its picture is of the unit on the field.
void Compose_Unit_Picture(Battle_Unit_Record &bu)
{
    // The record must be an element of battle_units itself, as its index is taken from its
    // address. The status is put back at once so that the rules never see the change.
    const uint8_t status = bu.Status;
    bu.Status = bus_Fighting;
    m_unit_picture = Battle_Unit_Compose_Bitmap((int16_t)(&bu - battle_units));
    bu.Status = status;
}

// Draws the unit's picture with the per cent of its pixels showing, its drawing origin at (x, y),
// cut below the row; nothing for a negative share.
void Faded_Unit(int16_t shown, int16_t x, int16_t y, int16_t cut)
{
    // The size is tested before the copy, since the buffer holds one unit picture and no more.
    if (shown < 0 || !Picture_Fits(m_unit_picture, sizeof m_faded_picture)) return;
    Copy_Bitmap_To_Bitmap(m_faded_picture, m_unit_picture);
    Vanish_Bitmap(m_faded_picture, shown);
    // The window hides all rows below the cut, which makes a unit seem to sink into the ground. It
    // must be reset afterwards or later drawing would be cut as well.
    Set_Window(0, 0, 319, cut < 199 ? cut : (int16_t)199);
    Draw_Picture_Windowed((int16_t)(x - UNIT_PICTURE_LEFT_OF_ORIGIN), y, m_faded_picture);
    Reset_Window();
}

void Drawing_Origin(int16_t x, int16_t y, int16_t *ox, int16_t *oy)
{
    Cell_Centre(x, y, ox, oy);
    *ox = (int16_t)(*ox - CENTRE_RIGHT_OF_ORIGIN);
    *oy = (int16_t)(*oy - CENTRE_BELOW_ORIGIN);
}

void Hook_Wall_Rise(int16_t kind, int16_t spell, int16_t caster)
{
    if (!Someone_Answers()) return;
    Wall_Rise_Load(kind);
    const int16_t frames = kind == 1 ? 8 : 10;
    // The counter is the shared variable itself: nothing in this loop draws the wall, so
    // Draw_Battle has to find the current frame there. The pieces must be loaded before the first
    // pass.
    for (_wall_rise_frame = 0; _wall_rise_frame < frames; _wall_rise_frame++) {
        Draw_Battle(caster, spell);
        Show(0);
    }
}

void Hook_Summon_Appearance(int16_t idx, int16_t x, int16_t y, int16_t spell, int16_t caster)
{
    if (!Someone_Answers() || idx < 0 || idx >= MAX_BATTLE_UNITS) return;
    Battle_Unit_Record &bu = battle_units[idx];
    int16_t ox = 0, oy = 0;
    Drawing_Origin(x, y, &ox, &oy);
    cmbt_cell_effect_cgx = bu.Grid_X;
    cmbt_cell_effect_cgy = bu.Grid_Y;
    // The same circle is shown for each summoning; the spell passed in only matters for the
    // banner.
    cmbt_cell_effect_seg = Spell_Picture(spl_Chaos_Common_10);
    cmbt_cell_effect_active = 1;
    Combat_Load_Cast_Sound(SUMMON_SOUND);
    Compose_Unit_Picture(bu);
    Combat_Play_Spell_Sound();
    for (int16_t i = 0; i < 16; i++) {
        Mark_Time();
        // Seven counts go to one picture frame, as in Animate_Cracks_Call, so each step moves the
        // circle on by a whole frame.
        cmbt_cell_effect_frame = (int16_t)(7 * i);
        // From step 14 the map draws the unit itself, just after the faded copy ends. That copy
        // runs from step 7, with 14 per cent showing 18 rows below its place, to step 13, with 98
        // per cent at its place.
        if (i == 14) bu.Status = bus_Fighting;
        Draw_Battle(caster, spell);
        // The unit rises out of the circle, more of it showing each frame.
        if (i >= 7 && i <= 13) Faded_Unit((int16_t)(14 * i - 84), ox, (int16_t)(oy - 3 * i + 39), (int16_t)(oy + 30));
        Show(2);
    }
    Draw_Battle();
    Show(0);
    cmbt_cell_effect_active = 0;
}

void Hook_Instant_Move(Battle_Unit_Record *bu, int16_t x, int16_t y, int16_t tunnel)
{
    // The pointer must lie within battle_units because the picture is composed by index. The hook
    // only draws; it leaves the unit's cell as it is.
    if (!Someone_Answers() || bu < battle_units || bu >= battle_units + MAX_BATTLE_UNITS) return;
    int16_t old_x = 0, old_y = 0, new_x = 0, new_y = 0;
    Drawing_Origin(bu->Grid_X, bu->Grid_Y, &old_x, &old_y);
    Drawing_Origin(x, y, &new_x, &new_y);
    Combat_Load_Cast_Sound(tunnel ? TUNNEL_SOUND : TELEPORT_SOUND);
    Compose_Unit_Picture(*bu);
    Combat_Play_Spell_Sound();
    if (!tunnel) {
        int16_t old_shown[TELEPORT_FRAMES_MAX], new_shown[TELEPORT_FRAMES_MAX];
        const int16_t frames = Combat_Teleport_Fades(magic_set.movement_animations, old_shown, new_shown);
        for (int16_t f = 0; f < frames; f++) {
            Mark_Time();
            Draw_Battle();
            // A share of -1 draws nothing, so the two calls can overlap for a few frames or take
            // turns. The cut at 199 is the screen's last row and hides nothing.
            Faded_Unit(old_shown[f], old_x, old_y, 199);
            Faded_Unit(new_shown[f], new_x, new_y, 199);
            Show(2);
        }
        return;
    }
    // Sinking into the old cell, a plain frame, rising out of the new one.
    for (int16_t step = 4; step >= 1; step--) {
        Mark_Time();
        Draw_Battle();
        Faded_Unit((int16_t)(20 * step), old_x, (int16_t)(old_y - 5 * step + 25), (int16_t)(old_y + 30));
        Show(2);
    }
    Mark_Time();
    Draw_Battle();
    Show(2);
    // The way back up starts with nothing showing 20 rows low and ends with 80 per cent at the new
    // place.
    for (int16_t step = 0; step <= 4; step++) {
        Mark_Time();
        Draw_Battle();
        Faded_Unit((int16_t)(20 * step), new_x, (int16_t)(new_y - 5 * step + 20), (int16_t)(new_y + 30));
        Show(2);
    }
}

// The box shows six names at a time and scrolls through longer lists. It reads its list up to an
// empty text: the names come counted, so they are copied into a list that ends.
int16_t Hook_Select_Unit(const char *title, const char *const *names, int16_t count)
{
    constexpr int16_t SELECT_UNIT_ROWS = 6;
    if (count <= 0) return -1;
    // With no one to choose, the first unit is taken; -1 is kept for an empty list.
    if (!Someone_Answers()) return 0;
    if (count > MAX_BATTLE_UNITS) count = MAX_BATTLE_UNITS;
    // One place more than the longest list, for the empty text that ends it.
    const char *list[MAX_BATTLE_UNITS + 1];
    for (int16_t i = 0; i < count; i++) list[i] = names[i] != nullptr ? names[i] : "";
    list[count] = "";
    return Selection_Box(count < SELECT_UNIT_ROWS ? count : SELECT_UNIT_ROWS, list, count > SELECT_UNIT_ROWS ? 1 : 0,
                         title);
}

}  // namespace

void Wall_Rise_Load(int16_t rise_type)
{
    _wall_rise_type = rise_type;
    // Clears all pieces first, so that a shorter set or a failed load leaves null and not a
    // pointer into the overwritten block.
    for (uint8_t *&piece : _wallrise_seg) piece = nullptr;
    int16_t first = 0;
    int count = WALL_RISE_PIECES;
    if (rise_type == 0) {
        // Type 0 has one set of 12 pieces for each wall bank: bank 2 uses entries 24 to 35. A bank
        // out of range uses the first set.
        const int16_t bank =
            _combat_wall_sprite_bank >= 0 && _combat_wall_sprite_bank <= 2 ? _combat_wall_sprite_bank : 0;
        first = (int16_t)(12 * bank);
        count = 12;
    } else {
        first = rise_type == 1 ? 36 : 50;
    }
    if (m_wallrise_block == nullptr) m_wallrise_block = Allocate_Space(WALL_RISE_BLOCK_PARAS);
    for (int i = 0; i < count; i++) {
        // Loading the first piece starts the block over; the rest follow it in order.
        _wallrise_seg[i] = i == 0 ? LBX_Reload_Picture("WALLRISE", first, m_wallrise_block)
                                  : LBX_Reload_Next_Picture("WALLRISE", (int16_t)(first + i), m_wallrise_block);
    }
}

void Combat_Spell_Animation_Bolt(int16_t x, int16_t y, int16_t spell, int16_t caster)
{
    // Offsets are from the centre of the target cell: where the bolt starts, how far it moves each
    // frame, and where it rests after frame 10.
    struct Path {
        int16_t spell, start_x, start_y, step_x, step_y, frames, end_x, end_y;
    };
    static constexpr Path PATHS[] = {
        {13, 93, -130, -10, 10, 11, -17, -20},
        {spl_Chaos_Common_3, 94, -86, -10, 6, 11, -16, -20},
        {96, 96, -87, -10, 6, 16, -14, -21},
        {spl_Doom_Bolt, -14, -97, 0, 6, 13, -14, -25},
    };
    // A spell without a row of its own flies the first path.
    const Path *path = &PATHS[0];
    for (const Path &p : PATHS) {
        if (p.spell == spell) path = &p;
    }
    int16_t sx = 0, sy = 0;
    Cell_Centre(x, y, &sx, &sy);
    // The battle stands still under the bolt: drawn once onto the back page, which the map's own
    // backdrop takes again afterwards.
    Draw_Battle(caster, spell);
    Copy_Off_To_Back();
    uint8_t *picture = Spell_Picture(spell);
    const int16_t frames = Frames(picture);
    Combat_Play_Spell_Sound();
    for (int16_t i = 0; i < path->frames; i++) {
        Mark_Time();
        // The small bolts cycle three frames and land on the fourth; spell 96 plays its frames, the
        // fireball four passes to a frame.
        int16_t shown = path->spell == spl_Fire_Ball   ? i
                        : path->spell == spl_Doom_Bolt ? (int16_t)(i / 4)
                                                       : (int16_t)(i % 3);
        // The small bolts cycle through 0, 1 and 2 in flight, so their last frame must be set to 3
        // by hand.
        if (path->frames - 1 == i && path->spell != spl_Fire_Ball && path->spell != spl_Doom_Bolt) shown = 3;
        Set_Page_Off();
        // Puts the still battle back each frame, which wipes out the bolt's previous position.
        Copy_Back_To_Off();
        // Doom Bolt falls from 97 rows above the centre to 37 above at frame 10, then rests 25
        // above for frames 11 and 12. A path of 11 frames ends while still moving.
        const bool moving = i <= 10;
        const int16_t px = (int16_t)(sx + (moving ? path->start_x + i * path->step_x : path->end_x));
        const int16_t py = (int16_t)(sy + (moving ? path->start_y + i * path->step_y : path->end_y));
        if (picture != nullptr && frames > 0) {
            // Holds the last frame if the picture has fewer frames than the path asks for.
            Picture_Frame(picture, (int16_t)(shown < frames ? shown : frames - 1), px, py);
        } else {
            Marker((int16_t)(px + 14), (int16_t)(py + 20), moving ? 6 : 8, Spell_Colour(spell));
        }
        // Flight frames last one tick and resting frames two.
        Show(moving ? 1 : 2);
    }
    Combat_Compose_Background();
    Draw_Battle();
    Show(0);
}

void Animate_Lightning_Bolt(int16_t x, int16_t y, int16_t caster)
{
    int16_t sx = 0, sy = 0;
    Cell_Centre(x, y, &sx, &sy);
    uint8_t *picture = Spell_Picture(spl_Call_Lightning);
    const int16_t frames = Frames(picture);
    // The bolt is seen only on frames 5 and 6, with the sound starting on 5; the other frames show
    // the plain battle before and after the strike.
    for (int frame = 0; frame < 12; frame++) {
        Draw_Battle(caster, spl_Call_Lightning);
        if (frame == 5) Combat_Play_Spell_Sound();
        if ((frame == 5 || frame == 6) && picture != nullptr && frames > 0) {
            // The remainder keeps the random choice inside the picture's frames. The picture
            // starts 199 rows above the centre, so it reaches down from the sky to the target.
            Picture_Frame(picture, (int16_t)((RANDOM(4) - 1) % frames), sx, (int16_t)(sy - 199));
        } else if (frame == 5 || frame == 6) {
            const int16_t wobble = (int16_t)(RANDOM(4) - 1);
            // Without a picture a zigzag is drawn in pieces of 8 rows, its column cycling through
            // -1, 0 and 1. With wobble 0 the first piece runs from sx - 1 to sx and the next from
            // sx to sx + 1. It stops at the target or the grid's bottom.
            for (int16_t yy = 0; yy + 8 <= sy && yy < COMBAT_GRID_BOTTOM; yy = (int16_t)(yy + 8)) {
                Line((int16_t)(sx + ((yy / 8 + wobble) % 3) - 1), yy, (int16_t)(sx + ((yy / 8 + wobble + 1) % 3) - 1),
                     (int16_t)(yy + 8), 15);
            }
        }
        Show(0);
    }
    Draw_Battle();
    Show(0);
}

void Animate_Cracks_Call(int16_t x, int16_t y, int16_t caster)
{
    uint8_t *picture = Spell_Picture(spl_Cracks_Call);
    const int16_t frames = Frames(picture);
    Combat_Play_Spell_Sound();
    // The crack is drawn as a cell effect, not on top of the finished battle.
    cmbt_cell_effect_seg = picture;
    cmbt_cell_effect_cgx = x;
    cmbt_cell_effect_cgy = y;
    cmbt_cell_effect_active = 1;
    // Each picture frame gets seven passes: 5 frames run the count from 0 to 34. With no picture
    // the loop is skipped and only the sound is heard.
    for (int16_t frame = 0; frame < 7 * frames; frame++) {
        cmbt_cell_effect_frame = frame;
        Draw_Battle(caster, spl_Cracks_Call);
        Show(0);
    }
    cmbt_cell_effect_active = 0;
}

void Combat_Spell_Animation_Default(int16_t x, int16_t y, int16_t large, int16_t caster, int16_t spell)
{
    int16_t sx = 0, sy = 0;
    Cell_Centre(x, y, &sx, &sy);
    // The marker's size follows the caller's flag, because the picture's own flag counts only once
    // a picture is loaded.
    const int16_t size = large ? 16 : MARKER_SIZE;
    int16_t own_large = 0;
    uint8_t *picture = Spell_Picture(spell, &own_large);
    if (picture != nullptr) large = own_large;
    const int16_t frames = picture != nullptr ? Frames(picture) : INSTANT_FRAMES;
    Combat_Play_Spell_Sound();
    for (int16_t frame = 0; frame < frames; frame++) {
        Mark_Time();
        Draw_Battle(caster, spell);
        if (picture != nullptr) {
            // Large and small pictures have different offsets so that either kind sits over the
            // cell.
            Picture_Frame(picture, frame, (int16_t)(sx - (large ? 28 : 14)), (int16_t)(sy - (large ? 30 : 25)));
        } else {
            // The marker stands on the centre and rises a row each frame: size 10 starts at sy -
            // 10 and reaches sy - 17 on frame 7.
            Marker((int16_t)(sx - size / 2), (int16_t)(sy - size - frame), size, Spell_Colour(spell));
        }
        Show(2);
    }
    Draw_Battle();
    Show(0);
}

void Combat_Draw_Unit_Picture(int16_t battle_unit_idx, int16_t shown, int16_t x, int16_t y, int16_t cut)
{
    if (battle_unit_idx < 0 || battle_unit_idx >= MAX_BATTLE_UNITS) return;
    // The picture is composed again on each call, so a caller may draw different units in turn.
    Compose_Unit_Picture(battle_units[battle_unit_idx]);
    Faded_Unit(shown, x, y, cut);
}

int16_t Combat_Teleport_Fades(int16_t animations_on, int16_t old_shown[TELEPORT_FRAMES_MAX],
                              int16_t new_shown[TELEPORT_FRAMES_MAX])
{
    // With step 20, h takes 150, 130 and so on to 10, which is 8 frames: the old place shows 100,
    // 80, 60, 40, 20 and then -1, the new one -1 three times and then 10, 30, 50, 70, 90. With
    // step 50 there are 3 frames: 100, 50, -1 against -1, 0, 50.
    const int16_t step = animations_on ? 20 : 50;
    int16_t frames = 0;
    for (int16_t h = 150; h > 0 && frames < TELEPORT_FRAMES_MAX; h = (int16_t)(h - step)) {
        old_shown[frames] = h > 50 ? (int16_t)(h - 50) : (int16_t)-1;
        new_shown[frames] = h <= 100 ? (int16_t)(100 - h) : (int16_t)-1;
        frames++;
    }
    return frames;
}

void Vortex_Move_Screen_Assign_Mouse_Images(int16_t vortex)
{
    // Static, so the entry still exists after the call; its image is therefore set back to the
    // plain one each time.
    static Mouse_List_Entry cursor = {CURSOR_PLAIN, 2, 0, 0, 319, 199};
    cursor.image_num = CURSOR_PLAIN;
    frame_scanned_flag = 0;
    if (vortex >= 0 && vortex < _vortex_count) {
        frame_active_flag = 1;
        frame_active_cgx = _vortexes[vortex].x;
        frame_active_cgy = _vortexes[vortex].y;
        // Steps through 0, 1 and 2, one per call, to animate the frame around the vortex.
        frame_anim_cycle = (int16_t)((frame_anim_cycle + 1) % 3);
        int16_t x = 0, y = 0;
        Combat_Mouse_Cell(Pointer_X(), Pointer_Y(), &x, &y);
        // The hot spot lies 4 pixels in, so 172 allows pointer rows up to 168, the same last row
        // as the click field in Vortex_Move_Screen.
        if (Pointer_Y() + 4 <= 172 && Vortex_Step_Is_Valid(vortex, x, y)) {
            frame_scanned_flag = 1;
            frame_scanned_cgx = x;
            frame_scanned_cgy = y;
            cursor.image_num = CURSOR_TARGET;
        }
    }
    Set_Mouse_List(1, &cursor);
}

int16_t Vortex_Move_Screen(int16_t vortex, int16_t *x, int16_t *y)
{
    // Only side 0's vortexes are steered by hand, and not in automatic combat. A return of 0 means
    // no step was chosen, and x and y are then left untouched.
    if (!Someone_Answers() || vortex < 0 || vortex >= _vortex_count || _vortexes[vortex].owner != 0 ||
        _auto_combat_flag) {
        return 0;
    }
    Clear_Fields();
    int16_t column = 0, row = 0;
    // Cells of one pixel make column and row the clicked screen point, over rows 0 to 168.
    const int16_t grid = Add_Grid_Field(0, 0, 1, 1, 320, COMBAT_GRID_BOTTOM + 1, &column, &row, -1);
    // The -1 makes the panel show the vortex. It is not restored here, so the caller has to choose
    // the next active unit.
    _active_battle_unit = -1;
    STU_LOG(SEV_INFO, LC_COMBAT, "Vortex_Move_Screen: vortex %d at (%d, %d) waits for its step", vortex,
            _vortexes[vortex].x, _vortexes[vortex].y);
    int idle = 0;
    int16_t chosen = 0;
    for (;;) {
        Mark_Time();
        const int16_t input = Get_Input();
        // Leaving the game (the window closed, a quit signal) ends the wait without a step.
        if (quit_game_flag != 0) break;
        if (input == grid) {
            int16_t cx = 0, cy = 0;
            Combat_Mouse_Cell(column, row, &cx, &cy);
            // A click on a cell the vortex can't step to is ignored and the wait goes on.
            if (Vortex_Step_Is_Valid(vortex, cx, cy)) {
                *x = cx;
                *y = cy;
                chosen = 1;
                break;
            }
        }
        if (Unattended_Frame_Done(&idle)) break;
        Draw_Battle();
        // Comes after the battle is drawn, so the frames it marks can appear from the next pass
        // on.
        Vortex_Move_Screen_Assign_Mouse_Images(vortex);
        Show(2);
    }
    // Both flags are cleared however the wait ended, so that no frame stays on the map.
    frame_scanned_flag = 0;
    frame_active_flag = 0;
    Clear_Fields();
    return chosen;
}

void Combat_Install_Spell_Animations(Combat_Services &services)
{
    // The combat rules reach the animations only through these pointers. Services not assigned
    // here keep what they held before.
    services.spell_animation = Hook_Spell_Animation;
    services.battlefield_instant = Hook_Battlefield_Instant;
    services.call_chaos = Hook_Call_Chaos;
    services.lightning_bolt = Hook_Lightning;
    services.wrack = Hook_Wrack;
    services.wall_rise = Hook_Wall_Rise;
    services.summon_appearance = Hook_Summon_Appearance;
    services.instant_move = Hook_Instant_Move;
    services.pause = Hook_Pause;
    services.play_sound_effect = Hook_Sound_Effect;
    services.vortex_steer = Vortex_Move_Screen;
    services.select_unit = Hook_Select_Unit;
}
