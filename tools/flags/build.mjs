// SPDX-License-Identifier: GPL-3.0-or-later
// The flag step: rasterises the 50 state flags into assets/images/ as flag-xx.png and
// flag-xxLowRes.png, and for the 24 flags that show the state's name also flag-xx2.png and
// flag-xx2LowRes.png with the name covered. Sources: the public-domain SVGs of the npm
// package region-flags (states.mjs), and our own drawings of the three flags adopted since
// (drawn/). Then checks the results and writes review sheets to out/.
//
// Usage (from tools/):  node flags/build.mjs            all flags and the review sheets
//                       node flags/build.mjs ca fl      only these (no sheets)
import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { encodePng } from '../art/lib/png.mjs';
import { FLAGS, NAMED } from './states.mjs';
import { HIDE } from './hide.mjs';
import { coverSvg } from './covers.mjs';
import { sourceSvg, rootBox, pictureSize, compose, rasterise } from './lib.mjs';
import { writeSheets } from './sheets.mjs';
import { checkFlags } from './check.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const imagesDir = join(here, '..', '..', 'assets', 'images');
const outDir = join(here, 'out');
mkdirSync(imagesDir, { recursive: true });
mkdirSync(outDir, { recursive: true });

const only = process.argv.slice(2).map((a) => a.toLowerCase());
const flags = only.length ? FLAGS.filter((fl) => only.includes(fl.abbrev)) : FLAGS;
if (only.length !== 0 && flags.length !== only.length) {
  console.error('unknown flag(s):', only.filter((a) => !FLAGS.some((fl) => fl.abbrev === a)).join(', '));
  process.exit(1);
}
const setup = [];
for (const a of NAMED) {
  if (!HIDE[a]) setup.push(`flag-${a}2: no covers in hide.mjs, not written`);
}
for (const a of Object.keys(HIDE)) {
  if (!NAMED.includes(a)) throw new Error(`hide.mjs has covers for ${a}, which is not a named flag`);
}

// Renders one picture at 1x and LowRes and writes both files.
function write(name, svg) {
  const files = [];
  for (const [suffix, zoom] of [['', 1], ['LowRes', 0.5]]) {
    const img = rasterise(svg, zoom);
    const file = `${name}${suffix}.png`;
    const png = encodePng(img.width, img.height, img.pixels);
    writeFileSync(join(imagesDir, file), png);
    files.push({ file, width: img.width, height: img.height, bytes: png.length, img });
  }
  return files;
}

const started = Date.now();
const results = [];
let bytes = 0;
for (const flag of flags) {
  const src = sourceSvg(flag);
  const { vb } = rootBox(src);
  const [w, h] = pictureSize(vb[2] / vb[3]);
  const plainSvg = compose(src, w, h);
  const plain = write(`flag-${flag.abbrev}`, plainSvg);
  const entry = { flag, w, h, plain };
  if (HIDE[flag.abbrev]) {
    const overlay = coverSvg(HIDE[flag.abbrev], plain[0].img);
    entry.hidden = write(`flag-${flag.abbrev}2`, compose(src, w, h, overlay));
  }
  for (const v of [...entry.plain, ...(entry.hidden || [])]) bytes += v.bytes;
  results.push(entry);
  console.log(`flag-${flag.abbrev}${entry.hidden ? ' + flag-' + flag.abbrev + '2' : ''}: ${w} x ${h}`);
}
const seconds = (Date.now() - started) / 1000;
console.log(`${results.length} flags, ${results.reduce((n, r) => n + (r.hidden ? 4 : 2), 0)} files, ${(bytes / 1024).toFixed(0)} KiB in ${seconds.toFixed(1)} s`);

const problems = [...setup, ...checkFlags(results, { complete: !only.length })];
if (!only.length) writeSheets(results, outDir);
if (problems.length) {
  for (const p of problems) console.error('PROBLEM:', p);
  process.exit(1);
}
