#!/usr/bin/env bash
# User files are seeded from the installation without overwriting; --orig-files backs up and re-copies.
source "$(dirname "$0")/lib.sh"

use_standin_data
printf 'original save two' > "$TOLVA_DATA_DIR/SAVE2.GAM"
run_tolva ZOLAN --headless
expect_rc 0
[ -f "$USER_DIR/CONFIG.KEL" ] || fail "CONFIG.KEL not seeded"
cmp -s "$USER_DIR/SAVE2.GAM" "$TOLVA_DATA_DIR/SAVE2.GAM" || fail "SAVE2.GAM not seeded"
[ -f "$USER_DIR/RAROZ.SET" ] || fail "RAROZ.SET missing after start-up"
[ "$(stat -c %s "$USER_DIR/RAROZ.SET")" -eq 466 ] || fail "RAROZ.SET is not 466 bytes"
ls "$USER_DIR"/*.tmp* >/dev/null 2>&1 && fail "temporary files left behind"
expect_in_file "$LOG" "STU_GRAF: seeded user copy of 'SAVE2.GAM'"
pass "first run seeds the user files"

printf 'played since' > "$USER_DIR/SAVE2.GAM"
run_tolva ZOLAN --headless
expect_rc 0
[ "$(cat "$USER_DIR/SAVE2.GAM")" = "played since" ] || fail "seeding overwrote an existing user copy"
pass "seeding never overwrites"

run_tolva ZOLAN --headless --orig-files
expect_rc 0
cmp -s "$USER_DIR/SAVE2.GAM" "$TOLVA_DATA_DIR/SAVE2.GAM" || fail "--orig-files did not re-copy SAVE2.GAM"
backup=$(ls -d "$USER_DIR"/backup-* | sed -n 1p)
[ -n "$backup" ] || fail "no backup folder"
[ "$(cat "$backup/SAVE2.GAM")" = "played since" ] || fail "backup does not hold the user's copy"
grep -Eq "^Tolva: --orig-files re-copied [0-9]+ file\(s\) from your original Velmora$" "$ERR" || fail "re-seed message missing"
expect_in_file "$ERR" "       data; any existing copies were backed up to '$(basename "$backup")/' in your Tolva"
pass "--orig-files backs up and re-copies"

# An installation's copy that is empty is seeded as it is, with a warning naming it; one that is
# there but cannot be read (no read permission, the program run without the privilege to ignore
# that) is not seeded, and is named with the reason rather than taken for an absent one.
rm -rf "$USER_DIR"
: >"$TOLVA_DATA_DIR/SAVE9.GAM"
: >"$TOLVA_DATA_DIR/CONFIG.KEL"
chmod 000 "$TOLVA_DATA_DIR/SAVE1.GAM"
run_tolva_without_override ZOLAN --headless
expect_rc 0
for name in SAVE9.GAM CONFIG.KEL; do
  [ -f "$USER_DIR/$name" ] && [ ! -s "$USER_DIR/$name" ] || fail "the empty $name was not seeded as it is"
  grep -q "\[WARN \].*STU_GRAF: the installation's copy of '$name' is empty (0 bytes)" "$LOG" ||
    fail "no WARN naming the empty $name"
done
[ ! -e "$USER_DIR/SAVE1.GAM" ] || fail "the unreadable SAVE1.GAM was seeded"
grep -q "\[WARN \].*STU_GRAF: 'SAVE1.GAM' not seeded: the installation's copy \"$TOLVA_DATA_DIR/SAVE1.GAM\" is there but cannot be read (Permission denied)" \
  "$LOG" || fail "no WARN naming the unreadable SAVE1.GAM and why"
expect_not_in_file "$LOG" "nothing to seed for 'SAVE1.GAM'"
pass "empty installation files are seeded and said; an unreadable one is named with the reason"

# --orig-files makes its backup folder new: a link standing under the name the clock gives (here
# under every name of the run's next ten minutes, the run limit) is never followed, and the copies
# go to a folder of the next free name, which is said.
chmod 600 "$TOLVA_DATA_DIR/SAVE1.GAM"
run_tolva ZOLAN --headless
expect_rc 0
printf 'played since' >"$USER_DIR/SAVE2.GAM"
mkdir -p "$E2E_TMP/elsewhere"
python3 - "$E2E_TMP/elsewhere" "$USER_DIR" <<'PY'
import os, sys, time
now = int(time.time())
for second in range(601):
    os.symlink(sys.argv[1], os.path.join(sys.argv[2], time.strftime("backup-%Y%m%d-%H%M%S", time.localtime(now + second))))
PY
run_tolva ZOLAN --headless --orig-files
expect_rc 0
[ -z "$(ls -A "$E2E_TMP/elsewhere")" ] || fail "copies went where a link of the backup folder's name leads: $(ls -A "$E2E_TMP/elsewhere")"
backup=$(sed -n "s/^Tolva: 'backup-[0-9-]*' is already in your Tolva data folder; the backups go to '\(backup-[0-9]*-[0-9]*-2\)\/' instead\.$/\1/p" "$ERR")
[ -n "$backup" ] || fail "no message naming the backup folder taken instead: $(cat "$ERR")"
[ -d "$USER_DIR/$backup" ] && [ ! -L "$USER_DIR/$backup" ] || fail "$backup is not a folder of its own"
[ "$(cat "$USER_DIR/$backup/SAVE2.GAM")" = "played since" ] || fail "$backup does not hold the user's copy"
cmp -s "$USER_DIR/SAVE2.GAM" "$TOLVA_DATA_DIR/SAVE2.GAM" || fail "--orig-files did not re-copy SAVE2.GAM"
grep -q "\[WARN \].*STU_GRAF: \"$USER_DIR/${backup%-2}\" is already there (a symbolic link); the backups go to \"$USER_DIR/$backup\"" "$LOG" ||
  fail "no WARN naming the link and the folder taken instead"
expect_in_file "$ERR" "were backed up to '$backup/' in your Tolva"
pass "--orig-files never writes through a link at its backup folder's name"
