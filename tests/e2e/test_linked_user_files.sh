#!/usr/bin/env bash
# User files that are symbolic links to files kept elsewhere: a write goes through the link, or a
# chain of links, to its target, as an editor writes it, and the links stay.
source "$(dirname "$0")/lib.sh"
use_standin_data

word() { python3 -c "import struct,sys; b=open(sys.argv[1],'rb').read(); print(struct.unpack_from('<H', b, 2*int(sys.argv[2]))[0])" "$1" "$2"; }
expect_link() { [ -L "$1" ] && [ "$(readlink "$1")" = "$2" ] || fail "$1 is no longer the link to $2: $(ls -l "$1")"; }
printf '%s\n' "wait_screen Main_Menu_Screen 10s" "key q" > "$E2E_TMP/quit.txt"

# A first run seeds the user files; then RAROZ.SET and SAVE9.GAM move elsewhere, RAROZ.SET
# behind an absolute link and SAVE9.GAM behind a chain of two relative links.
run_tolva ZOLAN --headless --scenario "$E2E_TMP/quit.txt"
expect_rc 0
KEPT="$E2E_TMP/kept"
mkdir -p "$KEPT/chain"
mv "$USER_DIR/RAROZ.SET" "$KEPT/RAROZ.SET"
ln -s "$KEPT/RAROZ.SET" "$USER_DIR/RAROZ.SET"
cp "$TOLVA_DATA_DIR/SAVE1.GAM" "$KEPT/SAVE9.GAM"
ln -s ../SAVE9.GAM "$KEPT/chain/SAVE9.GAM"
rm -f "$USER_DIR/SAVE9.GAM"
ln -s ../../kept/chain/SAVE9.GAM "$USER_DIR/SAVE9.GAM"
[ "$(cd "$USER_DIR" && cat SAVE9.GAM | wc -c)" -eq 123300 ] || fail "the chain of links does not lead to the saved game"

# Settings, flip "Sound Effects", OK: the link's target holds the change.
before=$(word "$KEPT/RAROZ.SET" 0)
printf '%s\n' "wait_screen Main_Menu_Screen" "key l" "wait_screen Load_Screen" "wait 3f" "click 200 177" "wait 5f" \
  "click 100 57" "wait 5f" "click 285 182" "wait 5f" "wait_screen Load_Screen" "escape" \
  "wait_screen Main_Menu_Screen" "key q" > "$E2E_TMP/settings_ok.txt"
run_tolva ZOLAN --headless --scenario "$E2E_TMP/settings_ok.txt"
expect_rc 0
expect_in_file "$LOG" "Settings_Screen: OK; RAROZ.SET written"
expect_link "$USER_DIR/RAROZ.SET" "$KEPT/RAROZ.SET"
[ "$(word "$KEPT/RAROZ.SET" 0)" -ne "$before" ] || fail "the link's target does not hold the changed setting"
ls "$USER_DIR" "$KEPT" | grep '\.tmp' >/dev/null && fail "temporary files left behind"
pass "a setting changed with RAROZ.SET a link is written to the link's target"

# Continue, then Quit from the game's load screen: SAVE9.GAM is written through the chain.
touch -d 2000-01-01 "$KEPT/SAVE9.GAM"
printf '%s\n' "wait_screen Main_Menu_Screen 10s" "key c" "wait_screen Main_Screen 10s" "wait 10f" "key g" \
  "wait_screen Load_Screen 5s" "wait 5f" "click 60 177" "wait_screen Main_Menu_Screen 5s" "wait 3f" "key q" \
  > "$E2E_TMP/continue_quit.txt"
run_tolva ZOLAN --headless --scenario "$E2E_TMP/continue_quit.txt"
expect_rc 0
expect_link "$USER_DIR/SAVE9.GAM" ../../kept/chain/SAVE9.GAM
expect_link "$KEPT/chain/SAVE9.GAM" ../SAVE9.GAM
[ -f "$KEPT/SAVE9.GAM" ] && [ ! -L "$KEPT/SAVE9.GAM" ] || fail "the chain's target is no longer a file"
[ "$(stat -c %s "$KEPT/SAVE9.GAM")" -eq 123300 ] || fail "the saved game written through the links is not 123300 bytes"
[ "$(stat -c %Y "$KEPT/SAVE9.GAM")" -gt "$(date -d 2000-01-02 +%s)" ] || fail "SAVE9.GAM's target was not written"
grep -q "Save_SAVE_GAM() could not save" "$LOG" && fail "the save failed: $(grep "Save_SAVE_GAM" "$LOG")"
ls "$USER_DIR" "$KEPT" "$KEPT/chain" | grep '\.tmp' >/dev/null && fail "temporary files left behind"
pass "a game saved into a SAVE9.GAM behind a chain of links is written to the chain's end"

# A RAROZ.SET of the wrong size behind a link: its bytes are kept aside, and the defaults are
# written through the link.
printf 'x' >> "$KEPT/RAROZ.SET"
cp "$KEPT/RAROZ.SET" "$E2E_TMP/damaged.set"
run_tolva ZOLAN --headless --scenario "$E2E_TMP/quit.txt"
expect_rc 0
aside=$(ls "$USER_DIR" | grep -E '^RAROZ\.SET\.bad-[0-9]{8}-[0-9]{6}$' | sed -n 1p)
[ -n "$aside" ] || fail "no RAROZ.SET.bad-<date>-<time> in the user folder: $(ls "$USER_DIR")"
[ -f "$USER_DIR/$aside" ] && [ ! -L "$USER_DIR/$aside" ] || fail "$aside is not a file of its own"
cmp -s "$USER_DIR/$aside" "$E2E_TMP/damaged.set" || fail "$aside does not hold the damaged file"
expect_link "$USER_DIR/RAROZ.SET" "$KEPT/RAROZ.SET"
[ "$(stat -c %s "$KEPT/RAROZ.SET")" -eq 466 ] || fail "the defaults were not written through the link"
pass "a damaged RAROZ.SET behind a link is kept aside and the link's target rewritten"
