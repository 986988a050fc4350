// SPDX-License-Identifier: GPL-3.0-or-later
// The promotion answer (AppAutomation::ProcessAAData, the key contract of
// promotion/PromotionContract): the input's first line is a request key, the rest an answer.
// What must hold: the key transform is deterministic and gives a "|" list of decimal numbers
// (nothing for a key under 10 characters); the server's echo for a key always passes the
// check and the check passes only an answer that carries every item; a section is a piece of
// the answer; and an answer given to the loader either is refused or queues only pictures whose
// addresses lie in the image folder with safe names and links that are http(s) or empty.
#include <string>

#include "FuzzSupport.h"
#include "platform/Web.h"
#include "promotion/AppAutomation.h"
#include "promotion/PromotionContract.h"

namespace {
bool DigitsAndBars(const std::string& s) {
  for (char c : s)
    if (!(c == '|' || (c >= '0' && c <= '9'))) return false;
  return s.empty() || (s.front() != '|' && s.back() != '|' && s.find("||") == std::string::npos);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 1 << 16) return 0;
  fuzz::QuietLog();
  const std::string input = fuzz::Text(data, size);
  const std::size_t nl = input.find('\n');
  const std::string key = input.substr(0, nl == std::string::npos ? input.size() : nl);
  const std::string answer = nl == std::string::npos ? "" : input.substr(nl + 1);

  const std::string list = promotion::DecodeKey(key);
  FUZZ_CHECK(list == promotion::DecodeKey(key), "the transform is not deterministic");
  FUZZ_CHECK(key.size() >= 10 || list.empty(), "a short key gave items");
  FUZZ_CHECK(key.size() < 10 || !list.empty(), "a long key gave nothing");
  FUZZ_CHECK(DigitsAndBars(list), "the transform gave something else than numbers: " + list);
  FUZZ_CHECK(promotion::VerifyKey(key, promotion::KeyEcho(key)), "the server's own echo failed");
  FUZZ_CHECK(promotion::VerifyKey(key, answer + promotion::KeyEcho(key)) ||
                 answer.find("DK") != std::string::npos,
             "an echo after an answer without DK tags failed");
  for (const char* tag : {"AADATA", "AABUTTON", "AAAPP1", "DK1"}) {
    const std::string section = promotion::Section(answer, tag);
    FUZZ_CHECK(section.empty() || answer.find(section) != std::string::npos, "a section that is not in the answer");
  }

  platform::Engine& engine = fuzz::HeadlessEngine();
  AppAutomation::ServiceAddress() = "http://127.0.0.1:9";
  {
  AppAutomation loader;  // not in the scene: its store is absent and nothing is written
  loader.sRandomKey = key;
  const bool taken = loader.ProcessAAData(answer);
  if (taken) {
    FUZZ_CHECK(promotion::VerifyKey(key, answer), "an answer with a wrong echo was taken");
    FUZZ_CHECK(answer.find("<AADATA>") != std::string::npos, "an answer without <AADATA> was taken");
  }
  // Every queued picture: key~address~link name~link address.
  const std::string queue = loader.sLoadImageQueue;
  for (const std::string& item : fuzz::SplitAt(queue, '|')) {
    if (item.empty()) continue;
    const auto parts = fuzz::SplitAt(item, '~');
    FUZZ_CHECK(parts.size() == 4, "a queue item of " + std::to_string(parts.size()) + " parts: " + item);
    const std::string prefix = "http://127.0.0.1:9/aa/images/";
    FUZZ_CHECK(parts[1].rfind(prefix, 0) == 0, "a picture outside the image folder: " + parts[1]);
    FUZZ_CHECK(promotion::IsSafePictureName(parts[1].substr(prefix.size())), "an unsafe picture name: " + parts[1]);
    FUZZ_CHECK(parts[3].empty() || platform::Web::IsWebAddress(parts[3]), "a link that is not http(s): " + parts[3]);
  }
  }
  // The loader is gone: its picture request is dropped, never sent further.
  engine.GetWeb().Poll();
  FUZZ_CHECK(engine.GetWeb().Running() == 0, "a request outlived its loader");
  AppAutomation::ServiceAddress() = "";
  return 0;
}
