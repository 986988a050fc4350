// SPDX-License-Identifier: GPL-3.0-or-later
// The common widgets in the running game, headless on a fixed 60 fps clock, with touches
// played through the mouse at real positions: touch boxes and their margins, sliding off a
// button, disabled and hidden buttons, the popup's button row on several screens, its
// fade-up and close, page headers and their width limit, the background rules, the logo,
// and a gallery of every widget saved as screenshots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "shell/TalkingState.h"
#include "framework/TavSprite.h"
#include "framework/TavText.h"
#include "framework/global.h"
#include "platform/Audio.h"
#include "platform/SceneObject.h"
#include "platform/TextMesh.h"
#include "shell/BackgroundImage.h"
#include "shell/Button.h"
#include "shell/Logo.h"
#include "shell/Main.h"
#include "shell/PageHeader.h"
#include "shell/Popup.h"
#include "shell/TouchScript.h"
#include "support/GameHarness.h"

namespace {

// A screen that hands touches to the widgets put on it and remembers every command that
// reaches it ("Command:param1", or "Command:param1:param2" when there is a second one).
class WidgetBench : public GameScreen {
 public:
  std::vector<std::string> heard;
  std::vector<Ref<TavObject>> touchables;

  void Set(TavObject* pParent, const std::string&, const std::string&, TavPhysics*) override { Parent = pParent; }
  std::string TouchEvent(int id, int type, float x, float y) override {
    for (Ref<TavObject>& t : touchables)
      if (TavObject* o = t) o->TouchEvent(id, type, x, y);
    return "";
  }
  std::string Command(const std::string& c, const std::string& p1, const std::string& p2, const std::string& p3,
                      const std::string& p4) override {
    heard.push_back(c + ":" + p1 + (p2.empty() ? "" : ":" + p2));
    if (c == "TargetCompleted") return "";
    TavObject* p = Parent;
    return p ? p->Command(c, p1, p2, p3, p4) : "";
  }
  // The commands heard, with runs of the same one written once as "name xN".
  std::vector<std::string> Runs() const {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < heard.size()) {
      std::size_t j = i;
      while (j < heard.size() && heard[j] == heard[i]) ++j;
      out.push_back(j - i == 1 ? heard[i] : heard[i] + " x" + std::to_string(j - i));
      i = j;
    }
    return out;
  }
  const char* ClassName() const override { return "WidgetBench"; }
};

void RegisterBench() {
  Main::RegisterScreen({"Widget Bench", "Main: Widget Bench", Main::Music::Unchanged,
                        [](const std::string& objectName) -> GameScreen* {
                          return NewObject<WidgetBench>(objectName);
                        }});
}

// The real game on a screen of the given size, switched to the bench screen with its
// cross-fade finished.
class BenchGame {
 public:
  explicit BenchGame(int w = 768, int h = 1024, int processors = 4) : game(Options(w, h)) {
    game.Engine().GetDevice().SetProcessorCount(processors);
    game.Step();
    game.Driver()->Command("NewScreen", "Widget Bench", "next", "", "");
    game.StepUntil([&] { return !game.Driver()->Transitioning; }, 120);
    bench = dynamic_cast<WidgetBench*>(game.Driver()->CurrentScreen.Get());
  }
  static HarnessOptions Options(int w, int h) {
    RegisterBench();
    HarnessOptions o;
    o.width = w;
    o.height = h;
    return o;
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
  Button* AddButton(const std::string& caption, int type, float x, float y) {
    Button* b = NewObject<Button>("Bench: Button " + caption);
    b->Set(bench, caption, type);
    bench->AddChild(b, 10, true);
    b->SetXY(x, y);
    bench->touchables.emplace_back(b);
    game.Step();
    return b;
  }

  GameHarness game;
  WidgetBench* bench = nullptr;
};

std::string Touch(const char* kind, float x, float y, int frame) {
  return std::to_string(frame) + " " + kind + " " + global::FloatToString(x) + " " + global::FloatToString(y) + "\n";
}

// ---------------------------------------------------------------- geometry helpers

struct Box {
  float left = 0, bottom = 0, right = 0, top = 0;
  float Width() const { return right - left; }
  float Height() const { return top - bottom; }
  float CentreX() const { return (left + right) * 0.5f; }
  float CentreY() const { return (bottom + top) * 0.5f; }
};

// Where a text's main mesh lays its block out, in screen pixels.
Box TextBox(TavText* t) {
  const platform::Rect b = t->lblText->Bounds();
  const platform::SceneObject* so = t->TextObject();
  const platform::Vec3 s = so->LossyScale(), p = so->WorldPosition();
  const float ptu = global::PixelsToUnits();
  return {(p.x + b.x * s.x) * ptu, (p.y + b.y * s.y) * ptu, (p.x + (b.x + b.w) * s.x) * ptu,
          (p.y + (b.y + b.h) * s.y) * ptu};
}

// Where a sprite's picture lies, in screen pixels (centred pivot, no rotation).
Box SpriteBox(TavSprite* s, float parentScaleX = 1, float parentScaleY = 1) {
  const float w = s->CurrWidth() * parentScaleX, h = s->CurrHeight() * parentScaleY;
  const platform::Vec3 p = s->GameObject()->WorldPosition();
  const float ptu = global::PixelsToUnits();
  return {p.x * ptu - w / 2, p.y * ptu - h / 2, p.x * ptu + w / 2, p.y * ptu + h / 2};
}

}  // namespace

namespace {

// ---------------------------------------------------------------- buttons

int Count(const std::vector<std::string>& heard, const std::string& what) {
  return static_cast<int>(std::count(heard.begin(), heard.end(), what));
}

// How many times a clip has been started since the audio record was last cleared.
int Plays(const std::string& clip) {
  int n = 0;
  for (const platform::PlayedSound& p : platform::Audio::Get().Played())
    if (p.clip.find(clip) != std::string::npos) ++n;
  return n;
}

struct TouchBoxCase {
  int width, height;
  int type;
  float resizeWidth;  // 0: the button's own size
  float halfX, halfY;  // half the touch box, in game pixels; 0: never reacts
};

void PrintTo(const TouchBoxCase& c, std::ostream* os) {
  *os << c.width << "x" << c.height << " type " << c.type << (c.resizeWidth > 0 ? " resized" : "");
}

class ButtonTouchBox : public ::testing::TestWithParam<TouchBoxCase> {};

// A finger coming down just inside the box clicks; just outside it does nothing. The box is
// the picture plus the type's margin (38 screen-scaled pixels for the corner icons).
TEST_P(ButtonTouchBox, ClicksJustInsideTheMarginAndNotJustOutside) {
  const TouchBoxCase c = GetParam();
  BenchGame g(c.width, c.height);
  ASSERT_NE(g.bench, nullptr);
  const float cx = global::X(60), cy = global::Y(40);
  Button* b = g.AddButton("Probe", c.type, cx, cy);
  if (c.resizeWidth > 0) b->SetWidth(c.resizeWidth, true);
  g.game.Step();
  struct Probe {
    float dx, dy;
    bool inside;
  };
  std::vector<Probe> probes = {{0, 0, c.halfX > 0}};
  if (c.halfX > 0) {
    for (float sx : {-1.0f, 1.0f}) {
      probes.push_back({sx * (c.halfX - 1), 0, true});
      probes.push_back({sx * (c.halfX + 1), 0, false});
      probes.push_back({0, sx * (c.halfY - 1), true});
      probes.push_back({0, sx * (c.halfY + 1), false});
    }
    probes.push_back({c.halfX - 1, c.halfY - 1, true});
  }
  for (const Probe& p : probes) {
    g.bench->heard.clear();
    g.Play(Touch("down", cx + p.dx, cy + p.dy, 0) + Touch("up", cx + p.dx, cy + p.dy, 1));
    EXPECT_EQ(Count(g.bench->heard, "ButtonClick:Probe"), p.inside ? 1 : 0) << "at offset " << p.dx << ", " << p.dy;
  }
}

// Sizes of the pictures on a 1024-high screen: ButtonExit/Info/Question 84 x 84,
// ButtonPrev 100 x 100, ButtonMed 310 x 100.
INSTANTIATE_TEST_SUITE_P(
    Types, ButtonTouchBox,
    ::testing::Values(TouchBoxCase{768, 1024, 17, 0, 42 + 38, 42 + 38},      // exit: 38 px round the picture
                      TouchBoxCase{768, 1024, 17, 46, 23 + 38, 23 + 38},     // exit as the games size it
                      TouchBoxCase{768, 1024, 16, 0, 80, 80},                // info
                      TouchBoxCase{768, 1024, 20, 0, 80, 80},                // question
                      TouchBoxCase{768, 1024, 18, 0, 50, 50},                // prev: no margin
                      TouchBoxCase{768, 1024, 9, 0, 124 + 8, 31.5f + 8},     // "Drop It!": squashed, 8 px
                      TouchBoxCase{768, 1024, 5, 0, 155, 50},                // plain plate
                      TouchBoxCase{768, 1024, 13, 0, 0, 0},                  // no picture: never
                      TouchBoxCase{480, 800, 17, 0, 42 + 29.6875f, 42 + 29.6875f},
                      TouchBoxCase{1800, 2000, 17, 0, 42 + 74.21875f, 42 + 74.21875f},  // letterboxed
                      TouchBoxCase{1366, 768, 17, 0, 42 + 28.5f, 42 + 28.5f}));        // letterboxed

struct SlideCase {
  const char* name;
  std::string script;                   // touches relative to the button's centre
  std::vector<std::string> commands;    // what reaches the screen, runs of one command merged
  bool clickSound;
};

class ButtonSlide : public ::testing::TestWithParam<SlideCase> {};

// Moves report inside or outside on every move; a release needs the finger to lift inside.
TEST_P(ButtonSlide, TouchDownClicksMovesReportAndOnlyALiftInsideReleases) {
  const SlideCase& c = GetParam();
  BenchGame g;
  const float cx = global::X(50), cy = global::Y(50);
  Button* b = g.AddButton("Go", 5, cx, cy);
  b->SetValue("7");  // commands carry the value, not the caption
  platform::Audio::Get().ClearPlayed();
  std::string script;
  std::istringstream in(c.script);
  int frame;
  std::string kind;
  float dx, dy;
  while (in >> frame >> kind >> dx >> dy) script += Touch(kind.c_str(), cx + dx, cy + dy, frame);
  g.Play(script, 3);
  std::vector<std::string> runs;
  for (std::string r : g.bench->Runs()) {
    const std::size_t times = r.find(" x");
    runs.push_back(times == std::string::npos ? r : r.substr(0, times));
  }
  EXPECT_EQ(runs, c.commands);
  EXPECT_EQ(Plays("ButtonClick"), c.clickSound ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ButtonSlide,
    ::testing::Values(
        SlideCase{"SlideOffAndLift", "0 down 0 0  1 move 200 0  2 move 240 10  6 up 240 10",
                  {"sound:ButtonClick:0.8", "ButtonClick:7", "MoveOutside:7"}, true},
        SlideCase{"LiftInside", "0 down 0 0  4 up 10 5",
                  {"sound:ButtonClick:0.8", "ButtonClick:7", "MoveInside:7", "ButtonRelease:7"}, true},
        SlideCase{"OffAndBackOn", "0 down 0 0  2 move 0 80  5 move 0 10  8 up 0 10",
                  {"sound:ButtonClick:0.8", "ButtonClick:7", "MoveInside:7", "MoveOutside:7", "MoveInside:7",
                   "ButtonRelease:7"},
                  true},
        SlideCase{"SlideOnFromOutside", "0 down -300 0  2 move 0 0  5 up 0 0",
                  {"MoveOutside:7", "MoveInside:7", "ButtonRelease:7"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct QuietCase {
  const char* name;
  void (*prepare)(Button*, TavObject* holder);
  bool hears;
  float alpha;  // the stored alpha afterwards
};

class ButtonQuiet : public ::testing::TestWithParam<QuietCase> {};

// Disabled or hidden buttons send nothing at all, not even the click sound; a hidden holder
// hides its buttons from touches too.
TEST_P(ButtonQuiet, DisabledAndHiddenButtonsSendNothing) {
  const QuietCase& c = GetParam();
  BenchGame g;
  TavObject* holder = NewObject<TavObject>("Bench: Holder");
  g.bench->AddChild(holder, 5, true);
  Button* b = NewObject<Button>("Bench: Button Quiet");
  b->Set(g.bench, "Quiet", 5);
  holder->AddChild(b, 1, true);
  b->Delegate = g.bench;  // the holder is its parent now
  b->SetXY(global::X(50), global::Y(50));
  g.bench->touchables.emplace_back(b);
  c.prepare(b, holder);
  g.game.Step();
  platform::Audio::Get().ClearPlayed();
  const float cx = global::X(50), cy = global::Y(50);
  g.Play(Touch("down", cx, cy, 0) + Touch("move", cx + 5, cy, 2) + Touch("move", cx + 400, cy, 3) +
         Touch("up", cx, cy, 5));
  if (c.hears) {
    EXPECT_EQ(Count(g.bench->heard, "ButtonClick:Quiet"), 1);
    EXPECT_EQ(Count(g.bench->heard, "ButtonRelease:Quiet"), 1);
    EXPECT_EQ(Plays("ButtonClick"), 1);
  } else {
    EXPECT_TRUE(g.bench->heard.empty()) << g.bench->heard.front();
    EXPECT_EQ(Plays("ButtonClick"), 0);
  }
  EXPECT_FLOAT_EQ(b->CurrAlpha, c.alpha);
}

INSTANTIATE_TEST_SUITE_P(
    States, ButtonQuiet,
    ::testing::Values(QuietCase{"Enabled", [](Button*, TavObject*) {}, true, 1},
                      QuietCase{"Disabled", [](Button* b, TavObject*) { b->Disable(); }, false, 76.0f / 255},
                      QuietCase{"DisabledKeepingItsLook", [](Button* b, TavObject*) { b->Disable(false); }, false, 1},
                      QuietCase{"DisabledThenEnabled",
                                [](Button* b, TavObject*) {
                                  b->Disable();
                                  b->Enable();
                                },
                                true, 1},
                      QuietCase{"Hidden", [](Button* b, TavObject*) { b->Hide(); }, false, 1},
                      QuietCase{"HiddenThenShown",
                                [](Button* b, TavObject*) {
                                  b->Hide();
                                  b->Show();
                                },
                                true, 1},
                      QuietCase{"HolderHidden", [](Button*, TavObject* h) { h->SetVisible(false, true); }, false, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ButtonPicture, HidingTurnsThePlateAndCaptionOffAndShowingBack) {
  BenchGame g;
  Button* b = g.AddButton("Seen", 5, global::X(50), global::Y(50));
  TavSprite* plate = b->mcButton;
  TavText* caption = b->lblText;
  ASSERT_NE(plate, nullptr);
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(plate->GameObject()->Name(), "Button: Button");
  EXPECT_EQ(caption->GameObject()->Name(), "Button: Text: Seen");
  EXPECT_EQ(b->name, "Button: Seen-5");
  b->Hide();
  EXPECT_TRUE(b->IsHidden);
  EXPECT_FALSE(plate->CurrVisible);
  EXPECT_FALSE(caption->CurrVisible);
  b->Show();
  EXPECT_TRUE(plate->CurrVisible);
  EXPECT_TRUE(caption->CurrVisible);
  b->SetText("Changed");
  EXPECT_EQ(caption->GetText(), "Changed");
  EXPECT_EQ(b->GetValue(), "Seen");
}

// The touch test by phase names works on its own Width x Height box around the button's
// place: a touch begun inside and ended inside clicks once.
TEST(ButtonPicture, PhaseNamedTouchesClickOnAnEndAfterABegin) {
  BenchGame g;
  Button* b = g.AddButton("Named", 8, 300, 400);
  b->Width = 100;
  b->Height = 40;
  g.bench->heard.clear();
  b->TouchEvent("Ended", 300, 400);  // no touch began: nothing
  b->TouchEvent("Began", 349, 419);
  b->TouchEvent("Began", 351, 400);  // outside the box
  b->TouchEvent("Ended", 320, 410);
  b->TouchEvent("Ended", 320, 410);  // the click cleared the touch
  EXPECT_EQ(g.bench->heard,
            (std::vector<std::string>{"ButtonTouch:Named", "sound:ButtonClick:0.8", "ButtonClick:Named"}));
}

// ---------------------------------------------------------------- popup

struct PopupRowCase {
  int width, height;
  std::string buttons;
  float buttonWidth, spacing;
};

void PrintTo(const PopupRowCase& c, std::ostream* os) { *os << c.width << "x" << c.height << " " << c.buttons; }

class PopupRow : public ::testing::TestWithParam<PopupRowCase> {};

// The buttons share the game width less the gaps and a gap's room at either side, never wider
// than 180 screen-scaled pixels, in a row 18 screen-scaled pixels under the talking state's
// bubble, centred under the bubble's body unless that would come within a gap of the right
// edge of the game area, and a tap on one of them at its place on the screen is the popup's
// one answer.
TEST_P(PopupRow, ButtonWidthsGapsAndOneAnswer) {
  const PopupRowCase c = GetParam();
  BenchGame g(c.width, c.height);
  ASSERT_NE(g.bench, nullptr);
  platform::Audio::Get().ClearPlayed();
  Popup* popup = NewObject<Popup>("Bench: Popup");
  popup->Set(g.bench, c.buttons, true);
  g.bench->AddChild(popup, 50, true);
  popup->SetXY(global::X(50), global::Y(50));
  popup->Delegate = g.bench;
  g.bench->touchables.emplace_back(popup);
  EXPECT_EQ(g.bench->heard.front(), "sound:Popup");
  g.game.Step(40);
  const int n = global::ListSize(c.buttons, "|");
  ASSERT_EQ(popup->NumButtons, n);
  const float k = global::ScreenScale();
  EXPECT_NEAR(popup->SpacingX, c.spacing, 1e-3);
  TalkingState* talking = popup->mcTalkingState;
  ASSERT_NE(talking, nullptr);
  const float bubbleBottom = talking->CurrY + talking->BubbleY() - talking->CurrHeight() / 2;
  float left = 1e9f, right = -1e9f;
  for (int i = 0; i < n; ++i) {
    Button* b = popup->aryButtons[static_cast<std::size_t>(i)];
    EXPECT_EQ(b->GameObject()->Name(), "Popup: Button " + global::GetFromList(c.buttons, i + 1, "|"));
    EXPECT_NEAR(b->CurrWidth(), c.buttonWidth, 1e-3) << i;
    EXPECT_NEAR(b->CurrY, bubbleBottom - b->CurrHeight() / 2 - 18 * k, 1e-3) << i;
    if (i > 0) {
      Button* prev = popup->aryButtons[static_cast<std::size_t>(i - 1)];
      EXPECT_NEAR((b->CurrX - b->CurrWidth() / 2) - (prev->CurrX + prev->CurrWidth() / 2), c.spacing, 1e-2) << i;
    }
    left = std::min(left, b->CurrX - b->CurrWidth() / 2);
    right = std::max(right, b->CurrX + b->CurrWidth() / 2);
  }
  const float pushedBack =
      std::max(0.0f, global::X(50) + talking->BubbleX() + (right - left) / 2 - (global::X(100) - c.spacing));
  EXPECT_NEAR((left + right) / 2, talking->BubbleX() - pushedBack, 1e-2);
  EXPECT_GE(global::X(50) + left, c.spacing - 1e-2);
  EXPECT_LE(global::X(50) + right, global::GameWidth() - c.spacing + 1e-2);

  // Tap the last button where it is on the screen, then the first: only the first tap counts.
  Button* last = popup->aryButtons[static_cast<std::size_t>(n - 1)];
  Button* first = popup->aryButtons[0];
  const platform::Vec2 at = last->CurrPosGlobal, other = first->CurrPosGlobal;
  const float lb = global::LetterBoxWidth();
  EXPECT_EQ(popup->ClickedButton(at.x - lb, at.y), n - 1);
  EXPECT_EQ(popup->ClickedButton(at.x - lb, at.y + popup->ButtonHeight / 2.0f + 9), -1);
  g.Play(Touch("down", at.x - lb, at.y, 0) + Touch("up", at.x - lb, at.y, 1) + Touch("down", other.x - lb, other.y, 4) +
         Touch("up", other.x - lb, other.y, 5));
  const std::string answer = "Popup-" + global::GetFromList(c.buttons, n, "|") + ":";
  EXPECT_EQ(Count(g.bench->heard, answer), 1);
  int answers = 0;
  for (const std::string& h : g.bench->heard)
    if (h.rfind("Popup-", 0) == 0 && h != "Popup-Fadeup:") ++answers;
  EXPECT_EQ(answers, 1);
  EXPECT_TRUE(popup->PlayerClickedButton);
  EXPECT_EQ(Plays("ButtonClick"), 2);  // the button's click and the popup's
  EXPECT_EQ(Plays("Popup"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, PopupRow,
    ::testing::Values(PopupRowCase{768, 1024, "Yes|No", 180, 18},                 // the cap: 375 would fit
                      PopupRowCase{480, 800, "Easy|Med|Hard", 140.625f, 14.0625f},  // the cap at k 0.78125
                      PopupRowCase{1080, 2340, "Easy|Med|Hard", (1080 - 4 * 18 * 2.28515625f) / 3, 18 * 2.28515625f},
                      PopupRowCase{1800, 2000, "Yes|No|Maybe|Later", (1500 - 5 * 18 * 1.953125f) / 4,
                                   18 * 1.953125f},  // letterboxed, shared width
                      PopupRowCase{768, 1024, "OK", 180, 18}));

struct PopupFadeCase {
  bool fadeUp;
  int fadeFrames;  // until "Popup-Fadeup"
};

class PopupFade : public ::testing::TestWithParam<PopupFadeCase> {};

// The popup fades up (all of it in 0.5 s, or only the dimmer in 0.4 s), never darker than
// 70 %, and after Close fades out in 0.8 s before it says "PopupClosed".
TEST_P(PopupFade, FadesUpThenClosesInAboutFortyEightFrames) {
  const PopupFadeCase c = GetParam();
  BenchGame g;
  Popup* popup = NewObject<Popup>("Bench: Popup");
  popup->Set(g.bench, "Yes|No", c.fadeUp);
  g.bench->AddChild(popup, 50, true);
  popup->SetXY(global::X(50), global::Y(50));
  popup->Delegate = g.bench;
  TavSprite* dimmer = popup->mcBlackScreen;
  ASSERT_NE(dimmer, nullptr);
  EXPECT_EQ(dimmer->GameObject()->Name(), "Popup: BlackScreen");
  EXPECT_NEAR(dimmer->CurrWidth(), global::GameWidth(), 0.01f);
  EXPECT_NEAR(dimmer->CurrHeight(), global::GameHeight(), 0.01f);
  Button* yes = popup->aryButtons[0];
  EXPECT_FLOAT_EQ(yes->CurrAlpha, c.fadeUp ? 0 : 1);  // without a fade-up only the dimmer fades
  int frames = 0;
  const auto faded = [&] { return Count(g.bench->heard, "Popup-Fadeup:") == 1; };
  while (!faded() && frames < 100) {
    g.game.Step();
    ++frames;
  }
  EXPECT_NEAR(frames, c.fadeFrames, 1);
  g.game.Step();
  EXPECT_FLOAT_EQ(dimmer->RealAlpha(), 0.7f);
  EXPECT_FLOAT_EQ(yes->CurrAlpha, 1);

  popup->Close();
  frames = 0;
  float lastAlpha = 1;
  while (Count(g.bench->heard, "PopupClosed:") == 0 && frames < 100) {
    g.game.Step();
    ++frames;
    EXPECT_LE(popup->CurrAlpha, lastAlpha);
    lastAlpha = popup->CurrAlpha;
  }
  EXPECT_GE(frames, 47);
  EXPECT_LE(frames, 49);
  EXPECT_FLOAT_EQ(popup->CurrAlpha, 0);
  EXPECT_FLOAT_EQ(dimmer->RealAlpha(), 0);
  g.game.Step(10);
  EXPECT_EQ(Count(g.bench->heard, "PopupClosed:"), 1);  // said once
}

INSTANTIATE_TEST_SUITE_P(Ways, PopupFade, ::testing::Values(PopupFadeCase{true, 30}, PopupFadeCase{false, 24}),
                         [](const auto& info) { return std::string(info.param.fadeUp ? "Whole" : "DimmerOnly"); });

TEST(PopupCommands, ForwardsQueriesAndIgnoresTouchesAfterItsAnswer) {
  BenchGame g;
  Popup* popup = NewObject<Popup>("Bench: Popup");
  popup->Set(g.bench, "", true);
  g.bench->AddChild(popup, 50, true);
  EXPECT_EQ(popup->NumButtons, 0);  // only the dimmer
  EXPECT_NE(popup->mcBlackScreen.Get(), nullptr);
  EXPECT_NE(popup->Command("RandomNumber", "3", "3", "", ""), "");
  EXPECT_EQ(popup->Command("sound", "ButtonClick", "", "", ""), "");
  EXPECT_EQ(popup->Command("Whatever", "", "", "", ""), "");
  EXPECT_EQ(Count(g.bench->heard, "RandomNumber:3:3"), 1);
  EXPECT_EQ(Count(g.bench->heard, "sound:ButtonClick"), 1);
  EXPECT_EQ(Count(g.bench->heard, "Whatever:"), 0);
  popup->Close();  // no delegate: closing says nothing and breaks nothing
  g.game.Step(60);
  EXPECT_EQ(Count(g.bench->heard, "PopupClosed:"), 0);
}

// ---------------------------------------------------------------- page header

struct HeaderCase {
  int width, height;
  std::string title;
  bool isShort;
  float topInset;
  float scaleX, scaleY;
  bool hasTitleText;
};

void PrintTo(const HeaderCase& c, std::ostream* os) {
  *os << c.width << "x" << c.height << " " << c.title << (c.isShort ? " short" : "");
}

class HeaderSize : public ::testing::TestWithParam<HeaderCase> {};

// The banner hangs from the top of the screen (below the safe area), scaled with the screen;
// Capital Drop's picture is kept to 0.46 of the game width by shrinking it across only.
TEST_P(HeaderSize, ScaleAndPlaceOfTheBanner) {
  const HeaderCase c = GetParam();
  BenchGame g(c.width, c.height);
  g.game.Engine().GetDevice().SetInsets({0, 0, 0, c.topInset});
  PageHeader* header = NewObject<PageHeader>("Bench: Header");
  header->Set(c.title, c.isShort);
  g.bench->AddChild(header, 10, true);
  g.game.Step();
  TavSprite* banner = header->mcPageHeader;
  ASSERT_NE(banner, nullptr);
  ASSERT_GT(banner->RealWidth, 0);
  EXPECT_NEAR(banner->CurrScaleX, c.scaleX, 1e-3);
  EXPECT_NEAR(banner->CurrScaleY, c.scaleY, 1e-3);
  EXPECT_FLOAT_EQ(header->CurrWidth(), banner->CurrWidth());
  EXPECT_FLOAT_EQ(header->CurrHeight(), banner->CurrHeight());
  EXPECT_NEAR(banner->CurrX, global::X(50), 1e-3);
  EXPECT_NEAR(banner->CurrY + banner->CurrHeight() / 2, c.height - 0.82f * c.topInset, 1e-2);
  const Box box = SpriteBox(banner);
  EXPECT_GE(box.left, -0.5f);
  EXPECT_LE(box.right, global::GameWidth() + 0.5f);
  TavText* text = header->lblHeader;
  EXPECT_EQ(text != nullptr, c.hasTitleText);
  if (text) {
    EXPECT_EQ(text->GetText(), c.title);
    EXPECT_NEAR(text->CurrScale, (c.isShort ? 0.41f : 0.5f) * global::ScreenScale(), 1e-4);
    const Box t = TextBox(text);
    EXPECT_NEAR(t.CentreX(), box.CentreX(), 1);
    EXPECT_NEAR(t.CentreY(), box.CentreY(), 1);
  }
}

constexpr float kPhone = 2340 / 1024.0f;  // the screen scale of a 1080 x 2340 phone

INSTANTIATE_TEST_SUITE_P(
    Titles, HeaderSize,
    ::testing::Values(
        // Capital Drop: 380 x 116 at 0.9; the limit 0.46 x 768 = 353.3 is not reached.
        HeaderCase{768, 1024, "Capital Drop", false, 0, 0.9f, 0.9f, false},
        // On a 600-wide screen the limit is 276: x shrinks to 276 / 380, y stays.
        HeaderCase{600, 1024, "Capital Drop", false, 0, 276 / 380.0f, 0.9f, false},
        HeaderCase{1080, 2340, "Capital Drop", false, 0, 0.46f * 1080 / 380, 0.9f * kPhone, false},
        HeaderCase{768, 1024, "Map It", false, 0, 1, 1, false},
        HeaderCase{1080, 2340, "Puzzler", false, 0, kPhone, kPhone, false},
        HeaderCase{768, 1024, "Settings", false, 40, 1, 1, true},
        HeaderCase{768, 1024, "Flash Cards", true, 0, 1, 0.82f, true},
        // The 560-wide banner is squeezed across to the width of a narrow phone.
        HeaderCase{1080, 2340, "Choose Your Profile", false, 0, 1080 / 560.0f, kPhone, true},
        HeaderCase{1080, 2340, "Flash Cards", true, 90, 1080 / 560.0f, 0.82f * kPhone, true}));

// ---------------------------------------------------------------- background

struct BackgroundCase {
  int width, height, processors;
  std::string type;
  bool caption;
  std::string file;  // the picture loaded; "" none; "numbered": one of the landmark photos
  float factor;
  bool squeezed;
};

void PrintTo(const BackgroundCase& c, std::ostream* os) {
  *os << c.width << "x" << c.height << " " << c.processors << " cpu " << c.type;
}

// The landmark photos of "Stack Game" and "My States" with the place each one shows.
const std::vector<std::pair<std::string, std::string>> kLandmarks = {
    {"BackgroundMountRushmore", "Mount Rushmore - near Keystone, South Dakota"},
    {"BackgroundAntelopeCanyon", "Antelope Canyon - near Page, Arizona"},
    {"BackgroundManhattanBridge", "Manhattan Bridge - New York City, New York"},
    {"BackgroundGatewayArch", "Gateway Arch - St. Louis, Missouri"},
    {"BackgroundCapitol", "United States Capitol - Washington, DC"},
    {"BackgroundYosemite", "Yosemite National Park - California"},
    {"BackgroundGoldenGate", "Golden Gate Bridge - San Francisco, California"},
    {"BackgroundButte", "Monument Valley - on the border of Arizona and Utah"},
    {"BackgroundBlueRidge", "Blue Ridge Mountains - Blowing Rock, NC"},
    {"BackgroundMtMcKinley", "Denali - Denali National Park, Alaska"},
};

class BackgroundRule : public ::testing::TestWithParam<BackgroundCase> {};

// One processor or a screen shorter than three quarters of the picture's 1024 rows: the
// half-size picture at factor 2 (never for the wood). The picture fills the screen height;
// the splash is squeezed across when it would be wider than the game area. Built at once,
// with its caption.
TEST_P(BackgroundRule, PictureVariantSizeAndCaption) {
  const BackgroundCase c = GetParam();
  BenchGame g(c.width, c.height, c.processors);
  BackgroundImage* bg = NewObject<BackgroundImage>("Bench: Background");
  bg->Set(c.type, c.caption, true);
  g.bench->AddChild(bg, 0, true);
  TavSprite* picture = bg->mcBackground;  // built at once
  if (c.file.empty()) {
    EXPECT_EQ(picture, nullptr);
    EXPECT_EQ(bg->lblCaption.Get(), nullptr);
    return;
  }
  ASSERT_NE(picture, nullptr);
  const std::string lowRes = c.factor == 2 ? "LowRes" : "";
  std::string caption;
  if (c.file == "numbered") {
    auto it = std::find_if(kLandmarks.begin(), kLandmarks.end(),
                           [&](const auto& l) { return bg->sFullFilename == l.first + lowRes; });
    ASSERT_NE(it, kLandmarks.end()) << bg->sFullFilename;
    caption = it->second;
  } else {
    EXPECT_EQ(bg->sFullFilename, c.file + lowRes);
  }
  EXPECT_EQ(picture->GameObject()->Name(), "BackgroundImage: " + bg->sFullFilename);
  EXPECT_FLOAT_EQ(bg->fScaleFactorBackground, c.factor);
  EXPECT_FLOAT_EQ(picture->ScaleFactor, c.factor);
  EXPECT_FLOAT_EQ(picture->RealHeight * c.factor, bg->fImageHeight);  // the texture is that variant
  EXPECT_NEAR(picture->CurrHeight(), static_cast<float>(c.height), 0.01f);
  EXPECT_NEAR(picture->CurrX, global::X(50), 1e-3);
  EXPECT_NEAR(picture->CurrY, global::Y(50), 1e-3);
  const float unsqueezed = bg->fImageWidth * c.height / bg->fImageHeight;
  EXPECT_NEAR(picture->CurrWidth(), c.squeezed ? global::GameWidth() : unsqueezed, 0.01f);
  TavText* text = bg->lblCaption;
  EXPECT_EQ(text != nullptr, !caption.empty() && c.caption);
  if (text && c.caption) {
    EXPECT_EQ(text->GetText(), caption);
    EXPECT_EQ(text->CurrentFont(), "Arialdata");
    EXPECT_NEAR(text->CurrScale, global::GameWidth() / 768 * 0.34f, 1e-5);
    EXPECT_NEAR(text->CurrY, static_cast<float>(c.height), 1e-3);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Devices, BackgroundRule,
    ::testing::Values(BackgroundCase{768, 1024, 1, "Stack Game", true, "numbered", 2, false},   // one processor
                      BackgroundCase{768, 1024, 8, "Stack Game", true, "numbered", 1, false},
                      BackgroundCase{480, 640, 8, "My States", true, "numbered", 2, false},     // 768 > 640
                      BackgroundCase{1366, 768, 8, "Main Menu", false, "BackgroundMountRushmore", 1, false},  // 768 = 768
                      BackgroundCase{1366, 767, 8, "Learn", true, "BackgroundButte", 2, false},
                      BackgroundCase{768, 1024, 1, "Wood", true, "BackgroundWood", 1, false},    // never half size
                      BackgroundCase{480, 640, 1, "Puzzler", false, "BackgroundWood", 1, false},
                      BackgroundCase{768, 1024, 8, "Capital Drop", true, "BackgroundGatewayArch", 1, false},
                      BackgroundCase{768, 1024, 8, "Quen Splash", false, "QuenSplash", 1, false},
                      BackgroundCase{1080, 2340, 8, "Quen Splash", false, "QuenSplash", 1, true},
                      BackgroundCase{1080, 2340, 8, "Flashcards", false, "BackgroundManhattanBridge", 1, false},
                      BackgroundCase{768, 1024, 8, "Nowhere", true, "", 1, false}));

TEST(BackgroundSteps, WithoutInstantThePictureAndThenTheCaptionArriveOnLaterFrames) {
  BenchGame g;
  BackgroundImage* bg = NewObject<BackgroundImage>("Bench: Background");
  bg->Set("Stack Game", true, false);
  g.bench->AddChild(bg, 0, true);
  EXPECT_EQ(bg->mcBackground.Get(), nullptr);
  int frames = 0;
  while (!bg->mcBackground && frames < 10) {
    g.game.Step();
    ++frames;
  }
  EXPECT_LE(frames, 2);  // 0.02 s
  EXPECT_EQ(bg->lblCaption.Get(), nullptr);
  g.game.Step(3);
  EXPECT_NE(bg->lblCaption.Get(), nullptr);
  EXPECT_EQ(bg->Command("sound", "Popup", "", "", ""), "");
  EXPECT_EQ(Count(g.bench->heard, "sound:Popup"), 0);  // a background handles only its steps
}

// ---------------------------------------------------------------- logo

struct LogoCase {
  int width, height;
  float share;
};

void PrintTo(const LogoCase& c, std::ostream* os) { *os << c.width << "x" << c.height << " at " << c.share; }

class LogoSize : public ::testing::TestWithParam<LogoCase> {};

TEST_P(LogoSize, TakesItsShareOfTheScreenHeightKeepingItsShape) {
  const LogoCase c = GetParam();
  BenchGame g(c.width, c.height);
  Logo* logo = NewObject<Logo>("Bench: Logo");
  logo->Set(g.bench, c.share);
  g.bench->AddChild(logo, 10, true);
  logo->SetXY(global::X(50), global::Y(70));
  g.game.Step();
  EXPECT_EQ(logo->name, "ZRV Logo");
  TavSprite* picture = logo->mcLogo;
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->GameObject()->Name(), "Logo: Logo");
  EXPECT_NEAR(logo->FullHeight(), 303, 0.01f);
  EXPECT_NEAR(logo->CurrHeight(), c.share * c.height, 0.01f);
  EXPECT_NEAR(logo->CurrWidth(), c.share * c.height * 470 / 303, 0.01f);
  // What the sizes say is what is drawn.
  const Box box = SpriteBox(picture, logo->CurrScaleX, logo->CurrScaleY);
  const platform::Vec3 s = picture->PictureObject()->LossyScale();
  const float ptu = global::PixelsToUnits();
  EXPECT_NEAR(picture->RealWidth * s.x / 100 * ptu, box.Width(), 0.05f);
  EXPECT_NEAR(picture->RealHeight * s.y / 100 * ptu, box.Height(), 0.05f);
  EXPECT_NE(logo->Command("RandomNumber", "2", "2", "", ""), "");
  EXPECT_EQ(logo->Command("sound", "Boing", "", "", ""), "");
  EXPECT_EQ(Count(g.bench->heard, "sound:Boing"), 1);
  EXPECT_EQ(logo->Command("TargetCompleted", "Any", "", "", ""), "");
}

INSTANTIATE_TEST_SUITE_P(Screens, LogoSize,
                         ::testing::Values(LogoCase{768, 1024, 0.3f}, LogoCase{1080, 2340, 0.3f},
                                           LogoCase{1536, 2048, 0.2f}, LogoCase{600, 700, 0.3f}));

}  // namespace

// ---------------------------------------------------------------- gallery

namespace {

struct GalleryButton {
  int type;
  const char* caption;
  bool profile;
};

// One button of every type with a caption the game gives that type.
const GalleryButton kGalleryButtons[] = {
    {1, "Alexandra", true},         {2, "Don't Show Again", false}, {3, "GUEST", true},
    {4, "Guest Row", false},        {5, "Play Game", false},        {6, "Select Player", false},
    {7, "Cancel", false},           {8, "Easy", false},             {9, "Drop It!", false},
    {10, "Warning", false},         {11, "Play Again", false},      {12, "Twelve", false},
    {13, "Thirteen", false},        {14, "Fourteen", false},        {15, "Fifteen", false},
    {16, "INFO", false},            {17, "EXIT", false},            {18, "Prev", false},
    {19, "Next", false},            {20, "Select Questions", false}, {21, "State Capitals", false},
    {22, "Tap North Carolina", false},
};

class Gallery {
 public:
  explicit Gallery(BenchGame& g) : g_(g), bench_(g.bench) {}

  // A small yellow label naming what is below it.
  void Label(const std::string& text, float x, float y) {
    TavText* t = NewObject<TavText>("Gallery: Label " + text);
    t->DropShadow(true);
    t->Set(bench_, "Arial", text, "left", "bottom", 100);
    bench_->AddChild(t, 30, true);
    t->SetScale(0.26f * global::ScreenScale());
    t->SetColor(1, 0.9f, 0.2f);
    t->SetXY(x, y);
  }

  // The buttons of types first..last, flowed in rows from the top down at the screen's scale
  // (as the screens size them), over a background; a disabled one closes the second page.
  void Buttons(int first, int last, const std::string& background) {
    Background(background);
    const float k = global::ScreenScale(), gw = global::GameWidth();
    const float margin = 14 * k, gapX = 14 * k, gapY = 34 * k;
    float x = margin, rowTop = global::Y(100) - 40 * k, rowHeight = 0;
    auto place = [&](Button* b, const std::string& label) {
      bench_->AddChild(b, 10, true);
      b->SetScale(k);
      // The screens size the wide plates to at most 0.9 of the game width.
      if (b->CurrWidth() > 0.9f * gw) b->SetWidth(0.9f * gw, true);
      const float w = std::max(b->CurrWidth(), 150 * k), h = b->CurrHeight();
      if (x + w > gw - margin) {
        x = margin;
        rowTop -= rowHeight + gapY;
        rowHeight = 0;
      }
      b->SetXY(x + b->CurrWidth() * 0.5f, rowTop - h * 0.5f);
      Label(label, x, rowTop + 4 * k);
      x += w + gapX;
      rowHeight = std::max(rowHeight, h);
      buttons.push_back(b);
    };
    for (const GalleryButton& gb : kGalleryButtons) {
      if (gb.type < first || gb.type > last) continue;
      Button* b = NewObject<Button>("Gallery: Button " + std::to_string(gb.type));
      if (gb.profile) b->IsProfile();
      b->Set(bench_, gb.caption, gb.type);
      place(b, "type " + std::to_string(gb.type) + (b->mcButton ? "" : ": no picture"));
    }
    if (last == 22) {
      Button* off = NewObject<Button>("Gallery: Button disabled");
      off->Set(bench_, "Disabled", 5);
      off->Disable();
      place(off, "type 5 disabled");
      off->SetAlpha(off->CurrAlpha);
    }
    g_.game.Step(2);
  }

  // Every page header stacked down the screen, and the logo under them, on wood.
  void Headers() {
    Background("Wood");
    struct H {
      const char* title;
      bool isShort;
    };
    const H headers[] = {{"Choose Your Profile", false}, {"Flash Cards", true}, {"Jonathan's States", true},
                         {"Map It", false},              {"Pile Up", false},   {"Puzzler", false},
                         {"Capital Drop", false}};
    const float k = global::ScreenScale();
    float drop = 0;
    for (const H& h : headers) {
      PageHeader* p = NewObject<PageHeader>(std::string("Gallery: Header ") + h.title);
      p->Set(h.title, h.isShort);
      bench_->AddChild(p, 10, true);
      p->SetXY(0, -drop);
      drop += p->CurrHeight() + 14 * k;
      headersMade.push_back(p);
    }
    Logo* logo = NewObject<Logo>("Gallery: Logo");
    logo->Set(bench_, 0.2f);
    bench_->AddChild(logo, 10, true);
    logo->SetXY(global::X(50), global::Y(100) - drop - logo->CurrHeight() * 0.5f - 6 * k);
    g_.game.Step(2);
  }

  // A popup "Easy|Med|Hard" over a captioned background.
  Popup* PopupPage() {
    Background("My States");
    Popup* popup = NewObject<Popup>("Gallery: Popup");
    popup->Set(bench_, "Easy|Med|Hard", true);
    bench_->AddChild(popup, 50, true);
    popup->SetXY(global::X(50), global::Y(50));
    popup->Delegate = bench_;
    g_.game.StepUntil([&] { return std::find(bench_->heard.begin(), bench_->heard.end(), "Popup-Fadeup:") != bench_->heard.end(); }, 120);
    g_.game.Step();
    return popup;
  }

  // The splash picture, squeezed across on screens narrower than 3:4.
  void Splash() {
    Background("Quen Splash");
    g_.game.Step(2);
  }

  void Clear() {
    bench_->RemoveAllChildren(true);
    buttons.clear();
    headersMade.clear();
    backgrounds.clear();
    g_.game.Step(2);
  }

  std::vector<Button*> buttons;
  std::vector<PageHeader*> headersMade;
  std::vector<BackgroundImage*> backgrounds;

 private:
  void Background(const std::string& type) {
    BackgroundImage* bg = NewObject<BackgroundImage>("Gallery: Background");
    bg->Set(type, true, true);
    bench_->AddChild(bg, 0, true);
    backgrounds.push_back(bg);
  }
  BenchGame& g_;
  WidgetBench* bench_;
};

std::filesystem::path GalleryFolder() {
  std::filesystem::path p = std::filesystem::path(FIFTYUP_TEST_TOOL_DIR) / "widget-gallery";
  std::filesystem::create_directories(p);
  return p;
}

class WidgetGallery : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(WidgetGallery, EveryWidgetOnScreenWithCaptionsInsideTheirPlates) {
  const auto [w, h] = GetParam();
  BenchGame g(w, h);
  ASSERT_NE(g.bench, nullptr);
  Gallery gallery(g);
  const std::string size = std::to_string(w) + "x" + std::to_string(h);
  const std::filesystem::path folder = GalleryFolder();

  const float gw = global::GameWidth();
  for (int page = 0; page < 2; ++page) {
    gallery.Buttons(page == 0 ? 1 : 10, page == 0 ? 9 : 22, page == 0 ? "Stack Game" : "Learn");
    EXPECT_TRUE(g.game.Engine().SaveScreenshot((folder / ("buttons" + std::to_string(page + 1) + "-" + size + ".png")).string()));
    for (Button* b : gallery.buttons) {
      TavSprite* plate = b->mcButton;
      TavText* caption = b->lblText;
      const std::string what = b->name;
      if (!plate) {
        EXPECT_EQ(caption, nullptr) << what;
        continue;
      }
      const Box box = SpriteBox(plate, b->CurrScaleX, b->CurrScaleY);
      EXPECT_GE(box.left, -0.5f) << what;
      EXPECT_LE(box.right, gw + 0.5f) << what;
      if (!caption) continue;
      // The caption lies inside its plate, centred on it (profile rows: starting a quarter of
      // the plate in from its centre, to leave room for the player's state on the left).
      const Box text = TextBox(caption);
      EXPECT_GT(text.left, box.left) << what;
      EXPECT_LT(text.right, box.right) << what;
      EXPECT_GT(text.bottom, box.bottom) << what;
      EXPECT_LT(text.top, box.top) << what;
      EXPECT_NEAR(text.CentreY(), box.CentreY(), 1) << what;
      if (b->name.find("Alexandra") != std::string::npos || b->name.find("GUEST") != std::string::npos)
        EXPECT_NEAR(text.left, box.CentreX() - box.Width() / 4, 1) << what;
      else
        EXPECT_NEAR(text.CentreX(), box.CentreX(), 1) << what;
    }
    gallery.Clear();
  }

  gallery.Headers();
  EXPECT_TRUE(g.game.Engine().SaveScreenshot((folder / ("headers-" + size + ".png")).string()));
  for (PageHeader* p : gallery.headersMade) {
    const Box banner = SpriteBox(p->mcPageHeader);
    EXPECT_GE(banner.left, -0.5f) << p->GameObject()->Name();
    EXPECT_LE(banner.right, gw + 0.5f) << p->GameObject()->Name();
    if (TavText* title = p->lblHeader) {
      const Box text = TextBox(title);
      EXPECT_GT(text.left, banner.left + 0.1f * banner.Width()) << p->GameObject()->Name();
      EXPECT_LT(text.right, banner.right - 0.1f * banner.Width()) << p->GameObject()->Name();
      EXPECT_NEAR(text.CentreX(), banner.CentreX(), 1) << p->GameObject()->Name();
      EXPECT_NEAR(text.CentreY(), banner.CentreY(), 1) << p->GameObject()->Name();
    }
  }
  gallery.Clear();
  Popup* popup = gallery.PopupPage();
  EXPECT_TRUE(g.game.Engine().SaveScreenshot((folder / ("popup-" + size + ".png")).string()));
  ASSERT_EQ(popup->NumButtons, 3);
  for (int i = 0; i < popup->NumButtons; ++i) {
    Button* b = popup->aryButtons[static_cast<std::size_t>(i)];
    const Box box = SpriteBox(b->mcButton, b->CurrScaleX, b->CurrScaleY);
    EXPECT_GE(box.left, -0.5f) << i;
    EXPECT_LE(box.right, gw + 0.5f) << i;
    const Box text = TextBox(b->lblText);
    EXPECT_GT(text.left, box.left) << i;
    EXPECT_LT(text.right, box.right) << i;
    EXPECT_NEAR(text.CentreX(), box.CentreX(), 1) << i;
  }
  ASSERT_FALSE(gallery.backgrounds.empty());
  TavText* caption = gallery.backgrounds.front()->lblCaption;
  ASSERT_NE(caption, nullptr);
  const Box captionBox = TextBox(caption);
  EXPECT_GT(captionBox.left, 0);
  EXPECT_LT(captionBox.right, gw);
  EXPECT_NEAR(captionBox.top, static_cast<float>(h), 1);
  gallery.Clear();
  gallery.Splash();
  EXPECT_TRUE(g.game.Engine().SaveScreenshot((folder / ("splash-" + size + ".png")).string()));
  const Box splash = SpriteBox(gallery.backgrounds.front()->mcBackground);
  EXPECT_NEAR(splash.left, 0, 0.5f);
  EXPECT_NEAR(splash.right, gw, 0.5f);
  EXPECT_NEAR(splash.Height(), static_cast<float>(h), 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Screens, WidgetGallery,
                         ::testing::Values(std::pair{768, 1024}, std::pair{1080, 2340}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
