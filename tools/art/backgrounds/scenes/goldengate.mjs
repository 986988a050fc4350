// SPDX-License-Identifier: GPL-3.0-or-later
// Golden Gate Bridge from the Marin headlands: the north tower close and tall, the deck and
// the great cables running away to the south tower, San Francisco on the far shore, a fog
// bank rolling in from the Pacific under the span, and golden grass on the hill in front.
import { W, H, f, rng, mix, smoothPath, polyPath, ridgePoints, ridgePath, linear, radial, blur, cloud, crown } from '../lib/svg.mjs';

// A small perspective for the bridge. t is metres along the bridge from the north tower
// (0) to the south tower (SPAN); z is metres above the deck. The viewer stands a little above
// the deck, off to the side, so the bridge recedes towards a vanishing point on the horizon.
const SPAN = 1280;
const HORIZON = 570;
const VPX = 690;
const NEAR = { x: 280, deckBelow: 90, pxPerM: 3.6 }; // the north tower's foot on the deck
const FAR_SCALE = 0.364; // how much smaller the south tower looks
const depth = (t) => 1 + (t / SPAN) * (1 / FAR_SCALE - 1); // relative distance from the viewer
const scale = (t) => 1 / depth(t);
const project = (t, z, side = 0) => {
  const s = scale(t);
  // side: -1 / +1 for the two cable planes (west / east); the far plane sits a touch higher.
  return [VPX + (NEAR.x + side * 49 - VPX) * s, HORIZON + NEAR.deckBelow * s - z * NEAR.pxPerM * s - (side > 0 ? 5 * s : 0)];
};

const ORANGE = { lit: '#ee6a3f', mid: '#d4502f', shade: '#a8392a', deep: '#7d2a25' };
const TOWER_H = 152; // metres above the deck
const DECK_TO_WATER = 67;

// Height of the main cable above the deck: a parabola between the towers, and the side span
// falling to the anchorage behind the north tower.
function cableZ(t) {
  if (t >= 0) {
    const u = (2 * t) / SPAN - 1;
    return 2 + (TOWER_H - 2) * u * u;
  }
  const u = 1 + t / 343;
  return TOWER_H * Math.pow(Math.max(0, u), 1.5) - 8 * (1 - u);
}

// One tower: two tapering legs joined by four portal struts above the deck and a cross
// brace below it. (cx, deckY) is the middle of the tower where it meets the deck; k is pixels
// per metre at that distance.
function tower(cx, deckY, k) {
  const legHalf = (z) => (5.2 - 1.6 * (z / TOWER_H)) * k; // legs taper towards the top
  const gap = 49 * (k / NEAR.pxPerM);
  const top = deckY - TOWER_H * k, bottom = deckY + DECK_TO_WATER * k;
  let s = '';
  for (const side of [-1, 1]) {
    const lx = cx + side * gap;
    const far = side > 0 ? -5 * (k / NEAR.pxPerM) : 0;
    // The leg steps in a little at each strut, as the real one does.
    const pts = [];
    const steps = [[-DECK_TO_WATER, 1], [0, 1], [42, 0.94], [82, 0.88], [118, 0.84], [TOWER_H, 0.8]];
    for (const [z, w] of steps) pts.push([lx - 5.4 * k * w, deckY - z * k + far]);
    for (const [z, w] of steps.slice().reverse()) pts.push([lx + 5.4 * k * w, deckY - z * k + far]);
    s += `<path d="${polyPath(pts)}" fill="${ORANGE.mid}"/>`;
    // Lit west face and shaded east face of the leg.
    const lit = steps.map(([z, w]) => [lx - 5.4 * k * w, deckY - z * k + far]);
    const litIn = steps.map(([z, w]) => [lx - 5.4 * k * w + 3.6 * k * w, deckY - z * k + far]).reverse();
    s += `<path d="${polyPath([...lit, ...litIn])}" fill="${ORANGE.lit}"/>`;
    const sh = steps.map(([z, w]) => [lx + 5.4 * k * w, deckY - z * k + far]);
    const shIn = steps.map(([z, w]) => [lx + 5.4 * k * w - 2.6 * k * w, deckY - z * k + far]).reverse();
    s += `<path d="${polyPath([...sh, ...shIn])}" fill="${ORANGE.shade}"/>`;
    // Art-deco fluting down the middle of the leg.
    s += `<rect x="${f(lx - 0.5 * k)}" y="${f(top + 4 * k)}" width="${f(Math.max(1, 1 * k))}" height="${f(deckY - top - 8 * k)}" fill="${ORANGE.shade}" opacity="0.55"/>`;
    // The stepped cap on top of the leg.
    s += `<path d="M${f(lx - 4.6 * k)} ${f(top + far)} L${f(lx - 3.6 * k)} ${f(top - 5 * k + far)} L${f(lx + 3.6 * k)} ${f(top - 5 * k + far)} L${f(lx + 4.6 * k)} ${f(top + far)}Z" fill="${ORANGE.mid}"/>`;
    s += `<rect x="${f(lx - 2.2 * k)}" y="${f(top - 9 * k + far)}" width="${f(4.4 * k)}" height="${f(4.5 * k)}" fill="${ORANGE.shade}"/>`;
    s += `<rect x="${f(lx - 0.35 * k)}" y="${f(top - 14 * k + far)}" width="${f(Math.max(0.8, 0.7 * k))}" height="${f(5 * k)}" fill="${ORANGE.deep}"/>`;
  }
  // Portal struts between the legs, each with recessed vertical panels.
  for (const [z, hgt] of [[40, 7], [80, 7], [116, 7], [146, 10]]) {
    const y = deckY - z * k - 2.5 * (k / NEAR.pxPerM);
    const x0 = cx - gap + 4 * k, x1 = cx + gap - 4 * k;
    s += `<rect x="${f(x0)}" y="${f(y)}" width="${f(x1 - x0)}" height="${f(hgt * k)}" fill="${ORANGE.mid}"/>`;
    s += `<rect x="${f(x0)}" y="${f(y + hgt * k - 1.5 * k)}" width="${f(x1 - x0)}" height="${f(1.5 * k)}" fill="${ORANGE.shade}"/>`;
    const n = 7;
    let p = '';
    for (let i = 0; i < n; i++) {
      const px = x0 + ((x1 - x0) * (i + 0.5)) / n;
      p += `<rect x="${f(px - 0.9 * k)}" y="${f(y + 1.4 * k)}" width="${f(1.8 * k)}" height="${f(hgt * k - 3.6 * k)}" rx="${f(0.6 * k)}"/>`;
    }
    s += `<g fill="${ORANGE.shade}" opacity="0.7">${p}</g>`;
  }
  // The cross brace under the deck.
  const by0 = deckY + 8 * k, by1 = bottom - 12 * k;
  s += `<g stroke="${ORANGE.shade}" stroke-width="${f(2.4 * k)}"><path d="M${f(cx - gap)} ${f(by0)} L${f(cx + gap)} ${f(by1)}"/><path d="M${f(cx + gap)} ${f(by0)} L${f(cx - gap)} ${f(by1)}"/></g>`;
  // The concrete pier in the water.
  s += `<rect x="${f(cx - gap - 9 * k)}" y="${f(bottom - 4 * k)}" width="${f(2 * gap + 18 * k)}" height="${f(10 * k)}" fill="#c9c3bd"/>`;
  return s;
}

// The two main cables and their vertical suspenders, for the planes on one side.
function cables(side, stroke) {
  const pts = [];
  for (let t = -360; t <= SPAN; t += 10) pts.push(project(t, Math.max(0, cableZ(t)), side));
  let hang = '';
  for (let t = -340; t <= SPAN; t += 15) {
    if (Math.abs(t) < 8 || Math.abs(t - SPAN) < 8) continue;
    const top = project(t, cableZ(t), side), bot = project(t, 0, side);
    if (top[1] >= bot[1] - 1) continue;
    hang += `<path d="M${f(top[0])} ${f(top[1])} L${f(bot[0])} ${f(bot[1])}"/>`;
  }
  const w = (t) => 2.6 * scale(t);
  return `<g stroke="${stroke}" stroke-width="1.1" opacity="0.85">${hang}</g>` +
    `<path d="${smoothPath(pts, false)}" fill="none" stroke="${stroke}" stroke-width="${f(w(0) * 1.4)}" stroke-linecap="round"/>`;
}

function deck() {
  // The roadway with its deep stiffening truss, from beyond the picture's left edge to the far shore.
  const top = [], bot = [];
  for (let t = -400; t <= SPAN + 360; t += 20) {
    const a = project(t, 1, -1), c = project(t, -7.6, -1);
    top.push(a);
    bot.push(c);
  }
  let s = `<path d="${polyPath([...top, ...bot.reverse()])}" fill="${ORANGE.mid}"/>`;
  const edge = [];
  for (let t = -400; t <= SPAN + 360; t += 20) edge.push(project(t, 1, -1));
  s += `<path d="${polyPath(edge, false)}" fill="none" stroke="${ORANGE.lit}" stroke-width="2"/>`;
  // Truss verticals and diagonals along the side of the deck.
  let tr = '';
  for (let t = -390; t <= SPAN + 340; t += 25) {
    const a = project(t, 0, -1), b = project(t, -7, -1), c = project(t + 12.5, -7, -1);
    tr += `<path d="M${f(a[0])} ${f(a[1])} L${f(b[0])} ${f(b[1])} M${f(a[0])} ${f(a[1])} L${f(c[0])} ${f(c[1])}"/>`;
  }
  s += `<g stroke="${ORANGE.shade}" stroke-width="1.4" opacity="0.8">${tr}</g>`;
  // Lamp posts along the railing, tiny dashes of light.
  return s;
}

export default function goldenGate() {
  const r = rng(91);
  let defs = '';
  defs += linear('sky', 0, 0, 0, HORIZON, [[0, '#2c74c9'], [0.6, '#7fbdea'], [1, '#e4f2f8']]);
  defs += radial('sun', 120, 140, 420, [[0, '#fff8e0', 0.8], [0.4, '#fff3d0', 0.22], [1, '#fff3d0', 0]]);
  defs += linear('sea', 0, HORIZON, 0, 960, [[0, '#8fc0e0'], [0.35, '#4f95c9'], [1, '#2a6aa6']]);
  defs += linear('hill', 0, 800, 0, H, [[0, '#c9b35d'], [1, '#9c8a45']]);
  defs += linear('fogBank', 0, 520, 0, 660, [[0, '#ffffff', 0], [0.5, '#ffffff', 0.9], [1, '#f3f6f8', 0.95]]);
  defs += blur('fog', 12);
  defs += blur('fogSoft', 22);
  let b = `<rect width="${W}" height="${H}" fill="url(#sky)"/><rect width="${W}" height="${H}" fill="url(#sun)"/>`;
  b += `<g fill="#ffffff" opacity="0.9">${cloud(560, 130, 220, 44, 92)}${cloud(90, 300, 170, 34, 93, 4)}</g>`;
  // The bay, out to the horizon.
  b += `<rect x="0" y="${HORIZON}" width="${W}" height="${H - HORIZON}" fill="url(#sea)"/>`;
  // The far shore: the city's hills and towers, the Transamerica Pyramid among them.
  b += `<path d="M440 ${HORIZON + 4} Q500 ${HORIZON - 8} 556 ${HORIZON - 10} Q640 ${HORIZON - 30} 700 ${HORIZON - 22} Q740 ${HORIZON - 30} ${W + 10} ${HORIZON - 24} L${W + 10} ${HORIZON + 14} L556 ${HORIZON + 14}Z" fill="#9db59b"/>`;
  // Trees of the Presidio on the shore where the bridge lands.
  b += `<g fill="#7c9c7c">${crown(566, HORIZON - 8, 9, 97)}${crown(584, HORIZON - 12, 10, 98)}${crown(604, HORIZON - 16, 11, 99)}${crown(630, HORIZON - 20, 10, 100)}</g>`;
  let city = '';
  let x = 646;
  while (x < W + 10) {
    const w = 8 + r() * 12, h = 10 + r() * 30;
    city += `<rect x="${f(x)}" y="${f(HORIZON - 22 - h)}" width="${f(w)}" height="${f(h + 14)}" fill="${['#dfe6ee', '#cbd6e2', '#eef2f6'][Math.floor(r() * 3)]}"/>`;
    x += w + r() * 3;
  }
  b += city;
  b += `<path d="M702 ${HORIZON - 22} L708 ${HORIZON - 94} L714 ${HORIZON - 22}Z" fill="#f2f4f7"/><path d="M708 ${HORIZON - 94} L714 ${HORIZON - 22} L710 ${HORIZON - 22}Z" fill="#cfd8e2"/>`;
  // Fog rolling in under the bridge from the ocean side, soft and bright.
  b += `<g filter="url(#fogSoft)" opacity="0.9"><ellipse cx="600" cy="${HORIZON + 2}" rx="260" ry="26" fill="#ffffff"/><ellipse cx="760" cy="${HORIZON - 8}" rx="160" ry="34" fill="#ffffff"/></g>`;
  // Sparkles on the water.
  const q = rng(94);
  let spark = '';
  for (let i = 0; i < 60; i++) {
    const y = HORIZON + 8 + Math.pow(q(), 1.5) * 380;
    spark += `<rect x="${f(q() * W)}" y="${f(y)}" width="${f(6 + (y - HORIZON) * 0.08 * (0.5 + q()))}" height="${f(1 + (y - HORIZON) / 160)}" rx="1"/>`;
  }
  b += `<g fill="#ffffff" opacity="0.5">${spark}</g>`;
  // South tower, then the cables and deck, then the north tower in front of them.
  const far = project(SPAN, 0), near = project(0, 0);
  b += cables(1, ORANGE.shade);
  b += tower(far[0] + 0, far[1], NEAR.pxPerM * FAR_SCALE);
  b += deck();
  b += tower(near[0], near[1], NEAR.pxPerM);
  b += cables(-1, ORANGE.mid);
  // A wisp of fog drifting past the south tower's feet.
  b += `<g filter="url(#fog)" opacity="0.75"><ellipse cx="560" cy="${far[1] + 26}" rx="120" ry="12" fill="#ffffff"/><ellipse cx="470" cy="${far[1] + 40}" rx="90" ry="9" fill="#ffffff"/></g>`;
  // The Marin hillside in front: golden grass, dark green scrub and a few cypress trees.
  const hill = ridgePoints({ base: 0, amp: 10, seed: 95, waves: 3, shape: (x) => -(820 + x * 0.16) });
  b += `<path d="${ridgePath(hill)}" fill="url(#hill)"/>`;
  const hill2 = ridgePoints({ base: 0, amp: 12, seed: 96, waves: 3, shape: (x) => -(900 + x * 0.1 + 30 * Math.sin(x / 140)) });
  b += `<path d="${ridgePath(hill2)}" fill="#b39c4d"/>`;
  // Clumps of coyote brush along the crest and down the slope.
  let scrub = '', scrubLit = '';
  for (let i = 0; i < 16; i++) {
    const sx = (i / 16) * W + q() * 30, sy = 836 + sx * 0.16 + (i % 3) * 40 + q() * 30;
    const rr = 12 + q() * 12;
    scrub += crown(sx, sy, rr, 200 + i, 7);
    scrubLit += `<circle cx="${f(sx - rr * 0.3)}" cy="${f(sy - rr * 0.45)}" r="${f(rr * 0.45)}"/>`;
  }
  b += `<g fill="#5f7436">${scrub}</g><g fill="#7f9444" opacity="0.8">${scrubLit}</g>`;
  let tufts = '';
  for (let i = 0; i < 50; i++) {
    const tx = q() * W, ty = 850 + tx * 0.16 + q() * 170;
    tufts += `<path d="M${f(tx)} ${f(ty)} q2 -9 4 -12 q0 7 1 12 q3 -7 6 -9 q-2 5 -2 9Z"/>`;
  }
  b += `<g fill="#e2cf7a">${tufts}</g>`;
  return { defs, body: b };
}
