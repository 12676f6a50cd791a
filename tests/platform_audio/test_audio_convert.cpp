#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "STU_LE.h"
#include "Sound_Fixtures.h"
#include "sdl2_Audio.h"

namespace {

struct Midi_Result {
    int ok = 0;
    int loop = 0;
    Bytes file;
    // Skips 22 bytes: the 14-byte MThd chunk and the 8-byte MTrk header. A failed conversion has
    // no file, so the size test gives an empty track instead of an invalid range.
    Bytes track() const { return file.size() >= 22 ? Bytes(file.begin() + 22, file.end()) : Bytes(); }
};

Midi_Result Convert(const Bytes &entry)
{
    Midi_Result r;
    uint8_t *out = nullptr;
    uint32_t length = 0;
    r.ok = fmt_mus_convert_xmid(entry.data(), (uint32_t)entry.size(), &out, &length, &r.loop);
    // The converter hands over a buffer that the caller must release with free. It is copied
    // first, and a null pointer is skipped here and harmless to free.
    if (out != nullptr) r.file.assign(out, out + length);
    free(out);
    return r;
}

Bytes VOC_Entry(const std::vector<Bytes> &blocks)
{
    // The 16-byte entry header and the 26-byte VOC header are left zero apart from the two fields
    // set below, and blocks start at byte 42.
    Bytes e(16 + 26, 0);
    LE_Put_U16(e.data(), SOUND_ENTRY_MAGIC);
    LE_Put_U16(e.data() + 2, SOUND_TYPE_VOC);
    for (const Bytes &b : blocks) e.insert(e.end(), b.begin(), b.end());
    return e;
}

Bytes Sound_Block(uint8_t time_constant, const Bytes &samples)
{
    // A block's length also counts the time constant and the codec byte after it, and is stored in
    // three bytes, low byte first: 300 samples give 302, stored as 46, 1, 0.
    uint32_t n = (uint32_t)samples.size() + 2;
    Bytes b(6 + samples.size());
    const uint8_t head[6] = {1, (uint8_t)n, (uint8_t)(n >> 8), (uint8_t)(n >> 16), time_constant, 0};
    std::copy(head, head + 6, b.begin());
    std::copy(samples.begin(), samples.end(), b.begin() + 6);
    return b;
}

}  // namespace

TEST(XMIDI_Convert, TracksForEventSequences)
{
    struct Case {
        const char *name;
        Bytes events;
        Bytes track;
        int loop;
    };
    // XMIDI stores a note's duration after its velocity and has no note-offs, and bytes below 0x80
    // between events are delays that add up. In the first case the note lasts 16 and the track
    // goes on for 32, so the note-off is written after 16 and the end of track 16 later. Delays of
    // 127, 127 and 1 make 255, which a MIDI file writes as 0x81, 0x7F. In the loop case the
    // duration 0x81, 0x00 is 128, but the loop end comes after 5 and closes the note there.
    const Case cases[] = {
        {"note-off falls between the note and the end of track",
         {0x90, 60, 64, 16, 32, 0xFF, 0x2F, 0x00},
         {0, 0x90, 60, 64, 16, 0x80, 60, 0, 16, 0xFF, 0x2F, 0x00},
         0},
        {"a note still sounding at the end of track is closed before it",
         {0x90, 60, 64, 100, 10, 0xFF, 0x2F, 0x00},
         {0, 0x90, 60, 64, 10, 0x80, 60, 0, 0, 0xFF, 0x2F, 0x00},
         0},
        {"loop start then loop end loops, closes notes and ends the track",
         {0xB0, 116, 0, 0x91, 62, 70, 0x81, 0x00, 5, 0xB1, 117, 127, 0xC0, 1},
         {0, 0x91, 62, 70, 5, 0x81, 62, 0, 0, 0xFF, 0x2F, 0x00},
         1},
        {"a loop end alone stops there without looping",
         {0xC0, 3, 7, 0xB0, 117, 0, 0xC0, 4},
         {0, 0xC0, 3, 7, 0xFF, 0x2F, 0x00},
         0},
        {"tempo events are dropped and their delay carries over",
         {5, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0xC0, 5},
         {5, 0xC0, 5},
         0},
        {"other control controllers are dropped, ordinary ones kept",
         {0xB0, 32, 1, 0xB0, 7, 100, 0xB0, 110, 1},
         {0, 0xB0, 7, 100},
         0},
        {"delays add up across bytes into a multi-byte delta",
         {0x7F, 0x7F, 0x01, 0xE0, 0, 64},
         {0x81, 0x7F, 0xE0, 0, 64},
         0},
        {"data running out leaves pending note-offs unwritten", {0x90, 60, 64, 0x7F}, {0, 0x90, 60, 64}, 0},
        {"note-offs due together keep the order of their note-ons",
         {0x90, 60, 64, 8, 0x90, 64, 64, 8, 20, 0xF8},
         {0, 0x90, 60, 64, 0, 0x90, 64, 64, 8, 0x80, 60, 0, 0, 0x80, 64, 0, 12, 0xF8},
         0},
        {"a zero-length note is switched off after it, not before",
         {0x90, 60, 64, 0, 0xC0, 2},
         {0, 0x90, 60, 64, 0, 0x80, 60, 0, 0, 0xC0, 2},
         0},
        {"a trailing delay run stops at the end of the data", {0xC0, 2, 9, 9}, {0, 0xC0, 2}, 0},
    };
    for (const Case &c : cases) {
        Midi_Result r = Convert(XMIDI_Entry(c.events));
        ASSERT_EQ(r.ok, 1) << c.name;
        EXPECT_EQ(r.track(), c.track) << c.name;
        EXPECT_EQ(r.loop, c.loop) << c.name;
        // The chunk's big-endian length at bytes 18 to 21 has to match the bytes that follow,
        // because a MIDI reader relies on it to find the end of the track.
        uint32_t length =
            ((uint32_t)r.file[18] << 24) | ((uint32_t)r.file[19] << 16) | ((uint32_t)r.file[20] << 8) | r.file[21];
        EXPECT_EQ(length, c.track.size()) << c.name;
    }
}

TEST(XMIDI_Convert, DamagedDataFailsWithoutOutput)
{
    Bytes many_notes;
    // No delay separates the notes and each lasts 100, so all 33 are waiting for their note-off at
    // the same moment.
    for (int i = 0; i < 33; i++) many_notes.insert(many_notes.end(), {0x90, (uint8_t)i, 64, 100});
    struct Case {
        const char *name;
        Bytes entry;
    };
    Bytes cut_events = XMIDI_Entry({0xC0, 1, 0xC0, 2});
    // The chunk still announces four event bytes, but only three are left.
    cut_events.pop_back();
    Bytes long_timbre = XMIDI_Entry({0xC0, 1});
    // TIMB sits at bytes 62 to 65 and its big-endian length at 66, so this sets the top byte and
    // turns 4 into 0x7F000004.
    long_timbre[66] = 0x7F;
    Bytes no_form = XMIDI_Entry({0xC0, 1});
    no_form[16] = 'X';
    Bytes short_entry = XMIDI_Entry({});
    // An entry without events is 82 bytes long. Cutting it to 77 ends it inside the EVNT name,
    // before the length that would follow.
    short_entry.resize(77);
    const Case cases[] = {
        {"note-off status", XMIDI_Entry({0x80, 60, 0})},
        {"unknown system byte", XMIDI_Entry({0xF0, 1, 2})},
        {"event cut by the end of data", XMIDI_Entry({0xC0, 1, 0x90, 60})},
        {"duration cut by the end of data", XMIDI_Entry({0x90, 60, 64, 0x81})},
        {"duration longer than four bytes", XMIDI_Entry({0x90, 60, 64, 0x81, 0x81, 0x81, 0x81, 0x01})},
        {"meta event longer than the data", XMIDI_Entry({0xFF, 0x01, 0x40, 'a'})},
        {"33 notes at once", XMIDI_Entry(many_notes)},
        {"event length past the entry", cut_events},
        {"timbre length past the entry", long_timbre},
        {"no FORM", no_form},
        {"77 bytes", short_entry},
    };
    for (const Case &c : cases) {
        Midi_Result r = Convert(c.entry);
        EXPECT_EQ(r.ok, 0) << c.name;
        // Checked apart from the return value, so a converter that reports failure but still
        // passes back a partial file is caught.
        EXPECT_TRUE(r.file.empty()) << c.name;
    }
}

TEST(XMIDI_Convert, StandinBackgroundMusicEntry)
{
    std::ifstream in(std::string(TOLVA_BINARY_DIR "/standin/MUSIC.LBX"), std::ios::binary);
    ASSERT_TRUE(in.good()) << "the stand-in installation is built with the project";
    Bytes lbx((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Entry 104 is read here and ends at offset 105, so the archive needs at least 105 entries.
    ASSERT_GE(LE_U16(lbx.data()), 105);
    uint32_t start = LE_U32(lbx.data() + 8 + 4 * 104);
    uint32_t end = LE_U32(lbx.data() + 8 + 4 * 105);
    Bytes entry(lbx.begin() + start, lbx.begin() + end);

    Midi_Result r = Convert(entry);
    ASSERT_EQ(r.ok, 1);
    // Format 0, one track, 60 ticks to a quarter note. Without a tempo event MIDI assumes 120
    // quarter notes a minute, which makes 120 ticks a second, so a tempo event kept in the track
    // would change the playing speed.
    static const uint8_t head[18] = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 60, 'M', 'T', 'r', 'k'};
    EXPECT_EQ(memcmp(r.file.data(), head, sizeof head), 0);
    EXPECT_EQ(r.loop, 1);
    ASSERT_GE(r.file.size(), 25u);
    EXPECT_EQ(Bytes(r.file.end() - 3, r.file.end()), (Bytes{0xFF, 0x2F, 0x00}));
    // No tempo meta event anywhere in the track, and every note is switched off.
    Bytes track = r.track();
    // Note-ons add one and note-offs take one away, so 0 at the end means equal numbers of both.
    // Velocity 0 is not counted as a start, because MIDI treats such a note-on as a note-off.
    int sounding = 0;
    for (size_t i = 0; i + 1 < track.size(); i++) EXPECT_FALSE(track[i] == 0xFF && track[i + 1] == 0x51);
    for (size_t i = 0; i + 2 < track.size(); i++) {
        if ((track[i] & 0xF0) == 0x90 && track[i + 2] != 0 && (i == 0 || track[i - 1] < 0x80)) sounding++;
        if ((track[i] & 0xF0) == 0x80 && (i == 0 || track[i - 1] < 0x80)) sounding--;
    }
    EXPECT_EQ(sounding, 0);
}

TEST(VOC_Convert, SampleRateHeaderAndBlocks)
{
    Bytes samples(300);
    // The cast wraps after 255, so samples 256 to 299 hold 0 to 43.
    for (size_t i = 0; i < samples.size(); i++) samples[i] = (uint8_t)i;
    Bytes second = {1, 2, 3};
    // The {0} block ends the sound, so the two samples after it must not appear and their time
    // constant must not affect the rate: 300 + 3 samples remain.
    Bytes entry = VOC_Entry({Sound_Block(100, samples), Sound_Block(166, second), {0}, Sound_Block(0, {9, 9})});

    uint8_t *wav = nullptr;
    uint32_t length = 0;
    ASSERT_EQ(Convert_VOC_To_WAV(entry.data(), (uint32_t)entry.size(), &wav, &length), 1);
    ASSERT_EQ(length, 44u + 303u);
    EXPECT_EQ(memcmp(wav, "RIFF", 4), 0);
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the data.
    EXPECT_EQ(LE_U32(wav + 4), 303u + 36u);
    EXPECT_EQ(memcmp(wav + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(LE_U32(wav + 16), 16u);
    EXPECT_EQ(LE_U16(wav + 20), 1);       // PCM
    EXPECT_EQ(LE_U16(wav + 22), 1);       // mono
    EXPECT_EQ(LE_U32(wav + 24), 11111u);  // the last block's time constant 166
    EXPECT_EQ(LE_U32(wav + 28), 11111u);
    EXPECT_EQ(LE_U16(wav + 32), 1);
    EXPECT_EQ(LE_U16(wav + 34), 8);
    EXPECT_EQ(memcmp(wav + 36, "data", 4), 0);
    EXPECT_EQ(LE_U32(wav + 40), 303u);
    EXPECT_EQ(memcmp(wav + 44, samples.data(), samples.size()), 0);
    EXPECT_EQ(memcmp(wav + 44 + 300, second.data(), 3), 0);
}

TEST(VOC_Convert, EndingsAndDamage)
{
    struct Case {
        const char *name;
        Bytes entry;
        int ok;
        uint32_t data_length;
        uint32_t rate;
    };
    Bytes overlong = VOC_Entry({Sound_Block(166, {1, 2, 3, 4})});
    // The block announces four samples and now has two, so copying by its stated length would read
    // past the entry.
    overlong.resize(overlong.size() - 2);
    // Three bytes, while a block's type and length take four.
    Bytes cut_header = VOC_Entry({{1, 10, 0}});
    // The rate is 1,000,000 / (256 - time constant): 156 gives 10,000, and with no block the
    // constant counts as 0, giving 3,906. A block length below two cannot hold the time constant
    // and codec byte, and taking those two off would wrap an unsigned count. The 41-byte entry is
    // one short of the two headers.
    const Case cases[] = {
        {"no blocks at all gives silence at 3,906 Hz", VOC_Entry({}), 1, 0, 3906},
        {"an unknown block type ends with what was gathered", VOC_Entry({Sound_Block(156, {7, 7}), {9, 1, 0, 0, 0}}), 1,
         2, 10000},
        {"a block longer than the entry fails", overlong, 0, 0, 0},
        {"a block header cut by the end fails", cut_header, 0, 0, 0},
        {"a block length below two fails", VOC_Entry({{1, 1, 0, 0, 166, 0}}), 0, 0, 0},
        {"an entry shorter than its headers fails", Bytes(41, 0), 0, 0, 0},
    };
    for (const Case &c : cases) {
        uint8_t *wav = nullptr;
        uint32_t length = 0;
        ASSERT_EQ(Convert_VOC_To_WAV(c.entry.data(), (uint32_t)c.entry.size(), &wav, &length), c.ok) << c.name;
        if (!c.ok) {
            EXPECT_EQ(wav, nullptr) << c.name;
            EXPECT_EQ(length, 0u) << c.name;
            // A failed conversion has no WAV header, so the reads below would go through a null
            // pointer.
            continue;
        }
        EXPECT_EQ(length, c.data_length + 44) << c.name;
        EXPECT_EQ(LE_U32(wav + 24), c.rate) << c.name;
    }
}

TEST(VOC_Convert, SoundsLongerThanTheStandardBufferFit)
{
    Bytes samples(200000, 0x80);
    // Differs from the 0x80 filling, so finding it in the last output byte proves the copy ran to
    // the end. The block length of 200,002 also needs its third byte: 0x42, 0x0D, 0x03.
    samples.back() = 0x11;
    Bytes entry = VOC_Entry({Sound_Block(166, samples)});
    uint8_t *wav = nullptr;
    uint32_t length = 0;
    ASSERT_EQ(Convert_VOC_To_WAV(entry.data(), (uint32_t)entry.size(), &wav, &length), 1);
    EXPECT_EQ(length, 200044u);
    EXPECT_EQ(wav[length - 1], 0x11);
}
