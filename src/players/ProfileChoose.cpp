// SPDX-License-Identifier: GPL-3.0-or-later
#include "players/ProfileChoose.h"

#include <cmath>

#include "framework/global.h"
#include "physics/TavPhysics.h"

// Only the background and the "Main Menu" button are made here. The header and the rows are queued
// as timed steps, which come back to Command as "TargetCompleted" and are built there one at a
// time.
void ProfileChoose::Set(TavObject* pParent, const std::string& pData1, const std::string& pData2,
                        TavPhysics* pPhysics) {
  Parent = pParent;
  TargetDelegate = this;
  if (pPhysics) pPhysics->mcOwner = this;
  // A row's slots stay null until its step has run, and the loops over the rows skip null slots.
  for (int r = 0; r < kRows; ++r) {
    aryButtons[r] = nullptr;
    aryStates[r] = nullptr;
  }

  BackgroundImage* background = NewObject<BackgroundImage>("ProfileChoose: Background");
  background->Set("Profile Choose", false, false);
  AddChild(background, 0, true);
  mcBackground = background;

  AddTarget("BuildHeader,0.02,linear", false);
  for (int r = 0; r < kRows; ++r) AddTarget("BuildButton-" + std::to_string(r) + ",0.02,linear", false);
  AddTarget("ScreenLoaded,0.52,linear", false);

  Button* mainMenu = NewObject<Button>("ProfileChoose: Button Main Menu");
  mainMenu->Set(this, "Main Menu", 6);
  mainMenu->Delegate = this;
  AddChild(mainMenu, 5, true);
  mainMenu->SetScale(global::Conv(1));
  mainMenu->SetXY(global::X(50), global::BottomMargin() + mainMenu->CurrHeight() * 0.5f + global::Conv(10));
  mcButtonMainMenu = mainMenu;
}

// Without a parent the answer is empty, which callers treat as no state and as a profile not yet
// created.
std::string ProfileChoose::Ask(const std::string& pCommand, const std::string& pParam1) {
  TavObject* p = Parent;
  return p ? p->Command(pCommand, pParam1, "", "", "") : "";
}

void ProfileChoose::BuildHeader() {
  PageHeader* header = NewObject<PageHeader>("ProfileChoose: PageHeader");
  header->Set("Choose Your Profile", false);
  AddChild(header, 1, true);
  header->SetXY(0, 0);
  // It shows with the screen's cross-fade.
  header->SetAlpha(0);
  mcPageHeader = header;
  // The cross-fade may already be under way when this step runs, so the header catches up with the
  // screen's present alpha.
  if (CurrAlpha > 0) header->SetAlpha(CurrAlpha);
}

void ProfileChoose::BuildButton(int pRow) {
  const int profile = ProfileOfRow(pRow);
  const std::string n = std::to_string(profile);
  // The seven rows share three quarters of the height: 1400 pixels give a pitch of 150.
  const float pitch = 0.75f * global::GameHeight() / kRows;

  Button* b = NewObject<Button>("ProfileChoose: Button " + n);
  b->IsProfile();
  b->Set(this, Ask("NameFromProfileNumber", n), profile == 0 ? 3 : 1);
  b->Delegate = this;
  // The click then reports the profile number instead of the caption, so a player's name can't be
  // mistaken for a command such as "Main Menu".
  b->SetValue(n);
  AddChild(b, 5, true);
  b->SetAlpha(0);
  b->SetWidth(0.9f * global::GameWidth(), true);
  // The width is set first; a button that comes out too tall is then limited to 90% of the pitch,
  // 135 of 150 pixels, which leaves a gap between rows.
  if (b->CurrHeight() > 0.9f * pitch) b->SetHeight(0.9f * pitch, true);
  // Row 3 on the centre line, three above and three below, on whole pixels.
  const float y = std::floor(global::Y(50) + static_cast<float>(3 - pRow) * pitch);
  b->SetXY(global::X(50), y);
  b->FadeUp(0.5f, -1);
  // Stored before the state is looked up, because a row without a state returns early and must
  // still take touches and alpha.
  aryButtons[pRow] = b;

  const int stateID = global::ParseInt(Ask("StateFromProfileNumber", n), 0);
  // An empty or unreadable answer parses to 0 and falls outside 1 to 50, so the row keeps its
  // plate alone.
  if (stateID < 1 || stateID > 50) return;
  ::State* state = NewObject<::State>("ProfileChoose: State " + n);
  state->Set(this, stateID);
  AddChild(state, 10, true);
  state->SetAlpha(0);
  state->SetScale(state->ScaleToFitBox(0.23f * b->CurrWidth(), b->CurrHeight() - global::Conv(10)));
  const platform::Vec2 centre = state->RealCenterOffset();
  // The picture's box is centred 37.5% of the button's width left of the middle. On a button 800
  // wide that is 300 pixels left, and the box of 184 reaches 392, just inside the edge at 400.
  state->SetXY(global::X(50) - 0.375f * b->CurrWidth() + centre.x, y + centre.y);
  state->FadeUp(0.5f, -1);
  aryStates[pRow] = state;
}

void ProfileChoose::SetAlpha(float pAlpha) {
  CurrAlpha = pAlpha;
  fRealAlpha = AlphaAdjust * pAlpha;
  for (TavObject* o : {static_cast<TavObject*>(mcBackground.Get()), static_cast<TavObject*>(mcButtonMainMenu.Get()),
                       static_cast<TavObject*>(mcPageHeader.Get())})
    if (o) o->SetAlphaFromParent(pAlpha);
  // The rows fade up on their own while the screen cross-fades in.
  if (!bScreenFadedUp) return;
  // Once the screen has faded up, the rows follow its alpha like the other parts.
  for (int r = 0; r < kRows; ++r) {
    if (Button* b = aryButtons[r]) b->SetAlphaFromParent(pAlpha);
    if (::State* s = aryStates[r]) s->SetAlphaFromParent(pAlpha);
  }
}

std::string ProfileChoose::TouchEvent(int pTouchID, int pType, float pX, float pY) {
  GameScreen::TouchEvent(pTouchID, pType, pX, pY);
  // Type 10 is the back key; it leaves the screen and isn't passed on to the buttons.
  if (pType == 10) {
    BackButtonPressed = true;
    NewScreen("Main Menu");
    return "";
  }
  // Each button built so far gets the touch and judges for itself whether it was hit; a press
  // returns through Command as "ButtonClick".
  for (int r = 0; r < kRows; ++r)
    if (Button* b = aryButtons[r]) b->TouchEvent(pTouchID, pType, pX, pY);
  if (Button* b = mcButtonMainMenu) b->TouchEvent(pTouchID, pType, pX, pY);
  return "";
}

// Takes the profile number as text. Any answer other than "YES" counts as a free profile.
void ProfileChoose::Choose(const std::string& pProfile) {
  TavObject* p = Parent;
  if (!p) return;
  if (pProfile == "0") {
    // The guest starts afresh every time: cleared and chosen in one commit.
    Ask("StartGuestProfile");
    p->Command("NewScreen", "My States", "next", "Profile Choose", "");
  } else if (Ask("ProfileCreated", pProfile) == "YES") {
    // The profile becomes current before the screen change is requested, so "My States" is asked
    // for with the right player in place.
    p->Command("SetCurrentProfile", pProfile, "", "", "");
    p->Command("NewScreen", "My States", "next", "Profile Choose", "");
  } else {
    // The free profile's number travels in the parameter that otherwise carries "Profile Choose",
    // telling the next screen which profile to fill.
    p->Command("NewScreen", "Create Player", "next", pProfile, "");
  }
}

std::string ProfileChoose::Command(const std::string& pCommand, const std::string& pParam1,
                                   const std::string& pParam2, const std::string& pParam3,
                                   const std::string& pParam4) {
  if (pCommand == "TargetCompleted") {
    const std::string& step = pParam1;
    if (step == "BuildHeader") BuildHeader();
    else if (step.rfind("BuildButton-", 0) == 0) BuildButton(global::ParseInt(step.substr(12), 0));
    else if (step == "ScreenLoaded") Ask("ScreenLoaded");
    return "";
  }
  if (pCommand == "ButtonClick") {
    // Row buttons send one digit, which goes to Choose; the size check keeps longer values and an
    // empty one out.
    if (pParam1.size() == 1 && std::string("0123456789").find(pParam1) != std::string::npos) Choose(pParam1);
    else if (pParam1 == "Main Menu") NewScreen("Main Menu");
    return "";
  }
  // These requests are handed up to the parent with all their parameters; for "sound" the parent's
  // answer is dropped.
  if (pCommand == "StateData" || pCommand == "sound" || pCommand == "RandomNumber") {
    TavObject* p = Parent;
    const std::string answer = p ? p->Command(pCommand, pParam1, pParam2, pParam3, pParam4) : "";
    return pCommand == "sound" ? "" : answer;
  }
  return "";
}

void ProfileChoose::Destroy() {
  GameScreen::Destroy();
  ClearTarget();
}
