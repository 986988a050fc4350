// SPDX-License-Identifier: GPL-3.0-or-later
// The game's reading voice: renders every phrase the game can read aloud, as one recording
// per whole phrase, into assets/sounds/speech/HASH.ogg (clip "Sounds/speech/HASH").
//
//   node tools/audio/speech.mjs [path/to/fifty-up]      (default: build/fifty-up)
//
// The phrase list comes from the game itself (`fifty-up --list-phrases`: clip name, tab, text),
// so the questions, answers and facts can never drift from what the screens show. Each phrase is
// spoken by Festival's HTS voice "slt" (CMU ARCTIC, US English) with our own lexicon
// (lexicon.scm) and respellings below, cleaned by sox (silence trimmed, rumble cut, a gentle
// compressor), levelled to SPEECH_LEVEL on its loudest 400 ms under the peak ceiling, and
// encoded mono at 22.05 kHz. Recordings whose text, lexicon and processing did not change are
// kept (out/speech-cache), so a run after a small change takes seconds. Writes
// assets/sounds/speech/phrases.tsv (what each file says) and tools/audio/speech-levels.md.
import { spawn, spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { existsSync, mkdirSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync, copyFileSync } from 'node:fs';
import { cpus } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { fadeEdges, loudness, readWav, writeWav, SR } from './dsp.mjs';
import { PEAK_CEILING_DB } from './sounds.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const repo = join(here, '..', '..');
const dest = join(repo, 'assets', 'sounds', 'speech');
const work = join(here, 'out', 'speech');
const cache = join(here, 'out', 'speech-cache');
const ttsCache = join(here, 'out', 'speech-tts');  // the voice's own renders, before processing
const lexiconFile = join(here, 'lexicon.scm');

// Loudest 400 ms of every phrase (K-weighted). The one-shot effects are levelled on their
// loudest 100 ms to -14; a spoken line is longer, and at -16 on 400 ms it sits as loud as
// the countdown words and above the music (-20 integrated), which is ducked under it too.
export const SPEECH_LEVEL = -16;
// Resampling and Vorbis add up to about 0.8 dB to a peak: level below the ceiling by more.
const PEAK_DB = PEAK_CEILING_DB - 1.5;
// Speaking rate for children: a little slower than the voice's own (hts_engine "-r").
const RATE = 0.9;
// Bump when the processing changes, so the cache renders again.
const PROCESS_VERSION = 5;

// Names of more than one word that the lexicon knows as one.
const JOINED = [
  ['Des Moines', 'desmoines'],
  ["Coeur d'Alene", 'coeurdalene'],
  ['Sioux Falls', 'siouxfalls'],
];
// Letter names, for abbreviations ("AL" is read "ay el").
const LETTERS = {
  A: 'ay', B: 'bee', C: 'see', D: 'dee', E: 'ee', F: 'eff', G: 'gee', H: 'aitch', I: 'eye', J: 'jay',
  K: 'kay', L: 'el', M: 'em', N: 'en', O: 'oh', P: 'pee', Q: 'cue', R: 'arr', S: 'ess', T: 'tee',
  U: 'yoo', V: 'vee', W: 'double you', X: 'ex', Y: 'why', Z: 'zee',
};

// What the voice is given for a phrase the game shows.
export function spokenText(text) {
  let t = text.replace(/\u02bb|\u2018|\u2019/g, (c) => (c === '\u02bb' ? '' : "'"));
  t = t.replace(/"/g, '');
  for (const [from, to] of JOINED) t = t.split(from).join(to);
  t = t.replace(/\bSt\. /g, 'Saint ').replace(/\bMt\. /g, 'Mount ').replace(/\bFt\. /g, 'Fort ');
  t = t.replace(/\bU\.S\./g, 'you ess');
  t = t.replace(/\b([A-Z])([A-Z])\b/g, (_, a, b) => `${LETTERS[a]} ${LETTERS[b]}`);
  return t;
}

const sh = (cmd, args) => {
  const r = spawnSync(cmd, args, { encoding: 'utf8', maxBuffer: 1 << 28 });
  if (r.status !== 0) throw new Error(`${cmd} ${args.join(' ')}: ${r.stderr}`);
  return r.stdout;
};

function run(cmd, args, input) {
  return new Promise((resolve, reject) => {
    const p = spawn(cmd, args, { stdio: ['pipe', 'ignore', 'pipe'] });
    let err = '';
    p.stderr.on('data', (d) => (err += d));
    p.on('close', (code) => (code === 0 ? resolve() : reject(new Error(`${cmd}: ${err.slice(0, 400)}`))));
    if (input) p.stdin.end(input);
    else p.stdin.end();
  });
}

async function pool(items, n, fn) {
  let next = 0;
  await Promise.all(
    Array.from({ length: n }, async () => {
      while (next < items.length) await fn(items[next++]);
    }),
  );
}

const schemeString = (s) => '"' + s.replace(/\\/g, '\\\\').replace(/"/g, '\\"') + '"';

// Festival, one process per batch: the lexicon, the rate, then one line per phrase.
function festivalBatch(batch) {
  const lines = [
    `(load ${schemeString(lexiconFile)})`,
    `(set! hts_engine_params (append hts_engine_params '(("-r" ${RATE}))))`,
    ...batch.map((p) => `(utt.save.wave (utt.synth (Utterance Text ${schemeString(p.spoken)})) ${schemeString(p.tts)} 'riff)`),
  ];
  const script = join(work, `batch-${batch[0].hash}.scm`);
  writeFileSync(script, lines.join('\n') + '\n');
  return run('festival', ['-b', script]);
}

// A look-ahead peak limiter: where a peak would pass `ceiling`, the gain ramps down over the
// 3 ms before it and recovers over 60 ms after, so a short word with one loud syllable can be
// levelled like a sentence without clipping and without a click.
function limit(buf, ceiling) {
  const n = buf.length;
  const ahead = Math.round(SR * 0.003);
  const need = new Float32Array(n);
  for (let i = 0; i < n; i++) {
    const a = Math.abs(buf[i]);
    need[i] = a > ceiling ? ceiling / a : 1;
  }
  // The smallest gain needed anywhere in the next `ahead` samples (a sliding minimum).
  const env = new Float32Array(n);
  const q = [];
  for (let i = n - 1; i >= 0; i--) {
    while (q.length && need[q[q.length - 1]] >= need[i]) q.pop();
    q.push(i);
    while (q[0] > i + ahead) q.shift();
    env[i] = need[q[0]];
  }
  // Recover slowly after a peak, and ramp down smoothly ahead of one.
  const rel = Math.exp(-1 / (SR * 0.06));
  let g = 1;
  for (let i = 0; i < n; i++) {
    g = Math.min(env[i], 1 - (1 - g) * rel);
    env[i] = g;
  }
  for (let i = n - 2; i >= 0; i--) env[i] = Math.min(env[i], env[i + 1] + 1 / ahead);
  for (let i = 0; i < n; i++) buf[i] *= env[i];
  return buf;
}

// Trim, clean and level one rendered phrase; returns its measures.
function finish(p) {
  const trimmed = join(work, `${p.hash}.trim.wav`);
  sh('sox', ['-R', p.tts, '-r', String(SR), '-c', '1', '-e', 'floating-point', '-b', '32', trimmed,
    'silence', '1', '0.01', '-50d', 'reverse', 'silence', '1', '0.01', '-55d', 'reverse',
    'highpass', '90', 'equalizer', '250', '1q', '-1.5', 'equalizer', '3200', '1.4q', '2',
    'compand', '0.005,0.15', '6:-90,-120,-50,-54,-30,-27,-12,-11,0,-4', '-2', '-90', '0.005',
  ]);
  // Clean edges and a little air at both ends.
  const voiced = fadeEdges(readWav(trimmed).channels[0], 0.006, 0.04);
  const ch = new Float32Array(voiced.length + Math.round(SR * 0.08));
  ch.set(voiced, Math.round(SR * 0.02));
  const before = loudness([ch]);
  const g = Math.pow(10, (SPEECH_LEVEL - before.momentaryMax) / 20);
  const out = new Float32Array(ch.length);
  for (let i = 0; i < ch.length; i++) out[i] = ch[i] * g;
  limit(out, Math.pow(10, PEAK_DB / 20));
  const levelled = join(work, `${p.hash}.final.wav`);
  writeWav(levelled, out);
  const ogg = join(cache, `${p.key}.ogg`);
  const small = join(work, `${p.hash}.22k.wav`);
  sh('sox', ['-R', levelled, '-r', '22050', '-b', '16', small, 'dither', '-s']);
  const serial = parseInt(p.hash.slice(0, 7), 16);
  sh('oggenc', ['-Q', '-q', '-0.5', '--serial', String(serial), '-o', ogg, small]);
  for (const f of [trimmed, levelled, small]) rmSync(f, { force: true });
}

async function main() {
  const game = process.argv[2] ?? join(repo, 'build', 'fifty-up');
  const listing = sh(game, ['--list-phrases']);
  const phrases = listing
    .split('\n')
    .filter(Boolean)
    .map((line) => {
      const [clip, text] = line.split('\t');
      const hash = clip.replace(/^speech\//, '');
      const spoken = spokenText(text);
      const ttsKey = createHash('sha1').update(`${RATE}|${readFileSync(lexiconFile, 'utf8')}|${spoken}`).digest('hex');
      const key = createHash('sha1').update(`${PROCESS_VERSION}|${SPEECH_LEVEL}|${ttsKey}`).digest('hex');
      return { clip, hash, text, spoken, key, tts: join(ttsCache, `${ttsKey}.wav`) };
    })
    .filter((p, i, all) => all.findIndex((q) => q.hash === p.hash) === i);
  mkdirSync(work, { recursive: true });
  mkdirSync(cache, { recursive: true });
  mkdirSync(ttsCache, { recursive: true });
  mkdirSync(dest, { recursive: true });

  const todo = phrases.filter((p) => !existsSync(join(cache, `${p.key}.ogg`)));
  const workers = Math.max(1, Math.min(Number(process.env.SPEECH_JOBS ?? 4), cpus().length));
  console.log(`[speech] ${phrases.length} phrases, ${todo.length} to render with ${workers} workers`);
  const batches = [];
  for (let i = 0; i < todo.length; i += 40) batches.push(todo.slice(i, i + 40));
  let done = 0;
  await pool(batches, workers, async (batch) => {
    const speak = batch.filter((p) => !existsSync(p.tts));
    if (speak.length) await festivalBatch(speak);
    for (const p of batch) finish(p);
    done += batch.length;
    if (done % 400 < batch.length) console.log(`[speech] ${done}/${todo.length}`);
  });

  // The asset folder holds exactly the current phrases.
  const wanted = new Set(phrases.map((p) => `${p.hash}.ogg`));
  for (const f of readdirSync(dest)) if (f.endsWith('.ogg') && !wanted.has(f)) rmSync(join(dest, f));
  for (const p of phrases) copyFileSync(join(cache, `${p.key}.ogg`), join(dest, `${p.hash}.ogg`));
  writeFileSync(join(dest, 'phrases.tsv'), phrases.map((p) => `${p.hash}\t${p.text}`).join('\n') + '\n');
  report(phrases);
}

// Measures the encoded files again: length, loudness, peak, silence at the ends and the longest
// pause inside; writes speech-levels.md and fails on clipping or a phrase that is nearly silent.
function report(phrases) {
  let bytes = 0, seconds = 0, worstPeak = -Infinity, failures = 0;
  const rows = [];
  const loud = [];
  for (const p of phrases) {
    const file = join(dest, `${p.hash}.ogg`);
    bytes += statSync(file).size;
    const raw = spawnSync('sox', [file, '-r', String(SR), '-t', 'f32', '-e', 'floating-point', '-'], { maxBuffer: 1 << 28 });
    const ch = new Float32Array(raw.stdout.buffer, raw.stdout.byteOffset, raw.stdout.length / 4);
    const len = ch.length / SR;
    seconds += len;
    let pk = 0;
    for (const v of ch) pk = Math.max(pk, Math.abs(v));
    const peakDb = 20 * Math.log10(pk || 1e-9);
    worstPeak = Math.max(worstPeak, peakDb);
    const l = loudness([ch]);
    loud.push(l.momentaryMax);
    // Longest run of 10 ms blocks below -45 dBFS RMS, inside the phrase.
    const block = Math.round(SR * 0.01);
    let run = 0, longest = 0;
    for (let i = 0; i + block <= ch.length; i += block) {
      let s = 0;
      for (let k = i; k < i + block; k++) s += ch[k] * ch[k];
      if (Math.sqrt(s / block) < 0.0056) run++;
      else {
        longest = Math.max(longest, run);
        run = 0;
      }
    }
    const bad = peakDb > PEAK_CEILING_DB || l.momentaryMax < SPEECH_LEVEL - 6 || len < 0.2;
    if (bad) failures++;
    rows.push({ p, len, peakDb, l, pause: longest * 0.01, bad });
  }
  loud.sort((a, b) => a - b);
  const q = (f) => loud[Math.floor(f * (loud.length - 1))].toFixed(1);
  const sample = rows.filter((r, i) => i % Math.ceil(rows.length / 40) === 0 || r.bad);
  const md = [
    '# Reading voice: levels',
    '',
    `Written by speech.mjs. ${phrases.length} phrases, ${seconds.toFixed(0)} s of speech, ` +
      `${(bytes / 1048576).toFixed(1)} MiB of OGG (mono, 22.05 kHz, Vorbis q-0.5).`,
    '',
    `Loudest 400 ms (K-weighted): target ${SPEECH_LEVEL}; 5 % ${q(0.05)}, median ${q(0.5)}, 95 % ${q(0.95)}. ` +
      `Highest peak ${worstPeak.toFixed(1)} dBFS (ceiling ${PEAK_CEILING_DB}).`,
    '',
    '| file | text | s | peak dBFS | max 400 ms | longest pause s |',
    '|---|---|---|---|---|---|',
    ...sample.map((r) => `| ${r.p.hash} | ${r.p.text.replace(/\|/g, '/')} | ${r.len.toFixed(2)} | ${r.peakDb.toFixed(1)} | ${r.l.momentaryMax.toFixed(1)} | ${r.pause.toFixed(2)} |${r.bad ? ' FAIL' : ''}`),
    '',
  ].join('\n');
  writeFileSync(join(here, 'speech-levels.md'), md);
  console.log(`[speech] ${phrases.length} phrases, ${(bytes / 1048576).toFixed(1)} MiB, ${seconds.toFixed(0)} s; peak ${worstPeak.toFixed(1)} dBFS`);
  if (failures) {
    console.error(`[speech] ${failures} phrases break the level rules (see speech-levels.md)`);
    process.exit(1);
  }
}

if (import.meta.url === `file://${process.argv[1]}`) await main();
