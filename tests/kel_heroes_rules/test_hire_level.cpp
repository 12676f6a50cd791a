// Hero, mercenary and merchant offers, and a hero's rise in level.
#include "Heroes_Fixture.h"
#include "Standin_Data.h"
#include "heroes/Hero_Popups.h"
#include "magic/Hero_Spells.h"
#include "world/Army_Queries.h"
#include "world/Unit_Death.h"

using namespace heroes_test;

namespace {

using HeroLevelUp = Heroes_Test;

// One number serves as the index into both _unit_type_table and a player's _HEROES2 row, so price
// and level below belong to the same hero.
constexpr int HERO_TYPE = 4;

struct Offer {
    // Merchant offers are stored with kind -1, which sets them apart from the hero kinds passed
    // here (0, 2 and 3).
    int16_t kind;
    int16_t price;
};
// The service lambdas capture nothing, so the recorded offers and the answer they give live at
// namespace scope.
std::vector<Offer> offers;
int16_t offer_answer = 0;

// Starts a fresh record and swaps in a table with just the hero and merchant offers set. The
// answer is read when an offer is made, so a test may change offer_answer after this call.
void Install_Offers(void)
{
    offers.clear();
    Heroes_Services services = {};
    services.hero_offer = [](int16_t, int16_t kind, int16_t price) -> int16_t {
        offers.push_back({kind, price});
        return offer_answer;
    };
    services.merchant_offer = [](int16_t, int16_t price) -> int16_t {
        offers.push_back({-1, price});
        return offer_answer;
    };
    Heroes_Set_Services(services);
}

class Hire_Test : public Heroes_Test {
protected:
    // The base SetUp must run first: it empties heroes_services, and would wipe the offer recorder
    // if it came later.
    void SetUp() override
    {
        Heroes_Test::SetUp();
        Test_Search_Standin_Data();
        // Player 0's fortress at (8, 8) is where a hired hero is expected to appear.
        _FORTRESSES[0] = {8, 8, 0, 1};
        _FORTRESSES[1] = {20, 20, 0, 1};
        _unit_type_table[HERO_TYPE].cost = 100;
        offer_answer = 0;
        Install_Offers();
    }
};
using HireOffersPaid = Hire_Test;

// At level 2 the cost of 100 becomes a price of 150. Charisma shows 75, yet 149 gold still brings
// no offer, because the purse is measured against the unhalved 150.
TEST_F(HireOffersPaid, PriceRisesWithLevelIsHalvedByCharismaButTheFullPriceIsNeeded)
{
    struct Case {
        int16_t gold;
        uint8_t charismatic;
        int shown_price;  // 0: not shown
    } cases[] = {{150, 0, 150}, {149, 0, 0}, {150, 1, 75}, {149, 1, 0}};
    for (const Case &c : cases) {
        _units = 0;
        offers.clear();
        _players[0].Heroes[0].unit_idx = -1;
        // Set again for each case because a refusal raises the level, and a higher level would
        // change the next price.
        _HEROES2[0][HERO_TYPE].Level = 2;
        _players[0].gold_reserve = c.gold;
        _players[0].retorts[rtr_Charismatic] = c.charismatic;
        // Zero comes back both when the offer is refused and when it is not shown, so the recorded
        // offers are what tell the two apart.
        EXPECT_EQ(Hire_Hero_Popup(0, HERO_TYPE, 0), 0);
        if (c.shown_price == 0) {
            EXPECT_TRUE(offers.empty());
        } else {
            ASSERT_EQ(offers.size(), 1u);
            EXPECT_EQ(offers[0].price, c.shown_price);
        }
        EXPECT_EQ(_players[0].Heroes[0].unit_idx, -1);
        EXPECT_EQ(_players[0].gold_reserve, c.gold);
    }
}

// Level 3 rises to 4 and level 4 stays there. The rise belongs to kind 0; kind 2, the prisoner,
// keeps its level.
TEST_F(HireOffersPaid, RejectedHeroReturnsOneLevelHigherUpToFour)
{
    _players[0].gold_reserve = 5000;
    for (int16_t level : {(int16_t)3, (int16_t)4}) {
        _units = 0;
        _HEROES2[0][HERO_TYPE].Level = level;
        EXPECT_EQ(Hire_Hero_Popup(0, HERO_TYPE, 0), 0);
        EXPECT_EQ(_HEROES2[0][HERO_TYPE].Level, 4) << level;
        EXPECT_EQ(_players[0].Heroes[0].unit_idx, -1);
        EXPECT_EQ(_units, 0) << "the offered unit leaves no record";
    }
    _units = 0;
    _HEROES2[0][HERO_TYPE].Level = 1;
    Hire_Hero_Popup(0, HERO_TYPE, 2);
    EXPECT_EQ(_HEROES2[0][HERO_TYPE].Level, 1) << "a prisoner turned away does not rise";
}

// A kind 0 hire costs 500 - 100 = 400 and sets the hero's level entry to -20, the mark of a hero
// now in service. Kind 3 takes no gold and uses the summoning square instead of the fortress.
TEST_F(HireOffersPaid, HiredHeroJoinsPaysAndSummonedChampionStandsOnTheSummoningSquare)
{
    offer_answer = 1;
    _players[0].gold_reserve = 500;
    _HEROES2[0][HERO_TYPE].Level = 0;
    EXPECT_EQ(Hire_Hero_Popup(2, HERO_TYPE, 0), 1);
    EXPECT_EQ(_players[0].gold_reserve, 400);
    EXPECT_EQ(_HEROES2[0][HERO_TYPE].Level, -20);
    const int16_t unit = _players[0].Heroes[2].unit_idx;
    // The new unit is expected at the end of the unit table, and the slot must point to it before
    // it is used as an index.
    ASSERT_EQ(unit, _units - 1);
    EXPECT_EQ(_UNITS[unit].wx, 8);
    EXPECT_GT(strlen(_players[0].Heroes[2].name), 0u);
    // The summoning square lies on the other plane from the fortress, so a champion placed at the
    // fortress would fail on all three coordinates.
    _players[0].summon_wx = 30;
    _players[0].summon_wy = 31;
    _players[0].summon_wp = 1;
    _HEROES2[0][HERO_TYPE + 1].Level = 0;
    EXPECT_EQ(Hire_Hero_Popup(3, HERO_TYPE + 1, 3), 1);
    EXPECT_EQ(_players[0].gold_reserve, 400) << "a summoned hero is not paid for";
    const Unit_Record &champion = _UNITS[_units - 1];
    EXPECT_EQ(champion.wx, 30);
    EXPECT_EQ(champion.wy, 31);
    EXPECT_EQ(champion.wp, 1);
}

TEST_F(HireOffersPaid, AHeroJoiningAFullSquareLeavesNoMoreThanAStackThere)
{
    offer_answer = 1;
    _players[0].gold_reserve = 5000;
    // A paid hero and a prisoner both join at the fortress, where nine units already stand.
    for (int16_t kind : {(int16_t)0, (int16_t)2}) {
        _units = 0;
        _players[0].Heroes[0].unit_idx = -1;
        _HEROES2[0][HERO_TYPE].Level = 0;
        // Nine units already fill the fortress square, so the hero makes ten and one of them must
        // not remain there.
        for (int i = 0; i < 9; i++) Build_Unit(0, ut_Barbarian_Spearmen, 8, 8, 0);
        EXPECT_EQ(Hire_Hero_Popup(0, HERO_TYPE, kind), 1);
        int16_t count = 0;
        int16_t list[ARMY_AT_SQUARE_MAX];
        Player_Army_At_Square(8, 8, 0, 0, &count, list);
        EXPECT_EQ(count, 9) << "kind " << kind;
    }
}

// Nine tenths of 110 gold is 99: a cost of 99 is accepted and leaves 11, while 100 is refused and
// changes nothing.
TEST_F(HireOffersPaid, ComputerTakesAHeroWithinNinetyPercentOfItsGold)
{
    for (int16_t cost : {(int16_t)99, (int16_t)100}) {
        _units = 0;
        _players[1].Heroes[0].unit_idx = -1;
        _HEROES2[1][HERO_TYPE].Level = 0;
        _players[1].gold_reserve = 110;
        _unit_type_table[HERO_TYPE].cost = cost;
        AI_Accept_Hero(1, 0, HERO_TYPE);
        if (cost == 99) {
            EXPECT_GE(_players[1].Heroes[0].unit_idx, 0);
            EXPECT_EQ(_players[1].gold_reserve, 11);
            EXPECT_EQ(_HEROES2[1][HERO_TYPE].Level, -20);
        } else {
            EXPECT_EQ(_players[1].Heroes[0].unit_idx, -1);
            EXPECT_EQ(_players[1].gold_reserve, 110);
        }
    }
    _units = 0;
    _players[1].Heroes[0].unit_idx = -1;
    // 30000 is near the top of a signed 16-bit number. 30000 x 9 is 270000, which cut to 16 bits
    // is 7856; a tenth of that is 785, and a hero costing 2000 would be refused.
    _players[1].gold_reserve = 30000;
    _unit_type_table[HERO_TYPE].cost = 2000;
    AI_Accept_Hero(1, 0, HERO_TYPE);
    EXPECT_EQ(_players[1].gold_reserve, 28000) << "90% of the gold taken in 32 bits";
}

TEST_F(HireOffersPaid, MerchantRejectedFreesTheItemBoughtGoesToThePool)
{
    // Merchant_Popup takes no argument; the index of the item on offer reaches it through
    // GUI_InHeroNaming.
    GUI_InHeroNaming = Typed_Item(5, it_Sword, {.cost = 300});
    _players[0].gold_reserve = 1000;
    _players[0].retorts[rtr_Charismatic] = 1;
    Merchant_Popup();
    EXPECT_LT(_ITEMS[5].cost, 1);
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers[0].price, 150);
    offer_answer = 1;
    // The refusal freed item 5, so it has to be made anew before it can be offered again. Bought
    // at the halved price, 300 / 2, it leaves 1000 - 150 = 850 gold.
    GUI_InHeroNaming = Typed_Item(5, it_Sword, {.cost = 300});
    Merchant_Popup();
    EXPECT_EQ(_players[0].gold_reserve, 850);
    EXPECT_EQ(_players[0].Vault_Items[0], 5);
}

TEST_F(HireOffersPaid, MercenaryOfferLeavesNoUnitAndRejectsWhenNoneCanBeMade)
{
    // Static, so that the lambda can read it without a capture.
    static int16_t merc_answer;
    Heroes_Services services = {};
    services.merc_offer = [](int16_t, int16_t) -> int16_t { return merc_answer; };
    Heroes_Set_Services(services);
    for (int16_t answer : {(int16_t)0, (int16_t)1}) {
        merc_answer = answer;
        _units = 0;
        // The popup hands back the service's answer unchanged, and the unit table is empty again
        // whichever answer was given.
        EXPECT_EQ(Hire_Merc_Popup(40, 2, 1, 120), answer);
        EXPECT_EQ(_units, 0);
    }
}

// The first call takes level 7 to 8 and the second finds the ceiling.
TEST_F(HeroLevelUp, LevelRisesUpToEightAndOnlyForWizardsHeroes)
{
    const int16_t hero = Build_Hero(0, HERO_TYPE, 0, 10, 10, 0, HEROES_UNIT, {.item_slots = {1, 5, 6}});
    _UNITS[hero].Level = 7;
    Hero_LevelUp_Popup(hero);
    EXPECT_EQ(_UNITS[hero].Level, 8);
    Hero_LevelUp_Popup(hero);
    EXPECT_EQ(_UNITS[hero].Level, 8);
    const int16_t plain = Build_Unit(0, 40, 5, 5, 0, HEROES_UNIT);
    _UNITS[plain].Level = 2;
    Hero_LevelUp_Popup(plain);
    EXPECT_EQ(_UNITS[plain].Level, 2);
    const int16_t neutral = Build_Unit(NEUTRAL_PLAYER_IDX, HERO_TYPE, 5, 5, 0, HEROES_UNIT);
    // With a hero's type and a valid slot number, the neutral unit differs from a wizard's hero by
    // its owner.
    _UNITS[neutral].Hero_Slot = 0;
    Hero_LevelUp_Popup(neutral);
    EXPECT_EQ(_UNITS[neutral].Level, 0);
}

// Keeps the order in which the list was built, since the tests compare whole lists and not just
// their contents.
std::vector<std::string> Lines(int16_t unit)
{
    Hero_Special_Line list[HERO_SPECIALS_ROOM];
    int16_t count = 0;
    Hero_Build_Specials_List(unit, list, &count);
    std::vector<std::string> lines;
    for (int i = 0; i < count; i++) lines.push_back(list[i].text);
    return lines;
}

TEST_F(HeroLevelUp, SpecialsAtTheNewLevel)
{
    const int16_t hero = Build_Hero(0, HERO_TYPE, 0, 10, 10, 0, HEROES_UNIT, {.item_slots = {1, 5, 6}});
    // The bonuses fit a count of level + 1. At level 8 a third of 9 gives Leadership 3 and half of
    // 9 gives Blademaster 4; at level 1 a third of 2 is 0, so Leadership has no line.
    _HEROES2[0][HERO_TYPE].abilities = hab_Leadership | hab_Blademaster | hab_Sage_Super | hab_Lucky;
    _UNITS[hero].Level = 1;
    EXPECT_EQ(Lines(hero), (std::vector<std::string>{"Myrmidon", "Blademaster +1", "Sage} 9 rp"}));
    _UNITS[hero].Level = 8;
    EXPECT_EQ(Lines(hero),
              (std::vector<std::string>{"Demi-God", "+1 To Hit", "Leadership +3", "Blademaster +4", "Sage} 40 rp"}));
    // Still at level 8, so the title and the To Hit line count one each. The 32 set bits yield 20
    // ability lines, not one per bit.
    _HEROES2[0][HERO_TYPE].abilities = 0xFFFFFFFF;
    EXPECT_EQ(Lines(hero).size(), 1u + 1u + 20u);
    // A caster of skill 3 at level 1: (3 + 1) x (1 + 1) x 5 / 2 mana, all of it left.
    _HEROES2[0][HERO_TYPE].abilities = 0;
    _HEROES2[0][HERO_TYPE].Casting_Skill = 3;
    _UNITS[hero].Level = 1;
    EXPECT_EQ(Lines(hero), (std::vector<std::string>{"Myrmidon", "Caster 20 mp"}));
    char text[HERO_SPECIAL_TEXT];
    // When the mana left differs from the full amount, the full amount follows in brackets; when
    // they are equal, one number is shown, as in the line above.
    Hero_Caster_Text(text, sizeof text, 12, 20);
    EXPECT_STREQ(text, "Caster 12 (20) mp");
}

}  // namespace
