// SPDX-License-Identifier: GPL-3.0-or-later
// Framed boxes and the small pieces of the instructions and bonus games: the level-completed
// box (a plain dark framed box that stretches), the checkered goal line, bullet, pointer line,
// rotate ring, strike, instruction samples, the map circle, the hazard sign, and the frame
// and highlight of the create-player state wheel.
import * as P from '../palette.mjs';
import { shape, plate, rr, ellipse, star, poly, roundPoly, num as f } from '../lib/svg.mjs';
import { fancyText, plainText } from '../lib/text.mjs';
import { crossMark } from '../lib/marks.mjs';
import { stateCharacter } from '../lib/character.mjs';
import { capitalBox } from './stage.mjs';
import { buttonPlate } from './buttons.mjs';

// A dark framed box. Every part is a band of even thickness along the edge, so the box can
// be stretched a good deal in either direction and still look drawn for its size: no corner
// ornaments, no patterns that would turn into ovals.
export function framedBox(doc, [w, h], { body = P.navy, frame = P.blue, r = 34 } = {}) {
  let s = '';
  const x = 3;
  const y = 2;
  const bw = w - 6;
  const bh = h - 9;
  s += `<path d="${rr(x, y, bw, bh, r)}" transform="translate(0 4)" fill="${P.shadowColor}" fill-opacity="0.4" filter="${doc.blur(3)}"/>`;
  s += `<path d="${rr(x, y, bw, bh, r)}" fill="${P.ink}"/>`;
  // Outer frame: a glossy blue band with a white rim on each side.
  s += `<path d="${rr(x + 4, y + 4, bw - 8, bh - 8, r - 4)}" fill="#ffffff"/>`;
  s += `<path d="${rr(x + 7, y + 7, bw - 14, bh - 14, r - 7)}" fill="${doc.linear([[0, frame.light], [0.08, frame.base], [0.92, frame.base], [1, frame.dark]])}"/>`;
  s += `<path d="${rr(x + 19, y + 19, bw - 38, bh - 38, r - 17)}" fill="#ffffff" fill-opacity="0.9"/>`;
  s += `<path d="${rr(x + 22, y + 22, bw - 44, bh - 44, r - 20)}" fill="${P.ink}"/>`;
  // Body: deep navy, a little lighter in the upper middle.
  s += `<path d="${rr(x + 25, y + 25, bw - 50, bh - 50, r - 23)}" fill="${doc.linear([[0, body.base], [0.45, body.plate ?? body.base], [1, body.dark]])}"/>`;
  s += `<path d="${rr(x + 25, y + 25, bw - 50, bh - 50, r - 23)}" fill="${doc.radial([[0, '#ffffff', 0.08], [1, '#ffffff', 0]], { cx: 0.5, cy: 0.3, r: 0.6 })}"/>`;
  // Gloss along the top of the frame band.
  s += `<path d="${rr(x + 12, y + 9, bw - 24, 8, 4)}" fill="#ffffff" fill-opacity="0.35"/>`;
  return s;
}

function levelCompleted(doc, [w, h]) {
  // The game's section is 484 × 512 at the bottom-left of the canvas.
  return framedBox(doc, [484, 512]);
}

function checkeredLine(doc, [w, h]) {
  const c = h / 2;
  let s = `<rect width="${w}" height="${h}" fill="#ffffff"/>`;
  for (let i = 0; i * c < w; i++) {
    s += `<rect x="${f(i * c)}" y="${i % 2 ? 0 : c}" width="${f(c)}" height="${f(c)}" fill="${P.ink}"/>`;
  }
  s += `<rect x="0" y="0" width="${w}" height="1.5" fill="${P.ink}"/><rect x="0" y="${h - 1.5}" width="${w}" height="1.5" fill="${P.ink}"/>`;
  return s;
}

function bullet(doc, [w, h]) {
  return shape(doc, star(w / 2, h / 2 + 1, 19, 9.5, 2.6), P.yellow, { out: 3, rim: 0, gloss: 0.45, sdy: 2, sblur: 1.2 });
}

function pointerLine(doc, [w, h]) {
  const y = h / 2 - 0.5;
  return `<path d="M4 ${y}H${w - 4}" stroke="${P.ink}" stroke-width="7" stroke-linecap="round"/><path d="M4 ${y}H${w - 4}" stroke="#ffffff" stroke-width="3.5" stroke-linecap="round"/>`;
}

// The rotate ring around a held state: a bold white ring with curved arrows that say "turn
// me"; it is drawn faint (40 % alpha) over the game, so it is bright and clean.
function rotateRing(doc, [w, h]) {
  const cx = w / 2;
  const cy = h / 2;
  const R = 196;
  let s = '';
  s += `<path d="${ellipse(cx, cy, R)}" fill="none" stroke="${P.ink}" stroke-width="24"/>`;
  s += `<path d="${ellipse(cx, cy, R)}" fill="none" stroke="#ffffff" stroke-width="15"/>`;
  s += `<path d="${ellipse(cx, cy, R)}" fill="none" stroke="${P.sky.base}" stroke-width="5" stroke-dasharray="28 20"/>`;
  // Two blue arrows running clockwise along the ring (upper right and lower left): each an
  // arc band ending in a head.
  const pt = (deg, r = R) => [cx + r * Math.cos((deg * Math.PI) / 180), cy + r * Math.sin((deg * Math.PI) / 180)];
  for (const a0 of [-95, 85]) {
    const a1 = a0 + 62;
    const [x0, y0] = pt(a0);
    const [x1, y1] = pt(a1);
    const arc = `M${f(x0)} ${f(y0)}A${R} ${R} 0 0 1 ${f(x1)} ${f(y1)}`;
    // Head: a triangle whose base straddles the ring at a1 and whose tip lies further along.
    const tip = pt(a1 + 11);
    const b0 = pt(a1, R - 24);
    const b1 = pt(a1, R + 24);
    const head = roundPoly([b0, tip, b1], 3);
    s += `<path d="${arc}" fill="none" stroke="${P.ink}" stroke-width="26" stroke-linecap="round"/>`;
    s += `<path d="${head}" fill="${P.ink}" stroke="${P.ink}" stroke-width="8" stroke-linejoin="round"/>`;
    s += `<path d="${arc}" fill="none" stroke="${P.blue.base}" stroke-width="16" stroke-linecap="round"/>`;
    s += `<path d="${head}" fill="${P.blue.base}"/>`;
    s += `<path d="${arc}" fill="none" stroke="#ffffff" stroke-opacity="0.45" stroke-width="4" stroke-linecap="round" transform="translate(0 -3)"/>`;
  }
  return s;
}

function strike(doc, [w, h]) {
  // A tall red cross with the house outline.
  const k = w / 46;
  const a = 14 * k;
  const b = 21 * k;
  const cx = w / 2;
  const cy = h / 2 - 1;
  const d1 = `M${f(cx - a)} ${f(cy - b)}L${f(cx + a)} ${f(cy + b)}`;
  const d2 = `M${f(cx + a)} ${f(cy - b)}L${f(cx - a)} ${f(cy + b)}`;
  const grad = doc.linear([[0, P.wrong.light], [0.45, P.wrong.base], [1, P.wrong.dark]]);
  let s = `<g transform="translate(0 2)" filter="${doc.blur(1.3)}" opacity="${P.shadowOpacity}"><path d="${d1}${d2}" stroke="${P.shadowColor}" stroke-width="20" stroke-linecap="round" fill="none"/></g>`;
  s += `<path d="${d1}${d2}" stroke="${P.ink}" stroke-width="19" stroke-linecap="round" fill="none"/>`;
  s += `<path d="${d1}${d2}" stroke="${grad}" stroke-width="11" stroke-linecap="round" fill="none"/>`;
  s += `<path d="${d1}${d2}" transform="translate(-1.2 -1.5)" stroke="#ffffff" stroke-opacity="0.45" stroke-width="3" stroke-linecap="round" fill="none"/>`;
  return s;
}

// Pile Up's caption button ("Tap" and a state's name), as the game shows it: the guest-row
// plate squashed to 0.8 × 0.69.
function buttonStateSample(doc, [w, h]) {
  let s = `<g transform="scale(0.8 0.69)">${buttonPlate(doc, 620, 110, P.purple)}</g>`;
  const size = 0.55 * 68 * 0.69;
  s += `<g transform="translate(3 3)">${plainText('Tap Texas', { face: 'caption', size, x: w / 2, y: h / 2 - 3, fill: '#000000', opacity: 0.85 })}</g>`;
  s += plainText('Tap Texas', { face: 'caption', size, x: w / 2, y: h / 2 - 3, fill: '#ffffff' });
  return s;
}

function capitalSample(doc, e) {
  return capitalBox(doc, e.size, { text: 'Austin' });
}

function stateSample(doc, [w, h]) {
  return stateCharacter(doc, 'Texas', [8, 6, w - 16, h - 14], P.green, { fx: 0.55, fy: 0.42, k: 1.3, out: 3, rim: 2 });
}

// The ring that shows where the right state was: a thick bright ring that still reads as a
// ring when stretched into an ellipse.
function circle(doc, [w, h]) {
  const cx = w / 2;
  const cy = h / 2;
  const R = 150;
  let s = `<path d="${ellipse(cx, cy + 5, R)}" fill="none" stroke="${P.shadowColor}" stroke-opacity="0.35" stroke-width="52" filter="${doc.blur(4)}"/>`;
  s += `<path d="${ellipse(cx, cy, R)}" fill="none" stroke="${P.ink}" stroke-width="44"/>`;
  s += `<path d="${ellipse(cx, cy, R)}" fill="none" stroke="#ffffff" stroke-width="34"/>`;
  s += `<path d="${ellipse(cx, cy, R)}" fill="none" stroke="${P.yellow.base}" stroke-width="22"/>`;
  s += `<path d="${ellipse(cx, cy - 3, R)}" fill="none" stroke="${P.yellow.light}" stroke-width="7"/>`;
  return s;
}

// Hazard sign at the end of the bottom gear row. The game turns it by 90° clockwise, so it
// stands upright on screen: the stripes run across a plank, and the warning sign and its "!"
// are drawn turned by −90° here so that they are upright once turned.
function hazard(doc, [w, h]) {
  const d = rr(3, 3, w - 6, h - 9, 14);
  let s = `<path d="${d}" transform="translate(0 3)" fill="${P.shadowColor}" fill-opacity="0.35" filter="${doc.blur(2.5)}"/>`;
  s += `<path d="${d}" fill="${P.ink}"/>`;
  const inner = rr(8, 8, w - 16, h - 19, 9);
  const clip = doc.clip(`<path d="${inner}"/>`);
  let st = `<rect width="${w}" height="${h}" fill="${P.yellow.base}"/>`;
  for (let x = -h; x < w + h; x += 28) st += `<path d="${poly([[x, 0], [x + 14, 0], [x + 14 + h, h], [x + h, h]])}" fill="${P.ink}"/>`;
  s += `<g clip-path="${clip}">${st}<rect width="${w}" height="${h / 2 - 4}" fill="#ffffff" fill-opacity="0.18"/></g>`;
  // Warning triangle in the middle on a yellow disc, turned for the game's 90° turn.
  const cx = w / 2;
  const cy = (h - 6) / 2;
  s += `<path d="${ellipse(cx, cy, 29)}" fill="${P.ink}"/><path d="${ellipse(cx, cy, 25)}" fill="${P.yellow.base}"/>`;
  let tri = shape(doc, roundPoly([[0, -19], [19, 14], [-19, 14]], 4), P.red, { out: 3, rim: 0, gloss: 0.3, shadow: false });
  tri += `<path d="M0 -6V3" stroke="#ffffff" stroke-width="4.5" stroke-linecap="round"/><path d="${ellipse(0, 9, 2.4)}" fill="#ffffff"/>`;
  s += `<g transform="translate(${f(cx)} ${f(cy + 1)}) rotate(-90)">${tri}</g>`;
  return s;
}

// Frame of the state wheel: a dark drum (white state names are written on it) that is
// darker at its top and bottom, as a turning cylinder, inside an even frame.
function createPlayerBox(doc, [w, h]) {
  let s = framedBox(doc, [w, h], { r: 30 });
  const x = 28;
  const y = 27;
  const bw = w - 56;
  const bh = h - 7 - 52;
  s += `<path d="${rr(x, y, bw, bh, 8)}" fill="${doc.linear([[0, '#0b1233'], [0.22, P.navy.base], [0.5, '#2c46a3'], [0.78, P.navy.base], [1, '#0b1233']])}"/>`;
  // Faint drum ribs.
  for (const t of [0.16, 0.32, 0.68, 0.84]) s += `<rect x="${x}" y="${f(y + bh * t)}" width="${bw}" height="1.5" fill="#ffffff" fill-opacity="0.07"/>`;
  return s;
}

function stateHighlight(doc, [w, h]) {
  const d = rr(4, 6, w - 8, h - 12, (h - 12) / 2);
  let s = `<path d="${d}" fill="${doc.linear([[0, '#ffffff', 0.25], [0.5, P.sky.base, 0.5], [1, '#ffffff', 0.25]])}"/>`;
  s += `<path d="${d}" fill="none" stroke="${P.yellow.base}" stroke-width="7"/>`;
  s += `<path d="${rr(9, 11, w - 18, h - 22, (h - 22) / 2)}" fill="none" stroke="#ffffff" stroke-opacity="0.8" stroke-width="2.5"/>`;
  return s;
}

export const panels = {
  LevelCompleted: (doc, e) => levelCompleted(doc, e.size),
  CheckeredLine: (doc, e) => checkeredLine(doc, e.size),
  Bullet: (doc, e) => bullet(doc, e.size),
  Line: (doc, e) => pointerLine(doc, e.size),
  RotateRing: (doc, e) => rotateRing(doc, e.size),
  ButtonStateSample: (doc, e) => buttonStateSample(doc, e.size),
  Strike: (doc, e) => strike(doc, e.size),
  CapitalSample: (doc, e) => capitalSample(doc, e),
  StateSample: (doc, e) => stateSample(doc, e.size),
  Circle: (doc, e) => circle(doc, e.size),
  Hazard: (doc, e) => hazard(doc, e.size),
  CreatePlayerBox: (doc, e) => createPlayerBox(doc, e.size),
  StateHighlight: (doc, e) => stateHighlight(doc, e.size),
};

export { fancyText, plate, crossMark };
