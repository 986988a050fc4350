// SPDX-License-Identifier: GPL-3.0-or-later
// Authoring aid for hide.mjs: renders a part of a flag at 1x picture coordinates, enlarged,
// with a labelled grid, so that the covers can be placed by eye.
// Usage (from tools/): node flags/probe.mjs ca [x y w h] [--zoom 3] [--grid 10] [--hidden]
// Writes out/probe-<abbrev>.png.
import { writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { Resvg } from '@resvg/resvg-js';
import { FLAGS } from './states.mjs';
import { HIDE } from './hide.mjs';
import { coverSvg } from './covers.mjs';
import { sourceSvg, rootBox, pictureSize, compose, rasterise } from './lib.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
const opt = (name, dflt) => {
  const i = args.indexOf(name);
  if (i < 0) return dflt;
  const v = args[i + 1];
  args.splice(i, 2);
  return Number(v);
};
const hidden = args.includes('--hidden');
const pos = args.filter((a) => a !== '--hidden');
const zoom = opt('--zoom', 3);
const grid = opt('--grid', 10);
const flag = FLAGS.find((fl) => fl.abbrev === pos[0]);
const src = sourceSvg(flag);
const { vb } = rootBox(src);
const [w, h] = pictureSize(vb[2] / vb[3]);
let svg = compose(src, w, h);
if (hidden) svg = compose(src, w, h, coverSvg(HIDE[flag.abbrev] || [], rasterise(svg, 1)));
const [x, y, cw, ch] = pos.length >= 5 ? pos.slice(1, 5).map(Number) : [0, 0, w, h];
const big = new Resvg(svg, { fitTo: { mode: 'zoom', value: zoom } }).render().asPng();
let lines = '';
for (let gx = Math.ceil(x / grid) * grid; gx <= x + cw; gx += grid) {
  const major = gx % (grid * 5) === 0;
  lines += `<line x1="${(gx - x) * zoom}" y1="0" x2="${(gx - x) * zoom}" y2="${ch * zoom}" stroke="${major ? '#ff00ff' : '#00ff00'}" stroke-width="${major ? 1.5 : 0.6}" opacity="0.8"/>`;
  if (major) lines += `<text x="${(gx - x) * zoom + 2}" y="12" font-size="12" fill="#ff00ff">${gx}</text>`;
}
for (let gy = Math.ceil(y / grid) * grid; gy <= y + ch; gy += grid) {
  const major = gy % (grid * 5) === 0;
  lines += `<line x1="0" y1="${(gy - y) * zoom}" x2="${cw * zoom}" y2="${(gy - y) * zoom}" stroke="${major ? '#ff00ff' : '#00ff00'}" stroke-width="${major ? 1.5 : 0.6}" opacity="0.8"/>`;
  if (major) lines += `<text x="2" y="${(gy - y) * zoom - 2}" font-size="12" fill="#ff00ff">${gy}</text>`;
}
const sheet = `<svg xmlns="http://www.w3.org/2000/svg" width="${cw * zoom}" height="${ch * zoom}">` +
  `<image x="${-x * zoom}" y="${-y * zoom}" width="${w * zoom}" height="${h * zoom}" href="data:image/png;base64,${big.toString('base64')}"/>${lines}</svg>`;
const font = join(here, '..', '..', 'assets', 'fonts', 'Arialdata.ttf');
const out = join(here, 'out', `probe-${flag.abbrev}.png`);
writeFileSync(out, new Resvg(sheet, { font: { fontFiles: [font], loadSystemFonts: false, defaultFontFamily: 'Liberation Sans' } }).render().asPng());
console.log(`${out} (flag ${w} x ${h})`);
