#!/usr/bin/env bash
# A crash (SIGABRT sent while the headless game waits in the main menu, recording and capturing):
# the report on standard error names functions of the program in its back-trace, says where the
# log is and which recording and capture are not whole; the log holds the crash line once and the
# unfinished files, and the program dies by the signal; with standard error a full pipe nobody
# reads, it still does, its report in the log.
source "$(dirname "$0")/lib.sh"
use_standin_data
# The real clock: the scenario's last wait, a day, still runs when the signal comes.
export TOLVA_SIMULATED_CLOCK=0

printf '%s\n' "wait_screen Main_Menu_Screen 10s" "wait 1440m" >"$E2E_TMP/menu.txt"
set +e
REC="$E2E_TMP/crash.rpl"
CAP="$E2E_TMP/capture"
timeout "$E2E_RUN_LIMIT" "$TOLVA_BIN" ZOLAN --headless --scenario "$E2E_TMP/menu.txt" --record "$REC" \
  --capture "$CAP" --capture-fps 1 >"$E2E_TMP/stdout" 2>"$E2E_TMP/stderr" &
pid=$!
wait_for_log "$pid" "wait 86400000 ms" "the main menu never waited" "$E2E_TMP/stderr"
signal_tolva "$pid" ABRT "$E2E_TMP/stderr"
wait "$pid"
RC=$?
set -e
ERR="$E2E_TMP/stderr"
# timeout passes on the signal's exit status: 128 + 6.
[ "$RC" -eq 134 ] || { cat "$ERR" >&2; fail "exit code $RC, expected death by SIGABRT (134)"; }
expect_in_file "$ERR" "[stu-brak] SIGABRT (abort / failed assertion)"
expect_in_file "$ERR" "[stu-brak] the log of this run: $LOG"
grep -qE "tolva\([A-Za-z0-9_]*(Tolva_Main|Screen_Control|KEL_main)[A-Za-z0-9_]*\+0x" "$ERR" ||
  { cat "$ERR" >&2; fail "the back-trace names no function of the program"; }
[ "$(grep -c "SIGABRT" "$LOG")" -eq 1 ] || fail "the log does not hold exactly one crash line: $(grep SIGABRT "$LOG")"
grep -q "\[FATAL\].*SIGABRT" "$LOG" || fail "the crash line is not FATAL"
pass "a crash report names the program's functions and the log, and the log holds one crash line"
for note in "Tolva: recording $REC is not whole" "Tolva: the capture in '$CAP' is not whole"; do
  grep -A2 -F "[stu-brak] the log of this run: " "$ERR" | grep -xF "$note" >/dev/null ||
    { cat "$ERR" >&2; fail "the crash report does not say '$note' after the log"; }
  grep -F "[ERROR]" "$LOG" | grep -F "$note" >/dev/null || fail "the log does not say '$note'"
done
pass "a crash report says which recording and capture are not whole"

# A crash while standard error is a pipe nobody reads, all but full, and no quit is pending (a
# traced run's draws fill it so): the log holds the crash line and the recording left unfinished,
# and the program dies by the signal instead of waiting for a reader. The pipe keeps room for the
# report's first lines and a few pages more, while each of the back-trace's lines for the program's
# own frames is longer than that (they begin with the name it was started by, made long here):
# standard error is given such a line only in pieces it takes at once. Killed, not sent SIGTERM, at
# the run's limit, since a quit signal would end a wait on standard error.
FIFO="$E2E_TMP/stderr.fifo"
mkfifo "$FIFO"
exec 7<>"$FIFO" # the pipe's reader, which never reads
REC="$E2E_TMP/full.rpl"
LONG_NAME="$TOLVA_BIN$(printf '/.%.0s' $(seq 40000))"
set +e
timeout -s KILL "$E2E_RUN_LIMIT" bash -c 'exec -a "$0" "$TOLVA_BIN" "$@"' "$LONG_NAME" ZOLAN --headless \
  --scenario "$E2E_TMP/menu.txt" --record "$REC" >"$E2E_TMP/stdout" 2>"$FIFO" 7<&- &
pid=$!
wait_for_log "$pid" "wait 86400000 ms" "the main menu never waited"
fill_pipe $((4 * 4096))
signal_tolva "$pid" ABRT
# The crash ends the run at once: a report that waits on standard error is failed here, in seconds,
# not at the run's limit.
running() { case "$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null)" in "" | Z) return 1 ;; esac; }
for _ in $(seq 300); do running && sleep 0.1 || break; done
! running || kill_tolva_left "$pid"
wait "$pid"
RC=$?
set -e
exec 7<&-
[ "$RC" -eq 134 ] || fail "exit code $RC after SIGABRT with standard error a full pipe, expected death by SIGABRT (134)"
grep -q "\[FATAL\].*SIGABRT (abort / failed assertion)" "$LOG" || fail "the log holds no crash line"
grep -F "[ERROR]" "$LOG" | grep -F "Tolva: recording $REC is not whole" >/dev/null || fail "the log does not say the recording is not whole"
pass "a crash with standard error a full pipe nobody reads ends by its signal, its report in the log"
