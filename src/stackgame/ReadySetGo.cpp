// SPDX-License-Identifier: GPL-3.0-or-later
#include "stackgame/ReadySetGo.h"

#include "framework/global.h"
#include "platform/Log.h"

namespace {

struct WordPicture {
  float x, y, width, height;  // the word's section of the sheet, in 1x pixels
  int rows;                   // where it ends: this many word-heights above the middle
};

// "Ready" ends one word-height above the middle, "Set" on it and "Go" one below, so the three
// stack up around the middle of the screen.
bool PictureOf(int pType, WordPicture& pOut) {
  switch (pType) {
    case 1: pOut = {0, 0, 403, 163, 1}; return true;
    case 2: pOut = {0, 165, 250, 170, 0}; return true;
    case 3: pOut = {0, 335, 236, 152, -1}; return true;
    default: return false;
  }
}

std::string Num(float pValue) { return global::FloatToString(pValue); }

}  // namespace

std::string ReadySetGo::Word(int pType) {
  switch (pType) {
    case 1: return "Ready";
    case 2: return "Set";
    case 3: return "Go";
    default: return "";
  }
}

void ReadySetGo::Set(TavObject* pParent, int pType) {
  PhysicsObject::Set();
  Parent = pParent;
  ObjectType = pType;
  TargetDelegate = this;
  WordPicture cell{};
  if (PictureOf(pType, cell)) {
    TavSprite* picture = NewObject<TavSprite>("ReadySetGo: " + std::to_string(pType));
    picture->ScaleFactor = global::ResScaleFactor(true, true);
    picture->Set("ReadySetGo" + global::ResPostfix(true, true), cell.x, cell.y, cell.width, cell.height);
    AddChild(picture, 0, true);
    // Scaled and placed once it is a child: adding reads the engine's scale back.
    picture->SetScale(1);
    picture->SetXY(0, 0);
    picture->TargetDelegate = this;
    mcObject = picture;
  } else {
    platform::Log("ReadySetGo Set - unknown word type " + std::to_string(pType));
  }
  SetName("ReadySetGo: ReadySetGo");
  if (mcObject) SetHeight(kBuiltHeight * global::ScreenScale(), true);
  SetPhysicsOff();
}

void ReadySetGo::Go() {
  TavSprite* picture = mcObject;
  WordPicture cell{};
  if (!picture || !PictureOf(ObjectType, cell) || picture->FullHeight() <= 0) {
    platform::Log("ReadySetGo Go - no word to show for type " + std::to_string(ObjectType));
    return;
  }
  const float s = global::ScreenScale();
  const float h = kWordScreenHeight * global::GameHeight();
  const float k = h / picture->FullHeight();
  const float y = global::Y(50) + static_cast<float>(cell.rows) * h;
  const std::string word = Word(ObjectType);
  if (TavObject* p = Parent) p->Command("sound", word, Num(kSoundVolume), "", "");
  SetName(word);

  SetHeight(kStartHeight * s, true);
  SetXYRot(global::X(50), y, 0);
  TargetDelegate = this;
  AddTarget("Expand,.75,linear,,," + Num(y) + "," + Num(k) + "," + Num(k), true);
  AddTarget("Drop,.5,linear,,," + Num(y), false);
  AddTarget("Pause,1,linear", false);
  AddTarget("Destroy,1,linear,,,,,,,0", false);
  picture->SetVisible(true, true);
}

float ReadySetGo::FullWidth() {
  TavSprite* p = mcObject;
  return p ? p->FullWidth() : 0;
}
float ReadySetGo::FullHeight() {
  TavSprite* p = mcObject;
  return p ? p->FullHeight() : 0;
}
float ReadySetGo::CurrWidth() {
  TavSprite* p = mcObject;
  return p ? p->CurrWidth() : 0;
}
float ReadySetGo::CurrHeight() {
  TavSprite* p = mcObject;
  return p ? p->CurrHeight() : 0;
}

std::string ReadySetGo::Command(const std::string& pCommand, const std::string& pParam1, const std::string&,
                                const std::string&, const std::string&) {
  if (pCommand != "TargetCompleted") return "";
  if (pParam1 == "Expand") {
    // From here on the engine places the word, so that the physics world can take it over.
    SetPhysicsOn();
  } else if (pParam1 == "Drop") {
    TavObject* p = Parent;
    if (p && ObjectType == 3) p->Command("sound", "Whoosh", "", "", "");
    // The screen may move the word into the physics world while it handles this.
    if (TavObject* screen = Parent) screen->Command("ReadySetGoDrop", std::to_string(ObjectType), "", "", "");
  } else if (pParam1 == "Destroy" || pParam1 == "DestroyMe") {
    DestroyMe = true;
  } else if (pParam1 == "DestroyFade") {
    AddTarget("DestroyMe," + Num(DestroyFadeSeconds()) + ",linear,,,,,,,0", true);
  }
  return "";
}
