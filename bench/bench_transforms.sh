#!/usr/bin/env bash
# tavo-text against the standard tools on large inputs, as wall-clock times and their ratios
# (below 1: tavo-text is faster): sort-lines on a million lines against `LC_ALL=C sort`, and
# upper-case on 100 MB against `tr a-z A-Z`. Each pair is timed in turns, best of three,
# so both sides see the same load. Usage: bench_transforms.sh [BUILD_DIR]; `make bench`
# passes the program in TAVO_TEXT.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
tavo_text=
# Given by make bench, a build folder argument, or found beside the sources or build tree.
for candidate in ${TAVO_TEXT:+"$TAVO_TEXT"} ${1:+"$1/src/tavo-text"} \
    ${TAVO_BUILD_DIR:+"$TAVO_BUILD_DIR/src/tavo-text"} "$here/../build/src/tavo-text" \
    "$here/../src/tavo-text" "build/src/tavo-text"; do
    if [ -x "$candidate" ]; then
        tavo_text=$candidate
        break
    fi
done
if [ -z "$tavo_text" ]; then
    echo "bench_transforms: tavo-text not found (build it, or pass the build folder)" >&2
    exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/tavo-bench-transforms.XXXXXX")
trap 'rm -rf "$work"' EXIT

# A million lines of one to three words from a fixed vocabulary of mixed-case words, the
# same every run; no line break after the last line, so both sorts give the same lines.
awk 'BEGIN {
    srand(7)
    letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
    for (w = 0; w < 20000; w++) {
        n = 2 + int(rand() * 9); word = ""
        for (k = 0; k < n; k++) word = word substr(letters, 1 + int(rand() * 52), 1)
        words[w] = word
    }
    for (i = 0; i < 1000000; i++) {
        line = words[int(rand() * 20000)]
        m = int(rand() * 3)
        for (k = 0; k < m; k++) line = line " " words[int(rand() * 20000)]
        print line
    }
}' | head -c -1 >"$work/lines.txt"

# 100 MB of plain text made of those lines.
while [ "$(stat -c %s "$work/lines.txt")" -gt 0 ] &&
    [ "$(stat -c %s "$work/text.txt" 2>/dev/null || echo 0)" -lt 100000000 ]; do
    cat "$work/lines.txt" >>"$work/text.txt"
    echo >>"$work/text.txt"
done
head -c 100000000 "$work/text.txt" >"$work/text100.txt"
rm -f "$work/text.txt"

now() { date +%s%N; }

# best_pair NAME_A NAME_B: runs the functions NAME_A and NAME_B in turns, three times
# each, and sets best_a and best_b to their best wall times in nanoseconds.
best_pair() {
    best_a=
    best_b=
    local t0 t1 t2
    for _ in 1 2 3; do
        t0=$(now)
        "$1"
        t1=$(now)
        "$2"
        t2=$(now)
        if [ -z "$best_a" ] || [ $((t1 - t0)) -lt "$best_a" ]; then best_a=$((t1 - t0)); fi
        if [ -z "$best_b" ] || [ $((t2 - t1)) -lt "$best_b" ]; then best_b=$((t2 - t1)); fi
    done
}

report() { # report NAME_PREFIX TAVO_LABEL TOOL_LABEL RATIO_NAME
    awk -v a="$best_a" -v b="$best_b" -v p="$1" -v ta="$2" -v tb="$3" -v r="$4" 'BEGIN {
        printf "%s_%s %.3f s\n", p, ta, a / 1e9
        printf "%s_%s %.3f s\n", p, tb, b / 1e9
        printf "%s %.3f ratio\n", r, a / b
    }'
}

tavo_sort() { "$tavo_text" sort-lines <"$work/lines.txt" >"$work/sorted_tavo.txt"; }
c_sort() { LC_ALL=C sort "$work/lines.txt" >"$work/sorted_c.txt"; }
best_pair tavo_sort c_sort
# sort ends its output with a line break; tavo-text keeps the input's last line unbroken.
echo >>"$work/sorted_tavo.txt"
if ! cmp -s "$work/sorted_tavo.txt" "$work/sorted_c.txt"; then
    echo "bench_transforms: sort-lines and LC_ALL=C sort disagree" >&2
    exit 1
fi
report sort_lines_1M tavo_text sort sort_lines_1M_vs_sort
rm -f "$work/sorted_tavo.txt" "$work/sorted_c.txt"

tavo_upper() { "$tavo_text" upper-case <"$work/text100.txt" >"$work/upper_tavo.txt"; }
tr_upper() { tr a-z A-Z <"$work/text100.txt" >"$work/upper_tr.txt"; }
best_pair tavo_upper tr_upper
if ! cmp -s "$work/upper_tavo.txt" "$work/upper_tr.txt"; then
    echo "bench_transforms: upper-case and tr disagree" >&2
    exit 1
fi
report upper_case_100MB tavo_text tr upper_case_100MB_vs_tr
