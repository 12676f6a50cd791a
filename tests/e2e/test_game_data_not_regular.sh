#!/usr/bin/env bash
# Game data that is no regular file: an archive that is a named pipe, or an installation's
# CONFIG.KEL or saved game that is a pipe or a link to /dev/urandom on a first start. Opening a
# pipe waits for a writer and a device never ends, so each would hold the game for ever; every
# run must end by itself, with the file named. An archive ends the run with exit 1 and the
# archive error naming it where the game first reads it (an indispensable one before the menu);
# a seeding source is not copied, and the game goes on without it.
source "$(dirname "$0")/damaged_archives_lib.sh"
use_standin_data

# The scenarios that reach each archive's first read.
scenario menu "ZOLAN --headless" - "wait_screen Main_Menu_Screen 10s" "key q"
scenario main_screen "ZOLAN --headless --continue" "$STANDIN/SAVE9.GAM" "${MAIN[@]}" "${QUIT[@]}"
scenario city_screen "ZOLAN --headless --continue" "$FIXTURES/CAPITAL_HOUSING.GAM" "${MAIN[@]}" \
  "rclick 130 119" "wait_screen City_Screen 5s" "wait 10f" "click 100 63" "wait 10f" "${QUIT[@]}"
battle_scenario battle_figures1 162 0 1
apply_patches

# Puts KIND (fifo or urandom) in place of the installation's NAME, keeping the file aside.
spoil() {
  mv "$TOLVA_DATA_DIR/$2" "$E2E_TMP/kept"
  case "$1" in
    fifo) mkfifo "$TOLVA_DATA_DIR/$2" ;;
    urandom) ln -s /dev/urandom "$TOLVA_DATA_DIR/$2" ;;
  esac
}
restore() { rm -f "$TOLVA_DATA_DIR/$1" && mv "$E2E_TMP/kept" "$TOLVA_DATA_DIR/$1"; }

# name | kind | scenario | exit code | text of the log | text of standard error (none: not looked at)
not_regular="Not a regular file"
seeding="not seeded: the installation's copy is not a regular file"
cases=(
  "FONTS.LBX|fifo|menu|1|'$TOLVA_DATA_DIR/FONTS.LBX' is not a regular file|$not_regular: FONTS.LBX (a named pipe)"
  "CITYSCAP.LBX|fifo|main_screen|1|'$TOLVA_DATA_DIR/CITYSCAP.LBX' is not a regular file|$not_regular: $TOLVA_DATA_DIR/CITYSCAP.LBX (a named pipe)"
  "HELP.LBX|fifo|city_screen|1|'$TOLVA_DATA_DIR/HELP.LBX' is not a regular file|$not_regular: $TOLVA_DATA_DIR/HELP.LBX (a named pipe)"
  "FIGURES1.LBX|fifo|battle_figures1|1|'$TOLVA_DATA_DIR/FIGURES1.LBX' is not a regular file|$not_regular: $TOLVA_DATA_DIR/FIGURES1.LBX (a named pipe)"
  "SAVE1.GAM|fifo|menu|0|'SAVE1.GAM' $seeding|"
  "SAVE9.GAM|fifo|menu|0|'SAVE9.GAM' $seeding|"
  "CONFIG.KEL|fifo|menu|0|'CONFIG.KEL' $seeding|"
  "SAVE1.GAM|urandom|menu|0|'SAVE1.GAM' $seeding|"
  "SAVE9.GAM|urandom|menu|0|'SAVE9.GAM' $seeding|"
  "CONFIG.KEL|urandom|menu|0|'CONFIG.KEL' $seeding|"
)
for row in "${cases[@]}"; do
  IFS='|' read -r name kind case_name rc log_text err_text <<<"$row"
  # A first start (but for the continue game of a scenario that plays one).
  rm -rf "$USER_DIR" "$CONFIG_DIR" "$LOG_DIR"
  if [ -f "$SCENARIO_DIR/$case_name.fixture" ]; then
    mkdir -p "$USER_DIR"
    cp "$(cat "$SCENARIO_DIR/$case_name.fixture")" "$USER_DIR/SAVE9.GAM"
  fi
  read -r -a args < "$SCENARIO_DIR/$case_name.args"
  spoil "$kind" "$name"
  run_tolva "${args[@]}" --scenario "$SCENARIO_DIR/$case_name.txt"
  restore "$name"
  # The guard's time-out is a hang: the game waited on what never comes or read what never ends.
  [ "$RC" -ne 124 ] && [ "$RC" -ne 137 ] || fail "$name as $kind: the run did not end by itself (exit $RC)"
  expect_rc "$rc"
  expect_in_file "$LOG" "$log_text"
  [ -z "$err_text" ] || expect_in_file "$ERR" "$err_text"
  case "$name" in
    *.LBX) ;;
    *) [ ! -e "$USER_DIR/$name" ] || fail "$name as $kind was seeded: $(ls -l "$USER_DIR/$name")" ;;
  esac
  pass "$name as $kind ($case_name): the run ends with exit $rc and names it"
done
