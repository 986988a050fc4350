// SPDX-License-Identifier: GPL-3.0-or-later
// Colours of the background posters. The game's shared palette (tools/art/palette.mjs)
// supplies the ink and the red, white and blue accents; the landscape colours are the
// posters' own, kept a little softer than the interface so that the state characters,
// buttons and captions in front of them stand out.
import * as P from '../../palette.mjs';

export { P };
export const ink = P.ink;
export const red = P.red.base;
export const blue = P.blue.base;
export const navy = P.navy.base;
export const white = P.white;
