#!/usr/bin/env bash
# Two small worlds at the easiest difficulty played headless with every wizard computer-run, as the
# soak plays its own world, the human's wizard played as a computer wizard: its research is chosen
# by the computer's rule, so no research box ever opens. In the first, the human's wizard learns
# the spell it researched and goes on researching without a box, and every turn is played. In the
# second, raiders set beside the human's undefended only city take it: the human's wizard is
# eliminated, and soak_check.py accepts a wizard without its fortress exactly when its records say
# it was eliminated or banished.
source "$(dirname "$0")/lib.sh"
use_standin_data

CHECK="$(dirname "$0")/soak_check.py"
WORLD_OPTIONS=(--landsize 0 --magic 1 --difficulty 0 --opponents 4 --wizard 0 --race 8 --banner 0)

soak_small_world() {  # world seed, turns
  run_soak_world 5 "$2" --seed "$1" "${WORLD_OPTIONS[@]}"
  expect_rc 0
  for bad in "[INTEGRITY]" "Near Allocation too large" "TIMEOUT on state-aware wait" "[RESEARCH] slot="; do
    expect_not_in_file "$LOG" "$bad"
  done
  python3 "$CHECK" "$OUT" "$USER_DIR/SAVE9.GAM" "$START" "$2" >"$E2E_TMP/check.txt" ||
    { cat "$E2E_TMP/check.txt" >&2; fail "world $1: the turn lines or the autosave are not sane"; }
  cat "$E2E_TMP/check.txt"
}

soak_small_world 17 136
expect_in_file "$LOG" "[RESEARCH] learned spell=17 researched=1"
rm -rf "$USER_DIR" "$LOG_DIR"

# The human's capital without its units, and beside it four copies of neutral garrison units:
# raiders at its door in the first world turn.
cat >"$E2E_TMP/raiders.py" <<'PY'
import struct, sys
import save_layout as L
world = bytearray(open(sys.argv[1], "rb").read())
units = struct.unpack_from("<h", world, L.UNIT_COUNT)[0]
capital = L.city(0)
assert world[capital + L.CITY_OWNER] == 0, "city 0 is not the human's"
x, y, plane = world[L.CITY_SQUARE.slice(capital)]
for i in range(units):
    if world[L.unit(i) + L.UNIT_OWNER] == 0:
        world[L.unit(i) + L.UNIT_OWNER] = 0xFF  # dead
raiders = [i for i in range(units) if world[L.unit(i) + L.UNIT_OWNER] == 5][:4]
assert raiders, "no neutral unit to copy"
for i in raiders:
    record = bytearray(world[L.unit(i):L.unit(i) + L.UNIT_SIZE])
    record[L.UNIT_SQUARE.slice(0)] = bytes([x + 1, y, plane])
    world[L.unit(units):L.unit(units) + L.UNIT_SIZE] = record
    units += 1
struct.pack_into("<h", world, L.UNIT_COUNT, units)
open(sys.argv[1], "wb").write(world)
PY
SOAK_WORLD_EDIT="$E2E_TMP/raiders.py" soak_small_world 6 40
expect_in_file "$LOG" "Conquest_Animation: wizard 0 falls to player 5"
expect_in_file "$E2E_TMP/check.txt" "eliminated: 0"

# The checker itself: wizard 1 still holds cities, so without its fortress it must be casting the
# Spell of Return.
python3 - "$USER_DIR/SAVE9.GAM" "$E2E_TMP/lost.gam" "$E2E_TMP/banished.gam" <<'PY'
import struct, sys
import save_layout as L

save = bytearray(open(sys.argv[1], "rb").read())
save[L.fortress(1) + L.FORTRESS_ACTIVE] = 0
open(sys.argv[2], "wb").write(save)
struct.pack_into("<h", save, L.player(1) + L.PLAYER_CASTING_SPELL, 214)
open(sys.argv[3], "wb").write(save)
PY
! python3 "$CHECK" "$OUT" "$E2E_TMP/lost.gam" "$START" 40 >"$E2E_TMP/lost.txt" ||
  fail "a wizard with cities and no fortress, not banished, passed the check"
expect_in_file "$E2E_TMP/lost.txt" "wizard 1 has no fortress"
python3 "$CHECK" "$OUT" "$E2E_TMP/banished.gam" "$START" 40 >"$E2E_TMP/banished.txt" ||
  { cat "$E2E_TMP/banished.txt" >&2; fail "a banished wizard failed the check"; }
expect_in_file "$E2E_TMP/banished.txt" "banished: 1, eliminated: 0"
pass "two small computer-run worlds: every turn played, a fallen wizard told from a lost fortress"
