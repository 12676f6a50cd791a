#include "Tolva.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Automation_Driver.h"
#include "Engine_Services.h"
#include "Fields.h"
#include "GENDRAW.h"
#include "Input.h"
#include "LBX_Load.h"
#include "ORV2.h"
#include "Palette.h"
#include "Platform.h"
#include "Replay.h"
#include "SOUND.h"
#include "STU_BRAK.h"
#include "STU_File.h"
#include "STU_GRAF.h"
#include "STU_INI.h"
#include "STU_Log.h"
#include "STU_Wrappers.h"
#include "Settings_Ini.h"
#include "Video.h"
#include "dev/STU_TST.h"
#include "overland/Game_Resources.h"
#include "overland/Intro_And_Credits.h"
#include "random.h"
#include "shell/Demo_Show.h"
#include "shell/Run_State.h"
#include "shell/Screen_Control.h"
#include "shell/Screen_Loop.h"
#include "world/ALLOC.h"
#include "world/Game_Settings.h"
#include "world/LOADER.h"
#include "world/LOADSAVE.h"

char tolva_load_file[GRAF_PATH_MAX];
int32_t tolva_load_flag = 0;
int32_t continue_flag = 0;

namespace {

int m_headless = 0;
// The screen a --screen option names (-1 none): the way into the demonstration screens 200 and 240.
int16_t m_start_screen = -1;

struct Video_Key {
    const char *key;
    int (*from_name)(const char *text, int *out);
    const char *(*name)(int value);
    const char *warning;
};

// Reads one [Video] key: returns 1 and the value when the file has a recognised one; logs the
// warning and keeps the default when the value is not recognised. raw gets the file's text or "".
int Read_Video_Key(const char *settings, const Video_Key &entry, int *value, char *raw, int raw_size)
{
    raw[0] = '\0';
    if (settings == nullptr) return 0;
    char text[64];
    if (!STU_GRAF_Read_Ini_Value(settings, "Video", entry.key, text, sizeof text) || text[0] == '\0') return 0;
    snprintf(raw, (size_t)raw_size, "%s", text);
    if (entry.from_name(text, value)) return 1;
    STU_Log_Write_At(SEV_WARN, LC_TOLVA, __FILE__, __LINE__, __func__, entry.warning, settings, text);
    return 0;
}

void Apply_Video_Settings(void)
{
    const char *settings = Settings_Ini_Path();
    static const Video_Key keys[3] = {
        {"startup_window", Viewport_Window_State_From_Name, Viewport_Window_State_Name,
         "%s [Video] startup_window = \"%s\" is not windowed or fullscreen -- using fullscreen"},
        {"scale_mode", Viewport_Scale_Mode_From_Name, Viewport_Scale_Mode_Name,
         "%s [Video] scale_mode = \"%s\" is not integer, fit_nearest or fit_sharp_bilinear -- using integer"},
        {"aspect_ratio", Viewport_Aspect_Ratio_From_Name, Viewport_Aspect_Ratio_Name,
         "%s [Video] aspect_ratio = \"%s\" is not 16:10 or 4:3 -- using 16:10"},
    };
    int values[3] = {2, 0, 0};  // fullscreen, integer, 16:10
    char raw[3][64];
    for (int i = 0; i < 3; i++) Read_Video_Key(settings, keys[i], &values[i], raw[i], sizeof raw[i]);
    Platform_Set_Video_Settings(values[0], values[1], values[2]);
    STU_LOG(SEV_INFO, LC_TOLVA, "[Video] startup_window = %s (%s), scale_mode = %s (%s), aspect_ratio = %s (%s)",
            keys[0].name(values[0]), raw[0][0] ? raw[0] : "default", keys[1].name(values[1]),
            raw[1][0] ? raw[1] : "default", keys[2].name(values[2]), raw[2][0] ? raw[2] : "default");
}

void Start_Log(const char *settings)
{
    char folder[STU_LINE_MAX] = "";
    // Why log_dir cannot hold the log, naming it; "" when it can.
    std::string unusable;
    if (settings != nullptr && STU_GRAF_Read_Ini_Value(settings, "Paths", "log_dir", folder, sizeof folder) &&
        folder[0] != '\0') {
        // A log_dir that cannot be made gives way to the state folder, never to wherever the
        // program happens to run (possibly the game folder).
        unusable = STU_Log_Make_Folder(folder);
        if (!unusable.empty()) folder[0] = '\0';
    }
    if (folder[0] != '\0')
        STU_Log_Set_Base_Dir(folder);
    else
        STU_Log_Use_State_Dir();
    // Where the state folder cannot hold the log either, the log says so and where it went.
    const char *state = STU_GRAF_User_State_Dir_Name();
    if (!unusable.empty())
        fprintf(stderr, "Tolva: cannot use the log folder of Tolva.ini [Paths] log_dir: %s; logging to '%s'\n",
                unusable.c_str(), state[0] ? state : ".");
    STU_Log_Startup(settings);
    if (!unusable.empty())
        STU_LOG(SEV_WARN, LC_TOLVA, "cannot use the log folder of [Paths] log_dir in %s: %s; logging to \"%s\"",
                settings, unusable.c_str(), state[0] ? state : ".");
    Settings_Ini_Log();
}

// The last of a run: the profile is written while the log is open, so that a profile that cannot
// be written is named there too; then the log is closed.
void End_Profile_And_Log(void)
{
    Perf_Shutdown();
    STU_Log_Shutdown();
}

// The file of a --replay or --demo that started, and which of the two; its playback must match its
// recording for the run to succeed. A demo the main menu starts leaves the run's exit code alone.
const char *m_replay_path = nullptr;
const char *m_replay_kind = "replay";
// Whether that playback ends the run where its recording ended (a --headless --replay).
bool m_replay_ends_run = false;
// How that playback ended, kept at its stop: a demo the main menu starts later in the run has a
// verdict of its own.
struct Replay_Outcome_Kept {
    bool stopped = false;
    Replay_Result result = {};
    std::string file_fault;
    std::string game_fault;
};
Replay_Outcome_Kept m_replay_outcome;

void Set_Unattended(bool unattended)
{
    g_headless_unattended = unattended ? 1 : 0;
    wait_for_input_unattended_frames = unattended ? (int16_t)HEADLESS_UNATTENDED_FRAMES : 0;
}

void Replay_Stopped(void)
{
    // A scripted wait the playback carried out ends with it: the player answers from here.
    g_headless_turn_wait = 0;
    Set_Unattended(m_headless && Automation_Driver_Active() == 0);
    // The keeping of the player's files goes on until the player acts (Player_Acts): what the
    // game the playback drove writes before then (the new game it was making where it parted) is
    // kept first as the playback's own writes are.
    Demo_Show_Playback_Stopped();
    if (m_replay_path == nullptr || m_replay_outcome.stopped) return;
    Replay_Outcome_Kept &kept = m_replay_outcome;
    kept.stopped = true;
    kept.result = *Platform_Replay_Last_Result();
    kept.file_fault = kept.result.file_fault;
    kept.game_fault = kept.result.game_fault;
    kept.result.file_fault = kept.file_fault.c_str();
    kept.result.game_fault = kept.game_fault.c_str();
    // Known not to match (another game, a file or log cut, a stop before its end): a headless
    // replay has nothing more to show, and ends. A playback the game goes on after never ends the
    // program.
    if (m_replay_ends_run && kept.result.verdict != REPLAY_VERDICT_MATCH) Platform_Request_Quit();
}

// The player's first key or button after a playback stopped: what is saved from here is theirs.
void Player_Acts(void)
{
    if (STU_GRAF_Is_Keeping_Replaced_User_Files())
        STU_LOG(SEV_INFO, LC_TOLVA, "[Tolva] the player acts: what is saved from here on is the player's own");
    STU_GRAF_End_Keeping_Replaced_User_Files();
}

// While a scenario waits for the turn or a screen, what the world turn asks or shows ends by itself:
// the script has nothing to answer it with. So with a window as without one, or the two would be
// other games. The wait reaches the game as a run event, which a recording holds where the game
// took it, and a playback carries out there again.
void Turn_Wait(int waiting) { Platform_Run_Event(waiting != 0 ? RUN_EVENT_UNATTENDED : RUN_EVENT_ATTENDED); }

// A run that nobody drives: from the event's pass on, what waits on the player ends by itself.
void Nobody_Drives(void) { Set_Unattended(true); }

void Unattended_Wait(int waiting)
{
    g_headless_turn_wait = waiting != 0 ? 1 : 0;
    // A box that waits for any key or click (a spell learned, a report) ends by itself as well.
    const bool unattended = g_headless_unattended || g_headless_turn_wait;
    wait_for_input_unattended_frames = unattended ? (int16_t)HEADLESS_UNATTENDED_FRAMES : 0;
}

// A recording or a playback starts its game from the recording's seed and from what the program
// holds at its start, however long it has run before (a demo after a game).
void Replay_Set_Seed(uint32_t seed)
{
    Game_Reset_Run_State();
    Set_Random_Seed(seed);
}

// What a saved game of the game in play would hold, as a digest.
void Game_Digest(char *text, size_t size)
{
    if (text == nullptr || size == 0) return;
    char hex[65];
    Save_Game_Digest(hex);
    snprintf(text, size, "%s", hex);
}

// A --replay or --demo file that cannot be played refuses the run, said with its name and why.
int Refuse_Playback(const char *kind, const char *path, const char *why)
{
    STU_LOG(SEV_ERROR, LC_TOLVA, "[Tolva] CLI: --%s %s not played: %s", kind, path, why);
    fprintf(stderr, "Tolva: %s %s not played: %s\n", kind, path, why);
    return 1;
}

// What the options ask for that writes files (a playback writes its log): begun only once every
// option has been checked, so that a run refused leaves every file it names as it was.
struct Run_Starts {
    const char *playback = nullptr;  // the --replay or --demo file
    const char *playback_kind = "";  // "replay" or "demo"
    std::vector<const char *> records;
    const char *capture_dir = nullptr;
    int capture_fps = 0;
};

// A --replay or --demo after a --record, or after another, is refused, as its start would be while
// the one before it runs: they take effect in the order given, one at a time.
int Note_Playback(Run_Starts *starts, const char *kind, const char *path)
{
    if (starts->playback != nullptr || !starts->records.empty())
        return Refuse_Playback(kind, path, "a recording or playback is asked for before it");
    starts->playback = path;
    starts->playback_kind = kind;
    return 0;
}

// Returns 1 when a --scenario, --replay or --demo file or a --capture-fps cannot be used: the run
// is then refused. The files the options name are only looked at here.
int Option_Loop(int argc, char **argv, Run_Starts *starts)
{
    int refused = 0;
    for (int i = 1; i < argc; i++) {
        const char *arg = argv[i];
        bool has_next = i + 1 < argc;
        if (strcmp(arg, "--capture") == 0 && has_next) {
            STU_LOG(SEV_INFO, LC_TOLVA, "DEBUG: [%s, %d]: --capture flag detected", __FILE__, __LINE__);
            starts->capture_dir = argv[++i];
        } else if (strcmp(arg, "--capture-fps") == 0 && has_next) {
            STU_LOG(SEV_INFO, LC_TOLVA, "DEBUG: [%s, %d]: --capture-fps flag detected", __FILE__, __LINE__);
            // A rate the capture cannot keep (a negative one, words, one that would wrap) refuses the
            // run: it would capture at another rate than asked, or write until the disk is full.
            const char *rate = argv[++i];
            if (!Platform_Capture_Parse_Fps(rate, &starts->capture_fps)) {
                STU_LOG(SEV_ERROR, LC_TOLVA, "[Tolva] CLI: --capture-fps \"%s\" is not a whole number from %d to %d",
                        rate, CAPTURE_FPS_MIN, CAPTURE_FPS_MAX);
                fprintf(stderr,
                        "Tolva: --capture-fps \"%s\" is not a whole number of frames a second from %d to %d; nothing "
                        "is captured\n",
                        rate, CAPTURE_FPS_MIN, CAPTURE_FPS_MAX);
                refused = 1;
            }
        } else if (strcmp(arg, "--record") == 0 && has_next) {
            STU_LOG(SEV_INFO, LC_TOLVA, "DEBUG: [%s, %d]: --record flag detected", __FILE__, __LINE__);
            starts->records.push_back(argv[++i]);
        } else if (strcmp(arg, "--replay") == 0 && has_next) {
            STU_LOG(SEV_INFO, LC_TOLVA, "DEBUG: [%s, %d]: --replay flag detected", __FILE__, __LINE__);
            if (Note_Playback(starts, "replay", argv[++i]) != 0) refused = 1;
        } else if (strcmp(arg, "--continue") == 0) {
            STU_LOG(SEV_INFO, LC_TOLVA, "DEBUG: [%s, %d]: --continue flag detected", __FILE__, __LINE__);
            continue_flag = 1;
        } else if (strcmp(arg, "--load") == 0 && has_next) {
            STU_LOG(SEV_INFO, LC_TOLVA, "DEBUG: [%s, %d]: --load flag detected", __FILE__, __LINE__);
            const char *name = argv[++i];
            size_t length = strlen(name);
            char path[GRAF_PATH_MAX];
            // A name the path cannot hold is refused, never cut to another file's name.
            if (!Tolva_Load_Path(name, path, sizeof path)) {
                STU_LOG(
                    SEV_FATAL, LC_TOLVA,
                    "[Tolva] CLI: --load refused: the name is longer than the %d characters a path may have: \"%s\"",
                    GRAF_PATH_MAX - 1, name);
                fprintf(stderr,
                        "Tolva: --load \"%s\" refused: the name is longer than the %d characters a path may have\n",
                        name, GRAF_PATH_MAX - 1);
                STU_Log_Flush_All();
                exit(1);
            }
            // A device or a pipe is no saved game, and reading one could go on without end. A file that
            // cannot be loaded refuses the run here, before anything has started, as the other files the
            // options name do.
            struct stat info;
            char why[320];
            if (stat(name, &info) == 0 && !S_ISREG(info.st_mode))
                snprintf(why, sizeof why, "%s", stu_not_regular_text(name));
            else if (Load_SAVE_GAM_Check_File(path, why, sizeof why))
                why[0] = '\0';
            if (why[0] != '\0') {
                STU_LOG(SEV_FATAL, LC_TOLVA, "[Tolva] CLI: --load \"%s\" %s", name, why);
                fprintf(stderr, "Tolva: --load \"%s\" %s\n", name, why);
                STU_Log_Flush_All();
                exit(1);
            }
            snprintf(tolva_load_file, sizeof tolva_load_file, "%s", path);
            tolva_load_flag = 1;
            STU_LOG(SEV_INFO, LC_TOLVA, "[Tolva] CLI: --load \"%s\"", tolva_load_file);
            STU_LOG(SEV_INFO, LC_LOADSAVE,
                    "[--load] ASSIGN tolva_load_file: argv[%d]=\"%s\" -> tolva_load_file=%p \"%s\" (len=%d) "
                    "tolva_load_flag=%d",
                    i, name, (void *)tolva_load_file, tolva_load_file, (int)length, tolva_load_flag);
        } else if (strcmp(arg, "--screen") == 0 && has_next) {
            m_start_screen = (int16_t)Automation_Screen_From_Name(argv[++i]);
            STU_LOG(SEV_INFO, LC_TOLVA, "[Tolva] CLI: --screen \"%s\" (%d)", argv[i], (int)m_start_screen);
        } else if (strcmp(arg, "--patch") == 0 && has_next) {
            g_tst_patch_scenario = argv[++i];
            STU_LOG(SEV_INFO, LC_TOLVA, "[Tolva] CLI: --patch \"%s\"", g_tst_patch_scenario);
        } else if (strcmp(arg, "--demo") == 0) {
            STU_LOG(SEV_INFO, LC_TOLVA, "DEBUG: [%s, %d]: --demo flag detected", __FILE__, __LINE__);
            const char *path = has_next && argv[i + 1][0] != '-' ? argv[++i] : DEMO_FILE_NAME;
            if (Note_Playback(starts, "demo", path) != 0) refused = 1;
        } else if (strcmp(arg, "--scenario") == 0 && has_next) {
            STU_LOG(SEV_INFO, LC_TOLVA, "DEBUG: [%s, %d]: --scenario flag detected", __FILE__, __LINE__);
            // A failed load has said why, in the log and on standard error.
            if (Automation_Driver_Load_Scenario(argv[++i]) == 0) {
                Platform_Register_Frame_Callback(Automation_Driver_Frame);
            } else {
                refused = 1;
            }
        }
    }
    return refused;
}

// Once every option is checked: the playback, which refuses the run (1) when its file cannot be
// played, then the recordings in their order. record_refused: a recording asked for did not start,
// which fails the run whatever follows.
int Begin_Run_Starts(const Run_Starts &starts, bool *record_refused)
{
    if (starts.playback != nullptr) {
        // A headless replay ends as its recording ended, at the recorded quit; a demo, or a replay in
        // a window, stops there and the game goes on.
        const bool replay = strcmp(starts.playback_kind, "replay") == 0;
        m_replay_ends_run = replay && m_headless;
        Platform_Replay_End_Run_At_Quit(m_replay_ends_run ? 1 : 0);
        if (Platform_Replay_Start(starts.playback) != 0) {
            Platform_Replay_End_Run_At_Quit(0);
            return Refuse_Playback(starts.playback_kind, starts.playback, Platform_Replay_Start_Error());
        }
        m_replay_path = starts.playback;
        m_replay_kind = starts.playback_kind;
    }
    for (const char *path : starts.records)
        if (Platform_Record_Start(path) != 0) *record_refused = true;
    return 0;
}

// 0 when the run's --replay or --demo was a match (or there was none); otherwise says why on
// standard error and returns 1.
int Replay_Outcome(void)
{
    if (m_replay_path == nullptr) return 0;
    const Replay_Result &r = m_replay_outcome.stopped ? m_replay_outcome.result : *Platform_Replay_Last_Result();
    if (r.verdict == REPLAY_VERDICT_MATCH) return 0;
    const char *kind = m_replay_kind;
    char record_log[GRAF_PATH_MAX] = "";
    if (!Replay_Log_Name(m_replay_path, "RECORD", record_log, sizeof record_log)) record_log[0] = '\0';
    switch (r.verdict) {
    case REPLAY_VERDICT_MISMATCH:
        if (r.game_fault[0] != '\0')
            fprintf(stderr, "Tolva: %s %s does not match its recording: %s\n", kind, m_replay_path, r.game_fault);
        else
            fprintf(stderr, "Tolva: %s %s does not match its recording: %d mismatches in %d state changes\n", kind,
                    m_replay_path, r.mismatches, r.state_changes);
        break;
    case REPLAY_VERDICT_INCOMPLETE:
        fprintf(stderr, "Tolva: %s %s incomplete: stopped at frame %u of %u after %d matching state changes%s%s\n",
                kind, m_replay_path, r.frames_played, r.frame_count, r.state_changes,
                r.file_fault[0] != '\0' ? ": " : "", r.file_fault);
        break;
    case REPLAY_VERDICT_RECORD_LOG_NOT_WHOLE:
        fprintf(stderr,
                "Tolva: %s %s not compared with its recording: its log \"%s\" is not whole for the %u frames the "
                "file counts (the log was cut, or the file's frames or count changed)\n",
                kind, m_replay_path, record_log, r.frame_count);
        break;
    case REPLAY_VERDICT_GAME_NOT_COMPARED:
        fprintf(stderr,
                "Tolva: %s %s is no match: its input matched in %d state changes, but its recording's log \"%s\" "
                "notes no game to compare the game with (a log written before logs noted the game, or its notes "
                "taken out)\n",
                kind, m_replay_path, r.state_changes, record_log);
        break;
    default:
        fprintf(stderr, "Tolva: %s %s not compared with its recording (stopped at frame %u of %u; see the log)\n", kind,
                m_replay_path, r.frames_played, r.frame_count);
        break;
    }
    STU_LOG(SEV_ERROR, LC_TOLVA, "[Tolva] %s %s is not a match (verdict %d, frame %u of %u)", kind, m_replay_path,
            r.verdict, r.frames_played, r.frame_count);
    return 1;
}

// Where the environment names a display that SDL could not open: "cannot open the display ... that
// DISPLAY names" and the like, for each one named; "" when it names none (only a video driver).
std::string Displays_Not_Opened(void)
{
    std::string said;
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char *display = getenv(name);
        if (display == nullptr || display[0] == '\0') continue;
        said += said.empty() ? "cannot open the display \"" : ", nor \"";
        said += std::string(display) + "\" that " + name + " names";
    }
    return said;
}

}  // namespace

// A closed window or Ctrl+Alt+Shift+Q ends the game through its own way out, so recording,
// replay and capture are finished by the orderly shutdown.
static void Tolva_Quit_Requested(void) { quit_game_flag = 1; }

int Tolva_Headless(void) { return m_headless; }

void Tolva_Replay_Set_Seed(uint32_t seed) { Replay_Set_Seed(seed); }
void Tolva_Unattended_Wait(int waiting) { Unattended_Wait(waiting); }
void Tolva_Replay_Stopped(void) { Replay_Stopped(); }

int Tolva_Load_Path(const char *name, char *out, int size)
{
    // A bare name is a file of the current folder, as for --scenario and --record: the loader
    // takes a name without a folder from the user-data folder.
    return STU_GRAF_Join(out, size, strchr(name, '/') == nullptr ? "." : "", name);
}

int Tolva_Save_Dir_From_Ini(const char *settings, char *out, int size)
{
    if (out == nullptr || size <= 0) return 0;
    out[0] = '\0';
    // A line's room: the value is whole, and one too long for a path is refused by its whole name.
    char value[STU_LINE_MAX];
    if (settings == nullptr || !STU_GRAF_Read_Ini_Value(settings, "Paths", "save_dir", value, sizeof value) ||
        value[0] == '\0')
        return 0;
    const char *slash = strrchr(settings, '/');
    if (value[0] == '/' || slash == nullptr) {
        if (strlen(value) >= (size_t)size) return 0;
        snprintf(out, (size_t)size, "%s", value);
        return 1;
    }
    // Relative to the folder of the settings file that names it, not to wherever the program runs.
    char folder[GRAF_PATH_MAX];
    snprintf(folder, sizeof folder, "%.*s", (int)(slash - settings + 1), settings);
    return STU_GRAF_Join(out, size, folder, value);
}

void Field_Log_Callback(char *text, size_t size, int x, int y)
{
    if (text == nullptr || size == 0) return;
    text[0] = '\0';
    if (p_fields == nullptr) return;
    for (int i = 0; i < fields_count && i < FIELDS_MAX; i++) {
        const Field_Record &r = p_fields[i];
        if (x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2) {
            snprintf(text, size, "  field[%d]=(%d,%d)-(%d,%d)", i, r.x1, r.y1, r.x2, r.y2);
            return;
        }
    }
}

// The start-up music is loaded whatever the setting and played only with "Background Music" on.
static void Play_Start_Music(int16_t entry)
{
    uint8_t *music = LBX_Reload("music", entry, SND_Music_Segment);
    if (magic_set.words[GS_BACKGROUND_MUSIC] == 1) Play_Sound(music, lbxload_entry_length);
}

int KEL_main(int argc, char **argv)
{
    // The engine's clicks read the game's "Sound Effects" word and click sounds through these.
    Sound_Register_Game_Sounds(&magic_set.words[GS_SOUND_EFFECTS], &snd_standard_button_click,
                               &snd_standard_button_click_size, &snd_left_button_click, &snd_left_button_click_size);
    Tolva_Init_Engine();
    // A --replay or --demo plays its game as recorded, its saves too, and loses none of the
    // player's: from the game's start on (what the start itself writes, it writes in any run).
    if (m_replay_path != nullptr && Platform_Replay_Active()) {
        const std::string who = std::string(m_replay_kind) + " " + m_replay_path;
        STU_GRAF_Start_Keeping_Replaced_User_Files(who.c_str());
    }

    bool skip_intro = (argc > 1 && strcmp(argv[1], "ZOLAN") == 0) || continue_flag || tolva_load_flag;
    if (!skip_intro) Draw_Logos();
    Init_Credits();

    Fill(0, 0, 319, 199, 0);
    Set_Page_On();
    Fill(0, 0, 319, 199, 0);
    Set_Page_Off();

    Play_Start_Music(104);

    Load_Palette(0, -1, 0);
    Apply_Palette();

    if (tolva_load_flag) {
        g_load_save_gam_name_override = tolva_load_file;
        STU_LOG(
            SEV_INFO, LC_LOADSAVE,
            "[--load] ASSIGN g_load_save_gam_name_override=%p \"%s\"  (from tolva_load_file=%p \"%s\")  -> entering "
            "scr_Continue, which calls Load_SAVE_GAM(8)",
            (const void *)g_load_save_gam_name_override, g_load_save_gam_name_override, (void *)tolva_load_file,
            tolva_load_file);
        current_screen = scr_Continue;
    } else {
        current_screen = continue_flag ? scr_Continue : scr_Main_Menu_Screen;
    }
    if (m_start_screen >= 0) current_screen = m_start_screen;
    // A headless run that no scenario drives ends by itself; a scenario that failed to load
    // drives nothing. A playback drives the run like the input it recorded, so no screen gives
    // up on the player before the recorded input arrives (unless its recording says nobody drove
    // it); once it stops, nothing drives a headless run.
    bool driven = Automation_Driver_Active() != 0 || Platform_Replay_Active() != 0;
    Set_Unattended(m_headless && !driven);
    Platform_Services platform = platform_services;
    platform.replay_stopped = Replay_Stopped;
    platform.player_acts = Player_Acts;
    platform.unattended_wait = Unattended_Wait;
    platform.nobody_drives = Nobody_Drives;
    Platform_Set_Services(platform);
    // Said as a run event, which a recording holds at its first frame: its playback, which drives
    // the run, then plays on as the run nobody drove, whose screens ended by themselves.
    if (g_headless_unattended) Platform_Run_Event(RUN_EVENT_NOBODY_DRIVES);
    Automation_Driver_Register_Turn_Wait_Callback(Turn_Wait);
    Engine_Services engine = {};
    engine.unattended_frames = Unattended_Box_Frames;
    Engine_Set_Services(engine);
    Screen_Control();
    return 0;
}

int Tolva_Main(int argc, char **argv)
{
    // Without a window a failed write is said on standard error too, from the first one on (the
    // settings file's, before the log starts): the log may be what cannot be written. A write past
    // the file size limit fails as on a full disk, with the game in play kept. First, before
    // anything writes.
    bool headless = false;
    for (int i = 1; i < argc && !headless; i++)
        headless = strcmp(argv[i], "--offscreen") == 0 || strcmp(argv[i], "--headless") == 0;
    STU_File_Start_Program(headless ? 1 : 0);
    // A script drives the run from its start: the start's own boxes are not shown either. One that
    // cannot be loaded refuses the run.
    for (int i = 1; i + 1 < argc; i++)
        if (strcmp(argv[i], "--scenario") == 0) Platform_Set_Script_Drives(1);
    Platform_Install_Quit_Signals();
    const char *settings = Settings_Ini_Startup();
    Start_Log(settings);

    STU_BRAK_Install();
    Perf_Init("SDL2", "Release");

    STU_GRAF_Set_Settings_Ini(settings);
    STU_GRAF_Init(GRAF_PROFILE_PLAYER);
    // Room for any save_dir a settings file can name (its folder and one line), so that one too long
    // for the paths in it is refused by its whole name rather than passed over.
    char save_dir[GRAF_PATH_MAX + STU_LINE_MAX];
    if (Tolva_Save_Dir_From_Ini(settings, save_dir, sizeof save_dir)) STU_GRAF_Set_User_Data_Dir(save_dir);

    Check_Command_Line_Parameters_(argc, argv);

    if (headless) {
        static char assignment[] = "SDL_VIDEODRIVER=dummy";
        stu_putenv(assignment);
        m_headless = 1;
        Platform_Set_Headless(1);
        STU_LOG(SEV_INFO, LC_TOLVA, "[offscreen] SDL video driver set to offscreen");
        // Test runs skip the waits between frames; a window always runs on the real clock.
        const char *simulated = getenv("TOLVA_SIMULATED_CLOCK");
        if (simulated != nullptr && strcmp(simulated, "1") == 0) {
            Platform_Set_Simulated_Clock(1);
            STU_LOG(SEV_INFO, LC_TOLVA, "[offscreen] simulated clock: waits pass at once");
        }
    }

    // Looked for before anything starts SDL: without a display its video start tries every driver
    // and its sound start every card, each saying on standard error what it lacks, and the one
    // line that matters would come last.
    if (!m_headless && !Platform_Is_Headless() && !Platform_Display_Named()) {
        STU_LOG(SEV_FATAL, LC_TOLVA,
                "No display found (DISPLAY and WAYLAND_DISPLAY unset) and no --headless; stopping");
        fprintf(stderr, "No display found: set DISPLAY, or run with --headless\n");
        End_Profile_And_Log();
        return 1;
    }

    if (Tolva_Preflight_Game_Data() == 1) return 1;

    // A game killed while its demo played left its copy of the player's files.
    STU_GRAF_Remove_Abandoned_Scratch_Folders();

    bool reseed = false;
    for (int i = 1; i < argc; i++)
        if (strcmp(argv[i], "--orig-files") == 0) reseed = true;
    if (reseed)
        Tolva_Reseed_User_Files();
    else
        Tolva_Seed_User_Files();

    Tolva_Check_Data_Compat();

    Apply_Video_Settings();

    STU_LOG(SEV_INFO, LC_TOLVA, "DEBUG: [%s, %d]: BEFORE: Startup_Platform()", __FILE__, __LINE__);
    Startup_Platform();
    STU_LOG(SEV_INFO, LC_TOLVA, "DEBUG: [%s, %d]: AFTER: Startup_Platform()", __FILE__, __LINE__);
    // Without a display SDL falls back to a driver that shows nothing: the game would run unseen
    // until killed. A run without a window is asked for with --headless.
    if (!m_headless && !Platform_Is_Headless() && Platform_Video_Shows_Nothing()) {
        // A display named but not answering (a server gone, a name mistyped) is named.
        const std::string not_opened = Displays_Not_Opened();
        STU_LOG(SEV_FATAL, LC_TOLVA,
                "No display found (the video driver shows nothing%s%s) and no --headless; stopping",
                not_opened.empty() ? "" : ": ", not_opened.c_str());
        fprintf(stderr, "No display found: %s%sset DISPLAY, or run with --headless\n", not_opened.c_str(),
                not_opened.empty() ? "" : "; ");
        Shutdown_Platform();
        End_Profile_And_Log();
        return 1;
    }
    // The program's part of what the platform asks; the engine adds its pointer when its video
    // starts, a scenario its script and the game's start the end of a playback.
    Platform_Services platform = platform_services;
    platform.quit_requested = Tolva_Quit_Requested;
    Platform_Set_Services(platform);
    Platform_Replay_Register_Random_Seed_Callbacks(Get_Random_Seed, Replay_Set_Seed);
    Platform_Replay_Register_Field_Log_Callback(Field_Log_Callback);
    Platform_Replay_Register_Game_Digest_Callback(Game_Digest);

    Run_Starts starts;
    bool record_refused = false;
    if (Option_Loop(argc, argv, &starts) != 0 || Begin_Run_Starts(starts, &record_refused) != 0) {
        Automation_Driver_Shutdown();
        Shutdown_Platform();
        End_Profile_And_Log();
        return 1;
    }
    // The start took every "--scenario" for a script's; one another option took as its value
    // (--record --scenario) loaded none, and the run's boxes are shown.
    Platform_Set_Script_Drives(Automation_Driver_Active());

    const char *capture_dir = starts.capture_dir;
    const int capture_fps = starts.capture_fps;
    bool capture_failed = false;
    if (capture_dir != nullptr) {
        if (Platform_Capture_Start(capture_dir, capture_fps) == 0)
            atexit(Platform_Capture_End_At_Exit);
        else
            capture_failed = true;
    }

    KEL_main(argc, argv);

    if (Platform_Record_Active()) Platform_Record_Stop();
    if (Platform_Replay_Active()) Platform_Replay_Stop();
    Automation_Driver_Shutdown();
    int status = Replay_Outcome();
    // Stopped here rather than at exit, so that its last writes count for the exit status.
    if (Platform_Capture_Active()) Platform_Capture_Stop();
    // Each failure has been said where it happened, the capture's on standard error: the log
    // keeps that it failed too, and why a start was refused (what stood in the folder is left).
    if (capture_failed)
        STU_LOG(SEV_ERROR, LC_TOLVA, "capture: not started in \"%s\": %s", capture_dir,
                Platform_Capture_Start_Refusal());
    else if (Platform_Capture_Failed())
        STU_LOG(SEV_ERROR, LC_TOLVA, "capture: failed; \"%s\" does not hold the capture whole", capture_dir);
    if (status == 0 && (record_refused || Platform_Record_Failed() || capture_failed || Platform_Capture_Failed()))
        status = TOLVA_EXIT_NOT_WRITTEN;
    Shutdown_Platform();
    End_Profile_And_Log();
    return status;
}
