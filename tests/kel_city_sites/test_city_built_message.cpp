// The notice of a completed building: its composed text, the walls read as one wall.
#include <cstring>

#include "../kel_city_screens/City_Screens_Fixture.h"
#include "cities/screens/City_Built_Message.h"

namespace {

// Checks the sentence announcing a finished building. The fixture points the global building table
// at its own zeroed array, so a building has a name only where a test writes one. TearDown puts
// the pointer back, because the array ends with the test object.
class Building_Message_Test : public City_Screens_Test {
protected:
    Building_Data_Record buildings[NUM_BUILDINGS] = {};
    Building_Data_Record *saved = nullptr;
    void SetUp() override
    {
        City_Screens_Test::SetUp();
        saved = bldg_data_table;
        bldg_data_table = buildings;
        std::strcpy(City().name, "Avaran");
        City().size = 2;
    }
    void TearDown() override
    {
        bldg_data_table = saved;
        City_Screens_Test::TearDown();
    }
};

// The article follows the name's first letter, and the walls lose their final s. Size 2 of the
// city is what reads as Village.
TEST_F(Building_Message_Test, Building_Message_TextNamesTheCityAndTheBuilding)
{
    std::strcpy(buildings[bt_Healers_Grove].name, "Healers' Grove");
    std::strcpy(buildings[bt_Academy].name, "Academy");
    std::strcpy(buildings[BLDG_CITY_WALLS].name, "City Walls");
    struct Case {
        int16_t building;
        const char *text;
    } cases[] = {
        {bt_Healers_Grove, "The Village of Avaran has completed the construction of a Healers' Grove."},
        {bt_Academy, "The Village of Avaran has completed the construction of an Academy."},
        {BLDG_CITY_WALLS, "The Village of Avaran has completed the construction of a City Wall."},
    };
    for (const Case &c : cases) {
        char text[200];
        City_Built_Building_Text(0, c.building, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.building;
    }
}

TEST_F(Building_Message_Test, Building_Message_EmptyWallsNameDoesNotUnderflow)
{
    char text[200];
    // The walls' name is empty here, so there is no last letter to cut and the sentence keeps
    // nothing after the article.
    City_Built_Building_Text(0, BLDG_CITY_WALLS, text, sizeof text);
    EXPECT_STREQ(text, "The Village of Avaran has completed the construction of a .");
    char small[10];
    std::strcpy(buildings[bt_Building_4].name, "Kiln");
    // Ten bytes hold nine characters and the terminator, so the text stops at "The Villa".
    City_Built_Building_Text(0, bt_Building_4, small, sizeof small);
    EXPECT_STREQ(small, "The Villa");
}

}  // namespace
