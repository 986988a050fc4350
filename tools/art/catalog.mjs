// SPDX-License-Identifier: GPL-3.0-or-later
// Every picture the art pipeline makes: its file name, its 1x canvas size, the resolution
// variants the game loads it with, and the section rectangles the game cuts from it.
//
// Conventions:
// - `size` is the 1x canvas in pixels. Canvas sizes are even, so the LowRes file (half) and
//   the HiRes file (double) have exact integer sizes. Where the game's own rectangle is odd
//   (Logo 470 × 303, Flashcard 605 × 813, StateBanner 511 × 412), the canvas is one pixel
//   wider or taller and the art sits in its bottom-left corner, where the game's section is.
// - `variants`: 'all' = Name, NameHiRes, NameLowRes; 'low' = Name, NameLowRes; 'one' = Name only.
// - `sections` are in 1x pixels with the origin at the texture's bottom-left corner and y up,
//   exactly as the game passes them to its sprites. A picture shown whole has no sections.
// - `caption`: where the game writes a white caption on the picture, the band (x, y, w, h in
//   1x pixels, y down from the top, as in the SVG) whose every pixel must give white text a
//   contrast of at least 4.5:1. The check measures the rendered pixels.
// - `group` orders the contact sheet.

export const VARIANTS = {
  all: ['', 'HiRes', 'LowRes'],
  low: ['', 'LowRes'],
  one: [''],
};

export const SCALE = { '': 1, HiRes: 2, LowRes: 0.5 };

const eyes = [
  [0, 0, 147, 105], [0, 120, 158, 115], [0, 240, 168, 102], [0, 360, 135, 108], [0, 480, 168, 111],
  [180, 0, 163, 110], [180, 120, 155, 115], [180, 240, 160, 119], [180, 360, 159, 115],
];
const pupils = [
  [360, 0, 89, 43], [360, 50, 97, 47], [360, 100, 106, 40], [360, 150, 82, 45], [360, 200, 105, 46],
  [360, 250, 95, 45], [360, 300, 95, 47], [360, 350, 99, 49], [360, 400, 98, 48],
];
const mouths = [
  [480, 0, 121, 64], [480, 70, 119, 35], [480, 110, 97, 63], [480, 180, 184, 91], [480, 280, 38, 50],
  [480, 340, 93, 68], [480, 410, 158, 110], [360, 450, 103, 53], [360, 510, 105, 46],
];
const rect = (role, [x, y, w, h]) => ({ role, x, y, w, h });

export const EYES = eyes;
export const PUPILS = pupils;
export const MOUTHS = mouths;

export const catalog = [
  // Shell
  { name: 'BlueSquare', group: 'shell', size: [16, 16], variants: 'one' },
  { name: 'WhiteSquare', group: 'shell', size: [16, 16], variants: 'one' },
  { name: 'BlackScreen', group: 'shell', size: [100, 100], variants: 'one' },

  // Buttons: white captions, so each plate has a caption band that must stay dark.
  { name: 'ButtonMain', group: 'buttons', size: [620, 110], variants: 'all', caption: [120, 36, 440, 38] },
  { name: 'ButtonMain2', group: 'buttons', size: [620, 110], variants: 'all', caption: [120, 36, 440, 38] },
  { name: 'ButtonMed', group: 'buttons', size: [310, 100], variants: 'all', caption: [40, 32, 230, 36] },
  { name: 'ButtonSmall', group: 'buttons', size: [180, 54], variants: 'all', caption: [26, 17, 128, 20] },
  { name: 'ButtonWarning', group: 'buttons', size: [310, 100], variants: 'all', caption: [40, 32, 230, 36] },
  { name: 'ButtonNav', group: 'buttons', size: [260, 72], variants: 'all', caption: [34, 23, 192, 26] },
  { name: 'KeyboardKey', group: 'buttons', size: [96, 96], variants: 'all', caption: [22, 26, 52, 36] },
  { name: 'KeyboardKeyWide', group: 'buttons', size: [296, 96], variants: 'all', caption: [40, 28, 216, 34] },
  { name: 'KeyboardKeyDone', group: 'buttons', size: [296, 96], variants: 'all', caption: [40, 28, 216, 34] },
  { name: 'KeyboardKeyBack', group: 'buttons', size: [196, 96], variants: 'all' },
  { name: 'ButtonInfo', group: 'buttons', size: [84, 84], variants: 'all' },
  { name: 'ButtonExit', group: 'buttons', size: [84, 84], variants: 'all' },
  { name: 'ButtonQuestion', group: 'buttons', size: [84, 84], variants: 'all' },
  { name: 'ButtonSpeaker', group: 'buttons', size: [84, 84], variants: 'all' },
  { name: 'ButtonPrev', group: 'buttons', size: [100, 100], variants: 'all' },
  { name: 'ButtonNext', group: 'buttons', size: [100, 100], variants: 'all' },

  // Headers and logo
  { name: 'PageHeader', group: 'headers', size: [560, 84], variants: 'all', caption: [110, 24, 340, 36] },
  { name: 'HeaderMapIt', group: 'headers', size: [420, 116], variants: 'all' },
  { name: 'HeaderPileUp', group: 'headers', size: [420, 116], variants: 'all' },
  { name: 'HeaderPuzzler', group: 'headers', size: [420, 116], variants: 'all' },
  { name: 'HeaderCapitalDrop', group: 'headers', size: [380, 116], variants: 'all' },
  { name: 'HeaderZelquor', group: 'headers', size: [420, 116], variants: 'all' },
  { name: 'Logo', group: 'headers', size: [470, 304], variants: 'all', sections: [rect('logo', [0, 0, 470, 303])] },

  // Quiz
  { name: 'QuestionBox', group: 'quiz', size: [640, 108], variants: 'all' },
  { name: 'ChoiceBox', group: 'quiz', size: [174, 188], variants: 'all', sections: [rect('box', [0, 0, 174, 188])] },
  { name: 'ChoiceBoxShadow', group: 'quiz', size: [174, 40], variants: 'all' },
  { name: 'ChoiceBoxCorrect', group: 'quiz', size: [174, 188], variants: 'all', sections: [rect('marker', [0, 0, 174, 188])] },
  { name: 'ChoiceBoxIncorrect', group: 'quiz', size: [174, 188], variants: 'all', sections: [rect('marker', [0, 0, 174, 188])] },
  { name: 'AnswerBox', group: 'quiz', size: [550, 228], variants: 'all' },
  { name: 'CheckBox', group: 'quiz', size: [60, 60], variants: 'low' },
  { name: 'CheckBoxCheck', group: 'quiz', size: [60, 60], variants: 'low' },

  // Study and collection
  { name: 'SpeechBubble', group: 'study', size: [488, 236], variants: 'all' },
  { name: 'Flashcard', group: 'study', size: [606, 814], variants: 'low', sections: [rect('card', [0, 0, 605, 813])] },
  { name: 'StateBanner', group: 'study', size: [512, 412], variants: 'low', sections: [rect('banner', [0, 0, 511, 412])], caption: [110, 259, 290, 28] },

  // Instructions and info
  { name: 'LevelCompleted', group: 'panels', size: [484, 512], variants: 'low', sections: [rect('box', [0, 0, 484, 512])], caption: [40, 40, 404, 432] },
  { name: 'CheckeredLine', group: 'panels', size: [768, 24], variants: 'all' },
  { name: 'Bullet', group: 'panels', size: [48, 48], variants: 'all' },
  { name: 'Line', group: 'panels', size: [160, 10], variants: 'all' },
  { name: 'RotateRing', group: 'panels', size: [430, 430], variants: 'all', sections: [rect('ring', [0, 0, 430, 430])] },
  { name: 'ButtonStateSample', group: 'panels', size: [496, 76], variants: 'all' },
  { name: 'Strike', group: 'panels', size: [46, 64], variants: 'all' },
  { name: 'CapitalSample', group: 'panels', size: [130, 94], variants: 'all' },
  { name: 'StateSample', group: 'panels', size: [122, 94], variants: 'all' },

  // Characters
  {
    name: 'EyesMouthsSS', group: 'characters', size: [1024, 1024], variants: 'one',
    sections: [
      ...eyes.map((r, i) => rect(`eyes${i + 1}`, r)),
      ...pupils.map((r, i) => rect(`pupils${i + 1}`, r)),
      ...mouths.map((r, i) => rect(`mouth${i + 1}`, r)),
    ],
  },

  // Stage and props
  { name: 'Pedestal', group: 'stage', size: [526, 132], variants: 'all', caption: [150, 13, 226, 26] },
  {
    name: 'MainSS', group: 'stage', size: [256, 64], variants: 'one',
    sections: [rect('star-red', [0, 0, 64, 61]), rect('star-white', [70, 0, 64, 61]), rect('star-blue', [140, 0, 64, 61])],
  },
  { name: 'Gear', group: 'stage', size: [84, 84], variants: 'all' },
  { name: 'WallBall1', group: 'stage', size: [48, 46], variants: 'one' },
  { name: 'Box', group: 'stage', size: [94, 94], variants: 'all' },
  { name: 'CapitalBox', group: 'stage', size: [130, 94], variants: 'all', caption: [18, 26, 94, 42] },
  { name: 'Checking', group: 'stage', size: [380, 110], variants: 'all' },
  { name: 'SpeechBubbleBig', group: 'stage', size: [500, 270], variants: 'all' },
  {
    name: 'ReadySetGo', group: 'stage', size: [404, 488], variants: 'all',
    sections: [rect('Ready', [0, 0, 403, 163]), rect('Set', [0, 165, 250, 170]), rect('Go', [0, 335, 236, 152])],
  },
  {
    name: 'BonusGameButtons', group: 'stage', size: [320, 320], variants: 'all',
    sections: [
      rect('Map It', [0, 0, 159, 157]), rect('Pile Up', [160, 0, 159, 157]),
      rect('Puzzler', [0, 160, 159, 157]), rect('Capital Drop', [160, 160, 159, 157]),
    ],
  },
  { name: 'BonusGameButtonLocked', group: 'stage', size: [160, 158], variants: 'all', caption: [46, 58, 78, 44] },

  // Bonus games and players
  { name: 'Circle', group: 'bonus', size: [350, 350], variants: 'low', sections: [rect('ring', [0, 0, 350, 350])] },
  { name: 'Hazard', group: 'bonus', size: [192, 72], variants: 'all' },
  { name: 'CreatePlayerBox', group: 'bonus', size: [484, 420], variants: 'low', caption: [40, 30, 404, 360] },
  { name: 'StateHighlight', group: 'bonus', size: [480, 110], variants: 'one' },

  // Promotion screen
  { name: 'AABackgroundWide', group: 'promotion', size: [1024, 576], variants: 'low', sections: [rect('background', [0, 0, 1024, 576])] },
  { name: 'AABackgroundTall', group: 'promotion', size: [576, 1024], variants: 'low', sections: [rect('background', [0, 0, 576, 1024])] },
  { name: 'AASignWide', group: 'promotion', size: [1024, 576], variants: 'low', sections: [rect('sign', [0, 0, 1024, 576])] },
  { name: 'AASignTall', group: 'promotion', size: [638, 1024], variants: 'low', sections: [rect('sign', [0, 0, 638, 1024])] },
  {
    name: 'AASS', group: 'promotion', size: [1000, 664], variants: 'all',
    sections: [
      rect('back', [770, 150, 106, 106]),
      rect('news-wide', [0, 0, 995, 142]),
      rect('news-tall', [0, 150, 768, 184]),
      rect('rate', [430, 540, 396, 122]),
      rect('parental', [0, 350, 422, 180]),
    ],
  },
];

// Sheets whose cells must not overlap one another. (The one-section pictures have a single
// rectangle; the eye whites and pupils of a style share a centre but live in separate cells.)
export const SHEETS = ['EyesMouthsSS', 'MainSS', 'ReadySetGo', 'BonusGameButtons', 'AASS'];

export function fileNames(entry) {
  return VARIANTS[entry.variants].map((v) => entry.name + v);
}

export function variantSize(entry, variant) {
  const s = SCALE[variant];
  return [Math.round(entry.size[0] * s), Math.round(entry.size[1] * s)];
}

export const byName = Object.fromEntries(catalog.map((e) => [e.name, e]));
