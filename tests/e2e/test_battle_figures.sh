#!/usr/bin/env bash
# A battle in melee tells each side's figures apart. In the stand-in's turn-40 continue game the
# human's swordsmen and spearmen enter the dungeon west of them and the battle against its bramble
# boars is fought by Auto, the whole of it captured: in every frame no two plates' letters meet
# without a frame between them, and while the sides fight each other every plate shown whole is
# framed in its side's banner colour (the human's green, the neutral player's grey-brown) and
# tesseract reads on it its unit's letters, Sw, Sp and BB (battle_figures_check.py).
source "$(dirname "$0")/lib.sh"
use_standin_data
mkdir -p "$USER_DIR"
cp "$TOLVA_DATA_DIR/SAVE9.GAM" "$USER_DIR/SAVE9.GAM"
banner=$(python3 - "$USER_DIR/SAVE9.GAM" <<'PY'
import sys
import save_layout
print(open(sys.argv[1], "rb").read()[save_layout.player(0) + save_layout.PLAYER_BANNER])
PY
)
# The dungeon's question answered Yes; the results scroll closed.
printf '%s\n' "wait_screen Main_Screen 10s" "wait 10f" "left" "wait 30f" "key y" "wait_screen Combat_Screen 10s" \
  "wait 20f" "key a" "wait_screen Main_Screen 60s" "wait 10f" "escape" "wait 10f" "quit" > "$E2E_TMP/scenario.txt"
run_tolva ZOLAN --headless --continue --seed1 7 --capture "$E2E_TMP/cap" --capture-fps 20 \
  --scenario "$E2E_TMP/scenario.txt"
expect_rc 0
expect_in_file "$LOG" "Combat_Screen: player 0 against 5 at (19, 15, 0)"
KEEP="${TOLVA_KEEP_CAPTURE:-}"
[ -z "$KEEP" ] || mkdir -p "$KEEP"
python3 "$(dirname "$0")/battle_figures_check.py" "$E2E_TMP/cap" "$LOG" "$TOLVA_DATA_DIR/FONTS.LBX" "$banner:Sw,Sp" \
  "5:BB" $KEEP || fail "the two sides' figures are not told apart in melee"
pass "in melee each plate's letters stand apart, framed in their side's banner colour, and read back"
