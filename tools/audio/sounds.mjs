// SPDX-License-Identifier: GPL-3.0-or-later
// The list of every sound the game loads ("Sounds/" + name), how each is made and
// how loud it is mastered. build.sh, master.mjs and levels.mjs all read this table.
//
// kind:   effect  one-shot, mono; starts and ends at silence
//         voice   a countdown word (one-shot, mono)
//         loop    seamless ambience loop, mono
//         music   seamless music loop, stereo
// source: synth    rendered by effects.mjs / loops.mjs
//         fanfare  rendered from fanfares.abc (tune number) through the soundfont
//         speech   spoken by the festival HTS voice and processed as an announcer
//         score    rendered from music.abc through the soundfont
// level:  the loudness it is mastered to. Effects and words are levelled on their loudest
//         100 ms (K-weighted, in LUFS-like units); loops and music on gated integrated loudness.
export const PEAK_CEILING_DB = -1.0;
export const EFFECT_LEVEL = -14;

export const SOUNDS = [
  { name: 'ButtonClick', kind: 'effect', source: 'synth', what: 'soft rounded UI "tock"' },
  { name: 'SoftClick', kind: 'effect', source: 'synth', what: 'tiny dull wooden tick (roulette, wheel, map)' },
  { name: 'MediumThud', kind: 'effect', source: 'synth', what: 'solid thud as a result row lands' },
  { name: 'SmallThud', kind: 'effect', source: 'synth', what: 'light thud, a state dropping into its answer box' },
  { name: 'Chime', kind: 'effect', source: 'synth', what: 'bright glass-bell arpeggio C6-E6-G6-C7 (reward)' },
  { name: 'Ready', kind: 'voice', source: 'speech', text: 'Ready!', rate: 0.92, pitch: 200, what: 'announcer: "Ready"' },
  { name: 'Set', kind: 'voice', source: 'speech', text: 'Set!', rate: 1.0, pitch: 220, what: 'announcer: "Set"' },
  { name: 'Go', kind: 'voice', source: 'speech', text: 'Go!', rate: 0.85, pitch: 250, what: 'announcer: "Go!"' },
  { name: 'LevelCompleted', kind: 'effect', source: 'fanfare', tune: 1, length: 3.4, what: 'brass fanfare with timpani and cymbal' },
  { name: 'CorrectAnswer', kind: 'effect', source: 'synth', what: 'two-note "ding-ding" rising a fifth' },
  { name: 'IncorrectAnswer', kind: 'effect', source: 'synth', what: 'gentle "uh-oh": two soft tones falling a minor third' },
  { name: 'ShowCorrectAnswer', kind: 'effect', source: 'synth', what: 'quick rising harp glissando (reveal)' },
  { name: 'NewQuestion', kind: 'effect', source: 'synth', what: 'marimba "ba-bing?" rising a fourth' },
  { name: 'Checking', kind: 'effect', source: 'synth', what: 'three soft ascending blips over a trembling pad' },
  { name: 'Warning', kind: 'effect', source: 'synth', what: 'round double beep at A5' },
  { name: 'SuccessBig', kind: 'effect', source: 'fanfare', tune: 2, length: 5.3, what: 'big fanfare: brass, strings, timpani, glockenspiel' },
  { name: 'Popup', kind: 'effect', source: 'synth', what: 'bubbly upward "pop"' },
  { name: 'Select1', kind: 'effect', source: 'synth', what: 'short bright blip gliding up' },
  { name: 'Snap', kind: 'effect', source: 'synth', what: 'crisp plastic "click-clack" of two pieces joining' },
  { name: 'SmallWhoosh', kind: 'effect', source: 'synth', what: 'small quick airy whoosh' },
  { name: 'Whoosh', kind: 'effect', source: 'synth', what: 'fuller whoosh that swells and passes' },
  { name: 'DropStateClick', kind: 'effect', source: 'synth', what: 'woody latch "tock" falling in pitch (release)' },
  { name: 'StateBump', kind: 'effect', source: 'synth', what: 'soft rubbery bump of a body' },
  { name: 'MusicMain', kind: 'music', source: 'score', period: 64, level: -20, what: '64 s tune in G: marimba, flute, nylon guitar, bass, light drums' },
  { name: 'Crowd', kind: 'loop', source: 'synth', level: -20, what: '8 s cheering crowd: spoken and sung cheers, applause, whistles, hall' },
  { name: 'StarsTwinkle', kind: 'loop', source: 'synth', level: -21, what: '6 s twinkling glass bells and glitter in a big reverb' },
];
