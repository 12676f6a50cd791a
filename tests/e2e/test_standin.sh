#!/usr/bin/env bash
# The stand-in installation generator is deterministic and writes the archive container exactly.
source "$(dirname "$0")/lib.sh"

GEN="${TOLVA_BUILD_DIR:?}/tools/standin/tolva_standin"
[ -x "$GEN" ] || fail "no generator at $GEN"

"$GEN" "$E2E_TMP/one" || fail "first run failed"
"$GEN" "$E2E_TMP/two" || fail "second run failed"
diff -r "$E2E_TMP/one" "$E2E_TMP/two" >/dev/null || fail "two runs differ"
pass "two runs give identical trees"

for f in FONTS.LBX MAINSCRN.LBX WIZARDS.LBX SPELLDAT.LBX BUILDDAT.LBX TERRSTAT.LBX CONFIG.KEL; do
  [ -f "$E2E_TMP/one/$f" ] || fail "missing $f"
done
[ -z "$(ls -A "$E2E_TMP/one" | grep -v -E '^([A-Z0-9]+\.(LBX|KEL|SET|GAM)|fixtures|TOLVA_STANDIN\.TXT)$' || true)" ] || fail "unexpected files: $(ls -A "$E2E_TMP/one")"
# Saved games for the end-to-end tests lie apart, where the game never looks.
[ -z "$(ls -A "$E2E_TMP/one/fixtures" | grep -v -E '^[A-Z0-9_]+\.GAM$' || true)" ] || fail "unexpected fixtures: $(ls -A "$E2E_TMP/one/fixtures")"
# The folder says what it is: the start tells it by the marker's first line.
[ -f "$E2E_TMP/one/TOLVA_STANDIN.TXT" ] && [ "$(head -n 1 "$E2E_TMP/one/TOLVA_STANDIN.TXT")" = "Tolva stand-in installation" ] ||
  fail "the folder is not marked as the stand-in installation"
pass "the indispensable archives, rule tables, CONFIG.KEL and the stand-in's marker are there, and no staging leftovers"

hex() { od -An -tx1 -v -j "$2" -N "$3" "$1" | tr -d ' \n'; }
# entry count 1, signature AD FE
[ "$(hex "$E2E_TMP/one/SPELLDAT.LBX" 0 4)" = "0100adfe" ] || fail "SPELLDAT.LBX header: $(hex "$E2E_TMP/one/SPELLDAT.LBX" 0 4)"
first=$(od -An -tu4 -j 8 -N 4 "$E2E_TMP/one/SPELLDAT.LBX" | tr -d ' ')
# entry 0: 215 records (d7 00) of 36 bytes (24 00)
[ "$(hex "$E2E_TMP/one/SPELLDAT.LBX" "$first" 4)" = "d7002400" ] || fail "SPELLDAT entry 0 record table"
pass "SPELLDAT.LBX begins with its count and AD FE; entry 0 is 215 x 36"

[ "$(stat -c %s "$E2E_TMP/one/CONFIG.KEL")" -ge 18 ] || fail "CONFIG.KEL shorter than 18 bytes"

# An option is not taken for a folder: --help shows the usage and writes nothing.
set +e
(cd "$E2E_TMP" && "$GEN" --help) 2>"$E2E_TMP/help_err"
rc=$?
set -e
[ "$rc" -eq 2 ] || fail "--help ended with $rc, not 2"
grep -qF "usage: tolva_standin FOLDER" "$E2E_TMP/help_err" || fail "--help shows no usage"
[ ! -e "$E2E_TMP/--help" ] || fail "--help was taken for a folder"
pass "--help shows the usage"

# A generator that cannot make its folder fails loudly, naming the folder and why (as root a
# read-only folder is writable: a folder under a regular file stands for one that cannot be made).
while IFS='|' read -r folder reason; do
  set +e
  "$GEN" "$folder" 2>"$E2E_TMP/gen_err"
  rc=$?
  set -e
  expect_no_sanitizer_report "$E2E_TMP/gen_err"
  [ "$rc" -ne 0 ] || fail "generator succeeded on the unwritable folder $folder"
  grep -F "\"$folder\"" "$E2E_TMP/gen_err" | grep -F "$reason" >/dev/null ||
    { cat "$E2E_TMP/gen_err" >&2; fail "no \"$folder\" with \"$reason\" on standard error"; }
done <<FOLDERS
/proc/no-such-place|No such file or directory
$E2E_TMP/one/CONFIG.KEL/inner|Not a directory
FOLDERS
pass "unwritable folder is an error, said with its reason"

# An archive past the file size limit is said with its file and reason; the run fails and leaves
# no temporary.
set +e
(
  ulimit -f 100
  exec "$GEN" "$E2E_TMP/limited"
) 2>"$E2E_TMP/limited.err"
rc=$?
set -e
expect_no_sanitizer_report "$E2E_TMP/limited.err"
[ "$rc" -ne 0 ] || fail "the generator succeeded past the file size limit"
[ "$rc" -ne 153 ] || fail "the generator was ended by SIGXFSZ"
grep -F "could not write \"$E2E_TMP/limited/" "$E2E_TMP/limited.err" | grep -F "File too large" >/dev/null ||
  { cat "$E2E_TMP/limited.err" >&2; fail "no file under $E2E_TMP/limited said with its reason"; }
left=$(find "$E2E_TMP/limited" -name '*.tmp.*' -o -name '.staging')
[ -z "$left" ] || fail "temporaries were left: $left"
pass "an archive past the file size limit is refused with its reason"

# Only a regular file is written over: a pipe or a folder under an archive's name is left as it is,
# named, and the run fails at once without waiting on the pipe.
for kind in pipe folder; do
  out="$E2E_TMP/held_$kind"
  mkdir -p "$out"
  if [ "$kind" = pipe ]; then mkfifo "$out/FONTS.LBX"; else mkdir "$out/FONTS.LBX"; fi
  set +e
  timeout 60 "$GEN" "$out" 2>"$E2E_TMP/held.err"
  rc=$?
  set -e
  expect_no_sanitizer_report "$E2E_TMP/held.err"
  [ "$rc" -ne 0 ] && [ "$rc" -ne 124 ] || fail "the generator ended with $rc over a $kind under FONTS.LBX"
  grep -F "\"$out/FONTS.LBX\"" "$E2E_TMP/held.err" | grep -F "is not a regular file" >/dev/null ||
    { cat "$E2E_TMP/held.err" >&2; fail "the $kind under FONTS.LBX is not named"; }
  if [ "$kind" = pipe ]; then [ -p "$out/FONTS.LBX" ]; else [ -d "$out/FONTS.LBX" ]; fi ||
    fail "the $kind under FONTS.LBX was replaced"
done
pass "a pipe or a folder under an archive's name is left as it is and named"
