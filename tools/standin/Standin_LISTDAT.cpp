#include "Standin.h"
#include "cities/screens/City_Enchantment_List.h"
#include "world/Building_Data_Record.h"
#include "world/City_Record.h"

// The breakdown labels: one record table of 75 records of 200 bytes, 15 per resource (food,
// production, gold, power, research), label i naming what line i counts: a line that is one
// building's gain is labelled with the building's name, one of a city enchantment with the
// enchantment's name, one of a mineral with the mineral as the surveyor names it. Lines that count
// nothing are blank, but for the last food label, which runs past the 49 characters a label keeps,
// so a reader that does not cut it shows.
void Write_LISTDAT_LBX(const std::string &folder)
{
    auto name = Standin_Building_Name;
    auto enchantment = [](int index) { return _city_enchantment_names[index]; };
    // clang-format off
    const char *const labels[75] = {
        // food
        "Farmers", name(bt_Healers_Grove), name(bt_Granary), name(bt_Farm_Market), name(bt_Woodcraft_Guild),
        "Wild Game", enchantment(ce_Gaias_Blessing), enchantment(ce_Famine), "", "",
        "", "", "", "", "A label that runs on well past the room of a label in the pop-up",
        // production
        "Workers", "Farmers", "Terrain", name(bt_Sawmill), name(bt_Woodcraft_Guild),
        name(bt_Miners_Guild), name(bt_Machine_Works), enchantment(ce_Gaias_Blessing), enchantment(ce_Inspirations),
        enchantment(ce_Cursed_Lands),
        "", "", "", "", "",
        // gold
        "Taxes", name(bt_Trade_Goods), "Silver Ore", "Gold Ore", "Gems",
        name(bt_Miners_Guild), "Trade Routes", name(bt_Market), name(bt_Counting_House), name(bt_Trade_Guild),
        enchantment(ce_Prosperity), "", "", "", "",
        // power
        "Fortress", "Townsfolk", name(bt_Shrine), name(bt_Temple), name(bt_Great_Temple),
        name(bt_Sanctum), name(bt_Healers_Grove), name(bt_Mage_Guild), "Mithril Ore", "Adamantium Ore",
        "Quork Crystals", "Crysx Crystals", name(bt_Miners_Guild), enchantment(ce_Dark_Rituals),
        enchantment(ce_Evil_Presence),
        // research
        name(bt_Study_Hall), name(bt_Lore_Hall), name(bt_Academy), name(bt_Mage_Guild), "",
        "", "", "", "", "", "", "", "", "", "",
    };
    // clang-format on
    Bytes records(75 * 200, 0);
    for (size_t i = 0; i < 75; ++i) {
        std::string text = labels[i];
        for (size_t c = 0; c < text.size() && c < 199; ++c) records[i * 200 + c] = (uint8_t)text[c];
    }
    Standin_Archive archive{"LISTDAT", {}, {}};
    archive.Add_Record_Table(75, 200, records);
    Standin_Write_Archive(folder, archive);
}
