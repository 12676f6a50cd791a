#!/usr/bin/env bash
# A headless script that ends with `end` leaves a game nobody drives: from there it goes on as a
# headless run no script drove, whose main menu and main screen give up after their idle and end
# the program; its recording replays to the same end.
source "$(dirname "$0")/lib.sh"
use_standin_data

# A hang here would wait out the limit of every run: these end in seconds.
E2E_RUN_LIMIT=120
for where in menu main; do
  case $where in
    menu) start=() screen=Main_Menu_Screen gives_up="Main_Menu_Screen: unattended headless run; quitting" ;;
    main) start=(--continue) screen=Main_Screen gives_up="Main_Screen: unattended headless run; quitting" ;;
  esac
  printf '%s\n' "wait_screen $screen 20s" "wait 5f" "end" >"$E2E_TMP/end_$where.txt"
  run_tolva ZOLAN --headless "${start[@]}" --record "$E2E_TMP/end_$where.kpz" --scenario "$E2E_TMP/end_$where.txt"
  expect_rc 0
  expect_in_file "$LOG" "end — Automation Driver stopped"
  expect_in_file "$LOG" "$gives_up"
  run_tolva ZOLAN --headless "${start[@]}" --replay "$E2E_TMP/end_$where.kpz"
  expect_rc 0
  expect_in_file "$LOG" "=== PERFECT MATCH"
done
pass "a headless script ended by 'end' leaves a run that ends by itself, and replays to the same end"
