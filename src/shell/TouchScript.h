// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Timed touches for headless runs: "FRAME down|move|up X Y" (or types 1, 2, 3) in game pixels
// from the bottom-left corner of the game area, "FRAME back" for the back key and "FRAME key
// NAME" for a key by its SDL name ("Tab", "Shift+Tab", "Return", "Space", "Left", "Q", "PageUp",
// "Keypad Enter"). The mouse and the keyboard play them, so they reach the game exactly as a player's
// clicks and keys do.
#include <cstddef>
#include <string>
#include <vector>

struct ScriptedTouch {
  enum class Kind { Down, Move, Up, Back, Key };
  long long frame = 0;
  Kind kind = Kind::Down;
  float x = 0, y = 0;
  std::string key;  // Kind::Key: the key's name
};

class TouchScript {
 public:
  // Parses the text; on a bad line returns false and says which line and why.
  static bool Parse(const std::string& text, std::vector<ScriptedTouch>& out, std::string& error);
  // Reads a regular file of at most kMaxBytes and parses it; anything else fails naming the file.
  static bool Load(const std::string& path, std::vector<ScriptedTouch>& out, std::string& error);
  static constexpr std::size_t kMaxBytes = 4u << 20;
  // Plays the touches on the running engine, each in its frame (counted from 0).
  static void Install(std::vector<ScriptedTouch> touches);
};
