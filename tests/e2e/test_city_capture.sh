#!/usr/bin/env bash
# A town taken by the human and kept stays his. The stand-in early game holds the neutral town
# Holt, of 2 people, here stored with size class 0 (as world generation once gave such towns);
# with "Raze City" on, the human's one unparked unit moves east into it (the raze question is
# answered No and Esc closes the results scroll), the turn ends and the game is quit through the
# load screen:
# the continue game holds Holt as the human's. Stored as an outpost of no people, Holt is destroyed
# instead.
source "$(dirname "$0")/lib.sh"
use_standin_data

# A first run writes the settings; "Raze City" (word 7) is then switched on.
first_run_settings 7 1

# town POPULATION OUT: the stand-in early game with Holt east of the human's first unit, which is
# left free to move while every other unit of the human is parked.
town() {
  python3 - "$TOLVA_DATA_DIR/SAVE1.GAM" "$1" "$2" <<'PY'
import struct, sys
import save_layout as L
save = bytearray(open(sys.argv[1], "rb").read())
population = int(sys.argv[2])
units = struct.unpack_from("<h", save, L.UNIT_COUNT)[0]
cities = struct.unpack_from("<h", save, L.CITY_COUNT)[0]
def square(i): return bytes(save[L.UNIT_SQUARE.slice(L.unit(i))])
def taken(at):
    return any(square(i) == at for i in range(units)) or any(save[L.CITY_SQUARE.slice(L.city(c))] == at for c in range(cities))
def land(at):
    x, y, p = at
    return struct.unpack_from("<h", save, L.WORLD_MAPS + 2 * (p * L.PLANE_SQUARES + y * L.WORLD_WIDTH + x))[0] != 0
def east_of(at): return bytes([(at[0] + 1) % 60, at[1], at[2]])
human = L.park_human_units(save)
free = [i for i in human if sum(square(j) == square(i) for j in range(units)) == 1 and not taken(east_of(square(i)))
        and land(east_of(square(i))) and save[L.unit(i) + L.UNIT_MOVES_MAX] > 0]
assert free, "no unit of the human stands alone with a free square of land east of it"
mover = L.unit(free[0])
save[mover + L.UNIT_FINISHED] = 0
save[mover + L.UNIT_STATUS] = 0
east = east_of(square(free[0]))
holt = [c for c in range(cities) if save[L.CITY_NAME.slice(L.city(c))].rstrip(b"\0") == b"Holt"]
assert len(holt) == 1, "no town Holt in the early game"
at = L.city(holt[0])
assert struct.unpack_from("<b", save, at + L.CITY_OWNER)[0] == 5, "Holt is not neutral"
save[L.CITY_SQUARE.slice(at)] = east
save[at + L.CITY_SIZE_CLASS] = 0
save[at + L.CITY_POPULATION] = population
open(sys.argv[3], "wb").write(save)
PY
}

# take SAVE: loads it, moves east into the town, ends the turn and quits through the load screen,
# which writes the continue game.
take() {
  printf '%s\n' "wait_screen Main_Screen 10s" "wait 10f" "right" "wait 40f" "key n" "wait 5f" "escape" "wait 5f" \
    "next_turn" "wait_turn 2 20s" \
    "wait_screen Main_Screen 20s" "wait 10f" "key g" "wait_screen Load_Screen 5s" "wait 5f" "click 60 177" \
    "wait_screen Main_Menu_Screen 5s" "wait 5f" "key q" "wait 10f" "quit" >"$E2E_TMP/take.txt"
  rm -f "$USER_DIR/SAVE9.GAM"
  run_tolva ZOLAN --headless --load "$1" --scenario "$E2E_TMP/take.txt"
  expect_rc 0
  expect_not_in_file "$LOG" "TIMEOUT on state-aware wait"
  grep -q "Combat: player 0 against 5 at ([0-9]*, [0-9]*, [0-9]*): won" "$LOG" || fail "the town was not taken"
  local taken ended
  taken=$(grep -n -m 1 "Combat: player 0 against 5" "$LOG" | cut -d: -f1)
  ended=$(grep -n "\[Automation Driver\] t=[0-9]* ms key 'n'" "$LOG" | tail -1 | cut -d: -f1)
  [ -n "$ended" ] && [ "$taken" -lt "$ended" ] || fail "the town was not taken before the turn ended"
}

town 2 "$E2E_TMP/town.gam"
take "$E2E_TMP/town.gam"
python3 - "$USER_DIR/SAVE9.GAM" <<'PY' || fail "Holt was not kept by the human"
import struct, sys
import save_layout as L
save = open(sys.argv[1], "rb").read()
assert struct.unpack_from("<h", save, L.TURN)[0] == 2, "the continue game is not at turn 2"
cities = struct.unpack_from("<h", save, L.CITY_COUNT)[0]
holt = [c for c in range(cities) if save[L.CITY_NAME.slice(L.city(c))].rstrip(b"\0") == b"Holt"]
assert len(holt) == 1, "Holt is gone"
at = L.city(holt[0])
owner = struct.unpack_from("<b", save, at + L.CITY_OWNER)[0]
size, population = save[at + L.CITY_SIZE_CLASS], save[at + L.CITY_POPULATION]
assert owner == 0, ("owner", owner)
assert population >= 2 and size >= 1, ("population", population, "size class", size)
PY
grep -q "\[WARN \].*saved game: city [0-9]* (Holt) has 2 people but size class 0, an outpost's; size class 1 is used" \
  "$LOG" || fail "no WARN for Holt's size class"
pass "a town of 2 stored with size class 0, taken and kept, is the human's after the battle and the turn"

town 0 "$E2E_TMP/outpost.gam"
take "$E2E_TMP/outpost.gam"
expect_not_in_file "$LOG" "(Holt) has"
python3 - "$USER_DIR/SAVE9.GAM" <<'PY' || fail "the outpost Holt still stands"
import struct, sys
import save_layout as L
save = open(sys.argv[1], "rb").read()
assert struct.unpack_from("<h", save, L.TURN)[0] == 2, "the continue game is not at turn 2"
cities = struct.unpack_from("<h", save, L.CITY_COUNT)[0]
assert all(save[L.CITY_NAME.slice(L.city(c))].rstrip(b"\0") != b"Holt" for c in range(cities)), "Holt stands"
PY
pass "an outpost of no people, taken, is destroyed"
