// SPDX-License-Identifier: GPL-3.0-or-later
// Reading table rows and the lookups that do not depend on the built-in table's contents.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "facts/StateData.h"
#include "framework/SuperGlobal.h"
#include "platform/Engine.h"
#include "support/GameHarness.h"

namespace {

// A row with every column: ID, then fields 1 to 30, then the end marker.
std::string Row(int id, const std::string& name, const std::string& capital, const std::string& cities,
                const std::string& canada = "", const std::string& ending = "|~") {
  return std::to_string(id) + " | " + name + " | 699 | 2 | 2 | 484 | 480 | 372 | 0.5,0.5 | 1,1-5,1-3,4 | 8 | 0 | 20 | 0 | 0.79 | 6 | 0 | -40 | 0 | 0.8 | CO | " +
         capital + " | The Test State | 2,3 | " + canada + " |  | -127 | 19.5 | Pikes Peak | " + cities + " | Aurora,Lakewood " + ending;
}

class StateDataRows : public ::testing::Test {
 protected:
  GameHarness game{HarnessOptions::EngineOnly()};
  StateData* data = nullptr;
  void SetUp() override { data = NewObject<StateData>("data"); }
};

TEST_F(StateDataRows, ValuesAreTrimmedAndLookedUpByExactColumnName) {
  ASSERT_TRUE(data->AddState(Row(6, "Colorado", "Denver", "Denver,Colorado Springs,Boulder")));
  EXPECT_EQ(data->GetData(6, "name"), "Colorado");
  EXPECT_EQ(data->GetData(6, "capital"), "Denver");
  EXPECT_EQ(data->GetData(6, "offset"), "0.5,0.5");
  EXPECT_EQ(data->GetData(6, "cities2"), "Aurora,Lakewood");
  EXPECT_EQ(data->GetData("6", "mapy"), "19.5");
  EXPECT_EQ(data->GetData(6, "Capital"), "");  // names are case-sensitive
  EXPECT_EQ(data->GetData(51, "name"), "");
  EXPECT_EQ(data->GetData("x", "name"), "");
}

TEST_F(StateDataRows, TheCapitalJoinsTheCitiesUnlessItIsAlreadyAWholeItem) {
  struct Case { const char* capital; const char* cities; const char* expected; };
  const Case cases[] = {
      {"Denver", "Denver,Colorado Springs,Boulder", "Denver,Colorado Springs,Boulder"},
      {"Frankfort", "Louisville,Lexington,Bowling Green", "Louisville,Lexington,Bowling Green,Frankfort"},
      {"Saint Paul", "Minneapolis,St. Paul,Rochester", "Minneapolis,St. Paul,Rochester,Saint Paul"},
      {"Dover", "Dover Heights", "Dover Heights,Dover"},  // whole items only
  };
  int id = 1;
  for (const Case& c : cases) {
    ASSERT_TRUE(data->AddState(Row(id, "S", c.capital, c.cities)));
    EXPECT_EQ(data->GetData(id, "cities"), c.expected) << c.capital;
    ++id;
  }
}

TEST_F(StateDataRows, BadRowsAreSkippedAndTheLastRowMayEndBare) {
  EXPECT_FALSE(data->AddState("not a row"));
  EXPECT_FALSE(data->AddState("99|too|few"));
  EXPECT_FALSE(data->AddState(Row(0, "Zero", "Z", "Z")));
  EXPECT_TRUE(data->AddState(Row(50, "Wyoming", "Cheyenne", "Cheyenne", "", "|")));
  EXPECT_EQ(data->GetData(50, "cities2"), "Aurora,Lakewood");
}

TEST_F(StateDataRows, RandomStateNeverGivesAnExcludedId) {
  std::string allBut50;
  for (int i = 1; i <= 49; ++i) allBut50 += (i > 1 ? "," : "") + std::to_string(i);
  std::set<int> seen;
  for (int k = 0; k < 300; ++k) {
    EXPECT_EQ(data->RandomState(allBut50), 50);
    const int r = data->RandomState("50,1");
    EXPECT_NE(r, 50);
    EXPECT_NE(r, 1);
    const int any = data->RandomState();
    EXPECT_GE(any, 1);
    EXPECT_LE(any, 50);
    seen.insert(any);
  }
  EXPECT_EQ(seen.size(), 50u);  // every ID can come up
  // Everything excluded is a caller error; it must still return rather than spin.
  EXPECT_GE(data->RandomState(allBut50 + ",50"), 1);
}

// Every allowed ID comes up equally often, also right after a run of excluded IDs (Ohio after
// North Dakota in the Canada questions): a chi-square bound over 100,000 draws.
TEST_F(StateDataRows, RandomStateDrawsEvenlyAmongTheAllowedIds) {
  const char* cases[] = {"2,12,19,23,26,29,32,34,45,47", "34,35,36,37,38", "50", "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20"};
  platform::Engine::Get().GetDevice().Seed(2024);
  for (const char* exclude : cases) {
    std::set<int> excluded;
    for (int n = 1; n <= SuperGlobal::ListSize(exclude, ","); ++n) excluded.insert(std::stoi(SuperGlobal::GetFromList(exclude, n, ",")));
    std::map<int, int> count;
    constexpr int kDraws = 100000;
    for (int k = 0; k < kDraws; ++k) ++count[data->RandomState(exclude)];
    const int allowed = 50 - static_cast<int>(excluded.size());
    const double expected = static_cast<double>(kDraws) / allowed;
    double chi2 = 0;
    for (int id = 1; id <= 50; ++id) {
      if (excluded.count(id)) {
        EXPECT_EQ(count[id], 0) << exclude << ": " << id;
        continue;
      }
      chi2 += (count[id] - expected) * (count[id] - expected) / expected;
    }
    // Far beyond the 99.99th percentile of chi-square with allowed - 1 degrees of freedom.
    const double dof = allowed - 1;
    EXPECT_LT(chi2, dof + 6 * std::sqrt(2 * dof)) << exclude;
  }
}

// Without exclusions (and whenever the first draw is allowed) the answer is the plain draw, so
// seeded runs keep their states.
TEST_F(StateDataRows, RandomStateKeepsThePlainDrawWhenItIsAllowed) {
  platform::Device& device = platform::Engine::Get().GetDevice();
  device.Seed(99);
  std::vector<int> plain;
  for (int k = 0; k < 200; ++k) plain.push_back(static_cast<int>(SuperGlobal::RandomNumber(1, 50, true)));
  device.Seed(99);
  for (int k = 0; k < 200; ++k) EXPECT_EQ(data->RandomState(), plain[static_cast<std::size_t>(k)]) << k;
  device.Seed(99);
  EXPECT_EQ(data->RandomState(plain[0] == 50 ? "49" : "50"), plain[0]);
}

}  // namespace
