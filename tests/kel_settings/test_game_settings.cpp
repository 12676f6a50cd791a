// RAROZ.SET: loading with its repairs, the defaults, the settings screen's toggles, and the
// settings file kept whole across writes.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Log_Capture.h"
#include "STU_File.h"
#include "STU_GRAF.h"
#include "Test_Temp_Dir.h"
#include "magic/Spellbook_Pages.h"
#include "overland/Settings_Screen.h"
#include "world/Army_Services.h"
#include "world/Game_Settings.h"

namespace {

using Bytes = std::vector<uint8_t>;

uint16_t Word(const Bytes &b, int n) { return (uint16_t)(b[2 * n] | (b[2 * n + 1] << 8)); }
void Put_Word(Bytes &b, int n, uint16_t v)
{
    b[2 * n] = (uint8_t)v;
    b[2 * n + 1] = (uint8_t)(v >> 8);
}

class Settings_File : public ::testing::Test {
protected:
    Test_Temp_Dir dir;
    std::string path;
    void SetUp() override
    {
        STU_GRAF_Set_User_Data_Dir(dir.path.c_str());
        path = dir / "RAROZ.SET";
        memset(&magic_set, 0xAB, sizeof magic_set);
    }
    void TearDown() override { STU_GRAF_Set_User_Data_Dir(nullptr); }
    void Write(const Bytes &bytes) { Write_Text(path, std::string(bytes.begin(), bytes.end())); }
    // The names of the settings files kept aside in the folder.
    std::vector<std::string> Asides()
    {
        std::vector<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator(dir.path)) {
            std::string name = entry.path().filename().string();
            if (name.rfind("RAROZ.SET.bad-", 0) == 0) names.push_back(name);
        }
        return names;
    }
    Bytes Read()
    {
        std::string text = Read_Text(path);
        return Bytes(text.begin(), text.end());
    }
    // A full file with every option word 1, slot names and a hall of fame with a first score.
    static Bytes Good_File()
    {
        Bytes b(GAME_SETTINGS_SIZE, 0);
        for (int n = 0; n < 24; n++) Put_Word(b, n, 1);
        memcpy(&b[64], "Alpha", 5);
        memcpy(&b[226], "Merlin", 6);
        Put_Word(b, 213, 700);  // first hall-of-fame score
        Put_Word(b, 214, 650);
        memcpy(&b[246], "Melvara", 7);
        Put_Word(b, 223, 3);  // first race
        Put_Word(b, 112, 1);
        return b;
    }
};

void Expect_Defaults(const Bytes &b)
{
    for (int n = 0; n <= 9; n++) EXPECT_EQ(Word(b, n), 1) << "word " << n;
    EXPECT_EQ(Word(b, 10), 0);
    for (int n = 11; n <= 17; n++) EXPECT_EQ(Word(b, n), 1) << "word " << n;
    EXPECT_EQ(Word(b, 18), 2);
    EXPECT_EQ(Word(b, 19), 1);
    EXPECT_EQ(Word(b, 20), 0);
    EXPECT_EQ(Word(b, 21), 4);
    EXPECT_EQ(Word(b, 22), 1);
    EXPECT_EQ(Word(b, 23), 1);
    for (int n = 24; n <= 31; n++) EXPECT_EQ(Word(b, n), 0) << "word " << n;
    EXPECT_EQ(Word(b, 112), 1);
    for (int i = 226; i < GAME_SETTINGS_SIZE; i++) ASSERT_EQ(b[i], 0) << "hall of fame byte " << i;
}

TEST_F(Settings_File, MissingOrWrongSizedFileBecomesTheDefaultsOnDisk)
{
    for (int size : {-1, 0, 465, 467, 932}) {
        SCOPED_TRACE(size);
        std::filesystem::remove(path);
        if (size >= 0) Write(Bytes((size_t)size, 0x07));
        Load_MAGIC_SET();
        Bytes on_disk = Read();
        ASSERT_EQ(on_disk.size(), (size_t)GAME_SETTINGS_SIZE);
        Expect_Defaults(on_disk);
        uint8_t in_memory[GAME_SETTINGS_SIZE];
        Game_Settings_To_Bytes(&magic_set, in_memory);
        EXPECT_EQ(0, memcmp(in_memory + 226, on_disk.data() + 226, GAME_SETTINGS_SIZE - 226));
        EXPECT_EQ(magic_set.words[21], 4);
    }
}

// The replaced file keeps its slot names and hall of fame under a name of its own.
TEST_F(Settings_File, WrongSizedFileIsMovedAsideBeforeTheDefaultsReplaceIt)
{
    for (int size : {0, 465, 467}) {
        SCOPED_TRACE(size);
        for (const auto &entry : std::filesystem::directory_iterator(dir.path)) std::filesystem::remove(entry.path());
        Bytes old = Good_File();
        old.resize((size_t)size, 0x5A);
        Write(old);
        Load_MAGIC_SET();
        std::vector<std::string> aside;
        for (const auto &entry : std::filesystem::directory_iterator(dir.path)) {
            std::string name = entry.path().filename().string();
            if (name != "RAROZ.SET") aside.push_back(name);
        }
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(aside[0].rfind("RAROZ.SET.bad-", 0), 0u) << aside[0];
        EXPECT_EQ(aside[0].size(), strlen("RAROZ.SET.bad-YYYYMMDD-HHMMSS")) << aside[0];
        std::string kept = Read_Text(dir / aside[0]);
        EXPECT_EQ(Bytes(kept.begin(), kept.end()), old);
        EXPECT_EQ(Read().size(), (size_t)GAME_SETTINGS_SIZE);
    }
    // A second damaged file in the same second does not replace the first one kept.
    Write(Bytes(10, 1));
    Load_MAGIC_SET();
    Write(Bytes(11, 2));
    Load_MAGIC_SET();
    int kept = 0;
    for (const auto &entry : std::filesystem::directory_iterator(dir.path))
        if (entry.path().filename().string().rfind("RAROZ.SET.bad-", 0) == 0) kept++;
    EXPECT_GE(kept, 3);
}

// A file too large to be the settings is named by its own size, not by what a capped read took of
// it, both where the start-up sets it aside and where the settings screens refuse it; its bytes
// are kept aside whole.
TEST_F(Settings_File, FileTooLargeIsNamedByItsOwnSize)
{
    constexpr uintmax_t size = 100u << 20;
    Write(Bytes(1, 0x42));
    std::filesystem::resize_file(path, size);  // sparse: no 100 MB written
    Log_Capture log;
    EXPECT_EQ(Read_MAGIC_SET_User(), 0);
    Load_MAGIC_SET();
    std::string text = log.Finish();
    EXPECT_NE(text.find("the game settings in the user folder's RAROZ.SET are 104857600 bytes, not 466; not taken"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("RAROZ.SET is 104857600 bytes, not 466: moved aside to"), std::string::npos) << text;
    std::vector<std::string> aside = Asides();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(std::filesystem::file_size(dir / aside[0]), size);
    EXPECT_EQ(Read().size(), (size_t)GAME_SETTINGS_SIZE);
}

// A RAROZ.SET that is a link to a file larger than any whole-file read takes: the target's bytes are
// kept aside to the last one before the defaults are written through the link.
TEST_F(Settings_File, LinkedFileTooLargeIsKeptAsideWhole)
{
    const std::string target = dir / "elsewhere.set";
    constexpr uintmax_t size = STU_READ_LIMIT + 4096;
    Write_Text(target, "x");
    std::filesystem::resize_file(target, size);
    std::filesystem::create_symlink(target, path);
    Load_MAGIC_SET();
    std::vector<std::string> aside = Asides();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(std::filesystem::file_size(dir / aside[0]), size);
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_EQ(std::filesystem::file_size(target), (uintmax_t)GAME_SETTINGS_SIZE);
}

// A file that cannot be read (here a folder of that name) is left alone and nothing replaces it.
TEST_F(Settings_File, UnreadableFileIsNotReplaced)
{
    std::filesystem::create_directory(path);
    Load_MAGIC_SET();
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_EQ(magic_set.words[21], 4);
}

// A file that opens but whose read fails (the process's own memory) is not taken for a damaged
// one: the failure is said with the system's reason, and the file is left as it is.
TEST_F(Settings_File, FileWhoseReadFailsIsSaidWithItsReasonAndLeft)
{
    std::filesystem::create_symlink("/proc/self/mem", path);
    Log_Capture log;
    Load_MAGIC_SET();
    const std::string text = log.Finish();
    EXPECT_NE(text.find(std::string("could not read RAROZ.SET (") + strerror(EIO) +
                        "); the default settings are used and the file is left as it is"),
              std::string::npos)
        << text;
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_TRUE(Asides().empty());
    EXPECT_EQ(magic_set.words[21], 4);
}

TEST_F(Settings_File, RepairsForceTwoWordsAndKeepOtherValues)
{
    Bytes b = Good_File();
    Put_Word(b, 112, 5);
    Put_Word(b, 7, 9);
    Put_Word(b, 3, 7);  // other option words keep values above 1
    Put_Word(b, 18, 3);
    Write(b);
    Load_MAGIC_SET();
    EXPECT_EQ(magic_set.movement_animations, 1);
    EXPECT_EQ(magic_set.words[GS_RAZE_CITY], 1);
    EXPECT_EQ(magic_set.words[3], 7);
    EXPECT_EQ(magic_set.words[18], 3);
    EXPECT_STREQ(magic_set.save_names[0], "Alpha");
    EXPECT_STREQ(magic_set.hall_names[1], "Melvara");
    Bytes on_disk = Read();
    EXPECT_EQ(Word(on_disk, 112), 1);
    EXPECT_EQ(Word(on_disk, 7), 1);
    EXPECT_EQ(Word(on_disk, 3), 7);

    // Word 112 of 0 and word 7 of 0 stay 0.
    Put_Word(b, 112, 0);
    Put_Word(b, 7, 0);
    Write(b);
    Load_MAGIC_SET();
    EXPECT_EQ(magic_set.movement_animations, 0);
    EXPECT_EQ(magic_set.words[GS_RAZE_CITY], 0);
}

// A repair that changes the file keeps the file as it was aside and names what it repaired; a
// file that needs none is left where it is.
TEST_F(Settings_File, RepairedFileIsMovedAsideAndTheRepairsNamed)
{
    Write(Good_File());
    Log_Capture clean;
    Load_MAGIC_SET();
    EXPECT_EQ(clean.Finish().find("out of range"), std::string::npos);
    EXPECT_TRUE(Asides().empty());
    EXPECT_EQ(Read(), Good_File());

    Bytes damaged = Good_File();
    Put_Word(damaged, 112, 5);
    Put_Word(damaged, 7, 9);
    Put_Word(damaged, 213, 0);           // hall of fame cleared
    memset(&damaged[64 + 20], 'S', 20);  // save slot 2's name without a terminator
    Write(damaged);
    Log_Capture log;
    Load_MAGIC_SET();
    std::string text = log.Finish();
    std::vector<std::string> kept = Asides();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].size(), strlen("RAROZ.SET.bad-YYYYMMDD-HHMMSS")) << kept[0];
    std::string old = Read_Text(dir / kept[0]);
    EXPECT_EQ(Bytes(old.begin(), old.end()), damaged);
    std::string line = "RAROZ.SET held values out of range, repaired: word 7, name of save slot 2, word 112, hall of "
                       "fame; moved aside to \"" +
                       (dir / kept[0]) + "\"";
    size_t at = text.find(line);
    ASSERT_NE(at, std::string::npos) << text;
    EXPECT_NE(text.rfind("[WARN ]", at), std::string::npos);
    Bytes on_disk = Read();
    EXPECT_EQ(Word(on_disk, 112), 1);
    EXPECT_EQ(Word(on_disk, 7), 1);
}

// Slot marks are 0 or 1. A file read by the settings screens with other marks is taken repaired
// and, left on disk as it was, is moved aside when the record is next written over it, once.
TEST_F(Settings_File, SlotMarksOutOfRangeAreRepairedAndTheFileKeptAsideBeforeItIsWritten)
{
    Bytes marked = Good_File();
    for (int k = 0; k < 8; k++) Put_Word(marked, GS_SLOT_MARK_FIRST + k, k == 0 ? 0 : 0xFFFF);
    Write(marked);
    Log_Capture log;
    ASSERT_EQ(Read_MAGIC_SET_User(), 1);
    EXPECT_EQ(magic_set.words[GS_SLOT_MARK_FIRST], 0);
    for (int k = 1; k < 8; k++) EXPECT_EQ(magic_set.words[GS_SLOT_MARK_FIRST + k], 1) << k;
    EXPECT_EQ(Read(), marked);
    EXPECT_TRUE(Asides().empty());
    ASSERT_EQ(Write_MAGIC_SET_User(), 1);
    std::vector<std::string> kept = Asides();
    ASSERT_EQ(kept.size(), 1u);
    std::string old = Read_Text(dir / kept[0]);
    EXPECT_EQ(Bytes(old.begin(), old.end()), marked);
    EXPECT_EQ(Word(Read(), GS_SLOT_MARK_FIRST + 7), 1);
    ASSERT_EQ(Write_MAGIC_SET_User(), 1);
    EXPECT_EQ(Asides().size(), 1u);
    std::string text = log.Finish();
    EXPECT_NE(text.find("RAROZ.SET held values out of range (word 25, word 26, word 27, word 28, word 29, word 30, "
                        "word 31): moved aside to \"" +
                        (dir / kept[0]) + "\" before writing"),
              std::string::npos)
        << text;

    // Start-up's load keeps such a file aside at once.
    std::filesystem::remove(dir / kept[0]);
    Write(marked);
    Load_MAGIC_SET();
    EXPECT_EQ(Asides().size(), 1u);
    EXPECT_EQ(Word(Read(), GS_SLOT_MARK_FIRST + 1), 1);
}

TEST_F(Settings_File, ZeroFirstScoreClearsTheWholeHallOfFame)
{
    Bytes b = Good_File();
    Put_Word(b, 213, 0);  // later entries still have names, scores and races
    Write(b);
    Load_MAGIC_SET();
    for (int i = 0; i < HALL_OF_FAME_ENTRIES; i++) {
        EXPECT_STREQ(magic_set.hall_names[i], "") << i;
        EXPECT_EQ(magic_set.hall_scores[i], 0) << i;
        EXPECT_EQ(magic_set.hall_races[i], 0) << i;
    }
    EXPECT_STREQ(magic_set.save_names[0], "Alpha");  // slot names are not part of it
    Bytes on_disk = Read();
    for (int i = 226; i < GAME_SETTINGS_SIZE; i++) ASSERT_EQ(on_disk[i], 0) << i;
}

TEST_F(Settings_File, NamesAreCutToNineteenCharactersWhateverTheFileHolds)
{
    Bytes b = Good_File();
    memset(&b[64], 'S', 8 * SAVE_SLOT_NAME_SIZE);  // no terminator in any slot name
    memset(&b[226], 'H', 10 * 20);                 // nor in any hall-of-fame name
    Write(b);
    Load_MAGIC_SET();
    for (int i = 0; i < 8; i++) EXPECT_EQ(strlen(magic_set.save_names[i]), 19u) << i;
    for (int i = 0; i < HALL_OF_FAME_ENTRIES; i++) EXPECT_EQ(strlen(magic_set.hall_names[i]), 19u) << i;

    // The settings screen's own read cuts them too.
    memset(&magic_set, 0, sizeof magic_set);
    Write(b);
    ASSERT_EQ(Read_MAGIC_SET_User(), 1);
    EXPECT_EQ(strlen(magic_set.save_names[7]), 19u);
    EXPECT_EQ(strlen(magic_set.hall_names[9]), 19u);
}

TEST_F(Settings_File, SettingsScreenReadRefusesAWrongSizeAndKeepsTheRecord)
{
    Bytes b = Good_File();
    Write(b);
    ASSERT_EQ(Read_MAGIC_SET_User(), 1);
    EXPECT_EQ(magic_set.hall_scores[0], 700);

    Bytes short_file(100, 0xEE);
    Write(short_file);
    EXPECT_EQ(Read_MAGIC_SET_User(), 0);
    EXPECT_EQ(magic_set.hall_scores[0], 700);
    EXPECT_STREQ(magic_set.save_names[0], "Alpha");

    std::filesystem::remove(path);
    EXPECT_EQ(Read_MAGIC_SET_User(), 0);
    EXPECT_EQ(magic_set.hall_scores[0], 700);
}

TEST_F(Settings_File, WritingReplacesTheFileWholeThroughARename)
{
    Write(Good_File());
    struct stat before;
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    Set_Default_Game_Settings();
    ASSERT_EQ(Write_MAGIC_SET_User(), 1);
    struct stat after;
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    // A rename puts a new file in place; writing into the old one would keep its inode.
    EXPECT_NE(before.st_ino, after.st_ino);
    EXPECT_EQ(after.st_size, GAME_SETTINGS_SIZE);
    int entries = 0;
    for (const auto &entry : std::filesystem::directory_iterator(dir.path)) {
        (void)entry;
        entries++;
    }
    EXPECT_EQ(entries, 1) << "a temporary file was left behind";
}

// The settings are written again at each main-menu entry: a rewrite that keeps failing for the
// same reason is said once a run, in the log and (in a run without a window) on standard error;
// another failure of the same file is said again.
TEST_F(Settings_File, AFailedRewriteIsSaidOnceForTheSameFileAndReason)
{
    Write(Good_File());
    auto count = [](const std::string &text, const std::string &part) {
        size_t found = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) found++;
        return found;
    };
    STU_File_Say_Failures_On_Stderr(1);
    testing::internal::CaptureStderr();
    Log_Capture log;
    STU_File_Set_Sync([](int) {
        errno = EIO;
        return -1;
    });
    for (int entry = 0; entry < 3; entry++) Load_MAGIC_SET();  // the start, then two main-menu entries
    STU_File_Set_Sync(nullptr);
    EXPECT_EQ(Read(), Good_File());
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    for (int write = 0; write < 2; write++) EXPECT_EQ(Write_MAGIC_SET_User(), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    STU_File_Say_Failures_On_Stderr(0);
    const std::string text = log.Finish();
    const std::string temp = path + ".tmp." + std::to_string(getpid()) + ".1";
    const std::string synced = "syncing \"" + temp + "\" failed: " + strerror(EIO);
    const std::string refused =
        "it exists but cannot be read: it is not a regular file (a folder); it is not written over";
    EXPECT_EQ(err, "Tolva: could not write \"" + path + "\": " + synced + "\nTolva: could not write \"" + path +
                       "\": " + refused + "\n");
    EXPECT_EQ(count(text, "could not write the game settings to \"" + path + "\": " + synced + "\n"), 1u) << text;
    EXPECT_EQ(count(text, "could not write the game settings to \"" + path + "\": " + refused + "\n"), 1u) << text;
    EXPECT_EQ(count(text, synced), 1u) << text;
}

// The boxes the screens were asked to show outside the game, each "<title>\n<text>".
std::vector<std::string> settings_boxes;
int Record_Settings_Box(const char *title, const char *text)
{
    settings_boxes.push_back(std::string(title) + "\n" + text);
    return 1;
}

// A rewrite that fails is shown to the player in a box, once a run for the same file and reason:
// one met before the screens can show a box (the start's) is shown at the next rewrite that meets
// it; another reason is shown again; one in a folder whose own message said it is not.
TEST_F(Settings_File, AFailedRewriteIsShownInABoxOnceForTheSameFileAndReason)
{
    Write(Good_File());
    Log_Capture log;
    STU_File_Set_Sync([](int) {
        errno = EIO;
        return -1;
    });
    settings_boxes.clear();
    Army_Set_Screen_Services({});
    Load_MAGIC_SET();  // the start, before the screens are installed
    Army_Screen_Services services = {};
    services.tell_player_outside_game = Record_Settings_Box;
    Army_Set_Screen_Services(services);
    for (int entry = 0; entry < 3; entry++) Load_MAGIC_SET();  // main-menu entries
    STU_File_Set_Sync(nullptr);
    const std::string temp = path + ".tmp." + std::to_string(getpid()) + ".1";
    const std::string synced = "syncing \"" + temp + "\" failed: " + strerror(EIO);
    ASSERT_EQ(settings_boxes.size(), 1u);
    EXPECT_EQ(settings_boxes[0].rfind("Tolva - Settings Not Saved\nTolva could not write your settings file:\n\n'" +
                                          path + "'\n\n(" + synced + ")\n",
                                      0),
              0u)
        << settings_boxes[0];
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    for (int write = 0; write < 2; write++) EXPECT_EQ(Write_MAGIC_SET_User(), 0);
    ASSERT_EQ(settings_boxes.size(), 2u);
    EXPECT_NE(settings_boxes[1].find("(it exists but cannot be read: it is not a regular file (a folder); it is not "
                                     "written over)"),
              std::string::npos)
        << settings_boxes[1];
    std::filesystem::remove(path);
    STU_File_Folder_Said(dir.path.c_str());
    STU_File_Set_Sync([](int) {
        errno = ENOSPC;
        return -1;
    });
    EXPECT_EQ(Write_MAGIC_SET_User(), 0);
    STU_File_Set_Sync(nullptr);
    STU_File_Forget_Said_Folders();
    Army_Set_Screen_Services({});
    log.Finish();
    EXPECT_EQ(settings_boxes.size(), 2u) << "shown again where the folder's message said it: " << settings_boxes.back();
}

// The same failure through another temporary is the same reason: when the first temporary's name
// beside RAROZ.SET is taken between two writes, the next goes through the second name and fails
// alike; it is shown and logged once, naming the temporary the first write used.
TEST_F(Settings_File, TheSameFailureThroughAnotherTemporaryIsShownOnce)
{
    Write(Good_File());
    Log_Capture log;
    STU_File_Set_Sync([](int) {
        errno = EIO;
        return -1;
    });
    settings_boxes.clear();
    Army_Screen_Services services = {};
    services.tell_player_outside_game = Record_Settings_Box;
    Army_Set_Screen_Services(services);
    const std::string first = path + ".tmp." + std::to_string(getpid()) + ".1";
    EXPECT_EQ(Write_MAGIC_SET_User(), 0);
    std::filesystem::create_directory(first);
    EXPECT_EQ(Write_MAGIC_SET_User(), 0);
    STU_File_Set_Sync(nullptr);
    Army_Set_Screen_Services({});
    std::filesystem::remove(first);
    const std::string text = log.Finish();
    EXPECT_NE(text.find("writing through \"" + path + ".tmp." + std::to_string(getpid()) + ".2\" instead"),
              std::string::npos)
        << "the second write did not go through the second name: " << text;
    ASSERT_EQ(settings_boxes.size(), 1u) << (settings_boxes.empty() ? "no box" : settings_boxes.back());
    EXPECT_NE(settings_boxes[0].find("(syncing \"" + first + "\" failed: " + strerror(EIO) + ")"), std::string::npos)
        << settings_boxes[0];
    EXPECT_EQ(Count_Occurrences(text, "could not write the game settings"), 1u) << text;
}

// While a playback keeps the player's files, a settings file that cannot be kept first (the backup
// folder the first keep made has a file in its place) is not written over: the write fails, said in
// the log and on standard error, and the player's file stays byte for byte.
TEST_F(Settings_File, ASettingsFileThatCannotBeKeptFirstIsNotWritten)
{
    Write(Good_File());
    Load_MAGIC_SET();
    ASSERT_EQ(Read(), Good_File());
    Write_Text(dir / "CONFIG.KEL", "the player's");
    testing::internal::CaptureStderr();
    Log_Capture log;
    STU_GRAF_Start_Keeping_Replaced_User_Files("replay game.kpz");
    const std::string recorded = "the recording's";
    EXPECT_EQ(STU_GRAF_Keep_User_File("CONFIG.KEL", recorded.data(), recorded.size()), 1);
    const std::string backup = dir / STU_GRAF_Kept_Files_Folder();
    std::filesystem::remove_all(backup);
    Write_Text(backup, "in the way");
    Set_Default_Game_Settings();
    EXPECT_EQ(Write_MAGIC_SET_User(), 0);
    STU_GRAF_End_Keeping_Replaced_User_Files();
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string text = log.Finish();
    EXPECT_EQ(Read(), Good_File());
    EXPECT_NE(text.find("STU_GRAF: replay game.kpz would write over RAROZ.SET in \"" + dir.path + "/\""),
              std::string::npos)
        << text;
    EXPECT_NE(err.find("Tolva: replay game.kpz would write over RAROZ.SET in your Tolva data folder"),
              std::string::npos)
        << err;
}

TEST_F(Settings_File, RecordRoundTripsByteForByte)
{
    Bytes b(GAME_SETTINGS_SIZE);
    for (int i = 0; i < GAME_SETTINGS_SIZE; i++) b[i] = (uint8_t)(i * 7 + 1);
    // Terminated names, so the cut leaves the bytes as they are.
    for (int k = 0; k < 8; k++) b[64 + 20 * k + 19] = 0;
    for (int k = 0; k < 10; k++) b[226 + 20 * k + 19] = 0;
    Game_Settings record;
    Game_Settings_From_Bytes(&record, b.data());
    EXPECT_EQ(record.words[1], Word(b, 1));
    EXPECT_EQ(record.movement_animations, Word(b, 112));
    EXPECT_EQ(record.hall_races[9], Word(b, 232));
    Bytes out(GAME_SETTINGS_SIZE);
    Game_Settings_To_Bytes(&record, out.data());
    EXPECT_EQ(out, b);
}

TEST(Settings_Screen_Toggle, FlipsOptionWordsAndResetsSpellbookPages)
{
    Set_Default_Game_Settings();
    magic_set_ptr = &magic_set;
    struct Case {
        int16_t word;
        uint16_t before;
        uint16_t after;
    };
    const Case cases[] = {{0, 1, 0},
                          {0, 0, 1},
                          {3, 7, 0},
                          {10, 0, 1},
                          {17, 1, 0},
                          {GS_MOVEMENT_ANIMATIONS, 1, 0},
                          {GS_MOVEMENT_ANIMATIONS, 0, 1}};
    for (const Case &c : cases) {
        Set_Game_Settings_Word(c.word, c.before);
        Settings_Screen_Toggle(c.word);
        EXPECT_EQ(Game_Settings_Word(c.word), c.after) << "word " << c.word << " from " << c.before;
    }

    g_spellbook_last_left_page = 4;
    g_combat_spellbook_left_page = 2;
    g_first_research_page = 6;
    Settings_Screen_Toggle(0);
    EXPECT_EQ(g_spellbook_last_left_page, 4);
    Settings_Screen_Toggle(14);
    EXPECT_EQ(g_spellbook_last_left_page, 0);
    EXPECT_EQ(g_combat_spellbook_left_page, 0);
    EXPECT_EQ(g_first_research_page, 0);
    magic_set_ptr = nullptr;
}

TEST(Settings_Screen_Layout, EveryOptionHasItsOwnTenPixelField)
{
    for (int i = 0; i < SETTINGS_OPTION_COUNT; i++) {
        int16_t ax1, ay1, ax2, ay2;
        Settings_Option_Rect(i, &ax1, &ay1, &ax2, &ay2);
        EXPECT_EQ(ay2 - ay1, 9);
        for (int j = i + 1; j < SETTINGS_OPTION_COUNT; j++) {
            int16_t bx1, by1, bx2, by2;
            Settings_Option_Rect(j, &bx1, &by1, &bx2, &by2);
            bool overlap = ax1 <= bx2 && bx1 <= ax2 && ay1 <= by2 && by1 <= ay2;
            EXPECT_FALSE(overlap) << settings_options[i].label << " and " << settings_options[j].label;
        }
    }
    int16_t x1, y1, x2, y2;
    Settings_Option_Rect(12, &x1, &y1, &x2, &y2);
    EXPECT_EQ(settings_options[12].word, GS_MOVEMENT_ANIMATIONS);
    EXPECT_EQ(x1, 192);
    EXPECT_EQ(y1, 74);
    EXPECT_EQ(x2, 310);
    EXPECT_EQ(y2, 83);
}

}  // namespace
