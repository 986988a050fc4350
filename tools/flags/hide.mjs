// Where each flag that shows its state's name carries that name, and how it is hidden:
// shapes in 1x picture pixels (see covers.mjs) painted in the colour of whatever lies
// under the lettering, so that the flag still looks whole.
export const HIDE = {
};
