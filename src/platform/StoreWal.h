// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The store's write-ahead log as the game reads it itself, before SQLite sees it.
//
// SQLite replays a log frame by frame and stops, without a word, at the first frame whose
// checksum or salt is wrong: every commit after a flipped bit or a cut is dropped. Reading the
// log (and the index SQLite keeps beside it, "-shm", which after an unclean close still says how
// many frames were committed) tells such damage from the harmless unfinished tail that a crash
// leaves, and says how much is lost. The same reading lets a store on a read-only medium be read
// with its newest commits, which live only in the log.
//
// Formats: https://www.sqlite.org/fileformat2.html#walformat and the wal-index header of
// https://www.sqlite.org/walformat.html. Nothing here trusts a length or number it reads.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform::storewal {

// Larger files are not read into memory (the game's own store stays far below this).
constexpr std::size_t kMaxFileBytes = 64u << 20;

struct WalReport {
  bool headerValid = false;    // the log has a header SQLite accepts
  std::uint32_t pageSize = 0;  // of the log's frames (when the header is valid)
  std::uint32_t goodFrames = 0;   // frames SQLite replays: up to the last commit before the first bad frame
  std::uint32_t goodCommits = 0;  // commits among them
  // Committed work that cannot be replayed: frames (when the index says how many) and commits
  // (those still recognisable in the log).
  std::uint32_t lostFrames = 0;
  std::uint32_t lostCommits = 0;

  bool Damaged() const { return lostFrames > 0 || lostCommits > 0; }
  // "the last 3 commits in it cannot be read" and the like, for a log line.
  std::string Describe() const;
};

// Reads a log (`wal`, empty when there is none) with its index (`shm`, empty when there is none).
WalReport Inspect(std::string_view wal, std::string_view shm);

// Lays the good frames of the log over the database file's bytes in `image`, as a checkpoint
// would. False (with `image` unusable) when the log does not fit the database or the result
// would exceed kMaxFileBytes.
bool Apply(std::string& image, std::string_view wal, const WalReport& report);

}  // namespace platform::storewal
