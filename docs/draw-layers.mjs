// SPDX-License-Identifier: GPL-3.0-or-later
// Draws docs/layers.svg: the folders of src/ as layers, each above what it may include. The
// layers and their allowed includes are read from scripts/check-layers.sh, so the picture and
// the check that enforces it never disagree. Run: node docs/draw-layers.mjs
import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const script = readFileSync(join(here, '..', 'scripts', 'check-layers.sh'), 'utf8');
const allowed = new Map();
for (const m of script.matchAll(/^\s*\[([a-z]+)\]="([a-z ]*)"/gm)) allowed.set(m[1], m[2].split(' ').filter(Boolean));

// A folder's row is one above the highest row of what it includes.
const row = new Map();
const rowOf = (name) => {
  if (!row.has(name)) row.set(name, Math.max(-1, ...allowed.get(name).map(rowOf)) + 1);
  return row.get(name);
};
for (const name of allowed.keys()) rowOf(name);

const notes = {
  platform: 'engine layer: SDL2, Box2D, SQLite, curl',
  framework: 'TavObject, timeline, sprites, text, layout',
  facts: 'state table, question generator (model)',
  physics: 'physics world, state characters, props',
  shell: 'Main, services, widgets, main menu',
  study: 'study screens, question box',
  stackgame: 'stack game, level completed',
  bonus: 'the four bonus games',
  players: 'profiles, settings',
  promotion: 'promotion screen',
  game: 'screen table, command line, program',
  feed: 'the promotion feed server program',
};
const rows = Math.max(...row.values()) + 1;
const boxW = 230, boxH = 56, gapX = 20, gapY = 34, margin = 24;
// The screens that build on each other stand in the left column, the independent ones to the
// right, and the shared layers in the middle, so that no line crosses a box.
const column = { study: 0, stackgame: 0, bonus: 0, players: 1, promotion: 2, feed: 2 };
const columns = 3;
const width = margin * 2 + columns * boxW + (columns - 1) * gapX;
const height = margin * 2 + rows * boxH + (rows - 1) * gapY + 30;
const pos = new Map();
for (const n of allowed.keys()) {
  const c = column[n] ?? 1;
  pos.set(n, { x: margin + c * (boxW + gapX), y: height - margin - (row.get(n) + 1) * boxH - row.get(n) * gapY });
}
const palette = ['#2e86de', '#10ac84', '#f39c12', '#8e44ad', '#e74c3c', '#16a085', '#d35400', '#34495e'];
let svg = `<svg xmlns="http://www.w3.org/2000/svg" width="${width}" height="${height}" viewBox="0 0 ${width} ${height}" font-family="sans-serif">\n`;
svg += `<rect width="100%" height="100%" fill="#ffffff"/>\n`;
svg += `<text x="${margin}" y="${margin + 6}" font-size="15" fill="#333">src/: each folder may include only the folders below it (lines: the layers it stands on directly)</text>\n`;
for (const [n, deps] of allowed) {
  const a = pos.get(n);
  // Only the includes not already reached through another allowed folder (the transitive
  // reduction), so that the picture stays readable.
  const direct = deps.filter((d) => !deps.some((o) => o !== d && allowed.get(o).includes(d)));
  for (const d of direct) {
    const b = pos.get(d);
    svg += `<line x1="${a.x + boxW / 2}" y1="${a.y + boxH}" x2="${b.x + boxW / 2}" y2="${b.y}" stroke="#999" stroke-width="1.5"/>\n`;
  }
}
for (const [n, p] of pos) {
  const c = palette[row.get(n) % palette.length];
  svg += `<rect x="${p.x}" y="${p.y}" width="${boxW}" height="${boxH}" rx="10" fill="${c}" stroke="#222" stroke-width="2"/>\n`;
  svg += `<text x="${p.x + boxW / 2}" y="${p.y + 23}" font-size="17" font-weight="bold" text-anchor="middle" fill="#fff">${n}/</text>\n`;
  svg += `<text x="${p.x + boxW / 2}" y="${p.y + 43}" font-size="11" text-anchor="middle" fill="#fff">${notes[n] ?? ''}</text>\n`;
}
svg += '</svg>\n';
writeFileSync(join(here, 'layers.svg'), svg);
console.log(`docs/layers.svg: ${allowed.size} folders in ${rows} layers`);
