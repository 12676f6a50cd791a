// The melee clash and the volley the combat screen shows while a battle runs: how many frames each
// takes, what the units show on them, and the sound and missile picture each attack picks.
#include <SDL.h>

#include <cstdlib>
#include <vector>

#include "Fields.h"
#include "Frame_Step.h"
#include "PFL_Perf.h"
#include "Standin_Data.h"
#include "Test_Engine.h"
#include "Turn_Fixture.h"
#include "combat/Combat_Services.h"
#include "combat/screens/Combat_Figures.h"
#include "combat/screens/Combat_Screen.h"
#include "combat/screens/Combat_Sounds.h"
#include "sdl2_Init.h"
#include "sdl2_PFL.h"
#include "shell/Screen_Control.h"
#include "world/Game_Settings.h"

namespace {

using AttackHooks = Turn_Test;

// In the three CMBTSND cases the entry equals the low four bits of the sound word: 0x23 gives 3
// and 0x1F gives 15. The word 0x18, whose low bits are 8, goes to the other archive instead.
TEST_F(AttackHooks, EachAttackPicksItsSoundAndMissilePicture)
{
    struct Melee_Case {
        uint16_t sound_word;
        const char *archive;
        int16_t entry;
    } melee[] = {{0x23, "CMBTSND", 3}, {0x18, "SOUNDFX", 106}, {0x00, "CMBTSND", 0}, {0x1F, "CMBTSND", 15}};
    for (const Melee_Case &c : melee) {
        _unit_type_table[BATTLE_FOOT_TYPE].Sound = c.sound_word;
        const char *archive = nullptr;
        int16_t entry = -1;
        Combat_Melee_Sound_Entry(BATTLE_FOOT_TYPE, &archive, &entry);
        EXPECT_STREQ(archive, c.archive) << c.sound_word;
        EXPECT_EQ(entry, c.entry) << c.sound_word;
    }
    // Kinds 37 and 38 share one sound and one picture. A kind without a sound gives -1 but still
    // gets picture 0, which kind 30 also uses, so picture 0 alone does not mark an unknown kind.
    struct Ranged_Case {
        int16_t kind, sound, picture;
    } ranged[] = {{10, 15, 4},  {11, 16, 14}, {20, 17, 1},  {21, 18, 5}, {30, 19, 0},  {31, 20, 2},
                  {32, 21, 3},  {33, 22, 6},  {34, 23, 7},  {35, 24, 9}, {36, 25, 10}, {37, 26, 11},
                  {38, 26, 11}, {39, -1, 0},  {100, -1, 0}, {-1, -1, 0}};
    for (const Ranged_Case &c : ranged) {
        EXPECT_EQ(Combat_Ranged_Sound_Entry(c.kind), c.sound) << "ranged kind " << c.kind;
        EXPECT_EQ(Combat_Missile_Picture(c.kind), c.picture) << "ranged kind " << c.kind;
    }
}

// What each present showed while an attack was being animated.
struct Shown_Frame {
    // In these tests state 0 is idle, 1 is striking and 2 is being struck.
    int16_t attacker_state, target_state;
    int16_t missiles;
};
std::vector<Shown_Frame> m_frames;
// Set only around an attack call, so frames the battle screen presents before or after are not
// counted.
bool m_recording = false;

// Installed as the clock of the live performance counter, so that each present calls it and it can
// note the frame. The time it returns stays at 0, since only the calls matter.
uint64_t Note_Present(void)
{
    if (m_recording)
        m_frames.push_back({combat_unit_animation[0].state, combat_unit_animation[1].state, m_missile_count});
    return 0;
}

struct Attack_Case {
    bool melee;
    int16_t animations;  // the "Movement Animations" setting
    int16_t distance;    // of a shot at a cell in the attacker's row
    size_t frames;
    const char *what;
};
// The frame counts follow from the step: at 49 per cent two steps reach 98 and a third is needed,
// while at 33 per cent three steps reach 99 and a fourth is needed.
const Attack_Case ATTACK_CASES[] = {
    {true, 1, 0, 5, "a clash with movement animations"},
    {true, 0, 0, 1, "a clash without them"},
    {false, 1, 2, 3, "a short shot moves at 49 per cent a frame"},
    {false, 1, 5, 4, "a long shot at 33"},
    {false, 0, 5, 3, "a long shot without movement animations at 49"},
};
// Results are copied here while the battle is running and compared only after the battle screen
// has returned.
struct Attack_Seen {
    std::vector<Shown_Frame> frames;
    int16_t attacker_faces_x, attacker_faces_y, target_faces_x, target_faces_y;
    // Sum of both units' states, so 0 means that both are idle.
    int16_t states_after;
};
std::vector<Attack_Seen> m_seen;
bool m_attacked = false;

// At the first poll of the battle's input every attack is shown once, then the game is left.
void Attack_At_First_Input(void)
{
    // The frame step is called over and over. Nothing happens until the screen has put up its
    // fields, and the flag is set before the attacks start, so a later poll cannot run them a
    // second time.
    if (fields_count == 0 || m_attacked) return;
    m_attacked = true;
    // Without the hooks the battle is left with nothing recorded, and the size check in the test
    // fails instead of a null pointer being called.
    if (combat_services.melee_animation == nullptr || combat_services.ranged_animation == nullptr) {
        quit_game_flag = 1;
        return;
    }
    Battle_Unit_Record &attacker = battle_units[0];
    Battle_Unit_Record &target = battle_units[1];
    for (const Attack_Case &c : ATTACK_CASES) {
        Set_Game_Settings_Word(GS_MOVEMENT_ANIMATIONS, (uint16_t)c.animations);
        // Facing cells are set to -1 so that the cell left by the case before cannot pass for this
        // one's.
        attacker.Target_X = attacker.Target_Y = target.Target_X = target.Target_Y = -1;
        m_frames.clear();
        m_recording = true;
        if (c.melee) {
            combat_services.melee_animation(&attacker, &target, 3, 4, target.Grid_X, target.Grid_Y);
        } else {
            // A shot at a bare cell has no target unit. The cell lies in the attacker's row, the
            // given distance towards lower x.
            combat_services.ranged_animation(&attacker, nullptr, 0, (int16_t)(attacker.Grid_X - c.distance),
                                             attacker.Grid_Y);
        }
        m_recording = false;
        m_seen.push_back({m_frames, attacker.Target_X, attacker.Target_Y, target.Target_X, target.Target_Y,
                          (int16_t)(combat_unit_animation[0].state + combat_unit_animation[1].state)});
    }
    quit_game_flag = 1;
}

TEST_F(AttackHooks, FramesAndSpeedFollowTheMovementAnimationsSettingAndTheDistance)
{
    Test_Engine_Start();
    Test_Search_Standin_Data();
    // The builder's return value is the unit that goes into the troop list handed to the battle
    // screen.
    const int16_t attacker = Build_Battle_Overland_Unit(0);
    Build_Battle_Overland_Unit(NEUTRAL_PLAYER_IDX);
    int16_t troops[1] = {attacker};
    int16_t item_count = 0;
    int16_t items[20] = {};
    Clear_Fields();
    m_seen.clear();
    m_attacked = false;
    unsetenv("TOLVA_FPS_TITLE");
    Perf_Live_Reset();
    Perf_Live_Set_Clock(Note_Present);
    // The attacks are animated only in a window that shows; a hidden one of the dummy driver does.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    sdl2_window = SDL_CreateWindow("attacks", 0, 0, 320, 200, SDL_WINDOW_HIDDEN);
    ASSERT_NE(sdl2_window, nullptr) << SDL_GetError();
    Platform_Set_Headless(0);
    Set_Game_Settings_Word(GS_SOUND_EFFECTS, 1);
    Install_Frame_Step(Attack_At_First_Input);
    // Runs the whole battle and returns once the frame step has set the quit flag, which is
    // cleared again below so that later tests do not start with it.
    Combat_Screen(0, NEUTRAL_PLAYER_IDX, troops, 1, _combat_wx, _combat_wy, _combat_wp, &item_count, items);
    Install_Frame_Step(nullptr);
    Platform_Set_Headless(1);
    SDL_DestroyWindow(sdl2_window);
    sdl2_window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    Perf_Live_Set_Clock(nullptr);
    Perf_Live_Reset();
    quit_game_flag = 0;

    // This has to stop the test, because the loop below uses the same index for both lists and
    // would check nothing at all if no attack had been seen.
    ASSERT_EQ(m_seen.size(), std::size(ATTACK_CASES)) << "the battle asked for input";
    for (size_t k = 0; k < m_seen.size(); k++) {
        const Attack_Case &c = ATTACK_CASES[k];
        const Attack_Seen &s = m_seen[k];
        EXPECT_EQ(s.frames.size(), c.frames) << c.what;
        for (const Shown_Frame &f : s.frames) {
            if (c.melee) {
                EXPECT_EQ(f.attacker_state, 1) << c.what << ": the attacker strikes";
                EXPECT_EQ(f.target_state, 2) << c.what << ": the defender is struck";
            } else {
                EXPECT_GT(f.missiles, 0) << c.what << ": the missiles fly on every frame";
            }
        }
        EXPECT_EQ(s.states_after, 0) << c.what << ": both units are idle again";
        if (c.melee) {
            // Both units turn in a clash: each one's facing column must be the other's own column.
            EXPECT_EQ(s.attacker_faces_x, battle_units[1].Grid_X) << c.what;
            EXPECT_EQ(s.target_faces_x, battle_units[0].Grid_X) << c.what;
        } else {
            EXPECT_EQ(s.attacker_faces_x, battle_units[0].Grid_X - c.distance) << c.what << ": it faces the cell";
            EXPECT_EQ(s.attacker_faces_y, battle_units[0].Grid_Y) << c.what;
        }
    }
}

}  // namespace
