// SPDX-License-Identifier: GPL-3.0-or-later
// The delimited-list functions of SuperGlobal, on any list, item and delimiter: the items
// GetFromList hands out, joined again, are the list; ListSize counts them; adding, finding,
// removing, subtracting and de-duplicating agree with the same operations on the split items.
//
// Input: "DELIM\x01ITEM\x01LIST" (missing parts are empty).
#include <algorithm>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "framework/SuperGlobal.h"

namespace {
using SG = SuperGlobal;

std::vector<std::string> Items(const std::string& list, const std::string& delim) {
  std::vector<std::string> out;
  const int n = SG::ListSize(list, delim);
  for (int i = 1; i <= n; ++i) out.push_back(SG::GetFromList(list, i, delim));
  return out;
}

std::string Join(const std::vector<std::string>& items, const std::string& delim) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) out += (i ? delim : "") + items[i];
  return out;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 2048) return 0;
  const std::vector<std::string> parts = fuzz::SplitAt(fuzz::Text(data, size), '\x01');
  const std::string delim = parts.size() > 0 ? parts[0].substr(0, 4) : "";
  const std::string item = parts.size() > 1 ? parts[1] : "";
  const std::string list = parts.size() > 2 ? parts[2] : "";

  const int n = SG::ListSize(list, delim);
  const std::vector<std::string> items = Items(list, delim);
  FUZZ_CHECK(n >= 0 && (n == 0) == list.empty(), "ListSize of a list that is (not) empty");
  FUZZ_CHECK(SG::GetFromList(list, n + 1, delim).empty() && SG::GetFromList(list, 0, delim).empty(),
             "an item outside the list");
  if (!delim.empty()) {
    FUZZ_CHECK(Join(items, delim) == list, "the items joined are not the list");
    for (const std::string& it : items) FUZZ_CHECK(it.find(delim) == std::string::npos, "an item holds the delimiter");
  }
  // Membership is checked for what the game uses: a one-character delimiter and an item that
  // could be one (not empty, no delimiter inside). A delimiter that overlaps itself ("aa")
  // splits exactly but has no unambiguous membership.
  const bool oneChar = delim.size() == 1;
  const bool plainItem = oneChar && !item.empty() && item.find(delim) == std::string::npos;
  const bool member = std::find(items.begin(), items.end(), item) != items.end();
  if (plainItem) {
    FUZZ_CHECK(SG::ItemInList(list, item, delim) == member, "ItemInList disagrees with the items");
    const std::string added = SG::AddToList(list, item, delim, false);
    FUZZ_CHECK(member ? added == list : added == (list.empty() ? item : list + delim + item), "AddToList");
    FUZZ_CHECK(SG::ItemInList(added, item, delim), "an added item is not in the list");

    std::vector<std::string> without;
    for (const std::string& it : items)
      if (it != item) without.push_back(it);
    // Removing joins the rest again; empty items vanish at the start of the result.
    const std::string removed = SG::RemoveFromList(list, item, delim, true);
    FUZZ_CHECK(!SG::ItemInList(removed, item, delim), "RemoveFromList left the item");
    FUZZ_CHECK(SG::ListSize(removed, delim) <= static_cast<int>(without.size()), "RemoveFromList made items");
  }
  if (!delim.empty()) {
    const std::string unique = SG::RemoveDupsFromList(list, delim);
    std::vector<std::string> seen;
    for (const std::string& it : items)
      if (std::find(seen.begin(), seen.end(), it) == seen.end()) seen.push_back(it);
    FUZZ_CHECK(unique == Join(seen, delim), "RemoveDupsFromList is not the first of every item in order");
    FUZZ_CHECK(SG::RemoveDupsFromList(unique, delim) == unique, "RemoveDupsFromList twice changes it");
  }
  if (oneChar) {
    const std::string rest = SG::SubtractList(list, item, delim);
    for (const std::string& it : Items(rest, delim))
      FUZZ_CHECK(!SG::ItemInList(item, it, delim) || it.empty(), "SubtractList kept an item of the other list");
  }
  const int at = SG::IndexOf(list, item);
  FUZZ_CHECK(at == -1 || list.compare(static_cast<std::size_t>(at), item.size(), item) == 0, "IndexOf");
  const std::string tag = SG::GetXMLTag(list, item);
  if (!tag.empty()) FUZZ_CHECK(list.find(tag) != std::string::npos, "GetXMLTag made up text");
  SG::SplitLine(list, static_cast<int>(item.size()) - 2);  // any width, even none
  return 0;
}
