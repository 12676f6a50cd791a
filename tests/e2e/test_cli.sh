#!/usr/bin/env bash
# Command-line options that start-up itself handles.
source "$(dirname "$0")/lib.sh"

use_standin_data
# One character more than a path may have: refused, its whole name on standard error.
long=$(printf 'x%.0s' $(seq 1 4094))
run_tolva ZOLAN --headless --load "$long"
expect_rc 1
expect_in_file "$ERR" "Tolva: --load \"$long\" refused: the name is longer than the 4095 characters a path may have"
grep -q "\[FATAL\].*--load refused: the name is longer than the 4095 characters a path may have" "$LOG" ||
  fail "no FATAL line for the long --load name"
expect_not_in_file "$LOG" "ASSIGN tolva_load_file"
pass "an over-long --load name is refused"

run_tolva ZOLAN --headless --patch som_ready --load
expect_rc 0
expect_in_file "$LOG" '[Tolva] CLI: --patch "som_ready"'
expect_not_in_file "$LOG" "--load flag detected"
pass "--patch is noted and a trailing --load is ignored"

# A bare --load name is a file of the current folder, as for --scenario and --record.
mkdir -p "$E2E_TMP/here"
cp "$TOLVA_DATA_DIR/SAVE1.GAM" "$E2E_TMP/here/w.gam"
printf '%s\n' "wait_screen Main_Screen 10s" quit >"$E2E_TMP/here/main.txt"
program="$(cd "$(dirname "$TOLVA_BIN")" && pwd)/$(basename "$TOLVA_BIN")"
cd "$E2E_TMP/here"
TOLVA_BIN="$program" run_tolva ZOLAN --headless --load w.gam --scenario main.txt
cd - >/dev/null
expect_rc 0
expect_not_in_file "$LOG" "failed to open file"
expect_in_file "$LOG" "wait satisfied"
expect_not_in_file "$LOG" "TIMEOUT"
pass "--load w.gam loads w.gam of the current folder"
