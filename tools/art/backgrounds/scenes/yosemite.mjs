// SPDX-License-Identifier: GPL-3.0-or-later
// Yosemite Valley as seen from the west: El Capitan's granite wall on the left, Half Dome in
// the middle distance with its sheer face and rounded back, Cathedral Rocks and Bridalveil
// Fall on the right, the forested valley floor and the Merced River winding through a meadow.
import { W, H, f, rng, mix, smoothPath, polyPath, ridgePoints, ridgePath, linear, radial, blur, cloud, pine } from '../lib/svg.mjs';

const G = { lit: '#ebe7de', mid: '#cfcbc3', shade: '#a9abb6', deep: '#8a8e9e', streak: '#b9b4aa' };

// Vertical streaks on a cliff face: lighter bands of clean rock and darker water stains.
function streaks(x0, x1, y0, y1, seed, n, colour, opacity, wmax = 10) {
  const r = rng(seed);
  let s = '';
  for (let i = 0; i < n; i++) {
    const x = x0 + r() * (x1 - x0), w = 2 + r() * wmax;
    const top = y0 + r() * (y1 - y0) * 0.4, bot = top + (y1 - top) * (0.4 + r() * 0.6);
    s += `<path d="M${f(x)} ${f(top)} Q${f(x + w * 0.7)} ${f((top + bot) / 2)} ${f(x + w * 0.3)} ${f(bot)} L${f(x - w * 0.2)} ${f(bot)} Q${f(x + w * 0.1)} ${f((top + bot) / 2)} ${f(x - w * 0.4)} ${f(top)}Z"/>`;
  }
  return `<g fill="${colour}" opacity="${opacity}">${s}</g>`;
}

export default function yosemite() {
  const r = rng(71);
  let defs = '';
  defs += linear('sky', 0, 0, 0, 640, [[0, '#2f77cc'], [0.6, '#86c1ec'], [1, '#e6f4fa']]);
  defs += radial('sun', 620, 140, 400, [[0, '#fff8e0', 0.75], [0.4, '#fff3d0', 0.22], [1, '#fff3d0', 0]]);
  defs += linear('elcap', 0, 0, 300, 0, [[0, '#bdb8b0'], [0.6, '#d8d2c6'], [1, '#e9e2d4']]);
  defs += linear('cathedral', 520, 0, W, 0, [[0, '#b8b9c2'], [1, '#9a9dab']]);
  defs += linear('dome', 350, 0, 560, 0, [[0, '#c9c8cc'], [0.45, '#dedad3'], [1, '#eae4d8']]);
  defs += linear('meadow', 0, 720, 0, H, [[0, '#a6c46a'], [1, '#6f9a4c']]);
  defs += linear('river', 0, 730, 0, H, [[0, '#bfe2f5'], [1, '#5fa2d2']]);
  defs += linear('mist', 0, 560, 0, 700, [[0, '#ffffff', 0], [0.6, '#ffffff', 0.7], [1, '#ffffff', 0.2]]);
  defs += linear('haze', 0, 400, 0, 700, [[0, '#d8ebf5', 0], [1, '#d8ebf5', 0.55]]);
  defs += blur('fallBlur', 3);
  defs += blur('mistBlur', 10);
  let b = `<rect width="${W}" height="${H}" fill="url(#sky)"/><rect width="${W}" height="${H}" fill="url(#sun)"/>`;
  b += `<g fill="#ffffff" opacity="0.9">${cloud(520, 120, 240, 46, 72)}${cloud(180, 200, 170, 34, 73, 4)}</g>`;
  // The high country behind the valley: Clouds Rest and far ridges in blue haze.
  b += `<path d="${ridgePath(ridgePoints({ base: 500, amp: 24, seed: 74, shape: (x) => 60 * Math.exp(-(((x - 470) / 140) ** 2)) }))}" fill="#b9cfe0"/>`;
  // The far end of the valley in haze, with Half Dome standing on it: a sheer face on the
  // left, a rounded cap, and the dome's back falling away to the right.
  b += `<path d="M250 520 Q330 470 420 476 Q520 470 600 500 L600 720 L250 720Z" fill="#b4c3d3"/>`;
  const hd = [[350, 486], [352, 440], [356, 400], [360, 372], [368, 356], [384, 346], [406, 343], [428, 348], [450, 360], [470, 378], [488, 402], [506, 432], [530, 462], [560, 486]];
  b += `<path d="${smoothPath(hd, false, 0.4)}Z" fill="url(#dome)"/>`;
  b += `<path d="M352 440 L356 400 L360 372 L368 356 L384 346 Q378 400 386 486 L350 486Z" fill="#b3b2b8"/>`;
  b += `<path d="M384 346 Q376 400 384 486 L394 486 Q386 420 392 346Z" fill="#9fa2ad" opacity="0.7"/>`;
  b += `<g fill="none" stroke="#c2c1c5" stroke-width="2.2" opacity="0.8" stroke-linecap="round"><path d="M420 352 Q458 368 486 404"/><path d="M430 372 Q470 392 500 436"/><path d="M442 398 Q480 420 510 464"/></g>`;
  // The wooded slopes at the foot of Half Dome, nearer and hazier.
  b += `<path d="${ridgePath(ridgePoints({ x0: 240, x1: 620, base: 482, amp: 8, seed: 81, waves: 3 }), 720)}" fill="#a9bccf"/>`;
  let hazeTrees = '';
  // Rows of forest climbing the far slope, smaller and paler towards the top.
  for (let row = 0; row < 8; row++) {
    const y = 500 + row * 18, hh = 10 + row * 2.2;
    for (let x = 240 + r() * 6; x < 620; x += hh * 0.32 + r() * hh * 0.3) hazeTrees += pine(x, y + r() * 8, hh * (0.8 + r() * 0.4), 3);
  }
  b += `<path d="${hazeTrees}" fill="#97acc2"/>`;
  b += `<rect width="${W}" height="${H}" fill="url(#haze)"/>`;
  // Cathedral Rocks on the right, with the spires, and the hanging valley of Bridalveil Fall.
  const cat = [[W + 30, 290], [730, 300], [700, 320], [676, 296], [664, 326], [640, 350], [626, 330], [612, 372], [588, 388], [566, 420], [548, 470], [540, 560], [536, 700], [W + 30, 720]];
  b += `<path d="${smoothPath(cat, true, 0.3)}" fill="url(#cathedral)"/>`;
  b += streaks(548, 740, 340, 700, 75, 16, '#8c8f9d', 0.35, 12);
  b += streaks(560, 740, 340, 700, 76, 10, '#cfd0d6', 0.5, 8);
  // The notch of the hanging valley the fall pours out of.
  b += `<path d="M586 386 Q598 398 602 408 Q606 396 614 374 Z" fill="#7d8191" opacity="0.7"/>`;
  // Bridalveil Fall: a white ribbon blowing a little to the left, misting at the bottom.
  b += `<path d="M606 396 Q598 470 590 540 Q586 600 594 640 L574 640 Q572 590 580 536 Q590 470 598 396Z" fill="#ffffff" filter="url(#fallBlur)" opacity="0.95"/>`;
  b += `<path d="M602 402 Q594 470 586 540" fill="none" stroke="#e4f2fb" stroke-width="2" opacity="0.9"/>`;
  b += `<ellipse cx="586" cy="648" rx="54" ry="30" fill="url(#mist)" filter="url(#mistBlur)"/>`;
  // El Capitan: the huge wall on the left, its prow catching the sun.
  const ec = [[-30, 300], [20, 268], [80, 236], [140, 220], [190, 222], [228, 240], [254, 272], [268, 316], [276, 380], [284, 480], [292, 600], [300, 720], [-30, 720]];
  b += `<path d="${smoothPath(ec, true, 0.3)}" fill="url(#elcap)"/>`;
  b += `<path d="M228 240 L254 272 L268 316 L276 380 L284 480 L292 600 L300 720 L252 720 L240 560 L236 420 L224 300 L200 240Z" fill="#f3ede0" opacity="0.8"/>`;
  // The shaded west shoulder.
  b += `<path d="M-30 300 L20 268 L80 236 L60 300 L40 480 L30 720 L-30 720Z" fill="#9ea0aa" opacity="0.45"/>`;
  b += streaks(10, 250, 250, 700, 77, 20, '#a9a69e', 0.35, 12);
  b += streaks(20, 240, 260, 700, 78, 12, '#f7f2e8', 0.6, 10);
  // Trees along El Capitan's summit and on the ledges of Cathedral Rocks.
  let ridge = '';
  for (let x = -20; x < 200; x += 9 + r() * 7) ridge += pine(x, (x < 140 ? 300 - (x + 30) * 0.47 : 220 + (x - 140) * 0.1) + 4 + r() * 3, 14 + r() * 10, 3);
  for (let x = 680; x < W + 20; x += 9 + r() * 7) ridge += pine(x, 302 + r() * 4, 12 + r() * 8, 3);
  b += `<path d="${ridge}" fill="#4a6b56"/>`;
  // The valley floor: a band of haze over the forest, then rows of conifers.
  let far = '', mid = '';
  for (let x = -20; x < W + 30; x += 8 + r() * 6) far += pine(x, 690 + r() * 10, 40 + r() * 34, 4);
  for (let x = -30; x < W + 40; x += 12 + r() * 10) mid += pine(x, 736 + r() * 10, 60 + r() * 40, 5);
  b += `<path d="${far}" fill="#4f7b63"/><rect x="0" y="688" width="${W}" height="60" fill="#4f7b63"/>`;
  b += `<path d="${mid}" fill="#36614d"/>`;
  // The meadow with the Merced River curving through it towards the viewer.
  b += `<path d="${ridgePath(ridgePoints({ base: 738, amp: 5, seed: 79, waves: 2 }))}" fill="url(#meadow)"/>`;
  const river = `M330 742 Q300 760 340 780 Q420 812 360 860 Q280 920 300 1040 L520 1040 Q470 930 540 870 Q610 812 460 776 Q400 760 420 742Z`;
  b += `<path d="${river}" fill="url(#river)"/>`;
  // Reflections of the granite walls and sparkle on the water.
  b += `<path d="${river}" fill="none" stroke="#5c8a42" stroke-width="4" opacity="0.6"/>`;
  b += `<path d="M340 744 Q330 752 350 760 L420 760 Q410 752 420 744Z" fill="#36614d" opacity="0.35"/>`;
  let spark = '';
  const q = rng(80);
  for (let i = 0; i < 18; i++) {
    const y = 800 + q() * 210;
    spark += `<rect x="${f(360 + (y - 800) * -0.05 + q() * 120)}" y="${f(y)}" width="${f(10 + q() * 18)}" height="2" rx="1"/>`;
  }
  b += `<g fill="#ffffff" opacity="0.55">${spark}</g>`;
  // Grass tufts and a few flowers near the front; tall pines frame the edges.
  let tufts = '';
  for (let i = 0; i < 40; i++) {
    const x = q() * W, y = 820 + q() * 200;
    if (x > 290 && x < 560 && y > 780) continue;
    tufts += `<path d="M${f(x)} ${f(y)} q2 -10 5 -14 q0 8 1 14 q3 -8 7 -10 q-2 6 -2 10Z"/>`;
  }
  b += `<g fill="#5f8c44">${tufts}</g>`;
  let flowers = '';
  for (let i = 0; i < 26; i++) {
    const x = q() * W, y = 860 + q() * 150;
    if (x > 280 && x < 570) continue;
    flowers += `<circle cx="${f(x)}" cy="${f(y)}" r="${f(2.5 + q() * 2)}" fill="${['#ffd23f', '#ffffff', '#c79bff'][i % 3]}"/>`;
  }
  b += flowers;
  b += `<path d="${pine(26, 1030, 400, 7)}${pine(748, 1040, 440, 7)}" fill="#2c4d40"/>`;
  return { defs, body: b };
}
