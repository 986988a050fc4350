// SPDX-License-Identifier: GPL-3.0-or-later
// The Alamo: the limestone front of the mission church with its curved parapet, arched door
// and window, columns and empty niches, between live oaks on Alamo Plaza, a Texas flag on its
// pole and beds of bluebonnets in front.
import { W, H, f, rng, mix, smoothPath, polyPath, linear, radial, blur, cloud, crown, starPath } from '../lib/svg.mjs';

const S = { lit: '#efe0bf', mid: '#e0cda6', shade: '#c7b089', deep: '#a38c67', dark: '#6f5b44' };
// The front is drawn in feet (63 ft wide) from its bottom-left corner, y up.
const K = 9.8, X0 = W / 2 - (63 * K) / 2, BASE = 806;
const P = (x, y) => [X0 + x * K, BASE - y * K];
const pt = (x, y) => P(x, y).map(f).join(' ');
const rect = (x, y, w, h, fill, extra = '') => {
  const [a, b] = P(x, y + h);
  return `<rect x="${f(a)}" y="${f(b)}" width="${f(w * K)}" height="${f(h * K)}" fill="${fill}"${extra}/>`;
};

// An arched opening: straight sides from y0 to the springing line y1, then a half circle.
function arch(x, y0, w, y1, fill) {
  const r = w / 2;
  return `<path d="M${pt(x, y0)} L${pt(x, y1)} A${f(r * K)} ${f(r * K)} 0 0 1 ${pt(x + w, y1)} L${pt(x + w, y0)}Z" fill="${fill}"/>`;
}

// An engaged column with a base and a capital.
function column(x, y0, y1, w = 1.5) {
  let s = rect(x - 0.3, y0, w + 0.6, 0.8, S.shade);
  s += rect(x, y0 + 0.8, w, y1 - y0 - 1.6, S.lit);
  s += rect(x + w * 0.62, y0 + 0.8, w * 0.38, y1 - y0 - 1.6, S.shade);
  s += rect(x - 0.35, y1 - 0.8, w + 0.7, 0.8, S.mid);
  return s;
}

// A round-headed niche with a shell carved in its head and a shadow inside.
function niche(x, y0, w, h) {
  let s = arch(x - 0.3, y0 - 0.3, w + 0.6, y0 + h - w / 2, S.mid);
  s += arch(x, y0, w, y0 + h - w / 2 - 0.2, S.deep);
  s += arch(x + 0.25, y0, w - 0.5, y0 + h - w / 2 - 0.5, S.shade);
  // The shell: ribs fanning out in the head of the niche.
  const [cx, cy] = P(x + w / 2, y0 + h - w / 2 - 0.3);
  let ribs = '';
  for (let i = 0; i < 5; i++) {
    const a = Math.PI + (Math.PI * (i + 0.5)) / 5;
    ribs += `<path d="M${f(cx)} ${f(cy)} L${f(cx + Math.cos(a) * (w / 2 - 0.4) * K)} ${f(cy + Math.sin(a) * (w / 2 - 0.4) * K)}"/>`;
  }
  s += `<g stroke="${S.deep}" stroke-width="1.6" stroke-linecap="round">${ribs}</g>`;
  s += rect(x - 0.2, y0 - 0.5, w + 0.4, 0.5, S.lit);
  return s;
}

function facade() {
  let s = '';
  // The wall, its parapet and the ragged tops of the outer bays.
  const wall = `M${pt(0, 0)} L${pt(0, 23.4)} L${pt(1.2, 24.2)} L${pt(2.6, 23.6)} L${pt(4.5, 24.6)} L${pt(7, 24.1)} L${pt(9.5, 25)} L${pt(11, 26)} ` +
    `C${pt(11, 28.5)} ${pt(14, 28.8)} ${pt(17, 28.5)} C${pt(21, 28.2)} ${pt(24, 29)} ${pt(25.5, 31)} C${pt(27, 33.3)} ${pt(29, 34)} ${pt(31.5, 34)} ` +
    `C${pt(34, 34)} ${pt(36, 33.3)} ${pt(37.5, 31)} C${pt(39, 29)} ${pt(42, 28.2)} ${pt(46, 28.5)} C${pt(49, 28.8)} ${pt(52, 28.5)} ${pt(52, 26)} ` +
    `L${pt(53.5, 25)} L${pt(56, 24.2)} L${pt(58.4, 24.7)} L${pt(60.4, 23.7)} L${pt(63, 24.2)} L${pt(63, 0)}Z`;
  s += `<path d="${wall}" fill="url(#stone)"/>`;
  // Weathering: soft darker patches and a few courses of stone.
  const r = rng(161);
  let patches = '';
  for (let i = 0; i < 26; i++) {
    const [x, y] = P(r() * 63, r() * 24);
    patches += `<ellipse cx="${f(x)}" cy="${f(y)}" rx="${f(10 + r() * 26)}" ry="${f(5 + r() * 10)}"/>`;
  }
  s += `<g fill="${S.shade}" opacity="0.35">${patches}</g>`;
  let courses = '';
  for (let i = 0; i < 60; i++) {
    const [x, y] = P(r() * 62, 1 + r() * 23);
    courses += `<rect x="${f(x)}" y="${f(y)}" width="${f(10 + r() * 20)}" height="1.4"/>`;
  }
  s += `<g fill="${S.deep}" opacity="0.22">${courses}</g>`;
  // The parapet's coping: a lit edge following the curve.
  s += `<path d="M${pt(11, 26)} C${pt(11, 28.5)} ${pt(14, 28.8)} ${pt(17, 28.5)} C${pt(21, 28.2)} ${pt(24, 29)} ${pt(25.5, 31)} C${pt(27, 33.3)} ${pt(29, 34)} ${pt(31.5, 34)} C${pt(34, 34)} ${pt(36, 33.3)} ${pt(37.5, 31)} C${pt(39, 29)} ${pt(42, 28.2)} ${pt(46, 28.5)} C${pt(49, 28.8)} ${pt(52, 28.5)} ${pt(52, 26)}" fill="none" stroke="${S.deep}" stroke-width="3" opacity="0.45" transform="translate(0 4)"/>`;
  // The base course and the entablature between the two storeys.
  s += rect(0, 0, 63, 0.9, S.shade);
  s += rect(13.5, 13.2, 36, 1.6, S.mid) + rect(13.5, 12.8, 36, 0.5, S.deep);
  s += rect(13.2, 24.4, 36.6, 1.2, S.mid) + rect(13.2, 24.1, 36.6, 0.4, S.deep);
  // Lower storey: the arched door between pairs of columns with niches.
  s += arch(26.6, 0.9, 9.8, 7.6, S.mid);
  s += arch(27.5, 0.9, 8, 7.6, S.dark);
  s += arch(27.9, 0.9, 7.2, 7.6, '#7a5638');
  s += rect(31.4, 0.9, 0.3, 10.6, '#4d3526');
  let boards = '';
  for (const x of [28.8, 30, 33.2, 34.4]) boards += rect(x, 0.9, 0.12, 9.5, '#5e412d');
  s += boards;
  s += `<circle cx="${f(P(30.9, 5)[0])}" cy="${f(P(30.9, 5)[1])}" r="2.2" fill="#2e2118"/><circle cx="${f(P(32.2, 5)[0])}" cy="${f(P(32.2, 5)[1])}" r="2.2" fill="#2e2118"/>`;
  // Carved jambs and the keystone of the door arch.
  s += rect(26.6, 0.9, 0.9, 6.7, S.lit) + rect(35.5, 0.9, 0.9, 6.7, S.shade);
  s += `<path d="M${pt(30.9, 12.1)} L${pt(32.1, 12.1)} L${pt(31.8, 10.8)} L${pt(31.2, 10.8)}Z" fill="${S.lit}"/>`;
  for (const [c1, n, c2] of [[18.5, 20.6, 23.8], [38, 40.1, 43.3]]) {
    s += column(c1, 0.9, 12.8) + column(c2, 0.9, 12.8);
    s += niche(n, 4, 2.4, 6.2);
  }
  // Upper storey: the arched window over the door, with columns and niches beside it.
  s += rect(28.2, 15.6, 6.6, 7.4, S.mid);
  s += arch(29, 16.4, 5, 20.6, S.dark);
  s += arch(29.5, 16.4, 4, 20.6, '#3e4456');
  s += rect(31.35, 16.4, 0.3, 6.2, '#2a2f3c') + rect(29.5, 19, 4, 0.25, '#2a2f3c');
  s += rect(28.6, 15.6, 5.8, 0.8, S.lit);
  for (const [c1, n, c2] of [[19.5, 21.5, 24.6], [37, 39, 42.1]]) {
    s += column(c1, 14.8, 24.1, 1.3) + column(c2, 14.8, 24.1, 1.3);
    s += niche(n, 16.6, 2.2, 5.6);
  }
  // Small windows high in the outer bays.
  for (const x of [5, 55.5]) {
    s += rect(x - 0.3, 17.7, 3.1, 3.4, S.mid) + rect(x, 18, 2.5, 2.8, S.dark);
  }
  // Shadow cast by the columns and door jambs to the right, from the morning sun.
  let cast = '';
  for (const x of [18.5, 23.8, 38, 43.3]) cast += rect(x + 1.5, 0.9, 0.5, 11.9, S.deep, ' opacity="0.35"');
  s += cast;
  return s;
}

// A live oak: a short trunk with spreading limbs under a broad, lumpy, dark crown.
function liveOak(x, y, s, seed) {
  const r = rng(seed);
  let g = `<path d="M-8 0 Q-6 -40 -30 -70 L-22 -74 Q-2 -52 0 -60 Q8 -80 34 -96 L40 -88 Q12 -66 10 -30 L12 0Z" fill="#5a4636"/>`;
  const tones = ['#2f5a32', '#3b6b3a', '#4d7f43'];
  tones.forEach((c, t) => {
    let cr = '';
    for (let i = 0; i < 10 - t * 2; i++) cr += crown(-90 + r() * 190, -150 + r() * 70 - t * 12, 30 + r() * 18 - t * 6, Math.floor(r() * 1e6), 6);
    g += `<g fill="${c}">${cr}</g>`;
  });
  return `<g transform="translate(${f(x)} ${f(y)}) scale(${f(s)})">${g}</g>`;
}

// The Texas flag on a pole: a blue band with a white star at the hoist, white over red.
function texasFlag(x, top, bottom) {
  const w = 84, h = 56;
  let s = `<rect x="${x - 2.5}" y="${top}" width="5" height="${bottom - top}" fill="#c9ccd4"/><rect x="${x - 2.5}" y="${top}" width="2" height="${bottom - top}" fill="#eef0f4"/>`;
  s += `<circle cx="${x}" cy="${top - 3}" r="5" fill="#e0b040"/>`;
  const fx = x + 2.5, fy = top + 4;
  // A gentle wave in the cloth.
  const wave = (y) => `M${fx} ${y} Q${fx + w * 0.3} ${y - 5} ${fx + w * 0.55} ${y} Q${fx + w * 0.8} ${y + 5} ${fx + w} ${y}`;
  s += `<path d="${wave(fy)} L${fx + w} ${fy + h / 2} Q${fx + w * 0.8} ${fy + h / 2 + 5} ${fx + w * 0.55} ${fy + h / 2} Q${fx + w * 0.3} ${fy + h / 2 - 5} ${fx} ${fy + h / 2}Z" fill="#ffffff"/>`;
  s += `<path d="M${fx} ${fy + h / 2} Q${fx + w * 0.3} ${fy + h / 2 - 5} ${fx + w * 0.55} ${fy + h / 2} Q${fx + w * 0.8} ${fy + h / 2 + 5} ${fx + w} ${fy + h / 2} L${fx + w} ${fy + h} Q${fx + w * 0.8} ${fy + h + 5} ${fx + w * 0.55} ${fy + h} Q${fx + w * 0.3} ${fy + h - 5} ${fx} ${fy + h}Z" fill="#c62828"/>`;
  s += `<path d="M${fx} ${fy} Q${fx + w * 0.18} ${fy - 3.5} ${fx + w / 3} ${fy - 3.2} L${fx + w / 3} ${fy + h - 3.2} Q${fx + w * 0.18} ${fy + h - 3.5} ${fx} ${fy + h}Z" fill="#22357f"/>`;
  s += `<path d="${starPath(fx + w / 6, fy + h / 2 - 2, 10)}" fill="#ffffff"/>`;
  return s;
}

// A clump of bluebonnets: spikes of blue flowers with white tips over green leaves.
function bluebonnets(x0, x1, y0, y1, seed, n) {
  const r = rng(seed);
  let leaves = '', spikes = '';
  for (let i = 0; i < n; i++) {
    const x = x0 + r() * (x1 - x0), y = y0 + r() * (y1 - y0), h = 16 + r() * 14;
    leaves += `<ellipse cx="${f(x)}" cy="${f(y)}" rx="${f(10 + r() * 6)}" ry="5"/>`;
    spikes += `<path d="M${f(x - 4)} ${f(y - 2)} Q${f(x)} ${f(y - h * 1.2)} ${f(x + 4)} ${f(y - 2)}Z" fill="#2b5fc4"/><path d="M${f(x - 2)} ${f(y - h * 0.7)} Q${f(x)} ${f(y - h * 1.05)} ${f(x + 2)} ${f(y - h * 0.7)}Z" fill="#ffffff"/>`;
  }
  return `<g fill="#5a8f3e">${leaves}</g>${spikes}`;
}

export default function alamo() {
  const r = rng(160);
  let defs = '';
  defs += linear('sky', 0, 0, 0, BASE, [[0, '#2b70c8'], [0.6, '#7dbbea'], [1, '#e3f1f8']]);
  defs += radial('sun', 130, 170, 420, [[0, '#fff8e0', 0.8], [0.4, '#fff3d0', 0.22], [1, '#fff3d0', 0]]);
  defs += linear('stone', X0, 0, X0 + 63 * K, 0, [[0, S.lit], [0.6, S.mid], [1, '#d6c299']]);
  defs += linear('plaza', 0, BASE, 0, H, [[0, '#d9cdb7'], [1, '#bfae92']]);
  let b = `<rect width="${W}" height="${H}" fill="url(#sky)"/><rect width="${W}" height="${H}" fill="url(#sun)"/>`;
  b += `<g fill="#ffffff" opacity="0.92">${cloud(590, 170, 230, 48, 162)}${cloud(150, 290, 170, 34, 163, 4)}</g>`;
  // Live oaks behind both ends of the church.
  b += liveOak(40, 800, 1.6, 164) + liveOak(W - 30, 806, 1.7, 165);
  b += facade();
  // Low stone wall and the foot of the front, then the plaza's flagstones in perspective.
  b += `<rect x="${f(X0 - 6)}" y="${BASE}" width="${f(63 * K + 12)}" height="8" fill="${S.shade}"/>`;
  b += `<rect x="-10" y="${BASE + 8}" width="${W + 20}" height="${H - BASE}" fill="url(#plaza)"/>`;
  let joints = '';
  const VP = [W / 2, 560];
  for (let k = -10; k <= 10; k++) {
    const xb = W / 2 + k * 90;
    const t = (BASE + 8 - VP[1]) / (H + 40 - VP[1]);
    joints += `<path d="M${f(VP[0] + (xb - VP[0]) * t)} ${BASE + 8} L${f(xb)} ${H + 40}"/>`;
  }
  for (let i = 1; i < 9; i++) {
    const y = BASE + 8 + Math.pow(i / 9, 1.7) * (H - BASE);
    joints += `<path d="M-10 ${f(y)} L${W + 10} ${f(y)}"/>`;
  }
  b += `<g stroke="#a99a80" stroke-width="2" opacity="0.55">${joints}</g>`;
  // The flag, off to the right of the church, and bluebonnet beds in the front corners.
  // The pole stands right of the church and the flag streams to the left, over the roof.
  b += `<g transform="translate(${2 * 736} 0) scale(-1 1)">${texasFlag(736, 380, 860)}</g>`;
  b += `<path d="M-10 1024 L-10 930 Q80 910 170 940 L200 1024Z" fill="#8a6a4a"/><path d="M${W + 10} 1024 L${W + 10} 930 Q${W - 80} 910 ${W - 170} 940 L${W - 200} 1024Z" fill="#8a6a4a"/>`;
  b += bluebonnets(-10, 180, 940, 1020, 166, 38) + bluebonnets(W - 180, W + 10, 940, 1020, 167, 38);
  return { defs, body: b };
}
