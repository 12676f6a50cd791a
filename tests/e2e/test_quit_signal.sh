#!/usr/bin/env bash
# SIGTERM (as timeout and ctest send it) while a headless game waits in a screen's loop: the small
# spellbook over the main screen. The run ends before the scenario's last wait (a day) has run out,
# with the quit request logged, nothing fatal and the continue game unchanged.
source "$(dirname "$0")/lib.sh"
use_standin_data
use_fixture_game CAPITAL_UNITS.GAM
# The real clock: the scenario's last wait still runs when the signal comes.
export TOLVA_SIMULATED_CLOCK=0

cat >"$E2E_TMP/book.txt" <<'EOF'
wait_screen Main_Screen 10s
wait 10f
key s
wait_screen Spellbook_Screen 5s
wait 5f
move 161 101
wait 1440m
EOF
# The run writes a profile (TOLVA_PERF), whose name a pipe takes before the end: the pipe is left
# as it is and the profile is not put in place, which is said once, in the log too, as the profile
# is written while the log is open.
PROFILE="$E2E_TMP/profile.fwv"
TOLVA_PERF="$PROFILE" BEFORE_SIGNAL='mkfifo "$PROFILE"' run_tolva_until_log "move (161, 101)" TERM \
  "the spellbook never waited" ZOLAN --headless --continue --scenario "$E2E_TMP/book.txt"
[ "$RC" -eq 0 ] || { cat "$ERR" >&2; fail "exit code $RC after SIGTERM in the spellbook"; }
expect_in_file "$LOG" "graphics: quit requested"
expect_not_in_file "$LOG" "[FATAL"
expect_not_in_file "$LOG" "Scenario complete"
cmp -s "$FIXTURE" "$USER_DIR/SAVE9.GAM" || fail "the continue game changed"
pass "SIGTERM in the small spellbook ends the headless game (exit 0)"
refusal="\"$PROFILE\" is not a regular file (a named pipe); it is left as it is"
[ "$(grep -F "[ERROR]" "$LOG" | grep -cF "$refusal")" -eq 1 ] ||
  fail "the log does not name the pipe under the profile's name once"
[ "$(grep -cxF "Tolva: could not write \"$PROFILE\": $refusal" "$ERR")" -eq 1 ] && [ "$(grep -cF "$PROFILE" "$ERR")" -eq 1 ] ||
  { cat "$ERR" >&2; fail "standard error does not say the pipe under the profile's name once"; }
[ -p "$PROFILE" ] && ! compgen -G "$PROFILE.tmp.*" >/dev/null || fail "the pipe was touched or the profile's temporary left"
pass "a pipe put under the profile's name during the run is left as it is, said once in the log and on standard error"

# One SIGTERM, sent to the process as kill sends it, ends a run whose standard error is a pipe
# nobody reads, while its --seed1 traces fill that pipe: once the quit is pending, a line the pipe
# cannot take at once is left out (the log keeps it), so the run reaches its quit. The pipe is read
# until the world is being made (its traces name the landmasses' source), then no more: wherever
# the clone lies (the traced lines name their source files by the paths the build gave them, so a
# longer path fills the pipe sooner) and however fast the build, the signal comes while the world
# is made, and the quit is said in the log all the same (at a longer path the draws fill the log's
# ring between two event passes; a full ring is covered at any path by the unit tests). The
# simulated clock: the grace after the quit counts the game's frames, not the machine's speed.
FIFO="$E2E_TMP/stderr.fifo"
TAKEN="$E2E_TMP/stderr.taken"
mkfifo "$FIFO"
exec 7<>"$FIFO" # the pipe's reader, which stops reading
set +e
TOLVA_SIMULATED_CLOCK=1 timeout -k 10 "$E2E_RUN_LIMIT" "$TOLVA_BIN" ZOLAN --headless --seed1 99 \
  --scenario "$TOLVA_SOURCE_DIR/tests/scenarios/new_game_preset.txt" >"$E2E_TMP/stdout" 2>"$FIFO" 7<&- &
pid=$!
python3 - "$pid" "$E2E_RUN_LIMIT" "$TAKEN" <<'PY'
import array, fcntl, os, select, sys, termios, time
pid, limit, taken = int(sys.argv[1]), float(sys.argv[2]), sys.argv[3]
size = fcntl.fcntl(7, fcntl.F_GETPIPE_SZ)
deadline = time.monotonic() + limit
def running():
    return os.path.exists(f"/proc/{pid}") and time.monotonic() < deadline
with open(taken, "wb") as kept:
    tail = b""
    while running():
        if not select.select([7], [], [], 0.1)[0]:
            continue
        piece = os.read(7, 65536)
        kept.write(piece)
        if b"/worldgen/Landmasses.cpp:" in tail + piece:
            break
        tail = piece[-64:]
    else:
        sys.exit("the run never began to make its world")
held = array.array("i", [0])
while running():
    fcntl.ioctl(7, termios.FIONREAD, held)
    if held[0] >= size // 2:
        sys.exit(0)
    time.sleep(0.05)
sys.exit(f"the run's traces never filled its standard error ({held[0]} of {size} bytes)")
PY
[ $? -eq 0 ] || { kill "$pid"; wait "$pid"; fail "the traced run never filled half its standard error while making its world"; }
signal_tolva "$pid" TERM
wait "$pid"
RC=$?
set -e
# What the pipe still holds was taken too.
python3 - "$TAKEN" <<'PY'
import fcntl, os, sys
fcntl.fcntl(7, fcntl.F_SETFL, fcntl.fcntl(7, fcntl.F_GETFL) | os.O_NONBLOCK)
with open(sys.argv[1], "ab") as kept:
    try:
        while piece := os.read(7, 65536):
            kept.write(piece)
    except BlockingIOError:
        pass
PY
exec 7<&-
[ "$RC" -eq 0 ] || fail "exit code $RC after one SIGTERM with standard error a full pipe"
expect_in_file "$LOG" "graphics: quit requested"
expect_not_in_file "$LOG" "a second quit signal"
# The quit said is the signal's: the scenario's own quit, which says the same, never came.
expect_not_in_file "$LOG" "Scenario complete"
! grep -q "\] t=[0-9]* ms quit$" "$LOG" || fail "the run went on to the scenario's own quit: the signal's quit was not taken"
# The log keeps the draws traced past the full pipe, which the pipe did not take.
[ "$(grep -c "\[RNG-CALL\]" "$LOG")" -gt "$(grep -c "^\[RNG-CALL\]" "$TAKEN")" ] ||
  fail "the log does not keep the draws traced past the full pipe"
pass "one SIGTERM ends a traced run whose standard error is a pipe nobody reads"
