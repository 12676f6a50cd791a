#!/usr/bin/env bash
# Started as run.sh starts it, in a real X window (Xvfb), the game shows the main menu: the
# captured frame is not blank and shows the stand-in title's colours in palette 2.
source "$(dirname "$0")/lib.sh"

if ! command -v xvfb-run >/dev/null 2>&1 || ! command -v import >/dev/null 2>&1 || ! command -v python3 >/dev/null 2>&1; then
  skip_or_fail "xvfb-run, ImageMagick import or python3 missing"
fi
export ASAN_OPTIONS=detect_leaks=0
use_standin_data
mkdir -p "$CONFIG_DIR"
printf '[Video]\nstartup_window = windowed\nscale_mode = integer\naspect_ratio = 16:10\n' > "$CONFIG_DIR/Tolva.ini"

SHOT="$E2E_TMP/menu.png"
# The shot is taken once the menu has shown its frames, faded in: when the scenario's last wait
# begins, however long the machine took to get there.
printf '%s\n' "wait_screen Main_Menu_Screen 10m" "wait 20f" "wait 10m" >"$E2E_TMP/menu.txt"
xvfb-run -a -s "-screen 0 1600x1200x24" bash -c '
  "$1" ZOLAN --scenario "$4" >/dev/null 2>&1 & pid=$!
  for i in $(seq 1 $((E2E_RUN_LIMIT * 10))); do
    grep -q "wait 600000 ms" "$2" 2>/dev/null && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  import -window root "$3"
  xwininfo -root -tree > "$3.tree"
  kill "$pid"; wait "$pid" 2>/dev/null || true' _ "$TOLVA_BIN" "$LOG" "$SHOT" "$E2E_TMP/menu.txt"
expect_in_file "$LOG" "wait 600000 ms"
# The stand-in's compatibility finding is said in the log, and no box is tried.
expect_in_file "$LOG" "Data compatibility: the flagged files are Tolva's stand-in installation"
expect_not_in_file "$LOG" 'message box "Tolva - Data Compatibility"'
[ -f "$SHOT" ] || fail "no screenshot"
line=$(grep "graphics: viewport -- window" "$LOG" | tail -1)
[ -n "$line" ] || fail "no viewport line"

python3 - "$SHOT" "$line" "$TOLVA_DATA_DIR/FONTS.LBX" "$SHOT.tree" <<'PY' || fail "the window does not show the main menu"
import sys
from window_shot import Window_Shot, palette_colours
shot, line, fonts, tree = sys.argv[1:5]
window = Window_Shot(line, tree, shot)
at = window.at
colour = palette_colours(fonts, 4)
# Title background 17, title band 58, bottom panel 22 with the credits box 1 (left of the credits).
checks = [((300, 5), 17), ((5, 35), 58), ((30, 100), 22), ((82, 90), 1)]
bad = 0
for (gx, gy), i in checks:
    if at(gx, gy) != colour(i):
        bad += 1
        print("game pixel %d,%d is %s, expected colour %d %s" % (gx, gy, at(gx, gy), i, colour(i)))
seen = {at(x, y) for x in range(0, 320, 8) for y in range(0, 200, 8)}
if len(seen) < 4:
    bad += 1
    print("only %d colours on the screen" % len(seen))
sys.exit(1 if bad else 0)
PY
pass "the window shows the main menu over the stand-in title"
