# Shared set-up for the end-to-end tests: a fresh HOME and XDG folders, dummy audio, and helpers
# to run the real binary headless.
set -euo pipefail

# The scripts' Python finds the saved-game offsets (save_layout.py) here.
export PYTHONPATH="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)${PYTHONPATH:+:$PYTHONPATH}"

: "${TOLVA_BIN:?TOLVA_BIN must name the tolva binary}"
E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/tolva-e2e.XXXXXX")

# TOLVA_E2E_KEEP=<dir> keeps what the script made for a later comparison (tools/behaviour-snapshot.sh):
# after each run of the game, its user folder (saves, settings) and standard error (the traced draws
# of a --seed1 run) go to <dir>/runNN; on exit, the files the script left at the top of its
# temporary folder go to <dir>.
E2E_RUNS=0
keep_run_files() {
  [ -n "${TOLVA_E2E_KEEP:-}" ] || return 0
  E2E_RUNS=$((E2E_RUNS + 1))
  local run
  run="$TOLVA_E2E_KEEP/run$(printf '%02d' "$E2E_RUNS")"
  mkdir -p "$run"
  if [ -d "$USER_DIR" ]; then cp -r "$USER_DIR" "$run/user"; fi
  if [ -f "$ERR" ]; then cp "$ERR" "$run/stderr"; fi
}
keep_script_files() {
  [ -n "${TOLVA_E2E_KEEP:-}" ] || return 0
  mkdir -p "$TOLVA_E2E_KEEP"
  find "$E2E_TMP" -maxdepth 1 -type f -exec cp {} "$TOLVA_E2E_KEEP/" \;
}
trap 'keep_script_files; rm -rf "$E2E_TMP"' EXIT

export HOME="$E2E_TMP/home"
export XDG_CONFIG_HOME="$E2E_TMP/xdg-config"
export XDG_DATA_HOME="$E2E_TMP/xdg-data"
export XDG_STATE_HOME="$E2E_TMP/xdg-state"
export XDG_CACHE_HOME="$E2E_TMP/xdg-cache"
export TOLVA_PROGRAM_DIR="$E2E_TMP/program"
export SDL_AUDIODRIVER=dummy
# The sound font's loader (fluidsynth, at every start) runs OpenMP threads, which by default spin
# after their work, taking a core from the runs beside them: they wait passively instead.
export OMP_WAIT_POLICY=passive
# Headless runs skip the waits between frames (a script that measures real time unsets it).
export TOLVA_SIMULATED_CLOCK="${TOLVA_SIMULATED_CLOCK-1}"
# Under the sanitizers: leaks kept by system libraries (D-Bus in a window) are not ours.
LSAN_SYSTEM_SUPPRESSIONS="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/tools/lsan-system-libraries.supp"
case "${LSAN_OPTIONS:-}" in
  *suppressions=*) ;;
  *) export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$LSAN_SYSTEM_SUPPRESSIONS" ;;
esac
unset TOLVA_LOG_DIR TOLVA_APP_DIR TOLVA_DATA_DIR DISPLAY WAYLAND_DISPLAY || true
mkdir -p "$HOME" "$TOLVA_PROGRAM_DIR"

USER_DIR="$XDG_DATA_HOME/Tolva"
LOG_DIR="$XDG_STATE_HOME/Tolva"
CONFIG_DIR="$XDG_CONFIG_HOME/Tolva"
LOG="$LOG_DIR/tolva_log_new.txt"

fail() { echo "FAIL: $*" >&2; exit 1; }
# A script that cannot run for want of a tool: skipped on a developer's machine, a failure in CI.
skip_or_fail() {
  [ -z "${CI:-}" ] || fail "cannot run in CI: $*"
  echo "SKIP: $*"
  exit 0
}
pass() { echo "PASS: $*"; }

# A private copy of the stand-in installation, so a test may add or remove files in it.
use_standin_data() {
  local src="${TOLVA_STANDIN_DIR:?TOLVA_STANDIN_DIR must name the stand-in installation}"
  [ -f "$src/FONTS.LBX" ] || fail "no stand-in installation at $src"
  export TOLVA_DATA_DIR="$E2E_TMP/gamedata"
  rm -rf "$TOLVA_DATA_DIR"
  cp -r "$src" "$TOLVA_DATA_DIR"
}

# The fixture game NAME, written by the stand-in generator into fixtures/, as the continue game.
use_fixture_game() {
  FIXTURE="$TOLVA_DATA_DIR/fixtures/$1"
  [ -f "$FIXTURE" ] || fail "no fixture game at $FIXTURE"
  mkdir -p "$USER_DIR"
  cp "$FIXTURE" "$USER_DIR/SAVE9.GAM"
}

use_empty_data() {
  export TOLVA_DATA_DIR="$E2E_TMP/empty"
  mkdir -p "$TOLVA_DATA_DIR"
}

# The real time a run of the game may take before it counts as hung: it only catches hangs, so it
# stands far above what the slowest run takes on a busy machine under the sanitizers (a script
# checks what a run did by its log and its simulated clock, never by how long it took).
export E2E_RUN_LIMIT="${TOLVA_E2E_RUN_LIMIT:-600}"

# The command a run of tolva goes through (none by default; see run_tolva_without_override).
RUN_WRAP=()
# Runs tolva with the given arguments; sets RC, and OUT/ERR to the captured streams' files.
# TOLVA_E2E_SEED1=<n>: a run that names no --seed1 is given this one, so that it draws from a
# known seed instead of the clock (and traces its draws). A run past E2E_RUN_LIMIT is sent SIGTERM
# and, should that not end it, killed 10 s later, so that a hang fails the script instead of
# blocking it.
run_tolva() {
  OUT="$E2E_TMP/stdout"
  ERR="$E2E_TMP/stderr"
  local seed=() arg
  if [ -n "${TOLVA_E2E_SEED1:-}" ]; then
    seed=(--seed1 "$TOLVA_E2E_SEED1")
    for arg in "$@"; do [ "$arg" != --seed1 ] || seed=(); done
  fi
  set +e
  timeout -k 10 "$E2E_RUN_LIMIT" "${RUN_WRAP[@]}" "$TOLVA_BIN" "$@" "${seed[@]}" >"$OUT" 2>"$ERR"
  RC=$?
  set -e
  keep_run_files
}

# As run_tolva, in a window on a virtual X server (Xvfb), the window's start set to windowed in
# Tolva.ini. Skips (fails in CI) without xvfb-run.
run_tolva_windowed() {
  command -v xvfb-run >/dev/null 2>&1 || skip_or_fail "xvfb-run missing"
  mkdir -p "$CONFIG_DIR"
  printf '[Video]\nstartup_window = windowed\n' >"$CONFIG_DIR/Tolva.ini"
  RUN_WRAP=(xvfb-run -a -s "-screen 0 1280x1024x24")
  run_tolva "$@"
  RUN_WRAP=()
}

# The command before a program that runs it without root's power to read and write past permissions
# (which the tests run as root have), so that a file made unreadable with chmod is unreadable to it
# too: setpriv or capsh takes that power out of the run's bounding set, and the run keeps its user.
# Sets WITHOUT_OVERRIDE to it (empty when not root). Skips (fails in CI) when neither can, which a
# probe file tells.
without_override_wrap() {
  WITHOUT_OVERRIDE=()
  [ "$(id -u)" -eq 0 ] || return 0
  if command -v setpriv >/dev/null 2>&1; then
    WITHOUT_OVERRIDE=(setpriv --bounding-set -dac_override,-dac_read_search --)
  elif command -v capsh >/dev/null 2>&1; then
    WITHOUT_OVERRIDE=(capsh --drop=cap_dac_override,cap_dac_read_search -- -c 'exec "$@"' without-override)
  else
    skip_or_fail "neither setpriv nor capsh is there to drop root's permission override"
  fi
  printf 'probe' >"$E2E_TMP/probe-readable"
  printf 'probe' >"$E2E_TMP/probe-unreadable"
  chmod 000 "$E2E_TMP/probe-unreadable"
  if ! "${WITHOUT_OVERRIDE[@]}" cat "$E2E_TMP/probe-readable" >/dev/null 2>&1 ||
    "${WITHOUT_OVERRIDE[@]}" cat "$E2E_TMP/probe-unreadable" >/dev/null 2>&1; then
    skip_or_fail "${WITHOUT_OVERRIDE[0]} cannot drop root's permission override here"
  fi
}

# As run_tolva, without root's power to read and write past permissions (without_override_wrap). A
# RUN_WRAP already set (xvfb-run, say) still runs first.
run_tolva_without_override() {
  without_override_wrap
  local RUN_WRAP=("${RUN_WRAP[@]}" "${WITHOUT_OVERRIDE[@]}")
  run_tolva "$@"
}

# A world from tolva_worldgen (its options as the arguments after SEED2 and TURNS) played TURNS
# world turns headless with every wizard computer-run (--patch ai_soak --seed2 SEED2), turns counted
# on the simulated clock at up to 20 s each; SOAK_WORLD_EDIT may name a Python script that sets the
# world up first (given the world's path). Sets WORLD, START (the world's turn), RC, OUT and ERR.
run_soak_world() {
  local seed2="$1" turns="$2"
  shift 2
  local worldgen="${TOLVA_BUILD_DIR:?TOLVA_BUILD_DIR must name the build folder}/tolva_worldgen"
  [ -x "$worldgen" ] || fail "no tolva_worldgen at $worldgen"
  WORLD="$E2E_TMP/W.GAM"
  "$worldgen" "$@" --out "$WORLD" >/dev/null 2>&1 || fail "tolva_worldgen failed"
  # SOAK_WORLD_EDIT: a Python script given the world's path, to set the world up before play.
  if [ -n "${SOAK_WORLD_EDIT:-}" ]; then python3 "$SOAK_WORLD_EDIT" "$WORLD" || fail "the world's set-up failed"; fi
  START=$(python3 -c "import struct, sys, save_layout; print(struct.unpack_from('<h', open(sys.argv[1], 'rb').read(), save_layout.TURN)[0])" "$WORLD")
  printf '%s\n' "wait_turn $((START + turns)) $((turns * 20 + 60))s" quit >"$E2E_TMP/soak.txt"
  OUT="$E2E_TMP/stdout"
  ERR="$E2E_TMP/stderr"
  set +e
  TOLVA_POOL_GUARDS=1 timeout -k 10 $((turns * 10 + E2E_RUN_LIMIT)) "$TOLVA_BIN" ZOLAN --headless --seed2 "$seed2" --load "$WORLD" \
    --patch ai_soak --scenario "$E2E_TMP/soak.txt" >"$OUT" 2>"$ERR"
  RC=$?
  set -e
  keep_run_files
}

# A copy of the saved game GAME at OUT whose wizards the human has met have their first meetings
# not yet marked: they greet the human in audiences at the end of the turn.
met_anew() {
  python3 - "$1" "$2" <<'PY'
import sys
import save_layout
save = bytearray(open(sys.argv[1], "rb").read())
for k in range(1, 6):
    if save[save_layout.PLAYERS + save_layout.PLAYER_CONTACTED + k] == 1:
        save[save_layout.PLAYERS + save_layout.PLAYER_FIRST_CONTACT + k] = 0
open(sys.argv[2], "wb").write(save)
PY
}

# RAROZ.SET as the program writes it on a first run (the stand-in early game continued, then quit
# through the load screen), then with each setting word WORD given its VALUE: WORD VALUE ... .
first_run_settings() {
  mkdir -p "$USER_DIR"
  cp "$TOLVA_DATA_DIR/SAVE1.GAM" "$USER_DIR/SAVE9.GAM"
  run_tolva ZOLAN --headless --continue --scenario "$TOLVA_SOURCE_DIR/tests/scenarios/resume_then_quit.txt"
  expect_rc 0
  [ -f "$USER_DIR/RAROZ.SET" ] || fail "no RAROZ.SET written by the first run"
  python3 - "$USER_DIR/RAROZ.SET" "$@" <<'PY'
import struct, sys
path, pairs = sys.argv[1], [int(a) for a in sys.argv[2:]]
settings = bytearray(open(path, "rb").read())
for word, value in zip(pairs[::2], pairs[1::2]):
    struct.pack_into("<H", settings, 2 * word, value)
open(path, "wb").write(settings)
PY
}

# Whether the log under $LOG is the one the game started as PID (or by the timeout PID) writes: until
# that game has moved the logs before it on, $LOG is an earlier run's, which may hold the mark too.
log_is_games() {
  local game fd log
  game=$(pgrep -P "$1" -x tolva || echo "$1")
  log=$(realpath -m -- "$LOG")
  for fd in /proc/"$game"/fd/*; do
    [ "$(readlink -- "$fd" 2>/dev/null)" = "$log" ] && return 0
  done
  return 1
}

# The last lines of FILE (a regular file; nothing else is read), indented, for a failure's message.
tail_of() {
  if [ -f "$1" ]; then
    tail -n "${2:-20}" "$1" | sed 's/^/    /'
  elif [ -e "$1" ]; then
    echo "    (not a regular file)"
  else
    echo "    (there is none)"
  fi
}

# The last lines of the standard error (the file ERR_FILE, when given and regular) and of the log
# of a game that has ended, for a failure's message.
game_tails() {
  if [ -n "${1:-}" ]; then printf '\n  its standard error ends:\n%s' "$(tail_of "$1")"; fi
  printf '\n  the log %s ends:\n%s' "$LOG" "$(tail_of "$LOG")"
}

# Waits until the game started in the background as PID logs MARK in its own log; when it ends
# first or does not log it within E2E_RUN_LIMIT, stops it and fails with WHY (default: the mark
# never logged), saying which and how the game ended (ERR_FILE: its standard error, if a file).
wait_for_log() {
  local pid="$1" mark="$2" why="${3:-"'$2' never logged"}" err="${4:-}" i rc=0
  for i in $(seq 1 $((E2E_RUN_LIMIT * 10))); do
    grep -qF -- "$mark" "$LOG" 2>/dev/null && log_is_games "$pid" && return 0
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  grep -qF -- "$mark" "$LOG" 2>/dev/null && return 0
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || rc=$?
    fail "$why: '$mark' not logged within $E2E_RUN_LIMIT s; the game was stopped (exit status $rc)$(game_tails "$err")"
  fi
  wait "$pid" 2>/dev/null || rc=$?
  fail "$why: the game ended (exit status $rc) before it logged '$mark'$(game_tails "$err")"
}

# Sends SIGNAL to the game started in the background as PID (the game itself when PID is the
# timeout that runs it); when the game has already ended, fails saying so and how it ended
# (ERR_FILE: its standard error, if a file).
signal_tolva() {
  local game rc=0
  game=$(pgrep -P "$1" -x tolva || echo "$1")
  kill -s "$2" "$game" 2>/dev/null && return 0
  wait "$1" 2>/dev/null || rc=$?
  fail "SIG$2 not sent: the game (process $game) had already ended (exit status $rc)$(game_tails "${3:-}")"
}

# For a script's EXIT trap: kills the game started in the background as PID if it still runs. The
# trap is to be reset once the game has been waited for, whose process number may then be another's.
kill_tolva_left() { kill -s KILL "$(pgrep -P "$1" -x tolva || echo "$1")" 2>/dev/null || true; }

# Fills the pipe that descriptor 7 holds open (its reader, which never reads) until it takes no
# more, then takes back ROOM bytes (default none), so that a writer to it finds that much room and
# then waits.
fill_pipe() {
  python3 - "${1:-0}" <<'PY'
import fcntl, os, sys
fcntl.fcntl(7, fcntl.F_SETFL, fcntl.fcntl(7, fcntl.F_GETFL) | os.O_NONBLOCK)
try:
    while True:
        os.write(7, b"x" * 4096)
except BlockingIOError:
    pass
if int(sys.argv[1]) > 0:
    os.read(7, int(sys.argv[1]))
PY
}

# Runs tolva with the given arguments in the background and sends it SIGNAL once its log holds
# MARK (failing with WHY when it never does); sets RC, OUT and ERR as run_tolva does. BEFORE_SIGNAL,
# when set, is a command run between the mark and the signal (to change what the run will meet).
run_tolva_until_log() {
  local mark="$1" signal="$2" why="$3"
  shift 3
  OUT="$E2E_TMP/stdout"
  ERR="$E2E_TMP/stderr"
  set +e
  timeout -k 10 "$E2E_RUN_LIMIT" "$TOLVA_BIN" "$@" >"$OUT" 2>"$ERR" &
  local pid=$!
  wait_for_log "$pid" "$mark" "$why" "$ERR"
  if [ -n "${BEFORE_SIGNAL:-}" ]; then eval "$BEFORE_SIGNAL"; fi
  signal_tolva "$pid" "$signal" "$ERR"
  wait "$pid"
  RC=$?
  set -e
  keep_run_files
}

# The first line of a sanitizer's report in FILE, or nothing. A sanitizer that reports ends the
# program with exit code 1, the code of a run refused or ended by damaged game data too: a run
# expected to fail must also be free of a report.
sanitizer_report() {
  grep -m 1 -E "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:" "$1" 2>/dev/null || true
}
expect_no_sanitizer_report() {
  local report
  report=$(sanitizer_report "$1")
  [ -z "$report" ] || { cat "$1" >&2; fail "a sanitizer reported in $1: $report"; }
}
# The last run's exit code is CODE, and its standard error holds no sanitizer report.
expect_rc() {
  expect_no_sanitizer_report "${ERR:-/dev/null}"
  [ "$RC" -eq "$1" ] || { cat "$ERR" >&2; fail "exit code $RC, expected $1"; }
}
expect_in_file() { grep -qF -- "$2" "$1" || fail "'$2' not found in $1"; }
expect_not_in_file() { ! grep -qF -- "$2" "$1" || fail "'$2' unexpectedly found in $1"; }

# A tool's run that could not write FILE (its exit status RC, its standard error in ERR_FILE) ended by
# itself with a failure status, not by SIGXFSZ (153) nor a sanitizer's report, said FILE with REASON
# on one line of standard error, and left no temporary beside FILE.
expect_write_failure_said() {
  local rc="$1" err="$2" file="$3" reason="$4"
  expect_no_sanitizer_report "$err"
  [ "$rc" -ne 0 ] || fail "the write of $file failed, yet the exit status is 0"
  [ "$rc" -ne 153 ] || fail "the write of $file ended the program by SIGXFSZ"
  grep -F -- "\"$file\"" "$err" | grep -F -- "$reason" >/dev/null ||
    { cat "$err" >&2; fail "standard error does not say \"$file\" with \"$reason\""; }
  ! compgen -G "$file.tmp.*" >/dev/null || fail "a temporary of $file was left: $(compgen -G "$file.tmp.*")"
}

# The stand-in ARMYLIST.LBX is not the v1.31 file: it is flagged in a warning, and a stand-in run
# logs no error at all. Fails on any error or any other flagged file.
expect_only_standin_compat_warning() {
  grep -F "[WARN" "$1" | grep -F "Data compatibility: 1 file(s) flagged: ARMYLIST.LBX (unrecognized)" >/dev/null ||
    fail "the stand-in's ARMYLIST.LBX is not the one file flagged in a warning in $1"
  local errors
  errors=$(grep -F "[ERROR" "$1" || true)
  [ -z "$errors" ] || fail "errors in $1: $errors"
}
