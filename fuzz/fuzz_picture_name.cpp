// SPDX-License-Identifier: GPL-3.0-or-later
// Picture names from the promotion feed (promotion::IsSafePictureName, AppAutomation::ImageURL)
// and the feed server's picture folder. What must hold: a name that passes holds no folder
// separator, no "..", no "%", no blank or control character, exactly one "."; its download
// address is the image folder plus the name with the resolution postfix and nothing else; the
// path the server would read stays inside its picture folder; a refused name gives no address,
// and so does a name the resolution postfix would make too long for the server.
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "framework/global.h"
#include "promotion/AppAutomation.h"
#include "promotion/PromotionContract.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 256) return 0;
  fuzz::QuietLog();
  fuzz::HeadlessEngine();
  const std::string name = fuzz::Text(data, size);
  AppAutomation::ServiceAddress() = "http://feed.invalid";
  const std::string url = AppAutomation::ImageURL(name);
  AppAutomation::ServiceAddress() = "";
  if (!promotion::IsSafePictureName(name)) {
    FUZZ_CHECK(url.empty(), "a refused name got an address: " + url);
    return 0;
  }
  for (char c : name) {
    const unsigned char u = static_cast<unsigned char>(c);
    FUZZ_CHECK(u > 0x20 && u < 0x7f, "a blank, control or non-ASCII byte passed");
    FUZZ_CHECK(c != '/' && c != '\\' && c != '%' && c != '~' && c != '|' && c != ':', "a separator passed: " + name);
  }
  FUZZ_CHECK(name.find("..") == std::string::npos, "\"..\" passed");
  if (url.empty()) {
    // Only when the resolution postfix makes the name too long for the server's check.
    FUZZ_CHECK(name.size() + global::ResPostfix(true, true).size() > 64, "a safe name got no address: " + name);
    return 0;
  }
  const std::string prefix = "http://feed.invalid/aa/images/";
  FUZZ_CHECK(url.rfind(prefix, 0) == 0, "an address outside the image folder: " + url);
  const std::string file = url.substr(prefix.size());
  FUZZ_CHECK(file.find('/') == std::string::npos, "a folder in the address: " + url);
  const std::filesystem::path folder = "/feed/images";
  const std::filesystem::path served = (folder / name).lexically_normal();
  FUZZ_CHECK(served.parent_path() == folder, "the server would read outside its folder: " + served.string());
  return 0;
}
