// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the pictures this step owns in assets/images: every name the game loads exists in
// every variant it is loaded with (the 1x file and, for the landmark posters and the splash,
// the half-size "LowRes" file; never a "HiRes" one), each at exactly the size its one
// section (0, 0, width, height) needs.
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';

// Width, height and colour type, read from the PNG header.
function pngInfo(file) {
  const b = readFileSync(file);
  if (b.length < 33 || b.readUInt32BE(0) !== 0x89504e47 || b.toString('ascii', 12, 16) !== 'IHDR') return null;
  return { width: b.readUInt32BE(16), height: b.readUInt32BE(20), colourType: b[25] };
}

export function checkPictures(pictures, imagesDir) {
  const problems = [];
  for (const pic of pictures) {
    const want = [{ file: pic.name, width: pic.width, height: pic.height }];
    if (pic.lowRes) want.push({ file: `${pic.name}LowRes`, width: pic.width / 2, height: pic.height / 2 });
    for (const v of want) {
      const path = join(imagesDir, `${v.file}.png`);
      if (!existsSync(path)) {
        problems.push(`${v.file}.png is missing`);
        continue;
      }
      const info = pngInfo(path);
      if (!info) problems.push(`${v.file}.png is not a PNG`);
      else if (info.width !== v.width || info.height !== v.height) problems.push(`${v.file}.png is ${info.width}x${info.height}, the game needs ${v.width}x${v.height}`);
    }
    if (existsSync(join(imagesDir, `${pic.name}HiRes.png`))) problems.push(`${pic.name}HiRes.png exists but the game never loads a HiRes variant of it`);
    if (!pic.lowRes && existsSync(join(imagesDir, `${pic.name}LowRes.png`))) problems.push(`${pic.name}LowRes.png exists but the game never loads it`);
  }
  return problems;
}

// The names the game loads, as listed for the background widget: the 11 landmark posters,
// the splash and the wood. The step must make exactly these.
export const REQUIRED = [
  'BackgroundMountRushmore', 'BackgroundAntelopeCanyon', 'BackgroundManhattanBridge', 'BackgroundGatewayArch',
  'BackgroundCapitol', 'BackgroundYosemite', 'BackgroundGoldenGate', 'BackgroundButte', 'BackgroundBlueRidge',
  'BackgroundMtMcKinley', 'BackgroundAlamo', 'QuenSplash', 'BackgroundWood',
];
