// SPDX-License-Identifier: GPL-3.0-or-later
// Small deterministic DSP toolkit for the game's sound effects and loops.
// Everything works on mono Float32Array buffers at 44.1 kHz; noise comes from a
// seeded generator, so every build renders the same samples.
import { readFileSync, writeFileSync } from 'node:fs';

export const SR = 44100;
const TAU = 2 * Math.PI;

// ---------------------------------------------------------------- buffers

export const samples = (sec) => Math.max(1, Math.round(sec * SR));
export const buffer = (sec) => new Float32Array(samples(sec));

// Adds src into dst starting at `atSec`, scaled by gain. With wrap = true the
// write position wraps around the end of dst (used to build seamless loops).
export function mixInto(dst, src, atSec = 0, gain = 1, wrap = false) {
  const start = Math.round(atSec * SR);
  const n = dst.length;
  for (let i = 0; i < src.length; i++) {
    let j = start + i;
    if (wrap) j = ((j % n) + n) % n;
    else if (j < 0 || j >= n) continue;
    dst[j] += src[i] * gain;
  }
  return dst;
}

export function mix(sec, ...parts) {
  const out = buffer(sec);
  for (const [src, at = 0, gain = 1] of parts) mixInto(out, src, at, gain);
  return out;
}

export function scale(buf, g) {
  for (let i = 0; i < buf.length; i++) buf[i] *= g;
  return buf;
}

export function concat(...bufs) {
  const out = new Float32Array(bufs.reduce((s, b) => s + b.length, 0));
  let o = 0;
  for (const b of bufs) { out.set(b, o); o += b.length; }
  return out;
}

export function peak(buf) {
  let p = 0;
  for (let i = 0; i < buf.length; i++) p = Math.max(p, Math.abs(buf[i]));
  return p;
}

// ---------------------------------------------------------------- randomness

export function rng(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

export function whiteNoise(sec, seed) {
  const r = rng(seed);
  const out = buffer(sec);
  for (let i = 0; i < out.length; i++) out[i] = r() * 2 - 1;
  return out;
}

// Pink noise (Paul Kellet's refined filter), roughly unit peak.
export function pinkNoise(sec, seed) {
  const r = rng(seed);
  const out = buffer(sec);
  let b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0;
  for (let i = 0; i < out.length; i++) {
    const w = r() * 2 - 1;
    b0 = 0.99886 * b0 + w * 0.0555179;
    b1 = 0.99332 * b1 + w * 0.0750759;
    b2 = 0.969 * b2 + w * 0.153852;
    b3 = 0.8665 * b3 + w * 0.3104856;
    b4 = 0.55 * b4 + w * 0.5329522;
    b5 = -0.7616 * b5 - w * 0.016898;
    out[i] = (b0 + b1 + b2 + b3 + b4 + b5 + b6 + w * 0.5362) * 0.11;
    b6 = w * 0.115926;
  }
  return out;
}

// ---------------------------------------------------------------- oscillators

// Band-limited oscillator. `freq` is a number or a function of time (s) -> Hz.
// Shapes: sine, triangle, saw, square (polyBLEP for the edges).
export function osc(shape, freq, sec, phase0 = 0) {
  const out = buffer(sec);
  const f = typeof freq === 'function' ? freq : () => freq;
  let ph = phase0;
  let tri = 0;
  const blep = (t, dt) => {
    if (t < dt) { t /= dt; return t + t - t * t - 1; }
    if (t > 1 - dt) { t = (t - 1) / dt; return t * t + t + t + 1; }
    return 0;
  };
  for (let i = 0; i < out.length; i++) {
    const dt = Math.min(0.49, f(i / SR) / SR);
    let v;
    switch (shape) {
      case 'sine': v = Math.sin(TAU * ph); break;
      case 'saw': v = 2 * ph - 1 - blep(ph, dt); break;
      case 'square':
      case 'triangle': {
        let sq = ph < 0.5 ? 1 : -1;
        sq += blep(ph, dt);
        sq -= blep((ph + 0.5) % 1, dt);
        if (shape === 'square') { v = sq; break; }
        tri = dt * 4 * sq + (1 - dt * 0.5) * tri; // leaky integration of the square
        v = tri;
        break;
      }
      default: throw new Error(`unknown shape ${shape}`);
    }
    out[i] = v;
    ph += dt;
    if (ph >= 1) ph -= 1;
  }
  return out;
}

// Frequency glide helpers (functions of time).
export const expGlide = (f0, f1, sec) => (t) => f0 * Math.pow(f1 / f0, Math.min(1, t / sec));
export const linGlide = (f0, f1, sec) => (t) => f0 + (f1 - f0) * Math.min(1, t / sec);
export const vibrato = (base, depthSemis, rate, delay = 0) => (t) => {
  const f = typeof base === 'function' ? base(t) : base;
  const d = t < delay ? 0 : Math.min(1, (t - delay) / 0.1);
  return f * Math.pow(2, (depthSemis * d * Math.sin(TAU * rate * t)) / 12);
};

// ---------------------------------------------------------------- envelopes

// Multiplies buf by an envelope function of time.
export function shape(buf, envFn) {
  for (let i = 0; i < buf.length; i++) buf[i] *= envFn(i / SR);
  return buf;
}

// Percussive envelope: raised-cosine attack, then exponential decay with time constant tau.
export const perc = (attack, tau) => (t) =>
  t < attack ? 0.5 - 0.5 * Math.cos((Math.PI * t) / attack) : Math.exp(-(t - attack) / tau);

// Attack / hold / release with raised-cosine ramps.
export const ahr = (attack, hold, release) => (t) => {
  if (t < attack) return 0.5 - 0.5 * Math.cos((Math.PI * t) / attack);
  if (t < attack + hold) return 1;
  const r = (t - attack - hold) / release;
  return r >= 1 ? 0 : 0.5 + 0.5 * Math.cos(Math.PI * r);
};

// Piecewise-linear envelope through [time, value] points.
export const points = (pts) => (t) => {
  if (t <= pts[0][0]) return pts[0][1];
  for (let i = 1; i < pts.length; i++) {
    if (t <= pts[i][0]) {
      const [t0, v0] = pts[i - 1];
      const [t1, v1] = pts[i];
      return v0 + ((v1 - v0) * (t - t0)) / (t1 - t0);
    }
  }
  return pts[pts.length - 1][1];
};

// Fades the first and last samples with raised-cosine ramps so a clip starts and ends at zero.
export function fadeEdges(buf, inSec = 0.002, outSec = 0.02) {
  const ni = Math.min(buf.length, samples(inSec));
  const no = Math.min(buf.length, samples(outSec));
  for (let i = 0; i < ni; i++) buf[i] *= 0.5 - 0.5 * Math.cos((Math.PI * i) / ni);
  for (let i = 0; i < no; i++) buf[buf.length - 1 - i] *= 0.5 - 0.5 * Math.cos((Math.PI * i) / no);
  return buf;
}

// Raised-cosine fade over the last `sec`: a tone cut off while still ringing ends smoothly
// instead of with a click, wherever it sits inside a longer sound.
export function fadeOut(buf, sec = 0.025) {
  const n = Math.min(buf.length, samples(sec));
  for (let i = 0; i < n; i++) buf[buf.length - n + i] *= 0.5 + 0.5 * Math.cos((Math.PI * (i + 1)) / n);
  return buf;
}

// Cuts trailing near-silence (below `floorDb` relative to the peak), keeping `padSec` after it.
export function trimTail(buf, floorDb = -70, padSec = 0.01) {
  const lim = peak(buf) * Math.pow(10, floorDb / 20);
  let end = buf.length - 1;
  while (end > 0 && Math.abs(buf[end]) < lim) end--;
  return buf.slice(0, Math.min(buf.length, end + samples(padSec)));
}

// ---------------------------------------------------------------- filters

// RBJ biquad. `freq` may be a number or a function of time; coefficients are then
// recomputed every 16 samples. Types: lowpass, highpass, bandpass, peak, highshelf, lowshelf.
export function biquad(buf, type, freq, q = 0.707, gainDb = 0) {
  const out = new Float32Array(buf.length);
  const fFn = typeof freq === 'function' ? freq : () => freq;
  let b0, b1, b2, a1, a2;
  const coeffs = (f) => {
    f = Math.min(Math.max(f, 10), SR * 0.45);
    const w = (TAU * f) / SR;
    const cw = Math.cos(w), sw = Math.sin(w);
    const alpha = sw / (2 * q);
    const A = Math.pow(10, gainDb / 40);
    let c;
    switch (type) {
      case 'lowpass': c = [(1 - cw) / 2, 1 - cw, (1 - cw) / 2, 1 + alpha, -2 * cw, 1 - alpha]; break;
      case 'highpass': c = [(1 + cw) / 2, -(1 + cw), (1 + cw) / 2, 1 + alpha, -2 * cw, 1 - alpha]; break;
      case 'bandpass': c = [alpha, 0, -alpha, 1 + alpha, -2 * cw, 1 - alpha]; break; // 0 dB peak
      case 'peak': c = [1 + alpha * A, -2 * cw, 1 - alpha * A, 1 + alpha / A, -2 * cw, 1 - alpha / A]; break;
      case 'highshelf': {
        const s = 2 * Math.sqrt(A) * alpha;
        c = [A * ((A + 1) + (A - 1) * cw + s), -2 * A * ((A - 1) + (A + 1) * cw), A * ((A + 1) + (A - 1) * cw - s),
          (A + 1) - (A - 1) * cw + s, 2 * ((A - 1) - (A + 1) * cw), (A + 1) - (A - 1) * cw - s];
        break;
      }
      case 'lowshelf': {
        const s = 2 * Math.sqrt(A) * alpha;
        c = [A * ((A + 1) - (A - 1) * cw + s), 2 * A * ((A - 1) - (A + 1) * cw), A * ((A + 1) - (A - 1) * cw - s),
          (A + 1) + (A - 1) * cw + s, -2 * ((A - 1) + (A + 1) * cw), (A + 1) + (A - 1) * cw - s];
        break;
      }
      default: throw new Error(`unknown filter ${type}`);
    }
    [b0, b1, b2, a1, a2] = [c[0] / c[3], c[1] / c[3], c[2] / c[3], c[4] / c[3], c[5] / c[3]];
  };
  let x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  coeffs(fFn(0));
  for (let i = 0; i < buf.length; i++) {
    if (typeof freq === 'function' && i % 16 === 0) coeffs(fFn(i / SR));
    const x = buf[i];
    const y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1; x1 = x; y2 = y1; y1 = y;
    out[i] = y;
  }
  return out;
}

export const lowpass = (b, f, q) => biquad(b, 'lowpass', f, q);
export const highpass = (b, f, q) => biquad(b, 'highpass', f, q);
export const bandpass = (b, f, q) => biquad(b, 'bandpass', f, q);
export const eq = (b, f, q, db) => biquad(b, 'peak', f, q, db);

// Soft saturation: adds harmonics so low thuds stay audible on small speakers.
export function saturate(buf, drive = 2) {
  const norm = Math.tanh(drive);
  for (let i = 0; i < buf.length; i++) buf[i] = Math.tanh(buf[i] * drive) / norm;
  return buf;
}

// ---------------------------------------------------------------- instruments

// Additive tone: partials as [ratio, gain, decayTau]; each partial decays on its own.
export function additive(freq, sec, partials, attack = 0.002) {
  const out = buffer(sec);
  for (const [ratio, gain, tau] of partials) {
    const f = freq * ratio;
    if (f > SR * 0.45) continue;
    const p = shape(osc('sine', f, sec), perc(attack, tau));
    mixInto(out, p, 0, gain);
  }
  return fadeOut(out);
}

// A struck glass/metal bell: slightly inharmonic partials, the upper ones dying faster.
export const bell = (freq, sec, tau = 0.6) =>
  additive(freq, sec, [[1, 1, tau], [2.01, 0.45, tau * 0.55], [3.0, 0.18, tau * 0.35], [4.17, 0.12, tau * 0.25], [5.43, 0.06, tau * 0.15]]);

// A mellow mallet (marimba-like): fundamental, a strong 4th partial, quick decay.
export const mallet = (freq, sec, tau = 0.18) =>
  additive(freq, sec, [[1, 1, tau], [3.93, 0.25, tau * 0.3], [9.2, 0.05, tau * 0.1]], 0.001);

// Karplus-Strong plucked string.
export function pluck(freq, sec, seed, damping = 0.996, bright = 0.5) {
  const out = buffer(sec);
  const n = Math.max(2, Math.round(SR / freq));
  const line = new Float32Array(n);
  const r = rng(seed);
  let lp = 0;
  for (let i = 0; i < n; i++) { lp += (r() * 2 - 1 - lp) * bright; line[i] = lp; }
  let idx = 0;
  for (let i = 0; i < out.length; i++) {
    const next = (idx + 1) % n;
    const v = line[idx];
    out[i] = v;
    line[idx] = damping * 0.5 * (v + line[next]);
    idx = next;
  }
  return fadeOut(out);
}

// Mono Freeverb-style reverb (8 combs, 4 all-passes). Returns only the wet signal,
// as long as the input: pad the input with silence to keep the tail.
export function reverbWet(buf, { room = 0.7, damp = 0.4, seedOffset = 0 } = {}) {
  const combs = [1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617].map((d) => d + seedOffset);
  const aps = [556, 441, 341, 225];
  const fb = room * 0.28 + 0.7;
  const out = new Float32Array(buf.length);
  const cState = combs.map((d) => ({ line: new Float32Array(d), i: 0, store: 0 }));
  const aState = aps.map((d) => ({ line: new Float32Array(d), i: 0 }));
  for (let n = 0; n < buf.length; n++) {
    const x = buf[n] * 0.015;
    let acc = 0;
    for (const c of cState) {
      const y = c.line[c.i];
      c.store = y * (1 - damp) + c.store * damp;
      c.line[c.i] = x + c.store * fb;
      c.i = (c.i + 1) % c.line.length;
      acc += y;
    }
    for (const a of aState) {
      const b = a.line[a.i];
      a.line[a.i] = acc + b * 0.5;
      acc = b - acc;
      a.i = (a.i + 1) % a.line.length;
    }
    out[n] = acc;
  }
  return out;
}

// Dry + wet, with `tailSec` of silence appended first so the tail rings out.
export function withReverb(buf, wet = 0.2, tailSec = 0.5, opts = {}) {
  const padded = new Float32Array(buf.length + samples(tailSec));
  padded.set(buf);
  const w = reverbWet(padded, opts);
  for (let i = 0; i < padded.length; i++) padded[i] += w[i] * wet;
  return padded;
}

// Applies a processor to a loop so that its tail wraps around: the loop is tiled
// three times, processed, and the middle period is kept.
export function processLoop(loop, fn) {
  const tiled = concat(loop, loop, loop);
  const done = fn(tiled);
  return done.slice(loop.length, 2 * loop.length);
}

// ---------------------------------------------------------------- loudness

// K-weighting (the two-stage filter of loudness meters), at 44.1 kHz.
export function kWeight(buf) {
  return biquad(biquad(buf, 'highshelf', 1681.97, 0.7072, 4.0), 'highpass', 38.135, 0.5003);
}

// Loudness figures of a mono or stereo clip (array of channels).
// lmax100: loudest 100 ms window, K-weighted, in LUFS-like units (used to level effects).
// momentaryMax: loudest 400 ms window. integrated: gated (-70 absolute, -10 relative).
export function loudness(channels) {
  const kw = channels.map(kWeight);
  const n = kw[0].length;
  const power = (from, len) => {
    let s = 0;
    for (const ch of kw) for (let i = from; i < from + len && i < n; i++) s += ch[i] * ch[i];
    return s / len;
  };
  const toL = (p) => (p > 0 ? -0.691 + 10 * Math.log10(p) : -Infinity);
  const windowMax = (len, hop) => {
    let best = 0;
    if (n <= len) return power(0, len);
    for (let i = 0; i + len <= n; i += hop) best = Math.max(best, power(i, len));
    return best;
  };
  const lmax100 = toL(windowMax(samples(0.1), samples(0.01)));
  const momentaryMax = toL(windowMax(samples(0.4), samples(0.05)));
  const blocks = [];
  const bl = samples(0.4), hop = samples(0.1);
  for (let i = 0; i + bl <= n; i += hop) blocks.push(power(i, bl));
  let integrated = -Infinity;
  const abs = blocks.filter((p) => toL(p) > -70);
  if (abs.length) {
    const rel = toL(abs.reduce((a, b) => a + b, 0) / abs.length) - 10;
    const gated = abs.filter((p) => toL(p) > rel);
    integrated = toL(gated.reduce((a, b) => a + b, 0) / gated.length);
  }
  return { lmax100, momentaryMax, integrated };
}

// ---------------------------------------------------------------- WAV files

// Writes 32-bit float WAV; `data` is one Float32Array (mono) or an array of channels.
export function writeWav(path, data, sr = SR) {
  const chans = data instanceof Float32Array ? [data] : data;
  const n = chans[0].length;
  const c = chans.length;
  const bytes = n * c * 4;
  // IEEE-float format chunk with its (empty) extension size, as readers expect for non-PCM data
  const b = Buffer.alloc(46 + bytes);
  b.write('RIFF', 0); b.writeUInt32LE(38 + bytes, 4); b.write('WAVE', 8);
  b.write('fmt ', 12); b.writeUInt32LE(18, 16); b.writeUInt16LE(3, 20); b.writeUInt16LE(c, 22);
  b.writeUInt32LE(sr, 24); b.writeUInt32LE(sr * c * 4, 28); b.writeUInt16LE(c * 4, 32); b.writeUInt16LE(32, 34);
  b.writeUInt16LE(0, 36);
  b.write('data', 38); b.writeUInt32LE(bytes, 42);
  let o = 46;
  for (let i = 0; i < n; i++) for (let k = 0; k < c; k++) { b.writeFloatLE(chans[k][i], o); o += 4; }
  writeFileSync(path, b);
}

// Reads a 16-bit PCM or 32-bit float WAV into an array of channels.
export function readWav(path) {
  const b = readFileSync(path);
  if (b.toString('ascii', 0, 4) !== 'RIFF' || b.toString('ascii', 8, 12) !== 'WAVE') throw new Error(`${path}: not WAV`);
  let o = 12, fmt = null;
  while (o + 8 <= b.length) {
    const id = b.toString('ascii', o, o + 4);
    let size = b.readUInt32LE(o + 4);
    if (id === 'fmt ') {
      fmt = { format: b.readUInt16LE(o + 8), channels: b.readUInt16LE(o + 10), sr: b.readUInt32LE(o + 12), bits: b.readUInt16LE(o + 22) };
      if (fmt.format === 0xfffe) fmt.format = b.readUInt16LE(o + 32);
    } else if (id === 'data') {
      if (size === 0xffffffff || o + 8 + size > b.length) size = b.length - o - 8;
      const step = fmt.bits / 8;
      const frames = Math.floor(size / (step * fmt.channels));
      const chans = Array.from({ length: fmt.channels }, () => new Float32Array(frames));
      let p = o + 8;
      for (let i = 0; i < frames; i++) {
        for (let k = 0; k < fmt.channels; k++) {
          if (fmt.format === 3 && fmt.bits === 32) chans[k][i] = b.readFloatLE(p);
          else if (fmt.format === 1 && fmt.bits === 16) chans[k][i] = b.readInt16LE(p) / 32768;
          else if (fmt.format === 1 && fmt.bits === 24) chans[k][i] = b.readIntLE(p, 3) / 8388608;
          else throw new Error(`${path}: unsupported WAV format ${fmt.format}/${fmt.bits}`);
          p += step;
        }
      }
      return { sr: fmt.sr, channels: chans };
    }
    o += 8 + size + (size & 1);
  }
  throw new Error(`${path}: no data chunk`);
}
