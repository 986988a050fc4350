// SPDX-License-Identifier: GPL-3.0-or-later
#include "players/OnScreenKeyboard.h"

#include <algorithm>
#include <cmath>

#include "framework/global.h"
#include "platform/Engine.h"

namespace {
// Share of the frame's width and height taken by its rim, where no key lies.
constexpr float kRimX = 0.07f, kRimY = 0.07f;
// Share of a grid cell that a key's plate fills; the rest keeps neighbouring keys apart.
constexpr float kKeyOfCell = 0.9f;
// Where the frame is tall (a slim phone) the keys grow taller than wide, up to this much, so
// a small finger hits them more easily.
constexpr float kTallestCell = 1.3f;
// The caption's line height against the key's height.
constexpr float kCaptionOfKey = 0.62f;
// A pressed key is drawn this much smaller and darker while lit.
constexpr float kPressedScale = 0.92f;
constexpr float kPressedShade = 0.7f;
}  // namespace

void OnScreenKeyboard::Set(TavObject* pParent, float pX, float pY, float pWidth, float pHeight) {
  Parent = pParent;
  fX = pX;
  fY = pY;
  fWidth = pWidth;
  fHeight = pHeight;

  TavSprite* frame = NewObject<TavSprite>("OnScreenKeyboard: Frame");
  frame->ScaleFactor = global::ResScaleFactor(false, true);
  frame->Set("CreatePlayerBox" + global::ResPostfix(false, true));
  AddChild(frame, 0, true);
  frame->SetXY(pX, pY);
  frame->SetWidth(pWidth, false);
  frame->SetHeight(pHeight, false);
  mcFrame = frame;

  // A grid of kColumns × kRows cells inside the rim, at least square where the frame allows, and
  // the block centred in the frame.
  const float innerW = pWidth * (1 - 2 * kRimX);
  const float innerH = pHeight * (1 - 2 * kRimY);
  const float cellW = innerW / kColumns;
  const float cellH = std::min(kTallestCell * cellW, innerH / kRows);
  const float left = pX - innerW / 2;
  const float top = pY + cellH * kRows / 2;
  const float keyH = kKeyOfCell * cellH;
  auto cellX = [&](float pColumn, float pSpan) { return left + cellW * (pColumn + pSpan / 2); };
  auto rowY = [&](int pRow) { return top - cellH * (static_cast<float>(pRow) + 0.5f); };
  auto keyW = [&](float pSpan) { return cellW * pSpan - (1 - kKeyOfCell) * cellW; };

  for (int i = 0; i < 26; ++i) {
    const std::string letter(1, static_cast<char>('A' + i));
    const int row = i / kColumns, column = i % kColumns;
    AddKey(letter, "KeyboardKey", letter, cellX(static_cast<float>(column), 1), rowY(row), keyW(1), keyH);
  }
  // The last letter row ends in a double-width Backspace; under it the space bar and "Done".
  AddKey("Backspace", "KeyboardKeyBack", "", cellX(5, 2), rowY(3), keyW(2), keyH);
  AddKey("Space", "KeyboardKeyWide", "space", cellX(0, 4), rowY(4), keyW(4), keyH);
  AddKey("Done", "KeyboardKeyDone", "Done", cellX(4, 3), rowY(4), keyW(3), keyH);
  Hide();
}

void OnScreenKeyboard::AddKey(const std::string& pValue, const std::string& pPicture, const std::string& pCaption,
                              float pX, float pY, float pWidth, float pHeight) {
  Key key;
  key.value = pValue;
  key.x = pX;
  key.y = pY;
  key.width = pWidth;
  key.height = pHeight;
  TavSprite* plate = NewObject<TavSprite>("OnScreenKeyboard: Key " + pValue);
  plate->ScaleFactor = global::ResScaleFactor(true, true);
  plate->Set(pPicture + global::ResPostfix(true, true));
  AddChild(plate, 1, true);
  plate->SetXY(pX, pY);
  plate->SetWidth(pWidth, false);
  plate->SetHeight(pHeight, false);
  key.mcPlate = plate;
  if (!pCaption.empty()) {
    TavText* caption = NewObject<TavText>("OnScreenKeyboard: Caption " + pValue);
    caption->DropShadow(true);
    caption->Set(this, global::FontMain(), pCaption, "center", "center", 10);
    AddChild(caption, 2, true);
    caption->SetColor(1, 1, 1);
    caption->SetScale(kCaptionOfKey * pHeight / TavText::kLineHeight);
    // The plate's shadow takes the bottom of the picture: the caption sits on the plate's middle.
    caption->SetXY(pX, pY + 0.03f * pHeight);
    key.lblCaption = caption;
  }
  aryKeys.push_back(key);
}

void OnScreenKeyboard::Show() {
  if (bShown) return;
  bShown = true;
  SetVisible(true, true);
  SetAlpha(0);
  FadeUp(0.2f, -1);
}

void OnScreenKeyboard::Hide() {
  bShown = false;
  SetVisible(false, true);
}

bool OnScreenKeyboard::Contains(float pX, float pY) const {
  return bShown && std::fabs(pX - fX) < fWidth / 2 && std::fabs(pY - fY) < fHeight / 2;
}

const OnScreenKeyboard::Key* OnScreenKeyboard::FindKey(const std::string& pValue) const {
  for (const Key& k : aryKeys)
    if (k.value == pValue) return &k;
  return nullptr;
}

std::string OnScreenKeyboard::TouchEvent(int pTouchID, int pType, float pX, float pY) {
  if (!Contains(pX, pY)) return "";
  if (pType == 1) {
    for (Key& k : aryKeys) {
      if (std::fabs(pX - k.x) < k.width / 2 && std::fabs(pY - k.y) < k.height / 2) {
        Press(k);
        break;
      }
    }
  }
  return "1";
}

void OnScreenKeyboard::Press(Key& pKey) {
  pKey.fLit = kPressSeconds;
  if (TavSprite* plate = pKey.mcPlate) {
    plate->SetColor(kPressedShade, kPressedShade, kPressedShade);
    plate->SetWidth(kPressedScale * pKey.width, false);
    plate->SetHeight(kPressedScale * pKey.height, false);
  }
  Command("sound", "ButtonClick", "0.8", "", "");
  TavObject* to = Delegate;
  if (!to) to = Parent;
  if (to) to->Command("KeyboardKey", pKey.value, "", "", "");
}

void OnScreenKeyboard::Update() {
  TavObject::Update();
  const float dt = platform::Engine::Get().GetTime().deltaTime;
  for (Key& k : aryKeys) {
    if (k.fLit <= 0) continue;
    k.fLit -= dt;
    if (k.fLit > 0) continue;
    if (TavSprite* plate = k.mcPlate) {
      plate->SetColor(1, 1, 1);
      plate->SetWidth(k.width, false);
      plate->SetHeight(k.height, false);
    }
  }
}
