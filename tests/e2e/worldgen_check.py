#!/usr/bin/env python3
"""Reads a saved game written by tolva_worldgen and checks the generated world from the image
alone (and TERRSTAT for the cost maps). Usage:
  worldgen_check.py IMAGE LOG DATA_DIR LANDSIZE MAGIC DIFFICULTY OPPONENTS
A generation step that ran as a stand-in (named in the log) fails the check.
Prints one line per failed check and exits 1 when any failed."""
import struct
import sys

import save_layout as SL

W, H, PLANE = SL.WORLD_WIDTH, SL.WORLD_HEIGHT, SL.PLANE_SQUARES
OFF = dict(num_players=SL.NUM_PLAYERS, landsize=SL.LANDSIZE, magic=SL.MAGIC, difficulty=SL.DIFFICULTY,
           cities=SL.CITY_COUNT, units=SL.UNIT_COUNT, maps=SL.WORLD_MAPS,
           grid_land=SL.OFFSET["connectivity_grid_land"], grid_sea=SL.OFFSET["connectivity_grid_sea"],
           landmasses=SL.LANDMASSES, specials=SL.TERRAIN_SPECIALS, explored=SL.SQUARE_EXPLORED,
           moves=SL.MOVEMENT_MAPS, flags=SL.SQUARE_FLAGS)
failures = []


def fail(msg):
    failures.append(msg)


def u8(b, o): return b[o]
def i8(b, o): return struct.unpack_from('<b', b, o)[0]
def i16(b, o): return struct.unpack_from('<h', b, o)[0]


def delta_wrap(x1, y1, x2, y2):
    dx = abs(x1 - x2)
    dx = min(dx, W - dx)
    return max(dx, abs(y1 - y2))


def range_nowrap(x1, y1, x2, y2):
    dx, dy = abs(x1 - x2), abs(y1 - y2)
    return max(dx, dy) + min(dx, dy) // 2


def tile(img, x, y, p): return i16(img, OFF['maps'] + 2 * (p * PLANE + y * W + x))


def is_ocean_class(t):
    c = (t & 0xFFFF) % 762
    return c == 0 or 2 <= c <= 161 or 197 <= c <= 232 or 452 <= c <= 467 or 473 <= c <= 601


def beside_river_mouth(img, x, y, p):
    for (dx, dy) in ((0, -1), (-1, 0), (1, 0), (0, 1)):
        if 0 <= y + dy < H:
            c = (tile(img, (x + dx) % W, y + dy, p) & 0xFFFF) % 762
            if 185 <= c <= 258 or 452 <= c <= 600:
                return True
    return False


def stand_in_ran(log, name):
    return (name + '__STUB: a stand-in runs') in log


def lbx_entry(path, entry):
    with open(path, 'rb') as f:
        data = f.read()
    count = struct.unpack_from('<H', data, 0)[0]
    if entry >= count:
        raise ValueError('%s has no entry %d' % (path, entry))
    start, end = struct.unpack_from('<II', data, 8 + 4 * entry)
    return data[start:end]


def find_file(folder, name):
    import os
    for f in os.listdir(folder):
        if f.lower() == name.lower():
            return os.path.join(folder, f)
    raise FileNotFoundError(name)


def check_nodes(img):
    nodes = []
    for i in range(30):
        o = SL.node(i)
        x, y, p = img[SL.NODE_SQUARE.slice(o)]
        owner, power = i8(img, o + SL.NODE_OWNER), img[o + SL.NODE_POWER]
        ax = list(img[SL.NODE_AURA_XS.slice(o)][:power])
        ay = list(img[SL.NODE_AURA_YS.slice(o)][:power])
        realm, flags = img[o + SL.NODE_TYPE], img[o + SL.NODE_FLAGS]
        nodes.append((x, y, p, power, ax, ay, realm))
        if p != (0 if i < 16 else 1): fail('node %d on plane %d' % (i, p))
        if not (3 <= x <= 56 and 2 <= y <= 36): fail('node %d at %d,%d' % (i, x, y))
        if owner != -1 or flags != 0: fail('node %d owner %d flags %d' % (i, owner, flags))
        lo, hi = (5, 10) if p == 0 else (10, 20)
        if not lo <= power <= hi: fail('node %d power %d' % (i, power))
        if realm > 2: fail('node %d realm %d' % (i, realm))
        elif tile(img, x, y, p) % 762 != (168, 169, 170)[realm] and not beside_river_mouth(img, x, y, p):
            # Only a river mouth's grassland rule may overwrite a node square.
            fail('node %d square shows %d for realm %d' % (i, tile(img, x, y, p), realm))
        reach = 1 if power <= 9 else 2
        sq = list(zip(ax, ay))
        if sq[0] != (x, y): fail('node %d aura does not start at the node' % i)
        if len(set(sq)) != len(sq): fail('node %d aura repeats a square' % i)
        for (qx, qy) in sq:
            if not (1 <= qx <= 58 and 1 <= qy <= 38) or abs(qx - x) > reach or abs(qy - y) > reach:
                fail('node %d aura square %d,%d' % (i, qx, qy))
        for j in range(i):
            if set(sq) & set(zip(nodes[j][4], nodes[j][5])): fail('node %d aura overlaps node %d' % (i, j))
            if nodes[j][2] == p and delta_wrap(x, y, nodes[j][0], nodes[j][1]) < 3:
                fail('node %d within 2 of node %d' % (i, j))
        if img[OFF['landmasses'] + p * PLANE + y * W + x] == 0: fail('node %d square has no landmass' % i)
    return nodes


def check_towers(img, nodes):
    towers = []
    for t in range(6):
        o = SL.tower(t)
        x, y, owner = img[o + SL.TOWER_WX], img[o + SL.TOWER_WY], i8(img, o + SL.TOWER_OWNER)
        towers.append((x, y))
        if not (3 <= x <= 56 and 3 <= y <= 36): fail('tower %d at %d,%d' % (t, x, y))
        if owner != -1: fail('tower %d owner %d' % (t, owner))
        for p in (0, 1):
            if is_ocean_class(tile(img, x, y, p)): fail('tower %d square is water on plane %d' % (t, p))
        for n in nodes:
            if delta_wrap(x, y, n[0], n[1]) < 4: fail('tower %d within 3 of a node' % t)
        if (x, y) in towers[:-1]: fail('tower %d repeats a square' % t)
    return towers


def check_lairs(img, nodes, towers):
    lairs = []
    for i in range(102):
        rec = img[SL.lair(i):SL.lair(i + 1)]
        x, y, p = rec[SL.LAIR_SQUARE.slice()]
        intact, typ = rec[SL.LAIR_INTACT], rec[SL.LAIR_TYPE]
        g1t, g1c = rec[SL.LAIR_GUARD1_TYPE], rec[SL.LAIR_GUARD1_COUNT]
        g2t, g2c = rec[SL.LAIR_GUARD2_TYPE], rec[SL.LAIR_GUARD2_COUNT]
        gold, mana = struct.unpack_from('<hh', rec, SL.LAIR_LOOT)
        special, misc, items = i8(rec, SL.LAIR_SPECIAL), rec[SL.LAIR_FLAGS], i8(rec, SL.LAIR_ITEM_COUNT)
        lairs.append((x, y, p, intact))
        if i >= 99:
            if intact != 0: fail('lair %d is filled' % i)
            continue
        if intact != 1: fail('lair %d is not intact' % i)
        for (t, c, name) in ((g1t, g1c, 'guard 1'), (g2t, g2c, 'guard 2')):
            if (c >> 4) != (c & 15): fail('lair %d %s count nibbles differ: 0x%02x' % (i, name, c))
            if t == 0 and c != 0: fail('lair %d %s has no type but a count' % (i, name))
            if t != 0 and not 150 <= t <= 197: fail('lair %d %s type %d' % (i, name, t))
        if (g1c & 15) > 8 or (g1c & 15) + (g2c & 15) > 9: fail('lair %d guard counts %d+%d' % (i, g1c & 15, g2c & 15))
        if not 0 <= items <= 3: fail('lair %d holds %d items' % (i, items))
        if gold < 0 or mana < 0: fail('lair %d negative loot' % i)
        if special > 4 and (gold or mana or items or misc): fail('lair %d book or retort with other loot' % i)
        if i < 6:
            if (x, y, p, typ) != (towers[i][0], towers[i][1], 0, 0): fail('lair %d is not tower %d' % (i, i))
            if special < 1: fail('tower lair %d holds no spell' % i)
        elif i < 12:
            other = bytearray(img[SL.lair(i - 6):SL.lair(i - 5)])
            other[SL.LAIR_WP] = 1
            if bytes(other) != bytes(rec): fail('lair %d is not the Dudaze copy of lair %d' % (i, i - 6))
        elif i < 42:
            n = nodes[i - 12]
            if (x, y, p) != (n[0], n[1], n[2]) or typ != 3 - n[6]: fail('lair %d does not match node %d' % (i, i - 12))
        else:
            if not (3 <= x <= 56 and 3 <= y <= 36): fail('lair %d at %d,%d' % (i, x, y))
            if is_ocean_class(tile(img, x, y, p)): fail('lair %d on water' % i)
            if not 4 <= typ <= 10: fail('lair %d type %d' % (i, typ))
            for j in range(i):
                if delta_wrap(x, y, lairs[j][0], lairs[j][1]) < 2: fail('lair %d within 1 of lair %d' % (i, j))


def check_log(log):
    if log.count('[connectivity_grids] event=calc  (after Build_Connectivity_Graphs for both planes)') != 1:
        fail('the grids line is not logged exactly once')
    for i in range(102):
        n = log.count('[LAIR_VAL] lair=%d step=init_guard1 ' % i)
        want = 1 if (i < 6 or 12 <= i <= 98) else 0
        if n != want: fail('lair %d has %d init_guard1 lines, expected %d' % (i, n, want))


def check_home_cities(img, log, players, nodes, towers):
    neutral_pop = []
    if log.count('Done_Done:') != 1: fail('"Done_Done:" is not logged exactly once')
    forts = []
    for f in range(6):
        o = SL.fortress(f)
        x, y, p = img[SL.FORTRESS_SQUARE.slice(o)]
        active = img[o + SL.FORTRESS_ACTIVE]
        forts.append((x, y, p))
        if not (3 <= x <= 56 and 3 <= y <= 36) or p > 1 or active != 1: fail('fortress %d: %d,%d,%d,%d' % (f, x, y, p, active))
        dudazan = img[SL.player(f) + SL.PLAYER_RETORTS + 9] if f < players else 0
        if f < players and p != (1 if dudazan else 0): fail('fortress %d on the wrong plane' % f)
    cities = i16(img, OFF['cities'])
    if cities < players: fail('only %d cities for %d wizards' % (cities, players))
    for c in range(min(cities, 100)):
        o = SL.city(c)
        x, y, p = img[SL.CITY_SQUARE.slice(o)]
        owner, pop = i8(img, o + SL.CITY_OWNER), img[o + SL.CITY_POPULATION]
        status = [i8(img, o + SL.CITY_BUILDINGS + k) for k in range(36)]
        if c < players:
            if (x, y, p) != forts[c] or owner != c: fail('capital %d not at its fortress' % c)
            if pop != 4 or [k for k in range(36) if status[k] == 1] != [3, 8, 32]: fail('capital %d population or buildings' % c)
        else:
            if owner != 5: fail('neutral city %d owner %d' % (c, owner))
            if is_ocean_class(tile(img, x, y, p)): fail('neutral city %d on water' % c)
            if not (4 <= x <= 57 and 4 <= y <= 37): fail('neutral city %d at %d,%d' % (c, x, y))
            for f in range(players):
                if range_nowrap(x, y, forts[f][0], forts[f][1]) < 5: fail('neutral city %d near fortress %d' % (c, f))
            for d in range(players, c):
                od = SL.city(d)
                if img[od + SL.CITY_WP] == p and delta_wrap(x, y, img[od + SL.CITY_WX], img[od + SL.CITY_WY]) < 4:
                    fail('neutral city %d within 3 of city %d' % (c, d))
            for n in nodes:
                if n[2] == p and range_nowrap(x, y, n[0], n[1]) < 4: fail('neutral city %d near a node' % c)
            for t in towers:
                if range_nowrap(x, y, t[0], t[1]) < 4: fail('neutral city %d near a tower' % c)
            if any(s not in (-1, 0, 1) for s in status): fail('neutral city %d building statuses %s' % (c, status))
            if status[0] != 0: fail('neutral city %d building 0 status %d' % (c, status[0]))
            neutral_pop.append((x, y, p, pop))
    for p in range(2):
        if sum(1 for q in neutral_pop if q[2] == p) > 15: fail('more than 15 neutral cities on plane %d' % p)
    # Two units guard every capital and come before any neutral unit.
    units = i16(img, OFF['units'])
    garrison = [0] * players
    neutral_units = {}
    for u in range(min(units, 1000)):
        o = SL.unit(u)
        x, y, p = img[SL.UNIT_SQUARE.slice(o)]
        owner = i8(img, o + SL.UNIT_OWNER)
        if u < 2 * players:
            if not 0 <= owner < players or (x, y, p) != forts[owner]:
                fail('garrison unit %d is not at its capital' % u)
            else:
                garrison[owner] += 1
        elif owner != 5: fail('unit %d after the garrisons is not neutral' % u)
        else: neutral_units[(x, y, p)] = neutral_units.get((x, y, p), 0) + 1
    if garrison != [2] * players: fail('capital garrisons %s' % garrison)
    for (x, y, p, pop) in neutral_pop:
        want = 2 * min(pop // 4, 9)
        if neutral_units.get((x, y, p), 0) != want:
            fail('neutral city at %d,%d,%d of population %d has %d units, expected %d'
                 % (x, y, p, pop, neutral_units.get((x, y, p), 0), want))


def check_specials_roads(img, towers):
    cities = [(*img[SL.CITY_SQUARE.slice(o)], i8(img, o + SL.CITY_OWNER))
              for o in (SL.city(c) for c in range(min(i16(img, OFF['cities']), 100)))]
    lairs = set(tuple(img[SL.LAIR_SQUARE.slice(SL.lair(i))]) for i in range(99))
    city_squares = set((x, y, p) for (x, y, p, owner) in cities)
    for p in range(2):
        for y in range(H):
            for x in range(W):
                sp = img[OFF['specials'] + p * PLANE + y * W + x]
                fl = img[OFF['flags'] + p * PLANE + y * W + x]
                c = (tile(img, x, y, p) & 0xFFFF) % 762
                if sp:
                    where = '%d,%d plane %d' % (x, y, p)
                    if not (3 <= x <= 57 and 3 <= y <= 37): fail('special at the edge ' + where)
                    if (x, y, p) in lairs or (x, y) in towers or (x, y, p) in city_squares:
                        fail('special on a feature square ' + where)
                    mountain_hills = c in (164, 171) or 259 <= c <= 291
                    desert = c == 165 or 174 <= c <= 176 or 292 <= c <= 451
                    if sp in (1, 2, 3, 4, 6, 7):
                        ok = mountain_hills and (sp != 7 or p == 1)
                    elif sp in (5, 8, 9):
                        ok = desert and (sp != 9 or p == 1)
                    elif sp == 0x40:
                        ok = c in (163, 183, 184)
                    elif sp == 0x80:
                        ok = c in (166, 177, 178)
                    else:
                        ok = False
                    if not ok: fail('special %d on terrain %d at %s' % (sp, tile(img, x, y, p), where))
                if fl & 0x08:
                    if c == 0 or 2 <= c <= 161: fail('road on water at %d,%d plane %d' % (x, y, p))
                    if bool(fl & 0x10) != (p == 1): fail('road at %d,%d plane %d enchanted %d' % (x, y, p, fl & 0x10))
                elif fl & 0x10:
                    fail('enchanted bit without a road at %d,%d plane %d' % (x, y, p))
    for (x, y, p, owner) in cities:
        if not img[OFF['flags'] + p * PLANE + y * W + x] & 0x08: fail('city at %d,%d plane %d has no road' % (x, y, p))


def check_cost_maps(img, data_dir):
    stats = lbx_entry(find_file(data_dir, 'TERRSTAT.LBX'), 0)[4:]
    for p in range(2):
        for y in range(H):
            for x in range(W):
                t = tile(img, x, y, p)
                costs = list(stats[6 * t:6 * t + 6]) if 0 <= t < 770 else [255] * 6
                if img[OFF['flags'] + p * PLANE + y * W + x] & 0x08:
                    costs = [1 if p == 0 else 0] * 5 + [255]
                for m in range(6):
                    got = img[OFF['moves'] + p * 14400 + m * PLANE + y * W + x]
                    if got != costs[m]:
                        fail('cost map %d plane %d square %d,%d is %d, expected %d' % (m, p, x, y, got, costs[m]))
                        return


def window_path(passable, starts, ends):
    """Any path of king's moves over passable squares of the window from one of starts to one of ends."""
    seen = set(s for s in starts if passable(*s))
    todo = list(seen)
    while todo:
        cx, cy = todo.pop()
        if (cx, cy) in ends: return True
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                n = (cx + dx, cy + dy)
                if n not in seen and passable(*n):
                    seen.add(n)
                    todo.append(n)
    return False


def grid_of(cost):
    def ok(x, y): return 0 <= y < H and cost[y * W + (x % W)] != 255
    grid = [0] * 96
    for row in range(8):
        for col in range(12):
            x0, y0, b = 5 * col, 5 * row, 0
            cols = range(x0, x0 + 5)
            rows = range(y0, y0 + 5)
            def inside_x(x): return x0 <= x <= x0 + 4
            def inside_y(y): return y0 <= y <= y0 + 4
            if row > 0:
                if any(ok(x, y0) and any(inside_x(x + d) and ok(x + d, y0 - 1) for d in (-1, 0, 1)) for x in cols):
                    b |= 0x10
                    if window_path(lambda x, y: inside_x(x) and y0 - 1 <= y <= y0 + 5 and ok(x, y),
                                   [(x, y0 + 3) for x in cols], set((x, y0 - 1) for x in cols)): b |= 0x01
            if row < 7:
                if any(ok(x, y0 + 4) and any(inside_x(x + d) and ok(x + d, y0 + 5) for d in (-1, 0, 1)) for x in cols):
                    b |= 0x40
                    if window_path(lambda x, y: inside_x(x) and y0 - 1 <= y <= y0 + 5 and ok(x, y),
                                   [(x, y0 + 1) for x in cols], set((x, y0 + 5) for x in cols)): b |= 0x04
            xw, xe = (x0 - 1) % W, (x0 + 5) % W
            if any(ok(x0, y) and any(inside_y(y + d) and ok(xw, y + d) for d in (-1, 0, 1)) for y in rows):
                b |= 0x80
                if window_path(lambda x, y: x0 - 1 <= x <= x0 + 5 and inside_y(y) and ok(x, y),
                               [(x0 + 3, y) for y in rows], set((x0 - 1, y) for y in rows)): b |= 0x08
            if any(ok(x0 + 4, y) and any(inside_y(y + d) and ok(xe, y + d) for d in (-1, 0, 1)) for y in rows):
                b |= 0x20
                if window_path(lambda x, y: x0 - 1 <= x <= x0 + 5 and inside_y(y) and ok(x, y),
                               [(x0 + 1, y) for y in rows], set((x0 + 5, y) for y in rows)): b |= 0x02
            grid[row * 12 + col] = b
    for row in range(8):
        for col in range(12):
            b = grid[row * 12 + col]
            if b & 0x01 and row > 0: grid[(row - 1) * 12 + col] |= 0x04
            if b & 0x04 and row < 7: grid[(row + 1) * 12 + col] |= 0x01
            if b & 0x08 and col > 0: grid[row * 12 + col - 1] |= 0x02
            if b & 0x02 and col < 11: grid[row * 12 + col + 1] |= 0x08
    return grid


def check_grids(img):
    for p in range(2):
        for name, m in (('grid_land', 1), ('grid_sea', 5)):
            base = OFF['moves'] + p * 14400 + m * PLANE
            want = grid_of(img[base:base + PLANE])
            got = list(img[OFF[name] + 96 * p:OFF[name] + 96 * (p + 1)])
            for k in range(96):
                if got[k] != want[k]:
                    fail('%s plane %d cell %d is 0x%02x, expected 0x%02x' % (name, p, k, got[k], want[k]))
                    return


def check_explored(img):
    fx, fy, fp = img[SL.FORTRESS_SQUARE.slice(SL.fortress(0))]
    want = {}
    for dx in (-1, 0, 1):
        for dy in (-1, 0, 1): want[(fx + dx, fy + dy)] = 15
    for (dx, v) in ((-1, 8), (0, 9), (1, 1)): want[(fx + dx, fy - 2)] = v
    for (dx, v) in ((-1, 4), (0, 6), (1, 2)): want[(fx + dx, fy + 2)] = v
    for (dy, v) in ((-1, 8), (0, 12), (1, 4)): want[(fx - 2, fy + dy)] = v
    for (dy, v) in ((-1, 1), (1, 2), (0, 3)): want[(fx + 2, fy + dy)] = v
    for (d, v) in (((-1, -1), 13), ((-1, 1), 14), ((1, 1), 7), ((1, -1), 11)): want[(fx + d[0], fy + d[1])] = v
    for p in range(2):
        for y in range(H):
            for x in range(W):
                v = img[OFF['explored'] + p * PLANE + y * W + x]
                expected = want.get((x, y), 0) if p == fp else 0
                if v != expected:
                    fail('explored %d,%d plane %d is %d, expected %d' % (x, y, p, v, expected))
                    return


PRESET_NAMES = ["Merlin", "Raven", "Sharee", "Lo Pan", "Jafar", "Oberic", "Rjak", "Sss'ra", "Tauron", "Freya",
                "Horus", "Ariel", "Tlaloc", "Kali"]
RETORT_COST = {9: 3, 1: 2, 5: 2, 6: 2, 8: 2, 13: 2}
TARGET_PICKS = [11, 11, 11, 13, 15]
LIB_COMMON = [0, 3, 5, 6, 7, 8, 9, 10, 10, 10, 10]
LIB_UNCOMMON = [0, 1, 2, 3, 4, 5, 6, 8, 10, 10, 10]
LIB_RARE = [0, 0, 1, 2, 3, 4, 5, 6, 7, 9, 10]
LIB_VERY_RARE = [0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 10]
# The new game's set-up then teaches a computer wizard the first spell of its primary realm and, at
# Hard and Impossible, opens the second to research: each may stand beyond the library's counts.
PRIMARY_REALM_SPELLS = [(9, 20), (49, 60), (84, 100), (129, 136), (166, 180)]


def check_wizards(img, players, difficulty):
    portraits, banners = set(), set()
    for p in range(players):
        o = SL.player(p)
        portrait, banner = img[o + SL.PLAYER_WIZARD_ID], img[o + SL.PLAYER_BANNER]
        if portrait > 13 or portrait in portraits: fail('wizard %d portrait %d' % (p, portrait))
        if banner > 4 or banner in banners: fail('wizard %d banner %d' % (p, banner))
        portraits.add(portrait)
        banners.add(banner)
        books = list(struct.unpack_from('<5h', img, o + SL.PLAYER_SPELL_RANKS))
        retorts = img[SL.PLAYER_RETORTS.slice(o)]
        status = img[SL.PLAYER_SPELLS.slice(o)][:214]
        if any(s > 3 for s in status): fail('wizard %d spell status beyond 3' % p)
        if p > 0:
            name = img[SL.PLAYER_NAME.slice(o)].split(b'\0')[0].decode('latin-1')
            if name != PRESET_NAMES[portrait]: fail('wizard %d is named %r, preset %d' % (p, name, portrait))
            picks = sum(books) + sum(RETORT_COST.get(k, 1) for k in range(18) if retorts[k])
            # Topped up to the target; only Lo Pan's own twelve picks stand above an easy target.
            if not TARGET_PICKS[difficulty] <= picks <= max(TARGET_PICKS[difficulty], 12):
                fail('wizard %d has %d picks' % (p, picks))
            if max(books) > 11 or sum(books) > 12 or (books[3] and books[4]):
                fail('wizard %d books %s' % (p, books))
        for r in range(5):
            b = books[r]
            rows = [status[r * 40 + 10 * k:r * 40 + 10 * k + 10] for k in range(4)]
            have = [sum(1 for v in row if v) for row in rows]
            if b == 0:
                want = [0, 0, 0, 0]
            elif b >= 11:
                want = [10, 10, 10, 10]
            else:
                want = [LIB_COMMON[b], LIB_UNCOMMON[b], LIB_RARE[b], LIB_VERY_RARE[b]]
            extra = [0, 0, 0, 0]
            if p > 0 and r == i16(img, o + SL.PLAYER_PRIMARY_REALM):
                known, opened = PRIMARY_REALM_SPELLS[r]
                if status[known - 1] != 2: fail('wizard %d does not know spell %d' % (p, known))
                extra[(known - 1) % 40 // 10] = 1
                if difficulty >= 3:
                    if status[opened - 1] == 0: fail('wizard %d cannot research spell %d' % (p, opened))
                    extra[(opened - 1) % 40 // 10] += 1
            if not all(w <= h <= w + e for h, w, e in zip(have, want, extra)):
                fail('wizard %d realm %d of %d books offers %s, expected %s' % (p, r, b, have, want))
        if any(status[s - 1] == 0 for s in range(201, 213)) or status[213] != 2 or status[200] != 2:
            fail('wizard %d arcane spells %s' % (p, list(status[200:214])))


def check_new_game(img, players, difficulty):
    """The players' first values of a new game: what a game started from the menus holds."""
    for p in range(players):
        o = SL.player(p)
        tax, gold = i16(img, o + SL.PLAYER_TAX_RATE), i16(img, o + SL.PLAYER_GOLD)
        shares = tuple(img[SL.PLAYER_POWER_SHARES.slice(o)])
        want_gold = (5 - difficulty) * 25 if p == 0 else 150
        if tax != 2 or gold != want_gold or shares != (34, 33, 33):
            fail('wizard %d starts with tax %d, gold %d, shares %s' % (p, tax, gold, shares))
        if p > 0 and i16(img, o + SL.PLAYER_TARGET_WIZARD) != -1: fail('wizard %d starts with a target wizard' % p)


def main():
    image_path, log_path, data_dir = sys.argv[1:4]
    landsize, magic, difficulty, opponents = (int(a) for a in sys.argv[4:8])
    img = open(image_path, 'rb').read()
    log = open(log_path, encoding='latin-1').read()
    if len(img) != SL.SAVE_SIZE:
        print('image is %d bytes' % len(img))
        return 1
    players = opponents + 1
    for key, want in (('landsize', landsize), ('magic', magic), ('difficulty', difficulty), ('num_players', players)):
        if i16(img, OFF[key]) != want: fail('%s is %d, expected %d' % (key, i16(img, OFF[key]), want))
    check_log(log)
    nodes = check_nodes(img)
    towers = check_towers(img, nodes)
    check_lairs(img, nodes, towers)
    groups = (('Generate_Home_Cities', lambda: check_home_cities(img, log, players, nodes, towers)),
              ('Generate_Terrain_Specials', lambda: check_specials_roads(img, towers)),
              ('Movement_Mode_Cost_Maps', lambda: check_cost_maps(img, data_dir)),
              ('Build_Connectivity_Graphs', lambda: check_grids(img)),
              ('Init_Square_Explored', lambda: check_explored(img)),
              ('Init_Computer_Players', lambda: check_wizards(img, players, difficulty)))
    check_new_game(img, players, difficulty)
    for name, check in groups:
        if stand_in_ran(log, name):
            failures.append('%s ran as a stand-in' % name)
        else:
            check()
    for f in failures[:40]:
        print('FAIL: ' + f)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
