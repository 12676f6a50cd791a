#!/usr/bin/env bash
# The tools that hold a restructuring to the same behaviour, on small cases. A script run with
# TOLVA_E2E_KEEP and TOLVA_E2E_SEED1 keeps each run's user folder and standard error, and a run
# that names no seed traces its draws from the one given. tools/behaviour-compare.sh finds two
# copies of a snapshot the same, notes/ aside, and exits 0; it names a saved game's changed world
# blocks and records, an archive's changed entry, the first draw that parts two traces and a file
# in one snapshot only, and exits 1.
source "$(dirname "$0")/lib.sh"
COMPARE="${TOLVA_SOURCE_DIR:?}/tools/behaviour-compare.sh"

TOLVA_E2E_KEEP="$E2E_TMP/kept" TOLVA_E2E_SEED1=7 bash "$(dirname "$0")/test_cast_target.sh" >"$E2E_TMP/kept.log" 2>&1 ||
  { cat "$E2E_TMP/kept.log" >&2; fail "test_cast_target.sh failed with TOLVA_E2E_KEEP and TOLVA_E2E_SEED1"; }
[ -f "$E2E_TMP/kept/run01/user/SAVE9.GAM" ] || fail "the run's user folder was not kept"
grep -q "^\[RNG-CALL\] " "$E2E_TMP/kept/run01/stderr" || fail "the run, given --seed1 by TOLVA_E2E_SEED1, traced no draw"
pass "a script's run kept its user folder and its traced draws"

A="$E2E_TMP/a"
mkdir -p "$A/standin" "$A/e2e/x" "$A/notes"
cp "${TOLVA_STANDIN_DIR:?}/FONTS.LBX" "$A/standin/"
cp "$E2E_TMP/kept/run01/user/SAVE9.GAM" "$A/e2e/x/"
printf '%s\n' "seg=1  sidx=1  call=1  n=6  before=0x00000007  after=0x0E000000  result=1" \
  "seg=1  sidx=2  call=2  n=6  before=0x0E000000  after=0x00070000  result=2" >"$A/e2e/x/stderr.draws"
echo "a log of one run" >"$A/notes/run.log"
cp -r "$A" "$E2E_TMP/b"
echo "a log of another run" >"$E2E_TMP/b/notes/run.log"
set +e
"$COMPARE" "$A" "$E2E_TMP/b" >"$E2E_TMP/same.txt" 2>&1
RC=$?
set -e
[ "$RC" -eq 0 ] || { cat "$E2E_TMP/same.txt" >&2; fail "two copies of a snapshot compared as different (exit $RC)"; }
expect_in_file "$E2E_TMP/same.txt" "no difference: 3 files"
pass "two copies of a snapshot are the same, their notes aside"

B="$E2E_TMP/b"
python3 - "$B" <<'PY'
import struct, sys
import save_layout
b = sys.argv[1]
save = bytearray(open(b + "/e2e/x/SAVE9.GAM", "rb").read())
save[save_layout.unit(5) + save_layout.UNIT_OWNER] ^= 1
save[save_layout.unit(9) + save_layout.UNIT_OWNER] ^= 1
save[save_layout.TURN] ^= 1
open(b + "/e2e/x/SAVE9.GAM", "wb").write(save)
lbx = bytearray(open(b + "/standin/FONTS.LBX", "rb").read())
lbx[struct.unpack_from("<I", lbx, 8 + 4 * 2)[0]] ^= 1  # the first byte of entry 2
open(b + "/standin/FONTS.LBX", "wb").write(lbx)
PY
sed -i '2s/result=2/result=3/' "$B/e2e/x/stderr.draws"
touch "$B/e2e/x/extra.gam"
set +e
"$COMPARE" "$A" "$B" >"$E2E_TMP/differ.txt" 2>&1
RC=$?
set -e
[ "$RC" -eq 1 ] || { cat "$E2E_TMP/differ.txt" >&2; fail "changed snapshots compared with exit $RC, not 1"; }
for line in "differs: e2e/x/SAVE9.GAM" "world block _turn (bytes 0)" "world block _UNITS: records 5, 9 (record 5 at bytes 3)" \
  "differs: standin/FONTS.LBX" "  entries 2" "the first to differ is draw 2" "only in $B: e2e/x/extra.gam" \
  "4 difference(s) among 4 files"; do
  expect_in_file "$E2E_TMP/differ.txt" "$line"
done
pass "the comparison names the changed world blocks and records, archive entry, draw and extra file"
