# Shared by the legibility tests (test_legibility_*.sh): each screen is captured (--capture) and
# legibility_check.py measures, on the frame shown before the scenario's marker, the contrast of
# each text against its background (at least 4.5:1) and that no text of a panel shows past the
# panel's edges. TOLVA_KEEP_CAPTURE=folder keeps each checked frame as a PNG.
use_standin_data
mkdir -p "$CONFIG_DIR" "$USER_DIR"
CHECK="$(dirname "$0")/legibility_check.py"
PNG_DIR="${TOLVA_KEEP_CAPTURE:-$E2E_TMP}"
READ_DIR="${TOLVA_KEEP_READ:-$E2E_TMP/read}"
source "$(dirname "$0")/read_back.sh"
mkdir -p "$PNG_DIR" "$READ_DIR"
FAILED=0

# shot SCREEN FIXTURE-OR-- ARGS... -- SCENARIO LINES...: the fixture game (a name in the stand-in's
# fixtures, or a path) is the continue game; the lines reach the screen; the pointer
# is parked in the bottom-right corner (or, with the argument --pointer X Y, at X, Y, for what
# shows under it), the screen shown for 25 frames, the marker given, and the lines after the
# marker (given as "exit:LINE") leave. With --also NAME the same frame is checked a second time
# as the screen NAME (a part of the screen with words of its own to read back). A headless run that
# a scenario drives shows the boxes and the battle results as a window does.
shot() {
  local screen="$1" fixture="$2"
  shift 2
  local args=() first=(ZOLAN) park="318 198" also=()
  while [ "$1" != "--" ]; do
    # --intro: the run starts without ZOLAN, so the intro plays.
    if [ "$1" = "--intro" ]; then
      first=()
    elif [ "$1" = "--pointer" ]; then
      park="$2 $3"
      shift 2
    elif [ "$1" = "--also" ]; then
      also+=("$2")
      shift
    else
      args+=("$1")
    fi
    shift
  done
  shift
  local lines=() exits=()
  for line in "$@"; do
    case "$line" in
      exit:*) exits+=("${line#exit:}") ;;
      *) lines+=("$line") ;;
    esac
  done
  case "$fixture" in
    -) ;;
    */*) cp "$fixture" "$USER_DIR/SAVE9.GAM" ;;
    *) cp "$TOLVA_DATA_DIR/fixtures/$fixture" "$USER_DIR/SAVE9.GAM" ;;
  esac
  printf '%s\n' "${lines[@]}" "move $park" "wait 25f" "move 317 198" "wait 5f" "${exits[@]}" > "$E2E_TMP/scenario.txt"
  rm -rf "$E2E_TMP/cap"
  run_tolva "${first[@]}" --headless "${args[@]}" --capture "$E2E_TMP/cap" --capture-fps 20 --scenario "$E2E_TMP/scenario.txt"
  expect_rc 0
  for name in "$screen" "${also[@]}"; do
    if python3 "$CHECK" "$name" "$E2E_TMP/cap" "$LOG" "$PNG_DIR/$name.png" "$READ_DIR"; then
      pass "$name: text legible and inside its panels"
    else
      FAILED=1
    fi
  done
}


