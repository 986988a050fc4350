// SPDX-License-Identifier: GPL-3.0-or-later
// Missed facts coming back in the question generator: the draws are unchanged without misses,
// a due fact is asked as an ordinary question of its type about its state with the state
// picked wrongly among the choices, only in switched-on categories, and answers reach the
// player's memory in the store through the driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "facts/FactMemory.h"
#include "facts/Questions.h"
#include "facts/StateData.h"
#include "framework/global.h"
#include "platform/Log.h"
#include "shell/Main.h"
#include "shell/PlayerData.h"
#include "support/GameHarness.h"

namespace {

constexpr int kDay = 20261225;
constexpr const char* kAllOn = "XXXXXXXXXXXXXXXXXXXX";

std::vector<std::string> Fields(const std::string& s, const char* delim) {
  std::vector<std::string> out;
  for (int n = 1; n <= global::ListSize(s, delim); ++n) out.push_back(global::GetFromList(s, n, delim));
  return out;
}

std::vector<int> Choices(const std::string& record) {
  std::vector<int> out;
  for (const std::string& c : Fields(Fields(record, "|")[1], ",")) out.push_back(global::ParseInt(c));
  return out;
}

int Answer(const std::string& record) { return global::ParseInt(Fields(record, "|")[2]); }
int Type(const std::string& record) { return global::ParseInt(Fields(record, "|")[5]); }

class QuestionsReviewTest : public ::testing::Test {
 protected:
  GameHarness game;
  Questions* q = nullptr;
  StateData* data = nullptr;
  void SetUp() override {
    platform::SetLogToStderr(false);
    game.Step();
    q = game.Driver()->mcQuestions;
    data = game.Driver()->mcStateData;
    ASSERT_NE(q, nullptr);
  }
  void TearDown() override { platform::SetLogToStderr(true); }
  void Seed(std::uint64_t s) { game.Engine().GetDevice().Seed(s); }
  std::vector<std::string> Draw(int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back(q->CreateQuestion());
    return out;
  }
};

TEST_F(QuestionsReviewTest, WithoutMissesTheDrawsAreThoseOfAGeneratorWithoutMemory) {
  for (const char* choices : {kAllOn, "X X X X             ", "    XXXX            "}) {
    q->SetQuestionTypes(choices);
    q->SetFactMemory(nullptr, nullptr);
    q->ResetQuestions();
    Seed(77);
    const std::vector<std::string> plain = Draw(300);

    // An empty memory, then one that only knows right answers: nothing to review.
    FactMemory empty, allRight;
    for (int s = 1; s <= 50; ++s)
      for (int t = 1; t <= 10; ++t) allRight.RecordAnswer(t, s, true, s, kDay);
    for (FactMemory* memory : {&empty, &allRight}) {
      q->SetFactMemory(memory, [] { return kDay; });
      q->ResetQuestions();
      Seed(77);
      EXPECT_EQ(Draw(300), plain) << choices;
    }
  }
}

// One missed fact per type, with a wrong pick that is a plain wrong answer to it.
struct Missed {
  int type, state, picked;
};

TEST_F(QuestionsReviewTest, ADueFactIsAskedWithTheWrongPickAmongTheChoices) {
  const std::vector<Missed> cases = {
      {1, 45, 29},   // capital of Vermont, picked New Hampshire
      {2, 22, 23},   // MI, picked Minnesota
      {3, 45, 29},   // the shape of Vermont
      {4, 35, 14},   // the Buckeye State, picked Indiana
      {5, 35, 1},    // a neighbour of Ohio, picked Alabama
      {6, 23, 15},   // borders Canada: Minnesota, picked Iowa
      {7, 43, 36},   // borders Mexico: Texas, picked Oklahoma
      {8, 32, 30},   // a landmark of New York, picked New Jersey
      {9, 13, 15},   // a city of Illinois, picked Iowa
      {10, 45, 29},  // the flag of Vermont
  };
  q->SetQuestionTypes(kAllOn);
  for (const Missed& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type));
    FactMemory memory;
    q->SetFactMemory(&memory, [] { return kDay; });
    memory.RecordAnswer(c.type, c.state, false, c.picked, kDay);
    // Two fresh questions, then the review as the third after the miss.
    for (int i = 0; i < 2; ++i) {
      const std::string fresh = q->CreateQuestion();
      memory.RecordAnswer(Type(fresh), Answer(fresh), true, Answer(fresh), kDay);
      EXPECT_NE(Answer(fresh) == c.state && Type(fresh) == c.type, true) << fresh;
    }
    for (int round = 0; round < 3; ++round) {  // the shuffle differs each time; the rule does not
      const std::string review = q->CreateQuestion();
      const std::vector<std::string> f = Fields(review, "|");
      ASSERT_EQ(f.size(), 7u) << review;
      EXPECT_EQ(Type(review), c.type) << review;
      const std::vector<int> choices = Choices(review);
      ASSERT_EQ(choices.size(), 4u);
      EXPECT_EQ(std::set<int>(choices.begin(), choices.end()).size(), 4u) << review;
      EXPECT_NE(std::find(choices.begin(), choices.end(), Answer(review)), choices.end()) << review;
      EXPECT_NE(std::find(choices.begin(), choices.end(), c.picked), choices.end()) << review;
      if (c.type == 5) {
        EXPECT_EQ(f[6], data->AbbrevFromID(c.state)) << review;  // asked about Ohio
        EXPECT_TRUE(global::ItemInList(data->BorderStates(c.state), f[2], ",")) << review;
      } else {
        EXPECT_EQ(Answer(review), c.state) << review;
      }
    }
    // Answered right, it waits eight questions before it is due again.
    memory.RecordAnswer(c.type, c.state, true, c.state, kDay);
    EXPECT_EQ(q->CreateReviewQuestion(), "");
  }
}

TEST_F(QuestionsReviewTest, OnlySwitchedOnCategoriesAreReviewed) {
  FactMemory memory;
  q->SetFactMemory(&memory, [] { return kDay; });
  memory.RecordAnswer(1, 45, false, 29, kDay);  // a capital missed
  for (int i = 0; i < 5; ++i) memory.RecordAnswer(10, i + 1, true, i + 1, kDay);
  q->SetQuestionTypes("       X            ");  // flags only
  for (int i = 0; i < 40; ++i) EXPECT_EQ(Type(q->CreateQuestion()), 10);
  EXPECT_EQ(q->CreateReviewQuestion(), "");
  q->SetQuestionTypes("X      X            ");  // capitals back on: the review comes first
  const std::string review = q->CreateQuestion();
  EXPECT_EQ(Type(review), 1) << review;
  EXPECT_EQ(Answer(review), 45) << review;
}

TEST_F(QuestionsReviewTest, AFactThatCouldAlsoBeRightIsNotForcedIn) {
  // A "neighbour of Ohio" picked as Indiana would be right too: the choices stay as drawn.
  FactMemory memory;
  q->SetFactMemory(&memory, [] { return kDay; });
  q->SetQuestionTypes(kAllOn);
  memory.RecordAnswer(5, 35, false, 14, kDay);
  for (int i = 0; i < 3; ++i) memory.RecordAnswer(10, i + 1, true, i + 1, kDay);
  for (int round = 0; round < 20; ++round) {
    const std::string review = q->CreateReviewQuestion();
    ASSERT_EQ(Type(review), 5) << review;
    int rightOnes = 0;
    for (int c : Choices(review)) rightOnes += global::ItemInList(data->BorderStates(35), std::to_string(c), ",");
    EXPECT_EQ(rightOnes, 1) << review;
  }
}

TEST_F(QuestionsReviewTest, AnswersThroughTheDriverAreStoredPerPlayerInOneKey) {
  Main* m = game.Driver();
  PlayerData* d = m->oPlayerData;
  d->SetCurrentProfile(2);
  q->SetQuestionTypes("X                   ");
  // Vermont's capital asked, New Hampshire picked.
  const std::string record = "Which state's capital is Montpelier?|45,29,1,2|45|YES|I am Vermont.|1|VT";
  EXPECT_EQ(m->Command("FactAnswered", record, "29", "", ""), "1");
  FactMemory stored;
  std::string error;
  ASSERT_TRUE(FactMemory::Parse(d->GetKey("P2-FactMemory"), stored, error)) << error;
  ASSERT_NE(stored.Find(1, 45), nullptr);
  EXPECT_EQ(stored.Find(1, 45)->LastWrongPick(), 29);
  // A neighbour question is remembered under the state it asks about (field 7).
  const std::string border = "Which state shares a border with Ohio?|14,1,2,3|14|YES|I am Indiana.|5|OH";
  EXPECT_EQ(m->Command("FactAnswered", border, "14", "", ""), "0");
  ASSERT_TRUE(FactMemory::Parse(d->GetKey("P2-FactMemory"), stored, error)) << error;
  EXPECT_NE(stored.Find(5, 35), nullptr);
  EXPECT_EQ(stored.Find(5, 14), nullptr);

  // The third question after the miss, through the driver, is the review.
  m->Command("FactAnswered", border, "14", "", "");
  const std::string review = m->Command("CreateQuestion", "", "", "", "");
  EXPECT_EQ(Answer(review), 45) << review;

  // The guest's memory is kept for the run only; clearing the profile forgets the memory.
  d->SetCurrentProfile(0);
  m->Command("FactAnswered", record, "29", "", "");
  EXPECT_EQ(d->GetKey("P0-FactMemory"), "");
  EXPECT_EQ(d->ReadFactMemory(0).Facts().size(), 1u);
  d->ClearGuestProfile();
  EXPECT_TRUE(d->ReadFactMemory(0).Empty());
  d->ClearProfile(2);
  EXPECT_EQ(d->GetKey("P2-FactMemory"), "");
  d->SetCurrentProfile(2);
  EXPECT_TRUE(d->CurrentFactMemory().Empty());
}

TEST_F(QuestionsReviewTest, ADamagedMemoryValueIsAnEmptyMemoryWithOneLogLine) {
  Main* m = game.Driver();
  PlayerData* d = m->oPlayerData;
  d->SetKey("P3-FactMemory", "FM1;2;1.45:1,0,1,1,20261224,1,4,0,;1.99:oops", true);
  const std::size_t before = platform::LogLines().size();
  d->SetCurrentProfile(3);
  q->SetQuestionTypes(kAllOn);
  for (int i = 0; i < 5; ++i) {
    const std::string record = m->Command("CreateQuestion", "", "", "", "");
    EXPECT_EQ(Fields(record, "|").size(), 7u);
  }
  EXPECT_TRUE(d->ReadFactMemory(3).Empty());
  std::size_t lines = 0;
  for (std::size_t i = before; i < platform::LogLines().size(); ++i)
    lines += platform::LogLines()[i].find("P3-FactMemory") != std::string::npos;
  EXPECT_EQ(lines, 1u);
  // The next answer starts the memory afresh and stores it readable again.
  m->Command("FactAnswered", "Which state's capital is Montpelier?|45,29,1,2|45|YES|I am Vermont.|1|VT", "45", "", "");
  FactMemory stored;
  std::string error;
  EXPECT_TRUE(FactMemory::Parse(d->GetKey("P3-FactMemory"), stored, error)) << error;
  EXPECT_EQ(stored.Facts().size(), 1u);
}

}  // namespace
