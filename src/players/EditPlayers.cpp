// SPDX-License-Identifier: GPL-3.0-or-later
#include "players/EditPlayers.h"

#include <string_view>

#include "framework/global.h"
#include "physics/TavPhysics.h"

// Lets the user remove saved players: it lists a button for each existing profile, asks for
// confirmation and has the parent delete the chosen one. Set only queues the build steps; each
// comes back through Command as "TargetCompleted" and makes its part there. The instruction line
// and "Back" should exist before the rows, which are measured between them. A tapped row travels
// from TouchEvent to its button, returns as "ButtonClick" and opens the popup, whose answer
// arrives as another command. Profile data stays with the parent and is fetched through Ask.
void EditPlayers::Set(TavObject* pParent, const std::string& pData1, const std::string& pData2,
                      TavPhysics* pPhysics) {
  Parent = pParent;
  TargetDelegate = this;
  if (pPhysics) pPhysics->mcOwner = this;
  fWidth = 0.95f * global::GameWidth();
  aryButtons = {};
  aryStates = {};
  PlayerNameToDelete = "";
  // −1 stands for no current player, the value DeleteChosenProfile also sets.
  CurrentProfile = global::ParseInt(Ask("GetCurrentProfile"), -1);

  BackgroundImage* background = NewObject<BackgroundImage>("EditPlayers: Background");
  background->Set("Wood", false, true);
  AddChild(background, 0, true);
  mcBackground = background;

  // The text before the first comma must match a step name tested in Command, or the step builds
  // nothing.
  AddTarget("BuildHeader,0.02,linear", false);
  AddTarget("BuildInstructions,0.02,linear", false);
  AddTarget("BuildButtonBack,0.02,linear", false);
  for (int i = 0; i < kMaxProfiles; ++i) AddTarget("BuildButton-" + std::to_string(i) + ",0.02,linear", false);
  AddTarget("ScreenLoaded,0.52,linear", false);
}

// Without a parent the answer is empty, so a test for "YES" fails and a number is parsed from an
// empty string.
std::string EditPlayers::Ask(const std::string& pCommand, const std::string& pParam1) {
  TavObject* parent = Parent;
  return parent ? parent->Command(pCommand, pParam1, "", "", "") : "";
}

void EditPlayers::BuildHeader() {
  PageHeader* header = NewObject<PageHeader>("EditPlayers: PageHeader");
  header->Set("Edit Players", false);
  AddChild(header, 2, true);
  header->SetXY(0, 0);
  // Made during the cross-fade, it takes the screen's alpha, which the fade then carries on.
  header->SetAlpha(CurrAlpha);
  mcPageHeader = header;
}

void EditPlayers::BuildInstructions() {
  TavText* text = NewObject<TavText>("EditPlayers: Instructions");
  text->DropShadow(true);
  text->Set(this, global::FontMain(), global::UserAction() + " the player you wish to remove:", "center", "center",
            1000);
  AddChild(text, 4, true);
  text->SetColor(1, 1, 1);
  text->SetMaxCharacters(100);
  text->SetScale(global::Conv(0.38f));
  text->SetXY(global::GameWidth() * 0.5f, 0.89f * global::GameHeight() - 0.8f * global::SafeSpaceMarginTop());
  text->SetAlpha(0);
  text->FadeUp(0.5f, -1);
  lblInstructions = text;
}

void EditPlayers::BuildButtonBack() {
  Button* b = NewObject<Button>("EditPlayers: Button Back");
  b->Set(this, "Back", 2);
  AddChild(b, 5, true);
  b->Delegate = this;
  b->SetHeight(global::Conv(92), true);
  b->SetWidth(fWidth, true);
  b->SetXY(global::GameWidth() * 0.5f, b->CurrHeight() / 2 + global::Conv(10) + global::BottomMargin());
  b->SetAlpha(0);
  b->FadeUp(0.5f, -1);
  mcButtonBack = b;
}

void EditPlayers::BuildProfileButton(int pSlot) {
  // The list fills the room between the instruction line and "Back" in six equal rows.
  const TavText* instructions = lblInstructions;
  Button* back = mcButtonBack;
  fButtonTopY = (instructions ? instructions->CurrY : global::GameHeight()) - global::Conv(40);
  fButtonBottomY = (back ? back->CurrY + back->CurrHeight() / 2 : 0) + global::Conv(30);
  // Y grows upwards. With a top of 700, a bottom of 100 and a gap of 16, six rows get a spacing of
  // 100 and a height of 84. The first centre is 658 and the last 158, whose lower edge at 116
  // leaves one gap above the bottom.
  fButtonSpacing = (fButtonTopY - fButtonBottomY) / kMaxProfiles;
  fButtonHeight = fButtonSpacing - global::Conv(16);
  fButton1Y = fButtonTopY - fButtonHeight / 2;

  const std::string profile = std::to_string(pSlot + 1);
  // A free profile leaves its slot null. Only the last slot calls PositionButtons from here: an
  // earlier call, with no button made yet, would put up the "no active players" text, and nothing
  // changes that text back.
  if (Ask("ProfileCreated", profile) != "YES") {
    // After the last row the line above the list tells when nobody is left to remove.
    if (pSlot == kMaxProfiles - 1) PositionButtons();
    return;
  }
  Button* b = NewObject<Button>("EditPlayers: Button " + profile);
  b->IsProfile();
  b->Set(this, Ask("NameFromProfileNumber", profile), 1);
  // The click handler needs the profile number, not the name on the button.
  b->SetValue(profile);
  b->Delegate = this;
  AddChild(b, 10, true);
  b->SetAlpha(0);
  b->SetWidth(fWidth, true);
  // A provisional place; PositionButtons at the end of this method moves the button to its row.
  b->SetXY(global::GameWidth() * 0.5f, 0.8f * global::GameHeight());
  b->FadeUp(0.5f, -1);
  b->SetHeight(fButtonHeight, true);
  // On a slim phone the picture would fill the width: keep a margin on both sides.
  if (b->CurrWidth() > 0.95f * global::GameWidth()) b->SetWidth(0.95f * global::GameWidth(), true);
  aryButtons[static_cast<std::size_t>(pSlot)] = b;

  const int stateID = global::ParseInt(Ask("StateFromProfileNumber", profile), 0);
  // A player without a state yields 0 and gets no picture; the slot stays null, which
  // PositionButtons and SetAlpha allow for.
  if (stateID >= 1 && stateID <= 50) {
    ::State* state = NewObject<::State>("EditPlayers: State " + profile);
    state->Set(this, stateID);
    AddChild(state, 14, true);
    state->SetAlpha(0);
    state->SetScale(state->ScaleToFitBox(0.23f * b->CurrWidth(), b->CurrHeight() - global::Conv(20)));
    state->FadeUp(0.5f, -1);
    aryStates[static_cast<std::size_t>(pSlot)] = state;
  }
  PositionButtons();
}

// Stacks the remaining rows from the top without holes. The parent is asked afresh about each
// profile, and y moves down only for one that still exists: if 1, 2 and 3 are listed and 2 is
// deleted, 3 moves up into the second row. It runs after each button is built and after a
// deletion.
void EditPlayers::PositionButtons() {
  float y = fButton1Y;
  bool anyPlaced = false;
  for (int i = 0; i < kMaxProfiles; ++i) {
    Button* b = aryButtons[static_cast<std::size_t>(i)];
    if (!b) continue;
    ::State* state = aryStates[static_cast<std::size_t>(i)];
    if (Ask("ProfileCreated", std::to_string(i + 1)) == "YES") {
      b->SetXY(global::GameWidth() * 0.5f, y);
      if (state) {
        const platform::Vec2 offset = state->RealCenterOffset();
        // The picture's centre lies an eighth of the button's width in from its left edge. On a
        // button 800 wide that is 100, and the box of at most 184 allowed for the picture spans 8
        // to 192.
        state->SetXY(global::GameWidth() * 0.5f - 0.375f * b->CurrWidth() + offset.x, y + offset.y);
      }
      y -= fButtonSpacing;
      anyPlaced = true;
    } else {
      // The row is hidden but keeps its array entry, so later passes come through here again.
      b->Hide();
      if (state) state->SetVisible(false, true);
    }
  }
  if (!anyPlaced)
    if (TavText* text = lblInstructions) text->SetText("There are no active players...");
}

void EditPlayers::ShowConfirmPopup() {
  // A popup still up is removed first, or it would stay on as a child that mcPopupConfirm no
  // longer points to.
  HideConfirmPopup();
  Popup* popup = NewObject<Popup>("EditPlayers: Popup");
  popup->Set(this, "Yes|No", true);
  popup->Delegate = this;
  AddChild(popup, 150, true);
  popup->SetXY(global::GameWidth() * 0.5f, global::GameHeight() * 0.5f);
  popup->AddSpeech("Are you sure you want to delete " + PlayerNameToDelete + "?");
  mcPopupConfirm = popup;
  ShowingConfirmPopup = true;
}

void EditPlayers::HideConfirmPopup() {
  ShowingConfirmPopup = false;
  // The child is removed while the reference still holds it; with no popup this step is skipped,
  // so the method can be called at any time.
  if (Popup* popup = mcPopupConfirm) RemoveChild(popup, true);
  mcPopupConfirm = nullptr;
}

void EditPlayers::DeleteChosenProfile() {
  // Deleting the current player also leaves no player chosen, in the same commit.
  if (iProfileToDelete == CurrentProfile) CurrentProfile = -1;
  Ask("DeleteProfile", std::to_string(iProfileToDelete));
  // This must follow the deletion, because the parent's answers decide which rows remain.
  PositionButtons();
}

// Parts are built while the screen may already be fading, so each pointer is tested before use.
// Background, header and popup follow the screen's alpha from the start.
void EditPlayers::SetAlpha(float pAlpha) {
  CurrAlpha = pAlpha;
  for (TavObject* part : {static_cast<TavObject*>(mcBackground.Get()), static_cast<TavObject*>(mcPageHeader.Get()),
                          static_cast<TavObject*>(mcPopupConfirm.Get())})
    if (part) part->SetAlpha(pAlpha);
  // The list fades up on its own; once the screen is up it follows the screen out again.
  if (!bScreenFadedUp) return;
  for (TavObject* part : {static_cast<TavObject*>(mcButtonBack.Get()), static_cast<TavObject*>(lblInstructions.Get())})
    if (part) part->SetAlpha(pAlpha);
  for (int i = 0; i < kMaxProfiles; ++i) {
    if (Button* b = aryButtons[static_cast<std::size_t>(i)]) b->SetAlpha(pAlpha);
    if (::State* s = aryStates[static_cast<std::size_t>(i)]) s->SetAlpha(pAlpha);
  }
}

std::string EditPlayers::TouchEvent(int pTouchID, int pType, float pX, float pY) {
  GameScreen::TouchEvent(pTouchID, pType, pX, pY);
  // While the question is up the popup gets every touch, the back key (type 10) included, so
  // neither the list nor "Back" reacts and the screen can't be left.
  if (ShowingConfirmPopup) {
    if (Popup* popup = mcPopupConfirm) popup->TouchEvent(pTouchID, pType, pX, pY);
    return "";
  }
  if (pType == 10) {
    BackButtonPressed = true;
    NewScreen("Settings");
    return "";
  }
  if (Button* back = mcButtonBack) back->TouchEvent(pTouchID, pType, pX, pY);
  for (const Ref<Button>& slot : aryButtons)
    if (Button* b = slot) b->TouchEvent(pTouchID, pType, pX, pY);
  return "";
}

std::string EditPlayers::Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                                 const std::string& pParam3, const std::string& pParam4) {
  if (pCommand == "TargetCompleted") {
    const std::string& step = pParam1;
    if (step == "BuildHeader") BuildHeader();
    else if (step == "BuildInstructions") BuildInstructions();
    else if (step == "BuildButtonBack") BuildButtonBack();
    else if (step.rfind("BuildButton-", 0) == 0) {
      // The prefix is 12 characters long: "BuildButton-3" gives slot 3, which is profile 4. A
      // suffix that gives a number outside the slots is ignored.
      const int slot = global::ParseInt(step.substr(12), -1);
      if (slot >= 0 && slot < kMaxProfiles) BuildProfileButton(slot);
    } else if (step == "ScreenLoaded") {
      Ask("ScreenLoaded");
    }
    return "";
  }
  if (pCommand == "ButtonClick") {
    const std::string& value = pParam1;
    // Row buttons send a single digit from 1 to 9, so "3" selects profile 3, while "Back" fails
    // the length test and goes on to the next branch.
    if (value.size() == 1 && std::string_view("123456789").find(value[0]) != std::string_view::npos) {
      iProfileToDelete = value[0] - '0';
      // The name is fetched before the deletion, while the profile still exists, because the
      // popup's question shows it.
      PlayerNameToDelete = Ask("NameFromProfileNumber", value);
      ShowConfirmPopup();
    } else if (value == "Back") {
      NewScreen("Settings");
    }
    return "";
  }
  if (pCommand == "Popup-Yes") {
    // Close doesn't drop the reference here; that is left to "PopupClosed", and until then touches
    // still go to the popup.
    if (Popup* popup = mcPopupConfirm) popup->Close();
    DeleteChosenProfile();
    return "";
  }
  if (pCommand == "Popup-No") {
    if (Popup* popup = mcPopupConfirm) popup->Close();
    return "";
  }
  if (pCommand == "PopupClosed") {
    HideConfirmPopup();
    return "";
  }
  // The parts made here have this screen as their parent, so the requests they send up are handed
  // on to the screen's own parent. A command not listed gets an empty answer.
  if (pCommand == "StateData" || pCommand == "sound" || pCommand == "RandomNumber" || pCommand == "GetKey" ||
      pCommand == "SetKey" || pCommand == "GetCurrentProfile" || pCommand == "StateFromProfileNumber")
    return Parent ? Parent->Command(pCommand, pParam1, pParam2, pParam3, pParam4) : "";
  return "";
}

void EditPlayers::Destroy() {
  GameScreen::Destroy();
  // Build steps may still be queued when the screen is destroyed, so the targets are cleared too.
  ClearTarget();
}
