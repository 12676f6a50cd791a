#!/usr/bin/env bash
# --seed1 reaches the engine: it is read, logged, and replaces the clock seed at engine start.
source "$(dirname "$0")/lib.sh"

use_standin_data
run_tolva ZOLAN --headless --seed1 0x10
expect_rc 0
expect_in_file "$LOG" "[ORV2] CLI: --seed1 16 (0x00000010)"
expect_in_file "$LOG" "[RNG] Randomize() called  timer=0x"
expect_in_file "$LOG" "[RNG] Set_Random_Seed(0x00000010 = 16)"
# The clock seeding comes first, then the command-line seed replaces it.
randomize=$(grep -n -m 1 -F "[RNG] Randomize() called" "$LOG" | cut -d: -f1)
seeded=$(grep -n -m 1 -F "[RNG] Set_Random_Seed(0x00000010 = 16)" "$LOG" | cut -d: -f1)
[ "$randomize" -lt "$seeded" ] || fail "the command-line seed was set before the clock seed"
pass "--seed1 0x10 is logged and seeds the generator after Randomize"

run_tolva ZOLAN --headless --seed2 0x20 --seed1
expect_rc 0
expect_in_file "$LOG" "[ORV2] CLI: --seed2 32 (0x00000020)"
expect_not_in_file "$LOG" "[ORV2] CLI: --seed1"
expect_not_in_file "$LOG" "Set_Random_Seed(0x"
pass "--seed2 alone leaves engine start on the clock seed; a trailing --seed1 is ignored"
