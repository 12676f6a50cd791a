#!/usr/bin/env bash
# An archive picture takes its colours from its own palette block, whatever bytes 10-13 of its
# header hold (in a streamed animation's header copy they name where its body lies): the Hall of
# Fame's background with byte 10 at 1 and its colour 18 made (63, 1, 62) shows its background in
# that colour, in a windowed headless run captured frame by frame.
source "$(dirname "$0")/lib.sh"
use_standin_data

python3 - "$TOLVA_DATA_DIR/HALOFAM.LBX" <<'PY'
import struct, sys
path = sys.argv[1]
data = bytearray(open(path, "rb").read())
start = struct.unpack_from("<I", data, 8)[0]
info = start + struct.unpack_from("<H", data, start + 14)[0]
colours, first, count = struct.unpack_from("<HHH", data, info)
assert first <= 18 < first + count, "the background's palette block holds no colour 18"
data[start + colours + 3 * (18 - first):start + colours + 3 * (19 - first)] = bytes([63, 1, 62])
data[start + 10:start + 14] = bytes([1, 1, 0, 0])  # streamed, at the start of the area's page 1
open(path, "wb").write(data)
PY
mkdir -p "$CONFIG_DIR"
printf '[Video]\nstartup_window = windowed\n' >"$CONFIG_DIR/Tolva.ini"
printf '%s\n' "wait_screen Main_Menu_Screen 10s" "key h" "wait_screen Hall_Of_Fame_Screen 5s" "wait 10f" quit \
  >"$E2E_TMP/scenario.txt"

CAP="$E2E_TMP/capture"
run_tolva ZOLAN --headless --capture "$CAP" --capture-fps 10 --scenario "$E2E_TMP/scenario.txt"
expect_rc 0
frames=$(sed -n 's/^frame_count=//p' "$CAP/capture_info.txt")
[ -n "$frames" ] && [ "$frames" -gt 0 ] || fail "frame_count is '$frames'"
python3 - "$CAP/video_rgb24.raw" "$frames" <<'PY' || fail "no frame shows the background in its own colour 18"
import sys
raw, frames = sys.argv[1], int(sys.argv[2])
want = bytes([63 * 4, 1 * 4, 62 * 4])
most = 0
with open(raw, "rb") as f:
    for _ in range(frames):
        frame = f.read(192000)
        most = max(most, sum(1 for o in range(0, len(frame), 3) if frame[o:o + 3] == want))
print("most pixels of colour 18 in a frame: %d" % most)
sys.exit(0 if most > 320 * 100 else 1)
PY
pass "the Hall of Fame's background with byte 10 set shows its own colours"
