// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's build constants and the layout functions every screen places itself with.
// The artwork is designed for a screen 1024 pixels high; k = screen height / 1024. The game
// area is the full height and at most three quarters of it wide, centred between letterbox bars.
#include <string>

#include "framework/SuperGlobal.h"

class global : public SuperGlobal {
 public:
  static constexpr int kVersionMajor = 3;
  static constexpr int kVersionMinor = 1;
  static constexpr int kVersionPatch = 0;
  static constexpr bool kIsGooglePlay = true;
  static constexpr bool kIsAmazonFreetime = false;
  static constexpr const char* kAppID = "ZRV";
  static constexpr float kAAFontSizeAdjust = 1.0f;

  static int VersionMajor() { return kVersionMajor; }
  static int VersionMinor() { return kVersionMinor; }
  static int VersionPatch() { return kVersionPatch; }
  static bool IsGooglePlay() { return kIsGooglePlay; }
  static bool IsAmazonFreetime() { return kIsAmazonFreetime; }
  static std::string AppID() { return kAppID; }
  static std::string FontMain() { return "Impact"; }

  // Screen and units.
  static float ScreenWidth();
  static float ScreenHeight();
  static float ScreenScale();
  static float Conv(float pX) { return ScreenScale() * pX; }
  // The smallest text a child must read: a line 2.2 % of the game-area height (about 22.5
  // pixels on a 1024-pixel screen), as a text scale (a line is 68 game pixels at scale 1).
  static constexpr float kReadableLineShare = 0.022f;
  static float ReadableTextScale() { return kReadableLineShare * GameHeight() / 68.0f; }
  static float PixelsToUnits() { return ScreenScale() * 30.0f; }
  static float GameWidth();
  static float GameHeight() { return ScreenHeight(); }
  static float GameAspectRatio() { return GameWidth() / ScreenHeight(); }
  static float LetterBoxWidth();
  static float LetterBoxHeight() { return 0; }
  static float X(float pX) { return pX / 100.0f * GameWidth(); }
  static float Y(float pY) { return pY / 100.0f * ScreenHeight(); }
  static float XPos(float pX) { return LetterBoxWidth() + pX; }
  static float YPos(float pY) { return pY; }
  static float YFlip(float pY) { return (100.0f - pY) / 100.0f * ScreenHeight(); }
  static float ConvertZ(float pZ);
  static float BottomMargin();

  // Picture variants: "HiRes" on tall screens, "LowRes" on short ones.
  static std::string ResPostfix(bool pAllowHiRes, bool pAllowLowRes);
  static float ResScaleFactor(bool pAllowHiRes, bool pAllowLowRes);

  // The four answer boxes of a question.
  static float ChoiceBoxWidth();
  static float ChoiceBoxHeight() { return ChoiceBoxWidth() * 1.089f; }
  static float StateBoxX(int pPos);
  static float StateBoxY();

  // Game functions.
  static int CheckeredHeight(int pNumStatesAchieved);
  static int PixelsToMiles(float pHeightInPixels, float pScale);
  static std::string FormatSeconds(float pSeconds);
  static bool TapInBox(float pTapX, float pTapY, float pBoxX, float pBoxY, float pBoxWidth,
                       float pBoxHeight);
  static std::string RandomChar();
  // The state pictures come in two sets drawn from the same outlines: "<Name>LowRes" (half the
  // table's width and height) and "<Name>" (the table's size, twice the pixels a side), which
  // game areas taller than kLargeStatePicturesFrom pixels use so that outlines stay sharp where
  // states are drawn larger than the LowRes picture. This is the one place that chooses: every
  // state picture is loaded by the name StateFileName gives, so only one set is ever loaded.
  static constexpr float kLargeStatePicturesFrom = 1400.0f;
  static bool LargeStatePictures();
  // Picture pixels per game pixel of a state drawn at scale 1: 2 for the large set, else 1.
  static float StatePictureDensity() { return LargeStatePictures() ? 2.0f : 1.0f; }
  static std::string StateFileName(const std::string& pStateName) {
    return StateFileName(pStateName, LargeStatePictures());
  }
  static std::string StateFileName(const std::string& pStateName, bool pLarge);
  static std::string FlagFileName(const std::string& pAbbrev, bool pObscureStateName);
};
