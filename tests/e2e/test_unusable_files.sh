#!/usr/bin/env bash
# Files that are no saved game at all: a device named by --load ends the run at once with exit 1
# and a line on standard error; so does a saved game one byte too large (refused without reading
# on), an empty one, a dangling link and a file whose read fails.
source "$(dirname "$0")/lib.sh"
use_standin_data

# A read of the device would never end: the run would reach its time limit instead of exit 1.
run_tolva ZOLAN --headless --load /dev/zero
expect_rc 1
expect_in_file "$ERR" "/dev/zero"
expect_in_file "$ERR" "not a regular file"
pass "--load /dev/zero exits 1 at once"

printf 'quit\n' > "$E2E_TMP/quit.txt"
# A --load that cannot be loaded refuses the run before anything starts, with exit 1 and its
# reason, as the other files the options name do: a recording named before it is left as it was.
{ cat "$TOLVA_DATA_DIR/SAVE1.GAM"; printf 'x'; } > "$E2E_TMP/large.gam"
: > "$E2E_TMP/empty.gam"
ln -s nowhere.gam "$E2E_TMP/dangling.gam"
printf 'earlier recording\n' > "$E2E_TMP/kept.kpz"
for load in "$E2E_TMP/large.gam:is no saved game: larger than 123300 bytes" \
  "$E2E_TMP/empty.gam:is no saved game: the file has 0 bytes, expected 123300 (or 122740 without hero names)" \
  "$E2E_TMP/dangling.gam:cannot be opened (a link to a file that does not exist)" \
  "/proc/self/clear_refs:cannot be read (Invalid argument)"; do
  run_tolva ZOLAN --headless --record "$E2E_TMP/kept.kpz" --load "${load%%:*}" --scenario "$E2E_TMP/quit.txt"
  expect_rc 1
  expect_in_file "$ERR" "Tolva: --load \"${load%%:*}\" ${load#*:}"
done
[ "$(cat "$E2E_TMP/kept.kpz")" = "earlier recording" ] && [ ! -e "$E2E_TMP/kept-RECORD.log" ] ||
  fail "a refused --load touched the recording named before it"
pass "a saved game that cannot be loaded refuses the run at once with its reason"

# Absent saved games are the usual case: one INFO line lists them, no WARN per slot.
run_tolva ZOLAN --headless --scenario "$E2E_TMP/quit.txt"
expect_rc 0
grep -q "WARN.*SAVE[0-9]\.GAM" "$LOG" && fail "a WARN names an absent saved game"
expect_in_file "$LOG" "Main_Menu_Find_Saved_Games: no saved game in SAVE2.GAM SAVE3.GAM"
pass "absent saved games are listed in one INFO line"
