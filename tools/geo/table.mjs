// SPDX-License-Identifier: GPL-3.0-or-later
// The state table text (src/data/states.txt): one row per state, fields joined by "|",
// rows 1 to 49 ending in "|~" and row 50 in a bare "|". Fields 0 to 30 are the game's
// classic columns; after them come the columns that keep right answers from being offered
// as wrong ones: 31 "borderwater" (IDs of the states met only across water), 32
// "bordercanadawater" ("YES" when the only border with Canada runs through water) and 33
// "landmarkstates" (IDs of the other states its landmarks reach into), then 34 "insetscale":
// for the states drawn in the map insets (Alaska and Hawaii) the "scale" that fits them there,
// where "scale" itself always gives true relative size; empty for the others.
import { MAX_PIECES, MAX_POINTS } from './pieces.mjs';
import { signedArea } from './raster.mjs';

// Outline frame: the anchor sits at (384, 512), units are half picture pixels, y up.
export const FRAME_ANCHOR = [384, 512];
export function toFrame([px, py], [ax, ay]) {
  return [FRAME_ANCHOR[0] + 2 * (px - ax), FRAME_ANCHOR[1] + 2 * (ay - py)];
}

// In frame units (half picture pixels).
const MIN_EDGE = 6;
const MIN_BULGE = 1.5;
const MIN_AREA = 160;

const cross = (o, a, b) => (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
const dist = (a, b) => Math.hypot(a[0] - b[0], a[1] - b[1]);

// Rounds a piece to whole frame units, counter-clockwise with y up, and removes any point
// that rounding left nearly on a line or next to another.
export function framePiece(pxPiece, anchor) {
  let pts = pxPiece.map((p) => toFrame(p, anchor).map(Math.round));
  if (signedArea(pts) < 0) pts.reverse();
  let changed = true;
  while (changed && pts.length >= 3) {
    changed = false;
    for (let i = 0; i < pts.length; i++) {
      const a = pts[(i + pts.length - 1) % pts.length], b = pts[i], c = pts[(i + 1) % pts.length];
      const bulge = cross(a, b, c) / Math.max(1e-9, dist(a, c));
      if (bulge < MIN_BULGE || dist(a, b) < MIN_EDGE) { pts.splice(i, 1); changed = true; break; }
    }
  }
  return pts;
}

// The rules Box2D's polygon set-up needs, with margins for the smallest drawing size.
export function pieceProblem(pts) {
  if (pts.length < 3 || pts.length > MAX_POINTS) return `${pts.length} points`;
  if (pts.some(([x, y]) => !Number.isFinite(x) || !Number.isFinite(y) || x < 0 || y < 0)) return 'a negative or invalid coordinate';
  if (signedArea(pts) < MIN_AREA) return `area ${signedArea(pts)} too small or clockwise`;
  for (let i = 0; i < pts.length; i++) {
    const a = pts[(i + pts.length - 1) % pts.length], b = pts[i], c = pts[(i + 1) % pts.length];
    if (cross(a, b, c) <= 0) return `not convex at point ${i}`;
    if (cross(a, b, c) / dist(a, c) < MIN_BULGE) return `point ${i} nearly on a line`;
    for (let j = i + 1; j < pts.length; j++) if (dist(pts[i], pts[j]) < MIN_EDGE) return `points ${i} and ${j} nearly coincide`;
  }
  return null;
}

export function outlineText(pieces) {
  if (pieces.length < 1 || pieces.length > MAX_PIECES) throw new Error(`${pieces.length} pieces`);
  return pieces.map((p) => p.map(([x, y]) => `${x},${y}`).join('-')).join('@');
}

const num = (v, digits) => {
  const r = Number(v.toFixed(digits));
  return Object.is(r, -0) ? '0' : String(r);
};

// Shelf packing of the full-size (2x LowRes) pictures on 2048 x 2048 sheets, for the
// sheet columns of the table, which only record where each picture would sit.
export function packSheets(sizes, sheet = 2048, gap = 2) {
  const out = [];
  let n = 1, x = gap, y = gap, shelf = 0;
  for (const [w, h] of sizes) {
    if (x + w + gap > sheet) { x = gap; y += shelf + gap; shelf = 0; }
    if (y + h + gap > sheet) { n++; x = gap; y = gap; shelf = 0; }
    out.push([n, x, y]);
    x += w + gap;
    shelf = Math.max(shelf, h);
  }
  return out;
}

export function row(r, last) {
  const fields = [
    r.id, r.name, num(r.scale, 1), r.sheet, r.sheetX, r.sheetY, r.width, r.height,
    `${num(r.offset[0], 6)},${num(r.offset[1], 6)}`, r.vertices,
    r.eyeType, r.eyeAngle, num(r.eyeDist, 1), num(r.eyeRot, 1), num(r.eyeScale, 2),
    r.mouthType, r.mouthAngle, num(r.mouthDist, 1), num(r.mouthRot, 1), num(r.mouthScale, 2),
    r.abbrev, r.capital, r.nickname, r.borders.join(','), r.canada ? 'YES' : '', r.mexico ? 'YES' : '',
    num(r.mapx, 1), num(r.mapy, 1), r.landmarks.join(','), r.cities.join(','), r.cities2.join(','),
    r.waterIds.join(','), r.canadaByWater ? 'YES' : '', r.landmarkTouchIds.join(','),
    r.insetScale === null ? '' : num(r.insetScale, 1),
  ];
  for (const f of fields) if (/[|~\n\r]/.test(String(f))) throw new Error(`${r.name}: a field holds a separator: ${f}`);
  return fields.join('|') + (last ? '|' : '|~');
}

// Reads the finished text back the way the game does and checks the forms of every field.
const END = 35;  // the end marker's field
export function verifyTable(text) {
  const bad = [];
  const lines = text.split('\n').filter((l) => l.length);
  if (lines.length !== 50) bad.push(`${lines.length} rows`);
  lines.forEach((line, i) => {
    const f = line.split('|').map((v) => v.trim());
    const id = i + 1;
    const where = `row ${id}:`;
    if (f.length !== END + 1) bad.push(`${where} ${f.length} fields`);
    if (f[END] !== (id === 50 ? '' : '~')) bad.push(`${where} wrong end marker`);
    if (Number(f[0]) !== id) bad.push(`${where} ID ${f[0]}`);
    const dec = (k) => /^-?\d+(\.\d+)?$/.test(f[k]);
    if (f[34] !== '' && !(dec(34) && Number(f[34]) >= Number(f[2]))) bad.push(`${where} inset scale ${f[34]} is not a decimal at or above the scale`);
    for (const k of [2, 12, 13, 14, 17, 18, 19, 26, 27]) if (!dec(k)) bad.push(`${where} field ${k} is not a decimal: ${f[k]}`);
    for (const k of [3, 4, 5, 6, 7, 10, 11, 15, 16]) if (!/^-?\d+$/.test(f[k])) bad.push(`${where} field ${k} is not an integer: ${f[k]}`);
    for (const k of [10, 15]) if (!(Number(f[k]) >= 1 && Number(f[k]) <= 9)) bad.push(`${where} face type ${f[k]}`);
    const off = f[8].split(',').map(Number);
    if (off.length !== 2 || off.some((v) => !(v > 0 && v < 1))) bad.push(`${where} offset ${f[8]}`);
    const pieces = f[9].split('@').map((p) => p.split('-').map((q) => q.split(',').map(Number)));
    if (pieces.length < 1 || pieces.length > MAX_PIECES) bad.push(`${where} ${pieces.length} pieces`);
    pieces.forEach((p, j) => {
      const why = p.some((q) => q.length !== 2) ? 'a point without two coordinates' : pieceProblem(p);
      if (why) bad.push(`${where} piece ${j + 1}: ${why}`);
    });
    if (!/^[A-Z]{2}$/.test(f[20])) bad.push(`${where} abbreviation ${f[20]}`);
    for (const k of [24, 25, 32]) if (f[k] !== '' && f[k] !== 'YES') bad.push(`${where} field ${k} is ${f[k]}`);
    if (f[24] === 'YES' && f[32] === 'YES') bad.push(`${where} borders Canada on land and only by water`);
    for (const k of [23, 28, 29, 30, 31, 33]) {
      if (f[k] === '') continue;
      if (f[k].split(',').some((item) => item === '' || item !== item.trim())) bad.push(`${where} list ${k} has empty or padded items`);
    }
    for (const k of [23, 31, 33]) {
      if (f[k] && f[k].split(',').some((v) => !/^\d+$/.test(v) || !(Number(v) >= 1 && Number(v) <= 50) || Number(v) === id)) bad.push(`${where} state list ${k} is ${f[k]}`);
    }
    if (f[31] && f[31].split(',').some((v) => f[23].split(',').includes(v))) bad.push(`${where} a water-only neighbour is also a land neighbour`);
    if (f[33] && !f[28]) bad.push(`${where} landmark states without landmarks`);
    if (f[29].length <= 1) bad.push(`${where} no city`);
  });
  if (bad.length) throw new Error(`the state table is malformed:\n  - ${bad.join('\n  - ')}`);
}
