// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a player's fact memory says, in the words and figures shown to grown-ups: how well each
// state's facts are known, right answers per question category, and the facts still in review
// written out ("Capital of Vermont: Montpelier - picked New Hampshire twice").
#include <array>
#include <string>
#include <vector>

#include "facts/FactMemory.h"

class StateData;

namespace FactSummary {

// How well a state's facts are known: none asked yet; asked, but one is in review or none was
// ever answered right; asked and every asked fact answered right at least once, none in review.
enum class Knowledge { NotAsked, Learning, Known };
constexpr int kCategoryCount = 8;
// The categories of the question choices, in their order.
extern const std::array<const char*, kCategoryCount> kCategoryNames;
// The category (0..7) of a question type (1..10), -1 for none.
int CategoryOfType(int pType);
const char* KnowledgeName(Knowledge pLevel);  // "not asked", "learning", "known"

struct Totals {
  std::array<int, kCategoryCount> asked{}, right{};
};

std::array<Knowledge, FactMemory::kStateCount + 1> StateKnowledge(const FactMemory& pMemory);
Totals CategoryTotals(const FactMemory& pMemory);
// "Capital of Vermont: Montpelier", "Borders Canada: Maine", "Flag of Ohio".
std::string FactName(const StateData& pData, int pType, int pState);
// The fact's name, then the state picked instead most often ("picked New Hampshire twice").
std::string ReviewLine(const StateData& pData, const FactMemory::Fact& pFact);
// "1 time", "twice", "3 times".
std::string Times(int pCount);

}  // namespace FactSummary
