// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The wording of the quiz: every question and answer sentence the question generator builds,
// in one place, so that the generator and the list of phrases the voice reads (Phrases.h) can
// never drift apart. `pForm` 1 or 2 picks one of a question's two wordings.
#include <string>

namespace question {

// A city question picks among the first this many cities of a state.
constexpr std::size_t kCityChoices = 5;

inline std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

inline std::string CapitalQuestion(const std::string& pCapital, int pForm) {
  return pForm == 1 ? "Which state's capital is " + pCapital + "?" : pCapital + " is the capital of which state?";
}
inline std::string CapitalSentence(const std::string& pName, const std::string& pCapital) {
  return "I am " + pName + ", and " + pCapital + " is my capital.";
}
inline std::string AbbrevQuestion(const std::string& pAbbrev, int pForm) {
  return pForm == 1 ? "Which state has the abbreviation " + pAbbrev + "?"
                    : pAbbrev + " is the abbreviation for which state?";
}
inline std::string AbbrevSentence(const std::string& pName, const std::string& pAbbrev) {
  return "I am " + pName + ", and my abbreviation is " + pAbbrev + ".";
}
inline std::string ShapeQuestion(const std::string& pName, int pForm) {
  return pForm == 1 ? "Which of these states is " + pName + "?" : "Which state is " + pName + "?";
}
inline std::string ShapeSentence(const std::string& pName) { return "I am " + pName + "."; }
inline std::string NicknameQuestion(const std::string& pNickname, int pForm) {
  return pForm == 1 ? "Which state is also known as " + Quoted(pNickname) + "?"
                    : "Which state has the nickname " + Quoted(pNickname) + "?";
}
inline std::string NicknameSentence(const std::string& pName, const std::string& pNickname) {
  return "I am " + pName + ", and I'm also known as " + Quoted(pNickname) + ".";
}
// Arizona, California, New Mexico and Texas are asked in the first wording only.
inline bool NeighbourFixedForm(int pStateID) { return pStateID == 3 || pStateID == 6 || pStateID == 31 || pStateID == 44; }
inline std::string NeighbourQuestion(const std::string& pName, int pForm) {
  return pForm == 1 ? "Which state shares a border with " + pName + "?" : pName + " touches which state?";
}
inline std::string NeighbourSentence(const std::string& pAnswer, const std::string& pName) {
  return "I am " + pAnswer + ", and I share a border with " + pName + ".";
}
inline std::string CanadaQuestion() { return "Which state shares a land border with Canada?"; }
inline std::string CanadaSentence(const std::string& pName) {
  return "I am " + pName + ", and I share a land border with Canada.";
}
inline std::string MexicoQuestion(int pForm) {
  return pForm == 1 ? "Which state shares a border with Mexico?" : "Which state borders Mexico?";
}
inline std::string MexicoSentence(const std::string& pName) {
  return "I am " + pName + ", and I share a border with Mexico.";
}
inline std::string LandmarkQuestion(const std::string& pLandmark) { return pLandmark + " is a landmark of which state?"; }
inline std::string LandmarkSentence(const std::string& pName, const std::string& pLandmark) {
  return "I am " + pName + ", and " + pLandmark + " is one of my landmarks.";
}
inline std::string CityQuestion(const std::string& pCity) { return pCity + " is located in which state?"; }
inline std::string CitySentence(const std::string& pName, const std::string& pCity) {
  return "I am " + pName + ", and " + pCity + " is one of my cities.";
}
inline std::string FlagQuestion() { return "The flag below belongs to which state?"; }
inline std::string FlagSentence(const std::string& pName) { return "I am " + pName + ", and this is my flag."; }

}  // namespace question
