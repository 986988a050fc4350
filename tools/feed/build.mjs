// SPDX-License-Identifier: GPL-3.0-or-later
// The sample promotion feed (feed/ at the top of the repository): this game's own parts and
// news as the feed server serves them. Draws the main-menu button, one banner per part of
// the game and two news pictures as SVG, rasterises them with resvg in the three resolution
// variants the game asks for ("", "HiRes", "LowRes"), and writes feed/aa.txt.
//
// Usage (from tools/):  node feed/build.mjs
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { Resvg } from '@resvg/resvg-js';
import * as P from '../art/palette.mjs';
import { Doc, plate, star, rr, num as f } from '../art/lib/svg.mjs';
import { fancyText, plainText } from '../art/lib/text.mjs';
import { encodePng } from '../art/lib/png.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, '..', '..');
const assets = join(root, 'assets', 'images');
const out = join(root, 'feed', 'images');
mkdirSync(out, { recursive: true });

const SCALES = { '': 1, HiRes: 2, LowRes: 0.5 };
// The sample links point at the reserved documentation domain: a real feed names real pages.
const SITE = 'https://example.org/fifty-up';

// A picture of the game's own art, cut from one of its sheets (rectangles from the top-left,
// in the sheet's 1x pixels), placed at x, y and scaled to w × h.
function cutout(file, sheetW, sheetH, [sx, sy, sw, sh], x, y, w, h) {
  const data = readFileSync(join(assets, file)).toString('base64');
  return `<svg x="${f(x)}" y="${f(y)}" width="${f(w)}" height="${f(h)}" viewBox="${sx} ${sy} ${sw} ${sh}" preserveAspectRatio="xMidYMid meet">` +
    `<image width="${sheetW}" height="${sheetH}" href="data:image/png;base64,${data}"/></svg>`;
}

// Bonus-game tiles of "BonusGameButtons" (320 × 320 sheet; its sections count from the bottom).
const tile = (bx, by) => ['BonusGameButtonsHiRes.png', 320, 320, [bx, 320 - by - 157, 159, 157]];
const parts = [
  { file: 'AppFiftyUp', title: 'Fifty Up', line: 'Stack the states to the top!', ramp: P.blue, pic: ['LogoHiRes.png', 470, 303, [0, 0, 470, 303]], link: `${SITE}/` },
  { file: 'AppMapIt', title: 'Map It', line: 'Find every state on the map', ramp: P.green, pic: tile(0, 0), link: `${SITE}/map-it` },
  { file: 'AppPileUp', title: 'Pile Up', line: 'Tap the states before they pile up', ramp: P.orange, pic: tile(160, 0), link: `${SITE}/pile-up` },
  { file: 'AppPuzzler', title: 'Puzzler', line: 'Join the neighbours into one map', ramp: P.purple, pic: tile(0, 160), link: `${SITE}/puzzler` },
  { file: 'AppCapitalDrop', title: 'Capital Drop', line: 'Match states with their capitals', ramp: P.red, pic: tile(160, 160), link: `${SITE}/capital-drop` },
  { file: 'AppMyStates', title: 'My States', line: 'Collect all fifty states', ramp: P.teal, pic: ['Map.png', 768, 538, [0, 0, 768, 538]], link: `${SITE}/my-states` },
];

function banner(doc, p) {
  const [w, h] = [420, 120];
  let s = plate(doc, { x: 4, y: 4, w: w - 8, h: h - 10, r: 22, ramp: p.ramp });
  s += `<path d="${rr(14, 14, 100, 90, 16)}" fill="${P.paper}" stroke="${P.ink}" stroke-width="3"/>`;
  s += cutout(p.pic[0], p.pic[1], p.pic[2], p.pic[3], 18, 18, 92, 82);
  s += fancyText(doc, p.title, { size: 40, x: 267, y: 46, fit: 270, out: 4 }).svg;
  s += plainText(p.line, { face: 'label', size: 19, x: 267, y: 88, fit: 280, fill: P.white });
  return { w, h, s };
}

function moreButton(doc) {
  const [w, h] = [290, 110];
  let s = plate(doc, { x: 4, y: 4, w: w - 8, h: h - 10, r: 30, ramp: P.purple });
  for (const [x, y, r] of [[34, 34, 15], [256, 30, 12], [260, 80, 9], [30, 82, 10]])
    s += `<path d="${star(x, y, r)}" fill="${P.yellow.base}" stroke="${P.ink}" stroke-width="2.5"/>`;
  s += fancyText(doc, 'More Fun', { size: 44, x: 145, y: 44, fit: 200, out: 4 }).svg;
  s += plainText('& News', { face: 'label', size: 24, x: 145, y: 84, fill: P.white });
  return { w, h, s };
}

function newsPicture(doc, kind) {
  const [w, h] = [100, 100];
  let s = `<path d="${rr(3, 3, w - 6, h - 6, 16)}" fill="${P.paper}" stroke="${P.ink}" stroke-width="4"/>`;
  if (kind === 'star') s += `<path d="${star(50, 52, 36)}" fill="${P.yellow.base}" stroke="${P.ink}" stroke-width="4"/>`;
  else s += cutout('Map.png', 768, 538, [0, 0, 768, 538], 8, 8, 84, 84);
  return { w, h, s };
}

function write(name, draw) {
  const doc = new Doc(1, 1);
  const { w, h, s } = draw(doc);
  doc.w = w;
  doc.h = h;
  const svg = doc.svg(s);
  for (const [variant, scale] of Object.entries(SCALES)) {
    const img = new Resvg(svg, { fitTo: { mode: 'zoom', value: scale }, font: { loadSystemFonts: false }, shapeRendering: 2 }).render();
    writeFileSync(join(out, `${name}${variant}.png`), encodePng(img.width, img.height, img.pixels));
  }
}

write('MoreFun', moreButton);
for (const p of parts) write(p.file, (doc) => banner(doc, p));
write('NewsCapitalDrop', (doc) => newsPicture(doc, 'star'));
write('NewsMyStates', (doc) => newsPicture(doc, 'map'));

const feed = [
  '<AABUTTON>MoreFun.png</AABUTTON>',
  ...parts.map((p, i) => `<AAAPP${i + 1}>${i + 1}|${p.title}|${p.file}.png|${p.link}</AAAPP${i + 1}>`),
  `<AANEWS1>New: Capital Drop!^Match each state with its capital.|NewsCapitalDrop.png|${SITE}/news/capital-drop</AANEWS1>`,
  `<AANEWS2>Collect all 50 states^and fill in your map!|NewsMyStates.png|${SITE}/news/my-states</AANEWS2>`,
  `<AANEWS3>Tip: turn a state before you drop it^to build a taller tower.||${SITE}/news/tips</AANEWS3>`,
  `<AAAPPREVURL>${SITE}/rate</AAAPPREVURL>`,
  '',
].join('\n');
writeFileSync(join(root, 'feed', 'aa.txt'), feed);
console.log(`feed: ${2 + parts.length + 1} pictures in 3 variants and aa.txt written to feed/`);
