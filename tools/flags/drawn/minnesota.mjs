// SPDX-License-Identifier: GPL-3.0-or-later
// Flag of Minnesota (adopted 11 May 2024), drawn from its published construction: hoist n,
// fly 5n/3; a water-blue field; a night-sky-blue pentagon along the hoist whose top and
// bottom edges are 14n/15 long and whose two remaining sides meet in a point on the
// centre line 13n/20 from the hoist (the state's outline, made symmetric); a white regular
// eight-pointed star {8/3}, one point straight up, centred on the centre line 21n/60 from
// the hoist.
import { f, starPoints, polygon } from './geometry.mjs';

export const WATER_BLUE = '#52c9e8';
export const NIGHT_BLUE = '#002d5d';

export function minnesota() {
  const n = 600;
  const W = (5 * n) / 3;
  const edge = (14 * n) / 15;
  const notch = (13 * n) / 20;
  const star = { x: (21 * n) / 60, y: n / 2 };
  // Outer radius: the star spans a little under half the hoist, as on the adopted flag.
  const ro = n * 0.2;
  // {8/3}: the inner corners lie where the chords joining every third point cross.
  const ri = (ro * Math.cos((3 * Math.PI) / 8)) / Math.cos((2 * Math.PI) / 8);
  const pentagon = polygon([[0, 0], [edge, 0], [notch, n / 2], [edge, n], [0, n]]);
  const starD = polygon(starPoints(star.x, star.y, ro, ri, 8, 0));
  return `<svg xmlns="http://www.w3.org/2000/svg" width="${f(W)}" height="${n}" viewBox="0 0 ${f(W)} ${n}">` +
    `<rect width="${f(W)}" height="${n}" fill="${WATER_BLUE}"/>` +
    `<path d="${pentagon}" fill="${NIGHT_BLUE}"/>` +
    `<path d="${starD}" fill="#ffffff"/>` +
    '</svg>';
}
