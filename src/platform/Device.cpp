// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Device.h"
#include "platform/Web.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <thread>

extern char** environ;

namespace platform {

Device::Device() : rng_(std::random_device{}()) {
  const unsigned n = std::thread::hardware_concurrency();
  processorCount_ = n == 0 ? 1 : static_cast<int>(n);
}

LocalDateTime Device::Now() const {
  if (timeFixed_) return fixedTime_;
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&t, &tm);
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
          static_cast<int>(ms)};
}

double Device::Random01() {
  // 53 random bits mapped onto [0, 1] inclusive of both ends.
  const std::uint64_t bits = rng_() >> 11;
  return static_cast<double>(bits) / static_cast<double>((1ULL << 53) - 1);
}

double Device::RandomRange(double lo, double hi) { return lo + (hi - lo) * Random01(); }

bool Device::OpenAddress(const std::string& url) {
  if (!Web::IsWebAddress(url)) return false;  // http(s) only, no blanks or controls
  openedAddresses_.push_back(url);
  if (!browserEnabled_) return true;
  // Started directly (no shell), so nothing in the address can become a command.
  char prog[] = "xdg-open";
  std::string arg = url;
  char* argv[] = {prog, arg.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
  // Reap it without blocking the frame: a detached thread waits for the launcher.
  std::thread([pid] { int status = 0; waitpid(pid, &status, 0); }).detach();
  return true;
}

}  // namespace platform
