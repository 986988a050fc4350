// SPDX-License-Identifier: GPL-3.0-or-later
// Collision pieces of a state: 1 to 10 convex polygons of 3 to 7 points that together
// cover the opaque shape of its picture. The physics engine (Box2D) asserts on polygons
// that are not convex, have points that nearly coincide or lie on a line, or have almost
// no area, so every piece is cleaned and then validated by the same rules the engine
// applies, with margins for the smallest size a state is drawn at.
import { createRequire } from 'node:module';
import { distanceTo, fillConvex, fillHoles, outerContours, signedArea, SS } from './raster.mjs';

const require = createRequire(import.meta.url);
const decomp = require('poly-decomp');
const simplify = require('simplify-js');

export const MAX_PIECES = 10;
export const MAX_POINTS = 7;
export const MIN_EDGE_PX = 3; // shortest edge (picture pixels)
export const MIN_BULGE_PX = 0.75; // least distance of a point from the line through its neighbours
export const MIN_AREA_PX2 = 40; // smallest piece
export const MAX_EXCESS_PX = 3; // how far a piece may reach outside the picture's shape

const MAX_POCKET_PX = 800; // largest enclosed gap treated as part of the shape

const TOLERANCES = [0.7, 1, 1.4, 2, 2.8, 4, 5.5, 8];

// --- small geometry -----------------------------------------------------------------

const cross = (o, a, b) => (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
const dist = (a, b) => Math.hypot(a[0] - b[0], a[1] - b[1]);
export const area = (p) => Math.abs(signedArea(p));

export function hull(points) {
  const pts = points.slice().sort((a, b) => a[0] - b[0] || a[1] - b[1]);
  if (pts.length < 3) return pts;
  const lower = [];
  for (const p of pts) {
    while (lower.length >= 2 && cross(lower[lower.length - 2], lower[lower.length - 1], p) <= 0) lower.pop();
    lower.push(p);
  }
  const upper = [];
  for (let i = pts.length - 1; i >= 0; i--) {
    const p = pts[i];
    while (upper.length >= 2 && cross(upper[upper.length - 2], upper[upper.length - 1], p) <= 0) upper.pop();
    upper.push(p);
  }
  upper.pop();
  lower.pop();
  return lower.concat(upper); // positive orientation in the (x, y) formula of signedArea
}

function lineIntersect(a, b, c, d) {
  const r = [b[0] - a[0], b[1] - a[1]];
  const s = [d[0] - c[0], d[1] - c[1]];
  const den = r[0] * s[1] - r[1] * s[0];
  if (Math.abs(den) < 1e-9) return null;
  const t = ((c[0] - a[0]) * s[1] - (c[1] - a[1]) * s[0]) / den;
  return [a[0] + t * r[0], a[1] + t * r[1], t];
}

// Distance of b from the line through a and c.
const bulge = (a, b, c) => Math.abs(cross(a, b, c)) / Math.max(1e-9, dist(a, c));

// --- scoring on the pixel grid ---------------------------------------------------------

export function makeScorer(mask) {
  const { width, height, data } = mask;
  const W = width * SS, H = height * SS;
  const inMask = new Uint8Array(W * H);
  let maskSamples = 0;
  for (let sy = 0; sy < H; sy++) for (let sx = 0; sx < W; sx++) {
    const v = data[Math.floor(sy / SS) * width + Math.floor(sx / SS)];
    inMask[sy * W + sx] = v;
    maskSamples += v;
  }
  const outDist2 = distanceTo(mask, (v) => v === 1); // squared pixel distance to the shape
  const score = (pieces) => {
    const grid = fillConvex(width, height, pieces);
    let covered = 0, excess = 0, maxOut = 0;
    for (let i = 0; i < grid.length; i++) {
      if (!grid[i]) continue;
      if (inMask[i]) covered++;
      else {
        excess++;
        const sx = i % W, sy = (i - sx) / W;
        const d = outDist2[Math.floor(sy / SS) * width + Math.floor(sx / SS)];
        if (d > maxOut) maxOut = d;
      }
    }
    return {
      coverage: covered / maskSamples,
      excess: excess / maskSamples,
      maxExcessPx: Math.max(0, Math.sqrt(maxOut) - 0.5),
    };
  };
  // Samples of a triangle inside (or outside) the shape, for the cost of cutting or
  // extending a corner.
  const triangleCost = (a, b, c, outside) => {
    const x0 = Math.max(0, Math.floor(Math.min(a[0], b[0], c[0]) * SS));
    const x1 = Math.min(W - 1, Math.ceil(Math.max(a[0], b[0], c[0]) * SS));
    const y0 = Math.max(0, Math.floor(Math.min(a[1], b[1], c[1]) * SS));
    const y1 = Math.min(H - 1, Math.ceil(Math.max(a[1], b[1], c[1]) * SS));
    const o = signedArea([a, b, c]) >= 0 ? 1 : -1;
    let n = 0, far = 0;
    for (let sy = y0; sy <= y1; sy++) for (let sx = x0; sx <= x1; sx++) {
      const p = [(sx + 0.5) / SS, (sy + 0.5) / SS];
      if (o * cross(a, b, p) < 0 || o * cross(b, c, p) < 0 || o * cross(c, a, p) < 0) continue;
      const m = inMask[sy * W + sx];
      if (outside ? !m : m) n++;
      if (outside && !m) far = Math.max(far, outDist2[Math.floor(sy / SS) * width + Math.floor(sx / SS)]);
    }
    return { n, far: Math.sqrt(far) };
  };
  return { score, triangleCost, maskSamples, outDist2 };
}

// --- cleaning and capping one convex piece ----------------------------------------------

// Removes points that nearly coincide or nearly lie on a line; the piece stays convex
// and (positively) oriented.
export function tidy(p) {
  let pts = hull(p);
  let changed = true;
  while (changed && pts.length >= 3) {
    changed = false;
    for (let i = 0; i < pts.length && pts.length >= 3; i++) {
      const a = pts[(i + pts.length - 1) % pts.length], b = pts[i], c = pts[(i + 1) % pts.length];
      if (dist(a, b) < MIN_EDGE_PX || bulge(a, b, c) < MIN_BULGE_PX) {
        // Drop whichever of the two ends of the short edge loses less.
        if (dist(a, b) < MIN_EDGE_PX) {
          const a0 = pts[(i + pts.length - 2) % pts.length];
          const costA = Math.abs(cross(a0, a, b));
          const costB = Math.abs(cross(a, b, c));
          pts.splice(costA < costB ? (i + pts.length - 1) % pts.length : i, 1);
        } else pts.splice(i, 1);
        changed = true;
        break;
      }
    }
  }
  return pts;
}

// Brings a convex piece down to MAX_POINTS by cutting off a corner (loses a triangle of
// the shape) or removing an edge by extending its neighbours (adds a triangle outside),
// whichever costs fewer samples of the shape; extensions may not reach too far out.
function capPoints(p, scorer) {
  let pts = tidy(p);
  while (pts.length > MAX_POINTS) {
    const n = pts.length;
    let best = null;
    for (let i = 0; i < n; i++) {
      const a = pts[(i + n - 1) % n], b = pts[i], c = pts[(i + 1) % n];
      const cut = scorer.triangleCost(a, b, c, false).n;
      if (!best || cut < best.cost) best = { cost: cut, apply: () => pts.filter((_, k) => k !== i) };
      // Extend edges (a, b) and (d, c) past b and c to meet at x, replacing b and c.
      const d = pts[(i + 2) % n];
      const x = lineIntersect(a, b, d, c);
      const y = lineIntersect(d, c, a, b);
      if (x && y && x[2] > 1 && y[2] > 1) {
        const q = [x[0], x[1]];
        const t = scorer.triangleCost(b, q, c, true);
        if (t.far <= MAX_EXCESS_PX && t.n < best.cost) {
          const j = (i + 1) % n;
          best = { cost: t.n, apply: () => pts.map((v, k) => (k === i ? q : v)).filter((_, k) => k !== j) };
        }
      }
    }
    pts = tidy(best.apply());
  }
  return pts;
}

// --- the whole state ----------------------------------------------------------------------

function decompose(contours, tol) {
  const pieces = [];
  for (const c of contours) {
    if (Math.abs(signedArea(c)) < MIN_AREA_PX2) continue;
    let s = simplify(c.map(([x, y]) => ({ x, y })), tol, true).map((p) => [p.x, p.y]);
    if (s.length > 1 && s[0][0] === s[s.length - 1][0] && s[0][1] === s[s.length - 1][1]) s.pop();
    decomp.removeDuplicatePoints(s, 0.01);
    if (s.length < 3) continue;
    decomp.makeCCW(s);
    decomp.removeCollinearPoints(s, 0.001);
    if (s.length < 3 || Math.abs(signedArea(s)) < MIN_AREA_PX2) continue;
    if (!decomp.isSimple(s)) return null;
    const parts = decomp.quickDecomp(s);
    if (!parts || !parts.length) return null;
    for (const part of parts) pieces.push(part.map(([x, y]) => [x, y]));
  }
  return pieces;
}

function adjacent(p, q) {
  const slack = 1.5;
  let ax0 = Infinity, ay0 = Infinity, ax1 = -Infinity, ay1 = -Infinity;
  for (const [x, y] of p) { ax0 = Math.min(ax0, x); ay0 = Math.min(ay0, y); ax1 = Math.max(ax1, x); ay1 = Math.max(ay1, y); }
  for (const [x, y] of q) if (x >= ax0 - slack && x <= ax1 + slack && y >= ay0 - slack && y <= ay1 + slack) return true;
  let bx0 = Infinity, by0 = Infinity, bx1 = -Infinity, by1 = -Infinity;
  for (const [x, y] of q) { bx0 = Math.min(bx0, x); by0 = Math.min(by0, y); bx1 = Math.max(bx1, x); by1 = Math.max(by1, y); }
  for (const [x, y] of p) if (x >= bx0 - slack && x <= bx1 + slack && y >= by0 - slack && y <= by1 + slack) return true;
  return false;
}

// Reduces a set of pieces step by step (drop the piece whose loss is smallest, or merge
// two neighbours into their convex hull), recording every state from MAX_PIECES down.
function reduce(pieces, scorer) {
  let cur = pieces.map((p) => capPoints(p, scorer)).filter((p) => p.length >= 3 && area(p) >= MIN_AREA_PX2);
  const snapshots = [];
  const evalSet = (set) => ({ pieces: set, ...scorer.score(set) });
  let curScore = evalSet(cur);
  if (cur.length && cur.length <= MAX_PIECES) snapshots.push(curScore);
  while (cur.length > 1) {
    let best = null;
    const consider = (set) => {
      const s = evalSet(set);
      if (s.maxExcessPx > MAX_EXCESS_PX) return;
      const cost = (curScore.coverage - s.coverage) + (s.excess - curScore.excess);
      if (!best || cost < best.cost) best = { cost, s };
    };
    for (let i = 0; i < cur.length; i++) {
      consider(cur.filter((_, k) => k !== i));
      for (let j = i + 1; j < cur.length; j++) {
        if (!adjacent(cur[i], cur[j])) continue;
        const h = hull(cur[i].concat(cur[j]));
        if (area(h) > 1.6 * (area(cur[i]) + area(cur[j])) + 60) continue;
        const m = capPoints(h, scorer);
        if (m.length < 3) continue;
        consider(cur.filter((_, k) => k !== i && k !== j).concat([m]));
      }
    }
    if (!best) break;
    cur = best.s.pieces;
    curScore = best.s;
    if (cur.length <= MAX_PIECES) snapshots.push(curScore);
  }
  return snapshots;
}

// Collision pieces for the opaque mask of a picture. Picks, over all simplification
// tolerances and piece counts, the fewest pieces whose error (missed + excess) is within
// one point of the best result, and never below 95 % coverage when 95 % is reachable.
export function buildPieces(picMask) {
  // Small pockets of water shut in by the outline count as part of the shape: a body
  // that covers them is never noticed, a body with a hole cannot be built from pieces.
  const { mask, open } = fillHoles(picMask, MAX_POCKET_PX);
  if (open.length) throw new Error(`the picture has enclosed gaps of ${open.join(', ')} px that pieces cannot leave out`);
  const scorer = makeScorer(mask);
  const contours = outerContours(mask);
  const candidates = [];
  for (const tol of TOLERANCES) {
    const pieces = decompose(contours, tol);
    if (!pieces || !pieces.length) continue;
    // Start from many small pieces only when there are not too many of them; merging
    // hundreds is slow and never better than a coarser tolerance.
    if (pieces.length > 60) continue;
    for (const s of reduce(pieces, scorer)) candidates.push({ ...s, tol });
  }
  for (let i = candidates.length - 1; i >= 0; i--) if (candidates[i].maxExcessPx > MAX_EXCESS_PX) candidates.splice(i, 1);
  if (!candidates.length) throw new Error('no convex decomposition found');
  const err = (c) => (1 - c.coverage) + c.excess;
  const reach95 = candidates.some((c) => c.coverage >= 0.95);
  const pool = candidates.filter((c) => !reach95 || c.coverage >= 0.95);
  const bestErr = Math.min(...pool.map(err));
  const lean = pool.filter((c) => err(c) <= bestErr + 0.01);
  lean.sort((a, b) => a.pieces.length - b.pieces.length || err(a) - err(b));
  // Coverage is reported against the picture itself, pockets not counted as shape.
  const real = makeScorer(picMask).score(lean[0].pieces);
  return { ...lean[0], coverage: real.coverage, excessOverPockets: real.maxExcessPx, bestErr, candidates: candidates.length, pockets: mask.data.reduce((a, v) => a + v, 0) - picMask.data.reduce((a, v) => a + v, 0) };
}
