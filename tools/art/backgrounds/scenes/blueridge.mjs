// SPDX-License-Identifier: GPL-3.0-or-later
// Blue Ridge Mountains at Blowing Rock: an autumn morning from an overlook on the Blue Ridge
// Parkway, ridge after ridge fading to pale blue with mist in the valleys, the Blowing Rock
// ledge jutting out over the gorge, red, orange and gold trees, and a split-rail fence.
import { W, H, f, rng, mix, smoothPath, polyPath, ridgePoints, ridgePath, linear, radial, blur, crown } from '../lib/svg.mjs';

// Ridges from the farthest (palest) to the nearest (deepest blue).
const RIDGES = [
  { base: 470, amp: 30, seed: 121, colour: '#bcd0e6' },
  { base: 510, amp: 34, seed: 122, colour: '#9fbbdb' },
  { base: 556, amp: 40, seed: 123, colour: '#7f9fcb' },
  { base: 606, amp: 44, seed: 124, colour: '#6283b8' },
  { base: 660, amp: 50, seed: 125, colour: '#4b6aa2' },
];
const FALL = ['#e2432f', '#f07a2a', '#f6a623', '#ffd04a', '#c8352e', '#9bb743'];

// A hillside of autumn treetops: many round crowns in fall colours along a ridge line.
function foliage(pts, seed, size, density = 1) {
  const r = rng(seed);
  let s = '';
  for (const [x, y] of pts) {
    for (let k = 0; k < density; k++) {
      const c = FALL[Math.floor(r() * FALL.length)];
      const rr = size * (0.7 + r() * 0.6);
      s += `<g fill="${c}">${crown(x + (r() - 0.5) * size, y + r() * size * 0.6, rr, Math.floor(r() * 1e6), 5)}</g>`;
      s += `<circle cx="${f(x - rr * 0.3)}" cy="${f(y - rr * 0.3)}" r="${f(rr * 0.35)}" fill="#ffffff" opacity="0.18"/>`;
    }
  }
  return s;
}

export default function blueRidge() {
  const r = rng(120);
  let defs = '';
  defs += linear('sky', 0, 0, 0, 560, [[0, '#3b7fcf'], [0.45, '#8fc2ec'], [0.8, '#ffe1b8'], [1, '#ffc98f']]);
  defs += radial('sun', 470, 470, 300, [[0, '#fffbe6', 1], [0.12, '#fff3c4', 0.9], [0.4, '#ffe3a6', 0.35], [1, '#ffe3a6', 0]]);
  defs += linear('mist', 0, 0, 0, 1, [[0, '#ffffff', 0], [0.6, '#eef4fb', 0.75], [1, '#eef4fb', 0]], 'objectBoundingBox');
  defs += linear('rock', 0, 560, 0, 760, [[0, '#b9b5ad'], [1, '#86817c']]);
  defs += linear('grass', 0, 860, 0, H, [[0, '#a3b35a'], [1, '#7d8f45']]);
  defs += blur('mistBlur', 8);
  let b = `<rect width="${W}" height="${H}" fill="url(#sky)"/><rect width="${W}" height="${H}" fill="url(#sun)"/>`;
  // Thin morning clouds.
  b += `<g fill="#ffffff" opacity="0.55"><rect x="60" y="220" width="220" height="10" rx="5"/><rect x="120" y="240" width="160" height="8" rx="4"/><rect x="520" y="170" width="200" height="10" rx="5"/><rect x="470" y="190" width="150" height="8" rx="4"/></g>`;
  // The morning sun just clearing the farthest ridge, and two hawks riding the air.
  b += `<circle cx="470" cy="452" r="30" fill="#fff6d6"/>`;
  b += `<g fill="none" stroke="#3a4a6a" stroke-width="3" stroke-linecap="round" stroke-linejoin="round"><path d="M300 300 q10 -8 20 0 q10 -8 20 0"/><path d="M360 340 q7 -6 14 0 q7 -6 14 0"/></g>`;
  // Ridge after ridge, each with a band of valley mist at its foot.
  RIDGES.forEach((rd, i) => {
    const pts = ridgePoints({ base: rd.base, amp: rd.amp, seed: rd.seed, waves: 4 });
    b += `<path d="${ridgePath(pts)}" fill="${rd.colour}"/>`;
    // Tree texture on the nearer ridges: a scalloped line just under the crest.
    if (i >= 2) {
      let sc = '';
      for (let k = 0; k < pts.length - 1; k++) {
        const [x0, y0] = pts[k], [x1, y1] = pts[k + 1];
        sc += `<path d="M${f(x0)} ${f(y0 + 2)} Q${f((x0 + x1) / 2)} ${f((y0 + y1) / 2 - 4 - i)} ${f(x1)} ${f(y1 + 2)}"/>`;
      }
      b += `<g fill="none" stroke="${mix(rd.colour, '#ffffff', 0.15)}" stroke-width="2" opacity="0.6">${sc}</g>`;
    }
    b += `<rect x="-20" y="${rd.base + 18}" width="${W + 40}" height="${34 + i * 4}" fill="url(#mist)" filter="url(#mistBlur)"/>`;
  });
  // The Parkway winding along the nearest blue ridge, on a curved viaduct.
  b += `<path d="M420 690 Q500 660 560 676 Q620 692 700 664 L${W + 20} 650" fill="none" stroke="#d8dde6" stroke-width="6" stroke-linecap="round"/>`;
  let piers = '';
  for (let x = 440; x < 700; x += 22) {
    const y = x < 560 ? 690 - (x - 420) * 0.1 : 676 + (x - 560) * 0.1 - (x > 620 ? (x - 620) * 0.4 : 0);
    piers += `<rect x="${x}" y="${f(y + 2)}" width="3" height="16"/>`;
  }
  b += `<g fill="#c3cad6" opacity="0.8">${piers}</g>`;
  // A hillside of autumn woods below the Parkway, treetops packed from the crest down to the
  // overlook; rows further down are nearer, larger and a little darker.
  const slope = ridgePoints({ base: 724, amp: 22, seed: 126, waves: 3, step: 18 });
  const crest = (x) => {
    const k = Math.max(0, Math.min(slope.length - 2, Math.floor((x - slope[0][0]) / 18)));
    const [x0, y0] = slope[k], [x1, y1] = slope[k + 1];
    return y0 + ((y1 - y0) * (x - x0)) / (x1 - x0);
  };
  b += `<path d="${ridgePath(slope)}" fill="#9c4a34"/>`;
  const wr = rng(127);
  let woods = '';
  // Colours come in broad patches, as stands of maple, oak and poplar turn together.
  const patch = ['#d8452f', '#ec7a2c', '#f3a42a', '#f6c544', '#c4572f', '#8fa845'];
  for (let row = 0; row < 6; row++) {
    const size = 14 + row * 3, dark = row * 0.04;
    for (let x = -20 + wr() * 10; x < W + 20; x += size * (1.0 + wr() * 0.4)) {
      const y = crest(x) + row * 22 + wr() * 6;
      const n = (Math.sin(x / 70 + row * 1.3) + Math.sin(x / 37 - row * 0.6) * 0.5 + 1.5) / 3;
      const idx = Math.max(0, Math.min(patch.length - 1, Math.floor(n * 5 + (wr() < 0.15 ? 1 : 0))));
      const c = mix(patch[idx], '#5a2a2a', dark);
      const rr = size * (0.85 + wr() * 0.35);
      woods += `<g fill="${c}">${crown(x, y, rr, Math.floor(wr() * 1e6), 5)}</g>`;
      woods += `<circle cx="${f(x - rr * 0.3)}" cy="${f(y - rr * 0.35)}" r="${f(rr * 0.42)}" fill="#ffffff" opacity="0.16"/>`;
    }
  }
  b += woods;
  // The Blowing Rock: a ledge of grey gneiss jutting out over the gorge on the left.
  const rock = [[-30, 610], [60, 600], [150, 610], [214, 628], [250, 650], [240, 668], [200, 676], [170, 700], [150, 760], [120, 860], [-30, 880]];
  b += `<path d="${smoothPath(rock, true, 0.3)}" fill="url(#rock)"/>`;
  b += `<path d="M-30 610 L60 600 L150 610 L214 628 L250 650 L240 658 L150 622 L60 614 L-30 624Z" fill="#d8d4cc"/>`;
  b += `<path d="M250 650 L240 668 L200 676 L170 700 L150 760 L120 860 L90 860 L130 740 L160 680 Z" fill="#6f6a66" opacity="0.45"/>`;
  b += `<g fill="none" stroke="#75706b" stroke-width="3" opacity="0.5" stroke-linecap="round"><path d="M40 640 L190 660"/><path d="M20 690 L160 702"/><path d="M10 760 L140 770"/><path d="M90 620 L80 700"/></g>`;
  // Trees on the ledge and a twisted pine at its tip.
  b += foliage([[-6, 596], [34, 590], [76, 596], [118, 604]], 129, 22, 2);
  // Autumn trees framing the right edge.
  b += foliage([[720, 560], [760, 600], [700, 640], [750, 680], [720, 740], [770, 760]], 130, 40, 2);
  b += `<path d="M726 900 L732 700 L744 700 L748 900Z" fill="#4d3a30"/>`;
  // The overlook: a grassy verge with a split-rail fence in front of the view.
  b += `<path d="${ridgePath(ridgePoints({ base: 868, amp: 8, seed: 131, waves: 2 }))}" fill="url(#grass)"/>`;
  b += foliage([[-10, 860], [40, 880], [90, 872]], 132, 34, 2);
  let fence = '';
  for (let x = 60; x < W + 60; x += 110) fence += `<rect x="${x}" y="836" width="10" height="64" rx="3"/>`;
  b += `<g fill="#7a5a41">${fence}</g>`;
  b += `<g fill="#93704f"><path d="M0 850 L${W} 846 L${W} 856 L0 860Z"/><path d="M0 872 L${W} 870 L${W} 879 L0 881Z"/></g>`;
  b += `<g fill="#b38a62" opacity="0.7"><path d="M0 850 L${W} 846 L${W} 849 L0 853Z"/><path d="M0 872 L${W} 870 L${W} 873 L0 875Z"/></g>`;
  // Fallen leaves on the grass.
  const q = rng(133);
  let leaves2 = '';
  for (let i = 0; i < 50; i++) {
    const x = q() * W, y = 905 + q() * 115;
    leaves2 += `<ellipse cx="${f(x)}" cy="${f(y)}" rx="${f(3 + q() * 2)}" ry="2" fill="${FALL[i % 5]}" transform="rotate(${f(q() * 180)} ${f(x)} ${f(y)})"/>`;
  }
  b += leaves2;
  return { defs, body: b };
}
