// SPDX-License-Identifier: GPL-3.0-or-later
// The question box on its own, under a parent that answers the state facts through the real
// driver and keeps what the box reports, on a fixed 60 fps clock: how a question comes in, when
// each box starts taking taps, what one tap reports and how its marker blinks, the captions and
// shadows of each kind of record, flags, the panel on slim screens and its word wrap, and the
// moves the stack game asks for afterwards (hiding and centring boxes, the answer bubble,
// hiding the question, the thrown state's shadow).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "study/QuestionBox.h"
#include "framework/TavSprite.h"
#include "framework/TavText.h"
#include "framework/global.h"
#include "platform/SceneObject.h"
#include "platform/TextMesh.h"
#include "shell/Main.h"
#include "support/GameHarness.h"

namespace {

// Stands where the stack game stands: passes requests to the driver and keeps every answer.
class Listener : public TavObject {
 public:
  std::vector<std::vector<std::string>> answered;
  std::string Command(const std::string& c, const std::string& p1, const std::string& p2, const std::string& p3,
                      const std::string& p4) override {
    if (c == "QuestionAnswered") {
      answered.push_back({p1, p2, p3, p4});
      return "";
    }
    TavObject* p = Parent;
    return p ? p->Command(c, p1, p2, p3, p4) : "";
  }
};

// Records in the generator's form: question|choices|answer|captions|sentence|type|abbreviation.
std::string Record(const std::string& choices, int answer, const std::string& captions = "YES", int type = 1,
                   const std::string& abbrev = "", const std::string& sentence = "I am the answer.") {
  return "Which state is it?|" + choices + "|" + std::to_string(answer) + "|" + captions + "|" + sentence + "|" +
         std::to_string(type) + "|" + abbrev;
}

class QuestionBoxTest : public ::testing::Test {
 protected:
  void Make(int w = 768, int h = 1024) {
    HarnessOptions o;
    o.width = w;
    o.height = h;
    game.reset();  // one engine at a time
    game = std::make_unique<GameHarness>(o);
    game->Step();
    listener = NewObject<Listener>("Test: Listener");
    game->Driver()->AddChild(listener, 0, true);
    listener->SetXY(0, 0);
    box = NewObject<QuestionBox>("StackGame: QuestionBox");
    listener->AddChild(box, 10, true);
    box->SetXY(0, 0);
    box->Set(listener);
  }
  void SetUp() override { Make(); }
  void Step(int frames = 1) { game->Step(frames); }
  // A touch on the centre of box n.
  void TapBox(int n, int type = 1) { box->TouchEvent(-1, type, global::StateBoxX(n), global::StateBoxY()); }
  TavSprite* Box(int n) { return box->mcChoiceBox[static_cast<std::size_t>(n - 1)]; }
  TavSprite* Shadow(int n) { return box->mcChoiceBoxShadow[static_cast<std::size_t>(n - 1)]; }
  TavText* Caption(int n) { return box->lblState[static_cast<std::size_t>(n - 1)]; }

  std::unique_ptr<GameHarness> game;
  Listener* listener = nullptr;
  QuestionBox* box = nullptr;
};

// ---------------------------------------------------------------- coming in

// The panel slides down in the first half of the time, the boxes wait outside both sides and
// slide into their slots in the second half, and the question appears once the panel is down.
TEST_F(QuestionBoxTest, PanelAndBoxesSlideIn) {
  const float s = global::ScreenScale();
  box->ShowQuestion(Record("12,5,33,44", 33), 1);
  TavSprite* panel = box->mcQuestionBox;
  const float rest = global::Y(100) - box->QuestionBoxHeight * 0.5f - 2 * s;
  EXPECT_NEAR(panel->CurrY, global::Y(100) + box->QuestionBoxHeight * 0.5f, 0.01f);
  EXPECT_NEAR(Box(1)->CurrX, global::X(0) - static_cast<float>(box->StateBackWidth), 0.01f);
  EXPECT_NEAR(Box(2)->CurrX, global::X(0) - static_cast<float>(box->StateBackWidth), 0.01f);
  EXPECT_NEAR(Box(3)->CurrX, global::X(100) + static_cast<float>(box->StateBackWidth), 0.01f);
  EXPECT_NEAR(Box(4)->CurrX, global::X(100) + static_cast<float>(box->StateBackWidth), 0.01f);
  EXPECT_FALSE(box->lblQuestion->CurrVisible);
  EXPECT_EQ(box->StateBackWidth, static_cast<int>(global::ChoiceBoxWidth()));
  EXPECT_FLOAT_EQ(box->QuestionBoxHeight, 108 * s);

  Step(15);  // 0.25 s: the panel is half-way down, the boxes have not moved
  EXPECT_NEAR(panel->CurrY, (rest + global::Y(100) + box->QuestionBoxHeight * 0.5f) / 2, 1);
  EXPECT_NEAR(Box(1)->CurrX, global::X(0) - static_cast<float>(box->StateBackWidth), 0.01f);
  Step(16);  // just past 0.5 s
  EXPECT_NEAR(panel->CurrY, rest, 0.01f);
  EXPECT_TRUE(box->lblQuestion->CurrVisible);
  EXPECT_NEAR(box->lblQuestion->CurrY, rest, 0.01f);
  EXPECT_FLOAT_EQ(box->lblQuestion->CurrScale, 0.39f * s);
  Step(30);  // just past 1 s
  for (int n = 1; n <= 4; ++n) {
    EXPECT_FLOAT_EQ(Box(n)->CurrX, QuestionBox::SlotX(n)) << n;
    EXPECT_FLOAT_EQ(Box(n)->CurrY, global::StateBoxY()) << n;
  }
}

// Box 1 takes taps from 1.0 s, box 2 from 1.2 s, box 3 from 1.4 s and box 4 from 1.6 s; a tap
// on box 4 at 1.5 s is ignored and the same tap at 1.6 s answers.
TEST_F(QuestionBoxTest, BoxesOpenForTapsOneAfterAnother) {
  box->ShowQuestion(Record("12,5,33,44", 33), 1);
  EXPECT_EQ(box->HighestChoiceShown, 0);
  int opened[5] = {0, 0, 0, 0, 0};
  for (int frame = 1; frame <= 100; ++frame) {
    Step();
    for (int n = 1; n <= 4; ++n)
      if (opened[n] == 0 && box->HighestChoiceShown >= n) opened[n] = frame;
    if (frame == 90) {
      TapBox(4);
      EXPECT_TRUE(listener->answered.empty()) << "tapped at 1.5 s";
    }
  }
  const int expected[5] = {0, 60, 72, 84, 96};
  for (int n = 1; n <= 4; ++n) EXPECT_NEAR(opened[n], expected[n], 1) << "box " << n;
  TapBox(4);
  ASSERT_EQ(listener->answered.size(), 1u);
  EXPECT_EQ(listener->answered.front()[1], "4");
}

// ---------------------------------------------------------------- answering

struct AnswerCase {
  const char* choices;
  int answer;
  int tapped;
  const char* yes;
  const char* right;
};

class QuestionBoxAnswer : public QuestionBoxTest, public ::testing::WithParamInterface<AnswerCase> {};

// One tap reports the verdict, the tapped position, the right position and the right state,
// and blinks the verdict's marker over the tapped box.
TEST_P(QuestionBoxAnswer, ReportsTheTapOnceWithTheRightPositions) {
  const AnswerCase c = GetParam();
  box->ShowQuestion(Record(c.choices, c.answer), 1);
  Step(100);
  TapBox(c.tapped);
  TapBox(c.tapped % 4 + 1);  // a second, quick tap on another box
  ASSERT_EQ(listener->answered.size(), 1u);
  EXPECT_EQ(listener->answered.front(),
            (std::vector<std::string>{c.yes, std::to_string(c.tapped), c.right, std::to_string(c.answer)}));
  const bool correct = std::string(c.yes) == "YES";
  TavSprite* shown = correct ? box->mcChoiceBoxCorrect.Get() : box->mcChoiceBoxIncorrect.Get();
  TavSprite* other = correct ? box->mcChoiceBoxIncorrect.Get() : box->mcChoiceBoxCorrect.Get();
  EXPECT_TRUE(shown->CurrVisible);
  EXPECT_FALSE(other->CurrVisible);
  EXPECT_FLOAT_EQ(shown->CurrX, Box(c.tapped)->CurrX);
  EXPECT_FLOAT_EQ(shown->CurrY, Box(c.tapped)->CurrY);
}

INSTANTIATE_TEST_SUITE_P(Taps, QuestionBoxAnswer,
                         ::testing::Values(AnswerCase{"12,5,33,44", 33, 3, "YES", "3"},
                                           AnswerCase{"12,5,33,44", 33, 2, "NO", "3"},
                                           AnswerCase{"12,5,33,44", 44, 2, "NO", "4"},
                                           AnswerCase{"7,40,21,2", 7, 1, "YES", "1"},
                                           AnswerCase{"7,40,21,2", 7, 4, "NO", "1"}));

// Only a finger coming down answers: moves and lifts over a box do not, a tap after the answer
// does nothing, and the next question takes a tap again.
TEST_F(QuestionBoxTest, OnlyTheFirstTouchDownAnswers) {
  box->ShowQuestion(Record("12,5,33,44", 33), 1);
  Step(100);
  TapBox(2, 2);
  TapBox(2, 3);
  TapBox(2, 0);
  EXPECT_TRUE(listener->answered.empty());
  box->TouchEvent(-1, 1, global::X(50), global::Y(10));  // far below the row
  EXPECT_TRUE(listener->answered.empty());
  TapBox(2);
  TapBox(3);
  Step(60);
  TapBox(3);
  EXPECT_EQ(listener->answered.size(), 1u);
  box->ShowQuestion(Record("1,2,3,4", 4), 1);
  EXPECT_FALSE(box->AnswerChosen);
  Step(100);
  TapBox(4);
  ASSERT_EQ(listener->answered.size(), 2u);
  EXPECT_EQ(listener->answered.back()[0], "YES");
}

// The marker blinks twice in 0.75 s: on, off, on, off, on. The correct marker then fades out
// and hides; the incorrect one stays on the picked box until that box slides away, and goes
// with it.
TEST_F(QuestionBoxTest, MarkerBlinksTwiceAndHides) {
  for (const bool right : {true, false}) {
    SCOPED_TRACE(right ? "correct" : "incorrect");
    box->ShowQuestion(Record("12,5,33,44", right ? 12 : 33), 1);
    Step(100);
    TapBox(1);
    TavSprite* marker = right ? box->mcChoiceBoxCorrect.Get() : box->mcChoiceBoxIncorrect.Get();
    struct Sample {
      int frame;  // after the tap
      float alpha;
    };
    int at = 0;
    for (const Sample sample : {Sample{3, 1}, Sample{12, 0}, Sample{21, 1}, Sample{30, 0}, Sample{39, 1}}) {
      Step(sample.frame - at);
      at = sample.frame;
      EXPECT_FLOAT_EQ(marker->CurrAlpha, sample.alpha) << "frame " << sample.frame;
      EXPECT_TRUE(marker->CurrVisible) << "frame " << sample.frame;
    }
    Step(48 - at);
    EXPECT_EQ(marker->CurrVisible, !right);
    if (right) continue;
    Step(60);
    EXPECT_TRUE(marker->CurrVisible);
    EXPECT_FLOAT_EQ(marker->CurrAlpha, 1);
    EXPECT_FLOAT_EQ(marker->CurrX, Box(1)->CurrX);
    box->HideBox(1, -1);
    Step(18);  // half-way out, the marker rides on its box
    EXPECT_TRUE(marker->CurrVisible);
    EXPECT_NEAR(marker->CurrX, Box(1)->CurrX, 0.5f);
    Step(20);
    EXPECT_FALSE(marker->CurrVisible);
  }
}

// ---------------------------------------------------------------- captions and shadows

struct CaptionCase {
  const char* captions;
  int type;
  float shadowDrop;  // below the row's centre, in screen-scaled pixels
};

class QuestionBoxCaptions : public QuestionBoxTest, public ::testing::WithParamInterface<CaptionCase> {};

// Names appear under the boxes as each box lands, unless the record says "NO" (the shape
// questions); the shadows then sit lower, where the names would have been.
TEST_P(QuestionBoxCaptions, FollowTheRecord) {
  const CaptionCase c = GetParam();
  const float s = global::ScreenScale();
  const bool on = std::string(c.captions) != "NO";
  box->ShowQuestion(Record("33,40,21,29", 40, c.captions, c.type), 1);
  EXPECT_EQ(box->bShowCaptions, on);
  for (int n = 1; n <= 4; ++n) EXPECT_FALSE(Caption(n)->CurrVisible) << n;
  Step(62);
  const char* names[] = {"North Carolina", "South Carolina", "Massachusetts", "New Hampshire"};
  for (int n = 1; n <= 4; ++n) {
    EXPECT_EQ(Caption(n)->CurrVisible, on) << n;
    if (on) {
      EXPECT_EQ(Caption(n)->GetText(), names[n - 1]);
      EXPECT_FLOAT_EQ(Caption(n)->CurrX, QuestionBox::SlotX(n));
      EXPECT_NEAR(Caption(n)->CurrY, global::StateBoxY() - static_cast<float>(box->StateBackHeight) / 2.1f + 6 * s, 0.01f);
    }
    EXPECT_TRUE(Shadow(n)->CurrVisible) << n;
    EXPECT_NEAR(Shadow(n)->CurrY, global::StateBoxY() - c.shadowDrop * s, 0.01f) << n;
    EXPECT_NEAR(Shadow(n)->CurrX, global::StateBoxX(n) + 1, 0.01f) << n;
  }
  // Box 1's shadow grows at once, box 2's after 0.2 s, boxes 3 and 4 after 0.4 s, each in
  // 0.25 s.
  Step(16);
  EXPECT_FLOAT_EQ(Shadow(1)->CurrAlpha, 1);
  EXPECT_FLOAT_EQ(Shadow(1)->CurrScaleX, box->fShadowScale);
  EXPECT_GT(Shadow(2)->CurrAlpha, 0.1f);
  EXPECT_LT(Shadow(2)->CurrAlpha, 0.9f);
  EXPECT_FLOAT_EQ(Shadow(4)->CurrAlpha, 0);
  EXPECT_FLOAT_EQ(Shadow(4)->CurrScaleX, 0.4f);
  Step(24);
  for (int n = 1; n <= 4; ++n) {
    EXPECT_FLOAT_EQ(Shadow(n)->CurrAlpha, 1) << n;
    EXPECT_FLOAT_EQ(Shadow(n)->CurrScaleX, box->fShadowScale) << n;
  }
}

INSTANTIATE_TEST_SUITE_P(Records, QuestionBoxCaptions,
                         ::testing::Values(CaptionCase{"YES", 1, 52}, CaptionCase{"NO", 3, 73}));

// A question without names does not keep the names of the question before it.
TEST_F(QuestionBoxTest, ShapeQuestionAfterANamedOneShowsNoNames) {
  box->ShowQuestion(Record("12,5,33,44", 33), 1);
  Step(70);
  ASSERT_TRUE(Caption(3)->CurrVisible);
  box->ShowQuestion(Record("1,2,3,4", 4, "NO", 3), 1);
  for (int n = 1; n <= 4; ++n) EXPECT_FALSE(Caption(n)->CurrVisible) << n;
  Step(70);
  for (int n = 1; n <= 4; ++n) EXPECT_FALSE(Caption(n)->CurrVisible) << n;
}

// ---------------------------------------------------------------- flags

struct FlagCase {
  int width, height;
  const char* abbrev;
  const char* picture;
  float shownWidth, shownHeight;  // in screen-scaled pixels
};

class QuestionBoxFlags : public QuestionBoxTest, public ::testing::WithParamInterface<FlagCase> {
 protected:
  void SetUp() override {}
};

// A flag question shows the state's flag under the row of boxes (the variant with the name
// covered for flags that spell it out), 400 high or at most 630 wide; it slides in from the
// left once the question is up. The next question that is not about a flag takes it away.
TEST_P(QuestionBoxFlags, ShowTheFlagUnderTheRow) {
  const FlagCase c = GetParam();
  Make(c.width, c.height);
  const float s = global::ScreenScale();
  box->ShowQuestion(Record("5,43,32,45", 5, "YES", 10, c.abbrev), 1);
  TavSprite* flag = box->mcFlag;
  ASSERT_NE(flag, nullptr);
  EXPECT_EQ(flag->name, std::string("TavSprite: ") + c.picture);
  EXPECT_EQ(flag->GameObject()->Name(), "QuestionBox: Flag");
  EXPECT_NEAR(flag->CurrWidth(), c.shownWidth * s, 0.5f);
  EXPECT_NEAR(flag->CurrHeight(), c.shownHeight * s, 0.5f);
  EXPECT_NEAR(box->fFlagY, global::StateBoxY() - Box(4)->CurrHeight() * 0.5f - flag->CurrHeight() * 0.5f + 6 * s, 0.01f);
  EXPECT_FLOAT_EQ(flag->CurrX, -0.6f * flag->CurrWidth());
  Step(92);  // the panel is down at 0.5 s; the flag then takes a second
  EXPECT_FLOAT_EQ(flag->CurrX, global::X(50));
  EXPECT_FLOAT_EQ(flag->CurrY, box->fFlagY);

  box->ShowQuestion(Record("1,2,3,4", 4), 1);
  Step();
  EXPECT_EQ(box->mcFlag.Get(), nullptr);
  EXPECT_EQ(game->Find("QuestionBox: Flag"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Flags, QuestionBoxFlags,
                         ::testing::Values(FlagCase{768, 1024, "CA", "flag-ca2", 600, 400},
                                           FlagCase{768, 1024, "TX", "flag-tx", 600, 400},
                                           FlagCase{768, 1024, "NY", "flag-ny", 630, 316},
                                           FlagCase{540, 720, "WY", "flag-wy2LowRes", 572, 400}));

// On a phone the flag keeps to nine tenths of the game area's width.
TEST_F(QuestionBoxTest, WideFlagKeepsToTheGameArea) {
  Make(1080, 2340);
  box->ShowQuestion(Record("5,43,32,45", 43, "YES", 10, "TX"), 1);
  TavSprite* flag = box->mcFlag;
  ASSERT_NE(flag, nullptr);
  EXPECT_NEAR(flag->CurrWidth(), 0.9f * global::GameWidth(), 0.5f);
  EXPECT_NEAR(flag->CurrHeight(), 0.9f * global::GameWidth() * 400 / 600, 0.5f);
}

// ---------------------------------------------------------------- slim screens

struct ScreenCase {
  int width, height;
  bool narrowed;
  int wrap;
};

class QuestionBoxScreens : public QuestionBoxTest, public ::testing::WithParamInterface<ScreenCase> {
 protected:
  void SetUp() override {}
};

// Where the panel would be wider than the game area (plus a pixel each side), only its width
// shrinks, and the question wraps at fewer characters in proportion; the longest names stay
// inside their boxes, and the four boxes fit the game area side by side.
TEST_P(QuestionBoxScreens, PanelNarrowsAndTheQuestionWrapsEarlier) {
  const ScreenCase c = GetParam();
  Make(c.width, c.height);
  const float s = global::ScreenScale(), gw = global::GameWidth();
  TavSprite* panel = box->mcQuestionBox;
  EXPECT_NEAR(panel->CurrWidth(), c.narrowed ? gw + 2 * s : 640 * s, 0.01f);
  EXPECT_NEAR(panel->CurrHeight(), 108 * s, 0.01f);
  EXPECT_EQ(box->iQuestionWrap, c.wrap);

  const std::string question = "Which state has the nickname \"The Land of Enchantment\"?";
  box->ShowQuestion("" + question + "|33,40,21,29|31|YES|I am New Mexico.|4|NM", 1);
  TavText* text = box->lblQuestion;
  EXPECT_EQ(text->ShownText(), global::SplitLine(question, c.wrap));
  for (int n = 1; n <= global::ListSize(text->ShownText(), "\n"); ++n)
    EXPECT_LE(static_cast<int>(global::GetFromList(text->ShownText(), n, "\n").size()), c.wrap);
  Step(100);

  // Everything measured where it is drawn, in screen pixels.
  const float ptu = global::PixelsToUnits();
  auto textBox = [&](TavText* t) {
    const platform::Rect b = t->lblText->Bounds();
    const platform::Vec3 sc = t->TextObject()->LossyScale(), p = t->TextObject()->WorldPosition();
    return std::array<float, 4>{(p.x + b.x * sc.x) * ptu, (p.x + (b.x + b.w) * sc.x) * ptu, (p.y + b.y * sc.y) * ptu,
                                (p.y + (b.y + b.h) * sc.y) * ptu};
  };
  auto spriteBox = [&](TavSprite* sp) {
    const platform::Vec3 p = sp->GameObject()->WorldPosition();
    const float w = sp->CurrWidth(), h = sp->CurrHeight();
    return std::array<float, 4>{p.x * ptu - w / 2, p.x * ptu + w / 2, p.y * ptu - h / 2, p.y * ptu + h / 2};
  };
  const auto q = textBox(text), frame = spriteBox(panel);
  EXPECT_GT(q[0], frame[0] + 30 * s);
  EXPECT_LT(q[1], frame[1] - 30 * s);
  EXPECT_GT(q[2], frame[2]);
  EXPECT_LT(q[3], frame[3]);
  for (int n = 1; n <= 4; ++n) {
    const auto name = textBox(Caption(n)), plate = spriteBox(Box(n));
    EXPECT_GT(name[0], plate[0]) << Caption(n)->GetText();
    EXPECT_LT(name[1], plate[1]) << Caption(n)->GetText();
    EXPECT_GT(name[2], plate[2]) << Caption(n)->GetText();
  }
  const float lb = global::LetterBoxWidth();
  EXPECT_GE(spriteBox(Box(1))[0], lb - 0.01f);
  EXPECT_LE(spriteBox(Box(4))[1], lb + gw + 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Screens, QuestionBoxScreens,
                         ::testing::Values(ScreenCase{768, 1024, false, 38}, ScreenCase{1536, 2048, false, 38},
                                           ScreenCase{1024, 768, false, 38}, ScreenCase{480, 800, true, 37},
                                           ScreenCase{1080, 2340, true, 29}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// Every state's name under a box, at the sizes of a tablet, a phone, a laptop, a monitor and a
// small phone: a line at least 2.2 % of the height (a name too wide goes onto two lines at a
// blank), inside its box, with room for the shape above it; and the panel's top border lies
// on the screen.
TEST_P(QuestionBoxScreens, EveryNameIsReadableAndInsideItsBox) {
  const ScreenCase c = GetParam();
  Make(c.width, c.height);
  const float s = global::ScreenScale(), ptu = global::PixelsToUnits();
  auto textBox = [&](TavText* t) {
    const platform::Rect b = t->lblText->Bounds();
    const platform::Vec3 sc = t->TextObject()->LossyScale(), p = t->TextObject()->WorldPosition();
    return std::array<float, 4>{(p.x + b.x * sc.x) * ptu, (p.x + (b.x + b.w) * sc.x) * ptu, (p.y + b.y * sc.y) * ptu,
                                (p.y + (b.y + b.h) * sc.y) * ptu};
  };
  const float minLine = 0.022f * global::GameHeight();
  for (int first = 1; first <= 50; first += 4) {
    std::string ids;
    for (int n = 0; n < 4; ++n) ids += (n ? "," : "") + std::to_string((first + n - 1) % 50 + 1);
    box->ShowQuestion(Record(ids, first), 1);
    Step(70);
    for (int n = 1; n <= 4; ++n) {
      TavText* name = Caption(n);
      const std::string shown = name->GetText();
      SCOPED_TRACE(shown);
      const bool oneWord = shown.find('\n') == std::string::npos &&
                           game->Driver()->Command("StateData", std::to_string(box->aryChoices[n - 1]), "name", "", "")
                                   .find(' ') == std::string::npos;
      // A single long word may shrink to its box only on a slim phone.
      if (!(oneWord && global::GameWidth() < 0.5f * global::GameHeight())) {
        EXPECT_GE(name->CurrScale * TavText::kLineHeight, minLine - 0.01f);
      }
      const auto t = textBox(name);
      const float half = QuestionBox::BoxPictureWidth() / 2, x = Box(n)->GameObject()->WorldPosition().x * ptu;
      EXPECT_GE(t[0], x - half);
      EXPECT_LE(t[1], x + half);
      EXPECT_GE(t[2], global::StateBoxY() - global::ChoiceBoxHeight() / 2);
      const QuestionBox::StateRoom room = box->RoomForState(n);
      EXPECT_LE(t[3], room.centreY - room.height / 2 + 0.01f);
      EXPECT_GE(room.height, 0.5f * global::ChoiceBoxHeight());
      EXPECT_LE(room.centreY + room.height / 2, global::StateBoxY() + global::ChoiceBoxHeight() / 2);
    }
  }
  const float panelTop = box->mcQuestionBox->CurrY + box->QuestionBoxHeight / 2;
  EXPECT_LE(panelTop, global::Y(100) - 1 * s);
}

// ---------------------------------------------------------------- what the stack game drives

struct HideCase {
  int box;
  int direction;
  float toPercent;  // the x it goes to, in percent of the game area
};

class QuestionBoxHide : public QuestionBoxTest, public ::testing::WithParamInterface<HideCase> {};

// A hidden box slides out in 0.6 s to the left (-1) or the right (anything else), its name goes
// at once and its shadow shrinks and fades in 0.25 s.
TEST_P(QuestionBoxHide, SlidesOutAndTakesItsShadowAndName) {
  const HideCase c = GetParam();
  box->ShowQuestion(Record("12,5,33,44", 33), 1);
  Step(110);
  box->HideBox(c.box, c.direction);
  EXPECT_FALSE(Caption(c.box)->CurrVisible);
  Step(16);
  EXPECT_FLOAT_EQ(Shadow(c.box)->CurrAlpha, 0);
  EXPECT_FLOAT_EQ(Shadow(c.box)->CurrScaleX, 0.4f * box->fShadowScale);
  Step(21);
  EXPECT_FLOAT_EQ(Box(c.box)->CurrX, std::trunc(global::X(c.toPercent)));
  for (int n = 1; n <= 4; ++n) {
    if (n != c.box) {
      EXPECT_FLOAT_EQ(Box(n)->CurrX, QuestionBox::SlotX(n)) << n;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Boxes, QuestionBoxHide,
                         ::testing::Values(HideCase{1, -1, -50}, HideCase{2, -1, -50}, HideCase{3, 1, 150},
                                           HideCase{4, 0, 150}, HideCase{2, 7, 150}));

// Box numbers outside 1..4 move nothing.
TEST_F(QuestionBoxTest, OutOfRangeBoxesAreLeftAlone) {
  box->ShowQuestion(Record("12,5,33,44", 33), 1);
  Step(110);
  for (int bad : {0, 5, -1}) {
    box->HideBox(bad, -1);
    box->MoveBoxToCenter(bad);
    box->Command("TargetCompleted", "StatePropel-" + std::to_string(bad));
  }
  box->Command("TargetCompleted", "StatePropel");
  Step(40);
  for (int n = 1; n <= 4; ++n) {
    EXPECT_FLOAT_EQ(Box(n)->CurrX, QuestionBox::SlotX(n)) << n;
    EXPECT_TRUE(Caption(n)->CurrVisible) << n;
    EXPECT_FLOAT_EQ(Shadow(n)->CurrAlpha, 1) << n;
  }
  EXPECT_FALSE(box->bProcessBoxMove);
}

// The right box moves to the centre in 0.5 s with its shadow, and its name travels with it.
TEST_F(QuestionBoxTest, MoveBoxToCenterCarriesTheName) {
  box->ShowQuestion(Record("12,5,33,44", 12), 1);
  Step(110);
  box->MoveBoxToCenter(1);
  EXPECT_TRUE(box->bProcessBoxMove);
  Step(15);
  EXPECT_GT(Box(1)->CurrX, QuestionBox::SlotX(1));
  EXPECT_LT(Box(1)->CurrX, global::X(50));
  EXPECT_NEAR(Caption(1)->CurrX, Box(1)->CurrX, 0.01f);
  const float captionY = Caption(1)->CurrY;
  Step(16);
  EXPECT_FALSE(box->bProcessBoxMove);
  EXPECT_FLOAT_EQ(Box(1)->CurrX, global::X(50));
  EXPECT_FLOAT_EQ(Shadow(1)->CurrX, global::X(50));
  EXPECT_FLOAT_EQ(Caption(1)->CurrX, global::X(50));
  EXPECT_FLOAT_EQ(Caption(1)->CurrY, captionY);
}

struct BubbleCase {
  const char* sentence;
  float x;  // where the tail goes, in percent of the game area
  bool threeLines;
};

class QuestionBoxBubble : public QuestionBoxTest, public ::testing::WithParamInterface<BubbleCase> {};

// The sentence is centred on the bubble hung from the given point, fading in with it over a
// second; three lines sit a little lower and closer. Near an edge the bubble slides back into
// the game area. Hiding fades both out in 0.6 s and then hides them.
TEST_P(QuestionBoxBubble, ShowsTheSentenceInTheBubble) {
  const BubbleCase c = GetParam();
  const float s = global::ScreenScale();
  box->ShowQuestion(Record("12,5,33,44", 33, "YES", 1, "", c.sentence), 1);
  EXPECT_EQ(box->AnswerLength, static_cast<int>(std::string(c.sentence).size()));
  Step(110);
  const float y = global::Y(60);
  box->ShowAnswer(global::X(c.x), y);
  TavSprite* bubble = box->mcAnswerBox;
  TavText* answer = box->lblAnswer;
  EXPECT_EQ(answer->NumLines() >= 3, c.threeLines);
  EXPECT_FLOAT_EQ(answer->LineSpacing(), c.threeLines ? -0.07f : 0);
  EXPECT_NEAR(bubble->CurrWidth(), 550 * s, 0.01f);
  const float left = bubble->CurrX - 0.53f * bubble->CurrWidth();
  EXPECT_GE(left, -0.01f);
  EXPECT_LE(left + bubble->CurrWidth(), global::GameWidth() + 0.01f);
  if (left > 0.01f && left + bubble->CurrWidth() < global::GameWidth() - 0.01f) {
    EXPECT_FLOAT_EQ(bubble->CurrX, global::X(c.x));
  }
  EXPECT_FLOAT_EQ(bubble->CurrY, y);
  EXPECT_NEAR(answer->CurrX, bubble->CurrX - 0.03f * bubble->CurrWidth(), 0.01f);
  EXPECT_NEAR(answer->CurrY, y - 131.5f * bubble->CurrScaleX - (c.threeLines ? global::Conv(2.5f) : 0), 0.01f);
  Step(30);
  EXPECT_GT(bubble->CurrAlpha, 0.05f);
  EXPECT_LT(bubble->CurrAlpha, 0.95f);
  EXPECT_FLOAT_EQ(answer->CurrAlpha, bubble->CurrAlpha);
  Step(31);
  EXPECT_FALSE(box->bProcessAnswerMove);
  EXPECT_FLOAT_EQ(bubble->CurrAlpha, 1);
  EXPECT_FLOAT_EQ(answer->CurrAlpha, 1);
  box->HideAnswer();
  Step(20);
  EXPECT_LT(answer->CurrAlpha, 1);
  EXPECT_TRUE(bubble->CurrVisible);
  Step(18);
  EXPECT_FALSE(bubble->CurrVisible);
  EXPECT_FALSE(answer->CurrVisible);
}

INSTANTIATE_TEST_SUITE_P(
    Sentences, QuestionBoxBubble,
    ::testing::Values(BubbleCase{"I am Utah.", 50, false},
                      BubbleCase{"I am Connecticut, and Hartford is my capital.", 45, false},
                      BubbleCase{"I am South Dakota, and Mount Rushmore National Memorial is one of my landmarks.", 50, true},
                      BubbleCase{"I am Maine.", 10, false}, BubbleCase{"I am Maine.", 95, false}));

// With a flag up, the answer pushes the flag down under the bubble.
TEST_F(QuestionBoxTest, AnswerMovesTheFlagUnderTheBubble) {
  const float s = global::ScreenScale();
  box->ShowQuestion(Record("44,5,32,45", 44, "YES", 10, "UT", "I am Utah, and this is my flag."), 1);
  Step(100);
  box->ShowAnswer(global::X(50), global::StateBoxY());
  TavSprite* bubble = box->mcAnswerBox;
  TavSprite* flag = box->mcFlag;
  Step(31);
  EXPECT_FLOAT_EQ(flag->CurrY, bubble->CurrY - bubble->CurrHeight() - flag->CurrHeight() * 0.5f - 40 * s);
  EXPECT_FLOAT_EQ(flag->CurrX, global::X(50));
}

// Hiding the question slides the panel back above the top edge and the flag out to the left.
TEST_F(QuestionBoxTest, HideQuestionSlidesThePanelOut) {
  box->ShowQuestion(Record("44,5,32,45", 44, "YES", 10, "UT"), 1);
  Step(100);
  box->HideQuestion();
  EXPECT_FALSE(box->lblQuestion->CurrVisible);
  Step(25);
  EXPECT_FLOAT_EQ(box->mcFlag->CurrX, -0.55f * box->mcFlag->CurrWidth());
  Step(6);
  EXPECT_FLOAT_EQ(box->mcQuestionBox->CurrY, global::Y(100) + box->QuestionBoxHeight * 0.5f + 10);
}

// A state thrown out of its box takes its shadow with it.
TEST_F(QuestionBoxTest, ThrownStateFadesItsShadow) {
  box->ShowQuestion(Record("12,5,33,44", 33), 1);
  Step(110);
  box->Command("TargetCompleted", "StatePropel-3");
  Step(13);
  EXPECT_FLOAT_EQ(Shadow(3)->CurrAlpha, 0);
  EXPECT_FLOAT_EQ(Shadow(3)->CurrScaleX, 0.25f * box->fShadowScale);
  for (int n : {1, 2, 4}) EXPECT_FLOAT_EQ(Shadow(n)->CurrAlpha, 1) << n;
}

// The box asks for state facts through its parent, and the driver answers.
TEST_F(QuestionBoxTest, PassesRequestsToItsParent) {
  EXPECT_EQ(box->Command("StateData", "44", "name", "", ""), "Utah");
  const int n = global::ParseInt(box->Command("RandomNumber", "3", "3", "true", ""));
  EXPECT_EQ(n, 3);
  EXPECT_EQ(box->Command("NoSuchCommand", "", "", "", ""), "");
}

}  // namespace
