// SPDX-License-Identifier: GPL-3.0-or-later
// The screen names the driver understands: the class made for each, the name of its scene
// object and what the background music does when it appears.
#include "bonus/BonusGameCapital.h"
#include "bonus/BonusGameMapIt.h"
#include "bonus/BonusGamePuzzler.h"
#include "bonus/BonusGamePile.h"
#include "study/ChooseQuestions.h"
#include "study/Flashcards.h"
#include "study/Info.h"
#include "study/Learn.h"
#include "study/MyStates.h"
#include "study/Progress.h"
#include "game/TestScreen.h"
#include "players/CreatePlayer.h"
#include "players/EditPlayers.h"
#include "players/ProfileChoose.h"
#include "players/Settings.h"
#include "promotion/AAScreen.h"
#include "shell/Main.h"
#include "shell/MainMenu.h"
#include "shell/QuenSplash.h"
#include "stackgame/StackGame.h"

namespace {
// Each row pairs a screen name with a way to make that screen, so a caller can go from a name to a
// new GameScreen without knowing its class. Entry builds a row from a class given as T: nothing is
// created while the table is filled, only when the stored function is called with an object name.
// ScreenTable then hands the one shared list to whoever asks.
template <class T>
Main::ScreenEntry Entry(const char* screenName, const char* sceneObjectName, Main::Music music) {
  // The braces fill ScreenEntry by position, so this order must follow that of its members. The
  // lambda captures nothing; T alone decides what it makes, and T must derive from GameScreen for
  // the return to compile.
  return {screenName, sceneObjectName, music,
          [](const std::string& objectName) -> GameScreen* { return NewObject<T>(objectName); }};
}
}  // namespace

const std::vector<Main::ScreenEntry>& Main::ScreenTable() {
  // A static local is built once, on the first call, so the table does not depend on the order in
  // which other files' globals are set up. A new screen needs its include and a row here. The
  // class need not resemble the screen name: "Pile Up" makes a BonusGamePile.
  static const std::vector<ScreenEntry> table = {
      Entry<QuenSplash>("Quen Splash", "Main: QuenSplash", Music::On),
      Entry<MainMenu>("Main Menu", "Main: MainMenu", Music::On),
      // Screens still to be built show as the empty screen skeleton under their own names.
      Entry<ProfileChoose>("Profile Choose", "Main: ProfileChoose", Music::On),
      Entry<CreatePlayer>("Create Player", "Main: CreatePlayer", Music::On),
      Entry<MyStates>("My States", "Main: MyStates", Music::OffWhenLearn),
      Entry<Info>("Info", "Main: Info", Music::On),
      Entry<Settings>("Settings", "Main: Settings", Music::On),
      Entry<EditPlayers>("Edit Players", "Main: EditPlayers", Music::On),
      Entry<Progress>("Progress", "Main: Progress", Music::On),
      Entry<StackGame>("Stack Game", "Main: StackGame", Music::Off),
      Entry<ChooseQuestions>("Choose Questions", "Main: ChooseQuestions", Music::Unchanged),
      Entry<Learn>("Learn", "Main: Learn", Music::Off),
      Entry<Flashcards>("Flashcards", "Main: Flashcards", Music::Off),
      Entry<BonusGamePile>("Pile Up", "Main: PileUp", Music::Off),
      Entry<BonusGameMapIt>("Map It", "Main: MapIt", Music::Off),
      Entry<BonusGamePuzzler>("Puzzler", "Main: Puzzler", Music::Off),
      Entry<BonusGameCapital>("Capital Drop", "Main: CapitalDrop", Music::Off),
      Entry<AAScreen>("AA", "Main: AA", Music::On),
      Entry<TestScreen>("Test", "Main: Test", Music::Unchanged),
  };
  return table;
}
