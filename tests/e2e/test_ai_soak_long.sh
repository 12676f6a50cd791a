#!/usr/bin/env bash
# A long computer-run game: the soak world played TOLVA_SOAK_LONG_TURNS world turns (500 by
# default) twice from one seed, the human's wizard played as a fifth computer wizard (its research,
# offers, lairs and items answered by the computer's rules, so no research, offer or lair box ever
# opens). Each run exits 0 with one "[SOAK] turn=" line per turn (or up to a "[SOAK] game end"
# line), no integrity fault, no timed-out wait; the last autosave (every fourth turn) holds a sane
# world (soak_check.py): live units on the map with valid types, treasuries in range, the computer
# players' targets and countdowns in range, and every wizard, the human's included, with a known
# strategy and hostilities and its fortress unless banished, eliminated or the game ended. Both
# runs leave the same autosave byte for byte.
source "$(dirname "$0")/lib.sh"
use_standin_data

TURNS="${TOLVA_SOAK_LONG_TURNS:-500}"
long_soak_run() {  # run number
  run_soak_world 5 "$TURNS" --seed 31 --landsize 1 --magic 1 --difficulty 2 --opponents 4 --wizard 0 --race 8 --banner 0
  expect_rc 0
  for bad in "[INTEGRITY]" "Near Allocation too large" "TIMEOUT on state-aware wait" "[RESEARCH] slot=" \
    "Hire_Hero_Popup:" "Hire_Merc_Popup:" "Merchant_Popup:" "[LAIR] You have found"; do
    expect_not_in_file "$LOG" "$bad"
  done
  python3 "$(dirname "$0")/soak_check.py" "$OUT" "$USER_DIR/SAVE9.GAM" "$START" "$TURNS" >"$E2E_TMP/check$1.txt" ||
    { cat "$E2E_TMP/check$1.txt" >&2; fail "run $1: the long soak's autosave is not sane"; }
  cp "$USER_DIR/SAVE9.GAM" "$E2E_TMP/save$1.gam"
  cp "$WORLD" "$E2E_TMP/world$1.gam"
  rm -rf "$USER_DIR" "$LOG_DIR"
}

long_soak_run 1
long_soak_run 2
cmp -s "$E2E_TMP/world1.gam" "$E2E_TMP/world2.gam" || fail "tolva_worldgen made two different worlds from one seed"
cmp -s "$E2E_TMP/save1.gam" "$E2E_TMP/save2.gam" || fail "the two long runs' SAVE9.GAM differ"
cat "$E2E_TMP/check1.txt"
pass "up to $TURNS computer-run turns twice from one seed: a sane world, the same last autosave"
