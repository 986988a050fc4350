// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Input.h"

#include <algorithm>

namespace platform {

void Input::StartTextInput() {
  textActive_ = true;
  typed_.clear();
}

void Input::StopTextInput() {
  textActive_ = false;
  typed_.clear();
}

std::string Input::TakeTypedText() {
  std::string out;
  out.swap(typed_);
  return out;
}

void Input::BeginFrame() {
  wentDown_ = wentUp_ = false;
  backKey_ = false;
  keysDown_.clear();
  touches_.clear();
}

void Input::MouseButton(bool down, float x, float y) {
  mouse_ = {x, y};
  if (down) {
    wentDown_ = true;
    held_ = true;
  } else {
    wentUp_ = true;
    held_ = false;
  }
}

void Input::Finger(const TouchPoint& t) {
  auto it = std::find_if(activeFingers_.begin(), activeFingers_.end(),
                         [&](const TouchPoint& a) { return a.id == t.id; });
  if (t.phase == TouchPhase::Began) {
    // With multi-touch off only the first finger down counts until it lifts.
    if (!multiTouch_ && !activeFingers_.empty() && it == activeFingers_.end()) return;
    if (it == activeFingers_.end()) activeFingers_.push_back(t);
  } else if (it == activeFingers_.end()) {
    return;  // a finger we ignored
  } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled) {
    activeFingers_.erase(it);
  } else {
    it->x = t.x;
    it->y = t.y;
  }
  // Moves of a finger within one frame fold into its last entry; a begin and an end both stay,
  // in order, so a tap that lands and lifts within one frame still begins before it ends.
  auto last = std::find_if(touches_.rbegin(), touches_.rend(), [&](const TouchPoint& a) { return a.id == t.id; });
  if (last != touches_.rend() && t.phase == TouchPhase::Moved &&
      (last->phase == TouchPhase::Began || last->phase == TouchPhase::Moved)) {
    last->x = t.x;
    last->y = t.y;
  } else {
    touches_.push_back(t);
  }
}

void Input::EndEvents() {
  for (const auto& f : activeFingers_) {
    const bool seen = std::any_of(touches_.begin(), touches_.end(),
                                  [&](const TouchPoint& t) { return t.id == f.id; });
    if (!seen) touches_.push_back({f.id, TouchPhase::Stationary, f.x, f.y});
  }
}

void Input::KeyDown(const std::string& name, bool isBackKey) {
  keysDown_.push_back(name);
  if (isBackKey) backKey_ = true;
  else ++keysPressed_;
}

void Input::TextTyped(const std::string& utf8) {
  if (utf8.empty()) return;
  ++keysPressed_;
  if (textActive_) typed_ += utf8;
}

}  // namespace platform
