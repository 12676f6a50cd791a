#!/usr/bin/env bash
# The intro before the main menu: a run without ZOLAN plays the stand-in intro until a click ends
# it; with ZOLAN it is not played at all.
source "$(dirname "$0")/lib.sh"
use_standin_data

scenario() { printf '%s\n' "$@" > "$E2E_TMP/scenario.txt"; }

# The first input poll is the intro's first frame of part 0: the click hits the whole-screen field
# and ends the intro; the main menu then takes h. (While the intro plays, it is the shown screen:
# a wait for the main menu ends only once the intro has ended. The menu takes keys from its fifth
# frame on: the key comes ten frames of the simulated clock later.)
scenario "click 10 10" "wait_screen Main_Menu_Screen" "wait 10f" "key h"
run_tolva --headless --scenario "$E2E_TMP/scenario.txt"
expect_rc 0
expect_in_file "$LOG" "Draw_Logos: intro starts"
expect_in_file "$LOG" "-> hits field[1] rect=(0,0)-(319,199)"
expect_in_file "$LOG" "Draw_Logos: skipped in part 0"
expect_in_file "$LOG" "Main_Menu_Screen: entry 4 chosen, next screen 14"
pass "a click in part 0 ends the intro and the main menu takes the next key"

# Esc also ends it; a second Esc that comes as the intro ends is the intro's too, and does not
# quit from the main menu.
scenario "escape" "escape" "wait_screen Main_Menu_Screen" "wait 10f" "key h"
run_tolva --headless --scenario "$E2E_TMP/scenario.txt"
expect_rc 0
expect_in_file "$LOG" "Draw_Logos: skipped in part 0"
first=$(grep -m1 "Main_Menu_Screen: entry" "$LOG")
grep -qF "entry 4 chosen, next screen 14" <<<"$first" || fail "the main menu's first choice: $first"
pass "Esc ends the intro and reaches no further"

# With ZOLAN no intro plays.
scenario "wait_screen Main_Menu_Screen" "key q"
run_tolva ZOLAN --headless --scenario "$E2E_TMP/scenario.txt"
expect_rc 0
expect_not_in_file "$LOG" "Draw_Logos"
expect_in_file "$LOG" "Main_Menu_Screen: entry 3 chosen, next screen 13"
pass "with ZOLAN no intro plays"

# The stand-in intro is a few title cards that end by themselves within 15 seconds of the simulated
# clock, which counts the intro's frames whatever the machine's speed: a key sent at 15 s already
# reaches the main menu. Enter, with the pointer where it starts or in a corner of the screen, ends
# nothing there and does not reach the main menu (where it would press the field under the pointer).
scenario "enter" "wait 2f" "move 0 0" "enter" "wait 2f" "move 319 199" "enter" "wait 15s" "key h"
run_tolva --headless --scenario "$E2E_TMP/scenario.txt"
expect_rc 0
expect_in_file "$LOG" "Draw_Logos: intro ended"
expect_not_in_file "$LOG" "Draw_Logos: skipped"
first=$(grep -m1 "Main_Menu_Screen: entry" "$LOG")
grep -qF "entry 4 chosen, next screen 14" <<<"$first" || fail "the main menu's first choice: $first"
pass "the stand-in intro ends by itself within 15 seconds; Enter does not end it"
