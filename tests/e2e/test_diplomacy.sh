#!/usr/bin/env bash
# Wizards treat with the human at the end of a turn. From the stand-in SAVE9.GAM at turn 43 with the
# human's units on patrol and both wizards met anew this turn (the game has them greeted long ago),
# one end of turn greets: each wizard met opens an audience with its greeting (15 + its
# personality), clicked through, and the autosave of turn 44 records both greetings done, no order
# left pending and the fixture's cities. Then a border dispute: with the game's own first meetings,
# under a Wizard Pact with wizard 1, with a unit of the human beside wizard 1's city, five ends of
# turn bring no greeting, its complaint (73) and then the broken pact (5), and the autosave of turn
# 48 holds no treaty and the broken pact's mark in both records. With the pool guards on, neither
# run logs an integrity fault.
source "$(dirname "$0")/lib.sh"
use_standin_data

FIXTURE="$E2E_TMP/diplomacy.gam"
DISPUTE="$E2E_TMP/border_dispute.gam"

python3 - "$TOLVA_DATA_DIR/SAVE9.GAM" "$FIXTURE" "$DISPUTE" <<'PY'
import struct, sys
import save_layout
source, fixture, dispute = sys.argv[1:4]
PLAYERS = save_layout.PLAYERS
save = bytearray(open(source, "rb").read())
num_players, cities = struct.unpack_from("<h", save, save_layout.NUM_PLAYERS)[0], struct.unpack_from("<h", save, save_layout.CITY_COUNT)[0]
assert num_players == 3, num_players
struct.pack_into("<h", save, save_layout.TURN, 43)
# Every unit of the human finished and on patrol, so only the next-turn key ends a turn, and every
# city of his with as many farmers as people, so no starvation question holds a turn.
human = save_layout.park_human_units(save)
assert human, "the stand-in game has no unit of the human"
for c in range(cities):
    city = save_layout.city(c)
    if save[city + save_layout.CITY_OWNER] == 0:
        save[city + save_layout.CITY_FARMERS] = save[city + save_layout.CITY_POPULATION]
for k in (1, 2):
    assert save[PLAYERS + save_layout.PLAYER_CONTACTED + k] == 1, f"the human has not met wizard {k}"
    assert save[PLAYERS + save_layout.PLAYER_FIRST_CONTACT + k] == 2, f"wizard {k}'s greeting is not done"
    assert save[PLAYERS + save_layout.PLAYER_PENDING_ORDER + k] == 0, f"wizard {k} already holds an order"
# Both wizards met this turn: their first meetings not yet marked.
met = bytearray(save)
for k in (1, 2):
    met[PLAYERS + save_layout.PLAYER_FIRST_CONTACT + k] = 0
open(fixture, "wb").write(met)

# A Wizard Pact with wizard 1 in both records and the human's first unit two squares east of
# wizard 1's city, on its plane.
save[PLAYERS + save_layout.PLAYER_TREATY + 1] = save[save_layout.player(1) + save_layout.PLAYER_TREATY + 0] = 1
city = next(save_layout.city(c) for c in range(cities) if save[save_layout.city(c) + save_layout.CITY_OWNER] == 1)
unit = save_layout.unit(human[0])
save[unit + save_layout.UNIT_WX], save[unit + save_layout.UNIT_WY], save[unit + save_layout.UNIT_WP] = (save[city + save_layout.CITY_WX] + 2) % 60, save[city + save_layout.CITY_WY], save[city + save_layout.CITY_WP]
open(dispute, "wb").write(save)
PY

# Ends of turn from turn $1 to turn $2. Each clicks twice for the audiences of the two wizards and
# once more for the chancellor's report after the turn has moved on. The driver counts its waits
# only while the game reads input, so no click falls into the world turn; a click that finds the
# main screen at (319, 199) hits no field. An audience holds a click for about four of its frames,
# hence 15 frames between clicks.
ends_of_turn() {
  echo "wait_screen Main_Screen 10s"
  echo "wait 3f"
  for turn in $(seq $(($1 + 1)) "$2"); do
    printf '%s\n' next_turn "wait 5f" "click 319 199" "wait 15f" "click 319 199" "wait_turn $turn 30s" \
      "wait 15f" "click 319 199" "wait_screen Main_Screen 20s" "wait 2f"
  done
  echo quit
}

# Statements of the audiences with a player, in the order of the log.
statements() {
  sed -n "s/.*\[DIPLOMACY\] audience with player $1: statement \([0-9]*\).*/\1/p" "$LOG" | tr '\n' ' '
}

# ---- one end of turn: the greetings ----
ends_of_turn 43 44 >"$E2E_TMP/one_turn.txt"
TOLVA_POOL_GUARDS=1 run_tolva ZOLAN --headless --load "$FIXTURE" --scenario "$E2E_TMP/one_turn.txt"
expect_rc 0
expect_not_in_file "$LOG" "TIMEOUT on state-aware wait"
expect_not_in_file "$LOG" "[INTEGRITY]"
python3 - "$FIXTURE" "$USER_DIR/SAVE9.GAM" "$LOG" <<'PY' || fail "the greetings did not go as expected"
import re, struct, sys
import save_layout
fixture, save, log = open(sys.argv[1], "rb").read(), open(sys.argv[2], "rb").read(), open(sys.argv[3]).read()
PLAYERS = save_layout.PLAYERS
assert struct.unpack_from("<h", save, save_layout.TURN)[0] == 44, "the autosave is not of turn 44"
audiences = [(int(p), int(s)) for p, s in re.findall(r"\[DIPLOMACY\] audience with player (\d+): statement (\d+)", log)]
greetings = [(k, 15 + struct.unpack_from("<h", fixture, save_layout.player(k) + save_layout.PLAYER_PERSONALITY)[0]) for k in (1, 2)]
assert audiences == greetings, (audiences, greetings)
for k in (1, 2):
    assert save[PLAYERS + save_layout.PLAYER_FIRST_CONTACT + k] == 2, ("first contact", k, save[PLAYERS + save_layout.PLAYER_FIRST_CONTACT + k])
# No order is left pending in any record, and none of its size.
for p in range(3):
    record = save_layout.player(p)
    assert not any(save[save_layout.PLAYER_PENDING_ORDER.slice(record)]), ("order", p, list(save[save_layout.PLAYER_PENDING_ORDER.slice(record)]))
    assert not any(struct.unpack_from("<6h", save, record + save_layout.PLAYER_PENDING_STRENGTH)), ("order size", p)
def names(image):
    count = struct.unpack_from("<h", image, save_layout.CITY_COUNT)[0]
    return [image[save_layout.CITY_NAME.slice(save_layout.city(c))].split(b"\0")[0] for c in range(count)]
assert names(save) == names(fixture), (names(fixture), names(save))
PY
pass "one end of turn: each wizard met greets once ($(statements 1)/ $(statements 2)), the autosave of turn 44 records it"

# ---- a border dispute under a Wizard Pact ----
rm -f "$USER_DIR/SAVE9.GAM"
ends_of_turn 43 48 >"$E2E_TMP/dispute.txt"
TOLVA_POOL_GUARDS=1 run_tolva ZOLAN --headless --load "$DISPUTE" --scenario "$E2E_TMP/dispute.txt"
expect_rc 0
expect_not_in_file "$LOG" "TIMEOUT on state-aware wait"
expect_not_in_file "$LOG" "[INTEGRITY]"
python3 - "$USER_DIR/SAVE9.GAM" "$LOG" <<'PY' || fail "the border dispute did not go as expected"
import re, struct, sys
import save_layout
save, log = open(sys.argv[1], "rb").read(), open(sys.argv[2]).read().splitlines()
assert struct.unpack_from("<h", save, save_layout.TURN)[0] == 48, "the autosave is not of turn 48"
# The statements of wizard 1 by the end of turn they came in.
turn, said = 43, []
for line in log:
    if "[GOLD] BEFORE Update_Players_Gold_Reserve" in line:
        turn += 1
    m = re.search(r"\[DIPLOMACY\] audience with player 1: statement (\d+)", line)
    if m:
        said.append((turn, int(m.group(1))))
assert turn == 48, f"{turn - 43} ends of turn"
# No greeting from a wizard met long ago; the complaint in the first end of turn, a silent one, the
# broken pact in the third.
assert not [s for s in said if 15 <= s[1] <= 20], said
assert [s for s in said if s[1] in (73, 5)][:2] == [(44, 73), (46, 5)], said
human, wizard = save_layout.player(0), save_layout.player(1)
assert save[human + save_layout.PLAYER_TREATY + 1] == 0 and save[wizard + save_layout.PLAYER_TREATY + 0] == 0, "the pact still stands"
assert save[human + save_layout.PLAYER_BROKEN_TREATY + 1] == 1 and save[wizard + save_layout.PLAYER_BROKEN_TREATY + 0] == 1, "no mark of the broken pact"
relation = struct.unpack_from("<b", save, human + save_layout.PLAYER_RELATION + 1)[0]
assert relation == struct.unpack_from("<b", save, wizard + save_layout.PLAYER_RELATION + 0)[0], "the relation differs between the records"
assert relation < 0, f"the relation is {relation} after the broken pact"
PY
pass "a border dispute: wizard 1 greets no more, complains ($(statements 1)), then breaks the pact, marked in both records"
