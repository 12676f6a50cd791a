// What the world rules ask of the screens: the map view, the drawing of a move, warnings, the
// outpost scene and the world generator's panel. The screens install them at start-up
// (Army_Install_Screen_Services). Until then, as in a run without a screen: nothing is explored,
// drawn or shown, a warning goes only to the log and a person plays the human's wizard.
#pragma once

#include <cstdint>

struct Army_Screen_Services {
    void (*set_square_explored_flags)(int16_t wx, int16_t wy, int16_t wp);
    void (*reset_map_draw)(void);

    // A message for the human player: a failed save or load, a spirit lost to a guardian.
    void (*warn_player)(const char *text);
    // A message that no screen of the game shows (the settings file not written where no screen
    // asked for it): a box of the desktop in a window, outside the game's frames and input, so that
    // a script or a playback meets the same game with a window and without. 1 when a box was shown
    // or tried; 0 in a run without a window, whose standard error says it.
    int (*tell_player_outside_game)(const char *title, const char *text);

    // Movement. Puts the units on the last route step (movepath arrays, steps entries), shows the
    // move when it may be seen, builds the road square, explores and contacts.
    void (*move_units_draw)(int16_t player_idx, int16_t wp, int16_t steps, int16_t *map_x, int16_t *map_y,
                            const int16_t *units, int16_t count);
    // Builds and selects the player's stack on the square and brings it into view; the count.
    int16_t (*select_unit_stack)(int16_t player_idx, int16_t *map_x, int16_t *map_y, int16_t wp, int16_t wx,
                                 int16_t wy);
    // Draw priorities and the map window's entities after units moved.
    void (*refresh_map_window)(int16_t map_x, int16_t map_y, int16_t wp);
    void (*reset_draw_active_stack)(void);
    // The human's new outpost shown: its founding music, the outpost view, the naming pop-up, then
    // the map's music again. Without it the outpost takes a name of its race.
    void (*new_outpost_scene)(int16_t city_idx, int16_t owner_idx);
    // The map view centred on a square of the plane.
    void (*center_map)(int16_t wx, int16_t wy, int16_t wp);

    // 1 while a test run lets the computer play the human's wizard as well: every question the turn
    // puts to that wizard is then answered by the computer wizards' rules (Person_Plays).
    int16_t (*computer_plays_human)(void);

    // The world generator: the "Building The Worlds..." panel before the first step, and the bar
    // (percent 0 only directs drawing to the off-screen page).
    void (*building_worlds_panel)(void);
    void (*building_worlds_progress)(int16_t percent);
};

extern Army_Screen_Services army_screen_services;

void Army_Set_Screen_Services(const Army_Screen_Services &services);

inline void Army_Set_Square_Explored_Flags(int16_t wx, int16_t wy, int16_t wp)
{
    if (army_screen_services.set_square_explored_flags) army_screen_services.set_square_explored_flags(wx, wy, wp);
}
inline void Army_Reset_Map_Draw(void)
{
    if (army_screen_services.reset_map_draw) army_screen_services.reset_map_draw();
}
inline void Army_Warn_Player(const char *text)
{
    if (army_screen_services.warn_player) army_screen_services.warn_player(text);
}
inline int Army_Tell_Player_Outside_Game(const char *title, const char *text)
{
    return army_screen_services.tell_player_outside_game ? army_screen_services.tell_player_outside_game(title, text)
                                                         : 0;
}
// 1 when a mover is installed: the move is then carried out by it.
inline bool Army_Has_Move_Units_Draw(void) { return army_screen_services.move_units_draw != nullptr; }
inline void Army_Move_Units_Draw(int16_t player_idx, int16_t wp, int16_t steps, int16_t *map_x, int16_t *map_y,
                                 const int16_t *units, int16_t count)
{
    if (army_screen_services.move_units_draw)
        army_screen_services.move_units_draw(player_idx, wp, steps, map_x, map_y, units, count);
}
// The count of the selected stack; 0 when no selection is installed.
inline int16_t Army_Select_Unit_Stack(int16_t player_idx, int16_t *map_x, int16_t *map_y, int16_t wp, int16_t wx,
                                      int16_t wy)
{
    return army_screen_services.select_unit_stack
               ? army_screen_services.select_unit_stack(player_idx, map_x, map_y, wp, wx, wy)
               : (int16_t)0;
}
inline void Army_Refresh_Map_Window(int16_t map_x, int16_t map_y, int16_t wp)
{
    if (army_screen_services.refresh_map_window) army_screen_services.refresh_map_window(map_x, map_y, wp);
}
inline void Army_Reset_Draw_Active_Stack(void)
{
    if (army_screen_services.reset_draw_active_stack) army_screen_services.reset_draw_active_stack();
}
inline void Army_Building_Worlds_Panel(void)
{
    if (army_screen_services.building_worlds_panel) army_screen_services.building_worlds_panel();
}
inline void Army_Building_Worlds_Progress(int16_t percent)
{
    if (army_screen_services.building_worlds_progress) army_screen_services.building_worlds_progress(percent);
}
inline void Army_Center_Map(int16_t wx, int16_t wy, int16_t wp)
{
    if (army_screen_services.center_map) army_screen_services.center_map(wx, wy, wp);
}
inline int16_t Army_Computer_Plays_Human(void)
{
    return army_screen_services.computer_plays_human ? army_screen_services.computer_plays_human() : (int16_t)0;
}
// Whether a person answers what the turn asks of the wizard (research, offers, lairs, items, hero
// spells, level-ups): only the human's, and not while the computer plays it. Every other wizard
// is answered by the computer wizards' rules.
inline bool Person_Plays(int16_t player_idx) { return player_idx == 0 && Army_Computer_Plays_Human() == 0; }
