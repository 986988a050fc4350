// SPDX-License-Identifier: GPL-3.0-or-later
// Antelope Canyon: looking up a slot canyon of swirling sandstone towards a thin strip of
// sky, with a beam of sunlight falling to the sandy floor.
import { W, H, f, rng, mix, smoothPath, linear, radial, blur } from '../lib/svg.mjs';

// From the innermost (lit, nearest the light) to the outermost (deep shade at the edges).
const BANDS = ['#ffd08a', '#ffb46a', '#f6954f', '#e57845', '#cf5e42', '#b34a45', '#8f3d4d', '#6a3150', '#4d2846'];

// The inner edge of a wall layer: x at height y, for side -1 (left) or +1 (right).
function edge(side, i, seed) {
  const r = rng(seed);
  const p1 = r() * 6.28, p2 = r() * 6.28, p3 = r() * 6.28;
  const k1 = 0.006 + r() * 0.004, k2 = 0.013 + r() * 0.006;
  return (y) => {
    const t = Math.max(0, y / H);
    // The slot is narrow near the top and opens towards the floor.
    const half = 12 + 150 * Math.pow(t, 1.3) + i * (30 + 28 * t);
    const wob = 34 * Math.sin(y * k1 + p1) + 16 * Math.sin(y * k2 + p2) + 8 * Math.sin(y * 0.03 + p3);
    const drift = 36 * Math.sin(y * 0.0042 + 1.3); // the slot winds as a whole
    return W / 2 + drift + side * (half + Math.max(-half * 0.6, wob * (0.5 + i * 0.12)));
  };
}

function wall(side, i, seed, bottom) {
  const e = edge(side, i, seed);
  const pts = [];
  for (let y = -20; y <= bottom; y += 16) pts.push([e(y), y]);
  const outer = side < 0 ? -30 : W + 30;
  return { d: `${smoothPath(pts, false)}L${outer} ${bottom}L${outer} -20Z`, e };
}

export default function antelope() {
    let defs = '';
  defs += linear('slotSky', 0, 0, 0, 820, [[0, '#3f8fdc'], [0.14, '#7cc0f0'], [0.3, '#ffe6b8'], [0.6, '#ffc681'], [1, '#f4a866']]);
  defs += linear('overhang', 0, 0, 0, 320, [[0, '#3a1f3c', 0.75], [0.45, '#3a1f3c', 0.3], [1, '#3a1f3c', 0]]);
  defs += linear('beam', 0, 60, 0, 900, [[0, '#fffbe8', 0], [0.25, '#fffbe8', 0.6], [0.7, '#fff1c2', 0.35], [1, '#ffe7a8', 0.1]]);
  defs += linear('sand', 0, 800, 0, H, [[0, '#eab47c'], [1, '#c98456']]);
  defs += radial('pool', 390, 900, 220, [[0, '#fff0c6', 0.85], [0.5, '#ffd89a', 0.35], [1, '#ffd89a', 0]], 'gradientTransform="translate(390 900) scale(1 0.35) translate(-390 -900)"');
  defs += radial('glow', 384, 260, 520, [[0, '#fff3d0', 0.35], [1, '#fff3d0', 0]]);
  defs += blur('beamBlur', 10);
  let b = `<rect width="${W}" height="${H}" fill="url(#slotSky)"/>`;
  // Far walls where the slot bends away, glowing with reflected light.
  b += `<path d="${smoothPath([[300, 360], [360, 420], [372, 560], [340, 700], [300, 820], [250, 820], [270, 600]])}" fill="#ffbf78" opacity="0.8"/>`;
  b += `<path d="${smoothPath([[470, 420], [430, 520], [420, 660], [452, 800], [520, 820], [500, 600]])}" fill="#ffb56c" opacity="0.7"/>`;
  // Walls: lit inner layers first, darker outer layers over them, alternating sides.
  for (let i = 0; i < BANDS.length; i++) {
    const colour = BANDS[i];
    for (const side of [-1, 1]) {
      const w = wall(side, i, 100 + i * 7 + (side > 0 ? 3 : 0), 860 + i * 12 + (side > 0 ? 8 : 0));
      b += `<path d="${w.d}" fill="${colour}"/>`;
      // A lighter streak of stone just inside each edge gives the flowing sandstone grain.
      const pts = [];
      for (let y = -20; y <= 840; y += 16) pts.push([w.e(y) + side * (9 + i * 2), y]);
      b += `<path d="${smoothPath(pts, false)}" fill="none" stroke="${mix(colour, '#ffe2b0', 0.35)}" stroke-width="${3 + i * 0.4}" opacity="0.45" stroke-linecap="round"/>`;
    }
  }
  // The floor of the slot, in front of the foot of the walls.
  b += `<path d="M-20 1040 L-20 880 Q120 850 250 868 Q384 884 520 866 Q650 850 788 880 L788 1040Z" fill="url(#sand)"/>`;
  b += `<path d="M-20 1040 L-20 960 Q200 930 384 948 Q560 964 788 936 L788 1040Z" fill="#c07a50" opacity="0.5"/>`;
  // Sunbeam from the slot down to the floor, and the pool of light it makes there.
  b += `<path d="M374 60 L394 60 L450 880 L324 880Z" fill="url(#beam)" filter="url(#beamBlur)"/>`;
  b += `<ellipse cx="390" cy="900" rx="220" ry="70" fill="url(#pool)"/>`;
  b += `<rect width="${W}" height="${H}" fill="url(#glow)"/>`;
  // The rims of the slot overhang the top and stay in shade (the caption sits there).
  b += `<rect width="${W}" height="320" fill="url(#overhang)"/>`;
  return { defs, body: b };
}
