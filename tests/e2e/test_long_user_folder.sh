#!/usr/bin/env bash
# A path is whole or refused. A user folder of 1,019 characters keeps every user file under its own
# name through seeding, the settings and a save; one too long for the paths in it is named on
# standard error and in the log, and no file is made under a cut name or in the current folder
# (only the log, whose own state folder is too long there). One that cannot be made is named with
# the folder that could not be made and why.
source "$(dirname "$0")/lib.sh"
use_standin_data

# A folder name of exactly $2 characters under $1, in pieces a folder name may have.
long_folder() {
  python3 - "$1" "$2" <<'PY'
import sys
folder, length = sys.argv[1], int(sys.argv[2])
while len(folder) < length:
    folder += "/" if len(folder) % 200 == 0 and not folder.endswith("/") else "d"
print(folder[:-1] + "d" if folder.endswith("/") else folder)
PY
}
mkdir -p "$E2E_TMP/cwd"
cd "$E2E_TMP/cwd"

export XDG_DATA_HOME
XDG_DATA_HOME=$(long_folder "$E2E_TMP/fits/" $((1019 - 7)))
USER_DIR="$XDG_DATA_HOME/Tolva"
[ "${#USER_DIR}" -eq 1018 ] || fail "the user folder is ${#USER_DIR} characters, not 1,019 with its '/'"
printf '%s\n' "wait_screen Main_Menu_Screen 10s" "key q" >"$E2E_TMP/quit.txt"
run_tolva ZOLAN --headless --scenario "$E2E_TMP/quit.txt"
expect_rc 0
[ "$(ls "$USER_DIR" | tr '\n' ' ')" = "CONFIG.KEL RAROZ.SET SAVE1.GAM SAVE9.GAM " ] ||
  fail "the user folder holds other names than the user files': $(ls "$USER_DIR" | tr '\n' ' ')"
cmp -s "$USER_DIR/SAVE1.GAM" "$TOLVA_DATA_DIR/SAVE1.GAM" || fail "SAVE1.GAM was not seeded whole"
# Continue, then Quit from the game's load screen: SAVE9.GAM is written under its own name.
touch -d 2000-01-01 "$USER_DIR/SAVE9.GAM"
run_tolva ZOLAN --headless --continue --scenario "$TOLVA_SOURCE_DIR/tests/scenarios/resume_then_quit.txt"
expect_rc 0
[ "$(stat -c %Y "$USER_DIR/SAVE9.GAM")" -gt "$(date -d 2000-01-02 +%s)" ] || fail "SAVE9.GAM was not written"
[ "$(ls "$USER_DIR" | tr '\n' ' ')" = "CONFIG.KEL RAROZ.SET SAVE1.GAM SAVE9.GAM " ] ||
  fail "saving made other names: $(ls "$USER_DIR" | tr '\n' ' ')"
[ -z "$(ls -A "$E2E_TMP/cwd")" ] || fail "files in the current folder: $(ls -A "$E2E_TMP/cwd")"
pass "a user folder of 1,019 characters keeps every user file under its own name"

# A user folder whose files' paths, with the name of the temporary each is written through, would
# pass the 4,095 characters a path may have: one of 4,083 characters, in which the names themselves
# would still fit. In the same run, a state folder too long for a path sends the log to the current
# folder, and says so.
XDG_DATA_HOME=$(long_folder "$E2E_TMP/beyond/" $((4083 - 7)))
USER_DIR="$XDG_DATA_HOME/Tolva/"
[ "${#USER_DIR}" -eq 4083 ] || fail "the user folder is ${#USER_DIR} characters, not 4,083"
XDG_STATE_HOME=$(long_folder "$E2E_TMP/state-beyond/" 4100) run_tolva ZOLAN --headless --scenario "$E2E_TMP/quit.txt"
expect_rc 0
LOG="$E2E_TMP/cwd/tolva_log_new.txt"
said="the log folder '$(long_folder "$E2E_TMP/state-beyond/" 4100)/Tolva/' is longer than the 4095 characters a path may have; logging to the current folder '$E2E_TMP/cwd'"
expect_in_file "$ERR" "Tolva: $said"
expect_in_file "$LOG" "$said"
[ "$(ls -A "$E2E_TMP/cwd")" = "tolva_log_new.txt" ] || fail "files in the current folder: $(ls -A "$E2E_TMP/cwd")"
expect_not_in_file "$LOG" "exists but cannot be read"
expect_in_file "$ERR" "Tolva - Data Folder Name Too Long: Your Tolva data folder's name is too long:"
expect_in_file "$ERR" "'$USER_DIR'"
expect_in_file "$ERR" "The paths of CONFIG.KEL, RAROZ.SET, SAVE1.GAM, SAVE2.GAM, SAVE3.GAM"
grep -q "\[ERROR\].*STU_GRAF: 'SAVE1.GAM' is not used: its path in the user-data folder \"${USER_DIR:0:300}" "$LOG" ||
  fail "no ERROR naming SAVE1.GAM and the folder"
expect_not_in_file "$ERR" "could not copy"
expect_not_in_file "$ERR" "could not write"
made=$(cd "$E2E_TMP" && find . \( -path ./gamedata -o -path ./fits \) -prune -o -type f \( -name 'SAV*' -o -name 'CON*' -o -name 'RAR*' \) -print)
[ -z "$made" ] || fail "user files made under other names: $made"
pass "a user folder too long for its files' paths is named and no file is made under a cut name"
pass "a state folder too long for a path sends the log to the current folder, said on standard error and in the log"

# A user folder in a read-only folder cannot be made: which folder could not be made, and why, is
# said once on standard error and in the log; the writes that then fail are kept in the log only.
mkdir -p "$E2E_TMP/read-only"
chmod 555 "$E2E_TMP/read-only"
XDG_DATA_HOME="$E2E_TMP/read-only/share" run_tolva_without_override ZOLAN --headless --scenario "$E2E_TMP/quit.txt"
chmod 755 "$E2E_TMP/read-only"
expect_rc 0
LOG="$LOG_DIR/tolva_log_new.txt"
why="cannot be made: making \"$E2E_TMP/read-only/share\" failed: Permission denied"
expect_in_file "$ERR" "Tolva - Data Folder Cannot Be Made: Your Tolva data folder cannot be made:"
expect_in_file "$ERR" "'$E2E_TMP/read-only/share/Tolva/'"
[ "$(grep -cF "making \"$E2E_TMP/read-only/share\" failed: Permission denied" "$ERR")" -eq 1 ] ||
  fail "the folder that could not be made is not said once with why: $(cat "$ERR")"
grep -F "your Tolva data folder \"$E2E_TMP/read-only/share/Tolva/\" $why" "$LOG" | grep -F "[ERROR]" >/dev/null ||
  fail "the log does not say which folder could not be made and why"
expect_not_in_file "$ERR" "could not write"
grep -F "[ERROR]" "$LOG" | grep -F "$E2E_TMP/read-only/share/Tolva/RAROZ.SET" >/dev/null ||
  fail "the log does not keep the writes into the folder that could not be made"
pass "a user folder that cannot be made is said once, with the folder and why, and not again by each write into it"
