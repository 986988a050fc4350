// SPDX-License-Identifier: GPL-3.0-or-later
// Monument Valley from the visitor centre: West Mitten and East Mitten Buttes with their
// thumbs facing each other, Merrick Butte nearer on the right, far mesas on the horizon, and
// the red-sand valley drive winding out across the desert between sage and juniper.
import { W, H, f, rng, mix, smoothPath, polyPath, ridgePoints, ridgePath, linear, radial, blur, cloud } from '../lib/svg.mjs';

const R = { lit: '#e27a43', mid: '#c65a32', shade: '#983d2a', deep: '#74302a', talus: '#cf7046', talusSh: '#a9512f', cap: '#b8553a' };
const HORIZON = 612;

// Horizontal bands of harder and softer rock across a shape.
function strata(x0, x1, y0, y1, n, colour, opacity) {
  let s = '';
  for (let i = 0; i < n; i++) {
    const y = y0 + ((y1 - y0) * (i + 0.5)) / n;
    s += `<rect x="${f(x0)}" y="${f(y)}" width="${f(x1 - x0)}" height="${f(((y1 - y0) / n) * 0.18)}"/>`;
  }
  return `<g fill="${colour}" opacity="${opacity}">${s}</g>`;
}

// A butte: a block with sheer walls and a thin cap rock standing on a concave skirt of
// scree, and (for the mittens) a slender thumb spire beside the hand. Light from the left.
function butte({ x, base, s, wBlock, hBlock, thumb = 0, id, seed = 1 }) {
  const r = rng(seed);
  const skirtH = 78 * s, skirtW = wBlock / 2 + 120 * s;
  const foot = base - skirtH + 12 * s;
  const top = foot - hBlock;
  const L = x - wBlock / 2, Rr = x + wBlock / 2;
  let g = '';
  // The block: slightly uneven walls, rounded shoulders and a gently uneven top.
  const wob = () => (r() - 0.5) * 4 * s;
  const pts = [[L, foot + 10 * s], [L + 2 * s + wob(), foot - hBlock * 0.35], [L + 4 * s + wob(), foot - hBlock * 0.7], [L + 6 * s, top + 14 * s], [L + 14 * s, top + 2 * s]];
  const n = 5;
  for (let i = 1; i < n; i++) pts.push([L + 14 * s + ((wBlock - 28 * s) * i) / n, top + (r() - 0.3) * 4 * s]);
  pts.push([Rr - 14 * s, top + 2 * s], [Rr - 6 * s, top + 14 * s], [Rr - 4 * s + wob(), foot - hBlock * 0.7], [Rr - 2 * s + wob(), foot - hBlock * 0.35], [Rr, foot + 10 * s]);
  const block = smoothPath(pts, false, 0.25) + 'Z';
  g += `<clipPath id="${id}"><path d="${block}"/></clipPath>`;
  g += `<path d="${block}" fill="url(#rockFace)"/>`;
  g += `<g clip-path="url(#${id})">`;
  // The shaded east face, with a soft edge where it turns from the light.
  g += `<path d="M${f(x + wBlock * 0.16)} ${f(top - 10)} Q${f(x + wBlock * 0.2)} ${f((top + foot) / 2)} ${f(x + wBlock * 0.14)} ${f(foot + 20)} L${f(Rr + 10)} ${f(foot + 20)} L${f(Rr + 10)} ${f(top - 10)}Z" fill="${R.shade}"/>`;
  // Vertical streaks of desert varnish and pale joints.
  let dark = '', pale = '';
  for (let i = 0; i < 14; i++) {
    const jx = L + wBlock * (0.05 + 0.9 * r()), jt = top + hBlock * (0.05 + 0.3 * r()), jb = jt + hBlock * (0.3 + 0.6 * r());
    const w = (1.5 + r() * 3) * s;
    const line = `<path d="M${f(jx)} ${f(jt)} Q${f(jx + w)} ${f((jt + jb) / 2)} ${f(jx + w * 0.2)} ${f(jb)}" stroke-width="${f(w)}"/>`;
    if (i % 3) dark += line;
    else pale += line;
  }
  g += `<g fill="none" stroke="${R.deep}" opacity="0.3" stroke-linecap="round">${dark}</g><g fill="none" stroke="#f39a5f" opacity="0.45" stroke-linecap="round">${pale}</g>`;
  // The cap rock: a slightly darker band with a thin ledge under it.
  g += `<rect x="${f(L - 5)}" y="${f(top - 5)}" width="${f(wBlock + 10)}" height="${f(5 + hBlock * 0.07)}" fill="${R.cap}" opacity="0.8"/>`;
  g += `<rect x="${f(L - 5)}" y="${f(top + hBlock * 0.07)}" width="${f(wBlock + 10)}" height="${f(2 * s)}" fill="${R.deep}" opacity="0.35"/>`;
  g += `</g>`;
  if (thumb) {
    // The thumb: a thin spire close beside the hand, on the side facing the other mitten.
    const tx = thumb > 0 ? Rr + 13 * s : L - 13 * s;
    const tw = 8 * s, ttop = top + hBlock * 0.16;
    const th = smoothPath([[tx - tw, foot + 14 * s], [tx - tw * 0.9, foot - hBlock * 0.4], [tx - tw * 0.7, ttop + 16 * s], [tx - tw * 0.2, ttop], [tx + tw * 0.5, ttop + 6 * s], [tx + tw * 0.8, ttop + 30 * s], [tx + tw, foot - hBlock * 0.4], [tx + tw * 1.1, foot + 14 * s]], false, 0.3) + 'Z';
    g += `<path d="${th}" fill="${R.mid}"/>`;
    g += `<path d="M${f(tx - tw)} ${f(foot + 14 * s)} L${f(tx - tw * 0.9)} ${f(foot - hBlock * 0.4)} L${f(tx - tw * 0.7)} ${f(ttop + 16 * s)} L${f(tx - tw * 0.2)} ${f(ttop)} L${f(tx - tw * 0.05)} ${f(foot + 14 * s)}Z" fill="${R.lit}"/>`;
  }
  // The skirt of scree, its top a low hump across the foot of the walls.
  const sx0 = x - skirtW - (thumb < 0 ? 24 * s : 0), sx1 = x + skirtW + (thumb > 0 ? 24 * s : 0);
  const skirt = `M${f(sx0)} ${f(base)} C${f(sx0 + skirtW * 0.45)} ${f(base - 6 * s)} ${f(L - 26 * s)} ${f(foot + 24 * s)} ${f(L - 8 * s)} ${f(foot + 2 * s)} Q${f(x)} ${f(foot - 14 * s)} ${f(Rr + 8 * s)} ${f(foot + 2 * s)} C${f(Rr + 26 * s)} ${f(foot + 24 * s)} ${f(sx1 - skirtW * 0.45)} ${f(base - 6 * s)} ${f(sx1)} ${f(base)}Z`;
  g += `<clipPath id="${id}s"><path d="${skirt}"/></clipPath>`;
  g += `<path d="${skirt}" fill="${R.talus}"/>`;
  g += `<g clip-path="url(#${id}s)">`;
  g += `<path d="M${f(x + wBlock * 0.1)} ${f(foot - 20 * s)} Q${f(x + wBlock * 0.5)} ${f(base - 20 * s)} ${f(x + wBlock * 0.2)} ${f(base + 10)} L${f(sx1 + 10)} ${f(base + 10)} L${f(sx1 + 10)} ${f(foot - 20 * s)}Z" fill="${R.talusSh}" opacity="0.7"/>`;
  // Bands of the soft shale under the scree, pale and dark.
  for (const [t, c, o] of [[0.35, '#e48a59', 0.55], [0.55, '#b85a37', 0.35], [0.78, '#e8956a', 0.45]]) {
    const y = foot + skirtH * t;
    g += `<path d="M${f(sx0)} ${f(y + 6 * s)} Q${f(x)} ${f(y - 8 * s)} ${f(sx1)} ${f(y + 6 * s)} L${f(sx1)} ${f(y + 12 * s)} Q${f(x)} ${f(y - 1 * s)} ${f(sx0)} ${f(y + 12 * s)}Z" fill="${c}" opacity="${o}"/>`;
  }
  // Rain gullies running down the scree.
  let gul = '';
  for (let i = 0; i < 9; i++) {
    const u = (i + 0.5) / 9 - 0.5;
    const gx0 = x + u * wBlock * 1.1, gx1 = x + u * (skirtW * 2.1);
    gul += `<path d="M${f(gx0)} ${f(foot + (6 + r() * 10) * s)} Q${f((gx0 + gx1) / 2 + (r() - 0.5) * 10 * s)} ${f(foot + skirtH * 0.45)} ${f(gx1)} ${f(base - (4 + r() * 16) * s)}"/>`;
  }
  g += `<g fill="none" stroke="${R.talusSh}" stroke-width="${f(1.8 * s)}" opacity="0.5" stroke-linecap="round">${gul}</g>`;
  g += `</g>`;
  return g;
}

export default function monumentValley() {
  const r = rng(101);
  let defs = '';
  defs += linear('sky', 0, 0, 0, HORIZON, [[0, '#2a6fc6'], [0.6, '#6fb2e8'], [1, '#f3e2c4']]);
  defs += radial('sun', 90, 200, 460, [[0, '#fff3d4', 0.8], [0.4, '#ffecc0', 0.25], [1, '#ffecc0', 0]]);
  defs += linear('desert', 0, HORIZON, 0, H, [[0, '#e3a06a'], [0.5, '#d9824f'], [1, '#c46a3e']]);
  defs += linear('road', 0, 640, 0, H, [[0, '#efb88a'], [1, '#e59a66']]);
  defs += linear('rockFace', 0, 0, 1, 0, [[0, R.lit], [0.45, '#d9683a'], [1, R.mid]], 'objectBoundingBox');
  defs += linear('haze', 0, 480, 0, HORIZON + 30, [[0, '#f6dcc0', 0], [1, '#f6dcc0', 0.55]]);
  let b = `<rect width="${W}" height="${H}" fill="url(#sky)"/><rect width="${W}" height="${H}" fill="url(#sun)"/>`;
  // Big summer clouds.
  b += `<g fill="#ffffff" opacity="0.95">${cloud(560, 170, 300, 66, 102, 6)}${cloud(160, 110, 220, 46, 103)}</g>`;
  b += `<g fill="#ffffff" opacity="0.7">${cloud(300, 300, 160, 28, 105, 4)}</g>`;
  // Far mesas on the horizon: Sentinel Mesa on the left, low tables on the right.
  b += `<path d="M-20 ${HORIZON + 4} L-20 522 L30 518 L140 520 L170 530 Q190 560 230 590 L260 ${HORIZON + 4}Z" fill="#c9896f"/>`;
  b += `<path d="M620 ${HORIZON + 2} Q640 590 660 576 L700 574 L760 576 L790 580 L790 ${HORIZON + 2}Z" fill="#cc9074"/>`;
  b += `<path d="M250 ${HORIZON + 2} Q300 596 340 594 L400 596 Q430 604 440 ${HORIZON + 2}Z" fill="#d49a7c"/>`;
  b += `<rect width="${W}" height="${H}" fill="url(#haze)"/>`;
  // The desert floor.
  b += `<rect x="0" y="${HORIZON}" width="${W}" height="${H - HORIZON}" fill="url(#desert)"/>`;
  // The mittens, then Merrick Butte nearer and larger.
  b += butte({ x: 226, base: 656, s: 0.9, wBlock: 124, hBlock: 200, thumb: 1, id: 'westMitten', seed: 11 });
  b += butte({ x: 506, base: 662, s: 0.95, wBlock: 136, hBlock: 206, thumb: -1, id: 'eastMitten', seed: 12 });
  b += butte({ x: 770, base: 748, s: 1.25, wBlock: 250, hBlock: 196, id: 'merrick', seed: 13 });
  // Shadows the buttes throw on the sand to the right.
  b += `<g fill="#a85534" opacity="0.35"><path d="M260 652 L380 664 L360 672 L250 660Z"/><path d="M540 660 L640 676 L620 684 L530 668Z"/></g>`;
  // Sagebrush and juniper scattered over the valley, smaller with distance.
  let sage = '', sageLit = '';
  for (let i = 0; i < 130; i++) {
    const y = HORIZON + 40 + Math.pow(r(), 1.6) * (H - HORIZON - 40);
    const x = r() * W;
    const k = 0.4 + (y - HORIZON) / 300;
    sage += `<ellipse cx="${f(x)}" cy="${f(y)}" rx="${f(5 * k)}" ry="${f(3 * k)}"/>`;
    sageLit += `<ellipse cx="${f(x - 1.2 * k)}" cy="${f(y - 1.2 * k)}" rx="${f(2.6 * k)}" ry="${f(1.5 * k)}"/>`;
  }
  b += `<g fill="#7d8a4a">${sage}</g><g fill="#a3ac62">${sageLit}</g>`;
  // Ripples of wind-blown sand.
  let dunes = '';
  for (let i = 0; i < 14; i++) {
    const y = 700 + i * 24 + r() * 10, x = r() * W;
    dunes += `<path d="M${f(x - 80)} ${f(y)} Q${f(x)} ${f(y - 8)} ${f(x + 80)} ${f(y)}"/>`;
  }
  b += `<g fill="none" stroke="#f0b886" stroke-width="3" opacity="0.5" stroke-linecap="round">${dunes}</g>`;
  // The valley drive: a red dirt road winding from the bottom of the picture towards the mittens.
  const road = `M300 1040 Q330 930 420 880 Q500 830 440 780 Q390 740 400 700 Q410 672 392 ${HORIZON + 50} L400 ${HORIZON + 50} Q424 672 420 700 Q416 740 476 780 Q560 840 500 900 Q440 960 470 1040Z`;
  b += `<path d="${road}" fill="url(#road)"/>`;
  b += `<path d="${road}" fill="none" stroke="#c77748" stroke-width="2" opacity="0.6"/>`;
  // Red rock ledges framing the bottom corners.
  b += `<path d="M-20 1040 L-20 880 Q40 870 90 890 L130 920 Q170 930 200 960 L220 1040Z" fill="#b54f30"/>`;
  b += `<path d="M-20 880 Q40 870 90 890 L130 920 Q170 930 200 960 L190 966 Q150 940 110 934 L70 906 Q30 892 -20 896Z" fill="#d9703f"/>`;
  b += `<path d="M${W + 20} 1040 L${W + 20} 900 Q720 890 680 916 L640 950 Q610 966 590 1040Z" fill="#b54f30"/>`;
  b += `<path d="M${W + 20} 900 Q720 890 680 916 L640 950 Q612 966 600 990 L612 990 Q628 966 654 954 L694 926 Q730 906 ${W + 20} 912Z" fill="#d9703f"/>`;
  return { defs, body: b };
}
