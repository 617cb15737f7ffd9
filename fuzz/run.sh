#!/usr/bin/env bash
# Runs each fuzz target for SECONDS seconds on a copy of its seed corpus and prints the executions;
# fails when a target finds a crash (its input is kept in the build's fuzz folder).
#   fuzz/run.sh BUILD SECONDS
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1
seconds=$2
total=0
for target in fuzz_profile fuzz_snapshot fuzz_changes fuzz_config_lines; do
    corpus=$(mktemp -d)
    cp "$here/corpus/${target#fuzz_}"/* "$corpus/"
    log=$build/fuzz/$target.log
    (cd "$build/fuzz" && "./$target" -max_total_time="$seconds" -print_final_stats=1 \
        -max_len=65536 "$corpus") >"$log" 2>&1 || { tail -30 "$log"; rm -rf "$corpus"; exit 1; }
    rm -rf "$corpus"
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "$target: $runs executions in $seconds s"
    total=$((total + runs))
done
echo "fuzz: $total executions, no crash"
