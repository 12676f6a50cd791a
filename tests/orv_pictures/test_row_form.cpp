// Every picture and glyph of the stand-in installation drawn both ways: by the engine, which
// draws a picture seen before from its row form, and by today's column drawers kept in
// reference_drawers.h. The pages must be byte for byte alike, whole, clipped, half off the page,
// with and without the remap rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <string>
#include <utility>
#include <vector>

#include "Animation.h"
#include "Font_Image.h"
#include "Fonts.h"
#include "GENDRAW.h"
#include "Glyph_Rows.h"
#include "Palette.h"
#include "Picture_Rows.h"
#include "Pictures.h"
#include "STU_LE.h"
#include "Text_Rows.h"
#include "Video.h"
#include "reference_drawers.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct Entry {
    std::string where;
    Bytes bytes;
};

// Every entry of every archive in the stand-in folder, read straight from the files.
std::vector<Entry> Standin_Entries(void)
{
    std::vector<Entry> entries;
    std::string folder = TOLVA_BINARY_DIR "/standin";
    DIR *dir = opendir(folder.c_str());
    if (dir == nullptr) return entries;
    std::vector<std::string> names;
    while (dirent *d = readdir(dir)) {
        std::string name = d->d_name;
        if (name.size() > 4 && (name.substr(name.size() - 4) == ".LBX" || name.substr(name.size() - 4) == ".lbx"))
            names.push_back(name);
    }
    closedir(dir);
    for (const std::string &name : names) {
        FILE *f = fopen((folder + "/" + name).c_str(), "rb");
        if (f == nullptr) continue;
        Bytes file;
        uint8_t buffer[65536];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) file.insert(file.end(), buffer, buffer + n);
        fclose(f);
        if (file.size() < 512 || LE_U16(file.data() + 2) != 0xFEAD) continue;
        int count = LE_U16(file.data());
        for (int i = 0; i < count; ++i) {
            uint32_t start = LE_U32(file.data() + 8 + 4 * i), end = LE_U32(file.data() + 12 + 4 * i);
            if (start > end || end > file.size()) continue;
            entries.push_back({name + " entry " + std::to_string(i), Bytes(file.begin() + start, file.begin() + end)});
        }
    }
    return entries;
}

struct Pages {
    Bytes engine = Bytes(SCREEN_SIZE);
    Bytes reference = Bytes(SCREEN_SIZE);
    uint8_t *saved_page = current_video_page;
    Pages()
    {
        for (int t = 0; t < PALETTE_REMAP_TABLES; ++t)
            for (int i = 0; i < 256; ++i) remap_color_palettes[t][i] = (uint8_t)(i * 7 + t * 13 + 1);
    }
    ~Pages() { current_video_page = saved_page; }
    // A background of every colour, so that remap codes and gaps both show.
    Bytes background = Bytes(SCREEN_SIZE);
    void Clear()
    {
        if (background[1] == 0)
            for (int i = 0; i < SCREEN_SIZE; ++i) background[i] = (uint8_t)(i * 3 + i / SCREEN_WIDTH);
        std::copy(background.begin(), background.end(), engine.begin());
        std::copy(background.begin(), background.end(), reference.begin());
    }
    template <typename E, typename R> void Both(E engine_draw, R reference_draw)
    {
        // Drawn once to be seen, then again on a fresh page: the second draw takes the row form.
        Clear();
        current_video_page = engine.data();
        engine_draw();
        Clear();
        engine_draw();
        current_video_page = reference.data();
        reference_draw();
    }
    bool Alike() const { return engine == reference; }
};

struct Place {
    int x, y;
};
// Whole, at each edge, half off every side, and beyond a corner.
const Place PLACES[] = {{0, 0}, {37, 21}, {300, 10}, {-15, 40}, {100, -9}, {150, 185}, {-30, -30}, {310, 190}};

// Windows of the clipped draws: inside the page, and one reaching past its bottom right.
struct Window {
    int x1, y1, x2, y2;
};
const Window WINDOWS[] = {{10, 12, 200, 150}, {40, 30, 41, 90}, {0, 0, 319, 199}, {250, 150, 400, 260}};

TEST(Row_Form, EveryStandinFrameAndBitmapDrawsAsTheColumnDrawersDo)
{
    std::vector<Entry> entries = Standin_Entries();
    ASSERT_FALSE(entries.empty()) << "build the standin_data target first";
    Picture_Rows_Forget_All();
    Pages pages;
    int frames = 0, bitmaps = 0;
    for (const Entry &entry : entries) {
        const uint8_t *anim = entry.bytes.data();
        if (!FLIC_Check_Animation(anim, (uint32_t)entry.bytes.size())) continue;
        int width = FLIC_Get_Width(anim), height = FLIC_Get_Height(anim);
        for (uint16_t f = 0; f < FLIC_Get_FrameCount(anim); ++f) {
            const uint8_t *data = nullptr;
            uint32_t length = 0;
            if (!FLIC_Frame_Data(anim, f, &data, &length)) continue;
            ++frames;
            std::string what = entry.where + " frame " + std::to_string(f);
            for (int remap = 0; remap <= 1; ++remap) {
                for (const Place &p : PLACES) {
                    pages.Both(
                        [&] {
                            remap ? FLIC_Remap_Draw_Frame((int16_t)p.x, (int16_t)p.y, (uint16_t)width, data, length)
                                  : FLIC_Draw_Frame((int16_t)p.x, (int16_t)p.y, (uint16_t)width, data, length);
                        },
                        [&] { reference::Draw_Frame(p.x, p.y, width, data, length, remap); });
                    ASSERT_TRUE(pages.Alike()) << what << " remap " << remap << " at " << p.x << "," << p.y;
                }
                for (const Window &w : WINDOWS) {
                    // The window's share of the frame placed at (w.x1 - 7, w.y1 - 5).
                    int x = w.x1 - 7, y = w.y1 - 5;
                    int columns = width - 7 < w.x2 - w.x1 + 1 ? width - 7 : w.x2 - w.x1 + 1;
                    int rows = height - 5 < w.y2 - w.y1 + 1 ? height - 5 : w.y2 - w.y1 + 1;
                    auto engine = [&] {
                        remap ? Clipped_Remap_Draw_Frame((int16_t)w.x1, (int16_t)w.y1, (int16_t)columns, (int16_t)rows,
                                                         7, 5, data, length)
                              : Clipped_Draw_Frame((int16_t)w.x1, (int16_t)w.y1, (int16_t)columns, (int16_t)rows, 7, 5,
                                                   data, length);
                    };
                    pages.Both(engine, [&] {
                        reference::Clipped_Decode(w.x1, w.y1, columns, rows, 7, 5, data, length, remap);
                    });
                    ASSERT_TRUE(pages.Alike()) << what << " remap " << remap << " clipped at " << x << "," << y;
                }
            }
            // The frame as a bitmap, drawn plain, with the remap rule and through windows.
            if ((size_t)width * height > 64000) continue;
            Bytes bitmap(PICTURE_BITMAP_HEADER + (size_t)width * height, 0);
            Create_Picture((int16_t)width, (int16_t)height, bitmap.data());
            Add_Picture_To_Bitmap(data, length, bitmap.data());
            ++bitmaps;
            for (int remap = 0; remap <= 1; ++remap) {
                LE_Put_U16(bitmap.data() + PICTURE_REMAP_WORD, (uint16_t)remap);
                for (const Place &p : PLACES) {
                    pages.Both([&] { Draw_Picture((int16_t)p.x, (int16_t)p.y, bitmap.data()); },
                               [&] {
                                   reference::Draw_Picture_ASM(p.x, p.y, PICTURE_BITMAP_HEADER, bitmap.data(), width,
                                                               height, 0);
                               });
                    ASSERT_TRUE(pages.Alike()) << what << " bitmap remap " << remap << " at " << p.x << "," << p.y;
                }
                for (const Place &p : {PLACES[1], PLACES[4]}) {
                    for (const Window &w : WINDOWS) {
                        pages.Both(
                            [&] {
                                Set_Window((int16_t)w.x1, (int16_t)w.y1, (int16_t)w.x2, (int16_t)w.y2);
                                Draw_Picture_Windowed((int16_t)(w.x1 + p.x / 4), (int16_t)(w.y1 + p.y / 4),
                                                      bitmap.data());
                            },
                            [&] {
                                reference::Draw_Picture_Windowed(w.x1 + p.x / 4, w.y1 + p.y / 4, bitmap.data(),
                                                                 screen_window_x1, screen_window_y1, screen_window_x2,
                                                                 screen_window_y2);
                            });
                        ASSERT_TRUE(pages.Alike()) << what << " bitmap windowed remap " << remap;
                    }
                }
            }
        }
    }
    Set_Window(0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1);
    EXPECT_GT(frames, 100);
    EXPECT_GT(bitmaps, 100);
    EXPECT_GT(Picture_Rows_Kept(), 100) << "the engine drew from the row form";
}

// A picture whose bytes change under the same address is drawn from its new bytes.
TEST(Row_Form, ChangedBytesAtTheSameAddressAreDrawnAnew)
{
    Picture_Rows_Forget_All();
    Pages pages;
    Bytes bitmap(PICTURE_BITMAP_HEADER + 20 * 18, 0);
    Create_Blank_Picture(20, 18, bitmap.data(), 44);
    for (int round = 0; round < 4; ++round) {
        bitmap[PICTURE_BITMAP_HEADER + 5 * 18 + 3] = (uint8_t)(round == 2 ? 0 : 90 + round);
        pages.Both([&] { Draw_Picture(10, 10, bitmap.data()); },
                   [&] { reference::Draw_Picture_ASM(10, 10, PICTURE_BITMAP_HEADER, bitmap.data(), 20, 18, 0); });
        ASSERT_TRUE(pages.Alike()) << "round " << round;
    }
    // Reloading the area drops what was kept there.
    EXPECT_EQ(Picture_Rows_Kept(), 1);
    Picture_Rows_Forget_Area(bitmap.data(), (uint32_t)bitmap.size());
    EXPECT_EQ(Picture_Rows_Kept(), 0);
}

// Caches keyed by address, as many as join: each one counts the areas it hears of.
constexpr int JOINING_CACHES = 40;
int m_heard[JOINING_CACHES];
template <int N> void Hear(const uint8_t *, uint32_t) { ++m_heard[N]; }
template <int... N> void Join_All(std::integer_sequence<int, N...>)
{
    (Picture_Rows_Add_Forget_Listener(Hear<N>), ...);
}

// However many caches join, each hears once of every area loaded anew, also when it joins twice.
TEST(Row_Form, EveryJoinedCacheHearsOfAnAreaLoadedAnew)
{
    Join_All(std::make_integer_sequence<int, JOINING_CACHES>());
    Join_All(std::make_integer_sequence<int, JOINING_CACHES>());
    std::fill(std::begin(m_heard), std::end(m_heard), 0);
    uint8_t area[64] = {};
    Picture_Rows_Forget_Area(area, sizeof area);
    for (int n = 0; n < JOINING_CACHES; ++n) EXPECT_EQ(m_heard[n], 1) << "cache " << n;
}

TEST(Row_Form, EveryGlyphOfEveryStyleDrawsAsTheColumnDrawerDoes)
{
    Pages pages;
    uint8_t *font = font_style_data;
    Bytes saved(font, font + FONTS_LBX_ENTRY_0_SIZE);
    int16_t saved_alias = draw_alias_flag;
    const uint8_t colour_sets[3][16] = {
        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
        {200, 201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 211, 212, 213, 214, 215},
        {17, 0, 99, 255, 3, 3, 3, 3, 60, 61, 62, 63, 64, 65, 66, 67},
    };
    const Place glyph_places[] = {{0, 0}, {100, 90}, {316, 50}, {-3, 20}, {40, -4}, {200, 196}, {318, 197}};
    int glyphs = 0;
    for (int16_t style = 0; style < FONT_STYLES; ++style) {
        Set_Font_Style(style, 0, 0, 0);
        font[FONT_DRAW_MODE] = 0;
        for (const uint8_t *colours : colour_sets) {
            std::memcpy(font + FONT_CURRENT_COLORS, colours, 16);
            for (int alias = 0; alias <= 1; ++alias) {
                for (int ch = 32; ch <= 126; ++ch) {
                    ++glyphs;
                    int width = font[FONT_CURRENT_WIDTHS + ch - 32];
                    uint32_t at = LE_U16(font + FONT_CURRENT_OFFSETS + 2 * (ch - 32));
                    char text[2] = {(char)ch, 0};
                    for (const Place &p : glyph_places) {
                        pages.Both(
                            [&] {
                                draw_alias_flag = (int16_t)alias;
                                Print((int16_t)p.x, (int16_t)p.y, text);
                            },
                            [&] {
                                reference::Draw_Glyph(font, FONTS_LBX_ENTRY_0_SIZE, at, width, colours, alias != 0, p.x,
                                                      p.y, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1);
                            });
                        ASSERT_TRUE(pages.Alike())
                            << "style " << style << " char " << ch << " alias " << alias << " at " << p.x << "," << p.y;
                    }
                }
            }
        }
    }
    draw_alias_flag = saved_alias;
    std::memcpy(font, saved.data(), saved.size());
    EXPECT_EQ(glyphs, FONT_STYLES * 3 * 2 * 95);
}

// Glyph bytes are not compared on each draw: a glyph rewritten in place (a font image written
// anew into the same memory) draws its new bytes once the kept glyphs are forgotten.
TEST(Row_Form, GlyphRewrittenInPlaceDrawsItsNewBytes)
{
    Pages pages;
    uint8_t *font = font_style_data;
    Bytes saved(font, font + FONTS_LBX_ENTRY_0_SIZE);
    int16_t saved_alias = draw_alias_flag;
    draw_alias_flag = 0;
    Set_Font_Style(0, 0, 0, 0);
    font[FONT_DRAW_MODE] = 0;
    const uint8_t colours[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    std::memcpy(font + FONT_CURRENT_COLORS, colours, 16);
    const int ch = 'A';
    int width = font[FONT_CURRENT_WIDTHS + ch - 32];
    uint32_t at = LE_U16(font + FONT_CURRENT_OFFSETS + 2 * (ch - 32));
    auto both = [&] {
        pages.Both([&] { Print(100, 90, "A"); },
                   [&] {
                       reference::Draw_Glyph(font, FONTS_LBX_ENTRY_0_SIZE, at, width, colours, false, 100, 90, 0, 0,
                                             SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1);
                   });
    };
    both();
    ASSERT_TRUE(pages.Alike());
    Bytes before = pages.engine;
    // Every run of pixels takes the next colour index; skips and column ends stay.
    for (uint32_t p = at, columns = 0; columns < (uint32_t)width && p < (uint32_t)FONTS_LBX_ENTRY_0_SIZE; ++p) {
        if (font[p] == GLYPH_END_COLUMN)
            ++columns;
        else if (font[p] < GLYPH_END_COLUMN)
            font[p] = (uint8_t)((font[p] & 0xF0) | (((font[p] & 15) + 1) & 15));
    }
    Glyph_Rows_Forget_All();
    both();
    EXPECT_TRUE(pages.Alike());
    EXPECT_NE(pages.engine, before) << "the rewritten glyph draws other colours";
    std::memcpy(font, saved.data(), saved.size());
    Glyph_Rows_Forget_All();
    draw_alias_flag = saved_alias;
}

}  // namespace

namespace {

// Where the reference line printer draws: pixel (x, y) at base + x * col_step + y * row_step,
// only inside (x1, y1)-(x2, y2).
struct Line_Target {
    uint8_t *base;
    int col_step, row_step;
    int x1, y1, x2, y2;
};

Line_Target Page_Line_Target(void)
{
    return {current_video_page, 1, SCREEN_WIDTH, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};
}

// Today's string printer for one line: colour codes switch sets (when colours are honoured), a tab
// code moves the pen to the start plus its signed position byte (the clipped printer has no tabs),
// every other character is one glyph from the column drawer, the pen moving by width and spacing.
int Reference_Line_Into(const Line_Target &t, int x, int y, const char *text, bool alias, bool colours = true,
                        bool tabs = true)
{
    uint8_t *font = font_style_data;
    int spacing = (int16_t)LE_U16(font + FONT_HORIZONTAL_SPACING);
    int start_x = x;
    for (const uint8_t *p = (const uint8_t *)text; *p != TEXT_END; ++p) {
        if (tabs && (*p == TEXT_TAB || *p == TEXT_TAB_2)) {
            if (p[1] == TEXT_END) break;
            x = start_x + (int8_t) * ++p;
            continue;
        }
        int set = -1;
        if (*p == TEXT_NORMAL_COLORS) set = 0;
        if (*p == TEXT_HIGHLIGHT_COLORS || *p == TEXT_HIGHLIGHT_COLORS_2) set = font[FONT_COLOR_SET] == 1 ? 0 : 1;
        if (*p == TEXT_SPECIAL_COLORS) set = 2;
        if (set >= 0) {
            if (colours) {
                std::memcpy(font + FONT_CURRENT_COLORS, font + FONT_SET_SLOTS + 16 * set, 16);
                font[FONT_COLOR_SET] = (uint8_t)set;
            }
            continue;
        }
        if (*p < 32 || *p > 126) continue;
        int width = font[FONT_CURRENT_WIDTHS + *p - 32];
        uint32_t at = LE_U16(font + FONT_CURRENT_OFFSETS + 2 * (*p - 32));
        reference::Draw_Glyph_Into(t.base, t.col_step, t.row_step, font, FONTS_LBX_ENTRY_0_SIZE, at, width,
                                   font + FONT_CURRENT_COLORS, alias, x, y, t.x1, t.y1, t.x2, t.y2);
        x += width + spacing;
    }
    return x;
}

int Reference_Line(int x, int y, const char *text, bool alias)
{
    return Reference_Line_Into(Page_Line_Target(), x, y, text, alias);
}

// Whole texts, drawn by the engine twice (the second from the kept rows) and by the reference
// line printer: the same pages, the same pen and the same colour state after.
TEST(Row_Form, TextsDrawAsTheirGlyphsOneByOne)
{
    Pages pages;
    uint8_t *font = font_style_data;
    Bytes saved(font, font + FONTS_LBX_ENTRY_0_SIZE);
    int16_t saved_alias = draw_alias_flag;
    uint8_t sets[256];
    for (int i = 0; i < 256; ++i) sets[i] = (uint8_t)(i * 5 + 3);
    uint8_t *saved_sets = font_colors;
    font_colors = sets;
    std::string long_text(300, 'W');
    const std::string texts[] = {
        "The quick brown fox jumps, 0123456789.",
        "\x02Gold\x01 and \x03mana\x04 and \x02!",
        "\x03",
        "",
        " i l ! ",
        long_text,
    };
    const Place places[] = {{0, 0}, {5, 100}, {250, 50}, {-3, 20}, {10, 195}, {100, -2}, {2, 190}};
    const int spacings[] = {0, 1, -1, 3};
    for (int16_t style = 0; style < FONT_STYLES; ++style) {
        for (int spacing : spacings) {
            for (int alias = 0; alias <= 1; ++alias) {
                Set_Font_Style(style, 2, 7, 11);
                Set_Font_Spacing((int16_t)(LE_U16(font + FONT_HORIZONTAL_SPACING) + spacing));
                Set_Highlight_Colors_On();
                Bytes state(font, font + FONT_SET_SLOTS);
                for (const std::string &text : texts) {
                    for (const Place &p : places) {
                        int ends[3];
                        Bytes after[3];
                        Bytes drawn[3];
                        for (int way = 0; way < 3; ++way) {
                            pages.Clear();
                            current_video_page = pages.engine.data();
                            std::memcpy(font, state.data(), state.size());
                            draw_alias_flag = (int16_t)alias;
                            ends[way] = way < 2 ? Print((int16_t)p.x, (int16_t)p.y, text.c_str())
                                                : Reference_Line(p.x, p.y, text.c_str(), alias != 0);
                            after[way].assign(font, font + FONT_SET_SLOTS);
                            drawn[way] = pages.engine;
                        }
                        for (int way = 0; way < 2; ++way) {
                            ASSERT_TRUE(drawn[way] == drawn[2] && ends[way] == ends[2] && after[way] == after[2])
                                << "style " << style << " spacing " << spacing << " alias " << alias << " text \""
                                << text.substr(0, 20) << "\" at " << p.x << "," << p.y << " draw " << way;
                        }
                    }
                }
            }
        }
    }
    EXPECT_GT(Text_Rows_Kept(), 0);
    // Whoever writes glyph bytes forgets the kept texts with the kept glyphs.
    Glyph_Rows_Forget_All();
    EXPECT_EQ(Text_Rows_Kept(), 0);
    font_colors = saved_sets;
    draw_alias_flag = saved_alias;
    std::memcpy(font, saved.data(), saved.size());
    Glyph_Rows_Forget_All();
}

// Damaged font images: glyphs of up to 255 columns, columns running far below the page or on to
// the image's end, glyphs placed past the image's end or in the printer's own state at its start
// (which the colour codes rewrite between two glyphs), more glyphs than are kept. Every printer
// draws them as the column drawer does: on the page (the second time from the kept rows where the
// text fits them), in a window, in a bitmap, and in the outline passes.
TEST(Row_Form, DamagedGlyphsDrawAsTheColumnDrawerDoes)
{
    Pages pages;
    uint8_t *font = font_style_data;
    Bytes saved(font, font + FONTS_LBX_ENTRY_0_SIZE);
    int16_t saved_alias = draw_alias_flag;
    uint8_t *saved_sets = font_colors;
    uint8_t sets[256];
    for (int i = 0; i < 256; ++i) sets[i] = (uint8_t)(i * 37 + 11);
    font_colors = sets;
    uint32_t seed = 2024;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (int)((seed >> 16) & 0x7FFF);
    };
    // Near glyphs (an end byte about every ten, short skips), then any bytes, then runs alone.
    for (int at = FONT_GLYPH_DATA; at < FONTS_LBX_ENTRY_0_SIZE; ++at) {
        int b = next() & 0xFF;
        if (at < 8000)
            b = next() % 10 == 0 ? GLYPH_END_COLUMN : b > GLYPH_END_COLUMN ? 0x80 | (b & 7) : b;
        else if (at >= 12000)
            b &= 0x7F;
        font[at] = (uint8_t)b;
    }
    // A 3 x 3 block, and two columns 70 rows tall: whole on the page, taller than the kept texts'
    // area.
    const uint8_t block[] = {0x31, 0x80, 0x31, 0x80, 0x31, 0x80};
    std::memcpy(font + FONT_GLYPH_DATA, block, sizeof block);
    for (int c = 0; c < 2; ++c) {
        std::memset(font + FONT_GLYPH_DATA + 6 + 11 * c, 0x72, 10);
        font[FONT_GLYPH_DATA + 6 + 11 * c + 10] = GLYPH_END_COLUMN;
    }
    struct Glyph {
        char ch;
        uint32_t at;
        int width;
    };
    const Glyph fixed[] = {
        {'A', 0, 120},                             // the printer's state: colours, colour set, sizes, tables
        {'B', FONT_COLOR_SET, 30},                 // from the colour set on
        {'C', 3000, 200},                          // near, wide
        {'D', 9000, 60},                           // skips of up to 127 rows
        {'E', FONTS_LBX_ENTRY_0_SIZE - 400, 255},  // runs on to the image's end
        {'F', FONTS_LBX_ENTRY_0_SIZE + 5, 40},     // past the image's end
        {'G', 10000, 3},                           // narrow, code longer than a kept glyph's
        {'H', 5000, 0},
        {'K', FONT_GLYPH_DATA, 3},
        {'L', FONT_GLYPH_DATA + 6, 2},
    };
    const char *texts[] = {
        ("A\x02"
         "A\x03"
         "B\x01"
         "A"),
        ("CD\x02"
         "EFGH"),
        "IJMNOPQRSTUVWXYZ",  // more glyphs than are kept
        "abcdefghijklmnop",  // more runs than are kept
        // Kept from the second sight: drawn from the kept rows only when no pixel fell outside
        // their area (left of it after a tab back, below it).
        "\x19\x80K",
        "KL",
    };
    const Place places[] = {{0, 0}, {150, 60}, {-40, 120}, {300, 190}, {20, -30}};
    const Place inside[] = {{45, 35}, {200, 140}};
    for (int style = 0; style < 2; ++style) {
        Set_Font_Style((int16_t)style, 2, 7, 11);
        for (const Glyph &g : fixed) {
            font[FONT_CURRENT_WIDTHS + g.ch - 32] = (uint8_t)g.width;
            LE_Put_U16(font + FONT_CURRENT_OFFSETS + 2 * (g.ch - 32), (uint16_t)g.at);
        }
        for (int ch = 'I'; ch <= 'Z'; ++ch) {
            if (ch == 'K' || ch == 'L') continue;
            font[FONT_CURRENT_WIDTHS + ch - 32] = (uint8_t)(next() % 4 == 0 ? next() % 17 : next() % 256);
            LE_Put_U16(font + FONT_CURRENT_OFFSETS + 2 * (ch - 32),
                       (uint16_t)(next() % (FONTS_LBX_ENTRY_0_SIZE + 200)));
        }
        for (int ch = 'a'; ch <= 'p'; ++ch) {
            font[FONT_CURRENT_WIDTHS + ch - 32] = 255;
            LE_Put_U16(font + FONT_CURRENT_OFFSETS + 2 * (ch - 32), (uint16_t)(12000 + 10 * (ch - 'a')));
        }
        Glyph_Rows_Forget_All();
        Bytes state(font, font + FONT_STYLE_HEIGHTS);
        auto restore = [&] { std::memcpy(font, state.data(), state.size()); };
        for (const char *text : texts) {
            for (int alias = 0; alias <= 1; ++alias) {
                for (const Place &p : places) {
                    std::string where = std::string("style ") + std::to_string(style) + " alias " +
                                        std::to_string(alias) + " text " + std::to_string(text[0]) + " at " +
                                        std::to_string(p.x) + "," + std::to_string(p.y);
                    Bytes drawn[3];
                    int ends[3];
                    for (int way = 0; way < 3; ++way) {
                        pages.Clear();
                        current_video_page = pages.engine.data();
                        restore();
                        draw_alias_flag = (int16_t)alias;
                        ends[way] = way < 2 ? Print((int16_t)p.x, (int16_t)p.y, text)
                                            : Reference_Line(p.x, p.y, text, alias != 0);
                        drawn[way] = pages.engine;
                    }
                    ASSERT_TRUE(drawn[0] == drawn[2] && ends[0] == ends[2]) << "printed, " << where;
                    ASSERT_TRUE(drawn[1] == drawn[2] && ends[1] == ends[2]) << "printed again, " << where;
                }
                // In a window, starting inside it; the alias rule holds on the whole page only.
                for (const Place &p : inside) {
                    const Line_Target window = {nullptr, 1, SCREEN_WIDTH, 40, 30, 250, 150};
                    pages.Both(
                        [&] {
                            restore();
                            draw_alias_flag = (int16_t)alias;
                            Set_Window(window.x1, window.y1, window.x2, window.y2);
                            Clipped_Print((int16_t)p.x, (int16_t)p.y, text);
                            Reset_Window();
                        },
                        [&] {
                            restore();
                            Line_Target t = window;
                            t.base = current_video_page;
                            Reference_Line_Into(t, p.x, p.y, text, false, true, false);
                        });
                    ASSERT_TRUE(pages.Alike()) << "clipped, text " << (int)text[0] << " at " << p.x << "," << p.y;
                }
            }
            // In a bitmap, which has no alias rule.
            for (const Place &p : places) {
                const int w = 300, h = 120;
                Bytes bitmap(PICTURE_BITMAP_HEADER + w * h), expected;
                Create_Blank_Picture(w, h, bitmap.data(), 5);
                expected = bitmap;
                restore();
                draw_alias_flag = 1;
                Print_To_Bitmap((int16_t)p.x, (int16_t)p.y, text, bitmap.data());
                restore();
                Reference_Line_Into({expected.data() + PICTURE_BITMAP_HEADER, h, 1, 0, 0, w - 1, h - 1}, p.x, p.y, text,
                                    false);
                ASSERT_TRUE(bitmap == expected) << "bitmap, text " << (int)text[0] << " at " << p.x << "," << p.y;
            }
            // Shadows and outlines: their passes in the outline colour, without colour codes and
            // index 0, then the text.
            const std::vector<Place> mode_passes[6] = {
                {},
                {{1, 1}, {0, 1}, {1, 0}},
                {{-1, 0}, {-1, -1}, {0, -1}},
                {{1, 1}, {0, 1}, {1, 0}, {2, 2}, {1, 2}, {2, 1}},
                {{1, 1}, {0, 1}, {1, 0}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {-1, 1}},
                {{1, 1},
                 {0, 1},
                 {1, 0},
                 {-1, 0},
                 {-1, -1},
                 {0, -1},
                 {2, 2},
                 {1, 2},
                 {2, 1},
                 {1, -1},
                 {-1, 1},
                 {2, 0},
                 {0, 2}},
            };
            const Place outlined[] = {places[0], places[1], places[3]};
            for (int mode = 1; mode <= 5; ++mode) {
                for (const Place &p : outlined) {
                    pages.Both(
                        [&] {
                            restore();
                            font[FONT_DRAW_MODE] = (uint8_t)mode;
                            Set_Outline_Color(77);
                            Print((int16_t)p.x, (int16_t)p.y, text);
                        },
                        [&] {
                            restore();
                            std::memset(font + FONT_CURRENT_COLORS, 77, 16);
                            for (const Place &d : mode_passes[mode])
                                Reference_Line_Into(Page_Line_Target(), p.x + d.x, p.y + d.y, text, true, false);
                            std::memcpy(font + FONT_CURRENT_COLORS, font + FONT_SET_SLOTS + 16 * font[FONT_COLOR_SET],
                                        16);
                            Reference_Line(p.x, p.y, text, false);
                        });
                    ASSERT_TRUE(pages.Alike())
                        << "mode " << mode << ", text " << (int)text[0] << " at " << p.x << "," << p.y;
                }
            }
        }
    }
    font_colors = saved_sets;
    draw_alias_flag = saved_alias;
    std::memcpy(font, saved.data(), saved.size());
    Glyph_Rows_Forget_All();
}

// A glyph placed in the printer's own state at the image's start (a damaged image): its bytes
// change with the style, and each drawing reads them as they are then, whether printed directly
// or again.
TEST(Row_Form, GlyphInThePrintersStateDrawsTheStateOfTheTime)
{
    Pages pages;
    uint8_t *font = font_style_data;
    Bytes saved(font, font + FONTS_LBX_ENTRY_0_SIZE);
    uint8_t *saved_sets = font_colors;
    uint8_t sets[256];
    std::memset(sets, GLYPH_END_COLUMN, sizeof sets);  // every colour ends a column
    font_colors = sets;
    // Character 'A' of styles 0 and 1 is one column read from the current height, or from the
    // current width of 'B' on: a run of 3 pixels in style 0, of 5 in style 1.
    struct Case {
        const char *name;
        int at;
        int style_table;
    };
    const Case cases[] = {
        {"the height", FONT_CURRENT_HEIGHT, FONT_STYLE_HEIGHTS},
        {"the widths", FONT_CURRENT_WIDTHS + 'B' - 32, FONT_STYLE_WIDTHS + 'B' - 32},
    };
    const uint8_t runs[2] = {0x31, 0x52};
    for (const Case &c : cases) {
        std::memcpy(font, saved.data(), saved.size());
        for (int style = 0; style < 2; ++style) {
            // Alike but for the run: sizes, and the widths of 'B' and 'C' (the column's end).
            LE_Put_U16(font + FONT_STYLE_HEIGHTS + 2 * style, 6);
            LE_Put_U16(font + FONT_STYLE_HSPACING + 2 * style, 1);
            LE_Put_U16(font + FONT_STYLE_VSPACING + 2 * style, 1);
            font[FONT_STYLE_WIDTHS + FONT_GLYPHS * style + 'C' - 32] = GLYPH_END_COLUMN;
            font[FONT_STYLE_WIDTHS + FONT_GLYPHS * style + 'B' - 32] = 3;
            font[c.style_table + (c.style_table == FONT_STYLE_HEIGHTS ? 2 : FONT_GLYPHS) * style] = runs[style];
            font[FONT_STYLE_WIDTHS + FONT_GLYPHS * style + 'A' - 32] = 1;
            LE_Put_U16(font + FONT_STYLE_OFFSETS + 2 * (FONT_GLYPHS * style + 'A' - 32), (uint16_t)c.at);
        }
        Glyph_Rows_Forget_All();
        for (int style = 0; style < 2; ++style) {
            // Printed once (drawn directly) and again (kept), each on a fresh page.
            for (int way = 0; way < 2; ++way) {
                Set_Font_Style((int16_t)style, 0, 0, 0);
                pages.Clear();
                current_video_page = pages.reference.data();
                Reference_Line(10, 10, "A", false);
                current_video_page = pages.engine.data();
                Print(10, 10, "A");
                ASSERT_TRUE(pages.Alike()) << c.name << ", style " << style << " drawing " << way;
            }
            EXPECT_EQ(pages.reference[(10 + 2 + 2 * style) * SCREEN_WIDTH + 10], sets[0]) << "the run's last pixel";
        }
    }
    font_colors = saved_sets;
    std::memcpy(font, saved.data(), saved.size());
    Glyph_Rows_Forget_All();
}

// Outlined and justified texts, with colour codes: the kept rows draw as the first drawing did,
// when kept (the second drawing) and when found (the third).
TEST(Row_Form, OutlinedAndJustifiedTextsDrawAlikeEachTime)
{
    Pages pages;
    uint8_t *font = font_style_data;
    Bytes saved(font, font + FONTS_LBX_ENTRY_0_SIZE);
    uint8_t sets[256];
    for (int i = 0; i < 256; ++i) sets[i] = (uint8_t)(255 - i);
    uint8_t *saved_sets = font_colors;
    font_colors = sets;
    Glyph_Rows_Forget_All();
    for (int mode = 0; mode <= 5; ++mode) {
        Bytes first;
        for (int way = 0; way < 3; ++way) {
            pages.Clear();
            current_video_page = pages.engine.data();
            Set_Font_Style(3, 1, 4, 9);
            font[FONT_DRAW_MODE] = (uint8_t)mode;
            Set_Outline_Color(77);
            Print_Full(20, 40, "A \x02wide\x01 line of words", 200);
            Print(30, 100, "Outlined");
            if (way == 0) first = pages.engine;
            EXPECT_EQ(pages.engine, first) << "mode " << mode << " drawing " << way;
        }
        EXPECT_NE(pages.engine, pages.background) << "mode " << mode;
    }
    font_colors = saved_sets;
    std::memcpy(font, saved.data(), saved.size());
    Glyph_Rows_Forget_All();
}

}  // namespace
