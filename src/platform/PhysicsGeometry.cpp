// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PhysicsGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace platform::physics {
namespace {

struct D2 {
  double x, y;
};
D2 ToD(Vec2 v) { return {v.x, v.y}; }
D2 Sub(D2 a, D2 b) { return {a.x - b.x, a.y - b.y}; }
double Cross(D2 a, D2 b) { return a.x * b.y - a.y * b.x; }
double Len(D2 a) { return std::sqrt(a.x * a.x + a.y * a.y); }
double Dist(Vec2 a, Vec2 b) { return Len(Sub(ToD(a), ToD(b))); }
bool Finite(Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::fabs(v.x) <= kMaxCoordinate &&
         std::fabs(v.y) <= kMaxCoordinate;
}

// Distance of p from the line through a and b (b != a).
double LineDistance(Vec2 a, Vec2 b, Vec2 p) {
  const D2 ab = Sub(ToD(b), ToD(a));
  const double l = Len(ab);
  return l > 0 ? std::fabs(Cross(ab, Sub(ToD(p), ToD(a)))) / l : Dist(a, p);
}

// Rings bigger than this are not triangulated (ear clipping is cubic); their hull is used.
constexpr std::size_t kMaxTriangulatedPoints = 128;

// The vertex count Box2D 2.4.1's b2PolygonShape::Set keeps from these points: its weld
// (half a linear slop) and its gift-wrapping hull, in float exactly as it does them. -1 when
// the wrap would not close within the point count (Box2D would assert).
int Box2DHullCount(const Ring& vs) {
  constexpr float kWeld = 0.5f * 0.005f;
  const int count = std::min<int>(static_cast<int>(vs.size()), kMaxPolygonPoints);
  Vec2 ps[kMaxPolygonPoints];
  int n = 0;
  for (int i = 0; i < count; ++i) {
    bool unique = true;
    for (int j = 0; j < n; ++j) {
      const float dx = vs[i].x - ps[j].x, dy = vs[i].y - ps[j].y;
      if (dx * dx + dy * dy < kWeld * kWeld) {
        unique = false;
        break;
      }
    }
    if (unique) ps[n++] = vs[i];
  }
  if (n < 3) return n;
  int i0 = 0;
  float x0 = ps[0].x;
  for (int i = 1; i < n; ++i) {
    const float x = ps[i].x;
    if (x > x0 || (x == x0 && ps[i].y < ps[i0].y)) {
      i0 = i;
      x0 = x;
    }
  }
  int hull[kMaxPolygonPoints];
  int m = 0, ih = i0;
  for (;;) {
    if (m >= n) return -1;
    hull[m] = ih;
    int ie = 0;
    for (int j = 1; j < n; ++j) {
      if (ie == ih) {
        ie = j;
        continue;
      }
      const float rx = ps[ie].x - ps[hull[m]].x, ry = ps[ie].y - ps[hull[m]].y;
      const float vx = ps[j].x - ps[hull[m]].x, vy = ps[j].y - ps[hull[m]].y;
      const float c = rx * vy - ry * vx;
      if (c < 0.0f) ie = j;
      if (c == 0.0f && vx * vx + vy * vy > rx * rx + ry * ry) ie = j;
    }
    ++m;
    ih = ie;
    if (ie == i0) break;
  }
  // Box2D then needs non-zero edges and a positive centroid area (both in float).
  float area = 0;
  for (int i = 0; i < m; ++i) {
    const Vec2 a = ps[hull[i]], b = ps[hull[(i + 1) % m]];
    const float ex = b.x - a.x, ey = b.y - a.y;
    if (ex * ex + ey * ey <= 1.1920929e-7f * 1.1920929e-7f) return -1;
    const Vec2 o = ps[hull[0]];
    area += 0.5f * ((a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x));
  }
  if (area <= 1.1920929e-7f) return -1;
  return m;
}

bool PointInTriangle(D2 p, D2 a, D2 b, D2 c) {
  // Inclusive: a point on an edge blocks the ear, which keeps pieces from overlapping.
  return Cross(Sub(b, a), Sub(p, a)) >= 0 && Cross(Sub(c, b), Sub(p, b)) >= 0 &&
         Cross(Sub(a, c), Sub(p, c)) >= 0;
}

// Ear clipping of a clean counter-clockwise ring; false when no ear can be found.
bool Triangulate(const Ring& r, std::vector<std::vector<int>>& tris) {
  std::vector<int> idx(r.size());
  std::iota(idx.begin(), idx.end(), 0);
  while (idx.size() > 3) {
    const std::size_t m = idx.size();
    bool clipped = false;
    for (std::size_t k = 0; k < m; ++k) {
      const int ia = idx[(k + m - 1) % m], ib = idx[k], ic = idx[(k + 1) % m];
      const D2 a = ToD(r[ia]), b = ToD(r[ib]), c = ToD(r[ic]);
      const D2 ab = Sub(b, a), bc = Sub(c, b);
      const double cr = Cross(ab, bc);
      if (cr <= 1e-12 * Len(ab) * Len(bc)) {
        if (std::fabs(cr) <= 1e-12 * Len(ab) * Len(bc)) {
          // A straight vertex left behind by earlier ears: it encloses nothing, drop it.
          idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(k));
          clipped = true;
          break;
        }
        continue;  // reflex
      }
      bool blocked = false;
      for (int j : idx) {
        if (j == ia || j == ib || j == ic) continue;
        if (PointInTriangle(ToD(r[j]), a, b, c)) {
          blocked = true;
          break;
        }
      }
      if (blocked) continue;
      tris.push_back({ia, ib, ic});
      idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(k));
      clipped = true;
      break;
    }
    if (!clipped) return false;
  }
  if (idx.size() == 3) {
    const D2 a = ToD(r[idx[0]]), b = ToD(r[idx[1]]), c = ToD(r[idx[2]]);
    if (Cross(Sub(b, a), Sub(c, b)) > 0) tris.push_back({idx[0], idx[1], idx[2]});
  }
  return true;
}

bool IsConvexIndices(const Ring& r, const std::vector<int>& poly) {
  const std::size_t n = poly.size();
  for (std::size_t i = 0; i < n; ++i) {
    const D2 a = ToD(r[poly[(i + n - 1) % n]]), b = ToD(r[poly[i]]), c = ToD(r[poly[(i + 1) % n]]);
    const D2 ab = Sub(b, a), bc = Sub(c, b);
    if (Cross(ab, bc) < -1e-9 * Len(ab) * Len(bc)) return false;
  }
  return true;
}

// Hertel-Mehlhorn: removes diagonals between triangles while the union stays convex and within
// Box2D's point limit.
std::vector<std::vector<int>> MergeConvex(const Ring& r, std::vector<std::vector<int>> polys) {
  bool merged = true;
  while (merged) {
    merged = false;
    for (std::size_t p = 0; p < polys.size() && !merged; ++p) {
      for (std::size_t q = p + 1; q < polys.size() && !merged; ++q) {
        const auto& P = polys[p];
        const auto& Q = polys[q];
        if (P.size() + Q.size() - 2 > static_cast<std::size_t>(kMaxPolygonPoints)) continue;
        // A shared edge runs a -> b in P and b -> a in Q.
        for (std::size_t i = 0; i < P.size() && !merged; ++i) {
          const int a = P[i], b = P[(i + 1) % P.size()];
          for (std::size_t j = 0; j < Q.size(); ++j) {
            if (Q[j] != b || Q[(j + 1) % Q.size()] != a) continue;
            std::vector<int> u;
            for (std::size_t k = 0; k < P.size(); ++k) u.push_back(P[(i + 1 + k) % P.size()]);  // b .. a
            for (std::size_t k = 2; k < Q.size(); ++k) u.push_back(Q[(j + k) % Q.size()]);      // after a .. before b
            if (IsConvexIndices(r, u)) {
              polys[p] = std::move(u);
              polys.erase(polys.begin() + static_cast<std::ptrdiff_t>(q));
              merged = true;
            }
            break;
          }
        }
      }
    }
  }
  return polys;
}

// Splits a convex ring of more than eight points into fans around its first point.
std::vector<Ring> FanSplit(const Ring& convex) {
  if (convex.size() <= static_cast<std::size_t>(kMaxPolygonPoints)) return {convex};
  std::vector<Ring> out;
  std::size_t start = 1;
  while (start + 1 < convex.size()) {
    const std::size_t end = std::min(start + kMaxPolygonPoints - 2, convex.size() - 1);
    Ring piece{convex[0]};
    for (std::size_t k = start; k <= end; ++k) piece.push_back(convex[k]);
    out.push_back(std::move(piece));
    start = end;
  }
  return out;
}

void AddSafePieces(const Ring& candidate, const GeometryTolerance& tol, std::vector<Ring>& out) {
  Ring clean = CleanRing(candidate, tol);
  if (clean.size() < 3) return;
  if (!IsConvex(clean)) clean = ConvexHull(clean, tol);
  for (Ring& piece : FanSplit(clean)) {
    Ring p = CleanRing(piece, tol);
    if (IsSafeConvexPiece(p, tol)) out.push_back(std::move(p));
  }
}

}  // namespace

double SignedArea2(const Ring& r) {
  double a = 0;
  const std::size_t n = r.size();
  if (n < 3) return 0;
  const D2 o = ToD(r[0]);
  for (std::size_t i = 1; i + 1 < n; ++i) a += Cross(Sub(ToD(r[i]), o), Sub(ToD(r[i + 1]), o));
  return a;
}

Ring CleanRing(const Ring& in, const GeometryTolerance& tol) {
  Ring r;
  r.reserve(in.size());
  for (const Vec2& p : in)
    if (Finite(p)) r.push_back(p);
  const double weld = tol.weld;
  bool changed = true;
  while (changed && r.size() >= 3) {
    changed = false;
    // Coincident neighbours (the ring is closed: the last point neighbours the first).
    for (std::size_t i = 0; r.size() >= 2 && i < r.size();) {
      const std::size_t next = (i + 1) % r.size();
      if (next != i && Dist(r[i], r[next]) < weld) {
        r.erase(r.begin() + static_cast<std::ptrdiff_t>(next));
        changed = true;
        if (next < i) --i;
      } else {
        ++i;
      }
    }
    if (r.size() < 3) break;
    // Spikes (neighbours that meet) and points on the line through their neighbours.
    for (std::size_t i = 0; r.size() >= 3 && i < r.size();) {
      const std::size_t n = r.size();
      const Vec2 prev = r[(i + n - 1) % n], next = r[(i + 1) % n];
      if (Dist(prev, next) < weld || LineDistance(prev, next, r[i]) < weld) {
        r.erase(r.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
      } else {
        ++i;
      }
    }
  }
  if (r.size() < 3) return {};
  const double a2 = SignedArea2(r);
  if (!(std::fabs(a2) >= 2.0 * tol.minArea)) return {};
  if (a2 < 0) std::reverse(r.begin(), r.end());
  return r;
}

Ring ConvexHull(const Ring& points, const GeometryTolerance& tol) {
  Ring p;
  for (const Vec2& v : points)
    if (Finite(v)) p.push_back(v);
  if (p.size() < 3) return {};
  std::sort(p.begin(), p.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  Ring h(2 * p.size());
  std::size_t k = 0;
  auto turn = [](Vec2 o, Vec2 a, Vec2 b) { return Cross(Sub(ToD(a), ToD(o)), Sub(ToD(b), ToD(o))); };
  for (std::size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && turn(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  for (std::size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && turn(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
    h[k++] = p[i - 1];
  }
  h.resize(k > 0 ? k - 1 : 0);
  return CleanRing(h, tol);
}

bool IsConvex(const Ring& r) {
  const std::size_t n = r.size();
  if (n < 3) return false;
  for (std::size_t i = 0; i < n; ++i) {
    const D2 a = ToD(r[(i + n - 1) % n]), b = ToD(r[i]), c = ToD(r[(i + 1) % n]);
    if (Cross(Sub(b, a), Sub(c, b)) <= 0) return false;
  }
  // Convex turns everywhere and a total turn of one circle (not a star that winds twice).
  double turn = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const D2 a = ToD(r[(i + n - 1) % n]), b = ToD(r[i]), c = ToD(r[(i + 1) % n]);
    const D2 e1 = Sub(b, a), e2 = Sub(c, b);
    turn += std::atan2(Cross(e1, e2), e1.x * e2.x + e1.y * e2.y);
  }
  return std::fabs(turn - 2 * 3.14159265358979) < 1e-3;
}

bool IsSafeConvexPiece(const Ring& piece, const GeometryTolerance& tol) {
  const std::size_t n = piece.size();
  if (n < 3 || n > static_cast<std::size_t>(kMaxPolygonPoints)) return false;
  for (const Vec2& v : piece)
    if (!Finite(v)) return false;
  if (!(SignedArea2(piece) >= 2.0 * tol.minArea)) return false;
  if (!IsConvex(piece)) return false;
  const double margin = 0.99 * tol.weld;
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = i + 1; j < n; ++j)
      if (Dist(piece[i], piece[j]) < margin) return false;
    if (LineDistance(piece[(i + n - 1) % n], piece[(i + 1) % n], piece[i]) < margin) return false;
  }
  return Box2DHullCount(piece) == static_cast<int>(n);
}

std::vector<Ring> ConvexPieces(const Ring& outline, const GeometryTolerance& tol) {
  std::vector<Ring> out;
  const Ring r = CleanRing(outline, tol);
  if (r.size() < 3) return out;
  if (IsConvex(r)) {
    AddSafePieces(r, tol, out);
    return out;
  }
  std::vector<std::vector<int>> tris;
  if (r.size() > kMaxTriangulatedPoints || !Triangulate(r, tris)) {
    AddSafePieces(ConvexHull(r, tol), tol, out);
    return out;
  }
  for (const auto& poly : MergeConvex(r, std::move(tris))) {
    Ring piece;
    for (int i : poly) piece.push_back(r[i]);
    AddSafePieces(piece, tol, out);
  }
  return out;
}

MassProperties PolygonMass(const Ring& v, double density) {
  MassProperties m;
  const std::size_t n = v.size();
  if (n < 3) return m;
  const D2 s = ToD(v[0]);
  double area = 0, cx = 0, cy = 0, I = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const D2 e1 = Sub(ToD(v[i]), s), e2 = Sub(ToD(v[(i + 1) % n]), s);
    const double D = Cross(e1, e2);
    const double tri = 0.5 * D;
    area += tri;
    cx += tri * (e1.x + e2.x) / 3.0;
    cy += tri * (e1.y + e2.y) / 3.0;
    const double ix2 = e1.x * e1.x + e2.x * e1.x + e2.x * e2.x;
    const double iy2 = e1.y * e1.y + e2.y * e1.y + e2.y * e2.y;
    I += (0.25 / 3.0 * D) * (ix2 + iy2);
  }
  if (area <= 0) return m;
  m.mass = density * area;
  cx /= area;
  cy /= area;
  const double wx = cx + s.x, wy = cy + s.y;
  m.center = {static_cast<float>(wx), static_cast<float>(wy)};
  // I is about s; move it to the centroid, then to the origin.
  m.inertia = density * I + m.mass * ((wx * wx + wy * wy) - (cx * cx + cy * cy));
  return m;
}

MassProperties CircleMass(Vec2 c, float radius, double density) {
  MassProperties m;
  const double r = radius;
  m.mass = density * 3.14159265358979 * r * r;
  m.center = c;
  m.inertia = m.mass * (0.5 * r * r + double(c.x) * c.x + double(c.y) * c.y);
  return m;
}

MassProperties Combine(const MassProperties& a, const MassProperties& b) {
  MassProperties m;
  m.mass = a.mass + b.mass;
  if (m.mass > 0) {
    m.center = {static_cast<float>((a.mass * a.center.x + b.mass * b.center.x) / m.mass),
                static_cast<float>((a.mass * a.center.y + b.mass * b.center.y) / m.mass)};
  }
  m.inertia = a.inertia + b.inertia;
  return m;
}

}  // namespace platform::physics
