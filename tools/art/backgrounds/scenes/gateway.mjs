// SPDX-License-Identifier: GPL-3.0-or-later
// Gateway Arch: the stainless-steel arch seen from across the Mississippi, rising over the
// trees of its park, with downtown St. Louis and the green dome of the Old Courthouse
// framed between its legs and a paddle-wheel riverboat on the water in front.
import { W, H, f, rng, mix, smoothPath, polyPath, ridgePoints, ridgePath, linear, radial, blur, cloud, crown } from '../lib/svg.mjs';

// The arch's centre line is a weighted catenary; its legs are equilateral triangles in
// section that taper from 54 ft at the ground to 17 ft at the top. Sizes here are in feet,
// with x across (0 at the centre) and y up from the ground.
const ARCH = { A: 68.7672, B: 0.0100333, top: 625.0925, half: 299.2239 };
const centreY = (x) => ARCH.top - ARCH.A * (Math.cosh(ARCH.B * x) - 1);

// Screen placement: feet at y = FOOT, top of the arch at y = TOP, squeezed a little across
// (the view is from slightly below, which makes the arch look taller than wide).
const FOOT = 752, TOP = 150, SX = 0.76;
const K = (FOOT - TOP) / ARCH.top; // pixels per foot, vertically

// Points along the centre line from the left foot (t = 0) to the right foot (t = 1), with
// the section width there and the unit normal pointing out of the arch.
function centreLine(n = 120) {
  const pts = [];
  for (let i = 0; i <= n; i++) {
    const x = -ARCH.half + (2 * ARCH.half * i) / n;
    const y = centreY(x);
    const dy = -ARCH.A * ARCH.B * Math.sinh(ARCH.B * x);
    // Section width follows the height: 54 ft at the foot, 17 ft at the top.
    const w = 17 + (54 - 17) * Math.pow(1 - y / ARCH.top, 0.85);
    // Screen coordinates (y down) and the outward normal there.
    const px = W / 2 + x * K * SX, py = FOOT - y * K;
    const tx = K * SX, ty = -dy * K; // tangent along increasing x
    const len = Math.hypot(tx, ty);
    let nx = ty / len, ny = -tx / len;
    // Outward: away from the middle of the ground between the feet.
    if (nx * (px - W / 2) + ny * (py - FOOT) < 0) { nx = -nx; ny = -ny; }
    pts.push({ x: px, y: py, w: w * K * 1.25, nx, ny, t: i / n });
  }
  return pts;
}

// The steel reflects the sky: bright on the sunlit faces, cool blue-grey on the shaded ones.
function arch() {
  const c = centreLine();
  const off = (p, s) => [p.x + p.nx * p.w * 0.5 * s, p.y + p.ny * p.w * 0.5 * s];
  const outer = c.map((p) => off(p, 1));
  const inner = c.map((p) => off(p, -1));
  // The ridge where the two visible faces meet sits a little to the outer side.
  const ridge = c.map((p) => off(p, 0.12));
  const band = (a, b) => polyPath([...a, ...b.slice().reverse()]);
  let s = '';
  s += `<path d="${band(outer, ridge)}" fill="url(#archOuter)"/>`;
  s += `<path d="${band(ridge, inner)}" fill="url(#archInner)"/>`;
  // A bright line of reflected sunlight down the ridge, strongest on the left leg.
  s += `<path d="${polyPath(ridge, false)}" fill="none" stroke="#ffffff" stroke-width="2.2" opacity="0.75"/>`;
  // Gleam on the left leg and over the top.
  const gleam = c.filter((p) => p.t > 0.1 && p.t < 0.56).map((p) => off(p, 0.62));
  s += `<path d="${smoothPath(gleam, false)}" fill="none" stroke="#ffffff" stroke-width="5" stroke-linecap="round" opacity="0.55"/>`;
  return s;
}

// A paddle-wheel riverboat: white decks, red paddle wheel at the stern, two black stacks.
function riverboat(x, y, s) {
  let g = '';
  g += `<path d="M-104 0 L112 0 L116 -14 L-136 -14 Q-124 -2 -104 0Z" fill="#ffffff"/>`; // hull, bow to the left
  g += `<path d="M-136 -14 L116 -14 L114 -7 L-126 -7Z" fill="#c62828"/>`; // red stripe at the waterline
  g += `<rect x="-110" y="-44" width="200" height="30" fill="#f8f6f0"/>`; // main deck
  g += `<rect x="-110" y="-46" width="206" height="5" fill="#22357f"/>`;
  g += `<rect x="-92" y="-70" width="150" height="24" fill="#f8f6f0"/>`; // upper deck
  g += `<rect x="-96" y="-72" width="158" height="5" fill="#22357f"/>`;
  g += `<rect x="-40" y="-90" width="56" height="18" fill="#f8f6f0"/><rect x="-44" y="-92" width="64" height="4" fill="#22357f"/>`; // pilot house
  // Windows.
  let w = '';
  for (let i = 0; i < 11; i++) w += `<rect x="${-102 + i * 17.5}" y="-38" width="10" height="14" rx="4"/>`;
  for (let i = 0; i < 8; i++) w += `<rect x="${-84 + i * 17.5}" y="-64" width="10" height="12" rx="4"/>`;
  w += `<rect x="-34" y="-86" width="44" height="9" rx="3"/>`;
  g += `<g fill="#3b5a80">${w}</g>`;
  // Two smoke stacks with crowned tops, and a flag.
  for (const sx of [-70, -50]) g += `<rect x="${sx}" y="-128" width="10" height="58" fill="#1b2140"/><path d="M${sx - 5} -128 L${sx + 15} -128 L${sx + 12} -136 L${sx - 2} -136Z" fill="#1b2140"/>`;
  g += `<rect x="48" y="-118" width="2.5" height="46" fill="#1b2140"/><path d="M50.5 -118 L74 -112 L50.5 -105Z" fill="#e63a32"/>`;
  // Red paddle wheel at the stern.
  g += `<circle cx="112" cy="-30" r="26" fill="#c62828"/><circle cx="112" cy="-30" r="17" fill="#e63a32"/><circle cx="112" cy="-30" r="5" fill="#ffffff"/>`;
  let spokes = '';
  for (let i = 0; i < 8; i++) {
    const a = (i / 8) * Math.PI * 2;
    spokes += `<path d="M112 -30 L${f(112 + Math.cos(a) * 25)} ${f(-30 + Math.sin(a) * 25)}"/>`;
  }
  g += `<g stroke="#ffffff" stroke-width="2.5">${spokes}</g>`;
  // Bunting along the upper rail.
  let bunt = '';
  for (let i = 0; i < 9; i++) bunt += `<path d="M${-92 + i * 16.5} -46 q8 9 16.5 0" fill="${['#e63a32', '#ffffff', '#1f7fe0'][i % 3]}"/>`;
  g += bunt;
  return `<g transform="translate(${f(x)} ${f(y)}) scale(${s})">${g}</g>`;
}

export default function gateway() {
  const r = rng(41);
  let defs = '';
  defs += linear('sky', 0, 0, 0, 760, [[0, '#2f74c8'], [0.5, '#74b3e8'], [1, '#dff1f7']]);
  defs += radial('sun', 640, 120, 460, [[0, '#fff7dc', 0.8], [0.35, '#fff2cc', 0.3], [1, '#fff2cc', 0]]);
  // Outer faces: sunlit on the left leg, going to shaded on the right one.
  defs += linear('archOuter', 140, 0, 630, 0, [[0, '#f4f8fc'], [0.42, '#dfe9f2'], [0.6, '#a9bfd3'], [1, '#7f98b2']]);
  defs += linear('archInner', 140, 0, 630, 0, [[0, '#9fb6cc'], [0.45, '#bccfe0'], [0.62, '#e6eef6'], [1, '#cfdcea']]);
  defs += linear('river', 0, 800, 0, H, [[0, '#5d9ccc'], [1, '#2f6e9e']]);
  defs += linear('lawn', 0, 700, 0, 790, [[0, '#7fb35e'], [1, '#5d9a4c']]);
  defs += blur('soft', 6);
  let b = '';
  b += `<rect width="${W}" height="${H}" fill="url(#sky)"/><rect width="${W}" height="${H}" fill="url(#sun)"/>`;
  b += `<g fill="#ffffff" opacity="0.9">${cloud(110, 200, 230, 50, 12)}${cloud(660, 330, 200, 42, 13, 4)}</g>`;
  b += `<g fill="#ffffff" opacity="0.55">${cloud(420, 90, 160, 30, 14, 4)}</g>`;
  // Downtown St. Louis behind the arch, in light haze; taller towers stand off to the sides.
  let city = '';
  let x = -10;
  while (x < W + 10) {
    const w = 22 + r() * 34;
    const d = Math.abs(x + w / 2 - W / 2);
    const h = 40 + r() * 70 + (d > 150 ? r() * 90 : 0);
    const shade = ['#b6c9db', '#a9bed3', '#c3d3e2'][Math.floor(r() * 3)];
    city += `<rect x="${f(x)}" y="${f(712 - h)}" width="${f(w)}" height="${f(h + 20)}" fill="${shade}"/>`;
    // A few towers carry a pointed or stepped roof.
    if (h > 120 && r() < 0.6) city += `<path d="M${f(x)} ${f(712 - h)} L${f(x + w / 2)} ${f(712 - h - w * 0.6)} L${f(x + w)} ${f(712 - h)}Z" fill="${shade}"/>`;
    x += w + 2 + r() * 6;
  }
  b += `<g>${city}</g>`;
  // Windows as faint rows on the city blocks.
  b += `<g fill="#d6e3ee" opacity="0.6">${(() => { let s = ''; const q = rng(5); for (let i = 0; i < 70; i++) s += `<rect x="${f(q() * W)}" y="${f(620 + q() * 80)}" width="6" height="3"/>`; return s; })()}</g>`;
  // The Old Courthouse: a pale stone drum with columns under a green dome and cupola.
  const oc = (cx, base) => {
    let s = '';
    const stone = '#ece3cf', shade = '#d3c7ae', dome = '#6f9f8a', domeLit = '#93c1aa';
    // Two-storey wings with rows of windows.
    s += `<rect x="${cx - 78}" y="${base - 40}" width="156" height="46" fill="${stone}"/>`;
    s += `<rect x="${cx - 80}" y="${base - 44}" width="160" height="5" fill="${shade}"/>`;
    let win = '';
    for (const wy of [base - 34, base - 16]) for (let i = 0; i < 12; i++) if (i < 4 || i > 7) win += `<rect x="${cx - 72 + i * 12.4}" y="${wy}" width="5" height="9" rx="1.5"/>`;
    s += `<g fill="#8c8f9c">${win}</g>`;
    // The portico: six columns under a pediment.
    s += `<path d="M${cx - 28} ${base - 44} L${cx} ${base - 60} L${cx + 28} ${base - 44}Z" fill="${stone}"/>`;
    s += `<path d="M${cx - 20} ${base - 46} L${cx} ${base - 56} L${cx + 20} ${base - 46}Z" fill="${shade}"/>`;
    let cols = '';
    for (let i = 0; i < 6; i++) cols += `<rect x="${cx - 24 + i * 9.2}" y="${base - 42}" width="4" height="44"/>`;
    s += `<rect x="${cx - 26}" y="${base - 42}" width="52" height="46" fill="#b9ad95"/><g fill="${stone}">${cols}</g>`;
    // Drum with pilasters, then the ribbed dome and the lantern.
    s += `<rect x="${cx - 26}" y="${base - 96}" width="52" height="34" fill="${stone}"/><rect x="${cx - 29}" y="${base - 66}" width="58" height="5" fill="${shade}"/><rect x="${cx - 29}" y="${base - 99}" width="58" height="4" fill="${shade}"/>`;
    let pil = '';
    for (let i = 0; i < 6; i++) pil += `<rect x="${cx - 22 + i * 8.4}" y="${base - 94}" width="3" height="27"/>`;
    s += `<g fill="${shade}">${pil}</g>`;
    s += `<path d="M${cx - 28} ${base - 99} Q${cx - 27} ${base - 140} ${cx} ${base - 144} Q${cx + 27} ${base - 140} ${cx + 28} ${base - 99}Z" fill="${dome}"/>`;
    s += `<path d="M${cx - 28} ${base - 99} Q${cx - 27} ${base - 140} ${cx} ${base - 144} Q${cx - 14} ${base - 128} ${cx - 12} ${base - 99}Z" fill="${domeLit}"/>`;
    s += `<g fill="none" stroke="#5c8a75" stroke-width="1.4"><path d="M${cx - 14} ${base - 100} Q${cx - 12} ${base - 134} ${cx} ${base - 144}"/><path d="M${cx + 14} ${base - 100} Q${cx + 12} ${base - 134} ${cx} ${base - 144}"/><path d="M${cx} ${base - 100} L${cx} ${base - 144}"/></g>`;
    s += `<rect x="${cx - 7}" y="${base - 158}" width="14" height="15" fill="${stone}"/><path d="M${cx - 9} ${base - 158} Q${cx} ${base - 171} ${cx + 9} ${base - 158}Z" fill="${dome}"/>`;
    s += `<rect x="${cx - 1}" y="${base - 180}" width="2" height="11" fill="${dome}"/>`;
    return s;
  };
  b += oc(384, 706);
  // The park: a lawn sloping up to the arch's feet and rows of trees on both sides.
  b += `<path d="${ridgePath(ridgePoints({ base: 722, amp: 6, seed: 42, waves: 2 }), 820)}" fill="url(#lawn)"/>`;
  let trees = '';
  for (const side of [-1, 1]) {
    for (let i = 0; i < 9; i++) {
      const tx = W / 2 + side * (90 + i * 38 + r() * 10);
      trees += crown(tx, 722 + r() * 8, 22 + r() * 8, 50 + i + (side > 0 ? 20 : 0));
    }
  }
  b += `<g fill="#4e8b4a">${trees}</g>`;
  let treesFront = '';
  for (let i = 0; i < 22; i++) treesFront += crown(-10 + i * 38 + r() * 8, 758 + r() * 6, 20 + r() * 6, 80 + i);
  b += `<g fill="#3f7a44">${treesFront}</g>`;
  // The arch stands on the lawn between the two rows of trees.
  b += arch();
  // Soft shadows at its feet.
  b += `<g fill="#2e5a34" opacity="0.35" filter="url(#soft)"><ellipse cx="${f(W / 2 - ARCH.half * K * SX)}" cy="${FOOT + 2}" rx="40" ry="6"/><ellipse cx="${f(W / 2 + ARCH.half * K * SX)}" cy="${FOOT + 2}" rx="40" ry="6"/></g>`;
  // The levee and its steps down to the water.
  b += `<rect x="-10" y="770" width="${W + 20}" height="26" fill="#d9cfbd"/>`;
  b += `<g fill="#c4b8a4">${Array.from({ length: 4 }, (_, i) => `<rect x="-10" y="${776 + i * 6}" width="${W + 20}" height="2"/>`).join('')}</g>`;
  // The Mississippi: broad and calm, with the arch's reflection and sparkles.
  b += `<rect x="-10" y="796" width="${W + 20}" height="${H - 796 + 10}" fill="url(#river)"/>`;
  // The arch's legs mirrored in the water, broken up by the ripples drawn over them.
  b += `<g transform="translate(0 ${2 * 796 + 2}) scale(1 -1)" opacity="0.35">${arch()}</g>`;
  let ripples = '';
  const q = rng(43);
  for (let i = 0; i < 46; i++) {
    const y = 806 + Math.pow(q(), 1.4) * 210;
    const len = 14 + (y - 800) * 0.18 * (0.5 + q());
    ripples += `<rect x="${f(q() * W)}" y="${f(y)}" width="${f(len)}" height="${f(1.5 + (y - 800) / 90)}" rx="1.5"/>`;
  }
  b += `<g fill="#ffffff" opacity="0.45">${ripples}</g>`;
  // The riverboat, off to the left so the middle of the river stays calm.
  b += riverboat(182, 884, 0.9);
  b += `<path d="M40 888 Q182 898 320 888 L320 892 Q182 902 40 892Z" fill="#ffffff" opacity="0.5"/>`;
  return { defs, body: b };
}
