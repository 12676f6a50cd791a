#!/usr/bin/env bash
# Full screen on an X server without a window manager: nothing makes the window the display's
# size, so the game says so and stays in its window, whole and with clicks where they land; Alt+Enter
# tries again and says so again; a click on Quit then ends the game.
source "$(dirname "$0")/lib.sh"

for tool in xvfb-run import xdotool python3; do
  command -v "$tool" >/dev/null 2>&1 || skip_or_fail "$tool missing"
done
export ASAN_OPTIONS=detect_leaks=0
use_standin_data
mkdir -p "$CONFIG_DIR"
printf '[Video]\nstartup_window = fullscreen\n' > "$CONFIG_DIR/Tolva.ini"

SHOT="$E2E_TMP/menu.png"
FAILED_LINE="graphics: entering fullscreen failed: the window stayed 1280x800 on the 1600x1200 display"
# The game runs until the click on Quit ends it; its exit code is written for the checks below. The
# scenario hands the game to real input once the menu has shown its frames: every step waits for a
# line of the log, however long the machine takes to get there.
printf '%s\n' "wait_screen Main_Menu_Screen 10m" "wait 20f" "end" >"$E2E_TMP/menu.txt"
xvfb-run -a -s "-screen 0 1600x1200x24" bash -c '
  "$1" ZOLAN --scenario "$5" >/dev/null 2>&1 & pid=$!
  # until_logged PATTERN COUNT: until the log holds COUNT lines with PATTERN or the game has ended.
  until_logged() {
    for i in $(seq 1 $((E2E_RUN_LIMIT * 10))); do
      [ "$(grep -c -- "$1" "$2" 2>/dev/null)" -ge "$3" ] && return 0
      kill -0 "$pid" 2>/dev/null || return 1
      sleep 0.1
    done
    return 1
  }
  until_logged "Automation Driver stopped" "$2" 1
  import -window root "$3"
  xwininfo -root -tree > "$3.tree"
  xdotool key alt+Return
  until_logged "$4" "$2" 2
  # The Quit entry (game 160,192) in screen pixels, from the window'"'"'s place and its viewport;
  # clicked again while the menu has not taken a click (one that came while the window was being
  # laid out again is lost).
  target=$(python3 -c "import sys, window_shot; print(*window_shot.Window_Shot(*sys.argv[1:3]).point(160, 192))" \
    "$(grep "graphics: viewport -- window" "$2" | tail -1)" "$3.tree")
  for try in $(seq 1 $((E2E_RUN_LIMIT / 10))); do
    [ -n "$target" ] || break
    grep -q "Main_Menu_Screen: entry" "$2" && break
    kill -0 "$pid" 2>/dev/null || break
    xdotool mousemove $target sleep 0.3 click 1
    for i in $(seq 1 100); do
      grep -q "Main_Menu_Screen: entry" "$2" && break
      sleep 0.1
    done
  done
  for i in $(seq 1 $((E2E_RUN_LIMIT * 10))); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then kill "$pid"; wait "$pid" 2>/dev/null; echo killed > "$3.rc"
  else wait "$pid"; echo $? > "$3.rc"; fi' _ "$TOLVA_BIN" "$LOG" "$SHOT" "$FAILED_LINE" "$E2E_TMP/menu.txt"

[ -f "$SHOT" ] || fail "no screenshot"
n=$(grep -c "$FAILED_LINE" "$LOG" || true)
[ "$n" -eq 2 ] || fail "the failed full screen was logged $n times, not at start and at Alt+Enter"
grep -q "graphics: fullscreen (display" "$LOG" && fail "the log says full screen was entered"
line=$(grep "graphics: viewport -- window" "$LOG" | tail -1)
grep -q "window 1280x800, drawable 1280x800 pixels" <<<"$line" || fail "the picture is laid out for another window: $line"
grep "Velmora" "$SHOT.tree" | grep " 1280x800+" >/dev/null || fail "the game window is not 1280x800"

python3 - "$SHOT" "$line" "$TOLVA_DATA_DIR/FONTS.LBX" "$SHOT.tree" <<'PY' || fail "the window does not show the whole main menu"
import sys
from window_shot import Window_Shot, palette_colours
shot, line, fonts, tree = sys.argv[1:5]
window = Window_Shot(line, tree, shot)
at = window.at
colour = palette_colours(fonts, 4)
# The top row of the title (colour 17) and the bottom panel (colour 22): the picture is whole.
bad = 0
for (gx, gy), i in [((300, 0), 17), ((300, 5), 17), ((5, 35), 58), ((30, 199), 22)]:
    if at(gx, gy) != colour(i):
        bad += 1
        print("game pixel %d,%d is %s, expected colour %d %s" % (gx, gy, at(gx, gy), i, colour(i)))
sys.exit(1 if bad else 0)
PY
pass "full screen without a window manager stays in a whole window and says so, at start and at Alt+Enter"

[ "$(cat "$SHOT.rc")" = 0 ] || fail "the game did not end by the click on Quit (exit $(cat "$SHOT.rc"))"
expect_in_file "$LOG" "Main_Menu_Screen: entry 3 chosen, next screen 13"
pass "a click on Quit lands on Quit"
