// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in table of the 50 states, as the game loads it, and the lists derived from it.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "facts/StateData.h"
#include "framework/global.h"
#include "shell/Main.h"
#include "support/GameHarness.h"

namespace {

std::set<int> Ids(const std::string& list) {
  std::set<int> out;
  for (int n = 1; n <= global::ListSize(list, ","); ++n) out.insert(global::ParseInt(global::GetFromList(list, n, ",")));
  return out;
}

// The complement within IDs 1 to 50: AllBut({23}) holds the 49 IDs other than Minnesota's. It lets
// a test name the few states that have a city instead of the many that do not.
std::set<int> AllBut(std::set<int> minus) {
  std::set<int> out;
  for (int id = 1; id <= 50; ++id)
    if (!minus.count(id)) out.insert(id);
  return out;
}

class StateTable : public ::testing::Test {
 protected:
  GameHarness game;
  StateData* data = nullptr;
  void SetUp() override {
    game.Step();
    data = game.Driver()->mcStateData;
    ASSERT_NE(data, nullptr);
  }
};

TEST_F(StateTable, HasFiftyWellFormedRowsInIdOrder) {
  EXPECT_EQ(data->RowCount(), 50);
  // Names stand in ID order while the array counts from 0, so ID 1 is names[0] and ID 50 is
  // names[49]. Other tests use bare IDs, so a reordered table would break them too.
  const char* names[] = {"Alabama", "Alaska", "Arizona", "Arkansas", "California", "Colorado", "Connecticut",
                         "Delaware", "Florida", "Georgia", "Hawaii", "Idaho", "Illinois", "Indiana", "Iowa",
                         "Kansas", "Kentucky", "Louisiana", "Maine", "Maryland", "Massachusetts", "Michigan",
                         "Minnesota", "Mississippi", "Missouri", "Montana", "Nebraska", "Nevada", "New Hampshire",
                         "New Jersey", "New Mexico", "New York", "North Carolina", "North Dakota", "Ohio",
                         "Oklahoma", "Oregon", "Pennsylvania", "Rhode Island", "South Carolina", "South Dakota",
                         "Tennessee", "Texas", "Utah", "Vermont", "Virginia", "Washington", "West Virginia",
                         "Wisconsin", "Wyoming"};
  for (int id = 1; id <= 50; ++id) {
    SCOPED_TRACE(id);
    EXPECT_EQ(data->NameFromID(id), names[id - 1]);
    EXPECT_EQ(data->AbbrevFromID(id).size(), 2u);
    EXPECT_FALSE(data->CapitalFromID(id).empty());
    const std::string nick = data->NicknameFromID(id);
    // South Dakota (41) is the one row whose nickname is not required to begin with "The ".
    if (id != 41) {
      EXPECT_EQ(nick.rfind("The ", 0), 0u) << nick;
    }
    EXPECT_FALSE(data->CitiesFromID(id).empty());
    // GetData answers an unknown column with an empty string, so this catches a renamed column as
    // well as a blank value.
    for (const char* col : {"scale", "width", "height", "offset", "vertices", "eyetype", "mouthtype", "mapx", "mapy"})
      EXPECT_FALSE(data->GetData(id, col).empty()) << col;
    const int eyes = global::ParseInt(data->GetData(id, "eyetype")), mouth = global::ParseInt(data->GetData(id, "mouthtype"));
    EXPECT_GE(eyes, 1);
    EXPECT_LE(eyes, 9);
    EXPECT_GE(mouth, 1);
    EXPECT_LE(mouth, 9);
    // Neighbours are mutual.
    for (int n : Ids(data->BorderStates(id))) EXPECT_TRUE(Ids(data->BorderStates(n)).count(id)) << n;
  }
  EXPECT_EQ(data->GetData(7, "capital"), "Hartford");
  // An ID outside the table and a column name in the wrong case both give an empty string rather
  // than an error.
  EXPECT_EQ(data->GetData(51, "name"), "");
  EXPECT_EQ(data->GetData(7, "Capital"), "");
  EXPECT_TRUE(data->BorderStates(2).empty());
  EXPECT_TRUE(data->BorderStates(11).empty());
}

TEST_F(StateTable, CapitalsJoinTheCityLists) {
  // Denver is Colorado's capital and already in its list, so it is not added a second time.
  EXPECT_EQ(data->CitiesFromID(6), "Denver,Colorado Springs,Boulder");
  const std::string ky = data->CitiesFromID(17);
  // The comma is part of the compared ending, so Frankfort has to be a whole item, and the last
  // one.
  EXPECT_EQ(ky.substr(ky.size() - std::string(",Frankfort").size()), ",Frankfort");
  // Minnesota names its capital once, as the capital is written; the other spelling still
  // tells that Minnesota has a city of that name.
  EXPECT_EQ(data->CitiesFromID(23), "Minneapolis,Saint Paul,Rochester,Duluth,Bloomington");
  for (const char* paul : {"St. Paul", "Saint Paul"}) EXPECT_EQ(Ids(data->StatesWithoutCity(paul)), AllBut({23})) << paul;
}

TEST_F(StateTable, BorderListsAndLandmarks) {
  EXPECT_EQ(data->BorderCanada(""), "2,12,19,23,26,29,32,34,45,47");
  EXPECT_EQ(data->BorderMexico(""), "3,5,31,43");
  // The argument lists IDs to leave out: 3,5,31,43 without 5 and 43 leaves 3,31. Leaving out all
  // four gives an empty string, which a caller must be ready for.
  EXPECT_EQ(data->BorderMexico("5,43"), "3,31");
  EXPECT_EQ(data->BorderMexico("3,5,31,43"), "");
  const std::string landmarks = "1,2,3,5,6,9,11,12,13,14,17,18,19,21,25,26,28,31,32,33,37,38,40,41,42,43,44,46,47,48,50";
  EXPECT_EQ(data->StatesWithLandmarks(), landmarks);
  EXPECT_EQ(game.Driver()->GetKey("StatesWithLandmarks-3.1.0"), landmarks);  // kept in the store
  // Landmarks exist for only 31 states, but every state has cities.
  EXPECT_EQ(Ids(data->StatesWithCities()).size(), 50u);
}

// The area a state's outline covers when drawn at a common size factor, in that factor's units.
double DrawnArea(StateData& data, int pID, const char* pScaleColumn) {
  double area = 0;
  // An outline is pieces separated by '@', points separated by '-' and x,y within a point. Because
  // '-' is a separator, a coordinate cannot be negative.
  const std::string outline = data.GetData(pID, "vertices");
  for (int n = 1; n <= global::ListSize(outline, "@"); ++n) {
    const std::string piece = global::GetFromList(outline, n, "@");
    std::vector<std::pair<double, double>> pts;
    for (int m = 1; m <= global::ListSize(piece, "-"); ++m) {
      const std::string p = global::GetFromList(piece, m, "-");
      pts.emplace_back(global::ParseFloat(global::GetFromList(p, 1, ",")), global::ParseFloat(global::GetFromList(p, 2, ",")));
    }
    // The shoelace formula: the cross products of successive points add up to twice the signed
    // area. For 1,1-5,1-3,4 they are -4, 17 and -1, which sum to 12 and give an area of 6.
    double a = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
      const auto& [x1, y1] = pts[i];
      // The modulo joins the last point back to the first, closing the outline.
      const auto& [x2, y2] = pts[(i + 1) % pts.size()];
      a += x1 * y2 - x2 * y1;
    }
    // The sign depends on the direction in which a piece is drawn, so it is dropped per piece;
    // otherwise pieces running opposite ways would cancel out.
    area += std::abs(a) / 2;
  }
  const double scale = global::ParseFloat(data.GetData(pID, pScaleColumn), 0);
  // Area grows with the square of length, hence the squared scale: a state with twice the scale
  // value is drawn at a quarter of the area. A scale that is not positive gives 0 instead of a
  // division by zero.
  return scale > 0 ? area / (scale * scale) : 0;
}

// Drawn with "scale", every state has its true size against the others: Alaska covers more
// than twice Texas (2.2 times by land; the outline pieces bridge its fjords and islands, so a
// little more here), Hawaii a third more than Connecticut. Only the map insets ("insetscale")
// draw Alaska smaller, to fit its corner.
TEST_F(StateTable, ScaleGivesTrueRelativeSizesAndOnlyTheInsetsShrinkAlaska) {
  const double alaskaToTexas = DrawnArea(*data, 2, "scale") / DrawnArea(*data, 43, "scale");
  EXPECT_GT(alaskaToTexas, 1.9);
  EXPECT_LT(alaskaToTexas, 3.3);
  const double hawaiiToConnecticut = DrawnArea(*data, 11, "scale") / DrawnArea(*data, 7, "scale");
  EXPECT_GT(hawaiiToConnecticut, 1.2);
  EXPECT_LT(hawaiiToConnecticut, 1.9);
  const double texasToCalifornia = DrawnArea(*data, 43, "scale") / DrawnArea(*data, 5, "scale");
  EXPECT_GT(texasToCalifornia, 1.3);
  EXPECT_LT(texasToCalifornia, 1.9);
  for (int id = 1; id <= 50; ++id) {
    const std::string inset = data->GetData(id, "insetscale");
    if (id == 2 || id == 11) {
      // A larger scale value means a smaller drawing, so an inset may match the true size or
      // shrink it, but not enlarge it. Only Alaska and Hawaii have a value in this column.
      EXPECT_GE(global::ParseFloat(inset), global::ParseFloat(data->GetData(id, "scale"))) << id;
    } else {
      EXPECT_EQ(inset, "") << id;
    }
  }
  // Texas is the same on both sides, so this asks that the Alaska inset cover less than 0.6 of its
  // true area, which takes an inset scale about 1.3 times the normal one or more.
  EXPECT_LT(DrawnArea(*data, 2, "insetscale") / DrawnArea(*data, 43, "scale"), 0.6 * alaskaToTexas);
}

TEST_F(StateTable, StatesWithoutACityMatchWholeNamesInAnyCase) {
  // The IDs are Illinois, Massachusetts, Missouri, Ohio and Oregon.
  EXPECT_EQ(Ids(data->StatesWithoutCity("Springfield")), AllBut({13, 21, 25, 35, 37}));
  EXPECT_EQ(Ids(data->StatesWithoutCity("Portland")), AllBut({19, 37}));
  EXPECT_EQ(data->StatesWithoutCity("SPRINGFIELD"), data->StatesWithoutCity("springfield"));
  // The result is kept in the store under a key that contains the city's name, so each city has
  // its own entry.
  EXPECT_FALSE(game.Driver()->GetKey("StatesWithoutCities-springfield-3.1.0").empty());
}

TEST_F(StateTable, TheDriverAnswersStateCommands) {
  Main* m = game.Driver();
  EXPECT_EQ(m->Command("StateData", "5", "capital", "", ""), "Sacramento");
  EXPECT_EQ(m->Command("StateData", "11", "name", "", ""), "Hawaii");
  // The first parameter is the list of excluded IDs; with 1 to 3 taken out, the draw must fall in
  // 4 to 50.
  const int r = global::ParseInt(m->Command("RandomState", "1,2,3", "", "", ""));
  EXPECT_GE(r, 4);
  EXPECT_LE(r, 50);
}

}  // namespace
