#include <cstdlib>
#include <string>
#include <vector>

#include "Standin.h"
#include "Standin_Text.h"

// The chancellor's scroll: up arrow (0), down arrow (1), the unrolling (2, streamed and drawn at
// the page's top left: two rods moving apart from the screen's middle, four rows a frame), two
// spare cards (3, 4), the paper (5), a dark sheet with a sand-coloured edge under the pale report
// text and the green headings, the big book (6) and its page-turn corners (7, 8), then the battle
// results papers: a city conquered (9), a plain battle (10), a battle lost, fled or undecided (11).
// A paper is the help scroll's top (its width, dark body and sand-coloured frame) under the pale
// text and the green headline, cut where its text ends and closed by the help scroll's bottom piece
// (HELP.LBX 1), so the two meet edge to edge. Between the headline (row 25) and the text (from row
// 92) each shows its outcome's picture: a castle under a flag, two crossed swords, a fallen banner
// and a broken sword.
namespace {

constexpr int UNROLL_FRAMES = 17;
constexpr uint8_t PAPER = STANDIN_SCROLL_BODY;
constexpr uint8_t REPORT_EDGE = 248;
constexpr uint8_t BOOK_PAGE = 224;
constexpr uint8_t PALE_EDGE = 94;
constexpr uint8_t ROD = 226;

void Rod(Standin_Frame &frame, int top) { frame.Fill_Rect(56, top, 263, top + 7, ROD); }

// The results papers' pictures stand in rows 38 to 86, centred under the headline: the screen
// centres its lines at x 160 and draws the paper at x 54.
constexpr int PICTURE_CENTRE = 160 - 54;
constexpr int PICTURE_TOP = 38;
constexpr int PICTURE_BOTTOM = 86;
constexpr uint8_t STONE = 7;
constexpr uint8_t DARK_STONE = 8;
constexpr uint8_t WOOD = 6;
constexpr uint8_t STEEL = 15;
constexpr uint8_t GOLD = 14;
constexpr uint8_t FLAG = 12;
constexpr uint8_t FLAG_FOLD = 37;
constexpr uint8_t POLE = 248;

void Castle(Standin_Frame &paper)
{
    const int c = PICTURE_CENTRE, b = PICTURE_BOTTOM;
    paper.Fill_Rect(c - 20, b - 24, c + 20, b, STONE);
    for (int x : {c - 28, c + 18}) {
        paper.Fill_Rect(x, b - 34, x + 10, b, STONE);
        for (int k = 0; k < 3; ++k) paper.Fill_Rect(x + 4 * k, b - 38, x + 4 * k + 2, b - 35, STONE);
    }
    for (int k = 0; k < 5; ++k) paper.Fill_Rect(c - 18 + 8 * k, b - 28, c - 14 + 8 * k, b - 25, STONE);
    paper.Fill_Rect(c - 6, b - 14, c + 6, b, DARK_STONE);
    paper.Fill_Ellipse(c, b - 14, 6, 4, DARK_STONE);
    paper.Fill_Rect(c - 24, b - 26, c - 22, b - 22, DARK_STONE);
    paper.Fill_Rect(c + 22, b - 26, c + 24, b - 22, DARK_STONE);
    paper.Fill_Rect(c, PICTURE_TOP, c, b - 29, WOOD);
    paper.Fill_Rect(c + 1, PICTURE_TOP, c + 12, PICTURE_TOP + 7, FLAG);
}

void Crossed_Swords(Standin_Frame &paper)
{
    const int c = PICTURE_CENTRE, length = 34;
    for (int t = 0; t < length; ++t) {
        const int y = PICTURE_TOP + t;
        paper.Fill_Rect(c - 18 + t, y, c - 16 + t, y, STEEL);
        paper.Fill_Rect(c + 16 - t, y, c + 18 - t, y, STEEL);
    }
    const int guard = PICTURE_TOP + length;
    for (int x : {c - 16, c + 16}) {
        paper.Fill_Rect(x - 6, guard, x + 6, guard + 2, GOLD);
        paper.Fill_Rect(x - 1, guard + 3, x + 1, guard + 9, WOOD);
        paper.Fill_Ellipse(x, guard + 11, 2, 2, GOLD);
    }
}

// A lost battle: its banner fallen, the pole lying from its top at the left down to its foot at
// the right, the flag sunk beneath it to the ground with its free edge torn, and before them a
// sword broken in two, the hilt with the stump of its blade at the right and the point lying apart.
void Fallen_Banner(Standin_Frame &paper)
{
    const int c = PICTURE_CENTRE, b = PICTURE_BOTTOM;
    auto pole_top = [&](int x) { return b - 16 - (c + 40 - x) / 5; };
    for (int x = c - 44; x <= c - 8; ++x) {
        // The free edge lies on the ground, a tooth every third column and a tear cut in past the middle.
        const int tear = x > c - 24 && x < c - 14 ? 7 - std::abs(x - (c - 19)) * 7 / 5 : 0;
        const int edge = b - 1 - (x % 3 == 0 ? 1 : 0) - tear;
        paper.Fill_Rect(x, pole_top(x) + 2, x, edge, FLAG);
        if ((x - c) % 12 == 0) paper.Fill_Rect(x, pole_top(x) + 2, x, edge - 2, FLAG_FOLD);
    }
    for (int x = c - 46; x <= c + 40; ++x) paper.Fill_Rect(x, pole_top(x), x, pole_top(x) + 1, POLE);
    paper.Fill_Rect(c - 51, pole_top(c - 46) - 1, c - 47, pole_top(c - 46) + 2, GOLD);
    // The hilt and the stump, broken off in a jagged edge.
    paper.Fill_Ellipse(c + 44, b - 5, 2, 2, GOLD);
    paper.Fill_Rect(c + 37, b - 6, c + 42, b - 4, POLE);
    paper.Fill_Rect(c + 35, b - 10, c + 36, b, GOLD);
    paper.Fill_Rect(c + 16, b - 6, c + 34, b - 4, STEEL);
    paper.Fill_Rect(c + 14, b - 6, c + 15, b - 6, STEEL);
    paper.Fill_Rect(c + 13, b - 5, c + 15, b - 5, STEEL);
    // The point, fallen askew: it rises a row every four columns towards its tip at the left.
    for (int x = c - 6; x <= c + 9; ++x) {
        const int y = b - 5 + (x - (c - 6)) / 4;
        const int half = x < c - 4 ? 0 : 1;
        paper.Fill_Rect(x, y - half, x, y + half, STEEL);
    }
}

}  // namespace

void Write_SCROLL_LBX(const std::string &folder)
{
    Standin_Archive archive{"SCROLL", {}, {}};
    archive.Add(Standin_Thing(10, 9, PALE_EDGE, "U"));
    archive.Add(Standin_Thing(10, 9, PALE_EDGE, "D"));
    std::vector<Standin_Frame> unroll;
    for (int f = 0; f < UNROLL_FRAMES; ++f) {
        Standin_Frame frame(320, 200);
        Rod(frame, 80 - 4 * f);
        Rod(frame, 109 + 4 * f);
        unroll.push_back(frame);
    }
    archive.Add(Standin_Picture(unroll));
    archive.Add(Standin_Thing(40, 20, 60, "S3"));
    archive.Add(Standin_Thing(40, 20, 65, "S4"));
    Standin_Frame paper(200, 143, PAPER);
    paper.Fill_Rect(0, 0, 199, 1, REPORT_EDGE);
    paper.Fill_Rect(0, 141, 199, 142, REPORT_EDGE);
    paper.Fill_Rect(0, 0, 1, 142, REPORT_EDGE);
    paper.Fill_Rect(198, 0, 199, 142, REPORT_EDGE);
    archive.Add(Standin_Picture({paper}));
    // The big book (6): two dark pages, under the light spell names, on a brown cover, and its
    // corners (7, 8). The pages hold the 129-pixel page pictures drawn at x 25 and 173.
    Standin_Frame book(320, 200, 0);
    book.Fill_Rect(10, 4, 313, 195, 130);
    book.Fill_Rect(20, 8, 157, 190, BOOK_PAGE);
    book.Fill_Rect(164, 8, 305, 190, BOOK_PAGE);
    archive.Add(Standin_With_Palette(Standin_Packed_Picture({book}), 0, 224));
    archive.Add(Standin_Thing(16, 16, 130, "<"));
    archive.Add(Standin_Thing(16, 16, 130, ">"));
    for (void (*picture)(Standin_Frame &) : {Castle, Crossed_Swords, Fallen_Banner}) {
        constexpr int W = STANDIN_SCROLL_WIDTH, E = STANDIN_SCROLL_FRAME_WIDTH;
        Standin_Frame sheet(W, 190, STANDIN_SCROLL_BODY);
        sheet.Fill_Rect(0, 0, W - 1, E - 1, STANDIN_SCROLL_FRAME);
        sheet.Fill_Rect(0, 0, E - 1, 189, STANDIN_SCROLL_FRAME);
        sheet.Fill_Rect(W - E, 0, W - 1, 189, STANDIN_SCROLL_FRAME);
        picture(sheet);
        archive.Add(Standin_Picture({sheet}));
    }
    Standin_Write_Archive(folder, archive);
}
