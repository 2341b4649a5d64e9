#!/usr/bin/env bash
# Builds the fuzz targets (clang's libFuzzer with ASan and UBSan) and runs each for a
# bounded time, seeded from data/ and from the kept regression cases.
#   tools/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]     (default 60 s, every target)
# A finding is written to build/fuzz/findings/<target>/; keep it as a regression case in
# tests/fixtures/fuzz/<target>/ once it is mended.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(DataFile Script RemoteConfig)

./tools/install-deps.sh --fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc 2>/dev/null || echo 2)"

out=build/fuzz
seed() {  # target corpus-folder
  local target="$1" corpus="$2"
  mkdir -p "$corpus"
  case "$target" in
    DataFile)
      # The kind byte in front: 0 template, 1 scene, 2 animator controller, 5 settings,
      # 6 spoken lines, 7 a sound. The target's own mutator changes these a field, an array
      # or a file at a time (a damage goes into the byte's high half).
      while IFS= read -r -d '' f; do
        rel="${f#data/}"
        case "$rel" in
          settings.json) k='\x05' ;;
          Audio/lines.json) k='\x06' ;;
          Scenes/*) k='\x01' ;;
          Animators/*) k='\x02' ;;
          *) k='\x00' ;;
        esac
        { printf "$k"; cat "$f"; } > "$corpus/seed-$(echo "$rel" | tr '/' '_')"
      done < <(find data -name '*.json' -print0)
      # 7: a sound; two short ones are enough to start from.
      for f in data/Audio/Pop.wav data/Audio/BUTTON_CLICK.wav; do
        { printf '\x07'; cat "$f"; } > "$corpus/seed-$(basename "$f")"
      done
      ;;
    Script) cp data/Scripts/*.txt tests/fixtures/scripts/*.txt "$corpus/" ;;
    RemoteConfig) cp tests/fixtures/remote/*.json "$corpus/" ;;
  esac
  local kept="tests/fixtures/fuzz/$target"
  [ -d "$kept" ] && cp "$kept"/* "$corpus/" 2>/dev/null || true
}

status=0
for t in "${targets[@]}"; do
  corpus="$out/corpus/$t"
  findings="$out/findings/$t"
  seed "$t" "$corpus"
  mkdir -p "$findings"
  log="$out/fuzz-$t.log"
  echo "== $t for ${seconds}s"
  # Stdout of the game (script prints) is closed; a crash, a leak, a hang past 10 s or an
  # input past 2 GB of memory is a finding.
  if ! "$out/fuzz_$t" "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len=262144 -close_fd_mask=1 -artifact_prefix="$findings/" -print_final_stats=1 \
      >"$log" 2>&1; then
    status=1
  fi
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
  found=$(find "$findings" -type f | wc -l)
  echo "$t: $execs executions, corpus $(find "$corpus" -type f | wc -l) inputs, $found findings"
done
exit $status
