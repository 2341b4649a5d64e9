#!/usr/bin/env bash
# Builds each kind of damage a player's disk can do to the saves in a temporary directory,
# starts the game on it and checks that the save survives:
#   tools/damaged-disk.sh [--no-mount] [BINARY]      (default build/default/prankhouse)
# A full disk (a 1 MB tmpfs, with 0 bytes free at start) where this user may mount one;
# skipped with a message where not, or with --no-mount (the form ctest runs). Bad
# companions (a folder or FIFO as -wal or -journal), a stale log (another store's, an
# older one of the same store), a damaged page, a store a start did not finish making, and
# the game started again while it runs.
# The seed is the first-start scenario: level 2, 20 coins, 107 analytics events.
set -uo pipefail
cd "$(dirname "$0")/.."
mount_ok=1
if [ "${1:-}" = "--no-mount" ]; then mount_ok=0; shift; fi
binary="$(realpath "${1:-build/default/prankhouse}")"
command -v sqlite3 >/dev/null || { echo "damaged disk: needs the sqlite3 program" \
  "(tools/install-deps.sh --harness)"; exit 77; }
work="$(mktemp -d)"
mounts=()
cleanup() {
  for m in "${mounts[@]}"; do umount -l "$m" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
cases=0

q() { timeout 10 sqlite3 -batch -noheader "$@" 2>/dev/null; }  # a FIFO left in place blocks it too
pref() { q "$1/prefs.sqlite" "SELECT value FROM preferences WHERE key = '$2'"; }
events() { q "$1/analytics-events.sqlite" "SELECT count(*) FROM events"; }
game() {  # data directory, then the game's own options; the status in $status (137: hung)
  timeout -s KILL 60 "$binary" --headless --quiet --data-dir "$@" >"$work/out" 2>&1
  status=$?
  return $status
}
fail() { echo "  FAIL $name: $*"; failures=$((failures + 1)); ok=0; }
begin() { name="$1"; ok=1; cases=$((cases + 1)); dir="$work/$name"; rm -rf "$dir"; }
end() { [ "$ok" = 1 ] && echo "  ok   $name"; }

# What every case checks after the run: status 0, both stores sound, the save whole.
survived() {  # least level, least coins, least events
  [ "$status" = 0 ] || fail "status $status: $(tail -n 3 "$work/out")"
  local s r
  for s in prefs analytics-events; do
    r="$(q "$dir/$s.sqlite" 'PRAGMA integrity_check')"
    [ "$r" = ok ] || fail "$s.sqlite integrity: ${r:-unreadable}"
  done
  ls "$dir" | grep -qx 'prefs.sqlite.unreadable' && fail "the save was set aside as unreadable"
  local level coins count
  level="$(pref "$dir" Level)"; coins="$(pref "$dir" Coins)"; count="$(events "$dir")"
  [ "${level:-1}" -ge "$1" ] || fail "level ${level:-1}, was $1"
  [ "${coins:-0}" -ge "$2" ] || fail "coins ${coins:-0}, were $2"
  [ "${count:-0}" -ge "$3" ] || fail "${count:-0} events, were $3"
}
kept() { [ -e "$dir/$1" ] || fail "$1 not kept"; }

seed="$work/seed"
game "$seed" --script data/Scripts/Scenarios/first-start.txt
[ "$status" = 0 ] || { echo "damaged disk: the seed run failed ($status)"; cat "$work/out"; exit 1; }
seed_level="$(pref "$seed" Level)"; seed_coins="$(pref "$seed" Coins)"; seed_events="$(events "$seed")"
echo "damaged disk: seed at level $seed_level, $seed_coins coins, $seed_events events"
start=$(date +%s%N)

# A folder or FIFO where SQLite keeps a companion: moved aside, the store kept.
for store in prefs analytics-events; do
  for suffix in -wal -journal; do
    for kind in folder fifo; do
      begin "$store$suffix-$kind"
      cp -a "$seed" "$dir"
      if [ "$kind" = fifo ]; then mkfifo "$dir/$store.sqlite$suffix"; else mkdir "$dir/$store.sqlite$suffix"; fi
      game "$dir" --seconds 2
      [ "$status" = 137 ] && fail "hung on the $kind"
      survived "$seed_level" "$seed_coins" "$seed_events"
      kept "$store.sqlite$suffix.unreadable"
      end
    done
  done
done

# A log with real pages, kept by a copy while a connection had it open: from another
# player's store, or from an older moment of this one (level 1, 0 coins, 23 events).
logof() {  # store file, SQL, where the log goes
  sqlite3 -batch "$1" "PRAGMA wal_autocheckpoint=0" "$2" ".shell cp '$1-wal' '$3'" >/dev/null
}
other="$work/other"
game "$other" --scene Scenes/MainGame --level 1 --script data/Scripts/Level1-solution.txt
for from in other older; do
  begin "stale-log-$from"
  cp -a "$seed" "$dir"
  if [ "$from" = other ]; then
    logof "$other/prefs.sqlite" "UPDATE preferences SET value = 7 WHERE key = 'Level'" "$work/p-wal"
    logof "$other/analytics-events.sqlite" "DELETE FROM events" "$work/a-wal"
  else
    cp -a "$seed" "$work/past"
    logof "$work/past/prefs.sqlite" "UPDATE preferences SET value = 1 WHERE key = 'Level';
      UPDATE preferences SET value = 0 WHERE key = 'Coins'" "$work/p-wal"
    logof "$work/past/analytics-events.sqlite" "DELETE FROM events WHERE seq > 23" "$work/a-wal"
    rm -rf "$work/past"
  fi
  cp "$work/p-wal" "$dir/prefs.sqlite-wal"
  cp "$work/a-wal" "$dir/analytics-events.sqlite-wal"
  "$binary" events --data-dir "$dir" >"$work/out" 2>&1
  grep -q "^$seed_events events" "$work/out" || fail "events read the stale log: $(head -n 2 "$work/out" | tail -n 1)"
  game "$dir" --seconds 2
  survived "$seed_level" "$seed_coins" "$seed_events"
  [ "$(pref "$dir" Level)" = "$seed_level" ] || fail "level replaced by the log's"
  kept prefs.sqlite.stale-wal
  kept analytics-events.sqlite.stale-wal
  end
done

# One page overwritten: the next write finds it, what can be read goes to a fresh store.
page_of() {  # store, table: its last leaf page
  q "$1" "SELECT pageno FROM dbstat WHERE name = '$2' AND pagetype = 'leaf' ORDER BY path DESC LIMIT 1"
}
damage() {  # file, page
  head -c 4096 /dev/urandom | dd of="$1" bs=4096 seek=$(($2 - 1)) conv=notrunc status=none
}
begin damaged-page-events
cp -a "$seed" "$dir"
damage "$dir/analytics-events.sqlite" "$(page_of "$dir/analytics-events.sqlite" events)"
game "$dir" --seconds 2
survived "$seed_level" "$seed_coins" 1
kept analytics-events.sqlite.damaged
grep -q "could not be stored" "$dir/prankhouse.log" && fail "events lost: $(grep "could not be stored" "$dir/prankhouse.log")"
end

begin damaged-page-prefs
cp -a "$seed" "$dir"
damage "$dir/prefs.sqlite" "$(page_of "$dir/prefs.sqlite" preferences)"
game "$dir" --scene Scenes/MainGame --level 1 --script data/Scripts/Level1-solution.txt
# The one page held every key: what is saved after the mend must stay saved.
survived 2 0 "$seed_events"
kept prefs.sqlite.damaged
end

# A start killed before the event store had its table: the summary reads it as empty.
begin unfinished-event-store
mkdir -p "$dir"
sqlite3 "$dir/analytics-events.sqlite" "PRAGMA journal_mode=WAL" >/dev/null
"$binary" events --data-dir "$dir" >"$work/out" 2>&1; status=$?
[ "$status" = 0 ] && grep -q "^0 events" "$work/out" || fail "status $status: $(cat "$work/out")"
end

# The game started again while it runs, several times at once: no start takes the log
# another is writing for a stale one.
begin started-twice
cp -a "$seed" "$dir"
printf 'wait-real 1\n' >"$work/hold.txt"
for round in 1 2 3; do
  game "$dir" --script "$work/hold.txt" & first=$!
  sleep 0.3
  others=()
  for _ in 1 2 3 4; do game "$dir" --seconds 3 & others+=($!); done
  wait "${others[@]}"
  wait "$first"
done
game "$dir" --seconds 1
survived "$seed_level" "$seed_coins" "$seed_events"
for s in prefs analytics-events; do
  [ -e "$dir/$s.sqlite.stale-wal" ] && fail "$s.sqlite: a live log was kept aside as stale"
done
end

# A full disk: the save kept and played on in memory; written once space returns.
full_disk() {  # mount point
  mkdir -p "$1" && mount -t tmpfs -o size=1m tmpfs "$1" 2>/dev/null && mounts+=("$1")
}
if [ "$mount_ok" = 1 ] && full_disk "$work/disk"; then
  for save in existing fresh; do
    begin "full-disk-$save"
    dir="$work/disk/$save"
    mkdir -p "$dir"
    level=1
    [ "$save" = existing ] && { cp -a "$seed"/. "$dir"; level=2; }
    head -c 2M /dev/zero >"$work/disk/filler" 2>/dev/null
    game "$dir" --seconds 2
    [ "$status" = 0 ] || fail "status $status at start on a full disk: $(tail -n 2 "$work/out")"
    # A level won on the full disk: the script's own checks read the new level from memory.
    # The screenshot (off the full disk) says it is won; then space returns, and the game
    # waits (headless time runs far faster than real time) until its events are stored.
    printf 'include %s\nscreenshot %s 8 8\nwait-event Gameplay:rAd:RequestAtStart 100000\n' \
      "$PWD/data/Scripts/Level$level-solution.txt" "$work/won.png" >"$work/won.txt"
    rm -f "$work/won.png"
    game "$dir" --scene Scenes/MainGame --level "$level" --script "$work/won.txt" & pid=$!
    for _ in $(seq 200); do [ -s "$work/won.png" ] && break; sleep 0.1; done
    [ -s "$work/won.png" ] || fail "the level was not won on the full disk: $(tail -n 3 "$work/out")"
    rm -f "$work/disk/filler"
    wait "$pid"; status=$?
    [ "$status" = 137 ] && fail "never stored its events once space returned"
    survived "$((level + 1))" "$([ "$save" = existing ] && echo "$seed_coins" || echo 0)" 1
    rm -rf "$dir"
    end
  done
else
  echo "  skip full-disk: $([ "$mount_ok" = 1 ] && echo "a 1 MB tmpfs cannot be mounted here (needs root)" || echo "--no-mount")"
fi

echo "damaged disk: $cases cases, $failures failures, $((($(date +%s%N) - start) / 1000000)) ms"
[ "$failures" = 0 ]
