#!/bin/sh
# Starts Quorin (build/bin/quorin, or the build folder given as $1). With a drive table of your
# own (OS2_DRIVES) it starts in the current directory. Without one it runs on the demo machine
# under ${XDG_DATA_HOME:-~/.local/share}/quorin, made on first use: drive C: with a CONFIG.SYS
# (SET PATH, USER_INI, SYSTEM_INI), C:\OS2 with empty live profiles, and the program directory
# C:\QUORIN with QUORIN.INI and the help file; Quorin starts there, beside its QUORIN.INI.
set -eu
repo=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
case $build in
/*) bin=$build/bin ;;
*) bin=$repo/$build/bin ;;
esac

if [ -n "${OS2_DRIVES:-}" ]; then
    exec "$bin/quorin"
fi

drive_c=${XDG_DATA_HOME:-$HOME/.local/share}/quorin/drive_c
program_dir=$drive_c/QUORIN

# An empty profile: one entry written and removed again.
empty_profile() {
    "$bin/os2ini" set "$1" Quorin demo x
    "$bin/os2ini" delete "$1" Quorin
}

if [ ! -e "$program_dir/QUORIN.INI" ]; then
    echo "Quorin: making the demo machine in $drive_c"
    mkdir -p "$drive_c/OS2/SYSTEM" "$program_dir"
    printf 'SET PATH=C:\\OS2;C:\\OS2\\SYSTEM;C:\\QUORIN\r\nSET USER_INI=C:\\OS2\\OS2.INI\r\nSET SYSTEM_INI=C:\\OS2\\OS2SYS.INI\r\n' \
        >"$drive_c/CONFIG.SYS"
    [ -e "$drive_c/OS2/OS2.INI" ] || empty_profile "$drive_c/OS2/OS2.INI"
    [ -e "$drive_c/OS2/OS2SYS.INI" ] || empty_profile "$drive_c/OS2/OS2SYS.INI"
    # In lower case, as the walker spells paths, so that a scan leaves the work files out.
    "$bin/os2ini" set "$program_dir/QUORIN.INI" Path programPath 'c:\quorin'
    "$bin/os2ini" set --hex "$program_dir/QUORIN.INI" Program Version 0a00
fi
# The help file follows the program's build, so it is put in place at every start.
cp "$repo/src/resources/Quorin.HLP" "$program_dir/Quorin.HLP"

cd "$program_dir"
exec "$bin/quorin"
