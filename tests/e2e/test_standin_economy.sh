#!/usr/bin/env bash
# The stand-in rules give a playable economy: a new game at the default settings (Intro difficulty,
# four opponents, a medium world of normal magic, the starting tax rate), its human units all on
# patrol, played headless by ending turn after turn. The treasury at turn 10 holds more gold than
# at turn 1, and the human's wizard has learned a researched spell by turn 15.
source "$(dirname "$0")/lib.sh"
use_standin_data

worldgen="${TOLVA_BUILD_DIR:?TOLVA_BUILD_DIR must name the build folder}/tolva_worldgen"
[ -x "$worldgen" ] || fail "no tolva_worldgen at $worldgen"
"$worldgen" --seed 4242 --landsize 1 --magic 1 --difficulty 0 --opponents 4 --wizard 0 --race 8 --banner 0 \
  --out "$E2E_TMP/W.GAM" >/dev/null 2>&1 || fail "tolva_worldgen failed"

# Every human unit patrols, so only the next-turn key ends a turn.
python3 - "$E2E_TMP/W.GAM" "$E2E_TMP/GAME.GAM" <<'PY'
import struct, sys
import save_layout as L
save = bytearray(open(sys.argv[1], "rb").read())
assert struct.unpack_from("<h", save, L.TURN)[0] == 0, "the new game does not start at turn 0"
L.park_human_units(save)
open(sys.argv[2], "wb").write(save)
PY
# Ends of turn from turn 0 to turn 15: whatever a world turn puts before the player ends by itself.
# The world turn logs the human's treasury after the upkeeps, the last change before the turn
# advances: the Nth such line is the treasury the player finds at turn N.
for ((turn = 1; turn <= 15; turn++)); do
  printf '%s\n' "wait_screen Main_Screen 30s" "wait 3f" next_turn "wait_turn $turn 60s"
done >"$E2E_TMP/to15.txt"
printf '%s\n' "wait_screen Main_Screen 30s" "wait 3f" quit >>"$E2E_TMP/to15.txt"
run_tolva ZOLAN --headless --seed2 7 --load "$E2E_TMP/GAME.GAM" --scenario "$E2E_TMP/to15.txt"
expect_rc 0
expect_not_in_file "$LOG" "TIMEOUT on state-aware wait"
expect_in_file "$LOG" "wait satisfied (type=10 target=15/0)"
mapfile -t GOLD < <(sed -n 's/.*\[GOLD\] AFTER  Players_Apply_Upkeeps: gold_reserve=\(-\?[0-9]*\).*/\1/p' "$LOG")
[ "${#GOLD[@]}" -eq 15 ] || fail "${#GOLD[@]} treasury lines for 15 world turns"
GOLD_1=${GOLD[0]}
GOLD_10=${GOLD[9]}
echo "the treasury at turns 1 to 15: ${GOLD[*]}"
[ "$GOLD_10" -gt "$GOLD_1" ] || fail "the treasury fell from $GOLD_1 at turn 1 to $GOLD_10 at turn 10"
grep -F "[RESEARCH] learned spell=" "$LOG" | grep -F "researched=1" ||
  fail "the human's wizard learned no researched spell by turn 15"
pass "a new stand-in realm: gold $GOLD_1 at turn 1, $GOLD_10 at turn 10, and a spell learned by turn 15"
