// SPDX-License-Identifier: GPL-3.0-or-later
// Every picture this step makes: name, 1x size, whether a LowRes file is written, its kind
// (for the review sheet) and, for landmarks, the caption the game prints over it.
import { svgDoc } from '../lib/svg.mjs';
import rushmore from './rushmore.mjs';
import antelope from './antelope.mjs';
import manhattan from './manhattan.mjs';
import gateway from './gateway.mjs';
import capitol from './capitol.mjs';
import yosemite from './yosemite.mjs';
import goldenGate from './goldengate.mjs';
import monumentValley from './butte.mjs';
import blueRidge from './blueridge.mjs';
import mckinley from './mckinley.mjs';
import alamo from './alamo.mjs';
import splash from './splash.mjs';
import wood from './wood.mjs';

const landmark = (name, caption, scene) => ({
  name, caption, kind: 'landmark', width: 768, height: 1024, lowRes: true,
  svg: () => { const s = scene(); return svgDoc(s.body, s.defs); },
});

export const pictures = [
  landmark('BackgroundMountRushmore', 'Mount Rushmore - near Keystone, South Dakota', rushmore),
  landmark('BackgroundAntelopeCanyon', 'Antelope Canyon - near Page, Arizona', antelope),
  landmark('BackgroundManhattanBridge', 'Manhattan Bridge - New York City, New York', manhattan),
  landmark('BackgroundGatewayArch', 'Gateway Arch - St. Louis, Missouri', gateway),
  landmark('BackgroundCapitol', 'United States Capitol - Washington, DC', capitol),
  landmark('BackgroundYosemite', 'Yosemite National Park - California', yosemite),
  landmark('BackgroundGoldenGate', 'Golden Gate Bridge - San Francisco, California', goldenGate),
  landmark('BackgroundButte', 'Monument Valley - on the border of Arizona and Utah', monumentValley),
  landmark('BackgroundBlueRidge', 'Blue Ridge Mountains - Blowing Rock, NC', blueRidge),
  landmark('BackgroundMtMcKinley', 'Denali - Denali National Park, Alaska', mckinley),
  landmark('BackgroundAlamo', 'The Alamo - San Antonio, Texas', alamo),
  { name: 'QuenSplash', kind: 'splash', width: 768, height: 1024, lowRes: true, svg: splash },
  { name: 'BackgroundWood', kind: 'wood', width: 384, height: 512, lowRes: false, svg: wood },
];
