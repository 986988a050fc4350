// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/MyStates.h"

#include <algorithm>
#include <cmath>

#include "study/MyStatesLayout.h"
#include "shell/TalkingState.h"
#include "framework/SuperGlobal.h"
#include "framework/global.h"
#include "physics/State.h"
#include "physics/TavPhysics.h"
#include "platform/Engine.h"
#include "shell/Main.h"
#include "study/BonusGameButton.h"

using namespace mystates;

// Builds and runs the map screen as a chain of timed steps. Set asks the parent for the player's
// data and queues named steps; when one ends it comes back to Command as "TargetCompleted", which
// runs the function of that name. The build steps measure what earlier ones placed, and the last
// of them queues one ShowState step for each character. Taps reach the map only after
// "ShowStateCompleted" has set AllStatesDisplayed. mcStateToPlace, the character handed over by
// another screen, holds back taps, the back key and the bottom buttons until CreateState takes it.
std::string MyStates::Ask(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2) {
  TavObject* p = Parent;
  return p ? p->Command(pCommand, pParam1, pParam2, "", "") : "";
}


void MyStates::Set(TavObject* pParent, const std::string& pData1, const std::string& pData2,
                   TavPhysics* pPhysics) {
  Parent = pParent;
  TargetDelegate = this;
  mcPhysics = pPhysics;
  if (pPhysics) pPhysics->mcOwner = this;
  LearnMode = pData1 == "Learn";
  // Up to 50 states with faces: drawn from one atlas, in a few batches.
  oStateAtlas = ::State::ShareAtlas(this);

  // The character another screen left in the driver's hand-over slot, taken once.
  if (Main* driver = dynamic_cast<Main*>(pParent)) {
    TavObject* handed = driver->GetObject();
    if (auto* s = dynamic_cast<::State*>(handed)) {
      // From here WaitingForHandOver is true, until CreateState places the character or
      // BuildStates drops it.
      mcStateToPlace = s;
      iHandOverID = s->StateID;
    } else if (handed) {
      // An object of another kind has no place on this map, so it is destroyed here rather than
      // left without a user.
      handed->Destroy();
    }
  }

  CurrentProfile = global::ParseInt(Ask("GetCurrentProfile"), -1);
  sName = Ask("NameFromProfileNumber", std::to_string(CurrentProfile));
  sStatesAchieved = Ask("StatesAchieved");
  // This count is also the position of the newest entry in sStatesAchieved, which
  // BuildBonusButtons reads. The total on the next line picks the greeting instead.
  iStateCount = global::ParseInt(Ask("NumStatesAchieved"), 0);
  iStateCountTotal = global::ParseInt(Ask("NumStatesAchievedTotal"), 0);

  BackgroundImage* background = NewObject<BackgroundImage>("MyStates: Background");
  background->Set("My States", false, false);
  AddChild(background, 0, true);
  mcBackground = background;

  if (::State* s = mcStateToPlace) {
    // The character keeps the place it had on the previous screen until it flies.
    AddChild(s, 110, true);
    s->CancelEyeMovement();
  }

  // The order matters. BuildMap measures the header and the "Main Menu" button, BuildTalkingState
  // and BuildBonusButtons use the heights BuildMap works out, the bonus buttons may move the
  // talking state, and BuildStates fits it above whatever was placed.
  AddTarget("BuildHeader,0.02,linear", false);
  AddTarget(LearnMode ? "BuildButtonFlashcard,0.02,linear" : "BuildButtonPlayGame,0.02,linear", false);
  for (const char* step : {"BuildButtonMainMenu", "BuildMap", "BuildTalkingState", "BuildBonusButtons", "BuildStates"})
    AddTarget(std::string(step) + ",0.02,linear", false);
  AddTarget("ScreenLoaded,0.52,linear", false);
}

void MyStates::SetAlpha(float pAlpha) {
  // While the screen fades in, only the background, the header and a handed-over character
  // follow it; the other parts fade up on their own.
  if (bScreenFadedUp) {
    GameScreen::SetAlpha(pAlpha);
    return;
  }
  CurrAlpha = pAlpha;
  if (BackgroundImage* b = mcBackground) b->SetAlpha(pAlpha);
  if (PageHeader* h = mcPageHeader) h->SetAlpha(pAlpha);
}

// The map's drawn width over its artwork width: a map drawn at twice kMapSectionWidth gives 2.
// Until the map is built the screen scale stands in.
float MyStates::MapScale() {
  TavSprite* map = mcMap;
  return map ? map->CurrWidth() / kMapSectionWidth : global::ScreenScale();
}

// ---------------------------------------------------------------- building

void MyStates::BuildHeader() {
  PageHeader* header = NewObject<PageHeader>("MyStates: PageHeader");
  header->Set(LearnMode ? std::string("Interactive Map") : sName + "'s States", true);
  AddChild(header, 1, true);
  header->SetXY(0, 0);
  header->SetAlpha(0);
  header->FadeUp(kFadeSeconds, -1);
  // The header carries the repeating "StarSingle" step on its own queue, apart from the build
  // steps. As its target delegate, this screen gets the completions in Command.
  header->TargetDelegate = this;
  mcPageHeader = header;
}

// Clicks come back to Command as "ButtonClick" and are told apart by texts equal to these
// captions, so a caption changed here must be changed there too.
Button* MyStates::BuildNavButton(const std::string& pCaption, int pType) {
  Button* b = NewObject<Button>("MyStates: Button " + pCaption);
  b->Set(this, pCaption, pType);
  AddChild(b, 5, true);
  b->Delegate = this;
  return b;
}

void MyStates::BuildButtonFlashcard() {
  const float s = global::ScreenScale();
  Button* b = BuildNavButton("View Flash Card", 2);
  b->SetHeight(kFlashcardButtonHeightShare * global::GameHeight(), true);
  b->SetXY(global::X(50), 190 * s);
  // Stays hidden until a state is chosen, as there is no card to view before that.
  b->Hide();
  mcButtonFlashcard = b;
}

void MyStates::BuildButtonPlayGame() {
  const float s = global::ScreenScale();
  Button* b = BuildNavButton("Play Game", 11);
  // The height has to be set before the position, because the next line works from the resulting
  // width and height.
  b->SetHeight(kNavButtonHeightShare * global::GameHeight(), true);
  // The right edge lies 16 scaled units left of the centre. "Main Menu" mirrors this on the right,
  // which leaves 32 between the two whatever their widths.
  b->SetXY(global::X(50) - b->CurrWidth() / 2 - 16 * s, global::BottomMargin() + b->CurrHeight() / 2 + 10 * s);
  b->SetAlpha(0);
  b->FadeUp(kFadeSeconds, -1);
  if (WaitingForHandOver()) b->Hide();
  mcButtonPlayGame = b;
}

void MyStates::BuildButtonMainMenu() {
  const float s = global::ScreenScale();
  Button* b = BuildNavButton("Main Menu", 11);
  b->SetHeight(kNavButtonHeightShare * global::GameHeight(), true);
  // The study map has no "Play Game" button, so this one takes the centre alone.
  const float x = LearnMode ? global::X(50) : global::X(50) + b->CurrWidth() / 2 + 16 * s;
  b->SetXY(x, global::BottomMargin() + b->CurrHeight() / 2 + 10 * s);
  b->SetAlpha(0);
  b->FadeUp(kFadeSeconds, -1);
  if (WaitingForHandOver()) b->Hide();
  mcButtonMainMenu = b;
}

void MyStates::BuildMap() {
  const float s = global::ScreenScale();
  TavSprite* map = NewObject<TavSprite>("MyStates: Map");
  map->Set("Map" + global::ResPostfix(false, true), 0, 0, kMapSectionWidth, kMapSectionHeight);
  AddChild(map, 1, true);
  map->ScaleFactor = global::ResScaleFactor(false, true);
  map->SetScale(1);
  map->SetWidth(global::GameWidth(), true);
  const float headerHeight = mcPageHeader ? mcPageHeader->CurrHeight() : 0;
  iMapX = global::X(50);
  // Y grows upwards: from the top of the screen this goes down past the header, the safe margin
  // and a gap of 30 scaled units, then by half the map's height, since positions are centres.
  iMapY = global::Y(100) - headerHeight - SuperGlobal::SafeSpaceMarginTop() - map->CurrHeight() / 2 - 30 * s;
  map->SetXY(iMapX, iMapY);
  map->SetAlpha(0);
  map->FadeUp(kFadeSeconds, -1);
  mcMap = map;

  Button* mainMenu = mcButtonMainMenu;
  // Adding half the height to the centre gives the button's top edge; without a button the bottom
  // margin serves.
  fMainMenuTopY = mainMenu ? mainMenu->CurrY + mainMenu->CurrHeight() / 2 : global::BottomMargin();
  fMapBottomY = map->CurrY - map->CurrHeight() / 2;
  fSpaceBetweenMapAndButtons = fMapBottomY - fMainMenuTopY;
  // Both heights are shares of the free strip between the bottom buttons and the map. With the
  // button top at 200 and the map's bottom at 600, the strip is 400 high, the bonus buttons centre
  // on 320 and the talking state on 500. PlaceBonusButtonsInAGrid may replace both values.
  fBonusGameButonY = fMainMenuTopY + 0.3f * fSpaceBetweenMapAndButtons;
  fTalkingStateY = fMainMenuTopY + 0.75f * fSpaceBetweenMapAndButtons;
  fBonusGameButonTopY = fMainMenuTopY + 200 * s;
}

void MyStates::BuildTalkingState() {
  TalkingState* talk = NewObject<TalkingState>("MyStates: TalkingState");
  talk->Set(this, global::ParseInt(Ask("StateFromProfileNumber", std::to_string(CurrentProfile)), 0));
  AddChild(talk, 10, true);
  talk->SetAlpha(0);
  talk->SetXY(std::trunc(global::X(50)), fTalkingStateY);
  talk->FadeUp(kFadeSeconds, -1);
  mcTalkingState = talk;

  if (LearnMode) {
    talk->AddSpeech(SuperGlobal::UserAction() + " a state to learn more about it.");
  } else if (iStateCountTotal <= 0) {
    talk->AddSpeech("Hello " + sName + "! Thanks for playing!");
    talk->AddSpeech("Tap 'Play Game' to start earning states!");
  } else if (iStateCountTotal == 1) {
    talk->AddSpeech("Congratulations!  You've earned your first state!");
  } else {
    talk->AddSpeech("Congratulations!  You've earned " + std::to_string(iStateCountTotal) + " states!");
  }

  if (!LearnMode && iStateCount >= 50) {
    bAllFifty = true;
    PlaySound("CorrectAnswer", "0.6");
    if (TavPhysics* world = mcPhysics) world->StarShower(iMapX, iMapY, 8, 1);
    // Starts the endless star fall: Command drops one star at each "StarSingle" and queues the
    // next half a second later, until the header's targets are cleared.
    if (PageHeader* h = mcPageHeader) h->AddTarget("StarSingle,.1,linear", true);
  }
}

void MyStates::BuildBonusButtons() {
  // The study map leaves aryBonusButtons empty, which is why the loops over it elsewhere test each
  // entry.
  if (LearnMode) return;
  const float s = global::ScreenScale(), gw = global::GameWidth();
  float sum = 0;
  for (int game = 1; game <= 4; ++game) {
    BonusGameButton* b = NewObject<BonusGameButton>("MyStates: BonusGameButton " + std::to_string(game));
    b->Set(this, game);
    AddChild(b, 5, true);
    b->SetScale(s);
    sum += b->CurrWidth();
    aryBonusButtons[static_cast<std::size_t>(game - 1)] = b;
  }
  // Four in a row across the game area, shrunk together where they would not fit with a small
  // gap beside each.
  const float a = aryBonusButtons[0]->CurrWidth();
  const float gap = kBonusButtonGap * s;
  const float across = gw - 5 * gap;
  // Each button gives up a quarter of the excess, taking the first one's width for all four. With
  // a game width of 1000, a gap of 10 and buttons 260 wide, 1040 must fit into 950; each loses
  // 22.5 and fit is 237.5 / 260, about 0.91. A row that already fits keeps 1.
  const float fit = sum > across && a > 0 ? (a - (sum - across) / 4) / a : 1;
  TalkingState* talk = mcTalkingState;
  // The grid is tried only when the row would shrink below kBonusGridBelow. If it is turned down,
  // the loop below lays out the row.
  const bool grid = fit < kBonusGridBelow && a > 0 && PlaceBonusButtonsInAGrid(talk, gap, fit * s);
  const float e[] = {-1.5f, -0.5f, 0.5f, 1.5f};
  for (std::size_t i = 0; i < 4; ++i) {
    BonusGameButton* b = aryBonusButtons[i];
    if (!grid) {
      b->SetScale(fit * s);
      const float width = b->CurrWidth();
      // The width cancels out, so the centres are a quarter of the game width apart: 375 and 125
      // to either side of the middle for a width of 1000.
      b->SetXY(global::X(50) + e[i] * ((gw - 4 * width) / 4 + width), fBonusGameButonY);
    }
    if (WaitingForHandOver()) {
      // Hidden along with the bottom buttons while a character waits to fly; CheckEarned is not
      // run for them here.
      b->SetVisible(false, true);
    } else {
      b->SetAlpha(0);
      b->FadeUp(kFadeSeconds, -1);
      b->CheckEarned();
    }
  }

  if (!talk) return;
  struct Next {
    const char* command;
    const char* ending;
  };
  static const Next kNext[] = {{"StatesNeededForMapIt", " to play Map It!"},
                               {"StatesNeededForPileUp", " to play Pile Up!"},
                               {"StatesNeededForPuzzler", " to play Puzzler!"},
                               {"StatesNeededForCapitalDrop", " to play Capital Drop!"}};
  for (const Next& n : kNext) {
    const int needed = global::ParseInt(Ask(n.command), 0);
    // Games that need no more states are passed over, and the break below stops at the first one
    // that does, so the player hears of one goal at a time. A reply of 3 for the first game gives
    // "Earn 3 more states to play Map It!".
    if (needed < 1) continue;
    talk->AddSpeech("Earn " + std::to_string(needed) + " more " + (needed == 1 ? "state" : "states") + n.ending);
    break;
  }
  if (iStateCountTotal > 0) {
    // List positions count from 1, so the count itself points at the last entry. A missing or odd
    // entry fails the range test below and nothing is said.
    const int last = global::ParseInt(global::GetFromList(sStatesAchieved, iStateCount, ","), 0);
    if (last >= 1 && last <= 50) talk->AddSpeech("Last state you earned: " + Data(last, "name"));
  }
}

// On a slim phone the row of four would shrink to small tiles and leave the screen's middle
// empty: the buttons go two by two, as large as two fit across and two rows fit beside the
// talking state (up to their full size), and the grid, the talking state and the map share the
// height above the bottom buttons in equal gaps. False (nothing moved) where the grid's buttons
// would not come out clearly larger than the row's (pRowScale).
bool MyStates::PlaceBonusButtonsInAGrid(TalkingState* pTalk, float pGap, float pRowScale) {
  const float s = global::ScreenScale(), gw = global::GameWidth();
  BonusGameButton* first = aryBonusButtons[0];
  // The sizes at scale 1 come from dividing by the scale, so a zero scale must not get past here.
  if (first->CurrScaleX <= 0) return false;
  // The size at scale 1.
  const float a = first->CurrWidth() / first->CurrScaleX, c = first->CurrHeight() / first->CurrScaleY;
  // The talking state's height is multiplied by its scale to get the drawn size, while a button's
  // CurrHeight already includes its scale.
  const float talkHeight = pTalk ? pTalk->CurrHeight() * pTalk->CurrScaleY : 0;
  // Two across, and two rows high in the height the talking state and four gaps leave.
  const float tall = (fSpaceBetweenMapAndButtons - talkHeight - 4 * pGap) / (2 * c);
  // The tightest of three limits wins. With s = 2, a game width of 600, a gap of 10 and buttons of
  // 200 by 150, the width allows 570 / 400 = 1.425; a strip of 900 with a talking state of 200
  // allows 660 / 300 = 2.2; so the scale is 1.425.
  const float scale = std::min({s, (gw - 3 * pGap) / (2 * a), tall});
  // Not worth it unless the buttons come out clearly larger than in the row.
  if (scale < kBonusGridGain * pRowScale) return false;
  // Nothing has been changed up to here, so the caller can still lay out the row after a false.
  // The measurements below need the new scale.
  first->SetScale(scale);
  const float w = first->CurrWidth(), h = first->CurrHeight();
  const float gridHeight = 2 * h + pGap;
  const float room = fSpaceBetweenMapAndButtons - gridHeight - talkHeight;
  // Three equal gaps: under the grid, between grid and talking state, and under the map. In the
  // example above the grid is 437.5 high, the room 262.5 and each gap 87.5. The height limit on
  // the scale keeps a gap from falling below pGap.
  const float between = room / 3;
  const float bottom = fMainMenuTopY + between;
  for (std::size_t i = 0; i < 4; ++i) {
    BonusGameButton* b = aryBonusButtons[i];
    b->SetScale(scale);
    const float column = i % 2 == 0 ? -1.0f : 1.0f;
    const float row = i < 2 ? 1.0f : 0.0f;  // Map It and Pile Up above
    // The first two buttons form the upper row and the last two the lower, left before right.
    // Centres in a row are one button width plus pGap apart.
    b->SetXY(global::X(50) + column * (w + pGap) / 2, bottom + h / 2 + row * (h + pGap));
  }
  fBonusGameButonY = bottom + gridHeight / 2;
  fTalkingStateY = bottom + gridHeight + between + talkHeight / 2;
  if (pTalk) pTalk->SetXY(pTalk->CurrX, fTalkingStateY);
  return true;
}

// On screens about as wide as 3:4 the room between the buttons under it and the map is lower than
// the talking state with its bubble: it then shrinks into that room (reaching a little into the
// map's empty bottom edge) instead of covering the buttons.
void MyStates::FitTalkingStateAboveButtons() {
  TalkingState* talk = mcTalkingState;
  TavSprite* map = mcMap;
  if (!talk || !map) return;
  // Finds the highest top edge among the controls below. It starts from the bottom buttons, so it
  // also works where there are no bonus buttons.
  float buttonsTop = fMainMenuTopY;
  for (BonusGameButton* b : aryBonusButtons)
    if (b) buttonsTop = std::max(buttonsTop, b->CurrY + b->CurrHeight() / 2);
  // The study map's "View Flash Card" button shows under the talking state once a state is chosen.
  if (Button* card = mcButtonFlashcard) buttonsTop = std::max(buttonsTop, card->CurrY + card->CurrHeight() / 2);
  const float s = global::ScreenScale();
  const float low = buttonsTop + kTalkGapAboveButtons * s;
  const float high = fMapBottomY + kTalkIntoMapShare * map->CurrHeight();
  const float h = talk->CurrHeight() * talk->CurrScaleY;  // the bubble, as drawn
  if (h <= 0 || high <= low) return;
  // Compares the lower edge of the bubble with the lowest height allowed; a talking state that
  // already clears it keeps its size and place.
  if (talk->CurrY - h / 2 >= low) return;  // clear of the buttons already
  // Shrinks in proportion to the room: a bubble 300 high in a room of 240 goes to 0.8 of its
  // present scale. A smaller one is only moved to the middle of the room.
  if (h > high - low) talk->SetScale(talk->CurrScaleY * (high - low) / h);
  talk->SetXY(talk->CurrX, (low + high) / 2);
}

void MyStates::BuildStates() {
  FitTalkingStateAboveButtons();
  if (LearnMode) {
    // The study map shows the full set, so the list of earned states is replaced by "1,2,...,50".
    sStatesAchieved.clear();
    for (int id = 1; id <= 50; ++id) sStatesAchieved += (id > 1 ? "," : "") + std::to_string(id);
  }
  std::vector<int> ids;
  for (int i = 1; i <= global::ListSize(sStatesAchieved, ","); ++i) {
    const int id = global::ParseInt(global::GetFromList(sStatesAchieved, i, ","), 0);
    // Keeps the order of the list but drops repeats and numbers off the map: "3,3,60,7" becomes 3
    // and 7. A repeat would make CreateState replace a character it had just placed.
    if (id >= 1 && id <= 50 && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  }
  // A handed-over character comes first; one that is not in the list (a state not earned)
  // still flies to its place.
  const bool handOver = iHandOverID >= 1 && iHandOverID <= 50 && WaitingForHandOver();
  if (handOver) {
    // Taken out before it goes in at the front, so that its state is shown once and no second
    // character replaces the one in flight.
    ids.erase(std::remove(ids.begin(), ids.end(), iHandOverID), ids.end());
    ids.insert(ids.begin(), iHandOverID);
  } else if (::State* s = mcStateToPlace) {
    // A character whose number is off the map can't be placed. Clearing the reference matters as
    // much as removing it, since WaitingForHandOver would otherwise block taps and the back key
    // for good.
    RemoveChild(s, true);
    mcStateToPlace = nullptr;
  }
  if (!ids.empty()) {
    AddTarget(std::string("Pause,") + (handOver ? "0.5" : "0.8") + ",linear", false);
    const float n = static_cast<float>(ids.size());
    // Seconds before each state appears, shorter the more there are: up to 25 states start at the
    // cap of 0.25, and 50 start at 0.1.
    float d = LearnMode ? 0.05f : std::min(0.25f, 0.1f + 0.3f * (1 - n / 50));
    for (std::size_t i = 0; i < ids.size(); ++i) {
      AddTarget("ShowState-" + std::to_string(ids[i]) + "," + Num(d) + ",linear", false);
      // Each wait is 2.2 percent shorter than the one before, so the run speeds up; 50 earned
      // states take about 3 seconds, the study map's about 1.5.
      d *= 0.978f;
      // The others hold off for a second while the handed-over character flies.
      if (i == 0 && handOver) AddTarget("Pause,1,linear", false);
    }
  }
  // Queued even when there are no states, as TouchEvent ignores taps on the map until this step
  // has run.
  AddTarget("ShowStateCompleted,.1,linear", false);

  if (!LearnMode) {
    const int m = global::ParseInt(Ask("AllStatesCompletedCount"), 0);
    if (m > 0) {
      TavText* t = NewObject<TavText>("MyStates: Multiplier");
      t->DropShadow(true);
      // The number shown is one above the count of completed collections, so a count of 1 reads
      // "x2".
      t->Set(this, global::FontMain(), "x" + std::to_string(m + 1), "center", "center", 50);
      // Layer 102 is above the 21 to 70 that CreateState gives the placed characters.
      AddChild(t, 102, true);
      t->SetXY(global::X(50), iMapY + 15);
      t->SetScale(1.2f * global::ScreenScale());
      t->SetColor(1, 1, 1);
      t->SetMaxCharacters(50);
      t->AlphaAdjust = 0.6f;
      t->SetAlpha(1);
      lblMultiplier = t;
    }
  }
}

void MyStates::StarSingle(float pX, float pY, float pRadius, float pScale) {
  if (TavPhysics* world = mcPhysics) world->StarSingle(std::trunc(pX), std::trunc(pY), pRadius, pScale);
}

void MyStates::ShowState(int pStateID) {
  PlaySound("SoftClick", ".22");
  CreateState(pStateID);
  if (::State* s = mcState) StarSingle(s->CurrX, s->CurrY, 18, 0.35f);
}

void MyStates::CreateState(int pStateID) {
  if (pStateID < 1 || pStateID > 50) return;
  fStateRot = pStateID == 2 ? 45 : 0;
  ::State* handed = mcStateToPlace;
  ::State* s = nullptr;
  if (handed && handed->StateID == pStateID) {
    s = handed;
    // From here the character no longer counts as waiting; bFlyingHandOver, set further down,
    // keeps the back key off during the flight.
    mcStateToPlace = nullptr;
  } else {
    s = NewObject<::State>("MyStates: State");
    s->Set(this, pStateID);
  }
  // The layer follows the state number, so overlapping neighbours stack the same way whatever
  // order they were earned in. A handed-over character also leaves its layer of 110 for its
  // ordinary one.
  AddChild(s, static_cast<float>(pStateID + 20), true);
  s->CancelEyeMovement();

  const float k = MapScale();
  // "mapx" and "mapy" are offsets from the map's centre in artwork pixels. With the centre at 500,
  // an offset of -100 and a map scale of 2, the character stands at 300.
  StateX = iMapX + global::ParseFloat(Data(pStateID, "mapx"), 0) * k;
  StateY = iMapY + global::ParseFloat(Data(pStateID, "mapy"), 0) * k;
  const float scale = s->MapScaleRelative(static_cast<float>(SizeFactor(pStateID)) * k * kMapSizeFactor);
  // The resting place is stored on the character itself, so it stays known while the character is
  // elsewhere on the screen.
  s->MapPositionX = StateX;
  s->MapPositionY = StateY;
  s->MapPositionRot = fStateRot;
  s->MapPositionScale = scale;
  // Slots are indexed by state number, leaving slot 0 unused. An earlier character in the slot is
  // removed first, so a state never has two on the map.
  if (::State* old = aryStates[static_cast<std::size_t>(pStateID)]; old && old != s) RemoveChild(old, true);
  aryStates[static_cast<std::size_t>(pStateID)] = s;
  mcState = s;

  if (s == handed) {
    // Flies from where the previous screen left it, turning once, into its place.
    mcSelectedState = s;
    // Counts as selected while it flies, so TouchEvent won't select another state in the meantime.
    StateSelected = true;
    bFlyingHandOver = true;
    FlyHome(s);
    return;
  }
  s->SetScale(scale);
  s->SetXYRot(StateX, StateY, fStateRot);
}

// ---------------------------------------------------------------- input

int MyStates::StateFromTap(float pX, float pY) {
  NumStatesClicked = 0;
  int best = 0;
  float bestDistance = 0;
  for (int id = 1; id <= 50; ++id) {
    ::State* s = aryStates[static_cast<std::size_t>(id)];
    if (!s || (bShowingNewEngland && !IsNewEngland(id))) continue;
    const float d = SuperGlobal::ComputeDistance(pX, pY, s->CurrX, s->CurrY);
    const float w = std::max(s->CurrWidth(), kMinTapSize), h = std::max(s->CurrHeight(), kMinTapSize);
    // A tap hits within half the larger side of the character's centre, so one 40 wide and 90 high
    // reaches 45 in every direction, provided kMinTapSize is no larger. That minimum keeps tiny
    // states tappable.
    if (!(d < w / 2 || d < h / 2)) continue;
    ++NumStatesClicked;
    // Tap areas of neighbours overlap, so the nearest centre wins; on a tie the lower number
    // stays.
    if (best == 0 || d < bestDistance) {
      best = id;
      bestDistance = d;
    }
  }
  return best;
}

void MyStates::StopAnimations() {
  // Drops the steps still queued, so no further build step, character or star arrives once the
  // screen is being left.
  ClearTarget();
  if (PageHeader* h = mcPageHeader) h->ClearTarget();
  bProcessSelectState = false;
  bProcessUnSelectState = false;
}

void MyStates::Leave(const std::string& pScreen, const std::string& pData1, const std::string& pData2) {
  StopAnimations();
  Exiting();
  if (TavObject* p = Parent) p->Command("NewScreen", pScreen, "next", pData1, pData2);
}

std::string MyStates::TouchEvent(int pTouchID, int pType, float pX, float pY) {
  if (bExiting) return "";
  GameScreen::TouchEvent(pTouchID, pType, pX, pY);
  // A button's click can call Leave while these loops are still running, so bExiting is tested
  // again for each button and once more after the loops.
  for (Button* b : {mcButtonFlashcard.Get(), mcButtonPlayGame.Get(), mcButtonMainMenu.Get()})
    if (b && !bExiting) b->TouchEvent(pTouchID, pType, pX, pY);
  for (BonusGameButton* b : aryBonusButtons)
    if (b && !bExiting) b->TouchEvent(pTouchID, pType, pX, pY);
  if (bExiting) return "";
  if (pType == 10) {
    // A handed-over state on its way to its place lands first, as it does for taps.
    if (WaitingForHandOver() || bFlyingHandOver) return "";
    BackButtonPressed = true;
    Leave(LearnMode ? "Learn" : "Main Menu");
    return "";
  }
  // Taps on the map wait until the characters are all up and no selection or flight is in
  // progress.
  if (pType != 1 || !AllStatesDisplayed || ProcessingState || WaitingForHandOver()) return "";

  if (StateSelected) {
    // While a state is selected the banner is the one spot on the map that responds; other taps
    // end here.
    if (global::TapInBox(pX, pY, BannerX, BannerY, BannerWidth, BannerHeight)) UnSelectState();
    return "";
  }
  const int hit = StateFromTap(pX, pY);
  TavSprite* map = mcMap;
  if (map) {
    // The map's position is its centre, so the corner is marked off by shares of its width and
    // height from there. A tap that hits one of the states IsOhioOrVirginias names is left out, so
    // those can still be selected directly.
    const bool northEast = pX > map->CurrX + kNorthEastX * map->CurrWidth() &&
                           pY > map->CurrY + kNorthEastY * map->CurrHeight() && !IsOhioOrVirginias(hit);
    if (northEast && !bShowingNewEngland) {
      const bool any = std::any_of(kNewEnglandStates.begin(), kNewEnglandStates.end(),
                                   [&](int id) { return aryStates[static_cast<std::size_t>(id)].Get() != nullptr; });
      // With none of the panel's states on the map there is nothing to zoom in on, and the tap
      // goes on to ordinary selection.
      if (any) {
        ShowNewEngland();
        return "";
      }
    }
  }
  // With the panel open, StateFromTap finds only the panel's states. Hitting one closes the panel
  // and selects it; a miss just closes the panel.
  if (hit > 0) {
    if (bShowingNewEngland) HideNewEngland(false);
    SelectState(aryStates[static_cast<std::size_t>(hit)]);
  } else if (bShowingNewEngland) {
    HideNewEngland(true);
  }
  return "";
}

std::string MyStates::Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                              const std::string& pParam3, const std::string& pParam4) {
  if (pCommand == "TargetCompleted") {
    const std::string& step = pParam1;
    if (step == "BuildHeader") BuildHeader();
    else if (step == "BuildButtonFlashcard") BuildButtonFlashcard();
    else if (step == "BuildButtonPlayGame") BuildButtonPlayGame();
    else if (step == "BuildButtonMainMenu") BuildButtonMainMenu();
    else if (step == "BuildMap") BuildMap();
    else if (step == "BuildTalkingState") BuildTalkingState();
    else if (step == "BuildBonusButtons") BuildBonusButtons();
    else if (step == "BuildStates") BuildStates();
    else if (step.rfind("ShowState-", 0) == 0) ShowState(global::ParseInt(step.substr(10), 0));
    else if (step == "ShowStateCompleted") AllStatesDisplayed = true;
    else if (step == "ScreenLoaded") {
      if (TavObject* p = Parent) p->Command("ScreenLoaded", "", "", "", "");
    } else if (step == "StarSingle") {
      // With the whole collection, stars keep falling from above the screen.
      if (TavPhysics* world = mcPhysics) {
        // They pass behind the talking state's words.
        if (TalkingState* talk = mcTalkingState) world->KeepInFrontOfStars(talk->lblSpeech);
        world->StarSingle(std::trunc(global::X(SuperGlobal::RandomNumber(25, 75, true))), std::trunc(global::Y(105)),
                          18, 0.5f);
      }
      if (PageHeader* h = mcPageHeader) h->AddTarget("StarSingle,.5,linear", true);
    } else if (step.rfind("StarShower-", 0) == 0) {
      // A bonus button announcing its unlock: "StarShower-x-y".
      const std::string rest = step.substr(11);
      // The search starts at the second character so that a minus sign on x is not taken for the
      // separator: "-12-300" splits into -12 and 300, and "120--5" into 120 and -5.
      const std::size_t dash = rest.find('-', 1);
      if (dash != std::string::npos) {
        PlaySound("Chime");
        if (TavPhysics* world = mcPhysics)
          world->StarShower(std::trunc(global::ParseFloat(rest.substr(0, dash))),
                            std::trunc(global::ParseFloat(rest.substr(dash + 1))), 7, 0.5f);
      }
    }
    return "";
  }
  if (pCommand == "ButtonClick") {
    if (bExiting) return "";
    const std::string& v = pParam1;
    if (v == "Play Game") Leave("Stack Game", "My States");
    else if (v == "View Flash Card") {
      ::State* s = mcSelectedState;
      // Passes the number of the selected state so the flash cards can open on it, or empty data
      // if none is selected.
      Leave("Flashcards", s ? std::to_string(s->StateID) : "");
    } else if (v == "Main Menu") Leave("Main Menu");
    else if (v.rfind("BonusGame", 0) == 0) {
      static const char* kGames[] = {"Map It", "Pile Up", "Puzzler", "Capital Drop"};
      // The digit after the nine letters of "BonusGame" is the game number, counted from 1:
      // "BonusGame3" opens "Puzzler". Other numbers do nothing.
      const int game = global::ParseInt(v.substr(9), 0);
      if (game >= 1 && game <= 4) {
        PlaySound("ButtonClick", "0.8");
        Leave(kGames[game - 1]);
      }
    }
    return "";
  }
  if (pCommand == "AddSpeech" || pCommand == "StarShower") {
    if (TalkingState* talk = mcTalkingState) talk->AddSpeech(pParam1);
    return "";
  }
  // Children ask this screen for data and sounds as their parent; these requests are passed up
  // unchanged, and the answer is handed back.
  if (pCommand == "StateData" || pCommand == "sound" || pCommand == "RandomNumber" ||
      pCommand == "StatesNeededForMapIt" || pCommand == "StatesNeededForPileUp" ||
      pCommand == "StatesNeededForPuzzler" || pCommand == "StatesNeededForCapitalDrop" || pCommand == "PlayerSet")
    return Parent ? Parent->Command(pCommand, pParam1, pParam2, pParam3, pParam4) : "";
  return GameScreen::Command(pCommand, pParam1, pParam2, pParam3, pParam4);
}

void MyStates::Update() {
  GameScreen::Update();
  const float dt = Dt();
  // StopAnimations clears both flags, so neither animation moves on after the screen starts to
  // leave.
  if (bProcessSelectState) SelectStep(dt);
  if (bProcessUnSelectState) FlyStep(dt);
}

void MyStates::Destroy() {
  GameScreen::Destroy();
  ClearTarget();
  // The header's star steps report back to this screen, so they must stop with it.
  if (PageHeader* h = mcPageHeader) h->ClearTarget();
  // A character still waiting to fly belongs to this screen now.
  if (::State* s = mcStateToPlace; s && s->Parent.Get() != this) s->Destroy();
  mcStateToPlace = nullptr;
}
