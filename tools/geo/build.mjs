// SPDX-License-Identifier: GPL-3.0-or-later
// Builds everything about the 50 states from one set of boundaries and one hand-written
// fact file, so pictures, table and maps always agree:
//   assets/images/<Name>LowRes.png   the state characters' pictures
//   assets/images/<Name>.png         the same pictures at twice the size, for large screens
//   src/data/states.txt              the state table
//   assets/images/Map*.png, NewEnglandBackground*.png   the national maps
//   tools/geo/out/                   contact sheets and a report (not shipped)
// Run from tools/: node geo/build.mjs
import { createHash } from 'node:crypto';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { loadStates } from './atlas.mjs';
import { checkFacts } from './checks.mjs';
import { assignTypes, placeFace } from './face.mjs';
import { states as facts } from './facts.mjs';
import { INSETS, layoutNational, MAP2_FACTOR, MAP_FACTOR, MAP_H, MAP2_H, MAP_W } from './layout.mjs';
import { mapItMap, nationalMap, newEnglandPanel, NE_IDS, NE_X, NE_Y, NE_ZOOM } from './maps.mjs';
import { buildPicture } from './picture.mjs';
import { area, buildPieces } from './pieces.mjs';
import { Resvg } from '@resvg/resvg-js';
import { encodePng } from '../art/lib/png.mjs';
import { alphaMask, renderSvg, signedArea } from './raster.mjs';
import { FILLS, shapeSvg, stateSvg } from './render.mjs';
import { framePiece, outlineText, packSheets, pieceProblem, row, verifyTable } from './table.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, '..', '..');
const imagesDir = join(root, 'assets', 'images');
const outDir = join(here, 'out');
mkdirSync(outDir, { recursive: true });
mkdirSync(imagesDir, { recursive: true });

const t0 = Date.now();

// Finding pieces is the slow part; results are kept in out/ keyed by the exact picture
// mask and the code that finds them, so a rebuild with unchanged pictures is quick.
const cacheFile = join(outDir, 'pieces-cache.json');
const cache = existsSync(cacheFile) ? JSON.parse(readFileSync(cacheFile, 'utf8')) : {};
const codeHash = createHash('sha1').update(readFileSync(join(here, 'pieces.mjs'))).update(readFileSync(join(here, 'raster.mjs'))).digest('hex');
const usedCache = {};
function cachedPieces(mask) {
  const key = createHash('sha1').update(codeHash).update(String(mask.width)).update(mask.data).digest('hex');
  usedCache[key] = cache[key] ?? buildPieces(mask);
  return usedCache[key];
}
const problems = [];

// 1. Facts.
const states = checkFacts(facts);
const byAbbrev = new Map(states.map((s) => [s.abbrev, s]));
const idsOf = (list) => (list ?? []).map((b) => byAbbrev.get(b).id).sort((a, b) => a - b);
for (const s of states) {
  s.neighbourIds = s.borders.map((b) => byAbbrev.get(b).id);
  s.waterIds = idsOf(s.waterBorders);
  s.landmarkTouchIds = idsOf(s.landmarkTouches);
}

// 2. Geography.
const geo = loadStates(states.map((s) => s.name));
const layout = layoutNational(geo.filter((g) => g.name !== 'Alaska' && g.name !== 'Hawaii'));

// 3. Fill colours: neighbours never share one; among the allowed colours the least used.
const fillOf = new Map();
{
  const used = FILLS.map(() => 0);
  const order = [...states].sort((a, b) => b.neighbourIds.length - a.neighbourIds.length || a.id - b.id);
  for (const s of order) {
    const taken = new Set(s.neighbourIds.map((id) => fillOf.get(id)).filter((c) => c !== undefined));
    let pick = -1;
    FILLS.forEach((_, c) => { if (!taken.has(c) && (pick < 0 || used[c] < used[pick])) pick = c; });
    if (pick < 0) throw new Error(`${s.name}: no fill colour left that differs from its neighbours`);
    fillOf.set(s.id, pick);
    used[pick]++;
  }
}
const types = assignTypes(states);

function boxCentre(rings) {
  let x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
  for (const r of rings) for (const [x, y] of r) { x0 = Math.min(x0, x); y0 = Math.min(y0, y); x1 = Math.max(x1, x); y1 = Math.max(y1, y); }
  return [(x0 + x1) / 2, (y0 + y1) / 2];
}

// The smallest "scale" (largest drawing) at which an inset state, turned and placed as
// the screens place it, stays INSET_MARGIN pixels inside both maps.
const INSET_MARGIN = 12;
function insetScale(pic, [ax, ay], inset) {
  let need = 0;
  for (const [which, H] of [['map', MAP_H], ['map2', MAP2_H]]) {
    const p = inset[which];
    const t = (p.rot * Math.PI) / 180, c = Math.cos(t), sn = Math.sin(t);
    let x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    for (const r of pic.rings) for (const [px, py] of r) {
      const dx = px - ax, dy = py - ay;
      const rx = dx * c - dy * sn, ry = dx * sn + dy * c;
      x0 = Math.min(x0, rx); x1 = Math.max(x1, rx); y0 = Math.min(y0, ry); y1 = Math.max(y1, ry);
    }
    const X = MAP_W / 2 + p.x, Y = H / 2 - p.y;
    const kMax = Math.min((X - INSET_MARGIN) / -x0, (MAP_W - INSET_MARGIN - X) / x1, (Y - INSET_MARGIN) / -y0, (H - INSET_MARGIN - Y) / y1);
    need = Math.max(need, p.factor / kMax);
  }
  return need;
}

// The large picture must be the LowRes one with more pixels: exactly twice its size, and
// halved (2 x 2 pixels averaged) within a few levels of it everywhere but along the
// anti-aliased edges, where resvg's coverage rounding differs a little between sizes.
function bigPictureProblem(low, big) {
  if (big.width !== 2 * low.width || big.height !== 2 * low.height) return `is ${big.width}x${big.height}, not twice ${low.width}x${low.height}`;
  let worstAlpha = 0, sum = 0;
  for (let y = 0; y < low.height; y++) for (let x = 0; x < low.width; x++) {
    for (let c = 0; c < 4; c++) {
      let v = 0;
      for (const [dx, dy] of [[0, 0], [1, 0], [0, 1], [1, 1]]) v += big.pixels[((2 * y + dy) * big.width + 2 * x + dx) * 4 + c];
      const d = Math.abs(v / 4 - low.pixels[(y * low.width + x) * 4 + c]);
      sum += d;
      if (c === 3) worstAlpha = Math.max(worstAlpha, d);
    }
  }
  const mean = sum / (low.width * low.height * 4);
  if (mean > 1.5) return `halved differs from the LowRes picture by ${mean.toFixed(2)} levels on average`;
  if (worstAlpha > 96) return `halved differs in coverage from the LowRes picture by ${worstAlpha} levels`;
  return null;
}
let bigBytes = 0, bigPixels = 0;

// 4. Per state: picture, pieces, anchor, face.
const rows = [];
for (const s of states) {
  const g = geo[s.id - 1];
  const pic = buildPicture(g);
  const fill = FILLS[fillOf.get(s.id)];
  const img = renderSvg(stateSvg(pic, fill));
  const mask = alphaMask(img);
  const fit = cachedPieces(mask);
  const piecesPx = fit.pieces;

  // Anchor = centre of mass of the pieces, as the physics engine will compute it.
  let A = 0, cx = 0, cy = 0;
  for (const p of piecesPx) {
    const a = signedArea(p);
    let px = 0, py = 0;
    for (let i = 0, j = p.length - 1; i < p.length; j = i++) {
      const c = p[j][0] * p[i][1] - p[i][0] * p[j][1];
      px += (p[j][0] + p[i][0]) * c;
      py += (p[j][1] + p[i][1]) * c;
    }
    cx += px / 6; cy += py / 6; A += a;
  }
  // Hawaii's islands spread far west of the Big Island, which holds most of the area;
  // its visual centre is the middle of the chain, which also keeps the Map It inset
  // inside the map.
  const anchor = s.name === 'Hawaii' ? boxCentre(pic.rings) : [cx / A, cy / A];

  const frame = piecesPx.map((p) => framePiece(p, anchor));
  frame.forEach((p, i) => {
    const why = pieceProblem(p);
    if (why) problems.push(`${s.name}: piece ${i + 1}: ${why}`);
  });

  const shapeMask = alphaMask(renderSvg(shapeSvg(pic)));
  const [eyeType, mouthType] = types.get(s.id);
  const face = placeFace(shapeMask, anchor, eyeType, mouthType);
  const eye = face.eye;
  const mouth = face.mouthPolar;
  if (!face.check(eye.at, mouth.at)) problems.push(`${s.name}: rounding moved the face outside the state`);
  if (eye.at[1] >= mouth.at[1]) problems.push(`${s.name}: the eyes are not above the mouth`);

  // Map place of the anchor.
  const inset = INSETS[s.name];
  const [mapx, mapy] = inset ? [inset.map.x, inset.map.y] : layout.toMap(pic.fromPx(anchor));
  // True relative size: picture pixels per kilometre against the map's; every state is drawn
  // at it wherever it is a character. Inside the map insets a state is drawn smaller (its
  // own "insetscale") only when at true size it would not fit its corner of a map.
  const trueScale = (MAP_FACTOR * pic.ppk) / layout.ppk;
  const scale = trueScale;
  const mapScale = inset ? Math.max(trueScale, insetScale(pic, anchor, inset)) : trueScale;

  writeFileSync(join(imagesDir, `${s.name.replace(/ /g, '')}LowRes.png`), img.png);
  // The large-screen picture: the same SVG at twice the size, so outline, pieces, anchor and
  // face (all fractions of the picture or LowRes pixels from the anchor) stay where they are.
  const big = renderSvg(stateSvg(pic, fill), 2);
  const why = bigPictureProblem(img, big);
  if (why) problems.push(`${s.name}: ${s.name.replace(/ /g, '')}.png ${why}`);
  const bigPng = encodePng(big.width, big.height, big.pixels);
  writeFileSync(join(imagesDir, `${s.name.replace(/ /g, '')}.png`), bigPng);
  bigBytes += bigPng.length;
  bigPixels += big.width * big.height;
  rows.push({
    ...s, g, pic, fill, piecesPx, fit, anchor, face, eye, mouth, frame,
    scale, trueScale, mapScale, insetScale: inset ? mapScale : null, width: 2 * pic.width, height: 2 * pic.height,
    offset: [anchor[0] / pic.width, 1 - anchor[1] / pic.height],
    mapx, mapy, eyeType, mouthType,
  });
  console.log(`${String(s.id).padStart(2)} ${s.name.padEnd(15)} ${pic.width}x${pic.height} pieces ${frame.length} cover ${(fit.coverage * 100).toFixed(1)}% excess ${(fit.excess * 100).toFixed(1)}% max out ${fit.maxExcessPx.toFixed(1)}px scale ${scale.toFixed(1)} eyes ${face.eyeScale.toFixed(2)} pockets ${fit.pockets}`);
}

// 5. Neighbours clockwise from north around each state's place on the map.
for (const r of rows) {
  const bearing = (n) => {
    const a = (Math.atan2(n.mapx - r.mapx, n.mapy - r.mapy) * 180) / Math.PI;
    return (a + 360 + 45) % 360; // start at north-west, so a neighbour just west of north comes first
  };
  r.borders = r.neighbourIds.map((id) => rows[id - 1]).sort((a, b) => bearing(a) - bearing(b)).map((n) => n.id);
}

// 6. Rules the table must keep.
const scales = rows.map((r) => r.scale);
for (const r of rows) if (r.insetScale !== null && !(r.insetScale >= r.scale)) problems.push(`${r.name}: its inset scale ${r.insetScale} would draw it above true size`);
if (Math.min(...scales) !== rows[1].scale) problems.push('Alaska does not have the smallest scale');
if (Math.max(...scales) !== rows[38].scale) problems.push('Rhode Island does not have the largest scale');
for (const r of rows) {
  if (r.frame.length < 1 || r.frame.length > 10) problems.push(`${r.name}: ${r.frame.length} pieces`);
  if (r.fit.coverage < 0.95) problems.push(`${r.name}: pieces cover only ${(r.fit.coverage * 100).toFixed(1)} % of the picture`);
  if (r.fit.maxExcessPx > 3) problems.push(`${r.name}: pieces reach ${r.fit.maxExcessPx.toFixed(1)} px outside the picture`);
  const side = Math.max(r.pic.width, r.pic.height);
  if (side < 200 || side > 260) problems.push(`${r.name}: picture ${r.pic.width}x${r.pic.height}`);
}

// 7. The table.
const sheets = packSheets(rows.map((r) => [r.width, r.height]));
rows.forEach((r, i) => { [r.sheet, r.sheetX, r.sheetY] = sheets[i]; });
for (const r of rows) {
  r.vertices = outlineText(r.frame);
  Object.assign(r, {
    eyeAngle: r.eye.angle, eyeDist: r.eye.dist, eyeRot: 0, eyeScale: r.face.eyeScale,
    mouthAngle: r.mouth.angle, mouthDist: r.mouth.dist, mouthRot: 0, mouthScale: r.face.mouthScale,
    cities: r.cities, landmarks: r.landmarks, cities2: r.cities2,
  });
}
const text = rows.map((r, i) => row(r, i === rows.length - 1)).join('\n') + '\n';

writeFileSync(cacheFile, JSON.stringify(usedCache));
try {
  verifyTable(text);
} catch (e) {
  problems.push(e.message);
}
if (problems.length) {
  console.error(`geo: ${problems.length} problem(s):\n  - ${problems.join('\n  - ')}`);
  process.exit(1);
}
writeFileSync(join(root, 'src', 'data', 'states.txt'), text);

// 8. Maps, full size and LowRes (half size).
function writeBoth(name, svg) {
  const full = renderSvg(svg);
  writeFileSync(join(imagesDir, `${name}.png`), full.png);
  const half = new Resvg(svg, { fitTo: { mode: 'zoom', value: 0.5 }, font: { loadSystemFonts: false } }).render();
  writeFileSync(join(imagesDir, `${name}LowRes.png`), half.asPng());
  return full;
}
const map = nationalMap(rows, layout);
const map2 = mapItMap(rows, layout);
const panel = newEnglandPanel(rows, layout);
writeBoth('Map', map.svg);
writeBoth('Map2', map2.svg);
writeBoth('NewEnglandBackground', panel.svg);

// 9. Look: every character standing where the screens put it, on each map.
const charImage = (r, x, y, k, rot) => {
  const png = readFileSync(join(imagesDir, `${r.name.replace(/ /g, '')}LowRes.png`)).toString('base64');
  return `<g transform="translate(${x},${y}) rotate(${rot}) scale(${k}) translate(${-r.anchor[0]},${-r.anchor[1]})"><image width="${r.pic.width}" height="${r.pic.height}" href="data:image/png;base64,${png}"/></g>`;
};
function withCharacters(svg, w, h, which, factor) {
  let chars = '';
  for (const r of rows) {
    const inset = INSETS[r.name]?.[which];
    const [x, y, rot, k] = inset ? [inset.x, inset.y, inset.rot, inset.factor / r.mapScale] : [r.mapx, r.mapy, 0, factor / r.scale];
    chars += charImage(r, w / 2 + x, h / 2 - y, k, rot);
  }
  return svg.replace('</svg>', `${chars}</svg>`);
}
const looks = [
  withCharacters(map.svg, MAP_W, MAP_H, 'map', MAP_FACTOR),
  withCharacters(map2.svg, MAP_W, MAP2_H, 'map2', MAP2_FACTOR),
];
let ne = '';
for (const r of rows) if (NE_IDS.includes(r.id)) ne += charImage(r, panel.width / 2 + NE_X(r.mapx), panel.height / 2 - NE_Y(r.mapy), (NE_ZOOM * MAP_FACTOR) / r.scale, 0);
looks.push(panel.svg.replace('</svg>', `${ne}</svg>`));
const sheetH = MAP_H + MAP2_H + panel.height + 40;
const sheet = `<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="${2 * MAP_W + 30}" height="${Math.max(MAP_H + panel.height + 20, MAP2_H) + 20}">` +
  `<rect width="100%" height="100%" fill="#555"/>` +
  `<g transform="translate(10,10)">${looks[0].replace(/^<svg[^>]*>/, '').replace(/<\/svg>$/, '')}</g>` +
  `<g transform="translate(${MAP_W + 20},10)">${looks[1].replace(/^<svg[^>]*>/, '').replace(/<\/svg>$/, '')}</g>` +
  `<g transform="translate(10,${MAP_H + 20})">${looks[2].replace(/^<svg[^>]*>/, '').replace(/<\/svg>$/, '')}</g></svg>`;
writeFileSync(join(outDir, 'contact-maps.png'), renderSvg(sheet).png);
for (const [name, m] of [['Map', map], ['Map2', map2]]) {
  writeFileSync(join(outDir, `look-${name}.png`), renderSvg(withCharacters(m.svg, MAP_W, name === 'Map' ? MAP_H : MAP2_H, name === 'Map' ? 'map' : 'map2', name === 'Map' ? MAP_FACTOR : MAP2_FACTOR)).png);
}
writeFileSync(join(outDir, 'look-NewEngland.png'), renderSvg(looks[2]).png);

const report = rows.map((r) => ({
  id: r.id, name: r.name, picture: [r.pic.width, r.pic.height], turn: Number(r.pic.angle.toFixed(2)),
  pieces: r.frame.length, points: r.frame.map((p) => p.length), coverage: Number(r.fit.coverage.toFixed(4)),
  excess: Number(r.fit.excess.toFixed(4)), maxExcessPx: Number(r.fit.maxExcessPx.toFixed(2)), pocketPx: r.fit.pockets, maxOverPocketPx: Number(r.fit.excessOverPockets.toFixed(2)), tolerance: r.fit.tol,
  scale: Number(r.scale.toFixed(1)), insetScale: Number(r.mapScale.toFixed(1)), ofTrueSizeOnMaps: Number((r.trueScale / r.mapScale).toFixed(3)), mapx: r.mapx, mapy: r.mapy, droppedIslands: r.pic.droppedIslands,
  pieceArea: Math.round(r.piecesPx.reduce((a, p) => a + area(p), 0)),
}));
writeFileSync(join(outDir, 'report.json'), JSON.stringify(report, null, 1));
// Everything the contact sheet draws, so it can be redrawn without rebuilding.
writeFileSync(join(outDir, 'build.json'), JSON.stringify(rows.map((r) => ({
  id: r.id, name: r.name, file: `${r.name.replace(/ /g, '')}LowRes.png`, width: r.pic.width, height: r.pic.height,
  anchor: r.anchor, frame: r.frame, eyeType: r.eyeType, mouthType: r.mouthType,
  eye: r.eye, mouth: r.mouth, eyeScale: r.face.eyeScale, mouthScale: r.face.mouthScale,
  coverage: r.fit.coverage, excess: r.fit.excess, scale: r.scale, mapx: r.mapx, mapy: r.mapy,
}))));
export { rows, layout };
console.log(`geo: large state pictures ${(bigBytes / 1024).toFixed(0)} KiB on disk, ${(bigPixels / 1e6).toFixed(2)} Mpx (${((bigPixels * 4) / 2 ** 20).toFixed(1)} MiB as RGBA)`);
console.log(`geo: 50 states in ${((Date.now() - t0) / 1000).toFixed(1)} s`);
