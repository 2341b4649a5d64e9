#!/usr/bin/env bash
# Kills the game at random moments of the whole-run scenarios (first, second and third
# start on one data directory) and checks what a restart finds:
#   tools/kill-harness.sh [--store] [KILLS] [PRESET]  (default 1000 kills, preset default)
# After every kill and again after the restart: the SQLite stores pass their integrity
# check; the saved level and coins never go backwards and grow only in steps the rules pay
# (tens); no analytics event is stored twice, and none stored before is missing.
# With --store the kills fall in the store scenarios (purchases, pending payments, styles
# bought), and coins may be spent: then the coins never go negative, and once the restart
# has run, the balance is what the delivered orders paid less what the owned styles cost
# (plus the greeting), so no order is paid twice; every order the store took is delivered,
# and none is acknowledged without being delivered.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=whole
if [ "${1:-}" = "--store" ]; then mode=store; shift; fi
kills="${1:-1000}"
preset="${2:-default}"
./tools/install-deps.sh --harness
./tools/build.sh "$preset" >/dev/null
command -v sqlite3 >/dev/null || { echo "kill harness: needs the sqlite3 program"; exit 1; }
scenarios=(first-start second-start third-start)
run_args=()
if [ "$mode" = store ]; then
  scenarios=(store-first-start store-second-start)
  run_args=(--consent-region other)
fi
n=${#scenarios[@]}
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
for ((j = 0; j < n; ++j)); do
  cp -a "$work/snap$j" "$work/run"
  start=$(date +%s.%N)
  "$binary" --headless --quiet "${run_args[@]}" --data-dir "$work/run" \
    --script "data/Scripts/Scenarios/${scenarios[$j]}.txt" >/dev/null
  durations[$j]=$(echo "$(date +%s.%N) - $start" | bc)
  rm -rf "$work/snap$((j + 1))"
  mv "$work/run" "$work/snap$((j + 1))"
done

# What the store scenarios' styles cost and their packs pay.
declare -A style_price=([Style:milo_red_cap]=150 [Style:pia_starlight]=2000)
declare -A pack_coins=([coins_small]=1000 [coins_large]=6000 [no_ads]=0)

check_store() {  # dir, restarted (1: the start has finished whatever a kill cut short)
  local dir="$1" restarted="$2" b="$1/billing.sqlite" paid=0 spent=0
  if [ -f "$b" ]; then
    r="$(q "$b" 'PRAGMA integrity_check')"
    [ "$r" = ok ] || fail "billing.sqlite integrity: ${r:-unreadable}"
  fi
  [ "$coins" -ge 0 ] || fail "coins went negative: $coins"
  for key in $(q "$dir/prefs.sqlite" "SELECT key FROM preferences WHERE key LIKE 'StoreOrder:%'"); do
    product="$(q "$b" "SELECT productId FROM purchases WHERE orderId = '${key#StoreOrder:}' AND state = 1")"
    [ -n "$product" ] || { fail "$key delivered, but the store took no such payment"; continue; }
    paid=$((paid + ${pack_coins[$product]}))
  done
  for key in $(q "$dir/prefs.sqlite" "SELECT key FROM preferences WHERE key LIKE 'Style:%'"); do
    spent=$((spent + ${style_price[$key]:-0}))
  done
  for order in $(q "$b" "SELECT orderId FROM purchases WHERE acknowledged = 1"); do
    [ -n "$(pref "$dir" "StoreOrder:$order")" ] || fail "order $order acknowledged, never delivered"
  done
  [ "$restarted" = 1 ] || return 0
  for order in $(q "$b" "SELECT orderId FROM purchases WHERE state = 1"); do
    [ -n "$(pref "$dir" "StoreOrder:$order")" ] || fail "order $order paid for, never delivered"
  done
  [ -z "$(pref "$dir" CoinLedgerIntent)" ] || fail "a coin move was left half done"
  rest=$((coins - paid + spent))
  [ "$rest" -eq 0 ] || [ "$rest" -eq 250 ] ||
    fail "coins $coins are not the $paid the orders paid less the $spent the styles cost"
}

check() {  # dir, level and coins and ids before, restarted; sets level, coins, the ids file
  local dir="$1" was_level="$2" was_coins="$3" was_ids="$4" restarted="${5:-0}"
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
  if [ "$mode" = store ]; then
    check_store "$dir" "$restarted"
  else
    [ "$coins" -ge "$was_coins" ] || fail "coins went back from $was_coins to $coins"
    [ $(((coins - was_coins) % 10)) -eq 0 ] || fail "coins jumped from $was_coins to $coins"
  fi
  ids "$dir" > "$dir.ids"
  [ "$(sort "$dir.ids" | uniq -d | wc -l)" -eq 0 ] || fail "an event is stored twice"
  missing=$(comm -23 <(sort "$was_ids") <(sort "$dir.ids") | wc -l)
  [ "$missing" -eq 0 ] || fail "$missing stored events are missing"
}

failures=0
events=0
for ((k = 1; k <= kills; ++k)); do
  j=$((RANDOM % n))
  dir="$work/kill"
  rm -rf "$dir"
  cp -a "$work/snap$j" "$dir"
  base_level="$(pref "$dir" Level)"; base_level="${base_level:-1}"
  base_coins="$(pref "$dir" Coins)"; base_coins="${base_coins:-0}"
  ids "$dir" > "$work/base.ids"
  at=$(echo "scale=3; ${durations[$j]} * $RANDOM / 32767" | bc)
  "$binary" --headless --quiet "${run_args[@]}" --data-dir "$dir" \
    --script "data/Scripts/Scenarios/${scenarios[$j]}.txt" >/dev/null 2>&1 &
  pid=$!
  sleep "$at"
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  check "$dir" "$base_level" "$base_coins" "$work/base.ids"
  cp "$dir.ids" "$work/killed.ids"
  killed_level="$level" killed_coins="$coins"
  # The restart: the game opens the stores again and plays a few seconds of the splash.
  if ! "$binary" --headless --quiet "${run_args[@]}" --data-dir "$dir" --seconds 2 >/dev/null 2>&1; then
    fail "the restart failed"
  fi
  check "$dir" "$killed_level" "$killed_coins" "$work/killed.ids" 1
  events=$((events + $(wc -l < "$dir.ids")))
  if ((k % 100 == 0)); then echo "kill harness: $k kills, $failures failures"; fi
done
echo "kill harness: $kills kills over ${scenarios[*]}, $events events checked, $failures failures"
[ "$failures" -eq 0 ]
