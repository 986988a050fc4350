// SPDX-License-Identifier: GPL-3.0-or-later
// The promotion pieces the shell asks for by name: the daily loader and the main menu's button.
// They are made here, above every layer, because promotion/ itself stands on the shell.
#include "promotion/AAButton.h"
#include "promotion/AppAutomation.h"
#include "shell/Main.h"

TavObject* Main::NewPromotionLoader() { return NewObject<AppAutomation>(AppAutomation::kObjectName); }

bool Main::PromotionShown() { return AppAutomation::ShowOtherApps(); }

TavObject* Main::NewPromotionButton(TavObject* pParent, float pWidth) {
  AAButton* button = NewObject<AAButton>("MainMenu: CrossPromote");
  button->Set(pParent, pWidth);
  return button;
}
