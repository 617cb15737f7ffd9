#!/usr/bin/env bash
# File-system benchmarks of quorin-cli (figures and targets in README.md). Builds a release
# quorin-cli, makes the trees with make_tree.py in a temp dir, and measures with a warm cache:
#   1. `quorin-cli snapshot` and `quorin-cli scan` (unchanged tree) against `find TREE`, on the
#      same ENTRIES-entry tree in the same run (hyperfine); then the snapshot of the same tree
#      moved into one folder of the drive, and of that folder among forty small ones;
#   2. peak memory of snapshot and scan on a BIG_ENTRIES-entry tree (/usr/bin/time -v);
#   3. a snapshot of FLAT_ENTRIES files in one folder against the same number of entries spread
#      over a tree.
# Settings: ENTRIES (500000), BIG_ENTRIES (1000000), FLAT_ENTRIES (200000), RUNS (10), SEED (1),
# BUILD (build-fs-rel beside this folder's parent).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.sh"
build=${BUILD:-$repo/build-fs-rel}
entries=${ENTRIES:-500000}
big_entries=${BIG_ENTRIES:-1000000}
flat_entries=${FLAT_ENTRIES:-200000}
runs=${RUNS:-10}
seed=${SEED:-1}

bench_work quorin-bench
bench_build "$build" Release

# A machine for one tree: C: is the boot drive with CONFIG.SYS, \OS2 and the program directory
# \QUORIN; D: is the tree. The options select D: only, in full mode, snapshot version 10.
make_machine() {
    local name=$1 tree=$2
    local dir=$work/machines/$name
    mkdir -p "$dir/c/OS2" "$dir/c/QUORIN" "$dir/cwd"
    boot_config_lines >"$dir/c/CONFIG.SYS"
    bench_settings "$dir/cwd" 'C:\QUORIN' "$dir/c/QUORIN/QUORIN.INI" 10 08000000
    echo "$dir"
}

# Runs quorin-cli on the machine of `dir` with the tree as D:.
cli_env() {
    local dir=$1 tree=$2
    echo "cd '$dir/cwd' && OS2_DRIVES='C:=$dir/c;D:=$tree' OS2_BOOTDRIVE=C"
}

tree() {
    local name=$1
    shift
    python3 "$here/make_tree.py" "$work/trees/$name" --seed "$seed" "$@" >&2
    echo "$work/trees/$name"
}

echo "== 1. snapshot and scan against find, $entries entries"
main_tree=$(tree main --entries "$entries")
main=$(make_machine main "$main_tree")
env_main=$(cli_env "$main" "$main_tree")
hyperfine --warmup 2 --runs "$runs" --export-json "$work/main.json" \
    --command-name find "find '$main_tree'" \
    --command-name snapshot "$env_main '$cli' snapshot" \
    --command-name scan "$env_main '$cli' scan"
test ! -s "$main/c/QUORIN/diffdata.dat" || { echo "scan found changes in an unchanged tree" >&2; exit 1; }
python3 - "$work/main.json" <<'PY'
import json, sys
results = {r["command"]: r["mean"] for r in json.load(open(sys.argv[1]))["results"]}
for name, target in (("snapshot", 0.8), ("scan", 1.0)):
    ratio = results[name] / results["find"]
    print(f"{name}: {results[name]:.3f} s = {ratio:.2f} x find (target <= {target})")
PY

# The same tree moved into one folder of the drive, then that folder among forty small ones: a
# snapshot of each against the snapshot of the tree at the top.
snapshot_moved() {
    local name=$1
    local machine
    machine=$(make_machine "$name" "$work/trees/$name")
    hyperfine --warmup 2 --runs "$runs" --export-json "$work/$name.json" \
        --command-name "$name" "$(cli_env "$machine" "$work/trees/$name") '$cli' snapshot"
    python3 - "$work/main.json" "$work/$name.json" "$name" <<'PY'
import json, sys
top = {r["command"]: r["mean"] for r in json.load(open(sys.argv[1]))["results"]}["snapshot"]
moved = json.load(open(sys.argv[2]))["results"][0]["mean"]
print(f"{sys.argv[3]}: {moved:.3f} s = {moved / top:.2f} x the snapshot of the tree at the top")
PY
}
echo "== 1b. the same tree inside one folder (D:\\main)"
mkdir "$work/trees/lone"
mv "$main_tree" "$work/trees/lone/main"
snapshot_moved lone
echo "== 1c. that folder among forty small ones"
for i in $(seq 1 40); do
    mkdir -p "$work/trees/lone/small$i/sub"
    touch "$work/trees/lone/small$i/file" "$work/trees/lone/small$i/sub/file"
done
mv "$work/trees/lone" "$work/trees/among"
snapshot_moved among
rm -rf "$work/trees/among"

echo "== 2. peak memory, $big_entries entries"
big_tree=$(tree big --entries "$big_entries" --seed "$((seed + 1))")
big=$(make_machine big "$big_tree")
env_big=$(cli_env "$big" "$big_tree")
for step in snapshot scan; do
    sh -c "$env_big /usr/bin/time -v '$cli' $step" 2>"$work/time.txt" >/dev/null
    kib=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt")
    echo "$step: peak $((kib / 1024)) MiB (target < 64 MiB)"
done

echo "== 3. one folder of $flat_entries files against the same number spread over a tree"
flat_tree=$(tree flat --entries "$flat_entries" --flat)
spread_tree=$(tree spread --entries "$flat_entries")
flat=$(make_machine flat "$flat_tree")
spread=$(make_machine spread "$spread_tree")
hyperfine --warmup 2 --runs "$runs" --export-json "$work/flat.json" \
    --command-name spread "$(cli_env "$spread" "$spread_tree") '$cli' snapshot" \
    --command-name flat "$(cli_env "$flat" "$flat_tree") '$cli' snapshot"
python3 - "$work/flat.json" <<'PY'
import json, sys
results = {r["command"]: r["mean"] for r in json.load(open(sys.argv[1]))["results"]}
print(f"flat: {results['flat'] / results['spread']:.2f} x spread (target <= 2)")
PY
