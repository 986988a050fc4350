// SPDX-License-Identifier: GPL-3.0-or-later
// Mount Rushmore: the four carved heads (Washington, Jefferson, Roosevelt, Lincoln) in a
// granite cliff above a pine forest, morning light from the left, under a clear summer sky.
import { W, H, f, rng, mix, smoothPath, polyPath, ridgePoints, ridgePath, linear, radial, blur, cloud, pine } from '../lib/svg.mjs';

const G = { hi: '#ece4d6', lit: '#d8cebe', mid: '#bdb3a2', sh: '#a0998f', deep: '#6f6a66', crack: '#9b9283' };

// One carved head in its own units (about 90 wide and 150 high, origin at the hairline centre).
function head({ x, y, s = 1, rot = 0, who }) {
  const L = who === 'lincoln' ? 10 : 0; // Lincoln's face is longer
  const J = who === 'washington' ? 4 : who === 'roosevelt' ? -3 : 0; // jaw width
  const out = [[0, -3], [34, 1], [42, 26], [45, 60], [42 + J, 96], [34 + J, 122 + L * 0.5], [18, 142 + L], [0, 149 + L],
    [-18, 142 + L], [-34 - J, 122 + L * 0.5], [-42 - J, 96], [-45, 60], [-42, 26], [-34, 1]];
  let g = '';
  // Shadow cast by the jaw on the neck, fading into the cliff below.
  g += `<path d="M-30 ${120 + L} Q0 ${170 + L} 32 ${118 + L} L38 ${200 + L} Q0 ${210 + L} -32 ${196 + L}Z" fill="url(#neck)"/>`;
  // Hair: a cap over the brow and a mass swept back on the far side of the head.
  const hair = {
    washington: [[-40, 12], [-30, -20], [4, -32], [40, -22], [56, 6], [60, 50], [58, 92], [50, 110], [44, 90], [46, 30], [20, 2], [-20, 4]],
    jefferson: [[-40, 10], [-26, -22], [10, -32], [46, -18], [66, 16], [70, 60], [60, 92], [44, 70], [42, 24], [10, 0], [-24, 2]],
    roosevelt: [[-40, 10], [-32, -16], [2, -26], [36, -18], [50, 10], [46, 34], [36, 8], [0, -2]],
    lincoln: [[-44, 20], [-38, -14], [-10, -30], [26, -28], [50, -8], [58, 30], [52, 70], [42, 40], [30, 4], [-10, 0]],
  }[who];
  g += `<path d="${smoothPath(hair)}" fill="#c2b8a7"/>`;
  if (who === 'washington') {
    // The rolled curl of the wig beside the ear.
    g += `<path d="${smoothPath([[42, 58], [58, 56], [66, 74], [60, 92], [46, 94]])}" fill="${G.mid}"/>`;
    g += `<path d="M48 64 Q60 66 58 80 Q56 88 48 86" fill="none" stroke="${G.sh}" stroke-width="2.5" stroke-linecap="round"/>`;
  }
  g += `<g fill="none" stroke="${G.sh}" stroke-width="2.5" stroke-linecap="round" opacity="0.75">` +
    (who === 'washington' ? '<path d="M-22 -12 Q6 -26 36 -12"/><path d="M50 20 Q60 50 56 84"/><path d="M48 70 Q58 80 60 100"/>'
      : who === 'jefferson' ? '<path d="M-16 -14 Q10 -26 40 -10"/><path d="M52 24 Q62 50 56 76"/>'
        : who === 'lincoln' ? '<path d="M-30 -8 Q-8 -22 16 -20"/><path d="M10 -18 Q34 -16 46 2"/>'
          : '<path d="M-24 -8 Q0 -20 30 -8"/>') + '</g>';
  g += `<path d="${smoothPath(out)}" fill="${G.lit}"/>`;
  // Light from the left: bright forehead and left cheek, shaded right side.
  g += `<path d="${smoothPath([[-30, 8], [-4, 2], [20, 6], [14, 24], [-26, 28]])}" fill="${G.hi}" opacity="0.65"/>`;
  g += `<path d="${smoothPath([[-40, 64], [-26, 68], [-24, 94], [-34, 102], [-42, 88]])}" fill="${G.hi}" opacity="0.6"/>`;
  g += `<path d="M20 0 C28 30 32 70 26 ${104 + L} C22 ${124 + L} 14 ${140 + L} 4 ${149 + L} C18 ${147 + L} 28 ${134 + L} ${34 + J} ${122 + L * 0.5} C${42 + J} 104 45 80 45 60 C45 44 44 30 42 26 C38 12 30 4 20 0Z" fill="${G.sh}" opacity="0.85"/>`;
  // Brow ledge over deep-set eyes, each with a small lit pupil, as the sculptors carved them.
  g += `<path d="M-38 44 Q-19 34 -3 44 L-3 48 Q-19 40 -38 50Z" fill="${G.hi}" opacity="0.7"/>`;
  g += `<path d="M-34 50 Q-18 42 -4 50 Q-18 60 -34 50Z" fill="${G.deep}" opacity="0.7"/><path d="M4 50 Q18 42 34 50 Q18 60 4 50Z" fill="${G.deep}" opacity="0.85"/>`;
  g += `<circle cx="-17" cy="51" r="2.6" fill="${G.hi}"/><circle cx="18" cy="51" r="2.2" fill="${G.lit}" opacity="0.7"/>`;
  if (who === 'roosevelt') {
    g += `<g fill="none" stroke="${G.deep}" stroke-width="2.4" opacity="0.55"><ellipse cx="-18" cy="51" rx="13" ry="9.5"/><ellipse cx="18" cy="51" rx="13" ry="9.5"/><path d="M-5 49 Q0 45 5 49"/></g>`;
  }
  // Nose: lit ridge, shaded side and the shadow underneath.
  g += `<path d="M-4 46 C-6 64 -11 80 -12 88 Q0 94 11 88 C8 78 4 64 3 46Z" fill="${G.lit}"/>`;
  g += `<path d="M3 46 C5 64 8 78 11 88 Q7 92 2 91 C3 78 2 64 0 48Z" fill="${G.sh}"/>`;
  g += `<ellipse cx="0" cy="92" rx="11" ry="3.5" fill="${G.deep}" opacity="0.7"/>`;
  const my = 111 + L * 0.4;
  if (who === 'roosevelt') {
    // Moustache.
    g += `<path d="M-22 ${my - 4} Q-10 ${my - 16} 0 ${my - 11} Q10 ${my - 16} 22 ${my - 4} Q12 ${my - 2} 0 ${my - 5} Q-12 ${my - 2} -22 ${my - 4}Z" fill="${G.mid}"/>`;
    g += `<path d="M0 ${my - 11} Q10 ${my - 16} 22 ${my - 4} Q12 ${my - 2} 0 ${my - 5}Z" fill="${G.sh}"/>`;
  } else {
    g += `<path d="M-13 ${my} Q0 ${my + 3} 13 ${my - 1}" fill="none" stroke="${G.deep}" stroke-width="3" stroke-linecap="round" opacity="0.7"/>`;
  }
  g += `<ellipse cx="1" cy="${my + 8}" rx="9" ry="2.6" fill="${G.sh}"/>`;
  if (who === 'lincoln') {
    // Hollow cheeks and the chin beard along the jaw line.
    g += `<path d="M-36 74 Q-26 88 -28 104 Q-38 96 -42 82Z" fill="${G.mid}"/>`;
    g += `<path d="${smoothPath([[-43, 90], [-38, 132], [-18, 160], [4, 166], [26, 154], [42, 124], [45, 90], [34, 112], [16, 128], [0, 131], [-18, 128], [-35, 112]])}" fill="#b0a695"/>`;
    g += `<path d="${smoothPath([[10, 132], [26, 122], [42, 100], [40, 126], [24, 152], [6, 160]])}" fill="${G.sh}"/>`;
    g += `<g stroke="${G.sh}" stroke-width="2.2" stroke-linecap="round"><path d="M-34 118 L-30 130"/><path d="M-26 136 L-21 148"/><path d="M-12 142 L-9 155"/><path d="M2 144 L2 158"/></g>`;
  }
  if (who === 'washington') {
    // Cleft chin.
    g += `<path d="M-2 136 Q0 142 2 136" stroke="${G.sh}" stroke-width="2" fill="none"/>`;
  }
  // A thin darker line defines the face against the rock.
  g += `<path d="${smoothPath(out)}" fill="none" stroke="${G.deep}" stroke-width="1.6" opacity="0.35"/>`;
  return `<g transform="translate(${f(x)} ${f(y)}) rotate(${rot}) scale(${s})">${g}</g>`;
}

export default function rushmore() {
  const r = rng(7);
  let defs = '';
  defs += linear('sky', 0, 0, 0, 700, [[0, '#3d79c2'], [0.55, '#7fb6e3'], [1, '#cfe9f4']]);
  defs += radial('sun', 110, 150, 420, [[0, '#fff6d8', 0.75], [0.4, '#fff1c8', 0.22], [1, '#fff1c8', 0]]);
  defs += linear('cliff', 0, 120, 0, 640, [[0, '#c6bcab'], [1, '#a89f92']]);
  defs += linear('neck', 0, 110, 0, 210, [[0, G.sh], [1, '#b3a999']]);
  defs += linear('meadow', 0, 700, 0, H, [[0, '#8cab6a'], [1, '#5e8450']]);
  let b = '';
  b += `<rect width="${W}" height="${H}" fill="url(#sky)"/><rect width="${W}" height="${H}" fill="url(#sun)"/>`;
  // Clouds kept to the upper corners.
  b += `<g fill="#ffffff" opacity="0.92">${cloud(80, 110, 220, 58, 3)}${cloud(700, 250, 230, 52, 4)}</g>`;
  // Far Black Hills in blue haze.
  b += `<path d="${ridgePath(ridgePoints({ base: 540, amp: 34, seed: 11 }))}" fill="#97b6cb"/>`;
  b += `<path d="${ridgePath(ridgePoints({ base: 585, amp: 28, seed: 12 }))}" fill="#7a9fb3"/>`;
  // The granite massif: a broad summit above the carving, falling away to both sides.
  const cliffTop = (x) => 150 + Math.pow(Math.max(0, Math.abs(x - 395) - 170) / 230, 1.6) * 330;
  const top = ridgePoints({ x0: -20, x1: W + 20, base: 0, amp: 8, seed: 5, step: 14, shape: (x) => -cliffTop(x) });
  b += `<path d="${ridgePath(top, 720)}" fill="url(#cliff)"/>`;
  // Faceted rock planes: lit faces on the left, shaded faces on the right, none behind the heads.
  b += `<g fill="#d8cfbf" opacity="0.75"><path d="M0 470 L60 400 L96 460 L70 640 L0 640Z"/><path d="M120 360 L168 300 L186 400 L150 520 L112 470Z"/></g>`;
  b += `<g fill="#958d84" opacity="0.8"><path d="M640 330 L676 350 L700 470 L660 600 L620 560 L628 430Z"/><path d="M700 400 L760 470 L768 640 L716 640 L730 520Z"/><path d="M60 400 L96 460 L104 390Z"/></g>`;
  // Pines along the summit and the shoulders of the mountain.
  let ridgeTrees = '';
  for (let x = -10; x < W + 20; x += 12 + r() * 10) {
    const hh = 24 + r() * 22;
    if (x > 170 && x < 620) continue;
    ridgeTrees += pine(x, cliffTop(x) + 10, hh, 3);
  }
  b += `<path d="${ridgeTrees}" fill="#3e6652"/>`;
  // A shaded recess behind Roosevelt, as on the real carving.
  b += `<path d="${smoothPath([[380, 220], [420, 190], [480, 196], [500, 260], [492, 420], [400, 430], [384, 330]])}" fill="#a8a093"/>`;
  // The heads, back to front: Roosevelt, Jefferson, Washington, Lincoln.
  b += head({ x: 436, y: 234, s: 1.02, rot: 2, who: 'roosevelt' });
  b += head({ x: 338, y: 200, s: 1.12, rot: 12, who: 'jefferson' });
  // Washington's coat collar, roughed out in the rock below his chin.
  b += `<path d="${smoothPath([[116, 500], [150, 446], [200, 430], [232, 452], [240, 520], [130, 540]])}" fill="${G.lit}"/><path d="${smoothPath([[232, 452], [262, 424], [300, 430], [312, 470], [306, 520], [240, 520]])}" fill="${G.mid}"/>`;
  b += head({ x: 228, y: 214, s: 1.26, rot: -3, who: 'washington' });
  b += head({ x: 536, y: 214, s: 1.22, rot: 1, who: 'lincoln' });
  // Talus of broken granite below the carving.
  b += `<path d="M70 700 L150 560 L200 536 L236 548 L290 520 L350 530 L400 512 L450 526 L520 510 L580 534 L630 560 L710 700Z" fill="#cbc2b4"/>`;
  b += `<g fill="#b7ad9e"><path d="M150 700 L210 590 L250 584 L290 600 L260 700Z"/><path d="M410 700 L470 590 L520 580 L566 600 L630 700Z"/><path d="M330 700 L360 610 L390 620 L380 700Z"/></g>`;
  b += `<g fill="#ddd5c8"><path d="M200 536 L236 548 L214 566Z"/><path d="M400 512 L450 526 L420 540Z"/><path d="M520 510 L580 534 L540 540Z"/></g>`;
  // Forest: far row then near row.
  let far = '', near = '';
  for (let x = -20; x < W + 30; x += 12 + r() * 8) far += pine(x, 652 + r() * 12, 58 + r() * 40, 4);
  for (let x = -30; x < W + 40; x += 18 + r() * 12) near += pine(x, 716 + r() * 14, 84 + r() * 46, 5);
  b += `<path d="${far}" fill="#4f7962"/><rect x="0" y="650" width="${W}" height="70" fill="#4f7962"/>`;
  b += `<path d="${near}" fill="#375e4c"/>`;
  // Calm meadow in front, where the game builds its towers; taller pines frame the far edges.
  b += `<path d="${ridgePath(ridgePoints({ base: 712, amp: 6, seed: 21, waves: 2 }))}" fill="url(#meadow)"/>`;
  b += `<path d="${ridgePath(ridgePoints({ base: 840, amp: 14, seed: 22, waves: 2 }))}" fill="#5b8150" opacity="0.45"/>`;
  b += `<path d="${pine(20, 1010, 420, 7)}${pine(752, 1030, 460, 7)}" fill="#2c4d40"/>`;
  return { defs, body: b };
}
