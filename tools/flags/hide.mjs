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
  me: [{ span: [250, 282, 346, 325], of: { common: [262, 300, 8, 8] }, tol: 60 }],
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
  or: [{ arc: [315, 1040, 965, 1021, -15, 15], fill: [30, 130] }],
  // SOUTH DAKOTA arched above the sun, and STATE OF SOUTH DAKOTA round the top of the
  // seal; THE MOUNT RUSHMORE STATE, GREAT SEAL and 1889 stay.
  sd: [
    { arc: [315, 197, 123.5, 147.5, -64, 64], fill: [30, 30] },
    { arc: [315, 197, 70, 85, -84, 84], fill: [315, 112] },
  ],
  // VERMONT on the middle fold of the red ribbon; FREEDOM AND UNITY stay.
  vt: [{ span: [286, 286, 336, 306], of: { common: [310, 292, 4, 3] }, tol: 70 }],
  // VIRGINIA arched over Virtue's helmet.
  va: [
    { arc: [292, 200, 92, 106.5, -38, 42], fill: [292, 125] },
    { arc: [292, 200, 90.3, 93, -14, 12], fill: [292, 125] },
  ],
  // THE SEAL OF THE STATE OF WASHINGTON round the portrait; 1889 stays.
  wa: [{ arc: [314, 185.5, 89.5, 117.5, -152, 152], fill: '#ffd520' }],
  // STATE OF WEST VIRGINIA on the red ribbon over the arms.
  wv: [{ span: [236, 74, 389, 112], of: { common: [300, 80, 8, 4] }, tol: 70 }],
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
