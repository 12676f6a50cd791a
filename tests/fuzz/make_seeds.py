#!/usr/bin/env python3
"""Writes the fuzz targets' seeds into tests/fuzz/seeds/ from the stand-in installation that
tools/standin writes (a real entry of each kind, framed as each target reads its input), and
from the files the program itself writes on a first start (RAROZ.SET, Tolva.ini).

Usage: tests/fuzz/make_seeds.py STANDIN_DIR [TOLVA_BIN]
Without TOLVA_BIN the seeds of the program's own files are left as they are."""
import os
import shutil
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SEEDS = os.path.join(HERE, "seeds")
STANDIN = sys.argv[1]
TOLVA_BIN = sys.argv[2] if len(sys.argv) > 2 else None


def entries(archive):
    data = open(os.path.join(STANDIN, archive), "rb").read()
    count, signature = struct.unpack_from("<HH", data, 0)
    assert signature == 0xFEAD, archive
    offsets = struct.unpack_from("<%dI" % (count + 1), data, 8)
    return [data[offsets[i]:offsets[i + 1]] for i in range(count)]


def archive_bytes(archive):
    return open(os.path.join(STANDIN, archive), "rb").read()


def records(entry):
    """A record table's records without its count and size head."""
    count, size = struct.unpack_from("<HH", entry, 0)
    return entry[4:4 + count * size]


def first_records(entry, count):
    """A record table cut to its first count records, its head saying so."""
    total, size = struct.unpack_from("<HH", entry, 0)
    count = min(count, total)
    return struct.pack("<HH", count, size) + entry[4:4 + count * size]


def pad(data, length):
    return data[:length] + bytes(max(0, length - len(data)))


def write(target, name, data):
    folder = os.path.join(SEEDS, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data)


def u16(value):
    return struct.pack("<H", value)


# Saved games: the check, and the game's use of a loaded save.
for name in ("SAVE1.GAM", "SAVE9.GAM"):
    save = archive_bytes(name)
    write("fuzz_save", name, save)
    write("fuzz_loaded_save", name, save)
for name in ("CAPITAL_UNITS.GAM", "TWENTY_CITIES.GAM"):
    write("fuzz_loaded_save", name, archive_bytes(os.path.join("fixtures", name)))

write("fuzz_config_kel", "CONFIG.KEL", archive_bytes("CONFIG.KEL"))

# Whole small archives, entry 0 and 1 chosen, the first record 0, the archive as it is (mode 0).
for name in ("CITYNAME.LBX", "TERRTYPE.LBX", "TERRSTAT.LBX", "HLPENTRY.LBX"):
    write("fuzz_lbx", name, bytes([0, 0, 0]) + archive_bytes(name))
    write("fuzz_lbx", name + ".entry1", bytes([1, 0, 0]) + archive_bytes(name))

# Pictures through the checked loader (mode 1), and a line of text through the printers (mode 4).
write("fuzz_pictures", "MAIN.0", bytes([1]) + entries("MAIN.LBX")[0])
write("fuzz_pictures", "HELP.0", bytes([1]) + entries("HELP.LBX")[0])
write("fuzz_pictures", "UNITS1.0", bytes([1]) + entries("UNITS1.LBX")[0])
write("fuzz_pictures", "text", bytes([4]) + u16(20) + u16(30) + bytes([2]) + b"Stand-in \x02Tolva\x01 text")

# Rule tables: each slice the records of the real entry, the sound head rebuilt (mode 15).
tables = [records(entries("TERRSTAT.LBX")[0]), records(entries("TERRSTAT.LBX")[1]),
          records(entries("SPELLDAT.LBX")[0]), records(entries("BUILDDAT.LBX")[0])]
slice_length = max(len(t) for t in tables)
write("fuzz_rule_tables", "standin", bytes([15]) + b"".join(pad(t, slice_length) for t in tables))

# Sounds as they come (mode 0): a VOC sound effect and the XMIDI tune every start loads.
write("fuzz_sound", "SOUNDFX.0", bytes([0]) + entries("SOUNDFX.LBX")[0])
write("fuzz_sound", "MUSIC.104", bytes([0]) + entries("MUSIC.LBX")[104])

# Help: the main screen's list (HLPENTRY entry 1, 25 records) and the HELP records with the
# picture HELP entry 3 behind them, sized so that the target's split gives the records whole.
help_list = entries("HLPENTRY.LBX")[1]
help_records = first_records(entries("HELP.LBX")[2], 8)
picture = entries("HELP.LBX")[3] if len(entries("HELP.LBX")) > 3 else b""
picture = pad(picture, len(help_records) // 2)
rest = help_records + picture
assert len(rest) - len(rest) // 3 >= len(help_records)
write("fuzz_help", "main_screen", bytes([0, 1 | (25 << 2), 0]) + u16(len(help_list)) + help_list + rest)

write("fuzz_cityname", "CITYNAME.0", bytes([0, 3]) + entries("CITYNAME.LBX")[0])
write("fuzz_terrtype", "TERRTYPE.0", bytes([0]) + entries("TERRTYPE.LBX")[0])

# Text records: each kind as its archive holds it (no head rebuilt), DIPLOMSG with its head
# rebuilt from the records of the first statements.
write("fuzz_text_records", "HELP.2", bytes([0]) + first_records(entries("HELP.LBX")[2], 4))
write("fuzz_text_records", "EVENTMSG.0", bytes([1]) + entries("EVENTMSG.LBX")[0])
statements = records(entries("DIPLOMSG.LBX")[0])
texts = records(entries("DIPLOMSG.LBX")[1])[:10 * 15 * 200]
quarter = (len(texts) + 2) // 3
write("fuzz_text_records", "DIPLOMSG", bytes([2 | 4]) + pad(statements, quarter) + pad(texts, 3 * quarter))
write("fuzz_text_records", "BUILDESC.0", bytes([3]) + entries("BUILDESC.LBX")[0])

# Fonts: style, place and printer, four characters, then entries 0 and 1.
fonts = entries("FONTS.LBX")
write("fuzz_fonts", "FONTS.0-1", bytes([0, 0x20]) + b"Tv 9" + fonts[0] + fonts[1])
write("fuzz_fonts", "FONTS.0-1.outline", bytes([0x1A, 0x40]) + b"A x!" + fonts[0] + fonts[1])
write("fuzz_fonts", "FONTS.0-1.print", bytes([0x09, 0x41]) + b"\x02R\x01W" + fonts[0] + fonts[1])
write("fuzz_fonts", "FONTS.0-1.clipped", bytes([0x12, 0x2B]) + b"(%;\x7f" + fonts[0] + fonts[1])
for n in (1, 2, 6):
    write("fuzz_palettes", "FONTS.%d" % (n + 2), bytes([n, 1]) + fonts[n + 2])
write("fuzz_palettes", "FONTS.3.remap", bytes([1 | (5 << 3), 0xC1]) + fonts[3])

# Pictures where the game draws them into fixed room (byte 0 the path: figures 0, vortex 1, item
# icon 2, building 3, title 4, item view 5; bit 7 the whole archive; byte 1 the entry, facing and
# owner): a figure's facing 2, the vortex, an item icon, trade goods and a building, a title of six
# frames, the item view's background.
def archive(parts):
    head = bytearray(512)
    struct.pack_into("<HH", head, 0, len(parts), 0xFEAD)
    offset = len(head)
    for i in range(len(parts) + 1):
        struct.pack_into("<I", head, 8 + 4 * i, offset)
        if i < len(parts):
            offset += len(parts[i])
    return bytes(head) + b"".join(parts)


figures = entries("FIGURES1.LBX")
vortex = entries("CMBMAGIC.LBX")[120]
items = entries("ITEMS.LBX")
cityscape = entries("CITYSCAP.LBX")
write("fuzz_fixed_bitmaps", "figure", bytes([0, 0x2D]) + figures[2])
write("fuzz_fixed_bitmaps", "figures.archive", bytes([0x80, 0]) + archive(figures[:8]))
write("fuzz_fixed_bitmaps", "vortex", bytes([1, 0]) + vortex)
write("fuzz_fixed_bitmaps", "item", bytes([2, 5]) + items[5])
write("fuzz_fixed_bitmaps", "items.archive", bytes([0x82, 3]) + archive(items[:4]))
write("fuzz_fixed_bitmaps", "trade_goods", bytes([3, 0]) + cityscape[41])
write("fuzz_fixed_bitmaps", "building", bytes([3, 9]) + cityscape[52])
write("fuzz_fixed_bitmaps", "title", bytes([4, 0]) + vortex)
write("fuzz_fixed_bitmaps", "title.archive", bytes([0x84, 0]) + archive([vortex]))
write("fuzz_fixed_bitmaps", "item_view", bytes([5, 0]) + entries("ITEMISC.LBX")[25])

# The defeat scene (byte 0: portrait 0, familiar 0, bit 6 the wizard rather than the wizard in the
# sphere, bit 7 the whole archive).
defeat = entries("SPELLOSE.LBX")
write("fuzz_defeat_scene", "wizard", bytes([0x40]) + defeat[14])
write("fuzz_defeat_scene", "in_sphere", bytes([0]) + defeat[0])
write("fuzz_defeat_scene", "archive",
      bytes([0xC0]) + archive([defeat[i] if i in (0, 14, 28, 29, 30) else b"" for i in range(35)]))

# The program's own first-start files: RAROZ.SET with its defaults, Tolva.ini as written.
if TOLVA_BIN:
    with tempfile.TemporaryDirectory() as home:
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=home + "/config", XDG_DATA_HOME=home + "/data",
                   XDG_STATE_HOME=home + "/state", XDG_CACHE_HOME=home + "/cache", TOLVA_PROGRAM_DIR=home,
                   TOLVA_DATA_DIR=STANDIN, SDL_AUDIODRIVER="dummy")
        env.pop("DISPLAY", None)
        subprocess.run([TOLVA_BIN, "ZOLAN", "--headless"], env=env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=120)
        write("fuzz_settings_file", "RAROZ.SET", open(home + "/data/Tolva/RAROZ.SET", "rb").read())
        write("fuzz_tolva_ini", "Tolva.ini", open(home + "/config/Tolva/Tolva.ini", "rb").read())
