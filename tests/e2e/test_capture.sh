#!/usr/bin/env bash
# A headless windowed run with --capture writes raw RGB frames of what it shows: the engine's
# test page (shown by the Test screen) in the built-in palette (6-bit components times 4), and a description file.
# A capture that cannot be written says that it failed and ends the run with exit code 4.
source "$(dirname "$0")/lib.sh"
# On the real clock: recording, replay and capture keep their timing as a player's run does.
export TOLVA_SIMULATED_CLOCK=0

use_standin_data
mkdir -p "$CONFIG_DIR"
printf '[Video]\nstartup_window = windowed\n' > "$CONFIG_DIR/Tolva.ini"

CAP="$E2E_TMP/captures/run1"
run_tolva ZOLAN --headless --capture "$CAP" --capture-fps 10 --screen Test_Screen \
  --scenario "$TOLVA_SOURCE_DIR/tests/scenarios/test_page.txt"
expect_rc 0
INFO="$CAP/capture_info.txt"
RAW="$CAP/video_rgb24.raw"
[ -f "$INFO" ] || fail "no capture_info.txt"
[ -f "$RAW" ] || fail "no video_rgb24.raw"
expect_in_file "$INFO" "width=320"
expect_in_file "$INFO" "height=200"
expect_in_file "$INFO" "pixel_format=rgb24"
expect_in_file "$INFO" "fps=10"
expect_in_file "$INFO" "audio_file="
frames=$(sed -n 's/^frame_count=//p' "$INFO")
[ -n "$frames" ] && [ "$frames" -gt 0 ] || fail "frame_count is '$frames'"
size=$(stat -c %s "$RAW")
[ "$size" -eq $((frames * 192000)) ] || fail "video is $size bytes for $frames frames"
expect_in_file "$ERR" "[capture] started: dir='$CAP' fps=10"
expect_in_file "$ERR" "[capture] stopped: $frames frames at 10 fps"
expect_in_file "$LOG" "graphics: viewport -- window 1280x800, drawable 1280x800 pixels, integer, 16:10, whole-number scale 4, image at 0,0 size 1280x800"
[ "$(grep -c "graphics: viewport --" "$LOG")" -eq 1 ] || fail "the unchanged viewport was logged more than once"
pass "capture of $frames frames with its description"

# The last frame shows the test page: swatch i (20 x 12 pixels, 16 to a row) in colour i, and
# colour i is entry 2 of FONTS.LBX (palette 0) times 4.
python3 - "$RAW" "$frames" "$TOLVA_DATA_DIR/FONTS.LBX" <<'PY' || fail "the captured pixels are not the test page"
import struct, sys
raw, frames, fonts = sys.argv[1], int(sys.argv[2]), sys.argv[3]
lbx = open(fonts, "rb").read()
start, end = struct.unpack_from("<II", lbx, 8 + 2 * 4)
palette = lbx[start:start + 768]
with open(raw, "rb") as f:
    f.seek((frames - 1) * 192000)
    frame = f.read(192000)
def pixel(x, y):
    o = (y * 320 + x) * 3
    return tuple(frame[o:o + 3])
bad = 0
for i in range(256):
    for (dx, dy) in ((0, 0), (19, 11), (10, 6)):
        x, y = (i % 16) * 20 + dx, (i // 16) * 12 + dy
        want = tuple(c * 4 for c in palette[i * 3:i * 3 + 3])
        if pixel(x, y) != want:
            bad += 1
            if bad < 5:
                print("colour %d at %d,%d: %s, expected %s" % (i, x, y, pixel(x, y), want))
want15 = tuple(c * 4 for c in palette[45:48])
want4 = tuple(c * 4 for c in palette[12:15])
if pixel(300, 199) != want15 or pixel(0, 192) != want4:
    bad += 1
    print("bottom band", pixel(300, 199), pixel(0, 192))
sys.exit(1 if bad else 0)
PY
pass "the captured frame is the test page in palette 0"

# A two-level relative folder is created with its parent.
cd "$E2E_TMP"
run_tolva ZOLAN --headless --capture nested/deeper --capture-fps 5
expect_rc 0
[ -f "$E2E_TMP/nested/deeper/capture_info.txt" ] || fail "nested capture folder not made"
pass "a nested relative capture folder is created"

# Input metrics and the profile, both asked for by TOLVA_INPUT_METRICS=1, go to their own files.
mkdir -p "$E2E_TMP/metrics" && cd "$E2E_TMP/metrics"
TOLVA_INPUT_METRICS=1 run_tolva ZOLAN --headless
expect_rc 0
M="$E2E_TMP/metrics/tolva_input_metrics.fwv"
P="$E2E_TMP/metrics/tolva_perf.fwv"
[ -f "$M" ] || fail "no tolva_input_metrics.fwv"
[ -f "$P" ] || fail "no tolva_perf.fwv"
grep -q "^#meta backend=SDL2 video_driver=dummy scale=4 refresh=" <<<"$(head -1 "$M")" || fail "metrics header: $(head -1 "$M")"
grep -q "^#viewport after_idx=0 window=1280x800" "$M" || fail "no viewport line in the metrics"
rows=$(grep -c "^ *[0-9]" "$M")
[ "$rows" -gt 10 ] || fail "only $rows metrics rows"
grep -q "^#end rows=$rows$" <<<"$(tail -1 "$M")" || fail "metrics end line: $(tail -1 "$M")"
grep -q "^#meta backend=SDL2 build=Release perf_instrument=" <<<"$(head -1 "$P")" || fail "profile header"
grep -q "^#end drains=0 dropped=0" <<<"$(tail -1 "$P")" || fail "profile end line"
pass "input metrics ($rows rows) and the profile in separate files"

# Past the file size limit (150 KiB, less than a frame of 192,000 bytes, more than the run's log)
# every write of the video fails, and the sound's once it holds 150 KiB: whichever reaches the limit
# first (the sound does when the first frame comes late, on a busy machine) ends the capture before
# its first frame, said once, in the capture's own line. The same run names a TOLVA_INPUT_METRICS
# longer than a path may be, which neither the metrics nor the profile use.
FULL="$E2E_TMP/full"
LONG_METRICS="$E2E_TMP/$(printf 'm%.0s' {1..4200})"
printf '%s\n' "wait_screen Main_Menu_Screen" "wait 5f" "key q" > "$E2E_TMP/quit.txt"
RUN_WRAP=(bash -c 'ulimit -f 150 && exec "$@"' file-size-limit)
TOLVA_INPUT_METRICS="$LONG_METRICS" run_tolva ZOLAN --headless --capture "$FULL" --capture-fps 5 \
  --scenario "$E2E_TMP/quit.txt"
RUN_WRAP=()
expect_rc 4
said=$(grep -F "File too large" "$ERR") || fail "the failed write was not said: $(cat "$ERR")"
[ "$(printf '%s\n' "$said" | wc -l)" -eq 1 ] || fail "the failed write was not said once: $(cat "$ERR")"
[ "$said" = "[capture] failed at frame 0: writing \"$FULL/video_rgb24.raw\" failed: File too large; capture stopped, '$FULL' does not hold it whole" ] ||
  [ "$said" = "[capture] failed at frame 0: writing \"$FULL/audio.wav\" failed: File too large; capture stopped, '$FULL' does not hold it whole" ] ||
  fail "the failed write was said as: $said"
expect_not_in_file "$ERR" "[capture] stopped:"
expect_in_file "$LOG" "capture: failed; \"$FULL\" does not hold the capture whole"
pass "a capture that cannot be written fails the run with exit code 4, said once"
expect_in_file "$ERR" "Tolva: TOLVA_INPUT_METRICS is longer than the 4095 characters a path may have: ignored, no profile is written"
expect_in_file "$ERR" "Tolva: TOLVA_INPUT_METRICS is longer than the 4095 characters a path may have: ignored, no input metrics are written"
pass "a TOLVA_INPUT_METRICS too long is named on standard error"

# A pipe under the sound's name, beside the frames and the description of an earlier capture: the
# capture cannot be whole and does not start, said once; the earlier one is left as it was, and the
# pipe as it is, with nothing waiting on it. In the same run TOLVA_PERF names a pipe and
# TOLVA_INPUT_METRICS a folder: each is left as it is and refused by name, and the game goes on.
PIPED="$E2E_TMP/piped"
mkdir -p "$PIPED"
cp "$RAW" "$INFO" "$PIPED/"
mkfifo "$PIPED/audio.wav" "$E2E_TMP/perf.pipe"
mkdir -p "$E2E_TMP/metrics.folder"
TOLVA_PERF="$E2E_TMP/perf.pipe" TOLVA_INPUT_METRICS="$E2E_TMP/metrics.folder" \
  run_tolva ZOLAN --headless --capture "$PIPED" --scenario "$E2E_TMP/quit.txt"
expect_rc 4
expect_in_file "$ERR" "[capture] \"$PIPED/audio.wav\" is not a regular file (a named pipe); it is left as it is"
[ "$(grep -c "^\[capture\]" "$ERR")" -eq 1 ] || fail "the refused capture was not said once: $(cat "$ERR")"
expect_in_file "$LOG" "capture: not started in \"$PIPED\": \"$PIPED/audio.wav\" is not a regular file (a named pipe); it is left as it is"
cmp -s "$RAW" "$PIPED/video_rgb24.raw" && cmp -s "$INFO" "$PIPED/capture_info.txt" ||
  fail "the earlier capture was not left as it was"
expect_in_file "$ERR" "Tolva: could not write \"$E2E_TMP/perf.pipe\": \"$E2E_TMP/perf.pipe\" is not a regular file (a named pipe); it is left as it is"
expect_in_file "$ERR" "Tolva: could not write \"$E2E_TMP/metrics.folder\": \"$E2E_TMP/metrics.folder\" is not a regular file (a folder); it is left as it is"
expect_in_file "$LOG" "Main_Menu_Screen: entry 3 chosen, next screen 13"
[ -p "$PIPED/audio.wav" ] && [ -p "$E2E_TMP/perf.pipe" ] && [ -d "$E2E_TMP/metrics.folder" ] ||
  fail "what stood under a name was written over"
pass "a capture refused for its sound leaves an earlier one; pipes and folders under the files' names are left and named"

# A rate the capture cannot keep (one that would wrap here; the unit tests hold the other kinds)
# refuses the run before anything is captured.
run_tolva ZOLAN --headless --capture "$E2E_TMP/rate" --capture-fps 99999999999
expect_rc 1
expect_in_file "$ERR" "Tolva: --capture-fps \"99999999999\" is not a whole number of frames a second from 1 to 1000; nothing is captured"
[ ! -e "$E2E_TMP/rate" ] || fail "a capture at --capture-fps 99999999999 was made"
pass "--capture-fps out of range is refused by name"

# A folder's name longer than a name may be is said with the reason.
LONG_NAME="$E2E_TMP/$(printf 'c%.0s' {1..300})"
run_tolva ZOLAN --headless --capture "$LONG_NAME" --scenario "$E2E_TMP/quit.txt"
expect_rc 4
expect_in_file "$ERR" "[capture] cannot make the folder '$LONG_NAME': making \"$LONG_NAME\" failed: File name too long"
pass "a capture folder whose name is too long is said with the reason"
