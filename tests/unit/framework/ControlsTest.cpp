// SPDX-License-Identifier: GPL-3.0-or-later
// Input to touches: the mouse rules, the back key, CancelClick; the kinetic scroller.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Controls.h"
#include "framework/TavScroll.h"
#include "framework/global.h"
#include "platform/Input.h"
#include "shell/TouchScript.h"
#include "support/GameHarness.h"

namespace {

// One touch as the receiver got it. Type 1 is a begin, 2 a move, 3 an end and 10 the back key.
// Coordinates are compared exactly, without a tolerance.
struct Seen {
  int id, type;
  float x, y;
  bool operator==(const Seen& o) const { return id == o.id && type == o.type && x == o.x && y == o.y; }
};

// The receiving end for both Controls and TavScroll: it records what arrives, in order, and does
// nothing with it, so a test can compare the whole sequence afterwards.
class TouchSink : public TavObject {
 public:
  std::vector<Seen> touches;
  std::vector<std::string> keys, scrolls;
  std::string TouchEvent(int id, int type, float x, float y) override {
    touches.push_back({id, type, x, y});
    return "";
  }
  std::string KeyboardEvent(const std::string& key) override {
    keys.push_back(key);
    return "";
  }
  std::string Command(const std::string& c, const std::string& p1, const std::string& p2, const std::string&,
                      const std::string&) override {
    // Only "Scroll" commands are kept, with their first two parameters joined as "p1|p2"; the
    // others are dropped.
    if (c == "Scroll") scrolls.push_back(p1 + "|" + p2);
    return "";
  }
  // Leaves out IDs and positions for tests that care only about the order of events.
  std::vector<int> Types() const {
    std::vector<int> t;
    for (const Seen& s : touches) t.push_back(s.type);
    return t;
  }
};

class ControlsTest : public ::testing::Test {
 protected:
  // Only the engine is started, so each test makes the objects it needs itself and nothing else
  // competes for the touches.
  GameHarness game{HarnessOptions::EngineOnly()};
  TouchSink* sink = nullptr;
  Controls* controls = nullptr;
  std::vector<ScriptedTouch> script;

  void SetUp() override {
    sink = NewObject<TouchSink>("sink");
    controls = NewObject<Controls>("controls");
    controls->Set(sink);
  }
  void Play(const std::string& text) {
    std::string error;
    // ASSERT returns from Play only, not from the test that called it. After a parse error no
    // script is installed and the checks in the test then fail as well.
    ASSERT_TRUE(TouchScript::Parse(text, script, error)) << error;
    TouchScript::Install(script);
  }
};

TEST_F(ControlsTest, AHeldMouseMovesEveryFrameUntilReleased) {
  // Frames 1 to 11 give one touch each: a begin, nine moves at an unchanged position, and an end,
  // 11 in all. The 14 steps run past the release, so anything sent after it would show up in the
  // count.
  Play("1 down 100 200\n11 up 100 200\n");
  game.Step(14);
  const std::vector<int> types = sink->Types();
  ASSERT_EQ(types.size(), 11u);
  EXPECT_EQ(types.front(), 1);
  for (std::size_t i = 1; i + 1 < types.size(); ++i) EXPECT_EQ(types[i], 2) << i;
  EXPECT_EQ(types.back(), 3);
  // The mouse reports under ID -1.
  EXPECT_EQ(sink->touches.front(), (Seen{-1, 1, 100, 200}));
}

TEST_F(ControlsTest, PressAndReleaseInOneFrameBeginAndEndInThatFrame) {
  Play("2 down 50 60\n2 up 50 60\n");
  game.Step(5);
  EXPECT_EQ(sink->touches, (std::vector<Seen>{{-1, 1, 50, 60}, {-1, 3, 50, 60}}));
  // Released and pressed again within one frame while held: the old touch ends, a new begins.
  sink->touches.clear();
  // Frame numbers go on counting from the frames already stepped, so this script starts at 6.
  // Frame 6 begins, 7 moves, 8 ends and begins anew, 9 ends: 1, 2, 3, 1, 3.
  Play("6 down 10 10\n8 up 10 10\n8 down 10 10\n9 up 10 10\n");
  game.Step(6);
  EXPECT_EQ(sink->Types(), (std::vector<int>{1, 2, 3, 1, 3}));
}

// Fingers as the engine hands them over: a finger that lands and lifts within one frame
// begins and then ends; moves fold into one entry; a resting finger sends nothing.
TEST(InputFingers, ABeginAndAnEndInOneFrameBothArriveInOrder) {
  using platform::TouchPhase;
  // events are all fed in one frame; seen lists the phases reported in that frame and nextFrame
  // those in the following one, when no event arrives.
  struct Case { const char* name; std::vector<TouchPhase> events, seen, nextFrame; };
  const Case cases[] = {
      {"tap", {TouchPhase::Began, TouchPhase::Ended}, {TouchPhase::Began, TouchPhase::Ended}, {}},
      {"tap with a slide", {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended},
       {TouchPhase::Began, TouchPhase::Ended}, {}},
      {"begin and slide", {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Moved}, {TouchPhase::Began},
       {TouchPhase::Stationary}},
      {"cancelled at once", {TouchPhase::Began, TouchPhase::Cancelled}, {TouchPhase::Began, TouchPhase::Cancelled}, {}},
  };
  for (const Case& c : cases) {
    platform::Input input;
    input.SetMultiTouch(false);
    input.BeginFrame();
    float x = 10;
    // Each event moves x on by 5, so every position is different. For "begin and slide" the events
    // sit at 15, 20 and 25, and the single Began entry must carry 25: folding moves keeps the
    // latest position.
    for (TouchPhase phase : c.events) input.Finger({7, phase, x += 5, 20});
    input.EndEvents();
    std::vector<TouchPhase> seen;
    for (const platform::TouchPoint& t : input.Touches()) seen.push_back(t.phase);
    EXPECT_EQ(seen, c.seen) << c.name;
    EXPECT_FLOAT_EQ(input.Touches().back().x, x) << c.name;
    // The next frame a lifted finger is gone and a resting one stands still.
    input.BeginFrame();
    input.EndEvents();
    seen.clear();
    for (const platform::TouchPoint& t : input.Touches()) seen.push_back(t.phase);
    EXPECT_EQ(seen, c.nextFrame) << c.name;
  }
}

TEST_F(ControlsTest, CancelClickStopsMovesButNotTheRelease) {
  Play("0 down 10 10\n3 move 20 20\n8 up 20 20\n");
  game.Step(3);
  // The three frames before this gave a begin and two moves. The mouse stays down until frame 8,
  // yet no further move arrives, only the end, so a receiver can still finish its touch.
  controls->CancelClick();
  game.Step(8);
  EXPECT_EQ(sink->Types(), (std::vector<int>{1, 2, 2, 3}));
}

TEST_F(ControlsTest, TheBackKeyIsTypeTenAtTheOrigin) {
  Play("1 down 10 10\n1 back\n");
  game.Step(2);
  ASSERT_EQ(sink->touches.size(), 2u);
  // touches[0] is the mouse press from the same frame. The back key arrives twice over, as a touch
  // of type 10 and as the key "Escape".
  EXPECT_EQ(sink->touches[1], (Seen{-1, 10, 0, 0}));
  EXPECT_EQ(sink->keys, std::vector<std::string>{"Escape"});
}

TEST(TouchScriptParse, RejectsBadLinesWithTheirNumber) {
  const char* bad[] = {"x down 1 2", "1 jump 1 2", "1 down 1", "1 back 3 4", "-1 up 1 2", "1 down a b", "1 up 1 2 3"};
  for (const char* line : bad) {
    std::vector<ScriptedTouch> out;
    std::string error;
    EXPECT_FALSE(TouchScript::Parse(std::string("# header\n") + line, out, error)) << line;
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
  }
  std::vector<ScriptedTouch> out;
  std::string error;
  // The action may also be given as a number, here 2 for a move and 1 for a down. Blank lines,
  // comments and a carriage return at the line's end are accepted.
  EXPECT_TRUE(TouchScript::Parse("5 2 1.5 2\n\n# c\n3 1 0 0\r\n", out, error)) << error;
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].frame, 3);  // in frame order
  EXPECT_EQ(out[1].kind, ScriptedTouch::Kind::Move);
}

class ScrollTest : public ::testing::Test {
 protected:
  GameHarness game{HarnessOptions::EngineOnly()};
  TouchSink* sink = nullptr;
  TavScroll* scroll = nullptr;
  void SetUp() override {
    sink = NewObject<TouchSink>("sink");
    scroll = NewObject<TavScroll>("scroll");
    // A window of 500 over a content of 1500 leaves 1000 to scroll, so positions run from 500 -
    // 1500 = -1000 up to 0.
    scroll->Set(false, 500, 1500);
    scroll->Delegate = sink;
  }
};

TEST_F(ScrollTest, AVerticalScrollerStartsAtItsEnd) {
  EXPECT_FLOAT_EQ(scroll->Minimum(), -1000);
  EXPECT_FLOAT_EQ(scroll->Position(), -1000);
  game.Step();
  ASSERT_FALSE(sink->scrolls.empty());
  EXPECT_EQ(sink->scrolls.front(), "-1000|1");
}

TEST_F(ScrollTest, DraggingPastTheEndMovesHalfAsFar) {
  TavScroll* top = NewObject<TavScroll>("top");
  top->Set(true, 500, 1500);  // horizontal: rests at 0, the upper end
  // The drag goes 140 - 100 = 40 beyond the upper end at 0, and half of that, 20, is applied.
  top->TouchEvent(-1, 1, 100, 0);
  top->TouchEvent(-1, 2, 140, 0);
  EXPECT_FLOAT_EQ(top->Position(), 20);
}

TEST_F(ScrollTest, MoveToPercentGlidesAndStopsExactly) {
  // Halfway along the range is -500, so the scroller has 500 to travel from its start at -1000. It
  // must land on the target and come to rest, not drift around it.
  scroll->MoveToPercent(50);
  EXPECT_FLOAT_EQ(scroll->Speed(), 250);
  game.Step(200);
  EXPECT_FLOAT_EQ(scroll->Position(), -500);
  EXPECT_FLOAT_EQ(scroll->Speed(), 0);
}

TEST_F(ScrollTest, AFlingCoastsAndSpringsBackInsideTheEnds) {
  scroll->TouchEvent(-1, 1, 0, 100);
  // These frames give the drag a duration, from which a release speed can arise; compare the drag
  // below that begins and ends without a frame between.
  game.Step(6);
  scroll->TouchEvent(-1, 2, 0, 400);
  scroll->TouchEvent(-1, 3, 0, 400);
  EXPECT_GT(scroll->Speed(), 1000);
  game.Step(600);
  // The spring only has to come close within the 600 frames, hence a tolerance here where
  // MoveToPercent is held to the exact position.
  EXPECT_NEAR(scroll->Position(), 0, 2);  // flung past the top, sprung back to it
  EXPECT_NEAR(scroll->Speed(), 0, 5);
}

TEST_F(ScrollTest, AZeroLengthDragDoesNotFling) {
  scroll->TouchEvent(-1, 1, 0, 100);
  // No frame passes between press and release, so the drag lasts no time. Its 200 units of travel
  // must not turn into a speed.
  scroll->TouchEvent(-1, 3, 0, 300);
  EXPECT_FLOAT_EQ(scroll->Speed(), 0);
}

}  // namespace
