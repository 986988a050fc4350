// SPDX-License-Identifier: GPL-3.0-or-later
// The glyph atlas kept between runs: rasterising the first repertoire of a face is the costly
// part of loading a font, and its result only changes with the font files, the options and the
// characters asked for. The file is named by a hash of all of them and holds the glyph table,
// the packing state and the finest coverage, closed by a checksum; anything that does not check
// out is ignored and the atlas built again.
//
// Layout (little-endian): "FUATLAS1", key u64, line/em/cap/nominal-per-pixel f32 x4, width,
// height, shelf x/y/h i32 x5, glyph count u32, per glyph code u32, advance/left/top/width/height
// f32 x5, cell x/y/w/h i32 x4, from-fallback u8; width*height coverage bytes; FNV-1a of all
// bytes before it, u64.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>
#include <vector>

#include "platform/Font.h"
#include "platform/Log.h"

namespace platform {
namespace {

constexpr char kMagic[8] = {'F', 'U', 'A', 'T', 'L', 'A', 'S', '1'};
// Bumped whenever rasterising or the file's layout changes, so older files are not read.
constexpr const char* kFormat = "glyph-atlas format 1; margin 8, align 8, height align 64";

struct Fnv {
  std::uint64_t h = 1469598103934665603ull;
  void Add(const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  }
  template <class T>
  void AddValue(const T& v) {
    Add(&v, sizeof v);
  }
};

// Whole file contents into the hash; a file that cannot be read adds a marker instead (the
// key then differs from any that read it).
void AddFile(Fnv& fnv, const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    fnv.Add("(unreadable)", 12);
    return;
  }
  char buf[1 << 16];
  std::uint64_t total = 0;
  while (in.read(buf, sizeof buf) || in.gcount() > 0) {
    fnv.Add(buf, static_cast<std::size_t>(in.gcount()));
    total += static_cast<std::uint64_t>(in.gcount());
  }
  fnv.AddValue(total);
}

class Writer {
 public:
  template <class T>
  void Put(const T& v) {
    const auto* p = reinterpret_cast<const unsigned char*>(&v);
    bytes.insert(bytes.end(), p, p + sizeof v);
  }
  std::vector<unsigned char> bytes;
};

class Reader {
 public:
  Reader(const std::vector<unsigned char>& b, std::size_t end) : bytes_(b), end_(end) {}
  template <class T>
  bool Get(T& v) {
    if (end_ - pos_ < sizeof v) return false;
    std::memcpy(&v, &bytes_[pos_], sizeof v);
    pos_ += sizeof v;
    return true;
  }
  std::size_t Left() const { return end_ - pos_; }
  std::size_t Position() const { return pos_; }
  void Skip(std::size_t n) { pos_ += n; }

 private:
  const std::vector<unsigned char>& bytes_;
  std::size_t end_, pos_ = 0;
};

}  // namespace

std::uint64_t Font::CacheKey(const std::string& path, const std::string& fallbackPath, const FontOptions& options,
                             const std::u32string& codes) const {
  Fnv fnv;
  fnv.Add(kFormat, std::strlen(kFormat));
  fnv.AddValue(kAtlasEmPixels);
  fnv.AddValue(kAtlasWidth);
  AddFile(fnv, path);
  fnv.AddValue(static_cast<std::uint8_t>(fallbackPath.empty()));
  if (!fallbackPath.empty()) AddFile(fnv, fallbackPath);
  fnv.AddValue(options.linePixels);
  fnv.AddValue(options.capHeightOfLine);
  std::vector<char32_t> set(codes.begin(), codes.end());
  std::sort(set.begin(), set.end());
  set.erase(std::unique(set.begin(), set.end()), set.end());
  for (char32_t c : set) fnv.AddValue(static_cast<std::uint32_t>(c));
  fnv.AddValue(static_cast<std::uint64_t>(set.size()));
  return fnv.h;
}

namespace {
// The whole file, or nothing for anything but a regular file of a sane size that reads whole.
std::vector<unsigned char> ReadWhole(const std::string& file) {
  namespace fs = std::filesystem;
  constexpr std::uintmax_t kMaxBytes = 64u << 20;
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return {};
  const std::uintmax_t size = fs::file_size(file, ec);
  if (ec || size > kMaxBytes) return {};
  std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
  std::ifstream in(file, std::ios::binary);
  if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) return {};
  return bytes;
}
}  // namespace

bool Font::ReadCache(const std::string& file, std::uint64_t key) {
  const std::vector<unsigned char> bytes = ReadWhole(file);
  if (bytes.size() < sizeof kMagic + 2 * sizeof(std::uint64_t)) return false;
  const std::size_t body = bytes.size() - sizeof(std::uint64_t);
  Fnv sum;
  sum.Add(bytes.data(), body);
  std::uint64_t stored = 0;
  std::memcpy(&stored, &bytes[body], sizeof stored);
  if (stored != sum.h || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return false;

  Reader r(bytes, body);
  r.Skip(sizeof kMagic);
  std::uint64_t fileKey = 0;
  float line = 0, em = 0, cap = 0, perPixel = 0;
  std::int32_t w = 0, h = 0, sx = 0, sy = 0, sh = 0;
  std::uint32_t count = 0;
  if (!r.Get(fileKey) || fileKey != key || !r.Get(line) || !r.Get(em) || !r.Get(cap) || !r.Get(perPixel) ||
      !r.Get(w) || !r.Get(h) || !r.Get(sx) || !r.Get(sy) || !r.Get(sh) || !r.Get(count))
    return false;
  // The layout the rest of the font relies on: the fixed width, a height the halvings divide.
  if (w != kAtlasWidth || h <= 0 || h > kMaxAtlasHeight || h % (1 << (kLevels - 1)) != 0 || sx < 0 || sx > w ||
      sy < 0 || sh < 0 || sy + sh > h || count > 0x110000)
    return false;
  std::unordered_map<char32_t, FontGlyph> glyphs;
  for (std::uint32_t i = 0; i < count; ++i) {
    FontGlyph g;
    std::uint32_t code = 0;
    std::int32_t cell[4] = {};
    std::uint8_t fallback = 0;
    if (!r.Get(code) || !r.Get(g.advance) || !r.Get(g.left) || !r.Get(g.top) || !r.Get(g.width) ||
        !r.Get(g.height))
      return false;
    for (std::int32_t& v : cell)
      if (!r.Get(v)) return false;
    if (!r.Get(fallback)) return false;
    g.code = code;
    g.cellX = cell[0];
    g.cellY = cell[1];
    g.cellW = cell[2];
    g.cellH = cell[3];
    g.fromFallback = fallback != 0;
    if (g.cellW < 0 || g.cellH < 0 || g.cellX < 0 || g.cellY < 0 || g.cellX + g.cellW > w || g.cellY + g.cellH > h)
      return false;
    glyphs[g.code] = g;
  }
  const std::size_t pixels = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  if (r.Left() != pixels) return false;
  linePixels_ = line;
  emPixels_ = em;
  capHeight_ = cap;
  nominalPerAtlasPixel_ = perPixel;
  width_ = w;
  height_ = h;
  shelfX_ = sx;
  shelfY_ = sy;
  shelfH_ = sh;
  glyphs_ = std::move(glyphs);
  const auto* first = bytes.data() + r.Position();
  coverage_[0] = std::make_shared<std::vector<std::uint8_t>>(first, first + pixels);
  return true;
}

void Font::WriteCache(const std::string& file, std::uint64_t key) const {
  namespace fs = std::filesystem;
  Writer out;
  out.bytes.insert(out.bytes.end(), kMagic, kMagic + sizeof kMagic);
  out.Put(key);
  out.Put(linePixels_);
  out.Put(emPixels_);
  out.Put(capHeight_);
  out.Put(nominalPerAtlasPixel_);
  for (std::int32_t v : {width_, height_, shelfX_, shelfY_, shelfH_}) out.Put(v);
  out.Put(static_cast<std::uint32_t>(glyphs_.size()));
  for (const auto& [code, g] : glyphs_) {
    out.Put(static_cast<std::uint32_t>(code));
    for (float v : {g.advance, g.left, g.top, g.width, g.height}) out.Put(v);
    for (std::int32_t v : {g.cellX, g.cellY, g.cellW, g.cellH}) out.Put(v);
    out.Put(static_cast<std::uint8_t>(g.fromFallback));
  }
  out.bytes.insert(out.bytes.end(), coverage_[0]->begin(), coverage_[0]->end());
  Fnv sum;
  sum.Add(out.bytes.data(), out.bytes.size());
  out.Put(sum.h);

  // Written beside its place and renamed over it: a run stopped half-way, or two runs at
  // once, never leave a half-written file under the real name.
  std::error_code ec;
  const fs::path target(file);
  fs::create_directories(target.parent_path(), ec);
  std::random_device rd;
  const fs::path temp = target.string() + ".tmp" + std::to_string(rd());
  {
    std::ofstream o(temp, std::ios::binary | std::ios::trunc);
    if (o) o.write(reinterpret_cast<const char*>(out.bytes.data()), static_cast<std::streamsize>(out.bytes.size()));
    if (o) o.close();
    if (!o) {
      fs::remove(temp, ec);
      Log("Font " + name_ + ": could not keep the glyph atlas in " + target.parent_path().string());
      return;
    }
  }
  fs::rename(temp, target, ec);
  if (ec) {
    fs::remove(temp, ec);
    Log("Font " + name_ + ": could not keep the glyph atlas in " + target.parent_path().string());
    return;
  }
  // The atlases of this font for other font files or characters will not be read again.
  const std::string prefix = "font-" + name_ + "-";
  for (fs::directory_iterator it(target.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string n = it->path().filename().string();
    if (n.rfind(prefix, 0) == 0 && n.size() == target.filename().string().size() && it->path() != target &&
        n.ends_with(".atlas")) {
      std::error_code removeError;
      fs::remove(it->path(), removeError);
    }
  }
}

}  // namespace platform
