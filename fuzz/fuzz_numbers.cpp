// SPDX-License-Identifier: GPL-3.0-or-later
// Number text (SuperGlobal::TryParseFloat / TryParseInt / ParseFloat / ParseInt and
// FloatToString): anything accepted is a finite number that agrees with the C library's
// reading of the same plain decimal text, and every float written by FloatToString reads back
// as exactly the same float. Integers agree with a strict reading of optional sign and digits.
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "framework/SuperGlobal.h"

namespace {

std::string TrimBlanks(const std::string& s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  std::size_t a = 0, b = s.size();
  while (a < b && blank(s[a])) ++a;
  while (b > a && blank(s[b - 1])) --b;
  return s.substr(a, b - a);
}

// Optional sign, then digits: the whole of an integer's text.
bool StrictInt(const std::string& text, long long& out) {
  std::string t = TrimBlanks(text);
  bool negative = false;
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
    negative = t[0] == '-';
    t.erase(0, 1);
  }
  // Leading zeros do not make a number bigger.
  const std::size_t digits = t.find_first_not_of('0');
  if (digits != std::string::npos && digits > 0 && digits < t.size()) t.erase(0, digits);
  else if (digits == std::string::npos && t.size() > 1) t = "0";
  if (t.empty() || t.size() > 18) {
    if (t.empty()) return false;
    for (char c : t)
      if (c < '0' || c > '9') return false;
    out = negative ? LLONG_MIN : LLONG_MAX;  // far out of int range either way
    return true;
  }
  long long v = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  out = negative ? -v : v;
  return true;
}

void CheckRoundTrip(float v) {
  const std::string s = SuperGlobal::FloatToString(v);
  float back = 0;
  FUZZ_CHECK(SuperGlobal::TryParseFloat(s, back), "FloatToString wrote \"" + s + "\", which does not read back");
  FUZZ_CHECK(back == v || (v == 0 && back == 0), "\"" + s + "\" reads back as another float");
  FUZZ_CHECK(s.find_first_of("eE") == std::string::npos, "exponent form \"" + s + "\"");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 256) return 0;
  const std::string text = fuzz::Text(data, size);

  float f = 12345.0f;
  const bool isFloat = SuperGlobal::TryParseFloat(text, f);
  if (isFloat) {
    FUZZ_CHECK(std::isfinite(f), "a non-finite float was accepted");
    // The same text as the C library reads it (the game's invariant format is a plain decimal
    // with a point; strtof also takes hex and "inf", which the game refuses).
    const std::string t = TrimBlanks(text);
    if (t.find_first_of("xXpPiInN") == std::string::npos && std::strlen(t.c_str()) == t.size()) {
      char* end = nullptr;
      errno = 0;
      const float c = std::strtof(t.c_str(), &end);
      FUZZ_CHECK(end == t.c_str() + t.size(), "accepted \"" + t + "\", which strtof does not read to the end");
      if (errno != ERANGE) FUZZ_CHECK(c == f, "\"" + t + "\" reads as another float than strtof's");
    }
    CheckRoundTrip(f);
  } else {
    FUZZ_CHECK(f == 12345.0f, "a refused float changed the output");
    FUZZ_CHECK(SuperGlobal::ParseFloat(text, -7.5f) == -7.5f, "ParseFloat did not fall back");
  }

  int i = 424242;
  const bool isInt = SuperGlobal::TryParseInt(text, i);
  long long strict = 0;
  const bool strictOk = StrictInt(text, strict) && strict >= INT_MIN && strict <= INT_MAX;
  FUZZ_CHECK(isInt == strictOk, std::string(isInt ? "accepted" : "refused") + " the integer text \"" + text + "\"");
  if (isInt) {
    FUZZ_CHECK(i == strict, "\"" + text + "\" read as " + std::to_string(i));
    FUZZ_CHECK(SuperGlobal::ParseInt(text, -1) == i, "ParseInt disagrees with TryParseInt");
    FUZZ_CHECK(SuperGlobal::IntToString(i) == std::to_string(i), "IntToString");
  } else {
    FUZZ_CHECK(i == 424242, "a refused integer changed the output");
  }

  // Every float there is, taken from the raw bytes: FloatToString must read back exactly.
  for (std::size_t k = 0; k + 4 <= size; k += 4) {
    float raw;
    std::memcpy(&raw, data + k, 4);
    if (std::isfinite(raw)) CheckRoundTrip(raw);
  }
  return 0;
}
