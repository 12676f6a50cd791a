// A small spell table, three wizards and services that script the human's target picks and record
// what the casting shows, for the completion of overland spells.
#pragma once

#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "World_Builder.h"
#include "World_Fixture.h"
#include "magic/Magic_Services.h"
#include "random.h"
#include "world/ALLOC.h"
#include "world/City_Record.h"
#include "world/Player_Record.h"
#include "world/Spell_Data_Record.h"
#include "world/Spell_Ids.h"

// One scripted answer to the target screen. The fixture hands out wx, wy and wp for kind 4 and
// target, a unit or city index, for the other kinds.
struct Cast_Pick {
    int16_t target;
    int16_t wx, wy, wp;
};

// The vectors grow in call order, so a test can compare whole sequences. Assigning Cast_Record{}
// drops leftover picks along with the results.
struct Cast_Record {
    std::deque<Cast_Pick> picks;  // an empty queue cancels
    std::vector<int> kinds;
    std::vector<std::string> messages;  // composed texts, and "record N" for numbered ones
    std::vector<std::string> fizzles;   // the notices' texts
    std::vector<int> summons;
    std::vector<int> squares;
    std::vector<int> city_halves;
    std::vector<int> selected;
    int globals = 0;
    int wizard_screens = 0;
};

// The service lambdas capture nothing, so what they read and record has to be reachable as a
// global.
inline Cast_Record cast_record;

class Cast_Test : public World_Test {
protected:
    void SetUp() override
    {
        World_Test::SetUp();
        memset(spell_data_table, 0, sizeof(Spell_Data_Record) * NUM_SPELLS);
        // Entry 0 stays zeroed, since index 0 stands for no spell.
        for (int16_t spell = 1; spell < NUM_SPELLS; spell++) {
            Spell_Data_Record &record = spell_data_table[spell];
            snprintf(record.name, sizeof record.name, "Spell %d", (int)spell);
            record.magic_realm = (uint8_t)(spell <= 200 ? Spell_Realm(spell) : 5);
            record.casting_cost = 100;
            record.type = 7;  // acts only in battle unless a test says otherwise
        }
        _num_players = 3;
        snprintf(_players[1].name, sizeof _players[1].name, "Ariel");
        snprintf(_players[2].name, sizeof _players[2].name, "Horus");
        _units = 0;
        _cities = 0;
        cast_record = Cast_Record{};
        Magic_Services services = {};
        // The kind is noted before the queue is looked at, so a cancelled screen counts too: one
        // refused pick and then the cancel leave two kinds.
        services.spell_target = [](int16_t kind, int16_t *wx, int16_t *wy, int16_t *wp, int16_t) {
            cast_record.kinds.push_back(kind);
            if (cast_record.picks.empty()) return (int16_t)0;
            Cast_Pick pick = cast_record.picks.front();
            cast_record.picks.pop_front();
            // For a pick {3, 12, 10, 0}, kind 4 receives 12, 10, 0 and another kind receives 3,
            // -1, -1.
            const bool square = kind == 4;
            *wx = square ? pick.wx : pick.target;
            *wy = square ? pick.wy : (int16_t)-1;
            *wp = square ? pick.wp : (int16_t)-1;
            return (int16_t)1;
        };
        services.warn = [](const char *text) { cast_record.messages.push_back(text); };
        services.message_record = [](int16_t record, const char *tail) {
            cast_record.messages.push_back("record " + std::to_string(record) + (*tail ? " " : "") + tail);
        };
        services.fizzle_scene = [](const char *text) { cast_record.fizzles.push_back(text); };
        services.summon_scene = [](int16_t subject, int16_t, int16_t) { cast_record.summons.push_back(subject); };
        services.square_scene = [](int16_t spell, int16_t, int16_t, int16_t, int16_t, void (*)(int16_t)) {
            cast_record.squares.push_back(spell);
        };
        services.city_scene = [](int16_t half, int16_t, int16_t, int16_t) { cast_record.city_halves.push_back(half); };
        services.global_scene = [](int16_t, int16_t) { cast_record.globals++; };
        // Answers 0 without touching the picks, so a test can tell that the wizard screen opened
        // but cannot choose a wizard on it.
        services.target_wizard = [](int16_t) {
            cast_record.wizard_screens++;
            return (int16_t)0;
        };
        services.select_new_unit = [](int16_t unit) { cast_record.selected.push_back(unit); };
        Magic_Set_Services(services);
        // A fixed seed makes the draws repeat from run to run; a test that needs particular draws
        // sets its own.
        Set_Random_Seed(1234);
    }
    void TearDown() override
    {
        magic_services = {};
        World_Test::TearDown();
    }

    // A realm of 255 keeps the one SetUp gave. What the parameter means depends on the type:
    // enchantment bits, an enchantment slot or a unit type.
    static void Set_Spell(int16_t spell, uint8_t type, uint32_t parameter = 0, uint8_t realm = 255)
    {
        Spell_Data_Record &record = spell_data_table[spell];
        record.type = type;
        record.Param_Mask = parameter;
        if (realm != 255) record.magic_realm = realm;
    }
    // Nothing remaining to pay means the next Cast_Spell_Overland completes the spell. The
    // original cost is also the difficulty a fizzle is rolled against, and 0 makes that fizzle
    // certain.
    static void Start_Cast(int16_t player, int16_t spell, int16_t original = 100)
    {
        _players[player].casting_spell_idx = spell;
        _players[player].casting_cost_original = original;
        _players[player].casting_cost_remaining = 0;
    }
    // True once the casting is over, whether the spell took effect, fizzled, was refused or was
    // cancelled.
    static bool Fields_Cleared(int16_t player)
    {
        const Player_Record &p = _players[player];
        return p.casting_spell_idx == 0 && p.casting_cost_original == 0 && p.casting_cost_remaining == 0;
    }
    // The cities the casting tests build: population 4, nothing built.
    static constexpr City_Build CAST_CITY = {.population = 4, .buildings = 0};
};
