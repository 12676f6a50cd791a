#!/usr/bin/env bash
# Every font combination the screens print with (style, draw mode, colour set, outline colour:
# font_combinations.py collects them from the sources' calls) prints a sample text that
# tesseract reads back (at least nine words of ten), on a black page, enlarged to about 18 pixels
# high. Before that: a file the tool is given that is a pipe, a link to one or a socket is refused
# at once and named as what it is; an empty archive (FONTS.LBX or the archive of a picture whose
# colours a combination takes) is named as the archive's fault, an empty list
# of combinations is said, a file past the tool's read limit is refused, not cut, and a line of
# the combinations past the line limit is refused there.
source "$(dirname "$0")/lib.sh"
SAMPLES="${TOLVA_BUILD_DIR:?}/tolva_font_samples"
[ -x "$SAMPLES" ] || fail "no $SAMPLES"
FONTS="${TOLVA_STANDIN_DIR:?}/FONTS.LBX"

# refused_given FONTS_LBX COMBINATIONS SAID: the tool fails at once with the line SAID on standard
# error. The time limit only ends a run that waits on a pipe.
refused_given() {
  set +e
  timeout -k 10 "$E2E_RUN_LIMIT" "$SAMPLES" "$1" "$2" "$E2E_TMP/refused" 1 "text" 2>"$E2E_TMP/refused.err"
  local rc=$?
  set -e
  [ "$rc" -ne 124 ] && [ "$rc" -ne 137 ] || fail "tolva_font_samples waited: $3"
  expect_no_sanitizer_report "$E2E_TMP/refused.err"
  [ "$rc" -ne 0 ] || fail "tolva_font_samples succeeded: $3"
  grep -qxF "tolva_font_samples: $3" "$E2E_TMP/refused.err" ||
    { cat "$E2E_TMP/refused.err" >&2; fail "not said: $3"; }
}
mkfifo "$E2E_TMP/given.pipe"
ln -s given.pipe "$E2E_TMP/given.link"
python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$E2E_TMP/given.sock"
mkdir -p "$E2E_TMP/refused"
for given in "$E2E_TMP/given.pipe:a named pipe" "$E2E_TMP/given.link:a named pipe" "$E2E_TMP/given.sock:a socket"; do
  said="cannot read \"${given%%:*}\": it is not a regular file (${given#*:})"
  refused_given "${given%%:*}" "$FONTS" "$said"
  refused_given "$FONTS" "${given%%:*}" "$said"
done
[ -p "$E2E_TMP/given.pipe" ] && [ -S "$E2E_TMP/given.sock" ] && [ -z "$(ls "$E2E_TMP/refused")" ] ||
  fail "the pipe or the socket was touched or a sample written"
pass "a pipe, a link to one or a socket given to tolva_font_samples is named at once"

echo "0 2 0 0 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15" >"$E2E_TMP/one.txt"
: >"$E2E_TMP/empty"
# One byte past the 64 MiB the tool reads, made sparse.
truncate -s $((64 * 1024 * 1024 + 1)) "$E2E_TMP/large.txt"
refused_given "$E2E_TMP/empty" "$E2E_TMP/one.txt" "\"$E2E_TMP/empty\" is empty: it holds no palette"
refused_given "$FONTS" "$E2E_TMP/empty" "\"$E2E_TMP/empty\" holds no combination (it is empty)"
refused_given "$FONTS" "$E2E_TMP/large.txt" "\"$E2E_TMP/large.txt\" is larger than the 67108864 bytes the tool reads"
# A line past the 5119 bytes a line may hold (a combination with a long comment), or one holding a
# NUL byte, is refused by its number, the lines before it sound.
python3 - "$E2E_TMP" <<'PY'
import sys
good = b"0 2 0 0 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15"
open(sys.argv[1] + "/long_line.txt", "wb").write(good + b"\n" + good + b" #" + b"x" * 6000 + b"\n")
open(sys.argv[1] + "/nul_line.txt", "wb").write(good + b"\n" + good.replace(b" 5 ", b" 5\0") + b"\n")
PY
refused_given "$FONTS" "$E2E_TMP/long_line.txt" \
  "\"$E2E_TMP/long_line.txt\": its line 2 is longer than the 5119 bytes a line may hold"
refused_given "$FONTS" "$E2E_TMP/nul_line.txt" "\"$E2E_TMP/nul_line.txt\": its line 2 holds a NUL byte"
# A palette taken from a picture of an archive beside FONTS.LBX: an empty archive, or one without
# that entry, is the archive's fault.
cp "$FONTS" "$E2E_TMP/FONTS.LBX"
: >"$E2E_TMP/EMPTY.LBX"
echo "0+EMPTY.LBX:1 2 0 0 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15" >"$E2E_TMP/empty_picture.txt"
echo "0+FONTS.LBX:999 2 0 0 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15" >"$E2E_TMP/no_picture.txt"
refused_given "$E2E_TMP/FONTS.LBX" "$E2E_TMP/empty_picture.txt" "\"$E2E_TMP/EMPTY.LBX\" is empty: it holds no picture"
refused_given "$E2E_TMP/FONTS.LBX" "$E2E_TMP/no_picture.txt" "\"$E2E_TMP/FONTS.LBX\" holds no entry 999"
[ -z "$(ls "$E2E_TMP/refused")" ] || fail "a sample was written for a refused run"
pass "an empty archive, an empty list of combinations, a list past the read limit or a line past the line limit is refused and said"

# A sample that cannot be written is said once, by its writer, with the file and the reason.
set +e
"$SAMPLES" "$FONTS" "$E2E_TMP/one.txt" "$E2E_TMP/given.pipe" 1 "text" >/dev/null 2>"$E2E_TMP/unwritten.err"
rc=$?
set -e
expect_write_failure_said "$rc" "$E2E_TMP/unwritten.err" "$E2E_TMP/given.pipe/0.ppm" "Not a directory"
[ "$(wc -l <"$E2E_TMP/unwritten.err")" -eq 1 ] || { cat "$E2E_TMP/unwritten.err" >&2; fail "the failed write was said more than once"; }
[ -p "$E2E_TMP/given.pipe" ] || fail "the pipe named as the samples' folder was touched"
pass "a sample that cannot be written is said once"

command -v tesseract >/dev/null 2>&1 || skip_or_fail "tesseract is not installed"
TEXT="Rivermoor High Men found a fallen temple with Skill 120 gold"

python3 "$(dirname "$0")/font_combinations.py" "${TOLVA_SOURCE_DIR:?}" "$FONTS" >"$E2E_TMP/combinations.txt" \
  2>"$E2E_TMP/skipped.txt" || fail "collecting the combinations failed"
sed 's/^/  /' "$E2E_TMP/skipped.txt"
count=$(grep -c . "$E2E_TMP/combinations.txt")
[ "$count" -ge 100 ] || fail "only $count combinations found in the sources"
mkdir -p "$E2E_TMP/samples"
"$SAMPLES" "$FONTS" "$E2E_TMP/combinations.txt" "$E2E_TMP/samples" 0 "$TEXT" >/dev/null || fail "printing the samples failed"
for i in $(seq 0 $((count - 1))); do
  echo "$E2E_TMP/samples/$i.ppm"
  echo "$TEXT" >>"$E2E_TMP/expected.txt"
done >"$E2E_TMP/list.txt"
OMP_THREAD_LIMIT=1 tesseract "$E2E_TMP/list.txt" "$E2E_TMP/read" --psm 6 >/dev/null 2>&1 || fail "tesseract failed"
python3 "$(dirname "$0")/ocr_words.py" compare "$E2E_TMP/expected.txt" "$E2E_TMP/read.txt" >"$E2E_TMP/found.txt"
# font_legibility_pending.txt lists the combinations known not to read yet; one of them that
# reads is a failure too, so that the list only shrinks.
PENDING="$(dirname "$0")/font_legibility_pending.txt"
bad=0 pending=0
while read -r index score read; do
  combination=$(sed -n "$((index + 1))p" "$E2E_TMP/combinations.txt")
  key=${combination%%  #*}
  listed=0
  grep -qxF "$key" "$PENDING" && listed=1
  if [ $((${score%/*} * 10)) -lt $((${score#*/} * 9)) ]; then
    if [ "$listed" -eq 1 ]; then
      pending=$((pending + 1))
    else
      echo "unread: $combination -> $read"
      bad=$((bad + 1))
    fi
  elif [ "$listed" -eq 1 ]; then
    echo "reads now, take it off $PENDING: $combination"
    bad=$((bad + 1))
  fi
done <"$E2E_TMP/found.txt"
[ "$bad" -eq 0 ] || fail "$bad of $count font combinations do not read back as listed"
pass "$count font combinations read back ($pending listed as pending)"
