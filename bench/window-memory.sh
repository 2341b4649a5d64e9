#!/bin/sh
# Peak memory and frame times of a window playing the whole game, from a fresh install's
# consent form to the end of level 29, under Xvfb. Two binaries play side by side, at the
# same time, each pinned to a core of its own with a display of its own, so both meet the
# same machine; run it again with the cores swapped to see the cores' own difference.
#
#   bench/window-memory.sh OLD_BINARY NEW_BINARY [OLD_CORE] [NEW_CORE]
#
# Each binary needs its prankhouse-window.so beside it; OLD_DATA and NEW_DATA, when set, are
# the data folders each plays (an older binary may not read today's data). Prints, per binary,
# the resident
# high-water mark (VmHWM) at each tenth of the run (flat from level to level means the
# figures stop climbing), the peak, and the percentiles of each frame's work (the frame,
# drawing and presenting) in ms.
set -eu
old=$1
new=$2
old_core=${3:-3}
new_core=${4:-4}
work=$(mktemp -d)
pids=""
trap 'for p in $pids; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"' EXIT

command -v Xvfb >/dev/null || { echo "window-memory: Xvfb is not installed" >&2; exit 1; }
"$new" whole-game-script >"$work/whole-game.txt"

# play NAME BINARY CORE DISPLAY [DATA]: one whole game in a window; VmHWM every second.
play() {
    name=$1 bin=$2 core=$3 display=$4 root=${5:-}
    mkdir -p "$work/$name"
    Xvfb ":$display" -screen 0 1280x1024x24 >/dev/null 2>&1 &
    echo $! >"$work/$name/xvfb"
    sleep 1
    DISPLAY=":$display" taskset -c "$core" "$bin" ${root:+--data-root "$root"} \
        --script "$work/whole-game.txt" \
        --data-dir "$work/$name/data" --quiet --frame-times "$work/$name/frames" \
        >"$work/$name/out" 2>&1 &
    game=$!
    : >"$work/$name/hwm"
    # A finished run is a zombie until waited for, and a zombie has no VmHWM.
    while hwm=$(awk '/^VmHWM/ {print $2}' "/proc/$game/status" 2>/dev/null) && [ -n "$hwm" ]; do
        echo "$hwm" >>"$work/$name/hwm"
        sleep 1
    done
    wait "$game" && echo 0 >"$work/$name/rc" || echo $? >"$work/$name/rc"
    kill "$(cat "$work/$name/xvfb")" 2>/dev/null || true
}

base=$(( ($$ % 200) + 700 ))
play old "$old" "$old_core" "$base" "${OLD_DATA:-}" &
pids="$pids $!"
play new "$new" "$new_core" "$((base + 1))" "${NEW_DATA:-}" &
pids="$pids $!"
wait

summary() {
    name=$1
    printf '%s: exit %s, %s frames\n' "$name" "$(cat "$work/$name/rc")" \
        "$(wc -l <"$work/$name/frames")"
    printf '  VmHWM by tenths (MB):'
    awk '{a[NR]=$1} END {for (i = 1; i <= 10; i++) printf " %.1f", a[int(NR*i/10)] / 1024; print ""}' \
        "$work/$name/hwm"
    printf '  peak %.1f MB\n' "$(sort -n "$work/$name/hwm" | tail -1 | awk '{print $1 / 1024}')"
    sort -n "$work/$name/frames" | awk '{a[NR]=$1; s+=$1}
        END {printf "  frame ms: mean %.2f  p50 %.2f  p90 %.2f  p99 %.2f  p99.9 %.2f  max %.2f\n",
             s/NR, a[int(NR*0.5)], a[int(NR*0.9)], a[int(NR*0.99)], a[int(NR*0.999)], a[NR]}'
    if [ "$(cat "$work/$name/rc")" != 0 ]; then tail -5 "$work/$name/out"; fi
}
summary old
summary new
