#!/bin/sh
# Starts Quorin (build/bin/quorin, or the build folder given as $1). With a drive table of your
# own (OS2_DRIVES) it starts in the current directory, which holds QUORIN.INI. Without one it
# runs on the demo machine under ${XDG_DATA_HOME:-~/.local/share}/quorin, which Quorin makes on
# first use (quorin-demo-install --reset makes it anew).
set -eu
repo=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
case $build in
/*) bin=$build/bin ;;
*) bin=$repo/$build/bin ;;
esac
exec "$bin/quorin"
