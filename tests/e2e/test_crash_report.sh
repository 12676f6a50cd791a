#!/usr/bin/env bash
# A crash (SIGABRT sent while the headless game waits in the main menu, recording and capturing):
# the report on standard error names functions of the program in its back-trace, says where the
# log is and which recording and capture are not whole; the log holds the crash line once and the
# unfinished files, and the program dies by the signal.
source "$(dirname "$0")/lib.sh"
use_standin_data
# The real clock: the scenario's last wait still runs when the signal comes.
export TOLVA_SIMULATED_CLOCK=0

printf '%s\n' "wait_screen Main_Menu_Screen 10s" "wait 60s" >"$E2E_TMP/menu.txt"
set +e
REC="$E2E_TMP/crash.rpl"
CAP="$E2E_TMP/capture"
timeout "$E2E_RUN_LIMIT" "$TOLVA_BIN" ZOLAN --headless --scenario "$E2E_TMP/menu.txt" --record "$REC" \
  --capture "$CAP" --capture-fps 1 >"$E2E_TMP/stdout" 2>"$E2E_TMP/stderr" &
pid=$!
wait_for_log "$pid" "wait 60000 ms" "the main menu never waited"
signal_tolva "$pid" ABRT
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
  grep -A2 -F "[stu-brak] the log of this run: " "$ERR" | grep -qxF "$note" ||
    { cat "$ERR" >&2; fail "the crash report does not say '$note' after the log"; }
  grep -F "[ERROR]" "$LOG" | grep -qF "$note" || fail "the log does not say '$note'"
done
pass "a crash report says which recording and capture are not whole"
