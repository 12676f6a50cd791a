#!/usr/bin/env bash
# A quit request ends whatever box or window the game waits in, with its declining answer, and
# the program then quits as from the main screen, saving nothing: the script's quit in the turn-0
# naming box, in a confirmation box and in the unit view, and SIGTERM in the unit view, each
# exit 0 before the scenario's last wait (60 s; a day for the signal) has run out.
source "$(dirname "$0")/lib.sh"
use_standin_data
SCENARIOS="$(cd "$(dirname "$0")/../scenarios" && pwd)"

# Starts tolva in the background; once the log holds $1 (a fixed string), waits $2 (a signal name
# or "none"), then waits for the run to end. Sets RC.
run_until_quit() {
  local mark="$1" signal="$2"
  shift 2
  rm -rf "$LOG_DIR"
  set +e
  timeout "$E2E_RUN_LIMIT" "$TOLVA_BIN" "$@" >"$E2E_TMP/stdout" 2>"$E2E_TMP/stderr" &
  local pid=$!
  wait_for_log "$pid" "$mark" "'$mark' never logged" "$E2E_TMP/stderr"
  [ "$signal" = none ] || signal_tolva "$pid" "$signal" "$E2E_TMP/stderr"
  wait "$pid"
  RC=$?
  set -e
}
# The request ended the run, not the scenario running out after its last wait (60 s of the
# simulated clock's frames, or a day of real time for the signal).
expect_quick_exit() {
  [ "$RC" -eq 0 ] || { cat "$E2E_TMP/stderr" >&2; fail "$1: exit code $RC"; }
  expect_not_in_file "$LOG" "Scenario complete"
  expect_not_in_file "$LOG" "[FATAL"
  expect_in_file "$LOG" "graphics: quit requested"
}

# The naming box of a new game's starting city: the quit closes it.
rm -f "$USER_DIR/SAVE9.GAM"
sed '/^wait_screen Main_Screen/q' "$SCENARIOS/new_game_preset.txt" >"$E2E_TMP/name.txt"
printf 'wait 20f\nquit\nwait 60s\n' >>"$E2E_TMP/name.txt"
run_until_quit "ms quit" none ZOLAN --headless --scenario "$E2E_TMP/name.txt"
expect_quick_exit "naming box"
grep -n -m 2 "ms quit\|Change_Home_City_Name_Popup" "$LOG" | sed -n 2p | grep -F "Change_Home_City_Name_Popup" >/dev/null ||
  fail "the naming box did not close after the quit"
[ "$(grep -c "Change_Home_City_Name_Popup" "$LOG")" -eq 1 ] || fail "the naming box did not open exactly once"
pass "the script's quit closes the turn-0 naming box and the game ends (exit 0)"

# The unit view, and the dismissal's confirmation box over it, on the fixture game.
FIXTURE="$TOLVA_DATA_DIR/fixtures/CAPITAL_UNITS.GAM"
view='wait_screen Main_Screen 10s
wait 10f
rclick 170 101
wait 10f
rclick 256 90
wait 10f'
for box in view confirm; do
  cp "$FIXTURE" "$USER_DIR/SAVE9.GAM"
  { echo "$view"; [ "$box" = confirm ] && printf 'key d\nwait 10f\n'; printf 'quit\nwait 60s\n'; } >"$E2E_TMP/$box.txt"
  run_until_quit "ms quit" none ZOLAN --headless --continue --scenario "$E2E_TMP/$box.txt"
  expect_quick_exit "$box"
  expect_in_file "$LOG" "Unit_Statistics_Popup: unit"
  expect_not_in_file "$LOG" "dismissed"
  cmp -s "$FIXTURE" "$USER_DIR/SAVE9.GAM" || fail "$box: the continue game changed"
  pass "the script's quit in the $box ends the game with nothing saved (exit 0)"
done

# SIGTERM while the unit view waits: on the real clock, so the scenario's last wait, a day, still
# runs when the signal comes instead of ending the run by itself.
export TOLVA_SIMULATED_CLOCK=0
cp "$FIXTURE" "$USER_DIR/SAVE9.GAM"
{ echo "$view"; printf 'wait 1440m\n'; } >"$E2E_TMP/term.txt"
run_until_quit "Unit_Statistics_Popup: unit" TERM ZOLAN --headless --continue --scenario "$E2E_TMP/term.txt"
expect_quick_exit "SIGTERM"
cmp -s "$FIXTURE" "$USER_DIR/SAVE9.GAM" || fail "SIGTERM: the continue game changed"
pass "SIGTERM in the unit view ends the game with nothing saved (exit 0)"
