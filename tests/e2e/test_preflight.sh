#!/usr/bin/env bash
# Without the game data the program says what is missing and exits 1, headless without a box.
source "$(dirname "$0")/lib.sh"

use_empty_data
run_tolva ZOLAN --headless
expect_rc 1
expect_in_file "$ERR" "Tolva - Missing Game Data"
expect_in_file "$ERR" "Missing: FONTS.LBX, MAINSCRN.LBX, WIZARDS.LBX, SPELLDAT.LBX"
expect_in_file "$ERR" "See PLAYING.md for details."
# A checkout's way to the stand-in data.
expect_in_file "$ERR" "./run.sh plays on"
expect_in_file "$ERR" "(TOLVA_DATA_DIR=build/standin)"
grep -Eq '^\[[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}Z\] \[ERROR\] \[GENERAL {16}\] Tolva_Init\.cpp:[0-9]+ Tolva_Preflight_Game_Data: Preflight: missing game data: FONTS\.LBX, MAINSCRN\.LBX, WIZARDS\.LBX, SPELLDAT\.LBX' "$LOG" \
  || fail "preflight ERROR line missing or malformed in $LOG"
pass "missing data gives exit 1 and names the archives"

# One indispensable archive missing: only it is named.
use_standin_data
rm -f "$TOLVA_DATA_DIR/WIZARDS.LBX"
run_tolva ZOLAN --headless
expect_rc 1
expect_in_file "$ERR" "Missing: WIZARDS.LBX"
expect_not_in_file "$ERR" "FONTS.LBX"
pass "a single missing archive is named alone"

# A lower-case file name is found.
use_standin_data
mv "$TOLVA_DATA_DIR/SPELLDAT.LBX" "$TOLVA_DATA_DIR/spelldat.lbx"
run_tolva ZOLAN --headless
expect_rc 0
pass "archives are found without regard to case"

# An archive that is there but cannot be read (no read permission, the program run without the
# privilege to ignore that) is named with the reason, never as missing: nothing tells the player
# to copy a file that is already there.
use_standin_data
chmod 000 "$TOLVA_DATA_DIR/FONTS.LBX"
run_tolva_without_override ZOLAN --headless
expect_rc 1
expect_in_file "$ERR" "Tolva - Unreadable Game Data"
expect_in_file "$ERR" "There but cannot be read: $TOLVA_DATA_DIR/FONTS.LBX (Permission denied)"
for said in "Missing" "could not find" "Copy every"; do expect_not_in_file "$ERR" "$said"; done
grep -q "\[ERROR\].*Preflight: game data that is there but cannot be read: $TOLVA_DATA_DIR/FONTS.LBX (Permission denied)" \
  "$LOG" || fail "no ERROR naming the unreadable FONTS.LBX and why"
expect_not_in_file "$LOG" "missing game data"
pass "an unreadable FONTS.LBX is named as unreadable, with the reason"

# Beside a missing archive, the missing one keeps its message and the unreadable one is named too.
rm -f "$TOLVA_DATA_DIR/WIZARDS.LBX"
run_tolva_without_override ZOLAN --headless
expect_rc 1
expect_in_file "$ERR" "Tolva - Missing Game Data"
expect_in_file "$ERR" "Missing: WIZARDS.LBX"
expect_in_file "$ERR" "There but cannot be read: $TOLVA_DATA_DIR/FONTS.LBX (Permission denied)"
pass "a missing and an unreadable archive are each named for what they are"

# A link that leads nowhere is named for what it is, not as missing, whoever runs the program.
use_standin_data
rm -f "$TOLVA_DATA_DIR/FONTS.LBX"
ln -s "$E2E_TMP/moved-away/FONTS.LBX" "$TOLVA_DATA_DIR/FONTS.LBX"
run_tolva ZOLAN --headless
expect_rc 1
expect_in_file "$ERR" "Tolva - Unreadable Game Data"
expect_in_file "$ERR" "There but cannot be read: $TOLVA_DATA_DIR/FONTS.LBX (a link to a file that does not exist)"
expect_not_in_file "$ERR" "Missing"
pass "a FONTS.LBX that links to nothing is named as such"

# In a data folder of some 1,200 characters, the unreadable archive's whole path and its reason
# are both said: the list of what cannot be read grows with its names.
long_data="$E2E_TMP/long-data"
while [ "${#long_data}" -lt 1200 ]; do long_data="$long_data/abcdefghijklmnopqrstuvwxyz0123456789"; done
mkdir -p "$long_data"
mv "$TOLVA_DATA_DIR"/* "$long_data/"
export TOLVA_DATA_DIR="$long_data"
run_tolva ZOLAN --headless
expect_rc 1
expect_in_file "$ERR" "There but cannot be read: $TOLVA_DATA_DIR/FONTS.LBX (a link to a file that does not exist)"
grep -qF "cannot be read: $TOLVA_DATA_DIR/FONTS.LBX (a link to a file that does not exist)" "$LOG" \
  || fail "the log's ERROR line lost the path or its reason"
pass "in a long data folder the unreadable archive keeps its whole path and reason"

# A TOLVA_DATA_DIR, or TOLVA_PROGRAM_DIR, too long for the paths of the files in it is said by its
# name on standard error and in the log; the game data is then only missing.
too_long="$E2E_TMP/too-long"
while [ "${#too_long}" -lt 4200 ]; do too_long="$too_long/abcdefghijklmnopqrstuvwxyz0123456789"; done
TOLVA_DATA_DIR="$too_long" TOLVA_PROGRAM_DIR="$too_long" run_tolva ZOLAN --headless
expect_rc 1
expect_in_file "$ERR" "Tolva: TOLVA_DATA_DIR is too long (${#too_long} characters): the paths of the game files in it would be longer than the 4095 characters a path may have; it is not searched."
expect_in_file "$ERR" "Tolva: TOLVA_PROGRAM_DIR is too long (${#too_long} characters): the path of Tolva.ini in it would be longer than the 4095 characters a path may have; Tolva.ini is not looked for there."
expect_in_file "$ERR" "Tolva - Missing Game Data"
grep -q "\[WARN \].*TOLVA_DATA_DIR is too long" "$LOG" && grep -q "\[WARN \].*TOLVA_PROGRAM_DIR is too long" "$LOG" ||
  fail "the log does not name TOLVA_DATA_DIR and TOLVA_PROGRAM_DIR as too long"
pass "a TOLVA_DATA_DIR and a TOLVA_PROGRAM_DIR too long for a path are said by name"
