// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/TavScroll.h"

#include <algorithm>
#include <cmath>

#include "framework/global.h"
#include "platform/Engine.h"

namespace {
// A flick faster than this is a glitch of the clock, not a gesture.
constexpr float kMaxFlingSpeed = 8000.0f;
}

void TavScroll::Set(bool pHorizontal, int pDisplaySize, int pContentSize) {
  fSpeed = 0;
  TouchingNow = false;
  Horizontal = pHorizontal;
  DisplaySize = pDisplaySize;
  ContentSize = pContentSize;
  MaxPos = 0;
  fDecelerate = 0.975f;
  TargetPos = kNoTarget;
  MinPos = static_cast<float>(pDisplaySize - pContentSize);
  CurrPos = pHorizontal ? 0 : MinPos;
}

std::string TavScroll::TouchEvent(int pTouchID, int pType, float pX, float pY) {
  TargetPos = kNoTarget;
  const float p = Horizontal ? pX : pY;
  // The engine's real-time clock: it follows the fixed clock of headless runs too.
  const double now = platform::Engine::Get().GetTime().realtime;
  if (pType == 1) {
    fSpeed = 0;
    OriginPosMoved = OriginPos = p;
    tStartScroll = now;
    TouchingNow = true;
  } else if (pType == 2) {
    float d = p - OriginPosMoved;
    // Rubber band: a pull beyond an end, starting from the end itself, moves half as far.
    if ((d > 0 && CurrPos >= MaxPos) || (d < 0 && CurrPos <= MinPos)) d *= 0.5f;
    CurrPos += d;
    OriginPosMoved = p;
  } else if (pType == 3) {
    TouchingNow = false;
    tEndScroll = now;
    EndPos = p;
    // The drag's average speed becomes the fling; a drag with no measurable time does not fling.
    const double dt = now - tStartScroll;
    fSpeed = dt > 1e-4 ? static_cast<float>((p - OriginPos) / dt) : 0.0f;
    fSpeed = std::clamp(fSpeed, -kMaxFlingSpeed, kMaxFlingSpeed);
  }
  return "";
}

void TavScroll::MoveToPercent(float pPercent) {
  TargetPos = (Horizontal ? pPercent / 100.0f : 1.0f - pPercent / 100.0f) * MinPos;
  fSpeed = CurrPos < TargetPos ? 250.0f : -250.0f;
}

void TavScroll::Update() {
  TavObject::Update();
  CurrPos += platform::Engine::Get().GetTime().deltaTime * fSpeed;
  if (!TouchingNow) {
    if (CurrPos > MaxPos + std::fabs(fSpeed * 0.03f)) fSpeed = (CurrPos - MaxPos) * -3.0f;
    if (CurrPos < MinPos - std::fabs(fSpeed * 0.03f)) fSpeed = (MinPos - CurrPos) * 3.0f;
  }
  if (TargetPos == kNoTarget) {
    fSpeed *= fDecelerate;
  } else if ((fSpeed > 0 && CurrPos > TargetPos) || (fSpeed < 0 && CurrPos < TargetPos)) {
    CurrPos = TargetPos;
    fSpeed = 0;
    TargetPos = kNoTarget;
  }
  if (TavObject* d = Delegate) {
    const float fraction = MinPos != 0 ? CurrPos / MinPos : 0.0f;
    d->Command("Scroll", global::FloatToString(CurrPos), global::FloatToString(fraction), "", "");
  }
}

std::string TavScroll::Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                               const std::string& pParam3, const std::string& pParam4) {
  TavObject* p = Parent;
  if (!p) return "";
  if (pCommand == "StateData" || pCommand == "RandomNumber")
    return p->Command(pCommand, pParam1, pParam2, pParam3, pParam4);
  if (pCommand == "sound") p->Command(pCommand, pParam1, pParam2, pParam3, pParam4);
  return "";
}
