#!/usr/bin/env bash
# Writes what a player or a saved game can see of one build into a folder, for
# tools/behaviour-compare.sh:
#   standin/   the stand-in installation, written afresh by the build's tolva_standin;
#   e2e/NAME/  for each end-to-end script that plays whole games (the 500-turn soak, the ends of
#              turn, the battles and the castings): runNN/user/ holds the user folder each run of
#              the game left (saves, settings), *.draws the draws each traced run made (the
#              generator's values only, not the code that asked), and the other saves the script
#              kept;
#   notes/     what is not compared: each script's output, the full traces with their callers,
#              the scripts' own text files and the time the snapshot took.
# The scripts and their scenarios are this checkout's, run against the build's programs, so the
# two builds of a comparison are played by the same scripts.
#   tools/behaviour-snapshot.sh BUILD_DIR OUT_DIR
# OUT_DIR must be new or empty. Every run is pinned: the simulated clock, --seed1 7 for a run that
# names no seed of its own (TOLVA_E2E_SEED1), the soak's seeds and its 500 turns. A script that
# fails is named and makes the exit code 1; the snapshot is written all the same.
set -euo pipefail
usage="usage: $0 BUILD_DIR OUT_DIR"
[ $# -eq 2 ] || {
  echo "$usage" >&2
  exit 2
}
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="$(cd "$1" && pwd)"
out_dir="$2"
standin_writer="$build_dir/tools/standin/tolva_standin"
for program in "$build_dir/tolva" "$build_dir/tolva_worldgen" "$standin_writer"; do
  [ -x "$program" ] || {
    echo "no $program: build $build_dir first" >&2
    exit 2
  }
done
if [ -e "$out_dir" ] && [ -n "$(ls -A "$out_dir")" ]; then
  echo "$out_dir is not empty: a snapshot goes into a new folder" >&2
  exit 2
fi
mkdir -p "$out_dir"
out_dir="$(cd "$out_dir" && pwd)"

work=$(mktemp -d "${TMPDIR:-/tmp}/tolva-snapshot.XXXXXX")
trap 'rm -rf "$work"' EXIT
start=$SECONDS

mkdir -p "$out_dir/notes"
"$standin_writer" "$out_dir/standin" >"$out_dir/notes/standin.log" 2>&1 || {
  echo "the stand-in writer failed: $out_dir/notes/standin.log" >&2
  exit 1
}

scripts=(test_ai_soak_long test_end_of_turn)
for script in "$source_dir"/tests/e2e/test_combat_*.sh "$source_dir"/tests/e2e/test_cast_*.sh \
  "$source_dir"/tests/e2e/test_spell_of_mastery.sh; do
  scripts+=("$(basename "$script" .sh)")
done

failed=()
for name in "${scripts[@]}"; do
  if ! TOLVA_BIN="$build_dir/tolva" TOLVA_BUILD_DIR="$build_dir" TOLVA_SOURCE_DIR="$source_dir" \
    TOLVA_STANDIN_DIR="$out_dir/standin" TOLVA_SIMULATED_CLOCK=1 TOLVA_SOAK_LONG_TURNS=500 \
    TOLVA_E2E_SEED1=7 TOLVA_E2E_KEEP="$work/$name" TMPDIR="$work" bash "$source_dir/tests/e2e/$name.sh" >"$out_dir/notes/$name.log" 2>&1; then
    failed+=("$name")
  fi
done

# Sorting what the scripts kept: the user folders whole, binary files (saves, archives) as they
# are, traces as their draws, and the rest to notes/.
python3 - "$work" "$out_dir" "${scripts[@]}" <<'PY'
import os, re, shutil, sys

work, out, names = sys.argv[1], sys.argv[2], sys.argv[3:]
DRAW = re.compile(r"^\[RNG-CALL\] (seg=\S+  sidx=\S+  call=\S+  n=\S+  before=\S+  after=\S+  result=\S+)  ")


def place(source, target):
    os.makedirs(os.path.dirname(target), exist_ok=True)
    shutil.copyfile(source, target)


for name in names:
    kept = os.path.join(work, name)
    for folder, _, files in os.walk(kept):
        for file in files:
            path = os.path.join(folder, file)
            rel = os.path.relpath(path, kept)
            compared, noted = os.path.join(out, "e2e", name, rel), os.path.join(out, "notes", "e2e", name, rel)
            data = open(path, "rb").read()
            if "user" in rel.split(os.sep)[:-1]:
                place(path, compared)
                continue
            try:
                text = data.decode("utf-8")
            except UnicodeDecodeError:
                text = None
            if text is None or "\0" in text:
                place(path, compared)
                continue
            place(path, noted)
            draws = [m.group(1) for m in map(DRAW.match, text.splitlines()) if m]
            if draws:
                os.makedirs(os.path.dirname(compared), exist_ok=True)
                with open(compared + ".draws", "w") as f:
                    f.write("\n".join(draws) + "\n")
PY

seconds=$((SECONDS - start))
commit() { git -C "$1" describe --always --dirty 2>/dev/null || echo "not a git checkout"; }
build_source=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build_dir/CMakeCache.txt" 2>/dev/null || true)
{
  echo "build: $build_dir, of ${build_source:-?} ($(commit "${build_source:-/nonexistent}"))"
  echo "scripts: $source_dir ($(commit "$source_dir"))"
  echo "seconds: $seconds"
  echo "failed: ${failed[*]:-none}"
} >"$out_dir/notes/snapshot.txt"
echo "snapshot of $build_dir in $out_dir: $(find "$out_dir" -path "$out_dir/notes" -prune -o -type f -print | wc -l) files, ${seconds}s"
if [ ${#failed[@]} -gt 0 ]; then
  echo "scripts that failed (their output is in $out_dir/notes/): ${failed[*]}" >&2
  exit 1
fi
