// SPDX-License-Identifier: GPL-3.0-or-later
// Little cartoon state characters for tiles and instruction samples: a real state outline in
// a bright colour with the house outline, a white rim, a gloss, and a simple face in the
// style of the game's eyes-and-mouths sheet.
import * as P from '../palette.mjs';
import { ellipse, num as f } from './svg.mjs';
import { statePath } from './usmap.mjs';

// The face: two touching eye whites with dark outlines and pupils with a shine, and a smile.
// (cx, cy) is the centre between the eyes; k scales the whole face (k = 1: eyes 16 px wide).
export function face(cx, cy, k = 1, { look = [0.15, 0.1], mouth = 'smile' } = {}) {
  let s = '';
  const rx = 8 * k;
  const ry = 10 * k;
  const out = Math.max(1.2, 2.2 * k);
  for (const sx of [-1, 1]) {
    const ex = cx + sx * rx * 0.92;
    s += `<path d="${ellipse(ex, cy, rx, ry)}" fill="#ffffff" stroke="${P.ink}" stroke-width="${f(out)}"/>`;
  }
  for (const sx of [-1, 1]) {
    const px = cx + sx * rx * 0.92 + look[0] * rx;
    const py = cy + look[1] * ry + ry * 0.12;
    s += `<path d="${ellipse(px, py, rx * 0.5, ry * 0.52)}" fill="${P.face.pupil}"/>`;
    s += `<path d="${ellipse(px - rx * 0.16, py - ry * 0.2, rx * 0.17)}" fill="#ffffff"/>`;
  }
  const my = cy + ry * 1.55;
  if (mouth === 'smile') {
    const w = rx * 1.25;
    s += `<path d="M${f(cx - w)} ${f(my)}Q${f(cx)} ${f(my + w * 1.05)} ${f(cx + w)} ${f(my)}Z" fill="${P.face.mouth}" stroke="${P.ink}" stroke-width="${f(out)}" stroke-linejoin="round"/>`;
    s += `<path d="M${f(cx - w * 0.45)} ${f(my + w * 0.42)}Q${f(cx)} ${f(my + w * 0.2)} ${f(cx + w * 0.45)} ${f(my + w * 0.42)}Q${f(cx)} ${f(my + w * 0.62)} ${f(cx - w * 0.45)} ${f(my + w * 0.42)}Z" fill="${P.face.tongue}"/>`;
  } else {
    s += `<path d="${ellipse(cx, my + ry * 0.3, rx * 0.42, ry * 0.52)}" fill="${P.face.mouth}" stroke="${P.ink}" stroke-width="${f(out)}"/>`;
  }
  return s;
}

// A state outline in the house style inside the box [x, y, w, h].
export function stateShape(doc, name, box, ramp, { out = 3.5, rim = 2.5, shadow = true, sdy = 2.5 } = {}) {
  const d = statePath(name, box);
  const t = out + rim;
  let s = '';
  if (shadow) s += `<path d="${d}" transform="translate(0 ${f(sdy)})" fill="${P.shadowColor}" fill-opacity="${P.shadowOpacity}" stroke="${P.shadowColor}" stroke-opacity="${P.shadowOpacity}" stroke-width="${f(t * 2)}" stroke-linejoin="round" filter="${doc.blur(Math.max(1, sdy * 0.8))}"/>`;
  s += `<path d="${d}" fill="${P.ink}" stroke="${P.ink}" stroke-width="${f(t * 2)}" stroke-linejoin="round"/>`;
  if (rim) s += `<path d="${d}" fill="#ffffff" stroke="#ffffff" stroke-width="${f(rim * 2)}" stroke-linejoin="round"/>`;
  s += `<path d="${d}" fill="${doc.linear([[0, ramp.light], [0.4, ramp.base], [1, ramp.dark]])}"/>`;
  s += `<path d="${d}" fill="${doc.linear([[0, '#ffffff', 0.45], [0.4, '#ffffff', 0.1], [0.45, '#ffffff', 0]])}"/>`;
  return s;
}

// A state character: shape plus face at the given point of the box (fractions fx, fy).
export function stateCharacter(doc, name, box, ramp, { fx = 0.5, fy = 0.45, k = 1, look, mouth, ...opts } = {}) {
  return stateShape(doc, name, box, ramp, opts) + face(box[0] + box[2] * fx, box[1] + box[3] * fy, k, { look, mouth });
}
