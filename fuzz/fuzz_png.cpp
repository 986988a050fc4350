// Downloaded pictures (platform::Texture::DecodePng): any bytes give either nothing or a
// picture with a sane size whose every corner can be read. A few hundred bytes must never make
// the game allocate gigabytes.
#include <vector>

#include "FuzzSupport.h"
#include "platform/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 1 << 20) return 0;
  const std::vector<std::uint8_t> bytes(data, data + size);
  const auto picture = platform::Texture::DecodePng(bytes);
  if (!picture) return 0;
  const int w = picture->Width(), h = picture->Height();
  FUZZ_CHECK(w > 0 && h > 0, "a picture without pixels");
  for (int y : {0, h - 1})
    for (int x : {0, w - 1}) picture->PixelRgba(x, y);
  return 0;
}
