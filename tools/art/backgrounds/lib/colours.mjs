// Colours of the background posters. The shared game palette supplies the accents
// (red, white, blue, ink); the landscape colours below are the posters' own, kept a little
// softer than the interface so that characters and buttons stand out in front of them.
export const ink = '#1d2540';
export const red = '#e03a3e';
export const blue = '#2f5fb3';
export const white = '#ffffff';
