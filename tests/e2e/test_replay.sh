#!/usr/bin/env bash
# A headless run driven by a scenario and recorded with --record replays on its own with
# --replay to a perfect match of the two state-change logs (the recorded key ends the replayed
# run too), the file and its logs under their whole names in a folder of over 600 characters; a
# file of another format is refused; --demo plays DEMO.KPZ of the current folder, and a demo file
# that is not there is named on standard error; a recording that cannot be written says that it
# failed and ends the run with exit code 4; what is not a regular file under a log's name is left
# as it is; a replay whose own log cannot be written is compared without it (its RECORD log without
# the line after its last run line), and a cut RECORD log is not read as a mismatch, nor a recording
# and its log whose lines end in CR LF as cut, while a recording cut inside its last frame line is
# incomplete; a recording killed keeps its frames up to the kill, and its replay says that it was
# cut. A run refused by an option, or ended at start-up by a damaged game data file, leaves the
# recording it names as it stood (and a capture and a REPLAY log), and one ended by a damaged
# archive in play finishes its recording at exit, its last note the game's digest; while a run
# records, another run's start on the same name is refused and leaves it whole,
# and a refused recording fails the run (exit code 4). A headless replay that ends with the game in
# a window, a list, or a new game's screen or box ends by itself.
source "$(dirname "$0")/lib.sh"
# On the real clock: recording, replay and capture keep their timing as a player's run does.
export TOLVA_SIMULATED_CLOCK=0

use_standin_data
mkdir -p "$CONFIG_DIR"
printf '[Video]\nstartup_window = windowed\n' > "$CONFIG_DIR/Tolva.ini"

# The folder name holds a dot: the logs still go beside the replay file. Its name is longer than
# any fixed buffer short of the system's limit.
LONG=$(printf 'd%.0s' {1..200})
RUN="$E2E_TMP/$LONG/$LONG/$LONG/run.1"
mkdir -p "$RUN"
REC="$RUN/game.rpl"
[ "${#REC}" -gt 600 ] || fail "the replay file's name is only ${#REC} characters"
printf '%s\n' "wait_screen Main_Menu_Screen" "wait 5f" "key q" > "$E2E_TMP/scenario.txt"
run_tolva ZOLAN --headless --record "$REC" --scenario "$E2E_TMP/scenario.txt"
expect_rc 0
[ -f "$REC" ] || fail "no replay file"
[ "$(head -n 1 "$REC")" = "# Tolva Replay v2" ] || fail "first line is '$(head -n 1 "$REC")'"
header_count=$(sed -n 's/^# frame_count=\([0-9]*\) *$/\1/p' "$REC")
lines=$(grep -cv '^#' "$REC" || true)
[ -n "$header_count" ] && [ "$header_count" -gt 0 ] || fail "frame_count is '$header_count'"
[ "$header_count" -eq "$lines" ] || fail "frame_count $header_count but $lines frame lines"
grep -q '^# frame_count=.\{10\}$' "$REC" || fail "frame_count is not padded to 10 characters"
[ -f "$RUN/game-RECORD.log" ] || fail "no RECORD log beside the replay file: $(ls "$RUN")"
expect_in_file "$LOG" "REPLAY: recording started -> $REC"
expect_in_file "$LOG" "REPLAY: recording stopped. $header_count frames captured."
pass "recording of $header_count frames"

run_tolva ZOLAN --headless --replay "$REC"
expect_rc 0
[ -f "$RUN/game-REPLAY.log" ] || fail "no REPLAY log beside the replay file: $(ls "$RUN")"
[ "$(ls "$RUN" | tr '\n' ' ')" = "game-RECORD.log game-REPLAY.log game.rpl " ] || fail "other names made: $(ls "$RUN")"
expect_in_file "$LOG" "REPLAY: playback started <- $REC  ($header_count frames"
expect_in_file "$LOG" "========== REPLAY LOG COMPARISON =========="
grep -Eq '=== PERFECT MATCH: [0-9]+ state changes compared, all identical. ===' "$LOG" ||
  fail "no perfect match in the comparison"
expect_not_in_file "$LOG" "<-- MISMATCH"
expect_in_file "$LOG" "Main_Menu_Screen: entry 3 chosen, next screen 13"
grep -q "sccc=0x7171  elapsed=" "$RUN/game-REPLAY.log" || fail "the recorded q was not replayed"
pass "replay compares as a perfect match"

# The recording copied through another system (its lines and its log's ending in CR LF) replays as
# recorded. Its frames before the quit key, a recording of their own (their log ends with their run
# line), whose last line is cut after the key pressed field, play as recorded up to that line: the
# playback stops there, incomplete. So does the recording with a line no recording writes before
# its first frame or after its last; one whose frame count is past 32 bits is not played, said as a
# damaged header. Those frames whole, with their log cut inside its last line, play to their end,
# which is not compared. A replay that is not a match ends at its stop, before its quit key too:
# the game never goes on to give up at the main menu by itself.
sed 's/$/\r/' "$REC" > "$E2E_TMP/crlf.rpl"
sed 's/$/\r/' "$RUN/game-RECORD.log" > "$E2E_TMP/crlf-RECORD.log"
python3 - "$REC" "$RUN/game-RECORD.log" "$E2E_TMP" <<'PY'
import re, sys
frames = open(sys.argv[1]).read().splitlines(True)
log = open(sys.argv[2]).read()
count = sum(1 for line in frames if not line.startswith("#"))
last = count - 1
assert frames[-1].startswith(f"{last},") and frames[-1].count(",") == 8, frames[-1]  # the quit key
header = [line for line in frames if line.startswith("#")]
body = frames[len(header):]
shorter = [re.sub(r"^# frame_count=.*", "# frame_count=%-10u" % last, line) for line in header]
kept = body[:-1]
cut = ",".join(kept[-1].split(",")[:7]) + ","
out = sys.argv[3] + "/"
open(out + "cut_line.rpl", "w").write("".join(shorter + kept[:-1]) + cut)
open(out + "cut_line-RECORD.log", "w").write(log[: log.index(f"\nidx={last} ") + 1])
open(out + "log_cut.rpl", "w").write("".join(shorter + kept))
end = log.index(f"\nidx={last} ") + 1
start = log.rindex("\n", 0, end - 1) + 1
open(out + "log_cut-RECORD.log", "w").write(log[: (start + end) // 2])
altered = {
    "junk_first": header + ["junk\n"] + body,
    "doubled_last": header + body + body[-1:],
    "count_too_big": [re.sub(r"^# frame_count=.*", "# frame_count=4294967296", line) for line in header] + body,
}
for name, lines in altered.items():
    open(out + name + ".rpl", "w").write("".join(lines))
    open(out + name + "-RECORD.log", "w").write(log)
PY
last=$((header_count - 2))
n=$header_count
# name|exit code|said on standard error|said in the game's log
for c in "crlf|0||=== PERFECT MATCH: " \
  "cut_line|1|Tolva: replay $E2E_TMP/cut_line.rpl incomplete: stopped at frame $last of $((last + 1))|stops at frame $last: its line was cut (it has no line end)" \
  "log_cut|1|Tolva: replay $E2E_TMP/log_cut.rpl not compared with its recording: its log \"$E2E_TMP/log_cut-RECORD.log\" is not whole for the $((last + 1)) frames|REPLAY: playback stopped at frame $((last + 1)) / $((last + 1))" \
  "junk_first|1|Tolva: replay $E2E_TMP/junk_first.rpl incomplete: stopped at frame 0 of $n after 0 matching state changes: line 8 has 1 field;|stops at frame 0: line 8 has 1 field" \
  "doubled_last|1|Tolva: replay $E2E_TMP/doubled_last.rpl incomplete: stopped at frame $n of $n after|stops at frame $n: line $((n + 8)) is a line after the last of the header's $n frames" \
  "count_too_big|1|Tolva: replay $E2E_TMP/count_too_big.rpl not played: header line 6 is damaged: frame_count \"4294967296\" is out of range|REPLAY: not played (header line 6 is damaged"; do
  IFS='|' read -r name rc said logged <<<"$c"
  run_tolva ZOLAN --headless --replay "$E2E_TMP/$name.rpl"
  expect_rc "$rc"
  if [ -n "$said" ]; then expect_in_file "$ERR" "$said"; else expect_not_in_file "$ERR" "Tolva: replay"; fi
  expect_in_file "$LOG" "$logged"
  ! grep -F "unattended headless run; quitting" "$LOG" >/dev/null ||
    fail "$name: the game went on after the replay's stop until it gave up by itself"
done
pass "a recording with CR LF line ends replays as recorded; one cut inside its last frame line, or with a line no recording writes, is incomplete; one whose log is cut is not compared; each that is no match ends at its stop"

# A run refused by an option leaves the recording its --record names, and the log beside it, as
# they stood: nothing is opened or emptied before every option is checked (a --replay or --demo
# after a --record is refused as the recording's start would refuse it), and no recording or
# playback is started. A refused --replay's own log is not made either.
R="$E2E_TMP/earlier.kpz"
cp "$REC" "$R"
cp "$RUN/game-RECORD.log" "$E2E_TMP/earlier-RECORD.log"
cp "$R" "$E2E_TMP/earlier.copy"
cp "$E2E_TMP/earlier-RECORD.log" "$E2E_TMP/earlier-RECORD.copy"
cases=(
  "--record|$R|--scenario|$E2E_TMP/missing.txt|Tolva: scenario $E2E_TMP/missing.txt not loaded"
  "--record|$R|--capture-fps|x|Tolva: --capture-fps \"x\" is not a whole number"
  "--record|$R|--replay|$R|Tolva: replay $R not played: a recording or playback is asked for before it"
  "--record|$R|--demo|$R|Tolva: demo $R not played: a recording or playback is asked for before it"
  "--record|$R|--load|$E2E_TMP/missing.gam|Tolva: --load \"$E2E_TMP/missing.gam\" cannot be opened"
  "--replay|$R|--scenario|$E2E_TMP/missing.txt|Tolva: scenario $E2E_TMP/missing.txt not loaded"
)
for c in "${cases[@]}"; do
  IFS='|' read -r first file second argument said <<<"$c"
  run_tolva ZOLAN --headless "$first" "$file" "$second" "$argument"
  expect_rc 1
  expect_in_file "$ERR" "$said"
  cmp -s "$R" "$E2E_TMP/earlier.copy" && cmp -s "$E2E_TMP/earlier-RECORD.log" "$E2E_TMP/earlier-RECORD.copy" ||
    fail "$first $file $second $argument: the earlier recording was not left as it stood"
  [ ! -e "$E2E_TMP/earlier-REPLAY.log" ] || fail "$first $file $second $argument: a REPLAY log was made"
  expect_not_in_file "$LOG" "REPLAY: recording started"
  expect_not_in_file "$LOG" "REPLAY: playback started"
done
pass "a run refused by an option leaves the recording it names as it stood"

# A run that a game data file found damaged at start-up ends (exit code 1) before its first frame:
# it did not play, and leaves the recording it names, the capture in its --capture folder and the
# REPLAY log of the replay it names as they stood too.
CAP="$E2E_TMP/earlier-capture"
mkdir -p "$CAP"
printf 'frames' > "$CAP/video_rgb24.raw"
printf 'sound' > "$CAP/audio.wav"
printf 'frame_count=1\n' > "$CAP/capture_info.txt"
cp -r "$CAP" "$E2E_TMP/earlier-capture.copy"
cp "$RUN/game-REPLAY.log" "$E2E_TMP/game-REPLAY.copy"
cp "$TOLVA_DATA_DIR/FONTS.LBX" "$E2E_TMP/FONTS.LBX"
head -c 300 "$E2E_TMP/FONTS.LBX" > "$TOLVA_DATA_DIR/FONTS.LBX"
run_tolva ZOLAN --headless --record "$R" --capture "$CAP" --scenario "$E2E_TMP/scenario.txt"
rc_record=$RC
cp "$ERR" "$E2E_TMP/record.err"
run_tolva ZOLAN --headless --replay "$REC"
cp "$E2E_TMP/FONTS.LBX" "$TOLVA_DATA_DIR/FONTS.LBX"
expect_rc 1
expect_no_sanitizer_report "$E2E_TMP/record.err"
[ "$rc_record" -eq 1 ] || fail "the damaged run with --record and --capture: exit code $rc_record, expected 1"
expect_in_file "$E2E_TMP/record.err" "FONTS.LBX [entry"
expect_in_file "$E2E_TMP/record.err" "[capture] not begun: the run ended before its first frame; '$CAP' is left as it stood"
expect_in_file "$ERR" "FONTS.LBX [entry"
cmp -s "$R" "$E2E_TMP/earlier.copy" && cmp -s "$E2E_TMP/earlier-RECORD.log" "$E2E_TMP/earlier-RECORD.copy" ||
  fail "a run ended at start-up by a damaged data file did not leave the earlier recording as it stood"
diff -r "$CAP" "$E2E_TMP/earlier-capture.copy" >/dev/null ||
  fail "a run ended at start-up by a damaged data file did not leave the earlier capture as it stood: $(ls -l "$CAP")"
cmp -s "$RUN/game-REPLAY.log" "$E2E_TMP/game-REPLAY.copy" ||
  fail "a run ended at start-up by a damaged data file did not leave the earlier REPLAY log as it stood"
pass "a run ended at start-up before its first frame leaves the recording, capture and REPLAY log it names as they stood"

# A run ended by a damaged archive in play (the load screen's, after the game loaded was noted in
# the recording's log) exits 1, and the handler that finishes a recording at exit stops this one:
# its frame count is written, and its log ends with a note of the game at its end, the game's
# digest taken after the exit began, with no sanitizer report. The frames pass on the simulated
# clock: this recording is not replayed.
FATAL="$E2E_TMP/fatal.rpl"
cp "$TOLVA_DATA_DIR/LOAD.LBX" "$E2E_TMP/LOAD.LBX"
head -c "$(($(stat -c %s "$E2E_TMP/LOAD.LBX") / 2))" "$E2E_TMP/LOAD.LBX" > "$TOLVA_DATA_DIR/LOAD.LBX"
printf '%s\n' "wait_screen Main_Screen 10s" "wait 5f" "key g" "wait_screen Load_Screen 5s" "quit" > "$E2E_TMP/load.txt"
TOLVA_SIMULATED_CLOCK=1 run_tolva ZOLAN --headless --continue --record "$FATAL" --scenario "$E2E_TMP/load.txt"
cp "$E2E_TMP/LOAD.LBX" "$TOLVA_DATA_DIR/LOAD.LBX"
expect_rc 1
expect_in_file "$ERR" "LOAD.LBX [entry"
frames=$(sed -n 's/^# frame_count=\([0-9]*\) *$/\1/p' "$FATAL")
[ "${frames:-0}" -gt 0 ] && [ "$frames" -eq "$(grep -cv '^#' "$FATAL")" ] ||
  fail "the recording ended by the exit counts '$frames' frames of its $(grep -cv '^#' "$FATAL")"
grep -q "^GAME  idx=[0-9]* *  a game loaded  digest=[0-9a-f]\{64\}$" "$E2E_TMP/fatal-RECORD.log" ||
  fail "the recording's log notes no game loaded: $(cat "$E2E_TMP/fatal-RECORD.log")"
grep -q "^GAME  idx=$frames *  the end  digest=[0-9a-f]\{64\}$" "$E2E_TMP/fatal-RECORD.log" ||
  fail "the recording's log notes no game at its end: $(tail -n 3 "$E2E_TMP/fatal-RECORD.log")"
[ "$(tail -n 1 "$E2E_TMP/fatal-RECORD.log")" = "# end of recording: $frames frames" ] ||
  fail "the recording's log does not end as a stop ends it: $(tail -n 1 "$E2E_TMP/fatal-RECORD.log")"
pass "a recording ended by a damaged archive in play is finished at exit, its last note the game's digest"

printf '# Tolva Replay v1\n# frame_count=1\n0,0,0,1,1,0,0,0\n' > "$E2E_TMP/old.rpl"
run_tolva ZOLAN --headless --replay "$E2E_TMP/old.rpl" --scenario "$E2E_TMP/scenario.txt"
expect_rc 1
expect_in_file "$LOG" "REPLAY: bad magic in $E2E_TMP/old.rpl"
expect_in_file "$ERR" "Tolva: replay $E2E_TMP/old.rpl not played: is not a Tolva replay file"
pass "a version 1 file is refused"

DEMO_DIR="$E2E_TMP/demo"
mkdir -p "$DEMO_DIR"
cp "$REC" "$DEMO_DIR/DEMO.KPZ"
# Its log beside it: a demo given on the command line is judged as a replay is.
cp "$RUN/game-RECORD.log" "$DEMO_DIR/DEMO-RECORD.log"
cd "$DEMO_DIR"
run_tolva ZOLAN --headless --demo
expect_rc 0
expect_in_file "$LOG" "=== PERFECT MATCH: "
expect_in_file "$LOG" "Main_Menu_Screen: entry 3 chosen, next screen 13"
expect_in_file "$LOG" "REPLAY: playback started <- DEMO.KPZ"
[ -f "$DEMO_DIR/DEMO-REPLAY.log" ] || fail "no REPLAY log for the demo"
pass "--demo plays DEMO.KPZ of the current folder"

run_tolva ZOLAN --headless --demo "$E2E_TMP/no-such-demo.kpz"
expect_rc 1
expect_in_file "$ERR" "Tolva: demo $E2E_TMP/no-such-demo.kpz not played: cannot be opened (No such file or directory)"
pass "a --demo file that is not there is named on standard error and refuses the run"

# Past the file size limit (2 KiB: more than the recording's header and its log's, less than
# the run's frames) the recording fails; the failure is said once, in one line with its frame (the
# program's own log, past the limit too, says its own failure apart). The frames pass on the
# simulated clock: their timing does not matter to a recording that fails. The same run first asks
# for a recording whose log's name a pipe holds: that one is not started, the pipe is left as it is
# and nothing waits on it; the log's lines never go to standard error.
LIMITED="$E2E_TMP/limited.rpl"
PIPED="$E2E_TMP/piped.rpl"
mkfifo "$E2E_TMP/piped-RECORD.log"
printf '%s\n' "wait_screen Main_Menu_Screen" "wait 200f" "key q" > "$E2E_TMP/long_scenario.txt"
RUN_WRAP=(bash -c 'ulimit -f 2 && exec "$@"' file-size-limit)
TOLVA_SIMULATED_CLOCK=1 run_tolva ZOLAN --headless --record "$PIPED" --record "$LIMITED" \
  --scenario "$E2E_TMP/long_scenario.txt"
RUN_WRAP=()
expect_rc 4
grep -q "^Tolva: recording $LIMITED failed at frame [0-9]*: writing \"$E2E_TMP/limited[^\"]*\" failed: File too large$" "$ERR" ||
  fail "the failed recording is not said in one line: $(cat "$ERR")"
[ "$(grep -c "limited.*File too large" "$ERR")" -eq 1 ] || fail "the failed write was not said once: $(cat "$ERR")"
expect_not_in_file "$ERR" "frames captured"
pass "a recording that cannot be written fails the run with exit code 4, said once"
expect_in_file "$ERR" "Tolva: recording $PIPED not started: its log \"$E2E_TMP/piped-RECORD.log\" is not a regular file (a named pipe); it is left as it is"
expect_not_in_file "$ERR" "idx="
[ -p "$E2E_TMP/piped-RECORD.log" ] || fail "the pipe under the log's name was written over"
[ ! -e "$PIPED" ] || fail "a recording without its log was made"
pass "a pipe under the recording's log is refused by name and left as it is"

# The replay's own log cannot be made (a folder under its name): said once, and the replay is
# compared with its recording all the same. The RECORD log ends with the run line of its last
# frame, as its format has it, without the line the stop writes after it.
cp "$REC" "$E2E_TMP/nolog.rpl"
grep -v '^# end of recording: ' "$RUN/game-RECORD.log" > "$E2E_TMP/nolog-RECORD.log"
grep -q "^REC  idx=" <<<"$(tail -n 1 "$E2E_TMP/nolog-RECORD.log")" || fail "the RECORD log does not end with a run line"
mkdir -p "$E2E_TMP/nolog-REPLAY.log"
run_tolva ZOLAN --headless --replay "$E2E_TMP/nolog.rpl"
expect_rc 0
expect_in_file "$ERR" "Tolva: the REPLAY log \"$E2E_TMP/nolog-REPLAY.log\" is not a regular file (a folder); it is left as it is; the replay is compared without it"
[ "$(grep -c "nolog-REPLAY.log" "$ERR")" -eq 1 ] || fail "the REPLAY log was said more than once: $(cat "$ERR")"
expect_not_in_file "$ERR" "idx="
grep -Eq '=== PERFECT MATCH: [0-9]+ state changes compared, all identical. ===' "$LOG" ||
  fail "the replay without its own log was not compared"
pass "a replay whose own log cannot be written is compared without it"

# A recording's log cut short is told apart from a playback that differs.
cp "$REC" "$E2E_TMP/cut.rpl"
head -c "$(($(stat -c %s "$RUN/game-RECORD.log") / 2))" "$RUN/game-RECORD.log" > "$E2E_TMP/cut-RECORD.log"
run_tolva ZOLAN --headless --replay "$E2E_TMP/cut.rpl"
expect_rc 1
expect_in_file "$ERR" "Tolva: replay $E2E_TMP/cut.rpl not compared with its recording: its log \"$E2E_TMP/cut-RECORD.log\" is not whole for the"
expect_not_in_file "$ERR" "does not match"
pass "a cut RECORD log is said as not whole, not as a mismatch"

# A recording killed (-9) keeps what it had: each frame reaches the file in the event pass that
# captured it, under the frame count of 0 that only the stop overwrites, and each state change
# its log. The kill comes once the file holds frames, whatever the time; the scenario's last wait
# outlasts the run however fast the frames of the simulated clock pass.
KILLED="$E2E_TMP/killed.rpl"
printf '%s\n' "wait_screen Main_Menu_Screen" "wait 1000000000f" > "$E2E_TMP/endless.txt"
set +e
timeout -k 10 "$E2E_RUN_LIMIT" "$TOLVA_BIN" ZOLAN --headless --record "$KILLED" --scenario "$E2E_TMP/endless.txt" \
  >"$E2E_TMP/killed.stdout" 2>"$E2E_TMP/killed.stderr" &
pid=$!
# Should a check fail while it runs, the recording run ends with the script.
trap 'kill_tolva_left "$pid"; keep_script_files; rm -rf "$E2E_TMP"' EXIT
seen=0
while kill -0 "$pid" 2>/dev/null; do
  seen=$(grep -cv '^#' "$KILLED" 2>/dev/null || true)
  [ "${seen:-0}" -ge 30 ] && break
  sleep 0.1
done
set -e
[ "${seen:-0}" -ge 30 ] || fail "the recording run ended before its file held 30 frames$(game_tails "$E2E_TMP/killed.stderr")"
# While it records, another run's start on its name is refused by that name and leaves its file
# and log whole; a refused recording fails that run (exit code 4) though the one after it records.
GOOD="$E2E_TMP/good.rpl"
run_tolva ZOLAN --headless --record "$KILLED" --record "$GOOD" --scenario "$E2E_TMP/scenario.txt"
expect_rc 4
expect_in_file "$ERR" "Tolva: recording $KILLED not started: \"$KILLED\" is being written by another run; it is left as it is"
[ "$(grep -c "not started" "$ERR")" -eq 1 ] || fail "the refused start was not said once: $(cat "$ERR")"
[ "$(sed -n 's/^# frame_count=\([0-9]*\) *$/\1/p' "$GOOD")" -gt 0 ] || fail "the recording after the refused one was not made"
[ "$(head -n 1 "$KILLED")" = "# Tolva Replay v2" ] && ! grep -qaP '\x00' "$KILLED" "$E2E_TMP/killed-RECORD.log" ||
  fail "the recording of the other run was emptied"
[ "$(grep -cv '^#' "$KILLED")" -ge "$seen" ] || fail "the other run's recording lost frames"
grep -q "^# Tolva Replay Log$" <<<"$(head -n 1 "$E2E_TMP/killed-RECORD.log")" || fail "the other run's log was emptied"
pass "a name another run records under is refused by name, exit code 4, its files whole"
set +e
signal_tolva "$pid" KILL "$E2E_TMP/killed.stderr"
wait "$pid"
RC=$?
set -e
trap 'keep_script_files; rm -rf "$E2E_TMP"' EXIT
[ "$RC" -eq 137 ] || { cat "$E2E_TMP/killed.stderr" >&2; fail "the recording run ended with $RC before it was killed"; }
[ "$(grep -cv '^#' "$KILLED")" -ge "$seen" ] || fail "the killed recording lost frames it held"
[ "$(sed -n 6p "$KILLED")" = "# frame_count=0         " ] || fail "line 6 of the killed recording: $(sed -n 6p "$KILLED")"
grep -q '^idx=0 ' "$E2E_TMP/killed-RECORD.log" || fail "the killed recording's log lost its state changes"
pass "a recording killed keeps its $seen frames and more"

run_tolva ZOLAN --headless --replay "$KILLED"
expect_rc 1
expect_in_file "$ERR" "Tolva: replay $KILLED not played: was cut (its recording did not finish: its frames follow \"# frame_count=0\")"
expect_not_in_file "$ERR" "is not a Tolva replay file"
pass "a replay of a killed recording says it was cut"

# A headless replay ends as its recording did, wherever the recording left the game: in a unit's
# statistics window, in the list of another wizard's stack, in a city's resource breakdown, on the
# first screen of a new game or in the box that names its wizard (the recorded runs were ended by
# their scenario's quit, which the recording holds as the pass's run event). A limit well short of
# the run limit fails a hang.
python3 - "$TOLVA_DATA_DIR/SAVE1.GAM" "$E2E_TMP/ENEMY.GAM" <<'PY'
import sys
import save_layout as L
save = bytearray(open(sys.argv[1], "rb").read())
save[L.unit(3) + L.UNIT_OWNER] = 1  # the unit beside the capital is another wizard's
open(sys.argv[2], "wb").write(save)
PY
MAIN=("wait_screen Main_Screen 10s" "wait 10f")
printf '%s\n' "${MAIN[@]}" "rclick 170 101" "wait 10f" "rclick 256 90" "wait 10f" > "$E2E_TMP/unit_window.txt"
printf '%s\n' "${MAIN[@]}" "rclick 170 137" "wait 10f" > "$E2E_TMP/stack_list.txt"
# The capital's production row clicked: the breakdown logs nothing, but the driver's line for the
# frame of the last wait shows its two fields on the city screen, in place of the screen's own.
printf '%s\n' "${MAIN[@]}" "rclick 130 119" "wait_screen City_Screen 5s" "wait 10f" "click 100 63" "wait 10f" \
  "wait 1f" > "$E2E_TMP/resource_breakdown.txt"
NEW_GAME=("wait_screen Main_Menu_Screen" "wait 5f" "key n" "wait 20f")
printf '%s\n' "${NEW_GAME[@]}" > "$E2E_TMP/new_game.txt"
# OK on the options, then a wizard: the box for his name opens.
printf '%s\n' "${NEW_GAME[@]}" "click 270 185" "wait 20f" "click 200 122" "wait 20f" > "$E2E_TMP/wizard_name.txt"
# name|start|game|what the recording's log and the replay's show of where it was left (after
# "recorded:", the recording's alone)
for c in "unit_window|--continue|SAVE1.GAM|Unit_Statistics_Popup: unit 2" \
  "stack_list|--continue|ENEMY.GAM|Unit_List_Window: unit 3" \
  "resource_breakdown|--continue|fixtures/CAPITAL_HOUSING.GAM|recorded:[screen=100 City, fields=2]" \
  "new_game||SAVE1.GAM|Newgame_Control: screen 0 gave -1" \
  "wizard_name||SAVE1.GAM|Newgame_Control: screen 3 gave 0, next 6"; do
  IFS='|' read -r name start game shown <<<"$c"
  [ "$game" = ENEMY.GAM ] && game="$E2E_TMP/$game" || game="$TOLVA_DATA_DIR/$game"
  mkdir -p "$USER_DIR"
  cp "$game" "$USER_DIR/SAVE9.GAM"
  TOLVA_SIMULATED_CLOCK=1 run_tolva ZOLAN --headless $start --record "$E2E_TMP/$name.kpz" --scenario "$E2E_TMP/$name.txt"
  expect_rc 0
  expect_in_file "$LOG" "${shown#recorded:}"
  cp "$game" "$USER_DIR/SAVE9.GAM"
  TOLVA_SIMULATED_CLOCK=1 E2E_RUN_LIMIT=60 run_tolva ZOLAN --headless $start --replay "$E2E_TMP/$name.kpz"
  [ "$RC" -eq 0 ] || fail "$name: the replay ended with exit code $RC"
  grep -Eq '=== PERFECT MATCH: [0-9]+ state changes compared, all identical. ===' "$LOG" ||
    fail "$name: the replay was not a perfect match"
  case "$shown" in recorded:*) ;; *) expect_in_file "$LOG" "$shown" ;; esac
done
pass "a headless replay that leaves the game in a window, a list or a new game's screen or box ends by itself"

# A recording reproduces its game: a battle recorded on the real clock (no simulated clock, no
# --seed1; the continue game COMBAT_CASTING, its stack attacking the neutral unit east of it, fought
# on Auto) replays on the real clock, twice, as a perfect match to the recorded outcome, the
# generator seeded and drawn from at every step as it was recorded (each [RNG] line of the log the
# same, the clock seedings' values too).
printf '%s\n' "wait_screen Main_Screen 10s" "wait 10f" "right" "wait_screen Combat_Screen 10s" "wait 5f" "key a" \
  "wait_screen Main_Screen 60s" "wait 5f" "quit" > "$E2E_TMP/battle.txt"
seeded_run() { grep -oE '\[RNG\] .*|Combat_Screen: player 0 against 5: winner .*' "$LOG" || true; }
use_fixture_game COMBAT_CASTING.GAM
TOLVA_SIMULATED_CLOCK=0 TOLVA_E2E_SEED1='' run_tolva ZOLAN --headless --continue --record "$E2E_TMP/battle.kpz" --scenario "$E2E_TMP/battle.txt"
expect_rc 0
expect_not_in_file "$LOG" "simulated clock"
seeded_run > "$E2E_TMP/battle.recorded"
grep -q "winner" "$E2E_TMP/battle.recorded" || fail "the recorded battle was not fought"
grep -q "Randomize() called" "$E2E_TMP/battle.recorded" || fail "the recorded run never seeded from the clock"
for replay in 1 2; do
  use_fixture_game COMBAT_CASTING.GAM
  TOLVA_SIMULATED_CLOCK=0 TOLVA_E2E_SEED1='' run_tolva ZOLAN --headless --continue --replay "$E2E_TMP/battle.kpz"
  [ "$RC" -eq 0 ] || fail "replay $replay of the battle ended with exit code $RC: $(cat "$ERR")"
  expect_in_file "$LOG" "=== PERFECT MATCH: "
  seeded_run | diff "$E2E_TMP/battle.recorded" - > "$E2E_TMP/battle.diff" ||
    fail "replay $replay of the battle drew otherwise than its recording: $(head -n 6 "$E2E_TMP/battle.diff")"
done
pass "a battle recorded on the real clock replays to its outcome, every draw as recorded"

# The same recording played on another game (the continue game the turn-40 one, where the keys
# start no battle) is no match where that game is loaded, and stops there; played from another seed
# in its header, every key as recorded, the game draws other numbers: no match either, said on
# standard error, exit code 1.
sed 's/^# random_seed=.*/# random_seed=1/' "$E2E_TMP/battle.kpz" > "$E2E_TMP/battle_seed.kpz"
cp "$E2E_TMP/battle-RECORD.log" "$E2E_TMP/battle_seed-RECORD.log"
for c in "SAVE1.GAM|battle|at frame 0, \"a game loaded\", the game differs from the recording's" \
  "fixtures/COMBAT_CASTING.GAM|battle_seed|<-- MISMATCH: the game drew other random numbers"; do
  IFS='|' read -r game name said <<<"$c"
  mkdir -p "$USER_DIR"
  cp "$TOLVA_DATA_DIR/$game" "$USER_DIR/SAVE9.GAM"
  TOLVA_SIMULATED_CLOCK=0 TOLVA_E2E_SEED1='' run_tolva ZOLAN --headless --continue --replay "$E2E_TMP/$name.kpz"
  expect_rc 1
  expect_not_in_file "$LOG" "PERFECT MATCH"
  expect_in_file "$LOG" "$said"
  expect_in_file "$ERR" "Tolva: replay $E2E_TMP/$name.kpz does not match its recording"
done
pass "the battle's recording played on another game or from another seed is no match"
