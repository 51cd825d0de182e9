#!/bin/sh
# Runs fuzz targets of a fuzz build tree (make fuzz) for a bounded time each.
#
#   tests/fuzz/run.sh BUILD SECONDS TARGET...          fuzz each target for SECONDS
#   tests/fuzz/run.sh --merge BUILD TARGET...          minimise the seeds (see below)
#
# A target starts from its seeds in tests/fuzz/corpus/<target> (read only) and from what
# earlier runs found in BUILD/fuzz/corpus/<target>, where new inputs go. SECONDS 0 only
# runs the seeds and the found inputs once, as a regression check. Crashes land in
# BUILD/fuzz/artifacts/<target>/; the script ends non-zero when any target failed.
#
# --merge rewrites tests/fuzz/corpus/<target> as the smallest set of the seeds and the
# found inputs that keeps their coverage; regression seeds (regress-*) are always kept.
# FUZZ_JOBS (default 1) targets run at the same time.
set -u

here=$(cd "$(dirname "$0")" && pwd)
seeds_root="$here/corpus"
merge=0
if [ "${1:-}" = "--merge" ]; then
    merge=1
    shift
fi
build=${1:?usage: run.sh [--merge] BUILD [SECONDS] TARGET...}
shift
seconds=0
if [ $merge = 0 ]; then
    seconds=${1:?usage: run.sh BUILD SECONDS TARGET...}
    shift
fi
jobs=${FUZZ_JOBS:-1}

export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

# Per target: the longest input worth trying. Master documents and layouts are large;
# JSON needs room to nest past its depth limit.
max_len() {
    case "$1" in
    fuzz_master | fuzz_json) echo 1048576 ;;
    fuzz_layout | fuzz_zip | fuzz_plist) echo 65536 ;;
    *) echo 8192 ;;
    esac
}

run_one() {
    target=$1
    bin="$build/bin/$target"
    seeds="$seeds_root/$target"
    found="$build/fuzz/corpus/$target"
    artifacts="$build/fuzz/artifacts/$target"
    log="$build/fuzz/$target.log"
    mkdir -p "$found" "$artifacts" "$seeds"
    if [ ! -x "$bin" ]; then
        echo "fuzz: $bin is missing (build the fuzz_targets target first)" >&2
        return 1
    fi
    if [ $merge = 1 ]; then
        merged="$build/fuzz/merged/$target"
        rm -rf "$merged"
        mkdir -p "$merged"
        # The regression seeds go in first, so the merge only adds what they miss.
        find "$seeds" -type f -name 'regress-*' -exec cp {} "$merged"/ \;
        "$bin" -merge=1 -max_len="$(max_len "$target")" "$merged" "$seeds" "$found" \
            >"$log" 2>&1 || { echo "fuzz: $target: merge failed, see $log" >&2; return 1; }
        find "$seeds" -type f -delete
        cp "$merged"/* "$seeds"/ 2>/dev/null
        echo "fuzz: $target: $(ls "$seeds" | wc -l) seeds, $(du -sk "$seeds" | cut -f1) KiB"
        return 0
    fi
    if [ "$seconds" = 0 ]; then
        # Each seed and found input once.
        "$bin" -runs=0 -max_len="$(max_len "$target")" "$found" "$seeds" >"$log" 2>&1
    else
        "$bin" -max_total_time="$seconds" -max_len="$(max_len "$target")" -timeout=25 \
            -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$artifacts/" \
            "$found" "$seeds" >"$log" 2>&1
    fi
    rc=$?
    if [ $rc != 0 ]; then
        echo "fuzz: $target FAILED (exit $rc), see $log and $artifacts/" >&2
        return 1
    fi
    if [ "$seconds" = 0 ]; then
        echo "fuzz: $target ok ($(find "$seeds" "$found" -type f | wc -l) inputs run)"
    else
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
        echo "fuzz: $target ok ($runs runs in ${seconds}s, $(ls "$found" | wc -l) inputs found)"
    fi
}

failed=0
running=0
pids=""
for target in "$@"; do
    run_one "$target" &
    pids="$pids $!"
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
        for pid in $pids; do
            wait "$pid" || failed=1
        done
        pids=""
        running=0
    fi
done
for pid in $pids; do
    wait "$pid" || failed=1
done
exit $failed
