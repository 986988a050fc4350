// SPDX-License-Identifier: GPL-3.0-or-later
// The game's short sound effects, each designed for the moment it marks.
// Each function returns a mono Float32Array at 44.1 kHz; levels are set later by master.mjs.
import {
  SR, buffer, mix, mixInto, scale, osc, shape, perc, ahr, points, whiteNoise, pinkNoise,
  lowpass, highpass, bandpass, eq, saturate, additive, bell, mallet, pluck, withReverb,
  expGlide, vibrato, concat,
} from './dsp.mjs';

const note = (n) => 440 * Math.pow(2, (n - 69) / 12); // MIDI note number -> Hz

// A short filtered noise burst: the "contact" part of clicks and thuds.
function burst(sec, seed, { hp = 0, lp = 0, bp = 0, q = 1, tau = 0.003 }) {
  let n = whiteNoise(sec, seed);
  if (bp) n = bandpass(n, bp, q);
  if (hp) n = highpass(n, hp);
  if (lp) n = lowpass(n, lp);
  return shape(n, perc(0.0005, tau));
}

// A body hitting something: a sine whose pitch drops fast, a low noise puff, a faint contact tick.
function thud({ f0, f1, drop, tau, sec, noiseLp, tickGain, drive, seed }) {
  const body = shape(osc('sine', expGlide(f0, f1, drop), sec), perc(0.002, tau));
  const second = shape(osc('sine', expGlide(f0 * 2.1, f1 * 2.1, drop), sec), perc(0.001, tau * 0.35));
  const puff = shape(lowpass(pinkNoise(sec, seed), noiseLp, 0.8), perc(0.001, tau * 0.3));
  const tick = burst(0.02, seed + 1, { bp: 2200, q: 1.2, tau: 0.002 });
  const out = mix(sec, [body, 0, 1], [second, 0, 0.35], [puff, 0, 0.6], [tick, 0, tickGain]);
  return lowpass(saturate(out, drive), 5000);
}

export const effects = {
  // Every button: a short, rounded "tock" with a hint of brightness. Soft, not sharp.
  ButtonClick() {
    const sec = 0.07;
    const body = shape(osc('sine', expGlide(1400, 900, 0.02), sec), perc(0.0008, 0.012));
    const knock = shape(osc('sine', 520, sec), perc(0.001, 0.018));
    const tick = burst(0.02, 11, { bp: 3800, q: 1.5, tau: 0.0025 });
    return lowpass(mix(sec, [body, 0, 0.8], [knock, 0, 0.5], [tick, 0, 0.35]), 7000);
  },

  // Map placements, wheel and roulette ticks: a tiny, dull wooden tick (the roulette
  // fires one every 40 ms at first, so it has to be very short).
  SoftClick() {
    const sec = 0.04;
    const wood = shape(osc('sine', expGlide(2100, 1700, 0.01), sec), perc(0.0005, 0.006));
    const low = shape(osc('sine', 800, sec), perc(0.0008, 0.008));
    const tick = burst(0.015, 21, { bp: 3000, q: 2, tau: 0.0015 });
    return lowpass(mix(sec, [wood, 0, 0.7], [low, 0, 0.4], [tick, 0, 0.25]), 5000);
  },

  // Result rows landing on the level panel, game-over rows: a solid, satisfying thud.
  MediumThud() {
    return thud({ f0: 170, f1: 58, drop: 0.09, tau: 0.11, sec: 0.38, noiseLp: 700, tickGain: 0.12, drive: 1.8, seed: 31 });
  },

  // A choice state dropping into its answer box: a lighter, higher thud.
  SmallThud() {
    return thud({ f0: 260, f1: 120, drop: 0.05, tau: 0.055, sec: 0.2, noiseLp: 1200, tickGain: 0.1, drive: 1.5, seed: 41 });
  },

  // Reward: a bright glass-bell arpeggio (C6 E6 G6 C7) with a sparkle on top and a little room.
  Chime() {
    const sec = 1.3;
    const out = buffer(sec);
    [84, 88, 91, 96].forEach((n, i) => mixInto(out, bell(note(n), sec - i * 0.06, 0.45), i * 0.06, 0.55 - i * 0.05));
    // shimmer: two very high soft bells, slightly detuned, for sparkle
    mixInto(out, bell(note(103) * 1.003, 0.6, 0.15), 0.2, 0.12);
    mixInto(out, bell(note(100), 0.6, 0.15), 0.26, 0.1);
    return highpass(withReverb(out, 0.25, 0.35, { room: 0.6, damp: 0.3 }), 300);
  },

  // Finished level / game over with a score: a short brass fanfare. Rendered from a
  // score through the soundfont (see fanfares.abc); this entry is only a placeholder
  // name so the list of effects stays complete.
  LevelCompleted: null,
  SuccessBig: null,

  // Right answer: a cheerful two-note "ding-ding" rising a fifth (C6 then G6), mallet + bell.
  CorrectAnswer() {
    const sec = 0.8;
    const out = buffer(sec);
    mixInto(out, bell(note(84), 0.8, 0.22), 0, 0.6);
    mixInto(out, mallet(note(84), 0.4, 0.08), 0, 0.4);
    mixInto(out, bell(note(91), 0.7, 0.3), 0.09, 0.7);
    mixInto(out, mallet(note(91), 0.4, 0.1), 0.09, 0.4);
    return highpass(withReverb(out, 0.15, 0.25, { room: 0.5, damp: 0.4 }), 250);
  },

  // Wrong answer: a gentle "uh-oh" — two soft, rounded tones falling a minor third,
  // a hollow reedy timbre low-passed so it never gets harsh.
  IncorrectAnswer() {
    const tone = (freq, sec) => {
      const f = vibrato(freq, 0.15, 6, 0.05);
      const t = mix(sec, [osc('triangle', f, sec), 0, 0.8], [osc('square', f, sec), 0, 0.18]);
      return shape(lowpass(t, 1400, 0.6), ahr(0.015, sec - 0.1, 0.085));
    };
    const sec = 0.62;
    const out = mix(sec, [tone(note(62), 0.24), 0, 1], [tone(note(58), 0.36), 0.24, 1]);
    return highpass(withReverb(out, 0.1, 0.15, { room: 0.4, damp: 0.6 }), 120);
  },

  // The right state shows its answer: a quick rising harp glissando on a major pentatonic.
  ShowCorrectAnswer() {
    const sec = 1.0;
    const out = buffer(sec);
    [72, 74, 76, 79, 81, 84].forEach((n, i) => {
      mixInto(out, pluck(note(n), sec - i * 0.045, 50 + i, 0.997, 0.55), i * 0.045, 0.5);
      mixInto(out, bell(note(n + 12), 0.35, 0.08), i * 0.045, 0.06);
    });
    return highpass(withReverb(lowpass(out, 6000), 0.22, 0.3, { room: 0.6, damp: 0.35 }), 180);
  },

  // A new question: a friendly marimba "ba-bing?" that rises a fourth, like a question.
  NewQuestion() {
    const sec = 0.6;
    const out = buffer(sec);
    mixInto(out, mallet(note(74), 0.4, 0.16), 0, 0.8);
    mixInto(out, mallet(note(79), 0.45, 0.2), 0.11, 0.9);
    mixInto(out, bell(note(91), 0.3, 0.07), 0.11, 0.1);
    return highpass(withReverb(out, 0.12, 0.15, { room: 0.4, damp: 0.4 }), 200);
  },

  // The tower is being checked: three soft ascending "thinking" blips over a quiet
  // trembling pad, ending unresolved.
  Checking() {
    const sec = 1.2;
    const out = buffer(sec);
    [76, 79, 83].forEach((n, i) => mixInto(out, mallet(note(n), 0.35, 0.12), i * 0.22, 0.8));
    const pad = mix(sec, [osc('sine', note(64), sec), 0, 0.5], [osc('sine', note(71), sec), 0, 0.4]);
    shape(pad, (t) => ahr(0.25, 0.5, 0.4)(t) * (0.75 + 0.25 * Math.sin(2 * Math.PI * 9 * t)));
    mixInto(out, pad, 0, 0.25);
    return highpass(withReverb(out, 0.15, 0.2, { room: 0.5, damp: 0.4 }), 150);
  },

  // Pile Up countdown, every 2 s: a clear, round double beep at A5 — attention, not alarm.
  Warning() {
    const beep = (sec) => {
      const t = mix(sec, [osc('sine', note(81), sec), 0, 0.8], [osc('triangle', note(81), sec), 0, 0.35], [osc('sine', note(93), sec), 0, 0.1]);
      return shape(lowpass(t, 3500), ahr(0.005, sec - 0.03, 0.025));
    };
    return mix(0.28, [beep(0.1), 0, 1], [beep(0.1), 0.15, 1]);
  },

  // A popup opening: a bubbly "pop" — a fast upward sine sweep with a tiny contact tick.
  Popup() {
    const sec = 0.14;
    const body = shape(osc('sine', expGlide(350, 1100, 0.05), sec), perc(0.001, 0.03));
    const harm = shape(osc('sine', expGlide(700, 2200, 0.05), sec), perc(0.001, 0.015));
    const tick = burst(0.02, 61, { bp: 2500, q: 1, tau: 0.0015 });
    return mix(sec, [body, 0, 1], [harm, 0, 0.2], [tick, 0, 0.2]);
  },

  // Capital Drop first tap of a pair: a short bright "blip" gliding up.
  Select1() {
    const sec = 0.13;
    const a = shape(osc('sine', expGlide(1046, 1568, 0.04), sec), perc(0.002, 0.035));
    const b = shape(osc('triangle', expGlide(1046, 1568, 0.04), sec), perc(0.002, 0.02));
    return lowpass(mix(sec, [a, 0, 1], [b, 0, 0.25]), 6000);
  },

  // Two puzzle pieces join: a crisp plastic "click-clack" with a little body underneath.
  Snap() {
    const sec = 0.16;
    const click1 = shape(bandpass(whiteNoise(0.03, 71), 3200, 4), perc(0.0003, 0.004));
    const click2 = shape(bandpass(whiteNoise(0.04, 72), 1900, 5), perc(0.0003, 0.007));
    const ring = shape(osc('sine', 1250, 0.08), perc(0.0005, 0.012));
    const body = shape(osc('sine', expGlide(260, 140, 0.03), sec), perc(0.001, 0.03));
    return mix(sec, [click1, 0, 1.2], [click2, 0.018, 1.4], [ring, 0.018, 0.3], [body, 0.018, 0.5]);
  },

  // Wrong states thrown out: a small, quick airy whoosh (band-passed noise sweeping up).
  SmallWhoosh() {
    const sec = 0.34;
    const n = pinkNoise(sec, 81);
    let w = bandpass(n, expGlide(700, 2600, sec), 2.2);
    w = mix(sec, [w, 0, 1], [bandpass(n, expGlide(1400, 4200, sec), 3), 0, 0.35]);
    // swells quickly, tails off more slowly
    return shape(w, points([[0, 0], [0.13, 1], [0.2, 0.8], [sec, 0]]));
  },

  // The "Go" word dropping into play: a fuller whoosh that swells and passes by.
  Whoosh() {
    const sec = 0.7;
    const n = pinkNoise(sec, 91);
    const sweep = (t) => 350 * Math.pow(2200 / 350, Math.sin((Math.PI * Math.min(t, sec)) / sec / 1.6));
    const w1 = bandpass(n, sweep, 1.6);
    const w2 = bandpass(n, (t) => sweep(t) * 2.3, 2.5);
    const rumble = lowpass(pinkNoise(sec, 92), 220, 0.7);
    const out = mix(sec, [w1, 0, 1], [w2, 0, 0.4], [rumble, 0, 0.6]);
    return shape(out, (t) => Math.pow(Math.sin(Math.PI * Math.min(1, t / sec)), 2));
  },

  // "Drop It!": a state let go — a woody latch "tock" that falls in pitch.
  DropStateClick() {
    const sec = 0.12;
    const tock = shape(osc('sine', expGlide(900, 380, 0.04), sec), perc(0.0008, 0.025));
    const over = shape(osc('sine', expGlide(2300, 1500, 0.02), sec), perc(0.0005, 0.006));
    const tick = burst(0.02, 101, { bp: 1800, q: 1.5, tau: 0.002 });
    return lowpass(mix(sec, [tock, 0, 1], [over, 0, 0.25], [tick, 0, 0.35]), 6000);
  },

  // States knocking into each other: a soft, rubbery bump — all body, no sharp edge.
  StateBump() {
    const sec = 0.22;
    const body = shape(osc('sine', expGlide(190, 95, 0.05), sec), perc(0.003, 0.05));
    const upper = shape(osc('sine', expGlide(420, 230, 0.04), sec), perc(0.002, 0.02));
    const puff = shape(lowpass(pinkNoise(sec, 111), 900, 0.7), perc(0.002, 0.015));
    return lowpass(saturate(mix(sec, [body, 0, 1], [upper, 0, 0.3], [puff, 0, 0.5]), 1.6), 3000);
  },
};

export { note, concat, SR, eq };
