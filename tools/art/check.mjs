// SPDX-License-Identifier: GPL-3.0-or-later
// Checks of the art in assets/images against catalog.mjs:
//  - every catalogued name exists in every variant it is loaded with, at 1x, 2x and ½ size;
//  - every section lies inside its picture (in every variant), sheet cells do not overlap, and
//    no art lies outside the sections;
//  - white captions sit on plates that give at least 4.5:1 contrast, measured on the pixels;
//  - the logo's art fills the four-piece collision outline the main menu gives it, and below
//    its plaque nothing reaches the picture's edges;
//  - the right and wrong marker colours stay apart in lightness for colour-blind players.
// Run on its own (node tools/art/check.mjs) or at the end of build.mjs.
import { readFileSync, existsSync, writeFileSync, mkdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { catalog, VARIANTS, SCALE, SHEETS, variantSize } from './catalog.mjs';
import { decodePng } from './lib/png.mjs';
import { contrast, captionPlates, right, wrong, cvdKinds, simulatedContrast } from './palette.mjs';

const here = dirname(fileURLToPath(import.meta.url));

// The main menu's collision outline of the logo, in artwork coordinates whose origin
// (383, 510) is the logo's centre, y up.
export const LOGO_OUTLINE =
  '225,656-211,661-190,661-173,652-160,617-150,530-234,526@227,657-236,508-363,508-356,650-347,657@' +
  '435,645-418,657-400,661-380,657-366,646-358,629-365,509-440,510@442,657-436,651-440,511-612,511-612,658';

export function logoPieces(w = 470, h = 303) {
  // Logo picture pixel coordinates, y down from the top of the 470 × 303 section.
  return LOGO_OUTLINE.split('@').map((piece) =>
    piece.split('-').map((pt) => {
      const [x, y] = pt.split(',').map(Number);
      return [x - 383 + w / 2, h / 2 - (y - 510)];
    }));
}

function pngSize(file) {
  const b = readFileSync(file);
  if (b.length < 24 || b.readUInt32BE(0) !== 0x89504e47 || b.toString('ascii', 12, 16) !== 'IHDR') return null;
  return [b.readUInt32BE(16), b.readUInt32BE(20)];
}

function inside(pt, poly) {
  let c = false;
  for (let i = 0, j = poly.length - 1; i < poly.length; j = i++) {
    const [xi, yi] = poly[i];
    const [xj, yj] = poly[j];
    if ((yi > pt[1]) !== (yj > pt[1]) && pt[0] < ((xj - xi) * (pt[1] - yi)) / (yj - yi) + xi) c = !c;
  }
  return c;
}

function lum8(r, g, b) {
  const ch = [r, g, b].map((v) => {
    const c = v / 255;
    return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  });
  return 0.2126 * ch[0] + 0.7152 * ch[1] + 0.0722 * ch[2];
}

export function runChecks(entries, imagesDir, rendered = {}) {
  const problems = [];
  for (const [name, colour] of Object.entries(captionPlates)) {
    const c = contrast(colour, '#ffffff');
    if (c < 4.5) problems.push(`palette ${name} ${colour}: contrast with white ${c.toFixed(2)} < 4.5`);
  }
  for (const kind of cvdKinds) {
    const c = simulatedContrast(right.base, wrong.base, kind);
    if (c < 1.8) problems.push(`right ${right.base} and wrong ${wrong.base} are too alike for ${kind}: ${c.toFixed(2)} < 1.8`);
  }
  for (const e of entries) {
    for (const v of VARIANTS[e.variants]) {
      const file = join(imagesDir, `${e.name}${v}.png`);
      if (!existsSync(file)) {
        problems.push(`${e.name}${v}.png missing`);
        continue;
      }
      const size = pngSize(file);
      const want = variantSize(e, v);
      if (!size) problems.push(`${e.name}${v}.png is not a PNG`);
      else if (size[0] !== want[0] || size[1] !== want[1]) problems.push(`${e.name}${v}.png is ${size.join('×')}, expected ${want.join('×')}`);
      for (const s of e.sections ?? []) {
        const k = SCALE[v];
        if (s.x < 0 || s.y < 0 || s.w <= 0 || s.h <= 0 || (s.x + s.w) * k > want[0] + 1e-9 || (s.y + s.h) * k > want[1] + 1e-9) {
          problems.push(`${e.name}${v}: section ${s.role} (${s.x}, ${s.y}, ${s.w}, ${s.h}) leaves the ${want.join('×')} picture`);
        }
      }
    }
    if (SHEETS.includes(e.name)) {
      const ss = e.sections;
      for (let i = 0; i < ss.length; i++) {
        for (let j = i + 1; j < ss.length; j++) {
          const a = ss[i];
          const b = ss[j];
          if (a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h) problems.push(`${e.name}: cells ${a.role} and ${b.role} overlap`);
        }
      }
    }
    const img = rendered[e.name] ?? (existsSync(join(imagesDir, `${e.name}.png`)) ? decodePng(readFileSync(join(imagesDir, `${e.name}.png`))) : null);
    if (!img) continue;
    if (e.caption) {
      const [cx, cy, cw, ch] = e.caption;
      let worst = Infinity;
      let where = null;
      for (let y = cy; y < cy + ch; y++) {
        for (let x = cx; x < cx + cw; x++) {
          const o = (y * img.width + x) * 4;
          const a = img.pixels[o + 3] / 255;
          // Composite over white: a see-through plate is judged at its lightest.
          const r = img.pixels[o] * a + 255 * (1 - a);
          const gg = img.pixels[o + 1] * a + 255 * (1 - a);
          const b = img.pixels[o + 2] * a + 255 * (1 - a);
          const c = 1.05 / (lum8(r, gg, b) + 0.05);
          if (c < worst) {
            worst = c;
            where = [x, y];
          }
        }
      }
      if (worst < 4.5) problems.push(`${e.name}: caption band contrast with white ${worst.toFixed(2)} < 4.5 at ${where}`);
    }
    if (e.sections?.length) {
      // Art outside every section is never shown; on a sheet it means a cell is misplaced.
      let outside = 0;
      for (let y = 0; y < img.height; y++) {
        for (let x = 0; x < img.width; x++) {
          if (img.pixels[(y * img.width + x) * 4 + 3] <= 16) continue;
          const cx = x + 0.5;
          const cy = img.height - y - 0.5;
          if (!e.sections.some((r) => cx >= r.x && cx < r.x + r.w && cy >= r.y && cy < r.y + r.h)) outside++;
        }
      }
      if (outside) problems.push(`${e.name}: ${outside} pixels of art lie outside every section`);
    }
    if (e.name === 'Logo') {
      const pieces = logoPieces();
      let tot = 0;
      let hit = 0;
      const offY = img.height - 303; // the 303-high section sits at the bottom of the canvas
      for (let y = 0; y < 303; y++) {
        for (let x = 0; x < 470; x++) {
          if (!pieces.some((p) => inside([x + 0.5, y + 0.5], p))) continue;
          tot++;
          if (img.pixels[((y + offY) * img.width + x) * 4 + 3] > 128) hit++;
        }
      }
      if (hit / tot < 0.9) problems.push(`Logo: art covers only ${((100 * hit) / tot).toFixed(1)} % of its collision outline`);
      // Under the plaque "UP!" and its stars stand free: nothing may reach the side or bottom
      // edges, where it would be cut off straight.
      const margin = 3;
      let touching = 0;
      for (let y = offY + 170; y < img.height; y++) {
        for (let x = 0; x < img.width; x++) {
          const atEdge = x < margin || x >= img.width - margin || y >= img.height - margin;
          if (atEdge && img.pixels[(y * img.width + x) * 4 + 3] >= 32) touching++;
        }
      }
      if (touching) problems.push(`Logo: ${touching} pixels of art reach the side or bottom edge under the plaque`);
    }
  }
  return problems;
}

// C++ table of the catalog for tests/unit/assets/ArtAssetsTest.cpp.
export function writeCppTable(entries, file) {
  const q = (s) => JSON.stringify(s);
  let s = '// Generated by tools/art/build.mjs from tools/art/catalog.mjs. Do not edit.\n';
  s += '// ART_PICTURE(name, 1x width, 1x height, has HiRes, has LowRes, is a sheet of separate cells,\n';
  s += '//             ({ {section x, y, w, h in 1x pixels with y up from the bottom edge, role}, ... }))\n';
  for (const e of entries) {
    const hi = e.variants === 'all';
    const lo = e.variants !== 'one';
    const secs = (e.sections ?? []).map((r) => `{${r.x}, ${r.y}, ${r.w}, ${r.h}, ${q(r.role)}}`).join(', ');
    s += `ART_PICTURE(${q(e.name)}, ${e.size[0]}, ${e.size[1]}, ${hi}, ${lo}, ${SHEETS.includes(e.name)}, ({${secs}}))\n`;
  }
  mkdirSync(dirname(file), { recursive: true });
  writeFileSync(file, s);
}

if (process.argv[1] && fileURLToPath(import.meta.url) === process.argv[1]) {
  const imagesDir = join(here, '..', '..', 'assets', 'images');
  const problems = runChecks(catalog, imagesDir);
  for (const p of problems) console.error('art check:', p);
  const files = catalog.reduce((n, e) => n + VARIANTS[e.variants].length, 0);
  console.log(`art check: ${catalog.length} pictures, ${files} files, ${problems.length} problems`);
  process.exit(problems.length ? 1 : 0);
}
