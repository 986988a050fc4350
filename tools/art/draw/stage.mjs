// SPDX-License-Identifier: GPL-3.0-or-later
// The stage and its props: the pedestal that carries the tower, the red-white-blue star
// sheet, gears, wall balls, the (debug) box, capital boxes, the "Checking" sign, the
// countdown words and the bonus-game tiles with their padlock.
import * as P from '../palette.mjs';
import { shape, plate, rr, ellipse, star, gearPath, poly, disc, cellBox, num as f } from '../lib/svg.mjs';
import { fancyText, plainText } from '../lib/text.mjs';
import { chamferPts } from '../lib/geom.mjs';
import { byName } from '../catalog.mjs';
import { stateCharacter, stateShape, face } from '../lib/character.mjs';
import { lower48States, statesPaths } from '../lib/usmap.mjs';

// ---------- pedestal ----------
// A plinth the full width of the picture (its body is a box of exactly this size): a navy cap
// with room for the player's white name, a white marble body with fluting and blue stars, and
// a red base.
function pedestal(doc, [w, h]) {
  let s = '';
  // Base.
  s += shape(doc, rr(10, h - 26, w - 20, 22, 7), P.red, { out: 3.5, rim: 0, gloss: 0.3, shadow: false });
  // Body: stone with vertical fluting.
  const bx = 22;
  const bw = w - 44;
  const by = 47;
  const bh = h - 26 - by + 4;
  s += `<path d="${rr(bx, by, bw, bh, 4)}" fill="${P.ink}"/>`;
  s += `<path d="${rr(bx + 3.5, by, bw - 7, bh - 3.5, 2)}" fill="${doc.linear([[0, '#ffffff'], [0.6, P.stone.light], [1, P.stone.base]])}"/>`;
  for (let x = bx + 24; x < bx + bw - 10; x += 24) {
    s += `<rect x="${f(x - 4)}" y="${by + 8}" width="8" height="${f(bh - 18)}" rx="4" fill="${P.stone.base}"/>`;
    s += `<rect x="${f(x - 4)}" y="${by + 8}" width="3" height="${f(bh - 18)}" rx="1.5" fill="${P.stone.dark}" fill-opacity="0.6"/>`;
  }
  // A blue band with white stars across the body.
  const cy = by + bh / 2 - 2;
  s += `<path d="${rr(bx + 60, cy - 15, bw - 120, 30, 15)}" fill="${P.ink}"/>`;
  s += `<path d="${rr(bx + 63, cy - 12, bw - 126, 24, 12)}" fill="${doc.linear([[0, P.blue.base], [1, P.navy.base]])}"/>`;
  const n = 7;
  for (let i = 0; i < n; i++) {
    const x = bx + 90 + ((bw - 180) * i) / (n - 1);
    s += `<path d="${star(x, cy, 9)}" fill="#ffffff"/>`;
  }
  // Cap: the full width, flat on top.
  s += plate(doc, { x: 1, y: 0, w: w - 2, h: 50, r: 12, ramp: P.navy, shadow: false, gloss: 0.3 });
  // Shade under the cap.
  s += `<rect x="${bx + 3.5}" y="50" width="${bw - 7}" height="5" fill="${P.ink}" fill-opacity="0.25"/>`;
  // Gold studs at the ends of the cap, away from the name.
  for (const x of [40, w - 40]) s += shape(doc, star(x, 24, 12), P.yellow, { out: 2.5, rim: 0, gloss: 0.3, shadow: false });
  return s;
}

// ---------- stars ----------
function starCell(doc, sheetH, cell, ramp, { fill } = {}) {
  const b = cellBox(sheetH, cell);
  const cx = b.x + b.w / 2;
  const cy = b.y + b.h / 2 + 2;
  return shape(doc, star(cx, cy, 27, 13, 3.5), ramp, { out: 3, rim: 0, gloss: 0.5, sdy: 1.5, sblur: 1, fill });
}

function mainSS(doc, e) {
  const [, h] = e.size;
  const [red, white, blue] = e.sections;
  let s = '';
  s += starCell(doc, h, red, P.red);
  s += starCell(doc, h, white, P.grey, { fill: doc.linear([[0, '#ffffff'], [0.6, '#ffffff'], [1, P.grey.base]]) });
  s += starCell(doc, h, blue, P.blue);
  return s;
}

// ---------- gear ----------
// Symmetric shading (no light direction), because the gear turns all the time.
function gear(doc, [w, h]) {
  const cx = w / 2;
  const cy = h / 2;
  const d = gearPath(cx, cy, 38.5, 30, 12, 0.5);
  let s = `<path d="${d}" fill="${P.ink}" stroke="${P.ink}" stroke-width="5" stroke-linejoin="round"/>`;
  s += `<path d="${d}" fill="${doc.radial([[0, P.yellow.light], [0.7, P.yellow.base], [1, P.orange.base]])}"/>`;
  s += `<path d="${ellipse(cx, cy, 24)}" fill="none" stroke="${P.orange.dark}" stroke-width="3"/>`;
  s += `<path d="${ellipse(cx, cy, 21)}" fill="${doc.radial([[0, P.yellow.base], [1, P.yellow.dark]])}"/>`;
  // Spokes (holes).
  for (let i = 0; i < 5; i++) {
    const a = (i / 5) * Math.PI * 2 - Math.PI / 2;
    s += `<path d="${ellipse(cx + Math.cos(a) * 13.5, cy + Math.sin(a) * 13.5, 4.2)}" fill="${P.orange.dark}" stroke="${P.ink}" stroke-width="1.5"/>`;
  }
  // Hub.
  s += `<path d="${ellipse(cx, cy, 7)}" fill="${P.ink}"/><path d="${ellipse(cx, cy, 4.5)}" fill="${P.grey.base}"/><path d="${ellipse(cx, cy, 2)}" fill="${P.ink}"/>`;
  return s;
}

// ---------- wall ball ----------
function wallBall(doc, [w, h]) {
  const cx = w / 2;
  const cy = h / 2 - 1;
  const r = 20.5;
  let s = `<path d="${ellipse(cx, cy + 1.5, r)}" fill="${P.shadowColor}" fill-opacity="0.3" filter="${doc.blur(1.2)}"/>`;
  s += `<path d="${ellipse(cx, cy, r)}" fill="${P.ink}"/>`;
  s += `<path d="${ellipse(cx, cy, r - 3)}" fill="${doc.radial([[0, P.blue.light], [0.55, P.blue.base], [1, P.blue.dark]], { cx: 0.4, cy: 0.35, r: 0.7 })}"/>`;
  s += `<path d="${star(cx, cy + 1, 9, 4.3, 1.2)}" fill="#ffffff"/>`;
  s += `<path d="${ellipse(cx - 6, cy - 9, 7, 4)}" fill="#ffffff" fill-opacity="0.6" transform="rotate(-25 ${f(cx - 6)} ${f(cy - 9)})"/>`;
  return s;
}

// ---------- box (an invisible wall; only seen when debugging) ----------
function crate(doc, [w, h]) {
  let s = `<path d="${rr(2, 2, w - 4, h - 4, 6)}" fill="${P.ink}"/>`;
  s += `<path d="${rr(6, 6, w - 12, h - 12, 3)}" fill="${doc.linear([[0, P.wood.light], [1, P.wood.base]])}"/>`;
  for (let y = 24; y < h - 10; y += 22) s += `<rect x="6" y="${y}" width="${w - 12}" height="2.5" fill="${P.wood.dark}"/>`;
  s += `<path d="M12 12L${w - 12} ${h - 12}M${w - 12} 12L12 ${h - 12}" stroke="${P.ink}" stroke-width="9" stroke-linecap="round"/>`;
  s += `<path d="M12 12L${w - 12} ${h - 12}M${w - 12} 12L12 ${h - 12}" stroke="${P.wood.dark}" stroke-width="5" stroke-linecap="round"/>`;
  return s;
}

// ---------- capital box ----------
// Dark plate (the capital's name is written on it in white) with 9-px cut corners, as its
// eight-sided body; a gold capital star at the top.
export function capitalBox(doc, [w, h], { text } = {}) {
  const c = 12;
  const pts = chamferPts(3, 3, w - 6, h - 8, c);
  const d = poly(pts);
  let s = shape(doc, d, P.red, { out: 3.5, rim: 3, sdy: 3, sblur: 2, gloss: 0.2, fill: doc.linear([[0, P.red.base], [0.2, P.red.plate], [0.8, P.red.plate], [1, P.red.dark]]) });
  // Inner line.
  s += `<path d="${poly(chamferPts(11, 11, w - 22, h - 24, c - 4))}" fill="none" stroke="#ffffff" stroke-opacity="0.35" stroke-width="2"/>`;
  // Capital star (a star in a ring, as on maps) at the top.
  s += `<path d="${ellipse(w / 2, 12, 9)}" fill="${P.ink}"/><path d="${ellipse(w / 2, 12, 7)}" fill="${P.yellow.base}"/><path d="${star(w / 2, 12.5, 5.5, 2.5, 0.6)}" fill="${P.red.plate}"/>`;
  if (text) {
    const lines = text.split('\n');
    const size = 0.4 * 68 * 0.62;
    lines.forEach((ln, i) => {
      const y = h / 2 - 2 + (i - (lines.length - 1) / 2) * size * 1.1;
      s += `<g transform="translate(2 2)">${plainText(ln, { face: 'caption', size, x: w / 2, y, fill: '#000000', opacity: 0.85 })}</g>`;
      s += plainText(ln, { face: 'caption', size, x: w / 2, y, fill: '#ffffff' });
    });
  }
  return s;
}

// ---------- "Checking" ----------
function checking(doc, [w, h]) {
  let s = plate(doc, { x: 2, y: 6, w: w - 4, h: h - 16, r: (h - 16) / 2, ramp: P.orange });
  // Magnifying glass on the left.
  const gx = 62;
  const gy = h / 2 - 4;
  s += `<path d="M${gx + 14} ${gy + 14}L${gx + 32} ${gy + 32}" stroke="${P.ink}" stroke-width="16" stroke-linecap="round"/>`;
  s += `<path d="M${gx + 15} ${gy + 15}L${gx + 30} ${gy + 30}" stroke="${P.wood.base}" stroke-width="8" stroke-linecap="round"/>`;
  s += `<path d="${ellipse(gx, gy, 24)}" fill="${P.ink}"/>`;
  s += `<path d="${ellipse(gx, gy, 19)}" fill="${P.grey.light}"/>`;
  s += `<path d="${ellipse(gx, gy, 15)}" fill="${doc.linear([[0, '#ffffff'], [1, P.sky.base]])}"/>`;
  s += `<path d="M${gx - 9} ${gy - 4}Q${gx - 8} ${gy - 10} ${gx - 2} ${gy - 11}" fill="none" stroke="#ffffff" stroke-width="3.5" stroke-linecap="round"/>`;
  s += fancyText(doc, 'CHECKING...', { face: 'display', size: 50, x: 222, y: h / 2 - 4, fit: 250, fill: '#ffffff', out: 4, gloss: 0, shadowDy: 3 }).svg;
  return s;
}

// ---------- countdown words ----------
function readySetGo(doc, e) {
  const [, H] = e.size;
  const [ready, set, go] = e.sections.map((c) => cellBox(H, c));
  const word = (str, b, top, bottom, size) => {
    const t = fancyText(doc, str, {
      face: 'display', size, x: b.x + b.w / 2, y: b.y + b.h / 2 - 2, fit: b.w - 64, spacing: 2,
      fillTop: top, fillBottom: bottom, out: 7, rim: 6, gloss: 0.35, shadowDy: 5,
    });
    return t.svg;
  };
  let s = '';
  s += word('READY', ready, P.red.light, P.red.dark, 150);
  s += word('SET', set, P.yellow.light, P.orange.base, 170);
  s += word('GO!', go, P.green.light, P.green.dark, 150);
  return s;
}

// ---------- bonus-game tiles ----------
// Tiles sit edge to edge on the sheet, so their shadow is a hard offset that stays in the cell.
function tileFrame(doc, b, ramp) {
  const x = b.x + 3;
  const y = b.y + 3;
  const w = b.w - 6;
  const h = b.h - 9;
  return `<path d="${rr(x, y + 3, w, h, 26)}" fill="${P.shadowColor}" fill-opacity="0.3"/>` + plate(doc, { x, y, w, h, r: 26, ramp, gloss: 0.35, shadow: false });
}

function tileLabel(doc, b, text) {
  return fancyText(doc, text, { face: 'display', size: 26, x: b.x + b.w / 2, y: b.y + b.h - 30, fit: b.w - 30, fill: '#ffffff', out: 3.5, gloss: 0, shadowDy: 2 }).svg;
}

function mapItTile(doc, b) {
  let s = tileFrame(doc, b, P.green);
  const m = lower48States([b.x + 18, b.y + 22, b.w - 36, b.h - 72]);
  s += `<path d="${m.outline}" fill="${P.ink}" stroke="${P.ink}" stroke-width="6" stroke-linejoin="round"/>`;
  s += `<path d="${m.outline}" fill="${P.paper}"/>`;
  // One state picked out in red, with a target ring on it.
  const tx = m.states.find((st) => st.name === 'Kansas');
  s += `<path d="${tx.d}" fill="${P.red.base}"/>`;
  s += m.states.map((st) => `<path d="${st.d}" fill="none" stroke="${P.grey.dark}" stroke-width="0.6"/>`).join('');
  s += `<path d="${m.outline}" fill="none" stroke="${P.ink}" stroke-width="2"/>`;
  // Pin over Kansas.
  const px = b.x + b.w * 0.5;
  const py = b.y + 40;
  s += shape(doc, `M${px} ${py + 26}C${px - 4} ${py + 14} ${px - 13} ${py + 8} ${px - 13} ${py - 2}A13 13 0 1 1 ${px + 13} ${py - 2}C${px + 13} ${py + 8} ${px + 4} ${py + 14} ${px} ${py + 26}Z`, P.red, { out: 2.5, rim: 0, gloss: 0.4, sdy: 2, sblur: 1.2 });
  s += `<path d="${ellipse(px, py - 2, 5)}" fill="#ffffff"/>`;
  s += tileLabel(doc, b, 'MAP IT');
  return s;
}

function pileUpTile(doc, b) {
  let s = tileFrame(doc, b, P.orange);
  // A little pile of states, the top one smiling.
  s += stateShape(doc, 'Colorado', [b.x + 18, b.y + 82, 58, 30], P.blue, { out: 2.5, rim: 1.5, sdy: 1.5 });
  s += stateShape(doc, 'Utah', [b.x + 84, b.y + 70, 40, 44], P.purple, { out: 2.5, rim: 1.5, sdy: 1.5 });
  s += `<g transform="rotate(-8 ${f(b.x + 80)} ${f(b.y + 66)})">${stateShape(doc, 'Tennessee', [b.x + 40, b.y + 56, 84, 22], P.green, { out: 2.5, rim: 1.5, sdy: 1.5 })}</g>`;
  s += stateCharacter(doc, 'Ohio', [b.x + 56, b.y + 14, 44, 44], P.red, { k: 0.9, fy: 0.42, out: 2.5, rim: 1.5, sdy: 1.5 });
  s += tileLabel(doc, b, 'PILE UP');
  return s;
}

function puzzlerTile(doc, b) {
  let s = tileFrame(doc, b, P.purple);
  const names = ['Utah', 'Colorado', 'Arizona', 'New Mexico'];
  const ramps = [P.red, P.blue, P.yellow, P.green];
  const ds = statesPaths(names, [b.x + 26, b.y + 18, b.w - 52, b.h - 62]);
  // The Four Corners, with New Mexico pulled out a little like a puzzle piece being placed.
  ds.forEach((d, i) => {
    const off = i === 3 ? 'translate(8 6) rotate(6 110 90)' : '';
    s += `<g transform="${off}"><path d="${d}" fill="${P.ink}" stroke="${P.ink}" stroke-width="5" stroke-linejoin="round"/><path d="${d}" fill="${doc.linear([[0, ramps[i].light], [1, ramps[i].base]])}"/></g>`;
  });
  s += tileLabel(doc, b, 'PUZZLER');
  return s;
}

function capitalDropTile(doc, b) {
  let s = tileFrame(doc, b, P.teal);
  // A capital box riding on a row of gears.
  const gy = b.y + 94;
  for (const gx of [b.x + 42, b.x + 80, b.x + 118]) s += `<g transform="translate(${f(gx - 19)} ${f(gy - 19)}) scale(0.45)">${gear(doc, [84, 84])}</g>`;
  s += `<g transform="translate(${f(b.x + 36)} ${f(b.y + 18)}) rotate(-6 44 32) scale(0.68)">${capitalBox(doc, [130, 94], { text: 'Capital' })}</g>`;
  s += tileLabel(doc, b, 'CAPITAL DROP');
  return s;
}

function bonusGameButtons(doc, e) {
  const H = e.size[1];
  const [mapIt, pileUp, puzzler, capDrop] = e.sections.map((c) => cellBox(H, c));
  return mapItTile(doc, mapIt) + pileUpTile(doc, pileUp) + puzzlerTile(doc, puzzler) + capitalDropTile(doc, capDrop);
}

// The padlock over a locked tile: the tile is veiled dark, and a big padlock whose dark body
// carries "Earn N / more states" in white (the game writes those words).
function bonusLocked(doc, [w, h]) {
  let s = `<path d="${rr(4, 4, w - 8, h - 10, 24)}" fill="${P.ink}" fill-opacity="0.55"/>`;
  // Shackle.
  const sx = w / 2;
  const shackle = `M${sx - 30} 52V36A30 28 0 0 1 ${sx + 30} 36V52`;
  s += `<path d="${shackle}" fill="none" stroke="${P.ink}" stroke-width="17" stroke-linecap="round"/>`;
  s += `<path d="${shackle}" fill="none" stroke="${doc.linear([[0, P.grey.light], [1, P.grey.dark]])}" stroke-width="9" stroke-linecap="round"/>`;
  s += `<path d="M${sx - 27} 36A27 25 0 0 1 ${sx - 4} 11" fill="none" stroke="#ffffff" stroke-opacity="0.7" stroke-width="3" stroke-linecap="round"/>`;
  // Body: gold frame, dark face.
  s += plate(doc, { x: 26, y: 44, w: w - 52, h: 74, r: 16, ramp: P.navy, rim: P.yellow.base, rimW: 4.5, gloss: 0.25 });
  return s;
}

export const stage = {
  Pedestal: (doc, e) => pedestal(doc, e.size),
  MainSS: (doc, e) => mainSS(doc, e),
  Gear: (doc, e) => gear(doc, e.size),
  WallBall1: (doc, e) => wallBall(doc, e.size),
  Box: (doc, e) => crate(doc, e.size),
  CapitalBox: (doc, e) => capitalBox(doc, e.size),
  Checking: (doc, e) => checking(doc, e.size),
  ReadySetGo: (doc, e) => readySetGo(doc, e),
  BonusGameButtons: (doc, e) => bonusGameButtons(doc, e),
  BonusGameButtonLocked: (doc, e) => bonusLocked(doc, e.size),
};

export { byName, face, disc };
