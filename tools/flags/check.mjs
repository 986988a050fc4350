// SPDX-License-Identifier: GPL-3.0-or-later
// Checks on the rendered flags: sizes the question box and flash card expect, LowRes
// exactly half of 1x, no transparent margins (a sign of a mis-read viewBox) except Ohio's
// swallowtail, a hidden-name picture that differs from its flag only in a part of it, and
// (for a full build) exactly the expected set of flag files in assets/images.
import { readdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { FLAGS, NAMED } from './states.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const imagesDir = join(here, '..', '..', 'assets', 'images');

function transparentShare(img) {
  let n = 0;
  for (let i = 3; i < img.pixels.length; i += 4) if (img.pixels[i] < 250) n++;
  return n / (img.width * img.height);
}

function changedShare(a, b) {
  let n = 0;
  for (let i = 0; i < a.pixels.length; i += 4) {
    const d = Math.abs(a.pixels[i] - b.pixels[i]) + Math.abs(a.pixels[i + 1] - b.pixels[i + 1]) + Math.abs(a.pixels[i + 2] - b.pixels[i + 2]);
    if (d > 24) n++;
  }
  return n / (a.width * a.height);
}

export function checkFlags(results, { complete }) {
  const problems = [];
  for (const r of results) {
    const name = `flag-${r.flag.abbrev}`;
    const sets = [[name, r.plain]];
    if (r.hidden) sets.push([`${name}2`, r.hidden]);
    for (const [n, [one, low]] of sets) {
      if (one.width > 630 || one.height > 400 || (one.height < 398 && one.width < 628)) {
        problems.push(`${n}: ${one.width} x ${one.height} does not fill 630 x 400`);
      }
      if (low.width * 2 !== one.width || low.height * 2 !== one.height) {
        problems.push(`${n}LowRes: ${low.width} x ${low.height} is not half of ${one.width} x ${one.height}`);
      }
      const t = transparentShare(one.img);
      if (r.flag.abbrev === 'oh' ? t < 0.15 || t > 0.35 : t > 0.001) {
        problems.push(`${n}: ${(t * 100).toFixed(1)} % transparent`);
      }
    }
    if (r.hidden) {
      const c = changedShare(r.plain[0].img, r.hidden[0].img);
      if (c < 0.0003 || c > 0.15) problems.push(`${name}2: covers change ${(c * 100).toFixed(2)} % of the flag`);
    }
  }
  if (complete) {
    const expected = new Set();
    for (const fl of FLAGS) {
      for (const v of NAMED.includes(fl.abbrev) ? ['', '2'] : ['']) {
        expected.add(`flag-${fl.abbrev}${v}.png`);
        expected.add(`flag-${fl.abbrev}${v}LowRes.png`);
      }
    }
    const present = new Set(readdirSync(imagesDir).filter((f) => f.startsWith('flag-')));
    for (const f of expected) if (!present.has(f)) problems.push(`missing ${f}`);
    for (const f of present) if (!expected.has(f)) problems.push(`stray ${f} in assets/images`);
    if (expected.size !== 148) problems.push(`expected 148 flag files, the tables give ${expected.size}`);
  }
  return problems;
}
