#!/usr/bin/env bash
# A building finished in the world turn while a headless script only waits: the notice ends by
# itself, the city is not opened, and the script's wait for the next turn ends without timing out.
# A script that answers the notice as a player would gets the city.
source "$(dirname "$0")/lib.sh"
use_standin_data

FIXTURE="$E2E_TMP/building_done.gam"
SCENARIO="$E2E_TMP/building_done.txt"

# The early game with every unit of the human finished and on patrol (only the next-turn key ends
# the turn) and each of the human's cities one turn from finishing building 5.
python3 - "$TOLVA_DATA_DIR/SAVE1.GAM" "$FIXTURE" <<'PY'
import struct, sys
import save_layout
source, target = sys.argv[1:3]
save = bytearray(open(source, "rb").read())
cities, units = struct.unpack_from("<hh", save, save_layout.CITY_COUNT)
save_layout.park_human_units(save)
human = [i for i in range(cities) if save[save_layout.city(i) + save_layout.CITY_OWNER] == 0]
assert human, "the stand-in early game has no human city"
BUILDING = 5
for i in human:
    city = save_layout.city(i)
    save[city + save_layout.CITY_BUILDINGS + BUILDING] = 0xFF  # not built
    struct.pack_into("<h", save, city + save_layout.CITY_CONSTRUCTION, BUILDING)
    struct.pack_into("<h", save, city + save_layout.CITY_PROD_ACCU, 10000)
open(target, "wb").write(save)
PY

printf '%s\n' "wait_screen Main_Screen 10s" "wait 3f" "next_turn" "wait_turn 2 20s" "wait_screen Main_Screen 20s" \
  "wait 3f" "quit" > "$SCENARIO"
run_tolva ZOLAN --headless --load "$FIXTURE" --scenario "$SCENARIO"
expect_rc 0
expect_in_file "$LOG" "has completed the construction of"
expect_not_in_file "$LOG" "TIMEOUT on state-aware wait"
expect_not_in_file "$LOG" "[screen=100 "
pass "a building finished in the world turn leaves its city closed while the script waits for the turn"

# Answered: a click closes the notice and the city screen (100) opens.
printf '%s\n' "wait_screen Main_Screen 10s" "wait 3f" "next_turn" "wait 40f" "click 160 100" "wait 40f" "quit" \
  > "$SCENARIO"
run_tolva ZOLAN --headless --load "$FIXTURE" --scenario "$SCENARIO"
expect_rc 0
expect_in_file "$LOG" "[screen=100 "
pass "a building notice answered by a click opens the city"
