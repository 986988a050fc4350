// SPDX-License-Identifier: GPL-3.0-or-later
// The stage props: the pedestal that rises with the player's name and carries the tower, the
// checkered line, the red, white and blue stars, wall balls that pop in late, invisible boxes,
// gears with their bases, and capital boxes with their names broken and sized to fit; each with
// its fade-out and the commands it passes on or keeps.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/global.h"
#include "physics/Box.h"
#include "physics/CapitalBox.h"
#include "physics/Checkered.h"
#include "physics/Gear.h"
#include "physics/Pedestal.h"
#include "physics/Star.h"
#include "physics/WallBall.h"
#include "platform/PhysicsComponents.h"
#include "platform/PhysicsWorld.h"
#include "platform/SpriteRenderer.h"
#include "unit/physics/PhysicsTestWorld.h"

namespace {

using physics_test::WorldTest;

class PropsTest : public WorldTest {
 protected:
  // Runs Set() before AddChild(), so a prop has its parts before it joins the parent. The
  // remaining arguments go to Set() with exactly the types the caller wrote, which is why callers
  // spell out std::string("Emma") or 0.0f.
  template <class T, class... Args>
  T* Make(const std::string& sceneName, TavObject* parent, Args... args) {
    T* prop = NewObject<T>(sceneName);
    prop->Set(parent, args...);
    parent->AddChild(prop, 4, true);
    return prop;
  }
  // An enabled renderer is not enough here: the sprite's own visibility and the one handed down by
  // its parent must both be on as well. A missing sprite or renderer counts as not drawn, so the
  // helper can take null.
  static bool Drawn(TavSprite* s) {
    return s && s->oSpriteRenderer && s->oSpriteRenderer->Enabled() && s->VisibleFromParent && s->CurrVisible;
  }
  static bool Drawn(TavText* t) { return t && t->lblText && t->lblText->Enabled(); }
  // Counts 60 frames to the second, so 0.35 s gives 21 frames. Rounding instead of truncating
  // keeps a product that lands just under a whole number from losing a frame.
  static int FramesIn(float seconds) { return static_cast<int>(std::lround(seconds * 60)); }
};

// ---------------------------------------------------------------- the pedestal

TEST_F(PropsTest, ThePedestalWaitsHiddenBelowTheScreenAndRisesIntoPlaceWithTheName) {
  Pedestal* p = Make<Pedestal>("StackGame: Pedestal", driver, std::string("Emma"));
  ASSERT_NE(p->mcPedestal.Get(), nullptr);
  ASSERT_NE(p->lblPlayerName.Get(), nullptr);
  EXPECT_EQ(p->mcPedestal->GameObject()->Name(), "Pedestal: Pedestal");
  EXPECT_EQ(p->lblPlayerName->GameObject()->Name(), "Pedestal: PlayerName");
  // Until Raise() is called, neither the picture nor the name may be drawn.
  EXPECT_FALSE(Drawn(p->mcPedestal.Get()));
  EXPECT_FALSE(Drawn(p->lblPlayerName.Get()));
  // The name sits on the upper band, in the pedestal's own pixels, white and half size.
  EXPECT_EQ(p->lblPlayerName->GetText(), "Emma");
  EXPECT_FLOAT_EQ(p->lblPlayerName->CurrX, 0);
  EXPECT_FLOAT_EQ(p->lblPlayerName->CurrY, Pedestal::kNameY);
  EXPECT_FLOAT_EQ(p->lblPlayerName->CurrScale, 0.5f);
  EXPECT_FLOAT_EQ(p->lblPlayerName->CurrZ, 1);
  EXPECT_FLOAT_EQ(p->mcPedestal->CurrZ, 0);

  struct Case {
    int position;
    float y;
  } cases[] = {{1, 2 * S() + global::BottomMargin()}, {2, 56 * S()}};
  // The same pedestal serves both cases, so the second pass also proves that Raise() puts one
  // already in place back to 120 scaled pixels below zero before it climbs again.
  for (const Case& c : cases) {
    p->Raise(c.position);
    EXPECT_FLOAT_EQ(p->CurrX, global::X(50));
    EXPECT_FLOAT_EQ(p->CurrY, -120 * S());
    EXPECT_TRUE(Drawn(p->mcPedestal.Get()));
    EXPECT_TRUE(Drawn(p->lblPlayerName.Get()));
    // After 30 frames the pedestal must be strictly between start and goal, which rules out a
    // jump. The 32 frames that follow make 62 in all, two more than a second.
    Frames(FramesIn(0.5f));
    EXPECT_GT(p->CurrY, -120 * S());
    EXPECT_LT(p->CurrY, c.y);
    Frames(FramesIn(0.5f) + 2);
    EXPECT_NEAR(p->CurrY, c.y, 1e-3) << c.position;
    EXPECT_FLOAT_EQ(p->CurrRot, 0);
  }
  // Raise() is the stacking game's place.
  p->Raise();
  Frames(62);
  EXPECT_NEAR(p->CurrY, 2 * S() + global::BottomMargin(), 1e-3);
}

TEST_F(PropsTest, APedestalForAPlayerWithoutANameShowsNoTextAndRisesAllTheSame) {
  Pedestal* p = Make<Pedestal>("StackGame: Pedestal", driver, std::string());
  EXPECT_EQ(p->lblPlayerName.Get(), nullptr);
  // Looks through the children too, so a label that was created but not kept in lblPlayerName
  // would still be found.
  for (TavObject* c : p->Children()) EXPECT_EQ(dynamic_cast<TavText*>(c), nullptr);
  p->Raise();
  Frames(62);
  EXPECT_TRUE(Drawn(p->mcPedestal.Get()));
  EXPECT_NEAR(p->CurrY, 2 * S() + global::BottomMargin(), 1e-3);
}

TEST_F(PropsTest, ThePedestalsBodyIsAKinematicBoxTheSizeOfItsPictureThatCarriesTheTower) {
  // The parent is the world here, not the driver, because a state has to land on this pedestal.
  Pedestal* p = Make<Pedestal>("StackGame: Pedestal", world, std::string("Leo"));
  EXPECT_FLOAT_EQ(p->FullWidth(), 526);
  p->SetWidth(std::min(528 * S(), global::GameWidth()), true);
  EXPECT_NEAR(p->CurrWidth(), 528 * S(), 1e-3);
  // Only the width was set. The height must grow by the same factor, 528 / 526 times the screen
  // scale, so the picture keeps its proportions.
  EXPECT_NEAR(p->CurrHeight(), p->FullHeight() * 528 / 526 * S(), 1e-3);
  p->AddPedestalPhysics();
  ASSERT_EQ(p->oRigidbody2D, p->RigidBody2D(false));
  EXPECT_TRUE(p->oRigidbody2D->IsKinematic());
  EXPECT_FLOAT_EQ(p->oRigidbody2D->Mass(), 1);
  auto boxes = p->GameObject()->GetComponents<platform::BoxCollider>();
  ASSERT_EQ(boxes.size(), 1u);
  // Collider sizes are in world units, and multiplying by Ptu() brings them back to pixels. The
  // result is the unscaled 526 by 131 even though the pedestal was just resized, so the object's
  // scale has to come on top of it.
  EXPECT_NEAR(boxes[0]->Size().x * Ptu(), 526, 1e-3);
  EXPECT_NEAR(boxes[0]->Size().y * Ptu(), 131, 1e-3);
  EXPECT_EQ(boxes[0]->Material()->name, "PedestalMaterial");

  p->Raise();
  // The rise must be over before the top edge is read, or the state would be placed over a height
  // the pedestal is about to leave.
  Frames(70);
  // CurrY is the centre, so the top lies half the scaled height above it: at a screen scale of 1
  // that is 131 x 528 / 526 / 2, about 65.8 pixels.
  const float top = p->CurrY + 131 * p->CurrScaleY * 0.5f;
  ::State* s = world->BuildState(6, global::X(50), top + 60 * S(), 350, false, 0, 0);
  // A state that has come to rest is no longer Active. The wait gives up after 600 frames, which
  // is ten seconds.
  ASSERT_TRUE(FramesUntil([&] { return !s->Active; }, 600));
  // Resting on it: the lowest point of the state's outline lies on the pedestal's top.
  float lowest = 1e9f;
  // A state may have several colliders, each with several outline pieces, so the minimum is taken
  // over the points of them all, converted from units to pixels.
  for (auto* c : s->GameObject()->GetComponents<platform::PolygonCollider>())
    for (const auto& piece : c->WorldOutline())
      for (const platform::Vec2& q : piece) lowest = std::min(lowest, q.y * Ptu());
  EXPECT_NEAR(lowest, top, 2 * S());
  // Moved by its timeline, the pedestal takes the state up with it.
  const float before = s->CurrY;
  // The lift is linear and lasts one second; the fields left empty are values it does not change,
  // and the last one is the new y, 100 scaled pixels higher.
  p->AddTarget("Lift,1,linear,,," + global::FloatToString(p->CurrY + 100 * S()), true);
  // Half of the lift has passed, so the pedestal is about 50 scaled pixels up. The limit of 40
  // leaves room for the state to lag a little.
  Frames(30);
  EXPECT_GT(s->CurrY - before, 40 * S());  // on its way up with it
  // When the pedestal stops, the state hops on a little and settles back onto it.
  Frames(40);
  // By now 70 frames have gone by since the lift began, so this wait starts after the pedestal has
  // stopped.
  ASSERT_TRUE(FramesUntil([&] { return !s->Active; }, 600));
  EXPECT_NEAR(s->CurrY - before, 100 * S(), 2 * S());
  EXPECT_EQ(world->aryStates.size(), 1u);
}

TEST_F(PropsTest, ThePedestalAndTheLinePassTheQuestionsOfTheirPartsUpAndKeepTheRest) {
  Pedestal* p = Make<Pedestal>("StackGame: Pedestal", driver, std::string("Ava"));
  Checkered* line = Make<Checkered>("StackGame: CheckeredLine", driver);
  for (TavObject* o : std::vector<TavObject*>{p, line}) {
    EXPECT_EQ(o->Command("StateData", "44", "capital", "", ""), "Salt Lake City");
    // Both props report to the same driver, so the count is compared with the one taken just
    // before and not with a fixed number.
    const std::size_t sounds = driver->sounds.size();
    o->Command("sound", "Select1", "", "", "");
    EXPECT_EQ(driver->sounds.size(), sounds + 1);
    EXPECT_EQ(o->Command("TargetCompleted", "Raise", "", "", ""), "");
    EXPECT_EQ(o->Command("GetKey", "Anything", "", "", ""), "");
  }
}

// ---------------------------------------------------------------- the checkered line

TEST_F(PropsTest, TheCheckeredLineIsAPictureWithoutABodySizedLikeItsPicture) {
  Checkered* line = Make<Checkered>("StackGame: CheckeredLine", driver);
  ASSERT_NE(line->mcCheckered.Get(), nullptr);
  EXPECT_EQ(line->mcCheckered->GameObject()->Name(), "Checkered: Checkered");
  EXPECT_EQ(line->mcCheckered->TargetDelegate.Get(), line);
  EXPECT_TRUE(Drawn(line->mcCheckered.Get()));
  EXPECT_GT(line->FullWidth(), 0);
  EXPECT_GT(line->FullHeight(), 0);
  line->SetWidth(global::GameWidth(), true);
  EXPECT_NEAR(line->CurrWidth(), global::GameWidth(), 1e-2);
  EXPECT_NEAR(line->CurrHeight(), line->FullHeight() * line->CurrScaleY, 1e-3);
  // Unlike the pedestal, the line never gets a body or a collider, so falling states can pass
  // through it.
  EXPECT_EQ(line->RigidBody2D(false), nullptr);
  EXPECT_TRUE(line->GameObject()->GetComponents<platform::Collider>().empty());
}

// ---------------------------------------------------------------- stars

TEST_F(PropsTest, EachStarTakesTheColourCellOfItsIndex) {
  struct Case {
    int index, color;
    // The colour is index % 3 + 1 and the cell starts at 70 x (colour - 1). Index 44 leaves 2, so
    // it has colour 3 and starts at 140; index 45 wraps round to colour 1 at 0. Cells are 64 wide
    // but 70 apart, which leaves 6 pixels between neighbours.
    float cellX;
  } cases[] = {{0, 1, 0}, {1, 2, 70}, {2, 3, 140}, {3, 1, 0}, {4, 2, 70}, {44, 3, 140}, {45, 1, 0}};
  for (const Case& c : cases) {
    Star* star = Make<Star>("Physics: Star", driver, c.index);
    EXPECT_EQ(star->iColor, c.color) << c.index;
    EXPECT_EQ(star->name, "Star" + std::to_string(c.index));
    ASSERT_NE(star->mcStar.Get(), nullptr);
    EXPECT_EQ(star->mcStar->GameObject()->Name(), "Star: " + std::to_string(c.index));
    const platform::Rect r = star->mcStar->oSpriteRenderer->GetRect();
    EXPECT_FLOAT_EQ(r.x, c.cellX) << c.index;
    EXPECT_FLOAT_EQ(r.y, 0);
    EXPECT_FLOAT_EQ(r.w, 64);
    EXPECT_FLOAT_EQ(r.h, 61);
    EXPECT_FLOAT_EQ(star->CurrScale, 1);
  }
}

TEST_F(PropsTest, AStarAsksNothingAndTakesItsPictureWithItWhenDestroyed) {
  Star* star = Make<Star>("Physics: Star", driver, 7);
  // The driver would answer this question from its table, so the empty answer shows that the star
  // did not pass it on.
  EXPECT_EQ(star->Command("StateData", "44", "name", "", ""), "");
  star->Command("sound", "StarsTwinkle", "1.0", "1.0", "");
  EXPECT_TRUE(driver->sounds.empty());
  // A Ref turns null once its object is destroyed, so it can be checked after the star has gone.
  // The plain star pointer must not be used after RemoveChild().
  Ref<TavSprite> picture = star->mcStar;
  ASSERT_NE(picture.Get(), nullptr);
  driver->RemoveChild(star, true);
  EXPECT_EQ(picture.Get(), nullptr);
}

// ---------------------------------------------------------------- wall balls

TEST_F(PropsTest, AWallBallWithoutDelayShowsAtOnceAndALateOnePopsInAtItsMoment) {
  WallBall* now = Make<WallBall>("Physics: WallBall", world, 0.0f);
  EXPECT_EQ(now->name, "WallBall");
  EXPECT_EQ(now->iWidth, 48);
  EXPECT_EQ(now->iHeight, 46);
  EXPECT_FLOAT_EQ(now->mcWallBall->CurrAlpha, 1);
  // Without a delay nothing may be queued on the picture's timeline; it is opaque from the start.
  EXPECT_TRUE(now->mcWallBall->TargetQueue().empty());

  WallBall* late = Make<WallBall>("Physics: WallBall", world, 0.35f);
  EXPECT_FLOAT_EQ(late->mcWallBall->CurrAlpha, 0);
  int hiddenFrames = 0;
  // Reads the alpha before each step, so the frame of creation counts as hidden. A delay of 0.35 s
  // gives about 21 hidden frames, and 40 passes leave plenty to see the ball after it appears.
  for (int f = 0; f < 40; ++f) {
    const float a = late->mcWallBall->CurrAlpha;
    EXPECT_TRUE(a == 0 || a == 1) << "no fade in between, frame " << f;
    hiddenFrames += a == 0;
    Frames(1);
  }
  EXPECT_NEAR(hiddenFrames, FramesIn(0.35f), 1);
  EXPECT_FLOAT_EQ(late->mcWallBall->CurrAlpha, 1);
  // Its alpha is also its picture's.
  late->SetAlpha(0.25f);
  EXPECT_FLOAT_EQ(late->mcWallBall->CurrAlpha, 0.25f);
}

// ---------------------------------------------------------------- boxes and gears

TEST_F(PropsTest, ABoxIsAHiddenSeeThroughSquare) {
  Box* box = Make<Box>("Physics: Box", world);
  EXPECT_EQ(box->name, "Box");
  EXPECT_EQ(box->mcBox->GameObject()->Name(), "Box: Box");
  EXPECT_FALSE(box->CurrVisible);
  EXPECT_FALSE(Drawn(box->mcBox.Get()));
  // Hidden and see-through are separate settings: the box keeps an alpha of 0.5 although it is not
  // drawn, and a fade-out starts from that value.
  EXPECT_FLOAT_EQ(box->CurrAlpha, 0.5f);
  EXPECT_FLOAT_EQ(box->FullWidth(), 94);
  EXPECT_FLOAT_EQ(box->FullHeight(), 94);
  box->Command("sound", "Select1", "", "", "");
  // The world does hand sounds on to the driver, as the capital box test shows, so an empty list
  // means the box itself kept the command.
  EXPECT_TRUE(driver->sounds.empty());
}

TEST_F(PropsTest, AGearStartsClockwiseAndItsBaseGoesWhenItIsReleasedOrTheGearGoes) {
  Gear* gear = Make<Gear>("Physics: Gear", world);
  EXPECT_EQ(gear->name, "Gear");
  EXPECT_FLOAT_EQ(gear->Direction, 1);
  EXPECT_EQ(gear->mcGear->GameObject()->Name(), "Gear: Gear");
  EXPECT_FLOAT_EQ(gear->mcGear->FullWidth(), 84);
  // The hinge belongs to the base and not to the gear, so there is none until Base is set to a box
  // that carries a HingeJoint.
  EXPECT_EQ(gear->Hinge(), nullptr);
  gear->ReleaseBase();  // nothing to let go

  Box* base = Make<Box>("Physics: Box", world);
  base->GameObject()->AddComponent<platform::HingeJoint>();
  gear->Base = base;
  EXPECT_NE(gear->Hinge(), nullptr);
  // Watches the base through a Ref, since the plain pointer dangles once ReleaseBase() has
  // destroyed the box.
  Ref<Box> b = base;
  gear->ReleaseBase();
  EXPECT_EQ(gear->Base.Get(), nullptr);
  EXPECT_EQ(b.Get(), nullptr);  // destroyed at once

  Box* second = Make<Box>("Physics: Box", world);
  gear->Base = second;
  Ref<Box> s2 = second;
  // This time nobody calls ReleaseBase(): destroying the gear must take its base along, or the box
  // would be left in the world.
  world->RemoveChild(gear, true);
  EXPECT_EQ(s2.Get(), nullptr);
}

// ---------------------------------------------------------------- capital boxes

TEST_F(PropsTest, ACapitalBreaksAtItsLastBlankAndShrinksWithItsLongestLine) {
  // The scale is 0.4 for a longest line of five letters and loses 0.026 for each letter more.
  // "Salt Lake" has nine, so 0.4 - 4 x 0.026 = 0.296; "Indianapolis" has twelve, so 0.4 - 7 x
  // 0.026 = 0.218.
  struct Case {
    std::string capital, shown;
    float scale;
  } cases[] = {
      {"Boise", "Boise", 0.4f},                          // short: the largest text
      {"Dover", "Dover", 0.4f},
      {"Austin", "Austin", 0.374f},                      // six letters: one step smaller
      {"Indianapolis", "Indianapolis", 0.218f},          // no blank: one line
      {"Salt Lake City", "Salt Lake\nCity", 0.296f},     // two blanks: only the last breaks
      {"Jefferson City", "Jefferson\nCity", 0.296f},
      {"Des Moines", "Des\nMoines", 0.374f},
      {"Saint Paul", "Saint\nPaul", 0.4f},
  };
  for (const Case& c : cases) {
    // The line break has to come before the scale is worked out. Unbroken, "Salt Lake City" would
    // count as one line of 14 and come out far smaller.
    const std::string shown = CapitalBox::CapitalLines(c.capital);
    EXPECT_EQ(shown, c.shown);
    EXPECT_NEAR(CapitalBox::TextScaleFromText(shown), c.scale, 1e-5) << c.capital;
  }
  // Letters outside the basic Latin range count once each.
  EXPECT_NEAR(CapitalBox::TextScaleFromText("Hagåtña"), 0.4f - 0.026f * 2, 1e-5);
}

TEST_F(PropsTest, ACapitalBoxIsNamedAfterItsStateAndShowsItsCapitalAtTheScreensScale) {
  struct Case {
    int id;
    std::string name, text;
  } cases[] = {{44, "Utah", "Salt Lake\nCity"}, {14, "Indiana", "Indianapolis"}, {12, "Idaho", "Boise"}};
  for (const Case& c : cases) {
    CapitalBox* box = Make<CapitalBox>("CapitalBox: CapitalBox", world, c.id);
    EXPECT_EQ(box->StateID, c.id);
    EXPECT_EQ(box->BodyStateID(), c.id);
    EXPECT_EQ(box->name, c.name);
    ASSERT_NE(box->lblCapital.Get(), nullptr);
    EXPECT_EQ(box->lblCapital->GameObject()->Name(), "CapitalBox: lblCapital");
    EXPECT_EQ(box->lblCapital->GetText(), c.text);
    EXPECT_FLOAT_EQ(box->lblCapital->CurrScale, box->fTextScale);
    EXPECT_FLOAT_EQ(box->fTextScale, CapitalBox::TextScaleFromText(c.text));
    EXPECT_FLOAT_EQ(box->lblCapital->CurrZ, 1);
    // The box takes the screen scale by itself in Set(), with no SetWidth() from outside, so its
    // design size of 130 by 94 appears multiplied by S().
    EXPECT_FLOAT_EQ(box->CurrScale, S());
    EXPECT_NEAR(box->CurrWidth(), 130 * S(), 1e-3);
    EXPECT_NEAR(box->CurrHeight(), 94 * S(), 1e-3);
  }
  CapitalBox* box = Make<CapitalBox>("CapitalBox: CapitalBox", world, 6);
  EXPECT_EQ(box->Command("StateData", "6", "capital", "", ""), "Denver");
  box->Command("sound", "Select1", "", "", "");
  // The sound travels from the box through the world to the driver, and must arrive exactly once.
  EXPECT_EQ(driver->SoundCount("Select1"), 1);
}

// ---------------------------------------------------------------- fading out

TEST_F(PropsTest, PropsFadeOutAfterTheirDelayAndThenAskToBeRemoved) {
  // The fade is the time from opaque to gone, after the delay. A capital box takes half as long as
  // the others.
  struct Case {
    std::string kind;
    float fade;
  } cases[] = {{"Box", 1.2f}, {"Gear", 1.2f}, {"WallBall", 1.2f}, {"CapitalBox", 0.6f}};
  for (const Case& c : cases) {
    PhysicsObject* prop = nullptr;
    if (c.kind == "Box") prop = Make<Box>("Physics: Box", world);
    if (c.kind == "Gear") prop = Make<Gear>("Physics: Gear", world);
    if (c.kind == "WallBall") prop = Make<WallBall>("Physics: WallBall", world, 0.0f);
    if (c.kind == "CapitalBox") prop = Make<CapitalBox>("CapitalBox: CapitalBox", world, 6);
    ASSERT_NE(prop, nullptr);
    EXPECT_EQ(prop->ClassName(), c.kind);
    const float start = prop->CurrAlpha;  // a box is see-through to begin with
    prop->DestroyOnDelay(0.5f);
    // Stops one frame short of the delay's end, where the alpha must still be untouched.
    Frames(FramesIn(0.5f) - 1);
    EXPECT_FLOAT_EQ(prop->CurrAlpha, start) << c.kind;
    Frames(FramesIn(c.fade * 0.5f) + 1);
    // Frame 66 for a fade of 1.2 s (30 of delay and 36 of fading), or frame 48 for 0.6 s, is the
    // middle of the fade. Half is measured from the starting alpha, so a box should be near 0.25
    // and the others near 0.5.
    EXPECT_NEAR(prop->CurrAlpha, start * 0.5f, 0.05f) << c.kind;
    EXPECT_FALSE(prop->DestroyMe) << c.kind;
    Frames(FramesIn(c.fade * 0.5f) + 2);
    // The prop only raises this flag and does not delete itself, which is why its alpha can still
    // be read on the next line.
    EXPECT_TRUE(prop->DestroyMe) << c.kind;
    EXPECT_FLOAT_EQ(prop->CurrAlpha, 0) << c.kind;
  }
}

// ---------------------------------------------------------------- resolutions

TEST(PropsResolution, PropsKeepTheirDesignSizesWhicheverPictureVariantIsLoaded) {
  // The heights stand for a small, a middle and a large screen, each 3:4 upright: 525 x 700, 768 x
  // 1024 and 1536 x 2048. The harness is built anew in each pass, before any object, so pictures
  // load for that size.
  for (int height : {700, 1024, 2048}) {
    HarnessOptions o = HarnessOptions::EngineOnly();
    o.width = height * 3 / 4;
    o.height = height;
    GameHarness game(o);
    TavObject* root = NewObject<TavObject>("Test: Root");
    Pedestal* pedestal = NewObject<Pedestal>("Test: Pedestal");
    pedestal->Set(root, "Name");
    Box* box = NewObject<Box>("Test: Box");
    box->Set(root);
    Gear* gear = NewObject<Gear>("Test: Gear");
    gear->Set(root);
    CapitalBox* capital = NewObject<CapitalBox>("Test: CapitalBox");
    capital->Set(root, 6);
    EXPECT_NEAR(pedestal->FullWidth(), 526, 1) << height;
    EXPECT_NEAR(box->FullWidth(), 94, 0.5f) << height;
    EXPECT_NEAR(gear->mcGear->FullWidth(), 84, 0.5f) << height;
    // A capital box scales itself to the screen, so its current width is compared with the scaled
    // 130. The other three are compared by full width, which must be the same on every screen.
    EXPECT_NEAR(capital->CurrWidth(), 130 * global::ScreenScale(), 1) << height;
  }
}

}  // namespace
