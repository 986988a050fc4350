// SPDX-License-Identifier: GPL-3.0-or-later
// The question box in the running game, headless on a fixed 60 fps clock, on a screen that
// owns it the way the stack game does: real questions from the driver, the four choice states
// standing in the boxes, and taps played through the mouse at the boxes' real positions. One
// tap answers once and reports the right positions; taps before a box is in are ignored; and
// every kind of question (capital, shape, flag) is saved as a screenshot on a tablet and on a
// tall phone, with the layout checked: the question inside its panel, the names inside their
// boxes, the markers over the tapped box, the flag under the row and the answer in its bubble.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "study/QuestionBox.h"
#include "facts/Questions.h"
#include "framework/TavSprite.h"
#include "framework/TavText.h"
#include "framework/global.h"
#include "physics/State.h"
#include "platform/SceneObject.h"
#include "platform/TextMesh.h"
#include "shell/BackgroundImage.h"
#include "platform/Audio.h"
#include "shell/KeyboardFocus.h"
#include "shell/Main.h"
#include "shell/Sounds.h"
#include "shell/TouchScript.h"
#include "support/GameHarness.h"

namespace {

// A screen that holds a question box as the stack game does (layer 10, at 0,0), hands it every
// touch and keeps what it reports.
class QuestionBench : public GameScreen {
 public:
  Ref<QuestionBox> box;
  std::vector<std::vector<std::string>> answered;  // the parameters of every "QuestionAnswered"
  std::vector<Ref<::State>> states;
  std::vector<float> stateOffsets;  // each state's x less its box's x

  void Set(TavObject* pParent, const std::string&, const std::string&, TavPhysics*) override {
    Parent = pParent;
    BackgroundImage* bg = NewObject<BackgroundImage>("QuestionBench: Background");
    bg->Set("Stack Game", false, true);
    AddChild(bg, 0, true);
    QuestionBox* q = NewObject<QuestionBox>("StackGame: QuestionBox");
    AddChild(q, 10, true);
    q->SetXY(0, 0);
    q->Set(this);
    box = q;
  }
  std::string TouchEvent(int id, int type, float x, float y) override {
    if (QuestionBox* q = box) q->TouchEvent(id, type, x, y);
    return "";
  }
  std::string Command(const std::string& c, const std::string& p1, const std::string& p2, const std::string& p3,
                      const std::string& p4) override {
    if (c == "QuestionAnswered") {
      answered.push_back({p1, p2, p3, p4});
      return "";
    }
    if (c == "TargetCompleted") return "";
    TavObject* p = Parent;
    return p ? p->Command(c, p1, p2, p3, p4) : "";
  }
  // The four choices as characters standing in their boxes, as the stack game puts them there.
  void PlaceStates() {
    for (Ref<::State>& s : states)
      if (::State* st = s) RemoveChild(st, true);
    states.clear();
    stateOffsets.clear();
    QuestionBox* q = box;
    for (int i = 0; i < QuestionBox::kBoxes; ++i) {
      ::State* st = NewObject<::State>("StackGame: State");
      st->Set(this, q->aryChoices[static_cast<std::size_t>(i)], true);
      AddChild(st, 14.0f + static_cast<float>(i), true);
      const QuestionBox::StateRoom room = q->RoomForState(i + 1);
      st->SetScale(st->ScaleToFitBox(QuestionBox::BoxPictureWidth() * 0.88f, room.height));
      const float y = room.centreY;
      st->SetXY(st->CurrX - st->RealX() + global::StateBoxX(i + 1), st->CurrY - st->RealY() + y);
      st->LookForward();
      states.emplace_back(st);
      stateOffsets.push_back(st->CurrX - global::StateBoxX(i + 1));
    }
  }
  // The states travel with their boxes (the stack game throws the wrong ones out instead).
  void Update() override {
    GameScreen::Update();
    QuestionBox* q = box;
    if (!q) return;
    for (std::size_t i = 0; i < states.size(); ++i)
      if (::State* st = states[i]) st->SetXY(q->mcChoiceBox[i]->CurrX + stateOffsets[i], st->CurrY);
  }
  const char* ClassName() const override { return "QuestionBench"; }
};

void RegisterBench() {
  Main::RegisterScreen({"Question Bench", "Main: Question Bench", Main::Music::Unchanged,
                        [](const std::string& objectName) -> GameScreen* {
                          return NewObject<QuestionBench>(objectName);
                        }});
}

HarnessOptions Options(int w, int h) {
  RegisterBench();
  return HarnessOptions::Sized(w, h, "");
}

// The real game on a screen of the given size, on the bench with its cross-fade done.
class BenchGame {
 public:
  explicit BenchGame(int w = 768, int h = 1024) : game(Options(w, h)) {
    game.Step();
    game.Driver()->Command("NewScreen", "Question Bench", "next", "", "");
    game.StepUntil([&] { return !game.Driver()->Transitioning; }, 120);
    bench = dynamic_cast<QuestionBench*>(game.Driver()->CurrentScreen.Get());
    if (bench) box = bench->box;
  }
  // A real question of the given type from the driver's question generator.
  std::string Question(int type) {
    Questions* q = game.Driver()->mcQuestions;
    // Flag questions cannot be asked for by type: only the flags are switched on.
    if (type == 10) {
      q->SetQuestionTypes("       XXXXXXXXXXXXX");
      return game.Driver()->Command("CreateQuestion", "", "", "", "");
    }
    return game.Driver()->Command("CreateQuestion", std::to_string(type), "", "", "");
  }
  // Shows the record as the stack game does, with its states in the boxes.
  void Show(const std::string& record) {
    box->ShowQuestion(record, 1);
    bench->PlaceStates();
  }
  // Plays a touch script from the next frame on and runs until it has been played.
  void Play(const std::string& script, int extraFrames = 2) {
    std::vector<ScriptedTouch> touches;
    std::string error;
    ASSERT_TRUE(TouchScript::Parse(script, touches, error)) << error;
    long long last = 0;
    const long long now = game.Engine().GetTime().frameCount;
    for (ScriptedTouch& t : touches) {
      t.frame += now;
      last = std::max(last, t.frame);
    }
    TouchScript::Install(touches);
    game.Step(static_cast<int>(last - now) + extraFrames);
  }

  GameHarness game;
  QuestionBench* bench = nullptr;
  QuestionBox* box = nullptr;
};

std::string Tap(float x, float y, int frame) {
  return std::to_string(frame) + " down " + global::FloatToString(x) + " " + global::FloatToString(y) + "\n" +
         std::to_string(frame + 1) + " up " + global::FloatToString(x) + " " + global::FloatToString(y) + "\n";
}
std::string TapBox(int n, int frame) { return Tap(global::StateBoxX(n), global::StateBoxY(), frame); }

int RightPosition(QuestionBox* q) {
  for (int n = 1; n <= QuestionBox::kBoxes; ++n)
    if (q->aryChoices[static_cast<std::size_t>(n - 1)] == q->iAnswer) return n;
  return 0;
}

// ---------------------------------------------------------------- geometry helpers

struct Box {
  float left = 0, bottom = 0, right = 0, top = 0;
  float Width() const { return right - left; }
  float Height() const { return top - bottom; }
  float CentreX() const { return (left + right) * 0.5f; }
  float CentreY() const { return (bottom + top) * 0.5f; }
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

// Where a sprite's picture lies, in game pixels (no rotation).
Box SpriteBox(TavSprite* s) {
  const float w = s->CurrWidth(), h = s->CurrHeight();
  const platform::Vec3 p = s->GameObject()->WorldPosition();
  const float ptu = global::PixelsToUnits();
  const float x = p.x * ptu - global::LetterBoxWidth() - w * (s->OffsetX - 0.5f);
  const float y = p.y * ptu - h * (s->OffsetY - 0.5f);
  return {x - w / 2, y - h / 2, x + w / 2, y + h / 2};
}

bool Inside(const Box& inner, const Box& outer, float margin = 0) {
  return inner.left >= outer.left + margin && inner.right <= outer.right - margin &&
         inner.bottom >= outer.bottom + margin && inner.top <= outer.top - margin;
}

std::filesystem::path ShotFolder() { return GalleryFolder("question-box"); }

// ---------------------------------------------------------------- answering

// A question from the driver, answered by mouse taps: the first tap on a box that is in
// answers, a second tap on another box right after it changes nothing, and the report carries
// the tapped and the right position and the right state.
TEST(QuestionBoxScenario, OneTapAnswersOnceWithTheRightPositions) {
  struct Case {
    int type;
    bool tapRight;
  };
  for (const Case c : {Case{1, true}, Case{1, false}, Case{3, false}, Case{10, true}}) {
    BenchGame g;
    ASSERT_NE(g.box, nullptr);
    g.Show(g.Question(c.type));
    g.game.Step(100);  // every box takes taps from 1.6 s on
    const int right = RightPosition(g.box);
    ASSERT_GE(right, 1);
    const int tapped = c.tapRight ? right : right % 4 + 1;
    const int other = tapped % 4 + 1;
    g.Play(TapBox(tapped, 0) + TapBox(other, 2) + TapBox(tapped, 4));
    ASSERT_EQ(g.bench->answered.size(), 1u) << "type " << c.type;
    const std::vector<std::string>& a = g.bench->answered.front();
    EXPECT_EQ(a[0], c.tapRight ? "YES" : "NO");
    EXPECT_EQ(a[1], std::to_string(tapped));
    EXPECT_EQ(a[2], std::to_string(right));
    EXPECT_EQ(a[3], std::to_string(g.box->iAnswer));
    // The marker of the verdict blinks over the tapped box, not over the right one.
    TavSprite* marker = c.tapRight ? g.box->mcChoiceBoxCorrect.Get() : g.box->mcChoiceBoxIncorrect.Get();
    EXPECT_NEAR(marker->CurrX, g.box->mcChoiceBox[static_cast<std::size_t>(tapped - 1)]->CurrX, 0.5f);
    EXPECT_NEAR(marker->CurrY, global::StateBoxY(), 0.5f);
  }
}

// With keys: the ring starts on the speaker (the top); the arrows walk down to the row of
// answer boxes, along it and up to the speaker again, on a
// tall screen and on a letterboxed wide one; Return on a box answers with that box.
TEST(QuestionBoxScenario, TheArrowsWalkTheAnswerBoxesAndReturnAnswers) {
  for (const auto& size : {std::pair{768, 1024}, std::pair{1366, 768}}) {
    SCOPED_TRACE(std::to_string(size.first) + "x" + std::to_string(size.second));
    BenchGame g(size.first, size.second);
    ASSERT_NE(g.box, nullptr);
    g.Show(g.Question(1));
    g.game.Step(100);
    KeyboardFocus* focus = g.game.Driver()->mcKeyboardFocus;
    std::string visits;
    for (const char* key : {"Tab", "Down", "Left", "Left", "Left", "Left", "Right", "Right", "Right", "Up", "Right"}) {
      g.Play(std::string("0 key ") + key + "\n", 1);
      visits += std::string(visits.empty() ? "" : " | ") + focus->Focused().name;
    }
    EXPECT_EQ(visits,
              "Read Aloud | Answer 4 | Answer 3 | Answer 2 | Answer 1 | Answer 1 | Answer 2 | Answer 3 | Answer 4 | "
              "Read Aloud | Read Aloud");
    g.Play("0 key Down\n1 key Left\n2 key Left\n3 key Return\n", 3);
    ASSERT_EQ(g.bench->answered.size(), 1u);
    EXPECT_EQ(g.bench->answered.front()[1], "2");
  }
}

// Boxes come in from the sides and take taps one after another: a tap on a box that is not
// yet in, or that is in but not yet open for taps, is ignored, and the same tap a moment later
// answers.
TEST(QuestionBoxScenario, TapsBeforeTheBoxesAreInAreIgnored) {
  BenchGame g;
  ASSERT_NE(g.box, nullptr);
  g.Show(g.Question(1));
  g.Play(TapBox(1, 10) + TapBox(2, 40) + TapBox(4, 88));  // 0.2 s, 0.7 s and 1.5 s
  EXPECT_TRUE(g.bench->answered.empty());
  EXPECT_FALSE(g.box->AnswerChosen);
  g.Play(TapBox(4, 8));  // past 1.6 s
  ASSERT_EQ(g.bench->answered.size(), 1u);
  EXPECT_EQ(g.bench->answered.front()[1], "4");

  // The next question takes a tap again once its boxes are in.
  g.Show(g.Question(2));
  g.Play(TapBox(1, 30));
  EXPECT_EQ(g.bench->answered.size(), 1u);
  g.Play(TapBox(1, 40));
  EXPECT_EQ(g.bench->answered.size(), 2u);
}

// A tap between the boxes, or above and below them, answers nothing.
TEST(QuestionBoxScenario, TapsBesideTheBoxesAreIgnored) {
  BenchGame g;
  ASSERT_NE(g.box, nullptr);
  g.Show(g.Question(1));
  g.game.Step(100);
  const float half = global::ChoiceBoxWidth() / 2, y = global::StateBoxY();
  const float gap = (global::StateBoxX(1) + half + global::StateBoxX(2) - half) / 2;
  std::string script = Tap(global::StateBoxX(1), y + global::ChoiceBoxHeight() / 2 + 2, 0) +
                       Tap(global::StateBoxX(3), y - global::ChoiceBoxHeight() / 2 - 2, 3) + Tap(global::X(50), global::Y(20), 6);
  if (global::StateBoxX(2) - half - (global::StateBoxX(1) + half) > 2) script += Tap(gap, y, 9);
  g.Play(script);
  EXPECT_TRUE(g.bench->answered.empty());
}

// ---------------------------------------------------------------- reading aloud

std::vector<std::string> Spoken(BenchGame& g) {
  std::vector<std::string> out;
  for (const SpokenLine& l : g.game.Driver()->oSounds->Spoken()) out.push_back(l.text);
  return out;
}

// The question is read as it appears, then each name as its box opens for taps, in box
// order, each after the one before; every line has its recording. A shape question reads only
// the question (its boxes show no names, and reading them would give the answer away).
TEST(QuestionBoxScenario, ReadsTheQuestionAndThenEachAnswerInOrder) {
  for (int type : {1, 4, 9, 3}) {
    BenchGame g;
    ASSERT_NE(g.box, nullptr);
    Sounds* sounds = g.game.Driver()->oSounds;
    sounds->ClearSpoken();
    g.Show(g.Question(type));
    g.game.Step(20);
    EXPECT_TRUE(Spoken(g).empty()) << "nothing is read before the question is up";
    g.game.Step(15);  // the panel is in at 0.5 s
    ASSERT_EQ(Spoken(g), std::vector<std::string>{g.box->lblQuestion->GetText()});
    g.game.Step(900);
    std::vector<std::string> expected = {g.box->lblQuestion->GetText()};
    if (type != 3)
      for (int n = 1; n <= QuestionBox::kBoxes; ++n)
        expected.push_back(g.game.Driver()->Command("StateData", std::to_string(g.box->aryChoices[n - 1]), "name", "", ""));
    EXPECT_EQ(Spoken(g), expected) << "type " << type;
    for (const SpokenLine& l : sounds->Spoken()) EXPECT_TRUE(l.recorded) << "no recording of \"" << l.text << "\"";
    // Never two at once: each line began after the one before it had ended.
    const auto& lines = sounds->Spoken();
    for (std::size_t i = 1; i < lines.size(); ++i) {
      auto clip = platform::Audio::Get().LoadClip("Sounds/" + lines[i - 1].clip);
      ASSERT_NE(clip, nullptr);
      EXPECT_GE(static_cast<double>(lines[i].frame - lines[i - 1].frame) / 60.0, clip->Length()) << lines[i].text;
    }
  }
}

// A tap on an answer cuts the reading: the names still waiting are never read, and the answer
// bubble then reads the answer sentence. The speaker on the panel reads the question and the
// names of the boxes that are in once more.
TEST(QuestionBoxScenario, ATapCutsTheReadingAndTheSpeakerReadsAgain) {
  BenchGame g;
  ASSERT_NE(g.box, nullptr);
  Sounds* sounds = g.game.Driver()->oSounds;
  g.Show(g.Question(1));
  g.game.Step(20);
  sounds->ClearSpoken();
  const std::string question = g.box->lblQuestion->GetText();
  g.Play(TapBox(1, 50));  // at 1.2 s, while the question is still being read
  EXPECT_EQ(Spoken(g), std::vector<std::string>{question});
  EXPECT_FALSE(sounds->IsSpeaking()) << "the tap silenced the voice";
  g.game.Step(600);
  EXPECT_EQ(Spoken(g), std::vector<std::string>{question});
  g.box->ShowAnswer(global::X(50), global::Y(60));
  ASSERT_EQ(Spoken(g).size(), 2u);
  EXPECT_EQ(Spoken(g).back(), g.box->lblAnswer->GetText());
  EXPECT_TRUE(sounds->Spoken().back().recorded);

  // The next question, fully in: the speaker reads it all again.
  g.Show(g.Question(2));
  g.game.Step(900);
  sounds->ClearSpoken();
  TavSprite* speaker = g.box->mcButtonSpeak;
  ASSERT_NE(speaker, nullptr);
  ASSERT_TRUE(speaker->CurrVisible);
  g.Play(Tap(speaker->CurrX, speaker->CurrY, 0), 900);
  ASSERT_EQ(Spoken(g).size(), 5u);
  EXPECT_EQ(Spoken(g).front(), g.box->lblQuestion->GetText());
  EXPECT_TRUE(g.bench->answered.size() == 1u) << "the speaker is not an answer";
}

// ---------------------------------------------------------------- every kind on two screens

struct ShotCase {
  int width, height;
};

class QuestionBoxShots : public ::testing::TestWithParam<ShotCase> {};

// A capital, a shape and a flag question are saved fully shown, and then answered as the stack
// game plays it out: the wrong boxes leave, the right one comes to the centre and its state
// says the answer.
TEST_P(QuestionBoxShots, EveryKindLooksRight) {
  const ShotCase c = GetParam();
  BenchGame g(c.width, c.height);
  ASSERT_NE(g.box, nullptr);
  const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
  const std::filesystem::path folder = ShotFolder();
  const float gw = global::GameWidth();
  const float s = global::ScreenScale();

  struct Kind {
    int type;
    const char* name;
  };
  // California's flag carries its name: the question shows the variant with the name covered.
  const std::string california = "The flag below belongs to which state?|43,5,31,12|5|YES|I am California, and this is my flag.|10|CA";
  for (const Kind kind : {Kind{1, "capital"}, Kind{3, "shape"}, Kind{10, "flag"}, Kind{11, "flag-name-hidden"}}) {
    g.Show(kind.type == 11 ? california : g.Question(kind.type));
    g.game.Step(150);  // the flag is in the centre 1.5 s after the question began
    QuestionBox* q = g.box;
    EXPECT_TRUE(g.game.Engine().SaveScreenshot((folder / (std::string(kind.name) + "-" + size + ".png")).string()));

    // The question stays inside its panel, which never runs off the game area by more than
    // its rounded corners.
    const Box panel = SpriteBox(q->mcQuestionBox);
    EXPECT_NEAR(panel.Width(), std::min(640 * s, gw + 2 * s), 0.5f) << kind.name;
    const Box question = TextBox(q->lblQuestion);
    EXPECT_TRUE(Inside(question, panel, 4 * s)) << kind.name << " " << q->lblQuestion->ShownText();
    EXPECT_NEAR(question.CentreX(), panel.CentreX(), 1) << kind.name;
    // Its top border lies wholly on the screen, just under the edge.
    EXPECT_NEAR(panel.top, global::Y(100) - 2 * s, 1) << kind.name;

    // The boxes sit side by side on the screen, under the question, their frames at most
    // sharing a border; each name in its box's lower band.
    for (int n = 1; n <= QuestionBox::kBoxes; ++n) {
      const Box box = SpriteBox(q->mcChoiceBox[static_cast<std::size_t>(n - 1)]);
      EXPECT_NEAR(box.CentreX(), QuestionBox::SlotX(n), 0.5f) << kind.name << n;
      EXPECT_GE(box.left, -0.5f) << kind.name << n;
      EXPECT_LE(box.right, gw + 0.5f) << kind.name << n;
      EXPECT_LE(box.top, question.bottom) << kind.name << n;
      if (n > 1) {
        const Box previous = SpriteBox(q->mcChoiceBox[static_cast<std::size_t>(n - 2)]);
        EXPECT_LE(previous.right - box.left, 0.04f * box.Width()) << kind.name << n;
      }
      TavText* caption = q->lblState[static_cast<std::size_t>(n - 1)];
      EXPECT_EQ(caption->CurrVisible, kind.type != 3) << kind.name << n;
      if (kind.type != 3) {
        const Box name = TextBox(caption);
        EXPECT_TRUE(Inside(name, box, 2 * s)) << kind.name << " " << caption->GetText();
        // A name on one line keeps to the box's lower quarter; one on two lines stays under
        // the room of the shape.
        if (caption->NumLines() == 1) {
          EXPECT_LT(name.top, box.bottom + 0.25f * box.Height()) << caption->GetText();
        }
        const QuestionBox::StateRoom room = q->RoomForState(n);
        EXPECT_LE(name.top, room.centreY - room.height / 2 + 0.5f) << caption->GetText();
      }
    }

    if (kind.type >= 10) {
      TavSprite* flag = q->mcFlag;
      ASSERT_NE(flag, nullptr);
      const Box f = SpriteBox(flag);
      EXPECT_NEAR(f.CentreX(), gw / 2, 1);
      EXPECT_GE(f.left, -0.5f);
      EXPECT_LE(f.right, gw + 0.5f);
      EXPECT_LE(f.top, SpriteBox(q->mcChoiceBox[3]).bottom + 6 * s + 0.5f);
      EXPECT_GT(f.bottom, 0);
    }

    // Answered (the shape question wrongly): the tapped box blinks its marker, then the stack
    // game's moves follow.
    const int right = RightPosition(q);
    const int tapped = kind.type == 3 ? right % 4 + 1 : right;
    g.Play(TapBox(tapped, 0), 1);
    EXPECT_TRUE(g.game.Engine().SaveScreenshot((folder / (std::string(kind.name) + "-tapped-" + size + ".png")).string()));
    TavSprite* marker = tapped == right ? q->mcChoiceBoxCorrect.Get() : q->mcChoiceBoxIncorrect.Get();
    EXPECT_TRUE(marker->CurrVisible);
    EXPECT_FLOAT_EQ(marker->CurrAlpha, 1);
    const Box markerBox = SpriteBox(marker), tappedBox = SpriteBox(q->mcChoiceBox[static_cast<std::size_t>(tapped - 1)]);
    EXPECT_NEAR(markerBox.left, tappedBox.left, 0.5f);
    EXPECT_NEAR(markerBox.right, tappedBox.right, 0.5f);
    EXPECT_NEAR(markerBox.bottom, tappedBox.bottom, 0.5f);
    EXPECT_NEAR(markerBox.top, tappedBox.top, 0.5f);
    for (int n = 1; n <= QuestionBox::kBoxes; ++n)
      if (n != right) q->HideBox(n, n < right ? -1 : 1);
    g.game.Step(40);
    q->MoveBoxToCenter(right);
    ::State* st = g.bench->states[static_cast<std::size_t>(right - 1)];
    g.game.Step(35);
    q->ShowAnswer(st->CurrX + st->MouthX(), st->CurrY + st->MouthY() - 10 * s);
    g.game.Step(70);
    EXPECT_TRUE(g.game.Engine().SaveScreenshot((folder / (std::string(kind.name) + "-answered-" + size + ".png")).string()));
    const Box bubble = SpriteBox(q->mcAnswerBox);
    const Box answer = TextBox(q->lblAnswer);
    EXPECT_TRUE(Inside(answer, bubble, 8 * s)) << q->lblAnswer->ShownText();
    EXPECT_GE(bubble.left, -0.5f);
    EXPECT_LE(bubble.right, gw + 0.5f);
    EXPECT_FLOAT_EQ(q->lblAnswer->CurrAlpha, 1);
    if (TavSprite* flag = q->mcFlag) {
      EXPECT_LT(SpriteBox(flag).top, bubble.bottom) << "the flag moves under the bubble";
    }

    q->HideAnswer();
    q->HideQuestion();
    q->HideBox(right, 1);
    g.game.Step(50);
    EXPECT_FALSE(q->mcAnswerBox->CurrVisible);
    EXPECT_GE(SpriteBox(q->mcQuestionBox).bottom, global::Y(100));
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, QuestionBoxShots, ::testing::Values(ShotCase{768, 1024}, ShotCase{1080, 2340}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
