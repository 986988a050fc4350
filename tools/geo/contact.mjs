// SPDX-License-Identifier: GPL-3.0-or-later
// Contact sheet of the 50 state pictures with their collision pieces drawn over them, the
// anchor (+), and the boxes where the eyes and the mouth sit. For looking, not shipped.
// Run from tools/ after geo/build.mjs: node geo/contact.mjs
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { Resvg } from '@resvg/resvg-js';
import { EYES, MOUTHS, SHEET_CELLS } from './face.mjs';
import { FRAME_ANCHOR } from './table.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const images = join(here, '..', '..', 'assets', 'images');
const rows = JSON.parse(readFileSync(join(here, 'out', 'build.json'), 'utf8'));
const sheetFile = join(images, 'EyesMouthsSS.png');
const sheet = existsSync(sheetFile) ? readFileSync(sheetFile).toString('base64') : null;
// One cell of the face sheet, centred on (cx, cy) at scale k.
function cell([x, y, w, h], cx, cy, k) {
  const top = 1024 - y - h; // sheet cells count y from the bottom
  return `<svg x="${cx - (w * k) / 2}" y="${cy - (h * k) / 2}" width="${w * k}" height="${h * k}" viewBox="${x} ${top} ${w} ${h}"><image width="1024" height="1024" href="data:image/png;base64,${sheet}"/></svg>`;
}

const CELL = 280, COLS = 10;
// Also written as pages of 20 states (5 x 4), easier to look at closely.
const PAGE = process.argv.includes('--pages');
const H = Math.ceil(rows.length / COLS) * (CELL + 30);
let body = '';
rows.forEach((r, i) => {
  const ox = (i % COLS) * CELL + (CELL - r.width) / 2;
  const oy = Math.floor(i / COLS) * (CELL + 30) + 24 + (CELL - 24 - r.height) / 2;
  const png = readFileSync(join(images, r.file)).toString('base64');
  const [ax, ay] = r.anchor;
  const fromFrame = ([x, y]) => [ax + (x - FRAME_ANCHOR[0]) / 2, ay - (y - FRAME_ANCHOR[1]) / 2];
  body += `<g transform="translate(${ox},${oy})">`;
  body += `<rect x="-2" y="-2" width="${r.width + 4}" height="${r.height + 4}" fill="none" stroke="#bbb" stroke-dasharray="3 3"/>`;
  body += `<image href="data:image/png;base64,${png}" width="${r.width}" height="${r.height}"/>`;
  for (const p of r.frame) {
    const pts = p.map(fromFrame).map(([x, y]) => `${x.toFixed(1)},${y.toFixed(1)}`).join(' ');
    body += `<polygon points="${pts}" fill="rgba(255,0,80,0.18)" stroke="#d0004a" stroke-width="1"/>`;
    for (const q of p.map(fromFrame)) body += `<circle cx="${q[0].toFixed(1)}" cy="${q[1].toFixed(1)}" r="1.6" fill="#d0004a"/>`;
  }
  const [ew, eh] = EYES[r.eyeType].map((v) => v * r.eyeScale);
  const [mw, mh] = MOUTHS[r.mouthType].map((v) => v * 0.5 * r.mouthScale);
  const [ex, ey] = r.eye.at, [mx, my] = r.mouth.at;
  if (sheet) {
    body += cell(SHEET_CELLS[r.eyeType][0], ex, ey, r.eyeScale) + cell(SHEET_CELLS[r.eyeType][1], ex, ey, r.eyeScale);
    body += cell(SHEET_CELLS[r.mouthType][2], mx, my, 0.5 * r.mouthScale);
  }
  body += `<rect x="${ex - ew / 2}" y="${ey - eh / 2}" width="${ew}" height="${eh}" fill="none" stroke="#0050ff" stroke-width="1"/>`;
  body += `<rect x="${mx - mw / 2}" y="${my - mh / 2}" width="${mw}" height="${mh}" fill="none" stroke="#0050ff" stroke-width="1"/>`;
  body += `<path d="M${ax - 6},${ay}h12M${ax},${ay - 6}v12" stroke="#00a000" stroke-width="2"/>`;
  body += '</g>';
  body += `<text x="${(i % COLS) * CELL + 6}" y="${Math.floor(i / COLS) * (CELL + 30) + 16}" font-family="Liberation Sans" font-size="14">${r.id} ${r.name}: ${r.frame.length} pcs ${(r.coverage * 100).toFixed(1)}% / +${(r.excess * 100).toFixed(1)}%</text>`;
});
const svg = `<svg xmlns="http://www.w3.org/2000/svg" width="${COLS * CELL}" height="${H}"><rect width="100%" height="100%" fill="#f4f4f4"/>${body}</svg>`;
const out = new Resvg(svg, { font: { loadSystemFonts: true } }).render().asPng();
writeFileSync(join(here, 'out', 'contact-states.png'), out);
console.log('wrote geo/out/contact-states.png');
if (PAGE) {
  // Pages of 5 x 2 states cut from the sheet, easier to look at closely.
  const b64 = out.toString('base64');
  const W = COLS * CELL;
  for (let i = 0; i < 10; i++) {
    const c0 = (i % 2) * 5, r0 = Math.floor(i / 2) * 2;
    if (r0 * (CELL + 30) >= H) break;
    const h = Math.min(2, Math.ceil(rows.length / COLS) - r0) * (CELL + 30);
    const page = `<svg xmlns="http://www.w3.org/2000/svg" width="${5 * CELL}" height="${h}"><image x="${-c0 * CELL}" y="${-r0 * (CELL + 30)}" width="${W}" height="${H}" href="data:image/png;base64,${b64}"/></svg>`;
    writeFileSync(join(here, 'out', `contact-page${i + 1}.png`), new Resvg(page).render().asPng());
  }
}
