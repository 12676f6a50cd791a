// Whole-file reads stop one byte past the caller's format and refuse what is not a regular file;
// a line too long is refused at the limit without reading the rest when its reader refuses the file.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "STU_File.h"
#include "STU_Wrappers.h"

namespace {

// A stream of one line of `length` bytes of 'a', then "\nnext\n", made as it is read: it counts
// what was taken from it.
struct Long_Line {
    size_t length;
    size_t served = 0;
};

ssize_t Serve(void *cookie, char *buffer, size_t size)
{
    Long_Line &line = *(Long_Line *)cookie;
    const std::string tail = "\nnext\n";
    size_t n = 0;
    for (; n < size && line.served < line.length + tail.size(); n++, line.served++)
        buffer[n] = line.served < line.length ? 'a' : tail[line.served - line.length];
    return (ssize_t)n;
}

}  // namespace

TEST(STU_Read_Limits, ReadsStopPastTheFormatAndRefuseDevices)
{
    std::vector<unsigned char> bytes;
    FILE *zero = fopen("/dev/zero", "rb");
    ASSERT_NE(zero, nullptr);
    errno = 0;
    EXPECT_EQ(STU_Read_Stream(zero, bytes), 0) << "a device is not a file";
    EXPECT_EQ(errno, STU_NOT_REGULAR);
    EXPECT_EQ(STU_Read_Stream_At_Most(zero, bytes, 10), 0);
    EXPECT_TRUE(bytes.empty());
    fclose(zero);

    FILE *file = tmpfile();
    ASSERT_NE(file, nullptr);
    std::vector<unsigned char> content(10000, 7);
    fwrite(content.data(), 1, content.size(), file);
    struct Case {
        size_t limit;
        size_t expected;
    } cases[] = {{467, 467}, {10000, 10000}, {10001, 10000}, {1 << 20, 10000}};
    for (const Case &c : cases) {
        rewind(file);
        EXPECT_EQ(STU_Read_Stream_At_Most(file, bytes, c.limit), 1) << c.limit;
        EXPECT_EQ(bytes.size(), c.expected) << c.limit;
    }
    fclose(file);
}

// A reader that refuses the whole file at a line too long stops there: a line of 4 MiB is not read
// through. One that goes on with the next line reads it to its end and finds the next one whole.
TEST(STU_Read_Limits, ALineTooLongIsRefusedAtTheLimit)
{
    const size_t length = 4u << 20;
    std::vector<char> line(STU_LINE_MAX);
    for (STU_Line_Past_Refusal past : {STU_LINE_STOP_AT_REFUSED, STU_LINE_SKIP_REFUSED}) {
        Long_Line source{length};
        FILE *file = fopencookie(&source, "r", cookie_io_functions_t{Serve, nullptr, nullptr, nullptr});
        ASSERT_NE(file, nullptr);
        int refused = 0;
        ASSERT_EQ(STU_Read_Line(file, line.data(), line.size(), &refused, past), 1) << past;
        EXPECT_EQ(refused, STU_LINE_TOO_LONG) << past;
        EXPECT_EQ(strlen(line.data()), STU_LINE_MAX - 1) << past;
        if (past == STU_LINE_STOP_AT_REFUSED) {
            // At most one block of the stream's buffer past the line's limit.
            EXPECT_LE(source.served, STU_LINE_MAX + 64 * 1024) << "the rest of the line was read";
        } else {
            ASSERT_EQ(STU_Read_Line(file, line.data(), line.size(), &refused, past), 1);
            EXPECT_STREQ(line.data(), "next\n");
            EXPECT_EQ(refused, 0);
        }
        fclose(file);
    }
}
