#!/usr/bin/env bash
# tolva_worldgen: one seed gives one world, the log holds the generator's lines, every kind of
# world passes the checks read from its saved image, and a generated world loads in the game; what
# it cannot read or write (a pipe among them) is named at once.
source "$(dirname "$0")/lib.sh"

use_standin_data
WORLDGEN="${TOLVA_BUILD_DIR:?TOLVA_BUILD_DIR must name the build folder}/tolva_worldgen"
CHECK="$(dirname "$0")/worldgen_check.py"
[ -x "$WORLDGEN" ] || fail "no tolva_worldgen at $WORLDGEN"

# gen SEED LANDSIZE MAGIC DIFFICULTY OPPONENTS WIZARD OUT: generates one world; its log is kept
# beside it as OUT.log.
gen() {
  set +e
  timeout "$E2E_RUN_LIMIT" "$WORLDGEN" --seed "$1" --landsize "$2" --magic "$3" --difficulty "$4" --opponents "$5" \
    --wizard "$6" --race 5 --banner 2 --out "$7" >"$E2E_TMP/gen.out" 2>"$E2E_TMP/gen.err"
  local rc=$?
  set -e
  [ "$rc" -eq 0 ] || { cat "$E2E_TMP/gen.err" >&2; fail "tolva_worldgen exited $rc for seed $1"; }
  [ "$(stat -c %s "$7")" -eq 123300 ] || fail "$7 is not a 123,300-byte saved game"
  ! compgen -G "$7.tmp*" >/dev/null || fail "the temporary file of $7 was left behind: $(compgen -G "$7.tmp*")"
  cp "$LOG_DIR/tolva_worldgen_log_new.txt" "$7.log"
}

check() {  # check OUT LANDSIZE MAGIC DIFFICULTY OPPONENTS
  python3 "$CHECK" "$1" "$1.log" "$TOLVA_DATA_DIR" "$2" "$3" "$4" "$5" >"$E2E_TMP/check.out" ||
    { cat "$E2E_TMP/check.out" >&2; fail "the world of $1 breaks the generator's rules"; }
}

# Done means 2: the same arguments give the same file, another seed another.
gen 1001 1 1 2 3 4 "$E2E_TMP/a.gam"
gen 1001 1 1 2 3 4 "$E2E_TMP/b.gam"
gen 1002 1 1 2 3 4 "$E2E_TMP/c.gam"
cmp -s "$E2E_TMP/a.gam" "$E2E_TMP/b.gam" || fail "one seed gave two worlds"
! cmp -s "$E2E_TMP/a.gam" "$E2E_TMP/c.gam" || fail "two seeds gave one world"
[ "$(grep -cF '[connectivity_grids] event=calc  (after Build_Connectivity_Graphs for both planes)' "$E2E_TMP/a.gam.log")" -eq 1 ] ||
  fail "the grids line is not logged exactly once"
for i in $(seq 0 101); do
  n=$(grep -cF "[LAIR_VAL] lair=$i step=init_guard1 " "$E2E_TMP/a.gam.log" || true)
  if [ "$i" -le 5 ] || { [ "$i" -ge 12 ] && [ "$i" -le 98 ]; }; then want=1; else want=0; fi
  [ "$n" -eq "$want" ] || fail "lair $i has $n init_guard1 lines, expected $want"
done
if ! grep -qF "Generate_Home_Cities__STUB" "$E2E_TMP/a.gam.log"; then
  [ "$(grep -cF 'Done_Done:' "$E2E_TMP/a.gam.log")" -eq 1 ] || fail "\"Done_Done:\" is not logged exactly once"
fi
pass "one seed, one world; the log has the grids line and one init_guard1 line for lairs 0..5 and 12..98"

# Done means 3: every land size, both magic extremes, several difficulties, one to four opponents
# (Sss'ra, preset 7, puts a Dudazan wizard on Dudaze).
while read -r seed land magic difficulty opponents wizard; do
  out="$E2E_TMP/w$seed.gam"
  gen "$seed" "$land" "$magic" "$difficulty" "$opponents" "$wizard" "$out"
  check "$out" "$land" "$magic" "$difficulty" "$opponents"
done <<'WORLDS'
11 0 0 0 1 0
12 0 2 1 4 7
13 1 0 4 2 11
14 1 2 3 3 4
15 2 0 2 4 9
16 2 2 4 1 7
WORLDS
pass "worlds of every size, magic, several difficulties and 1 to 4 opponents keep the generator's rules"

# Done means 4: a generated world plays.
# A generated world loaded at turn 0 opens on the main screen (a loaded game has had its naming box).
printf '%s\n' "wait_screen Main_Screen 10s" "wait 20f" "quit" >"$E2E_TMP/main.txt"
TOLVA_POOL_GUARDS=1 run_tolva ZOLAN --headless --load "$E2E_TMP/a.gam" --scenario "$E2E_TMP/main.txt"
expect_rc 0
expect_in_file "$LOG" "[connectivity_grids] event=load"
expect_not_in_file "$LOG" "[INTEGRITY]"
pass "a generated world loads under the pool guards with no integrity report"

# Bad arguments are refused before anything is written.
set +e
"$WORLDGEN" --seed 1 --landsize 3 --magic 1 --difficulty 2 --opponents 3 --wizard 4 --race 5 --banner 2 \
  --out "$E2E_TMP/bad.gam" >/dev/null 2>"$E2E_TMP/bad.err"
rc=$?
set -e
expect_no_sanitizer_report "$E2E_TMP/bad.err"
[ "$rc" -ne 0 ] || fail "a land size of 3 was taken"
[ ! -e "$E2E_TMP/bad.gam" ] || fail "a refused run wrote a file"
pass "an out-of-range argument is refused"

# A saved game past the file size limit (100 KiB of its 123,300 bytes) is said with its file and
# reason; the run fails and leaves no temporary and no saved game.
set +e
(
  ulimit -f 100
  exec "$WORLDGEN" --seed 1 --landsize 0 --magic 1 --difficulty 2 --opponents 1 --wizard 4 --race 5 --banner 2 \
    --out "$E2E_TMP/limited.gam"
) >/dev/null 2>"$E2E_TMP/limited.err"
rc=$?
set -e
expect_write_failure_said "$rc" "$E2E_TMP/limited.err" "$E2E_TMP/limited.gam" "File too large"
[ ! -e "$E2E_TMP/limited.gam" ] || fail "a saved game cut at the file size limit was left"
pass "a saved game past the file size limit is refused with its reason"

# A pipe or a folder under --out is left as it is and refused by name; nothing waits on the pipe.
mkfifo "$E2E_TMP/out.pipe"
mkdir -p "$E2E_TMP/out.folder"
for out in "$E2E_TMP/out.pipe:a named pipe" "$E2E_TMP/out.folder:a folder"; do
  set +e
  timeout 60 "$WORLDGEN" --seed 1 --landsize 0 --magic 1 --difficulty 2 --opponents 1 --wizard 4 --race 5 --banner 2 \
    --out "${out%%:*}" >/dev/null 2>"$E2E_TMP/kind.err"
  rc=$?
  set -e
  [ "$rc" -ne 124 ] || fail "the world generator waited on ${out%%:*}"
  expect_write_failure_said "$rc" "$E2E_TMP/kind.err" "${out%%:*}" "is not a regular file (${out#*:}); it is left as it is"
done
[ -p "$E2E_TMP/out.pipe" ] && [ -d "$E2E_TMP/out.folder" ] || fail "what stood under --out was written over"
pass "a pipe or a folder under --out is left as it is and refused by name"

# Game data that is a pipe, or a link to one, is refused at once and named; the run fails and
# writes nothing. The time limit only ends a run that waits on the pipe.
mkfifo "$E2E_TMP/data.pipe"
for kind in pipe link; do
  rm -f "$TOLVA_DATA_DIR/TERRSTAT.LBX"
  if [ "$kind" = pipe ]; then
    mkfifo "$TOLVA_DATA_DIR/TERRSTAT.LBX"
  else
    ln -s "$E2E_TMP/data.pipe" "$TOLVA_DATA_DIR/TERRSTAT.LBX"
  fi
  set +e
  timeout -k 10 "$E2E_RUN_LIMIT" "$WORLDGEN" --seed 1 --landsize 0 --magic 1 --difficulty 2 --opponents 1 --wizard 4 \
    --race 5 --banner 2 --out "$E2E_TMP/piped.gam" >/dev/null 2>"$E2E_TMP/piped.err"
  rc=$?
  set -e
  [ "$rc" -ne 124 ] && [ "$rc" -ne 137 ] || fail "the world generator waited on a $kind in the game data"
  expect_no_sanitizer_report "$E2E_TMP/piped.err"
  [ "$rc" -ne 0 ] || fail "the world generator took a $kind for TERRSTAT.LBX"
  grep -qF "Not a regular file: $TOLVA_DATA_DIR/TERRSTAT.LBX (a named pipe)" "$E2E_TMP/piped.err" ||
    { cat "$E2E_TMP/piped.err" >&2; fail "a $kind for TERRSTAT.LBX is not named"; }
  [ ! -e "$E2E_TMP/piped.gam" ] || fail "a world was written without its terrain table"
done
rm -f "$TOLVA_DATA_DIR/TERRSTAT.LBX"
cp "$TOLVA_STANDIN_DIR/TERRSTAT.LBX" "$TOLVA_DATA_DIR/"
pass "a pipe, or a link to one, in the game data is named at once and the run fails"
