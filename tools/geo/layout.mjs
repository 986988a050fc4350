// SPDX-License-Identifier: GPL-3.0-or-later
// Where the national map puts things. The lower 48 fill the width of the 768 x 538 map
// ("Map"); "Map2" (768 x 818) shows them at the same offsets from its own centre. Alaska
// and Hawaii are not drawn from the projection but stand in insets at places, sizes and
// rotations that the game's screens fix; the maps draw their outlines there.
import { national } from './project.mjs';

export const MAP_W = 768;
export const MAP_H = 538;
export const MAP2_H = 818;
const SIDE_MARGIN = 8;
const TOP_MARGIN = 28; // puts the lower 48 where the screens expect them (Colorado near (-127, 19))

// Size factors with which the screens draw a state on the map: the state's picture
// pixels times factor / "scale" give map pixels. My States draws every state at
// 155 x 2.02 (Alaska 73 x 2.02, Hawaii 220 x 2.02); Map It at 310 (Alaska x 0.48,
// Hawaii x 1.37). The table's "scale" is calibrated on the first.
export const MAP_FACTOR = 155 * 2.02;
export const INSETS = {
  Alaska: { map: { x: -288, y: -153, rot: 45, factor: 73 * 2.02 }, map2: { x: -288, y: 352, rot: 46, factor: 310 * 0.48 } },
  Hawaii: { map: { x: -140, y: -191, rot: 0, factor: 220 * 2.02 }, map2: { x: -312, y: -189, rot: 0, factor: 310 * 1.37 } },
};
export const MAP2_FACTOR = 310;

export function layoutNational(lower48) {
  let x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
  for (const s of lower48) for (const r of s.rings) for (const p of r) {
    const [x, y] = national(p);
    x0 = Math.min(x0, x); y0 = Math.min(y0, y); x1 = Math.max(x1, x); y1 = Math.max(y1, y);
  }
  const ppk = (MAP_W - 2 * SIDE_MARGIN) / (x1 - x0); // map pixels per kilometre
  const left = (MAP_W - (x1 - x0) * ppk) / 2;
  // Position in map pixels relative to the map's centre, north (y) up.
  const toMap = (lonlat) => {
    const [x, y] = national(lonlat);
    return [(x - x0) * ppk + left - MAP_W / 2, MAP_H / 2 - ((y - y0) * ppk + TOP_MARGIN)];
  };
  return { ppk, toMap, heightPx: (y1 - y0) * ppk, widthPx: (x1 - x0) * ppk };
}
