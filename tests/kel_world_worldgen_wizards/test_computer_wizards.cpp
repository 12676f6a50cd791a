// Computer wizards' profiles, banners and every wizard's spell library, on fixed seeds.
#include <set>

#include "World_Fixture.h"
#include "random.h"
#include "world/Wizard_Presets.h"
#include "worldgen/Computer_Wizards.h"

// Checks how computer wizards are set up and how spell libraries are filled, reading the results
// from the shared player records. Player 0 is made by hand as the human, because
// Init_Computer_Players must avoid that wizard's picture and banner.
// Init_Computer_Players_Spell_Library then turns books, retorts and start spells into a status for
// each spell. The library cases call this second step alone, with one player and books set
// directly.
class WorldGen_Wizards : public World_Test {
protected:
    void SetUp() override
    {
        World_Test::SetUp();
        memset(_player_start_spells, 0, sizeof(_player_start_spells));
        Make_Human(0, 1);
    }

    // The human as a preset wizard with its start spells from the default list, as the wizard screens do.
    void Make_Human(int preset, int banner)
    {
        // Stands in for the wizard screens. Running it again replaces books and retorts
        // completely, so a test can change the human between runs.
        Player_Record &human = _players[0];
        human.wizard_id = (uint8_t)preset;
        human.banner_id = (uint8_t)banner;
        Wizard_Preset_Books((int16_t)preset, human.spellranks);
        memset(human.retorts, 0, sizeof(human.retorts));
        // A preset without a retort holds -1, which must not be used as an index.
        if (_wizard_presets_table[preset].retort >= 0) human.retorts[_wizard_presets_table[preset].retort] = 1;
        memcpy(_player_start_spells[0], _default_spells, sizeof(_default_spells));
    }

    static int Books(int p)
    {
        int total = 0;
        for (int r = 0; r < NUM_REALMS; r++) total += _players[p].spellranks[r];
        return total;
    }

    // Spell numbers start at 1 and the list at 0, hence the shift.
    static uint8_t Status(int p, int spell) { return _players[p].spells_list[spell - 1]; }

    // Each realm has 40 numbers, ten for each of four rarities. Sorcery is realm 1, so its commons
    // are 41 to 50 and its very rares 71 to 80. Known and researchable spells both count, as any
    // status but 0 does.
    static int Obtainable(int p, int realm, int rarity)
    {
        int count = 0;
        for (int k = 0; k < 10; k++) count += Status(p, realm * 40 + rarity * 10 + k + 1) != 0;
        return count;
    }
};

TEST_F(WorldGen_Wizards, PresetTable)
{
    EXPECT_STREQ(_wizard_presets_table[7].name, "Sss'ra");
    EXPECT_EQ(_wizard_presets_table[7].retort, rtr_Dudazan);
    EXPECT_EQ(_wizard_presets_table[1].retort, -1);
    EXPECT_STREQ(_wizard_presets_table[WIZARD_PRESET_CUSTOM].name, "Custom");
    // The array is left unset on purpose: the 0 expected for Life shows that the call also writes
    // the realms a preset has no books in.
    int16_t books[NUM_REALMS];
    Wizard_Preset_Books(12, books);  // Tlaloc: 4 Nature, 5 Death
    EXPECT_EQ(books[sbr_Nature], 4);
    EXPECT_EQ(books[sbr_Death], 5);
    EXPECT_EQ(books[sbr_Life], 0);
    EXPECT_EQ(_default_spells[0], 6);
    EXPECT_EQ(_default_spells[64], 184);
    EXPECT_EQ(Retort_Pick_Cost(rtr_Dudazan), 3);
    EXPECT_EQ(Retort_Pick_Cost(rtr_Famous), 2);
    EXPECT_EQ(Retort_Pick_Cost(rtr_Alchemy), 1);
}

TEST_F(WorldGen_Wizards, ProfilesByDifficulty)
{
    // Five difficulties, four numbers of opponents and six seeds make 120 set-ups, all run on the
    // same player records, so each run must replace what the one before left there.
    for (int difficulty = 0; difficulty <= 4; difficulty++) {
        for (int opponents = 1; opponents <= 4; opponents++) {
            for (uint32_t seed = 1; seed <= 6; seed++) {
                _difficulty = (int16_t)difficulty;
                _num_players = (int16_t)(opponents + 1);
                // Seeds 1 to 6 give presets 1 to 6 and all five banners, so the human takes a
                // different picture and banner away from the computer wizards each time.
                Make_Human((int)(seed % 14), (int)(seed % 5));
                Set_Random_Seed(seed * 101 + (uint32_t)difficulty);
                Init_Computer_Players();
                // The sets start with the human's choices, so a computer wizard that copies the
                // human fails just as one that copies another computer wizard does.
                std::set<int> portraits = {_players[0].wizard_id};
                std::set<int> banners = {_players[0].banner_id};
                int target = difficulty == 4 ? 15 : difficulty == 3 ? 13 : 11;
                int dudazans = 0;
                for (int p = 1; p <= opponents; p++) {
                    const Player_Record &wizard = _players[p];
                    EXPECT_TRUE(portraits.insert(wizard.wizard_id).second) << "a picture is shared";
                    EXPECT_LT(wizard.wizard_id, 14);
                    EXPECT_STREQ(wizard.name, _wizard_presets_table[wizard.wizard_id].name);
                    EXPECT_TRUE(banners.insert(wizard.banner_id).second) << "a banner is shared";
                    EXPECT_LT(wizard.banner_id, 5);
                    EXPECT_LE(Books(p), 12);
                    for (int r = 0; r < NUM_REALMS; r++) EXPECT_LE(wizard.spellranks[r], 11);
                    // A wizard may hold books of Life or of Death but not of both.
                    EXPECT_FALSE(wizard.spellranks[sbr_Life] > 0 && wizard.spellranks[sbr_Death] > 0);
                    if (difficulty >= 3) {
                        EXPECT_EQ(Wizard_Picks((int16_t)p), target) << difficulty << "/" << p;
                    } else {
                        EXPECT_GE(Wizard_Picks((int16_t)p),
                                  target);  // a preset may start above, and reductions may miss
                    }
                    dudazans += wizard.retorts[rtr_Dudazan] != 0;
                    // Four or more Nature books ask for banner 1. Only the first computer wizard
                    // is checked, and only if the human does not hold that banner, since a later
                    // one may find it already taken.
                    if (wizard.spellranks[sbr_Nature] >= 4 && _players[0].banner_id != 1 && p == 1) {
                        EXPECT_EQ(wizard.banner_id, 1);
                    }
                    for (int k = 0; k < NUM_START_SPELLS; k++)
                        EXPECT_EQ(_player_start_spells[p][k], _default_spells[k]);
                }
                // With three or more opponents on the two highest difficulties, at least one but
                // no more than two of them must be Dudazan.
                if (opponents >= 3 && difficulty >= 3) {
                    EXPECT_TRUE(dudazans == 1 || dudazans == 2) << dudazans;
                }
                EXPECT_EQ(_players[NEUTRAL_PLAYER_IDX].banished_mask, 0);
                EXPECT_EQ(_players[NEUTRAL_PLAYER_IDX].average_unit_cost, 0);
            }
        }
    }
}

TEST_F(WorldGen_Wizards, ConsolidationLeavesOnlyPairsItDoesNotMerge)
{
    for (uint32_t seed = 1; seed <= 40; seed++) {
        Player_Record &wizard = _players[1];
        // Ranks 1 to 5 give books in all realms, 15 together, so merging always has work to do.
        // The differing amounts do not change the total, which must still be 15 afterwards.
        for (int r = 0; r < NUM_REALMS; r++) wizard.spellranks[r] = (int16_t)(r + 1);
        Set_Random_Seed(seed);
        Consolidate_Spell_Book_Realms(1);
        EXPECT_EQ(Books(1), 15);
        std::set<int> holding;
        for (int r = 0; r < NUM_REALMS; r++) {
            if (wizard.spellranks[r] > 0) holding.insert(r);
        }
        // Nature and Chaos, or Life and Death, are the only pairs never merged.
        EXPECT_TRUE(holding.size() == 1 || holding == std::set<int>({sbr_Nature, sbr_Chaos}) ||
                    holding == std::set<int>({sbr_Life, sbr_Death}))
            << seed;
    }
}

TEST_F(WorldGen_Wizards, LibrarySizesByBooks)
{
    _num_players = 1;
    Player_Record &human = _players[0];
    // The preset may have brought a retort, and one such as Artificer changes the library, so only
    // books may count here.
    memset(human.retorts, 0, sizeof(human.retorts));
    // Up to ten books, the number of known spells is one less than the books; the eleventh lifts
    // it from 9 to 13. The four counts after it are spells of each rarity that are known or can be
    // researched.
    const struct {
        int books;
        int known;
        int commons, uncommons, rares, very_rares;
    } cases[] = {
        {1, 0, 3, 1, 0, 0},   {2, 1, 5, 2, 1, 0},      {3, 2, 6, 3, 2, 1},
        {6, 5, 9, 6, 5, 4},   {7, 6, 10, 8, 6, 5},     {8, 7, 10, 10, 7, 6},
        {9, 8, 10, 10, 9, 7}, {10, 9, 10, 10, 10, 10}, {11, 13, 10, 10, 10, 10},
    };
    for (const auto &c : cases) {
        memset(human.spellranks, 0, sizeof(human.spellranks));
        human.spellranks[sbr_Sorcery] = (int16_t)c.books;
        Set_Random_Seed((uint32_t)c.books);
        Init_Computer_Players_Spell_Library();
        int known = 0;
        for (int s = 41; s <= 80; s++) known += Status(0, s) == SS_KNOWN;
        EXPECT_EQ(known, c.books == 11 ? 13 : c.known) << c.books;
        EXPECT_EQ(Obtainable(0, sbr_Sorcery, 0), c.commons) << c.books;
        EXPECT_EQ(Obtainable(0, sbr_Sorcery, 1), c.uncommons) << c.books;
        EXPECT_EQ(Obtainable(0, sbr_Sorcery, 2), c.rares) << c.books;
        EXPECT_EQ(Obtainable(0, sbr_Sorcery, 3), c.very_rares) << c.books;
        // The default list holds 13 entries a realm, so Sorcery begins at index 13. Known spells
        // are taken from the front of it: six books make entries 13 to 17 known.
        for (int k = 0; k < c.books - 1 && k < 10; k++) EXPECT_EQ(Status(0, _default_spells[13 + k]), SS_KNOWN);
        // Books in one realm must leave the other four untouched. The loop stops at 200 because
        // the Arcane spells from 201 on are given whatever the books.
        for (int s = 1; s <= 200; s++) {
            if (s < 41 || s > 80) {
                EXPECT_EQ(Status(0, s), 0) << s;
            }
        }
    }
    // Eleven books: all ten commons and entries 11 to 13 known, the whole realm obtainable.
    EXPECT_EQ(Status(0, 56), SS_KNOWN);
    EXPECT_EQ(Status(0, 60), SS_KNOWN);
    EXPECT_EQ(Status(0, 65), SS_KNOWN);
    for (int s = 41; s <= 80; s++) EXPECT_NE(Status(0, s), 0);
    // Arcane: 201 and 214 known, 202..212 researchable, 213 not.
    EXPECT_EQ(Status(0, 201), SS_KNOWN);
    for (int s = 202; s <= 212; s++) EXPECT_EQ(Status(0, s), SS_RESEARCHABLE);
    EXPECT_EQ(Status(0, 213), 0);
    EXPECT_EQ(Status(0, 214), SS_KNOWN);
    // This retort lifts 207 and 211 from researchable to known, so the library has to be built
    // again.
    human.retorts[rtr_Artificer] = 1;
    Init_Computer_Players_Spell_Library();
    EXPECT_EQ(Status(0, 207), SS_KNOWN);
    EXPECT_EQ(Status(0, 211), SS_KNOWN);
}

TEST_F(WorldGen_Wizards, AKnownStartSpellIsNeverLowered)
{
    _num_players = 1;
    Player_Record &human = _players[0];
    memset(human.spellranks, 0, sizeof(human.spellranks));
    memset(human.retorts, 0, sizeof(human.retorts));
    human.spellranks[sbr_Life] = 4;
    // A custom human's picks: an uncommon, a rare and a very rare of Life, and a spell numbered in
    // another realm that lands on the same rank of Life.
    int16_t *row = &_player_start_spells[0][sbr_Life * START_SPELLS_PER_REALM];
    row[0] = 131;
    row[1] = 141;
    // A start spell counts by its rank within a realm, not by its number: rank 34 added to Life's
    // first number, 121, gives 155.
    row[2] = 35;  // rank 34 of Nature: Life's 155
    // The other obtainable spells are drawn at random, and a draw may hit a spell that is already
    // known. Thirty seeds check that it is then not set back to researchable.
    for (uint32_t seed = 1; seed <= 30; seed++) {
        Set_Random_Seed(seed);
        Init_Computer_Players_Spell_Library();
        EXPECT_EQ(Status(0, 131), SS_KNOWN);
        EXPECT_EQ(Status(0, 141), SS_KNOWN);
        EXPECT_EQ(Status(0, 155), SS_KNOWN);
        // The spell whose number was written stays unknown, as only its counterpart in Life is
        // given.
        EXPECT_EQ(Status(0, 35), 0);
        // Four books allow 7, 4, 3 and 2 spells by rarity. The known ones are part of these totals
        // and do not come on top of them.
        EXPECT_EQ(Obtainable(0, sbr_Life, 0), 7);
        EXPECT_EQ(Obtainable(0, sbr_Life, 1), 4);
        EXPECT_EQ(Obtainable(0, sbr_Life, 2), 3);
        EXPECT_EQ(Obtainable(0, sbr_Life, 3), 2);
    }
}

TEST_F(WorldGen_Wizards, OneSeedOneSetOfWizards)
{
    _num_players = 5;
    _difficulty = 4;
    Set_Random_Seed(777);
    Init_Computer_Players();
    // The copy takes six records, one more than the five wizards in the game.
    std::vector<uint8_t> first(reinterpret_cast<uint8_t *>(_players), reinterpret_cast<uint8_t *>(_players + 6));
    // Only the seed is set back, not the records, so equal bytes also show that the result does
    // not depend on what the first run left behind.
    Set_Random_Seed(777);
    Init_Computer_Players();
    std::vector<uint8_t> second(reinterpret_cast<uint8_t *>(_players), reinterpret_cast<uint8_t *>(_players + 6));
    EXPECT_EQ(first, second);
}
