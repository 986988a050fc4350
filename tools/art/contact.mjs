// SPDX-License-Identifier: GPL-3.0-or-later
// Review contact sheet: every picture at 1x on a checkerboard (so transparency shows), with
// its name, size and variants, and its section rectangles outlined and labelled.
import { writeFileSync } from 'node:fs';
import { Resvg } from '@resvg/resvg-js';
import { Doc, num as f } from './lib/svg.mjs';
import { plainText } from './lib/text.mjs';
import { VARIANTS } from './catalog.mjs';

const SHEET_W = 2400;
const PAD = 24;
const LABEL = 34;
const MAXW = 1040;

export function writeContactSheet(entries, rendered, file) {
  // Shelf packing in catalog order.
  let x = PAD;
  let y = PAD;
  let shelf = 0;
  const placed = [];
  for (const e of entries) {
    const img = rendered[e.name];
    if (!img) continue;
    const k = Math.min(1, MAXW / img.width);
    const w = img.width * k;
    const h = img.height * k;
    const cw = Math.max(w, 330);
    if (x + cw > SHEET_W - PAD) {
      x = PAD;
      y += shelf + LABEL + PAD;
      shelf = 0;
    }
    placed.push({ e, img, x, y, w, h, k });
    x += cw + PAD;
    shelf = Math.max(shelf, h);
  }
  const H = Math.ceil(y + shelf + LABEL + PAD);
  const doc = new Doc(SHEET_W, H);
  doc.def('<pattern id="chk" width="16" height="16" patternUnits="userSpaceOnUse"><rect width="16" height="16" fill="#d9dce6"/><rect width="8" height="8" fill="#eef0f6"/><rect x="8" y="8" width="8" height="8" fill="#eef0f6"/></pattern>');
  let s = `<rect width="${SHEET_W}" height="${H}" fill="#9aa3b8"/>`;
  for (const p of placed) {
    const { e, img, x: px, y: py, w, h, k } = p;
    s += `<rect x="${f(px)}" y="${f(py)}" width="${f(w)}" height="${f(h)}" fill="url(#chk)"/>`;
    s += `<image x="${f(px)}" y="${f(py)}" width="${f(w)}" height="${f(h)}" href="data:image/png;base64,${img.png.toString('base64')}"/>`;
    for (const sec of e.sections ?? []) {
      const sx = px + sec.x * k;
      const sy = py + (img.height - sec.y - sec.h) * k;
      s += `<rect x="${f(sx)}" y="${f(sy)}" width="${f(sec.w * k)}" height="${f(sec.h * k)}" fill="none" stroke="#ff00c8" stroke-width="1.5" stroke-dasharray="6 3"/>`;
      if ((e.sections ?? []).length > 1) s += plainText(sec.role, { face: 'label', size: 11, x: sx + 3, y: sy + 10, anchor: 'start', fill: '#ff00c8' });
    }
    const vs = VARIANTS[e.variants].map((v) => v || '1x').join(' ');
    s += plainText(`${e.name}  ${img.width}×${img.height}  [${vs}]`, { face: 'label', size: 16, x: px, y: py + h + 18, anchor: 'start', fill: '#10142a' });
  }
  const svg = doc.svg(s);
  const png = new Resvg(svg, { font: { loadSystemFonts: false } }).render().asPng();
  writeFileSync(file, png);
  writeFileSync(file.replace(/\.png$/, '.svg'), svg);
}
