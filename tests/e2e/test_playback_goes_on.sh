#!/usr/bin/env bash
# A playback never ends the program it is shown in: a --demo of a run nobody drove stops where that
# run gave up on the main screen, and one that parts from its recording stops there; the game goes
# on under the script's hand, and the run's exit code is the playback's verdict. A command-line
# playback keeps the player's RAROZ.SET it writes over, as it stood; what the player saves after
# the stop is theirs, neither kept nor said. An unplayable DEMO.KPZ at the main menu's idle time
# leaves the player's own folder in use and no copy of it behind. The main menu's demo, started
# while a --demo's keeping lasts, ends it: what the demo writes into its copy is not kept or said;
# one that does not start after a command-line playback leaves the keeping on until the player's
# first key.
source "$(dirname "$0")/lib.sh"
use_standin_data
# The main menu's demo is DEMO.KPZ of the current folder: none here but where a case puts one.
cd "$E2E_TMP"

# A fresh user folder holding GAME as its continue game and the stand-in's turn-1 game as its first
# slot.
fresh_user() {
  rm -rf "$USER_DIR"
  mkdir -p "$USER_DIR"
  cp "$1" "$USER_DIR/SAVE9.GAM"
  cp "$TOLVA_DATA_DIR/SAVE1.GAM" "$USER_DIR/SAVE1.GAM"
}
saved_turn() { python3 -c "import struct, sys, save_layout; print(struct.unpack_from('<h', open(sys.argv[1], 'rb').read(), save_layout.TURN)[0])" "$1"; }
# The log from where the playback stopped on, for a reader that reads it whole (one that stops early
# would fail the pipe).
after_stop() { sed -n '/REPLAY: playback stopped/,$p' "$LOG"; }
# From the main screen, the game saved into the first slot (over the turn-1 game), which also
# writes the slot's name into RAROZ.SET; then the run is ended.
SAVE_SLOT1=("wait_screen Main_Screen 10s" "wait 5f" "key g" "wait_screen Load_Screen 5s" "wait 5f" "click 100 52"
  "wait 3f" "type mine" "wait 3f" "click 140 177" "wait_screen Main_Screen 5s" "wait 5f" quit)
# WHAT's save of GAME (a game past turn 1) into the first slot reached the player's own folder.
expect_slot1_saved() {
  [ "$(saved_turn "$USER_DIR/SAVE1.GAM")" -eq "$(saved_turn "$2")" ] ||
    fail "$1: the save into the first slot did not reach the player's folder"
}

# The recordings. A headless run that nothing drives, on the continue game: the main screen gives
# up waiting and the run ends. The settings screen reached from the main menu through the load
# screen, Sound Effects flipped and OK (RAROZ.SET written), then the main menu's Quit.
fresh_user "$TOLVA_DATA_DIR/SAVE9.GAM"
run_tolva ZOLAN --headless --continue --record "$E2E_TMP/nobody.kpz"
expect_rc 0
expect_in_file "$LOG" "Main_Screen: unattended headless run; quitting"
printf '%s\n' "wait_screen Main_Menu_Screen 10s" "wait 5f" "key l" "wait_screen Load_Screen 5s" "wait 3f" "click 200 177" \
  "wait_screen Settings_Screen 5s" "wait 5f" "click 100 57" "wait 5f" "click 285 182" "wait_screen Load_Screen 5s" \
  "wait 3f" "escape" "wait_screen Main_Menu_Screen 5s" "wait 5f" "key q" > "$E2E_TMP/settings.txt"
fresh_user "$TOLVA_DATA_DIR/SAVE9.GAM"
run_tolva ZOLAN --headless --record "$E2E_TMP/settings.kpz" --scenario "$E2E_TMP/settings.txt"
expect_rc 0
expect_in_file "$LOG" "Settings_Screen: OK; RAROZ.SET written"
cp "$USER_DIR/RAROZ.SET" "$E2E_TMP/recorded.SET"

# The run nobody drove as a --demo, on its own continue game and on another. On its own it stops
# where the main screen gave up, a match; on the other it parts where the game is loaded and stops
# there, which the run's exit code says when the script ends it. The script, which stands still
# while the playback plays, then saves the game into the first slot.
printf '%s\n' "${SAVE_SLOT1[@]}" > "$E2E_TMP/after_main_screen.txt"
PARTED="Tolva: demo $E2E_TMP/nobody.kpz does not match its recording: at frame 0, \"a game loaded\", the game differs from the recording's"
# name|continue game|exit code|said in the log|said on standard error|what it shows
for c in "nobody drove|SAVE9.GAM|0|the playback has come to where its recorded run ended; it stops, the game goes on||a --demo of a run nobody drove stops where its main screen gave up, and the game goes on" \
  "parted|fixtures/CAPITAL_UNITS.GAM|1|REPLAY: playback stopped at frame 0 / |$PARTED|a --demo that parts from its recording stops there, and the game goes on; exit code 1"; do
  IFS='|' read -r name game rc logged said what <<<"$c"
  fresh_user "$TOLVA_DATA_DIR/$game"
  run_tolva ZOLAN --headless --continue --demo "$E2E_TMP/nobody.kpz" --scenario "$E2E_TMP/after_main_screen.txt"
  expect_rc "$rc"
  after_stop | grep -F "wait satisfied (type=9 target=11/" >/dev/null || fail "$name: the script's keys were not taken after the stop"
  expect_slot1_saved "$name" "$TOLVA_DATA_DIR/$game"
  expect_in_file "$LOG" "$logged"
  if [ -n "$said" ]; then expect_in_file "$ERR" "$said"; fi
  expect_not_in_file "$LOG" "unattended headless run; quitting"
  pass "$what"

  # Nothing the playback wrote was the player's to keep, and the save after its stop is the
  # player's: no backup folder, nothing said.
  [ -z "$(compgen -G "$USER_DIR/backup-*")" ] || fail "$name: a backup folder was made for the player's own save: $(ls "$USER_DIR")"
  expect_not_in_file "$ERR" "writes over your saved games"
  expect_not_in_file "$LOG" "the player's copy is kept in"
  pass "a save after a --demo that kept nothing ($name) is neither kept nor said"
done

# The settings recording as a --demo over a player's RAROZ.SET of other settings (music off): the
# copy it replaced is kept as it stood. The playback stops at the main menu's Quit, the menu stays,
# and the script goes on to Continue and save into the first slot.
fresh_user "$TOLVA_DATA_DIR/SAVE9.GAM"
python3 - "$E2E_TMP/recorded.SET" "$USER_DIR/RAROZ.SET" <<'PY'
import struct, sys
settings = bytearray(open(sys.argv[1], "rb").read())
struct.pack_into("<HH", settings, 0, 1, 0)  # Sound Effects on, Background Music off
open(sys.argv[2], "wb").write(settings)
PY
cp "$USER_DIR/RAROZ.SET" "$E2E_TMP/player.SET"
printf '%s\n' "wait_screen Main_Menu_Screen 10s" "wait 5f" "key c" "${SAVE_SLOT1[@]}" > "$E2E_TMP/after_menu.txt"
run_tolva ZOLAN --headless --demo "$E2E_TMP/settings.kpz" --scenario "$E2E_TMP/after_menu.txt"
expect_rc 0
expect_in_file "$LOG" "Settings_Screen: OK; RAROZ.SET written"
kept=("$USER_DIR"/backup-*)
[ "${#kept[@]}" -eq 1 ] && [ -d "${kept[0]}" ] || fail "not one backup folder: $(ls "$USER_DIR")"
cmp -s "${kept[0]}/RAROZ.SET" "$E2E_TMP/player.SET" || fail "the kept RAROZ.SET is not the player's as it stood"
pass "a playback's settings written over the player's RAROZ.SET keep the player's copy byte for byte"

# The save after the stop is the player's: the backup folder holds what the playback replaced
# alone, said once.
expect_slot1_saved "the --demo of the settings" "$TOLVA_DATA_DIR/SAVE9.GAM"
[ "$(ls "${kept[0]}")" = RAROZ.SET ] || fail "the backup folder holds more than the playback replaced: $(ls "${kept[0]}")"
[ "$(grep -c "writes over your saved games" "$ERR")" -eq 1 ] || fail "the keeping was not said once: $(cat "$ERR")"
pass "a save after a playback that kept files is neither kept nor said"

# An unplayable DEMO.KPZ at the main menu's idle time: nothing is played, the player's own folder
# stays in use (the save after it reaches it) and no copy of it is left in the cache folder.
mkdir -p "$E2E_TMP/bad_demo"
printf 'not a recording\n' > "$E2E_TMP/bad_demo/DEMO.KPZ"
printf '%s\n' "wait_screen Main_Menu_Screen 10s" "wait 35s" "key c" "${SAVE_SLOT1[@]}" > "$E2E_TMP/idle_then_save.txt"
fresh_user "$TOLVA_DATA_DIR/SAVE9.GAM"
cd "$E2E_TMP/bad_demo"
run_tolva ZOLAN --headless --scenario "$E2E_TMP/idle_then_save.txt"
cd "$E2E_TMP"
expect_rc 0
expect_in_file "$LOG" "REPLAY: bad magic in DEMO.KPZ"
expect_not_in_file "$LOG" "DEMO: auto-started"
expect_slot1_saved "the run with an unplayable demo" "$TOLVA_DATA_DIR/SAVE9.GAM"
[ -z "$(compgen -G "$XDG_CACHE_HOME/Tolva/demo-*")" ] || fail "a copy of the player's files was left: $(ls "$XDG_CACHE_HOME/Tolva")"
pass "an unplayable demo at the main menu's idle time leaves the player's own folder in use"

# The main menu's demo, started at the idle time after a --demo stopped at the menu with nothing of
# the player's pressed since, plays in its copy of the player's files: the keeping of the --demo
# ends there, so the settings the demo writes into its copy are neither kept nor said as a write
# over the player's, and the player's RAROZ.SET is left as it stood. (The --demo is of a run nobody
# drove, which gave up at the main menu; the demo is the settings recording, which writes RAROZ.SET.)
fresh_user "$TOLVA_DATA_DIR/SAVE9.GAM"
run_tolva ZOLAN --headless --record "$E2E_TMP/menu_nobody.kpz"
expect_rc 0
expect_in_file "$LOG" "Main_Menu_Screen: unattended headless run; quitting"
mkdir -p "$E2E_TMP/idle_demo"
cp "$E2E_TMP/settings.kpz" "$E2E_TMP/idle_demo/DEMO.KPZ"
printf '%s\n' "wait_screen Main_Menu_Screen 10s" "wait 32s" "wait_screen Main_Menu_Screen 10s" "wait 5f" "quit" \
  > "$E2E_TMP/idle.txt"
fresh_user "$TOLVA_DATA_DIR/SAVE9.GAM"
cp "$E2E_TMP/player.SET" "$USER_DIR/RAROZ.SET"
cd "$E2E_TMP/idle_demo"
run_tolva ZOLAN --headless --demo "$E2E_TMP/menu_nobody.kpz" --scenario "$E2E_TMP/idle.txt"
cd "$E2E_TMP"
expect_rc 0
sed -n '/DEMO: auto-started after idle timeout/,$p' "$LOG" | grep -F "Settings_Screen: OK; RAROZ.SET written" >/dev/null ||
  fail "the main menu's demo did not start after the --demo's stop, or wrote no settings: $(grep -F "DEMO:" "$LOG")"
expect_in_file "$LOG" "DEMO: the demo has ended"
! grep -F "writes over your saved games" "$ERR" >/dev/null ||
  fail "the settings the main menu's demo wrote into its copy were said as a write over the player's: $(cat "$ERR")"
! grep -F "the player's copy is kept in" "$LOG" >/dev/null ||
  fail "the settings the main menu's demo wrote into its copy were kept as a write over the player's"
cmp -s "$USER_DIR/RAROZ.SET" "$E2E_TMP/player.SET" || fail "the player's RAROZ.SET changed"
pass "the main menu's demo after a --demo's stop ends its keeping: the demo's writes in its copy are neither kept nor said"

# A main-menu demo that does not start after a command-line playback has stopped (DEMO.KPZ cannot be
# played; or no copy of the player's files can be made for it, the cache folder being a file) leaves
# the keeping of the player's files on: the first key after it is the one that ends it, as the log
# says. The settings recording as a --demo stops at the main menu, which stays idle with the demo
# beside it; then the script's key.
printf '%s\n' "wait_screen Main_Menu_Screen 10s" "wait 35s" "key c" "${SAVE_SLOT1[@]}" > "$E2E_TMP/idle_after_stop.txt"
# name|DEMO.KPZ|whether the cache folder is a file|why the demo did not start
for c in "unplayable demo|$E2E_TMP/bad_demo/DEMO.KPZ|no|REPLAY: bad magic in DEMO.KPZ" \
  "no copy for the demo|$E2E_TMP/settings.kpz|yes|STU_GRAF: no copy of the player's files made in"; do
  IFS='|' read -r name demo cache_file why <<<"$c"
  fresh_user "$TOLVA_DATA_DIR/SAVE9.GAM"
  cp "$E2E_TMP/player.SET" "$USER_DIR/RAROZ.SET"
  rm -rf "$E2E_TMP/demo_here" "$XDG_CACHE_HOME"
  mkdir -p "$E2E_TMP/demo_here"
  cp "$demo" "$E2E_TMP/demo_here/DEMO.KPZ"
  if [ "$cache_file" = yes ]; then
    mkdir -p "$XDG_CACHE_HOME"
    printf 'not a folder\n' > "$XDG_CACHE_HOME/Tolva"
  fi
  cd "$E2E_TMP/demo_here"
  run_tolva ZOLAN --headless --demo "$E2E_TMP/settings.kpz" --scenario "$E2E_TMP/idle_after_stop.txt"
  cd "$E2E_TMP"
  rm -rf "$XDG_CACHE_HOME"
  expect_rc 0
  expect_not_in_file "$LOG" "DEMO: auto-started"
  # In the log's order: the playback's stop, the demo that did not start, the first key.
  order=$(awk -v why="$why" 'index($0, "REPLAY: playback stopped") { print "stop"; next }
    index($0, why) { print "refused"; next }
    index($0, "[Tolva] the player acts: what is saved from here on is the player'"'"'s own") { print "acts" }' "$LOG" |
    uniq | tr '\n' ' ')
  [ "$order" = "stop refused acts " ] ||
    fail "$name: not the playback's stop, the demo refused, then the keeping ended by the first key (log order: $order)"
  expect_slot1_saved "$name" "$TOLVA_DATA_DIR/SAVE9.GAM"
  pass "a main-menu demo that does not start after a playback ($name) leaves the keeping on until the first key"
done
