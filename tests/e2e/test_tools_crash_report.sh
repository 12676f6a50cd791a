#!/usr/bin/env bash
# A developers' tool that crashes (SIGSEGV or SIGABRT) while its standard error is a full pipe
# nobody reads ends by the signal by itself, its log ending with the crash at FATAL. Each tool is
# given a file it cannot read or write, so that it comes to say so on standard error after its log
# has started and waits there, where the pipe holds it: the signal goes to the tool's own process
# once it waits in a write to standard error.
source "$(dirname "$0")/lib.sh"
use_standin_data
build="${TOLVA_BUILD_DIR:?TOLVA_BUILD_DIR must name the build folder}"
touch "$E2E_TMP/a_file"

FIFO="$E2E_TMP/stderr.fifo"
mkfifo "$FIFO"
exec 7<>"$FIFO" # the pipe's reader, which never reads
fill_pipe

# Whether the process PID is alive (neither gone nor a zombie).
running() { case "$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null)" in "" | Z) return 1 ;; esac; }
# Whether PID waits in a system call on standard error (its first argument, fd 2).
waits_on_stderr() { [ "$(awk '{print $2}' "/proc/$1/syscall" 2>/dev/null)" = "0x2" ]; }

while IFS='|' read -r tool args; do
  read -r -a argv <<<"$args"
  name=${tool##*/}
  for signal in SEGV ABRT; do
    rm -rf "$LOG_DIR"
    set +e
    "$build/$tool" "${argv[@]}" </dev/null >"$E2E_TMP/stdout" 2>"$FIFO" 7<&- &
    pid=$!
    for _ in $(seq $((E2E_RUN_LIMIT * 10))); do
      if waits_on_stderr "$pid" || ! running "$pid"; then break; fi
      sleep 0.1
    done
    waits_on_stderr "$pid" || { kill -KILL "$pid" 2>/dev/null; fail "$name never waited on its standard error"; }
    kill -s "$signal" "$pid"
    # A crash path that waits on standard error is failed here, in seconds.
    for _ in $(seq 300); do running "$pid" && sleep 0.1 || break; done
    ! running "$pid" || kill -KILL "$pid"
    wait "$pid"
    rc=$?
    set -e
    number=$(kill -l "$signal")
    [ "$rc" -eq $((128 + number)) ] ||
      fail "$name: exit code $rc after SIG$signal with standard error a full pipe, expected $((128 + number))"
    log="$LOG_DIR/${name}_log_new.txt"
    [ -f "$log" ] || fail "$name wrote no log of its own ($log)"
    [ "$(grep -c "SIG$signal" "$log")" -eq 1 ] && grep -q "\] \[FATAL\] \[CRASH\] SIG$signal$" "$log" ||
      fail "$name's log does not hold its one crash line at FATAL: $(tail -n 3 "$log")"
  done
  pass "$name ends by SIGSEGV and SIGABRT with standard error a full pipe, the crash line in its log"
done <<TOOLS
tolva_worldgen|--seed 1 --landsize 0 --magic 1 --difficulty 0 --opponents 1 --wizard 0 --race 0 --banner 0 --out $E2E_TMP/no_folder/world.gam
tolva_battlefield|--load $E2E_TMP/no_save.gam --x 20 --y 15 --plane 0 --out $E2E_TMP/field.txt
tolva_font_samples|$E2E_TMP/no_fonts.lbx $E2E_TMP/no_combinations.txt $E2E_TMP 1 text
tools/standin/tolva_standin|$E2E_TMP/a_file/inner
TOOLS
exec 7<&-
