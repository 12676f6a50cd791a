"""Checks one captured screen for legible text: the frame shown 300 ms before the scenario's marker
(a pointer move to 317, 198) is taken from the capture; for each text of the screen's table the
most common colour of its box is the background and the ink (see Ink) must have a contrast ratio of at least 4.5:1 against it; and no ink of a panel may show in the
strips just outside the panel's edges. With a fourth argument the frame is also kept as a PNG; with
a fifth, a folder, the box of the screen's words (READ) is kept there for tesseract.
  legibility_check.py SCREEN CAPTURE_DIR LOG [PNG [READ_DIR]]"""
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib
from collections import Counter

# Per screen: ("text", name, x1, y1, x2, y2) for a box holding text on one background;
# ("shadowed", name, x1, y1, x2, y2, ink) for text with a shadow or outline in the colour ink: the
# ink is at 4.5:1 against the background, and every other colour drawn at least a third as often
# as the ink is darker than the ink (a lighter shadow reads as doubled letters); ("dark_shadowed",
# ...) the same with shadows darker than the background too (a lighter one blots the letters);
# ("inside", name, x1, y1, x2, y2, ink_box) for a panel whose text (found in ink_box, a box inside
# the panel) must not reach past the panel's edges; ("framed", name, x1, y1, x2, y2[, sides]) for a
# picture whose border must show whole (its outermost rows and columns one colour, none cut off at
# the screen's edge or left without its border; with sides, a string of t, b, l and r, only those
# edges, where the others lie under another picture); ("plain", name, x1, y1, x2, y2) for an area one
# picture covers in one colour (nothing from behind shows through); ("drawn", name, x1, y1, x2, y2)
# for a picture of a thing, not a numbered label: tesseract reads no digit in it, kept as the words
# of READ are; ("lying", name, x1, y1, x2, y2) for a picture of something fallen: what differs from
# the box's most common colour spans at least twice as many columns as rows; ("inks", name, x1, y1,
# x2, y2, palette, indices) for the inks a screen may print in, of which the frame shows some: each
# colour index, in the palette the screen shows (palette N of FONTS.LBX with the colours of the
# pictures that carry their own laid over it, given as (N, [(ARCHIVE, entry), ...])), stands at 4.5:1
# on the box's background in the frame; ("sunk", name, x1, y1, x2, y2) for words printed twice a row
# apart over a shadow that lies in the gaps between their letters and in them (the unit window's
# raised moves): the ink (the colour that stands out most) at 4.5:1 on the background, and every other
# colour drawn at least a third as often as the ink within 1.5:1 of the background, so that the
# shadow does not fill the gaps; ("colour", name, x1, y1, x2, y2, rgb) for an area shown in the colour
# rgb, which a picture shown before it changed and the screen must bring back; ("absent", name, x1,
# y1, x2, y2, rgb) for an area where the colour rgb does not show (a picture's letters of its own
# under words the screen prints over it would show there in bits); ("shape", name, x1, y1, x2, y2) for
# a picture of a thing light on a dark plate, the box its field: the plate is the most common
# colour of the box's edges, the thing (the most common of the other colours) is lighter at 4.5:1,
# and what differs from the plate spans at least three quarters of the box's columns and rows;
# ("backdrop", name, x1, y1, x2, y2, ink, rgb) for words in the ink on one body of the colour rgb:
# every pixel more than a pixel away from the ink (its shadow and outline lie beside it) is rgb, so
# that no panel of another colour, nor a picture behind, shows among the words; ("surround", name,
# x1, y1, x2, y2, ink) for words in the ink over a picture of several colours: every colour within a
# pixel of the ink in the box (its shadow, and the picture around and between the letters) stands at
# 4.5:1 against the ink; ("standing", name, x1, y1, x2, y2, colours, cell) for a battle figure alone
# on the combat map's cell (column, row): its body, the pixels of the box in the colours, centred
# within two pixels of the cell's centre (Combat_Cell_Centre) and its lowest row within two rows of
# it. Coordinates are inclusive.
# The help scroll where it opens over the main screen and the army list.
HELP_SCROLL = [
    ("text", "title", 66, 85, 124, 93),
    ("text", "help text", 68, 96, 176, 104),
    ("inside", "help scroll", 54, 65, 265, 134, (66, 85, 262, 104)),
]

# The inside of the plate of a battle figure's letters, colour 18, and its frame in the owner's banner
# colour: the green banner's and the neutral player's.
FIGURE_PLATE = (32, 32, 32)
GREEN_BANNER = (32, 200, 48)
NEUTRAL_BANNER = (144, 120, 88)
# The five shades of the neutral player's banner, lightest first, in which a figure's lower body is
# drawn.
NEUTRAL_BANNER_SHADES = ((184, 172, 152), (164, 144, 120), NEUTRAL_BANNER, (120, 100, 72), (96, 80, 56))
# The ink of a city enchantment nobody owns (Nightshade), colour 1, as the city screen, the enemy city
# view and the outpost view show it: a pale blue.
NOBODY_LINE_INK = (160, 160, 252)
# The ink of a name that cannot be chosen on the picks and race screens: a light grey, over a
# near-black shadow.
GREYED_NAME_INK = (144, 144, 144)
SCREENS = {
    # The credits in their box, framed on the left, the bottom and the right (the title band above).
    "main_menu": [
        ("text", "Continue", 124, 142, 196, 150),
        ("text", "Quit Game", 124, 190, 196, 198),
        ("text", "credits", 85, 40, 310, 137),
        ("framed", "credits box", 78, 41, 313, 139, "lbr"),
    ],
    # The option buttons' faces carry no white letters under the options' words.
    "options": [
        ("text", "Quit", 176, 181, 228, 190),
        ("text", "Difficulty button", 252, 42, 312, 50),
        ("shadowed", "Difficulty option", 252, 42, 312, 50, (204, 160, 252)),
        ("absent", "Difficulty button's face", 252, 40, 312, 51, (252, 252, 252)),
        ("absent", "Opponents button's face", 252, 67, 312, 78, (252, 252, 252)),
        ("absent", "Land Size button's face", 252, 94, 312, 105, (252, 252, 252)),
        ("absent", "Magic button's face", 252, 121, 312, 132, (252, 252, 252)),
    ],
    "wizard": [("text", "Merlin", 172, 30, 231, 39), ("text", "title", 180, 2, 310, 14)],
    # The realms' names stand clear of the shelves they name, whose fields begin at x 190. With
    # no picks left every retort is greyed but the chosen one, Alchemy, in a light magenta.
    "picks": [
        ("text", "retorts", 160, 4, 319, 46),
        ("dark_shadowed", "greyed retorts", 160, 4, 319, 46, GREYED_NAME_INK),
        ("dark_shadowed", "chosen retort", 160, 4, 205, 11, (252, 84, 252)),
        ("inside", "realm names", 150, 50, 186, 163, (150, 50, 186, 163)),
        ("inside", "retort columns", 150, 2, 318, 47, (160, 4, 318, 46)),
        ("text", "wizard name", 50, 117, 104, 128),
        ("inside", "portrait frame", 18, 4, 136, 132, (40, 116, 114, 128)),
    ],
    # The spell page's corner panel with the picks left and OK in its black field; the page's title
    # (the Nature page's, in colour 216) over its mid grey shadow. The Uncommon and Rare boxes whole,
    # their feet a row below the shadows of their last lines' descenders (Reshape Land's p).
    "spell_picks": [
        ("shadowed", "title", 195, 3, 290, 14, (176, 200, 252)),
        ("text", "spells", 167, 45, 316, 70),
        ("framed", "Uncommon box", 167, 37, 316, 75),
        ("plain", "row between the last Uncommon spells and the box's foot", 168, 74, 315, 74),
        ("framed", "Rare box", 167, 88, 316, 126),
        ("plain", "row between the last Rare spells and the box's foot", 168, 125, 315, 125),
        ("framed", "corner panel", 196, 180, 319, 199),
        ("text", "picks left", 200, 183, 246, 193),
        ("framed", "OK", 252, 182, 281, 195),
        ("inside", "OK", 252, 182, 281, 195, (254, 184, 279, 193)),
    ],
    # Below the warning the Dudazan races, greyed for a wizard without the Dudazan retort, in their
    # box, whose foot stands two rows below the last one's shadow.
    "warning": [
        ("text", "warning", 75, 148, 250, 165),
        ("text", "Dudazan heading", 200, 133, 268, 143),
        ("dark_shadowed", "greyed Dudazan races", 218, 147, 276, 192, GREYED_NAME_INK),
        ("framed", "Dudazan races' box", 208, 145, 277, 195),
        ("plain", "rows between the last Dudazan race and the box's foot", 209, 193, 276, 194),
    ],
    # The same frames: the greyed retorts and the greyed Dudazan races, read back on their own.
    "picks_retorts": [],
    "dudazan_races": [],
    # Under the portrait the wizard's name on the frame's grey and the retorts on the screen's, each
    # over its near-black shadow; read back on their own.
    "banner": [
        ("text", "title", 180, 5, 310, 17),
        ("dark_shadowed", "wizard's name", 50, 117, 104, 128, (204, 160, 252)),
        ("dark_shadowed", "retorts", 8, 176, 100, 190, (204, 160, 252)),
    ],
    "banner_retorts": [],
    # On the map, the ancient temple's letters on their box; the square of wild game and coal (20 x
    # 18 at 200, 164), the wild game's mark in its top-left corner and the coal's in its bottom-left
    # (its box open at the square's left edge), each whole in its border, the letters on their box,
    # and the square's letter (the forest's F, at 209, 172) on its terrain between them.
    "main_screen": [
        ("text", "gold and mana", 250, 67, 312, 75),
        ("text", "locked Build", 281, 187, 313, 194),
        # A grassland square's letter (the top-left square) and the hero's figure (at 162, 128).
        ("text", "grassland's letter", 0, 20, 19, 37),
        ("text", "hero's figure", 164, 133, 176, 141),
        ("text", "ancient temple's letters", 21, 111, 34, 122),
        ("framed", "wild game's mark", 200, 164, 210, 170),
        ("framed", "coal's mark", 200, 173, 207, 181, "tbr"),
        ("text", "wild game's letters", 201, 165, 209, 169),
        ("text", "coal's letters", 200, 174, 206, 180),
        ("text", "letter between the square's marks", 208, 171, 213, 179),
        # The capital's letter on its plate, inside the box in the human's banner colour.
        ("text", "capital's letter", 127, 116, 131, 122),
        # The unit window's walking badge (12 x 9 at 306, 167), its letters inside its border.
        ("framed", "walking badge", 306, 167, 317, 175),
    ],
    # The same frame: the square's marks read back on their own, each as one line.
    "main_specials": [],
    "main_mineral": [],
    # The status window alone: its shadowed figures read back on their own.
    "main_status": [],
    # The unit window's moves, printed raised (the small face twice a row apart): two, and one, the
    # shadow sunk into the strip they print on.
    "main_moves": [("sunk", "moves", 244, 165, 282, 175)],
    "main_moves_one": [("sunk", "moves", 244, 165, 282, 175)],
    # The capital's city screen, the square south-east of it (column 3 of the bottom row of the
    # map) shared with Tolmir's area, its mark at the square's right edge; the buttons on the
    # screen's last rows.
    "city": [
        ("framed", "shared square's mark", 290, 83, 294, 86),
        ("text", "scene's ground name", 5, 102, 40, 108),
        ("text", "scene's river word", 190, 179, 207, 185),
        ("framed", "locked Buy", 214, 188, 243, 199),
        ("text", "locked Buy's word", 215, 189, 242, 198),
        ("framed", "Change", 247, 188, 284, 199),
        ("framed", "OK", 286, 188, 315, 199),
        ("text", "Change", 249, 190, 282, 197),
        ("text", "race", 10, 30, 60, 36),
        ("text", "title", 100, 2, 240, 14),
        ("dark_shadowed", "product note", 264, 158, 310, 179, (252, 216, 0)),
        # The block-out under the product's description, the city's own dark grey over the whole
        # coin area: no lighter box among the words.
        ("backdrop", "product note's body", 260, 149, 317, 186, (252, 216, 0), (64, 64, 64)),
        ("dark_shadowed", "product name", 220, 176, 254, 186, (252, 216, 0)),
        ("dark_shadowed", "Wall of Fire", 136, 57, 182, 64, (76, 208, 88)),
    ],
    # The lists' tabs: a building's name (Trade Goods), the chosen one's (Housing) and a unit's
    # (Trireme), each over its near-black shadow; the units read back on their own.
    "production": [
        ("text", "cost and upkeep", 90, 36, 240, 46),
        ("text", "description", 85, 105, 230, 124),
        ("dark_shadowed", "building's name", 0, 4, 73, 14, (160, 160, 252)),
        ("dark_shadowed", "chosen building's name", 0, 18, 73, 28, (252, 236, 160)),
        ("dark_shadowed", "unit's name", 240, 4, 313, 14, (160, 160, 252)),
    ],
    "production_units": [],
    # The catapult chosen on the production screen: its one figure stands on grass, which shows below
    # its feet, and nothing else is drawn behind it: no picture's label shows in pieces beside the
    # figure's plate.
    "production_catapult": [
        ("plain", "beside the catapult's plate", 89, 3, 98, 19),
        ("colour", "grass below its feet", 97, 30, 107, 34, (68, 140, 0)),
    ],
    "production_description": [],
    # The historian's chart: the blue banner's name (Vessa's) below the human's and the red
    # banner's (Korvath's) below it, in the light red the chart's background gives it; the
    # astrologer's title.
    "historian": [
        ("dark_shadowed", "blue rival's name", 8, 30, 40, 39, (92, 132, 252)),
        ("dark_shadowed", "red rival's name", 8, 41, 45, 49, (252, 84, 72)),
    ],
    "astrologer": [("dark_shadowed", "title", 105, 18, 210, 28, (208, 180, 0))],
    # The main screen just after the historian, which leaves its light red: the walking icon's
    # white letters on the icon's body, in the red banner's colour.
    "main_after_historian": [("text", "walking icon's letters", 307, 168, 316, 174)],
    # A hero's statistics: the empty item slot shows the kind of item it takes and the page arrows
    # are arrows, neither a numbered label; they stand left of the button box, which shows whole.
    "hero_view": [
        ("drawn", "empty item slot", 38, 146, 55, 163),
        ("drawn", "page down arrow", 234, 173, 244, 186),
        ("framed", "button box", 244, 139, 311, 188),
        # The first resistance icon (9 x 9 at 80, 85), its letter inside its border.
        ("framed", "resistance icon", 80, 85, 88, 93),
        # The portrait's frame lies round it, open inside: the portrait shows whole, its label read.
        ("colour", "portrait's top left corner", 42, 15, 48, 20, (44, 84, 208)),
        ("text", "portrait's label", 41, 14, 70, 41),
    ],
    # The buttons' labels keep a row of their red body between them and the buttons' frames. The
    # unit's figures stand on grass, which shows below the feet of those in front, within the columns
    # of the frame a hero's portrait takes (39 to 72 of the window at 31, 6): the window's body either
    # side of it shows plain, up to its left edge and to the unit's name.
    "unit_view": [
        ("colour", "grass below the feet", 52, 41, 58, 43, (68, 140, 0)),
        ("plain", "left of the figures", 32, 7, 38, 46),
        ("plain", "right of the figures", 73, 7, 79, 46),
        ("text", "name and moves", 80, 20, 210, 50),
        ("text", "Dismiss", 250, 137, 290, 146),
        ("inside", "Dismiss label", 253, 149, 302, 162, (255, 151, 300, 158)),
        ("inside", "Ok label", 253, 168, 302, 181, (255, 170, 300, 177)),
    ],
    # The right-hand prompts: their own words on the panel, and the buttons below, each whole in a
    # border of its own on the blank that covers the unit action buttons.
    "road_build": [
        ("text", "words", 248, 104, 314, 150),
        ("framed", "OK", 246, 181, 275, 194),
        ("framed", "Cancel", 280, 181, 311, 194),
        ("framed", "OK's border", 245, 180, 276, 195),
        ("framed", "Cancel's border", 279, 180, 312, 195),
        ("inside", "Cancel", 280, 181, 311, 194, (282, 183, 309, 192)),
    ],
    "spell_target": [
        ("text", "words", 246, 112, 314, 142),
        ("text", "Cancel", 265, 183, 292, 192),
        ("framed", "Cancel", 263, 181, 294, 194),
        ("framed", "Cancel's border", 262, 180, 295, 195),
        ("inside", "Cancel", 263, 181, 294, 194, (265, 183, 292, 192)),
        ("plain", "blank left of Cancel", 242, 174, 261, 199),
        ("plain", "blank right of Cancel", 297, 174, 319, 199),
    ],
    # The hire window: the statistics window (its top and right edges lie under the banner and the
    # buttons' background) and the buttons' background end on the screen's last row.
    "hire": [
        ("framed", "statistics window", 25, 17, 242, 199, "lb"),
        ("framed", "buttons' background", 238, 150, 305, 199),
        ("text", "Accept", 250, 162, 290, 172),
    ],
    "surveyor": [
        ("text", "title", 245, 79, 318, 89),
        ("framed", "Cancel", 263, 181, 294, 194),
        ("framed", "Cancel's border", 262, 180, 295, 195),
        ("plain", "blank left of Cancel", 242, 174, 261, 199),
    ],
    # The same frame: the wild game's mark of another shared square (column 4 of the map's middle
    # row), whole beside the square's own mark, read back on its own.
    "city_shared_square": [("framed", "wild game's mark", 295, 40, 305, 46)],
    # The same frame: the scene's river word, whole at the river's right end, read back on its own.
    "city_river": [],
    # The same frame: the enchantment lines, led by Nightshade, which nobody owns (colour 1).
    "city_enchantments": [("dark_shadowed", "Nightshade", 136, 49, 190, 56, NOBODY_LINE_INK)],
    # The human's outpost view: its white title over a shadow in colour 1, the view's pale blue, and
    # below the view the main screen's Done button, whose word reads beside it. Its enchantment lines
    # read back on their own: Nightshade, which nobody owns, then the human's Wall of Fire (banner 0).
    "outpost": [
        ("shadowed", "title", 100, 52, 210, 64, (252, 252, 252)),
        ("text", "Done beside the view", 247, 177, 277, 184),
    ],
    "outpost_enchantments": [
        ("dark_shadowed", "Nightshade", 142, 103, 195, 110, NOBODY_LINE_INK),
        ("dark_shadowed", "Wall of Fire", 142, 110, 190, 117, (76, 208, 88)),
    ],
    "city_list": [("text", "title", 109, 3, 213, 13), ("text", "first row", 30, 26, 200, 35)],
    # The same frame: the highlighted city's enchantment that nobody owns, below the list.
    "city_list_enchantment": [("text", "Nightshade", 98, 166, 150, 174)],
    # The same frame: the product's description read back on its own.
    "city_product": [],
    # The same frame: the summary window's heading read back on its own.
    "summary": [],
    "settings": [("text", "sound settings", 35, 55, 115, 83), ("dark_shadowed", "section heading", 30, 41, 105, 50, (240, 224, 252))],
    "intro": [("text", "part card", 100, 68, 220, 100)],
    # The notice at the foot of the intro's third part, light on the black page.
    "intro_notice": [("text", "notice", 30, 189, 290, 199)],
    # The title in its light bronze over a dark bronze shadow.
    "hall_of_fame": [
        ("text", "empty list note", 90, 174, 230, 183),
        ("shadowed", "title", 120, 4, 200, 20, (164, 144, 120)),
    ],
    # The list's arrows: up greyed (nothing above the first row), down usable, each letter on its face.
    "armies": [
        ("text", "greyed up arrow's letter", 61, 27, 67, 34),
        ("text", "usable down arrow's letter", 61, 140, 67, 147),
        ("text", "upkeep gold", 54, 172, 76, 179),
        ("text", "upkeep mana", 54, 182, 76, 189),
        ("text", "upkeep food", 54, 191, 76, 198),
    ],
    "spellbook": [("text", "first spells", 30, 30, 153, 37), ("text", "unit spells", 163, 30, 287, 37)],
    # The alchemy pop-up turned to mana to gold: the words that say so above the bar. Above it the
    # rivals' gems, Vessa's (at 24, 4, under the blue banner) its number on the plate inside the
    # banner's ring, and her relation to the human below the gem, on its panel.
    "alchemy": [
        ("shadowed", "first rival's relation", 25, 50, 66, 60, (252, 216, 0)),
        ("text", "direction", 87, 70, 227, 81),
        ("text", "blue gem's number", 29, 9, 56, 36),
    ],
    "question_box": [
        ("text", "question", 75, 78, 245, 98),
        ("inside", "question box", 69, 73, 253, 133, (75, 78, 245, 98)),
    ],
    # The starting city's naming box with a typed name in its field.
    "city_name": [("text", "title", 64, 34, 160, 44), ("text", "typed name", 75, 50, 150, 58)],
    # All units moved: the next-turn area's words. After the human's outpost view, which makes colour
    # 1 a pale blue, the reduced map's unexplored land shows in its dark blue again.
    # The summary window above it: its heading at the top, above the gold line (row 101), and
    # nothing between the gold and the food lines (row 133); the falling gold and mana in the
    # warning colour on the window's body.
    "next_turn": [
        ("colour", "reduced map's unexplored land", 251, 21, 308, 28, (0, 0, 168)),
        ("text", "summary heading", 242, 78, 317, 98),
        # The heading begins at x 266, clear of the rods of the turn's event scroll (to x 263).
        ("absent", "summary heading under the event scroll's rods", 242, 78, 265, 98, (252, 252, 252)),
        ("text", "falling gold", 250, 100, 310, 106),
        ("text", "falling mana", 250, 164, 310, 170),
        ("plain", "between the gold and the food lines", 242, 108, 317, 131),
        ("text", "Next Turn", 250, 178, 310, 192),
        ("inside", "next-turn area", 241, 174, 318, 198, (250, 178, 310, 192)),
    ],
    # The unit display of the battle unit under the pointer: its name inside the display. At the
    # display's foot the sides' names, the human's (Aldren, under the red banner) right and the
    # raiders' left, in the first colour of their banner's band; the first colour of every banner's
    # band (green, blue, red, purple, yellow, the neutral player's) on the same fill.
    "combat_hover": [
        ("text", "unit name", 252, 5, 316, 12),
        ("text", "greyed Info button", 145, 179, 167, 185),
        ("inside", "unit display", 251, 5, 317, 42, (252, 5, 316, 12)),
        ("shadowed", "human's name", 262, 166, 300, 175, (240, 120, 112)),
        ("shadowed", "raiders' name", 20, 166, 60, 175, (200, 200, 200)),
        ("inks", "every banner's side name", 262, 166, 300, 175, (0, [("COMPIX", 0)]), (97, 66, 33, 201, 160, 28)),
    ],
    # The same frame: the unit display's words, on a body through which no battlefield shows.
    "combat_unit_display": [
        ("plain", "display's body between its icons", 272, 14, 292, 32),
        ("text", "Hits", 252, 35, 268, 42),
    ],
    # Its last row: the ammunition and its word, left of the display's right edge, which no ink
    # crosses.
    "combat_unit_ammo": [
        ("text", "ammunition", 284, 28, 317, 33),
        ("plain", "display's right edge", 318, 5, 318, 42),
    ],
    # The neutral catapult's figure on the battlefield, its one figure standing alone: the letters of
    # its map picture, C over a, on the inside of the figure's plate, nothing else among them, and the
    # plate framed in the neutral player's banner colour. It stands on its cell, the defenders' first
    # place (column 8, row 12), at the cell's centre, where the dotted diamond under the pointer is
    # drawn.
    "combat_figure": [
        ("text", "catapult's letters", 93, 66, 97, 77),
        ("backdrop", "catapult's plate", 93, 66, 97, 77, (252, 252, 252), FIGURE_PLATE),
        ("colour", "catapult's frame", 92, 65, 92, 78, NEUTRAL_BANNER),
        ("standing", "catapult's body", 70, 79, 120, 95, NEUTRAL_BANNER_SHADES, (8, 12)),
    ],
    # The human's two full units side by side at the start of a battle, the swordsmen (six figures)
    # in front of the spearmen (eight): the plate of the swordsmen's front figure and of the
    # spearmen's figure furthest right whole, their letters on it, nothing another figure draws
    # among them, each framed in the human's banner colour.
    "combat_spearmen": [
        ("text", "spearmen's letters", 214, 106, 218, 117),
        ("backdrop", "spearmen's plate", 214, 106, 218, 117, (252, 252, 252), FIGURE_PLATE),
        ("colour", "spearmen's frame", 213, 106, 213, 117, GREEN_BANNER),
    ],
    "combat_swordsmen": [
        ("text", "swordsmen's letters", 189, 117, 193, 128),
        ("backdrop", "swordsmen's plate", 189, 117, 193, 128, (252, 252, 252), FIGURE_PLATE),
        ("colour", "swordsmen's frame", 188, 117, 188, 128, GREEN_BANNER),
    ],
    # The results scroll of a battle the human fled without loss: its paper and the bottom piece
    # under it framed as one, the outcome's picture below the headline, of things fallen (the
    # banner and the broken sword lie).
    "combat_results": [
        ("framed", "results scroll", 54, 42, 273, 157),
        ("text", "headline", 120, 65, 200, 73),
        ("text", "outcome's picture", 136, 76, 184, 130),
        ("lying", "outcome's picture", 60, 76, 266, 130),
    ],
    # The wizard's answer to the human's proposal of a Wizard Pact, and above it the wizard's
    # portrait in the mirror (the third portrait, on its pale pink), its number at its top-left.
    "diplomacy_answer": [
        ("dark_shadowed", "answer", 36, 139, 255, 158, (240, 252, 228)),
        ("text", "portrait's number", 108, 14, 126, 25),
        # The eyes (22 x 12 at 64, 58 and 233, 58), each whole in its border, its letters on its body
        # with two rows of it above them and below, clear of the border.
        ("framed", "left eye", 64, 58, 85, 69),
        ("text", "left eye's letters", 65, 59, 84, 68),
        ("plain", "left eye's rows above its letters", 65, 59, 84, 60),
        ("plain", "left eye's rows below its letters", 65, 67, 84, 68),
        ("framed", "right eye", 233, 58, 254, 69),
        ("text", "right eye's letters", 234, 59, 253, 68),
        ("plain", "right eye's rows above its letters", 234, 59, 253, 60),
        ("plain", "right eye's rows below its letters", 234, 67, 253, 68),
    ],
    # The same frame: the portrait's number, and each eye's letters, read back on their own.
    "diplomacy_portrait": [],
    "diplomacy_left_eye": [],
    "diplomacy_right_eye": [],
    # A computer wizard's outpost out of sight: the race, the garrison's heading and "No Report" in
    # yellow over a dark grey shadow.
    "enemy_outpost": [
        ("dark_shadowed", "race", 64, 17, 110, 27, (252, 216, 0)),
        ("dark_shadowed", "Units", 64, 41, 92, 49, (252, 216, 0)),
        ("dark_shadowed", "No Report", 110, 62, 160, 72, (252, 216, 0)),
    ],
    # Selection boxes: the words past a tab (the advisors' keys, the tax collector's unrest)
    # stay off the box's borders (the panel is the rows' area; the strips lie on the borders).
    "advisors": [
        ("text", "title", 110, 36, 210, 47),
        ("text", "lit Info button", 229, 5, 264, 15),
        ("text", "Surveyor", 106, 52, 160, 62),
        ("text", "F1 key", 180, 52, 214, 62),
        ("text", "F9 key", 180, 148, 214, 158),
        ("inside", "list rows", 107, 51, 212, 158, (108, 52, 211, 157)),
    ],
    # The human's mirror (at 75, 2) on its dark body: the gem's number on the plate inside the
    # purple banner's ring, the yellow name and the white lines over their dark green shadow, and a
    # Chaos book's letter (the books from 121, 68, six of Nature, then five of Chaos).
    "mirror": [
        ("text", "gem's number", 91, 18, 118, 45),
        ("shadowed", "name", 170, 10, 208, 21, (208, 180, 0)),
        ("shadowed", "gold", 92, 75, 120, 85, (252, 252, 252)),
        ("shadowed", "fame line", 140, 96, 186, 107, (252, 252, 252)),
        ("shadowed", "heroes' heading", 125, 131, 182, 147, (252, 252, 252)),
        ("shadowed", "hero's line", 86, 139, 172, 151, (252, 252, 252)),
        ("text", "Chaos book's letter", 170, 70, 175, 89),
    ],
    # The same frame: the gem's number, the treasury's gold and mana either side of the books, and
    # the lines below the books, read back on their own (the books' letters in a row with the
    # treasury's words ran them together).
    "mirror_gem": [],
    "mirror_gold": [],
    "mirror_mana": [],
    "mirror_lines": [],
    "tax_collector": [
        ("text", "title", 110, 48, 210, 59),
        ("text", "gold", 100, 64, 140, 74),
        ("text", "unrest", 150, 64, 216, 74),
        ("text", "last unrest", 150, 136, 216, 146),
        ("inside", "tax rows", 101, 63, 218, 146, (102, 64, 217, 145)),
    ],
    # The Items screen: its heading on its tab above the heroes' panels, and the anvil, where an
    # item is dropped to be destroyed, light on its dark plate in the anvil's field (9, 155 to 48,
    # 189 of the window at 17, 2).
    "items": [
        ("text", "heading", 145, 2, 171, 9),
        ("shape", "anvil", 26, 157, 65, 191),
    ],
    # The same window, the vault's item dropped on the anvil while the box asks: the item's name in
    # set 4's pale ink over its black shadow, over the anvil's foot and base and, wider than the
    # anvil's plate, on both sides of it, as far as the window's left edge and the vault's places.
    "items_anvil": [("surround", "item's name on the anvil", 17, 180, 77, 187, (240, 252, 228))],
    # The item view over the Items screen: the item's name in set 4's pale ink inside its outline
    # (colour 47), and the power line in pale gold, on the view's dark body.
    "item_view": [
        ("shadowed", "item name", 34, 15, 80, 24, (240, 252, 228)),
        ("text", "power line", 24, 37, 100, 47),
        ("inside", "item view", 5, 5, 164, 84, (24, 37, 100, 47)),
    ],
    # The help scroll of the Armies button over the main screen: the title in green (colour 47) and
    # the pale help text on the scroll's dark body.
    "help_window": HELP_SCROLL,
    # The same scroll over the army list: the help of its Items button.
    "army_list_help": HELP_SCROLL,
    # The same scroll over the city screen: the help of the city's race.
    "city_help": [
        ("text", "title", 66, 76, 124, 83),
        ("text", "help text", 68, 87, 176, 95),
        ("inside", "help scroll", 54, 58, 265, 140, (66, 76, 262, 114)),
    ],
    # The same scroll over the city screen: the help of a building of the cityscape.
    "city_building_help": [
        ("text", "title", 66, 85, 140, 93),
        ("text", "help text", 68, 96, 240, 104),
        ("inside", "help scroll", 54, 65, 265, 134, (66, 85, 262, 104)),
    ],
    # The same scroll over the main menu, under its own palette: the help of Continue.
    "menu_help": [
        ("text", "title", 66, 85, 124, 93),
        ("text", "help text", 68, 96, 200, 104),
        ("inside", "help scroll", 54, 65, 265, 134, (66, 85, 262, 104)),
    ],
    # The city's production: the green title and the pale lines beside their icons.
    "resource_breakdown": [
        ("text", "title", 130, 84, 176, 93),
        ("text", "lines", 96, 97, 130, 113),
        ("inside", "breakdown scroll", 54, 65, 265, 135, (96, 84, 262, 113)),
    ],
    # The chancellor's report from the advisors, with three events in force: the green heading
    # and the pale lines on the paper.
    "chancellor": [
        ("text", "heading", 134, 83, 196, 92),
        ("text", "events", 68, 94, 164, 116),
        ("inside", "paper", 64, 76, 259, 120, (66, 83, 257, 117)),
    ],
    # The warning of a Save from the load screen opened from the main menu (palette 1): the words
    # over the darkest earth on the box's dark purple.
    # Below it the screen's buttons, their words inside their borders.
    "no_game_to_save": [
        ("dark_shadowed", "warning", 92, 85, 228, 96, (200, 252, 200)),
        ("text", "Quit", 45, 173, 79, 181),
        ("text", "Load", 85, 173, 118, 181),
        ("text", "Save", 126, 173, 157, 181),
        ("text", "Settings", 174, 173, 227, 181),
    ],
    # The load screen's first slot picked and a name typed into it: the name in font colour set 3's
    # pink over the selection marker.
    "load_slot_name": [("text", "typed name", 44, 47, 150, 58)],
    # The unit list of a spell's target, the human's spearmen: the heading in the green banner's
    # colour over its dark outline, and every banner's heading colour on the list's body but the
    # purple's (colour 43), which stands at 4.3:1 on black, the darkest body there is.
    "unit_list_target": [
        ("shadowed", "heading", 120, 80, 206, 91, (24, 164, 40)),
        ("inks", "banners' headings", 120, 80, 206, 91, (0, [("UNITVIEW", 28)]), (98, 216, 123, 179, 50)),
    ],
    # The laboratory of the wizard of the first portrait when a research ends: the wizard's, the
    # column's and the desk's labels on their bodies.
    "spell_lab": [
        ("text", "wizard's label", 80, 110, 118, 126),
        ("text", "column's label", 134, 50, 170, 62),
        ("text", "desk's label", 152, 140, 206, 154),
    ],
    # The same frame: the column's and the desk's labels read back on their own.
    "spell_lab_column": [],
    "spell_lab_desk": [],
    # The learned spell revealed on its page of the big book: its name, cost and description.
    "spell_learned": [("text", "name", 24, 64, 80, 72), ("text", "cost and description", 24, 76, 152, 92)],
    "lair_box": [
        ("text", "question", 134, 66, 240, 122),
        ("inside", "box", 69, 60, 251, 169, (134, 66, 240, 122)),
        ("text", "No", 87, 152, 144, 162),
        ("text", "Yes", 170, 152, 227, 162),
        # The site's picture (at 76, 68, its border the box's body) with the site's word.
        ("text", "site picture's word", 77, 69, 122, 104),
    ],
    # The treasure box after a site is taken: the treasure picture's word on its body (the picture
    # at 248, 68).
    "lair_treasure": [("text", "treasure picture's word", 249, 69, 290, 106)],
}


# A computer wizard's hamlet, its enchantment lines in the owner's banner colour over a deep brown
# shadow, by banner (the colours of the lines of banners 0 to 4), led by Nightshade, which nobody
# owns, in its own colour; left of the view the main screen's Game button, whose word reads beside
# it.
ENCHANTMENT_LINE_INKS = [(76, 208, 88), (132, 160, 252), (240, 120, 112), (208, 124, 228), (208, 180, 0)]
for banner, line_ink in enumerate(ENCHANTMENT_LINE_INKS):
    SCREENS["enemy_city_banner%d" % banner] = [
        ("dark_shadowed", "Nightshade", 197, 50, 250, 57, NOBODY_LINE_INK),
        ("dark_shadowed", "Wall of Fire", 197, 57, 250, 64, line_ink),
        ("dark_shadowed", "Evil Presence", 197, 64, 260, 71, line_ink),
        ("text", "Game button", 8, 5, 44, 16),
    ]
# The human's city under the red banner: its Wall of Fire (below the nightshade's line).
SCREENS["city_red_banner"] = [("dark_shadowed", "Wall of Fire", 136, 57, 182, 64, ENCHANTMENT_LINE_INKS[2])]


# Per screen, the box that holds its words, the page layout tesseract reads it as (3 the layout
# tesseract finds, 6 a block of lines, 7 one line, 8 one word, 11 words scattered, 13 a raw line)
# and the words: the box is enlarged four times and kept for tesseract (see read_back.sh), which
# must read at least 90 per cent of the words. On the screens with dark bodies the light words are
# kept as the eye picks them out: the pixels of at least half the full lightness black, the others
# (bodies, shadows) white. The screens of AS_SHOWN, whose words are dark on light buttons, are
# kept in their colours.
READ = {
    "advisors": ((100, 30, 220, 165), 6, "Select An Advisor Surveyor (F1) Cartographer (F2) Apprentice (F3) Historian (F4) "
                 "Astrologer (F5) Chancellor (F6) Tax Collector (F7) Grand Vizier (F8) Mirror (F9)"),
    "city_list": ((20, 0, 300, 150), 6, "The Cities Of Aldren Name Race Pop Gold Prd Producing Time "
                  "Avaran High Men 4 7 5 Trade Goods 1 Tolmir High Men 2 4 3 Trade Goods 1 "
                  "Farrow High Men 0 0 0 Housing 1 Ashwell High Men 2 4 3 Housing 1 "
                  "Brightmoor High Men 2 2 3 Housing 1 Cinderfold High Men 2 2 3 Housing 1 "
                  "Dunmere High Men 2 2 3 Housing 1 Eastgrove High Men 2 2 3 Housing 1 "
                  "Fallowmere High Men 2 2 3 Housing 1"),
    "tax_collector": ((95, 42, 225, 150), 6, "Tax Per Population 0 gold 0% unrest .5 gold 10% unrest 1 gold 20% unrest* "
                      "1.5 gold 30% unrest 2 gold 45% unrest 2.5 gold 60% unrest 3 gold 75% unrest"),
    "question_box": ((70, 72, 252, 132), 6, "Do you wish to allow the Grand Vizier to select what buildings your cities "
                     "create? No Yes"),
    # Every preset wizard's name on its button, in the new-game screens' face with its shadow.
    "wizard": ((165, 0, 319, 199), 3, "Select Wizard Merlin Raven Sharee Lo Pan Jafar Oberic Rjak Sss'ra Tauron "
               "Freya Horus Ariel Tlaloc Kali Custom"),
    # The big book after the learned spell's reveal: its entry and the entries of two spells not
    # known yet, each a name, a cost line and a description of two lines.
    "spell_learned": ((22, 62, 156, 168), 6, "Oak Sinew Casting Cost:51 (11 turns) Oak Sinew: a stand-in Nature "
                      "spell, cast overland and in battle. Pebblehide Casting Cost:87 (18 turns) Pebblehide: a "
                      "stand-in Nature spell, cast overland and in battle. Reedstep Casting Cost:99 (20 turns) "
                      "Reedstep: a stand-in Nature spell, cast overland and in battle."),
    "city": ((0, 0, 215, 40), 11, "Village of Avaran High Men Population: 4,200 (+150)"),
    "main_screen": ((0, 0, 319, 130), 11, "Game Spells Armies Cities Magic Info Plane 500 GP 250 MP"),
    "main_status": ((240, 62, 318, 78), 7, "500 GP 250 MP"),
    "main_moves": ((244, 164, 282, 175), 7, "Moves: 2"),
    "main_moves_one": ((244, 164, 282, 175), 7, "Moves: 1"),
    "main_specials": ((199, 163, 211, 171), 7, "WG"),
    "main_mineral": ((199, 173, 207, 181), 7, "Co"),
    "city_shared_square": ((293, 37, 308, 47), 7, "WG"),
    "mirror": ((160, 8, 220, 24), 7, "Aldren"),
    "mirror_gem": ((86, 13, 123, 50), 7, "W2"),
    "mirror_gold": ((84, 72, 119, 87), 7, "500 GP"),
    "mirror_mana": ((212, 72, 250, 87), 7, "250 MP"),
    "mirror_lines": ((84, 93, 250, 152), 11, "40 Fame Heroes Baxo The Hero 3"),
    "summary": ((242, 77, 317, 98), 7, "Summary"),
    "items": ((144, 2, 172, 9), 7, "Items"),
    "city_product": ((258, 155, 317, 180), 6, "Increases population growth rate."),
    "picks_retorts": ((160, 2, 319, 47), 6, "Alchemy Sage Master Chaos Mastery Warlord Dudazan Nature Mastery Channeler "
                      "Divine Power Sorcery Mastery Archmage Famous Infernal Power Artificer Runemaster Mana Focusing "
                      "Conjurer Charismatic Node Mastery"),
    "dudazan_races": ((210, 146, 276, 194), 6, "Beastmen Dark Elf Draconian Dwarven Troll"),
    "city_enchantments": ((136, 48, 212, 66), 6, "Nightshade Wall of Fire"),
    "outpost": ((60, 50, 250, 66), 7, "Outpost Of Farrow"),
    "outpost_enchantments": ((142, 102, 208, 120), 6, "Nightshade Wall of Fire"),
    "picks": ((150, 48, 189, 165), 6, "Life Death Chaos Nature Sorcery"),
    "spell_picks": ((195, 2, 290, 15), 7, "Select Nature Spells"),
    "no_game_to_save": ((70, 80, 250, 100), 6, "There is no game in play to save."),
    "city_list_enchantment": ((96, 164, 200, 176), 7, "Nightshade"),
    "unit_view": ((30, 10, 250, 130), 11, "Spearmen Moves Upkeep Melee Range Armor Resist Hits Recruit (0 ep)"),
    "spellbook": ((20, 10, 300, 45), 3, "Special Spells Unit Spells Stone Ring 39 MP Weatherhide 27 MP"),
    "alchemy": ((86, 68, 228, 83), 7, "Mana To Gold"),
    "lair_box": ((70, 60, 250, 169), 6, "Lair You have found a monster lair. Scouts have spotted a Glimmer "
                 "within the monster lair. Do you wish to enter? No Yes"),
    "enemy_outpost": ((60, 0, 319, 99), 11, "Outpost of Greywick Barbarian Units No Report"),
    "item_view": ((30, 12, 110, 28), 6, "Larkblade"),
    "help_window": ((56, 80, 262, 116), 6, "ARMIES Lists your armies and what they cost to keep, with your heroes "
                    "and their items."),
    "army_list_help": ((56, 80, 262, 116), 6, "ITEMS Opens the Items screen, where your heroes take, trade and give "
                       "up their items."),
    "city_help": ((56, 74, 262, 118), 6, "HIGH MEN The people of this city are of the High Men race, which decides "
                  "the units the city may recruit and the buildings it may raise. One building is closed to them."),
    "city_building_help": ((56, 80, 262, 110), 6, "SUMMONING CIRCLE The creatures you summon appear at this city."),
    "menu_help": ((56, 80, 262, 110), 6, "CONTINUE Goes on with the game last played."),
    "resource_breakdown": ((96, 82, 262, 116), 6, "Production Workers Farmers"),
    "chancellor": ((66, 80, 258, 118), 6, "RANDOM EVENTS Population Boom in Avaran Good Moon Mana Short"),
    "road_build": ((244, 76, 318, 150), 6, "Road Building It will take 15 turns to complete the construction of this road."),
    "spell_target": ((244, 76, 318, 145), 6, "Casting Select a space as the target for a Land Sense spell."),
    "combat_hover": ((0, 160, 319, 199), 11, "Raiders Swordsmen Spell Wait Info Auto Flee Done Skill: 141 Mana: 1000 "
                     "Range: 1x Aldren"),
    "combat_unit_display": ((251, 5, 317, 11), 7, "Catapult"),
    "combat_unit_ammo": ((284, 27, 317, 34), 7, "3ammo"),
    "combat_figure": ((92, 65, 98, 77), 8, "Ca"),
    "combat_spearmen": ((213, 105, 219, 117), 8, "Sp"),
    "combat_swordsmen": ((188, 116, 194, 128), 8, "Sw"),
    "combat_results": ((56, 55, 271, 140), 11, "Your Forces Retreat"),
    "diplomacy_portrait": ((108, 14, 128, 26), 7, "W2"),
    "diplomacy_left_eye": ((64, 58, 85, 69), 7, "L5"),
    "diplomacy_right_eye": ((233, 58, 254, 69), 7, "R5"),
    "intro_notice": ((30, 188, 290, 199), 7, "Tolva - a new game engine for an old game"),
    "spell_lab_column": ((136, 50, 168, 62), 7, "Column"),
    "spell_lab_desk": ((160, 142, 200, 154), 7, "Desk"),
    "banner": ((40, 112, 114, 130), 7, "Merlin"),
    "banner_retorts": ((4, 174, 100, 192), 13, "Sage Master."),
    "production_units": ((240, 3, 314, 170), 6, "Trireme Galley Catapult Warship Bowmen Settlers Engineers Cavalry "
                         "Priests Magicians Halberdiers Pikemen"),
    "production_description": ((85, 105, 236, 178), 6, "Increases population growth rate."),
    "city_river": ((186, 179, 207, 185), 7, "River"),
    # The typed name without the cursor that blinks after it.
    "load_slot_name": ((44, 45, 78, 59), 7, "Aldren"),
    "unit_list_target": ((100, 79, 226, 92), 7, "Aldren Units"),
    "diplomacy_answer": ((30, 136, 290, 170), 6, "A Wizard Pact, Aldren? I have weighed it, and the treaty between us "
                         "is as my answer leaves it."),
}

for banner in range(len(ENCHANTMENT_LINE_INKS)):
    READ["enemy_city_banner%d" % banner] = ((197, 48, 300, 77), 6, "Nightshade Wall of Fire Evil Presence")
READ["city_red_banner"] = ((134, 57, 212, 66), 6, "Wall of Fire")

AS_SHOWN = {"main_screen", "main_status", "main_moves", "main_moves_one", "diplomacy_portrait"}

# The lightness (0 to 255) from which a pixel is kept as a word's: half the full lightness, but
# less on the scrolls, whose green titles and headings (colour 47, lightness 114) stand at 4.5:1
# on their dark bodies (lightness 27 at most) as plainly as their pale text does; and less in the
# big book too, whose purple lines (lightness 149) stand on a brown page (lightness 43), and on the
# unit list, whose green heading (lightness 125) stands on black over a dark brown outline (lightness
# 28); and more on the wizard list, whose lavender names (lightness 176) stand in buttons with light
# borders (142 to 207), which, kept at half the lightness, boxed in most of the names; and only the
# white of the letters on the map's marks, which stand on the light terrain, on the gem's plate,
# inside the banner's ring, and on a battle figure's plate, inside its frame in a banner colour.
LIGHT_FROM = {"combat_figure": 240, "combat_spearmen": 240, "combat_swordsmen": 240, "wizard": 160, "main_specials": 240, "main_mineral": 240, "city_shared_square": 240, "mirror_gem": 240, "help_window": 96, "army_list_help": 96, "city_help": 96, "city_building_help": 96, "menu_help": 96, "resource_breakdown": 96, "chancellor": 96, "spell_learned": 96, "unit_list_target": 96}


# How many times a screen's box of words is enlarged for reading: four, but five for the intro's
# notice, a long line in the small face, whose e (a bowl one row high) tesseract takes for an
# accented letter at four times.
READ_SCALE = {"intro_notice": 5}


# The screens whose box holds a battle figure's plate, its letters in two lines, the first letter
# over the rest: the box's upper and lower halves (sharing its middle row) are read side by side, as
# the map picture sets the letters, as one word; tesseract takes a lone S for a $, and the S of a
# line for an o.
STACKED = {"combat_figure", "combat_spearmen", "combat_swordsmen"}


def Keep_For_Reading(screen, pixel, folder):
    """Writes the screen's box of words, enlarged, as FOLDER/psmN/SCREEN.png and its words as
    FOLDER/psmN/SCREEN.txt (N its layout)."""
    (x1, y1, x2, y2), layout, text = READ[screen]
    scale = READ_SCALE.get(screen, 4)
    height = (y2 - y1 + 2) // 2 if screen in STACKED else y2 + 1 - y1
    lines = [y1, y2 + 1 - height] if screen in STACKED else [y1]
    rows = []
    for y in range(height):
        row = b"".join(bytes(Kept(screen, pixel(x, top + y))) * scale for top in lines for x in range(x1, x2 + 1))
        rows += [b"\0" + row] * scale
    folder += "/psm%d" % layout
    os.makedirs(folder, exist_ok=True)
    Write_Png(folder + "/" + screen + ".png", len(lines) * (x2 - x1 + 1) * scale, len(rows), b"".join(rows))
    with open(folder + "/" + screen + ".txt", "w") as out:
        out.write(text + "\n")


# The screens whose words are dark on light bodies, kept as the eye picks them out: the pixels
# darker than the lightness given black, the others white.
DARK_BELOW = {"spell_lab_column": 64, "spell_lab_desk": 64, "city_river": 64}


def Kept(screen, rgb):
    """A pixel as kept for reading: as shown, or black where it is light (the light words) and
    white elsewhere, or on the screens of DARK_BELOW black where it is dark."""
    if screen in AS_SHOWN:
        return rgb
    if screen in DARK_BELOW:
        dark = 2126 * rgb[0] + 7152 * rgb[1] + 722 * rgb[2] < 10000 * DARK_BELOW[screen]
        return (0, 0, 0) if dark else (255, 255, 255)
    light = 2126 * rgb[0] + 7152 * rgb[1] + 722 * rgb[2] >= 10000 * LIGHT_FROM.get(screen, 128)
    return (0, 0, 0) if light else (255, 255, 255)


def Read_Box(screen, pixel, box):
    """What tesseract reads in the box, kept as Keep_For_Reading keeps a screen's words, enlarged four
    times and softened as read_back.sh softens them, read as one line; None without tesseract or
    ImageMagick."""
    if shutil.which("tesseract") is None or shutil.which("convert") is None:
        return None
    x1, y1, x2, y2 = box
    scale = 4
    rows = []
    for y in range(y1, y2 + 1):
        row = b"".join(bytes(Kept(screen, pixel(x, y))) * scale for x in range(x1, x2 + 1))
        rows += [b"\0" + row] * scale
    with tempfile.TemporaryDirectory() as folder:
        Write_Png(folder + "/box.png", (x2 - x1 + 1) * scale, (y2 - y1 + 1) * scale, b"".join(rows))
        subprocess.run(["convert", folder + "/box.png", "-blur", "0x1", folder + "/soft.png"], check=True)
        read = subprocess.run(["tesseract", folder + "/soft.png", "-", "--psm", "7"], capture_output=True, text=True,
                              env=dict(os.environ, OMP_THREAD_LIMIT="1"), check=True)
    return read.stdout.strip()


def Write_Png(path, width, height, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                  + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def Lbx_Entry(path, entry):
    data = open(path, "rb").read()
    start, end = struct.unpack_from("<II", data, 8 + 4 * entry)
    return data[start:end]


def Palette(source):
    """The colours (8 bits each) of palette N of the installation's FONTS.LBX, with the colours of
    the pictures (ARCHIVE, entry) that carry their own laid over it: source is (N, [(ARCHIVE, entry),
    ...])."""
    number, pictures = source
    folder = os.environ["TOLVA_DATA_DIR"]
    colours = bytearray(Lbx_Entry(folder + "/FONTS.LBX", number + 2)[:768])
    for archive, entry in pictures:
        picture = Lbx_Entry(folder + "/" + archive + ".LBX", entry)
        info = struct.unpack_from("<H", picture, 14)[0]
        if info:
            data, first, count = struct.unpack_from("<HHH", picture, info)
            colours[3 * first:3 * (first + count)] = picture[data:data + 3 * count]
    return [tuple(4 * c for c in colours[3 * i:3 * i + 3]) for i in range(256)]


def luminance(rgb):
    def channel(c):
        c = c / 255.0
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4

    r, g, b = (channel(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def Combat_Cell_Centre(column, row):
    """The screen point of the centre of the combat map's cell, as the game places it: its
    Combat_Grid_Screen_Coordinates half a cell's step along either axis (4 and 4) from the cell's
    point."""
    sub_x = sub_y = 4
    return (16 * column + 2 * sub_x - 16 * row - 2 * sub_y + 158, sub_y + sub_x + 8 * row + 8 * column - 80)


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def Ink(counts):
    """The ink of a box whose colours are counted most common first: of the colours other than the
    background drawn at least a third as often as the most common of them, the one that stands out
    most (text drawn with a shadow or an outline has two such colours)."""
    background = counts[0][0]
    others = [c for c in counts[1:] if c[1] * 3 >= counts[1][1]]
    return max(others, key=lambda c: contrast(background, c[0]))[0]


def main():
    screen, cap, log = sys.argv[1], sys.argv[2], sys.argv[3]
    png = sys.argv[4] if len(sys.argv) > 4 else ""
    read_dir = sys.argv[5] if len(sys.argv) > 5 else ""
    info = dict(line.strip().split("=", 1) for line in open(cap + "/capture_info.txt") if "=" in line)
    fps = int(info["fps"])
    text = open(log, errors="replace").read()
    marks = re.findall(r"t=(\d+) ms move \(317, 198\)", text)
    if not marks:
        print("%s: no marker in the log" % screen)
        return 1
    # The video's frame 0 is the moment the capture began, on the clock of the marker's time: the
    # frame 300 ms before the marker is found the same however long the start took.
    begun = re.findall(r"\[capture\] begun at t=(\d+) ms", text)
    if not begun:
        print("%s: the log does not say when the capture began" % screen)
        return 1
    raw = open(cap + "/video_rgb24.raw", "rb").read()
    count = len(raw) // 192000
    index = min(count - 1, max(0, (int(marks[-1]) - 300 - int(begun[-1])) * fps // 1000))
    frame = raw[index * 192000:(index + 1) * 192000]
    if png:
        Write_Png(png, 320, 200, b"".join(b"\0" + frame[y * 960:(y + 1) * 960] for y in range(200)))

    def pixel(x, y):
        o = (y * 320 + x) * 3
        return tuple(frame[o:o + 3])

    if read_dir and screen in READ:
        Keep_For_Reading(screen, pixel, read_dir)

    def colours(x1, y1, x2, y2):
        return Counter(pixel(x, y) for y in range(max(0, y1), min(199, y2) + 1) for x in range(max(0, x1), min(319, x2) + 1))

    bad = []
    for check in SCREENS[screen]:
        kind, name, x1, y1, x2, y2 = check[:6]
        if kind in ("shadowed", "dark_shadowed"):
            counts = colours(x1, y1, x2, y2).most_common()
            if len(counts) < 2:
                bad.append("%s: no text in %d,%d-%d,%d" % (name, x1, y1, x2, y2))
                continue
            background, ink = counts[0][0], check[6]
            drawn = dict(counts).get(ink, 0)
            if drawn == 0:
                bad.append("%s: no ink %s in %d,%d-%d,%d" % (name, ink, x1, y1, x2, y2))
                continue
            ratio = contrast(background, ink)
            if ratio < 4.5:
                bad.append("%s: ink %s on %s, contrast %.2f" % (name, ink, background, ratio))
            for other, n in counts[1:]:
                limit = min(luminance(ink), luminance(background)) if kind == "dark_shadowed" else luminance(ink)
                if other != ink and n * 3 >= drawn and luminance(other) > limit:
                    bad.append("%s: shadow %s too light on %s with ink %s" % (name, other, background, ink))
        elif kind == "framed":
            sides = check[6] if len(check) > 6 else "tblr"
            edges = Counter()
            for side, box in (("t", (x1, y1, x2, y1)), ("b", (x1, y2, x2, y2)), ("l", (x1, y1, x1, y2)), ("r", (x2, y1, x2, y2))):
                if side in sides:
                    edges += colours(*box)
            inner = colours(x1 + 1, y1 + 1, x2 - 1, y2 - 1)
            if len(edges) != 1 or inner.most_common(1)[0][0] in edges:
                bad.append("%s: no whole border around %d,%d-%d,%d (edge colours %s)" % (name, x1, y1, x2, y2, dict(edges)))
        elif kind == "drawn":
            read = Read_Box(screen, pixel, (x1, y1, x2, y2))
            if read is None:
                if os.environ.get("CI"):
                    bad.append("%s: cannot read it back: tesseract or ImageMagick is not installed" % name)
                else:
                    print("%s: SKIP %s: tesseract or ImageMagick is not installed" % (screen, name))
            elif re.search(r"[0-9]", read):
                bad.append("%s: reads as the label %r in %d,%d-%d,%d" % (name, read, x1, y1, x2, y2))
        elif kind == "lying":
            counts = colours(x1, y1, x2, y2)
            background = counts.most_common(1)[0][0]
            drawn = [(x, y) for y in range(y1, y2 + 1) for x in range(x1, x2 + 1) if pixel(x, y) != background]
            if not drawn:
                bad.append("%s: nothing drawn in %d,%d-%d,%d" % (name, x1, y1, x2, y2))
                continue
            width = max(x for x, _ in drawn) - min(x for x, _ in drawn) + 1
            height = max(y for _, y in drawn) - min(y for _, y in drawn) + 1
            if width < 2 * height:
                bad.append("%s: stands %d rows tall and %d columns wide in %d,%d-%d,%d" % (name, height, width, x1, y1, x2, y2))
        elif kind == "sunk":
            counts = colours(x1, y1, x2, y2).most_common()
            if len(counts) < 2:
                bad.append("%s: no text in %d,%d-%d,%d" % (name, x1, y1, x2, y2))
                continue
            background = counts[0][0]
            ink = max((c for c, _ in counts[1:]), key=lambda c: contrast(background, c))
            drawn = dict(counts)[ink]
            ratio = contrast(background, ink)
            if ratio < 4.5:
                bad.append("%s: ink %s on %s, contrast %.2f" % (name, ink, background, ratio))
            for other, n in counts[1:]:
                if other != ink and n * 3 >= drawn and contrast(background, other) > 1.5:
                    bad.append("%s: shadow %s at %.2f:1 on %s fills the gaps of ink %s" %
                               (name, other, contrast(background, other), background, ink))
        elif kind == "inks":
            background = colours(x1, y1, x2, y2).most_common(1)[0][0]
            palette = Palette(check[6])
            for index in check[7]:
                ratio = contrast(background, palette[index])
                if ratio < 4.5:
                    bad.append("%s: colour %d %s on %s, contrast %.2f" % (name, index, palette[index], background, ratio))
        elif kind == "colour":
            shown = colours(x1, y1, x2, y2).most_common(1)[0][0]
            if shown != check[6]:
                bad.append("%s: %s where %s belongs in %d,%d-%d,%d" % (name, shown, check[6], x1, y1, x2, y2))
        elif kind == "absent":
            shown = colours(x1, y1, x2, y2)[check[6]]
            if shown:
                bad.append("%s: %d pixels of %s in %d,%d-%d,%d" % (name, shown, check[6], x1, y1, x2, y2))
        elif kind == "shape":
            edges = colours(x1, y1, x2, y1) + colours(x1, y2, x2, y2)
            edges += colours(x1, y1, x1, y2) + colours(x2, y1, x2, y2)
            plate = edges.most_common(1)[0][0]
            counts = colours(x1, y1, x2, y2)
            del counts[plate]
            drawn = [(x, y) for y in range(y1, y2 + 1) for x in range(x1, x2 + 1) if pixel(x, y) != plate]
            if not drawn:
                bad.append("%s: nothing drawn on %s in %d,%d-%d,%d" % (name, plate, x1, y1, x2, y2))
                continue
            thing = counts.most_common(1)[0][0]
            ratio = contrast(plate, thing)
            if luminance(thing) <= luminance(plate) or ratio < 4.5:
                bad.append("%s: %s on the plate %s, contrast %.2f" % (name, thing, plate, ratio))
            width = max(x for x, _ in drawn) - min(x for x, _ in drawn) + 1
            height = max(y for _, y in drawn) - min(y for _, y in drawn) + 1
            if 4 * width < 3 * (x2 - x1 + 1) or 4 * height < 3 * (y2 - y1 + 1):
                bad.append("%s: spans %d columns and %d rows of %d,%d-%d,%d" % (name, width, height, x1, y1, x2, y2))
        elif kind == "backdrop":
            ink, body = check[6], check[7]
            near = {(x + dx, y + dy) for y in range(y1 - 1, y2 + 2) for x in range(x1 - 1, x2 + 2)
                    if 0 <= x <= 319 and 0 <= y <= 199 and pixel(x, y) == ink for dx in (-1, 0, 1) for dy in (-1, 0, 1)}
            if not near:
                bad.append("%s: no ink %s in %d,%d-%d,%d" % (name, ink, x1, y1, x2, y2))
                continue
            others = Counter(pixel(x, y) for y in range(y1, y2 + 1) for x in range(x1, x2 + 1)
                             if (x, y) not in near and pixel(x, y) != body)
            if others:
                bad.append("%s: %s on the body %s around the words in %d,%d-%d,%d" %
                           (name, dict(others), body, x1, y1, x2, y2))
        elif kind == "surround":
            ink = check[6]
            inked = [(x, y) for y in range(y1, y2 + 1) for x in range(x1, x2 + 1) if pixel(x, y) == ink]
            if not inked:
                bad.append("%s: no ink %s in %d,%d-%d,%d" % (name, ink, x1, y1, x2, y2))
                continue
            around = Counter(pixel(x + dx, y + dy) for x, y in inked for dx in (-1, 0, 1) for dy in (-1, 0, 1)
                             if 0 <= x + dx <= 319 and 0 <= y + dy <= 199 and pixel(x + dx, y + dy) != ink)
            for colour, n in around.most_common():
                ratio = contrast(colour, ink)
                if ratio < 4.5:
                    bad.append("%s: %d pixels of %s beside the ink %s, contrast %.2f" % (name, n, colour, ink, ratio))
        elif kind == "standing":
            column, row = Combat_Cell_Centre(*check[7])
            body = [(x, y) for y in range(y1, y2 + 1) for x in range(x1, x2 + 1) if pixel(x, y) in check[6]]
            if not body:
                bad.append("%s: none of its colours in %d,%d-%d,%d" % (name, x1, y1, x2, y2))
                continue
            middle = (min(x for x, _ in body) + max(x for x, _ in body)) / 2
            feet = max(y for _, y in body)
            if abs(middle - column) > 2 or abs(feet - row) > 2:
                bad.append("%s: its middle on column %g and its feet on row %d; the centre of cell %d,%d at %d,%d" %
                           (name, middle, feet, check[7][0], check[7][1], column, row))
        elif kind == "plain":
            counts = colours(x1, y1, x2, y2)
            if len(counts) != 1:
                bad.append("%s: %d colours in %d,%d-%d,%d" % (name, len(counts), x1, y1, x2, y2))
        elif kind == "text":
            counts = colours(x1, y1, x2, y2).most_common()
            if len(counts) < 2:
                bad.append("%s: no text in %d,%d-%d,%d" % (name, x1, y1, x2, y2))
                continue
            background = counts[0][0]
            ink = Ink(counts)
            ratio = contrast(background, ink)
            if ratio < 4.5:
                bad.append("%s: ink %s on %s, contrast %.2f" % (name, ink, background, ratio))
        else:
            ix1, iy1, ix2, iy2 = check[6]
            counts = colours(ix1, iy1, ix2, iy2).most_common()
            if len(counts) < 2:
                bad.append("%s: no text in %d,%d-%d,%d" % (name, ix1, iy1, ix2, iy2))
                continue
            ink = Ink(counts)
            outside = colours(x1 - 3, y1, x1 - 1, y2) + colours(x2 + 1, y1, x2 + 3, y2)
            outside += colours(x1, y1 - 3, x2, y1 - 1) + colours(x1, y2 + 1, x2, y2 + 3)
            if outside[ink] > 0:
                bad.append("%s: %d ink pixels %s just outside %d,%d-%d,%d" % (name, outside[ink], ink, x1, y1, x2, y2))
    for line in bad:
        print("%s (frame %d): %s" % (screen, index, line))
    return 1 if bad else 0


sys.exit(main())
