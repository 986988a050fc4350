// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The real game, headless on its fixed 60 fps clock, switched to a bare screen that stands in
// for the stacking game and the My States screen: it owns the physics world, keeps every
// command that reaches it with the frame it came in, forwards the service vocabulary to the
// driver (sounds, player data) and hands touches to the parts put on it. Players are made
// through the driver, so the counts of states still to earn come from the real player data.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "physics/TavPhysics.h"
#include "platform/Audio.h"
#include "shell/GameScreen.h"
#include "shell/Main.h"
#include "support/GameHarness.h"

namespace stackgame_test {

constexpr int kFramesPerSecond = 60;

struct Heard {
  std::string command, p1, p2;
  long long frame = 0;
};

class CountdownBench : public GameScreen {
 public:
  std::vector<Heard> heard;
  std::vector<Ref<TavObject>> touchables;
  TavPhysics* world = nullptr;
  // What the screen does when a countdown word reports (the stacking game throws it off).
  std::function<void(const std::string& pType)> onDrop;

  void Set(TavObject* pParent, const std::string&, const std::string&, TavPhysics* pPhysics) override {
    Parent = pParent;
    world = pPhysics;
    if (pPhysics) pPhysics->mcOwner = this;
  }
  std::string TouchEvent(int id, int type, float x, float y) override {
    for (Ref<TavObject>& t : touchables)
      if (TavObject* o = t) o->TouchEvent(id, type, x, y);
    return "";
  }
  std::string Command(const std::string& c, const std::string& p1, const std::string& p2, const std::string& p3,
                      const std::string& p4) override {
    heard.push_back({c, p1, p2, platform::Engine::Get().GetTime().frameCount});
    if (c == "ReadySetGoDrop") {
      if (onDrop) onDrop(p1);
      return "";
    }
    if (c == "TargetCompleted" || c == "ButtonClick" || c == "AddSpeech" || c.rfind("PHYSICS-", 0) == 0) return "";
    TavObject* p = Parent;
    return p ? p->Command(c, p1, p2, p3, p4) : "";
  }
  std::vector<Heard> Of(const std::string& c) const {
    std::vector<Heard> out;
    std::copy_if(heard.begin(), heard.end(), std::back_inserter(out), [&](const Heard& h) { return h.command == c; });
    return out;
  }
  const char* ClassName() const override { return "CountdownBench"; }
};

class BenchGame {
 public:
  explicit BenchGame(int w = 768, int h = 1024) : game(Options(w, h)) {
    game.Step();
    game.Driver()->Command("NewScreen", "Countdown Bench", "next", "", "");
    game.StepUntil([&] { return !game.Driver()->Transitioning; }, 2 * kFramesPerSecond);
    bench = dynamic_cast<CountdownBench*>(game.Driver()->CurrentScreen.Get());
    game.Engine().GetAudio().ClearPlayed();
  }
  static HarnessOptions Options(int w, int h) {
    Main::RegisterScreen({"Countdown Bench", "Main: Countdown Bench", Main::Music::Unchanged,
                          [](const std::string& objectName) -> GameScreen* {
                            return NewObject<CountdownBench>(objectName);
                          }});
    HarnessOptions o;
    o.width = w;
    o.height = h;
    return o;
  }

  // Player 1 becomes current with the given number of states earned (IDs 1 upwards).
  void PlayerWithStates(int pCount, int pProfile = 1) {
    Main* m = game.Driver();
    m->Command("SetCurrentProfile", std::to_string(pProfile), "", "", "");
    for (int id = 1; id <= pCount; ++id) m->Command("SetStateAchieved", std::to_string(id), "", "", "");
  }

  long long Frame() { return game.Engine().GetTime().frameCount; }
  // The plays of one sound on the real audio layer, with the frames they started in.
  std::vector<platform::PlayedSound> Plays(const std::string& pSound) {
    std::vector<platform::PlayedSound> out;
    for (const platform::PlayedSound& p : game.Engine().GetAudio().Played())
      if (p.clip == "Sounds/" + pSound) out.push_back(p);
    return out;
  }

  GameHarness game;
  CountdownBench* bench = nullptr;
};

}  // namespace stackgame_test
