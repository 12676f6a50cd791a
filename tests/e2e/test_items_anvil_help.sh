#!/usr/bin/env bash
# In a window (Xvfb), on the Items screen of the stand-in continue game, the vault's item is put on
# the anvil and the confirmation box asks. First: the item is destroyed, then a right click on the
# Alchemy button shows its help and clicks go on; the closed box's drawing stays off, never run
# again over the screen's pictures that came back in its place. Second: the help is opened while
# the box still asks, and the box is answered No; the box gives back the screen's own pictures, not
# the ones the help found. Each run ends by itself with exit code 0 and draws no malformed picture
# (nor crashes on one). While the first box asks, the item's name on the anvil is legible
# (legibility_check.py).
source "$(dirname "$0")/lib.sh"

export ASAN_OPTIONS=detect_leaks=0
use_standin_data
mkdir -p "$USER_DIR"
cp "$TOLVA_DATA_DIR/SAVE9.GAM" "$USER_DIR/SAVE9.GAM"

# anvil_run NAME [--capture] ACTIONS...: the Items screen with the vault's item on the anvil, then
# ACTIONS; with --capture the run is captured into $E2E_TMP/NAME.
anvil_run() {
  local name="$1" capture=()
  shift
  if [ "$1" = "--capture" ]; then
    capture=(--capture "$E2E_TMP/$name" --capture-fps 20)
    shift
  fi
  rm -rf "$LOG_DIR"
  printf '%s\n' "wait_screen Main_Screen 10m" "wait 10f" "key a" "wait 20f" "click 292 168" "wait 30f" \
    "click 79 182" "wait 10f" "click 45 175" "wait 20f" "$@" "click 170 24" "wait 20f" "click 170 24" "wait 20f" \
    "click 265 183" "wait 20f" "click 265 183" "wait 20f" quit >"$E2E_TMP/$name.txt"
  run_tolva_windowed ZOLAN --continue --seed1 7 "${capture[@]}" --scenario "$E2E_TMP/$name.txt"
  expect_rc 0
  expect_not_in_file "$LOG" "[FATAL"
  expect_in_file "$LOG" "[BOX] Confirmation_Box: Do you want to destroy your"
  expect_in_file "$LOG" "Help pop-up: record"
  expect_not_in_file "$LOG" "Picture_Warn_Malformed"
}

anvil_run destroyed --capture "move 318 198" "wait 25f" "move 317 198" "wait 5f" "key y" "wait 20f" \
  "rclick 265 163" "wait 20f" "click 160 100" "wait 20f"
pass "after the anvil's box and a help pop-up the Items screen draws only itself"
python3 "$(dirname "$0")/legibility_check.py" items_anvil "$E2E_TMP/destroyed" "$LOG" \
  "${TOLVA_KEEP_CAPTURE:-$E2E_TMP}/items_anvil.png" || fail "the item's name on the anvil is not legible"
pass "the item's name on the anvil is legible"
anvil_run kept "rclick 265 163" "wait 20f" "click 160 100" "wait 20f" "key n" "wait 20f"
pass "a help pop-up over the anvil's box leaves the Items screen its pictures"
