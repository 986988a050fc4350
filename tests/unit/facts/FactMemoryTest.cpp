// SPDX-License-Identifier: GPL-3.0-or-later
// The fact memory on its own: the review schedule step by step, which fact is due first and
// only among the switched-on types, the wrong picks it keeps, and its text form, including
// damaged texts that must read as an empty memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "facts/FactMemory.h"

namespace {

constexpr int kDay1 = 20261224, kDay2 = 20261225;
constexpr int kCapitals = 1, kFlags = 10;
constexpr int kVermont = 45, kNewHampshire = 29, kOhio = 35, kMaine = 19;

std::array<bool, FactMemory::kTypeCount + 1> AllOn() {
  std::array<bool, FactMemory::kTypeCount + 1> on{};
  on.fill(true);
  return on;
}

// One question of the player: about the watched fact (right or wrong) or about something else.
enum class Ask { Right, Wrong, Other };

struct Row {
  Ask ask;
  int date;
  int step;         // the watched fact's step afterwards
  int dueQuestion;  // its due question number afterwards (steps 1..3)
  bool dueNext;     // whether it is due for the next question, on the row's date
  bool dueNextDay;  // whether it is due for the next question on the following day
};

TEST(FactMemoryTest, ReviewScheduleStepsOnWithRightAnswersAndStartsOverWithAMiss) {
  // Question numbers in the comments are the player's count after the row.
  const std::vector<Row> rows = {
      {Ask::Wrong, kDay1, 1, 4, false, false},   // q1: missed, due at q4
      {Ask::Other, kDay1, 1, 4, false, false},   // q2
      {Ask::Other, kDay1, 1, 4, true, true},     // q3: the next question (q4) is the review
      {Ask::Right, kDay1, 2, 12, false, false},  // q4: right, due 8 later
      {Ask::Other, kDay1, 2, 12, false, false},  // q5
      {Ask::Other, kDay1, 2, 12, false, false},  // q6
      {Ask::Other, kDay1, 2, 12, false, false},  // q7
      {Ask::Other, kDay1, 2, 12, false, false},  // q8
      {Ask::Other, kDay1, 2, 12, false, false},  // q9
      {Ask::Other, kDay1, 2, 12, false, false},  // q10
      {Ask::Other, kDay1, 2, 12, true, true},    // q11
      {Ask::Right, kDay1, 3, 32, false, false},  // q12: right, due 20 later
      {Ask::Right, kDay1, 4, 0, false, true},    // q13: right again before due: next day
      {Ask::Other, kDay1, 4, 0, false, true},    // q14: same day, still waiting
      {Ask::Wrong, kDay1, 1, 18, false, false},  // q15: a miss starts it over
      {Ask::Right, kDay1, 2, 24, false, false},  // q16
      {Ask::Right, kDay1, 3, 37, false, false},  // q17
      {Ask::Right, kDay1, 4, 0, false, true},    // q18
      {Ask::Right, kDay2, 0, 0, false, false},   // q19: right on a later day: off the list
      {Ask::Right, kDay2, 0, 0, false, false},   // q20: known facts stay off it
  };
  FactMemory m;
  int other = 1;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& r = rows[i];
    SCOPED_TRACE("row " + std::to_string(i + 1));
    if (r.ask == Ask::Other) {
      ASSERT_TRUE(m.RecordAnswer(kFlags, other, true, other, r.date));
      other = other % 50 + 1;
    } else {
      ASSERT_TRUE(m.RecordAnswer(kCapitals, kVermont, r.ask == Ask::Right, r.ask == Ask::Right ? kVermont : kNewHampshire, r.date));
    }
    EXPECT_EQ(m.QuestionCount(), static_cast<int>(i + 1));
    const FactMemory::Fact* f = m.Find(kCapitals, kVermont);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->step, r.step);
    if (r.step >= 1 && r.step <= 3) {
      EXPECT_EQ(f->dueQuestion, r.dueQuestion);
    }
    EXPECT_EQ(m.IsDue(*f, r.date), r.dueNext);
    EXPECT_EQ(m.IsDue(*f, r.date + 1), r.dueNextDay);
    EXPECT_EQ(m.NextDue(AllOn(), r.date) == f, r.dueNext);
  }
  const FactMemory::Fact* f = m.Find(kCapitals, kVermont);
  EXPECT_EQ(f->asked, 10);
  EXPECT_EQ(f->right, 8);
  EXPECT_EQ(f->wrong, 2);
  EXPECT_EQ(f->lastQuestion, 20);
  EXPECT_EQ(f->lastDate, kDay2);
  EXPECT_TRUE(m.ReviewList().empty());
}

TEST(FactMemoryTest, NextDueIsTheLongestWaitingAmongTheSwitchedOnTypes) {
  FactMemory m;
  m.RecordAnswer(kFlags, kOhio, false, kMaine, kDay1);            // q1, due q4
  m.RecordAnswer(kCapitals, kVermont, false, kNewHampshire, kDay1);  // q2, due q5
  for (int i = 0; i < 5; ++i) m.RecordAnswer(2, i + 1, true, i + 1, kDay1);  // q3..q7
  std::array<bool, FactMemory::kTypeCount + 1> on = AllOn();
  ASSERT_NE(m.NextDue(on, kDay1), nullptr);
  EXPECT_EQ(m.NextDue(on, kDay1)->type, kFlags);  // waited since q4, the capital since q5
  on[kFlags] = false;                              // flags switched off: the capital
  EXPECT_EQ(m.NextDue(on, kDay1)->type, kCapitals);
  on[kCapitals] = false;
  EXPECT_EQ(m.NextDue(on, kDay1), nullptr);
}

TEST(FactMemoryTest, KeepsTheLatestThreeWrongPicksWithTheirCounts) {
  FactMemory m;
  for (int pick : {kNewHampshire, kMaine, kNewHampshire, kOhio, 1, kVermont /* itself: not a pick */})
    m.RecordAnswer(kCapitals, kVermont, false, pick, kDay1);
  const FactMemory::Fact* f = m.Find(kCapitals, kVermont);
  ASSERT_NE(f, nullptr);
  const std::vector<std::pair<int, int>> expected = {{1, 1}, {kOhio, 1}, {kNewHampshire, 2}};
  EXPECT_EQ(f->wrongPicks, expected);
  EXPECT_EQ(f->LastWrongPick(), 1);
  EXPECT_EQ(f->wrong, 6);
}

TEST(FactMemoryTest, RefusesFactsOutsideTheTable) {
  FactMemory m;
  EXPECT_FALSE(m.RecordAnswer(0, kOhio, true, kOhio, kDay1));
  EXPECT_FALSE(m.RecordAnswer(11, kOhio, true, kOhio, kDay1));
  EXPECT_FALSE(m.RecordAnswer(kCapitals, 0, true, 0, kDay1));
  EXPECT_FALSE(m.RecordAnswer(kCapitals, 51, true, 51, kDay1));
  EXPECT_TRUE(m.Empty());
  EXPECT_EQ(m.QuestionCount(), 0);
}

TEST(FactMemoryTest, TextFormRoundTrips) {
  FactMemory m;
  m.RecordAnswer(kCapitals, kVermont, false, kNewHampshire, kDay1);
  m.RecordAnswer(kCapitals, kVermont, false, kMaine, kDay1);
  m.RecordAnswer(5, kOhio, true, 14, kDay1);
  for (int s = 1; s <= 50; ++s) m.RecordAnswer(kFlags, s, s % 3 != 0, s % 3 ? s : 51 - s, kDay2);
  const std::string text = m.Serialize();
  EXPECT_EQ(text.rfind("FM1;53;1.45:2,0,2,2,20261224,1,5,0,19*1/29*1;", 0), 0u) << text;
  FactMemory back;
  std::string error;
  ASSERT_TRUE(FactMemory::Parse(text, back, error)) << error;
  EXPECT_EQ(back.Serialize(), text);
  EXPECT_EQ(back.QuestionCount(), 53);
  ASSERT_NE(back.Find(kFlags, 3), nullptr);
  EXPECT_EQ(back.Find(kFlags, 3)->LastWrongPick(), 48);
  EXPECT_EQ(back.ReviewList().size(), m.ReviewList().size());

  FactMemory empty;
  EXPECT_EQ(empty.Serialize(), "");
  EXPECT_TRUE(FactMemory::Parse("", back, error));
  EXPECT_TRUE(back.Empty());
}

TEST(FactMemoryTest, DamagedTextReadsAsAnEmptyMemory) {
  const char* damaged[] = {
      "garbage",
      "FM2;3;1.45:1,0,1,1,20261224,1,4,0,",
      "FM1",
      "FM1;x",
      "FM1;3;1.45",
      "FM1;3;1.45:1,0,1,1,20261224,1,4,0",           // eight values
      "FM1;3;1.45:1,0,1,1,20261224,1,4,0,,",         // ten
      "FM1;3;0.45:1,0,1,1,20261224,1,4,0,",          // type 0
      "FM1;3;11.45:1,0,1,1,20261224,1,4,0,",         // type 11
      "FM1;3;1.51:1,0,1,1,20261224,1,4,0,",          // state 51
      "FM1;3;1.45:1,0,1,1,20261224,5,4,0,",          // step 5
      "FM1;3;1.45:1,0,1,9,20261224,1,4,0,",          // asked after the last question
      "FM1;3;1.45:1,1,1,1,20261224,1,4,0,",          // two answers to one question
      "FM1;3;1.45:-1,0,1,1,20261224,1,4,0,",         // negative
      "FM1;3;1.45:1,0,1,1,20261224,1,4,0,29",        // pick without times
      "FM1;3;1.45:1,0,1,1,20261224,1,4,0,52*1",      // pick outside the table
      "FM1;3;1.45:1,0,1,1,20261224,1,4,0,1*1/2*1/3*1/4*1",  // four picks
      "FM1;3;1.45:1,0,1,1,20261224,1,4,0,;1.45:1,0,1,1,20261224,1,4,0,",  // repeated fact
      "FM1;3;1.45:1,0,1,1,20261224,1,4,0,;",         // empty entry
      "FM1;3;1.45:1,0,1,1,20261224,1,99999999999,0,",  // too long a number
  };
  for (const char* text : damaged) {
    FactMemory m;
    m.RecordAnswer(kCapitals, kOhio, false, kMaine, kDay1);  // what was there is not kept either
    std::string error;
    EXPECT_FALSE(FactMemory::Parse(text, m, error)) << text;
    EXPECT_FALSE(error.empty()) << text;
    EXPECT_TRUE(m.Empty()) << text;
    EXPECT_EQ(m.QuestionCount(), 0) << text;
  }
}

}  // namespace
