// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application driver: the root of the game's object tree. It configures the process,
// loads the sprite materials, builds the letterbox bars and the services, and owns the
// current screen: it creates screens by name, cross-fades between them in 0.48 s, passes
// touches to the physics world and the screen, and answers the service commands.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/TavObject.h"
#include "framework/TavSprite.h"
#include "shell/GameScreen.h"

class PlayerData;
class Sounds;
class StateData;
class Questions;
class TavPhysics;
class Controls;
class KeyboardFocus;
class TavText;

class Main : public TavObject {
 public:
  static constexpr float kCrossFadeSeconds = 0.48f;

  Ref<GameScreen> CurrentScreen;
  Ref<GameScreen> PreviousScreen;
  std::shared_ptr<const platform::SharedAtlas> oStateAtlas;
  Ref<PlayerData> oPlayerData;
  Ref<Sounds> oSounds;
  Ref<StateData> mcStateData;
  Ref<Questions> mcQuestions;
  Ref<TavPhysics> mcPhysics;
  Ref<Controls> mcControls;
  Ref<KeyboardFocus> mcKeyboardFocus;  // the ring that keys move over the current screen
  Ref<TavText> lblDebug;
  Ref<TavSprite> mcLetterBoxLeft, mcLetterBoxRight;
  Ref<GameScreen> mcBarPictureScreen;  // whose background the bars show (none: blue)
  std::string sBarPicture;
  static constexpr std::size_t kBarPicturesKept = 6;
  std::map<std::string, std::pair<std::shared_ptr<platform::Texture>, std::shared_ptr<platform::Texture>>>
      aryBarPictures;  // the bars' pictures already made, by background picture
  void UseLetterboxBlueAsBackground();
  std::shared_ptr<platform::Material> oMaterialNormal, oMaterialFadeUp, oMaterialFadeDown;
  Ref<TavObject> mcAppAutomation;  // the promotion loader "AA" (promotion/AppAutomation)
  std::string CurrentScreenName;
  bool Transitioning = false;
  float TransitionTime = 0;
  int VersionMajor = 0, VersionMinor = 0, VersionPatch = 0;
  Ref<TavObject> SaveObject;
  std::string SaveNewScreenDirection = "next", SaveNewScreenData1, SaveNewScreenData2;
  bool bPlayingMusic = false;
  bool bHideSnapViewPaused = false, bShowSnapViewPaused = false;
  // Play time not yet added to the current player's total.
  float fPlaySeconds = 0;
  static constexpr float kPlayTimeStep = 10;

  void Start() override;
  void Update() override;
  std::string TouchEvent(int pTouchID, int pType, float pX, float pY) override;
  // Keys go to the current screen first, then to the keyboard focus.
  std::string KeyboardEvent(const std::string& pKey) override;
  std::string Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                      const std::string& pParam3, const std::string& pParam4) override;
  const char* ClassName() const override { return "Main"; }

  void NewScreen(const std::string& pNewScreen, const std::string& pDirection, const std::string& pData1,
                 const std::string& pData2);
  void SetLetterbox();
  // The bars show the background picture pPicture (a picture name) of pScreen, continued past
  // the game area, blurred and dimmed; while pScreen is not the current screen they stay as
  // they are. A screen without a background picture has plain blue bars.
  void ShowPictureInBars(GameScreen* pScreen, const std::string& pPicture);
  void TransitionStart();
  void TransitionEnd();
  void PutObject(TavObject* pObject) { SaveObject = pObject; }
  TavObject* GetObject();
  std::string GetKey(const std::string& pKey);
  void SetKey(const std::string& pKey, const std::string& pValue);
  std::string RandomNumber(const std::string& pLow, const std::string& pHigh, const std::string& pInteger);
  std::string GetRandomFromList(const std::string& pList, const std::string& pDelim);
  // A question record (from "CreateQuestion") answered by picking the state `pPicked`: the
  // current player's fact memory records it. Answers the fact's review step afterwards.
  std::string FactAnswered(const std::string& pRecord, const std::string& pPicked);
  void PauseGame();
  void UnPauseGame();
  void StopSounds();
  void RestoreSounds();

  // One row of the screen table: the class made for a screen name, its scene object's name,
  // and what the background music does.
  enum class Music { On, Off, Unchanged, OffWhenLearn };
  struct ScreenEntry {
    std::string screenName;
    std::string sceneObjectName;
    Music music;
    std::function<GameScreen*(const std::string& sceneObjectName)> create;
  };
  static const std::vector<ScreenEntry>& ScreenTable();
  // Development and tests: the screen the splash asks for instead of "Main Menu".
  static std::string& ScreenAfterSplash();
  // The driver of this run (the object on the scene object "Main").
  static Main* Instance();
  // Adds a screen outside the table (developer and test screens), replacing one of that name.
  static void RegisterScreen(ScreenEntry entry);

 private:
  // The services (MainServices.cpp): building them at start, telling them of a new screen,
  // and reaching the physics world.
  void BuildServices();
  void ServicesNewScreen(const std::string& pNewScreen);
  TavPhysics* PhysicsWorld();
  void PhysicsTouchEvent(int pTouchID, int pType, float pX, float pY);
  bool started_ = false;
  void CountPlayTime();
  const ScreenEntry* FindScreen(const std::string& name) const;
  void ApplyMusic(Music music, const std::string& data1);
};

// Host entry point for full-screen changes; the driver only records them.
class Windows8Handler {
 public:
  static void IsFullScreen(bool pIsFullScreen);
};
