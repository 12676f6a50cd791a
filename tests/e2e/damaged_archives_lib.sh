# Every archive the game reads, read damaged. Sourced by the test_damaged_archives_*.sh scripts,
# each of which runs one group of cases (so that ctest spreads the groups over its jobs):
#   source damaged_archives_lib.sh; run_damaged_archive_group GROUP
# A case is an archive and the scenario that reaches its first read. Cut short half-way, the
# archive's header no longer fits the file: the run must exit 1 with the archive error naming the
# archive on standard error ("... has been corrupted."). That line proves the scenario reached the
# archive; a run that exits 0 never read it and fails the test. With every entry's offset moved
# half-way into the entry (offset), the header fits and the loaders get the wrong bytes: the run
# either exits 1 with an archive error naming the archive, or refuses or survives them and goes on
# to its end. Two more damages reach the pictures of an archive that holds them, every picture at
# once: each on current frame 32,767 (frame), and each 65,535 x 65,535 pixels (huge); a run
# either refuses them with the archive error or goes on to its end, as with the wrong offsets. A
# signal, a time-out or a sanitizer report fails any run.
#
# What a run cannot add is not run again:
# - The huge pictures are drawn, not refused, so the game goes on after each: one run of a
#   scenario holds every archive of its cases damaged so, and of SWEEP_CASES, the scenarios that
#   draw an archive's pictures later than it is first read. A run ended by the archive error of one
#   of them runs again without it.
# - The picture loader refuses a picture stored on a frame past its last (tests/orv_lbx), so a
#   frame run ends at the archive's first picture load. Where the cut and the offset runs both end
#   at the same entry, the offset run in the picture loader's refusal of a picture the frame damage
#   marks, the archive's first read is that load through that check, and the frame run would end
#   there again: it runs only where that is not so (and never for SWEEP_CASES, whose scenarios load
#   the archive first as the case's does).
#
# Runs share nothing: each has its own data folder (links to the stand-in installation but for
# the damaged archives) and its own home, user, log and program folders. TOLVA_DAMAGE_JOBS sets the
# runs at once (default 2, at most nproc). Every archive of the stand-in installation has a case;
# the start group checks that, so a new archive cannot be left out. What the game reads only while
# a window shows it (the melee sounds, a rising wall) has its cases in the window group, each run on
# a virtual display of its own.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

STANDIN="${TOLVA_STANDIN_DIR:?TOLVA_STANDIN_DIR must name the stand-in installation}"
[ -f "$STANDIN/FONTS.LBX" ] || fail "no stand-in installation at $STANDIN"
DAMAGE_JOBS="${TOLVA_DAMAGE_JOBS:-2}"
cores=$(nproc 2>/dev/null || echo 2)
[ "$DAMAGE_JOBS" -le "$cores" ] || DAMAGE_JOBS=$cores
SCENARIO_DIR="$E2E_TMP/scenarios"
mkdir -p "$SCENARIO_DIR"

# scenario NAME ARGS FIXTURE LINE...: a run of the game with ARGS (after the binary), FIXTURE as the
# continue game (- for none) and the scenario LINEs.
scenario() {
  local name=$1 args=$2 fixture=$3
  shift 3
  printf '%s\n' "$args" > "$SCENARIO_DIR/$name.args"
  printf '%s\n' "$@" > "$SCENARIO_DIR/$name.txt"
  if [ "$fixture" != - ]; then printf '%s\n' "$fixture" > "$SCENARIO_DIR/$name.fixture"; fi
}
# scenario_window NAME: the scenario runs in a window (its ARGS without --headless), on the real
# clock, with the game's own settings (sound effects and animations on).
scenario_window() {
  printf '[Video]\nstartup_window = windowed\nscale_mode = integer\naspect_ratio = 16:10\n' \
    > "$SCENARIO_DIR/$1.ini"
}
# scenario_data NAME FILE...: the scenario's installation has these files in place of the stand-in's.
scenario_data() {
  local name=$1
  shift
  mkdir -p "$SCENARIO_DIR/$name.data"
  cp "$@" "$SCENARIO_DIR/$name.data/"
}

# One run: ARCHIVES DAMAGE SCENARIO, ARCHIVES an archive or several joined by "+", each damaged so.
# Prints a line for a run that did not end as it should; appends "DAMAGE SCENARIO ARCHIVES EXIT NAMED
# ENTRY REFUSED" to $E2E_TMP/results (the archive and entry the archive error names, - for none, and
# 1 when the picture loader refused that entry) and the run's time to $E2E_TMP/times (TOLVA_E2E_KEEP
# keeps both). The run's folder ($E2E_TMP/runs/ARCHIVES-SCENARIO-DAMAGE) is removed after a run that
# ended as it should, unless DAMAGE_KEEP_RUNS is set.
cat > "$E2E_TMP/run_one.sh" <<'SH'
set -u
joined=$1 damage=$2 name=$3
IFS=+ read -r -a archives <<< "$joined"
dir="$E2E_TMP/runs/$joined-$name-$damage"
mkdir -p "$dir/data" "$dir/home" "$dir/program" "$dir/user/Tolva"
ln -s "$STANDIN"/* "$dir/data/"
if [ -d "$SCENARIO_DIR/$name.data" ]; then ln -sf "$SCENARIO_DIR/$name.data"/* "$dir/data/"; fi
for archive in "${archives[@]}"; do ln -sf "$E2E_TMP/damaged/$archive-$name.$damage" "$dir/data/$archive"; done
if [ -f "$SCENARIO_DIR/$name.ini" ]; then
  mkdir -p "$dir/config/Tolva"
  cp "$SCENARIO_DIR/$name.ini" "$dir/config/Tolva/Tolva.ini"
fi
if [ -f "$SCENARIO_DIR/$name.fixture" ]; then
  read -r fixture < "$SCENARIO_DIR/$name.fixture"
  cp "$fixture" "$dir/user/Tolva/SAVE9.GAM"
fi
read -r -a args < "$SCENARIO_DIR/$name.args"
started=${EPOCHREALTIME/./}
# A window's run takes a display of DAMAGE_DISPLAYS no other run holds (run_plan starts as many
# as runs go at once), and holds it to its end.
display=()
for candidate in ${DAMAGE_DISPLAYS:-}; do
  exec {lock}>"$E2E_TMP/display$candidate.lock"
  if flock -n "$lock"; then
    display=(env "DISPLAY=$candidate")
    break
  fi
  exec {lock}>&-
done
[ -z "${DAMAGE_DISPLAYS:-}" ] || [ "${#display[@]}" -gt 0 ] || { echo "BAD $joined ($damage) in scenario $name: no free display"; exit 0; }
# A fatal exit leaves what it holds to the system: leak checks of these exits would only cost time.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  HOME="$dir/home" XDG_CONFIG_HOME="$dir/config" XDG_DATA_HOME="$dir/user" XDG_STATE_HOME="$dir/state" \
  XDG_CACHE_HOME="$dir/cache" TOLVA_PROGRAM_DIR="$dir/program" TOLVA_DATA_DIR="$dir/data" \
  timeout -k 10 "$E2E_RUN_LIMIT" "${display[@]}" "$TOLVA_BIN" "${args[@]}" --scenario "$SCENARIO_DIR/$name.txt" \
  >"$dir/out" 2>"$dir/err"
rc=$?
ended=${EPOCHREALTIME/./}
what="${archives[*]} ($damage) in scenario $name"
# What the run printed and logged, read by the shell itself: a program for each look would cost
# more than the look.
errors='' log=''
IFS= read -r -d '' errors < "$dir/err"
[ ! -f "$dir/state/Tolva/tolva_log_new.txt" ] || IFS= read -r -d '' log < "$dir/state/Tolva/tolva_log_new.txt"
# The archive error's first line: "<BASE>.LBX [entry <n>]  <what went wrong>".
named=- entry=- refused=0 error=''
if [[ "$errors" =~ (^|$'\n')(([A-Z0-9_]+\.LBX) \[entry (-?[0-9]+)\] [^$'\n']*) ]]; then
  error=${BASH_REMATCH[2]} named=${BASH_REMATCH[3]} entry=${BASH_REMATCH[4]}
  [[ " ${archives[*]} " == *" $named "* ]] || named=-
fi
# The picture loader's refusal names the entry and its length in the log.
if [ "$named" != - ] && [[ "$log" =~ \ ${named//./\\.}\ entry\ $entry\ \([0-9]+\ bytes\):\  ]]; then
  refused=1
fi
ok=0
if [[ "$errors" == *Sanitizer* || "$errors" == *"runtime error"* ]]; then
  echo "BAD $what: a sanitizer report: $(grep -m 3 -E "Sanitizer|runtime error|#[0-9] " "$dir/err" | tr '\n' ' ')"
elif [ "$rc" -eq 0 ] && [ "$damage" = cut ]; then
  echo "NOT READ $what: the run ended without reading it"
elif [ "$rc" -eq 1 ] && [ "$damage" = cut ] && [ "$named" != - ] && [[ "$error" =~ \]\ +has\ been\ corrupted\. ]]; then
  ok=1
elif [ "$rc" -eq 1 ] && [ "$damage" != cut ] && [ "$named" != - ]; then
  ok=1
elif [ "$rc" -eq 0 ]; then
  # the wrong bytes were refused or used without harm, and the game went on
  ok=1
else
  echo "BAD $what: exit $rc: $(grep -vE "^\[RNG" "$dir/err" | tail -c 300 | tr '\n' ' ')"
fi
echo "$damage $name $joined $rc $named $entry $refused" >> "$E2E_TMP/results"
echo "$(((ended - started) / 1000)) ms: $damage $name $joined" >> "$E2E_TMP/times"
[ "$ok" -eq 0 ] || [ -n "${DAMAGE_KEEP_RUNS:-}" ] || rm -rf "$dir"
SH
export E2E_TMP STANDIN SCENARIO_DIR TOLVA_BIN

# Every archive of the stand-in installation has a case in some group.
check_every_archive_covered() {
  local listed missing=()
  listed=" $(damaged_archive_cases all | awk '{print $1}' | tr '\n' ' ') "
  for file in "$STANDIN"/*.LBX; do
    file=$(basename "$file")
    [[ "$listed" == *" $file "* ]] || missing+=("$file")
  done
  [ "${#missing[@]}" -eq 0 ] || fail "archives with no damaged-archive case: ${missing[*]}"
}

# run_plan FILE: the runs FILE lists ("ARCHIVES DAMAGE SCENARIO"), DAMAGE_JOBS at once; a window
# group's runs each on a virtual display of its own. Appends what did not end as it should to
# $E2E_TMP/bad.
run_plan() {
  [ -s "$1" ] || return 0
  if [ "$group" != window ]; then
    xargs -P "$DAMAGE_JOBS" -L 1 bash "$E2E_TMP/run_one.sh" < "$1" >> "$E2E_TMP/bad"
    return 0
  fi
  # Each run a display of its own: the scenarios' clicks move the display's one pointer, which a
  # second window on it would move as well.
  command -v Xvfb >/dev/null 2>&1 || skip_or_fail "Xvfb missing"
  command -v flock >/dev/null 2>&1 || skip_or_fail "flock missing"
  local displays=() servers=() i
  for ((i = 0; i < DAMAGE_JOBS; i++)); do
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$E2E_TMP/display$i" 2>/dev/null &
    servers+=($!)
  done
  for ((i = 0; i < DAMAGE_JOBS; i++)); do
    local tries=0
    until [ -s "$E2E_TMP/display$i" ] || [ "$tries" -ge 300 ]; do sleep 0.1; tries=$((tries + 1)); done
    [ -s "$E2E_TMP/display$i" ] || fail "the virtual display $i did not start"
    displays+=(":$(head -n 1 "$E2E_TMP/display$i")")
  done
  DAMAGE_DISPLAYS="${displays[*]}" xargs -P "$DAMAGE_JOBS" -L 1 bash "$E2E_TMP/run_one.sh" < "$1" >> "$E2E_TMP/bad"
  kill "${servers[@]}" 2>/dev/null || true
  wait "${servers[@]}" 2>/dev/null || true
}

# The huge runs of several archives that the archive error of one of them ended, without it (results
# lines in, plan lines out).
huge_again() {
  awk '$1 == "huge" && $3 ~ /[+]/ && $4 == 1 && $5 != "-" {
    n = split($3, archives, "+"); line = ""
    for (i = 1; i <= n; i++) if (archives[i] != $5) line = line (line == "" ? "" : "+") archives[i]
    print line, "huge", $2 }'
}

# run_damaged_archive_group GROUP: the group's scenarios set up, then the damages of each of its
# cases, DAMAGE_JOBS at once.
run_damaged_archive_group() {
  group=$1
  [ "$group" != start ] || check_every_archive_covered
  "setup_$group"
  apply_patches
  { damaged_archive_cases "$group"; sweep_cases "$group"; } | make_damaged_copies
  : > "$E2E_TMP/bad"
  : > "$E2E_TMP/results"
  # First the cut and offset damages of every case, and the huge pictures of each scenario at once.
  damaged_archive_cases "$group" | awk '{print $1, "cut", $2; print $1, "offset", $2}' > "$E2E_TMP/plan"
  { damaged_archive_cases "$group"; sweep_cases "$group"; } | while read -r archive name; do
    [ ! -f "$E2E_TMP/damaged/$archive-$name.huge" ] || echo "$name $archive"
  done | awk '{runs[$1] = runs[$1] (runs[$1] == "" ? "" : "+") $2} END {for (name in runs) print runs[name], "huge", name}' \
    >> "$E2E_TMP/plan"
  [ -s "$E2E_TMP/plan" ] || fail "no cases in group $group"
  local runs
  runs=$(wc -l < "$E2E_TMP/plan")
  run_plan "$E2E_TMP/plan"
  # Then the frame damages whose end is not known, and the huge runs again without an archive that
  # ended one.
  damaged_archive_cases "$group" | while read -r archive name; do
    [ -f "$E2E_TMP/damaged/$archive-$name.frame" ] || continue
    local cut offset
    cut=$(awk -v name="$name" -v archive="$archive" '$1 == "cut" && $2 == name && $3 == archive {print $5, $6}' \
      "$E2E_TMP/results")
    offset=$(awk -v name="$name" -v archive="$archive" '$1 == "offset" && $2 == name && $3 == archive {print $5, $6, $7}' \
      "$E2E_TMP/results")
    if [ "$offset" = "$cut 1" ] && grep -qw "${cut#* }" "$E2E_TMP/damaged/$archive-$name.pictures"; then
      echo "$archive in $name: the frame damage ends where the offset damage did" >> "$E2E_TMP/folded"
    else
      echo "$archive frame $name"
    fi
  done > "$E2E_TMP/plan"
  huge_again < "$E2E_TMP/results" >> "$E2E_TMP/plan"
  while [ -s "$E2E_TMP/plan" ]; do
    runs=$((runs + $(wc -l < "$E2E_TMP/plan")))
    local before
    before=$(wc -l < "$E2E_TMP/results")
    run_plan "$E2E_TMP/plan"
    tail -n +$((before + 1)) "$E2E_TMP/results" | huge_again > "$E2E_TMP/plan"
  done
  if [ -s "$E2E_TMP/bad" ]; then
    head -n 40 "$E2E_TMP/bad" >&2
    fail "$(wc -l < "$E2E_TMP/bad") of $runs damaged-archive runs did not end as they should"
  fi
  local folded=0
  [ ! -f "$E2E_TMP/folded" ] || folded=$(wc -l < "$E2E_TMP/folded")
  pass "$(damaged_archive_cases "$group" | awk '{print $1}' | tr '\n' ' ')cut short end with the archive error naming them; with wrong entry offsets, and their pictures huge or on a frame past their last, they are refused or survived ($runs runs; $folded frame damages end where the offset damage did)"
}

# ---- the cases: "ARCHIVE SCENARIO GROUP", each archive with the cheapest scenario that reads it ----
CASES='
FONTS.LBX menu start
MAINSCRN.LBX menu start
WIZARDS.LBX menu start
SPELLDAT.LBX menu start
VORTEX.LBX menu start
TERRSTAT.LBX menu start
MUSIC.LBX menu start
INTRO.LBX intro start
HALOFAM.LBX hall_of_fame start
NEWGAME.LBX new_game start
CITYNAME.LBX new_game start
TERRTYPE.LBX new_game start
TERRAIN.LBX main_screen start
MAPBACK.LBX main_screen start
MAIN.LBX main_screen start
BACKGRND.LBX main_screen start
BUILDDAT.LBX main_screen start
SOUNDFX.LBX main_screen start
UNITS1.LBX main_screen start
UNITS2.LBX main_screen start
ITEMS.LBX main_screen start
ITEMISC.LBX main_screen start
CITYSCAP.LBX main_screen start
UNITVIEW.LBX main_screen start
SPECIAL2.LBX main_screen start
HLPENTRY.LBX main_screen start
LOAD.LBX load_screen start
ARMYLIST.LBX city_list start
SPECIAL.LBX city_screen start
BUILDESC.LBX city_screen start
LISTDAT.LBX city_screen start
HELP.LBX city_screen start
SCROLL.LBX apprentice start
DESC.LBX apprentice start
BOOK.LBX spellbook_page start
RAROZ.LBX diplomacy start
LILWIZ.LBX diplomacy start
DIPLOMAC.LBX diplomacy start
MOODWIZ.LBX diplomacy start
DIPLOMSG.LBX diplomacy start
RELOAD.LBX lair turn
RESOURCE.LBX lair turn
ITEMPOW.LBX lair turn
ITEMDATA.LBX lair turn
PORTRAIT.LBX lair turn
SPELLSCR.LBX summon_hero turn
MONSTER.LBX summon_hero turn
NAMES.LBX summon_hero turn
HIRE.LBX summon_hero turn
EVENTMSG.LBX event turn
EVENTS.LBX event turn
WIZLAB.LBX mastery_won turn
SPLMASTR.LBX mastery_won turn
WIN.LBX mastery_won turn
SPELLOSE.LBX mastery_lost turn
LOSE.LBX mastery_lost turn
CONQUEST.LBX conquest turn
CMBTFX.LBX conquest turn
SPECFX.LBX earth_lore turn
NEWSOUND.LBX natures_cures turn
MESSAGE.LBX summoning_circle turn
CMBMAGIC.LBX battle battle
CMBTCITY.LBX battle battle
CHRIVER.LBX battle battle
CITYWALL.LBX battle battle
COMPIX.LBX battle battle
CMBGRASS.LBX battle battle
FIGURES3.LBX battle battle
CMBDESRT.LBX battle_desert battle
CMBMOUNT.LBX battle_mountain battle
CMBTUNDR.LBX battle_tundra battle
CMBGRASC.LBX battle_dudaze_grass battle
CMBDESRC.LBX battle_dudaze_desert battle
CMBMOUNC.LBX battle_dudaze_mountain battle
CMBTUNDC.LBX battle_dudaze_tundra battle
FIGURES1.LBX battle_desert battle
FIGURES2.LBX battle_desert battle
FIGURES4.LBX battle_mountain battle
FIGURES5.LBX battle_mountain battle
FIGURES6.LBX battle_tundra battle
FIGURES7.LBX battle_tundra battle
FIGURES8.LBX battle_dudaze_grass battle
FIGURES9.LBX battle_dudaze_grass battle
FIGURE10.LBX battle_dudaze_desert battle
FIGURE11.LBX battle_dudaze_desert battle
FIGURE12.LBX battle_dudaze_mountain battle
FIGURE13.LBX battle_dudaze_mountain battle
FIGURE14.LBX battle_dudaze_tundra battle
CMBTSND.LBX battle_melee window
WALLRISE.LBX battle_wall window
'
# Archives whose pictures are drawn in a scenario beyond the one that first reads them: the huge
# pictures run there too. "ARCHIVE SCENARIO GROUP".
SWEEP_CASES='
CITYSCAP.LBX city_screen start
'
sweep_cases() { awk -v group="$1" 'NF == 3 && $3 == group {print $1, $2}' <<< "$SWEEP_CASES"; }

# damaged_archive_cases GROUP|all: "ARCHIVE SCENARIO" lines.
damaged_archive_cases() {
  awk -v group="$1" 'NF == 3 && (group == "all" || $3 == group) {print $1, $2}' <<< "$CASES"
}

MAIN=("wait_screen Main_Screen 10s" "wait 10f")
QUIT=("wait 5f" "quit")
FIXTURES="$STANDIN/fixtures"
SAVES="$E2E_TMP/saves"
mkdir -p "$SAVES"

# patch_save SOURCE TARGET PYTHON: TARGET will be SOURCE changed by the Python statements, which see
# `save` (a bytearray), `L` (save_layout), i16/put16, `units` and `human_units` (offsets), square,
# set_tile and the values SS_KNOWN, STATUS_* and GE_SUPPRESS_MAGIC. Every unit of the human but the
# ones the statements put in `ready` is finished and on patrol, so the resumed game selects the
# ready stack and only the next-turn key ends the turn.
patch_save() {
  local n
  mkdir -p "$E2E_TMP/patches"
  n=$(find "$E2E_TMP/patches" -name '*.py' | wc -l)
  printf '%s\n%s\n' "$1" "$2" > "$E2E_TMP/patches/$n.files"
  printf '%s\n' "$3" > "$E2E_TMP/patches/$n.py"
}
# Writes every queued save; one Python for all of them keeps the set-up short.
apply_patches() {
  [ -d "$E2E_TMP/patches" ] || return 0
  python3 - "$E2E_TMP/patches" <<'PY'
import glob, os, struct, sys
import save_layout as L
STATUS_READY, STATUS_PATROL, STATUS_GOTO = 0, 1, 3  # Unit_Record.Status
SS_KNOWN = 2  # Player_Record.spells_list, spell s at s - 1
GE_SUPPRESS_MAGIC = 5  # Player_Record.Globals slot
for statements_file in sorted(glob.glob(os.path.join(sys.argv[1], "*.py"))):
    source, target = open(statements_file[:-3] + ".files").read().split("\n")[:2]
    save = bytearray(open(source, "rb").read())
    i16 = lambda at: struct.unpack_from("<h", save, at)[0]
    put16 = lambda at, value: struct.pack_into("<h", save, at, value)
    units = [L.unit(i) for i in range(i16(L.UNIT_COUNT))]
    human_units = [u for u in units if save[u + L.UNIT_OWNER] == 0]
    square = lambda u: tuple(save[L.UNIT_SQUARE.slice(u)])
    def set_tile(x, y, p, tile): put16(L.WORLD_MAPS + 2 * (p * L.PLANE_SQUARES + y * L.WORLD_WIDTH + x), tile)
    ready = []
    exec(open(statements_file).read())
    for u in human_units:
        if u not in ready:
            L.park_unit(save, (u - L.UNITS) // L.UNIT_SIZE)
    open(target, "wb").write(save)
PY
}

# Writes the damaged copies of each case's archive (from the scenario's own copy if it has one): cut
# short half-way, and with every entry starting half-way into itself, so that the header still fits
# the file and each entry read holds the wrong bytes; and, for an archive that holds pictures (an
# entry of the animation form whose frame offsets lie in order within it), every such picture
# 65,535 x 65,535 pixels, and every such picture on current frame 32,767, with the list of those
# entries (.pictures).
make_damaged_copies() {
  mkdir -p "$E2E_TMP/damaged"
  while read -r archive name; do
    local source="$STANDIN/$archive"
    [ ! -f "$SCENARIO_DIR/$name.data/$archive" ] || source="$SCENARIO_DIR/$name.data/$archive"
    echo "$source $E2E_TMP/damaged/$archive-$name"
  done | python3 -c '
import struct, sys
for line in sys.stdin:
    source, target = line.split()
    data = bytearray(open(source, "rb").read())
    open(target + ".cut", "wb").write(data[: max(512, len(data) // 2)])
    count = struct.unpack_from("<H", data, 0)[0]
    offsets = struct.unpack_from("<%dI" % (count + 1), data, 8)
    pictures = []
    for entry in range(count):
        start, end = offsets[entry], offsets[entry + 1]
        if end - start < 26:
            continue
        frames = struct.unpack_from("<H", data, start + 6)[0]
        table_end = 18 + 4 * (frames + 1)
        if frames == 0 or table_end > end - start:
            continue
        frame_offsets = struct.unpack_from("<%dI" % (frames + 1), data, start + 18)
        if frame_offsets[0] >= table_end and frame_offsets[-1] <= end - start and \
                all(a < b for a, b in zip(frame_offsets, frame_offsets[1:])):
            pictures.append(entry)
    damaged = bytearray(data)
    for entry in range(count):
        struct.pack_into("<I", damaged, 8 + 4 * entry, (offsets[entry] + offsets[entry + 1]) // 2)
    open(target + ".offset", "wb").write(damaged)
    if pictures:
        huge, frame = bytearray(data), bytearray(data)
        for entry in pictures:
            struct.pack_into("<HH", huge, offsets[entry], 0xFFFF, 0xFFFF)
            struct.pack_into("<H", frame, offsets[entry] + 4, 0x7FFF)
        open(target + ".huge", "wb").write(huge)
        open(target + ".frame", "wb").write(frame)
        open(target + ".pictures", "w").write(" ".join(map(str, pictures)) + "\n")
'
}

setup_start() {
  scenario menu "ZOLAN --headless" - "wait_screen Main_Menu_Screen 10s" "${QUIT[@]}"
  # Without ZOLAN the intro plays before the menu.
  scenario intro "--headless" - "wait_screen Main_Menu_Screen 60s" "${QUIT[@]}"
  scenario hall_of_fame "ZOLAN --headless" - "wait_screen Main_Menu_Screen 10s" "key h" \
    "wait_screen Hall_Of_Fame_Screen 5s" "${QUIT[@]}"
  local new_game
  mapfile -t new_game < <(grep -v '^#' "$TOLVA_SOURCE_DIR/tests/scenarios/new_game_preset.txt")
  scenario new_game "ZOLAN --headless --seed1 99" - "${new_game[@]}"
  scenario main_screen "ZOLAN --headless --continue" "$STANDIN/SAVE9.GAM" "${MAIN[@]}" "${QUIT[@]}"
  scenario load_screen "ZOLAN --headless --continue" "$STANDIN/SAVE9.GAM" "${MAIN[@]}" "key g" \
    "wait_screen Load_Screen 5s" "${QUIT[@]}"
  scenario city_list "ZOLAN --headless --continue" "$STANDIN/SAVE9.GAM" "${MAIN[@]}" "click 160 10" \
    "wait_screen Cities_Screen 5s" "${QUIT[@]}"
  # The capital's city screen, its production breakdown and a building's description.
  scenario city_screen "ZOLAN --headless --continue" "$FIXTURES/CAPITAL_HOUSING.GAM" "${MAIN[@]}" \
    "rclick 130 119" "wait_screen City_Screen 5s" "wait 10f" "click 100 63" "wait 10f" "click 300 5" "wait 10f" \
    "key c" "wait 20f" "click 30 37" "wait 20f" "${QUIT[@]}"
  # The apprentice's big book (F3).
  scenario apprentice "ZOLAN --headless --continue" "$STANDIN/SAVE9.GAM" "${MAIN[@]}" "fkey 3" "wait 20f" \
    "${QUIT[@]}"
  # The spellbook of a wizard who knows every spell, turned a page.
  patch_save "$STANDIN/SAVE9.GAM" "$SAVES/every_spell.gam" \
    "save[L.player(0) + L.PLAYER_SPELLS:L.player(0) + L.PLAYER_SPELLS + 214] = bytes([SS_KNOWN]) * 214"
  scenario spellbook_page "ZOLAN --headless --continue" "$SAVES/every_spell.gam" "${MAIN[@]}" "key s" \
    "wait_screen Spellbook_Screen 5s" "wait 5f" "key f" "wait 20f" "${QUIT[@]}"
  # Diplomacy through the first rival's gem on the magic screen.
  scenario diplomacy "ZOLAN --headless --continue" "$STANDIN/SAVE9.GAM" "${MAIN[@]}" "key m" \
    "wait_screen Magic_Screen 5s" "wait 5f" "click 44 26" "wait 40f" "${QUIT[@]}"
}

# An end of turn from the main screen; y answers the starvation question of the stand-in game.
END_TURN=("wait_screen Main_Screen 10s" "wait 3f" "next_turn" "wait 5f" "key y" "wait 100f")
# The spell the human finishes casting at the end of the turn, on the stand-in early game.
CAST_AT_TURN_END='
for p in range(1, 6):  # no rival suppresses magic
    save[L.player(p) + L.PLAYER_GLOBALS + GE_SUPPRESS_MAGIC] = 0
struct.pack_into("<hhh", save, L.player(0) + L.PLAYER_CASTING, 1, 100, SPELL)  # 1 of 100 left to pay
struct.pack_into("<h", save, L.player(0) + L.PLAYER_SKILL_LEFT, 100)
struct.pack_into("<h", save, L.player(0) + L.PLAYER_MANA, 5000)
'

setup_turn() {
  # An unguarded lair east of a stack of the human, with an item among its treasure.
  patch_save "$STANDIN/SAVE9.GAM" "$SAVES/lair.gam" "
occupied = {square(u) for u in units}
occupied |= {tuple(save[L.CITY_SQUARE.slice(L.city(c))]) for c in range(i16(L.CITY_COUNT))}
occupied |= {tuple(save[L.LAIR_SQUARE.slice(L.lair(k))]) for k in range(102)}
occupied |= {tuple(save[L.NODE_SQUARE.slice(L.node(k))]) for k in range(30)}
for k in range(6):
    occupied |= {(save[L.tower(k) + L.TOWER_WX], save[L.tower(k) + L.TOWER_WY], p) for p in (0, 1)}
landmass = lambda x, y, p: save[L.LANDMASSES + p * L.PLANE_SQUARES + y * L.WORLD_WIDTH + x]
x, y, p = next((x, y, p) for u in human_units for x, y, p in [square(u)]
               if x + 1 < L.WORLD_WIDTH and landmass(x, y, p) != 0 and landmass(x + 1, y, p) == landmass(x, y, p)
               and (x + 1, y, p) not in occupied)
ready = [u for u in human_units if square(u) == (x, y, p)]
for u in ready:
    save[u + L.UNIT_FINISHED], save[u + L.UNIT_STATUS] = 0, STATUS_READY
    save[u + L.UNIT_MOVES] = save[u + L.UNIT_MOVES_MAX]
lair = L.lair(next(k for k in range(102) if save[L.lair(k) + L.LAIR_INTACT] != 1))
save[lair:lair + L.LAIR_SIZE] = bytes(L.LAIR_SIZE)
save[L.LAIR_SQUARE.slice(lair)] = bytes([x + 1, y, p])
save[lair + L.LAIR_INTACT], save[lair + L.LAIR_TYPE] = 1, 8
struct.pack_into('<hh', save, lair + L.LAIR_LOOT, 300, 50)  # gold, mana
save[lair + L.LAIR_ITEM_COUNT] = 1
put16(lair + L.LAIR_ITEM_VALUES, 300)  # of value 300
struct.pack_into('<hhhh', save, L.player(0) + L.PLAYER_VAULT, -1, -1, -1, -1)  # an empty vault"
  scenario lair "ZOLAN --headless --continue" "$SAVES/lair.gam" "${MAIN[@]}" "right" "wait 40f" "click 319 199" \
    "wait 20f" "click 319 199" "wait 20f" "click 319 199" "wait 20f" "${QUIT[@]}"

  # Summon Hero cast from the spellbook by a wizard with mana and skill to spare.
  patch_save "$FIXTURES/COMBAT_CASTING.GAM" "$SAVES/summon_hero.gam" \
    "save[L.player(0) + L.PLAYER_SPELLS + 208 - 1] = SS_KNOWN"
  scenario summon_hero "ZOLAN --headless --continue" "$SAVES/summon_hero.gam" "${MAIN[@]}" "key s" \
    "wait_screen Spellbook_Screen 5s" "wait 5f" "click 90 37" "wait 60f" "click 160 100" "wait 30f" "${QUIT[@]}"

  # A world event chosen (the state word of the first world event) announces itself at the end of turn.
  patch_save "$STANDIN/SAVE9.GAM" "$SAVES/event.gam" "put16(L.EVENTS + 2 * 38, 1)"
  scenario event "ZOLAN --headless --continue" "$SAVES/event.gam" "${END_TURN[@]}" "${QUIT[@]}"

  # The Spell of Mastery completes: the human's wins, a rival's loses.
  patch_save "$STANDIN/SAVE1.GAM" "$SAVES/mastery.gam" ""
  scenario mastery_won "ZOLAN --headless --continue --patch som_casting" "$SAVES/mastery.gam" "${END_TURN[@]}" \
    "wait 300f" "${QUIT[@]}"
  patch_save "$STANDIN/SAVE1.GAM" "$SAVES/rival_mastery.gam" "
rival = L.player(1)
put16(rival + L.PLAYER_CASTING_SPELL, 213)  # the Spell of Mastery, paid in full
put16(rival + L.PLAYER_CASTING_COST, 0)
put16(rival + L.PLAYER_MANA, 30000)"
  scenario mastery_lost "ZOLAN --headless --continue" "$SAVES/rival_mastery.gam" "${END_TURN[@]}" "wait 300f" \
    "${QUIT[@]}"

  # The human's stack beside the first rival's fortress, emptied of defenders, takes it: the rival,
  # strong enough to come back, is banished and begins the Spell of Return.
  patch_save "$STANDIN/SAVE9.GAM" "$SAVES/conquest.gam" "
fortress = tuple(save[L.FORTRESS_SQUARE.slice(L.fortress(1))])
home = square(L.unit(i16(L.CURRENT_UNIT)))
for u in units:
    if square(u) == home:
        save[L.UNIT_SQUARE.slice(u)] = bytes([fortress[0] - 1, fortress[1], fortress[2]])
        ready.append(u)
    elif square(u) == fortress:
        save[L.UNIT_SQUARE.slice(u)] = bytes(home)
set_tile(fortress[0] - 1, fortress[1], fortress[2], 162)  # grassland
struct.pack_into(L.PLAYER_CASTING_SKILL.fmt, save, L.player(1) + L.PLAYER_CASTING_SKILL, 20000)
put16(L.player(1) + L.PLAYER_MANA, 1000)"
  scenario conquest "ZOLAN --headless --continue" "$SAVES/conquest.gam" "${MAIN[@]}" "right" "wait 100f" \
    "${QUIT[@]}"

  # Spells finished at the end of turn on a square or city: Earth Lore (10) on the map, Nature's
  # Cures (19) on the capital's units, and Summoning Circle (203) on the capital, which holds the
  # circle already (refused with a message).
  local spell
  for spell in "earth_lore 10 130 100" "natures_cures 19 130 119" "summoning_circle 203 130 119"; do
    set -- $spell
    patch_save "$STANDIN/SAVE1.GAM" "$SAVES/$1.gam" "SPELL = $2
$CAST_AT_TURN_END"
    scenario "$1" "ZOLAN --headless --continue" "$SAVES/$1.gam" "wait_screen Main_Screen 10s" "wait 3f" \
      "next_turn" "wait 60f" "click $3 $4" "wait 60f" "${QUIT[@]}"
  done
  # A spell's sound comes from NEWSOUND.LBX when its sound number is negative; the stand-in's are not.
  python3 - "$STANDIN/SPELLDAT.LBX" "$E2E_TMP/SPELLDAT.LBX" <<'PY'
import struct, sys
data = bytearray(open(sys.argv[1], "rb").read())
start = struct.unpack_from("<I", data, 8)[0]
count, size = struct.unpack_from("<HH", data, start)
SOUND = 30  # Spell_Data_Record.Sound
for spell in range(count):
    struct.pack_into("<h", data, start + 4 + size * spell + SOUND, -1)
open(sys.argv[2], "wb").write(data)
PY
  scenario_data natures_cures "$E2E_TMP/SPELLDAT.LBX"
}

# battle_save NAME TILE PLANE TYPES [PYTHON]: the save of a battle: the resumed stack of
# COMBAT_CASTING.GAM attacks the neutral unit east of it, on the given terrain tile and plane; with
# TYPES (unit types, as "1, 16"; - for none) the neutral unit is of the first type and units of the
# others stand with it. PYTHON changes it further.
battle_save() {
  local name=$1 tile=$2 plane=$3 types=$4
  [ "$types" != - ] || types=
  patch_save "$FIXTURES/COMBAT_CASTING.GAM" "$SAVES/$name.gam" "
home = square(L.unit(i16(L.CURRENT_UNIT)))
neutral = units[-1]
stack = [u for u in units[:-1] if square(u) == home]
for u in stack + [neutral]:
    save[u + L.UNIT_WP] = $plane
ready = stack
set_tile(save[stack[0] + L.UNIT_WX], save[stack[0] + L.UNIT_WY], $plane, 162)  # grassland
set_tile(save[neutral + L.UNIT_WX], save[neutral + L.UNIT_WY], $plane, $tile)
for k, unit_type in enumerate([$types]):
    at = L.unit(len(units) + k - 1)
    if k > 0:
        save[at:at + L.UNIT_SIZE] = save[neutral:neutral + L.UNIT_SIZE]
        put16(L.UNIT_COUNT, len(units) + k)
    save[at + L.UNIT_TYPE] = unit_type
${5:-}"
}
# battle_scenario NAME TILE PLANE TYPES: that battle, headless, ended once the combat screen shows.
battle_scenario() {
  battle_save "$@"
  scenario "$1" "ZOLAN --headless --continue" "$SAVES/$1.gam" "${MAIN[@]}" "right" \
    "wait_screen Combat_Screen 10s" "${QUIT[@]}"
}

# A unit type's figures are in FIGURES<n> (FIGURE<n> from 10) for n = type / 15 + 1: the type that
# reads FIGURES<n> (the battle scenario's own units read FIGURES3).
figures_type() { echo $((($1 - 1) * 15 + 1)); }
setup_battle() {
  # Tiles: 162 grassland, 165 desert, 164 mountain, 167 tundra. Each battle beyond the first holds
  # neutral units whose figures are in two more figure archives.
  battle_scenario battle 162 0 -
  battle_scenario battle_desert 165 0 "$(figures_type 1), $(figures_type 2)"
  battle_scenario battle_mountain 164 0 "$(figures_type 4), $(figures_type 5)"
  battle_scenario battle_tundra 167 0 "$(figures_type 6), $(figures_type 7)"
  battle_scenario battle_dudaze_grass 162 1 "$(figures_type 8), $(figures_type 9)"
  battle_scenario battle_dudaze_desert 165 1 "$(figures_type 10), $(figures_type 11)"
  battle_scenario battle_dudaze_mountain 164 1 "$(figures_type 12), $(figures_type 13)"
  battle_scenario battle_dudaze_tundra 167 1 "$(figures_type 14)"
}

# Battles in a window, where the game reads what it only shows: the melee sound of the first blow
# (sound effects are on in the game's own settings, and the sound is read with the dummy audio
# driver as with any other), and the stone wall rising from Wall of Stone cast from the combat book.
setup_window() {
  # The stack attacks the neutral unit and Auto fights the battle: the first blow struck sounds.
  battle_save battle_melee 162 0 -
  scenario battle_melee "ZOLAN --continue" "$SAVES/battle_melee.gam" "${MAIN[@]}" "right" \
    "wait_screen Combat_Screen 10s" "wait 5f" "key a" "wait_screen Main_Screen 30s" "${QUIT[@]}"
  scenario_window battle_melee
  # Wall of Stone (3) is cast only by the defender of a city, and only the human casts it: the
  # neutral unit of COMBAT_CASTING.GAM, beside a city of the human and on its way there, attacks it
  # at the end of the turn, and the human, who knows no other spell, casts it from the combat book
  # on a square of the battlefield.
  patch_save "$FIXTURES/COMBAT_CASTING.GAM" "$SAVES/battle_wall.gam" "
cities = [L.city(c) for c in range(i16(L.CITY_COUNT))]
occupied = {square(u) for u in units} | {tuple(save[L.CITY_SQUARE.slice(c)]) for c in cities}
x, y, p = next((x, y, p) for c in cities for x, y, p in [tuple(save[L.CITY_SQUARE.slice(c)])]
               if save[c + L.CITY_OWNER] == 0 and x + 1 < L.WORLD_WIDTH and (x + 1, y, p) not in occupied)
neutral = units[-1]
save[L.UNIT_SQUARE.slice(neutral)] = bytes([x + 1, y, p])
save[neutral + L.UNIT_DST_WX], save[neutral + L.UNIT_DST_WY], save[neutral + L.UNIT_STATUS] = x, y, STATUS_GOTO
set_tile(x + 1, y, p, 162)  # grassland
spells = L.PLAYER_SPELLS.slice(L.player(0))
save[spells] = bytes(1 if status == SS_KNOWN else status for status in save[spells])
save[L.player(0) + L.PLAYER_SPELLS + 3 - 1] = SS_KNOWN"
  scenario battle_wall "ZOLAN --continue" "$SAVES/battle_wall.gam" "wait_screen Main_Screen 10s" "wait 3f" \
    "next_turn" "wait 5f" "key y" "wait_screen Combat_Screen 20s" "wait 5f" "key s" "wait 20f" "click 90 37" \
    "wait 30f" "click 160 100" "wait 40f" "${QUIT[@]}"
  scenario_window battle_wall
}
