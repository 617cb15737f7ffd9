# shellcheck shell=bash
# Shared by run.sh and offline.sh (source it from bash): a fixture machine per cycle, the
# save-install-find-delete cycle through quorin-cli with and without Backup, and its report.
# An installer NAME is two functions the sourcing script defines: prepare_NAME DRIVE puts the old
# content the installer will share folders with on the drive, install_NAME DRIVE installs into it.
# Settings: BIN (build/bin of the repo; build it with `make programs`), KEEP=1 keeps the work
# folder, TMPDIR.

real=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$real/../common.sh"
bin=${BIN:-$repo/build/bin}
cli=$bin/quorin-cli
os2ini=$bin/os2ini
results=()

check_programs() {
    if [ ! -x "$cli" ] || [ ! -x "$os2ini" ]; then
        echo "no quorin-cli and os2ini in $bin: build them first (make programs)" >&2
        exit 2
    fi
}

now_ms() {
    date +%s%3N
}

# Sets the array quorin to the command that runs quorin-cli in the program directory of the
# machine $1 (a command, not a function, so that time(1) can run it).
quorin_in() {
    quorin=(env -C "$1/host/c/QUORIN" OS2_DRIVES="C:=$1/host/c" OS2_BOOTDRIVE=C "$cli")
}

# Runs quorin-cli $2... on the machine $1 with its output in $1/$2.txt; stops the script, showing
# that output, when the step fails: the figures after it would mean nothing.
qcli() {
    local m=$1 step=$2
    quorin_in "$m"
    shift
    "${quorin[@]}" "$@" >"$m/$step.txt" 2>"$m/$step-messages.txt" || {
        echo "quorin-cli $* failed:" >&2
        cat "$m/$step-messages.txt" >&2
        exit 2
    }
}

# Runs the command $2... and sets ${1}_ms to its wall time and ${1}_cpu_ms to its user and system
# time (children included); sets ${1}_status to its exit status and returns 0.
timed() {
    local name=$1 start status=0
    shift
    start=$(now_ms)
    /usr/bin/time -f '%U %S' -o "$work/cpu.txt" "$@" || status=$?
    printf -v "${name}_ms" %d $(($(now_ms) - start))
    # time(1) puts a line about a non-zero exit status before its figures.
    printf -v "${name}_cpu_ms" %d "$(tail -n 1 "$work/cpu.txt" | awk '{ printf "%d", ($1 + $2) * 1000 }')"
    printf -v "${name}_status" %d "$status"
}

# A machine in $1: host/c is drive C: with CONFIG.SYS, the live profiles in \OS2 and the program
# directory \QUORIN (made by `init`, as a user would); host/outside is a folder beside the drive,
# the target of the old and new links that leave the drive, so that a delete following such a
# link would show as a touched old entry. $2 = 1 turns Backup on.
make_machine() {
    local m=$1 backup=$2
    mkdir -p "$m/host/c/OS2" "$m/host/c/QUORIN" "$m/host/outside/folder"
    echo canary >"$m/host/outside/folder/canary"
    {
        boot_config_lines
        printf 'SET SYSTEM_INI=C:\\OS2\\OS2SYS.INI\r\n'
    } >"$m/host/c/CONFIG.SYS"
    "$os2ini" set "$m/host/c/OS2/OS2.INI" PM_Workplace:Location Desktop '<WP_DESKTOP>' >/dev/null
    "$os2ini" set "$m/host/c/OS2/OS2SYS.INI" PM_National iCountry 49 >/dev/null
    qcli "$m" init --drives C
    # Set either way: a new program directory starts with Backup on.
    "$os2ini" set --hex "$m/host/c/QUORIN/QUORIN.INI" Erweitert Backup "0${backup}000000" >/dev/null
}

# A tree in $1 with the traits of real installations that a cycle has to handle: dot-files and
# dot-folders, names that differ only in letter case, symbolic links (relative, dangling, to a
# folder, out of the drive to $2), 0755 programs, a 0600 file, names with blanks, '*', '?', bytes
# that are not UTF-8 and a backslash, a FIFO; then $3 plain files in ten deep folders, for bulk (in
# a folder of its own: inside a twin folder every one of them would count as a twin).
odd_tree() {
    local d=$1 outside=$2 bulk=$3
    mkdir -p "$d/.github/workflows" "$d/node_modules/.bin" "$d/lib" "$d/Lib" "$d/src/deep/er/and"
    printf 'name: ci\n' >"$d/.github/workflows/ci.yml"
    printf 'root = true\n' >"$d/.editorconfig"
    printf '#!/bin/sh\necho tool\n' >"$d/lib/tool"
    chmod 0755 "$d/lib/tool"
    ln -s ../../lib/tool "$d/node_modules/.bin/tool"
    printf 'token\n' >"$d/.npmrc"
    chmod 0600 "$d/.npmrc"
    printf 'upper\n' >"$d/README"
    printf 'lower\n' >"$d/readme"
    printf 'twin folder\n' >"$d/Lib/index.js"
    ln -s missing-target "$d/dangling"
    ln -s src/deep "$d/deep-folder-link"
    ln -s "$outside/folder" "$d/outside-link"
    printf 'blanks\n' >"$d/name with blanks.txt"
    printf 'star\n' >"$d/star*.txt"
    printf 'question\n' >"$d/what?.txt"
    printf 'latin-1\n' >"$d/$(printf 'gr\xfc\xdfe')"
    printf 'backslash\n' >"$d/back\\slash.txt"
    mkfifo "$d/pipe"
    local i
    for ((i = 0; i < bulk; i++)); do
        local folder=$d/src/deep/er/and/part$((i % 10))
        mkdir -p "$folder"
        printf 'file %d\n' "$i" >"$folder/module$i.js"
    done
}

# The old content every machine has: an odd tree the delete must leave alone.
old_content() {
    local m=$1
    odd_tree "$m/host/c/OLD" "$m/host/outside" 20
}

list_tree() {
    python3 "$real/trees.py" list "$1/host" "$1/$2.json" --skip c/QUORIN
}

# `rm -rf` of the new top-level entries of the installation, on a copy of the installed host tree
# (cp -a keeps links, FIFOs and modes): the time to compare the delete with. Sets rm_ms and
# rm_cpu_ms.
time_rm() {
    local m=$1
    python3 "$real/trees.py" new "$m/before.json" "$m/installed.json" "$m/new-top.txt"
    cp -a "$m/host" "$m/copy"
    sync
    timed rm env -C "$m/copy" xargs -0 -r -a "$m/new-top.txt" rm -rf --
    chmod -R u+w "$m/copy"
    rm -rf "$m/copy"
}

# Status 1 is a step that ran and reported errors (what the figures count); anything above it means
# the step did not run at all, and the figures would be empty.
must_have_run() {
    if [ "$2" -gt 1 ]; then
        echo "quorin-cli $1 did not run (exit status $2):" >&2
        cat "$3" >&2
        exit 2
    fi
}

# One cycle of the installer $1 on a fresh machine, Backup on when $2 is 1; its figures go to
# $work/$1-plain.json or $work/$1-backup.json.
cycle() {
    local name=$1 backup=$2
    local label=$name-plain
    [ "$backup" = 1 ] && label=$name-backup
    local m=$work/$label
    echo "== $label" >&2
    make_machine "$m" "$backup"
    old_content "$m"
    "prepare_$name" "$m/host/c"
    qcli "$m" save
    list_tree "$m" before
    "install_$name" "$m/host/c" >"$m/install.txt" 2>&1 ||
        { echo "installer $name failed:" >&2; cat "$m/install.txt" >&2; exit 2; }
    list_tree "$m" installed
    qcli "$m" find
    local delete_ms delete_cpu_ms delete_status rm_ms rm_cpu_ms
    local restore_ms=0 restore_cpu_ms=0 restore_status=0
    time_rm "$m"
    sync
    quorin_in "$m"
    timed delete "${quorin[@]}" delete --yes >"$m/delete.txt" 2>&1
    must_have_run delete "$delete_status" "$m/delete.txt"
    list_tree "$m" deleted
    if [ "$backup" = 1 ]; then
        timed restore "${quorin[@]}" restore >"$m/restore.txt" 2>&1
        must_have_run restore "$restore_status" "$m/restore.txt"
        list_tree "$m" restored
    fi
    printf '{"backup": %d, "delete_ms": %d, "delete_cpu_ms": %d, "delete_status": %d,
        "rm_ms": %d, "rm_cpu_ms": %d, "restore_ms": %d, "restore_cpu_ms": %d,
        "restore_status": %d}\n' "$backup" "$delete_ms" "$delete_cpu_ms" "$delete_status" \
        "$rm_ms" "$rm_cpu_ms" "$restore_ms" "$restore_cpu_ms" "$restore_status" >"$m/times.json"
    python3 "$real/trees.py" result "$m" "$work/$label.json"
    results+=("$work/$label.json")
}

# Both cycles of the installer $1 and its table, titled $2.
installer() {
    local name=$1 title=$2
    cycle "$name" 0
    cycle "$name" 1
    python3 "$real/trees.py" table "$title" "$work/$name-plain.json" "$work/$name-backup.json"
}

# The total of every cycle run; the exit status of the script.
report_total() {
    local status=0
    python3 "$real/trees.py" total "${results[@]}" || status=$?
    if [ "${KEEP:-}" = 1 ]; then
        trap - EXIT
        echo "work folder kept: $work" >&2
    fi
    return "$status"
}
