// SPDX-License-Identifier: GPL-3.0-or-later
// Shared pieces of the flag step: reading each flag's SVG, sizing, overlaying the covers
// that hide a state's name, rasterising with resvg and sampling colours.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { Resvg } from '@resvg/resvg-js';
import { mississippi } from './drawn/mississippi.mjs';
import { minnesota } from './drawn/minnesota.mjs';
import { utah } from './drawn/utah.mjs';

const require = createRequire(import.meta.url);
const DRAWN = { ms: mississippi, mn: minnesota, ut: utah };

export function regionFlagsFile(abbrev) {
  return require.resolve(`region-flags/svg/US-${abbrev.toUpperCase()}.svg`);
}

export function sourceSvg(flag) {
  if (flag.source === 'drawn') return DRAWN[flag.abbrev]();
  if (flag.source === 'region-flags') return readFileSync(regionFlagsFile(flag.abbrev), 'utf8');
  throw new Error(`${flag.abbrev}: unknown source ${flag.source}`);
}

const SIZE_ATTRS = /\s(width|height|viewBox|preserveAspectRatio)\s*=\s*("[^"]*"|'[^']*')/g;

// The root <svg> element: where its start tag is and the user-space rectangle it shows.
export function rootBox(svg) {
  const m = /<svg\b[^>]*>/s.exec(svg);
  if (!m) throw new Error('no <svg> element');
  const attrs = {};
  for (const [, k, v] of m[0].matchAll(SIZE_ATTRS)) attrs[k] = v.slice(1, -1);
  let vb;
  if (attrs.viewBox) vb = attrs.viewBox.trim().split(/[\s,]+/).map(Number);
  else vb = [0, 0, parseFloat(attrs.width), parseFloat(attrs.height)];
  if (vb.length !== 4 || vb.some((v) => !Number.isFinite(v)) || vb[2] <= 0 || vb[3] <= 0) {
    throw new Error(`cannot tell the size of the flag from ${m[0].slice(0, 200)}`);
  }
  return { tag: m[0], index: m.index, vb };
}

// Picture size at 1x: the question box shows a flag 400 px high, or 630 px wide when that
// is narrower, so that is the size the flag is drawn at; both sides are even so that the
// LowRes picture is exactly half.
export function pictureSize(aspect) {
  let w = 400 * aspect;
  let h = 400;
  if (w > 630) {
    w = 630;
    h = 630 / aspect;
  }
  const even = (v) => 2 * Math.round(v / 2);
  return [even(w), even(h)];
}

// The flag's SVG resized to exactly w x h picture pixels (the rounding to even sizes
// stretches it by well under one per cent), with `overlay` (SVG in picture pixels) drawn
// on top.
export function compose(svg, w, h, overlay = '') {
  const { tag, index, vb } = rootBox(svg);
  const newTag = tag.replace(SIZE_ATTRS, '').replace(/^<svg\b/, `<svg width="${w}" height="${h}" viewBox="${vb.join(' ')}" preserveAspectRatio="none"`);
  let out = svg.slice(0, index) + newTag + svg.slice(index + tag.length);
  if (overlay) {
    const sx = vb[2] / w;
    const sy = vb[3] / h;
    const g = `<g transform="matrix(${sx} 0 0 ${sy} ${vb[0]} ${vb[1]})">${overlay}</g>`;
    const end = out.lastIndexOf('</svg>');
    out = out.slice(0, end) + g + out.slice(end);
  }
  return out;
}

export function rasterise(svg, zoom = 1) {
  const r = new Resvg(svg, {
    fitTo: { mode: 'zoom', value: zoom },
    font: { loadSystemFonts: false },
    shapeRendering: 2,
    imageRendering: 0,
  });
  const img = r.render();
  const out = { width: img.width, height: img.height, pixels: Buffer.from(img.pixels) };
  closeSeams(out);
  return out;
}

// Where two shapes of a flag meet along a line that falls between pixel centres, each is
// anti-aliased on its own and the pixel on the seam stays partly transparent, so the game's
// background would show through as a faint line. Such pixels (partly transparent, with no
// nearly transparent pixel within two pixels of them) are made opaque with their own colour.
// True edges, such as Ohio's swallowtail, keep their soft alpha.
export function closeSeams(img) {
  const { width: w, height: h, pixels: p } = img;
  const alpha = (x, y) => (x < 0 || y < 0 || x >= w || y >= h ? 255 : p[(y * w + x) * 4 + 3]);
  const fix = [];
  for (let y = 0; y < h; y++) {
    for (let x = 0; x < w; x++) {
      const a = p[(y * w + x) * 4 + 3];
      if (a === 255 || a === 0) continue;
      let open = false;
      for (let dy = -2; dy <= 2 && !open; dy++) for (let dx = -2; dx <= 2; dx++) if (alpha(x + dx, y + dy) < 64) { open = true; break; }
      if (!open) fix.push((y * w + x) * 4);
    }
  }
  for (const i of fix) {
    const a = p[i + 3];
    for (let c = 0; c < 3; c++) p[i + c] = Math.min(255, Math.round((p[i + c] * 255) / a));
    p[i + 3] = 255;
  }
  return fix.length;
}

// Colour of the pixel at (x, y) of a premultiplied RGBA render, as #rrggbb.
export function sample(img, x, y) {
  const i = (Math.round(y) * img.width + Math.round(x)) * 4;
  const a = img.pixels[i + 3] || 255;
  const hex = (v) => Math.min(255, Math.round((v * 255) / a)).toString(16).padStart(2, '0');
  return `#${hex(img.pixels[i])}${hex(img.pixels[i + 1])}${hex(img.pixels[i + 2])}`;
}
