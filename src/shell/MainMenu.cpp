// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/MainMenu.h"

#include "framework/global.h"
#include "physics/TavPhysics.h"
#include "platform/Engine.h"
#include "platform/PhysicsComponents.h"
#include "shell/CrossPromotion.h"

// Builds the menu in small timed steps and turns taps into screen changes. Set fixes the layout
// and starts one short target per piece; each finished target returns to Command as
// "TargetCompleted" with its step name, and that builds the piece and usually starts its slide or
// fade. Clicks come back through Command too, and Go asks the parent for the next screen. Requests
// from the menu's children are passed up to the parent if they are on a short list.
void MainMenu::Set(TavObject* pParent, const std::string& pData1, const std::string& pData2,
                   TavPhysics* pPhysics) {
  Parent = pParent;
  mcPhysics = pPhysics;
  // Needed before the targets below: their completions are reported to this object, and without
  // that no piece would be built.
  TargetDelegate = this;
  // The states that fall on the logo pile up: their pictures and faces share one atlas.
  oStateAtlas = ::State::ShareAtlas(this);

  BackgroundImage* background = NewObject<BackgroundImage>("MainMenu: Background");
  background->Set("Stack Game", false, false);
  AddChild(background, 0, true);
  mcBackground = background;

  // -1 means no current player; it is used without a parent too.
  CurrentProfile = global::ParseInt(Parent ? Parent->Command("GetCurrentProfile", "", "", "", "") : "-1", -1);
  // The columns lie 23 hundredths either side of the centre. With a button width of 0.4 they span
  // about 7 to 47 and 53 to 93, leaving a gap of 6 between them.
  fLeftX = global::X(27);
  fRightX = global::X(73);
  fButtonWidth = 0.4f * global::GameWidth();
  fButtonY1 = global::Y(36);
  fButtonY2 = global::Y(26);
  fOffsetY = 0;

  // Each name must match a comparison in Command exactly; a misspelt step finishes without
  // building anything.
  for (const char* step : {"BuildLogo", "BuildButtonPlayGame", "BuildButtonVisitStates", "BuildButtonSelectPlayer",
                           "BuildButtonLearn", "BuildButtonInfo"})
    AddTarget(std::string(step) + ",0.02,linear", false);
  if (CurrentProfile != -1) {
    AddTarget("BuildButtonSelectQuestions,0.02,linear", false);
    AddTarget("BuildCurrentPlayer,0.02,linear", false);
  }
  AddTarget("StarFall,0.02,linear", false);
  // ShowOtherApps and MakeButton are hooks that may be unset, so both are tested before the first
  // is called here and the second in BuildCrossPromote.
  if (CrossPromotion::ShowOtherApps() && CrossPromotion::MakeButton() && CrossPromotion::ShowOtherApps()() &&
      !global::IsAmazonFreetime())
    BuildCrossPromote();
}

// The height at which the button's lower edge rests on the bottom margin: a margin of 10 and a
// height of 60 give 40. It depends on the current height, so it must be asked again when the
// picture changes size.
float MainMenu::CrossPromoteY() {
  TavObject* button = mcAAButton;
  return global::BottomMargin() + (button ? button->CurrHeight() / 2 : 0);
}

void MainMenu::BuildCrossPromote() {
  TavObject* button = CrossPromotion::MakeButton()(this, 290);
  if (!button) return;
  mcAAButton = button;
  AddChild(button, 50, true);
  button->SetXY(global::X(50), -global::Y(8));
  // A target's text gives name, seconds, easing, a field left empty here, x and y. The empty x
  // means just the height changes.
  button->AddTarget("MoveCrossPromote,.5,easeinout,,," + global::FloatToString(CrossPromoteY()), false);
}

void MainMenu::BuildLogo() {
  Logo* logo = NewObject<Logo>("MainMenu: Logo");
  logo->Set(this, 0.3f);
  AddChild(logo, 20, true);
  // Starts out of sight on the left: at a width of 400 the centre is at -220 and the right edge at
  // -20.
  logo->SetXY(-0.55f * logo->CurrWidth(), global::Y(59));
  logo->AddTarget("MoveLogo,.6,linear,," + global::FloatToString(global::X(50)), false);
  mcLogo = logo;

  // The body: one polygon collider per piece of the outline, in the logo's own space.
  platform::SceneObject* so = logo->GameObject();
  if (!so) return;
  so->AddComponent<platform::RigidBody>();
  const float ptu = global::PixelsToUnits();
  // The outline nests three lists: "@" parts the pieces, "-" the points and "," the two
  // coordinates. As "-" is a separator, a coordinate can't be negative.
  const std::string outline = kLogoOutline;
  for (int p = 1; p <= global::ListSize(outline, "@"); ++p) {
    const std::string piece = global::GetFromList(outline, p, "@");
    std::vector<platform::Vec2> points;
    for (int i = 1; i <= global::ListSize(piece, "-"); ++i) {
      const std::string point = global::GetFromList(piece, i, "-");
      const float x = global::ParseFloat(global::GetFromList(point, 1, ","));
      const float y = global::ParseFloat(global::GetFromList(point, 2, ","));
      // Moves the artwork's origin to the logo's and scales pixels to units: the first point,
      // 225,656, becomes -158 and 146, each divided by ptu.
      points.push_back({(x - 383) / ptu, (y - 510) / ptu});
    }
    so->AddComponent<platform::PolygonCollider>()->SetPoints(points);
  }
  logo->SetPhysicsOn();
  logo->DisableRigidBodies();
}

// The button starts one game width to the right of its place, so buttons of a row keep their
// spacing as they slide. The caption is also what Command compares on a click, so changing one
// means changing the other.
void MainMenu::BuildBigButton(Ref<Button>& pSlot, const std::string& pCaption, int pType, float pX, float pY) {
  Button* b = NewObject<Button>("MainMenu: Button " + pCaption);
  b->Set(this, pCaption, pType);
  AddChild(b, 20, true);
  b->SetXY(pX + global::GameWidth(), pY);
  b->SetScale(global::ScreenScale());
  b->Delegate = this;
  b->SetWidth(fButtonWidth, true);
  b->AddTarget("Move,.6,linear,," + global::FloatToString(pX), false);
  pSlot = b;
}

void MainMenu::BuildCornerButton(Ref<Button>& pSlot, const std::string& pCaption, int pType, bool pRightCorner) {
  Button* b = NewObject<Button>("MainMenu: Button " + pCaption);
  b->Set(this, pCaption, pType);
  AddChild(b, 20, true);
  b->SetAlpha(0);
  b->SetScale(global::ScreenScale());
  // As far in from the side as up from the bottom.
  const float d = b->CurrWidth() * 0.5f + 4 * global::ScreenScale() + global::BottomMargin() * 0.5f;
  // CurrWidth is read after SetScale, so d fits the scaled button. With width 60, scale 1 and
  // margin 20, d is 30 + 4 + 10 = 44, used both as the inset from the side and as the height.
  b->SetXY(pRightCorner ? global::X(100) - d : global::X(0) + d, d);
  b->Delegate = this;
  b->FadeUp(0.5f, -1);
  pSlot = b;
}

void MainMenu::BuildCurrentPlayer() {
  const std::string name =
      Parent ? Parent->Command("NameFromProfileNumber", std::to_string(CurrentProfile), "", "", "") : "";
  TavText* text = NewObject<TavText>("MainMenu: CurrentPlayer");
  text->DropShadow(true);
  text->Set(this, "Impact", "Current Player: " + name, "center", "center", 1000);
  AddChild(text, 20, true);
  text->SetScale(0.35f * global::ScreenScale());
  text->SetColor(0.996f, 0.9725f, 0.67058f);
  text->SetMaxCharacters(50);
  // Starts just below the game area, from where the target lifts it into view.
  text->SetXY(global::X(50), global::Y(-2));
  if (CurrentProfile == -1)
    text->SetVisible(false, true);
  else
    text->AddTarget("MoveCurrPlayer,.6,linear,,," + global::FloatToString(global::Y(20) + fOffsetY), true);
  lblCurrentPlayer = text;
}

std::string MainMenu::TouchEvent(int pTouchID, int pType, float pX, float pY) {
  // Type 10 is the back key; it ends here and reaches no button.
  if (pType == 10) {
    platform::Engine::Get().RequestQuit();
    return "";
  }
  // Slots stay empty until their step has run, and the question-settings slot stays so without a
  // player, hence the null test.
  for (Button* b : {mcButtonPlayGame.Get(), mcButtonVisitStates.Get(), mcButtonSelectPlayer.Get(), mcButtonLearn.Get(),
                    mcButtonInfo.Get(), mcButtonSelectQuestions.Get()})
    if (b) b->TouchEvent(pTouchID, pType, pX, pY);
  if (TavObject* promote = mcAAButton) promote->TouchEvent(pTouchID, pType, pX, pY);
  return "";
}

void MainMenu::Go(const std::string& pScreen, const std::string& pData1) {
  bExitingScreen = true;
  if (TavObject* p = Parent) p->Command("NewScreen", pScreen, "next", pData1, "");
}

std::string MainMenu::Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                              const std::string& pParam3, const std::string& pParam4) {
  if (pCommand == "TargetCompleted") {
    const std::string& step = pParam1;
    if (step == "BuildLogo") BuildLogo();
    else if (step == "BuildButtonPlayGame") BuildBigButton(mcButtonPlayGame, "Play Game", 5, fLeftX, fButtonY1);
    else if (step == "BuildButtonVisitStates") BuildBigButton(mcButtonVisitStates, "My States", 5, fRightX, fButtonY1);
    else if (step == "BuildButtonSelectPlayer") BuildBigButton(mcButtonSelectPlayer, "Select Player", 6, fLeftX, fButtonY2);
    else if (step == "BuildButtonLearn") BuildBigButton(mcButtonLearn, "Learn", 6, fRightX, fButtonY2);
    else if (step == "BuildButtonInfo") BuildCornerButton(mcButtonInfo, "INFO", 16, true);
    else if (step == "BuildButtonSelectQuestions") BuildCornerButton(mcButtonSelectQuestions, "Select Questions", 20, false);
    else if (step == "BuildCurrentPlayer") BuildCurrentPlayer();
    else if (step == "StarFall") {
      // A menu already left for another screen keeps its stars: they would rain on the next.
      if (TavPhysics* physics = mcPhysics; physics && !bExiting) physics->StarFall(0.75f, true, 3);
    }
    return "";
  }
  if (pCommand == "ButtonClick") {
    // Profile 0 or -1 is sent to choose a profile first, while 2, say, goes straight to "Stack
    // Game" with "Main Menu" as its data.
    const bool player = CurrentProfile >= 1;
    if (pParam1 == "Play Game") Go(player ? "Stack Game" : "Profile Choose", player ? "Main Menu" : "");
    else if (pParam1 == "My States") Go(player ? "My States" : "Profile Choose", "");
    else if (pParam1 == "Select Player") Go("Profile Choose", "");
    else if (pParam1 == "Learn") Go("Learn", "");
    else if (pParam1 == "INFO") Go("Info", "");
    else if (pParam1 == "Select Questions") Go("Choose Questions", "");
    return "";
  }
  if (pCommand == "AAButtonShown") {
    // A picture that arrives after the slide began: it rises to sit on the bottom margin.
    if (TavObject* promote = mcAAButton)
      promote->AddTarget("MoveCrossPromote,.5,easeinout,,," + global::FloatToString(CrossPromoteY()), true);
    return "";
  }
  if (pCommand == "AAButtonTap") {
    bExitingScreen = true;
    if (TavObject* p = Parent) {
      // This tap doesn't go through Go, so the click sound is requested here, before the screen
      // change.
      p->Command("sound", "ButtonClick", "0.8", "", "");
      p->Command("NewScreen", "AA", "next", "", "");
    }
    return "";
  }
  // Only these requests climb on to the driver; other commands from the children stop here with
  // "".
  if (pCommand == "StateData" || pCommand == "GetCurrentProfile" || pCommand == "StateFromProfileNumber" ||
      pCommand == "sound" || pCommand == "RandomNumber")
    return Parent ? Parent->Command(pCommand, pParam1, pParam2, pParam3, pParam4) : "";
  return "";
}
