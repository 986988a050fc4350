// SPDX-License-Identifier: GPL-3.0-or-later
// SVG of a state picture: bright fill, thick dark cartoon outline, transparent outside.
import * as P from '../art/palette.mjs';
import { ringArea, STROKE_PX } from './picture.mjs';

// Fills of the state characters; neighbouring states never share one (colour.mjs).
export const FILLS = ['#ff8a7a', '#ffd23f', '#7ee27a', '#6cc4ff', '#c79bff', '#ffb35c'];
export const INK = P.ink;

const f = (v) => (Math.round(v * 100) / 100).toString();

export function ringsPath(rings) {
  return rings.map((r) => 'M' + r.map(([x, y]) => `${f(x)},${f(y)}`).join('L') + 'Z').join('');
}

// Islands get a thinner outline the smaller they are, so that a group of them (Alaska's
// panhandle, the Florida Keys) stays coloured instead of merging into a dark patch.
function strokeFor(ring) {
  const a = Math.abs(ringArea(ring));
  return a >= 300 ? STROKE_PX : Math.max(1.4, Math.min(STROKE_PX, Math.sqrt(a) * 0.26));
}

export function stateSvg(pic, fill, { strokeScale = 1 } = {}) {
  const { width, height, rings } = pic;
  const body = rings
    .map((r) => `<path d="${ringsPath([r])}" fill="${fill}" stroke="${INK}" stroke-width="${f(strokeFor(r) * strokeScale)}" stroke-linejoin="round"/>`)
    .join('');
  // A soft light rim just inside the outline gives the cartoon a little roundness.
  const rim = `<clipPath id="c"><path d="${ringsPath(rings)}"/></clipPath>` +
    `<path d="${ringsPath(rings)}" fill="none" stroke="#ffffff" stroke-opacity="0.35" stroke-width="${f(STROKE_PX * 2.2)}" stroke-linejoin="round" clip-path="url(#c)"/>`;
  // Outline strokes again on top so the rim never covers them.
  const lines = rings
    .map((r) => `<path d="${ringsPath([r])}" fill="none" stroke="${INK}" stroke-width="${f(strokeFor(r) * strokeScale)}" stroke-linejoin="round"/>`)
    .join('');
  return `<svg xmlns="http://www.w3.org/2000/svg" width="${width}" height="${height}" viewBox="0 0 ${width} ${height}">${body}${rim}${lines}</svg>`;
}

// Fill only, no outline: the true shape, used to place the face inside the state.
export function shapeSvg(pic) {
  return `<svg xmlns="http://www.w3.org/2000/svg" width="${pic.width}" height="${pic.height}" viewBox="0 0 ${pic.width} ${pic.height}"><path d="${ringsPath(pic.rings)}" fill="#000"/></svg>`;
}
