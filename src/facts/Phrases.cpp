// SPDX-License-Identifier: GPL-3.0-or-later
#include "facts/Phrases.h"

#include <algorithm>
#include <cstdint>
#include <set>

#include "facts/QuestionText.h"
#include "facts/StateData.h"
#include "framework/global.h"

namespace phrases {

namespace {

std::vector<std::string> Items(const std::string& pList) {
  std::vector<std::string> out;
  for (int i = 1; i <= global::ListSize(pList, ","); ++i) {
    std::string item = global::GetFromList(pList, i, ",");
    while (!item.empty() && item.front() == ' ') item.erase(item.begin());
    while (!item.empty() && item.back() == ' ') item.pop_back();
    if (!item.empty()) out.push_back(item);
  }
  return out;
}

// "A", "A and B", "A, B and C".
std::string Spoken(const std::vector<std::string>& pItems) {
  std::string out;
  for (std::size_t i = 0; i < pItems.size(); ++i) {
    if (i > 0) out += i + 1 == pItems.size() ? " and " : ", ";
    out += pItems[i];
  }
  return out;
}

std::vector<int> Ids(const std::string& pList) {
  std::vector<int> out;
  for (const std::string& item : Items(pList)) {
    const int id = global::ParseInt(item, 0);
    if (id >= 1 && id <= StateData::kStateCount) out.push_back(id);
  }
  return out;
}

}  // namespace

std::string ClipName(const std::string& pText) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : pText) {
    h ^= c;
    h *= 1099511628211ull;
  }
  static const char* kHex = "0123456789abcdef";
  std::string out = "speech/";
  for (int shift = 60; shift >= 0; shift -= 4) out += kHex[(h >> shift) & 0xF];
  return out;
}

std::vector<std::string> TalkingFacts(const StateData& pData, int pStateID) {
  return {
      "This is " + pData.NameFromID(pStateID) + ".",
      "Its capital is " + pData.CapitalFromID(pStateID) + ".",
      "Its abbreviation is " + pData.AbbrevFromID(pStateID) + ".",
      "Its nickname is \"" + pData.NicknameFromID(pStateID) + "\".",
  };
}

std::string NeighbourFact(const std::string& pName, const std::string& pNeighbour) {
  return pName + " shares a border with " + pNeighbour + ".";
}

std::vector<std::string> CardFacts(const StateData& pData, int pStateID) {
  std::vector<std::string> facts = TalkingFacts(pData, pStateID);
  std::vector<std::string> neighbours;
  for (int id : Ids(pData.BorderStates(pStateID))) neighbours.push_back(pData.NameFromID(id));
  if (!neighbours.empty()) facts.push_back("It shares a border with " + Spoken(neighbours) + ".");
  if (pData.GetData(pStateID, "bordercanada") == "YES") facts.push_back("It shares a border with Canada.");
  if (pData.GetData(pStateID, "bordermexico") == "YES") facts.push_back("It shares a border with Mexico.");
  std::vector<std::string> cities;
  for (const std::string& city : Items(pData.CitiesFromID(pStateID)))
    if (std::find(cities.begin(), cities.end(), city) == cities.end()) cities.push_back(city);
  if (!cities.empty()) facts.push_back("Its cities include " + Spoken(cities) + ".");
  const std::vector<std::string> landmarks = Items(pData.LandmarksFromID(pStateID));
  if (!landmarks.empty()) facts.push_back("Its landmarks include " + Spoken(landmarks) + ".");
  return facts;
}

std::vector<std::string> SpokenLines(const StateData& pData) {
  std::vector<std::string> out = {
      "Tap a state to learn more about it.",
      "Tap 'Play Game' to start earning states!",
      "Congratulations!  You've earned your first state!",
      "Do you want to exit the game?",
      "Oh no! The states piled up too high. Play again?",
  };
  for (const char* game : {"Pile Up", "Puzzler", "Capital Drop"})
    out.push_back(std::string("Select your difficulty level for ") + game + ".");
  for (int count = 2; count <= StateData::kStateCount; ++count)
    out.push_back("Congratulations!  You've earned " + std::to_string(count) + " states!");
  for (const char* game : {"Map It", "Pile Up", "Puzzler", "Capital Drop"})
    for (int needed = 1; needed <= StateData::kStateCount; ++needed)
      out.push_back("Earn " + std::to_string(needed) + " more " + (needed == 1 ? "state" : "states") + " to play " +
                    game + "!");
  for (int id = 1; id <= StateData::kStateCount; ++id) out.push_back("Last state you earned: " + pData.NameFromID(id));
  return out;
}

std::vector<std::string> All(const StateData& pData) {
  std::vector<std::string> out;
  std::set<std::string> seen;
  auto add = [&](const std::string& p) {
    if (!p.empty() && seen.insert(p).second) out.push_back(p);
  };
  const int n = StateData::kStateCount;
  for (int id = 1; id <= n; ++id) add(pData.NameFromID(id));
  for (int id = 1; id <= n; ++id) {
    const std::string name = pData.NameFromID(id);
    for (int form = 1; form <= 2; ++form) {
      add(question::CapitalQuestion(pData.CapitalFromID(id), form));
      add(question::AbbrevQuestion(pData.AbbrevFromID(id), form));
      add(question::ShapeQuestion(name, form));
      add(question::NicknameQuestion(pData.NicknameFromID(id), form));
    }
    add(question::CapitalSentence(name, pData.CapitalFromID(id)));
    add(question::AbbrevSentence(name, pData.AbbrevFromID(id)));
    add(question::ShapeSentence(name));
    add(question::NicknameSentence(name, pData.NicknameFromID(id)));
    const std::vector<int> neighbours = Ids(pData.BorderStates(id));
    if (!neighbours.empty()) {
      add(question::NeighbourQuestion(name, 1));
      if (!question::NeighbourFixedForm(id)) add(question::NeighbourQuestion(name, 2));
      for (int other : neighbours) add(question::NeighbourSentence(pData.NameFromID(other), name));
    }
    if (pData.GetData(id, "bordercanada") == "YES") add(question::CanadaSentence(name));
    if (pData.GetData(id, "bordermexico") == "YES") add(question::MexicoSentence(name));
    for (const std::string& landmark : Items(pData.LandmarksFromID(id))) {
      add(question::LandmarkQuestion(landmark));
      add(question::LandmarkSentence(name, landmark));
    }
    const std::vector<std::string> cities = Items(pData.CitiesFromID(id));
    for (std::size_t c = 0; c < cities.size() && c < question::kCityChoices; ++c) {
      add(question::CityQuestion(cities[c]));
      add(question::CitySentence(name, cities[c]));
    }
    add(question::FlagSentence(name));
  }
  add(question::CanadaQuestion());
  add(question::MexicoQuestion(1));
  add(question::MexicoQuestion(2));
  add(question::FlagQuestion());
  for (const std::string& line : SpokenLines(pData)) add(line);
  for (int id = 1; id <= n; ++id) {
    for (const std::string& fact : CardFacts(pData, id)) add(fact);
    for (int other : Ids(pData.BorderStates(id))) add(NeighbourFact(pData.NameFromID(id), pData.NameFromID(other)));
    if (pData.GetData(id, "bordercanada") == "YES") add(NeighbourFact(pData.NameFromID(id), "Canada"));
    if (pData.GetData(id, "bordermexico") == "YES") add(NeighbourFact(pData.NameFromID(id), "Mexico"));
  }
  return out;
}

}  // namespace phrases
