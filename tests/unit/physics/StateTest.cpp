// SPDX-License-Identifier: GPL-3.0-or-later
// A state as a character: built from its record at its true relative size, its face placed from
// the record, its body from the outline, at rest after 61 still frames, bump sounds by speed,
// funny faces one at a time, bouncing into place and fading out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "physics/State.h"
#include "platform/Engine.h"
#include "platform/PhysicsComponents.h"
#include "unit/physics/PhysicsTestWorld.h"

namespace {

using physics_test::WorldTest;

// A table row with the geometry under test; the facts columns are filler.
struct Geometry {
  std::string scale = "699";
  std::string size = "480|372";
  std::string offset = "0.5,0.5";
  std::string vertices = "191,697-148,372-604,330-619,659";
  std::string eyes = "8|0|20|0|0.79";     // type, angle, distance, rotation, scale
  std::string mouth = "6|0|-40|0|0.8";
};

std::string Row(int id, const std::string& name, const Geometry& g) {
  return std::to_string(id) + "|" + name + "|" + g.scale + "|2|2|484|" + g.size + "|" + g.offset + "|" + g.vertices +
         "|" + g.eyes + "|" + g.mouth + "|CO|Denver|The Test State|||||0|0||Denver||~";
}

class StateTest : public WorldTest {
 protected:
  // A state on the world's stage without a body, as screens hold them.
  ::State* Loose(int id, bool face = true) {
    ::State* s = NewObject<::State>("Test: State");
    s->Set(world, id, face);
    world->AddChild(s, 40, true);
    return s;
  }
  ::State* WithRow(int id, const Geometry& g, bool face = true) {
    EXPECT_TRUE(driver->data->AddState(Row(id, "Colorado", g)));
    return Loose(id, face);
  }
};

TEST_F(StateTest, ColliderPointsComeFromTheOutlineFormulaInSceneUnits) {
  Geometry g;
  g.vertices = "191,697-148,372-604,330-619,659@400,400-420,400-410,420";
  ::State* s = WithRow(6, g);
  s->AddStatePhysics(false);
  auto colliders = s->GameObject()->GetComponents<platform::PolygonCollider>();
  ASSERT_EQ(colliders.size(), 2u);
  const float u = Ptu();
  // ((x - 512) * 0.5 + 64, (y - 384) * 0.5 - 64): y is not mirrored.
  const std::vector<platform::Vec2> first = {{-96.5f, 92.5f}, {-118, -70}, {110, -91}, {117.5f, 73.5f}};
  ASSERT_EQ(colliders[0]->PathCount(), 1);
  const auto& path = colliders[0]->Path(0);
  ASSERT_EQ(path.size(), first.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_NEAR(path[i].x, first[i].x / u, 1e-5) << i;
    EXPECT_NEAR(path[i].y, first[i].y / u, 1e-5) << i;
  }
  for (auto* c : colliders) {
    EXPECT_EQ(c->Material()->name, "StateMaterial");
    EXPECT_GE(c->PieceCount(), 1);
  }
  EXPECT_TRUE(s->PhysicsOn);
  EXPECT_FALSE(s->RigidBody2D(false)->IsKinematic());
}

TEST_F(StateTest, CapitalDropStatesUseTheLivelierMaterial) {
  ::State* s = Loose(6);
  s->AddStatePhysics(true);
  for (auto* c : s->GameObject()->GetComponents<platform::PolygonCollider>())
    EXPECT_EQ(c->Material()->name, "StateMaterial2");
}

TEST_F(StateTest, MassFallsFromSixForLargeStatesToHalfForSmallOnes) {
  struct Case {
    const char* scale;
    float mass;
  } cases[] = {{"258.1", 6}, {"350", 6}, {"975", 3}, {"1600", 0.5f}, {"5287.8", 0.5f}};
  int id = 1;
  for (const Case& c : cases) {
    Geometry g;
    g.scale = c.scale;
    ::State* s = WithRow(id++, g);
    s->AddStatePhysics(false);
    EXPECT_NEAR(s->RigidBody2D(false)->Mass(), c.mass, 1e-4) << c.scale;
  }
}

TEST_F(StateTest, ScaleRelativeKeepsTheRealProportionsOfStates) {
  struct Case {
    const char* scale;
    float expected;  // ScaleRelative(558 x s) / s
  } cases[] = {{"301", 1.8538f}, {"5287.8", 0.10553f}, {"558", 1}};
  int id = 1;
  for (const Case& c : cases) {
    Geometry g;
    g.scale = c.scale;
    ::State* s = WithRow(id++, g);
    EXPECT_NEAR(s->ScaleRelative(558 * S()) / S(), c.expected, 1e-3) << c.scale;
  }
}

// On the maps a state with an inset scale is drawn by it; everywhere else by its true scale.
TEST_F(StateTest, TheMapsUseTheInsetScaleWhereThereIsOne) {
  Geometry g;
  g.scale = "200";
  std::string row = Row(2, "Alaska", g);
  row = row.substr(0, row.size() - 3) + "||||300|~";  // the optional columns, the inset scale last
  ASSERT_TRUE(driver->data->AddState(row));
  ::State* inset = Loose(2, true);
  EXPECT_FLOAT_EQ(inset->ScaleRelative(600), 3);
  EXPECT_FLOAT_EQ(inset->MapScaleRelative(600), 2);
  ::State* plain = WithRow(6, g);
  EXPECT_FLOAT_EQ(plain->MapScaleRelative(600), 3);
}

TEST_F(StateTest, TheRecordSetsSizesAnchorAndThePicture) {
  Geometry g;
  g.size = "480|372";
  g.offset = "0.25,0.75";
  ::State* s = WithRow(6, g);
  EXPECT_EQ(s->name, "Colorado");
  EXPECT_EQ(s->Name, "");  // the second name stays empty for states
  EXPECT_FLOAT_EQ(s->Width, 480);
  EXPECT_FLOAT_EQ(s->Height, 372);
  EXPECT_FLOAT_EQ(s->fAnchorX, 0.25f);
  EXPECT_FLOAT_EQ(s->fAnchorY, 0.75f);
  ASSERT_NE(s->mcBody.Get(), nullptr);
  EXPECT_EQ(s->mcBody->oTexture != nullptr, true) << "ColoradoLowRes is a resource";
  // The picture is the half-size art: the built-in table's size halved.
  ::State* real = Loose(16);
  EXPECT_NEAR(real->FullWidth(), global::ParseFloat(driver->data->GetData(16, "width")) * 0.5f, 1);
  EXPECT_NEAR(real->FullHeight(), global::ParseFloat(driver->data->GetData(16, "height")) * 0.5f, 1);
  s->SetScale(0.5f);
  EXPECT_NEAR(s->CurrWidth(), s->FullWidth() * 0.5f, 1e-3);
  EXPECT_NEAR(s->ScaleToFitBox(120, 120), std::min(120 / s->FullWidth(), 120 / s->FullHeight()), 1e-5);
  // The centre offset puts the picture's centre on a point.
  const platform::Vec2 off = s->RealCenterOffset();
  EXPECT_NEAR(off.x, -(s->CurrWidth() * 0.25f), 1e-3);
  EXPECT_NEAR(off.y, s->CurrHeight() * 0.25f, 1e-3);
}

// Above 1400 pixels of height the large picture is loaded; drawn at half its pixels it covers
// the LowRes picture's place exactly, and the face and the colliders stay where they were.
TEST_F(StateTest, OnATallGameAreaTheLargePictureCoversTheSamePlace) {
  struct Drawn {
    std::string picture;
    int textureWidth = 0;
    float fullWidth = 0, fullHeight = 0;
    std::vector<platform::Vec2> corners, face, collider;  // game pixels from the state's place
  };
  auto draw = [&](int id) {
    ::State* s = Loose(id);
    s->SetXYRot(300, 400, 0);
    Frames(1);
    Drawn d;
    TavSprite* body = s->mcBody.Get();
    d.picture = body->oTexture ? body->oTexture->Name() : "";
    d.textureWidth = body->oTexture ? body->oTexture->Width() : 0;
    d.fullWidth = s->FullWidth();
    d.fullHeight = s->FullHeight();
    const platform::Vec2 at = s->GamePosition();
    platform::ViewTransform view;
    view.scale = Ptu();
    view.screenHeight = 0;  // y comes out negated
    std::vector<platform::Vertex> v;
    std::vector<int> idx;
    body->oSpriteRenderer->Emit(view, v, idx);
    for (const auto& c : v) d.corners.push_back({c.x - at.x, -c.y - at.y});
    for (TavObject* part : {static_cast<TavObject*>(s->mcEyes.Get()), static_cast<TavObject*>(s->mcMouth.Get())}) {
      const platform::Vec2 g = part->GamePosition();
      d.face.push_back({g.x - at.x, g.y - at.y});
    }
    s->AddStatePhysics(false);
    for (auto* c : s->GameObject()->GetComponents<platform::PolygonCollider>())
      for (int i = 0; i < c->PathCount(); ++i)
        for (const platform::Vec2& q : c->Path(i)) d.collider.push_back({q.x * Ptu(), q.y * Ptu()});
    return d;
  };
  for (int id : {2, 6, 11, 39}) {
    game.Engine().GetDevice().SetScreenSize(768, 1024);
    const Drawn low = draw(id);
    game.Engine().GetDevice().SetScreenSize(2560, 1440);
    const Drawn big = draw(id);
    SCOPED_TRACE(low.picture);
    EXPECT_EQ(low.picture.size() > 6 ? low.picture.substr(low.picture.size() - 6) : "", "LowRes");
    EXPECT_EQ(big.picture + "LowRes", low.picture);
    EXPECT_EQ(big.textureWidth, 2 * low.textureWidth);
    EXPECT_FLOAT_EQ(big.fullWidth, low.fullWidth);
    EXPECT_FLOAT_EQ(big.fullHeight, low.fullHeight);
    for (const auto* pair : {&low, &big}) EXPECT_EQ(pair->corners.size(), 4u);
    ASSERT_EQ(big.corners.size(), low.corners.size());
    for (std::size_t i = 0; i < low.corners.size(); ++i) {
      EXPECT_NEAR(big.corners[i].x, low.corners[i].x, 0.01f) << "corner " << i;
      EXPECT_NEAR(big.corners[i].y, low.corners[i].y, 0.01f) << "corner " << i;
    }
    ASSERT_EQ(big.face.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_NEAR(big.face[i].x, low.face[i].x, 0.01f) << (i ? "mouth" : "eyes");
      EXPECT_NEAR(big.face[i].y, low.face[i].y, 0.01f) << (i ? "mouth" : "eyes");
    }
    ASSERT_EQ(big.collider.size(), low.collider.size());
    for (std::size_t i = 0; i < low.collider.size(); ++i) {
      EXPECT_NEAR(big.collider[i].x, low.collider[i].x, 0.01f);
      EXPECT_NEAR(big.collider[i].y, low.collider[i].y, 0.01f);
    }
  }
}

TEST_F(StateTest, FacePartsSitAtTheirDistanceAndAngleFromTheAnchor) {
  struct Case {
    std::string eyes, mouth;
    float ex, ey, mx, my;  // expected offsets in picture pixels: (d sin a, d cos a)
  } cases[] = {
      {"8|0|20|0|0.79", "6|0|-40|0|0.8", 0, 20, 0, -40},
      {"2|90|30|10|0.5", "2|-90|10|0|0.8", 30, 0, -10, 0},
      {"1|45|20|0|1", "3|180|-20|0|1", 14.1421f, 14.1421f, 0, 20},
  };
  int id = 1;
  for (const Case& c : cases) {
    Geometry g;
    g.eyes = c.eyes;
    g.mouth = c.mouth;
    ::State* s = WithRow(id++, g);
    ASSERT_NE(s->mcEyes.Get(), nullptr);
    EXPECT_NEAR(s->mcEyes->CurrX, c.ex, 1e-3) << c.eyes;
    EXPECT_NEAR(s->mcEyes->CurrY, c.ey, 1e-3) << c.eyes;
    EXPECT_NEAR(s->mcMouth->CurrX, c.mx, 1e-3) << c.mouth;
    EXPECT_NEAR(s->mcMouth->CurrY, c.my, 1e-3) << c.mouth;
    EXPECT_EQ(s->mcEyes->Parent.Get(), s->mcBody.Get());  // the face rides on the picture
  }
  Geometry g;
  g.eyes = "2|90|30|10|0.5";
  ::State* s = WithRow(9, g);
  EXPECT_FLOAT_EQ(s->mcEyes->CurrRot, 10);
  EXPECT_FLOAT_EQ(s->mcEyes->CurrScale, 0.5f);
  EXPECT_FLOAT_EQ(s->mcMouth->CurrScale, 0.8f);
}

TEST_F(StateTest, AScaledStateKeepsItsFaceInPlaceOnThePicture) {
  ::State* s = WithRow(6, Geometry{});
  s->SetXYRot(300, 400, 0);
  Frames(1);
  const platform::Vec2 at1 = s->mcEyes->GamePosition();
  EXPECT_NEAR(at1.x - s->GamePosition().x, 0, 1e-3);
  EXPECT_NEAR(at1.y - s->GamePosition().y, 20, 1e-3);
  s->SetScale(0.4f);
  s->SetRot(90);  // clockwise: up turns to the right
  Frames(1);
  const platform::Vec2 at2 = s->mcEyes->GamePosition();
  EXPECT_NEAR(at2.x - s->GamePosition().x, 8, 1e-2);
  EXPECT_NEAR(at2.y - s->GamePosition().y, 0, 1e-2);
  EXPECT_NEAR(s->MouthX(), 0, 1e-3);
  EXPECT_NEAR(s->MouthY(), -40 * 0.4f, 1e-3);
}

TEST_F(StateTest, AFacelessStateIgnoresEveryFaceOperation) {
  ::State* s = Loose(6, false);
  EXPECT_EQ(s->mcEyes.Get(), nullptr);
  EXPECT_EQ(s->mcMouth.Get(), nullptr);
  EXPECT_FLOAT_EQ(s->MouthX(), 0);
  EXPECT_FLOAT_EQ(s->MouthY(), 0);
  s->FunnyFace();
  EXPECT_FALSE(s->ShowingFunny);
  s->LookAt(0, 0, true, true);
  s->LookForward();
  s->Blink();
  s->CancelEyeMovement();
  s->MakeWorried(true);
  s->MakeHappy(false);
  s->SetXY(100, 100);
  Frames(30);
  s->SetXY(400, 100);  // fast: no mouth to open
  Frames(30);
  EXPECT_EQ(s->GameObject()->Children().size(), 1u);  // the picture only
}

TEST_F(StateTest, TheFirstFrameCountsAsMovementAndRestNeedsSixtyOneStillFrames) {
  ::State* s = Loose(6);
  s->SetXY(300, 300);
  Frames(1);
  EXPECT_TRUE(s->Active);  // no previous position yet
  int frames = 1;
  while (s->Active && frames < 200) {
    Frames(1);
    ++frames;
  }
  EXPECT_EQ(frames, 62);  // the first frame, then 61 still ones
  // A move below the tolerance (0.07 s) keeps it at rest; a larger one wakes it at once.
  s->SetXY(300 + 0.05f * S(), 300);
  Frames(1);
  EXPECT_FALSE(s->Active);
  s->SetXY(300, 300 + 0.2f * S());
  Frames(1);
  EXPECT_TRUE(s->Active);
  EXPECT_EQ(s->StaleCount, 0);
  s->SetRot(0.1f);  // turning counts as well
  Frames(61);
  EXPECT_TRUE(s->Active);
  Frames(1);
  EXPECT_FALSE(s->Active);
  s->SetActive();
  EXPECT_TRUE(s->Active);
}

TEST_F(StateTest, BumpsAskForASoundOnlyAboveAFifthOfFullSpeed) {
  const float full = 14 * S();  // scene units per second
  struct Case {
    float speed;
    const char* param;  // "" = no request
  } cases[] = {{0, ""}, {0.2f * full, ""}, {0.21f * full, "0.21"}, {0.5f * full, "0.5"}, {full, "1"}, {3 * full, "1"}};
  for (const Case& c : cases) {
    ::State* s = Loose(6);
    s->fLastVelocityY = c.speed;
    s->OnContactBegin(platform::ContactEvent{});
    if (*c.param) {
      EXPECT_EQ(s->PlaySound, "StateBump") << c.speed;
      EXPECT_NEAR(global::ParseFloat(s->PlaySoundParam), global::ParseFloat(c.param), 1e-4) << c.speed;
    } else {
      EXPECT_EQ(s->PlaySound, "") << c.speed;
    }
  }
}

TEST_F(StateTest, AStateThatTouchesAnotherLooksAtItUnlessAFunnyFaceRuns) {
  ::State* a = Loose(6);
  ::State* b = Loose(16);
  a->SetXY(300, 300);
  b->SetXY(500, 300);
  platform::ContactEvent e;
  e.other = b->GameObject();
  a->OnContactBegin(e);
  EXPECT_EQ(a->mcEyes->mcPupilControl->CurrentTargetName, "LookAt");
  Frames(30);  // the 0.4 s glide ends at the pupils' far right (twice the wandering range)
  EXPECT_NEAR(a->mcEyes->mcPupilControl->CurrX, 2 * 14.400001f, 0.1f);

  ::State* c = Loose(7);
  c->FunnyFace();
  const std::string before = c->mcEyes->mcPupilControl->CurrentTargetName;
  e.other = a->GameObject();
  c->OnContactBegin(e);
  EXPECT_EQ(c->mcEyes->mcPupilControl->CurrentTargetName, before);
}

TEST_F(StateTest, FunnyFacesRunOneAtATimeAndUndoThemselves) {
  // Each kind at least once: the kind is drawn at random, so keep tapping until all have come.
  bool seen[5] = {false, false, false, false, false};
  ::State* s = Loose(6);
  s->SetXY(300, 300);
  for (int round = 0; round < 60 && !(seen[1] && seen[2] && seen[3]); ++round) {
    s->FunnyFace();
    ASSERT_TRUE(s->ShowingFunny);
    const int kind = s->RandomFunny;
    ASSERT_GE(kind, 1);
    ASSERT_LE(kind, 3);
    seen[std::clamp(kind, 0, 4)] = true;
    const float duration = kind == 1 ? 1.0f : 1.2f;
    EXPECT_FLOAT_EQ(s->FunnyDuration, duration);
    if (kind == 1) {
      EXPECT_TRUE(s->mcMouth->Worried);
    } else {
      EXPECT_FLOAT_EQ(s->mcMouth->mcMouth->CurrRot, 180);  // upside down
    }
    Frames(30);
    // A second tap half a second in changes nothing.
    const float time = s->FunnyTime;
    s->FunnyFace();
    EXPECT_EQ(s->RandomFunny, kind);
    EXPECT_FLOAT_EQ(s->FunnyTime, time);
    if (kind == 3) {
      EXPECT_NEAR(s->mcEyes->mcEyes->CurrRot, 360 * s->FunnyPercent, 1e-3);
    }
    const int end = static_cast<int>(duration * 60) - 30 + 2;
    Frames(end);
    EXPECT_FALSE(s->ShowingFunny) << "kind " << kind;
    EXPECT_FALSE(s->mcMouth->bMakeWorried);
    EXPECT_FLOAT_EQ(s->mcMouth->mcMouth->CurrRot, 0);
    EXPECT_FLOAT_EQ(s->mcEyes->mcEyes->CurrRot, 0);
  }
  EXPECT_TRUE(seen[1] && seen[2] && seen[3]);
}

TEST_F(StateTest, AFastStateOpensAWorriedMouthAndASlowOneClosesIt) {
  ::State* s = Loose(6);
  s->SetXY(100, 300);
  Frames(2);
  EXPECT_FALSE(s->mcMouth->Worried);
  // 150 design pixels per second for half a second.
  for (int i = 0; i < 30; ++i) {
    s->SetXY(s->CurrX + 150 * S() / 60, 300);
    Frames(1);
  }
  EXPECT_TRUE(s->mcMouth->Worried);
  // The speed is sampled every 0.12 s over whole frames, so it reads a little high or low.
  EXPECT_NEAR(s->mcMouth->mcMouthWorried->CurrScale, 150.0f / 250, 0.08f);
  for (int i = 0; i < 30; ++i) Frames(1);
  EXPECT_FALSE(s->mcMouth->Worried);
  // A screen that holds the state switches the mouth off.
  s->OpenMouthOnMove = false;
  for (int i = 0; i < 30; ++i) {
    s->SetXY(s->CurrX + 300 * S() / 60, 300);
    Frames(1);
  }
  EXPECT_FALSE(s->mcMouth->Worried);
}

TEST_F(StateTest, BounceToDropsInFromAboveAndBouncesThreeTimesSmaller) {
  ::State* s = Loose(6);
  s->BounceTo(300, 400, false, 0.5f);
  EXPECT_NEAR(s->CurrY, global::Y(100) + s->CurrHeight() + 10, 1e-3);
  EXPECT_TRUE(s->CurrVisible);
  Frames(30 + 48 + 1);  // the delay, then the 0.8 s fall
  EXPECT_NEAR(s->CurrY, 400, 0.5f);
  EXPECT_EQ(driver->SoundCount("SmallThud"), 1);
  EXPECT_FALSE(s->mcMouth->Worried);  // a move on the timeline does not frighten it
  // Each bounce peaks at 60 / i^2 above the rest point: 15, 6.67, 3.75.
  float peaks[3] = {0, 0, 0};
  for (int f = 0; f < 90; ++f) {
    Frames(1);
    const float over = s->CurrY - 400;
    const float t = (f + 1) / 60.0f;
    const int bounce = t < 0.6f ? 0 : t < 1.0f ? 1 : 2;
    peaks[bounce] = std::max(peaks[bounce], over);
  }
  EXPECT_NEAR(peaks[0], 15, 0.3f);
  EXPECT_NEAR(peaks[1], 6.6667f, 0.3f);
  EXPECT_NEAR(peaks[2], 3.75f, 0.3f);
  EXPECT_FALSE(s->MovingTarget);
  EXPECT_FLOAT_EQ(s->CurrY, 400);
  EXPECT_FLOAT_EQ(s->CurrX, 300);
}

TEST_F(StateTest, BounceToTheRealCentreAndMoveToCentreUseThePicturesMiddle) {
  Geometry g;
  g.offset = "0.25,0.75";
  ::State* s = WithRow(6, g);
  s->BounceTo(300, 400, true, 0);
  Frames(200);
  EXPECT_NEAR(s->RealX(), 300, 1e-2);
  EXPECT_NEAR(s->RealY(), 400, 1e-2);
  s->MoveToCenter();
  Frames(40);
  EXPECT_NEAR(s->RealX(), global::X(50), 1e-2);
  EXPECT_NEAR(s->RealY(), 400, 1e-2);
  s->SetScaleAnimate(0.5f, 0.5f);
  Frames(31);
  EXPECT_FLOAT_EQ(s->CurrScale, 0.5f);
}

TEST_F(StateTest, DestroyOnDelayWaitsThenFadesAndAsksToBeRemoved) {
  ::State* s = Loose(6);
  s->DestroyOnDelay(0.5f);
  Frames(31);
  EXPECT_EQ(s->CurrentTargetName, "DestroyMe");
  EXPECT_FALSE(s->DestroyMe);
  Frames(36);
  EXPECT_NEAR(s->CurrAlpha, 0.5f, 0.05f);
  Frames(37);
  EXPECT_TRUE(s->DestroyMe);
  EXPECT_FLOAT_EQ(s->CurrAlpha, 0);
}

TEST_F(StateTest, CommandsReachTheDriverAndTheRestIsEmpty) {
  ::State* s = Loose(6);
  EXPECT_EQ(s->Command("StateData", "6", "name", "", ""), "Colorado");
  EXPECT_EQ(s->Command("sound", "Pop", "1", "", ""), "");
  EXPECT_EQ(driver->SoundCount("Pop"), 1);
  EXPECT_EQ(s->Command("Anything", "", "", "", ""), "");
}

}  // namespace
