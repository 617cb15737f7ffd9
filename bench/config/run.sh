#!/usr/bin/env bash
# Benchmark of the CONFIG.SYS comparison (figures in README.md). Builds quorin-cli as `make` does
# (RelWithDebInfo), writes a CONFIG.SYS of LINES lines and its saved copy with make_config.py, and
# times `quorin-cli config` with hyperfine (warm cache):
#   empty      a CONFIG.SYS of one line against itself: the program's start and end alone
#   install    LINES saved lines against the same with ADDED lines inserted (ADDED reported)
#   rewritten  LINES saved lines against LINES other lines (every line reported and printed)
# Settings: LINES (100000), ADDED (100), RUNS (20), SEED (1), BUILD (build-cp-rel in the repo).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/../common.sh"
build=${BUILD:-$repo/build-cp-rel}
lines=${LINES:-100000}
added=${ADDED:-100}
runs=${RUNS:-20}
seed=${SEED:-1}

bench_work quorin-config-bench
bench_build "$build" RelWithDebInfo

python3 "$here/make_config.py" "$work" --lines "$lines" --added "$added" --seed "$seed"

# One machine per case: C: holds CONFIG.SYS and the program directory \QUORIN with CONFIG.SAV.
make_machine() {
    local name=$1 current=$2 saved=$3
    local dir=$work/$name
    mkdir -p "$dir/c/QUORIN" "$dir/cwd"
    cp "$current" "$dir/c/CONFIG.SYS"
    cp "$saved" "$dir/c/QUORIN/CONFIG.SAV"
    "$os2ini" set "$dir/cwd/QUORIN.INI" Path programPath 'C:\QUORIN'
    echo "cd '$dir/cwd' && OS2_DRIVES='C:=$dir/c' OS2_BOOTDRIVE=C '$cli' config >/dev/null"
}

printf 'REM\r\n' >"$work/tiny.sys"
empty=$(make_machine empty "$work/tiny.sys" "$work/tiny.sys")
install=$(make_machine install "$work/install.sys" "$work/saved.sys")
rewritten=$(make_machine rewritten "$work/rewritten.sys" "$work/saved.sys")

# The reported lines are right before anything is timed.
reported=$(cd "$work/install/cwd" && OS2_DRIVES="C:=$work/install/c" "$cli" config 2>/dev/null | wc -l)
[ "$reported" -eq "$added" ] || { echo "install: $reported lines reported, $added expected" >&2; exit 1; }

echo "CONFIG.SYS of $lines lines ($(stat -c %s "$work/saved.sys") bytes saved)"
hyperfine --warmup 2 --runs "$runs" \
    --command-name empty "$empty" \
    --command-name install "$install" \
    --command-name rewritten "$rewritten"
