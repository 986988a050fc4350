// SPDX-License-Identifier: GPL-3.0-or-later
// Touch scripts (--touch-script FILE): any text either parses into touches in frame order with
// finite positions, or fails with the line it stopped at. A parsed script written back out in
// the same format parses to the same touches.
#include <cmath>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "framework/SuperGlobal.h"
#include "shell/TouchScript.h"

namespace {
const char* KindName(ScriptedTouch::Kind k) {
  switch (k) {
    case ScriptedTouch::Kind::Down: return "down";
    case ScriptedTouch::Kind::Move: return "move";
    case ScriptedTouch::Kind::Up: return "up";
    case ScriptedTouch::Kind::Back: return "back";
  }
  return "?";
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietLog();
  const std::string text = fuzz::Text(data, size);
  std::vector<ScriptedTouch> touches;
  std::string error;
  if (!TouchScript::Parse(text, touches, error)) {
    FUZZ_CHECK(error.rfind("touch script line ", 0) == 0, "error without a line: " + error);
    return 0;
  }
  FUZZ_CHECK(error.empty(), "success with an error: " + error);
  std::string again;
  for (std::size_t i = 0; i < touches.size(); ++i) {
    const ScriptedTouch& t = touches[i];
    FUZZ_CHECK(t.frame >= 0, "negative frame");
    FUZZ_CHECK(i == 0 || touches[i - 1].frame <= t.frame, "touches out of frame order");
    FUZZ_CHECK(std::isfinite(t.x) && std::isfinite(t.y), "a touch off every screen");
    again += std::to_string(t.frame) + " " + KindName(t.kind);
    if (t.kind != ScriptedTouch::Kind::Back)
      again += " " + SuperGlobal::FloatToString(t.x) + " " + SuperGlobal::FloatToString(t.y);
    again += "\n";
  }
  std::vector<ScriptedTouch> reparsed;
  FUZZ_CHECK(TouchScript::Parse(again, reparsed, error), "the written-back script fails: " + error);
  FUZZ_CHECK(reparsed.size() == touches.size(), "written back, the script has another length");
  for (std::size_t i = 0; i < touches.size(); ++i) {
    FUZZ_CHECK(reparsed[i].frame == touches[i].frame && reparsed[i].kind == touches[i].kind,
               "written back, touch " + std::to_string(i) + " changed");
    FUZZ_CHECK(reparsed[i].x == touches[i].x && reparsed[i].y == touches[i].y,
               "written back, touch " + std::to_string(i) + " moved");
  }
  return 0;
}
