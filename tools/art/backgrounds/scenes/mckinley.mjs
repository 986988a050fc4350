// SPDX-License-Identifier: GPL-3.0-or-later
// Mount McKinley (Denali) from Wonder Lake: the great white massif with its two summits above
// dark foothills, autumn tundra in red and gold, the mountain mirrored in the lake, black
// spruce along the shore, fireweed in flower and a moose wading at the water's edge.
import { W, H, f, rng, mix, smoothPath, polyPath, ridgePoints, ridgePath, linear, radial, blur, cloud, pine } from '../lib/svg.mjs';

const LAKE = 790; // shore line and mirror line

function massif() {
  let s = '';
  // Outline: low shoulders at the sides rising to the South Peak (left) and North Peak (right).
  const outline = [[-30, 560], [40, 530], [90, 470], [140, 430], [190, 380], [230, 320], [270, 272], [300, 246], [322, 236], [344, 244], [372, 268], [400, 292], [430, 290], [458, 276], [486, 282], [520, 316], [560, 352], [600, 398], [650, 440], [700, 470], [W + 30, 500], [W + 30, 620], [-30, 620]];
  s += `<path d="${smoothPath(outline, true, 0.25)}" fill="url(#snow)"/>`;
  // Shaded faces to the right of every ridge that runs down from the summits.
  const sh = '#b9cbe3', deep = '#93aed2';
  s += `<path d="M322 236 L344 244 L372 268 L400 292 L380 360 L420 420 L360 480 L330 400 L340 320Z" fill="${sh}"/>`;
  s += `<path d="M486 282 L520 316 L560 352 L600 398 L560 440 L600 520 L520 500 L500 400 L470 330Z" fill="${sh}"/>`;
  s += `<path d="M190 380 L230 320 L250 360 L220 430 L240 500 L180 480Z" fill="${sh}" opacity="0.8"/>`;
  s += `<path d="M650 440 L700 470 L${W + 30} 500 L${W + 30} 560 L680 540 L660 500Z" fill="${sh}" opacity="0.8"/>`;
  s += `<path d="M360 480 L420 420 L460 470 L430 540Z" fill="${deep}" opacity="0.7"/><path d="M560 440 L600 398 L640 470 L600 520Z" fill="${deep}" opacity="0.6"/>`;
  // Sunlit ridges: bright lines down from the summits.
  s += `<g fill="none" stroke="#ffffff" stroke-width="3" stroke-linecap="round" opacity="0.9"><path d="M322 236 Q330 300 330 400 Q340 460 360 480"/><path d="M458 276 Q470 330 500 400 Q510 460 520 500"/><path d="M230 320 Q246 380 220 430"/></g>`;
  // Smaller spurs running down the flanks, each with its shaded side to the right, and
  // dark rock showing on their steepest parts.
  const r = rng(151);
  const crestY = (x) => {
    let best = outline[0];
    for (const p of outline) if (Math.abs(p[0] - x) < Math.abs(best[0] - x)) best = p;
    return best[1];
  };
  let spurs = '', lit = '', rock = '';
  for (const xt of [70, 120, 160, 260, 290, 420, 440, 540, 580, 620, 680, 730]) {
    const yt = crestY(xt) + 6;
    const yb = 600, lean = (xt - 384) * 0.18 + (r() - 0.5) * 30;
    const mid = [xt + lean * 0.5 + (r() - 0.5) * 16, (yt + yb) / 2];
    const w = 22 + r() * 26;
    spurs += `<path d="M${f(xt)} ${f(yt)} Q${f(mid[0])} ${f(mid[1])} ${f(xt + lean)} ${f(yb)} L${f(xt + lean + w * 1.6)} ${f(yb)} Q${f(mid[0] + w)} ${f(mid[1])} ${f(xt + 3)} ${f(yt)}Z"/>`;
    lit += `<path d="M${f(xt)} ${f(yt)} Q${f(mid[0])} ${f(mid[1])} ${f(xt + lean)} ${f(yb)}"/>`;
    // Bare rock low on the spur, where it is too steep for snow: a long sliver on its shaded side.
    const t0 = 0.6 + r() * 0.15;
    const ax = xt + lean * t0 + w * 0.35, ay = yt + (yb - yt) * t0;
    rock += `<path d="M${f(ax)} ${f(ay)} Q${f(ax + lean * 0.12 + 6)} ${f(ay + 30)} ${f(ax + lean * 0.3 + 4)} ${f(yb - 4)} L${f(ax + lean * 0.3 + 12)} ${f(yb - 4)} Q${f(ax + lean * 0.12 + 10)} ${f(ay + 26)} ${f(ax + 3)} ${f(ay)}Z"/>`;
  }
  s += `<g fill="${sh}" opacity="0.6">${spurs}</g>`;
  s += `<g fill="none" stroke="#ffffff" stroke-width="1.6" opacity="0.55" stroke-linecap="round">${lit}</g>`;
  s += `<g fill="#7b8296" opacity="0.55">${rock}</g>`;
  return s;
}

// A moose standing side-on, head to the left: dark brown body, long legs, broad antlers.
function moose(x, y, s) {
  let g = '';
  g += `<path d="M-44 -58 Q-40 -78 -16 -80 L30 -78 Q52 -76 56 -58 L56 -34 Q50 -26 40 -28 L-30 -28 Q-44 -30 -44 -44Z" fill="#4a3226"/>`; // body with the hump at the shoulders
  g += `<path d="M-44 -66 Q-40 -88 -22 -84 L-18 -76Z" fill="#4a3226"/>`;
  g += `<path d="M-40 -62 Q-56 -70 -70 -62 L-84 -46 Q-88 -38 -80 -36 L-66 -40 Q-54 -46 -40 -44Z" fill="#5a3d2e"/>`; // head and muzzle
  g += `<path d="M-52 -46 Q-54 -36 -50 -30 L-46 -44Z" fill="#3a271e"/>`; // the bell under the chin
  // Antlers: two broad palms edged with tines, the far one darker.
  g += `<path d="M-54 -68 Q-70 -74 -80 -90 L-76 -92 L-74 -100 L-70 -93 L-66 -103 L-62 -94 L-58 -101 L-56 -90 Q-56 -78 -52 -70Z" fill="#a98a5a"/>`;
  g += `<path d="M-50 -68 Q-44 -80 -30 -88 L-30 -96 L-26 -90 L-20 -100 L-18 -91 L-12 -97 L-13 -86 Q-26 -72 -46 -66Z" fill="#d9bd8a"/>`;
  g += `<circle cx="-66" cy="-56" r="2" fill="#1b1410"/>`;
  // Legs.
  g += `<g fill="#3a271e"><rect x="-36" y="-32" width="7" height="34"/><rect x="-22" y="-32" width="7" height="32"/><rect x="34" y="-32" width="7" height="34"/><rect x="46" y="-32" width="7" height="32"/></g>`;
  g += `<path d="M-44 -58 Q-40 -76 -16 -78 L0 -78 Q-30 -70 -36 -50Z" fill="#6a4a38" opacity="0.6"/>`;
  return `<g transform="translate(${f(x)} ${f(y)}) scale(${f(s)})">${g}</g>`;
}

export default function mckinley() {
  const r = rng(141);
  let defs = '';
  defs += linear('sky', 0, 0, 0, LAKE, [[0, '#2c6fc7'], [0.55, '#7fbce9'], [1, '#e6f3fa']]);
  defs += radial('sun', 120, 160, 420, [[0, '#fff8e0', 0.8], [0.4, '#fff3d0', 0.22], [1, '#fff3d0', 0]]);
  defs += linear('snow', 0, 230, 0, 620, [[0, '#ffffff'], [0.7, '#eef4fb'], [1, '#d3e0f0']]);
  defs += linear('foothill', 0, 560, 0, 700, [[0, '#6c6e8c'], [1, '#4f5a6e']]);
  defs += linear('tundra', 0, 640, 0, LAKE, [[0, '#b7863f'], [1, '#9a5a34']]);
  defs += linear('lake', 0, LAKE, 0, H, [[0, '#9cc9ea'], [1, '#3f86c2']]);
  defs += linear('lakeTint', 0, LAKE, 0, H, [[0, '#5f9fd0', 0.3], [1, '#2d6aa0', 0.65]]);
  defs += linear('shore', 0, 940, 0, H, [[0, '#a2603a'], [1, '#7f4a30']]);
  defs += `<clipPath id="underShore"><rect x="-10" y="${LAKE}" width="${W + 20}" height="${H - LAKE + 10}"/></clipPath>`;
  let scene = `<rect width="${W}" height="${LAKE + 10}" fill="url(#sky)"/><rect width="${W}" height="${LAKE + 10}" fill="url(#sun)"/>`;
  scene += `<g fill="#ffffff" opacity="0.85">${cloud(620, 170, 200, 36, 142, 4)}${cloud(110, 120, 160, 30, 143, 4)}</g>`;
  // A thin cloud band sits on the mountain's shoulder, as it so often does.
  scene += massif();
  scene += `<g fill="#ffffff" opacity="0.75">${cloud(650, 430, 220, 22, 144, 6)}${cloud(140, 450, 180, 20, 145, 5)}</g>`;
  // The foothills: dark, bluish ridges in front of the snow.
  scene += `<path d="${ridgePath(ridgePoints({ base: 590, amp: 26, seed: 146, waves: 4 }))}" fill="url(#foothill)"/>`;
  scene += `<path d="${ridgePath(ridgePoints({ base: 640, amp: 20, seed: 147, waves: 3 }))}" fill="#5d6a66"/>`;
  // Autumn tundra rolling down to the lake, with patches of red bearberry and gold willow.
  scene += `<path d="${ridgePath(ridgePoints({ base: 690, amp: 14, seed: 148, waves: 3 }))}" fill="url(#tundra)"/>`;
  let patches = '';
  for (let i = 0; i < 120; i++) {
    const t = r();
    const y = 684 + t * t * 100, k = 0.4 + t * 0.9;
    const x = r() * W;
    patches += `<ellipse cx="${f(x)}" cy="${f(y)}" rx="${f((8 + r() * 18) * k)}" ry="${f((2.5 + r() * 3) * k)}" fill="${['#c2452c', '#e0a63a', '#8d7a3a', '#d46a2e', '#a8322a'][i % 5]}" opacity="0.8"/>`;
  }
  scene += patches;
  // Black spruce along the far shore.
  let spruce = '';
  for (let x = -10; x < W + 10; x += 10 + r() * 16) {
    if (r() < 0.35) continue;
    spruce += pine(x, LAKE + 2 - r() * 10, 18 + r() * 24, 5);
  }
  scene += `<path d="${spruce}" fill="#2d4a3c"/>`;
  let b = scene;
  // Wonder Lake: the whole scene mirrored in calm water, with a tint and a few ripples.
  b += `<rect x="-10" y="${LAKE}" width="${W + 20}" height="${H - LAKE + 10}" fill="url(#lake)"/>`;
  b += `<g clip-path="url(#underShore)"><g transform="translate(0 ${2 * LAKE + 4}) scale(1 -1)" opacity="0.6">${scene}</g></g>`;
  b += `<rect x="-10" y="${LAKE}" width="${W + 20}" height="${H - LAKE + 10}" fill="url(#lakeTint)"/>`;
  const q = rng(149);
  let ripples = '';
  for (let i = 0; i < 30; i++) {
    const y = LAKE + 10 + Math.pow(q(), 1.2) * 150;
    ripples += `<rect x="${f(q() * W)}" y="${f(y)}" width="${f(14 + (y - LAKE) * 0.25 * (0.5 + q()))}" height="${f(1.2 + (y - LAKE) / 120)}" rx="1"/>`;
  }
  b += `<g fill="#ffffff" opacity="0.4">${ripples}</g>`;
  // The near shore: a bank of tundra with fireweed, and spruce framing the sides.
  b += `<path d="${ridgePath(ridgePoints({ base: 950, amp: 10, seed: 150, waves: 3 }))}" fill="url(#shore)"/>`;
  let weed = '';
  for (let i = 0; i < 34; i++) {
    const x = q() * W;
    if (x > 240 && x < 520 && q() < 0.7) continue;
    const y = 960 + q() * 60, h = 26 + q() * 30;
    weed += `<path d="M${f(x)} ${f(y)} L${f(x)} ${f(y - h)}" stroke="#5d7a3a" stroke-width="2"/>`;
    weed += `<ellipse cx="${f(x)}" cy="${f(y - h + 8)}" rx="4" ry="11" fill="#d6408f"/><ellipse cx="${f(x)}" cy="${f(y - h + 2)}" rx="2.5" ry="6" fill="#f07ab8"/>`;
  }
  b += weed;
  b += moose(560, 930, 0.9);
  b += `<path d="M480 934 Q560 944 640 934" fill="none" stroke="#ffffff" stroke-width="2" opacity="0.6"/>`;
  b += `<path d="${pine(24, 1030, 330, 8)}${pine(70, 1040, 230, 6)}${pine(752, 1040, 360, 8)}" fill="#22392f"/>`;
  return { defs, body: b };
}
