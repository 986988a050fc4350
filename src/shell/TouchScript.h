// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Timed touches for headless runs: "FRAME down|move|up X Y" (or types 1, 2, 3) in game pixels
// from the bottom-left corner of the game area, and "FRAME back" for the back key. The mouse
// plays them, so they reach the game exactly as a player's clicks do.
#include <string>
#include <vector>

struct ScriptedTouch {
  enum class Kind { Down, Move, Up, Back };
  long long frame = 0;
  Kind kind = Kind::Down;
  float x = 0, y = 0;
};

class TouchScript {
 public:
  // Parses the text; on a bad line returns false and says which line and why.
  static bool Parse(const std::string& text, std::vector<ScriptedTouch>& out, std::string& error);
  static bool Load(const std::string& path, std::vector<ScriptedTouch>& out, std::string& error);
  // Plays the touches on the running engine, each in its frame (counted from 0).
  static void Install(std::vector<ScriptedTouch> touches);
};
