#!/usr/bin/env bash
# Random input over every scene, from the splash, under a preset (default: asan):
#   tools/random-play.sh [INPUTS_PER_SEED] [FIRST_SEED] [SEEDS] [PRESET]
# Each seed plays in a fresh data directory; a hang, an empty state stack, coins that move
# by an amount no rule pays, a broken promise to the player (src/app/TrustChecks.h) or a
# sanitizer report fails the run, naming the seed.
set -euo pipefail
cd "$(dirname "$0")/.."
inputs="${1:-10000}"
first="${2:-1}"
seeds="${3:-10}"
preset="${4:-asan}"
./tools/build.sh "$preset" >/dev/null
binary="build/$preset/prankhouse"
total=0
status=0
for ((s = first; s < first + seeds; ++s)); do
  dir="$(mktemp -d)"
  if out="$("$binary" --headless --quiet --data-dir "$dir" --random-inputs "$inputs" --seed "$s" 2>&1)"; then
    line="$(grep '^random play:' <<<"$out")"
    echo "$line"
    total=$((total + $(grep -o '[0-9]* inputs' <<<"$line" | grep -o '[0-9]*')))
  else
    status=1
    echo "seed $s FAILED:"
    tail -30 <<<"$out"
  fi
  rm -rf "$dir"
done
echo "random play: $total inputs over $seeds seeds, $([ $status = 0 ] && echo "nothing found" || echo "FOUND SOMETHING")"
exit $status
