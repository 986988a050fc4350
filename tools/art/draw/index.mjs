// SPDX-License-Identifier: GPL-3.0-or-later
// All picture drawers by picture name.
import { buttons } from './buttons.mjs';
import { headers } from './headers.mjs';
import { quiz } from './quiz.mjs';
import { stage } from './stage.mjs';
import { panels } from './panels.mjs';
import { faces } from './faces.mjs';
import { cards } from './cards.mjs';
import { promo } from './promo.mjs';

export const drawers = { ...buttons, ...headers, ...quiz, ...stage, ...panels, ...faces, ...cards, ...promo };
