// SPDX-License-Identifier: GPL-3.0-or-later
// Manhattan Bridge: the classic view up Washington Street in Brooklyn, brick warehouses on
// both sides, the bridge's blue steel tower at the end of the street and the Empire State
// Building framed in its arch.
import { W, H, f, rng, polyPath, linear, radial, cloud, crown } from '../lib/svg.mjs';

const VP = [384, 540]; // vanishing point of the street, at eye level
const SHORE = 650; // where the street meets the river

// A point on the line from (x, y) towards the vanishing point, fraction t of the way.
const toVP = (x, y, t) => [x + (VP[0] - x) * t, y + (VP[1] - y) * t];

function facade(side, colours) {
  // The near edge of the building is at the picture edge; its far edge is partway to the vanishing point.
  const xn = side < 0 ? -10 : W + 10;
  const topN = -40, botN = H + 80;
  const tFar = 0.62;
  const a = [xn, topN], b = toVP(xn, topN, tFar), c = toVP(xn, botN, tFar), d = [xn, botN];
  let s = `<path d="${polyPath([a, b, c, d])}" fill="${colours.wall}"/>`;
  // Cornice band along the roof line and a sill band between floors.
  const band = (y0, y1, fill) => {
    const p = [[xn, y0], toVP(xn, y0, tFar), toVP(xn, y1, tFar), [xn, y1]];
    return `<path d="${polyPath(p)}" fill="${fill}"/>`;
  };
  s += band(-40, 10, colours.cornice) + band(10, 22, colours.shade);
  s += band(330, 346, colours.sill) + band(640, 656, colours.sill);
  // Windows: columns spaced evenly in depth, rows on each floor.
  const cols = [0.04, 0.16, 0.27, 0.36, 0.44, 0.5, 0.55];
  const rows = [[70, 290], [400, 600]];
  for (let k = 0; k < cols.length - 1; k++) {
    const t0 = cols[k] + 0.018, t1 = cols[k + 1] - 0.018;
    if (t1 <= t0) continue;
    for (const [y0, y1] of rows) {
      const p = [toVP(xn, y0, t0), toVP(xn, y0, t1), toVP(xn, y1, t1), toVP(xn, y1, t0)];
      s += `<path d="${polyPath(p)}" fill="${colours.window}"/>`;
      // The arched brick lintel over each window.
      const q = [toVP(xn, y0 - 16, t0 - 0.006), toVP(xn, y0 - 16, t1 + 0.006), toVP(xn, y0, t1 + 0.006), toVP(xn, y0, t0 - 0.006)];
      s += `<path d="${polyPath(q)}" fill="${colours.shade}"/>`;
      // A pale reflection in the upper part of each pane.
      const m = [toVP(xn, y0, t0), toVP(xn, y0, t1), toVP(xn, y0 + (y1 - y0) * 0.35, t1), toVP(xn, y0 + (y1 - y0) * 0.5, t0)];
      s += `<path d="${polyPath(m)}" fill="${colours.glint}" opacity="0.5"/>`;
    }
  }
  // Ground floor: a dark shop front band with a pale doorway.
  s += band(730, botN, colours.base);
  return s;
}

export default function manhattan() {
  const r = rng(3);
  let defs = '';
  defs += linear('sky', 0, 0, 0, SHORE, [[0, '#4d8fd6'], [0.6, '#9cccee'], [1, '#f7e3c4']]);
  defs += radial('sunGlow', 384, 560, 420, [[0, '#fff0d0', 0.7], [1, '#fff0d0', 0]]);
  defs += linear('street', 0, SHORE, 0, H, [[0, '#b7aaa0'], [1, '#857a74']]);
  defs += linear('steel', 0, 180, 0, 640, [[0, '#8fb6d2'], [1, '#6f93b1']]);
  let b = `<rect width="${W}" height="${H}" fill="url(#sky)"/><rect width="${W}" height="${H}" fill="url(#sunGlow)"/>`;
  b += `<g fill="#ffffff" opacity="0.85">${cloud(600, 150, 200, 40, 9)}${cloud(170, 230, 170, 34, 10, 4)}</g>`;
  // Manhattan skyline low across the river, in haze.
  let sky = '';
  let x = 200;
  while (x < 570) {
    const w = 14 + r() * 26, h = 20 + r() * 60;
    sky += `<rect x="${f(x)}" y="${f(SHORE - 30 - h)}" width="${f(w)}" height="${f(h + 20)}"/>`;
    x += w + r() * 4;
  }
  b += `<g fill="#b9c8d6">${sky}</g>`;
  // The Empire State Building, seen through the tower's arch.
  const es = (cx, base) => {
    let d = '';
    d += `M${cx - 24} ${base}L${cx - 24} ${base - 120}L${cx - 18} ${base - 120}L${cx - 18} ${base - 170}L${cx - 12} ${base - 170}L${cx - 12} ${base - 200}`;
    d += `L${cx - 6} ${base - 200}L${cx - 5} ${base - 222}L${cx - 2} ${base - 222}L${cx - 1} ${base - 262}L${cx + 1} ${base - 262}L${cx + 2} ${base - 222}L${cx + 5} ${base - 222}`;
    d += `L${cx + 6} ${base - 200}L${cx + 12} ${base - 200}L${cx + 12} ${base - 170}L${cx + 18} ${base - 170}L${cx + 18} ${base - 120}L${cx + 24} ${base - 120}L${cx + 24} ${base}Z`;
    return d;
  };
  b += `<path d="${es(392, 610)}" fill="#a8bccd"/>`;
  b += `<path d="M392 610 L392 348 L393 348 L394 370 L397 388 L398 410 L404 410 L404 440 L410 440 L410 490 L416 490 L416 610Z" fill="#98adc0"/>`;
  // East River.
  b += `<rect y="${SHORE - 30}" width="${W}" height="40" fill="#6f9cc0"/>`;
  b += `<rect y="${SHORE - 30}" width="${W}" height="4" fill="#a9cbe4"/>`;
  // Main cables sweeping down from the tower to both sides, with hangers to the deck.
  const deckY = 470;
  let hangers = '';
  const cable = (x0, y0, x1, y1, sag) => `M${x0} ${y0} Q${(x0 + x1) / 2} ${(y0 + y1) / 2 + sag} ${x1} ${y1}`;
  for (const [x0, x1] of [[300, -40], [484, 808]]) {
    for (let k = 1; k < 9; k++) {
      const t = k / 9;
      const cx = x0 + (x1 - x0) * t;
      // Quadratic Bézier y at t.
      const y0 = 200, y1 = 440, cyc = (y0 + y1) / 2 + 50;
      const cy = (1 - t) * (1 - t) * y0 + 2 * (1 - t) * t * cyc + t * t * y1;
      hangers += `<path d="M${f(cx)} ${f(cy)} L${f(cx)} ${f(deckY - 4 + t * 6)}"/>`;
    }
  }
  b += `<g stroke="#5d7f9c" stroke-width="2" opacity="0.8">${hangers}</g>`;
  b += `<g fill="none" stroke="#4f6f8c" stroke-width="6" stroke-linecap="round"><path d="${cable(300, 200, -40, 440, 50)}"/><path d="${cable(484, 200, 808, 440, 50)}"/></g>`;
  // Bridge deck: a deep steel truss across the picture.
  b += `<rect x="-10" y="${deckY}" width="${W + 20}" height="34" fill="#5f819e"/>`;
  b += `<rect x="-10" y="${deckY}" width="${W + 20}" height="6" fill="#9dc0da"/>`;
  let truss = '';
  for (let tx = -10; tx < W + 20; tx += 34) truss += `<path d="M${tx} ${deckY + 8} L${tx + 17} ${deckY + 30} L${tx + 34} ${deckY + 8}"/>`;
  b += `<g fill="none" stroke="#4a6987" stroke-width="3">${truss}</g>`;
  // The tower: two steel legs joined by an arch, braced above and capped with finials.
  const L0 = 290, L1 = 330, R0 = 454, R1 = 494; // leg edges
  let t = '';
  t += `<path d="M${L0} 652 L${L0 + 4} 200 L${L1 - 2} 200 L${L1} 652Z"/>`;
  t += `<path d="M${R0} 652 L${R0 + 2} 200 L${R1 - 4} 200 L${R1} 652Z"/>`;
  // Arch over the deck, and the braced top.
  t += `<path d="M${L1} ${deckY} L${L1} 330 Q392 262 ${R0} 330 L${R0} ${deckY} L${R0 - 10} ${deckY} L${R0 - 10} 336 Q392 282 ${L1 + 10} 336 L${L1 + 10} ${deckY}Z"/>`;
  t += `<rect x="${L1}" y="212" width="${R0 - L1}" height="20"/><rect x="${L1}" y="250" width="${R0 - L1}" height="12"/>`;
  t += `<path d="M${L0 - 6} 200 L${R1 + 6} 200 L${R1 + 2} 188 L${L0 - 2} 188Z"/>`;
  // Finials on top of each leg.
  for (const cx of [(L0 + L1) / 2, (R0 + R1) / 2]) {
    t += `<path d="M${cx - 16} 188 L${cx - 10} 162 L${cx + 10} 162 L${cx + 16} 188Z"/><circle cx="${cx}" cy="154" r="10"/><rect x="${cx - 2}" y="130" width="4" height="20"/>`;
  }
  b += `<g fill="url(#steel)">${t}</g>`;
  // Light on the left faces of the legs, shade on the right.
  b += `<g fill="#c4dcec" opacity="0.7"><path d="M${L0} 652 L${L0 + 4} 200 L${L0 + 12} 200 L${L0 + 8} 640Z"/><path d="M${R0} 652 L${R0 + 2} 200 L${R0 + 10} 200 L${R0 + 8} 640Z"/></g>`;
  b += `<g fill="#4f6f8c" opacity="0.6"><path d="M${L1 - 10} 640 L${L1 - 10} 200 L${L1 - 2} 200 L${L1} 652Z"/><path d="M${R1 - 12} 640 L${R1 - 12} 200 L${R1 - 4} 200 L${R1} 652Z"/></g>`;
  // The street with its old stone blocks, running down to the river. Its edges, the pavements
  // and the paving lines all meet at the vanishing point.
  const tS = (H + 80 - SHORE) / (H + 80 - VP[1]);
  const at = (x) => toVP(x, H + 80, tS); // where a line from the bottom at x reaches the shore
  const quad = (x0, x1) => polyPath([[x0, H + 80], at(x0), at(x1), [x1, H + 80]]);
  b += `<rect y="${SHORE}" width="${W}" height="${H - SHORE}" fill="#cfc3b4"/>`;
  // Trees of the waterfront park, beyond the warehouses.
  b += `<g fill="#5d8a63">${crown(250, 628, 26, 4)}${crown(214, 640, 22, 5)}${crown(520, 630, 26, 6)}${crown(556, 640, 22, 7)}</g>`;
  b += `<path d="${quad(-10, W + 10)}" fill="url(#street)"/>`;
  b += `<path d="${quad(-10, 120)}" fill="#c9bcb0"/><path d="${quad(W - 120, W + 10)}" fill="#c9bcb0"/>`;
  let lines = '';
  for (const xb of [250, 340, 428, 518]) lines += `<path d="M${xb} ${H + 80} L${f(at(xb)[0])} ${SHORE}"/>`;
  b += `<g stroke="#9c8f86" stroke-width="3" opacity="0.8">${lines}</g>`;
  let rows = '';
  for (let k = 1; k < 10; k++) {
    const y = SHORE + Math.pow(k / 10, 2.2) * (H - SHORE);
    rows += `<path d="M0 ${f(y)} L${W} ${f(y)}"/>`;
  }
  b += `<g stroke="#a3978e" stroke-width="2" opacity="0.4">${rows}</g>`;
  // Brick warehouses on both sides of the street.
  const brickL = { wall: '#b4573f', cornice: '#8e4232', shade: '#7c3a2d', sill: '#c9826b', window: '#3a3e52', glint: '#8aa6c4', base: '#7a4a3c' };
  const brickR = { wall: '#9a4a39', cornice: '#7a382b', shade: '#683127', sill: '#b06f5b', window: '#34374a', glint: '#7d97b4', base: '#6a4034' };
  b += facade(-1, brickL) + facade(1, brickR);
  return { defs, body: b };
}
