#!/usr/bin/env bash
# PLAYING.md's scripted run, as written there: its script, saved under the name the page gives, is
# recorded and replayed by the page's own two command lines in the current folder. Every line of
# the script is understood and none of its waits runs out; the recording makes the new game and
# names its first city as the script says, and the replay makes the same game again, a match.
source "$(dirname "$0")/lib.sh"
use_standin_data

section=$(sed -n '/^## Scripted runs$/,/^## Logs$/p' "${TOLVA_SOURCE_DIR:?}/PLAYING.md")
# The script: the indented block that begins with its name as a comment.
script=$(sed -n '/^    # new_game\.txt:/,/^$/p' <<<"$section" | sed -n 's/^    //p')
[ -n "$script" ] || fail "PLAYING.md's example script (# new_game.txt:) not found under Scripted runs"
# The command lines: the indented lines that start the program.
mapfile -t commands < <(sed -n 's/^    tolva /tolva /p' <<<"$section")
[ "${#commands[@]}" -eq 2 ] || fail "PLAYING.md's example has ${#commands[@]} command lines, not a record and a replay"

RUN="$E2E_TMP/example"
mkdir -p "$RUN"
printf '%s\n' "$script" >"$RUN/new_game.txt"
# The page's names are the current folder's; the program's, given relative, is found from here.
TOLVA_BIN=$(realpath -- "$TOLVA_BIN")
cd "$RUN"

# One of the page's command lines, word by word, with tolva the program under test.
run_page_command() {
  local words
  read -r -a words <<<"$1"
  [ "${words[0]}" = tolva ] || fail "not a command line of tolva: $1"
  run_tolva "${words[@]:1}"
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
pass "the page's replay makes the same game again"
