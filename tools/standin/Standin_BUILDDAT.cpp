/*
 * Builds the table of 36 building records and writes it as the BUILDDAT archive, and answers
 * questions about a building in words for other code. The small functions for cost, upkeep,
 * prerequisites and replacement are the one source of those values: the records store what they
 * return, and the sentence on what needs a building is worked out from the same prerequisites. A
 * building is known throughout by its number, which is also its index in the name table and its
 * place in the records. Nothing here keeps changing state, so the functions can be called in any
 * order.
 */
#include <cstring>

#include "STU_LE.h"
#include "Standin.h"
#include "cities/screens/City_Screen_Draw.h"
#include "world/Building_Data_Record.h"

// 36 buildings of 52 bytes, each named as the rules name its number (world/Building_Data_Record.h);
// the numbers they leave unnamed (4, 6, 9 and 11), which do nothing of their own, have names that
// claim nothing. A building needs the one before it in its line (the soldiers', the scholars', the
// priests', the traders', the farmers', the shipwrights' and the craftsmen's); what every capital
// starts with needs nothing, and the city walls need the garrison.
namespace {

// clang-format off
const char *const Building_Names[STANDIN_BUILDINGS] = {
    "",                "Trade Goods",     "Housing",         "Garrison",        "Kiln",            "Training Yard",
    "Scribe Hall",     "War Academy",     "Capital Hall",    "Fencing Hall",    "Healers' Grove",  "Grain Loft",
    "Boat Builder",    "Shipyard",        "Harbour",         "Sawmill",         "Study Hall",      "Lore Hall",
    "Seers' Tower",    "Weapon Forge",    "Academy",         "Mage Guild",      "Shrine",          "Temple",
    "Great Temple",    "Sanctum",         "Market",          "Counting House",  "Trade Guild",     "Granary",
    "Farm Market",     "Woodcraft Guild", "Builders' Lodge", "Machine Works",   "Miners' Guild",   "City Walls"};
// clang-format on

Bytes Building_Record(int index)
{
    // The record starts as zeros, so the bytes no line below sets (26 to 31, 34 to 43, 46 and 47)
    // stay zero. The index goes straight into the name table, unlike in Standin_Building_Name, so
    // it must lie from 0 to 35.
    Bytes r(52, 0);
    Put_Name(r, 0, 20, Building_Names[index]);
    // In these two fields 0 means no prerequisite, which works because number 0 is the nameless
    // entry; the replacement field after them uses -1 for none.
    LE_Put_I16(r.data() + 20, (int16_t)Standin_Building_Prerequisite(index));
    LE_Put_I16(r.data() + 22, (int16_t)Standin_Building_Second_Prerequisite(index));
    LE_Put_I16(r.data() + 24, (int16_t)Standin_Building_Replaces(index));
    // Upkeep stays below a new realm's taxes: the capital's three starting buildings (3, 8 and 32)
    // cost 2 gold a turn, so a new treasury grows at the default tax rate.
    LE_Put_I16(r.data() + 32, (int16_t)Standin_Building_Upkeep(index));
    LE_Put_I16(r.data() + 44, (int16_t)Standin_Building_Cost(index));
    // The last two fields follow from the number alone: building 35 stores 3 and 5.
    LE_Put_I16(r.data() + 48, (int16_t)(index % 4));
    LE_Put_I16(r.data() + 50, (int16_t)(index % 10));
    return r;
}

}  // namespace

const char *Standin_Building_Name(int building)
{
    // A number outside the table gets the same empty text as entry 0. The pointer is to a constant
    // string, so the caller must not free it.
    return building >= 0 && building < STANDIN_BUILDINGS ? Building_Names[building] : "";
}
// Costs rise by 15 a number, from 75 for building 3 to 555 for building 35, well within the
// record's 16 bits.
int Standin_Building_Cost(int building) { return building < 3 ? 0 : 30 + building * 15; }
int Standin_Building_Prerequisite(int building)
{
    // Gives only the direct prerequisite, so a line is followed by asking again: Mage Guild,
    // Academy, Lore Hall, Study Hall, Scribe Hall, then 0. Numbers outside the table also give 0.
    switch (building) {
    case bt_Training_Yard: return bt_Garrison;
    case bt_Building_9: return bt_Training_Yard;  // the Fencing Hall
    case bt_War_Academy: return bt_Building_9;
    case bt_Study_Hall: return bt_Building_6;  // the Scribe Hall
    case bt_Lore_Hall: return bt_Study_Hall;
    case bt_Seers_Tower:
    case bt_Academy: return bt_Lore_Hall;
    case bt_Mage_Guild: return bt_Academy;
    case bt_Healers_Grove:
    case bt_Temple: return bt_Shrine;
    case bt_Great_Temple: return bt_Temple;
    case bt_Sanctum: return bt_Great_Temple;
    case bt_Counting_House: return bt_Market;
    case bt_Trade_Guild: return bt_Counting_House;
    case bt_Building_11:  // the Grain Loft
    case bt_Farm_Market: return bt_Granary;
    case bt_Boat_Builder:
    case bt_Woodcraft_Guild: return bt_Sawmill;
    case bt_Shipyard: return bt_Boat_Builder;
    case bt_Harbour: return bt_Shipyard;
    case bt_Weapon_Forge: return bt_Building_4;  // the Kiln
    case bt_Machine_Works: return bt_Builders_Lodge;
    case bt_Miners_Guild: return bt_Machine_Works;
    default: return 0;
    }
}
// The division drops the remainder: 3 to 11 cost nothing, 12 to 23 cost 1 and 24 to 35 cost 2.
int Standin_Building_Upkeep(int building) { return building < 3 ? 0 : building / 12; }
int Standin_Building_Second_Prerequisite(int building) { return building == bt_City_Walls ? bt_Garrison : 0; }
int Standin_Building_Replaces(int building) { return building == bt_Great_Temple ? bt_Temple : -1; }

// Each sentence holds for the values above and the rules' effects of the building's number; a number
// the rules give no effect of its own says so.
const char *Standin_Building_Effect(int building)
{
    switch (building) {
    case bt_Trade_Goods:
    case bt_Housing: return City_Product_Note((int16_t)building);
    case bt_Garrison:
    case bt_Capital_Hall: return "Every capital starts with it; it has no effect of its own.";
    case bt_Building_4:
    case bt_Building_6:
    case bt_Building_9:
    case bt_Building_11:
    case bt_Boat_Builder:
    case bt_Shipyard:
    case bt_Harbour: return "Has no effect of its own.";
    // The figures in these sentences are typed in, not computed, so a change to a rule's effect
    // needs the same change here.
    case bt_Training_Yard: return "New units recruited here start with 20 experience.";
    case bt_War_Academy: return "New units recruited here start with 60 experience.";
    case bt_Healers_Grove:
        return "Each farmer here grows 3 food; the city gives 3 more magic power, calms one of its people and "
               "heals its units faster.";
    case bt_Sawmill:
        return "Raises the city's production by a quarter, and its growth by 10 per cent while it builds Housing.";
    case bt_Study_Hall: return "Adds 2 to the city's research.";
    case bt_Lore_Hall: return "Adds 3 to the city's research.";
    case bt_Seers_Tower: return "Calms two of the city's people, and the city sees 4 squares around.";
    case bt_Weapon_Forge:
        return "New units recruited here carry magic weapons, of mithril or adamantium where the land "
               "around yields them.";
    case bt_Academy: return "Adds 5 to the city's research.";
    case bt_Mage_Guild: return "Adds 8 to the city's research and 3 to its magic power.";
    case bt_Shrine: return "Adds 1 to the city's magic power and calms one of its people.";
    case bt_Temple: return "Adds 2 to the city's magic power and calms one of its people.";
    case bt_Great_Temple: return "Adds 3 to the city's magic power and calms one of its people.";
    case bt_Sanctum: return "Adds 4 to the city's magic power and calms one of its people.";
    case bt_Market:
    case bt_Counting_House: return "Raises the gold of the city's taxes and mines by half.";
    case bt_Trade_Guild: return "Doubles the gold of the city's taxes and mines.";
    case bt_Granary: return "Adds 2 to the city's food and to its maximum size, and speeds its growth.";
    case bt_Farm_Market: return "Adds 3 to the city's food and to its maximum size, and speeds its growth.";
    case bt_Woodcraft_Guild:
        return "Adds 2 to the food its farmers grow and raises the city's production by a quarter.";
    case bt_Builders_Lodge:
        return "Every capital starts with it. It raises the city's growth by 15 per cent while it builds Housing.";
    case bt_Machine_Works: return "Raises the city's production by half.";
    case bt_Miners_Guild:
        return "Raises by half the city's production and the gold and magic power of the mines around it, and "
               "doubles what coal and iron take off the cost of its new units.";
    case bt_City_Walls:
        return "Units defending the city gain 1 armor against attackers from outside, 3 on the wall, and "
               "the city sees 3 squares around.";
    default: return "";
    }
}

std::string Standin_Building_Names(const std::vector<int> &buildings)
{
    std::string text;
    for (size_t i = 0; i < buildings.size(); ++i) {
        // The last name is joined by "and" without a comma, the earlier ones by commas: "the
        // Market, the Granary and the Temple". One name stands alone, and an empty list gives an
        // empty text.
        if (i > 0) text += i + 1 == buildings.size() ? " and " : ", ";
        text += std::string("the ") + Standin_Building_Name(buildings[i]);
    }
    return text;
}

std::string Standin_Building_Needed_By(int building)
{
    std::vector<int> needing;
    // Searches the prerequisites backwards, in number order and one step deep: the Shrine finds
    // the Healers' Grove and the Temple, but not the Great Temple. Both prerequisites are tested,
    // since the Garrison is the City Walls' second one. Building 0 is shut out because 0 also
    // stands for no prerequisite and would match every building that lacks one.
    for (int next = 0; next < STANDIN_BUILDINGS; ++next)
        if (building > 0 &&
            (Standin_Building_Prerequisite(next) == building || Standin_Building_Second_Prerequisite(next) == building))
            needing.push_back(next);
    return needing.empty() ? "" : "It is needed for " + Standin_Building_Names(needing) + ".";
}

void Write_BUILDDAT_LBX(const std::string &folder)
{
    Standin_Archive archive{"BUILDDAT", {}, {}};
    Bytes records;
    for (int i = 0; i < STANDIN_BUILDINGS; ++i) {
        // The name field has 20 bytes, which leaves 19 letters and a closing zero; the length is
        // checked before the record is built.
        if (std::strlen(Building_Names[i]) >= 20)
            Standin_Fail(Standin_Numbered("the name of building ", i) +
                         " is longer than 19 letters: " + Building_Names[i]);
        Bytes r = Building_Record(i);
        // Records lie end to end in number order, so building i starts at byte 52 * i, the last at
        // 1820 of 1872. The count and size given to Add_Record_Table must match this layout.
        records.insert(records.end(), r.begin(), r.end());
    }
    archive.Add_Record_Table(STANDIN_BUILDINGS, 52, records);
    Standin_Write_Archive(folder, archive);
}
