// SPDX-License-Identifier: GPL-3.0-or-later
// Rows of the state table (StateData::AddState): a row is taken exactly when it has an ID
// from 1 to 50 and all 30 columns; every column then reads back trimmed, and the capital is
// always one of the major cities.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "facts/StateData.h"
#include "framework/SuperGlobal.h"

namespace {
// Names in field order: kColumns[i] is compared with split field i + 1, because field 0 holds the
// ID. "cities", at index 28, is therefore field 29.
const char* const kColumns[] = {
    "name",      "scale",      "spritesheet", "x",          "y",            "width",        "height", "offset",
    "vertices",  "eyetype",    "eyeangle",    "eyedist",    "eyerot",       "eyescale",     "mouthtype",
    "mouthangle", "mouthdist", "mouthrot",    "mouthscale", "abbrev",       "capital",      "nickname",
    "borderstates", "bordercanada", "bordermexico", "mapx", "mapy",         "landmarks",    "cities", "cities2"};

std::string Trim(const std::string& s) {
  // The text kept is [a, b); an all-blank string ends with a == b and gives "". The casts matter
  // because isspace is undefined for negative char values.
  std::size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietLog();
  // Built once per process and shared by later inputs, so a row whose ID was taken before must
  // read back with its new values.
  static StateData* table = [] {
    fuzz::HeadlessEngine();
    return NewObject<StateData>("StateData");
  }();
  const std::string row = fuzz::Text(data, size);
  const std::vector<std::string> f = fuzz::SplitAt(row, '|');
  int id = 0;
  // The size test comes first: it guards f[0] here and f[30], the last field read below. Extra
  // fields do not make a row unreadable.
  const bool readable = f.size() >= 31 && SuperGlobal::TryParseInt(Trim(f[0]), id) && id >= 1 && id <= 50;
  const bool taken = table->AddState(row);
  FUZZ_CHECK(taken == readable, std::string(taken ? "took" : "refused") + " the row \"" + row.substr(0, 80) + "\"");
  if (!taken) return 0;
  for (int i = 0; i < 30; ++i) {
    // The stored cities may differ from the row's text when there is a capital, so they are
    // checked separately below.
    if (std::string(kColumns[i]) == "cities") continue;
    FUZZ_CHECK(table->GetData(id, kColumns[i]) == Trim(f[static_cast<std::size_t>(i + 1)]),
               std::string("column ") + kColumns[i] + " does not read back");
  }
  const std::string capital = table->CapitalFromID(id);
  const std::string cities = table->CitiesFromID(id);
  if (!capital.empty())
    FUZZ_CHECK(SuperGlobal::ItemInList(cities, capital, ","), "the capital \"" + capital + "\" is not among \"" + cities + "\"");
  else
    FUZZ_CHECK(cities == Trim(f[29]), "cities changed without a capital");
  FUZZ_CHECK(table->GetData(std::to_string(id), "name") == table->NameFromID(id), "lookup by text ID differs");
  return 0;
}
