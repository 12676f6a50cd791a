/*
 * Builds the help topics that explain the game's rules: each is a help record number, a title in
 * capitals and a short body. Standin_Rules_Help_Topics drives it all, taking numbers and titles
 * mostly from the program's own label tables and bodies from the sentences kept here. Those
 * sentences are matched to labels by array position, by a switch on an id or mask, or by label
 * name, so the order of the arrays is part of the data. Building costs, experience thresholds and
 * spell names are read from tables when the topics are built. The caller's spell table must
 * therefore be filled first, and the result is one list in a fixed order.
 */
#include <cctype>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "Standin.h"
#include "cities/City_Records.h"
#include "cities/Cityscape_Layout.h"
#include "cities/screens/City_Enchantment_List.h"
#include "cities/screens/City_Screen_Draw.h"
#include "cities/screens/Cityscape_Draw.h"
#include "combat/Combat_Cast_Effects.h"
#include "combat/screens/Combat_Windows.h"
#include "heroes/Hero_Popups.h"
#include "info/screens/Mirror_Texts.h"
#include "newgame/Picks_Screen.h"
#include "overland/Unit_Specials_List.h"
#include "world/Building_Data_Record.h"
#include "world/City_Record.h"
#include "world/Spell_Data_Record.h"
#include "world/Spell_Ids.h"
#include "world/Unit_Record.h"

// The scroll of a building, an enchantment, a retort or an ability: its name in capitals over one
// to three sentences of what it does, as short as the other scrolls so that the text fits the body.
namespace {

// Joins up to three parts: the building's effect, what needs it, and its cost and upkeep. The
// first two may be empty, while the cost sentence is added for every building.
std::string Building_Text(int building)
{
    std::string text = Standin_Building_Effect(building);
    const std::string needed_by = Standin_Building_Needed_By(building);
    // The separating space is added only when an effect stands before it, so a building without an
    // effect sentence does not open with a blank from this step. With an effect "A." and a need
    // "B." the text becomes "A. B.".
    if (!needed_by.empty()) text += std::string(text.empty() ? "" : " ") + needed_by;
    const int upkeep = Standin_Building_Upkeep(building);
    // The cost sentence brings its own leading space, so nothing has to be added after the parts
    // above. A cost of 60 with upkeep 2 reads "It costs 60 production to raise and 2 gold a turn
    // to keep."; with upkeep 0 the second half becomes "and nothing to keep", which avoids a "0
    // gold" phrase. The parentheses are needed because + binds tighter than the conditional
    // operator.
    return text + Standin_Numbered(" It costs ", Standin_Building_Cost(building)) +
           (upkeep == 0 ? std::string(" production to raise and nothing to keep.")
                        : Standin_Numbered(" production to raise and ", upkeep) + " gold a turn to keep.");
}

// Covers the ids from mb_Summoning_Circle to mb_Altar_Of_Battle, the range the topic loop walks.
// That loop adds a topic for every id without looking at the text, so an id in the range that has
// no case here gets a scroll with a title and an empty body. A new id inside the range needs its
// own case.
const char *Magic_Building_Text(int building)
{
    switch (building) {
    case mb_Summoning_Circle: return "The creatures you summon appear at this city.";
    case mb_Earth_Gate:
        return "A gate laid on the city by a spell: your units step through it to your other gated cities.";
    case mb_Stream_Of_Life:
        return "A spring laid on the city by a spell: it calms its people and heals the units in it.";
    case mb_Astral_Gate: return "A gate laid on the city by a spell: your units pass through it to the other plane.";
    case mb_Fortress:
        return "The seat of a wizard's magic. The further from it a battle is fought, the more its "
               "spells cost there.";
    case mb_Dark_Rituals:
        return "Rites laid on the city by a spell: its temples give more magic power, but its people grow "
               "restless and its houses grow slowly.";
    case mb_Altar_Of_Battle: return "An altar laid on the city by a spell: new units recruited here start as elite.";
    default: return "";
    }
}

// What each battle-wide enchantment does while in force for one side, by pair.
const char *const combat_enchantment_effects[COMBAT_ENCHANTMENT_ICONS] = {
    "Life creatures fight better on this battlefield and death creatures worse.",
    "Death creatures fight better on this battlefield and life creatures worse.",
    "Every unit but the chaos creatures hits less often.",
    "The units of the other side are weakened.",
    "Each turn it strikes at the units of the other side.",
    "The normal units of this side fight with magic weapons and strike harder.",
    "The units of this side hit, defend and resist better.",
    "The units of this side hit, defend and resist better, and strike and defend harder.",
    "Each turn every unit of the other side must resist or lose its turn.",
    "Each turn lightning strikes the units of the other side.",
    "It holds mana against the other side's spells and may cancel them as they are cast.",
    "The units of this side are unseen by the other side.",
    "Each turn every unit of the other side loses a move.",
    "Each turn the other side loses mana.",
    "Some of the blows struck at the units of this side miss.",
};

// The spell of the written table that lays pair on a side; 0 when none does.
int Spell_Of_Combat_Enchantment(const std::vector<Spell_Data_Record> &spells, int pair)
{
    // The search starts at 1 because 0 is the answer for "no spell". An empty table skips the loop
    // and gives 0 as well.
    for (int spell = 1; spell < (int)spells.size(); ++spell) {
        const Spell_Data_Record &record = spells[(size_t)spell];
        // The parameter word is compared only for the two battlefield enchantment types. Spells of
        // other types are dropped first, so a number of theirs that happens to be equal cannot be
        // taken for a pair.
        if (record.type != st_Battlefield_Enchantment && record.type != st_Battlefield_Enchantment_Variable) continue;
        // Instant spells share these types but are passed over here, before their parameter word
        // can match a pair.
        if (Combat_Spell_Is_Instant((int16_t)spell)) continue;
        // The word counts in steps of two, so pair 0 is matched by 0, pair 3 by 6, and an odd word
        // matches no pair. The first match in spell order wins, and its name becomes the title of
        // the topic.
        if (record.Param_Words[0] == 2 * pair) return spell;
    }
    // The caller adds no topic for this pair when it gets 0, so the pair's help record is left as
    // it is.
    return 0;
}

// What each retort gives its wizard, in retort order.
const char *const retort_effects[NUM_RETORTS] = {
    "Gold and mana change one for the other without loss.",
    "Your units gain a level of experience beyond the usual.",
    "Your chaos spells cost less to cast and to research, and chaos nodes give you more power.",
    "Your nature spells cost less to cast and to research, and nature nodes give you more power.",
    "Your sorcery spells cost less to cast and to research, and sorcery nodes give you more power.",
    "The shrines and temples of your cities give more magic power.",
    "The shrines and temples of your cities give more magic power.",
    "Your research gains a quarter more.",
    "Your spells cost less to keep, and no more to cast far from your fortress.",
    "Your fortress stands on Dudaze, and you may choose a Dudazan race for your first city.",
    "Your casting skill grows faster and your spells are harder to dispel.",
    "Your mana reserve gains a quarter more.",
    "Every node gives you more power.",
    "Your fame starts higher, and heroes and mercenaries come to you more willingly.",
    "Your arcane spells cost less, and your spells are harder to dispel.",
    "Your summoning spells cost less to cast, to research and to keep.",
    "Other wizards think better of you, and heroes, mercenaries and items cost you less.",
    "Your spells that make items cost less.",
};

// What each ability of the unit view's lists does, in the order of its label table.
const char *const ability_effects[] = {
    "Defends better against ranged attacks.",
    "Can move between the planes.",
    "Can break down city walls in battle.",
    "Heals the wounded units of its stack.",
    "Can found a new city.",
    "Cannot be seen by enemies that do not stand next to it.",
    "The units it kills rise as undead under its master.",
    "Its ranged attack loses no strength with distance.",
    "Can corrupt the land it stands on.",
    "Can meld with a node to win its power for its master.",
    "Passes over any land as if it were open ground.",
    "Flies, and carries its whole stack with it.",
    "Heals its wounds in battle and rises again after a battle won.",
    "Can purify corrupted land.",
    "Enemies strike no first blow against it.",
};
// Read side by side with USW_Attributes_1: entry i here is the body for label i there. Insert or
// move an entry in both tables at once.
const char *const attribute_effects[] = {
    "Hits, defends and resists better.",
    "Poison does it no harm.",
    "Fire does it no harm.",
    "Cannot be turned to stone.",
    "Normal weapons can barely harm it.",
    "Arrows, sling stones and other missiles can barely harm it.",
    "Sees through illusions.",
    "Cold does it no harm.",
    "Spells that strike it do it no harm.",
    "Death magic does it no harm.",
};
// Read side by side with USW_Attributes_2, which holds the second part of the attribute labels.
// The last two entries speak of the whole stack, the others of the unit itself.
const char *const spell_ability_effects[] = {
    "Can cast a healing spell in battle.",
    "Can hurl a fire ball in battle.",
    "Can cast a doom bolt in battle.",
    "Burns every enemy it meets in melee.",
    "Can strike fear into the enemy in battle.",
    "Can hold an enemy fast in a web in battle.",
    "Raises the resistance of every unit in its stack.",
    "Raises the strength and defence of every unit in its stack.",
};
// The attack whose label has no words of its own keeps its record untouched.
const char *const attack_effects[] = {
    "Its blows pierce armour: the defender's shields count for half.",
    "Its melee attack poisons: the defender must resist each point or lose a hit.",
    "Its touch drains life from the enemy and heals it.",
    "Its attack hurts without a roll to hit.",
    "The enemy it strikes must resist or be destroyed.",
    "Its attacks are illusions that no armour stops.",
    "The enemy it strikes must resist or turn to stone.",
    "The enemy it strikes must resist or die.",
    "Its attack drains mana from the enemy.",
    "Chaos and death creatures it strikes must resist or be destroyed.",
    "",
};
// Read side by side with USW_SR_Attacks. No entry is empty, so a label of that table goes without
// a topic only when its own text is empty.
const char *const ranged_effects[] = {
    "Throws its weapons at the enemy before the melee.",
    "Breathes fire at the enemy before the melee.",
    "Breathes lightning that pierces armour.",
    "Enemies it meets must resist or turn to stone.",
    "Its gaze hurts every enemy it meets, no roll needed.",
    "Enemies it meets must resist or die.",
};
// These checks compare lengths, not order. Add_Labels takes its count from the label table and
// reads the effects with the same index, so a shorter effects array would be read past its end;
// the build stops instead. Two swapped sentences still compile and end up under each other's
// titles, so check the order by hand after an edit.
static_assert(std::size(ability_effects) == std::size(USW_Abilities));
static_assert(std::size(attribute_effects) == std::size(USW_Attributes_1));
static_assert(std::size(spell_ability_effects) == std::size(USW_Attributes_2));
// The empty last string of attack_effects counts as an entry. Deleting it as useless would break
// this check, since its place stands for a label that is left without a topic.
static_assert(std::size(attack_effects) == std::size(USW_ATK_Flags));
static_assert(std::size(ranged_effects) == std::size(USW_SR_Attacks));

// What each hero ability does, by its label's help record (the plain and the super ability share one).
const char *Hero_Ability_Effect(uint32_t mask)
{
    // Each case is a single bit, and the value must equal it exactly: a mask with two bits set
    // falls through to the default. Only the masks of plain abilities need a case, because the
    // caller skips the super labels.
    switch (mask) {
    case 0x1: return "Raises the strength of the normal units in the hero's stack.";
    case 0x8: return "Adds to your fame while the hero serves you.";
    case 0x40: return "The hero hits more often.";
    case 0x200: return "The normal units in the hero's stack gain experience each turn.";
    case 0x1000: return "The hero has more hits.";
    case 0x8000: return "The hero strikes harder in melee.";
    case 0x40000: return "The hero's magic ranged attack is stronger.";
    case 0x200000: return "The hero adds research points each turn.";
    case 0x1000000: return "Raises the resistance of the units in the hero's stack.";
    // Bit 31, with one zero more than the next case, which is bit 27. The mask has to stay an
    // unsigned 32-bit value for this case to match.
    case 0x80000000: return "The hero defends better.";
    case 0x8000000: return "The hero hits, defends and resists better.";
    case 0x10000000: return "The hero resists the spells cast at it.";
    case 0x20000000: return "The hero brings gold into your treasury each turn.";
    // The caller adds its topic without testing for an empty text, so a plain ability that has no
    // case above still gets a titled scroll, with nothing in its body.
    default: return "";
    }
}

// What each Chaos Channel mutation does, by its label.
const char *Mutation_Effect(uint32_t mask)
{
    // Each label is expected to carry one mutation bit. A combination of bits matches no case and
    // gives an empty body, since the caller adds these topics unfiltered.
    switch (mask) {
    case UM_CHAOS_CHANNELS_DEMON_SKIN:
        return "Chaos has hardened the unit's skin: it defends better, and it fights as a creature of chaos.";
    case UM_CHAOS_CHANNELS_DEMON_WINGS:
        return "Chaos has given the unit wings: it flies, and it fights as a creature of chaos.";
    case UM_CHAOS_CHANNELS_FIERY_BREATH:
        return "Chaos has given the unit a fiery breath, and it fights as a creature of chaos.";
    default: return "";
    }
}

// What each enchantment laid on a unit does, in the order of its label table.
const char *const unit_enchantment_effects[] = {
    "Burns every enemy it meets in melee.",
    "Arrows, sling stones and other missiles can barely harm it.",
    "Strikes twice as hard in melee, but gives up its defence.",
    "Enemies that attack it in melee must resist or be too afraid to strike.",
    "It fights as an undead creature of death, stronger and untouched by cold, poison and illusions.",
    "Its body turns to shadow: normal weapons can barely harm it, and it passes over water.",
    "Heals its wounds in battle and rises again after a battle won.",
    "Moves across forests, hills and mountains as easily as over open ground.",
    "Walks over water as over land.",
    "Spells, breath and gazes of fire, cold and lightning do it far less harm.",
    "Spells, breath and gazes of fire, cold and lightning do it less harm.",
    "Defends better.",
    "Defends much better.",
    "Moves further each turn.",
    "Guards the unit's other enchantments: a dispel must break it first.",
    "Cannot be seen by enemies that do not stand next to it, and is harder to hit.",
    "Flies, and carries its whole stack with it.",
    "Flies over land and water.",
    "Resists spells better.",
    "Spells that strike it do it no harm.",
    "Strikes harder in melee and with bows and thrown weapons, which become magic.",
    "Its weapons become magic, and its blows are harder to block.",
    "Sees through illusions.",
    "Its weapons become holy and magic, and hit more often.",
    "Fights as an elite unit until its own experience raises it that far.",
    "Spells and attacks of chaos and death do it less harm.",
    "Strikes harder in melee and with missiles, and resists better.",
    "Strikes harder in melee and with thrown weapons.",
    "Can move between the planes.",
    "Defends better.",
    "Spells and attacks of chaos and death do it no harm.",
    "Normal weapons can barely harm it, and every blow that hits it does less harm.",
};
// Two readers depend on this match: Add_Labels, and Named_Unit_Effect, which finds a label by name
// and then uses its index in the effects array.
static_assert(std::size(unit_enchantment_effects) == std::size(_unit_enchantment_data));

// What each curse and battle state does, in the order of its label table. The whirlwind mark
// comes from no spell or rule of its own and keeps its record untouched.
const char *const combat_curse_effects[] = {
    "A curse that makes the unit dizzy: it hits less often and defends worse.",
    "Each turn the confused unit may stand still, wander at random or fight for the other side.",
    "",
    "A curse that storms the unit's mind: its attacks, defence and resistance all fall sharply.",
    "A curse that shatters the unit's weapons: its melee and ranged attacks fall to one.",
    "A curse that saps the unit's strength: it strikes weaker in melee and with its bow.",
    "The unit lies asleep: it cannot act, and its defence stops no blow.",
    "Chaos has warped the unit's body: its melee attack is halved.",
    "Chaos has warped the unit's body: its defence is halved.",
    "Chaos has warped the unit's body: it has lost its resistance.",
    "A curse that twists the unit's mind: it hits less often and resists worse.",
    "The unit strikes twice with each attack and moves faster.",
    "The unit is held fast in a web: it cannot move or fly until it breaks free.",
    "The unit is bound to the will of an enemy wizard and fights for that side until the battle ends.",
    "An enemy wizard has taken hold of the unit: it fights for that side until the battle ends.",
};
// The empty third entry keeps the later curses in line with their labels and is counted here. Both
// Add_Labels and Named_Unit_Effect index the effects by the label's position.
static_assert(std::size(combat_curse_effects) == std::size(USW_Combat_FX));

// What each of the unit view's single rows means, in the order of its words.
const char *const unit_row_effects[] = {
    "Each point makes each of the unit's blows more likely to hit.",
    "Each point makes each of the unit's blows less likely to hit.",
    "The unit can build roads.",
    "The unit sees further than others: the higher the number, the more squares around it.",
    "In battle the unit moves through the earth to any square, over walls and fire.",
    "In battle the unit moves at once to any square, over walls and fire.",
    "Moves across forests, hills and mountains as easily as over open ground.",
    "Moves across hills and mountains as easily as over open ground.",
    "Moves through forests as easily as over open ground.",
    "In battle it calls up demons to fight at its side: the number tells how many.",
    "Risen from the dead to serve its master: it fights as a creature of death, and death magic does it no harm.",
    "The unit is held in stasis: it cannot act until it throws the spell off.",
};
// The rows have no label records, only texts in USW_Row_Texts, so the row number alone ties a text
// to its effect and to its help record.
static_assert(std::size(unit_row_effects) == UNIT_ROWS);

// The effect of a unit enchantment, battle state or single row of the label named text; "" when
// none is named so.
std::string Named_Unit_Effect(const char *text)
{
    // The tables are searched in a fixed order, enchantments, then battle states, then rows, and
    // the first equal name wins. The order matters when the same name stands in more than one
    // table. The comparison is exact, including case, so it must be given the label as written and
    // not the capitals used for titles.
    for (size_t i = 0; i < std::size(_unit_enchantment_data); ++i)
        if (std::strcmp(_unit_enchantment_data[i].text, text) == 0) return unit_enchantment_effects[i];
    // A match here can still return an empty text, because one battle state has no words of its
    // own. The caller sees the same result as for an unknown name.
    for (size_t i = 0; i < std::size(USW_Combat_FX); ++i)
        if (std::strcmp(USW_Combat_FX[i].text, text) == 0) return combat_curse_effects[i];
    for (int row = 0; row < UNIT_ROWS; ++row)
        if (std::strcmp(USW_Row_Texts[row], text) == 0) return unit_row_effects[row];
    // An empty result is an ordinary answer, which Item_Enchantment_Text tests for before it adds
    // its closing sentence.
    return "";
}

// What an item's enchantment gives the hero that carries it: the effect of the enchantment, battle
// state or row of the same name.
std::string Item_Enchantment_Text(const Specials_Label &label)
{
    // The item's label is looked up by its text alone; its help number and mask play no part.
    // Renaming a label in one table but not in the other therefore loses the item's description
    // without any error at build time.
    const std::string effect = Named_Unit_Effect(label.text);
    // An empty effect is passed on as it is, so the sentence about the carried item does not stand
    // alone without the thing it refers to.
    return effect.empty() ? effect : effect + " An item the hero carries gives it.";
}

// What a level brings, by level; the experience that reaches it comes from the program's table.
std::string Unit_Level_Text(int level, const std::vector<Spell_Data_Record> &spells)
{
    // Level 0 is the starting level, so it is described without a threshold and the experience
    // table is not read for it.
    if (level == 0)
        return "A normal unit new to battle. Experience from battles fought and turns served raises its level.";
    // Levels 1 to 3 are the ones a normal unit earns by experience alone. Level 2, for example,
    // quotes TBL_Experience[2], so a change to that table reaches the help text by itself.
    if (level <= 3)
        return Standin_Numbered("A normal unit reaches this level at ", TBL_Experience[level]) +
               " experience, and fights better for it.";
    // Reached for levels above 3. The index is not checked, so the spell table passed in must
    // extend past spl_Crusade as soon as USW_UnitLevels has a fifth name.
    const Spell_Data_Record &crusade = spells[(size_t)spl_Crusade];
    // The level, the retort and the spell are named from the program's tables rather than spelled
    // out, so the scroll uses the same words as the screens that show them. All levels above 3
    // share this text.
    return std::string("A normal unit rises above ") + USW_UnitLevels[3] + " only with help: the " +
           wsa_names[rtr_Warlord] + " retort and the " + Standin_Spell_Name(crusade) +
           " enchantment each raise the level of a wizard's units by one.";
}

// Uses the same experience table as the normal units, but without their stop at level 3: every
// hero level above 0 is described by its threshold. TBL_Experience must therefore have an entry
// for each index of USW_HeroLevels.
std::string Hero_Level_Text(int level)
{
    if (level == 0) return "A hero new to battle. Experience from battles fought and turns served raises its level.";
    return Standin_Numbered("A hero reaches this level at ", TBL_Experience[level]) +
           " experience. Each level adds to the hero's strength and hits and to the bonus of its abilities.";
}

// What each entry of the battle's information window means, in the order of its entry table.
const char *const combat_info_effects[] = {
    "The node may dispel each spell cast in this battle that is not of sorcery.",
    "The node may dispel each spell cast in this battle that is not of chaos.",
    "The node may dispel each spell cast in this battle that is not of nature.",
    "Creatures of sorcery strike, defend and resist better on this node.",
    "Creatures of chaos strike, defend and resist better on this node.",
    "Creatures of nature strike, defend and resist better on this node.",
    "A darkness lies over the city: death creatures fight better and life creatures worse.",
    "A holy light shines over the city: life creatures fight better and death creatures worse.",
    "Chaos creatures strike harder in every battle while this enchantment lasts.",
    "Darkness lies over every battle: death creatures fight better and life creatures worse.",
    "The normal units of this wizard fight one level above their experience.",
    "The normal units of this wizard fight with holy weapons that hit more often.",
    "The units of this wizard have a quarter more hits.",
    "When this wizard wins a battle, the normal units slain on the other side rise as zombies in its army.",
};
// The topic loop uses one index for COMBAT_INFO_ENTRIES and for these effects, so a new kind of
// entry needs its sentence at the same position. The check catches a missing sentence but not a
// misplaced one.
static_assert(std::size(combat_info_effects) == COMBAT_INFO_ENTRY_KINDS);

// Adds one topic for each label that has both a text and an effect. Both arrays must hold at least
// count entries; the size checks above ensure this for the tables passed in.
void Add_Labels(std::vector<Standin_Help_Topic> &topics, const Specials_Label *labels, const char *const *effects,
                size_t count)
{
    // An empty effect is the way to leave a label's help record alone, and a label with an empty
    // text has no title to show. Either one skips the entry but not its index, so the entries
    // after it still pair up.
    for (size_t i = 0; i < count; ++i)
        if (labels[i].text[0] != '\0' && effects[i][0] != '\0')
            topics.push_back({labels[i].help, Standin_Capitals(labels[i].text), effects[i]});
}

}  // namespace

// Works on its own copy, so the label or table entry it was given stays as it was. That matters
// because Named_Unit_Effect compares the names in their original case.
std::string Standin_Capitals(std::string name)
{
    // The cast to unsigned char is required: toupper is undefined for negative values other than
    // EOF, and a plain char above 127 may be negative.
    for (char &c : name) c = (char)std::toupper((unsigned char)c);
    return name;
}

// Copies the name out of the record with the field's size as the limit, so a name that fills the
// whole field without a closing zero is not read into the members after it. A shorter name ends at
// its first zero byte. This relies on name being an array inside the record, since sizeof of a
// pointer would give the wrong limit.
std::string Standin_Spell_Name(const Spell_Data_Record &record)
{
    return std::string(record.name, strnlen(record.name, sizeof record.name));
}

// Appends the topics group by group and does not look for a help number that was added before. The
// spell table serves the combat enchantments and the unit levels; the other groups do not read it.
std::vector<Standin_Help_Topic> Standin_Rules_Help_Topics(const std::vector<Spell_Data_Record> &spells)
{
    std::vector<Standin_Help_Topic> topics;
    // Starts at bt_Garrison, so lower ids get no topic. The help number is the base plus the raw
    // building id, not the position in this loop: the first topic lands at
    // CITY_HELP_BUILDING_FIRST + bt_Garrison.
    for (int building = bt_Garrison; building < STANDIN_BUILDINGS; ++building)
        topics.push_back({CITY_HELP_BUILDING_FIRST + building, Standin_Capitals(Standin_Building_Name(building)),
                          Building_Text(building)});
    // The upper bound is included, unlike in the loop before. The help number adds the raw id to
    // its base, but the name table starts at zero, so the first id is subtracted there:
    // mb_Summoning_Circle reads name 0 and the id after it name 1.
    for (int building = mb_Summoning_Circle; building <= mb_Altar_Of_Battle; ++building)
        topics.push_back({CITY_HELP_MAGIC_FIRST + building,
                          Standin_Capitals(_magic_building_names[building - mb_Summoning_Circle]),
                          Magic_Building_Text(building)});
    // The city enchantments that spells lay show their spells' records; Nightshade has its own.
    topics.push_back({City_Enchantment_HelpIdx(ce_Nightshade), Standin_Capitals(_city_enchantment_names[ce_Nightshade]),
                      "A plant that grows by the city. Each turn it may dispel the spells other wizards laid "
                      "on the city."});
    // The effects array is declared with COMBAT_ENCHANTMENT_ICONS as its size, so the compiler
    // rejects too many sentences but fills missing ones with null pointers. When an icon is added,
    // add its sentence too, or a null would be turned into a string below.
    for (int pair = 0; pair < COMBAT_ENCHANTMENT_ICONS; ++pair) {
        const int spell = Spell_Of_Combat_Enchantment(spells, pair);
        if (spell == 0) continue;
        const Spell_Data_Record &record = spells[(size_t)spell];
        topics.push_back(
            {COMBAT_ENCHANTMENT_HELP[pair], Standin_Capitals(Standin_Spell_Name(record)),
             std::string(combat_enchantment_effects[pair]) + " In force for one side until the battle ends."});
    }
    // The help numbers, names and effects are three arrays read with one retort index, so they
    // must keep the same order. As with the combat enchantments, the declared size of
    // retort_effects does not reveal a missing sentence.
    for (int retort = 0; retort < NUM_RETORTS; ++retort)
        topics.push_back({mirror_retort_helps[retort], Standin_Capitals(wsa_names[retort]), retort_effects[retort]});
    // The count comes from the label table, and the size checks tie each effects array to it. Keep
    // each pair of arguments together: crossing two tables compiles, and puts wrong texts under
    // the titles.
    Add_Labels(topics, USW_Abilities, ability_effects, std::size(USW_Abilities));
    Add_Labels(topics, USW_Attributes_1, attribute_effects, std::size(USW_Attributes_1));
    Add_Labels(topics, USW_Attributes_2, spell_ability_effects, std::size(USW_Attributes_2));
    Add_Labels(topics, USW_ATK_Flags, attack_effects, std::size(USW_ATK_Flags));
    Add_Labels(topics, USW_SR_Attacks, ranged_effects, std::size(USW_SR_Attacks));
    // Skipping the super labels keeps the shared help record from being added twice, and leaves
    // the plain name as its title.
    for (const Hero_Ability_Label &label : hero_ability_labels)
        if (!label.super) topics.push_back({label.help, Standin_Capitals(label.text), Hero_Ability_Effect(label.mask)});
    for (const Specials_Label &label : _unit_mutation_data)
        topics.push_back({label.help, Standin_Capitals(label.text), Mutation_Effect(label.mask)});
    Add_Labels(topics, _unit_enchantment_data, unit_enchantment_effects, std::size(_unit_enchantment_data));
    Add_Labels(topics, USW_Combat_FX, combat_curse_effects, std::size(USW_Combat_FX));
    // The level is both the index of the name and the offset from the first help number, so the
    // levels take consecutive records in table order.
    for (int level = 0; level < (int)std::size(USW_UnitLevels); ++level)
        topics.push_back(
            {UNIT_LEVEL_HELP_FIRST + level, Standin_Capitals(USW_UnitLevels[level]), Unit_Level_Text(level, spells)});
    for (int level = 0; level < (int)std::size(USW_HeroLevels); ++level)
        topics.push_back(
            {HERO_LEVEL_HELP_FIRST + level, Standin_Capitals(USW_HeroLevels[level]), Hero_Level_Text(level)});
    // Added directly and not through Add_Labels, because the rows have no label records to supply
    // a help number; it is counted up from UNIT_ROW_HELP_FIRST instead.
    for (int row = 0; row < UNIT_ROWS; ++row)
        topics.push_back({UNIT_ROW_HELP_FIRST + row, Standin_Capitals(USW_Row_Texts[row]), unit_row_effects[row]});
    // The title is already written in capitals here, as it comes from no table and does not pass
    // through Standin_Capitals.
    topics.push_back({CASTER_HELP, "CASTER",
                      "The unit casts spells in battle from mana of its own. While some is spent, the mana left "
                      "comes first and the full mana in brackets."});
    // Each label gets its topic even when no enchantment, battle state or row has its name; the
    // body is then empty. Add_Labels would have dropped such an entry.
    for (const Specials_Label &label : USW_Item_UEs)
        topics.push_back({label.help, Standin_Capitals(label.text), Item_Enchantment_Text(label)});
    for (int kind = 0; kind < COMBAT_INFO_ENTRY_KINDS; ++kind)
        topics.push_back({COMBAT_INFO_ENTRIES[kind].help, Standin_Capitals(COMBAT_INFO_ENTRIES[kind].text),
                          combat_info_effects[kind]});
    return topics;
}
