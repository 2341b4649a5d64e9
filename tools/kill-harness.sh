#!/usr/bin/env bash
# Kills the game at random moments of the whole-run scenarios (first, second and third
# start on one data directory) and checks what a restart finds:
#   tools/kill-harness.sh [KILLS] [PRESET]          (default 1000 kills, preset default)
# After every kill and again after the restart: both SQLite stores pass their integrity
# check; the saved level and coins never go backwards and grow only in steps the rules pay
# (tens); no analytics event is stored twice, and none stored before is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
kills="${1:-1000}"
preset="${2:-default}"
./tools/install-deps.sh --harness
./tools/build.sh "$preset" >/dev/null
command -v sqlite3 >/dev/null || { echo "kill harness: needs the sqlite3 program"; exit 1; }
scenarios=(first-start second-start third-start)
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# A copy, so that a rebuild during the run does not pull the binary from under it.
cp "build/$preset/prankhouse" "$work/prankhouse"
# The window module goes beside it: the scenarios take screenshots.
cp "build/$preset/prankhouse-window.so" "$work/prankhouse-window.so"
binary="$work/prankhouse"

q() { sqlite3 -batch -noheader "$@" 2>/dev/null || true; }
pref() { q "$1/prefs.sqlite" "SELECT value FROM preferences WHERE key = '$2'"; }
ids() { q "$1/analytics-events.sqlite" "SELECT event_id FROM events ORDER BY event_id"; }
fail() { echo "kill $k (${scenarios[$j]} at ${at}s): $*"; failures=$((failures + 1)); }

# The state before each scenario, and how long the scenario runs whole.
declare -a durations
mkdir -p "$work/snap0"
for j in 0 1 2; do
  cp -a "$work/snap$j" "$work/run"
  start=$(date +%s.%N)
  "$binary" --headless --quiet --data-dir "$work/run" \
    --script "data/Scripts/Scenarios/${scenarios[$j]}.txt" >/dev/null
  durations[$j]=$(echo "$(date +%s.%N) - $start" | bc)
  rm -rf "$work/snap$((j + 1))"
  mv "$work/run" "$work/snap$((j + 1))"
done

check() {  # dir, level and coins and ids before; sets level, coins, the ids file
  local dir="$1" was_level="$2" was_coins="$3" was_ids="$4"
  for store in prefs analytics-events; do
    [ -f "$dir/$store.sqlite" ] || continue
    r="$(q "$dir/$store.sqlite" 'PRAGMA integrity_check')"
    [ "$r" = ok ] || fail "$store.sqlite integrity: ${r:-unreadable}"
  done
  ls "$dir" | grep -q unreadable && fail "a store was found unreadable and moved aside"
  ls "$dir" | grep -q 'stale\|damaged' && fail "a store's own log or file was set aside"
  level="$(pref "$dir" Level)"; level="${level:-1}"
  coins="$(pref "$dir" Coins)"; coins="${coins:-0}"
  [ "$level" -ge "$was_level" ] || fail "level went back from $was_level to $level"
  [ "$coins" -ge "$was_coins" ] || fail "coins went back from $was_coins to $coins"
  [ $(((coins - was_coins) % 10)) -eq 0 ] || fail "coins jumped from $was_coins to $coins"
  ids "$dir" > "$dir.ids"
  [ "$(sort "$dir.ids" | uniq -d | wc -l)" -eq 0 ] || fail "an event is stored twice"
  missing=$(comm -23 <(sort "$was_ids") <(sort "$dir.ids") | wc -l)
  [ "$missing" -eq 0 ] || fail "$missing stored events are missing"
}

failures=0
events=0
for ((k = 1; k <= kills; ++k)); do
  j=$((RANDOM % 3))
  dir="$work/kill"
  rm -rf "$dir"
  cp -a "$work/snap$j" "$dir"
  base_level="$(pref "$dir" Level)"; base_level="${base_level:-1}"
  base_coins="$(pref "$dir" Coins)"; base_coins="${base_coins:-0}"
  ids "$dir" > "$work/base.ids"
  at=$(echo "scale=3; ${durations[$j]} * $RANDOM / 32767" | bc)
  "$binary" --headless --quiet --data-dir "$dir" \
    --script "data/Scripts/Scenarios/${scenarios[$j]}.txt" >/dev/null 2>&1 &
  pid=$!
  sleep "$at"
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  check "$dir" "$base_level" "$base_coins" "$work/base.ids"
  cp "$dir.ids" "$work/killed.ids"
  killed_level="$level" killed_coins="$coins"
  # The restart: the game opens the stores again and plays a few seconds of the splash.
  if ! "$binary" --headless --quiet --data-dir "$dir" --seconds 2 >/dev/null 2>&1; then
    fail "the restart failed"
  fi
  check "$dir" "$killed_level" "$killed_coins" "$work/killed.ids"
  events=$((events + $(wc -l < "$dir.ids")))
  if ((k % 100 == 0)); then echo "kill harness: $k kills, $failures failures"; fi
done
echo "kill harness: $kills kills over ${scenarios[*]}, $events events checked, $failures failures"
[ "$failures" -eq 0 ]
