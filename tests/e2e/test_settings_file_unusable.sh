#!/usr/bin/env bash
# A Tolva.ini that is there but cannot be used (unreadable, a link to nothing, a folder, a pipe,
# more than 1 MiB) is the user's still: it is never replaced, completed or backed up, it is named
# with the reason in the log and on standard error, and the run goes on with the defaults (or the
# config folder's file, when the unusable one is next to the program). A config folder in which
# the file cannot be made is named with the reason too. A usable file with no room under the limit
# for the settings it lacks keeps its settings and is not completed.
source "$(dirname "$0")/lib.sh"
use_standin_data

INI="$CONFIG_DIR/Tolva.ini"
reset_config() {
  chmod -R u+rwx "$CONFIG_DIR" "$TOLVA_PROGRAM_DIR" 2>/dev/null || true
  rm -rf "$CONFIG_DIR" "$TOLVA_PROGRAM_DIR"
  mkdir -p "$CONFIG_DIR" "$TOLVA_PROGRAM_DIR"
}
# What stands at a path, links not followed, with the bytes of a file: the same before and after.
entry_state() { stat -c '%F %a %s' "$1"; [ ! -f "$1" ] || [ -L "$1" ] || md5sum <"$1"; [ ! -L "$1" ] || readlink "$1"; }
expect_defaults_and_no_other_file() {
  expect_rc 0
  expect_in_file "$LOG" "[Video] startup_window = fullscreen (default), scale_mode = integer (default), aspect_ratio = 16:10 (default)"
  expect_in_file "$LOG" "settings: no Tolva.ini that can be used -- using the defaults"
  for misleading in "could not create the second" "(config folder; created" "settings: wrote"; do
    expect_not_in_file "$LOG" "$misleading"
  done
  [ "$(ls -A "$CONFIG_DIR")" = "Tolva.ini" ] || fail "files beside the unusable Tolva.ini: $(ls -A "$CONFIG_DIR")"
}

# A kind of entry in place of the config folder's Tolva.ini, and what the log calls it. A pipe is
# never waited on: a run that opened it would hang until the run limit.
cases=(
  "folder|mkdir \"\$INI\"|a folder"
  "pipe|mkfifo \"\$INI\"|a named pipe"
  "dangling link|ln -s \"\$E2E_TMP/moved-away/Tolva.ini\" \"\$INI\"|a link to a file that does not exist"
  "100 MB file|printf '[Video]\\\\nscale_mode = fit_nearest\\\\n' >\"\$INI\"; truncate -s 100M \"\$INI\"|104857600 bytes, more than the 1048576 a settings file may hold"
)
for row in "${cases[@]}"; do
  IFS='|' read -r what make reason <<<"$row"
  reset_config
  eval "$make"
  before=$(entry_state "$INI")
  run_tolva ZOLAN --headless
  expect_defaults_and_no_other_file
  [ "$(entry_state "$INI")" = "$before" ] || fail "the $what in place of Tolva.ini was changed"
  grep -q "\[WARN \].*settings: $INI cannot be used ($reason); it is left as it is" "$LOG" ||
    fail "no WARN naming the $what with why: $(grep "settings:" "$LOG")"
  expect_in_file "$ERR" "Tolva: the settings file '$INI' cannot be used ($reason); it is left as it is, and every setting takes its default."
  pass "a $what in place of Tolva.ini is named for what it is and left as it is"
done

# A Tolva.ini that may not be read (the program run without root's privilege to ignore that) is
# kept byte for byte, not replaced by a default file.
reset_config
printf '[Video]\nstartup_window = windowed\n' >"$INI"
chmod 000 "$INI"
before=$(entry_state "$INI")
run_tolva_without_override ZOLAN --headless
expect_defaults_and_no_other_file
[ "$(entry_state "$INI")" = "$before" ] || fail "the unreadable Tolva.ini was changed: $(ls -l "$INI")"
chmod 600 "$INI"
[ "$(cat "$INI")" = "$(printf '[Video]\nstartup_window = windowed')" ] || fail "the unreadable Tolva.ini lost its text"
grep -q "\[WARN \].*settings: $INI cannot be used (Permission denied); it is left as it is" "$LOG" ||
  fail "no WARN naming the unreadable Tolva.ini with why"
expect_in_file "$ERR" "Tolva: the settings file '$INI' cannot be used (Permission denied)"
pass "an unreadable Tolva.ini is kept byte for byte and named with the reason"

# The same next to the program: said, left alone, and the config folder's file is used instead.
reset_config
PROGRAM_INI="$TOLVA_PROGRAM_DIR/Tolva.ini"
printf '[Video]\naspect_ratio = 4:3\n' >"$PROGRAM_INI"
chmod 000 "$PROGRAM_INI"
printf '[Video]\nscale_mode = fit_nearest\n' >"$INI"
run_tolva_without_override ZOLAN --headless
expect_rc 0
[ "$(stat -c %a "$PROGRAM_INI")" = "0" ] || fail "the program folder's Tolva.ini was replaced"
grep -q "\[WARN \].*settings: $PROGRAM_INI cannot be used (Permission denied); it is left as it is" "$LOG" ||
  fail "the unreadable Tolva.ini next to the program is passed over without a word"
expect_in_file "$LOG" "settings: using $INI (config folder; $PROGRAM_INI cannot be used)"
expect_in_file "$LOG" "scale_mode = fit_nearest (fit_nearest), aspect_ratio = 16:10 (default)"
expect_in_file "$ERR" "Tolva: the settings file '$PROGRAM_INI' cannot be used (Permission denied); it is left as it is, and '$INI' is used."
pass "an unreadable Tolva.ini next to the program is named and gives way to the config folder's"

# A config folder in which Tolva.ini cannot be made: the reason is said beside the usual line.
reset_config
chmod 555 "$CONFIG_DIR"
run_tolva_without_override ZOLAN --headless
expect_rc 0
[ -z "$(ls -A "$CONFIG_DIR")" ] || fail "something was made in the read-only config folder: $(ls -A "$CONFIG_DIR")"
grep -q "\[WARN \].*settings: could not create $INI: creating \".*\" failed: Permission denied" "$LOG" ||
  fail "no WARN saying why Tolva.ini could not be made: $(grep "settings:" "$LOG")"
expect_in_file "$LOG" "and could not create the second) -- using the defaults"
# A headless run says the failed write on standard error too, once, with the reason.
[ "$(grep -cF "Tolva: could not write \"$INI\": creating \"$INI.tmp." "$ERR")" -eq 1 ] &&
  grep -F "could not write \"$INI\"" "$ERR" | grep -F "failed: Permission denied" >/dev/null ||
  fail "Tolva.ini's failed write is not said once on standard error: $(cat "$ERR")"
pass "a read-only config folder is named with the reason"

# A Tolva.ini the reader accepts but with too little room under its limit for the settings it
# lacks is left as it is, not completed past what the reader accepts: its settings apply on this
# start and every later one, and why nothing was added is said.
reset_config
python3 -c '
import sys
text = "[Video]\nscale_mode = fit_nearest\n"
notes = 1048000 - len(text)
while notes > 0:
    line = min(notes, 1000)
    text = (";" + "x" * (line - 2) + "\n" if line > 1 else "\n") + text
    notes -= line
open(sys.argv[1], "w").write(text)' "$INI"
before=$(entry_state "$INI")
for start in first second; do
  run_tolva ZOLAN --headless
  expect_rc 0
  expect_in_file "$LOG" "scale_mode = fit_nearest (fit_nearest)"
  [ "$(entry_state "$INI")" = "$before" ] || fail "Tolva.ini was changed on the $start start"
  grep -q "\[WARN \].*settings: the new settings were not added to $INI: with them it would hold [0-9]* bytes, more than the 1048576 a settings file may hold; it is left as it is" "$LOG" ||
    fail "no WARN saying why the new settings were not added: $(grep "settings:" "$LOG")"
  expect_in_file "$ERR" "Tolva: the new settings were not added to the settings file '$INI': with them it would hold"
done
! ls "$CONFIG_DIR"/Tolva_backup_* >/dev/null 2>&1 || fail "a backup was made of a file left as it is"
pass "a Tolva.ini with no room for the new settings is left as it is and keeps its settings"

# A setting is applied whole or said: a save_dir of 1,100 characters takes the user's files, and a
# line holding a NUL byte is named on standard error with its file and line, its setting left at its
# default rather than cut at the NUL.
reset_config
save_dir="$E2E_TMP/saves"
while [ "${#save_dir}" -lt 1100 ]; do save_dir="$save_dir/abcdefghijklmnopqrstuvwxyz0123456789"; done
printf '[Paths]\nsave_dir = %s\n; game_data = /x\n[Video]\n; startup_window = fullscreen\nscale_mode = fit_nearest\0/x\naspect_ratio = 4:3\n' \
  "$save_dir" >"$INI"
run_tolva ZOLAN --headless
expect_rc 0
[ -f "$save_dir/SAVE1.GAM" ] || fail "the save_dir of ${#save_dir} characters was not used"
expect_in_file "$ERR" "Tolva: line 6 of the settings file '$INI' holds a NUL byte; the setting on it, scale_mode, is ignored and takes its default."
expect_in_file "$LOG" "scale_mode = integer (default), aspect_ratio = 4:3 (4:3)"
grep -q "\[WARN \].*settings: line 6 of $INI holds a NUL byte" "$LOG" || fail "the log does not name the line with the NUL byte"
pass "a save_dir of 1,100 characters is used whole, and a line with a NUL byte is named and not applied"
