// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ScreenPictures.h"

#include <algorithm>
#include <map>

#include "framework/global.h"
#include "platform/Engine.h"

namespace {
// How a picture's name goes with the screen size (global::ResPostfix): 'V' with a larger or
// smaller variant, 'L' only a smaller one, 'P' the plain name.
struct Picture {
  // Any letter other than 'V' or 'L' falls through to the plain name when the list is built.
  char variants;
  const char* name;
};

// Built once, on the first call, and only read after that. The keys must equal the screen names
// callers pass, letter for letter, because a name that is not found simply yields no pictures.
const std::map<std::string, std::vector<Picture>>& Table() {
  static const std::map<std::string, std::vector<Picture>> table = {
      {"Main Menu", {{'V', "Logo"}, {'V', "ButtonMed"}, {'V', "ButtonInfo"}, {'V', "ButtonQuestion"}}},
      {"Profile Choose", {{'V', "PageHeader"}, {'V', "ButtonMain"}, {'V', "ButtonMain2"}, {'V', "ButtonExit"}}},
      {"Stack Game",
       {{'V', "ReadySetGo"}, {'V', "Pedestal"}, {'V', "ButtonExit"}, {'V', "QuestionBox"}, {'V', "ButtonSpeaker"},
        {'V', "ChoiceBox"}, {'V', "ChoiceBoxShadow"}, {'V', "ChoiceBoxCorrect"}, {'V', "ChoiceBoxIncorrect"},
        {'V', "AnswerBox"}, {'V', "RotateRing"}, {'P', "BlackScreen"}, {'L', "LevelCompleted"},
        {'L', "StateBanner"}, {'V', "ButtonNav"}, {'V', "CheckeredLine"}}},
      {"My States",
       {{'V', "PageHeader"}, {'L', "Map"}, {'V', "SpeechBubble"}, {'V', "BonusGameButtons"}, {'L', "StateBanner"}, {'V', "ButtonNav"}}},
      {"Pile Up",
       {{'V', "HeaderPileUp"}, {'V', "ButtonExit"}, {'V', "CheckeredLine"}, {'V', "ReadySetGo"}, {'P', "BlackScreen"},
        {'V', "ButtonSmall"}, {'V', "SpeechBubble"}, {'V', "Pedestal"}, {'P', "WallBall1"}, {'L', "LevelCompleted"},
        {'V', "ButtonMain2"}, {'V', "ButtonNav"}}},
      {"Map It",
       {{'V', "HeaderMapIt"}, {'V', "ButtonExit"}, {'V', "ReadySetGo"}, {'L', "Map2"}, {'V', "ChoiceBox"},
        {'P', "BlackScreen"}, {'L', "LevelCompleted"}, {'V', "ButtonSmall"}, {'V', "SpeechBubble"}}},
      {"Puzzler",
       {{'V', "HeaderPuzzler"}, {'V', "ButtonExit"}, {'V', "ButtonSmall"}, {'V', "SpeechBubble"}, {'V', "ReadySetGo"},
        {'P', "BlackScreen"}, {'L', "LevelCompleted"}}},
      {"Capital Drop",
       {{'V', "HeaderCapitalDrop"}, {'V', "ButtonExit"}, {'V', "Hazard"}, {'V', "Box"}, {'V', "Gear"},
        {'P', "BlackScreen"}, {'V', "ButtonSmall"}, {'V', "SpeechBubble"}, {'V', "ReadySetGo"},
        {'L', "LevelCompleted"}, {'V', "CapitalBox"}}},
      {"Learn", {{'V', "PageHeader"}, {'L', "Map"}, {'L', "Flashcard"}}},
      {"Flashcards",
       {{'L', "Flashcard"}, {'P', "BlackScreen"}, {'V', "ButtonPrev"}, {'V', "ButtonNext"}, {'V', "ButtonExit"},
        {'V', "ButtonSpeaker"}}},
  };
  return table;
}
}  // namespace

// Turns a screen's table row into loadable names, in table order. The size postfix is looked up on
// each call, so the table itself stays independent of the screen size.
std::vector<std::string> ScreenPictures(const std::string& pScreen) {
  std::vector<std::string> names;
  const auto& table = Table();
  const auto it = table.find(pScreen);
  // A screen without a row gives an empty list, not an error.
  if (it == table.end()) return names;
  for (const Picture& p : it->second) {
    // The first argument of ResPostfix allows the larger variant and is true only for 'V'; an 'L'
    // picture has no larger one to ask for.
    const std::string postfix = p.variants == 'V' ? global::ResPostfix(true, true)
                                : p.variants == 'L' ? global::ResPostfix(false, true)
                                                    : "";
    names.push_back(p.name + postfix);
  }
  return names;
}

// Call this from one thread only: the list remembered between calls has no lock. A screen without
// a row still counts as a change, so all the pictures of the screen before are let go and nothing
// new is started.
void PrefetchScreenPictures(const std::string& pScreen) {
  platform::Resources& resources = platform::Engine::Get().GetResources();
  // What was decoded for the screen before and is not this one's.
  static std::vector<std::string> previous;
  std::vector<std::string> names = ScreenPictures(pScreen);
  // Pictures shared by both screens stay out of this list and are not decoded twice. Going from
  // "Learn" to "Flashcards", for instance, keeps "Flashcard" and drops "PageHeader" and "Map".
  std::vector<std::string> stale;
  for (const std::string& name : previous)
    if (std::find(names.begin(), names.end(), name) == names.end()) stale.push_back(name);
  resources.DropPrefetched(stale);
  resources.Prefetch(names);
  // This must stay last, since the move empties names.
  previous = std::move(names);
}
