#!/usr/bin/env bash
# Runs every fuzz target of a TAVO_FUZZ build for a number of seconds each, starting from its
# checked-in seed corpus, and prints one line per target: executions, coverage, new inputs and
# findings. Whatever a target finds (crash, hang, out of memory) is kept in
# <build>/findings/<target>/ and fails the run. Reproduce a finding with
#   <build>/tests/fuzz/fuzz_<target> <file>   (or the replay program of a normal build)
# FUZZ_JOBS (default 1) targets run at a time; with FUZZ_RUNS, a target also stops once it
# has run that many inputs (a quick target need not use its whole time).
set -u
build=${1:-build-fuzz}
seconds=${2:-60}
jobs=${FUZZ_JOBS:-1}
runs_cap=${FUZZ_RUNS:-0}
top=$(cd "$(dirname "$0")/.." && pwd)
here="$top/scripts"
# The targets that write files (recovery copies, tuple files, the dictionary) sync each one:
# in memory that costs nothing, so they run as many inputs as the others.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

# Runs one target; writes its line to findings/<name>/summary and fails when it found something.
run_one() {
    local program=$1 target name work findings log rc runs cov ft found secs
    target=$(basename "$program")
    name=${target#fuzz_}
    work="$build/corpus/$name"
    findings="$build/findings/$name"
    mkdir -p "$work" "$findings"
    log="$findings/log.txt"
    local start=$SECONDS cap=()
    [ "$runs_cap" -gt 0 ] && cap=(-runs="$runs_cap")
    "$here/sanitizer-env.sh" "$program" -max_total_time="$seconds" "${cap[@]}" -timeout=10 \
        -rss_limit_mb=2048 \
        -artifact_prefix="$findings/" -print_final_stats=1 "$work" "$top/tests/fuzz/corpus/$name" \
        > "$log" 2>&1
    rc=$?
    secs=$((SECONDS - start))
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*')
    ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*')
    found=$(find "$findings" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'timeout-*' -o -name 'oom-*' -o -name 'leak-*' \) | wc -l)
    printf '%s executions %s seconds %s coverage %s features %s corpus %s findings %s\n' \
        "$target" "${runs:-0}" "$secs" "${cov:-0}" "${ft:-0}" "$(ls "$work" | wc -l)" "$found" \
        | tee "$findings/summary"
    if [ "$rc" -ne 0 ] || [ "$found" -ne 0 ]; then
        echo "  $target failed (exit $rc); see $log" >&2
        grep -m3 -E 'ERROR|property broken|runtime error' "$log" | sed 's/^/  /' >&2
        return 1
    fi
}

failed=0
running=0
for program in "$build"/tests/fuzz/fuzz_*; do
    [ -f "$program" ] && [ -x "$program" ] || continue
    case "$program" in *_replay) continue ;; esac
    # FUZZ_JOBS targets at a time.
    if [ "$running" -ge "$jobs" ]; then
        wait -n || failed=1
        running=$((running - 1))
    fi
    run_one "$program" &
    running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
    wait -n || failed=1
    running=$((running - 1))
done
exit $failed
