#!/usr/bin/env bash
# Spell checking speed: `tavo-text spell` on a 10 MB English text against `hunspell -l`
# (en_US) on the same text, as a ratio of wall-clock times (below 1: Tavo is faster), and
# the time to scan 1 MB and to suggest for one word against the shipped word list; then a
# 10 MB German text with `--language ngerman` against `hunspell -d de_DE -l`.
# Runs from the source tree (finds build/src/tavo-text from the repository root) or from
# the build tree's bench folder.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
tavo_text=${TAVO_TEXT:-}
for candidate in "$here/../src/tavo-text" "$here/../build/src/tavo-text"; do
    [ -z "$tavo_text" ] && [ -x "$candidate" ] && tavo_text=$candidate
done
[ -n "$tavo_text" ] || { echo "bench_spell: tavo-text not built" >&2; exit 1; }
dictionary="$(dirname "$tavo_text")/../data/dictionary.dat"
[ -f "$dictionary" ] || { echo "bench_spell: no shipped dictionary.dat" >&2; exit 1; }
words=/usr/share/dict/american-english

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# English text: prose (the licence texts every Debian system has) and sentences of words
# from the word list, about one in thirty of them misspelled, repeated up to the size.
make_text() { # size file [word list]
    {
        [ -n "${3:-}" ] || cat /usr/share/common-licenses/*
        awk -v seed=7 -v ascii_only="${3:+1}" 'BEGIN { srand(seed) }
            { w[n++] = $0 }
            END {
                for (s = 0; s < 6000; s++) {
                    len = 6 + int(rand() * 12); line = ""
                    for (k = 0; k < len; k++) {
                        word = w[int(rand() * n)]
                        # In a UTF-8 list, letters are swapped in ASCII words only: a
                        # byte-wise awk would cut a character in two.
                        if (rand() < 0.033 && length(word) > 3 && (!ascii_only || word ~ /^[A-Za-z]+$/)) {
                            i = 1 + int(rand() * (length(word) - 1))
                            word = substr(word, 1, i - 1) substr(word, i + 1, 1) substr(word, i, 1) substr(word, i + 2)
                        }
                        line = line (k ? " " : "") word
                    }
                    print toupper(substr(line, 1, 1)) substr(line, 2) "."
                }
            }' "${3:-$words}"
    } >"$work/one"
    : >"$2"
    while [ "$(stat -c %s "$2")" -lt "$1" ]; do cat "$work/one" >>"$2"; done
    truncate -s "$1" "$2"
    # The cut-off last line might end inside a UTF-8 character.
    [ -z "${3:-}" ] || sed -i '$d' "$2"
}
make_text $((10 * 1024 * 1024)) "$work/10mb.txt"
make_text $((1024 * 1024)) "$work/1mb.txt"

now() { date +%s.%N; }
# Best of three runs, in seconds.
best_of_3() {
    local best="" start end t
    for _ in 1 2 3; do
        start=$(now)
        "$@" >/dev/null
        end=$(now)
        t=$(echo "$end - $start" | bc -l)
        if [ -z "$best" ] || [ "$(echo "$t < $best" | bc -l)" = 1 ]; then best=$t; fi
    done
    printf '%.3f' "$best"
}

tavo_10=$(best_of_3 sh -c "\"$tavo_text\" spell --dictionary \"$dictionary\" <\"$work/10mb.txt\"")
if command -v hunspell >/dev/null && [ -f /usr/share/hunspell/en_US.dic ]; then
    hun_10=$(best_of_3 sh -c "hunspell -l -d en_US <\"$work/10mb.txt\"")
    echo "spell_10MB_tavo $tavo_10 s"
    echo "spell_10MB_hunspell $hun_10 s"
    printf 'spell_10MB_vs_hunspell %.3f ratio\n' "$(echo "$tavo_10 / $hun_10" | bc -l)"
else
    echo "bench_spell: hunspell with en_US not installed; no ratio" >&2
    echo "spell_10MB_tavo $tavo_10 s"
fi
echo "spell_1MB_scan $(best_of_3 sh -c "\"$tavo_text\" spell --dictionary \"$dictionary\" <\"$work/1mb.txt\"") s"
echo "suggest_one_word $(best_of_3 "$tavo_text" suggest recieve --dictionary "$dictionary") s"

# German: sentences of words from Debian's German list (wngerman), checked against the
# dictionary Tavo makes from that list, in a data folder of the benchmark's own (made by a
# first run that is not timed).
german=/usr/share/dict/ngerman
if [ -f "$german" ] && command -v hunspell >/dev/null && [ -f /usr/share/hunspell/de_DE.dic ]; then
    make_text $((10 * 1024 * 1024)) "$work/10mb-de.txt" "$german"
    export XDG_DATA_HOME="$work/data"
    "$tavo_text" spell --language ngerman </dev/null >/dev/null
    tavo_de=$(best_of_3 sh -c "\"$tavo_text\" spell --language ngerman <\"$work/10mb-de.txt\"")
    hun_de=$(best_of_3 sh -c "hunspell -i UTF-8 -l -d de_DE <\"$work/10mb-de.txt\"")
    echo "spell_10MB_german_tavo $tavo_de s"
    echo "spell_10MB_german_hunspell $hun_de s"
    printf 'spell_10MB_german_vs_hunspell %.3f ratio\n' "$(echo "$tavo_de / $hun_de" | bc -l)"
else
    echo "bench_spell: wngerman or hunspell with de_DE not installed; no German ratio" >&2
fi
