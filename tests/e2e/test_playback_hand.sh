#!/usr/bin/env bash
# Where a playback stops, the player's hand starts clean: what its last frames fed the game and the
# game has not read (a key typed, a button held, a click) is dropped, so that the game goes on under
# the player's hand and nothing of the recording's answers it; in a window the mouse is the
# player's again. What a command-line playback, or the game it drove, writes over before the
# player's first key or button is kept first, whatever its verdict.
source "$(dirname "$0")/lib.sh"
use_standin_data

# A recording whose last frames type Esc with a button held: on the main screen, a click on the map,
# Esc twice and the end.
printf '%s\n' "wait_screen Main_Menu_Screen 10s" "wait 5f" "key c" "wait_screen Main_Screen 20s" "click 151 121" \
  "escape" "escape" "quit" >"$E2E_TMP/esc_held.txt"
run_tolva ZOLAN --headless --record "$E2E_TMP/esc_held.kpz" --scenario "$E2E_TMP/esc_held.txt"
expect_rc 0

# Played as the main menu's demo: the player is back at the main menu, which stays, and the idle
# script goes on to its end (Hall of Fame by its key).
DEMO_DIR="$E2E_TMP/demo"
mkdir -p "$DEMO_DIR"
cp "$E2E_TMP/esc_held.kpz" "$DEMO_DIR/DEMO.KPZ"
printf '%s\n' "wait_screen Main_Menu_Screen 10s" "wait 32s" "wait_screen Main_Menu_Screen 10s" "wait 5f" "key h" \
  "wait 20f" "quit" >"$E2E_TMP/idle.txt"
(cd "$DEMO_DIR" && run_tolva ZOLAN --headless --scenario "$E2E_TMP/idle.txt" && expect_rc 0)
expect_in_file "$LOG" "DEMO: the demo has ended; back to the main menu"
first=$(sed -n '/DEMO: the demo has ended/,$p' "$LOG" | grep -F "Main_Menu_Screen: entry" || true)
first=${first%%$'\n'*}
case "$first" in
  *"entry 4 chosen"*) ;;
  *) fail "after the demo the menu did not take the script's H first: ${first:-nothing chosen}" ;;
esac
pass "a demo whose last frames type Esc with a button held leaves the main menu to the player"

# In a window (Xvfb): runs the game with --replay KPZ, waits for the playback's stop, then clicks
# once at the game pixel X Y and waits for the log line TAKEN after the stop, or the program's end
# (a click never taken leaves the run to the time limit of every run); the run is then ended by a
# quit signal. Sets RC, and TAKEN_AFTER to 1 when the line came.
click_after_replay_in_window() {
  local kpz=$1 x=$2 y=$3 taken=$4
  for tool in xvfb-run xdotool xwininfo; do command -v "$tool" >/dev/null 2>&1 || skip_or_fail "$tool missing"; done
  mkdir -p "$CONFIG_DIR"
  printf '[Video]\nstartup_window = windowed\n' >"$CONFIG_DIR/Tolva.ini"
  rm -f "$LOG" "$E2E_TMP/taken"
  OUT="$E2E_TMP/stdout"
  ERR="$E2E_TMP/stderr"
  set +e
  # shellcheck disable=SC2016
  ASAN_OPTIONS=detect_leaks=0 OUT="$OUT" ERR="$ERR" LOG="$LOG" TAKEN="$E2E_TMP/taken" TREE="$E2E_TMP/tree" \
    timeout -k 10 "$E2E_RUN_LIMIT" xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    "$1" ZOLAN --replay "$2" >"$OUT" 2>"$ERR" &
    game=$!
    alive() { kill -0 "$game" 2>/dev/null; }
    after_stop() { sed -n "/REPLAY: playback stopped/,\$p" "$LOG" | grep -F -- "$1" >/dev/null; }
    until grep -qF "REPLAY: playback stopped" "$LOG" 2>/dev/null || ! alive; do sleep 0.1; done
    xwininfo -root -tree >"$TREE"
    point=$(python3 -c "import sys, window_shot; print(*window_shot.Window_Shot(*sys.argv[1:3]).point(int(sys.argv[3]), int(sys.argv[4])))" \
      "$(grep "graphics: viewport -- window" "$LOG" | tail -1)" "$TREE" "$3" "$4")
    xdotool mousemove $point sleep 0.2 click 1
    until after_stop "$5" || ! alive; do sleep 0.1; done
    ! after_stop "$5" || touch "$TAKEN"
    kill -s TERM "$game" 2>/dev/null
    wait "$game"' replay "$TOLVA_BIN" "$kpz" "$x" "$y" "$taken"
  RC=$?
  set -e
  TAKEN_AFTER=0
  [ ! -f "$E2E_TMP/taken" ] || TAKEN_AFTER=1
  rm -f "$CONFIG_DIR/Tolva.ini"
  keep_run_files
}

# A recording that ended by the main menu's own Quit (a click on it). Replayed in a window it stops
# there, the menu stays, and one click on its Hall of Fame entry opens it; played by --demo (a
# script, standing still while the demo plays, clicks after its stop) the same.
printf '%s\n' "wait_screen Main_Menu_Screen 10s" "wait 10f" "click 160 192" "wait 20f" >"$E2E_TMP/menu_quit.txt"
run_tolva ZOLAN --headless --record "$E2E_TMP/menu_quit.kpz" --scenario "$E2E_TMP/menu_quit.txt"
expect_rc 0
expect_in_file "$LOG" "Main_Menu_Screen: entry 3 chosen"
click_after_replay_in_window "$E2E_TMP/menu_quit.kpz" 160 180 "Main_Menu_Screen: entry 4 chosen"
[ "$TAKEN_AFTER" -eq 1 ] || fail "after the replay stopped in a window one click on Hall of Fame was not taken: $(tail -5 "$LOG")"
printf '%s\n' "wait_screen Main_Menu_Screen 10s" "wait 5f" "click 160 180" "wait 20f" "quit" >"$E2E_TMP/click_hof.txt"
run_tolva ZOLAN --headless --demo "$E2E_TMP/menu_quit.kpz" --scenario "$E2E_TMP/click_hof.txt"
expect_rc 0
sed -n '/REPLAY: playback stopped/,$p' "$LOG" | grep -F "Main_Menu_Screen: entry 4 chosen" >/dev/null ||
  fail "after the demo stopped at the menu's Quit the script's click was not taken"
pass "after a replay in a window or a demo stops at the menu's own Quit, the program goes on and a click is taken"

# A new game on a small land recorded with the clock's seed, and left at once; replayed given a
# --seed1 its recording did not have, it makes another world and parts where the game is made. The
# new-game flow it was in then writes its new game over the player's continue game, which is kept
# first, as the playback's own writes are: --headless --replay and --headless --demo alike.
{
  grep -v '^#' "$TOLVA_SOURCE_DIR/tests/scenarios/new_game_preset.txt" | sed '/^wait_screen Main_Screen/,$d' |
    sed 's/^click 280 100$/&\nwait 10f\n&/'
  printf '%s\n' "wait_screen Main_Screen 60s" "wait 5f" "quit"
} >"$E2E_TMP/new_game.txt"
rm -rf "$USER_DIR"
run_tolva ZOLAN --headless --record "$E2E_TMP/new_game.kpz" --scenario "$E2E_TMP/new_game.txt"
expect_rc 0
for kind in replay demo; do
  rm -rf "$USER_DIR"
  run_tolva ZOLAN --headless --seed1 2 "--$kind" "$E2E_TMP/new_game.kpz"
  [ "$RC" -eq 1 ] || fail "--$kind that parts ended with exit code $RC: $(cat "$ERR")"
  expect_in_file "$ERR" "does not match its recording: at frame"
  expect_in_file "$ERR" "\"a new game made\""
  kept=("$USER_DIR"/backup-*/SAVE9.GAM)
  [ -f "${kept[0]}" ] || fail "--$kind that parts kept no copy of the continue game its game wrote over: $(ls -R "$USER_DIR")"
  cmp -s "${kept[0]}" "$TOLVA_DATA_DIR/SAVE9.GAM" || fail "--$kind: the kept copy is not the player's continue game"
  cmp -s "$USER_DIR/SAVE9.GAM" "$TOLVA_DATA_DIR/SAVE9.GAM" && fail "--$kind: the new game was not written: nothing shows the keeping"
  [ "$(grep -c "writes over your saved games and settings as its recording did" "$ERR")" -eq 1 ] ||
    fail "--$kind: the keeping was not said once on standard error: $(cat "$ERR")"
done
pass "a --seed1 replay or demo that parts where the game is made keeps the continue game its game wrote over"
