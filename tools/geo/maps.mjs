// SPDX-License-Identifier: GPL-3.0-or-later
// The national maps: "Map" (768 x 538, the collection map and the Learn screen),
// "Map2" (768 x 818, Map It) and "NewEnglandBackground" (the zoomed north-east panel of
// the collection map). The lower 48 are drawn from the national projection, so borders
// meet exactly; Alaska and Hawaii are drawn from their own pictures, placed, sized and
// turned as the screens place their characters. Every state is a pale slot of its
// character's colour, so a character standing on it covers it, and an empty slot still
// shows where a state belongs.
import { INSETS, MAP2_FACTOR, MAP2_H, MAP_FACTOR, MAP_H, MAP_W } from './layout.mjs';
import { INK } from './render.mjs';
import * as P from '../art/palette.mjs';

const f = (v) => (Math.round(v * 100) / 100).toString();
const path = (rings) => rings.map((r) => 'M' + r.map(([x, y]) => `${f(x)},${f(y)}`).join('L') + 'Z').join('');

export function pale(hex, t = 0.55) {
  const n = parseInt(hex.slice(1), 16);
  const mix = (c) => Math.round(c + (255 - c) * t);
  return '#' + [(n >> 16) & 255, (n >> 8) & 255, n & 255].map(mix).map((c) => c.toString(16).padStart(2, '0')).join('');
}

// A state's own picture outline placed like its character: anchor at map point (x, y)
// from the map centre (y up), picture pixels scaled by k, turned clockwise by rot.
export function placedRings(row, x, y, k, rot, cx, cy) {
  const t = (rot * Math.PI) / 180, c = Math.cos(t), s = Math.sin(t);
  const [ax, ay] = row.anchor;
  return row.pic.rings.map((r) => r.map(([px, py]) => {
    const dx = (px - ax) * k, dy = (py - ay) * k;
    return [cx + x + dx * c - dy * s, cy - y + dx * s + dy * c];
  }));
}

function ringBox(rings) {
  let x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
  for (const r of rings) for (const [x, y] of r) { x0 = Math.min(x0, x); y0 = Math.min(y0, y); x1 = Math.max(x1, x); y1 = Math.max(y1, y); }
  return [x0, y0, x1, y1];
}

function statePath(d, fill, width) {
  return `<path d="${d}" fill="${fill}" stroke="${INK}" stroke-width="${width}" stroke-linejoin="round"/>`;
}

function water(w, h) {
  return `<defs><linearGradient id="sea" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="${P.sky.light}"/><stop offset="1" stop-color="${P.sky.base}"/></linearGradient></defs>` +
    `<rect x="2" y="2" width="${w - 4}" height="${h - 4}" rx="22" fill="url(#sea)" stroke="${P.white}" stroke-width="4"/>`;
}

function insetFrame([x0, y0, x1, y1], pad = 7) {
  return `<rect x="${f(x0 - pad)}" y="${f(y0 - pad)}" width="${f(x1 - x0 + 2 * pad)}" height="${f(y1 - y0 + 2 * pad)}" rx="12" fill="${P.white}" fill-opacity="0.35" stroke="${P.blue.dark}" stroke-opacity="0.45" stroke-width="2" stroke-dasharray="7 5"/>`;
}

// Lower-48 rings in map pixels (y down) for a map whose centre is (cx, cy).
function nationalRings(row, layout, cx, cy) {
  return row.g.rings.map((r) => r.map((p) => {
    const [x, y] = layout.toMap(p);
    return [cx + x, cy - y];
  }));
}

function mapSvg(rows, layout, height, which) {
  const cx = MAP_W / 2, cy = height / 2;
  let states = '', frames = '';
  const boxes = {};
  for (const row of rows) {
    const inset = INSETS[row.name];
    let rings;
    if (inset) {
      const p = inset[which];
      const factor = p.factor;
      rings = placedRings(row, p.x, p.y, factor / row.mapScale, p.rot, cx, cy);
      boxes[row.name] = ringBox(rings);
    } else rings = nationalRings(row, layout, cx, cy);
    states += statePath(path(rings), pale(row.fill), 1.6);
  }
  frames = insetFrame(boxes.Alaska) + insetFrame(boxes.Hawaii);
  return { svg: `<svg xmlns="http://www.w3.org/2000/svg" width="${MAP_W}" height="${height}" viewBox="0 0 ${MAP_W} ${height}">${water(MAP_W, height)}${frames}${states}</svg>`, boxes };
}

export function nationalMap(rows, layout) {
  return mapSvg(rows, layout, MAP_H, 'map');
}

export function mapItMap(rows, layout) {
  return mapSvg(rows, layout, MAP2_H, 'map2');
}

// The north-east panel. A state of the list moves in to x = panel centre + mapx x 2.83 x
// 1.01 - 847 and y = panel centre + mapy x 2.83 - 349 (in map pixels), at 2.83 times its
// map size. The panel draws those states there and their neighbours around them.
export const NE_IDS = [7, 8, 19, 20, 21, 29, 30, 32, 38, 39, 45];
export const NE_ZOOM = 2.83;
export const NE_X = (mapx) => mapx * NE_ZOOM * 1.01 - 847;
export const NE_Y = (mapy) => mapy * NE_ZOOM - 349;

export function newEnglandPanel(rows, layout) {
  const toPanel = (p) => {
    const [x, y] = layout.toMap(p);
    return [NE_X(x), NE_Y(y)];
  };
  // Height: room for every panel state, symmetric about the centre.
  let ext = 0;
  const inPanel = rows.filter((r) => NE_IDS.includes(r.id));
  for (const r of inPanel) for (const ring of r.g.rings) for (const p of ring) ext = Math.max(ext, Math.abs(toPanel(p)[1]));
  const H = 2 * Math.ceil(ext + 26);
  const W = MAP_W;
  const cx = W / 2, cy = H / 2;
  const px = (rings) => rings.map((r) => r.map((p) => { const [x, y] = toPanel(p); return [cx + x, cy - y]; }));
  let around = '', panel = '';
  for (const r of rows) {
    if (r.name === 'Alaska' || r.name === 'Hawaii') continue;
    const d = path(px(r.g.rings));
    if (NE_IDS.includes(r.id)) panel += statePath(d, pale(r.fill), 3);
    else around += statePath(d, pale(P.grey.base, 0.35), 3);
  }
  const svg = `<svg xmlns="http://www.w3.org/2000/svg" width="${W}" height="${H}" viewBox="0 0 ${W} ${H}">` +
    `<defs><clipPath id="panel"><rect x="6" y="6" width="${W - 12}" height="${H - 12}" rx="26"/></clipPath></defs>` +
    water(W, H).replace('rx="22"', 'rx="30"') +
    `<g clip-path="url(#panel)">${around}${panel}</g>` +
    `<rect x="4" y="4" width="${W - 8}" height="${H - 8}" rx="28" fill="none" stroke="${INK}" stroke-width="6"/>` +
    `</svg>`;
  return { svg, width: W, height: H };
}

export { MAP_FACTOR, MAP2_FACTOR };
