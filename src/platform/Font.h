// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A font for the text meshes: a TrueType face rasterised once into a glyph atlas, with a chain
// of halved copies (mip levels) so that small and large captions both draw from a picture
// near their size on screen. Every level is kept as coverage alone, one byte a pixel. Metrics are in nominal font pixels: the size at which one line
// of text is `LinePixels()` high. Glyphs the display face lacks come from a fallback face,
// scaled to the same capital height.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

class Texture;

// Decodes UTF-8 into code points; malformed or truncated sequences become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

struct FontGlyph {
  char32_t code = 0;
  float advance = 0;           // pen advance, nominal font pixels
  // The glyph's quad relative to the pen on the baseline (y up), nominal font pixels.
  float left = 0, top = 0, width = 0, height = 0;
  // Its cell in the finest atlas, in atlas pixels from the top-left (empty for blanks).
  int cellX = 0, cellY = 0, cellW = 0, cellH = 0;
  bool fromFallback = false;
  bool HasInk() const { return cellW > 0 && cellH > 0; }
};

struct FontOptions {
  // Height of one line in nominal font pixels.
  float linePixels = 68;
  // Capital height as a share of the line; 0 takes the face's own line spacing instead.
  float capHeightOfLine = 0;
};

class Font {
 public:
  static constexpr int kLevels = 4;            // atlas, then three halvings
  static constexpr int kAtlasEmPixels = 128;   // em size in the finest atlas
  static constexpr int kAtlasWidth = 2048;

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Opens the face (and the fallback face, which may be "" or missing) and rasterises the
  // first repertoire, the characters given and every registered character. Null when the
  // face cannot be opened. With a cache folder the rasterised atlas is read from there when
  // a file built from the same font files, options and characters is there (found by a hash
  // of their contents), and written there after building; a file that cannot be read,
  // checks out wrong or cannot be written only means the atlas is built.
  static std::shared_ptr<Font> Load(const std::string& path, const std::string& fallbackPath,
                                    FontOptions options, std::u32string extraCharacters = {},
                                    const std::string& cacheFolder = "");
  // The game's fonts by resource name from a folder of NAME.ttf files ("Impactdata",
  // "Arialdata"), calibrated and each falling back on the other. Null (no log) when missing.
  static std::shared_ptr<Font> LoadNamed(const std::string& folder, const std::string& name,
                                         const std::string& cacheFolder = "");
  // Characters every font loaded from now on must hold in its first atlas (the built-in
  // tables' text, for example).
  static void RequireCharacters(std::string_view utf8);
  // Printable ASCII, Latin-1, Latin Extended-A, the okina and common punctuation: what any
  // text may hold without a log line. The first atlas holds only FirstRepertoire(); the rest
  // is rasterised when first met (typed names), the atlas growing when it must.
  static const std::u32string& DefaultRepertoire();
  // Printable ASCII, the okina and common punctuation.
  static const std::u32string& FirstRepertoire();

  const std::string& Name() const { return name_; }
  float LinePixels() const { return linePixels_; }
  float EmPixels() const { return emPixels_; }
  float CapHeight() const { return capHeight_; }
  // Height of the baseline above the bottom of its line box: capitals sit centred in the box.
  float BaselineInLine() const { return (linePixels_ - capHeight_) * 0.5f; }

  // The glyph for a code point, rasterised into the atlas's spare room if it is not there
  // yet; null when neither face has it (logged once per character).
  const FontGlyph* Glyph(char32_t code);
  // Extra advance between two glyphs of the display face, nominal font pixels.
  float Kerning(char32_t first, char32_t second);

  // The atlas at a level (0 finest); every level has the same layout, so texture
  // coordinates are shared.
  Texture* Atlas(int level) const;
  // The texture text at a level is drawn from. The three halvings share one texture (the
  // first at its top, the others in a row below it), so that captions of several sizes in one
  // font draw together; the finest level, used only by the largest captions, keeps its own,
  // so that its pixels (four times those of the first halving) reach the renderer only when
  // such a caption draws. The bytes are the levels' own.
  Texture* DrawAtlas(int level) const { return level <= 0 ? levels_[0].get() : packed_.get(); }
  // Where a level's top-left pixel lies in DrawAtlas(level).
  struct LevelPlace {
    int x = 0, y = 0;
  };
  LevelPlace PlaceOfLevel(int level) const;
  int AtlasWidth() const { return width_; }
  int AtlasHeight() const { return height_; }
  // The level whose em size is nearest to text whose em is `screenEmPixels` high on screen.
  int LevelForScreenEm(float screenEmPixels) const;
  std::size_t GlyphCount() const { return glyphs_.size(); }
  // Characters the atlas could not take (it grows, so only beyond kMaxAtlasHeight).
  std::size_t DroppedCount() const { return dropped_; }
  static constexpr int kMaxAtlasHeight = 8192;
  // The coverage of a level, one byte a pixel, AtlasWidth() >> level bytes a row.
  const std::vector<std::uint8_t>& Coverage(int level) const;
  // Whether the first atlas came from the cache folder instead of being rasterised.
  bool FromCache() const { return fromCache_; }
  // The cache file this font's first atlas is kept in ("" without a cache folder).
  const std::string& CacheFile() const { return cacheFile_; }

 private:
  struct Face;
  Font();
  struct Cell;
  bool RenderCell(char32_t code, Cell& cell);
  void Rasterise(const std::u32string& codes);
  bool Place(int w, int h, int& x, int& y);
  bool Grow(int tallest);
  void Blit(const Cell& cell);
  void BuildLevels();
  std::uint64_t CacheKey(const std::string& path, const std::string& fallbackPath, const FontOptions& options,
                         const std::u32string& codes) const;
  bool ReadCache(const std::string& file, std::uint64_t key);
  void WriteCache(const std::string& file, std::uint64_t key) const;
  void UpdateLevels(int x, int y, int w, int h);
  void PackLevels();
  int PairWidth(const std::string& utf8);

  std::string name_;
  std::unique_ptr<Face> primary_, fallback_;
  float linePixels_ = 68, emPixels_ = 1, capHeight_ = 0;
  float nominalPerAtlasPixel_ = 1;
  int width_ = 0, height_ = 0;
  int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
  // Coverage of every level, one byte per pixel; the textures draw from these bytes.
  std::shared_ptr<std::vector<std::uint8_t>> coverage_[kLevels];
  std::shared_ptr<Texture> levels_[kLevels];
  std::shared_ptr<Texture> packed_;  // the halvings in one texture, drawn from
  std::unordered_map<char32_t, FontGlyph> glyphs_;
  std::set<char32_t> missing_;
  std::unordered_map<std::uint64_t, float> kerning_;
  std::unordered_map<char32_t, int> pairWidth_;  // width of "H" + c + "H", for kerning
  int plainPairWidth_ = -1;                      // width of "HH"
  std::size_t dropped_ = 0;
  bool fromCache_ = false;
  std::string cacheFile_;
};

}  // namespace platform
