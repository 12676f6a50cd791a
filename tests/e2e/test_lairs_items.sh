#!/usr/bin/env bash
# A stack that moves onto a site enters it. The stand-in SAVE9.GAM gets one human stack ready to
# move east onto a free square of its landmass, where a monster lair holds 300 gold, 50 mana and
# an item of value 300; every other human unit is finished. Unguarded, the stack takes the site:
# the site is looted, the gold and mana are paid and the item waits in vault place 0, and the log
# names what was found; the scenario closes the boxes and puts the item into the vault. Guarded
# by three units, the entry is declined with Esc: the site stays intact with its shown flag, the
# gold is unchanged and the stack stays where it was. After a diagonal step onto an unguarded site
# the finding box stands over the map as drawn on its grid, and the treasure box after it over the
# main screen with nothing of the finding box left.
source "$(dirname "$0")/lib.sh"
use_standin_data
SCENARIOS="$(cd "$(dirname "$0")/../scenarios" && pwd)"
mkdir -p "$USER_DIR"

# make_fixture GUARDS [SOUTH]: writes the continue game and prints "LAIR X Y P" of the site and the
# stack; the site lies east of the stack, or south-east with SOUTH 1, when the right click that puts
# the stack on the map window's third column and row follows as "CLICK_X CLICK_Y".
make_fixture() {
  python3 - "$TOLVA_DATA_DIR/SAVE9.GAM" "$USER_DIR/SAVE9.GAM" "$1" "${2:-0}" <<'PY'
import struct, sys
import save_layout as L
save = bytearray(open(sys.argv[1], "rb").read())
guards = int(sys.argv[3])
south = int(sys.argv[4])
def i16(at): return struct.unpack_from("<h", save, at)[0]
units = i16(L.UNIT_COUNT)
def unit(i): return L.unit(i)
occupied = set()
for i in range(units):
    b = unit(i)
    if struct.unpack_from("<b", save, b + L.UNIT_OWNER)[0] in range(6):
        occupied.add(tuple(save[L.UNIT_SQUARE.slice(b)]))
for c in range(i16(L.CITY_COUNT)):
    b = L.city(c)
    occupied.add(tuple(save[L.CITY_SQUARE.slice(b)]))
for k in range(102):
    b = L.lair(k)
    if save[b + L.LAIR_INTACT] == 1:
        occupied.add(tuple(save[L.LAIR_SQUARE.slice(b)]))
for k in range(30):
    b = L.node(k)
    occupied.add(tuple(save[L.NODE_SQUARE.slice(b)]))
for k in range(6):
    b = L.tower(k)
    occupied.add((save[b + L.TOWER_WX], save[b + L.TOWER_WY], 0))
    occupied.add((save[b + L.TOWER_WX], save[b + L.TOWER_WY], 1))
def landmass(x, y, p): return save[L.LANDMASSES + p * L.PLANE_SQUARES + y * 60 + x]
stack = None
for i in range(units):
    b = unit(i)
    if save[b + L.UNIT_OWNER] != 0:
        continue
    x, y, p = save[L.UNIT_SQUARE.slice(b)]
    if x + 1 >= 60 or y + south >= 40 or landmass(x, y, p) == 0 or landmass(x + 1, y + south, p) != landmass(x, y, p):
        continue
    if (x + 1, y + south, p) in occupied:
        continue
    stack = (x, y, p)
    break
assert stack, "no human stack with a free square east or south-east of it"
x, y, p = stack
click = ""
if south:
    # The game opens centred on the fortress; a right click on an empty square moves the view by
    # that square's place less (6, 5).
    fx, fy = save[L.fortress(0)], save[L.fortress(0) + 1]
    view_x, view_y = (fx - 6) % 60, min(max(fy - 5, 0), 30)
    column, row = 6 + (x - 2 - view_x) % 60, 5 + (y - 2 - view_y)
    assert 0 <= column < 12 and 0 <= row < 10, ("the stack's view is not one right click away", column, row)
    assert ((view_x + column) % 60, view_y + row, p) not in occupied, "the clicked square is not empty"
    click = " %d %d" % (column * 20 + 10, 20 + row * 18 + 9)
for i in range(units):
    b = unit(i)
    if save[b + L.UNIT_OWNER] != 0:
        continue
    mine = tuple(save[L.UNIT_SQUARE.slice(b)]) == stack
    save[b + L.UNIT_FINISHED] = 0 if mine else 1  # finished
    if mine:
        save[b + L.UNIT_MOVES] = save[b + L.UNIT_MOVES_MAX]  # full moves
    save[b + L.UNIT_STATUS] = 0  # ready
free = next(k for k in range(102) if save[L.lair(k) + L.LAIR_INTACT] != 1)
b = L.lair(free)
save[b:b + L.LAIR_SIZE] = bytes(L.LAIR_SIZE)
save[L.LAIR_SQUARE.slice(b)] = bytes([x + 1, y + south, p])
save[b + L.LAIR_INTACT], save[b + L.LAIR_TYPE] = 1, 8
if guards:
    save[b + L.LAIR_GUARD1_TYPE] = 155
    save[b + L.LAIR_GUARD1_COUNT] = guards
struct.pack_into("<hh", save, b + L.LAIR_LOOT, 300, 50)
save[b + L.LAIR_ITEM_COUNT] = 1
struct.pack_into("<h", save, b + L.LAIR_ITEM_VALUES, 300)
vault = L.player(0) + L.PLAYER_VAULT
struct.pack_into("<hhhh", save, vault, -1, -1, -1, -1)
open(sys.argv[2], "wb").write(save)
print("%d %d %d %d%s" % (free, x, y, p, click))
PY
}

check_no_standins() {
  for name in Lair_Combat__WIP Process_Item_Pool Player_Process_Item_Pool Make_Item Lair_Combat_Do Item_Screen \
    Item_View_Popup Hire_Hero_Popup Merchant_Popup Hero_LevelUp_Popup; do
    expect_not_in_file "$LOG" "${name}__STUB"
  done
}

# ---- unguarded: the site is taken ----
read -r LAIR X Y P < <(make_fixture 0)
cp "$USER_DIR/SAVE9.GAM" "$E2E_TMP/before"
run_tolva ZOLAN --headless --load "$USER_DIR/SAVE9.GAM" --scenario "$SCENARIOS/lair_take_quit.txt"
expect_rc 0
check_no_standins
expect_in_file "$LOG" "[LAIR] You have found a monster lair."
expect_in_file "$LOG" "Item_Screen: 1 pool items to hand out"
python3 - "$E2E_TMP/before" "$USER_DIR/SAVE9.GAM" "$LAIR" "$X" "$Y" "$P" "$LOG" <<'PY' || fail "the taken site"
import struct, sys
import save_layout as L
before, after = (open(p, "rb").read() for p in sys.argv[1:3])
lair, x, y, p = map(int, sys.argv[3:7])
log = open(sys.argv[7], encoding="utf-8", errors="replace").read()
def i16(save, at): return struct.unpack_from("<h", save, at)[0]
b = L.lair(lair)
assert after[b + L.LAIR_INTACT] == 0, "the site is still intact"
human = L.player(0)
assert i16(after, human + L.PLAYER_GOLD) == min(30000, i16(before, human + L.PLAYER_GOLD) + 300), "gold"
assert i16(after, human + L.PLAYER_MANA) == min(30000, i16(before, human + L.PLAYER_MANA) + 50), "mana"
item = i16(after, human + L.PLAYER_VAULT)
assert 0 <= item < 132, ("vault place 0", item)
rec = after[L.item(item):L.item(item + 1)]
assert struct.unpack_from("<h", rec, L.ITEM_COST)[0] > 0, "the vault item is not live"
kind, icon = rec[L.ITEM_TYPE], struct.unpack_from("<h", rec, L.ITEM_ICON)[0]
names = ["Sword", "Mace", "Axe", "Bow", "Staff", "Wand", "Misc", "Shield", "Chain", "Plate"]
name = names[kind]
if kind == 6:
    name = ("Amulet" if icon <= 77 else "Ring" if icon <= 83 else "Cloak" if icon <= 89 else
            "Gauntlet" if icon <= 93 else "Helm" if icon <= 100 else "Orb")
article = "an" if name[0] in "AEIOU" else "a"
text = "[LAIR] Inside you find 300 gold, 50 mana crystals and %s %s." % (article, name)
assert text in log, ("not logged", text)
on_site = [i for i in range(i16(after, L.UNIT_COUNT))
           if after[L.unit(i) + L.UNIT_OWNER] == 0 and tuple(after[L.UNIT_SQUARE.slice(L.unit(i))]) == (x + 1, y, p)]
assert on_site, "no human unit stands on the site's square"
PY

# ---- guarded by three: the unattended entry is declined ----
read -r LAIR X Y P < <(make_fixture 3)
cp "$USER_DIR/SAVE9.GAM" "$E2E_TMP/before"
run_tolva ZOLAN --headless --load "$USER_DIR/SAVE9.GAM" --scenario "$SCENARIOS/lair_decline_quit.txt"
expect_rc 0
check_no_standins
expect_in_file "$LOG" "[LAIR] You have found a monster lair.  Scouts have spotted "
expect_in_file "$LOG" " within the monster lair.  Do you wish to enter?"
python3 - "$E2E_TMP/before" "$USER_DIR/SAVE9.GAM" "$LAIR" "$X" "$Y" "$P" <<'PY' || fail "the declined site"
import struct, sys
import save_layout as L
before, after = (open(p, "rb").read() for p in sys.argv[1:3])
lair, x, y, p = map(int, sys.argv[3:7])
def i16(save, at): return struct.unpack_from("<h", save, at)[0]
b = L.lair(lair)
assert after[b + L.LAIR_INTACT] == 1, "the site was taken"
assert after[b + L.LAIR_FLAGS] & 0x02 and not after[b + L.LAIR_FLAGS] & 0x04, ("flags", after[b + L.LAIR_FLAGS])
human = L.player(0)
assert i16(after, human + L.PLAYER_GOLD) == i16(before, human + L.PLAYER_GOLD), "gold"
units = range(i16(after, L.UNIT_COUNT))
assert not [i for i in units if after[L.unit(i) + L.UNIT_OWNER] == 0 and tuple(after[L.UNIT_SQUARE.slice(L.unit(i))]) == (x + 1, y, p)]
assert [i for i in units if after[L.unit(i) + L.UNIT_OWNER] == 0 and tuple(after[L.UNIT_SQUARE.slice(L.unit(i))]) == (x, y, p)]
PY
pass "a site is taken unguarded and declined when guarded"

# ---- a diagonal step onto an unguarded site, the view moved to put the stack on the window's
# third column and row: the finding box stands over the map on its grid (the squares around the
# stack's old place, the city beside it among them, as they were before the step), and the
# treasure box after it over the main screen, with nothing of the finding box below it, its
# picture's word legible on the picture ----
read -r LAIR X Y P CLICK_X CLICK_Y < <(make_fixture 0 1)
printf '%s\n' "wait_screen Main_Screen 10s" "wait 10f" "rclick $CLICK_X $CLICK_Y" "wait 20f" "move 317 190" "wait 5f" \
  downright "wait 40f" "move 316 198" "wait 5f" "click 319 199" "wait 20f" "move 317 198" "wait 5f" "click 319 199" \
  "wait 20f" quit >"$E2E_TMP/lair_step.txt"
run_tolva ZOLAN --headless --load "$USER_DIR/SAVE9.GAM" --capture "$E2E_TMP/step" --capture-fps 20 \
  --scenario "$E2E_TMP/lair_step.txt"
expect_rc 0
expect_in_file "$LOG" "[LAIR] You have found a monster lair."
python3 - "$E2E_TMP/step" "$LOG" "${TOLVA_KEEP_CAPTURE:-$E2E_TMP}" <<'PY' || fail "the boxes after a diagonal step onto a site"
import re, struct, sys, zlib
cap, log, keep = sys.argv[1:4]
info = dict(line.strip().split("=", 1) for line in open(cap + "/capture_info.txt") if "=" in line)
raw = open(cap + "/video_rgb24.raw", "rb").read()
text = open(log, errors="replace").read()
FRAME = 320 * 200 * 3
def shown(x, y, after):
    """The frame shown 300 ms before (or, with after, 100 ms after) the pointer's move to (x, y)."""
    marks = re.findall(r"t=(\d+) ms move \(%d, %d\)" % (x, y), text)
    assert marks, ("no marker", x, y)
    index = (int(marks[-1]) + (100 if after else -300)) * int(info["fps"]) // 1000
    index = min(len(raw) // FRAME - 1, max(0, index))
    return raw[index * FRAME:(index + 1) * FRAME]
before, finding, treasure = shown(317, 190, True), shown(316, 198, False), shown(317, 198, False)
def at(frame, x, y): return frame[(y * 320 + x) * 3:(y * 320 + x) * 3 + 3]
def keep_png(name, frame):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    rows = b"".join(b"\0" + frame[y * 960:(y + 1) * 960] for y in range(200))
    open("%s/%s.png" % (keep, name), "wb").write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 320, 200, 8, 2, 0, 0, 0))
                                                 + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
for name, frame in (("step_before", before), ("step_finding", finding), ("step_treasure", treasure)):
    keep_png(name, frame)
# The squares around the stack's old place (window column and row 2), where the step painted, as
# far as the finding box (from x 68 and y 72 on) leaves them in view; the stack's old and new
# squares differ by the stack itself.
moved = [(x, y) for y in range(38, 92) for x in range(20, 80) if (x < 68 or y < 72)
         and ((x - 20) // 20, (y - 38) // 18) not in ((1, 1), (2, 2))]
off_grid = sum(at(finding, x, y) != at(before, x, y) for x, y in moved)
# The finding box below the treasure box (which reaches y 115 at most).
box = [(x, y) for y in range(120, 200) for x in range(68, 253) if at(finding, x, y) != at(before, x, y)]
left = sum(at(treasure, x, y) == at(finding, x, y) for x, y in box)
print("squares around the step drawn otherwise: %d pixels; finding box under the treasure box: %d of %d pixels"
      % (off_grid, left, len(box)))
assert box, "no finding box"
assert off_grid == 0 and left == 0
PY
pass "after a diagonal step the boxes stand over the map as drawn on its grid"
python3 "$(dirname "$0")/legibility_check.py" lair_treasure "$E2E_TMP/step" "$LOG" \
  "${TOLVA_KEEP_CAPTURE:-$E2E_TMP}/lair_treasure.png" || fail "the treasure box's picture is not legible"
pass "the treasure picture's word stands out on its body"

# ---- the entry box reads: its question and Yes and No on the box's dark body, the site's word on
# the site's picture ----
read -r LAIR X Y P < <(make_fixture 3)
mkdir -p "$CONFIG_DIR"
printf '[Video]\nstartup_window = windowed\n' >"$CONFIG_DIR/Tolva.ini"
printf '%s\n' "wait_screen Main_Screen 10s" "wait 10f" right "wait 40f" "move 318 198" "wait 25f" "move 317 198" \
  "wait 5f" escape "wait 20f" quit >"$E2E_TMP/lair_box.txt"
run_tolva ZOLAN --headless --load "$USER_DIR/SAVE9.GAM" --capture "$E2E_TMP/cap" --capture-fps 20 \
  --scenario "$E2E_TMP/lair_box.txt"
expect_rc 0
mkdir -p "$E2E_TMP/read"
python3 "$(dirname "$0")/legibility_check.py" lair_box "$E2E_TMP/cap" "$LOG" "${TOLVA_KEEP_CAPTURE:-$E2E_TMP}/lair_box.png" \
  "$E2E_TMP/read" || fail "the lair's entry box is not legible"
pass "the lair's entry box: question, Yes and No legible inside the box"
source "$(dirname "$0")/read_back.sh"
FAILED=0
read_back "$E2E_TMP/read"
[ "$FAILED" -eq 0 ] || fail "the lair's entry box's words do not read back"
