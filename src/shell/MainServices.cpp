// The driver's services: built once at start as children of the driver, told of every new
// screen, and reached by the driver's touch handling and pause entry points.
#include "shell/Main.h"

#include "facts/Questions.h"
#include "facts/StateData.h"
#include "framework/Controls.h"
#include "shell/PlayerData.h"

void Main::BuildServices() {
  // First: the services after it read the player's settings through the driver.
  PlayerData* playerData = NewObject<PlayerData>("Main: PlayerData");
  playerData->Set();
  AddChild(playerData, 0, true);
  oPlayerData = playerData;

  StateData* stateData = NewObject<StateData>("Main: State Data");
  stateData->Set(this, VersionMajor, VersionMinor, VersionPatch);
  AddChild(stateData, 0, true);
  mcStateData = stateData;

  Questions* questions = NewObject<Questions>("Main: Questions");
  questions->Set(this, stateData);
  AddChild(questions, 0, true);
  std::string choices = Command("GetQuestionChoices", "", "", "", "");
  questions->SetQuestionTypes(choices.empty() ? "XXXXXXXXXXXXXXXXXXXX" : choices);
  mcQuestions = questions;

  Controls* controls = NewObject<Controls>("Main: Controls");
  controls->Set(this);
  AddChild(controls, -99999, true);
  controls->TargetDelegate = this;
  controls->SetXY(0, 0);
  mcControls = controls;
}

void Main::ServicesNewScreen(const std::string& pNewScreen) {}

TavPhysics* Main::PhysicsWorld() { return nullptr; }

void Main::PhysicsTouchEvent(int pTouchID, int pType, float pX, float pY) {}

void Main::StopSounds() {}

void Main::RestoreSounds() {}
