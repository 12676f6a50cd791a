#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "File_Size_Limit.h"
#include "STU_File.h"
#include "STU_LE.h"
#include "Test_Temp_Dir.h"
#include "sdl2_Capture.h"
#include "sdl2_PFL.h"

namespace {

uint64_t g_now = 0;
uint64_t Fake_Clock(void) { return g_now; }

class Capture : public ::testing::Test {
protected:
    Test_Temp_Dir dir;
    std::string folder = dir / "two/levels";
    uint8_t page[64000];
    uint8_t palette[1024];

    void SetUp() override
    {
        g_now = 1000;
        Platform_Capture_Set_Clock(Fake_Clock);
        // No audio format unless the test sets one (a format set by an earlier test stays).
        Platform_Capture_Set_Audio_Format(0, 0, 0, 0);
        std::memset(page, 3, sizeof(page));
        for (int i = 0; i < 256; ++i) {
            palette[i * 4 + 0] = (uint8_t)i;
            palette[i * 4 + 1] = (uint8_t)(i * 2);
            palette[i * 4 + 2] = (uint8_t)(255 - i);
            palette[i * 4 + 3] = 255;
        }
    }
    void TearDown() override
    {
        Platform_Capture_Stop();
        Platform_Capture_Set_Clock(nullptr);
    }
    long Video_Size(void) const
    {
        std::ifstream in(folder + "/video_rgb24.raw", std::ios::binary | std::ios::ate);
        return (long)in.tellg();
    }
};

TEST_F(Capture, ConstantRateRepeatsSlowFramesAndDropsFastOnes)
{
    ASSERT_EQ(Platform_Capture_Start(folder.c_str(), 30), 0);
    EXPECT_EQ(Platform_Capture_Start(folder.c_str(), 30), 1) << "a second start is refused";
    EXPECT_FALSE(std::filesystem::exists(folder + "/capture_info.txt")) << "nothing is written before the first frame";
    // Frames presented every 10 ms for 2.5 s: three per frame time, only the latest counts.
    for (int t = 0; t < 2500; t += 10) {
        g_now = 1000 + (uint64_t)t;
        page[0] = (uint8_t)(t / 10);
        Platform_Capture_Video_Frame(page, 320, 200, palette);
    }
    g_now = 3500;
    Platform_Capture_Stop();
    EXPECT_EQ(Platform_Capture_Frame_Count(), 75u);
    EXPECT_EQ(Video_Size(), 75L * 192000);
    std::string info = Read_Text(folder + "/capture_info.txt");
    EXPECT_NE(
        info.find("video_file=video_rgb24.raw\npixel_format=rgb24\nwidth=320\nheight=200\nfps=30\nframe_count=75\n"),
        std::string::npos)
        << info;
    EXPECT_EQ(info.substr(info.size() - 12), "audio_file=\n") << "no audio was captured";
    FILE *f = std::fopen((folder + "/audio.wav").c_str(), "rb");
    EXPECT_EQ(f, nullptr) << "without an audio format no WAV file is made";
    if (f != nullptr) std::fclose(f);

    // Pixels go through the palette as red, green, blue.
    std::ifstream raw(folder + "/video_rgb24.raw", std::ios::binary);
    uint8_t rgb[6];
    raw.read((char *)rgb, 6);
    EXPECT_EQ(rgb[3], 3);
    EXPECT_EQ(rgb[4], 6);
    EXPECT_EQ(rgb[5], 252);
}

TEST_F(Capture, StopOnTheRateAddsOneMoreFrame)
{
    ASSERT_EQ(Platform_Capture_Start(folder.c_str(), 30), 0);
    g_now = 1000;
    Platform_Capture_Video_Frame(page, 320, 200, palette);
    g_now = 3500;
    Platform_Capture_Video_Frame(page, 320, 200, palette);
    EXPECT_EQ(Platform_Capture_Frame_Count(), 75u);
    Platform_Capture_Stop();
    EXPECT_EQ(Platform_Capture_Frame_Count(), 76u);
    // A different frame size mid-capture is dropped rather than corrupting the stream.
    ASSERT_EQ(Platform_Capture_Start((folder + "2").c_str(), 0), 0);
    Platform_Capture_Video_Frame(page, 320, 200, palette);
    Platform_Capture_Video_Frame(page, 160, 100, palette);
    Platform_Capture_Stop();
    EXPECT_NE(Read_Text(folder + "2/capture_info.txt").find("fps=60\n"), std::string::npos) << "rate 0 becomes 60";
}

TEST_F(Capture, AudioBecomesAWaveFileWithSizesFilledAtStop)
{
    // The sound starts after the capture, as in the game, over a longer sound file of an earlier one.
    Write_Text(folder + "/audio.wav", std::string(5000, 'x'));
    ASSERT_EQ(Platform_Capture_Start(folder.c_str(), 30), 0);
    Platform_Capture_Video_Frame(page, 320, 200, palette);
    Platform_Capture_Set_Audio_Format(44100, 2, 16, 0);
    std::vector<uint8_t> samples(1000, 0x11);
    Platform_Capture_Audio(samples.data(), 1000);
    Platform_Capture_Audio(samples.data(), 24);
    Platform_Capture_Stop();
    Platform_Capture_Audio(samples.data(), 1000);  // after stop: ignored
    std::string wav = Read_Text(folder + "/audio.wav");
    ASSERT_EQ(wav.size(), 44u + 1024u);
    const uint8_t *h = (const uint8_t *)wav.data();
    EXPECT_EQ(std::memcmp(h, "RIFF", 4), 0);
    EXPECT_EQ(LE_U32(h + 4), 1024u + 36u);
    EXPECT_EQ(LE_U16(h + 20), 1);
    EXPECT_EQ(LE_U16(h + 22), 2);
    EXPECT_EQ(LE_U32(h + 24), 44100u);
    EXPECT_EQ(LE_U32(h + 28), 176400u);
    EXPECT_EQ(LE_U16(h + 32), 4);
    EXPECT_EQ(LE_U16(h + 34), 16);
    EXPECT_EQ(LE_U32(h + 40), 1024u);
    std::string info = Read_Text(folder + "/capture_info.txt");
    EXPECT_NE(info.find("audio_file=audio.wav\naudio_frequency=44100\naudio_channels=2\naudio_bits=16\n"
                        "audio_is_float=0\naudio_bytes=1024\n"),
              std::string::npos)
        << info;
}

// A sound whose format came but no sample still emptied an earlier capture's sound file: the
// description names the file it left, a WAV of no sample, and never says there is no sound file.
TEST_F(Capture, ASoundWithoutSamplesIsDescribedWithTheFileItLeft)
{
    Write_Text(folder + "/audio.wav", std::string(5000, 'x'));
    ASSERT_EQ(Platform_Capture_Start(folder.c_str(), 30), 0);
    Platform_Capture_Video_Frame(page, 320, 200, palette);
    Platform_Capture_Set_Audio_Format(22050, 1, 16, 0);
    Platform_Capture_Stop();
    std::string wav = Read_Text(folder + "/audio.wav");
    ASSERT_EQ(wav.size(), 44u);
    EXPECT_EQ(LE_U32((const uint8_t *)wav.data() + 40), 0u);
    std::string info = Read_Text(folder + "/capture_info.txt");
    EXPECT_NE(info.find("audio_file=audio.wav\naudio_frequency=22050\naudio_channels=1\naudio_bits=16\n"
                        "audio_is_float=0\naudio_bytes=0\n"),
              std::string::npos)
        << info;
}

// A capture whose video or sound cannot be written whole stops at the failure and says that it
// failed, never that it stopped with its frames: once, in one line with the failed write and the frame.
TEST_F(Capture, CaptureThatCannotBeWrittenWholeFails)
{
    struct Case {
        const char *name;
        int frames;        // presented 100 ms apart
        int audio_bytes;   // fed before the stop
        rlim_t limit;      // room for what standard error says, not for the capture
        const char *file;  // the one that cannot take more
        bool before_stop;
    };
    const Case cases[] = {
        {"the video, mid-run", 20, 0, 1024 * 1024, "video_rgb24.raw", true},
        {"the sound's last pieces, at the stop", 0, 3000, 1024, "audio.wav", false},
    };
    for (const Case &c : cases) {
        const std::string where = folder + "/" + c.name;
        Platform_Capture_Set_Audio_Format(c.audio_bytes > 0 ? 22050 : 0, 1, 8, 0);
        STU_File_Say_Failures_On_Stderr(1);
        testing::internal::CaptureStderr();
        int started = -1;
        int active_before_stop = -1;
        {
            File_Size_Limit limit(c.limit);
            started = Platform_Capture_Start(where.c_str(), 30);
            // A small first frame, for a capture of sound alone: the sound meets the limit, not the video.
            if (c.frames == 0) Platform_Capture_Video_Frame(page, 16, 10, palette);
            for (int i = 0; i < c.frames; i++) {
                g_now += 100;
                Platform_Capture_Video_Frame(page, 320, 200, palette);
            }
            std::vector<uint8_t> samples((size_t)c.audio_bytes, 0x22);
            Platform_Capture_Audio(samples.data(), c.audio_bytes);
            active_before_stop = Platform_Capture_Active();
            Platform_Capture_Stop();
        }
        const std::string said = testing::internal::GetCapturedStderr();
        STU_File_Say_Failures_On_Stderr(0);
        EXPECT_EQ(started, 0) << c.name;
        EXPECT_EQ(active_before_stop, c.before_stop ? 0 : 1) << c.name;
        EXPECT_EQ(Platform_Capture_Active(), 0) << c.name;
        EXPECT_EQ(Platform_Capture_Failed(), 1) << c.name;
        const std::string failure = "writing \"" + where + "/" + c.file + "\" failed: File too large";
        EXPECT_EQ(Count_Occurrences(said, "File too large"), 1u) << c.name << said;
        EXPECT_NE(said.find("[capture] failed at frame " + std::to_string(Platform_Capture_Frame_Count()) + ": " +
                            failure + "; capture stopped, '" + where + "' does not hold it whole\n"),
                  std::string::npos)
            << c.name << said;
        EXPECT_EQ(said.find("[capture] stopped"), std::string::npos) << c.name << said;
        EXPECT_EQ(std::filesystem::exists(where + "/audio.wav"), c.audio_bytes > 0) << c.name << ": no sound, no file";
    }
}

// A capture without its description is not whole: one that cannot be written at the stop fails the
// capture, said once in the capture's own line even while the writer says its failures on
// standard error (a run without a window). What stands under the name is left as it is.
TEST_F(Capture, ADescriptionThatCannotBeWrittenAtTheStopFailsSaidOnce)
{
    const std::string file = folder + "/capture_info.txt";
    STU_File_Say_Failures_On_Stderr(1);
    testing::internal::CaptureStderr();
    const int started = Platform_Capture_Start(folder.c_str(), 30);
    Platform_Capture_Video_Frame(page, 320, 200, palette);
    std::filesystem::remove(file);
    std::filesystem::create_directories(file);
    Platform_Capture_Stop();
    const std::string said = testing::internal::GetCapturedStderr();
    STU_File_Say_Failures_On_Stderr(0);
    EXPECT_EQ(started, 0);
    EXPECT_EQ(Platform_Capture_Active(), 0);
    EXPECT_EQ(Platform_Capture_Failed(), 1);
    EXPECT_EQ(Count_Occurrences(said, file), 1u) << said;
    EXPECT_NE(said.find("[capture] failed at frame 1: \"" + file +
                        "\" is not a regular file (a folder); it is left as it is; capture stopped"),
              std::string::npos)
        << said;
    EXPECT_EQ(said.find("[capture] stopped"), std::string::npos) << said;
    EXPECT_TRUE(std::filesystem::is_directory(file));
}

// What stands under a file's name in place of a file of the capture.
enum Entry_Kind { PIPE, SOCKET, FOLDER, DANGLING_LINK, DEVICE };

// 0 when it cannot be made here (a device node, but by root).
bool Make_Entry(Entry_Kind kind, const std::string &path)
{
    if (kind == PIPE) return mkfifo(path.c_str(), 0644) == 0;
    if (kind == FOLDER) return std::filesystem::create_directories(path + "/kept");
    if (kind == DANGLING_LINK) return symlink("nowhere", path.c_str()) == 0;
    if (kind == DEVICE) return mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    const bool made = fd >= 0 && bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    if (fd >= 0) close(fd);
    return made;
}

// The folder's entries and what each holds ("<kind>" for what is no regular file).
std::map<std::string, std::string> Folder_Entries(const std::string &folder)
{
    std::map<std::string, std::string> entries;
    for (const auto &entry : std::filesystem::directory_iterator(folder)) {
        const std::string path = entry.path().string();
        struct stat info;
        std::string held = "<gone>";
        if (lstat(path.c_str(), &info) == 0) {
            char target[256];
            const ssize_t length = readlink(path.c_str(), target, sizeof target);
            if (S_ISLNK(info.st_mode))
                held = "<link to " + std::string(target, length > 0 ? (size_t)length : 0) + ">";
            else
                held = S_ISREG(info.st_mode) ? Read_Text(path) : "<" + std::to_string(info.st_mode & S_IFMT) + ">";
        }
        entries[entry.path().filename().string()] = held;
    }
    return entries;
}

// A link to a regular file under a file's name is written through, as the user laid it out.
TEST_F(Capture, LinksToRegularFilesAreWrittenThrough)
{
    const std::string elsewhere = dir / "elsewhere";
    std::filesystem::create_directories(folder);
    for (const char *name : {"video_rgb24.raw", "audio.wav", "capture_info.txt"}) {
        Write_Text(elsewhere + "/" + name, "earlier");
        std::filesystem::create_symlink(elsewhere + "/" + name, folder + "/" + name);
    }
    ASSERT_EQ(Platform_Capture_Start(folder.c_str(), 10), 0);
    Platform_Capture_Video_Frame(page, 320, 200, palette);
    Platform_Capture_Set_Audio_Format(22050, 1, 8, 0);
    const uint8_t samples[10] = {};
    Platform_Capture_Audio(samples, sizeof samples);
    Platform_Capture_Stop();
    EXPECT_EQ(Platform_Capture_Failed(), 0);
    for (const char *name : {"video_rgb24.raw", "audio.wav", "capture_info.txt"})
        EXPECT_TRUE(std::filesystem::is_symlink(folder + "/" + name)) << name;
    EXPECT_EQ(Read_Text(elsewhere + "/video_rgb24.raw").size(), 192000u);
    EXPECT_EQ(Read_Text(elsewhere + "/audio.wav").size(), 44u + sizeof samples);
    EXPECT_NE(Read_Text(elsewhere + "/capture_info.txt").find("frame_count=1\n"), std::string::npos);
}

// An earlier whole capture in folder, with sound: frames, audio.wav and its description.
void Earlier_Capture(const std::string &folder)
{
    uint8_t page[64000] = {};
    uint8_t palette[1024] = {};
    Platform_Capture_Set_Audio_Format(22050, 1, 8, 0);
    ASSERT_EQ(Platform_Capture_Start(folder.c_str(), 10), 0);
    Platform_Capture_Video_Frame(page, 320, 200, palette);
    const uint8_t samples[300] = {7};
    Platform_Capture_Audio(samples, sizeof samples);
    g_now += 300;
    Platform_Capture_Video_Frame(page, 320, 200, palette);
    Platform_Capture_Stop();
    ASSERT_EQ(Platform_Capture_Failed(), 0);
    Platform_Capture_Set_Audio_Format(0, 0, 0, 0);
}

// A start refused for any one file of the capture leaves the folder as it was: an earlier capture
// there is neither emptied nor described anew, the entry in the way is left as it is and named once,
// files the start made are removed again, and nothing waits on a pipe.
TEST(Capture_Start, ARefusedStartLeavesTheFolderAsItWas)
{
    alarm(60);
    Test_Temp_Dir base;
    Platform_Capture_Set_Clock(Fake_Clock);
    g_now = 1000;
    // An earlier whole capture: frames, sound and its description.
    const std::string earlier = base / "earlier";
    Earlier_Capture(earlier);
    // The sound's format known, so that every start opens audio.wav too.
    Platform_Capture_Set_Audio_Format(22050, 1, 8, 0);
    const std::map<std::string, std::string> whole = Folder_Entries(earlier);
    ASSERT_EQ(whole.size(), 3u);
    ASSERT_EQ(whole.at("video_rgb24.raw").size(), 4u * 192000u);

    const struct {
        Entry_Kind kind;
        const char *why;
    } kinds[] = {{PIPE, "(a named pipe)"},
                 {SOCKET, "(a socket)"},
                 {FOLDER, "(a folder)"},
                 {DANGLING_LINK, "does not exist"},
                 {DEVICE, "(a device)"}};
    int n = 0;
    for (const auto &k : kinds) {
        for (const char *name : {"video_rgb24.raw", "audio.wav", "capture_info.txt"}) {
            for (bool has_earlier : {true, false}) {
                const std::string where = base / std::to_string(n++);
                const std::string entry = where + "/" + name;
                const std::string label = std::string(name) + " " + k.why + (has_earlier ? " over a capture" : "");
                std::filesystem::create_directories(where);
                if (has_earlier)
                    for (const auto &file : whole) Write_Text(where + "/" + file.first, file.second);
                std::filesystem::remove(entry);
                if (!Make_Entry(k.kind, entry)) {
                    ASSERT_EQ(k.kind, DEVICE) << label;
                    continue;  // a device node is made by root only
                }
                const std::map<std::string, std::string> before = Folder_Entries(where);
                // The sound's format is known: the sound file too would be emptied at once.
                Platform_Capture_Set_Audio_Format(22050, 1, 8, 0);
                STU_File_Say_Failures_On_Stderr(1);
                testing::internal::CaptureStderr();
                const int started = Platform_Capture_Start(where.c_str(), 10);
                const std::string said = testing::internal::GetCapturedStderr();
                STU_File_Say_Failures_On_Stderr(0);
                EXPECT_EQ(started, 1) << label;
                EXPECT_EQ(Platform_Capture_Active(), 0) << label;
                EXPECT_EQ(Platform_Capture_Failed(), 1) << label;
                EXPECT_EQ(Count_Occurrences(said, "\n"), 1u) << label << ": " << said;
                EXPECT_EQ(said.find("[capture] "), 0u) << label << ": " << said;
                EXPECT_NE(said.find(entry), std::string::npos) << label << ": " << said;
                EXPECT_NE(said.find(k.why), std::string::npos) << label << ": " << said;
                EXPECT_EQ(Folder_Entries(where), before) << label;
                Platform_Capture_Stop();
            }
        }
    }
    Platform_Capture_Set_Audio_Format(0, 0, 0, 0);
    Platform_Capture_Set_Clock(nullptr);
    alarm(0);
}

// A capture that hears no sound (no sound device) leaves an earlier capture's audio.wav as it was,
// header and all: its sound file is emptied only once the sound's format is known. Its description
// says it has no sound.
TEST_F(Capture, ACaptureWithoutSoundLeavesAnEarlierSoundFileAsItWas)
{
    Earlier_Capture(folder);
    const std::string earlier = Read_Text(folder + "/audio.wav");
    ASSERT_EQ(earlier.size(), 44u + 300u);
    ASSERT_EQ(Platform_Capture_Start(folder.c_str(), 10), 0);
    Platform_Capture_Video_Frame(page, 320, 200, palette);
    Platform_Capture_Stop();
    EXPECT_EQ(Platform_Capture_Failed(), 0);
    EXPECT_EQ(Read_Text(folder + "/audio.wav"), earlier);
    const std::string info = Read_Text(folder + "/capture_info.txt");
    EXPECT_NE(info.find("frame_count=1\naudio_file=\n"), std::string::npos) << info;
}

// The new description replaces an earlier capture's at the first frame, before the video is emptied:
// one that cannot be written (here its sync fails) fails the capture, said once by its path and why,
// and the earlier capture stays whole, its description beside its own video.
TEST_F(Capture, ADescriptionThatCannotBeWrittenAtTheFirstFrameLeavesTheEarlierCaptureWhole)
{
    Earlier_Capture(folder);
    const std::map<std::string, std::string> before = Folder_Entries(folder);
    ASSERT_EQ(before.at("video_rgb24.raw").size(), 4u * 192000u);
    Platform_Capture_Set_Audio_Format(22050, 1, 8, 0);
    testing::internal::CaptureStderr();
    const int started = Platform_Capture_Start(folder.c_str(), 10);
    STU_File_Set_Sync([](int) {
        errno = EIO;
        return -1;
    });
    Platform_Capture_Video_Frame(page, 320, 200, palette);
    STU_File_Set_Sync(nullptr);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.find("[capture] started: "), 0u) << said;
    said = said.substr(said.find('\n') + 1);
    EXPECT_EQ(started, 0);
    EXPECT_EQ(Platform_Capture_Active(), 0);
    EXPECT_EQ(Platform_Capture_Failed(), 1);
    EXPECT_EQ(Count_Occurrences(said, "\n"), 1u) << said;
    EXPECT_EQ(said.find("[capture] cannot write '" + folder + "/capture_info.txt': syncing \""), 0u) << said;
    EXPECT_NE(said.find("failed: Input/output error\n"), std::string::npos) << said;
    EXPECT_EQ(Folder_Entries(folder), before);
}

// A run that ends before its first frame (a game data file found damaged at start-up) did not
// capture: an earlier capture in the folder is left as it stood, sound and all, files the start made
// are removed again, and the folder's lock is let go. A stop before the first frame is a whole
// capture of no frame.
TEST_F(Capture, ARunEndedBeforeItsFirstFrameLeavesTheFolderAsItStood)
{
    Earlier_Capture(folder);
    const std::map<std::string, std::string> before = Folder_Entries(folder);
    ASSERT_EQ(before.size(), 3u);
    const std::string fresh = dir / "fresh";
    for (const std::string &where : {folder, fresh}) {
        Platform_Capture_Set_Audio_Format(22050, 1, 8, 0);
        ASSERT_EQ(Platform_Capture_Start(where.c_str(), 10), 0) << where;
        const uint8_t samples[100] = {};
        Platform_Capture_Audio(samples, sizeof samples);
        testing::internal::CaptureStderr();
        Platform_Capture_End_At_Exit();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said,
                  "[capture] not begun: the run ended before its first frame; '" + where + "' is left as it stood\n");
        EXPECT_EQ(Platform_Capture_Active(), 0) << where;
        EXPECT_EQ(Platform_Capture_Failed(), 0) << where;
        const std::map<std::string, std::string> none;
        EXPECT_EQ(Folder_Entries(where), where == folder ? before : none) << where;
        const int fd = open((folder + "/video_rgb24.raw").c_str(), O_RDONLY);
        EXPECT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0) << "the folder's lock is let go";
        close(fd);
    }
    ASSERT_EQ(Platform_Capture_Start(fresh.c_str(), 10), 0);
    Platform_Capture_Stop();
    EXPECT_EQ(Platform_Capture_Failed(), 0);
    // The sound's format is known: its file begins, of no sample, and the description names it.
    EXPECT_NE(Read_Text(fresh + "/capture_info.txt").find("frame_count=0\naudio_file=audio.wav\n"), std::string::npos);
    EXPECT_EQ(Read_Text(fresh + "/audio.wav").size(), 44u);
    EXPECT_EQ(Read_Text(fresh + "/video_rgb24.raw"), "");
}

// While a capture runs, another run's start into its folder is refused by the file's name and
// leaves the capture whole: its files are locked from its start until its stop has written its
// description. Another run holding either file is met here by a lock of the test's own.
TEST_F(Capture, AFolderAnotherRunCapturesIntoIsRefused)
{
    Earlier_Capture(folder);
    const std::map<std::string, std::string> before = Folder_Entries(folder);
    for (const char *name : {"video_rgb24.raw", "audio.wav"}) {
        const std::string held = folder + "/" + name;
        const int fd = open(held.c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
        Platform_Capture_Set_Audio_Format(22050, 1, 8, 0);  // the sound file too would be emptied at once
        testing::internal::CaptureStderr();
        const int started = Platform_Capture_Start(folder.c_str(), 10);
        const std::string said = testing::internal::GetCapturedStderr();
        Platform_Capture_Set_Audio_Format(0, 0, 0, 0);
        close(fd);
        EXPECT_EQ(started, 1) << name;
        EXPECT_EQ(Platform_Capture_Failed(), 1) << name;
        EXPECT_EQ(said, "[capture] \"" + held + "\" is being written by another run; it is left as it is\n") << name;
        EXPECT_EQ(Folder_Entries(folder), before) << name;
    }
    // A capture holds the lock until its stop has written its description, and no longer.
    auto locked = [&] {
        const int fd = open((folder + "/video_rgb24.raw").c_str(), O_RDONLY);
        const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        close(fd);
        return held;
    };
    ASSERT_EQ(Platform_Capture_Start(folder.c_str(), 10), 0);
    EXPECT_TRUE(locked());
    Platform_Capture_Video_Frame(page, 320, 200, palette);
    Platform_Capture_Stop();
    EXPECT_FALSE(locked());
}

// A second quit signal ends the program before the capture is stopped: said as a capture that is
// not whole. One that was stopped, whole or failed, is said no more.
TEST_F(Capture, ASecondQuitSignalSaysOnlyACaptureNotStopped)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Platform_Install_Quit_Signals();
            Platform_Capture_Start(folder.c_str(), 30);
            Platform_Capture_Video_Frame(page, 320, 200, palette);
            std::raise(SIGTERM);
            std::raise(SIGTERM);
        },
        testing::ExitedWithCode(128 + SIGTERM),
        "a second quit signal: the program ends at once\nTolva: the capture in '[^\n]*/two/levels' is not whole\n$");
    // Stopped whole, or failed and said so, the capture leaves nothing unsaid.
    for (bool fails : {false, true}) {
        EXPECT_EXIT(
            {
                Platform_Install_Quit_Signals();
                Platform_Capture_Start(folder.c_str(), 30);
                Platform_Capture_Video_Frame(page, 320, 200, palette);
                if (fails) {
                    std::filesystem::remove(folder + "/capture_info.txt");
                    std::filesystem::create_directory(folder + "/capture_info.txt");
                }
                Platform_Capture_Stop();
                std::raise(SIGTERM);
                std::raise(SIGTERM);
            },
            testing::ExitedWithCode(128 + SIGTERM), "a second quit signal: the program ends at once\n$")
            << (fails ? "failed" : "stopped");
    }
}

// A rate is a whole number of frames a second the capture can time on its millisecond clock.
TEST(Capture_Start, RatesOutsideWhatTheCaptureKeepsAreRefused)
{
    struct Case {
        const char *text;
        int fps;  // 0: refused
    } cases[] = {{"1", 1},   {"30", 30}, {"1000", 1000}, {"+25", 25}, {"0", 0},           {"-5", 0},        {"1001", 0},
                 {"abc", 0}, {"", 0},    {"12x", 0},     {"1.5", 0},  {"99999999999", 0}, {"4294967326", 0}};
    for (const Case &c : cases) {
        int fps = -1;
        EXPECT_EQ(Platform_Capture_Parse_Fps(c.text, &fps), c.fps != 0) << c.text;
        EXPECT_EQ(fps, c.fps != 0 ? c.fps : -1) << c.text;
    }
}

TEST(Capture_Start, RefusesWithoutAFolderAndSaysWhy)
{
    EXPECT_EQ(Platform_Capture_Start(nullptr, 30), 1);
    EXPECT_EQ(Platform_Capture_Start("", 30), 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Platform_Capture_Start("/proc/no-such-place/capture", 30), 1);
    // A folder's name longer than the 255 bytes a name may have.
    Test_Temp_Dir dir;
    const std::string long_name = dir / std::string(300, 'c');
    EXPECT_EQ(Platform_Capture_Start(long_name.c_str(), 30), 1);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(
        said.find("[capture] cannot make the folder '/proc/no-such-place/capture': making \"/proc/no-such-place\" "
                  "failed: No such file or directory\n"),
        std::string::npos)
        << said;
    EXPECT_NE(said.find("[capture] cannot make the folder '" + long_name + "': making \"" + long_name +
                        "\" failed: File name too long\n"),
              std::string::npos)
        << said;
    EXPECT_EQ(Platform_Capture_Active(), 0);
}

}  // namespace

#include <atomic>
#include <thread>

namespace {

// The mixer's thread keeps feeding sound while the main thread starts and stops capture:
// the sound file is never written after it was closed (the sanitizer build catches that).
TEST(Capture_Threads, StoppingNeverRacesTheAudioTap)
{
    Test_Temp_Dir base;
    Platform_Capture_Set_Audio_Format(22050, 1, 8, 0);
    std::atomic<bool> running{true};
    std::thread tap([&] {
        uint8_t samples[256] = {};
        while (running.load()) Platform_Capture_Audio(samples, sizeof(samples));
    });

    for (int i = 0; i < 40; ++i) {
        std::string folder = base / ("run" + std::to_string(i));
        ASSERT_EQ(Platform_Capture_Start(folder.c_str(), 30), 0);
        std::this_thread::yield();
        Platform_Capture_Stop();
        std::string wav = Read_Text(folder + "/audio.wav");
        ASSERT_GE(wav.size(), 44u);
        EXPECT_EQ(LE_U32((const uint8_t *)wav.data() + 40), wav.size() - 44) << "data size matches the bytes written";
    }
    running.store(false);
    tap.join();
}

// The capture is over before its sound file closes: a sound device opened anew at that moment (a
// new format) finds it inactive and never opens the finished file again, which would empty it.
int m_sound_closes_while_active = 0;
int Close_Noting_The_Capture(FILE *file)
{
    char link[64], name[4096] = "";
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fileno(file));
    const ssize_t length = readlink(link, name, sizeof name - 1);
    if (length > 0 && std::string(name, (size_t)length).find("/audio.wav") != std::string::npos &&
        Platform_Capture_Active())
        m_sound_closes_while_active++;
    return std::fclose(file);
}

TEST(Capture_Threads, TheCaptureIsOverBeforeItsSoundFileCloses)
{
    Test_Temp_Dir base;
    Platform_Capture_Set_Audio_Format(22050, 1, 8, 0);
    ASSERT_EQ(Platform_Capture_Start((base / "capture").c_str(), 30), 0);
    uint8_t page[64000] = {};
    uint8_t palette[1024] = {};
    Platform_Capture_Video_Frame(page, 320, 200, palette);
    uint8_t samples[256] = {};
    Platform_Capture_Audio(samples, sizeof samples);
    STU_File_Set_Close(Close_Noting_The_Capture);
    Platform_Capture_Stop();
    STU_File_Set_Close(nullptr);
    EXPECT_EQ(m_sound_closes_while_active, 0);
    EXPECT_EQ(Read_Text(base / "capture/audio.wav").size(), 44u + sizeof samples);
}

// The mixer's thread cannot write the sound file: it says nothing and writes no more; the main
// thread says the failure at its next frame and stops the capture.
TEST(Capture_Threads, AFailedWriteOfTheAudioTapIsSaidByTheMainThread)
{
    Test_Temp_Dir base;
    const std::string folder = base / "capture";
    // The clock stands still: no frame falls due, so the video file (a frame is larger than the
    // limit) is never written, however slowly the test runs.
    g_now = 1000;
    Platform_Capture_Set_Clock(Fake_Clock);
    Platform_Capture_Set_Audio_Format(22050, 1, 8, 0);
    testing::internal::CaptureStderr();
    int active_after_tap = -1;
    {
        File_Size_Limit limit(64 * 1024);
        ASSERT_EQ(Platform_Capture_Start(folder.c_str(), 30), 0);
        uint8_t page[64000] = {};
        uint8_t palette[1024] = {};
        Platform_Capture_Video_Frame(page, 320, 200, palette);
        std::thread tap([] {
            uint8_t samples[256] = {};
            for (int i = 0; i < 1024; ++i) Platform_Capture_Audio(samples, sizeof(samples));
        });
        tap.join();
        active_after_tap = Platform_Capture_Active();
        Platform_Capture_Video_Frame(page, 320, 200, palette);
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(active_after_tap, 1) << "the audio thread stops nothing itself";
    EXPECT_EQ(Platform_Capture_Active(), 0);
    EXPECT_EQ(Platform_Capture_Failed(), 1);
    EXPECT_NE(said.find("[capture] failed at frame 0: writing \"" + folder + "/audio.wav\" failed: File too large"),
              std::string::npos)
        << said;
    const std::string wav = Read_Text(folder + "/audio.wav");
    EXPECT_LE(wav.size(), 64u * 1024u);
    Platform_Capture_Stop();
    Platform_Capture_Set_Clock(nullptr);
    EXPECT_EQ(Platform_Capture_Failed(), 1) << "a stop after the failure changes nothing";
}

}  // namespace
