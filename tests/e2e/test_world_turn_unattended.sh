#!/usr/bin/env bash
# What a world turn puts before the player ends by itself while a headless script only waits: from
# the stand-in turn-40 game with its computer wizards met anew, who ask for audiences to greet the
# human at the end of turn, a script that just ends four turns reaches turn 44 with no wait of the
# script timing out on the simulated clock, and the turn-44 autosave is written.
source "$(dirname "$0")/lib.sh"
use_standin_data

SCENARIO="$(cd "$(dirname "$0")/../scenarios" && pwd)/world_turns_unattended.txt"
GAME="$TOLVA_DATA_DIR/fixtures/CAPITAL_UNITS.GAM"
[ -f "$GAME" ] || fail "no fixture game at $GAME"
# The wizards the human has met, their first meetings not yet marked.
FIXTURE="$E2E_TMP/met_anew.gam"
met_anew "$GAME" "$FIXTURE"

OUT="$E2E_TMP/stdout"
ERR="$E2E_TMP/stderr"
set +e
timeout -k 10 "$E2E_RUN_LIMIT" "$TOLVA_BIN" ZOLAN --headless --load "$FIXTURE" --scenario "$SCENARIO" >"$OUT" 2>"$ERR"
RC=$?
set -e
# A run past its limit ends by timeout's SIGTERM (124) or, should that not end it, its SIGKILL (137).
case "$RC" in 124 | 137) fail "four ends of turn did not end within $E2E_RUN_LIMIT s" ;; esac
expect_rc 0
expect_in_file "$LOG" "[DIPLOMACY] audience with player"
expect_not_in_file "$LOG" "TIMEOUT on state-aware wait"
python3 - "$USER_DIR/SAVE9.GAM" <<'PY' || fail "the autosave of turn 44 was not written"
import struct, sys
import save_layout
turn = struct.unpack_from("<h", open(sys.argv[1], "rb").read(), save_layout.TURN)[0]
assert turn == 44, f"SAVE9.GAM holds turn {turn}, not 44"
PY
pass "four world turns from the turn-40 game end by themselves and autosave turn 44"
