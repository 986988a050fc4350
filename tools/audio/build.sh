#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds every sound of the game into assets/sounds/NAME.ogg and writes tools/audio/levels.md.
#   bash tools/audio/build.sh            (or: node tools/build-all.mjs audio)
# Needs the Debian packages listed in README.md (installed here when missing and run as root).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
out="$here/out"
raw="$out/raw"
dest="$repo/assets/sounds"
SF2=/usr/share/sounds/sf2/FluidR3_GM.sf2
PACKAGES="sox libsox-fmt-all fluidsynth fluid-soundfont-gm abcmidi vorbis-tools festival festvox-us-slt-hts flite"

need_install=0
for tool in sox fluidsynth abc2midi oggenc text2wave flite; do command -v "$tool" >/dev/null || need_install=1; done
[ -f "$SF2" ] || need_install=1
[ -d /usr/share/festival/voices/us/cmu_us_slt_arctic_hts ] || need_install=1
if [ "$need_install" = 1 ]; then
  if [ "$(id -u)" = 0 ]; then
    echo "[audio] installing $PACKAGES"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $PACKAGES >/dev/null
  else
    echo "[audio] missing tools: apt-get install $PACKAGES" >&2
    exit 1
  fi
fi

rm -rf "$raw" "$out/final"
mkdir -p "$raw" "$out/final" "$out/work" "$dest"
export SOURCE_DATE_EPOCH=0

# ------------------------------------------------------------------ countdown voice
# The HTS voice "slt" speaks each word; sox then makes an announcer of it: silence trimmed,
# pitched up for brightness, mud cut, presence lifted, sibilance tamed, compressed, a small room.
say() { # name text rate pitch-cents
  local name=$1 text=$2 rate=$3 cents=$4 w="$out/work/$1"
  echo "$text" | text2wave -eval '(voice_cmu_us_slt_arctic_hts)' \
    -eval "(set! hts_engine_params (append hts_engine_params '((\"-r\" $rate))))" -o "$w.tts.wav"
  sox -R "$w.tts.wav" -r 44100 "$w.trim.wav" silence 1 0.005 -45d reverse silence 1 0.005 -55d reverse
  sox -R "$w.trim.wav" "$w.faded.wav" fade q 0.004 -0 0.03
  sox -R "$w.faded.wav" -e floating-point -b 32 "$raw/$name.wav" \
    highpass 100 pitch "$cents" equalizer 220 1q -2 equalizer 3200 1.4q 4 equalizer 8500 1q -3 \
    compand 0.002,0.12 6:-90,-120,-60,-66,-40,-34,-20,-17,-8,-8,0,-5 -2 -90 0.002 \
    pad 0.005 0.35 reverb 25 50 40 0 0 -6 gain -n -3
}
eval "$(node --input-type=module -e "
  import { SOUNDS } from '$here/sounds.mjs';
  for (const s of SOUNDS.filter((s) => s.source === 'speech'))
    console.log(\`say \${s.name} '\${s.text}' \${s.rate} \${s.pitch}\`);
")"

# ------------------------------------------------------------------ crowd voices
# Short cheers in five voices (four flite voices and the HTS voice), the raw material of the
# crowd loop: loops.mjs speeds each copy up or down and bends its pitch, so a handful of
# words becomes dozens of different people.
mkdir -p "$raw/cheers"
cheer_texts=("Yay!" "Hooray!" "Woo hoo!" "Yeah!" "Whoa!" "Wow!")
for voice in awb rms slt kal16 hts; do
  for text in "${cheer_texts[@]}"; do
    w="$out/work/cheer-$voice-$(printf '%s' "$text" | tr -dc 'a-zA-Z')"
    if [ "$voice" = hts ]; then
      echo "$text" | text2wave -eval '(voice_cmu_us_slt_arctic_hts)' -o "$w.tts.wav"
    else
      flite -voice "$voice" -t "$text" -o "$w.tts.wav"
    fi
    sox -R "$w.tts.wav" -r 44100 -c 1 "$w.trim.wav" silence 1 0.005 -45d reverse silence 1 0.005 -50d reverse
    sox -R "$w.trim.wav" -e floating-point -b 32 "$raw/cheers/$(basename "$w").wav" highpass 120 fade q 0.01 -0 0.05 gain -n -3
  done
done

# ------------------------------------------------------------------ fanfares and music (soundfont)
render() { # abc-file tune-number out-name
  abc2midi "$1" "$2" -o "$out/work/$3.mid" >/dev/null
  fluidsynth -ni -q -C 0 -g 0.5 -r 44100 -O float -T wav -F "$raw/$3.wav" "$SF2" "$out/work/$3.mid" >/dev/null
}
render "$here/fanfares.abc" 1 LevelCompleted
render "$here/fanfares.abc" 2 SuccessBig
render "$here/music.abc" 1 MusicMain

# ------------------------------------------------------------------ synthesis and mastering
node "$here/master.mjs"

# ------------------------------------------------------------------ Vorbis
# A fixed stream serial per name keeps the files byte-identical from build to build.
names=$(node --input-type=module -e "import { SOUNDS } from '$here/sounds.mjs'; console.log(SOUNDS.map((s) => s.name).join(' '))")
for name in $names; do
  serial=$(printf '%s' "$name" | cksum | cut -d' ' -f1)
  oggenc -Q -q 4 --serial "$serial" -o "$dest/$name.ogg" "$out/final/$name.wav" 2>/dev/null
done

# ------------------------------------------------------------------ review
node "$here/levels.mjs"

# ------------------------------------------------------------------ the reading voice
# Needs the game binary, which lists the phrases; skipped (with a note) before the first build.
if [ -x "$repo/build/fifty-up" ]; then
  node "$here/speech.mjs" "$repo/build/fifty-up"
else
  echo "[audio] no build/fifty-up yet: the reading voice was not rendered (node tools/audio/speech.mjs)"
fi
echo "[audio] $(echo $names | wc -w) sounds in assets/sounds, table in tools/audio/levels.md"
