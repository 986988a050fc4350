// SPDX-License-Identifier: GPL-3.0-or-later
// Flag of Utah, the Beehive Flag (adopted 9 March 2024), drawn at 3:5: a blue sky, a white
// band whose upper edge is a range of five peaks (the middle one rising behind the
// hexagon), red canyon country below an irregular lower edge, and in the centre a blue
// hexagon with a gold rim holding a gold beehive with a white five-pointed star beneath it.
import { f, polygon, star5 } from './geometry.mjs';

export const BLUE = '#0b2a53';
export const RED = '#bd3b2c';
export const GOLD = '#f2b230';
export const WHITE = '#ffffff';

const W = 1000;
const H = 600;

// Pointy-top regular hexagon.
function hexagon(cx, cy, r) {
  const pts = [];
  for (let i = 0; i < 6; i++) {
    const a = (i * Math.PI) / 3;
    pts.push([cx + r * Math.sin(a), cy - r * Math.cos(a)]);
  }
  return polygon(pts);
}

function pill(cx, yTop, w, h) {
  const r = h / 2;
  const x0 = cx - w / 2 + r;
  const x1 = cx + w / 2 - r;
  return `M${f(x0)} ${f(yTop)}H${f(x1)}A${f(r)} ${f(r)} 0 0 1 ${f(x1)} ${f(yTop + h)}H${f(x0)}A${f(r)} ${f(r)} 0 0 1 ${f(x0)} ${f(yTop)}Z`;
}

export function utah() {
  // Upper edge of the white band: five peaks, symmetric about the centre.
  const ridge = [[0, 300], [110, 214], [192, 262], [302, 178], [392, 248], [500, 120],
    [608, 248], [698, 178], [808, 262], [890, 214], [1000, 300]];
  // Edge between the white band and the red canyons.
  const rim = [[0, 446], [130, 468], [255, 448], [385, 474], [500, 458],
    [615, 474], [745, 448], [870, 468], [1000, 446]];
  const white = polygon([...ridge, ...rim.slice().reverse()]);
  const red = polygon([...rim, [W, H], [0, H]]);

  const cx = 500;
  const cy = 330;
  const R = 178;
  const rimW = 17;
  const inner = R - rimW / Math.cos(Math.PI / 6);

  // Beehive: five stacked rounded courses narrowing upwards, a knob on top, a doorway.
  const base = 398;
  const courseH = 27;
  const gap = 5;
  const widths = [198, 192, 176, 146, 100];
  let hive = '';
  widths.forEach((w, i) => {
    const bottom = base - i * (courseH + gap);
    hive += pill(cx, bottom - courseH, w, courseH);
  });
  const knobBottom = base - widths.length * (courseH + gap) + 2;
  hive += pill(cx, knobBottom - 18, 46, 18);
  const doorW = 34;
  const doorH = 31;
  const door = `M${f(cx - doorW / 2)} ${base}V${base - doorH + doorW / 2}A${doorW / 2} ${doorW / 2} 0 0 1 ${f(cx + doorW / 2)} ${base - doorH + doorW / 2}V${base}Z`;

  const star = star5(cx, 449, 33);

  return `<svg xmlns="http://www.w3.org/2000/svg" width="${W}" height="${H}" viewBox="0 0 ${W} ${H}">` +
    `<rect width="${W}" height="${H}" fill="${BLUE}"/>` +
    `<path d="${white}" fill="${WHITE}"/>` +
    `<path d="${red}" fill="${RED}"/>` +
    `<path d="${hexagon(cx, cy, R)}" fill="${GOLD}"/>` +
    `<path d="${hexagon(cx, cy, inner)}" fill="${BLUE}"/>` +
    `<path d="${hive}" fill="${GOLD}"/>` +
    `<path d="${door}" fill="${BLUE}"/>` +
    `<path d="${star}" fill="${WHITE}"/>` +
    '</svg>';
}
