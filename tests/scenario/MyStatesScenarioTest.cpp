// SPDX-License-Identifier: GPL-3.0-or-later
// The collection map, headless on the real game: a new player's empty map with locked bonus
// buttons and greetings, earned states at their places on the map and at their sizes, the
// intervals at which they appear, the handed-over character taken once and flown to its place
// while the buttons wait, the study map with all fifty, selecting a state and sending it back
// with the banner, the north-east panel, and where the buttons and the back key lead. Pictures
// of the map on a tablet and a tall phone are written into the build tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "study/Flashcards.h"
#include "study/MyStates.h"
#include "shell/TalkingState.h"
#include "framework/global.h"
#include "physics/State.h"
#include "shell/Main.h"
#include "shell/PageHeader.h"
#include "shell/TouchScript.h"
#include "study/BonusGameButton.h"
#include "support/GameHarness.h"
#include "support/LayoutProbe.h"

namespace {

std::filesystem::path GalleryFolder() {
  std::filesystem::path p = std::filesystem::path(FIFTYUP_TEST_TOOL_DIR) / "mystates-gallery";
  std::filesystem::create_directories(p);
  return p;
}

// A named player with these earned states, current.
void Player(GameHarness& game, const std::vector<int>& pEarned, const std::string& pName = "Rosa") {
  Main* d = game.Driver();
  d->Command("SetCurrentProfile", "1", "", "", "");
  d->Command("SetPlayerName", pName, "", "", "");
  d->Command("SetPlayerState", "43", "", "", "");
  for (int id : pEarned) d->Command("SetStateAchieved", std::to_string(id), "", "", "");
}

void ToMainMenu(GameHarness& game) {
  game.StepUntil([&] { return game.Driver() && game.Driver()->CurrentScreenName == "Main Menu"; }, 400);
}

// Opens the map and waits until every state has appeared and the fly-in is over.
MyStates* OpenMap(GameHarness& game, const std::string& pData1 = "") {
  game.Driver()->Command("NewScreen", "My States", "next", pData1, "");
  auto* map = dynamic_cast<MyStates*>(game.Driver()->CurrentScreen.Get());
  if (!map) return nullptr;
  game.StepUntil([&] { return map->AllStatesDisplayed && !map->ProcessingState; }, 1200);
  game.Step(40);  // the last parts have faded up
  return map;
}

void Tap(GameHarness& game, float pX, float pY) { ScriptedTap(game, pX, pY); }

float Fact(GameHarness& game, int pState, const char* pField) {
  return global::ParseFloat(game.Driver()->Command("StateData", std::to_string(pState), pField, "", ""));
}

int StatesOnMap(MyStates* map) {
  int n = 0;
  for (int id = 1; id <= 50; ++id) n += map->aryStates[static_cast<std::size_t>(id)].Get() != nullptr;
  return n;
}

std::vector<std::string> Sentences(MyStates* map) {
  std::vector<std::string> out;
  const std::string s = map->mcTalkingState->CurrentSpeech();
  for (int i = 1; i <= global::ListSize(s, "|"); ++i) out.push_back(global::GetFromList(s, i, "|"));
  return out;
}

// Each state on the map stands at the map's centre plus its map offsets, upright (Alaska turned
// by 45 degrees) and at its size on the map.
void ExpectAtMapPlaces(GameHarness& game, MyStates* map) {
  const float k = map->MapScale();
  for (int id = 1; id <= 50; ++id) {
    ::State* s = map->aryStates[static_cast<std::size_t>(id)];
    if (!s) continue;
    SCOPED_TRACE(id);
    EXPECT_NEAR(s->CurrX, map->iMapX + Fact(game, id, "mapx") * k, 0.01f);
    EXPECT_NEAR(s->CurrY, map->iMapY + Fact(game, id, "mapy") * k, 0.01f);
    EXPECT_NEAR(s->CurrRot, id == 2 ? 45 : 0, 0.01f);
    const float factor = id == 2 ? 73 : id == 11 ? 220 : 155;
    // Alaska and Hawaii keep to their insets' corners; the others are at their true sizes.
    EXPECT_NEAR(s->CurrScaleX, factor * k * 2.02f / Fact(game, id, id == 2 || id == 11 ? "insetscale" : "scale"), 1e-4f);
    EXPECT_EQ(s->Parent.Get(), map);
    EXPECT_EQ(s->MapPositionX, s->CurrX);
  }
}

const std::vector<int> kTwelve = {2, 5, 11, 13, 19, 21, 22, 29, 35, 43, 44, 48};

class MyStatesScenario : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(MyStatesScenario, ANewPlayerSeesAnEmptyMapAndLockedButtons) {
  const auto [w, h] = GetParam();
  HarnessOptions o;
  o.width = w;
  o.height = h;
  GameHarness game(o);
  ToMainMenu(game);
  Player(game, {});
  MyStates* map = OpenMap(game);
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(StatesOnMap(map), 0);
  EXPECT_EQ(map->mcPageHeader->lblHeader->GetText(), "Rosa's States");
  const std::vector<std::string> said = Sentences(map);
  ASSERT_GE(said.size(), 3u);
  EXPECT_EQ(said[0], "Hello Rosa! Thanks for playing!");
  EXPECT_EQ(said[1], "Tap 'Play Game' to start earning states!");
  EXPECT_EQ(said[2], "Earn 10 more states to play Map It!");
  EXPECT_EQ(said.size(), 3u);  // no last state yet
  for (BonusGameButton* b : map->aryBonusButtons) {
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->IsLocked()) << b->sGameName;
    EXPECT_TRUE(b->CurrVisible);
    // Between the map and the bottom buttons, inside the game area.
    EXPECT_GE(b->CurrX - b->CurrWidth() / 2, -0.5f);
    EXPECT_LE(b->CurrX + b->CurrWidth() / 2, global::GameWidth() + 0.5f);
    EXPECT_GT(b->CurrY - b->CurrHeight() / 2, map->fMainMenuTopY);
    EXPECT_LT(b->CurrY + b->CurrHeight() / 2, map->fMapBottomY);
  }
  ASSERT_NE(map->mcButtonPlayGame.Get(), nullptr);
  EXPECT_FALSE(map->mcButtonPlayGame->IsHidden);
  EXPECT_FALSE(map->mcButtonMainMenu->IsHidden);
  EXPECT_EQ(map->mcButtonFlashcard.Get(), nullptr);
  // A tap on a locked button goes nowhere.
  Tap(game, map->aryBonusButtons[0]->CurrX, map->aryBonusButtons[0]->CurrY);
  EXPECT_EQ(game.Driver()->CurrentScreenName, "My States");
  EXPECT_TRUE(game.Engine().SaveScreenshot(
      (GalleryFolder() / ("new-player-" + std::to_string(w) + "x" + std::to_string(h) + ".png")).string()));
}

TEST_P(MyStatesScenario, TwelveEarnedStatesStandAtTheirPlaces) {
  const auto [w, h] = GetParam();
  HarnessOptions o;
  o.width = w;
  o.height = h;
  GameHarness game(o);
  ToMainMenu(game);
  Player(game, kTwelve);
  MyStates* map = OpenMap(game);
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(StatesOnMap(map), 12);
  for (int id : kTwelve) EXPECT_NE(map->aryStates[static_cast<std::size_t>(id)].Get(), nullptr) << id;
  ExpectAtMapPlaces(game, map);
  const std::vector<std::string> said = Sentences(map);
  ASSERT_GE(said.size(), 2u);
  EXPECT_EQ(said[0], "Congratulations!  You've earned 12 states!");
  EXPECT_EQ(said.back(), "Last state you earned: West Virginia");
  // Twelve open Map It (10) and leave Pile Up locked.
  EXPECT_FALSE(map->aryBonusButtons[0]->IsLocked());
  EXPECT_TRUE(map->aryBonusButtons[1]->IsLocked());
  const std::string size = std::to_string(w) + "x" + std::to_string(h);
  EXPECT_TRUE(game.Engine().SaveScreenshot((GalleryFolder() / ("twelve-" + size + ".png")).string()));

  // Selected: the talking state recites the facts under the banner.
  ::State* texas = map->aryStates[43];
  Tap(game, texas->CurrX, texas->CurrY);
  game.Step(40);
  EXPECT_TRUE(map->StateSelected);
  EXPECT_EQ(map->mcSelectedState.Get(), texas);
  EXPECT_NEAR(texas->CurrRot, 0, 0.01f);
  EXPECT_EQ(map->lblStateName->GetText(), "Texas");
  EXPECT_EQ(Sentences(map)[0], "This is Texas.");
  EXPECT_EQ(Sentences(map)[1], "Its capital is Austin.");
  EXPECT_EQ(Sentences(map).back(), "Texas shares a border with Mexico.");
  game.Step(200);  // a sentence or two later
  EXPECT_TRUE(game.Engine().SaveScreenshot((GalleryFolder() / ("twelve-selected-" + size + ".png")).string()));
}

INSTANTIATE_TEST_SUITE_P(Screens, MyStatesScenario,
                         ::testing::Values(std::make_pair(768, 1024), std::make_pair(1080, 2340)),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

TEST(MyStatesIntervals, StatesAppearFasterTheMoreThereAre) {
  struct Case {
    int earned;
    const char* mode;
    const char* first;  // the first appearance step
    const char* second;
  };
  const Case cases[] = {{10, "", "ShowState-1,0.25,linear", "ShowState-2,0.2445,linear"},
                        {40, "", "ShowState-1,0.16,linear", "ShowState-2,0.15648,linear"},
                        {0, "Learn", "ShowState-1,0.05,linear", "ShowState-2,0.0489,linear"}};
  for (const Case& c : cases) {
    GameHarness game;
    ToMainMenu(game);
    std::vector<int> earned;
    for (int id = 1; id <= c.earned; ++id) earned.push_back(id);
    Player(game, earned);
    game.Driver()->Command("NewScreen", "My States", "next", c.mode, "");
    auto* map = dynamic_cast<MyStates*>(game.Driver()->CurrentScreen.Get());
    ASSERT_NE(map, nullptr);
    game.StepUntil([&] {
      const auto& q = map->TargetQueue();
      return std::any_of(q.begin(), q.end(), [](const std::string& t) { return t.rfind("ShowState-", 0) == 0; });
    }, 60);
    const auto& q = map->TargetQueue();
    auto at = std::find(q.begin(), q.end(), std::string(c.first));
    ASSERT_NE(at, q.end()) << c.earned << " " << c.mode;
    ASSERT_NE(at + 1, q.end());
    EXPECT_EQ(*(at + 1), c.second);
    EXPECT_EQ(*(at - 1), "Pause,0.8,linear");
  }
}

// A player with all 50 states: the map draws them with their faces from one atlas, in a few
// batches (one per picture and face before), on a tablet and on a tall phone. The atlas holds
// no more pixels than the pictures it stands for.
TEST(MyStatesBatches, FiftyStatesWithTheirFacesDrawInAFewBatches) {
  for (auto [w, h] : {std::make_pair(768, 1024), std::make_pair(1080, 2340)}) {
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    GameHarness game(HarnessOptions::Sized(w, h));
    ToMainMenu(game);
    std::vector<int> all;
    for (int id = 1; id <= 50; ++id) all.push_back(id);
    Player(game, all);
    MyStates* map = OpenMap(game);
    ASSERT_NE(map, nullptr) << size;
    ASSERT_TRUE(map->AllStatesDisplayed) << size;
    game.Step(1, true);
    const platform::FrameTiming& frame = game.Engine().LastFrameTiming();
    ASSERT_TRUE(frame.rendered) << size;
    int shown = 0;
    for (const auto& s : map->aryStates)
      if (s.Get()) ++shown;
    EXPECT_EQ(shown, 50) << size;
    EXPECT_GE(frame.render.drawables, 200) << size << ": 50 pictures, eyes, pupils and mouths";
    EXPECT_LE(frame.render.batches, 30) << size;
    EXPECT_LE(frame.render.overdraw, 2.0) << size << ": the map hides the background behind it";

    ASSERT_NE(map->oStateAtlas, nullptr) << size;
    const platform::SharedAtlas& atlas = *map->oStateAtlas;
    long long pictures = 0;
    for (const auto& t : atlas.pictures) {
      pictures += static_cast<long long>(t->Width()) * t->Height();
      EXPECT_TRUE(t->Place() && t->Place()->atlas == atlas.atlas) << size << ": " << t->Name();
    }
    EXPECT_EQ(atlas.pictures.size(), 51u) << size << ": the 50 states and the sheet of faces";
    EXPECT_LE(static_cast<long long>(atlas.atlas->Width()) * atlas.atlas->Height(), pictures) << size;
    std::printf("%s: %d batches for %d drawables; atlas %dx%d for pictures of %lld pixels\n", size.c_str(),
                frame.render.batches, frame.render.drawables, atlas.atlas->Width(), atlas.atlas->Height(), pictures);
  }
}

TEST(MyStatesStudy, TheStudyMapShowsAllFiftyAndLeadsToTheirCards) {
  GameHarness game;
  ToMainMenu(game);
  Player(game, {5});
  MyStates* map = OpenMap(game, "Learn");
  ASSERT_NE(map, nullptr);
  EXPECT_TRUE(map->LearnMode);
  EXPECT_EQ(StatesOnMap(map), 50);
  ExpectAtMapPlaces(game, map);
  EXPECT_EQ(map->mcPageHeader->lblHeader->GetText(), "Interactive Map");
  EXPECT_EQ(Sentences(map), std::vector<std::string>{"Tap a state to learn more about it."});
  for (BonusGameButton* b : map->aryBonusButtons) EXPECT_EQ(b, nullptr);
  EXPECT_EQ(map->mcButtonPlayGame.Get(), nullptr);
  ASSERT_NE(map->mcButtonFlashcard.Get(), nullptr);
  EXPECT_TRUE(map->mcButtonFlashcard->IsHidden);
  EXPECT_NEAR(map->mcButtonMainMenu->CurrX, global::X(50), 0.01f);

  ::State* colorado = map->aryStates[6];
  Tap(game, colorado->CurrX, colorado->CurrY);
  game.Step(40);
  ASSERT_EQ(map->mcSelectedState.Get(), colorado);
  EXPECT_FALSE(map->mcButtonFlashcard->IsHidden);
  Button* card = map->mcButtonFlashcard;
  Tap(game, card->CurrX, card->CurrY);
  EXPECT_EQ(game.Driver()->CurrentScreenName, "Flashcards");
  EXPECT_EQ(game.Driver()->SaveNewScreenData1, "6");
}

TEST(MyStatesStudy, PicturesOfAllFifty) {
  for (auto [w, h] : {std::make_pair(768, 1024), std::make_pair(1080, 2340)}) {
    HarnessOptions o;
    o.width = w;
    o.height = h;
    GameHarness game(o);
    ToMainMenu(game);
    Player(game, {});
    MyStates* map = OpenMap(game, "Learn");
    ASSERT_NE(map, nullptr);
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    EXPECT_TRUE(game.Engine().SaveScreenshot((GalleryFolder() / ("study-" + size + ".png")).string()));
    // The north-east panel over the map.
    Tap(game, map->mcMap->CurrX + 0.4f * map->mcMap->CurrWidth(), map->mcMap->CurrY + 0.3f * map->mcMap->CurrHeight());
    ASSERT_TRUE(map->bShowingNewEngland);
    game.Step(30);
    EXPECT_TRUE(game.Engine().SaveScreenshot((GalleryFolder() / ("study-northeast-" + size + ".png")).string()));
    // New York chosen in the panel, with the button to its card.
    ::State* ny = map->aryStates[32];
    Tap(game, ny->CurrX, ny->CurrY);
    ASSERT_EQ(map->mcSelectedState.Get(), ny);
    game.Step(60);
    Button* card = map->mcButtonFlashcard;
    EXPECT_FALSE(card->IsHidden);
    TalkingState* talk = map->mcTalkingState;
    EXPECT_LT(card->CurrY + card->CurrHeight() / 2, talk->CurrY - talk->CurrHeight() * talk->CurrScaleY / 2 + 1);
    EXPECT_TRUE(game.Engine().SaveScreenshot((GalleryFolder() / ("study-selected-" + size + ".png")).string()));
  }
}

// The level-completed panel hands over the state just earned: it is taken from the slot once,
// flies from where it stood into its place while Main Menu, Play Game and the bonus buttons
// wait hidden, and lands as the map's own state.
TEST(MyStatesHandOver, TheHandedOverStateIsTakenOnceAndFliesToItsPlace) {
  GameHarness game;
  ToMainMenu(game);
  Player(game, {5, 43});
  Main* driver = game.Driver();
  ::State* earned = NewObject<::State>("Test: Earned");
  earned->Set(driver, 43);
  earned->SetScale(0.5f);
  earned->SetXY(100, 150);
  driver->PutObject(earned);
  driver->Command("NewScreen", "My States", "next", "", "");
  auto* map = dynamic_cast<MyStates*>(driver->CurrentScreen.Get());
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(driver->GetObject(), nullptr);  // taken by the map
  EXPECT_EQ(map->mcStateToPlace.Get(), earned);
  EXPECT_FLOAT_EQ(earned->CurrX, 100);

  // Until it has landed the buttons are hidden and taps on the map do nothing.
  bool flew = false;
  for (int frame = 0; frame < 240 && !(map->AllStatesDisplayed && !map->ProcessingState); ++frame) {
    game.Step();
    if (map->aryStates[43].Get() == earned && map->ProcessingState) {
      flew = true;
      EXPECT_TRUE(map->mcButtonMainMenu->IsHidden);
      EXPECT_TRUE(map->mcButtonPlayGame->IsHidden);
      for (BonusGameButton* b : map->aryBonusButtons) EXPECT_FALSE(b->CurrVisible);
    }
  }
  EXPECT_TRUE(flew);
  EXPECT_EQ(map->mcStateToPlace.Get(), nullptr);
  EXPECT_EQ(map->aryStates[43].Get(), earned);
  EXPECT_FALSE(earned->IsDestroyed());
  EXPECT_FALSE(map->StateSelected);
  EXPECT_EQ(StatesOnMap(map), 2);
  ExpectAtMapPlaces(game, map);
  EXPECT_FALSE(map->mcButtonMainMenu->IsHidden);
  EXPECT_FALSE(map->mcButtonPlayGame->IsHidden);
  for (BonusGameButton* b : map->aryBonusButtons) EXPECT_TRUE(b->CurrVisible);
  // Leaving does not leave it behind in the slot.
  EXPECT_EQ(driver->GetObject(), nullptr);
}

// Taps on the map: a state flies to the middle and recites its facts, other states wait until
// the banner sends it back; the north-east corner opens the panel (not on Ohio, and only with a
// north-eastern state on the map); a tap beside the panel's states closes it.
TEST(MyStatesTaps, SelectingTheBannerAndTheNorthEastPanel) {
  GameHarness game;
  ToMainMenu(game);
  Player(game, {21, 35, 43});  // Massachusetts, Ohio, Texas
  MyStates* map = OpenMap(game);
  ASSERT_NE(map, nullptr);
  TavSprite* m = map->mcMap;
  ::State* ohio = map->aryStates[35];
  ::State* texas = map->aryStates[43];
  ::State* mass = map->aryStates[21];
  ASSERT_TRUE(ohio && texas && mass);
  // A point of Ohio inside the north-east corner.
  const float ohioX = std::max(ohio->CurrX, m->CurrX + 0.26f * m->CurrWidth() + 3);
  const float ohioY = std::max(ohio->CurrY, m->CurrY + 0.037f * m->CurrHeight() + 3);
  ASSERT_LT(std::hypot(ohioX - ohio->CurrX, ohioY - ohio->CurrY), std::max(ohio->CurrWidth(), 32.0f) / 2);

  // Ohio in the corner is selected, not the panel.
  Tap(game, ohioX, ohioY);
  EXPECT_FALSE(map->bShowingNewEngland);
  EXPECT_EQ(map->mcSelectedState.Get(), ohio);
  game.Step(40);
  const std::vector<std::string> facts = Sentences(map);
  ASSERT_GE(facts.size(), 5u);
  EXPECT_EQ(facts[0], "This is Ohio.");
  EXPECT_EQ(facts[3], "Its nickname is \"The Buckeye State\".");
  EXPECT_EQ(facts[4].rfind("Ohio shares a border with ", 0), 0u);
  EXPECT_EQ(facts.back(), "Ohio shares a border with Canada in the Great Lakes.");  // across Lake Erie
  // Another state waits; the banner brings Ohio home.
  Tap(game, texas->MapPositionX, texas->MapPositionY);
  EXPECT_EQ(map->mcSelectedState.Get(), ohio);
  Tap(game, map->BannerX, map->BannerY);
  game.Step(80);
  EXPECT_FALSE(map->StateSelected);
  EXPECT_NEAR(ohio->CurrX, ohio->MapPositionX, 0.01f);
  EXPECT_NEAR(ohio->CurrScaleX, ohio->MapPositionScale, 1e-4f);
  EXPECT_EQ(Sentences(map)[0], "Congratulations!  You've earned 3 states!");

  // The corner away from Ohio opens the panel with Massachusetts in it, enlarged.
  const float cornerX = m->CurrX + 0.45f * m->CurrWidth(), cornerY = m->CurrY + 0.1f * m->CurrHeight();
  Tap(game, cornerX, cornerY);
  ASSERT_TRUE(map->bShowingNewEngland);
  EXPECT_NEAR(mass->CurrScaleX, mass->MapPositionScale * 2.83f, 1e-4f);
  EXPECT_NEAR(texas->CurrX, texas->MapPositionX, 0.01f);  // not in the panel
  EXPECT_EQ(Sentences(map), std::vector<std::string>{"Tap a state to learn more about it."});
  // Texas is not tappable under the panel: the tap closes it and everything goes home.
  Tap(game, texas->CurrX, texas->CurrY);
  EXPECT_FALSE(map->bShowingNewEngland);
  EXPECT_FALSE(map->StateSelected);
  EXPECT_NEAR(mass->CurrX, mass->MapPositionX, 0.01f);
  EXPECT_NEAR(mass->CurrScaleX, mass->MapPositionScale, 1e-4f);
  // In the panel Massachusetts is selected at its enlarged place; the panel closes first.
  Tap(game, cornerX, cornerY);
  ASSERT_TRUE(map->bShowingNewEngland);
  Tap(game, mass->CurrX, mass->CurrY);
  EXPECT_FALSE(map->bShowingNewEngland);
  EXPECT_EQ(map->mcSelectedState.Get(), mass);
}

TEST(MyStatesTaps, NoPanelWithoutANorthEasternState) {
  GameHarness game;
  ToMainMenu(game);
  Player(game, {43});
  MyStates* map = OpenMap(game);
  ASSERT_NE(map, nullptr);
  TavSprite* m = map->mcMap;
  Tap(game, m->CurrX + 0.45f * m->CurrWidth(), m->CurrY + 0.1f * m->CurrHeight());
  EXPECT_FALSE(map->bShowingNewEngland);
  EXPECT_FALSE(map->StateSelected);
}

// Where the buttons and the back key lead, on the game map and the study map.
TEST(MyStatesLeaving, ButtonsAndTheBackKey) {
  struct Case {
    const char* mode;
    const char* how;  // a button's value, or "back"
    const char* screen;
    const char* data1;
  };
  const Case cases[] = {{"", "Main Menu", "Main Menu", ""},       {"", "Play Game", "Stack Game", "My States"},
                        {"", "back", "Main Menu", ""},            {"Learn", "back", "Learn", ""},
                        {"Learn", "Main Menu", "Main Menu", ""},  {"", "BonusGame1", "Map It", ""}};
  for (const Case& c : cases) {
    GameHarness game;
    ToMainMenu(game);
    std::vector<int> earned;
    for (int id = 1; id <= 12; ++id) earned.push_back(id);
    Player(game, earned);
    MyStates* map = OpenMap(game, c.mode);
    ASSERT_NE(map, nullptr);
    SCOPED_TRACE(std::string(c.mode) + " " + c.how);
    const std::string how = c.how;
    if (how == "back") {
      map->TouchEvent(0, 10, 0, 0);
      EXPECT_TRUE(map->BackButtonPressed);
    } else if (how == "BonusGame1") {
      BonusGameButton* b = map->aryBonusButtons[0];
      Tap(game, b->CurrX, b->CurrY);
    } else {
      Button* b = how == "Main Menu" ? map->mcButtonMainMenu.Get() : map->mcButtonPlayGame.Get();
      Tap(game, b->CurrX, b->CurrY);
    }
    EXPECT_EQ(game.Driver()->CurrentScreenName, c.screen);
    EXPECT_EQ(game.Driver()->SaveNewScreenData1, c.data1);
    EXPECT_TRUE(map->bExiting);
  }
}

// The flash card's small map opens the study map: the card's character flies from the card
// into its place among the fifty, first of all.
// While a handed-over state is still on its way to its place the back key does nothing, as
// taps do; once it has landed the back key leaves.
TEST(MyStatesHandOver, TheBackKeyWaitsUntilTheHandedOverStateHasLanded) {
  GameHarness game;
  ToMainMenu(game);
  Player(game, {5, 43});
  Main* driver = game.Driver();
  ::State* earned = NewObject<::State>("Test: Earned");
  earned->Set(driver, 43);
  earned->SetXY(100, 150);
  driver->PutObject(earned);
  driver->Command("NewScreen", "My States", "next", "", "");
  auto* map = dynamic_cast<MyStates*>(driver->CurrentScreen.Get());
  ASSERT_NE(map, nullptr);
  game.Step(30);
  driver->TouchEvent(-1, 10, 0, 0);  // still waiting to fly
  EXPECT_FALSE(map->bExiting);
  ASSERT_TRUE(game.StepUntil([&] { return map->FlyingHandOver(); }, 240));
  driver->TouchEvent(-1, 10, 0, 0);  // in the air
  EXPECT_FALSE(map->bExiting);
  game.Step(60);
  EXPECT_EQ(driver->CurrentScreenName, "My States");
  ASSERT_TRUE(game.StepUntil([&] { return !map->FlyingHandOver() && !map->WaitingForHandOver(); }, 240));
  EXPECT_EQ(map->aryStates[43].Get(), earned);
  driver->TouchEvent(-1, 10, 0, 0);
  EXPECT_TRUE(game.StepUntil([&] { return driver->CurrentScreenName == "Main Menu"; }, 120));
}

TEST(MyStatesHandOver, TheFlashCardsCharacterFliesOntoTheStudyMap) {
  GameHarness game;
  ToMainMenu(game);
  Player(game, {});
  game.Driver()->Command("NewScreen", "Flashcards", "next", "21", "");
  auto* cards = dynamic_cast<Flashcards*>(game.Driver()->CurrentScreen.Get());
  ASSERT_NE(cards, nullptr);
  game.StepUntil([&] { return cards->bScreenLoaded; }, 200);
  game.Step(40);
  ::State* character = cards->mcState;
  ASSERT_NE(character, nullptr);
  const float startX = character->CurrX;
  Tap(game, cards->kViewMapX, cards->kViewMapY);
  auto* map = dynamic_cast<MyStates*>(game.Driver()->CurrentScreen.Get());
  ASSERT_NE(map, nullptr);
  EXPECT_TRUE(map->LearnMode);
  EXPECT_EQ(map->mcStateToPlace.Get(), character);
  EXPECT_NEAR(character->CurrX, startX, 0.5f);  // still where the card showed it
  // Half-way through its flight it is the only state on the map.
  ASSERT_TRUE(game.StepUntil([&] { return map->FlyingHandOver() && map->fUnselectStatePercent > 0.5f; }, 300));
  EXPECT_EQ(StatesOnMap(map), 1);
  EXPECT_EQ(map->aryStates[21].Get(), character);
  EXPECT_TRUE(game.Engine().SaveScreenshot((GalleryFolder() / "handover-flight-768x1024.png").string()));
  game.StepUntil([&] { return map->AllStatesDisplayed && !map->ProcessingState; }, 1200);
  EXPECT_EQ(StatesOnMap(map), 50);
  EXPECT_EQ(map->aryStates[21].Get(), character);
  ExpectAtMapPlaces(game, map);
  EXPECT_EQ(game.Find("Main: Flashcards"), nullptr);
}

// The whole collection: a star shower over the map, then single stars keep falling from above
// the screen every half second while it is shown; a collection completed before shows its
// multiplier over the map.
TEST(MyStatesFullCollection, StarsKeepFallingAndTheMultiplierShows) {
  GameHarness game;
  ToMainMenu(game);
  std::vector<int> all;
  for (int id = 1; id <= 50; ++id) all.push_back(id);
  Player(game, all);
  game.Driver()->Command("SetKey", "P1-AllStatesCompletedCount", "1", "", "");
  MyStates* map = OpenMap(game);
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(StatesOnMap(map), 50);
  ASSERT_NE(map->lblMultiplier.Get(), nullptr);
  EXPECT_EQ(map->lblMultiplier->GetText(), "x2");
  PageHeader* header = map->mcPageHeader;
  // A new step starts each time the header's step clock runs back.
  int starts = 0;
  float before = header->GetCurrentTime();
  for (int frame = 0; frame < 121; ++frame) {
    game.Step();
    EXPECT_EQ(header->CurrentTargetName, "StarSingle");
    if (header->GetCurrentTime() < before) ++starts;
    before = header->GetCurrentTime();
  }
  EXPECT_EQ(starts, 4);  // every 0.5 s over two seconds
}

// With the whole collection stars keep falling across the screen: they pass behind the talking
// state's words on every frame, on a tablet and on a letterboxed laptop.
TEST(MyStatesFullCollection, TheFallingStarsPassBehindTheBubblesWords) {
  for (const auto& [w, h] : {std::pair{768, 1024}, std::pair{1366, 768}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    GameHarness game(HarnessOptions::Sized(w, h));
    ToMainMenu(game);
    std::vector<int> all;
    for (int id = 1; id <= 50; ++id) all.push_back(id);
    Player(game, all);
    MyStates* map = OpenMap(game);
    ASSERT_NE(map, nullptr);
    TalkingState* talk = map->mcTalkingState;
    ASSERT_NE(talk, nullptr);
    int crossing = 0;
    for (int frame = 0; frame < 60 * 12; ++frame) {
      game.Step();
      const layout::StarsOverText stars = layout::StarsCrossing(layout::VisibleParts(game.Engine()), talk->lblSpeech);
      crossing += stars.crossing;
      EXPECT_EQ(stars.inFront, 0) << "frame " << frame;
      if (stars.inFront > 0) break;
    }
    EXPECT_GT(crossing, 0) << "no star crossed the words: the test saw nothing";
  }
}

// The four bonus-game buttons stand apart, clear of the sides, between the bottom buttons and
// the talking state; where a row of four would shrink to small tiles (the slim phone) they go
// two by two, larger, and the grid, the talking state and the map share the height in equal gaps.
TEST(MyStatesLayout, TheBonusButtonsKeepApartAndGoTwoByTwoOnASlimPhone) {
  struct Case { int w, h; bool grid; };
  for (const Case c : {Case{768, 1024, false}, Case{1080, 2340, true}, Case{1366, 768, false}, Case{480, 800, false}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    HarnessOptions o;
    o.width = c.w;
    o.height = c.h;
    GameHarness game(o);
    ToMainMenu(game);
    Player(game, {1, 5, 9, 12, 20, 33, 40, 41, 42, 43, 44, 45});
    MyStates* map = OpenMap(game);
    ASSERT_NE(map, nullptr);
    const float s = global::ScreenScale(), gw = global::GameWidth();
    std::set<int> rows;
    float gridTop = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      BonusGameButton* b = map->aryBonusButtons[i];
      ASSERT_NE(b, nullptr);
      const float left = b->CurrX - b->CurrWidth() / 2, right = b->CurrX + b->CurrWidth() / 2;
      EXPECT_GE(left, 4 * s) << i;
      EXPECT_LE(right, gw - 4 * s) << i;
      EXPECT_GT(b->CurrY - b->CurrHeight() / 2, map->fMainMenuTopY) << i;
      gridTop = std::max(gridTop, b->CurrY + b->CurrHeight() / 2);
      rows.insert(static_cast<int>(std::lround(b->CurrY)));
      for (std::size_t j = i + 1; j < 4; ++j) {
        BonusGameButton* n = map->aryBonusButtons[j];
        const bool apart = std::fabs(b->CurrX - n->CurrX) >= (b->CurrWidth() + n->CurrWidth()) / 2 + 4 * s ||
                           std::fabs(b->CurrY - n->CurrY) >= (b->CurrHeight() + n->CurrHeight()) / 2 + 4 * s;
        EXPECT_TRUE(apart) << i << " and " << j;
      }
    }
    EXPECT_EQ(rows.size(), c.grid ? 2u : 1u);
    if (c.grid) {
      // Larger than four across would allow.
      EXPECT_GT(map->aryBonusButtons[0]->CurrWidth(), 0.3f * gw);
    }
    TalkingState* talk = map->mcTalkingState;
    ASSERT_NE(talk, nullptr);
    const float talkHeight = talk->CurrHeight() * talk->CurrScaleY;
    EXPECT_GE(talk->CurrY - talkHeight / 2, gridTop);
    if (c.grid) {
      const float below = map->aryBonusButtons[2]->CurrY - map->aryBonusButtons[2]->CurrHeight() / 2 - map->fMainMenuTopY;
      EXPECT_NEAR(talk->CurrY - talkHeight / 2 - gridTop, below, 1);
      EXPECT_NEAR(map->fMapBottomY - (talk->CurrY + talkHeight / 2), below, 1);
    }
    game.Step(1, true);
    EXPECT_TRUE(game.Engine().SaveScreenshot(
        (GalleryFolder() / ("bonus-buttons-" + std::to_string(c.w) + "x" + std::to_string(c.h) + ".png")).string()));
  }
}

// The longest name a player can make (14 letters) shows whole in the header, inside the
// banner's plate (a title too long for it shrinks to fit) on every screen.
TEST(MyStatesHeader, ALongNameShowsWholeInsideTheBanner) {
  struct Case { int w, h; };
  for (const Case c : {Case{768, 1024}, Case{1080, 2340}, Case{1366, 768}, Case{480, 800}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    for (const std::string name : {"Rosa", "Maximilianusss"}) {
      HarnessOptions o;
      o.width = c.w;
      o.height = c.h;
      GameHarness game(o);
      ToMainMenu(game);
      Player(game, {}, name);
      MyStates* map = OpenMap(game);
      ASSERT_NE(map, nullptr);
      TavText* title = map->mcPageHeader->lblHeader;
      ASSERT_NE(title, nullptr);
      EXPECT_EQ(title->GetText(), name + "'s States");
      EXPECT_EQ(title->lblText->ShownCharacters(), static_cast<int>(title->GetText().size())) << name;
      const float width = title->CurrWidth() / title->CurrHeight() * title->TextHeight();
      // The plate in the middle of the banner, between the ribbon ends, is about 0.6 of it.
      EXPECT_LE(width, 0.6f * map->mcPageHeader->mcPageHeader->CurrWidth() + 0.5f) << name;
      if (name != "Rosa" && c.w == 768) {
        game.Step(1, true);
        EXPECT_TRUE(game.Engine().SaveScreenshot((GalleryFolder() / "long-name-768x1024.png").string()));
      }
    }
  }
}

}  // namespace
