// SPDX-License-Identifier: GPL-3.0-or-later
#include "promotion/PromotionContract.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace promotion {

namespace {
// Holds the rules for request keys, their echo and picture names as pure functions without shared
// state. VerifyKey and KeyEcho both walk the list from DecodeKey and number its items from 1, so a
// change to the transform or the numbering affects the two sides together.
int DigitValue(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }
bool IsAsciiAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
}  // namespace

// For "0102000000" the digits become 5518, 7036 and 92. The factor is (2 + 1) * (0 + 2) = 6, which
// gives 33108, 42216 and 552, and pairing them yields "75324|552".
std::string DecodeKey(const std::string& pKey) {
  if (pKey.size() < 10) return "";
  std::string digits;
  digits.reserve(pKey.size());
  for (std::size_t i = 0; i < pKey.size(); ++i)
    digits += static_cast<char>('0' + (7 * DigitValue(pKey[i]) + 3 * static_cast<int>(i % 10) + 5) % 10);
  // Uses the digits of the key as given, not the transformed ones. It is at least 1 * 2, so it
  // never wipes out a run.
  const std::int64_t factor = (DigitValue(pKey[3]) + 1) * (DigitValue(pKey[7]) + 2);
  std::vector<std::int64_t> scaled;
  for (std::size_t at = 0; at < digits.size(); at += 4) {
    std::int64_t g = 0;
    for (std::size_t k = at; k < at + 4 && k < digits.size(); ++k) g = g * 10 + (digits[k] - '0');
    scaled.push_back(g * factor);
  }
  std::string out;
  for (std::size_t i = 0; i < scaled.size(); i += 2) {
    const std::int64_t sum = scaled[i] + (i + 1 < scaled.size() ? scaled[i + 1] : 0);
    if (!out.empty()) out += '|';
    out += std::to_string(sum);
  }
  return out;
}

std::string Section(const std::string& pData, const std::string& pTag) {
  const std::string open = "<" + pTag + ">";
  const std::string close = "</" + pTag + ">";
  const std::size_t a = pData.find(open);
  const std::size_t b = pData.find(close);
  // Comparing with the end of the opening tag also keeps the length below from going under zero.
  if (a == std::string::npos || b == std::string::npos || b < a + open.size()) return "";
  return pData.substr(a + open.size(), b - a - open.size());
}

bool VerifyKey(const std::string& pKey, const std::string& pData) {
  const std::string list = DecodeKey(pKey);
  if (list.empty()) return true;
  std::size_t start = 0;
  for (int n = 1;; ++n) {
    const std::size_t bar = list.find('|', start);
    const std::string item = list.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    // Items are compared as text. A missing section reads as "", which never equals an item, since
    // each item has at least one digit.
    if (Section(pData, "DK" + std::to_string(n)) != item) return false;
    if (bar == std::string::npos) return true;
    start = bar + 1;
  }
}

std::string KeyEcho(const std::string& pKey) {
  const std::string list = DecodeKey(pKey);
  std::string out;
  std::size_t start = 0;
  // An empty list skips the loop and gives an empty echo.
  for (int n = 1; !list.empty(); ++n) {
    const std::size_t bar = list.find('|', start);
    const std::string tag = "DK" + std::to_string(n);
    out += "<" + tag + ">" + list.substr(start, bar == std::string::npos ? std::string::npos : bar - start) + "</" +
           tag + ">";
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return out;
}

bool IsRequestKey(const std::string& pKey) {
  if (pKey.size() < 10 || pKey.size() > 200) return false;
  for (char c : pKey)
    if (c < '0' || c > '9') return false;
  return true;
}

bool IsSafePictureName(const std::string& pName) {
  if (pName.size() < 3 || pName.size() > 64) return false;
  const std::size_t dot = pName.find('.');
  // Refuses a leading dot, a trailing dot and a second dot, so "a..b" fails here.
  if (dot == std::string::npos || dot == 0 || dot + 1 == pName.size() || pName.find('.', dot + 1) != std::string::npos)
    return false;
  for (std::size_t i = 0; i < pName.size(); ++i) {
    const char c = pName[i];
    if (i == dot) continue;
    if (IsAsciiAlnum(c)) continue;
    // "_" and "-" are accepted only before the dot; the extension takes letters and digits alone.
    if (i < dot && (c == '_' || c == '-')) continue;
    return false;
  }
  return true;
}

}  // namespace promotion
