# Shared by the benchmark scripts (source it from bash): the build of the programs, a work folder
# removed at the end, and the settings of a benchmark machine. Sets `repo` on sourcing.

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Builds quorin-cli and os2ini in the folder $1 with the CMake build type $2; sets `cli` and
# `os2ini`.
bench_build() {
    cmake -S "$repo" -B "$1" -G Ninja -DCMAKE_BUILD_TYPE="$2" >/dev/null
    cmake --build "$1" --target quorin-cli os2ini >/dev/null
    cli=$1/bin/quorin-cli
    os2ini=$1/bin/os2ini
}

# Makes a temporary folder named after $1 and sets `work` to it; it is removed when the script
# exits (made writable first: a delete benchmark may leave read-only files).
bench_work() {
    work=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX")
    trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
}

# The lines of a boot drive's CONFIG.SYS that give the path and the user profile.
boot_config_lines() {
    printf 'SET PATH=C:\\OS2;C:\\;\r\nSET USER_INI=C:\\OS2\\OS2.INI\r\n'
}

# The settings of a benchmark machine: QUORIN.INI in the folder $1 names the program directory
# $2 (an OS/2 path); the settings file $3 there asks for snapshot version $4 and selects the
# drives of the map $5 (32-bit little-endian hex: 08000000 is D:, 0c000000 C: and D:) in full
# mode; the other options are those a first run writes.
bench_settings() {
    local cwd=$1 program=$2 settings=$3 version=$4 drivemap=$5
    "$os2ini" set "$cwd/QUORIN.INI" Path programPath "$program"
    "$os2ini" set --hex "$settings" Program Version "$(printf '%02x00' "$version")"
    local option
    for option in Askfordelete:01000000 Quickscan:00000000 "Drivemap:$drivemap" Delete:00000000 \
        Alldrives:00000000; do
        "$os2ini" set --hex "$settings" Optionen "${option%%:*}" "${option#*:}"
    done
}
