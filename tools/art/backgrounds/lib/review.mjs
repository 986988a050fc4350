// SPDX-License-Identifier: GPL-3.0-or-later
// Review pictures written to out/ (never shipped): a contact sheet of every picture and,
// for each picture, a preview as phones show it (centre crop, squeeze, caption on top).
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { encodePng } from './png.mjs';

const esc = (s) => s.replace(/&/g, '&amp;').replace(/</g, '&lt;');
const uri = (dir, file) => `data:image/png;base64,${readFileSync(join(dir, `${file}.png`)).toString('base64')}`;

function write(svg, width, path, render) {
  const img = render(svg, width);
  writeFileSync(path, encodePng(img.pixels, img.width, img.height));
}

const label = (x, y, text, size = 22, fill = '#ffffff') =>
  `<text x="${x}" y="${y}" font-family="Liberation Sans" font-weight="bold" font-size="${size}" fill="${fill}">${esc(text)}</text>`;

// Caption as the game draws it: white Arial with a drop shadow, centred at the top.
const caption = (cx, y, text, size) =>
  `<text x="${cx + 2}" y="${y + 2}" font-family="Liberation Sans" font-size="${size}" text-anchor="middle" fill="#000" fill-opacity="0.6">${esc(text)}</text>` +
  `<text x="${cx}" y="${y}" font-family="Liberation Sans" font-size="${size}" text-anchor="middle" fill="#fff">${esc(text)}</text>`;

export function previews(made, imagesDir, outDir, render) {
  for (const m of made) {
    const href = uri(imagesDir, m.file);
    const { width: w, height: h } = m.pic;
    let body = '';
    let width, height = h + 40;
    if (m.pic.kind === 'splash') {
      // Full 3:4, squeezed to 9:16 (0.75) and to a 0.46 phone (0.61).
      const cols = [1, 0.75, 0.61];
      let x = 0;
      for (const s of cols) {
        body += `<image x="${x}" y="40" width="${w * s}" height="${h}" preserveAspectRatio="none" href="${href}"/>`;
        body += label(x + 6, 28, `squeeze ${s}`);
        x += w * s + 20;
      }
      width = x;
    } else if (m.pic.kind === 'wood') {
      body += `<image x="0" y="40" width="${w * 2}" height="${h * 2}" href="${href}"/>`;
      body += label(6, 28, 'x2 (1024 screen)');
      const t = (y, s, fill, text) => `<text x="${w}" y="${y}" font-family="Anton" font-size="${s}" text-anchor="middle" fill="${fill}" stroke="#000" stroke-opacity="${fill === '#ffffff' ? 0.5 : 0}" stroke-width="3" paint-order="stroke">${esc(text)}</text>`;
      body += t(200, 64, '#ffffff', 'Settings') + t(320, 40, '#2a1a10', 'Design and programming') + t(420, 40, '#ffffff', 'Special thanks');
      width = w * 2;
      height = h * 2 + 40;
    } else {
      // Full picture with its caption, then the centre 576 (9:16) and 470 (0.46) columns phones show.
      body += `<image x="0" y="40" width="${w}" height="${h}" href="${href}"/>`;
      if (m.pic.caption) body += caption(w / 2, 40 + 34, m.pic.caption, 26);
      body += label(6, 28, 'full 768 x 1024 (tablet)');
      let x = w + 20;
      for (const vis of [576, 470]) {
        body += `<svg x="${x}" y="40" width="${vis}" height="${h}" viewBox="${(w - vis) / 2} 0 ${vis} ${h}"><image width="${w}" height="${h}" href="${href}"/>` +
          (m.pic.caption ? caption(w / 2, 34, m.pic.caption, 26 * vis / w) : '') + '</svg>';
        body += label(x + 6, 28, `phone ${vis}`);
        x += vis + 20;
      }
      width = x;
    }
    const svg = `<svg xmlns="http://www.w3.org/2000/svg" width="${width}" height="${height}"><rect width="100%" height="100%" fill="#303030"/>${body}</svg>`;
    write(svg, width, join(outDir, `preview-${m.file}.png`), render);
  }
}

export function contactSheet(made, imagesDir, outDir, render) {
  const cellW = 400, cellH = 600, cols = 5;
  const main = made.filter((m) => m.file === m.pic.name);
  const rows = Math.ceil(main.length / cols);
  let body = '';
  main.forEach((m, i) => {
    const x = (i % cols) * cellW + 8, y = Math.floor(i / cols) * cellH + 8;
    const s = 384 / m.pic.width;
    const dh = m.pic.height * s * (m.pic.kind === 'wood' ? 0.5 : 1);
    const sw = m.pic.kind === 'wood' ? 384 : m.pic.width * s;
    body += `<image x="${x}" y="${y}" width="${sw}" height="${m.pic.kind === 'wood' ? 512 : dh}" preserveAspectRatio="none" href="${uri(imagesDir, m.file)}"/>`;
    if (m.pic.kind === 'landmark') {
      const vis = 470 * s;
      body += `<rect x="${x + (384 - vis) / 2}" y="${y}" width="${vis}" height="512" fill="none" stroke="#ffd54a" stroke-width="2" stroke-dasharray="8 6"/>`;
    }
    const low = made.find((o) => o.file === `${m.pic.name}LowRes`);
    body += label(x, y + 540, m.pic.name, 20);
    body += label(x, y + 566, `${m.width}x${m.height} ${(m.bytes / 1024).toFixed(0)} KB` + (low ? ` | LowRes ${low.width}x${low.height} ${(low.bytes / 1024).toFixed(0)} KB` : ' | no LowRes'), 15, '#cfcfcf');
  });
  const width = cols * cellW + 8, height = rows * cellH + 8;
  const svg = `<svg xmlns="http://www.w3.org/2000/svg" width="${width}" height="${height}"><rect width="100%" height="100%" fill="#262626"/>${body}</svg>`;
  write(svg, width, join(outDir, 'contact-sheet.png'), render);
}
