// SPDX-License-Identifier: GPL-3.0-or-later
#include "facts/FactSummary.h"

#include "facts/StateData.h"

namespace FactSummary {

// Turns the remembered facts into what a player can read: totals by category, a knowledge level
// for each state and lines of text for the review list. The functions only read the memory, and
// the position of a name here is the category number that CategoryOfType returns, so the two
// orders have to change together.
const std::array<const char*, kCategoryCount> kCategoryNames = {
    "Capitals", "Abbreviations", "State Shapes", "Nicknames", "Border States", "Landmarks", "Cities", "Flags"};

int CategoryOfType(int pType) {
  // Slot 0 is filler for the 1-based types. Types 5, 6 and 7 share category 4, so their counts add
  // up under one name.
  static constexpr int kCategory[] = {-1, 0, 1, 2, 3, 4, 4, 4, 5, 6, 7};
  return pType >= 1 && pType <= 10 ? kCategory[pType] : -1;
}

const char* KnowledgeName(Knowledge pLevel) {
  switch (pLevel) {
    case Knowledge::Known: return "known";
    case Knowledge::Learning: return "learning";
    default: return "not asked";
  }
}

std::array<Knowledge, FactMemory::kStateCount + 1> StateKnowledge(const FactMemory& pMemory) {
  std::array<Knowledge, FactMemory::kStateCount + 1> out{};
  out.fill(Knowledge::NotAsked);
  for (const FactMemory::Fact& f : pMemory.Facts()) {
    Knowledge& k = out[static_cast<std::size_t>(f.state)];
    // A fact with no right answer counts as learning even at step 0, a combination that Parse
    // accepts.
    const bool learning = f.InReview() || f.right == 0;
    // Learning overrides Known and is never overridden, so one weak fact marks the state whatever
    // the order of the facts.
    if (learning) k = Knowledge::Learning;
    else if (k == Knowledge::NotAsked) k = Knowledge::Known;
  }
  return out;
}

Totals CategoryTotals(const FactMemory& pMemory) {
  Totals t;
  for (const FactMemory::Fact& f : pMemory.Facts()) {
    const int c = CategoryOfType(f.type);
    if (c < 0) continue;
    t.asked[static_cast<std::size_t>(c)] += f.asked;
    t.right[static_cast<std::size_t>(c)] += f.right;
  }
  return t;
}

std::string FactName(const StateData& pData, int pType, int pState) {
  const std::string name = pData.NameFromID(pState);
  switch (pType) {
    case 1: return "Capital of " + name + ": " + pData.CapitalFromID(pState);
    case 2: return "Abbreviation of " + name + ": " + pData.AbbrevFromID(pState);
    case 3: return "Shape of " + name;
    case 4: return "Nickname of " + name + ": \"" + pData.NicknameFromID(pState) + "\"";
    case 5: return "Neighbours of " + name;
    case 6: return "Borders Canada: " + name;
    case 7: return "Borders Mexico: " + name;
    case 8: return "Landmarks of " + name;
    case 9: return "Cities of " + name;
    case 10: return "Flag of " + name;
    default: return name;
  }
}

std::string Times(int pCount) {
  if (pCount == 1) return "once";
  if (pCount == 2) return "twice";
  return std::to_string(pCount) + " times";
}

std::string ReviewLine(const StateData& pData, const FactMemory::Fact& pFact) {
  std::string line = FactName(pData, pFact.type, pFact.state);
  const std::pair<int, int>* most = nullptr;
  for (const auto& p : pFact.wrongPicks)
    if (!most || p.second > most->second) most = &p;
  if (most) line += " - picked " + pData.NameFromID(most->first) + " " + Times(most->second);
  return line;
}

}  // namespace FactSummary
