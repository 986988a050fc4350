// SPDX-License-Identifier: GPL-3.0-or-later
// Geometry shared by the hand-drawn flags: number formatting and regular stars.
export const f = (n) => {
  const r = Math.round(n * 1000) / 1000;
  return Object.is(r, -0) ? '0' : String(r);
};

// Points of a regular star with n points, outer radius ro and inner radius ri, first point
// at angle rot (degrees, 0 = straight up, clockwise).
export function starPoints(cx, cy, ro, ri, n = 5, rot = 0) {
  const pts = [];
  for (let i = 0; i < n * 2; i++) {
    const a = ((rot + (i * 180) / n) * Math.PI) / 180;
    const r = i % 2 ? ri : ro;
    pts.push([cx + r * Math.sin(a), cy - r * Math.cos(a)]);
  }
  return pts;
}

// Inner radius of the regular five-pointed star {5/2} whose outer radius is 1.
export const STAR5_INNER = Math.cos((2 * Math.PI) / 5) / Math.cos(Math.PI / 5);

export function polygon(pts) {
  return 'M' + pts.map(([x, y]) => `${f(x)} ${f(y)}`).join('L') + 'Z';
}

export function star5(cx, cy, r, rot = 0) {
  return polygon(starPoints(cx, cy, r, r * STAR5_INNER, 5, rot));
}

// Point on a circle, angle in degrees clockwise from straight up.
export function polar(cx, cy, r, deg) {
  const a = (deg * Math.PI) / 180;
  return [cx + r * Math.sin(a), cy - r * Math.cos(a)];
}
