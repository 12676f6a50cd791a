"""Checks that a map square's terrain letter stays readable under the marks a square can hold: every
terrain picture of the installation's TERRAIN.LBX is composed with the corner marks of MAPBACK.LBX
as the map draws them (the mineral, then corruption, wild game, the hunters' lodge over it and
nightshade, each frame 0 at the square's top-left), for every mineral or none, with and without
corruption, with nothing, wild game or a lodge over it, with and without nightshade; the letter's
pixels, and the ring of pixels around them that keeps it apart from a mark's border, must show as the
terrain picture alone shows them.
  map_marks_check.py DATA_DIR"""
import struct
import sys

SQUARE_WIDTH, SQUARE_HEIGHT = 20, 18
PAGE_BYTES, PICTURE_STRIDE, PICTURE_BITMAP_HEADER = 16384, 384, 16
MINERALS = range(78, 87)
CORRUPTION, HUNTERS_LODGE, NIGHTSHADE, WILD_GAME = 77, 90, 91, 92
NAMES = dict(zip(MINERALS, ("iron", "coal", "silver", "gold", "gems", "mithril", "adamantium", "quork", "crysx")))
NAMES.update({CORRUPTION: "corruption", HUNTERS_LODGE: "hunters' lodge", NIGHTSHADE: "nightshade",
              WILD_GAME: "wild game"})


def Lbx_Entry(path, entry):
    with open(path, "rb") as archive:
        data = archive.read()
    start, end = struct.unpack_from("<II", data, 8 + 4 * entry)
    return data[start:end]


def Frame_Zero(picture):
    """The pixels that frame 0 of an archive picture draws, {(x, y): colour}; colour 0 draws nothing."""
    width = struct.unpack_from("<H", picture, 0)[0]
    at = struct.unpack_from("<I", picture, 18)[0] + 1
    end = struct.unpack_from("<I", picture, 22)[0]
    drawn = {}
    for x in range(width):
        kind = picture[at]
        at += 1
        if kind == 0xFF:
            continue
        packed = kind & 0x80
        left = ((kind << 8) | picture[at]) & 0x7FFF
        at += 1
        y = 0
        while left > 0:
            count, skip = picture[at], picture[at + 1]
            at += 2
            left -= count + 2
            y += skip
            while count > 0:
                value = picture[at]
                if packed and value >= 224:
                    for _ in range((value & 31) + 1):
                        drawn[(x, y)] = picture[at + 1]
                        y += 1
                    at += 2
                    count -= 2
                else:
                    drawn[(x, y)] = value
                    y += 1
                    at += 1
                    count -= 1
        if at > end:
            raise ValueError("a frame runs past its end")
    return {place: colour for place, colour in drawn.items() if colour != 0}


def Terrain_Squares(folder):
    """Per terrain picture number's place, the pictures of its animation steps as lists of rows."""
    pictures = Lbx_Entry(folder + "/TERRAIN.LBX", 0)
    places = Lbx_Entry(folder + "/TERRAIN.LBX", 1)
    squares = {}
    for number in range(len(places) // 2):
        page, index = places[2 * number], places[2 * number + 1]
        steps = []
        for step in range(4 if page & 0x80 else 1):
            at = (page & 0x7F) * PAGE_BYTES + (index + step) * PICTURE_STRIDE - 576 + PICTURE_BITMAP_HEADER
            steps.append([[pictures[at + x * SQUARE_HEIGHT + y] for x in range(SQUARE_WIDTH)]
                          for y in range(SQUARE_HEIGHT)])
        squares[(page, index)] = steps
    return squares


def Letter(steps):
    """The letter's pixels: those unlike the square's body colour in every animation step (the waves
    move, the letter stays)."""
    body = max(set(sum(steps[0], [])), key=sum(steps[0], []).count)
    return {(x, y) for y in range(SQUARE_HEIGHT) for x in range(SQUARE_WIDTH)
            if all(step[y][x] != body for step in steps)}


def main():
    folder = sys.argv[1]
    mapback = folder + "/MAPBACK.LBX"
    mark = {entry: Frame_Zero(Lbx_Entry(mapback, entry))
            for entry in list(MINERALS) + [CORRUPTION, HUNTERS_LODGE, NIGHTSHADE, WILD_GAME]}
    combinations = []
    for mineral in [None] + list(MINERALS):
        for corruption in (False, True):
            for game in ([], [WILD_GAME], [WILD_GAME, HUNTERS_LODGE]):
                for nightshade in (False, True):
                    combinations.append(([mineral] if mineral else []) + ([CORRUPTION] if corruption else []) +
                                        game + ([NIGHTSHADE] if nightshade else []))
    bad = []
    for (page, index), steps in sorted(Terrain_Squares(folder).items()):
        letter = Letter(steps)
        if not letter:
            bad.append("terrain picture %d of page %d: no letter" % (index, page))
            continue
        # The letter with the pixels around it.
        ring = {(x + dx, y + dy) for x, y in letter for dx in (-1, 0, 1) for dy in (-1, 0, 1)}
        ring = {(x, y) for x, y in ring if 0 <= x < SQUARE_WIDTH and 0 <= y < SQUARE_HEIGHT}
        for marks in combinations:
            for step in steps:
                shown = {(x, y): step[y][x] for x, y in ring}
                for entry in marks:
                    shown.update({place: colour for place, colour in mark[entry].items() if place in shown})
                hidden = sorted(place for place in ring if shown[place] != step[place[1]][place[0]])
                if hidden:
                    what = "letter" if any(place in letter for place in hidden) else "ring around the letter"
                    bad.append("terrain picture %d of page %d under %s: its %s drawn over at %s" %
                               (index, page, ", ".join(NAMES[entry] for entry in marks), what, hidden[:4]))
                    break
    for line in bad[:20]:
        print(line)
    if len(bad) > 20:
        print("... and %d more" % (len(bad) - 20))
    return 1 if bad else 0


sys.exit(main())
