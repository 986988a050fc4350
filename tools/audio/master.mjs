// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the synthesised sounds and masters every sound of sounds.mjs:
//   out/raw/NAME.wav   (voices, fanfares and music rendered by build.sh beforehand)
//   -> out/final/NAME.wav, float WAV at 44.1 kHz, ready for the Vorbis encoder.
// Mastering: DC removal, edge fades for one-shots, the loop cut for the music, then one
// gain so the sound reaches its loudness target without its peak passing the ceiling.
import { mkdirSync, existsSync, readdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { SR, readWav, writeWav, highpass, fadeEdges, trimTail, loudness, peak, processLoop, samples } from './dsp.mjs';
import { effects } from './effects.mjs';
import { crowd, stars } from './loops.mjs';
import { SOUNDS, PEAK_CEILING_DB, EFFECT_LEVEL } from './sounds.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const rawDir = join(here, 'out', 'raw');
const finalDir = join(here, 'out', 'final');
mkdirSync(rawDir, { recursive: true });
mkdirSync(finalDir, { recursive: true });

const dbToGain = (db) => Math.pow(10, db / 20);
const LEAD_IN = 0.006;
const toDb = (g) => 20 * Math.log10(g);

function readRaw(name) {
  const path = join(rawDir, `${name}.wav`);
  if (!existsSync(path)) throw new Error(`missing ${path}: build.sh renders it first`);
  const { sr, channels } = readWav(path);
  if (sr !== SR) throw new Error(`${path}: ${sr} Hz, expected ${SR}`);
  return channels;
}

// The spoken cheers build.sh recorded for the crowd, in a fixed order.
function readCheers() {
  const dir = join(rawDir, 'cheers');
  const files = readdirSync(dir).filter((f) => f.endsWith('.wav')).sort();
  if (!files.length) throw new Error(`no cheers in ${dir}: build.sh records them first`);
  return files.map((f) => readWav(join(dir, f)).channels[0]);
}

const toMono = (chans) => {
  if (chans.length === 1) return chans[0];
  const out = new Float32Array(chans[0].length);
  for (const ch of chans) for (let i = 0; i < out.length; i++) out[i] += ch[i] / chans.length;
  return out;
};

// The clip of one sound, before levelling, as an array of channels.
function prepare(s) {
  switch (s.source) {
    case 'synth': {
      if (s.kind === 'loop') return [s.name === 'Crowd' ? crowd(readCheers()) : stars()];
      const x = effects[s.name]();
      return [fadeEdges(highpass(trimTail(x, -70, 0.005), 25), 0.0015, 0.015)];
    }
    case 'speech': {
      const x = toMono(readRaw(s.name));
      return [fadeEdges(highpass(trimTail(x, -65, 0.01), 60), 0.003, 0.05)];
    }
    case 'fanfare': {
      // the render rings on for seconds (cymbal, reverb): keep `length` s, the last 0.8 s faded
      let x = toMono(readRaw(s.name)).slice(0, samples(s.length));
      x = highpass(x, 40);
      const n = samples(0.8);
      for (let i = 0; i < n; i++) {
        const k = x.length - n + i;
        x[k] *= Math.pow(0.5 + 0.5 * Math.cos((Math.PI * i) / n), 1.5);
      }
      return [fadeEdges(x, 0.002, 0.005)];
    }
    case 'score': {
      // two passes were rendered; the second, which already carries the first pass's
      // reverb and release tails, is exactly one period long and loops without a seam
      const chans = readRaw(s.name);
      const P = samples(s.period);
      if (chans[0].length < 2 * P) throw new Error(`${s.name}: render shorter than two periods`);
      // check that the music really repeats: the end of pass 1 against the end of pass 2
      const probe = samples(1);
      let diff = 0, ref = 0;
      for (const ch of chans) for (let i = P - probe; i < P; i++) { diff += (ch[i] - ch[i + P]) ** 2; ref += ch[i] ** 2; }
      console.log(`  ${s.name}: pass-1 vs pass-2 ending differ by ${(10 * Math.log10(diff / ref + 1e-30)).toFixed(1)} dB`);
      return chans.map((ch) => processLoop(ch.slice(P, 2 * P), (t) => highpass(t, 30)));
    }
    default:
      throw new Error(`${s.name}: unknown source ${s.source}`);
  }
}

for (const s of SOUNDS) {
  const chans = prepare(s);
  const L = loudness(chans);
  const measured = s.kind === 'effect' || s.kind === 'voice' ? L.lmax100 : L.integrated;
  const target = s.level ?? EFFECT_LEVEL;
  const p = Math.max(...chans.map(peak));
  // The Vorbis encoder can overshoot the input peak slightly: keep 0.5 dB spare.
  const ceiling = PEAK_CEILING_DB - 0.5;
  let gainDb = target - measured;
  let limited = false;
  if (toDb(p) + gainDb > ceiling) { gainDb = ceiling - toDb(p); limited = true; }
  const g = dbToGain(gainDb);
  let outChans = chans.map((ch) => ch.map((v) => v * g));
  if (s.kind === 'effect' || s.kind === 'voice') {
    // 6 ms of silence before and 10 ms after: the Vorbis coder smears a little noise across
    // its first and last block, and this keeps it off the clip's first and last samples.
    outChans = outChans.map((ch) => {
      const o = new Float32Array(ch.length + samples(LEAD_IN) + samples(0.01));
      o.set(ch, samples(LEAD_IN));
      return o;
    });
  }
  writeWav(join(finalDir, `${s.name}.wav`), outChans.length === 1 ? outChans[0] : outChans);
  console.log(`  ${s.name.padEnd(18)} ${(outChans[0].length / SR).toFixed(3)} s  gain ${gainDb.toFixed(1)} dB${limited ? ' (peak-limited)' : ''}`);
}
