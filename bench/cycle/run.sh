#!/usr/bin/env bash
# Benchmarks of the three workflows through quorin-cli (figures in ../README.md). Builds a release
# quorin-cli, makes a machine in a temp dir and measures with a warm cache:
#   1. `quorin-cli find` against `quorin-cli scan` alone, on the ENTRIES-entry tree of
#      make_tree.py (drive D:), a CONFIG.SYS of CONFIG_LINES lines and a user profile of
#      APPLICATIONS applications, each with ADDED lines and applications added since the save
#      (hyperfine, both in the same run);
#   2. `quorin-cli delete --yes` of an installation of INSTALL_FOLDERS folders holding
#      FILES_PER_FOLDER files each, against `rm -rf` of the same folders, alternately in the same
#      run (each run installs anew from a copy; the median of RUNS runs);
#   3. `quorin-cli save` with both live profiles of PROFILE_MB MB, against `quorin-cli snapshot`
#      alone, on the tree of 1 (hyperfine).
# ONLY=find|save|delete runs one of them (find and save share their machine, so save makes it).
# Settings: ENTRIES (500000), CONFIG_LINES (10000), APPLICATIONS (2000), ADDED (100),
# INSTALL_FOLDERS (10000), FILES_PER_FOLDER (10), PROFILE_MB (5), RUNS (10), SEED (1),
# BUILD (build-fs-rel in the repo).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/../common.sh"
build=${BUILD:-$repo/build-fs-rel}
entries=${ENTRIES:-500000}
config_lines=${CONFIG_LINES:-10000}
applications=${APPLICATIONS:-2000}
added=${ADDED:-100}
install_folders=${INSTALL_FOLDERS:-10000}
files_per_folder=${FILES_PER_FOLDER:-10}
profile_mb=${PROFILE_MB:-5}
runs=${RUNS:-10}
seed=${SEED:-1}

bench_work quorin-cycle-bench
bench_build "$build" Release

# A machine: C: is the boot drive with CONFIG.SYS, the live profiles in \OS2 and the program
# directory \quorin; D: is the tree. The options select C: and D:, full mode, version 10.
make_machine() {
    local dir=$1
    mkdir -p "$dir/c/OS2" "$dir/c/quorin" "$dir/cwd" "$dir/d"
    bench_settings "$dir/cwd" 'c:\quorin' "$dir/c/quorin/QUORIN.INI" 10 0c000000
}

# CONFIG.SYS: the SET lines of the machine, then `lines` statements of make_config.py.
write_config() {
    local dir=$1 source=$2
    {
        boot_config_lines
        printf 'SET SYSTEM_INI=C:\\OS2\\OS2SYS.INI\r\n'
        cat "$source"
    } >"$dir/c/CONFIG.SYS"
}

run_in() {
    local dir=$1
    shift
    (cd "$dir/cwd" && OS2_DRIVES="C:=$dir/c;D:=$dir/d" OS2_BOOTDRIVE=C "$cli" "$@")
}

median() {
    sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

now_ms() {
    date +%s%3N
}

only=${ONLY:-}
if [ -z "$only" ] || [ "$only" = find ] || [ "$only" = save ]; then
echo "== 1. find against scan: $entries entries, CONFIG.SYS of $config_lines lines," \
    "$applications applications, $added added" >&2
m1=$work/find
make_machine "$m1"
python3 "$repo/bench/make_tree.py" "$m1/d/tree" --entries "$entries" --seed "$seed" >&2
mkdir -p "$work/config"
python3 "$repo/bench/config/make_config.py" "$work/config" --lines "$config_lines" \
    --added "$added" --seed "$seed"
write_config "$m1" "$work/config/saved.sys"
python3 "$here/make_profile.py" "$m1/c/OS2/OS2.INI" --applications "$applications" --seed "$seed"
python3 "$here/make_profile.py" "$m1/c/OS2/OS2SYS.INI" --applications 200 --seed "$seed"
run_in "$m1" save >/dev/null 2>&1
write_config "$m1" "$work/config/install.sys"
python3 "$here/make_profile.py" "$m1/c/OS2/OS2.INI" --applications "$applications" \
    --added "$added" --seed "$seed"
find_cmd="cd '$m1/cwd' && OS2_DRIVES='C:=$m1/c;D:=$m1/d' OS2_BOOTDRIVE=C '$cli'"
hyperfine --warmup 2 --runs "$runs" -N --export-json "$work/find.json" \
    "bash -c \"$find_cmd scan >/dev/null 2>&1\"" \
    "bash -c \"$find_cmd find >/dev/null 2>&1\"" >&2
python3 - "$work/find.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["results"]
scan, find = r[0]["mean"], r[1]["mean"]
print("find %.1f ms, scan %.1f ms: find = %.2f x scan (target <= 1.2)" % (find * 1e3, scan * 1e3, find / scan))
PY
run_in "$m1" find | awk '/^\[/ { h = $0; next } { n[h]++ } END { for (h in n) print h, n[h] }' >&2
fi

if [ -z "$only" ] || [ "$only" = save ]; then

echo "== 3. save with two profiles of $profile_mb MB against the snapshot alone" >&2
m3=$m1
value_bytes=$((profile_mb * 1024 * 1024 / (500 * 8)))
python3 "$here/make_profile.py" "$m3/c/OS2/OS2.INI" --applications 500 --keys 8 \
    --value-bytes "$value_bytes" --seed "$seed"
python3 "$here/make_profile.py" "$m3/c/OS2/OS2SYS.INI" --applications 500 --keys 8 \
    --value-bytes "$value_bytes" --seed "$((seed + 1))"
ls -l "$m3/c/OS2/"*.INI >&2
hyperfine --warmup 2 --runs "$runs" -N --export-json "$work/save.json" \
    "bash -c \"$find_cmd snapshot >/dev/null 2>&1\"" \
    "bash -c \"$find_cmd save >/dev/null 2>&1\"" >&2
python3 - "$work/save.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["results"]
snap, save = r[0]["mean"], r[1]["mean"]
print("save %.1f ms, snapshot %.1f ms: save = %.2f x snapshot (target <= 1.3)" % (save * 1e3, snap * 1e3, save / snap))
PY
rm -rf "$m1/d/tree"
fi

if [ -z "$only" ] || [ "$only" = delete ]; then
echo "== 2. delete --yes of $install_folders folders x $files_per_folder files against rm -rf" >&2
m2=$work/delete
make_machine "$m2"
write_config "$m2" /dev/null
python3 "$here/make_profile.py" "$m2/c/OS2/OS2.INI" --applications 10 --seed "$seed"
python3 "$here/make_profile.py" "$m2/c/OS2/OS2SYS.INI" --applications 10 --seed "$seed"
template=$work/template
python3 - "$template" "$install_folders" "$files_per_folder" <<'PY'
import os, sys
root, folders, files = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
for d in range(folders):
    folder = os.path.join(root, "install", "group%03d" % (d // 100), "folder%05d" % d)
    os.makedirs(folder)
    for f in range(files):
        with open(os.path.join(folder, "file%02d.dat" % f), "wb") as out:
            out.write(b"x" * 100)
PY
quorin_ms=()
rm_ms=()
for run in $(seq "$runs"); do
    run_in "$m2" save >/dev/null 2>&1
    cp -a "$template/install" "$m2/d/install"
    run_in "$m2" find >/dev/null 2>&1
    sync
    start=$(now_ms)
    /usr/bin/time -f "delete --yes: %e s, user %U s, system %S s" -a -o "$work/cpu.txt" \
        bash -c "cd '$m2/cwd' && OS2_DRIVES='C:=$m2/c;D:=$m2/d' OS2_BOOTDRIVE=C '$cli' delete --yes" \
        >/dev/null 2>&1 || { echo "delete failed" >&2; exit 1; }
    quorin_ms+=($(($(now_ms) - start)))
    if [ -e "$m2/d/install" ]; then
        echo "delete left the installation behind" >&2
        exit 1
    fi
    cp -a "$template/install" "$m2/d/install"
    sync
    start=$(now_ms)
    /usr/bin/time -f "rm -rf:       %e s, user %U s, system %S s" -a -o "$work/cpu.txt" \
        rm -rf "$m2/d/install"
    rm_ms+=($(($(now_ms) - start)))
done
q=$(printf '%s\n' "${quorin_ms[@]}" | median)
r=$(printf '%s\n' "${rm_ms[@]}" | median)
echo "delete --yes runs (ms): ${quorin_ms[*]}" >&2
echo "rm -rf runs (ms):       ${rm_ms[*]}" >&2
cat "$work/cpu.txt" >&2
python3 -c "print('delete --yes %.0f ms, rm -rf %.0f ms: delete = %.2f x rm -rf (target <= 1.5)' % ($q, $r, $q / $r))"
fi
