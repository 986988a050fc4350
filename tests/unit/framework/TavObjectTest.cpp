// SPDX-License-Identifier: GPL-3.0-or-later
// The game's display object: layers, placement in the tree, rotation bookkeeping, tint,
// visibility, and the timeline of tweened steps.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/TavObject.h"
#include "framework/global.h"
#include "platform/Log.h"
#include "support/GameHarness.h"

namespace {

// Records every completion it is told about; optionally queues one more step from inside the
// first completion handler.
class Recorder : public TavObject {
 public:
  // The names of finished steps in the order they were reported, so one comparison checks both
  // which steps completed and their sequence.
  std::vector<std::string> completed;
  std::string queueOnFirst;
  // Keeps completion messages for itself and hands every other command to the base class, so the
  // object otherwise behaves like a plain one.
  std::string Command(const std::string& c, const std::string& p1, const std::string& p2, const std::string& p3,
                      const std::string& p4) override {
    if (c == "TargetCompleted") {
      completed.push_back(p1);
      if (!queueOnFirst.empty()) {
        AddTarget(queueOnFirst, false);
        // Emptied so that the step is queued once. Otherwise the completion of the added step
        // would queue it again, without end.
        queueOnFirst.clear();
      }
      return "";
    }
    return TavObject::Command(c, p1, p2, p3, p4);
  }
};

class TavObjectTest : public ::testing::Test {
 protected:
  GameHarness game{HarnessOptions::EngineOnly()};

  // Creates an object and sets its name, the text by which GetChildByName finds it.
  template <class T = TavObject>
  T* Make(const std::string& n) {
    T* o = NewObject<T>(n);
    o->name = n;
    return o;
  }
  Recorder* Idle(const std::string& n = "idle") {
    Recorder* r = Make<Recorder>(n);
    // The object is its own delegate, so the completions of its steps arrive in its own Command
    // and land in completed.
    r->TargetDelegate = r;
    return r;
  }
};

TEST_F(TavObjectTest, AddChildLayersBecomeEngineDepth) {
  struct Case { float z; bool relative; float depth; };
  // An absolute layer becomes 100 minus the layer, held between -100 and 100: 199 gives -99, and
  // 250 would give -150 but stops at -100. A relative layer is just negated, 5 to -5, and -99999
  // stands for no offset.
  const Case cases[] = {{-99999, true, 0},  {5, true, -5},       {199, false, -99},
                        {0, false, 100},    {-20, false, 100},   {250, false, -100}};
  TavObject* parent = Make("parent");
  for (const Case& c : cases) {
    TavObject* child = Make("child");
    parent->AddChild(child, c.z, c.relative);
    EXPECT_FLOAT_EQ(child->GameObject()->LocalPosition().z, c.depth) << c.z << (c.relative ? " relative" : " absolute");
  }
}

TEST_F(TavObjectTest, AChildAddedToAMovedParentKeepsItsWorldPosition) {
  TavObject* parent = Make("parent");
  parent->SetXY(300, 200);
  TavObject* child = Make("child");
  child->SetXY(350, 260);
  // Both positions are set before the child is attached, so attaching must turn the child's place
  // into one relative to the parent: 350 - 300 = 50 and 260 - 200 = 60.
  parent->AddChild(child, 1, true);
  EXPECT_NEAR(child->CurrX, 50, 1e-3);
  EXPECT_NEAR(child->CurrY, 60, 1e-3);
  EXPECT_NEAR(child->CurrPosGlobal.x, 350, 1e-2);
}

TEST_F(TavObjectTest, AddChildKeepsWholeTurnsThatAgreeWithTheEngine) {
  struct Case { float shownAngle, storedRot, expected; };
  // A stored 370 and a shown 10 differ by a full turn, so 370 is kept. A stored 10 does not match
  // a shown 30 and is replaced by -330, which is the same direction as 30.
  const Case cases[] = {{10, 370, 370}, {30, 10, -330}, {0, 0, 0}, {90, 90, 90}};
  TavObject* parent = Make("parent");
  for (const Case& c : cases) {
    TavObject* child = Make("child");
    child->SetRot(c.shownAngle);
    // Written directly and after SetRot, so that only the stored number changes and the shown
    // angle stays.
    child->CurrRot = c.storedRot;
    parent->AddChild(child, 0, true);
    EXPECT_FLOAT_EQ(child->CurrRot, c.expected) << c.shownAngle << " / " << c.storedRot;
  }
}

TEST_F(TavObjectTest, ColourIsClampedToTheUnitRange) {
  TavObject* o = Make("o");
  o->SetColor(1.5f, -0.2f, 0.3f);
  EXPECT_FLOAT_EQ(o->fColorR, 1);
  EXPECT_FLOAT_EQ(o->fColorG, 0);
  EXPECT_FLOAT_EQ(o->fColorB, 0.3f);
}

TEST_F(TavObjectTest, AParentsAlphaOverwritesLockedChildrenThroughAlphaAdjust) {
  TavObject* a = Make("a");
  TavObject* b = Make("b");
  TavObject* c = Make("c");
  TavObject* free = Make("free");
  a->AddChild(b, 1, true);
  b->AddChild(c, 1, true);
  b->AddChild(free, 1, true);
  free->LockAlphaToParent = false;
  free->SetAlpha(0.9f);
  c->SetAlpha(0.2f);
  b->AlphaAdjust = 0.7f;
  // The alpha travels down from here: b takes 0.5, multiplies it by its adjustment of 0.7, and
  // passes 0.35 on to c. The unlocked child is skipped and keeps its 0.9.
  a->SetAlpha(0.5f);
  EXPECT_NEAR(b->CurrAlpha, 0.5f, 1e-5);
  EXPECT_NEAR(b->fRealAlpha, 0.35f, 1e-5);  // recorded as it passes the alpha down
  EXPECT_NEAR(c->CurrAlpha, 0.35f, 1e-5);   // overwritten, not multiplied with 0.2
  EXPECT_NEAR(free->CurrAlpha, 0.9f, 1e-5);
}

TEST_F(TavObjectTest, AChildHiddenByItselfStaysHiddenWhenTheParentReappears) {
  TavObject* parent = Make("parent");
  TavObject* shown = Make("shown");
  TavObject* leaf = Make("leaf");
  TavObject* hidden = Make("hidden");
  TavObject* grandchild = Make("grandchild");
  parent->AddChild(shown, 1, true);
  shown->AddChild(leaf, 1, true);
  parent->AddChild(hidden, 1, true);
  hidden->AddChild(grandchild, 1, true);
  // CurrVisible is an object's own setting, VisibleFromParent what reached it from above. An
  // object hidden by its own setting passes nothing on, which protects everything below it.
  hidden->SetVisible(false, true);
  grandchild->VisibleFromParent = false;  // a marker: nothing from above may reach it now
  parent->SetVisible(false, true);
  EXPECT_FALSE(leaf->VisibleFromParent);
  parent->SetVisible(true, true);
  EXPECT_TRUE(leaf->VisibleFromParent);
  EXPECT_FALSE(hidden->CurrVisible);
  EXPECT_FALSE(grandchild->VisibleFromParent);
}

TEST_F(TavObjectTest, FlipXTurnsEveryChildsDepthAround) {
  TavObject* parent = Make("parent");
  TavObject* child = Make("child");
  parent->AddChild(child, 3, true);
  parent->FlipX(true, false);
  // Layer 3 gave a depth of -3, and the flip negates it. The half turn reverses depth as well, so
  // the two cancel out in world space.
  EXPECT_FLOAT_EQ(child->GameObject()->LocalPosition().z, 3);
  // Seen through the half turn, the child is still in front of its parent.
  EXPECT_LT(child->GameObject()->WorldPosition().z, parent->GameObject()->WorldPosition().z + 1e-4f);
}

TEST_F(TavObjectTest, RemoveAllChildrenDropsTheList) {
  TavObject* parent = Make("parent");
  TavObject* child = Make("kid");
  parent->AddChild(child, 1, true);
  // With true a part of the name is enough, so "ki" finds "kid"; with false the whole name must
  // match.
  EXPECT_EQ(parent->GetChildByName("ki", true), child);
  EXPECT_EQ(parent->GetChildByName("ki", false), nullptr);
  parent->RemoveAllChildren(true);
  EXPECT_FALSE(parent->HasChildrenList());
  EXPECT_EQ(parent->GetChildByName("kid", false), nullptr);
  // Runs a frame after the removal, so that the engine meets the tree without the removed child.
  game.Step();
}

TEST_F(TavObjectTest, UnansweredCommandsReturnEmpty) {
  TavObject* o = Make("o");
  EXPECT_EQ(o->Command("NoSuchCommand", "x", "", "", ""), "");
  EXPECT_EQ(o->Command("GetKey", "k", "", "", ""), "");  // no parent to ask
}

// ---------------------------------------------------------------- timeline

TEST_F(TavObjectTest, AWaitStepCompletesWhenOneSecondHasPassedAndTouchesNothing) {
  Recorder* r = Idle();
  r->SetXY(10, 20);
  // A step reads name, seconds, easing and then end values. A missing or empty end value leaves
  // that property alone.
  r->AddTarget("Wait,1,linear", false);
  int frames = 0;
  // The limit of 200 frames turns a step that never completes into a failed check instead of an
  // endless loop.
  while (r->completed.empty() && frames < 200) {
    game.Step();
    ++frames;
  }
  EXPECT_NEAR(frames, 60, 1);
  EXPECT_EQ(r->completed, std::vector<std::string>{"Wait"});
  EXPECT_FLOAT_EQ(r->CurrX, 10);
  EXPECT_FLOAT_EQ(r->CurrY, 20);
  EXPECT_FLOAT_EQ(r->CurrAlpha, 1);
  EXPECT_FLOAT_EQ(r->CurrScaleX, 1);
}

TEST_F(TavObjectTest, AZeroSecondStepJumpsOnTheFirstFrame) {
  Recorder* r = Idle();
  // The fifth and sixth fields are the end values for x and y. A duration of zero must put the
  // object there within one frame and still report the completion.
  r->AddTarget("Jump,0,linear,,100,200", false);
  game.Step();
  EXPECT_FLOAT_EQ(r->CurrX, 100);
  EXPECT_FLOAT_EQ(r->CurrY, 200);
  EXPECT_EQ(r->completed, std::vector<std::string>{"Jump"});
}

TEST_F(TavObjectTest, EasingsFollowTheirCurves) {
  struct Case { const char* easing; float fractionAtHalf; };
  // Half-way values of a 2-second step; easein reads sin(45.5 degrees) at 1 s.
  const Case cases[] = {{"linear", 0.5f}, {"easein", static_cast<float>(std::sin(45.5 * M_PI / 180.0))}};
  for (const Case& c : cases) {
    Recorder* r = Idle(c.easing);
    r->AddTarget(std::string("Move,2,") + c.easing + ",,300", false);
    // Sixty frames make one second, half of the step. The next 70 pass its end at 120 frames,
    // after which the value must be exactly 300 with no rounding left over.
    game.Step(60);
    EXPECT_NEAR(r->CurrX, 300 * c.fractionAtHalf, 300 * 0.01f) << c.easing;
    game.Step(70);
    EXPECT_FLOAT_EQ(r->CurrX, 300) << c.easing;
  }
}

TEST_F(TavObjectTest, ComputeTweenEndsExactlyAndStaysInsideTheRange) {
  for (const char* easing : {"linear", "easein", "easeout", "easeinout"}) {
    EXPECT_FLOAT_EQ(TavObject::ComputeTween(0, 300, 2, 2, easing, ""), 300) << easing;
    EXPECT_NEAR(TavObject::ComputeTween(0, 300, 0, 2, easing, ""), 0, 300 * 0.02f) << easing;
    // Adding 0.1 repeatedly gathers rounding error, so this loop may not land exactly on 2. The
    // exact end is checked separately above.
    for (float t = 0; t <= 2; t += 0.1f) {
      const float v = TavObject::ComputeTween(0, 300, t, 2, easing, "");
      EXPECT_GE(v, -1e-3f) << easing << " t=" << t;
      EXPECT_LE(v, 300 + 1e-3f) << easing << " t=" << t;
    }
  }
}

TEST_F(TavObjectTest, AStepStartsFromWhereThePreviousOneLeftTheObject) {
  Recorder* r = Idle();
  r->AddTarget("Timer,1,linear", false);
  r->AddTarget("Slide,1,linear,,50", false);
  r->SetXY(20, 0);  // moved while the timer runs: the slide starts from here
  game.Step(90);
  // The timer takes 60 of the 90 frames, so the slide is half done: from 20 to 50 that is 35. Had
  // the start been taken when the step was queued, at x = 0, it would be 25.
  EXPECT_NEAR(r->CurrX, 35, 1.5);
  game.Step(40);
  EXPECT_FLOAT_EQ(r->CurrX, 50);
  EXPECT_EQ(r->completed, (std::vector<std::string>{"Timer", "Slide"}));
}

TEST_F(TavObjectTest, AnAlphaStepOnlyMovesAlphaWhenItDiffers) {
  Recorder* visible = Idle("visible");
  visible->AddTarget("Fade,1,linear,,,,,,,1", false);
  game.Step(30);
  // The object already shows alpha 1, the step's end value, so there is nothing to fade.
  EXPECT_FALSE(visible->TargetingAlpha);
  // An object records the alpha it shows when it passes it down to a child.
  Recorder* hidden = Idle("hidden");
  hidden->AddChild(Make("child"), 1, true);
  hidden->SetAlpha(0);
  hidden->AddTarget("Fade,1,linear,,,,,,,1", false);
  game.Step(30);
  EXPECT_TRUE(hidden->TargetingAlpha);
  EXPECT_NEAR(hidden->CurrAlpha, 0.5f, 0.05f);
}

TEST_F(TavObjectTest, ClearTargetSilencesTheRunningStep) {
  Recorder* r = Idle();
  r->AddTarget("LookAt,1,linear", false);
  game.Step(10);
  r->ClearTarget();
  // Runs well past the one second the step would have needed, so a late completion would show up.
  game.Step(100);
  EXPECT_TRUE(r->completed.empty());
  EXPECT_FALSE(r->MovingTarget);
  // The name outlives the step, so it does not tell whether anything is running; MovingTarget
  // does.
  EXPECT_EQ(r->CurrentTargetName, "LookAt");
}

TEST_F(TavObjectTest, AStepQueuedByACompletionRunsAfterTheOnesAlreadyQueued) {
  Recorder* r = Idle();
  // "Three" is added while "One" completes and "Two" is already waiting, so it must join the end
  // of the queue and not jump ahead.
  r->queueOnFirst = "Three,0.1,linear";
  r->AddTarget("One,0.1,linear", false);
  r->AddTarget("Two,0.1,linear", false);
  game.Step(60);
  EXPECT_EQ(r->completed, (std::vector<std::string>{"One", "Two", "Three"}));
}

TEST_F(TavObjectTest, FadeUpQueuesAnOptionalDelayThenTheFade) {
  Recorder* a = Idle("a");
  a->FadeUp(0.5f, 0);
  // The first step becomes current as soon as it is added, before any frame has run.
  EXPECT_EQ(a->CurrentTargetName, "FadeUp");
  EXPECT_TRUE(a->TargetQueue().empty());
  Recorder* b = Idle("b");
  b->AddChild(Make("child"), 1, true);
  b->SetAlpha(0);
  b->FadeUp(0.5f, 0.25f);
  EXPECT_EQ(b->CurrentTargetName, "Delay");
  // The delay is already current and no longer in the queue, so only the fade is waiting.
  ASSERT_EQ(b->TargetQueue().size(), 1u);
  EXPECT_EQ(b->TargetQueue()[0].rfind("FadeUp,0.5,linear", 0), 0u);
  // The delay of 0.25 seconds lasts 15 frames. The 60 frames that follow leave ample room for the
  // fade's 30.
  game.Step(15);
  EXPECT_FLOAT_EQ(b->CurrAlpha, 0);  // still waiting
  game.Step(60);
  EXPECT_FLOAT_EQ(b->CurrAlpha, 1);
  EXPECT_EQ(b->completed, (std::vector<std::string>{"Delay", "FadeUp"}));
}

TEST_F(TavObjectTest, MalformedStepsAreLoggedAndSkipped) {
  // In order: no duration, a duration that is not a number, a negative duration, and an end value
  // that is not a number.
  const char* bad[] = {"NoSeconds", "Word,abc,linear", "Neg,-1,linear", "BadEnd,1,linear,,x"};
  for (const char* step : bad) {
    // Without this the message logged for an earlier row would satisfy the check for the next one.
    platform::ClearLogLines();
    Recorder* r = Idle("broken");
    r->AddTarget(step, false);
    // Shows that the timeline goes on after a bad step. The bad step itself must not appear among
    // the completions.
    r->AddTarget("Good,0,linear,,7", false);
    game.Step(3);
    EXPECT_TRUE(platform::LogContains("BAD TARGET STRING")) << step;
    EXPECT_TRUE(platform::LogContains(step)) << step;
    EXPECT_EQ(r->completed, std::vector<std::string>{"Good"}) << step;
    EXPECT_FLOAT_EQ(r->CurrX, 7) << step;
  }
}

TEST_F(TavObjectTest, TenThousandObjectsComeAndGoWithoutLeaking) {
  platform::Scene& scene = game.Engine().GetScene();
  // Counted before the root is made, so the one extra object expected at the end is the root.
  const std::size_t before = scene.LiveCount();
  TavObject* root = Make("root");
  for (int round = 0; round < 10; ++round) {
    for (int i = 0; i < 1000; ++i) {
      TavObject* o = Make("o");
      root->AddChild(o, 1, true);
      o->AddTarget("Spin,0.05,linear,,,,,,90", false);
    }
    // The spin lasts 0.05 seconds, or three frames, so after two the children are removed while
    // their steps are still running.
    game.Step(2);
    root->RemoveAllChildren(true);
    // Gives the engine a frame to free the removed objects, so that none are left pending at the
    // final count.
    game.Step();
  }
  EXPECT_EQ(scene.LiveCount(), before + 1);
  EXPECT_EQ(scene.PendingFreeCount(), 0u);
}

}  // namespace
