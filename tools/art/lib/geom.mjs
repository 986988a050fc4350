// SPDX-License-Identifier: GPL-3.0-or-later
// Polygon helpers for shapes that are easier to build as outlines than as SVG paths: speech
// bubbles (a rounded body merged with a tail), framed boxes with holes, chamfered plates.
// Curves are sampled into points, shapes are merged with polygon-clipping, and the result is
// turned back into one path with softly rounded joins.
import polygonClipping from 'polygon-clipping';
import { num as f, roundPoly } from './svg.mjs';

// Points of a rounded rectangle, clockwise (SVG y down), `seg` points per corner.
export function rrPts(x, y, w, h, r, seg = 10) {
  r = Math.max(0, Math.min(r, w / 2, h / 2));
  const pts = [];
  const corner = (cx, cy, a0) => {
    for (let i = 0; i <= seg; i++) {
      const a = ((a0 + (90 * i) / seg) * Math.PI) / 180;
      pts.push([cx + r * Math.cos(a), cy + r * Math.sin(a)]);
    }
  };
  corner(x + w - r, y + r, -90);
  corner(x + w - r, y + h - r, 0);
  corner(x + r, y + h - r, 90);
  corner(x + r, y + r, 180);
  return pts;
}

export function ellipsePts(cx, cy, rx, ry = rx, n = 64) {
  const pts = [];
  for (let i = 0; i < n; i++) {
    const a = (i / n) * Math.PI * 2;
    pts.push([cx + rx * Math.cos(a), cy + ry * Math.sin(a)]);
  }
  return pts;
}

const ring = (pts) => [...pts, pts[0]];

// Union of simple polygons (each a list of points); returns a list of polygons, each a list
// of rings (outer ring first, then holes), without the repeated closing point.
export function union(...polys) {
  const res = polygonClipping.union(...polys.map((p) => [ring(p)]));
  return res.map((pg) => pg.map((r) => r.slice(0, -1)));
}

export function difference(a, ...bs) {
  const res = polygonClipping.difference([ring(a)], ...bs.map((b) => [ring(b)]));
  return res.map((pg) => pg.map((r) => r.slice(0, -1)));
}

// A path of straight segments through the points (no rounding): for densely sampled curves.
export function ptsPath(pts) {
  return pts.map(([x, y], i) => `${i ? 'L' : 'M'}${f(x)} ${f(y)}`).join('') + 'Z';
}

// Path of a union result; r > 0 rounds the joins (only useful for sparse outlines).
export function polysPath(polys, r = 0) {
  return polys.map((pg) => pg.map((rg) => (r > 0 ? roundPoly(rg, r) : ptsPath(rg))).join('')).join('');
}

// A speech bubble: rounded body (x, y, w, h, radius) merged with a tail whose base (two
// points) sits inside the body and whose tip is `tip`. Both sides of the tail curve the same
// way by `bend` pixels (perpendicular to the tail), for a lively comic-strip tail.
export function bubblePath({ x, y, w, h, r, tip, base, bend = 0 }) {
  const body = rrPts(x, y, w, h, r, 14);
  const [b0, b1] = base;
  const n = 14;
  const mid = [(b0[0] + b1[0]) / 2, (b0[1] + b1[1]) / 2];
  const ax = tip[0] - mid[0];
  const ay = tip[1] - mid[1];
  const al = Math.hypot(ax, ay);
  const nx = -ay / al;
  const ny = ax / al;
  const ctrl = (b) => [(b[0] + tip[0]) / 2 + nx * bend, (b[1] + tip[1]) / 2 + ny * bend];
  const c0 = ctrl(b0);
  const c1 = ctrl(b1);
  const q = (p0, c, p1, t) => [
    (1 - t) ** 2 * p0[0] + 2 * (1 - t) * t * c[0] + t * t * p1[0],
    (1 - t) ** 2 * p0[1] + 2 * (1 - t) * t * c[1] + t * t * p1[1],
  ];
  const tail = [];
  for (let i = 0; i <= n; i++) tail.push(q(b0, c0, tip, i / n));
  for (let i = 1; i <= n; i++) tail.push(q(tip, c1, b1, i / n));
  return ptsPath(union(body, tail)[0][0]);
}

// Rectangle with cut (chamfered) corners, as points.
export function chamferPts(x, y, w, h, c) {
  return [[x + c, y], [x + w - c, y], [x + w, y + c], [x + w, y + h - c], [x + w - c, y + h], [x + c, y + h], [x, y + h - c], [x, y + c]];
}
