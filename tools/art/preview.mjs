// SPDX-License-Identifier: GPL-3.0-or-later
// Review helper: shows chosen pictures (the HiRes file when there is one) side by side on a
// dusky background, with a sample white Impact-style caption where the game writes one.
// Usage: node art/preview.mjs OUT.png Name[:Caption] ...
import { readFileSync, existsSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { Resvg } from '@resvg/resvg-js';
import { Doc, num as f } from './lib/svg.mjs';
import { plainText } from './lib/text.mjs';
import { decodePng } from './lib/png.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const images = join(here, '..', '..', 'assets', 'images');
const [out, ...items] = process.argv.slice(2);
const pics = items.map((it) => {
  const [name, caption] = it.split(':');
  const hi = join(images, `${name}HiRes.png`);
  const file = existsSync(hi) ? hi : join(images, `${name}.png`);
  const buf = readFileSync(file);
  const { width, height } = decodePng(buf);
  return { name, caption, buf, width, height };
});
const W = 1800;
let x = 20;
let y = 20;
let shelf = 0;
let body = '';
for (const p of pics) {
  const k = Math.min(1, (W - 40) / p.width);
  const w = p.width * k;
  const h = p.height * k;
  if (x + w > W - 20) {
    x = 20;
    y += shelf + 20;
    shelf = 0;
  }
  body += `<image x="${f(x)}" y="${f(y)}" width="${f(w)}" height="${f(h)}" href="data:image/png;base64,${p.buf.toString('base64')}"/>`;
  if (p.caption) {
    const size = h * 0.42;
    body += `<g transform="translate(2 2)">${plainText(p.caption, { face: 'caption', size, x: x + w / 2, y: y + h / 2 - 2, fill: '#000', opacity: 0.8 })}</g>`;
    body += plainText(p.caption, { face: 'caption', size, x: x + w / 2, y: y + h / 2 - 2, fill: '#fff' });
  }
  x += w + 20;
  shelf = Math.max(shelf, h);
}
y += shelf + 20;
const doc = new Doc(W, Math.ceil(y));
doc.def('<linearGradient id="bg" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#7fa7c9"/><stop offset="1" stop-color="#c9a47f"/></linearGradient>');
writeFileSync(out, new Resvg(doc.svg(`<rect width="${W}" height="${Math.ceil(y)}" fill="url(#bg)"/>${body}`), { font: { loadSystemFonts: false } }).render().asPng());
