// SPDX-License-Identifier: GPL-3.0-or-later
// Builds the two fonts the game loads by resource name:
//   assets/fonts/Impactdata.ttf  the main display face: Anton (OFL), its fontsource subsets
//                                merged back into one TrueType file
//   assets/fonts/Arialdata.ttf   the caption face: Liberation Sans Regular (OFL, Arial metrics),
//                                copied unchanged from Debian's fonts-liberation2
// each beside its licence file, then checks that the fonts cover every character the game
// shows (coverage.md) and renders a specimen of both to out/specimen.png.
//
// Needs /usr/bin/python3 with fontTools and brotli, and the Liberation fonts:
//   apt-get install -y python3-fonttools python3-brotli fonts-liberation2
import { spawnSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join, relative } from 'node:path';
import { fileURLToPath } from 'node:url';
import { Resvg } from '@resvg/resvg-js';
import { collectCharacters } from './chars.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, '..', '..');
const toolsDir = join(here, '..');
const fontsOut = join(root, 'assets', 'fonts');
const outDir = join(here, 'out');
const python = '/usr/bin/python3';

const antonDir = join(toolsDir, 'node_modules', '@fontsource', 'anton');
const antonSubsets = ['latin', 'latin-ext', 'vietnamese'].map(
  (s) => join(antonDir, 'files', `anton-${s}-400-normal.woff2`));
const liberation = '/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf';
const liberationCopyright = '/usr/share/doc/fonts-liberation2/copyright';

const impactTtf = join(fontsOut, 'Impactdata.ttf');
const arialTtf = join(fontsOut, 'Arialdata.ttf');

function fail(message) {
  console.error(`fonts: ${message}`);
  process.exit(1);
}

function run(cmd, args) {
  const r = spawnSync(cmd, args, { encoding: 'utf8' });
  if (r.error) fail(`${cmd}: ${r.error.message}`);
  if (r.status !== 0) fail(`${cmd} ${args.join(' ')} failed:\n${r.stderr}`);
  return r.stdout;
}

function preflight() {
  if (!existsSync(python)) fail(`${python} not found (apt-get install -y python3)`);
  const r = spawnSync(python, ['-c', 'import fontTools, brotli'], { encoding: 'utf8' });
  if (r.status !== 0) fail('fontTools or brotli missing: apt-get install -y python3-fonttools python3-brotli');
  for (const f of antonSubsets) if (!existsSync(f)) fail(`${f} missing: cd tools && npm ci`);
  if (!existsSync(liberation)) fail(`${liberation} missing: apt-get install -y fonts-liberation2`);
}

// The OFL text exactly as the Anton package ships it, from its first heading on.
function oflText() {
  const lic = readFileSync(join(antonDir, 'LICENSE'), 'utf8');
  const at = lic.indexOf('-----------------------------------------------------------\nSIL OPEN FONT LICENSE');
  if (at < 0) fail('Anton LICENSE does not hold the OFL text');
  return lic.slice(at);
}

function writeLicences() {
  const antonPkg = JSON.parse(readFileSync(join(antonDir, 'package.json'), 'utf8'));
  const antonLicence = readFileSync(join(antonDir, 'LICENSE'), 'utf8');
  writeFileSync(join(fontsOut, 'Impactdata-LICENSE.txt'),
    'Impactdata.ttf is the font "Anton" Regular (version 2.116), designed by Vernon Adams\n' +
    'and The Anton Project Authors (https://github.com/googlefonts/AntonFont).\n' +
    `It was built from the npm package @fontsource/anton ${antonPkg.version}: the latin, latin-ext and\n` +
    'vietnamese WOFF2 subsets were merged into this one TrueType file; no outline was changed.\n' +
    'Anton carries no Reserved Font Name. The licence of the font follows.\n\n' +
    antonLicence);

  const copyright = readFileSync(liberationCopyright, 'utf8');
  const lines = [];
  for (const l of copyright.split('\n')) {
    if (/^\s*(Digitized data copyright|Copyright \(c\))/i.test(l) && !lines.includes(l.trim())) lines.push(l.trim());
    if (lines.length && l.startsWith('License:')) break;
  }
  if (!lines.length) fail(`no copyright lines found in ${liberationCopyright}`);
  const version = run('dpkg-query', ['-W', '-f=${Version}', 'fonts-liberation2']).trim();
  writeFileSync(join(fontsOut, 'Arialdata-LICENSE.txt'),
    'Arialdata.ttf is the font "Liberation Sans" Regular (version 2.1.5), an unmodified copy of\n' +
    `LiberationSans-Regular.ttf from the Debian package fonts-liberation2 ${version}\n` +
    '(upstream https://github.com/liberationfonts). Liberation Sans is metric-compatible with Arial.\n\n' +
    lines.join('\n') + '\n\n' +
    'This Font Software is licensed under the SIL Open Font License, Version 1.1.\n' +
    'This license is copied below, and is also available with a FAQ at:\n' +
    'http://scripts.sil.org/OFL\n\n\n' + oflText());
}

function coverage(chars) {
  const listFile = join(outDir, 'chars.txt');
  writeFileSync(listFile, [...chars].join(''));
  const r = JSON.parse(run(python, [join(here, 'coverage.py'), listFile, impactTtf, arialTtf]));
  return { ...r.fonts, names: r.names };
}

function hex(code) {
  return 'U+' + code.toString(16).toUpperCase().padStart(4, '0');
}

function writeReport(sets, cov) {
  const impactMissing = new Set(cov[impactTtf].missing);
  const arialMissing = new Set(cov[arialTtf].missing);
  const row = (c) => {
    const code = c.codePointAt(0);
    const shown = code === 0x20 ? '(space)' : c === '|' ? '\\|' : c === '`' ? '(backtick)' : c;
    return `| ${hex(code)} | ${shown} | ${(cov.names[code] || '').toLowerCase()} | ${impactMissing.has(code) ? '**no** → Arial' : 'yes'} | ${arialMissing.has(code) ? '**no**' : 'yes'} |`;
  };
  const nonAscii = (set) => [...set].filter((c) => c.codePointAt(0) > 0x7e);
  const lines = [
    '# Font coverage',
    '',
    'Written by `node tools/fonts/build.mjs` (fontTools cmap check). Do not edit by hand.',
    '',
    `- Impactdata.ttf: ${cov[impactTtf].family} ${cov[impactTtf].version}, ${cov[impactTtf].format}, ${cov[impactTtf].glyphs} glyphs`,
    `- Arialdata.ttf: ${cov[arialTtf].family} ${cov[arialTtf].version}, ${cov[arialTtf].format}, ${cov[arialTtf].glyphs} glyphs`,
    '',
    'Characters checked:',
    `- printable ASCII (U+0020 to U+007E), all ${sets.ascii.size}: Impact ${[...sets.ascii].filter((c) => impactMissing.has(c.codePointAt(0))).length ? 'misses some (below)' : 'has all'}, Arial ${[...sets.ascii].filter((c) => arialMissing.has(c.codePointAt(0))).length ? 'misses some (below)' : 'has all'};`,
    `- the state table src/data/states.txt: ${sets.tableState}, ${sets.table.size} distinct characters, ${nonAscii(sets.table).length} of them outside ASCII;`,
    `- text in the game's C++ string literals (src/): ${sets.source.size} distinct characters outside ASCII;`,
    `- letters and marks known to be needed (okina, curly quotes, accents): ${sets.known.size};`,
    `- further letters and signs US place names and captions may use: ${sets.likely.size}.`,
    '',
    'Every character outside ASCII that any of these sets holds:',
    '',
    '| code | char | name | Impactdata (Anton) | Arialdata (Liberation Sans) |',
    '|---|---|---|---|---|',
  ];
  const all = new Set([...sets.ascii, ...sets.table, ...sets.source, ...sets.known, ...sets.likely]);
  const sorted = [...all].sort((a, b) => a.codePointAt(0) - b.codePointAt(0));
  for (const c of sorted) if (c.codePointAt(0) > 0x7e || impactMissing.has(c.codePointAt(0)) || arialMissing.has(c.codePointAt(0))) lines.push(row(c));
  const antonLacks = sorted.filter((c) => impactMissing.has(c.codePointAt(0)));
  lines.push('', antonLacks.length
    ? `Anton lacks ${antonLacks.length}: ${antonLacks.map((c) => `${c} (${hex(c.codePointAt(0))})`).join(', ')}. The text layer draws these from Arialdata.`
    : 'Anton has every checked character; the Arial fallback is not needed for any of them.');
  writeFileSync(join(here, 'coverage.md'), lines.join('\n') + '\n');
  return antonLacks;
}

// A specimen sheet: every checked character in a grid, once per font, each font rendered on
// its own (no fallback) so that a missing glyph shows as an empty, red-marked cell.
function renderSpecimen(sets, cov) {
  const impactMissing = new Set(cov[impactTtf].missing);
  const arialMissing = new Set(cov[arialTtf].missing);
  const all = [...new Set([...sets.ascii, ...sets.table, ...sets.source, ...sets.known, ...sets.likely])]
    .filter((c) => c !== ' ')
    .sort((a, b) => a.codePointAt(0) - b.codePointAt(0));
  const esc = (s) => s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
  const cols = 18, cell = 64, W = cols * cell + 40;
  const samples = [
    'Fifty Up  Play Game  My States  Drop It!  Select Player',
    'Hawaiʻi: Honolulu  “The Aloha State”  ‘Iolani Palace',
    'Español, Café, Piñata, Über, Crème brûlée  — 100% & (more)?',
    'The Quick Brown Fox Jumps Over The Lazy Dog 0123456789',
  ];
  const rows = Math.ceil(all.length / cols);
  const panelH = 60 + samples.length * 54 + rows * cell + 30;
  function panel(title, family, file, missing, y0, size) {
    const glyphs = [], labels = [];
    samples.forEach((s, i) => glyphs.push(
      `<text x="20" y="${y0 + 100 + i * 54}" font-family="${family}" font-size="${size}">${esc(s)}</text>`));
    const gy = y0 + 60 + samples.length * 54 + 10;
    all.forEach((c, i) => {
      const x = 20 + (i % cols) * cell, y = gy + Math.floor(i / cols) * cell;
      const miss = missing.has(c.codePointAt(0));
      labels.push(`<rect x="${x}" y="${y}" width="${cell - 2}" height="${cell - 2}" fill="${miss ? '#f4c7c7' : '#f4f4f4'}" stroke="${miss ? '#c00' : '#ccc'}"/>`);
      labels.push(`<text x="${x + 3}" y="${y + cell - 6}" font-family="Liberation Sans" font-size="10" fill="#666">${hex(c.codePointAt(0)).slice(2)}</text>`);
      glyphs.push(`<text x="${x + cell / 2}" y="${y + 40}" font-family="${family}" font-size="34" text-anchor="middle">${esc(c)}</text>`);
    });
    labels.push(`<text x="20" y="${y0 + 40}" font-family="Liberation Sans" font-size="24" font-weight="bold">${esc(title)}</text>`);
    return { glyphs: glyphs.join(''), labels: labels.join(''), file };
  }
  const H = panelH * 2;
  const p1 = panel(`Impactdata.ttf — ${cov[impactTtf].family} (red cells: missing, drawn from Arialdata)`, cov[impactTtf].family, impactTtf, impactMissing, 0, 42);
  const p2 = panel(`Arialdata.ttf — ${cov[arialTtf].family}`, cov[arialTtf].family, arialTtf, arialMissing, panelH, 34);
  const layer = (body, fonts) => new Resvg(
    `<svg xmlns="http://www.w3.org/2000/svg" width="${W}" height="${H}">${body}</svg>`,
    { font: { fontFiles: fonts, loadSystemFonts: false, defaultFontFamily: 'Liberation Sans' } }).render().asPng();
  const labels = layer(p1.labels + p2.labels, [arialTtf]);
  const g1 = layer(p1.glyphs, [impactTtf]);
  const g2 = layer(p2.glyphs, [arialTtf]);
  const uri = (png) => `data:image/png;base64,${png.toString('base64')}`;
  const sheet = `<svg xmlns="http://www.w3.org/2000/svg" width="${W}" height="${H}"><rect width="100%" height="100%" fill="#fff"/>` +
    `<image width="${W}" height="${H}" href="${uri(labels)}"/><image width="${W}" height="${H}" href="${uri(g1)}"/>` +
    `<image width="${W}" height="${H}" href="${uri(g2)}"/></svg>`;
  writeFileSync(join(outDir, 'specimen.png'), new Resvg(sheet).render().asPng());
}

preflight();
mkdirSync(fontsOut, { recursive: true });
mkdirSync(outDir, { recursive: true });

process.stdout.write(run(python, [join(here, 'merge_anton.py'), impactTtf, ...antonSubsets]));
copyFileSync(liberation, arialTtf);
writeLicences();

const sets = collectCharacters(root);
const cov = coverage(new Set([...sets.ascii, ...sets.table, ...sets.source, ...sets.known, ...sets.likely]));
const antonLacks = writeReport(sets, cov);

// Every character the game really shows must reach the screen: from Anton, or from
// Liberation Sans when Anton lacks it. Arial texts have no further fallback.
const required = new Set([...sets.ascii, ...sets.table, ...sets.source, ...sets.known].map((c) => c.codePointAt(0)));
const arialMissing = cov[arialTtf].missing.filter((c) => required.has(c));
if (arialMissing.length) fail(`Arialdata lacks required characters: ${arialMissing.map(hex).join(' ')}`);
const likelyArialMissing = cov[arialTtf].missing.filter((c) => !required.has(c));
if (likelyArialMissing.length) console.warn(`fonts: Arialdata lacks optional characters ${likelyArialMissing.map(hex).join(' ')}`);

renderSpecimen(sets, cov);
console.log(`fonts: ${relative(root, impactTtf)}, ${relative(root, arialTtf)}; ` +
  `Anton lacks ${antonLacks.length ? antonLacks.map((c) => hex(c.codePointAt(0))).join(' ') : 'nothing'} of ${required.size} required + ${sets.likely.size} optional characters; ` +
  `state table ${sets.tableState}; report tools/fonts/coverage.md, specimen tools/fonts/out/specimen.png`);
