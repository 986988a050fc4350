// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One of the four bonus-game buttons of the My States screen: the game's picture, locked under
// a padlock with the number of states still to earn until the player has earned enough,
// announcing the unlock once per player, and reporting a tap on an unlocked button as a click.
// Locked or unlocked is decided when the button is built.
#include <string>

#include "framework/TavSprite.h"
#include "framework/TavText.h"

class BonusGameButton : public TavObject {
 public:
  Ref<TavSprite> mcButton;
  Ref<TavSprite> mcLock;
  Ref<TavText> lblEarn, lblEarnNumber;
  int iGame = 0;           // 1 Map It, 2 Pile Up, 3 Puzzler, 4 Capital Drop
  void AddFocusTargets(std::vector<FocusTarget>& pTargets) override;
  int iStatesToEarn = 0;   // still to earn before the game unlocks; 0 or less: unlocked
  std::string sGameName;
  std::string sUnlockedBonusGame;  // the player's setting that remembers the announcement

  using TavObject::Set;
  void Set(TavObject* pParent, int pGame);
  // Announces the unlock the first time it finds the game open for this player.
  void CheckEarned();
  bool IsLocked() const { return iStatesToEarn > 0; }

  float CurrWidth() override;
  float CurrHeight() override;
  std::string TouchEvent(int pTouchID, int pType, float pX, float pY) override;
  std::string Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                      const std::string& pParam3, const std::string& pParam4) override;
  using TavObject::Command;
  const char* ClassName() const override { return "BonusGameButton"; }
};
