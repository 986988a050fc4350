// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shape preparation for the physics world: every outline is cleaned and split into convex
// pieces that Box2D accepts without complaint (it aborts on more than 8 points, on collinear or
// nearly coincident points and on slivers). Also the mass properties of the pieces, computed
// here in double precision so that the engine sets mass, centre and inertia itself.
#include <vector>

#include "platform/Math.h"

namespace platform::physics {

constexpr int kMaxPolygonPoints = 8;  // Box2D's b2_maxPolygonVertices
// No shape point may lie farther out than this (scene units): beyond it Box2D's float
// arithmetic overflows into infinities and NaNs.
constexpr float kMaxCoordinate = 1.0e5f;

struct GeometryTolerance {
  // Points closer than this are one point; a point nearer than this to the line through its
  // neighbours is dropped. Twice Box2D's own weld distance, in scene units.
  float weld = 0.005f;
  // Pieces with less area than this are dropped (in square scene units).
  float minArea = 2.5e-5f;
};

using Ring = std::vector<Vec2>;

// Twice the signed area (positive when counter-clockwise).
double SignedArea2(const Ring& ring);

// Removes non-finite or far-out points, coincident points, spikes and collinear points; the result is
// counter-clockwise, or empty when nothing with area is left.
Ring CleanRing(const Ring& ring, const GeometryTolerance& tol = {});

// Convex hull, counter-clockwise, without collinear points.
Ring ConvexHull(const Ring& points, const GeometryTolerance& tol = {});

bool IsConvex(const Ring& ring);

// Splits one closed outline (any orientation, possibly concave) into convex pieces of 3 to 8
// points, each of which passes IsSafeConvexPiece. Falls back to the convex hull of the outline
// when the outline cannot be triangulated (self-intersecting). Never fails loudly: an outline
// without usable area gives no pieces.
std::vector<Ring> ConvexPieces(const Ring& outline, const GeometryTolerance& tol = {});

// True when Box2D's polygon set-up takes exactly these points as they are: 3 to 8 finite points,
// counter-clockwise, strictly convex with the margins of `tol`, and the hull Box2D computes from
// them keeps every point.
bool IsSafeConvexPiece(const Ring& piece, const GeometryTolerance& tol = {});

struct MassProperties {
  double mass = 0;
  Vec2 center;     // centre of mass
  double inertia = 0;  // about the origin of the shape's frame
};
MassProperties PolygonMass(const Ring& piece, double density);
MassProperties CircleMass(Vec2 center, float radius, double density);
// Combines pieces (inertia stays about the common origin).
MassProperties Combine(const MassProperties& a, const MassProperties& b);

}  // namespace platform::physics
