#!/usr/bin/env bash
# Ends of turn from a loaded game: a turn-1 game whose units all patrol and whose two cities cannot
# feed them plays four turns to turn 5. The starvation question holds the first turn until it is
# answered, units starve from the end of the unit table, the chancellor reports and closes on a
# click, the gold is booked and logged, the continue game is written at turn 4 and not at 5, and
# the world turn draws from its own stream. A game mid-cast on the Spell of Mastery ends after one
# turn at the main menu.
source "$(dirname "$0")/lib.sh"
use_standin_data

SCENARIO="$(cd "$(dirname "$0")/../scenarios" && pwd)/end_of_turn_to_5.txt"
FIXTURE="$E2E_TMP/end_of_turn.gam"

# The early game, changed as a player could have left it: every unit of the human on patrol (which
# also finishes it, so no stack is selected and only the next-turn key ends the turn), the capital's
# two units spearmen (39) and swordsmen (40), both cities at population 1 with one farmer, and the
# wild game by them gone, so two food feeds four eaters (the trireme eats, the hero does not).
python3 - "$TOLVA_DATA_DIR/SAVE1.GAM" "$FIXTURE" <<'PY'
import struct, sys
import save_layout
source, target = sys.argv[1:3]
save = bytearray(open(source, "rb").read())
SPECIALS, WILD_GAME = save_layout.TERRAIN_SPECIALS, 0x40
cities, units = struct.unpack_from("<hh", save, save_layout.CITY_COUNT)
assert struct.unpack_from("<h", save, save_layout.TURN)[0] == 1, "the stand-in early game is not at turn 1"
human = save_layout.park_human_units(save)
assert human[:2] == [0, 1], human
save[save_layout.unit(0) + save_layout.UNIT_TYPE], save[save_layout.unit(1) + save_layout.UNIT_TYPE] = 39, 40
types = sorted(save[save_layout.unit(i) + save_layout.UNIT_TYPE] for i in human)
assert types == [3, 35, 39, 40, 42], types
for i in range(cities):
    city = save_layout.city(i)
    if save[city + save_layout.CITY_OWNER] == 0:
        save[city + save_layout.CITY_POPULATION] = save[city + save_layout.CITY_FARMERS] = 1
for x, y in ((22, 15), (24, 18)):
    assert save[SPECIALS + 60 * y + x] & WILD_GAME, (x, y)
    save[SPECIALS + 60 * y + x] &= ~WILD_GAME & 0xFF
open(target, "wb").write(save)
PY

# ---- four ends of turn, traced with --seed1 ----
run_tolva ZOLAN --headless --load "$FIXTURE" --seed1 7 --scenario "$SCENARIO"
expect_rc 0
expect_not_in_file "$LOG" "TIMEOUT on state-aware wait"
cp "$USER_DIR/SAVE9.GAM" "$E2E_TMP/save9.first"
cp "$ERR" "$E2E_TMP/trace.first"
python3 - "$FIXTURE" "$USER_DIR/SAVE9.GAM" "$LOG" <<'PY' || fail "the four ends of turn did not go as expected"
import re, struct, sys
import save_layout
fixture, save, log = open(sys.argv[1], "rb").read(), open(sys.argv[2], "rb").read(), open(sys.argv[3]).read().splitlines()
PLAYERS, GOLD, MANA = save_layout.PLAYERS, save_layout.PLAYER_GOLD, save_layout.PLAYER_MANA

turn = struct.unpack_from("<h", save, save_layout.TURN)[0]
assert turn == 4, f"SAVE9.GAM holds turn {turn}, not 4"

def gold_values(step):
    pattern = re.compile(re.escape(f"[GOLD] {step}: gold_reserve=") + r"(-?\d+)$")
    return [int(m.group(1)) for line in log for m in [pattern.search(line)] if m]
steps = ["BEFORE Update_Players_Gold_Reserve", "AFTER  Update_Players_Gold_Reserve",
         "BEFORE Players_Apply_Upkeeps", "AFTER  Players_Apply_Upkeeps"]
gold = {step: gold_values(step) for step in steps}
for step, values in gold.items():
    assert len(values) == 4, f"{len(values)} '[GOLD] {step}' lines: {values}"
    assert all(0 <= v <= 30000 for v in values), (step, values)
human_gold = lambda image: struct.unpack_from("<h", image, PLAYERS + GOLD)[0]
assert gold[steps[0]][0] == human_gold(fixture), (gold[steps[0]][0], human_gold(fixture))
assert gold[steps[3]][2] == human_gold(save), (gold[steps[3]][2], human_gold(save))
for p in range(6):
    for name, offset in (("gold", GOLD), ("mana", MANA)):
        value = struct.unpack_from("<h", save, save_layout.player(p) + offset)[0]
        assert 0 <= value <= 30000, f"player {p} {name} {value}"

# The first turn waits for the answer to the starvation question.
first = lambda text: next(i for i, line in enumerate(log) if text in line)
assert first("key 'n'") < first("key 'y'") < first("[GOLD] BEFORE"), "the turn did not wait for the answer"

# Starving units go from the end of the unit table; heroes and ships stay.
units = struct.unpack_from("<h", save, save_layout.UNIT_COUNT)[0]
types = [save[save_layout.unit(i) + save_layout.UNIT_TYPE] for i in range(units) if save[save_layout.unit(i) + save_layout.UNIT_OWNER] == 0]
assert 3 in types and 35 in types, types
assert 42 not in types, types
assert 39 in types or 40 not in types, types

# After the first turn the chancellor's report is open on screen 110 and a click closes it.
click = next(i for i in range(first("[GOLD] AFTER  Players_Apply_Upkeeps"), len(log)) if "click (160, 100)" in log[i])
assert "[screen=110 " in log[click - 1], log[click - 1]
assert "hits field" in log[click + 1] and "rect=(0,0)-(319,199)" in log[click + 1], log[click + 1]
PY
pass "four ends of turn: starvation asked and enforced, the report closed, gold logged, SAVE9.GAM written at turn 4"

# Every traced draw is the generator's; the world turn starts from its own seed.
python3 - "$E2E_TMP/trace.first" <<'PY' || fail "the trace of draws does not match the generator"
import re, sys
draw = re.compile(r"^\[RNG-CALL\] seg=(\d+)  .*  n=(-?\d+)  before=0x([0-9A-F]{8})  after=0x([0-9A-F]{8})  result=(-?\d+)  ")
def generator(state, n):
    if n <= 0:
        return state, 1
    value = 0
    for _ in range(9):
        bit = (state ^ state >> 1 ^ state >> 2 ^ state >> 4 ^ state >> 6 ^ state >> 31) & 1
        value = value * 2 + bit
        state = state >> 1 | bit << 31
    return (state or 0x30BE), value % n + 1
draws = [m.groups() for m in map(draw.match, open(sys.argv[1])) if m]
assert draws, "no traced draws"
assert any(before == "00002A57" for _, _, before, _, _ in draws), "no draw from the world turn's first seed"
for (seg, n, before, after, result), previous in zip(draws, [None] + draws):
    expected = generator(int(before, 16), int(n))
    assert expected == (int(after, 16), int(result)), (seg, n, before, after, result, expected)
    # Every draw is traced: within a segment each one starts where the one before ended.
    assert previous is None or previous[0] != seg or previous[3] == before, (previous, before)
print(f"{len(draws)} draws checked")
PY
pass "every traced draw matches the generator, none is missing, and the world turn draws from 0x00002A57"

# ---- the same seed again: the same continue game (three turns reach its autosave) ----
awk '/^next_turn/ && ++n == 4 { exit } { print }' "$SCENARIO" > "$E2E_TMP/to_4.txt"
echo quit >> "$E2E_TMP/to_4.txt"
rm "$USER_DIR/SAVE9.GAM"  # seeded again from the installation: only this run's autosave can match
run_tolva ZOLAN --headless --load "$FIXTURE" --seed1 7 --scenario "$E2E_TMP/to_4.txt"
expect_rc 0
cmp -s "$USER_DIR/SAVE9.GAM" "$E2E_TMP/save9.first" || fail "two runs with --seed1 7 wrote different SAVE9.GAM"
pass "two runs with --seed1 7 write the same SAVE9.GAM"

# ---- mid-cast on the Spell of Mastery: one end of turn finishes it and the game ends ----
# The win scene ends by itself; a click closes the score and another the hall of fame.
printf '%s\n' "wait_screen Main_Screen 10s" "wait 3f" "next_turn" "wait 5f" "key y" "wait_turn 2 20s" "wait 20f" \
  "click 160 100" "wait 30f" "click 5 195" "wait 30f" "click 5 195" "wait 30f" "click 5 195" \
  "wait_screen Main_Menu_Screen 20s" "wait 3f" "quit" > "$E2E_TMP/mastery.txt"
cp "$USER_DIR/RAROZ.SET" "$E2E_TMP/raroz.before"
run_tolva ZOLAN --headless --load "$FIXTURE" --patch som_casting --scenario "$E2E_TMP/mastery.txt"
expect_rc 0
expect_in_file "$LOG" "[TST] scenario 'som_casting': player 0 mid-cast on Spell of Mastery"
expect_in_file "$LOG" "Screen_Control: world records reset for a new game"
[ "$(grep -c '\[GOLD\] BEFORE Update_Players_Gold_Reserve' "$LOG")" -eq 1 ] || fail "not exactly one end of turn"
grep -q "\[screen=0 " "$LOG" || fail "the main menu (screen 0) was never polled"
pass "a game mid-cast on the Spell of Mastery returns to the main menu after one end of turn"

# The win enters the human in the first place of the hall of fame; the rest of RAROZ.SET is kept.
expect_in_file "$LOG" "Win_Scene: player 0 stands victorious"
expect_in_file "$LOG" "Hall_Of_Fame_Screen: closed"
python3 - "$E2E_TMP/raroz.before" "$USER_DIR/RAROZ.SET" "$FIXTURE" <<'PY' || fail "the hall of fame entry is wrong"
import struct, sys
import save_layout
before, after, save = (open(p, "rb").read() for p in sys.argv[1:4])
assert len(after) == 466, len(after)
assert after[:226] == before[:226], "the settings changed"
human = save_layout.player(0)
name = save[save_layout.PLAYER_NAME.slice(human)].split(b"\0")[0]
race = save[human + save_layout.PLAYER_CAPITAL_RACE]
assert after[226:246].split(b"\0")[0] == name, (after[226:246], name)
assert struct.unpack_from("<H", after, 446)[0] == race
score = struct.unpack_from("<H", after, 426)[0]
turn = struct.unpack_from("<h", save, save_layout.TURN)[0]
difficulty = struct.unpack_from("<h", save, save_layout.DIFFICULTY)[0]
players = struct.unpack_from("<h", save, save_layout.NUM_PLAYERS)[0]
rivals = sum(save[save_layout.fortress(p) + save_layout.FORTRESS_ACTIVE] == 1 for p in range(1, players))
spells = sum(1 for b in save[save_layout.PLAYER_SPELLS.slice(human)] if b == 2) + 1  # the patch teaches the Spell of Mastery
least = spells + 250 + 50 * rivals + 2000 - 2 * (turn + 1)
least = {0: least // 2, 1: least * 3 // 4, 3: least * 2, 4: least * 3}.get(difficulty, least)
assert score >= least, (score, least)
print("score", score, "at least", least)
PY
printf '%s\n' "wait_screen Main_Menu_Screen 10s" "key h" "wait 20f" "click 160 100" "wait_screen Main_Menu_Screen 5s" \
  "wait 3f" "quit" > "$E2E_TMP/hall.txt"
cp "$USER_DIR/RAROZ.SET" "$E2E_TMP/raroz.after"
run_tolva ZOLAN --headless --scenario "$E2E_TMP/hall.txt"
expect_rc 0
expect_in_file "$LOG" "[screen=14 "
expect_in_file "$LOG" "Hall_Of_Fame_Screen: closed"
cmp -s "$E2E_TMP/raroz.after" "$USER_DIR/RAROZ.SET" || fail "showing the hall of fame changed RAROZ.SET"
pass "the win enters the hall of fame of RAROZ.SET, which the main menu's H shows"
