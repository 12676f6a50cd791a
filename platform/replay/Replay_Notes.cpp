#include "Replay_Internal.h"

#include <cstring>

#include "Platform_Services.h"

namespace replay {

namespace {

constexpr const char *NOTE_START = "GAME  idx=";
constexpr const char *NOTE_DIGEST = "  digest=";

std::string Digest(void)
{
    char text[80] = "none";
    if (platform_services.game_digest != nullptr) platform_services.game_digest(text, sizeof text);
    return text;
}

void Write_Note(STU_Stream &log, const Game_Note &note)
{
    Log_Printf(log, "%s%-6u  %s%s%s\n", NOTE_START, note.index, note.place.c_str(), NOTE_DIGEST, note.digest.c_str());
}

// A note line as Write_Note writes it (its line end taken off): 1 with the note.
int Read_Note(const char *line, Game_Note *note)
{
    if (strncmp(line, NOTE_START, strlen(NOTE_START)) != 0) return 0;
    const char *at = line + strlen(NOTE_START);
    char *end = nullptr;
    const unsigned long index = strtoul(at, &end, 10);
    if (end == at || index > UINT32_MAX) return 0;
    while (*end == ' ') end++;
    const char *digest = strstr(end, NOTE_DIGEST);
    if (digest == nullptr) return 0;
    note->index = (uint32_t)index;
    note->place.assign(end, (size_t)(digest - end));
    note->digest = digest + strlen(NOTE_DIGEST);
    return 1;
}

// A log's next note: 1; 0 at its end, or at a line no run writes (too long, a NUL byte, cut short
// without its line end: a note cut inside its digest is none, never a note of another game).
int Next_Recorded_Note(FILE *log, Game_Note *note)
{
    char line[STU_LINE_MAX];
    while (Next_Log_Line(log, line, sizeof line) > 0)
        if (Read_Note(line, note)) return 1;
    return 0;
}

// The playback's game parts from its recording's here: said once, in the log and for the verdict.
void Part(const std::string &why)
{
    if (!m_play.game_fault.empty()) return;
    m_play.game_fault = why;
    REPLAY_ERROR("REPLAY: %s does not match its recording: %s", m_play.path, why.c_str());
    Log_Printf(m_play.log, "PLAY PARTED  %s\n", why.c_str());
}

// Where a played note parts from the recorded one ("" where they agree); recorded null: the
// recording noted nothing more.
std::string Parting(const Game_Note *recorded, const Game_Note &played)
{
    const std::string frame = std::to_string(played.index);
    if (recorded == nullptr)
        return "at frame " + frame + " the replay's game reached \"" + played.place +
               "\", where the recording's reached nothing more";
    if (recorded->index == played.index && recorded->place == played.place && recorded->digest == played.digest)
        return "";
    if (recorded->index == played.index && recorded->place == played.place)
        return "at frame " + frame + ", \"" + played.place + "\", the game differs from the recording's (digest " +
               played.digest + ", recorded " + recorded->digest + ")";
    return "at frame " + frame + " the replay's game reached \"" + played.place +
           "\", where the recording's reached \"" + recorded->place + "\" at frame " + std::to_string(recorded->index);
}

std::string Left_Over(const Game_Note &recorded)
{
    return "the recording's game reached \"" + recorded.place + "\" at frame " + std::to_string(recorded.index) +
           ", which the replay's never did";
}

// The RECORD log's next note, held until the playback makes its own: false when the log holds no
// more (or the playback reads none: no RECORD log).
bool Held_Note(void)
{
    if (m_play.note_held) return true;
    if (m_play.record_log == nullptr || m_play.notes_absent) return false;
    m_play.note_held = Next_Recorded_Note(m_play.record_log, &m_play.next_note) != 0;
    return m_play.note_held;
}

// Compares the playback's note with its recording's next: true while the two games agree.
bool Same_As_Recorded(const Game_Note &played)
{
    if (m_play.record_log == nullptr || m_play.notes_absent || !m_play.game_fault.empty())
        return m_play.game_fault.empty();
    const bool more = Held_Note();
    m_play.note_held = false;
    // What a cut log no longer holds is not known to differ.
    if (!more && m_play.record_log_cut) return true;
    const std::string why = Parting(more ? &m_play.next_note : nullptr, played);
    if (why.empty()) return true;
    Part(why);
    return false;
}

}  // namespace

void Start_Notes(void)
{
    m_play.note_held = false;
    m_play.notes_absent = false;
    if (m_play.record_log == nullptr || Held_Note()) return;
    m_play.notes_absent = true;
    REPLAY_LOG("REPLAY: the RECORD log of %s holds no note of the game: it is compared by its input alone, and is no "
               "match",
               m_play.path);
}

bool Notes_Made_By(uint32_t next_index)
{
    if (!m_play.game_fault.empty()) return false;
    if (!Held_Note()) return true;
    // A note of the world is made between two passes, before the frame of its index; the note of a
    // quit in the pass of its frame, and that of the stop by the stop.
    const Game_Note &note = m_play.next_note;
    const bool in_its_pass = note.place == REPLAY_NOTE_AT_QUIT || note.place == REPLAY_NOTE_AT_STOP;
    if (note.index > next_index || (in_its_pass && note.index == next_index)) return true;
    Part(Left_Over(note));
    return false;
}

void Note_Game_At_Stop(void)
{
    Game_Note note = {0, REPLAY_NOTE_AT_STOP, Digest()};
    if (m_record.active) {
        note.index = m_record.frames;
        Write_Note(m_record.log, note);
        return;
    }
    if (!m_play.active || !m_play.game_fault.empty()) return;
    note.index = m_play.next_index;
    Write_Note(m_play.log, note);
    Same_As_Recorded(note);
}

std::string Compare_Notes(FILE *record_log, FILE *replay_log, bool *recorded_any)
{
    Game_Note recorded;
    Game_Note played;
    *recorded_any = false;
    for (;;) {
        const bool more_recorded = Next_Recorded_Note(record_log, &recorded) != 0;
        const bool more_played = Next_Recorded_Note(replay_log, &played) != 0;
        if (!*recorded_any && !more_recorded) return "";
        *recorded_any = true;
        if (!more_recorded && !more_played) return "";
        if (!more_played) return Left_Over(recorded);
        const std::string why = Parting(more_recorded ? &recorded : nullptr, played);
        if (!why.empty()) return why;
    }
}

}  // namespace replay

using namespace replay;

void Platform_Replay_Register_Game_Digest_Callback(void (*digest)(char *text, size_t size))
{
    Platform_Services services = platform_services;
    services.game_digest = digest;
    Platform_Set_Services(services);
}

void Platform_Replay_Note_Game(const char *place)
{
    if (place == nullptr) return;
    if (m_record.active && m_record.file.file != nullptr) {
        if (!m_record.begun && !Begin_Recording()) return;
        Write_Note(m_record.log, Game_Note{m_record.frames, place, Digest()});
        Keep_Recording_Whole();
        return;
    }
    if (!m_play.active || m_play.file == nullptr || !m_play.game_fault.empty()) return;
    if (!m_play.log_begun) Begin_Play_Log();
    const Game_Note note = {m_play.next_index, place, Digest()};
    Write_Note(m_play.log, note);
    // Known not to match: the playback ends here rather than play on through another game.
    if (!Same_As_Recorded(note)) Platform_Replay_Stop();
}
