#!/usr/bin/env bash
# Checks the include directions that the layer libraries alone cannot enforce:
#  - the rules folders stand in layers, lowest first: world/ and worldgen/, then the folders that
#    Kel/CMakeLists.txt lists in KEL_RULES_FOLDERS (player/ and the subsystems, in that order); a
#    rules file (outside screens/) includes no rules folder above its own, so no two rules folders
#    include each other;
#  - the rules include no screen, drawing or input header: none of the engine's drawing, text,
#    input, field, palette, video or box headers, nothing of SDL or the platform, no screens/
#    folder and none of overland/, newgame/, dev/ and shell/;
#  - only Kel/src/stubs/ includes a stubs/ header.
# tools/include-allow.txt names the justified exceptions, one "file include  # reason" a line.
# Exits non-zero listing every include that breaks a rule and is not allowed.
set -euo pipefail
cd "$(dirname "$0")/.."

allow_file=tools/include-allow.txt

# The rules folders' order, lowest first: one list, the one the libraries are built from.
rules_folders=$(sed -n 's/^set(KEL_RULES_FOLDERS \(.*\))$/\1/p' Kel/CMakeLists.txt)
if [ -z "$rules_folders" ]; then
  echo "check-includes: Kel/CMakeLists.txt sets no KEL_RULES_FOLDERS" >&2
  exit 2
fi
declare -A rank=([world]=0 [worldgen]=0)
n=1
for folder in $rules_folders; do
  rank[$folder]=$n
  n=$((n + 1))
done
rules_order="world/ worldgen/ $(printf '%s/ ' $rules_folders)"
rules_order="${rules_order% }"

# Engine headers that draw, print, take input or show boxes.
screen_headers=" Animation.h Bitmap_Transforms.h Capture.h Dialog_Boxes.h Expanding_Box.h Fields.h File_Animation.h
  Font_Image.h Fonts.h GENDRAW.h Help.h Input.h Input_Box.h Mouse.h Palette.h Paragraph.h Pictures.h Texture_Map.h
  Video.h Platform.h Replay.h Input_Metrics.h "
screen_headers=$(echo $screen_headers)

declare -A allowed=() used=()
if [ -f "$allow_file" ]; then
  line_no=0
  while IFS= read -r line || [ -n "$line" ]; do
    line_no=$((line_no + 1))
    case "$line" in ''|'#'*) continue ;; esac
    read -r file include rest <<<"$line"
    reason="${rest#*#}"
    if [ -z "${include:-}" ] || [ "${rest:0:1}" != "#" ] || [ -z "${reason// /}" ]; then
      echo "check-includes: $allow_file:$line_no: expected \"file include  # reason\"" >&2
      exit 2
    fi
    allowed["$file $include"]=1
  done <"$allow_file"
fi

problems=()
report() {  # file include why
  if [ -n "${allowed["$1 $2"]:-}" ]; then
    used["$1 $2"]=1
  else
    problems+=("$1: #include $2: $3")
  fi
}

# Every include of every source, "file<TAB>include" a line, read in one pass.
while IFS=$'\t' read -r file include; do
    [ -n "$include" ] || continue
    case "$file" in
      Kel/src/stubs/*) ;;
      *) case "$include" in
           stubs/*) report "$file" "$include" "only Kel/src/stubs/ includes a stand-in header" ;;
         esac ;;
    esac
    folder="${file#Kel/src/}"
    folder="${folder%%/*}"
    if [[ "$file" == Kel/src/* && "$file" != Kel/src/*/screens/* && -n "${rank[$folder]:-}" ]]; then
      base="${include##*/}"
      to="${include%%/*}"
      if [[ "$include" == SDL* || "$include" == SDL2/* || "$base" == sdl2_* ]]; then
        report "$file" "$include" "the rules do not use SDL or the platform layer"
      elif [[ "$include" == */* && ( "$include" == */screens/* || "$include" == overland/* ||
              "$include" == newgame/* || "$include" == dev/* || "$include" == shell/* ) ]]; then
        report "$file" "$include" "the rules include no screen folder, overland/, newgame/, dev/ or shell/"
      elif [[ "$include" == */* && -n "${rank[$to]:-}" ]] && [ "${rank[$to]}" -gt "${rank[$folder]}" ]; then
        # No exception: the layer libraries link only downwards.
        problems+=("$file: #include $include: $folder/ stands below $to/ (rules folders, lowest first: $rules_order): a rule calls up only through world/Rule_Services.h")
      elif [[ "$include" != */* && " $screen_headers " == *" $include "* ]]; then
        report "$file" "$include" "the rules include no screen, drawing or input header"
      fi
    fi
done < <(git ls-files -z -- STU Orv platform Kel src tools tests | grep -zE '\.(cpp|h)$' |
  xargs -0 awk 'match($0, /^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"][^">]*[">]/) {
    line = substr($0, RSTART, RLENGTH); sub(/^[^<"]*[<"]/, "", line); sub(/[">]$/, "", line)
    print FILENAME "\t" line }')

for key in "${!allowed[@]}"; do
  if [ -z "${used[$key]:-}" ]; then
    echo "check-includes: warning: $allow_file allows \"$key\", which no longer happens; remove that line" >&2
  fi
done

# How often each folder of the game includes each other; a screens/ folder counts apart from its
# folder. Two rules folders never include each other; any other pair of folders that include each
# other must be named in CONTRIBUTING.md.
folder_pairs=$(git ls-files -z -- Kel/src | grep -zE '\.(cpp|h)$' |
  xargs -0 awk 'match($0, /^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]*"/) {
    line = substr($0, RSTART, RLENGTH); sub(/^[^"]*"/, "", line); sub(/"$/, "", line)
    split(FILENAME, a, "/"); from = a[3]; if (a[4] == "screens") from = from "/screens"
    if (split(line, b, "/") < 2) next
    to = b[1]; if (b[2] == "screens") to = to "/screens"
    if (from != to) print from, to }' | sort | uniq -c)
echo "check-includes: includes between the game's folders (from: to count, ...):"
awk '{ row[$2] = row[$2] (row[$2] == "" ? "" : ", ") $3 " " $1 } END { for (f in row) print "  " f ": " row[f] }' \
  <<<"$folder_pairs" | sort
named_pairs=$(sed -n '/^Screens folders that include each other/,/^$/p' CONTRIBUTING.md |
  grep -o '`[a-z/]*` ↔ `[a-z/]*`' | tr -d '`' | awk '{ print $1, $3 }' | sort -u)
two_way=$(awk '{ seen[$2 " " $3] = 1 } END { for (k in seen) { split(k, p, " ");
  if ((p[2] " " p[1]) in seen && p[1] < p[2]) print k } }' <<<"$folder_pairs" | sort)
while read -r pair; do
  [ -n "$pair" ] || continue
  if [ -n "${rank[${pair% *}]:-}" ] && [ -n "${rank[${pair#* }]:-}" ]; then
    problems+=("rules folders ${pair% *}/ and ${pair#* }/ include each other: the rules include one way (lowest first: $rules_order)")
  elif ! grep -qxF "$pair" <<<"$named_pairs"; then
    problems+=("folders ${pair% *} and ${pair#* } include each other: name the pair and why in CONTRIBUTING.md")
  fi
done <<<"$two_way"
while read -r pair; do
  [ -n "$pair" ] || continue
  if ! grep -qxF "$pair" <<<"$two_way"; then
    echo "check-includes: warning: CONTRIBUTING.md names ${pair% *} ↔ ${pair#* }, which no longer include each other" >&2
  fi
done <<<"$named_pairs"

if [ ${#problems[@]} -gt 0 ]; then
  echo "check-includes: ${#problems[@]} include(s) break the include rules (CONTRIBUTING.md):" >&2
  printf '  %s\n' "${problems[@]}" >&2
  echo "check-includes: mend them, or name a justified exception with its reason in $allow_file" >&2
  exit 1
fi
echo "check-includes: include directions hold"
