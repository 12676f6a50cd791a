#!/usr/bin/env bash
# Log rotation over three runs, which the tools leave alone; Tolva.ini created on the first run and
# completed later.
source "$(dirname "$0")/lib.sh"

use_standin_data
for run in 1 2 3; do
  run_tolva ZOLAN --headless
  expect_rc 0
done
for name in tolva_log_new.txt tolva_log_current.txt tolva_log_previous.txt; do
  [ -s "$LOG_DIR/$name" ] || fail "$name missing after three runs"
done
pass "three runs leave three log files"

# The tools log under names of their own: however often they run in the game's log folder, the
# game's logs stay as they were.
build="${TOLVA_BUILD_DIR:?TOLVA_BUILD_DIR must name the build folder}"
cat "$LOG_DIR"/tolva_log_{new,current,previous}.txt >"$E2E_TMP/game_logs"
"$build/tolva_worldgen" --seed 1 --landsize 0 --magic 1 --difficulty 0 --opponents 1 --wizard 0 --race 0 \
  --banner 0 --out "$E2E_TMP/world.gam" >/dev/null 2>&1 || fail "tolva_worldgen failed"
"$build/tolva_battlefield" --load "$TOLVA_DATA_DIR/SAVE9.GAM" --x 20 --y 15 --plane 0 --out "$E2E_TMP/field.txt" \
  >/dev/null 2>&1 || fail "tolva_battlefield failed"
cat "$LOG_DIR"/tolva_log_{new,current,previous}.txt | cmp -s - "$E2E_TMP/game_logs" || fail "a tool moved the game's logs"
expect_in_file "$LOG_DIR/tolva_worldgen_log_new.txt" "tolva_worldgen: seed 1"
[ -s "$LOG_DIR/tolva_battlefield_log_new.txt" ] || fail "tolva_battlefield wrote no log of its own"
pass "the tools' logs leave the game's logs alone"

# Folders under the two older names block the rotation: they are left as they are, the last run's
# log, which may hold a crash, is kept, and the new log goes under a name of its own in the log
# folder, said on standard error and in it.
last_log=$(cat "$LOG")
rm "$LOG_DIR/tolva_log_current.txt" "$LOG_DIR/tolva_log_previous.txt"
mkdir -p "$LOG_DIR/tolva_log_current.txt/kept" "$LOG_DIR/tolva_log_previous.txt/kept" "$E2E_TMP/cwd"
(cd "$E2E_TMP/cwd" && run_tolva ZOLAN --headless && expect_rc 0)
[ "$(cat "$LOG")" = "$last_log" ] || fail "the last run's log was not kept as it was"
own=$(find "$LOG_DIR" -maxdepth 1 -type f -regex '.*/tolva_log_[0-9]+\.txt')
[ -n "$own" ] && [ "$(wc -l <<<"$own")" -eq 1 ] || fail "not one log of the run's own name: '$own'"
for name in previous current; do
  [ -d "$LOG_DIR/tolva_log_$name.txt/kept" ] || fail "tolva_log_$name.txt, a folder, was not left as it was"
  expect_in_file "$E2E_TMP/stderr" \
    "Tolva: log rotation: '$LOG_DIR/tolva_log_$name.txt' is not a regular file (a folder); it is left as it is"
done
said="the last run's log '$LOG' could not be moved away and is kept; this run logs to '$own'"
expect_in_file "$E2E_TMP/stderr" "Tolva: $said"
expect_in_file "$own" "$said"
expect_in_file "$own" "Main_Menu"
[ ! -e "$E2E_TMP/cwd/tolva_log_new.txt" ] || fail "the log went to the current folder"
rm -rf "$LOG_DIR/tolva_log_current.txt" "$LOG_DIR/tolva_log_previous.txt" "$E2E_TMP/cwd" "$own"
pass "a rotation blocked by folders leaves them and the last log as they are and logs under a name of its own"

ini="$CONFIG_DIR/Tolva.ini"
example="$CONFIG_DIR/Tolva_example.ini"
[ -f "$ini" ] || fail "Tolva.ini not created"
[ -f "$example" ] || fail "Tolva_example.ini not created"
for key in game_data startup_window scale_mode aspect_ratio; do
  grep -q "^; $key = " "$ini" || fail "$key is not present commented out in Tolva.ini"
done
grep -q "^startup_window = fullscreen$" "$example" || fail "example file should show startup_window live"
grep -q "^; game_data = " "$example" || fail "example file should keep game_data commented"
expect_in_file "$LOG" "[Video] startup_window = fullscreen (default), scale_mode = integer (default), aspect_ratio = 16:10 (default)"
pass "first run creates the settings file and the example"

# Remove a key: the next run backs the file up and adds the key back, commented out.
grep -v "scale_mode = " "$ini" > "$ini.edit" && mv "$ini.edit" "$ini"
run_tolva ZOLAN --headless
expect_rc 0
grep -q "^; scale_mode = integer$" "$ini" || fail "scale_mode was not added back"
[ "$(grep -c "scale_mode = " "$ini")" -eq 1 ] || fail "scale_mode added twice"
ls "$CONFIG_DIR"/Tolva_backup_*.ini >/dev/null 2>&1 || fail "no backup of the settings file"
expect_in_file "$LOG" "settings: added 1 new setting(s) to $ini, commented out; the file as it was is"
pass "a missing key is added back after a backup"

# An unrecognised video value warns and keeps the default.
printf '[Video]\nscale_mode = blurry\nstartup_window = windowed ; comment\n' >> "$ini"
run_tolva ZOLAN --headless
expect_rc 0
expect_in_file "$LOG" "[Video] scale_mode = \"blurry\" is not integer, fit_nearest or fit_sharp_bilinear -- using integer"
expect_in_file "$LOG" "[Video] startup_window = windowed (windowed), scale_mode = integer (blurry)"
pass "video settings are read and bad values fall back"

# PLAYING.md's way to a quieter log, as written there: its [Logging] example switches off the
# categories it names and keeps nothing under its threshold; TOLVA_FPS_TITLE=0 writes no
# frame-rate lines. A run without either writes them, so the absence below is the settings' doing.
run_tolva ZOLAN --headless
expect_rc 0
expect_in_file "$LOG" "[PERF-LIVE]"
example=$(sed -n '/^\*\*A quieter log\.\*\*/,/^Tolva also shows/p' "${TOLVA_SOURCE_DIR:?}/PLAYING.md" | sed -n 's/^    //p')
[ "$(head -n 1 <<<"$example")" = "[Logging]" ] || fail "PLAYING.md's quieter-log example not found"
printf '%s\n' "$example" >>"$ini"
run_tolva ZOLAN --headless
expect_rc 0
expect_in_file "$LOG" "Main_Menu"
for category in $(sed -n 's/^\([A-Z_0-9]*\) *= *off.*/\1/p' <<<"$example"); do
  ! grep -q "\] \[$category  *\] " "$LOG" || fail "category $category is switched off but logs"
done
! grep -qE "^\[[^]]*\] \[(TRACE|DEBUG)\]" "$LOG" || fail "lines under the INFO threshold were logged"
expect_not_in_file "$LOG" "[PERF-LIVE]"
grep -v "^\[Logging\]" "$ini" | grep -vxF -f <(tail -n +2 <<<"$example") >"$ini.edit" && mv "$ini.edit" "$ini"
TOLVA_FPS_TITLE=0 run_tolva ZOLAN --headless
expect_rc 0
expect_in_file "$LOG" "Main_Menu"
expect_not_in_file "$LOG" "[PERF-LIVE]"
pass "PLAYING.md's [Logging] example and TOLVA_FPS_TITLE=0 quiet the log"
