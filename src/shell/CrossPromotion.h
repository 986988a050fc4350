// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The promotion feature as the shell sees it. The promotion (promotion/) sits above the shell,
// so the shell reaches it through these two entries, which the game fills in when it builds
// the scene (RegisterCrossPromotion); left empty, the main menu shows no promotion button.
#include <functional>

class TavObject;

struct CrossPromotion {
  // Whether the player lets the promotion show ("OtherAppsShow" is not "NO").
  static std::function<bool()>& ShowOtherApps();
  // Makes the main menu's picture button (not yet added to the parent), pWidth in design
  // pixels; it tells the parent "AAButtonTap" when tapped and "AAButtonShown" when its
  // picture appears.
  static std::function<TavObject*(TavObject* pParent, float pWidth)>& MakeButton();
};
