#!/usr/bin/env bash
# A long computer-run game: the soak world played TOLVA_SOAK_LONG_TURNS world turns (500 by
# default) once. The run exits 0 with one "[SOAK] turn=" line per turn (or up to a "[SOAK] game
# end" line), no integrity fault, no timed-out wait; the last autosave (every fourth turn) holds a
# sane world (soak_check.py): live units on the map with valid types, treasuries in range, the
# computer players' targets and countdowns in range, and every wizard, the human's included, with a
# known strategy and hostilities and its fortress unless banished, eliminated or the game ended.
source "$(dirname "$0")/lib.sh"
use_standin_data

TURNS="${TOLVA_SOAK_LONG_TURNS:-500}"
run_soak_world 5 "$TURNS" --seed 31 --landsize 1 --magic 1 --difficulty 2 --opponents 4 --wizard 0 --race 8 --banner 0
expect_rc 0
for bad in "[INTEGRITY]" "Near Allocation too large" "TIMEOUT on state-aware wait"; do
  expect_not_in_file "$LOG" "$bad"
done
python3 "$(dirname "$0")/soak_check.py" "$OUT" "$USER_DIR/SAVE9.GAM" "$START" "$TURNS" ||
  fail "the long soak's autosave is not sane"
pass "up to $TURNS computer-run turns: a sane world in the last autosave"
