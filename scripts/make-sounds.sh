#!/bin/sh
# Makes the game's sound effects with sox: short mono 16-bit WAV files in data/sounds/.
# Run it again after changing a recipe; the files are committed so the game needs no sox.
set -eu
cd "$(dirname "$0")/.."
OUT=data/sounds
mkdir -p "$OUT"
make() {  # name, then the sox effects that make it from silence
  name=$1
  shift
  sox -n -r 22050 -c 1 -b 16 "$OUT/$name.wav" "$@"
}
# A bright rising blip for a collected drink.
make drink synth 0.12 sine 880-1760 fade q 0.005 0.12 0.06 gain -6
# A dull thud for an obstacle or an enemy hit.
make hit synth 0.18 brownnoise synth 0.18 sine mix 90 fade q 0.002 0.18 0.12 gain -3
# A quick sweep for passing a style door.
make door synth 0.3 sine 300-1200 synth 0.3 sine mix 600-2400 fade h 0.02 0.3 0.1 gain -9
# A major arpeggio for a won level.
make win synth 0.12 sine 523 synth 0.12 sine 659 synth 0.12 sine 784 synth 0.3 sine 1047 fade q 0.01 0.3 0.1 gain -8 : \
  synth 0.12 sine 659 gain -8 : synth 0.12 sine 784 gain -8 : synth 0.3 sine 1047 fade q 0.01 0.3 0.15 gain -8
# A falling tone for a lost level.
make lose synth 0.6 triangle 440-110 fade q 0.01 0.6 0.3 gain -8
# A soft tick for buttons and toggles.
make click synth 0.03 square 1200 fade q 0.001 0.03 0.02 gain -14
echo "made $(ls "$OUT"/*.wav | wc -l) sounds in $OUT"
