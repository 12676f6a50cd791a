#!/usr/bin/env bash
# Text on the stand-in data is legible and inside its panels on the screens of the game proper
# and the settings screen (see legibility_lib.sh).
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/legibility_lib.sh"

# give_banner FIXTURE PLAYER BANNER OUT: the fixture game (a name in the stand-in's fixtures, or a
# path) with the player under the banner, the banner's holder taking the player's, written to OUT.
give_banner() {
  local game="$1"
  case "$game" in */*) ;; *) game="$TOLVA_DATA_DIR/fixtures/$game" ;; esac
  python3 - "$game" "$2" "$3" "$4" <<'PY' || fail "cannot give player $2 banner $3"
import sys
import save_layout
save, player, banner = bytearray(open(sys.argv[1], "rb").read()), int(sys.argv[2]), int(sys.argv[3])
at = [save_layout.player(p) + save_layout.PLAYER_BANNER for p in range(6)]
holder = next(p for p in range(6) if save[at[p]] == banner)
save[at[holder]], save[at[player]] = save[at[player]], banner
open(sys.argv[4], "wb").write(save)
PY
}

# The game proper on the fixture games.
# With the status window read back on its own, its shadowed figures, and the unit window's moves,
# printed raised: every unit of the human's has two.
python3 - "$TOLVA_DATA_DIR/fixtures/CAPITAL_UNITS.GAM" "$E2E_TMP/TWO_MOVES.GAM" <<'PY' || fail "cannot give the units two moves"
import struct, sys
import save_layout
save = bytearray(open(sys.argv[1], "rb").read())
for i in range(struct.unpack_from("<h", save, save_layout.UNIT_COUNT)[0]):
    at = save_layout.unit(i)
    if save[at + save_layout.UNIT_OWNER] == 0:
        save[at + save_layout.UNIT_MOVES] = save[at + save_layout.UNIT_MOVES_MAX] = 4  # half moves
open(sys.argv[2], "wb").write(save)
PY
# On the map, the square with wild game and coal, each mark read back on its own.
shot main_screen "$E2E_TMP/TWO_MOVES.GAM" --continue --also main_status --also main_moves --also main_specials --also main_mineral \
  -- "wait_screen Main_Screen 10s" "wait 10f" "exit:quit"
# Every terrain letter of the stand-in's pictures under every set of corner marks a square can hold.
if python3 "$(dirname "$0")/map_marks_check.py" "$TOLVA_DATA_DIR"; then
  pass "the terrain letters stay clear of the map's corner marks"
else
  FAILED=1
fi
# The capital's city screen, its enchantment lines read back on their own: Nightshade, which nobody
# owns, leads them; the wild game's mark of a square two cities share; the scene's river word; and
# the description of Housing, what the city produces.
shot city CAPITAL_HOUSING.GAM --continue --also city_enchantments --also city_shared_square --also city_river \
  --also city_product -- "wait_screen Main_Screen 10s" "wait 10f" \
  "rclick 130 119" "wait_screen City_Screen 5s" "wait 10f" "exit:key o" "exit:wait_screen Main_Screen 5s" "exit:quit"
# The same with the human under the red banner, whose enchantment line is among the darkest.
give_banner CAPITAL_HOUSING.GAM 0 2 "$E2E_TMP/CAPITAL_HOUSING_RED.GAM"
shot city_red_banner "$E2E_TMP/CAPITAL_HOUSING_RED.GAM" --continue -- "wait_screen Main_Screen 10s" "wait 10f" \
  "rclick 130 119" "wait_screen City_Screen 5s" "wait 10f" "exit:key o" "exit:wait_screen Main_Screen 5s" "exit:quit"
# The production screen, its unit list and the description of Housing, the city's product, read
# back on their own.
shot production CAPITAL_HOUSING.GAM --continue --also production_units --also production_description -- \
  "wait_screen Main_Screen 10s" "wait 10f" "rclick 130 119" \
  "wait_screen City_Screen 5s" "wait 10f" "key c" "wait 20f" "exit:key o" "exit:wait 10f" "exit:key o" \
  "exit:wait_screen Main_Screen 5s" "exit:quit"
# The production screen with the catapult chosen: its one figure on the grass it stands on.
shot production_catapult CAPITAL_HOUSING.GAM --continue -- "wait_screen Main_Screen 10s" "wait 10f" "rclick 130 119" \
  "wait_screen City_Screen 5s" "wait 10f" "key c" "wait 20f" "click 270 37" "wait 20f" "exit:key o" "exit:wait 10f" \
  "exit:key o" "exit:wait_screen Main_Screen 5s" "exit:quit"
shot unit_view CAPITAL_UNITS.GAM --continue -- "wait_screen Main_Screen 10s" "wait 10f" "rclick 170 101" "wait 10f" \
  "rclick 256 90" "wait 10f" "exit:escape" "exit:wait 10f" "exit:quit"
# The hero Baxo's statistics, two pages long, with his armour's slot empty.
shot hero_view CAPITAL_UNITS.GAM --continue -- "wait_screen Main_Screen 10s" "wait 10f" "rclick 168 137" "wait 10f" \
  "rclick 256 90" "wait 10f" "exit:escape" "exit:wait 10f" "exit:quit"
shot surveyor CAPITAL_UNITS.GAM --continue -- "wait_screen Main_Screen 10s" "wait 10f" "fkey 1" \
  "wait 10f" "key p" "wait 5f" "exit:key c" "exit:wait_screen Main_Screen 5s" "exit:quit"
# Road building for the Engineers, made ready to act, with a road planned three squares east.
python3 - "$TOLVA_DATA_DIR/fixtures/CAPITAL_UNITS.GAM" "$E2E_TMP/ENGINEERS.GAM" <<'PY' || fail "cannot ready the Engineers"
import struct, sys
import save_layout
save = bytearray(open(sys.argv[1], "rb").read())
ENGINEERS = 108
for i in range(struct.unpack_from("<h", save, save_layout.UNIT_COUNT)[0]):
    at = save_layout.unit(i)
    if save[at + save_layout.UNIT_TYPE] == ENGINEERS and save[at + save_layout.UNIT_OWNER] == 0:
        save[at + save_layout.UNIT_FINISHED] = 0
open(sys.argv[2], "wb").write(save)
PY
shot road_build "$E2E_TMP/ENGINEERS.GAM" --continue -- "wait_screen Main_Screen 10s" "wait 10f" "rclick 170 83" \
  "wait 10f" "key b" "wait_screen Road_Build 5s" "wait 5f" "click 230 83" "wait 10f" "exit:key c" \
  "exit:wait_screen Main_Screen 5s" "exit:quit"
# The target prompt of a map-square spell (Earth Lore, paid in the world turn) at the end of the turn, every
# unit of the human's finished.
python3 - "$TOLVA_DATA_DIR/SAVE1.GAM" "$E2E_TMP/EARTH_LORE.GAM" <<'PY' || fail "cannot pay for Earth Lore"
import struct, sys
import save_layout
save = bytearray(open(sys.argv[1], "rb").read())
save_layout.park_human_units(save)
for p in range(1, 6):  # no rival's Suppress Magic
    save[save_layout.player(p) + save_layout.PLAYER_GLOBALS + 5] = 0
struct.pack_into("<hhh", save, save_layout.player(0) + save_layout.PLAYER_CASTING, 1, 100, 10)  # paid in the world turn
struct.pack_into("<h", save, save_layout.player(0) + save_layout.PLAYER_SKILL_LEFT, 100)
struct.pack_into("<h", save, save_layout.player(0) + save_layout.PLAYER_MANA, 5000)
open(sys.argv[2], "wb").write(save)
PY
shot spell_target "$E2E_TMP/EARTH_LORE.GAM" --continue -- "wait_screen Main_Screen 10s" "wait 3f" "next_turn" \
  "wait 60f" "exit:quit"
# The hire window of a hero summoned by Summon Hero (spell 208), cast from the spellbook.
python3 - "$TOLVA_DATA_DIR/fixtures/COMBAT_CASTING.GAM" "$E2E_TMP/SUMMON_HERO.GAM" <<'PY' || fail "cannot teach Summon Hero"
import sys
import save_layout
save = bytearray(open(sys.argv[1], "rb").read())
save[save_layout.player(0) + save_layout.PLAYER_SPELLS + 208 - 1] = 2  # known
open(sys.argv[2], "wb").write(save)
PY
shot hire "$E2E_TMP/SUMMON_HERO.GAM" --continue -- "wait_screen Main_Screen 10s" "wait 10f" "key s" \
  "wait_screen Spellbook_Screen 5s" "wait 5f" "click 90 37" "wait 60f" "click 160 100" "wait 30f" "exit:quit"
# The unit list of a spell's target: Weatherhide, a unit enchantment, cast from the spellbook at
# once (the human given the casting skill for it) and aimed at the spare spearmen's square.
python3 - "$TOLVA_DATA_DIR/fixtures/CAPITAL_UNITS.GAM" "$E2E_TMP/SKILLED.GAM" <<'PY' || fail "cannot give the human casting skill"
import struct, sys
import save_layout
save = bytearray(open(sys.argv[1], "rb").read())
struct.pack_into("<h", save, save_layout.player(0) + save_layout.PLAYER_SKILL_LEFT, 100)
open(sys.argv[2], "wb").write(save)
PY
shot unit_list_target "$E2E_TMP/SKILLED.GAM" --continue -- "wait_screen Main_Screen 10s" "wait 10f" "key s" \
  "wait_screen Spellbook_Screen 5s" "wait 5f" "click 200 34" "wait 30f" "click 170 101" "wait 10f" "exit:quit"
expect_in_file "$LOG" "Unit_List_Window: unit 18, 1 troops, mode 1"
shot armies CAPITAL_UNITS.GAM --continue -- "wait_screen Main_Screen 10s" "wait 10f" "click 113 10" "wait 20f" \
  "exit:quit"
shot spellbook CAPITAL_UNITS.GAM --continue -- "wait_screen Main_Screen 10s" "wait 10f" "click 67 10" "wait 30f" \
  "exit:escape" "exit:wait 10f" "exit:quit"
# The alchemy pop-up of the magic screen, its arrow button clicked: mana to gold. Above it the
# rivals' gems.
shot alchemy "$TOLVA_DATA_DIR/SAVE9.GAM" --continue -- "wait_screen Main_Screen 10s" "wait 10f" "key m" \
  "wait_screen Magic_Screen 5s" "wait 5f" "key a" "wait 10f" "click 155 105" "wait 10f" "exit:quit"
# A question box: the grand vizier's. Beside it the unit window's moves of a stack with one move,
# printed raised, read back on their own.
shot question_box CAPITAL_UNITS.GAM --continue --also main_moves_one -- "wait_screen Main_Screen 10s" "wait 10f" \
  "fkey 8" "wait 20f" "exit:key n" "exit:wait 10f" "exit:quit"
# The historian's chart, from the stand-in SAVE9.GAM, where Vessa and Korvath are met, and the
# main screen after it, where the walking icon shows; the astrologer's status from SAVE1.GAM.
shot historian "$TOLVA_DATA_DIR/SAVE9.GAM" --continue -- "wait_screen Main_Screen 10s" "wait 10f" "fkey 4" "wait 20f" \
  "exit:escape" "exit:wait 10f" "exit:quit"
shot main_after_historian "$TOLVA_DATA_DIR/SAVE9.GAM" --continue -- "wait_screen Main_Screen 10s" "wait 10f" "fkey 4" \
  "wait 20f" "escape" "wait 20f" "exit:quit"
shot astrologer "$TOLVA_DATA_DIR/SAVE1.GAM" --continue -- "wait_screen Main_Screen 10s" "wait 10f" "fkey 5" "wait 20f" \
  "exit:escape" "exit:wait 10f" "exit:quit"
# Selection boxes whose words go on past a tab: the advisor list and the tax collector's rates.
shot advisors CAPITAL_UNITS.GAM --continue -- "wait_screen Main_Screen 10s" "wait 10f" "key i" "wait 20f" \
  "exit:escape" "exit:wait 10f" "exit:quit"
shot tax_collector CAPITAL_UNITS.GAM --continue -- "wait_screen Main_Screen 10s" "wait 10f" "fkey 7" "wait 20f" \
  "exit:escape" "exit:wait 10f" "exit:quit"
# The human's mirror, the human given the third portrait and the purple banner: the gem, the name
# and the lines; the gem's number, the treasury and the lines below the books read back on their own.
give_banner CAPITAL_UNITS.GAM 0 3 "$E2E_TMP/PURPLE_BANNER.GAM"
python3 - "$E2E_TMP/PURPLE_BANNER.GAM" <<'PY' || fail "cannot give the human the third portrait"
import sys
import save_layout
save = bytearray(open(sys.argv[1], "rb").read())
save[save_layout.player(0) + save_layout.PLAYER_WIZARD_ID] = 2
open(sys.argv[1], "wb").write(save)
PY
shot mirror "$E2E_TMP/PURPLE_BANNER.GAM" --continue --also mirror_gem --also mirror_gold --also mirror_mana \
  --also mirror_lines -- \
  "wait_screen Main_Screen 10s" "wait 10f" "fkey 9" "wait 20f" "exit:quit"
# A computer wizard's outpost that no unit of the human's sees, opened by a right click on the map.
shot enemy_outpost ENEMY_OUTPOST.GAM --continue -- "wait_screen Main_Screen 10s" "wait 10f" "rclick 230 47" \
  "wait 10f" "exit:escape" "exit:wait 10f" "exit:quit"
# A computer wizard's hamlet, Greywick, under Nightshade, which nobody owns, and two enchantments
# whose lines print in its owner's banner colour: Vessa's (banner 1) and, given each other banner in
# turn, again. The human's outpost Farrow under Nightshade and the human's Wall of Fire.
python3 - "$TOLVA_DATA_DIR/fixtures/ENEMY_CITY.GAM" "$E2E_TMP/ENEMY_CITY.GAM" <<'PY' || fail "cannot cast Nightshade"
import struct, sys
import save_layout
WALL_OF_FIRE, NIGHTSHADE = 0, 25  # their places among the city enchantments
save = bytearray(open(sys.argv[1], "rb").read())
count = struct.unpack_from("<h", save, save_layout.CITY_COUNT)[0]
at = {bytes(save[save_layout.CITY_NAME.slice(save_layout.city(i))]).split(b"\0")[0]: save_layout.city(i) for i in range(count)}
for name in (b"Greywick", b"Farrow"):
    save[at[name] + save_layout.CITY_ENCHANTMENTS + NIGHTSHADE] = 1
save[at[b"Farrow"] + save_layout.CITY_ENCHANTMENTS + WALL_OF_FIRE] = 1  # the human's, caster + 1
open(sys.argv[2], "wb").write(save)
PY
for banner in 1 0 2 3 4; do
  give_banner "$E2E_TMP/ENEMY_CITY.GAM" 1 "$banner" "$E2E_TMP/ENEMY_CITY_$banner.GAM"
  shot "enemy_city_banner$banner" "$E2E_TMP/ENEMY_CITY_$banner.GAM" --continue -- "wait_screen Main_Screen 10s" \
    "wait 10f" "rclick 230 47" "wait 10f" "exit:escape" "exit:wait 10f" "exit:quit"
done
shot outpost "$E2E_TMP/ENEMY_CITY.GAM" --continue --also outpost_enchantments -- "wait_screen Main_Screen 10s" \
  "wait 10f" "rclick 10 191" "wait 10f" "exit:escape" "exit:wait 10f" "exit:quit"
# The Items screen from the army list: its heading and the anvil.
shot items CAPITAL_UNITS.GAM --continue -- "wait_screen Main_Screen 10s" "wait 10f" "click 113 10" "wait 20f" \
  "key i" "wait_screen Item_Screen 5s" "wait 5f" "exit:quit"
# The item view of the hero's first item, opened by a right click on its slot in the Items screen.
shot item_view CAPITAL_UNITS.GAM --continue -- "wait_screen Main_Screen 10s" "wait 10f" "click 113 10" "wait 20f" \
  "key i" "wait_screen Item_Screen 5s" "wait 5f" "rclick 80 38" "wait 10f" "exit:quit"
# The help scroll of the main screen's Armies button, opened by a right click.
shot help_window CAPITAL_UNITS.GAM --continue -- "wait_screen Main_Screen 10s" "wait 10f" "rclick 100 10" "wait 10f" \
  "exit:quit"
# The help of the army list's Items button, whose help area lies over it.
shot army_list_help CAPITAL_UNITS.GAM --continue -- "wait_screen Main_Screen 10s" "wait 10f" "click 113 10" "wait 20f" \
  "rclick 292 170" "wait 10f" "exit:quit"
# The help of the city's race, opened by a right click on the race's line of the city screen.
shot city_help CAPITAL_HOUSING.GAM --continue -- "wait_screen Main_Screen 10s" "wait 10f" "rclick 130 119" \
  "wait_screen City_Screen 5s" "wait 10f" "rclick 40 21" "wait 10f" "exit:quit"
# The help of a building, opened by a right click on the summoning circle in the cityscape.
shot city_building_help CAPITAL_HOUSING.GAM --continue -- "wait_screen Main_Screen 10s" "wait 10f" "rclick 130 119" \
  "wait_screen City_Screen 5s" "wait 10f" "move 127 174" "wait 5f" "rclick 127 174" "wait 10f" "exit:quit"
# The city's production row clicked: its resource breakdown.
shot resource_breakdown CAPITAL_HOUSING.GAM --continue -- "wait_screen Main_Screen 10s" "wait 10f" "rclick 130 119" \
  "wait_screen City_Screen 5s" "wait 10f" "click 100 63" "wait 10f" "exit:quit"
# The chancellor's report from the advisors, with three events in force: a population boom in the
# human's capital (city 0), a good moon and a mana shortage (state words 34, 38 and 48).
python3 - "$TOLVA_DATA_DIR/fixtures/CAPITAL_UNITS.GAM" "$E2E_TMP/EVENTS.GAM" <<'PY' || fail "cannot set the events"
import struct, sys
import save_layout
save = bytearray(open(sys.argv[1], "rb").read())
for word, value in ((34, 2), (35, 0), (36, 0), (38, 2), (48, 2)):
    struct.pack_into("<h", save, save_layout.EVENTS + 2 * word, value)
open(sys.argv[2], "wb").write(save)
PY
shot chancellor "$E2E_TMP/EVENTS.GAM" --continue -- "wait_screen Main_Screen 10s" "wait 10f" "fkey 6" "wait 20f" \
  "exit:quit"
# The city list, its first city under Nightshade, the enchantment nobody owns, printed below the list.
python3 - "$TOLVA_DATA_DIR/fixtures/TWENTY_CITIES.GAM" "$E2E_TMP/NIGHTSHADE.GAM" <<'PY' || fail "cannot cast Nightshade"
import sys
import save_layout
NIGHTSHADE = 25  # its place among the city enchantments
save = bytearray(open(sys.argv[1], "rb").read())
save[save_layout.city(0) + save_layout.CITY_ENCHANTMENTS + NIGHTSHADE] = 1
open(sys.argv[2], "wb").write(save)
PY
shot city_list "$E2E_TMP/NIGHTSHADE.GAM" --continue --also city_list_enchantment -- "wait_screen Main_Screen 10s" \
  "wait 10f" "click 160 10" "wait_screen Cities_Screen 5s" "wait 5f" "exit:key o" "exit:wait_screen Main_Screen 5s" \
  "exit:quit"

# The starting city's naming box of a new game, with the name typed into its field.
mapfile -t naming < <(sed -n '1,/^type Halvard$/p' "$(dirname "$0")/../scenarios/name_home_city.txt")
shot city_name - -- "${naming[@]}" "exit:enter" "exit:wait 10f" "exit:quit"
# Every unit moved: the next-turn area and the summary window above it, after the human's outpost
# view (Farrow's), opened and left, which leaves its colours to the main screen.
shot next_turn PER_TURN_ENCHANTMENTS.GAM --continue --also summary -- "wait_screen Main_Screen 10s" "wait 10f" \
  "rclick 10 191" "wait 10f" "escape" "wait 10f" "exit:quit"
# A research finished at the end of a turn: the stand-in SAVE1.GAM with every human unit on patrol and
# no research left: the laboratory (its column's and desk's labels read back on their own), and then,
# a click having ended it, the frame taken once the spell's entry is revealed, before the book turns
# to the research spread.
python3 - "$TOLVA_DATA_DIR/SAVE1.GAM" "$E2E_TMP/LEARN.GAM" <<'PY' || fail "cannot finish the research"
import struct, sys
import save_layout
save = bytearray(open(sys.argv[1], "rb").read())
save_layout.park_human_units(save)
struct.pack_into("<h", save, save_layout.TURN, 5)
struct.pack_into("<h", save, save_layout.player(0) + save_layout.PLAYER_RESEARCH_LEFT, 0)
open(sys.argv[2], "wb").write(save)
PY
shot spell_lab "$E2E_TMP/LEARN.GAM" --continue --also spell_lab_column --also spell_lab_desk -- "wait_screen Main_Screen 10s" "wait 3f" "next_turn" "wait 40f" \
  "exit:quit"
shot spell_learned "$E2E_TMP/LEARN.GAM" --continue -- "wait_screen Main_Screen 10s" "wait 3f" "next_turn" "wait 40f" \
  "click 160 100" "wait 45f" "exit:quit"
expect_in_file "$LOG" "[RESEARCH] reveal spell="
# A battle with "Auto Unit Information" on (settings word 11) and the pointer on the neutral unit:
# the unit display. A first run writes the settings file.
cp "$TOLVA_DATA_DIR/fixtures/COMBAT_CASTING.GAM" "$USER_DIR/SAVE9.GAM"
printf '%s\n' "wait_screen Main_Screen 10s" "quit" > "$E2E_TMP/settings.txt"
run_tolva ZOLAN --headless --continue --scenario "$E2E_TMP/settings.txt"
expect_rc 0
python3 - "$USER_DIR/RAROZ.SET" <<'PY'
import sys
data = bytearray(open(sys.argv[1], "rb").read())
data[22:24] = b"\1\0"
open(sys.argv[1], "wb").write(data)
PY
# The neutral spearmen made a catapult, so that the display's last row holds the ammunition and its word
# and its figure, one alone, stands clear of others with its letters;
# the human under the red banner, whose side name prints in the darkest band of the built-in palette.
give_banner COMBAT_CASTING.GAM 0 2 "$E2E_TMP/COMBAT_CASTING_RED.GAM"
python3 - "$E2E_TMP/COMBAT_CASTING_RED.GAM" "$E2E_TMP/CATAPULT.GAM" <<'PY' || fail "cannot arm the neutral unit"
import struct, sys
import save_layout
save = bytearray(open(sys.argv[1], "rb").read())
for i in range(struct.unpack_from("<h", save, save_layout.UNIT_COUNT)[0]):
    at = save_layout.unit(i)
    if struct.unpack_from("b", save, at + save_layout.UNIT_OWNER)[0] == 5 and save[at + save_layout.UNIT_TYPE] == 39:
        save[at + save_layout.UNIT_TYPE] = 37  # a catapult
open(sys.argv[2], "wb").write(save)
PY
shot combat_hover "$E2E_TMP/CATAPULT.GAM" --continue --pointer 89 82 --also combat_unit_display --also combat_unit_ammo \
  --also combat_figure -- \
  "wait_screen Main_Screen 10s" "wait 10f" "right" "wait_screen Combat_Screen 10s" "wait 20f" "exit:key a" \
  "exit:wait_screen Main_Screen 60s" "exit:quit"
# The same battle, the neutral spearmen as they are, which strike nobody before the frame: the
# human's swordsmen and spearmen, two full units side by side, each with its letters whole on a
# figure of its own.
shot combat_swordsmen COMBAT_CASTING.GAM --continue --also combat_spearmen -- "wait_screen Main_Screen 10s" \
  "wait 10f" "right" "wait_screen Combat_Screen 10s" "wait 20f" "exit:key a" "exit:wait_screen Main_Screen 60s" \
  "exit:quit"
# The results scroll of the same battle, fled at once (the marker comes a number of frames after the
# flight). At difficulty 0 every fleeing unit of the human escapes, so no loss line moves the
# scroll.
python3 - "$TOLVA_DATA_DIR/fixtures/COMBAT_CASTING.GAM" "$E2E_TMP/FLIGHT.GAM" <<'PY' || fail "cannot lower the difficulty"
import struct, sys
import save_layout
save = bytearray(open(sys.argv[1], "rb").read())
struct.pack_into("<h", save, save_layout.DIFFICULTY, 0)
open(sys.argv[2], "wb").write(save)
PY
shot combat_results "$E2E_TMP/FLIGHT.GAM" --continue --seed1 7 -- "wait_screen Main_Screen 10s" "wait 10f" \
  "right" "wait_screen Combat_Screen 10s" "wait 20f" "key f" "wait 10f" "key y" "wait 40f" "exit:click 160 100" \
  "exit:wait_screen Main_Screen 60s" "exit:quit"
# The answer to a Wizard Pact proposed to the first rival, from the magic screen, the rival given the
# third portrait, whose colour is a pale pink; its number, and the letters of the eyes beside it, read
# back on their own.
python3 - "$TOLVA_DATA_DIR/SAVE9.GAM" "$E2E_TMP/THIRD_PORTRAIT.GAM" <<'PY' || fail "cannot give the rival the third portrait"
import sys
import save_layout
save = bytearray(open(sys.argv[1], "rb").read())
save[save_layout.player(1) + save_layout.PLAYER_WIZARD_ID] = 2
open(sys.argv[2], "wb").write(save)
PY
shot diplomacy_answer "$E2E_TMP/THIRD_PORTRAIT.GAM" --continue --also diplomacy_portrait --also diplomacy_left_eye \
  --also diplomacy_right_eye -- "wait_screen Main_Screen 10s" "wait 10f" "key m" \
  "wait_screen Magic_Screen 5s" "wait 5f" "click 44 26" "wait 40f" "click 300 190" "wait 20f" "click 60 151" \
  "wait 20f" "click 60 151" "wait 30f" "exit:quit"


# The settings screen, from the load screen of the main menu.
shot settings - -- "wait_screen Main_Menu_Screen" "key l" "wait 20f" "click 200 177" "wait 30f" "exit:quit"

read_back "$READ_DIR"
[ "$FAILED" -eq 0 ] || fail "text illegible or outside its panel on the screens above"
