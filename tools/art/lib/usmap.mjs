// SPDX-License-Identifier: GPL-3.0-or-later
// Outlines of the United States and of single states for the small printed maps and sample
// state shapes in the art (flash card, bonus-game tiles, instruction samples). The shapes come
// from the us-atlas package (US Census Bureau cartographic boundaries, already projected to
// an Albers USA plane) and are fitted into any box.
import { createRequire } from 'node:module';
import { feature, merge } from 'topojson-client';
import { geoPath, geoIdentity } from 'd3-geo';

const require = createRequire(import.meta.url);
const atlas = require('us-atlas/states-albers-10m.json');
const states = feature(atlas, atlas.objects.states).features;

export function stateFeature(name) {
  const ft = states.find((s) => s.properties.name === name);
  if (!ft) throw new Error(`no state named ${name}`);
  return ft;
}

// The 48 contiguous states as one outline (Alaska and Hawaii left out: a small printed map
// reads better without the insets).
function lower48() {
  const geoms = atlas.objects.states.geometries.filter((g) => !['Alaska', 'Hawaii'].includes(g.properties.name) && Number(g.id) < 60);
  return merge(atlas, geoms);
}

// Path of a GeoJSON object fitted into the box [x, y, w, h] (keeping its proportions,
// centred); `rot` turns the shape by that many degrees about the box's centre.
export function fittedPath(obj, [x, y, w, h]) {
  const proj = geoIdentity().fitExtent([[x, y], [x + w, y + h]], obj);
  return geoPath(proj)(obj);
}

export function statePath(name, box) {
  return fittedPath(stateFeature(name), box);
}

export function lower48Path(box) {
  return fittedPath(lower48(), box);
}

// Several states fitted together into one box, keeping their true relative places.
export function statesPaths(names, box) {
  const fc = { type: 'FeatureCollection', features: names.map(stateFeature) };
  const proj = geoIdentity().fitExtent([[box[0], box[1]], [box[0] + box[2], box[1] + box[3]]], fc);
  const path = geoPath(proj);
  return names.map((n, i) => path(fc.features[i]));
}

// Lower-48 state outlines fitted together into one box (for a printed map with borders).
export function lower48States(box) {
  const fc = { type: 'FeatureCollection', features: states.filter((s) => !['Alaska', 'Hawaii'].includes(s.properties.name) && Number(s.id) < 60) };
  const proj = geoIdentity().fitExtent([[box[0], box[1]], [box[0] + box[2], box[1] + box[3]]], fc);
  const path = geoPath(proj);
  return { outline: path(merge(atlas, atlas.objects.states.geometries.filter((g) => !['Alaska', 'Hawaii'].includes(g.properties.name) && Number(g.id) < 60))), states: fc.features.map((ft) => ({ name: ft.properties.name, d: path(ft) })) };
}
