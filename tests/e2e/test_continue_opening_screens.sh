#!/usr/bin/env bash
# The continue game is written before the turn's opening screens. A turn-3 game whose human units
# have all moved, whose two towns each finish a building and whose summoning spell is one mana from
# paid ends its turn; while the first building's notice waits for the player the game is asked to
# quit (as a closed window asks), or is killed. After the quit the second notice is not shown.
# Either way SAVE9.GAM is the turn-4 game: every unit of the human with its new turn's moves, both
# buildings standing, the spell paid and not yet cast. Continue from it casts the spell once, as
# the turn begins: its unit stands at the summoning point.
source "$(dirname "$0")/lib.sh"
use_standin_data

FIXTURE="$E2E_TMP/opening.gam"
python3 - "$TOLVA_DATA_DIR/SAVE1.GAM" "$TOLVA_DATA_DIR/SPELLDAT.LBX" "$FIXTURE" "$E2E_TMP/spell" <<'PY'
import struct, sys
import save_layout as L
save = bytearray(open(sys.argv[1], "rb").read())
spell, param = L.spell_table(sys.argv[2])
s = L.unstoppable_summoning(spell, param)
struct.pack_into("<h", save, L.TURN, 3)
human = L.spend_human_moves(save)
assert len(human) >= 3, human
cities = struct.unpack_from("<h", save, L.CITY_COUNT)[0]
built = [i for i in range(cities) if save[L.city(i) + L.CITY_OWNER] == 0]
towns = [i for i in built if save[L.city(i) + L.CITY_POPULATION] > 0]
assert len(towns) >= 2, "the stand-in early game has not two human towns: %s" % towns
for i in built:
    at = L.city(i)
    save[at + L.CITY_BUILDINGS + 5] = 0xFF  # not built
    struct.pack_into("<h", save, at + L.CITY_CONSTRUCTION, 5)
    struct.pack_into("<h", save, at + L.CITY_PROD_ACCU, 10000)
L.nearly_pay_human_spell(save, s)
open(sys.argv[3], "wb").write(save)
open(sys.argv[4], "w").write("%d %d\n" % (s, param(s)))
PY
read -r S S_TYPE <"$E2E_TMP/spell"

# The last wait outlasts the run, however fast the frames of the simulated clock pass (a frame
# takes tens of microseconds; the script may take seconds to see the mark on a busy machine): the
# signal ends it.
printf '%s\n' "wait_screen Main_Screen 10s" "wait 3f" "next_turn" "wait 1000000000f" >"$E2E_TMP/end_turn.txt"

# Ends the fixture's turn in the background and sends SIGNAL once the building's notice is up.
end_turn_then() {
  local signal="$1"
  rm -rf "$USER_DIR" "$LOG_DIR"
  run_tolva_until_log "has completed the construction of" "$signal" "the building's notice never came" \
    ZOLAN --headless --load "$FIXTURE" --scenario "$E2E_TMP/end_turn.txt"
}

# SAVE9.GAM is the fixture's turn 4 as the human starts it, each town's building standing (a notice
# was due for each), the spell paid and not cast.
check_turn_4() {
  python3 - "$FIXTURE" "$USER_DIR/SAVE9.GAM" "$S" <<'PY' || fail "$1: the continue game is not the human's turn 4"
import struct, sys
import save_layout as L
before, save = (open(p, "rb").read() for p in sys.argv[1:3])
assert struct.unpack_from("<h", save, L.TURN)[0] == 4, "SAVE9.GAM is of turn %d" % struct.unpack_from("<h", save, L.TURN)[0]
L.check_human_new_turn(before, save)
towns = [i for i in range(struct.unpack_from("<h", before, L.CITY_COUNT)[0])
         if before[L.city(i) + L.CITY_OWNER] == 0 and before[L.city(i) + L.CITY_POPULATION] > 0]
unbuilt = [i for i in towns if struct.unpack_from("b", save, L.city(i) + L.CITY_BUILDINGS + 5)[0] < 0]
assert not unbuilt, "towns %s did not finish their building" % unbuilt
casting = struct.unpack_from("<hhh", save, L.player(0) + L.PLAYER_CASTING)
assert casting[0] == 0 and casting[2] == int(sys.argv[3]), f"the spell is not paid and waiting: {casting}"
PY
}

end_turn_then TERM
[ "$RC" -eq 0 ] || { cat "$ERR" >&2; fail "exit code $RC after the quit in the building's notice"; }
expect_in_file "$LOG" "graphics: quit requested"
expect_not_in_file "$LOG" "is not saved"
expect_not_in_file "$LOG" "[CAST] player=0 spell=$S "
notices=$(grep -F "[BOX] Notify2: " "$LOG" | grep -cF "has completed the construction of" || true)
[ "$notices" -eq 1 ] || fail "$notices building notices shown; after a quit in the first no other is shown"
check_turn_4 "a quit in the building's notice"
pass "a quit in the first of two building notices keeps the human's turn 4 in the continue game and shows no second notice"

end_turn_then KILL
[ "$RC" -ne 0 ] || fail "the game was not killed"
check_turn_4 "a kill in the building's notice"
cp "$USER_DIR/SAVE9.GAM" "$E2E_TMP/autosave.gam"
pass "a kill in the building's notice keeps the human's turn 4 in the continue game"

# Continue: the spell is cast as the turn begins, once; Quit through the load screen writes the
# continue game again.
# The summoning's scene waits for a click, as it does for a spell cast from the book.
printf '%s\n' "wait_screen Main_Menu_Screen 10s" "key c" "wait 90f" "click 160 100" "wait_screen Main_Screen 10s" "wait 10f" "key g" \
  "wait_screen Load_Screen 5s" "wait 5f" "click 60 177" "wait_screen Main_Menu_Screen 5s" "wait 5f" "key q" \
  >"$E2E_TMP/continue.txt"
run_tolva ZOLAN --headless --scenario "$E2E_TMP/continue.txt"
expect_rc 0
expect_not_in_file "$LOG" "TIMEOUT on state-aware wait"
[ "$(grep -cF "[CAST] player=0 spell=$S success=1" "$LOG")" -eq 1 ] || fail "the paid spell was not cast once on Continue"
python3 - "$E2E_TMP/autosave.gam" "$USER_DIR/SAVE9.GAM" "$S_TYPE" <<'PY' || fail "the paid spell did not take effect on its turn"
import struct, sys
import save_layout as L
before, after = (open(p, "rb").read() for p in sys.argv[1:3])
unit_type = int(sys.argv[3])
assert struct.unpack_from("<h", after, L.TURN)[0] == 4, "not the turn the spell was paid on"
count = lambda save: struct.unpack_from("<h", save, L.UNIT_COUNT)[0]
assert count(after) == count(before) + 1, (count(before), count(after))
human = L.player(0)
summon = struct.unpack_from("<hhh", after, human + L.PLAYER_SUMMON_SQUARE)
unit = L.unit(count(after) - 1)
wx, wy, wp, owner = after[unit + L.UNIT_WX:unit + L.UNIT_WX + 4]
assert (owner, after[unit + L.UNIT_TYPE]) == (0, unit_type), (owner, after[unit + L.UNIT_TYPE], unit_type)
assert (wx, wy, wp) == summon, ((wx, wy, wp), summon)
assert struct.unpack_from("<hhh", after, human + L.PLAYER_CASTING) == (0, 0, 0)
PY
pass "Continue casts the paid spell once, on the turn it was paid for"

# A quit that cuts the world turn itself keeps nothing of that turn: the research choice it answers
# with the first candidate is never in a saved game. The same turn 3 with the research finished: the
# quit comes while the big book waits for the choice of the next research.
python3 - "$FIXTURE" "$E2E_TMP/research.gam" <<'PY'
import struct, sys
import save_layout as L
save = bytearray(open(sys.argv[1], "rb").read())
human = L.player(0)
x = struct.unpack_from("<h", save, human + L.PLAYER_RESEARCHING)[0]
assert x > 0 and save[human + L.PLAYER_SPELLS + x - 1] == 3, "the stand-in research spell %d is not on the list" % x
struct.pack_into("<h", save, human + L.PLAYER_RESEARCH_LEFT, 0)
open(sys.argv[2], "wb").write(save)
PY
FIXTURE="$E2E_TMP/research.gam"
rm -rf "$USER_DIR" "$LOG_DIR"
run_tolva_until_log "[RESEARCH] slot=0 field=" TERM "the research choice never came" \
  ZOLAN --headless --load "$FIXTURE" --scenario "$E2E_TMP/end_turn.txt"
[ "$RC" -eq 0 ] || { cat "$ERR" >&2; fail "exit code $RC after the quit in the world turn"; }
expect_in_file "$LOG" "[RESEARCH] chosen slot="
expect_in_file "$LOG" "Do_Autosave: quit requested; the game of turn 4 is not saved"
cmp -s "$TOLVA_DATA_DIR/SAVE9.GAM" "$USER_DIR/SAVE9.GAM" || fail "the continue game changed after a quit in the world turn"
pass "a quit in the world turn keeps the continue game as it was, without the choice the quit made"
