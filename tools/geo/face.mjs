// SPDX-License-Identifier: GPL-3.0-or-later
// Face placement: which eyes and mouth each state wears, and where they sit. The face is
// placed in the largest part of the state that holds it whole: the eyes above the mouth,
// both inside the state's shape and clear of its outline.
import { distanceTo, summedArea } from './raster.mjs';
import { STROKE_PX } from './picture.mjs';

// Cells of the eyes-and-mouths sheet (width, height in sheet pixels) by style 1..9. The
// eyes are drawn at "eyescale", a mouth at half of "mouthscale".
export const EYES = [null, [147, 105], [158, 115], [168, 102], [135, 108], [168, 111], [163, 110], [155, 115], [160, 119], [159, 115]];
export const MOUTHS = [null, [121, 64], [119, 35], [97, 63], [184, 91], [38, 50], [93, 68], [158, 110], [103, 53], [105, 46]];

// The same cells with their places on the sheet (x, y from the sheet's bottom-left, w, h):
// eye whites, pupils, mouth. Used to draw real faces on the contact sheet.
export const SHEET_CELLS = [null,
  [[0, 0, 147, 105], [360, 0, 89, 43], [480, 0, 121, 64]],
  [[0, 120, 158, 115], [360, 50, 97, 47], [480, 70, 119, 35]],
  [[0, 240, 168, 102], [360, 100, 106, 40], [480, 110, 97, 63]],
  [[0, 360, 135, 108], [360, 150, 82, 45], [480, 180, 184, 91]],
  [[0, 480, 168, 111], [360, 200, 105, 46], [480, 280, 38, 50]],
  [[180, 0, 163, 110], [360, 250, 95, 45], [480, 340, 93, 68]],
  [[180, 120, 155, 115], [360, 300, 95, 47], [480, 410, 158, 110]],
  [[180, 240, 160, 119], [360, 350, 99, 49], [360, 450, 103, 53]],
  [[180, 360, 159, 115], [360, 400, 98, 48], [360, 510, 105, 46]],
];

const MAX_EYE_SCALE = 0.8;
const MIN_EYE_SCALE = 0.12;
const MOUTH_PER_EYE = 1.1; // mouthscale = eyescale x this
const MARGIN = 0.92; // the face is drawn at this share of the largest size that fits

// The two states whose faces are fixed by the game's reference rows.
const FIXED = { Colorado: [8, 6], Alaska: [2, 2] };

// Eye and mouth styles: a deterministic shuffle, then each state takes the first pair
// whose eyes and whose mouth differ from every neighbour already dressed.
export function assignTypes(states) {
  let seed = 20261222;
  const rnd = () => ((seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648);
  const pairs = [];
  // Mouth 5 is the small round "oh" that the worried mouth also uses; a face that wears
  // it all the time would look worried at rest, so it is left to the worried moments.
  for (let e = 1; e <= 9; e++) for (let m = 1; m <= 9; m++) if (m !== 5) pairs.push([e, m]);
  const out = new Map();
  for (const s of states) if (FIXED[s.name]) out.set(s.id, FIXED[s.name]);
  for (const s of states) {
    if (out.has(s.id)) continue;
    const order = pairs.map((p) => [rnd(), p]).sort((a, b) => a[0] - b[0]).map(([, p]) => p);
    const near = s.neighbourIds.map((id) => out.get(id)).filter(Boolean);
    const pick = order.find(([e, m]) => near.every(([ne, nm]) => ne !== e && nm !== m)) ?? order[0];
    out.set(s.id, pick);
  }
  return out;
}

// shapeMask: 0/1 mask of the true shape (no outline). anchor: [x, y] picture pixels.
export function placeFace(shapeMask, anchor, eyeType, mouthType) {
  const clear = STROKE_PX / 2 + 1.5;
  const d2 = distanceTo(shapeMask, (v) => v === 0);
  const inside = { ...shapeMask, data: shapeMask.data.map((_, i) => (d2[i] > clear * clear ? 1 : 0)) };
  const sat = summedArea(inside);
  const { width: w, height: h } = shapeMask;
  const [ew0, eh0] = EYES[eyeType];
  const [mw0, mh0] = MOUTHS[mouthType];

  const layout = (s) => {
    const ew = ew0 * s * 0.94, eh = eh0 * s * 0.92;
    const ms = s * MOUTH_PER_EYE;
    const mw = mw0 * 0.5 * ms, mh = mh0 * 0.5 * ms;
    const gap = 0.05 * eh0 * s;
    const dy = (eh0 * s) / 2 + gap + mh / 2; // eyes centre to mouth centre
    return { ew, eh, mw, mh, dy, ms };
  };
  const rectIn = (cx, cy, rw, rh) => {
    const x0 = Math.floor(cx - rw / 2), x1 = Math.ceil(cx + rw / 2);
    const y0 = Math.floor(cy - rh / 2), y1 = Math.ceil(cy + rh / 2);
    if (x0 < 0 || y0 < 0 || x1 > w || y1 > h) return false;
    return sat.sum(x0, y0, x1, y1) === (x1 - x0) * (y1 - y0);
  };
  const fits = (s) => {
    const L = layout(s);
    const pos = [];
    for (let cy = 0; cy < h; cy++) for (let cx = 0; cx < w; cx++) {
      if (rectIn(cx, cy, L.ew, L.eh) && rectIn(cx, cy + L.dy, L.mw, L.mh)) pos.push([cx, cy]);
    }
    return pos;
  };
  let sMax = 0;
  for (let s = 1.2; s >= MIN_EYE_SCALE; s -= 0.01) {
    if (fits(s).length) { sMax = s; break; }
  }
  if (!sMax) throw new Error('no room for a face');
  const s = Math.min(MAX_EYE_SCALE, sMax * MARGIN);
  const pos = fits(s);
  // The middle of the places where the face fits, or the fitting place nearest to it.
  let mx = 0, my = 0;
  for (const [x, y] of pos) { mx += x; my += y; }
  mx /= pos.length; my /= pos.length;
  pos.sort((a, b) => (a[0] - mx) ** 2 + (a[1] - my) ** 2 - ((b[0] - mx) ** 2 + (b[1] - my) ** 2));
  const L = layout(s);
  const check = (e, m) => rectIn(e[0], e[1], L.ew, L.eh) && rectIn(m[0], m[1], L.mw, L.mh);
  // The table stores whole degrees, which moves a far face part by a pixel or so: take
  // the most central place that still fits once written that way.
  for (const [x, y] of pos) {
    const eye = polar(anchor, [x, y], false);
    const mouth = polar(anchor, [x, y + L.dy], true);
    if (check(eye.at, mouth.at)) return { eyeScale: s, mouthScale: L.ms, eyes: [x, y], mouth: [x, y + L.dy], eye, mouthPolar: mouth, layout: L, check };
  }
  throw new Error('no room for a face once rounded');
}

// The table stores each face part as a direction (whole degrees clockwise from straight
// up) and a distance from the anchor; the mouth below the anchor is written the usual
// way, with a negative distance.
export function polar(anchor, p, flipBelow) {
  const vx = p[0] - anchor[0];
  const vy = anchor[1] - p[1];
  let angle = Math.round((Math.atan2(vx, vy) * 180) / Math.PI);
  let d = Math.hypot(vx, vy);
  if (flipBelow && vy < 0) {
    angle = Math.round((Math.atan2(-vx, -vy) * 180) / Math.PI);
    d = -d;
  }
  d = Math.round(d * 10) / 10;
  const a = (angle * Math.PI) / 180;
  const at = [anchor[0] + d * Math.sin(a), anchor[1] - d * Math.cos(a)];
  return { angle, dist: d, at };
}
