// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// General functions shared by the whole game: delimited lists (the game keeps most small
// collections as text, items counted from 1), random numbers from the one shared generator,
// word wrapping, a little geometry, the safe-area margins and device checks.
#include <string>

class SuperGlobal {
 public:
  // Delimited lists. Splitting is exact; empty items keep their places; "" is the empty list.
  static int ListSize(const std::string& pList, const std::string& pDelim);
  static std::string GetFromList(const std::string& pList, int pItemNumber, const std::string& pDelim);
  static std::string AddToList(const std::string& pList, const std::string& pItem,
                               const std::string& pDelim, bool pAllowDups);
  static bool ItemInList(const std::string& pList, const std::string& pItem, const std::string& pDelim);
  static std::string RemoveFromList(const std::string& pList, const std::string& pItem,
                                    const std::string& pDelim, bool pAll = true);
  static std::string SubtractList(const std::string& sList, const std::string& sMinus,
                                  const std::string& pDelim);
  static std::string RemoveDupsFromList(const std::string& pList, const std::string& pDelim);
  static std::string GetRandomFromList(const std::string& pList, const std::string& pDelim);
  static int IndexOf(const std::string& pString, const std::string& pSubString);
  static std::string GetXMLTag(const std::string& pData, const std::string& pXMLTag);

  // Random numbers. With pInteger, each whole number from pLow to pHigh is equally likely.
  static float RandomNumber(float pLow, float pHigh, bool pInteger);
  static float Random01();

  // Word wrap by character count (characters, not bytes: accented names wrap like plain ones).
  static std::string SplitLine(const std::string& pText, int pWidth);
  static std::string SplitLineInTwo(const std::string& pText, int pWidth);
  static std::string UserAction() { return "Tap"; }

  // Geometry. Angles are clockwise degrees from straight up.
  static float ComputeDistance(float pX1, float pY1, float pX2, float pY2);
  static float ComputeAngle(float pX1, float pY1, float pX2, float pY2);
  static float FlipAngleVert(float pAngle);
  static float DegreesToRadians(float pDegrees) { return pDegrees * 0.017453294f; }
  static float RadiansToDegrees(float pRadians) { return pRadians * 57.295773f; }
  // Boxes are (centre x, centre y, width, height); touching edges count as overlapping.
  struct Box {
    float x, y, width, height;
  };
  static bool BoxesOverlap(const Box& pBox1, const Box& pBox2);

  // Device.
  static bool IsKindle();
  static bool IsWindows8() { return false; }
  static float SafeSpaceMarginTop();
  static float SafeSpaceMarginBottom();
  static float SafeSpaceMarginLeft();
  static float SafeSpaceMarginRight();
  // Seconds on a clock that restarts daily at 08:00 local time; only short differences matter.
  static double timeIntervalSince1970();

  // Invariant number text: a point as the decimal separator, shortest form ("0.5", "-8", "2.65").
  static std::string FloatToString(float pValue);
  static std::string IntToString(long long pValue) { return std::to_string(pValue); }
  // Parses invariant decimal text (blanks around it allowed). False for anything else.
  static bool TryParseFloat(const std::string& pText, float& pOut);
  static bool TryParseInt(const std::string& pText, int& pOut);
  // Parsing with a fallback for text that is not a number.
  static float ParseFloat(const std::string& pText, float pFallback = 0);
  static int ParseInt(const std::string& pText, int pFallback = 0);
};
