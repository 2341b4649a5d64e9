#!/usr/bin/env bash
# Generates the game's sounds into data/Audio (or the folder given) as Ogg Vorbis: effects and
# music synthesised with sox, the spoken lines with espeak-ng, and lines.json
# listing those lines. Runs are repeatable: the same script gives the same files.
#   tools/gen-audio.sh [output-folder]
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
OUT="${1:-$ROOT/data/Audio}"

missing=()
for p in sox espeak-ng; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

mkdir -p "$OUT"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT

# Mono, 22050 Hz, 16-bit: small, and plenty for a phone speaker. -R keeps the
# noise generators repeatable; -D keeps silence silent.
FMT=(-r 22050 -c 1 -b 16)
SOX=(sox -R -D)

# synth FILE SOX-SYNTH-ARGS... : one generated sound, normalised.
synth() {
  local file=$1
  shift
  "${SOX[@]}" -n "${FMT[@]}" "$file" "$@"
}

# mix OUT IN... : sums the inputs, then normalises to just under full scale.
mix() {
  local out=$1
  shift
  "${SOX[@]}" -m "$@" "${FMT[@]}" "$out" gain -n -1
}

finish() {
  "${SOX[@]}" "$1" "${FMT[@]}" "$2" gain -n -1
}

# notes TYPE BEAT "SEMITONES:BEATS ..." prints sox chains playing the notes one
# after another; semitones count from A4 (0 = 440 Hz), "r" is a rest.
notes() {
  awk -v type="$1" -v beat="$2" -v list="$3" 'BEGIN {
    n = split(list, a, " ")
    for (i = 1; i <= n; i++) {
      split(a[i], p, ":")
      len = p[2] * beat
      if (i > 1) printf " : "
      if (p[1] == "r") {
        printf "synth %.6f sine 1 vol 0", len
      } else {
        rel = len > 0.3 ? 0.1 : len / 3
        printf "synth %.6f %s %%%s fade q 0.004 %.6f %.6f", len, type, p[1], len, rel
      }
    }
  }'
}

# drums BEAT "k|h|s|r:BEATS ..." : kick, hi-hat, snare-ish tick or rest.
drums() {
  awk -v beat="$1" -v list="$2" 'BEGIN {
    n = split(list, a, " ")
    for (i = 1; i <= n; i++) {
      split(a[i], p, ":")
      len = p[2] * beat
      if (i > 1) printf " : "
      if (p[1] == "k") printf "synth %.6f sine 150-45 fade p 0 %.6f %.6f", len, len, len * 0.8
      else if (p[1] == "h") printf "synth %.6f whitenoise vol 0.3 highpass 7000 fade p 0 %.6f %.6f", len, len, len * 0.9
      else if (p[1] == "s") printf "synth %.6f pinknoise bandpass 1800 900 fade p 0 %.6f %.6f vol 0.6", len, len, len * 0.9
      else printf "synth %.6f sine 1 vol 0", len
    }
  }'
}

# track FILE TYPE BEAT NOTES
track() {
  # shellcheck disable=SC2046
  synth "$1" $(notes "$2" "$3" "$4")
}

# loop OUT TOTAL-SECONDS IN... : mixes the parts and cuts to the exact length,
# so the file repeats without a gap.
loop() {
  local out=$1 total=$2
  shift 2
  # A silent bed of the full length keeps a part that ends early from shortening the loop.
  synth "$TMP/bed.wav" synth "$total" sine 1 vol 0
  "${SOX[@]}" -m "$TMP/bed.wav" "$@" "${FMT[@]}" "$TMP/loopmix.wav" gain -n -2
  "${SOX[@]}" "$TMP/loopmix.wav" "${FMT[@]}" "$out" trim 0 "$total"
}

echo "Effects"

# BUTTON_CLICK: a short wooden tick.
synth "$TMP/a.wav" synth 0.06 sine 1600-500 fade p 0 0.06 0.055
synth "$TMP/b.wav" synth 0.02 whitenoise vol 0.3 highpass 3000 fade p 0 0.02 0.019
mix "$OUT/BUTTON_CLICK.wav" "$TMP/a.wav" "$TMP/b.wav"

# PIN_PULLED: a metal zip sliding out, then a pop.
synth "$TMP/a.wav" synth 0.28 sine 300-1500 fade q 0.01 0.28 0.08
synth "$TMP/b.wav" synth 0.28 pinknoise vol 0.4 highpass 1500 fade q 0.02 0.28 0.1
synth "$TMP/c.wav" synth 0.22 sine 1 vol 0 : synth 0.08 sine 500-1200 fade p 0 0.08 0.07
mix "$OUT/PIN_PULLED.wav" "$TMP/a.wav" "$TMP/b.wav" "$TMP/c.wav"

# ITEM_DROPPED: a soft thud on the floorboards.
synth "$TMP/a.wav" synth 0.4 sine 140-45 fade p 0.002 0.4 0.35
synth "$TMP/b.wav" synth 0.12 brownnoise lowpass 500 fade p 0 0.12 0.11
mix "$OUT/ITEM_DROPPED.wav" "$TMP/a.wav" "$TMP/b.wav"

# PRANK_SUCCESS: a big bubbly splash with a comic boing on top.
synth "$TMP/a.wav" synth 0.9 whitenoise lowpass 2500 highpass 200 tremolo 16 50 fade q 0.01 0.9 0.75
synth "$TMP/b.wav" synth 0.45 sine 180-900 fade q 0.01 0.45 0.2 tremolo 12 60
mix "$OUT/PRANK_SUCCESS.wav" "$TMP/a.wav" "$TMP/b.wav"

# BLAST: a rumbling explosion.
synth "$TMP/a.wav" synth 1.2 brownnoise vol 0.7 lowpass 900 overdrive 15 fade p 0.005 1.2 1.1
synth "$TMP/b.wav" synth 0.8 sine 70-28 fade p 0 0.8 0.7
mix "$OUT/BLAST.wav" "$TMP/a.wav" "$TMP/b.wav"

# LEVEL_COMPLETE: a bright rising fanfare, C E G C with a final chord.
# shellcheck disable=SC2046
synth "$TMP/a.wav" $(notes pluck 0.13 "3:1 7:1 10:1 15:5")
# shellcheck disable=SC2046
synth "$TMP/b.wav" $(notes triangle 0.13 "r:3 3:5") vol 0.5
# shellcheck disable=SC2046
synth "$TMP/c.wav" $(notes triangle 0.13 "r:3 10:5") vol 0.4
mix "$OUT/LEVEL_COMPLETE.wav" "$TMP/a.wav" "$TMP/b.wav" "$TMP/c.wav"

# LEVEL_FAILED: the sad trombone, wah wah wah waaah.
"${SOX[@]}" -n "${FMT[@]}" "$TMP/a.wav" \
  synth 0.32 sawtooth %-2 fade q 0.03 0.32 0.06 : \
  synth 0.32 sawtooth %-3 fade q 0.03 0.32 0.06 : \
  synth 0.32 sawtooth %-4 fade q 0.03 0.32 0.06 : \
  synth 1.0 sawtooth %-5 tremolo 5 40 fade q 0.03 1.0 0.3
finish "$TMP/a.wav" "$TMP/b.wav"
"${SOX[@]}" "$TMP/b.wav" "${FMT[@]}" "$OUT/LEVEL_FAILED.wav" lowpass 1100 gain -n -1

# PIN_LOCKED: a dull double bonk, the pin will not budge.
"${SOX[@]}" -n "${FMT[@]}" "$TMP/a.wav" \
  synth 0.08 square 190 fade q 0.002 0.08 0.02 : synth 0.04 sine 1 vol 0 : \
  synth 0.12 square 150 fade q 0.002 0.12 0.05
"${SOX[@]}" "$TMP/a.wav" "${FMT[@]}" "$OUT/PIN_LOCKED.wav" lowpass 1500 gain -n -1

# COINS: the two-note coin chime, twice.
"${SOX[@]}" -n "${FMT[@]}" "$TMP/a.wav" \
  synth 0.07 square %14 fade q 0.002 0.07 0.01 : synth 0.3 square %19 fade p 0 0.3 0.28 : \
  synth 0.07 square %14 fade q 0.002 0.07 0.01 : synth 0.4 square %19 fade p 0 0.4 0.38
"${SOX[@]}" "$TMP/a.wav" "${FMT[@]}" "$OUT/COINS.wav" lowpass 5000 gain -n -3

# Sounds for level objects (water, lava, props, the garden birds).
synth "$TMP/a.wav" synth 0.7 whitenoise lowpass 1800 highpass 150 tremolo 22 60 fade q 0.005 0.7 0.6
finish "$TMP/a.wav" "$OUT/Splash.wav"
synth "$TMP/a.wav" synth 1.2 whitenoise vol 0.5 highpass 3000 tremolo 37 70 fade q 0.05 1.2 0.5
"${SOX[@]}" "$TMP/a.wav" "${FMT[@]}" "$OUT/Sizzle.wav" gain -n -4
synth "$TMP/a.wav" synth 0.09 sine 350-1300 fade p 0 0.09 0.08
finish "$TMP/a.wav" "$OUT/Pop.wav"
synth "$TMP/a.wav" synth 0.55 pinknoise lowpass 1400 highpass 250 fade h 0.25 0.55 0.3
"${SOX[@]}" "$TMP/a.wav" "${FMT[@]}" "$OUT/Whoosh.wav" gain -n -3
"${SOX[@]}" -n "${FMT[@]}" "$TMP/a.wav" \
  synth 0.11 sine 2600-4200 fade q 0.005 0.11 0.03 : synth 0.05 sine 1 vol 0 : \
  synth 0.09 sine 3000-4500 fade q 0.005 0.09 0.03
"${SOX[@]}" "$TMP/a.wav" "${FMT[@]}" "$OUT/Bird1.wav" gain -n -6
synth "$TMP/a.wav" synth 0.35 sine 3800-2400 tremolo 28 80 fade q 0.01 0.35 0.1
"${SOX[@]}" "$TMP/a.wav" "${FMT[@]}" "$OUT/Bird2.wav" gain -n -6
"${SOX[@]}" -n "${FMT[@]}" "$TMP/a.wav" \
  synth 0.06 sine 3500 fade q 0.005 0.06 0.02 : synth 0.04 sine 1 vol 0 : \
  synth 0.06 sine 3500 fade q 0.005 0.06 0.02 : synth 0.04 sine 1 vol 0 : \
  synth 0.14 sine 3600-2800 fade q 0.005 0.14 0.05
"${SOX[@]}" "$TMP/a.wav" "${FMT[@]}" "$OUT/Bird3.wav" gain -n -6
# AlarmRing: a wind-up alarm clock's twin bells, hammered; cut to loop.
synth "$TMP/a.wav" synth 0.6 square 2300 square 2950 tremolo 24 100 lowpass 5000
"${SOX[@]}" "$TMP/a.wav" "${FMT[@]}" "$OUT/AlarmRing.wav" gain -n -6

echo "Music"

# Menu: an easy-going tune in C major, 96 bpm, four bars (10 s).
BEAT=0.625
track "$TMP/mel.wav" pluck $BEAT \
  "7:1 10:1 15:1.5 14:0.5 12:1 10:1 7:2 8:1 12:1 10:1.5 7:0.5 5:1 2:1 3:2"
track "$TMP/bass.wav" triangle $BEAT \
  "-21:2 -26:2 -24:2 -29:2 -28:2 -21:2 -26:2 -21:2"
track "$TMP/pad.wav" sine $BEAT \
  "-2:4 -5:4 -4:4 -7:4"
"${SOX[@]}" "$TMP/pad.wav" "${FMT[@]}" "$TMP/pad2.wav" vol 0.25
# shellcheck disable=SC2046
synth "$TMP/perc.wav" $(drums $BEAT "$(printf 'k:1 h:1 s:1 h:1 %.0s' 1 2 3 4)")
"${SOX[@]}" "$TMP/perc.wav" "${FMT[@]}" "$TMP/perc2.wav" vol 0.35
loop "$OUT/MenuMusic.wav" 10 "$TMP/mel.wav" "$TMP/bass.wav" "$TMP/pad2.wav" "$TMP/perc2.wav"

# Gameplay: a sneaky tiptoe in A minor, 150 bpm, eight bars (12.8 s).
BEAT=0.4
track "$TMP/mel.wav" pluck $BEAT \
  "0:.5 r:.5 3:.5 r:.5 7:.5 r:.5 5:.5 3:.5 \
   2:.5 r:.5 -1:.5 r:.5 -5:1 r:1 \
   0:.5 r:.5 3:.5 r:.5 7:.5 r:.5 12:.5 10:.5 \
   8:.5 7:.5 5:.5 2:.5 7:1 r:1 \
   8:.5 r:.5 7:.5 r:.5 5:.5 r:.5 3:.5 2:.5 \
   3:.5 r:.5 0:.5 r:.5 -5:1 r:1 \
   5:.5 7:.5 8:.5 11:.5 12:.5 r:.5 7:.5 r:.5 \
   0:.5 2:.5 3:.5 2:.5 0:1 r:1"
am="-24:.5 r:.5 -17:.5 r:.5 -24:.5 r:.5 -17:.5 r:.5"
e="-29:.5 r:.5 -22:.5 r:.5 -29:.5 r:.5 -22:.5 r:.5"
dm_e="-19:.5 r:.5 -24:.5 r:.5 -29:.5 r:.5 -22:.5 r:.5"
dm="-19:.5 r:.5 -24:.5 r:.5 -19:.5 r:.5 -24:.5 r:.5"
track "$TMP/bass.wav" pluck $BEAT "$am $e $am $dm_e $dm $am $dm_e $am"
# shellcheck disable=SC2046
synth "$TMP/perc.wav" $(drums $BEAT "$(printf 'k:.5 h:.5 s:.5 h:.5 k:.5 h:.5 s:.5 h:.5 %.0s' 1 2 3 4 5 6 7 8)")
"${SOX[@]}" "$TMP/perc.wav" "${FMT[@]}" "$TMP/perc2.wav" vol 0.3
"${SOX[@]}" "$TMP/bass.wav" "${FMT[@]}" "$TMP/bass2.wav" vol 0.8
loop "$OUT/GameplayMusic.wav" 12.8 "$TMP/mel.wav" "$TMP/bass2.wav" "$TMP/perc2.wav"

echo "Lines"

# speaker|voice|pitch|speed|file|text
LINES=(
  "Miss Grove|en+f3|72|150|MissGrove_01|Milo! Pia! I can hear you giggling. Whoever is behind this gets extra homework!"
  "Miss Grove|en+f3|72|150|MissGrove_02|Walk in the corridor, do not run. And that goes for you too, mister gorilla."
  "Miss Grove|en+f3|72|145|MissGrove_03|If I find one more whoopee cushion on my chair, somebody is writing lines until Christmas."
  "Miss Grove|en+f3|72|150|MissGrove_04|Why is the ceiling dripping? Nobody touch anything. Nobody!"
  "Miss Grove|en+f3|72|150|MissGrove_05|Thirty years of teaching, and nothing surprises me any more. Nothing."
  "Miss Grove|en+f3|72|155|MissGrove_06|Hands where I can see them. I know a prank when I smell one."
  "Miss Grove|en+f3|75|160|MissGrove_07|Detention! Detention for everybody!"
  # Each level template's opening line.
  "Miss Grove|en+f3|72|150|MissGrove_Level01|What is that buzzing? Milo, is that you humming again?"
  "Miss Grove|en+f3|72|150|MissGrove_Level02|A banana for my break. Nobody touch my banana."
  "Miss Grove|en+f3|72|150|MissGrove_Level03|Mind the hole in the floor, Grandpa Osric. And Milo, no slingshots!"
  "Miss Grove|en+f3|72|150|MissGrove_Level04|Why does this house smell of rubber balloons?"
  "Miss Grove|en+f3|72|150|MissGrove_Level05|Fresh paint on the stairs? Nobody told me about any painting."
  "Miss Grove|en+f3|72|150|MissGrove_Level06|I smell pie. Where is that pie coming from?"
  "Miss Grove|en+f3|72|150|MissGrove_Level07|Who locked me in the closet? Open this door at once!"
  "Miss Grove|en+f3|72|150|MissGrove_Level08|Is something burning? My armchair had better be safe."
  "Miss Grove|en+f3|72|150|MissGrove_Level09|Milo, stay away from that tub. It is far too hot."
  "Miss Grove|en+f3|72|150|MissGrove_Level10|I am not afraid of mice. Not in the slightest."
  "Miss Grove|en+f3|72|150|MissGrove_Level11|Rockets are not toys, Pia. Wherever you are."
  "Miss Grove|en+f3|72|150|MissGrove_Level12|Why is there a pot on the floor? And why is it giggling?"
  "Miss Grove|en+f3|72|150|MissGrove_Level13|A water tank upstairs? Who puts a water tank upstairs?"
  "Miss Grove|en+f3|72|150|MissGrove_Level14|Shoo, crow. Go and have your bath somewhere else."
  "Miss Grove|en+f3|72|150|MissGrove_Level15|My jar of marbles was right here. Who has been playing?"
  "Miss Grove|en+f3|72|150|MissGrove_Level16|Is that honey on the floor? Who spilled honey?"
  "Miss Grove|en+f3|72|150|MissGrove_Level17|Is that a cake for me? How very thoughtful."
  "Miss Grove|en+f3|72|150|MissGrove_Level18|Time for my programme. Nobody talk during my programme."
  "Miss Grove|en+f3|72|150|MissGrove_Level19|Why is there a bucket up there? Milo, come down this minute."
  "Miss Grove|en+f3|72|150|MissGrove_Level20|A gorilla upstairs? Nonsense. Gorillas live at the zoo."
  "Miss Grove|en+f3|72|150|MissGrove_Level21|Geography today. Now, where on the globe is Milo hiding?"
  "Miss Grove|en+f3|72|150|MissGrove_Level22|Who put the fridge on a shelf? That is not where fridges go."
  "Miss Grove|en+f3|72|150|MissGrove_Level23|A lift! No more stairs."
  "Miss Grove|en+f3|72|150|MissGrove_Level24|Shh. Arlo is asleep, and so am I, very nearly."
  "Miss Grove|en+f3|72|150|MissGrove_Level25|Laundry day. I shall fold the washing by the window."
  "Miss Grove|en+f3|72|150|MissGrove_Level26|Just resting my eyes. I am not asleep."
  "Miss Grove|en+f3|72|150|MissGrove_Level27|Sweets on the ceiling? I shall have a word about this."
  "Miss Grove|en+f3|72|150|MissGrove_Level28|A seesaw indoors? What could go wrong?"
  "Miss Grove|en+f3|72|150|MissGrove_Level29|A giant jelly! Is it somebody's birthday?"
  "Neighbour|en+m7|35|140|Neighbour_01|Oh, not again. Every single week that house floods my garden."
  "Neighbour|en+m7|35|140|Neighbour_02|Kids these days. In my time, pranks were polite."
  "Neighbour|en+m7|35|135|Neighbour_03|If that ball comes over my fence one more time, I am keeping it."
  "Neighbour|en+m7|35|140|Neighbour_04|Can a man not read his newspaper in peace?"
  "Neighbour|en+m7|35|140|Neighbour_05|Right. I am calling the council. Straight after my nap."
)

json_escape() {
  printf '%s' "$1" | sed -e 's/\\/\\\\/g' -e 's/"/\\"/g'
}

{
  echo '{'
  echo '  "lines": ['
  sep=""
  for entry in "${LINES[@]}"; do
    IFS='|' read -r speaker voice pitch speed file text <<<"$entry"
    espeak-ng -v "$voice" -p "$pitch" -s "$speed" -w "$TMP/line.wav" "$text"
    # Trim the silence around the line so its length is the speaking time.
    "${SOX[@]}" "$TMP/line.wav" "${FMT[@]}" "$OUT/$file.wav" \
      silence 1 0.02 0.5% reverse silence 1 0.02 0.5% reverse gain -n -1
    printf '%s    {"file": "Audio/%s.ogg", "speaker": "%s", "text": "%s"}' \
      "$sep" "$file" "$(json_escape "$speaker")" "$(json_escape "$text")"
    sep=$',\n'
  done
  echo
  echo '  ]'
  echo '}'
} >"$OUT/lines.json"

# The game ships Ogg Vorbis: a tenth of the size, and the same decoder on the desktop and the page.
"$ROOT/tools/encode-audio.sh" "$OUT"/*.wav
du -sh "$OUT"
