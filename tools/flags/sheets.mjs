// SPDX-License-Identifier: GPL-3.0-or-later
// Review sheets in out/: flags-contact.png shows all 74 pictures at half size with their
// names and sizes, each hidden-name picture beside its flag; hidden-N.png show the
// named flags and their hidden-name pictures side by side at 1x, four pairs a sheet.
import { writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { Resvg } from '@resvg/resvg-js';
import { encodePng } from '../art/lib/png.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const FONT = join(here, '..', '..', 'assets', 'fonts', 'Arialdata.ttf');

function dataUri(v) {
  return `data:image/png;base64,${encodePng(v.img.width, v.img.height, v.img.pixels).toString('base64')}`;
}

function render(svg, file) {
  const r = new Resvg(svg, { font: { fontFiles: [FONT], loadSystemFonts: false, defaultFontFamily: 'Liberation Sans' } });
  writeFileSync(file, r.render().asPng());
}

const esc = (s) => s.replace(/&/g, '&amp;').replace(/</g, '&lt;');

export function writeSheets(results, outDir) {
  // Contact sheet: cells of 330 x 250, 6 across; a flag and its hidden-name picture share a row.
  const items = [];
  for (const r of results) {
    items.push({ label: `flag-${r.flag.abbrev}  ${r.w}x${r.h}`, sub: r.flag.name, v: r.plain[1] });
    if (r.hidden) items.push({ label: `flag-${r.flag.abbrev}2  ${r.w}x${r.h}`, sub: `${r.flag.name}, name hidden`, v: r.hidden[1] });
  }
  const CW = 340;
  const CH = 262;
  const COLS = 6;
  const rows = Math.ceil(items.length / COLS);
  let s = '';
  items.forEach((it, i) => {
    const x = (i % COLS) * CW;
    const y = Math.floor(i / COLS) * CH;
    const w = it.v.img.width;
    const h = it.v.img.height;
    s += `<image x="${x + (CW - w) / 2}" y="${y + 10 + (200 - h) / 2}" width="${w}" height="${h}" href="${dataUri(it.v)}"/>`;
    s += `<rect x="${x + (CW - w) / 2 - 0.5}" y="${y + 10 + (200 - h) / 2 - 0.5}" width="${w + 1}" height="${h + 1}" fill="none" stroke="#555" stroke-width="1"/>`;
    s += `<text x="${x + CW / 2}" y="${y + 230}" font-size="17" text-anchor="middle" fill="#111">${esc(it.label)}</text>`;
    s += `<text x="${x + CW / 2}" y="${y + 250}" font-size="14" text-anchor="middle" fill="#333">${esc(it.sub)}</text>`;
  });
  render(`<svg xmlns="http://www.w3.org/2000/svg" width="${COLS * CW}" height="${rows * CH}"><rect width="100%" height="100%" fill="#c9ccd3"/>${s}</svg>`,
    join(outDir, 'flags-contact.png'));

  // Side-by-side sheets of the named flags at 1x.
  const named = results.filter((r) => r.hidden);
  for (let k = 0; k < named.length; k += 4) {
    const group = named.slice(k, k + 4);
    let t = '';
    group.forEach((r, i) => {
      const y = i * 430;
      t += `<image x="10" y="${y + 10}" width="${r.w}" height="${r.h}" href="${dataUri(r.plain[0])}"/>`;
      t += `<image x="660" y="${y + 10}" width="${r.w}" height="${r.h}" href="${dataUri(r.hidden[0])}"/>`;
      t += `<text x="1300" y="${y + 40}" font-size="22" fill="#111">flag-${r.flag.abbrev} / flag-${r.flag.abbrev}2</text>`;
    });
    render(`<svg xmlns="http://www.w3.org/2000/svg" width="1560" height="${group.length * 430}"><rect width="100%" height="100%" fill="#c9ccd3"/>${t}</svg>`,
      join(outDir, `hidden-${k / 4 + 1}.png`));
  }
}
