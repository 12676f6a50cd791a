#!/usr/bin/env bash
# In a window (Xvfb): leaving the game while it waits for the human to steer his Magic Vortex. On the
# stand-in fixture COMBAT_CASTING.GAM with the vortex the one spell the human knows, and skill and
# mana to cast it, the stack attacks, the wizard casts the vortex on the field and every unit is done;
# the next battle turn waits for the vortex's step, and the scenario quits there. The wait ends with
# the quit: the run ends by itself with exit code 0, the battle left as a flight.
source "$(dirname "$0")/lib.sh"

export ASAN_OPTIONS=detect_leaks=0
use_standin_data
use_fixture_game COMBAT_CASTING.GAM

python3 - "$USER_DIR/SAVE9.GAM" <<'PY' || fail "the fixture could not be prepared"
import struct, sys
import save_layout as L
VORTEX = 105
path = sys.argv[1]
save = bytearray(open(path, "rb").read())
human = L.player(0)
save[L.PLAYER_SPELLS.slice(human)] = bytes(L.PLAYER_SPELLS.width)
save[human + L.PLAYER_SPELLS + VORTEX - 1] = 2
struct.pack_into("<h", save, human + L.PLAYER_MANA, 30000)
struct.pack_into("<i", save, human + L.PLAYER_CASTING_SKILL, 4000000)
struct.pack_into("<h", save, human + L.PLAYER_SKILL_LEFT, 30000)
struct.pack_into("<h", save, human + L.PLAYER_NOMINAL_SKILL, 30000)
open(path, "wb").write(save)
PY

{
  printf '%s\n' "wait_screen Main_Screen 10m" "wait 10f" right "wait_screen Combat_Screen 10m" "wait 20f" "key s" "wait 20f" \
    "click 90 37" "wait 30f" "click 150 110" "wait 60f"
  for i in 1 2 3 4 5 6; do printf '%s\n' "key d" "wait 10f"; done
  printf '%s\n' "wait 200f" quit
} >"$E2E_TMP/vortex.txt"
run_tolva_windowed ZOLAN --continue --seed1 7 --scenario "$E2E_TMP/vortex.txt"
expect_rc 0
expect_in_file "$LOG" "[CAST] caster 20 (player 0) casts spell 105"
expect_in_file "$LOG" "Vortex_Move_Screen: vortex 0 at"
grep -m 1 "Vortex_Move_Screen: vortex 0\|Automation Driver\] t=[0-9]* ms quit" "$LOG" | grep Vortex_Move_Screen >/dev/null ||
  fail "the quit came before the vortex waited for its step"
expect_not_in_file "$LOG" "[FATAL"
expect_in_file "$LOG" "Combat_Screen: player 0 against 5: winner"
pass "a quit while the human's vortex waits for its step ends the game"
