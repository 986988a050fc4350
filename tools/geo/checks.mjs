// SPDX-License-Identifier: GPL-3.0-or-later
// Every rule the game's code relies on in the hand-written facts. The build stops with the
// full list of broken rules rather than writing a table that would teach something wrong
// or trip the question generator.

// The 50 states in ID order with their postal abbreviations.
export const ID_ORDER = [
  ['Alabama', 'AL'], ['Alaska', 'AK'], ['Arizona', 'AZ'], ['Arkansas', 'AR'], ['California', 'CA'],
  ['Colorado', 'CO'], ['Connecticut', 'CT'], ['Delaware', 'DE'], ['Florida', 'FL'], ['Georgia', 'GA'],
  ['Hawaii', 'HI'], ['Idaho', 'ID'], ['Illinois', 'IL'], ['Indiana', 'IN'], ['Iowa', 'IA'],
  ['Kansas', 'KS'], ['Kentucky', 'KY'], ['Louisiana', 'LA'], ['Maine', 'ME'], ['Maryland', 'MD'],
  ['Massachusetts', 'MA'], ['Michigan', 'MI'], ['Minnesota', 'MN'], ['Mississippi', 'MS'], ['Missouri', 'MO'],
  ['Montana', 'MT'], ['Nebraska', 'NE'], ['Nevada', 'NV'], ['New Hampshire', 'NH'], ['New Jersey', 'NJ'],
  ['New Mexico', 'NM'], ['New York', 'NY'], ['North Carolina', 'NC'], ['North Dakota', 'ND'], ['Ohio', 'OH'],
  ['Oklahoma', 'OK'], ['Oregon', 'OR'], ['Pennsylvania', 'PA'], ['Rhode Island', 'RI'], ['South Carolina', 'SC'],
  ['South Dakota', 'SD'], ['Tennessee', 'TN'], ['Texas', 'TX'], ['Utah', 'UT'], ['Vermont', 'VT'],
  ['Virginia', 'VA'], ['Washington', 'WA'], ['West Virginia', 'WV'], ['Wisconsin', 'WI'], ['Wyoming', 'WY'],
];

const CANADA = [2, 12, 19, 23, 26, 29, 32, 34, 45, 47];
const MEXICO = [3, 5, 31, 43];
const WITH_LANDMARKS = [1, 2, 3, 5, 6, 9, 11, 12, 13, 14, 17, 18, 19, 21, 25, 26, 28, 31, 32, 33, 37, 38, 40, 41, 42, 43, 44, 46, 47, 48, 50];
// The optional facts that keep right answers from being offered as wrong ones.
const CANADA_BY_WATER = [22, 35, 38];
const WATER_PAIRS = [['IL', 'MI'], ['MI', 'MN'], ['NY', 'RI']];
const LANDMARK_TOUCHES = { NY: ['NJ'], WV: ['MD', 'VA'], WY: ['ID', 'MT'] };
const CAPITAL_NOT_LISTED = ['KY', 'ME', 'MO', 'MT', 'NV', 'PA', 'SD', 'WA'];
const WITHOUT_CITY = {
  Springfield: [13, 21, 25, 35, 37],
  Portland: [19, 37],
};

// Characters a fact text may hold: letters (the Hawaiian okina included), digits, blanks,
// periods, apostrophes, hyphens and parentheses. Never the table's separators.
const TEXT = /^[A-Za-z0-9\u00C0-\u024Fʻ .'()-]+$/;

// The "cities" value as the game stores it: the capital is appended when not listed.
export function storedCities(s) {
  return s.cities.includes(s.capital) ? s.cities.slice() : [...s.cities, s.capital];
}

// The game's StatesWithoutCity: whole, case-insensitive items of "cities" and "cities2".
export function statesWithoutCity(states, city) {
  const needle = ',' + city.toLowerCase() + ',';
  return states
    .filter((s) => !(',' + [...storedCities(s), ...s.cities2].join(',').toLowerCase() + ',').includes(needle))
    .map((s) => s.id);
}

const same = (a, b) => a.length === b.length && a.every((v, i) => v === b[i]);

export function checkFacts(facts) {
  const bad = [];
  const fail = (msg) => bad.push(msg);
  if (facts.length !== 50) fail(`expected 50 states, found ${facts.length}`);
  const states = facts.map((s, i) => ({ ...s, id: i + 1 }));
  const byAbbrev = new Map(states.map((s) => [s.abbrev, s]));
  states.forEach((s, i) => {
    const [name, abbrev] = ID_ORDER[i] ?? [];
    if (s.name !== name || s.abbrev !== abbrev) fail(`row ${i + 1} is ${s.name} (${s.abbrev}), expected ${name} (${abbrev})`);
  });

  for (const s of states) {
    const where = `${s.name}:`;
    const texts = [s.name, s.capital, s.nickname, ...s.landmarks, ...s.cities, ...s.cities2];
    for (const t of texts) {
      if (typeof t !== 'string' || !TEXT.test(t) || t !== t.trim() || /\s\s/.test(t)) fail(`${where} text not allowed in the table: ${JSON.stringify(t)}`);
    }
    if (s.name === 'South Dakota' ? s.nickname.startsWith('The ') : !s.nickname.startsWith('The ')) {
      fail(`${where} nickname "${s.nickname}" breaks the rule (all but South Dakota's begin with "The ")`);
    }
    if (!s.cities.length) fail(`${where} no major city`);
    for (const list of ['landmarks', 'cities', 'cities2']) {
      const seen = new Set();
      for (const item of s[list]) {
        if (seen.has(item)) fail(`${where} ${list} lists ${item} twice`);
        seen.add(item);
      }
    }
    for (const c of s.cities2) if (s.cities.includes(c) || c === s.capital) fail(`${where} ${c} is both a major and a further city`);
    for (const b of s.borders) {
      const n = byAbbrev.get(b);
      if (!n) fail(`${where} unknown neighbour ${b}`);
      else if (n === s) fail(`${where} borders itself`);
      else if (!n.borders.includes(s.abbrev)) fail(`${where} borders ${b}, but ${b} does not border ${s.abbrev}`);
    }
    if (new Set(s.borders).size !== s.borders.length) fail(`${where} a neighbour is listed twice`);
    if (typeof s.canada !== 'boolean' || typeof s.mexico !== 'boolean') fail(`${where} canada and mexico must be true or false`);
    if (s.canadaByWater !== undefined && s.canadaByWater !== true) fail(`${where} canadaByWater is true or left out`);
    if (s.canadaByWater && s.canada) fail(`${where} borders Canada on land and by water only at once`);
    for (const b of s.waterBorders ?? []) {
      const n = byAbbrev.get(b);
      if (!n) fail(`${where} unknown water neighbour ${b}`);
      else if (n === s) fail(`${where} meets itself across water`);
      else if (s.borders.includes(b)) fail(`${where} ${b} is a land neighbour and a water-only one`);
      else if (!(n.waterBorders ?? []).includes(s.abbrev)) fail(`${where} meets ${b} across water, but ${b} does not meet ${s.abbrev}`);
    }
    for (const b of s.landmarkTouches ?? []) {
      if (!byAbbrev.has(b)) fail(`${where} a landmark touches an unknown state ${b}`);
      else if (b === s.abbrev) fail(`${where} a landmark touches its own state`);
    }
    if ((s.landmarkTouches ?? []).length && !s.landmarks.length) fail(`${where} landmark states without landmarks`);
    for (const list of ['waterBorders', 'landmarkTouches'])
      if (new Set(s[list] ?? []).size !== (s[list] ?? []).length) fail(`${where} ${list} names a state twice`);
  }
  const ids = (pred) => states.filter(pred).map((s) => s.id);
  if (!same(ids((s) => s.canada), CANADA)) fail(`Canada-border states are ${ids((s) => s.canada)}, expected ${CANADA}`);
  if (!same(ids((s) => s.mexico), MEXICO)) fail(`Mexico-border states are ${ids((s) => s.mexico)}, expected ${MEXICO}`);
  if (!same(ids((s) => s.canadaByWater), CANADA_BY_WATER)) fail(`states with a water-only border with Canada are ${ids((s) => s.canadaByWater)}, expected ${CANADA_BY_WATER}`);
  const pairs = states.flatMap((s) => (s.waterBorders ?? []).filter((b) => s.abbrev < b).map((b) => `${s.abbrev}-${b}`));
  if (!same(pairs, WATER_PAIRS.map((p) => p.join('-')))) fail(`water-only neighbours are ${pairs}, expected ${WATER_PAIRS.map((p) => p.join('-'))}`);
  for (const s of states) {
    const want = LANDMARK_TOUCHES[s.abbrev] ?? [];
    if (!same([...(s.landmarkTouches ?? [])].sort(), want)) fail(`${s.name}: its landmarks touch ${s.landmarkTouches ?? []}, expected ${want}`);
  }
  if (!same(ids((s) => s.landmarks.length > 0), WITH_LANDMARKS)) fail(`states with landmarks are ${ids((s) => s.landmarks.length > 0)}, expected ${WITH_LANDMARKS}`);
  if (!same(ids((s) => !s.borders.length), [2, 11])) fail(`states without neighbours are ${ids((s) => !s.borders.length)}, expected 2,11`);
  const notListed = states.filter((s) => !s.cities.includes(s.capital)).map((s) => s.abbrev);
  if (!same(notListed, CAPITAL_NOT_LISTED)) fail(`capital missing from the major cities of ${notListed}, expected ${CAPITAL_NOT_LISTED}`);
  for (const [city, except] of Object.entries(WITHOUT_CITY)) {
    const want = states.map((s) => s.id).filter((id) => !except.includes(id));
    for (const form of [city, city.toUpperCase(), city.toLowerCase()]) {
      const got = statesWithoutCity(states, form);
      if (!same(got, want)) fail(`StatesWithoutCity(${form}) gives ${got}, expected all but ${except}`);
    }
  }

  // The reference rows of the game and the facts its tests build on.
  const get = (abbrev) => byAbbrev.get(abbrev) ?? { borders: [], cities: [], cities2: [], landmarks: [] };
  const co = get('CO'), ak = get('AK'), ri = get('RI'), mn = get('MN'), ky = get('KY'), pa = get('PA');
  if (co.capital !== 'Denver' || co.nickname !== 'The Centennial State') fail('Colorado: capital or nickname differs from the reference row');
  if (!same([...co.borders].sort(), ['KS', 'NE', 'NM', 'OK', 'UT', 'WY'])) fail('Colorado: neighbours differ from the reference row');
  if (!same(co.cities, ['Denver', 'Colorado Springs', 'Boulder'])) fail('Colorado: cities differ from the reference row');
  if (co.cities2.length !== 27 || !same(co.cities2.slice(0, 3), ['Aurora', 'Lakewood', 'Fort Collins'])) fail('Colorado: further cities differ from the reference row');
  if (!same(co.landmarks, ['Mesa Verde National Park', 'Pikes Peak'])) fail('Colorado: landmarks differ from the reference row');
  if (ak.capital !== 'Juneau' || ak.nickname !== 'The Last Frontier') fail('Alaska: capital or nickname differs from the reference row');
  if (!same(ak.cities, ['Anchorage', 'Juneau', 'Fairbanks'])) fail('Alaska: cities differ from the reference row');
  if (ak.cities2.length !== 10 || !same(ak.cities2.slice(0, 3), ['Sitka', 'Ketchikan', 'Kenai'])) fail('Alaska: further cities differ from the reference row');
  if (!same(ak.landmarks, ['Denali National Park', 'Denali (Mount McKinley)', 'Glacier Bay National Park'])) fail('Alaska: landmarks differ from the reference row');
  if (!same(ri.cities, ['Providence']) || ri.landmarks.length || !same([...ri.borders].sort(), ['CT', 'MA'])) fail('Rhode Island: differs from the reference facts');
  if (mn.capital !== 'Saint Paul' || !mn.cities.includes('Saint Paul') || mn.cities.includes('St. Paul') || !mn.cities2.includes('St. Paul')) fail('Minnesota: the capital and its major city are written "Saint Paul" (once), the further cities keep "St. Paul"');
  if (ky.cities.length !== 3) fail('Kentucky: three major cities are expected before the appended capital');
  if (pa.cities.length !== 4) fail('Pennsylvania: Harrisburg must come fifth, after four major cities');
  if (get('CA').capital !== 'Sacramento' || get('CT').capital !== 'Hartford') fail('capital of California or Connecticut is wrong');

  if (bad.length) {
    throw new Error(`the state facts break ${bad.length} rule(s):\n  - ${bad.join('\n  - ')}`);
  }
  return states;
}
