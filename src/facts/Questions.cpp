// SPDX-License-Identifier: GPL-3.0-or-later
#include "facts/Questions.h"

#include <string>
#include <vector>

#include "framework/global.h"

namespace {

// Items appended for each question category that is switched on, in category order.
constexpr const char* kCategoryWeights[8] = {"1,1,1,1,1,1", "2,2,2", "3,3,3,3,3,3", "4,4,4",
                                             "5,5,5,5,6,7", "8,8,8,8", "9,9,9,9", "10,10,10"};

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

std::string Join(const std::vector<int>& ids) {
  std::string out;
  for (int id : ids) out += (out.empty() ? "" : ",") + std::to_string(id);
  return out;
}

bool FirstForm() { return global::RandomNumber(1, 2, true) == 1; }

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
      question = FirstForm() ? "Which state's capital is " + capital + "?" : capital + " is the capital of which state?";
      sentence = "I am " + name + ", and " + capital + " is my capital.";
      break;
    }
    case 2: {
      const std::string name = data->NameFromID(subject), abbrev = data->AbbrevFromID(subject);
      question = FirstForm() ? "Which state has the abbreviation " + abbrev + "?"
                             : abbrev + " is the abbreviation for which state?";
      sentence = "I am " + name + ", and my abbreviation is " + abbrev + ".";
      break;
    }
    case 3: {
      const std::string name = data->NameFromID(subject);
      question = FirstForm() ? "Which of these states is " + name + "?" : "Which state is " + name + "?";
      sentence = "I am " + name + ".";
      captions = "NO";
      break;
    }
    case 4: {
      const std::string name = data->NameFromID(subject), nick = Quoted(data->NicknameFromID(subject));
      question = FirstForm() ? "Which state is also known as " + nick + "?" : "Which state has the nickname " + nick + "?";
      sentence = "I am " + name + ", and I'm also known as " + nick + ".";
      break;
    }
    case 5: {
      // A state without neighbours hands the question on to the next ID.
      for (int k = 0; k < StateData::kStateCount && data->BorderStates(subject).empty(); ++k)
        subject = subject % StateData::kStateCount + 1;
      const std::string name = data->NameFromID(subject);
      const std::string neighbours = data->BorderStates(subject);
      const bool fixedForm = subject == 3 || subject == 6 || subject == 31 || subject == 44;
      question = fixedForm || FirstForm() ? "Which state shares a border with " + name + "?"
                                          : name + " touches which state?";
      answer = RandomItem(neighbours);
      sentence = "I am " + data->NameFromID(answer) + ", and I share a border with " + name + ".";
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
        question = "Which state shares a land border with Canada?";
        sentence = "I am " + name + ", and I share a land border with Canada.";
      } else {
        question = FirstForm() ? "Which state shares a border with Mexico?" : "Which state borders Mexico?";
        sentence = "I am " + name + ", and I share a border with Mexico.";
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
      question = landmark + " is a landmark of which state?";
      sentence = "I am " + data->NameFromID(answer) + ", and " + landmark + " is one of my landmarks.";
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
      const int pick = static_cast<int>(global::RandomNumber(1, static_cast<float>(n < 5 ? n : 5), true));
      const std::string city = global::GetFromList(cities, pick, ",");
      question = city + " is located in which state?";
      sentence = "I am " + data->NameFromID(answer) + ", and " + city + " is one of my cities.";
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
      question = "The flag below belongs to which state?";
      sentence = "I am " + name + ", and this is my flag.";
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
