#!/usr/bin/env bash
# Text on the stand-in data is legible and inside its panels on the main menu, the intro, the hall
# of fame, the new-game screens, the load screen's warning and a name typed in a slot (see
# legibility_lib.sh).
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/legibility_lib.sh"

shot main_menu - -- "wait_screen Main_Menu_Screen" "wait 150f" "exit:key q"
# The intro's later parts are cards of words, not black screens (part 5 at 7 s).
shot intro - --intro -- "wait 7s" "exit:escape" "exit:wait_screen Main_Menu_Screen" "exit:key q"
# The notice at the foot of the third part, printed from its eighth frame (5.5 s), read back.
shot intro_notice - --intro -- "wait 5500ms" "exit:escape" "exit:wait_screen Main_Menu_Screen" "exit:key q"
shot hall_of_fame - -- "wait_screen Main_Menu_Screen" "wait 5f" "key h" "wait 30f" "exit:escape" "exit:wait 20f" \
  "exit:quit"
# The help scroll of Continue, opened by a right click.
shot menu_help - -- "wait_screen Main_Menu_Screen" "wait 20f" "rclick 160 146" "wait 10f" "exit:quit"
# The new-game screens: options, wizard list, custom picks (Alchemy chosen, then ten Nature books:
# every other retort greyed, read back on their own), Nature spells, the race screen's warning for a Dudazan race (the Dudazan
# races greyed below it, read back on their own), the banner screen (Merlin's retorts read back on
# their own); Esc leads back screen by screen.
NEW=("wait_screen Main_Menu_Screen" "wait 5f" "key n" "wait 20f")
shot options - -- "${NEW[@]}" "exit:escape" "exit:wait 20f" "exit:key q"
NEW+=("click 280 45" "wait 10f" "click 280 186" "wait 20f")
shot wizard - -- "${NEW[@]}" "exit:escape" "exit:wait 10f" "exit:escape" "exit:wait 20f" "exit:key q"
NEW+=("click 280 188" "wait 10f" "click 200 34" "wait 10f" "enter" "wait 10f")
shot picks - --also picks_retorts -- "${NEW[@]}" "click 175 6" "wait 10f" "click 280 136" "wait 10f" "exit:escape" "exit:wait 10f" \
  "exit:escape" "exit:wait 10f" "exit:escape" "exit:wait 10f" "exit:escape" "exit:wait 20f" "exit:key q"
NEW+=("click 280 136" "wait 10f" "click 266 188" "wait 20f")
# The pointer stays off the spell page's corner panel.
shot spell_picks - --pointer 100 150 -- "${NEW[@]}" "exit:quit"
NEW+=("click 266 188" "wait 20f")
shot warning - --also dudazan_races -- "${NEW[@]}" "click 240 150" "wait 10f" "exit:key x" "exit:wait 10f" "exit:quit"
NEW+=("click 240 41" "wait 15f")
shot banner - --also banner_retorts -- "${NEW[@]}" "exit:quit"
# The load screen opened from the main menu, its first slot picked and Save clicked with no game in
# play: the warning box.
shot no_game_to_save - -- "wait_screen Main_Menu_Screen" "key l" "wait 20f" "click 100 50" "wait 10f" \
  "click 135 176" "wait 20f" "exit:click 160 100" "exit:wait 20f" "exit:quit"
# The load screen from the main menu, its first slot (SAVE1.GAM's, which can be loaded) picked and a
# name typed into it.
shot load_slot_name - -- "wait_screen Main_Menu_Screen" "key l" "wait 20f" "click 100 50" "wait 10f" \
  "type Aldren" "wait 5f" "exit:quit"
read_back "$READ_DIR"
[ "$FAILED" -eq 0 ] || fail "text illegible or outside its panel on the screens above"
