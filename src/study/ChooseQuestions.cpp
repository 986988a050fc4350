// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/ChooseQuestions.h"

#include <algorithm>

#include "framework/global.h"
#include "physics/TavPhysics.h"

namespace {
// Builds the question-type screen in small timed steps, then turns taps into check-mark changes
// and a stored choices text. Set loads the player's data and queues the steps; each comes back
// through Command as "TargetCompleted" and runs one Build method. The order matters: the
// instructions fix the top of the button area, the Cancel step derives the row sizes from it, and
// each category step uses up one row. From then on the visible marks are the working state, which
// Save turns into text for the parent.
constexpr float kFadeSeconds = 0.5f;
}  // namespace

void ChooseQuestions::Set(TavObject* pParent, const std::string& pData1, const std::string& pData2,
                          TavPhysics* pPhysics) {
  Parent = pParent;
  TargetDelegate = this;
  if (pPhysics) pPhysics->mcOwner = this;
  // Empty slots are legal from here until the build steps fill them, so the code that reads these
  // arrays tests each entry for null.
  aryQuestions = {};
  aryBox = {};
  aryCheck = {};
  // Must be read before the category steps run, since BuildQuestionButton takes each mark's
  // starting state from this text.
  sQuestionChoices = Ask("GetQuestionChoices");
  CurrentProfile = global::ParseInt(Ask("GetCurrentProfile"), -1);
  sPlayerName = Ask("NameFromProfileNumber", std::to_string(CurrentProfile));

  BackgroundImage* background = NewObject<BackgroundImage>("ChooseQuestions: Background");
  background->Set("Choose Questions", false, false);
  AddChild(background, 0, true);
  mcBackground = background;

  AddTarget("BuildHeader,0.02,linear", false);
  AddTarget("BuildInstructions,0.02,linear", false);
  AddTarget("BuildButtonCancel,0.02,linear", false);
  // The index travels inside the step name: "BuildButton-3" comes back to Command, which cuts off
  // the 12-character prefix and builds category 3.
  for (int i = 0; i < kNumQuestions; ++i) AddTarget("BuildButton-" + std::to_string(i) + ",0.02,linear", false);
  AddTarget("ScreenLoaded,0.52,linear", false);
}

std::string ChooseQuestions::Ask(const std::string& pCommand, const std::string& pParam1) {
  TavObject* parent = Parent;
  return parent ? parent->Command(pCommand, pParam1, "", "", "") : "";
}

void ChooseQuestions::BuildHeader() {
  PageHeader* header = NewObject<PageHeader>("ChooseQuestions: PageHeader");
  header->Set("Select Questions", false);
  AddChild(header, 1, true);
  header->SetXY(0, 0);
  // It shows with the screen's cross-fade, which carries it on from the screen's alpha.
  header->SetAlpha(0);
  if (CurrAlpha > 0) header->SetAlpha(CurrAlpha);
  mcPageHeader = header;
}

// Has to run before BuildButtonCancel, which takes the top of the button area from this text's
// final Y position.
void ChooseQuestions::BuildInstructions() {
  TavText* text = NewObject<TavText>("ChooseQuestions: Instructions");
  text->DropShadow(true);
  text->SetWordWrap(55);
  text->Set(this, global::FontMain(),
            "Select the types of questions to be asked\nfor " + sPlayerName + ".  (Choose at least 2)", "center",
            "center", 1000);
  AddChild(text, 5, true);
  text->SetXY(global::X(50), global::Y(90) - 0.8f * global::SafeSpaceMarginTop());
  // The readable minimum wins on small screens, where 0.32 of the screen scale would make the text
  // too small.
  text->SetScale(std::max(0.32f * global::ScreenScale(), global::ReadableTextScale()));
  text->SetColor(1, 1, 1);
  text->SetMaxCharacters(100);
  text->SetAlpha(0);
  text->FadeUp(kFadeSeconds, -1);
  lblInstructions = text;
}

// Besides the button, this step sets the row layout that BuildQuestionButton and BuildBoxSprite
// rely on, so it must finish before the first category is built.
void ChooseQuestions::BuildButtonCancel() {
  Button* b = NewObject<Button>("ChooseQuestions: Button Cancel");
  b->Set(this, "Cancel", 7);
  AddChild(b, 5, true);
  b->Delegate = this;
  b->SetWidth(0.28f * global::GameWidth(), true);
  b->SetXY(global::X(0) + b->CurrWidth() / 2 + 8 * global::ScreenScale(),
           global::BottomMargin() + global::Y(0) + b->CurrHeight() / 2 + 8 * global::ScreenScale());
  b->SetAlpha(0);
  b->FadeUp(kFadeSeconds, -1);
  mcButtonCancel = b;

  // The categories share the room between the instruction text and the bottom buttons equally.
  const TavText* instructions = lblInstructions;
  fButtonAreaTop = (instructions ? instructions->CurrY : global::Y(90)) - 50 * global::ScreenScale();
  fButtonAreaBottom = b->CurrY + b->CurrHeight() / 2 + 20 * global::ScreenScale();
  fButtonAreaHeight = fButtonAreaTop - fButtonAreaBottom;
  // With a screen scale of 1 and an area 800 high, each row gets 100: a button of 80 and a gap of
  // 20. The first centre lies 40 below the top, the next 140, the last 740.
  fButtonSpaceY = fButtonAreaHeight / kNumQuestions;
  fButtonSpacing = 20 * global::ScreenScale();
  fButtonHeight = fButtonSpaceY - fButtonSpacing;
  fQuestionY = fButtonAreaTop - fButtonHeight / 2;
}

// Places the sprite on the current row, so it must be called before BuildQuestionButton moves
// fQuestionY down.
TavSprite* ChooseQuestions::BuildBoxSprite(const std::string& pPicture, float pX, float pHeight, float pDepth) {
  TavSprite* sprite = NewObject<TavSprite>("ChooseQuestions: CheckBox");
  sprite->ScaleFactor = global::ResScaleFactor(false, true);
  sprite->Set(pPicture + global::ResPostfix(false, true));
  AddChild(sprite, pDepth, true);
  sprite->SetHeight(pHeight, true);
  sprite->SetXY(pX, fQuestionY);
  sprite->SetAlpha(0);
  sprite->FadeUp(kFadeSeconds, -1);
  return sprite;
}

void ChooseQuestions::BuildQuestionButton(int pCategory) {
  Button* b = NewObject<Button>("ChooseQuestions: Button");
  b->IsProfile();
  b->Set(this, global::GetFromList(sQuestionTypes, pCategory + 1, "|"), 21);
  // The value is the category plus one, matching the 1-based list lookup above; Command subtracts
  // the one again when the click arrives.
  b->SetValue(std::to_string(pCategory + 1));
  AddChild(b, 5, true);
  b->Delegate = this;
  b->SetHeight(fButtonHeight, true);
  // On a slim phone the picture would fill the width: keep a margin on both sides.
  if (b->CurrWidth() > 0.95f * global::GameWidth()) b->SetWidth(0.95f * global::GameWidth(), true);
  b->SetXY(global::X(50), fQuestionY);
  b->SetAlpha(0);
  b->FadeUp(kFadeSeconds, -1);
  aryQuestions[static_cast<std::size_t>(pCategory)] = b;

  // The box sits in the button's left part, as high as the button.
  const float boxX = global::X(50) - 0.37f * b->CurrWidth();
  // Position and height are read only after the width limit has been applied, so box and mark fit
  // the button's final size. For a button 600 wide the box centre lies 222 left of the middle.
  aryBox[static_cast<std::size_t>(pCategory)] = BuildBoxSprite("CheckBox", boxX, b->CurrHeight(), 10);
  TavSprite* check = BuildBoxSprite("CheckBoxCheck", boxX, b->CurrHeight(), 12);
  // A text shorter than the category count leaves the remaining categories unchecked instead of
  // reading past its end.
  const bool on = static_cast<std::size_t>(pCategory) < sQuestionChoices.size() &&
                  sQuestionChoices[static_cast<std::size_t>(pCategory)] == 'X';
  // The mark is created even for an unchecked category, because ToggleQuestion only flips its
  // visibility.
  check->SetVisible(on, true);
  aryCheck[static_cast<std::size_t>(pCategory)] = check;

  // Moves down one row for the next category; the steps therefore have to run in ascending order
  // to match the label order.
  fQuestionY -= fButtonSpaceY;
}

// An index out of range, or a category whose mark is not built yet, counts as unchecked.
bool ChooseQuestions::IsChecked(int pCategory) const {
  if (pCategory < 0 || pCategory >= kNumQuestions) return false;
  const TavSprite* check = aryCheck[static_cast<std::size_t>(pCategory)];
  return check && check->CurrVisible;
}

int ChooseQuestions::NumChecked() const {
  int n = 0;
  for (int i = 0; i < kNumQuestions; ++i)
    if (IsChecked(i)) ++n;
  return n;
}

std::string ChooseQuestions::ChoicesText() const {
  // Starts with 20 "X" and blanks only unchecked categories. With just Capitals and Flags checked
  // the result is "X", six spaces, "X", then twelve more "X".
  std::string text(kChoicesLength, 'X');
  for (int i = 0; i < kNumQuestions; ++i)
    if (!IsChecked(i)) text[static_cast<std::size_t>(i)] = ' ';
  return text;
}

// Expects an index of zero or more. Command also lets 8 to 19 through; these change no mark but
// still bring up Save.
void ChooseQuestions::ToggleQuestion(int pCategory) {
  if (pCategory < kNumQuestions) {
    // Checking is always allowed; unchecking never leaves fewer than the minimum.
    const int checked = NumChecked();
    if (TavSprite* check = aryCheck[static_cast<std::size_t>(pCategory)]) {
      // With exactly two checked, tapping one of them changes nothing, while tapping an unchecked
      // category makes it three.
      if (!check->CurrVisible || checked > kMinimumThatCanBeChecked) check->SetVisible(!check->CurrVisible, true);
    }
  }
  ShowSaveButton();
}

// Creates the button on the first call and reuses it afterwards, so repeated taps don't stack up
// copies.
void ChooseQuestions::ShowSaveButton() {
  Button* save = mcButtonSave;
  if (!save) {
    save = NewObject<Button>("ChooseQuestions: Button Save");
    save->Set(this, "Save", 7);
    AddChild(save, 5, true);
    save->Delegate = this;
    save->SetWidth(0.28f * global::GameWidth(), true);
    save->SetXY(global::X(50),
                global::BottomMargin() + global::Y(0) + save->CurrHeight() / 2 + 8 * global::ScreenScale());
    // Takes the screen's present alpha instead of fading up, so it matches a screen that is
    // already partly faded.
    save->SetAlpha(CurrAlpha);
    mcButtonSave = save;
  }
  save->Show();
}

void ChooseQuestions::SetAlpha(float pAlpha) {
  CurrAlpha = pAlpha;
  fRealAlpha = AlphaAdjust * pAlpha;
  for (TavObject* part : {static_cast<TavObject*>(mcBackground.Get()), static_cast<TavObject*>(mcPageHeader.Get())})
    if (part) part->SetAlpha(pAlpha);
  // The rest fades up on its own while the screen cross-fades in; once the screen is up it
  // follows the screen out again.
  if (!bScreenFadedUp) return;
  // Parts appear step by step and Save perhaps not at all, hence the null test on each.
  for (TavObject* part : {static_cast<TavObject*>(lblInstructions.Get()), static_cast<TavObject*>(mcButtonCancel.Get()),
                          static_cast<TavObject*>(mcButtonSave.Get())})
    if (part) part->SetAlpha(pAlpha);
  for (int i = 0; i < kNumQuestions; ++i) {
    const auto slot = static_cast<std::size_t>(i);
    if (Button* b = aryQuestions[slot]) b->SetAlpha(pAlpha);
    if (TavSprite* box = aryBox[slot]) box->SetAlpha(pAlpha);
    if (TavSprite* check = aryCheck[slot]) check->SetAlpha(pAlpha);
  }
}

std::string ChooseQuestions::TouchEvent(int pTouchID, int pType, float pX, float pY) {
  GameScreen::TouchEvent(pTouchID, pType, pX, pY);
  if (pType == 10) {
    // Set before the screen change is requested; leaving this way stores nothing.
    BackButtonPressed = true;
    NewScreen("Main Menu");
    return "";
  }
  if (Button* cancel = mcButtonCancel) cancel->TouchEvent(pTouchID, pType, pX, pY);
  if (Button* save = mcButtonSave) save->TouchEvent(pTouchID, pType, pX, pY);
  // Only the buttons receive touches, not the boxes or marks, so a tap on a box has to count
  // through the button beneath it.
  for (const Ref<Button>& slot : aryQuestions)
    if (Button* b = slot) b->TouchEvent(pTouchID, pType, pX, pY);
  return "";
}

std::string ChooseQuestions::Command(const std::string& pCommand, const std::string& pParam1,
                                     const std::string& pParam2, const std::string& pParam3,
                                     const std::string& pParam4) {
  if (pCommand == "TargetCompleted") {
    const std::string& step = pParam1;
    if (step == "BuildHeader") BuildHeader();
    else if (step == "BuildInstructions") BuildInstructions();
    else if (step == "BuildButtonCancel") BuildButtonCancel();
    else if (step.rfind("BuildButton-", 0) == 0) {
      // A suffix that is not a number becomes -1 and fails the range test, so no button is built.
      const int category = global::ParseInt(step.substr(12), -1);
      if (category >= 0 && category < kNumQuestions) BuildQuestionButton(category);
    } else if (step == "ScreenLoaded") {
      Ask("ScreenLoaded");
    }
    return "";
  }
  if (pCommand == "ButtonClick") {
    const std::string& value = pParam1;
    int category = 0;
    if (global::TryParseInt(value, category) && category >= 1 && category <= kChoicesLength) {
      ToggleQuestion(category - 1);
    } else if (value == "Save") {
      // The choices are read from the marks and handed to the parent before the screen change is
      // requested.
      Ask("SetQuestionChoices", ChoicesText());
      NewScreen("Main Menu");
    } else if (value == "Cancel") {
      NewScreen("Main Menu");
    }
    return "";
  }
  if (pCommand == "StateData" || pCommand == "sound" || pCommand == "RandomNumber") {
    // Passes these requests on to the parent unchanged, with an empty answer if there is none; for
    // "sound" the parent's answer is dropped.
    TavObject* parent = Parent;
    const std::string answer = parent ? parent->Command(pCommand, pParam1, pParam2, pParam3, pParam4) : "";
    return pCommand == "sound" ? "" : answer;
  }
  return "";
}

void ChooseQuestions::Destroy() {
  GameScreen::Destroy();
  ClearTarget();
}
