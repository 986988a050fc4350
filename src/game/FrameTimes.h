// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A record of what every frame of a run cost, written as CSV (one row per frame), so that a
// run can be measured by anyone: where the time went, how many batches and drawables were
// drawn and how many bodies the physics world held, the overdraw (screen area drawn, in
// screens). The clock column is the system's monotonic clock when the frame was presented (for
// a headless picture: when its pixels had been read back, before encoding), or when the row was
// written for a frame not drawn, so that frames line up with measurements made outside the game
// (bench/startup.py times the first presented frame from the program's start with it).
#include <cstdio>
#include <string>

namespace platform {
struct FrameTiming;
}

class FrameTimes {
 public:
  // The columns, in order, as the file's first line.
  static const char* Header();

  FrameTimes() = default;
  ~FrameTimes();
  FrameTimes(const FrameTimes&) = delete;
  FrameTimes& operator=(const FrameTimes&) = delete;

  // Creates (or empties) the file and writes the header. False when it cannot be written.
  bool Open(const std::string& path);
  bool IsOpen() const { return file_ != nullptr; }
  // One row: the frame's timing, the screen shown and the physics bodies, stamped with the
  // moment the frame was shown (now when it was not drawn).
  void Write(const platform::FrameTiming& timing, const std::string& screen, int bodies);
  // Flushes and closes; false when anything failed to reach the file.
  bool Close();

  // One row as text, without the line end (a screen name with a comma or quote is quoted).
  static std::string Row(const platform::FrameTiming& timing, const std::string& screen, int bodies, double clockMs);
  // The monotonic clock (CLOCK_MONOTONIC on Linux) in milliseconds.
  static double ClockMs();

 private:
  std::FILE* file_ = nullptr;
  bool failed_ = false;
};
