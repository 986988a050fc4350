// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The player's persistent key-value store: string keys to string values, kept in one SQLite
// file in the data folder. Every key lives in memory, so reads never touch the disk; a write
// with commit is on disk (fsynced) before it returns, so a crash or power loss never loses it.
//
// Main thread only: nothing here is synchronised.
#include <climits>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace platform {

class KeyValueStore {
 public:
  // The file inside the data folder that holds the store.
  static constexpr const char* kFileName = "store.sqlite3";

  // A key or a value longer than this is damage of that key: it reads as missing (one log line
  // at open), and SetKey refuses it.
  static constexpr std::size_t kMaxValueBytes = 64 * 1024;
  // The longest path SQLite opens.
  static constexpr std::size_t kMaxPathBytes = 512;

  // Opens (or creates) the store in `directory`, creating the folder and its parents. A file
  // that is not a sound store of this game (random bytes, truncated, not a database, wrong
  // tables or any other object in its schema such as a trigger, failing the integrity check, a
  // folder, a symbolic link or a hard link in its place, a write-ahead log that lost committed
  // work, a header that makes SQLite open it read-only in a folder that can be written) is
  // renamed to "store.sqlite3.corrupt-YYYYMMDD-HHMMSS" (with its -wal/-shm/-journal files),
  // never deleted, and a fresh store is started; where the damage left the keys readable (a
  // damaged header or log, a stray schema object) the fresh store starts with them. When no
  // store can be used on disk at all (read-only folder or medium, a file whose permissions
  // forbid writing, the file locked by another process) the store lives in memory for this
  // run, starting from whatever could still be read from the file and its write-ahead log,
  // which are left untouched. Each of these cases writes exactly one line to the log. Never
  // returns null.
  static std::unique_ptr<KeyValueStore> Open(const std::string& directory);
  // The store of `directory` read into memory without creating, locking, repairing or writing
  // anything (reports for grown-ups); later writes stay in memory. Null when there is no store
  // file there or it is not a store of this game.
  static std::unique_ptr<KeyValueStore> OpenReadOnly(const std::string& directory);
  // Why `directory` (made if missing) cannot hold a store on disk, "" when it can: it cannot be
  // made, is not a folder, its path is too long for SQLite, or nothing can be written there and
  // it holds no store to read.
  static std::string DirectoryProblem(const std::string& directory);
  // A store that is never written to disk (tests, and the fallback above).
  static std::unique_ptr<KeyValueStore> OpenInMemory();

  // Commits pending writes (see SetKey) before closing.
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // The stored value; "" when the key was never written. Keys are case-sensitive.
  std::string GetKey(const std::string& key) const;
  bool HasKey(const std::string& key) const;

  // The stored value as a decimal integer in [minValue, maxValue]. A missing or "" value gives
  // `fallback` silently. Any other value that is not plain decimal text (an optional '-' and
  // digits only: no blanks, no '+', no fraction) or that lies outside the range also gives
  // `fallback`, and the first such read of a key writes one log line, so a hand-edited or
  // damaged store never makes the game misbehave.
  int GetInt(const std::string& key, int fallback, int minValue = INT_MIN,
             int maxValue = INT_MAX) const;
  // The same in the 16-bit signed range the game's numbers are kept in.
  int GetInt16(const std::string& key, int fallback) const;

  // Stores `value` (readable at once). With `commit` the write, together with every pending
  // write, is on disk when this returns; without it the write is pending until Save(), the
  // next committed SetKey or closing the store. Writing "" is how a key is cleared. Returns false
  // when the disk write failed: the value is still kept in memory and pending, and the next
  // commit tries again (the first failure of a run writes one log line, and so does the first
  // success after it). Also false, storing nothing, for a key or value over kMaxValueBytes.
  bool SetKey(const std::string& key, const std::string& value, bool commit);
  bool SetInt(const std::string& key, int value, bool commit);

  // Commits pending writes in one transaction. True when nothing is left pending.
  bool Save();

  bool IsPersistent() const { return database != nullptr; }
  // Transactions written to disk so far (each committed SetKey or Save with pending writes).
  std::size_t CommitCount() const { return commits; }
  // The store file, "" for an in-memory store.
  const std::string& FilePath() const { return filePath; }
  std::size_t Size() const { return values.size(); }

 private:
  struct Database;
  KeyValueStore() = default;

  std::unordered_map<std::string, std::string> values;
  // Keys written since the last successful commit.
  std::unordered_set<std::string> pending;
  std::unique_ptr<Database> database;
  std::string filePath;
  bool lastCommitFailed = false;
  std::size_t commits = 0;
  bool reportedFailure = false, reportedRecovery = false;
  mutable std::unordered_set<std::string> reportedBadNumbers;
  std::unordered_set<std::string> reportedOversized;
};

// The player's data folder: $XDG_DATA_HOME/fifty-up when that variable holds an absolute path,
// else $HOME/.local/share/fifty-up (HOME taken from the password database when unset); "" when
// neither is known. The game's --data-dir option takes precedence over this.
std::string DefaultDataDirectory();

}  // namespace platform
