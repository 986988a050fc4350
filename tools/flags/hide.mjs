// SPDX-License-Identifier: GPL-3.0-or-later
// Where each flag that shows its state's name carries that name, and how it is hidden:
// shapes in 1x picture pixels (see covers.mjs) painted in the colour of whatever lies
// under the lettering, so that the flag still looks whole. Mottoes, dates and nicknames
// stay; only the name goes (with the words that run on from it, such as "STATE OF").
export const HIDE = {
  // ARKANSAS across the white diamond, above the stars.
  ar: [{ rect: [185, 164, 231, 40], fill: [300, 212] }],
  // CALIFORNIA REPUBLIC on the white field below the bear.
  ca: [{ rect: [92, 270, 416, 46], fill: [50, 320] }],
  // ILLINOIS on the white field below the seal.
  il: [{ rect: [230, 310, 170, 36], fill: [100, 330] }],
  // INDIANA arched over the torch's top star, between the two upper rays.
  in: [{ erase: [[254, 98], [251, 80], [262, 64], [280, 59], [290, 58.5], [310, 58.5], [320, 59], [338, 64], [350, 80], [349, 99], [333, 97], [327, 92.5], [322, 91.2], [311, 89.5], [303.5, 74], [298.5, 74], [291, 89.5], [279, 91.2], [272, 92.5], [263, 99]], fill: [150, 30], grow: 1 }],
  // IOWA in red on the white stripe below the eagle.
  ia: [{ rect: [230, 286, 122, 42], fill: [290, 360] }],
  // KANSAS in gold below the seal.
  ks: [{ rect: [190, 297, 250, 68], fill: [50, 330] }],
  // COMMONWEALTH OF KENTUCKY arched over the seal.
  ky: [{ arc: [317, 161, 77, 112, -85, 85], fill: [40, 40] }],
  // MAINE on the light-blue ribbon under the shield.
  me: [
    { erase: [[248, 302], [259, 284], [285, 291], [300, 293], [322, 290], [345, 278], [352, 297], [332, 313], [300, 320], [270, 316], [251, 309]], pick: '#ffffff', tol: 60, grow: 2.2, fill: [280, 318] },
    { erase: [[266, 291.5], [280, 294.8], [300, 296.8], [320, 294.8], [334, 289.5], [334, 310.5], [320, 313.3], [300, 314.6], [280, 313.8], [266, 310.8], [259, 308], [260, 301]], fill: [280, 318], tol: 40, grow: 0.6 }],
  // MONTANA in gold above the seal.
  mt: [{ rect: [108, 56, 384, 60], fill: [50, 30] }],
  // GREAT SEAL OF THE STATE OF NEBRASKA round the seal; MARCH 1ST 1867 stays.
  ne: [{ arc: [315, 190, 119.5, 138.5, -131, 131], fill: [20, 20] }],
  // NEVADA in gold below the star.
  nv: [{ poly: [[95, 131], [110, 135], [128, 138], [146, 135], [162, 130], [163, 146], [146, 151], [128, 154], [110, 151], [95, 148]], fill: [150, 300] }],
  // SEAL OF THE STATE OF NEW HAMPSHIRE round the seal; 1776 stays.
  nh: [{ arc: [300, 199, 91, 106.8, -147, 147], fill: [20, 20] }],
  // NORTH DAKOTA on the red scroll below the eagle.
  nd: [{ span: [150, 305, 365, 385], of: { common: [190, 330, 10, 6] }, tol: 60 }],
  // OKLAHOMA in white below the shield.
  ok: [{ rect: [150, 306, 300, 50], fill: [50, 330] }],
  // STATE OF OREGON arched above the shield; 1859 stays.
  or: [{ erase: [[78, 60], [90, 38], [200, 24], [315, 18], [430, 24], [550, 40], [560, 108], [470, 101], [390, 89], [315, 85], [240, 89], [160, 97], [78, 104]], fill: [30, 130], grow: 1 }],
  // SOUTH DAKOTA arched above the sun, and STATE OF SOUTH DAKOTA round the top of the
  // seal; THE MOUNT RUSHMORE STATE, GREAT SEAL and 1889 stay.
  sd: [
    { erase: [[173.1, 142.5], [177.2, 132.8], [182.1, 123.3], [187.5, 114.2], [193.6, 105.5], [200.3, 97.3], [207.5, 89.5], [215.3, 82.3], [223.5, 75.6], [232.2, 69.5], [241.3, 64.1], [250.8, 59.2], [260.5, 55.1], [270.6, 51.6], [280.8, 48.9], [291.2, 46.9], [301.8, 45.6], [312.3, 45.0], [323.0, 45.2], [333.5, 46.1], [344.0, 47.8], [354.3, 50.2], [364.5, 53.3], [374.4, 57.1], [384.0, 61.6], [393.3, 66.7], [402.2, 72.5], [410.7, 78.9], [418.7, 85.8], [426.2, 93.3], [433.1, 101.3], [439.5, 109.8], [445.3, 118.7], [450.4, 128.0], [452.8, 132.8], [416.5, 149.7], [414.8, 146.2], [411.0, 139.3], [406.7, 132.8], [402.0, 126.5], [396.9, 120.6], [391.4, 115.1], [385.5, 110.0], [379.2, 105.3], [372.7, 101.0], [365.8, 97.2], [358.8, 93.9], [351.5, 91.1], [344.0, 88.8], [336.4, 87.1], [328.6, 85.8], [320.9, 85.2], [313.0, 85.0], [305.2, 85.4], [297.5, 86.4], [289.8, 87.9], [282.3, 89.9], [274.9, 92.4], [267.7, 95.5], [260.7, 99.0], [254.0, 103.1], [247.6, 107.6], [241.5, 112.5], [235.8, 117.8], [230.5, 123.5], [225.6, 129.6], [221.1, 136.0], [217.0, 142.7], [213.5, 149.7], [210.4, 156.9]], fill: [30, 30], grow: 1 },
    { arc: [315, 197, 70, 85, -84, 84], fill: [315, 112] },
  ],
  // VERMONT on the middle fold of the red ribbon; FREEDOM AND UNITY stay.
  vt: [{ erase: [[285, 293.4], [292, 292.2], [300, 291.6], [315, 291.2], [330, 291.6], [338, 292.4], [343, 293.4], [343, 300.5], [336, 299.6], [330, 298.8], [315, 298.8], [300, 298.8], [292, 300.3], [285, 301]], pick: '#ffffff', tol: 250, grow: 1.5, fill: '#c2091d' }],
  // VIRGINIA arched over Virtue's helmet.
  va: [
    { erase: [[223.7, 118.6], [229.6, 114.1], [235.7, 109.9], [242.1, 106.2], [248.8, 103.0], [255.7, 100.2], [262.7, 97.9], [269.9, 96.1], [277.2, 94.8], [284.6, 94.1], [292.0, 93.8], [299.4, 94.1], [306.8, 94.8], [314.1, 96.1], [321.3, 97.9], [328.3, 100.2], [335.2, 103.0], [341.9, 106.2], [348.3, 109.9], [354.4, 114.1], [360.3, 118.6], [365.8, 123.6], [352, 131], [338, 129], [320, 112], [300, 109.5], [285, 110], [265, 114], [256, 122], [236, 125]], tol: 40, grow: 0.8, fill: '#ffffff' },
  ],
  // THE SEAL OF THE STATE OF WASHINGTON round the portrait; 1889 stays.
  wa: [{ arc: [314, 185.5, 90.3, 117.5, -162.5, 162.5], fill: '#ffd520' }],
  // STATE OF WEST VIRGINIA on the red ribbon over the arms.
  wv: [{ span: [239, 70, 389, 112], of: '#ff3516', tol: 70 }],
  // WISCONSIN in white above the arms; 1848 stays.
  wi: [{ rect: [132, 18, 338, 68], fill: [50, 40] }],
  // GREAT SEAL OF THE STATE OF WYOMING round the seal on the bison.
  wy: [{ ring: [268.5, 169.5, 46.3, 55.6], fill: [268, 118] }],
  // GREAT SEAL OF THE STATE OF IDAHO round the seal (the star at its foot stays) and
  // STATE OF IDAHO on the red scroll below.
  id: [
    { arc: [253.5, 186.5, 66.6, 81.7, -171, 171], fill: { common: [236, 104, 36, 16] } },
    { span: [174, 292, 334, 340], of: { common: [230, 312, 8, 5] }, tol: 60 },
  ],
  // GREAT SEAL OF THE STATE OF FLORIDA round the seal; IN GOD WE TRUST stays.
  fl: [{ arc: [300, 200, 84.3, 96.8, -121.5, 121.5], fill: '#ffb900' }],
};
