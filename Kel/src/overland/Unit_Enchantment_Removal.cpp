/*
 * Takes an enchantment off a unit after a yes/no question, having worked out beforehand whether
 * units on water would be lost. The question's warning and the dismissals afterwards rest on the
 * same kills flag, so they agree. The question goes through a function pointer, which lets a
 * caller answer it without the dialog. The result is read from the unit's owner at the end.
 */
#include "overland/Unit_Enchantment_Removal.h"

#include <cstdio>

#include "Dialog_Boxes.h"
#include "overland/Stack_Orders.h"
#include "overland/Unit_Specials_List.h"
#include "world/ALLOC.h"
#include "world/Army_Queries.h"
#include "world/Movement_Modes.h"
#include "world/Square_Queries.h"
#include "world/Unit_Record.h"
#include "world/Unit_Type_Record.h"
#include "world/Water_Carrying.h"

void Unit_Remove_Enchantment(int16_t unit_idx, uint32_t bits)
{
    if (_UNITS == nullptr || unit_idx < 0 || unit_idx >= UNIT_TABLE_CAPACITY) return;
    // XOR sets a bit that is clear, so pass bits the unit has.
    _UNITS[unit_idx].enchantments ^= bits;
}

int16_t UV_Remove_Unit_Enchantment(int16_t unit_idx, uint32_t bit, char *message)
{
    return UV_Remove_Unit_Enchantment_Asking(unit_idx, bit, message, Confirmation_Box);
}

int16_t UV_Remove_Unit_Enchantment_Asking(int16_t unit_idx, uint32_t bit, char *message,
                                          int16_t (*ask)(const char *text))
{
    const Specials_Label *entry = nullptr;
    for (const Specials_Label &label : _unit_enchantment_data) {
        if (label.mask == bit) entry = &label;
    }
    if (entry == nullptr || !Water_Unit_Alive(unit_idx)) return 0;
    int length =
        snprintf(message, UV_REMOVAL_MESSAGE_SIZE, "Do you wish to turn off the \x02%s\x01 spell?", entry->text);

    bool keeps_afloat = bit == UE_FLIGHT || bit == UE_WATERWALKING || bit == UE_WINDWALKING;
    bool kills = false;
    Square_Army army;
    if (keeps_afloat && On_Water(unit_idx)) {
        Gather_Square_Army(unit_idx, &army);
        // Another transport or wind walker in the army keeps the unit up, so kills stays false.
        if (!Other_Has_Transport(unit_idx, army) && !Other_Has_Wind_Walking(unit_idx, army)) {
            if (bit == UE_FLIGHT) {
                kills = !Unit_Has_WaterTravel(unit_idx) && !Unit_Has_WindWalking(unit_idx);
            } else if (bit == UE_WATERWALKING) {
                kills = !Unit_Has_AirTravel(unit_idx) && !Unit_Has_WindWalking(unit_idx);
            } else {
                // Wind Walking may also hold up others, so who dies is settled unit by unit after
                // the removal.
                kills = true;
            }
        }
    }
    if (kills && length >= 0 && length < UV_REMOVAL_MESSAGE_SIZE) {
        snprintf(message + length, (size_t)(UV_REMOVAL_MESSAGE_SIZE - length), "%s",
                 bit == UE_WINDWALKING ? "  This unit and other units will die if the spell is removed!"
                                       : "  This unit will die if the spell is removed!");
    }

    if (ask(message) != 0) {
        Unit_Remove_Enchantment(unit_idx, bit);
        if (kills) {
            if (bit == UE_WINDWALKING) {
                for (int i = 0; i < army.count; ++i) {
                    // The bit is already gone here, so the former wind walker is tested without it
                    // too.
                    if (!Crosses_Water_Or_Flies(army.list[i])) Dismiss_Unit(army.list[i]);
                }
            } else {
                Dismiss_Unit(unit_idx);
            }
            Select_Stack_At_Summon();
        }
    }
    return _UNITS[unit_idx].owner_idx == -1 ? 1 : 0;
}
