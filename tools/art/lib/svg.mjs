// SPDX-License-Identifier: GPL-3.0-or-later
// Small SVG toolkit for the art pipeline: a document that collects <defs>, shape paths,
// the house-style plate (thick dark outline, white rim, light-top gradient, gloss, soft
// shadow) and helpers for sheets whose cell rectangles count from the bottom-left corner.
import * as P from '../palette.mjs';

const f = (n) => {
  const r = Math.round(n * 100) / 100;
  return Object.is(r, -0) ? '0' : String(r);
};
export const num = f;

export class Doc {
  constructor(w, h) {
    this.w = w;
    this.h = h;
    this.defs = [];
    this.n = 0;
  }

  id(prefix = 'd') {
    this.n += 1;
    return `${prefix}${this.n}`;
  }

  def(xml) {
    this.defs.push(xml);
  }

  // Linear gradient; stops = [[offset, colour, opacity?], ...]. Vertical (top to bottom) by default.
  linear(stops, { x1 = 0, y1 = 0, x2 = 0, y2 = 1, units = 'objectBoundingBox', extra = '' } = {}) {
    const id = this.id('lg');
    const s = stops
      .map(([o, c, a = 1]) => `<stop offset="${f(o)}" stop-color="${c}"${a === 1 ? '' : ` stop-opacity="${f(a)}"`}/>`)
      .join('');
    this.def(`<linearGradient id="${id}" x1="${f(x1)}" y1="${f(y1)}" x2="${f(x2)}" y2="${f(y2)}" gradientUnits="${units}"${extra}>${s}</linearGradient>`);
    return `url(#${id})`;
  }

  radial(stops, { cx = 0.5, cy = 0.5, r = 0.5, fx, fy, units = 'objectBoundingBox' } = {}) {
    const id = this.id('rg');
    const s = stops
      .map(([o, c, a = 1]) => `<stop offset="${f(o)}" stop-color="${c}"${a === 1 ? '' : ` stop-opacity="${f(a)}"`}/>`)
      .join('');
    const foc = fx === undefined ? '' : ` fx="${f(fx)}" fy="${f(fy)}"`;
    this.def(`<radialGradient id="${id}" cx="${f(cx)}" cy="${f(cy)}" r="${f(r)}"${foc} gradientUnits="${units}">${s}</radialGradient>`);
    return `url(#${id})`;
  }

  blur(std) {
    const key = `blur${std}`;
    this.blurs ??= {};
    if (!this.blurs[key]) {
      const id = this.id('bl');
      this.def(`<filter id="${id}" x="-50%" y="-50%" width="200%" height="200%" color-interpolation-filters="sRGB"><feGaussianBlur stdDeviation="${f(std)}"/></filter>`);
      this.blurs[key] = `url(#${id})`;
    }
    return this.blurs[key];
  }

  clip(inner) {
    const id = this.id('cp');
    this.def(`<clipPath id="${id}">${inner}</clipPath>`);
    return `url(#${id})`;
  }

  svg(body) {
    return `<svg xmlns="http://www.w3.org/2000/svg" width="${this.w}" height="${this.h}" viewBox="0 0 ${this.w} ${this.h}">` +
      `<defs>${this.defs.join('')}</defs>${body}</svg>`;
  }
}

// ---------- geometry ----------

export function rr(x, y, w, h, r) {
  r = Math.max(0, Math.min(r, w / 2, h / 2));
  return `M${f(x + r)} ${f(y)}H${f(x + w - r)}A${f(r)} ${f(r)} 0 0 1 ${f(x + w)} ${f(y + r)}V${f(y + h - r)}` +
    `A${f(r)} ${f(r)} 0 0 1 ${f(x + w - r)} ${f(y + h)}H${f(x + r)}A${f(r)} ${f(r)} 0 0 1 ${f(x)} ${f(y + h - r)}` +
    `V${f(y + r)}A${f(r)} ${f(r)} 0 0 1 ${f(x + r)} ${f(y)}Z`;
}

export function ellipse(cx, cy, rx, ry = rx) {
  return `M${f(cx - rx)} ${f(cy)}A${f(rx)} ${f(ry)} 0 1 0 ${f(cx + rx)} ${f(cy)}A${f(rx)} ${f(ry)} 0 1 0 ${f(cx - rx)} ${f(cy)}Z`;
}

export function poly(points, close = true) {
  return points.map(([x, y], i) => `${i ? 'L' : 'M'}${f(x)} ${f(y)}`).join('') + (close ? 'Z' : '');
}

// Polygon with rounded corners (radius r at every vertex).
export function roundPoly(points, r) {
  const n = points.length;
  let d = '';
  for (let i = 0; i < n; i++) {
    const p0 = points[(i + n - 1) % n];
    const p1 = points[i];
    const p2 = points[(i + 1) % n];
    const v1 = [p0[0] - p1[0], p0[1] - p1[1]];
    const v2 = [p2[0] - p1[0], p2[1] - p1[1]];
    const l1 = Math.hypot(...v1);
    const l2 = Math.hypot(...v2);
    const rr1 = Math.min(r, l1 / 2, l2 / 2);
    const a = [p1[0] + (v1[0] / l1) * rr1, p1[1] + (v1[1] / l1) * rr1];
    const b = [p1[0] + (v2[0] / l2) * rr1, p1[1] + (v2[1] / l2) * rr1];
    d += `${i ? 'L' : 'M'}${f(a[0])} ${f(a[1])}Q${f(p1[0])} ${f(p1[1])} ${f(b[0])} ${f(b[1])}`;
  }
  return d + 'Z';
}

export function starPoints(cx, cy, ro, ri, n = 5, rot = -90) {
  const pts = [];
  for (let i = 0; i < n * 2; i++) {
    const a = ((rot + (i * 180) / n) * Math.PI) / 180;
    const r = i % 2 ? ri : ro;
    pts.push([cx + r * Math.cos(a), cy + r * Math.sin(a)]);
  }
  return pts;
}

export function star(cx, cy, ro, ri = ro * 0.48, round = ro * 0.12, n = 5, rot = -90) {
  return roundPoly(starPoints(cx, cy, ro, ri, n, rot), round);
}

export function gearPath(cx, cy, rOuter, rRoot, teeth, toothFrac = 0.5, rot = 0) {
  const pts = [];
  const step = (Math.PI * 2) / teeth;
  for (let i = 0; i < teeth; i++) {
    const a0 = i * step + (rot * Math.PI) / 180;
    const half = (step * toothFrac) / 2;
    const flank = step * 0.1;
    const seq = [
      [a0 - half - flank, rRoot],
      [a0 - half * 0.78, rOuter],
      [a0 + half * 0.78, rOuter],
      [a0 + half + flank, rRoot],
    ];
    for (const [a, r] of seq) pts.push([cx + r * Math.cos(a), cy + r * Math.sin(a)]);
  }
  return roundPoly(pts, 2.2);
}

// ---------- house style ----------

export const OUT = 4; // thickness of the dark outline at 1x
export const RIM = 3.5; // thickness of the white rim inside it

// Soft drop shadow of a path: blurred, offset down a little.
export function dropShadow(doc, d, { dx = 0, dy = 4, blur = 3, opacity = P.shadowOpacity, color = P.shadowColor } = {}) {
  return `<path d="${d}" transform="translate(${f(dx)} ${f(dy)})" fill="${color}" fill-opacity="${f(opacity)}" filter="${doc.blur(blur)}"/>`;
}

// Gradient stops of a glossy plate body: light top, the plate colour in the middle
// (behind the caption), darker bottom.
export function bodyStops(ramp) {
  const mid = ramp.plate ?? ramp.base;
  return [[0, ramp.base], [0.18, mid], [0.72, mid], [1, ramp.dark]];
}

// The glossy plate: shadow, dark outline, white rim, gradient body and gloss highlight.
// Returns SVG for a rounded rectangle occupying (x, y, w, h), outline included.
export function plate(doc, { x, y, w, h, r, ramp, rim = P.white, shadow = true, gloss = 0.5, out = OUT, rimW = RIM, stops }) {
  let s = '';
  if (shadow) s += dropShadow(doc, rr(x, y, w, h, r), { dy: Math.max(2, h * 0.04), blur: Math.max(1.5, h * 0.03) });
  s += `<path d="${rr(x, y, w, h, r)}" fill="${P.ink}"/>`;
  let i = out;
  if (rim) {
    s += `<path d="${rr(x + i, y + i, w - 2 * i, h - 2 * i, r - i)}" fill="${rim}"/>`;
    i += rimW;
  }
  const bx = x + i;
  const by = y + i;
  const bw = w - 2 * i;
  const bh = h - 2 * i;
  const br = Math.max(0, r - i);
  s += `<path d="${rr(bx, by, bw, bh, br)}" fill="${doc.linear(stops ?? bodyStops(ramp))}"/>`;
  if (gloss) s += glossOver(doc, bx, by, bw, bh, br, gloss);
  return s;
}

// Glossy highlight over the top of a rounded body: a lighter cap on the upper ~40 %.
export function glossOver(doc, bx, by, bw, bh, br, strength = 0.5) {
  const gh = Math.min(bh * 0.34, 30);
  const inset = Math.min(bw, bh) * 0.06;
  const g = doc.linear([[0, '#ffffff', strength], [0.55, '#ffffff', strength * 0.2], [1, '#ffffff', 0]]);
  return `<path d="${rr(bx + inset, by + inset * 0.6, bw - 2 * inset, gh, Math.max(0, Math.min(br - inset * 0.6, gh / 2)))}" fill="${g}"/>`;
}

// Round glossy disc (icons, bullets, badges).
export function disc(doc, cx, cy, r, ramp, { rim = P.white, shadow = true, out = OUT, rimW = RIM, gloss = 0.55 } = {}) {
  let s = '';
  if (shadow) s += dropShadow(doc, ellipse(cx, cy, r), { dy: Math.max(1.5, r * 0.07), blur: Math.max(1.2, r * 0.06) });
  s += `<path d="${ellipse(cx, cy, r)}" fill="${P.ink}"/>`;
  let rr1 = r - out;
  if (rim) {
    s += `<path d="${ellipse(cx, cy, rr1)}" fill="${rim}"/>`;
    rr1 -= rimW;
  }
  s += `<path d="${ellipse(cx, cy, rr1)}" fill="${doc.linear(bodyStops(ramp))}"/>`;
  if (gloss) {
    const g = doc.linear([[0, '#ffffff', gloss], [1, '#ffffff', 0.02]]);
    s += `<path d="${ellipse(cx, cy - rr1 * 0.42, rr1 * 0.72, rr1 * 0.46)}" fill="${g}"/>`;
  }
  return s;
}

// A filled shape with the house outline: shadow, thick ink stroke under the fill.
export function outlined(doc, d, fill, { stroke = OUT * 2, shadow = true, sdy = 3, sblur = 2.5, extra = '' } = {}) {
  let s = '';
  if (shadow) s += `<path d="${d}" transform="translate(0 ${f(sdy)})" fill="${P.shadowColor}" fill-opacity="${P.shadowOpacity}" stroke="${P.shadowColor}" stroke-opacity="${P.shadowOpacity}" stroke-width="${f(stroke)}" stroke-linejoin="round" filter="${doc.blur(sblur)}"/>`;
  s += `<path d="${d}" fill="${P.ink}" stroke="${P.ink}" stroke-width="${f(stroke)}" stroke-linejoin="round" stroke-linecap="round"/>`;
  s += `<path d="${d}" fill="${fill}"${extra}/>`;
  return s;
}

// Convert a section rectangle (y up from the bottom edge) to an SVG rectangle (y down).
export function cellBox(sheetH, { x, y, w, h }) {
  return { x, y: sheetH - y - h, w, h };
}

export function g(body, transform = '') {
  return transform ? `<g transform="${transform}">${body}</g>` : `<g>${body}</g>`;
}

// Any path in the house style: soft shadow, thick dark outline, white rim, gradient body
// and a gloss on its upper part. The outline and rim grow outwards from the path by
// out + rim, so leave that much room around it.
export function shape(doc, d, ramp, { out = OUT, rim = RIM, rimColor = P.white, shadow = true, gloss = 0.45, fill, sdy = 3, sblur = 2.5 } = {}) {
  let s = '';
  const t = out + rim;
  if (shadow) s += `<path d="${d}" transform="translate(0 ${f(sdy)})" fill="${P.shadowColor}" fill-opacity="${P.shadowOpacity}" stroke="${P.shadowColor}" stroke-opacity="${P.shadowOpacity}" stroke-width="${f(t * 2)}" stroke-linejoin="round" filter="${doc.blur(sblur)}"/>`;
  s += `<path d="${d}" fill="${P.ink}" stroke="${P.ink}" stroke-width="${f(t * 2)}" stroke-linejoin="round" stroke-linecap="round"/>`;
  if (rim) s += `<path d="${d}" fill="${rimColor}" stroke="${rimColor}" stroke-width="${f(rim * 2)}" stroke-linejoin="round" stroke-linecap="round"/>`;
  s += `<path d="${d}" fill="${fill ?? doc.linear(bodyStops(ramp))}"/>`;
  if (gloss) s += `<path d="${d}" fill="${doc.linear([[0, '#ffffff', gloss], [0.45, '#ffffff', gloss * 0.25], [0.5, '#ffffff', 0], [1, '#ffffff', 0]])}"/>`;
  return s;
}
