// SPDX-License-Identifier: GPL-3.0-or-later
// What an opaque picture hides is left out of the frame (pictures wholly behind it, and of a
// large picture partly behind it all but the pieces around it): on every moment of the screen
// tour, at every size, the letterboxed ones too, the frame drawn so is the frame drawn with
// every picture whole. The software renderer the tests use once drew the pieces with holes
// (dark shards over the level-completed panel, triangles over the flash cards).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Renderer.h"
#include "support/GameHarness.h"
#include "support/ScreenTour.h"

namespace {

struct Drawn {
  std::vector<std::uint8_t> rgb;
  double overdraw = 0;
};

Drawn DrawNow(platform::Engine& engine, bool leaveOutHidden) {
  platform::Renderer& r = engine.GetRenderer();
  r.SetLeaveOutHidden(leaveOutHidden);
  r.Render(engine.GetScene(), engine.MainCamera());
  r.SetLeaveOutHidden(true);
  Drawn d;
  d.overdraw = r.Stats().overdraw;
  EXPECT_TRUE(r.ReadPixels(d.rgb));
  return d;
}

// Of each pixel of `a`, whether no pixel of `b` within two pixels of it has its colour (each
// channel within 8).
std::vector<char> Unmatched(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int w, int h) {
  constexpr int kSlight = 8, kNear = 2;
  auto same = [&](int x, int y, int x2, int y2) {
    const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 3, j = (static_cast<std::size_t>(y2) * w + x2) * 3;
    for (int c = 0; c < 3; ++c)
      if (std::abs(a[i + c] - b[j + c]) > kSlight) return false;
    return true;
  };
  std::vector<char> out(static_cast<std::size_t>(w) * h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      bool found = same(x, y, x, y);
      for (int dy = -kNear; dy <= kNear && !found; ++dy)
        for (int dx = -kNear; dx <= kNear && !found; ++dx)
          if (x + dx >= 0 && x + dx < w && y + dy >= 0 && y + dy < h) found = same(x, y, x + dx, y + dy);
      out[static_cast<std::size_t>(y) * w + x] = !found;
    }
  return out;
}

constexpr double kMostInPatches = 0.005;  // of the frame

class HiddenParts : public ::testing::TestWithParam<std::string> {};

TEST_P(HiddenParts, LeftOutTheFrameIsTheSameAsDrawnWhole) {
  const tour::Stop* stop = tour::FindStop(GetParam());
  ASSERT_NE(stop, nullptr);
  for (const tour::Size& size : tour::Sizes()) {
    SCOPED_TRACE(size.name);
    GameHarness game(HarnessOptions::Sized(size.width, size.height));
    ASSERT_TRUE(game.Engine().EnsureRenderer());
    for (const tour::Moment& m : stop->moments) {
      SCOPED_TRACE(m.name);
      ASSERT_TRUE(m.reach(game)) << "the moment was not reached";
      const Drawn whole = DrawNow(game.Engine(), false), leftOut = DrawNow(game.Engine(), true);
      ASSERT_EQ(whole.rgb.size(), leftOut.rgb.size());
      ASSERT_TRUE(std::any_of(whole.rgb.begin(), whole.rgb.end(), [&](std::uint8_t c) { return c != whole.rgb[0]; }))
          << "nothing was drawn: the two frames would match whatever happens";
      // The software renderer reads whole texels, so a piece of a stretched picture can show
      // an outline a texel (a pixel or two) from where the whole picture shows it. A hole shows
      // what lies behind instead, over a patch: pixels that no pixel within two of them in the
      // frame drawn whole matches, nor any of their neighbours.
      const int w = game.Engine().GetRenderer().Width(), h = game.Engine().GetRenderer().Height();
      const std::vector<char> unmatched = Unmatched(leftOut.rgb, whole.rgb, w, h);
      int patch = 0;
      for (int y = 1; y + 1 < h; ++y)
        for (int x = 1; x + 1 < w; ++x) {
          bool all = true;
          for (int dy = -1; dy <= 1 && all; ++dy)
            for (int dx = -1; dx <= 1 && all; ++dx) all = unmatched[static_cast<std::size_t>(y + dy) * w + x + dx];
          patch += all;
        }
      std::printf("%s %s %s: overdraw %.2f drawn whole, %.2f left out; %d pixels in patches unlike the whole frame\n",
                  stop->name.c_str(), size.name, m.name.c_str(), whole.overdraw, leftOut.overdraw, patch);
      EXPECT_LE(leftOut.overdraw, whole.overdraw + 1e-9);
      // Holes covered 0.7 to 10 % of these frames; outlines a texel off stay under 0.4 %.
      EXPECT_LE(patch, kMostInPatches * w * h) << "pixels in patches unlike the frame drawn whole";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Tour, HiddenParts, ::testing::ValuesIn(tour::StopNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return tour::TestName(info.param); });

}  // namespace
