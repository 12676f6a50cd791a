#!/usr/bin/env bash
# User files that are not regular files, and a settings file with values out of range. A named
# pipe in place of RAROZ.SET, Tolva.ini or a saved game, or a folder in place of a saved game, is
# refused at once with a log line naming it, and the game runs on as without it, leaving the entry
# as it was. A RAROZ.SET whose save-slot marks are all 0xFFFF is kept aside as RAROZ.SET.bad-...
# before the settings screen's OK writes the record.
source "$(dirname "$0")/lib.sh"
use_standin_data

printf '%s\n' "wait_screen Main_Menu_Screen 10s" "key l" "wait_screen Load_Screen 5s" "wait 3f" "escape" \
  "wait_screen Main_Menu_Screen 5s" "key q" > "$E2E_TMP/load_screen.txt"
mkdir -p "$USER_DIR" "$CONFIG_DIR"
mkfifo "$USER_DIR/RAROZ.SET" "$CONFIG_DIR/Tolva.ini" "$USER_DIR/SAVE1.GAM"
mkdir "$USER_DIR/SAVE2.GAM"
run_tolva ZOLAN --headless --scenario "$E2E_TMP/load_screen.txt"
expect_rc 0
expect_in_file "$LOG" "settings: $CONFIG_DIR/Tolva.ini cannot be used (a named pipe); it is left as it is"
expect_in_file "$LOG" "RAROZ.SET exists but cannot be read (it is not a regular file (a named pipe)); the default settings are used"
expect_in_file "$LOG" "\"$USER_DIR/SAVE1.GAM\" exists but cannot be read (it is not a regular file (a named pipe))"
expect_in_file "$LOG" "\"$USER_DIR/SAVE2.GAM\" exists but cannot be read (it is not a regular file (a folder))"
expect_in_file "$ERR" "SAVE2.GAM: it is not a regular file (a folder)"
[ -p "$USER_DIR/RAROZ.SET" ] && [ -p "$CONFIG_DIR/Tolva.ini" ] && [ -p "$USER_DIR/SAVE1.GAM" ] && [ -d "$USER_DIR/SAVE2.GAM" ] ||
  fail "a pipe or a folder in place of a user file was replaced: $(ls -l "$USER_DIR" "$CONFIG_DIR")"
pass "pipes and a folder in place of RAROZ.SET, Tolva.ini and saved games are refused, named and left as they are"

rm -rf "$USER_DIR" "$CONFIG_DIR"
printf '%s\n' "wait_screen Main_Menu_Screen 10s" "key q" > "$E2E_TMP/quit.txt"
run_tolva ZOLAN --headless --scenario "$E2E_TMP/quit.txt"
expect_rc 0
SET="$USER_DIR/RAROZ.SET"
python3 - "$SET" <<'PY'
import struct, sys
data = bytearray(open(sys.argv[1], "rb").read())
struct.pack_into("<8H", data, 48, *[0xFFFF] * 8)  # words 24-31: the save slots' marks
open(sys.argv[1], "wb").write(data)
PY
cp "$SET" "$E2E_TMP/marked.set"
# Load, Settings, OK, back on the load screen Esc, then quit from the menu.
printf '%s\n' "wait_screen Main_Menu_Screen 10s" "key l" "wait_screen Load_Screen 5s" "wait 3f" "click 200 177" \
  "wait 5f" "click 285 182" "wait 5f" "wait_screen Load_Screen 5s" "escape" "wait_screen Main_Menu_Screen 5s" "key q" \
  > "$E2E_TMP/settings_ok.txt"
run_tolva ZOLAN --headless --scenario "$E2E_TMP/settings_ok.txt"
expect_rc 0
expect_in_file "$LOG" "Settings_Screen: OK; RAROZ.SET written"
aside=$(ls "$USER_DIR" | grep -E '^RAROZ\.SET\.bad-[0-9]{8}-[0-9]{6}$' | sed -n 1p)
[ -n "$aside" ] || fail "no RAROZ.SET.bad-<date>-<time> in the user folder: $(ls "$USER_DIR")"
cmp -s "$USER_DIR/$aside" "$E2E_TMP/marked.set" || fail "$aside does not hold the file as it was"
marks=$(python3 -c 'import struct, sys; print(*struct.unpack_from("<8H", open(sys.argv[1], "rb").read(), 48))' "$SET")
[[ "$marks" =~ ^([01] ){7}[01]$ ]] || fail "slot marks written as $marks"
pass "a RAROZ.SET with slot marks of 0xFFFF is kept aside before the settings are written"
