// SPDX-License-Identifier: GPL-3.0-or-later
#include "facts/Questions.h"

#include <algorithm>
#include <string>
#include <vector>

#include "facts/QuestionText.h"
#include "framework/global.h"

namespace {

// Items appended for each question category that is switched on, in category order.
constexpr const char* kCategoryWeights[8] = {"1,1,1,1,1,1", "2,2,2", "3,3,3,3,3,3", "4,4,4",
                                             "5,5,5,5,6,7", "8,8,8,8", "9,9,9,9", "10,10,10"};

std::string Join(const std::vector<int>& ids) {
  std::string out;
  for (int id : ids) out += (out.empty() ? "" : ",") + std::to_string(id);
  return out;
}

int Form() { return static_cast<int>(global::RandomNumber(1, 2, true)); }

int RandomItem(const std::string& list) { return global::ParseInt(global::GetRandomFromList(list, ","), 0); }

}  // namespace

void Questions::Set(TavObject* pParent, StateData* pStateData) {
  Parent = pParent;
  mcStateData = pStateData;
}

void Questions::SetQuestionTypes(const std::string& pQuestionTypes) {
  std::string list;
  for (std::size_t i = 0; i < 8 && i < pQuestionTypes.size(); ++i)
    if (pQuestionTypes[i] == 'X') list += (list.empty() ? "" : ",") + std::string(kCategoryWeights[i]);
  QuestionTypeList = list;
}

void Questions::StatePicked(int pStateID) {
  StatesAlreadyPicked = global::AddToList(StatesAlreadyPicked, std::to_string(pStateID), ",", false);
  if (global::ListSize(StatesAlreadyPicked, ",") > 43) StatesAlreadyPicked = "";
}

std::string Questions::RandomizeChoices(const std::string& pQChoices) {
  std::vector<std::string> items;
  for (int n = 1; n <= global::ListSize(pQChoices, ","); ++n) items.push_back(global::GetFromList(pQChoices, n, ","));
  if (items.size() != 4) return pQChoices;
  for (int k = 0; k < 4; ++k) {
    const auto i = static_cast<std::size_t>(global::RandomNumber(0, 3, true));
    const auto j = static_cast<std::size_t>(global::RandomNumber(0, 3, true));
    std::swap(items[i], items[j]);
  }
  return items[0] + "," + items[1] + "," + items[2] + "," + items[3];
}

std::string Questions::CreateQuestion(int pQtype) {
  StateData* data = mcStateData;
  if (!data) return "";
  if (pQtype == 0 && oFactMemory && !bBuildingReview)
    if (std::string review = CreateReviewQuestion(); !review.empty()) return review;
  int type = pQtype >= 1 && pQtype <= 7 ? pQtype : RandomItem(QuestionTypeList);
  if (type < 1 || type > 10) type = 1;  // no category on: fall back to capitals

  int subject = data->RandomState(StatesAlreadyPicked);
  std::string question, sentence, captions = "YES";
  int answer = subject;
  std::vector<int> choices;
  bool defaultChoices = true;

  // Appends `count` states drawn with everything in `exclude` and already chosen left out.
  auto drawWrong = [&](std::string exclude, int count) {
    for (int id : choices) exclude = global::AddToList(exclude, std::to_string(id), ",", false);
    for (int k = 0; k < count; ++k) {
      const int id = data->RandomState(exclude);
      choices.push_back(id);
      exclude = global::AddToList(exclude, std::to_string(id), ",", false);
    }
  };

  switch (type) {
    case 1: {
      const std::string name = data->NameFromID(subject), capital = data->CapitalFromID(subject);
      question = question::CapitalQuestion(capital, Form());
      sentence = question::CapitalSentence(name, capital);
      break;
    }
    case 2: {
      const std::string name = data->NameFromID(subject), abbrev = data->AbbrevFromID(subject);
      question = question::AbbrevQuestion(abbrev, Form());
      sentence = question::AbbrevSentence(name, abbrev);
      break;
    }
    case 3: {
      const std::string name = data->NameFromID(subject);
      question = question::ShapeQuestion(name, Form());
      sentence = question::ShapeSentence(name);
      captions = "NO";
      break;
    }
    case 4: {
      const std::string name = data->NameFromID(subject), nick = data->NicknameFromID(subject);
      question = question::NicknameQuestion(nick, Form());
      sentence = question::NicknameSentence(name, nick);
      break;
    }
    case 5: {
      // A state without neighbours hands the question on to the next ID.
      for (int k = 0; k < StateData::kStateCount && data->BorderStates(subject).empty(); ++k)
        subject = subject % StateData::kStateCount + 1;
      const std::string name = data->NameFromID(subject);
      const std::string neighbours = data->BorderStates(subject);
      question = question::NeighbourQuestion(name, question::NeighbourFixedForm(subject) ? 1 : Form());
      answer = RandomItem(neighbours);
      sentence = question::NeighbourSentence(data->NameFromID(answer), name);
      choices.push_back(answer);
      // States met only across water are not neighbours, yet a child who names one is not wrong.
      std::string exclude = global::AddToList(neighbours, std::to_string(subject), ",", false);
      const std::string water = data->WaterBorderStates(subject);
      if (!water.empty()) exclude += "," + water;
      drawWrong(exclude, 3);
      defaultChoices = false;
      break;
    }
    case 6:
    case 7: {
      const bool canada = type == 6;
      std::string pool = canada ? data->BorderCanada(StatesAlreadyPicked) : data->BorderMexico(StatesAlreadyPicked);
      const std::string all = canada ? data->BorderCanada("") : data->BorderMexico("");
      if (pool.empty()) pool = all;
      answer = RandomItem(pool);
      const std::string name = data->NameFromID(answer);
      if (canada) {
        question = question::CanadaQuestion();
        sentence = question::CanadaSentence(name);
      } else {
        question = question::MexicoQuestion(Form());
        sentence = question::MexicoSentence(name);
      }
      choices.push_back(answer);
      // A state that meets Canada only in the Great Lakes is never offered as a wrong answer.
      std::string exclude = all;
      const std::string water = canada ? data->BorderCanadaByWater() : "";
      if (!water.empty()) exclude += "," + water;
      drawWrong(exclude, 3);
      defaultChoices = false;
      break;
    }
    case 8: {
      const std::string withLandmarks = data->StatesWithLandmarks();
      std::string pool = global::SubtractList(withLandmarks, StatesAlreadyPicked, ",");
      if (pool.empty()) pool = withLandmarks;
      answer = subject = RandomItem(pool);
      const std::string landmark = global::GetRandomFromList(data->LandmarksFromID(answer), ",");
      question = question::LandmarkQuestion(landmark);
      sentence = question::LandmarkSentence(data->NameFromID(answer), landmark);
      // The states its landmarks reach into are never offered as wrong answers.
      choices.push_back(answer);
      drawWrong(data->LandmarkStates(answer), 3);
      defaultChoices = false;
      break;
    }
    case 9: {
      const std::string withCities = data->StatesWithCities();
      std::string pool = global::SubtractList(withCities, StatesAlreadyPicked, ",");
      if (pool.empty()) pool = withCities;
      answer = subject = RandomItem(pool);
      const std::string cities = data->CitiesFromID(answer);
      const int n = global::ListSize(cities, ",");
      const int pick = static_cast<int>(global::RandomNumber(1, static_cast<float>(std::min(n, static_cast<int>(question::kCityChoices))), true));
      const std::string city = global::GetFromList(cities, pick, ",");
      question = question::CityQuestion(city);
      sentence = question::CitySentence(data->NameFromID(answer), city);
      choices.push_back(answer);
      std::string without = data->StatesWithoutCity(city);
      for (int k = 0; k < 3; ++k) {
        int id = RandomItem(without);
        if (id == 0) id = data->RandomState(Join(choices));  // fewer than three states lack the city
        choices.push_back(id);
        without = global::RemoveFromList(without, std::to_string(id), ",", false);
      }
      defaultChoices = false;
      break;
    }
    case 10:
    default: {
      const std::string name = data->NameFromID(subject);
      question = question::FlagQuestion();
      sentence = question::FlagSentence(name);
      break;
    }
  }

  if (defaultChoices) {
    choices = {answer};
    drawWrong("", 3);
  }
  StatePicked(answer);
  return question + "|" + RandomizeChoices(Join(choices)) + "|" + std::to_string(answer) + "|" + captions + "|" +
         sentence + "|" + std::to_string(type) + "|" + data->AbbrevFromID(subject);
}
