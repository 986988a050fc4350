// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing helpers shared by the landmark posters: seeded randomness, colour mixing,
// smooth outlines, gradients, ridgelines, trees and clouds. Everything is plain SVG text.

export const W = 768;
export const H = 1024;

// Deterministic pseudo-random numbers (mulberry32), so every build draws the same picture.
export function rng(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

export const f = (n) => (Math.round(n * 100) / 100).toString();

// ---- colour ----
export function rgb(hex) {
  const h = hex.replace('#', '');
  return [0, 2, 4].map((i) => parseInt(h.slice(i, i + 2), 16));
}
export function hex([r, g, b]) {
  const c = (v) => Math.max(0, Math.min(255, Math.round(v))).toString(16).padStart(2, '0');
  return `#${c(r)}${c(g)}${c(b)}`;
}
// t = 0 gives a, t = 1 gives b.
export function mix(a, b, t) {
  const A = rgb(a), B = rgb(b);
  return hex(A.map((v, i) => v + (B[i] - v) * t));
}
export const darken = (c, t) => mix(c, '#000000', t);
export const lighten = (c, t) => mix(c, '#ffffff', t);
// Pulls a colour towards grey and a little towards a given haze colour, for calm backgrounds.
export function mute(c, t, towards = '#8a94a6') {
  return mix(c, towards, t);
}

// ---- paths ----
export function polyPath(pts, closed = true) {
  return pts.map((p, i) => `${i ? 'L' : 'M'}${f(p[0])} ${f(p[1])}`).join('') + (closed ? 'Z' : '');
}

// Catmull-Rom spline through the points as cubic Béziers; tension 0..1 (0.5 is the classic curve).
export function smoothPath(pts, closed = true, tension = 0.5) {
  const n = pts.length;
  if (n < 3) return polyPath(pts, closed);
  const get = (i) => (closed ? pts[(i + n) % n] : pts[Math.max(0, Math.min(n - 1, i))]);
  let d = `M${f(pts[0][0])} ${f(pts[0][1])}`;
  const last = closed ? n : n - 1;
  const k = tension / 3;
  for (let i = 0; i < last; i++) {
    const p0 = get(i - 1), p1 = get(i), p2 = get(i + 1), p3 = get(i + 2);
    const c1 = [p1[0] + (p2[0] - p0[0]) * k, p1[1] + (p2[1] - p0[1]) * k];
    const c2 = [p2[0] - (p3[0] - p1[0]) * k, p2[1] - (p3[1] - p1[1]) * k];
    d += `C${f(c1[0])} ${f(c1[1])} ${f(c2[0])} ${f(c2[1])} ${f(p2[0])} ${f(p2[1])}`;
  }
  return d + (closed ? 'Z' : '');
}

// A ridgeline from x0 to x1: sum of seeded sine waves around `base`, as points (y down).
export function ridgePoints({ x0 = -20, x1 = W + 20, base, amp = 40, seed = 1, step = 12, waves = 4, sharp = 0, shape = null }) {
  const r = rng(seed);
  const comps = [];
  for (let i = 0; i < waves; i++) comps.push({ fr: (0.5 + r() * 1.5) * Math.pow(2, i) / W * Math.PI * 2, ph: r() * Math.PI * 2, a: amp / Math.pow(1.9, i) });
  const pts = [];
  for (let x = x0; x <= x1 + 0.001; x += step) {
    let y = 0;
    for (const c of comps) {
      const s = Math.sin(x * c.fr + c.ph);
      y += c.a * (sharp ? (1 - Math.abs(s)) * 2 - 1 : s) ;
    }
    if (shape) y += shape(x);
    pts.push([x, base - y]);
  }
  return pts;
}

// Closes a ridgeline down to `bottom` and returns a smooth filled path.
export function ridgePath(pts, bottom = H + 10, smooth = true) {
  const top = smooth ? smoothPath(pts, false).slice(0) : polyPath(pts, false);
  const a = pts[0], b = pts[pts.length - 1];
  return `${top}L${f(b[0])} ${f(bottom)}L${f(a[0])} ${f(bottom)}Z`;
}

// ---- gradients and filters ----
export function linear(id, x1, y1, x2, y2, stops, units = 'userSpaceOnUse') {
  const s = stops.map(([o, c, a = 1]) => `<stop offset="${o}" stop-color="${c}"${a !== 1 ? ` stop-opacity="${a}"` : ''}/>`).join('');
  return `<linearGradient id="${id}" gradientUnits="${units}" x1="${f(x1)}" y1="${f(y1)}" x2="${f(x2)}" y2="${f(y2)}">${s}</linearGradient>`;
}
export function radial(id, cx, cy, r, stops, extra = '') {
  const s = stops.map(([o, c, a = 1]) => `<stop offset="${o}" stop-color="${c}"${a !== 1 ? ` stop-opacity="${a}"` : ''}/>`).join('');
  return `<radialGradient id="${id}" gradientUnits="userSpaceOnUse" cx="${f(cx)}" cy="${f(cy)}" r="${f(r)}" ${extra}>${s}</radialGradient>`;
}
export function blur(id, sd) {
  return `<filter id="${id}" x="-50%" y="-50%" width="200%" height="200%"><feGaussianBlur stdDeviation="${sd}"/></filter>`;
}
// A soft drop shadow under a shape: offset (dx, dy), softness sd, darkness a.
export function shadowFilter(id, dx, dy, sd, a = 0.35, colour = '#1b2340') {
  return `<filter id="${id}" x="-30%" y="-30%" width="160%" height="160%"><feDropShadow dx="${dx}" dy="${dy}" stdDeviation="${sd}" flood-color="${colour}" flood-opacity="${a}"/></filter>`;
}

// ---- shapes ----
// A rounded cloud made of overlapping lumps along a flat bottom.
export function cloud(cx, cy, w, h, seed = 1, lumps = 5) {
  const r = rng(seed);
  let s = '';
  const base = cy + h * 0.3;
  for (let i = 0; i < lumps; i++) {
    const t = lumps === 1 ? 0.5 : i / (lumps - 1);
    const x = cx - w / 2 + w * (0.15 + 0.7 * t);
    const rr = h * (0.35 + 0.4 * Math.sin(Math.PI * t) + 0.15 * r());
    s += `<circle cx="${f(x)}" cy="${f(base - rr * 0.55)}" r="${f(rr)}"/>`;
  }
  s += `<rect x="${f(cx - w / 2 + h * 0.3)}" y="${f(base - h * 0.5)}" width="${f(w - h * 0.6)}" height="${f(h * 0.5)}" rx="${f(h * 0.25)}"/>`;
  return s;
}

// A simple pine: stacked rounded triangles with a trunk. (x, y) is the foot of the trunk.
export function pine(x, y, h, tiers = 4, lean = 0) {
  const w = h * 0.42;
  let d = '';
  for (let i = 0; i < tiers; i++) {
    const t0 = i / tiers;
    const top = y - h + h * 0.82 * t0 * 0.85;
    const bot = y - h * 0.1 - h * 0.82 * (1 - (i + 1) / tiers) * 0.95;
    const ww = w * (0.45 + 0.55 * (i + 1) / tiers);
    const cx = x + lean * (1 - t0);
    d += `M${f(cx)} ${f(top)}L${f(cx + ww / 2)} ${f(bot)}Q${f(cx)} ${f(bot + h * 0.05)} ${f(cx - ww / 2)} ${f(bot)}Z`;
  }
  return d;
}

// A round-topped deciduous tree crown made of lumps; returns a path-free group of circles.
export function crown(cx, cy, r, seed = 1, lumps = 6) {
  const g = rng(seed);
  let s = `<circle cx="${f(cx)}" cy="${f(cy)}" r="${f(r * 0.8)}"/>`;
  for (let i = 0; i < lumps; i++) {
    const a = (i / lumps) * Math.PI * 2 + g();
    const rr = r * (0.45 + 0.2 * g());
    s += `<circle cx="${f(cx + Math.cos(a) * r * 0.5)}" cy="${f(cy + Math.sin(a) * r * 0.42)}" r="${f(rr)}"/>`;
  }
  return s;
}

// A five-pointed star path centred on (cx, cy) with outer radius r.
export function starPath(cx, cy, r, inner = 0.45, rot = -90) {
  const pts = [];
  for (let i = 0; i < 10; i++) {
    const a = ((rot + i * 36) * Math.PI) / 180;
    const rr = i % 2 ? r * inner : r;
    pts.push([cx + Math.cos(a) * rr, cy + Math.sin(a) * rr]);
  }
  return polyPath(pts);
}

export function svgDoc(body, defs = '', w = W, h = H) {
  return `<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="${w}" height="${h}" viewBox="0 0 ${w} ${h}"><defs>${defs}</defs>${body}</svg>`;
}
