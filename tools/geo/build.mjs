// Builds everything about the 50 states from one set of boundaries and one hand-written
// fact file, so pictures, table and maps always agree:
//   assets/images/<Name>LowRes.png   the state characters' pictures
//   src/data/states.txt              the state table
//   assets/images/Map*.png, NewEnglandBackground*.png   the national maps
//   tools/geo/out/                   contact sheets and a report (not shipped)
// Run from tools/: node geo/build.mjs
import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { loadStates } from './atlas.mjs';
import { checkFacts } from './checks.mjs';
import { assignTypes, placeFace } from './face.mjs';
import { states as facts } from './facts.mjs';
import { INSETS, layoutNational, MAP_FACTOR } from './layout.mjs';
import { buildPicture } from './picture.mjs';
import { area, buildPieces } from './pieces.mjs';
import { alphaMask, renderSvg, signedArea } from './raster.mjs';
import { FILLS, shapeSvg, stateSvg } from './render.mjs';
import { framePiece, outlineText, packSheets, pieceProblem, row } from './table.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, '..', '..');
const imagesDir = join(root, 'assets', 'images');
const outDir = join(here, 'out');
mkdirSync(outDir, { recursive: true });
mkdirSync(imagesDir, { recursive: true });

const t0 = Date.now();
const problems = [];

// 1. Facts.
const states = checkFacts(facts);
const byAbbrev = new Map(states.map((s) => [s.abbrev, s]));
for (const s of states) s.neighbourIds = s.borders.map((b) => byAbbrev.get(b).id);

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

// 4. Per state: picture, pieces, anchor, face.
const rows = [];
for (const s of states) {
  const g = geo[s.id - 1];
  const pic = buildPicture(g);
  const fill = FILLS[fillOf.get(s.id)];
  const img = renderSvg(stateSvg(pic, fill));
  const mask = alphaMask(img);
  const fit = buildPieces(mask);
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
  const anchor = [cx / A, cy / A];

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
  const scale = (MAP_FACTOR * pic.ppk) / layout.ppk;

  writeFileSync(join(imagesDir, `${s.name.replace(/ /g, '')}LowRes.png`), img.png);
  rows.push({
    ...s, g, pic, fill, piecesPx, fit, anchor, face, eye, mouth, frame,
    scale, width: 2 * pic.width, height: 2 * pic.height,
    offset: [anchor[0] / pic.width, 1 - anchor[1] / pic.height],
    mapx, mapy, eyeType, mouthType,
  });
  console.log(`${String(s.id).padStart(2)} ${s.name.padEnd(15)} ${pic.width}x${pic.height} pieces ${frame.length} cover ${(fit.coverage * 100).toFixed(1)}% excess ${(fit.excess * 100).toFixed(1)}% max out ${fit.maxExcessPx.toFixed(1)}px scale ${scale.toFixed(1)} eyes ${face.eyeScale.toFixed(2)} pockets ${fit.pockets}`);
}

// 5. Neighbours clockwise from north around each state's place on the map.
for (const r of rows) {
  const bearing = (n) => {
    const a = (Math.atan2(n.mapx - r.mapx, n.mapy - r.mapy) * 180) / Math.PI;
    return (a + 360 + 20) % 360; // start a little west of north
  };
  r.borders = r.neighbourIds.map((id) => rows[id - 1]).sort((a, b) => bearing(a) - bearing(b)).map((n) => n.id);
}

// 6. Rules the table must keep.
const scales = rows.map((r) => r.scale);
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

if (problems.length) {
  console.error(`geo: ${problems.length} problem(s):\n  - ${problems.join('\n  - ')}`);
  process.exit(1);
}
writeFileSync(join(root, 'src', 'data', 'states.txt'), text);

const report = rows.map((r) => ({
  id: r.id, name: r.name, picture: [r.pic.width, r.pic.height], turn: Number(r.pic.angle.toFixed(2)),
  pieces: r.frame.length, points: r.frame.map((p) => p.length), coverage: Number(r.fit.coverage.toFixed(4)),
  excess: Number(r.fit.excess.toFixed(4)), maxExcessPx: Number(r.fit.maxExcessPx.toFixed(2)), tolerance: r.fit.tol,
  scale: Number(r.scale.toFixed(1)), mapx: r.mapx, mapy: r.mapy, droppedIslands: r.pic.droppedIslands,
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
console.log(`geo: 50 states in ${((Date.now() - t0) / 1000).toFixed(1)} s`);
