// SPDX-License-Identifier: GPL-3.0-or-later
// The right and wrong marks: a green check and a red cross. They differ in shape as well as
// colour, so a colour-blind player reads them at a glance. Both are thick round strokes with
// the house outline, a soft shadow and a light streak along their upper edge.
import * as P from '../palette.mjs';
import { num as f } from './svg.mjs';

function strokes(doc, paths, ramp, w, { out = 4, shadow = true, sdy = 3 } = {}) {
  const grad = doc.linear([[0, ramp.light], [0.45, ramp.base], [1, ramp.dark]]);
  let s = '';
  const each = (attrs) => paths.map((d) => `<path d="${d}" fill="none" stroke-linecap="round" stroke-linejoin="round" ${attrs}/>`).join('');
  if (shadow) s += `<g transform="translate(0 ${f(sdy)})" filter="${doc.blur(Math.max(1.2, w * 0.12))}" opacity="${P.shadowOpacity}">${each(`stroke="${P.shadowColor}" stroke-width="${f(w + 2 * out)}"`)}</g>`;
  s += each(`stroke="${P.ink}" stroke-width="${f(w + 2 * out)}"`);
  s += each(`stroke="${grad}" stroke-width="${f(w)}"`);
  // Light streak: a thin lighter stroke along the top of each stroke.
  s += `<g transform="translate(0 ${f(-w * 0.18)})">${each(`stroke="#ffffff" stroke-opacity="0.45" stroke-width="${f(w * 0.28)}"`)}</g>`;
  return s;
}

// Check mark centred on (cx, cy), `size` = overall width.
export function checkMark(doc, cx, cy, size, opts = {}) {
  const k = size / 100;
  const pts = [[-34, 2], [-10, 26], [36, -30]].map(([x, y]) => [cx + x * k, cy + y * k]);
  const d = `M${f(pts[0][0])} ${f(pts[0][1])}L${f(pts[1][0])} ${f(pts[1][1])}L${f(pts[2][0])} ${f(pts[2][1])}`;
  return strokes(doc, [d], P.right, (opts.weight ?? 20) * k, { out: (opts.out ?? 4.5) * Math.max(0.6, k), ...opts });
}

export function crossMark(doc, cx, cy, size, opts = {}) {
  const k = size / 100;
  const a = 28 * k;
  const d1 = `M${f(cx - a)} ${f(cy - a)}L${f(cx + a)} ${f(cy + a)}`;
  const d2 = `M${f(cx + a)} ${f(cy - a)}L${f(cx - a)} ${f(cy + a)}`;
  return strokes(doc, [d1, d2], P.wrong, (opts.weight ?? 20) * k, { out: (opts.out ?? 4.5) * Math.max(0.6, k), ...opts });
}
