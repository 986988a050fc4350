// SPDX-License-Identifier: GPL-3.0-or-later
// The glyph atlases kept in the cache folder: read back exactly as built, built again when the
// font or the characters change, and never in the way when the file is damaged or the folder
// cannot be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/Font.h"
#include "platform/Log.h"

namespace {

namespace fs = std::filesystem;
using platform::Font;
using platform::FontGlyph;

// Loads the same fonts with and without a cache folder and compares what they draw. Each test
// gives the loader a temporary folder, asks the font whether it came from the cache and which file
// it used, and takes a font loaded without a folder as the measure of a right result. The tests
// that change or damage something load once first, so that there is a file to go stale or to harm,
// and load again afterwards.
const fs::path kFontDir = fs::path(FIFTYUP_ASSET_DIR) / "fonts";

struct TempDir {
  fs::path path;
  TempDir() {
    std::random_device rd;
    // Two random numbers go into the name so that test programs running at the same time do not
    // share a folder.
    path = fs::temp_directory_path() / ("fiftyup-fontcache-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(path);
  }
  ~TempDir() {
    // The error code form does not throw on a file system error, which a destructor must not do; a
    // folder that cannot be removed is left behind.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

std::vector<fs::path> AtlasFiles(const fs::path& dir) {
  std::vector<fs::path> out;
  std::error_code ec;
  // With an error code a folder that cannot be opened gives an empty range, so the caller sees no
  // files instead of an exception.
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.path().extension() == ".atlas") out.push_back(e.path());
  return out;
}

// Two fonts that draw every character the same: the same glyph table, the same coverage at
// every level, and the next new letter placed in the same cell.
void ExpectSameAtlas(Font& a, Font& b) {
  // A failed ASSERT leaves this helper only, and the calling test goes on. The sizes come first
  // because coverage of different sizes has nothing to compare.
  ASSERT_EQ(a.AtlasWidth(), b.AtlasWidth());
  ASSERT_EQ(a.AtlasHeight(), b.AtlasHeight());
  EXPECT_EQ(a.GlyphCount(), b.GlyphCount());
  EXPECT_FLOAT_EQ(a.EmPixels(), b.EmPixels());
  EXPECT_FLOAT_EQ(a.CapHeight(), b.CapHeight());
  // Compared with == inside EXPECT_TRUE, so that a failure names the level instead of printing the
  // coverage. This comes before the new letter is asked for below, while both atlases are as they
  // were loaded.
  for (int level = 0; level < Font::kLevels; ++level)
    EXPECT_TRUE(a.Coverage(level) == b.Coverage(level)) << "level " << level;
  // "ř" is not in the first atlas: it goes where the packing left off.
  for (char32_t c : {U'A', U'g', U' ', U'\u02BB', U'\u0159'}) {
    const FontGlyph* ga = a.Glyph(c);
    const FontGlyph* gb = b.Glyph(c);
    ASSERT_TRUE(ga && gb) << static_cast<unsigned>(c);
    EXPECT_EQ(ga->cellX, gb->cellX);
    EXPECT_EQ(ga->cellY, gb->cellY);
    EXPECT_EQ(ga->cellW, gb->cellW);
    EXPECT_EQ(ga->cellH, gb->cellH);
    EXPECT_FLOAT_EQ(ga->advance, gb->advance);
    EXPECT_FLOAT_EQ(ga->left, gb->left);
    EXPECT_FLOAT_EQ(ga->top, gb->top);
    EXPECT_EQ(ga->fromFallback, gb->fromFallback);
  }
  EXPECT_FLOAT_EQ(a.Kerning('A', 'V'), b.Kerning('A', 'V'));
}

}  // namespace

TEST(FontCache, TheSecondLoadReadsTheAtlasTheFirstBuiltAndDrawsTheSame) {
  TempDir cache;
  for (const char* name : {"Impactdata", "Arialdata"}) {
    auto built = Font::LoadNamed(kFontDir.string(), name, cache.path.string());
    ASSERT_TRUE(built);
    EXPECT_FALSE(built->FromCache());
    EXPECT_TRUE(fs::is_regular_file(built->CacheFile())) << built->CacheFile();
    auto read = Font::LoadNamed(kFontDir.string(), name, cache.path.string());
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->FromCache()) << name;
    EXPECT_EQ(read->CacheFile(), built->CacheFile());
    auto uncached = Font::LoadNamed(kFontDir.string(), name);
    ASSERT_TRUE(uncached);
    EXPECT_EQ(uncached->CacheFile(), "");
    ExpectSameAtlas(*read, *uncached);
    // A new uncached font is loaded for this comparison: the one above has already been asked for
    // "ř", so its glyph count need not be that of a first atlas any more.
    ExpectSameAtlas(*built, *Font::LoadNamed(kFontDir.string(), name));
  }
  EXPECT_EQ(AtlasFiles(cache.path).size(), 2u);  // one a font
}

TEST(FontCache, AChangedFontFileOrCharacterSetIsBuiltAgain) {
  // The fonts are copied to a folder of the test's own, since their files are overwritten below.
  TempDir cache, fonts;
  for (const char* n : {"Impactdata.ttf", "Arialdata.ttf"}) fs::copy_file(kFontDir / n, fonts.path / n);
  auto first = Font::LoadNamed(fonts.path.string(), "Impactdata", cache.path.string());
  ASSERT_TRUE(first);
  const std::string firstFile = first->CacheFile();

  // The same name, other contents: the display face replaced by the other one.
  fs::copy_file(kFontDir / "Arialdata.ttf", fonts.path / "Impactdata.ttf", fs::copy_options::overwrite_existing);
  auto changed = Font::LoadNamed(fonts.path.string(), "Impactdata", cache.path.string());
  ASSERT_TRUE(changed);
  EXPECT_FALSE(changed->FromCache());
  EXPECT_NE(changed->CacheFile(), firstFile);
  EXPECT_FALSE(fs::exists(firstFile)) << "the atlas of the old font is not kept";
  EXPECT_NE(changed->Coverage(0), first->Coverage(0));
  auto fresh = Font::LoadNamed(fonts.path.string(), "Impactdata");
  ExpectSameAtlas(*changed, *fresh);

  // A change of the fallback face alone is a change of the font too.
  fs::copy_file(kFontDir / "Impactdata.ttf", fonts.path / "Arialdata.ttf", fs::copy_options::overwrite_existing);
  // Impactdata.ttf has not changed since the load before, which wrote its atlas, so a hit here
  // would mean that the fallback's contents are not looked at.
  auto fallbackChanged = Font::LoadNamed(fonts.path.string(), "Impactdata", cache.path.string());
  EXPECT_FALSE(fallbackChanged->FromCache());

  // More characters in the first atlas.
  const std::string face = (kFontDir / "Arialdata.ttf").string();
  auto plain = Font::Load(face, "", {}, {}, cache.path.string());
  auto more = Font::Load(face, "", {}, U"\u017E\u0159", cache.path.string());
  EXPECT_FALSE(more->FromCache());
  EXPECT_NE(more->CacheFile(), plain->CacheFile());
  EXPECT_GT(more->GlyphCount(), plain->GlyphCount());
  // The same characters a second time are found, so the miss above came from the characters and
  // not from loading by path.
  EXPECT_TRUE(Font::Load(face, "", {}, U"\u017E\u0159", cache.path.string())->FromCache());
}

TEST(FontCache, ADamagedFileIsIgnoredAndWrittenAgain) {
  struct Case {
    const char* what;
    void (*damage)(const fs::path&);
  };
  const Case cases[] = {
      {"empty", [](const fs::path& p) { std::ofstream(p, std::ios::trunc); }},
      {"cut in half", [](const fs::path& p) { fs::resize_file(p, fs::file_size(p) / 2); }},
      {"one byte of coverage changed",
       [](const fs::path& p) {
         std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
         // Writing in place keeps the length, and the start of the file is untouched, so a check
         // of the size or the magic would not notice this change.
         f.seekp(static_cast<std::streamoff>(fs::file_size(p) - 5000));
         f.put('\x7f');
       }},
      {"the magic changed",
       [](const fs::path& p) {
         std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
         f.put('X');
       }},
      {"a longer file", [](const fs::path& p) { std::ofstream(p, std::ios::app | std::ios::binary) << "more"; }},
      {"a folder in its place",
       [](const fs::path& p) {
         fs::remove(p);
         fs::create_directory(p);
       }},
  };
  // The cases share one folder, so each starts from the file that the case before it had written
  // again.
  TempDir cache;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = Font::LoadNamed(kFontDir.string(), "Arialdata", cache.path.string())->CacheFile();
    c.damage(file);
    auto f = Font::LoadNamed(kFontDir.string(), "Arialdata", cache.path.string());
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->FromCache());
    ExpectSameAtlas(*f, *Font::LoadNamed(kFontDir.string(), "Arialdata"));
    std::error_code ec;
    if (fs::is_directory(file, ec)) {
      fs::remove(file, ec);  // nothing to rename over: built each time, which is fine
      continue;
    }
    EXPECT_TRUE(Font::LoadNamed(kFontDir.string(), "Arialdata", cache.path.string())->FromCache());
  }
}

TEST(FontCache, AFolderThatCannotBeWrittenOnlyMeansBuilding) {
  TempDir dir;
  std::ofstream(dir.path / "plain-file") << "x";
  // The messages are expected here and would clutter the test output. They are still recorded,
  // which the check after the loop needs.
  platform::SetLogToStderr(false);
  platform::ClearLogLines();
  // The first place is a file where a folder is needed, the second a folder below a file. Neither
  // can be created, even by the superuser.
  for (const fs::path& place : {dir.path / "plain-file", dir.path / "plain-file" / "cache"}) {
    SCOPED_TRACE(place.string());
    auto f = Font::LoadNamed(kFontDir.string(), "Impactdata", place.string());
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->FromCache());
    ASSERT_TRUE(f->Glyph('W'));
    EXPECT_TRUE(f->Glyph('W')->HasInk());
    EXPECT_FALSE(Font::LoadNamed(kFontDir.string(), "Impactdata", place.string())->FromCache());
  }
  EXPECT_TRUE(platform::LogContains("could not keep the glyph atlas"));
  platform::SetLogToStderr(true);
  EXPECT_TRUE(AtlasFiles(dir.path).empty());
}
