// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Makes the quiz questions of the stacking game: one multiple-choice question as a text
// record of seven "|"-separated fields. Subjects do not repeat until 44 states were picked,
// and the question type is drawn from a list weighted by the player's question choices.
#include <string>

#include "facts/StateData.h"
#include "framework/TavObject.h"

class Questions : public TavObject {
 public:
  Ref<StateData> mcStateData;
  std::string StatesAlreadyPicked;
  std::string QuestionTypeList;

  using TavObject::Set;
  void Set(TavObject* pParent, StateData* pStateData);
  void Start() override { StatesAlreadyPicked = ""; }
  void SetQuestionTypes(const std::string& pQuestionTypes);
  std::string CreateQuestion(int pQtype);
  std::string CreateQuestion() { return CreateQuestion(0); }
  void ResetQuestions() { StatesAlreadyPicked = ""; }
  void StatePicked(int pStateID);
  std::string RandomizeChoices(const std::string& pQChoices);
  const char* ClassName() const override { return "Questions"; }
};
