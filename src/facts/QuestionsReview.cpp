// SPDX-License-Identifier: GPL-3.0-or-later
// Review questions: a missed fact that is due comes back as an ordinary question of its type
// about its state, built by the generator itself, and one of its wrong choices is the state the
// child picked wrongly the last time, so that the mix-up itself is practised.
#include <array>
#include <string>
#include <vector>

#include "facts/FactMemory.h"
#include "facts/Questions.h"
#include "framework/global.h"

namespace {

std::vector<std::string> Fields(const std::string& text, const char* delim) {
  std::vector<std::string> out;
  for (int n = 1; n <= global::ListSize(text, delim); ++n) out.push_back(global::GetFromList(text, n, delim));
  return out;
}

std::string Joined(const std::vector<std::string>& items, const char* delim) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) out += (i ? delim : "") + items[i];
  return out;
}

constexpr const char* kCityQuestionEnd = " is located in which state?";

// Whether `pPick` would answer the question as well as the right state does.
bool AlsoRight(StateData& data, int pType, int pSubject, const std::string& pQuestion, int pPick) {
  const std::string id = std::to_string(pPick);
  switch (pType) {
    case 5:
      return pPick == pSubject || global::ItemInList(data.BorderStates(pSubject), id, ",");
    case 6:
      return global::ItemInList(data.BorderCanada(""), id, ",");
    case 7:
      return global::ItemInList(data.BorderMexico(""), id, ",");
    case 9: {
      const std::size_t end = pQuestion.rfind(kCityQuestionEnd);
      if (end == std::string::npos) return true;
      return !global::ItemInList(data.StatesWithoutCity(pQuestion.substr(0, end)), id, ",");
    }
    default:
      return false;
  }
}

// Whether the generator can ask `pType` about `pState` at all.
bool Askable(StateData& data, int pType, int pState) {
  const std::string id = std::to_string(pState);
  switch (pType) {
    case 5: return !data.BorderStates(pState).empty();
    case 6: return global::ItemInList(data.BorderCanada(""), id, ",");
    case 7: return global::ItemInList(data.BorderMexico(""), id, ",");
    case 8: return global::ItemInList(data.StatesWithLandmarks(), id, ",");
    case 9: return global::ItemInList(data.StatesWithCities(), id, ",");
    default: return true;
  }
}

}  // namespace

void Questions::SetFactMemory(FactMemory* pMemory, std::function<int()> pToday) {
  oFactMemory = pMemory;
  fToday = std::move(pToday);
}

std::string Questions::CreateReviewQuestion() {
  FactMemory* memory = oFactMemory;
  StateData* data = mcStateData;
  if (!memory || !data || memory->Empty()) return "";
  if (sReviewTypesFrom != QuestionTypeList) {
    aryReviewTypes = {};
    for (const std::string& item : Fields(QuestionTypeList, ",")) {
      const int type = global::ParseInt(item, 0);
      if (type >= 1 && type <= FactMemory::kTypeCount) aryReviewTypes[static_cast<std::size_t>(type)] = true;
    }
    sReviewTypesFrom = QuestionTypeList;
  }
  const FactMemory::Fact* fact = memory->NextDue(aryReviewTypes, fToday ? fToday() : 0);
  if (!fact || !Askable(*data, fact->type, fact->state)) return "";
  const int type = fact->type, state = fact->state, wrongPick = fact->LastWrongPick();

  // The generator narrowed to this one fact: its type is the only one on, and every other
  // state counts as picked, so the subject (or the border, landmark or city state) is this one.
  const std::string picked = StatesAlreadyPicked, types = QuestionTypeList;
  std::string others;
  for (int id = 1; id <= StateData::kStateCount; ++id)
    if (id != state) others += (others.empty() ? "" : ",") + std::to_string(id);
  StatesAlreadyPicked = others;
  QuestionTypeList = std::to_string(type);
  bBuildingReview = true;
  const std::string record = CreateQuestion(0);
  bBuildingReview = false;
  StatesAlreadyPicked = picked;
  QuestionTypeList = types;

  std::vector<std::string> fields = Fields(record, "|");
  if (fields.size() != 7) return record;
  const int answer = global::ParseInt(fields[2], 0);
  StatePicked(answer);
  if (wrongPick < 1 || wrongPick == answer || AlsoRight(*data, type, state, fields[0], wrongPick)) return record;
  std::vector<std::string> choices = Fields(fields[1], ",");
  const std::string pick = std::to_string(wrongPick);
  for (const std::string& c : choices)
    if (c == pick) return record;
  // In place of the first wrong choice: the choices are already shuffled, so its box is as
  // random as any other.
  for (std::string& c : choices) {
    if (c == fields[2]) continue;
    c = pick;
    break;
  }
  fields[1] = Joined(choices, ",");
  return Joined(fields, "|");
}
