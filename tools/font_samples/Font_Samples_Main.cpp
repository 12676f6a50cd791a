// tolva_font_samples FONTS_LBX COMBINATIONS OUT_DIR SCALE TEXT: for every line of COMBINATIONS
// ("palette style mode outline c0 .. c15", anything after '#' ignored) prints TEXT with the
// engine's printers on a black page in that combination: colour set 15 = c0 .. c15, the draw
// mode's style setter with sets 15, the outline colour. Each sample is written as OUT_DIR/N.ppm
// (N the line's number among the combinations, from 0), the text's box with a margin, every pixel
// SCALE x SCALE (SCALE 0: the scale that makes the text about 18 pixels tall, the size a reader
// of print reads best), in the colours of the palette (FONTS.LBX entry palette + 2); a palette
// "N+ARCHIVE.LBX:ENTRY" takes on top of palette N the colours the archive's picture carries (the
// archive beside FONTS_LBX). It logs to tolva_font_samples_log_new.txt beside the game's logs.
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "Animation.h"
#include "Fonts.h"
#include "Palette.h"
#include "Pictures.h"
#include "STU_File.h"
#include "STU_LE.h"
#include "STU_Log.h"
#include "STU_Wrappers.h"
#include "Video.h"

namespace {

int Fail(const std::string &what)
{
    std::fprintf(stderr, "tolva_font_samples: %s\n", what.c_str());
    return 1;
}

std::string Too_Large_Text(const std::string &path)
{
    return "\"" + path + "\" is larger than the " + std::to_string(STU_READ_LIMIT) + " bytes the tool reads";
}

// A file that says it is too large is refused before any of it is read (true, failure set); one
// that grows while it is read is refused by what was read.
bool Says_Too_Large(const std::string &path, std::string &failure)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || (uint64_t)info.st_size <= STU_READ_LIMIT)
        return false;
    failure = Too_Large_Text(path);
    return true;
}

// Reads a file the tool is given, whole: false, with the file named and why, when it cannot be
// read or holds more than the tool reads (refused, never cut).
bool Read_Given(const std::string &path, std::vector<unsigned char> &bytes, std::string &failure)
{
    if (Says_Too_Large(path, failure)) return false;
    std::string why;
    if (!STU_Read_File(path.c_str(), bytes, &why, STU_READ_LIMIT + 1)) {
        failure = "cannot read \"" + path + "\": " + why;
        return false;
    }
    if (bytes.size() > STU_READ_LIMIT) {
        failure = Too_Large_Text(path);
        return false;
    }
    return true;
}

// Reads the combinations the tool is given, line by line, each without its line end: false, with
// the file named and why, when it cannot be read, holds more than the tool reads, or has a line
// longer than a line may hold or holding a NUL byte, which is refused by its number there, the
// rest of the file not read. empty: the file holds no byte.
bool Read_Combinations(const std::string &path, std::vector<std::string> &lines, bool &empty, std::string &failure)
{
    if (Says_Too_Large(path, failure)) return false;
    errno = 0;
    FILE *file = stu_fopen_regular(path.c_str(), "rb");
    if (file == nullptr) {
        failure = "cannot read \"" + path + "\": " + stu_read_error_text(path.c_str(), errno);
        return false;
    }
    std::vector<char> line(STU_LINE_MAX);
    size_t total = 0;
    for (int number = 1;; ++number) {
        int refused = 0;
        errno = 0;
        const int got = STU_Read_Line(file, line.data(), line.size(), &refused, STU_LINE_STOP_AT_REFUSED);
        const int error = errno != 0 ? errno : EIO;
        if (std::ferror(file)) failure = "cannot read \"" + path + "\": " + stu_open_error_text(error);
        if (failure.empty() && got && refused != 0)
            failure = "\"" + path + "\": its line " + std::to_string(number) + " " + STU_Line_Refusal_Text(refused);
        if (!failure.empty() || !got) break;
        std::string text(line.data());
        total += text.size();
        if (total > STU_READ_LIMIT) {
            failure = Too_Large_Text(path);
            break;
        }
        if (!text.empty() && text.back() == '\n') text.pop_back();
        lines.push_back(text);
    }
    std::fclose(file);
    empty = total == 0;
    return failure.empty();
}

// Why an archive holds no entry of a palette's size at entry: the archive's fault, named.
std::string No_Palette(const std::string &path, const std::vector<unsigned char> &lbx, int entry)
{
    if (lbx.empty()) return "\"" + path + "\" is empty: it holds no palette";
    return "\"" + path + "\" holds no palette of " + std::to_string(PALETTE_DATA_SIZE) + " bytes at entry " +
           std::to_string(entry);
}

// Why an archive gives no picture at entry: the archive's fault, named.
std::string No_Entry(const std::string &path, const std::vector<unsigned char> &lbx, int entry)
{
    if (lbx.empty()) return "\"" + path + "\" is empty: it holds no picture";
    return "\"" + path + "\" holds no entry " + std::to_string(entry);
}

// The bytes of one LBX entry, empty when the archive has no such entry.
std::vector<uint8_t> Entry(const std::vector<unsigned char> &lbx, int entry)
{
    if (lbx.size() < 8 || entry >= LE_U16(lbx.data())) return {};
    size_t at = 8 + 4 * (size_t)entry;
    if (at + 8 > lbx.size()) return {};
    uint32_t start = LE_U32(lbx.data() + at), end = LE_U32(lbx.data() + at + 4);
    if (start > end || end > lbx.size()) return {};
    return std::vector<uint8_t>(lbx.begin() + start, lbx.begin() + end);
}

// Puts the colours a picture carries into RGB (768 bytes); false when the picture's colour block
// lies outside it.
bool Picture_Colours(const std::vector<uint8_t> &picture, std::vector<uint8_t> &rgb)
{
    if (picture.size() < (size_t)FLIC_PALETTE_INFO + 2) return false;
    size_t info = LE_U16(picture.data() + FLIC_PALETTE_INFO);
    if (info == 0) return true;
    if (info + FLIC_PALETTE_COUNT + 2 > picture.size()) return false;
    size_t data = LE_U16(picture.data() + info + FLIC_PALETTE_DATA);
    size_t first = LE_U16(picture.data() + info + FLIC_PALETTE_FIRST);
    size_t count = LE_U16(picture.data() + info + FLIC_PALETTE_COUNT);
    if (first + count > 256 || data + 3 * count > picture.size()) return false;
    std::memcpy(rgb.data() + 3 * first, picture.data() + data, 3 * count);
    return true;
}

bool Write_Sample(const std::string &path, const uint8_t *page, const std::vector<uint8_t> &palette, int scale)
{
    int x1 = SCREEN_WIDTH, y1 = SCREEN_HEIGHT, x2 = -1, y2 = -1;
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            if (page[y * SCREEN_WIDTH + x] != 0) {
                x1 = x < x1 ? x : x1, x2 = x > x2 ? x : x2;
                y1 = y < y1 ? y : y1, y2 = y > y2 ? y : y2;
            }
    if (x2 < 0) x1 = y1 = 0, x2 = y2 = 7;
    if (scale == 0) scale = (18 + (y2 - y1 + 1) / 2) / (y2 - y1 + 1) < 1 ? 1 : (18 + (y2 - y1 + 1) / 2) / (y2 - y1 + 1);
    x1 = x1 >= 6 ? x1 - 6 : 0, y1 = y1 >= 6 ? y1 - 6 : 0;
    x2 = x2 + 6 < SCREEN_WIDTH ? x2 + 6 : SCREEN_WIDTH - 1, y2 = y2 + 6 < SCREEN_HEIGHT ? y2 + 6 : SCREEN_HEIGHT - 1;
    int w = (x2 - x1 + 1) * scale, h = (y2 - y1 + 1) * scale;
    std::string out = "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
    for (int y = y1; y <= y2; ++y) {
        std::string row;
        for (int x = x1; x <= x2; ++x) {
            const uint8_t *rgb = palette.data() + 3 * page[y * SCREEN_WIDTH + x];
            for (int k = 0; k < scale; ++k)
                for (int c = 0; c < 3; ++c) row += (char)(rgb[c] << 2 | rgb[c] >> 4);
        }
        for (int k = 0; k < scale; ++k) out += row;
    }
    return STU_Write_File_Atomic(path.c_str(), out.data(), out.size()) == 1;
}

}  // namespace

int main(int argc, char **argv)
{
    // A tool without a window: a write that fails is said on standard error by its writer.
    STU_File_Start_Program(1);
    if (argc != 6) return Fail("usage: tolva_font_samples FONTS_LBX COMBINATIONS OUT_DIR SCALE TEXT");
    // A log of its own beside the game's, which also ends with the signal of a crash.
    STU_Log_Set_File_Stem("tolva_font_samples_log");
    STU_Log_Use_State_Dir();
    STU_Log_Startup(nullptr);
    std::vector<unsigned char> lbx;
    std::vector<std::string> combinations;
    bool empty = false;
    // Only a regular file is read, and the open never waits: a pipe would hold the tool for ever.
    std::string failure;
    if (!Read_Given(argv[1], lbx, failure) || !Read_Combinations(argv[2], combinations, empty, failure))
        return Fail(failure);
    int scale = std::atoi(argv[4]);
    if (scale < 0 || scale > 8) return Fail("the scale is 0 to 8");
    std::vector<uint8_t> page_bytes(SCREEN_SIZE, 0);
    current_video_page = page_bytes.data();
    int count = 0;
    for (const std::string &line : combinations) {
        std::istringstream in(line.substr(0, line.find('#')));
        std::string palette_name;
        int palette = 0, style = 0, mode = 0, outline = 0;
        if (!(in >> palette_name >> style >> mode >> outline)) continue;
        size_t plus = palette_name.find('+');
        palette = std::atoi(palette_name.substr(0, plus).c_str());
        uint8_t colours[16];
        for (uint8_t &c : colours) {
            int v = 0;
            if (!(in >> v) || v < 0 || v > 255) return Fail("bad colours in: " + line);
            c = (uint8_t)v;
        }
        if (palette < 0 || style < 0 || style > 7 || mode < 0 || mode > 5 || outline < 0 || outline > 255)
            return Fail("bad combination: " + line);
        std::vector<uint8_t> entry = Entry(lbx, palette + 2);
        if (entry.size() < (size_t)PALETTE_DATA_SIZE) return Fail(No_Palette(argv[1], lbx, palette + 2));
        std::vector<uint8_t> sets(entry.begin() + PALETTE_FONT_COLORS_OFFSET,
                                  entry.begin() + PALETTE_FONT_COLORS_OFFSET + 256);
        font_colors = sets.data();
        std::memset(current_video_page, 0, SCREEN_SIZE);
        Set_Outline_Color((uint8_t)outline);
        Set_Font_Colors_15((int16_t)style, colours);
        switch (mode) {
        case 1: Set_Font_Style_Shadow_Down((int16_t)style, 15, 15, 15); break;
        case 2: Set_Font_Style_Shadow_Up((int16_t)style, 15, 15, 15); break;
        case 4: Set_Font_Style_Outline((int16_t)style, 15, 15, 15); break;
        case 5: Set_Font_Style_Outline_Heavy((int16_t)style, 15, 15, 15); break;
        default: Set_Font_Style((int16_t)style, 15, 15, 15); break;
        }
        // Words go on a line while it fits the page; the rest on the lines below.
        std::istringstream words(argv[5]);
        std::string word, text;
        int16_t y = 20;
        while (words >> word) {
            std::string longer = text.empty() ? word : text + " " + word;
            if (!text.empty() && Get_String_Width(longer.c_str()) > SCREEN_WIDTH - 40) {
                Print(20, y, text.c_str());
                y = (int16_t)(y + Get_Font_Height() + 4);
                longer = word;
            }
            text = longer;
        }
        Print(20, y, text.c_str());
        std::vector<uint8_t> rgb(entry.begin() + PALETTE_COLORS_OFFSET, entry.begin() + PALETTE_COLORS_OFFSET + 768);
        if (plus != std::string::npos) {
            std::string picture = palette_name.substr(plus + 1);
            size_t colon = picture.find(':');
            std::string folder = argv[1];
            folder = folder.find('/') == std::string::npos ? "." : folder.substr(0, folder.rfind('/'));
            std::vector<unsigned char> archive;
            std::string failure;
            if (colon == std::string::npos) return Fail("bad picture palette in: " + line);
            const std::string archive_path = folder + "/" + picture.substr(0, colon);
            if (!Read_Given(archive_path, archive, failure)) return Fail(failure);
            const int index = std::atoi(picture.substr(colon + 1).c_str());
            const std::vector<uint8_t> colours_entry = Entry(archive, index);
            if (colours_entry.empty()) return Fail(No_Entry(archive_path, archive, index));
            if (!Picture_Colours(colours_entry, rgb))
                return Fail("\"" + archive_path + "\" entry " + std::to_string(index) +
                            " is no picture whose colours it holds");
        }
        // A write that fails has been said by the writer, with the file and the reason: once.
        if (!Write_Sample(std::string(argv[3]) + "/" + std::to_string(count) + ".ppm", current_video_page, rgb, scale))
            return 1;
        ++count;
    }
    // No sample made is no success.
    if (count == 0)
        return Fail(std::string("\"") + argv[2] + "\" holds no combination" + (empty ? " (it is empty)" : ""));
    std::printf("%d samples\n", count);
    return 0;
}
