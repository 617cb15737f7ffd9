#!/usr/bin/env bash
# The watch against the plain installation, in one run (as root, on a host with fanotify): a
# tar of TAR_SOURCES (default /usr/include and /usr/share/doc, about 16,800 entries) unpacked
# fresh onto drive D: of a machine made by init --map, RUNS times alternately
#   plain:   tar -xf into the empty folder;
#   watched: quorin-cli watch --grace 0 -- tar -xf ..., timing tar inside the watch (the
#            recorder's cost), the whole watch (save, recording, find), and the time from the
#            tree's end to the watch's end (the reduction and the find's result files);
# each watched run is taken back by delete --yes. The last run's list is compared with that of
# a find against the same save (the oracle; the script fails when they differ).
# Settings: RUNS (5), TAR_SOURCES, BIN (the folder of quorin-cli; default: a release build in
# build-fs-rel of the repo).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/../common.sh"
runs=${RUNS:-5}
sources=${TAR_SOURCES:-"/usr/include /usr/share/doc"}
if [ -n "${BIN:-}" ]; then
    cli=$BIN/quorin-cli
else
    bench_build "$repo/build-fs-rel" Release
fi
bench_work quorin-bench-watch
mkdir -p "$work/c/quorin" "$work/d"
# shellcheck disable=SC2086
tar -cf "$work/source.tar" $sources 2>/dev/null
entries=$(tar -tf "$work/source.tar" | wc -l)
(cd "$work/c/quorin" && "$cli" init --map "C=$work/c" --map "D=$work/d" --drives C,D >/dev/null 2>&1)

now() { date +%s.%N; }
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

for _ in $(seq "$runs"); do
    sync
    start=$(now)
    tar -xf "$work/source.tar" -C "$work/d"
    echo "$start $(now)" | awk '{ print $2 - $1 }' >>"$work/plain"
    rm -rf "${work:?}/d/"*
    sync
    start=$(now)
    (cd "$work/c/quorin" && "$cli" watch --grace 0 -- sh -c "
        s=\$(date +%s.%N); tar -xf '$work/source.tar' -C '$work/d'; e=\$(date +%s.%N)
        echo \"\$s \$e\" > '$work/inside'" >"$work/watch.out" 2>"$work/watch.err")
    end=$(now)
    read -r inside_start inside_end <"$work/inside"
    awk -v s="$inside_start" -v e="$inside_end" 'BEGIN { print e - s }' >>"$work/watched"
    awk -v s="$start" -v e="$end" 'BEGIN { print e - s }' >>"$work/whole"
    awk -v s="$inside_end" -v e="$end" 'BEGIN { print e - s }' >>"$work/after"
    (cd "$work/c/quorin" && "$cli" find >"$work/find.out" 2>/dev/null)
    (cd "$work/c/quorin" && "$cli" delete --yes >/dev/null 2>&1)
done
if ! diff <(sort "$work/watch.out") <(sort "$work/find.out") >/dev/null; then
    echo "the watch listed other entries than the find" >&2
    exit 1
fi
# With Backup on (a new program directory's default) the delete moves what it takes into
# .quorin-backup at the top of the drive.
if [ -n "$(ls -A "$work/d" | grep -v '^.quorin-backup$' || true)" ]; then
    echo "delete left entries on D:" >&2
    exit 1
fi

plain=$(median <"$work/plain")
echo "tar -xf of $entries entries, median of $runs runs"
printf 'plain tar                    %6.2f s\n' "$plain"
printf 'tar under the recorder       %6.2f s  = %.2f x plain\n' "$(median <"$work/watched")" \
    "$(echo "$(median <"$work/watched") $plain" | awk '{ print $1 / $2 }')"
printf 'whole watch (save, find)     %6.2f s\n' "$(median <"$work/whole")"
printf 'tree ended -> watch done     %6.2f s\n' "$(median <"$work/after")"
echo "watch list = find list: $(grep -c . "$work/find.out") lines; delete --yes took all back"
