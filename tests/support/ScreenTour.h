// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A walk through every screen of the game the way a child meets it: each stop opens one
// screen for a player with some states earned and reaches a few moments on it (just built,
// in the middle of play, the result). The gallery draws every moment at every size; the
// layout checks look at the same moments without drawing.
#include <functional>
#include <string>
#include <vector>

#include "support/LayoutProbe.h"

class GameHarness;

namespace tour {

struct Size {
  int width, height;
  const char* name;
};
// A tablet, a phone, a laptop (letterboxed), a large monitor and a small old phone.
const std::vector<Size>& Sizes();

struct Moment {
  std::string name;
  // Runs the game on from the previous moment (or from the game's start for the first one)
  // to this one; false when the moment could not be reached.
  std::function<bool(GameHarness&)> reach;
  // What the layout checks look at on this moment.
  layout::CheckOptions checks;
};

struct Stop {
  std::string name;  // a file-name friendly name of the stop
  std::vector<Moment> moments;
};
const std::vector<Stop>& Stops();
// The stop of that name, or null.
const Stop* FindStop(const std::string& name);
// The stops' names, for tests that take one stop each as their parameter.
std::vector<std::string> StopNames();
// A stop's name as a test name ("main-menu" -> "main_menu").
std::string TestName(const std::string& stopName);

}  // namespace tour
