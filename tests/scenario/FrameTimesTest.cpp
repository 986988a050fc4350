// SPDX-License-Identifier: GPL-3.0-or-later
// The frame-times record: one CSV row per frame with the screen shown and what the frame cost.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/FrameTimes.h"
#include "game/GameApp.h"
#include "platform/Engine.h"

namespace {

std::vector<std::string> SplitCsv(const std::string& line) {
  std::vector<std::string> cells;
  std::string cell;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
      cell += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      cells.push_back(cell);
      cell.clear();
    } else {
      cell += c;
    }
  }
  cells.push_back(cell);
  return cells;
}

TEST(FrameTimes, RowsHoldTheTimingsAndQuoteAwkwardScreenNames) {
  platform::FrameTiming t;
  t.frame = 42;
  t.simulationMs = 0.25;
  t.prepareMs = 1.5;
  t.submitMs = 2;
  t.presentMs = 0.125;
  t.rendered = true;
  t.render.batches = 7;
  t.render.drawables = 30;
  t.render.overdraw = 1.25;
  EXPECT_EQ(FrameTimes::Row(t, "Main Menu", 3, 1000.5), "42,Main Menu,0.250,1.500,2.000,0.125,7,30,3,1000.500,1.25");
  const std::vector<std::string> cells = SplitCsv(FrameTimes::Row(t, "Odd, \"quoted\"", 0, 0));
  ASSERT_EQ(cells.size(), SplitCsv(FrameTimes::Header()).size());
  EXPECT_EQ(cells[1], "Odd, \"quoted\"");
  // A frame nobody drew has no batches or drawables, whatever an earlier frame drew.
  t.rendered = false;
  EXPECT_EQ(FrameTimes::Row(t, "", 0, 0), "42,,0.250,1.500,2.000,0.125,0,0,0,0.000,0.00");
}

TEST(FrameTimes, AHeadlessRunWritesOneRowPerFrameNamingTheScreens) {
  GameOptions o;
  std::string error;
  ASSERT_EQ(ParseCommandLine({"--headless", "--frame-times", "f.csv"}, o, error), ParseResult::Run) << error;
  EXPECT_EQ(o.frameTimes, "f.csv");

  const auto dir = std::filesystem::temp_directory_path() / ("fiftyup-frame-times-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string csv = (dir / "frames.csv").string(), shot = (dir / "shot.png").string();
  // The splash hands over to the main menu after 2.75 s (165 frames) and a cross-fade.
  const std::string cmd = std::string("SDL_AUDIODRIVER=dummy \"") + FIFTYUP_GAME_BINARY + "\" --data-dir " +
                          (dir / "data").string() + " --headless --frames 220 --screenshot " + shot +
                          "@100 --frame-times " + csv + " >/dev/null 2>&1";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  std::ifstream in(csv);
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(line, FrameTimes::Header());
  const std::size_t columns = SplitCsv(line).size();
  std::vector<std::vector<std::string>> rows;
  while (std::getline(in, line)) rows.push_back(SplitCsv(line));
  ASSERT_EQ(rows.size(), 220u);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    ASSERT_EQ(rows[i].size(), columns) << "row " << i;
    EXPECT_EQ(rows[i][0], std::to_string(i + 1)) << "frames count from 1";
    for (std::size_t c = 2; c < columns; ++c) EXPECT_GE(std::stod(rows[i][c]), 0) << "row " << i << " column " << c;
  }
  EXPECT_EQ(rows[5][1], "Quen Splash");
  EXPECT_EQ(rows.back()[1], "Main Menu");
  // Only the frame with the screenshot was drawn in this headless run; its read-back counts.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const bool drawn = std::stoi(rows[i][7]) > 0;
    EXPECT_EQ(drawn, i == 100) << "row " << i;
  }
  EXPECT_GT(std::stoi(rows[100][6]), 0);
  EXPECT_GT(std::stod(rows[100][5]), 0);
  // The clock goes forward from row to row.
  for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_GE(std::stod(rows[i][9]), std::stod(rows[i - 1][9]));
  std::filesystem::remove_all(dir);
}

}  // namespace
