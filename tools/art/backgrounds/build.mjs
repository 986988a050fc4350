// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the landmark posters, the studio splash and the wood background from the vector
// scenes in scenes/, and writes them to assets/images/ at 1x and (where the game loads one)
// at half size as "LowRes". Also writes a contact sheet and phone-crop previews to out/.
//
// Usage: node art/backgrounds/build.mjs [Name ...]     (from tools/; no names = all pictures)
//        node art/backgrounds/build.mjs --check        (only check the files in assets/images)
import { Resvg } from '@resvg/resvg-js';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { encodePng } from './lib/png.mjs';
import { woffToSfnt } from './lib/woff.mjs';
import { pictures } from './scenes/index.mjs';
import { contactSheet, previews } from './lib/review.mjs';
import { checkPictures, REQUIRED } from './lib/check.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const tools = join(here, '..', '..');
const imagesDir = join(tools, '..', 'assets', 'images');
const outDir = join(here, 'out');
mkdirSync(imagesDir, { recursive: true });
mkdirSync(join(outDir, 'fonts'), { recursive: true });

// Fonts are passed to the renderer as files; no system font lookup, so every machine draws the same text.
const anton = join(outDir, 'fonts', 'Anton-Regular.ttf');
writeFileSync(anton, woffToSfnt(readFileSync(join(tools, 'node_modules', '@fontsource', 'anton', 'files', 'anton-latin-400-normal.woff'))));
// The game's own caption font (Liberation Sans, committed under assets/fonts) for the review previews.
const arial = join(tools, '..', 'assets', 'fonts', 'Arialdata.ttf');
if (!existsSync(arial)) {
  console.error(`missing font ${arial} (run the fonts step first)`);
  process.exit(1);
}
export const fontFiles = [anton, arial];

export function render(svg, width) {
  const r = new Resvg(svg, {
    fitTo: { mode: 'width', value: width },
    font: { loadSystemFonts: false, fontFiles, defaultFontFamily: 'Liberation Sans' },
    shapeRendering: 2,
    textRendering: 1,
    imageRendering: 0,
  });
  const img = r.render();
  return { width: img.width, height: img.height, pixels: img.pixels };
}

const args = process.argv.slice(2);
const wanted = args.filter((a) => !a.startsWith('--'));
const checkOnly = args.includes('--check');
const made = [];
let failed = false;
const unknown = wanted.filter((n) => !pictures.some((p) => p.name === n));
if (unknown.length) {
  console.error(`unknown picture(s): ${unknown.join(', ')}`);
  process.exit(1);
}
const listed = pictures.map((p) => p.name);
const notMade = REQUIRED.filter((n) => !listed.includes(n));
if (notMade.length) {
  console.error(`no drawing for: ${notMade.join(', ')}`);
  failed = true;
}
for (const pic of pictures) {
  if (checkOnly || (wanted.length && !wanted.includes(pic.name))) continue;
  const svg = pic.svg();
  writeFileSync(join(outDir, `${pic.name}.svg`), svg);
  const variants = [{ file: pic.name, width: pic.width, height: pic.height }];
  if (pic.lowRes) variants.push({ file: `${pic.name}LowRes`, width: pic.width / 2, height: pic.height / 2 });
  for (const v of variants) {
    const img = render(svg, v.width);
    if (img.width !== v.width || img.height !== v.height) {
      console.error(`${v.file}: rendered ${img.width}x${img.height}, expected ${v.width}x${v.height}`);
      failed = true;
      continue;
    }
    const png = encodePng(img.pixels, img.width, img.height);
    writeFileSync(join(imagesDir, `${v.file}.png`), png);
    made.push({ ...v, bytes: png.length, pic });
    console.log(`${v.file}.png ${v.width}x${v.height} ${(png.length / 1024).toFixed(0)} KB`);
  }
}
if (made.length) {
  previews(made.filter((m) => m.file === m.pic.name), imagesDir, outDir, render);
  if (!wanted.length) contactSheet(made, imagesDir, outDir, render);
}
// Whatever was drawn this time, check every picture of the step as it now is on disk.
const problems = checkPictures(pictures, imagesDir);
for (const p of problems) console.error(`check: ${p}`);
if (!problems.length) console.log(`check: ${pictures.length} pictures, ${pictures.filter((p) => p.lowRes).length} LowRes variants, all present at their sizes`);
process.exit(failed || problems.length ? 1 : 0);
