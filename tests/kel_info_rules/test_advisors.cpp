// The advisor list, the tax collector's rows, the grand vizier, the historian's figures and the
// cartographer's markers.
#include <string>

#include "World_Builder.h"
#include "World_Fixture.h"
#include "info/Advisors.h"
#include "world/City_Record.h"
#include "world/Scouting.h"
#include "world/Unit_Record.h"

namespace {

// Makes the tab codes in an entry readable: the tab character is followed by one byte holding its
// position, which is written out as a number. A tab with nothing after it is copied as it stands,
// so the loop never steps over the terminator.
std::string Shown(const char *entry)
{
    std::string text;
    for (const char *c = entry; *c != '\0'; ++c) {
        if (*c == ADVISOR_TEXT_TAB && c[1] != '\0') {
            // The cast keeps positions above 127 from printing as negative numbers where char is
            // signed.
            text += "<tab " + std::to_string((unsigned char)c[1]) + ">";
            ++c;
        } else {
            text += *c;
        }
    }
    return text;
}

}  // namespace

class Advisors : public World_Test {};

TEST_F(Advisors, ListTextsAndTheVizierMark)
{
    grand_vizier = 0;
    // One row more than there are advisors, because an empty entry closes the list.
    char entries[ADVISOR_COUNT + 1][ADVISOR_ENTRY_SIZE];
    Advisor_List_Entries(entries);
    EXPECT_EQ(Shown(entries[0]), "Surveyor<tab 81> (F1)");
    EXPECT_EQ(Shown(entries[7]), "Grand Vizier<tab 81> (F8)");
    EXPECT_EQ(Shown(entries[8]), "Mirror<tab 81> (F9)");
    EXPECT_STREQ(entries[9], "");
    // The mark goes before the tab, so the key name keeps its column.
    grand_vizier = 1;
    Advisor_List_Entries(entries);
    EXPECT_EQ(Shown(entries[7]), "Grand Vizier*<tab 81> (F8)");
    // The flag is a global, so it is put back to 0 at the end.
    grand_vizier = 0;
}

TEST_F(Advisors, TaxRowsMarkTheRateAndAnAnswerSetsIt)
{
    char rows[TAX_RATE_COUNT + 1][TAX_ENTRY_SIZE];
    TaxCollector_Entries(1, rows);
    EXPECT_EQ(Shown(rows[0]), "0 gold,<tab 59>0% unrest");
    EXPECT_EQ(Shown(rows[1]), ".5 gold,<tab 54>10% unrest*");
    EXPECT_EQ(Shown(rows[6]), "3 gold,<tab 52>75% unrest");
    EXPECT_STREQ(rows[7], "");
    TaxCollector_Entries(9, rows);  // a stored rate above 6 counts as 6
    EXPECT_EQ(Shown(rows[6]), "3 gold,<tab 52>75% unrest*");
    EXPECT_EQ(Shown(rows[1]), ".5 gold,<tab 54>10% unrest");

    _players[0].tax_rate = 2;
    // -1 stands for no choice and leaves the stored rate alone; a row number such as 5 is stored
    // as the rate itself.
    TaxCollector_Choose(0, -1);
    EXPECT_EQ(_players[0].tax_rate, 2);
    TaxCollector_Choose(0, 5);
    EXPECT_EQ(_players[0].tax_rate, 5);
}

class Historian : public World_Test {};

TEST_F(Historian, DatesWindowsHeightsAndBars)
{
    char date[32];
    Powergraph_Date(0, date, sizeof date);
    EXPECT_STREQ(date, "January 1400");
    // Twelve turns make a year: 25 is two years and one month, hence the second month of 1402.
    Powergraph_Date(25, date, sizeof date);
    EXPECT_STREQ(date, "February 1402");

    // Starting from -1 shows that all three outputs are written, even at turn 0 where each is 0.
    int16_t base = -1, first = -1, last = -1;
    Powergraph_Window(0, &base, &first, &last);
    EXPECT_EQ(base, 0);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 0);
    Powergraph_Window(288, &base, &first, &last);  // year 24, January: base year 1
    EXPECT_EQ(base, 1);
    EXPECT_EQ(first, 11);
    // The last turn shown is the one before the current turn, 287 for 288, but turn 0 gives 0 and
    // not -1.
    EXPECT_EQ(last, 287);
    Powergraph_Window(12 * 27 + 3, &base, &first, &last);  // base 4 is skipped: 4 + 1 is a multiple of 5
    EXPECT_EQ(base, 5);
    EXPECT_EQ(first, 20);

    EXPECT_EQ(Powergraph_Point_Y(0), 181);
    // Screen rows count downwards, so higher values give smaller numbers; from 160 on the point
    // stays at the top row, 22.
    EXPECT_EQ(Powergraph_Point_Y(160), 22);
    EXPECT_EQ(Powergraph_Point_Y(255), 22);

    // Lengths are held between -1 and 200, and values inside that range pass through unchanged.
    EXPECT_EQ(Status_Bar_Length(250), 200);
    EXPECT_EQ(Status_Bar_Length(37), 37);
    EXPECT_EQ(Status_Bar_Length(-3), -1);
}

class CartographerScreen : public World_Test {};

// Tower units show on both planes; all neutral units and rivals' invisible units never show; the
// viewer's own units show on scouted squares only.
TEST_F(CartographerScreen, MarkersOfUnitsAndCities)
{
    // Returns the index of the new unit. Each unit below stands on its own square of the diagonal,
    // so one loop can scout them all.
    auto add = [](int8_t owner, uint8_t wx, uint8_t wy, uint8_t wp, int16_t in_tower) {
        return Build_Unit(owner, 0, wx, wy, wp, {.in_tower = in_tower, .road_turns = 0});
    };
    _units = 0;
    int16_t own = add(0, 5, 5, 0, 0);
    int16_t tower = add(1, 6, 6, 0, 1);
    int16_t neutral = add(5, 7, 7, 0, 0);
    int16_t hidden = add(1, 8, 8, 0, 0);
    _UNITS[hidden].enchantments = 0xFFFFFFFFu;  // every enchantment, invisibility among them
    int16_t dead = add(-1, 9, 9, 0, 0);
    EXPECT_FALSE(Cartograph_Unit_Shown(own, 0, 0));  // nothing scouted yet
    // Both planes are scouted, so a unit that stays hidden below is hidden by its owner, plane or
    // enchantment and not by an unscouted square.
    for (int x = 5; x <= 9; x++) {
        for (int plane = 0; plane < 2; plane++) {
            // A plane is 60 squares wide and 2400 in all, so the index is plane * 2400 + y * 60 +
            // x; here x serves as y too.
            _square_explored[plane * 2400 + x * 60 + x] = 1;
            Set_Square_Scouted((int16_t)x, (int16_t)x, (int16_t)plane);
        }
    }
    EXPECT_TRUE(Cartograph_Unit_Shown(own, 0, 0));
    // The arguments are unit, plane and viewer: the unit stands on plane 0, so plane 1 does not
    // show it although the square there is scouted.
    EXPECT_FALSE(Cartograph_Unit_Shown(own, 1, 0));
    EXPECT_TRUE(Cartograph_Unit_Shown(tower, 0, 0));
    EXPECT_TRUE(Cartograph_Unit_Shown(tower, 1, 0));
    EXPECT_FALSE(Cartograph_Unit_Shown(neutral, 0, 0));
    EXPECT_FALSE(Cartograph_Unit_Shown(hidden, 0, 0));
    EXPECT_TRUE(Cartograph_Unit_Shown(hidden, 0, 1));  // its owner sees it
    EXPECT_FALSE(Cartograph_Unit_Shown(dead, 0, 0));

    _players[1].banner_id = 3;
    // Banner 9 has no colour of its own and gives 0 instead of a read past the colours.
    _players[2].banner_id = 9;
    EXPECT_EQ(Cartograph_Banner_Color(1), 201);
    EXPECT_EQ(Cartograph_Banner_Color(2), 0);

    _cities = 2;
    _CITIES[0].wx = 20;
    _CITIES[0].wy = 10;
    _CITIES[0].wp = 1;
    // Two cities on one square: the search returns the lower index, 0.
    _CITIES[1] = _CITIES[0];
    EXPECT_EQ(Cartograph_City_At(20, 10, 1), -1);  // unexplored
    _square_explored[1 * 2400 + 10 * 60 + 20] = 1;
    EXPECT_EQ(Cartograph_City_At(20, 10, 1), 0);
    EXPECT_EQ(Cartograph_City_At(20, 10, 0), -1);
}
