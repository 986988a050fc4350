// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The how-to-play panel that the stacking game and the bonus games put over their screen
// before play starts: a darkened screen, a framed box with the game's header picture, the word
// "Instructions", the goal, a checkered line, the instruction lines with bullets and small
// illustrations, and the buttons "OK" and "Don't Show Again". Either button fades the panel
// out and asks the game to remove it; "Don't Show Again" first has the driver record the
// choice for the current player.
#include <string>
#include <vector>

#include "framework/TavSprite.h"
#include "framework/TavText.h"
#include "shell/Button.h"

class Instructions : public TavObject {
 public:
  Ref<TavSprite> mcBlackScreen;
  Ref<TavSprite> mcBox;
  Ref<TavSprite> mcHeader;
  Ref<TavText> lblInstructions;
  Ref<TavText> lblGoal;
  Ref<TavSprite> mcCheckered;
  Ref<Button> mcButtonOK;
  Ref<Button> mcButtonDontShow;
  std::vector<Ref<TavObject>> aryObjects;  // bullets and illustrations
  std::vector<Ref<TavText>> aryText;       // the instruction lines
  std::string sDontShowKey;
  bool bFadingDown = false;

  // What one kind of game shows; Contents("") and unknown types give an empty header.
  struct Content {
    std::string header;       // the header picture's base name
    std::string goal;
    std::string lines;        // the instruction lines, a "|" list
    std::string dontShowKey;  // the driver's command that records "Don't Show Again"
    float boxHeightFactor = 0;
  };
  static Content Contents(const std::string& pType);

  using TavObject::Set;
  void Set(TavObject* pParent, const std::string& pType);
  void FadeDown();
  std::string TouchEvent(int pTouchID, int pType, float pX, float pY) override;
  std::string Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                      const std::string& pParam3, const std::string& pParam4) override;
  using TavObject::Command;
  bool TakesAllTouches() const override { return true; }
  // Fading away it still takes every touch and answers none.
  bool BlocksFocus() const override { return bFadingDown; }
  const char* ClassName() const override { return "Instructions"; }

  // The text size of the instruction lines for the game area's shape: narrower areas take
  // smaller text so that the lines keep to the box.
  static float LineTextScale(float pAspectRatio);
  // The screen scale of the pictures beside the lines, less in a frame narrower than usual.
  static float IllustrationScale();

 private:
  TavSprite* Picture(const std::string& pObjectName, const std::string& pPicture, float pZ);
  // Places the frame at the given height and everything in it; answers how far the contents
  // reach below the frame's inner bottom edge (0 or less: they fit).
  float Layout(const std::string& pType, float pBoxHeight);
  void MakeIllustrations(const std::string& pType);
  void PlaceIllustrations(const std::string& pType, const std::vector<float>& pBulletY, float pBoxWidth,
                          float pBoxBottom);

  std::vector<Ref<TavSprite>> aryBullets_;
  std::vector<Ref<TavObject>> aryIllustrations_;  // in the order their type places them
};
