#!/usr/bin/env bash
# Replace All on 100 MB through tavo-text against sed doing the same substitution: a
# regular expression with groups (sed -E) and a literal string (sed). Prints the ratio of
# the best wall-clock times (tavo-text / sed); below 1 means tavo-text is faster. Fails
# when the two outputs differ.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
find_tavo_text() {
    local candidates=("${TAVO_TEXT:-}" "$here/../src/tavo-text" "$here/../build/src/tavo-text")
    local root
    if root=$(git -C "$here" rev-parse --show-toplevel 2>/dev/null); then
        candidates+=("$root/build/src/tavo-text")
    fi
    for c in "${candidates[@]}"; do
        if [ -n "$c" ] && [ -x "$c" ] && [ -f "$c" ]; then
            echo "$c"
            return 0
        fi
    done
    return 1
}
tavo_text=$(find_tavo_text) || { echo "bench_search: tavo-text not built" >&2; exit 1; }

runs=${BENCH_RUNS:-3}
size_mb=${BENCH_SIZE_MB:-100}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# About 1 MB of words and numbers, repeated to the size wanted.
awk 'BEGIN {
    srand(7);
    split("the quick brown fox jumps over lazy dog alpha beta gamma delta", w, " ");
    while (n < 1048576) {
        line = "";
        for (i = 0; i < 10; i++) {
            word = w[int(rand() * 12) + 1];
            if (rand() < 0.3) word = word " " int(rand() * 99999 + 1);
            line = line (i ? " " : "") word;
        }
        print line;
        n += length(line) + 1;
    }
}' > "$work/block.txt"
for _ in $(seq "$size_mb"); do cat "$work/block.txt"; done > "$work/input.txt"

# Best wall-clock time in nanoseconds of running "$@" on the input into $work/$out.
best_ns() {
    local out=$1
    shift
    local best=0 start end t
    for _ in $(seq "$runs"); do
        start=$(date +%s%N)
        "$@" < "$work/input.txt" > "$work/$out"
        end=$(date +%s%N)
        t=$((end - start))
        if [ "$best" -eq 0 ] || [ "$t" -lt "$best" ]; then best=$t; fi
    done
    echo "$best"
}

ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'
}

same() {
    if ! cmp -s "$work/$1" "$work/$2"; then
        echo "bench_search: tavo-text and sed disagree ($1, $2)" >&2
        exit 1
    fi
}

regex_tavo=$(best_ns regex_tavo.txt "$tavo_text" replace-all '([a-z]+) ([0-9]+)' '$3 $2' \
    --regex --match-case)
regex_sed=$(best_ns regex_sed.txt sed -E 's/([a-z]+) ([0-9]+)/\2 \1/g')
same regex_tavo.txt regex_sed.txt

plain_tavo=$(best_ns plain_tavo.txt "$tavo_text" replace-all 'fox' 'cat' --match-case)
plain_sed=$(best_ns plain_sed.txt sed 's/fox/cat/g')
same plain_tavo.txt plain_sed.txt

echo "replace_regex_${size_mb}MB_vs_sed $(ratio "$regex_tavo" "$regex_sed") ratio"
echo "replace_plain_${size_mb}MB_vs_sed $(ratio "$plain_tavo" "$plain_sed") ratio"
