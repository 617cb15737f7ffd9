#!/usr/bin/env bash
# Benchmark of snapshots that record each entry's size and last write ("Version" 11; figures in
# ../README.md). Builds a release quorin-cli in build-fs-rel, makes the tree of ../make_tree.py in
# a temp dir (removed afterwards) and measures with a warm cache, all in the same run:
#   1. `quorin-cli snapshot` of version 11 against `find TREE -printf '%p %s %T@\n'` (which reads
#      the same size and time of every entry) and against the snapshot of version 10 (hyperfine);
#   2. the peak memory of both snapshots (/usr/bin/time -v);
#   3. a scan of the unchanged tree with the version 11 snapshot, which must find nothing.
# Settings: ENTRIES (500000), RUNS (10), SEED (1), BUILD (build-fs-rel in the repo).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
bench=$(dirname "$here")
source "$bench/common.sh"
build=${BUILD:-$repo/build-fs-rel}
entries=${ENTRIES:-500000}
runs=${RUNS:-10}
seed=${SEED:-1}

bench_work quorin-changed-bench
bench_build "$build" Release

tree=$work/tree
python3 "$bench/make_tree.py" "$tree" --entries "$entries" --seed "$seed" >&2

# A machine per version: C: is the boot drive with CONFIG.SYS, \OS2 and the program directory
# \QUORIN; D: is the tree. The options select D: only, in full mode.
make_machine() {
    local version=$1
    local dir=$work/v$version
    mkdir -p "$dir/c/OS2" "$dir/c/QUORIN" "$dir/cwd"
    boot_config_lines >"$dir/c/CONFIG.SYS"
    bench_settings "$dir/cwd" 'c:\quorin' "$dir/c/QUORIN/QUORIN.INI" "$version" 08000000
    echo "cd '$dir/cwd' && OS2_DRIVES='C:=$dir/c;D:=$tree' OS2_BOOTDRIVE=C"
}
env10=$(make_machine 10)
env11=$(make_machine 11)

echo "== 1. snapshot of version 11 against find -printf and the snapshot of version 10, $entries entries"
hyperfine --warmup 2 --runs "$runs" --export-json "$work/times.json" \
    --command-name find "find '$tree' -printf '%p %s %T@\n'" \
    --command-name snapshot11 "$env11 '$cli' snapshot" \
    --command-name snapshot10 "$env10 '$cli' snapshot"
python3 - "$work/times.json" <<'PY'
import json, sys
results = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
find = results["find"]["mean"]
for name in ("snapshot11", "snapshot10"):
    r = results[name]
    print(f"{name}: {r['mean']:.3f} s = {r['mean'] / find:.2f} x find, "
          f"cpu {r['user'] + r['system']:.3f} s (find {results['find']['user'] + results['find']['system']:.3f} s)")
print("target: snapshot11 <= 0.7 x find")
PY

echo "== 2. peak memory"
for version in 10 11; do
    envv=env$version
    sh -c "${!envv} /usr/bin/time -v '$cli' snapshot" 2>"$work/time.txt" >/dev/null
    kib=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt")
    echo "snapshot of version $version: peak $((kib / 1024)) MiB"
done

echo "== 3. scan of the unchanged tree"
sh -c "$env11 '$cli' scan" >/dev/null 2>&1
test ! -s "$work/v11/c/QUORIN/diffdata.dat" || { echo "scan found changes in an unchanged tree" >&2; exit 1; }
echo "no changes found"
