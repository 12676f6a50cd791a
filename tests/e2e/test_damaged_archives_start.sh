#!/usr/bin/env bash
# Damaged archives read on the way to the main menu, by the intro, a new game, the hall of fame, the
# main screen and the screens it opens.
# Each, cut short, ends the run with the archive error naming it; with wrong entry offsets it is
# refused or survived, never a crash (damaged_archives_lib.sh).
source "$(dirname "$0")/damaged_archives_lib.sh"
run_damaged_archive_group start
