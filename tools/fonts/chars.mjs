// SPDX-License-Identifier: GPL-3.0-or-later
// The characters the game's two fonts must draw, gathered from what the game shows:
// printable ASCII (every caption, button and label is written in it), every character of the
// state table (names, capitals, cities, landmarks, nicknames), the characters outside ASCII
// that appear in string literals of the game's C++ source, the letters the state facts are
// known to need, and a wider set of letters US place names and captions may use.
import { existsSync, readdirSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';

// Letters and marks the state facts use: the Hawaiian okina (Hawaiʻi, Kailua-Kona…),
// curly apostrophes and quotes, and the accented letters of Spanish and French place names.
export const KNOWN = 'ʻ‘’“”éèñü';

// Not required, but checked and reported: other Latin letters of US place names
// (Hawaiian vowels with kahakō, Spanish and French accents), dashes and common signs.
export const LIKELY = 'áàâäãåçêëíìîïóòôöõúùûÁÀÂÄÇÉÈÊËÍÎÓÔÖÚÛÜÑāēīōūĀĒĪŌŪ–—…•°©®™×·';

function printableAscii() {
  const s = new Set();
  for (let c = 0x20; c <= 0x7e; c++) s.add(String.fromCharCode(c));
  return s;
}

function walk(dir, out) {
  for (const name of readdirSync(dir)) {
    const p = join(dir, name);
    if (statSync(p).isDirectory()) walk(p, out);
    else if (/\.(cpp|cc|h|hpp)$/.test(name)) out.push(p);
  }
  return out;
}

// Characters outside ASCII inside C++ string literals ("..." with escapes; comments are skipped).
function sourceCharacters(srcDir) {
  const found = new Set();
  if (!existsSync(srcDir)) return found;
  for (const file of walk(srcDir, []).sort()) {
    const text = readFileSync(file, 'utf8')
      .replace(/\/\*[\s\S]*?\*\//g, '')
      .replace(/(^|[^:"\\])\/\/.*$/gm, '$1');
    for (const m of text.matchAll(/"(?:[^"\\\n]|\\.)*"/g)) {
      for (const c of m[0].slice(1, -1)) if (c.codePointAt(0) > 0x7e) found.add(c);
    }
  }
  return found;
}

export function collectCharacters(root) {
  const tablePath = join(root, 'src', 'data', 'states.txt');
  const table = new Set();
  let tableState = 'missing';
  if (existsSync(tablePath)) {
    const text = readFileSync(tablePath, 'utf8');
    for (const c of text) if (c.codePointAt(0) >= 0x20) table.add(c);
    tableState = text.trim() ? `${text.split('\n').filter((l) => l.trim()).length} rows read` : 'empty (not yet written)';
  }
  return {
    ascii: printableAscii(),
    table,
    tableState,
    source: sourceCharacters(join(root, 'src')),
    known: new Set(KNOWN),
    likely: new Set(LIKELY),
  };
}
