// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Makes the quiz questions of the stacking game: one multiple-choice question as a text
// record of seven "|"-separated fields. Subjects do not repeat until 44 states were picked,
// and the question type is drawn from a list weighted by the player's question choices.
// With a fact memory attached, a missed fact that is due for review is asked in place of a
// fresh draw (QuestionsReview.cpp); with nothing due the draws are exactly those without one.
#include <array>
#include <functional>
#include <string>

#include "facts/StateData.h"
#include "framework/TavObject.h"

class FactMemory;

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
  // The current player's fact memory (null: no reviews) and where today's date (YYYYMMDD)
  // comes from.
  void SetFactMemory(FactMemory* pMemory, std::function<int()> pToday);
  FactMemory* GetFactMemory() const { return oFactMemory; }
  // A question about the review fact that is due now among the switched-on types; "" when
  // none is due.
  std::string CreateReviewQuestion();
  const char* ClassName() const override { return "Questions"; }

 private:
  FactMemory* oFactMemory = nullptr;
  std::function<int()> fToday;
  bool bBuildingReview = false;
  // The types switched on, as worked out from QuestionTypeList (when it was this text).
  std::string sReviewTypesFrom;
  std::array<bool, 11> aryReviewTypes{};
};
