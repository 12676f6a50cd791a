#!/usr/bin/env bash
# 30 seconds without input on the main menu start the demo, DEMO.KPZ of the current folder, in a
# copy of the player's files in the user cache folder. A copy stays while its game plays the demo
# in it, whatever other games start and end; a game killed in its demo leaves its copy, which the
# next start removes. While a recording runs no demo can start, and no copy is made for one.
source "$(dirname "$0")/lib.sh"
use_standin_data

CACHE="$XDG_CACHE_HOME/Tolva"
DEMO_DIR="$E2E_TMP/demo"
mkdir -p "$DEMO_DIR"
# The game that plays the demo runs on the real clock, where each turn of the idle menu's loop lasts
# two ticks (110 ms) or more and takes one of the demo's frames: this demo of the menu left alone
# plays for twice the time a run may last (E2E_RUN_LIMIT) or longer, and the script's last wait is
# longer still. The game plays it until the script kills it, however fast or slow either runs.
python3 - "$DEMO_DIR/DEMO.KPZ" "$E2E_RUN_LIMIT" <<'PY'
import sys
frames = int(sys.argv[2]) * 1000 * 2 // 110
with open(sys.argv[1], "w") as demo:
    demo.write("# Tolva Replay v2\n# random_seed=1\n# screen_scale=3\n# scale_mode=integer\n# aspect_ratio=16:10\n")
    demo.write("# frame_count=%-10u\n" % frames)
    demo.write("# idx,timestamp_ms,delta_ms,mouse_x,mouse_y,mouse_buttons,key_pressed,key_count,keys...\n")
    for i in range(frames):
        demo.write("%d,%d,%d,160,100,0,0,0\n" % (i, 110 * i, 110 if i > 0 else 0))
PY
printf '%s\n' "wait_screen Main_Menu_Screen" "wait $((E2E_RUN_LIMIT * 4))s" "quit" >"$E2E_TMP/held.txt"
# The other games' script, on the simulated clock: the menu idle past the demo's time.
printf '%s\n' "wait_screen Main_Menu_Screen" "wait 32s" "quit" >"$E2E_TMP/idle.txt"
cd "$DEMO_DIR"

# A game that plays the demo, its copy held while it does.
set +e
TOLVA_SIMULATED_CLOCK=0 timeout -k 10 "$E2E_RUN_LIMIT" "$TOLVA_BIN" ZOLAN --headless --scenario "$E2E_TMP/held.txt" \
  >"$E2E_TMP/playing.stdout" 2>"$E2E_TMP/playing.stderr" &
playing=$!
# Should a check fail while it runs, the game ends with the script.
trap 'kill_tolva_left "$playing"; keep_script_files; rm -rf "$E2E_TMP"' EXIT
set -e
# The menu's line comes last of the demo's start: the copy made, the playback started.
wait_for_log "$playing" "DEMO: auto-started after idle timeout" "the idle main menu did not start its demo" \
  "$E2E_TMP/playing.stderr"
expect_in_file "$LOG" "user-data dir moved to the demo's copy"
expect_in_file "$LOG" "REPLAY: playback started <- DEMO.KPZ"
expect_not_in_file "$LOG" "(Tolva.ini [Paths] save_dir)"
COPY=$(sed -n 's/.*user-data dir moved to the demo'"'"'s copy "\(.*\)\/"$/\1/p' "$LOG")
[ -d "$COPY" ] || fail "the copy the demo plays in, '$COPY', is not there"
pass "the idle main menu starts the demo in a copy of the player's files"

# Another game starts and ends on the same folders: a recording that idles on the main menu past the
# demo's time. It leaves the playing game's copy alone, and makes none of its own.
REC="$E2E_TMP/rec/session.kpz"
mkdir -p "$(dirname "$REC")"
run_tolva ZOLAN --headless --record "$REC" --scenario "$E2E_TMP/idle.txt"
expect_rc 0
[ -f "$REC" ] || fail "no recording made"
expect_in_file "$LOG" "REPLAY: recording started"
expect_not_in_file "$LOG" "user-data dir moved to the demo's copy"
expect_not_in_file "$LOG" "user-data dir moved back from the demo's copy"
[ -d "$COPY" ] || fail "another game's start or end removed the copy a playing demo runs in"
pass "a recording idle on the main menu makes no copy, and a playing demo's copy stays through another game"

# Killed while its demo plays, the game leaves its copy; the next start removes it, and plays the
# recording as its own demo.
signal_tolva "$playing" KILL "$E2E_TMP/playing.stderr"
set +e
# (bash says the kill on standard error)
wait "$playing" 2>/dev/null
RC=$?
set -e
trap 'keep_script_files; rm -rf "$E2E_TMP"' EXIT
[ "$RC" -eq 137 ] || { cat "$E2E_TMP/playing.stderr" >&2; fail "the playing game ended with $RC before it was killed"; }
[ -d "$COPY" ] || fail "the killed game's copy was removed before the next start"
cp "$REC" DEMO.KPZ
run_tolva ZOLAN --headless --scenario "$E2E_TMP/idle.txt"
expect_rc 0
# (grep -q would end the pipe early, and the first grep's broken pipe would fail it)
grep -F "[INFO " "$LOG" | grep -F "STU_GRAF: removed \"$COPY\", a copy of the player's files a game left" >/dev/null ||
  fail "the start did not say at INFO that it removed the killed game's copy"
expect_in_file "$LOG" "DEMO: auto-started after idle timeout"
expect_in_file "$LOG" "user-data dir moved back from the demo's copy"
[ -z "$(ls -A "$CACHE" | grep '^demo-')" ] || fail "copies of the player's files were left: $(ls -A "$CACHE")"
pass "a start removes the copy a game killed in its demo left"
