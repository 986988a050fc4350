// SPDX-License-Identifier: GPL-3.0-or-later
// Pixel-grid helpers for the state pictures: the opaque shape of a rendered picture, its
// boundary as polygons, distances to the shape, and filling convex pieces for scoring.
import { Resvg } from '@resvg/resvg-js';

// At its own size, or `zoom` times it.
export function renderSvg(svg, zoom = 1) {
  const fitTo = zoom === 1 ? { mode: 'original' } : { mode: 'zoom', value: zoom };
  const img = new Resvg(svg, { fitTo, font: { loadSystemFonts: false } }).render();
  return { width: img.width, height: img.height, pixels: img.pixels, png: img.asPng() };
}

// 1 where the picture's alpha is at least half, else 0.
export function alphaMask({ width, height, pixels }) {
  const m = new Uint8Array(width * height);
  for (let i = 0; i < m.length; i++) m[i] = pixels[i * 4 + 3] >= 128 ? 1 : 0;
  return { width, height, data: m };
}

export function maskArea(mask) {
  let n = 0;
  for (const v of mask.data) n += v;
  return n;
}

// Squared Euclidean distance transform (Felzenszwalb and Huttenlocher): for every pixel
// the squared distance in pixels to the nearest pixel where `isSeed` holds.
export function distanceTo(mask, isSeed) {
  const { width: w, height: h } = mask;
  const INF = 1e12;
  const f = new Float64Array(Math.max(w, h));
  const d = new Float64Array(Math.max(w, h));
  const v = new Int32Array(Math.max(w, h));
  const z = new Float64Array(Math.max(w, h) + 1);
  const out = new Float64Array(w * h);
  for (let i = 0; i < w * h; i++) out[i] = isSeed(mask.data[i]) ? 0 : INF;
  const pass = (n, get, set) => {
    for (let q = 0; q < n; q++) f[q] = get(q);
    let k = 0;
    v[0] = 0; z[0] = -INF; z[1] = INF;
    for (let q = 1; q < n; q++) {
      let s = (f[q] + q * q - (f[v[k]] + v[k] * v[k])) / (2 * q - 2 * v[k]);
      while (s <= z[k]) { k--; s = (f[q] + q * q - (f[v[k]] + v[k] * v[k])) / (2 * q - 2 * v[k]); }
      k++; v[k] = q; z[k] = s; z[k + 1] = INF;
    }
    k = 0;
    for (let q = 0; q < n; q++) {
      while (z[k + 1] < q) k++;
      d[q] = (q - v[k]) ** 2 + f[v[k]];
    }
    for (let q = 0; q < n; q++) set(q, d[q]);
  };
  for (let x = 0; x < w; x++) pass(h, (y) => out[y * w + x], (y, val) => { out[y * w + x] = val; });
  for (let y = 0; y < h; y++) pass(w, (x) => out[y * w + x], (x, val) => { out[y * w + x] = val; });
  return out;
}

// Outer boundaries of the mask as closed polygons in pixel coordinates (pixel (i, j)
// covers [i, i+1] x [j, j+1]). Pixels that touch only at a corner belong to one shape.
export function outerContours(mask) {
  const { width: w, height: h, data } = mask;
  const at = (x, y) => (x >= 0 && y >= 0 && x < w && y < h ? data[y * w + x] : 0);
  // Directed boundary edges with the shape on the left (y down: clockwise on screen is
  // counter-clockwise in maths terms; we only need consistency).
  const next = new Map();
  const key = (x, y) => y * (w + 2) + x;
  const add = (ax, ay, bx, by) => {
    const k = key(ax, ay);
    if (!next.has(k)) next.set(k, []);
    next.get(k).push([bx, by]);
  };
  for (let y = 0; y < h; y++) for (let x = 0; x < w; x++) {
    if (!at(x, y)) continue;
    if (!at(x, y - 1)) add(x, y, x + 1, y);
    if (!at(x + 1, y)) add(x + 1, y, x + 1, y + 1);
    if (!at(x, y + 1)) add(x + 1, y + 1, x, y + 1);
    if (!at(x - 1, y)) add(x, y + 1, x, y);
  }
  const loops = [];
  const take = (k, pick) => {
    const outs = next.get(k);
    const [bx, by] = outs.splice(pick, 1)[0];
    if (!outs.length) next.delete(k);
    return [bx, by];
  };
  while (next.size) {
    const k0 = next.keys().next().value;
    const sx = k0 % (w + 2), sy = Math.floor(k0 / (w + 2));
    let [cx, cy] = take(k0, 0);
    let dx = cx - sx, dy = cy - sy;
    const loop = [[sx, sy]];
    while (!(cx === sx && cy === sy)) {
      loop.push([cx, cy]);
      const k = key(cx, cy);
      const outs = next.get(k);
      if (!outs) throw new Error('open boundary while tracing a picture outline');
      let pick = 0;
      if (outs.length > 1) {
        // Two ways on at a corner where diagonal pixels meet: the left turn (on screen)
        // keeps the two pixels in one shape.
        const want = [[dy, -dx], [dx, dy], [-dy, dx]];
        search: for (const [wx, wy] of want) {
          for (let i = 0; i < outs.length; i++) {
            if (outs[i][0] - cx === wx && outs[i][1] - cy === wy) { pick = i; break search; }
          }
        }
      }
      const [bx, by] = take(k, pick);
      dx = bx - cx; dy = by - cy;
      cx = bx; cy = by;
    }
    loops.push(loop);
  }
  // Keep the outer boundaries: with the shape on the left of each edge in y-down
  // coordinates, an outer loop has positive signed area in the (x, y) formula below.
  return loops
    .map((l) => dropStraight(l))
    .filter((l) => l.length >= 3 && signedArea(l) > 0);
}

function dropStraight(l) {
  const out = [];
  for (let i = 0; i < l.length; i++) {
    const a = l[(i + l.length - 1) % l.length], b = l[i], c = l[(i + 1) % l.length];
    if ((b[0] - a[0]) * (c[1] - b[1]) - (b[1] - a[1]) * (c[0] - b[0]) !== 0) out.push(b);
  }
  return out;
}

export function signedArea(r) {
  let a = 0;
  for (let i = 0, j = r.length - 1; i < r.length; j = i++) a += r[j][0] * r[i][1] - r[i][0] * r[j][1];
  return a / 2;
}

// Fills convex polygons (pixel coordinates) into a coverage grid sampled SS x SS per pixel.
// Returns per-sample counts of how many pieces cover it.
export const SS = 2;
export function fillConvex(width, height, polys) {
  const W = width * SS, H = height * SS;
  const grid = new Uint8Array(W * H);
  for (const p of polys) {
    let y0 = Infinity, y1 = -Infinity;
    for (const [, y] of p) { y0 = Math.min(y0, y); y1 = Math.max(y1, y); }
    const ys = Math.max(0, Math.floor(y0 * SS)), ye = Math.min(H - 1, Math.ceil(y1 * SS));
    for (let sy = ys; sy <= ye; sy++) {
      const y = (sy + 0.5) / SS;
      let xa = Infinity, xb = -Infinity;
      for (let i = 0; i < p.length; i++) {
        const [ax, ay] = p[i], [bx, by] = p[(i + 1) % p.length];
        if ((ay <= y && by > y) || (by <= y && ay > y)) {
          const x = ax + ((y - ay) * (bx - ax)) / (by - ay);
          xa = Math.min(xa, x); xb = Math.max(xb, x);
        }
      }
      if (xa > xb) continue;
      const xs = Math.max(0, Math.ceil(xa * SS - 0.5)), xe = Math.min(W - 1, Math.floor(xb * SS - 0.5));
      for (let sx = xs; sx <= xe; sx++) grid[sy * W + sx]++;
    }
  }
  return grid;
}

// Summed-area table of a 0/1 mask, for "is this rectangle entirely inside" tests.
export function summedArea(mask) {
  const { width: w, height: h, data } = mask;
  const s = new Int32Array((w + 1) * (h + 1));
  for (let y = 0; y < h; y++) {
    let row = 0;
    for (let x = 0; x < w; x++) {
      row += data[y * w + x];
      s[(y + 1) * (w + 1) + x + 1] = s[y * (w + 1) + x + 1] + row;
    }
  }
  return {
    // Sum over pixels [x0, x1) x [y0, y1), clipped to the grid.
    sum(x0, y0, x1, y1) {
      x0 = Math.max(0, Math.min(w, x0)); x1 = Math.max(0, Math.min(w, x1));
      y0 = Math.max(0, Math.min(h, y0)); y1 = Math.max(0, Math.min(h, y1));
      return s[y1 * (w + 1) + x1] - s[y0 * (w + 1) + x1] - s[y1 * (w + 1) + x0] + s[y0 * (w + 1) + x0];
    },
  };
}

// The mask with its enclosed transparent pockets (water shut in by islands and their
// outlines) filled when they are smaller than maxHole pixels. Returns the filled mask
// and the sizes of the pockets left open.
export function fillHoles(mask, maxHole) {
  const { width: w, height: h, data } = mask;
  const seen = new Uint8Array(w * h);
  const out = Uint8Array.from(data);
  const open = [];
  const flood = (start) => {
    const stack = [start];
    const cells = [];
    seen[start] = 1;
    let border = false;
    while (stack.length) {
      const i = stack.pop();
      cells.push(i);
      const x = i % w, y = (i - x) / w;
      if (x === 0 || y === 0 || x === w - 1 || y === h - 1) border = true;
      for (const [nx, ny] of [[x + 1, y], [x - 1, y], [x, y + 1], [x, y - 1]]) {
        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
        const j = ny * w + nx;
        if (!seen[j] && !data[j]) { seen[j] = 1; stack.push(j); }
      }
    }
    return { cells, border };
  };
  for (let i = 0; i < w * h; i++) {
    if (data[i] || seen[i]) continue;
    const { cells, border } = flood(i);
    if (border) continue;
    if (cells.length <= maxHole) for (const c of cells) out[c] = 1;
    else open.push(cells.length);
  }
  return { mask: { width: w, height: h, data: out }, open };
}
