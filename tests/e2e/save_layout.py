"""Where things stand in a saved game (SAVE*.GAM), for the end-to-end scripts.

A saved game is the world blocks one after another, in the order of BLOCKS; every offset below is
computed from that table, and the fields are those of the records. The unit test
tests/kel_world/test_save_layout_module.cpp checks BLOCKS against world/World_Blocks.h and every
Field line against the record member its comment names (offset, element type and count), so a
change of the format that misses this file fails there. The scripts in this folder import it
(lib.sh puts the folder on PYTHONPATH).
"""

import struct

# (block name, element size, count), in the order of the file.
BLOCKS = [
    ("_HEROES2[0]", 12, 35),
    ("_HEROES2[1]", 12, 35),
    ("_HEROES2[2]", 12, 35),
    ("_HEROES2[3]", 12, 35),
    ("_HEROES2[4]", 12, 35),
    ("_HEROES2[5]", 12, 35),
    ("_num_players", 2, 1),
    ("_landsize", 2, 1),
    ("_magic", 2, 1),
    ("_difficulty", 2, 1),
    ("_cities", 2, 1),
    ("_units", 2, 1),
    ("_turn", 2, 1),
    ("_unit", 2, 1),
    ("_players", 1224, 6),
    ("_world_maps", 2, 4800),
    ("connectivity_grid_land", 1, 192),
    ("connectivity_grid_sea", 1, 192),
    ("_landmasses", 1, 4800),
    ("_NODES", 48, 30),
    ("_FORTRESSES", 4, 6),
    ("_TOWERS", 4, 6),
    ("_LAIRS", 24, 102),
    ("_ITEMS", 50, 138),
    ("_CITIES", 114, 100),
    ("_UNITS", 32, 1009),
    ("_map_square_terrain_specials", 1, 4800),
    ("_square_explored", 1, 4800),
    ("movement_mode_cost_maps", 1, 28800),
    ("events_table", 100, 1),
    ("_map_square_flags", 1, 4800),
    ("grand_vizier", 2, 1),
    ("_prefab_item_table", 1, 250),
    ("hero_names_table", 16, 35),
]


def _offsets():
    offsets, at = {}, 0
    for name, size, count in BLOCKS:
        offsets[name] = at
        at += size * count
    return offsets, at


OFFSET, SAVE_SIZE = _offsets()
SIZE = {name: size for name, size, _ in BLOCKS}

# Where each block starts.
HEROES = OFFSET["_HEROES2[0]"]
NUM_PLAYERS = OFFSET["_num_players"]
LANDSIZE = OFFSET["_landsize"]
MAGIC = OFFSET["_magic"]
DIFFICULTY = OFFSET["_difficulty"]
CITY_COUNT = OFFSET["_cities"]
UNIT_COUNT = OFFSET["_units"]
TURN = OFFSET["_turn"]
CURRENT_UNIT = OFFSET["_unit"]
PLAYERS = OFFSET["_players"]
WORLD_MAPS = OFFSET["_world_maps"]
LANDMASSES = OFFSET["_landmasses"]
NODES = OFFSET["_NODES"]
FORTRESSES = OFFSET["_FORTRESSES"]
TOWERS = OFFSET["_TOWERS"]
LAIRS = OFFSET["_LAIRS"]
ITEMS = OFFSET["_ITEMS"]
CITIES = OFFSET["_CITIES"]
UNITS = OFFSET["_UNITS"]
TERRAIN_SPECIALS = OFFSET["_map_square_terrain_specials"]
SQUARE_EXPLORED = OFFSET["_square_explored"]
MOVEMENT_MAPS = OFFSET["movement_mode_cost_maps"]
EVENTS = OFFSET["events_table"]
SQUARE_FLAGS = OFFSET["_map_square_flags"]
GRAND_VIZIER = OFFSET["grand_vizier"]
PREFAB_ITEMS = OFFSET["_prefab_item_table"]
HERO_NAMES = OFFSET["hero_names_table"]
# A game saved without its hero names ends where they would start.
SAVE_SIZE_WITHOUT_HERO_NAMES = HERO_NAMES

# Record sizes.
HERO_SIZE = SIZE["_HEROES2[0]"]
PLAYER_SIZE = SIZE["_players"]
NODE_SIZE = SIZE["_NODES"]
LAIR_SIZE = SIZE["_LAIRS"]
ITEM_SIZE = SIZE["_ITEMS"]
CITY_SIZE = SIZE["_CITIES"]
UNIT_SIZE = SIZE["_UNITS"]
HERO_NAME_SIZE = SIZE["hero_names_table"]
FORTRESS_SIZE = SIZE["_FORTRESSES"]
TOWER_SIZE = SIZE["_TOWERS"]

# One plane of a map layer: a byte (a word in _world_maps) per square, row after row.
WORLD_WIDTH = 60  # columns
WORLD_HEIGHT = 40  # rows
PLANE_SQUARES = WORLD_WIDTH * WORLD_HEIGHT


class Field(int):
    """A field of a record: its offset within the record (the Field is that int, so `record + FIELD`
    is where it is), `fmt` the struct format of one element ("s" for text, "x" for the bytes of a
    record within the record), `count` the elements of an array or of a run of members, and
    `width` its bytes."""

    def __new__(cls, offset, fmt, count=1):
        field = super().__new__(cls, offset)
        field.fmt, field.count = fmt, count
        return field

    @property
    def width(self):
        return struct.calcsize(self.fmt) * self.count

    def slice(self, base=0):
        """The field's bytes in the record at `base`: image[FIELD.slice(base)]."""
        return slice(base + self, base + self + self.width)


# The comment of each Field line names the record member (or first..last members) it is; the unit
# test compares the line with that member's offset, type and size.

# Player_Record (world/Player_Record.h): one per player, player(i).
PLAYER_WIZARD_ID = Field(0, "B")  # Player_Record.wizard_id
PLAYER_NAME = Field(1, "s", 20)  # Player_Record.name
PLAYER_CAPITAL_RACE = Field(21, "B")  # Player_Record.capital_race
PLAYER_BANNER = Field(22, "B")  # Player_Record.banner_id
PLAYER_PERSONALITY = Field(24, "<h")  # Player_Record.Personality
PLAYER_OBJECTIVE = Field(26, "<h")  # Player_Record.Objective
PLAYER_MASTERY_COST = Field(34, "<h")  # Player_Record.som_research_cost
PLAYER_FAME = Field(36, "<h")  # Player_Record.fame
PLAYER_POWER_SHARES = Field(42, "B", 3)  # Player_Record.research_ratio..skill_ratio
PLAYER_SUMMON_SQUARE = Field(46, "<h", 3)  # Player_Record.summon_wx..summon_wp
PLAYER_RESEARCH_SPELLS = Field(52, "<h", 8)  # Player_Record.research_spells
PLAYER_RAIDER_COUNTER = Field(74, "<h")  # Player_Record.raider_counter
PLAYER_CASTING = Field(78, "<h", 3)  # Player_Record.casting_cost_remaining..casting_spell_idx
PLAYER_CASTING_COST = Field(78, "<h")  # Player_Record.casting_cost_remaining
PLAYER_CASTING_COST_ORIGINAL = Field(80, "<h")  # Player_Record.casting_cost_original
PLAYER_CASTING_SPELL = Field(82, "<h")  # Player_Record.casting_spell_idx
PLAYER_SKILL_LEFT = Field(84, "<h")  # Player_Record.Skill_Left
PLAYER_NOMINAL_SKILL = Field(86, "<h")  # Player_Record.Nominal_Skill
PLAYER_TAX_RATE = Field(88, "<h")  # Player_Record.tax_rate
PLAYER_SPELL_RANKS = Field(90, "<h", 5)  # Player_Record.spellranks
PLAYER_RETORTS = Field(100, "B", 18)  # Player_Record.retorts
PLAYER_HEROES = Field(118, "x", 168)  # Player_Record.Heroes
PLAYER_VAULT = Field(288, "<h", 4)  # Player_Record.Vault_Items
PLAYER_CONTACTED = Field(296, "B", 6)  # Player_Record.Dipl_Contacted
PLAYER_RELATION = Field(338, "b", 6)  # Player_Record.Dipl_Relation
PLAYER_TREATY = Field(344, "B", 6)  # Player_Record.Dipl_Treaty
PLAYER_PENDING_STRENGTH = Field(350, "<h", 6)  # Player_Record.Dipl_Pending_Strength
PLAYER_PENDING_ORDER = Field(362, "B", 6)  # Player_Record.Dipl_Pending_Order
PLAYER_DEFAULT_RELATION = Field(386, "b", 6)  # Player_Record.Dipl_Default_Relation
PLAYER_FIRST_CONTACT = Field(392, "B", 6)  # Player_Record.Dipl_First_Contact
PLAYER_BROKEN_TREATY = Field(398, "B", 6)  # Player_Record.Dipl_Broken_Treaty
PLAYER_RESEARCH_LEFT = Field(602, "<h")  # Player_Record.research_cost_remaining
PLAYER_MANA = Field(604, "<h")  # Player_Record.mana_reserve
PLAYER_CASTING_SKILL = Field(606, "<i")  # Player_Record.spell_casting_skill
PLAYER_RESEARCHING = Field(610, "<h")  # Player_Record.researching_spell_idx
PLAYER_SPELLS = Field(612, "B", 240)  # Player_Record.spells_list
PLAYER_GOLD = Field(854, "<h")  # Player_Record.gold_reserve
PLAYER_GLOBALS = Field(1154, "B", 24)  # Player_Record.Globals
PLAYER_MAGIC_STRATEGY = Field(1178, "<h")  # Player_Record.Magic_Strategy
PLAYER_HOSTILITY = Field(1182, "<h", 6)  # Player_Record.Hostility
PLAYER_HOSTILITY_COUNTDOWN = Field(1194, "<h")  # Player_Record.Reevaluate_Hostility_Countdown
PLAYER_PEACE_DURATION = Field(1200, "b", 6)  # Player_Record.peace_duration
PLAYER_TARGET_WIZARD = Field(1206, "<h")  # Player_Record.Target_Wizard
PLAYER_PRIMARY_REALM = Field(1220, "<h")  # Player_Record.Prim_Realm
PLAYER_SECONDARY_REALM = Field(1222, "<h")  # Player_Record.Sec_Realm

# Hero_Slot_Record (world/Player_Record.h): the six of PLAYER_HEROES, HERO_SLOT_SIZE bytes apart.
HERO_SLOT_SIZE = PLAYER_HEROES.width // 6
HERO_SLOT_UNIT = Field(0, "<h")  # Hero_Slot_Record.unit_idx

# City_Record (world/City_Record.h): city(i).
CITY_NAME = Field(0, "s", 14)  # City_Record.name
CITY_RACE = Field(14, "B")  # City_Record.race
CITY_SQUARE = Field(15, "B", 3)  # City_Record.wx..wp
CITY_WX = Field(15, "B")  # City_Record.wx
CITY_WY = Field(16, "B")  # City_Record.wy
CITY_WP = Field(17, "B")  # City_Record.wp
CITY_OWNER = Field(18, "b")  # City_Record.owner_idx
CITY_SIZE_CLASS = Field(19, "B")  # City_Record.size
CITY_POPULATION = Field(20, "B")  # City_Record.population
CITY_FARMERS = Field(21, "B")  # City_Record.farmer_count
CITY_POP_10S = Field(24, "<h")  # City_Record.Pop_10s
CITY_CONSTRUCTION = Field(28, "<h")  # City_Record.construction
CITY_BUILDINGS = Field(31, "b", 36)  # City_Record.bldg_status
CITY_ENCHANTMENTS = Field(67, "B", 26)  # City_Record.enchantments
CITY_PROD_ACCU = Field(94, "<h")  # City_Record.Prod_Accu
CITY_ROAD_CONNECTIONS = Field(101, "B", 13)  # City_Record.road_connections

# Unit_Record (world/Unit_Record.h): unit(i).
UNIT_SQUARE = Field(0, "B", 3)  # Unit_Record.wx..wp
UNIT_WX = Field(0, "B")  # Unit_Record.wx
UNIT_WY = Field(1, "B")  # Unit_Record.wy
UNIT_WP = Field(2, "B")  # Unit_Record.wp
UNIT_OWNER = Field(3, "b")  # Unit_Record.owner_idx
UNIT_MOVES_MAX = Field(4, "B")  # Unit_Record.moves2_max
UNIT_TYPE = Field(5, "B")  # Unit_Record.type
UNIT_HERO_SLOT = Field(6, "b")  # Unit_Record.Hero_Slot
UNIT_FINISHED = Field(7, "B")  # Unit_Record.Finished
UNIT_MOVES = Field(8, "B")  # Unit_Record.moves2
UNIT_DST_WX = Field(9, "B")  # Unit_Record.dst_wx
UNIT_DST_WY = Field(10, "B")  # Unit_Record.dst_wy
UNIT_STATUS = Field(11, "B")  # Unit_Record.Status
UNIT_XP = Field(14, "<h")  # Unit_Record.XP
UNIT_DAMAGE = Field(17, "b")  # Unit_Record.Damage
UNIT_ENCHANTMENTS = Field(24, "<I")  # Unit_Record.enchantments
UNIT_ROAD_TURNS_LEFT = Field(28, "b")  # Unit_Record.Rd_Constr_Left
UNIT_ROAD_FROM_X = Field(29, "B")  # Unit_Record.Rd_From_X
UNIT_ROAD_FROM_Y = Field(30, "B")  # Unit_Record.Rd_From_Y

# Fortress_Record, Tower_Record, Node_Record, Lair_Record (world/Map_Feature_Records.h).
FORTRESS_SQUARE = Field(0, "B", 3)  # Fortress_Record.wx..wp
FORTRESS_WP = Field(2, "B")  # Fortress_Record.wp
FORTRESS_ACTIVE = Field(3, "B")  # Fortress_Record.active
TOWER_WX = Field(0, "B")  # Tower_Record.wx
TOWER_WY = Field(1, "B")  # Tower_Record.wy
TOWER_OWNER = Field(2, "b")  # Tower_Record.owner_idx
NODE_SQUARE = Field(0, "B", 3)  # Node_Record.wx..wp
NODE_OWNER = Field(3, "b")  # Node_Record.owner_idx
NODE_POWER = Field(4, "B")  # Node_Record.power
NODE_AURA_XS = Field(5, "B", 20)  # Node_Record.Aura_Xs
NODE_AURA_YS = Field(25, "B", 20)  # Node_Record.Aura_Ys
NODE_TYPE = Field(45, "B")  # Node_Record.type
NODE_FLAGS = Field(46, "B")  # Node_Record.flags
LAIR_SQUARE = Field(0, "B", 3)  # Lair_Record.wx..wp
LAIR_WP = Field(2, "B")  # Lair_Record.wp
LAIR_INTACT = Field(3, "B")  # Lair_Record.Intact
LAIR_TYPE = Field(4, "B")  # Lair_Record.type
LAIR_GUARD1_TYPE = Field(5, "B")  # Lair_Record.guard1_unit_type
LAIR_GUARD1_COUNT = Field(6, "B")  # Lair_Record.guard1_count
LAIR_GUARD2_TYPE = Field(7, "B")  # Lair_Record.guard2_unit_type
LAIR_GUARD2_COUNT = Field(8, "B")  # Lair_Record.guard2_count
LAIR_LOOT = Field(10, "<h", 2)  # Lair_Record.Loot_Gold..Loot_Mana
LAIR_SPECIAL = Field(14, "b")  # Lair_Record.Spell_n_Special
LAIR_FLAGS = Field(15, "B")  # Lair_Record.Misc_Flags
LAIR_ITEM_COUNT = Field(16, "b")  # Lair_Record.Item_Count
LAIR_ITEM_VALUES = Field(18, "<h", 3)  # Lair_Record.Item_Values

# Item_Record and Hero_Record (world/Item_Record.h); a player's heroes are HERO_SIZE bytes apart.
ITEM_ICON = Field(30, "<h")  # Item_Record.icon_idx
ITEM_TYPE = Field(33, "B")  # Item_Record.type
ITEM_COST = Field(34, "<h")  # Item_Record.cost
HERO_LEVEL = Field(0, "<h")  # Hero_Record.Level
HERO_ABILITIES = Field(2, "<I")  # Hero_Record.abilities
HERO_CASTING_SKILL = Field(6, "b")  # Hero_Record.Casting_Skill
HERO_SPELLS = Field(7, "B", 4)  # Hero_Record.Spells

# The computer players' arrays in the neutral player's spell-status bytes, from
# player(5) + PLAYER_SPELLS: words, one per player index, the landmass tables a row per plane.
AI_WAR_TARGETS = 0  # _ai_landmass_war_targets, rows of 6
AI_CONTINENT_COUNTDOWNS = 24  # _ai_reevaluate_continents_countdown
AI_SETTLER_TARGETS = 120  # _ai_landmass_settler_targets, rows of 10
AI_SETTLER_WX = 160  # _ai_landmass_settler_targets_wx_array, rows of 10
AI_SETTLER_WY = 200  # _ai_landmass_settler_targets_wy_array, rows of 6
AI_SUMMONING_COUNTDOWNS = 224  # _ai_reevaluate_summoning_circle_countdown


def player(index):
    """Offset of player record `index`."""
    return PLAYERS + PLAYER_SIZE * index


def city(index):
    """Offset of city record `index`."""
    return CITIES + CITY_SIZE * index


def unit(index):
    """Offset of unit record `index`."""
    return UNITS + UNIT_SIZE * index


def fortress(index):
    """Offset of fortress record `index` (one per player)."""
    return FORTRESSES + FORTRESS_SIZE * index


def tower(index):
    """Offset of tower record `index`."""
    return TOWERS + TOWER_SIZE * index


def node(index):
    """Offset of node record `index`."""
    return NODES + NODE_SIZE * index


def lair(index):
    """Offset of lair record `index`."""
    return LAIRS + LAIR_SIZE * index


def hero(player_index, index):
    """Offset of hero record `index` (a hero type) of player `player_index`."""
    return OFFSET["_HEROES2[%d]" % player_index] + HERO_SIZE * index


def item(index):
    """Offset of item record `index`."""
    return ITEMS + ITEM_SIZE * index


def units(save):
    """The unit records of `save`, as many as its unit count says."""
    count = struct.unpack_from("<h", save, UNIT_COUNT)[0]
    return [save[unit(i):unit(i + 1)] for i in range(count)]


# Parked units ask for no order, so that only the next-turn key ends the human's turn.
def park_unit(save, index):
    """Makes unit record `index` of `save` finished, without destination and on patrol."""
    at = unit(index)
    save[at + UNIT_FINISHED] = 1
    save[at + UNIT_DST_WX] = save[at + UNIT_DST_WY] = 0
    save[at + UNIT_STATUS] = 1  # patrol


def park_human_units(save):
    """Parks every unit of player 0 (the human) up to the unit count of `save`; returns their
    indices."""
    count = struct.unpack_from("<h", save, UNIT_COUNT)[0]
    human = [i for i in range(count) if save[unit(i) + UNIT_OWNER] == 0]
    for i in human:
        park_unit(save, i)
    return human


def spend_human_moves(save):
    """Leaves every unit of the human in `save` with no moves left and finished, the last one on
    patrol, as a turn whose units have all moved ends; returns their indices."""
    count = struct.unpack_from("<h", save, UNIT_COUNT)[0]
    human = [i for i in range(count) if save[unit(i) + UNIT_OWNER] == 0]
    for i in human:
        save[unit(i) + UNIT_MOVES] = 0
        save[unit(i) + UNIT_FINISHED] = 1
        save[unit(i) + UNIT_STATUS] = 1 if i == human[-1] else 0
    return human


def check_human_new_turn(before, save):
    """Asserts that `save` holds every unit the human has in `before`, each with its new turn's
    moves: all of them, and finished only where its orders keep it busy (patrol, road building,
    casting)."""
    count = struct.unpack_from("<h", save, UNIT_COUNT)[0]
    human = [units(save)[i] for i in range(count) if save[unit(i) + UNIT_OWNER] == 0]
    assert len(human) == sum(1 for u in units(before) if u[UNIT_OWNER] == 0), "a unit of the human was lost or added"
    for u in human:
        status, moves, most, finished = u[UNIT_STATUS], u[UNIT_MOVES], u[UNIT_MOVES_MAX], u[UNIT_FINISHED]
        assert moves == most > 0, f"type {u[UNIT_TYPE]}: {moves} of {most} moves"
        assert finished == (1 if status in (1, 2, 6) else 0), f"type {u[UNIT_TYPE]}: status {status}, finished {finished}"


def spell_table(path):
    """The spell records of the SPELLDAT.LBX at `path`: a function giving spell s's record and one
    giving its parameter word (the summoned unit type, the enchantment slot)."""
    lbx = open(path, "rb").read()
    entry = struct.unpack_from("<I", lbx, 8)[0]
    size = struct.unpack_from("<H", lbx, entry + 2)[0]
    record = lambda s: lbx[entry + 4 + size * s:entry + 4 + size * (s + 1)]
    return record, lambda s: struct.unpack_from("<h", record(s), 32)[0]


def unstoppable_summoning(spell, param):
    """A summoning spell of `spell_table`'s records that no rival's Tranquility or Life Force can
    stop (Nature or Sorcery): its index."""
    return next(s for s in range(1, 81) if spell(s)[21] == 0 and 35 <= param(s) < 198)


def nearly_pay_human_spell(save, s):
    """Sets the human of `save` casting spell `s` with one mana of its cost left, which the world
    turn pays from the human's skill and mana; no rival holds Suppress Magic."""
    for p in range(1, 6):
        save[player(p) + PLAYER_GLOBALS + 5] = 0
    human = player(0)
    struct.pack_into("<hhh", save, human + PLAYER_CASTING, 1, 100, s)
    struct.pack_into("<h", save, human + PLAYER_SKILL_LEFT, 100)
    struct.pack_into("<h", save, human + PLAYER_MANA, 5000)


def add_neutral_east_of_moved_stack(original, moved):
    """Finds the units that moved between two saves and adds, to `original`, a neutral unit of the
    first one's type on the square east of where it stood. Returns the new save and the moved units'
    indices."""
    stack = [i for i, (o, n) in enumerate(zip(units(original), units(moved)))
             if o[UNIT_SQUARE.slice()] != n[UNIT_SQUARE.slice()]]
    assert stack, "no unit moved east"
    first = units(original)[stack[0]]
    x, y, p = first[UNIT_WX], first[UNIT_WY], first[UNIT_WP]
    save = bytearray(original)
    count = struct.unpack_from("<h", save, UNIT_COUNT)[0]
    record = bytearray(UNIT_SIZE)
    record[UNIT_SQUARE.slice()] = bytes([(x + 1) % 60, y, p])
    record[UNIT_OWNER] = 5  # the neutral player
    record[UNIT_MOVES_MAX] = first[UNIT_MOVES_MAX]
    record[UNIT_TYPE] = first[UNIT_TYPE]
    record[UNIT_HERO_SLOT] = 0xFF  # no hero slot
    record[UNIT_ROAD_TURNS_LEFT] = 0xFF  # no road
    save[unit(count):unit(count + 1)] = record
    struct.pack_into("<h", save, UNIT_COUNT, count + 1)
    return save, stack
