#!/usr/bin/env bash
# Compares two snapshots of tools/behaviour-snapshot.sh byte for byte, notes/ aside: names each
# file that is in one only or differs, and what differs in it: the world blocks (and their
# records) of a saved game, the entries of an archive, the first draw that parts two traces (with
# the code that asked for it, from notes/). Exits 0 when the snapshots are the same, 1 when
# anything differs.
#   tools/behaviour-compare.sh SNAPSHOT_A SNAPSHOT_B
set -euo pipefail
[ $# -eq 2 ] || {
  echo "usage: $0 SNAPSHOT_A SNAPSHOT_B" >&2
  exit 2
}
for snapshot in "$1" "$2"; do
  [ -d "$snapshot/standin" ] || {
    echo "$snapshot is not a snapshot of tools/behaviour-snapshot.sh (no standin/)" >&2
    exit 2
  }
done
PYTHONPATH="$(cd "$(dirname "$0")/../tests/e2e" && pwd)" python3 - "$1" "$2" <<'PY'
import os, re, struct, sys

import save_layout as L

a_root, b_root = sys.argv[1:3]
SHOWN = 8  # records, entries or offsets named per difference


def files(root):
    found = set()
    for folder, dirs, names in os.walk(root):
        if folder == root and "notes" in dirs:
            dirs.remove("notes")
        found.update(os.path.relpath(os.path.join(folder, n), root) for n in names)
    return found


def listed(items):
    items = list(items)
    more = f" and {len(items) - SHOWN} more" if len(items) > SHOWN else ""
    return ", ".join(map(str, items[:SHOWN])) + more


def first_difference(a, b):
    return next((i for i in range(min(len(a), len(b))) if a[i] != b[i]), min(len(a), len(b)))


def save_blocks(a, b):
    for name, size, count in L.BLOCKS:
        at = L.OFFSET[name]
        if at + size * count > len(a):
            break
        if a[at:at + size * count] == b[at:at + size * count]:
            continue
        if count == 1:
            yield f"world block {name} (bytes {listed(i for i in range(size) if a[at + i] != b[at + i])})"
            continue
        records = [r for r in range(count) if a[at + r * size:at + (r + 1) * size] != b[at + r * size:at + (r + 1) * size]]
        first = at + records[0] * size
        offsets = [i for i in range(size) if a[first + i] != b[first + i]]
        yield f"world block {name}: records {listed(records)} (record {records[0]} at bytes {listed(offsets)})"


def lbx_entries(a, b):
    def entries(data):
        count = struct.unpack_from("<H", data, 0)[0]
        offsets = struct.unpack_from(f"<{count + 1}I", data, 8)
        return [data[offsets[i]:offsets[i + 1]] for i in range(count)]

    try:
        ea, eb = entries(a), entries(b)
    except struct.error:
        return [f"first at byte {first_difference(a, b)}"]
    notes = [f"{len(ea)} entries against {len(eb)}"] if len(ea) != len(eb) else []
    differing = [i for i in range(min(len(ea), len(eb))) if ea[i] != eb[i]]
    return notes + ([f"entries {listed(differing)}"] if differing else [])


def caller(root, rel, index):
    # The full trace sits in notes/ under the name of its draws, less ".draws".
    path = os.path.join(root, "notes", rel[: -len(".draws")])
    if not os.path.exists(path):
        return "?"
    traced = [line for line in open(path, errors="replace") if line.startswith("[RNG-CALL] ")]
    if index >= len(traced):
        return "none"
    match = re.search(r"func=(\S+)  at=(\S+)", traced[index])
    return f"{match.group(1)} at {os.path.basename(match.group(2))}" if match else "?"


def draws(a, b, rel):
    la, lb = a.decode().splitlines(), b.decode().splitlines()
    i = first_difference(la, lb)
    lines = [f"{len(la)} draws against {len(lb)}; the first to differ is draw {i + 1}"]
    for root, line in ((a_root, la), (b_root, lb)):
        lines.append(f"{root}: {line[i] if i < len(line) else '(none)'}  [{caller(root, rel, i)}]")
    return lines


fa, fb = files(a_root), files(b_root)
differences = 0
for rel in sorted(fa | fb):
    if rel not in fb or rel not in fa:
        print(f"only in {a_root if rel in fa else b_root}: {rel}")
        differences += 1
        continue
    a, b = (open(os.path.join(root, rel), "rb").read() for root in (a_root, b_root))
    if a == b:
        continue
    differences += 1
    print(f"differs: {rel}")
    if len(a) != len(b):
        print(f"  {len(a)} bytes against {len(b)}")
    if rel.endswith(".draws"):
        details = draws(a, b, rel)
    elif len(a) == len(b) and len(a) in (L.SAVE_SIZE, L.SAVE_SIZE_WITHOUT_HERO_NAMES):
        details = list(save_blocks(a, b))
    elif rel.upper().endswith(".LBX"):
        details = lbx_entries(a, b)
    else:
        details = [f"first at byte {first_difference(a, b)}"]
    for line in details:
        print(f"  {line}")
compared = len(fa & fb)
if differences:
    print(f"{differences} difference(s) among {len(fa | fb)} files")
    sys.exit(1)
print(f"no difference: {compared} files the same byte for byte")
PY
