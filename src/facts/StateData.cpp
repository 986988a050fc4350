// SPDX-License-Identifier: GPL-3.0-or-later
#include "facts/StateData.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "framework/global.h"
#include "platform/Log.h"

namespace facts {
// The table is linked in as raw bytes, with its length in a separate constant because an array
// declared without a bound has no sizeof here.
extern const unsigned char kEmbeddedStatesTableBytes[];
extern const std::size_t kEmbeddedStatesTableSize;
}  // namespace facts

namespace {

// Column prefixes of fields 1 to 30, in table order, then the optional columns after them:
// the states met only across water, a border with Canada only through water, the other states
// a landmark reaches into, and the scale that fits a state into its map inset. A row may end (with "~" or nothing) before the optional ones.
constexpr const char* kColumns[] = {
    "name",       "scale",       "spritesheet", "x",         "y",          "width",        "height",
    "offset",     "vertices",    "eyetype",     "eyeangle",  "eyedist",    "eyerot",       "eyescale",
    "mouthtype",  "mouthangle",  "mouthdist",   "mouthrot",  "mouthscale", "abbrev",       "capital",
    "nickname",   "borderstates", "bordercanada", "bordermexico", "mapx",   "mapy",         "landmarks",
    "cities",     "cities2",     "borderwater", "bordercanadawater", "landmarkstates", "insetscale"};
constexpr int kColumnCount = static_cast<int>(sizeof(kColumns) / sizeof(kColumns[0]));
// A usable row has the ID in field 0 and these 30 columns after it, "name" to "cities2", so at
// least 31 fields. The four names after them, from "borderwater" on, may be absent. A new optional
// column belongs at the end of the list, since position alone ties a field to its name.
constexpr int kRequiredColumns = 30;

std::string Trim(std::string_view s) {
  const auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
  std::size_t a = 0, b = s.size();
  while (a < b && isSpace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && isSpace(static_cast<unsigned char>(s[b - 1]))) --b;
  return std::string(s.substr(a, b - a));
}

// Empty items are kept, so "a,,b" gives three items and an empty text gives one empty item, not an
// empty vector. AddState relies on this, as a blank field must not shift the columns after it.
std::vector<std::string> Split(std::string_view s, char delim) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = s.find(delim, start);
    out.emplace_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) break;
    start = at + 1;
  }
  return out;
}

// Works byte by byte. The cast to unsigned char is needed because tolower is undefined for
// negative char values.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The dictionary is flat: column "name" of state 7 is stored under "name-7". GetData builds the
// same form by hand, so the two must change together.
std::string Key(const char* column, int id) { return std::string(column) + "-" + std::to_string(id); }

}  // namespace

std::string_view StateData::BuiltInTable() {
  return {reinterpret_cast<const char*>(facts::kEmbeddedStatesTableBytes), facts::kEmbeddedStatesTableSize};
}

// Reloads everything from scratch. The memo is cleared along with the data because its lists are
// derived from the old rows, and the version is set first because it is part of every key those
// lists are stored under.
void StateData::Set(TavObject* pParent, int pVersionMajor, int pVersionMinor, int pVersionPatch) {
  Parent = pParent;
  kVersion = std::to_string(pVersionMajor) + "." + std::to_string(pVersionMinor) + "." + std::to_string(pVersionPatch);
  dData.clear();
  memo_.clear();
  rows_ = 0;
  const std::string_view table = BuiltInTable();
  std::size_t start = 0;
  while (start < table.size()) {
    std::size_t end = table.find('\n', start);
    if (end == std::string_view::npos) end = table.size();
    const std::string row = Trim(table.substr(start, end - start));
    // For a last row without a newline, end is the table size, so start moves past it and the loop
    // ends.
    start = end + 1;
    if (row.empty() || row[0] == '#') continue;
    // Counts accepted rows, not different IDs: a second row for the same ID overwrites the first
    // one's values and counts again.
    if (AddState(row)) ++rows_;
  }
  if (rows_ != kStateCount) platform::Log("StateData Set - the table has " + std::to_string(rows_) + " rows, not 50");
}

// Fills in all 34 columns for one state, blank where the row has no value. A row with too few
// fields or an ID outside 1 to 50 is logged and stores nothing.
bool StateData::AddState(const std::string& pStateData) {
  const std::vector<std::string> f = Split(pStateData, '|');
  int id = 0;
  if (f.size() < static_cast<std::size_t>(kRequiredColumns + 1) || !global::TryParseInt(Trim(f[0]), id) || id < 1 ||
      id > kStateCount) {
    platform::Log("StateData AddState - BAD ROW \"" + pStateData.substr(0, 60) + "\" SKIPPED");
    return false;
  }
  bool ended = false;
  for (int i = 0; i < kColumnCount; ++i) {
    const auto at = static_cast<std::size_t>(i + 1);
    std::string value = at < f.size() ? Trim(f[at]) : "";
    // From the first "~" among the optional columns onwards every value is stored as empty. In the
    // 30 required columns a "~" is ordinary text.
    if (i >= kRequiredColumns && value == "~") ended = true;  // the end marker of a shorter row
    dData[Key(kColumns[i], id)] = ended ? "" : value;
  }
  // The capital always belongs to the major cities: append it unless the list names it.
  std::string& cities = dData[Key("cities", id)];
  // Taking a second reference is fine here, as references to unordered_map values stay valid even
  // when an insert rehashes the map.
  const std::string& capital = dData[Key("capital", id)];
  if (!capital.empty()) {
    std::vector<std::string> items;
    for (const std::string& c : Split(cities, ',')) items.push_back(Trim(c));
    // Split gives one empty item for an empty list; it is dropped so that the list holds names
    // only.
    if (cities.empty()) items.clear();
    // The comparison is exact, including case. With capital "Juneau", the list "Anchorage,
    // Fairbanks" becomes "Anchorage,Fairbanks,Juneau". The spaces after commas go too, which
    // StatesWithoutCity needs for its ",name," search.
    if (std::find(items.begin(), items.end(), capital) == items.end()) items.push_back(capital);
    std::string joined;
    for (const std::string& c : items) joined += (joined.empty() ? "" : ",") + c;
    cities = joined;
  }
  return true;
}

// An unknown state, an unknown column and a blank value all give "", so callers cannot tell them
// apart.
std::string StateData::GetData(int pState, const std::string& pKey) const {
  auto it = dData.find(pKey + "-" + std::to_string(pState));
  return it == dData.end() ? "" : it->second;
}

std::string StateData::GetData(const std::string& pState, const std::string& pKey) const {
  int id = 0;
  if (!global::TryParseInt(Trim(pState), id)) return "";
  return GetData(id, pKey);
}

// Picks a state outside the comma-separated exclusion list. Items that are not numbers are
// ignored, and numbers outside 1 to 50 have no effect.
int StateData::RandomState(const std::string& pExclude) const {
  const int r = static_cast<int>(global::RandomNumber(1, kStateCount, true));
  if (pExclude.empty()) return r;
  std::vector<int> excluded;
  for (const std::string& item : Split(pExclude, ',')) {
    int v = 0;
    if (global::TryParseInt(Trim(item), v)) excluded.push_back(v);
  }
  std::vector<int> allowed;
  for (int id = 1; id <= kStateCount; ++id)
    if (std::find(excluded.begin(), excluded.end(), id) == excluded.end()) allowed.push_back(id);
  // With every ID excluded there is nothing to find: give the draw rather than fail.
  if (allowed.empty()) return r;
  // A draw that is allowed stands; otherwise a second draw among the allowed IDs. Each allowed
  // ID then comes up with the same chance, 1/50 + (excluded/50) x 1/allowed = 1/allowed.
  if (std::find(allowed.begin(), allowed.end(), r) != allowed.end()) return r;
  // Example: with 1 to 44 excluded, allowed holds 45 to 50. A first draw of 12 is refused, and a
  // second draw of 3 gives allowed[2], which is 47. The clamp keeps the index inside the list
  // whatever the float-based draw returns.
  const int pick = static_cast<int>(global::RandomNumber(1, static_cast<float>(allowed.size()), true));
  return allowed[static_cast<std::size_t>(std::clamp(pick, 1, static_cast<int>(allowed.size())) - 1)];
}

// Lists, in ascending order, the IDs whose column holds exactly "YES"; a blank or any other text
// counts as no. Exclusions are compared as text, so they must be plain numbers without leading
// zeros.
std::string StateData::BorderList(const char* column, const std::string& pExclude) const {
  std::vector<std::string> excluded;
  for (const std::string& item : Split(pExclude, ',')) excluded.push_back(Trim(item));
  std::string out;
  for (int id = 1; id <= kStateCount; ++id) {
    if (GetData(id, column) != "YES") continue;
    if (!pExclude.empty() && std::find(excluded.begin(), excluded.end(), std::to_string(id)) != excluded.end())
      continue;
    out += (out.empty() ? "" : ",") + std::to_string(id);
  }
  return out;
}

std::string StateData::BorderCanada(const std::string& pExclude) const { return BorderList("bordercanada", pExclude); }
std::string StateData::BorderMexico(const std::string& pExclude) const { return BorderList("bordermexico", pExclude); }
std::string StateData::BorderCanadaByWater() const { return BorderList("bordercanadawater", ""); }

// Looks in three places in turn: the memo of this run, the parent's key store, then compute.
// Without a parent only the memo and compute are used.
template <class F>
std::string StateData::Cached(const std::string& key, F compute) {
  if (auto it = memo_.find(key); it != memo_.end()) return it->second;
  TavObject* driver = Parent;
  std::string value = driver ? driver->Command("GetKey", key, "", "", "") : "";
  // An empty answer counts as missing. A list that really is empty is therefore computed again on
  // each call and never enters the memo.
  if (value.empty()) {
    value = compute();
    if (driver) driver->Command("SetKey", key, value, "", "");
  }
  if (!value.empty()) memo_[key] = value;
  return value;
}

// The version in the key separates the lists of one table from those of another. A changed table
// needs a new version, or a list the store still holds under the old key is returned.
std::string StateData::StatesWithLandmarks() {
  return Cached("StatesWithLandmarks-" + kVersion, [this] {
    std::string out;
    for (int id = 1; id <= kStateCount; ++id)
      if (!GetData(id, "landmarks").empty()) out += (out.empty() ? "" : ",") + std::to_string(id);
    return out;
  });
}

// A state counts once its city text is longer than one character. AddState has already added the
// capital, so a state with a normal capital is included even if its row names no cities.
std::string StateData::StatesWithCities() {
  return Cached("StatesWithCities-" + kVersion, [this] {
    std::string out;
    for (int id = 1; id <= kStateCount; ++id)
      if (GetData(id, "cities").size() > 1) out += (out.empty() ? "" : ",") + std::to_string(id);
    return out;
  });
}

std::string StateData::StatesWithoutCity(const std::string& pCityName) {
  const std::string city = Lower(pCityName);
  return Cached("StatesWithoutCities-" + city + "-" + kVersion, [this, &city] {
    std::string out;
    // The commas on both sides make it a whole-name match: "york" is not found in ",new york,".
    // Major and other cities are searched together, both in lower case.
    const std::string needle = "," + city + ",";
    for (int id = 1; id <= kStateCount; ++id) {
      std::string all = GetData(id, "cities");
      const std::string other = GetData(id, "cities2");
      if (!other.empty()) all += "," + other;
      if (("," + Lower(all) + ",").find(needle) == std::string::npos) out += (out.empty() ? "" : ",") + std::to_string(id);
    }
    return out;
  });
}

void StateData::Destroy() {
  dData.clear();
  memo_.clear();
  TavObject::Destroy();
}

// Entry 0 belongs to state 1, so the index is the ID minus one.
std::vector<std::string> StateData::StatePictureNames() const {
  std::vector<std::string> names;
  names.reserve(kStateCount);
  for (int id = 1; id <= kStateCount; ++id) names.push_back(global::StateFileName(NameFromID(id)));
  return names;
}
