#!/usr/bin/env bash
# A saved game whose road builder starts its road off the map (255,255) loads with the road start
# repaired and said at WARN; the main screen draws the builder's path and a world turn moves it,
# without a crash (and, in the sanitizer build, without a report).
source "$(dirname "$0")/lib.sh"
use_standin_data

# The stand-in early game (turn 1, nobody met yet) with every unit of the human's on patrol but
# the first, which goes two squares east building a road: 2 turns left, the road from 255,255.
python3 - "$TOLVA_DATA_DIR/SAVE1.GAM" "$E2E_TMP/damaged.gam" <<'PY'
import struct, sys
save = bytearray(open(sys.argv[1], "rb").read())
from save_layout import TURN, UNIT_COUNT, unit
from save_layout import UNIT_DST_WX, UNIT_DST_WY, UNIT_FINISHED, UNIT_OWNER, UNIT_ROAD_FROM_X, UNIT_ROAD_FROM_Y, UNIT_ROAD_TURNS_LEFT, UNIT_STATUS, UNIT_WX, UNIT_WY
assert struct.unpack_from("<h", save, TURN)[0] == 1, "the stand-in early game is not at turn 1"
human = [i for i in range(struct.unpack_from("<h", save, UNIT_COUNT)[0]) if save[unit(i) + UNIT_OWNER] == 0]
for i in human:
    at = unit(i)
    save[at + UNIT_FINISHED], save[at + UNIT_STATUS] = 1, 1  # finished, on patrol
builder = unit(human[0])
save[builder + UNIT_FINISHED] = 0
save[builder + UNIT_DST_WX], save[builder + UNIT_DST_WY] = (save[builder + UNIT_WX] + 2) % 60, save[builder + UNIT_WY]
save[builder + UNIT_STATUS] = 3  # go to
struct.pack_into("<b", save, builder + UNIT_ROAD_TURNS_LEFT, 2)
save[builder + UNIT_ROAD_FROM_X], save[builder + UNIT_ROAD_FROM_Y] = 255, 255
open(sys.argv[2], "wb").write(save)
PY
read -r BX BY < <(python3 -c 'import sys, save_layout as SL; b=open(sys.argv[1],"rb").read(); print(b[SL.unit(0) + SL.UNIT_WX], b[SL.unit(0) + SL.UNIT_WY])' "$E2E_TMP/damaged.gam")

printf '%s\n' "wait_screen Main_Screen 10s" "wait 5f" "next_turn" "wait 5f" "key y" "wait_turn 2 20s" "wait 20f" \
  "click 160 100" "wait_screen Main_Screen 10s" "wait 5f" "quit" > "$E2E_TMP/turn.txt"

run_tolva ZOLAN --headless --load "$E2E_TMP/damaged.gam" --scenario "$E2E_TMP/turn.txt"
expect_rc 0
expect_not_in_file "$LOG" "[FATAL"
grep -q "\[WARN \].*saved game: unit [0-9]* builds a road from (255,255), off the map; the road starts at its square ($BX,$BY)" \
  "$LOG" || fail "no WARN for the road start off the map"
expect_in_file "$LOG" "Load_SAVE_GAM() repaired 1 record(s) of"
expect_not_in_file "$LOG" "TIMEOUT on state-aware wait"
pass "a road start off the map is repaired on loading; a frame and a turn run"
