// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What one player has been asked and how it went: for every fact (a question type about one
// state, "capital of Vermont", "borders Canada: Michigan") how often it was asked, answered
// right and wrong, when it was last asked (the player's question number and the date), the
// states picked instead of it, and its review step.
//
// A fact answered wrongly enters the review list and comes back 3 questions after the miss,
// then 8 and 20 questions after each right answer, then on a later day; a right answer on that
// day takes it off the list, a wrong answer at any step starts it over.
//
// The memory is kept as one line of text (Serialize / Parse), so that a player's memory is
// one value in the store, written in one commit with the answer that changed it.
#include <array>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

class FactMemory {
 public:
  static constexpr int kTypeCount = 10;   // question types 1..10
  static constexpr int kStateCount = 50;  // state IDs 1..50
  static constexpr int kNotInReview = 0;
  static constexpr int kLastStep = 4;  // the step that waits for a later day
  // Questions from an answer until the fact is due, at steps 1, 2 and 3.
  static constexpr std::array<int, 3> kReviewGaps = {3, 8, 20};
  // How many different wrong picks a fact remembers (the most recent first).
  static constexpr std::size_t kMaxWrongPicks = 3;

  struct Fact {
    int type = 0;   // question type 1..10
    int state = 0;  // the state the fact is about: the one asked about for type 5, else the answer
    int asked = 0, right = 0, wrong = 0;
    int lastQuestion = 0;  // the player's question number when it was last asked
    int lastDate = 0;      // YYYYMMDD of that question
    int step = kNotInReview;
    int dueQuestion = 0;  // steps 1..3: due from this question number on
    int dueDate = 0;      // step 4: due on any date after this one
    std::vector<std::pair<int, int>> wrongPicks;  // (state picked instead, times), latest first

    bool InReview() const { return step != kNotInReview; }
    // The state picked wrongly the last time, 0 for none.
    int LastWrongPick() const { return wrongPicks.empty() ? 0 : wrongPicks.front().first; }
  };

  // The fact a question record is about: its type (field 6) and, for type 5, the state it asks
  // about (the abbreviation of field 7, turned into an ID by the caller), else the answer.
  static int FactState(int pType, int pAnswer, int pSubject) { return pType == 5 ? pSubject : pAnswer; }

  // Records one answer as question number QuestionCount() + 1 on `pDate` (YYYYMMDD), moving the
  // fact along its review steps. `pPicked` is the state chosen (the answer when right). False
  // (and nothing changes) for a type or state outside the table.
  bool RecordAnswer(int pType, int pState, bool pRight, int pPicked, int pDate);

  // The review fact to ask next among the types that `pTypeOn` switches on (index = type), or
  // null when none is due: the one that has waited longest past its due point.
  const Fact* NextDue(const std::array<bool, kTypeCount + 1>& pTypeOn, int pDate) const;
  bool IsDue(const Fact& pFact, int pDate) const;

  const Fact* Find(int pType, int pState) const;
  const std::vector<Fact>& Facts() const { return facts_; }
  std::vector<const Fact*> ReviewList() const;
  bool Empty() const { return facts_.empty(); }
  int QuestionCount() const { return questionCount_; }
  void Clear();

  // One line of text: "FM1;" + question count, then ";" + one entry per fact:
  // type.state:asked,right,wrong,lastQuestion,lastDate,step,dueQuestion,dueDate,picks where
  // picks is "" or pick*times joined by "/".
  std::string Serialize() const;
  // Reads Serialize's text ("" is an empty memory). Anything else, or any number out of its
  // range, gives false with `pError` saying what was wrong, and leaves `pOut` empty.
  static bool Parse(const std::string& pText, FactMemory& pOut, std::string& pError);

  // The date as YYYYMMDD.
  static int DateNumber(int pYear, int pMonth, int pDay) { return pYear * 10000 + pMonth * 100 + pDay; }

 private:
  Fact* FindMutable(int pType, int pState);
  std::vector<Fact> facts_;
  // Index into facts_ by type and state, -1 where nothing is remembered.
  std::array<std::array<int, kStateCount + 1>, kTypeCount + 1> index_ = Unindexed();
  int questionCount_ = 0;
  static std::array<std::array<int, kStateCount + 1>, kTypeCount + 1> Unindexed();
};
