// SPDX-License-Identifier: GPL-3.0-or-later
// United States Capitol: the west front seen across the Capitol Reflecting Pool, the great
// white dome with its ring of columns and the Statue of Freedom on top, the Senate and
// House wings reaching out to the sides, cherry trees in blossom beside the water.
import { W, H, f, rng, mix, smoothPath, polyPath, linear, radial, blur, cloud, crown } from '../lib/svg.mjs';

const CX = W / 2;
const WATER = 770; // the near edge of the pool's far rim: the mirror line of the reflection
const M = { lit: '#fbf9f3', mid: '#ebe8e0', shade: '#cdd3df', deep: '#a9b2c4', dark: '#7d889e', window: '#8595ad' };

// Half-width of the dome shell at height y (an upright half-ellipse from y0 up to the crown).
const shell = { y0: 392, top: 262, hw: 104 };
const shellHW = (y) => shell.hw * Math.sqrt(Math.max(0, 1 - ((shell.y0 - y) / (shell.y0 - shell.top)) ** 2));

// A row of columns round a drum of radius R between y0 (top) and y1 (bottom), seen from the
// front: columns crowd together towards the sides and the gaps between them are in shade.
function colonnade(R, y0, y1, n, colW, { back = M.deep } = {}) {
  let s = `<rect x="${f(CX - R)}" y="${f(y0)}" width="${f(2 * R)}" height="${f(y1 - y0)}" fill="${back}"/>`;
  for (let i = 0; i < n; i++) {
    const a = -Math.PI / 2 + (Math.PI * (i + 0.5)) / n;
    const x = CX + R * Math.sin(a), w = colW * Math.cos(a) + 1;
    // Light from the left: columns on the left are brightest.
    const c = mix(M.lit, M.shade, (Math.sin(a) + 1) / 2 * 0.8);
    s += `<rect x="${f(x - w / 2)}" y="${f(y0)}" width="${f(w)}" height="${f(y1 - y0)}" fill="${c}"/>`;
  }
  return s;
}

function dome() {
  let s = '';
  // The square base of the dome rising from the roof.
  s += `<rect x="${CX - 150}" y="548" width="300" height="54" fill="url(#marbleH)"/><rect x="${CX - 154}" y="544" width="308" height="8" fill="${M.lit}"/>`;
  // Its panels and small attic windows.
  let pan = '';
  for (let i = 0; i < 12; i++) pan += `<rect x="${CX - 138 + i * 23.5}" y="560" width="14" height="26" rx="2"/>`;
  s += `<g fill="${M.shade}" opacity="0.8">${pan}</g>`;
  let aw = '';
  for (let i = 0; i < 12; i++) aw += `<rect x="${CX - 135 + i * 23.5}" y="566" width="8" height="12" rx="4"/>`;
  s += `<g fill="${M.window}" opacity="0.8">${aw}</g>`;
  // Peristyle: the ring of 36 columns, its entablature and the balustrade above.
  s += `<rect x="${CX - 140}" y="530" width="280" height="16" fill="${M.mid}"/>`;
  s += colonnade(132, 452, 530, 22, 10);
  s += `<rect x="${CX - 140}" y="438" width="280" height="16" fill="url(#marbleH)"/><rect x="${CX - 140}" y="452" width="280" height="3" fill="${M.shade}"/>`;
  let bal = '';
  for (let i = 0; i < 40; i++) bal += `<rect x="${f(CX - 126 + i * 6.4)}" y="426" width="3" height="12"/>`;
  s += `<g fill="${M.shade}">${bal}</g><rect x="${CX - 130}" y="422" width="260" height="5" fill="${M.lit}"/>`;
  // The tambour: the upper drum with its tall windows between pilasters.
  s += `<rect x="${CX - 112}" y="398" width="224" height="26" fill="url(#marbleH)"/>`;
  s += colonnade(112, 400, 424, 16, 6, { back: M.mid });
  let win = '';
  for (let i = 0; i < 15; i++) {
    const a = -Math.PI / 2 + (Math.PI * (i + 1)) / 16;
    const x = CX + 112 * Math.sin(a), w = 6 * Math.cos(a);
    win += `<rect x="${f(x - w / 2)}" y="403" width="${f(w)}" height="17" rx="${f(w / 2)}"/>`;
  }
  s += `<g fill="${M.window}">${win}</g>`;
  s += `<rect x="${CX - 116}" y="392" width="232" height="7" fill="${M.lit}"/>`;
  // The dome shell, lit from the left, with its ribs and three rows of small windows.
  const profile = [];
  for (let k = 0; k <= 24; k++) {
    const y = shell.y0 - (shell.y0 - shell.top) * Math.sin((k / 24) * Math.PI / 2);
    profile.push([CX - shellHW(y), y]);
  }
  const right = profile.slice().reverse().map(([x, y]) => [2 * CX - x, y]);
  s += `<path d="${polyPath([...profile, ...right])}" fill="url(#domeShade)"/>`;
  let ribs = '';
  for (let i = 1; i < 12; i++) {
    const sa = Math.sin(-Math.PI / 2 + (Math.PI * i) / 12);
    const pts = [];
    for (let k = 0; k <= 16; k++) {
      const y = shell.y0 - (shell.y0 - shell.top + 2) * (k / 16);
      pts.push([CX + sa * shellHW(y), y]);
    }
    ribs += `<path d="${smoothPath(pts, false)}"/>`;
  }
  s += `<g fill="none" stroke="${M.shade}" stroke-width="2.2" opacity="0.9">${ribs}</g>`;
  let dw = '';
  for (const [y, h] of [[372, 9], [340, 7], [312, 5]]) {
    for (let i = 0; i < 11; i++) {
      const a = -Math.PI / 2 + (Math.PI * (i + 0.5)) / 12 + Math.PI / 24;
      const hw = shellHW(y);
      const x = CX + hw * Math.sin(a), w = Math.max(1, 5 * Math.cos(a) * hw / shell.hw);
      if (i === 11) continue;
      dw += `<rect x="${f(x - w / 2)}" y="${y}" width="${f(w)}" height="${h}" rx="${f(w / 2)}"/>`;
    }
  }
  s += `<g fill="${M.window}" opacity="0.85">${dw}</g>`;
  // The lantern: a little ring of columns, its cap and the Statue of Freedom.
  s += `<rect x="${CX - 30}" y="256" width="60" height="8" fill="${M.mid}"/>`;
  s += colonnade(24, 218, 256, 8, 4.5);
  s += `<rect x="${CX - 28}" y="212" width="56" height="7" fill="${M.lit}"/>`;
  s += `<path d="M${CX - 24} 212 Q${CX - 22} 190 ${CX} 188 Q${CX + 22} 190 ${CX + 24} 212Z" fill="url(#domeShade)"/>`;
  s += `<rect x="${CX - 5}" y="180" width="10" height="9" fill="${M.mid}"/>`;
  // The bronze statue: a standing figure with a crested helmet, sword and shield.
  s += `<path d="M${CX - 6} 180 L${CX - 4} 160 Q${CX - 7} 152 ${CX - 3} 146 L${CX - 3} 140 Q${CX} 133 ${CX + 3} 140 L${CX + 3} 146 Q${CX + 7} 152 ${CX + 4} 160 L${CX + 6} 180Z" fill="#6d6b62"/>`;
  s += `<path d="M${CX - 3} 139 Q${CX + 2} 128 ${CX + 7} 134 Q${CX + 2} 134 ${CX + 1} 139Z" fill="#6d6b62"/>`;
  s += `<path d="M${CX + 4} 156 L${CX + 10} 162" stroke="#6d6b62" stroke-width="2"/><path d="M${CX - 4} 160 Q${CX - 7} 152 ${CX - 3} 146 L${CX - 3} 141 L${CX - 1} 141 L${CX - 1} 178 L${CX - 6} 180Z" fill="#9a968a"/>`;
  return s;
}

// A classical front: a wall with rows of windows and a colonnade, topped by a balustrade.
function front(x0, x1, top, bottom, { cols = 0, colFrom = 0, colTo = 0 } = {}) {
  let s = `<rect x="${f(x0)}" y="${f(top)}" width="${f(x1 - x0)}" height="${f(bottom - top)}" fill="${M.mid}"/>`;
  // Rusticated ground storey.
  s += `<rect x="${f(x0)}" y="${f(bottom - 36)}" width="${f(x1 - x0)}" height="36" fill="${M.shade}"/>`;
  let lines = '';
  for (let y = bottom - 30; y < bottom; y += 8) lines += `<rect x="${f(x0)}" y="${f(y)}" width="${f(x1 - x0)}" height="1.5"/>`;
  s += `<g fill="${M.deep}" opacity="0.5">${lines}</g>`;
  // Windows on the two upper storeys.
  let win = '';
  for (let x = x0 + 10; x < x1 - 8; x += 22) {
    win += `<rect x="${f(x)}" y="${f(top + 20)}" width="9" height="18" rx="1"/>`;
    win += `<rect x="${f(x)}" y="${f(top + 50)}" width="9" height="14" rx="1"/>`;
    win += `<rect x="${f(x + 1)}" y="${f(bottom - 28)}" width="7" height="14" rx="3.5"/>`;
  }
  s += `<g fill="${M.window}">${win}</g>`;
  if (cols) {
    // A projecting colonnade in front of the windows.
    const step = (colTo - colFrom) / (cols - 1);
    let c = '';
    for (let i = 0; i < cols; i++) c += `<rect x="${f(colFrom + i * step - 4)}" y="${f(top + 12)}" width="8" height="${f(bottom - top - 48)}"/>`;
    s += `<rect x="${f(colFrom - 10)}" y="${f(top + 12)}" width="${f(colTo - colFrom + 20)}" height="${f(bottom - top - 48)}" fill="${M.shade}" opacity="0.6"/>`;
    s += `<g fill="${M.lit}">${c}</g>`;
  }
  // Cornice and balustrade.
  s += `<rect x="${f(x0 - 3)}" y="${f(top)}" width="${f(x1 - x0 + 6)}" height="10" fill="${M.lit}"/><rect x="${f(x0)}" y="${f(top + 10)}" width="${f(x1 - x0)}" height="3" fill="${M.deep}" opacity="0.6"/>`;
  let bal = '';
  for (let x = x0 + 2; x < x1 - 2; x += 6) bal += `<rect x="${f(x)}" y="${f(top - 10)}" width="3" height="10"/>`;
  s += `<g fill="${M.shade}">${bal}</g><rect x="${f(x0)}" y="${f(top - 13)}" width="${f(x1 - x0)}" height="4" fill="${M.lit}"/>`;
  return s;
}

function capitol() {
  let s = '';
  // Wings: the Senate to the left, the House to the right, a little lower than the centre.
  s += front(-20, 250, 608, 716, { cols: 7, colFrom: 40, colTo: 200 });
  s += front(518, W + 20, 608, 716, { cols: 7, colFrom: 568, colTo: 728 });
  // The central building under the dome, stepping forward with its own colonnade and pediment.
  s += front(214, 554, 596, 720, { cols: 12, colFrom: 250, colTo: 518 });
  s += dome();
  // Terraces and steps down to the lawn.
  s += `<rect x="-20" y="716" width="${W + 40}" height="16" fill="${M.shade}"/><rect x="-20" y="716" width="${W + 40}" height="4" fill="${M.lit}"/>`;
  let steps = '';
  for (let i = 0; i < 6; i++) steps += `<rect x="${CX - 90 - i * 10}" y="${720 + i * 4}" width="${180 + i * 20}" height="2.2"/>`;
  s += `<rect x="${CX - 90}" y="718" width="180" height="18" fill="${M.mid}"/><g fill="${M.deep}" opacity="0.6">${steps}</g>`;
  s += `<rect x="-20" y="732" width="${W + 40}" height="${WATER - 732}" fill="url(#lawn)"/>`;
  // Round trees on the terraces either side of the steps.
  const r = rng(61);
  let trees = '';
  for (let i = 0; i < 7; i++) {
    trees += crown(12 + i * 34 + r() * 8, 728 + r() * 6, 22 + r() * 6, 62 + i);
    trees += crown(W - 12 - i * 34 - r() * 8, 728 + r() * 6, 22 + r() * 6, 72 + i);
  }
  s += `<g fill="#4f8a4c">${trees}</g>`;
  let low = '';
  for (let i = 0; i < 4; i++) {
    low += crown(170 + i * 22, 744, 13, 82 + i);
    low += crown(W - 170 - i * 22, 744, 13, 86 + i);
  }
  s += `<g fill="#3f7a44">${low}</g>`;
  return s;
}

// A cherry tree in blossom: a dark trunk and branches under clouds of pink flowers.
// (x, y) is the foot of the trunk; flip = -1 mirrors it.
function cherry(x, y, s, seed, flip = 1) {
  const r = rng(seed);
  let g = '';
  g += `<path d="M-12 0 Q-4 -50 -20 -96 L-10 -100 Q2 -70 8 -72 Q26 -112 58 -134 L63 -126 Q30 -96 16 -46 L12 0Z" fill="#5a3b36"/>`;
  g += `<path d="M-16 -90 Q-40 -120 -66 -130 L-64 -124 Q-40 -112 -20 -84Z" fill="#5a3b36"/>`;
  const tones = ['#eb93b2', '#f4aec6', '#f9c8d8', '#fde2ea'];
  for (let t = 0; t < tones.length; t++) {
    let c = '';
    for (let i = 0; i < 22 - t * 4; i++) {
      const cx = -80 + r() * 170, cy = -190 + r() * 90 - t * 6, rr = (20 - t * 3) + r() * 12;
      c += `<circle cx="${f(cx)}" cy="${f(cy)}" r="${f(rr)}"/>`;
    }
    g += `<g fill="${tones[t]}">${c}</g>`;
  }
  // Single flowers: little white dots scattered over the crown.
  let dots = '';
  for (let i = 0; i < 40; i++) dots += `<circle cx="${f(-85 + r() * 180)}" cy="${f(-205 + r() * 110)}" r="${f(2 + r() * 2)}"/>`;
  g += `<g fill="#ffffff" opacity="0.85">${dots}</g>`;
  return `<g transform="translate(${f(x)} ${f(y)}) scale(${f(s * flip)} ${f(s)})">${g}</g>`;
}

export default function capitolScene() {
  let defs = '';
  defs += linear('sky', 0, 0, 0, WATER, [[0, '#2e72c6'], [0.55, '#78b6ea'], [1, '#e4f3fa']]);
  defs += radial('sun', 150, 160, 420, [[0, '#fff8e0', 0.8], [0.4, '#fff3d0', 0.25], [1, '#fff3d0', 0]]);
  defs += linear('marbleH', CX - 140, 0, CX + 140, 0, [[0, M.lit], [0.55, M.mid], [1, M.shade]]);
  defs += linear('domeShade', CX - 104, 0, CX + 104, 0, [[0, '#ffffff'], [0.45, '#f1efe9'], [0.8, '#d6dbe5'], [1, '#bcc4d3']]);
  defs += linear('lawn', 0, 732, 0, WATER, [[0, '#74ad58'], [1, '#5f9a4c']]);
  defs += linear('pool', 0, WATER, 0, H, [[0, '#7fb4de'], [1, '#3f7fb4']]);
  defs += linear('poolTint', 0, WATER, 0, H, [[0, '#5e9ccd', 0.35], [1, '#2d6aa0', 0.6]]);
  defs += blur('soft', 1.2);
  defs += linear('bank', 0, 983, 0, H, [[0, '#6fa956'], [1, '#5a9148']]);
  let b = `<rect width="${W}" height="${H}" fill="url(#sky)"/><rect width="${W}" height="${H}" fill="url(#sun)"/>`;
  b += `<g fill="#ffffff" opacity="0.92">${cloud(620, 180, 240, 50, 62)}${cloud(110, 330, 190, 40, 63, 4)}</g>`;
  b += `<g fill="#ffffff" opacity="0.6">${cloud(660, 400, 150, 30, 64, 4)}</g>`;
  const building = capitol();
  b += building;
  // The reflecting pool: granite rim, the Capitol mirrored in still water, ripples.
  b += `<rect x="-20" y="${WATER}" width="${W + 40}" height="${H - WATER + 20}" fill="url(#pool)"/>`;
  b += `<g transform="translate(0 ${2 * WATER + 8}) scale(1 -1)" opacity="0.55" filter="url(#soft)"><rect x="-20" y="0" width="${W + 40}" height="${WATER}" fill="url(#sky)"/>${building}</g>`;
  b += `<rect x="-20" y="${WATER}" width="${W + 40}" height="${H - WATER + 20}" fill="url(#poolTint)"/>`;
  const q = rng(65);
  let ripples = '';
  for (let i = 0; i < 40; i++) {
    const y = WATER + 14 + Math.pow(q(), 1.3) * (H - WATER - 14);
    const len = 16 + (y - WATER) * 0.2 * (0.5 + q());
    ripples += `<rect x="${f(q() * W)}" y="${f(y)}" width="${f(len)}" height="${f(1.2 + (y - WATER) / 110)}" rx="1"/>`;
  }
  b += `<g fill="#ffffff" opacity="0.4">${ripples}</g>`;
  b += `<rect x="-20" y="${WATER}" width="${W + 40}" height="8" fill="#d9d4ca"/><rect x="-20" y="${WATER + 8}" width="${W + 40}" height="3" fill="#a7a196"/>`;
  // The near bank: granite rim and a strip of lawn along the bottom of the picture.
  b += `<rect x="-20" y="976" width="${W + 40}" height="7" fill="#d9d4ca"/><rect x="-20" y="983" width="${W + 40}" height="${H - 983 + 10}" fill="url(#bank)"/>`;
  // Cherry trees at the two edges of the picture, outside the middle third.
  b += cherry(14, 1004, 1.05, 66) + cherry(W - 10, 1010, 1.12, 67, -1);
  b += `<g fill="#f7bcd0" opacity="0.9">${Array.from({ length: 14 }, () => `<ellipse cx="${f(q() < 0.5 ? q() * 140 : W - q() * 140)}" cy="${f(880 + q() * 90)}" rx="4" ry="2.5"/>`).join('')}</g>`;
  return { defs, body: b };
}
