// Every stop of the screen tour (each screen just built, in play and at its result) at the
// five sizes of a tablet, a phone, a letterboxed laptop, a large monitor and a small old
// phone, read from the scene without drawing: no caption leaves its plate or the game area,
// no two buttons overlap, every text a child must read is at least 2.2 % of the game-area
// height a line, and nothing lies over the words of the title banner.
#include <gtest/gtest.h>

#include <string>

#include "support/GameHarness.h"
#include "support/LayoutProbe.h"
#include "support/ScreenTour.h"

namespace {

class LayoutChecks : public ::testing::TestWithParam<std::string> {};

TEST_P(LayoutChecks, EveryMomentAtEverySizeIsLaidOutForAChild) {
  const tour::Stop* stop = tour::FindStop(GetParam());
  ASSERT_NE(stop, nullptr);
  for (const tour::Size& size : tour::Sizes()) {
    SCOPED_TRACE(size.name);
    HarnessOptions o;
    o.width = size.width;
    o.height = size.height;
    o.startScreen = "Main Menu";
    GameHarness game(o);
    for (const tour::Moment& m : stop->moments) {
      SCOPED_TRACE(m.name);
      ASSERT_TRUE(m.reach(game)) << "the moment was not reached";
      for (const std::string& fault : layout::CheckFrame(game.Engine(), m.checks)) ADD_FAILURE() << fault;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Tour, LayoutChecks, ::testing::ValuesIn(tour::StopNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return tour::TestName(info.param); });

}  // namespace
