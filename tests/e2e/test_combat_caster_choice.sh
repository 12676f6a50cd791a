#!/usr/bin/env bash
# In a window (Xvfb): a battle where the active unit is a hero who casts while the wizard still may.
# On the stand-in fixture COMBAT_CASTING.GAM with the hero Baxo joined to the resumed stack and given
# spells and skill, the stack attacks, the hero (the first active unit) presses Spell and is asked who
# casts; Esc closes the box without a cast, a second Spell asks again, Auto ends the battle and the
# game is left. The box lists the wizard, the hero and Cancel: the run ends by itself with exit
# code 0 and a battle decided.
source "$(dirname "$0")/lib.sh"

export ASAN_OPTIONS=detect_leaks=0
use_standin_data
use_fixture_game COMBAT_CASTING.GAM

python3 - "$USER_DIR/SAVE9.GAM" <<'PY' || fail "the fixture could not be prepared"
import struct, sys
import save_layout as L
path = sys.argv[1]
save = bytearray(open(path, "rb").read())
stack = bytes(save[L.UNIT_SQUARE.slice(L.unit(struct.unpack_from("<h", save, L.CURRENT_UNIT)[0]))])
hero_slot = L.player(0) + L.PLAYER_HEROES
hero_unit = struct.unpack_from("<h", save, hero_slot + L.HERO_SLOT_UNIT)[0]
assert hero_unit >= 0 and save[L.unit(hero_unit) + L.UNIT_HERO_SLOT] == 0, "the human's first hero slot holds no hero"
save[L.UNIT_SQUARE.slice(L.unit(hero_unit))] = stack
hero = L.HEROES + save[L.unit(hero_unit) + L.UNIT_TYPE] * L.HERO_SIZE
save[hero + L.HERO_CASTING_SKILL] = 20
for i, spell in enumerate((128, 11, 47, 5)):
    save[hero + L.HERO_SPELLS + i] = spell
open(path, "wb").write(save)
PY

cat >"$E2E_TMP/caster.txt" <<'SCN'
wait_screen Main_Screen 10m
wait 10f
right
wait_screen Combat_Screen 10m
wait 20f
key s
wait 20f
escape
wait 10f
key s
wait 20f
escape
wait 10f
key a
wait_screen Main_Screen 10m
wait 20f
quit
SCN
run_tolva_windowed ZOLAN --continue --seed1 7 --scenario "$E2E_TMP/caster.txt"
expect_rc 0
expect_not_in_file "$LOG" "[FATAL"
n=$(grep -c "\[BOX\] Selection_Box: Who Will Cast" "$LOG" || true)
[ "$n" -eq 2 ] || fail "the box asking who casts was shown $n times, not twice"
expect_in_file "$LOG" "Combat_Screen: player 0 against 5: winner"
pass "a hero who may cast in battle is asked about twice, and the battle runs to its end"
