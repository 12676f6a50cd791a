#!/usr/bin/env bash
# Damaged archives read by what a turn brings: a lair's treasure, a summoned hero, a world event, the
# Spell of Mastery won and lost, a wizard conquered, spells finished on the map: each, cut short or
# with a wild entry offset, ends the run with the archive error naming it (damaged_archives_lib.sh).
source "$(dirname "$0")/damaged_archives_lib.sh"
run_damaged_archive_group turn
