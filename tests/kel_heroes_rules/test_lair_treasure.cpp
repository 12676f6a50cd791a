// Entering sites and the treasure of a taken site.
#include "Computer_Run_Human.h"
#include "Heroes_Fixture.h"
#include "Log_Capture.h"
#include "heroes/Lairs.h"
#include "world/Items.h"

using namespace heroes_test;

namespace {

using LairTreasure = Heroes_Test;

// Fills slot idx of _LAIRS in place and returns a reference to it, so a test can set the plane,
// the guards or the flags afterwards. Sites stand at (12, 14) on plane 0 unless the caller moves
// them, so two calls give two sites on one square. A site starts without guards.
Lair_Record &Site(int idx, uint8_t type, int16_t gold, int16_t mana, int items = 0)
{
    Lair_Record &lair = _LAIRS[idx];
    // Several tests use slot 0 more than once. Clearing the whole record drops the guards,
    // Misc_Flags and Spell_n_Special of the earlier use.
    memset(&lair, 0, sizeof lair);
    lair.wx = 12;
    lair.wy = 14;
    lair.wp = 0;
    lair.Intact = 1;
    lair.type = type;
    lair.Loot_Gold = gold;
    lair.Loot_Mana = mana;
    lair.Item_Count = (int8_t)items;
    // The count is not checked here, so items must not exceed the room of Item_Values.
    for (int i = 0; i < items; i++) lair.Item_Values[i] = 300;
    return lair;
}

// Gold and mana are read from the site's record, the rest from the treasure, so the site must be
// set up before this is called.
std::string Text(int lair, Lair_Treasure treasure)
{
    char text[LAIR_TEXT_ROOM];
    Lair_Treasure_Text((int16_t)lair, &treasure, text, sizeof text);
    return text;
}

// Specials below 100 are book realms, with one entry for each book, and 100 or more is a retort:
// {0, 0} reads as 2 Nature books. The total stays 0 and is for the caller to set.
Lair_Treasure Treasure(std::initializer_list<int16_t> items, std::initializer_list<int16_t> specials = {})
{
    Lair_Treasure t = {};
    t.spell = -1;
    t.hero_slot = -1;
    for (int16_t i : items) t.items[t.item_count++] = i;
    for (int16_t s : specials) t.specials[t.special_count++] = s;
    return t;
}

TEST_F(LairTreasure, TreasureTexts)
{
    // Items 0 and 1 share a type, so that together they must read as "2 Swords" rather than "a
    // Sword" twice.
    Typed_Item(0, it_Sword, {.cost = 100});
    Typed_Item(1, it_Sword, {.cost = 100});
    Typed_Item(2, it_Shield, {.cost = 100});
    Typed_Item(3, it_Axe, {.cost = 100});
    Site(0, 8, 300, 50);
    Site(1, 2, 0, 0);
    Site(2, 2, 1, 2);  // a single gold piece or crystal counts but is not named
    Site(3, 2, 1, 1);
    // The field phrases counts what was found before the wording merges or drops anything. Items
    // 0, 1 and 2 count 3 though they read as two phrases, and a site with 1 gold, 1 crystal and a
    // sword also counts 3 though only the sword is named.
    struct Case {
        int lair;
        Lair_Treasure treasure;
        int phrases;
        const char *text;
    } cases[] = {
        {0, Treasure({0}), 3, "Inside you find 300 gold, 50 mana crystals and a Sword."},
        {1, Treasure({}, {0, 0}), 2, "Inside you find 2 Nature spell books."},
        {1, Treasure({0, 1, 2}), 3, "Inside you find 2 Swords and a Shield."},
        {1, Treasure({3}, {100 + rtr_Sage_Master}), 2, "Inside you find a retort of Sage Master and an Axe."},
        {1, Treasure({}), 0, "Inside you find absolutely nothing."},
        {1, Treasure({}, {1, 3}), 2, "Inside you find 1 Sorcery spell book and 1 Life spell book."},
        {2, Treasure({}), 2, "Inside you find 2 mana crystals."},
        {3, Treasure({0}), 3, "Inside you find a Sword."},
        // single pieces alone are named, so the sentence never ends on nothing
        {3, Treasure({}), 2, "Inside you find 1 gold and 1 mana crystal."},
    };
    for (Case &c : cases) {
        c.treasure.total = (int16_t)c.phrases;
        EXPECT_EQ(Text(c.lair, c.treasure), c.text);
    }
}

// Sites 3 and 7 are towers (type 0) on the same square of planes 0 and 1, so clearing one must
// clear both. Site 8 differs in type and column and must stay.
TEST_F(LairTreasure, TakingATowerClearsBothPlanes)
{
    Site(3, 0, 0, 0);
    Lair_Record &other = Site(7, 0, 0, 0);
    other.wp = 1;
    Site(8, 5, 0, 0).wx = 40;
    Lair_Clear(3);
    EXPECT_EQ(_LAIRS[3].Intact, 0);
    EXPECT_EQ(_LAIRS[7].Intact, 0);
    EXPECT_EQ(_LAIRS[8].Intact, 1);
    // The same arrangement with type 5: one square, two planes, but clearing site 9 leaves site 10
    // intact.
    Site(9, 5, 0, 0);
    Site(10, 5, 0, 0).wp = 1;
    Lair_Clear(9);
    EXPECT_EQ(_LAIRS[10].Intact, 1) << "only towers stand on both planes";
}

// The three results of Lair_Combat__WIP in these tests are 99 for a declined site, 0 for one
// entered but not taken, and 1 for one taken. Bit 0x02 of Misc_Flags is set once the human has
// been asked, and 0x04 only when the answer was yes.
TEST_F(LairTreasure, DeclinedGuardedSiteStaysIntactWithItsBoxShown)
{
    Log_Capture log;
    Lair_Record &lair = Site(0, 8, 300, 50, 1);
    lair.guard1_unit_type = 155;
    lair.guard1_count = 0x33;
    _players[0].gold_reserve = 100;
    EXPECT_EQ(Lair_Combat__WIP(0, 0), 99);
    EXPECT_EQ(lair.Intact, 1);
    EXPECT_EQ(lair.Misc_Flags & 0x02, 0x02);
    EXPECT_EQ(lair.Misc_Flags & 0x04, 0);
    EXPECT_EQ(_players[0].gold_reserve, 100);
    const std::string text = log.Finish();
    EXPECT_NE(text.find("[LAIR] You have found a monster lair.  Scouts have spotted "), std::string::npos) << text;
    EXPECT_NE(text.find(" within the monster lair.  Do you wish to enter?"), std::string::npos) << text;
}

TEST_F(LairTreasure, EnteredGuardedSiteWithoutABattleIsNotTaken)
{
    Heroes_Services services = {};
    services.lair_confirm = [](int16_t, const char *, int16_t) -> int16_t { return 1; };
    Heroes_Set_Services(services);
    Lair_Record &lair = Site(0, 8, 300, 50, 1);
    lair.guard1_unit_type = 155;
    lair.guard1_count = 3;
    // The stack stands on the site's own square and plane, (12, 14) on plane 0.
    Build_Unit(0, 30, 12, 14, 0, HEROES_UNIT);
    EXPECT_EQ(Lair_Combat__WIP(0, 0), 0);
    EXPECT_EQ(lair.Intact, 1);
    EXPECT_EQ(lair.Misc_Flags & 0x06, 0x06);
}

// The loot is added to what the wizard already holds: 10 + 300 = 310 gold and 20 + 50 = 70 mana.
TEST_F(LairTreasure, UnguardedSiteGivesGoldManaAndItsItemThroughThePool)
{
    Log_Capture log;
    Site(0, 8, 300, 50, 1);
    _players[0].gold_reserve = 10;
    _players[0].mana_reserve = 20;
    EXPECT_EQ(Lair_Combat__WIP(0, 0), 1);
    EXPECT_EQ(_LAIRS[0].Intact, 0);
    EXPECT_EQ(_players[0].gold_reserve, 310);
    EXPECT_EQ(_players[0].mana_reserve, 70);
    // The item is generated, so its type isn't known beforehand. The expected noun and its article
    // are worked out from the item itself, after checking that the vault place holds a valid
    // index.
    const int16_t item = _players[0].Vault_Items[0];
    ASSERT_GE(item, 0);
    EXPECT_GT(_ITEMS[item].cost, 0);
    const std::string text = log.Finish();
    const std::string type = Get_Item_Type_Name(item);
    const std::string article = std::string(strchr("AEIOU", type[0]) ? "an" : "a");
    // The line break straight after the sentence shows that no question about entering follows
    // when there are no guards.
    EXPECT_NE(text.find("[LAIR] You have found a monster lair.\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[LAIR] Inside you find 300 gold, 50 mana crystals and " + article + " " + type + "."),
              std::string::npos)
        << text;
}

// Only the human's taken site brings the overland screen back, and before the treasure message.
TEST_F(LairTreasure, TakenSiteRestoresTheOverlandBeforeTheTreasureMessage)
{
    // Static because the service lambdas capture nothing. It therefore outlives each case and has
    // to be cleared before the next.
    static std::vector<std::string> calls;
    struct Case {
        int16_t player;
        int16_t enter;
        uint8_t guards;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {0, 1, 0, {"confirm", "won", "treasure"}},
        {0, 0, 3, {"confirm"}},  // declined
        {0, 1, 3, {"confirm"}},  // the guards win
        {1, 1, 0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "player " << c.player << " enter " << c.enter << " guards "
                                        << (int)c.guards);
        calls.clear();
        static int16_t enter;
        // Assigned apart from the declaration: a static's initialiser runs only once and would
        // keep the first case's answer for all the others.
        enter = c.enter;
        Heroes_Services services = {};
        services.lair_confirm = [](int16_t, const char *, int16_t) -> int16_t {
            calls.push_back("confirm");
            return enter;
        };
        services.lair_won = [] { calls.push_back("won"); };
        services.lair_treasure = [](int16_t, const char *, int16_t) { calls.push_back("treasure"); };
        Heroes_Set_Services(services);
        // Drops the previous case's stack, so that only this player's unit stands on the site.
        _units = 0;
        Build_Unit(c.player, 30, 12, 14, 0, HEROES_UNIT);
        Lair_Record &lair = Site(0, 8, 300, 50);
        lair.guard1_unit_type = 155;
        // The guard type is set in every case; a count of 0 is what makes the site unguarded.
        lair.guard1_count = c.guards;
        Lair_Combat__WIP(0, c.player);
        EXPECT_EQ(calls, c.expected);
    }
}

TEST_F(LairTreasure, ComputerSiteItemsGoThroughItsPool)
{
    Site(0, 5, 0, 0, 2);
    // The site holds no mana of its own, so whatever the reserve gains must come from the two
    // items.
    _players[1].mana_reserve = 0;
    EXPECT_EQ(Lair_Combat__WIP(0, 1), 1);
    EXPECT_GT(_players[1].mana_reserve, 0) << "no heroes: the items became mana";
    // A cost below 1 marks a free item record, so this also shows that no generated item is left
    // behind.
    for (int i = 0; i < NUM_LIVE_ITEMS; i++) EXPECT_LT(_ITEMS[i].cost, 1) << i;
}

// While the computer plays the human's wizard its stacks enter as a computer's do: no entry box,
// no treasure message, the items through the computer's pool, and a prisoner left behind.
TEST_F(LairTreasure, TheComputerRunHumanTakesASiteAsAComputerWizard)
{
    // One counter serves every callback, so a single check for 0 at the end covers them all.
    static int shown;
    shown = 0;
    Heroes_Services services = {};
    services.lair_confirm = [](int16_t, const char *, int16_t) -> int16_t {
        shown++;
        return 0;
    };
    services.lair_won = [] { shown++; };
    services.lair_treasure = [](int16_t, const char *, int16_t) { shown++; };
    services.items_screen_pool = [] { shown++; };
    services.hero_offer = [](int16_t, int16_t, int16_t) -> int16_t { return (int16_t)++shown; };
    Heroes_Set_Services(services);
    // A named object lives to the end of the test, so it covers both entries below.
    Computer_Run_Human computer_run;
    Lair_Record &guarded = Site(0, 8, 300, 50, 1);
    guarded.guard1_unit_type = 155;
    guarded.guard1_count = 3;
    Build_Unit(0, 30, 12, 14, 0, HEROES_UNIT);
    EXPECT_EQ(Lair_Combat__WIP(0, 0), 0) << "entered without asking; no battle is installed";
    EXPECT_EQ(guarded.Misc_Flags & 0x06, 0);

    // This is the same record as guarded. Site() wipes its guards and flags, so the stack built
    // above now meets an unguarded site.
    Lair_Record &site = Site(0, 5, 0, 0, 2);
    site.Misc_Flags |= 0x01;  // a prisoner, free to join
    // Makes every hero type available at a modest cost, so that the empty hero slots checked below
    // can't be put down to a lack of candidates.
    for (int t = 0; t < NUM_HERO_TYPES; t++) {
        _HEROES2[0][t].Level = 0;
        _unit_type_table[t].cost = 100;
    }
    _players[0].mana_reserve = 0;
    EXPECT_EQ(Lair_Combat__WIP(0, 0), 1);
    EXPECT_GT(_players[0].mana_reserve, 0) << "no heroes: the items became mana";
    for (int i = 0; i < NUM_LIVE_ITEMS; i++) EXPECT_LT(_ITEMS[i].cost, 1) << i;
    for (int s = 0; s < NUM_HERO_SLOTS; s++) EXPECT_LT(_players[0].Heroes[s].unit_idx, 0);
    EXPECT_EQ(shown, 0);
    Heroes_Set_Services({});
}

// Six retorts and 7 + 6 = 13 books leave no room for a special. It turns into another item while
// the site has fewer than three, so 1 becomes 2; with 3 already there it becomes 1000 mana.
TEST_F(LairTreasure, FullWizardGetsAnExtraItemOrAThousandMana)
{
    Player_Record &wizard = _players[1];
    for (int r = 0; r < 6; r++) wizard.retorts[r + 10] = 1;
    wizard.spellranks[0] = 7;
    wizard.spellranks[1] = 6;
    for (int items : {1, 3}) {
        Lair_Record &lair = Site(0, 8, 0, 0, items);
        lair.Spell_n_Special = 6;
        Lair_Treasure treasure;
        Lair_Generate_Treasure(1, 0, &treasure);
        EXPECT_EQ(treasure.special_count, 0);
        if (items == 1) {
            EXPECT_EQ(treasure.item_count, 2);
            EXPECT_EQ(lair.Loot_Mana, 0);
        } else {
            EXPECT_EQ(treasure.item_count, 3);
            EXPECT_EQ(lair.Loot_Mana, 1000);
        }
        // Mana counts as one find whatever its amount: 2 + 0 = 2 in the first round, 3 + 1 = 4 in
        // the second.
        EXPECT_EQ(treasure.total, treasure.item_count + (lair.Loot_Mana > 0));
        // Frees the generated items, so the next round doesn't start with their records taken.
        for (int i = 0; i < treasure.item_count; i++) Remove_Item(treasure.items[i]);
    }
}

TEST_F(LairTreasure, SiteManaSaturates)
{
    Player_Record &wizard = _players[1];
    for (int r = 0; r < 6; r++) wizard.retorts[r + 10] = 1;
    wizard.spellranks[0] = 13;
    // Three items leave no room for a fourth, so the special turns into mana. 32000 + 1000 = 33000
    // is more than an int16_t holds, and the sum must stop at 32767 instead of wrapping to a
    // negative amount.
    Lair_Record &lair = Site(0, 8, 0, 32000, 3);
    lair.Spell_n_Special = 5;
    Lair_Treasure treasure;
    Lair_Generate_Treasure(1, 0, &treasure);
    EXPECT_EQ(lair.Loot_Mana, 32767);
}

TEST_F(LairTreasure, BookRealmsBySiteType)
{
    // Indexed by site type; -1 means that any realm from 0 to 4 will do. If NUM_LAIR_TYPES grows,
    // the entries not written here become 0 and would demand realm 0, so extend the table with it.
    const int16_t expected[NUM_LAIR_TYPES] = {0, 2, 0, 1, -1, 4, 3, 4, -1, 4, 3};
    for (int type = 0; type < NUM_LAIR_TYPES; type++) {
        Site(0, (uint8_t)type, 0, 0);
        const int16_t realm = Lair_Magic_Realm(0);
        if (expected[type] >= 0) {
            EXPECT_EQ(realm, expected[type]) << type;
        } else {
            EXPECT_GE(realm, 0);
            EXPECT_LE(realm, 4);
        }
    }
}

}  // namespace
