"""Checks the figures of a captured battle on the stand-in installation, whose figures carry their
unit's letters on a dark plate framed in the owner's banner colour, the first letter over the rest.
  battle_figures_check.py CAPTURE_DIR LOG FONTS_LBX BANNER:LETTERS BANNER:LETTERS [KEEP_DIR]
Each side is its banner (0 to 5, 5 the neutral player's) and the letters of its units (Sw,Sp). The
battle's frames are those the capture shows between the scenario's wait for the combat screen and
its wait for the main screen after it (the driver's "wait satisfied" lines). In every one of them
each stretch of plate on the battlefield (the plates' dark inside and the white letters on it, side
by side) lies within one plate's inside: letters of two plates that meet without a frame between
them read as one word. In melee (frames where the two sides' banner colours come within two pixels
of each other), every plate shown whole (its inside) is framed in one side's banner colour (most of
the ring around its inside: a figure drawn later may cover a part of it), and tesseract reads on it
one of that side's letters; every unit's letters are read so on a plate of
its side. With KEEP_DIR, the first melee frame is kept there as melee.png, and each plate read as
plate_N.png."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zlib
import struct
from collections import Counter

import window_shot

FRAME_BYTES = 320 * 200 * 3
MAP_BOTTOM = 163  # the battlefield's last row; the panel below shows the active unit's figure
INSIDE = (32, 32, 32)  # colour 18, the plate's inside
INK = (252, 252, 252)  # colour 15, the letters
# The plate's inside: 5 columns (7 with the frame) by 12 rows (14).
INSIDE_WIDTH, INSIDE_HEIGHT = 5, 12
# Per banner, the colour index of its own colour, the third of the five a figure is recoloured in
# (COL_Banners): a plate's frame.
BANNER_COLOUR = [107, 75, 123, 203, 162, 50]
STEPS = ((1, 0), (-1, 0), (0, 1), (0, -1))


def Write_Png(path, width, height, pixels):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    rows = b"".join(b"\0" + pixels[y * width * 3:(y + 1) * width * 3] for y in range(height))
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                  + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


class Shown:
    def __init__(self, frame):
        self.frame = frame
        self.found = {}

    def at(self, x, y):
        o = (y * 320 + x) * 3
        return tuple(self.frame[o:o + 3])

    def where(self, rgb):
        """The pixels of the colour on the battlefield, as a set of (x, y). Each channel is matched
        by a translation of its bytes (in C, not pixel by pixel in Python), the three matches put
        together as numbers, and only the pixels found are visited."""
        if rgb not in self.found:
            field = self.frame[:(MAP_BOTTOM + 1) * 320 * 3]
            every = -1
            for channel, value in enumerate(rgb):
                table = bytes(1 if v == value else 0 for v in range(256))
                every &= int.from_bytes(field[channel::3].translate(table), "little")
            matches = every.to_bytes((MAP_BOTTOM + 1) * 320, "little")
            self.found[rgb] = {(m.start() % 320, m.start() // 320) for m in re.finditer(b"\x01", matches)}
        return self.found[rgb]

    def stretches(self):
        """The stretches of plate on the battlefield: 4-connected runs of inside and letter pixels
        that hold some inside (the trees' letters stand on light green)."""
        inside = self.where(INSIDE)
        on = inside | self.where(INK)
        found = []
        while on:
            start = on.pop()
            stack, part = [start], [start]
            while stack:
                x, y = stack.pop()
                for dx, dy in STEPS:
                    if (x + dx, y + dy) in on:
                        on.discard((x + dx, y + dy))
                        stack.append((x + dx, y + dy))
                        part.append((x + dx, y + dy))
            if any(p in inside for p in part):
                found.append(part)
        return found

    def ring(self, x1, y1, x2, y2):
        """The colours of the ring of pixels just outside the box."""
        around = [(x, y1 - 1) for x in range(x1 - 1, x2 + 2)] + [(x, y2 + 1) for x in range(x1 - 1, x2 + 2)]
        around += [(x1 - 1, y) for y in range(y1, y2 + 1)] + [(x2 + 1, y) for y in range(y1, y2 + 1)]
        return Counter(self.at(x, y) for x, y in around if 0 <= x < 320 and 0 <= y < 200)

    def near(self, a, b, reach=2):
        """Whether a pixel of colour a lies within reach pixels of one of colour b."""
        bs = self.where(b)
        return any((x + dx, y + dy) in bs for x, y in self.where(a) for dx in range(-reach, reach + 1)
                   for dy in range(-reach, reach + 1))


def Read_Plate(shown, x1, y1, keep):
    """What tesseract reads on the plate whose inside starts at x1, y1: its two lines side by side
    on one baseline (the first letter on the inside's rows 0 to 5, the rest on rows 6 to 11), the
    letters black on white, enlarged four times and softened as read_back.sh softens words, read as
one word (as a line, the small font's S read as an o)."""
    scale, margin, line = 4, 4, INSIDE_HEIGHT // 2
    width, height = 2 * INSIDE_WIDTH + 2 * margin, line + 2 * margin
    pixels = bytearray(b"\xff" * (width * height * 3))
    for half in range(2):
        for y in range(line):
            for x in range(INSIDE_WIDTH):
                if shown.at(x1 + x, y1 + half * line + y) == INK:
                    o = ((margin + y) * width + margin + half * INSIDE_WIDTH + x) * 3
                    pixels[o:o + 3] = b"\0\0\0"
    big = bytearray()
    for y in range(height * scale):
        row = pixels[(y // scale) * width * 3:(y // scale + 1) * width * 3]
        big += b"".join(bytes(row[x * 3:x * 3 + 3]) * scale for x in range(width))
    with tempfile.TemporaryDirectory() as folder:
        Write_Png(folder + "/plate.png", width * scale, height * scale, bytes(big))
        subprocess.run(["convert", folder + "/plate.png", "-blur", "0x1", folder + "/soft.png"], check=True)
        if keep:
            shutil.copy(folder + "/soft.png", keep)
        read = subprocess.run(["tesseract", folder + "/soft.png", "-", "--psm", "8"], capture_output=True, text=True,
                              env=dict(os.environ, OMP_THREAD_LIMIT="1"), check=True)
    return read.stdout.strip().strip(".,:;!?*'\"[]|")


def main():
    if len(sys.argv) < 6:
        print(__doc__)
        return 2
    cap, log, fonts = sys.argv[1:4]
    sides = []
    for arg in sys.argv[4:6]:
        banner, letters = arg.split(":")
        sides.append((int(banner), letters.split(",")))
    keep = sys.argv[6] if len(sys.argv) > 6 else ""
    if shutil.which("tesseract") is None or shutil.which("convert") is None:
        if os.environ.get("CI"):
            print("cannot read the plates back in CI: tesseract or ImageMagick is not installed")
            return 1
        print("SKIP: reading the plates back: tesseract or ImageMagick is not installed")
        keep_reading = False
    else:
        keep_reading = True
    colour = window_shot.palette_colours(fonts, 2)
    side_colour = [colour(BANNER_COLOUR[banner]) for banner, _ in sides]
    if side_colour[0] == side_colour[1]:
        print("the two sides' banners share a colour")
        return 1

    info = dict(line.strip().split("=", 1) for line in open(cap + "/capture_info.txt") if "=" in line)
    fps = int(info["fps"])
    text = open(log, errors="replace").read()
    begun = re.findall(r"\[capture\] begun at t=(\d+) ms", text)
    waits = re.findall(r"t=(\d+) ms wait satisfied \(type=9 target=(\d+)/", text)
    start = next((int(t) for t, screen in waits if screen == "116"), None)
    end = next((int(t) for t, screen in waits if screen == "105" and start is not None and int(t) > start), None)
    if not begun or start is None or end is None:
        print("the log does not say when the capture and the battle began and ended")
        return 1
    raw = open(cap + "/video_rgb24.raw", "rb").read()
    count = len(raw) // FRAME_BYTES
    first = (start - int(begun[-1])) * fps // 1000 + 1
    last = min(count - 1, (end - int(begun[-1])) * fps // 1000 - 1)

    bad, melee, plates = [], [], {}
    for index in range(first, last + 1):
        shown = Shown(raw[index * FRAME_BYTES:(index + 1) * FRAME_BYTES])
        stretches = shown.stretches()
        for part in stretches:
            xs, ys = [x for x, _ in part], [y for _, y in part]
            if max(xs) - min(xs) + 1 > INSIDE_WIDTH or max(ys) - min(ys) + 1 > INSIDE_HEIGHT:
                bad.append("frame %d: the letters of two plates meet in %d,%d-%d,%d" %
                           (index, min(xs), min(ys), max(xs), max(ys)))
        if not shown.near(side_colour[0], side_colour[1]):
            continue
        if not melee and keep:
            Write_Png(keep + "/melee.png", 320, 200, shown.frame)
        melee.append(index)
        for part in stretches:
            xs, ys = [x for x, _ in part], [y for _, y in part]
            x1, y1, x2, y2 = min(xs), min(ys), max(xs), max(ys)
            if x2 - x1 + 1 != INSIDE_WIDTH or y2 - y1 + 1 != INSIDE_HEIGHT or len(part) != INSIDE_WIDTH * INSIDE_HEIGHT:
                continue
            ring = shown.ring(x1, y1, x2, y2)
            content = bytes(b for y in range(y1 - 1, y2 + 2) for x in range(x1 - 1, x2 + 2) for b in shown.at(x, y))
            if content not in plates:
                plates[content] = (index, x1, y1, ring)
    if not melee:
        bad.append("no frame of frames %d to %d shows the two sides in melee" % (first, last))
    read = {i: set() for i in range(len(sides))}
    for n, (index, x1, y1, ring) in enumerate(sorted(plates.values())):
        # Another figure or a tree drawn later may cover a part of the frame: the plate's side is
        # the colour of most of it.
        frame_colour = ring.most_common(1)[0][0]
        if frame_colour not in side_colour:
            bad.append("frame %d: the plate at %d,%d is framed in %s, most of it in no side's banner colour" %
                       (index, x1, y1, dict(ring)))
            continue
        side = side_colour.index(frame_colour)
        if not keep_reading:
            continue
        shown = Shown(raw[index * FRAME_BYTES:(index + 1) * FRAME_BYTES])
        letters = Read_Plate(shown, x1, y1, keep and "%s/plate_%d.png" % (keep, n))
        print("frame %d: the plate at %d,%d framed in banner %d's colour reads %r" %
              (index, x1, y1, sides[side][0], letters))
        if letters.lower() not in [w.lower() for w in sides[side][1]]:
            bad.append("frame %d: the plate at %d,%d framed in banner %d's colour reads %r, none of %s" %
                       (index, x1, y1, sides[side][0], letters, ",".join(sides[side][1])))
        read[side].add(letters.lower())
    for side, (banner, letters) in enumerate(sides):
        for word in letters:
            if keep_reading and word.lower() not in read[side]:
                bad.append("in melee no whole plate framed in banner %d's colour reads %s" % (banner, word))
    for line in bad[:20]:
        print(line)
    if len(bad) > 20:
        print("... and %d more" % (len(bad) - 20))
    print("%d battle frames, %d in melee, %d whole plates told apart" % (last - first + 1, len(melee), len(plates)))
    return 1 if bad else 0


sys.exit(main())
