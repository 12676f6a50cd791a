#!/usr/bin/env bash
# Damaged archives read by what a turn brings: a lair's treasure, a summoned hero, a world event,
# the Spell of Mastery won and lost, a wizard conquered, spells finished on the map.
# Each, cut short, ends the run with the archive error naming it; with wrong entry offsets it is
# refused or survived, never a crash (damaged_archives_lib.sh).
source "$(dirname "$0")/damaged_archives_lib.sh"
run_damaged_archive_group turn
