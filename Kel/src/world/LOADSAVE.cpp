/*
 * Turns the world's memory blocks into one flat saved-game image and back, and moves that image to
 * and from files. Saving copies the blocks into a buffer, writes it to the slot's file and then
 * sets the slot's mark in the settings. Loading reads a file into a buffer, checks it, repairs
 * records in that buffer and only then copies it over the world, so a refused file leaves the
 * world as it was. Both directions take their layout from the world-block list, which compile-time
 * checks tie to the SGO offsets used by the check and the repair.
 */
#include "world/LOADSAVE.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Core_Services.h"
#include "STU_File.h"
#include "STU_GRAF.h"
#include "STU_LE.h"
#include "STU_Log.h"
#include "STU_SHA256.h"
#include "STU_Wrappers.h"
#include "world/Army_Services.h"
#include "world/City_Growth.h"
#include "world/LOADER.h"
#include "world/Settings.h"
#include "world/Spell_Data_Record.h"
#include "world/World_Blocks.h"

// File name for the next Load_SAVE_GAM in place of the slot's own. Only the pointer is kept, so
// the text must live until that load, which sets this back to null.
const char *g_load_save_gam_name_override = nullptr;

// Reason for the last refused load, empty when there was none. The extra 512 bytes leave room for
// the message around a path of full length.
static char m_load_refusal[GRAF_PATH_MAX + 512];

// ---- the image ----
// The blocks of the image are the world-block list, in its order and without gaps.
static_assert(World_Block_Offset(WB_NUM_PLAYERS) == SGO_NUM_PLAYERS);
// The check and the repair address the image by SGO offsets, while reading and writing go by the
// block list. If the two drifted apart, the check would look at other bytes than those loaded.
static_assert(World_Block_Offset(WB_LANDSIZE) == SGO_LANDSIZE);
static_assert(World_Block_Offset(WB_MAGIC) == SGO_MAGIC);
static_assert(World_Block_Offset(WB_DIFFICULTY) == SGO_DIFFICULTY);
static_assert(World_Block_Offset(WB_CITIES_COUNT) == SGO_CITIES_COUNT);
static_assert(World_Block_Offset(WB_UNITS_COUNT) == SGO_UNITS_COUNT);
static_assert(World_Block_Offset(WB_TURN) == SGO_TURN);
static_assert(World_Block_Offset(WB_UNIT) == SGO_UNIT);
static_assert(World_Block_Offset(WB_PLAYERS) == SGO_PLAYERS);
static_assert(World_Block_Offset(WB_WORLD_MAPS) == SGO_WORLD_MAPS);
static_assert(World_Block_Offset(WB_GRID_LAND) == SGO_GRID_LAND);
static_assert(World_Block_Offset(WB_GRID_SEA) == SGO_GRID_SEA);
static_assert(World_Block_Offset(WB_LANDMASSES) == SGO_LANDMASSES);
static_assert(World_Block_Offset(WB_NODES) == SGO_NODES);
static_assert(World_Block_Offset(WB_FORTRESSES) == SGO_FORTRESSES);
static_assert(World_Block_Offset(WB_TOWERS) == SGO_TOWERS);
static_assert(World_Block_Offset(WB_LAIRS) == SGO_LAIRS);
static_assert(World_Block_Offset(WB_ITEMS) == SGO_ITEMS);
static_assert(World_Block_Offset(WB_CITIES) == SGO_CITIES);
static_assert(World_Block_Offset(WB_UNITS) == SGO_UNITS);
static_assert(World_Block_Offset(WB_TERRAIN_SPECIALS) == SGO_TERRAIN_SPECIALS);
static_assert(World_Block_Offset(WB_SQUARE_EXPLORED) == SGO_SQUARE_EXPLORED);
static_assert(World_Block_Offset(WB_MOVEMENT_MAPS) == SGO_MOVEMENT_MAPS);
static_assert(World_Block_Offset(WB_EVENTS) == SGO_EVENTS);
static_assert(World_Block_Offset(WB_SQUARE_FLAGS) == SGO_SQUARE_FLAGS);
static_assert(World_Block_Offset(WB_GRAND_VIZIER) == SGO_GRAND_VIZIER);
static_assert(World_Block_Offset(WB_PREFAB_ITEMS) == SGO_PREFAB_ITEMS);
static_assert(World_Block_Offset(WB_HERO_NAMES) == SGO_HERO_NAMES);
static_assert(SGO_HERO_NAMES == SAVE_GAM_SIZE_NO_HERO_NAMES);
// The offset of the block after the last is the total size, so this also catches a block added at
// the end without a new image size.
static_assert(World_Block_Offset(NUM_WORLD_BLOCKS) == SAVE_GAM_SIZE);
// The hero names are the last block: the short form ends where they begin.
static_assert(WB_HERO_NAMES == NUM_WORLD_BLOCKS - 1);

// Takes two pointers, the units and the last player's heroes, as the sign that the world blocks
// exist.
static int World_Allocated(void) { return _UNITS != nullptr && _HEROES2[NUM_PLAYERS - 1] != nullptr; }

// The buffer must hold SAVE_GAM_SIZE bytes and the world must be allocated; neither is tested
// here. The long form, with hero names, is what gets written.
void Save_Game_Write_Image(uint8_t *image)
{
    for (int id = 0; id < NUM_WORLD_BLOCKS; id++) {
        memcpy(image + World_Block_Offset(id), World_Block_Data((World_Block_Id)id), World_Block_Bytes(id));
    }
}

// Gives the SHA-256 of the image as 64 hex digits and a terminator, hence the 65 bytes. Without a
// world the text is "none", so the caller has a valid string either way.
void Save_Game_Digest(char out[65])
{
    snprintf(out, 65, "none");
    if (!World_Allocated()) return;
    // Not a destructible object: a recording stopped by an exit handler still takes a digest.
    static uint8_t image[SAVE_GAM_SIZE];
    // The digest covers the same bytes a save would write, so two worlds with equal blocks give
    // equal digests. The static buffer is shared by all calls, so they must not overlap.
    Save_Game_Write_Image(image);
    SHA256_State state;
    STU_SHA256_Init(&state);
    STU_SHA256_Update(&state, image, sizeof image);
    STU_SHA256_Final_Hex(&state, out);
}

// Overwrites the whole world with the image. It checks no values, so Save_Game_Check_Image must
// have accepted the image first; any size below SAVE_GAM_SIZE is taken as the short form.
void Save_Game_Read_Image(const uint8_t *image, size_t size)
{
    for (int id = 0; id < NUM_WORLD_BLOCKS; id++) {
        if (id == WB_HERO_NAMES && size < (size_t)SAVE_GAM_SIZE) {
            // The short form ends before this block. Zeroing it keeps the hero names of the
            // previously loaded world from surviving into this one.
            World_Block_Fill(WB_HERO_NAMES, 0);
            continue;
        }
        memcpy(World_Block_Data((World_Block_Id)id), image + World_Block_Offset(id), World_Block_Bytes(id));
        if (id == WB_GRID_SEA) {
            STU_LOG(SEV_INFO, LC_GENERAL, "[connectivity_grids] event=load  (after stu_fread for both tables)");
        }
    }
}

// One record of a block of an image, copied out for checking (the image has no alignment).
template <typename Record> static Record Image_Record(const uint8_t *image, int32_t block_offset, int index)
{
    // Copying the bytes into a local record avoids reading a multi-byte field through a misaligned
    // pointer. Changes to the returned copy don't reach the image.
    Record record;
    memcpy(&record, image + block_offset + (size_t)index * sizeof(Record), sizeof(Record));
    return record;
}

// ---- checks ----
static int Refuse(char *why, int why_size, const char *format, ...)
{
    // Formats the reason, cut to why_size, and returns 0 so that a check can report and fail in a
    // single return statement.
    va_list args;
    va_start(args, format);
    vsnprintf(why, (size_t)why_size, format, args);
    va_end(args);
    return 0;
}

// Tests only the upper bounds, so the coordinates passed in must not be negative.
static int Square_In_World(int wx, int wy, int wp) { return wx < WORLD_WIDTH && wy < WORLD_HEIGHT && wp < NUM_PLANES; }

// -1 is the mark for an empty item place; any other value must index the item table.
static int Item_Index_Valid(int16_t item_idx) { return item_idx == -1 || (item_idx >= 0 && item_idx < NUM_ITEMS); }

static int Spell_Number_Valid(int16_t spell_idx) { return spell_idx >= 0 && spell_idx < NUM_SPELLS; }

// The spell being researched is stored negated while the player has still to choose the next one
// (-214..-1); the end of turn can save a game in that state.
static int Research_Spell_Valid(int16_t spell_idx)
{
    // With NUM_SPELLS as the limit on both sides, spell n is accepted as n or -n. 0 counts as a
    // valid number through the first test.
    return Spell_Number_Valid(spell_idx) || (spell_idx < 0 && spell_idx > -NUM_SPELLS);
}

// Returns 1 for a usable image and 0 at the first fault, with the reason in why; on success why is
// left untouched. The order matters: the size comes first because every later read relies on it,
// then the counts, because they bound the loops over units and cities. Nothing in the image is
// changed.
int Save_Game_Check_Image(const uint8_t *image, size_t size, char *why, int why_size)
{
    if (size != (size_t)SAVE_GAM_SIZE && size != (size_t)SAVE_GAM_SIZE_NO_HERO_NAMES) {
        return Refuse(why, why_size, "the file has %zu bytes, expected %d (or %d without hero names)", size,
                      SAVE_GAM_SIZE, SAVE_GAM_SIZE_NO_HERO_NAMES);
    }
    int16_t num_players = LE_I16(image + SGO_NUM_PLAYERS);
    int16_t landsize = LE_I16(image + SGO_LANDSIZE);
    int16_t magic = LE_I16(image + SGO_MAGIC);
    int16_t difficulty = LE_I16(image + SGO_DIFFICULTY);
    int16_t cities = LE_I16(image + SGO_CITIES_COUNT);
    int16_t units = LE_I16(image + SGO_UNITS_COUNT);
    int16_t unit = LE_I16(image + SGO_UNIT);
    int16_t turn = LE_I16(image + SGO_TURN);
    // The neutral player (index 5) is never one of the wizards: its spell bytes hold other arrays.
    if (num_players < 0 || num_players > NEUTRAL_PLAYER_IDX) {
        return Refuse(why, why_size, "_num_players = %d, expected 0..%d", num_players, NEUTRAL_PLAYER_IDX);
    }
    if (landsize < 0 || landsize > 2 || magic < 0 || magic > 2 || difficulty < 0 || difficulty > 4) {
        return Refuse(why, why_size, "_landsize/_magic/_difficulty = %d/%d/%d, expected 0..2/0..2/0..4", landsize,
                      magic, difficulty);
    }
    if (cities < 0 || cities > NUM_CITIES) {
        return Refuse(why, why_size, "_cities = %d, expected 0..%d", cities, NUM_CITIES);
    }
    // units bounds the loop over unit records here and in the repair, and also the hero slots of
    // the wizards below.
    if (units < 0 || units > UNIT_MAX_IN_USE) {
        return Refuse(why, why_size, "_units = %d, expected 0..%d", units, UNIT_MAX_IN_USE);
    }
    // The current unit is held only to the size of the record array, not to the number of units in
    // use; -1 is accepted as well.
    if (unit < -1 || unit >= UNIT_SAVE_RECORDS) {
        return Refuse(why, why_size, "_unit = %d, expected -1..%d", unit, UNIT_SAVE_RECORDS - 1);
    }
    if (turn < 0) {
        return Refuse(why, why_size, "_turn = %d, expected 0..32767", turn);
    }

    for (int i = 0; i < units; i++) {
        Unit_Record unit_record = Image_Record<Unit_Record>(image, SGO_UNITS, i);
        // Tested before the owner, so even a dead unit within the count must have a valid type.
        // Its square and hero slot are not looked at.
        if (unit_record.type >= NUM_UNIT_TYPES) {
            return Refuse(why, why_size, "unit %d has type %d, expected 0..%d", i, unit_record.type,
                          NUM_UNIT_TYPES - 1);
        }
        if (unit_record.owner_idx < 0 || unit_record.owner_idx >= NUM_PLAYERS) {
            continue;  // dead, removed at the next compaction
        }
        if (!Square_In_World(unit_record.wx, unit_record.wy, unit_record.wp)) {
            return Refuse(why, why_size, "unit %d stands at (%d,%d,%d), outside the world", i, unit_record.wx,
                          unit_record.wy, unit_record.wp);
        }
        if (unit_record.Hero_Slot < -1 || unit_record.Hero_Slot >= NUM_HERO_SLOTS) {
            return Refuse(why, why_size, "unit %d has hero slot %d, expected -1..%d", i, unit_record.Hero_Slot,
                          NUM_HERO_SLOTS - 1);
        }
    }

    for (int i = 0; i < cities; i++) {
        City_Record city = Image_Record<City_Record>(image, SGO_CITIES, i);
        // Unlike a unit, a city has no skipped state: each one within the count needs an owner
        // from 0 to NUM_PLAYERS - 1.
        if (city.owner_idx < 0 || city.owner_idx >= NUM_PLAYERS || !Square_In_World(city.wx, city.wy, city.wp) ||
            city.race >= 14 || city.size > 5) {
            return Refuse(why, why_size, "city %d has owner %d, square (%d,%d,%d), race %d, size %d out of range", i,
                          city.owner_idx, city.wx, city.wy, city.wp, city.race, city.size);
        }
    }

    for (int player_idx = 0; player_idx < NUM_PLAYERS; player_idx++) {
        Player_Record player = Image_Record<Player_Record>(image, SGO_PLAYERS, player_idx);
        // Wizards are the first num_players records. With num_players = 3, players 0 to 2 get all
        // the tests, while the others get only the hero slot and vault tests.
        int wizard = player_idx < num_players;
        for (int slot = 0; slot < NUM_HERO_SLOTS; slot++) {
            const Hero_Slot_Record &hero = player.Heroes[slot];
            // A wizard's hero must be a unit in use: with 200 units the slot may hold -1 to 199.
            // For the other players any index inside the saved unit array is accepted.
            int limit = wizard ? units : UNIT_SAVE_RECORDS;
            if (hero.unit_idx < -1 || hero.unit_idx >= limit) {
                return Refuse(why, why_size, "player %d hero slot %d holds unit %d, expected -1..%d", player_idx, slot,
                              hero.unit_idx, limit - 1);
            }
            // An empty slot (-1) holds no hero whatever its other bytes say; its item places are
            // never read, so stale values there do not make the file unusable.
            for (int k = 0; hero.unit_idx != -1 && k < 3; k++) {
                if (!Item_Index_Valid(hero.Items[k])) {
                    return Refuse(why, why_size, "player %d hero slot %d holds item %d, expected -1..%d", player_idx,
                                  slot, hero.Items[k], NUM_ITEMS - 1);
                }
            }
        }
        // The vault is tested for all players, including those that are no wizards, because this
        // loop comes before the early continue.
        for (int k = 0; k < 4; k++) {
            if (!Item_Index_Valid(player.Vault_Items[k])) {
                return Refuse(why, why_size, "player %d vault holds item %d, expected -1..%d", player_idx,
                              player.Vault_Items[k], NUM_ITEMS - 1);
            }
        }
        if (!wizard) {
            continue;
        }
        if (player.wizard_id >= 14 || player.banner_id > 5) {
            return Refuse(why, why_size, "player %d has portrait %d and banner %d, expected 0..13 and 0..5", player_idx,
                          player.wizard_id, player.banner_id);
        }
        // Only the researched spell may be negative; the spell being cast must be a plain number
        // from 0 up.
        int spells_ok =
            Spell_Number_Valid(player.casting_spell_idx) && Research_Spell_Valid(player.researching_spell_idx);
        for (int k = 0; k < 8; k++) {
            // Keeping the earlier result in the test means one bad entry among the eight can't be
            // hidden by a later good one.
            spells_ok = spells_ok && Spell_Number_Valid(player.research_spells[k]);
        }
        if (!spells_ok) {
            return Refuse(why, why_size, "player %d names a spell outside 0..%d", player_idx, NUM_SPELLS - 1);
        }
    }

    // The rules index the terrain table (NUM_TERRAIN_STATS records) by a square's raw terrain value.
    for (int square = 0; square < NUM_PLANES * WORLD_SIZE; square++) {
        // Terrain values are two-byte words, stored plane after plane and row after row within a
        // plane. That is why the message gets the plane by dividing by WORLD_SIZE, and the row and
        // column from the remainder.
        int16_t terrain = LE_I16(image + SGO_WORLD_MAPS + 2 * square);
        if (terrain < 0 || terrain >= NUM_TERRAIN_STATS) {
            return Refuse(why, why_size, "square (%d,%d,%d) has terrain %d, expected 0..%d", square % WORLD_WIDTH,
                          square % WORLD_SIZE / WORLD_WIDTH, square / WORLD_SIZE, terrain, NUM_TERRAIN_STATS - 1);
        }
    }

    for (int i = 0; i < NUM_ITEMS; i++) {
        Item_Record item = Image_Record<Item_Record>(image, SGO_ITEMS, i);
        // A record with a cost below 1 is free, so a stale spell number in it doesn't make the
        // file unusable.
        if (item.cost > 0 && item.Spell >= NUM_SPELLS) {
            return Refuse(why, why_size, "item %d carries spell %d, expected 0..%d", i, item.Spell, NUM_SPELLS - 1);
        }
    }
    for (int i = 0; i < NUM_NODES; i++) {
        Node_Record node = Image_Record<Node_Record>(image, SGO_NODES, i);
        // The power is compared with NODE_MAX_AURA before it serves as the loop limit below, so
        // the aura arrays are not read past their end. Owner -1 is accepted.
        int ok = Square_In_World(node.wx, node.wy, node.wp) && node.power <= NODE_MAX_AURA && node.owner_idx >= -1 &&
                 node.owner_idx < NUM_PLAYERS;
        // ok in the condition skips the loop when the first test failed, and ends it at the first
        // aura square off the map.
        for (int k = 0; ok && k < node.power; k++) {
            ok = node.Aura_Xs[k] < WORLD_WIDTH && node.Aura_Ys[k] < WORLD_HEIGHT;
        }
        if (!ok) {
            return Refuse(why, why_size, "node %d has a square, owner or aura out of range", i);
        }
    }
    for (int i = 0; i < NUM_FORTRESSES; i++) {
        // Four bytes a fortress: column, row and plane, then a byte that is not tested.
        const uint8_t *fortress = image + SGO_FORTRESSES + i * 4;
        if (!Square_In_World(fortress[0], fortress[1], fortress[2])) {
            return Refuse(why, why_size, "fortress %d stands at (%d,%d,%d), outside the world", i, fortress[0],
                          fortress[1], fortress[2]);
        }
    }
    for (int i = 0; i < NUM_TOWERS; i++) {
        const uint8_t *tower = image + SGO_TOWERS + i * 4;
        // The byte is read as signed, so 0xFF becomes -1, which is accepted; unsigned it would be
        // 255 and fail the owner test.
        int8_t owner = (int8_t)tower[2];
        // Only the column and row are taken from a tower record; the constant plane 0 lets the
        // shared square test be used.
        if (!Square_In_World(tower[0], tower[1], 0) || owner < -1 || owner >= NUM_PLAYERS) {
            return Refuse(why, why_size, "tower %d has square (%d,%d) or owner %d out of range", i, tower[0], tower[1],
                          owner);
        }
    }
    for (int i = 0; i < NUM_LAIRS; i++) {
        Lair_Record lair = Image_Record<Lair_Record>(image, SGO_LAIRS, i);
        // Both guardian types are tested whatever else the lair holds, so even an unused guardian
        // field must hold a valid unit type.
        if (!Square_In_World(lair.wx, lair.wy, lair.wp) || lair.type >= NUM_LAIR_TYPES ||
            lair.guard1_unit_type >= NUM_UNIT_TYPES || lair.guard2_unit_type >= NUM_UNIT_TYPES) {
            return Refuse(why, why_size, "lair %d has a square, type or guardian type out of range", i);
        }
    }
    return 1;
}

// Highest level of any unit (heroes; normal units stop lower).
constexpr int UNIT_LEVEL_MAX = 8;

// Corrects values in the buffer that the check lets through but the rules could not use, logs each
// one and returns how many records were changed. It is meant for an image that has passed the
// check: the replacement squares come from the unit's own position, which that check has held to
// the map.
int Save_Game_Repair_Image(uint8_t *image, size_t size)
{
    // Size and counts are tested again so that a call on an unchecked image stays inside the
    // buffer. The short form is enough, as only units and cities are touched.
    if (size < (size_t)SAVE_GAM_SIZE_NO_HERO_NAMES) return 0;
    int16_t units = LE_I16(image + SGO_UNITS_COUNT);
    if (units < 0 || units > UNIT_MAX_IN_USE) return 0;
    int repairs = 0;
    for (int i = 0; i < units; i++) {
        uint8_t *at = image + SGO_UNITS + (size_t)i * sizeof(Unit_Record);
        Unit_Record unit;
        memcpy(&unit, at, sizeof unit);
        if (unit.owner_idx < 0 || unit.owner_idx >= NUM_PLAYERS) continue;
        // Kept to tell afterwards whether anything changed. A unit with both a bad destination and
        // a bad level logs two lines but counts as one repair.
        Unit_Record was = unit;
        // Lines and tables are indexed by these: a square off the map, or a level past the
        // tables, would lead the rules out of their arrays.
        if (unit.dst_wx >= WORLD_WIDTH || unit.dst_wy >= WORLD_HEIGHT) {
            STU_LOG(SEV_WARN, LC_LOADSAVE, "saved game: unit %d goes to (%d,%d), off the map; it stays at (%d,%d)", i,
                    unit.dst_wx, unit.dst_wy, unit.wx, unit.wy);
            // A destination equal to the unit's own square leaves it nowhere to go.
            unit.dst_wx = unit.wx;
            unit.dst_wy = unit.wy;
        }
        // -1 means no road is being built. A value such as -5 becomes -1 here, which makes the
        // next test skip the unit's road start.
        if (unit.Rd_Constr_Left < -1) {
            STU_LOG(SEV_WARN, LC_LOADSAVE, "saved game: unit %d has road turns %d; it builds no road", i,
                    unit.Rd_Constr_Left);
            unit.Rd_Constr_Left = -1;
        }
        // The road start matters only while a road is being built, so an idle unit's leftover
        // coordinates are neither reported nor changed.
        if (unit.Rd_Constr_Left != -1 && (unit.Rd_From_X >= WORLD_WIDTH || unit.Rd_From_Y >= WORLD_HEIGHT)) {
            STU_LOG(
                SEV_WARN, LC_LOADSAVE,
                "saved game: unit %d builds a road from (%d,%d), off the map; the road starts at its square (%d,%d)", i,
                unit.Rd_From_X, unit.Rd_From_Y, unit.wx, unit.wy);
            unit.Rd_From_X = unit.wx;
            unit.Rd_From_Y = unit.wy;
        }
        if (unit.Level < 0 || unit.Level > UNIT_LEVEL_MAX) {
            // Picks the nearest valid level: -3 becomes 0 and 12 becomes 8.
            int level = unit.Level < 0 ? 0 : UNIT_LEVEL_MAX;
            STU_LOG(SEV_WARN, LC_LOADSAVE, "saved game: unit %d has level %d, expected 0..%d; level %d is used", i,
                    unit.Level, UNIT_LEVEL_MAX, level);
            unit.Level = (int8_t)level;
        }
        // Untouched records are not written back, so their bytes in the image stay exactly as
        // read.
        if (memcmp(&unit, &was, sizeof unit) != 0) {
            memcpy(at, &unit, sizeof unit);
            repairs++;
        }
    }
    int16_t cities = LE_I16(image + SGO_CITIES_COUNT);
    // The unit repairs already made still count, so the result is their number, not 0.
    if (cities < 0 || cities > NUM_CITIES) return repairs;
    for (int i = 0; i < cities; i++) {
        uint8_t *at = image + SGO_CITIES + (size_t)i * sizeof(City_Record);
        City_Record city;
        memcpy(&city, at, sizeof city);
        // The rules take size class 0 for an outpost, which has no people: a town stored with it
        // (world generation once gave neutral towns of 2 or 3 people that class) would be razed
        // when taken and shown as an outpost.
        if (city.size != 0 || city.population == 0) continue;
        // Derived from the population, which is taken as correct; the stored class is the field
        // that gets replaced.
        const int16_t size = City_Size_Class(city.population);
        // The name may fill its whole field without a terminator, so its length is bounded by the
        // field size before printing.
        STU_LOG(SEV_WARN, LC_LOADSAVE,
                "saved game: city %d (%.*s) has %d people but size class 0, an outpost's; size class %d is used", i,
                (int)strnlen(city.name, sizeof city.name), city.name, city.population, size);
        city.size = (uint8_t)size;
        memcpy(at, &city, sizeof city);
        repairs++;
    }
    return repairs;
}

// ---- files ----
static void Save_Game_File_Name(int16_t slot, char *name, int size)
{
    // Slots count from 0 and file names from 1: slot 0 is SAVE1.GAM. The test slot has a name of
    // its own.
    if (slot == SAVE_GAM_SLOT_TEST) {
        snprintf(name, (size_t)size, "SAVETEST.GAM");
    } else {
        snprintf(name, (size_t)size, "SAVE%d.GAM", slot + 1);
    }
}

void LOADSAVE_Warn_Player(const char *text) { Army_Warn_Player(text); }

namespace {

// Every save that fails ends here: why, with the file, in the log and, in a run without a window,
// once on standard error; said_there when what met the failure said it there already (the file
// layer a failed write, the keeping a file it could not keep, the start a user folder too long for
// its files' paths). Then the player is told.
int16_t Save_Failed(const char *path, const char *why, bool said_there, const char *player_text)
{
    STU_LOG(SEV_ERROR, LC_LOADSAVE, "Save_SAVE_GAM() could not save to \"%s\" (%s); the game was not saved", path, why);
    if (!said_there) STU_File_Say_On_Stderr(path, why);
    LOADSAVE_Warn_Player(player_text);
    return 0;
}

constexpr const char *SAVE_FAILED_TEXT =
    "The game could not be saved. Your earlier saved game in this slot is unchanged.";

}  // namespace

// Returns 1 when the game was written, 0 otherwise. The tests run before the file is touched, and
// the slot mark is set last, so a failed save never marks a slot as filled.
int16_t Save_SAVE_GAM(int16_t slot)
{
    char file_name[32];
    // The slots from SAVE_GAM_SLOT_TEST to SAVE_GAM_SLOT_CONTINUE are allowed. This refusal is
    // only logged; unlike the failures further down, it doesn't warn the player.
    if (slot < SAVE_GAM_SLOT_TEST || slot > SAVE_GAM_SLOT_CONTINUE || !World_Allocated()) {
        STU_LOG(SEV_ERROR, LC_LOADSAVE, "Save_SAVE_GAM() called for slot %d; the game was not saved", slot);
        return 0;
    }
    Save_Game_File_Name(slot, file_name, (int)sizeof(file_name));
    char path[GRAF_PATH_MAX];
    // Never saved under a cut name, where it could take another slot's place.
    if (STU_GRAF_User_Path(file_name, path, (int)sizeof(path)) == STU_GRAF_PATH_TOO_LONG)
        return Save_Failed(file_name, "its path in the user-data folder is too long", true,
                           "The game could not be saved: the name of your Tolva data folder is too long.");
    char reason[256];
    // Only the state -1, a file that exists but can't be read, stops the save here; the other
    // states go on.
    if (STU_GRAF_User_File_State(file_name, reason, sizeof reason) == -1) {
        // A saved game that cannot be read is still the player's: it is never written over.
        const std::string why = std::string("it exists but cannot be read: ") + reason + "; it is left as it is";
        return Save_Failed(path, why.c_str(), false, SAVE_FAILED_TEXT);
    }
    std::vector<uint8_t> image(SAVE_GAM_SIZE);
    Save_Game_Write_Image(image.data());
    // Has to come before the write, which replaces the earlier file. When keeping fails, the
    // function returns with that file still in place.
    if (!STU_GRAF_Keep_User_File(file_name, image.data(), image.size()))
        return Save_Failed(path, "it could not be kept first", true, SAVE_FAILED_TEXT);
    // The image replaces the file in one step or not at all, which is what lets the message
    // promise that the earlier save is unchanged. The failure text is fetched at once, before
    // another file operation can replace it.
    if (!STU_Write_File_Atomic(path, image.data(), image.size()))
        return Save_Failed(path, STU_File_Last_Failure(), true, SAVE_FAILED_TEXT);
    // Slots outside this range, such as the test slot, have no mark in the settings.
    if (slot >= 0 && slot < GAME_SETTINGS_MARKED_SLOTS) {
        magic_set.words[GAME_SETTINGS_SLOT_MARK_WORD + slot] = 1;
        // The game is already on disk at this point, so a settings failure is only logged and the
        // save still returns 1.
        if (!Write_MAGIC_SET_User()) {
            STU_LOG(SEV_ERROR, LC_LOADSAVE,
                    "Save_SAVE_GAM() could not save \"RAROZ.SET\" (%s); the settings were not saved",
                    Write_MAGIC_SET_User_Failure());
        }
    }
    return 1;
}

// The text lives in a static buffer: it stays valid, but the next load clears or replaces it.
const char *Load_SAVE_GAM_Refusal(void) { return m_load_refusal; }

// Stores the reason for Load_SAVE_GAM_Refusal, logs it and returns 0 as the load's result. The
// finished text is logged through "%s", so a percent sign in a file name is not taken as a format.
static int16_t Refuse_Load(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    vsnprintf(m_load_refusal, sizeof(m_load_refusal), format, args);
    va_end(args);
    STU_LOG(SEV_ERROR, LC_LOADSAVE, "%s", m_load_refusal);
    return 0;
}

namespace {

// Outcomes of Read_Save_Image. Only SAVE_READ_WHOLE means the bytes form a checked image; the
// others let each caller word its own message.
enum Save_Read {
    SAVE_READ_WHOLE,
    SAVE_READ_UNOPENED,
    SAVE_READ_NOT_REGULAR,
    SAVE_READ_FAILED,
    SAVE_READ_TOO_LARGE,
    SAVE_READ_NO_GAME
};

// Reads and checks the saved game's file whole, adopting nothing; why holds the system's reason
// (or the check's) when it is not SAVE_READ_WHOLE; for SAVE_READ_NOT_REGULAR what stands there
// ("is not a regular file (a socket)"), looked up where the open looked, in any case of the name.
Save_Read Read_Save_Image(const char *file_name, std::vector<unsigned char> &bytes, char *why, size_t why_size)
{
    // Emptied first because the too-large outcome returns without writing a reason.
    why[0] = '\0';
    FILE *stream = STU_GRAF_Open_User(file_name, "rb");
    if (stream == nullptr) {
        // Copied at once, since any later library call may change errno.
        const int error = errno;
        if (error == STU_NOT_REGULAR) {
            char path[GRAF_PATH_MAX];
            // Only a name without either kind of slash is looked up in the user folder. A name
            // with a directory part, or one whose lookup fails, is described as given.
            const bool bare = strchr(file_name, '/') == nullptr && strchr(file_name, '\\') == nullptr;
            const bool placed = bare && STU_GRAF_User_Path(file_name, path, (int)sizeof path) >= 0;
            snprintf(why, why_size, "%s", stu_not_regular_text(placed ? path : file_name));
            return SAVE_READ_NOT_REGULAR;
        }
        snprintf(why, why_size, "%s", stu_open_error_text(error));
        return SAVE_READ_UNOPENED;
    }
    // One byte past the largest saved game tells a file too large without reading all of it.
    int read_ok = STU_Read_Stream_At_Most(stream, bytes, (size_t)SAVE_GAM_SIZE + 1);
    // Saved before fclose, which can set errno itself and so hide the reason for the failed read.
    const int read_error = errno;
    fclose(stream);
    if (!read_ok) {
        snprintf(why, why_size, "%s", stu_open_error_text(read_error));
        return SAVE_READ_FAILED;
    }
    // The read stops at SAVE_GAM_SIZE + 1 bytes, so a larger file shows up here as exactly one
    // byte too many. Files too short fall to the size test in the check.
    if (bytes.size() > (size_t)SAVE_GAM_SIZE) return SAVE_READ_TOO_LARGE;
    if (!Save_Game_Check_Image(bytes.data(), bytes.size(), why, (int)why_size)) return SAVE_READ_NO_GAME;
    return SAVE_READ_WHOLE;
}

}  // namespace

// Tells whether a file could be loaded without touching the world or the stored refusal text. It
// returns 1 and leaves why alone for a usable file, else 0 with a phrase meant to follow the
// file's name. Repairs are not made or mentioned, so a file that needs them also gives 1.
int Load_SAVE_GAM_Check_File(const char *file_name, char *why, size_t why_size)
{
    std::vector<unsigned char> bytes;
    char reason[256];
    switch (Read_Save_Image(file_name, bytes, reason, sizeof reason)) {
    case SAVE_READ_WHOLE: return 1;
    case SAVE_READ_UNOPENED: snprintf(why, why_size, "cannot be opened (%s)", reason); break;
    case SAVE_READ_NOT_REGULAR: snprintf(why, why_size, "%s", reason); break;
    case SAVE_READ_FAILED: snprintf(why, why_size, "cannot be read (%s)", reason); break;
    case SAVE_READ_TOO_LARGE: snprintf(why, why_size, "is no saved game: larger than %d bytes", SAVE_GAM_SIZE); break;
    // Stands for SAVE_READ_NO_GAME, where the reason is the text written by Save_Game_Check_Image.
    default: snprintf(why, why_size, "is no saved game: %s", reason); break;
    }
    return 0;
}

// Returns 1 when the world now holds the saved game, 0 when it was refused, with the reason kept
// for Load_SAVE_GAM_Refusal. All refusals happen while the file's bytes are still in a local
// buffer, so the running world changes only in the final copy.
int16_t Load_SAVE_GAM(int16_t slot)
{
    // Cleared at the start so that a successful load doesn't leave the reason of an earlier
    // refusal behind.
    m_load_refusal[0] = '\0';
    STU_LOG(SEV_INFO, LC_LOADSAVE, "Load_SAVE_GAM _unit BEFORE = %d", _unit);
    STU_LOG(SEV_INFO, LC_LOADSAVE,
            "[--load] USE Load_SAVE_GAM: save_gam_idx=%d  g_load_save_gam_name_override=%p \"%s\"", slot,
            (void *)g_load_save_gam_name_override,
            g_load_save_gam_name_override != nullptr ? g_load_save_gam_name_override : "(null)");
    char file_name[GRAF_PATH_MAX];
    if (g_load_save_gam_name_override != nullptr) {
        const char *name = g_load_save_gam_name_override;
        // Cleared before anything can fail, so the name serves one load only: after a refusal the
        // next call goes by its slot again.
        g_load_save_gam_name_override = nullptr;
        // Never a cut name, which could open another file.
        if (strlen(name) >= sizeof(file_name))
            return Refuse_Load("Load_SAVE_GAM() refused a name longer than the %d characters a path may have: \"%s\"",
                               (int)sizeof(file_name) - 1, name);
        snprintf(file_name, sizeof(file_name), "%s", name);
    } else {
        Save_Game_File_Name(slot, file_name, (int)sizeof(file_name));
    }
    STU_LOG(SEV_INFO, LC_LOADSAVE,
            "[--load] RESOLVED Load_SAVE_GAM: file_name=\"%s\"  save_gam_idx=%d  (override now %s)", file_name, slot,
            g_load_save_gam_name_override != nullptr ? "STILL SET" : "consumed/NULL");

    // The final copy writes through the world's block pointers, so without an allocated world
    // there is nowhere to load to.
    if (!World_Allocated()) {
        return Refuse_Load("Load_SAVE_GAM() refused \"%s\": the world is not allocated", file_name);
    }
    std::vector<unsigned char> bytes;
    char why[256];
    switch (Read_Save_Image(file_name, bytes, why, sizeof why)) {
    case SAVE_READ_WHOLE: break;
    case SAVE_READ_UNOPENED: return Refuse_Load("Load_SAVE_GAM() failed to open file \"%s\" (%s)", file_name, why);
    case SAVE_READ_NOT_REGULAR: return Refuse_Load("Load_SAVE_GAM() refused \"%s\": it %s", file_name, why);
    case SAVE_READ_FAILED: return Refuse_Load("Load_SAVE_GAM() failed to read file \"%s\" (%s)", file_name, why);
    case SAVE_READ_TOO_LARGE:
        return Refuse_Load("Load_SAVE_GAM() refused \"%s\": larger than %d bytes", file_name, SAVE_GAM_SIZE);
    default: return Refuse_Load("Load_SAVE_GAM() refused \"%s\": %s", file_name, why);
    }
    // Comes after the check, whose limits it relies on, and before the copy, so the world never
    // holds the unrepaired values. Only the buffer changes; the file gets the corrected values
    // when the game is next saved to it.
    int repaired = Save_Game_Repair_Image(bytes.data(), bytes.size());
    if (repaired > 0)
        STU_LOG(SEV_WARN, LC_LOADSAVE,
                "Load_SAVE_GAM() repaired %d record(s) of \"%s\" (see above); the file is unchanged", repaired,
                file_name);
    // From here on the load can't be refused; the previous world is overwritten block by block.
    Save_Game_Read_Image(bytes.data(), bytes.size());
    Core_Note_Game("a game loaded");
    return 1;
}
