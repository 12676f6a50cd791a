#!/usr/bin/env bash
# tolva_battlefield on the stand-in SAVE9.GAM: one square built twice gives the same file and leaves
# the random state as it was; a save it cannot read (a pipe among them) is named at once; every
# city square's battlefield has its costs and tiles in step with the terrain kinds, roads and
# centre, closed cells off the diamond, houses by population and walls, and a closed centre in a
# fortress city; nine attackers on open land stand in their slots. Then the game itself continues
# the stand-in game to the main screen under the pool guards.
source "$(dirname "$0")/lib.sh"
use_standin_data

TOOL="${TOLVA_BUILD_DIR:?TOLVA_BUILD_DIR must name the build folder}/tolva_battlefield"
SAVE="$TOLVA_DATA_DIR/SAVE9.GAM"
[ -x "$TOOL" ] || fail "no tolva_battlefield at $TOOL"

"$TOOL" --load "$SAVE" --x 20 --y 15 --plane 0 --attacker 5 --out "$E2E_TMP/one.txt" || fail "the first run failed"
"$TOOL" --load "$SAVE" --x 20 --y 15 --plane 0 --attacker 5 --out "$E2E_TMP/two.txt" || fail "the second run failed"
cmp -s "$E2E_TMP/one.txt" "$E2E_TMP/two.txt" || fail "two runs for one square differ"

# Both developers' tools: --help shows the usage alone, and an option given last without its value
# is named.
for tool in tolva_battlefield tolva_worldgen; do
  set +e
  "$TOLVA_BUILD_DIR/$tool" --help 2>"$E2E_TMP/help.err"
  help_rc=$?
  "$TOLVA_BUILD_DIR/$tool" --out 2>"$E2E_TMP/bare.err"
  bare_rc=$?
  set -e
  [ "$help_rc" -eq 2 ] && [ "$(cat "$E2E_TMP/help.err")" = "$(grep "^usage: $tool " "$E2E_TMP/help.err")" ] ||
    fail "$tool --help: exit $help_rc, said: $(cat "$E2E_TMP/help.err")"
  [ "$bare_rc" -eq 2 ] && grep -qx "$tool: --out lacks its value" "$E2E_TMP/bare.err" ||
    fail "$tool --out: exit $bare_rc, said: $(cat "$E2E_TMP/bare.err")"
done
pass "the tools' --help shows the usage alone, and an option without its value is named"

# refused_out LIMIT OUT REASON: a run under the file size limit LIMIT (none when empty) that cannot
# write OUT says OUT with REASON, fails and leaves no temporary. As root a read-only folder is
# writable: a folder under a regular file stands for a folder that cannot be written.
refused_out() {
  set +e
  (
    if [ -n "$1" ]; then ulimit -f "$1"; fi
    exec "$TOOL" --load "$SAVE" --x 20 --y 15 --plane 0 --attacker 5 --out "$2"
  ) 2>"$E2E_TMP/refused.err"
  local rc=$?
  set -e
  expect_write_failure_said "$rc" "$E2E_TMP/refused.err" "$2" "$3"
}
refused_out 1 "$E2E_TMP/limited.txt" "File too large"
refused_out "" "$E2E_TMP/missing/out.txt" "No such file or directory"
refused_out "" "$E2E_TMP/one.txt/out.txt" "Not a directory"
refused_out "" "$E2E_TMP/$(printf 'n%.0s' $(seq 300)).txt" "File name too long"
pass "an output past the file size limit, in a missing folder, under a file or of too long a name is refused with its reason"

# What stands under --out and is not a regular file is left as it is, and nothing waits on a pipe.
mkfifo "$E2E_TMP/out.pipe"
python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$E2E_TMP/out.sock"
refused_out "" "$E2E_TMP/out.pipe" "is not a regular file (a named pipe); it is left as it is"
refused_out "" "$E2E_TMP/out.sock" "is not a regular file (a socket); it is left as it is"
[ -p "$E2E_TMP/out.pipe" ] && [ -S "$E2E_TMP/out.sock" ] || fail "what stood under --out was written over"
pass "a pipe or a socket under --out is left as it is and refused by name"

# A save that cannot be read is named with its reason; a pipe, or a link to one, is refused at
# once, never waited on (the time limit only ends a run that waits), and left as it is; a socket is
# named as what it is.
mkfifo "$E2E_TMP/save.pipe"
ln -s save.pipe "$E2E_TMP/save.link"
for load in "$E2E_TMP/no-such.gam:No such file or directory" "$E2E_TMP:it is not a regular file (a folder)" \
  "$E2E_TMP/save.pipe:it is not a regular file (a named pipe)" \
  "$E2E_TMP/save.link:it is not a regular file (a named pipe)" "$E2E_TMP/out.sock:it is not a regular file (a socket)"; do
  set +e
  timeout -k 10 "$E2E_RUN_LIMIT" "$TOOL" --load "${load%%:*}" --x 20 --y 15 --plane 0 --out "$E2E_TMP/unread.txt" \
    2>"$E2E_TMP/unread.err"
  rc=$?
  set -e
  [ "$rc" -ne 124 ] && [ "$rc" -ne 137 ] || fail "the tool waited on ${load%%:*}"
  expect_no_sanitizer_report "$E2E_TMP/unread.err"
  [ "$rc" -ne 0 ] || fail "a save that cannot be read was taken: ${load%%:*}"
  grep -qxF "tolva_battlefield: cannot read \"${load%%:*}\": ${load#*:}" "$E2E_TMP/unread.err" ||
    { cat "$E2E_TMP/unread.err" >&2; fail "no reason for the unreadable save ${load%%:*}"; }
done
[ -p "$E2E_TMP/save.pipe" ] && [ -L "$E2E_TMP/save.link" ] || fail "the pipe or its link was touched"
[ ! -e "$E2E_TMP/unread.txt" ] || fail "an output was written for a save that cannot be read"
pass "a save that cannot be read, a pipe, a link to one or a socket among them, is named with its reason at once"

# A file larger than a saved game is read only one byte past one: it is not said to hold that many.
truncate -s 1G "$E2E_TMP/large.gam"
set +e
"$TOOL" --load "$E2E_TMP/large.gam" --x 20 --y 15 --plane 0 --out "$E2E_TMP/unread.txt" 2>"$E2E_TMP/unread.err"
rc=$?
set -e
expect_no_sanitizer_report "$E2E_TMP/unread.err"
[ "$rc" -ne 0 ] || fail "a file larger than a saved game was taken"
grep -qxF "tolva_battlefield: $E2E_TMP/large.gam refused: larger than 123300 bytes" "$E2E_TMP/unread.err" ||
  { cat "$E2E_TMP/unread.err" >&2; fail "the large file is not said as larger than a saved game"; }
pass "a file larger than a saved game is refused as larger, not by the bytes read of it"

# City squares of the save (city bytes 15..17 x, y, plane; 20 population).
python3 - "$SAVE" >"$E2E_TMP/cities.txt" <<'PY'
import struct, sys
import save_layout as SL
save = open(sys.argv[1], "rb").read()
for i in range(struct.unpack_from("<h", save, SL.CITY_COUNT)[0]):
    base = SL.city(i)
    print(*save[SL.CITY_SQUARE.slice(base)], save[base + SL.CITY_POPULATION])
PY
[ -s "$E2E_TMP/cities.txt" ] || fail "the stand-in game has no city"
n=0
while read -r x y p pop; do
  n=$((n + 1))
  "$TOOL" --load "$SAVE" --x "$x" --y "$y" --plane "$p" --attacker 5 --out "$E2E_TMP/city$n.txt" ||
    fail "no battlefield for the city at $x,$y,$p"
  echo "$E2E_TMP/city$n.txt $pop" >>"$E2E_TMP/dumps.txt"
done <"$E2E_TMP/cities.txt"
"$TOOL" --load "$SAVE" --x 25 --y 12 --plane 0 --attacker 0 --attacker 1 --attacker 2 --attacker 4 --attacker 5 \
  --attacker 6 --attacker 7 --attacker 8 --attacker 9 --out "$E2E_TMP/land.txt" || fail "no battlefield for open land"
echo "$E2E_TMP/one.txt -1" >>"$E2E_TMP/dumps.txt"
echo "$E2E_TMP/land.txt -1" >>"$E2E_TMP/dumps.txt"

python3 - "$E2E_TMP/dumps.txt" "$E2E_TMP/land.txt" <<'PY' || fail "a battlefield breaks its rules"
import sys
W, H = 21, 22
def load(path):
    d = {}
    units = []
    for line in open(path):
        f = line.split()
        if f[0] == "unit":
            units.append((int(f[1]), int(f[3]), int(f[5]), int(f[6]), int(f[8])))
        elif f[0] == "centre":
            d.update({f[i]: int(f[i + 1]) for i in range(0, len(f), 2)})
        else:
            d[f[0]] = [int(v) for v in f[1:]]
    d["units"] = units
    return d
fortresses = 0
for entry in open(sys.argv[1]):
    path, pop = entry.split()
    pop = int(pop)
    d = load(path)
    assert d["seed_before"] == d["seed_after"], path + ": the random state moved"
    for key in ("kind", "tile", "road", "cost0", "cost1", "cost2", "cost3", "mud"):
        assert len(d[key]) == W * H, path + ": " + key
    centre = d["centre"]
    for y in range(H):
        for x in range(W):
            c = y * W + x
            costs = [d["cost%d" % g][c] for g in range(4)]
            on = 11 <= x + y <= 31 and -9 <= x - y <= 9
            where = "%s (%d,%d)" % (path, x, y)
            if not on or ((x, y) == (6, 11) and centre not in (0, 2)):
                assert costs == [255] * 4, where + " should be closed: %s" % costs
                continue
            kind, road, tile = d["kind"][c], d["road"][c], d["tile"][c]
            if kind == 4:
                base = [255, 2, 255, 2]
            elif kind == 1:
                base = [4, 2, 4, 255]
            else:
                base = [2, 2, 2, 255]
            if road not in (0, 0x81):
                base = [1, 2, 1, 255]
            assert costs[1] == base[1] and costs[3] == base[3], where + " %s for kind %d road %d" % (costs, kind, road)
            assert costs[0] == costs[2] and base[0] <= costs[0] <= max(base[0], min(4, base[0] + 2)), \
                where + " ground %s for kind %d road %d" % (costs, kind, road)
            ranges = {0: range(0, 32), 1: range(32, 48), 2: range(4, 8), 4: range(48, 52)}
            assert tile in ranges[kind], where + " tile %d for kind %d" % (tile, kind)
            if kind == 0:
                assert not 4 <= tile <= 7, where + " plain cell with a dirt tile"
    if pop >= 0 and centre in (1, 2, 3):  # a site on the square overrides the city
        houses = d["houses"]
        count, cells = houses[0], list(zip(houses[1::2], houses[2::2]))
        limit = 11 if centre == 3 else 12
        assert count == (min(pop, limit) if pop > 0 else 0), path + ": %d houses for population %d" % (count, pop)
        for hx, hy in cells:
            assert 5 <= hx <= 8 and 10 <= hy <= 13, path + ": house off the block"
            if d["walls"]:
                assert (hx in (5, 8)) + (hy in (10, 13)) < 2, path + ": house on a corner of a walled city"
        assert len(set(cells)) == len(cells), path + ": two houses on one cell"
        if centre == 3:
            fortresses += 1
            assert (6, 11) not in cells, path + ": a house on the fortress"
assert fortresses > 0, "no fortress city was checked"
land = load(sys.argv[2])["units"]
cells = [(u[2], u[3]) for u in land if u[1] == 0]
expected = [(14, 12), (14, 11), (14, 13), (14, 10), (15, 12), (15, 11), (15, 13), (15, 10), (16, 12)]
assert cells == expected, "nine attackers stand at %s" % cells
PY
pass "battlefields of the stand-in game follow their rules"

printf 'wait_screen Main_Screen 10s\nquit\n' >"$E2E_TMP/main_then_quit.txt"
mkdir -p "$USER_DIR"
TOLVA_POOL_GUARDS=1 run_tolva ZOLAN --headless --continue --scenario "$E2E_TMP/main_then_quit.txt"
expect_rc 0
expect_not_in_file "$LOG" "[INTEGRITY]"
pass "the stand-in game reaches the main screen under the pool guards"
