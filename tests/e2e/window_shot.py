"""The game's window on an X screen, read at the game's own pixels. The viewport line of the log
("graphics: viewport -- window WxH, ... image at X,Y size WxH") gives the window's size and the
320 x 200 picture's place in it; the window tree (xwininfo -root -tree) gives where the window of
that size titled like the game lies on the screen; a screenshot of the root window holds the pixels."""
import re
import struct
import subprocess
import sys

VIEWPORT = re.compile(r"window (\d+)x(\d+), .* image at (-?\d+),(-?\d+) size (\d+)x(\d+)")
TREE_WINDOW = re.compile(r"(\d+)x(\d+)\+(-?\d+)\+(-?\d+)\s+\+(-?\d+)\+(-?\d+)")


class Window_Shot:
    def __init__(self, line, tree, shot=None):
        ww, wh, self.ix, self.iy, self.iw, self.ih = map(int, VIEWPORT.search(line).groups())
        self.origin = None
        for t in open(tree):
            g = TREE_WINDOW.search(t) if "Velmora" in t else None
            if g and (int(g.group(1)), int(g.group(2))) == (ww, wh):
                self.origin = (int(g.group(5)), int(g.group(6)))
        if self.origin is None:
            print("game window not found")
            sys.exit(1)
        self.pixels = None
        if shot is not None:
            ppm = subprocess.run(["convert", shot, "ppm:-"], capture_output=True, check=True).stdout
            parts = ppm.split(b"\n", 3)
            self.screen_width = int(parts[1].split()[0])
            self.pixels = parts[3]

    def point(self, gx, gy):
        """The screen pixel at the middle of game pixel gx, gy."""
        return (self.origin[0] + self.ix + (2 * gx + 1) * self.iw // 640,
                self.origin[1] + self.iy + (2 * gy + 1) * self.ih // 400)

    def at(self, gx, gy):
        x, y = self.point(gx, gy)
        o = (y * self.screen_width + x) * 3
        return tuple(self.pixels[o:o + 3])


def palette_colours(lbx_path, entry):
    """The colours (0-255 a channel) of the palette in the archive's entry, by index."""
    lbx = open(lbx_path, "rb").read()
    start = struct.unpack_from("<I", lbx, 8 + 4 * entry)[0]
    pal = lbx[start:start + 768]
    return lambda i: tuple(c * 4 for c in pal[i * 3:i * 3 + 3])
