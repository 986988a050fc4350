// SPDX-License-Identifier: GPL-3.0-or-later
// Lettering for the pictures: text is turned into SVG paths from open-licence fonts shipped
// in npm packages, so rasterising needs no installed font and gives the same pixels on
// every machine.
//   display: Luckiest Guy (Apache 2.0)   - titles, logo, countdown words
//   label:   Fredoka SemiBold (OFL 1.1)  - printed labels on cards and signs
//   caption: Anton (OFL 1.1)             - samples of the game's own Impact-style captions
import { createRequire } from 'node:module';
import opentype from 'opentype.js';
import * as P from '../palette.mjs';
import { num as f } from './svg.mjs';

const require = createRequire(import.meta.url);
const FILES = {
  display: '@fontsource/luckiest-guy/files/luckiest-guy-latin-400-normal.woff',
  label: '@fontsource/fredoka/files/fredoka-latin-600-normal.woff',
  labelBold: '@fontsource/fredoka/files/fredoka-latin-700-normal.woff',
  caption: '@fontsource/anton/files/anton-latin-400-normal.woff',
};
const cache = {};

export function font(name) {
  if (!cache[name]) cache[name] = opentype.loadSync(require.resolve(FILES[name]));
  return cache[name];
}

export const fontFiles = FILES;

function capHeight(fo) {
  return (fo.tables.os2?.sCapHeight || fo.ascender * 0.7) / fo.unitsPerEm;
}

// Layout of one line: returns glyph paths positioned so that the text's cap height is
// centred on y (baseline 'middle') or sits on y (baseline 'alphabetic'), anchored at x.
// Options: size (px per em), anchor 'start' | 'middle' | 'end', spacing (extra px between
// letters), fit (maximum width; the size shrinks to fit), perLetter (fn(i, ch) ->
// {dx, dy, rot, scale}) for bouncy letters.
export function layout(str, { face = 'display', size = 40, x = 0, y = 0, anchor = 'middle', baseline = 'middle', spacing = 0, fit, perLetter } = {}) {
  const fo = font(face);
  let sz = size;
  const measure = (s) => {
    const glyphs = fo.stringToGlyphs(str);
    let w = 0;
    for (let i = 0; i < glyphs.length; i++) {
      w += (glyphs[i].advanceWidth / fo.unitsPerEm) * s;
      if (i < glyphs.length - 1) w += (fo.getKerningValue(glyphs[i], glyphs[i + 1]) / fo.unitsPerEm) * s + spacing;
    }
    return w;
  };
  let width = measure(sz);
  if (fit && width > fit) {
    sz *= fit / width;
    width = measure(sz);
  }
  let cx = anchor === 'middle' ? x - width / 2 : anchor === 'end' ? x - width : x;
  const base = baseline === 'middle' ? y + (capHeight(fo) * sz) / 2 : y;
  const glyphs = fo.stringToGlyphs(str);
  const parts = [];
  for (let i = 0; i < glyphs.length; i++) {
    const gl = glyphs[i];
    const adv = (gl.advanceWidth / fo.unitsPerEm) * sz;
    const t = perLetter ? perLetter(i, str[i], glyphs.length) : null;
    const p = gl.getPath(0, 0, sz);
    const d = p.toPathData(2);
    if (d) {
      let tr = `translate(${f(cx)} ${f(base)})`;
      if (t) {
        const mx = adv / 2;
        const my = (-capHeight(fo) * sz) / 2;
        tr = `translate(${f(cx + (t.dx || 0))} ${f(base + (t.dy || 0))})` +
          (t.rot || t.scale ? ` translate(${f(mx)} ${f(my)}) rotate(${f(t.rot || 0)}) scale(${f(t.scale || 1)}) translate(${f(-mx)} ${f(-my)})` : '');
      }
      parts.push({ d, transform: tr, ch: str[i] });
    }
    cx += adv;
    if (i < glyphs.length - 1) cx += (fo.getKerningValue(gl, glyphs[i + 1]) / fo.unitsPerEm) * sz + spacing;
  }
  return { parts, width, size: sz, capHeight: capHeight(fo) * sz };
}

// Plain text as one group of filled glyph paths.
export function plainText(str, opts = {}) {
  const { fill = P.ink, opacity = 1 } = opts;
  const L = layout(str, opts);
  return L.parts.map((p) => `<path d="${p.d}" transform="${p.transform}" fill="${fill}"${opacity === 1 ? '' : ` fill-opacity="${f(opacity)}"`}/>`).join('');
}

// The house lettering: soft shadow, thick dark outline, optional white rim, gradient fill
// and a gloss on the upper half of each letter.
export function fancyText(doc, str, opts = {}) {
  const {
    fillTop = P.yellow.light, fillBottom = P.yellow.dark, fill,
    out = 5, rim = 0, rimColor = P.white, shadow = true, gloss = 0.35, shadowDy,
  } = opts;
  const L = layout(str, opts);
  const grad = fill ?? doc.linear([[0, fillTop], [1, fillBottom]]);
  const total = out + rim;
  let s = '';
  const each = (fn) => L.parts.map(fn).join('');
  if (shadow) {
    const dy = shadowDy ?? Math.max(2, L.size * 0.06);
    s += `<g transform="translate(0 ${f(dy)})" filter="${doc.blur(Math.max(1.2, L.size * 0.035))}" opacity="${P.shadowOpacity + 0.1}">` +
      each((p) => `<path d="${p.d}" transform="${p.transform}" fill="${P.shadowColor}" stroke="${P.shadowColor}" stroke-width="${f(total * 2)}" stroke-linejoin="round"/>`) + '</g>';
  }
  s += each((p) => `<path d="${p.d}" transform="${p.transform}" fill="${P.ink}" stroke="${P.ink}" stroke-width="${f(total * 2)}" stroke-linejoin="round"/>`);
  if (rim) s += each((p) => `<path d="${p.d}" transform="${p.transform}" fill="${rimColor}" stroke="${rimColor}" stroke-width="${f(rim * 2)}" stroke-linejoin="round"/>`);
  s += each((p) => `<path d="${p.d}" transform="${p.transform}" fill="${grad}"/>`);
  if (gloss) {
    // Gloss: the top part of each glyph, lightened. Drawn with a clip of the glyph itself.
    const gl = doc.linear([[0, '#ffffff', gloss], [0.5, '#ffffff', gloss * 0.5], [0.52, '#ffffff', 0], [1, '#ffffff', 0]]);
    s += each((p) => `<path d="${p.d}" transform="${p.transform}" fill="${gl}"/>`);
  }
  return { svg: s, width: L.width, size: L.size, capHeight: L.capHeight };
}

// Several lines, centred on x, spaced by lineHeight, block centred on y.
export function lines(strs, opts) {
  const { y = 0, lineHeight = opts.size * 1.2 } = opts;
  const top = y - ((strs.length - 1) * lineHeight) / 2;
  return strs.map((s, i) => plainText(s, { ...opts, y: top + i * lineHeight })).join('');
}
