#!/bin/sh
# Starts Quorin (build/bin/quorin, or the build folder given as $1). With a drive table of your
# own (OS2_DRIVES, or the QUORIN.DRV that `quorin-cli init --map` stored there) it starts in the
# program directory $QUORIN_DIR (default: the current directory), which must hold QUORIN.INI:
# `quorin-cli init` makes an empty folder of a drive one.
# Without one it runs on the demo machine under ${XDG_DATA_HOME:-~/.local/share}/quorin, which
# Quorin makes on first use (quorin-demo-install --reset makes it anew).
set -eu
repo=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
case $build in
/*) bin=$build/bin ;;
*) bin=$repo/$build/bin ;;
esac
if [ -n "${OS2_DRIVES:-}" ] || [ -f "${QUORIN_DIR:-.}/QUORIN.DRV" ]; then
    cd "${QUORIN_DIR:-.}"
    if [ ! -f QUORIN.INI ]; then
        echo "run-quorin: no QUORIN.INI in $(pwd); set QUORIN_DIR to a program directory" \
            "(quorin-cli init, run in an empty folder of a drive, makes one)" >&2
        exit 1
    fi
fi
exec "$bin/quorin"
