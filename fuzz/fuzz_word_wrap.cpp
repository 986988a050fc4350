// SPDX-License-Identifier: GPL-3.0-or-later
// Word wrap (SuperGlobal::SplitLine and SplitLineInTwo) on any bytes and width. For valid UTF-8
// the wrapped text is valid UTF-8 holding the same characters apart from blanks, in the same
// order, and no line is longer than the width (a word that long is cut). SplitLineInTwo makes
// at most one break more than the text had.
//
// Input: one byte of width (0 means none), then the text.
#include <string>

#include "FuzzSupport.h"
#include "framework/SuperGlobal.h"

namespace {
std::u32string Ink(const std::u32string& s) {
  std::u32string out;
  for (char32_t c : s)
    if (c != U' ' && c != U'\t' && c != U'\r' && c != U'\n') out += c;
  return out;
}
std::size_t Count(const std::u32string& s, char32_t c) {
  std::size_t n = 0;
  for (char32_t x : s) n += x == c;
  return n;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > 4096) return 0;
  const int width = data[0] % 64;
  const std::string text = fuzz::Text(data + 1, size - 1);
  const std::string wrapped = SuperGlobal::SplitLine(text, width);
  const std::string two = SuperGlobal::SplitLineInTwo(text, width);
  if (width < 1) {
    FUZZ_CHECK(wrapped == text && two == text, "no width, yet the text changed");
    return 0;
  }
  if (!fuzz::IsValidUtf8(text)) return 0;
  FUZZ_CHECK(fuzz::IsValidUtf8(wrapped), "SplitLine made invalid UTF-8 of valid text");
  FUZZ_CHECK(fuzz::IsValidUtf8(two), "SplitLineInTwo made invalid UTF-8 of valid text");
  const std::u32string in = fuzz::CodePoints(text), out = fuzz::CodePoints(wrapped), out2 = fuzz::CodePoints(two);
  FUZZ_CHECK(Ink(out) == Ink(in), "SplitLine lost, added or moved characters");
  FUZZ_CHECK(Ink(out2) == Ink(in), "SplitLineInTwo lost, added or moved characters");
  FUZZ_CHECK(Count(out2, U'\n') <= Count(in, U'\n') + 1, "SplitLineInTwo broke more than once");
  std::size_t line = 0;
  for (char32_t c : out) {
    if (c == U'\n') {
      line = 0;
      continue;
    }
    ++line;
    FUZZ_CHECK(line <= static_cast<std::size_t>(width), "a wrapped line longer than " + std::to_string(width));
  }
  return 0;
}
