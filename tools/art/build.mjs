// SPDX-License-Identifier: GPL-3.0-or-later
// The art pipeline: draws every picture of catalog.mjs as SVG (hand-written files in svg/
// or scripts in draw/), rasterises each one with resvg into assets/images/ in every
// resolution variant the game loads, writes a review contact sheet to out/, checks the
// results (check.mjs) and writes the C++ table the asset test reads.
//
// Usage (from tools/):  node art/build.mjs            all pictures
//                       node art/build.mjs Logo Gear  only these (no contact sheet)
import { mkdirSync, readFileSync, writeFileSync, existsSync, readdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { Resvg } from '@resvg/resvg-js';
import { catalog, VARIANTS, SCALE } from './catalog.mjs';
import { Doc } from './lib/svg.mjs';
import { encodePng, straightAlpha } from './lib/png.mjs';
import { drawers } from './draw/index.mjs';
import { writeContactSheet } from './contact.mjs';
import { runChecks, writeCppTable } from './check.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, '..', '..');
const imagesDir = join(root, 'assets', 'images');
const outDir = join(here, 'out');
const handDir = join(here, 'svg');

mkdirSync(imagesDir, { recursive: true });
mkdirSync(join(outDir, 'svg'), { recursive: true });

const only = process.argv.slice(2).filter((a) => !a.startsWith('--'));
const entries = only.length ? catalog.filter((e) => only.includes(e.name)) : catalog;
if (only.length && entries.length !== only.length) {
  const known = new Set(catalog.map((e) => e.name));
  console.error('unknown picture(s):', only.filter((n) => !known.has(n)).join(', '));
  process.exit(1);
}

// The SVG source of a picture: a hand-written file svg/<Name>.svg wins over a script.
function sourceOf(entry) {
  const hand = join(handDir, `${entry.name}.svg`);
  if (existsSync(hand)) return readFileSync(hand, 'utf8');
  const draw = drawers[entry.name];
  if (!draw) throw new Error(`no drawing for ${entry.name}`);
  const doc = new Doc(entry.size[0], entry.size[1]);
  return doc.svg(draw(doc, entry));
}

export function rasterise(svg, scale) {
  const r = new Resvg(svg, {
    fitTo: { mode: 'zoom', value: scale },
    font: { loadSystemFonts: false },
    shapeRendering: 2,
    imageRendering: 0,
  });
  return r.render();
}

const rendered = {};
let bytes = 0;
const started = Date.now();
for (const entry of entries) {
  const svg = sourceOf(entry);
  writeFileSync(join(outDir, 'svg', `${entry.name}.svg`), svg);
  for (const v of VARIANTS[entry.variants]) {
    const img = rasterise(svg, SCALE[v]);
    const png = encodePng(img.width, img.height, img.pixels);
    writeFileSync(join(imagesDir, `${entry.name}${v}.png`), png);
    bytes += png.length;
    if (v === '') rendered[entry.name] = { width: img.width, height: img.height, pixels: straightAlpha(img.pixels), png };
  }
}
console.log(`art: ${entries.length} pictures, ${(bytes / 1024).toFixed(0)} KiB of PNG in ${((Date.now() - started) / 1000).toFixed(1)} s`);

if (!only.length) {
  writeContactSheet(catalog, rendered, join(outDir, 'contact-sheet.png'));
  writeCppTable(catalog, join(root, 'tests', 'unit', 'assets', 'ArtCatalog.inc'));
}

const problems = runChecks(entries, imagesDir, rendered);
if (problems.length) {
  for (const p of problems) console.error('art check:', p);
  process.exit(1);
}
console.log('art: checks passed');
