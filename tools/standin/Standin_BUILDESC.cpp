#include <vector>

#include "Standin.h"
#include "cities/screens/Production_Screen.h"

namespace {

// What the building does, what it needs, what needs it and what it replaces. A building it replaces
// counts as standing: its effects and upkeep go on, and a city that never built it gains them.
std::string Building_Description(int building)
{
    std::string text = Standin_Building_Effect(building);
    std::vector<int> needs;
    for (int need : {Standin_Building_Prerequisite(building), Standin_Building_Second_Prerequisite(building)})
        if (need > 0) needs.push_back(need);
    if (!needs.empty()) text += " It needs " + Standin_Building_Names(needs) + ".";
    const std::string needed_by = Standin_Building_Needed_By(building);
    if (!needed_by.empty()) text += " " + needed_by;
    const int replaced = Standin_Building_Replaces(building);
    if (replaced > 0) {
        const std::string name = Standin_Building_Names({replaced});
        text += " It also gives " + name + "'s effects and upkeep, built or not.";
    }
    return text[0] == ' ' ? text.substr(1) : text;
}

}  // namespace

// The building descriptions the production screen shows: one record table of 36 records, record b
// describing building b of BUILDDAT; record 0, no building, is empty.
void Write_BUILDESC_LBX(const std::string &folder)
{
    Bytes records(STANDIN_BUILDINGS * BUILDING_DESCRIPTION_SIZE, 0);
    for (int b = 1; b < STANDIN_BUILDINGS; ++b) {
        const std::string text = Building_Description(b);
        if (text.empty() || text.size() >= (size_t)BUILDING_DESCRIPTION_SIZE)
            Standin_Fail(Standin_Numbered("the description of building ", b) + " is empty or longer than " +
                         Standin_Numbered("", BUILDING_DESCRIPTION_SIZE - 1) + " letters: " + text);
        for (size_t c = 0; c < text.size(); ++c) records[b * BUILDING_DESCRIPTION_SIZE + c] = (uint8_t)text[c];
    }
    Standin_Archive archive{"BUILDESC", {}, {}};
    archive.Add_Record_Table(STANDIN_BUILDINGS, BUILDING_DESCRIPTION_SIZE, records);
    Standin_Write_Archive(folder, archive);
}
