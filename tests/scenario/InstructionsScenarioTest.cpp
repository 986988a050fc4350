// SPDX-License-Identifier: GPL-3.0-or-later
// The instructions popup in the running game, headless on a fixed 60 fps clock, made by a
// screen in its set-up as the games do, so that it fades in with the screen. "OK" and "Don't
// Show Again" close it once however often they are tapped; "Don't Show Again" reaches the
// driver and is kept for the current player only; narrow screens get wide buttons; and every
// game's panel is saved as a screenshot on a tablet and on a tall phone, with its texts,
// bullets and pictures checked to lie inside the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "study/Instructions.h"
#include "framework/TavSprite.h"
#include "framework/TavText.h"
#include "framework/global.h"
#include "platform/SceneObject.h"
#include "platform/TextMesh.h"
#include "shell/BackgroundImage.h"
#include "shell/Button.h"
#include "shell/Main.h"
#include "shell/TouchScript.h"
#include "support/GameHarness.h"

namespace {

// A game screen that opens the instructions of the game named by its first data string and
// removes them when they are done, as the games do.
class InstructionsBench : public GameScreen {
 public:
  Ref<Instructions> popup;
  std::vector<std::string> heard;

  void Set(TavObject* pParent, const std::string& pData1, const std::string&, TavPhysics*) override {
    Parent = pParent;
    BackgroundImage* bg = NewObject<BackgroundImage>("InstructionsBench: Background");
    bg->Set(pData1 == "Stack Game" ? "Stack Game" : pData1 == "Puzzler" ? "Puzzler" : "Pile Up", false, true);
    AddChild(bg, 0, true);
    Instructions* i = NewObject<Instructions>("StackGame: Instructions");
    AddChild(i, 150, true);
    i->SetXY(0, 0);
    i->Set(this, pData1);
    popup = i;
  }
  std::string TouchEvent(int id, int type, float x, float y) override {
    if (Instructions* i = popup) i->TouchEvent(id, type, x, y);
    return "";
  }
  std::string Command(const std::string& c, const std::string& p1, const std::string& p2, const std::string& p3,
                      const std::string& p4) override {
    if (c != "TargetCompleted" && c != "sound" && c != "StateData") heard.push_back(c);
    if (c == "DestroyInstructions") {
      if (Instructions* i = popup) RemoveChild(i, true);
      popup = nullptr;
      return "";
    }
    if (c == "FadeDownInstructions" || c == "TargetCompleted") return "";
    TavObject* p = Parent;
    return p ? p->Command(c, p1, p2, p3, p4) : "";
  }
  int Heard(const std::string& c) const { return static_cast<int>(std::count(heard.begin(), heard.end(), c)); }
  const char* ClassName() const override { return "InstructionsBench"; }
};

void RegisterBench() {
  Main::RegisterScreen({"Instructions Bench", "Main: Instructions Bench", Main::Music::Unchanged,
                        [](const std::string& objectName) -> GameScreen* {
                          return NewObject<InstructionsBench>(objectName);
                        }});
}

HarnessOptions Options(int w, int h) {
  RegisterBench();
  return HarnessOptions::Sized(w, h, "");
}

// The real game with player 1 chosen, on the bench showing one game's instructions.
class BenchGame {
 public:
  BenchGame(const std::string& type, int w = 768, int h = 1024, int profile = 1) : game(Options(w, h)) {
    game.Step();
    game.Driver()->Command("SetCurrentProfile", std::to_string(profile), "", "", "");
    Open(type);
  }
  void Open(const std::string& type) {
    game.Driver()->Command("NewScreen", "Instructions Bench", "next", type, "");
    game.StepUntil([&] { return !game.Driver()->Transitioning; }, 120);
    bench = dynamic_cast<InstructionsBench*>(game.Driver()->CurrentScreen.Get());
    popup = bench ? bench->popup.Get() : nullptr;
  }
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
  std::string Ask(const std::string& command) { return game.Driver()->Command(command, "", "", "", ""); }

  GameHarness game;
  InstructionsBench* bench = nullptr;
  Instructions* popup = nullptr;
};

std::string Tap(Button* b, int frame) {
  const float x = b->CurrPosGlobal.x - global::LetterBoxWidth(), y = b->CurrPosGlobal.y;
  return std::to_string(frame) + " down " + global::FloatToString(x) + " " + global::FloatToString(y) + "\n" +
         std::to_string(frame + 1) + " up " + global::FloatToString(x) + " " + global::FloatToString(y) + "\n";
}

struct Box {
  float left = 0, bottom = 0, right = 0, top = 0;
  float Width() const { return right - left; }
  float CentreX() const { return (left + right) * 0.5f; }
};

Box TextBox(TavText* t) {
  const platform::Rect b = t->lblText->Bounds();
  const platform::SceneObject* so = t->TextObject();
  const platform::Vec3 s = so->LossyScale(), p = so->WorldPosition();
  const float ptu = global::PixelsToUnits();
  const float lb = global::LetterBoxWidth();
  return {(p.x + b.x * s.x) * ptu - lb, (p.y + b.y * s.y) * ptu, (p.x + (b.x + b.w) * s.x) * ptu - lb,
          (p.y + (b.y + b.h) * s.y) * ptu};
}

// Where an object's picture lies, from its size and the centre its pivot puts it on.
Box PictureBox(TavObject* o, float w, float h) {
  const platform::Vec3 p = o->GameObject()->WorldPosition();
  const float ptu = global::PixelsToUnits();
  const float x = p.x * ptu - global::LetterBoxWidth() + (o->RealX() - o->CurrX), y = p.y * ptu + (o->RealY() - o->CurrY);
  return {x - w / 2, y - h / 2, x + w / 2, y + h / 2};
}
Box SpriteBox(TavSprite* s) { return PictureBox(s, s->CurrWidth(), s->CurrHeight()); }

bool Inside(const Box& inner, const Box& outer, float marginX = 0, float marginY = 0) {
  return inner.left >= outer.left + marginX && inner.right <= outer.right - marginX &&
         inner.bottom >= outer.bottom + marginY && inner.top <= outer.top - marginY;
}
std::ostream& operator<<(std::ostream& os, const Box& b) {
  return os << "[" << b.left << ".." << b.right << " x " << b.bottom << ".." << b.top << "]";
}

// ---------------------------------------------------------------- closing

// "OK" fades the panel out at once and has it removed a second later; further taps on either
// button during the fade do nothing, so the game hears each notice once.
TEST(InstructionsScenario, OkClosesOnceAndIsRemovedAfterItsFade) {
  BenchGame g("Stack Game");
  ASSERT_NE(g.popup, nullptr);
  EXPECT_FLOAT_EQ(g.popup->mcBlackScreen->RealAlpha(), 0.6f) << "the screen is darkened, not blacked out";
  Button* ok = g.popup->mcButtonOK;
  Button* dontShow = g.popup->mcButtonDontShow;
  g.Play(Tap(ok, 0) + Tap(ok, 3) + Tap(dontShow, 6), 0);
  EXPECT_EQ(g.bench->Heard("FadeDownInstructions"), 1);
  EXPECT_EQ(g.bench->Heard("DestroyInstructions"), 0);
  EXPECT_TRUE(g.popup->bFadingDown);
  EXPECT_EQ(g.Ask("ShowInstructionsStack"), "YES") << "OK does not record anything";
  g.game.Step(30);
  ASSERT_NE(g.bench->popup.Get(), nullptr);
  EXPECT_GT(g.popup->CurrAlpha, 0.25f);
  EXPECT_LT(g.popup->CurrAlpha, 0.5f);
  g.game.Step(40);
  EXPECT_EQ(g.bench->Heard("DestroyInstructions"), 1);
  EXPECT_EQ(g.bench->popup.Get(), nullptr);
  EXPECT_EQ(g.game.Find("StackGame: Instructions"), nullptr);
}

// "Don't Show Again" is recorded by the driver for the current player, under the game's own
// name, and the other games and players still get their instructions.
TEST(InstructionsScenario, DontShowAgainIsKeptPerGameAndPlayer) {
  struct Case {
    const char* type;
    const char* name;  // the games' instructions name in the player's data
  };
  for (const Case c : {Case{"Stack Game", "Stack"}, Case{"Pile Up", "PileUp"}, Case{"Map It", "MapIt"},
                       Case{"Capital Drop", "CapitalDrop"}, Case{"Puzzler", "Puzzler"}}) {
    BenchGame g(c.type);
    ASSERT_NE(g.popup, nullptr) << c.type;
    const std::string show = std::string("ShowInstructions") + c.name;
    EXPECT_EQ(g.Ask(show), "YES") << c.type;
    g.Play(Tap(g.popup->mcButtonDontShow, 0) + Tap(g.popup->mcButtonDontShow, 2), 70);
    EXPECT_EQ(g.Ask(show), "NO") << c.type;
    // The driver took the request: the game screen never heard it.
    EXPECT_EQ(g.bench->Heard(std::string("DontShowInstructions") + c.name), 0) << c.type;
    EXPECT_EQ(g.bench->Heard("FadeDownInstructions"), 1) << c.type;
    EXPECT_EQ(g.bench->Heard("DestroyInstructions"), 1) << c.type;
    for (const char* other : {"Stack", "PileUp", "MapIt", "CapitalDrop", "Puzzler"}) {
      if (std::string(other) != c.name) {
        EXPECT_EQ(g.Ask(std::string("ShowInstructions") + other), "YES") << other;
      }
    }
    g.game.Driver()->Command("SetCurrentProfile", "2", "", "", "");
    EXPECT_EQ(g.Ask(show), "YES") << "player 2 still sees the " << c.type << " instructions";
    g.game.Driver()->Command("SetCurrentProfile", "1", "", "", "");
    EXPECT_EQ(g.Ask(show), "NO");
  }
}

// Touches before the panel is there, or far from its buttons, close nothing.
TEST(InstructionsScenario, TapsBesideTheButtonsAreIgnored) {
  BenchGame g("Map It");
  ASSERT_NE(g.popup, nullptr);
  Button* ok = g.popup->mcButtonOK;
  const float x = global::X(50), y = ok->CurrY + ok->CurrHeight() / 2 + 10 * global::ScreenScale();
  g.Play("0 down " + global::FloatToString(x) + " " + global::FloatToString(y) + "\n1 up " + global::FloatToString(x) +
         " " + global::FloatToString(y) + "\n2 down 5 5\n3 up 5 5\n");
  EXPECT_FALSE(g.popup->bFadingDown);
  EXPECT_EQ(g.bench->Heard("FadeDownInstructions"), 0);
}

// ---------------------------------------------------------------- layout

struct ShotCase {
  int width, height;
};

class InstructionsShots : public ::testing::TestWithParam<ShotCase> {};

// Every game's panel, fully faded in: the buttons at the bottom (95 % of a game area narrower
// than they are), the frame above them, and inside the frame the header, the title, the goal,
// the checkered line, the lines with their bullets and the pictures.
TEST_P(InstructionsShots, EveryGameLooksRight) {
  const ShotCase c = GetParam();
  const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
  const std::filesystem::path folder = std::filesystem::path(FIFTYUP_TEST_TOOL_DIR) / "instructions";
  std::filesystem::create_directories(folder);
  BenchGame g("Stack Game", c.width, c.height);
  const float s = global::ScreenScale(), gw = global::GameWidth();
  for (const char* type : {"Stack Game", "Pile Up", "Map It", "Capital Drop", "Puzzler"}) {
    if (std::string(type) != "Stack Game") g.Open(type);
    Instructions* p = g.popup;
    ASSERT_NE(p, nullptr) << type;
    g.game.Step(2);
    std::string file = type;
    std::replace(file.begin(), file.end(), ' ', '-');
    EXPECT_TRUE(g.game.Engine().SaveScreenshot((folder / (file + "-" + size + ".png")).string()));

    EXPECT_FLOAT_EQ(p->mcBox->RealAlpha(), 1) << type;
    Button* ok = p->mcButtonOK;
    Button* dontShow = p->mcButtonDontShow;
    const float buttonWidth = gw < 568 * s ? 0.95f * gw : 568 * s;
    EXPECT_NEAR(ok->CurrWidth(), buttonWidth, 0.5f) << type;
    EXPECT_NEAR(dontShow->CurrWidth(), buttonWidth, 0.5f) << type;
    const Box okBox = PictureBox(ok, ok->CurrWidth(), ok->CurrHeight());
    const Box dontBox = PictureBox(dontShow, dontShow->CurrWidth(), dontShow->CurrHeight());
    EXPECT_LT(dontBox.top, okBox.bottom) << type;
    EXPECT_GT(dontBox.bottom, 0) << type;
    for (Button* b : {ok, dontShow}) {
      const Box caption = TextBox(b->lblText);
      const Box plate = PictureBox(b, b->CurrWidth(), b->CurrHeight());
      EXPECT_TRUE(Inside(caption, plate, 2 * s)) << type << " " << b->GetText();
    }

    const Box frame = SpriteBox(p->mcBox);
    EXPECT_GT(frame.bottom, okBox.top) << type;
    EXPECT_LE(frame.top, static_cast<float>(c.height)) << type;
    // Inside the frame's border (28 of its 484 pixels on each side, 26 of 512 at the bottom).
    const float inset = 28.0f / 484.0f * frame.Width();
    const float insetY = 26.0f / 512.0f * (frame.top - frame.bottom);
    const Box header = SpriteBox(p->mcHeader);
    EXPECT_GE(header.left, frame.left + inset) << type;
    EXPECT_LE(header.right, frame.right - inset) << type;
    EXPECT_LT(header.top, frame.top) << type;
    const Box title = TextBox(p->lblInstructions), goal = TextBox(p->lblGoal);
    EXPECT_TRUE(Inside(title, frame, inset, insetY)) << type;
    EXPECT_TRUE(Inside(goal, frame, inset, insetY)) << type << " " << p->lblGoal->ShownText();
    EXPECT_NEAR(title.CentreX(), gw / 2, 1) << type;
    EXPECT_LT(goal.top, title.bottom) << type;
    const Box checkered = SpriteBox(p->mcCheckered);
    EXPECT_LT(checkered.top, goal.bottom) << type << " the goal stays above the checkered line";
    for (const Ref<TavText>& r : p->aryText) {
      TavText* line = r;
      const Box text = TextBox(line);
      EXPECT_TRUE(Inside(text, frame, inset, insetY)) << type << " " << line->ShownText() << text << frame;
      EXPECT_LT(text.top, checkered.bottom) << type;
    }
    for (std::size_t i = 1; i < p->aryText.size(); ++i)
      EXPECT_LT(TextBox(p->aryText[i]).top, TextBox(p->aryText[i - 1]).bottom) << type << " line " << i;
    for (const Ref<TavObject>& r : p->aryObjects) {
      TavObject* o = r;
      const Box pic = PictureBox(o, o->CurrWidth(), o->CurrHeight());
      EXPECT_TRUE(Inside(pic, frame, 0, insetY)) << type << " " << o->GameObject()->Name() << pic << frame;
    }
    g.Play(Tap(ok, 0), 70);
    EXPECT_EQ(g.bench->popup.Get(), nullptr) << type;
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, InstructionsShots,
                         ::testing::Values(ShotCase{768, 1024}, ShotCase{1080, 2340}, ShotCase{480, 800}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
