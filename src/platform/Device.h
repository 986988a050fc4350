// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the game may ask of the device: screen size, safe area, model, processors, local time,
// and the one shared random generator (seedable so tests and screenshots repeat).
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace platform {

struct SafeArea {
  float left = 0, bottom = 0, right = 0, top = 0;  // insets in screen pixels
};

struct LocalDateTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
};

class Device {
 public:
  Device();
  int ScreenWidth() const { return screenWidth_; }
  int ScreenHeight() const { return screenHeight_; }
  void SetScreenSize(int w, int h) { screenWidth_ = w; screenHeight_ = h; }
  const SafeArea& Insets() const { return insets_; }
  void SetInsets(const SafeArea& s) { insets_ = s; }
  const std::string& Model() const { return model_; }
  void SetModel(std::string m) { model_ = std::move(m); }
  int ProcessorCount() const { return processorCount_; }
  void SetProcessorCount(int n) { processorCount_ = n; }

  LocalDateTime Now() const;
  // When set, Now() reads this fixed time (tests).
  void FixTime(const LocalDateTime& t) { fixedTime_ = t; timeFixed_ = true; }

  // Uniform draws from the shared generator.
  void Seed(std::uint64_t seed) { rng_.seed(seed); }
  double Random01();                       // [0, 1]
  double RandomRange(double lo, double hi);  // [lo, hi]

  // Opens an http or https address in the system browser, without a shell. Returns false for
  // any other address or when no browser could be started. Every address accepted is recorded;
  // with the browser switched off (headless runs, tests) it is only recorded.
  bool OpenAddress(const std::string& url);
  void SetBrowserEnabled(bool enabled) { browserEnabled_ = enabled; }
  const std::vector<std::string>& OpenedAddresses() const { return openedAddresses_; }

 private:
  int screenWidth_ = 768, screenHeight_ = 1024;
  SafeArea insets_;
  std::string model_ = "Desktop";
  int processorCount_ = 1;
  LocalDateTime fixedTime_;
  bool timeFixed_ = false;
  std::mt19937_64 rng_;
  bool browserEnabled_ = true;
  std::vector<std::string> openedAddresses_;
};

}  // namespace platform
