/*
 * Runs one battle on screen, from the fade out of the old screen to handing the result to the
 * end-of-combat rules. Combat_Screen swaps the screen's hooks into the shared service table, sets
 * up the field and palette, then loops over input, action and redraw until _combat_winner leaves
 * -1, the game is quit or Auto runs too long. The combat rules call back through the hooks to
 * animate moves, shots and blows. State is shared through globals, chiefly _active_battle_unit,
 * _combat_winner and _auto_combat_flag. Services, palette and caches changed for the battle are
 * put back before End_Of_Combat runs.
 */
#include "combat/screens/Combat_Screen.h"
#include "combat/screens/Combat_Figures.h"
#include "combat/screens/Combat_Map_Draw.h"
#include "combat/screens/Combat_Pictures.h"
#include "combat/screens/Combat_Sounds.h"
#include "combat/screens/Combat_Spellbook_Screen.h"
#include "combat/screens/Combat_Windows.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Animation.h"
#include "Bitmap_Transforms.h"
#include "Dialog_Boxes.h"
#include "Fields.h"
#include "Fonts.h"
#include "GENDRAW.h"
#include "Help.h"
#include "Input.h"
#include "LBX_Load.h"
#include "Mouse.h"
#include "Palette.h"
#include "Paragraph.h"
#include "Picture_Fit.h"
#include "Pictures.h"
#include "SOUND.h"
#include "STU_Log.h"
#include "Video.h"
#include "combat/Combat_AI.h"
#include "combat/Combat_AI_Spells.h"
#include "combat/Combat_Attack.h"
#include "combat/Combat_Cache.h"
#include "combat/Combat_Casting.h"
#include "combat/Combat_Casting_Rules.h"
#include "combat/Combat_Checks.h"
#include "combat/Combat_Deploy.h"
#include "combat/Combat_Map_Generation.h"
#include "combat/Combat_Movement.h"
#include "combat/Combat_Services.h"
#include "combat/Combat_Setup.h"
#include "combat/Combat_Tables.h"
#include "combat/Combat_Turn.h"
#include "combat/End_Of_Combat.h"
#include "combat/Strategic_Combat.h"
#include "overland/Unit_Figure.h"
#include "overland/Unit_View_Popup.h"
#include "shell/Background_Music.h"
#include "shell/Graphics_Cache.h"
#include "shell/Main_Screen_Draw.h"
#include "shell/Screen_Control.h"
#include "shell/Screen_Loop.h"
#include "world/ALLOC.h"
#include "world/Battlefield.h"
#include "world/City_Record.h"
#include "world/Game_Settings.h"
#include "world/Map_Feature_Records.h"
#include "world/Message_Record.h"
#include "world/Player_Record.h"
#include "world/Stack_Movement.h"
#include "world/Unit_Record.h"
#include "world/Unit_Type_Record.h"

namespace {

// The first pixel row of the panel. The battlefield's click field ends one row above it, at 163,
// so a click belongs to one or the other.
constexpr int16_t LOWER_PANEL_TOP = 164;
// A battle under Auto plays a turn a frame, so the turn limit ends it long before this many frames;
// should it not, the battle ends undecided rather than hold the game.
constexpr int AUTO_FRAMES_MAX = 1000;
// The settings word of "Auto Unit Information": the box describing the unit under the mouse.
constexpr int AUTO_UNIT_INFORMATION_WORD = 11;

// The six buttons of the lower panel: place, word and key.
struct Panel_Button {
    int16_t x, y;
    // Printed only when the button's picture is not loaded.
    const char *word;
    const char *key;
};
// The order is shared by BUTTONS, BUTTON_PICTURES and the field numbers in Combat_Screen, so a new
// button has to be put at the same place in all of them.
enum Button_Index { btn_Spell, btn_Wait, btn_Info, btn_Auto, btn_Flee, btn_Done, NUM_BUTTONS };
constexpr Panel_Button BUTTONS[NUM_BUTTONS] = {
    {144, 168, "Spell", "S"}, {170, 168, "Wait", "W"}, {144, 178, "Info", "U"},
    {170, 178, "Auto", "A"},  {144, 188, "Flee", "F"}, {170, 188, "Done", "D"},
};
// With this size the buttons do not touch: the left column covers x 144 to 168 and the right one
// starts at 170; the top row covers y 168 to 176 and the next starts at 178.
constexpr int16_t BUTTON_WIDTH = 25;
constexpr int16_t BUTTON_HEIGHT = 9;

// Colours of the battlefield and the panel.
constexpr uint8_t COLOUR_PANEL = 17;
constexpr uint8_t COLOUR_BUTTON = 20;
constexpr uint8_t COLOUR_BUTTON_OFF = 18;
constexpr uint8_t COLOUR_TEXT = 31;
constexpr uint8_t COLOUR_TEXT_OFF = 24;

// The table in force before the battle. It is filled by Install_Battle_Screen_Services and put
// back just before End_Of_Combat.
Combat_Services m_saved_services = {};
// Set from Prepare_All_Battle_Units; First_Defender counts back from the end of the unit list with
// it.
int16_t m_defender_count = 0;
// Empty when the battle is not at a valid city, and Combat_Side_Name then goes on to the neutral
// side's name. A name longer than 19 characters is cut.
char m_city_name[20] = {};

void Set_Colours(int16_t style, uint8_t colour)
{
    uint8_t colours[16];
    memset(colours, colour, sizeof colours);
    Set_Font_Colors_15(style, colours);
    Set_Font_Style(style, 15, 15, 15);
}

// The neutral side is "Monsters" when its first battle unit is a creature of a realm, else "Raiders".
const char *Neutral_Side_Name(int16_t player)
{
    for (int16_t i = 0; i < _combat_total_unit_count; i++) {
        if (battle_units[i].owner_idx != player) continue;
        // The first unit found decides for the whole side. The test relies on the realm races
        // standing at or after rt_Nature in the race order.
        return battle_units[i].race >= rt_Nature ? "Monsters" : "Raiders";
    }
    return "Monsters";
}

// The wizard's own cast is enough by itself. Otherwise the active unit must be able to cast, and
// its index is checked first because -1 is a legal value of _active_battle_unit.
bool Can_Cast_Now(void)
{
    if (m_wizard_cast_available == 1) return true;
    // No unit is active while the human steers a vortex.
    return _active_battle_unit >= 0 && _active_battle_unit < _combat_total_unit_count &&
           Battle_Unit_Can_Cast(&battle_units[_active_battle_unit]);
}

// Under Auto every button but Auto is greyed; Info only while there is a battle-wide effect to list.
bool Button_Shown(int index)
{
    // The answer decides both the picture in Draw_Panel and whether Combat_Screen gives the button
    // a field, so a greyed button can be neither clicked nor reached by its key.
    if (_auto_combat_flag) return index == btn_Auto;
    if (index == btn_Spell) return Can_Cast_Now();
    // The count is refreshed in Combat_Screen_Draw, so the fields made at the start of a pass go
    // by the frame drawn last.
    if (index == btn_Info) return _combat_total_battle_effect_count > 0;
    return true;
}

// The six buttons' pictures, in the order of the panel.
constexpr int16_t BUTTON_PICTURES[NUM_BUTTONS] = {cbp_Spell, cbp_Wait, cbp_Info, cbp_Auto, cbp_Flee, cbp_Done};

// The length picks the colour too: 13 and more gives 217, 6 to 12 gives 211, below 6 gives 202. A
// length of 5 is drawn from x to x + 5 in colour 202, and a negative length draws nothing.
void Draw_Strength_Bar(const Battle_Unit_Record &bu, int16_t x, int16_t y)
{
    const int16_t n = Combat_Damage_Bar_Length(&bu);
    if (n < 0) return;
    Line(x, y, (int16_t)(x + n), y, n >= 13 ? 217 : n < 6 ? 202 : 211);
}

void Draw_Button(int index, bool shown)
{
    const Panel_Button &b = BUTTONS[index];
    uint8_t *picture =
        shown ? combat_button_segs[BUTTON_PICTURES[index]] : combat_lock_button_segs[BUTTON_PICTURES[index]];
    if (picture != nullptr) {
        Set_Animation_Frame(picture, 0);
        FLIC_Draw(b.x, b.y, picture);
        return;
    }
    // Without a picture the button is a filled box with its word, in dimmer colours when it is
    // off, so the panel stays usable.
    Fill(b.x, b.y, (int16_t)(b.x + BUTTON_WIDTH - 1), (int16_t)(b.y + BUTTON_HEIGHT - 1),
         shown ? COLOUR_BUTTON : COLOUR_BUTTON_OFF);
    Set_Colours(1, shown ? COLOUR_TEXT : COLOUR_TEXT_OFF);
    Print_Centered((int16_t)(b.x + BUTTON_WIDTH / 2), (int16_t)(b.y + 2), b.word);
}

// The four text colours of each banner's side name; the font's first colour is the outline's.
constexpr uint8_t SIDE_NAME_COLOURS[6][4] = {
    {97, 98, 99, 100}, {66, 67, 68, 69}, {33, 34, 35, 36}, {201, 202, 203, 166}, {160, 161, 162, 163}, {28, 27, 26, 25},
};
constexpr uint8_t SIDE_NAME_OUTLINE = 241;

// Gives the row of SIDE_NAME_COLOURS for an owner. The remainder keeps a wizard's banner within
// the six rows; anyone else gets NEUTRAL_PLAYER_IDX itself as the row, so that constant has to
// stay below 6.
int16_t Banner_Of(int16_t owner)
{
    if (owner >= 0 && owner < _num_players && owner < NUM_PLAYERS) return (int16_t)(_players[owner].banner_id % 6);
    return NEUTRAL_PLAYER_IDX;
}

void Draw_Side_Name(int16_t player, int16_t x)
{
    const uint8_t *own = SIDE_NAME_COLOURS[Banner_Of(player)];
    uint8_t colours[16];
    // The table is filled with the last shade first, then entry 0 takes the outline and entries 1
    // to 4 the four shades. Banner 0 gives 241, 97, 98, 99, 100 and then 100 to the end.
    memset(colours, own[3], sizeof colours);
    colours[0] = SIDE_NAME_OUTLINE;
    memcpy(colours + 1, own, 4);
    Set_Font_Colors_15(4, colours);
    Set_Font_Style_Shadow_Down(4, 15, 15, 15);
    Set_Outline_Color(SIDE_NAME_OUTLINE);
    char name[40];
    int16_t y = 168;
    Combat_Side_Name(player, name, sizeof name, &y);
    // Overrides the line Combat_Side_Name chose, so the human's name stands at 167 whatever kind
    // of name it is.
    if (player == _combat_local_player) y = 167;
    Print_Centered(x, y, name);
}

// The active unit's figure (or the vortex's) is composed here, large enough for any figure.
constexpr int WINDOW_BITMAP_BYTES = PICTURE_BITMAP_HEADER + 64 * 64;
// Shared by the vortex and the unit window. Both compose into it just before drawing, so nothing
// in it has to last from one frame to the next.
uint8_t m_window_bitmap[WINDOW_BITMAP_BYTES];

// Draws the bitmap with its visible part centred in the box.
void Draw_Centred_In_Box(uint8_t *bitmap, int16_t box_x, int16_t box_y, int16_t box_width, int16_t box_height)
{
    int16_t x = 0, y = 0, width = 0, height = 0;
    Get_Bitmap_Actual_Size(bitmap, &x, &y, &width, &height);
    if (width <= 0 || height <= 0) return;
    // The offset of the visible part inside the bitmap is taken off again. For a box at 84 that is
    // 32 wide and a part 20 wide starting at column 6, the bitmap goes to 84 + 6 - 6 = 84, and the
    // part shows from 90 with 6 pixels free on either side.
    Draw_Picture_Windowed((int16_t)(box_x + (box_width - width) / 2 - x),
                          (int16_t)(box_y + (box_height - height) / 2 - y), bitmap);
}

// While the human steers a magic vortex no unit is active: the window shows the vortex and what to do.
void Draw_Vortex_Window(void)
{
    uint8_t *vortex = Combat_Magic_Vortex_Picture();
    if (Picture_Fits(vortex, WINDOW_BITMAP_BYTES)) {
        // The window wants a fixed frame, but the picture is shared, so its current frame is noted
        // here and set back after the copy. Otherwise drawing the panel would disturb the vortex's
        // animation elsewhere.
        const int16_t shown = (int16_t)FLIC_Get_CurrentFrame(vortex);
        Set_Animation_Frame(vortex, FLIC_Get_FrameCount(vortex) > 1 ? (int16_t)1 : (int16_t)0);
        Draw_Picture_To_Bitmap(vortex, m_window_bitmap);
        Set_Animation_Frame(vortex, shown);
        Draw_Centred_In_Box(m_window_bitmap, 82, 170, 32, 25);
    }
    Set_Colours(1, COLOUR_TEXT);
    Print(115, 172, "Move");
    Print(115, 178, "Magic");
    Print(115, 184, "Vortex");
    Print(115, 190, "1 Space");
}

void Draw_Spell_Information(void)
{
    uint8_t colours[16];
    memset(colours, 243, sizeof colours);
    colours[0] = 227;
    Set_Font_Colors_15(0, colours);
    Set_Font_Style_Shadow_Down(0, 15, 15, 15);
    Set_Outline_Color(227);
    char line[16];
    const int16_t human = _combat_local_player;
    // The player index is checked before it is used on _players; when it is not a wizard's, skill
    // and mana show as 0.
    const bool wizard = human >= 0 && human < NUM_PLAYERS && human < _num_players;
    Print(200, 172, "Skill:");
    snprintf(line, sizeof line, "%d", wizard ? (int)_players[human].Cmbt_Skill_Left : 0);
    Print_Right(236, 172, line);
    Print(200, 181, "Mana:");
    snprintf(line, sizeof line, "%d", wizard ? (int)_players[human].mana_reserve : 0);
    Print_Right(236, 181, line);
    Print(200, 190, "Range:");
    Combat_Multiplier_Text(Combat_Casting_Cost_Multiplier(human), line, sizeof line);
    Print_Right(236, 190, line);
}

void Draw_Panel(void)
{
    // The plain fill stands in only when no panel picture was loaded. The picture itself is not
    // drawn here.
    if (combat_panel_seg == nullptr) Fill(0, LOWER_PANEL_TOP, 319, 199, COLOUR_PANEL);
    const int16_t human = _combat_local_player;
    // The opponent is whichever side is not the human's. Its name goes on the left at 40 and the
    // human's on the right at 278, whoever attacks.
    const int16_t other = human == _combat_attacker_player ? _combat_defender_player : _combat_attacker_player;
    Draw_Side_Name(other, 40);
    Draw_Side_Name(human, 278);
    Draw_Combat_Enchantment_Icons();
    Draw_Spell_Information();
    if (magic_set.words[AUTO_UNIT_INFORMATION_WORD] == 1) Draw_Combat_Unit_Display();
    const bool active = _active_battle_unit >= 0 && _active_battle_unit < _combat_total_unit_count;
    // Auto takes no orders from the human, so the notice about held units is left out while it
    // runs.
    const bool immobile = active && _human_handle_immobile == 1 && !_auto_combat_flag;
    const bool own = active && battle_units[_active_battle_unit].owner_idx == _combat_local_player;
    // While the human's units are all held the window tells so, and stays empty between the sides' parts.
    if (!(immobile && own)) {
        Draw_Active_Unit_Window();
    } else if (m_turn_is_local == 1) {
        uint8_t colours[16];
        memset(colours, 227, sizeof colours);
        colours[1] = 243;
        Set_Font_Colors_15(1, colours);
        Set_Font_Style(1, 15, 15, 15);
        Set_Outline_Color(227);
        char text[] = "All units are immobilized. Select an action.";
        Print_Paragraph(84, 167, 58, text, 0);
    }
    for (int i = 0; i < NUM_BUTTONS; i++) Draw_Button(i, Button_Shown(i));
}

// Draws on the hidden page and then flips, so a half-drawn frame is not seen. Combat_Screen_Draw
// alone shows nothing; its callers have to flip.
void Redraw_And_Show(void)
{
    Set_Page_Off();
    Combat_Screen_Draw();
    Toggle_Pages();
}

void Hook_Redraw(void)
{
    if (Someone_Answers()) Redraw_And_Show();
}

void Hook_Move_Step(Battle_Unit_Record *bu)
{
    if (!Someone_Answers()) {
        // Unseen, the step is still traced.
        Combat_Grid_Entities();
        return;
    }
    // Seven frames for a step (1 to 7), or four under Auto (1, 3, 5, 7). Move_Step still holds 7
    // on return.
    for (int16_t step = 1; step < 8; step += _auto_combat_flag ? 2 : 1) {
        bu->Move_Step = step;
        Mark_Time();
        Redraw_And_Show();
        Release_Time(1);
    }
}

void Hook_Refused(int16_t record)
{
    // One byte longer than the record and ended by hand, since the record may fill its whole
    // length without a closing zero.
    char text[MESSAGE_RECORD_SIZE + 1] = {};
    LBX_Load_Data_Static("MESSAGE", 0, (uint8_t *)text, record, 1, MESSAGE_RECORD_SIZE);
    text[MESSAGE_RECORD_SIZE] = '\0';
    // With nobody to dismiss a box, the text goes to the log and the battle runs on.
    if (!Someone_Answers()) {
        STU_LOG(SEV_INFO, LC_COMBAT, "Combat_Screen: %s", text);
        return;
    }
    Warn1(text);
}

// A null unit stands for the city wall in the attack hooks. The pointer must otherwise point into
// battle_units, as the index comes from the distance to its start. The hooks use the result to
// index only after testing the target for null.
int16_t Battle_Unit_Index(const Battle_Unit_Record *bu)
{
    return bu == nullptr ? (int16_t)ATTACK_TARGET_WALL : (int16_t)(bu - battle_units);
}

// One frame of an attack, held for two ticks. Hook_Melee calls it in a loop, and Hook_Ranged hands
// it to the missiles as their frame callback.
void Animation_Frame(void)
{
    Mark_Time();
    Redraw_And_Show();
    Release_Time(2);
}

void Hook_Ranged(Battle_Unit_Record *attacker, Battle_Unit_Record *target, int16_t damage, int16_t x, int16_t y)
{
    const int16_t t = Battle_Unit_Index(target);
    // For the wall, which has no unit, the distance is the larger of the two axis differences:
    // from (10, 10) to (13, 11) it is 3.
    const int distance = target != nullptr
                             ? Range_To_Battle_Unit(attacker, target)
                             : (abs(attacker->Grid_X - x) > abs(attacker->Grid_Y - y) ? abs(attacker->Grid_X - x)
                                                                                      : abs(attacker->Grid_Y - y));
    attacker->Target_X = x;
    attacker->Target_Y = y;
    const bool animations = Game_Settings_Word(GS_MOVEMENT_ANIMATIONS) == 1;
    // The slower value needs both a distance of at least 3 and movement animations switched on. At
    // distance 2, or with animations off, the missiles go at 49.
    const int16_t speed = distance >= 3 && animations ? 33 : 49;
    // The wall counts as a single target figure.
    Make_Missiles(attacker->Cur_Figures, target != nullptr ? target->Cur_Figures : 1, attacker->Grid_X,
                  attacker->Grid_Y, x, y, Combat_Missile_Picture(Battle_Unit_Ranged_Kind(attacker)));
    if (Someone_Answers()) Combat_Ranged_Sound_Play(Battle_Unit_Ranged_Kind(attacker));
    // The flight is run even when nobody watches; only the drawing is left out, by passing no
    // callback. An index of -1 tells it that no unit is hit.
    Combat_Missiles_Fly(speed, target != nullptr ? t : (int16_t)-1, damage,
                        Someone_Answers() ? Animation_Frame : nullptr);
}

// Marks both sides for the drawing (losses, animation state, the cell each one aims at), shows the
// frames, then clears the losses and states. The cell x, y matters only when the wall is struck;
// two units aim at each other's cells instead.
void Hook_Melee(Battle_Unit_Record *attacker, Battle_Unit_Record *target, int16_t attacker_damage,
                int16_t target_damage, int16_t x, int16_t y)
{
    const int16_t a = Battle_Unit_Index(attacker);
    const int16_t t = Battle_Unit_Index(target);
    Set_Gibs(a, attacker_damage);
    if (target != nullptr) {
        Set_Gibs(t, target_damage);
        combat_unit_animation[t].state = 2;
        target->Target_X = attacker->Grid_X;
        target->Target_Y = attacker->Grid_Y;
        attacker->Target_X = target->Grid_X;
        attacker->Target_Y = target->Grid_Y;
    } else {
        attacker->Target_X = x;
        attacker->Target_Y = y;
    }
    combat_unit_animation[a].state = 1;
    // Only the sound and frames depend on someone watching. The states are set and cleared either
    // way, so an unattended run leaves the same records behind.
    if (Someone_Answers()) {
        Combat_Melee_Sound_Play(attacker);
        const int frames = Game_Settings_Word(GS_MOVEMENT_ANIMATIONS) == 1 ? 5 : 1;
        for (int frame = 0; frame < frames; frame++) Animation_Frame();
    }
    // Without this clearing, later redraws would go on showing the blow.
    Clear_Gibs(a);
    combat_unit_animation[a].state = 0;
    if (target != nullptr) {
        Clear_Gibs(t);
        combat_unit_animation[t].state = 0;
    }
}

void Hook_Figure_Load(int16_t unit_type, int16_t figure_set) { Combat_Figure_Load(unit_type, figure_set); }

// For the length of the battle the screen shows, its drawing joins the services installed at start-up;
// the start-up table comes back before the battle's end is dealt with.
void Install_Battle_Screen_Services(void)
{
    // The battle's table starts as a copy, so services not replaced below keep working as
    // installed at start-up. Running this twice without restoring would save the battle's own
    // hooks as the old table.
    m_saved_services = combat_services;
    Combat_Services services = m_saved_services;
    services.redraw = Hook_Redraw;
    services.draw_move_step = Hook_Move_Step;
    services.attack_refused = Hook_Refused;
    services.ranged_animation = Hook_Ranged;
    services.melee_animation = Hook_Melee;
    services.load_terrain_pictures = Load_Combat_Terrain_Pictures;
    services.compose_background = Combat_Compose_Background;
    services.figure_load = Hook_Figure_Load;
    services.move_sound_start = Combat_Move_Sound_Start;
    services.move_sound_stop = Combat_Move_Sound_Stop;
    services.refresh_enchantment_icons = Update_Combat_Enchantments_Icon_And_Help;
    // Adds the casting screens to the same copy, so the whole table goes into force in one step.
    Combat_Install_Casting_Screens(services);
    Combat_Set_Services(services);
}

// After a pop-up or a spell: the grids, icons and help of the screen again, over the bare
// battlefield and panel (a pop-up or a spell may have left a drawn frame as the backdrop).
void Restore_Screen(void)
{
    Combat_Compose_Background();
    Assign_Auto_Function(Combat_Screen_Draw, 1);
    Assign_Combat_Grids();
    Update_Combat_Enchantments_Icon_And_Help();
    Set_Combat_Help_List();
}

// -1 when the battle unit has no valid unit record; callers must test for it before using the
// result on a type table.
int16_t Battle_Unit_Type(int16_t idx)
{
    const Battle_Unit_Record &bu = battle_units[idx];
    return bu.unit_idx >= 0 && bu.unit_idx < _units ? _UNITS[bu.unit_idx].type : (int16_t)-1;
}

// The statistics window of a battle unit with this turn's moves and its battle enchantments added to
// its own while the window shows.
void Battle_Unit_Statistics(int16_t idx)
{
    const Battle_Unit_Record &bu = battle_units[idx];
    if (bu.unit_idx < 0 || bu.unit_idx >= _units || global_battle_unit == nullptr) return;
    if (!Someone_Answers()) return;
    Unit_Record &unit = _UNITS[bu.unit_idx];
    // The unit's own enchantments are kept aside because the window is given the real record. With
    // own bits 1 and battle bits 4 the window shows 5, and the record goes back to 1 afterwards;
    // without that, battle enchantments would outlast the battle.
    const uint32_t own = unit.enchantments;
    unit.enchantments |= bu.Combat_Enchantments;
    *global_battle_unit = bu;
    // Only the window's copy gets the new moves; the moves the unit has left in battle_units stay
    // as they are.
    global_battle_unit->Move_Halves = (uint8_t)Battle_Unit_Moves2(&bu);
    int16_t sx = 0, sy = 0;
    Combat_Grid_Cell_Screen(bu.Grid_X, bu.Grid_Y, &sx, &sy);
    Combat_Unit_Statistics_Window(61, 6, sx, sy, (int16_t)(sx + 30), (int16_t)(sy + 16), 2, bu.unit_idx);
    unit.enchantments = own;
    Restore_Screen();
}

// A right click on a cell: the statistics of the active unit or an enemy; another own unit becomes
// the active one.
void Right_Click_Cell(int16_t x, int16_t y)
{
    for (int16_t i = 0; i < _combat_total_unit_count; i++) {
        const Battle_Unit_Record &bu = battle_units[i];
        // Units no longer fighting are skipped, as their records may still name the cell. The
        // first fighting unit found there ends the search.
        if (bu.Status != bus_Fighting || bu.Grid_X != x || bu.Grid_Y != y) continue;
        if (i == _active_battle_unit || bu.owner_idx != _combat_local_player) {
            Battle_Unit_Statistics(i);
        } else if (bu.owner_idx == _combat_local_player && (int8_t)bu.Move_Halves > 0 && bu.Action != BUA_DONE) {
            Switch_Active_Battle_Unit(i);
            Assign_Combat_Grids();
        }
        return;
    }
}

// The human's unit closes its turn; the next is chosen.
void Close_And_Next(Battle_Unit_Record &active)
{
    // The order matters: the old unit must be closed before the next is chosen, and the grids are
    // made for whichever unit is active by then.
    Combat_Close_Battle_Unit(&active);
    Next_Battle_Unit(_combat_local_player);
    Assign_Combat_Grids();
    _combat_winner = Check_For_Winner();
}

// Turns a click on a cell into an attack or a move, going by the code that the action grid holds
// for that cell: the wall, the index of a unit there, or a cell to move to. Any other code does
// nothing.
void Battle_Unit_Action(int16_t idx, int16_t x, int16_t y)
{
    Battle_Unit_Record &bu = battle_units[idx];
    // The moves are read as a signed byte, so a stored 255 counts as -1, no moves left. The cell
    // must be checked before the map below is indexed with it.
    if ((int8_t)bu.Move_Halves <= 0 || !Combat_Cell_On_Grid(x, y)) return;
    const uint8_t cell = g_combat_grid_action_map[y][x];
    const bool shooter = Battle_Unit_Ranged_Kind(&bu) >= 10 && Battle_Unit_Ranged_Kind(&bu) <= 39;
    if (cell == ACTION_MAP_WALL) {
        // Neighbouring cells include diagonals: from (5, 5) any unit may strike a wall at (6, 6),
        // but one at (7, 5) only with a ranged kind from 10 to 39.
        if ((abs(bu.Grid_X - x) < 2 && abs(bu.Grid_Y - y) < 2) || shooter)
            Battle_Unit_Attack(idx, ATTACK_TARGET_WALL, x, y);
        return;
    }
    // Values below the unit count are unit indices, so the move code has to lie above any index in
    // use.
    if (cell < _combat_total_unit_count) {
        const Battle_Unit_Record &target = battle_units[cell];
        if (target.Status != bus_Fighting || target.owner_idx == bu.owner_idx) return;
        if (Check_Attack_Melee(&bu, &target) != 1) return;
        const bool adjacent = Range_To_Battle_Unit(&bu, &target) < 2;
        // Next to the target, a unit attacks when the city wall lets it through or when it can
        // shoot; farther off, only a shooter attacks.
        if ((adjacent && (Check_Attack_Melee_City_Wall(&bu, &target) == 1 || shooter)) || (!adjacent && shooter))
            Battle_Unit_Attack(idx, cell, target.Grid_X, target.Grid_Y);
        return;
    }
    if (cell == ACTION_MAP_MOVE) Move_Battle_Unit(&bu, x, y);
}

void Cast_Error(int16_t kind)
{
    const char *text = kind == 1 ? "You may only cast once per turn." : "You are unable to throw spells at this time.";
    if (Someone_Answers()) {
        Warn1(text);
    } else {
        STU_LOG(SEV_INFO, LC_COMBAT, "Combat_Screen: %s", text);
    }
}

int16_t Wizard_Casts(void)
{
    // Wizards and units share the caster argument: a unit is its own index, a wizard is
    // COMBAT_CASTER_WIZARD plus the player.
    const int16_t result =
        Combat_Cast_Spell((int16_t)(COMBAT_CASTER_WIZARD + _combat_local_player), _combat_wx, _combat_wy, _combat_wp);
    // Only result 2 uses up the wizard's cast. After any other result, a cancelled one for
    // instance, he may try again this turn.
    if (result == 2) m_wizard_cast_available = 0;
    return result;
}

// A unit that can cast asks who casts while the wizard still may; Cancel (and a run nobody answers)
// casts nothing.
void Combat_Cast_Spell_With_Caster(int16_t idx)
{
    // Starts at -1 so that Cancel is told apart from result 0, the only one that brings up the
    // error message.
    int16_t result = -1;
    if (m_wizard_cast_available == 1) {
        const int16_t type = Battle_Unit_Type(idx);
        const char *wizard =
            _combat_local_player >= 0 && _combat_local_player < NUM_PLAYERS ? _players[_combat_local_player].name : "";
        const char *unit = type >= 0 && type < NUM_UNIT_TYPES && _unit_type_names[type] ? _unit_type_names[type] : "";
        // The box reads its list up to an empty text.
        const char *const choices[4] = {wizard, unit, "Cancel", ""};
        const int16_t choice = Someone_Answers() ? Selection_Box(3, choices, 0, "Who Will Cast") : (int16_t)2;
        if (choice == 0) {
            result = Wizard_Casts();
        } else if (choice == 1) {
            result = Combat_Cast_Spell(idx, _combat_wx, _combat_wy, _combat_wp);
        }
    } else {
        result = Combat_Cast_Spell(idx, _combat_wx, _combat_wy, _combat_wp);
    }
    if (result == 0) Cast_Error(2);
    Combat_Compose_Background();
}

// Three cases: a unit that can cast is asked about first, then the wizard alone, and with neither
// a message is shown and the screen needs no restoring. After a cast the winner is checked, since
// a spell can end the battle.
void Cast_Entry(void)
{
    Battle_Unit_Record &active = battle_units[_active_battle_unit];
    if (Battle_Unit_Can_Cast(&active)) {
        Combat_Cast_Spell_With_Caster(_active_battle_unit);
    } else if (m_wizard_cast_available == 1) {
        if (Wizard_Casts() == 0) Cast_Error(2);
    } else {
        Cast_Error(1);
        return;
    }
    Restore_Screen();
    _combat_winner = Check_For_Winner();
}

void Set_Up_Battle(int16_t attacker_idx, int16_t defender_idx, int16_t *troops, int16_t troop_count, int16_t wx,
                   int16_t wy, int16_t wp)
{
    Combat_Turn_State_Reset();
    _computer_player_city_seige = (_combat_environ == 1 && defender_idx != NEUTRAL_PLAYER_IDX) ? 1 : 0;
    m_city_name[0] = '\0';
    if (_combat_environ == 1 && _combat_environ_idx >= 0 && _combat_environ_idx < _cities) {
        snprintf(m_city_name, sizeof m_city_name, "%s", _CITIES[_combat_environ_idx].name);
    }
    Fade_Out();
    // The page is shown cleared: the fields of the screen the battle came from (the main screen's
    // bar and buttons) would be drawn over it until the battle's own replace them.
    Clear_Fields();
    Set_Page_Off();
    Fill(0, 0, 319, 199, 0);
    Toggle_Pages();
    _combat_wx = wx;
    _combat_wy = wy;
    _combat_wp = wp;
    _combat_attacker_player = attacker_idx;
    _combat_defender_player = defender_idx;
    attacker_on_floating_island = defender_on_floating_island = 0;
    Strategic_Combat_Allocate();
    Combat_Pictures_Forget();
    Combat_Screen_Load_Resources();
    Build_Battlefield(wx, wy, wp);
    // The count returned is kept because the defenders stand at the end of the unit list;
    // First_Defender depends on it.
    m_defender_count = Prepare_All_Battle_Units(troop_count, troops);
    _combat_structure = Combat_Structure(wx, wy, wp, 0);
    Combat_Node_Type();
    Calc_Battlefield_Bonuses(_combat_structure);
    Update_Sees_Illusions();
    AI_Prepare_Combat_Realm_Threats();
    // Paired with Combat_Cache_Read at the end of Combat_Screen, before the overland graphics are
    // loaded again.
    Combat_Cache_Write();
    _ai_stay_in_city = 1;
    _scanned_battle_unit = -1;
    _combat_city_damage = 0;
}

// The battle's colours: the game's palette (with the panel's own colours when it carries any), the
// battle's mark colour pulsing from black to red, colours 0 to 243 free to change and the remap
// tables made for them.
void Set_Up_Palette(void)
{
    Load_Palette(0, -1, 0);
    // Loaded after the game's palette so that the panel's own colours win where both set one.
    if (combat_panel_seg != nullptr) Load_Palette_From_Animation(combat_panel_seg);
    Cycle_Palette_Color(198, 0, 0, 0, 55, 0, 0, 8);
    Set_Palette_Changes(0, 243);
    Calculate_Remap_Colors();
}

// The overland screens' colours again: only colours 0 to 223 change, no colour pulses.
void Reset_Palette(void)
{
    // The changes allowed for the battle reached up to 243, so the whole range is cleared first;
    // setting 0 to 223 alone could leave 224 to 243 open.
    Clear_Palette_Changes(0, 255);
    Set_Palette_Changes(0, 223);
    Calculate_Remap_Colors();
    Reset_Cycle_Palette_Color();
}

// Attackers come first in battle_units and defenders last: with 14 units of which 5 defend, the
// first defender is 9. With no defenders the sum gives 14, which is outside the list, and 0 is
// returned instead.
int16_t First_Defender(void)
{
    const int16_t first = (int16_t)(_combat_total_unit_count - m_defender_count);
    return first >= 0 && first < _combat_total_unit_count ? first : 0;
}

}  // namespace

// Fills the middle of the panel from the active unit's record: figure, name, attacks, moves and
// strength. An index of -1 means a vortex is being steered, and any other index outside the list
// draws nothing.
void Draw_Active_Unit_Window(void)
{
    if (_active_battle_unit == -1) {
        Draw_Vortex_Window();
        return;
    }
    if (_active_battle_unit < 0 || _active_battle_unit >= _combat_total_unit_count) return;
    const Battle_Unit_Record &bu = battle_units[_active_battle_unit];
    const int16_t type = (bu.unit_idx >= 0 && bu.unit_idx < _units) ? _UNITS[bu.unit_idx].type : -1;
    // When the figures are not ready only the picture is left out; the name and numbers below
    // still appear.
    if (Combat_Unit_Figures_Ready(_active_battle_unit) &&
        Combat_Figure_Compose(bu.Figure_Set, 2, bu.owner_idx, bu.Outline_Colour, 0, m_window_bitmap,
                              WINDOW_BITMAP_BYTES)) {
        Combat_Figure_Effect(m_window_bitmap, bu.Figure_Effect);
        // A kind of unit invisible by nature is ringed, however faded its figure.
        if (type >= 0 && type < NUM_UNIT_TYPES && (_unit_type_table[type].Abilities & UA_INVISIBILITY))
            Outline_Bitmap_Pixels(m_window_bitmap, 1);
        Draw_Centred_In_Box(m_window_bitmap, 84, 173, 32, 25);
    }
    Set_Colours(1, COLOUR_TEXT);
    // A hero goes by the name its owner gave it.
    char name[24] = {};
    const int8_t slot = bu.unit_idx >= 0 && bu.unit_idx < _units ? _UNITS[bu.unit_idx].Hero_Slot : (int8_t)-1;
    if (slot >= 0 && slot < NUM_HERO_SLOTS && bu.owner_idx >= 0 && bu.owner_idx < NUM_PLAYERS) {
        // The precision limits the copy to the hero's name field, so a name that fills it without
        // a closing zero is not read past its end.
        snprintf(name, sizeof name, "%.*s", (int)sizeof _players[0].Heroes[0].name,
                 _players[bu.owner_idx].Heroes[slot].name);
    } else if (type >= 0 && type < NUM_UNIT_TYPES && _unit_type_names[type]) {
        snprintf(name, sizeof name, "%s", _unit_type_names[type]);
    }
    Print_Centered(112, 167, name);
    char line[16];
    const int16_t melee = Battle_Unit_Melee_Attack_Icon(&bu);
    // A negative icon number means no line for this attack. The number is printed even if its icon
    // is not loaded.
    if (melee >= 0) {
        snprintf(line, sizeof line, "%d", (int)bu.Melee);
        Print_Right(126, 174, line);
        if (melee < COMBAT_WEAPON_ICONS && combat_weapon_icon_segs[melee] != nullptr)
            FLIC_Draw(128, 172, combat_weapon_icon_segs[melee]);
    }
    const int16_t ranged = Battle_Unit_Ranged_Attack_Icon(&bu);
    if (ranged >= 0) {
        snprintf(line, sizeof line, "%d", (int)bu.Ranged);
        Print_Right(126, 181, line);
        if (ranged < COMBAT_WEAPON_ICONS && combat_weapon_icon_segs[ranged] != nullptr)
            FLIC_Draw(128, 179, combat_weapon_icon_segs[ranged]);
    }
    if ((int8_t)bu.Move_Halves > 0) {
        Print_Moves_String(126, 188, (int8_t)bu.Move_Halves, 1);
    } else {
        Print_Right(126, 188, "0");
    }
    const int16_t mode = Battle_Unit_Movement_Mode(&bu);
    // Mode 2 takes icon 1, modes 4 and 5 take icon 2, and the rest take icon 0.
    const int16_t icon = mode == 2 ? 1 : (mode == 4 || mode == 5) ? 2 : 0;
    if (combat_movemode_icon_segs[icon] != nullptr) FLIC_Draw(128, 186, combat_movemode_icon_segs[icon]);
    if (unit_hit_bar_seg != nullptr) FLIC_Draw(117, 194, unit_hit_bar_seg);
    // Drawn after the bar's frame, one pixel further in, or the frame would cover it.
    Draw_Strength_Bar(bu, 118, 195);
}

// A side's name on the panel: a wizard's own; else the city's, the lair's (from its second word,
// capitalised), or what the neutral side's units are. *y is the line it stands on.
void Combat_Side_Name(int16_t player, char *name, int size, int16_t *y)
{
    *y = 168;
    // The cases go from the most particular to the most general: wizard, lair, city, then the
    // neutral units. A side that is not a wizard's takes the lair's name in a lair battle.
    const bool wizard = player >= 0 && player < NEUTRAL_PLAYER_IDX && player < _num_players;
    if (wizard) {
        snprintf(name, (size_t)size, "%s", _players[player].name);
        return;
    }
    if (_combat_environ == cenv_Lair && _LAIRS != nullptr && _combat_environ_idx >= 0 &&
        _combat_environ_idx < NUM_LAIRS && _LAIRS[_combat_environ_idx].type < NUM_LAIR_TYPES) {
        const char *lair = TBL_EZ_Names[_LAIRS[_combat_environ_idx].type];
        const char *blank = strchr(lair, ' ');
        // The first word is dropped: "a cave" becomes "Cave". A name without a blank is used
        // whole.
        snprintf(name, (size_t)size, "%s", blank != nullptr ? blank + 1 : lair);
        name[0] = (char)toupper((unsigned char)name[0]);
        *y = 167;
        return;
    }
    // The city's name is for its defender only; a neutral attacker goes on to be named after its
    // units.
    if (_combat_environ == cenv_City && m_city_name[0] != '\0' && player != _combat_attacker_player) {
        snprintf(name, (size_t)size, "%s", m_city_name);
        return;
    }
    snprintf(name, (size_t)size, "%s", Neutral_Side_Name(player));
}

// The inverse of Combat_Grid_Cell_Screen, once that function's 4 pixel shift is added back. Cell
// (12, 10) is drawn at (186, 92); with 4 added, (190, 96) gives (16 + 176) / 16 = 12 here and (176
// - 16) / 16 = 10 in Get_Combat_Grid_Cell_Y.
int16_t Get_Combat_Grid_Cell_X(int16_t screen_x, int16_t screen_y)
{
    return (int16_t)(((screen_x - 158) / 2 + screen_y + 80) / 16);
}

int16_t Get_Combat_Grid_Cell_Y(int16_t screen_x, int16_t screen_y)
{
    return (int16_t)(((screen_y + 80) - (screen_x - 158) / 2) / 16);
}

void Combat_Mouse_Cell(int16_t mouse_x, int16_t mouse_y, int16_t *x, int16_t *y)
{
    *x = Get_Combat_Grid_Cell_X((int16_t)(mouse_x + 4), (int16_t)(mouse_y + 4));
    *y = Get_Combat_Grid_Cell_Y((int16_t)(mouse_x + 4), (int16_t)(mouse_y + 4));
}

// One cell along x goes 16 pixels right and 8 down, one along y 16 left and 8 down. The constants
// must agree with the two functions above, or clicks land on other cells than those drawn.
void Combat_Grid_Cell_Screen(int16_t x, int16_t y, int16_t *screen_x, int16_t *screen_y)
{
    *screen_x = (int16_t)(158 + 16 * (x - y) - 4);
    *screen_y = (int16_t)(8 * (x + y) - 80 - 4);
}

void Combat_Screen_Draw(void)
{
    Set_Page_Off();
    Combat_Grid_Entities();
    Combat_Screen_Map_Draw();
    // Counted before the panel is drawn, because Button_Shown reads it for the Info button.
    _combat_total_battle_effect_count = Combat_Info_Effects_Count();
    Draw_Panel();
    // The colour of the battle's marks pulses from black to red.
    Cycle_Palette_Color(198, 0, 0, 0, 55, 0, 0, 11);
    // The counters step once for each frame drawn, so animation keeps pace with redraws, including
    // those made from the hooks.
    Combat_Screen_Advance_Counters();
}

// Plays the battle to its end and returns 1 when the attacker won, else 0. The item count and list
// are passed through to End_Of_Combat.
int16_t Combat_Screen(int16_t attacker_idx, int16_t defender_idx, int16_t *troops, int16_t troop_count, int16_t wx,
                      int16_t wy, int16_t wp, int16_t *item_count, int16_t *item_list)
{
    STU_LOG(SEV_INFO, LC_COMBAT, "Combat_Screen: player %d against %d at (%d, %d, %d)", attacker_idx, defender_idx, wx,
            wy, wp);
    // Comes before the set-up, so the screen's hooks are already in the table when the battlefield
    // and units are made.
    Install_Battle_Screen_Services();
    Set_Up_Battle(attacker_idx, defender_idx, troops, troop_count, wx, wy, wp);
    Combat_Start_Music();
    Set_Up_Palette();
    // A click held on the battle redraws the battle, not the screen the battle came from.
    Assign_Auto_Function(Combat_Screen_Draw, 1);
    g_modal_screen = scr_Combat_Screen;
    const bool human_attacks = _combat_attacker_player == _combat_local_player;
    Switch_Active_Battle_Unit(human_attacks ? (int16_t)0 : First_Defender());
    Assign_Combat_Grids();
    Redraw_And_Show();
    _auto_combat_flag = g_cmbt_force_auto_combat;
    m_turn_is_local = 1;
    Begin_Combat_Turn();
    // Chosen again because the start of the turn comes in between.
    Switch_Active_Battle_Unit(human_attacks ? (int16_t)0 : First_Defender());
    Redraw_And_Show();
    // A computer defender plays its part before the human attacker's first move. The turn is then
    // begun afresh and m_cp_took_turn notes that its part is over.
    if (_combat_defender_player == _combat_remote_player) {
        Auto_Cast_Spell_And_Do_Combat_Turn(_combat_defender_player);
        Begin_Combat_Turn();
        m_cp_took_turn = 1;
    }
    _combat_winner = Check_For_Winner();
    if (human_attacks) {
        Next_Battle_Unit(_combat_local_player);
    } else {
        Switch_Active_Battle_Unit(First_Defender());
    }
    Assign_Combat_Grids();
    Set_Input_Delay(3);
    attacker_enchantment_first_shown = defender_enchantment_first_shown = 0;
    Update_Combat_Enchantments_Icon_And_Help();
    Set_Combat_Help_List();

    int frames = 0;
    int battle_frames = 0;
    while (_combat_winner == -1 && quit_game_flag == 0) {
        Mark_Time();
        Clear_Fields();
        // Counts only passes under Auto, and is not set back when the human leaves Auto and
        // returns to it.
        if (_auto_combat_flag && ++battle_frames > AUTO_FRAMES_MAX) {
            STU_LOG(SEV_WARN, LC_COMBAT,
                    "Combat_Screen: no winner after %d frames under Auto; the battle ends undecided", AUTO_FRAMES_MAX);
            break;
        }
        if (_auto_combat_flag) {
            // Under Auto the whole screen is one field, so a click anywhere or Esc gives control
            // back. The turn is still played out first, and then the human's next unit is chosen.
            const int16_t whole = Add_Hidden_Field(0, 0, 319, 199, "\x1B", -1);
            const int16_t hit = Get_Input();
            if (hit != 0 && hit == whole) {
                Play_Left_Click();
                m_cp_took_turn = 0;
                Combat_Next_Turn();
                _auto_combat_flag = 0;
                Next_Battle_Unit(_combat_local_player);
                Assign_Combat_Grids();
            } else {
                Combat_Next_Turn();
            }
            // The turn may already have named a winner, which is kept; only -1 is checked again.
            if (_combat_winner == -1) _combat_winner = Check_For_Winner();
        } else {
            Battle_Unit_Record &active = battle_units[_active_battle_unit];
            // Settles, before any input, a unit that can take no orders: no longer fighting, out
            // of moves without being marked done, or held by confusion in state 2. In state 1
            // confusion moves the unit itself, and its turn is then closed.
            if (active.Status != bus_Fighting || ((int8_t)active.Move_Halves <= 0 && active.Action != BUA_DONE) ||
                ((active.Curses & BUC_CONFUSION) && active.Confusion_State == 2)) {
                Close_And_Next(active);
            } else if (active.Confusion_State == 1 && (int8_t)active.Move_Halves > 0) {
                Move_Confused(&active);
                Close_And_Next(active);
            }
            // A button that is not shown keeps field 0. That is why the tests below ask for hit !=
            // 0 first: no input would otherwise match a greyed button.
            int16_t fields[NUM_BUTTONS] = {};
            for (int i = 0; i < NUM_BUTTONS; i++) {
                const Panel_Button &b = BUTTONS[i];
                const bool shown = Button_Shown(i);
                fields[i] = shown ? Add_Hidden_Field(b.x, b.y, (int16_t)(b.x + BUTTON_WIDTH - 1),
                                                     (int16_t)(b.y + BUTTON_HEIGHT - 1), b.key, -1)
                                  : (int16_t)0;
            }
            const int16_t active_picture = Add_Hidden_Field(83, 173, 116, 198, "", -1);
            Add_Combat_Enchantment_Fields();
            const int16_t space = Add_Hot_Key(" ");
            // Its number is not kept, so Esc or a click on the bare panel matches none of the
            // choices below.
            Add_Hidden_Field(0, LOWER_PANEL_TOP, 319, 199, "\x1B", -1);
            const int16_t grid = Add_Hidden_Field(0, 0, 319, LOWER_PANEL_TOP - 1, "", -1);
            const int16_t hit = Get_Input();
            // Read again after the input, because Close_And_Next above may have made another unit
            // active and the earlier reference would mean the old one.
            Battle_Unit_Record &now = battle_units[_active_battle_unit];
            // Between the human's last unit and the computer's part the active unit may be another's.
            const bool own = now.owner_idx == _combat_local_player;
            if (quit_game_flag != 0) break;
            if (hit != 0 && hit == fields[btn_Wait] && own) {
                Play_Left_Click();
                now.Action = BUA_WAITING;
                Next_Battle_Unit(_combat_local_player);
                Assign_Combat_Grids();
            } else if (hit != 0 && (hit == fields[btn_Done] || hit == space) && own) {
                Play_Left_Click();
                Close_And_Next(now);
            } else if (hit != 0 && hit == fields[btn_Auto]) {
                Play_Left_Click();
                _auto_combat_flag = 1;
                // The computer plays the human's side at once for the current turn; from the next
                // pass the Auto branch above takes over.
                Auto_Cast_Spell_And_Do_Combat_Turn(_combat_local_player);
                _combat_winner = Check_For_Winner();
            } else if (hit != 0 && hit == fields[btn_Flee]) {
                Play_Left_Click();
                if (!Someone_Answers() || Confirmation_Box("Do you wish to flee?")) {
                    Combat_Human_Flees();
                }
            } else if (hit != 0 && hit == fields[btn_Spell]) {
                Play_Left_Click();
                Cast_Entry();
            } else if (hit != 0 && hit == fields[btn_Info]) {
                Play_Left_Click();
                Combat_Information_Window();
                Restore_Screen();
            } else if (hit != 0 && hit == -active_picture && own) {
                Battle_Unit_Statistics(_active_battle_unit);
            } else if (hit != 0 && hit == -grid) {
                int16_t x = 0, y = 0;
                Combat_Mouse_Cell(Pointer_X(), Pointer_Y(), &x, &y);
                Right_Click_Cell(x, y);
            } else if (Combat_Enchantment_Field_Clicked(hit)) {
                Play_Left_Click();
            } else if (hit != 0 && hit == grid && own) {
                int16_t x = 0, y = 0;
                Combat_Mouse_Cell(Pointer_X(), Pointer_Y(), &x, &y);
                Battle_Unit_Action(_active_battle_unit, x, y);
                // An action can change who is seen, so the effect is set for the whole list before
                // the grids are made again.
                for (int i = 0; i < _combat_total_unit_count; i++)
                    Battle_Unit_Set_Invisibility_Effect(&battle_units[i]);
                Assign_Combat_Grids();
                if (_combat_winner == -1) _combat_winner = Check_For_Winner();
            }
            // When no unit of the human's is left to act, the active unit belongs to the other
            // side; that is how the end of the human's part is noticed.
            if (battle_units[_active_battle_unit].owner_idx != _combat_local_player) _human_out_of_moves = 1;
            if (_combat_winner == -1 && _human_out_of_moves && !_human_handle_immobile) {
                Combat_Next_Turn();
                _human_out_of_moves = 0;
                Next_Battle_Unit(_combat_local_player);
                Assign_Combat_Grids();
                if (_combat_winner == -1) _combat_winner = Check_For_Winner();
            } else if (_combat_winner == -1 && _human_out_of_moves) {
                _human_handle_immobile = 0;
            }
        }
        if (_combat_winner == -1) {
            Set_Page_Off();
            Combat_Screen_Draw();
            Assign_Mouse_Images();
            // A closed pop-up (the information window) leaves its transition to this show.
            if (_page_flip_effect != 0) {
                PageFlip_FX();
            } else {
                Toggle_Pages();
            }
            Release_Time(1);
            // When nobody attends the game the battle is switched to Auto, so it still reaches an
            // end.
            if (!_auto_combat_flag && Unattended_Frame_Done(&frames)) {
                STU_LOG(SEV_INFO, LC_COMBAT, "Combat_Screen: unattended; the battle goes on under Auto");
                _auto_combat_flag = 1;
            }
        }
    }
    Deactivate_Help_List();
    Deactivate_Auto_Function();
    Reset_Palette();
    Clear_Fields();
    Set_Mouse_List(1, mouse_list_default);
    g_modal_screen = -1;
    // Leaving the game in battle takes the human's units off the field as flight does.
    if (_combat_winner == -1 && quit_game_flag != 0) Combat_Human_Flees();
    int16_t winner = _combat_winner;
    // A battle left without a winner, as when the Auto limit is reached, counts as held by the
    // defender.
    if (winner == -1) winner = _combat_defender_player;
    const int16_t code = Combat_End_Code(winner);
    STU_LOG(SEV_INFO, LC_COMBAT, "Combat_Screen: player %d against %d: winner %d in turn %d, code %d", attacker_idx,
            defender_idx, winner, _combat_turn, code);
    Stop_All_Sounds();
    Combat_Cache_Read();
    // The battle's pictures took the graphics cache; the overland screens' come back before the results.
    Cache_Graphics_Overland();
    Mark_Time();
    Release_Time(1);
    Play_Background_Music();
    _auto_combat_flag = 0;
    // Must come before End_Of_Combat, which has to work with the start-up services and not with
    // hooks that draw the battlefield.
    Combat_Set_Services(m_saved_services);
    End_Of_Combat(winner, item_count, item_list, code);
    return winner == _combat_attacker_player ? 1 : 0;
}
