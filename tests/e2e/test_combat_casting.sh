#!/usr/bin/env bash
# Casting in battle, on the stand-in fixture COMBAT_CASTING.GAM (the continue game with a neutral
# unit one square east of the resumed stack, the human knowing one spell, a battle-wide enchantment,
# with mana and skill to spare): the stack attacks, the human opens the combat book, casts the spell
# of its first slot, presses Spell again (once a turn), Esc, then Auto to the end of the battle, and
# leaves through Game and Quit. The human paid once, the spell's price times the distance factor
# over 10, and the battle was decided.
source "$(dirname "$0")/lib.sh"
use_standin_data
use_fixture_game COMBAT_CASTING.GAM
cp "$USER_DIR/SAVE9.GAM" "$E2E_TMP/before.gam"

run_tolva ZOLAN --headless --continue --seed1 7 --scenario "$TOLVA_SOURCE_DIR/tests/scenarios/combat_casting.txt"
expect_rc 0
expect_not_in_file "$LOG" "[FATAL"
expect_not_in_file "$LOG" "TIMEOUT on state-aware wait"
expect_in_file "$LOG" "Combat_Screen: player 0 against 5"
expect_in_file "$LOG" "[COMBAT] book slot 0 spell "
expect_in_file "$LOG" "[CAST] caster 20 (player 0) casts spell "
expect_only_standin_compat_warning "$LOG"
pass "the human cast from the combat book and the battle ran to its end"

python3 - "$E2E_TMP/before.gam" "$USER_DIR/SAVE9.GAM" "$TOLVA_DATA_DIR/SPELLDAT.LBX" "$LOG" <<'PY' \
  || fail "the casting was not paid once at the price the distance gives, or the battle was not decided"
import re, struct, sys
import save_layout as L
before, after = (open(p, "rb").read() for p in sys.argv[1:3])
lbx = open(sys.argv[3], "rb").read()
log = open(sys.argv[4], errors="replace").read()

casts = re.findall(r"\[CAST\] caster (\d+) \(player 0\) casts spell (\d+) \(([^)]*)\)", log)
assert len(casts) == 1, ("the human's casts", casts)
spell = int(casts[0][1])
entry = struct.unpack_from("<I", lbx, 8)[0]
count, size = struct.unpack_from("<HH", lbx, entry)
record = entry + 4 + size * spell
spell_type, realm, place = lbx[record + 21], lbx[record + 23], struct.unpack_from("<b", lbx, record + 24)[0]
cost = struct.unpack_from("<h", lbx, record + 26)[0]
assert spell_type == 10 and place == -1, ("not a battle-wide enchantment cast in battle only", spell, spell_type, place)
assert len(re.findall(r"\[CAST\] wizard 0 paid ", log)) == 1, "the human paid more than once"

units = lambda save: [L.unit(i) for i in range(struct.unpack_from("<h", save, L.UNIT_COUNT)[0])]
neutral = [u for u in units(before) if before[u + L.UNIT_OWNER] == 5 and before[u + L.UNIT_WP] < 2]
stack = [u for u in units(before) if before[u + L.UNIT_OWNER] == 0 and before[L.UNIT_SQUARE.slice(u)] == before[L.UNIT_SQUARE.slice(L.unit(0))]]
square = tuple(before[L.UNIT_SQUARE.slice(L.unit(0))])
battle = ((square[0] + 1) % L.WORLD_WIDTH, square[1], square[2])
assert any(tuple(before[L.UNIT_SQUARE.slice(u)]) == battle for u in neutral), "no neutral unit east of the resumed stack"
fortress = before[L.FORTRESS_SQUARE.slice(L.fortress(0))]
if fortress[2] != battle[2]:
    distance = 30
else:
    dx = abs(fortress[0] - battle[0])
    distance = max(min(dx, L.WORLD_WIDTH - dx), abs(fortress[1] - battle[1]))
factor = 5 if distance == 0 else 10 + 5 * sum(distance > t for t in (5, 10, 15, 20))
mana = lambda save: struct.unpack_from("<h", save, L.player(0) + L.PLAYER_MANA)[0]
fell = mana(before) - mana(after)
assert fell == cost * factor // 10, ("mana fell", fell, "cost", cost, "factor", factor)

winner = re.findall(r"Combat_Screen: player 0 against 5: winner (-?\d+)", log)
assert winner and int(winner[-1]) in (0, 5), ("no winner", winner)
standing = lambda save, owner: [u for u in units(save) if save[u + L.UNIT_OWNER] == owner and tuple(save[L.UNIT_SQUARE.slice(u)]) == battle]
if int(winner[-1]) == 0:
    assert not standing(after, 5), "the human won but a neutral unit still holds the square"
    assert standing(after, 0), "the human won but none of his units stands on the square"
else:
    assert standing(after, 5) and not standing(after, 0), "the neutral side won but does not hold the square alone"
print("spell %d (%s) cost %d at factor %d: mana %d -> %d; winner %s" % (spell, casts[0][2], cost, factor, mana(before), mana(after), winner[-1]))
PY
pass "the human paid the spell's price times the distance factor over 10, once, and the battle was decided"
