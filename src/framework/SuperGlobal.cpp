// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/SuperGlobal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "framework/global.h"
#include "platform/Engine.h"

namespace {

std::vector<std::string> Split(const std::string& list, const std::string& delim) {
  std::vector<std::string> items;
  if (list.empty()) return items;
  if (delim.empty()) {
    items.push_back(list);
    return items;
  }
  std::size_t start = 0;
  while (true) {
    const std::size_t at = list.find(delim, start);
    if (at == std::string::npos) {
      items.push_back(list.substr(start));
      return items;
    }
    items.push_back(list.substr(start, at - start));
    start = at + delim.size();
  }
}

std::u32string ToU32(const std::string& s) {
  std::u32string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp;
    int len;
    if (c < 0x80) { cp = c; len = 1; }
    else if ((c >> 5) == 0x6) { cp = c & 0x1f; len = 2; }
    else if ((c >> 4) == 0xe) { cp = c & 0x0f; len = 3; }
    else if ((c >> 3) == 0x1e) { cp = c & 0x07; len = 4; }
    else { out.push_back(0xfffd); ++i; continue; }
    if (i + len > s.size()) { out.push_back(0xfffd); break; }
    for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
    out.push_back(cp);
    i += len;
  }
  return out;
}

std::string ToU8(const std::u32string& s) {
  std::string out;
  out.reserve(s.size());
  for (char32_t cp : s) {
    if (cp < 0x80) out.push_back(static_cast<char>(cp));
    else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xc0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xe0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    } else {
      out.push_back(static_cast<char>(0xf0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3f)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    }
  }
  return out;
}

std::u32string Trim(const std::u32string& s) {
  auto blank = [](char32_t c) { return c == U' ' || c == U'\t' || c == U'\r' || c == U'\n'; };
  std::size_t a = 0, b = s.size();
  while (a < b && blank(s[a])) ++a;
  while (b > a && blank(s[b - 1])) --b;
  return s.substr(a, b - a);
}

std::u32string SplitInTwo(const std::u32string& text, int width) {
  if (static_cast<std::size_t>(width) >= text.size()) return text;
  std::size_t p = static_cast<std::size_t>(width);
  for (int j = width - 1; j >= 0; --j)
    if (text[static_cast<std::size_t>(j)] == U' ') {
      p = static_cast<std::size_t>(j);
      break;
    }
  return Trim(text.substr(0, p)) + U"\n" + Trim(text.substr(p));
}

std::string TrimAscii(const std::string& s) {
  std::size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r' || s[a] == '\n')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r' || s[b - 1] == '\n')) --b;
  return s.substr(a, b - a);
}

}  // namespace

int SuperGlobal::ListSize(const std::string& pList, const std::string& pDelim) {
  if (pList.empty()) return 0;
  if (pDelim.empty()) return 1;
  int n = 1;
  for (std::size_t at = pList.find(pDelim); at != std::string::npos; at = pList.find(pDelim, at + pDelim.size()))
    ++n;
  return n;
}

std::string SuperGlobal::GetFromList(const std::string& pList, int pItemNumber, const std::string& pDelim) {
  if (pList.empty() || pItemNumber < 1) return "";
  if (pDelim.empty()) return pItemNumber == 1 ? pList : "";
  std::size_t start = 0;
  for (int i = 1; i < pItemNumber; ++i) {
    const std::size_t at = pList.find(pDelim, start);
    if (at == std::string::npos) return "";
    start = at + pDelim.size();
  }
  const std::size_t end = pList.find(pDelim, start);
  return pList.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string SuperGlobal::AddToList(const std::string& pList, const std::string& pItem,
                                   const std::string& pDelim, bool pAllowDups) {
  if (!pAllowDups && ItemInList(pList, pItem, pDelim)) return pList;
  if (pList.empty()) return pItem;
  return pList + pDelim + pItem;
}

bool SuperGlobal::ItemInList(const std::string& pList, const std::string& pItem, const std::string& pDelim) {
  return (pDelim + pList + pDelim).find(pDelim + pItem + pDelim) != std::string::npos;
}

std::string SuperGlobal::RemoveFromList(const std::string& pList, const std::string& pItem,
                                        const std::string& pDelim, bool pAll) {
  std::string out;
  bool removedOne = false;
  for (const auto& item : Split(pList, pDelim)) {
    if (item == pItem && (pAll || !removedOne)) {
      removedOne = true;
      continue;
    }
    out = AddToList(out, item, pDelim, true);
  }
  return out;
}

std::string SuperGlobal::SubtractList(const std::string& sList, const std::string& sMinus,
                                      const std::string& pDelim) {
  std::string out;
  for (const auto& item : Split(sList, pDelim))
    if (!ItemInList(sMinus, item, pDelim)) out = AddToList(out, item, pDelim, true);
  return out;
}

std::string SuperGlobal::RemoveDupsFromList(const std::string& pList, const std::string& pDelim) {
  if (pList.empty() || pDelim.empty()) return "";
  std::vector<std::string> seen;
  std::string out;
  bool first = true;
  for (const auto& item : Split(pList, pDelim)) {
    if (std::find(seen.begin(), seen.end(), item) != seen.end()) continue;
    seen.push_back(item);
    out += (first ? "" : pDelim) + item;
    first = false;
  }
  return out;
}

std::string SuperGlobal::GetRandomFromList(const std::string& pList, const std::string& pDelim) {
  const std::string delim = pDelim.empty() ? "|" : pDelim;
  const int size = ListSize(pList, delim);
  if (size == 0) return "";
  int n = static_cast<int>(RandomNumber(1, static_cast<float>(size), true));
  return GetFromList(pList, n, delim);
}

int SuperGlobal::IndexOf(const std::string& pString, const std::string& pSubString) {
  const std::size_t at = pString.find(pSubString);
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

std::string SuperGlobal::GetXMLTag(const std::string& pData, const std::string& pXMLTag) {
  const std::string open = "<" + pXMLTag + ">", close = "</" + pXMLTag + ">";
  const std::size_t a = pData.find(open);
  if (a == std::string::npos) return "";
  const std::size_t b = pData.find(close);
  if (b == std::string::npos || b < a + open.size()) return "";
  return pData.substr(a + open.size(), b - a - open.size());
}

float SuperGlobal::RandomNumber(float pLow, float pHigh, bool pInteger) {
  auto& device = platform::Engine::Get().GetDevice();
  if (pInteger) {
    // The draw over [low, high + 1] is inclusive of its top; that one value would give
    // high + 1, so it is folded back onto high.
    const double r = device.RandomRange(pLow, static_cast<double>(pHigh) + 1.0);
    const float v = static_cast<float>(std::trunc(r));
    return std::min(v, pHigh);
  }
  return static_cast<float>(device.RandomRange(pLow, pHigh));
}

float SuperGlobal::Random01() { return static_cast<float>(platform::Engine::Get().GetDevice().Random01()); }

std::string SuperGlobal::SplitLineInTwo(const std::string& pText, int pWidth) {
  if (pWidth < 1) return pText;
  return ToU8(SplitInTwo(ToU32(pText), pWidth));
}

std::string SuperGlobal::SplitLine(const std::string& pText, int pWidth) {
  if (pWidth < 1) return pText;
  std::string result;
  // Every input line is wrapped at least once, so an empty line becomes an empty item; only
  // while the result is still empty does such an item vanish (AddToList of "" to "").
  for (const auto& line : Split(pText, "\n")) {
    std::u32string rest = ToU32(line);
    do {
      const std::u32string two = SplitInTwo(rest, pWidth);
      const std::size_t nl = two.find(U'\n');
      const std::u32string first = nl == std::u32string::npos ? two : two.substr(0, nl);
      result = AddToList(result, ToU8(first), "\n", true);
      rest = nl == std::u32string::npos ? std::u32string() : two.substr(nl + 1);
    } while (!rest.empty());
  }
  return result;
}

float SuperGlobal::ComputeDistance(float pX1, float pY1, float pX2, float pY2) {
  return std::sqrt((pX1 - pX2) * (pX1 - pX2) + (pY1 - pY2) * (pY1 - pY2));
}

float SuperGlobal::ComputeAngle(float pX1, float pY1, float pX2, float pY2) {
  float a = std::atan2(pX2 - pX1, pY2 - pY1) * 57.295773f;
  if (a < 0) a += 360.0f;
  if (a > 359.0f) a -= 360.0f;
  return a;
}

float SuperGlobal::FlipAngleVert(float pAngle) {
  float a = pAngle + 180.0f;
  if (a > 360.0f) a -= 360.0f;
  return a;
}

bool SuperGlobal::BoxesOverlap(const Box& a, const Box& b) {
  auto overlap = [](float c1, float s1, float c2, float s2) {
    const float lo1 = c1 - s1 / 2, hi1 = c1 + s1 / 2, lo2 = c2 - s2 / 2, hi2 = c2 + s2 / 2;
    const bool edgeInside = (lo1 >= lo2 && lo1 <= hi2) || (hi1 >= lo2 && hi1 <= hi2);
    const bool spans = lo1 <= lo2 && hi1 >= hi2;
    return edgeInside || spans;
  };
  return overlap(a.y, a.height, b.y, b.height) && overlap(a.x, a.width, b.x, b.width);
}

bool SuperGlobal::IsKindle() {
  std::string model = platform::Engine::Get().GetDevice().Model();
  std::transform(model.begin(), model.end(), model.begin(), [](unsigned char c) { return std::tolower(c); });
  return model.find("amazon") != std::string::npos || model.find("kindle") != std::string::npos;
}

float SuperGlobal::SafeSpaceMarginTop() { return platform::Engine::Get().GetDevice().Insets().top; }
float SuperGlobal::SafeSpaceMarginBottom() { return platform::Engine::Get().GetDevice().Insets().bottom; }
float SuperGlobal::SafeSpaceMarginLeft() { return platform::Engine::Get().GetDevice().Insets().left; }
float SuperGlobal::SafeSpaceMarginRight() {
  // The safe area's right edge sits inset.right from the screen's right edge.
  const auto& d = platform::Engine::Get().GetDevice();
  const float rightEdge = static_cast<float>(d.ScreenWidth()) - d.Insets().right;
  return global::GameWidth() - rightEdge;
}

double SuperGlobal::timeIntervalSince1970() {
  const platform::LocalDateTime t = platform::Engine::Get().GetDevice().Now();
  // Time of day measured from 08:00; whole days drop out, as on the clock this replaces.
  int seconds = (t.hour - 8) * 3600 + t.minute * 60 + t.second;
  if (seconds < 0) seconds += 24 * 3600;
  return static_cast<double>(seconds) + t.millisecond / 1000.0;
}

std::string SuperGlobal::FloatToString(float pValue) {
  if (pValue == 0.0f) return "0";
  // Room for the longest plain decimal of a float: 39 digits before the point for the
  // largest, 45 places after it for the smallest.
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, pValue);
  std::string s(buf, res.ptr);
  // Plain decimal, never exponent form (commands and the store expect "0.0001", not "1e-04").
  if (s.find('e') != std::string::npos) {
    auto r2 = std::to_chars(buf, buf + sizeof buf, pValue, std::chars_format::fixed);
    s.assign(buf, r2.ptr);
  }
  return s;
}

bool SuperGlobal::TryParseFloat(const std::string& pText, float& pOut) {
  std::string t = TrimAscii(pText);
  const bool plus = !t.empty() && t[0] == '+';
  if (plus) t.erase(0, 1);
  if (t.empty() || (plus && t[0] == '-')) return false;  // one sign at most ("+-5" is no number)
  float v = 0;
  auto res = std::from_chars(t.data(), t.data() + t.size(), v);
  if (res.ec != std::errc() || res.ptr != t.data() + t.size() || !std::isfinite(v)) return false;
  pOut = v;
  return true;
}

bool SuperGlobal::TryParseInt(const std::string& pText, int& pOut) {
  std::string t = TrimAscii(pText);
  const bool plus = !t.empty() && t[0] == '+';
  if (plus) t.erase(0, 1);
  if (t.empty() || (plus && t[0] == '-')) return false;  // one sign at most ("+-5" is no number)
  int v = 0;
  auto res = std::from_chars(t.data(), t.data() + t.size(), v);
  if (res.ec != std::errc() || res.ptr != t.data() + t.size()) return false;
  pOut = v;
  return true;
}

float SuperGlobal::ParseFloat(const std::string& pText, float pFallback) {
  float v;
  return TryParseFloat(pText, v) ? v : pFallback;
}

int SuperGlobal::ParseInt(const std::string& pText, int pFallback) {
  int v;
  return TryParseInt(pText, v) ? v : pFallback;
}
