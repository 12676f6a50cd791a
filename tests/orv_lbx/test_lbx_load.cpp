/*
 * Loads entries from archive files into 16-byte paragraphs of the memory pool and compares the
 * bytes with what was written to disk. The fixture's tests share one four-entry archive, while the
 * LBX_Open tests build their own folders and broken files. Fatal errors are tested with
 * EXPECT_EXIT, which runs the call in a child process, so the reader, pool and blocks of the test
 * itself stay as they were before it. The reader keeps its state in globals such as lbxload_fptr
 * and lbxload_num_entries, so what a test sees depends on the order of its loads, closes and
 * rewrites.
 */
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "Allocate.h"
#include "lbx_fixture.h"

// Gives each test a fresh folder with test.lbx and keeps the source bytes in entries_ for
// comparison. A test that writes outside its area shows up in TearDown, where the pool's guards
// are checked.
class LBX_Load_Test : public testing::Test {
protected:
    void SetUp() override
    {
        Pool_Init_Guard_Mode(1);
        // Entry 0 takes 3 paragraphs, since 40 bytes round up to 48. Entry 1 is empty, and entries
        // 2 and 3 are longer than a signed 16-bit length can hold (32,767).
        entries_ = {Pattern(40, 1), Bytes(), Pattern(32768, 3), Pattern(33000, 9)};
        folder_.Write("test.lbx", LBX_Writer_Archive(entries_));
    }
    void TearDown() override { EXPECT_EQ(Pool_Check_Guards(nullptr, 0), 0); }

    LBX_Folder folder_;
    std::vector<Bytes> entries_;
};

TEST_F(LBX_Load_Test, EveryNameFormNamesOneOpenArchive)
{
    uint8_t *data = LBX_Load("test", 0);
    EXPECT_EQ(Bytes(data, data + 40), entries_[0]);
    FILE *opened = LBX_Get_Entry_Data("test", 0, nullptr, nullptr);
    ASSERT_NE(opened, nullptr);
    EXPECT_STREQ(lbxload_file_name, "TEST");
    for (const char *form : {"TEST", "Test.lbx", "test.LBX"}) {
        // The name goes in a writable buffer because the loader rewrites it in place: "Test.lbx"
        // comes back as "TEST".
        char name[16];
        strcpy(name, form);
        LBX_Load(name, 0);
        EXPECT_STREQ(name, "TEST") << form;
        // The same FILE pointer after each spelling shows that all of them are taken for the
        // archive already open.
        EXPECT_EQ(lbxload_fptr, opened) << form;
    }
}

TEST_F(LBX_Load_Test, EntriesLoadWholeWhateverTheirSize)
{
    const struct {
        int16_t entry;
        uint32_t length;
    } cases[] = {{1, 0}, {2, 32768}, {3, 33000}};
    LBX_Load("TEST", 0);  // the reader's header area is taken on first use
    for (const auto &c : cases) {
        // Measured afresh for each case, so the difference is that one area. For 33,000 bytes it
        // is 33000 / 16 = 2062, plus 2, or 2,064 paragraphs (33,024 bytes) and the guard; the
        // empty entry still costs 2 paragraphs.
        uint32_t used_before = Pool_Bytes_Used();
        uint8_t *data = LBX_Load("TEST", c.entry);
        EXPECT_EQ(lbxload_entry_length, c.length);
        EXPECT_EQ(Bytes(data, data + c.length), entries_[c.entry]);
        // a new area of length / 16 + 1 paragraphs plus its header paragraph and guard
        EXPECT_EQ(Pool_Bytes_Used() - used_before, (c.length / 16 + 2) * 16 + POOL_GUARD_BYTES);
    }
}

TEST_F(LBX_Load_Test, ReloadReplacesTheBlockContents)
{
    SAMB_ptr block = Allocate_Space(4);
    // One paragraph is taken first so that the block is not fresh: the reload must start over
    // behind the header instead of appending.
    Allocate_First_Block(block, 1);
    uint8_t *data = LBX_Reload("test", 0, block);  // 40 bytes: 3 paragraphs
    EXPECT_EQ(data, block + 16);
    // The used count includes the block's header paragraph: 1 + 3 = 4.
    EXPECT_EQ(SAMB_Used(block), 4);
    EXPECT_EQ(Bytes(data, data + 40), entries_[0]);
    // Entry 3 needs 2,063 paragraphs and the block has 4. The failure happens in the child, so
    // this block is not changed by it.
    EXPECT_EXIT(LBX_Reload("test", 3, block), testing::ExitedWithCode(1),
                "TEST\\.LBX \\[entry 3\\]  was not properly allocated or has been corrupted\\.");
    SAMB_ptr empty = Allocate_Space(0);  // no room at all, not even for an empty entry
    EXPECT_EXIT(LBX_Reload("test", 1, empty), testing::ExitedWithCode(1), "was not properly allocated");
}

// An appended entry starts at paragraph used + 1, and the room left is the block's size less its
// used count. In a fresh block used is 1, so the first entry lies at paragraph 2, not directly
// behind the header as with LBX_Reload.
TEST_F(LBX_Load_Test, AppendFitsExactlyOrFailsByTheShortfall)
{
    SAMB_ptr block = Allocate_Space(10);
    uint8_t *first = LBX_Reload_Next("test", 0, block);  // used 1 -> 4
    EXPECT_EQ(first, block + 2 * 16);
    EXPECT_EQ(SAMB_Used(block), 4);
    Mark_Block(block);
    SAMB_Set_Word(block, SAMB_WORD_USED, 8);  // 2 paragraphs free, one short of 3
    EXPECT_EXIT(LBX_Reload_Next("test", 0, block), testing::ExitedWithCode(1),
                "TEST\\.LBX \\[entry 0\\]  failed to reload\\. Allocation too small by 1 pages");
    Release_Block(block);
    SAMB_Set_Word(block, SAMB_WORD_USED, 7);  // exactly 3 free
    uint8_t *second = LBX_Reload_Next("test", 0, block);
    // With 7 used the entry starts at paragraph 8, and its 3 paragraphs bring the count to 10, the
    // whole block.
    EXPECT_EQ(second, block + 8 * 16);
    EXPECT_EQ(Get_Free_Blocks(block), 0);
    EXPECT_EQ(Bytes(second, second + 40), entries_[0]);
}

TEST_F(LBX_Load_Test, BlocksWithoutSignaturesAreRefused)
{
    SAMB_ptr block = Allocate_Space(10);
    // Clearing the first signature word is enough for both loaders to refuse the block. Entry 1 is
    // empty, so the refusal does not depend on there being bytes to copy.
    SAMB_Set_Word(block, SAMB_WORD_SIG1, 0);
    EXPECT_EXIT(LBX_Reload("test", 0, block), testing::ExitedWithCode(1),
                "TEST\\.LBX \\[entry 0\\]  has been corrupted\\.");
    EXPECT_EXIT(LBX_Reload_Next("test", 1, block), testing::ExitedWithCode(1),
                "TEST\\.LBX \\[entry 1\\]  has been corrupted\\.");
}

// The archive's entries are numbered 0 to 3, so 4 is the first number past the end.
TEST_F(LBX_Load_Test, EntryNumbersOutsideTheArchive)
{
    EXPECT_EXIT(LBX_Load("test", 4), testing::ExitedWithCode(1),
                "TEST\\.LBX \\[entry 4\\]  exceeds number of LBX entries");
    EXPECT_EXIT(LBX_Load("test", -1), testing::ExitedWithCode(1),
                "TEST\\.LBX \\[entry -1\\]  exceeds number of LBX entries");
    uint32_t start = 0, length = 0;
    // The loads above ran in child processes, so this call opens the archive itself, with no load
    // before it. Entry 3 starts at 512 + 40 + 0 + 32768 = 33320, the empty entry adding nothing.
    FILE *file = LBX_Get_Entry_Data("test", 3, &start, &length);
    EXPECT_EQ(file, lbxload_fptr);
    EXPECT_EQ(start, 512u + 40 + 32768);
    EXPECT_EQ(length, 33000u);
}

// An archive read into memory still hands out a file that holds the entry, also after other
// archives were read in between; a file rewritten since is read anew rather than paired with the
// offsets of the bytes kept.
TEST_F(LBX_Load_Test, EntryDataFileHoldsTheEntry)
{
    folder_.Write("other.lbx", LBX_Writer_Archive({Pattern(10, 5)}));
    // Reads the entry through the returned file with the returned offset and length, so a file and
    // offsets that belong to different archives or versions give wrong bytes.
    auto Entry_Through_File = [](const char *name, int16_t entry) {
        uint32_t start = 0, length = 0;
        FILE *file = LBX_Get_Entry_Data(name, entry, &start, &length);
        Bytes read(length);
        EXPECT_EQ(fseek(file, (long)start, SEEK_SET), 0);
        EXPECT_EQ(fread(read.data(), 1, length, file), (size_t)length);
        return read;
    };
    LBX_Load("test", 0);
    LBX_Load("other", 0);
    EXPECT_EQ(Entry_Through_File("test", 3), entries_[3]);
    LBX_Load("other", 0);
    EXPECT_EQ(Entry_Through_File("test", 2), entries_[2]);
    EXPECT_EQ(LBX_Entry_Length("TEST.LBX", 3), 33000u);

    // The first entry shrinks from 40 bytes to 7, so entry 1 now starts at 519 instead of 552 and
    // the old offsets would miss it. There is no LBX_Close here: the change must be noticed
    // without one.
    std::vector<Bytes> rewritten = {Pattern(7, 2), Pattern(600, 4)};
    folder_.Write("test.lbx", LBX_Writer_Archive(rewritten));
    LBX_Load("other", 0);
    EXPECT_EQ(Entry_Through_File("test", 1), rewritten[1]);
    EXPECT_EQ(lbxload_num_entries, 2);
    uint8_t *first = LBX_Load("test", 0);
    EXPECT_EQ(Bytes(first, first + 7), rewritten[0]);
}

// Archives are kept in memory between loads; closing the reader, forgetting what it keeps or
// changing the search folders makes the next load read the archive as it is on disk now.
TEST_F(LBX_Load_Test, RewrittenArchiveIsReadAnewAfterClose)
{
    const struct {
        const char *what;
        // A plain function pointer can hold only lambdas without captures, so the folder is handed
        // in as an argument.
        void (*drop)(const std::string &folder);
    } ways[] = {
        {"close", [](const std::string &) { LBX_Close(); }},
        {"forget kept", [](const std::string &) { LBX_Forget_Kept(); }},
        {"search folders",
         [](const std::string &folder) {
             STU_GRAF_Reset();
             // The reset drops the test's folder from the search, so it has to be added again for
             // the next load to find the archive.
             STU_GRAF_Add_Search_Dir(folder.c_str());
         }},
    };
    // The seed moves on with every archive, so bytes left from an earlier round cannot pass for
    // the new ones.
    uint8_t seed = 100;
    for (const auto &way : ways) {
        Bytes before = Pattern(40, seed++);
        Bytes after = Pattern(40, seed++);
        folder_.Write("test.lbx", LBX_Writer_Archive({before}));
        LBX_Close();
        uint8_t *kept = LBX_Load("test", 0);
        EXPECT_EQ(Bytes(kept, kept + 40), before) << way.what;
        // Entry 0 keeps its length of 40 and changes its bytes, while the added second entry moves
        // the count from 1 to 2; both the data and the header must therefore be new.
        folder_.Write("test.lbx", LBX_Writer_Archive({after, Pattern(3, 0)}));
        way.drop(folder_.Path());
        uint8_t *data = LBX_Load("test", 0);
        EXPECT_EQ(Bytes(data, data + 40), after) << way.what;
        EXPECT_EQ(lbxload_num_entries, 2) << way.what;
    }
}

TEST_F(LBX_Load_Test, NoRoomForANewAreaGivesTheMemoryText)
{
    RAM_Set_Minimum(583);
    // Takes the reader's header area while there is still room, so that the failure below comes
    // from the entry's own area.
    LBX_Load("test", 0);
    // Leaves 100 bytes beyond the tail margin and two guards, far too few for the 32,768 bytes of
    // entry 2.
    Pool_Carve(Pool_Bytes_Free() - POOL_TAIL_MARGIN - 2 * POOL_GUARD_BYTES - 100);
    EXPECT_EXIT(LBX_Load("test", 2), testing::ExitedWithCode(1),
                "^Insufficient memory\\. You need at least 583K free\\. Try removing all TSR's\\.");
    // The carve was made in this process, not in the child, so the pool is set up again before
    // TearDown checks its guards.
    Pool_Init_Guard_Mode(1);
}

TEST(LBX_Open, MissingArchiveMessageHasTwoBlanks)
{
    LBX_Folder folder;
    EXPECT_EXIT(LBX_Load("foo", 3), testing::ExitedWithCode(1), "FOO\\.LBX \\[entry 3\\]  could not be found\\.");
}

// An archive that is there but cannot be read is not one that could not be found, nor a damaged
// one: the message says so, and its second line names the file and why (a link to itself, which
// no one can open, root included; a pipe or a socket, which is no regular file, said as what it
// is; a file that opens but whose seek or read the system refuses, with the system's reason).
TEST(LBX_Open, ArchiveThatIsThereButUnreadableIsNamedWithTheReason)
{
    LBX_Folder folder;
    // The target is relative, so it resolves within the folder to the link itself and opening it
    // fails with ELOOP.
    std::filesystem::create_symlink("LOOP.LBX", folder.Path() + "/LOOP.LBX");
    // Opening a pipe for reading normally waits for a writer, so a loader that did not look at the
    // file type first could hang here.
    ASSERT_EQ(mkfifo((folder.Path() + "/PIPE.LBX").c_str(), 0600), 0);
    const std::string socket_path = folder.Path() + "/SOCKET.LBX";
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // The path must be shorter than sun_path, because the copy below includes its terminating
    // zero.
    ASSERT_LT(socket_path.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, socket_path.c_str(), socket_path.size() + 1);
    // Binding is what creates the socket's file in the folder.
    ASSERT_EQ(bind(listener, (const sockaddr *)&address, sizeof address), 0);
    // The process's memory opens for its owner, but its start cannot be read.
    std::filesystem::create_symlink("/proc/self/mem", folder.Path() + "/MEMORY.LBX");
    const struct {
        const char *name;
        std::string text;
    } cases[] = {
        {"memory", "^MEMORY\\.LBX \\[entry 1\\]  is there but cannot be read\\.\nThere but cannot be read: " +
                       folder.Path() + "/MEMORY\\.LBX \\(" + strerror(EIO) + "\\)"},
        {"loop", "^LOOP\\.LBX \\[entry 1\\]  is there but cannot be read\\.\nThere but cannot be read: " +
                     folder.Path() + "/LOOP\\.LBX \\(" + strerror(ELOOP) + "\\)"},
        {"pipe", "^PIPE\\.LBX \\[entry 1\\]  is there but cannot be read\\.\nNot a regular file: " + folder.Path() +
                     "/PIPE\\.LBX \\(a named pipe\\)"},
        {"socket", "^SOCKET\\.LBX \\[entry 1\\]  is there but cannot be read\\.\nNot a regular file: " + folder.Path() +
                       "/SOCKET\\.LBX \\(a socket\\)"},
    };
    for (const auto &c : cases) EXPECT_EXIT(LBX_Load(c.name, 1), testing::ExitedWithCode(1), c.text) << c.name;
    close(listener);
}

TEST(LBX_Open, DamagedHeadersEndCleanly)
{
    Pool_Init_Guard_Mode(0);
    LBX_Folder folder;
    // The entries lie at 512 and 532 and end at 562. Each case below damages one thing in a copy,
    // and each loads entry 0, so damage that concerns entry 1 must be found as well.
    Bytes good = LBX_Writer_Archive({Pattern(20, 0), Pattern(30, 1)});
    struct Case {
        const char *what;
        Bytes bytes;
        const char *text;
    };
    std::vector<Case> cases;
    cases.push_back({"truncated header", Bytes(good.begin(), good.begin() + 300),
                     "BAD\\.LBX \\[entry 0\\]  has been corrupted\\."});
    cases.push_back({"empty file", Bytes(), "has been corrupted\\."});
    Bytes signature = good;
    signature[3] = 0xFF;
    cases.push_back({"signature", signature, "BAD\\.LBX \\[entry 0\\]  is not an LBX file"});
    Bytes too_many = good;
    LE_Put_U16(too_many.data(), 126);
    cases.push_back({"count above 125", too_many, "has been corrupted\\."});
    Bytes negative = good;
    // Read as a signed 16-bit number, 0xFFFF is -1, which a check against the upper limit alone
    // would let through.
    LE_Put_U16(negative.data(), 0xFFFF);
    cases.push_back({"negative count", negative, "has been corrupted\\."});
    Bytes decreasing = good;
    // The second offset is both the end of entry 0 and the start of entry 1. At 400 instead of
    // 532, entry 0 would end before its start at 512.
    LE_Put_U32(decreasing.data() + LBX_HEADER_OFFSETS + 4, 400);
    cases.push_back({"decreasing offsets", decreasing, "has been corrupted\\."});
    Bytes past_end = good;
    LE_Put_U32(past_end.data() + LBX_HEADER_OFFSETS + 8, (uint32_t)good.size() + 1);
    cases.push_back({"offset past the end", past_end, "has been corrupted\\."});
    // Here the header is intact and the file is one byte short of its last offset, the reverse of
    // the case above.
    Bytes truncated_data = Bytes(good.begin(), good.end() - 1);
    cases.push_back({"truncated entry data", truncated_data, "has been corrupted\\."});
    for (const Case &c : cases) {
        folder.Write("bad.lbx", c.bytes);
        LBX_Close();
        EXPECT_EXIT(LBX_Load("bad", 0), testing::ExitedWithCode(1), c.text) << c.what;
    }
}

TEST(LBX_Open, LastEntryOfAFullArchiveLoads)
{
    Pool_Init_Guard_Mode(0);
    LBX_Folder folder;
    std::vector<Bytes> entries;
    // The index serves as the seed, so neighbouring entries differ and loading the wrong one is
    // noticed.
    for (int i = 0; i < LBX_MAX_ENTRIES; ++i) entries.push_back(Pattern(3, (uint8_t)i));
    folder.Write("full.lbx", LBX_Writer_Archive(entries));
    uint8_t *data = LBX_Load("full", 124);
    EXPECT_EQ(Bytes(data, data + 3), entries[124]);
    EXPECT_EQ(lbxload_num_entries, 125);
}
