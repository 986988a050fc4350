// SPDX-License-Identifier: GPL-3.0-or-later
#include "players/CreatePlayer.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "framework/SuperGlobal.h"
#include "framework/global.h"
#include "physics/TavPhysics.h"
#include "platform/Engine.h"

namespace {
constexpr float kStepDegrees = 15;   // the angle between neighbouring states on the drum
constexpr float kTapSlop = 12;       // a finger that moved less than this (1024-high pixels) tapped
constexpr float kRowHeight = 107;    // a row of the wheel at its centre (1024-high pixels)
constexpr float kClickFraction = 0.02f;  // one state's turn of the drum, as a share of its travel
constexpr float kNameHeightOfPlate = 0.57f;  // the typed name's letters against the plate's height
constexpr float kLabelInkOfLine = 0.75f;     // a one-line caption's ink against its line height
constexpr float kLabelMargin = 3;            // 1024-high pixels kept free above and below the label
}  // namespace

void CreatePlayer::Set(TavObject* pParent, const std::string& pData1, const std::string& pData2,
                       TavPhysics* pPhysics) {
  Parent = pParent;
  TargetDelegate = this;
  if (pPhysics) pPhysics->mcOwner = this;
  for (int i = 0; i < kNumStatesMax; ++i) {
    aryStates[i] = nullptr;
    aryStateNames[i] = nullptr;
    aryShown[i] = false;
  }
  sPlayerName = "";
  ChoseAvatar = false;
  fScrollPercentSave = 0;
  pi = 3.141593f;
  bFirstTime = true;
  StateSelected = -1;
  kNumStates = kNumStatesMax;
  ProfileID = global::ParseInt(pData1, -1);

  BackgroundImage* background = NewObject<BackgroundImage>("CreatePlayer: Background");
  background->Set("Create Player", false, false);
  AddChild(background, 0, true);
  mcBackground = background;

  for (const char* step : {"BuildHeader", "BuildPlayerName", "BuildButtonCancel", "BuildChooseState", "BuildStateBox"})
    AddTarget(std::string(step) + ",0.02,linear", false);
  for (int i = 0; i < kNumStates; ++i) AddTarget("BuildState-" + std::to_string(i) + ",0.02,linear", false);
  fPercent = 0;
  ShowStates(fPercent);
  bLoaded = true;
}

void CreatePlayer::BuildHeader() {
  PageHeader* header = NewObject<PageHeader>("CreatePlayer: PageHeader");
  header->Set("New Player", false);
  AddChild(header, 1, true);
  header->SetXY(0, 0);
  // It shows with the screen's cross-fade.
  header->SetAlpha(0);
  if (CurrAlpha > 0) header->SetAlpha(CurrAlpha);
  mcPageHeader = header;
}

void CreatePlayer::BuildPlayerName() {
  Button* plate = NewObject<Button>("CreatePlayer: PlayerName");
  plate->Set(this, "", 1);
  plate->SetValue("Name");
  plate->Delegate = this;
  AddChild(plate, 5, true);
  plate->SetAlpha(0);
  plate->SetWidth(0.9f * global::GameWidth(), true);
  plate->SetXY(global::X(50), global::Y(85));
  plate->FadeUp(0.5f, -1);
  mcPlayerName = plate;

  NameField* field = NewObject<NameField>("CreatePlayer: NameField");
  field->Set(this, "PlayerName");
  AddChild(field, 6, true);
  mcNameField = field;
}

void CreatePlayer::BuildButtonCancel() {
  Button* cancel = NewObject<Button>("CreatePlayer: Button Cancel");
  cancel->Set(this, "Cancel", 7);
  cancel->Delegate = this;
  AddChild(cancel, 5, true);
  cancel->SetAlpha(0);
  cancel->SetWidth(0.28f * global::GameWidth(), true);
  cancel->SetXY(global::X(0) + cancel->CurrWidth() * 0.5f + global::Conv(8),
                global::BottomMargin() + global::Y(0) + cancel->CurrHeight() * 0.5f + global::Conv(8));
  if (CurrAlpha > 0) cancel->SetAlpha(CurrAlpha);
  mcButtonCancel = cancel;
}

void CreatePlayer::BuildChooseState() {
  Button* cancel = mcButtonCancel;
  Button* plate = mcPlayerName;
  if (!cancel || !plate) return;
  fCancelTop = cancel->CurrY + cancel->CurrHeight() * 0.5f;
  fDistFromCancelToPlayerName = plate->CurrY - plate->CurrHeight() * 0.5f - fCancelTop;
  const float d = fDistFromCancelToPlayerName;
  StateBoxHeight = 0.9f * d;
  StateBoxY = StateCenterY = fCancelTop + d / 2;
  StateBoxTop = StateBoxY + 0.45f * d;
  StateBoxBottom = StateBoxY - 0.45f * d;
  bBandBuilt = true;

  TavText* label = NewObject<TavText>("CreatePlayer: ChooseState");
  label->DropShadow(true);
  label->Set(this, global::FontMain(), "Choose a State", "center", "center", 1000);
  AddChild(label, 10, true);
  label->SetColor(1, 1, 1);
  label->SetScale(global::Conv(0.5f));
  label->SetMaxCharacters(50);
  label->SetAlpha(0);
  // The label stands in the gap between the name plate and the wheel's frame, clear of the
  // frame's rim; where that gap is too low for it the frame's top comes down.
  const float plateBottom = plate->CurrY - plate->CurrHeight() * 0.5f;
  const float inkHeight = kLabelInkOfLine * label->TextHeight();
  const float needed = inkHeight + 2 * global::Conv(kLabelMargin);
  if (plateBottom - StateBoxTop < needed) {
    StateBoxTop = plateBottom - needed;
    StateBoxHeight = StateBoxTop - StateBoxBottom;
    StateBoxY = StateCenterY = (StateBoxTop + StateBoxBottom) / 2;
  }
  label->SetXY(global::X(50), (plateBottom + StateBoxTop) / 2);
  label->FadeUp(0.5f, -1);
  lblChooseState = label;
  MakeScroller();
}

void CreatePlayer::BuildStateBox() {
  Button* plate = mcPlayerName;
  TavSprite* box = NewObject<TavSprite>("CreatePlayer: StateBox");
  box->ScaleFactor = global::ResScaleFactor(false, true);
  box->Set("CreatePlayerBox" + global::ResPostfix(false, true));
  AddChild(box, 4, true);
  box->SetAlpha(0);
  box->SetXY(global::X(50), StateBoxY);
  box->SetWidth(plate ? plate->CurrWidth() : 0.9f * global::GameWidth(), false);
  box->SetHeight(StateBoxHeight, false);
  box->FadeUp(0.5f, -1);
  mcStateBox = box;
  StateCenterX = global::X(50) - 0.25f * box->CurrWidth();
  StateNameCenterX = global::X(50) - 0.1f * box->CurrWidth();
}

void CreatePlayer::BuildState(int pIndex) {
  if (pIndex < 0 || pIndex >= kNumStates) return;
  StateNameOffsetY = -2;
  ::State* state = NewObject<::State>("CreatePlayer: State " + std::to_string(pIndex + 1));
  state->Set(this, pIndex + 1, false);
  AddChild(state, 6, true);
  state->SetAlpha(0);
  state->SetVisible(false, true);
  aryStates[pIndex] = state;

  TavObject* p = Parent;
  const std::string stateName = p ? p->Command("StateData", std::to_string(pIndex + 1), "name", "", "") : "";
  TavText* label = NewObject<TavText>("CreatePlayer: StateName " + std::to_string(pIndex + 1));
  label->Set(this, global::FontMain(), stateName, "left", "center", 20);
  AddChild(label, 7, true);
  label->SetColor(1, 1, 1);
  label->SetAlpha(0);
  label->SetVisible(false, true);
  aryStateNames[pIndex] = label;
}

void CreatePlayer::MakeScroller() {
  // The drum turns only once the screen is in and its band is known.
  if (oScroll || !bScreenFadedUp || !bBandBuilt) return;
  TavScroll* scroll = NewObject<TavScroll>("CreatePlayer: Scroll");
  scroll->Set(false, static_cast<int>(StateBoxHeight), static_cast<int>(global::Conv(4600)));
  scroll->Delegate = this;
  AddChild(scroll, 0, true);
  oScroll = scroll;
}

void CreatePlayer::ScreenFadeUp() {
  GameScreen::ScreenFadeUp();
  MakeScroller();
}

void CreatePlayer::Exiting() {
  GameScreen::Exiting();
  if (NameField* field = mcNameField) field->Unfocus();
}

void CreatePlayer::Update() {
  GameScreen::Update();
  TextFieldPass();
  ShowHideKeyboard();
  ShowHideDoneButton();
  ShowStates(fPercent);
}

void CreatePlayer::ShowHideKeyboard() {
  // A key pressed on a real keyboard after the tap means the child has one: it takes over.
  if (bKeyboardWanted && platform::Engine::Get().GetInput().KeysPressed() != iKeysPressedAtTap) bKeyboardWanted = false;
  const bool show = bKeyboardWanted && bTextFieldHasFocus && !bExiting;
  // "Choose a State" is about the wheel, which the keyboard covers meanwhile.
  if (TavText* label = lblChooseState; label && label->CurrVisible == show) label->SetVisible(!show, true);
  if (!show) {
    if (OnScreenKeyboard* keyboard = mcKeyboard) keyboard->Hide();
    return;
  }
  if (!mcKeyboard) {
    TavSprite* box = mcStateBox;
    if (!box) return;
    OnScreenKeyboard* keyboard = NewObject<OnScreenKeyboard>("CreatePlayer: Keyboard");
    // In front of the wheel and its label, over the wheel's frame.
    AddChild(keyboard, 20, true);
    keyboard->SetXY(0, 0);
    keyboard->Set(this, box->CurrX, box->CurrY, box->CurrWidth(), box->CurrHeight());
    keyboard->Delegate = this;
    mcKeyboard = keyboard;
  }
  mcKeyboard->Show();
}

void CreatePlayer::KeyboardKey(const std::string& pValue) {
  if (pValue == "Done") {
    bKeyboardWanted = false;
    if (NameField* field = mcNameField) field->Unfocus();
    return;
  }
  if (pValue == "Backspace") {
    sPlayerName = NameField::WithoutLastCharacter(sPlayerName);
    return;
  }
  if (NameField::CountCharacters(sPlayerName) >= kMaxNameCharacters) return;
  if (pValue == "Space") {
    sPlayerName += " ";
    return;
  }
  if (pValue.size() != 1 || !std::isalpha(static_cast<unsigned char>(pValue[0]))) return;
  // The keys show capitals; a name reads "Anna Lee": a capital to begin each word.
  const bool wordStart = sPlayerName.empty() || sPlayerName.back() == ' ';
  const unsigned char c = static_cast<unsigned char>(pValue[0]);
  sPlayerName += static_cast<char>(wordStart ? std::toupper(c) : std::tolower(c));
}

void CreatePlayer::TextFieldPass() {
  Button* plate = mcPlayerName;
  NameField* field = mcNameField;
  if (!plate || !field) return;
  sPlayerName = NameField::FirstCharacters(sPlayerName, kMaxNameCharacters);
  if (bForceTextFieldFocus) {
    bForceTextFieldFocus = false;
    if (!bExiting) field->Focus();
  }
  // On tall, narrow screens the plate is shorter than the artwork's proportions assume, so the
  // letters keep the share of the plate they have on a 3:4 screen.
  const float fontSize = std::floor(std::min(global::Conv(70), kNameHeightOfPlate * plate->CurrHeight()));
  sPlayerName = field->Pass(sPlayerName, plate->CurrX, plate->CurrY, 0.9f * plate->CurrWidth(),
                            0.9f * plate->CurrHeight(), fontSize, CurrAlpha);
  // The name stays within its length even in the frame it was typed.
  sPlayerName = NameField::FirstCharacters(sPlayerName, kMaxNameCharacters);
  bTextFieldHasFocus = field->FocusedControl() == "PlayerName";
}

void CreatePlayer::ShowHideDoneButton() {
  if (Button* plate = mcPlayerName) {
    const std::string prompt = bTextFieldHasFocus || !sPlayerName.empty()
                                   ? ""
                                   : SuperGlobal::UserAction() + " to Enter Name";
    if (plate->GetText() != prompt) plate->SetText(prompt);
  }
  const bool ready = !sPlayerName.empty() && ChoseAvatar;
  if (ready && !mcButtonSave) {
    Button* save = NewObject<Button>("CreatePlayer: Button Save");
    save->Set(this, "Save", 7);
    save->Delegate = this;
    AddChild(save, 5, true);
    save->SetWidth(0.28f * global::GameWidth(), true);
    save->SetXY(global::X(50), global::BottomMargin() + global::Y(0) + save->CurrHeight() * 0.5f + global::Conv(8));
    save->Hide();
    mcButtonSave = save;
  }
  if (Button* save = mcButtonSave) {
    if (ready && save->IsHidden) save->Show();
    else if (!ready && !save->IsHidden) save->Hide();
  }
}

void CreatePlayer::ShowStates(float pPercent) {
  const float R = StateBoxHeight / 1.9f;
  const float m = pPercent / 2;
  const float g = global::Conv(150);
  const float screenScale = global::ScreenScale();
  bool highlightShown = false;
  bool drawn[kNumStatesMax] = {};
  const int first = static_cast<int>(std::floor(m)) - 6;
  // The drum is a closed ring: past Wyoming comes Alabama again, so it is full at both ends.
  for (int row = first; row <= first + 11; ++row) {
    const int i = ((row % kNumStates) + kNumStates) % kNumStates;
    ::State* state = aryStates[i];
    TavText* label = aryStateNames[i];
    if (!state || !label) continue;
    const float theta = std::clamp(kStepDegrees * (static_cast<float>(row) - m), -90.0f, 90.0f) * pi / 180;
    const float k = 1 - std::fabs(std::sin(theta));
    const float s = k * screenScale;
    state->SetScale(state->ScaleToFitBox(std::floor(187 * s), std::floor(107 * s)));
    label->SetScale(0.6f * s);
    const float y = StateCenterY - R * std::sin(theta);
    // Rows past the frame's inner edge would lie faint across its rim: leave them out.
    if (std::fabs(y - StateBoxY) >= kDrumInnerHalfHeight * StateBoxHeight) continue;
    const float pull = g * (1 - std::cos(theta));
    const platform::Vec2 centre = state->RealCenterOffset();
    state->SetXY(StateCenterX - pull + centre.x, y + centre.y);
    label->SetXY(StateNameCenterX + pull, y + StateNameOffsetY);
    const float alpha = std::min(2 * k, 1.0f) * CurrAlpha;
    state->SetAlpha(alpha);
    label->SetAlpha(alpha);
    if (!aryShown[i]) {
      state->SetVisible(true, true);
      label->SetVisible(true, true);
    }
    drawn[i] = true;
    aryRowY[i] = y;

    if (i == StateSelected) {
      TavSprite* highlight = mcStateHighlight;
      if (!highlight) {
        highlight = NewObject<TavSprite>("CreatePlayer: StateHighlight");
        highlight->Set("StateHighlight");
        // Behind the chosen state, in front of the box.
        AddChild(highlight, 5, true);
        highlight->AlphaAdjust = 0.5f;
        highlight->SetAlpha(1);
        if (TavSprite* box = mcStateBox) highlight->SetWidth(0.99f * box->CurrWidth(), true);
        highlight->SetVisible(false, true);
        mcStateHighlight = highlight;
      }
      highlight->SetXY(global::X(50), y);
      highlight->SetHeight(110 * s, false);
      highlightShown = true;
    }
  }
  for (int i = 0; i < kNumStatesMax; ++i) {
    if (aryShown[i] && !drawn[i]) {
      if (::State* state = aryStates[i]) state->SetVisible(false, true);
      if (TavText* label = aryStateNames[i]) label->SetVisible(false, true);
    }
    aryShown[i] = drawn[i];
  }
  if (TavSprite* highlight = mcStateHighlight) {
    if (bHighlightShown != highlightShown) highlight->SetVisible(highlightShown, true);
    bHighlightShown = highlightShown;
    if (highlightShown) highlight->SetAlpha(CurrAlpha);
  }
}

void CreatePlayer::AddFocusTargets(std::vector<FocusTarget>& pTargets) {
  TavSprite* box = mcStateBox;
  if (!bLoaded || !box || KeyboardShown() || bExiting) return;
  for (int i = 0; i < kNumStates; ++i) {
    if (!aryShown[i] || !InBand(aryRowY[i]) || StateFromX(global::X(50), aryRowY[i]) != i) continue;
    // As tall as the row's share of the drum: to the nearer neighbour drawn, at most a row.
    float height = global::Conv(kRowHeight);
    for (int j = 0; j < kNumStates; ++j)
      if (j != i && aryShown[j]) height = std::min(height, std::fabs(aryRowY[j] - aryRowY[i]));
    FocusTarget t{global::X(50), aryRowY[i], box->CurrWidth() * 0.8f, height * 0.9f,
                  aryStates[i] ? aryStates[i]->name : std::to_string(i)};
    t.owner = aryStates[i].Get();
    pTargets.push_back(t);
  }
}

int CreatePlayer::StateFromX(float pX, float pY) {
  if (!(pX > global::X(5) && pX < global::X(95))) return -1;
  const int limit = static_cast<int>(global::Conv(kRowHeight) / 2);
  int best = -1, bestDiff = 0;
  for (int i = 0; i < kNumStates; ++i) {
    if (!aryShown[i]) continue;
    const int diff = static_cast<int>(std::fabs(aryRowY[i] - pY));
    if (diff >= limit) continue;
    if (best == -1 || diff < bestDiff) {
      best = i;
      bestDiff = diff;
    }
  }
  return best;
}

std::string CreatePlayer::TouchEvent(int pTouchID, int pType, float pX, float pY) {
  GameScreen::TouchEvent(pTouchID, pType, pX, pY);
  if (pType == 10) {
    BackButtonPressed = true;
    Cancel();
    return "";
  }
  if (pType == 1) iLastTouchID = pTouchID;
  // The keyboard over the wheel takes every touch on it: the field keeps its focus meanwhile.
  if (OnScreenKeyboard* keyboard = mcKeyboard) {
    if (keyboard->Shown() && keyboard->TouchEvent(pTouchID, pType, pX, pY) == "1") return "";
  }
  for (Button* b : {mcButtonCancel.Get(), mcButtonSave.Get(), mcPlayerName.Get()})
    if (b) b->TouchEvent(pTouchID, pType, pX, pY);
  if (NameField* field = mcNameField) field->TouchEvent(pTouchID, pType, pX, pY);
  if (!bLoaded || !InBand(pY)) return "";
  // The scroller first: it forgets a glide when touched, and a tap may start a new one.
  if (TavScroll* scroll = oScroll) scroll->TouchEvent(pTouchID, pType, pX, pY);
  if (pType == 1) {
    iStateBegan = StateFromX(pX, pY);
    OriginY = pY;
  } else if (pType == 3 && std::fabs(pY - OriginY) < global::Conv(kTapSlop)) {
    const int a = StateFromX(pX, pY);
    if (a != -1 && a == iStateBegan) {
      PlaySound("Chime");
      StateSelected = a;
      ChoseAvatar = true;
      ShowHideDoneButton();
      if (TavScroll* scroll = oScroll) scroll->MoveToPercent(static_cast<float>(a) * 2);
    }
  }
  return "";
}

void CreatePlayer::Save() {
  TavObject* p = Parent;
  if (!p) return;
  // The new player, its name and its state in one commit: a crash never leaves half a player.
  const int state = ChoseAvatar && StateSelected >= 0 ? StateSelected + 1 : 0;
  p->Command("SavePlayer", std::to_string(ProfileID), sPlayerName, std::to_string(state), "");
  p->Command("NewScreen", "My States", "next", "Create Player", "");
}

void CreatePlayer::Cancel() {
  if (TavObject* p = Parent) p->Command("NewScreen", "Profile Choose", "next", "", "");
}

std::string CreatePlayer::Command(const std::string& pCommand, const std::string& pParam1,
                                  const std::string& pParam2, const std::string& pParam3,
                                  const std::string& pParam4) {
  if (pCommand == "TargetCompleted") {
    const std::string& step = pParam1;
    if (step == "BuildHeader") BuildHeader();
    else if (step == "BuildPlayerName") BuildPlayerName();
    else if (step == "BuildButtonCancel") BuildButtonCancel();
    else if (step == "BuildChooseState") BuildChooseState();
    else if (step == "BuildStateBox") BuildStateBox();
    else if (step.rfind("BuildState-", 0) == 0) BuildState(global::ParseInt(step.substr(11), -1));
    return "";
  }
  if (pCommand == "Scroll") {
    if (bExiting || !bLoaded) return "";
    const float fraction = global::ParseFloat(pParam2);
    if (std::fabs(fraction - fScrollPercentSave) > kClickFraction) {
      fScrollPercentSave = fraction;
      if (!bFirstTime) PlaySound("SoftClick", ".25");
      bFirstTime = false;
    }
    fPercent = (1 - fraction) * 100;
    return "";
  }
  if (pCommand == "ButtonClick") {
    if (pParam1 == "Save") Save();
    else if (pParam1 == "Cancel") Cancel();
    else if (pParam1 == "Name") {
      // The field takes the tap: a held mouse button must not go on to drag anything.
      if (TavObject* p = Parent) p->Command("CancelClick", "", "", "", "");
      bForceTextFieldFocus = true;
      // A finger (a touch screen), or a mouse while no real key has been pressed in this run,
      // gets the on-screen keyboard.
      const long long keys = platform::Engine::Get().GetInput().KeysPressed();
      bKeyboardWanted = iLastTouchID >= 0 || keys == 0;
      iKeysPressedAtTap = keys;
    }
    return "";
  }
  if (pCommand == "KeyboardKey") {
    KeyboardKey(pParam1);
    return "";
  }
  if (pCommand == "PlayerNameEntered") {
    // A name finished on the platform's own keyboard.
    sPlayerName = NameField::FirstCharacters(NameField::Printable(pParam1), kMaxNameCharacters);
    return "";
  }
  if (pCommand == "StateData" || pCommand == "sound" || pCommand == "RandomNumber") {
    TavObject* p = Parent;
    const std::string answer = p ? p->Command(pCommand, pParam1, pParam2, pParam3, pParam4) : "";
    return pCommand == "sound" ? "" : answer;
  }
  return "";
}

void CreatePlayer::Destroy() {
  if (NameField* field = mcNameField) field->Unfocus();
  GameScreen::Destroy();
  ClearTarget();
}
