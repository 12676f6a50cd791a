"""Lists the font combinations the screens print with, from the calls in the engine's and the game's sources (the printers'
own file aside): for
every call that sets a font style, its style, draw mode, colour sets and outline colour, as
lines "palette style mode outline c0 .. c15" (palette indices; c0..c15 the colour set). The
outline colour is the one the printers read when they print: the last one set before the first
print after the call, in the file; a set 15 (Set_Font_Colors_15) the last one set before the call;
a style that another style call replaces before anything runs never prints and is left out. A
file's palette is the one number it loads, else palette 0, with the colours of the one picture whose
own colours it loads on top ("0+ARCHIVE.LBX:ENTRY"). Sets 0-14 come from the palette's
own sets (FONTS.LBX entry 2 + palette). Arguments that are not numbers resolve through the named
constants of the sources; a variable style stands for every style, a choice (a ? b : c) for
both values. What cannot be resolved is listed on stderr as skipped.
  font_combinations.py SOURCE_TREE FONTS_LBX > combinations.txt"""
import os
import re
import struct
import sys

MODES = {"": 0, "_Shadow_Down": 1, "_Shadow_Up": 2, "_Outline": 4, "_Outline_Heavy": 5}
CALL = re.compile(r"\b(Set_Font_Style(?:_Shadow_Down|_Shadow_Up|_Outline_Heavy|_Outline)?|Set_Font_Colors_15|"
                  r"Set_Outline_Color|Load_Palette)\s*\(([^;]*?)\)\s*;")
INT = r"(?:0x[0-9A-Fa-f]+|\d+)"


def split_args(text):
    args, depth, cur = [], 0, ""
    for ch in text:
        if ch in "([{":
            depth += 1
        elif ch in ")]}":
            depth -= 1
        if ch == "," and depth == 0:
            args.append(cur.strip())
            cur = ""
        else:
            cur += ch
    args.append(cur.strip())
    return args


def constants(sources):
    found = {}
    for text in sources.values():
        for name, value in re.findall(r"\bconst(?:expr)?\s+[\w:]+\s+([A-Za-z_]\w*)\s*=\s*(" + INT + r")\s*;", text):
            found.setdefault(name, int(value, 0))
        for name, value in re.findall(r"^\s*([A-Z][A-Z0-9_]*)\s*=\s*(" + INT + r")\s*,", text, re.M):
            found.setdefault(name, int(value, 0))
        for name, value in re.findall(r"#define\s+([A-Za-z_]\w*)\s+(" + INT + r")\b", text):
            found.setdefault(name, int(value, 0))
    return found


def values(arg, names, every):
    """The numbers an argument may take: a number, a named constant, both sides of a choice, or
    every value for a plain variable; None when it cannot be told."""
    arg = arg.strip().lstrip("(").rstrip(")")
    if re.fullmatch(INT, arg):
        return [int(arg, 0)]
    if re.fullmatch(r"[A-Za-z_]\w*", arg):
        if arg in names:
            return [names[arg]]
        return every
    if "?" in arg:
        out = []
        for side in re.split(r"[?:]", arg)[1:]:
            v = values(side, names, None)
            if v is None:
                return None
            out += v
        return out
    return None


def array(text, name, before, names):
    """The 16 entries of the colour array NAME as defined and then filled before offset BEFORE:
    its initialiser, then memsets, whole-array loops and single entries set to numbers."""
    decl = None
    for m in re.finditer(r"\b" + re.escape(name) + r"\s*\[\s*\w*\s*\]\s*(=\s*\{([^}]*)\})?\s*;", text[:before]):
        decl = m
    if decl is None:
        return None if text is None else shared_array(name, names)
    entries = [None] * 16
    if decl.group(1):
        items = [i for i in decl.group(2).split(",") if i.strip()]
        entries = [0] * 16
        for k, item in enumerate(items[:16]):
            v = values(item, names, None)
            entries[k] = v[0] if v and len(v) == 1 else None
    n = re.escape(name)
    steps = [(r"memset\s*\(\s*" + n + r"\s*,\s*([^,]+),", lambda m: (0, 16, m.group(1))),
             (r"for\s*\([^:;]*&\s*(\w+)\s*:\s*" + n + r"\s*\)\s*\1\s*=\s*([^;]+);", lambda m: (0, 16, m.group(2))),
             (r"for\s*\(\s*int\s+(\w+)\s*=\s*(\d+)\s*;\s*\1\s*<\s*16\s*;[^)]*\)\s*" + n + r"\s*\[\s*\1\s*\]\s*=\s*([^;]+);",
              lambda m: (int(m.group(2)), 16, m.group(3))),
             (n + r"\s*\[\s*(\d+)\s*\]\s*=\s*([^;=]+);", lambda m: (int(m.group(1)), int(m.group(1)) + 1, m.group(2)))]
    found = []
    for pattern, read in steps:
        for m in re.finditer(pattern, text[decl.end():before]):
            found.append((m.start(), read(m)))
    for _, (lo, hi, value) in sorted(found):
        first = re.fullmatch(r"\(?(?:\(uint8_t\))?\(?\s*\w+\s*==\s*0\s*\?\s*(\w+)\s*:\s*(\w+)\s*\)?", value.strip())
        for k in range(lo, min(hi, 16)):
            v = values(first.group(1 if k == 0 else 2) if first else value, names, None)
            entries[k] = v[0] if v and len(v) == 1 else None
    return None if None in entries else entries


SOURCES = {}


def shared_array(name, names):
    """A colour array of another file: a list, or a pointer into one (NAME = LIST + k)."""
    for text in SOURCES.values():
        m = re.search(r"\b" + re.escape(name) + r"\s*=\s*(\w+)\s*\+\s*(\d+)\s*;", text)
        if m:
            for other in SOURCES.values():
                d = re.search(r"\b" + m.group(1) + r"\s*\[\s*\w*\s*\]\s*=\s*\{([^}]*)\}", other)
                if d:
                    items = [values(i, names, None) for i in d.group(1).split(",") if i.strip()]
                    items = [v[0] if v and len(v) == 1 else None for v in items][int(m.group(2)):]
                    items = (items + [0] * 16)[:16]
                    return None if None in items else items
        m = re.search(r"\b" + re.escape(name) + r"\s*\[\s*\w*\s*\]\s*=\s*\{", text)
        if m:
            return array(text, name, len(text), names)
    return None


PRINT = re.compile(r"\b\w*Print\w*\s*\(")


def Restyled_Before_Print(text, calls, k):
    """Whether the style call K is followed by another style setter before anything else runs
    (only outline colours and palettes set between): its own style never prints."""
    at = calls[k].end()
    for m in calls[k + 1:]:
        if text[at:m.start()].strip():
            return False
        if m.group(1).startswith("Set_Font_Style"):
            return True
        at = m.end()
    return False


def Outline_At_Print(text, calls, k, names):
    """The outline colour the first print after the style call K draws with when the file sets one
    between the two (the printers read it when they print), else None."""
    following = PRINT.search(text, calls[k].end())
    end = following.start() if following else len(text)
    found = None
    for m in calls[k + 1:]:
        if m.start() >= end or m.group(1).startswith("Set_Font"):
            break
        if m.group(1) == "Set_Outline_Color":
            v = values(split_args(m.group(2))[0], names, None)
            found = v[0] if v and len(v) == 1 else None
    return found


def picture_palette(text, texts):
    """The picture whose own colours a file loads (Load_Palette_From_Animation of a variable the
    file sets to an archive's entry), as "ARCHIVE.LBX:ENTRY"; None when it loads none or more than
    one."""
    found = set()
    for var in re.findall(r"\bLoad_Palette_From_Animation\s*\(\s*([\w.]+)\s*\)", text):
        for name, entry in re.findall(r"\b" + re.escape(var) + r"\s*=\s*LBX_\w+\s*\(\s*(\"\w+\"|\w+)\s*,\s*(\w+)\s*,", text):
            name = name.strip('"') if name.startswith('"') else texts.get(name)
            if name is None or not re.fullmatch(r"\d+", entry):
                return None
            found.add("%s.LBX:%d" % (name.upper(), int(entry)))
    return found.pop() if len(found) == 1 else None


def palette_sets(lbx, palette):
    data = open(lbx, "rb").read()
    count = struct.unpack_from("<H", data, 0)[0]
    entry = palette + 2
    if entry >= count:
        return None
    start = struct.unpack_from("<I", data, 8 + 4 * entry)[0]
    return [list(data[start + 768 + 16 * s:start + 768 + 16 * s + 16]) for s in range(16)]


def main():
    root, lbx = sys.argv[1], sys.argv[2]
    sources = SOURCES
    for top in ("Orv/src", "Kel/src"):
        for folder, _, files in os.walk(os.path.join(root, top)):
            for f in sorted(files):
                if f.endswith((".cpp", ".h")):
                    sources[os.path.join(folder, f)] = open(os.path.join(folder, f), errors="replace").read()
    names = constants(sources)
    texts = {}
    for text in sources.values():
        for name, value in re.findall(r"\b([A-Za-z_]\w*)\s*=\s*\"(\w+)\"\s*;", text):
            texts.setdefault(name, value)
    seen = set()
    skipped = []
    sets_of = {}
    for path in sorted(sources):
        text = sources[path]
        if not path.endswith(".cpp") or path.endswith("Orv/src/Fonts.cpp"):
            continue
        loads = {int(a.split(",")[0], 0) for a in re.findall(r"\bLoad_Palette\s*\(\s*(" + INT + r")\s*,", text)}
        number = loads.pop() if len(loads) == 1 else 0
        if number not in sets_of:
            sets_of[number] = palette_sets(lbx, number)
        sets = sets_of[number]
        picture = picture_palette(text, texts)
        palette = str(number) + ("+" + picture if picture else "")
        outline, set15 = 0, None
        calls = list(CALL.finditer(text))
        for k, m in enumerate(calls):
            fn, args = m.group(1), split_args(m.group(2))
            where = "%s:%d" % (os.path.relpath(path, root), text.count("\n", 0, m.start()) + 1)
            if fn == "Load_Palette":
                continue
            if fn == "Set_Outline_Color":
                v = values(args[0], names, None)
                outline = v[0] if v and len(v) == 1 else None
                if outline is None:
                    skipped.append(where + ": outline colour " + args[0])
                continue
            styles = values(args[0], names, list(range(8)))
            if styles is None:
                skipped.append(where + ": style " + args[0])
                continue
            if fn == "Set_Font_Colors_15":
                set15 = array(text, args[1], m.start(), names)
                if set15 is None:
                    skipped.append(where + ": colours " + args[1])
                    continue
                combos = [(s, 0, [15]) for s in styles]
            else:
                mode = MODES[fn[len("Set_Font_Style"):]]
                numbers = []
                for a in args[1:4]:
                    v = values(a, names, list(range(16)))
                    if v is None:
                        skipped.append(where + ": colour set " + a)
                        continue
                    numbers += v
                combos = [(s, mode, numbers) for s in styles]
            if fn == "Set_Font_Colors_15" and Restyled_Before_Print(text, calls, k):
                continue
            printing = Outline_At_Print(text, calls, k, names)
            for style, mode, numbers in combos:
                at_print = outline if printing is None else printing
                if mode != 0 and at_print is None:
                    continue
                for n in sorted(set(numbers)):
                    n = n if n <= 15 else 0
                    colours = set15 if n == 15 else sets[n]
                    if colours is None:
                        skipped.append(where + ": set 15 not set before")
                        continue
                    key = (palette, style, mode, at_print if mode else 0, tuple(colours))
                    if key not in seen:
                        seen.add(key)
                        print(" ".join(str(v) for v in key[:4] + key[4]) + "  # " + where)
    for line in skipped:
        print("skipped: " + line, file=sys.stderr)


sys.exit(main())
