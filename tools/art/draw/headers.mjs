// SPDX-License-Identifier: GPL-3.0-or-later
// Title banners, the bonus-game headers and the logo.
import * as P from '../palette.mjs';
import { plate, shape, poly, roundPoly, rr, star, ellipse, dropShadow, num as f } from '../lib/svg.mjs';
import { fancyText, layout } from '../lib/text.mjs';
import polygonClipping from 'polygon-clipping';
import { logoPieces } from '../check.mjs';

// A ribbon banner: folded tails at both ends behind a glossy plate.
function ribbon(doc, w, h, ramp, tailRamp, { inset = 40, top = 4, bottom = 10, tailDrop = 14 } = {}) {
  const bh = h - top - bottom;
  const ty = top + tailDrop;
  const th = bh - 4;
  const notch = 16;
  let s = '';
  // Tails (left and right), each a band with a V notch at its outer end.
  const left = [[4, ty], [inset + 26, ty], [inset + 26, ty + th], [4, ty + th], [4 + notch, ty + th / 2]];
  const right = left.map(([x, y]) => [w - x, y]);
  for (const pts of [left, right]) s += shape(doc, roundPoly(pts, 3), tailRamp, { out: 3.5, rim: 0, gloss: 0.2, sdy: 2 });
  // Shade where the band folds behind the plate.
  for (const sx of [inset, w - inset - 12]) s += `<rect x="${sx}" y="${ty}" width="12" height="${th}" fill="${P.ink}" fill-opacity="0.35"/>`;
  s += plate(doc, { x: inset, y: top, w: w - 2 * inset, h: bh, r: bh * 0.28, ramp });
  return s;
}

function pageHeader(doc, [w, h]) {
  let s = ribbon(doc, w, h, P.navy, P.red, { inset: 44, top: 3, bottom: 8, tailDrop: 12 });
  // Small white stars at the two ends of the plate, away from the title.
  for (const x of [78, w - 78]) s += shape(doc, star(x, (h - 8) / 2 + 1.5, 13), P.red, { fill: '#ffffff', out: 2.5, rim: 0, gloss: 0, shadow: false });
  return s;
}

function gameHeader(doc, [w, h], title, ramp, tail, { icon } = {}) {
  let s = ribbon(doc, w, h, ramp, tail, { inset: 34, top: 16, bottom: 12, tailDrop: 14 });
  const cy = 16 + (h - 28) / 2 + 1;
  const fitW = w - 2 * 34 - 40;
  s += fancyText(doc, title, {
    face: 'display', size: 62, x: w / 2, y: cy + 3, fit: fitW, spacing: 1,
    fillTop: '#ffffff', fillBottom: P.yellow.base, out: 4.5, rim: 0, gloss: 0.25,
    perLetter: (i, ch, n) => ({ dy: Math.sin(i * 1.7) * 3, rot: ((i % 2) * 2 - 1) * 2.5 }),
  }).svg;
  // A pair of stars at the top corners of the plate.
  s += shape(doc, star(40, 20, 15), P.yellow, { out: 3, rim: 0, gloss: 0.3, sdy: 2 });
  s += shape(doc, star(w - 40, 20, 15), P.yellow, { out: 3, rim: 0, gloss: 0.3, sdy: 2 });
  if (icon) s += icon;
  return s;
}

// The logo: "FIFTY" on a blue plaque shaped exactly like the four-piece collision outline
// the main menu gives the logo (stars bounce off its top), "UP!" below it in red.
function logo(doc, [w, h]) {
  const top = h - 303; // the 470 × 303 section sits at the bottom of the canvas
  const pieces = logoPieces().map((p) => p.map(([x, y]) => [x, y + top]));
  // The four pieces sit side by side with hairline gaps; grow each by 3 px and merge them
  // into one plaque outline.
  const merged = polygonClipping.union(...pieces.map((p) => [[...insetBox(p, -3), insetBox(p, -3)[0]]]));
  const ring = merged[0][0].slice(0, -1).map(([x, y]) => [Math.max(1.5, Math.min(w - 1.5, x)), Math.max(top + 1.5, y)]);
  const d = roundPoly(ring, 6);
  const clip = doc.clip(`<path d="${d}"/>`);
  let s = '';
  s += `<path d="${d}" transform="translate(0 4)" fill="${P.shadowColor}" fill-opacity="0.35" filter="${doc.blur(3)}"/>`;
  // Plaque with inside strokes (clipped to the outline): dark border, white rim, blue body.
  s += `<g clip-path="${clip}">`;
  s += `<path d="${d}" fill="${doc.linear([[0, P.blue.base], [0.45, P.blue.plate], [1, P.navy.base]], { units: 'userSpaceOnUse', x1: 0, y1: top, x2: 0, y2: top + 150 })}"/>`;
  s += `<path d="${d}" fill="${doc.linear([[0, '#ffffff', 0.4], [1, '#ffffff', 0]], { units: 'userSpaceOnUse', x1: 0, y1: top + 8, x2: 0, y2: top + 60 })}"/>`;
  s += `<path d="${d}" fill="none" stroke="#ffffff" stroke-width="20" stroke-linejoin="round"/>`;
  s += `<path d="${d}" fill="none" stroke="${P.ink}" stroke-width="11" stroke-linejoin="round"/>`;
  s += '</g>';
  // Tiny white stars on the plaque, behind the letters.
  for (const [x, y, r] of [[28, 30, 7], [446, 28, 7], [444, 124, 6], [24, 118, 5], [236, 136, 5]]) {
    s += `<path d="${star(x, y + top, r)}" fill="#ffffff" fill-opacity="0.9"/>`;
  }
  // "FIFTY", stretched to fill the plaque inside its rim.
  const word = fancyText(doc, 'FIFTY', {
    face: 'display', size: 150, x: 0, y: 0, anchor: 'start', spacing: 6,
    fillTop: '#ffffff', fillBottom: P.yellow.light, out: 5.5, rim: 0, gloss: 0.2, shadowDy: 4,
    perLetter: (i) => ({ rot: [-5, 3, -3, 4, -4][i], dy: [2, -2, 3, -1, 1][i] }),
  });
  const sx = 392 / word.width;
  const sy = 98 / word.capHeight;
  s += `<g transform="translate(${f(w / 2 - (word.width * sx) / 2 + 1)} ${f(top + 79)}) scale(${f(sx)} ${f(sy)})">${word.svg}</g>`;
  // "UP!" in red with a white rim, a little tilted, with stars either side. It is sized and
  // placed so that its outline, rim and shadow end a few pixels above the picture's bottom
  // edge even where the tilt lowers the "U" most.
  const up = fancyText(doc, 'UP!', {
    face: 'display', size: 138, x: 0, y: 0, spacing: 2, fillTop: P.red.light, fillBottom: P.red.dark,
    out: 5, rim: 6, gloss: 0.35, shadowDy: 5,
    perLetter: (i) => ({ rot: [-4, 3, 8][i], dy: [3, -3, -6][i] }),
  });
  s += `<g transform="translate(${f(w / 2 + 8)} ${f(top + 220)}) rotate(-4)">${up.svg}</g>`;
  s += shape(doc, star(92, top + 214, 34, 15), P.blue, { fill: doc.linear([[0, '#ffffff'], [1, P.sky.base]]), out: 4, rim: 0, gloss: 0 });
  s += shape(doc, star(384, top + 238, 30, 13), P.red, { out: 4, rim: 0, gloss: 0.35 });
  s += shape(doc, star(128, top + 268, 17, 7.5), P.red, { out: 3, rim: 0, gloss: 0.35 });
  s += shape(doc, star(410, top + 186, 16, 7), P.blue, { out: 3, rim: 0, gloss: 0.35 });
  return s;
}

// Moves every vertex of a convex piece inwards by about d pixels (towards the centroid,
// scaled by the piece's extent), so inner layers nest inside the outline.
function insetBox(pts, d) {
  const xs = pts.map((p) => p[0]);
  const ys = pts.map((p) => p[1]);
  const cx = (Math.min(...xs) + Math.max(...xs)) / 2;
  const cy = (Math.min(...ys) + Math.max(...ys)) / 2;
  const hw = (Math.max(...xs) - Math.min(...xs)) / 2;
  const hh = (Math.max(...ys) - Math.min(...ys)) / 2;
  return pts.map(([x, y]) => [cx + (x - cx) * Math.max(0, (hw - d) / hw), cy + (y - cy) * Math.max(0, (hh - d) / hh)]);
}

// Small emblems for the game headers, drawn at the left end of the plate.
export const headers = {
  PageHeader: (doc, e) => pageHeader(doc, e.size),
  HeaderMapIt: (doc, e) => gameHeader(doc, e.size, 'MAP IT', P.green, P.blue),
  HeaderPileUp: (doc, e) => gameHeader(doc, e.size, 'PILE UP', P.orange, P.red),
  HeaderPuzzler: (doc, e) => gameHeader(doc, e.size, 'PUZZLER', P.purple, P.blue),
  HeaderCapitalDrop: (doc, e) => gameHeader(doc, e.size, 'CAPITAL DROP', P.teal, P.red),
  HeaderZelquor: (doc, e) => gameHeader(doc, e.size, 'FIFTY UP', P.blue, P.red),
  Logo: (doc, e) => logo(doc, e.size),
};

export { layout, ellipse, rr, poly, dropShadow };
