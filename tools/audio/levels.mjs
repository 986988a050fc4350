// SPDX-License-Identifier: GPL-3.0-or-later
// Measures the encoded sounds in assets/sounds (decoded again by sox) and writes
// tools/audio/levels.md: duration, peak, RMS, loudness, loop seam and edge checks.
// Also draws a spectrogram of each sound into out/spectrograms/ for review.
// Exits non-zero when a sound breaks a rule: a peak above the ceiling, a one-shot that
// does not start and end at silence, a loop with a jump at its seam, a missing file.
import { spawnSync } from 'node:child_process';
import { mkdirSync, statSync, writeFileSync, existsSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { SR, loudness } from './dsp.mjs';
import { SOUNDS, PEAK_CEILING_DB, EFFECT_LEVEL } from './sounds.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const assets = join(here, '..', '..', 'assets', 'sounds');
const specDir = join(here, 'out', 'spectrograms');
mkdirSync(specDir, { recursive: true });

const db = (x) => (x > 0 ? 20 * Math.log10(x) : -Infinity);
const f1 = (x) => (Number.isFinite(x) ? x.toFixed(1) : '-inf');

function decode(path) {
  const info = spawnSync('soxi', ['-c', path], { encoding: 'utf8' });
  const channels = Number(info.stdout.trim());
  const r = spawnSync('sox', [path, '-t', 'f32', '-e', 'floating-point', '-'], { maxBuffer: 1 << 30 });
  if (r.status !== 0) throw new Error(`sox could not decode ${path}`);
  const all = new Float32Array(r.stdout.buffer, r.stdout.byteOffset, r.stdout.length / 4);
  const frames = all.length / channels;
  const chans = Array.from({ length: channels }, () => new Float32Array(frames));
  for (let i = 0; i < frames; i++) for (let c = 0; c < channels; c++) chans[c][i] = all[i * channels + c];
  return chans;
}

// Size of the jump across the loop seam, against the sample-to-sample steps inside the loop:
// the seam's step as a multiple of the 99th-percentile step (a click would sit far above 1).
function seam(chans) {
  let worst = 0;
  for (const ch of chans) {
    const steps = new Float32Array(ch.length - 1);
    for (let i = 1; i < ch.length; i++) steps[i - 1] = Math.abs(ch[i] - ch[i - 1]);
    const jump = Math.abs(ch[0] - ch[ch.length - 1]);
    const sorted = Float32Array.from(steps).sort();
    const p99 = sorted[Math.floor(sorted.length * 0.99)];
    worst = Math.max(worst, jump / p99);
  }
  return worst;
}

// Worst click inside a sound: the largest second difference (a sudden kink in the waveform)
// against the RMS second difference of the 10 ms on either side, where that surrounding is
// not silence. Smooth material stays below about 8; a tone cut off while ringing reaches 10-25.
// Speech is exempt: its plosives ("d", "t") are real, sharp bursts.
const CLICK_LIMIT = 10;
function clicks(chans) {
  const n = chans[0].length;
  const W = Math.round(0.01 * SR);
  let worst = 0, at = 0;
  for (const a of chans) {
    const d = new Float32Array(n);
    for (let i = 1; i < n - 1; i++) d[i] = Math.abs(a[i + 1] - 2 * a[i] + a[i - 1]);
    const cs = new Float64Array(n + 1);
    for (let i = 0; i < n; i++) cs[i + 1] = cs[i] + d[i] * d[i];
    for (let i = W; i < n - W; i++) {
      const around = (cs[i + W] - cs[i - W] - d[i] * d[i]) / (2 * W - 1);
      if (around < 1e-8) continue;
      const r = d[i] / Math.sqrt(around);
      if (r > worst) { worst = r; at = i / SR; }
    }
  }
  return { worst, at };
}

const rows = [];
const problems = [];
for (const s of SOUNDS) {
  const path = join(assets, `${s.name}.ogg`);
  if (!existsSync(path)) { problems.push(`${s.name}: missing`); continue; }
  const chans = decode(path);
  const n = chans[0].length;
  let pk = 0, sum = 0;
  for (const ch of chans) for (let i = 0; i < n; i++) { pk = Math.max(pk, Math.abs(ch[i])); sum += ch[i] * ch[i]; }
  const L = loudness(chans);
  const loops = s.kind === 'loop' || s.kind === 'music';
  const row = {
    s, dur: n / SR, ch: chans.length, kb: statSync(path).size / 1024, peak: db(pk), rms: db(Math.sqrt(sum / (n * chans.length))), L,
  };
  row.click = clicks(chans);
  if (s.kind !== 'voice' && row.click.worst > CLICK_LIMIT) problems.push(`${s.name}: click ${row.click.worst.toFixed(1)} at ${row.click.at.toFixed(3)} s`);
  if (row.peak > PEAK_CEILING_DB + 0.05) problems.push(`${s.name}: peak ${f1(row.peak)} dBFS above ${PEAK_CEILING_DB}`);
  if (loops) {
    row.seam = seam(chans);
    if (row.seam > 1) problems.push(`${s.name}: seam jump ${row.seam.toFixed(2)} × the 99th-percentile step`);
  } else {
    let edge = 0;
    for (const ch of chans) edge = Math.max(edge, Math.abs(ch[0]), Math.abs(ch[n - 1]));
    row.edge = db(edge);
    if (row.edge > -50) problems.push(`${s.name}: starts or ends at ${f1(row.edge)} dBFS, not silence`);
  }
  rows.push(row);
  spawnSync('sox', [path, '-n', 'remix', '-', 'spectrogram', '-x', '800', '-y', '300', '-t', s.name, '-o', join(specDir, `${s.name}.png`)]);
}

const oneShots = rows.filter((r) => r.s.kind === 'effect' || r.s.kind === 'voice');
const lvals = oneShots.map((r) => r.L.lmax100);
const lines = [
  '# Sound levels',
  '',
  'Generated by `tools/audio/build.sh` (levels.mjs) from the encoded files in `assets/sounds/`, decoded again. Do not edit.',
  '',
  'Columns: **Peak** is the sample peak in dBFS. **RMS** is over the whole clip, in dBFS. **L100** is the loudest',
  '100 ms window, K-weighted, in LUFS-like units: the figure the one-shots are levelled on, since whole-clip',
  'RMS mostly measures how long a tail is. **M400** is the loudest 400 ms window (momentary loudness) and',
  '**Int** the gated integrated loudness, the figure the loops and music are levelled on. **Edge** is the',
  'louder of the first and last sample of a one-shot (silence means no click). **Seam** is the jump from the',
  'last sample of a loop to its first, as a multiple of the 99th-percentile sample-to-sample step inside it',
  '(below 1: the seam is an ordinary step). **Click** is the sharpest kink inside the sound: its largest second',
  `difference against the RMS second difference of the 10 ms around it (smooth material stays below about 8; the`,
  `build fails above ${CLICK_LIMIT}, except for the spoken words, whose plosives are real bursts).`,
  '',
  '| Sound | Kind | Loops | Duration s | Ch | KB | Peak dBFS | RMS dBFS | L100 | M400 | Int | Edge dBFS | Seam | Click |',
  '|---|---|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|',
];
for (const r of rows) {
  const loops = r.seam !== undefined;
  lines.push(`| ${r.s.name} | ${r.s.kind} | ${loops ? 'yes' : 'no'} | ${r.dur.toFixed(3)} | ${r.ch} | ${r.kb.toFixed(1)} | ${f1(r.peak)} | ${f1(r.rms)} | ${f1(r.L.lmax100)} | ${f1(r.L.momentaryMax)} | ${f1(r.L.integrated)} | ${loops ? '' : f1(r.edge)} | ${loops ? r.seam.toFixed(2) : ''} | ${r.click.worst.toFixed(1)} |`);
}
const total = rows.reduce((a, r) => a + r.kb, 0);
lines.push('');
lines.push(`Effects and countdown words (${oneShots.length}): L100 from ${f1(Math.min(...lvals))} to ${f1(Math.max(...lvals))} (target ${EFFECT_LEVEL}, lower only where the peak ceiling of ${PEAK_CEILING_DB} dBFS stops the gain); highest peak ${f1(Math.max(...rows.map((r) => r.peak)))} dBFS.`);
lines.push(`Music and loops are levelled on integrated loudness: ${rows.filter((r) => r.seam !== undefined).map((r) => `${r.s.name} ${f1(r.L.integrated)}`).join(', ')}; the music sits below the effects.`);
lines.push(`Total size of assets/sounds: ${total.toFixed(0)} KB in ${rows.length} files.`);
lines.push('');
writeFileSync(join(here, 'levels.md'), lines.join('\n'));

if (problems.length) {
  console.error(`[audio] ${problems.length} problem(s):\n  ${problems.join('\n  ')}`);
  process.exit(1);
}
