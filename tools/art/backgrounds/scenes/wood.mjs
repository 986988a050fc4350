// SPDX-License-Identifier: GPL-3.0-or-later
// The wood background of the information, settings, players and Puzzler screens: five
// warm planks laid across, with flowing grain, a few knots and soft seams. The game shows
// this 384 × 512 picture scaled up two to four times, so every line in it is soft and wide
// and nothing depends on single pixels. Tones are mid-dark so white captions read on it.
import { f, rng, mix, smoothPath, linear, radial, blur, svgDoc } from '../lib/svg.mjs';

const W = 384, H = 512, PLANKS = 5;
const PH = H / PLANKS;
const TONES = ['#b0743f', '#a86d3a', '#b87c45', '#a46938', '#ad7140'];

// Grain lines along one plank. Lines swerve around the plank's knots as real grain does.
function plank(i, r) {
  const y0 = i * PH;
  const knots = [];
  const nk = r() < 0.7 ? 1 : 2;
  for (let k = 0; k < nk; k++) knots.push({ x: 40 + r() * (W - 80), y: y0 + PH * (0.3 + r() * 0.4), rx: 7 + r() * 6, ry: 4 + r() * 3 });
  const tone = TONES[i % TONES.length];
  let s = `<rect x="0" y="${f(y0)}" width="${W}" height="${f(PH)}" fill="${tone}"/>`;
  // Broad soft bands of lighter and darker wood first, then the fine grain over them.
  const band = (yc, h, colour, o) => {
    const pts = [];
    const ph = r() * 6.28, fr = 0.006 + r() * 0.01;
    for (let x = -20; x <= W + 20; x += 24) pts.push([x, yc + Math.sin(x * fr + ph) * 6]);
    const top = pts.map(([x, y]) => [x, y - h / 2]);
    const bot = pts.map(([x, y]) => [x, y + h / 2]).reverse();
    return `<path d="${smoothPath([...top, ...bot], true)}" fill="${colour}" opacity="${o}"/>`;
  };
  for (let k = 0; k < 4; k++) s += band(y0 + PH * (0.15 + 0.7 * r()), 8 + r() * 18, r() < 0.5 ? '#c98f57' : '#8f5a2e', 0.35);
  let grain = '';
  const lines = 13;
  for (let l = 0; l < lines; l++) {
    const base = y0 + 6 + ((PH - 12) * (l + r() * 0.6)) / lines;
    const ph1 = r() * 6.28, ph2 = r() * 6.28, fr1 = 0.004 + r() * 0.006, fr2 = 0.015 + r() * 0.01;
    const pts = [];
    for (let x = -20; x <= W + 20; x += 12) {
      let y = base + Math.sin(x * fr1 + ph1) * 3 + Math.sin(x * fr2 + ph2) * 1.2;
      for (const kn of knots) {
        const dy = base - kn.y;
        const spread = kn.rx * 3.2;
        y += Math.sign(dy || 1) * (kn.ry * 2.4) * Math.exp(-((x - kn.x) ** 2) / (2 * spread * spread)) * Math.exp(-Math.abs(dy) / (kn.ry * 5));
      }
      pts.push([x, Math.min(y0 + PH - 3, Math.max(y0 + 3, y))]);
    }
    const dark = r() < 0.7;
    grain += `<path d="${smoothPath(pts, false)}" stroke="${dark ? '#7a4a25' : '#d49a62'}" stroke-width="${f(1.2 + r() * 1.6)}" opacity="${f(dark ? 0.35 + r() * 0.25 : 0.3)}"/>`;
  }
  s += `<g fill="none" stroke-linecap="round">${grain}</g>`;
  // Knots: a dark core with rings of grain round it.
  for (const kn of knots) {
    s += `<ellipse cx="${f(kn.x)}" cy="${f(kn.y)}" rx="${f(kn.rx * 1.9)}" ry="${f(kn.ry * 1.9)}" fill="none" stroke="#7a4a25" stroke-width="1.6" opacity="0.35"/>`;
    s += `<ellipse cx="${f(kn.x)}" cy="${f(kn.y)}" rx="${f(kn.rx * 1.35)}" ry="${f(kn.ry * 1.35)}" fill="#8a5630" opacity="0.55"/>`;
    s += `<ellipse cx="${f(kn.x)}" cy="${f(kn.y)}" rx="${f(kn.rx)}" ry="${f(kn.ry)}" fill="#5e3619"/>`;
    s += `<ellipse cx="${f(kn.x - kn.rx * 0.25)}" cy="${f(kn.y - kn.ry * 0.25)}" rx="${f(kn.rx * 0.45)}" ry="${f(kn.ry * 0.4)}" fill="#7a4722"/>`;
  }
  // The seam under the plank: a dark groove with a light bevel on the next plank's edge.
  s += `<rect x="0" y="${f(y0)}" width="${W}" height="3" fill="#e2a96c" opacity="0.45"/>`;
  s += `<rect x="0" y="${f(y0 + PH - 4)}" width="${W}" height="4" fill="#4a2a14" opacity="0.55"/>`;
  s += `<rect x="0" y="${f(y0 + PH - 7)}" width="${W}" height="3" fill="#4a2a14" opacity="0.18"/>`;
  // A butt joint in some planks, where two boards meet end to end, with two nails either side.
  if (i % 2 === 1) {
    const jx = 90 + r() * 200;
    s += `<rect x="${f(jx - 1.5)}" y="${f(y0)}" width="3.5" height="${f(PH - 3)}" fill="#4a2a14" opacity="0.5"/><rect x="${f(jx + 2)}" y="${f(y0)}" width="2" height="${f(PH - 3)}" fill="#e2a96c" opacity="0.35"/>`;
    for (const nx of [jx - 12, jx + 14]) s += nail(nx, y0 + PH / 2);
  }
  return s;
}

function nail(x, y) {
  return `<circle cx="${f(x)}" cy="${f(y + 1)}" r="3.6" fill="#3b2312" opacity="0.5"/><circle cx="${f(x)}" cy="${f(y)}" r="3" fill="#8a8078"/><circle cx="${f(x - 0.8)}" cy="${f(y - 0.8)}" r="1.3" fill="#d8d0c4"/>`;
}

export default function wood() {
  const r = rng(181);
  let defs = '';
  // Warm light from the top centre and darker corners, so whatever sits in front stands out.
  defs += radial('woodLight', W / 2, H * 0.3, H * 0.8, [[0, '#ffe2b0', 0.22], [0.6, '#ffe2b0', 0.05], [1, '#2a1408', 0.3]]);
  let b = '';
  for (let i = 0; i < PLANKS; i++) b += plank(i, r);
  b += `<rect width="${W}" height="${H}" fill="url(#woodLight)"/>`;
  return svgDoc(b, defs, W, H);
}

