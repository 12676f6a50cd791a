// Archive pictures are checked once when loaded; a damaged one ends the program through the
// archive error path, naming the archive and the entry, before anything draws it.
#include <gtest/gtest.h>

#include <algorithm>

#include "../orv_pictures/picture_fixture.h"
#include "Allocate.h"
#include "Core_Services.h"
#include "LBX_Pictures.h"
#include "Log_Capture.h"
#include "Picture_Fit.h"
#include "Picture_Origins.h"
#include "Picture_Rows.h"
#include "lbx_fixture.h"

namespace {

Bytes Good_Animation(int frames = 2)
{
    std::vector<Bytes> columns;
    for (int f = 0; f < frames; ++f) columns.push_back(Encode_Frame(2, 2, Bytes{1, 2, 3, 4}, false));
    return Animation(2, 2, columns);
}

// The animation with palette information appended: main block of 2 colours, per-frame entries.
Bytes With_Palette(Bytes a, uint16_t data_at_shift = 0, uint8_t frame_count = 1)
{
    uint16_t count = LE_U16(a.data() + FLIC_FRAME_COUNT);
    uint32_t info = (uint32_t)a.size();
    uint32_t data = info + 8 + 4 * (count - 1);
    Bytes p(8 + 4 * (count - 1) + 6, 0);
    LE_Put_U16(p.data() + 0, (uint16_t)(data + data_at_shift));
    LE_Put_U16(p.data() + 2, 10);
    LE_Put_U16(p.data() + 4, 2);
    p[6] = 1;
    for (int f = 1; f < count; ++f) {
        LE_Put_U16(p.data() + 8 + 4 * (f - 1), (uint16_t)data);
        p[8 + 4 * (f - 1) + 2] = 20;
        p[8 + 4 * (f - 1) + 3] = frame_count;
    }
    a.insert(a.end(), p.begin(), p.end());
    LE_Put_U16(a.data() + FLIC_PALETTE_INFO, (uint16_t)info);
    return a;
}

}  // namespace

TEST(LBX_Pictures, SoundEntriesLoadAndDamagedOnesEndTheProgramNamingThem)
{
    Pool_Init_Guard_Mode(0);
    LBX_Folder folder;
    Bytes good = Good_Animation();
    Bytes good_palette = With_Palette(Good_Animation(3));
    struct Case {
        const char *what;
        Bytes entry;
        bool sound;
    };
    std::vector<Case> cases;
    cases.push_back({"plain", good, true});
    cases.push_back({"with palettes", good_palette, true});
    cases.push_back({"shorter than the header", Bytes(good.begin(), good.begin() + 17), false});
    Bytes offsets = good;  // the damage that crashed the main menu
    LE_Put_U32(offsets.data() + FLIC_FRAME_OFFSETS, 0x80000000u);
    LE_Put_U32(offsets.data() + FLIC_FRAME_OFFSETS + 4, 0x80000100u);
    cases.push_back({"frame offsets far outside", offsets, false});
    Bytes last = good;
    LE_Put_U32(last.data() + FLIC_FRAME_OFFSETS + 8, (uint32_t)good.size() + 1);
    cases.push_back({"last offset one past the end", last, false});
    Bytes order = good;
    LE_Put_U32(order.data() + FLIC_FRAME_OFFSETS + 4, LE_U32(good.data() + FLIC_FRAME_OFFSETS));
    cases.push_back({"empty frame", order, false});
    Bytes into_table = good;
    LE_Put_U32(into_table.data() + FLIC_FRAME_OFFSETS, 20);
    cases.push_back({"frame inside the offset table", into_table, false});
    Bytes count = good;
    LE_Put_U16(count.data() + FLIC_FRAME_COUNT, 0xFFFF);
    cases.push_back({"frame count beyond the table", count, false});
    Bytes no_frames = good;
    LE_Put_U16(no_frames.data() + FLIC_FRAME_COUNT, 0);
    cases.push_back({"no frames", no_frames, false});
    Bytes last_frame = good;
    LE_Put_U16(last_frame.data() + FLIC_CURRENT_FRAME, 1);
    cases.push_back({"stored on its last frame", last_frame, true});
    Bytes past_last = good;
    LE_Put_U16(past_last.data() + FLIC_CURRENT_FRAME, 2);
    cases.push_back({"stored on the frame after its last", past_last, false});
    Bytes bitmap_mark = good;  // the word a bitmap holds there
    LE_Put_U16(bitmap_mark.data() + FLIC_CURRENT_FRAME, PICTURE_BITMAP_MAGIC);
    cases.push_back({"stored on frame 0xDE0A", bitmap_mark, false});
    Bytes info = good;
    LE_Put_U16(info.data() + FLIC_PALETTE_INFO, (uint16_t)(good.size() - 4));
    cases.push_back({"palette information past the end", info, false});
    cases.push_back({"palette colours past the end", With_Palette(Good_Animation(3), 4), false});
    cases.push_back({"frame colours past the end", With_Palette(Good_Animation(3), 0, 3), false});
    for (const Case &c : cases) {
        folder.Write("PICS.LBX", LBX_Writer_Archive({Pattern(4, 0), c.entry}));
        LBX_Close();
        if (c.sound) {
            uint8_t *picture = LBX_Load_Picture("pics.lbx", 1);
            EXPECT_EQ(Bytes(picture, picture + c.entry.size()), c.entry) << c.what;
            continue;
        }
        EXPECT_EXIT(LBX_Load_Picture("pics.lbx", 1), testing::ExitedWithCode(1),
                    "PICS\\.LBX \\[entry 1\\]  has been corrupted\\.")
            << c.what;
    }
}

TEST(LBX_Pictures, EveryLoaderChecks)
{
    Pool_Init_Guard_Mode(0);
    LBX_Folder folder;
    Bytes bad = Good_Animation();
    LE_Put_U32(bad.data() + FLIC_FRAME_OFFSETS, 0x80000000u);
    Bytes bitmap = Bitmap(4, 3, 7);
    bitmap.resize(16 + 12);
    Bytes short_bitmap(bitmap.begin(), bitmap.end() - 1);
    folder.Write("PICS.LBX", LBX_Writer_Archive({Good_Animation(), bad, bitmap, short_bitmap}));
    SAMB_ptr block = Allocate_Space(64);
    LBX_Reload_Picture("PICS", 0, block);
    LBX_Reload_Next_Picture("PICS", 0, block);
    EXPECT_NE(LBX_Reload_Bitmap("PICS", 2, block), nullptr);
    EXPECT_EXIT(LBX_Reload_Picture("PICS", 1, block), testing::ExitedWithCode(1),
                "PICS\\.LBX \\[entry 1\\]  has been corrupted\\.");
    EXPECT_EXIT(LBX_Reload_Next_Picture("PICS", 1, block), testing::ExitedWithCode(1), "PICS\\.LBX \\[entry 1\\]");
    EXPECT_EXIT(LBX_Reload_Bitmap("PICS", 3, block), testing::ExitedWithCode(1),
                "PICS\\.LBX \\[entry 3\\]  has been corrupted\\.");
}

// Where a picture is rendered into a bitmap of fixed size, its size is taken wide: a width and a
// height whose product wraps 32 bits (65,535 x 65,535 wraps to a negative signed one) are refused,
// and the log names the entry the picture was loaded from, as the loaders name a damaged one.
TEST(LBX_Pictures, PicturesLargerThanTheirBitmapAreRefusedNamingTheirEntry)
{
    struct Case {
        uint16_t width, height;
        uint64_t target;
        int fits;
    };
    const Case cases[] = {
        {48, 48, 16 + 48 * 48, 1}, {48, 49, 16 + 48 * 48, 0},      {0, 0, 16, 1},
        {65535, 65535, 2320, 0},   {65535, 65535, 0x7FFFFFFFu, 0}, {65535, 65535, 16 + 65535ull * 65535, 1},
        {65535, 1, 16 + 65535, 1}, {1, 65535, 16 + 65534, 0},
    };
    Bytes picture = Good_Animation();
    for (const Case &c : cases) {
        LE_Put_U16(picture.data() + PICTURE_WIDTH, c.width);
        LE_Put_U16(picture.data() + PICTURE_HEIGHT, c.height);
        EXPECT_EQ(Picture_Fits(picture.data(), c.target), c.fits) << c.width << " x " << c.height << " in " << c.target;
    }
    EXPECT_EQ(Picture_Fits(nullptr, 1u << 20), 0);

    Pool_Init_Guard_Mode(0);
    LBX_Folder folder;
    Bytes huge = Good_Animation();
    LE_Put_U16(huge.data() + PICTURE_WIDTH, 65535);
    LE_Put_U16(huge.data() + PICTURE_HEIGHT, 65535);
    folder.Write("FIGS.LBX", LBX_Writer_Archive({Good_Animation(), huge, huge}));
    SAMB_ptr block = Allocate_Space(64);
    Log_Capture log;
    uint8_t *loaded = LBX_Reload_Picture("figs", 1, block);
    EXPECT_EQ(Picture_Fits(loaded, 2320), 0);
    EXPECT_EQ(Picture_Fits(loaded, 2320), 0);  // warned once
    // The entry loaded over it in the same block is the one named next.
    EXPECT_EQ(LBX_Reload_Picture("figs", 2, block), loaded);
    EXPECT_EQ(Picture_Fits(loaded, 4000), 0);
    EXPECT_EQ(Picture_Fits(LBX_Reload_Picture("figs", 0, block), 2320), 1);
    // A picture that no archive entry holds is named by where it lies.
    EXPECT_EQ(Picture_Fits(huge.data(), 2320), 0);
    std::string text = log.Finish();
    const std::string refused = "a picture of 65535 x 65535 does not fit the ";
    EXPECT_NE(text.find("FIGS.LBX [entry 1]: " + refused + "2320 bytes"), std::string::npos) << text;
    EXPECT_EQ(text.find("FIGS.LBX [entry 1]", text.find("FIGS.LBX [entry 1]") + 1), std::string::npos) << text;
    EXPECT_NE(text.find("FIGS.LBX [entry 2]: " + refused + "4000 bytes"), std::string::npos) << text;
    EXPECT_NE(text.find("picture at "), std::string::npos) << text;
}

TEST(LBX_Error_Handler, NamesTheBaseNameAndTheArchiveFolder)
{
    LBX_Folder folder;
    folder.Write("RECS.LBX", LBX_Writer_Archive({Record_Table(2, 6)}));
    // A name passed with its extension is named once, with the folder it came from.
    EXPECT_EXIT(Error_Handler("RECS.LBX", 9, 0, 0), testing::ExitedWithCode(1),
                "^RECS\\.LBX \\[entry 0\\]  has an incorrect record size\nArchive folder: " + folder.Path());
    EXPECT_EXIT(LBX_Load("gone.lbx", 2), testing::ExitedWithCode(1),
                "^GONE\\.LBX \\[entry 2\\]  could not be found\\.\nArchive folders searched: " + folder.Path());
}

// What was derived from a loaded picture (its kept rows, its origin) stands for the bytes at its
// place: the same entry loaded there again keeps it; an entry that differs in one byte drops it.
TEST(LBX_Pictures, ReloadOverTheSameBytesKeepsTheRows)
{
    Pool_Init_Guard_Mode(0);
    LBX_Folder folder;
    Bytes bitmap = Bitmap(4, 3, 7);
    bitmap.resize(16 + 12);
    Bytes one_byte_off = bitmap;
    one_byte_off[16 + 5] = 8;
    folder.Write("PICS.LBX", LBX_Writer_Archive({bitmap, one_byte_off}));
    SAMB_ptr block = Allocate_Space(8);
    Picture_Rows_Forget_All();
    const struct {
        int16_t entry;
        int kept;  // rows kept just after the load
    } steps[] = {{0, 0}, {0, 1}, {0, 1}, {1, 0}, {1, 1}, {0, 0}};
    for (const auto &step : steps) {
        uint8_t *picture = LBX_Reload_Bitmap("PICS", step.entry, block);
        EXPECT_EQ(Picture_Rows_Kept(), step.kept) << "entry " << step.entry;
        const char *archive = nullptr;
        int16_t entry = -1;
        ASSERT_EQ(Picture_Origin_Of(picture, &archive, &entry), 1);
        EXPECT_STREQ(archive, "PICS");
        EXPECT_EQ(entry, step.entry);
        Picture_Rows_Of_Bitmap(picture);  // seen, then kept in rows the second time
        Picture_Rows_Of_Bitmap(picture);
        EXPECT_EQ(Picture_Rows_Kept(), 1);
    }
    Picture_Rows_Forget_All();
}

// The origins hear of every entry loaded over them, also after the loader's services were set anew
// and a picture was noted again with the origin it already had.
TEST(LBX_Pictures, OriginsForgetAfterTheServicesWereSetAnew)
{
    Pool_Init_Guard_Mode(0);
    LBX_Folder folder;
    Bytes bitmap = Bitmap(4, 3, 7);
    bitmap.resize(16 + 12);
    folder.Write("PICS.LBX", LBX_Writer_Archive({bitmap, Pattern(28, 1)}));
    SAMB_ptr block = Allocate_Space(8);
    const Core_Services saved = core_services;
    uint8_t *picture = LBX_Reload_Bitmap("PICS", 0, block);
    Core_Set_Services(Core_Services{});
    LBX_Reload_Bitmap("PICS", 0, block);
    const char *archive = nullptr;
    int16_t entry = -1;
    EXPECT_EQ(Picture_Origin_Of(picture, &archive, &entry), 1);
    LBX_Reload("PICS", 1, block);  // not a picture: nothing noted
    EXPECT_EQ(Picture_Origin_Of(picture, &archive, &entry), 0);
    Core_Set_Services(saved);
}

// An animation loaded again over its own bytes is not checked again while its archive stays kept;
// once the archive is read anew, an entry damaged on disk is refused even when the area already
// holds exactly its bytes.
TEST(LBX_Pictures, AnEntryLoadedOverItsOwnBytesIsCheckedAgainOnceItsArchiveIsReadAnew)
{
    Pool_Init_Guard_Mode(0);
    LBX_Folder folder;
    const Bytes good = Good_Animation();
    Bytes damaged = good;
    LE_Put_U16(damaged.data() + FLIC_FRAME_COUNT, 0xFFFF);
    folder.Write("PICS.LBX", LBX_Writer_Archive({good}));
    LBX_Close();
    SAMB_ptr block = Allocate_Space(16);
    uint8_t *picture = LBX_Reload_Picture("PICS", 0, block);
    EXPECT_EQ(LBX_Reload_Picture("PICS", 0, block), picture);
    EXPECT_EQ(Bytes(picture, picture + good.size()), good);
    folder.Write("PICS.LBX", LBX_Writer_Archive({damaged}));
    for (void (*forget)(void) : {LBX_Forget_Kept, LBX_Close}) {
        forget();
        std::copy(damaged.begin(), damaged.end(), picture);
        EXPECT_EXIT(LBX_Reload_Picture("PICS", 0, block), testing::ExitedWithCode(1),
                    "PICS\\.LBX \\[entry 0\\]  has been corrupted\\.");
    }
}
