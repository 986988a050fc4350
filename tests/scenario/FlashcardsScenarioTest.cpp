// SPDX-License-Identifier: GPL-3.0-or-later
// The flash cards, headless on the real game: stepping through the fifty states with wrap-around,
// what each card says (read against the state table), that every text stays in its place on the
// card, the flag zoom, the hand-over of the character to My States, touches before the card is
// up, and where the back key and the Main Menu button lead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "study/Flashcards.h"
#include "facts/StateData.h"
#include "framework/global.h"
#include "physics/State.h"
#include "shell/Main.h"
#include "shell/TouchScript.h"
#include "support/GameHarness.h"

namespace {

struct Box {
  float left = 0, bottom = 0, right = 0, top = 0;
};

// Where a text's main mesh lays its block out, in game pixels.
Box TextBox(TavText* t) {
  const platform::Rect b = t->lblText->Bounds();
  const platform::SceneObject* so = t->TextObject();
  const platform::Vec3 s = so->LossyScale(), p = so->WorldPosition();
  const float ptu = global::PixelsToUnits();
  const float lb = global::LetterBoxWidth();
  return {(p.x + b.x * s.x) * ptu - lb, (p.y + b.y * s.y) * ptu, (p.x + (b.x + b.w) * s.x) * ptu - lb,
          (p.y + (b.y + b.h) * s.y) * ptu};
}

// Opens the cards on a given state (empty: the default) and waits until they take touches.
Flashcards* OpenCards(GameHarness& game, const std::string& pState = "") {
  game.StepUntil([&] { return game.Driver() && game.Driver()->CurrentScreenName == "Main Menu"; }, 400);
  game.Driver()->Command("NewScreen", "Flashcards", "next", pState, "");
  auto* cards = dynamic_cast<Flashcards*>(game.Driver()->CurrentScreen.Get());
  if (!cards) return nullptr;
  game.StepUntil([&] { return cards->bScreenLoaded; }, 200);
  game.Step(40);  // the last parts have faded up
  return cards;
}

// Taps at a point the way a player's finger does, through the mouse.
void Tap(GameHarness& game, float pX, float pY) { ScriptedTap(game, pX, pY); }

std::string Fact(GameHarness& game, int pState, const char* pField) {
  return game.Driver()->Command("StateData", std::to_string(pState), pField, "", "");
}

// How often an item occurs in a ", " list.
int Count(const std::string& pList, const std::string& pItem) {
  int n = 0;
  for (int i = 1; i <= global::ListSize(pList, ", "); ++i) n += global::GetFromList(pList, i, ", ") == pItem;
  return n;
}

TEST(FlashcardsScenario, PrevAndNextWrapAroundTheFiftyStates) {
  struct Case {
    const char* start;
    const char* button;
    int shown;
    const char* name;
  };
  const Case cases[] = {{"", "Prev", 50, "Wyoming - WY"},
                        {"50", "Next", 1, "Alabama - AL"},
                        {"21", "Next", 22, "Michigan - MI"},
                        {"21", "Prev", 20, "Maryland - MD"},
                        {"99", "Next", 2, "Alaska - AK"}};  // an ID out of range starts on Alabama
  for (const Case& c : cases) {
    GameHarness game;
    Flashcards* cards = OpenCards(game, c.start);
    ASSERT_NE(cards, nullptr);
    Button* b = std::string(c.button) == "Next" ? cards->mcButtonNext.Get() : cards->mcButtonPrev.Get();
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->IsHidden);
    Tap(game, b->CurrX, b->CurrY);
    EXPECT_EQ(cards->CurrentStateIndex, c.shown) << c.start << " " << c.button;
    EXPECT_EQ(cards->CurrentStateID, c.shown);
    EXPECT_EQ(cards->lblStateName->GetText(), c.name);
    ASSERT_NE(cards->mcState.Get(), nullptr);
    EXPECT_EQ(cards->mcState->StateID, c.shown);
  }
}

// Every card, read against the table: the name line, capital, nickname, neighbours by name,
// each major city once with the capital among them, the landmarks, the two check marks and the
// flag picture.
TEST(FlashcardsScenario, EveryCardShowsItsStatesFacts) {
  GameHarness game;
  Flashcards* cards = OpenCards(game);
  ASSERT_NE(cards, nullptr);
  for (int id = 1; id <= 50; ++id) {
    if (id > 1) {
      cards->Command("ButtonClick", "Next", "", "", "");
      game.Step(2);
    }
    SCOPED_TRACE(Fact(game, id, "name"));
    ASSERT_EQ(cards->CurrentStateID, id);
    EXPECT_EQ(cards->lblStateName->GetText(), Fact(game, id, "name") + " - " + Fact(game, id, "abbrev"));
    EXPECT_EQ(cards->lblCapital->GetText(), Fact(game, id, "capital"));
    EXPECT_EQ(cards->lblNickname->GetText(), Fact(game, id, "nickname"));

    const std::string borders = Fact(game, id, "borderstates");
    EXPECT_EQ(global::ListSize(cards->lblBorder->GetText(), ", "), global::ListSize(borders, ","));
    for (int i = 1; i <= global::ListSize(borders, ","); ++i)
      EXPECT_EQ(Count(cards->lblBorder->GetText(), Fact(game, global::ParseInt(global::GetFromList(borders, i, ",")), "name")), 1);

    const std::string cities = cards->lblCities->GetText();
    EXPECT_EQ(Count(cities, Fact(game, id, "capital")), 1) << cities;
    const std::string table = Fact(game, id, "cities");
    for (int i = 1; i <= global::ListSize(table, ","); ++i)
      EXPECT_EQ(Count(cities, global::GetFromList(table, i, ",")), 1) << cities;

    const std::string landmarks = Fact(game, id, "landmarks");
    EXPECT_EQ(global::ListSize(cards->lblLandmarks->GetText(), ", "), global::ListSize(landmarks, ","));

    // A border with Canada only in the Great Lakes is a border too, marked "(by water)".
    const bool water = Fact(game, id, "bordercanadawater") == "YES";
    const bool canada = Fact(game, id, "bordercanada") == "YES" || water;
    const bool mexico = Fact(game, id, "bordermexico") == "YES";
    EXPECT_EQ(cards->mcCheckCanada && cards->mcCheckCanada->CurrVisible, canada);
    EXPECT_EQ(cards->lblCanadaByWater && cards->lblCanadaByWater->CurrVisible, water);
    EXPECT_EQ(cards->mcCheckMexico && cards->mcCheckMexico->CurrVisible, mexico);

    ASSERT_NE(cards->mcFlag.Get(), nullptr);
    std::string flag = "flag-" + Fact(game, id, "abbrev");
    for (char& ch : flag) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ(cards->mcFlag->name, "TavSprite: " + flag + global::ResPostfix(false, true));
    EXPECT_NE(cards->mcFlag->oTexture, nullptr) << flag;
  }
}

TEST(FlashcardsScenario, TheTellingCards) {
  struct Case {
    const char* state;
    const char* borders;     // null to skip
    const char* citiesEnd;   // the city line ends with this
    const char* landmarks;   // null to skip
    bool canada, mexico;
  };
  const Case cases[] = {
      {"1", "Tennessee, Georgia, Florida, Mississippi", "Tuscaloosa", nullptr, false, false},
      {"2", "", "Fairbanks", "Denali National Park, Denali (Mount McKinley), Glacier Bay National Park", true, false},
      {"11", "", "Kahului", "Hawaiʻi Volcanoes National Park, Pearl Harbor, Diamond Head", false, false},
      {"16", nullptr, "Lawrence", "", false, false},
      {"17", nullptr, "Frankfort", nullptr, false, false},
      {"22", "Ohio, Indiana, Wisconsin", "Flint", "", true, false},  // Canada across the lakes
      {"23", "Wisconsin, Iowa, South Dakota, North Dakota", "Bloomington", "", true, false},
      {"39", "Massachusetts, Connecticut", "Providence", "", false, false},
      {"43", nullptr, "Fort Worth", nullptr, false, true},
  };
  for (const Case& c : cases) {
    GameHarness game;
    Flashcards* cards = OpenCards(game, c.state);
    ASSERT_NE(cards, nullptr);
    SCOPED_TRACE(cards->lblStateName->GetText());
    if (c.borders) {
      EXPECT_EQ(cards->lblBorder->GetText(), c.borders);
    }
    const std::string cities = cards->lblCities->GetText();
    ASSERT_GE(cities.size(), std::string(c.citiesEnd).size());
    EXPECT_EQ(cities.substr(cities.size() - std::string(c.citiesEnd).size()), c.citiesEnd) << cities;
    if (c.landmarks) {
      EXPECT_EQ(cards->lblLandmarks->GetText(), c.landmarks);
    }
    EXPECT_EQ(cards->mcCheckCanada && cards->mcCheckCanada->CurrVisible, c.canada);
    EXPECT_EQ(cards->mcCheckMexico && cards->mcCheckMexico->CurrVisible, c.mexico);
    // One city is shown once, whichever way it is spelled.
    EXPECT_EQ(Count(cities, "Saint Paul") + Count(cities, "St. Paul"), c.state == std::string("23") ? 1 : 0) << cities;
    const bool water = std::string(c.state) == "22";
    EXPECT_EQ(cards->lblCanadaByWater && cards->lblCanadaByWater->CurrVisible, water);
    if (water) {
      EXPECT_EQ(cards->lblCanadaByWater->GetText(), "(by water)");
      game.Step(1, true);
      EXPECT_TRUE(game.Engine().SaveScreenshot(std::string(FIFTYUP_TEST_TOOL_DIR) + "/flashcard-michigan.png"));
    }
  }
}

// On a tablet and on a tall phone, every state's texts stay across the card and between the
// printed labels above and below them; the character and the flag stay in their boxes.
TEST(FlashcardsScenario, EveryTextFitsItsPlaceOnTheCard) {
  struct Screen {
    int width, height;
  };
  for (const Screen sc : {Screen{768, 1024}, Screen{1080, 2340}, Screen{480, 800}}) {
    HarnessOptions options;
    options.width = sc.width;
    options.height = sc.height;
    GameHarness game(options);
    Flashcards* cards = OpenCards(game);
    ASSERT_NE(cards, nullptr);
    const float k = cards->CardScale();
    const float cx = global::GameWidth() / 2, cy = cards->FlashcardY;
    // The room of each text in the card's pixels from its centre: from the printed label
    // above (or the band's top) to the next label (or the band's bottom), and the card's inner
    // width.
    struct Room {
      Ref<TavText> Flashcards::*text;
      float top, bottom;
    };
    const Room rooms[] = {{&Flashcards::lblStateName, 398, 326},  {&Flashcards::lblCapital, 160, 108},
                          {&Flashcards::lblNickname, 84, 29},     {&Flashcards::lblBorder, 4, -77},
                          {&Flashcards::lblCities, -101, -203},   {&Flashcards::lblLandmarks, -227, -318}};
    const float inner = 270;  // half the card's inner width
    for (int id = 1; id <= 50; ++id) {
      if (id > 1) {
        cards->Command("ButtonClick", "Next", "", "", "");
        game.Step(2);
      }
      for (const Room& r : rooms) {
        TavText* t = (cards->*r.text).Get();
        ASSERT_NE(t, nullptr);
        if (t->GetText().empty()) continue;
        const Box b = TextBox(t);
        SCOPED_TRACE(std::to_string(sc.width) + "x" + std::to_string(sc.height) + " " + t->GetText());
        EXPECT_GE(b.left, cx - inner * k);
        EXPECT_LE(b.right, cx + inner * k);
        // A line's box reaches a little above its capitals and below its descenders.
        const float leading = 0.1f * t->TextHeight() / static_cast<float>(t->NumLines());
        EXPECT_LE(b.top, cy + r.top * k + leading);
        EXPECT_GE(b.bottom, cy + r.bottom * k - leading);
      }
      ::State* s = cards->mcState;
      ASSERT_NE(s, nullptr);
      EXPECT_LE(s->CurrWidth(), cards->fBoxWidth + 0.5f);
      EXPECT_LE(s->CurrHeight(), cards->fBoxHeight + 0.5f);
      TavSprite* flag = cards->mcFlag;
      EXPECT_LE(flag->CurrWidth(), cards->fBoxWidth);
      EXPECT_LE(flag->CurrHeight(), cards->fBoxHeight);
    }
  }
}

TEST(FlashcardsScenario, TheFlagZoomsToTheGameWidthAndBack) {
  GameHarness game;
  Flashcards* cards = OpenCards(game, "21");
  ASSERT_NE(cards, nullptr);
  TavSprite* flag = cards->mcFlag;
  ASSERT_NE(flag, nullptr);
  const float x = flag->CurrX, y = flag->CurrY, w = flag->CurrWidth();
  Tap(game, x, y);
  EXPECT_TRUE(cards->bShowingFlag);
  game.Step(40);
  EXPECT_NEAR(flag->CurrWidth(), global::GameWidth(), 1);
  EXPECT_NEAR(flag->CurrX, global::GameWidth() / 2, 0.5f);
  EXPECT_NEAR(flag->CurrY, global::ScreenHeight() / 2, 0.5f);
  // A tap anywhere on the zoomed flag, here far from where it stood, puts it back.
  Tap(game, 0.1f * global::GameWidth(), flag->CurrY);
  EXPECT_FALSE(cards->bShowingFlag);
  game.Step(40);
  EXPECT_NEAR(flag->CurrX, x, 0.5f);
  EXPECT_NEAR(flag->CurrY, y, 0.5f);
  EXPECT_NEAR(flag->CurrWidth(), w, 0.5f);
  // A new card brings its own flag, on the card.
  Tap(game, x, y);
  cards->Command("ButtonClick", "Next", "", "", "");
  EXPECT_FALSE(cards->bShowingFlag);
  EXPECT_NEAR(cards->mcFlag->CurrX, x, 0.5f);
}

TEST(FlashcardsScenario, TheSmallMapHandsTheCharacterToMyStates) {
  GameHarness game;
  Flashcards* cards = OpenCards(game, "21");
  ASSERT_NE(cards, nullptr);
  ::State* s = cards->mcState;
  ASSERT_NE(s, nullptr);
  const float x = s->GameObject()->WorldPosition().x, y = s->GameObject()->WorldPosition().y;
  Tap(game, cards->kViewMapX, cards->kViewMapY + 0.4f * cards->kViewMapheight);
  EXPECT_TRUE(cards->bGoingToMyStates);
  EXPECT_TRUE(cards->bExiting);
  EXPECT_EQ(game.Driver()->CurrentScreenName, "My States");
  EXPECT_EQ(game.Driver()->SaveNewScreenData1, "Learn");
  EXPECT_EQ(game.Driver()->SaveNewScreenData2, "21");
  // The character has left the screen where it stood, for My States, and starts from where it was.
  EXPECT_NE(s->Parent.Get(), cards);
  EXPECT_EQ(s->Parent.Get(), game.Driver()->CurrentScreen.Get());
  EXPECT_NEAR(s->GameObject()->WorldPosition().x, x, 1e-3);
  EXPECT_NEAR(s->GameObject()->WorldPosition().y, y, 1e-3);
  game.Step(60);
  EXPECT_EQ(game.Find("Main: Flashcards"), nullptr);
  // My States took the character from the slot when it was built, and keeps it alive.
  EXPECT_EQ(game.Driver()->GetObject(), nullptr);
  EXPECT_FALSE(s->IsDestroyed());
  EXPECT_EQ(s->StateID, 21);
}

TEST(FlashcardsScenario, TouchesBeforeTheCardIsUpAreIgnored) {
  GameHarness game;
  game.StepUntil([&] { return game.Driver() && game.Driver()->CurrentScreenName == "Main Menu"; }, 400);
  game.Driver()->Command("NewScreen", "Flashcards", "next", "", "");
  auto* cards = dynamic_cast<Flashcards*>(game.Driver()->CurrentScreen.Get());
  ASSERT_NE(cards, nullptr);
  ASSERT_TRUE(game.StepUntil([&] { return cards->mcFlag.Get() != nullptr; }, 60));
  ASSERT_FALSE(cards->bScreenLoaded);
  cards->TouchEvent(0, 1, cards->mcFlag->CurrX, cards->mcFlag->CurrY);
  cards->TouchEvent(0, 1, cards->kViewMapX, cards->kViewMapY);
  cards->TouchEvent(-1, 10, 0, 0);
  EXPECT_FALSE(cards->bShowingFlag);
  EXPECT_EQ(game.Driver()->CurrentScreenName, "Flashcards");
  EXPECT_TRUE(cards->mcButtonPrev->IsHidden);
  ASSERT_TRUE(game.StepUntil([&] { return cards->bScreenLoaded; }, 60));
  EXPECT_FALSE(cards->mcButtonPrev->IsHidden);
  EXPECT_FALSE(cards->mcButtonNext->IsHidden);
}

TEST(FlashcardsScenario, BackKeyGoesToLearnAndTheButtonToTheMainMenu) {
  {
    GameHarness game;
    Flashcards* cards = OpenCards(game);
    ASSERT_NE(cards, nullptr);
    cards->TouchEvent(-1, 10, 0, 0);
    EXPECT_TRUE(cards->BackButtonPressed);
    EXPECT_EQ(game.Driver()->CurrentScreenName, "Learn");
  }
  {
    GameHarness game;
    Flashcards* cards = OpenCards(game);
    ASSERT_NE(cards, nullptr);
    Tap(game, cards->mcButtonMainMenu->CurrX, cards->mcButtonMainMenu->CurrY);
    EXPECT_EQ(game.Driver()->CurrentScreenName, "Main Menu");
  }
}

// Pictures of a few cards on a tablet and a tall phone, written when FIFTYUP_SHOT_DIR names a
// folder (to look at, not compared).
TEST(FlashcardsScenario, Shots) {
  const char* dir = std::getenv("FIFTYUP_SHOT_DIR");
  if (!dir) GTEST_SKIP() << "FIFTYUP_SHOT_DIR not set";
  struct Screen {
    int width, height;
  };
  for (const Screen sc : {Screen{768, 1024}, Screen{1080, 2340}}) {
    for (const char* state : {"2", "11", "21", "39", "43", "46"}) {
      HarnessOptions options;
      options.width = sc.width;
      options.height = sc.height;
      GameHarness game(options);
      ASSERT_NE(OpenCards(game, state), nullptr);
      game.Step(1, true);
      const std::string size = std::to_string(sc.width) + "x" + std::to_string(sc.height);
      EXPECT_TRUE(game.Engine().SaveScreenshot(
          (std::filesystem::path(dir) / ("flashcard-" + std::string(state) + "-" + size + ".png")).string()));
    }
  }
}

}  // namespace

namespace {

// The Prev and Next arrows are drawn at full strength (they are always there to tap), and a
// flag lies on a thin dark frame a few pixels wider than itself, so that a white field (Texas,
// Alabama) does not melt into the white card; the frame follows the flag when it zooms.
TEST(FlashcardsScenario, ArrowsAtFullStrengthAndFlagsFramed) {
  for (const char* id : {"43", "1"}) {  // Texas, Alabama
    GameHarness game;
    Flashcards* cards = OpenCards(game, id);
    ASSERT_NE(cards, nullptr);
    game.Step(90);
    for (Button* b : {cards->mcButtonPrev.Get(), cards->mcButtonNext.Get()}) {
      ASSERT_NE(b, nullptr);
      EXPECT_GE(b->mcButton->RealAlpha(), 0.95f) << b->GetText();
    }
    TavSprite* flag = cards->mcFlag;
    TavSprite* border = cards->mcFlagBorder;
    ASSERT_NE(flag, nullptr);
    ASSERT_NE(border, nullptr);
    const float edge = 2 * global::ScreenScale();
    auto framed = [&] {
      EXPECT_TRUE(border->CurrVisible);
      EXPECT_NEAR(border->CurrX, flag->CurrX, 0.5f);
      EXPECT_NEAR(border->CurrY, flag->CurrY, 0.5f);
      EXPECT_NEAR(border->CurrWidth(), flag->CurrWidth() + 2 * edge, 0.5f);
      EXPECT_NEAR(border->CurrHeight(), flag->CurrHeight() + 2 * edge, 0.5f);
    };
    framed();
    cards->TouchEvent(0, 1, flag->CurrX, flag->CurrY);
    game.Step(40);
    framed();
  }
}

}  // namespace
