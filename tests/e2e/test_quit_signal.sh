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
run_tolva_until_log "move (161, 101)" TERM "the spellbook never waited" ZOLAN --headless --continue --scenario "$E2E_TMP/book.txt"
[ "$RC" -eq 0 ] || { cat "$ERR" >&2; fail "exit code $RC after SIGTERM in the spellbook"; }
expect_in_file "$LOG" "graphics: quit requested"
expect_not_in_file "$LOG" "[FATAL"
expect_not_in_file "$LOG" "Scenario complete"
cmp -s "$FIXTURE" "$USER_DIR/SAVE9.GAM" || fail "the continue game changed"
pass "SIGTERM in the small spellbook ends the headless game (exit 0)"
