// SPDX-License-Identifier: GPL-3.0-or-later
// The splash screen: the game's name in the house lettering over a sunburst of blues, a
// map of all fifty states in bright colours, and a red ribbon with the game's promise.
//
// Phones squeeze this picture sideways to the game width (it is never cropped): by 0.75 on a
// 9:16 screen and by about 0.6 on today's tall phones, not at all on a 3:4 tablet. So the
// artwork is drawn in a narrower 600-wide frame and stretched to 768: tablets see it a
// little wide, 9:16 phones almost exactly right and tall phones a little narrow.
import { createRequire } from 'node:module';
import { readFileSync } from 'node:fs';
import { geoAlbersUsa, geoPath } from 'd3-geo';
import { feature, neighbors } from 'topojson-client';
import * as P from '../../palette.mjs';
import { Doc, star, shape, roundPoly, num as f } from '../../lib/svg.mjs';
import { fancyText, plainText } from '../../lib/text.mjs';
import { rng } from '../lib/svg.mjs';

const require = createRequire(import.meta.url);
export const DESIGN_W = 600;
const W = 768, H = 1024, CX = DESIGN_W / 2;
// A maker's line under the ribbon; empty draws nothing.
const STUDIO = '';

// Bright fills for the states, chosen so that no two neighbours share one.
const STATE_FILLS = [P.red.base, P.blue.base, P.yellow.base, P.green.base, P.orange.base, P.purple.base];

function statesMap(doc, box) {
  const topo = JSON.parse(readFileSync(require.resolve('us-atlas/states-10m.json'), 'utf8'));
  const geoms = topo.objects.states.geometries;
  // The 50 states only (the atlas also holds DC and the territories).
  const fips = (g) => Number(g.id);
  const keep = geoms.map((g, i) => i).filter((i) => fips(geoms[i]) <= 56 && fips(geoms[i]) !== 11);
  if (keep.length !== 50) throw new Error(`expected 50 states in the atlas, found ${keep.length}`);
  const all = feature(topo, topo.objects.states).features;
  const feats = keep.map((i) => all[i]);
  const proj = geoAlbersUsa().fitExtent([[box.x, box.y], [box.x + box.w, box.y + box.h]], { type: 'FeatureCollection', features: feats });
  const path = geoPath(proj);
  // Greedy colouring over the atlas's neighbour lists, largest states first.
  const nb = neighbors(geoms);
  const colour = new Map();
  const order = keep.slice().sort((a, b) => path.area(all[b]) - path.area(all[a]));
  for (const i of order) {
    const used = new Set(nb[i].map((j) => colour.get(j)).filter((c) => c !== undefined));
    let c = 0;
    while (used.has(c)) c++;
    colour.set(i, c % STATE_FILLS.length);
  }
  let shapes = '', outline = '';
  for (const i of keep) {
    const d = path(all[i]);
    if (!d) continue;
    shapes += `<path d="${d}" fill="${STATE_FILLS[colour.get(i)]}"/>`;
    outline += `<path d="${d}"/>`;
  }
  let s = '';
  // A thick dark outline and soft shadow under the whole map, then the states with thin
  // white borders, then a gloss over the upper half.
  s += `<g transform="translate(0 8)" filter="${doc.blur(6)}" opacity="0.45"><g fill="${P.shadowColor}" stroke="${P.shadowColor}" stroke-width="14" stroke-linejoin="round">${outline}</g></g>`;
  s += `<g fill="${P.ink}" stroke="${P.ink}" stroke-width="10" stroke-linejoin="round">${outline}</g>`;
  s += `<g stroke="#ffffff" stroke-width="1.6" stroke-linejoin="round">${shapes}</g>`;
  const gloss = doc.linear([[0, '#ffffff', 0.4], [0.45, '#ffffff', 0.12], [0.5, '#ffffff', 0]], { units: 'userSpaceOnUse', x1: 0, y1: box.y, x2: 0, y2: box.y + box.h });
  s += `<g fill="${gloss}">${outline}</g>`;
  return s;
}

// A ribbon banner with folded tails, red with a white caption.
function ribbon(doc, cx, cy, w, h, text) {
  const x0 = cx - w / 2, x1 = cx + w / 2;
  let s = '';
  const tail = (dir) => {
    const xe = dir < 0 ? x0 - 50 : x1 + 50, xi = dir < 0 ? x0 + 24 : x1 - 24;
    const pts = [[xi, cy - h / 2 + 14], [xe, cy - h / 2 + 14], [xe + dir * -18, cy + 14], [xe, cy + h / 2 + 14], [xi, cy + h / 2 + 14]];
    return shape(doc, roundPoly(pts, 3), P.red, { fill: P.red.dark, out: 4, rim: 0, gloss: 0.1, sdy: 3 });
  };
  s += tail(-1) + tail(1);
  s += shape(doc, roundPoly([[x0, cy - h / 2], [x1, cy - h / 2], [x1, cy + h / 2], [x0, cy + h / 2]], 10), P.red, { out: 5, rim: 3, gloss: 0.4, sdy: 4 });
  s += plainText(text, { face: 'labelBold', size: h * 0.5, x: cx + 1.5, y: cy + 3, fill: P.red.dark, opacity: 0.8 });
  s += plainText(text, { face: 'labelBold', size: h * 0.5, x: cx, y: cy + 1, fill: '#ffffff' });
  return s;
}

export default function splash() {
  const doc = new Doc(W, H);
  const r = rng(171);
  let b = '';
  // Deep blue sky with a slow sunburst of lighter rays behind the title.
  b += `<rect width="${DESIGN_W}" height="${H}" fill="${doc.linear([[0, P.navy.dark], [0.45, P.navy.base], [1, '#1c5fb8']])}"/>`;
  const [rx, ry] = [CX, 330];
  let rays = '';
  for (let i = 0; i < 24; i++) {
    const a0 = (i / 24) * Math.PI * 2, a1 = a0 + Math.PI / 24;
    const R = 1400;
    rays += `<path d="M${rx} ${ry} L${f(rx + Math.cos(a0) * R)} ${f(ry + Math.sin(a0) * R)} L${f(rx + Math.cos(a1) * R)} ${f(ry + Math.sin(a1) * R)}Z"/>`;
  }
  b += `<g fill="#ffffff" opacity="0.06">${rays}</g>`;
  b += `<circle cx="${rx}" cy="${ry}" r="420" fill="${doc.radial([[0, '#6cc4ff', 0.45], [0.5, '#4a8fe0', 0.15], [1, '#4a8fe0', 0]], { units: 'userSpaceOnUse', cx: rx, cy: ry, r: 420 })}"/>`;
  // Small twinkling stars scattered over the sky.
  let dots = '';
  for (let i = 0; i < 70; i++) {
    const x = r() * DESIGN_W, y = r() * H, s = 2 + r() * 5;
    dots += `<path d="${star(x, y, s, s * 0.45, s * 0.1)}" opacity="${f(0.35 + r() * 0.5)}"/>`;
  }
  b += `<g fill="#ffffff">${dots}</g>`;
  // The map of the fifty states, centred under the title.
  b += statesMap(doc, { x: 40, y: 470, w: DESIGN_W - 80, h: 300 });
  // The title: "FIFTY" in yellow, "UP!" in red, bouncing a little letter by letter.
  b += fancyText(doc, 'FIFTY', {
    face: 'display', size: 170, x: CX, y: 200, fit: DESIGN_W - 60, spacing: 4,
    fillTop: P.yellow.light, fillBottom: P.yellow.base, out: 9, rim: 5, gloss: 0.35,
    perLetter: (i) => ({ dy: Math.sin(i * 1.3) * 8, rot: ((i % 2) * 2 - 1) * 3 }),
  }).svg;
  b += fancyText(doc, 'UP!', {
    face: 'display', size: 190, x: CX, y: 372, spacing: 4,
    fillTop: P.red.light, fillBottom: P.red.base, out: 9, rim: 5, gloss: 0.35,
    perLetter: (i) => ({ dy: Math.cos(i * 1.6) * 6, rot: ((i % 2) * 2 - 1) * -4 }),
  }).svg;
  // Stars flanking "UP!".
  b += shape(doc, star(96, 360, 42), P.white, { fill: '#ffffff', out: 5, rim: 0, gloss: 0.2 });
  b += shape(doc, star(510, 330, 36), P.blue, { out: 5, rim: 3, gloss: 0.4 });
  b += shape(doc, star(486, 420, 26), P.red, { out: 4, rim: 3, gloss: 0.4 });
  b += shape(doc, star(130, 436, 22), P.blue, { out: 4, rim: 3, gloss: 0.4 });
  // The promise on a ribbon under the map.
  b += ribbon(doc, CX, 870, 380, 78, 'Learn all 50 states!');
  if (STUDIO) b += plainText(STUDIO, { face: 'label', size: 26, x: CX, y: 970, fill: '#ffffff', opacity: 0.85 });
  return doc.svg(`<g transform="scale(${f(W / DESIGN_W)} 1)">${b}</g>`);
}
