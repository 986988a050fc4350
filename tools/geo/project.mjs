// SPDX-License-Identifier: GPL-3.0-or-later
// Projections. Every state picture is the state in a Lambert azimuthal equal-area
// projection centred on the state, so its shape and area are true. The national maps use
// the Albers equal-area conic of the lower 48 (standard parallels 29.5° and 45.5°). On
// that map a state far from the central meridian is turned (Maine about 16° one way,
// Washington about 15° the other), so each picture of the lower 48 is turned by the
// same angle: a state character then lies on its outline on the map and fits against its
// neighbours in the Puzzler. Alaska and Hawaii sit in insets and stay north-up.
import { geoAlbers, geoAzimuthalEqualArea } from 'd3-geo';
import { EARTH_RADIUS_KM } from './atlas.mjs';

// The national projection in kilometres (x east, y south, origin near the middle of the
// lower 48). The map pictures scale and shift it.
export const national = geoAlbers().scale(EARTH_RADIUS_KM).translate([0, 0]);

// Angle (degrees, clockwise) by which north on the national map is turned at a point.
export function convergence([lon, lat]) {
  const a = national([lon, lat]);
  const b = national([lon, lat + 0.05]);
  return (Math.atan2(b[0] - a[0], a[1] - b[1]) * 180) / Math.PI;
}

// A state's own projection: equal-area, centred on its centroid, north turned by `angle`
// degrees clockwise. Returns forward and inverse functions on [lon, lat] <-> [x, y] km
// (y grows southward, like screen pixels).
export function stateProjection(center, angle) {
  const laea = geoAzimuthalEqualArea()
    .rotate([-center[0], -center[1]])
    .scale(EARTH_RADIUS_KM)
    .translate([0, 0]);
  const t = (angle * Math.PI) / 180;
  const c = Math.cos(t);
  const s = Math.sin(t);
  return {
    forward(p) {
      const [x, y] = laea(p);
      return [x * c - y * s, x * s + y * c];
    },
    invert([x, y]) {
      return laea.invert([x * c + y * s, -x * s + y * c]);
    },
  };
}
