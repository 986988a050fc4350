// SPDX-License-Identifier: GPL-3.0-or-later
// The player's store as found on disk (KeyValueStore::Open): the store file, its write-ahead
// log and the log's index, in any state a crash, damage or a hand edit can leave them. Opening
// must always give a store on disk (the folder can be written) with no key or value over the
// size limit and at most one log line; whatever was there, the next start finds a sound store
// that holds what this one held plus a write made in between, and logs nothing. The log reader
// on its own: frames it replays are whole, counted commits lie within them, and laying them
// over the store never grows it past the limit.
//
// Input: 4 bytes log length, 4 bytes index length (little-endian; taken modulo what is left),
// then the store, the log and the index. Empty parts are files that are not there.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "FuzzSupport.h"
#include "platform/KeyValueStore.h"
#include "platform/StoreWal.h"

namespace {
namespace fs = std::filesystem;
using platform::KeyValueStore;

std::uint32_t Little32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// A folder in memory when there is one: every open writes and syncs files.
const fs::path& Folder() {
  static const fs::path folder = [] {
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    return base / ("fiftyup-fuzz-store-" + std::to_string(::getpid()));
  }();
  return folder;
}

void Write(const fs::path& path, const std::string& bytes) {
  if (bytes.empty()) return;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  FUZZ_CHECK(f, "cannot write " + path.string());
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

std::map<std::string, std::string> Everything(const KeyValueStore& store, const std::vector<std::string>& keys) {
  std::map<std::string, std::string> out;
  for (const std::string& key : keys)
    if (store.HasKey(key)) out[key] = store.GetKey(key);
  return out;
}

std::vector<std::string> StoreLines() {
  std::vector<std::string> lines;
  for (const std::string& line : platform::LogLines())
    if (line.rfind("KeyValueStore:", 0) == 0) lines.push_back(line);
  return lines;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 8 || size > 1 << 20) return 0;
  fuzz::QuietLog();
  std::size_t rest = size - 8;
  const std::size_t walSize = Little32(data) % (rest + 1);
  rest -= walSize;
  const std::size_t shmSize = Little32(data + 4) % (rest + 1);
  rest -= shmSize;
  const std::string storeBytes(reinterpret_cast<const char*>(data + 8), rest);
  const std::string wal(reinterpret_cast<const char*>(data + 8 + rest), walSize);
  const std::string shm(reinterpret_cast<const char*>(data + 8 + rest + walSize), shmSize);

  // The log reader on its own.
  const platform::storewal::WalReport report = platform::storewal::Inspect(wal, shm);
  FUZZ_CHECK(report.goodCommits <= report.goodFrames, "more commits than frames");
  FUZZ_CHECK(report.headerValid || report.goodFrames == 0, "frames replayed from a log without a header");
  if (report.goodFrames > 0)
    FUZZ_CHECK(32 + static_cast<std::size_t>(report.goodFrames) * (24 + report.pageSize) <= wal.size(),
               "frames replayed beyond the end of the log");
  FUZZ_CHECK(report.lostCommits <= report.lostFrames, "more commits lost than frames");
  if (report.Damaged()) FUZZ_CHECK(report.Describe().find("cannot be read") != std::string::npos, report.Describe());
  std::string image = storeBytes;
  if (platform::storewal::Apply(image, wal, report))
    FUZZ_CHECK(image.size() <= std::max(storeBytes.size(), platform::storewal::kMaxFileBytes), "the image grew too big");

  // The whole way in, on real files.
  std::error_code ec;
  fs::remove_all(Folder(), ec);
  fs::create_directories(Folder());
  const fs::path path = Folder() / KeyValueStore::kFileName;
  Write(path, storeBytes);
  Write(path.string() + "-wal", wal);
  Write(path.string() + "-shm", shm);

  std::vector<std::string> keys;
  std::map<std::string, std::string> held;
  std::size_t heldCount = 0;
  {
    auto store = KeyValueStore::Open(Folder().string());
    FUZZ_CHECK(store->IsPersistent(), "no store on disk in a folder that can be written");
    FUZZ_CHECK(StoreLines().size() <= 1, "more than one log line at open");
    // Keys the seeds hold, and the empty key.
    for (const char* key : {"CurrentProfile", "P2-Name", "P2-StatesAchieved", ""}) keys.push_back(key);
    for (const std::string& key : keys)
      FUZZ_CHECK(store->GetKey(key).size() <= KeyValueStore::kMaxValueBytes, "a value over the limit");
    FUZZ_CHECK(store->SetKey("fuzz", "written", true), "a commit failed on a store just opened");
    keys.push_back("fuzz");
    held = Everything(*store, keys);
    heldCount = store->Size();
  }
  platform::ClearLogLines();
  {
    auto again = KeyValueStore::Open(Folder().string());
    FUZZ_CHECK(again->IsPersistent(), "the store left behind is not on disk");
    FUZZ_CHECK(StoreLines().empty(), "the store left behind is not sound: " + StoreLines()[0]);
    FUZZ_CHECK(again->Size() == heldCount && Everything(*again, keys) == held, "the next start holds something else");
  }
  fs::remove_all(Folder(), ec);
  return 0;
}
