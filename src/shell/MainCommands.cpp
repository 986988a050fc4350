// The driver's answer to the commands that climb the object tree: navigation, random numbers,
// state facts, the store, profiles, progress, scores, settings and sound. Every parameter and
// every answer is a string; a command outside the vocabulary answers "" and changes nothing.
#include <string>

#include "framework/Controls.h"
#include "framework/global.h"
#include "shell/Main.h"

std::string Main::Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                          const std::string& pParam3, const std::string& pParam4) {
  if (pCommand == "TargetCompleted") return "";
  if (pCommand == "NewScreen") {
    NewScreen(pParam1, pParam2, pParam3, pParam4);
    return "";
  }
  if (pCommand == "ScreenLoaded") {
    if (GameScreen* cur = CurrentScreen) cur->SetSpriteMaterial(oMaterialNormal, false);
    return "";
  }
  if (pCommand == "CancelClick") {
    if (Controls* c = mcControls) c->CancelClick();
    return "";
  }
  if (pCommand == "PlayerNameEntered") {
    if (GameScreen* cur = CurrentScreen; cur && !Transitioning)
      cur->Command(pCommand, pParam1, pParam2, pParam3, pParam4);
    return "";
  }
  if (pCommand == "VersionFull") {
    return std::to_string(VersionMajor) + "." + std::to_string(VersionMinor) + "." + std::to_string(VersionPatch);
  }
  if (pCommand == "RandomNumber") return RandomNumber(pParam1, pParam2, pParam3);
  return "";
}
