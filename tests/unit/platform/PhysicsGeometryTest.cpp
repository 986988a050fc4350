// SPDX-License-Identifier: GPL-3.0-or-later
// Outline preparation for Box2D: bad outlines are cleaned or dropped, concave ones split into
// convex pieces Box2D accepts, and the mass properties come out right.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/PhysicsGeometry.h"

namespace {

using platform::Vec2;
using platform::physics::Ring;
namespace ph = platform::physics;

double Area(const Ring& r) { return 0.5 * ph::SignedArea2(r); }

Ring Circle(int n, float radius, Vec2 c = {}) {
  Ring r;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * 3.14159265358979 * i / n;
    r.push_back({c.x + radius * static_cast<float>(std::cos(a)), c.y + radius * static_cast<float>(std::sin(a))});
  }
  return r;
}

Ring Star(int tips, float outer, float inner) {
  Ring r;
  for (int i = 0; i < 2 * tips; ++i) {
    const double a = 3.14159265358979 * i / tips;
    const float rad = i % 2 ? inner : outer;
    r.push_back({rad * static_cast<float>(std::cos(a)), rad * static_cast<float>(std::sin(a))});
  }
  return r;
}

Ring Reversed(Ring r) {
  std::reverse(r.begin(), r.end());
  return r;
}

struct OutlineCase {
  std::string name;
  Ring points;
  double area;     // expected total area of the pieces; < 0: nothing usable, no pieces
  double areaTol;  // absolute
};

std::vector<OutlineCase> Cases() {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  Ring bigCircle = Circle(1000, 2.0f);
  Ring comb;  // a comb with 6 teeth: deeply concave, 26 points
  for (int t = 0; t < 6; ++t) {
    const float x = t * 1.0f;
    comb.push_back({x, 0});
    comb.push_back({x + 0.5f, 0});
    comb.push_back({x + 0.5f, -2});
    comb.push_back({x + 1.0f, -2});
  }
  comb.push_back({6, 1});
  comb.push_back({0, 1});
  // The comb's area: the spine 6 x 1 plus six teeth 0.5 x 2 = 12.
  return {
      {"empty", {}, -1, 0},
      {"two points", {{0, 0}, {1, 1}}, -1, 0},
      {"all collinear", {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}, -1, 0},
      {"all the same point", {{1, 1}, {1, 1}, {1, 1}, {1, 1}}, -1, 0},
      {"nearly collinear", {{0, 0}, {1, 0.001f}, {2, 0}}, -1, 0},
      {"tiny triangle", {{0, 0}, {0.001f, 0}, {0, 0.001f}}, -1, 0},
      {"square with duplicates", {{0, 0}, {0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 1}, {0, 0}}, 1, 1e-6},
      {"square with near-coincident points", {{0, 0}, {0.001f, 0.0005f}, {1, 0}, {1, 1}, {0.9995f, 1.0008f}, {0, 1}}, 1, 2e-3},
      {"clockwise square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 1, 1e-6},
      {"square with collinear midpoints", {{0, 0}, {0.5f, 0}, {1, 0}, {1, 0.5f}, {1, 1}, {0, 1}}, 1, 1e-6},
      {"concave L", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 3, 1e-5},
      {"clockwise L", Reversed({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}), 3, 1e-5},
      {"ten-point star", Star(5, 2.0f, 0.8f), 5 * 2.0 * 0.8 * std::sin(3.14159265358979 / 5), 1e-4},
      {"20-gon (more than 8 points)", Circle(20, 1.0f), 10 * std::sin(2 * 3.14159265358979 / 20), 1e-4},
      {"1000-point circle", bigCircle, Area(ph::CleanRing(bigCircle)), 2e-3},
      {"comb of 26 points", comb, 12, 1e-4},
      {"spike out and back", {{0, 0}, {1, 0}, {1, 1}, {3, 1.0005f}, {1, 1.001f}, {0, 1}}, 1, 5e-3},
      {"thin rhombus sliver", {{0, 0}, {1, 0.001f}, {2, 0}, {1, -0.001f}}, -1, 0},
      {"NaN and infinite points dropped", {{0, 0}, {nan, 1}, {1, 0}, {inf, 0}, {1, 1}, {0, 1}}, 1, 1e-6},
      {"bow tie (self-intersecting)", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, -2, 0},
      {"large coordinates", {{1000, 1000}, {1003, 1000}, {1003, 1002}, {1000, 1002}}, 6, 1e-3},
      {"coordinates Box2D overflows on", {{0, 0}, {1e20f, 0}, {1e20f, 1e20f}, {0, 1e20f}}, -1, 0},
  };
}

class OutlineTable : public ::testing::TestWithParam<OutlineCase> {};

TEST_P(OutlineTable, GivesOnlyPiecesBox2DAccepts) {
  const OutlineCase& c = GetParam();
  const auto pieces = ph::ConvexPieces(c.points);
  double total = 0;
  for (const Ring& p : pieces) {
    EXPECT_TRUE(ph::IsSafeConvexPiece(p)) << c.name;
    EXPECT_GE(p.size(), 3u) << c.name;
    EXPECT_LE(p.size(), 8u) << c.name;
    EXPECT_GT(ph::SignedArea2(p), 0) << c.name << ": counter-clockwise";
    total += Area(p);
  }
  if (c.area == -1) {
    EXPECT_TRUE(pieces.empty()) << c.name;
  } else if (c.area == -2) {
    // Self-intersecting: whatever comes out must be safe and inside the points' hull.
    EXPECT_LE(total, Area(ph::ConvexHull(c.points)) + 1e-4) << c.name;
  } else {
    EXPECT_NEAR(total, c.area, c.areaTol) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(BadAndAwkwardOutlines, OutlineTable, ::testing::ValuesIn(Cases()),
                         [](const auto& info) {
                           std::string n;
                           for (char ch : info.param.name) n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return n;
                         });

TEST(PhysicsGeometry, ConcavePiecesDoNotOverlapAndCoverTheOutline) {
  // Points sampled on a grid: each point inside the outline lies in exactly one piece.
  const Ring outline{{0, 0}, {4, 0}, {4, 3}, {3, 3}, {3, 1}, {1, 1}, {1, 3}, {0, 3}};  // a U
  const auto pieces = ph::ConvexPieces(outline);
  ASSERT_FALSE(pieces.empty());
  auto inside = [](const Ring& r, Vec2 p) {
    for (std::size_t i = 0; i < r.size(); ++i) {
      const Vec2 a = r[i], b = r[(i + 1) % r.size()];
      if ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) < 0) return false;
    }
    return true;
  };
  // Off the lines through the outline's whole-number corners, so no sample sits on a diagonal.
  for (float x = 0.0371f; x < 4; x += 0.1f)
    for (float y = 0.0529f; y < 3; y += 0.1f) {
      const bool inU = !(x > 1 && x < 3 && y > 1);
      int count = 0;
      for (const Ring& p : pieces) count += inside(p, {x, y}) ? 1 : 0;
      EXPECT_EQ(count, inU ? 1 : 0) << x << "," << y;
    }
}

TEST(PhysicsGeometry, CleaningKeepsCornersAndDropsRedundantPoints) {
  const Ring r = ph::CleanRing({{0, 0}, {0.5f, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}});
  ASSERT_EQ(r.size(), 4u);
  EXPECT_DOUBLE_EQ(Area(r), 1.0);
}

TEST(PhysicsGeometry, MassOfPiecesAboutTheirFrame) {
  // A 2 x 2 square centred at (3, 0), density 1.5: mass 6, inertia about its centre
  // m (w^2 + h^2) / 12 = 4, plus m d^2 = 54 about the origin.
  const auto sq = ph::PolygonMass({{2, -1}, {4, -1}, {4, 1}, {2, 1}}, 1.5);
  EXPECT_NEAR(sq.mass, 6.0, 1e-9);
  EXPECT_NEAR(sq.center.x, 3.0, 1e-6);
  EXPECT_NEAR(sq.center.y, 0.0, 1e-6);
  EXPECT_NEAR(sq.inertia, 4.0 + 54.0, 1e-6);
  // A disc of radius 1 at (0, 2): m = pi, I = m/2 + 4m.
  const auto disc = ph::CircleMass({0, 2}, 1.0f, 1.0);
  EXPECT_NEAR(disc.mass, 3.14159265, 1e-6);
  EXPECT_NEAR(disc.inertia, 4.5 * 3.14159265, 1e-5);
  const auto both = ph::Combine(sq, disc);
  EXPECT_NEAR(both.mass, 6 + 3.14159265, 1e-6);
  EXPECT_NEAR(both.center.x, 18 / (6 + 3.14159265), 1e-5);
  EXPECT_NEAR(both.inertia, 58 + 4.5 * 3.14159265, 1e-5);
}

}  // namespace
