// SPDX-License-Identifier: GPL-3.0-or-later
#include "physics/Star.h"

// Sets up a star whose colour cycles with its index: index 4 takes cell 1, so iColor is 2 and the
// picture starts at x 70.
void Star::Set(TavObject* pParent, int pStarIndex) {
  PhysicsObject::Set();
  Parent = pParent;
  CurrScale = 1;
  const int cell = pStarIndex % kColors;
  iColor = cell + 1;
  TavSprite* picture = NewObject<TavSprite>("Star: " + std::to_string(pStarIndex));
  picture->Set("MainSS", cell * kCellPitch, 0, kCellWidth, kCellHeight);
  AddChild(picture, 0, true);
  picture->SetScale(1);
  picture->SetXY(0, 0);
  mcStar = picture;
  name = "Star" + std::to_string(pStarIndex);
}

void Star::Destroy() {
  // The picture goes first and its reference is cleared, before the base class tears down the
  // node.
  if (TavSprite* picture = mcStar) RemoveChild(picture, true);
  mcStar = nullptr;
  PhysicsObject::Destroy();
}
