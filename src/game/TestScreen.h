// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A developer screen that no menu leads to: 400 times in a row it waits 0.1 s, builds a random
// state with its face in the middle of the screen, waits 0.1 s and removes it again, so that a
// run under a leak checker shows whether building and destroying states leaves anything behind.
#include "physics/State.h"
#include "shell/GameScreen.h"

class TestScreen : public GameScreen {
 public:
  static constexpr int kCycles = 400;

  Ref<::State> mcState;
  Ref<TavPhysics> mcPhysics;
  int iCyclesDone = 0;

  void Set(TavObject* pParent, const std::string& pData1, const std::string& pData2,
           TavPhysics* pPhysics) override;
  std::string Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                      const std::string& pParam3, const std::string& pParam4) override;
  void Destroy() override;
  const char* ClassName() const override { return "TestScreen"; }

 private:
  void BuildState();
  void RemoveState();
};
