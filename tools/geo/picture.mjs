// SPDX-License-Identifier: GPL-3.0-or-later
// The frame of each state picture: the state's rings projected (see project.mjs) and
// scaled so that the longer side of the outline is CONTENT_PX pixels, with a margin for
// the cartoon outline. Picture coordinates are pixels of the LowRes file, y downwards.
import { convergence, stateProjection } from './project.mjs';

export const CONTENT_PX = 228; // longer side of the true outline inside the picture
export const STROKE_PX = 5; // width of the dark outline, centred on the true border
export const PAD_PX = 6; // margin around the outline: half the stroke plus anti-aliasing

// Islands smaller than this (in square picture pixels) are left out: below it they would
// be a dark dot of outline and nothing else.
const MIN_ISLAND_PX2 = 3;

export function ringArea(r) {
  let a = 0;
  for (let i = 0, j = r.length - 1; i < r.length; j = i++) a += (r[j][0] + r[i][0]) * (r[j][1] - r[i][1]);
  return a / 2;
}

export function buildPicture(state) {
  const inset = state.name === 'Alaska' || state.name === 'Hawaii';
  const angle = inset ? 0 : convergence(state.centroid);
  const proj = stateProjection(state.centroid, angle);
  const km = state.rings.map((r) => r.map((p) => proj.forward(p)));
  let x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
  for (const r of km) for (const [x, y] of r) {
    x0 = Math.min(x0, x); y0 = Math.min(y0, y); x1 = Math.max(x1, x); y1 = Math.max(y1, y);
  }
  const ppk = CONTENT_PX / Math.max(x1 - x0, y1 - y0); // picture pixels per kilometre
  const width = Math.ceil((x1 - x0) * ppk + 2 * PAD_PX);
  const height = Math.ceil((y1 - y0) * ppk + 2 * PAD_PX);
  // Centre the outline in the whole-pixel picture.
  const ox = (width - (x1 - x0) * ppk) / 2;
  const oy = (height - (y1 - y0) * ppk) / 2;
  const toPx = ([x, y]) => [(x - x0) * ppk + ox, (y - y0) * ppk + oy];
  const fromPx = ([px, py]) => proj.invert([(px - ox) / ppk + x0, (py - oy) / ppk + y0]);
  const allRings = km.map((r) => r.map(toPx));
  const rings = allRings.filter((r) => Math.abs(ringArea(r)) >= MIN_ISLAND_PX2);
  return { angle, ppk, width, height, rings, toPx, fromPx, droppedIslands: allRings.length - rings.length, kmExtent: [x1 - x0, y1 - y0] };
}
