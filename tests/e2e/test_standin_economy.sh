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
mkdir -p "$USER_DIR"
python3 - "$E2E_TMP/W.GAM" "$USER_DIR/SAVE9.GAM" <<'PY'
import struct, sys
import save_layout as L
save = bytearray(open(sys.argv[1], "rb").read())
assert struct.unpack_from("<h", save, L.TURN)[0] == 1, "the new game does not start at turn 1"
for i in range(struct.unpack_from("<h", save, L.UNIT_COUNT)[0]):
    unit = L.unit(i)
    if save[unit + L.UNIT_OWNER] == 0:
        save[unit + 7] = 1  # finished
        save[unit + 11] = 1  # patrol
open(sys.argv[2], "wb").write(save)
PY
gold_of() { python3 -c "import struct, sys, save_layout as L; print(struct.unpack_from('<h', open(sys.argv[1], 'rb').read(), L.player(0) + L.PLAYER_GOLD)[0])" "$1"; }
GOLD_1=$(gold_of "$USER_DIR/SAVE9.GAM")

# Ends of turn from FIRST to LAST: whatever a world turn puts before the player ends by itself.
end_turns() {
  local turn
  for ((turn = $1 + 1; turn <= $2; turn++)); do
    printf '%s\n' "wait_screen Main_Screen 30s" "wait 3f" next_turn "wait_turn $turn 60s"
  done
  printf '%s\n' "wait_screen Main_Screen 30s" "wait 3f" quit
}

end_turns 1 10 >"$E2E_TMP/to10.txt"
run_tolva ZOLAN --headless --continue --scenario "$E2E_TMP/to10.txt"
expect_rc 0
expect_not_in_file "$LOG" "TIMEOUT on state-aware wait"
cp "$LOG" "$E2E_TMP/log10.txt"
GOLD_10=$(gold_of "$USER_DIR/SAVE9.GAM")
echo "gold at turn 1: $GOLD_1, at turn 10: $GOLD_10"
[ "$GOLD_10" -gt "$GOLD_1" ] || fail "the treasury fell from $GOLD_1 at turn 1 to $GOLD_10 at turn 10"

end_turns 10 15 >"$E2E_TMP/to15.txt"
run_tolva ZOLAN --headless --continue --scenario "$E2E_TMP/to15.txt"
expect_rc 0
expect_not_in_file "$LOG" "TIMEOUT on state-aware wait"
python3 - "$USER_DIR/SAVE9.GAM" <<'PY' || fail "the autosave is not of turn 15"
import struct, sys, save_layout as L
assert struct.unpack_from("<h", open(sys.argv[1], "rb").read(), L.TURN)[0] == 15
PY
cat "$E2E_TMP/log10.txt" "$LOG" | grep -F "[RESEARCH] learned spell=" | grep -F "researched=1" ||
  fail "the human's wizard learned no researched spell by turn 15"
pass "a new stand-in realm: gold $GOLD_1 at turn 1, $GOLD_10 at turn 10, and a spell learned by turn 15"
