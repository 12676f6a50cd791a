// The pictures of the lair question and of the treasure box on the stand-in installation: every
// site's word, and the treasure's, reads on its picture's body at 4.5:1 at least in the overland's
// colours, inside the picture's border.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "Animation.h"
#include "LBX_Load.h"
#include "Palette.h"
#include "STU_LE.h"
#include "Standin_Data.h"
#include "Test_Contrast.h"
#include "Test_Engine.h"
#include "Test_Page_Png.h"

TEST(SitePictures, EachWordReadsOnItsBodyInsideTheBorder)
{
    Test_Engine_Start();
    Test_Search_Standin_Data();
    const struct {
        const char *picture;
        int16_t entry;
    } cases[] = {{"Tower", 9},   {"Chaos", 10}, {"Nature", 11}, {"Sorcery", 12}, {"Cave", 13},   {"Dungeon", 14},
                 {"Temple", 15}, {"Keep", 16},  {"Lair", 17},   {"Ruins", 18},   {"Fallen", 19}, {"treasure", 20}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.picture);
        uint8_t *picture = LBX_Load("RELOAD", c.entry);
        ASSERT_NE(picture, nullptr);
        const int width = LE_U16(picture), height = LE_U16(picture + 2);
        ASSERT_GE(width, 3);
        ASSERT_GE(height, 3);
        Test_Page page;
        Set_Animation_Frame(picture, 0);
        FLIC_Draw(0, 0, picture);
        // Inside the one-pixel border: the body is the most common colour, the word the next.
        std::map<uint8_t, int> counts;
        for (int y = 1; y < height - 1; ++y)
            for (int x = 1; x < width - 1; ++x) counts[page.At(x, y)]++;
        std::vector<std::pair<int, uint8_t>> colours;
        for (const auto &[colour, count] : counts) colours.push_back({count, colour});
        std::sort(colours.rbegin(), colours.rend());
        ASSERT_GE(colours.size(), 2u) << "no word inside the border";
        const uint8_t body = colours[0].second, ink = colours[1].second;
        EXPECT_GE(colours[1].first, 20) << "the word is drawn";
        EXPECT_GE(Test_Contrast(Palette_Builtin_Image() + PALETTE_COLORS_OFFSET, body, ink), 4.5)
            << "ink " << (int)ink << " on body " << (int)body;
        // No letter on the border: it stays one colour all round.
        const uint8_t border = page.At(0, 0);
        for (int x = 0; x < width; ++x) {
            EXPECT_EQ(page.At(x, 0), border) << "top border at " << x;
            EXPECT_EQ(page.At(x, height - 1), border) << "bottom border at " << x;
        }
        for (int y = 0; y < height; ++y) {
            EXPECT_EQ(page.At(0, y), border) << "left border at " << y;
            EXPECT_EQ(page.At(width - 1, y), border) << "right border at " << y;
        }
    }
}
