// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/CrossPromotion.h"

std::function<bool()>& CrossPromotion::ShowOtherApps() {
  static std::function<bool()> f;
  return f;
}

std::function<TavObject*(TavObject*, float)>& CrossPromotion::MakeButton() {
  static std::function<TavObject*(TavObject*, float)> f;
  return f;
}
