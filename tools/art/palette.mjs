// SPDX-License-Identifier: GPL-3.0-or-later
// The one colour palette of Fifty Up. Every picture of tools/art (and the landmark
// backgrounds in tools/art/backgrounds) takes its colours from here, so the whole game
// reads as one family: bright, friendly, high contrast, with red, white and blue accents.
//
// Each hue comes as a ramp: `light` (gloss highlight / top of a gradient), `base` (the
// body colour), `dark` (bottom of a gradient, shaded side) and, where a white caption sits
// on it, `plate` (checked to give white text a contrast of at least 4.5:1).
// `ink` is the outline colour used for every thick outline.

export const ink = '#1b2140'; // outlines: a very dark navy, softer than black
export const inkSoft = '#3a4270'; // thinner inner lines, hatching
export const shadow = 'rgba(17, 22, 48, 0.35)'; // soft drop shadows under everything
export const shadowColor = '#11162f';
export const shadowOpacity = 0.35;

export const white = '#ffffff';
export const paper = '#fffdf6'; // light panels that carry black text
export const paperShade = '#f1ead7'; // lower band / shade of light panels
export const cream = '#fff4d6';

export const red = { light: '#ff7a6e', base: '#e63a32', dark: '#a81d23', plate: '#c62828' };
export const blue = { light: '#6cc4ff', base: '#1f7fe0', dark: '#114b9c', plate: '#1565c0' };
export const navy = { light: '#4a67c9', base: '#22357f', dark: '#141f52', plate: '#22357f' };
export const sky = { light: '#e6f6ff', base: '#bfe6ff', dark: '#86c8f2' };
export const green = { light: '#7ee27a', base: '#2faa3f', dark: '#1b7030', plate: '#1e7b34' };
export const yellow = { light: '#fff59a', base: '#ffd23f', dark: '#e0a000' };
export const orange = { light: '#ffb35c', base: '#ff8a1f', dark: '#c75a00', plate: '#b34a00' };
export const purple = { light: '#c79bff', base: '#8a4fe0', dark: '#5a2aa6', plate: '#6a35b8' };
export const teal = { light: '#7ff0e0', base: '#16b3a3', dark: '#0b7369', plate: '#0b7369' };
export const wood = { light: '#e8b878', base: '#c4884a', dark: '#8a5a2b' };
export const stone = { light: '#f3efe6', base: '#d8d0bf', dark: '#a99c84' };
export const grey = { light: '#eef0f5', base: '#c7cbd8', dark: '#8a90a6' };

// Meaning carried by colour is always carried by shape too: "right" is a green check,
// "wrong" a red cross; hazards are yellow with black stripes and a "!" sign. The right and
// wrong colours are also chosen apart in lightness, so they stay distinct for players with
// red-green colour blindness: a bright green against a deep crimson (contrast 2.5:1 for full
// colour vision, 3.9:1 simulated for protanopia and 2.0:1 for deuteranopia; the art check
// keeps all three at 1.8:1 or more, where the game's plain green and red fall to 1.1:1).
export const right = { light: '#9af0a0', base: '#3cc65a', dark: '#1f8a3b' };
export const wrong = { light: '#ff6f7d', base: '#c8203c', dark: '#8c1025' };

// Colour-vision-deficiency simulation (Machado, Oliveira and Fernandes 2009, severity 1) in
// linear RGB; returns the simulated relative luminance of a #rrggbb colour.
const CVD = {
  none: [[1, 0, 0], [0, 1, 0], [0, 0, 1]],
  protanopia: [[0.152286, 1.052583, -0.204868], [0.114503, 0.786281, 0.099216], [-0.003882, -0.048116, 1.051998]],
  deuteranopia: [[0.367322, 0.860646, -0.227968], [0.280085, 0.672501, 0.047413], [-0.01182, 0.04294, 0.968881]],
};
export const cvdKinds = Object.keys(CVD);

export function simulatedLuminance(hex, kind) {
  const n = parseInt(hex.slice(1), 16);
  const lin = [(n >> 16) & 255, (n >> 8) & 255, n & 255].map((v) => {
    const c = v / 255;
    return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  });
  const m = CVD[kind];
  const sim = m.map((r) => Math.max(0, Math.min(1, r[0] * lin[0] + r[1] * lin[1] + r[2] * lin[2])));
  return 0.2126 * sim[0] + 0.7152 * sim[1] + 0.0722 * sim[2];
}

export function simulatedContrast(a, b, kind) {
  const la = simulatedLuminance(a, kind);
  const lb = simulatedLuminance(b, kind);
  return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05);
}

// Skin of the cartoon faces (eyes and mouths sheet).
export const face = {
  eyeWhite: '#ffffff',
  eyeShade: '#dfe6f5',
  pupil: '#1b2140',
  pupilShine: '#ffffff',
  iris: '#2b6fd6',
  mouth: '#7a1426',
  mouthInside: '#b3243a',
  tongue: '#ff6f8a',
  teeth: '#ffffff',
  lip: '#1b2140',
};

// Star colours of the red, white and blue star sheet.
export const stars = { red: red.base, white: '#ffffff', blue: blue.base };

// Relative luminance and contrast ratio (WCAG 2 formulas), used by the art checks and by
// anyone who wants to prove a caption colour readable.
export function luminance(hex) {
  const m = /^#?([0-9a-f]{6})$/i.exec(hex);
  if (!m) throw new Error(`not a #rrggbb colour: ${hex}`);
  const n = parseInt(m[1], 16);
  const ch = [(n >> 16) & 255, (n >> 8) & 255, n & 255].map((v) => {
    const c = v / 255;
    return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  });
  return 0.2126 * ch[0] + 0.7152 * ch[1] + 0.0722 * ch[2];
}

export function contrast(a, b) {
  const la = luminance(a);
  const lb = luminance(b);
  return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05);
}

// Every colour that sits behind a white caption. The art check asserts 4.5:1 for each.
export const captionPlates = {
  'red.plate': red.plate,
  'blue.plate': blue.plate,
  'navy.plate': navy.plate,
  'green.plate': green.plate,
  'orange.plate': orange.plate,
  'purple.plate': purple.plate,
  'teal.plate': teal.plate,
  ink,
};
