#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "STU_SHA256.h"
#include "STU_Wrappers.h"
#include "Test_Temp_Dir.h"

TEST(Stack_Garbage, XorshiftSequenceFromLoadState)
{
    stack_garbage_state = 0x5354524Bu;
    uint32_t x = 0x5354524Bu;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    EXPECT_EQ(Stack_Garbage(), (int16_t)(x >> 16));
    uint32_t before = stack_garbage_state;
    EXPECT_EQ(Stack_Garbage_Range(5, 5), 5);
    EXPECT_EQ(Stack_Garbage_Range(5, 2), 5);
    EXPECT_EQ(stack_garbage_state, before);
    for (int i = 0; i < 100; i++) {
        int16_t v = Stack_Garbage_Range(-3, 4);
        EXPECT_GE(v, -3);
        EXPECT_LE(v, 4);
    }
}

TEST(Wrappers, NumberToText)
{
    char buf[80];
    struct Row {
        int value, base;
        const char *text;
    } rows[] = {{-5, 10, "-5"}, {255, 16, "ff"}, {7, 1, ""}, {-1, 16, "ffffffff"}, {35, 36, "z"}, {0, 2, "0"}};
    for (const Row &r : rows) EXPECT_STREQ(stu_itoa(r.value, buf, r.base), r.text) << r.value << " base " << r.base;
    EXPECT_STREQ(stu_ltoa(INT64_MIN, buf, 10), "-9223372036854775808");
    EXPECT_STREQ(stu_ultoa(UINT64_MAX, buf, 16), "ffffffffffffffff");
}

TEST(Wrappers, NullTolerantStrings)
{
    EXPECT_EQ(stu_strcmp(nullptr, "a"), -1);
    EXPECT_EQ(stu_strcmp("a", nullptr), 1);
    EXPECT_EQ(stu_strcmp(nullptr, nullptr), 0);
    EXPECT_EQ(stu_strlen(nullptr), 0u);
    EXPECT_EQ(stu_stricmp("Fonts.LBX", "FONTS.lbx"), 0);
    EXPECT_LT(stu_stricmp("abc", "ABD"), 0);
    EXPECT_EQ(stu_strnicmp("VelmoraX", "velmoraY", 7), 0);
    char *end = reinterpret_cast<char *>(1);
    EXPECT_EQ(stu_strtol(nullptr, &end, 10), 0);
    EXPECT_EQ(end, nullptr);
    char dst[8] = "ab";
    EXPECT_EQ(stu_strcat(dst, nullptr), dst);
    EXPECT_STREQ(dst, "ab");
}

// A name field need not hold its terminator: the copy stops at the field's width, at the text's
// room or at the name's end, whichever comes first, and is always terminated.
TEST(Wrappers, CopyNameFromAFixedWidthField)
{
    const char full_field[4] = {'A', 'v', 'a', 'r'};  // no terminator
    struct Case {
        const char *name;
        size_t width;
        size_t size;
        const char *expected;
    };
    const Case cases[] = {
        {full_field, sizeof full_field, 16, "Avar"},  // stops at the field's width
        {full_field, sizeof full_field, 3, "Av"},     // stops at the text's room
        {"Tolmir", 20, 16, "Tolmir"},                 // stops at the name's end
        {"Tolmir", 20, 1, ""},
        {nullptr, 20, 8, ""},
    };
    for (const Case &c : cases) {
        char out[16];
        std::memset(out, 'x', sizeof out);
        stu_copy_name(out, c.size, c.name, c.width);
        EXPECT_STREQ(out, c.expected) << "width " << c.width << ", size " << c.size;
        for (size_t i = c.size; i < sizeof out; ++i) EXPECT_EQ(out[i], 'x') << "byte " << i << " past the text";
    }
    char untouched = 'x';
    stu_copy_name(&untouched, 0, "Avar", 4);
    EXPECT_EQ(untouched, 'x');
}

TEST(Wrappers, DatetimeIsUtcAndLeavesTimeZoneAlone)
{
    setenv("TZ", "Asia/Tokyo", 1);
    char stamp[32];
    get_datetime(stamp);
    EXPECT_STREQ(getenv("TZ"), "Asia/Tokyo");
    time_t now = time(nullptr);
    struct tm utc;
    gmtime_r(&now, &utc);
    char expected[32];
    strftime(expected, sizeof expected, "%Y-%m-%dT%H:", &utc);
    EXPECT_EQ(std::string(stamp, 14), std::string(expected)) << stamp;
    EXPECT_EQ(strlen(stamp), 20u);
    unsetenv("TZ");
}

// A refusal of what is not a regular file has a reason of its own: an open the system failed for
// its own reason (EINVAL, as a file system that refuses a name sets it) is worded by that reason,
// never taken for a pipe or a folder, and the refusal names what stands there. A socket, which
// cannot be opened at all, is refused as what it is, not by the open's "No such device or address".
TEST(Wrappers, OpenFailuresAreWordedByTheirOwnReason)
{
    alarm(60);  // a wait on the pipe ends the test run instead of holding it for ever
    Test_Temp_Dir dir;
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    ASSERT_EQ(symlink("pipe", (dir / "link").c_str()), 0);
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    struct sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const std::string socket_path = dir / "socket";
    ASSERT_LT(socket_path.size(), sizeof address.sun_path);
    memcpy(address.sun_path, socket_path.c_str(), socket_path.size() + 1);
    ASSERT_EQ(bind(listener, (const struct sockaddr *)&address, sizeof address), 0);
    ASSERT_EQ(symlink("socket", (dir / "socket link").c_str()), 0);
    Write_Text(dir / "plain", "plain");
    const struct {
        const char *name, *kind;
    } refused[] = {
        {"pipe", "a named pipe"}, {"link", "a named pipe"}, {"socket", "a socket"}, {"socket link", "a socket"}};
    for (const auto &c : refused) {
        const std::string path = dir / c.name;
        for (bool any_case : {false, true}) {
            errno = 0;
            EXPECT_EQ(any_case ? stu_fopen_ci_regular(path.c_str(), "rb") : stu_fopen_regular(path.c_str(), "rb"),
                      nullptr)
                << c.name;
            const int error = errno;
            EXPECT_EQ(error, STU_NOT_REGULAR) << c.name;
            EXPECT_STREQ(stu_open_error_text(error), "not a regular file") << c.name;
            EXPECT_EQ(std::string(stu_read_error_text(path.c_str(), error)),
                      std::string("it is not a regular file (") + c.kind + ")")
                << c.name;
            EXPECT_EQ(std::string(stu_not_regular_text(path.c_str())),
                      std::string("is not a regular file (") + c.kind + ")")
                << c.name;
            EXPECT_FALSE(stu_open_error_is_absence(error)) << c.name;
        }
    }
    close(listener);
    // Its kind is not said once a regular file stands there again.
    EXPECT_STREQ(stu_read_error_text((dir / "plain").c_str(), STU_NOT_REGULAR), "it is not a regular file");
    EXPECT_STREQ(stu_not_regular_text((dir / "plain").c_str()), "is not a regular file");
    const struct {
        int error;
        const char *text;
    } system_reasons[] = {
        {EINVAL, "Invalid argument"}, {EACCES, "Permission denied"}, {ENOENT, "No such file or directory"}};
    for (const auto &reason : system_reasons) {
        EXPECT_STREQ(stu_open_error_text(reason.error), reason.text);
        EXPECT_STREQ(stu_read_error_text((dir / "pipe").c_str(), reason.error), reason.text);
    }
    EXPECT_STREQ(stu_read_error_text((dir / "pipe").c_str(), STU_DANGLING_LINK),
                 "a link to a file that does not exist");
    alarm(0);
}

TEST(SHA256, KnownDigests)
{
    struct Row {
        std::string input;
        const char *digest;
    } rows[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Row &r : rows) {
        SHA256_State state;
        STU_SHA256_Init(&state);
        // Feed in uneven pieces to cross block boundaries.
        size_t pos = 0, step = 1;
        while (pos < r.input.size()) {
            size_t n = std::min(step, r.input.size() - pos);
            STU_SHA256_Update(&state, r.input.data() + pos, n);
            pos += n;
            step = step * 3 + 1;
        }
        char hex[65];
        STU_SHA256_Final_Hex(&state, hex);
        EXPECT_STREQ(hex, r.digest) << r.input.substr(0, 20);
    }
    EXPECT_EQ(STU_SHA256_Stream(nullptr, nullptr), 0);
}
