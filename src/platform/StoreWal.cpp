// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/StoreWal.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform::storewal {
namespace {

constexpr std::size_t kWalHeaderBytes = 32;
constexpr std::size_t kFrameHeaderBytes = 24;
constexpr std::uint32_t kWalMagic = 0x377f0682;  // the low bit says big-endian checksums
constexpr std::uint32_t kWalVersion = 3007000;
// The wal-index header, twice, then the checkpoint record (its first word is nBackfill).
constexpr std::size_t kIndexHeaderBytes = 48;
constexpr std::size_t kIndexChecksumOffset = 40;
constexpr std::size_t kIndexBackfillOffset = 2 * kIndexHeaderBytes;

const unsigned char* Bytes(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }

std::uint32_t Big32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

std::uint32_t Little32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[3]) << 24 | static_cast<std::uint32_t>(p[2]) << 16 |
         static_cast<std::uint32_t>(p[1]) << 8 | p[0];
}

// The index is written in the machine's own byte order.
std::uint32_t Native32(const unsigned char* p) {
  std::uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// SQLite's checksum over `size` bytes (a multiple of 8), continuing from s0, s1.
void Checksum(std::uint32_t (*word)(const unsigned char*), const unsigned char* data, std::size_t size,
              std::uint32_t& s0, std::uint32_t& s1) {
  for (std::size_t i = 0; i + 8 <= size; i += 8) {
    s0 += word(data + i) + s1;
    s1 += word(data + i + 4) + s0;
  }
}

bool ValidPageSize(std::uint32_t size) { return size >= 512 && size <= 65536 && (size & (size - 1)) == 0; }

// The parts of the wal-index that say what was committed.
struct Index {
  bool valid = false;
  std::uint32_t pageSize = 0, maxFrame = 0, backfilled = 0;
  unsigned char salt[8] = {};
};

Index ReadIndex(std::string_view shm) {
  Index index;
  if (shm.size() < kIndexBackfillOffset + 4) return index;
  const unsigned char* h = Bytes(shm);
  // Both copies agree when no writer was half-way through updating them.
  if (std::memcmp(h, h + kIndexHeaderBytes, kIndexHeaderBytes) != 0) return index;
  if (Native32(h) != kWalVersion || h[12] != 1) return index;  // version, isInit
  std::uint32_t s0 = 0, s1 = 0;
  Checksum(Native32, h, kIndexChecksumOffset, s0, s1);
  if (s0 != Native32(h + kIndexChecksumOffset) || s1 != Native32(h + kIndexChecksumOffset + 4)) return index;
  std::uint16_t sizeField;
  std::memcpy(&sizeField, h + 14, sizeof sizeField);
  index.pageSize = (sizeField & 0xfe00u) + ((sizeField & 1u) << 16);
  index.maxFrame = Native32(h + 16);
  std::memcpy(index.salt, h + 32, sizeof index.salt);
  index.backfilled = Native32(h + kIndexBackfillOffset);
  index.valid = ValidPageSize(index.pageSize) && index.backfilled <= index.maxFrame;
  return index;
}

}  // namespace

std::string WalReport::Describe() const {
  auto count = [](std::uint32_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
  };
  std::string text;
  if (lostCommits > 0) text = "the last " + count(lostCommits, "commit", "commits");
  if (lostFrames > 0) {
    const std::string pages = count(lostFrames, "page", "pages");
    text = text.empty() ? "the last " + pages + " committed" : text + " (" + pages + ")";
  }
  return text + " in it cannot be read";
}

WalReport Inspect(std::string_view wal, std::string_view shm) {
  WalReport report;
  const Index index = ReadIndex(shm);
  const unsigned char* w = Bytes(wal);
  std::uint32_t pageSize = 0;
  bool bigEndian = false, headerSound = false;
  if (wal.size() >= kWalHeaderBytes && (Big32(w) & ~1u) == kWalMagic && Big32(w + 4) == kWalVersion &&
      ValidPageSize(Big32(w + 8))) {
    pageSize = Big32(w + 8);
    bigEndian = (Big32(w) & 1u) != 0;
  }
  auto word = bigEndian ? Big32 : Little32;
  std::uint32_t s0 = 0, s1 = 0;
  if (pageSize != 0) {
    Checksum(word, w, kWalHeaderBytes - 8, s0, s1);
    headerSound = s0 == Big32(w + 24) && s1 == Big32(w + 28);
  }
  report.headerValid = headerSound;
  if (headerSound) report.pageSize = pageSize;

  // Replays as SQLite does; then counts the commits of this log's generation (same salts)
  // that lie beyond the first bad frame: those were acknowledged and are dropped. A crash only
  // ever leaves frames without a commit there (the commit frame is written last).
  std::vector<std::uint32_t> strayCommits;  // frame numbers, from 1
  if (pageSize != 0) {
    const std::size_t frameBytes = kFrameHeaderBytes + pageSize;
    const std::size_t total = (wal.size() - kWalHeaderBytes) / frameBytes;
    const auto frames = static_cast<std::uint32_t>(std::min<std::size_t>(total, UINT32_MAX));
    bool intact = headerSound;
    for (std::uint32_t i = 0; i < frames; ++i) {
      const unsigned char* f = w + kWalHeaderBytes + static_cast<std::size_t>(i) * frameBytes;
      const bool ours = std::memcmp(f + 8, w + 16, 8) == 0;
      const bool commit = Big32(f + 4) != 0;
      if (intact) {
        Checksum(word, f, 8, s0, s1);
        Checksum(word, f + kFrameHeaderBytes, pageSize, s0, s1);
        intact = ours && Big32(f) != 0 && s0 == Big32(f + 16) && s1 == Big32(f + 20);
        if (intact && commit) {
          report.goodFrames = i + 1;
          ++report.goodCommits;
        }
        if (intact) continue;
      }
      if (ours && commit) strayCommits.push_back(i + 1);
    }
  }

  // After an unclean close the index still holds the number of the last committed frame, and
  // how many of them a checkpoint already copied into the database (those are safe without the
  // log). It is believed for this log (same salts), or when the log's header is unreadable.
  const bool sameLog = headerSound && index.valid && std::memcmp(index.salt, w + 16, 8) == 0 &&
                       index.pageSize == pageSize;
  if (index.valid && index.maxFrame > 0 && (sameLog || !headerSound)) {
    const std::uint32_t replayed = std::max(sameLog ? report.goodFrames : 0u, index.backfilled);
    if (index.maxFrame > replayed) {
      report.lostFrames = index.maxFrame - replayed;
      for (std::uint32_t frame : strayCommits)
        if (frame > replayed && frame <= index.maxFrame) ++report.lostCommits;
    }
  } else if (!strayCommits.empty()) {
    report.lostCommits = static_cast<std::uint32_t>(strayCommits.size());
    report.lostFrames = strayCommits.back() - report.goodFrames;
  }
  return report;
}

bool Apply(std::string& image, std::string_view wal, const WalReport& report) {
  if (report.goodFrames == 0) return true;
  const std::uint32_t pageSize = report.pageSize;
  if (!ValidPageSize(pageSize)) return false;
  if (image.size() >= 100) {
    const unsigned char* h = Bytes(image);
    const std::uint32_t field = static_cast<std::uint32_t>(h[16]) << 8 | h[17];
    if ((field == 1 ? 65536u : field) != pageSize) return false;
  }
  const std::size_t frameBytes = kFrameHeaderBytes + pageSize;
  if (wal.size() < kWalHeaderBytes + static_cast<std::size_t>(report.goodFrames) * frameBytes) return false;
  const unsigned char* w = Bytes(wal);
  for (std::uint32_t i = 0; i < report.goodFrames; ++i) {
    const unsigned char* f = w + kWalHeaderBytes + static_cast<std::size_t>(i) * frameBytes;
    const std::uint64_t page = Big32(f), pagesAfterCommit = Big32(f + 4);
    const std::uint64_t end = page * pageSize;
    if (page == 0 || end > kMaxFileBytes) return false;
    if (image.size() < end) image.resize(end, '\0');
    image.replace(end - pageSize, pageSize, reinterpret_cast<const char*>(f + kFrameHeaderBytes), pageSize);
    if (pagesAfterCommit != 0) {
      if (pagesAfterCommit * pageSize > kMaxFileBytes) return false;
      image.resize(pagesAfterCommit * pageSize, '\0');
    }
  }
  return true;
}

}  // namespace platform::storewal
