#!/usr/bin/env bash
# Continue gives the turn back whole: a turn-3 game whose human units have all moved ends its turn
# into the turn-4 autosave, which holds every one of them with the new turn's moves (finished only
# where its orders keep it busy, as on patrol); Continue from it selects a stack that can move,
# and it moves.
source "$(dirname "$0")/lib.sh"
use_standin_data

FIXTURE="$E2E_TMP/moved.gam"
# The stand-in early game at turn 3, every unit of the human moved to its last move and done, the
# last one on patrol.
python3 - "$TOLVA_DATA_DIR/SAVE1.GAM" "$FIXTURE" <<'PY'
import struct, sys
import save_layout as L
save = bytearray(open(sys.argv[1], "rb").read())
struct.pack_into("<h", save, L.TURN, 3)
human = L.spend_human_moves(save)
assert len(human) >= 3, human
open(sys.argv[2], "wb").write(save)
PY

printf '%s\n' "wait_screen Main_Screen 10s" "wait 3f" "next_turn" "wait_turn 4 20s" "wait_screen Main_Screen 20s" \
  "wait 3f" "quit" > "$E2E_TMP/end_turn.txt"
run_tolva ZOLAN --headless --load "$FIXTURE" --scenario "$E2E_TMP/end_turn.txt"
expect_rc 0
expect_not_in_file "$LOG" "TIMEOUT on state-aware wait"
cp "$USER_DIR/SAVE9.GAM" "$E2E_TMP/autosave.gam"
python3 - "$FIXTURE" "$E2E_TMP/autosave.gam" <<'PY' || fail "the autosave does not hold the human's new turn"
import struct, sys
import save_layout as L
before, save = (open(p, "rb").read() for p in sys.argv[1:3])
assert struct.unpack_from("<h", save, L.TURN)[0] == 4, "SAVE9.GAM is not the turn-4 autosave"
L.check_human_new_turn(before, save)
PY
pass "the turn-4 autosave holds every unit of the human with its new turn's moves"

# Continue from the main menu, move the selected stack east, Quit through the load screen.
printf '%s\n' "wait_screen Main_Menu_Screen 10s" "key c" "wait_screen Main_Screen 10s" "wait 10f" "right" "wait 30f" \
  "key g" "wait_screen Load_Screen 5s" "wait 5f" "click 60 177" "wait_screen Main_Menu_Screen 5s" "wait 5f" "key q" \
  > "$E2E_TMP/continue_move.txt"
run_tolva ZOLAN --headless --scenario "$E2E_TMP/continue_move.txt"
expect_rc 0
expect_not_in_file "$LOG" "TIMEOUT on state-aware wait"
python3 - "$E2E_TMP/autosave.gam" "$USER_DIR/SAVE9.GAM" <<'PY' || fail "Continue did not give the turn back"
import struct, sys
import save_layout as L
autosave, after = (open(p, "rb").read() for p in sys.argv[1:3])
current = struct.unpack_from("<h", after, L.CURRENT_UNIT)[0]
unit = L.units(after)[current]
assert unit[L.UNIT_OWNER] == 0 and unit[L.UNIT_FINISHED] == 0, f"the selected unit {current} is not the human's to move"
moved = [i for i, (a, b) in enumerate(zip(L.units(autosave), L.units(after)))
         if a[L.UNIT_OWNER] == 0 and a[L.UNIT_SQUARE.slice()] != b[L.UNIT_SQUARE.slice()]]
assert current in moved, f"the selected stack did not move (moved: {moved})"
PY
pass "Continue selects a stack of the human with moves, and it moves"
