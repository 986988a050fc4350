// SPDX-License-Identifier: GPL-3.0-or-later
// The app icon of the desktop: a square tile in the house style (a state character stacked on
// the pedestal under the checkered line, "50" above), written as SVG and rasterised into every
// size of the freedesktop hicolor theme. The window icon is the 128 px one.
//
// Usage (from tools/):  node art/icon/build.mjs
import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { Resvg } from '@resvg/resvg-js';
import * as P from '../palette.mjs';
import { Doc, plate, rr } from '../lib/svg.mjs';
import { encodePng, straightAlpha } from '../lib/png.mjs';
import { stateCharacter } from '../lib/character.mjs';
import { fancyText } from '../lib/text.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const iconsDir = join(here, '..', '..', '..', 'assets', 'icons');
export const SIZES = [16, 22, 24, 32, 48, 64, 128, 256, 512];
const N = 512;

export function iconSvg() {
  const doc = new Doc(N, N);
  let s = '';
  // The tile: sky blue, a little inside the square as desktop icons are.
  const m = 16;
  const tile = rr(m, m, N - 2 * m, N - 2 * m, 96);
  s += `<path d="${tile}" fill="${doc.linear([[0, P.blue.light], [0.55, P.blue.base], [1, P.blue.dark]])}"/>`;
  // The checkered line the tower has to reach.
  const cy = 196, cell = 30;
  let checks = '';
  for (let x = m, i = 0; x < N - m; x += cell, i++) {
    for (let row = 0; row < 2; row++) {
      const fill = (i + row) % 2 ? P.ink : P.white;
      checks += `<rect x="${x}" y="${cy + row * cell / 2}" width="${cell}" height="${cell / 2}" fill="${fill}"/>`;
    }
  }
  s += `<g clip-path="${doc.clip(`<path d="${tile}"/>`)}" opacity="0.9">${checks}</g>`;
  // The pedestal and the state character standing on it.
  s += plate(doc, { x: 104, y: 428, w: 304, h: 44, r: 16, ramp: P.stone });
  s += stateCharacter(doc, 'Texas', [56, 194, 400, 236], P.orange, { fx: 0.5, fy: 0.36, k: 3.8, out: 8, rim: 6, sdy: 6 });
  // "50" over the line.
  s += fancyText(doc, '50', { x: N / 2, y: 112, size: 190, out: 12, shadowDy: 6 }).svg;
  // A soft edge so that the tile reads on dark and light panels alike.
  s += `<path d="${tile}" fill="none" stroke="${P.ink}" stroke-width="10"/>`;
  return doc.svg(s);
}

function rasterise(svg, size) {
  const r = new Resvg(svg, { fitTo: { mode: 'width', value: size }, font: { loadSystemFonts: false }, shapeRendering: 2 });
  return r.render();
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  mkdirSync(iconsDir, { recursive: true });
  const svg = iconSvg();
  writeFileSync(join(iconsDir, 'fifty-up.svg'), svg);
  for (const size of SIZES) {
    const img = rasterise(svg, size);
    if (img.width !== size || img.height !== size) throw new Error(`icon ${size}: rendered ${img.width}x${img.height}`);
    const pixels = img.pixels;
    // Every size must show the tile: its middle opaque, its corners clear.
    const alpha = (x, y) => straightAlpha(pixels)[(y * size + x) * 4 + 3];
    if (alpha(size >> 1, size >> 1) < 250 || alpha(0, 0) > 5) throw new Error(`icon ${size}: tile not where it belongs`);
    writeFileSync(join(iconsDir, `fifty-up-${size}.png`), encodePng(size, size, pixels));
  }
  console.log(`icon: fifty-up.svg and ${SIZES.length} PNG sizes in assets/icons/`);
}
