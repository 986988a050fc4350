// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/Info.h"

#include <initializer_list>

#include "framework/global.h"
#include "physics/TavPhysics.h"

namespace {
// Where each credit section's text sits, as a share of the box's height from its top (its
// heading one spacing above): spread so that the four-line third section clears the others.
constexpr std::array<float, Info::kNumCredits> kCreditFractions = {0.155f, 0.34f, 0.52f, 0.83f};
// The headings' pale yellow.
constexpr float kHeadingR = 0.9843f, kHeadingG = 0.996f, kHeadingB = 0.6235f;
// Room for the longest credit text, line breaks included.
constexpr int kCreditCharacters = 200;
// The share of the button width that the inside of the frame leaves for a line.
constexpr float kCreditWidthShare = 0.9f;
}  // namespace

const std::array<Info::Credit, Info::kNumCredits>& Info::Credits() {
  // No one outside the team has tested the game yet, so there is no testers' line to print:
  // the third heading names the maps, flags and fonts instead, and the last one the sounds,
  // each source written out as a parent can read it. Only libraries the game runs on are
  // thanked.
  static const std::array<Credit, kNumCredits> credits = {{
      {"Design & Programming:", "The Fifty Up Team: code, pictures, music and sounds", 0.41f},
      {"Special Thanks To:", "SDL2, Box2D, SQLite and libcurl, which the game runs on", 0.37f},
      {"Maps, Flags & Fonts:",
       "Maps: U.S. Census Bureau, via us-atlas\nFlags: Wikimedia Commons, via region-flags\n"
       "South Dakota: \"Flag of South Dakota\", Commons contributors, CC BY-SA 3.0\n"
       "Fonts: Anton and Liberation Sans (SIL OFL)",
       0.34f},
      {"Sounds & Music:",
       "Voices: Festival and flite (CMU ARCTIC voices)\nTunes: our own, played on the FluidR3 soundfont (MIT)",
       0.34f},
  }};
  return credits;
}

void Info::Set(TavObject* pParent, const std::string& pData1, const std::string& pData2, TavPhysics* pPhysics) {
  Parent = pParent;
  TargetDelegate = this;
  if (pPhysics) pPhysics->mcOwner = this;

  const float h = global::GameHeight();
  fWidth = h * 2.0f / 3.0f;
  if (fWidth > global::GameWidth()) fWidth = 0.95f * global::GameWidth();

  BackgroundImage* background = NewObject<BackgroundImage>("Info: Background");
  background->Set("Wood", false, true);
  AddChild(background, 0, true);
  mcBackground = background;

  for (const char* step : {"BuildLogo", "BuildMainMenu", "BuildSettings", "BuildBox", "BuildDesign",
                           "BuildSpecialThanks", "BuildBetaTesters", "BuildMoreInfo"})
    AddTarget(std::string(step) + ",0.02,linear", false);
}

void Info::BuildLogo() {
  const float u = global::ScreenScale();
  const float top = 0.8f * global::SafeSpaceMarginTop();
  Logo* logo = NewObject<Logo>("Info: Logo");
  logo->Set(this, 0.176f);
  AddChild(logo, 20, true);
  // Parts made during the cross-fade take the screen's alpha, which the fade then carries on.
  logo->SetAlpha(CurrAlpha);
  logo->SetHeight(170 * u - top, true);
  logo->SetXY(global::GameWidth() / 2, global::GameHeight() - logo->CurrHeight() / 2 - 10 * u - top);
  mcLogo = logo;

  const std::string version = Parent ? Parent->Command("VersionFull", "", "", "", "") : "";
  TavText* text = NewObject<TavText>("Info: Version");
  text->DropShadow(true);
  text->Set(this, global::FontMain(), "v " + version, "left", "bottom", 1000);
  AddChild(text, 10, true);
  text->SetXY(logo->CurrX + logo->CurrWidth() / 2 + 10 * u, logo->CurrY - logo->CurrHeight() / 2 - 4 * u);
  text->SetScale(0.35f * u);
  text->SetColor(1, 1, 1);
  text->SetMaxCharacters(10);
  text->SetAlpha(CurrAlpha);
  lblVersion = text;
}

Button* Info::BuildButton(const std::string& pCaption) {
  Button* b = NewObject<Button>("Info: Button " + pCaption);
  b->Set(this, pCaption, 2);
  AddChild(b, 10, true);
  b->Delegate = this;
  b->SetWidth(fWidth, true);
  b->SetAlpha(CurrAlpha);
  return b;
}

void Info::BuildBox() {
  TavSprite* box = NewObject<TavSprite>("Info: Box");
  box->ScaleFactor = global::ResScaleFactor(true, true);
  box->Set("LevelCompleted" + global::ResPostfix(false, true), 0, 0, 484, 512);
  AddChild(box, 8, true);
  box->SetXY(global::GameWidth() / 2, fCreditsY);
  // The frame stretches to the room between the logo and the buttons.
  box->SetWidth(1.034f * fWidth, false);
  box->SetHeight(fBoxHeight, false);
  box->SetAlpha(CurrAlpha);
  mcBox = box;
  fBoxTop = box->CurrY + box->CurrHeight() / 2;
  fTextSpacing = 60 * global::ScreenScale();
}

TavText* Info::CreditText(const std::string& pRole, const std::string& pText, float pScale, float pLineSpacing,
                          float pDelay) {
  TavText* text = NewObject<TavText>("Info: " + pRole);
  text->Set(this, global::FontMain(), pText, "center", "top", 1000);
  text->SetLineSpacing(pLineSpacing);
  AddChild(text, 10, true);
  text->SetXY(global::GameWidth() / 2, fTextY);
  text->SetScale(pScale);
  text->SetMaxCharacters(kCreditCharacters);
  // Narrow phones have less room across than the screen height gives: such a text shrinks to
  // the inside of the frame.
  // The mesh measures in its own units; its measured height stands for the text's lines. A
  // new scale may pick another size of the font, so the fit is measured again.
  const float room = kCreditWidthShare * fWidth;
  for (int attempt = 0; attempt < 3; ++attempt) {
    const float measuredHeight = text->CurrHeight();
    const float width = measuredHeight > 0 ? text->CurrWidth() / measuredHeight * text->TextHeight() : 0;
    if (width <= room) break;
    text->SetScale(text->CurrScale * room / width * 0.995f);
  }
  text->SetAlpha(0);
  text->FadeUp(0.5f, pDelay);
  return text;
}

void Info::BuildCredit(int pIndex, Ref<TavText>& pHeading, Ref<TavText>& pValue) {
  const float u = global::ScreenScale();
  const Credit& credit = Credits()[static_cast<std::size_t>(pIndex)];
  const float delay = 0.2f * static_cast<float>(pIndex);
  fTextY = fBoxTop - fBoxHeight * kCreditFractions[static_cast<std::size_t>(pIndex)] + fTextSpacing;
  TavText* heading = CreditText("Credit Heading " + std::to_string(pIndex + 1), credit.heading, 0.52f * u, 0, delay);
  heading->SetColor(kHeadingR, kHeadingG, kHeadingB);
  pHeading = heading;
  fTextY -= fTextSpacing;
  TavText* value = CreditText("Credit " + std::to_string(pIndex + 1), credit.value, credit.valueScale * u, -0.03f,
                               delay + 0.1f);
  value->SetColor(1, 1, 1);
  pValue = value;
}

void Info::SetAlpha(float pAlpha) {
  CurrAlpha = pAlpha;
  for (TavObject* part : std::initializer_list<TavObject*>{mcBackground.Get(), mcLogo.Get(), lblVersion.Get(), mcBox.Get(),
                                                           mcButtonMainMenu.Get(), mcButtonSettings.Get()})
    if (part) part->SetAlpha(pAlpha);
  // The credits fade up on their own; once the screen is up they follow it out again.
  if (!bScreenFadedUp) return;
  for (TavObject* text : {lblDesign.Get(), lblDesignValue.Get(), lblSpecialThanks.Get(), lblSpecialThanksValue.Get(),
                          lblBetaTesters.Get(), lblBetaTestersValue.Get(), lblMoreInfo.Get(), lblMoreInfoValue.Get()})
    if (text) text->SetAlpha(pAlpha);
}

std::string Info::TouchEvent(int pTouchID, int pType, float pX, float pY) {
  GameScreen::TouchEvent(pTouchID, pType, pX, pY);
  if (pType == 10) {
    BackButtonPressed = true;
    NewScreen("Main Menu");
    return "";
  }
  for (Button* b : {mcButtonMainMenu.Get(), mcButtonSettings.Get()})
    if (b) b->TouchEvent(pTouchID, pType, pX, pY);
  return "";
}

std::string Info::Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                          const std::string& pParam3, const std::string& pParam4) {
  if (pCommand == "TargetCompleted") {
    const float u = global::ScreenScale();
    const std::string& step = pParam1;
    if (step == "BuildLogo") {
      BuildLogo();
    } else if (step == "BuildMainMenu") {
      Button* b = BuildButton("Main Menu");
      b->SetXY(global::GameWidth() / 2, b->CurrHeight() / 2 + 10 * u + global::BottomMargin());
      mcButtonMainMenu = b;
    } else if (step == "BuildSettings") {
      Button* b = BuildButton("Settings");
      Button* mainMenu = mcButtonMainMenu;
      const float below = mainMenu ? mainMenu->CurrY + mainMenu->CurrHeight() + 10 * u : b->CurrHeight();
      b->SetXY(global::GameWidth() / 2, below);
      mcButtonSettings = b;
      Logo* logo = mcLogo;
      fCreditsTop = (logo ? logo->CurrY - logo->CurrHeight() / 2 : global::GameHeight()) - 10 * u;
      fCreditsBottom = b->CurrY + b->CurrHeight() / 2 + 10 * u;
      fBoxHeight = fCreditsTop - fCreditsBottom;
      fCreditsY = (fCreditsTop + fCreditsBottom) / 2;
    } else if (step == "BuildBox") {
      BuildBox();
    } else if (step == "BuildDesign") {
      BuildCredit(0, lblDesign, lblDesignValue);
    } else if (step == "BuildSpecialThanks") {
      BuildCredit(1, lblSpecialThanks, lblSpecialThanksValue);
    } else if (step == "BuildBetaTesters") {
      BuildCredit(2, lblBetaTesters, lblBetaTestersValue);
    } else if (step == "BuildMoreInfo") {
      BuildCredit(3, lblMoreInfo, lblMoreInfoValue);
    }
    return "";
  }
  if (pCommand == "ButtonClick") {
    if (pParam1 == "Settings" || pParam1 == "Main Menu") NewScreen(pParam1);
    return "";
  }
  if (pCommand == "StateData" || pCommand == "sound" || pCommand == "RandomNumber" || pCommand == "GetKey" ||
      pCommand == "SetKey")
    return Parent ? Parent->Command(pCommand, pParam1, pParam2, pParam3, pParam4) : "";
  return "";
}

void Info::Destroy() {
  GameScreen::Destroy();
  ClearTarget();
}
