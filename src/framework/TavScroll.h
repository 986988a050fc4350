// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A one-axis kinetic scroller: screens feed it their touches; it drags with the finger,
// rubber-bands past its ends, flings with the drag's average speed, coasts, springs back and
// can glide to a percentage. Every frame it reports "Scroll" with its position and fraction.
#include "framework/TavObject.h"

class GameScreen;

class TavScroll : public TavObject {
 public:
  static constexpr float kNoTarget = 999999.9f;

  Ref<TavObject> Delegate;

  using TavObject::Set;
  void Set(bool pHorizontal, int pDisplaySize, int pContentSize);
  std::string TouchEvent(int pTouchID, int pType, float pX, float pY) override;
  void MoveToPercent(float pPercent);
  void Update() override;
  std::string Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                      const std::string& pParam3, const std::string& pParam4) override;
  const char* ClassName() const override { return "TavScroll"; }

  float Position() const { return CurrPos; }
  float Minimum() const { return MinPos; }
  float Speed() const { return fSpeed; }

 private:
  bool Horizontal = false;
  int DisplaySize = 0;
  int ContentSize = 0;
  float fSpeed = 0;
  float CurrPos = 0;
  float OriginPos = 0;
  float EndPos = 0;
  float OriginPosMoved = 0;
  float MinPos = 0;
  float MaxPos = 0;
  double tStartScroll = 0, tEndScroll = 0;
  bool TouchingNow = false;
  float fDecelerate = 0.975f;
  [[maybe_unused]] int iSample = 0;  // carried, never read
  float TargetPos = kNoTarget;
};
