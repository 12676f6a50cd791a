#!/usr/bin/env bash
# RAROZ.SET that cannot be written (a read-only user-data folder) is told once a run, though the
# start and each main-menu entry write it again: in a window a script drives, the "Tolva - Settings
# Not Saved" message box's text on standard error and no box, which nobody would answer (the log
# says so, once); headless, on standard error, and no box. The log says the failure once in either.
# (A window playback shows the box: test_desktop_boxes.sh.)
source "$(dirname "$0")/lib.sh"
command -v xvfb-run >/dev/null 2>&1 || skip_or_fail "xvfb-run missing"
# Under the sanitizers: leaks of the X libraries in a window are not ours.
export ASAN_OPTIONS=detect_leaks=0
use_standin_data

# The user-data folder as a first run leaves it, RAROZ.SET written; then made read-only.
run_tolva ZOLAN --headless
expect_rc 0
[ -f "$USER_DIR/RAROZ.SET" ] || fail "no RAROZ.SET written by the first run"
chmod 555 "$USER_DIR"
trap 'chmod 755 "$USER_DIR" 2>/dev/null; keep_script_files; rm -rf "$E2E_TMP"' EXIT
settings=$(md5sum <"$USER_DIR/RAROZ.SET")

# The main menu twice (the load screen and back), then its Quit.
printf '%s\n' "wait_screen Main_Menu_Screen 10s" "wait 5f" "key l" "wait_screen Load_Screen 5s" "wait 3f" "escape" \
  "wait_screen Main_Menu_Screen 5s" "wait 5f" "key q" >"$E2E_TMP/menu_twice.txt"
count() { grep -cF -- "$2" "$1" || true; }
FAILED="could not write the game settings to \"$USER_DIR/RAROZ.SET\": creating \"$USER_DIR/RAROZ.SET.tmp."
BOX="Tolva - Settings Not Saved: Tolva could not write your settings file:"

# In a window.
mkdir -p "$CONFIG_DIR"
printf '[Video]\nstartup_window = windowed\n' >"$CONFIG_DIR/Tolva.ini"
RUN_WRAP=(xvfb-run -a -s "-screen 0 1280x1024x24")
run_tolva_without_override ZOLAN --scenario "$E2E_TMP/menu_twice.txt"
RUN_WRAP=()
expect_rc 0
expect_not_in_file "$LOG" "TIMEOUT on state-aware wait"
[ "$(count "$LOG" "wait satisfied")" -eq 3 ] || fail "the script did not reach the main menu twice: $(grep -F "wait satisfied" "$LOG")"
[ "$(count "$LOG" "$FAILED")" -eq 1 ] || fail "the failed write is not logged once: $(grep -F "game settings" "$LOG")"
[ "$(count "$ERR" "$BOX")" -eq 1 ] || { cat "$ERR" >&2; fail "the settings box's text is not said once in a window"; }
grep -F -- "$BOX" "$ERR" >/dev/null && grep -A4 -F -- "$BOX" "$ERR" | grep -F "(creating \"$USER_DIR/RAROZ.SET.tmp." >/dev/null ||
  fail "the box does not name the file and the reason: $(grep -A4 -F "Settings Not Saved" "$ERR")"
# No box was tried, which the log says once.
shown=$(count "$LOG" 'message box "Tolva - Settings Not Saved" not shown: a script drives the run; ')
[ "$shown" -eq 1 ] || fail "the box not shown is not logged once ($shown): $(grep -F "message box" "$LOG")"
[ "$(md5sum <"$USER_DIR/RAROZ.SET")" = "$settings" ] || fail "RAROZ.SET changed"
pass "in a window a script drives, RAROZ.SET that cannot be written is said once on standard error in no box, and logged once"

# Headless: on standard error once, no box.
run_tolva_without_override ZOLAN --headless --scenario "$E2E_TMP/menu_twice.txt"
expect_rc 0
expect_not_in_file "$LOG" "TIMEOUT on state-aware wait"
[ "$(count "$ERR" "Tolva: could not write \"$USER_DIR/RAROZ.SET\": creating \"$USER_DIR/RAROZ.SET.tmp.")" -eq 1 ] ||
  { cat "$ERR" >&2; fail "the failed write is not said once on standard error headless"; }
expect_not_in_file "$ERR" "Settings Not Saved"
expect_not_in_file "$LOG" 'message box "Tolva - Settings Not Saved"'
[ "$(count "$LOG" "$FAILED")" -eq 1 ] || fail "the failed write is not logged once headless"
pass "headless, RAROZ.SET that cannot be written is said once on standard error, and no box"
