#!/usr/bin/env bash
# Every font combination the screens print with (style, draw mode, colour set, outline colour:
# font_combinations.py collects them from the sources' calls) prints a sample text that
# tesseract reads back (at least nine words of ten), on a black page, enlarged to about 18 pixels
# high. Before that: a file the tool is given that is a pipe, or a link to one, is refused at
# once and named.
source "$(dirname "$0")/lib.sh"
SAMPLES="${TOLVA_BUILD_DIR:?}/tolva_font_samples"
[ -x "$SAMPLES" ] || fail "no $SAMPLES"
FONTS="${TOLVA_STANDIN_DIR:?}/FONTS.LBX"

# refused_given FONTS_LBX COMBINATIONS NAMED: the tool fails at once, naming NAMED as a pipe. The
# time limit only ends a run that waits on the pipe.
refused_given() {
  set +e
  timeout -k 10 "$E2E_RUN_LIMIT" "$SAMPLES" "$1" "$2" "$E2E_TMP/refused" 1 "text" 2>"$E2E_TMP/refused.err"
  local rc=$?
  set -e
  [ "$rc" -ne 124 ] && [ "$rc" -ne 137 ] || fail "tolva_font_samples waited on $3"
  [ "$rc" -ne 0 ] || fail "tolva_font_samples took $3"
  grep -qxF "tolva_font_samples: cannot read \"$3\": it is not a regular file (a named pipe)" "$E2E_TMP/refused.err" ||
    { cat "$E2E_TMP/refused.err" >&2; fail "$3 is not named with its reason"; }
}
mkfifo "$E2E_TMP/given.pipe"
ln -s given.pipe "$E2E_TMP/given.link"
mkdir -p "$E2E_TMP/refused"
for given in "$E2E_TMP/given.pipe" "$E2E_TMP/given.link"; do
  refused_given "$given" "$FONTS" "$given"
  refused_given "$FONTS" "$given" "$given"
done
[ -p "$E2E_TMP/given.pipe" ] && [ -z "$(ls "$E2E_TMP/refused")" ] || fail "the pipe was touched or a sample written"
pass "a pipe, or a link to one, given to tolva_font_samples is named at once"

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
