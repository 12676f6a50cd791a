#include "STU_LE.h"
#include "Standin.h"

// 36 invented buildings of 52 bytes. Each building from 3 on needs the one three places
// before it, so the table forms three chains; 35 is the city walls.
namespace {

const char *const Building_Names[STANDIN_BUILDINGS] = {
    "",          "Trade Goods",  "Housing",    "Drill Yard", "Kiln",     "Seed Store", "Scribe Hall", "Shrine",
    "Weir",      "Fencing Hall", "Smelter",    "Grain Loft", "Archive",  "Chapel",     "Mill Race",   "Lance Yard",
    "Forge",     "Market Row",   "Lore Tower", "Abbey",      "Dockside", "War Court",  "Foundry",     "Counting Hall",
    "Star Dome", "Cloister",     "Slipway",    "Beast Pens", "Quarry",   "Exchange",   "Sage Hall",   "High Temple",
    "Shipyard",  "Iron Works",   "Gate House", "City Walls"};

Bytes Building_Record(int index)
{
    Bytes r(52, 0);
    Put_Name(r, 0, 20, Building_Names[index]);
    LE_Put_I16(r.data() + 20, (int16_t)Standin_Building_Prerequisite(index));
    LE_Put_I16(r.data() + 22, index == 35 ? 3 : 0);
    LE_Put_I16(r.data() + 24, index == 19 ? 13 : -1);
    // Upkeep stays below a new realm's taxes: the capital's three starting buildings (3, 8 and 32)
    // cost 2 gold a turn, so a new treasury grows at the default tax rate.
    LE_Put_I16(r.data() + 32, (int16_t)Standin_Building_Upkeep(index));
    LE_Put_I16(r.data() + 44, (int16_t)Standin_Building_Cost(index));
    LE_Put_I16(r.data() + 48, (int16_t)(index % 4));
    LE_Put_I16(r.data() + 50, (int16_t)(index % 10));
    return r;
}

}  // namespace

const char *Standin_Building_Name(int building)
{
    return building >= 0 && building < STANDIN_BUILDINGS ? Building_Names[building] : "";
}
int Standin_Building_Cost(int building) { return building < 3 ? 0 : 30 + building * 15; }
int Standin_Building_Prerequisite(int building) { return (building >= 6 && building < 35) ? building - 3 : 0; }
int Standin_Building_Upkeep(int building) { return building < 3 ? 0 : building / 12; }

void Write_BUILDDAT_LBX(const std::string &folder)
{
    Standin_Archive archive{"BUILDDAT", {}, {}};
    Bytes records;
    for (int i = 0; i < STANDIN_BUILDINGS; ++i) {
        Bytes r = Building_Record(i);
        records.insert(records.end(), r.begin(), r.end());
    }
    archive.Add_Record_Table(STANDIN_BUILDINGS, 52, records);
    Standin_Write_Archive(folder, archive);
}
