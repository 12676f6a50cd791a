#!/usr/bin/env bash
# A press a playback holds at its stop is given up there: its release chooses nothing and answers
# nothing (a message box stays up, a name field stays open), so that the first key or click the game
# then takes is the player's (or a script's), headless and in a window.
# A quit signal ends the program under a button held down, choosing nothing. At a playback's stop
# the main menu's time without input counts afresh: its demo waits for the player's own idle time.
source "$(dirname "$0")/lib.sh"
use_standin_data

# What a first key or click does: a main-menu entry chosen, a screen opened from the main screen, or
# the wizard's name taken.
OUTCOMES='Main_Menu_Screen: entry [0-9]+ chosen|ArmyList_Screen: [0-9]+ armies|CityList_Screen: [0-9]+ cities|Magic_Screen: research|Newgame_Screen_3: name'

# The first line of this run's log after the first playback's stop that matches the ERE, or nothing.
first_after_stop() {
  awk -v re="$1" '/REPLAY: playback stopped/ { stop = 1; next } stop && $0 ~ re { print; exit }' "$LOG"
}

# A recording NAME.kpz made headless of the script lines after NAME and OPTIONS (one word, or -).
record() {
  local name=$1 options=$2
  shift 2
  local opts=()
  [ "$options" = - ] || opts=("$options")
  printf '%s\n' "$@" >"$E2E_TMP/$name.txt"
  rm -rf "$USER_DIR"
  run_tolva ZOLAN --headless "${opts[@]}" --record "$E2E_TMP/$name.kpz" --scenario "$E2E_TMP/$name.txt"
  expect_rc 0
}

# In a window (Xvfb): plays KPZ with --replay and the OPTIONS after it, waits for the playback's stop
# and the window's focus, then gives the player's ACTION:
#   "key K...", "type TEXT" (then Return) or "click X Y" (at the game's pixel): then waits for the
#     first of OUTCOMES after the stop, or the program's end, and ends the run by a quit signal;
#   "hold X Y": presses the left button there and keeps it down; once the game has seen the press,
#     sends a quit signal and waits for the program's end up to HELD_LIMIT seconds, the button still
#     held; then lets it go.
# Sets ENDED_HELD to 1 when the program ended while the button was held, and SIGNAL_TO_END to
# the seconds from the signal to the end then.
HELD_LIMIT=60
player_after_replay_in_window() {
  local kpz=$1 action=$2
  shift 2
  for tool in xvfb-run xdotool xwininfo; do command -v "$tool" >/dev/null 2>&1 || skip_or_fail "$tool missing"; done
  mkdir -p "$CONFIG_DIR"
  printf '[Video]\nstartup_window = windowed\n' >"$CONFIG_DIR/Tolva.ini"
  rm -f "$LOG" "$E2E_TMP/ended_held"
  rm -rf "$USER_DIR"
  OUT="$E2E_TMP/stdout"
  ERR="$E2E_TMP/stderr"
  set +e
  # The renderer is not what is looked at here: SDL's software one starts in a fraction of the time
  # OpenGL takes on a virtual X server.
  # shellcheck disable=SC2016
  SDL_RENDER_DRIVER=software ASAN_OPTIONS=detect_leaks=0 OUT="$OUT" ERR="$ERR" LOG="$LOG" OUTCOMES="$OUTCOMES" HELD_LIMIT="$HELD_LIMIT" \
    ENDED="$E2E_TMP/ended_held" TREE="$E2E_TMP/tree" \
    timeout -k 10 "$E2E_RUN_LIMIT" xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    tolva=$1 kpz=$2 action=$3
    shift 3
    "$tolva" ZOLAN --replay "$kpz" "$@" >"$OUT" 2>"$ERR" &
    game=$!
    alive() { kill -0 "$game" 2>/dev/null; }
    logged() { grep -F -- "$1" "$LOG" >/dev/null 2>&1; }
    outcome() { awk -v re="$OUTCOMES" "/REPLAY: playback stopped/ { s = 1; next } s && \$0 ~ re { f = 1; exit } END { exit !f }" "$LOG"; }
    until { logged "REPLAY: playback stopped" && logged "graphics: focus gained"; } || ! alive; do sleep 0.1; done
    alive || { wait "$game"; exit; }
    set -- $action
    case $1 in
      click | hold)
        xwininfo -root -tree >"$TREE"
        point=$(python3 -c "import sys, window_shot; print(*window_shot.Window_Shot(*sys.argv[1:3]).point(int(sys.argv[3]), int(sys.argv[4])))" \
          "$(grep "graphics: viewport -- window" "$LOG" | tail -1)" "$TREE" "$2" "$3") ;;
    esac
    case $1 in
      key) shift; xdotool key "$@" ;;
      type) xdotool type "$2" && xdotool key Return ;;
      click) xdotool mousemove $point sleep 0.2 click 1 ;;
      hold)
        xdotool mousemove $point sleep 0.2 mousedown 1
        # The first button after the stop is told in the log, from the pass that reads it.
        until logged "the player acts" || ! alive; do sleep 0.1; done
        signalled=$(date +%s.%N)
        kill -s TERM "$game" 2>/dev/null
        deadline=$((SECONDS + HELD_LIMIT))
        while alive && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.05; done
        alive || echo "$signalled $(date +%s.%N)" >"$ENDED"
        xdotool mouseup 1
        wait "$game"
        exit ;;
    esac
    until outcome || ! alive; do sleep 0.1; done
    kill -s TERM "$game" 2>/dev/null
    wait "$game"' replay "$TOLVA_BIN" "$kpz" "$action" "$@"
  set -e
  ENDED_HELD=0
  SIGNAL_TO_END=
  if [ -f "$E2E_TMP/ended_held" ]; then
    ENDED_HELD=1
    SIGNAL_TO_END=$(awk '{ printf "%.1f", $2 - $1 }' "$E2E_TMP/ended_held")
  fi
  rm -f "$CONFIG_DIR/Tolva.ini"
  keep_run_files
  expect_no_sanitizer_report "$ERR"
}

# Recordings whose last frame holds the left button down over something that reacts, each played
# headless by --demo with a script after its stop (which stands still while the demo plays: first
# it waits, then its keys or clicks, then its quit) and replayed in a window (the player's keys or
# click): the first thing chosen or opened after the stop is the player's or the script's, and the
# program goes on until then. A name field or a message box the held click would answer waits for
# them: the name takes the text typed after the stop, and the key that opens the army list answers
# the box instead (the Magic screen's key after it is the first thing opened).
#   name | options | the way to the held click and the click (lines split at ;) |
#   the script's input (lines split at ;) -> its outcome | the player's -> its outcome
table=(
  "quit_held|-|click 160 192|key h|Main_Menu_Screen: entry 4 chosen|click 160 180|Main_Menu_Screen: entry 4 chosen"
  "hof_held|-|click 160 180|click 160 168|Main_Menu_Screen: entry 2 chosen|key n|Main_Menu_Screen: entry 2 chosen"
  "magic_held|--continue|click 200 10|key a|ArmyList_Screen:|click 160 10|CityList_Screen:"
  "name_held|-|key n;wait 5f;click 280 186;wait 5f;click 200 122;wait 5f;click 160 100|type Zed;enter|Newgame_Screen_3: name \"JafarZed\"|type Zed|Newgame_Screen_3: name \"JafarZed\""
  "box_held|--continue|click 290 10;wait 5f;click 160 100;wait 5f;click 160 100|key a;wait 20f;key m|Magic_Screen:|key a m|Magic_Screen:"
)
for row in "${table[@]}"; do
  IFS='|' read -r name options path script_input script_outcome player_input player_outcome <<<"$row"
  IFS=';' read -ra path_lines <<<"$path"
  IFS=';' read -ra script_lines <<<"$script_input"
  held=${path_lines[-1]}
  opts=()
  [ "$options" = - ] || opts=("$options")
  if [ "$options" = --continue ]; then
    record "$name" "$options" "wait_screen Main_Screen 20s" "wait 5f" "${path_lines[@]}" "quit"
  else
    record "$name" "$options" "wait_screen Main_Menu_Screen 10s" "wait 5f" "${path_lines[@]}" "quit"
  fi

  {
    printf 'wait 10f\n%.0s' $(seq 12)
    printf '%s\n' "${script_lines[@]}" "wait 20f" "quit"
  } >"$E2E_TMP/after.txt"
  rm -rf "$USER_DIR"
  run_tolva ZOLAN --headless --demo "$E2E_TMP/$name.kpz" "${opts[@]}" --scenario "$E2E_TMP/after.txt"
  expect_rc 0
  expect_in_file "$LOG" "REPLAY: playback stopped"
  first=$(first_after_stop "$OUTCOMES")
  case "$first" in
    *"$script_outcome"*) ;;
    *) fail "$name: --demo, a press held at the stop: the first thing chosen or opened after it is not the script's '$script_input' ($script_outcome) but: ${first:-nothing}" ;;
  esac
  [ -n "$(first_after_stop ' ms quit$')" ] || fail "$name: --demo: the script did not reach its quit after the stop"
  pass "$name: --demo stopped with '$held' held: the script's '$script_input' acts first, then its quit ends the run"

  player_after_replay_in_window "$E2E_TMP/$name.kpz" "$player_input" "${opts[@]}"
  expect_in_file "$LOG" "REPLAY: playback stopped"
  first=$(first_after_stop "$OUTCOMES")
  case "$first" in
    *"$player_outcome"*) ;;
    *) fail "$name: window --replay, a press held at the stop: the first thing chosen or opened after it is not the player's '$player_input' ($player_outcome) but: ${first:-nothing, the program ended: $(tail -3 "$LOG")}" ;;
  esac
  pass "$name: a window --replay stopped with '$held' held: the player's '$player_input' acts first"
done

# A quit signal in a window while the player holds the left button down on a main-menu entry (Hall
# of Fame, after a playback's stop, whose log tells when the game has seen the press): the program
# ends with the button still down, and the entry is not chosen.
record plain - "wait_screen Main_Menu_Screen 10s" "wait 5f" "quit"
player_after_replay_in_window "$E2E_TMP/plain.kpz" "hold 160 180"
expect_in_file "$LOG" "the player acts"
[ "$ENDED_HELD" -eq 1 ] ||
  fail "a quit signal under the left button held on Hall of Fame did not end the program within ${HELD_LIMIT} s: $(tail -3 "$LOG")"
[ -z "$(first_after_stop 'Main_Menu_Screen: entry 4 chosen')" ] || fail "the quit signal under the held button chose Hall of Fame"
pass "a quit signal under the left button held on a menu entry ends the program (${SIGNAL_TO_END} s), choosing nothing"

# A recording that idles at the main menu past the time that starts the menu's demo, played by
# --demo with a DEMO.KPZ in the current folder and a script whose key comes 10 s after the stop:
# the key is taken, and no demo starts before it.
record idle - "wait_screen Main_Menu_Screen 10s" "wait 31s" "quit"
DEMO_DIR="$E2E_TMP/demo"
mkdir -p "$DEMO_DIR"
cp "$E2E_TMP/idle.kpz" "$DEMO_DIR/DEMO.KPZ"
printf '%s\n' "wait 10s" "key h" "wait 20f" "quit" >"$E2E_TMP/after_idle.txt"
rm -rf "$USER_DIR"
# The run's folder is the demo's: the program named as from here.
TOLVA_BIN=$(realpath -- "$TOLVA_BIN")
cd "$DEMO_DIR"
run_tolva ZOLAN --headless --demo "$E2E_TMP/idle.kpz" --scenario "$E2E_TMP/after_idle.txt"
cd - >/dev/null
expect_rc 0
expect_in_file "$LOG" "REPLAY: playback stopped"
first=$(first_after_stop "DEMO: auto-started after idle timeout|Main_Menu_Screen: entry [0-9]+ chosen")
case "$first" in
  *"Main_Menu_Screen: entry 4 chosen"*) ;;
  *) fail "after a playback that idled 31 s at the menu, the script's H 10 s after the stop was not what came first: ${first:-nothing}" ;;
esac
pass "at a playback's stop the menu's idle time counts afresh: a key 10 s later comes before any demo"
