#!/usr/bin/env bash
# tolva_data_dir prints the game-data folder the program would use (what run.sh asks), found by
# the program's own search, and writes nothing.
source "$(dirname "$0")/lib.sh"
HELPER="$(dirname "$TOLVA_BIN")/tolva_data_dir"
[ -x "$HELPER" ] || fail "no tolva_data_dir next to $TOLVA_BIN"

use_empty_data
cd "$E2E_TMP"
set +e; found=$("$HELPER" 2>"$E2E_TMP/helper.err"); rc=$?; set -e
expect_no_sanitizer_report "$E2E_TMP/helper.err"
[ "$rc" -eq 1 ] && [ -z "$found" ] || fail "without game data: rc $rc, printed '$found'"
[ ! -e "$CONFIG_DIR" ] || fail "the helper created $CONFIG_DIR"
pass "no game data: nothing printed, exit 1, nothing written"

use_standin_data
[ "$("$HELPER")" = "$TOLVA_DATA_DIR" ] || fail "TOLVA_DATA_DIR not printed"
pass "TOLVA_DATA_DIR is the folder"

# Tolva.ini's game_data, from the config folder, and the program folder's file first.
installed="$TOLVA_DATA_DIR"
unset TOLVA_DATA_DIR
mkdir -p "$CONFIG_DIR"
printf '[Paths]\ngame_data = "%s"\n' "$installed" > "$CONFIG_DIR/Tolva.ini"
[ "$("$HELPER")" = "$installed" ] || fail "game_data of the config folder's Tolva.ini not used"
mkdir -p "$HOME/Games/Velmora"
cp "$installed/FONTS.LBX" "$HOME/Games/Velmora/"
printf '[Paths]\ngame_data = %s\n' "$E2E_TMP/none" > "$TOLVA_PROGRAM_DIR/Tolva.ini"
[ "$("$HELPER")" = "$HOME/Games/Velmora" ] || fail "the program folder's Tolva.ini did not win, or the usual folders were not searched"
pass "Tolva.ini and the usual installation folders, in the program's order"

# A TOLVA_DATA_DIR too long for the paths in it is said on standard error, and not printed.
too_long="$E2E_TMP/too-long"
while [ "${#too_long}" -lt 4200 ]; do too_long="$too_long/abcdefghijklmnopqrstuvwxyz0123456789"; done
set +e; found=$(TOLVA_DATA_DIR="$too_long" "$HELPER" 2>"$E2E_TMP/err"); set -e
[ "$found" != "$too_long" ] || fail "the too long TOLVA_DATA_DIR was printed"
expect_in_file "$E2E_TMP/err" "Tolva: TOLVA_DATA_DIR is too long (${#too_long} characters)"
pass "a TOLVA_DATA_DIR too long for a path is said, not printed"
