/*
 * Builds the help archive: two scroll pictures, then one table with a record for every help index.
 * The table is filled in layers, from a placeholder in every record to a general line for each
 * screen area and then the specific topics, and a later layer overwrites an earlier one, so the
 * order of the loops decides which text is shown. The spells' texts are composed from the spell
 * archive read back from the same folder, which must therefore be written first. Only when all
 * layers are in does the table get its count and record size and go into the archive.
 */
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "STU_File.h"
#include "STU_LE.h"
#include "Standin.h"
#include "cities/screens/City_Screen_Draw.h"
#include "heroes/screens/Item_Screen.h"
#include "magic/Spellbook_Pages.h"
#include "overland/Unit_Specials_List.h"
#include "world/Race_Type_Table.h"
#include "world/Spell_Data_Record.h"
#include "world/Spell_Ids.h"

// The help scroll: top (0) and bottom (1) pictures, a body near black in every palette (the pop-up
// shows over the main menu too) in a sand-coloured frame under the pale help text and the green titles,
// and the 1,048-byte help text records (2):
// title (30), picture archive name (14), i16 picture entry, i16 continuation (0 last, -1 the
// next record, else the record it goes on with), text (1,000).
namespace {

// Every help index the program names itself (spells, races, the main menu's 628 to 631 and 798,
// the lasting events' 770 to 775 and the others) is a record, and past them each help area of
// HLPENTRY has one of its own. The pop-up reads one record at a time, so the table's size is not
// bound by the record reader's per-load limit.
constexpr int HELP_RECORD_BYTES = 1048;

// Fills one record in the shared block; calling it again for the same index replaces the title,
// continuation and text. There is no range check here, so index must be below the count the block
// was sized for. The picture name and picture entry, bytes 30 to 45, are not touched and keep the
// block's zeros, which means no record made here names a picture.
void Put_Help_Record(Bytes &records, int index, const std::string &title, int16_t continuation, const std::string &text)
{
    // Record 233, for example, starts at 233 x 1,048 = byte 244,184.
    size_t base = (size_t)index * HELP_RECORD_BYTES;
    Put_Name(records, base, 30, title);
    // Stored low byte first, as the format's 16-bit numbers are: -1 becomes FF FF. The callers in
    // this file all pass 0, so each topic is complete in one record and its text has to fit the
    // 1,000-byte field.
    records[base + 46] = (uint8_t)(continuation & 0xFF);
    records[base + 47] = (uint8_t)((continuation >> 8) & 0xFF);
    Put_Name(records, base + 48, 1000, text);
}

// The topics the program names itself: the summary window's incomes, the city screen's rows, the
// main menu's buttons and the lasting events.
struct Help_Topic {
    // The record's index in the whole table, except in slot_kind_topics, where it is the slot kind
    // and is added to a screen's first number.
    int record;
    const char *title;
    const char *text;
};
// The rows may stand in any order, since each carries its own index. Numbers with no row, such as
// 298 and 302, keep what the earlier layers put there.
const Help_Topic help_topics[] = {
    {233, "GOLD",
     "The gold your treasury gains or loses each turn: your cities' gold and half of the food "
     "left over, less the upkeep of buildings and units."},
    {234, "FOOD",
     "The food your cities grow beyond what their people eat and your units need. Half of what "
     "is left over is sold for gold."},
    {235, "MANA",
     "The mana your reserve gains or loses each turn: your magic power's share for mana, less "
     "the upkeep of your spells and creatures."},
    {295, "FOOD",
     "The food this city grows each turn. Each thousand of its people eat one; what is left over "
     "feeds your units."},
    {296, "PRODUCTION",
     "The work this city puts each turn into what it is producing. A click on the row shows "
     "where it comes from."},
    {297, "GOLD", "The gold this city pays into your treasury each turn and the upkeep of its buildings."},
    {299, "POWER", "The magic power this city gives you each turn, for your mana, your research and your skill."},
    {300, "RESEARCH", "The research this city adds each turn to the spell you are researching."},
    {301, "ENCHANTMENTS",
     "The spells laid on this city are listed here, each in the colour of the wizard who "
     "cast it."},
    {303, "CITYSCAPE",
     "The city as it stands, with the buildings it has raised. The pointer on a building "
     "names it."},
    {628, "CONTINUE", "Goes on with the game last played."},
    {629, "LOAD GAME", "Loads a saved game."},
    {630, "NEW GAME", "Starts a new game."},
    {631, "QUIT GAME", "Ends the program."},
    {770, "BLUE CONJUNCTION",
     "While the conjunction lasts, sorcery nodes give their masters twice their power "
     "and all other nodes half."},
    {771, "RED CONJUNCTION",
     "While the conjunction lasts, chaos nodes give their masters twice their power and "
     "all other nodes half."},
    {772, "GREEN CONJUNCTION",
     "While the conjunction lasts, nature nodes give their masters twice their power "
     "and all other nodes half."},
    {773, "BAD MOON",
     "While the bad moon lasts, the cities of wizards with death books give more magic power "
     "and those of wizards with life books less."},
    {774, "GOOD MOON",
     "While the good moon lasts, the cities of wizards with life books give more magic power "
     "and those of wizards with death books less."},
    {775, "MANA SHORT", "While the shortage lasts, no node and no city gives any magic power."},
    {798, "HALL OF FAME", "Shows the best games played."},
};

// The heroes' empty item slots by slot kind (1 to 6); the Items screen and the unit view name a
// record of their own for each kind.
const Help_Topic slot_kind_topics[6] = {
    {1, "WEAPON SLOT", "An empty slot of the hero: it takes a sword, a mace or an axe."},
    {2, "WEAPON SLOT", "An empty slot of the hero: it takes a sword, a mace, an axe or a bow."},
    {3, "WEAPON SLOT", "An empty slot of the hero: it takes a sword, a mace, an axe, a staff or a wand."},
    {4, "STAFF SLOT", "An empty slot of the hero: it takes a staff or a wand."},
    {5, "ARMOUR SLOT", "An empty slot of the hero: it takes a shield, chain mail or plate armour."},
    {6, "ITEM SLOT", "An empty slot of the hero: it takes an item that is neither a weapon nor armour."},
};

// The topics of the help areas laid over what their screens draw: HLPENTRY entry, area.
struct Help_Area_Topic {
    // The list's number, which is also the index of its screen in help_list_screens: 1 is the main
    // screen, 12 the production screen, 21 the battle.
    int entry;
    // Counted from 0 within the list. Standin_Help_Area_Record turns the pair into a record index,
    // so these rows need no fixed numbers of their own and the table's layout can change without
    // touching them.
    int area;
    const char *title;
    const char *text;
};
// Rows need not be sorted, and an area without one falls back on the general line for its screen:
// list 7 has no row here, so its areas are titled MIRROR with "Part of the wizard's mirror." A
// second row for the same pair would replace the first.
const Help_Area_Topic help_area_topics[] = {
    {0, 0, "PREVIOUS PAGE", "Turns back to the two pages before these."},
    {0, 1, "NEXT PAGE", "Turns to the next two pages."},
    {0, 2, "CLOSE", "Closes the spellbook without casting."},
    {1, 0, "GAME", "Opens the screen where games are saved and loaded and the settings are changed."},
    {1, 1, "SPELLS", "Opens your spellbook to cast a spell on the overland map."},
    {1, 2, "ARMIES", "Lists your armies and what they cost to keep, with your heroes and their items."},
    {1, 3, "CITIES", "Lists your cities with their people, their gold and production and what each is producing."},
    {1, 4, "MAGIC",
     "Shows your mana, your research and your casting skill, and how your magic power is shared "
     "among them."},
    {1, 5, "INFO", "Calls on your advisors: the surveyor, the cartographer, the chancellor and the others."},
    {1, 6, "PLANE", "Shows the other plane. A selected stack that can travel between the planes goes with it."},
    {1, 7, "UNIT WINDOW",
     "Shows the units of the selected stack. A left click takes a unit into the moving stack or "
     "leaves it behind; a right click shows its statistics."},
    {1, 8, "MOVES", "The moves the selected stack has left this turn, and beside them how it travels."},
    {1, 9, "SPECIAL ORDER",
     "Builds a road, founds a city, purifies the land or melds with a node, whichever the "
     "selected units can do on their square."},
    {1, 10, "ORDERS", "The buttons below the unit window give the selected stack its orders for this turn."},
    {1, 12, "DONE", "The selected stack has finished its turn; the next stack that can still move is selected."},
    {1, 13, "PATROL", "The selected stack stands guard and is not selected again until you pick it."},
    {1, 14, "WAIT",
     "Puts the selected stack off until the other stacks have moved. With no stack selected, picks "
     "the next stack that waits."},
    {1, 17, "GOLD AND MANA", "The gold in your treasury and the mana in your reserve."},
    {1, 11, "MAP",
     "The whole plane in small, with the part that the map window shows framed. A click on it "
     "moves the map window there."},
    {1, 15, "GOLD", "The gold your treasury gains or loses each turn."},
    {1, 16, "FOOD", "The food your cities grow beyond what their people eat and your units need."},
    {1, 24, "MANA", "The mana your reserve gains or loses each turn."},
    {2, 1, "UPKEEP", "What your armies cost to keep each turn: gold, mana and food."},
    {2, 5, "ITEMS", "Opens the Items screen, where your heroes take, trade and give up their items."},
    {2, 6, "OK", "Goes back to the main screen."},
    {3, 0, "ALCHEMY", "Turns gold into mana or mana into gold."},
    {3, 1, "OK", "Leaves the Items screen once no item is left in hand."},
    {3, 2, "ANVIL", "An item laid on the anvil is broken up for good."},
    {3, 3, "GOLD", "The gold in your treasury."},
    {3, 4, "MANA", "The mana in your reserve."},
    {4, 7, "OK", "Goes back to the main screen."},
    {12, 28, "CANCEL", "Leaves the production screen; the city goes on with what it was producing."},
    {12, 29, "OK", "The city produces the chosen building or unit."},
    {12, 30, "PRODUCT", "The building or unit chosen in the lists, with its cost and what it does."},
    {21, 0, "SPELL", "Opens your spellbook to cast a spell in this battle."},
    {21, 1, "WAIT", "Puts off the active unit's turn until your other units have moved."},
    {21, 2, "INFO", "Lists the enchantments and effects at work in this battle."},
    {21, 3, "AUTO", "Lets the computer fight the battle for you."},
    {21, 4, "FLEE", "Your units leave the battle, and the other side wins it."},
    {21, 5, "DONE", "The active unit ends its turn."},
    {21, 6, "ACTIVE UNIT", "The attacks of the unit whose turn it is, how it moves and its hits."},
    {21, 7, "CASTING",
     "The casting skill you have left in this battle, the mana in your reserve, and how many times "
     "the usual cost a spell takes this far from your fortress."},
    {21, 8, "OPPOSING SIDE", "Who you fight; below, the enchantments that help them in this battle."},
    {5, 4, "OK", "Goes back to the main screen."},
    {5, 5, "ALCHEMY", "Turns gold into mana or mana into gold."},
    {5, 6, "MANA", "The share of your magic power that goes into your mana reserve. The lock above holds it."},
    {5, 7, "RESEARCH", "The share of your magic power that goes into research. The lock above holds it."},
    {5, 8, "CASTING SKILL",
     "The share of your magic power that goes into your casting skill. The lock above holds it."},
    {5, 9, "MAGIC", "Your casting skill, the mana in your reserve, and the magic power you gain each turn."},
    {5, 14, "CASTING",
     "The spell you are casting, the spell you are researching, and the city where summoned "
     "creatures appear."},
    {5, 15, "ENCHANTMENTS", "The enchantments laid over the whole world. A click on one of yours cancels it."},
    {6, 0, "BUY", "Pays gold from your treasury to finish what the city is producing."},
    {6, 8, "CHANGE", "Opens the production screen, to choose what the city produces."},
    {6, 9, "CITYSCAPE", "The city as it stands, with the buildings it has raised."},
    {6, 10, "PEOPLE", "The people of the city, each figure a thousand: farmers, then workers, then rebels."},
    {6, 11, "CITY AREA", "The land around the city, with the units that stand on it."},
    {6, 13, "PRODUCING", "What the city is producing, the turns it still needs and the production put into it so far."},
    {6, 14, "CITY", "The size of the city and its name."},
    {6, 15, "OK", "Leaves the city screen."},
    {4, 8, "GOLD AND MANA", "The gold in your treasury and the mana in your reserve."},
};

// The screen each help list belongs to, for the areas that have no topic of their own.
const char *const help_list_screens[STANDIN_HELP_LISTS][2] = {
    {"SPELLBOOK", "the spellbook"},
    {"MAIN SCREEN", "the main screen"},
    {"ARMIES", "the army list"},
    {"ITEMS", "the Items screen"},
    {"CITIES", "the city list"},
    {"MAGIC", "the magic screen"},
    {"CITY", "the city screen"},
    {"MIRROR", "the wizard's mirror"},
    {"CARTOGRAPHER", "the cartographer"},
    {"HISTORIAN", "the historian"},
    {"STATUS", "the status screen"},
    {"ALCHEMY", "the alchemy window"},
    {"PRODUCTION", "the production screen"},
    {"UNIT", "the unit view"},
    {"ENEMY CITY", "the view of a city not yours"},
    {"HERO LEVEL", "the hero's level window"},
    {"HELP", "this screen"},
    {"OUTPOST", "the outpost screen"},
    {"CASTING", "the casting window"},
    {"ROAD", "the road builder's screen"},
    {"SURVEYOR", "the surveyor"},
    {"BATTLE", "the combat screen"},
    {"UNIT", "the unit view"},
    {"HELP", "this screen"},
    {"RESEARCH", "the research book"},
    {"MAIN MENU", "the main menu"},
    {"HELP", "this screen"},
    {"LOAD", "the load screen"},
    {"HELP", "this screen"},
    {"NEW GAME", "the new game's options"},
    {"BANNER", "the choice of banner"},
    {"WIZARD NAME", "the wizard's name"},
    {"WIZARDS", "the choice of wizard"},
    {"PICKS", "the choice of books and retorts"},
    {"SETTINGS", "the settings screen"},
    {"RACES", "the choice of race"},
    {"HELP", "this screen"},
    {"WIZARD", "the wizard targeted by a spell"},
    {"HELP", "this screen"},
    {"ADVISOR", "the advisors"},
    {"SCORE", "the score screen"},
};

// The spells' topics come from the spell table already written into folder: a spellbook's slots
// and the research lines show the record of their spell (the Spell of Return its own record).
std::vector<Spell_Data_Record> Read_Written_Spells(const std::string &folder)
{
    // The table is taken from the finished archive rather than from memory, so the help describes
    // the very spells the game will load from this folder. Calling this before SPELLDAT.LBX exists
    // ends in the failure below.
    const std::string path = folder + "/SPELLDAT.LBX";
    // Something else may have taken the name since it was written: only a regular file is read.
    Bytes bytes;
    std::string why;
    if (!STU_Read_File(path.c_str(), bytes, &why))
        Standin_Fail("cannot read \"" + path + "\" for the spells' help: " + why);
    // The bytes needed to find the first entry: the entry count is at byte 0 and the first entry's
    // 32-bit offset at bytes 8 to 11. The size is tested before the count is read, so a file too
    // short for either is not read past its end.
    constexpr size_t HEADER = 12;
    if (bytes.size() < HEADER || LE_U16(bytes.data()) < 1) Standin_Fail(path + " has no entry");
    const size_t start = LE_U32(bytes.data() + 8);
    // The tests depend on their order. The first makes sure that the entry's 4-byte head, record
    // count and record size, lies inside the file before the next two read it; the last makes sure
    // that all the records do before they are copied. A table with another count or record size is
    // refused, since the copy would put its bytes into the wrong fields.
    if (start + 4 > bytes.size() || LE_U16(bytes.data() + start) != NUM_SPELLS ||
        LE_U16(bytes.data() + start + 2) != SPELL_DATA_RECORD_SIZE ||
        start + 4 + (size_t)NUM_SPELLS * SPELL_DATA_RECORD_SIZE > bytes.size())
        Standin_Fail(path + " does not hold the spell table");
    std::vector<Spell_Data_Record> spells(NUM_SPELLS);
    // The records are copied as raw bytes, so Spell_Data_Record must be laid out in memory exactly
    // as in the file, SPELL_DATA_RECORD_SIZE bytes with no padding added. The 4 skipped bytes are
    // the entry's count and record size.
    std::memcpy(spells.data(), bytes.data() + start + 4, (size_t)NUM_SPELLS * SPELL_DATA_RECORD_SIZE);
    return spells;
}

// Gives the opening sentence for a spell type. It returns string literals, which stay valid for
// the whole run, so the caller has nothing to free. Spell_Help_Text asks for it only when the
// spell has no sentence of its own.
const char *Spell_Effect(uint8_t type)
{
    switch (type) {
    case st_Summoning: return "Summons a creature to serve you.";
    case st_Unit_Enchantment: return "Enchants one of your units.";
    case st_Unit_Enchantment_Normal: return "Enchants one of your normal units.";
    case st_City_Enchantment: return "Enchants one of your cities.";
    case st_City_Curse: return "Lays a curse on an enemy city.";
    case st_Attack_Stack: return "Strikes at enemy units.";
    case st_Special: return "Works a change of its own on the world.";
    // A type and its variable counterpart share one sentence here and below, because the
    // difference between them shows in the cost wording that Spell_Help_Text adds.
    case st_Wizard:
    case st_Wizard_Variable: return "Strikes at another wizard.";
    case st_Global_Enchantment: return "An enchantment laid over the whole world.";
    case st_Battlefield_Enchantment:
    case st_Battlefield_Enchantment_Variable: return "Enchants the whole battlefield.";
    case st_Item_Creation: return "Makes a magic item.";
    case st_Resist_Or_Die:
    case st_Resist_Or_Die_Variable: return "The enemy unit it strikes must resist or die.";
    case st_Curse:
    case st_Curse_Normal: return "Curses an enemy unit in battle.";
    case st_Web: return "Holds an enemy unit fast in battle.";
    case st_Dispel: return "Dispels enchantments in battle.";
    case st_Disenchant_Area: return "Takes the enemies' enchantments off the land around its target.";
    case st_Disjunction: return "Breaks an enchantment that another wizard laid over the world.";
    case st_Damage_Variable: return "Strikes an enemy unit, the harder the more mana is put into it.";
    // Takes every type without a case above, so a new type still gets a readable sentence, though
    // one that speaks of battle. Give it a case if it can be cast overland.
    default: return "A spell of battle.";
    }
}

// Puts together the sentence on the effect, then realm, place of casting and cost. A summoning
// spell of realm 2 with place 1, cost 40 and a type below FIRST_VARIABLE_COST_TYPE gives "Summons
// a creature to serve you. A Chaos spell, cast overland only, for 40 mana."
std::string Spell_Help_Text(int spell, const Spell_Data_Record &record)
{
    static const char *const realms[6] = {"Nature", "Sorcery", "Chaos", "Life", "Death", "Arcane"};
    // Read as signed, so that a stored byte FF counts as -1 and falls under "in battle only"; as
    // an unsigned 255 it would come out as "overland and in battle".
    const int8_t place = (int8_t)record.Eligibility;
    // The remainder keeps the index inside the six names: 6 would wrap round to 0, Nature.
    const int realm = record.magic_realm % 6;
    // The two spells picked out by number have effects that their type's general sentence would
    // not describe.
    std::string text = spell == spl_Spell_Of_Mastery  ? "The wizard who casts it to its end wins the game."
                       : spell == spl_Spell_Of_Return ? "A banished wizard casts it to come back to the world; no "
                                                        "other spell may be thrown meanwhile."
                                                      : Spell_Effect(record.type);
    // Arcane is the only one of the six names that begins with a vowel and so needs "An". Places
    // other than 1 that are not negative, 0 among them, count as castable in both.
    text = text + (realm == REALM_ARCANE ? " An " : " A ") + realms[realm] + " spell, cast " +
           (place < 0    ? "in battle only"
            : place == 1 ? "overland only"
                         : "overland and in battle");
    // Without a positive cost the sentence ends here, so the help doesn't show "for 0 mana".
    if (record.casting_cost <= 0) return text + ".";
    // From FIRST_VARIABLE_COST_TYPE on, the player may put in more mana than the record's cost,
    // which is then the least: a cost of 10 reads "for at least 10 mana." The test relies on those
    // types being numbered after all the others.
    return text + (record.type >= FIRST_VARIABLE_COST_TYPE ? ", for at least " : ", for ") +
           Standin_Numbered("", record.casting_cost) + " mana.";
}

}  // namespace

// Needs SPELLDAT.LBX to be in folder already. The three additions to the archive make entries 0, 1
// and 2 by their order alone, so nothing may be added between them.
void Write_HELP_LBX(const std::string &folder)
{
    Standin_Archive archive{"HELP", {}, {}};
    constexpr int W = STANDIN_SCROLL_WIDTH, E = STANDIN_SCROLL_FRAME_WIDTH;
    Standin_Frame top(W, 200, STANDIN_SCROLL_BODY);
    // Both corners of a rectangle are filled, hence the -1 in the far ones: rows 0 to E - 1 are E
    // rows. The top piece is framed above and at the sides but left open below, where the bottom
    // piece joins it.
    top.Fill_Rect(0, 0, W - 1, E - 1, STANDIN_SCROLL_FRAME);
    top.Fill_Rect(0, 0, E - 1, 199, STANDIN_SCROLL_FRAME);
    top.Fill_Rect(W - E, 0, W - 1, 199, STANDIN_SCROLL_FRAME);
    archive.Add(Standin_Picture({top}));
    Standin_Frame bottom(W, 24, STANDIN_SCROLL_BODY);
    bottom.Fill_Rect(0, 0, E - 1, 23, STANDIN_SCROLL_FRAME);
    bottom.Fill_Rect(W - E, 0, W - 1, 23, STANDIN_SCROLL_FRAME);
    // The closing bar, on the last E of the 24 rows. The upper edge of this piece has no bar, so
    // that the side frames run on unbroken from the top piece.
    bottom.Fill_Rect(0, 24 - E, W - 1, 23, STANDIN_SCROLL_FRAME);
    archive.Add(Standin_Picture({bottom}));
    const int help_records = Standin_Help_Area_Records_End();
    Bytes records((size_t)help_records * HELP_RECORD_BYTES, 0);
    // The lowest layer: every record gets a title with its own number, so an index that no later
    // step covers still opens a scroll, and the scroll tells which record it was.
    for (int i = 0; i < help_records; ++i) {
        char title[30];
        std::snprintf(title, sizeof(title), "HELP %d", i);
        Put_Help_Record(records, i, title, 0, "Stand-in help text.");
    }
    Put_Help_Record(records, 0, "HELP AREA", 0, "A right click on a help area shows its scroll.");
    // Gives every area of every list its screen's name, before any special topic is written. Area
    // 0 of list 6 first becomes CITY, "Part of the city screen.", and is turned into BUY by
    // help_area_topics further on.
    for (int entry = 0; entry < STANDIN_HELP_LISTS; ++entry)
        for (int area = 0; area < standin_help_list_counts[entry]; ++area)
            Put_Help_Record(records, Standin_Help_Area_Record(entry, area), help_list_screens[entry][0], 0,
                            std::string("Part of ") + help_list_screens[entry][1] + ".");
    // The production screen's list has the building rows first and as many unit rows after them:
    // building row 2 is area 2, and unit row 2 is area STANDIN_PRODUCTION_HELP_ROWS + 2. The
    // list's areas 28 to 30 get their topics from help_area_topics.
    for (int row = 0; row < STANDIN_PRODUCTION_HELP_ROWS; ++row) {
        Put_Help_Record(records, Standin_Help_Area_Record(12, row), "BUILDINGS", 0,
                        "A building the city may raise. A click shows it in the middle, a second click "
                        "chooses it.");
        Put_Help_Record(records, Standin_Help_Area_Record(12, STANDIN_PRODUCTION_HELP_ROWS + row), "UNITS", 0,
                        "A unit the city may recruit. A click shows it in the middle, a second click chooses it.");
    }
    // Has to come after the general lines for the screens, which would otherwise wipe these topics
    // out.
    for (const Help_Area_Topic &topic : help_area_topics)
        Put_Help_Record(records, Standin_Help_Area_Record(topic.entry, topic.area), topic.title, 0, topic.text);
    const std::vector<Spell_Data_Record> spells = Read_Written_Spells(folder);
    // Starts at 1, as record 0 is the general topic on help areas written above. Otherwise a
    // spell's number is its record's index.
    for (int spell = 1; spell < NUM_SPELLS; ++spell) {
        const Spell_Data_Record &record = spells[(size_t)spell];
        // The Spell of Return is the one exception: its text goes to RETURN_HELP_ENTRY, and this
        // loop leaves the record under its own number as it was.
        Put_Help_Record(records, spell == spl_Spell_Of_Return ? RETURN_HELP_ENTRY : spell,
                        Standin_Capitals(Standin_Spell_Name(record)), 0, Spell_Help_Text(spell, record));
    }
    // These topics get the spell table as well, and come after the spells' own records, so a topic
    // with the same index as one of those would win.
    for (const Standin_Help_Topic &topic : Standin_Rules_Help_Topics(spells))
        Put_Help_Record(records, topic.record, topic.title, 0, topic.text);
    for (const Help_Topic &topic : help_topics) Put_Help_Record(records, topic.record, topic.title, 0, topic.text);
    for (const Help_Topic &kind : slot_kind_topics)
        for (int first : {(int)SLOT_KIND_HELP, (int)UNIT_VIEW_SLOT_KIND_HELP})
            Put_Help_Record(records, first + kind.record, kind.title, 0, kind.text);
    // Races follow each other from CITY_HELP_RACE_FIRST in the order of _race_type_table, so a
    // race's index there is also its place among the records.
    for (int race = 0; race < NUM_RACES; ++race) {
        const Race_Type_Record &kind = _race_type_table[race];
        const std::string title = Standin_Capitals(kind.name);
        std::string text = std::string("The people of this city are of the ") + kind.name +
                           " race, which decides the units the city may recruit and the buildings it may raise. " +
                           (kind.forbidden_count == 0 ? std::string("They may raise every building.")
                            : kind.forbidden_count == 1
                                ? std::string("One building is closed to them.")
                                : Standin_Numbered("", kind.forbidden_count) + " buildings are closed to them.");
        Put_Help_Record(records, CITY_HELP_RACE_FIRST + race, title, 0, text);
    }
    // Added as a plain entry, with no check of the whole table in one read: the table is larger
    // than one record read may be, and the archive writer reads it back record by record.
    Bytes table(4 + records.size());
    // The same 4-byte head that Read_Written_Spells checks in the spell table: the count, then the
    // record size. The count is stored in 16 bits, so the table can hold at most 65,535 records.
    LE_Put_U16(table.data(), (uint16_t)help_records);
    LE_Put_U16(table.data() + 2, (uint16_t)HELP_RECORD_BYTES);
    // The records go in behind the head; the vector was made 4 bytes longer than they are to leave
    // room for it.
    std::copy(records.begin(), records.end(), table.begin() + 4);
    archive.Add(table);
    Standin_Write_Archive(folder, archive);
}
