#!/usr/bin/env bash
# README's "Building by hand" builds and runs the game as written:
# - its configure line, run as written into a scratch folder (configured, not built), makes a Release
#   build (-O3) whose compile commands turn no warning into an error, so a warning of the user's
#   compiler does not stop the build; the suite's optimised g++ build and ./run.sh configure build/
#   with the same type, the suite with warnings as errors, so the suite compiles what a user builds;
# - the build the scripts run in compiles with -Werror exactly when its TOLVA_WERROR is on;
# - each line that starts the program, from a folder whose build/ is this build, reaches the game
#   and ends with exit 0 (the windowed line under Xvfb, when it is present).
source "$(dirname "$0")/lib.sh"
SOURCE="${TOLVA_SOURCE_DIR:?}"
README="$SOURCE/README.md"
BUILD="${TOLVA_BUILD_DIR:?}"

by_hand=$(sed -n '/^## Building by hand/,/^## /p' "$README")
configure=$(grep -m 1 -E '^    cmake -S \. -B build( |$)' <<<"$by_hand" | sed 's/^    //; s/ *&&.*$//') ||
  fail "README's by-hand section configures no build/"
(cd "$SOURCE" && eval "${configure/-B build/-B \"\$E2E_TMP/by-hand\"}") >"$E2E_TMP/configure.log" 2>&1 ||
  { cat "$E2E_TMP/configure.log" >&2; fail "'$configure' failed"; }
python3 - "$E2E_TMP/by-hand/compile_commands.json" <<'PY' || fail "'$configure' compiles otherwise than a Release build that lets warnings pass"
import json, sys
commands = json.load(open(sys.argv[1]))
game = [c for c in commands if "/Kel/" in c["file"] or "/STU/" in c["file"]]
assert game, "no game sources"
for c in commands:
    assert "-Werror" not in c["command"], c["command"]
for c in game:
    assert " -O3 -DNDEBUG " in c["command"] and " -g " not in c["command"], c["command"]
PY
pass "configured as written: $configure"
# The suite's optimised stage and ./run.sh make build/ of the same type (a folder of another type is
# built again whole); both of the suite's builds turn warnings into errors.
type=Release
optimised=$(sed -n '/^stage "optimised"/,/^stage_done/p' "$SOURCE/test.sh" | grep -E '^cmake -S \. -B build ') ||
  fail "test.sh's optimised stage configures no build/"
grep -qE -- "-DCMAKE_BUILD_TYPE=$type( |$)" <<<"$optimised" || fail "test.sh's optimised stage builds no $type: $optimised"
grep -qE -- "-DTOLVA_WERROR=ON( |$)" <<<"$optimised" || fail "test.sh's optimised stage lets warnings pass"
grep -qE -- "-DTOLVA_WERROR=ON( |$)" "$SOURCE/tools/check-build.sh" || fail "tools/check-build.sh lets warnings pass"
grep -qE -- "^cmake -S \. -B build .*-DCMAKE_BUILD_TYPE=$type( |$)" "$SOURCE/run.sh" || fail "./run.sh builds build/ other than $type"
pass "test.sh's optimised stage and ./run.sh build $type in build/"
# The build these scripts run in compiles with -Werror exactly when it was configured with
# TOLVA_WERROR on (the suite's builds are), as the configure as written above leaves it off.
python3 - "$BUILD/CMakeCache.txt" "$BUILD/compile_commands.json" <<'PY' || fail "$BUILD compiles otherwise than its TOLVA_WERROR says"
import json, re, sys
setting = re.search(r"^TOLVA_WERROR:BOOL=(.*)$", open(sys.argv[1]).read(), re.M)
assert setting, "no TOLVA_WERROR in " + sys.argv[1]
on = setting.group(1).strip().upper() in ("ON", "TRUE", "YES", "Y", "1")
commands = json.load(open(sys.argv[2]))
assert commands, "no compile commands"
for c in commands:
    assert ("-Werror" in c["command"].split()) == on, ("TOLVA_WERROR=%s: " % setting.group(1)) + c["command"]
print("TOLVA_WERROR=%s: %d compile commands" % (setting.group(1), len(commands)))
PY
pass "the build's compile commands turn warnings into errors as its TOLVA_WERROR says"

lines=$(grep -E '^    .*\./build/tolva' <<<"$by_hand" | sed 's/^    //; s/ *#.*$//')
[ -n "$lines" ] || fail "README's by-hand section runs no ./build/tolva"
mkdir -p "$E2E_TMP/clone"
ln -s "$BUILD" "$E2E_TMP/clone/build"
export ASAN_OPTIONS=detect_leaks=0
ran=0
while IFS= read -r line; do
  if [[ "$line" != *--headless* ]]; then
    if ! command -v xvfb-run >/dev/null 2>&1; then
      echo "SKIP: xvfb-run missing for: $line"
      continue
    fi
    # In a window: the game runs until the window is closed (here, by SIGTERM once the menu is up,
    # looked for in this run's log only).
    rm -f "$LOG"
    set +e
    (cd "$E2E_TMP/clone" && xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
      eval "$1" >"$2/out" 2>"$2/err" & pid=$!
      for i in $(seq 1 $((E2E_RUN_LIMIT * 10))); do
        grep -q "Main_Menu" "$3" 2>/dev/null && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
      done
      kill -TERM "$(pgrep -P "$pid" -x tolva || echo "$pid")"
      wait "$pid"' _ "$line" "$E2E_TMP" "$LOG")
    RC=$?
    set -e
  else
    set +e
    (cd "$E2E_TMP/clone" && timeout "$E2E_RUN_LIMIT" bash -c "$line" >"$E2E_TMP/out" 2>"$E2E_TMP/err")
    RC=$?
    set -e
  fi
  [ "$RC" -eq 0 ] || { cat "$E2E_TMP/err" >&2; fail "'$line' exited $RC"; }
  expect_not_in_file "$E2E_TMP/err" "missing"
  expect_not_in_file "$LOG" "[FATAL"
  expect_in_file "$LOG" "Main_Menu"
  ran=$((ran + 1))
  pass "as written: $line"
done <<<"$lines"
[ "$ran" -gt 0 ] || fail "no line was run"
