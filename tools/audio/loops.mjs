// SPDX-License-Identifier: GPL-3.0-or-later
// The two ambience loops: a cheering crowd and twinkling stars.
// Every event is written into the loop buffer with wrap-around, and all filtering and
// reverb run on three tiled copies of which the middle is kept, so both loops are
// exactly periodic: the last sample flows into the first with no seam.
import {
  SR, buffer, mixInto, osc, shape, perc, ahr, whiteNoise, pinkNoise, bandpass, lowpass, highpass,
  eq, rng, bell, reverbWet, processLoop, vibrato,
} from './dsp.mjs';

const note = (n) => 440 * Math.pow(2, (n - 69) / 12);

// Vowel formants (Hz) and relative gains, adult voice; children are scaled up.
const VOWELS = {
  a: [[800, 1], [1200, 0.5], [2700, 0.25]],
  e: [[530, 1], [1850, 0.45], [2500, 0.3]],
  i: [[320, 1], [2500, 0.35], [3200, 0.25]],
  o: [[520, 1], [880, 0.6], [2500, 0.15]],
  u: [[380, 1], [950, 0.4], [2600, 0.1]],
};
// Shapes of a cheer: a sequence of vowels ("yaaay", "wooo", "heyyy", "ahhh").
const CHEERS = [['i', 'a', 'e'], ['u', 'o', 'o'], ['e', 'e', 'i'], ['a', 'a', 'a'], ['o', 'a', 'a'], ['u', 'u', 'u']];

// One voice yelling: a glottal pulse (band-limited saw with jitter) and breath noise,
// through three moving formant filters, with a rise-and-fall pitch contour.
function yell(r, seed) {
  const sec = 0.7 + r() * 1.3;
  const child = r() < 0.45;
  const f0 = child ? 260 + r() * 140 : 140 + r() * 120;
  const rise = 2 + r() * 5; // semitones
  const peakAt = 0.2 + r() * 0.3;
  const jr = rng(seed);
  let jitter = 0;
  const pitch = (t) => {
    const x = t / sec;
    const semis = x < peakAt ? rise * Math.sin((Math.PI / 2) * (x / peakAt)) : rise * (1 - 1.6 * (x - peakAt));
    return f0 * Math.pow(2, (semis + jitter) / 12);
  };
  const src = osc('saw', vibrato((t) => { jitter += (jr() - 0.5) * 0.06 - jitter * 0.02; return pitch(t); }, 0.3, 5 + r() * 2), sec);
  const breath = whiteNoise(sec, seed + 7);
  for (let i = 0; i < src.length; i++) src[i] = src[i] * 0.8 + breath[i] * 0.25;
  const path = CHEERS[Math.floor(r() * CHEERS.length)];
  const k = child ? 1.18 : 1;
  const out = buffer(sec);
  for (let f = 0; f < 3; f++) {
    const at = (t) => {
      const x = Math.min(0.999, t / sec) * (path.length - 1);
      const i = Math.floor(x), frac = x - i;
      const a = VOWELS[path[i]][f][0], b = VOWELS[path[Math.min(path.length - 1, i + 1)]][f][0];
      return (a + (b - a) * frac) * k;
    };
    const g = VOWELS[path[0]][f][1];
    mixInto(out, bandpass(src, at, 6 + f * 2), 0, g);
  }
  return shape(out, ahr(0.08 + r() * 0.15, sec * 0.45, sec * 0.4));
}

// One hand clap: three quick noise bursts through a wide band-pass, then a short decay.
function clap(r, seed) {
  const sec = 0.06;
  const n = bandpass(whiteNoise(sec, seed), 1100 + r() * 900, 1.1);
  const env = (t) => {
    const sub = t < 0.009 ? Math.exp(-((t % 0.003) / 0.0007)) : 0;
    return Math.max(sub, t >= 0.009 ? Math.exp(-(t - 0.009) / (0.008 + r() * 0.0001)) : 0);
  };
  return shape(n, env);
}

// Plays `src` back at a rate that follows rate(t) (1 = as recorded): faster is higher and
// shorter, as a smaller, more excited voice; linear interpolation between samples.
function varispeed(src, rate) {
  const out = [];
  let pos = 0;
  for (let i = 0; pos < src.length - 1; i++) {
    const k = Math.floor(pos), f = pos - k;
    out.push(src[k] * (1 - f) + src[k + 1] * f);
    pos += rate(i / SR);
  }
  return Float32Array.from(out);
}

// A cheering crowd in a hall, 8 s: about fifty spoken cheers ("yay", "hooray", "woo hoo",
// "yeah", "whoa", "wow" in five voices), each sped up and bent upwards like a shout, sung
// "yaaay"/"wooo" voices under them, steady applause from about twenty people clapping at
// their own pace, two whistles and a murmur. `cheers` are the recorded words (mono, 44.1 kHz).
export function crowd(cheers) {
  const L = 8;
  const loop = buffer(L);
  const r = rng(2024);
  for (let i = 0; i < 52; i++) {
    const word = cheers[Math.floor(r() * cheers.length)];
    const child = r() < 0.4;
    const base = child ? 1.3 + r() * 0.25 : 0.92 + r() * 0.3;
    const len = word.length / SR / base;
    const lift = 0.06 + r() * 0.1; // a rise and fall of 1-3 semitones across the word
    const wobble = 5 + r() * 3;
    const v = varispeed(word, (t) => base * (1 + lift * Math.sin(Math.PI * Math.min(1, t / len)) + 0.012 * Math.sin(2 * Math.PI * wobble * t)));
    mixInto(loop, lowpass(v, 3500 + r() * 3000), r() * L, 0.1 + r() * 0.12, true);
  }
  for (let i = 0; i < 40; i++) {
    const v = yell(r, 1000 + i);
    mixInto(loop, v, r() * L, 0.06 + r() * 0.08, true);
  }
  for (let c = 0; c < 22; c++) {
    const rate = 3.2 + r() * 2.5; // claps per second
    const gain = 0.08 + r() * 0.12;
    const count = Math.round(rate * L);
    const period = L / count; // each clapper fits a whole number of claps into the loop
    const offset = r() * period;
    for (let k = 0; k < count; k++) {
      const t = offset + k * period + (r() - 0.5) * 0.03;
      mixInto(loop, clap(r, 5000 + c * 100 + k), t, gain * (0.8 + r() * 0.4), true);
    }
  }
  for (const [t, f] of [[1.7, 2400], [5.3, 2750]]) {
    const sec = 0.9;
    const w = shape(osc('sine', vibrato((x) => f * (1 + 0.25 * Math.sin(Math.PI * x / sec)), 0.4, 7), sec), ahr(0.06, 0.55, 0.28));
    mixInto(loop, w, t, 0.05, true);
  }
  // a soft murmur bed so the texture never drops out between cheers
  const bed = bandpass(pinkNoise(L, 77), 700, 0.7);
  mixInto(loop, bed, 0, 0.08, true);
  return processLoop(loop, (x) => {
    const wet = reverbWet(x, { room: 0.8, damp: 0.5 });
    const y = new Float32Array(x.length);
    for (let i = 0; i < x.length; i++) y[i] = x[i] + wet[i] * 0.35;
    return lowpass(highpass(eq(y, 3000, 1, -3), 120), 9000);
  });
}

// Twinkling stars, 6 s: small glass bells on a high major pentatonic, scattered in time,
// some glittering very high blips, a faint shimmering chord, all in a big soft reverb.
export function stars() {
  const L = 6;
  const loop = buffer(L);
  const r = rng(77);
  const scale = [84, 86, 88, 91, 93, 96, 98, 100, 103, 105]; // C6 .. A7, pentatonic
  const count = 54;
  for (let i = 0; i < count; i++) {
    const n = scale[Math.floor(r() * scale.length)];
    const t = (i / count) * L + r() * (L / count) * 0.9;
    const tone = bell(note(n) * (1 + (r() - 0.5) * 0.002), 0.6, 0.12 + r() * 0.18);
    mixInto(loop, tone, t, 0.15 + r() * 0.2, true);
  }
  for (let i = 0; i < 40; i++) {
    const f = 5000 + r() * 3000;
    const sec = 0.05;
    const blip = shape(osc('sine', f, sec), perc(0.002, 0.012));
    mixInto(loop, blip, r() * L, 0.03 + r() * 0.04, true);
  }
  const pad = buffer(L);
  for (const [n, rate] of [[96, 1 / 3], [100, 1 / 2], [103, 2 / 3]]) {
    const tone = osc('sine', note(n), L);
    for (let i = 0; i < tone.length; i++) pad[i] += tone[i] * (0.5 + 0.5 * Math.sin(2 * Math.PI * rate * (i / SR))) * 0.02;
  }
  mixInto(loop, pad, 0, 1, true);
  return processLoop(loop, (x) => {
    const wet = reverbWet(x, { room: 0.9, damp: 0.25 });
    const y = new Float32Array(x.length);
    for (let i = 0; i < x.length; i++) y[i] = x[i] * 0.8 + wet[i] * 0.6;
    return highpass(y, 700);
  });
}
