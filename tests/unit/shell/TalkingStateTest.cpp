// SPDX-License-Identifier: GPL-3.0-or-later
// The talking state on its own: character and bubble side by side around its position on
// every kind of screen, the bubble's tail at the mouth, the sentences shown one after another
// with their fades, the mouth that moves while a sentence is new and is still after it, the
// state it shows, and what it passes up the tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "shell/TalkingState.h"
#include "framework/global.h"
#include "unit/physics/PhysicsTestWorld.h"

namespace {

using physics_test::DriverStandIn;

constexpr float kFrame = 1.0f / 60;

// The stand-in driver and a talking state on it, on a screen of the given size.
class Talk {
 public:
  explicit Talk(int w = 768, int h = 1024, int stateID = 6) : game(Options(w, h)) {
    driver = NewObject<DriverStandIn>("Stand-in: Main");
    driver->Build();
    talking = NewObject<TalkingState>("Test: TalkingState");
    talking->Set(driver, stateID);
    driver->AddChild(talking, 10, true);
    talking->SetXY(global::X(50), global::Y(40));
  }
  static HarnessOptions Options(int w, int h) {
    HarnessOptions o = HarnessOptions::EngineOnly();
    o.width = w;
    o.height = h;
    return o;
  }
  ::State* Character() const { return talking->mcPlayersState; }
  TavSprite* Bubble() const { return talking->mcSpeechBubble; }
  TavText* Text() const { return talking->lblSpeech; }
  Mouth* TheMouth() const { return Character()->mcMouth; }
  // Whether the state's own mouth is squashed shut, and whether the worried O shows.
  bool MouthShutNow() const {
    TavSprite* lips = TheMouth()->mcMouth;
    return lips->CurrScaleY < 0.99f * lips->CurrScaleX;
  }
  bool OShowing() const {
    TavSprite* o = TheMouth()->mcMouthWorried;
    return o->CurrVisible;
  }
  bool MouthShowing() const {
    TavSprite* m = TheMouth()->mcMouth;
    return m->CurrVisible;
  }
  void Seconds(float s) { game.Step(static_cast<int>(std::lround(s / kFrame))); }

  GameHarness game;
  DriverStandIn* driver = nullptr;
  TalkingState* talking = nullptr;
};

// ---------------------------------------------------------------- layout

struct LayoutCase {
  int width, height;
  int stateID;
  bool narrow;  // the game area is too narrow for the sizes of a 3:4 screen
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.width << "x" << c.height << " state " << c.stateID; }

class TalkingStateLayout : public ::testing::TestWithParam<LayoutCase> {};

// The character fits a 230 x 132 box, the bubble is 1.1 x 488 wide, its tail starts 14 beyond
// the mouth and its middle is 20 above it (all in design pixels); the pair is centred on the
// talking state's position and fits across the game area standing in its middle. Where the
// game area is narrower than three quarters of the screen height would give it, everything
// shrinks in proportion until the pair takes 96 % of the width.
TEST_P(TalkingStateLayout, CharacterAndBubbleSideBySideAroundThePosition) {
  const LayoutCase c = GetParam();
  Talk t(c.width, c.height, c.stateID);
  TalkingState* ts = t.talking;
  ::State* state = t.Character();
  TavSprite* bubble = t.Bubble();
  ASSERT_NE(state, nullptr);
  ASSERT_NE(bubble, nullptr);
  ASSERT_GT(bubble->RealWidth, 0);
  EXPECT_EQ(state->GameObject()->Name(), "TalkingState: State");
  EXPECT_EQ(t.Text()->GameObject()->Name(), "TalkingState: Speech");
  EXPECT_EQ(state->StateID, c.stateID);
  ASSERT_NE(state->mcMouth.Get(), nullptr);

  const float s = global::ScreenScale(), u = ts->fUnit;
  if (c.narrow) {
    EXPECT_LT(u, s);
    EXPECT_NEAR(ts->CurrWidth(), 0.96f * global::GameWidth(), 0.05f);
  } else {
    EXPECT_FLOAT_EQ(u, s);
  }
  const float fit = std::min(230 * u / state->FullWidth(), 132 * u / state->FullHeight());
  EXPECT_NEAR(state->CurrScale, fit, 1e-5);
  EXPECT_NEAR(bubble->CurrWidth(), 488 * 1.1f * u, 0.01f);
  EXPECT_NEAR(ts->fSpacing, 14 * u, 1e-4);

  // The tail starts at the mouth, the bubble's middle is 20 above it, the text 36 right of it.
  const float mouthX = state->CurrX + state->MouthX(), mouthY = state->CurrY + state->MouthY();
  EXPECT_NEAR(bubble->CurrX - bubble->CurrWidth() / 2, mouthX + ts->fSpacing, 0.01f);
  EXPECT_NEAR(bubble->CurrY, mouthY + 20 * u, 0.01f);
  EXPECT_NEAR(t.Text()->CurrX, bubble->CurrX + 36 * u, 0.01f);
  EXPECT_NEAR(t.Text()->CurrY, bubble->CurrY, 0.01f);
  EXPECT_NEAR(ts->BubbleX(), bubble->CurrX + 35 * u, 0.01f);
  EXPECT_FLOAT_EQ(ts->BubbleY(), bubble->CurrY);
  EXPECT_FLOAT_EQ(ts->CurrHeight(), bubble->CurrHeight());

  // Picture's left edge to the bubble's right edge is the talking state's width, centred on it.
  const float left = state->RealX() - state->CurrWidth() / 2;
  const float right = bubble->CurrX + bubble->CurrWidth() / 2;
  EXPECT_NEAR(right - left, ts->CurrWidth(), 0.01f);
  EXPECT_NEAR((left + right) / 2, ts->RealX() - ts->CurrX, 0.01f);
  // Standing in the middle of the game area, all of it is on the screen.
  EXPECT_GE(global::X(50) + left, -0.01f);
  EXPECT_LE(global::X(50) + right, global::X(100) + 0.01f);
  EXPECT_FLOAT_EQ(t.Text()->CurrScale, 0.48f * u);
}

// 6 Colorado (a wide box), 5 California (tall), 39 Rhode Island (tiny), 2 Alaska (wide, its
// mouth right of its anchor), 22 Michigan (odd anchor), 9 Florida.
INSTANTIATE_TEST_SUITE_P(
    Screens, TalkingStateLayout,
    ::testing::Values(LayoutCase{768, 1024, 6, false}, LayoutCase{768, 1024, 5, false},
                      LayoutCase{768, 1024, 39, false}, LayoutCase{768, 1024, 2, false},
                      LayoutCase{768, 1024, 22, false}, LayoutCase{768, 1024, 9, false},
                      LayoutCase{1366, 768, 2, false},   // letterboxed: the game area is 3:4
                      LayoutCase{1536, 2048, 9, false},  // a large tablet
                      LayoutCase{480, 800, 6, true}, LayoutCase{480, 800, 2, true},
                      LayoutCase{1080, 2340, 5, true}, LayoutCase{1080, 2340, 22, true},
                      LayoutCase{720, 1600, 39, true}));

// ---------------------------------------------------------------- the state shown

TEST(TalkingStateCharacter, NoStateMeansARandomOneAndAStateIDIsKept) {
  struct Case {
    int asked;
    bool random;
  } cases[] = {{0, true}, {-1, true}, {51, true}, {1, false}, {22, false}, {50, false}};
  for (const Case& c : cases) {
    Talk t(768, 1024, c.asked);
    const int shown = t.Character()->StateID;
    if (c.random) {
      EXPECT_GE(shown, 1) << c.asked;
      EXPECT_LE(shown, 50) << c.asked;
    } else {
      EXPECT_EQ(shown, c.asked);
    }
    EXPECT_FALSE(t.Character()->name.empty()) << c.asked;  // a real record, with its picture
    EXPECT_GT(t.Character()->CurrWidth(), 0) << c.asked;
  }
}

TEST(TalkingStateCharacter, PassesRecordsSoundsAndRandomNumbersUpAndIgnoresTheRest) {
  Talk t;
  TalkingState* ts = t.talking;
  EXPECT_EQ(ts->Command("StateData", "6", "capital", "", ""), "Denver");
  ts->Command("sound", "Chime", ".5", "", "");
  ASSERT_EQ(t.driver->SoundCount("Chime"), 1);
  EXPECT_EQ(t.driver->sounds.back().p2, ".5");
  EXPECT_EQ(ts->Command("ButtonClick", "Yes", "", "", ""), "");
  EXPECT_EQ(ts->TouchEvent(0, 1, ts->CurrX, ts->CurrY), "");
  EXPECT_FALSE(t.Character()->ShowingFunny);  // a tap on it is no tap on the character
}

// ---------------------------------------------------------------- sentences

// What the text shows and how opaque it is, frame by frame.
struct Frame {
  float time;
  std::string text;
  float alpha;
};

std::vector<Frame> Watch(Talk& t, float seconds) {
  std::vector<Frame> frames;
  const int n = static_cast<int>(std::lround(seconds / kFrame));
  for (int i = 1; i <= n; ++i) {
    t.game.Step();
    TavText* text = t.Text();
    frames.push_back({static_cast<float>(i) * kFrame, text->GetText(), text->CurrAlpha});
  }
  return frames;
}

// When the text first starts fading out, and when each new sentence appears.
float FirstFadeOut(const std::vector<Frame>& frames) {
  for (const Frame& f : frames)
    if (f.alpha < 0.999f) return f.time;
  return -1;
}

std::vector<std::pair<float, std::string>> Changes(const std::vector<Frame>& frames, const std::string& first) {
  std::vector<std::pair<float, std::string>> out;
  std::string last = first;
  for (const Frame& f : frames)
    if (f.text != last) {
      out.emplace_back(f.time, f.text);
      last = f.text;
    }
  return out;
}

TEST(TalkingStateSpeech, ASingleSentenceShowsAtOnceAndNeverFades) {
  Talk t;
  t.talking->AddSpeech("Hello!");
  EXPECT_EQ(t.Text()->GetText(), "Hello!");
  EXPECT_FALSE(t.talking->EnterFrameActive);
  const auto frames = Watch(t, 20);
  EXPECT_EQ(FirstFadeOut(frames), -1);
  EXPECT_TRUE(Changes(frames, "Hello!").empty());
}

TEST(TalkingStateSpeech, ASentenceAlreadyInTheListChangesNothing) {
  Talk t;
  t.talking->AddSpeech("Hello!");
  t.talking->AddSpeech("Hello!");
  t.talking->AddSpeech("");
  EXPECT_EQ(t.talking->CurrentSpeech(), "Hello!");
  EXPECT_FALSE(t.talking->EnterFrameActive);
  t.talking->AddSpeech("Tap a state.");
  t.talking->AddSpeech("Hello!");
  EXPECT_EQ(t.talking->CurrentSpeech(), "Hello!|Tap a state.");
  EXPECT_TRUE(t.talking->EnterFrameActive);
}

struct CycleCase {
  const char* name;
  float duration;      // < 0: as after Set
  float advance;       // ClearSpeech's advance, < 0: no ClearSpeech
  float waitAlone;     // seconds with a single sentence before the second is added
  int sentences;
  float firstFade;     // seconds after the second sentence until the first fade-out starts
};

class TalkingStateCycle : public ::testing::TestWithParam<CycleCase> {};

// Each sentence's cycle lasts the speech duration: the fade-out starts at its end, takes a
// second, the next sentence fades in over the following second, and after the last sentence
// the first comes again. Time counts only while the sentences cycle.
TEST_P(TalkingStateCycle, FadeOutsComeEveryDurationAndTheListGoesRound) {
  const CycleCase c = GetParam();
  Talk t;
  TalkingState* ts = t.talking;
  if (c.advance >= 0) ts->ClearSpeech(c.advance);
  if (c.duration > 0) ts->SetSpeechDuration(c.duration);
  const float duration = ts->SpeechDuration;
  const std::vector<std::string> said = {"One.", "Two.", "Three.", "Four."};
  ts->AddSpeech(said[0]);
  t.Seconds(c.waitAlone);
  EXPECT_EQ(t.Text()->GetText(), said[0]);
  for (int i = 1; i < c.sentences; ++i) ts->AddSpeech(said[static_cast<std::size_t>(i)]);

  const float cycles = static_cast<float>(c.sentences) + 1;
  const auto frames = Watch(t, c.firstFade + duration * cycles + 2);
  // A cycle ends on the first frame past its duration and the fade starts on the next one, so
  // each cycle may run up to two frames long.
  EXPECT_NEAR(FirstFadeOut(frames), c.firstFade, 2.5f * kFrame);
  const auto changes = Changes(frames, said[0]);
  ASSERT_GE(changes.size(), static_cast<std::size_t>(c.sentences));
  for (std::size_t i = 0; i < changes.size(); ++i) {
    // Each next sentence appears when the fade-out has taken the text to nothing.
    const float late = (2.5f + 2 * static_cast<float>(i)) * kFrame;
    EXPECT_NEAR(changes[i].first, c.firstFade + 1 + duration * static_cast<float>(i), late) << i;
    EXPECT_EQ(changes[i].second, said[(i + 1) % static_cast<std::size_t>(c.sentences)]) << i;
  }
  // Each is fully shown from a second after it appears until its own fade-out, a second
  // before the next one appears.
  for (std::size_t i = 0; i + 1 < changes.size(); ++i) {
    for (const Frame& f : frames) {
      if (f.time > changes[i].first + 1.05f && f.time < changes[i + 1].first - 1.05f) {
        EXPECT_NEAR(f.alpha, 1, 1e-4) << f.time;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Timings, TalkingStateCycle,
    ::testing::Values(CycleCase{"AfterSet", -1, -1, 0, 2, 7.5f},            // the clock starts at -1
                      CycleCase{"ClearedWithAdvance", 4.8f, 2.5f, 0, 2, 2.3f},  // the facts of a state
                      CycleCase{"WaitingAloneDoesNotCount", 4.8f, 2.5f, 3, 2, 2.3f},
                      CycleCase{"ThreeGoRound", 4.8f, 0, 0, 3, 4.8f},
                      CycleCase{"FourGoRound", 3, 0, 1, 4, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TalkingStateSpeech, ClearingStopsTheCycleAndEmptiesTheText) {
  Talk t;
  TalkingState* ts = t.talking;
  ts->AddSpeech("One.");
  ts->AddSpeech("Two.");
  t.Seconds(8);  // in the middle of the first fade-out
  ASSERT_LT(t.Text()->CurrAlpha, 1);
  ts->ClearSpeech();
  EXPECT_FALSE(ts->EnterFrameActive);
  EXPECT_EQ(ts->CurrentSpeech(), "");
  EXPECT_EQ(t.Text()->GetText(), "");
  EXPECT_FLOAT_EQ(t.Text()->CurrAlpha, 1);
  EXPECT_EQ(ts->SpeechIndex, 1);
  ts->AddSpeech("Three.");
  EXPECT_EQ(t.Text()->GetText(), "Three.");
  const auto frames = Watch(t, 10);
  EXPECT_EQ(FirstFadeOut(frames), -1);
}

// The sentence fades on top of the talking state's own alpha, and a fading parent does not
// undo the sentence's fade.
TEST(TalkingStateSpeech, TheTextFadesWithTheTalkingStateAndWithinIt) {
  Talk t;
  TalkingState* ts = t.talking;
  ts->AddSpeech("One.");
  ts->AddSpeech("Two.");
  t.Seconds(7.5f + 0.5f);  // half way through the fade-out
  const float speech = ts->SpeechAlpha;
  ASSERT_NEAR(speech, 0.5f, 0.05f);
  t.driver->SetAlpha(0.5f);
  EXPECT_NEAR(t.Text()->CurrAlpha, 0.5f * speech, 1e-4);
  t.game.Step();
  EXPECT_NEAR(t.Text()->CurrAlpha, 0.5f * ts->SpeechAlpha, 1e-4);
  EXPECT_NEAR(t.Bubble()->CurrAlpha, 0.5f, 1e-4);
}

// Long sentences are wrapped at 26 characters a line and cut at 100 characters.
TEST(TalkingStateSpeech, LongSentencesWrapAtTwentySixCharacters) {
  Talk t;
  const std::string sentences[] = {
      "Hi!",
      "Do you want to exit the game?",
      "Oh no! The states piled up too high. Play again?",
      "Massachusetts shares a border with New Hampshire.",
      "Its nickname is \"The Land of Enchantment\".",
      "Are you sure you want to delete ALEXANDRA? All of her states and her scores will be lost for good.",
  };
  for (const std::string& s : sentences) {
    t.talking->DisplayText(s);
    const std::string shown = t.Text()->ShownText();
    EXPECT_EQ(shown, global::SplitLine(s, 26));
    std::size_t start = 0;
    int lines = 0;
    while (start <= shown.size()) {
      const std::size_t end = std::min(shown.find('\n', start), shown.size());
      EXPECT_LE(end - start, 26u) << s;
      ++lines;
      start = end + 1;
    }
    EXPECT_LE(lines, 5) << s;
    EXPECT_EQ(t.Text()->lblText->MaxCharacters(), 100);
  }
}

// ---------------------------------------------------------------- the mouth

// How often the mouth shut, and when it last moved, over some seconds.
struct MouthWatch {
  int shuttings = 0;
  float lastChange = 0;
  bool shutAtEnd = false;
  bool worried = false;  // the O of a fast-moving state showed
};

MouthWatch WatchMouth(Talk& t, float seconds) {
  MouthWatch w;
  bool shut = t.MouthShutNow();
  const int n = static_cast<int>(std::lround(seconds / kFrame));
  for (int i = 1; i <= n; ++i) {
    t.game.Step();
    const bool now = t.MouthShutNow();
    if (t.OShowing() || !t.MouthShowing()) w.worried = true;
    if (now != shut) {
      if (now) ++w.shuttings;
      w.lastChange = static_cast<float>(i) * kFrame;
      shut = now;
    }
  }
  w.shutAtEnd = shut;
  return w;
}

struct MouthCase {
  const char* name;
  std::string sentence;
  float talkSeconds;  // how long the mouth moves for it
};

void PrintTo(const MouthCase& c, std::ostream* os) { *os << c.name; }

class TalkingStateMouth : public ::testing::TestWithParam<MouthCase> {};

// A new sentence shuts the mouth at once; it then opens and shuts about 4.5 times a second for
// 0.06 s per character (at most until the fade-out of the sentence's cycle begins) and stays
// open, as it was, afterwards. The state's own mouth moves, the worried O never shows.
TEST_P(TalkingStateMouth, MovesWhileTheSentenceIsNewAndStopsAfter) {
  const MouthCase c = GetParam();
  Talk t;
  ASSERT_FALSE(t.MouthShutNow());
  t.talking->AddSpeech(c.sentence);
  EXPECT_TRUE(t.MouthShutNow());
  EXPECT_TRUE(t.talking->MouthShut());
  const MouthWatch w = WatchMouth(t, 7);
  const int expected = static_cast<int>(c.talkSeconds / (2 * TalkingState::kMouthFlapSeconds));
  EXPECT_NEAR(w.shuttings, expected, 1) << "the mouth shut again this often";
  // It stops at the end of the talk, opening if it was shut then.
  EXPECT_LE(w.lastChange, c.talkSeconds + 2 * kFrame);
  EXPECT_GE(w.lastChange, c.talkSeconds - TalkingState::kMouthFlapSeconds - 2 * kFrame);
  EXPECT_FALSE(w.shutAtEnd);
  EXPECT_FALSE(w.worried);
  TavSprite* lips = t.TheMouth()->mcMouth;
  EXPECT_FLOAT_EQ(lips->CurrScaleY, 0.5f);  // the mouth's own size again
  EXPECT_FLOAT_EQ(lips->CurrScaleX, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(
    Sentences, TalkingStateMouth,
    ::testing::Values(MouthCase{"Short", "Hi!", 3 * 0.06f},
                      MouthCase{"Question", "Do you want to exit the game?", 29 * 0.06f},
                      MouthCase{"LongerThanItsCycle",
                                "Are you sure you want to delete ALEXANDRA? All of her states and her scores "
                                "will be lost for good.",
                                6.5f - 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TalkingStateMouthCycle, EveryNextSentenceTalksAgainAndClearingShutsTheMouth) {
  Talk t;
  TalkingState* ts = t.talking;
  ts->ClearSpeech(0);
  ts->SetSpeechDuration(3);
  ts->AddSpeech("First sentence.");
  ts->AddSpeech("Second one.");
  // The first talks from the start; the second appears after 3 s and a 1 s fade-out.
  MouthWatch w = WatchMouth(t, 3.9f);
  EXPECT_FALSE(w.shutAtEnd);
  EXPECT_LE(w.lastChange, 15 * 0.06f + 2 * kFrame);
  EXPECT_GE(w.lastChange, 15 * 0.06f - TalkingState::kMouthFlapSeconds - 2 * kFrame);
  t.Seconds(0.2f);
  ASSERT_EQ(t.Text()->GetText(), "Second one.");
  w = WatchMouth(t, 0.3f);
  EXPECT_GE(w.shuttings, 1);
  ts->ClearSpeech();
  EXPECT_FALSE(t.MouthShutNow());
  w = WatchMouth(t, 2);
  EXPECT_EQ(w.shuttings, 0);
}

// A talking state thrown about still opens the worried O, and talks again once calm.
TEST(TalkingStateMouthCycle, AMovingTalkingStateStillWorries) {
  Talk t;
  t.talking->AddSpeech("Do you want to exit the game?");
  ::State* state = t.Character();
  for (int i = 0; i < 20; ++i) {
    state->SetXY(state->CurrX + 8 * global::ScreenScale(), state->CurrY);  // 480 design px a second
    t.game.Step();
  }
  EXPECT_TRUE(t.OShowing());
  EXPECT_FALSE(t.MouthShowing());
  t.game.Step(30);
  EXPECT_FALSE(t.OShowing());
  EXPECT_TRUE(t.MouthShowing());
}

// A hidden talking state keeps its mouth hidden while it talks.
TEST(TalkingStateMouthCycle, AHiddenTalkingStateShowsNoMouth) {
  Talk t;
  t.talking->SetVisible(false, true);
  t.talking->AddSpeech("Do you want to exit the game?");
  for (int i = 0; i < 60; ++i) {
    t.game.Step();
    TavSprite* o = t.TheMouth()->mcMouthWorried;
    TavSprite* m = t.TheMouth()->mcMouth;
    ASSERT_FALSE(o->PictureObject() && o->oSpriteRenderer && o->oSpriteRenderer->Enabled()) << i;
    ASSERT_FALSE(m->PictureObject() && m->oSpriteRenderer && m->oSpriteRenderer->Enabled()) << i;
  }
}

TEST(TalkingStateLifetime, DestroyedWhileTalkingAndCyclingLeavesNothingRunning) {
  Talk t;
  TalkingState* ts = t.talking;
  ts->AddSpeech("One.");
  ts->AddSpeech("Two.");
  t.Seconds(0.1f);
  Ref<TalkingState> gone = ts;
  Ref<::State> character = t.Character();
  t.driver->RemoveChild(ts, true);
  t.game.Step(3);
  EXPECT_EQ(gone.Get(), nullptr);
  EXPECT_EQ(character.Get(), nullptr);
}

}  // namespace
