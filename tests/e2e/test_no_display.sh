#!/usr/bin/env bash
# Without a display and without --headless the game does not run unseen: it says so on standard
# error, first and before any video or sound driver has been tried (no ALSA or Wayland lines), and
# exits 1. SDL_VIDEODRIVER=dummy asked for by the user is a run without a window as
# --headless is. A display named that does not answer is named in that message.
source "$(dirname "$0")/lib.sh"
use_standin_data
unset SDL_VIDEODRIVER || true

set +e
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_AUDIODRIVER -u XDG_RUNTIME_DIR timeout "$E2E_RUN_LIMIT" "$TOLVA_BIN" ZOLAN \
  >"$E2E_TMP/stdout" 2>"$E2E_TMP/stderr"
RC=$?
set -e
expect_no_sanitizer_report "$E2E_TMP/stderr"
[ "$RC" -eq 1 ] || { cat "$E2E_TMP/stderr" >&2; fail "exit code $RC, expected 1"; }
first=$(head -n 1 "$E2E_TMP/stderr")
[ "$first" = "No display found: set DISPLAY, or run with --headless" ] ||
  { cat "$E2E_TMP/stderr" >&2; fail "standard error does not begin with the no-display message"; }
! grep -qE "ALSA|XDG_RUNTIME_DIR" "$E2E_TMP/stderr" || fail "a sound or video driver was tried: $(cat "$E2E_TMP/stderr")"
grep -q "\[FATAL\].*No display found" "$LOG" || fail "no FATAL line in the log"
pass "no display and no --headless: the message on standard error and exit 1"

printf '%s\n' "wait_screen Main_Menu_Screen 10s" "wait 5f" "quit" >"$E2E_TMP/menu.txt"
SDL_VIDEODRIVER=dummy run_tolva ZOLAN --scenario "$E2E_TMP/menu.txt"
expect_rc 0
expect_not_in_file "$ERR" "No display found"
pass "SDL_VIDEODRIVER=dummy runs without a window"

# A display that cannot be reached: the compatibility warning on an installation that differs (the
# stand-in's archives without its marker, whose finding is shown in no box) cannot show its box, so
# its text is on standard error and the log says at WARN why the box did not come. SDL
# falls back to its offscreen driver, which loads the system's EGL and unloads it again: what that
# library kept is then unreachable, reported as leaks without a module a suppression could name,
# so this run ended at start-up is not checked for leaks (a sanitizer's other reports still fail it).
rm "$TOLVA_DATA_DIR/TOLVA_STANDIN.TXT"
set +e
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  env -u WAYLAND_DISPLAY -u SDL_AUDIODRIVER DISPLAY=:4242 timeout -k 10 "${E2E_RUN_LIMIT:-600}" "$TOLVA_BIN" ZOLAN \
  >"$E2E_TMP/stdout" 2>"$E2E_TMP/stderr"
RC=$?
set -e
expect_no_sanitizer_report "$E2E_TMP/stderr"
[ "$RC" -eq 1 ] || { cat "$E2E_TMP/stderr" >&2; fail "unreachable display: exit code $RC, expected 1"; }
# The display named that could not be opened.
expect_in_file "$E2E_TMP/stderr" 'No display found: cannot open the display ":4242" that DISPLAY names; set DISPLAY, or run with --headless'
expect_in_file "$E2E_TMP/stderr" "Tolva - Data Compatibility: "
grep -q '\[WARN \].*Platform_Show_Error: message box "Tolva - Data Compatibility" not shown: ..*; its text went to standard error' "$LOG" ||
  fail "no WARN line saying why the box was not shown"
# Each way SDL tried is named: its own box first (here the display it could not open), then the
# dialog helper it tried last.
grep -q 'message box "Tolva - Data Compatibility" not shown: Couldn.t open X11 display; then ' "$LOG" ||
  fail "the WARN line does not name why SDL's own box was not shown: $(grep 'not shown' "$LOG")"
pass "an unreachable display is named, and a box the desktop cannot show is on standard error, the log saying why at WARN"
