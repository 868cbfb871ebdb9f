#!/usr/bin/env bash
# Runs every benchmark; each prints lines of the form `name value unit`.
set -euo pipefail
dir=${1:-build}/bench
for b in "$dir"/bench_*; do
    [ -x "$b" ] && "$b"
done
