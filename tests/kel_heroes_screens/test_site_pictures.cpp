// The pictures of the lair question and of the treasure box on the stand-in installation: every
// site's word, and the treasure's, reads on its picture's body at 4.5:1 at least in the overland's
// colours, inside the picture's border.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "Animation.h"
#include "LBX_Load.h"
#include "Palette.h"
#include "STU_LE.h"
#include "Standin_Data.h"
#include "Test_Engine.h"
#include "Test_Page_Png.h"

namespace {

// The relative luminance of a colour of the built-in palette (6-bit components, shown times 4).
double Site_Luminance(uint8_t colour)
{
    const uint8_t *rgb = Palette_Builtin_Image() + PALETTE_COLORS_OFFSET + 3 * colour;
    double channel[3];
    for (int i = 0; i < 3; ++i) {
        const double c = rgb[i] * 4 / 255.0;
        channel[i] = c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    }
    return 0.2126 * channel[0] + 0.7152 * channel[1] + 0.0722 * channel[2];
}

double Site_Contrast(uint8_t a, uint8_t b)
{
    const double la = Site_Luminance(a), lb = Site_Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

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
        EXPECT_GE(Site_Contrast(body, ink), 4.5) << "ink " << (int)ink << " on body " << (int)body;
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
