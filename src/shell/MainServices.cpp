// SPDX-License-Identifier: GPL-3.0-or-later
// The driver's services: built once at start as children of the driver, told of every new
// screen, and reached by the driver's touch handling and pause entry points.
#include "shell/Main.h"

#include "facts/Questions.h"
#include "facts/StateData.h"
#include "framework/Controls.h"
#include "physics/TavPhysics.h"
#include "shell/KeyboardFocus.h"
#include "shell/PlayerData.h"
#include "shell/Sounds.h"

void Main::BuildServices() {
  // First: the services after it read the player's settings through the driver.
  PlayerData* playerData = NewObject<PlayerData>("Main: PlayerData");
  playerData->Set();
  AddChild(playerData, 0, true);
  oPlayerData = playerData;

  // Second: it reads the music and sound switches from the player data.
  Sounds* sounds = NewObject<Sounds>("Main: Sounds");
  sounds->Set(this);
  AddChild(sounds, 0, true);
  oSounds = sounds;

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

  // The one physics world, at the game area's origin: every screen gets it in its Set.
  TavPhysics* physics = NewObject<TavPhysics>("Main: Physics");
  physics->Set(this);
  AddChild(physics, 0, false);
  physics->SetXY(0, 0);
  mcPhysics = physics;

  Controls* controls = NewObject<Controls>("Main: Controls");
  controls->Set(this);
  AddChild(controls, -99999, true);
  controls->TargetDelegate = this;
  controls->SetXY(0, 0);
  mcControls = controls;

  KeyboardFocus* focus = NewObject<KeyboardFocus>("Main: KeyboardFocus");
  focus->Set(this);
  AddChild(focus, -99998, true);
  mcKeyboardFocus = focus;
}

void Main::ServicesNewScreen(const std::string& pNewScreen) {
  if (TavPhysics* physics = mcPhysics) physics->NewScreen(pNewScreen);
  if (Sounds* sounds = oSounds) sounds->NewScreen(pNewScreen);
}

TavPhysics* Main::PhysicsWorld() { return mcPhysics; }

void Main::PhysicsTouchEvent(int pTouchID, int pType, float pX, float pY) {
  if (TavPhysics* physics = mcPhysics) physics->TouchEvent(pTouchID, pType, pX, pY);
}

void Main::StopSounds() {
  Sounds* sounds = oSounds;
  if (!sounds) return;
  sounds->Command("sound", "Music", "Off", "Immediate", "");
  sounds->MusicOn = false;
}

void Main::RestoreSounds() {
  Sounds* sounds = oSounds;
  PlayerData* playerData = oPlayerData;
  if (!sounds || !playerData) return;
  sounds->MusicOn = playerData->GetMusic();
  if (sounds->MusicOn && bPlayingMusic) sounds->Command("sound", "Music", "On", "", "");
  sounds->SoundOn = playerData->GetSound();
}
