// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Input state of one frame, filled by the engine from SDL events or from a touch script.
// Positions are screen pixels with the origin at the bottom-left corner, y up.
#include <string>
#include <vector>

#include "platform/Math.h"

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct TouchPoint {
  long long id = 0;
  TouchPhase phase = TouchPhase::Began;
  float x = 0, y = 0;
};

class Input {
 public:
  // Mouse (left button).
  Vec2 MousePosition() const { return mouse_; }
  bool MouseButtonHeld() const { return held_; }
  bool MouseButtonWentDown() const { return wentDown_; }
  bool MouseButtonWentUp() const { return wentUp_; }

  // Finger events of this frame in order: one entry per finger, except that a finger that began
  // and ended within the frame has both (at most one finger when multi-touch is off).
  const std::vector<TouchPoint>& Touches() const { return touches_; }
  void SetMultiTouch(bool on) { multiTouch_ = on; }
  bool MultiTouch() const { return multiTouch_; }

  // The back key (Escape on a desktop, the Android back key) went down this frame.
  bool BackKeyWentDown() const { return backKey_; }
  // Names of the keys that went down this frame ("A", "Backspace", "Return", ...).
  const std::vector<std::string>& KeysWentDown() const { return keysDown_; }

  // The one text field: while active, typed text collects here until taken.
  void StartTextInput();
  void StopTextInput();
  bool TextInputActive() const { return textActive_; }
  std::string TakeTypedText();

  // Feeding the state (engine and touch scripts).
  void BeginFrame();
  void MouseMoved(float x, float y) { mouse_ = {x, y}; }
  void MouseButton(bool down, float x, float y);
  void Finger(const TouchPoint& t);
  void KeyDown(const std::string& name, bool isBackKey);
  void TextTyped(const std::string& utf8);
  // Keys pressed and text typed on a real keyboard since the start of the run (the back key
  // does not count: a phone has one too). While it is 0 no keyboard is known to be in use.
  long long KeysPressed() const { return keysPressed_; }
  // Called once per frame after events: fingers that were down and did not move this frame
  // report as stationary so a resting finger sends nothing.
  void EndEvents();

 private:
  Vec2 mouse_;
  bool held_ = false, wentDown_ = false, wentUp_ = false;
  std::vector<TouchPoint> touches_;
  std::vector<TouchPoint> activeFingers_;
  bool multiTouch_ = true;
  bool backKey_ = false;
  std::vector<std::string> keysDown_;
  bool textActive_ = false;
  std::string typed_;
  long long keysPressed_ = 0;
};

}  // namespace platform
