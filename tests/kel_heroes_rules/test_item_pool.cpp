// The item pool, the computer's equip rules and the Items screen's rules.
#include "Heroes_Fixture.h"

using namespace heroes_test;

namespace {

using ItemPool = Heroes_Test;
using ItemsScreen = Heroes_Test;

// Covers both ways a record reads as unused: cost 0, and the -1 that destroying an item leaves.
bool Free(int16_t item) { return _ITEMS[item].cost < 1; }

// Each item is halved by itself and rounded down: 150 + 50 + 0 = 200. Halving the sum of 402 would
// give 201.
TEST_F(ItemPool, ComputerWithoutHeroesTurnsEveryItemIntoHalfItsCostInMana)
{
    _players[1].mana_reserve = 10;
    int16_t pool[3] = {Typed_Item(0, it_Sword, {.cost = 301}), Typed_Item(1, it_Misc, {.cost = 100}),
                       Typed_Item(2, it_Plate, {.cost = 1})};
    Player_Process_Item_Pool(1, 3, pool);
    EXPECT_EQ(_players[1].mana_reserve, 10 + 150 + 50 + 0);
    for (int16_t item : pool) EXPECT_TRUE(Free(item));
}

TEST_F(ItemPool, NeutralPoolIsFreedAndAnEmptyPoolIgnored)
{
    int16_t pool[2] = {Typed_Item(0, it_Sword, {.cost = 300}), Typed_Item(1, it_Bow, {.cost = 300})};
    Player_Process_Item_Pool(NEUTRAL_PLAYER_IDX, 2, pool);
    EXPECT_TRUE(Free(0));
    EXPECT_TRUE(Free(1));
    EXPECT_EQ(_players[NEUTRAL_PLAYER_IDX].mana_reserve, 0);
    Typed_Item(2, it_Sword, {.cost = 300});
    int16_t one[1] = {2};
    // The count of 0 decides, not the array: item 2 is listed in it and must stay live.
    Player_Process_Item_Pool(1, 0, one);
    EXPECT_FALSE(Free(2));
}

// In a place of kind 2 a Bow counts 2000 above its cost. The Bow of 200 counts 2200, which beats
// the Sword of 1999 and loses to the one of 2500.
TEST_F(ItemPool, KindTwoSlotTakesTheDearerBowOverAnyCheaperSword)
{
    Build_Hero(1, 3, 0, 10, 10, 0, HEROES_UNIT, {.item_slots = {2, 5, 6}});
    int16_t candidates[4] = {Typed_Item(0, it_Sword, {.cost = 1999}), Typed_Item(1, it_Bow, {.cost = 100}),
                             Typed_Item(2, it_Bow, {.cost = 200}), Typed_Item(3, it_Sword, {.cost = 2500})};
    int16_t count = 4;
    AI_Equip_Hero_Best_Items(1, 0, candidates, &count);
    EXPECT_EQ(_players[1].Heroes[0].Items[0], 3) << "2,500 beats a Bow of 200 + 2,000";
    count = 3;
    int16_t again[3] = {0, 1, 2};
    // Empties the place so that the second round is decided among the three cheaper items. The
    // chosen item leaves the list, and those left close up in their old order.
    _players[1].Heroes[0].Items[0] = -1;
    AI_Equip_Hero_Best_Items(1, 0, again, &count);
    EXPECT_EQ(_players[1].Heroes[0].Items[0], 2);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(again[0], 0);
    EXPECT_EQ(again[1], 1);
}

// Ranged type 100 is the thrower here: for that hero the Axe of 900 beats the Sword of 100. For
// the other the Axe counts nothing, so the much cheaper Sword is taken.
TEST_F(ItemPool, AxeIsWorthNothingInTheFirstPassUnlessTheHeroThrows)
{
    const int type = 5;
    for (int8_t ranged : {(int8_t)-1, (int8_t)100}) {
        _unit_type_table[type].Ranged_Type = ranged;
        _units = 0;
        Build_Hero(1, type, 0, 10, 10, 0, HEROES_UNIT, {.item_slots = {1, 5, 6}});
        int16_t candidates[2] = {Typed_Item(0, it_Axe, {.cost = 900}), Typed_Item(1, it_Sword, {.cost = 100})};
        int16_t count = 2;
        AI_Equip_Hero_Best_Items(1, 0, candidates, &count);
        EXPECT_EQ(_players[1].Heroes[0].Items[0], ranged == 100 ? 0 : 1) << (int)ranged;
    }
}

// The same candidate list and count run through both passes, which must come in this order. What
// the first pass refuses as useless stays listed, and the second puts it in a place that would
// otherwise be empty.
TEST_F(ItemPool, SpellItemForAHeroWithoutSkillIsTakenOnlyInTheSecondPass)
{
    Build_Hero(1, 2, 0, 10, 10, 0, HEROES_UNIT, {.item_slots = {1, 5, 6}});
    _HEROES2[1][2].Casting_Skill = 0;
    int16_t candidates[1] = {Typed_Item(0, it_Misc, {.cost = 400})};
    _ITEMS[0].spell_save = 2;
    int16_t count = 1;
    AI_Equip_Hero_Best_Items(1, 0, candidates, &count);
    EXPECT_EQ(_players[1].Heroes[0].Items[2], -1);
    EXPECT_EQ(count, 1);
    AI_Equip_Hero_Empty_Slots(1, 0, candidates, &count);
    EXPECT_EQ(_players[1].Heroes[0].Items[2], 0);
    EXPECT_EQ(count, 0);
}

// The Sword starts in the hands of the type 2 hero and the pool holds just the Mace. Carried items
// go back among the candidates, so the type 9 hero gets the dearer Sword and the type 2 hero ends
// with the Mace.
TEST_F(ItemPool, CarriedItemsAreSharedAgainAndTheHigherTypeWins)
{
    Build_Hero(1, 2, 0, 10, 10, 0, HEROES_UNIT, {.item_slots = {1, 5, 6}});
    Build_Hero(1, 9, 1, 10, 10, 0, HEROES_UNIT, {.item_slots = {1, 5, 6}});
    _players[1].Heroes[0].Items[0] = Typed_Item(0, it_Sword, {.cost = 500});
    int16_t pool[1] = {Typed_Item(1, it_Mace, {.cost = 200})};
    Player_Process_Item_Pool(1, 1, pool);
    EXPECT_EQ(_players[1].Heroes[1].Items[0], 0);
    EXPECT_EQ(_players[1].Heroes[0].Items[0], 1);
    EXPECT_FALSE(Free(0));
    EXPECT_FALSE(Free(1));
}

// No hero is built, so the candidates that are kept end as mana just like those over the limit: 45
// times 10 / 2.
TEST_F(ItemPool, ComputerCandidatesBeyondFortyBecomeMana)
{
    int16_t pool[45];
    for (int i = 0; i < 45; i++) pool[i] = Typed_Item(i, it_Sword, {.cost = 10});
    Player_Process_Item_Pool(1, 45, pool);
    EXPECT_EQ(_players[1].mana_reserve, 45 * 5);
    for (int16_t item : pool) EXPECT_TRUE(Free(item));
}

// No services are installed here, so the items must be placed without a screen. Four go to the
// vault, and the other three are broken up for 100 / 2 mana each.
TEST_F(ItemPool, HumanPoolOfSevenPlacesAllSevenLeavingNoneUnowned)
{
    int16_t pool[7];
    for (int i = 0; i < 7; i++) pool[i] = Typed_Item(i, it_Sword, {.cost = 100});
    Player_Process_Item_Pool(0, 7, pool);
    int in_vault = 0;
    for (int k = 0; k < NUM_VAULT_PLACES; k++) in_vault += _players[0].Vault_Items[k] >= 0;
    int freed = 0;
    for (int16_t item : pool) freed += Free(item);
    EXPECT_EQ(in_vault, 4);
    EXPECT_EQ(freed, 3);
    EXPECT_EQ(_players[0].mana_reserve, 3 * 50);
    // The pool's shared state has to be back at rest afterwards, or later item moves would still
    // see a pool in progress.
    EXPECT_EQ(item_pool_active, 0);
    EXPECT_EQ(item_pool_item_idx, -1);
    EXPECT_EQ(item_cursor_item_idx, -1);
}

TEST_F(ItemPool, InstalledItemsScreenSeesRoundsOfSix)
{
    // Static so that the lambda can reach it without a capture, and cleared because it outlives a
    // single run of the test.
    static std::vector<int> rounds;
    rounds.clear();
    Heroes_Services services = {};
    services.items_screen_pool = [] {
        // The count is noted before the placing, which may change the list. The call after it does
        // what a player at the screen would do.
        rounds.push_back(item_pool_list_count);
        Heroes_Place_Pool_Unattended();
    };
    Heroes_Set_Services(services);
    int16_t pool[7];
    for (int i = 0; i < 7; i++) pool[i] = Typed_Item(i, it_Sword, {.cost = 100});
    Process_Item_Pool(7, pool);
    EXPECT_EQ(rounds, (std::vector<int>{6, 1}));
}

// The hero's places are of kinds 3, 2 and 4. Kind 3 takes a Sword or Staff but no Bow, kind 2 a
// Bow or Mace but no Staff, and kind 4 a Wand but no Sword. The vault takes each type tried.
TEST_F(ItemsScreen, FitRuleBySlotKind)
{
    Build_Hero(0, 1, 0, 10, 10, 0, HEROES_UNIT, {.item_slots = {3, 2, 4}});
    struct Case {
        uint8_t type;
        int slot;
        int16_t fits;
    } cases[] = {
        {it_Bow, 0, 0}, {it_Sword, 0, 1}, {it_Staff, 0, 1}, {it_Staff, 1, 0},
        {it_Bow, 1, 1}, {it_Mace, 1, 1},  {it_Wand, 2, 1},  {it_Sword, 2, 0},
    };
    for (const Case &c : cases) {
        Typed_Item(0, c.type, {.cost = 100});
        EXPECT_EQ(Item_Fits_Place(0, 0, (int16_t)c.slot), c.fits) << (int)c.type << " in slot " << c.slot;
        EXPECT_EQ(Item_Fits_Place(0, ITEM_PLACE_VAULT, 0), 1);
    }
}

// A hero fits when its places are the kinds its type gives and each item fits its place; the
// reason names what does not.
TEST_F(ItemsScreen, HeroItemsCheckHoldsTheHiringKindsAndTheFitRule)
{
    // Both markers are negative, so they cannot be mistaken for an item type.
    constexpr int TYPE = 4, NONE = -1, DEAD = -2;
    _unit_type_table[TYPE].hero_class = 2;  // places of kinds 3, 5, 6
    // The reason is a piece of the message to look for; the empty one of a fitting row is found in
    // any text. {3, 6, 5} fails although it holds the right kinds, so their order counts too.
    struct Case {
        int16_t kinds[3];
        int items[3];  // item types, NONE an empty place, DEAD an item of no cost
        int fits;
        const char *reason;
    } cases[] = {
        {{3, 5, 6}, {it_Sword, it_Plate, it_Misc}, 1, ""},
        {{3, 5, 6}, {it_Staff, NONE, NONE}, 1, ""},
        {{3, 5, 6}, {it_Sword, it_Misc, NONE}, 0, "\"Ring\", class 6) in place 1 of kind 5, which does not take it"},
        {{3, 5, 6}, {it_Bow, NONE, NONE}, 0, "class 2) in place 0 of kind 3"},
        {{3, 5, 6}, {NONE, NONE, DEAD}, 0, "holds item 2 in place 2, which is no live item"},
        {{1, 2, 3}, {it_Sword, NONE, NONE}, 0, "(unit type 4) has item places of kinds 1, 2, 3; its type gives"},
        {{3, 6, 5}, {NONE, NONE, NONE}, 0, "kinds 3, 6, 5; its type gives 3, 5, 6"},
    };
    for (const Case &c : cases) {
        _units = 0;
        Build_Hero(1, TYPE, 2, 10, 10, 0, HEROES_UNIT, {.item_slots = {c.kinds[0], c.kinds[1], c.kinds[2]}});
        for (int k = 0; k < NUM_ITEM_PLACES; k++) {
            if (c.items[k] == NONE) continue;
            // The item in place k has index k. The dead item is a Sword in a place of kind 6, yet
            // the expected reason is that it is not live, so that is judged before the fit.
            Typed_Item(k, (uint8_t)(c.items[k] == DEAD ? it_Sword : c.items[k]),
                       {.name = "Ring", .cost = c.items[k] == DEAD ? 0 : 100});
            _players[1].Heroes[2].Items[k] = (int16_t)k;
        }
        char why[200] = "";
        EXPECT_EQ(Hero_Items_Check(1, 2, why, (int)sizeof why), c.fits) << c.reason << " / " << why;
        EXPECT_NE(std::string(why).find(c.reason), std::string::npos) << why;
        if (!c.fits) {
            // Searching back from position 0 can match just at the start, so this checks that the
            // message opens with the player and the slot.
            EXPECT_EQ(std::string(why).rfind("player 1 hero slot 2 ", 0), 0u) << why;
        }
    }
    // An empty slot fits whatever its other bytes hold; one that holds no unit of the table does not.
    _players[1].Heroes[3] = Hero_Slot_Record{};
    _players[1].Heroes[3].unit_idx = -1;
    char why[200] = "";
    EXPECT_EQ(Hero_Items_Check(1, 3, why, (int)sizeof why), 1);
    // _units is the first index past the table. One hero was built in the last case, so it is 1,
    // and the highest unit a slot may name is 0.
    _players[1].Heroes[3].unit_idx = _units;
    EXPECT_EQ(Hero_Items_Check(1, 3, why, (int)sizeof why), 0);
    EXPECT_NE(std::string(why).find("holds unit 1, expected -1..0"), std::string::npos) << why;
}

// Hero 0 stands on the fortress square, which is where the vault counts as being. Heroes 1 and 2
// share the square given by item_pool_wx, item_pool_wy and item_pool_wp, which is the lair's.
TEST_F(ItemsScreen, VaultIsAlwaysFreeFortressAndLairSquaresAreFree)
{
    _FORTRESSES[0] = {5, 6, 0, 1};
    Build_Hero(0, 1, 0, 5, 6, 0, HEROES_UNIT, {.item_slots = {1, 5, 6}});
    Build_Hero(0, 2, 1, 20, 20, 1, HEROES_UNIT, {.item_slots = {1, 5, 6}});
    Build_Hero(0, 3, 2, 20, 20, 1, HEROES_UNIT, {.item_slots = {1, 5, 6}});
    item_pool_wx = 20;
    item_pool_wy = 20;
    item_pool_wp = 1;
    EXPECT_EQ(Check_Same_Location(0, ITEM_PLACE_VAULT), 1);
    EXPECT_EQ(Check_Same_Location(ITEM_SOURCE_VAULT, 0), 1);
    EXPECT_EQ(Check_Same_Location(ITEM_SOURCE_VAULT, 1), 0);
    EXPECT_EQ(Check_Same_Location(ITEM_SOURCE_LAIR, 1), 1);
    EXPECT_EQ(Check_Same_Location(ITEM_SOURCE_LAIR, 0), 0);
    EXPECT_EQ(Check_Same_Location(1, 2), 1);
    // Hero 0 and hero 1 differ in square and plane, so a move between them is not free.
    EXPECT_EQ(Check_Same_Location(0, 1), 0);
}

// The hero is far from the fortress, so taking an item from the vault costs 20 mana. With 19 the
// warning comes without a question, and the item stays on the cursor.
TEST_F(ItemsScreen, TeleportNeedsTwentyManaAndConfirmation)
{
    Install_Recorder();
    _FORTRESSES[0] = {5, 6, 0, 1};
    Build_Hero(0, 1, 0, 30, 30, 0, HEROES_UNIT, {.item_slots = {1, 5, 6}});
    for (int16_t mana : {(int16_t)19, (int16_t)20}) {
        shown = Shown{};
        _players[0].mana_reserve = mana;
        _players[0].Heroes[0].Items[0] = -1;
        Item_Cursor_Take(Typed_Item(0, it_Sword, {.cost = 100}), ITEM_SOURCE_VAULT);
        Move_Item(0, 0);
        if (mana == 19) {
            EXPECT_EQ(_players[0].Heroes[0].Items[0], -1);
            EXPECT_EQ(item_cursor_item_idx, 0);
            ASSERT_EQ(shown.warnings.size(), 1u);
            EXPECT_EQ(shown.warnings[0], "You do not have enough mana crystals to transfer this item.");
            EXPECT_TRUE(shown.questions.empty());
        } else {
            EXPECT_EQ(_players[0].Heroes[0].Items[0], 0);
            EXPECT_EQ(_players[0].mana_reserve, 0);
            EXPECT_EQ(item_cursor_item_idx, -1);
            ASSERT_EQ(shown.questions.size(), 1u);
            // The literal is split after \x02 because a hex escape takes in as many hex digits as
            // follow; joined, the 20 would become part of the character.
            EXPECT_EQ(shown.questions[0], "Do you wish to make this transfer at a cost of \x02"
                                          "20 mana crystals\x01?");
        }
    }
}

TEST_F(ItemsScreen, DecliningATeleportChangesNothingAndASwapPicksUpTheOccupant)
{
    Install_Recorder();
    // Overrides the yes that SetUp restores, so the first move is declined.
    shown.answer = 0;
    _FORTRESSES[0] = {5, 6, 0, 1};
    Build_Hero(0, 1, 0, 30, 30, 0, HEROES_UNIT, {.item_slots = {1, 5, 6}});
    _players[0].mana_reserve = 50;
    _players[0].Heroes[0].Items[0] = Typed_Item(1, it_Mace, {.cost = 100});
    Item_Cursor_Take(Typed_Item(0, it_Sword, {.cost = 100}), ITEM_SOURCE_VAULT);
    Move_Item(0, 0);
    EXPECT_EQ(_players[0].Heroes[0].Items[0], 1);
    EXPECT_EQ(_players[0].mana_reserve, 50);
    shown.answer = 1;
    // Relies on the declined Sword still being on the cursor. This time 50 - 20 = 30 mana remain,
    // and the Mace comes up with hero slot 0 as its source, since that is where it was lifted
    // from.
    Move_Item(0, 0);
    EXPECT_EQ(_players[0].Heroes[0].Items[0], 0);
    EXPECT_EQ(item_cursor_item_idx, 1);
    EXPECT_EQ(item_cursor_source, 0);
    EXPECT_EQ(_players[0].mana_reserve, 30);
}

// Half of 301 rounds down to 150, and the question must name the same sum that is then paid.
TEST_F(ItemsScreen, AnvilGivesHalfTheCostAfterConfirmation)
{
    Install_Recorder();
    Item_Cursor_Take(Typed_Item(0, it_Sword, {.name = "Keen Sword", .cost = 301}), 0);
    Destroy_Item();
    EXPECT_EQ(_players[0].mana_reserve, 150);
    EXPECT_EQ(_ITEMS[0].cost, -1);
    EXPECT_EQ(item_cursor_item_idx, -1);
    ASSERT_EQ(shown.questions.size(), 1u);
    EXPECT_EQ(shown.questions[0], "Do you want to destroy your \x02Keen Sword\x01 and gain 150 mana crystals?");
}

TEST_F(ItemsScreen, HeroOnWaterKeepsItsOnlyFloatingItem)
{
    Install_Recorder();
    _world_maps[World_Square_Index(30, 30, 0)] = tt_Ocean;
    Build_Hero(0, 1, 0, 30, 30, 0, HEROES_UNIT, {.item_slots = {1, 5, 6}});
    _players[0].Heroes[0].Items[2] = Typed_Item(0, it_Misc, {.cost = 300});
    _ITEMS[0].Powers = ip_Water_Walking;
    // The cursor is empty, so the move tries to lift the item out of place 2. On ocean the lift is
    // refused with a warning, without touching the item.
    Move_Item(0, 2);
    EXPECT_EQ(_players[0].Heroes[0].Items[2], 0);
    EXPECT_EQ(item_cursor_item_idx, -1);
    ASSERT_EQ(shown.warnings.size(), 1u);
    EXPECT_EQ(shown.warnings[0], "This unit will drown if the item is removed.");
    // With land under the same hero, the same move goes through, so it was the terrain that held
    // the item back.
    _world_maps[World_Square_Index(30, 30, 0)] = tt_Grasslands;
    Move_Item(0, 2);
    EXPECT_EQ(item_cursor_item_idx, 0);
}

TEST_F(ItemsScreen, AHeroThatSwimsOrFliesByItselfMayGiveUpItsFloatingItem)
{
    Install_Recorder();
    _world_maps[World_Square_Index(30, 30, 0)] = tt_Ocean;
    const int16_t hero = Build_Hero(0, 1, 0, 30, 30, 0, HEROES_UNIT, {.item_slots = {1, 5, 6}});
    // What counts is whether the hero would still float once the item is gone. That can come from
    // the move flags of its type or from an enchantment on the unit, and flying makes up for lost
    // Water Walking.
    struct Case {
        uint16_t move_flags;
        uint32_t enchantments;
        uint32_t leaving;
        int16_t kept;  // 1 when the item may leave
        const char *what;
    } cases[] = {
        {MV_FOOT, 0, ip_Water_Walking, 0, "a walker keeps its Water Walking"},
        {MV_FOOT, 0, ip_Flight, 0, "a walker keeps its Flight"},
        {MV_SWIMMING, 0, ip_Water_Walking, 1, "a swimmer gives up Water Walking"},
        {MV_FLYING, 0, ip_Flight, 1, "a flyer gives up Flight"},
        {MV_FLYING, 0, ip_Water_Walking, 1, "a flyer gives up Water Walking"},
        {MV_FOOT, UE_WATERWALKING, ip_Water_Walking, 1, "a walker under the Water Walking spell"},
    };
    for (const Case &c : cases) {
        // Changes the table entry for type 1, the type this hero was built with, so no new hero is
        // needed for each case.
        _unit_type_table[1].Move_Flags = c.move_flags;
        _UNITS[hero].enchantments = c.enchantments;
        _players[0].Heroes[0].Items[2] = Typed_Item(0, it_Misc, {.cost = 300});
        _ITEMS[0].Powers = c.leaving;
        shown = Shown{};
        // An item lifted in an earlier case would still be held, and the next move would then be a
        // swap instead of a lift.
        item_cursor_item_idx = -1;
        Move_Item(0, 2);
        EXPECT_EQ(item_cursor_item_idx, c.kept ? 0 : -1) << c.what;
        EXPECT_EQ(shown.warnings.size(), c.kept ? 0u : 1u) << c.what;
    }
}

}  // namespace

// Each reserve is judged by itself, not by their sum: 19999 and 19999 keep font 1, while a single
// 20000 on either side gives 0. A negative reserve counts as a short number.
TEST_F(ItemsScreen, ReservesTurnToTheSmallFontAbove19999)
{
    struct Case {
        int16_t gold, mana, font;
    } cases[] = {{19999, 19999, 1}, {20000, 0, 0}, {0, 20000, 0}, {30000, 30000, 0}, {-5, 0, 1}};
    for (const Case &c : cases)
        EXPECT_EQ(Item_Screen_Reserve_Font(c.gold, c.mana), c.font) << c.gold << " gold, " << c.mana << " mana";
}
