#!/usr/bin/env bash
# Damaged archives read by a battle: its panel and city pictures, the battlefield of each terrain
# on both planes, and the figures of each figure archive.
# Each, cut short, ends the run with the archive error naming it; with wrong entry offsets it is
# refused or survived, never a crash (damaged_archives_lib.sh).
source "$(dirname "$0")/damaged_archives_lib.sh"
run_damaged_archive_group battle
