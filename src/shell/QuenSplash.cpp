#include "shell/QuenSplash.h"

#include "framework/global.h"
#include "shell/Main.h"

void QuenSplash::Set(TavObject* pParent, const std::string& pData1, const std::string& pData2,
                     TavPhysics* pPhysics) {
  Parent = pParent;
  // The splash picture fills the game area: full height, squeezed to the game's width.
  TavSprite* background = NewObject<TavSprite>("QuenSplash: BackgroundImage");
  background->Set("QuenSplash");
  AddChild(background, 0, true);
  background->SetXY(global::GameWidth() * 0.5f, global::ScreenHeight() * 0.5f);
  if (background->RealWidth > 0 && background->RealHeight > 0) {
    background->SetHeight(global::ScreenHeight(), false);
    background->SetWidth(global::GameWidth(), false);
  }
  mcBackground = background;
  TargetDelegate = this;
  AddTarget("StarFall,.1,linear", true);
  AddTarget("NextScreen,2.65,linear", false);
}

std::string QuenSplash::Command(const std::string& pCommand, const std::string& pParam1,
                                const std::string& pParam2, const std::string& pParam3,
                                const std::string& pParam4) {
  if (pCommand != "TargetCompleted") return "";
  if (pParam1 == "NextScreen") {
    if (TavObject* p = Parent) p->Command("NewScreen", Main::ScreenAfterSplash(), "", "", "");
  }
  return "";
}
