// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the state boundaries of the U.S. Census Bureau (2017 cartographic boundaries at
// 1:10,000,000, as shipped in the npm package us-atlas) and turns them into one record per
// state in the game's ID order, with its rings as [lon, lat] lists.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import * as topojson from 'topojson-client';
import { geoArea, geoCentroid } from 'd3-geo';

const require = createRequire(import.meta.url);
export const atlasFile = require.resolve('us-atlas/states-10m.json');
export const atlasVersion = JSON.parse(readFileSync(require.resolve('us-atlas/package.json'), 'utf8')).version;

export const EARTH_RADIUS_KM = 6371.0088;

// Alaska's Aleutian chain reaches 1,700 km west of the Alaska Peninsula, across the 180th
// meridian to Attu. At picture size its islands are specks, and drawing all of them would
// squeeze the mainland into the middle half of the picture and make the map inset too
// wide for its corner. The picture keeps the chain as far as the Fox Islands (Unimak,
// Unalaska, Umnak), which school maps show as Alaska's tail, and leaves out the islands
// west of 170° W.
const ALASKA_WEST_LIMIT = -170;

export function loadStates(names) {
  const topo = JSON.parse(readFileSync(atlasFile, 'utf8'));
  const features = topojson.feature(topo, topo.objects.states).features;
  const byName = new Map(features.map((f) => [f.properties.name, f]));
  return names.map((name, i) => {
    const f = byName.get(name);
    if (!f) throw new Error(`us-atlas has no state named ${name}`);
    const polys = f.geometry.type === 'Polygon' ? [f.geometry.coordinates] : f.geometry.coordinates;
    let rings = polys.map((p) => {
      if (p.length > 1) throw new Error(`${name}: a polygon with a hole, which the pictures do not handle`);
      const r = p[0].slice();
      const last = r[r.length - 1];
      if (last[0] === r[0][0] && last[1] === r[0][1]) r.pop();
      return r;
    });
    if (name === 'Alaska') rings = rings.filter((r) => r.every(([lon]) => lon < 0 && lon > ALASKA_WEST_LIMIT));
    const feature = { type: 'Feature', geometry: { type: 'MultiPolygon', coordinates: rings.map((r) => [[...r, r[0]]]) } };
    return {
      id: i + 1,
      name,
      fips: f.id,
      rings,
      feature,
      centroid: geoCentroid(feature),
      areaKm2: geoArea(feature) * EARTH_RADIUS_KM ** 2,
    };
  });
}
