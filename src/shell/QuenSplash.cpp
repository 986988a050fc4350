// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/QuenSplash.h"

#include "shell/BackgroundImage.h"
#include "physics/State.h"
#include "physics/TavPhysics.h"
#include "framework/TavText.h"
#include "platform/Engine.h"
#include "shell/Main.h"
#include "shell/ScreenPictures.h"

const std::vector<std::string>& QuenSplash::FirstPictures() {
  static const std::vector<std::string> pictures = {"QuenSplash", "QuenSplashLowRes", "MainSS"};
  return pictures;
}

void QuenSplash::Set(TavObject* pParent, const std::string& pData1, const std::string& pData2,
                     TavPhysics* pPhysics) {
  Parent = pParent;
  mcPhysics = pPhysics;
  BackgroundImage* background = NewObject<BackgroundImage>("QuenSplash: BackgroundImage");
  background->Set("Quen Splash", false, true);
  AddChild(background, 0, true);
  mcBackground = background;
  TargetDelegate = this;
  AddTarget("StarFall,.1,linear", true);
  AddTarget("NextScreen,2.65,linear", false);
}

std::string QuenSplash::Command(const std::string& pCommand, const std::string& pParam1,
                                const std::string& pParam2, const std::string& pParam3,
                                const std::string& pParam4) {
  if (pCommand != "TargetCompleted") return "";
  if (pParam1 == "StarFall") {
    if (TavPhysics* physics = mcPhysics) physics->StarFall(0.75f, true, 3);
    // Once the splash is up, the fonts, the next screen's fixed pictures and the states' atlas are
    // made ready off the main thread, so that the next screen's first frame does not build them.
    // The first pictures the splash did not take (the variant for another screen size) are
    // let go rather than held decoded for the whole run.
    platform::Engine::Get().GetResources().DropPrefetched(FirstPictures());
    TavText::PrefetchFonts();
    PrefetchScreenPictures(Main::ScreenAfterSplash());
    ::State::PrefetchAtlas(Parent);
  } else if (pParam1 == "NextScreen") {
    if (TavObject* p = Parent) p->Command("NewScreen", Main::ScreenAfterSplash(), "", "", "");
  }
  return "";
}
