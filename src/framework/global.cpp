// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/global.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"

// Turns the device's screen size into the layout of the game: the scale k, the centred game area,
// and the places of answer boxes and margins, which are worked out from these on every call, so
// nothing is cached. The later functions format times and distances, test taps and build picture
// names. Functions that read the screen need the engine to exist.
float global::ScreenWidth() { return static_cast<float>(platform::Engine::Get().GetDevice().ScreenWidth()); }
float global::ScreenHeight() { return static_cast<float>(platform::Engine::Get().GetDevice().ScreenHeight()); }
float global::ScreenScale() { return ScreenHeight() / 1024.0f; }

float global::GameWidth() {
  const float w = ScreenWidth(), h = ScreenHeight();
  // A 1920 × 1080 screen gives 810, and LetterBoxWidth then 555 on each side; a screen narrower
  // than 3:4 is used in full.
  return w / h > 0.75f ? 0.75f * h : w;
}

float global::LetterBoxWidth() {
  const float gw = GameWidth(), w = ScreenWidth();
  return gw < w ? (w - gw) * 0.5f : 0.0f;
}

// The order is reversed: 0 becomes 100 and 200 becomes -100. Values outside that range all land on
// the nearer limit.
float global::ConvertZ(float pZ) { return std::clamp(100.0f - pZ, -100.0f, 100.0f); }

float global::BottomMargin() { return IsKindle() ? 22.0f : SafeSpaceMarginBottom() * 0.5f; }

std::string global::ResPostfix(bool pAllowHiRes, bool pAllowLowRes) {
  const float k = ScreenScale();
  // High resolution starts above 1536 pixels of height and low below 768. ResScaleFactor repeats
  // these limits and must change with them, or pictures are drawn at the wrong size.
  if (pAllowHiRes && k > 1.5f) return "HiRes";
  if (pAllowLowRes && k < 0.75f) return "LowRes";
  return "";
}

float global::ResScaleFactor(bool pAllowHiRes, bool pAllowLowRes) {
  const float k = ScreenScale();
  if (pAllowHiRes && k > 1.5f) return 0.5f;
  if (pAllowLowRes && k < 0.75f) return 2.0f;
  return 1.0f;
}

float global::ChoiceBoxWidth() {
  const float k = ScreenScale(), gw = GameWidth();
  // Narrow game areas share their width among four boxes: at k = 1, 500 pixels give 1.1 × 503 / 4,
  // about 138. Wider ones get a fixed 168.3.
  if (gw < 606.0f * k) return 1.1f * (gw + 3.0f * k) / 4.0f;
  return 1.1f * 153.0f * k;
}

float global::StateBoxX(int pPos) {
  const float k = ScreenScale(), gw = GameWidth();
  // Without the factor 1.1 this is the spacing of the boxes. At k = 1 and a width of 768, b is
  // 153, s 28 and q 7, so box 1 is at 140.5 and box 4 at 627.5.
  const float b = ChoiceBoxWidth() / 1.1f;
  const float s = std::min(640.0f * k, gw) - 4.0f * b;
  const float q = s > 0 ? s / 4.0f : 0.0f;
  switch (pPos) {
    case 1: return gw / 2 - 1.5f * b - 2 * q;
    case 2: return gw / 2 - 0.5f * b - q / 1.5f;
    case 3: return gw / 2 + 0.5f * b + q / 1.5f;
    case 4: return gw / 2 + 1.5f * b + 2 * q;
    default: return 0;
  }
}

float global::StateBoxY() {
  const float k = ScreenScale();
  // 1.089 is the height ratio of ChoiceBoxHeight and must stay equal to it.
  return ScreenHeight() - 100.0f * k - 0.5f * 1.089f * ChoiceBoxWidth() - 0.8f * SafeSpaceMarginTop();
}

int global::CheckeredHeight(int pNumStatesAchieved) {
  const float k = ScreenScale();
  const float base = 66.0f * k;
  const float low = base + 260.0f * k, high = base + 814.0f * k;
  const int v = static_cast<int>(low + (static_cast<float>(pNumStatesAchieved) / 50.0f) * (high - low));
  const float m = IsKindle() ? 22.0f : SafeSpaceMarginBottom() * 0.5f;
  // The margin is added after the cap. At k = 1, 25 states give 326 + 277 = 603, and from 50 on it
  // stays at 880, each plus the margin.
  return std::min(static_cast<int>(high), v) + static_cast<int>(m);
}

int global::PixelsToMiles(float pHeightInPixels, float pScale) {
  // The inner product in single precision, cut to an integer, then scaled in double and cut.
  const float inner = 280.0f / pScale * 2.086667f * pHeightInPixels;
  // Both cuts matter to the result: scale 280 and height 100 give 208.67, cut to 208, then
  // 386.256, cut to 386. pScale must not be 0.
  const int cut = static_cast<int>(inner);
  return static_cast<int>(static_cast<double>(cut) * 1.857);
}

std::string global::FormatSeconds(float pSeconds) {
  const int s = static_cast<int>(pSeconds);
  const int hours = s / 3600, minutes = (s % 3600) / 60, seconds = s % 60;
  auto two = [](int v) {
    std::string t = "0" + std::to_string(v);
    return t.substr(t.size() - 2);
  };
  // 65.9 seconds read "1:05" and 3725 read "01:02:05"; minutes are padded only when hours are
  // shown.
  if (hours <= 0) return std::to_string(minutes) + ":" + two(seconds);
  return two(hours) + ":" + two(minutes) + ":" + two(seconds);
}

bool global::TapInBox(float pTapX, float pTapY, float pBoxX, float pBoxY, float pBoxWidth, float pBoxHeight) {
  // The box is given by its centre, and a tap exactly on an edge does not count.
  return pBoxX - pBoxWidth / 2 < pTapX && pTapX < pBoxX + pBoxWidth / 2 && pBoxY - pBoxHeight / 2 < pTapY &&
         pTapY < pBoxY + pBoxHeight / 2;
}

std::string global::RandomChar() {
  return GetRandomFromList(
      "A|B|C|D|E|F|G|H|I|J|K|L|M|N|O|P|Q|R|S|T|U|V|W|X|Y|Z|a|b|c|d|e|f|g|h|i|j|k|l|m|n|o|p|q|r|s|t|u|v|w|x|y|z|1|3|5|7|9",
      "|");
}

bool global::LargeStatePictures() {
  // The engine is asked for first because GameHeight needs it; without one the small set is
  // chosen.
  return platform::Engine::Exists() && GameHeight() > kLargeStatePicturesFrom;
}

std::string global::StateFileName(const std::string& pStateName, bool pLarge) {
  std::string n;
  for (char c : pStateName)
    if (c != ' ') n.push_back(c);
  // "New York" becomes "NewYork" for the large set and "NewYorkLowRes" for the small one.
  return pLarge ? n : n + "LowRes";
}

std::string global::FlagFileName(const std::string& pAbbrev, bool pObscureStateName) {
  std::string a = pAbbrev;
  std::transform(a.begin(), a.end(), a.begin(), [](unsigned char c) { return std::tolower(c); });
  static const char* kNamed =
      "|ar|ca|fl|id|il|in|ia|ks|ky|me|mt|ne|nv|nh|nd|ok|or|sd|vt|va|wa|wv|wi|wy|";
  std::string name = "flag-" + a;
  // The bars on both sides make only a whole abbreviation match: "CA" gives "flag-ca2" when
  // obscured, "TX" stays "flag-tx".
  if (pObscureStateName && std::string(kNamed).find("|" + a + "|") != std::string::npos) name += "2";
  return name;
}
