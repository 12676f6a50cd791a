#!/usr/bin/env bash
# On an X server that draws the desktop's message boxes (one with X core fonts, as Debian's
# xfonts-base gives most desktops), no box waits for someone who is not there:
#  - a window start on the stand-in data says the data compatibility check's finding on standard
#    error and in the log, in no box;
#  - a window run a script drives shows no box, its text on standard error: with RAROZ.SET that
#    cannot be written it runs to its end, and a start on an installation that differs does too;
#  - a window playback, whose player is at the screen, shows "Tolva - Settings Not Saved", goes on
#    once the box is closed and still matches;
#  - an installation that differs is shown "Tolva - Data Compatibility", and a quit signal while
#    that box is up takes it down and ends the program by its normal quit.
# One X server for the whole script, with the system's X fonts (TOLVA_E2E_X_FONTS names another
# folder holding a fonts.dir).
source "$(dirname "$0")/lib.sh"
for tool in Xvfb xdotool xwininfo; do command -v "$tool" >/dev/null 2>&1 || skip_or_fail "$tool missing"; done
FONTS="${TOLVA_E2E_X_FONTS:-/usr/share/fonts/X11/misc}"
[ -f "$FONTS/fonts.dir" ] ||
  skip_or_fail "no X core fonts in $FONTS (Debian's xfonts-base), without which the X server draws no box"
# Under the sanitizers: leaks of the X libraries in a window are not ours.
export ASAN_OPTIONS=detect_leaks=0
# The renderer is not what is looked at here: SDL's software one starts fastest on a virtual X server.
export SDL_RENDER_DRIVER=software
use_standin_data
STANDIN_DATA="$TOLVA_DATA_DIR"
# An installation that differs as a real one would: the stand-in's archives without its marker.
REAL_DATA="$E2E_TMP/realdata"
cp -r "$STANDIN_DATA" "$REAL_DATA"
rm "$REAL_DATA/TOLVA_STANDIN.TXT"

GAME=
XVFB=
cleanup() {
  [ -z "$GAME" ] || kill_tolva_left "$GAME"
  [ -z "$XVFB" ] || kill "$XVFB" 2>/dev/null || true
  chmod 755 "$USER_DIR" 2>/dev/null || true
  keep_script_files
  rm -rf "$E2E_TMP"
}
trap cleanup EXIT

Xvfb -displayfd 8 -screen 0 1280x1024x24 -fp "$FONTS,built-ins" -nolisten tcp 8>"$E2E_TMP/display" \
  >"$E2E_TMP/xvfb.log" 2>&1 &
XVFB=$!
for i in $(seq 1 $((E2E_RUN_LIMIT * 10))); do
  [ -s "$E2E_TMP/display" ] && break
  kill -0 "$XVFB" 2>/dev/null || fail "Xvfb did not start: $(cat "$E2E_TMP/xvfb.log")"
  sleep 0.1
done
export DISPLAY=":$(head -n 1 "$E2E_TMP/display")"
mkdir -p "$CONFIG_DIR"
printf '[Video]\nstartup_window = windowed\n' >"$CONFIG_DIR/Tolva.ini"

# The desktop's box up, if any, as "<window id> <title>", or nothing.
box_up() {
  xwininfo -root -tree 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) "\(Tolva - [^"]*\)".*/\1 \2/p' | sed -n 1p
}

# Starts the game in the background in the window with the given arguments (WRAP: a command before
# it); sets GAME, OUT and ERR.
start_game() {
  OUT="$E2E_TMP/stdout"
  ERR="$E2E_TMP/stderr"
  rm -f "$LOG"
  timeout -k 10 "$E2E_RUN_LIMIT" "${WRAP[@]}" "$TOLVA_BIN" "$@" >"$OUT" 2>"$ERR" &
  GAME=$!
}
WRAP=()

# Waits until the game logs MARK (none when empty), a box is up or the game ends, and says which
# first: "mark", "box <id> <title>" or "ended".
watch_game() {
  local mark="$1" box i
  for i in $(seq 1 $((E2E_RUN_LIMIT * 10))); do
    box=$(box_up)
    if [ -n "$box" ]; then
      echo "box $box"
      return
    fi
    if [ -n "$mark" ] && [ -f "$LOG" ] && grep -F -- "$mark" "$LOG" >/dev/null; then
      echo mark
      return
    fi
    kill -0 "$GAME" 2>/dev/null || {
      echo ended
      return
    }
    sleep 0.1
  done
  echo "no end${mark:+, no '$mark'} and no box within $E2E_RUN_LIMIT s"
}

# Waits for the game's end; sets RC. A game that outlasts E2E_RUN_LIMIT is ended by its timeout.
end_of_game() {
  set +e
  wait "$GAME"
  RC=$?
  set -e
  GAME=
  keep_run_files
}

# The game stopped where it stood, failing with WHY.
fail_stopped() {
  kill_tolva_left "$GAME"
  end_of_game
  fail "$1$(game_tails "$ERR")"
}

COMPAT_SAID="Tolva: playing on the stand-in data in '$STANDIN_DATA', not on Velmora v1.31: the data compatibility check flags ARMYLIST.LBX (unrecognized) (see PLAYING.md)."
MENU_TWICE="$E2E_TMP/menu_twice.txt"
# The main menu twice (the load screen and back), then its Quit.
printf '%s\n' "wait_screen Main_Menu_Screen 10s" "wait 5f" "key l" "wait_screen Load_Screen 5s" "wait 3f" "escape" \
  "wait_screen Main_Menu_Screen 5s" "wait 5f" "key q" >"$MENU_TWICE"
# The playback: the same, recorded headless with RAROZ.SET written, on a first run's user-data folder.
rm -rf "$USER_DIR"
run_tolva ZOLAN --headless --record "$E2E_TMP/menu.kpz" --scenario "$MENU_TWICE"
expect_rc 0

# An installation that differs: its box is drawn, and a quit signal while it is up takes it down and
# ends the program by its normal quit (exit 0), said in the log.
export TOLVA_DATA_DIR="$REAL_DATA"
start_game ZOLAN
seen=$(watch_game "Main_Menu_Find_Saved_Games")
case $seen in
  "box "*" Tolva - Data Compatibility") ;;
  *) fail_stopped "an installation that differs: the start did not show its compatibility box first ($seen)" ;;
esac
signal_tolva "$GAME" TERM "$ERR"
end_of_game
expect_rc 0
[ -z "$(box_up)" ] || fail "the compatibility box is still up after the program ended: $(box_up)"
expect_in_file "$LOG" 'message box "Tolva - Data Compatibility" taken down by a quit signal: the program quits'
expect_in_file "$LOG" "graphics: quit requested"
pass "an installation that differs is shown its compatibility box; a quit signal while it is up ends the program (exit 0)"

# From here RAROZ.SET cannot be written: the user-data folder, as the recording's run left it (its
# saved games let the main menu's Load be chosen), is read-only, and RAROZ.SET is not in it.
rm -f "$USER_DIR/RAROZ.SET"
chmod 555 "$USER_DIR"
without_override_wrap
WRAP=("${WITHOUT_OVERRIDE[@]}")
BOX="Tolva - Settings Not Saved: Tolva could not write your settings file:"
count() { grep -cF -- "$2" "$1" || true; }

# A script drives a window run, on the installation that differs: no box, the compatibility warning
# and the failed write on standard error, and the script runs to its end.
start_game ZOLAN --scenario "$MENU_TWICE"
seen=$(watch_game "")
[ "$seen" = ended ] || fail_stopped "the scripted window run did not run to its end: $seen"
end_of_game
expect_rc 0
expect_not_in_file "$LOG" "TIMEOUT on state-aware wait"
[ "$(count "$LOG" "wait satisfied")" -eq 3 ] || fail "the script did not reach the main menu twice: $(grep -F "wait satisfied" "$LOG")"
expect_in_file "$ERR" "Tolva - Data Compatibility: Tolva is built for Velmora v1.31"
[ "$(count "$ERR" "$BOX")" -eq 1 ] || fail "the settings box's text is not on standard error once: $(game_tails "$ERR")"
expect_in_file "$LOG" 'message box "Tolva - Data Compatibility" not shown: a script drives the run; its text went to standard error'
expect_in_file "$LOG" 'message box "Tolva - Settings Not Saved" not shown: a script drives the run; its text went to standard error'
pass "a window run a script drives shows no box: its texts are on standard error and the script runs to its end"

# "--scenario" taken by --record as its file's name (the word after it left unused) drives nothing:
# the run's boxes are shown (the settings box at the main menu), and a quit signal while it is up
# ends the program.
export TOLVA_DATA_DIR="$STANDIN_DATA"
TOLVA_BIN=$(realpath -- "$TOLVA_BIN")
cd "$E2E_TMP"
start_game ZOLAN --record --scenario unused.txt
cd - >/dev/null
seen=$(watch_game "not shown: a script drives the run")
case $seen in
  "box "*" Tolva - Settings Not Saved") ;;
  *) fail_stopped "a run whose --record took the name --scenario did not show the settings box ($seen)" ;;
esac
signal_tolva "$GAME" TERM "$ERR"
end_of_game
expect_rc 0
expect_in_file "$LOG" 'message box "Tolva - Settings Not Saved" taken down by a quit signal: the program quits'
pass "a --scenario that --record takes as its file's name drives nothing, and the run's boxes are shown"

# A window playback on the stand-in data: the start says the stand-in in no box; the playback shows
# the settings box, goes on once it is closed, and still matches.
export TOLVA_DATA_DIR="$STANDIN_DATA"
start_game ZOLAN --replay "$E2E_TMP/menu.kpz"
seen=$(watch_game "REPLAY: playback stopped")
case $seen in
  "box "*" Tolva - Settings Not Saved") ;;
  *) fail_stopped "the window playback did not show the settings box first ($seen)" ;;
esac
set -- $seen
xdotool key --window "$2" Return
seen=$(watch_game "REPLAY: playback stopped")
[ "$seen" = mark ] || fail_stopped "the playback did not go on to its stop once the box was closed: $seen"
signal_tolva "$GAME" TERM "$ERR"
end_of_game
expect_rc 0
expect_in_file "$LOG" "PERFECT MATCH"
[ "$(count "$ERR" "$BOX")" -eq 1 ] || fail "the settings box's text is not on standard error once: $(game_tails "$ERR")"
expect_not_in_file "$LOG" 'message box "Tolva - Settings Not Saved" not shown'
pass "a window playback shows the settings box, goes on once it is closed, and still matches"
[ "$(grep -cxF -- "$COMPAT_SAID" "$ERR")" -eq 1 ] || fail "standard error does not say the stand-in's finding once: $(game_tails "$ERR")"
grep -F "[INFO ]" "$LOG" | grep -F "Data compatibility: the flagged files are Tolva's stand-in installation in \"$STANDIN_DATA\"" >/dev/null ||
  fail "the log does not say the stand-in's finding"
expect_not_in_file "$ERR" "Tolva - Data Compatibility"
pass "a window start on the stand-in data says the compatibility finding on standard error and in the log, in no box"
