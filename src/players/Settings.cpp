// SPDX-License-Identifier: GPL-3.0-or-later
#include "players/Settings.h"

#include <algorithm>
#include <vector>

#include "framework/global.h"
#include "physics/TavPhysics.h"

void Settings::Set(TavObject* pParent, const std::string& pData1, const std::string& pData2,
                   TavPhysics* pPhysics) {
  Parent = pParent;
  TargetDelegate = this;
  if (pPhysics) pPhysics->mcOwner = this;
  fWidth = global::GameHeight() * 2.0f / 3.0f;
  if (fWidth > global::GameWidth()) fWidth = 0.95f * global::GameWidth();
  CurrentProfile = global::ParseInt(Ask("GetCurrentProfile"), -1);

  BackgroundImage* background = NewObject<BackgroundImage>("Settings: Background");
  background->Set("Wood", false, true);
  AddChild(background, 0, true);
  mcBackground = background;

  for (const char* step : {"BuildHeader", "BuildButtonMusic", "BuildButtonSound", "BuildButtonReadAloud",
                           "BuildButtonOtherApps", "BuildButtonEditPlayers", "BuildButtonBack", "BuildButtonProgress"})
    AddTarget(std::string(step) + ",0.02,linear", false);
}

std::string Settings::Ask(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2) {
  TavObject* parent = Parent;
  return parent ? parent->Command(pCommand, pParam1, pParam2, "", "") : "";
}

void Settings::BuildHeader() {
  PageHeader* header = NewObject<PageHeader>("Settings: PageHeader");
  header->Set("Settings", false);
  AddChild(header, 2, true);
  header->SetXY(0, 0);
  // Made during the cross-fade, it takes the screen's alpha, which the fade then carries on.
  header->SetAlpha(CurrAlpha);
  mcPageHeader = header;
}

Button* Settings::BuildButton(const std::string& pCaption) {
  Button* b = NewObject<Button>("Settings: Button " + pCaption);
  b->Set(this, pCaption, 2);
  AddChild(b, 5, true);
  b->Delegate = this;
  b->SetWidth(fWidth, true);
  b->SetAlpha(0);
  b->FadeUp(0.5f, -1);
  return b;
}

// The switches and "Edit Players" stand in one column under the header; the small "Progress"
// button needs room of its own above "Back". Where the column would reach it, the column's
// buttons shrink together (keeping their shape) so that every button stays clear of the next.
void Settings::FitColumnAbove(Button* pProgress, float pGap) {
  Button* music = mcButtonMusic;
  Button* back = mcButtonBack;
  if (!music || !back) return;
  std::vector<TavObject*> column;
  for (TavObject* o : {static_cast<TavObject*>(music), static_cast<TavObject*>(mcButtonSound.Get()),
                       static_cast<TavObject*>(mcButtonReadAloud.Get()), static_cast<TavObject*>(mcButtonOtherApps.Get()),
                       static_cast<TavObject*>(mcButtonEditPlayers.Get())})
    if (o) column.push_back(o);
  const float top = music->CurrY + music->CurrHeight() / 2;
  const float backTop = back->CurrY + back->CurrHeight() / 2;
  const float room = top - backTop - pProgress->CurrHeight() - 2 * pGap;
  float heights = 0;
  for (TavObject* o : column) heights += o->CurrHeight();
  const float gaps = pGap * static_cast<float>(column.size() - 1);
  if (heights + gaps > room && heights > 0) {
    const float factor = std::max(0.5f, (room - gaps) / heights);
    for (TavObject* o : column) {
      // The "Other Apps" switch is measured by its picture, so it is scaled rather than sized.
      if (o == mcButtonOtherApps.Get()) o->SetScale(o->CurrScaleX * factor);
      else o->SetHeight(o->CurrHeight() * factor, true);
    }
  }
  float y = top;
  for (TavObject* o : column) {
    o->SetXY(global::X(50), y - o->CurrHeight() / 2);
    y -= o->CurrHeight() + pGap;
  }
  pProgress->SetXY(global::X(50), (y + pGap + backTop) / 2);
}

void Settings::UpdateSoundButtons() {
  if (Button* music = mcButtonMusic) {
    const std::string text = Ask("GetMusic") == "NO" ? "Music: OFF" : "Music: ON";
    music->SetText(text);
    music->SetValue(text);
  }
  if (Button* sound = mcButtonSound) {
    const std::string text = Ask("GetSound") == "NO" ? "Sounds: OFF" : "Sounds: ON";
    sound->SetText(text);
    sound->SetValue(text);
  }
  if (Button* read = mcButtonReadAloud) {
    const std::string text = Ask("GetReadAloud") == "NO" ? "Read Aloud: OFF" : "Read Aloud: ON";
    read->SetText(text);
    read->SetValue(text);
  }
}

std::string Settings::TouchEvent(int pTouchID, int pType, float pX, float pY) {
  GameScreen::TouchEvent(pTouchID, pType, pX, pY);
  if (pType == 10) {
    BackButtonPressed = true;
    NewScreen("Info");
    return "";
  }
  for (TavObject* b : {static_cast<TavObject*>(mcButtonMusic.Get()), static_cast<TavObject*>(mcButtonSound.Get()),
                       static_cast<TavObject*>(mcButtonReadAloud.Get()),
                       static_cast<TavObject*>(mcButtonOtherApps.Get()),
                       static_cast<TavObject*>(mcButtonEditPlayers.Get()), static_cast<TavObject*>(mcButtonBack.Get()),
                       static_cast<TavObject*>(mcButtonProgress.Get())})
    if (b) b->TouchEvent(pTouchID, pType, pX, pY);
  return "";
}

std::string Settings::Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                              const std::string& pParam3, const std::string& pParam4) {
  const float gap = global::Conv(20);
  if (pCommand == "TargetCompleted") {
    const std::string& step = pParam1;
    if (step == "BuildHeader") {
      BuildHeader();
    } else if (step == "BuildButtonMusic") {
      Button* b = BuildButton("Music: ON");
      PageHeader* header = mcPageHeader;
      const float headerHeight = header ? header->CurrHeight() : 0;
      b->SetXY(global::X(50), global::Y(100) - headerHeight - b->CurrHeight() / 2 - global::Conv(88));
      mcButtonMusic = b;
    } else if (step == "BuildButtonSound") {
      Button* b = BuildButton("Sounds: ON");
      if (Button* music = mcButtonMusic) b->SetXY(global::X(50), music->CurrY - music->CurrHeight() - gap);
      mcButtonSound = b;
      UpdateSoundButtons();
    } else if (step == "BuildButtonReadAloud") {
      Button* b = BuildButton("Read Aloud: ON");
      if (Button* sound = mcButtonSound) b->SetXY(global::X(50), sound->CurrY - sound->CurrHeight() - gap);
      mcButtonReadAloud = b;
      UpdateSoundButtons();
    } else if (step == "BuildButtonOtherApps") {
      AASettingsButton* toggle = NewObject<AASettingsButton>("Settings: Button Other Apps");
      // Its caption is sized by the screen height, the buttons' captions by the button width:
      // where the game area narrows the buttons, the caption narrows with them.
      const float narrowing = fWidth / (global::GameHeight() * 2.0f / 3.0f);
      toggle->Set(this, CurrentLanguage, "ButtonMain", fWidth, global::Conv(1.2f) * narrowing, -global::Conv(2), -1,
                  -1);
      AddChild(toggle, 5, true);
      if (Button* above = mcButtonReadAloud) toggle->SetXY(global::X(50), above->CurrY - above->CurrHeight() - gap);
      toggle->SetAlpha(0);
      toggle->FadeUp(0.5f, -1);
      mcButtonOtherApps = toggle;
    } else if (step == "BuildButtonEditPlayers") {
      Button* b = BuildButton("Edit Players");
      // It follows the switches at their own spacing, leaving the room above "Back" to the
      // grown-ups' "Progress" button.
      if (AASettingsButton* apps = mcButtonOtherApps)
        b->SetXY(global::X(50), apps->CurrY - apps->CurrHeight() - gap);
      mcButtonEditPlayers = b;
    } else if (step == "BuildButtonProgress") {
      // A smaller button in the room between "Edit Players" and "Back".
      Button* b = NewObject<Button>("Settings: Button Progress");
      b->Set(this, "Progress", 11);
      AddChild(b, 5, true);
      b->Delegate = this;
      b->SetHeight(global::Conv(54), true);
      FitColumnAbove(b, gap);
      b->SetAlpha(0);
      b->FadeUp(0.5f, -1);
      mcButtonProgress = b;
      HoldToOpen* gate = NewObject<HoldToOpen>("Settings: Progress Gate");
      gate->Set(this, b);
      AddChild(gate, 8, true);
      gate->SetXY(0, 0);
      mcProgressGate = gate;
    } else if (step == "BuildButtonBack") {
      Button* b = BuildButton("Back");
      b->SetHeight(global::Conv(92), true);
      b->SetWidth(fWidth, true);
      b->SetXY(global::X(50), global::BottomMargin() + b->CurrHeight() / 2 + global::Conv(10));
      mcButtonBack = b;
      // On a short screen the column of switches runs down to "Back": "Edit Players" then
      // sits halfway between the last switch and "Back" instead of under it.
      Button* edit = mcButtonEditPlayers;
      AASettingsButton* apps = mcButtonOtherApps;
      const float backTop = b->CurrY + b->CurrHeight() / 2;
      if (edit && apps && edit->CurrY - edit->CurrHeight() / 2 < backTop + gap)
        edit->SetXY(global::X(50), (apps->CurrY - apps->CurrHeight() / 2 + backTop) / 2);
    }
    return "";
  }
  if (pParam1 == "Progress" && mcProgressGate) {
    // Held for 2.8 s the button opens the screen; let go or slid off sooner it shows the hint.
    if (pCommand == "ButtonClick") mcProgressGate->Begin();
    else if (pCommand == "ButtonRelease" || pCommand == "MoveOutside") mcProgressGate->End();
    else if (pCommand == "HoldOpened") NewScreen("Progress");
    if (pCommand != "ButtonClick") return "";
  }
  if (pCommand == "ButtonClick") {
    const std::string& value = pParam1;
    if (value == "Music: ON") {
      // The music stops at once rather than fading: the player asked for silence.
      if (TavObject* parent = Parent) parent->Command("sound", "Music", "Off", "Immediate", "");
      Ask("SetMusic", "NO");
      UpdateSoundButtons();
    } else if (value == "Music: OFF") {
      Ask("SetMusic", "YES");
      Ask("sound", "Music", "On");
      UpdateSoundButtons();
    } else if (value == "Sounds: ON") {
      Ask("SetSound", "NO");
      UpdateSoundButtons();
    } else if (value == "Sounds: OFF") {
      Ask("SetSound", "YES");
      UpdateSoundButtons();
    } else if (value == "Read Aloud: ON") {
      Ask("sound", "Speak", "");  // silence at once
      Ask("SetReadAloud", "NO");
      UpdateSoundButtons();
    } else if (value == "Read Aloud: OFF") {
      Ask("SetReadAloud", "YES");
      UpdateSoundButtons();
    } else if (value == "Edit Players") {
      NewScreen("Edit Players");
    } else if (value == "Back") {
      NewScreen("Info");
    }
    return "";
  }
  if (pCommand == "StateData" || pCommand == "sound" || pCommand == "RandomNumber" || pCommand == "GetKey" ||
      pCommand == "SetKey" || pCommand == "GetCurrentProfile" || pCommand == "StateFromProfileNumber")
    return Parent ? Parent->Command(pCommand, pParam1, pParam2, pParam3, pParam4) : "";
  return "";
}

void Settings::Destroy() {
  GameScreen::Destroy();
  ClearTarget();
}
