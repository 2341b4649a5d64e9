#!/bin/sh
# Whole-process figures with public tools: start-up (--help, a headless start,
# a window start under Xvfb with its peak memory) and headless runs of levels 1 to 3 and
# of the whole game on a fresh data directory, as multiples of real time. Medians of RUNS
# runs, pinned to one core.
#
#   bench/whole-runs.sh [BINARY] [RUNS] [CORE]
set -eu
bin=${1:-build/default/prankhouse}
runs=${2:-9}
core=${3:-3}
data=$(mktemp -d)
trap 'rm -rf "$data"; [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true' EXIT

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

# This shell and everything it starts run on the one core.
taskset -cp "$core" $$ >/dev/null

# Prints "wall_seconds peak_kb" of one run; the run's own output goes to $data/out. The wall
# time is read from the clock in nanoseconds (time(1) rounds to 10 ms, the length of a level
# run); the peak comes from time(1).
timed() {
    start=$(date +%s%N)
    /usr/bin/time -f '%M' -o "$data/time" "$@" >"$data/out" 2>&1 || true
    end=$(date +%s%N)
    echo "$start $end $(cat "$data/time")" | awk '{printf "%.4f %d\n", ($2 - $1) / 1e9, $3}'
}

figure() {
    name=$1; shift
    : >"$data/walls"; : >"$data/peaks"
    for _ in $(seq "$runs"); do
        timed "$@" | { read -r wall peak; echo "$wall" >>"$data/walls"; echo "$peak" >>"$data/peaks"; }
    done
    printf '%-34s wall %7.4f s   peak %6d KB\n' "$name" "$(median <"$data/walls")" "$(median <"$data/peaks")"
}

figure "--help" "$bin" --help
figure "headless start (1 frame)" "$bin" --headless --frames 1 --data-dir "$data/d" --quiet
for level in 1 2 3; do
    : >"$data/factors"
    for _ in $(seq "$runs"); do
        rm -rf "$data/d"
        wall=$(timed "$bin" --headless --scene Scenes/MainGame --level "$level" --quiet \
            --script "data/Scripts/Level$level-solution.txt" --data-dir "$data/d" | cut -d' ' -f1)
        game=$(sed -n 's/.*(\([0-9.]*\) s of game time).*/\1/p' "$data/out")
        echo "$game $wall" | awk '{printf "%.1f\n", $1 / $2}' >>"$data/factors"
    done
    printf '%-34s %6.1fx real time\n' "level $level run" "$(median <"$data/factors")"
done
# All twenty-nine levels in one process, from a fresh install's consent form to the end.
"$bin" whole-game-script >"$data/whole-game.txt"
: >"$data/factors"
for _ in $(seq "$runs"); do
    rm -rf "$data/d"
    wall=$(timed "$bin" --headless --quiet --script "$data/whole-game.txt" --data-dir "$data/d" |
        cut -d' ' -f1)
    game=$(sed -n 's/.*(\([0-9.]*\) s of game time).*/\1/p' "$data/out")
    echo "$game $wall" | awk '{printf "%.1f\n", $1 / $2}' >>"$data/factors"
done
printf '%-34s %6.1fx real time\n' "whole game (29 levels)" "$(median <"$data/factors")"
if [ -z "${NO_WINDOW:-}" ] && command -v Xvfb >/dev/null; then
    Xvfb :97 -screen 0 1280x1024x24 >/dev/null 2>&1 &
    xvfb=$!
    sleep 1
    DISPLAY=:97 figure "window start (1 frame, Xvfb)" "$bin" --frames 1 --data-dir "$data/d"
    DISPLAY=:97 figure "window, 5 s of the splash (Xvfb)" "$bin" --seconds 5 --data-dir "$data/d"
fi
