// SPDX-License-Identifier: GPL-3.0-or-later
// Turns the cover shapes of hide.mjs into SVG. Shapes are in 1x picture pixels:
//   { rect: [x, y, w, h], r }            rectangle, optional corner radius
//   { ellipse: [cx, cy, rx, ry] }
//   { ring: [cx, cy, r1, r2] }           the band between two circles
//   { arc: [cx, cy, r1, r2, a0, a1] }    part of such a band, angles in degrees clockwise
//                                        from straight up, a0 < a1 (may pass 360)
//   { poly: [[x, y], ...] }
//   { path: 'd' }
//   { circle: [cx, cy, r] }
//   { span: [x0, y0, x1, y1], of }       for each pixel column from x0 to x1, from the
//                                        first to the last pixel between y0 and y1 that
//                                        has the colour `of`: fills a ribbon or band of
//                                        that colour, lettering and all
// Each has a fill, or a stroke and width for redrawn lines. A colour is '#rrggbb', [x, y]
// (the flag's own colour at that pixel) or { common: [x, y, w, h] } (the flag's most
// frequent colour in that rectangle), so that covers match the ground they lie on.
import { sample } from './lib.mjs';

const n = (v) => String(Math.round(v * 100) / 100);

function pt(cx, cy, r, deg) {
  const a = (deg * Math.PI) / 180;
  return `${n(cx + r * Math.sin(a))} ${n(cy - r * Math.cos(a))}`;
}

// The most frequent colour of the flag in a rectangle: the ground under lettering, where
// no single pixel is sure to be free of it.
function commonColour(img, [x0, y0, w, h]) {
  const count = new Map();
  for (let y = Math.round(y0); y < Math.round(y0 + h); y++) {
    for (let x = Math.round(x0); x < Math.round(x0 + w); x++) {
      const c = sample(img, x, y);
      count.set(c, (count.get(c) || 0) + 1);
    }
  }
  return [...count.entries()].sort((a, b) => b[1] - a[1])[0][0];
}

function colour(c, img) {
  if (Array.isArray(c)) return sample(img, c[0], c[1]);
  if (c && c.common) return commonColour(img, c.common);
  return c;
}

function rgb(hex) {
  return [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16));
}

function spanPath(img, [x0, y0, x1, y1], ref, tol = 40) {
  const want = rgb(ref);
  const near = (x, y) => {
    const c = rgb(sample(img, x, y));
    return Math.abs(c[0] - want[0]) + Math.abs(c[1] - want[1]) + Math.abs(c[2] - want[2]) <= tol;
  };
  const tops = [];
  const bottoms = [];
  for (let x = x0; x <= x1; x++) {
    let lo = -1;
    let hi = -1;
    for (let y = y0; y <= y1; y++) {
      if (near(x, y)) {
        if (lo < 0) lo = y;
        hi = y;
      }
    }
    if (lo < 0) continue;
    tops.push([x, lo]);
    bottoms.push([x + 1, hi + 1]);
  }
  if (!tops.length) throw new Error(`span ${[x0, y0, x1, y1]}: no pixel of ${ref}`);
  // Through the middles of the columns' ends, so that slanting edges stay smooth.
  const first = tops[0][0];
  const last = tops[tops.length - 1][0] + 1;
  const top = [[first, tops[0][1]], ...tops.map(([x, y]) => [x + 0.5, y]), [last, tops[tops.length - 1][1]]];
  const bottom = [[last, bottoms[bottoms.length - 1][1]], ...bottoms.reverse().map(([x, y]) => [x - 0.5, y]), [first, bottoms[0][1]]];
  return `<path d="M${[...top, ...bottom].map(([x, y]) => `${x} ${y}`).join('L')}Z"`;
}

let clipId = 0;

function erase(img, s, fill) {
  const poly = s.erase;
  const pick = s.pick ? rgb(colour(s.pick, img)) : null;
  const want = pick || rgb(fill);
  const tol = s.tol ?? 30;
  const grow = s.grow ?? 1;
  const inside = (x, y) => {
    let c = false;
    for (let i = 0, j = poly.length - 1; i < poly.length; j = i++) {
      const [xi, yi] = poly[i];
      const [xj, yj] = poly[j];
      if ((yi > y) !== (yj > y) && x < ((xj - xi) * (y - yi)) / (yj - yi) + xi) c = !c;
    }
    return c;
  };
  const xs = poly.map((p) => p[0]);
  const ys = poly.map((p) => p[1]);
  const runs = [];
  for (let y = Math.floor(Math.min(...ys)); y < Math.ceil(Math.max(...ys)); y++) {
    let start = -1;
    for (let x = Math.floor(Math.min(...xs)); x <= Math.ceil(Math.max(...xs)); x++) {
      let hit = false;
      if (inside(x + 0.5, y + 0.5)) {
        const c = rgb(sample(img, x, y));
        const d = Math.abs(c[0] - want[0]) + Math.abs(c[1] - want[1]) + Math.abs(c[2] - want[2]);
        hit = pick ? d <= tol : d > tol;
      }
      if (hit && start < 0) start = x;
      if (!hit && start >= 0) {
        runs.push([start, y, x - start]);
        start = -1;
      }
    }
    if (start >= 0) runs.push([start, y, Math.ceil(Math.max(...xs)) + 1 - start]);
  }
  clipId += 1;
  const id = `hide-clip-${clipId}`;
  const clip = `<clipPath id="${id}"><path d="M${poly.map(([x, y]) => `${n(x)} ${n(y)}`).join('L')}Z"/></clipPath>`;
  const d = runs.map(([x, y, w]) => `M${n(x - grow)} ${n(y - grow)}h${n(w + 2 * grow)}v${n(1 + 2 * grow)}h${n(-(w + 2 * grow))}Z`).join('');
  return `<defs>${clip}</defs><path clip-path="url(#${id})" d="${d || 'M0 0'}" fill="${fill}"/>`;
}

function geometry(s, img) {
  if (s.span) return spanPath(img, s.span, colour(s.of, img), s.tol);
  if (s.rect) {
    const [x, y, w, h] = s.rect;
    return `<rect x="${n(x)}" y="${n(y)}" width="${n(w)}" height="${n(h)}"${s.r ? ` rx="${n(s.r)}"` : ''}`;
  }
  if (s.ellipse) {
    const [cx, cy, rx, ry] = s.ellipse;
    return `<ellipse cx="${n(cx)}" cy="${n(cy)}" rx="${n(rx)}" ry="${n(ry)}"`;
  }
  if (s.circle) {
    const [cx, cy, r] = s.circle;
    return `<circle cx="${n(cx)}" cy="${n(cy)}" r="${n(r)}"`;
  }
  if (s.ring) {
    const [cx, cy, r1, r2] = s.ring;
    const c = (r) => `M${n(cx - r)} ${n(cy)}a${n(r)} ${n(r)} 0 1 0 ${n(2 * r)} 0a${n(r)} ${n(r)} 0 1 0 ${n(-2 * r)} 0Z`;
    return `<path fill-rule="evenodd" d="${c(r2)}${c(r1)}"`;
  }
  if (s.arc) {
    const [cx, cy, r1, r2, a0, a1] = s.arc;
    const large = a1 - a0 > 180 ? 1 : 0;
    const d = `M${pt(cx, cy, r2, a0)}A${n(r2)} ${n(r2)} 0 ${large} 1 ${pt(cx, cy, r2, a1)}` +
      `L${pt(cx, cy, r1, a1)}A${n(r1)} ${n(r1)} 0 ${large} 0 ${pt(cx, cy, r1, a0)}Z`;
    return `<path d="${d}"`;
  }
  if (s.poly) return `<path d="M${s.poly.map(([x, y]) => `${n(x)} ${n(y)}`).join('L')}Z"`;
  if (s.path) return `<path d="${s.path}"`;
  throw new Error(`unknown cover shape ${JSON.stringify(s)}`);
}

export function coverSvg(shapes, img) {
  return shapes.map((s) => {
    if (s.erase) return erase(img, s, colour(s.fill, img));
    const g = geometry(s, img);
    if (s.stroke) {
      return `${g} fill="none" stroke="${colour(s.stroke, img)}" stroke-width="${n(s.width ?? 1)}"/>`;
    }
    return `${g} fill="${colour(s.fill ?? s.of, img)}"/>`;
  }).join('');
}
