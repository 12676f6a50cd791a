#!/usr/bin/env bash
# SIGTERM (as timeout and ctest send it) while a headless game waits in a screen's loop: the small
# spellbook over the main screen. The run ends before the scenario's last wait has run out, with
# the quit request logged, nothing fatal and the continue game unchanged.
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
wait 60s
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
