// SPDX-License-Identifier: GPL-3.0-or-later
// Shape preparation for Box2D (platform/PhysicsGeometry): any ring of points, concave,
// self-crossing, degenerate or far out, splits into pieces that the real b2PolygonShape::Set
// takes as they are. Box2D is built with its assertions on, so a piece it would reject stops
// the run. The first byte picks how the rest is read as points, so that both ordinary outlines
// and edge cases (points a weld apart, near-collinear runs, infinities) are reached.
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "platform/PhysicsGeometry.h"

namespace pg = platform::physics;

namespace {

pg::Ring ReadRing(const std::uint8_t* data, std::size_t size) {
  pg::Ring ring;
  if (size < 1) return ring;
  const int mode = data[0] % 5;
  ++data;
  --size;
  auto i16 = [&](std::size_t at) { return static_cast<std::int16_t>(data[at] | (data[at + 1] << 8)); };
  switch (mode) {
    case 0:  // centi-units up to about ±327: ordinary outlines
    case 1:  // thousandths: shapes a few welds across
    case 2:  // whole units up to 32767, some beyond the coordinate cap
      for (std::size_t i = 0; i + 4 <= size; i += 4) {
        const float s = mode == 0 ? 0.01f : mode == 1 ? 0.001f : 4.0f;
        ring.push_back({i16(i) * s, i16(i + 2) * s});
      }
      break;
    case 3:  // signed bytes on a grid a weld wide: collinear and coincident points
      for (std::size_t i = 0; i + 2 <= size; i += 2)
        ring.push_back({static_cast<std::int8_t>(data[i]) * 0.005f, static_cast<std::int8_t>(data[i + 1]) * 0.005f});
      break;
    default:  // raw floats, non-finite ones included
      for (std::size_t i = 0; i + 8 <= size; i += 8) {
        float x, y;
        std::memcpy(&x, data + i, 4);
        std::memcpy(&y, data + i + 4, 4);
        ring.push_back({x, y});
      }
      break;
  }
  return ring;
}

double Cross(platform::Vec2 o, platform::Vec2 a, platform::Vec2 b) {
  return (double(a.x) - o.x) * (double(b.y) - o.y) - (double(a.y) - o.y) * (double(b.x) - o.x);
}

// Segments ab and cd share a point (touching counts).
bool SegmentsMeet(platform::Vec2 a, platform::Vec2 b, platform::Vec2 c, platform::Vec2 d) {
  const double d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
  auto on = [](platform::Vec2 p, platform::Vec2 q, platform::Vec2 r, double cr) {
    return cr == 0 && std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) && std::min(p.y, q.y) <= r.y &&
           r.y <= std::max(p.y, q.y);
  };
  return on(c, d, a, d1) || on(c, d, b, d2) || on(a, b, c, d3) || on(a, b, d, d4);
}

// No edge meets another except its two neighbours at their shared corners.
bool IsSimple(const pg::Ring& r) {
  const std::size_t n = r.size();
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i + 1; j < n; ++j) {
      if (j == i + 1 || (i == 0 && j == n - 1)) continue;
      if (SegmentsMeet(r[i], r[(i + 1) % n], r[j], r[(j + 1) % n])) return false;
    }
  return true;
}

std::string Describe(const pg::Ring& r) {
  std::string s;
  char buf[64];
  for (const auto& p : r) {
    std::snprintf(buf, sizeof buf, "(%.9g, %.9g) ", p.x, p.y);
    s += buf;
  }
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return 0;
  const pg::Ring ring = ReadRing(data, size);
  const std::vector<pg::Ring> pieces = pg::ConvexPieces(ring);
  double pieceArea = 0;
  for (const pg::Ring& piece : pieces) {
    const int n = static_cast<int>(piece.size());
    FUZZ_CHECK(n >= 3 && n <= pg::kMaxPolygonPoints, "a piece of " + std::to_string(n) + " points");
    FUZZ_CHECK(pg::IsSafeConvexPiece(piece), "a piece that fails its own check: " + Describe(piece));
    for (int i = 0; i < n; ++i) {
      const auto& p = piece[static_cast<std::size_t>(i)];
      FUZZ_CHECK(std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= pg::kMaxCoordinate &&
                     std::fabs(p.y) <= pg::kMaxCoordinate,
                 "a point out of range: " + Describe(piece));
      FUZZ_CHECK(Cross(piece[static_cast<std::size_t>((i + n - 1) % n)], p, piece[static_cast<std::size_t>((i + 1) % n)]) > 0,
                 "not strictly convex counter-clockwise: " + Describe(piece));
    }
    // The real thing: Box2D aborts here on anything it cannot take.
    b2Vec2 vs[b2_maxPolygonVertices];
    for (int i = 0; i < n; ++i) vs[i].Set(piece[static_cast<std::size_t>(i)].x, piece[static_cast<std::size_t>(i)].y);
    b2PolygonShape shape;
    shape.Set(vs, n);
    FUZZ_CHECK(shape.m_count == n, "Box2D kept " + std::to_string(shape.m_count) + " of " + Describe(piece));
    FUZZ_CHECK(std::isfinite(shape.m_centroid.x) && std::isfinite(shape.m_centroid.y), "centroid not finite");
    for (int i = 0; i < n; ++i)
      FUZZ_CHECK(std::fabs(shape.m_normals[i].Length() - 1.0f) < 1e-3f, "edge normal not unit: " + Describe(piece));
    const pg::MassProperties m = pg::PolygonMass(piece, 1.0);
    FUZZ_CHECK(m.mass > 0 && std::isfinite(m.inertia) && std::isfinite(m.center.x) && std::isfinite(m.center.y),
               "no usable mass: " + Describe(piece));
    pieceArea += m.mass;
  }
  // For a simple outline (no two edges meet but neighbours), the pieces cover it: their area
  // is the outline's, up to what cleaning may shave off or fill in along the edges.
  const pg::Ring clean = pg::CleanRing(ring);
  if (clean.size() >= 3 && clean.size() <= 128 && IsSimple(clean)) {
    double perimeter = 0;
    for (std::size_t i = 0; i < clean.size(); ++i) {
      const auto& a = clean[i];
      const auto& b = clean[(i + 1) % clean.size()];
      perimeter += std::hypot(double(b.x) - a.x, double(b.y) - a.y);
    }
    const double area = 0.5 * pg::SignedArea2(clean);
    const double slack = 0.02 * perimeter + 1e-3 + 1e-5 * area;
    FUZZ_CHECK(std::fabs(pieceArea - area) <= slack,
               "pieces cover " + std::to_string(pieceArea) + " of an outline of " + std::to_string(area) + ": " +
                   Describe(clean));
  }
  return 0;
}
