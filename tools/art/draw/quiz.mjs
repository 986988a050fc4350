// SPDX-License-Identifier: GPL-3.0-or-later
// The quiz: question panel, answer boxes with their markers and shadow, the answer and
// speech bubbles, and the check box with its check. Panels that carry black text are light
// paper with the house outline.
import * as P from '../palette.mjs';
import { shape, rr, ellipse, star, num as f } from '../lib/svg.mjs';
import { bubblePath } from '../lib/geom.mjs';
import { checkMark, crossMark } from '../lib/marks.mjs';

// Light paper fill: warm white at the top, a little shade at the bottom.
export function paperFill(doc, { top = P.paper, bottom = P.paperShade } = {}) {
  return doc.linear([[0, '#ffffff'], [0.12, top], [0.78, top], [1, bottom]]);
}

// A light panel on path d: shadow, thick outline, paper body, and a thin coloured line just
// inside the outline when `inner` gives its path.
export function paperPanel(doc, d, { inner, innerColor = P.sky.dark, out = 4, fill, sdy = 4, sblur = 3.5 } = {}) {
  let s = shape(doc, d, null, { out, rim: 0, fill: fill ?? paperFill(doc), gloss: 0, sdy, sblur });
  if (inner) s += `<path d="${inner}" fill="none" stroke="${innerColor}" stroke-width="2.5" stroke-dasharray="0"/>`;
  return s;
}

function questionBox(doc, [w, h]) {
  // A board hanging from the top edge: its top outline sits at the screen's edge when the
  // panel rests, so only its sides and rounded bottom show a frame.
  const x = 8;
  const y = 6;
  const bw = w - 16;
  const bh = h - 16;
  let s = paperPanel(doc, rr(x, y, bw, bh, 22), { inner: rr(x + 8, y + 8, bw - 16, bh - 16, 15), innerColor: P.blue.light });
  // A red, white and blue ribbon along the top, and a star at each end.
  const clip = doc.clip(`<path d="${rr(x, y, bw, bh, 22)}"/>`);
  s += `<g clip-path="${clip}"><rect x="${x}" y="${y}" width="${bw}" height="5" fill="${P.red.base}"/><rect x="${x}" y="${y + 5}" width="${bw}" height="3" fill="#ffffff"/><rect x="${x}" y="${y + 8}" width="${bw}" height="3" fill="${P.blue.base}"/></g>`;
  for (const cx of [x + 30, x + bw - 30]) {
    s += shape(doc, star(cx, y + bh / 2 + 2, 13), P.red, { out: 2.5, rim: 0, gloss: 0.35, sdy: 1.5, sblur: 1 });
  }
  return s;
}

// The answer box: a tile whose upper part is a soft sky (the state stands there) and whose
// lower band is paper for the black caption.
const BOX = { x: 5, y: 4, w: 164, h: 176, r: 24 };

function choiceBox(doc) {
  const { x, y, w, h, r } = BOX;
  const d = rr(x, y, w, h, r);
  const fill = doc.linear([[0, P.sky.light], [0.55, P.sky.base], [0.78, P.sky.dark], [0.781, P.paper], [1, P.paperShade]]);
  let s = shape(doc, d, null, { out: 4, rim: 0, fill, gloss: 0, sdy: 4, sblur: 3 });
  // A white rim just inside the outline, and the seam between sky and caption band.
  s += `<path d="${rr(x + 3, y + 3, w - 6, h - 6, r - 3)}" fill="none" stroke="#ffffff" stroke-width="3"/>`;
  const seam = y + h * 0.78;
  s += `<path d="M${x + 3} ${f(seam)}H${x + w - 3}" stroke="${P.sky.dark}" stroke-width="2"/>`;
  // Soft gloss on the sky.
  s += `<path d="${rr(x + 12, y + 9, w - 24, 34, 17)}" fill="${doc.linear([[0, '#ffffff', 0.7], [1, '#ffffff', 0]])}"/>`;
  // A little ground the state stands on.
  s += `<path d="${ellipse(x + w / 2, seam - 14, w * 0.34, 7)}" fill="${P.sky.dark}" fill-opacity="0.55"/>`;
  return s;
}

// Marker over a chosen box: a thick glowing frame in the marker colour with a badge at the
// top-right corner holding a check (right) or a cross (wrong). The middle stays see-through
// with a light tint so the state keeps showing.
function choiceMarker(doc, ramp, mark) {
  const { x, y, w, h, r } = BOX;
  const d = rr(x, y, w, h, r);
  const hole = rr(x + 13, y + 13, w - 26, h - 26, r - 10);
  let s = `<path d="${d}" fill="${ramp.base}" fill-opacity="0.22"/>`;
  s += `<path d="${rr(x - 1, y - 1, w + 2, h + 2, r + 1)} ${hole}" fill-rule="evenodd" fill="${P.ink}"/>`;
  s += `<path d="${rr(x + 3, y + 3, w - 6, h - 6, r - 3)} ${rr(x + 10, y + 10, w - 20, h - 20, r - 8)}" fill-rule="evenodd" fill="${doc.linear([[0, ramp.light], [0.5, ramp.base], [1, ramp.dark]])}"/>`;
  s += `<path d="${rr(x + 4, y + 4, w - 8, 14, 10)}" fill="#ffffff" fill-opacity="0.35"/>`;
  // Badge.
  const bx = x + w - 30;
  const by = y + 30;
  s += shape(doc, ellipse(bx, by, 23), ramp, { out: 3.5, rim: 3, fill: '#ffffff', gloss: 0, sdy: 2, sblur: 1.5 });
  s += mark === 'check' ? checkMark(doc, bx + 1, by + 2, 40, { weight: 19, out: 4, shadow: false }) : crossMark(doc, bx, by, 40, { weight: 19, out: 4, shadow: false });
  return s;
}

function choiceShadow(doc, [w, h]) {
  const g = doc.radial([[0, P.shadowColor, 0.55], [0.6, P.shadowColor, 0.28], [1, P.shadowColor, 0]]);
  return `<path d="${ellipse(w / 2, h / 2, w / 2 - 1, h / 2 - 1)}" fill="${g}"/>`;
}

// The answer bubble: tail tip at 53 % across the top edge (the state's mouth), the text block
// centred 131.5 px below the top.
function answerBox(doc, [w, h]) {
  const tx = w * 0.53;
  const d = bubblePath({ x: 8, y: 46, w: w - 16, h: h - 58, r: 48, tip: [tx, 4], base: [[tx - 62, 90], [tx + 22, 90]], bend: 8 });
  return paperPanel(doc, d, {}) + bubbleShine(doc, 8, 46, w - 16);
}

// The sideways speech bubble: tail on the left (the mouth is there, a little below the
// middle), body to the right, its centre about 35 px right of the picture's centre.
function speechBubble(doc, [w, h]) {
  const d = bubblePath({ x: 56, y: 10, w: w - 62, h: h - 24, r: 70, tip: [4, h / 2 + 20], base: [[100, h / 2 - 26], [100, h / 2 + 36]], bend: -8 });
  return paperPanel(doc, d, {}) + bubbleShine(doc, 56, 10, w - 62);
}

// The big bubble of the level-completed panel: tail up at 53 %, text centred 155 px down.
function speechBubbleBig(doc, [w, h]) {
  const tx = w * 0.53;
  const d = bubblePath({ x: 8, y: 52, w: w - 16, h: h - 62, r: 56, tip: [tx, 4], base: [[tx - 64, 96], [tx + 24, 96]], bend: 8 });
  return paperPanel(doc, d, {}) + bubbleShine(doc, 8, 52, w - 16);
}

// A soft white highlight along the upper-left curve of a bubble body.
function bubbleShine(doc, x, y, w) {
  const g = doc.linear([[0, '#ffffff', 0.9], [1, '#ffffff', 0]], { x1: 0, y1: 0, x2: 1, y2: 0 });
  return `<path d="M${f(x + 30)} ${f(y + 24)}Q${f(x + 44)} ${f(y + 12)} ${f(x + 80)} ${f(y + 11)}" fill="none" stroke="${g}" stroke-width="6" stroke-linecap="round"/>`;
}

// Check box: a rounded white square with the house outline and a soft inner shade at the top.
// The check is drawn on its own canvas of the same size, centred the same way, so the two
// line up when placed at the same point.
export function checkBoxArt(doc, cx, cy, size) {
  const k = size / 60;
  const x = cx - 22 * k;
  const y = cy - 22 * k;
  const s0 = 44 * k;
  let s = shape(doc, rr(x, y, s0, s0, 9 * k), null, { out: 4 * k, rim: 0, fill: doc.linear([[0, '#dfe8f5'], [0.35, '#ffffff'], [1, '#f3f6fb']]), gloss: 0, sdy: 2.5 * k, sblur: 1.5 * k });
  s += `<path d="${rr(x + 3 * k, y + 3 * k, s0 - 6 * k, s0 - 6 * k, 6 * k)}" fill="none" stroke="${P.blue.light}" stroke-width="${f(2 * k)}"/>`;
  return s;
}

export function checkArt(doc, cx, cy, size) {
  const k = size / 60;
  return checkMark(doc, cx + 3 * k, cy - 3 * k, 56 * k, { weight: 17, out: 4.2, sdy: 2.5 * k });
}

export const quiz = {
  BlueSquare: (doc, e) => `<rect width="${e.size[0]}" height="${e.size[1]}" fill="${P.navy.base}"/>`,
  // Tinted by the game: the bars of the keyboard's focus ring.
  WhiteSquare: (doc, e) => `<rect width="${e.size[0]}" height="${e.size[1]}" fill="#ffffff"/>`,
  BlackScreen: (doc, e) => `<rect width="${e.size[0]}" height="${e.size[1]}" fill="#000000"/>`,
  QuestionBox: (doc, e) => questionBox(doc, e.size),
  ChoiceBox: (doc) => choiceBox(doc),
  ChoiceBoxShadow: (doc, e) => choiceShadow(doc, e.size),
  ChoiceBoxCorrect: (doc) => choiceMarker(doc, P.right, 'check'),
  ChoiceBoxIncorrect: (doc) => choiceMarker(doc, P.wrong, 'cross'),
  AnswerBox: (doc, e) => answerBox(doc, e.size),
  SpeechBubble: (doc, e) => speechBubble(doc, e.size),
  SpeechBubbleBig: (doc, e) => speechBubbleBig(doc, e.size),
  CheckBox: (doc, e) => checkBoxArt(doc, 30, 30, 60),
  CheckBoxCheck: (doc, e) => checkArt(doc, 30, 30, 60),
};
