/*
 * Rolls the offers made to the wizards: a merchant's item, a band of mercenaries and a hero for
 * hire. Determine_Offer walks the wizards and calls the Offer_ helpers, which draw against the
 * public chance functions, check for room or gold, and then ask a person through a popup or settle
 * the matter for a computer wizard. Hero candidates come from Pick_Random_Hero, which draws types
 * until one qualifies or the tries run out. The helpers work on the global unit, item and player
 * tables, so a hired band has already raised _units when the hero offer is considered.
 */
#include "heroes/Offers.h"

#include "heroes/Hero_Popups.h"
#include "heroes/Item_Making.h"
#include "random.h"
#include "world/ALLOC.h"
#include "world/Army_Services.h"
#include "world/Item_Record.h"
#include "world/Items.h"
#include "world/Record_Indices.h"
#include "world/Site_Evaluation.h"
#include "world/Spell_Ids.h"
#include "world/Unit_Death.h"
#include "world/Unit_Type_Ids.h"
#include "world/Unit_Type_Record.h"
#include "world/Wizard_Economy.h"

namespace {

// Every hero type but the one Incarnation brings; the ordinary heroes first, then the champions.
constexpr int NUM_OFFERED_HERO_TYPES = ht_Incarnation_Hero;
// Types count from 0, so the first champion's number is also the number of ordinary heroes: 24
// ordinary, and 34 - 24 = 10 champions.
constexpr int NUM_ORDINARY_HERO_TYPES = ht_Champion_1;
constexpr int NUM_CHAMPION_TYPES = NUM_OFFERED_HERO_TYPES - NUM_ORDINARY_HERO_TYPES;
constexpr int16_t OFFER_UNIT_LIMIT = 947;
// Tested again for heroes because mercenaries hired in the same pass may have raised _units since
// the OFFER_UNIT_LIMIT test.
constexpr int16_t HERO_UNIT_LIMIT = 999;
constexpr int16_t MODE_FAMOUS = 1;
constexpr int16_t FAME_FOR_MODE_FAMOUS = 200;
constexpr int CHANCE_CAP = 10;
constexpr int COMPUTER_BONUS = 10;
constexpr int MERCHANT_PRICE_FACTOR = 3;
constexpr int16_t MERCHANT_REQUIREMENT = 12;
constexpr int NUM_REQUIREMENTS = 5;

// The doubling comes before the cap, so a chance of 4 becomes 8 but 6 becomes 10, not 12.
int Famous_Capped(int player_idx, int chance)
{
    if (_players[player_idx].retorts[rtr_Famous]) {
        chance *= 2;
    }
    return chance > CHANCE_CAP ? CHANCE_CAP : chance;
}

// Whether Create_Unit takes every unit of a band of count made one by one for the owner.
bool Band_Fits(int16_t player_idx, int16_t count)
{
    // The unit count as it will stand just before the band's final Create_Unit: 900 units and a
    // band of 3 give 902.
    int32_t last = (int32_t)_units + count - 1;
    if (player_idx != 0 && last > UNIT_SOFT_CAP_COMPUTER) {
        return false;
    }
    return last <= UNIT_SOFT_CAP_ALL && last < UNIT_MAX_IN_USE && _units + count < UNIT_MAX_IN_USE;
}

bool Hero_Qualifies(int16_t player_idx, int16_t hero_type, int fame)
{
    // A negative level marks a hero type that cannot be offered to this wizard.
    if (_HEROES2[player_idx][hero_type].Level < 0) {
        return false;
    }
    const Player_Record &wizard = _players[player_idx];
    const int book_realm = HERO_TYPE_BOOK_REALMS[hero_type];
    if (book_realm != NO_BOOK_REALM && wizard.spellranks[book_realm] <= 0) {
        return false;
    }
    // The fame needed grows by 1 for each 10 of cost above 100, rounded down: a cost of 250 needs
    // fame 15, and so does 259.
    return (_unit_type_table[hero_type].cost - 100) / 10 <= fame;
}

int16_t Draw_Hero_Type(int16_t kind)
{
    switch (kind) {
    // RANDOM(n) draws from 1 to n, hence the -1 to reach types counted from 0.
    case 1: return (int16_t)(RANDOM(NUM_ORDINARY_HERO_TYPES) - 1);
    case 2: return (int16_t)(RANDOM(NUM_CHAMPION_TYPES) + NUM_ORDINARY_HERO_TYPES - 1);
    default: return (int16_t)(RANDOM(NUM_OFFERED_HERO_TYPES) - 1);
    }
}

void Offer_Item(int16_t player_idx, int16_t fame)
{
    if (RANDOM(100) > Merchant_Offer_Chance(player_idx, fame)) {
        return;
    }
    const int16_t requirements[NUM_REQUIREMENTS] = {MERCHANT_REQUIREMENT, MERCHANT_REQUIREMENT, MERCHANT_REQUIREMENT,
                                                    MERCHANT_REQUIREMENT, MERCHANT_REQUIREMENT};
    // The item takes its place in _ITEMS before anyone has agreed to buy it, so the refusals below
    // must give it back with Remove_Item.
    int16_t item_idx = Make_Item(0, requirements, 0);
    if (item_idx < 0 || item_idx >= NUM_ITEMS) {
        return;
    }
    if (_players[player_idx].gold_reserve < MERCHANT_PRICE_FACTOR * (int32_t)_ITEMS[item_idx].cost) {
        Remove_Item(item_idx);
        return;
    }
    // No computer wizard is offered a merchant's item: played by the computer, the human's wizard
    // lets the merchant go as its box would unanswered.
    if (!Person_Plays(player_idx)) {
        Remove_Item(item_idx);
        return;
    }
    // Merchant_Popup takes no argument; the item's index is left in this global before the call.
    GUI_InHeroNaming = item_idx;
    Merchant_Popup();
}

void Offer_Mercenaries(int16_t player_idx, int16_t fame)
{
    if (RANDOM(100) > Mercenary_Offer_Chance(player_idx, fame)) {
        return;
    }
    int16_t count = 0;
    int16_t unit_type = 0;
    int16_t price = 0;
    int16_t level = 0;
    Generate_Mercenaries(player_idx, &count, &unit_type, &price, &level);
    Player_Record &wizard = _players[player_idx];
    // Room and gold are checked before anyone is asked, so an accepted band can be both placed and
    // paid for.
    if (count <= 0 || !Band_Fits(player_idx, count) || wizard.gold_reserve < price) {
        return;
    }
    // A computer wizard has already answered through Generate_Mercenaries.
    int16_t accepted = Person_Plays(player_idx) ? Hire_Merc_Popup(unit_type, count, level, price) : (int16_t)1;
    if (accepted != 1) {
        return;
    }
    const Fortress_Record &fortress = _FORTRESSES[player_idx];
    int created = 0;
    for (int k = 0; k < count; k++) {
        if (!Create_Unit(unit_type, player_idx, fortress.wx, fortress.wy, fortress.wp, UNIT_SOURCE_PLAIN)) {
            break;
        }
        created++;
        // Create_Unit appends to the table, so the new unit is the last one in use.
        int16_t unit_idx = (int16_t)(_units - 1);
        Unit_Record &unit = _UNITS[unit_idx];
        // The clamp keeps the level a valid index into TBL_Experience; level and experience are
        // set together so that they agree.
        int clamped = level < 0 ? 0 : level >= NUM_UNIT_LEVELS ? NUM_UNIT_LEVELS - 1 : level;
        unit.Level = (int8_t)clamped;
        unit.XP = TBL_Experience[clamped];
        unit.Finished = 0;
        // The unit arrives with its full movement and not marked finished, ready to be ordered at
        // once.
        unit.moves2 = unit.moves2_max;
        Evict_Weakest_Unit(unit_idx);
    }
    // Gold is taken only after at least one unit exists, and the reserve does not go below 0.
    if (created > 0) {
        int32_t gold = wizard.gold_reserve - (int32_t)price;
        wizard.gold_reserve = (int16_t)(gold < 0 ? 0 : gold);
        if (Person_Plays(player_idx)) {
            Army_Center_Map(fortress.wx, fortress.wy, fortress.wp);
        }
    }
}

void Offer_Hero(int16_t player_idx, int16_t fame)
{
    if (RANDOM(100) > Hero_Offer_Chance(player_idx, fame) || _units >= HERO_UNIT_LIMIT) {
        return;
    }
    int16_t slot_idx = Hero_Slot_Open(player_idx);
    int16_t hero_type = Pick_Random_Hero(player_idx, 0, 0);
    // Both a free slot and a qualifying type are needed; a negative value for either ends the
    // offer silently.
    if (slot_idx < 0 || hero_type < 0) {
        return;
    }
    if (Person_Plays(player_idx)) {
        Hire_Hero_Popup(slot_idx, hero_type, 0);
    } else {
        AI_Accept_Hero(player_idx, slot_idx, hero_type);
    }
}

}  // namespace

int16_t Merchant_Offer_Chance(int16_t player_idx, int16_t fame)
{
    return Player_Index_Valid(player_idx) ? (int16_t)Famous_Capped(player_idx, fame / 25 + 2) : 0;
}

int16_t Mercenary_Offer_Chance(int16_t player_idx, int16_t fame)
{
    if (!Player_Index_Valid(player_idx)) {
        return 0;
    }
    // The computer's bonus is added after the cap, so its chance can reach 20 where the human's
    // stops at 10.
    return (int16_t)(Famous_Capped(player_idx, fame / 20 + 1) + (player_idx != 0 ? COMPUTER_BONUS : 0));
}

int16_t Hero_Offer_Chance(int16_t player_idx, int16_t fame)
{
    if (!Player_Index_Valid(player_idx)) {
        return 0;
    }
    int chance = Famous_Capped(player_idx, fame / 25 + 3) + (player_idx != 0 ? COMPUTER_BONUS : 0);
    // The divisor rises with every second hero: 1 for none, 2 for one or two, 3 for three or four.
    // A human chance of 5 falls to 2 with one hero.
    return (int16_t)(chance / ((Player_Hero_Count(player_idx) + 1) / 2 + 1));
}

void Determine_Offer(void)
{
    int16_t fame = 0;
    int wizards = Wizard_Count();
    for (int16_t player_idx = 0; player_idx < wizards; player_idx++) {
        // Wizards casting the Spell of Return or without an active fortress get no offers; a hired
        // band is placed at the fortress.
        if (_players[player_idx].casting_spell_idx == spl_Spell_Of_Return || _FORTRESSES[player_idx].active != 1) {
            continue;
        }
        if (player_idx == 0) {
            fame = Player_Fame(0);
            Offer_Item(player_idx, fame);
        }
        if (_units < OFFER_UNIT_LIMIT) {
            Offer_Mercenaries(player_idx, fame);
            Offer_Hero(player_idx, fame);
        }
    }
}

int16_t Pick_Random_Hero(int16_t player_idx, int16_t mode, int16_t kind)
{
    if (!Player_Index_Valid(player_idx)) {
        return -1;
    }
    int fame = mode == MODE_FAMOUS ? FAME_FOR_MODE_FAMOUS : Player_Fame(player_idx);
    int tries_allowed = mode > 0 ? 100 : 10;
    int tries = 0;
    int16_t hero_type = -1;
    bool qualified = false;
    // A second round is reached only by kind 2 when no champion qualified; it then draws among all
    // types. The tries are not reset, so once they are used up that round makes a single draw.
    for (int round = 0; round < 2 && _units < HERO_UNIT_LIMIT; round++) {
        do {
            hero_type = Draw_Hero_Type(kind);
            qualified = Hero_Qualifies(player_idx, hero_type, fame);
            tries++;
        } while (!qualified && tries < tries_allowed);
        if (qualified || kind != 2) {
            break;
        }
        kind = 0;
    }
    // The last type drawn may be one that failed, so it is returned only if it qualified; a full
    // unit table also ends here with -1.
    return qualified ? hero_type : (int16_t)-1;
}

int16_t Player_Hero_Count(int16_t player_idx)
{
    if (!Player_Index_Valid(player_idx)) {
        return 0;
    }
    int16_t count = 0;
    for (int slot_idx = 0; slot_idx < NUM_HERO_SLOTS; slot_idx++) {
        if (_players[player_idx].Heroes[slot_idx].unit_idx >= 0) {
            count++;
        }
    }
    return count;
}

int16_t Player_Dead_Hero_Count(int16_t player_idx)
{
    if (!Player_Index_Valid(player_idx)) {
        return 0;
    }
    int16_t count = 0;
    for (int hero_type = 0; hero_type < NUM_OFFERED_HERO_TYPES; hero_type++) {
        int16_t level = _HEROES2[player_idx][hero_type].Level;
        // A negative level also marks a hero in service, who is alive and must not be counted.
        if (level < 0 && level != HERO_LEVEL_IN_SERVICE) {
            count++;
        }
    }
    return count;
}
