// SPDX-License-Identifier: GPL-3.0-or-later
// My States: choosing a state on the map, its banner and spoken facts, and its flight home.
#include "study/MyStates.h"

#include <algorithm>
#include <cmath>

#include "framework/SuperGlobal.h"
#include "physics/State.h"
#include "physics/TavPhysics.h"
#include "shell/Main.h"
#include "shell/TalkingState.h"
#include "study/BonusGameButton.h"
#include "study/MyStatesLayout.h"

using namespace mystates;

// Brings a chosen state from the map to the middle of the screen with its banner and spoken facts,
// and later sends it home. SelectState and FlyHome only store the two ends of a flight in the
// fFrom and fTo fields and raise a flag; SelectStep and FlyStep then move the state a little on
// each call. Both flights use the same fields and the same mcSelectedState, so they cannot
// overlap. ProcessingState goes up when a flight starts and down when it ends.
std::vector<std::string> MyStates::StateFacts(int pStateID) {
  const std::string name = Data(pStateID, "name");
  std::vector<std::string> facts = {
      "This is " + name + ".",
      "Its capital is " + Data(pStateID, "capital") + ".",
      "Its abbreviation is " + Data(pStateID, "abbrev") + ".",
      "Its nickname is \"" + Data(pStateID, "nickname") + "\".",
  };
  std::vector<int> neighbours;
  const std::string borders = Data(pStateID, "borderstates");
  for (int i = 1; i <= global::ListSize(borders, ","); ++i) {
    const int id = global::ParseInt(global::GetFromList(borders, i, ","), 0);
    // Only IDs from 1 to 50 count as neighbours; a state left with none gets no border fact.
    if (id >= 1 && id <= 50) neighbours.push_back(id);
  }
  if (!neighbours.empty()) {
    const int pick = static_cast<int>(SuperGlobal::RandomNumber(0, static_cast<float>(neighbours.size() - 1), true));
    // The clamp keeps the index inside the list whatever the random call gives: with three
    // neighbours it stays within 0 to 2.
    const int n = neighbours[static_cast<std::size_t>(std::clamp(pick, 0, static_cast<int>(neighbours.size()) - 1))];
    facts.push_back(name + " shares a border with " + Data(n, "name") + ".");
  }
  if (Data(pStateID, "bordercanada") == "YES") facts.push_back(name + " shares a border with Canada.");
  if (Data(pStateID, "bordercanadawater") == "YES")
    facts.push_back(name + " shares a border with Canada in the Great Lakes.");
  if (Data(pStateID, "bordermexico") == "YES") facts.push_back(name + " shares a border with Mexico.");
  return facts;
}

// The banner and its name are built on the first call only; later calls change the text and show
// them again. Both are left at alpha 0, and SelectStep fades them in.
void MyStates::ShowBanner(const std::string& pName) {
  const float s = global::ScreenScale();
  TavSprite* map = mcMap;
  if (!mcBanner) {
    BannerX = global::X(50);
    BannerY = (map ? map->CurrY : iMapY) + 20 * s;
    BannerWidth = global::Conv(510);
    BannerHeight = global::Conv(430);
    TavSprite* banner = NewObject<TavSprite>("MyStates: StateBanner");
    banner->Set("StateBanner" + global::ResPostfix(false, true), 0, 0, kBannerSectionWidth, kBannerSectionHeight);
    AddChild(banner, 100, true);
    banner->ScaleFactor = global::ResScaleFactor(false, true);
    banner->SetScale(1);
    banner->SetXY(BannerX, BannerY);
    banner->SetHeight(map ? map->CurrHeight() : BannerHeight, true);
    mcBanner = banner;

    // Measured after the banner has taken the map's height, so that the name keeps its place on
    // the artwork: at a height of 412 the scale is 1 and the name sits 66 below the banner's
    // centre.
    const float bannerScale = banner->CurrHeight() / kBannerSectionHeight;
    TavText* t = NewObject<TavText>("MyStates: State Name");
    t->DropShadow(true);
    t->Set(this, global::FontMain(), pName, "center", "center", 50);
    AddChild(t, 101, true);
    t->SetXY(global::X(50), BannerY - 66 * bannerScale);
    t->SetScale(0.48f * s);
    t->SetColor(1, 1, 1);
    t->SetMaxCharacters(50);
    lblStateName = t;
  }
  mcBanner->SetVisible(true, true);
  lblStateName->SetVisible(true, true);
  lblStateName->SetText(pName);
  SetBannerAlpha(0);
}

void MyStates::SetBannerAlpha(float pAlpha) {
  if (TavSprite* b = mcBanner) b->SetAlpha(pAlpha);
  if (TavText* t = lblStateName) t->SetAlpha(pAlpha);
}

// Callers pass 0 to 0.6, which the division stretches to the full range: 0.3 becomes 0.5.
void MyStates::SetMultiplierAlpha(float pAlpha) {
  if (TavText* t = lblMultiplier) t->SetAlpha(pAlpha / 0.6f);
}

// Swaps the speech for the state's facts and works out the flight to the middle; a null state is
// ignored. The movement itself is left to SelectStep.
void MyStates::SelectState(::State* pState) {
  if (!pState) return;
  PlaySound("SoftClick", ".8");
  TalkingState* talk = mcTalkingState;
  if (talk) {
    // Read before the speech is cleared, as UnSelectState rebuilds the old lines from this copy.
    SaveCurrentSpeech = talk->CurrentSpeech();
    talk->ClearSpeech(2.5f);
    talk->SetSpeechDuration(4.8f);
    for (const std::string& fact : StateFacts(pState->StateID)) talk->AddSpeech(fact);
  }
  if (Button* b = mcButtonFlashcard) b->Show();
  mcSelectedState = pState;
  StateSelected = true;
  ProcessingState = true;
  pState->SetZ(110, true);

  TavSprite* map = mcMap;
  const float mapHeight = map ? map->CurrHeight() : kMapSectionHeight * global::ScreenScale();
  const float mapY = map ? map->CurrY : iMapY;
  fFromX = pState->CurrX;
  fFromY = pState->CurrY;
  fFromRot = pState->CurrRot;
  fFromScale = pState->CurrScaleX;
  // The middle: fitted into a box over the map, upright, its picture centred above the banner's
  // centre. The anchor's offset from the picture's centre grows with the scale.
  const float oldScale = pState->CurrScaleX, oldRot = pState->CurrRot;
  fToScale = pState->ScaleToFitBox(0.68f * mapHeight, 0.5f * mapHeight);
  // The centre's offset has to be measured at the final scale and angle, so the state takes them
  // for a moment and then gets its old ones back before the flight starts.
  pState->SetScale(fToScale);
  pState->SetRot(0);
  const platform::Vec2 centre = pState->RealCenterOffset();
  pState->SetScale(oldScale);
  pState->SetRot(oldRot);
  fToRot = 0;
  fToX = global::X(50) + centre.x;
  fToY = mapY + 88 * global::ScreenScale() + centre.y;

  ShowBanner(Data(pState->StateID, "name"));
  fSelectStateTime = 0;
  fSelectStatePercent = 0;
  bProcessSelectState = true;
}

// Moves the state by one frame; if the state has gone, the flight is called off and the flags are
// lowered.
void MyStates::SelectStep(float pDeltaTime) {
  ::State* s = mcSelectedState;
  if (!s) {
    bProcessSelectState = false;
    ProcessingState = false;
    return;
  }
  fSelectStateTime += pDeltaTime;
  // The share of the flight done, held at 1 so that a long frame cannot carry the state past its
  // goal.
  float p = fSelectStateTime / kSelectSeconds;
  const bool done = p >= 1;
  if (done) p = 1;
  fSelectStatePercent = p;
  s->SetScale(Lerp(fFromScale, fToScale, p));
  // The extra p * 360 makes one full turn on the way. From 10 degrees to 0, halfway is 5 + 180 =
  // 185 and the end is 360, which the last step replaces with the plain fToRot.
  s->SetXYRot(Lerp(fFromX, fToX, p), Lerp(fFromY, fToY, p), Lerp(fFromRot, fToRot, p) + p * 360);
  SetBannerAlpha(p);
  SetMultiplierAlpha((1 - p) * 0.6f);
  if (done) {
    s->SetXYRot(fToX, fToY, fToRot);
    bProcessSelectState = false;
    ProcessingState = false;
    s->Blink();
  }
}

// Brings back the speech that SelectState saved and the default speech duration, then starts the
// flight home. Without a selected state nothing happens.
void MyStates::UnSelectState() {
  ::State* s = mcSelectedState;
  if (!s) return;
  PlaySound("SoftClick", ".8");
  if (Button* b = mcButtonFlashcard) b->Hide();
  if (TalkingState* talk = mcTalkingState) {
    talk->ClearSpeech();
    talk->SetSpeechDuration(TalkingState::kDefaultSpeechDuration);
    for (int i = 1; i <= global::ListSize(SaveCurrentSpeech, "|"); ++i)
      talk->AddSpeech(global::GetFromList(SaveCurrentSpeech, i, "|"));
  }
  FlyHome(s);
}

// Starts from wherever the state is now and ends at its stored map position. FlyStep moves
// mcSelectedState, so pState has to be that same state.
void MyStates::FlyHome(::State* pState) {
  fFromX = pState->CurrX;
  fFromY = pState->CurrY;
  fFromRot = pState->CurrRot;
  fFromScale = pState->CurrScaleX;
  fToX = pState->MapPositionX;
  fToY = pState->MapPositionY;
  fToRot = pState->MapPositionRot;
  fToScale = pState->MapPositionScale;
  fUnselectStateTime = 0;
  fUnselectStatePercent = 0;
  bProcessUnSelectState = true;
  ProcessingState = true;
}

void MyStates::FlyStep(float pDeltaTime) {
  ::State* s = mcSelectedState;
  if (!s) {
    bProcessUnSelectState = false;
    ProcessingState = false;
    return;
  }
  fUnselectStateTime += pDeltaTime;
  float t = fUnselectStateTime / kUnselectSeconds;
  const bool done = t > 1;
  if (done) t = 1;
  fUnselectStatePercent = t;
  s->SetScale(Lerp(fFromScale, fToScale, t));
  // The turn runs the other way from the one in SelectStep.
  s->SetXYRot(Lerp(fFromX, fToX, t), Lerp(fFromY, fToY, t), Lerp(fFromRot, fToRot, t) - 360 * t);
  // While bFlyingHandOver is set, the flight leaves the banner and the multiplier as they are.
  if (!bFlyingHandOver) {
    SetBannerAlpha(1 - t);
    SetMultiplierAlpha(0.6f * t);
  }
  if (done) FlyEnded();
}

// Clears the selection and brings the buttons back even when the state has gone; only the steps
// that need the state come after the null check.
void MyStates::FlyEnded() {
  ::State* s = mcSelectedState;
  bProcessUnSelectState = false;
  ProcessingState = false;
  StateSelected = false;
  bFlyingHandOver = false;
  mcSelectedState = nullptr;
  ShowButtonsAgain();
  if (TavSprite* b = mcBanner) b->SetVisible(false, true);
  if (TavText* t = lblStateName) t->SetVisible(false, true);
  if (!s) return;
  // The exact home values replace the angle left by the last step, which is 360 below the home
  // one.
  s->SetScale(s->MapPositionScale);
  s->SetXYRot(s->MapPositionX, s->MapPositionY, s->MapPositionRot);
  s->CancelEyeMovement();
  s->SetZ(static_cast<float>(s->StateID + 20), true);
  s->LookForward();
  s->Blink();
  PlaySound("SoftClick", ".8");
  StarSingle(s->CurrX, s->CurrY, 18, 0.5f);
}

// Only a hidden button restarts from alpha 0, so one already on show does not flicker. CheckEarned
// runs for each bonus button, whether or not it had been hidden.
void MyStates::ShowButtonsAgain() {
  for (Button* b : {mcButtonMainMenu.Get(), mcButtonPlayGame.Get()})
    if (b && b->IsHidden) {
      b->Show();
      b->SetAlpha(0);
      b->FadeUp(kFadeSeconds, -1);
    }
  for (BonusGameButton* b : aryBonusButtons) {
    if (!b) continue;
    if (!b->CurrVisible) {
      b->SetVisible(true, true);
      b->SetAlpha(1);
    }
    b->CheckEarned();
  }
}
