#!/usr/bin/env bash
# Pictures whose sizes and frame numbers would run past where they are drawn: 65,535 x 65,535
# figures at the start of a battle, the rival's Spell of Mastery scene, two buildings of the
# capital's city screen, the item view's background 65,535 wide or 32,768 high (negative sizes
# when read signed) and a world event's picture of 32,767 x 32,767 on its frame 0xDE0A (the word
# of a bitmap's mark) are left out with a warning naming their entries, and an empty terrain colour
# entry under the reduced map leaves the game running: each of these runs ends by itself with exit
# 0, no signal, no sanitizer report, no hang. The main menu's title on current frame 32,767 of its
# one frame, and a world event's picture on frame 0xDE0A of its one, are damaged entries: the run
# ends with the archive error naming the entry.
source "$(dirname "$0")/damaged_archives_lib.sh"
export DAMAGE_KEEP_RUNS=1

setup_start
setup_turn
setup_battle
apply_patches

# damage ARCHIVE SCENARIO KIND PYTHON: the archive as the scenario reads it, changed by the
# statements (which see `data`, a bytearray, and `start(e)`, where entry e begins), as the copy
# run_one.sh takes for damage KIND.
damage() {
  local archive=$1 name=$2 kind=$3 source="$STANDIN/$1"
  [ ! -f "$SCENARIO_DIR/$name.data/$archive" ] || source="$SCENARIO_DIR/$name.data/$archive"
  mkdir -p "$E2E_TMP/damaged"
  python3 - "$source" "$E2E_TMP/damaged/$archive-$name.$kind" "$4" <<'PY'
import struct, sys
data = bytearray(open(sys.argv[1], "rb").read())
start = lambda e: struct.unpack_from("<I", data, 8 + 4 * e)[0]
exec(sys.argv[3])
open(sys.argv[2], "wb").write(data)
PY
}
HUGE='
for e in ENTRIES:
    struct.pack_into("<HH", data, start(e), 0xFFFF, 0xFFFF)'
EVERY='range(struct.unpack_from("<H", data, 0)[0])'

# expect_clean ARCHIVE SCENARIO KIND [LOG-PATTERN...]: the run of the scenario with the damaged copy
# exits 0, and its log holds every pattern (extended regular expressions).
expect_clean() {
  local archive=$1 name=$2 kind=$3
  shift 3
  local bad
  bad=$(bash "$E2E_TMP/run_one.sh" "$archive" "$kind" "$name")
  [ -z "$bad" ] || fail "$bad"
  local dir="$E2E_TMP/runs/$archive-$name-$kind"
  grep -qE "^${archive%.LBX}\.LBX \[entry" "$dir/err" && fail "$archive ($kind) in $name: refused as a damaged entry"
  local pattern
  for pattern in "$@"; do
    grep -qE -- "$pattern" "$dir/state/Tolva/tolva_log_new.txt" ||
      fail "$archive ($kind) in $name: no log line '$pattern'"
  done
}
REFUSED='a picture of 65535 x 65535 does not fit the [0-9]+ bytes it is drawn into; not drawn'

# expect_named ARCHIVE SCENARIO KIND WHAT: the run of the scenario with the damaged copy ends with
# the archive error naming an entry of the archive, and its log says of that entry what is wrong.
expect_named() {
  local archive=$1 name=$2 kind=$3 what=$4 base=${1%.LBX}
  local bad
  bad=$(bash "$E2E_TMP/run_one.sh" "$archive" "$kind" "$name")
  [ -z "$bad" ] || fail "$bad"
  local dir="$E2E_TMP/runs/$archive-$name-$kind" entry
  entry=$(sed -n "s/^$base\.LBX \[entry \([0-9]*\)\]  has been corrupted\.\$/\1/p" "$dir/err")
  [ -n "$entry" ] || fail "$archive ($kind) in $name: not refused as a damaged entry: $(tail -c 300 "$dir/err")"
  grep -qE "$base\.LBX entry $entry \([0-9]+ bytes\): $what" "$dir/state/Tolva/tolva_log_new.txt" ||
    fail "$archive ($kind) in $name: the log does not say of entry $entry: $what"
}

damage FIGURES3.LBX battle huge "ENTRIES = $EVERY$HUGE"
expect_clean FIGURES3.LBX battle huge "FIGURES3\.LBX \[entry [0-9]+\]: $REFUSED"
pass "65,535 x 65,535 figures are left out of the battle, named in the log"

damage SPELLOSE.LBX mastery_lost huge "ENTRIES = $EVERY$HUGE"
expect_clean SPELLOSE.LBX mastery_lost huge "SPELLOSE\.LBX \[entry [0-9]+\]: $REFUSED"
pass "65,535 x 65,535 pictures are left out of the rival's Spell of Mastery scene, named in the log"

damage CITYSCAP.LBX city_screen huge "ENTRIES = (42, 45)$HUGE"
expect_clean CITYSCAP.LBX city_screen huge "CITYSCAP\.LBX \[entry 42\]: $REFUSED" "CITYSCAP\.LBX \[entry 45\]: $REFUSED"
pass "65,535 x 65,535 building pictures are left out of the city screen, named in the log"

# The item view of the hero's first item, opened by a right click on its slot in the Items screen.
scenario items_view "ZOLAN --headless --continue" "$FIXTURES/CAPITAL_UNITS.GAM" "${MAIN[@]}" "click 113 10" \
  "wait 20f" "key i" "wait_screen Item_Screen 5s" "wait 5f" "rclick 80 38" "wait 10f" "${QUIT[@]}"
damage ITEMISC.LBX items_view wide 'struct.pack_into("<H", data, start(25), 0xFFFF)'
expect_clean ITEMISC.LBX items_view wide \
  "ITEMISC\.LBX \[entry 25\]: a picture of 65535 x [0-9]+ does not fit the [0-9]+ bytes it is drawn into; not drawn"
damage ITEMISC.LBX items_view high 'struct.pack_into("<H", data, start(25) + 2, 0x8000)'
expect_clean ITEMISC.LBX items_view high \
  "ITEMISC\.LBX \[entry 25\]: a picture of [0-9]+ x 32768 does not fit the [0-9]+ bytes it is drawn into; not drawn"
pass "an item view background 65,535 wide or 32,768 high is left out of the view, named in the log"

damage MAINSCRN.LBX menu frame 'struct.pack_into("<H", data, start(0) + 4, 0x7FFF)'
expect_named MAINSCRN.LBX menu frame "current frame past the last frame"
pass "the main menu's title on current frame 32,767 of its one frame is named as damaged"

# Every picture of EVENTS.LBX 32,767 x 32,767 on frame 0xDE0A: of its one frame, a damaged entry;
# of 0xDE0B frames (each only its unread byte), a sound entry too large for the event's box.
damage EVENTS.LBX event mark "ENTRIES = $EVERY"'
for e in ENTRIES:
    struct.pack_into("<HHH", data, start(e), 0x7FFF, 0x7FFF, 0xDE0A)'
expect_named EVENTS.LBX event mark "current frame past the last frame"
damage EVENTS.LBX event frames "ENTRIES = $EVERY"'
frames = 0xDE0B
table = 18 + 4 * (frames + 1)
picture = bytearray(table + frames)
struct.pack_into("<HHHH", picture, 0, 0x7FFF, 0x7FFF, 0xDE0A, frames)
picture[16] = 1  # whole frames
struct.pack_into("<%dI" % (frames + 1), picture, 18, *range(table, table + frames + 1))
count = struct.unpack_from("<H", data, 0)[0]
entries = [picture if e in ENTRIES else bytes(data[start(e):start(e + 1)]) for e in range(count)]
ends = [start(0)]
for entry in entries:
    ends.append(ends[-1] + len(entry))
data[start(0):] = b"".join(entries)
struct.pack_into("<%dI" % (count + 1), data, 8, *ends)'
expect_clean EVENTS.LBX event frames \
  "EVENTS\.LBX \[entry [0-9]+\]: a picture of 32767 x 32767 does not fit the [0-9]+ bytes it is drawn into; not drawn"
pass "a world event's picture of 32,767 x 32,767 on frame 0xDE0A is named: damaged of one frame, too large of more"

# Entry 2 of TERRAIN.LBX (the reduced map's terrain colours) holds no byte.
damage TERRAIN.LBX main_screen empty '
count = struct.unpack_from("<H", data, 0)[0]
cut = start(3) - start(2)
del data[start(2):start(3)]
for e in range(3, count + 1):
    struct.pack_into("<I", data, 8 + 4 * e, start(e) - cut)'
expect_clean TERRAIN.LBX main_screen empty
pass "an empty terrain colour entry leaves the reduced map drawn without a fault"
