// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/FrameTimes.h"

#include "platform/Engine.h"
#include "platform/Time.h"

// Writes one CSV line per frame to a file, under this header, whose columns must keep the order in
// which Row puts its values. Open starts the file, Write adds rows, and Close reports whether all
// of it was written. A failed write is remembered until the next Open.
const char* FrameTimes::Header() {
  return "frame,screen,simulation_ms,prepare_ms,submit_ms,present_ms,batches,drawables,bodies,clock_ms,overdraw";
}

FrameTimes::~FrameTimes() { Close(); }

bool FrameTimes::Open(const std::string& path) {
  Close();
  file_ = std::fopen(path.c_str(), "w");
  failed_ = false;
  if (!file_) return false;
  failed_ = std::fprintf(file_, "%s\n", Header()) < 0;
  return !failed_;
}

double FrameTimes::ClockMs() { return platform::MonotonicMs(); }

std::string FrameTimes::Row(const platform::FrameTiming& t, const std::string& screen, int bodies, double clockMs) {
  std::string name = screen;
  // Such a name would break the columns, so it is quoted with inner quotes doubled, and line
  // breaks become spaces to keep one row per frame.
  if (name.find_first_of(",\"\n") != std::string::npos) {
    std::string quoted = "\"";
    for (char c : name) {
      if (c == '\n') c = ' ';
      if (c == '"') quoted += '"';
      quoted += c;
    }
    name = quoted + "\"";
  }
  // A frame that was not rendered has no drawing figures, so these count as 0.
  const int batches = t.rendered ? t.render.batches : 0;
  const int drawables = t.rendered ? t.render.drawables : 0;
  const double overdraw = t.rendered ? t.render.overdraw : 0;
  char numbers[240];
  std::snprintf(numbers, sizeof numbers, "%.3f,%.3f,%.3f,%.3f,%d,%d,%d,%.3f,%.2f", t.simulationMs, t.prepareMs,
                t.submitMs, t.presentMs, batches, drawables, bodies, clockMs, overdraw);
  return std::to_string(t.frame) + "," + name + "," + numbers;
}

void FrameTimes::Write(const platform::FrameTiming& timing, const std::string& screen, int bodies) {
  if (!file_) return;
  // The time the frame was shown is preferred; without one the row gets the time of writing.
  const double clock = timing.rendered && timing.shownAtMs > 0 ? timing.shownAtMs : ClockMs();
  if (std::fprintf(file_, "%s\n", Row(timing, screen, bodies, clock).c_str()) < 0) failed_ = true;
}

bool FrameTimes::Close() {
  if (!file_) return !failed_;
  // Closing writes out what is still buffered, so a full disk may show only here.
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  return !failed_;
}
