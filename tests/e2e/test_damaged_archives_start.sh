#!/usr/bin/env bash
# DESC
source "$(dirname "$0")/damaged_archives_lib.sh"
run_damaged_archive_group start
