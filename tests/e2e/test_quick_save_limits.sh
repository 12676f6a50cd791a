#!/usr/bin/env bash
# A quick save (F10) at the file system's limits. The new SAVE9.GAM takes its name by a rename, and
# the folder is synced after it, so that a power cut keeps the new name (seen here under strace
# where tracing is allowed; the writer's unit test checks it everywhere). Under a file size limit
# smaller than a saved game (ulimit -f 100) the write fails as on a full disk, with its reason, in
# the log, in a box and, the run being headless, on standard error: the game goes on, the SAVE9.GAM
# before it is kept whole, and the program is not ended by SIGXFSZ (exit code 153). Under ulimit -f
# 8, which stops the log too, standard error still names the file and the reason, and says once
# where the log stopped.
source "$(dirname "$0")/lib.sh"
use_standin_data

FIXTURE="$E2E_TMP/turn3.gam"
python3 - "$TOLVA_DATA_DIR/SAVE1.GAM" "$FIXTURE" <<'PY'
import struct, sys
import save_layout as L
save = bytearray(open(sys.argv[1], "rb").read())
struct.pack_into("<h", save, L.TURN, 3)
open(sys.argv[2], "wb").write(save)
PY
# F10 on the main screen; then the game goes on to the load screen and back, and quits from the
# main screen (which writes nothing).
printf '%s\n' "wait_screen Main_Screen 10s" "wait 3f" "fkey 10" "wait 5f" "key g" "wait_screen Load_Screen 5s" \
  "wait 3f" "escape" "wait_screen Main_Screen 5s" "wait 3f" "quit" > "$E2E_TMP/f10.txt"
# The same where the save fails: a box says so, and Return closes it.
printf '%s\n' "wait_screen Main_Screen 10s" "wait 3f" "fkey 10" "wait 5f" "enter" "wait 5f" "key g" \
  "wait_screen Load_Screen 5s" "wait 3f" "escape" "wait_screen Main_Screen 5s" "wait 3f" "quit" > "$E2E_TMP/f10_failed.txt"

# Traced: the rename that puts SAVE9.GAM in place, then an fsync of the folder it is in. A machine
# whose sandbox forbids tracing skips this part only (tools/install-deps.sh installs strace).
if ! command -v strace >/dev/null 2>&1 || ! strace -f -o /dev/null true 2>/dev/null; then
  echo "SKIP: strace cannot trace here; the folder's sync after the rename is not seen"
  run_tolva ZOLAN --headless --load "$FIXTURE" --scenario "$E2E_TMP/f10.txt"
  expect_rc 0
  [ "$(stat -c %s "$USER_DIR/SAVE9.GAM")" -eq 123300 ] || fail "F10 did not write SAVE9.GAM"
else
  TRACE="$E2E_TMP/trace"
  # LeakSanitizer cannot look at a process that strace traces.
  RUN_WRAP=(env ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
    strace -f -o "$TRACE" -e trace=openat,rename,renameat,renameat2,fsync,close)
  run_tolva ZOLAN --headless --load "$FIXTURE" --scenario "$E2E_TMP/f10.txt"
  RUN_WRAP=()
  expect_rc 0
  expect_not_in_file "$LOG" "TIMEOUT on state-aware wait"
  expect_not_in_file "$LOG" "could not save"
  [ "$(stat -c %s "$USER_DIR/SAVE9.GAM")" -eq 123300 ] || fail "F10 did not write SAVE9.GAM"
  python3 - "$TRACE" "$USER_DIR" <<'PY' || fail "the folder was not synced after SAVE9.GAM was renamed into place"
import re, sys
trace, folder = sys.argv[1], sys.argv[2]
renamed = False
folder_fds = set()
for line in open(trace):
    if re.search(r'rename(at2?)?\(.*"%s/SAVE9\.GAM\.tmp\.[0-9]+\.[0-9]+".*"%s/SAVE9\.GAM"' % (re.escape(folder), re.escape(folder)), line) \
            and re.search(r"= 0$", line.strip()):
        renamed = True
        continue
    if not renamed:
        continue
    m = re.search(r'openat\(AT_FDCWD, "%s/?", [^)]*O_DIRECTORY[^)]*\) = (\d+)' % re.escape(folder), line)
    if m:
        folder_fds.add(m.group(1))
        continue
    m = re.search(r"close\((\d+)\)", line)
    if m:
        folder_fds.discard(m.group(1))
        continue
    m = re.search(r"fsync\((\d+)", line)
    if m and m.group(1) in folder_fds:
        sys.exit(0)
sys.exit("renamed: %s, folder opened as %s, no fsync of it" % (renamed, sorted(folder_fds)))
PY
  pass "F10's new SAVE9.GAM is renamed into place and its folder synced"
fi

# The SAVE9.GAM before the limited run: the game above, marked at turn 9.
python3 - "$USER_DIR/SAVE9.GAM" <<'PY'
import struct, sys
import save_layout as L
save = bytearray(open(sys.argv[1], "rb").read())
struct.pack_into("<h", save, L.TURN, 9)
open(sys.argv[1], "wb").write(save)
PY
cp "$USER_DIR/SAVE9.GAM" "$E2E_TMP/before.gam"
# ulimit -f counts blocks of 1,024 bytes: 102,400 bytes, less than the 123,300 of a saved game.
RUN_WRAP=(bash -c 'ulimit -f 100 && exec "$@"' file-size-limit)
run_tolva ZOLAN --headless --load "$FIXTURE" --scenario "$E2E_TMP/f10_failed.txt"
RUN_WRAP=()
[ "$RC" -ne 153 ] || fail "the program was ended by SIGXFSZ"
expect_rc 0
expect_not_in_file "$LOG" "TIMEOUT on state-aware wait"
expect_in_file "$LOG" "Save_SAVE_GAM() could not save to \"$USER_DIR/SAVE9.GAM\" (writing \"$USER_DIR/SAVE9.GAM.tmp."
expect_in_file "$LOG" "\" failed: File too large); the game was not saved"
expect_in_file "$LOG" "[BOX] Warn0: The game could not be saved."
cmp -s "$USER_DIR/SAVE9.GAM" "$E2E_TMP/before.gam" || fail "SAVE9.GAM was not kept as it was"
left=$(ls "$USER_DIR" | grep -E '\.tmp' || true)
[ -z "$left" ] || fail "temporary files left behind: $left"
# Said once on standard error, with the file and the reason.
expect_said_once() {
  grep -F "could not write \"$USER_DIR/SAVE9.GAM\"" "$ERR" >"$E2E_TMP/said" || true
  [ "$(wc -l <"$E2E_TMP/said")" -eq 1 ] || fail "not one failed write of SAVE9.GAM on standard error: $(cat "$ERR")"
  [ "$(grep -c "could not write" "$ERR")" -eq "${1:-1}" ] || fail "not ${1:-1} failed writes on standard error: $(cat "$ERR")"
  grep -qF "Tolva: could not write \"$USER_DIR/SAVE9.GAM\": writing \"$USER_DIR/SAVE9.GAM.tmp." "$E2E_TMP/said" &&
    grep -qF "failed: File too large" "$E2E_TMP/said" || fail "standard error does not name SAVE9.GAM and why: $(cat "$ERR")"
}
expect_said_once
pass "F10 under a file size limit names the failure, keeps SAVE9.GAM and the game goes on"

# ulimit -f 8: 8,192 bytes, which the log passes too.
RUN_WRAP=(bash -c 'ulimit -f 8 && exec "$@"' file-size-limit)
run_tolva ZOLAN --headless --load "$FIXTURE" --scenario "$E2E_TMP/f10_failed.txt"
RUN_WRAP=()
[ "$RC" -ne 153 ] || fail "the program was ended by SIGXFSZ"
expect_rc 0
cmp -s "$USER_DIR/SAVE9.GAM" "$E2E_TMP/before.gam" || fail "SAVE9.GAM was not kept as it was"
[ "$(stat -c %s "$LOG")" -le 8192 ] || fail "the log passed the limit: the case is not the one of a log that stops"
expect_said_once 2
[ "$(grep -cxF "Tolva: could not write \"$LOG\": File too large; nothing more is logged" "$ERR")" -eq 1 ] ||
  fail "the log that stopped is not said once on standard error: $(cat "$ERR")"
pass "F10 under a file size limit that stops the log too is said on standard error, the log's end too"
