// SPDX-License-Identifier: GPL-3.0-or-later
// The talking state in the running game, in the popups that ask the player something: the
// player's own state (a random one for the guest or when nobody plays) says the question in
// its bubble, the sentence sits inside the bubble's body, the tail points at the mouth, and
// the answer buttons stand in a row under the bubble inside the game area, on tablets and
// phones. Every case is saved as a screenshot.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/TalkingState.h"
#include "framework/TavSprite.h"
#include "framework/TavText.h"
#include "framework/global.h"
#include "platform/SceneObject.h"
#include "platform/TextMesh.h"
#include "shell/BackgroundImage.h"
#include "shell/Button.h"
#include "shell/Main.h"
#include "shell/Popup.h"
#include "support/GameHarness.h"
#include "support/LayoutProbe.h"

namespace {

// A screen that remembers every command reaching it and passes it on to the driver.
class TalkBench : public GameScreen {
 public:
  std::vector<std::string> heard;
  void Set(TavObject* pParent, const std::string&, const std::string&, TavPhysics*) override { Parent = pParent; }
  std::string Command(const std::string& c, const std::string& p1, const std::string& p2, const std::string& p3,
                      const std::string& p4) override {
    heard.push_back(p1.empty() ? c : c + ":" + p1);
    if (c == "TargetCompleted") return "";
    TavObject* p = Parent;
    return p ? p->Command(c, p1, p2, p3, p4) : "";
  }
  const char* ClassName() const override { return "TalkBench"; }
};

class TalkGame {
 public:
  TalkGame(int w, int h) : game(Options(w, h)) {
    game.Step();
    game.Driver()->Command("NewScreen", "Talk Bench", "next", "", "");
    game.StepUntil([&] { return !game.Driver()->Transitioning; }, 120);
    bench = dynamic_cast<TalkBench*>(game.Driver()->CurrentScreen.Get());
  }
  static HarnessOptions Options(int w, int h) {
    Main::RegisterScreen({"Talk Bench", "Main: Talk Bench", Main::Music::Unchanged,
                          [](const std::string& objectName) -> GameScreen* { return NewObject<TalkBench>(objectName); }});
    HarnessOptions o;
    o.width = w;
    o.height = h;
    return o;
  }
  // A player of the given profile number whose state is stateID (0: none chosen).
  void Player(int profile, int stateID) {
    Main* d = game.Driver();
    d->Command("SetCurrentProfile", std::to_string(profile), "", "", "");
    if (profile > 0 && stateID > 0) d->Command("SetPlayerState", std::to_string(stateID), "", "", "");
  }
  // A popup in the middle of the screen, as the games open them, over a background.
  Popup* OpenPopup(const std::string& buttons, const std::string& sentence) {
    // Added first: a child keeps its place in the world when it is added, and the bench
    // already stands beside the letterbox bar.
    BackgroundImage* bg = NewObject<BackgroundImage>("Bench: Background");
    bench->AddChild(bg, 0, true);
    bg->SetXY(0, 0);
    bg->Set("Stack Game", false, true);
    bench->heard.clear();
    Popup* popup = NewObject<Popup>("Bench: Popup");
    popup->Set(bench, buttons, true);
    bench->AddChild(popup, 150, true);
    popup->SetXY(global::X(50), global::Y(50));
    popup->Delegate = bench;
    if (!sentence.empty()) popup->AddSpeech(sentence);
    game.StepUntil([&] { return std::count(bench->heard.begin(), bench->heard.end(), "Popup-Fadeup") > 0; }, 120);
    game.Step(2);
    return popup;
  }

  GameHarness game;
  TalkBench* bench = nullptr;
};

// ---------------------------------------------------------------- geometry, in screen pixels

struct Box {
  float left = 0, bottom = 0, right = 0, top = 0;
  float Width() const { return right - left; }
  float Height() const { return top - bottom; }
  float CentreX() const { return (left + right) * 0.5f; }
};

Box TextBox(TavText* t) {
  const platform::Rect b = t->lblText->Bounds();
  const platform::SceneObject* so = t->TextObject();
  const platform::Vec3 s = so->LossyScale(), p = so->WorldPosition();
  const float ptu = global::PixelsToUnits();
  return {(p.x + b.x * s.x) * ptu, (p.y + b.y * s.y) * ptu, (p.x + (b.x + b.w) * s.x) * ptu,
          (p.y + (b.y + b.h) * s.y) * ptu};
}

// A picture with its pivot at the given fractions, unturned, inside unscaled holders.
Box SpriteBox(TavSprite* s, float scaleX = 1, float scaleY = 1) {
  const float w = s->CurrWidth() * scaleX, h = s->CurrHeight() * scaleY;
  const platform::Vec3 p = s->GameObject()->WorldPosition();
  const float ptu = global::PixelsToUnits();
  const float x = p.x * ptu - w * s->OffsetX, y = p.y * ptu - h * s->OffsetY;
  return {x, y, x + w, y + h};
}

platform::Vec2 World(TavObject* o) {
  const platform::Vec3 p = o->GameObject()->WorldPosition();
  const float ptu = global::PixelsToUnits();
  return {p.x * ptu, p.y * ptu};
}

// The bubble picture (488 x 236 at 1x) has its tail tip at (1, 137) from the top left and its
// rounded body from x 52 to 485 and y 6 to 225.
constexpr float kPictureW = 488, kPictureH = 236;
Box BodyOf(const Box& picture) {
  const float sx = picture.Width() / kPictureW, sy = picture.Height() / kPictureH;
  return {picture.left + 52 * sx, picture.top - 225 * sy, picture.left + 485 * sx, picture.top - 6 * sy};
}
platform::Vec2 TailTipOf(const Box& picture) {
  return {picture.left + 1 * picture.Width() / kPictureW, picture.top - 137 * picture.Height() / kPictureH};
}

bool Overlap(const Box& a, const Box& b) {
  return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

std::filesystem::path ShotFolder() { return GalleryFolder("talking-state"); }

// ---------------------------------------------------------------- the popup's talking state

struct PopupCase {
  int width, height;
  int stateID;
  const char* kind;
  std::string sentence;
  std::string buttons = "Yes|No";
};

void PrintTo(const PopupCase& c, std::ostream* os) {
  *os << c.width << "x" << c.height << " state " << c.stateID << " " << c.kind << " " << c.buttons;
}

class PopupTalks : public ::testing::TestWithParam<PopupCase> {};

TEST_P(PopupTalks, TheSentenceFitsTheBubbleTheTailPointsAtTheMouthAndTheButtonsStandUnderIt) {
  const PopupCase c = GetParam();
  TalkGame g(c.width, c.height);
  ASSERT_NE(g.bench, nullptr);
  g.Player(2, c.stateID);
  Popup* popup = g.OpenPopup(c.buttons, c.sentence);
  const std::string shot = std::to_string(c.width) + "x" + std::to_string(c.height) + "-" + c.kind + "-" +
                           std::to_string(c.stateID) + ".png";
  EXPECT_TRUE(g.game.Engine().SaveScreenshot((ShotFolder() / shot).string()));

  TalkingState* ts = popup->mcTalkingState;
  ASSERT_NE(ts, nullptr);
  EXPECT_EQ(ts->GameObject()->Name(), "Popup: TalkingState");
  EXPECT_FLOAT_EQ(ts->CurrX, 0);
  EXPECT_FLOAT_EQ(ts->CurrY, global::Conv(50));
  ::State* state = ts->mcPlayersState;
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->StateID, c.stateID);
  EXPECT_EQ(ts->lblSpeech->GetText(), c.sentence);
  EXPECT_FLOAT_EQ(ts->lblSpeech->RealAlpha(), 1);

  const float gw = global::GameWidth(), lb = global::LetterBoxWidth(), u = ts->fUnit;
  const Box bubble = SpriteBox(ts->mcSpeechBubble);
  const Box body = BodyOf(bubble);
  const Box character = SpriteBox(state->mcBody, state->CurrScaleX, state->CurrScaleY);
  const std::string what = shot;

  // Everything stands inside the game area.
  for (const Box& b : {bubble, character}) {
    EXPECT_GE(b.left, lb - 0.5f) << what;
    EXPECT_LE(b.right, lb + gw + 0.5f) << what;
  }
  // The sentence lies inside the bubble's rounded body, clear of its outline.
  const Box text = TextBox(ts->lblSpeech);
  const float margin = 10 * u;
  EXPECT_GT(text.left, body.left + margin) << what;
  EXPECT_LT(text.right, body.right - margin) << what;
  EXPECT_GT(text.bottom, body.bottom + margin) << what;
  EXPECT_LT(text.top, body.top - margin) << what;
  // The character is never hidden behind its bubble: a wide state (Tennessee, Alaska) reaches
  // past its mouth into the bubble, and there it is drawn in front.
  {
    const std::vector<layout::Part> parts = layout::VisibleParts(g.game.Engine());
    int bubbleOrder = -1;
    for (const layout::Part& p : parts)
      if (p.object == ts->mcSpeechBubble.Get()) bubbleOrder = p.order;
    ASSERT_GE(bubbleOrder, 0) << what;
    for (const layout::Part& p : parts) {
      if (layout::Within(p.object, state) && !layout::Intersection(p.rect, parts[bubbleOrder].rect).Empty()) {
        EXPECT_GT(p.order, bubbleOrder) << what << " " << p.name;
      }
    }
  }
  // The tail's tip is just beside the mouth, at its height, and the character left of it.
  const platform::Vec2 tip = TailTipOf(bubble), mouth = World(state->mcMouth);
  EXPECT_GT(tip.x, mouth.x) << what;
  EXPECT_LT(tip.x - mouth.x, 20 * u) << what;
  EXPECT_NEAR(tip.y, mouth.y, 4 * u) << what;
  EXPECT_LT(character.left, bubble.left) << what;

  // The buttons: in one row 18 screen-scaled pixels under the bubble, a gap's room inside the game area,
  // under the bubble's body, clear of the character.
  const float k = global::ScreenScale();
  ASSERT_EQ(popup->NumButtons, global::ListSize(c.buttons, "|"));
  float rowLeft = 1e9f, rowRight = -1e9f;
  for (int i = 0; i < popup->NumButtons; ++i) {
    Button* b = popup->aryButtons[static_cast<std::size_t>(i)];
    const Box plate = SpriteBox(b->mcButton, b->CurrScaleX, b->CurrScaleY);
    EXPECT_NEAR(plate.top, bubble.bottom - 18 * k, 0.5f) << what << " button " << i;
    EXPECT_LT(plate.top, body.bottom) << what;
    EXPECT_GE(plate.left, lb + 18 * k - 0.5f) << what << " button " << i;
    EXPECT_LE(plate.right, lb + gw - 18 * k + 0.5f) << what << " button " << i;
    EXPECT_GE(plate.bottom, 0) << what;
    EXPECT_FALSE(Overlap(plate, character)) << what << " button " << i;
    rowLeft = std::min(rowLeft, plate.left);
    rowRight = std::max(rowRight, plate.right);
  }
  const float rowCentre = (rowLeft + rowRight) / 2;
  EXPECT_GT(rowCentre, body.left) << what;
  EXPECT_LT(rowCentre, body.right) << what;
  if (rowRight < lb + gw - 18 * k - 0.5f && rowLeft > lb + 18 * k + 0.5f) {
    EXPECT_NEAR(rowCentre, World(ts).x + ts->BubbleX(), 0.5f) << what;
  }
}

const std::string kShort = "Do you want to exit the game?";
const std::string kLong = "Oh no! The states piled up too high. Play again?";
const std::string kLongest = "Are you sure you want to delete ALEXANDRA? All of her states and her scores will be gone.";

// 44 Utah, 5 California (tall), 2 Alaska (wide), 39 Rhode Island (tiny), 22 Michigan, 9 Florida,
// 42 Tennessee (wide and thin, its mouth in the middle).
INSTANTIATE_TEST_SUITE_P(
    Screens, PopupTalks,
    ::testing::Values(PopupCase{768, 1024, 44, "short", kShort}, PopupCase{768, 1024, 5, "long", kLong},
                      PopupCase{768, 1024, 2, "longest", kLongest}, PopupCase{768, 1024, 39, "short", kShort},
                      PopupCase{768, 1024, 9, "difficulty", "Select your difficulty level for Pile Up.",
                                "Easy|Med|Hard"},
                      PopupCase{480, 800, 22, "short", kShort}, PopupCase{480, 800, 2, "long", kLong},
                      PopupCase{480, 800, 5, "difficulty", "Select your difficulty level for Capital Drop.",
                                "Easy|Med|Hard"},
                      PopupCase{1080, 2340, 22, "short", kShort}, PopupCase{1080, 2340, 5, "long", kLong},
                      PopupCase{1080, 2340, 2, "longest", kLongest},
                      PopupCase{1800, 2000, 9, "long", kLong},   // letterboxed
                      PopupCase{1366, 768, 44, "short", kShort},  // letterboxed, short screen
                      PopupCase{768, 1024, 42, "short", kShort},
                      PopupCase{1080, 2340, 42, "difficulty", "Select your difficulty level for Pile Up.",
                                "Easy|Med|Hard"},
                      PopupCase{1366, 768, 42, "long", kLong}));  // letterboxed

// ---------------------------------------------------------------- whose state

struct ChoiceCase {
  const char* name;
  int profile;    // 1..6 a player, 0 the guest, -1 nobody
  int stateID;    // the player's state, 0 none chosen
};

class PopupState : public ::testing::TestWithParam<ChoiceCase> {};

// The popup asks the driver for the current profile and then for that profile's state; a
// player with a state sees it, anyone else a random state.
TEST_P(PopupState, ThePlayersOwnStateOrARandomOne) {
  const ChoiceCase c = GetParam();
  TalkGame g(768, 1024);
  g.Player(c.profile, c.stateID);
  std::vector<int> shown;
  for (int i = 0; i < 6; ++i) {
    Popup* popup = g.OpenPopup("Yes|No", kShort);
    const auto& heard = g.bench->heard;
    const auto asked = std::find(heard.begin(), heard.end(), "GetCurrentProfile");
    ASSERT_NE(asked, heard.end());
    ASSERT_NE(asked + 1, heard.end());
    EXPECT_EQ(*(asked + 1), "StateFromProfileNumber:" + std::to_string(c.profile));
    TalkingState* ts = popup->mcTalkingState;
    ASSERT_NE(ts, nullptr);
    shown.push_back(ts->mcPlayersState->StateID);
    g.bench->RemoveAllChildren(true);
    g.game.Step(2);
  }
  for (int id : shown) {
    if (c.stateID > 0) {
      EXPECT_EQ(id, c.stateID);
    }
    EXPECT_GE(id, 1);
    EXPECT_LE(id, 50);
  }
  if (c.stateID == 0) {
    std::sort(shown.begin(), shown.end());
    EXPECT_GT(std::unique(shown.begin(), shown.end()) - shown.begin(), 1) << "always the same state";
  }
}

INSTANTIATE_TEST_SUITE_P(Players, PopupState,
                         ::testing::Values(ChoiceCase{"PlayerWithAState", 3, 22}, ChoiceCase{"AnotherPlayer", 6, 50},
                                           ChoiceCase{"PlayerWithoutAState", 4, 0}, ChoiceCase{"Guest", 0, 0},
                                           ChoiceCase{"Nobody", -1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- fading and talking

// A popup fading up brings its talking state with it; the state's mouth talks while the
// question is new; a second sentence starts the cycle; a tap on the character is no answer.
TEST(PopupTalking, FadesUpWithThePopupTalksAndCyclesItsSentences) {
  TalkGame g(768, 1024);
  g.Player(1, 9);
  g.bench->heard.clear();
  Popup* popup = NewObject<Popup>("Bench: Popup");
  popup->Set(g.bench, "Yes|No", true);
  g.bench->AddChild(popup, 150, true);
  popup->SetXY(global::X(50), global::Y(50));
  popup->Delegate = g.bench;
  popup->AddSpeech(kShort);
  TalkingState* ts = popup->mcTalkingState;
  ASSERT_NE(ts, nullptr);
  EXPECT_FLOAT_EQ(ts->lblSpeech->RealAlpha(), 0);
  EXPECT_FLOAT_EQ(ts->mcSpeechBubble->RealAlpha(), 0);
  g.game.Step(15);
  EXPECT_GT(ts->lblSpeech->RealAlpha(), 0.3f);
  EXPECT_LT(ts->lblSpeech->RealAlpha(), 0.7f);
  EXPECT_TRUE(ts->fTalkTime > 0);
  g.game.Step(30);
  EXPECT_FLOAT_EQ(ts->lblSpeech->RealAlpha(), 1);

  // A tap on the character and the bubble answers nothing.
  const platform::Vec2 at = World(ts->mcPlayersState);
  const float lb = global::LetterBoxWidth();
  popup->TouchEvent(0, 1, at.x - lb, at.y);
  popup->TouchEvent(0, 3, at.x - lb, at.y);
  EXPECT_FALSE(popup->PlayerClickedButton);
  g.game.Step(120);
  EXPECT_FALSE(ts->MouthShut());
  EXPECT_EQ(ts->fTalkTime, 0);

  popup->AddSpeech("Tap Yes or No.");
  EXPECT_TRUE(ts->EnterFrameActive);
  EXPECT_EQ(ts->CurrentSpeech(), kShort + "|Tap Yes or No.");
}

}  // namespace
