// A land world for the heroes and items rules: two wizards, the item powers in code, items shaped
// by their type, and a heroes service table that records what would be shown.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "World_Builder.h"
#include "World_Fixture.h"
#include "heroes/Heroes_Services.h"
#include "heroes/Item_Making.h"
#include "heroes/Item_Rules.h"
#include "world/ALLOC.h"
#include "world/Map_Square_Record.h"
#include "world/Player_Record.h"
#include "world/Spell_Data_Record.h"
#include "world/Unit_Record.h"
#include "world/Unit_Type_Record.h"

namespace heroes_test {

struct Shown {
    std::vector<std::string> warnings;
    std::vector<std::string> questions;
    int16_t answer = 1;
};
inline Shown shown;

inline void Record_Warning(const char *text) { shown.warnings.push_back(text); }
inline int16_t Record_Question(const char *text)
{
    shown.questions.push_back(text);
    return shown.answer;
}

class Heroes_Test : public World_Test {
protected:
    Spell_Data_Record spells[NUM_SPELLS] = {};

    void SetUp() override
    {
        World_Test::SetUp();
        for (int square = 0; square < NUM_PLANES * WORLD_SIZE; square++) _world_maps[square] = tt_Grasslands;
        spell_data_table = spells;
        _units = 0;
        _current_player_idx = 0;
        heroes_services = {};
        shown = Shown{};
        item_cursor_item_idx = -1;
        item_cursor_source = -1;
        Set_Powers();
    }
    void TearDown() override
    {
        heroes_services = {};
        item_powers_loaded = 0;
        prefab_items_loaded = 0;
        World_Test::TearDown();
    }

    // Powers as the rules read them: stat groups, and magic powers 33..64 of group 9.
    static void Set_Powers(void)
    {
        memset(item_powers, 0, sizeof item_powers);
        auto set = [](int p, const char *name, uint16_t mask, uint16_t cost, uint8_t group) {
            snprintf(item_powers[p].name, sizeof item_powers[p].name, "%s", name);
            item_powers[p].type_mask = mask;
            item_powers[p].cost = cost;
            item_powers[p].group = group;
        };
        for (int p = 0; p <= 5; p++) set(p, "Attack", 0x4F, (uint16_t)(50 * (p + 1)), 0);
        for (int p = 6; p <= 11; p++) set(p, "Defense", 0x3FF, (uint16_t)(40 * (p - 5)), 2);
        for (int p = 12; p <= 14; p++) set(p, "To Hit", 0x4F, 100, 1);
        for (int p = 15; p <= 18; p++) set(p, "Movement", 0x3F0, 60, 5);
        for (int p = 19; p <= 24; p++) set(p, "Resistance", 0x3FF, 30, 6);
        for (int p = 25; p <= 28; p++) set(p, "Spell Skill", 0x70, 80, 3);
        for (int p = 29; p <= 32; p++) set(p, "Spell Save", 0x70, 90, 4);
        for (int p = 33; p <= 64; p++) {
            set(p, p == 35 ? "Lightning" : "Power", 0x3FF, 200, 9);
            item_powers[p].powers = 1u << (p - 33);
        }
        set(ITEM_POWER_CHARGES, "Spell Charges", 0x30, 0, 8);
        item_powers_loaded = 1;
        prefab_items_loaded = 1;
        memset(prefab_items, 0, sizeof prefab_items);
    }

    // An item of the type as the item types make it: the place it fits and its first picture from
    // item_type_table, which the world builder cannot see; named "Item" unless the options name it.
    static int16_t Typed_Item(int index, uint8_t type, Item_Build build)
    {
        if (build.name == nullptr) build.name = "Item";
        build.icon = item_type_table[type].first_icon;
        build.slot_type = item_type_table[type].slot_class;
        return Build_Item(index, type, build);
    }

    // The units and heroes these tests build build no road: Build_Unit(0, type, wx, wy, wp, HEROES_UNIT),
    // Build_Hero(0, type, slot, 10, 10, 0, HEROES_UNIT, {.item_slots = {1, 5, 6}}).
    static constexpr Unit_Build HEROES_UNIT = {.road_turns = 0};

    static void Install_Recorder(void)
    {
        Heroes_Services services = {};
        services.warn = Record_Warning;
        services.confirm = Record_Question;
        Heroes_Set_Services(services);
    }
};

}  // namespace heroes_test
