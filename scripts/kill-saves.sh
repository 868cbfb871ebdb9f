#!/usr/bin/env bash
# Kills Tavo (SIGKILL) while it saves, in its real window, and tells what each kill left.
#
#   scripts/kill-saves.sh BUILD_DIR RUNS inplace|replace [SIZE_MB]
#
# Each run opens a SIZE_MB file (20 by default; "inplace" gives it a second hard link, so it
# is rewritten in place), types one letter at its start, presses Ctrl+S and kills Tavo at a
# random moment of the save; in place, every other kill is aimed at the rewrite itself (a
# random moment within 25 ms of its journal entry's appearance, seen through inotify), where
# a kill can damage the file. The file is then the old text, the new one, or damaged; a
# damaged one must be named by the next start, which must open the new text (Ctrl+S then
# mends the file) and keep the old one as "<name>.bak". Leftovers are the files beside it
# that were not there before the run, counted after the next start and save. Prints one line
# per run and a table at the end.
# Needs Xvfb, openbox, xdotool and python3; runs on its own display (:91 unless KILL_SAVES_DISPLAY).
set -euo pipefail
build=${1:?build folder}
runs=${2:?number of runs}
mode=${3:?inplace or replace}
size=${4:-20}
tavo="$build/src/tavo"
disp=":${KILL_SAVES_DISPLAY:-91}"
work=$(mktemp -d /tmp/kill-saves.XXXXXX)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT

Xvfb "$disp" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
sleep 1
DISPLAY=$disp openbox >/dev/null 2>&1 &
sleep 1

export DISPLAY=$disp HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data \
    XDG_STATE_HOME=$work/state XDG_RUNTIME_DIR=$work/runtime XDG_CACHE_HOME=$work/cache
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME" "$XDG_CACHE_HOME"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
files=$work/files
mkdir -p "$files"
old=$work/old.txt new=$work/new.txt
awk -v n=$((size * 1024 * 1024 / 60)) \
    'BEGIN { for (i = 0; i < n; i++) printf "%08d the quick brown fox jumps over the lazy dog....\n", i }' \
    >"$old"
{ printf 'Z'; cat "$old"; } >"$new"

# The main window of a Tavo process, once it shows. Message boxes of its start-up come
# first (the main window shows once they are answered): each gets the key `key`.
window_of() {
    local pid=$1 key=${2:-Escape} w h
    for _ in $(seq 600); do
        for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
            h=$(xdotool getwindowgeometry "$w" 2>/dev/null | awk -F'[x ]' '/Geometry/ { print $NF }')
            if [ "${h:-0}" -ge 300 ]; then
                echo "$w"
                return 0
            fi
            xdotool windowactivate --sync "$w" key "$key" 2>/dev/null || true
            sleep 0.3
        done
        sleep 0.1
    done
}

# Waits until a process has used no processor time for a while: the file is read and the
# window drawn, so keys reach the text.
wait_idle() {
    local pid=$1 last="" now quiet=0
    for _ in $(seq 600); do
        now=$(awk '{ print $14 + $15 }' "/proc/$pid/stat" 2>/dev/null || echo gone)
        if [ "$now" = "$last" ]; then
            quiet=$((quiet + 1))
            [ $quiet -ge 3 ] && return 0
        else
            quiet=0
        fi
        last=$now
        sleep 0.1
    done
}

start_tavo() {
    "$tavo" "$files/f.txt" >/dev/null 2>&1 &
    echo $!
}

# How long a save takes here, so the kills spread over all of it; measured again every ten
# runs, as the machine's load changes.
calibrate() {
    rm -rf "$files" "$XDG_STATE_HOME"
    mkdir -p "$files" "$XDG_STATE_HOME"
    cp "$old" "$files/f.txt"
    [ "$mode" = inplace ] && ln "$files/f.txt" "$files/f2.txt"
    local pid w t0
    pid=$(start_tavo)
    w=$(window_of "$pid")
    wait_idle "$pid"
    xdotool windowactivate --sync "$w" key ctrl+Home key Z
    wait_idle "$pid"
    t0=$(date +%s%N)
    xdotool key ctrl+s
    while ! cmp -s "$files/f.txt" "$new"; do sleep 0.01; done
    wait_idle "$pid"
    save_ms=$(( ($(date +%s%N) - t0) / 1000000 ))
    kill -9 "$pid"
    wait "$pid" 2>/dev/null || true
    echo "a save takes about $save_ms ms; kills spread over $((save_ms * 6 / 5)) ms"
}

n_old=0 n_new=0 n_damaged=0 n_announced=0 n_leftover=0
for run in $(seq "$runs"); do
    [ $((run % 10)) -eq 1 ] && calibrate
    rm -rf "$files" "$XDG_STATE_HOME" "$XDG_CACHE_HOME"
    mkdir -p "$files" "$XDG_STATE_HOME" "$XDG_CACHE_HOME"
    cp "$old" "$files/f.txt"
    [ "$mode" = inplace ] && ln "$files/f.txt" "$files/f2.txt"
    before=$(ls -A "$files" | sort)
    pid=$(start_tavo)
    w=$(window_of "$pid")
    wait_idle "$pid"
    xdotool windowactivate --sync "$w" key ctrl+Home key Z
    wait_idle "$pid"
    delay=$(( (RANDOM * 32768 + RANDOM) % (save_ms * 6 / 5 + 1) ))
    aim=""
    if [ "$mode" = inplace ] && [ $((run % 2)) -eq 0 ]; then
        delay=$((RANDOM % 31))
        aim="the journal entry + "
        mkdir -p -m 700 "$XDG_STATE_HOME/tavo/recovery"
        # Kills the moment the entry is renamed into place (plus the delay): a shell would
        # react too late for a rewrite that takes a few milliseconds.
        coproc watcher { timeout 120 python3 -c '
import ctypes, os, struct, sys, time
libc = ctypes.CDLL("libc.so.6")
fd = libc.inotify_init()
libc.inotify_add_watch(fd, sys.argv[1].encode(), 0x80)  # IN_MOVED_TO
print("ready", flush=True)
while True:
    events = os.read(fd, 65536)
    at = 0
    while at < len(events):
        _, _, _, size = struct.unpack_from("iIII", events, at)
        name = events[at + 16:at + 16 + size].rstrip(b"\0")
        at += 16 + size
        if name.endswith(b".tavo-journal"):
            time.sleep(int(sys.argv[3]) / 1000)
            os.kill(int(sys.argv[2]), 9)
            sys.exit(0)
' "$XDG_STATE_HOME/tavo/recovery" "$pid" "$delay"; }
        read -r _ <&"${watcher[0]}"
    fi
    xdotool key ctrl+s
    if [ -n "$aim" ]; then
        wait "$watcher_PID" 2>/dev/null || true
    else
        sleep "$(printf '%d.%03d' $((delay / 1000)) $((delay % 1000)))"
    fi
    kill -9 "$pid"
    wait "$pid" 2>/dev/null || true
    if cmp -s "$files/f.txt" "$old"; then
        state=old
        n_old=$((n_old + 1))
    elif cmp -s "$files/f.txt" "$new"; then
        state=new
        n_new=$((n_new + 1))
    else
        state=damaged
        n_damaged=$((n_damaged + 1))
    fi
    # The next start: a damaged file is named and its new text opened (Enter closes the
    # message); any other start may offer the unsaved text (Escape keeps it for later).
    pid=$(start_tavo)
    if [ "$state" = damaged ]; then
        w=$(window_of "$pid" Return)
    else
        w=$(window_of "$pid" Escape)
    fi
    wait_idle "$pid"
    # The next save: a damaged file is mended with the restored text; any other gets a letter.
    size_before=$(stat -c %s "$files/f.txt")
    if [ "$state" = damaged ]; then
        xdotool windowactivate --sync "$w" key ctrl+s
        for _ in $(seq 300); do
            cmp -s "$files/f.txt" "$new" && break
            sleep 0.05
        done
        if cmp -s "$files/f.txt" "$new" && cmp -s "$files/f.txt.bak" "$old"; then
            state="damaged; announced, restored and mended"
            n_announced=$((n_announced + 1))
        fi
    else
        xdotool windowactivate --sync "$w" key ctrl+End key Y
        wait_idle "$pid"
        xdotool key ctrl+s
        for _ in $(seq 300); do
            [ "$(stat -c %s "$files/f.txt")" != "$size_before" ] && break
            sleep 0.05
        done
        sleep 0.2
    fi
    kill -9 "$pid"
    wait "$pid" 2>/dev/null || true
    leftovers=$(comm -13 <(echo "$before") <(ls -A "$files" | grep -vx 'f.txt.bak' | sort) | tr '\n' ' ')
    [ -n "$leftovers" ] && n_leftover=$((n_leftover + 1))
    echo "run $run: kill after $aim${delay} ms: $state${leftovers:+; left after the next save: $leftovers}"
done
echo
echo "| mode | runs | old | new | damaged | announced and restored | runs with leftovers after the next save |"
echo "|---|---|---|---|---|---|---|"
echo "| $mode, $size MB | $runs | $n_old | $n_new | $n_damaged | $n_announced | $n_leftover |"
