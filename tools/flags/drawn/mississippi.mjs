// SPDX-License-Identifier: GPL-3.0-or-later
// Flag of Mississippi, the "In God We Trust" magnolia flag (adopted 11 January 2021), drawn
// on its 72 x 120 unit grid: red bars 25 units wide at hoist and fly, gold bars 5 units
// wide inside them, a blue panel 60 units wide, and centred on the panel an emblem 48 units
// (two thirds of the hoist) tall: a white magnolia blossom with a gold stamen, ringed by
// twenty white five-pointed stars (ten on each side), a gold five-pointed star made of five
// separate diamond segments at the top, and the motto IN GOD WE TRUST in capitals closing
// the ring at the bottom. The motto is set in DejaVu Serif Bold, a wide slab-like serif
// close to the flag's own lettering.
import opentype from 'opentype.js';
import { f, polygon, star5, starPoints, polar, STAR5_INNER } from './geometry.mjs';

export const RED = '#bf0a30';
export const GOLD = '#d9a23b';
export const BLUE = '#0a2456';
export const WHITE = '#ffffff';
export const MOTTO_FONT = '/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf';

const U = 1000 / 120; // pixels per unit: the drawing is 1000 x 600
const W = 1000;
const H = 600;
const CX = 500;
const CY = 300;

// Gold star of five diamond-shaped segments, one per point, with narrow gaps between.
function segmentedStar(cx, cy, ro) {
  const ri = ro * STAR5_INNER;
  const pts = starPoints(cx, cy, ro, ri, 5, 0);
  const gap = ro * 0.07;
  let d = '';
  for (let k = 0; k < 5; k++) {
    const tip = pts[2 * k];
    const left = pts[(2 * k + 9) % 10];
    const right = pts[2 * k + 1];
    // Direction of this point, used to pull the segment away from the centre and from
    // its neighbours.
    const ax = (tip[0] - cx) / ro;
    const ay = (tip[1] - cy) / ro;
    const shrink = (p, t) => [p[0] + (cx + ax * gap - p[0]) * t, p[1] + (cy + ay * gap - p[1]) * t];
    const base = [cx + ax * gap * 1.6, cy + ay * gap * 1.6];
    const l = [left[0] + ax * gap * 0.55, left[1] + ay * gap * 0.55];
    const r = [right[0] + ax * gap * 0.55, right[1] + ay * gap * 0.55];
    void shrink;
    d += polygon([base, l, tip, r]);
  }
  return d;
}

// One magnolia petal pointing up from the origin: narrow at its base, broadest two thirds
// of the way out and rounded to a blunt tip, as the petals of the southern magnolia are.
function petal(len, wid) {
  const w = wid / 2;
  return `M0 0C${f(w * 0.7)} ${f(-len * 0.12)} ${f(w * 1.1)} ${f(-len * 0.5)} ${f(w * 0.9)} ${f(-len * 0.78)}` +
    `C${f(w * 0.7)} ${f(-len * 0.98)} ${f(w * 0.22)} ${f(-len * 1.03)} 0 ${f(-len)}` +
    `C${f(-w * 0.22)} ${f(-len * 1.03)} ${f(-w * 0.7)} ${f(-len * 0.98)} ${f(-w * 0.9)} ${f(-len * 0.78)}` +
    `C${f(-w * 1.1)} ${f(-len * 0.5)} ${f(-w * 0.7)} ${f(-len * 0.12)} 0 0Z`;
}

function blossom(cx, cy) {
  const outline = `stroke="${BLUE}" stroke-width="3.2" stroke-linejoin="round"`;
  const vein = '#c9d3e6';
  let s = '';
  const layer = (count, offset, len, wid) => {
    for (let i = 0; i < count; i++) {
      const a = offset + (i * 360) / count;
      const tr = `translate(${f(cx)} ${f(cy)}) rotate(${f(a)})`;
      s += `<path d="${petal(len, wid)}" transform="${tr}" fill="${WHITE}" ${outline}/>`;
      s += `<path d="M0 ${f(-len * 0.28)}L0 ${f(-len * 0.8)}" transform="${tr}" stroke="${vein}" stroke-width="2.4" stroke-linecap="round"/>`;
    }
  };
  layer(6, 30, 141, 88);
  layer(6, 0, 118, 84);
  layer(3, 60, 70, 64);
  // Stamen: a gold cone seen from above, with its seed carpels as darker dots, ringed by
  // short filaments.
  for (let i = 0; i < 18; i++) {
    const [x1, y1] = polar(cx, cy, 28, i * 20);
    const [x2, y2] = polar(cx, cy, 41, i * 20 + 6);
    s += `<path d="M${f(x1)} ${f(y1)}L${f(x2)} ${f(y2)}" stroke="${GOLD}" stroke-width="4" stroke-linecap="round"/>`;
  }
  s += `<circle cx="${f(cx)}" cy="${f(cy)}" r="29" fill="${GOLD}" stroke="${BLUE}" stroke-width="2.5"/>`;
  const dark = '#a8741f';
  for (const [r, n, off] of [[17, 9, 0], [8, 4, 45]]) {
    for (let i = 0; i < n; i++) {
      const [x, y] = polar(cx, cy, r, off + (i * 360) / n);
      s += `<circle cx="${f(x)}" cy="${f(y)}" r="2.6" fill="${dark}"/>`;
    }
  }
  s += `<circle cx="${f(cx)}" cy="${f(cy)}" r="2.6" fill="${dark}"/>`;
  return s;
}

let mottoFont = null;

// The motto along the bottom of the ring, letters upright with their tops towards the
// centre, reading left to right; centred on the bottom of the circle.
function motto(text, cx, cy, rMid, cap) {
  mottoFont ??= opentype.loadSync(MOTTO_FONT);
  const fo = mottoFont;
  const capUnits = fo.tables.os2.sCapHeight || fo.ascender * 0.72;
  const size = (cap / capUnits) * fo.unitsPerEm;
  const glyphs = fo.stringToGlyphs(text);
  const track = size * 0.06;
  const adv = glyphs.map((g) => (g.advanceWidth / fo.unitsPerEm) * size);
  const total = adv.reduce((a, b) => a + b, 0) + track * (glyphs.length - 1);
  const rBase = rMid + cap / 2;
  let along = -total / 2;
  let s = '';
  glyphs.forEach((g, i) => {
    const mid = along + adv[i] / 2;
    // Moving right along the bottom of the circle is moving anticlockwise.
    const theta = 180 - (mid / rMid) * (180 / Math.PI);
    const [x, y] = polar(cx, cy, rBase, theta);
    const d = g.getPath(0, 0, size).toPathData(2);
    if (d) s += `<path d="${d}" transform="translate(${f(x)} ${f(y)}) rotate(${f(theta - 180)}) translate(${f(-adv[i] / 2)} 0)" fill="${WHITE}"/>`;
    along += adv[i] + track;
  });
  return { svg: s, arcDegrees: (total / rMid) * (180 / Math.PI) };
}

export function mississippi() {
  let s = `<rect width="${W}" height="${H}" fill="${RED}"/>`;
  s += `<rect x="${f(25 * U)}" width="${f(70 * U)}" height="${H}" fill="${GOLD}"/>`;
  s += `<rect x="${f(30 * U)}" width="${f(60 * U)}" height="${H}" fill="${BLUE}"/>`;

  // Emblem 48 units tall: top of the gold star at 12 units, bottom of the motto at 60.
  const top = 12 * U;
  const bottom = 60 * U;
  const goldR = 3.9 * U;
  const ringR = CY - (top + goldR);
  const cap = 2.8 * U;
  const m = motto('IN GOD WE TRUST', CX, CY, ringR + 0.2 * U, cap);
  void bottom;

  // Ten white stars down each side, between the gold star and the ends of the motto.
  const first = 18;
  const last = 180 - m.arcDegrees / 2 - 9;
  const starR = 1.55 * U;
  for (let i = 0; i < 10; i++) {
    const a = first + ((last - first) * i) / 9;
    for (const side of [a, 360 - a]) {
      const [x, y] = polar(CX, CY, ringR, side);
      s += `<path d="${star5(x, y, starR, side < 180 ? side : side - 360)}" fill="${WHITE}"/>`;
    }
  }
  s += `<path d="${segmentedStar(CX, top + goldR, goldR)}" fill="${GOLD}"/>`;
  s += m.svg;
  s += blossom(CX, CY - 0.3 * U);
  return `<svg xmlns="http://www.w3.org/2000/svg" width="${W}" height="${H}" viewBox="0 0 ${W} ${H}">${s}</svg>`;
}
