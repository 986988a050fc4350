// SPDX-License-Identifier: GPL-3.0-or-later
// Downloaded pictures (platform::Texture::DecodePng): any bytes give either nothing or a
// picture with a sane size whose every corner can be read. A few hundred bytes must never make
// the game allocate gigabytes (libFuzzer's memory limit stops the run if they do).
//
// libpng itself is not instrumented, so coverage cannot lead the fuzzer into it; instead the
// mutator mends every chunk's checksum after each mutation, so that mutated chunks are read
// by the decoder rather than refused at their checksum.
#include <cstring>
#include <vector>

#include "FuzzSupport.h"
#include "platform/Texture.h"

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace {
std::uint32_t Crc32(const std::uint8_t* p, std::size_t n) {
  static std::uint32_t table[256];
  static bool made = false;
  if (!made) {
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[i] = c;
    }
    made = true;
  }
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < n; ++i) c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// Rewrites the checksum of every whole chunk after the signature.
void MendChecksums(std::uint8_t* data, std::size_t size) {
  std::size_t at = 8;
  while (at + 12 <= size) {
    const std::uint32_t len = std::uint32_t{data[at]} << 24 | std::uint32_t{data[at + 1]} << 16 |
                              std::uint32_t{data[at + 2]} << 8 | data[at + 3];
    if (len > size - at - 12) return;
    const std::uint32_t crc = Crc32(data + at + 4, len + 4);
    std::uint8_t* out = data + at + 8 + len;
    out[0] = static_cast<std::uint8_t>(crc >> 24);
    out[1] = static_cast<std::uint8_t>(crc >> 16);
    out[2] = static_cast<std::uint8_t>(crc >> 8);
    out[3] = static_cast<std::uint8_t>(crc);
    at += 12 + len;
  }
}
}  // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed) {
  size = LLVMFuzzerMutate(data, size, maxSize);
  if (seed % 8 != 0) MendChecksums(data, size);  // now and then a broken checksum too
  return size;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 1 << 20) return 0;
  const std::vector<std::uint8_t> bytes(data, data + size);
  const auto picture = platform::Texture::DecodePng(bytes);
  if (!picture) return 0;
  const int w = picture->Width(), h = picture->Height();
  FUZZ_CHECK(w > 0 && h > 0, "a picture without pixels");
  FUZZ_CHECK(static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h) <= platform::Texture::kMaxDecodedPixels,
             "a picture bigger than the limit was decoded");
  for (int y : {0, h - 1})
    for (int x : {0, w - 1}) picture->PixelRgba(x, y);
  return 0;
}
