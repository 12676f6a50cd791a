// What the platform asks of the layers above it: the engine's pointer (its position, its drawing on
// the shown page, its images), a step at the end of every event pass, the program's way out when the
// user asks to quit, and for recording and playback the random seed, the field under the pointer and
// the end of a playback. Set by value: the engine installs the pointer's part when its video starts
// (Init_Video_Drivers), the program the rest, the step, the random seed and the field log through
// Platform_Register_Frame_Callback, Platform_Replay_Register_Random_Seed_Callbacks and
// Platform_Replay_Register_Field_Log_Callback; every member may be null and then has the default
// written beside it, and `= {}` restores them all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

struct Platform_Services {
    // The engine's pointer. Unset: the pointer reads (0, 0), clicks go nowhere and the platform
    // draws no pointer of the engine's.
    void (*user_mouse_handler)(int16_t buttons, int16_t window_x, int16_t window_y);
    int16_t *pointer_x;
    int16_t *pointer_y;
    int16_t *mouse_enabled;
    int16_t (*mouse_list_count)(void);
    void (*check_mouse_shape)(int16_t x, int16_t y);
    void (*restore_mouse_on_page)(void);
    void (*save_mouse_on_page)(int16_t x, int16_t y);
    void (*draw_mouse_on_page)(int16_t x, int16_t y);
    int16_t (*pointer_image_number)(void);
    uint8_t *const *mouse_palette;  // the pointer images of the current palette entry

    // Runs at the end of every event pass (a scenario's or a test's script). Unset: nothing.
    void (*frame)(void);
    // Called once when the user asks to quit (window closed, Ctrl+Alt+Shift+Q, SIGTERM or SIGINT
    // through SDL's quit event); the game ends through its own orderly way out. Unset (a test
    // program): the quit would never be acted on, so the process ends at once with
    // PLATFORM_UNHEARD_QUIT_STATUS.
    void (*quit_requested)(void);

    // The random seed a recording stores and a playback restores. Unset: 0 is stored and nothing
    // restored.
    uint32_t (*get_random_seed)(void);
    void (*set_random_seed)(uint32_t seed);
    // Puts what lies under the pointer into text (size bytes, "" for nothing) for a state change of
    // the replay logs. Unset: nothing.
    void (*field_log)(char *text, size_t size, int x, int y);
    // Called once a playback has stopped, however it stopped. Unset: nothing.
    void (*replay_stopped)(void);
    // Drops the engine's click that the game has not read yet (a playback's, at its stop). Unset:
    // nothing.
    void (*drop_clicks)(void);
    // Called once after a playback has stopped, at the first key or button that reaches the game
    // from anyone but the playback (the player's hand, a script's): from there the player acts.
    // Unset: nothing.
    void (*player_acts)(void);
    // Told, as the event passes hand it to the game (RUN_EVENT_UNATTENDED, RUN_EVENT_ATTENDED),
    // that a scripted wait through the world turn begins (1) or ends (0). Unset: nothing.
    void (*unattended_wait)(int waiting);
    // Told, as the event pass hands it to the game (RUN_EVENT_NOBODY_DRIVES), that nobody drives
    // the run from here on. Unset: nothing.
    void (*nobody_drives)(void);
    // Puts a digest of what a saved game of the game in play would hold into text (size bytes),
    // for the replay logs' notes of the game. Unset: "none".
    void (*game_digest)(char *text, size_t size);
};

extern Platform_Services platform_services;

void Platform_Set_Services(const Platform_Services &services);
