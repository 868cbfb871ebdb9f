#!/usr/bin/env bash
# Runs every benchmark; each prints lines of the form `name value unit`. A benchmark that
# fails makes the whole run fail, after the others have run.
set -uo pipefail
build=${1:-build}
dir=$build/bench
root=$(cd "$(dirname "$0")/.." && pwd)
# Benchmark scripts stay in the source tree and find the programs through TAVO_BUILD_DIR.
export TAVO_BUILD_DIR=$(cd "$build" && pwd)
export TAVO_TEXT=$TAVO_BUILD_DIR/src/tavo-text
status=0
for b in "$dir"/bench_* "$root"/bench/bench_*.sh; do
    # Only the benchmark programs and scripts: build folders such as *_autogen are skipped.
    [ -f "$b" ] && [ -x "$b" ] || continue
    case $b in "$dir"/*.sh) continue ;; esac # scripts run from the source tree
    if ! "$b"; then
        echo "benchmark failed: $(basename "$b")" >&2
        status=1
    fi
done
exit $status
