// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/Main.h"

#include <algorithm>
#include <clocale>

#include "framework/global.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Resources.h"
#include "shell/BarPicture.h"
#include "platform/Texture.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "shell/KeyboardFocus.h"
#include "shell/ScreenPictures.h"

namespace {
std::vector<Main::ScreenEntry>& ExtraScreens() {
  static std::vector<Main::ScreenEntry> extra;
  return extra;
}
}  // namespace

std::string& Main::ScreenAfterSplash() {
  static std::string name = "Main Menu";
  return name;
}

Main* Main::Instance() {
  if (!platform::Engine::Exists()) return nullptr;
  platform::SceneObject* so = platform::Engine::Get().Find("Main");
  return so ? so->GetComponent<Main>() : nullptr;
}

void Main::RegisterScreen(ScreenEntry entry) {
  auto& extra = ExtraScreens();
  extra.erase(std::remove_if(extra.begin(), extra.end(),
                             [&](const ScreenEntry& e) { return e.screenName == entry.screenName; }),
              extra.end());
  extra.push_back(std::move(entry));
}

const Main::ScreenEntry* Main::FindScreen(const std::string& name) const {
  for (const ScreenEntry& e : ScreenTable())
    if (e.screenName == name) return &e;
  for (const ScreenEntry& e : ExtraScreens())
    if (e.screenName == name) return &e;
  return nullptr;
}

void Main::Start() {
  if (started_) return;
  started_ = true;
  platform::Engine& engine = platform::Engine::Get();
  // Every number is printed and parsed with a point, whatever the player's locale.
  std::setlocale(LC_NUMERIC, "C");
  VersionMajor = global::VersionMajor();
  VersionMinor = global::VersionMinor();
  VersionPatch = global::VersionPatch();
  engine.GetInput().SetMultiTouch(false);
  name = "Main";
  TargetDelegate = this;

  platform::Resources& res = engine.GetResources();
  oMaterialNormal = res.LoadMaterial("TavSpriteMaterial");
  oMaterialFadeUp = res.LoadMaterial("TavSpriteMaterialFadeUp");
  oMaterialFadeDown = res.LoadMaterial("TavSpriteMaterialFadeDown");

  SetXYRot(global::LetterBoxWidth(), global::LetterBoxHeight(), 0);
  UseLetterboxBlueAsBackground();
  if (global::GameWidth() < global::ScreenWidth()) {
    for (Ref<TavSprite>* bar : {&mcLetterBoxLeft, &mcLetterBoxRight}) {
      TavSprite* s = NewObject<TavSprite>("Main: Letterbox left");
      s->Set("BlueSquare");
      AddChild(s, 199, false);
      s->SetSpriteMaterial(oMaterialNormal, false);
      *bar = s;
    }
    SetLetterbox();
  }

  BuildServices();
  // The promotion loader "AA" is a root of its own beside the driver, made with the scene
  // (RegisterCrossPromotion, above the shell); the driver only remembers it.
  if (platform::SceneObject* so = engine.Find("AA")) mcAppAutomation = so->GetComponent<TavObject>();

  NewScreen("Quen Splash", "next", "", "");
}

// Whatever lies outside the game area is the letterbox blue: the bars of a screen that starts
// wide, and the bands a window gets when it is later widened or put in full screen (the
// renderer keeps the first frame and clears around it in the background colour).
void Main::UseLetterboxBlueAsBackground() {
  platform::Engine& engine = platform::Engine::Get();
  // The camera object may not have started yet: it is found by name, as it finds itself.
  platform::Camera* camera = engine.MainCamera();
  if (!camera)
    if (platform::SceneObject* cameraObject = engine.Find("Camera"))
      camera = cameraObject->GetComponent<platform::Camera>();
  const std::shared_ptr<platform::Texture> blue = engine.GetResources().LoadTexture("BlueSquare");
  if (!camera || !blue || blue->Width() <= 0 || blue->Height() <= 0) return;
  const std::uint32_t rgba = blue->PixelRgba(blue->Width() / 2, blue->Height() / 2);
  camera->background = {static_cast<float>((rgba >> 24) & 0xff) / 255.0f, static_cast<float>((rgba >> 16) & 0xff) / 255.0f,
                        static_cast<float>((rgba >> 8) & 0xff) / 255.0f, 1};
}

void Main::ShowPictureInBars(GameScreen* pScreen, const std::string& pPicture) {
  TavSprite* left = mcLetterBoxLeft;
  TavSprite* right = mcLetterBoxRight;
  if (!left || !right) return;
  if (pScreen && pScreen != CurrentScreen.Get()) return;
  if (pScreen == mcBarPictureScreen.Get() && pPicture == sBarPicture) return;
  std::shared_ptr<platform::Texture> leftPicture, rightPicture;
  if (auto known = aryBarPictures.find(pPicture); pScreen && known != aryBarPictures.end()) {
    leftPicture = known->second.first;
    rightPicture = known->second.second;
  } else if (pScreen && !pPicture.empty()) {
    // Read from the small variant when there is one: a 64-row texture needs no more, and it is
    // decoded quickly. It is let go again once the bars' textures are made.
    platform::Resources& res = platform::Engine::Get().GetResources();
    std::string base = pPicture;
    if (base.size() > 6 && base.compare(base.size() - 6, 6, "LowRes") == 0) base.resize(base.size() - 6);
    std::shared_ptr<platform::Texture> picture = platform::Texture::LoadPng(res.ImagePath(base + "LowRes"));
    if (!picture) picture = platform::Texture::LoadPng(res.ImagePath(base));
    if (picture) {
      const float sw = global::ScreenWidth(), sh = global::ScreenHeight(), gw = global::GameWidth();
      leftPicture = bars::MakeBarPicture(*picture, sw, sh, gw, true);
      rightPicture = bars::MakeBarPicture(*picture, sw, sh, gw, false);
      // Screens come back to the same few pictures: the last ones made are kept (a bar
      // picture is a few kilobytes).
      if (aryBarPictures.size() >= kBarPicturesKept) aryBarPictures.clear();
      if (leftPicture && rightPicture) aryBarPictures[pPicture] = {leftPicture, rightPicture};
    }
  }
  if (leftPicture && rightPicture) {
    left->Set(leftPicture);
    right->Set(rightPicture);
    mcBarPictureScreen = pScreen;
    sBarPicture = pPicture;
  } else {
    left->Set("BlueSquare");
    right->Set("BlueSquare");
    mcBarPictureScreen = nullptr;
    sBarPicture.clear();
  }
  for (TavSprite* bar : {left, right}) bar->SetSpriteMaterial(oMaterialNormal, false);
  SetLetterbox();
}

void Main::SetLetterbox() {
  TavSprite* left = mcLetterBoxLeft;
  TavSprite* right = mcLetterBoxRight;
  if (!left || !right) return;
  const float sw = global::ScreenWidth(), sh = global::ScreenHeight();
  const float w = (sw - global::GameWidth()) * 0.5f;
  const float y = sh * 0.5f - global::LetterBoxHeight();
  left->SetXYRot(w * 0.5f - global::LetterBoxWidth(), y, 0);
  right->SetXYRot(sw - w * 0.5f - global::LetterBoxWidth(), y, 0);
  for (TavSprite* bar : {left, right}) {
    bar->SetWidth(w, false);
    bar->SetHeight(sh, false);
  }
}

void Main::NewScreen(const std::string& pNewScreen, const std::string& pDirection, const std::string& pData1,
                     const std::string& pData2) {
  SetLetterbox();
  SetXYRot(global::LetterBoxWidth(), global::LetterBoxHeight(), 0);
  SaveNewScreenDirection = pDirection;
  SaveNewScreenData1 = pData1;
  SaveNewScreenData2 = pData2;
  CurrentScreenName = pNewScreen;
  ServicesNewScreen(pNewScreen);

  if (GameScreen* stale = PreviousScreen) stale->Destroy();
  PreviousScreen = nullptr;
  PreviousScreen = CurrentScreen.Get();
  CurrentScreen = nullptr;

  PrefetchScreenPictures(pNewScreen);
  const ScreenEntry* entry = FindScreen(pNewScreen);
  if (!entry) {
    platform::Log("Main NewScreen - no screen named \"" + pNewScreen + "\"");
  } else {
    GameScreen* screen = entry->create(entry->sceneObjectName);
    CurrentScreen = screen;
    screen->name = "Main: " + pNewScreen;
    screen->Parent = this;
    screen->Set(this, pData1, pData2, PhysicsWorld());
    // The states' atlas is kept from the first screen that makes it: the main menu, which every
    // screen returns to, and most games draw from it, and making it again would stall.
    if (screen->oStateAtlas) oStateAtlas = screen->oStateAtlas;
    AddChild(screen, 0, false);
    screen->SetXY(0, 0);
    ApplyMusic(entry->music, pData1);
  }

  GameScreen* current = CurrentScreen;
  if (PreviousScreen) {
    PreviousScreen->Exiting();
    TransitionTime = 0;
    if (current) current->SetAlpha(0);
    TransitionStart();
  } else if (current) {
    current->ScreenFadeUp();
    current->SetAlpha(1);
  }
}

void Main::ApplyMusic(Music music, const std::string& data1) {
  if (music == Music::OffWhenLearn) music = data1 == "Learn" ? Music::Off : Music::On;
  switch (music) {
    case Music::On:
      Command("sound", "Music", "On", "", "");
      bPlayingMusic = true;
      break;
    case Music::Off:
      Command("sound", "Music", "Off", "", "");
      bPlayingMusic = false;
      break;
    case Music::Unchanged:
    case Music::OffWhenLearn:
      bPlayingMusic = false;
      break;
  }
}

void Main::TransitionStart() {
  if (oMaterialFadeDown) oMaterialFadeDown->SetColor({1, 1, 1, 1});
  if (GameScreen* prev = PreviousScreen) prev->SetSpriteMaterial(oMaterialFadeDown, true);
  if (oMaterialFadeUp) oMaterialFadeUp->SetColor({1, 1, 1, 0});
  if (GameScreen* cur = CurrentScreen) cur->SetSpriteMaterial(oMaterialFadeUp, true);
  Transitioning = true;
}

void Main::Update() {
  CountPlayTime();
  // The driver's own timeline never advances: it only runs the cross-fade.
  if (!Transitioning) return;
  TransitionTime += platform::Engine::Get().GetTime().deltaTime;
  const float a = std::min(TransitionTime / kCrossFadeSeconds, 1.0f);
  if (oMaterialFadeDown) oMaterialFadeDown->SetColor({1, 1, 1, 1 - a});
  if (oMaterialFadeUp) oMaterialFadeUp->SetColor({1, 1, 1, a});
  if (GameScreen* prev = PreviousScreen) prev->SetAlpha(1 - a);
  if (GameScreen* cur = CurrentScreen) cur->SetAlpha(a);
  if (a >= 1) TransitionEnd();
}

void Main::TransitionEnd() {
  if (GameScreen* cur = CurrentScreen) cur->SetSpriteMaterial(oMaterialNormal, false);
  Transitioning = false;
  if (GameScreen* prev = PreviousScreen) prev->Destroy();
  PreviousScreen = nullptr;
  // A screen that showed no background picture of its own has plain bars.
  if (mcBarPictureScreen.Get() != CurrentScreen.Get()) ShowPictureInBars(nullptr, "");
  if (GameScreen* cur = CurrentScreen) cur->ScreenFadeUp();
  platform::Engine::Get().GetResources().UnloadUnused();
}

std::string Main::KeyboardEvent(const std::string& pKey) {
  if (GameScreen* cur = CurrentScreen; cur && cur->KeyboardEvent(pKey) == "handled") return "handled";
  if (KeyboardFocus* focus = mcKeyboardFocus) return focus->KeyboardEvent(pKey);
  return "";
}

std::string Main::TouchEvent(int pTouchID, int pType, float pX, float pY) {
  if (KeyboardFocus* focus = mcKeyboardFocus; focus && pTouchID != KeyboardFocus::kKeyboardTouchID && pType != 10)
    focus->TouchSeen();
  const float x = pX - global::LetterBoxWidth();
  const float y = pY - global::LetterBoxHeight();
  PhysicsTouchEvent(pTouchID, pType, x, y);
  if (GameScreen* cur = CurrentScreen) cur->TouchEvent(pTouchID, pType, x, y);
  return "";
}

TavObject* Main::GetObject() {
  TavObject* o = SaveObject;
  SaveObject = nullptr;
  return o;
}

std::string Main::GetKey(const std::string& pKey) { return Command("GetKey", pKey, "", "", ""); }

void Main::SetKey(const std::string& pKey, const std::string& pValue) { Command("SetKey", pKey, pValue, "", ""); }

std::string Main::RandomNumber(const std::string& pLow, const std::string& pHigh, const std::string& pInteger) {
  platform::Log("Main RandomNumber - USE GLOBAL FUNCTION INSTEAD!!!");
  const float low = global::ParseFloat(pLow), high = global::ParseFloat(pHigh);
  const double r = platform::Engine::Get().GetDevice().RandomRange(low, high);
  if (pInteger == "false" || pInteger == "NO") return global::FloatToString(static_cast<float>(r));
  return std::to_string(static_cast<long long>(r));
}

std::string Main::GetRandomFromList(const std::string& pList, const std::string& pDelim) {
  return global::GetRandomFromList(pList, pDelim);
}

void Main::PauseGame() {
  StopSounds();
  platform::Engine::Get().GetTime().timeScale = 0;
}

void Main::UnPauseGame() {
  RestoreSounds();
  platform::Engine::Get().GetTime().timeScale = 1;
}

void Windows8Handler::IsFullScreen(bool pIsFullScreen) {
  Main* m = Main::Instance();
  if (!m) return;
  if (pIsFullScreen)
    m->bHideSnapViewPaused = true;
  else
    m->bShowSnapViewPaused = true;
}
