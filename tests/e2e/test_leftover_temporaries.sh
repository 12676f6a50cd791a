#!/usr/bin/env bash
# Whatever a crash or somebody else left under a temporary file's name is never written into. A
# game that ended left SAVE9.GAM.tmp.<its number>.1 a named pipe, SAVE1.GAM.tmp.<its number>.1 a
# link to a file outside the user's folder and RAROZ.SET.tmp.<its number>.1 a folder; an older
# build left SAVE9.GAM.tmp, SAVE1.GAM.tmp and RAROZ.SET.tmp the same. An end of turn into the
# autosave, a save to slot 1 and a Quit through the load screen write SAVE9.GAM, SAVE1.GAM and
# RAROZ.SET, nothing hangs, and the file outside keeps its bytes. The ended game's pipe and link are
# removed, its folder stays; the older build's names, which may be a write of such a build still
# running, are left as they are.
source "$(dirname "$0")/lib.sh"
use_standin_data

# A first start seeds the user folder.
printf '%s\n' "wait_screen Main_Menu_Screen 10s" "key q" > "$E2E_TMP/quit.txt"
run_tolva ZOLAN --headless --scenario "$E2E_TMP/quit.txt"
expect_rc 0

FIXTURE="$E2E_TMP/turn3.gam"
python3 - "$TOLVA_DATA_DIR/SAVE1.GAM" "$FIXTURE" <<'PY'
import struct, sys
import save_layout as L
save = bytearray(open(sys.argv[1], "rb").read())
struct.pack_into("<h", save, L.TURN, 3)
L.park_human_units(save)
open(sys.argv[2], "wb").write(save)
PY

OUTSIDE="$E2E_TMP/outside"
mkdir -p "$OUTSIDE"
printf 'not a saved game' > "$OUTSIDE/victim"
ENDED=$(bash -c 'echo $$')
for suffix in ".tmp.$ENDED.1" .tmp; do
  mkfifo "$USER_DIR/SAVE9.GAM$suffix"
  ln -s "$OUTSIDE/victim" "$USER_DIR/SAVE1.GAM$suffix"
  mkdir -p "$USER_DIR/RAROZ.SET$suffix/inside"
done

# The turn ends into the autosave of turn 4; slot 1 is named "kept" and saved; Quit writes the
# continue game.
printf '%s\n' "wait_screen Main_Screen 10s" "wait 3f" "next_turn" "wait_turn 4 20s" "wait_screen Main_Screen 20s" \
  "wait 3f" "key g" "wait_screen Load_Screen 5s" "wait 5f" "click 100 52" "wait 3f" "type kept" "wait 3f" \
  "click 140 177" "wait_screen Main_Screen 5s" "wait 5f" "key g" "wait_screen Load_Screen 5s" "wait 5f" \
  "click 60 177" "wait_screen Main_Menu_Screen 5s" "wait 5f" "key q" > "$E2E_TMP/save_all.txt"
run_tolva ZOLAN --headless --load "$FIXTURE" --scenario "$E2E_TMP/save_all.txt"
# A run that outlived its limit ends by timeout's SIGTERM (124) or, still blocked, by its SIGKILL (137).
case "$RC" in 124 | 137) fail "a write blocked on what stood under its temporary name" ;; esac
expect_rc 0
expect_not_in_file "$LOG" "TIMEOUT on state-aware wait"
expect_not_in_file "$LOG" "could not save"
expect_in_file "$LOG" "removed the leftover \"$USER_DIR/SAVE9.GAM.tmp.$ENDED.1\" (a named pipe)"
expect_in_file "$LOG" "removed the leftover \"$USER_DIR/SAVE1.GAM.tmp.$ENDED.1\" (a symbolic link)"

[ "$(cat "$OUTSIDE/victim")" = "not a saved game" ] || fail "the file outside the user folder was written"
for name in SAVE1.GAM SAVE9.GAM RAROZ.SET; do
  [ -f "$USER_DIR/$name" ] && [ ! -L "$USER_DIR/$name" ] || fail "$name is not a file of its own: $(ls -l "$USER_DIR/$name")"
done
[ -d "$USER_DIR/RAROZ.SET.tmp.$ENDED.1/inside" ] && [ -d "$USER_DIR/RAROZ.SET.tmp/inside" ] ||
  fail "a folder in the way was touched"
[ -p "$USER_DIR/SAVE9.GAM.tmp" ] && [ "$(readlink "$USER_DIR/SAVE1.GAM.tmp")" = "$OUTSIDE/victim" ] ||
  fail "the older build's temporaries were not left as they were"
left=$(ls "$USER_DIR" | grep -E '\.tmp' | grep -vxE "(SAVE9\.GAM|SAVE1\.GAM|RAROZ\.SET)\.tmp|RAROZ\.SET\.tmp\.$ENDED\.1" || true)
[ -z "$left" ] || fail "temporary files left behind: $left"
python3 - "$USER_DIR" <<'PY' || fail "the files written are not the game and settings saved"
import struct, sys
import save_layout as L
folder = sys.argv[1]
for name in ("SAVE1.GAM", "SAVE9.GAM"):
    save = open(f"{folder}/{name}", "rb").read()
    assert len(save) == L.SAVE_SIZE, (name, len(save))
    assert struct.unpack_from("<h", save, L.TURN)[0] == 4, name
settings = open(f"{folder}/RAROZ.SET", "rb").read()
assert len(settings) == 466, len(settings)
assert b"kept\0" in settings, "slot 1's name is not in RAROZ.SET"
PY
pass "the autosave, a saved slot and the settings are written past a pipe, a link and a folder left under temporary names"
