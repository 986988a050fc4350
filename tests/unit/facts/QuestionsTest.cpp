// SPDX-License-Identifier: GPL-3.0-or-later
// The question generator on the real table: well-formed records of every type, the rules of
// each type, no repeated subjects before 44, and the weighted type list.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "facts/Questions.h"
#include "facts/StateData.h"
#include "framework/global.h"
#include "shell/Main.h"
#include "support/GameHarness.h"

namespace {

// One generated question, split into its '|'-separated fields in the order they arrive: question
// text, four choice IDs, answer ID, captions flag, sentence, type and abbreviation.
struct Record {
  std::string question;
  std::vector<int> choices;
  int answer = 0;
  std::string captions, sentence;
  int type = 0;
  std::string abbrev;
};

// List items are numbered from 1, so the loop runs up to and including ListSize. Empty fields keep
// their place, which Parse relies on when it reads fields by position.
std::vector<std::string> Fields(const std::string& s) {
  std::vector<std::string> out;
  for (int n = 1; n <= global::ListSize(s, "|"); ++n) out.push_back(global::GetFromList(s, n, "|"));
  return out;
}

// A text without exactly seven fields records a non-fatal failure and gives back a default Record,
// so f is never indexed out of range. The caller carries on with no choices and type 0, and its
// own ASSERT on size or type then ends the test.
Record Parse(const std::string& text) {
  const std::vector<std::string> f = Fields(text);
  EXPECT_EQ(f.size(), 7u) << text;
  Record r;
  if (f.size() != 7) return r;
  r.question = f[0];
  // The choices are a list inside a list: '|' separates the fields and ',' the IDs within this
  // one.
  for (int n = 1; n <= global::ListSize(f[1], ","); ++n) r.choices.push_back(global::ParseInt(global::GetFromList(f[1], n, ",")));
  r.answer = global::ParseInt(f[2]);
  r.captions = f[3];
  r.sentence = f[4];
  r.type = global::ParseInt(f[5]);
  r.abbrev = f[6];
  return r;
}

class QuestionsTest : public ::testing::Test {
 protected:
  GameHarness game;
  Questions* q = nullptr;
  StateData* data = nullptr;
  void SetUp() override {
    // A frame is run before q and data are fetched from the driver; both are borrowed pointers
    // that the tests do not free.
    game.Step();
    q = game.Driver()->mcQuestions;
    data = game.Driver()->mcStateData;
    ASSERT_NE(q, nullptr);
  }
  // Returning a set makes the checks independent of the order of the list and gives a quick
  // membership test through count().
  std::set<int> Ids(const std::string& list) {
    std::set<int> out;
    for (int n = 1; n <= global::ListSize(list, ","); ++n) out.insert(global::ParseInt(global::GetFromList(list, n, ",")));
    return out;
  }
};

TEST_F(QuestionsTest, EveryRecordIsWellFormed) {
  // Each string marks one of the eight positions, so every category is tried alone: 8 x 120 = 960
  // questions.
  const char* categories[] = {"X       ", " X      ", "  X     ", "   X    ", "    X   ", "     X  ", "      X ", "       X"};
  for (const char* choices : categories) {
    q->SetQuestionTypes(choices);
    for (int i = 0; i < 120; ++i) {
      const Record r = Parse(q->CreateQuestion());
      ASSERT_EQ(r.choices.size(), 4u);
      // Duplicates collapse in a set, so a size of 4 proves that the four choices differ.
      EXPECT_EQ(std::set<int>(r.choices.begin(), r.choices.end()).size(), 4u) << r.question;
      EXPECT_NE(std::find(r.choices.begin(), r.choices.end(), r.answer), r.choices.end());
      for (int c : r.choices) {
        EXPECT_GE(c, 1);
        EXPECT_LE(c, 50);
      }
      EXPECT_EQ(r.captions, r.type == 3 ? "NO" : "YES");
      // rfind with start position 0 can match only at the beginning, which makes this a "starts
      // with" test.
      EXPECT_EQ(r.sentence.rfind("I am " + data->NameFromID(r.answer), 0), 0u) << r.sentence;
      EXPECT_FALSE(r.question.empty());
      EXPECT_EQ(r.abbrev.size(), 2u);
      // Types 1, 2 and 4 quote a column of the answer's own row, so that value must appear in the
      // question. Types 6 and 7 name no state; there the answer must be on the border list and the
      // three other choices must not be, or the question would have two right answers.
      switch (r.type) {
        case 1: EXPECT_NE(r.question.find(data->CapitalFromID(r.answer)), std::string::npos); break;
        case 2: EXPECT_NE(r.question.find(data->AbbrevFromID(r.answer)), std::string::npos); break;
        case 4: EXPECT_NE(r.question.find("\"" + data->NicknameFromID(r.answer) + "\""), std::string::npos); break;
        case 6:
          EXPECT_TRUE(Ids(data->BorderCanada("")).count(r.answer));
          for (int c : r.choices)
            if (c != r.answer) {
              EXPECT_FALSE(Ids(data->BorderCanada("")).count(c));
            }
          break;
        case 7:
          EXPECT_TRUE(Ids(data->BorderMexico("")).count(r.answer));
          for (int c : r.choices)
            if (c != r.answer) {
              EXPECT_FALSE(Ids(data->BorderMexico("")).count(c));
            }
          break;
        case 10:
          EXPECT_EQ(r.abbrev, data->AbbrevFromID(r.answer));
          break;
        default: break;
      }
    }
  }
}

TEST_F(QuestionsTest, BorderQuestionsNeverOfferAnotherRightAnswer) {
  std::map<int, int> touchesForm, asked;
  for (int i = 0; i < 600; ++i) {
    // The argument asks for type 5 directly, so the weighted type list plays no part in this test.
    const Record r = Parse(q->CreateQuestion(5));
    ASSERT_EQ(r.type, 5);
    // The asked-about state is named in the question and is not the answer.
    int subject = 0;
    // The whole question is compared rather than searched for a name, because some names contain
    // others: a search for "Virginia" would also hit "West Virginia", and "Kansas" would hit
    // "Arkansas".
    for (int id = 1; id <= 50; ++id) {
      const std::string n = data->NameFromID(id);
      if (r.question == "Which state shares a border with " + n + "?" || r.question == n + " touches which state?")
        subject = id;
    }
    ASSERT_NE(subject, 0) << r.question;
    // Alaska (2) and Hawaii (11) have empty border lists, so a question about either could have no
    // right answer.
    EXPECT_NE(subject, 2);
    EXPECT_NE(subject, 11);
    const std::set<int> neighbours = Ids(data->BorderStates(subject));
    EXPECT_TRUE(neighbours.count(r.answer));
    for (int c : r.choices) {
      if (c == r.answer) continue;
      EXPECT_FALSE(neighbours.count(c));
      EXPECT_NE(c, subject);
    }
    ++asked[subject];
    if (r.question.find("touches") != std::string::npos) ++touchesForm[subject];
    EXPECT_EQ(r.sentence, "I am " + data->NameFromID(r.answer) + ", and I share a border with " + data->NameFromID(subject) + ".");
  }
  // Arizona, Colorado, New Mexico and Utah meet at a single point, where "touches" could also be
  // said of the state diagonally opposite. They may be asked about only in the "shares a border"
  // form.
  for (int fixed : {3, 6, 31, 44}) EXPECT_EQ(touchesForm[fixed], 0) << fixed;
}

// Answers that are really right are never offered as wrong: a state that meets Canada only in
// the Great Lakes, a state met only across water, a state a landmark reaches into.
TEST_F(QuestionsTest, StatesThatAreReallyRightAreNeverOfferedAsWrong) {
  // A case applies to questions of its type whose text contains askedAbout; an empty askedAbout
  // applies to all questions of that type. The IDs in neverWrong may still turn up as the answer,
  // just not among the other choices.
  struct Case { int type; std::string askedAbout; std::set<int> neverWrong; };
  const std::vector<Case> cases = {
      {6, "", {22, 35, 38}},                        // Michigan, Ohio and Pennsylvania by water
      {5, "Michigan", {13, 23}},                    // Illinois and Minnesota across the lakes
      {5, "Illinois", {22}},
      {5, "Minnesota", {22}},
      {5, "New York", {39}},                        // Rhode Island across Block Island Sound
      {5, "Rhode Island", {32}},
      {8, "Yellowstone National Park", {26, 12}},   // Montana and Idaho
      {8, "Harpers Ferry", {20, 46}},               // Maryland and Virginia
      {8, "Statue of Liberty", {30}},               // New Jersey
  };
  std::map<std::string, int> seen;
  for (int i = 0; i < 40000; ++i) {
    if (i == 30000) q->SetQuestionTypes("     X  ");  // landmarks only from here on
    q->ResetQuestions();  // every state can be the subject of every question
    // The first 30000 rounds alternate type 5 on odd i and type 6 on even i, 15000 each. The last
    // 10000 pass 0, which leaves the type to the list set just above.
    const Record r = Parse(q->CreateQuestion(i >= 30000 ? 0 : i % 2 ? 5 : 6));
    for (const Case& c : cases) {
      if (c.type != r.type) continue;
      if (!c.askedAbout.empty() && r.question.find(c.askedAbout) == std::string::npos) continue;
      ++seen[c.askedAbout];
      for (int choice : r.choices) {
        if (choice == r.answer) continue;
        EXPECT_FALSE(c.neverWrong.count(choice)) << r.question << " offers " << choice;
      }
    }
  }
  // Without this count a case whose question never came up would pass unchecked.
  for (const Case& c : cases) EXPECT_GT(seen[c.askedAbout], 5) << c.askedAbout;
}

TEST_F(QuestionsTest, CityQuestionsUseMajorCitiesAndAvoidStatesSharingTheName) {
  q->SetQuestionTypes("      X ");
  for (int i = 0; i < 500; ++i) {
    const Record r = Parse(q->CreateQuestion());
    ASSERT_EQ(r.type, 9);
    // The city is what remains once the fixed ending is cut off: "Denver is located in which
    // state?" leaves "Denver".
    const std::string city = r.question.substr(0, r.question.size() - std::string(" is located in which state?").size());
    // One of the first five major cities (the capital may be the fifth).
    const std::string cities = data->CitiesFromID(r.answer);
    bool found = false;
    // Some lists are shorter than five, such as Colorado's with three cities, so ListSize also
    // bounds the loop.
    for (int n = 1; n <= 5 && n <= global::ListSize(cities, ","); ++n) found = found || global::GetFromList(cities, n, ",") == city;
    EXPECT_TRUE(found) << city << " / " << cities;
    // A name can belong to several states: with Springfield, five states have such a city, and
    // none of them may be a wrong choice.
    const std::set<int> without = Ids(data->StatesWithoutCity(city));
    for (int c : r.choices)
      if (c != r.answer) {
        EXPECT_TRUE(without.count(c)) << city << " offered " << data->NameFromID(c);
      }
  }
}

TEST_F(QuestionsTest, SubjectsDoNotRepeatBeforeFortyFourAreUsed) {
  q->ResetQuestions();
  // In this category the answer is itself the subject, so counting answers counts subjects. Border
  // questions would not do, since there the answer is a neighbour of the subject.
  q->SetQuestionTypes("X       ");
  std::set<int> used;
  for (int i = 0; i < 43; ++i) {
    const Record r = Parse(q->CreateQuestion());
    // insert() reports false in second when the ID was already there, that is, when a subject
    // repeats.
    EXPECT_TRUE(used.insert(r.answer).second) << "repeat at " << i;
  }
  EXPECT_EQ(global::ListSize(q->StatesAlreadyPicked, ","), 43);
  q->CreateQuestion();
  EXPECT_EQ(q->StatesAlreadyPicked, "");  // the 44th empties the list
}

TEST_F(QuestionsTest, WeightsFollowTheChoices) {
  q->SetQuestionTypes("XXXXXXXXXXXXXXXXXXXX");
  EXPECT_EQ(global::ListSize(q->QuestionTypeList, ","), 35);
  q->SetQuestionTypes("    X               ");
  // A type's weight is the number of times it stands in the list. Here type 5 has 4 of 6 entries,
  // so 1800 draws should give about 1200, and types 6 and 7 about 300 each.
  EXPECT_EQ(q->QuestionTypeList, "5,5,5,5,6,7");
  std::map<int, int> counts;
  for (int i = 0; i < 1800; ++i) ++counts[Parse(q->CreateQuestion()).type];
  // The draws are random, so the bounds are wide: the standard deviation is about 20 for type 5
  // and 16 for the others, which puts the limits five to six deviations out.
  EXPECT_NEAR(counts[5], 1200, 120);
  EXPECT_NEAR(counts[6], 300, 80);
  EXPECT_NEAR(counts[7], 300, 80);
}

TEST_F(QuestionsTest, ShufflingLeavesTheFirstItemInPlaceAFifthOfTheTimeOrSo) {
  int first = 0;
  const int n = 6400;
  for (int i = 0; i < n; ++i)
    if (global::GetFromList(q->RandomizeChoices("1,2,3,4"), 1, ",") == "1") ++first;
  // The expected count is 6400 * 19 / 64 = 1900, give or take 213. A perfectly even shuffle would
  // keep the first item 1600 times and fall outside that band, so replacing the shuffle with an
  // even one fails here.
  EXPECT_NEAR(first, n * 19 / 64, n / 30);
}

TEST_F(QuestionsTest, TheDriverMakesQuestions) {
  Main* m = game.Driver();
  const Record r = Parse(m->Command("CreateQuestion", "", "", "", ""));
  EXPECT_EQ(r.choices.size(), 4u);
  EXPECT_EQ(m->Command("ResetQuestions", "", "", "", ""), "");
  // q is the driver's own generator, so the effect of the command can be read from it directly.
  EXPECT_EQ(q->StatesAlreadyPicked, "");
}

}  // namespace
