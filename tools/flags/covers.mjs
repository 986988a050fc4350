// Turns the cover shapes of hide.mjs into SVG. Shapes are in 1x picture pixels:
//   { rect: [x, y, w, h], r }            rectangle, optional corner radius
//   { ellipse: [cx, cy, rx, ry] }
//   { ring: [cx, cy, r1, r2] }           the band between two circles
//   { arc: [cx, cy, r1, r2, a0, a1] }    part of such a band, angles in degrees clockwise
//                                        from straight up, a0 < a1 (may pass 360)
//   { poly: [[x, y], ...] }
//   { path: 'd' }
//   { circle: [cx, cy, r] }
// Each has a fill, or a stroke and width for redrawn lines. A colour is '#rrggbb' or
// [x, y]: the colour of the flag itself at that pixel, so that covers match the field.
import { sample } from './lib.mjs';

const n = (v) => String(Math.round(v * 100) / 100);

function pt(cx, cy, r, deg) {
  const a = (deg * Math.PI) / 180;
  return `${n(cx + r * Math.sin(a))} ${n(cy - r * Math.cos(a))}`;
}

function colour(c, img) {
  if (Array.isArray(c)) return sample(img, c[0], c[1]);
  return c;
}

function geometry(s) {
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
    const g = geometry(s);
    if (s.stroke) {
      return `${g} fill="none" stroke="${colour(s.stroke, img)}" stroke-width="${n(s.width ?? 1)}"/>`;
    }
    return `${g} fill="${colour(s.fill, img)}"/>`;
  }).join('');
}
