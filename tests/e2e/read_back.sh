# read_back FOLDER: tesseract reads the boxes of words that legibility_check.py kept in FOLDER
# (psmN/SCREEN.png with its words in SCREEN.txt), softened by a one-pixel blur, in one run per
# page layout; each screen's words must be read at least 90 per cent, except the screens of
# legibility_read_pending.txt, which must still fall short (the list only shrinks). Sets FAILED=1
# on a failure. Without tesseract or ImageMagick: a failure in CI, else skipped.
read_back() {
  local folder="$1" pending layout list screen png
  pending="$(dirname "$0")/legibility_read_pending.txt"
  if ! command -v tesseract >/dev/null 2>&1 || ! command -v convert >/dev/null 2>&1; then
    [ -z "${CI:-}" ] || fail "cannot run in CI: tesseract or ImageMagick is not installed"
    echo "SKIP: reading the words back: tesseract or ImageMagick is not installed"
    return 0
  fi
  for layout in "$folder"/psm*; do
    [ -d "$layout" ] || continue
    list="$layout/list.txt"
    : >"$list"
    : >"$layout/expected.txt"
    for png in "$layout"/*.png; do
      case "$png" in *.soft.png) continue ;; esac
      convert "$png" -blur 0x1 "${png%.png}.soft.png" || fail "ImageMagick failed on $png"
      echo "${png%.png}.soft.png" >>"$list"
      cat "${png%.png}.txt" >>"$layout/expected.txt"
    done
    OMP_THREAD_LIMIT=1 tesseract "$list" "$layout/read" --psm "${layout##*psm}" >/dev/null 2>&1 || fail "tesseract failed"
    python3 "$(dirname "$0")/ocr_words.py" compare "$layout/expected.txt" "$layout/read.txt" >"$layout/found.txt"
    while read -r index score text; do
      screen=$(basename "$(sed -n "$((index + 1))p" "$list")" .soft.png)
      if [ $((${score%/*} * 10)) -lt $((${score#*/} * 9)) ]; then
        if grep -qx "$screen" "$pending"; then
          echo "pending: $screen: read $score of its words"
        else
          echo "$screen: read $score of its words: $text"
          FAILED=1
        fi
      elif grep -qx "$screen" "$pending"; then
        echo "$screen reads $score of its words now: take it off $pending"
        FAILED=1
      else
        pass "$screen: $score of its words read back"
      fi
    done <"$layout/found.txt"
  done
}
