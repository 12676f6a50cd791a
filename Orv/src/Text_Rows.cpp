/*
 * Keeps text that has been drawn before as ready rows of pixels and masks, so that a repeat can be
 * copied to the page. A caller looks a key up with Text_Rows_Find; on a miss that sets keep, it
 * hands two renderings of the text to Text_Rows_Keep, and Text_Rows_Draw then copies the resulting
 * run. The slots, the table of seen hashes and the use clock are shared by these calls without
 * locking. A run pointer stays good only until its slot is refilled or Text_Rows_Forget_All is
 * called.
 */
#include "Text_Rows.h"

#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Video.h"

namespace {

constexpr int TEXT_SLOTS = 256;
constexpr int TEXT_WAYS = 2;
constexpr int TEXT_SEEN = 1024;

struct Kept_Text {
    std::vector<uint8_t> key;
    uint64_t hash = 0;
    // The m_clock value at the last find or keep; the lower of two marks the entry to replace.
    uint32_t used = 0;
    Text_Run run;
};

// The low 8 bits of the hash choose a row, and a text may sit in either way of it, so two texts
// that share a row can both stay.
std::unique_ptr<Kept_Text> m_slots[TEXT_SLOTS][TEXT_WAYS];
uint64_t m_seen[TEXT_SEEN];  // hashes of texts looked up and not kept
uint32_t m_clock = 0;
int m_kept = 0;

// Over the key's head and its last bytes: what tells texts apart in practice. Keys are compared
// whole. Each word is multiplied on its own, tagged by its place, and the products summed, so that
// no multiply waits on another.
uint64_t Hash(const uint8_t *key, int length)
{
    constexpr int HEAD = 64;
    constexpr int TAIL = 48;
    constexpr uint64_t PLACE = 0x9E3779B97F4A7C15ull;
    constexpr uint64_t SPREAD = 0xC2B2AE3D27D4EB4Full;
    uint64_t h = (uint64_t)length * PLACE;
    uint64_t tag = PLACE;
    auto words = [&](int from, int to) {
        for (int i = from; i + 8 <= to; i += 8, tag += PLACE) {
            uint64_t w;
            std::memcpy(&w, key + i, 8);
            h += ((w ^ tag) * SPREAD) ^ (w >> 31);
        }
    };
    words(0, length < HEAD ? length : HEAD);
    // The tail starts no earlier than byte 64, so no head word is summed twice. A 100-byte key
    // gives words at 0 to 56 and 64 to 88, then its last 4 bytes below; in a 200-byte key, bytes
    // 64 to 151 are left out.
    words(length - TAIL > HEAD ? length - TAIL : HEAD, length);
    uint64_t last = 0;
    std::memcpy(&last, key + (length & ~7), (size_t)(length & 7));
    h += (last ^ tag) * SPREAD;
    h ^= h >> 29;
    h *= 0x165667B19E3779F9ull;
    return h ^ (h >> 32);
}

inline int Slot(uint64_t hash) { return (int)(hash & (TEXT_SLOTS - 1)); }

}  // namespace

// The cheap hash and length tests come first, but only the full byte comparison decides a match,
// since keys that differ only in their middle share a hash.
const Text_Run *Text_Rows_Find(const uint8_t *key, int length, bool *keep)
{
    uint64_t hash = Hash(key, length);
    *keep = false;
    for (int way = 0; way < TEXT_WAYS; ++way) {
        Kept_Text *k = m_slots[Slot(hash)][way].get();
        if (k == nullptr || k->hash != hash || (int)k->key.size() != length) continue;
        if (std::memcmp(k->key.data(), key, (size_t)length) != 0) continue;
        k->used = ++m_clock;
        return &k->run;
    }
    // Kept from the second sight on: a text drawn once, or changing every frame, is not.
    uint64_t &seen = m_seen[hash & (TEXT_SEEN - 1)];
    *keep = seen == hash;
    // One hash per place: another text with the same low 10 bits overwrites it, and the first must
    // then be seen twice again.
    seen = hash;
    return nullptr;
}

// Takes an empty way if there is one, otherwise overwrites the less recently used text. The two
// buffers hold the same text drawn over different backgrounds, so a byte that is equal in both was
// drawn by the text.
const Text_Run *Text_Rows_Keep(const uint8_t *key, int length, const uint8_t *on_00, const uint8_t *on_ff, int stride,
                               int height, int origin_x, int origin_y, bool clipped, int end_dx, bool set_changes,
                               uint8_t final_set)
{
    uint64_t hash = Hash(key, length);
    std::unique_ptr<Kept_Text> *ways = m_slots[Slot(hash)];
    int oldest = 0;
    for (int way = 0; way < TEXT_WAYS; ++way) {
        if (ways[way] == nullptr) {
            oldest = way;
            break;
        }
        if (ways[way]->used < ways[oldest]->used) oldest = way;
    }
    std::unique_ptr<Kept_Text> &slot = ways[oldest];
    if (slot == nullptr) {
        slot = std::make_unique<Kept_Text>();
        // Counted only when an entry is created; replacing a text leaves the total as it was.
        ++m_kept;
    }
    Kept_Text &k = *slot;
    k.key.assign(key, key + length);
    k.hash = hash;
    k.used = ++m_clock;
    Text_Run &run = k.run;
    run = Text_Run{};
    run.usable = !clipped;
    run.set_changes = set_changes;
    run.final_set = final_set;
    run.end_dx = end_dx;
    // A clipped rendering lacks part of the text, so no pixels are taken from it. The entry still
    // stays, marked unusable, and later lookups find it instead of asking for it to be kept again.
    if (clipped) return &run;
    int top = height, bottom = -1, left = stride, right = -1;
    // Undrawn bytes differ in every bit; eight at a time, a word with no byte alike is skipped.
    for (int r = 0; r < height; ++r)
        for (int c = 0; c + 8 <= stride; c += 8) {
            uint64_t a, b;
            std::memcpy(&a, on_00 + r * stride + c, 8);
            std::memcpy(&b, on_ff + r * stride + c, 8);
            if (~(a ^ b) == 0) continue;
            for (int i = c; i < c + 8; ++i)
                if (on_00[r * stride + i] == on_ff[r * stride + i]) {
                    if (r < top) top = r;
                    if (r > bottom) bottom = r;
                    if (i < left) left = i;
                    if (i > right) right = i;
                }
        }
    if (bottom < 0) return &run;
    // Positions are stored relative to the text's origin: with top 6 and origin_y 4, first_row is
    // 2, and drawing at y 50 starts on row 52.
    run.first_row = top - origin_y;
    run.rows = bottom - top + 1;
    run.first_column = left - origin_x;
    run.last_column = right - origin_x;
    // Rounded up to whole groups of 16 for the copy loop: left 3 and right 20 span 18 columns and
    // give 32.
    run.columns = (right - left + 16) / 16 * 16;
    size_t plane = (size_t)run.rows * run.columns;
    // Colours fill the first plane and masks the second. The zero fill leaves the padding columns
    // masked out.
    run.pixels.assign(2 * plane, 0);
    for (int r = 0; r < run.rows; ++r)
        for (int c = left; c <= right; ++c) {
            int at = (top + r) * stride + c;
            if (on_00[at] != on_ff[at]) continue;
            run.pixels[(size_t)r * run.columns + (c - left)] = on_00[at];
            run.pixels[plane + (size_t)r * run.columns + (c - left)] = 0xFF;
        }
    return &run;
}

// Draws the whole run or nothing: false means the page is untouched and the text must be drawn
// another way.
bool Text_Rows_Draw(const Text_Run &run, uint8_t *page, int x, int y, int x1, int y1, int x2, int y2)
{
    if (run.rows == 0) return true;
    int left = x + run.first_column;
    int top = y + run.first_row;
    if (left < x1 || x + run.last_column > x2 || top < y1 || top + run.rows - 1 > y2 || left < 0 || top < 0)
        return false;
    // The clip test uses the real last column, but the copy also touches the padding, which on the
    // bottom row could run past the end of the page. On higher rows it may spill into the next
    // row, whose bytes are left as they were.
    if ((top + run.rows - 1) * SCREEN_WIDTH + left + run.columns > SCREEN_SIZE) return false;
    const uint8_t *pixels = run.pixels.data();
    const uint8_t *masks = pixels + (size_t)run.rows * run.columns;
    for (int r = 0; r < run.rows; ++r) {
        uint8_t *to = page + (top + r) * SCREEN_WIDTH + left;
        const uint8_t *p = pixels + (size_t)r * run.columns;
        const uint8_t *m = masks + (size_t)r * run.columns;
        for (int c = 0; c < run.columns; c += 16) {
#if defined(__SSE2__)
            __m128i mask = _mm_loadu_si128((const __m128i *)(m + c));
            __m128i was = _mm_loadu_si128((const __m128i *)(to + c));
            __m128i now = _mm_loadu_si128((const __m128i *)(p + c));
            // Keeps the page byte where the mask is 0 and takes the text's byte where it is 0xFF.
            _mm_storeu_si128((__m128i *)(to + c), _mm_or_si128(_mm_andnot_si128(mask, was), _mm_and_si128(mask, now)));
#else
            for (int k = 0; k < 16; ++k)
                if (m[c + k]) to[c + k] = p[c + k];
#endif
        }
    }
    return true;
}

void Text_Rows_Forget_All(void)
{
    for (auto &ways : m_slots)
        for (std::unique_ptr<Kept_Text> &slot : ways) slot.reset();
    // Without this, a text seen before the reset would be kept at its first sight after it.
    std::memset(m_seen, 0, sizeof m_seen);
    m_kept = 0;
}

int Text_Rows_Kept(void) { return m_kept; }
