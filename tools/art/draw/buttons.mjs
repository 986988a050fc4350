// SPDX-License-Identifier: GPL-3.0-or-later
// Buttons and round icons: glossy plates in the house style. Plates that carry the game's
// white captions keep their middle band dark (see the caption bands in catalog.mjs).
import * as P from '../palette.mjs';
import { plate, disc, shape, poly, roundPoly, rr, ellipse, num as f } from '../lib/svg.mjs';
import { fancyText } from '../lib/text.mjs';

// A caption plate filling the picture, leaving room at the bottom for its soft shadow.
export function buttonPlate(doc, w, h, ramp, { r, stripes = false } = {}) {
  const sh = Math.max(3, Math.round(h * 0.06));
  const rad = r ?? (h - sh) * 0.34;
  let s = plate(doc, { x: 1, y: 1, w: w - 2, h: h - sh - 1, r: rad, ramp });
  if (stripes) {
    // Hazard edge for the warning plate: yellow and dark stripes just inside the rim.
    const i = 7.5;
    const inner = rr(1 + i, 1 + i, w - 2 - 2 * i, h - sh - 1 - 2 * i, rad - i);
    const band = 7;
    const inner2 = rr(1 + i + band, 1 + i + band, w - 2 - 2 * (i + band), h - sh - 1 - 2 * (i + band), rad - i - band);
    const clip = doc.clip(`<path d="${inner} ${inner2}" fill-rule="evenodd" clip-rule="evenodd"/>`);
    let st = '';
    for (let x = -h; x < w + h; x += 22) st += `<path d="${poly([[x, 0], [x + 11, 0], [x + 11 - h, h], [x - h, h]])}" fill="${P.ink}"/>`;
    s += `<g clip-path="${clip}"><rect width="${w}" height="${h}" fill="${P.yellow.base}"/>${st}</g>`;
    s += `<path d="${inner2}" fill="none" stroke="${P.ink}" stroke-width="1.5"/>`;
  }
  return s;
}

const buttonRamps = {
  ButtonMain: P.blue,
  ButtonMain2: P.purple,
  ButtonMed: P.red,
  ButtonSmall: P.blue,
  ButtonNav: P.green,
};

function iconDisc(doc, w, h, ramp) {
  return disc(doc, w / 2, h / 2 - 2, w / 2 - 4, ramp);
}

// White glyph with a dark outline, centred on the icon.
function glyph(doc, ch, w, h, size, dy = 0) {
  return fancyText(doc, ch, { face: 'display', size, x: w / 2, y: h / 2 - 2 + dy, fill: '#ffffff', out: 3.5, gloss: 0, shadow: true, shadowDy: 2 }).svg;
}

function arrow(doc, w, h, dir) {
  // A chunky rounded arrow pointing right; mirrored for "Prev".
  const pts = [[12, 38], [50, 38], [50, 14], [90, 50], [50, 86], [50, 62], [12, 62]];
  const d = roundPoly(pts, 6);
  const body = shape(doc, d, P.blue, { out: 4, rim: 3.5, sdy: 3 });
  return dir < 0 ? `<g transform="translate(${w} 0) scale(-1 1)">${body}</g>` : body;
}

function infoGlyph(doc, w, h) {
  // A lower-case "i": round dot over a rounded stem with a little foot.
  const cx = w / 2;
  const cy = h / 2 - 2;
  const stem = rr(cx - 7, cy - 3, 14, 27, 5);
  const dot = ellipse(cx, cy - 19, 7.5);
  let s = '';
  for (const d of [stem, dot]) {
    s += `<path d="${d}" fill="${P.ink}" stroke="${P.ink}" stroke-width="7" stroke-linejoin="round"/>`;
  }
  for (const d of [stem, dot]) s += `<path d="${d}" fill="#ffffff"/>`;
  return s;
}

function exitIcon(doc, w, h) {
  // Door frame with an arrow leaving it: "leave this game".
  let s = iconDisc(doc, w, h, P.red);
  const cx = w / 2;
  const cy = h / 2 - 2;
  const door = rr(cx - 19, cy - 19, 22, 38, 4);
  s += `<path d="${door}" fill="none" stroke="${P.ink}" stroke-width="9" stroke-linejoin="round"/>`;
  s += `<path d="${door}" fill="none" stroke="#ffffff" stroke-width="4.5" stroke-linejoin="round"/>`;
  const ar = poly([[cx - 8, cy - 4], [cx + 6, cy - 4], [cx + 6, cy - 12], [cx + 20, cy], [cx + 6, cy + 12], [cx + 6, cy + 4], [cx - 8, cy + 4]]);
  s += `<path d="${ar}" fill="${P.ink}" stroke="${P.ink}" stroke-width="6" stroke-linejoin="round"/>`;
  s += `<path d="${ar}" fill="#ffffff" stroke="#ffffff" stroke-width="1" stroke-linejoin="round"/>`;
  return s;
}

function speakerGlyph(doc, w, h) {
  // A loudspeaker with two sound waves: "read it aloud".
  const cx = w / 2 - 7;
  const cy = h / 2 - 2;
  const body = poly([[cx - 17, cy - 8], [cx - 7, cy - 8], [cx + 5, cy - 19], [cx + 5, cy + 19], [cx - 7, cy + 8], [cx - 17, cy + 8]]);
  const waves = [[9, 10], [18, 12]].map(([r, x]) => `M ${f(cx + x)} ${f(cy - r)} A ${f(r)} ${f(r)} 0 0 1 ${f(cx + x)} ${f(cy + r)}`);
  let s = `<path d="${body}" fill="${P.ink}" stroke="${P.ink}" stroke-width="7" stroke-linejoin="round"/>`;
  for (const d of waves) s += `<path d="${d}" fill="none" stroke="${P.ink}" stroke-width="10" stroke-linecap="round"/>`;
  s += `<path d="${body}" fill="#ffffff" stroke="#ffffff" stroke-width="1" stroke-linejoin="round"/>`;
  for (const d of waves) s += `<path d="${d}" fill="none" stroke="#ffffff" stroke-width="4.5" stroke-linecap="round"/>`;
  return s;
}

// The keys of the on-screen keyboard of the new-player screen: square glossy plates for the
// letters, wide ones for the space bar and "Done", and Backspace with a white arrow that
// points back, the mark every phone keyboard uses.
function backspaceKey(doc, w, h) {
  let s = buttonPlate(doc, w, h, P.blue, { r: 18 });
  const cy = (h - 6) / 2 + 1;
  const cx = w / 2;
  const hh = h * 0.2;
  const tag = roundPoly([[cx - hh * 2.2, cy], [cx - hh, cy - hh], [cx + hh * 1.8, cy - hh], [cx + hh * 1.8, cy + hh], [cx - hh, cy + hh]], 4);
  s += `<path d="${tag}" fill="${P.ink}" stroke="${P.ink}" stroke-width="7" stroke-linejoin="round"/>`;
  s += `<path d="${tag}" fill="#ffffff"/>`;
  const x0 = cx + hh * 0.4;
  const r = hh * 0.5;
  s += `<path d="M ${f(x0 - r)} ${f(cy - r)} L ${f(x0 + r)} ${f(cy + r)} M ${f(x0 + r)} ${f(cy - r)} L ${f(x0 - r)} ${f(cy + r)}" stroke="${P.blue.plate}" stroke-width="5" stroke-linecap="round"/>`;
  return s;
}

export const buttons = {
  KeyboardKey: (doc, e) => buttonPlate(doc, ...e.size, P.blue, { r: 18 }),
  KeyboardKeyWide: (doc, e) => buttonPlate(doc, ...e.size, P.blue, { r: 18 }),
  KeyboardKeyDone: (doc, e) => buttonPlate(doc, ...e.size, P.green, { r: 18 }),
  KeyboardKeyBack: (doc, e) => backspaceKey(doc, ...e.size),
  ButtonSpeaker: (doc, e) => iconDisc(doc, ...e.size, P.orange) + speakerGlyph(doc, ...e.size),
  ButtonMain: (doc, e) => buttonPlate(doc, ...e.size, buttonRamps.ButtonMain),
  ButtonMain2: (doc, e) => buttonPlate(doc, ...e.size, buttonRamps.ButtonMain2),
  ButtonMed: (doc, e) => buttonPlate(doc, ...e.size, buttonRamps.ButtonMed),
  ButtonSmall: (doc, e) => buttonPlate(doc, ...e.size, buttonRamps.ButtonSmall),
  ButtonNav: (doc, e) => buttonPlate(doc, ...e.size, buttonRamps.ButtonNav),
  ButtonWarning: (doc, e) => buttonPlate(doc, ...e.size, P.orange, { stripes: true }),
  ButtonInfo: (doc, e) => iconDisc(doc, ...e.size, P.blue) + infoGlyph(doc, ...e.size),
  ButtonQuestion: (doc, e) => iconDisc(doc, ...e.size, P.green) + glyph(doc, '?', ...e.size, 50, 1),
  ButtonExit: (doc, e) => exitIcon(doc, ...e.size),
  ButtonPrev: (doc, e) => arrow(doc, ...e.size, -1),
  ButtonNext: (doc, e) => arrow(doc, ...e.size, 1),
};

export { ellipse, f };
