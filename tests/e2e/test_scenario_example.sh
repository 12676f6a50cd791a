#!/usr/bin/env bash
# PLAYING.md's scripted run, as written there: its script, saved under the name the page gives in a
# folder that stands for the checkout's top folder (its build/ this build), is recorded and replayed
# by the page's own two command lines, with the by-hand start the page gives in place of ./run.sh
# (which starts the game in its own folder, the names taken from there). Every line of the script
# is understood and none of its waits runs out; the recording makes the new game and names its first
# city as the script says, and the replay makes the same game again, a match said in the game's log,
# while the replay's own log ends its frames with the PEEK FAIL line the page calls their normal end.
source "$(dirname "$0")/lib.sh"
use_standin_data

section=$(sed -n '/^## Scripted runs$/,/^## Logs$/p' "${TOLVA_SOURCE_DIR:?}/PLAYING.md")
# The script: the indented block that begins with its name as a comment.
script=$(sed -n '/^    # new_game\.txt:/,/^$/p' <<<"$section" | sed -n 's/^    //p')
[ -n "$script" ] || fail "PLAYING.md's example script (# new_game.txt:) not found under Scripted runs"
# The command lines: the indented lines that start the program through ./run.sh.
mapfile -t commands < <(sed -n 's/^    \.\/run\.sh /.\/run.sh /p' <<<"$section")
[ "${#commands[@]}" -eq 2 ] || fail "PLAYING.md's example has ${#commands[@]} ./run.sh lines, not a record and a replay"
# The start of a build by hand that the page puts in place of ./run.sh.
by_hand=$(tr '\n' ' ' <<<"$section" | sed -n 's/.*`\(TOLVA_DATA_DIR=[^`]*\)` in place of `\.\/run\.sh`.*/\1/p')
[ -n "$by_hand" ] || fail "PLAYING.md names no build by hand in place of ./run.sh"
read -r -a by_hand_words <<<"$by_hand"
[ "${#by_hand_words[@]}" -eq 2 ] && [[ "${by_hand_words[0]}" == TOLVA_DATA_DIR=* ]] ||
  fail "the build by hand is not a data folder and the program: $by_hand"

# ./run.sh goes to its own folder before anything else and hands its words to the program as given.
grep -qx 'cd "$(dirname "$0")"' "$TOLVA_SOURCE_DIR/run.sh" || fail "run.sh does not start in its own folder"
[ "$(grep -v '^\s*$' "$TOLVA_SOURCE_DIR/run.sh" | tail -n 1)" = 'exec ./build/tolva "$@"' ] ||
  fail "run.sh does not end by handing its words to ./build/tolva"

RUN="$E2E_TMP/checkout"
mkdir -p "$RUN"
ln -s "$(realpath -- "${TOLVA_BUILD_DIR:?}")" "$RUN/build"
[ -f "$RUN/build/standin/FONTS.LBX" ] || fail "no stand-in data in the build at $TOLVA_BUILD_DIR"
printf '%s\n' "$script" >"$RUN/new_game.txt"
cd "$RUN"

# One of the page's command lines, word by word, started the page's way by hand.
run_page_command() {
  local words
  read -r -a words <<<"$1"
  [ "${words[0]}" = ./run.sh ] || fail "not a command line of ./run.sh: $1"
  local TOLVA_BIN="${by_hand_words[1]}"
  RUN_WRAP=(env "${by_hand_words[0]}")
  run_tolva "${words[@]:1}"
  RUN_WRAP=()
}

run_page_command "${commands[0]}"
expect_rc 0
[[ "${commands[0]}" == *"--record new_game.kpz --scenario new_game.txt"* ]] ||
  fail "the first command line does not record the script: ${commands[0]}"
{ [ -f new_game.kpz ] && [ -f new_game-RECORD.log ]; } || fail "no recording beside the script: $(ls)"
bad=$(grep -F "[Automation Driver]" "$LOG" | grep -E "unknown action|bad |unknown screen|unresolved|TIMEOUT" || true)
[ -z "$bad" ] || fail "the example script has lines the program does not take, or a wait that ran out: $bad"
grep -Eq '\[Automation Driver\] t=[0-9]+ ms quit$' "$LOG" || fail "the script did not reach its quit"
expect_in_file "$LOG" "Newgame_Control: new game written to SAVE9.GAM"
expect_in_file "$LOG" 'city 0 named "Halvard"'
expect_only_standin_compat_warning "$LOG"
pass "the page's script records a new game whose first city is Halvard"

run_page_command "${commands[1]}"
expect_rc 0
[[ "${commands[1]}" == *"--replay new_game.kpz"* ]] || fail "the second command line does not replay the recording: ${commands[1]}"
grep -Eq '=== PERFECT MATCH: [0-9]+ state changes compared, all identical. ===' "$LOG" ||
  fail "the replay of the page's recording is no perfect match"
expect_in_file "$LOG" 'city 0 named "Halvard"'
frames=$(sed -n 's/^# frame_count=\([0-9]*\) *$/\1/p' new_game.kpz)
[ -n "$frames" ] || fail "the recording's header gives no frame count"
expect_in_file new_game-REPLAY.log "PEEK FAIL: frame_index=$frames >= frame_count=$frames"
expect_not_in_file new_game-REPLAY.log "PERFECT MATCH"
pass "the page's replay makes the same game again, its match in the game's log and its log ending its frames"
