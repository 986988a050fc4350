// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/BonusGameButton.h"

#include "framework/global.h"

namespace {

struct BonusGame {
  const char* countCommand;  // what the player data answers with the states still to earn
  const char* setting;       // the per-player flag that remembers the announcement
  const char* name;
  float sectionX, sectionY;  // the game's tile on the sheet, in 1x pixels
};

constexpr float kTileWidth = 159, kTileHeight = 157;

// Capital Drop's flag keeps the game's working name.
BonusGame GameOf(int pGame) {
  switch (pGame) {
    case 1: return {"StatesNeededForMapIt", "UnlockedMapIt", "Map It", 0, 0};
    case 2: return {"StatesNeededForPileUp", "UnlockedPileUp", "Pile Up", 160, 0};
    case 3: return {"StatesNeededForPuzzler", "UnlockedPuzzler", "Puzzler", 0, 160};
    case 4: return {"StatesNeededForCapitalDrop", "UnlockedCapitalMatch", "Capital Drop", 160, 160};
    default: return {"", "", "", 0, 0};  // no count: open, with the first tile
  }
}

TavSprite* Picture(BonusGameButton* pOwner, const std::string& pObjectName, const std::string& pFile, float pX,
                   float pY, float pWidth, float pHeight, float pLayer) {
  TavSprite* s = NewObject<TavSprite>(pObjectName);
  s->ScaleFactor = global::ResScaleFactor(true, true);
  s->Set(pFile + global::ResPostfix(true, true), pX, pY, pWidth, pHeight);
  pOwner->AddChild(s, pLayer, true);
  // Scaled and placed once it is a child: adding reads the engine's scale back.
  s->SetScale(1);
  s->SetXY(0, 0);
  return s;
}

TavText* LockText(BonusGameButton* pOwner, const std::string& pObjectName, const std::string& pText, float pScale,
                  float pLineSpacing, float pX, float pY) {
  TavText* t = NewObject<TavText>(pObjectName);
  t->DropShadow(true);
  t->Set(pOwner, global::FontMain(), pText, "left", "center", 30);
  pOwner->AddChild(t, 2, true);
  t->SetColor(1, 1, 1);
  t->SetScale(pScale);
  t->SetLineSpacing(pLineSpacing);
  t->SetXY(pX, pY);
  return t;
}

}  // namespace

void BonusGameButton::Set(TavObject* pParent, int pGame) {
  Parent = pParent;
  iGame = pGame;
  TargetDelegate = this;
  const BonusGame game = GameOf(pGame);
  iStatesToEarn = 0;
  if (*game.countCommand && pParent)
    iStatesToEarn = global::ParseInt(pParent->Command(game.countCommand, "", "", "", ""), 0);
  sUnlockedBonusGame = game.setting;
  sGameName = game.name;

  mcButton = Picture(this, "BonusGameButton: Button", "BonusGameButtons", game.sectionX, game.sectionY, kTileWidth,
                     kTileHeight, 0);
  if (!IsLocked()) return;
  mcLock = Picture(this, "BonusGameButton: Locked", "BonusGameButtonLocked", -1, -1, -1, -1, 1);
  // Two lines beside the number: "Earn N" over "more states".
  const std::string earn = std::string("Earn\nmore state") + (iStatesToEarn >= 2 ? "s" : "");
  lblEarn = LockText(this, "BonusGameButton: lblEarn", earn, 0.24f, -0.06f, -32, -7);
  lblEarnNumber = LockText(this, "BonusGameButton: lblEarnNumber", std::to_string(iStatesToEarn), 0.48f, -0.08f, 16, 9);
}

void BonusGameButton::CheckEarned() {
  if (IsLocked() || sUnlockedBonusGame.empty()) return;
  TavObject* p = Parent;
  if (!p) return;
  // Asking sets the flag, so the announcement comes once per player.
  if (p->Command("PlayerSet", sUnlockedBonusGame, "", "", "") != "NO") return;
  p->Command("AddSpeech", "You've unlocked the " + sGameName + " bonus game!", "", "", "");
  AddTarget("StarShower,.25,linear", false);
}

float BonusGameButton::CurrWidth() {
  TavSprite* b = mcButton;
  return b ? b->CurrWidth() * CurrScaleX : 0;
}

float BonusGameButton::CurrHeight() {
  TavSprite* b = mcButton;
  return b ? b->CurrHeight() * CurrScaleY : 0;
}

void BonusGameButton::AddFocusTargets(std::vector<FocusTarget>& pTargets) {
  TavSprite* picture = mcButton;
  if (IsLocked() || !picture || !picture->VisibleFromParent || CurrAlpha <= 0.05f) return;
  pTargets.push_back({CurrX, CurrY, CurrWidth(), CurrHeight(), "BonusGame" + std::to_string(iGame)});
}

std::string BonusGameButton::TouchEvent(int pTouchID, int pType, float pX, float pY) {
  TavObject::TouchEvent(pTouchID, pType, pX, pY);
  // A hidden button (the screen hides them while a state flies in) is not there to be tapped;
  // a container hidden above it shows in its picture's flag.
  TavSprite* picture = mcButton;
  if (pType != 1 || IsLocked() || !CurrVisible || !VisibleFromParent || !picture || !picture->VisibleFromParent)
    return "";
  if (!global::TapInBox(pX, pY, CurrX, CurrY, CurrWidth(), CurrHeight())) return "";
  if (TavObject* p = Parent) p->Command("ButtonClick", "BonusGame" + std::to_string(iGame), "", "", "");
  return "";
}

std::string BonusGameButton::Command(const std::string& pCommand, const std::string& pParam1, const std::string&,
                                     const std::string&, const std::string&) {
  if (pCommand == "TargetCompleted" && pParam1 == "StarShower") {
    if (TavObject* p = Parent)
      p->Command("TargetCompleted",
                 "StarShower-" + global::FloatToString(CurrX) + "-" + global::FloatToString(CurrY), "", "", "");
  }
  return "";
}
