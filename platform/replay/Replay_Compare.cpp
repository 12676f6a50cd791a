#include "Replay_Internal.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "STU_Wrappers.h"

namespace replay {

namespace {

// Where the comparison reads the playback's state lines: the REPLAY log, or what the playback kept.
struct State_Source {
    FILE *file;
    const std::vector<std::string> *lines;
    size_t next;
};

// The next "idx=" line of a log, whole, without its line end: 1; 0 at the log's end (a last line
// cut short without its line end is none). A line no run writes is read no further and its refusal
// returned negated (Next_Log_Line).
int Next_State_Line(FILE *log, char *line, int size)
{
    int got = 0;
    while ((got = Next_Log_Line(log, line, (size_t)size)) > 0)
        if (strncmp(line, "idx=", 4) == 0) return 1;
    return got;
}

int Next_State_Line(State_Source &source, char *line, int size)
{
    if (source.file != nullptr) return Next_State_Line(source.file, line, size);
    if (source.lines == nullptr || source.next >= source.lines->size()) {
        line[0] = '\0';
        return 0;
    }
    snprintf(line, (size_t)size, "%s", (*source.lines)[source.next++].c_str());
    return 1;
}

}  // namespace

// Whether a RECORD log ends as the stop of a recording of frames frames ends it: with the run line
// of the recording's last frame, whose last index is frames - 1 (its own count of frames agreeing),
// and the REPLAY_LOG_END line after it, which is not needed there; when it is there, its count is
// the recording's. A recording of no frame has no run line: its header's last line "#" and the
// REPLAY_LOG_END line after it, which only the stop writes, end it (a run killed before its first
// frame leaves the header alone). A log cut short (a full disk, a copy that stopped, a run killed)
// ends elsewhere; one whose lines end in CR LF is whole as its content is. Only its last bytes
// are read.
bool Record_Log_Whole(FILE *log, uint32_t frames)
{
    char tail[512];
    if (fseek(log, 0, SEEK_END) != 0) return false;
    const long size = ftell(log);
    const long from = size > (long)sizeof tail - 1 ? size - ((long)sizeof tail - 1) : 0;
    if (size <= 0 || fseek(log, from, SEEK_SET) != 0) return false;
    size_t got = fread(tail, 1, (size_t)(size - from), log);
    rewind(log);
    if (got == 0 || tail[got - 1] != '\n') return false;
    // A CR before a line end is part of the line end (a log copied through another system).
    size_t kept = 0;
    for (size_t i = 0; i < got; i++)
        if (tail[i] != '\r' || i + 1 == got || tail[i + 1] != '\n') tail[kept++] = tail[i];
    got = kept;
    tail[got - 1] = '\0';
    // The last whole line of what was read, cut off it; null when it began before what was read.
    auto last_line = [&](char *text) -> char * {
        char *end = strrchr(text, '\n');
        if (end != nullptr) {
            *end = '\0';
            return end + 1;
        }
        return from == 0 ? text : nullptr;
    };
    const char *last = last_line(tail);
    const bool ended = last != nullptr && strncmp(last, REPLAY_LOG_END, strlen(REPLAY_LOG_END)) == 0;
    if (ended) {
        unsigned said = 0;
        if (sscanf(last + strlen(REPLAY_LOG_END), "%u frames", &said) != 1 || said != frames) return false;
        // Its own line is cut off the text, so the line before it is the last one now.
        last = last - tail > 0 ? last_line(tail) : nullptr;
    }
    if (last == nullptr) return false;
    // A recording of no frame: the stop's note of the game stands between the header and the end.
    while (frames == 0 && ended && last != nullptr && strncmp(last, "GAME  idx=", 10) == 0)
        last = last - tail > 0 ? last_line(tail) : nullptr;
    if (last == nullptr) return false;
    if (frames == 0) return ended && strcmp(last, "#") == 0;
    unsigned first = 0;
    unsigned last_index = 0;
    unsigned count = 0;
    int x = 0;
    int y = 0;
    int buttons = 0;
    int key = 0;
    int end = -1;
    if (sscanf(last, "REC  idx=%u ..%u mouse=(%d,%d) btn=%d key=%d (%u frames, no change)%n", &first, &last_index, &x,
               &y, &buttons, &key, &count, &end) == 7 &&
        end >= 0 && last[end] == '\0')
        return last_index >= first && last_index - first + 1 == count && last_index + 1 == frames;
    end = -1;
    if (sscanf(last, "REC  idx=%u mouse=(%d,%d) btn=%d key=%d (1 frame)%n", &first, &x, &y, &buttons, &key, &end) ==
            5 &&
        end >= 0 && last[end] == '\0')
        return first + 1 == frames;
    return false;
}

namespace {

// The input's part of a state line, compared whole (the key code at its end too): up to its time
// ("  dt=" or "  elapsed="), or the whole line without one.
int Compared_Length(const char *line, const char *tail)
{
    const char *at = strstr(line, tail);
    return (int)(at != nullptr ? (size_t)(at - line) : strlen(line));
}

// The random generator's state a state line gives after its time, "" without one (a log written
// before the logs held it, compared by its input alone). It is compared up to the recording's first
// press of a button, that press's own line included: how long a button is held down reaches the
// game from the device, which no recording holds, so after a press the game may take it up some
// passes sooner in a playback than it did, and draw the same numbers on other passes. The field under
// the pointer beside it is shown, not compared, for the same reason.
std::string Random_Part(const char *line)
{
    const char *at = strstr(line, "  random=");
    if (at == nullptr) return "";
    const char *end = at + strlen("  random=");
    while (*end >= '0' && *end <= '9') end++;
    return std::string(at + 2, (size_t)(end - at - 2));
}

void Log_Rest_Of_Record(FILE *record, const char *first)
{
    REPLAY_LOG("  %s", first);
    char line[STU_LINE_MAX];
    for (int i = 0; i < 5 && Next_State_Line(record, line, sizeof line) > 0; i++) REPLAY_LOG("  %s", line);
}

}  // namespace

// A playback stopped by its file's fault is incomplete whatever its logs are (a mismatch before it
// is a mismatch): the file, not the log, is what is wrong, and the header's frame count the log is
// judged by may be wrong too.
int Compare_Logs(const char *path, uint32_t played, uint32_t count, uint32_t recorded, uint32_t compared,
                 const std::vector<std::string> *replayed, const char *fault, Notes_Outcome *notes,
                 Replay_Result *result, const char *whose)
{
    bool stopped_short = played < count;
    const bool file_fault = fault[0] != '\0';
    const int not_compared = file_fault ? REPLAY_VERDICT_INCOMPLETE : REPLAY_VERDICT_NOT_COMPARED;
    *result = Replay_Result{not_compared, played, count, 0, 0, fault};
    char record_name[GRAF_PATH_MAX];
    char replay_name[GRAF_PATH_MAX];
    if (!Replay_Log_Name(path, "RECORD", record_name, sizeof record_name) ||
        !Replay_Log_Name(path, "REPLAY", replay_name, sizeof replay_name)) {
        REPLAY_LOG("COMPARE: the names of the logs would be longer than the %d characters a path may have: %s",
                   GRAF_PATH_MAX - 1, path);
        return -1;
    }
    FILE *record = stu_fopen_regular(record_name, "r");
    if (record == nullptr) {
        REPLAY_LOG("COMPARE: cannot open %s: %s", record_name, stu_read_error_text(record_name, errno));
        return -1;
    }
    const bool log_whole = Record_Log_Whole(record, recorded);
    if (!log_whole && file_fault) {
        // The header's count it is judged by may be what is wrong with the file.
        REPLAY_LOG("COMPARE: %s is not compared with its recording: the playback stopped at the file's fault (%s)",
                   path, fault);
        fclose(record);
        return -1;
    }
    if (!log_whole) {
        REPLAY_ERROR("COMPARE: %s is not compared with its recording: its RECORD log \"%s\" is not whole (it does not "
                     "end as the stop of a recording of %u frames ends it)",
                     path, record_name, recorded);
        *result = Replay_Result{REPLAY_VERDICT_RECORD_LOG_NOT_WHOLE, played, count, 0, 0, fault};
        fclose(record);
        return -1;
    }
    State_Source replay = {nullptr, replayed, 0};
    if (replayed == nullptr) replay.file = stu_fopen_regular(replay_name, "r");
    if (replayed == nullptr && replay.file == nullptr) {
        REPLAY_LOG("COMPARE: cannot open %s: %s", replay_name, stu_read_error_text(replay_name, errno));
        fclose(record);
        return -1;
    }
    char dashes[61];
    memset(dashes, '-', 60);
    dashes[60] = '\0';
    REPLAY_LOG("\n========== REPLAY LOG COMPARISON ==========");
    REPLAY_LOG("%-60s | %-60s", "RECORD", "REPLAY");
    REPLAY_LOG("%-60s | %-60s", dashes, dashes);

    int changes = 0;
    int mismatches = 0;
    bool replay_ended = false;
    bool pressed = false;  // the recording has pressed a button before this state
    char left[STU_LINE_MAX];
    char right[STU_LINE_MAX];
    for (;;) {
        int has_left = Next_State_Line(record, left, sizeof left);
        // The recording's states after the frames compared (its program's way out after the quit a
        // playback stopped at) are not the game's.
        if (has_left > 0 && strtoul(left + 4, nullptr, 10) >= compared) has_left = 0;
        int has_right = Next_State_Line(replay, right, sizeof right);
        if (has_left < 0 || has_right < 0) {
            REPLAY_LOG("%-60s  <-- the %s log's line %s: not compared further", "(a line no run writes)",
                       has_left < 0 ? "RECORD" : "REPLAY",
                       STU_Line_Refusal_Text(has_left < 0 ? -has_left : -has_right));
            mismatches++;
            break;
        }
        if (!has_left && !has_right) break;
        changes++;
        // What is compared is shown.
        const int l = Compared_Length(left, "  dt=");
        const int r = Compared_Length(right, "  elapsed=");
        if (has_left && has_right) {
            const std::string left_random = pressed ? "" : Random_Part(left);
            const std::string right_random = Random_Part(right);
            const char *buttons = strstr(left, " btn=");
            if (buttons != nullptr && atoi(buttons + 5) != 0) pressed = true;
            const bool same_input = l == r && memcmp(left, right, (size_t)l) == 0;
            const bool same_draws = left_random.empty() || left_random == right_random;
            if (same_input && same_draws) {
                REPLAY_LOG("%-60.*s | %-60.*s", l, left, r, right);
                continue;
            }
            if (same_input)
                REPLAY_LOG("%-60.*s | %-60.*s  <-- MISMATCH: the game drew other random numbers (%s | %s)", l, left, r,
                           right, left_random.c_str(), right_random.empty() ? "none" : right_random.c_str());
            else
                REPLAY_LOG("%-60.*s | %-60.*s  <-- MISMATCH", l, left, r, right);
            if (++mismatches > 2) {
                REPLAY_LOG("\n--- Too many mismatches, stopping. ---");
                REPLAY_LOG("--- REPLAY should have been: ---");
                Log_Rest_Of_Record(record, left);
                break;
            }
            continue;
        }
        if (has_left) {
            // A state the playback never reached is no state change compared.
            changes--;
            REPLAY_LOG("%-60.*s | %-60s  <-- REPLAY ended", l, left, "(end)");
            REPLAY_LOG("\n--- REPLAY should have continued with: ---");
            Log_Rest_Of_Record(record, left);
            replay_ended = true;
            break;
        }
        REPLAY_LOG("%-60s | %-60.*s  <-- RECORD ended", "(end)", r, right);
        mismatches++;
        break;
    }
    // The notes of the game, read from the REPLAY log; a playback compared its own as it went.
    std::string &game_fault = notes->game_fault;
    if (replay.file != nullptr && game_fault.empty()) {
        rewind(record);
        rewind(replay.file);
        game_fault = Compare_Notes(record, replay.file, &notes->recorded_any);
    }
    int verdict = REPLAY_VERDICT_MATCH;
    if (!game_fault.empty()) {
        // Another game is no match whatever its input.
        verdict = REPLAY_VERDICT_MISMATCH;
        mismatches++;
        REPLAY_LOG("\n=== %sCOMPARISON DONE: the replay does not match its recording: %s. ===", whose,
                   game_fault.c_str());
    } else if (mismatches > 0) {
        verdict = REPLAY_VERDICT_MISMATCH;
        REPLAY_LOG("\n=== %sCOMPARISON DONE: %d mismatches found in %d state changes. ===", whose, mismatches, changes);
    } else if (file_fault) {
        verdict = REPLAY_VERDICT_INCOMPLETE;
        REPLAY_LOG(
            "\n=== %sREPLAY INCOMPLETE: stopped at frame %u of %u, %s; %d state changes compared, all identical. ===",
            whose, played, count, fault, changes);
    } else if (stopped_short) {
        verdict = REPLAY_VERDICT_INCOMPLETE;
        REPLAY_LOG(
            "\n=== %sREPLAY INCOMPLETE: stopped at frame %u of %u; %d state changes compared, all identical. ===",
            whose, played, count, changes);
    } else if (replay_ended) {
        verdict = REPLAY_VERDICT_INCOMPLETE;
        REPLAY_LOG("\n=== %sREPLAY INCOMPLETE: the replay ended before the recording; %d state changes compared, all "
                   "identical. ===",
                   whose, changes);
    } else if (!notes->recorded_any) {
        // Its input is all a RECORD log without notes holds: the game itself went uncompared.
        verdict = REPLAY_VERDICT_GAME_NOT_COMPARED;
        REPLAY_LOG("\n=== %sNOT COMPARED AS A GAME: %d state changes compared, all identical, but the RECORD log notes "
                   "no game to compare the game with; no match. ===",
                   whose, changes);
    } else {
        REPLAY_LOG("\n=== %sPERFECT MATCH: %d state changes compared, all identical. ===", whose, changes);
    }
    *result = Replay_Result{verdict, played, count, mismatches, changes, fault, game_fault.c_str()};
    fclose(record);
    if (replay.file != nullptr) fclose(replay.file);
    return mismatches;
}

}  // namespace replay

using namespace replay;

int Platform_Replay_Compare_Logs(const char *path)
{
    // The RECORD log is whole for the frames the replay file says it holds.
    FILE *file = stu_fopen_regular(path, "rb");
    if (file == nullptr) {
        REPLAY_LOG("COMPARE: cannot open %s: %s", path, stu_read_error_text(path, errno));
        return -1;
    }
    Replay_Header header;
    Read_Header(file, &header);
    fclose(file);
    Replay_Result result;
    Notes_Outcome notes;
    return Compare_Logs(path, 0, 0, header.frame_count, header.frame_count, nullptr, "", &notes, &result);
}
