#!/usr/bin/env bash
# Typing into the real Tavo window, measured from outside: Tavo runs on its own Xvfb with a
# private home, xdotool types into the text, and the CPU time the process spends on the
# keys is read from /proc. Prints the CPU milliseconds per key at 1 MB (what a key costs
# whatever the size), 10 MB, 100 MB and on one 5 MB line (typed quickly, and again at a steady
# pace), and the wall time from starting Tavo on 100 MB and on the 5 MB line until its window
# is shown and idle.
# Medians of BENCH_RUNS runs (3). Every run saves with Ctrl+S afterwards and checks that the
# file grew by exactly the typed characters, so keys lost on the way fail the run.
# Without Xvfb or xdotool, or when no X server starts, it is skipped with a note on stderr.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${TAVO_BUILD_DIR:-$root/build}
case $build in /*) ;; *) build=$root/$build ;; esac
tavo=$build/src/tavo
[ -x "$tavo" ] || { echo "bench_window: $tavo not built" >&2; exit 1; }
for tool in Xvfb xdotool; do
    if ! command -v "$tool" >/dev/null; then
        echo "bench_window: $tool is missing (packages xvfb, xdotool); skipped" >&2
        exit 0
    fi
done

runs=${BENCH_RUNS:-3}
keys=${BENCH_KEYS:-200}                # keys typed per run
line_keys=${BENCH_LINE_KEYS:-$keys}    # on the 5 MB line (fewer make a quicker look)
paced_keys=${BENCH_PACED_KEYS:-20}     # on the 5 MB line again, 150 ms apart
idle_window=8                    # samples of 0.1 s without noticeable CPU use = idle
idle_slack_ns=8000000            # CPU allowed in that window
tick_ns=$((1000000000 / $(getconf CLK_TCK)))

work=$(mktemp -d)
xvfb_pid=""
tavo_pid=""
cleanup() {
    if [ -n "$tavo_pid" ]; then kill -KILL "$tavo_pid" 2>/dev/null || true; fi
    if [ -n "$xvfb_pid" ]; then kill -TERM "$xvfb_pid" 2>/dev/null || true; fi
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "bench_window: $*" >&2
    if [ -s "$work/tavo.log" ]; then tail -n 20 "$work/tavo.log" >&2; fi
    exit 1
}

now_us() { echo "${EPOCHREALTIME/[.,]/}"; }

# A private world for Tavo: it allows one instance per user through a socket in
# XDG_RUNTIME_DIR, and keeps settings and data under the XDG folders.
export HOME=$work/home
export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share
export XDG_STATE_HOME=$HOME/.local/state XDG_CACHE_HOME=$HOME/.cache
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME" "$XDG_CACHE_HOME"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY QT_QPA_PLATFORM SESSION_MANAGER
export NO_AT_BRIDGE=1 QT_QPA_PLATFORM=xcb

# Our own X server on a free display number; -displayfd reports the number once it is ready.
# -noreset: by default the server resets whenever its last client leaves (each Tavo we stop,
# each xdotool call), and a start that connects during the reset fails.
start_xvfb() {
    local n deadline
    for n in $(seq 91 140); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        : > "$work/displayfd"
        Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp -noreset -displayfd 3 \
            3> "$work/displayfd" > "$work/xvfb.log" 2>&1 &
        xvfb_pid=$!
        deadline=$(($(now_us) + 10000000))
        while [ "$(now_us)" -lt "$deadline" ] && kill -0 "$xvfb_pid" 2>/dev/null; do
            if [ -s "$work/displayfd" ]; then
                export DISPLAY=:$n
                return 0
            fi
            sleep 0.1
        done
        kill -TERM "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
        xvfb_pid=""
    done
    return 1
}
if ! start_xvfb || ! root_window=$(xdotool search --maxdepth 0 --name '' 2>/dev/null) ||
    [ -z "$root_window" ]; then
    echo "bench_window: no X server could be started (Xvfb); skipped" >&2
    exit 0
fi

# The documents: lines of 60 to 100 characters of words (1 MB, repeated to 10 and 100 MB),
# and 5 MB of the same words on one line without a line break.
mkdir -p "$work/src" "$work/doc"
awk 'BEGIN {
    srand(11);
    n = split("the quick brown fox jumps over a lazy dog while tavo keeps every line " \
              "of plain text in order and writes 1234 or 56789 now", w, " ");
    while (size < 1048576) {
        want = 60 + int(rand() * 41); line = w[int(rand() * n) + 1];
        while (length(line) < want) line = line " " w[int(rand() * n) + 1];
        print line; size += length(line) + 1;
    }
}' > "$work/src/block.txt"
cp "$work/src/block.txt" "$work/src/1MB.txt"
for _ in $(seq 10); do cat "$work/src/block.txt"; done > "$work/src/10MB.txt"
for _ in $(seq 10); do cat "$work/src/10MB.txt"; done > "$work/src/100MB.txt"
awk 'BEGIN {
    srand(13);
    n = split("the quick brown fox jumps over a lazy dog while tavo keeps text", w, " ");
    while (size < 5242880) { word = w[int(rand() * n) + 1]; printf "%s ", word; size += length(word) + 1 }
}' > "$work/src/5MB_line.txt"

# The process's CPU time in ns, in cpu_ns_sum: its threads' own run times (nanoseconds);
# demand_ns_sum adds the time they waited for a CPU, so a busy Tavo still looks busy on a
# crowded machine. cpu_ticks is utime + stime, which keeps threads that have ended.
cpu_sample() {
    local pid=$1 f run wait stat fields
    cpu_ns_sum=0
    demand_ns_sum=0
    for f in /proc/"$pid"/task/*/schedstat; do
        if read -r run wait _ < "$f" 2> /dev/null; then
            cpu_ns_sum=$((cpu_ns_sum + run))
            demand_ns_sum=$((demand_ns_sum + run + wait))
        fi
    done
    read -r stat < /proc/"$pid"/stat || return 1
    read -ra fields <<< "${stat##*) }" # from the state on: utime and stime are 11 and 12
    cpu_ticks=$((fields[11] + fields[12]))
}
# CPU ns between two samples: the run times, unless threads that ended in between make the
# tick count noticeably larger.
cpu_delta_ns() { # before_ns before_ticks after_ns after_ticks
    local by_ns=$(($3 - $1)) by_ticks=$((($4 - $2) * tick_ns))
    if [ $((by_ticks - by_ns)) -gt $((2 * tick_ns + by_ns / 20)) ]; then
        echo "$by_ticks"
    else
        echo "$by_ns"
    fi
}

# Waits until the process's CPU demand over $idle_window samples of 0.1 s stays within
# $idle_slack_ns; sets idle_since and idle_cpu to the time (µs) and CPU time (ns) at the
# start of that quiet stretch. Fails after $2 seconds.
wait_idle() {
    local pid=$1 what=$3 slack=$idle_slack_ns deadline times=() cpus=() demands=() i=0 t
    deadline=$(($(now_us) + $2 * 1000000))
    while :; do
        kill -0 "$pid" 2>/dev/null || fail "Tavo ended while $what"
        cpu_sample "$pid" || fail "Tavo ended while $what"
        t=${EPOCHREALTIME/[.,]/}
        times[i]=$t
        cpus[i]=$cpu_ns_sum
        demands[i]=$demand_ns_sum
        if [ "$i" -ge "$idle_window" ] &&
            [ $((demands[i] - demands[i - idle_window])) -le "$slack" ]; then
            idle_since=${times[i - idle_window]}
            idle_cpu=${cpus[i - idle_window]}
            return 0
        fi
        [ "$t" -lt "$deadline" ] || fail "Tavo was still busy after $2 s $what"
        i=$((i + 1))
        sleep 0.1
    done
}

# Waits for Tavo's visible main window; sets window and shown_at (µs).
wait_window() {
    local pid=$1 deadline ids
    deadline=$(($(now_us) + $2 * 1000000))
    while :; do
        kill -0 "$pid" 2>/dev/null || fail "Tavo ended before its window was shown"
        if ids=$(xdotool search --onlyvisible --pid "$pid" --name '^Tavo' 2>/dev/null); then
            shown_at=$(now_us)
            window=$(echo "$ids" | tail -n 1)
            return 0
        fi
        [ "$(now_us)" -lt "$deadline" ] || fail "no Tavo window after $2 s"
        sleep 0.1
    done
}

stop_tavo() {
    local i state
    kill -TERM "$tavo_pid" 2>/dev/null || true
    for i in $(seq 100); do
        state=$(awk '{ print $3 }' /proc/"$tavo_pid"/stat 2>/dev/null || echo gone)
        [ "$state" = Z ] || [ "$state" = gone ] && break
        sleep 0.1
    done
    kill -KILL "$tavo_pid" 2>/dev/null || true
    wait "$tavo_pid" 2>/dev/null || true
    tavo_pid=""
}

# Typed text: words and spaces, exactly $1 characters.
typed_text() {
    local s=""
    while [ ${#s} -lt "$1" ]; do s+="typing into tavo "; done
    echo "${s:0:$1}"
}

# One run: opens a fresh copy of $1, types $2 keys $4 ms apart (5); sets open_ms and key_ms.
run_once() {
    local name=$1 n=$2 busy=$3 delay=${4:-5} doc size start before_ns before_ticks after_ns after_ticks
    local geometry w h deadline text
    doc=$work/doc/$name.txt
    cp "$work/src/$name.txt" "$doc"
    size=$(stat -c %s "$doc")
    start=$(now_us)
    "$tavo" "$doc" > "$work/tavo.log" 2>&1 &
    tavo_pid=$!
    wait_window "$tavo_pid" "$busy"
    wait_idle "$tavo_pid" "$busy" "opening $name"
    open_ms=$(((idle_since > shown_at ? idle_since : shown_at) - start))
    open_ms=$((open_ms / 1000))

    # Focus without a window manager: give the window the input focus and click into the
    # middle of the text. Then the focus goes to the root window, so that no caret blinks
    # while we wait for quiet (on a 5 MB line each blink costs a good part of a core); it
    # comes back for the typing and goes again after it, queued behind the keys.
    geometry=$(xdotool getwindowgeometry --shell "$window")
    w=$(echo "$geometry" | sed -n 's/^WIDTH=//p')
    h=$(echo "$geometry" | sed -n 's/^HEIGHT=//p')
    xdotool windowfocus "$window"
    xdotool mousemove --window "$window" $((w / 2)) $((h / 2)) click 1
    xdotool windowfocus "$root_window"
    wait_idle "$tavo_pid" "$busy" "after the click ($name)"

    cpu_sample "$tavo_pid"
    before_ns=$cpu_ns_sum before_ticks=$cpu_ticks
    text=$(typed_text "$n")
    xdotool windowfocus "$window"
    xdotool type --delay "$delay" -- "$text"
    xdotool windowfocus "$root_window"
    wait_idle "$tavo_pid" "$busy" "typing into $name"
    # Up to where the quiet stretch began; the ticks cannot be split there, so they only
    # stand in when threads have ended in between.
    cpu_sample "$tavo_pid"
    after_ns=$idle_cpu
    after_ticks=$((cpu_ticks - (cpu_ns_sum - idle_cpu) / tick_ns))
    key_ms=$(awk -v d="$(cpu_delta_ns "$before_ns" "$before_ticks" "$after_ns" "$after_ticks")" \
        -v n="$n" 'BEGIN { printf "%.3f", d / n / 1e6 }')

    # The keys must have reached the document: save and look at the file's size.
    xdotool windowfocus "$window"
    xdotool key ctrl+s
    deadline=$(($(now_us) + busy * 1000000))
    while [ "$(stat -c %s "$doc")" -ne $((size + n)) ]; do
        [ "$(now_us)" -lt "$deadline" ] ||
            fail "typed $n keys into $name but the saved file has $(($(stat -c %s "$doc") - size)) more bytes"
        sleep 0.1
    done
    stop_tavo
    rm -f "$doc"
}

median() {
    printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END {
        if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

measure() { # name keys timeout [delay] -> sets opens and costs
    local i
    opens=() costs=()
    for i in $(seq "$runs"); do
        run_once "$1" "$2" "$3" "${4:-}"
        opens+=("$open_ms")
        costs+=("$key_ms")
    done
}

# The same lines at 1 MB first: the base a key costs in this window on this machine, whatever
# the document's size; the larger files show what their size adds to it.
measure 1MB "$keys" 60
echo "window_key_cpu_1MB $(median "${costs[@]}") ms"
measure 10MB "$keys" 60
echo "window_key_cpu_10MB $(median "${costs[@]}") ms"
measure 100MB "$keys" 120
echo "window_key_cpu_100MB $(median "${costs[@]}") ms"
open_100=$(median "${opens[@]}")
measure 5MB_line "$line_keys" 300
echo "window_key_cpu_5MB_line $(median "${costs[@]}") ms"
open_line=$(median "${opens[@]}")
# The same line typed at a steady human pace: keys that arrive together share the line's
# layout, so this shows what a single key costs there.
measure 5MB_line "$paced_keys" 300 150
echo "window_key_cpu_5MB_line_paced $(median "${costs[@]}") ms"
echo "window_open_idle_100MB $open_100 ms"
echo "window_open_idle_5MB_line $open_line ms"
