// SPDX-License-Identifier: GPL-3.0-or-later
// A whole game the way a child plays it, drawn on every frame as a window would be, for finding
// frames that take too long: splash, main menu, choosing a profile, a level of the stacking
// game to its result, My States with all 50 states, each bonus game, Learn and Flashcards,
// back to the main menu in between. The real engine runs headless on a fixed clock of 1/60 s
// with offscreen OpenGL where it works; each frame's cost is written as a --frame-times file,
// its screen column naming the moment of the walk (bench/scenario.py reads it). Touches and
// screen changes are made inside a frame, at its input step, as the controls deliver them, so
// that their cost counts in that frame.
//
//   whole-game --size WxH --frame-times FILE [--data-dir DIR] [--seed N] [--software]
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bonus/BonusGameCapital.h"
#include "bonus/BonusGameMapIt.h"
#include "bonus/BonusGamePile.h"
#include "bonus/BonusGamePuzzler.h"
#include "framework/global.h"
#include "game/FrameTimes.h"
#include "game/GameApp.h"
#include "physics/State.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PhysicsWorld.h"
#include "shell/Main.h"
#include "shell/QuenSplash.h"
#include "physics/Pedestal.h"
#include "physics/TavPhysics.h"
#include "stackgame/LevelCompleted.h"
#include "stackgame/StackGame.h"
#include "study/Flashcards.h"
#include "study/MyStates.h"
#include "study/QuestionBox.h"

namespace {

constexpr int kFps = 60;

// --many-states: a longer walk with many states in play (a tower of ten, Pile Up played on,
// Map It answered right again and again), for the screens' busiest frames.
bool gManyStates = false;

class Walk {
 public:
  Walk(platform::Engine& engine, FrameTimes& out) : engine_(engine), out_(out) {
    engine_.AddInputHook([this] {
      std::vector<std::function<void()>> now;
      now.swap(queued_);
      for (auto& action : now) action();
    });
  }

  // Runs `action` inside the next frame, where touches are handled.
  void InFrame(std::function<void()> action) { queued_.push_back(std::move(action)); }

  // The name the coming frames are written under.
  void Moment(std::string name) { moment_ = std::move(name); }

  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      engine_.RunFrame(true);
      out_.Write(engine_.LastFrameTiming(), moment_, platform::PhysicsWorld::Get().Stats().bodies);
    }
  }
  bool StepUntil(const std::function<bool()>& pred, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (pred()) return true;
      Step();
    }
    return pred();
  }

  Main* Driver() { return Main::Instance(); }
  template <class T>
  T* Current() {
    return Driver() ? dynamic_cast<T*>(Driver()->CurrentScreen.Get()) : nullptr;
  }

  // A finger down and up again at game pixels (the letterbox added), as the controls deliver it.
  void Tap(float x, float y) {
    const float atX = x + global::LetterBoxWidth();
    InFrame([this, atX, y] { Driver()->TouchEvent(0, 1, atX, y); });
    Step();
    InFrame([this, atX, y] { Driver()->TouchEvent(0, 3, atX, y); });
    Step();
  }

  // Opens a screen the way its button does and waits for the cross-fade to end, then settles.
  bool Open(const std::string& screen, const std::string& data1 = "", int settleFrames = 2 * kFps) {
    Moment(screen);
    InFrame([this, screen, data1] { Driver()->Command("NewScreen", screen, "next", data1, ""); });
    Step();
    if (!StepUntil([&] { return !Driver()->Transitioning && Driver()->CurrentScreenName == screen; }, 4 * kFps))
      return Fail("could not open " + screen);
    Step(settleFrames);
    return true;
  }

  bool Fail(const std::string& what) {
    std::fprintf(stderr, "whole-game: %s (at \"%s\")\n", what.c_str(), moment_.c_str());
    return false;
  }

 private:
  platform::Engine& engine_;
  FrameTimes& out_;
  std::string moment_ = "Quen Splash";
  std::vector<std::function<void()>> queued_;
};

bool WaitForQuestion(Walk& w) {
  StackGame* sg = w.Current<StackGame>();
  if (!sg) return false;
  const int next = sg->NumQuestions + (sg->QuestionShowing ? 0 : 1);
  const bool asked = w.StepUntil(
      [&] {
        if (sg->NumQuestions < next || !sg->QuestionShowing) return false;
        for (const auto& s : sg->aryStateChoices)
          if (!s || s->MovingTarget) return false;
        return true;
      },
      30 * kFps);
  w.Step(30);
  return asked;
}

bool AnswerRight(Walk& w) {
  StackGame* sg = w.Current<StackGame>();
  if (!sg || !WaitForQuestion(w)) return false;
  QuestionBox* box = sg->mcQuestionBox;
  for (int b = 1; b <= 4; ++b)
    if (box->aryChoices[static_cast<std::size_t>(b - 1)] == box->iAnswer) {
      w.Tap(QuestionBox::SlotX(b), global::StateBoxY());
      return true;
    }
  return false;
}

template <class T>
bool ChooseEasy(Walk& w) {
  T* p = w.Current<T>();
  if (!p) return false;
  w.StepUntil([&] { return p->mcPopupDifficulty && p->mcReady; }, 5 * kFps);
  w.Step(kFps);
  w.InFrame([p] { p->Command("Popup-Easy", "", "", "", ""); });
  return w.StepUntil([&] { return p->GameStarted; }, 12 * kFps);
}

bool Play(Walk& w) {
  w.Moment("Quen Splash");
  if (!w.StepUntil([&] { return w.Driver() && w.Driver()->CurrentScreenName == "Main Menu"; }, 10 * kFps))
    return w.Fail("the main menu did not come");
  w.Moment("Main Menu");
  w.Step(3 * kFps);

  // A player who has earned a few states and seen every game's instructions.
  Main* d = w.Driver();
  d->Command("SetCurrentProfile", "2", "", "", "");
  d->Command("SetPlayerName", "ROSA", "", "", "");
  d->Command("SetPlayerState", "43", "", "", "");
  for (int id = 1; id <= 6; ++id) d->Command("SetStateAchieved", std::to_string(id), "", "", "");
  for (const char* game : {"Stack", "PileUp", "MapIt", "Puzzler", "CapitalDrop"})
    d->Command(std::string("DontShowInstructions") + game, "", "", "", "");

  if (!w.Open("Profile Choose") || !w.Open("Main Menu", "", kFps)) return false;

  // A level of the stacking game: two right answers, then the level ends and its panel counts.
  if (!w.Open("Stack Game", "Main Menu", kFps)) return false;
  const int answers = gManyStates ? 10 : 3;
  for (int i = 0; i < answers; ++i) {
    if (!AnswerRight(w)) {
      if (i >= 3) break;  // the level ended (a tall tower may topple)
      return w.Fail("no question to answer");
    }
    w.Step(2 * kFps);
    // The state won is the player's to place: dropped where it hangs, or for a tall tower
    // held over the middle of the pedestal just above the tower first.
    if (auto* sg = w.Current<StackGame>(); sg && sg->mcButtonDrop) {
      ::State* held = sg->mcState;
      Pedestal* pedestal = sg->mcPedestal;
      TavPhysics* physics = sg->mcPhysics;
      if (gManyStates && held && pedestal && physics) {
        const float top = std::max(physics->HighestStateY(), pedestal->CurrY + pedestal->CurrHeight() * 0.5f);
        held->SetXYRot(pedestal->CurrX, top + held->CurrHeight() * 0.6f + 10 * global::ScreenScale(), 0);
        w.Step();
      }
      w.Tap(sg->mcButtonDrop->CurrX, sg->mcButtonDrop->CurrY);
    }
    w.Step(2 * kFps);
  }
  {
    StackGame* sg = w.Current<StackGame>();
    if (!sg) return w.Fail("the stacking game went away");
    if (TavPhysics* physics = sg->mcPhysics) std::printf("whole-game: a tower of %zu states\n", physics->aryStates.size());
    w.Moment("Level Completed");
    sg->NumQuestionsCorrect = 7;
    sg->NumQuestions = 10;
    w.InFrame([sg] { sg->Command("PHYSICS-LevelComplete", "NO", "", "", ""); });
    w.Step(9 * kFps);
    if (!sg->mcLevelCompleted) return w.Fail("no level-completed panel");
  }
  if (!w.Open("Main Menu", "", kFps)) return false;

  // The rest of the states, for a full My States and bonus games.
  for (int id = 1; id <= 50; ++id) d->Command("SetStateAchieved", std::to_string(id), "", "", "");
  if (!w.Open("My States", "", kFps)) return false;
  if (MyStates* m = w.Current<MyStates>()) {
    w.StepUntil([&] { return m->AllStatesDisplayed && !m->ProcessingState; }, 20 * kFps);
    w.Step(kFps);
    for (int id = 1; id <= 50; ++id)
      if (::State* st = m->aryStates[static_cast<std::size_t>(id)]) {
        w.Tap(st->RealX(), st->RealY());
        break;
      }
    w.Step(3 * kFps);
  }
  if (!w.Open("Main Menu", "", kFps)) return false;

  if (!w.Open("Pile Up", "", kFps) || !ChooseEasy<BonusGamePile>(w)) return w.Fail("Pile Up did not start");
  w.Step((gManyStates ? 30 : 4) * kFps);
  if (auto* p = w.Current<BonusGamePile>()) {
    if (TavPhysics* physics = p->mcPhysics) std::printf("whole-game: Pile Up with %zu states\n", physics->aryStates.size());
    w.InFrame([p] { p->GameOver(true); });
  }
  w.Step(6 * kFps);
  if (!w.Open("Main Menu", "", kFps)) return false;

  if (!w.Open("Map It", "", 4 * kFps)) return false;
  if (auto* m = w.Current<BonusGameMapIt>()) {
    // Right answers put their states on the map.
    for (int i = 0; gManyStates && i < 40 && !m->IsGameOver; ++i) {
      if (!w.StepUntil([&] { return m->QuestionShowing; }, 12 * kFps)) break;
      w.Tap(m->StateRealX, m->StateRealY);
    }
    for (int i = 0; i < BonusGameMapIt::kMaxStrikes && !m->IsGameOver; ++i) {
      if (!w.StepUntil([&] { return m->QuestionShowing; }, 12 * kFps)) break;
      w.Tap(m->StateRealX + m->StateWidth * m->fTapBuffer / 2 + 2, m->StateRealY);
    }
    int placed = 0;
    for (const auto& r : m->aryStates) placed += r.Get() != nullptr;
    std::printf("whole-game: Map It with %d states placed\n", placed);
    w.Step(6 * kFps);
  }
  if (!w.Open("Main Menu", "", kFps)) return false;

  if (!w.Open("Puzzler", "", kFps) || !ChooseEasy<BonusGamePuzzler>(w)) return w.Fail("Puzzler did not start");
  w.Step((gManyStates ? 15 : 5) * kFps);
  if (!w.Open("Main Menu", "", kFps)) return false;

  if (!w.Open("Capital Drop", "", kFps) || !ChooseEasy<BonusGameCapital>(w)) return w.Fail("Capital Drop did not start");
  w.Step(4 * kFps);
  if (auto* p = w.Current<BonusGameCapital>()) w.InFrame([p] { p->GameOver(); });
  w.Step(6 * kFps);
  if (!w.Open("Main Menu", "", kFps)) return false;

  if (!w.Open("Learn", "", 6 * kFps) || !w.Open("Main Menu", "", kFps)) return false;

  if (!w.Open("Flashcards", "44", 3 * kFps)) return false;
  if (auto* f = w.Current<Flashcards>(); f && f->mcButtonNext) {
    w.Tap(f->mcButtonNext->CurrX, f->mcButtonNext->CurrY);
    w.Step(2 * kFps);
  }
  return w.Open("Main Menu", "", kFps);
}

}  // namespace

int main(int argc, char** argv) {
  platform::EngineConfig config;
  config.headless = true;
  config.headlessRenderer = platform::HeadlessRenderer::Auto;
  config.width = 768;
  config.height = 1024;
  config.fixedClock = true;
  config.seed = 7;
  config.presentHeadless = true;  // each frame waited for, as a window's
  std::string frameTimesPath;
  for (int i = 1; i < argc; ++i) {
    const bool more = i + 1 < argc;
    if (!std::strcmp(argv[i], "--size") && more) {
      if (std::sscanf(argv[++i], "%dx%d", &config.width, &config.height) != 2) return 2;
    } else if (!std::strcmp(argv[i], "--frame-times") && more) {
      frameTimesPath = argv[++i];
    } else if (!std::strcmp(argv[i], "--data-dir") && more) {
      config.dataDirectory = argv[++i];
    } else if (!std::strcmp(argv[i], "--seed") && more) {
      config.seed = std::stoull(argv[++i]);
    } else if (!std::strcmp(argv[i], "--many-states")) {
      gManyStates = true;
    } else if (!std::strcmp(argv[i], "--software")) {
      config.headlessRenderer = platform::HeadlessRenderer::Software;
    } else {
      std::fprintf(stderr, "usage: whole-game --size WxH --frame-times FILE [--data-dir DIR] [--seed N] [--software] [--many-states]\n");
      return 2;
    }
  }
  if (frameTimesPath.empty()) {
    std::fprintf(stderr, "whole-game: --frame-times FILE is needed\n");
    return 2;
  }
  std::filesystem::path ownData;
  if (config.dataDirectory.empty()) {
    std::random_device rd;
    ownData = std::filesystem::temp_directory_path() / ("fiftyup-walk-" + std::to_string(rd()));
    std::filesystem::create_directories(ownData);
    config.dataDirectory = ownData.string();
  }
  config.assetDirectory = platform::Resources::FindAssetDirectory("");
  config.cacheDirectory = platform::DefaultCacheDirectory();  // as the game does
  int status = 1;
  {
    platform::Engine engine(config);
    FrameTimes out;
    engine.GetResources().Prefetch(QuenSplash::FirstPictures());  // as the game does
    if (engine.Start() && out.Open(frameTimesPath)) {
      // The renderer is made at start, as a window makes it in Start (and a headless run that
      // takes pictures right after it), while the splash's picture decodes.
      engine.EnsureRenderer();
      DefineSpriteMaterials();
      BuildScene();
      Walk walk(engine, out);
      status = Play(walk) && out.Close() ? 0 : 1;
    } else {
      std::fprintf(stderr, "whole-game: could not start the engine or write %s\n", frameTimesPath.c_str());
    }
  }
  std::error_code ec;
  if (!ownData.empty()) std::filesystem::remove_all(ownData, ec);
  return status;
}
