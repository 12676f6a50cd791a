#!/usr/bin/env bash
# Damaged archives read only while a window shows a battle: the melee sounds and the rising wall of
# Wall of Stone, in a real window on a virtual display (Xvfb).
# Each, cut short, ends the run with the archive error naming it; with wrong entry offsets it is
# refused or survived, never a crash (damaged_archives_lib.sh).
source "$(dirname "$0")/damaged_archives_lib.sh"
run_damaged_archive_group window
