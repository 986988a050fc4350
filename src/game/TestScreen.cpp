// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/TestScreen.h"

#include "framework/global.h"
#include "physics/TavPhysics.h"

// A loop of timeline steps builds and removes one state at a time. Set queues "BuildState"; when a
// step ends, Command calls the method of the same name, and that method queues the other step.
// RemoveState ends the loop by queueing nothing once enough cycles are done.
void TestScreen::Set(TavObject* pParent, const std::string& pData1, const std::string& pData2,
                     TavPhysics* pPhysics) {
  Parent = pParent;
  mcPhysics = pPhysics;
  iCyclesDone = 0;
  TargetDelegate = this;
  AddTarget("BuildState,0.1,linear", true);
}

void TestScreen::BuildState() {
  TavObject* p = Parent;
  const int id = p ? global::ParseInt(p->Command("RandomState", "", "", "", "")) : 0;
  ::State* state = NewObject<::State>("TestScreen: State");
  // An id below 1, as when there is no parent to ask, falls back to state 1, so the cycle still
  // has a state to build.
  state->Set(this, id < 1 ? 1 : id);
  AddChild(state, 4, true);
  state->SetXYRot(global::X(50), global::Y(50), 0);
  state->SetScale(1);
  mcState = state;
  AddTarget("RemoveState,0.1,linear", false);
}

void TestScreen::RemoveState() {
  if (::State* state = mcState) RemoveChild(state, true);
  mcState = nullptr;
  ++iCyclesDone;
  // The count was raised just before, so the removal that brings it to 400 is the last.
  if (iCyclesDone < kCycles) AddTarget("BuildState,0.1,linear", false);
}

std::string TestScreen::Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                                const std::string& pParam3, const std::string& pParam4) {
  if (pCommand == "TargetCompleted") {
    if (pParam1 == "BuildState") BuildState();
    else if (pParam1 == "RemoveState") RemoveState();
    return "";
  }
  // The state has this screen as its parent, so its requests arrive here and are handed on to the
  // screen's own parent.
  if (pCommand == "StateData" || pCommand == "RandomNumber" || pCommand == "sound") {
    TavObject* p = Parent;
    return p ? p->Command(pCommand, pParam1, pParam2, pParam3, pParam4) : "";
  }
  return "";
}

void TestScreen::Destroy() {
  ClearTarget();
  GameScreen::Destroy();
}
