// SPDX-License-Identifier: GPL-3.0-or-later
// The face of a state: the mouth's worried O by speed (with its hysteresis) and on command, an
// empty mouth for unknown styles, a hidden face that stays hidden, looks that do or do not
// interrupt each other, blinking, and pupils that wander within their range.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "physics/Eyes.h"
#include "physics/Mouth.h"
#include "physics/State.h"
#include "platform/SpriteRenderer.h"
#include "support/GameHarness.h"

namespace {

class FaceTest : public ::testing::Test {
 protected:
  GameHarness game{HarnessOptions::EngineOnly()};
  TavObject* holder = nullptr;
  void SetUp() override {
    holder = NewObject<TavObject>("Test: Holder");
    holder->SetXY(300, 300);
  }
  Mouth* NewMouth(int style) {
    Mouth* m = NewObject<Mouth>("Test: Mouth");
    m->Set(style, holder);
    holder->AddChild(m, 0.4f, true);
    return m;
  }
  Eyes* NewEyes(int style) {
    Eyes* e = NewObject<Eyes>("Test: Eyes");
    e->Set(style, holder);
    holder->AddChild(e, 0.4f, true);
    return e;
  }
  static bool Drawn(TavSprite* s) { return s && s->oSpriteRenderer && s->oSpriteRenderer->Enabled(); }
};

TEST_F(FaceTest, TheWorriedMouthOpensAbove84AndClosesOnlyBelow48) {
  struct Case {
    bool wasWorried;
    float speed;
    bool worried;
  } cases[] = {
      {false, 60, false}, {true, 60, true},   {false, 84.8f, false}, {false, 85, true},
      {true, 48, false},  {true, 49, true},   {false, -120, true},   {true, 10, false},
  };
  for (const Case& c : cases) {
    Mouth* m = NewMouth(3);
    if (c.wasWorried) m->MoveDirection(200, 0);
    ASSERT_EQ(m->Worried, c.wasWorried);
    m->MoveDirection(0, c.speed);
    EXPECT_EQ(m->Worried, c.worried) << c.wasWorried << " " << c.speed;
    EXPECT_EQ(Drawn(m->mcMouthWorried), c.worried) << c.speed;
    EXPECT_EQ(Drawn(m->mcMouth), !c.worried) << c.speed;
  }
  // The O grows with the speed up to 1.4 at 350 per second.
  Mouth* m = NewMouth(3);
  m->MoveDirection(100, 0);
  EXPECT_FLOAT_EQ(m->mcMouthWorried->CurrScale, 0.4f);
  m->MoveDirection(0, -1000);
  EXPECT_FLOAT_EQ(m->mcMouthWorried->CurrScale, 1.4f);
}

TEST_F(FaceTest, AWorryOnCommandLastsUntilItIsTakenBack) {
  Mouth* m = NewMouth(6);
  m->MakeWorried(true);
  EXPECT_FLOAT_EQ(m->mcMouthWorried->CurrScale, 0.8f);
  m->MoveDirection(400, 0);
  m->MoveDirection(0, 0);
  EXPECT_TRUE(m->Worried);
  EXPECT_TRUE(Drawn(m->mcMouthWorried));
  EXPECT_FLOAT_EQ(m->mcMouthWorried->CurrScale, 0.8f);
  m->MakeWorried(false);
  EXPECT_FALSE(Drawn(m->mcMouthWorried));
  EXPECT_TRUE(Drawn(m->mcMouth));
  m->MoveDirection(400, 0);
  EXPECT_TRUE(m->Worried);
}

TEST_F(FaceTest, UpsideDownTurnsOnlyTheNormalMouth) {
  Mouth* m = NewMouth(1);
  m->UpsideDown(true);
  EXPECT_FLOAT_EQ(m->mcMouth->CurrRot, 180);
  EXPECT_FLOAT_EQ(m->mcMouthWorried->CurrRot, 0);
  m->UpsideDown(false);
  EXPECT_FLOAT_EQ(m->mcMouth->CurrRot, 0);
}

TEST_F(FaceTest, UnknownStylesGiveAnEmptyMouthAndDefaultEyeSizes) {
  for (int style : {0, 10}) {
    Mouth* m = NewMouth(style);
    EXPECT_FLOAT_EQ(m->mcMouth->FullWidth(), 0) << style;
    EXPECT_FALSE(Drawn(m->mcMouth)) << style;
    Eyes* e = NewEyes(style);
    EXPECT_FLOAT_EQ(e->mcEyes->FullWidth(), 170) << style;
    EXPECT_FLOAT_EQ(e->mcEyes->FullHeight(), 100) << style;
  }
  // A known style cuts its own cell.
  Mouth* m = NewMouth(4);
  EXPECT_FLOAT_EQ(m->mcMouth->FullWidth(), 184);
  EXPECT_FLOAT_EQ(m->mcMouth->CurrWidth(), 92);  // drawn at half size
  EXPECT_FLOAT_EQ(m->mcMouthWorried->FullWidth(), 38);
}

TEST_F(FaceTest, AHiddenStatesMouthStaysHiddenWhenItTurnsWorried) {
  Mouth* m = NewMouth(2);
  holder->SetVisible(false, true);
  m->MoveDirection(300, 0);
  EXPECT_TRUE(m->Worried);
  EXPECT_FALSE(Drawn(m->mcMouthWorried));
  EXPECT_FALSE(Drawn(m->mcMouth));
  m->MakeWorried(true);
  EXPECT_FALSE(Drawn(m->mcMouthWorried));
  holder->SetVisible(true, true);
  m->MakeWorried(false);
  m->MoveDirection(300, 0);
  EXPECT_TRUE(Drawn(m->mcMouthWorried));
}

TEST_F(FaceTest, AnOrdinaryLookNeverInterruptsALookInProgressButAnOverridingOneDoes) {
  Eyes* e = NewEyes(1);
  TavObject* carrier = e->mcPupilControl;
  e->LookAngle(90 + 180, false, false);  // to the right: x = +2 x 14.4
  game.Step(10);
  e->LookAngle(270 + 180, false, false);  // ignored during the glide
  game.Step(20);
  EXPECT_NEAR(carrier->CurrX, 28.8f, 0.01f);
  EXPECT_NEAR(carrier->CurrY, 0, 0.01f);
  EXPECT_EQ(carrier->CurrentTargetName, "RandomPupil");  // holding for 3 s
  e->LookAngle(0 + 180, false, true);  // straight up, overriding
  game.Step(25);
  EXPECT_NEAR(carrier->CurrX, 0, 0.01f);
  EXPECT_NEAR(carrier->CurrY, 30, 0.01f);
  EXPECT_EQ(carrier->CurrentTargetName, "LookAt");  // the 2.9 s hold is protected
  e->LookAngle(90 + 180, false, false);
  game.Step(30);
  EXPECT_NEAR(carrier->CurrY, 30, 0.01f);
  // The pupils follow the carrier every frame.
  EXPECT_NEAR(e->mcPupils->CurrX, carrier->CurrX, 1e-3);
  EXPECT_NEAR(e->mcPupils->CurrY, carrier->CurrY, 1e-3);
}

TEST_F(FaceTest, AnImmediateLookJumpsAndStaysUntilLookForward) {
  Eyes* e = NewEyes(2);
  e->LookAngle(180 + 180, true, false);  // straight down
  TavObject* carrier = e->mcPupilControl;
  EXPECT_NEAR(carrier->CurrY, -30, 1e-3);
  game.Step(400);
  EXPECT_NEAR(carrier->CurrY, -30, 1e-3);
  EXPECT_FALSE(carrier->MovingTarget);
  e->LookForward();
  EXPECT_FLOAT_EQ(carrier->CurrX, 0);
  EXPECT_FLOAT_EQ(e->mcPupils->CurrY, 0);
  EXPECT_EQ(carrier->CurrentTargetName, "RandomPupil");  // wandering resumes after 3 s
  e->CancelEyeMovement();
  EXPECT_FALSE(carrier->MovingTarget);
  e->RotAdjustment(30);
  EXPECT_FLOAT_EQ(e->mcEyes->CurrRot, 30);
  EXPECT_FLOAT_EQ(e->mcPupils->CurrRot, 30);
}

TEST_F(FaceTest, EyesBlinkEveryFewSecondsAndPupilsWanderWithinTheirRange) {
  Eyes* e = NewEyes(5);
  int blinks = 0;
  bool closed = false;
  float maxX = 0, maxY = 0;
  const int frames = 60 * 30;
  for (int f = 0; f < frames; ++f) {
    game.Step(1);
    const float ys = e->mcEyes->CurrScaleY;
    if (!closed && ys < 0.05f) {
      closed = true;
      ++blinks;
      EXPECT_NEAR(e->mcPupils->CurrScaleY, ys, 0.25f);  // pupils squash in step (within a frame)
    }
    if (closed && ys > 0.95f) closed = false;
    maxX = std::max(maxX, std::fabs(e->mcPupils->CurrX));
    maxY = std::max(maxY, std::fabs(e->mcPupils->CurrY));
  }
  // The first after 1.5 to 3 s, then one every 2.3 to 4.5 s.
  EXPECT_GE(blinks, 6);
  EXPECT_LE(blinks, 13);
  EXPECT_LE(maxX, 14.400001f);
  EXPECT_LE(maxY, 15.0f);
  EXPECT_GT(maxX + maxY, 3.0f);  // they did move
  EXPECT_FLOAT_EQ(e->mcEyes->CurrScaleX, 1);
}

}  // namespace
