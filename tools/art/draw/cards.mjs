// SPDX-License-Identifier: GPL-3.0-or-later
// The flash card (printed labels for every fact; the game writes the facts in black on it)
// and the state banner (an award rosette with a name ribbon behind a showcased state).
import * as P from '../palette.mjs';
import { shape, plate, rr, ellipse, star, roundPoly, poly, num as f } from '../lib/svg.mjs';
import { plainText, fancyText, layout } from '../lib/text.mjs';
import { lower48States } from '../lib/usmap.mjs';
import { checkBoxArt } from './quiz.mjs';

// ---------- flash card ----------
// The card's own coordinates: the 605 × 813 card sits at the canvas's bottom-left, so its top
// is 1 px below the canvas top. Facts are placed by the game at fixed heights from the card's
// centre; the labels sit just above each of them.
const CARD = { w: 605, h: 813, top: 1 };
const cy0 = CARD.top + CARD.h / 2; // centre, SVG y
const at = (up) => cy0 - up; // SVG y of a height measured up from the card's centre
const cx0 = CARD.w / 2;

function labelTab(doc, text, y, ramp) {
  const L = layout(text, { face: 'labelBold', size: 17, spacing: 1.2 });
  const w = L.width + 30;
  let s = '';
  // Dotted rules either side of the tab.
  for (const [x0, x1] of [[34, cx0 - w / 2 - 10], [cx0 + w / 2 + 10, CARD.w - 34]]) {
    s += `<path d="M${f(x0)} ${f(y)}H${f(x1)}" stroke="${ramp.base}" stroke-opacity="0.45" stroke-width="2.5" stroke-dasharray="1 7" stroke-linecap="round"/>`;
  }
  s += `<path d="${rr(cx0 - w / 2, y - 13, w, 26, 13)}" fill="${ramp.plate ?? ramp.base}"/>`;
  s += `<path d="${rr(cx0 - w / 2 + 3, y - 11, w - 6, 9, 5)}" fill="#ffffff" fill-opacity="0.25"/>`;
  s += plainText(text, { face: 'labelBold', size: 17, spacing: 1.2, x: cx0, y: y + 0.5, fill: '#ffffff' });
  return s;
}

function slot(doc, x, y, w, h, { fill, r = 14 } = {}) {
  let s = `<path d="${rr(x, y, w, h, r)}" fill="${P.ink}"/>`;
  s += `<path d="${rr(x + 3, y + 3, w - 6, h - 6, r - 3)}" fill="${fill ?? doc.linear([[0, P.sky.base], [1, P.sky.light]])}"/>`;
  // Inner shadow along the top edge.
  s += `<path d="${rr(x + 3, y + 3, w - 6, 10, 8)}" fill="${P.ink}" fill-opacity="0.12"/>`;
  return s;
}

function flashcard(doc) {
  const { w, h, top } = CARD;
  let s = '';
  const card = rr(7, top + 6, w - 14, h - 14, 30);
  s += shape(doc, card, null, { out: 4.5, rim: 0, fill: doc.linear([[0, '#ffffff'], [0.5, P.paper], [1, P.cream]]), gloss: 0, sdy: 3, sblur: 1.5 });
  const clip = doc.clip(`<path d="${card}"/>`);
  // Header band behind the name, with a red-white-blue stripe under it.
  let band = `<rect x="0" y="0" width="${w}" height="${f(at(360) + 30)}" fill="${doc.linear([[0, P.sky.light], [1, P.sky.base]])}"/>`;
  const by = at(360) + 30;
  band += `<rect x="0" y="${f(by)}" width="${w}" height="5" fill="${P.red.base}"/><rect x="0" y="${f(by + 5)}" width="${w}" height="3" fill="#ffffff"/><rect x="0" y="${f(by + 8)}" width="${w}" height="4" fill="${P.blue.base}"/>`;
  // Bottom band behind the border checks.
  const bb = at(-349) - 34;
  band += `<rect x="0" y="${f(bb)}" width="${w}" height="${f(h - bb + 4)}" fill="${doc.linear([[0, P.sky.light], [1, P.sky.base]])}"/><rect x="0" y="${f(bb)}" width="${w}" height="3" fill="${P.blue.light}"/>`;
  s += `<g clip-path="${clip}">${band}</g>`;
  s += `<path d="${rr(15, top + 14, w - 30, h - 30, 23)}" fill="none" stroke="${P.blue.light}" stroke-width="2.5"/>`;
  // Stars in the header corners, clear of the name.
  for (const x of [42, w - 42]) s += shape(doc, star(x, at(360), 15), P.red, { out: 2.5, rim: 0, gloss: 0.35, sdy: 1.5, sblur: 1 });

  // Picture box (the state stands here), small map (tap to open the big map), flag mat.
  const row = at(255);
  s += slot(doc, cx0 - 172 - 102, row - 62, 204, 124);
  const mapY = at(254);
  s += slot(doc, cx0 - 63, mapY - 63, 126, 126, { fill: doc.linear([[0, '#ffffff'], [1, P.sky.light]]) });
  const m = lower48States([cx0 - 56, mapY - 40, 112, 72]);
  s += `<path d="${m.outline}" fill="${P.ink}" stroke="${P.ink}" stroke-width="4" stroke-linejoin="round"/>`;
  s += `<path d="${m.outline}" fill="${doc.linear([[0, P.green.light], [1, P.green.base]])}"/>`;
  s += m.states.map((st) => `<path d="${st.d}" fill="none" stroke="#ffffff" stroke-opacity="0.8" stroke-width="0.7"/>`).join('');
  s += plainText('TAP FOR MAP', { face: 'labelBold', size: 12.5, spacing: 0.8, x: cx0, y: mapY + 48, fill: P.blue.plate });
  // Magnifier badge on the map slot's corner.
  const gx = cx0 + 48;
  const gy = mapY - 46;
  s += `<path d="M${gx + 6} ${gy + 6}L${gx + 15} ${gy + 15}" stroke="${P.ink}" stroke-width="9" stroke-linecap="round"/>`;
  s += `<path d="${ellipse(gx, gy, 12)}" fill="${P.ink}"/><path d="${ellipse(gx, gy, 8.5)}" fill="${P.sky.light}"/>`;
  s += slot(doc, cx0 + 173 - 97, row - 63, 194, 126, { fill: doc.linear([[0, '#ffffff'], [1, P.grey.light]]) });

  // Labels for the facts.
  s += labelTab(doc, 'CAPITAL', at(144) - 29, P.red);
  s += labelTab(doc, 'NICKNAME', at(66) - 32, P.blue);
  s += labelTab(doc, 'NEIGHBORS', at(-26) - 44, P.green);
  s += labelTab(doc, 'MAJOR CITIES', at(-140) - 52, P.orange);
  s += labelTab(doc, 'LANDMARKS', at(-266) - 52, P.purple);

  // The border row: printed check boxes exactly where the game puts its check marks (the
  // mark is the check-box check drawn at 0.92 of its size).
  const ry = at(-349);
  s += plainText('BORDERS:', { face: 'labelBold', size: 20, spacing: 1, x: cx0 - 134 - 34, y: ry, anchor: 'end', fill: P.navy.base });
  for (const [dx, name] of [[-134, 'CANADA'], [58, 'MEXICO']]) {
    s += checkBoxArt(doc, cx0 + dx, ry, 60 * 0.92);
    s += plainText(name, { face: 'labelBold', size: 20, spacing: 1, x: cx0 + dx + 30, y: ry, anchor: 'start', fill: P.navy.base });
  }
  return s;
}

// ---------- state banner ----------
// An award rosette: a sunburst medallion in a gold ring (the state stands in it), a red name
// ribbon across its lower part (the game writes the name in white on it), and two ribbon
// tails hanging below.
function stateBanner(doc) {
  const W = 511;
  const cx = W / 2;
  const cy = 170;
  const R = 156;
  let s = '';
  // Hanging tails.
  for (const sx of [-1, 1]) {
    const x0 = cx + sx * 40;
    const pts = [[x0 - 34, 300], [x0 + 34, 300], [x0 + 34 + sx * 26, 404], [x0 + sx * 20, 382], [x0 - 34 + sx * 26, 404]];
    s += shape(doc, roundPoly(pts, 3), P.blue, { out: 3.5, rim: 0, gloss: 0.2, sdy: 3 });
  }
  // Scalloped gold ring.
  const scallops = [];
  for (let i = 0; i < 48; i++) {
    const a = (i / 48) * Math.PI * 2;
    const r = i % 2 ? R - 2 : R + 8;
    scallops.push([cx + r * Math.cos(a), cy + r * Math.sin(a)]);
  }
  s += shape(doc, roundPoly(scallops, 5), P.yellow, { out: 4, rim: 0, gloss: 0.3, sdy: 4, sblur: 3, fill: doc.linear([[0, P.yellow.light], [0.5, P.yellow.base], [1, P.yellow.dark]]) });
  s += `<path d="${ellipse(cx, cy, R - 16)}" fill="${P.ink}"/>`;
  s += `<path d="${ellipse(cx, cy, R - 20)}" fill="#ffffff"/>`;
  // Sunburst inside.
  const inner = R - 25;
  const clip = doc.clip(`<path d="${ellipse(cx, cy, inner)}"/>`);
  let burst = `<rect x="0" y="0" width="${W}" height="412" fill="${doc.radial([[0, '#ffffff'], [0.5, P.sky.light], [1, P.sky.base]], { cx: 0.5, cy: 0.4, r: 0.6 })}"/>`;
  for (let i = 0; i < 20; i++) {
    const a0 = (i / 20) * Math.PI * 2;
    const a1 = a0 + Math.PI / 20;
    burst += `<path d="${poly([[cx, cy], [cx + 400 * Math.cos(a0), cy + 400 * Math.sin(a0)], [cx + 400 * Math.cos(a1), cy + 400 * Math.sin(a1)]])}" fill="#ffffff" fill-opacity="0.45"/>`;
  }
  s += `<g clip-path="${clip}">${burst}</g>`;
  // Small stars round the top of the ring.
  for (const a of [-150, -120, -90, -60, -30]) {
    const t = (a * Math.PI) / 180;
    s += `<path d="${star(cx + (R - 8) * Math.cos(t), cy + (R - 8) * Math.sin(t), 8)}" fill="#ffffff" stroke="${P.ink}" stroke-width="2"/>`;
  }
  // Name ribbon: folded ends behind a glossy red plate.
  const py = 244;
  const ph = 58;
  for (const sx of [-1, 1]) {
    const xa = cx + sx * 160;
    const xb = cx + sx * 250;
    const pts = [[xa, py + 14], [xb, py + 14], [xb - sx * 18, py + 14 + (ph - 4) / 2], [xb, py + 10 + ph], [xa, py + 10 + ph]];
    s += shape(doc, roundPoly(pts, 3), P.red, { out: 3.5, rim: 0, gloss: 0.15, sdy: 2, fill: P.red.dark });
  }
  s += plate(doc, { x: cx - 165, y: py, w: 330, h: ph, r: 16, ramp: P.red, gloss: 0.3 });
  return s;
}

export const cards = {
  Flashcard: (doc) => flashcard(doc),
  StateBanner: (doc) => stateBanner(doc),
};

export { fancyText };
