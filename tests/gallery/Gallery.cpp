// SPDX-License-Identifier: GPL-3.0-or-later
// The gallery: every stop of the screen tour at every size, drawn headless and written as
// PNGs, with one contact sheet per stop (a row for each size, the moments left to right) and
// the layout checks' findings for every moment in a text file beside them.
//
//   fiftyup_gallery OUTPUT_FOLDER [STOP ...]
//
// Without stops it walks them all. `cmake --build --preset default --target gallery` runs it
// into build/gallery.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Renderer.h"
#include "platform/Texture.h"
#include "support/GameHarness.h"
#include "support/LayoutProbe.h"
#include "support/ScreenTour.h"

namespace {

namespace fs = std::filesystem;

// Each moment passes through one chain: the frame is read back into a Picture, saved at full size,
// shrunk to the common cell height and kept in its row until Sheet pastes the stop's rows
// together. A new game is started for each stop and size, and the moments run in order on that one
// game, so a later moment builds on what the earlier ones left. The helpers share no state, but
// they count on rgb holding w * h * 3 bytes without padding.
struct Picture {
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgb;  // rows from the top
};

// A box-filtered copy at most pHeight pixels high.
Picture Shrink(const Picture& p, int pHeight) {
  Picture out;
  // Source pixels per output pixel, used on both axes to keep the proportions: 1080x2340 at height
  // 420 gives about 5.57, so the copy is 193 wide.
  const float f = static_cast<float>(p.h) / static_cast<float>(pHeight);
  out.h = pHeight;
  out.w = std::max(1, static_cast<int>(static_cast<float>(p.w) / f));
  out.rgb.assign(static_cast<std::size_t>(out.w) * out.h * 3, 0);
  for (int y = 0; y < out.h; ++y)
    for (int x = 0; x < out.w; ++x) {
      // The span of source columns averaged into column x; at 5.57, column 1 takes 5 to 10. The
      // max keeps at least one column when the picture is being enlarged and both ends cut to the
      // same number.
      const int x0 = static_cast<int>(x * f), x1 = std::max(x0 + 1, static_cast<int>((x + 1) * f));
      const int y0 = static_cast<int>(y * f), y1 = std::max(y0 + 1, static_cast<int>((y + 1) * f));
      unsigned sum[3] = {0, 0, 0}, n = 0;
      // The ends are clamped because rounding can carry them past the picture, and n counts just
      // the pixels read, so the mean stays right at the edges.
      for (int sy = y0; sy < std::min(y1, p.h); ++sy)
        for (int sx = x0; sx < std::min(x1, p.w); ++sx) {
          const std::uint8_t* s = &p.rgb[(static_cast<std::size_t>(sy) * p.w + sx) * 3];
          for (int c = 0; c < 3; ++c) sum[c] += s[c];
          ++n;
        }
      std::uint8_t* d = &out.rgb[(static_cast<std::size_t>(y) * out.w + x) * 3];
      for (int c = 0; c < 3; ++c) d[c] = static_cast<std::uint8_t>(n ? sum[c] / n : 0);
    }
  return out;
}

// Adds an opaque alpha byte to each pixel for the texture; false when the texture cannot be made
// or the file not written.
bool SaveRgb(const Picture& p, const fs::path& path) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(p.w) * p.h * 4);
  for (std::size_t i = 0, n = static_cast<std::size_t>(p.w) * p.h; i < n; ++i) {
    rgba[i * 4] = p.rgb[i * 3];
    rgba[i * 4 + 1] = p.rgb[i * 3 + 1];
    rgba[i * 4 + 2] = p.rgb[i * 3 + 2];
    rgba[i * 4 + 3] = 255;
  }
  auto t = platform::Texture::FromRgba(p.w, p.h, rgba.data());
  return t && t->SavePng(path.string());
}

// Rows of cells on a dark ground, 12 pixels apart; a red cell stands for a moment not reached.
Picture Sheet(const std::vector<std::vector<Picture>>& rows, int pCellHeight) {
  constexpr int kGap = 12;
  Picture sheet;
  for (const auto& row : rows) {
    // One gap on the left and one after each cell: two cells 193 wide need 12 + 205 + 205 = 422.
    // The widest row sets the sheet's width.
    int w = kGap;
    for (const Picture& c : row) w += c.w + kGap;
    sheet.w = std::max(sheet.w, w);
  }
  sheet.h = kGap + static_cast<int>(rows.size()) * (pCellHeight + kGap);
  sheet.rgb.assign(static_cast<std::size_t>(sheet.w) * sheet.h * 3, 40);
  int y = kGap;
  for (const auto& row : rows) {
    int x = kGap;
    for (const Picture& c : row) {
      // Cells must be no taller than pCellHeight, or the copy would run into the next row or past
      // the buffer.
      for (int cy = 0; cy < c.h; ++cy)
        std::copy_n(&c.rgb[static_cast<std::size_t>(cy) * c.w * 3], c.w * 3,
                    &sheet.rgb[(static_cast<std::size_t>(y + cy) * sheet.w + x) * 3]);
      x += c.w + kGap;
    }
    y += pCellHeight + kGap;
  }
  return sheet;
}

Picture Missing(int pHeight) {
  Picture p;
  p.h = pHeight;
  p.w = pHeight / 2;
  p.rgb.assign(static_cast<std::size_t>(p.w) * p.h * 3, 0);
  for (std::size_t i = 0; i < p.rgb.size(); i += 3) p.rgb[i] = 160;
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER [STOP ...]\n", argv[0]);
    return 2;
  }
  const fs::path out = argv[1];
  // Relies on the argc check above; with the folder alone both ends meet and the list is empty,
  // which selects every stop.
  std::vector<std::string> only(argv + 2, argv + argc);
  fs::create_directories(out);
  std::ofstream report(out / "layout-findings.txt");
  constexpr int kCell = 420;
  int unreached = 0, findings = 0;
  for (const tour::Stop& stop : tour::Stops()) {
    if (!only.empty() && std::find(only.begin(), only.end(), stop.name) == only.end()) continue;
    fs::create_directories(out / stop.name);
    std::vector<std::vector<Picture>> rows;
    for (const tour::Size& size : tour::Sizes()) {
      HarnessOptions o;
      o.width = size.width;
      o.height = size.height;
      o.startScreen = "Main Menu";
      GameHarness game(o);
      std::vector<Picture> row;
      bool going = true;
      for (const tour::Moment& m : stop.moments) {
        // After one failure the remaining moments are not tried, yet each still counts as not
        // reached and gets its red cell.
        going = going && m.reach(game);
        const std::string shot = std::string(size.name) + "-" + m.name;
        if (!going) {
          ++unreached;
          report << stop.name << " " << shot << ": NOT REACHED\n";
          std::printf("%s %s: not reached\n", stop.name.c_str(), shot.c_str());
          row.push_back(Missing(kCell));
          continue;
        }
        // The picture and the layout checks below both see this frame, as nothing steps the game
        // between them.
        game.Step(1, true);
        Picture p;
        platform::Renderer& r = game.Engine().GetRenderer();
        p.w = r.Width();
        p.h = r.Height();
        r.ReadPixels(p.rgb);
        SaveRgb(p, out / stop.name / (shot + ".png"));
        row.push_back(Shrink(p, kCell));
        for (const std::string& f : layout::CheckFrame(game.Engine(), m.checks)) {
          ++findings;
          report << stop.name << " " << shot << ": " << f << "\n";
        }
        std::printf("%s %s\n", stop.name.c_str(), shot.c_str());
        std::fflush(stdout);
      }
      rows.push_back(std::move(row));
    }
    SaveRgb(Sheet(rows, kCell), out / (stop.name + ".png"));
  }
  std::printf("gallery in %s: %d layout findings, %d moments not reached (see layout-findings.txt)\n",
              out.string().c_str(), findings, unreached);
  // Findings and unreached moments do not change the exit code; they are only reported.
  return 0;
}
