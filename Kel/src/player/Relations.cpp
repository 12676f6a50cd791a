/*
 * Moves the relations between wizards and the patience values kept beside them. Events and the
 * random growth of Diplomacy_Growth pass through Change_Relations, which weighs an amount by
 * current relation, personality, retorts and treaty before storing it in both records.
 * Diplomacy_Growth then lets relations drift toward their defaults, and the other turn routines
 * recover, bound or count down patience and peace. Orders that Change_Relations leaves in the
 * human's record last until Modifier_Diplomacy_Adjustments clears them, so they have to be read
 * before that.
 */
#include "player/Relations.h"

#include <algorithm>
#include <cstdlib>

#include "player/Diplomacy_Tables.h"
#include "player/Treaties.h"
#include "random.h"
#include "world/ALLOC.h"
#include "world/Record_Indices.h"

namespace {

// Selects the entry Lowest_Patience reads, so it has to be set before that call.
int16_t m_diplomac_player_idx = 0;

// Wizards are the players below _num_players, and never more than the records hold.

bool Is_Wizard(int16_t player_idx) { return player_idx >= 0 && player_idx < Wizard_Count(); }

bool At_War(uint8_t treaty) { return treaty == tt_War || treaty == tt_Final_War; }

// Damping by the current relation: a warm relation takes praise slowly and offence hard, a cold
// one the other way round. Division truncates toward zero.
int32_t Damp_By_Relation(int32_t amount, int32_t relation)
{
    // Doubled praise cannot lift a negative relation past 10: at -5 an amount of 10 becomes 20 and
    // is cut to 15. At 60 the divisor is 3, so praise of 10 yields 3; at -60 an offence of -10
    // yields -3. Amounts smaller than the divisor vanish.
    if (amount > 0) {
        if (relation < 0) {
            amount *= 2;
            if (relation + amount > 10) {
                amount = 10 - relation;
            }
        } else {
            amount /= relation / 25 + 1;
        }
    } else if (relation <= 0) {
        amount /= 1 - relation / 25;
    } else {
        amount *= 2;
    }
    return amount;
}

// Lawful doubles offences only. Maniacal turns -10 into -15 and 10 into 7.
int32_t Apply_Personality(int32_t amount, int16_t personality)
{
    if (personality == pt_Lawful && amount < 0) {
        return amount * 2;
    }
    if (personality == pt_Maniacal) {
        return amount < 0 ? amount * 3 / 2 : amount * 3 / 4;
    }
    return amount;
}

// The human's record has one slot for each wizard b, so a new order replaces the earlier one.
void Set_Pending_Order(int16_t b, int32_t strength, int16_t reason, int16_t city, int16_t param)
{
    Player_Record &human = _players[HUMAN_PLAYER_IDX];
    human.Dipl_Pending_Strength[b] = static_cast<int16_t>(std::clamp<int32_t>(strength, INT16_MIN, INT16_MAX));
    human.Dipl_Pending_Order[b] = static_cast<uint8_t>(reason);
    human.Dipl_Pending_Param[b] = param;
    human.Dipl_Pending_City[b] = static_cast<uint8_t>(city);
}

}  // namespace

// Here a is the wizard who acted and b the one who judges: b's relation and personality shape the
// change, and the result is copied to a. Nothing happens when b is 0, so a caller with the human
// in the pair must pass the human as a.
void Change_Relations(int16_t amount, int16_t a, int16_t b, int16_t reason, int16_t city, int16_t param)
{
    if (!Is_Wizard(a) || !Is_Wizard(b) || a == b || amount == 0 || b == 0) {
        return;
    }
    if (_players[a].Dipl_Contacted[b] != 1 || _players[b].Dipl_Treaty[a] == tt_Final_War) {
        return;
    }
    // -10000 is a marker, not an amount: it leaves relation and patience alone and at most files
    // an order for the human.
    if (amount == -10000) {
        if (a == 0 && reason != 0) {
            Set_Pending_Order(b, DIPL_ORDER_DIRECT, reason, city, param);
        }
        return;
    }

    Player_Record &pa = _players[a];
    Player_Record &pb = _players[b];
    int32_t relation = pb.Dipl_Relation[a];
    int32_t change = Damp_By_Relation(amount, relation);
    change = Apply_Personality(change, pb.Personality);
    // Kept before the retort, war and late-game steps, because peace patience further down moves
    // by this value and not by the final change.
    const int32_t base = change;

    if (pa.retorts[rtr_Charismatic] == 1) {
        change = change > 0 ? change * 2 : change / 2;
    }
    // In an ordinary war an offence with a reason below 15 leaves the relation alone. If the human
    // caused it, peace patience moves instead: a change of -20 takes 5 from b's and adds 5 to the
    // human's.
    if (pb.Dipl_Treaty[a] == tt_War && reason < 15 && change < 0) {
        if (a == 0) {
            Diplomacy_Add_I16(pb.Dipl_Peace_Patience[0], change / 4);
            Diplomacy_Add_I16(pa.Dipl_Peace_Patience[b], -(change / 4));
        }
        change = 0;
    }
    // After turn 200, acts of computer wizards gain double and offend less: at difficulty 4 the
    // divisor is 3, so -9 becomes -3. The max keeps the divisor at 1 or more.
    if (_turn > 200 && a != 0) {
        if (change > 0) {
            change *= 2;
        } else {
            change /= std::max(1, _difficulty / 2 + 1);
        }
    }

    if (change != 0) {
        pb.Dipl_Relation[a] = static_cast<int8_t>(std::clamp<int32_t>(relation + change, -100, 100));
        Diplomacy_Add_I16(pb.Dipl_Treaty_Patience[a], change);
        Diplomacy_Add_I16(pb.Dipl_Exchange_Patience[a], change);
        // Copied rather than added, so both records agree afterwards even if they differed before.
        pa.Dipl_Treaty_Patience[b] = pb.Dipl_Treaty_Patience[a];
        pa.Dipl_Exchange_Patience[b] = pb.Dipl_Exchange_Patience[a];
        if (base < 0) {
            int32_t shift = std::abs(base / 4);
            Diplomacy_Add_I16(pa.Dipl_Peace_Patience[b], shift);
            Diplomacy_Add_I16(pb.Dipl_Peace_Patience[a], -shift);
        } else if (base > 0) {
            Diplomacy_Add_I16(pb.Dipl_Peace_Patience[a], base);
        }
        // Passes for 10 of the 100 possible draws. The treaty is read only after this call, so the
        // limits below see any change it makes.
        if (reason == 10 && RANDOM(100) < 11) {
            Declare_War(a, b);
        }
        // A weaker event does not displace a stronger order already waiting; only a larger
        // absolute change does.
        if (a == 0 && reason != 0 &&
            std::abs(change) > std::abs(static_cast<int32_t>(_players[HUMAN_PLAYER_IDX].Dipl_Pending_Strength[b]))) {
            Set_Pending_Order(b, change, reason, city, param);
        }
    }

    // These limits run even when the change came out as 0. War holds the relation at -25 or lower,
    // and without an alliance it stops at 65; the result is then mirrored into a's record.
    uint8_t treaty = pb.Dipl_Treaty[a];
    if (At_War(treaty) && pb.Dipl_Relation[a] > -25) {
        pb.Dipl_Relation[a] = -25;
    }
    if (treaty != tt_Alliance && pb.Dipl_Relation[a] > 65) {
        pb.Dipl_Relation[a] = 65;
    }
    pa.Dipl_Relation[b] = pb.Dipl_Relation[a];
    if (At_War(treaty)) {
        pb.Hostility[a] = 3;
    } else if (treaty == tt_Alliance) {
        pb.Hostility[a] = 0;
    }
    Diplomacy_Reset_Hostility_Countdown(b);
}

void Diplomacy_Growth(void)
{
    const int16_t wizards = Wizard_Count();

    for (int16_t i = 0; i < wizards; i++) {
        for (int16_t j = static_cast<int16_t>(i + 1); j < wizards; j++) {
            // Each pair has an even chance per call. Since j is always above i, the human can only
            // be the first of the pair, as Change_Relations requires.
            if (RANDOM(2) != 1) {
                continue;
            }
            if (_players[i].Dipl_Treaty[j] == tt_Wizard_Pact) {
                Change_Relations(RANDOM(3), i, j, 0, 0, 0);
            } else if (_players[i].Dipl_Treaty[j] == tt_Alliance) {
                Change_Relations(RANDOM(6), i, j, 0, 0, 0);
            }
        }
    }

    const int32_t human_army = _players[HUMAN_PLAYER_IDX].Astr_Army_Strength;
    if (human_army > 0) {
        for (int16_t i = 0; i < wizards; i++) {
            int32_t army = _players[i].Astr_Army_Strength;
            if (army <= 0 || army >= human_army) {
                continue;
            }
            // The closer an army comes to the human's, the likelier the offence: with 1000 against
            // 800 the threshold is 62, so 39 of 100 draws pass, and then 1 in 20. Below half the
            // human's strength the threshold exceeds 100 and nothing happens.
            if (RANDOM(100) >= human_army * 50 / army && RANDOM(20) == 1) {
                Change_Relations(-10, 0, i, 7, 0, 0);
            }
        }
    }

    if (_turn % 2 == 0) {
        int32_t human_cities = 0;
        const int16_t city_count = static_cast<int16_t>(std::clamp<int>(_cities, 0, NUM_CITIES));
        for (int16_t c = 0; c < city_count; c++) {
            if (_CITIES[c].owner_idx == 0) {
                human_cities++;
            }
        }
        const int32_t allowance = 3 * (_landsize + 1);
        const int32_t divisor = std::max(1, _landsize + 6 - _difficulty);
        for (int16_t i = 0; i < wizards; i++) {
            if (human_cities <= allowance || RANDOM(4) != 1) {
                continue;
            }
            // With _landsize 2 and _difficulty 2 the allowance is 9 and the divisor 6. At 21
            // cities that gives -12 / 6 = -2; a draw of 3 makes it -6, then -2 * 4 = -8. At 14
            // cities the first division already gives 0, which Change_Relations ignores.
            int32_t amount = ((allowance - human_cities) / divisor * RANDOM(4)) / 3 * 4;
            if (i != 0) {
                amount /= 2;
            }
            amount = std::max(amount, -15);
            for (int16_t k = 1; k < wizards; k++) {
                if (_players[i].Dipl_Contacted[k] == 1 && _players[i].Dipl_Treaty[k] != tt_Alliance) {
                    Change_Relations(static_cast<int16_t>(amount), i, k, 14, 0, 0);
                }
            }
        }
    }

    for (int16_t i = 1; i < wizards; i++) {
        Player_Record &pi = _players[i];
        for (int16_t j = 0; j < wizards; j++) {
            int32_t relation = pi.Dipl_Relation[j];
            // Extreme relations seldom move: at 100 only 5 of 105 draws allow a step, near 0
            // almost all do. A step is 1 or 2 points.
            int32_t step = std::abs(relation) < RANDOM(105) ? RANDOM(2) : 0;
            if (j == i || pi.Dipl_Pending_Strength[j] != 0) {
                continue;
            }
            int32_t target = pi.Dipl_Default_Relation[j];
            // Relations climb toward the default on any turn but sink toward it only on every
            // tenth. The min and max stop the step at the target instead of crossing it.
            if (relation < target) {
                relation = std::min(relation + step, target);
            } else if (_turn % 10 == 0) {
                relation = std::max(relation - step, target);
            }
            pi.Dipl_Relation[j] = static_cast<int8_t>(std::clamp<int32_t>(relation, -100, 100));
        }
    }

    // The loop above moved each direction of a pair with its own draws and left the human's row
    // alone. Copying the higher index's value into the lower one's row makes both sides equal
    // again and gives the human's row its values.
    for (int16_t i = 0; i < wizards; i++) {
        _players[i].Dipl_Relation[i] = 0;
        for (int16_t j = static_cast<int16_t>(i + 1); j < wizards; j++) {
            _players[i].Dipl_Relation[j] = _players[j].Dipl_Relation[i];
        }
    }
}

void End_Of_Turn_Diplomacy_Adjustments(void)
{
    const int16_t wizards = Wizard_Count();
    for (int16_t i = 0; i < wizards; i++) {
        for (int16_t j = 0; j < wizards; j++) {
            if (i == j) {
                continue;
            }
            // The test comes before the addition, so 99 still rises to 109, while 100 and above
            // stay.
            for (int16_t *patience : {&_players[i].Dipl_Treaty_Patience[j], &_players[i].Dipl_Exchange_Patience[j],
                                      &_players[i].Dipl_Peace_Patience[j]}) {
                if (*patience < 100) {
                    *patience = static_cast<int16_t>(*patience + 10);
                }
            }
        }
    }
}

void Modifier_Diplomacy_Adjustments(void)
{
    const int16_t wizards = Wizard_Count();
    for (int16_t i = 0; i < wizards; i++) {
        Player_Record &pi = _players[i];
        for (int16_t j = 1; j < wizards; j++) {
            if (j == i || pi.Dipl_Treaty[j] == tt_Final_War) {
                continue;
            }
            for (int16_t *patience :
                 {&pi.Dipl_Treaty_Patience[j], &pi.Dipl_Exchange_Patience[j], &pi.Dipl_Peace_Patience[j]}) {
                // A negative value usually passes both tests and gains two draws, 2 to 10 points
                // in all. From 0 to 49 it gains one draw, and from 50 on none.
                if (*patience < 0) {
                    *patience = static_cast<int16_t>(*patience + RANDOM(5));
                }
                if (*patience < 50) {
                    *patience = static_cast<int16_t>(*patience + RANDOM(5));
                }
            }
            pi.Dipl_Peace_Patience[j] = std::clamp<int16_t>(pi.Dipl_Peace_Patience[j], -200, 200);
        }
    }
    // Runs for all pairs of wizards, including those in a final war that the loop above skipped.
    for (int16_t i = 0; i < wizards; i++) {
        for (int16_t j = 0; j < wizards; j++) {
            Player_Record &pj = _players[j];
            pj.Dipl_Pending_Strength[i] = 0;
            pj.Dipl_Pending_Order[i] = 0;
            pj.Dipl_Exchange_Count[i] = 0;
            pj.Dipl_Offer_Spell[i] = 0;
            pj.Dipl_Wanted_Spell[i] = 0;
            pj.Dipl_Offer_Gold[i] = 0;
        }
    }
}

void Decrease_Peace_Duration(void)
{
    const int16_t wizards = Wizard_Count();
    for (int16_t i = 0; i < wizards; i++) {
        for (int16_t j = 0; j < wizards; j++) {
            if (i != j) {
                // The max stops the countdown at 0 and also lifts a negative count to 0.
                _players[i].peace_duration[j] = static_cast<int8_t>(std::max(_players[i].peace_duration[j] - 1, 0));
            }
        }
    }
}

void Clamp_Treaty_Patience(void)
{
    const int16_t wizards = Wizard_Count();
    for (int16_t i = 0; i < wizards; i++) {
        for (int16_t j = 0; j < wizards; j++) {
            if (i != j) {
                _players[i].Dipl_Treaty_Patience[j] =
                    std::clamp<int16_t>(_players[i].Dipl_Treaty_Patience[j], -200, 120);
            }
        }
    }
}

void Lower_Patience(int16_t a, int16_t b)
{
    if (!Player_Index_Valid(a) || !Player_Index_Valid(b)) {
        return;
    }
    // Only a's record changes, so the two sides may differ until Change_Relations next copies
    // treaty and exchange patience across. End_Of_Turn_Diplomacy_Adjustments gives back the same
    // 10 points while a value is below 100.
    Diplomacy_Add_I16(_players[a].Dipl_Treaty_Patience[b], -10);
    Diplomacy_Add_I16(_players[a].Dipl_Exchange_Patience[b], -10);
    Diplomacy_Add_I16(_players[a].Dipl_Peace_Patience[b], -10);
}

int16_t Diplomacy_Wizard_On_Screen(void) { return m_diplomac_player_idx; }

void Diplomacy_Set_Wizard_On_Screen(int16_t player_idx) { m_diplomac_player_idx = player_idx; }

int16_t Lowest_Patience(void)
{
    const int16_t w = m_diplomac_player_idx;
    if (!Player_Index_Valid(w)) {
        return 0;
    }
    const Player_Record &human = _players[HUMAN_PLAYER_IDX];
    // The least of the three counts, so one exhausted kind of patience decides the result even if
    // the others are high.
    return std::min({human.Dipl_Treaty_Patience[w], human.Dipl_Exchange_Patience[w], human.Dipl_Peace_Patience[w]});
}
