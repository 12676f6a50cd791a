"""A computer-run game's standard output and last autosave, checked.

usage: soak_check.py OUT SAVE START TURNS

OUT holds one "[SOAK] turn=" line per world turn from START + 1 on, TURNS of them unless a
"[SOAK] game end" line comes first. SAVE (the autosave, written every fourth turn) must hold a sane
world: live units on the map with valid types, every wizard's gold and mana in 0..30,000, a
fortress, a known strategy and hostilities in 0..4, and the computer players' war and settler
targets and continent countdowns, kept in the neutral record, in range. A wizard is without its
fortress only while banished (it casts the Spell of Return) or once eliminated (it owns no city and
no unit); once a wizard has won, the fallen keep no fortress. Prints one line with the figures;
exits 1 with the first fault.
"""
import re
import struct
import sys

import save_layout as L

UNIT_TYPES = 198
WIZARD_STRATEGIES = (1, 4, 5)
HOSTILITY_MAX = 4
TREASURY_MAX = 30000
LANDMASS_MAX = 59
CONTINENT_COUNTDOWN_MAX = 45
# The computer players' arrays inside the neutral record, from its spell-status table on.
AI_ARRAYS = L.player(5) + L.PLAYER_SPELLS
WAR_TARGETS, CONTINENT_COUNTDOWNS = L.AI_WAR_TARGETS, L.AI_CONTINENT_COUNTDOWNS
SETTLER_TARGETS, SETTLER_X, SETTLER_Y = L.AI_SETTLER_TARGETS, L.AI_SETTLER_WX, L.AI_SETTLER_WY
STRATEGY, HOSTILITY = L.PLAYER_MAGIC_STRATEGY, L.PLAYER_HOSTILITY
SPELL_OF_RETURN = 214


def check(out, save, start, turns):
    seen = [int(t) for t in re.findall(r"^\[SOAK\] turn=(\d+) ", out, re.M)]
    ended = "[SOAK] game end" in out
    # The turn that ends the game stops before the turn count moves on, so its line repeats the last.
    if ended and len(seen) > 1 and seen[-1] == seen[-2]:
        seen.pop()
    assert seen, "no [SOAK] turn line"
    assert seen == list(range(start + 1, start + 1 + len(seen))), f"turn lines {seen[:5]}"
    assert ended or len(seen) >= turns, f"{len(seen)} turn lines for {turns} turns"

    def i16(at):
        return struct.unpack_from("<h", save, at)[0]

    turn = i16(L.TURN)
    assert turn % 4 == 0 and turn > seen[-1] - 4 - 4 * ended, f"autosave of turn {turn}, last turn {seen[-1]}"

    units = i16(L.UNIT_COUNT)
    assert 0 < units <= 1009, f"{units} units"
    live = 0
    units_of = [0] * 6
    for u in range(units):
        at = L.unit(u)
        wx, wy, wp, typ = save[at + L.UNIT_WX], save[at + L.UNIT_WY], save[at + L.UNIT_WP], save[at + L.UNIT_TYPE]
        owner = struct.unpack_from("<b", save, at + L.UNIT_OWNER)[0]
        if not 0 <= owner <= 5:
            continue
        live += 1
        units_of[owner] += 1
        assert typ < UNIT_TYPES, f"unit {u}: type {typ}"
        # Plane 9: inside a tower.
        assert wp == 9 or (wx < L.WORLD_WIDTH and wy < L.WORLD_HEIGHT and wp < 2), f"unit {u} at ({wx}, {wy}, {wp})"
    assert live > 0, "no live unit"

    cities_of = [0] * 6
    for c in range(i16(L.CITY_COUNT)):
        owner = struct.unpack_from("<b", save, L.city(c) + L.CITY_OWNER)[0]
        if 0 <= owner <= 5:
            cities_of[owner] += 1

    wizards = i16(L.NUM_PLAYERS)
    banished, eliminated = [], []
    for p in range(wizards):
        at = L.player(p)
        gold, mana = i16(at + L.PLAYER_GOLD), i16(at + L.PLAYER_MANA)
        assert 0 <= gold <= TREASURY_MAX and 0 <= mana <= TREASURY_MAX, f"wizard {p}: gold {gold}, mana {mana}"
        if save[L.fortress(p) + L.FORTRESS_ACTIVE] != 1 and not ended:
            if cities_of[p] == 0 and units_of[p] == 0:
                eliminated.append(p)
            else:
                assert i16(at + L.PLAYER_CASTING_SPELL) == SPELL_OF_RETURN, (
                    f"wizard {p} has no fortress, {cities_of[p]} cities and {units_of[p]} units "
                    f"and casts spell {i16(at + L.PLAYER_CASTING_SPELL)}, not the Spell of Return")
                banished.append(p)
        assert i16(at + STRATEGY) in WIZARD_STRATEGIES, f"wizard {p}: strategy {i16(at + STRATEGY)}"
        for other in range(6):
            hostility = i16(at + HOSTILITY + 2 * other)
            assert 0 <= hostility <= HOSTILITY_MAX, f"wizard {p}: hostility {hostility} towards {other}"
        for plane in range(2):
            war = i16(AI_ARRAYS + WAR_TARGETS + 12 * plane + 2 * p)
            settle = i16(AI_ARRAYS + SETTLER_TARGETS + 20 * plane + 2 * p)
            sx = i16(AI_ARRAYS + SETTLER_X + 20 * plane + 2 * p)
            sy = i16(AI_ARRAYS + SETTLER_Y + 12 * plane + 2 * p)
            assert 0 <= war <= LANDMASS_MAX, f"wizard {p}: war target {war} on plane {plane}"
            assert 0 <= settle <= LANDMASS_MAX, f"wizard {p}: settler target {settle} on plane {plane}"
            assert 0 <= sx < L.WORLD_WIDTH and 0 <= sy < L.WORLD_HEIGHT, f"wizard {p}: settler square ({sx}, {sy})"
        countdown = i16(AI_ARRAYS + CONTINENT_COUNTDOWNS + 2 * p)
        assert 0 <= countdown <= CONTINENT_COUNTDOWN_MAX, f"wizard {p}: continent countdown {countdown}"

    ms = [int(m) for m in re.findall(r"^\[SOAK\] turn=\d+ .* ms=(\d+)", out, re.M)]
    wizards_line = f"{wizards} wizards with their fortresses{' (game ended)' if ended else ''}"
    if banished or eliminated:
        wizards_line = f"{wizards} wizards, {wizards - len(banished) - len(eliminated)} with their fortresses"
        for name, who in (("banished", banished), ("eliminated", eliminated)):
            if who:
                wizards_line += f", {name}: {' '.join(map(str, who))}"
    print(f"soak: {len(ms)} turns, autosave of turn {turn}, {live} live units, {wizards_line}, "
          f"mean turn {sum(ms) / len(ms):.1f} ms, largest {max(ms)} ms")


def main():
    out_path, save_path, start, turns = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    with open(out_path, encoding="latin-1") as f:
        out = f.read()
    with open(save_path, "rb") as f:
        save = f.read()
    try:
        check(out, save, start, turns)
    except AssertionError as fault:
        print(f"soak_check: {fault}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
