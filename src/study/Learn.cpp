// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/Learn.h"

#include <algorithm>

#include "framework/global.h"
#include "physics/TavPhysics.h"

namespace {
// Width and height of the part of each picture file that is drawn.
constexpr float kMapSection[2] = {768, 538};
constexpr float kFlashcardSection[2] = {605, 813};
constexpr float kMapWidthShare = 0.5f;
constexpr float kFlashcardWidthShare = 0.29f;
constexpr float kMaxWidthShare = 0.9f;
constexpr float kCaptionGap = 20;     // between a picture's bottom and its caption, at k = 1
constexpr float kCaptionScale = 0.45f;
constexpr float kButtonHeightShare = 0.06f;
constexpr float kFadeSeconds = 0.5f;
}  // namespace

// Only the background is built at once. The other parts follow as short timed targets, and each
// one's completion comes back to Command, which builds the part of that name.
void Learn::Set(TavObject* pParent, const std::string& pData1, const std::string& pData2,
                TavPhysics* pPhysics) {
  Parent = pParent;
  TargetDelegate = this;
  if (pPhysics) pPhysics->mcOwner = this;

  BackgroundImage* background = NewObject<BackgroundImage>("Learn: Background");
  background->Set("Learn", false, false);
  AddChild(background, 0, true);
  mcBackground = background;

  // The names must match those tested in Command. Each caption step has to follow its picture's
  // step, because the caption is placed from the finished picture's position and height.
  for (const char* step : {"BuildHeader", "BuildMap", "BuildMapText", "BuildFlashcard", "BuildFlashcardText",
                           "BuildButtonMainMenu"})
    AddTarget(std::string(step) + ",0.02,linear", false);
}

void Learn::SetAlpha(float pAlpha) {
  // While the screen fades in, only the background and the header follow it; the other parts
  // fade up on their own.
  if (bScreenFadedUp) {
    GameScreen::SetAlpha(pAlpha);
    return;
  }
  // The base method is bypassed in this phase, so the screen's own alpha has to be recorded here.
  CurrAlpha = pAlpha;
  if (BackgroundImage* b = mcBackground) b->SetAlpha(pAlpha);
  if (PageHeader* h = mcPageHeader) h->SetAlpha(pAlpha);
}

void Learn::BuildHeader() {
  PageHeader* header = NewObject<PageHeader>("Learn: PageHeader");
  header->Set("Learn", false);
  AddChild(header, 1, true);
  header->SetXY(0, 0);
  // Starts invisible and, unlike the later parts, has no fade of its own: SetAlpha brings it up
  // with the screen.
  header->SetAlpha(0);
  mcPageHeader = header;
}

// With a game height of 1024 the map's share of 0.5 gives 0.5 * 0.75 * 1024 = 384. A screen 576
// wide still shows it at that size, while one 400 wide limits it to 360.
TavSprite* Learn::BuildPicture(const std::string& pName, const std::string& pImage, float pSectionWidth,
                               float pSectionHeight, float pWidthShare, float pY) {
  TavSprite* s = NewObject<TavSprite>(pName);
  s->Set(pImage + global::ResPostfix(false, true), 0, 0, pSectionWidth, pSectionHeight);
  AddChild(s, 5, true);
  s->ScaleFactor = global::ResScaleFactor(false, true);
  s->SetScale(1);
  // The share is of a tablet's width, three quarters of the height: on a slimmer screen (a phone)
  // the picture keeps its size against the height instead of shrinking with the width and
  // leaving the screen empty, as long as it fits across.
  s->SetWidth(std::min(pWidthShare * 0.75f * global::GameHeight(), kMaxWidthShare * global::GameWidth()), true);
  s->SetXY(global::X(50), pY);
  s->SetAlpha(0);
  s->FadeUp(kFadeSeconds, -1);
  return s;
}

TavText* Learn::BuildCaption(const std::string& pName, const std::string& pCaption, TavSprite* pPicture) {
  // A picture centred at 700 and 270 high puts the caption at 700 - 135 - 20 = 545 at a scale of
  // 1. Without a picture the height is 0. The field is shared, so it holds the value of the
  // caption built last.
  fTextY = pPicture ? pPicture->CurrY - pPicture->CurrHeight() / 2 - kCaptionGap * global::ScreenScale() : 0;
  TavText* text = NewObject<TavText>(pName);
  text->DropShadow(true);
  text->Set(this, "Impact", pCaption, "center", "center", 1000);
  AddChild(text, 5, true);
  text->SetXY(global::X(50), fTextY);
  text->SetScale(kCaptionScale * global::ScreenScale());
  text->SetColor(1, 1, 1);
  text->SetMaxCharacters(50);
  text->SetAlpha(0);
  text->FadeUp(kFadeSeconds, -1);
  return text;
}

void Learn::BuildButtonMainMenu() {
  Button* b = NewObject<Button>("Learn: Button Main Menu");
  b->Set(this, "Main Menu", 11);
  AddChild(b, 5, true);
  // The height comes first because the next line uses it to put the button's lower edge 10 scaled
  // units above the bottom margin.
  b->SetHeight(kButtonHeightShare * global::GameHeight(), true);
  b->SetXY(global::X(50), global::BottomMargin() + b->CurrHeight() / 2 + 10 * global::ScreenScale());
  b->Delegate = this;
  b->SetAlpha(0);
  b->FadeUp(kFadeSeconds, -1);
  mcButtonMainMenu = b;
}

// The y axis points up. The area ends h / pBelow under the picture's centre, so 2 would stop at
// its lower edge and a smaller divisor reaches further down: for a height of 270, 1.5 gives 180
// instead of 135. Points exactly on an edge do not count.
bool Learn::InTapArea(TavSprite* pPicture, float pBelow, float pX, float pY) {
  if (!pPicture) return false;
  const float w = pPicture->CurrWidth(), h = pPicture->CurrHeight();
  return pX > pPicture->CurrX - w / 2 && pX < pPicture->CurrX + w / 2 && pY < pPicture->CurrY + h / 2 &&
         pY > pPicture->CurrY - h / pBelow;
}

// Offers the pictures that are built and visible, using their own bounds rather than the tap
// areas. Nothing is offered once the screen is leaving.
void Learn::AddFocusTargets(std::vector<FocusTarget>& pTargets) {
  if (bExiting) return;
  for (const auto& [picture, name] : {std::pair{mcMap.Get(), "Interactive Map"}, std::pair{mcFlashcard.Get(), "Flash Cards"}})
    if (picture && picture->CurrVisible)
      pTargets.push_back({picture->CurrX, picture->CurrY, picture->CurrWidth(), picture->CurrHeight(), name});
}

// Callers test bExiting first, so a second tap does not request another screen.
void Learn::Go(const std::string& pScreen, const std::string& pData1) {
  Exiting();
  if (TavObject* p = Parent) p->Command("NewScreen", pScreen, "next", pData1, "");
}

std::string Learn::TouchEvent(int pTouchID, int pType, float pX, float pY) {
  GameScreen::TouchEvent(pTouchID, pType, pX, pY);
  if (Button* b = mcButtonMainMenu) b->TouchEvent(pTouchID, pType, pX, pY);
  // Tested after the button has had the touch, since its click may already have started the exit
  // through Command.
  if (bExiting) return "";
  if (pType == 10) {
    // Type 10 is the back key. The flag is set before Go so that it is in place when the exit
    // begins.
    BackButtonPressed = true;
    Go("Main Menu", "");
    return "";
  }
  if (pType != 1) return "";
  // The map is tested first and wins wherever the two areas overlap.
  if (InTapArea(mcMap, kMapTapBelow, pX, pY)) {
    PlaySound("ButtonClick", "0.8");
    Go("My States", "Learn");
  } else if (InTapArea(mcFlashcard, kFlashcardTapBelow, pX, pY)) {
    PlaySound("ButtonClick", "0.8");
    Go("Flashcards", "");
  }
  return "";
}

std::string Learn::Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                           const std::string& pParam3, const std::string& pParam4) {
  if (pCommand == "TargetCompleted") {
    const std::string& step = pParam1;
    if (step == "BuildHeader") BuildHeader();
    else if (step == "BuildMap") {
      // The heights are percentages of the screen, worked out when the step runs.
      fMapY = global::Y(73);
      mcMap = BuildPicture("Learn: Map", "Map", kMapSection[0], kMapSection[1], kMapWidthShare, fMapY);
    } else if (step == "BuildMapText") lblMap = BuildCaption("Learn: MapText", "Interactive Map", mcMap);
    else if (step == "BuildFlashcard") {
      fFlashcardY = global::Y(34.7f);
      mcFlashcard = BuildPicture("Learn: Flashcard", "Flashcard", kFlashcardSection[0], kFlashcardSection[1],
                                 kFlashcardWidthShare, fFlashcardY);
    } else if (step == "BuildFlashcardText")
      lblFlashcards = BuildCaption("Learn: FlashcardText", "Flash Cards", mcFlashcard);
    else if (step == "BuildButtonMainMenu") BuildButtonMainMenu();
    return "";
  }
  if (pCommand == "ButtonClick") {
    if (pParam1 == "Main Menu" && !bExiting) Go("Main Menu", "");
    return "";
  }
  // These requests go to the parent and its reply is returned. Other unknown commands end here
  // with an empty answer and do not reach the base class.
  if (pCommand == "StateData" || pCommand == "sound" || pCommand == "RandomNumber")
    return Parent ? Parent->Command(pCommand, pParam1, pParam2, pParam3, pParam4) : "";
  return "";
}

void Learn::Destroy() {
  GameScreen::Destroy();
  // Clears the targets as well, as build steps may still be waiting when the screen is closed
  // early.
  ClearTarget();
}
