// SPDX-License-Identifier: GPL-3.0-or-later
// The promotion screen: a sunny sky background (wide and tall), the wooden signboard that
// holds the app pictures (its board is where the game places them), and the sheet with the
// back button, the two news boxes, the rate button and the grown-ups popup.
import * as P from '../palette.mjs';
import { shape, plate, rr, ellipse, star, roundPoly, poly, cellBox, disc, num as f } from '../lib/svg.mjs';
import { plainText, fancyText } from '../lib/text.mjs';
import { paperPanel } from './quiz.mjs';

// ---------- background ----------
function cloud(x, y, k) {
  const parts = [[0, 0, 34], [30, -14, 30], [62, -4, 26], [88, 6, 20], [-30, 8, 22]];
  return parts.map(([dx, dy, r]) => `<circle cx="${f(x + dx * k)}" cy="${f(y + dy * k)}" r="${f(r * k)}"/>`).join('');
}

function background(doc, [w, h]) {
  let s = `<rect width="${w}" height="${h}" fill="${doc.linear([[0, '#3f8fe0'], [0.55, '#8fd0ff'], [1, '#dff4ff']])}"/>`;
  // Sun rays from the top centre.
  const cx = w / 2;
  const cy = -h * 0.05;
  const L = Math.hypot(w, h) * 1.2;
  for (let i = 0; i < 24; i++) {
    const a0 = (i / 24) * Math.PI * 2;
    const a1 = a0 + Math.PI / 24;
    s += `<path d="${poly([[cx, cy], [cx + L * Math.cos(a0), cy + L * Math.sin(a0)], [cx + L * Math.cos(a1), cy + L * Math.sin(a1)]])}" fill="#ffffff" fill-opacity="0.08"/>`;
  }
  // Clouds.
  const k = Math.min(w, h) / 576;
  let cl = '';
  for (const [fx, fy, ks] of [[0.12, 0.16, 1], [0.78, 0.1, 0.8], [0.55, 0.3, 0.6], [0.2, 0.46, 0.7], [0.88, 0.42, 0.9]]) cl += cloud(w * fx, h * fy, k * ks);
  s += `<g fill="#ffffff" fill-opacity="0.85">${cl}</g>`;
  // Little stars twinkling in the sky.
  for (const [fx, fy, r] of [[0.06, 0.06, 9], [0.35, 0.12, 7], [0.66, 0.2, 8], [0.94, 0.25, 7], [0.44, 0.5, 6], [0.08, 0.62, 7]]) {
    s += `<path d="${star(w * fx, h * fy, r * k * 1.4)}" fill="#ffffff" fill-opacity="0.9"/>`;
  }
  // Rolling hills at the bottom.
  const hy = h * 0.8;
  s += `<path d="M0 ${f(hy)}C${f(w * 0.25)} ${f(hy - h * 0.09)} ${f(w * 0.45)} ${f(hy + h * 0.02)} ${f(w * 0.7)} ${f(hy - h * 0.06)}S${f(w)} ${f(hy - h * 0.02)} ${f(w)} ${f(hy - h * 0.04)}V${h}H0Z" fill="${P.green.light}"/>`;
  s += `<path d="M0 ${f(hy + h * 0.07)}C${f(w * 0.3)} ${f(hy)} ${f(w * 0.6)} ${f(hy + h * 0.1)} ${f(w)} ${f(hy + h * 0.03)}V${h}H0Z" fill="${P.green.base}"/>`;
  return s;
}

// ---------- signboard ----------
// Board rectangle as fractions of the sign: centre 0.4788 of the height above the bottom,
// size 0.7289 × 0.664 (wide) or 0.916 × 0.83 (tall) of the sign.
function sign(doc, [w, h], board) {
  const bw = w * board.w;
  const bh = h * board.h;
  const bx = (w - bw) / 2;
  const by = h - h * 0.4788 - bh / 2;
  let s = '';
  // Two posts from the board down to the bottom edge.
  for (const px of [bx + bw * 0.2, bx + bw * 0.8]) {
    s += `<path d="${rr(px - 16, by + bh - 20, 32, h - (by + bh) + 24, 6)}" fill="${P.ink}"/>`;
    s += `<path d="${rr(px - 12, by + bh - 20, 24, h - (by + bh) + 20, 4)}" fill="${doc.linear([[0, P.wood.dark], [0.4, P.wood.base], [1, P.wood.dark]], { x1: 0, y1: 0, x2: 1, y2: 0 })}"/>`;
  }
  // Board: thick wooden frame, lighter planks inside.
  s += `<path d="${rr(bx, by, bw, bh, 26)}" transform="translate(0 6)" fill="${P.shadowColor}" fill-opacity="0.35" filter="${doc.blur(5)}"/>`;
  s += `<path d="${rr(bx, by, bw, bh, 26)}" fill="${P.ink}"/>`;
  s += `<path d="${rr(bx + 5, by + 5, bw - 10, bh - 10, 22)}" fill="${doc.linear([[0, P.wood.light], [1, P.wood.dark]])}"/>`;
  const ix = bx + 24;
  const iy = by + 24;
  const iw = bw - 48;
  const ih = bh - 48;
  s += `<path d="${rr(ix - 3, iy - 3, iw + 6, ih + 6, 12)}" fill="${P.ink}"/>`;
  const clip = doc.clip(`<path d="${rr(ix, iy, iw, ih, 10)}"/>`);
  let planks = `<rect x="${f(ix)}" y="${f(iy)}" width="${f(iw)}" height="${f(ih)}" fill="${doc.linear([[0, '#f6dcae'], [1, '#e8c088']])}"/>`;
  const ph = Math.max(40, ih / Math.round(ih / 60));
  for (let y = iy + ph; y < iy + ih - 1; y += ph) planks += `<rect x="${f(ix)}" y="${f(y - 1.5)}" width="${f(iw)}" height="3" fill="${P.wood.base}" fill-opacity="0.55"/>`;
  // Wood grain streaks.
  for (let i = 0; i < 14; i++) {
    const y = iy + ((i * 37) % ih);
    const x = ix + ((i * 131) % Math.max(1, iw - 120));
    planks += `<path d="M${f(x)} ${f(y + 10)}Q${f(x + 60)} ${f(y + 4)} ${f(x + 120)} ${f(y + 12)}" fill="none" stroke="${P.wood.base}" stroke-opacity="0.35" stroke-width="2"/>`;
  }
  s += `<g clip-path="${clip}">${planks}</g>`;
  // Nails in the frame corners.
  for (const [x, y] of [[bx + 13, by + 13], [bx + bw - 13, by + 13], [bx + 13, by + bh - 13], [bx + bw - 13, by + bh - 13]]) {
    s += `<path d="${ellipse(x, y, 5)}" fill="${P.ink}"/><path d="${ellipse(x - 0.8, y - 0.8, 3)}" fill="${P.grey.light}"/>`;
  }
  // A crest banner on top of the board.
  const cw = Math.min(bw * 0.62, 440);
  const ch = Math.min(74, by + 30);
  const cx = w / 2 - cw / 2;
  const cy = Math.max(4, by - ch * 0.6);
  s += plate(doc, { x: cx, y: cy, w: cw, h: ch, r: ch * 0.3, ramp: P.red, gloss: 0.4 });
  s += fancyText(doc, 'MORE FUN!', { face: 'display', size: ch * 0.62, x: w / 2, y: cy + ch / 2 - 1, fit: cw - 70, fill: '#ffffff', out: 4, gloss: 0, shadowDy: 2.5 }).svg;
  for (const sx of [-1, 1]) s += shape(doc, star(w / 2 + sx * (cw / 2 - 24), cy + ch / 2, 13), P.yellow, { out: 2.5, rim: 0, gloss: 0.3, shadow: false });
  return s;
}

// ---------- sheet ----------
function backButton(doc, b) {
  const cx = b.x + b.w / 2;
  const cy = b.y + b.h / 2 - 2;
  let s = disc(doc, cx, cy, b.w / 2 - 9, P.blue);
  // A little house: "back to the main menu".
  const house = roundPoly([[cx, cy - 26], [cx + 27, cy - 2], [cx + 18, cy - 2], [cx + 18, cy + 22], [cx - 18, cy + 22], [cx - 18, cy - 2], [cx - 27, cy - 2]], 3);
  s += `<path d="${house}" fill="${P.ink}" stroke="${P.ink}" stroke-width="8" stroke-linejoin="round"/><path d="${house}" fill="#ffffff"/>`;
  s += `<path d="${rr(cx - 6, cy + 6, 12, 16, 3)}" fill="${P.red.base}"/>`;
  return s;
}

function newsBox(doc, b) {
  const d = rr(b.x + 8, b.y + 7, b.w - 16, b.h - 19, 22);
  let s = paperPanel(doc, d, { inner: rr(b.x + 15, b.y + 14, b.w - 30, b.h - 33, 15), innerColor: P.blue.light, sdy: 3, sblur: 1.5 });
  // A red "NEWS" corner ribbon at the top right, out of the text's way.
  const tx = b.x + b.w - 70;
  s += `<path d="${rr(tx - 28, b.y + 7, 72, 22, 8)}" fill="${P.ink}"/><path d="${rr(tx - 25, b.y + 7, 66, 19, 6)}" fill="${P.red.base}"/>`;
  s += plainText('NEWS', { face: 'labelBold', size: 14, spacing: 1.5, x: tx + 8, y: b.y + 17, fill: '#ffffff' });
  return s;
}

function rateButton(doc, b) {
  let s = plate(doc, { x: b.x + 8, y: b.y + 5, w: b.w - 16, h: b.h - 16, r: (b.h - 16) * 0.36, ramp: P.green });
  s += fancyText(doc, 'RATE US!', { face: 'display', size: 40, x: b.x + b.w / 2, y: b.y + 42, fit: b.w - 60, fill: '#ffffff', out: 3.5, gloss: 0, shadowDy: 2.5 }).svg;
  for (let i = 0; i < 5; i++) {
    s += shape(doc, star(b.x + b.w / 2 + (i - 2) * 40, b.y + 84, 16), P.yellow, { out: 2.5, rim: 0, gloss: 0.35, sdy: 1.5, sblur: 1 });
  }
  return s;
}

// The grown-ups popup: the game counts 0.851 × 0.6657 of the section as its body, so the
// body is drawn that size in the middle and the rest is its shadow and tail room.
function parentalPopup(doc, b) {
  const bw = b.w * 0.851;
  const bh = b.h * 0.6657;
  const x = b.x + (b.w - bw) / 2;
  const y = b.y + (b.h - bh) / 2;
  let s = `<path d="${rr(x, y, bw, bh, 22)}" transform="translate(0 8)" fill="${P.shadowColor}" fill-opacity="0.35" filter="${doc.blur(7)}"/>`;
  s += paperPanel(doc, rr(x, y, bw, bh, 22), { inner: rr(x + 8, y + 8, bw - 16, bh - 16, 15), innerColor: P.orange.light });
  // Hand with a stopwatch feel: a round clock badge on the left.
  const cx = x + 50;
  const cy = y + bh / 2;
  s += disc(doc, cx, cy, 32, P.orange);
  s += `<path d="${ellipse(cx, cy, 17)}" fill="#ffffff" stroke="${P.ink}" stroke-width="3.5"/><path d="M${cx} ${cy - 11}V${cy}L${cx + 8} ${cy + 5}" fill="none" stroke="${P.ink}" stroke-width="3.5" stroke-linecap="round" stroke-linejoin="round"/>`;
  s += plainText('Ask a grown-up!', { face: 'labelBold', size: 29, x: x + 96, y: y + bh / 2 - 20, anchor: 'start', fill: P.red.plate, fit: bw - 110 });
  s += plainText('Press and hold to open', { face: 'label', size: 21, x: x + 96, y: y + bh / 2 + 12, anchor: 'start', fill: P.ink, fit: bw - 110 });
  s += plainText('the link.', { face: 'label', size: 21, x: x + 96, y: y + bh / 2 + 37, anchor: 'start', fill: P.ink });
  return s;
}

function aass(doc, e) {
  const H = e.size[1];
  const cell = Object.fromEntries(e.sections.map((c) => [c.role, cellBox(H, c)]));
  return backButton(doc, cell.back) + newsBox(doc, cell['news-wide']) + newsBox(doc, cell['news-tall']) + rateButton(doc, cell.rate) + parentalPopup(doc, cell.parental);
}

export const promo = {
  AABackgroundWide: (doc, e) => background(doc, e.size),
  AABackgroundTall: (doc, e) => background(doc, e.size),
  AASignWide: (doc, e) => sign(doc, e.size, { w: 0.7289, h: 0.664 }),
  AASignTall: (doc, e) => sign(doc, e.size, { w: 0.916, h: 0.83 }),
  AASS: (doc, e) => aass(doc, e),
};
