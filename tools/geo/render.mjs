// SVG of a state picture: bright fill, thick dark cartoon outline, transparent outside.
import * as P from '../art/palette.mjs';
import { STROKE_PX } from './picture.mjs';

// Fills of the state characters; neighbouring states never share one (colour.mjs).
export const FILLS = ['#ff8a7a', '#ffd23f', '#7ee27a', '#6cc4ff', '#c79bff', '#ffb35c'];
export const INK = P.ink;

const f = (v) => (Math.round(v * 100) / 100).toString();

export function ringsPath(rings) {
  return rings.map((r) => 'M' + r.map(([x, y]) => `${f(x)},${f(y)}`).join('L') + 'Z').join('');
}

// Islands and thin spits get a thinner outline so that they stay coloured instead of
// turning into dark dots.
function strokeFor(ring) {
  let x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
  for (const [x, y] of ring) { x0 = Math.min(x0, x); y0 = Math.min(y0, y); x1 = Math.max(x1, x); y1 = Math.max(y1, y); }
  const size = Math.min(x1 - x0, y1 - y0);
  return Math.max(1.6, Math.min(STROKE_PX, size * 0.45));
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
