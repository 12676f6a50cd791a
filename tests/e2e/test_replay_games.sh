#!/usr/bin/env bash
# A recording holds all that moved its game, and its replay is the same game: a perfect match whose
# continue game is byte for byte the recording's. Scripted runs through world turns whose audiences
# end by themselves while the script waits, a battle fought by clicks and keys, a new game of three
# turns, a click on Quit, and a demo the main menu starts after a game of the same run. A replay on
# another game does not match, said where the games part, and stops there, said in the log too when
# a --seed1 replay's traced draws fill it; a demo the menu starts after a replay leaves the replay's
# verdict its own.
source "$(dirname "$0")/lib.sh"
use_standin_data
SCENARIOS="$TOLVA_SOURCE_DIR/tests/scenarios"

# The wizards the human has met in the turn-40 game with the capital's units, their first meetings
# not yet marked: they ask for audiences at the end of the turn.
MET_ANEW="$E2E_TMP/met_anew.gam"
met_anew "$TOLVA_DATA_DIR/fixtures/CAPITAL_UNITS.GAM" "$MET_ANEW"

# A fresh user folder holding GAME as its continue game (and SLOT1 as its first slot, when given).
fresh_user() {
  rm -rf "$USER_DIR"
  mkdir -p "$USER_DIR"
  cp "$1" "$USER_DIR/SAVE9.GAM"
  if [ -n "${2:-}" ]; then cp "$2" "$USER_DIR/SAVE1.GAM"; fi
}
# Leaves the main screen through the load screen's Quit, which writes the continue game, and the
# main menu by its key.
LEAVE=("wait_screen Main_Screen 20s" "wait 3f" "key g" "wait_screen Load_Screen 5s" "wait 5f" "click 60 177"
  "wait_screen Main_Menu_Screen 5s" "wait 5f" "key q")
# The turn-40 game's two ends of turn, every unit done; the script waits through each world turn.
TWO_TURNS=$(awk '/^wait_turn/{n++} /^#/{next} {print} n==2{exit}' "$SCENARIOS/world_turns_unattended.txt")
ONE_TURN=$(awk '/^wait_turn/{n++} /^#/{next} {print} n==1{exit}' "$SCENARIOS/world_turns_unattended.txt")

# Replays a recording in a window (Xvfb) with the given options. A playback in a window stops at the
# recorded quit, or its last frame, and the game goes on under the player's hand: once the playback
# has stopped, the player types H (the main menu's Hall of Fame) until the menu takes it, and the run
# is then ended by a quit signal, its verdict read from the log and the exit status. Sets RC, and
# GOING_ON to 1 when the menu took the player's key after the playback stopped (a game that ended by
# itself takes none).
replay_in_window() {
  local kpz=$1
  shift
  command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1 || skip_or_fail "xvfb-run or xdotool missing"
  mkdir -p "$CONFIG_DIR"
  printf '[Video]\nstartup_window = windowed\n' >"$CONFIG_DIR/Tolva.ini"
  # The playback's stop is looked for in this run's log only.
  rm -f "$LOG" "$E2E_TMP/going_on"
  OUT="$E2E_TMP/stdout"
  ERR="$E2E_TMP/stderr"
  set +e
  # shellcheck disable=SC2016
  ASAN_OPTIONS=detect_leaks=0 OUT="$OUT" ERR="$ERR" LOG="$LOG" GOING="$E2E_TMP/going_on" timeout -k 10 "$E2E_RUN_LIMIT" \
    xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    "$1" ZOLAN "${@:3}" --replay "$2" >"$OUT" 2>"$ERR" &
    game=$!
    until grep -qF "REPLAY: playback stopped" "$LOG" 2>/dev/null || ! kill -0 "$game" 2>/dev/null; do sleep 0.1; done
    taken() { sed -n "/REPLAY: playback stopped/,\$p" "$LOG" | grep -F "Main_Menu_Screen: entry 4 chosen" >/dev/null; }
    until taken || ! kill -0 "$game" 2>/dev/null; do
      xdotool key h 2>/dev/null
      sleep 0.2
    done
    ! taken || touch "$GOING"
    kill -s TERM "$game" 2>/dev/null
    wait "$game"' replay "$TOLVA_BIN" "$kpz" "$@"
  RC=$?
  set -e
  GOING_ON=0
  [ ! -f "$E2E_TMP/going_on" ] || GOING_ON=1
  rm -f "$CONFIG_DIR/Tolva.ini"
  keep_run_files
}

# Records NAME (its scenario $E2E_TMP/NAME.txt) with the given options, then replays it with them on
# the same games: a perfect match, and the continue game the recording's. HOW says where each runs:
# "headless" both, "window-headless" recorded in a window (Xvfb) and replayed headless,
# "headless-window" recorded headless and replayed in a window.
same_game() {
  local how=$1 name=$2 game=$3 slot1=$4
  shift 4
  fresh_user "$game" "$slot1"
  if [ "$how" = window-headless ]; then
    # The window's system libraries keep what they allocate to the end: not ours.
    ASAN_OPTIONS=detect_leaks=0 run_tolva_windowed ZOLAN "$@" --record "$E2E_TMP/$name.kpz" --scenario "$E2E_TMP/$name.txt"
  else
    run_tolva ZOLAN --headless "$@" --record "$E2E_TMP/$name.kpz" --scenario "$E2E_TMP/$name.txt"
  fi
  expect_rc 0
  expect_not_in_file "$LOG" "TIMEOUT on state-aware wait"
  cp "$LOG" "$E2E_TMP/$name.record.log"
  cp "$USER_DIR/SAVE9.GAM" "$E2E_TMP/$name.GAM"
  fresh_user "$game" "$slot1"
  if [ "$how" = headless-window ]; then
    replay_in_window "$E2E_TMP/$name.kpz" "$@"
  else
    run_tolva ZOLAN --headless "$@" --replay "$E2E_TMP/$name.kpz"
  fi
  [ "$RC" -eq 0 ] || fail "$name ($how): the replay ended with exit code $RC: $(cat "$ERR")"
  grep -Eq '=== PERFECT MATCH: [0-9]+ state changes compared, all identical. ===' "$LOG" ||
    fail "$name ($how): the replay was not a perfect match"
  cmp -s "$E2E_TMP/$name.GAM" "$USER_DIR/SAVE9.GAM" || fail "$name ($how): the replay's continue game is not the recording's"
}

printf '%s\n' "$TWO_TURNS" "${LEAVE[@]}" > "$E2E_TMP/turns.txt"
same_game headless turns "$MET_ANEW" "" --load "$MET_ANEW"
expect_in_file "$E2E_TMP/turns.record.log" "[DIPLOMACY] audience with player"
expect_in_file "$E2E_TMP/turns-RECORD.log" "the world turn ended, turn 42 begins"
pass "a scripted recording through world turns whose audiences end by themselves replays as its game"

# Its first turn in a window, on the game whose wizards have met the human already (no audience to
# wait out on the real clock): its wait through the world turn reaches the game as run events (250
# its start, 251 its end), which the recording holds, so the headless replay is the same game.
printf '%s\n' "$ONE_TURN" "${LEAVE[@]}" quit > "$E2E_TMP/window_turns.txt"
same_game window-headless window_turns "$TOLVA_DATA_DIR/fixtures/CAPITAL_UNITS.GAM" "" --load "$TOLVA_DATA_DIR/fixtures/CAPITAL_UNITS.GAM"
for event in 00FA 00FB; do
  grep -q "sccc=0x$event" "$E2E_TMP/window_turns-RECORD.log" || fail "the window's recording holds no run event 0x$event"
done
expect_in_file "$E2E_TMP/window_turns-RECORD.log" "the world turn ended, turn 41 begins"
pass "a script that waits through world turns in a window replays headless as its game"

printf '%s\n' "wait_screen Main_Screen 10s" "wait 10f" "right" "wait_screen Combat_Screen 10s" "wait 5f" "key s" \
  "wait 10f" "click 90 37" "wait 30f" "key a" "wait_screen Main_Screen 60s" "wait 5f" "escape" "${LEAVE[@]}" \
  > "$E2E_TMP/battle.txt"
same_game headless battle "$TOLVA_DATA_DIR/fixtures/COMBAT_CASTING.GAM" "" --continue
expect_in_file "$E2E_TMP/battle-RECORD.log" "a battle ended, player 0 against 5"
pass "a battle fought by clicks and keys replays as its game"

{
  grep -v '^#' "$SCENARIOS/new_game_preset.txt" | sed '/^wait_screen Main_Screen/,$d'
  for turn in 1 2 3; do
    printf '%s\n' "wait_screen Main_Screen 60s" "wait 10f" "enter" "wait 10f"
    for _ in 1 2 3 4 5 6; do printf '%s\n' "key d" "wait 2f"; done
    printf '%s\n' "next_turn" "wait 5f" "key y" "wait_turn $turn 60s"
  done
  printf '%s\n' "${LEAVE[@]}"
} > "$E2E_TMP/new_game.txt"
same_game headless new_game "$TOLVA_DATA_DIR/SAVE9.GAM" ""
expect_in_file "$E2E_TMP/new_game-RECORD.log" "the world turn ended, turn 3 begins"
pass "a new game of three turns replays as its game"

# The replay wrote its new game over the folder's continue game, as its recording did: the one it
# replaced is kept in a backup folder there, said once on standard error and in the log.
kept=("$USER_DIR"/backup-*/SAVE9.GAM)
[ -f "${kept[0]}" ] || fail "the replay kept no copy of the continue game it wrote over: $(ls -R "$USER_DIR")"
cmp -s "${kept[0]}" "$TOLVA_DATA_DIR/SAVE9.GAM" || fail "the kept copy is not the continue game the replay wrote over"
[ "$(grep -c "writes over your saved games and settings as its recording did" "$ERR")" -eq 1 ] ||
  fail "the keeping was not said once on standard error: $(cat "$ERR")"
expect_in_file "$LOG" "writes over SAVE9.GAM; the player's copy is kept in"
pass "a replay of a new game keeps the continue game it replaced"

# A new game on a small land (the preset's land size clicked once more), made with --seed1 and left
# at once, replayed with another --seed1: another world, whose making traces more draws into the log
# than its ring holds. No match where the game is made, and the log holds the parting and the
# comparison, and counts the traced lines it left out.
{
  grep -v '^#' "$SCENARIOS/new_game_preset.txt" | sed '/^wait_screen Main_Screen/,$d' | sed 's/^click 280 100$/&\nwait 10f\n&/'
  printf '%s\n' "wait_screen Main_Screen 60s" "wait 5f" "quit"
} > "$E2E_TMP/small_world.txt"
fresh_user "$TOLVA_DATA_DIR/SAVE9.GAM"
run_tolva ZOLAN --headless --seed1 1 --record "$E2E_TMP/small_world.kpz" --scenario "$E2E_TMP/small_world.txt"
expect_rc 0
fresh_user "$TOLVA_DATA_DIR/SAVE9.GAM"
run_tolva ZOLAN --headless --seed1 2 --replay "$E2E_TMP/small_world.kpz"
expect_rc 1
grep -Eq '\[LOGGER\] [0-9]+ messages dropped since last drain' "$LOG" ||
  fail "no traced line was left out: the replay no longer fills the log's ring"
PARTED="does not match its recording: at frame [0-9]+, \"a new game made\", the game differs from the recording's"
grep -Eq "REPLAY: $E2E_TMP/small_world.kpz $PARTED" "$LOG" || fail "the log does not say where the replay parted"
grep -Eq "=== COMPARISON DONE: the replay $PARTED" "$LOG" || fail "the log does not hold the comparison's verdict"
pass "a --seed1 replay that parts where the game is made has the parting and the comparison in the log"

# The click on the main menu's Quit, held by the script as a press is: the replay holds it as long.
printf '%s\n' "wait_screen Main_Menu_Screen 10s" "wait 10f" "click 160 192" "wait 20f" > "$E2E_TMP/quit.txt"
same_game headless quit "$TOLVA_DATA_DIR/SAVE9.GAM" ""
expect_in_file "$LOG" "Main_Menu_Screen: entry 3 chosen, next screen 13"
pass "a scripted click on Quit replays as recorded"
# The settings as a first run leaves them, with which the new game above was made.
cp "$USER_DIR/RAROZ.SET" "$E2E_TMP/user_settings.SET"

# Another continue game: no match where it is loaded, said there, the playback stopped at once.
fresh_user "$TOLVA_DATA_DIR/fixtures/CAPITAL_UNITS.GAM"
run_tolva ZOLAN --headless --load "$TOLVA_DATA_DIR/fixtures/CAPITAL_UNITS.GAM" --replay "$E2E_TMP/turns.kpz"
expect_rc 1
expect_not_in_file "$LOG" "PERFECT MATCH"
expect_in_file "$ERR" "Tolva: replay $E2E_TMP/turns.kpz does not match its recording: at frame 0, \"a game loaded\", the game differs from the recording's"
grep -Eq "REPLAY: playback stopped at frame 0 / [0-9]+" "$LOG" || fail "the playback went on past the parting"
pass "a replay on another continue game does not match, said where the games part"

# The demo: the turn-40 game from the load screen's first slot, two world turns, and out. Played
# by the menu after a game of the same run whose world turn came first, it is still its game.
printf '%s\n' "wait_screen Main_Menu_Screen 10s" "wait 5f" "key l" "wait_screen Load_Screen 5s" "wait 3f" \
  "click 100 50" "wait 5f" "click 100 177" "$TWO_TURNS" "${LEAVE[@]}" > "$E2E_TMP/demo.txt"
DEMO_DIR="$E2E_TMP/demo"
mkdir -p "$DEMO_DIR"
fresh_user "$MET_ANEW" "$MET_ANEW"
run_tolva ZOLAN --headless --record "$DEMO_DIR/DEMO.KPZ" --scenario "$E2E_TMP/demo.txt"
expect_rc 0
cp "$USER_DIR/SAVE9.GAM" "$E2E_TMP/demo.GAM"
printf '%s\n' "wait_screen Main_Menu_Screen 10s" "wait 5f" "key c" "$ONE_TURN" "wait_screen Main_Screen 20s" "wait 3f" \
  "key g" "wait_screen Load_Screen 5s" "wait 5f" "click 60 177" "wait_screen Main_Menu_Screen 5s" "wait 40s" \
  "wait 40s" > "$E2E_TMP/game_then_demo.txt"
fresh_user "$MET_ANEW" "$MET_ANEW"
(cd "$DEMO_DIR" && run_tolva ZOLAN --headless --scenario "$E2E_TMP/game_then_demo.txt" && echo "$RC" > "$E2E_TMP/rc")
[ "$(cat "$E2E_TMP/rc")" -eq 0 ] || fail "the run of a game and the demo ended with exit code $(cat "$E2E_TMP/rc")"
expect_in_file "$LOG" "DEMO: auto-started after idle timeout"
expect_in_file "$LOG" "=== The main menu's demo: PERFECT MATCH: "
pass "a demo after a game in the same run replays as its game"
# The demo played in a copy of the player's files: the continue game is the player's, left at
# turn 41, not the demo's of turn 42.
saved_turn() { python3 -c "import struct, sys, save_layout; print(struct.unpack_from('<h', open(sys.argv[1], 'rb').read(), save_layout.TURN)[0])" "$1"; }
[ "$(saved_turn "$E2E_TMP/demo.GAM")" -eq 42 ] || fail "the demo's own continue game is not at turn 42"
[ "$(saved_turn "$USER_DIR/SAVE9.GAM")" -eq 41 ] || fail "the continue game is not the player's of turn 41"
cmp -s "$MET_ANEW" "$USER_DIR/SAVE1.GAM" || fail "the demo changed the player's first slot"
pass "the main menu's demo writes none of the player's files"

# The demo's recording played on another first slot: no match at its load.
fresh_user "$MET_ANEW" "$TOLVA_DATA_DIR/fixtures/PER_TURN_ENCHANTMENTS.GAM"
(cd "$DEMO_DIR" && run_tolva ZOLAN --headless --replay DEMO.KPZ && echo "$RC" > "$E2E_TMP/rc") || true
grep -Eq '^Tolva: replay DEMO.KPZ does not match its recording: at frame [0-9]+, "a game loaded", the game differs' "$ERR" ||
  fail "the replay on another first slot was not said to part where it is loaded: $(cat "$ERR")"
pass "a replay that loads another saved game does not match"

# ---- with a window and without: the same game ----

# The battle's end in a log: who won in which turn.
battle_end() { grep -o 'Combat_Screen: player 0 against [0-9]*: winner [0-9]* in turn [0-9]*' "$1"; }

# A battle fought by keys in a window: the stack attacks east, Auto fights it out, Esc closes the
# results scroll. Headless, the replay fights it to the same end in the same turn. The game's seed is
# fixed where the continue game is resumed (--seed2), so the battle is won whatever the clock reads.
printf '%s\n' "wait_screen Main_Screen 10s" "wait 10f" "right" "wait_screen Combat_Screen 10s" "wait 5f" "key a" \
  "wait_screen Main_Screen 60s" "wait 5f" "escape" "${LEAVE[@]}" quit > "$E2E_TMP/window_battle.txt"
same_game window-headless window_battle "$TOLVA_DATA_DIR/fixtures/COMBAT_CASTING.GAM" "" --continue --seed2 1
won=$(battle_end "$E2E_TMP/window_battle.record.log")
case "$won" in *"winner 0 in turn"*) ;; *) fail "the window's battle was not won: $won" ;; esac
[ "$(battle_end "$LOG")" = "$won" ] || fail "the headless replay's battle ended otherwise: $(battle_end "$LOG"), not $won"
pass "a battle fought by keys in a window replays headless as its game, won in the same turn"

# Flee answered Yes in a window: the headless replay asks too, and flees where the window fled.
printf '%s\n' "wait_screen Main_Screen 10s" "wait 10f" "right" "wait_screen Combat_Screen 10s" "wait 5f" "key f" \
  "wait 10f" "key y" "wait_screen Main_Screen 60s" "wait 5f" "escape" "${LEAVE[@]}" quit > "$E2E_TMP/window_flee.txt"
same_game window-headless window_flee "$TOLVA_DATA_DIR/fixtures/COMBAT_CASTING.GAM" "" --continue
expect_in_file "$E2E_TMP/window_flee.record.log" "[BOX] Confirmation_Box: Do you wish to flee?"
expect_in_file "$LOG" "[BOX] Confirmation_Box: Do you wish to flee?"
pass "a flee answered Yes in a window replays headless as its game"

# The anvil's question answered Yes in a window: the headless replay destroys the item as the window
# did, for its mana.
printf '%s\n' "wait_screen Main_Screen 10s" "wait 10f" "key a" "wait 20f" "click 292 168" "wait 30f" "click 79 182" \
  "wait 10f" "click 45 175" "wait 20f" "key y" "wait 20f" "click 265 183" "wait_screen Armies_Screen 5s" "wait 5f" \
  "key o" "${LEAVE[@]}" quit > "$E2E_TMP/window_anvil.txt"
same_game window-headless window_anvil "$TOLVA_DATA_DIR/SAVE9.GAM" "" --continue
expect_in_file "$E2E_TMP/window_anvil.record.log" "[BOX] Confirmation_Box: Do you want to destroy your"
expect_in_file "$LOG" "[BOX] Confirmation_Box: Do you want to destroy your"
pass "the anvil's question answered Yes in a window replays headless as its game"

# Headless, the plane's warning takes the next key as in a window: the stack on the plane not shown
# is refused a move, and D, which would have the stack done, closes the box. Replayed in a window,
# it is the same game.
printf '%s\n' "wait_screen Main_Screen 10s" "wait 10f" "key p" "wait 5f" "right" "wait 5f" "key d" "wait 5f" \
  "${LEAVE[@]}" quit > "$E2E_TMP/plane_warning.txt"
same_game headless-window plane_warning "$TOLVA_DATA_DIR/SAVE9.GAM" "" --continue
expect_in_file "$E2E_TMP/plane_warning.record.log" "[BOX] Warn0: The selected units cannot move on this plane."
expect_in_file "$LOG" "[BOX] Warn0: The selected units cannot move on this plane."
pass "a headless recording that met the plane's warning replays in a window as its game"

# A headless recording that nothing drove holds that nobody drove it: its replay ends by itself where
# the recording did, the main screen's wait for the player given up at the same frame.
fresh_user "$TOLVA_DATA_DIR/SAVE9.GAM" ""
run_tolva ZOLAN --headless --continue --record "$E2E_TMP/nobody.kpz"
expect_rc 0
expect_in_file "$LOG" "Main_Screen: unattended headless run; quitting"
fresh_user "$TOLVA_DATA_DIR/SAVE9.GAM" ""
run_tolva ZOLAN --headless --continue --replay "$E2E_TMP/nobody.kpz"
[ "$RC" -eq 0 ] || fail "the replay of a run nobody drove ended with exit code $RC: $(cat "$ERR")"
expect_in_file "$LOG" "=== PERFECT MATCH: "
quit_line=$(grep -n -m 1 "Main_Screen: unattended headless run; quitting" "$LOG" | cut -d: -f1)
stop_line=$(grep -n -m 1 "REPLAY: playback stopped" "$LOG" | cut -d: -f1)
[ -n "$quit_line" ] && [ -n "$stop_line" ] && [ "$quit_line" -lt "$stop_line" ] ||
  fail "the replay did not leave the main screen by itself while it played (lines ${quit_line:-none}, ${stop_line:-none})"
pass "a headless recording nothing drove replays as the run nobody drove"

# A demo of 600 passes idle on the main menu, longer than the main menu's demo time, in a folder whose
# DEMO.KPZ has no log to be compared with. The menu's idle time is the player's own, counted from
# the playback's stop: the menu starts its demo only once the script after the stop has left it
# idle that long, and the run's verdict is the --demo's, a match. Its log notes the game at its end
# as a run left idle on the main menu leaves it (the digest of such a run's own recording).
IDLE_DIR="$E2E_TMP/idle"
mkdir -p "$IDLE_DIR"
cp "$DEMO_DIR/DEMO.KPZ" "$IDLE_DIR/DEMO.KPZ"
fresh_user "$TOLVA_DATA_DIR/SAVE9.GAM"
run_tolva ZOLAN --headless --record "$E2E_TMP/menu_idle.kpz"
expect_rc 0
MENU_DIGEST=$(sed -n 's/^GAME  idx=[0-9]* *the end  digest=//p' "$E2E_TMP/menu_idle-RECORD.log")
[ -n "$MENU_DIGEST" ] || fail "the idle menu's recording noted no game at its end"
python3 - "$IDLE_DIR/idle.rpl" "$IDLE_DIR/idle-RECORD.log" "$MENU_DIGEST" <<'PY'
import sys
frames = 600
with open(sys.argv[1], "w") as f:
    f.write("# Tolva Replay v2\n# random_seed=7\n# screen_scale=3\n# scale_mode=integer\n# aspect_ratio=16:10\n")
    f.write("# frame_count=%-10u\n" % frames)
    f.write("# idx,timestamp_ms,delta_ms,mouse_x,mouse_y,mouse_buttons,key_pressed,key_count,keys...\n")
    for i in range(frames):
        f.write("%d,%d,110,160,100,0,0,0\n" % (i, i * 110))
with open(sys.argv[2], "w") as f:
    f.write("# Tolva Replay Log\n#\n")
    f.write("idx=%-6u t=%-8u  mouse=(%3d,%3d) btn=%d  key=%d sccc=0x%04X  dt=%u\n" % (0, 0, 160, 100, 0, 0, 0, 110))
    f.write("GAME  idx=%-6u  the end  digest=%s\n" % (frames, sys.argv[3]))
    f.write("REC  idx=%-6u..%-6u  mouse=(%3d,%3d) btn=%d  key=%d  (%u frames, no change)\n"
            % (0, frames - 1, 160, 100, 0, 0, frames))
PY
# On the script's clock: the stop is the time of its first action, which the stop's pass runs; a
# pointer moved 29 s after it, and another 2 s later (a move is no input that restarts the count).
# While the menu's demo plays the script's actions wait, so the demo began between the two moves.
printf '%s\n' "wait 29s" "move 158 100" "wait 2s" "move 158 101" "wait 5s" "quit" > "$E2E_TMP/idle_after_stop.txt"
(cd "$IDLE_DIR" && run_tolva ZOLAN --headless --demo idle.rpl --scenario "$E2E_TMP/idle_after_stop.txt" &&
  echo "$RC" > "$E2E_TMP/rc") || true
[ "$(cat "$E2E_TMP/rc")" -eq 0 ] || fail "a matching demo followed by the menu's demo ended with exit code $(cat "$E2E_TMP/rc"): $(cat "$ERR")"
expect_in_file "$LOG" "=== PERFECT MATCH: "
# The script's times of the stop, of the last move before the menu's demo began and of the first
# move after it ("-" where there is none).
read -r stop_t before_t after_t < <(awk '
  function script_time() { match($0, /\[Automation Driver\] t=[0-9]+ ms/); return substr($0, RSTART + 22, RLENGTH - 25) + 0 }
  !stopped && index($0, "REPLAY: playback stopped") { stopped = 1; next }
  stopped && stop == "" && index($0, "[Automation Driver] t=") { stop = script_time() }
  index($0, "[Automation Driver] t=") && index($0, " ms move (") { if (demo) { if (after == "") after = script_time() } else before = script_time() }
  index($0, "DEMO: auto-started after idle timeout") { demo = 1 }
  END { print (stop == "" ? "-" : stop), (before == "" || !demo ? "-" : before), (after == "" ? "-" : after) }' "$LOG")
[ "$stop_t" != - ] && [ "$before_t" != - ] && [ "$after_t" != - ] && [ $((before_t - stop_t)) -ge 29000 ] ||
  fail "the menu's demo did not start between 29 and 31 s after the --demo's stop on the script's clock (stop at ${stop_t} ms, the demo after the move at ${before_t} ms and before the one at ${after_t} ms)"
expect_not_in_file "$ERR" "Tolva: demo"
pass "the menu starts its demo after the player's own idle time past a --demo, and leaves the --demo's verdict its own"

# A recording of a run nobody drove, played by a run that goes on after it: as --demo, then as the
# main menu's demo, in a headless run a script drives. Each stops where its recorded run gave up
# waiting and ended, the game the same; the program goes on, and the script then opens the Hall of
# Fame. Played by the menu, the demo leaves the player at the main menu.
MENU_IDLE_DIR="$E2E_TMP/menu_idle"
mkdir -p "$MENU_IDLE_DIR"
cp "$E2E_TMP/menu_idle.kpz" "$MENU_IDLE_DIR/DEMO.KPZ"
cp "$E2E_TMP/menu_idle-RECORD.log" "$MENU_IDLE_DIR/DEMO-RECORD.log"
printf '%s\n' "wait_screen Main_Menu_Screen 10s" "wait 100f" "wait 40s" "wait 100f" "key h" \
  "wait_screen Hall_Of_Fame_Screen 10s" "wait 5f" quit > "$E2E_TMP/after_unattended.txt"
fresh_user "$TOLVA_DATA_DIR/SAVE9.GAM"
(cd "$MENU_IDLE_DIR" && run_tolva ZOLAN --headless --demo DEMO.KPZ --scenario "$E2E_TMP/after_unattended.txt" && echo "$RC" > "$E2E_TMP/rc") || true
[ "$(cat "$E2E_TMP/rc")" -eq 0 ] || fail "the run after the demos ended with exit code $(cat "$E2E_TMP/rc"): $(cat "$ERR")"
expect_in_file "$LOG" "DEMO: auto-started after idle timeout"
[ "$(grep -c "the playback has come to where its recorded run ended; it stops, the game goes on" "$LOG")" -eq 2 ] ||
  fail "the two playbacks did not each stop where their recorded run ended"
{ [ "$(grep -c "=== PERFECT MATCH: " "$LOG")" -eq 1 ] && [ "$(grep -c "=== The main menu's demo: PERFECT MATCH: " "$LOG")" -eq 1 ]; } ||
  fail "the two playbacks were not each a match, the --demo's and the main menu's demo's"
expect_not_in_file "$LOG" "unattended headless run; quitting"
expect_in_file "$LOG" "Main_Menu_Screen: entry 4 chosen, next screen 14"
pass "a recording of a run nobody drove, as --demo and as the main menu's demo, leaves the program running"

# The same recording replayed in a window: the game goes on under the player's hand.
fresh_user "$TOLVA_DATA_DIR/SAVE9.GAM"
replay_in_window "$E2E_TMP/menu_idle.kpz"
[ "$GOING_ON" -eq 1 ] || fail "the replay in a window of a run nobody drove ended the program: $(cat "$ERR")"
expect_rc 0
expect_in_file "$LOG" "=== PERFECT MATCH: "
pass "a replay in a window of a run nobody drove leaves the program running"

# The new game of three turns as the main menu's demo: it ends at the menu's Quit, which leaves the
# program running; the player's saved games and settings are as they were, and Continue loads the
# player's turn-40 game.
SHOW_DIR="$E2E_TMP/show"
mkdir -p "$SHOW_DIR"
cp "$E2E_TMP/new_game.kpz" "$SHOW_DIR/DEMO.KPZ"
cp "$E2E_TMP/new_game-RECORD.log" "$SHOW_DIR/DEMO-RECORD.log"
fresh_user "$TOLVA_DATA_DIR/SAVE9.GAM" "$TOLVA_DATA_DIR/SAVE1.GAM"
cp "$E2E_TMP/user_settings.SET" "$USER_DIR/RAROZ.SET"
(cd "$USER_DIR" && sha256sum SAVE1.GAM SAVE9.GAM RAROZ.SET > "$E2E_TMP/show_before.sum")
# The script stands still while the demo plays: its wait ends once the demo has.
printf '%s\n' "wait_screen Main_Menu_Screen 10s" "wait 35s" "wait_screen Main_Menu_Screen 10s" "wait 5f" "key c" \
  "wait_screen Main_Screen 20s" "wait 5f" quit > "$E2E_TMP/show.txt"
(cd "$SHOW_DIR" && run_tolva ZOLAN --headless --scenario "$E2E_TMP/show.txt" && echo "$RC" > "$E2E_TMP/rc") || true
[ "$(cat "$E2E_TMP/rc")" -eq 0 ] || fail "the run with the new-game demo ended with exit code $(cat "$E2E_TMP/rc"): $(cat "$ERR")"
expect_in_file "$LOG" "DEMO: auto-started after idle timeout"
expect_in_file "$LOG" "=== The main menu's demo: PERFECT MATCH: "
expect_in_file "$LOG" "DEMO: the demo has ended; back to the main menu with the player's own files"
(cd "$USER_DIR" && sha256sum --quiet -c "$E2E_TMP/show_before.sum") || fail "the new-game demo changed the player's files"
sed -n '/DEMO: the demo has ended/,$p' "$LOG" | grep -F "Continue: the continue game loaded, turn 40" >/dev/null ||
  fail "Continue after the demo did not load the player's turn-40 game"
[ -z "$(ls -A "$XDG_CACHE_HOME/Tolva" 2>/dev/null | grep '^demo-')" ] || fail "the demo's copy of the player's files was left"
pass "the main menu's new-game demo leaves the player's files as they were and the player at the main menu"

# A game left through the main menu is judged as it was left, before the menu clears its records:
# the recording replayed on a game that differs only after its load does not match, said there.
printf '%s\n' "${LEAVE[@]}" > "$E2E_TMP/leave.txt"
same_game headless leave "$TOLVA_DATA_DIR/fixtures/CAPITAL_UNITS.GAM" "" --continue
expect_in_file "$E2E_TMP/leave-RECORD.log" "  the game left  digest="
fresh_user "$TOLVA_DATA_DIR/fixtures/CAPITAL_UNITS.GAM"
run_tolva ZOLAN --headless --continue --patch som_ready --replay "$E2E_TMP/leave.kpz"
expect_rc 1
grep -Eq "^Tolva: replay $E2E_TMP/leave.kpz does not match its recording: at frame [0-9]+, \"the game left\", the game differs" "$ERR" ||
  fail "a replay on a game patched after its load was not said to part where the game was left: $(cat "$ERR")"
expect_not_in_file "$LOG" "PERFECT MATCH"
pass "a game left through the menu is judged as it was left"

# A replay that never makes a game its recording noted parts at that note's frame: the recording's
# continue game, replayed without it on the main menu.
LOADED_AT=$(sed -n 's/^GAME  idx=\([0-9]*\) *a game loaded  digest=.*/\1/p' "$E2E_TMP/leave-RECORD.log")
[ -n "$LOADED_AT" ] || fail "the recording noted no loaded game"
fresh_user "$TOLVA_DATA_DIR/fixtures/CAPITAL_UNITS.GAM"
run_tolva ZOLAN --headless --replay "$E2E_TMP/leave.kpz"
expect_rc 1
expect_in_file "$ERR" "does not match its recording: the recording's game reached \"a game loaded\" at frame $LOADED_AT, which the replay's never did"
grep -Eq "REPLAY: playback stopped at frame ($LOADED_AT|$((LOADED_AT + 1))) / " "$LOG" ||
  fail "the playback went on past the note it never made"
pass "a replay that never makes a noted game parts at that note's frame"

# A recording whose log notes no game (its notes taken out): compared by its input alone, said so,
# and no match.
cp "$E2E_TMP/leave.kpz" "$E2E_TMP/nonotes.kpz"
grep -v '^GAME  idx=' "$E2E_TMP/leave-RECORD.log" > "$E2E_TMP/nonotes-RECORD.log"
fresh_user "$TOLVA_DATA_DIR/fixtures/CAPITAL_UNITS.GAM"
run_tolva ZOLAN --headless --continue --replay "$E2E_TMP/nonotes.kpz"
expect_rc 1
expect_in_file "$ERR" "Tolva: replay $E2E_TMP/nonotes.kpz is no match: its input matched in"
expect_in_file "$LOG" "=== NOT COMPARED AS A GAME: "
expect_not_in_file "$LOG" "PERFECT MATCH"
pass "a recording that notes no game is no match"

# --demo on the command line has the exit codes of --replay: one that parts ends the run with 1.
fresh_user "$TOLVA_DATA_DIR/fixtures/CAPITAL_UNITS.GAM"
run_tolva ZOLAN --headless --continue --demo "$E2E_TMP/turns.kpz"
expect_rc 1
expect_in_file "$ERR" "Tolva: demo $E2E_TMP/turns.kpz does not match its recording: "
pass "a demo given on the command line that parts ends the run with exit code 1"

# The main menu's demo stops at its recorded quit (the end of the script that recorded it) and the
# run goes on: the menu is back, and 30 seconds later plays the demo again.
MENU_DIR="$E2E_TMP/menu_demo"
mkdir -p "$MENU_DIR"
printf '%s\n' "wait_screen Main_Menu_Screen 10s" "wait 20f" > "$E2E_TMP/short_demo.txt"
fresh_user "$TOLVA_DATA_DIR/SAVE9.GAM"
(cd "$MENU_DIR" && run_tolva ZOLAN --headless --record DEMO.KPZ --scenario "$E2E_TMP/short_demo.txt" && echo "$RC" > "$E2E_TMP/rc")
[ "$(cat "$E2E_TMP/rc")" -eq 0 ] || fail "the short demo's recording ended with exit code $(cat "$E2E_TMP/rc")"
expect_in_file "$MENU_DIR/DEMO-RECORD.log" "  a quit asked  digest="
printf '%s\n' "wait_screen Main_Menu_Screen 10s" "wait 40s" "wait 40s" "quit" > "$E2E_TMP/idle_twice.txt"
fresh_user "$TOLVA_DATA_DIR/SAVE9.GAM"
(cd "$MENU_DIR" && run_tolva ZOLAN --headless --scenario "$E2E_TMP/idle_twice.txt" && echo "$RC" > "$E2E_TMP/rc")
[ "$(cat "$E2E_TMP/rc")" -eq 0 ] || fail "the run with the menu's demo ended with exit code $(cat "$E2E_TMP/rc"): $(cat "$ERR")"
[ "$(grep -c "DEMO: auto-started after idle timeout" "$LOG")" -eq 2 ] ||
  fail "the menu did not play its demo twice: the run did not go on after the first"
[ "$(grep -c "REPLAY: DEMO.KPZ stopped at its recorded quit" "$LOG")" -eq 2 ] || fail "the demo did not stop at its recorded quit"
[ "$(grep -c "=== The main menu's demo: PERFECT MATCH: " "$LOG")" -eq 2 ] || fail "the menu's demo was not twice a match"
pass "the main menu's demo stops at its recorded quit and the run goes on"

# After a --demo that is no match (the idle demo whose log notes another game at its end), the main
# menu's demo, a match, says its verdict as the menu's demo's: the log's last verdict is not the
# run's, which stays the --demo's, said first and on standard error, with exit code 1.
cp "$IDLE_DIR/idle.rpl" "$MENU_DIR/idle.rpl"
sed 's/the end  digest=.*/the end  digest=0000/' "$IDLE_DIR/idle-RECORD.log" > "$MENU_DIR/idle-RECORD.log"
printf '%s\n' "wait 35s" "quit" > "$E2E_TMP/menu_demo_after.txt"
fresh_user "$TOLVA_DATA_DIR/SAVE9.GAM"
(cd "$MENU_DIR" && run_tolva ZOLAN --headless --demo idle.rpl --scenario "$E2E_TMP/menu_demo_after.txt" &&
  echo "$RC" > "$E2E_TMP/rc") || true
[ "$(cat "$E2E_TMP/rc")" -eq 1 ] || fail "the run of a --demo that is no match ended with exit code $(cat "$E2E_TMP/rc")"
expect_in_file "$ERR" "Tolva: demo idle.rpl does not match its recording: "
expect_in_file "$LOG" "DEMO: auto-started after idle timeout"
verdicts=$(grep -o "^=== [^:]*:" "$LOG" | tr '\n' '|')
[ "$verdicts" = "=== COMPARISON DONE:|=== The main menu's demo:|" ] ||
  fail "the verdicts are not the --demo's and then the menu's demo's, said as its own: $verdicts"
pass "after a --demo that is no match, the main menu's demo says its verdict as its own"

# A replay in a window stops at its recorded quit and the game goes on under the player's hand,
# until the player quits (here a quit signal): its exit code the match's.
fresh_user "$TOLVA_DATA_DIR/SAVE9.GAM"
replay_in_window "$MENU_DIR/DEMO.KPZ"
[ "$GOING_ON" -eq 1 ] || fail "the replay in a window ended by itself at its recorded quit: $(cat "$ERR")"
expect_rc 0
expect_in_file "$LOG" "REPLAY: $MENU_DIR/DEMO.KPZ stopped at its recorded quit"
expect_in_file "$LOG" "=== PERFECT MATCH: "
pass "a replay in a window stops at its recorded quit and the game goes on"
