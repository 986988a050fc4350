// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared pieces of the fuzz targets: a check that stops the run with a message (a broken
// property is a finding just like a crash), a quiet log, and one headless engine per process
// for the targets that need the scene, the fonts or the physics world.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "platform/Engine.h"
#include "platform/Log.h"

#define FUZZ_CHECK(cond, what)                                                        \
  do {                                                                                \
    if (!(cond)) {                                                                    \
      std::fprintf(stderr, "FUZZ_CHECK failed at %s:%d: %s\n  %s\n", __FILE__, __LINE__, \
                   #cond, std::string(what).c_str());                                 \
      std::abort();                                                                   \
    }                                                                                 \
  } while (0)

namespace fuzz {

inline std::string Text(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// Splits at a byte, keeping empty pieces.
inline std::vector<std::string> SplitAt(std::string_view s, char sep) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = s.find(sep, start);
    out.emplace_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return out;
    start = at + 1;
  }
}

// The game's log goes to memory only; cleared every input so it does not grow.
inline void QuietLog() {
  platform::SetLogToStderr(std::getenv("FUZZ_LOG") != nullptr);
  platform::ClearLogLines();
}

// A headless engine on a fixed clock with a data folder of its own, made on first use and
// kept for the whole run (making one per input would measure SDL start-up, not the parser).
inline platform::Engine& HeadlessEngine(int width = 192, int height = 256) {
  // Never deleted: torn down at exit it would outlive engine statics made after it (the set
  // of live renderers), and the process ends right after anyway.
  static platform::Engine* engine = nullptr;
  if (!engine) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const auto dir = std::filesystem::temp_directory_path() / ("fiftyup-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    platform::EngineConfig config;
    config.headless = true;
    config.width = width;
    config.height = height;
    config.fixedClock = true;
    config.seed = 1;
    config.dataDirectory = dir.string();
    engine = new platform::Engine(config);
    FUZZ_CHECK(engine->Start(), "the headless engine did not start");
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                      ("fiftyup-fuzz-" + std::to_string(getpid())),
                                  ec);
    });
  }
  return *engine;
}

// Valid UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
inline bool IsValidUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    int len;
    char32_t cp;
    if (c < 0x80) { ++i; continue; }
    if (c >= 0xC2 && c <= 0xDF) { len = 2; cp = c & 0x1F; }
    else if (c >= 0xE0 && c <= 0xEF) { len = 3; cp = c & 0x0F; }
    else if (c >= 0xF0 && c <= 0xF4) { len = 4; cp = c & 0x07; }
    else return false;
    if (i + len > s.size()) return false;
    for (int k = 1; k < len; ++k) {
      const unsigned char d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    if ((len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += static_cast<std::size_t>(len);
  }
  return true;
}

// Code points of valid UTF-8 (call IsValidUtf8 first).
inline std::u32string CodePoints(std::string_view s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out += cp;
    i += static_cast<std::size_t>(len);
  }
  return out;
}

}  // namespace fuzz
