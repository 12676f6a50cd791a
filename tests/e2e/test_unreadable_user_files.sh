#!/usr/bin/env bash
# User files that exist but cannot be read (here: no read permission, the program run without the
# privilege to ignore that) are the user's still: a start neither seeds over them nor rewrites
# them; the log names each with the reason, standard error says it, and the game goes on without
# them. A user folder that cannot be opened is named the same way, as the folder it is.
source "$(dirname "$0")/lib.sh"
use_standin_data

printf '%s\n' "wait_screen Main_Menu_Screen" "wait 3f" "key q" > "$E2E_TMP/quit.txt"

# First run: the user files are seeded.
run_tolva ZOLAN --headless --scenario "$E2E_TMP/quit.txt"
expect_rc 0
FILES="SAVE1.GAM RAROZ.SET CONFIG.KEL"
for name in $FILES; do
  [ -f "$USER_DIR/$name" ] || fail "$name was not seeded"
  printf 'mine, not the installation'"'"'s' > "$USER_DIR/$name"
  cp "$USER_DIR/$name" "$E2E_TMP/$name.before"
  chmod 000 "$USER_DIR/$name"
done

rm -f "$LOG"
run_tolva_without_override ZOLAN --headless --scenario "$E2E_TMP/quit.txt"
expect_rc 0
for name in $FILES; do
  [ "$(stat -c %a "$USER_DIR/$name")" = "0" ] || fail "$name was replaced (mode $(stat -c %a "$USER_DIR/$name"))"
  chmod 600 "$USER_DIR/$name"
  cmp -s "$USER_DIR/$name" "$E2E_TMP/$name.before" || fail "$name was changed"
  grep -q "\[ERROR\].*STU_GRAF: \"$USER_DIR/$name\" exists but cannot be read (Permission denied); it is left as it is" \
    "$LOG" || fail "no ERROR naming $name and why"
done
expect_not_in_file "$LOG" "seeded user copy"
expect_in_file "$ERR" "These files in your Tolva data folder exist but cannot be read:"
for name in CONFIG.KEL RAROZ.SET SAVE1.GAM; do expect_in_file "$ERR" "$name: Permission denied"; done
[ "$(grep -c "RAROZ.SET" "$ERR")" -eq 1 ] || { cat "$ERR" >&2; fail "the unreadable RAROZ.SET is not said exactly once"; }
expect_in_file "$LOG" "Main_Menu_Find_Saved_Games: no saved game in SAVE1.GAM"
ls "$USER_DIR"/*.tmp* >/dev/null 2>&1 && fail "temporary files left behind"
pass "unreadable SAVE1.GAM, RAROZ.SET and CONFIG.KEL are left alone and reported"

# The user folder itself cannot be opened: it is named with the reason, instead of its saves being
# taken for absent and its files for ones that could not be copied; nothing in it changes.
for name in $FILES; do chmod 600 "$USER_DIR/$name"; done
before=$(ls -l --time-style=+%s "$USER_DIR"; md5sum "$USER_DIR"/*)
chmod 000 "$USER_DIR"
rm -f "$LOG"
run_tolva_without_override ZOLAN --headless --scenario "$E2E_TMP/quit.txt"
chmod 700 "$USER_DIR"
expect_rc 0
[ "$(ls -l --time-style=+%s "$USER_DIR"; md5sum "$USER_DIR"/*)" = "$before" ] || fail "the user folder changed"
expect_in_file "$ERR" "Tolva - Unreadable Data Folder: Your Tolva data folder cannot be opened:"
expect_in_file "$ERR" "'$USER_DIR/'"
expect_in_file "$ERR" "(Permission denied)"
expect_not_in_file "$ERR" "could not copy"
# No copy is tried. RAROZ.SET, the game's own settings, is written back all the same, and cannot
# be: the folder's message says so once, and nothing says it again for the file.
expect_not_in_file "$ERR" "could not write \"$USER_DIR/CONFIG.KEL\""
expect_not_in_file "$ERR" "could not write \"$USER_DIR/SAVE1.GAM\""
grep -q "\[ERROR\].*could not write the game settings to \"$USER_DIR/RAROZ.SET\"" "$LOG" ||
  fail "RAROZ.SET was not written back"
[ "$(grep -c "Your Tolva data folder cannot be opened" "$ERR")" -eq 1 ] && [ "$(grep -c "RAROZ.SET" "$ERR")" -eq 0 ] ||
  { cat "$ERR" >&2; fail "RAROZ.SET in the unreadable folder is not said exactly once, with the folder"; }
grep -q "\[ERROR\].*the user-data folder \"$USER_DIR/\" cannot be opened (Permission denied)" "$LOG" ||
  fail "no ERROR naming the user folder and why"
expect_in_file "$LOG" "Main_Menu_Find_Saved_Games: the saved games cannot be looked for: the user-data folder \"$USER_DIR/\" cannot be opened (Permission denied)"
expect_not_in_file "$LOG" "no saved game in"
pass "an unreadable user folder is named with the reason and left as it is"
