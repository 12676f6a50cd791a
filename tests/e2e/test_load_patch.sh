#!/usr/bin/env bash
# --load with --patch: the stand-in early game loads from a folder of over 320 characters, the
# test hook prepares it, and the guarded pool and the world checks stay quiet.
source "$(dirname "$0")/lib.sh"

use_standin_data
printf 'quit\n' > "$E2E_TMP/quit.txt"
LONG=$(printf 'd%.0s' {1..200})
SAVE="$E2E_TMP/$LONG/$LONG/SAVE1.GAM"
mkdir -p "$(dirname "$SAVE")"
cp "$TOLVA_DATA_DIR/SAVE1.GAM" "$SAVE"
[ "${#SAVE}" -gt 320 ] || fail "the saved game's name is only ${#SAVE} characters"
TOLVA_POOL_GUARDS=1 run_tolva ZOLAN --headless --load "$SAVE" --patch som_casting --scenario "$E2E_TMP/quit.txt"
expect_rc 0
expect_in_file "$LOG" "[Tolva] CLI: --load \"$SAVE\""
expect_not_in_file "$LOG" "Load_SAVE_GAM() failed"
expect_in_file "$LOG" "[TST] applying scenario patch 'som_casting'"
expect_in_file "$LOG" "[TST] scenario 'som_casting': player 0 mid-cast on Spell of Mastery"
expect_not_in_file "$LOG" "[INTEGRITY]"
pass "a loaded game is patched with no integrity report"

# A damaged file named by --load refuses the run before it starts, with exit 1 and why.
head -c 1000 "$TOLVA_DATA_DIR/SAVE1.GAM" > "$E2E_TMP/short.gam"
run_tolva ZOLAN --headless --load "$E2E_TMP/short.gam" --scenario "$E2E_TMP/quit.txt"
expect_rc 1
expect_not_in_file "$LOG" "[TST]"
expect_in_file "$ERR" "Tolva: --load \"$E2E_TMP/short.gam\" is no saved game: the file has 1000 bytes"
pass "a damaged saved game named by --load refuses the run with its reason"
