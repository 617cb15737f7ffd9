#!/usr/bin/env bash
# The cycle of run.sh without a network, sized for CI: the "installer" writes an odd tree (the
# traits of the real installations: dot-entries, case twins, links of every kind, 0755 and 0600
# files, names with blanks, '*', '?', a backslash and bytes that are not UTF-8, a FIFO) into a new
# folder of the drive and drops new entries into old folders, beside old names of another case.
# Prints one table (plain and Backup) and the total; exit status 1 when the delete left an entry
# or touched an old one. Settings: FILES (plain files for bulk, 300), BIN, KEEP=1 (cycle.sh).
set -euo pipefail

source "$(dirname "$0")/cycle.sh"
files=${FILES:-300}

prepare_odd() {
    :
}

install_odd() {
    local drive=$1
    odd_tree "$drive/PROJECT" "$(dirname "$drive")/outside" "$files"
    # New entries in old folders, one of them a name the old folder holds in another case.
    printf 'new plugin\n' >"$drive/OLD/src/plugin.js"
    printf 'new workflow\n' >"$drive/OLD/.github/workflows/release.yml"
    printf 'new twin\n' >"$drive/OLD/ReadMe"
    mkdir "$drive/OLD/.cache"
    ln -s ../README "$drive/OLD/.cache/readme-link"
}

check_programs
bench_work quorin-bench-real-offline
installer odd "offline: odd tree of $files files and every trait"
report_total
