// SPDX-License-Identifier: GPL-3.0-or-later
// The eyes-and-mouths sheet of the state characters: nine pairs of eye whites, their nine
// pairs of pupils, and nine mouths (the fifth is the O-shaped worried mouth). Cells are at
// the game's rectangles (y up from the sheet's bottom edge).
//
// The game puts the eye whites and the pupils of a style at the same centre and lets the
// pupils wander up to ±14.4 px sideways and ±15 px up and down. So each pupil sits at its
// eye's centre, and the eye is big enough that the pupil stays inside the white at every
// corner of that range; eyeGeometry() sizes the eyes so, and refuses a style it cannot fit.
// Outlines are thick (7 px on the eyes, 8 px on mouths, which the game draws at half size)
// so a face still reads on a state only 40 px across.
import * as P from '../palette.mjs';
import { ellipse, cellBox, num as f } from '../lib/svg.mjs';
import { EYES, PUPILS, MOUTHS } from '../catalog.mjs';

const WANDER_X = 14.4;
const WANDER_Y = 15;
const EYE_OUT = 7;

// Per style: pupil half-width, eye tilt (degrees, outer corners up when positive), iris
// colour (null = plain dark pupil), extras.
const STYLES = [
  { rpx: 11, tilt: 0, iris: null },
  { rpx: 12, tilt: 0, iris: '#2b6fd6' },
  { rpx: 12.5, tilt: 7, iris: '#6b3fb8', lowerLid: true },
  { rpx: 10, tilt: 0, iris: '#8a5a2b' },
  { rpx: 13, tilt: 4, iris: '#8a4fe0', lashes: true },
  { rpx: 11.5, tilt: -7, iris: '#1f8a3b' },
  { rpx: 11.5, tilt: 0, iris: null, sparkle: true },
  { rpx: 13, tilt: 0, iris: '#1f7fe0', lashes: true, sparkle: true },
  { rpx: 12, tilt: 3, iris: '#c75a00', brows: true },
];

// Inner ellipse test (rotated by tilt about the eye centre).
function insideEllipse(px, py, cx, cy, rx, ry, tiltDeg) {
  const t = (-tiltDeg * Math.PI) / 180;
  const dx = px - cx;
  const dy = py - cy;
  const x = dx * Math.cos(t) - dy * Math.sin(t);
  const y = dx * Math.sin(t) + dy * Math.cos(t);
  return (x / rx) ** 2 + (y / ry) ** 2 <= 1;
}

function geometryWith(i, dx) {
  const [, , W, H] = EYES[i];
  const [, , pw, ph] = PUPILS[i];
  const st = STYLES[i];
  const rpx = st.rpx;
  const rpy = ph / 2 - 1.5;
  const top = st.brows ? 6 : 0;
  const side = st.lashes ? 6 : 1.5;
  const rxo = W / 2 - dx - side;
  const ryo = H / 2 - 1.5 - top / 2;
  const cy = H / 2; // eye centre, from the cell top: the cell centre, where the pupils rest
  return { W, H, pw, ph, rpx, rpy, dx, rxo, ryo, cy, st };
}

// Every point of a pupil at every corner of the wander range lies in the eye white, with
// 1.5 px of room for the pupil's soft edge and for whole-pixel placement.
function pupilsFit(g) {
  const rxi = g.rxo - EYE_OUT - 1.5;
  const ryi = g.ryo - EYE_OUT - 1.5;
  for (const sx of [-1, 1]) {
    for (const [wx, wy] of [[-WANDER_X, -WANDER_Y], [WANDER_X, -WANDER_Y], [-WANDER_X, WANDER_Y], [WANDER_X, WANDER_Y], [0, 0]]) {
      for (let k = 0; k < 32; k++) {
        const a = (k / 32) * Math.PI * 2;
        const px = sx * g.dx + wx + g.rpx * Math.cos(a);
        const py = wy + g.rpy * Math.sin(a);
        if (!insideEllipse(px, py, sx * g.dx, 0, rxi, ryi, sx * -g.st.tilt)) return false;
      }
    }
  }
  return true;
}

// Pupil centres, and so eye centres, at ±dx: as far apart as the pupil cell allows, or as
// much closer as it takes for the eyes to be wide enough (close-set eyes overlap more).
export function eyeGeometry(i) {
  const [, , pw] = PUPILS[i];
  for (let dx = pw / 2 - STYLES[i].rpx - 1.5; dx > 0; dx -= 0.5) {
    const g = geometryWith(i, dx);
    if (pupilsFit(g)) return g;
  }
  throw new Error(`EyesMouthsSS style ${i + 1}: no eye wide enough for its wandering pupils`);
}

// The eye whites and the pupils of style i (0-based) in their cells.
function drawEyes(doc, sheetH, i) {
  const g = eyeGeometry(i);
  const { W, H, pw, ph, rpx, rpy, dx, rxo, ryo, cy, st } = g;
  const eb = cellBox(sheetH, { x: EYES[i][0], y: EYES[i][1], w: W, h: H });
  const pb = cellBox(sheetH, { x: PUPILS[i][0], y: PUPILS[i][1], w: pw, h: ph });
  const ecx = eb.x + W / 2;
  const ecy = eb.y + cy;
  const rxi = rxo - EYE_OUT;
  const ryi = ryo - EYE_OUT;

  // Both outlines first, then both whites: where the eyes overlap their whites merge into one
  // figure-eight, so a pupil wandering towards the other eye never crosses an outline.
  let inks = '';
  let whites = '';
  let brows = '';
  for (const sx of [1, -1]) {
    const cx = ecx + sx * dx;
    const tr = `rotate(${f(sx * -st.tilt)} ${f(cx)} ${f(ecy)})`;
    if (st.lashes) {
      // Two lashes flicking out at the outer top corner of each eye.
      for (const [a, len] of [[-50, 7], [-25, 7]]) {
        const t = ((sx > 0 ? a : 180 - a) * Math.PI) / 180;
        const x0 = cx + (rxo - 3) * Math.cos(t);
        const y0 = ecy + (ryo - 3) * Math.sin(t);
        const x1 = cx + (rxo - 2 + len) * Math.cos(t);
        const y1 = ecy + (ryo - 2 + len) * Math.sin(t);
        inks += `<path d="M${f(x0)} ${f(y0)}L${f(x1)} ${f(y1)}" stroke="${P.ink}" stroke-width="5.5" stroke-linecap="round" transform="${tr}"/>`;
      }
    }
    inks += `<path d="${ellipse(cx, ecy, rxo, ryo)}" fill="${P.ink}" transform="${tr}"/>`;
    whites += `<g transform="${tr}"><path d="${ellipse(cx, ecy, rxi, ryi)}" fill="${doc.linear([[0, P.face.eyeShade], [0.3, '#ffffff'], [1, '#ffffff']])}"/>`;
    if (st.lowerLid) whites += `<path d="M${f(cx - rxi * 0.8)} ${f(ecy + ryi * 0.62)}Q${f(cx)} ${f(ecy + ryi * 0.95)} ${f(cx + rxi * 0.8)} ${f(ecy + ryi * 0.62)}" fill="none" stroke="${P.face.eyeShade}" stroke-width="5" stroke-linecap="round"/>`;
    whites += '</g>';
    if (st.brows) {
      const bx = cx + sx * 4;
      const by = ecy - ryo + 1;
      brows += `<path d="M${f(bx - 20)} ${f(by + 4 + sx * 2)}Q${f(bx)} ${f(by - 4)} ${f(bx + 20)} ${f(by + 4 - sx * 2)}" fill="none" stroke="${P.ink}" stroke-width="7" stroke-linecap="round"/>`;
    }
  }
  let s = inks + whites + brows;

  // Pupils, centred in their own cell at the same relative place (shifted like the eyes).
  const pcx = pb.x + pw / 2;
  const pcy = pb.y + ph / 2;
  for (const sx of [-1, 1]) {
    const x = pcx + sx * dx;
    const y = pcy;
    if (st.iris) {
      s += `<path d="${ellipse(x, y, rpx, rpy)}" fill="${P.ink}"/>`;
      s += `<path d="${ellipse(x, y, rpx - 2.5, rpy - 2.5)}" fill="${doc.linear([[0, st.iris], [1, P.ink]])}"/>`;
      s += `<path d="${ellipse(x, y + rpy * 0.12, rpx * 0.55, rpy * 0.55)}" fill="${P.ink}"/>`;
    } else {
      s += `<path d="${ellipse(x, y, rpx, rpy)}" fill="${P.face.pupil}"/>`;
    }
    s += `<path d="${ellipse(x - rpx * 0.3, y - rpy * 0.42, rpx * 0.36, rpy * 0.2)}" fill="#ffffff"/>`;
    if (st.sparkle) s += `<path d="${ellipse(x + rpx * 0.3, y + rpy * 0.35, rpx * 0.16)}" fill="#ffffff"/>`;
  }
  return s;
}

// ---------- mouths ----------
const M_OUT = 8;

function mouthStroke(d, fill, extra = '') {
  return `<path d="${d}" fill="${P.ink}" stroke="${P.ink}" stroke-width="${M_OUT * 2}" stroke-linejoin="round" stroke-linecap="round"/><path d="${d}" fill="${fill}"${extra}/>`;
}

// Open "D" mouth inside box b (outline included): flat-ish top, round bottom, dark inside,
// with teeth along the top and a tongue at the bottom.
function openMouth(doc, b, { teeth = true, tongue = true, sag = 0.1 } = {}) {
  const m = M_OUT;
  const x0 = b.x + m;
  const x1 = b.x + b.w - m;
  const y0 = b.y + m;
  const y1 = b.y + b.h - m;
  const w = x1 - x0;
  const h = y1 - y0;
  const d = `M${f(x0)} ${f(y0 + h * sag)}Q${f(x0 + w / 2)} ${f(y0 - h * sag)} ${f(x1)} ${f(y0 + h * sag)}C${f(x1)} ${f(y0 + h * 0.85)} ${f(x0 + w * 0.75)} ${f(y1)} ${f(x0 + w / 2)} ${f(y1)}C${f(x0 + w * 0.25)} ${f(y1)} ${f(x0)} ${f(y0 + h * 0.85)} ${f(x0)} ${f(y0 + h * sag)}Z`;
  const clip = doc.clip(`<path d="${d}"/>`);
  let s = mouthStroke(d, doc.linear([[0, P.face.mouth], [1, P.face.mouthInside]]));
  let inner = '';
  if (tongue) inner += `<path d="${ellipse(x0 + w * 0.55, y1 + h * 0.05, w * 0.3, h * 0.38)}" fill="${P.face.tongue}"/><path d="M${f(x0 + w * 0.55)} ${f(y1 - h * 0.3)}V${f(y1)}" stroke="#d94a68" stroke-width="3" stroke-linecap="round"/>`;
  if (teeth) inner += `<path d="M${f(x0 - 2)} ${f(y0 - 2)}H${f(x1 + 2)}V${f(y0 + h * (sag + 0.2))}Q${f(x0 + w / 2)} ${f(y0 + h * 0.12)} ${f(x0 - 2)} ${f(y0 + h * (sag + 0.2))}Z" fill="#ffffff"/>`;
  s += `<g clip-path="${clip}">${inner}</g>`;
  s += `<path d="${d}" fill="none" stroke="${P.ink}" stroke-width="4" stroke-linejoin="round"/>`;
  return s;
}

function smileLine(doc, b, { curve = 0.9, dimples = true, skew = 0 } = {}) {
  const m = M_OUT + 2;
  const x0 = b.x + m;
  const x1 = b.x + b.w - m;
  const yTop = b.y + m;
  const yBot = b.y + b.h - m;
  const d = `M${f(x0)} ${f(yTop + skew)}Q${f((x0 + x1) / 2)} ${f(yTop + (yBot - yTop) * curve * 2)} ${f(x1)} ${f(yTop - skew)}`;
  let s = `<path d="${d}" fill="none" stroke="${P.ink}" stroke-width="${M_OUT * 1.6}" stroke-linecap="round"/>`;
  if (dimples) {
    s += `<path d="M${f(x0 - 3)} ${f(yTop + skew + 7)}Q${f(x0 - 6)} ${f(yTop + skew)} ${f(x0 - 1)} ${f(yTop + skew - 6)}" fill="none" stroke="${P.ink}" stroke-width="6" stroke-linecap="round"/>`;
    s += `<path d="M${f(x1 + 3)} ${f(yTop - skew + 7)}Q${f(x1 + 6)} ${f(yTop - skew)} ${f(x1 + 1)} ${f(yTop - skew - 6)}" fill="none" stroke="${P.ink}" stroke-width="6" stroke-linecap="round"/>`;
  }
  return s;
}

function oMouth(doc, b) {
  const cx = b.x + b.w / 2;
  const cy = b.y + b.h / 2;
  const rx = b.w / 2 - M_OUT / 2 - 1;
  const ry = b.h / 2 - M_OUT / 2 - 1;
  let s = `<path d="${ellipse(cx, cy, rx, ry)}" fill="${P.ink}"/>`;
  s += `<path d="${ellipse(cx, cy, rx - M_OUT + 2, ry - M_OUT + 2)}" fill="${doc.linear([[0, P.face.mouth], [1, P.face.mouthInside]])}"/>`;
  s += `<path d="${ellipse(cx, cy + ry * 0.45, rx * 0.45, ry * 0.22)}" fill="${P.face.tongue}"/>`;
  return s;
}

function teethGrin(doc, b) {
  const m = M_OUT;
  const x0 = b.x + m;
  const y0 = b.y + m;
  const w = b.w - 2 * m;
  const h = b.h - 2 * m;
  const d = `M${f(x0)} ${f(y0 + h * 0.1)}Q${f(x0 + w / 2)} ${f(y0 - h * 0.05)} ${f(x0 + w)} ${f(y0 + h * 0.1)}Q${f(x0 + w)} ${f(y0 + h)} ${f(x0 + w / 2)} ${f(y0 + h)}Q${f(x0)} ${f(y0 + h)} ${f(x0)} ${f(y0 + h * 0.1)}Z`;
  const clip = doc.clip(`<path d="${d}"/>`);
  let s = mouthStroke(d, '#ffffff');
  let inner = `<path d="M${f(x0)} ${f(y0 + h * 0.5)}Q${f(x0 + w / 2)} ${f(y0 + h * 0.62)} ${f(x0 + w)} ${f(y0 + h * 0.5)}" fill="none" stroke="${P.ink}" stroke-width="4"/>`;
  for (const t of [0.3, 0.5, 0.7]) inner += `<path d="M${f(x0 + w * t)} ${f(y0)}V${f(y0 + h)}" stroke="${P.grey.base}" stroke-width="3"/>`;
  s += `<g clip-path="${clip}">${inner}</g>`;
  return s;
}

function smirk(doc, b) {
  const m = M_OUT + 2;
  const x0 = b.x + m;
  const x1 = b.x + b.w - m;
  const y0 = b.y + m;
  const y1 = b.y + b.h - m;
  const d = `M${f(x0)} ${f(y0 + (y1 - y0) * 0.55)}C${f(x0 + (x1 - x0) * 0.3)} ${f(y1 + 4)} ${f(x0 + (x1 - x0) * 0.75)} ${f(y1)} ${f(x1)} ${f(y0)}`;
  let s = `<path d="${d}" fill="none" stroke="${P.ink}" stroke-width="${M_OUT * 1.6}" stroke-linecap="round"/>`;
  s += `<path d="M${f(x1 - 9)} ${f(y0 + 2)}Q${f(x1 + 2)} ${f(y0 + 6)} ${f(x1 + 3)} ${f(y0 + 15)}" fill="none" stroke="${P.ink}" stroke-width="6" stroke-linecap="round"/>`;
  return s;
}

function catMouth(doc, b) {
  const m = M_OUT + 2;
  const x0 = b.x + m;
  const x1 = b.x + b.w - m;
  const y0 = b.y + m;
  const y1 = b.y + b.h - m;
  const cx = (x0 + x1) / 2;
  const d = `M${f(x0)} ${f(y0 + 4)}Q${f((x0 + cx) / 2)} ${f(y1 + 6)} ${f(cx)} ${f(y0 + 6)}Q${f((cx + x1) / 2)} ${f(y1 + 6)} ${f(x1)} ${f(y0 + 4)}`;
  let s = `<path d="${d}" fill="none" stroke="${P.ink}" stroke-width="${M_OUT * 1.6}" stroke-linecap="round" stroke-linejoin="round"/>`;
  // A little tongue peeking out under the middle.
  s += `<path d="${ellipse(cx + 10, y1 - 6, 9, 7)}" fill="${P.face.tongue}" stroke="${P.ink}" stroke-width="4"/>`;
  return s;
}

function drawMouth(doc, sheetH, i) {
  const [x, y, w, h] = MOUTHS[i];
  const b = cellBox(sheetH, { x, y, w, h });
  switch (i) {
    case 0: return openMouth(doc, b, { sag: 0.12 });
    case 1: return smileLine(doc, b, { curve: 0.55 });
    case 2: return openMouth(doc, b, { teeth: false, sag: 0.05 });
    case 3: return openMouth(doc, b, { sag: 0.14 });
    case 4: return oMouth(doc, b);
    case 5: return teethGrin(doc, b);
    case 6: return openMouth(doc, b, { sag: 0.08 });
    case 7: return smirk(doc, b);
    default: return catMouth(doc, b);
  }
}

function eyesMouthsSS(doc, e) {
  const H = e.size[1];
  let s = '';
  for (let i = 0; i < 9; i++) s += drawEyes(doc, H, i);
  for (let i = 0; i < 9; i++) s += drawMouth(doc, H, i);
  return s;
}

export const faces = {
  EyesMouthsSS: (doc, e) => eyesMouthsSS(doc, e),
};
