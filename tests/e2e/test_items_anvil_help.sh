#!/usr/bin/env bash
# In a window (Xvfb), on the Items screen of the stand-in continue game: the vault's item is put on
# the anvil and destroyed (the confirmation box asks), then a right click on the Alchemy button
# shows its help and clicks go on. The closed box's drawing stays off: it never runs again over the
# screen's pictures that came back in its place (a malformed picture, or a crash), and the run ends
# by itself with exit code 0.
source "$(dirname "$0")/lib.sh"

command -v xvfb-run >/dev/null 2>&1 || skip_or_fail "xvfb-run missing"
export ASAN_OPTIONS=detect_leaks=0
use_standin_data
mkdir -p "$USER_DIR" "$CONFIG_DIR"
cp "$TOLVA_DATA_DIR/SAVE9.GAM" "$USER_DIR/SAVE9.GAM"
printf '[Video]\nstartup_window = windowed\n' > "$CONFIG_DIR/Tolva.ini"

cat >"$E2E_TMP/anvil.txt" <<'SCN'
wait_screen Main_Screen 10m
wait 10f
key a
wait 20f
click 292 168
wait 30f
click 79 182
wait 10f
click 45 175
wait 20f
key y
wait 20f
rclick 265 163
wait 20f
click 160 100
wait 20f
click 170 24
wait 20f
click 170 24
wait 20f
click 265 183
wait 20f
quit
SCN
set +e
timeout -k 10 "$E2E_RUN_LIMIT" xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$TOLVA_BIN" ZOLAN --continue --seed1 7 --scenario "$E2E_TMP/anvil.txt" >"$E2E_TMP/stdout" 2>"$E2E_TMP/stderr"
RC=$?
set -e
ERR="$E2E_TMP/stderr"
expect_rc 0
expect_not_in_file "$LOG" "[FATAL"
expect_in_file "$LOG" "[BOX] Confirmation_Box: Do you want to destroy your"
expect_in_file "$LOG" "Help pop-up: record"
expect_not_in_file "$LOG" "Picture_Warn_Malformed"
pass "after the anvil's box and a help pop-up the Items screen draws only itself"
