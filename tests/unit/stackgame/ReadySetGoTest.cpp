// SPDX-License-Identifier: GPL-3.0-or-later
// The countdown words in the running game: how each word is built from its cell of the sheet,
// Go() growing it in the middle of the screen with its sound, the report after the hold, the
// whoosh of "Go", the fade and the request to be removed; a word handed to the physics world
// keeps fading there and is removed, the "Go" word with its report to the owner; words dropped
// from above the screen the way the bonus games start fall through it; the world's stage
// clearing fades a word out quickly; an unknown word type shows nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/global.h"
#include "platform/Log.h"
#include "platform/PhysicsComponents.h"
#include "platform/SceneObject.h"
#include "stackgame/ReadySetGo.h"
#include "unit/stackgame/StackGameBench.h"

namespace {

using stackgame_test::BenchGame;
using stackgame_test::kFramesPerSecond;

struct WordCase {
  int type;
  const char* word;
  float width, height;  // the cell, in pixels of a 1024-high screen
  int rows;             // final place: word-heights above the middle
};

const WordCase kWords[] = {
    {1, "Ready", 403, 163, 1},
    {2, "Set", 250, 170, 0},
    {3, "Go", 236, 152, -1},
};

class ReadySetGoTest : public ::testing::Test {
 protected:
  BenchGame g;

  ReadySetGo* Word(int type, const std::string& sceneName = "Test: Word") {
    ReadySetGo* w = NewObject<ReadySetGo>(sceneName);
    w->Set(g.bench, type);
    g.bench->AddChild(w, 150, true);
    return w;
  }
  // Frames until the predicate holds (at most `limit`), -1 when it never did.
  template <class Pred>
  int FramesUntil(Pred pred, int limit) {
    for (int f = 0; f <= limit; ++f) {
      if (pred()) return f;
      g.game.Step();
    }
    return -1;
  }
  static float S() { return global::ScreenScale(); }
};

TEST_F(ReadySetGoTest, EachWordIsBuiltFromItsCellAtTheSetUpHeightWithPhysicsOff) {
  for (const WordCase& c : kWords) {
    SCOPED_TRACE(c.word);
    ReadySetGo* w = Word(c.type);
    TavSprite* picture = w->mcObject;
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GameObject()->Name(), "ReadySetGo: " + std::to_string(c.type));
    EXPECT_EQ(picture->Parent.Get(), w);
    EXPECT_EQ(picture->TargetDelegate.Get(), w);
    EXPECT_EQ(w->TargetDelegate.Get(), w);
    EXPECT_FLOAT_EQ(w->FullWidth(), c.width);
    EXPECT_FLOAT_EQ(w->FullHeight(), c.height);
    // Its sizes are the picture's own; the word's scale makes it 180 high on a 1024 screen.
    EXPECT_FLOAT_EQ(w->CurrHeight(), c.height);
    EXPECT_NEAR(w->CurrScaleY * w->CurrHeight(), 180 * S(), 1e-3);
    EXPECT_NEAR(w->CurrScaleX, w->CurrScaleY, 1e-6);
    EXPECT_EQ(w->name, "ReadySetGo: ReadySetGo");
    EXPECT_FALSE(w->PhysicsOn);
    EXPECT_FALSE(w->DestroyMe);
    EXPECT_EQ(w->CountdownWord(), c.type);
    EXPECT_STREQ(w->ClassName(), "ReadySetGo");
    EXPECT_EQ(w->Command("sound", "Chime", "1", "", ""), "");
  }
  // Nothing it does so far makes a sound or reports.
  g.game.Step(10);
  EXPECT_TRUE(g.game.Engine().GetAudio().Played().empty());
  EXPECT_TRUE(g.bench->Of("ReadySetGoDrop").empty());
}

TEST_F(ReadySetGoTest, GoGrowsTheWordInTheMiddleWithItsSoundThenReportsFadesAndAsksToGo) {
  const float h = 0.16f * global::GameHeight();
  for (const WordCase& c : kWords) {
    SCOPED_TRACE(c.word);
    g.bench->heard.clear();
    g.game.Engine().GetAudio().ClearPlayed();
    ReadySetGo* w = Word(c.type);
    w->Go();
    const long long start = g.Frame();

    // The word's sound at once, at 0.9; "Go" gets its whoosh only when it reports.
    auto plays = g.Plays(c.word);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_FLOAT_EQ(plays[0].volume, 0.9f);
    EXPECT_EQ(w->name, c.word);
    const float y = global::Y(50) + static_cast<float>(c.rows) * h;
    EXPECT_FLOAT_EQ(w->CurrX, global::X(50));
    EXPECT_FLOAT_EQ(w->CurrY, y);
    EXPECT_FLOAT_EQ(w->CurrRot, 0);
    EXPECT_NEAR(w->CurrScaleY * w->CurrHeight(), 10 * S(), 1e-3);  // starts tiny
    EXPECT_TRUE(w->mcObject->CurrVisible);

    // Half-way through the growth it is about half its final height; at 0.75 s it is h high.
    g.game.Step(kFramesPerSecond * 3 / 8);
    const float half = w->CurrScaleY * w->CurrHeight();
    EXPECT_NEAR(half, (10 * S() + h) / 2, 0.05f * h);
    EXPECT_FALSE(w->PhysicsOn);
    const int grown = FramesUntil([&] { return w->PhysicsOn; }, kFramesPerSecond);
    EXPECT_NEAR(static_cast<float>(g.Frame() - start), 0.75f * kFramesPerSecond, 2);
    ASSERT_GE(grown, 0);
    EXPECT_NEAR(w->CurrScaleY * w->CurrHeight(), h, 1e-2);
    EXPECT_NEAR(w->CurrScaleX * w->CurrWidth(), h * c.width / c.height, 1e-2);
    EXPECT_FLOAT_EQ(w->CurrY, y);

    // Held 0.5 s, then it tells the screen, once, with its type.
    ASSERT_GE(FramesUntil([&] { return !g.bench->Of("ReadySetGoDrop").empty(); }, kFramesPerSecond), 0);
    EXPECT_NEAR(static_cast<float>(g.Frame() - start), 1.25f * kFramesPerSecond, 3);
    EXPECT_EQ(g.bench->Of("ReadySetGoDrop")[0].p1, std::to_string(c.type));
    EXPECT_EQ(g.Plays("Whoosh").size(), c.type == 3 ? 1u : 0u);
    EXPECT_FLOAT_EQ(w->CurrY, y);  // a word left on the screen has no body and stays put
    EXPECT_FLOAT_EQ(w->CurrAlpha, 1);

    // A second of pause, a second of fade, and then it asks to be removed.
    g.game.Step(kFramesPerSecond + kFramesPerSecond / 2);
    EXPECT_GT(w->CurrAlpha, 0.3f);
    EXPECT_LT(w->CurrAlpha, 0.7f);
    EXPECT_FALSE(w->DestroyMe);
    ASSERT_GE(FramesUntil([&] { return w->DestroyMe; }, kFramesPerSecond), 0);
    EXPECT_NEAR(static_cast<float>(g.Frame() - start), 3.25f * kFramesPerSecond, 4);
    EXPECT_NEAR(w->CurrAlpha, 0, 1e-4);
    EXPECT_EQ(g.bench->Of("ReadySetGoDrop").size(), 1u);
    EXPECT_EQ(g.Plays(c.word).size(), 1u);
    g.bench->RemoveChild(w, true);
  }
}

TEST_F(ReadySetGoTest, AWordThrownIntoTheWorldFallsFadesAndIsRemovedOnlyGoIsReported) {
  TavPhysics* world = g.bench->world;
  ASSERT_NE(world, nullptr);
  for (const WordCase& c : kWords) {
    SCOPED_TRACE(c.word);
    g.bench->heard.clear();
    ReadySetGo* w = Word(c.type);
    platform::ObjectRef so(w->GameObject());
    // The stacking game's reaction: off the screen's children and thrown into the world.
    g.bench->onDrop = [&](const std::string&) {
      g.bench->RemoveChild(w, false);
      world->AddObject(w, true, 0);
    };
    w->Go();
    ASSERT_GE(FramesUntil([&] { return w->Parent.Get() == world; }, 2 * kFramesPerSecond), 0);
    EXPECT_NE(std::find_if(world->aryMisc.begin(), world->aryMisc.end(),
                           [&](const Ref<PhysicsObject>& r) { return r.Get() == w; }),
              world->aryMisc.end());
    EXPECT_TRUE(w->PhysicsOn);
    // Thrown up and sideways, it flies in an arc while its own timeline fades it, and is
    // removed when it asks to be, or earlier when it leaves the stage at the side.
    const float x0 = w->CurrX, y0 = w->CurrY;
    float peak = y0, lastY = y0, lastX = x0, lastAlpha = 1, pauseAlpha = -1;
    int frames = 0;
    bool reportedEarly = false;
    while (so.Get() && frames < 3 * kFramesPerSecond) {
      lastX = w->CurrX;
      lastY = w->CurrY;
      lastAlpha = w->CurrAlpha;
      peak = std::max(peak, lastY);
      if (frames == kFramesPerSecond / 2) pauseAlpha = w->CurrAlpha;
      reportedEarly |= !g.bench->Of("PHYSICS-GoDestroyed").empty();
      g.game.Step();
      ++frames;
    }
    ASSERT_FALSE(so.Get());
    EXPECT_FALSE(reportedEarly);
    EXPECT_FLOAT_EQ(pauseAlpha, 1);  // still in its pause
    EXPECT_LE(frames, 2 * kFramesPerSecond + 4);
    EXPECT_GT(std::fabs(lastX - x0), 100 * S());
    EXPECT_GT(peak, y0 + 50 * S());
    const bool leftTheStage = lastX < -global::GameWidth() * 0.5f + 20 * S() || lastX > global::GameWidth() * 1.5f - 20 * S();
    if (!leftTheStage) {
      EXPECT_LT(lastY, peak);
      EXPECT_LT(lastAlpha, 0.05f);
    }
    EXPECT_EQ(g.bench->Of("PHYSICS-GoDestroyed").size(), c.type == 3 ? 1u : 0u);
    EXPECT_TRUE(std::none_of(world->aryMisc.begin(), world->aryMisc.end(),
                             [](const Ref<PhysicsObject>& r) { return r.Get() && r->CountdownWord() > 0; }));
  }
}

TEST_F(ReadySetGoTest, WordsDroppedFromAboveTheScreenAsTheBonusGamesDoFallThroughItSpinning) {
  TavPhysics* world = g.bench->world;
  const float above[] = {110, 165, 220};  // percent of the height
  const float spin[] = {0.3f, 0.2f, 0.1f};
  platform::ObjectRef objects[3];
  ReadySetGo* words[3];
  for (int i = 0; i < 3; ++i) {
    ReadySetGo* w = Word(i + 1);
    w->SetVisible(true, true);
    w->SetPhysicsOn();
    w->SetXY(global::X(50), global::Y(above[i]));
    words[i] = w;
    objects[i] = platform::ObjectRef(w->GameObject());
  }
  g.game.Step();
  for (int i = 0; i < 3; ++i) {
    g.bench->RemoveChild(words[i], false);
    world->AddObject(words[i], false, spin[i]);
  }
  // Without Go() they have no timeline: they leave only by falling below the stage.
  g.game.Step(kFramesPerSecond);
  float turned = 0;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    turned = std::max(turned, std::fabs(words[i]->CurrRot));
    EXPECT_LT(words[i]->CurrY, global::Y(above[i]));
    EXPECT_NEAR(words[i]->CurrX, global::X(50), 1);
    EXPECT_FLOAT_EQ(words[i]->CurrAlpha, 1);
  }
  EXPECT_GT(turned, 1);
  bool goGone = false;
  for (int f = 0; f < 8 * kFramesPerSecond && !goGone; ++f) {
    g.game.Step();
    goGone = !objects[2].Get();
    EXPECT_EQ(g.bench->Of("PHYSICS-GoDestroyed").size(), goGone ? 1u : 0u);
  }
  ASSERT_TRUE(goGone);
  EXPECT_FALSE(objects[0].Get());
  EXPECT_FALSE(objects[1].Get());
  EXPECT_TRUE(g.game.Engine().GetAudio().Played().empty());
  EXPECT_TRUE(g.bench->Of("ReadySetGoDrop").empty());
}

TEST_F(ReadySetGoTest, ClearingTheStageFadesAWordOutInLessThanASecond) {
  TavPhysics* world = g.bench->world;
  ReadySetGo* w = Word(3);
  platform::ObjectRef so(w->GameObject());
  g.bench->RemoveChild(w, false);
  world->AddObject(w, false, 0);
  w->SetPhysicsOff();  // held where it is, so that only the fade can remove it
  world->DestroyBoxes();
  EXPECT_TRUE(w->IsGhost);
  const long long start = g.Frame();
  ASSERT_GE(FramesUntil([&] { return !so.Get(); }, 2 * kFramesPerSecond), 0);
  // 0.1 s timer, then the words' own 0.6 s fade.
  EXPECT_NEAR(static_cast<float>(g.Frame() - start), 0.7f * kFramesPerSecond, 3);
  EXPECT_EQ(g.bench->Of("PHYSICS-GoDestroyed").size(), 1u);
}

TEST_F(ReadySetGoTest, AnUnknownTypeShowsNothingAndGoDoesNothing) {
  platform::ClearLogLines();
  platform::SetLogToStderr(false);  // the warnings are provoked on purpose
  ReadySetGo* w = Word(7);
  EXPECT_EQ(w->mcObject.Get(), nullptr);
  EXPECT_EQ(w->FullWidth(), 0);
  EXPECT_EQ(w->CurrHeight(), 0);
  w->Go();
  g.game.Step(3 * kFramesPerSecond);
  EXPECT_TRUE(g.game.Engine().GetAudio().Played().empty());
  EXPECT_TRUE(g.bench->Of("ReadySetGoDrop").empty());
  EXPECT_FALSE(w->DestroyMe);
  EXPECT_EQ(w->Command("TargetCompleted", "Drop", "", "", ""), "");
  bool logged = false;
  for (const std::string& line : platform::LogLines()) logged |= line.find("ReadySetGo") != std::string::npos;
  EXPECT_TRUE(logged);
  platform::SetLogToStderr(true);
}

}  // namespace
