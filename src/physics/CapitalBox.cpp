// SPDX-License-Identifier: GPL-3.0-or-later
#include "physics/CapitalBox.h"

#include <algorithm>

#include "framework/global.h"
#include "platform/SceneObject.h"

namespace {
// A state's capital is set as text over a box picture, at a scale chosen from its longest line.
// Set asks the parent for the name and the capital, breaks the capital with CapitalLines and only
// then calls TextScaleFromText, because the break decides how long the lines are. Later, Command
// hands finished steps to the base class and relays data, sound and random number requests to the
// parent.
constexpr int kShortLine = 6;       // lines shorter than this keep the largest text
constexpr float kLargestText = 0.4f;
constexpr float kShrinkPerCharacter = 0.026f;

// Characters, not bytes: a capital may hold letters outside the basic Latin range.
int Characters(const std::string& pText) {
  // In UTF-8 every byte after the first of a character has the top bits 10, so counting the other
  // bytes counts characters. An "é" is two bytes, C3 and A9, and only C3 is counted.
  return static_cast<int>(std::count_if(pText.begin(), pText.end(),
                                        [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}
}  // namespace

void CapitalBox::Set(TavObject* pParent, int pStateID) {
  PhysicsObject::Set();
  Parent = pParent;
  StateID = pStateID;
  TavSprite* picture = NewObject<TavSprite>("CapitalBox: CapitalBox");
  picture->ScaleFactor = global::ResScaleFactor(true, true);
  picture->Set("CapitalBox" + global::ResPostfix(true, true));
  AddChild(picture, 0, true);
  picture->SetScale(1);
  mcCapitalBox = picture;

  TavObject* p = Parent;
  const std::string id = std::to_string(pStateID);
  name = p ? p->Command("StateData", id, "name", "", "") : "";
  // Without a parent the capital is empty; its longest line is then 0 characters and the text gets
  // the largest scale.
  const std::string capital = CapitalLines(p ? p->Command("StateData", id, "capital", "", "") : "");

  TavText* text = NewObject<TavText>("CapitalBox: lblCapital");
  text->DropShadow(true);
  text->SetWordWrap(38);
  text->Set(this, "Impact", capital, "center", "center", 100);
  AddChild(text, 1, true);
  text->SetColor(1, 1, 1);
  text->SetXY(0, 0);
  fTextScale = TextScaleFromText(capital);
  text->SetScale(fTextScale);
  // The name stays level over the box while the box tumbles, so it never reads sideways.
  if (platform::SceneObject* so = text->Owner()) so->SetKeepUpright(true);
  lblCapital = text;

  SetScale(global::ScreenScale());
}

std::string CapitalBox::CapitalLines(const std::string& pCapital) {
  // Only the last blank is replaced, so there are two lines at most: "Salt Lake City" becomes
  // "Salt Lake" over "City", and "Boston" stays on one line.
  const std::size_t blank = pCapital.rfind(' ');
  if (blank == std::string::npos) return pCapital;
  return pCapital.substr(0, blank) + "\n" + pCapital.substr(blank + 1);
}

float CapitalBox::TextScaleFromText(const std::string& pText) {
  int longest = 0;
  const int lines = global::ListSize(pText, "\n");
  // The list positions count from 1, hence the loop's bounds.
  for (int i = 1; i <= lines; ++i) longest = std::max(longest, Characters(global::GetFromList(pText, i, "\n")));
  if (longest < kShortLine) return kLargestText;
  // The first step down comes at 6 characters: "Boston" gets 0.4 - 0.026 = 0.374. "Salt Lake" has
  // 9, four steps, so 0.4 - 0.104 = 0.296.
  return kLargestText - kShrinkPerCharacter * static_cast<float>(longest - (kShortLine - 1));
}

float CapitalBox::CurrWidth() {
  TavSprite* picture = mcCapitalBox;
  return picture ? picture->CurrWidth() * CurrScaleX : 0;
}

float CapitalBox::CurrHeight() {
  TavSprite* picture = mcCapitalBox;
  return picture ? picture->CurrHeight() * CurrScaleY : 0;
}

std::string CapitalBox::Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                                const std::string& pParam3, const std::string& pParam4) {
  if (pCommand == "TargetCompleted") return PhysicsObject::Command(pCommand, pParam1, pParam2, pParam3, pParam4);
  if (pCommand == "StateData" || pCommand == "sound" || pCommand == "RandomNumber") {
    TavObject* p = Parent;
    return p ? p->Command(pCommand, pParam1, pParam2, pParam3, pParam4) : "";
  }
  return "";
}
