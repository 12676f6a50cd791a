/*
 * Saves the picture scratch block for modal boxes, grows a captured picture out of an origin box
 * with a speckled trail behind it, and steps the item view's growth. The animation records its
 * boxes, captures the off page into a bitmap carved from the scratch block, and then scales, draws
 * and flips once per step. The recorded boxes outlive the animation, so a pop-up's draw routine
 * can ask for the trail again. Saves nest and must be paired with restores, newest first.
 */
#include "Expanding_Box.h"

#include <cstring>
#include <vector>

#include "Bitmap_Transforms.h"
#include "Capture.h"
#include "EMM.h"
#include "Fields.h"
#include "GENDRAW.h"
#include "Input.h"
#include "Pictures.h"
#include "STU_LE.h"
#include "STU_Log.h"
#include "Video.h"
#include "random.h"

int16_t _draw_expanding_box = 0;
int16_t expanding_box_x1 = 0, expanding_box_y1 = 0, expanding_box_x2 = 0, expanding_box_y2 = 0;
int16_t expanding_origin_x1 = 0, expanding_origin_y1 = 0, expanding_origin_x2 = 0, expanding_origin_y2 = 0;
// Counts from 1 and is advanced by each Expanding_Picture_Position call; ITEM_ResetViewGrow has to
// set it back before another item view opens, or that view appears at full size at once.
int16_t m_item_view_grow_stage = 1;

// The captured picture's back-up copy lies at the start of the file-animation area.
static_assert(EXPANDING_BOX_MAX_BYTES <= EMM_SCREEN_AREA_SIZE);

namespace {
// 4,095 paragraphs are 65,520 bytes, which leaves room for the largest capture of 64,016 bytes, or
// 4,001 paragraphs.
constexpr uint16_t PRIVATE_BLOCK_PARAGRAPHS = 4095;
constexpr int LINE_PATTERN_ROWS = 4;
constexpr int LINE_PATTERN_LENGTH = 12;
SAMB_ptr m_private_block = nullptr;
// Points at the live settings word, so a changed setting takes effect at the next animation.
const uint16_t *m_expanding_help_word = nullptr;
// The copies Save_ScreenSeg holds: the first in the file-animation area, each one taken while an
// earlier is still held (the help pop-up a right click opens over a yes/no box) in a buffer of
// its own, so that every Restore_ScreenSeg gives back what its own Save_ScreenSeg took.
int m_screen_seg_saves = 0;
// Entry depth - 1 serves save number depth. The buffers are kept after a restore and used again by
// the next save at that depth.
std::vector<std::vector<uint8_t>> m_nested_screen_seg_saves;

uint32_t Screen_Seg_Save_Bytes(void)
{
    // The extra paragraph is the block's own header, so the mark and the other header words come
    // back together with the data. A block of 4,095 paragraphs gives exactly 65,536 bytes, the
    // most that is copied.
    uint32_t bytes = ((uint32_t)SAMB_Size(_screen_seg) + 1) * 16;
    return bytes > SCREEN_SEG_SAVE_BYTES ? SCREEN_SEG_SAVE_BYTES : bytes;
}

// Where the copy of save number `depth` (0 the outermost) is kept.
uint8_t *Screen_Seg_Save_Area(int depth)
{
    if (depth == 0) return _VGAFILEH_seg + SCREEN_SEG_SAVE_OFFSET;
    if ((int)m_nested_screen_seg_saves.size() < depth) m_nested_screen_seg_saves.resize((size_t)depth);
    std::vector<uint8_t> &area = m_nested_screen_seg_saves[(size_t)depth - 1];
    // Sizes a new buffer on the save; on the restore it already has this size, so the call leaves
    // the saved bytes as they are.
    area.resize(SCREEN_SEG_SAVE_BYTES);
    return area.data();
}

// Corners may arrive in either order, while the width and height sums below need the low edge
// first.
void Order(int16_t &low, int16_t &high)
{
    if (low > high) {
        int16_t kept = low;
        low = high;
        high = kept;
    }
}

void Swap(uint8_t &a, uint8_t &b)
{
    uint8_t kept = a;
    a = b;
    b = kept;
}

// Step i of five from the origin edge towards the target edge, truncated as the integer
// division of the original does.
int16_t Step_Edge(int16_t origin, int16_t target, int16_t step)
{
    // Steps run from 0 to 4, so the target itself is not reached: an edge going from 100 to 20
    // passes 100, 84, 68, 52 and 36.
    return (int16_t)((target - origin) * step / EXPANDING_BOX_STEPS + origin);
}

// Moves one edge by the same share of its way as the sweep line s has covered between start and
// end. With start 100, end 160 and s 130, an edge going from 50 to 10 stands at 30. start and end
// must differ, which holds because the calling loop has no passes when they are equal.
int16_t Sweep_Edge(int16_t origin, int16_t target, int s, int start, int end)
{
    return (int16_t)(origin + (target - origin) * (s - start) / (end - start));
}

enum Trail_Side { SIDE_RIGHT, SIDE_BOTTOM, SIDE_LEFT, SIDE_TOP };

}  // namespace

void Expanding_Box_Register_Setting(const uint16_t *expanding_help_word)
{
    m_expanding_help_word = expanding_help_word;
}

uint16_t Expanding_Box_Setting(void) { return m_expanding_help_word != nullptr ? *m_expanding_help_word : 1; }

SAMB_ptr Box_Picture_Block(void)
{
    if (_screen_seg != nullptr) return _screen_seg;
    // Allocated at the first need and then kept, so repeated boxes share the one block.
    if (m_private_block == nullptr) m_private_block = Allocate_Space(PRIVATE_BLOCK_PARAGRAPHS);
    return m_private_block;
}

void Save_ScreenSeg(void)
{
    if (_screen_seg == nullptr) return;
    if (_VGAFILEH_seg == nullptr) EMS_Startup();
    if (_VGAFILEH_seg == nullptr) return;
    // The count before the increment is the depth of this copy. The early returns above leave the
    // count alone, since nothing was copied.
    std::memcpy(Screen_Seg_Save_Area(m_screen_seg_saves), _screen_seg, Screen_Seg_Save_Bytes());
    ++m_screen_seg_saves;
}

void Restore_ScreenSeg(void)
{
    if (_screen_seg == nullptr || _VGAFILEH_seg == nullptr) return;
    // Counts down first so that the newest copy is the one put back: after saves at depths 0 and
    // 1, depth 1 returns first and then depth 0.
    if (m_screen_seg_saves > 0) --m_screen_seg_saves;
    std::memcpy(_screen_seg, Screen_Seg_Save_Area(m_screen_seg_saves), Screen_Seg_Save_Bytes());
}

void ITEM_ResetViewGrow(void) { m_item_view_grow_stage = 1; }

// Aims for a place centred on start_x and just above start_y, then moves there from the start
// point by stage / stages of the way. With start_x 100, width 60 and 4 stages the target is 70;
// stage 1 gives x 93 and a picture at 25 percent. The picture is scaled in place, so the caller
// must supply it at full size on every call.
void Expanding_Picture_Position(int16_t start_x, int16_t start_y, uint8_t *picture, int16_t stages, int16_t *x,
                                int16_t *y)
{
    int16_t width = (int16_t)LE_U16(picture + PICTURE_WIDTH);
    int16_t height = (int16_t)LE_U16(picture + PICTURE_HEIGHT);
    int16_t e = (int16_t)(start_x - width / 2);
    int16_t target_x = e > 4 ? e : (int16_t)5;
    int16_t right_end = e > 4 ? (int16_t)(e + width - 1) : (int16_t)(width / 2 + 4);
    if (right_end >= 316) target_x = (int16_t)(316 - width);
    int16_t target_y = (int16_t)(start_y - height) > 4 ? (int16_t)(start_y - height) : (int16_t)5;
    int16_t bottom_end = (int16_t)(start_y - height) > 4 ? (int16_t)(start_y - 1) : (int16_t)(height / 2 + 4);
    if (bottom_end >= 316) target_y = (int16_t)(316 - height);
    // Keeps the divisions by stages below from dividing by zero.
    if (stages < 1) stages = 1;
    // The increment at the end runs on every call, also once the view is fully grown; pulling the
    // counter back here keeps it at most one past the last stage.
    if (m_item_view_grow_stage > stages) m_item_view_grow_stage = stages;
    if (m_item_view_grow_stage >= stages) {
        *x = target_x;
        *y = target_y;
    } else {
        int16_t stage = m_item_view_grow_stage < 1 ? (int16_t)1 : m_item_view_grow_stage;
        *x = (int16_t)(start_x + (target_x - start_x) * stage / stages);
        *y = (int16_t)(start_y + (target_y - start_y) * stage / stages);
        int16_t percent = (int16_t)(stage * 100 / stages);
        Scale_Bitmap(picture, percent, percent);
    }
    m_item_view_grow_stage = (int16_t)(m_item_view_grow_stage + 1);
}

void Draw_Expanding_Box(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t origin_x1, int16_t origin_y1,
                        int16_t origin_x2, int16_t origin_y2, int16_t lines)
{
    Draw_Expanding_Box_Picture(x1, y1, x2, y2, x1, y1, x2, y2, origin_x1, origin_y1, origin_x2, origin_y2, lines);
}

// Expects the finished pop-up to be on the off page already. A run of the animation overwrites
// that page and ends at four fifths of the way, so the caller has to draw the pop-up once more
// afterwards. Unless the setting is 0 the field list is emptied as well, so fields must be added
// after this call.
void Draw_Expanding_Box_Picture(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t cap_x1, int16_t cap_y1,
                                int16_t cap_x2, int16_t cap_y2, int16_t origin_x1, int16_t origin_y1, int16_t origin_x2,
                                int16_t origin_y2, int16_t lines)
{
    _draw_expanding_box = lines;
    expanding_box_x1 = x1;
    expanding_box_y1 = y1;
    expanding_box_x2 = x2;
    expanding_box_y2 = y2;
    expanding_origin_x1 = origin_x1;
    expanding_origin_y1 = origin_y1;
    expanding_origin_x2 = origin_x2;
    expanding_origin_y2 = origin_y2;
    if (Expanding_Box_Setting() == 0) return;

    Clear_Fields();
    Order(cap_x1, cap_x2);
    Order(cap_y1, cap_y2);
    Order(origin_x1, origin_x2);
    Order(origin_y1, origin_y2);
    int32_t cap_width = cap_x2 - cap_x1 + 1;
    int32_t cap_height = cap_y2 - cap_y1 + 1;
    uint32_t bitmap_bytes = (uint32_t)(PICTURE_BITMAP_HEADER + cap_width * cap_height);
    SAMB_ptr block = Box_Picture_Block();
    if (bitmap_bytes > EXPANDING_BOX_MAX_BYTES) {
        STU_LOG(SEV_WARN, LC_ORV2, "Expanding box: area %dx%d is larger than the screen; shown without growing",
                (int)cap_width, (int)cap_height);
        return;
    }
    // Rounds up to whole paragraphs: 16,016 bytes need 1,001 and are raised to the 3,125 minimum,
    // while a full screen of 64,016 bytes takes its own 4,001.
    uint32_t needed = (bitmap_bytes + 15) / 16;
    uint16_t paragraphs = needed > EXPANDING_BOX_PARAGRAPHS ? (uint16_t)needed : EXPANDING_BOX_PARAGRAPHS;
    uint32_t carved_bytes = (uint32_t)paragraphs * 16;
    if (Get_Free_Blocks(block) < paragraphs + 1) {
        STU_LOG(SEV_WARN, LC_ORV2,
                "Expanding box: %u paragraphs free in the picture block, %u needed for %dx%d; shown without growing",
                (unsigned)Get_Free_Blocks(block), (unsigned)paragraphs + 1, (int)cap_width, (int)cap_height);
        return;
    }
    if (_VGAFILEH_seg == nullptr) EMS_Startup();
    if (_VGAFILEH_seg == nullptr) return;
    // The block keeps one mark: a caller's own (the unit statistics window's, around its portrait
    // and item pictures) is put back once the bitmap is given back.
    const uint16_t callers_mark = SAMB_Word(block, SAMB_WORD_MARK);
    // Release_Block at the end goes back to this mark, so the bitmap is given up and whatever the
    // block held before stays.
    Mark_Block(block);
    uint8_t *bitmap = Allocate_Next_Block(block, paragraphs);
    Create_Picture((int16_t)cap_width, (int16_t)cap_height, bitmap);
    Set_Page_Off();
    Capture_Screen_Block(bitmap + PICTURE_BITMAP_HEADER, cap_x1, cap_y1, cap_x2, cap_y2);
    // Scaling works in place and loses pixels, so an unscaled copy is kept from which each later
    // step starts.
    std::memcpy(_VGAFILEH_seg, bitmap, bitmap_bytes);

    // Must come after the capture, since it overwrites the off page. The visible page then goes to
    // the back page, from which each step takes a fresh background.
    Copy_On_To_Off_Page();
    Copy_Off_To_Back();
    for (int16_t step = 0; step < EXPANDING_BOX_STEPS; ++step) {
        Mark_Time();
        Copy_Back_To_Off();
        int16_t sx1 = Step_Edge(origin_x1, cap_x1, step), sx2 = Step_Edge(origin_x2, cap_x2, step);
        int16_t sy1 = Step_Edge(origin_y1, cap_y1, step), sy2 = Step_Edge(origin_y2, cap_y2, step);
        Order(sx1, sx2);
        Order(sy1, sy2);
        // The scale is relative to the captured area. An origin of 100-119 and a capture of 50-149
        // give 80-131 at step 2, which is 52 pixels of 100, so 52 percent.
        int32_t x_percent = (sx2 - sx1 + 1) * 100 / cap_width;
        int32_t y_percent = (sy2 - sy1 + 1) * 100 / cap_height;
        // An origin larger than the captured area would enlarge the bitmap; it may do so only
        // within the carved block.
        int32_t grown_width = cap_width * (x_percent > 100 ? x_percent : 100) / 100;
        int32_t grown_height = cap_height * (y_percent > 100 ? y_percent : 100) / 100;
        if ((uint32_t)(PICTURE_BITMAP_HEADER + grown_width * grown_height) > carved_bytes) {
            if (x_percent > 100) x_percent = 100;
            if (y_percent > 100) y_percent = 100;
        }
        Scale_Bitmap(bitmap, (int16_t)x_percent, (int16_t)y_percent);
        // The captured area decides the size, the target box the place, so the two may lie in
        // different parts of the screen.
        int16_t dx1 = Step_Edge(origin_x1, x1, step), dx2 = Step_Edge(origin_x2, x2, step);
        int16_t dy1 = Step_Edge(origin_y1, y1, step), dy2 = Step_Edge(origin_y2, y2, step);
        Order(dx1, dx2);
        Order(dy1, dy2);
        // At step 0 the box still lies on the origin, so there is no trail to draw. The trail goes
        // down before the picture, which then covers it where they overlap.
        if (step > 0 && lines != 0)
            Draw_Expanding_Box_Lines(origin_x1, origin_y1, origin_x2, origin_y2, dx1, dy1, dx2, dy2, 180, 181, 185, 186,
                                     187, 186);
        Draw_Picture(dx1, dy1, bitmap);
        Toggle_Pages();
        // Brings the full-size pixels back for the next scaling; after the last step the bitmap is
        // released, so no copy is needed.
        if (step != EXPANDING_BOX_STEPS - 1) std::memcpy(bitmap, _VGAFILEH_seg, bitmap_bytes);
        Release_Time(1);
    }
    Release_Block(block);
    SAMB_Set_Word(block, SAMB_WORD_MARK, callers_mark);
}

// Fills the colour patterns from a fixed seed, picks the axis and direction of the sweep from how
// the two boxes lie, and draws an outline at every second pixel of the sweep while the other edges
// follow in proportion.
void Draw_Expanding_Box_Lines(int16_t origin_x1, int16_t origin_y1, int16_t origin_x2, int16_t origin_y2, int16_t x1,
                              int16_t y1, int16_t x2, int16_t y2, uint8_t c1, uint8_t c2, uint8_t c3, uint8_t c4,
                              uint8_t c5, uint8_t c6)
{
    Set_Page_Off();
    // Set directly rather than through Set_Random_Seed: the pop-ups redraw the trail every
    // frame, and the trail's private sequence is no new segment of the game's.
    uint32_t kept_seed = random_seed;
    random_seed = EXPANDING_LINES_SEED;

    uint8_t t1[LINE_PATTERN_ROWS][LINE_PATTERN_LENGTH];
    uint8_t t2[LINE_PATTERN_ROWS][LINE_PATTERN_LENGTH];
    uint8_t t3[LINE_PATTERN_ROWS][LINE_PATTERN_LENGTH];
    for (int j = 0; j < LINE_PATTERN_ROWS; ++j) {
        for (int i = 0; i < LINE_PATTERN_LENGTH; ++i) {
            // A swap stays in force until the next one, so the leading colour of each pair changes
            // at random along the pattern, and the leading colour takes about three cells in four.
            if (RANDOM(2) == 1) {
                Swap(c1, c2);
                Swap(c3, c4);
                Swap(c5, c6);
            }
            t1[j][i] = RANDOM(4) == 1 ? c2 : c1;
            // These draws advance the sequence too; leaving them out would shift it and change the
            // speckles that follow.
            t2[j][i] = RANDOM(4) == 1 ? c4 : c3;
            t3[j][i] = RANDOM(4) == 1 ? c6 : c5;
        }
    }
    (void)t2;  // built as the original builds it, drawn with nowhere

    Order(origin_x1, origin_x2);
    Order(origin_y1, origin_y2);
    Order(x1, x2);
    Order(y1, y2);

    // Which sides a step draws: four sides (right, bottom, left, top) for the x sweeps of an
    // origin above or below the target; three for the other sweeps, leaving out the side that
    // trails behind the sweep line.
    enum Sweep { SWEEP_X_UP, SWEEP_X_DOWN, SWEEP_Y_UP, SWEEP_Y_DOWN };
    Sweep sweep;
    bool four_sides = true;
    // An origin of (10, 10)-(30, 30) and a target of (100, 50)-(200, 150) sweep x upwards with all
    // four sides, giving 45 outlines from x 10 to 98.
    if (origin_y1 < y1 || y2 < origin_y2) {
        if (origin_x1 < x1) {
            sweep = SWEEP_X_UP;
        } else if (x2 < origin_x2) {
            sweep = SWEEP_X_DOWN;
        } else {
            sweep = origin_y1 < y1 ? SWEEP_Y_UP : SWEEP_Y_DOWN;
            four_sides = false;
        }
    } else {
        // An origin wholly inside the target gets a sweep whose first position is already past its
        // end, so no line is drawn.
        sweep = origin_x1 < x1 ? SWEEP_X_UP : SWEEP_X_DOWN;
        four_sides = false;
    }

    static const Trail_Side all_sides[4] = {SIDE_RIGHT, SIDE_BOTTOM, SIDE_LEFT, SIDE_TOP};
    Trail_Side sides[4] = {SIDE_RIGHT, SIDE_BOTTOM, SIDE_LEFT, SIDE_TOP};
    int side_count = 4;
    if (!four_sides) {
        Trail_Side left_out = sweep == SWEEP_X_UP     ? SIDE_RIGHT
                              : sweep == SWEEP_X_DOWN ? SIDE_LEFT
                              : sweep == SWEEP_Y_UP   ? SIDE_BOTTOM
                                                      : SIDE_TOP;
        side_count = 0;
        for (Trail_Side side : all_sides)
            if (side != left_out) sides[side_count++] = side;
    }

    int start = 0, end = 0, s = 0, direction = 2;
    switch (sweep) {
    case SWEEP_X_UP:
        start = origin_x1;
        end = x1;
        s = origin_x1;
        break;
    case SWEEP_X_DOWN:
        start = origin_x2;
        end = x2;
        s = origin_x2 - 2;
        direction = -2;
        break;
    case SWEEP_Y_UP:
        start = origin_y1;
        end = y1;
        s = origin_y1;
        break;
    case SWEEP_Y_DOWN:
        start = origin_y2;
        end = y2;
        s = origin_y2 - 2;
        direction = -2;
        break;
    }
    for (; direction > 0 ? s < end : s > end; s += direction) {
        int16_t left = Sweep_Edge(origin_x1, x1, s, start, end);
        int16_t right = Sweep_Edge(origin_x2, x2, s, start, end);
        int16_t top = Sweep_Edge(origin_y1, y1, s, start, end);
        int16_t bottom = Sweep_Edge(origin_y2, y2, s, start, end);
        if (sweep == SWEEP_X_UP) left = (int16_t)s;
        if (sweep == SWEEP_X_DOWN) right = (int16_t)s;
        if (sweep == SWEEP_Y_UP) top = (int16_t)s;
        if (sweep == SWEEP_Y_DOWN) bottom = (int16_t)s;
        for (int k = 0; k < side_count; ++k) {
            // The table goes by the place in the drawing order, not by the side: the first two
            // sides drawn take t3, the rest t1. With the right side left out, bottom and left use
            // t3 and top uses t1. Each line picks one of the four rows at random.
            const uint8_t *pattern = (k < 2 ? t3 : t1)[RANDOM(4) - 1];
            switch (sides[k]) {
            case SIDE_RIGHT: Multi_Colored_Line(right, top, right, bottom, pattern, LINE_PATTERN_LENGTH, 0); break;
            case SIDE_BOTTOM: Multi_Colored_Line(left, bottom, right, bottom, pattern, LINE_PATTERN_LENGTH, 0); break;
            case SIDE_LEFT: Multi_Colored_Line(left, top, left, bottom, pattern, LINE_PATTERN_LENGTH, 0); break;
            case SIDE_TOP: Multi_Colored_Line(left, top, right, top, pattern, LINE_PATTERN_LENGTH, 0); break;
            }
        }
    }
    random_seed = kept_seed;
}

void Redraw_Expanding_Box_Lines(void)
{
    // The flag and boxes are recorded even when the animation is switched off, so the trail can be
    // drawn for a box that did not grow.
    if (_draw_expanding_box == 0) return;
    Draw_Expanding_Box_Lines(expanding_origin_x1, expanding_origin_y1, expanding_origin_x2, expanding_origin_y2,
                             expanding_box_x1, expanding_box_y1, expanding_box_x2, expanding_box_y2, 180, 181, 185, 186,
                             187, 186);
}
