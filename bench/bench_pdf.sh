#!/usr/bin/env bash
# Writing PDF with tavo-text: a single line of 16 MB (best of BENCH_RUNS, 3); a 10 MB text
# of ASCII and one of Greek and Cyrillic, written with embedded fonts, and their ratio; and the
# ASCII text against enscript piped into ps2pdf with the same font and size, which prints the
# time ratio (lower is better).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TAVO_BUILD_DIR:-$root/build}
case $build in /*) ;; *) build=$root/$build ;; esac
tavo_text=$build/src/tavo-text
[ -x "$tavo_text" ] || { echo "bench_pdf: $tavo_text not built" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

seconds() {
    local start end
    start=$(date +%s.%N)
    "$@"
    end=$(date +%s.%N)
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }'
}

# 16 MiB of words and tabs without a line break, wrapped at its spaces and commas.
awk 'BEGIN {
    block = ""
    while (length(block) < 65536) block = block "a single\tline of words, never broken "
    block = substr(block, 1, 65536)
    for (i = 0; i < 256; i++) printf "%s", block
}' > "$work/line.txt"
line_run() { "$tavo_text" pdf < "$work/line.txt" > "$work/line.pdf"; }
best=
for _ in $(seq "${BENCH_RUNS:-3}"); do
    t=$(seconds line_run)
    if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$t; fi
done
[ -s "$work/line.pdf" ] || { echo "bench_pdf: no output for the long line" >&2; exit 1; }
echo "pdf_16MB_line $best s"

# 10 MB of prose-like lines of varying length, the same every run.
awk 'BEGIN {
    split("the quick brown fox jumps over a lazy dog while (tavo) writes plain text " \
          "into portable pages, wrapping long lines at breaks; 1234 5678!", w, " ")
    n = length(w); target = 10 * 1024 * 1024; size = 0; i = 0
    while (size < target) {
        line = ""; words = 4 + (i * 7) % 14
        for (k = 0; k < words; k++) line = line (k ? " " : "") w[(i * 3 + k * 5) % n + 1]
        if (i % 97 == 0) line = line " " line " " line  # now and then a line to wrap
        print line; size += length(line) + 1; i++
    }
}' > "$work/in.txt"

tavo_run() { "$tavo_text" pdf --font Courier --size 10 < "$work/in.txt" > "$work/tavo.pdf"; }
tavo_s=$(seconds tavo_run)
[ -s "$work/tavo.pdf" ] || { echo "bench_pdf: no output" >&2; exit 1; }
echo "pdf_10MB $tavo_s s"

# The same lines in Greek and Cyrillic: 10 MB of UTF-8, two bytes a letter (awk counts bytes
# in the C locale).
LC_ALL=C awk 'BEGIN {
    split("η γρήγορη καφέ αλεπού πηδά πάνω από τον τεμπέλη σκύλο ενώ (tavo) " \
          "съешь же ещё этих мягких французских булок, да выпей чаю; 1234 5678!", w, " ")
    n = length(w); target = 10 * 1024 * 1024; size = 0; i = 0
    while (size < target) {
        line = ""; words = 4 + (i * 7) % 14
        for (k = 0; k < words; k++) line = line (k ? " " : "") w[(i * 3 + k * 5) % n + 1]
        if (i % 97 == 0) line = line " " line " " line
        print line; size += length(line) + 1; i++
    }
}' > "$work/greek.txt"
greek_run() {
    "$tavo_text" pdf --font Courier --size 10 < "$work/greek.txt" > "$work/greek.pdf" 2> "$work/greek.err"
}
greek_s=$(seconds greek_run)
[ -s "$work/greek.pdf" ] || { echo "bench_pdf: no output for the Greek text" >&2; exit 1; }
if [ -s "$work/greek.err" ]; then echo "bench_pdf: $(cat "$work/greek.err")" >&2; fi
echo "pdf_10MB_greek $greek_s s"
echo "pdf_10MB_greek_vs_ascii $(awk -v a="$greek_s" -v b="$tavo_s" 'BEGIN { printf "%.4f", a / b }') ratio"

for tool in enscript ps2pdf; do
    if ! command -v "$tool" >/dev/null; then
        echo "bench_pdf: $tool is missing (packages enscript, ghostscript); skipped" >&2
        exit 0
    fi
done

enscript_run() {
    enscript -q -B -f Courier10 -p - "$work/in.txt" | ps2pdf - - > "$work/enscript.pdf"
}

enscript_s=$(seconds enscript_run)
[ -s "$work/enscript.pdf" ] || { echo "bench_pdf: no output from enscript" >&2; exit 1; }
echo "pdf_10MB_tavo_text $tavo_s s"
echo "pdf_10MB_vs_enscript $(awk -v a="$tavo_s" -v b="$enscript_s" 'BEGIN { printf "%.4f", a / b }') ratio"
