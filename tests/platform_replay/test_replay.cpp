#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "File_Size_Limit.h"
#include "Log_Capture.h"
#include "Platform_Services.h"
#include "Replay.h"
#include "STU_File.h"
#include "STU_GRAF.h"
#include "Test_Temp_Dir.h"
#include "sdl2_PFL.h"

namespace {

uint64_t m_now = 1000;
uint64_t Clock(void) { return m_now; }

int16_t m_pointer_x = 0;
int16_t m_pointer_y = 0;
std::vector<int> m_handler_buttons;
void Handler(int16_t buttons, int16_t wx, int16_t wy) { m_handler_buttons.push_back(buttons); }

// The generator's state follows the seed last given to it; a test moves it as a game's draws
// would, and moves the field under the pointer as another screen would.
uint32_t m_seed = 0;
uint32_t m_draws = 0;
int m_field_left = 100;
uint32_t Get_Seed(void) { return m_seed + 4242 + m_draws; }
void Set_Seed(uint32_t seed) { m_seed = seed; }
void Field_Log(char *text, size_t size, int x, int y)
{
    if (x >= m_field_left)
        snprintf(text, size, "  field[1]=(%d,0)-(319,199)", m_field_left);
    else
        snprintf(text, size, "%s", "");
}

class Replay : public testing::Test {
protected:
    Test_Temp_Dir dir;
    void SetUp() override
    {
        m_now = 1000;
        m_seed = 0;
        m_draws = 0;
        m_field_left = 100;
        m_handler_buttons.clear();
        Platform_Replay_Set_Clock(Clock);
        Platform_Services services = {};
        services.user_mouse_handler = Handler;
        services.pointer_x = &m_pointer_x;
        services.pointer_y = &m_pointer_y;
        services.get_random_seed = Get_Seed;
        services.set_random_seed = Set_Seed;
        services.field_log = Field_Log;
        Platform_Set_Services(services);
        Platform_Keyboard_Buffer_Clear();
        key_pressed = 0;
    }
    void TearDown() override
    {
        Platform_Record_Stop();
        Platform_Replay_Stop();
        Platform_Set_Services({});
    }

    // One event pass while recording: the state, then the frame, 50 ms apart.
    void Frame(int x, int y, int buttons, std::vector<int32_t> keys = {})
    {
        m_pointer_x = (int16_t)x;
        m_pointer_y = (int16_t)y;
        platform_frame_mouse_buttons = (uint16_t)buttons;
        for (int32_t k : keys) Platform_Keyboard_Buffer_Add_Key_Press(k & 0xFF, k & 0x7FFF0000, (k >> 8) & 0xFF);
        Platform_Hand_Over_Held_Key();
        Replay_Capture_Frame();
        Platform_Keyboard_Buffer_Clear();
        key_pressed = 0;
        platform_frame_mouse_buttons = 0;
        m_now += 50;
    }

    std::string Record_Sample()
    {
        std::string path = dir / "game.rpl";
        EXPECT_EQ(Platform_Record_Start(path.c_str()), 0);
        Frame(10, 20, 0);
        Frame(10, 20, 0);
        Frame(10, 20, 0);
        Frame(150, 90, 1);
        Frame(150, 90, 0, {97 | (97 << 8), 98 | (66 << 8) | 0x10000});
        Frame(150, 90, 0);
        Platform_Record_Stop();
        return path;
    }
};

std::vector<std::string> Lines(const std::string &path)
{
    std::vector<std::string> lines;
    std::stringstream in(Read_Text(path));
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// Where a log is cut: the start of its line back lines before its last (0: the last line).
size_t Line_Start(const std::string &log, int back)
{
    size_t at = log.size() - 1;
    for (int i = 0; i <= back; i++) at = log.rfind('\n', at - 1);
    return at + 1;
}

// The text with each line end made CR LF, as a copy through another system leaves it.
std::string With_Crlf(const std::string &text)
{
    std::string out;
    for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

// The text with its line of index line (from 0) put in place of what stood there.
std::string With_Header_Line(const std::string &text, int line, const std::string &put)
{
    size_t at = 0;
    for (int i = 0; i < line; i++) at = text.find('\n', at) + 1;
    return text.substr(0, at) + put + text.substr(text.find('\n', at));
}

// A replay file's header as a recording writes it, for frames frames.
std::string Header(size_t frames)
{
    return "# Tolva Replay v2\n# random_seed=0\n# screen_scale=1\n# scale_mode=integer\n# aspect_ratio=16:10\n"
           "# frame_count=" +
           std::to_string(frames) +
           "\n# idx,timestamp_ms,delta_ms,mouse_x,mouse_y,mouse_buttons,key_pressed,key_count,keys...\n";
}

// While set, emptying a file fails with this error, as on a file system that refuses it.
int m_truncate_error = 0;

}  // namespace

// Stands in for the system's ftruncate in this program, so that emptying a file can be made to fail.
extern "C" int ftruncate(int fd, off_t length) noexcept
{
    if (m_truncate_error != 0) {
        errno = m_truncate_error;
        return -1;
    }
    return (int)syscall(SYS_ftruncate, fd, length);
}

TEST_F(Replay, RecordingWritesHeaderFramesAndRuns)
{
    std::string path = Record_Sample();
    EXPECT_EQ(Platform_Record_Failed(), 0);
    std::vector<std::string> lines = Lines(path);
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[0], "# Tolva Replay v2");
    // The seed the recording gave the generator at its start, not the generator's state then.
    EXPECT_NE(m_seed, 0u);
    EXPECT_NE(m_seed, Get_Seed());
    EXPECT_EQ(lines[1], "# random_seed=" + std::to_string(m_seed));
    EXPECT_EQ(lines[5], "# frame_count=6         ");
    EXPECT_EQ(lines[6], "# idx,timestamp_ms,delta_ms,mouse_x,mouse_y,mouse_buttons,key_pressed,key_count,keys...");
    EXPECT_EQ(lines[7], "0,0,0,10,20,0,0,0");
    EXPECT_EQ(lines[10], "3,150,50,150,90,1,0,0");
    // Two presses in one pass: the pass hands the game the first, the next pass the second, each
    // in the frame of the pass that handed it over.
    EXPECT_EQ(lines[11], std::string("4,200,50,150,90,0,1,1,").append(std::to_string(97 | (97 << 8))));
    EXPECT_EQ(lines[12], std::string("5,250,50,150,90,0,1,1,").append(std::to_string(98 | (66 << 8) | 0x10000)));

    std::string log = Read_Text(dir / "game-RECORD.log");
    EXPECT_NE(log.find("# mode=RECORD  file=" + path), std::string::npos);
    EXPECT_NE(log.find("REC  idx=0     ..2       mouse=( 10, 20) btn=0  key=0  (3 frames, no change)"),
              std::string::npos);
    EXPECT_NE(log.find("REC  idx=3       mouse=(150, 90) btn=1  key=0  (1 frame)"), std::string::npos);
    EXPECT_NE(
        log.find("idx=3      t=150       mouse=(150, 90) btn=1  key=0 sccc=0x0000  dt=50  field[1]=(100,0)-(319,199)"),
        std::string::npos);
}

// Each event pass takes the next recorded frame whatever the clock says: a playback far slower
// or far faster than the recording delivers every input on the pass it was recorded on.
TEST_F(Replay, PlaybackInjectsOneFramePerPassAndMatchesTheRecording)
{
    struct Case {
        const char *name;
        uint64_t step;  // playback milliseconds between passes; the recording's were 50
    };
    const Case cases[] = {{"as recorded", 50}, {"a loaded machine", 900}, {"a fast machine", 0}};
    std::string path = Record_Sample();
    const uint32_t recorded_seed = m_seed;
    for (const Case &c : cases) {
        m_now = 5000;
        m_seed = 0;
        m_handler_buttons.clear();
        Platform_Keyboard_Buffer_Clear();
        key_pressed = 0;
        ASSERT_EQ(Platform_Replay_Start(path.c_str()), 0) << c.name;
        EXPECT_EQ(m_seed, recorded_seed);
        EXPECT_EQ(Platform_Record_Start((dir / "other.rpl").c_str()), -1);
        for (int pass = 0; pass < 3; pass++) {
            ASSERT_EQ(Replay_Inject_Frame(), 1) << c.name;
            EXPECT_EQ(m_pointer_x, 10) << c.name << " pass " << pass;
            EXPECT_EQ(Platform_Keyboard_Buffer_Pending_Count(), 0) << c.name << " pass " << pass;
            m_now += c.step;
        }
        EXPECT_TRUE(m_handler_buttons.empty() || m_handler_buttons.back() == 0) << c.name;
        ASSERT_EQ(Replay_Inject_Frame(), 1);  // pass 3: the click
        EXPECT_EQ(m_pointer_x, 150) << c.name;
        EXPECT_EQ(m_handler_buttons.back(), 1) << c.name;
        EXPECT_EQ(Platform_Keyboard_Buffer_Pending_Count(), 0) << c.name;
        m_now += c.step;
        ASSERT_EQ(Replay_Inject_Frame(), 1);  // pass 4: the first key, not a pass sooner or later
        EXPECT_EQ(key_pressed, 1) << c.name;
        EXPECT_EQ(Platform_Keyboard_Buffer_Pending_Count(), 1) << c.name;
        EXPECT_EQ(Platform_Keyboard_Buffer_Peek_Latest(), 97 | (97 << 8)) << c.name;
        m_now += c.step;
        ASSERT_EQ(Replay_Inject_Frame(), 1);  // pass 5: the second
        EXPECT_EQ(Platform_Keyboard_Buffer_Pending_Count(), 2) << c.name;
        EXPECT_EQ(Platform_Keyboard_Buffer_Peek_Latest(), 98 | (66 << 8) | 0x10000) << c.name;
        ASSERT_EQ(Replay_Inject_Frame(), 0) << c.name;  // frames used up: playback stops
        EXPECT_EQ(Platform_Replay_Active(), 0);
        const Replay_Result *result = Platform_Replay_Last_Result();
        EXPECT_EQ(result->verdict, REPLAY_VERDICT_MATCH) << c.name;
        EXPECT_EQ(result->frames_played, 6u) << c.name;
        EXPECT_EQ(result->frame_count, 6u);

        std::string log = Read_Text(dir / "game-REPLAY.log");
        EXPECT_NE(log.find("PLAY CLICK  btn=1"), std::string::npos);
        EXPECT_NE(log.find("PLAY KBD_BUF packed=0x00014262  orv_key=98  char=0x42  mod=0x10000"), std::string::npos);
        EXPECT_EQ(Platform_Replay_Compare_Logs(path.c_str()), 0) << c.name;
    }
}

// A recording starts from a seed of its own, taken from the clock and given to the generator; while
// it runs, every clock seeding of the game takes that seed, and so does a playback of the file,
// started from the header's seed. Outside both the game seeds from its clock. Without a set-seed
// callback the header says 0.
TEST_F(Replay, ClockSeedingsFollowTheRecordingsSeedInItsPlayback)
{
    uint32_t seed = 0;
    EXPECT_EQ(Platform_Replay_Clock_Seed(&seed), 0);
    const std::string path = dir / "seeded.rpl";
    ASSERT_EQ(Platform_Record_Start(path.c_str()), 0);
    const uint32_t recorded_seed = m_seed;
    EXPECT_NE(recorded_seed, 0u);
    std::vector<uint32_t> recorded;
    for (int k = 0; k < 3; k++) {
        ASSERT_EQ(Platform_Replay_Clock_Seed(&seed), 1);
        recorded.push_back(seed);
    }
    Frame(10, 20, 0);
    Platform_Record_Stop();
    EXPECT_EQ(Platform_Replay_Clock_Seed(&seed), 0);
    EXPECT_EQ(Lines(path)[1], "# random_seed=" + std::to_string(recorded_seed));
    for (uint32_t value : recorded) EXPECT_EQ(value, recorded_seed);

    m_seed = 0;
    ASSERT_EQ(Platform_Replay_Start(path.c_str()), 0);
    EXPECT_EQ(m_seed, recorded_seed);
    for (uint32_t value : recorded) {
        ASSERT_EQ(Platform_Replay_Clock_Seed(&seed), 1);
        EXPECT_EQ(seed, value);
    }
    while (Replay_Inject_Frame() == 1) {
    }
    EXPECT_EQ(Platform_Replay_Last_Result()->verdict, REPLAY_VERDICT_MATCH);
    EXPECT_EQ(Platform_Replay_Clock_Seed(&seed), 0);

    Platform_Services services = platform_services;
    services.set_random_seed = nullptr;
    Platform_Set_Services(services);
    ASSERT_EQ(Platform_Record_Start(path.c_str()), 0);
    Frame(10, 20, 0);
    Platform_Record_Stop();
    EXPECT_EQ(Lines(path)[1], "# random_seed=0");
}

// The run ends before the recording's last frames: the state changes compared agree, but the
// frames after them were never replayed.
TEST_F(Replay, PlaybackStoppedBeforeItsLastFrameIsNoMatch)
{
    std::string path = dir / "idle.rpl";
    ASSERT_EQ(Platform_Record_Start(path.c_str()), 0);
    for (int i = 0; i < 5; i++) Frame(10, 20, 0);
    Platform_Record_Stop();

    ASSERT_EQ(Platform_Replay_Start(path.c_str()), 0);
    EXPECT_EQ(Platform_Replay_Last_Result()->verdict, REPLAY_VERDICT_NONE);
    ASSERT_EQ(Replay_Inject_Frame(), 1);
    m_now += 10000;
    ASSERT_EQ(Replay_Inject_Frame(), 1);  // frame 1 however late
    Platform_Replay_Stop();               // as the exit path does
    const Replay_Result *result = Platform_Replay_Last_Result();
    EXPECT_EQ(result->verdict, REPLAY_VERDICT_INCOMPLETE);
    EXPECT_EQ(result->frames_played, 3u) << "one idle frame left over counts; the two after it do not";
    EXPECT_EQ(result->frame_count, 5u);
    EXPECT_EQ(result->mismatches, 0);
    EXPECT_EQ(result->state_changes, 1);

    // Without its RECORD log the playback cannot be compared.
    std::filesystem::remove(dir / "idle-RECORD.log");
    ASSERT_EQ(Platform_Replay_Start(path.c_str()), 0);
    for (int i = 0; i < 5; i++) ASSERT_EQ(Replay_Inject_Frame(), 1);
    ASSERT_EQ(Replay_Inject_Frame(), 0);
    EXPECT_EQ(Platform_Replay_Last_Result()->verdict, REPLAY_VERDICT_NOT_COMPARED);
    EXPECT_EQ(Platform_Replay_Last_Result()->frames_played, 5u);
}

// The recorded run's last passes still showed the key that ended it; the replayed program ended
// sooner. Those frames repeat the last state: the replay is complete. A key never injected is not.
TEST_F(Replay, ALastFrameRepeatingTheEndingKeyCountsAsPlayed)
{
    std::string path = dir / "quit.rpl";
    ASSERT_EQ(Platform_Record_Start(path.c_str()), 0);
    Frame(10, 20, 0);
    Frame(10, 20, 0, {113 | (113 << 8)});
    Frame(10, 20, 0, {113 | (113 << 8)});
    Platform_Record_Stop();
    ASSERT_EQ(Platform_Replay_Start(path.c_str()), 0);
    ASSERT_EQ(Replay_Inject_Frame(), 1);
    ASSERT_EQ(Replay_Inject_Frame(), 1);  // the key; the program ends before the next pass
    Platform_Replay_Stop();
    EXPECT_EQ(Platform_Replay_Last_Result()->verdict, REPLAY_VERDICT_MATCH);
    EXPECT_EQ(Platform_Replay_Last_Result()->frames_played, 3u);
    EXPECT_NE(Read_Text(dir / "quit-REPLAY.log").find("PLAY END    1 frames repeat the last state (idx 2..2)"),
              std::string::npos);

    ASSERT_EQ(Platform_Replay_Start(path.c_str()), 0);
    ASSERT_EQ(Replay_Inject_Frame(), 1);
    Platform_Replay_Stop();
    EXPECT_EQ(Platform_Replay_Last_Result()->verdict, REPLAY_VERDICT_INCOMPLETE);
    EXPECT_EQ(Platform_Replay_Last_Result()->frames_played, 1u);
    EXPECT_EQ(Platform_Replay_Last_Result()->state_changes, 1) << "the key the playback never reached is not one";

    // The program ends on the key, the playback stopped by its way out: the file ends with the last
    // of the header's frames, and a line after it is looked for then too.
    Write_Text(path, Read_Text(path) + "2,100,50,10,20,0,1,1,29041\n");
    ASSERT_EQ(Platform_Replay_Start(path.c_str()), 0);
    for (int i = 0; i < 3; i++) ASSERT_EQ(Replay_Inject_Frame(), 1);
    Platform_Replay_Stop();
    EXPECT_EQ(Platform_Replay_Last_Result()->verdict, REPLAY_VERDICT_INCOMPLETE);
    EXPECT_STREQ(Platform_Replay_Last_Result()->file_fault,
                 "line 11 is a line after the last of the header's 3 frames");

    std::string held = dir / "held.rpl";
    ASSERT_EQ(Platform_Record_Start(held.c_str()), 0);
    Frame(10, 20, 0);
    for (int i = 0; i < 4; i++) Frame(10, 20, 0, {113 | (113 << 8)});
    Platform_Record_Stop();
    ASSERT_EQ(Platform_Replay_Start(held.c_str()), 0);
    ASSERT_EQ(Replay_Inject_Frame(), 1);
    ASSERT_EQ(Replay_Inject_Frame(), 1);  // the key; three recorded passes more showed it
    Platform_Replay_Stop();
    EXPECT_EQ(Platform_Replay_Last_Result()->verdict, REPLAY_VERDICT_MATCH);
    EXPECT_EQ(Platform_Replay_Last_Result()->frames_played, 5u);
}

// A slow start-up puts the first frame seconds after the recording began; the log's playback
// clock starts at the first event pass from that frame's time.
TEST_F(Replay, PlaybackLogsTimeFromTheFirstFrame)
{
    std::string path = dir / "late.rpl";
    Write_Text(path, Header(3) + ""
                                 "0,3924,3924,10,10,0,0,0\n"
                                 "1,4225,301,20,20,0,0,0\n"
                                 "2,4337,112,30,30,0,0,0\n");
    ASSERT_EQ(Platform_Replay_Start(path.c_str()), 0);
    ASSERT_EQ(Replay_Inject_Frame(), 1);
    EXPECT_EQ(m_pointer_x, 10);
    m_now += 7;
    ASSERT_EQ(Replay_Inject_Frame(), 1);
    EXPECT_EQ(m_pointer_x, 20);
    ASSERT_EQ(Replay_Inject_Frame(), 1);
    EXPECT_EQ(m_pointer_x, 30);
    Platform_Replay_Stop();
    std::string log = Read_Text(dir / "late-REPLAY.log");
    EXPECT_NE(log.find("idx=0      t=3924      mouse=( 10, 10) btn=0  key=0 sccc=0x0000  elapsed=3924"),
              std::string::npos);
    EXPECT_NE(log.find("idx=1      t=4225      mouse=( 20, 20) btn=0  key=0 sccc=0x0000  elapsed=3931"),
              std::string::npos);
}

TEST_F(Replay, RefusedAndShortFiles)
{
    std::string v1 = dir / "old.rpl";
    Write_Text(v1, "# Tolva Replay v1\n# frame_count=1\n0,0,0,1,1,0,0,0\n");
    EXPECT_EQ(Platform_Replay_Start(v1.c_str()), -1);
    EXPECT_STREQ(Platform_Replay_Start_Error(),
                 "is not a Tolva replay file (its first line is not \"# Tolva Replay v2\")");
    EXPECT_EQ(Platform_Replay_Start((dir / "missing.rpl").c_str()), -1);
    EXPECT_STREQ(Platform_Replay_Start_Error(), "cannot be opened (No such file or directory)");
    EXPECT_EQ(Platform_Replay_Start(dir.path.c_str()), -1);
    EXPECT_STREQ(Platform_Replay_Start_Error(), "is not a regular file (a folder)");
    EXPECT_EQ(Platform_Replay_Start("/dev/zero"), -1);
    EXPECT_STREQ(Platform_Replay_Start_Error(), "is not a regular file (a device)");

    // An empty file, or one cut before its recording stopped, is said as that: a recording killed
    // holds its frames after the "# frame_count=0" its stop would have overwritten.
    const std::string header =
        "# Tolva Replay v2\n# random_seed=7\n# screen_scale=2\n# scale_mode=fit\n"
        "# aspect_ratio=square\n# frame_count=0         \n"
        "# idx,timestamp_ms,delta_ms,mouse_x,mouse_y,mouse_buttons,key_pressed,key_count,keys...\n";
    const std::string frames = "0,0,0,1,1,0,0,0\n1,16,16,1,1,0,0,0\n";
    const std::string cut_header = "was cut (it ends inside its header)";
    const std::string long_line = std::string("its line 2 ") + STU_Line_Refusal_Text(STU_LINE_TOO_LONG);
    std::string shown_bytes;
    for (int i = 0; i < 20; i++) shown_bytes += "\\x01";
    const std::string comment_damage =
        "header line 2 is damaged: no recording writes a header line \"# " + std::string(78, 'x') + "...\"";
    const std::string aspect_damage =
        "header line 5 is damaged: aspect_ratio \"" + shown_bytes + "...\" is not a name as a recording writes it";
    struct Case {
        const char *name;
        std::string text;
        const char *why;  // null: played
    };
    const Case cases[] = {
        {"empty", "", "is empty"},
        {"cut inside its first line", "# Tolva Re", cut_header.c_str()},
        {"cut at the end of its first line", "# Tolva Replay v2", cut_header.c_str()},
        {"cut after its third line", header.substr(0, header.find("# scale_mode")), cut_header.c_str()},
        {"cut inside its last header line", header.substr(0, header.size() - 3), cut_header.c_str()},
        {"killed", header + "0,0,0,1,1,0,0,0\n1,16,16,1,1,0,0,0\n",
         "was cut (its recording did not finish: its frames follow \"# frame_count=0\")"},
        {"another first line", "# Tolva\n", "is not a Tolva replay file (its first line is not \"# Tolva Replay v2\")"},
        {"a recording of no frame", header, nullptr},
        // A line past the limit is refused where the limit falls: read in pieces, its tail would be
        // taken for a frame line.
        {"a header line too long", "# Tolva Replay v2\n# " + std::string(STU_LINE_MAX, 'x') + "\n" + header.substr(18),
         long_line.c_str()},
        {"no line end after the first line", "# Tolva Replay v2\n" + std::string(3 * STU_LINE_MAX, '\0'),
         long_line.c_str()},
        // A recording writes no other header line: one there is damage, never a comment passed over.
        {"a line no recording writes among the header's",
         header.substr(0, 18) + "# " + std::string(600, 'x') + "\n" + header.substr(18), comment_damage.c_str()},
        {"a magic line of another version", "# Tolva Replay v23\n" + header.substr(18) + frames,
         "is not a Tolva replay file (its first line is not \"# Tolva Replay v2\")"},
        {"a legend with a field missing",
         With_Header_Line(header, 6, "# idx,timestamp_ms,delta_ms,mouse_x,mouse_y,mouse_buttons") + frames,
         "header line 7 is damaged: no recording writes a header line \"# idx,timestamp_ms,delta_ms,mouse_x,mouse_y,"
         "mouse_buttons\""},
        {"a misspelt frame count", With_Header_Line(header, 5, "# frame_coun=2") + frames,
         "header line 6 is damaged: no recording writes a header line \"# frame_coun=2\""},
        // A setting's line is read only as a recording writes it, and each setting once: another
        // is said as what is wrong with the file, never read as a count that plays it otherwise.
        {"a frame count past 32 bits", With_Header_Line(header, 5, "# frame_count=4294967296") + frames,
         "header line 6 is damaged: frame_count \"4294967296\" is out of range (0 to 4294967295)"},
        {"a frame count with a letter after it", With_Header_Line(header, 5, "# frame_count=2x") + frames,
         "header line 6 is damaged: frame_count \"2x\" is not a number as a recording writes it"},
        {"a frame count with a sign", With_Header_Line(header, 5, "# frame_count=+2        ") + frames,
         "header line 6 is damaged: frame_count \"+2        \" is not a number as a recording writes it"},
        {"a second frame count", With_Header_Line(header, 6, "# frame_count=2") + frames,
         "header line 7 is damaged: a second frame_count line"},
        {"a seed with a minus", With_Header_Line(header, 1, "# random_seed=-7") + frames,
         "header line 2 is damaged: random_seed \"-7\" is not a number as a recording writes it"},
        {"a scale mode of two words", With_Header_Line(header, 3, "# scale_mode=fit wide") + frames,
         "header line 4 is damaged: scale_mode \"fit wide\" is not a name as a recording writes it"},
        // What the file holds is shown shortened, its escapes counted, never the reason after it.
        {"an aspect ratio of control bytes",
         With_Header_Line(header, 4, "# aspect_ratio=" + std::string(100, '\x01')) + frames, aspect_damage.c_str()},
        {"a frame count padded as recorded, its lines in CR LF",
         With_Crlf(With_Header_Line(header, 5, "# frame_count=2         ") + frames), nullptr},
    };
    for (const Case &c : cases) {
        const std::string path = dir / "short.rpl";
        Write_Text(path, c.text);
        Log_Capture log;
        EXPECT_EQ(Platform_Replay_Start(path.c_str()), c.why != nullptr ? -1 : 0) << c.name;
        const std::string text = log.Finish();
        if (c.why == nullptr) {
            while (Replay_Inject_Frame() == 1) {
            }
            EXPECT_EQ(Platform_Replay_Last_Result()->frames_played, Platform_Replay_Last_Result()->frame_count)
                << c.name;
            EXPECT_STREQ(Platform_Replay_Last_Result()->file_fault, "") << c.name;
            continue;
        }
        EXPECT_STREQ(Platform_Replay_Start_Error(), c.why) << c.name;
        EXPECT_EQ(Platform_Replay_Active(), 0) << c.name;
        EXPECT_NE(text.find(path), std::string::npos) << c.name << text;
    }

    // The header is the seven lines a recording writes, in their order: one missing, or two
    // swapped, is no header of a recording, never played as one.
    const std::string frame = "0,0,0,1,1,0,0,0\n";
    const std::string whole = Header(1);
    const std::string swapped =
        With_Header_Line(With_Header_Line(whole, 3, "# aspect_ratio=16:10"), 4, "# scale_mode=integer");
    const Case order_cases[] = {
        {"no header after the first line", "# Tolva Replay v2\n" + frame,
         "header line 2 is damaged: a frame line stands where a recording writes its random_seed line"},
        {"no legend", whole.substr(0, whole.find("# idx,")) + frame,
         "header line 7 is damaged: a frame line stands where a recording writes its legend"},
        {"no aspect ratio",
         whole.substr(0, whole.find("# aspect_ratio")) + whole.substr(whole.find("# frame_count")) + frame,
         "header line 5 is damaged: the frame_count line stands where a recording writes its aspect_ratio line"},
        {"two settings swapped", swapped + frame,
         "header line 4 is damaged: the aspect_ratio line stands where a recording writes its scale_mode line"},
        {"the legend before the frame count",
         whole.substr(0, whole.find("# frame_count")) + whole.substr(whole.find("# idx,")) + frame,
         "header line 6 is damaged: the legend stands where a recording writes its frame_count line"},
        {"a NUL byte in a setting's line",
         With_Header_Line(whole, 1, std::string("# random_seed=0\0\n# x", 20)) + frame,
         "header line 2 holds a NUL byte"},
        {"as written", whole + frame, nullptr},
    };
    for (const Case &c : order_cases) {
        const std::string path = dir / "order.rpl";
        Write_Text(path, c.text);
        EXPECT_EQ(Platform_Replay_Start(path.c_str()), c.why != nullptr ? -1 : 0) << c.name;
        if (c.why == nullptr) {
            Platform_Replay_Stop();
            continue;
        }
        EXPECT_STREQ(Platform_Replay_Start_Error(), c.why) << c.name;
    }
}

TEST_F(Replay, DamagedFrameLinesAreClampedOrEndPlayback)
{
    std::string path = dir / "damaged.rpl";
    Write_Text(path, Header(2) + ""
                                 "0,0,0,900,-40,0,0,0\n"  // an off-screen position
                                 "1,0,0,5,5,0,0,1,98\n");
    ASSERT_EQ(Platform_Replay_Start(path.c_str()), 0);
    ASSERT_EQ(Replay_Inject_Frame(), 1);
    EXPECT_EQ(m_pointer_x, 319);
    EXPECT_EQ(m_pointer_y, 0);
    EXPECT_EQ(Platform_Keyboard_Buffer_Pending_Count(), 0);
    ASSERT_EQ(Replay_Inject_Frame(), 1);
    EXPECT_EQ(Platform_Keyboard_Buffer_Peek_Latest(), 98);
    Platform_Replay_Stop();

    // A line that is not a frame line as a recording writes it ends the playback there, before
    // anything of it is played, said with its number and what is wrong with it: fields of decimal
    // digits without a leading zero, a minus only on the pointer's position, each value one the
    // recorded state can take, the key exactly when the key count is 1 (and no key of 0, a press of
    // no key that the state lines compared would not show), the frame's own index, then the line
    // end. Without its line end, the file's last line is cut, whatever it holds.
    struct Case {
        std::string line;
        std::string why;
        std::string shown = "";  // the line as the log shows it (up to a NUL byte), when not as it is
    };
    const Case cases[] = {
        {"1,0", "has 2 fields; a frame line has 8, or 9 with its key"},
        {"1,0,0,5,5,0,0", "has 7 fields; a frame line has 8, or 9 with its key"},
        {"1,0,0,5,5,0,0,", "has key_count \"\", which is empty"},
        {"1,0,0,5,5,0,0,1", "has key count 1 without its key"},
        {"1,0,0,5,5,0,0,1,", "has keys \"\", which is empty"},
        {"1,0,0,5,5,0,0,1,0", "has key count 1 without its key (the key is 0)"},
        {"1,0,0,5,5,0,0,0,98", "has a key after key count 0"},
        {"1,0,0,5,5,0,0,1,98,", "has 10 fields; a frame line has 8, or 9 with its key"},
        {"1,0,0,5,5,0,0,2,98", "has key_count \"2\", which is out of range (0 to 1)"},
        {"1,0,0,5,5,0,0,0\r\r", "has key_count \"0\\r\", which is not a number as a recording writes it",
         "1,0,0,5,5,0,0,0\\r\\r"},
        {"1,0,0,5,5,0,0,0\t", "has key_count \"0\\t\", which is not a number as a recording writes it",
         "1,0,0,5,5,0,0,0\\t"},
        {"1,0,0,5,5,0,0,0 ", "has key_count \"0 \", which is not a number as a recording writes it"},
        {"1,0,0,+5,5,0,0,0", "has mouse_x \"+5\", which is not a number as a recording writes it"},
        {"1,0,0,5, 5,0,0,0", "has mouse_y \" 5\", which is not a number as a recording writes it"},
        {"1,0,0,05,5,0,0,0", "has mouse_x \"05\", which has a leading zero"},
        {"01,0,0,5,5,0,0,0", "has idx \"01\", which has a leading zero"},
        {"1,0,0,-0,5,0,0,0", "has mouse_x \"-0\", which is not a number as a recording writes it"},
        {"1,0,0,5,5,-1,0,0", "has mouse_buttons \"-1\", which is not a number as a recording writes it"},
        {"1,-4,0,5,5,0,0,0", "has timestamp_ms \"-4\", which is not a number as a recording writes it"},
        {"1,0,0,40000,5,0,0,0", "has mouse_x \"40000\", which is out of range (-32768 to 32767)"},
        {"1,0,0,5,-32769,0,0,0", "has mouse_y \"-32769\", which is out of range (-32768 to 32767)"},
        {"1,0,0,5,5,65536,0,0", "has mouse_buttons \"65536\", which is out of range (0 to 65535)"},
        {"1,0,0,5,5,0,256,0", "has key_pressed \"256\", which is out of range (0 to 255)"},
        {"1,18446744073709551616,0,5,5,0,0,0",
         "has timestamp_ms \"18446744073709551616\", which is out of range (0 to 18446744073709551615)"},
        {"1,0,0,5,5,0,0,1,4294967296", "has keys \"4294967296\", which is out of range (0 to 4294967295)"},
        {"2,0,0,5,5,0,0,0", "holds frame 2 where frame 1 belongs"},
        {"# a comment", "has 1 field; a frame line has 8, or 9 with its key"},
        {std::string("1,0,0,5,5,0,0,0\0,1", 18), "holds a NUL byte", "1,0,0,5,5,0,0,0"},
    };
    for (const Case &c : cases) {
        for (const char *end : {"\n", ""}) {
            Write_Text(path, Header(2) + "0,0,0,7,7,0,0,0\n" + c.line + end);
            Platform_Keyboard_Buffer_Clear();
            ASSERT_EQ(Platform_Replay_Start(path.c_str()), 0) << c.line;
            ASSERT_EQ(Replay_Inject_Frame(), 1) << c.line;
            EXPECT_EQ(Replay_Inject_Frame(), 0) << c.line;
            EXPECT_EQ(m_pointer_x, 7) << c.line;
            EXPECT_EQ(Platform_Keyboard_Buffer_Pending_Count(), 0) << c.line;
            EXPECT_EQ(Platform_Replay_Last_Result()->verdict, REPLAY_VERDICT_INCOMPLETE) << c.line;
            EXPECT_EQ(Platform_Replay_Last_Result()->frames_played, 1u) << c.line;
            const std::string why = *end != '\0' || c.line.find('\0') != std::string::npos
                                        ? "line 9 " + c.why
                                        : "its line was cut (it has no line end): line 9, the file's last";
            EXPECT_EQ(Platform_Replay_Last_Result()->file_fault, why) << c.line;
            const std::string played = Read_Text(dir / "damaged-REPLAY.log");
            const std::string said =
                "PEEK FAIL: frame 1: " + why + ": \"" + (c.shown.empty() ? c.line : c.shown) + "\"\n";
            EXPECT_NE(played.find(said), std::string::npos) << c.line << played;
        }
    }

    // A frame line longer than a line may hold stops the playback there; its tail is not played. One
    // that fits, its line end not counted, is read whole and judged by its fields, never said to be
    // cut.
    struct Long_Case {
        size_t length;  // of the line without its line end
        const char *end;
        const char *why;
    };
    const std::string too_long = std::string("line 9 ") + STU_Line_Refusal_Text(STU_LINE_TOO_LONG);
    const Long_Case long_cases[] = {
        {STU_LINE_MAX - 1, "\n", "line 9 has key_count \"00000"},
        {STU_LINE_MAX - 1, "\r\n", "line 9 has key_count \"00000"},
        {STU_LINE_MAX, "\n", too_long.c_str()},
        {STU_LINE_MAX + 2, "\n", too_long.c_str()},
        {3 * STU_LINE_MAX, "\n", too_long.c_str()},
    };
    for (const Long_Case &c : long_cases) {
        std::string long_line = dir / "long.rpl";
        const std::string frame = "1,0,0,7,7,0,0,";
        Write_Text(long_line, Header(3) + "0,0,0,5,5,0,0,0\n" + frame + std::string(c.length - frame.size(), '0') +
                                  c.end + "2,0,0,9,9,0,0,0\n");
        ASSERT_EQ(Platform_Replay_Start(long_line.c_str()), 0);
        ASSERT_EQ(Replay_Inject_Frame(), 1);
        EXPECT_EQ(Replay_Inject_Frame(), 0) << c.length;
        EXPECT_EQ(Replay_Inject_Frame(), 0) << c.length;
        EXPECT_EQ(m_pointer_x, 5) << c.length;
        EXPECT_EQ(Platform_Replay_Last_Result()->verdict, REPLAY_VERDICT_INCOMPLETE) << c.length;
        EXPECT_EQ(std::string(Platform_Replay_Last_Result()->file_fault).rfind(c.why, 0), 0u)
            << c.length << ": " << Platform_Replay_Last_Result()->file_fault;
    }
}

namespace {

// The replay file with its frame index's key count of 0 made 1, its line left without a key.
std::string With_Key_Count(std::string text, int index)
{
    const size_t line = text.find("\n" + std::to_string(index) + ",") + 1;
    const size_t end = text.find('\n', line);
    EXPECT_EQ(text.substr(end - 2, 2), ",0") << text.substr(line, end - line);
    text[end - 1] = '1';
    return text;
}

// A replay file's text as written to path, and the verdict its playback must reach.
struct Judged_Case {
    const char *name;
    std::string text;
    int verdict;
};

// Plays the case's text from path to its end, expects its verdict (said as "PERFECT MATCH" only for
// a match), and gives the log of the playback and its comparison.
std::string Play_Judged(const std::string &path, const Judged_Case &c)
{
    Write_Text(path, c.text);
    Log_Capture log;
    EXPECT_EQ(Platform_Replay_Start(path.c_str()), 0) << c.name;
    while (Replay_Inject_Frame() == 1) {
    }
    const std::string text = log.Finish();
    EXPECT_EQ(Platform_Replay_Last_Result()->verdict, c.verdict) << c.name << text;
    EXPECT_EQ(text.find("PERFECT MATCH") != std::string::npos, c.verdict == REPLAY_VERDICT_MATCH) << c.name;
    return text;
}

}  // namespace

// The game takes the keys the file holds: a playback whose key differs from the recorded one (the
// file edited) is no match, though its pointer and buttons agree. The whole state is compared, its
// key code too.
TEST_F(Replay, APlayedKeyThatDiffersFromTheRecordedOneIsAMismatch)
{
    const std::string path = dir / "keys.rpl";
    ASSERT_EQ(Platform_Record_Start(path.c_str()), 0);
    Frame(10, 20, 0);
    Frame(10, 20, 0, {113 | (113 << 8)});  // q: 29041
    Frame(10, 20, 0);
    Frame(10, 20, 0, {113 | (113 << 8)});
    Platform_Record_Stop();
    const std::string recorded = Read_Text(path);
    ASSERT_EQ(Count_Occurrences(recorded, ",1,29041\n"), 2u) << recorded;
    const Judged_Case cases[] = {
        {"as recorded", recorded, REPLAY_VERDICT_MATCH},
        {"its first key changed to r",
         recorded.substr(0, recorded.find(",1,29041\n")) + ",1,29042\n" +
             recorded.substr(recorded.find(",1,29041\n") + 9),
         REPLAY_VERDICT_MISMATCH},
        // A frame line cut (a key count without its key, a line without its end) ends the playback
        // there: nothing of that frame is played.
        {"cut inside its last key field", recorded.substr(0, recorded.size() - 3), REPLAY_VERDICT_INCOMPLETE},
        {"cut before its last key field", recorded.substr(0, recorded.size() - 6), REPLAY_VERDICT_INCOMPLETE},
        {"a key count given to a frame of no key", With_Key_Count(recorded, 2), REPLAY_VERDICT_INCOMPLETE},
    };
    for (const Judged_Case &c : cases) {
        const std::string text = Play_Judged(path, c);
        if (c.verdict == REPLAY_VERDICT_MISMATCH) {
            EXPECT_EQ(Platform_Replay_Last_Result()->mismatches, 1) << c.name;
            // The lines shown are the states compared, key codes and all.
            EXPECT_NE(text.find("key=1 sccc=0x7171"), std::string::npos) << c.name << text;
            EXPECT_NE(text.find("<-- MISMATCH"), std::string::npos) << c.name << text;
        }
    }
}

// The input alone does not make a game: at each state change the logs hold the random generator's
// state, and a playback that reaches one with another (another game loaded, another seed in the
// header) is no match, though every input it played agrees with the recording. The field under the
// pointer beside it is only shown: a window may open a pass sooner or later, a button's hold being
// the device's.
TEST_F(Replay, APlaybackWhoseGameTakesAnotherWayIsAMismatch)
{
    const std::string path = Record_Sample();
    const std::string recorded = Read_Text(path);
    const std::string seed_line = Lines(path)[1];
    std::string other_seed = recorded;
    other_seed.replace(other_seed.find(seed_line), seed_line.size(), "# random_seed=1");
    struct Case {
        Judged_Case judged;
        uint32_t draws;
        int field_left;
    };
    const Case cases[] = {
        {{"as recorded", recorded, REPLAY_VERDICT_MATCH}, 0, 100},
        {{"a draw the recording did not make", recorded, REPLAY_VERDICT_MISMATCH}, 1, 100},
        {{"another field under the pointer", recorded, REPLAY_VERDICT_MATCH}, 0, 120},
        {{"another seed in the header", other_seed, REPLAY_VERDICT_MISMATCH}, 0, 100},
    };
    for (const Case &c : cases) {
        m_draws = c.draws;
        m_field_left = c.field_left;
        const std::string text = Play_Judged(path, c.judged);
        if (c.judged.verdict == REPLAY_VERDICT_MISMATCH) {
            EXPECT_NE(text.find("<-- MISMATCH: the game drew other random numbers"), std::string::npos)
                << c.judged.name << text;
        }
    }
}

namespace {

// The game a test plays: its digest as a saved game of it would give, set by the test.
std::string m_digest = "d0";
void Digest(char *text, size_t size) { snprintf(text, size, "%s", m_digest.c_str()); }

struct Note {
    int frame;  // the note is made after this many frames
    const char *place;
    const char *digest;
};

}  // namespace

// Each log notes the game where a playback may part from its recording: the replay compares each
// note with the recording's at once and stops at the first that differs, naming it, however its
// input agrees; a note the recording made that the replay has not made by its frame parts the games
// there, and one the replay made beyond the recording's is no match either. A RECORD log that holds
// no note is compared by its input alone, and is no match.
TEST_F(Replay, APlaybackOfAnotherGameIsNoMatchAtTheFirstNoteThatDiffers)
{
    Platform_Replay_Register_Game_Digest_Callback(Digest);
    const std::vector<Note> recorded = {{0, "a game loaded", "d1"}, {2, "a battle ended", "d2"}, {4, "the turn", "d3"}};
    // Plays (or records) five frames, noting the game as the notes say; the last digest at the stop.
    auto run = [&](const std::vector<Note> &notes, const char *end_digest) {
        for (int frame = 0; frame <= 5; frame++) {
            for (const Note &n : notes) {
                if (n.frame != frame) continue;
                m_digest = n.digest;
                Platform_Replay_Note_Game(n.place);
            }
            if (frame == 5) break;
            if (Platform_Record_Active()) {
                Frame(10 + frame, 20, 0);
            } else if (Replay_Inject_Frame() != 1) {
                return;
            }
        }
        m_digest = end_digest;
        if (Platform_Replay_Active()) Replay_Inject_Frame();
    };
    const std::string path = dir / "notes.rpl";
    ASSERT_EQ(Platform_Record_Start(path.c_str()), 0);
    run(recorded, "d4");
    Platform_Record_Stop();
    const std::string record_log = Read_Text(dir / "notes-RECORD.log");
    EXPECT_NE(record_log.find("GAME  idx=2       a battle ended  digest=d2\n"), std::string::npos) << record_log;
    EXPECT_NE(record_log.find("GAME  idx=5       the end  digest=d4\n"), std::string::npos) << record_log;

    struct Case {
        const char *name;
        std::vector<Note> notes;
        const char *end_digest;
        const char *fault;  // null: a match
        uint32_t played;
    };
    const Case cases[] = {
        {"the same game", recorded, "d4", nullptr, 5},
        {"another game loaded",
         {{0, "a game loaded", "x1"}, {2, "a battle ended", "d2"}},
         "d4",
         "at frame 0, \"a game loaded\", the game differs from the recording's (digest x1, recorded d1)",
         0},
        {"a battle another way",
         {{0, "a game loaded", "d1"}, {2, "a battle ended", "x2"}},
         "d4",
         "at frame 2, \"a battle ended\", the game differs from the recording's (digest x2, recorded d2)",
         2},
        {"a battle a frame later",
         {{0, "a game loaded", "d1"}, {3, "a battle ended", "d2"}},
         "d4",
         "the recording's game reached \"a battle ended\" at frame 2, which the replay's never did",
         2},
        {"a battle a frame sooner",
         {{0, "a game loaded", "d1"}, {1, "a battle ended", "d2"}},
         "d4",
         "at frame 1 the replay's game reached \"a battle ended\", where the recording's reached \"a battle "
         "ended\" at frame 2",
         1},
        {"no turn ended",
         {{0, "a game loaded", "d1"}, {2, "a battle ended", "d2"}},
         "d4",
         "the recording's game reached \"the turn\" at frame 4, which the replay's never did",
         4},
        {"the same notes, another game at the end", recorded, "x4",
         "at frame 5, \"the end\", the game differs from the recording's (digest x4, recorded d4)", 5},
    };
    for (const Case &c : cases) {
        Log_Capture log;
        ASSERT_EQ(Platform_Replay_Start(path.c_str()), 0) << c.name;
        run(c.notes, c.end_digest);
        Platform_Replay_Stop();
        const std::string text = log.Finish();
        const Replay_Result *result = Platform_Replay_Last_Result();
        EXPECT_EQ(result->verdict, c.fault == nullptr ? REPLAY_VERDICT_MATCH : REPLAY_VERDICT_MISMATCH) << c.name;
        EXPECT_STREQ(result->game_fault, c.fault == nullptr ? "" : c.fault) << c.name;
        // Known not to match, the playback ends at once.
        EXPECT_EQ(result->frames_played, c.played) << c.name;
        EXPECT_EQ(text.find("PERFECT MATCH") != std::string::npos, c.fault == nullptr) << c.name << text;
        if (c.fault != nullptr) {
            EXPECT_NE(text.find(std::string("does not match its recording: ") + c.fault), std::string::npos)
                << c.name << text;
        }
    }

    // The comparison on its own reads the notes from both logs: the last playback's game differed at
    // its end.
    EXPECT_EQ(Platform_Replay_Compare_Logs(path.c_str()), 1);

    // A note the recording made that the replay has not made by its frame parts the games there, at
    // the next frame, however the replay ends: here it ends on its own before its last frame.
    {
        Log_Capture log;
        ASSERT_EQ(Platform_Replay_Start(path.c_str()), 0);
        run({{0, "a game loaded", "d1"}}, "d4");
        EXPECT_FALSE(Platform_Replay_Active());
        EXPECT_EQ(Platform_Replay_Last_Result()->verdict, REPLAY_VERDICT_MISMATCH);
        EXPECT_EQ(Platform_Replay_Last_Result()->frames_played, 2u);
        EXPECT_STREQ(Platform_Replay_Last_Result()->game_fault,
                     "the recording's game reached \"a battle ended\" at frame 2, which the replay's never did");
        const std::string text = log.Finish();
        EXPECT_NE(text.find("=== COMPARISON DONE: the replay does not match its recording"), std::string::npos) << text;
        m_digest = "d1";
        ASSERT_EQ(Platform_Replay_Start(path.c_str()), 0);
        Platform_Replay_Note_Game("a game loaded");
        ASSERT_EQ(Replay_Inject_Frame(), 1);
        ASSERT_EQ(Replay_Inject_Frame(), 1);
        Platform_Replay_Stop();  // the program ended after two frames, the note of frame 2 not made
        EXPECT_EQ(Platform_Replay_Last_Result()->verdict, REPLAY_VERDICT_MISMATCH);
        ASSERT_EQ(Platform_Replay_Start(path.c_str()), 0);
        Platform_Replay_Note_Game("a game loaded");
        ASSERT_EQ(Replay_Inject_Frame(), 1);
        Platform_Replay_Stop();  // ended before it: no note was due
        EXPECT_EQ(Platform_Replay_Last_Result()->verdict, REPLAY_VERDICT_INCOMPLETE);
    }

    // A recording's log without notes (written before the logs noted the game, or its notes taken
    // out): compared by its input alone, which is said, and no match, in the playback's verdict as
    // in the comparison on its own.
    std::string old_log;
    std::stringstream in(record_log);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("GAME  idx=", 0) != 0) old_log += line + "\n";
    Write_Text(dir / "notes-RECORD.log", old_log);
    Log_Capture log;
    ASSERT_EQ(Platform_Replay_Start(path.c_str()), 0);
    run({{0, "a game loaded", "x1"}}, "x4");
    Platform_Replay_Stop();
    EXPECT_EQ(Platform_Replay_Last_Result()->verdict, REPLAY_VERDICT_GAME_NOT_COMPARED);
    EXPECT_EQ(Platform_Replay_Last_Result()->mismatches, 0);
    EXPECT_EQ(Platform_Replay_Compare_Logs(path.c_str()), 0);
    const std::string text = log.Finish();
    EXPECT_EQ(text.find("PERFECT MATCH"), std::string::npos) << text;
    EXPECT_NE(text.find("holds no note of the game: it is compared by its input alone, and is no match"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("=== NOT COMPARED AS A GAME: "), std::string::npos) << text;
    Platform_Replay_Register_Game_Digest_Callback(nullptr);
}

namespace {
std::vector<int> m_unattended;
int m_quits = 0;
void Unattended(int waiting) { m_unattended.push_back(waiting); }
void Quit(void) { m_quits++; }
}  // namespace

// While a recording runs the game takes one key a pass, the one its frame records, and what moves
// the run besides the player's keys (a scripted wait through the world turn, a quit) is taken in
// its turn among them and recorded as a key of its own: a playback takes each on the pass the
// recording took it. Outside a recording a key is there at once and an event carried out at once.
TEST_F(Replay, EveryKeyAndRunEventTheGameTakesIsInItsFrame)
{
    Platform_Services services = platform_services;
    services.unattended_wait = Unattended;
    services.quit_requested = Quit;
    Platform_Set_Services(services);
    m_unattended.clear();
    m_quits = 0;
    platform_quit_requested = 0;
    const int32_t l = 'l' | ('l' << 8);
    const int32_t backspace = KEY_BACKSPACE;
    const int32_t five = '5' | ('5' << 8);
    const std::string path = dir / "keys.rpl";
    ASSERT_EQ(Platform_Record_Start(path.c_str()), 0);
    // Three keys typed while the game took no frame, then a scripted wait and its end, a quit.
    Frame(10, 20, 0, {l, backspace, five});
    EXPECT_EQ(Platform_Keyboard_Buffer_Pending_Count(), 0);  // the frame's key, read by the game
    Platform_Run_Event(RUN_EVENT_UNATTENDED);
    EXPECT_TRUE(m_unattended.empty()) << "taken in its turn, after the keys";
    Frame(10, 20, 0);
    Frame(10, 20, 0);
    EXPECT_TRUE(m_unattended.empty());
    Frame(10, 20, 0);
    EXPECT_EQ(m_unattended, std::vector<int>{1});
    Platform_Run_Event(RUN_EVENT_ATTENDED);
    Platform_Run_Event(RUN_EVENT_QUIT);
    Frame(10, 20, 0);
    Frame(10, 20, 0);
    Frame(10, 20, 0);
    EXPECT_EQ(m_unattended, (std::vector<int>{1, 0}));
    EXPECT_EQ(m_quits, 1);
    Platform_Record_Stop();
    const std::vector<std::string> lines = Lines(path);
    ASSERT_EQ(lines.size(), 14u);
    const std::vector<std::string> keys = {std::to_string(l),
                                           std::to_string(backspace),
                                           std::to_string(five),
                                           std::to_string(RUN_EVENT_UNATTENDED),
                                           std::to_string(RUN_EVENT_ATTENDED),
                                           std::to_string(RUN_EVENT_QUIT)};
    for (size_t i = 0; i < keys.size(); i++) EXPECT_EQ(lines[7 + i].substr(lines[7 + i].rfind(',') + 1), keys[i]) << i;
    EXPECT_EQ(lines[13].substr(lines[13].size() - 2), ",0");

    m_unattended.clear();
    m_quits = 0;
    platform_quit_requested = 0;
    // A --headless --replay carries the recorded quit out, ending as its recording ended.
    Platform_Replay_End_Run_At_Quit(1);
    ASSERT_EQ(Platform_Replay_Start(path.c_str()), 0);
    std::vector<int32_t> taken;
    for (int pass = 0; pass < 7; pass++) {
        ASSERT_EQ(Replay_Inject_Frame(), 1) << pass;
        taken.push_back(Platform_Keyboard_Buffer_Pending_Count() > 0 ? Platform_Keyboard_Buffer_Peek_Latest() : 0);
        Platform_Keyboard_Buffer_Clear();
        if (pass == 3) {
            EXPECT_EQ(m_unattended, std::vector<int>{1});
        }
        if (pass == 4) {
            EXPECT_EQ(m_unattended, (std::vector<int>{1, 0}));
        }
    }
    EXPECT_EQ(taken, (std::vector<int32_t>{l, backspace, five, 0, 0, 0, 0})) << "events are no keys of the game's";
    EXPECT_EQ(m_quits, 1);
    ASSERT_EQ(Replay_Inject_Frame(), 0);
    EXPECT_EQ(Platform_Replay_Last_Result()->verdict, REPLAY_VERDICT_MATCH);

    // A demo, or a replay in a window, stops at the recorded quit, judged up to it (the game noted
    // there as the recording noted it), and the game goes on: nothing quits. The choice is the next
    // playback's only.
    for (const char *digest : {"same", "other"}) {
        m_quits = 0;
        platform_quit_requested = 0;
        m_digest = "same";
        Platform_Replay_Register_Game_Digest_Callback(Digest);
        // Recorded again, with the game's digest noted at the quit.
        if (digest == std::string("same")) {
            ASSERT_EQ(Platform_Record_Start(path.c_str()), 0);
            Frame(10, 20, 0, {l});
            Platform_Run_Event(RUN_EVENT_QUIT);
            Frame(10, 20, 0);
            Frame(10, 20, 0);
            Frame(12, 20, 0);  // the program's way out after the quit
            Platform_Record_Stop();
            EXPECT_NE(Read_Text(dir / "keys-RECORD.log").find("GAME  idx=1       a quit asked  digest=same"),
                      std::string::npos);
            m_quits = 0;
            platform_quit_requested = 0;
        }
        m_digest = digest;
        Log_Capture log;
        ASSERT_EQ(Platform_Replay_Start(path.c_str()), 0);
        ASSERT_EQ(Replay_Inject_Frame(), 1);
        EXPECT_EQ(Replay_Inject_Frame(), 0) << digest;
        EXPECT_FALSE(Platform_Replay_Active());
        EXPECT_EQ(m_quits, 0) << digest;
        const Replay_Result *result = Platform_Replay_Last_Result();
        EXPECT_EQ(result->verdict, digest == std::string("same") ? REPLAY_VERDICT_MATCH : REPLAY_VERDICT_MISMATCH)
            << digest << log.Finish();
        EXPECT_EQ(result->frames_played, digest == std::string("same") ? 2u : 1u) << digest;
        Platform_Replay_Register_Game_Digest_Callback(nullptr);
        Platform_Keyboard_Buffer_Clear();
    }

    // Outside a recording: at once.
    Platform_Keyboard_Buffer_Add_Key_Press('x', 0, 'x');
    EXPECT_EQ(Platform_Keyboard_Buffer_Pending_Count(), 1);
    Platform_Run_Event(RUN_EVENT_UNATTENDED);
    EXPECT_EQ(m_unattended.back(), 1);
    Platform_Set_Services({});
}

// Keys typed faster than the frames wait their turn while a recording runs; when the game drops
// the keys typed and not yet read (a box about to ask), those waiting go too, as they would go from
// the buffer unrecorded, and never answer it. A run event waiting among them stays.
TEST_F(Replay, KeysTheGameDropsWhileRecordingAreNeverHandedOver)
{
    const int32_t l = 'l' | ('l' << 8);
    const int32_t five = '5' | ('5' << 8);
    const std::string path = dir / "dropped.rpl";
    ASSERT_EQ(Platform_Record_Start(path.c_str()), 0);
    Frame(10, 20, 0, {l, KEY_BACKSPACE, five});
    Platform_Run_Event(RUN_EVENT_UNATTENDED);
    Platform_Keyboard_Buffer_Add_Key_Press('x', 0, 'x');
    Platform_Drop_Typed_Keys();
    Frame(10, 20, 0);
    Frame(10, 20, 0);
    Platform_Record_Stop();
    const std::vector<std::string> lines = Lines(path);
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[7].substr(lines[7].rfind(',') + 1), std::to_string(l));
    EXPECT_EQ(lines[8].substr(lines[8].rfind(',') + 1), std::to_string(RUN_EVENT_UNATTENDED));
    EXPECT_EQ(lines[9].substr(lines[9].size() - 2), ",0");
}

namespace {
int m_nobody_drives = 0;
void Nobody_Drives(void) { m_nobody_drives++; }
}  // namespace

// A run nobody drives says so at its start: its recording holds that in its first frame, and a
// playback carries it out there, no key of the game's, so that it plays on as the run nobody drove.
TEST_F(Replay, ARunNobodyDrivesSaysSoInItsFirstFrame)
{
    Platform_Services services = platform_services;
    services.nobody_drives = Nobody_Drives;
    Platform_Set_Services(services);
    m_nobody_drives = 0;
    const std::string path = dir / "nobody.rpl";
    ASSERT_EQ(Platform_Record_Start(path.c_str()), 0);
    Platform_Run_Event(RUN_EVENT_NOBODY_DRIVES);
    EXPECT_EQ(m_nobody_drives, 0) << "taken in its turn, at the first pass";
    Frame(10, 20, 0);
    EXPECT_EQ(m_nobody_drives, 1);
    Frame(10, 20, 0);
    Platform_Record_Stop();
    const std::vector<std::string> lines = Lines(path);
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[7].substr(lines[7].rfind(',') + 1), std::to_string(RUN_EVENT_NOBODY_DRIVES));

    m_nobody_drives = 0;
    ASSERT_EQ(Platform_Replay_Start(path.c_str()), 0);
    ASSERT_EQ(Replay_Inject_Frame(), 1);
    EXPECT_EQ(m_nobody_drives, 1);
    EXPECT_EQ(Platform_Keyboard_Buffer_Pending_Count(), 0) << "no key of the game's";
    ASSERT_EQ(Replay_Inject_Frame(), 1);
    ASSERT_EQ(Replay_Inject_Frame(), 0);
    EXPECT_EQ(m_nobody_drives, 1);
    EXPECT_EQ(Platform_Replay_Last_Result()->verdict, REPLAY_VERDICT_MATCH);
}

// The buttons the game reads as held from one pass to the next are in the frame beside those
// pressed in it, and a playback gives them back: a press held for a few passes (a script's click
// waits for its release) lasts as long in the playback.
TEST_F(Replay, TheButtonsHeldBetweenPassesPlayBackAsRecorded)
{
    const std::string path = dir / "held.rpl";
    ASSERT_EQ(Platform_Record_Start(path.c_str()), 0);
    Platform_Mouse_Input_Disable();
    Platform_Set_Synthetic_Mouse_Button(1);
    std::vector<int> recorded;
    for (int pass = 0; pass < 6; pass++) {
        Platform_Take_Pass_Buttons();
        recorded.push_back(Platform_Get_Mouse_Button_State());
        Frame(30, 40, pass == 0 ? 1 : 0);
    }
    Platform_Record_Stop();
    EXPECT_EQ(recorded, (std::vector<int>{1, 1, 1, 1, 0, 0}));
    const std::vector<std::string> lines = Lines(path);
    EXPECT_EQ(lines[7], "0,0,0,30,40,5,0,0");
    EXPECT_EQ(lines[8], "1,50,50,30,40,4,0,0");
    EXPECT_EQ(lines[11], "4,200,50,30,40,0,0,0");
    ASSERT_EQ(Platform_Replay_Start(path.c_str()), 0);
    std::vector<int> played;
    for (int pass = 0; pass < 6; pass++) {
        ASSERT_EQ(Replay_Inject_Frame(), 1);
        played.push_back(Platform_Get_Mouse_Button_State());
    }
    EXPECT_EQ(played, recorded);
    EXPECT_EQ(m_handler_buttons.front(), 1) << "the press, as pressed";
    ASSERT_EQ(Replay_Inject_Frame(), 0);
    EXPECT_EQ(Platform_Replay_Last_Result()->verdict, REPLAY_VERDICT_MATCH);
}

// The state lines show the index and time each frame line gives, so a frame line out of its place
// would pass for the recorded one: a frame taken out of a run of no change, with the last one
// doubled to keep the count, plays each later input a pass early under the recorded indices. A
// key count above 1, which no recording writes either, plays as 1. Each ends the playback there,
// as does a last line cut anywhere before its line end, though what it still holds plays as the
// state recorded. A CR before the line end is part of the line end.
TEST_F(Replay, FrameLinesNoRecordingWritesEndThePlayback)
{
    const std::string path = dir / "moved.rpl";
    ASSERT_EQ(Platform_Record_Start(path.c_str()), 0);
    Frame(10, 20, 0);
    Frame(10, 20, 0);
    Frame(10, 20, 0);
    Frame(10, 20, 0, {113 | (113 << 8)});
    Frame(10, 20, 0);
    Platform_Record_Stop();
    const std::string recorded = Read_Text(path);
    const size_t second = recorded.find("\n1,") + 1;
    const size_t third = recorded.find("\n2,") + 1;
    const size_t last = recorded.find("\n3,") + 1;
    const size_t key = recorded.find(",1,29041\n");
    ASSERT_NE(key, std::string::npos) << recorded;
    const Judged_Case cases[] = {
        {"as recorded", recorded, REPLAY_VERDICT_MATCH},
        {"a frame taken out, the last doubled",
         recorded.substr(0, second) + recorded.substr(third) + recorded.substr(last), REPLAY_VERDICT_INCOMPLETE},
        {"a key count of 2", recorded.substr(0, key) + ",2,29041\n" + recorded.substr(key + 9),
         REPLAY_VERDICT_INCOMPLETE},
        {"cut after the key pressed field of its last line", recorded.substr(0, recorded.size() - 2),
         REPLAY_VERDICT_INCOMPLETE},
        {"cut before its last line end", recorded.substr(0, recorded.size() - 1), REPLAY_VERDICT_INCOMPLETE},
        {"its lines ending in CR LF", With_Crlf(recorded), REPLAY_VERDICT_MATCH},
        {"its lines ending in CR LF, cut between the last CR and LF",
         With_Crlf(recorded).substr(0, With_Crlf(recorded).size() - 1), REPLAY_VERDICT_INCOMPLETE},
    };
    ASSERT_EQ(recorded.substr(recorded.rfind('\n', recorded.size() - 2) + 1), "4,200,50,10,20,0,0,0\n") << recorded;
    for (const Judged_Case &c : cases) Play_Judged(path, c);
}

// A line no recording writes stops the playback wherever it stands, never passed over: before frame
// 0 (the first pass reads ahead), before the last frame (which repeats the key that ended the
// recorded run, so the stop would count it as played), and after the header's last frame, where
// the file must end. A frame line is read only as a recording writes it; nor does a recording
// write an empty or a comment line between its frames. Each is incomplete, named by its line.
TEST_F(Replay, ADamagedOrExtraLineIsNeverPassedOver)
{
    const std::string path = dir / "held.rpl";
    ASSERT_EQ(Platform_Record_Start(path.c_str()), 0);
    Frame(10, 20, 0);
    Frame(10, 20, 0);
    Frame(10, 20, 0, {113 | (113 << 8)});
    Frame(10, 20, 0, {113 | (113 << 8)});
    Platform_Record_Stop();
    const std::string recorded = Read_Text(path);
    std::vector<std::string> frame;  // the frame lines, each with its line end
    for (size_t at = recorded.find("\n0,") + 1; at < recorded.size(); at = recorded.find('\n', at) + 1)
        frame.push_back(recorded.substr(at, recorded.find('\n', at) + 1 - at));
    ASSERT_EQ(frame.size(), 4u) << recorded;
    ASSERT_EQ(frame[3].substr(frame[3].size() - 9), ",1,29041\n") << frame[3];
    const std::string header = recorded.substr(0, recorded.find("\n0,") + 1);
    // The recording with line put before its frame of index before (4: after the last).
    auto with = [&](size_t before, const std::string &line) {
        std::string text = header;
        for (size_t i = 0; i <= frame.size(); i++) {
            if (i == before) text += line;
            if (i < frame.size()) text += frame[i];
        }
        return text;
    };
    auto without_last_field = [](const std::string &line) { return line.substr(0, line.rfind(',')) + "\n"; };
    // Frame 1's line with its mouse_x, "10", written otherwise.
    auto frame_1_x = [&](const std::string &x) {
        std::string text = recorded;
        const size_t at = text.find(",10,20,", text.find(frame[1]));
        return text.replace(at + 1, 2, x);
    };
    const std::string junk = "junk\n";
    struct Case {
        std::string name;
        std::string text;
        int line;  // of the first line that stops the playback; 0: a match
        uint32_t played;
    };
    const Case cases[] = {
        {"as recorded", recorded, 0, 4},
        {"its lines ending in CR LF", With_Crlf(recorded), 0, 4},
        {"junk before frame 0", with(0, junk), 8, 0},
        {"frame 1 doubled before frame 0", with(0, frame[1]), 8, 0},
        {"a line of 7 fields before frame 0", with(0, without_last_field(frame[0])), 8, 0},
        {"a key count without its key before frame 0", with(0, without_last_field(frame[2])), 8, 0},
        {"a comment line before frame 0", with(0, "# a note\n"), 8, 0},
        {"a line too long to hold before frame 0", with(0, std::string(STU_LINE_MAX + 10, '1') + "\n"), 8, 0},
        {"junk before the last frame", with(3, junk), 11, 3},
        {"a line of 7 fields before the last frame", with(3, without_last_field(frame[1])), 11, 3},
        {"a key count without its key before the last frame", with(3, without_last_field(frame[3])), 11, 3},
        {"the last frame doubled", with(4, frame[3]), 12, 4},
        {"junk after the last frame", with(4, junk), 12, 4},
        {"an empty line after the last frame", with(4, "\n"), 12, 4},
        {"an empty line between frames", with(2, "\n"), 10, 2},
        {"a comment line between frames", with(2, "# a note\n"), 10, 2},
        {"a plus before a field", frame_1_x("+10"), 9, 1},
        {"a blank before a field", frame_1_x(" 10"), 9, 1},
        {"a tab before a field", frame_1_x("\t10"), 9, 1},
        {"a CR after a comma", frame_1_x("\r10"), 9, 1},
        {"a leading zero", frame_1_x("010"), 9, 1},
    };
    for (const Case &c : cases) {
        const std::string text = Play_Judged(
            path, Judged_Case{c.name.c_str(), c.text, c.line == 0 ? REPLAY_VERDICT_MATCH : REPLAY_VERDICT_INCOMPLETE});
        EXPECT_EQ(Platform_Replay_Last_Result()->frames_played, c.played) << c.name;
        const std::string fault = Platform_Replay_Last_Result()->file_fault;
        if (c.line == 0) {
            EXPECT_EQ(fault, "") << c.name;
            continue;
        }
        EXPECT_EQ(fault.rfind("line " + std::to_string(c.line) + " ", 0), 0u) << c.name << ": " << fault;
        EXPECT_NE(text.find("stops at frame " + std::to_string(c.played) + ": " + fault), std::string::npos)
            << c.name << text;
    }
}

TEST_F(Replay, ComparisonCountsMismatchesAndEarlyEnds)
{
    auto line = [](int i, int x) {
        char text[128];
        snprintf(text, sizeof text, "idx=%-6d t=%-8d  mouse=(%3d,%3d) btn=0  key=0 sccc=0x0000", i, i * 50, x, 7);
        return std::string(text);
    };
    // One frame a state; whole: it ends with the run line of its last frame.
    auto record = [&](std::vector<int> xs) {
        std::string s = "# Tolva Replay Log\n";
        for (size_t i = 0; i < xs.size(); i++) {
            if (i > 0) s += "REC  idx=" + std::to_string(i - 1) + "  (1 frame)\n";
            s += line((int)i, xs[i]) + "  dt=50\n";
        }
        char last[96];
        snprintf(last, sizeof last, "REC  idx=%-6zu  mouse=(%3d,%3d) btn=0  key=0  (1 frame)\n", xs.size() - 1,
                 xs.back(), 7);
        return s + last;
    };
    auto replay = [&](std::vector<int> xs) {
        std::string s = "# Tolva Replay Log\n";
        for (size_t i = 0; i < xs.size(); i++) s += line((int)i, xs[i]) + "  elapsed=" + std::to_string(i * 61) + "\n";
        return s;
    };
    struct Case {
        const char *name;
        std::vector<int> recorded, replayed;
        int mismatches;
    };
    const Case cases[] = {
        {"same states at other times", {1, 2, 3}, {1, 2, 3}, 0},
        {"playback ended early", {1, 2, 3}, {1}, 0},
        {"recording ended early", {1}, {1, 2}, 1},
        {"one differing state", {1, 2, 3}, {1, 9, 3}, 1},
        {"stops at the third mismatch", {1, 2, 3, 4, 5}, {9, 9, 9, 9, 9}, 3},
    };
    for (const Case &c : cases) {
        std::string path = dir / "cmp.rpl";
        Write_Text(path, Header(c.recorded.size()));
        Write_Text(dir / "cmp-RECORD.log", record(c.recorded));
        Write_Text(dir / "cmp-REPLAY.log", replay(c.replayed));
        EXPECT_EQ(Platform_Replay_Compare_Logs(path.c_str()), c.mismatches) << c.name;
    }
    // A long line of the RECORD log ending with a state line is one line, not a state line: whether
    // it fits a line or is longer than a line may hold (read no further), the state at its end is
    // never compared as recorded, and the playback that took it does not match.
    for (size_t padding : {(size_t)1023, (size_t)1023 * 6}) {
        std::string recorded = record({1, 2, 3});
        recorded.insert(recorded.find("idx=1 "), std::string(padding, 'y'));
        Write_Text(dir / "cmp.rpl", Header(3) + "");
        Write_Text(dir / "cmp-RECORD.log", recorded);
        Write_Text(dir / "cmp-REPLAY.log", replay({1, 2, 3}));
        EXPECT_GE(Platform_Replay_Compare_Logs((dir / "cmp.rpl").c_str()), 1) << padding;
    }
    // Logs whose lines end in CR LF compare as their content does; a CR inside a state line is part
    // of it, and an edited state no match.
    std::string with_cr = record({1, 2, 3});
    with_cr.insert(with_cr.find("  dt=", with_cr.find("idx=1 ")), "\r");
    for (auto [recorded, mismatches] : {std::pair{With_Crlf(record({1, 2, 3})), 0}, {with_cr, 1}}) {
        Write_Text(dir / "cmp.rpl", Header(3) + "");
        Write_Text(dir / "cmp-RECORD.log", recorded);
        Write_Text(dir / "cmp-REPLAY.log", With_Crlf(replay({1, 2, 3})));
        EXPECT_EQ(Platform_Replay_Compare_Logs((dir / "cmp.rpl").c_str()), mismatches) << recorded;
    }
    EXPECT_EQ(Platform_Replay_Compare_Logs((dir / "none.rpl").c_str()), -1);
    // A log that cannot be opened is named with the reason: what stands there, when no regular file.
    std::filesystem::remove(dir / "cmp-RECORD.log");
    std::filesystem::create_directories(dir / "cmp-RECORD.log");
    Log_Capture log;
    EXPECT_EQ(Platform_Replay_Compare_Logs((dir / "cmp.rpl").c_str()), -1);
    const std::string text = log.Finish();
    EXPECT_NE(text.find("COMPARE: cannot open " + (dir / "cmp-RECORD.log") + ": it is not a regular file (a folder)"),
              std::string::npos)
        << text;
}

// A RECORD log cut short (a full disk, a copy that stopped, a run killed) is told apart from a
// playback that differs: it does not end with the run line of the recording's last frame (for a
// recording of no frame, with its header), and the playback is not compared with it. The line the
// stop writes after that run line is not needed. A recording and its log copied through another
// system, their lines ending in CR LF, are whole or cut as they were. The recording notes its game
// after its first frame and at its stop: a log cut before its last note, or inside a note or a
// state line (a last line without its line end is none, whatever it still holds), is still not
// whole, never another game.
TEST_F(Replay, ACutRecordLogIsNotWholeRatherThanAMismatch)
{
    enum Cut_At {
        WHOLE,
        END_LINE,
        LAST_RUN_LINE,
        INSIDE_LAST_RUN_LINE,
        INSIDE_END_LINE,
        HALF,
        FIRST_RUN_LINE_END,
        BEFORE_LAST_LF,  // with CR LF, between the CR and the LF
        // The note of the game loaded: inside its digest, right after "digest=", inside "GAME  idx=",
        // at its line end (the line whole, the rest gone).
        INSIDE_NOTE_DIGEST,
        AFTER_NOTE_DIGEST_KEY,
        INSIDE_NOTE_START,
        NOTE_LINE_END,
        INSIDE_STOP_NOTE_DIGEST,  // the note of the game at the stop
        INSIDE_STATE_LINE,        // the state line of the recording's last change
    };
    struct Recording {
        const char *name;
        int frames;
        bool changing;  // a state change every frame: its last run line is "(1 frame)"
        std::vector<Cut_At> whole, cut;
    };
    const Recording recordings[] = {
        // Three frames at one place, three at another: two runs of three frames.
        {"steady",
         6,
         false,
         {WHOLE, END_LINE},
         {LAST_RUN_LINE, INSIDE_LAST_RUN_LINE, INSIDE_END_LINE, HALF, FIRST_RUN_LINE_END, BEFORE_LAST_LF,
          INSIDE_NOTE_DIGEST, AFTER_NOTE_DIGEST_KEY, INSIDE_NOTE_START, NOTE_LINE_END, INSIDE_STOP_NOTE_DIGEST,
          INSIDE_STATE_LINE}},
        {"changing",
         300,
         true,
         {WHOLE, END_LINE},
         {LAST_RUN_LINE, INSIDE_LAST_RUN_LINE, HALF, INSIDE_NOTE_DIGEST, AFTER_NOTE_DIGEST_KEY}},
    };
    // The game's digest as the game gives it.
    Platform_Replay_Register_Game_Digest_Callback(Digest);
    m_digest = "016d8244e551b70b7c2f";
    for (const Recording &r : recordings) {
        const std::string path = dir / "long.rpl";
        ASSERT_EQ(Platform_Record_Start(path.c_str()), 0);
        for (int i = 0; i < r.frames; i++) {
            if (i == 1) Platform_Replay_Note_Game("a game loaded");
            Frame(r.changing ? 100 + i % 200 : 10 + 100 * (i / 3), 20, 0);
        }
        Platform_Record_Stop();
        const std::string recorded = Read_Text(path);
        const std::string written = Read_Text(dir / "long-RECORD.log");
        ASSERT_NE(written.find("GAME  idx=1       a game loaded  digest=016d8244e551b70b7c2f\n"), std::string::npos);
        ASSERT_NE(written.find("  the end  digest=016d8244e551b70b7c2f\n"), std::string::npos);
        ASSERT_EQ(written.substr(Line_Start(written, 0)), REPLAY_LOG_END + std::to_string(r.frames) + " frames\n");
        for (auto [is_whole, crlf] : {std::pair{true, false}, {false, false}, {true, true}, {false, true}}) {
            Write_Text(path, crlf ? With_Crlf(recorded) : recorded);
            const std::string whole = crlf ? With_Crlf(written) : written;
            const size_t note = whole.find("GAME  idx=1 ");
            const size_t digest = whole.find("digest=", note) + 7;
            const size_t stop_digest = whole.find("digest=", whole.find("  the end  digest=")) + 7;
            for (Cut_At cut : is_whole ? r.whole : r.cut) {
                size_t at = whole.size();
                switch (cut) {
                case WHOLE: break;
                case END_LINE: at = Line_Start(whole, 0); break;
                case LAST_RUN_LINE: at = Line_Start(whole, 1); break;
                case INSIDE_LAST_RUN_LINE: at = Line_Start(whole, 1) + 12; break;
                case INSIDE_END_LINE: at = whole.size() - 4; break;
                case HALF: at = whole.size() / 2; break;
                case FIRST_RUN_LINE_END: at = whole.find('\n', whole.find("REC  idx=0     ..2 ")) + 1; break;
                case BEFORE_LAST_LF: at = whole.size() - 1; break;
                case INSIDE_NOTE_DIGEST: at = digest + 10; break;
                case AFTER_NOTE_DIGEST_KEY: at = digest; break;
                case INSIDE_NOTE_START: at = note + 7; break;
                case NOTE_LINE_END: at = whole.find('\n', note) + 1; break;
                case INSIDE_STOP_NOTE_DIGEST: at = stop_digest + 10; break;
                case INSIDE_STATE_LINE: at = whole.find("\nidx=3 ") + 30; break;
                }
                const std::string name =
                    std::string(r.name) + ", cut at " + std::to_string(cut) + (crlf ? ", CR LF" : "");
                Write_Text(dir / "long-RECORD.log", whole.substr(0, at));
                Log_Capture log;
                ASSERT_EQ(Platform_Replay_Start(path.c_str()), 0) << name;
                for (int i = 0; Platform_Replay_Active(); i++) {
                    if (i == 1) Platform_Replay_Note_Game("a game loaded");
                    Replay_Inject_Frame();
                }
                const std::string text = log.Finish();
                EXPECT_EQ(Platform_Replay_Last_Result()->game_fault, std::string()) << name;
                EXPECT_EQ(Platform_Replay_Last_Result()->verdict,
                          is_whole ? REPLAY_VERDICT_MATCH : REPLAY_VERDICT_RECORD_LOG_NOT_WHOLE)
                    << name << "\n"
                    << whole.substr(0, at);
                EXPECT_EQ(Platform_Replay_Last_Result()->mismatches, 0) << name;
                const std::string said = "its RECORD log \"" + dir / "long-RECORD.log" + "\" is not whole";
                EXPECT_EQ(text.find(said) != std::string::npos, !is_whole) << name << text;
                EXPECT_EQ(text.find("MISMATCH"), std::string::npos) << name;
                EXPECT_EQ(text.find("does not match its recording"), std::string::npos) << name << text;
                EXPECT_EQ(Platform_Replay_Compare_Logs(path.c_str()), is_whole ? 0 : -1) << name;
            }
        }
    }
}

// A recording of no frame holds its header alone, whether it was stopped or killed before its first
// frame: only the line its stop writes last in its log tells them apart. The one stopped plays as a
// match; the one killed (its log's four header lines), or whose log was cut, is said to be cut and
// not played. Without its log it is not compared, never a match.
TEST_F(Replay, ARecordingOfNoFrameIsWholeOnlyWithItsStopsLastLine)
{
    const std::string path = dir / "none.rpl";
    const std::string record_log = dir / "none-RECORD.log";
    ASSERT_EQ(Platform_Record_Start(path.c_str()), 0);
    Platform_Record_Stop();
    const std::string whole = Read_Text(record_log);
    const std::string end = std::string(REPLAY_LOG_END) + "0 frames\n";
    ASSERT_EQ(whole.substr(whole.size() - end.size()), end);
    // What a run killed between its header and its first frame leaves: the stop writes its note of
    // the game and its last line.
    const std::string killed = whole.substr(0, whole.find("\n#\n") + 3);
    ASSERT_EQ(std::count(killed.begin(), killed.end(), '\n'), 4);
    const std::string cut =
        "was cut (its recording did not finish: no frame follows \"# frame_count=0\", and its log \"" + record_log +
        "\" does not end with the stop's \"# end of recording: 0 frames\")";
    struct Case {
        const char *name;
        std::string log;  // empty: none
        int verdict;      // 0: not played
    };
    const Case cases[] = {
        {"stopped", whole, REPLAY_VERDICT_MATCH},
        {"stopped, its log's lines ending in CR LF", With_Crlf(whole), REPLAY_VERDICT_MATCH},
        {"killed before its first frame", killed, 0},
        {"killed, its log's lines ending in CR LF", With_Crlf(killed), 0},
        {"cut inside the stop's last line", whole.substr(0, whole.size() - 4), 0},
        {"cut inside its header", killed.substr(0, killed.size() - 2), 0},
        {"without its log", "", REPLAY_VERDICT_NOT_COMPARED},
    };
    for (const Case &c : cases) {
        std::filesystem::remove(record_log);
        if (!c.log.empty()) Write_Text(record_log, c.log);
        Log_Capture log;
        const int started = Platform_Replay_Start(path.c_str());
        const std::string text = log.Finish();
        EXPECT_EQ(started, c.verdict == 0 ? -1 : 0) << c.name;
        if (c.verdict == 0) {
            EXPECT_EQ(Platform_Replay_Start_Error(), cut) << c.name;
            EXPECT_NE(text.find("REPLAY: not played (" + cut + "): " + path), std::string::npos) << c.name << text;
            EXPECT_EQ(Platform_Replay_Compare_Logs(path.c_str()), -1) << c.name;
            continue;
        }
        EXPECT_EQ(Replay_Inject_Frame(), 0) << c.name;
        EXPECT_EQ(Platform_Replay_Last_Result()->verdict, c.verdict) << c.name;
    }
}

TEST(Replay_Log_Name, OnlyTheLastComponentsExtensionGoesAndTheNameIsWhole)
{
    // "game-RECORD.log" after the folder and its '/': 16 characters.
    const std::string fits = Long_Folder("/tmp", GRAF_PATH_MAX - 1 - 16);
    const std::string beyond = fits + "d";
    struct Case {
        std::string path, name;
    };
    const Case cases[] = {
        {"game.rpl", "game-RECORD.log"},
        {"/tmp/run.x1/game.rpl", "/tmp/run.x1/game-RECORD.log"},
        {"/tmp/run.x1/game", "/tmp/run.x1/game-RECORD.log"},
        {"plain", "plain-RECORD.log"},
        {Long_Folder("/tmp", 498) + "/game.rpl", Long_Folder("/tmp", 498) + "/game-RECORD.log"},
        {fits + "/game.rpl", fits + "/game-RECORD.log"},
        {beyond + "/game.rpl", ""},
        {beyond + "/game", ""},
    };
    for (const Case &c : cases) {
        char out[GRAF_PATH_MAX] = "left over";
        EXPECT_EQ(Replay_Log_Name(c.path.c_str(), "RECORD", out, sizeof out), c.name.empty() ? 0 : 1) << c.path;
        EXPECT_EQ(out, c.name) << c.path;
    }
}

// A recording in a folder of 600 characters keeps its file and both logs under their whole names,
// and its playback compares with it.
TEST_F(Replay, RecordingAndPlaybackInALongFolder)
{
    const std::string folder = Long_Folder(dir.path, 600) + "/run.1";
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/game.rpl";
    ASSERT_EQ(Platform_Record_Start(path.c_str()), 0);
    Frame(10, 20, 0);
    Frame(150, 90, 1);
    Platform_Record_Stop();
    ASSERT_EQ(Platform_Replay_Start(path.c_str()), 0);
    while (Replay_Inject_Frame() == 1) {
    }
    EXPECT_EQ(Platform_Replay_Last_Result()->verdict, REPLAY_VERDICT_MATCH);
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"game-RECORD.log", "game-REPLAY.log", "game.rpl"}));
}

// A replay file or a log whose whole name a path cannot hold is refused, said with its name, and
// nothing is made under a cut name.
TEST_F(Replay, NamesTooLongAreRefused)
{
    const std::string limit = std::to_string(GRAF_PATH_MAX - 1);
    // The file's name fits exactly; its log's ("-RECORD.log" for ".rpl") does not.
    const std::string folder = Long_Folder(dir.path, GRAF_PATH_MAX - 1 - 6);
    std::filesystem::create_directories(folder);
    struct Case {
        std::string path, why;
    };
    const Case cases[] = {
        {folder + "/g.rpl",
         "the name of its log beside it would be longer than the " + limit + " characters a path may have"},
        {folder + "/game.rpl", "its name is longer than the " + limit + " characters a path may have"},
    };
    for (const Case &c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(Platform_Record_Start(c.path.c_str()), -1) << c.path;
        EXPECT_EQ(Platform_Record_Active(), 0);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "Tolva: recording " + c.path + " not started: " + c.why + "\n");
        EXPECT_EQ(Platform_Record_Failed(), 1) << c.path;
        EXPECT_TRUE(std::filesystem::is_empty(folder)) << c.path;
    }
    // The file is there, but its log could not be named.
    Write_Text(cases[0].path, Header(1) + "0,0,0,1,1,0,0,0\n");
    for (const Case &c : cases) {
        EXPECT_EQ(Platform_Replay_Start(c.path.c_str()), -1) << c.path;
        EXPECT_EQ(Platform_Replay_Start_Error(), c.why);
        EXPECT_EQ(Platform_Replay_Compare_Logs(c.path.c_str()), -1);
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
}

// A second quit signal ends the program before the recording is finished: said, in the handler's
// own way, as a recording that is not whole; once stopped, it is not said.
TEST_F(Replay, ASecondQuitSignalSaysTheRecordingIsNotWhole)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The test runs again in the child, in a folder of its own.
    const std::string path = dir / "quit.rpl";
    EXPECT_EXIT(
        {
            Platform_Install_Quit_Signals();
            Platform_Record_Start((dir / "stopped.rpl").c_str());
            Platform_Record_Stop();
            Platform_Record_Start(path.c_str());
            Frame(1, 1, 0);
            std::raise(SIGTERM);
            std::raise(SIGTERM);
        },
        testing::ExitedWithCode(128 + SIGTERM),
        "a second quit signal: the program ends at once\nTolva: recording [^\n]*/quit.rpl is not whole\n$");
    EXPECT_EXIT(
        {
            Platform_Install_Quit_Signals();
            Platform_Record_Start(path.c_str());
            Frame(1, 1, 0);
            Platform_Record_Stop();
            std::raise(SIGTERM);
            std::raise(SIGTERM);
        },
        testing::ExitedWithCode(128 + SIGTERM),
        testing::AllOf(testing::HasSubstr("a second quit signal: the program ends at once\n"),
                       testing::Not(testing::HasSubstr("not whole"))));
}

// A run killed, or one that crashes, never stops its recording: what the recording's file and log
// held on the disk by then is all it keeps. Each frame is there after its event pass, each state
// change in the log, under the count of 0 that only the stop overwrites; a replay of it says it was cut.
TEST_F(Replay, ARecordingReachesTheDiskAsItGoes)
{
    const std::string path = dir / "game.rpl";
    ASSERT_EQ(Platform_Record_Start(path.c_str()), 0);
    Frame(10, 20, 0);
    EXPECT_EQ(Lines(path).size(), 8u) << "the header and the first frame";
    Frame(10, 20, 0);
    Frame(150, 90, 1);
    std::vector<std::string> lines = Lines(path);
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[5], "# frame_count=0         ");
    EXPECT_EQ(lines[9], "2,100,50,150,90,1,0,0");
    const std::string log = Read_Text(dir / "game-RECORD.log");
    EXPECT_NE(log.find("\nidx=2      t=100       mouse=(150, 90) btn=1  key=0 sccc=0x0000  dt=50"), std::string::npos)
        << log;

    // The run ends here: what the disk holds is copied as the killed run left it.
    const std::string killed = dir / "killed.rpl";
    Write_Text(killed, Read_Text(path));
    Write_Text(dir / "killed-RECORD.log", log);
    Platform_Record_Stop();
    EXPECT_EQ(Platform_Replay_Start(killed.c_str()), -1);
    EXPECT_STREQ(Platform_Replay_Start_Error(),
                 "was cut (its recording did not finish: its frames follow \"# frame_count=0\")");
    EXPECT_EQ(Platform_Replay_Compare_Logs(killed.c_str()), -1) << "its log has no last run line";
}

TEST_F(Replay, RecordingIsFinishedWhenTheProgramExits)
{
    std::string path = dir / "exit.rpl";
    EXPECT_EXIT(
        {
            Platform_Record_Start(path.c_str());
            Frame(1, 1, 0);
            Frame(2, 2, 0);
            exit(3);
        },
        testing::ExitedWithCode(3), "");
    EXPECT_EQ(Lines(path)[5], "# frame_count=2         ");
}

// A recording whose file or log cannot be written whole (a full disk, a file size limit) stops at
// the failure and says that it failed; the failed write is said once, and no count of frames is
// claimed for a file that does not hold them.
TEST_F(Replay, RecordingThatCannotBeWrittenWholeFails)
{
    struct Case {
        const char *name;
        int frames;
        bool changing;       // a state change every frame: the log grows faster than the file
        const char *failed;  // the file that cannot take more
        bool before_stop;    // the failure comes during the frames, not at the stop
    };
    const Case cases[] = {
        {"the file, mid-run", 6000, false, "game.rpl", true},
        {"its close, at the stop", 3, false, "game.rpl", false},
        {"its log, mid-run", 1000, true, "game-RECORD.log", true},
    };
    for (const Case &c : cases) {
        const std::string path = dir / "game.rpl";
        const std::string failed = dir / c.failed;
        Log_Capture log;
        STU_File_Say_Failures_On_Stderr(1);
        testing::internal::CaptureStderr();
        int started = -1;
        int active_after_frames = -1;
        {
            File_Size_Limit limit(1024);  // room for what standard error says, not for the run
            started = Platform_Record_Start(path.c_str());
            for (int i = 0; i < c.frames; i++) Frame(c.changing ? 100 + i % 200 : 10, 20, 0);
            active_after_frames = Platform_Record_Active();
            if (!c.before_stop)
                STU_File_Set_Close([](FILE *file) {
                    fclose(file);
                    errno = EIO;
                    return EOF;
                });
            Platform_Record_Stop();
            STU_File_Set_Close(nullptr);
        }
        const std::string said = testing::internal::GetCapturedStderr();
        STU_File_Say_Failures_On_Stderr(0);
        const std::string text = log.Finish();
        EXPECT_EQ(started, 0) << c.name;
        EXPECT_EQ(active_after_frames, c.before_stop ? 0 : 1) << c.name;
        EXPECT_EQ(Platform_Record_Active(), 0) << c.name;
        EXPECT_EQ(Platform_Record_Failed(), 1) << c.name;
        const std::string reason = c.before_stop ? "File too large" : "Input/output error";
        const std::string failure = (c.before_stop ? "writing \"" : "closing \"") + failed + "\" failed: " + reason;
        // One line: the recording, the frame and the failed write.
        EXPECT_EQ(Count_Occurrences(said, reason), 1u) << c.name << said;
        EXPECT_EQ(said.find("Tolva: could not write"), std::string::npos) << c.name << said;
        EXPECT_NE(said.find("Tolva: recording " + path + " failed at frame "), std::string::npos) << c.name << said;
        EXPECT_NE(said.find(": " + failure + "\n"), std::string::npos) << c.name << said;
        EXPECT_NE(text.find("REPLAY: recording failed at frame "), std::string::npos) << c.name;
        EXPECT_NE(text.find(failure), std::string::npos) << c.name;
        EXPECT_EQ(text.find("frames captured"), std::string::npos) << c.name;
        // A recording that failed during its frames never claims a count.
        const std::vector<std::string> lines = Lines(path);
        ASSERT_GT(lines.size(), 5u) << c.name;
        if (c.before_stop) {
            EXPECT_EQ(lines[5], "# frame_count=0         ") << c.name;
        }
    }
}

// A playback whose REPLAY log cannot be written whole, or opened at all, is compared with its
// recording all the same, from the state changes it kept: the log's failure is said once, and
// none of its lines goes to standard error instead. A log another run's playback writes is left
// to it, whole.
TEST_F(Replay, PlaybackWhoseLogCannotBeWrittenIsComparedWithoutIt)
{
    alarm(60);
    const std::string path = dir / "long.rpl";
    ASSERT_EQ(Platform_Record_Start(path.c_str()), 0);
    for (int i = 0; i < 1000; i++) Frame(100 + i % 200, 20, 0);
    Platform_Record_Stop();
    const std::string replay_log = dir / "long-REPLAY.log";
    // LOCKED: another run's playback of the file writes its log (met by a lock of the test's own).
    enum Kind { CUT, FOLDER, PIPE, LOCKED };
    for (Kind kind : {CUT, FOLDER, PIPE, LOCKED}) {
        std::filesystem::remove_all(replay_log);
        if (kind == FOLDER) std::filesystem::create_directories(replay_log + "/kept");
        if (kind == PIPE) {
            ASSERT_EQ(mkfifo(replay_log.c_str(), 0644), 0);
        }
        int held = -1;
        if (kind == LOCKED) {
            Write_Text(replay_log, "the other run's playback\n");
            held = open(replay_log.c_str(), O_RDONLY);
            ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
        }
        Log_Capture log;
        STU_File_Say_Failures_On_Stderr(1);
        testing::internal::CaptureStderr();
        {
            File_Size_Limit limit(1024);
            ASSERT_EQ(Platform_Replay_Start(path.c_str()), 0) << kind;
            while (Replay_Inject_Frame() == 1) {
            }
        }
        const std::string said = testing::internal::GetCapturedStderr();
        STU_File_Say_Failures_On_Stderr(0);
        const std::string text = log.Finish();
        if (held >= 0) close(held);
        if (kind == PIPE) {
            EXPECT_TRUE(std::filesystem::is_fifo(replay_log));
        }
        if (kind == LOCKED) {
            EXPECT_EQ(Read_Text(replay_log), "the other run's playback\n");
        }
        EXPECT_EQ(Platform_Replay_Last_Result()->verdict, REPLAY_VERDICT_MATCH) << kind;
        EXPECT_EQ(Platform_Replay_Last_Result()->frames_played, 1000u) << kind;
        EXPECT_NE(text.find("=== PERFECT MATCH"), std::string::npos) << kind;
        EXPECT_EQ(Count_Occurrences(said, "\n"), 1u) << kind << said;
        EXPECT_NE(said.find(replay_log), std::string::npos) << kind << said;
        EXPECT_EQ(said.find("idx="), std::string::npos) << kind << said;
        const std::string why = kind == CUT      ? "writing \"" + replay_log + "\" failed: File too large"
                                : kind == FOLDER ? "is not a regular file (a folder); it is left as it is"
                                : kind == PIPE   ? "is not a regular file (a named pipe); it is left as it is"
                                                 : "is being written by another run; it is left as it is";
        EXPECT_NE(said.find(why), std::string::npos) << kind << said;
    }
    alarm(0);
}

// What is not a regular file under the recording's name or its log's is refused by name and left
// as it is, and no open waits on a pipe; a log that cannot be made refuses the recording, whose
// file (an earlier recording) is then left untouched.
// Neither the recording nor its log is emptied until both are open: an earlier recording and its
// log stay as they were, and a start refused for its log leaves no file of its own behind.
TEST_F(Replay, ARecordingOnlyWritesRegularFiles)
{
    alarm(60);
    const std::string path = dir / "game.rpl";
    const std::string record_log = dir / "game-RECORD.log";
    enum Kind { FILE_PIPE, LOG_PIPE, LOG_FOLDER };
    struct Case {
        Kind kind;
        bool earlier;  // an earlier recording and its log stand there
    };
    for (const Case c : {Case{FILE_PIPE, true}, Case{LOG_PIPE, true}, Case{LOG_FOLDER, true}, Case{LOG_PIPE, false}}) {
        const Kind kind = c.kind;
        std::filesystem::remove_all(path);
        std::filesystem::remove_all(record_log);
        const std::string &standing = kind == FILE_PIPE ? path : record_log;
        if (kind == LOG_FOLDER)
            std::filesystem::create_directories(record_log);
        else
            ASSERT_EQ(mkfifo(standing.c_str(), 0644), 0);
        if (c.earlier && kind != FILE_PIPE) Write_Text(path, "an earlier recording\n");
        if (c.earlier && kind == FILE_PIPE) Write_Text(record_log, "an earlier log\n");
        testing::internal::CaptureStderr();
        EXPECT_EQ(Platform_Record_Start(path.c_str()), -1) << kind;
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Platform_Record_Active(), 0);
        EXPECT_EQ(Platform_Record_Failed(), 1);
        const std::string what = kind == LOG_FOLDER ? "a folder" : "a named pipe";
        const std::string why = kind == FILE_PIPE ? "\"" + path + "\"" : "its log \"" + record_log + "\"";
        EXPECT_EQ(said, "Tolva: recording " + path + " not started: " + why + " is not a regular file (" + what +
                            "); it is left as it is\n")
            << kind;
        if (kind == FILE_PIPE) {
            EXPECT_EQ(Read_Text(record_log), "an earlier log\n") << "the earlier recording's log";
        } else if (c.earlier) {
            EXPECT_EQ(Read_Text(path), "an earlier recording\n") << kind;
        } else {
            EXPECT_FALSE(std::filesystem::exists(path)) << "the file the refused start made is removed";
        }
        struct stat info;
        ASSERT_EQ(lstat(standing.c_str(), &info), 0);
        EXPECT_TRUE(kind == LOG_FOLDER ? S_ISDIR(info.st_mode) : S_ISFIFO(info.st_mode)) << kind;
    }
    alarm(0);
}

// While another run records under the name, a start is refused by the name it finds taken, and that
// run's file and log stay whole: the two are locked from the start until the stop, and the lock
// is taken before anything is emptied. Another run holding either file is met here by a lock of
// the test's own; a recording holds both until its stop, and no longer.
TEST_F(Replay, ANameAnotherRunRecordsUnderIsRefused)
{
    const std::string path = dir / "game.rpl";
    const std::string record_log = dir / "game-RECORD.log";
    for (const std::string &held : {path, record_log}) {
        Write_Text(path, "the other run's frames\n");
        Write_Text(record_log, "the other run's log\n");
        const int fd = open(held.c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
        testing::internal::CaptureStderr();
        const int started = Platform_Record_Start(path.c_str());
        const std::string said = testing::internal::GetCapturedStderr();
        close(fd);
        EXPECT_EQ(started, -1) << held;
        EXPECT_EQ(Platform_Record_Active(), 0) << held;
        EXPECT_EQ(Platform_Record_Failed(), 1) << held;
        const std::string which = held == path ? "\"" + path + "\"" : "its log \"" + record_log + "\"";
        EXPECT_EQ(said, "Tolva: recording " + path + " not started: " + which +
                            " is being written by another run; it is left as it is\n");
        EXPECT_EQ(Read_Text(path), "the other run's frames\n") << held;
        EXPECT_EQ(Read_Text(record_log), "the other run's log\n") << held;
    }
    auto locked = [](const std::string &name) {
        const int fd = open(name.c_str(), O_RDONLY);
        const bool taken = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        close(fd);
        return taken;
    };
    ASSERT_EQ(Platform_Record_Start(path.c_str()), 0);
    EXPECT_TRUE(locked(path));
    EXPECT_TRUE(locked(record_log));
    Frame(10, 20, 0);
    Platform_Record_Stop();
    EXPECT_FALSE(locked(path));
    EXPECT_FALSE(locked(record_log));
}

// A file another run records into is not played (its frames are still coming), not said to be cut;
// one that plays holds its own against a recording's start in another run until the stop.
TEST_F(Replay, AFileAnotherRunRecordsIntoIsNotPlayed)
{
    const std::string path = Record_Sample();
    const std::string recorded = Read_Text(path);
    const int fd = open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(Platform_Replay_Start(path.c_str()), -1);
    EXPECT_STREQ(Platform_Replay_Start_Error(), "is being written by another run; it is left as it is");
    EXPECT_EQ(Platform_Replay_Active(), 0);
    ASSERT_EQ(flock(fd, LOCK_UN), 0);
    ASSERT_EQ(Platform_Replay_Start(path.c_str()), 0);
    EXPECT_NE(flock(fd, LOCK_EX | LOCK_NB), 0);
    while (Replay_Inject_Frame() == 1) {
    }
    EXPECT_EQ(Platform_Replay_Last_Result()->verdict, REPLAY_VERDICT_MATCH);
    EXPECT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    close(fd);
    EXPECT_EQ(Read_Text(path), recorded);
}

// The RECORD log beside a played file is another recording's too when that one has the same name
// with another extension: a playback is not started on a log another run records into, and one
// that plays holds its log against such a recording's start until the comparison.
TEST_F(Replay, TheRecordLogAPlaybackIsComparedWithIsHeldAsTheFileIs)
{
    const std::string path = Record_Sample();
    const std::string record_log = dir / "game-RECORD.log";
    const std::string logged = Read_Text(record_log);
    const int fd = open(record_log.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(Platform_Replay_Start(path.c_str()), -1);
    EXPECT_EQ(std::string(Platform_Replay_Start_Error()),
              "its log \"" + record_log + "\" is being written by another run; it is left as it is");
    EXPECT_EQ(Platform_Replay_Active(), 0);
    ASSERT_EQ(flock(fd, LOCK_UN), 0);
    close(fd);
    ASSERT_EQ(Platform_Replay_Start(path.c_str()), 0);
    // What a recording's start in another run does with its log's name.
    std::string why;
    EXPECT_EQ(STU_Open_Stream_File(record_log.c_str(), STU_STREAM_KEPT | STU_STREAM_LOCK, &why), nullptr);
    EXPECT_EQ(errno, STU_IN_USE);
    EXPECT_EQ(why, "is being replayed by another run; it is left as it is");
    while (Replay_Inject_Frame() == 1) {
    }
    EXPECT_EQ(Platform_Replay_Last_Result()->verdict, REPLAY_VERDICT_MATCH);
    EXPECT_EQ(Read_Text(record_log), logged);
    FILE *after = STU_Open_Stream_File(record_log.c_str(), STU_STREAM_KEPT | STU_STREAM_LOCK, &why);
    EXPECT_NE(after, nullptr) << why;
    if (after != nullptr) fclose(after);
}

// A recording that cannot begin at its first frame (its files cannot be emptied, or its header
// cannot be written) removes the recording and the log its start made; an earlier recording and
// its log that could not be emptied are left as they were.
TEST_F(Replay, ARefusedStartRemovesTheFilesItMade)
{
    const std::string path = dir / "game.rpl";
    const std::string record_log = dir / "game-RECORD.log";
    enum Kind { NOT_EMPTIED, HEADER_NOT_WRITTEN };
    struct Case {
        Kind kind;
        bool earlier;  // an earlier recording and its log stand there
    };
    for (const Case c : {Case{NOT_EMPTIED, false}, Case{NOT_EMPTIED, true}, Case{HEADER_NOT_WRITTEN, false}}) {
        std::filesystem::remove(path);
        std::filesystem::remove(record_log);
        if (c.earlier) {
            Write_Text(path, "an earlier recording\n");
            Write_Text(record_log, "an earlier log\n");
        }
        testing::internal::CaptureStderr();
        const int started = Platform_Record_Start(path.c_str());
        if (c.kind == NOT_EMPTIED) {
            m_truncate_error = EIO;
            Frame(10, 20, 0);
            m_truncate_error = 0;
        } else {
            // What standard error says is cut at the limit as well.
            File_Size_Limit limit(16);
            Frame(10, 20, 0);
        }
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(started, 0) << c.kind;
        EXPECT_EQ(Platform_Record_Active(), 0) << c.kind;
        EXPECT_EQ(Platform_Record_Failed(), 1) << c.kind;
        if (c.kind == NOT_EMPTIED) {
            EXPECT_EQ(said, "Tolva: recording " + path +
                                " not started: it cannot be emptied for writing (Input/output error)\n");
        }
        if (c.earlier) {
            EXPECT_EQ(Read_Text(path), "an earlier recording\n");
            EXPECT_EQ(Read_Text(record_log), "an earlier log\n");
        } else {
            EXPECT_FALSE(std::filesystem::exists(path)) << c.kind;
            EXPECT_FALSE(std::filesystem::exists(record_log)) << c.kind;
        }
    }
}

TEST(Demo, IdleTimerStartsOnFirstAskAndExpires)
{
    m_now = 500;
    Platform_Replay_Set_Clock(Clock);
    Platform_Demo_Forget_Idle_Timer();
    EXPECT_EQ(Platform_Demo_Idle_Expired(DEMO_IDLE_MS), 0);  // starts the timer
    m_now += DEMO_IDLE_MS - 1;
    EXPECT_EQ(Platform_Demo_Idle_Expired(DEMO_IDLE_MS), 0);
    m_now += 1;
    EXPECT_EQ(Platform_Demo_Idle_Expired(DEMO_IDLE_MS), 1);
    Platform_Demo_Reset_Idle_Timer();
    EXPECT_EQ(Platform_Demo_Idle_Expired(DEMO_IDLE_MS), 0);
    // Started when the clock read 0 (the simulated clock before the program's first wait): it runs
    // from there, never started again by the first ask.
    m_now = 0;
    Platform_Demo_Reset_Idle_Timer();
    m_now = DEMO_IDLE_MS;
    EXPECT_EQ(Platform_Demo_Idle_Expired(DEMO_IDLE_MS), 1);
    Test_Temp_Dir dir;
    std::string cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.path);
    EXPECT_EQ(Platform_Demo_Start(), -1);
    std::filesystem::current_path(cwd);
}

// The main menu's own demo, played after whatever the run played, says in its verdict that it is the
// demo's: the log's last verdict is not taken for the run's playback's. The same file played as the
// run's playback (a --demo given on the command line) says its verdict as any playback does.
TEST_F(Replay, TheMainMenusDemoSaysItsVerdictIsTheDemos)
{
    const std::string demo = dir / DEMO_FILE_NAME;
    ASSERT_EQ(Platform_Record_Start(demo.c_str()), 0);
    Frame(10, 20, 0);
    Frame(150, 90, 1);
    Frame(150, 90, 0);
    Platform_Record_Stop();
    const std::string recorded = Read_Text(demo);
    std::string other = recorded;
    other.replace(other.rfind(",150,90,0,"), 10, ",151,90,0,");
    struct Case {
        const char *name;
        bool menu;
        const std::string &text;
        const char *verdict;
    };
    const Case cases[] = {
        {"the menu's demo, a match", true, recorded, "=== The main menu's demo: PERFECT MATCH: "},
        {"the menu's demo, no match", true, other, "=== The main menu's demo: COMPARISON DONE: "},
        {"the run's playback, a match", false, recorded, "=== PERFECT MATCH: "},
        {"the run's playback, no match", false, other, "=== COMPARISON DONE: "},
    };
    // The main menu plays the demo of the current folder.
    const std::string cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.path);
    for (const Case &c : cases) {
        Write_Text(demo, c.text);
        Log_Capture log;
        const int started = c.menu ? Platform_Demo_Start() : Platform_Replay_Start(demo.c_str());
        EXPECT_EQ(started, 0) << c.name;
        while (Replay_Inject_Frame() == 1) {
        }
        const std::string text = log.Finish();
        EXPECT_EQ(Count_Occurrences(text, "\n=== "), 1u) << c.name << text;
        EXPECT_NE(text.find("\n" + std::string(c.verdict)), std::string::npos) << c.name << text;
    }
    std::filesystem::current_path(cwd);
}

// A program that ends by itself before the recording's first frame (a fatal error at start-up: a
// game data file found damaged) did not play: an earlier recording and its log are left as they
// stood, and a start that made them leaves nothing behind.
TEST_F(Replay, ARunEndedBeforeItsFirstFrameLeavesTheRecordingAsItStood)
{
    const std::string path = dir / "game.rpl";
    const std::string record_log = dir / "game-RECORD.log";
    for (const bool earlier : {true, false}) {
        std::filesystem::remove(path);
        std::filesystem::remove(record_log);
        if (earlier) {
            Write_Text(path, "an earlier recording\n");
            Write_Text(record_log, "an earlier log\n");
        }
        EXPECT_EXIT(
            {
                if (Platform_Record_Start(path.c_str()) != 0) exit(2);
                exit(1);
            },
            testing::ExitedWithCode(1), "");
        if (earlier) {
            EXPECT_EQ(Read_Text(path), "an earlier recording\n");
            EXPECT_EQ(Read_Text(record_log), "an earlier log\n");
        } else {
            EXPECT_FALSE(std::filesystem::exists(path));
            EXPECT_FALSE(std::filesystem::exists(record_log));
        }
    }
}

// A log name that leads to the recording itself (a link to it, or a second name of the file) is
// refused by name, and the file is left as it stood: a file the start made, where nothing stood
// under the recording's name and the log's link led to it, is removed again.
TEST_F(Replay, ALogNameThatIsTheRecordingItselfIsRefused)
{
    const std::string path = dir / "game.rpl";
    const std::string record_log = dir / "game-RECORD.log";
    struct Case {
        bool link;
        bool earlier;
    };
    for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}}) {
        std::filesystem::remove(path);
        std::filesystem::remove(record_log);
        if (c.earlier) Write_Text(path, "an earlier recording\n");
        if (c.link)
            std::filesystem::create_symlink("game.rpl", record_log);
        else
            std::filesystem::create_hard_link(path, record_log);
        testing::internal::CaptureStderr();
        EXPECT_EQ(Platform_Record_Start(path.c_str()), -1) << c.link << c.earlier;
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said, "Tolva: recording " + path + " not started: its log \"" + record_log +
                            "\" is the recording's own file; it is left as it is\n")
            << c.link << c.earlier;
        EXPECT_EQ(Platform_Record_Failed(), 1);
        if (c.earlier) {
            EXPECT_EQ(Read_Text(path), "an earlier recording\n") << c.link;
        } else {
            EXPECT_FALSE(std::filesystem::exists(path));
        }
        EXPECT_EQ(std::filesystem::is_symlink(record_log), c.link);
    }
}

namespace {
int m_clicks_dropped = 0;
int m_player_acts = 0;
void Drop_Clicks(void) { m_clicks_dropped++; }
void Player_Acts(void) { m_player_acts++; }
}  // namespace

// Where a playback stops, what its last frames fed the game and the game has not read (a key, a
// button held into the next pass, a click) is dropped: nothing of the recording's answers what the
// game asks next. The first key or button from anyone else after the stop is the player's acting,
// told once; the playback's own are never.
TEST_F(Replay, AtItsStopThePlayersHandStartsClean)
{
    struct Hand_Case {
        const char *name;
        void (*act)(void);
    };
    const Hand_Case cases[] = {
        {"a key", [] { Platform_Keyboard_Buffer_Add_Key_Press(KEY_ESCAPE, 0, 0); }},
        {"a script's click", [] { Platform_Set_Synthetic_Mouse_Button(1); }},
    };
    for (const Hand_Case &c : cases) {
        SCOPED_TRACE(c.name);
        Platform_Services services = platform_services;
        services.drop_clicks = Drop_Clicks;
        services.player_acts = Player_Acts;
        Platform_Set_Services(services);
        m_clicks_dropped = 0;
        m_player_acts = 0;
        // The last frame clicks, holds the button into the next pass and types Esc.
        const std::string path = dir / "esc_held.rpl";
        Write_Text(path, Header(2) + "0,0,0,30,40,0,0,0\n1,50,50,30,40,5,0,1,27\n");
        Platform_Demo_Reset_Idle_Timer();
        ASSERT_EQ(Platform_Replay_Start(path.c_str()), 0);
        ASSERT_EQ(Replay_Inject_Frame(), 1);
        ASSERT_EQ(Replay_Inject_Frame(), 1);
        EXPECT_EQ(Platform_Keyboard_Buffer_Pending_Count(), 1);
        EXPECT_EQ(Platform_Get_Mouse_Button_State(), 1);
        EXPECT_EQ(m_player_acts, 0) << "the playback's own key is not the player's";
        // The playback idled past the main menu's demo time: the player's idle time starts at the
        // stop, and a press held then is one the engine gives up.
        m_now += DEMO_IDLE_MS;
        ASSERT_EQ(Platform_Demo_Idle_Expired(DEMO_IDLE_MS), 1);
        const uint32_t hand_overs = Platform_Hand_Overs();
        ASSERT_EQ(Replay_Inject_Frame(), 0);
        EXPECT_EQ(Platform_Hand_Overs(), hand_overs + 1);
        EXPECT_EQ(Platform_Demo_Idle_Expired(DEMO_IDLE_MS), 0);
        m_now += DEMO_IDLE_MS - 1;
        EXPECT_EQ(Platform_Demo_Idle_Expired(DEMO_IDLE_MS), 0);
        EXPECT_EQ(Platform_Keyboard_Buffer_Pending_Count(), 0);
        EXPECT_EQ(key_pressed, 0);
        EXPECT_EQ(Platform_Get_Mouse_Button_State(), 0);
        EXPECT_EQ(platform_frame_mouse_buttons, 0);
        EXPECT_EQ(m_clicks_dropped, 1);
        EXPECT_EQ(m_player_acts, 0);
        c.act();
        EXPECT_EQ(m_player_acts, 1);
        c.act();
        EXPECT_EQ(m_player_acts, 1) << "told once";
        Platform_Set_Synthetic_Mouse_Button(0);
        Platform_Take_Pass_Buttons();
        Platform_Keyboard_Buffer_Clear();
        key_pressed = 0;
    }
}
