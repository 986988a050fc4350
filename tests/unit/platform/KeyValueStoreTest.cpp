// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/KeyValueStore.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Log.h"

// Tests the key-value store on real SQLite files, each test in a temporary folder. Typically a
// helper writes a store and closes it, something harms the files or their permissions, the log is
// cleared, and Open is called; then the contents, the log lines and the names set aside are
// checked. The log is shared by the whole process, so it has to be cleared just before the Open
// whose messages are counted. The last test starts a separate writer process, kills it again and
// again, and compares the reopened store with what the writer had printed.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using platform::KeyValueStore;

// A fresh folder for one test, removed afterwards. FIFTYUP_STORE_TEST_DIR chooses where it is
// made (to try another file system), else TMPDIR, else /tmp.
class TempDir {
 public:
  TempDir() {
    const char* base = std::getenv("FIFTYUP_STORE_TEST_DIR");
    // A variable that is set but empty counts as unset, here and for TMPDIR, so the search moves
    // on to the next place.
    if (!base || !*base) base = std::getenv("TMPDIR");
    if (!base || !*base) base = "/tmp";
    std::string pattern = (fs::path(base) / "fiftyup-store-XXXXXX").string();
    // mkdtemp replaces the six X in place, so the pattern holds the real name afterwards. A fatal
    // assertion cannot be used in a constructor, hence ADD_FAILURE.
    if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed in " << base;
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    // Folders a test made read-only must be writable again to be removed.
    for (auto it = fs::recursive_directory_iterator(path_, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
      if (it->is_directory(ec)) fs::permissions(it->path(), fs::perms::owner_all, ec);
    // The loop above visits what is inside the folder but not the folder itself, which some tests
    // make read-only too.
    fs::permissions(path_, fs::perms::owner_all, ec);
    fs::remove_all(path_, ec);
  }
  // A copy would remove the folder when it goes away, while the other object still uses it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const fs::path& path() const { return path_; }
  std::string str() const { return path_.string(); }
  fs::path store() const { return path_ / KeyValueStore::kFileName; }

 private:
  fs::path path_;
};

// A file that is missing or cannot be opened reads as an empty string, so callers for whom that
// matters check that it exists.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteAll(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // This returns from the helper only. A test that goes on to use the file has to ask HasFailure()
  // itself, as the parameterised ones do after make().
  ASSERT_TRUE(out.good()) << path;
}

std::string RandomBytes(std::size_t count, unsigned seed) {
  // The generator's output is fixed by the C++ standard, so the same count and seed give the same
  // bytes each time. RepeatedDamageKeepsEveryOldStore relies on this: it makes the bytes again
  // instead of keeping them.
  std::mt19937 random(seed);
  std::string bytes(count, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xff);
  return bytes;
}

std::vector<std::string> StoreLogLines() {
  std::vector<std::string> lines;
  // Lines of other parts of the program are left out, so a test can count exactly what the store
  // said.
  for (const std::string& line : platform::LogLines())
    if (line.rfind("KeyValueStore:", 0) == 0) lines.push_back(line);
  return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += "\n  " + line;
  return text;
}

// Names in the folder other than the live store and its journal files.
std::vector<std::string> SetAsideNames(const fs::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".corrupt-") != std::string::npos) names.push_back(name);
  }
  // A name sorts before a longer name that begins with it. When one store was set aside with its
  // journal files, the first entry is therefore the store itself, and the tests use aside[0] as
  // the base name of the others.
  std::sort(names.begin(), names.end());
  return names;
}

// Runs SQL on the store file behind the store's back, as another program (or a person with a
// database tool) would.
void RunSql(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  // sqlite3_open creates a missing file, which the damage case with another program's database
  // uses to make one from nothing.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  // Not fatal, so that the message is freed and the database closed after a failure too.
  EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "") << " in " << sql;
  sqlite3_free(error);
  // Closing the last connection moves the write-ahead log into the database file, so the changes
  // are in the one file that the tests then read and compare.
  sqlite3_close(db);
}

// Turns off the copy of the log on stderr, since most messages here are provoked on purpose, and
// starts each test with an empty record. The folder is a member, so it is made before SetUp and
// removed after TearDown.
class KeyValueStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetLogToStderr(false);
    platform::ClearLogLines();
  }
  void TearDown() override { platform::SetLogToStderr(true); }

  TempDir dir;
};

// ---------------------------------------------------------------------------------------------
// Reading and writing

struct Entry {
  std::string key, value;
};

const std::vector<Entry>& SampleEntries() {
  // The value with a NUL is given its length, 6 + 1 + 5 = 12, because a plain literal would end at
  // the NUL. "P2-Name" and "p2-name" are both here: a store that ignored case would hold one key
  // fewer and fail the size check.
  static const std::vector<Entry> entries = {
      {"CurrentProfile", "3"},
      {"P-1-Name", "PLAYER -1"},
      {"P2-StatesAchieved", "4,17,22,50,1"},
      {"P2-Name", "Zoë Ñúñez"},                         // accents
      {"P3-Name", "山田 太郎"},                          // CJK
      {"P4-Name", "Sam \xF0\x9F\x90\xBB\xF0\x9F\x8C\xB5"},  // emoji outside the BMP
      {"Schlüssel-ß", "κλειδί"},                         // non-ASCII key
      {"quote'key\"", "'); DROP TABLE kv; --"},           // SQL-looking text stays text
      {"with\nnewline", "line one\nline two\ttab"},
      {"nul", std::string("before\0after", 12)},          // an embedded NUL byte survives
      {"empty", ""},
      {"p2-name", "lower-case key is a different key"},
      // Spans many database pages, as long as a value may be.
      {"long", std::string(KeyValueStore::kMaxValueBytes - 3, 'x') + "end"},
      {"", "the empty key"},
  };
  return entries;
}

TEST_F(KeyValueStoreTest, ValuesRoundTripInMemoryAndThroughReopen) {
  // The same checks run on the store in memory, on the open file and on the reopened file, so that
  // all three must behave alike. The size is compared as well, to catch keys that were merged or
  // added.
  auto check = [](const KeyValueStore& store, const char* where) {
    for (const Entry& e : SampleEntries()) {
      EXPECT_EQ(store.GetKey(e.key), e.value) << where << ", key \"" << e.key << "\"";
      EXPECT_TRUE(store.HasKey(e.key)) << where << ", key \"" << e.key << "\"";
    }
    EXPECT_EQ(store.Size(), SampleEntries().size()) << where;
    EXPECT_EQ(store.GetKey("never written"), "") << where;
    EXPECT_FALSE(store.HasKey("never written")) << where;
  };
  auto memory = KeyValueStore::OpenInMemory();
  {
    // The inner scope closes this store before the file is opened again, so the later check reads
    // what reached the disk.
    auto disk = KeyValueStore::Open(dir.str());
    ASSERT_TRUE(disk->IsPersistent());
    EXPECT_EQ(disk->FilePath(), dir.store().string());
    EXPECT_EQ(disk->Size(), 0u);
    for (const Entry& e : SampleEntries()) {
      EXPECT_TRUE(memory->SetKey(e.key, e.value, true));
      EXPECT_TRUE(disk->SetKey(e.key, e.value, true));
    }
    check(*memory, "in memory");
    check(*disk, "before reopening");
  }
  auto reopened = KeyValueStore::Open(dir.str());
  ASSERT_TRUE(reopened->IsPersistent());
  check(*reopened, "after reopening");
  EXPECT_FALSE(memory->IsPersistent());
  EXPECT_EQ(memory->FilePath(), "");
  EXPECT_TRUE(StoreLogLines().empty()) << Joined(StoreLogLines());
}

TEST_F(KeyValueStoreTest, OverwritingAndClearingKeepTheLatestValue) {
  {
    auto store = KeyValueStore::Open(dir.str());
    store->SetKey("P1-HighScoreMapIt", "120", true);
    store->SetKey("P1-HighScoreMapIt", "250", true);
    store->SetKey("P1-Name", "ANN", true);
    store->SetKey("P1-Name", "", true);  // how the game clears a key
    EXPECT_EQ(store->GetKey("P1-HighScoreMapIt"), "250");
  }
  auto store = KeyValueStore::Open(dir.str());
  EXPECT_EQ(store->GetKey("P1-HighScoreMapIt"), "250");
  EXPECT_EQ(store->GetKey("P1-Name"), "");
  // An empty value is still an entry: the text reads as for a missing key, but HasKey tells them
  // apart. Four writes to two keys leave a size of 2.
  EXPECT_TRUE(store->HasKey("P1-Name"));
  EXPECT_EQ(store->Size(), 2u);
}

TEST_F(KeyValueStoreTest, IntegersRoundTripAndBadNumbersReadAsTheDefault) {
  struct Case {
    std::string stored;
    std::optional<int> asInt;    // GetInt over the full int range; nullopt: the default
    std::optional<int> asInt16;  // GetInt16; nullopt: the default
  };
  const std::vector<Case> cases = {
      {"0", 0, 0},
      {"-1", -1, -1},
      {"95", 95, 95},
      {"007", 7, 7},
      {"-0", 0, 0},
      {"32767", 32767, 32767},
      {"-32768", -32768, -32768},
      {"32768", 32768, std::nullopt},
      {"-32769", -32769, std::nullopt},
      {"2147483647", 2147483647, std::nullopt},
      {"2147483648", std::nullopt, std::nullopt},
      {"99999999999999999999999", std::nullopt, std::nullopt},
      {"abc", std::nullopt, std::nullopt},  // a hand-edited high score
      {"12abc", std::nullopt, std::nullopt},
      {" 12", std::nullopt, std::nullopt},
      {"12 ", std::nullopt, std::nullopt},
      {"+5", std::nullopt, std::nullopt},
      {"1.5", std::nullopt, std::nullopt},
      {"1e3", std::nullopt, std::nullopt},
      {"0x10", std::nullopt, std::nullopt},
      {"-", std::nullopt, std::nullopt},
      {"--1", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
  };
  // None of the expected numbers in the table is -7, so a default cannot be mistaken for a value
  // that was read.
  constexpr int kDefault = -7;
  {
    auto store = KeyValueStore::Open(dir.str());
    for (std::size_t i = 0; i < cases.size(); ++i)
      store->SetKey("n" + std::to_string(i), cases[i].stored, true);
    store->SetInt("written as int", -123, true);
  }
  auto store = KeyValueStore::Open(dir.str());
  // The reports counted below come from the reads that follow, not from opening or writing.
  platform::ClearLogLines();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const std::string key = "n" + std::to_string(i);
    SCOPED_TRACE("stored \"" + cases[i].stored + "\"");
    EXPECT_EQ(store->GetInt(key, kDefault), cases[i].asInt.value_or(kDefault));
    // The same text can be good for one range and not for the other: "32768" gives 32768 from
    // GetInt and the default, -7, from GetInt16.
    EXPECT_EQ(store->GetInt16(key, kDefault), cases[i].asInt16.value_or(kDefault));
    // The caller's own range: only 1 to 3 allowed.
    const bool inSmallRange = cases[i].asInt && *cases[i].asInt >= 1 && *cases[i].asInt <= 3;
    // A number outside the caller's range reads as the default, not as the nearest limit: "95"
    // with 1 to 3 gives -7.
    EXPECT_EQ(store->GetInt(key, kDefault, 1, 3), inSmallRange ? *cases[i].asInt : kDefault);
    // The text itself is never altered by reading it as a number.
    EXPECT_EQ(store->GetKey(key), cases[i].stored);
  }
  EXPECT_EQ(store->GetInt("written as int", 0), -123);
  EXPECT_EQ(store->GetInt("missing", kDefault), kDefault);

  // Each damaged key is reported once however often it is read; empty and missing values are
  // ordinary defaults and not reported.
  for (int round = 0; round < 3; ++round) store->GetInt("n12", kDefault);  // "abc"
  // n12 and n22 are rows of the table counted from 0, "abc" and the empty text, so a row put in
  // before them shifts both names. By now n12 has been read six times, three in the main loop and
  // three just above, and one line is expected.
  const auto lines = StoreLogLines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("\"n12\"") != l.npos; }),
            1)
      << Joined(lines);
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find("\"n22\""), std::string::npos) << line;      // ""
    EXPECT_EQ(line.find("\"missing\""), std::string::npos) << line;  // never written
  }
}

// ---------------------------------------------------------------------------------------------
// Durability

TEST_F(KeyValueStoreTest, CommittedWritesAreOnDiskWhenSetKeyReturns) {
  auto writer = KeyValueStore::Open(dir.str());
  ASSERT_TRUE(writer->IsPersistent());
  ASSERT_TRUE(writer->SetKey("committed", "yes", true));
  // The last argument decides when a write reaches the disk: true commits before returning, false
  // leaves the write pending in the open store.
  ASSERT_TRUE(writer->SetKey("pending", "later", false));

  // A second store on the same file, opened while the first is still open, reads what is on
  // disk: the committed write, not the pending one.
  {
    // This store has its own connection, so SQLite shows it committed data only. Asking the writer
    // itself would prove nothing, as it also returns pending values.
    auto reader = KeyValueStore::Open(dir.str());
    ASSERT_TRUE(reader->IsPersistent());
    EXPECT_EQ(reader->GetKey("committed"), "yes");
    EXPECT_FALSE(reader->HasKey("pending"));
  }
  EXPECT_EQ(writer->GetKey("pending"), "later");  // readable at once by its writer

  // A committed write takes every pending write with it.
  ASSERT_TRUE(writer->SetKey("second", "2", true));
  {
    auto reader = KeyValueStore::Open(dir.str());
    EXPECT_EQ(reader->GetKey("pending"), "later");
    EXPECT_EQ(reader->GetKey("second"), "2");
  }

  // Save() commits; closing the store commits what is still pending.
  writer->SetKey("saved", "s", false);
  ASSERT_TRUE(writer->Save());
  {
    auto reader = KeyValueStore::Open(dir.str());
    EXPECT_EQ(reader->GetKey("saved"), "s");
  }
  writer->SetKey("at close", "c", false);
  // The store has to be destroyed before the file is opened again, since it is the closing that
  // commits the last write.
  writer.reset();
  auto reader = KeyValueStore::Open(dir.str());
  EXPECT_EQ(reader->GetKey("at close"), "c");
  // The five are "committed", "pending", "second", "saved" and "at close".
  EXPECT_EQ(reader->Size(), 5u);
  EXPECT_TRUE(StoreLogLines().empty()) << Joined(StoreLogLines());
}

TEST_F(KeyValueStoreTest, AFailedCommitKeepsTheValueAndSucceedsLater) {
  auto store = KeyValueStore::Open(dir.str());
  ASSERT_TRUE(store->SetKey("before", "1", true));

  // Another program holds the write lock for longer than the store waits.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(dir.store().c_str(), &other), SQLITE_OK);
  // While this transaction is open no other connection can write to the file, so the commit below
  // fails once the store has stopped waiting.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_FALSE(store->SetKey("blocked", "2", true));
  // False means that the value is not on disk yet, not that it was refused: it can be read at once
  // and stays pending.
  EXPECT_EQ(store->GetKey("blocked"), "2");
  ASSERT_EQ(StoreLogLines().size(), 1u) << Joined(StoreLogLines());
  EXPECT_NE(StoreLogLines()[0].find("cannot write"), std::string::npos) << StoreLogLines()[0];
  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);

  // With the lock gone, Save() writes the pending value. The second log line is the one for the
  // recovery.
  EXPECT_TRUE(store->Save());
  EXPECT_EQ(StoreLogLines().size(), 2u) << Joined(StoreLogLines());
  auto reader = KeyValueStore::Open(dir.str());
  EXPECT_EQ(reader->GetKey("before"), "1");
  EXPECT_EQ(reader->GetKey("blocked"), "2");
}

// A disk that fills up and frees again, over and over: the file size limit stops the log from
// growing, as a full disk does.
TEST_F(KeyValueStoreTest, ADiskFullOnAndOffIsLoggedOnceEachWayAndLosesNothing) {
  auto store = KeyValueStore::Open(dir.str());
  ASSERT_TRUE(store->SetKey("start", "1", true));
  const std::string wal = dir.store().string() + "-wal";
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Going over the file size limit raises SIGXFSZ, which ends the process by default. When it is
  // ignored, the write fails with an error instead, as it would on a full disk.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  int failed = 0;
  for (int round = 0; round < 15; ++round) {
    rlimit full = saved;
    // The limit is the present size of the log, so nothing can be added to it. Just the soft limit
    // is lowered; the hard one stays, which lets the process raise the soft limit again below.
    full.rlim_cur = static_cast<rlim_t>(fs::file_size(wal));
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
    if (!store->SetKey("full-" + std::to_string(round), std::string(3000, 'f'), true)) ++failed;
    // The limit holds for the whole process, so it is put back at once, before anything else has
    // to write a file.
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);
    // This commit also carries the value that failed just before it, which is why the "full-" keys
    // are expected after reopening.
    EXPECT_TRUE(store->SetKey("free-" + std::to_string(round), "ok", true)) << round;
  }
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(failed, 15);
  const auto lines = StoreLogLines();
  // There are 15 failures and 15 recoveries, but one line for each direction: the first failure
  // and the first recovery are logged, the 28 later changes are not. A disk that wavers thus
  // cannot flood the log.
  ASSERT_EQ(lines.size(), 2u) << Joined(lines);
  EXPECT_NE(lines[0].find("cannot write"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("works again"), std::string::npos) << lines[1];
  store.reset();
  auto reopened = KeyValueStore::Open(dir.str());
  for (int round = 0; round < 15; ++round) {
    EXPECT_EQ(reopened->GetKey("full-" + std::to_string(round)).size(), 3000u) << round;
    EXPECT_EQ(reopened->GetKey("free-" + std::to_string(round)), "ok") << round;
  }
}

// ---------------------------------------------------------------------------------------------
// Damaged stores

// A store holding many keys (several database pages), closed so that it is one complete file.
void WriteBigStore(const TempDir& dir) {
  // 300 values of 400 bytes make 120,000 bytes, which need about 30 pages of 4096, so there is
  // plenty behind the first page to cut off or overwrite. The writes stay pending until one
  // Save(), so they cost a single commit.
  auto store = KeyValueStore::Open(dir.str());
  for (int i = 0; i < 300; ++i)
    store->SetKey("key-" + std::to_string(i), std::string(400, static_cast<char>('a' + i % 26)),
                  false);
  ASSERT_TRUE(store->Save());
}

struct Damage {
  const char* name;
  // Makes the damaged store in the folder; returns the names of what it left there.
  std::vector<std::string> (*make)(const TempDir& dir);
};

const Damage kDamages[] = {
    {"random bytes",
     [](const TempDir& dir) {
       WriteAll(dir.store(), RandomBytes(65536, 1));
       return std::vector<std::string>{KeyValueStore::kFileName};
     }},
    {"random bytes with journal files beside them",
     [](const TempDir& dir) {
       // SQLite would take files with these names for journals of the store. They have to move
       // with it, or they would be applied to the fresh one.
       WriteAll(dir.store(), RandomBytes(8192, 2));
       WriteAll(dir.store().string() + "-wal", RandomBytes(5000, 3));
       WriteAll(dir.store().string() + "-journal", RandomBytes(700, 4));
       const std::string base = KeyValueStore::kFileName;
       return std::vector<std::string>{base, base + "-journal", base + "-wal"};
     }},
    {"an empty file",
     [](const TempDir& dir) {
       // SQLite itself accepts a file of no bytes as a new database, but the store must treat it
       // as damage: a store that was there has lost its contents.
       WriteAll(dir.store(), "");
       return std::vector<std::string>{KeyValueStore::kFileName};
     }},
    {"a truncated store",
     [](const TempDir& dir) {
       WriteBigStore(dir);
       const std::string bytes = ReadAll(dir.store());
       // The first page survives with its header, which still tells of more pages than the file
       // now has.
       WriteAll(dir.store(), bytes.substr(0, bytes.size() * 2 / 5));
       return std::vector<std::string>{KeyValueStore::kFileName};
     }},
    {"a store with garbage after its first page",
     [](const TempDir& dir) {
       WriteBigStore(dir);
       std::string bytes = ReadAll(dir.store());
       // The noise is as long as what it replaces, so the file keeps its size and its first page
       // of 4096 bytes. The header looks right, and the damage shows only when the pages behind it
       // are read.
       const std::string noise = RandomBytes(bytes.size() - 4096, 5);
       bytes.replace(4096, noise.size(), noise);
       WriteAll(dir.store(), bytes);
       return std::vector<std::string>{KeyValueStore::kFileName};
     }},
    {"another program's database",
     [](const TempDir& dir) {
       // This is a sound database, so no check of its integrity can refuse it. The store has to
       // see that it is not its own.
       RunSql(dir.store(), "CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT);"
                           "INSERT INTO notes(body) VALUES('shopping list');");
       return std::vector<std::string>{KeyValueStore::kFileName};
     }},
    {"a store of a later version",
     [](const TempDir& dir) {
       WriteBigStore(dir);
       // SQLite keeps this number in the file header for the application's use. The keys are
       // untouched, and the number alone makes Open set the file aside.
       RunSql(dir.store(), "PRAGMA user_version = 2");
       return std::vector<std::string>{KeyValueStore::kFileName};
     }},
    {"the store's marks on a table without unique keys",
     [](const TempDir& dir) {
       WriteBigStore(dir);
       // Dropping the table leaves the marks in the file header as they were, so the header is not
       // enough to accept a store: the definition of the table has to be looked at too.
       RunSql(dir.store(), "DROP TABLE kv; CREATE TABLE kv(key TEXT, value TEXT);"
                           "INSERT INTO kv VALUES('a', 'b');");
       return std::vector<std::string>{KeyValueStore::kFileName};
     }},
    {"a folder in its place",
     [](const TempDir& dir) {
       // The file inside lets the test see that the folder is moved whole and not emptied.
       fs::create_directory(dir.store());
       WriteAll(dir.store() / "inside.txt", "keep me");
       return std::vector<std::string>{KeyValueStore::kFileName};
     }},
};

// GoogleTest finds this function by the type of its argument and prints the case's name, where it
// would otherwise print the raw bytes of the struct.
void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

class DamagedStoreTest : public KeyValueStoreTest,
                         public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedStoreTest, IsKeptAsideAndAFreshStoreStarts) {
  const std::vector<std::string> names = GetParam().make(dir);
  // A failed assertion in make() ends only the helper, so without this the test would go on with a
  // store that was not made as meant.
  if (HasFailure()) return;
  std::map<std::string, std::string> before;
  // A folder has no bytes to compare, so it gets no entry here and is checked further down by the
  // file inside it.
  for (const std::string& name : names)
    if (fs::is_regular_file(dir.path() / name)) before[name] = ReadAll(dir.path() / name);
  // Several cases make their damage by way of a real store, and what that may have logged does not
  // count.
  platform::ClearLogLines();

  {
    auto store = KeyValueStore::Open(dir.str());
    ASSERT_TRUE(store->IsPersistent()) << Joined(StoreLogLines());
    EXPECT_EQ(store->Size(), 0u);
    EXPECT_EQ(store->GetKey("key-1"), "");
    const auto lines = StoreLogLines();
    ASSERT_EQ(lines.size(), 1u) << Joined(lines);
    EXPECT_NE(lines[0].find("started a fresh store"), std::string::npos) << lines[0];

    // Everything that was there is kept, byte for byte, under one new name.
    const auto aside = SetAsideNames(dir.path());
    // make() returns the names it left behind, so this number also shows that no journal file was
    // forgotten or deleted.
    ASSERT_EQ(aside.size(), names.size()) << Joined(aside);
    const std::string newBase = aside[0];
    EXPECT_NE(lines[0].find(newBase), std::string::npos) << lines[0];
    for (const std::string& name : names) {
      // The part after the store's own name is carried over: a file that ended in "-wal" must now
      // be the new base name followed by "-wal". That keeps the files set aside usable together as
      // one database.
      const fs::path kept =
          dir.path() / (newBase + name.substr(std::string(KeyValueStore::kFileName).size()));
      ASSERT_TRUE(fs::exists(kept)) << kept;
      if (before.count(name)) {
        EXPECT_EQ(ReadAll(kept), before[name]) << kept;
      }
    }
    if (fs::is_directory(dir.path() / newBase)) {
      EXPECT_EQ(ReadAll(dir.path() / newBase / "inside.txt"), "keep me");
    }

    EXPECT_TRUE(store->SetKey("fresh", "start", true));
  }
  platform::ClearLogLines();
  auto reopened = KeyValueStore::Open(dir.str());
  ASSERT_TRUE(reopened->IsPersistent());
  EXPECT_EQ(reopened->GetKey("fresh"), "start");
  // The fresh store has to pass the same checks as any other: opened again it causes no message,
  // and nothing more is set aside.
  EXPECT_TRUE(StoreLogLines().empty()) << Joined(StoreLogLines());
  EXPECT_EQ(SetAsideNames(dir.path()).size(), names.size());
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedStoreTest, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<Damage>& info) {
                           // Test names may hold letters and digits but no spaces or punctuation,
                           // so the rest is dropped: "an empty file" becomes "anemptyfile". Two
                           // cases must therefore differ in more than spaces and punctuation.
                           std::string name;
                           for (const char* c = info.param.name; *c; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

TEST_F(KeyValueStoreTest, RepeatedDamageKeepsEveryOldStore) {
  for (unsigned round = 0; round < 3; ++round) {
    // Each round writes over the fresh store that the round before had started, with other bytes
    // each time (seeds 10, 11 and 12). The rounds follow each other quickly, so the names set
    // aside must differ even then.
    WriteAll(dir.store(), RandomBytes(4096, 10 + round));
    auto store = KeyValueStore::Open(dir.str());
    ASSERT_TRUE(store->IsPersistent());
  }
  const auto aside = SetAsideNames(dir.path());
  ASSERT_EQ(aside.size(), 3u) << Joined(aside);
  std::vector<std::string> contents;
  for (const std::string& name : aside) contents.push_back(ReadAll(dir.path() / name));
  // Which name belongs to which round is not assumed; it is enough that the bytes of each round
  // are found under some name.
  for (unsigned round = 0; round < 3; ++round)
    EXPECT_NE(std::find(contents.begin(), contents.end(), RandomBytes(4096, 10 + round)),
              contents.end())
        << "round " << round;
  EXPECT_EQ(StoreLogLines().size(), 3u) << Joined(StoreLogLines());
}

// ---------------------------------------------------------------------------------------------
// Damage that leaves the keys readable: the store is kept aside and the fresh store starts with
// what it held.

// A committed store of ten keys, closed, so that it is one complete file.
void WriteTenKeys(const TempDir& dir) {
  auto store = KeyValueStore::Open(dir.str());
  for (int i = 1; i <= 10; ++i) store->SetKey("k" + std::to_string(i), "value " + std::to_string(i), true);
}

struct ReadableDamage {
  const char* name;
  void (*make)(const TempDir& dir);
  const char* logged;  // in the one log line
};

const ReadableDamage kReadableDamages[] = {
    {"a header that asks for a later SQLite to write it",
     [](const TempDir& dir) {
       WriteTenKeys(dir);
       std::string bytes = ReadAll(dir.store());
       // SQLite knows write versions 1 and 2. With a higher one it still reads the file but will
       // not write to it. The read version, in the byte after this one, is left alone, so the keys
       // can be fetched.
       bytes[18] = 3;  // the file format write version
       WriteAll(dir.store(), bytes);
     },
     "read-only"},
    {"a trigger that empties the table on every write",
     [](const TempDir& dir) {
       WriteTenKeys(dir);
       // With these in place a write would report success and leave the table empty, so the store
       // has to notice them before it writes anything. The expected text has no closing quote and
       // so fits both "wipe" and "wipe2", whichever is named.
       RunSql(dir.store(), "CREATE TRIGGER wipe AFTER UPDATE ON kv BEGIN DELETE FROM kv; END;"
                           "CREATE TRIGGER wipe2 AFTER INSERT ON kv BEGIN DELETE FROM kv; END;");
     },
     "trigger \"wipe"},
    {"a view", [](const TempDir& dir) {
       WriteTenKeys(dir);
       RunSql(dir.store(), "CREATE VIEW everything AS SELECT * FROM kv");
     },
     "view \"everything\""},
    {"a second table", [](const TempDir& dir) {
       WriteTenKeys(dir);
       RunSql(dir.store(), "CREATE TABLE extra(x)");
     },
     "table \"extra\""},
    {"an index", [](const TempDir& dir) {
       WriteTenKeys(dir);
       // An index does no harm to the data, but the store accepts a file only when it holds
       // nothing beyond what the store itself creates.
       RunSql(dir.store(), "CREATE INDEX byValue ON kv(value)");
     },
     "index \"byValue\""},
};

void PrintTo(const ReadableDamage& damage, std::ostream* out) { *out << damage.name; }

class ReadableDamageTest : public KeyValueStoreTest,
                           public ::testing::WithParamInterface<ReadableDamage> {};

TEST_P(ReadableDamageTest, IsKeptAsideAndTheFreshStoreStartsWithItsKeys) {
  GetParam().make(dir);
  if (HasFailure()) return;
  const std::string before = ReadAll(dir.store());
  platform::ClearLogLines();
  {
    auto store = KeyValueStore::Open(dir.str());
    ASSERT_TRUE(store->IsPersistent()) << Joined(StoreLogLines());
    const auto lines = StoreLogLines();
    ASSERT_EQ(lines.size(), 1u) << Joined(lines);
    EXPECT_NE(lines[0].find(GetParam().logged), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("with the 10 keys it still held"), std::string::npos) << lines[0];
    const auto aside = SetAsideNames(dir.path());
    ASSERT_EQ(aside.size(), 1u) << Joined(aside);
    // The keys have been read from this file, yet it must still be what it was before, byte for
    // byte.
    EXPECT_EQ(ReadAll(dir.path() / aside[0]), before);
    EXPECT_EQ(store->Size(), 10u);
    // The game's own writes work and touch nothing else.
    EXPECT_TRUE(store->SetKey("k1", "changed", true));
    EXPECT_TRUE(store->SetKey("new", "key", true));
  }
  platform::ClearLogLines();
  auto reopened = KeyValueStore::Open(dir.str());
  EXPECT_TRUE(StoreLogLines().empty()) << Joined(StoreLogLines());
  // Ten keys were taken over and "new" was added; writing "k1" replaced a value and did not add a
  // key.
  EXPECT_EQ(reopened->Size(), 11u);
  EXPECT_EQ(reopened->GetKey("k1"), "changed");
  EXPECT_EQ(reopened->GetKey("k10"), "value 10");
}

INSTANTIATE_TEST_SUITE_P(Damages, ReadableDamageTest, ::testing::ValuesIn(kReadableDamages),
                         [](const ::testing::TestParamInfo<ReadableDamage>& info) {
                           std::string name;
                           for (const char* c = info.param.name; *c; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

// A link in the store's place is refused and moved aside, never followed: what it points to
// is left exactly as it was, with no journal files appearing beside it.
TEST_F(KeyValueStoreTest, LinksInTheStoresPlaceAreNeverFollowed) {
  struct Case {
    const char* name;
    const char* linked;  // the name in the data folder that is a link
    bool hard;
  };
  for (const Case& c : {Case{"the store a symbolic link", "", false},
                        Case{"the store a hard link", "", true},
                        Case{"its log a symbolic link", "-wal", false},
                        Case{"its index a symbolic link", "-shm", false},
                        Case{"a log without a store, a symbolic link", "-wal", false}}) {
    SCOPED_TRACE(c.name);
    TempDir here, elsewhere;
    WriteTenKeys(elsewhere);  // another store, or any file the game must not touch
    // When the store itself is the link, it points to another valid store, which would open
    // without complaint if it were followed. For the journal files the target is any other file.
    const fs::path target = c.linked[0] ? elsewhere.path() / "system-file" : elsewhere.store();
    if (c.linked[0]) WriteAll(target, "root:x:0:0");
    // This store is closed when the helper returns, so it has no log or index of its own and those
    // names are free for the link.
    WriteTenKeys(here);
    const std::string targetBytes = ReadAll(target);
    const fs::path link = here.store().string() + c.linked;
    // The link needs the store's name to be free. The last case removes the store as well, and it
    // is recognised by the words in its name, so renaming it would change what it tests.
    if (!c.linked[0] || std::string(c.name).find("without a store") != std::string::npos) fs::remove(here.store());
    // A hard link is an ordinary file by its type; what gives it away is its link count. It also
    // needs both folders on one file system, which holds because both are made under the same
    // base.
    if (c.hard) fs::create_hard_link(target, link);
    else fs::create_symlink(target, link);
    platform::ClearLogLines();
    {
      auto store = KeyValueStore::Open(here.str());
      ASSERT_TRUE(store->IsPersistent()) << Joined(StoreLogLines());
      ASSERT_EQ(StoreLogLines().size(), 1u) << Joined(StoreLogLines());
      EXPECT_NE(StoreLogLines()[0].find("started a fresh store"), std::string::npos) << StoreLogLines()[0];
      // Nothing is taken over, even when the store is a real file with ten readable keys and just
      // its log or index is a link. This differs from the readable damage above.
      EXPECT_EQ(store->Size(), 0u);
      EXPECT_TRUE(store->SetKey("fresh", "start", true));
    }
    EXPECT_FALSE(SetAsideNames(here.path()).empty());
    EXPECT_EQ(ReadAll(target), targetBytes);
    // Journal files beside the target would show that SQLite had opened it through the link, even
    // if its bytes stayed the same.
    for (const char* suffix : {"-wal", "-shm", "-journal"})
      EXPECT_FALSE(fs::exists(target.string() + suffix)) << suffix;
    // symlink_status looks at the name itself and does not follow it.
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(here.store())));
    auto reopened = KeyValueStore::Open(here.str());
    EXPECT_EQ(reopened->GetKey("fresh"), "start");
  }
}

TEST_F(KeyValueStoreTest, AValueLongerThanTheLimitIsDamageOfThatKeyOnly) {
  WriteTenKeys(dir);
  const std::string huge(KeyValueStore::kMaxValueBytes + 1, 'h');
  // One row has a value one byte over the limit, the other a key one byte over it, so the log line
  // is expected to speak of 2 keys. The text is all "h" and can stand in the SQL without escaping.
  RunSql(dir.store(), "INSERT INTO kv VALUES('huge', '" + huge + "'), ('" + huge + "', 'huge key')");
  platform::ClearLogLines();
  {
    auto store = KeyValueStore::Open(dir.str());
    ASSERT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->Size(), 10u);
    EXPECT_EQ(store->GetKey("huge"), "");
    EXPECT_EQ(store->GetKey("k3"), "value 3");
    ASSERT_EQ(StoreLogLines().size(), 1u) << Joined(StoreLogLines());
    EXPECT_NE(StoreLogLines()[0].find("2 keys"), std::string::npos) << StoreLogLines()[0];
    // The other ten keys are sound, so the file stays in use; rows that are too long do not make
    // the whole store damaged.
    EXPECT_TRUE(SetAsideNames(dir.path()).empty());

    // The game can never write such a value itself; the key keeps what it had.
    EXPECT_FALSE(store->SetKey("k3", huge, true));
    EXPECT_EQ(store->GetKey("k3"), "value 3");
    // A value within the limit replaces the overlong row, so the key works again after reopening.
    EXPECT_TRUE(store->SetKey("huge", "small again", true));
  }
  auto reopened = KeyValueStore::Open(dir.str());
  EXPECT_EQ(reopened->GetKey("huge"), "small again");
  EXPECT_EQ(reopened->GetKey("k3"), "value 3");
}

// ---------------------------------------------------------------------------------------------
// The write-ahead log after an unclean close

// The files of a store as a crash leaves them: `count` committed keys that live only in the
// write-ahead log and its index. (A copy taken while the store is open is just that.)
void CopyOpenStore(const TempDir& from, const TempDir& to, int count) {
  auto store = KeyValueStore::Open(from.str());
  for (int i = 1; i <= count; ++i)
    store->SetKey("k" + std::to_string(i), "value " + std::to_string(i) + std::string(300, 'v'), true);
  // The copying happens while `store` is still open. Closing it would move the log into the
  // database and delete it, and the copy would no longer look like a crash.
  for (const char* suffix : {"", "-wal", "-shm"})
    WriteAll(to.store().string() + suffix, ReadAll(from.store().string() + suffix));
}

struct LogDamage {
  const char* name;
  void (*make)(const TempDir& dir);  // damages the copy in `dir`
  bool lost;                          // committed work is lost (else the store is sound)
};

// A log is a 32-byte header followed by frames of 24 + 4096 = 4120 bytes, one for each page
// written. A file of 49,472 bytes gives (49,472 - 32) / 4120 = 12, and an unfinished frame is
// rounded away. The log must exist and have its header, since the subtraction is unsigned.
std::size_t WalFrames(const TempDir& dir) { return (fs::file_size(dir.store().string() + "-wal") - 32) / (24 + 4096); }
// Frames count from 0: frame 0 starts at 32, right behind the header, and frame 3 at 32 + 3 * 4120
// = 12,392.
std::size_t FrameOffset(std::size_t frame) { return 32 + frame * (24 + 4096); }

void FlipWalByte(const TempDir& dir, std::size_t offset) {
  const std::string wal = dir.store().string() + "-wal";
  std::string bytes = ReadAll(wal);
  // XOR flips exactly one bit whatever the byte was, so the damage cannot turn out to be no
  // change.
  bytes[offset] = static_cast<char>(bytes[offset] ^ 0x10);
  WriteAll(wal, bytes);
}

// The order matters: LogDamageTest picks out entries 4 (the header) and 6 (the log removed) by
// their index. A new case belongs at the end, or those two numbers have to change with it.
const LogDamage kLogDamages[] = {
    {"nothing (as after a crash)", [](const TempDir&) {}, false},
    {"an unfinished frame at its end (as after a crash mid-write)",
     [](const TempDir& dir) {
       const std::string wal = dir.store().string() + "-wal";
       std::string bytes = ReadAll(wal);
       // This adds the first frame's header and 1000 of its 4096 bytes. No commit is lost by it,
       // as a frame cut short was never part of a finished commit.
       WriteAll(wal, bytes + bytes.substr(FrameOffset(0), 24 + 1000));
     },
     false},
    {"a flipped bit in a page in the middle",
     [](const TempDir& dir) { FlipWalByte(dir, FrameOffset(WalFrames(dir) / 2) + 24 + 2000); }, true},
    {"a flipped bit in a page in the middle, without its index",
     [](const TempDir& dir) {
       // The offset skips the 24 bytes of the frame's header and lands inside the page. The
       // frame's checksum no longer fits, and SQLite stops replaying at such a frame, so the
       // commits behind it are lost with it.
       FlipWalByte(dir, FrameOffset(WalFrames(dir) / 2) + 24 + 2000);
       fs::remove(dir.store().string() + "-shm");
     },
     true},
    {"a flipped bit in its header", [](const TempDir& dir) { FlipWalByte(dir, 26); }, true},
    {"cut in the middle",
     [](const TempDir& dir) {
       const std::string wal = dir.store().string() + "-wal";
       // The cut falls 100 bytes into the middle frame, so the log ends with a piece of a frame
       // while its index still tells of the full length.
       WriteAll(wal, ReadAll(wal).substr(0, FrameOffset(WalFrames(dir) / 2) + 100));
     },
     true},
    {"removed, its index kept", [](const TempDir& dir) { fs::remove(dir.store().string() + "-wal"); }, true},
};

void PrintTo(const LogDamage& damage, std::ostream* out) { *out << damage.name; }

class LogDamageTest : public KeyValueStoreTest, public ::testing::WithParamInterface<LogDamage> {};

TEST_P(LogDamageTest, LostCommitsAreSaidAndTheLogIsKeptWithTheStore) {
  constexpr int kCommits = 12;
  // The original store lives in a folder of its own, so that `dir` holds nothing but the copied
  // files.
  TempDir live;
  CopyOpenStore(live, dir, kCommits);
  GetParam().make(dir);
  std::map<std::string, std::string> before;
  // Files that the damage removed get no entry, so the size of the map is the number of names
  // expected to be set aside.
  for (const char* suffix : {"", "-wal", "-shm"})
    if (fs::exists(dir.store().string() + suffix)) before[suffix] = ReadAll(dir.store().string() + suffix);
  platform::ClearLogLines();

  auto store = KeyValueStore::Open(dir.str());
  ASSERT_TRUE(store->IsPersistent()) << Joined(StoreLogLines());
  // What is there is always a run of the first commits.
  int kept = 0;
  while (kept < kCommits && !store->GetKey("k" + std::to_string(kept + 1)).empty()) ++kept;
  // `kept` stops at the first missing key. An equal size means that no later commit turned up
  // behind a gap.
  EXPECT_EQ(store->Size(), static_cast<std::size_t>(kept));
  const auto lines = StoreLogLines();
  // After an ordinary crash the log is simply replayed: no commit is missing, nothing is logged,
  // and nothing is set aside.
  if (!GetParam().lost) {
    EXPECT_EQ(kept, kCommits);
    EXPECT_TRUE(lines.empty()) << Joined(lines);
    EXPECT_TRUE(SetAsideNames(dir.path()).empty());
    return;
  }
  EXPECT_LT(kept, kCommits);
  ASSERT_EQ(lines.size(), 1u) << Joined(lines);
  EXPECT_NE(lines[0].find("write-ahead log is damaged"), std::string::npos) << lines[0];
  // The text stops at "key", so it fits one key as well as several.
  EXPECT_NE(lines[0].find("with the " + std::to_string(kept) + " key"), std::string::npos) << lines[0];
  // Without the log, or with its header damaged, there may be no commits left to recognise, so no
  // number is asked for. The cases are told apart by comparing their function pointers.
  if (GetParam().make != kLogDamages[6].make && GetParam().make != kLogDamages[4].make) {
    // The commits still recognisable in the log are counted.
    const std::string lost = "the last " + std::to_string(kCommits - kept) + " commit";
    EXPECT_TRUE(lines[0].find(lost) != std::string::npos || lines[0].find("pages committed") != std::string::npos)
        << lines[0];
  }
  // Kept aside byte for byte: the store, its log and its index.
  const auto aside = SetAsideNames(dir.path());
  ASSERT_EQ(aside.size(), before.size()) << Joined(aside);
  for (const auto& [suffix, bytes] : before)
    EXPECT_EQ(ReadAll(dir.path() / (aside[0] + suffix)), bytes) << suffix;
}

INSTANTIATE_TEST_SUITE_P(Logs, LogDamageTest, ::testing::ValuesIn(kLogDamages),
                         [](const ::testing::TestParamInfo<LogDamage>& info) {
                           std::string name;
                           for (const char* c = info.param.name; *c; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

// On a read-only medium SQLite cannot replay the log itself; the newest commits are in it.
TEST_F(KeyValueStoreTest, AStoreThatCannotBeWrittenIsReadWithItsLog) {
  if (::geteuid() == 0) GTEST_SKIP() << "file permissions do not stop the superuser";
  TempDir live;
  CopyOpenStore(live, dir, 5);
  std::map<std::string, std::string> before;
  for (const char* suffix : {"", "-wal", "-shm"}) {
    // The bytes are read before the permissions change, and the folder is locked last, once
    // nothing more has to be created in it. The TempDir destructor gives the rights back.
    before[suffix] = ReadAll(dir.store().string() + suffix);
    fs::permissions(dir.store().string() + suffix, fs::perms::owner_read);
  }
  fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
  platform::ClearLogLines();
  {
    auto store = KeyValueStore::Open(dir.str());
    // The store does not count as persistent, yet all five keys are there, though their commits
    // were still in the log when the files were copied.
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_EQ(store->Size(), 5u);
    // The value goes on with 300 letters; its first 7 characters are enough to tell which commit
    // it came from.
    EXPECT_EQ(store->GetKey("k5").substr(0, 7), "value 5");
    EXPECT_EQ(StoreLogLines().size(), 1u) << Joined(StoreLogLines());
  }
  for (const auto& [suffix, bytes] : before) EXPECT_EQ(ReadAll(dir.store().string() + suffix), bytes) << suffix;
}

// ---------------------------------------------------------------------------------------------
// Folders that cannot hold a store

struct Unusable {
  const char* name;
  bool needsPermissions;  // relies on file permissions, which do not stop the superuser
  // Returns the data folder to open.
  std::string (*make)(const TempDir& dir);
};

// The first three folders fail for the superuser as well, so they run under any account. The two
// that rely on permissions are skipped for root.
const Unusable kUnusables[] = {
    {"a file where a parent folder should be", false,
     [](const TempDir& dir) {
       WriteAll(dir.path() / "plain-file", "x");
       return (dir.path() / "plain-file" / "fifty-up").string();
     }},
    {"a folder of the kernel's", false, [](const TempDir&) { return std::string("/proc/self"); }},
    {"no folder at all", false, [](const TempDir&) { return std::string(); }},
    {"a read-only folder", true,
     [](const TempDir& dir) {
       fs::create_directory(dir.path() / "locked");
       fs::permissions(dir.path() / "locked", fs::perms::owner_read | fs::perms::owner_exec);
       return (dir.path() / "locked").string();
     }},
    {"a read-only parent folder", true,
     [](const TempDir& dir) {
       fs::create_directory(dir.path() / "locked");
       fs::permissions(dir.path() / "locked", fs::perms::owner_read | fs::perms::owner_exec);
       return (dir.path() / "locked" / "fifty-up").string();
     }},
};

void PrintTo(const Unusable& folder, std::ostream* out) { *out << folder.name; }

class UnusableFolderTest : public KeyValueStoreTest,
                           public ::testing::WithParamInterface<Unusable> {};

TEST_P(UnusableFolderTest, KeepsTheDataInMemory) {
  if (GetParam().needsPermissions && ::geteuid() == 0)
    GTEST_SKIP() << "file permissions do not stop the superuser";
  const std::string folder = GetParam().make(dir);
  auto store = KeyValueStore::Open(folder);
  EXPECT_FALSE(store->IsPersistent());
  EXPECT_EQ(store->FilePath(), "");
  const auto lines = StoreLogLines();
  ASSERT_EQ(lines.size(), 1u) << Joined(lines);
  EXPECT_NE(lines[0].find("in memory"), std::string::npos) << lines[0];

  EXPECT_TRUE(store->SetKey("MusicOn", "NO", true));
  EXPECT_EQ(store->GetKey("MusicOn"), "NO");
  // With no file to write there is nothing that can fail, so saving succeeds and, as the next line
  // checks, adds no second message.
  EXPECT_TRUE(store->Save());
  EXPECT_EQ(StoreLogLines().size(), 1u) << Joined(StoreLogLines());
  // An empty folder would turn this into a path relative to the working directory, which says
  // nothing about the store, so it is left out, as is the kernel's folder.
  if (!folder.empty() && folder != "/proc/self") {
    EXPECT_FALSE(fs::exists(fs::path(folder) / KeyValueStore::kFileName));
  }
}

INSTANTIATE_TEST_SUITE_P(Folders, UnusableFolderTest, ::testing::ValuesIn(kUnusables),
                         [](const ::testing::TestParamInfo<Unusable>& info) {
                           std::string name;
                           for (const char* c = info.param.name; *c; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

TEST_F(KeyValueStoreTest, AStoreThatCannotBeWrittenIsReadAndLeftUntouched) {
  if (::geteuid() == 0) GTEST_SKIP() << "file permissions do not stop the superuser";
  struct Case {
    const char* name;
    bool folderReadOnly;
  };
  for (const Case& c : {Case{"read-only file", false}, Case{"read-only file and folder", true}}) {
    SCOPED_TRACE(c.name);
    TempDir here;
    {
      // The inner scope closes the store, so its contents are complete in the one file before that
      // is made read-only.
      auto store = KeyValueStore::Open(here.str());
      store->SetKey("P1-Name", "ANN", true);
    }
    const std::string bytes = ReadAll(here.store());
    fs::permissions(here.store(), fs::perms::owner_read);
    if (c.folderReadOnly)
      fs::permissions(here.path(), fs::perms::owner_read | fs::perms::owner_exec);
    platform::ClearLogLines();

    auto store = KeyValueStore::Open(here.str());
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_EQ(store->GetKey("P1-Name"), "ANN");
    EXPECT_EQ(StoreLogLines().size(), 1u) << Joined(StoreLogLines());
    // The write is accepted and read back for as long as the store is open, though none of it can
    // reach the file.
    EXPECT_TRUE(store->SetKey("P1-Name", "BOB", true));
    EXPECT_EQ(store->GetKey("P1-Name"), "BOB");
    // Closing normally commits what is pending, so the file is compared after that, when a late
    // write would show.
    store.reset();
    EXPECT_EQ(ReadAll(here.store()), bytes);
    EXPECT_TRUE(SetAsideNames(here.path()).empty());
    EXPECT_EQ(StoreLogLines().size(), 1u) << Joined(StoreLogLines());
  }
}

// ---------------------------------------------------------------------------------------------
// The data folder

TEST(KeyValueStoreDataDirectory, FollowsXdgDataHomeThenHome) {
  struct Case {
    const char* xdgDataHome;  // nullptr: unset
    const char* home;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"/data/me", "/home/me", "/data/me/fifty-up"},
      {"/data/me/", "/home/me", "/data/me/fifty-up"},
      {nullptr, "/home/me", "/home/me/.local/share/fifty-up"},
      {"", "/home/me", "/home/me/.local/share/fifty-up"},
      {"relative/data", "/home/me", "/home/me/.local/share/fifty-up"},  // not absolute: ignored
  };
  // The value is copied into a string because setenv may invalidate the pointer that getenv
  // returned. nullopt keeps an unset variable apart from an empty one, and the two are put back
  // differently at the end.
  auto saved = [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  };
  const auto oldXdg = saved("XDG_DATA_HOME"), oldHome = saved("HOME");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdgDataHome ? c.xdgDataHome : "(unset)");
    if (c.xdgDataHome) ::setenv("XDG_DATA_HOME", c.xdgDataHome, 1);
    else ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", c.home, 1);
    // Both sides are normalised, so a doubled slash, as "/data/me/" could lead to, does not count
    // as a difference. The check is not fatal, so the environment is restored after a failure too.
    EXPECT_EQ(fs::path(platform::DefaultDataDirectory()).lexically_normal(),
              fs::path(c.expected).lexically_normal());
  }
  if (oldXdg) ::setenv("XDG_DATA_HOME", oldXdg->c_str(), 1);
  else ::unsetenv("XDG_DATA_HOME");
  if (oldHome) ::setenv("HOME", oldHome->c_str(), 1);
  else ::unsetenv("HOME");
}

// ---------------------------------------------------------------------------------------------
// Crash safety: a writer process is killed with SIGKILL at random moments, over and over, on
// the same store. After each kill the store must open cleanly and hold every write the writer
// said was done; the write in flight at the kill is either wholly there or wholly absent.

struct WriterOutput {
  std::string text;
  int status = 0;
  std::optional<std::chrono::microseconds> startUp;  // from start to "ready", when it came
};

// When to kill the writer: a moment after it started (it may still be opening the store), or
// a moment after it said it was ready (it is writing).
struct KillAt {
  bool afterReady;
  std::chrono::microseconds delay;
};

// Starts the store_writer tool with its standard output on a pipe, collects what it prints, kills
// it at the chosen moment and returns the text with the exit status. `first` is passed to the tool
// as its second argument; the caller gives the number after the last commit announced so far.
WriterOutput RunWriterUntilKilled(const std::string& folder, long long first, KillAt when) {
  using Clock = std::chrono::steady_clock;
  WriterOutput out;
  int fds[2];
  // Both ends are closed in the writer when it starts, so it does not hold the pipe open by
  // accident. The copy that becomes its standard output does not inherit the flag and stays open.
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe2 failed";
    return out;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  const std::string tool = std::string(FIFTYUP_TEST_TOOL_DIR) + "/store_writer";
  const std::string firstText = std::to_string(first);
  char* argv[] = {const_cast<char*>(tool.c_str()), const_cast<char*>(folder.c_str()),
                  const_cast<char*>(firstText.c_str()), nullptr};
  pid_t pid = 0;
  const Clock::time_point start = Clock::now();
  const int spawnError = ::posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  if (spawnError != 0) {
    ::close(fds[0]);
    ADD_FAILURE() << "cannot start " << tool << ": " << std::strerror(spawnError);
    return out;
  }
  // Read while the writer runs, so that it never waits on a full pipe when it is killed.
  std::optional<Clock::time_point> deadline;
  // For a kill during start-up the moment is known now. Otherwise it stays unset until the writer
  // says "ready", and until then only the limit of 20 seconds applies.
  if (!when.afterReady) deadline = start + when.delay;
  const Clock::time_point giveUp = start + std::chrono::seconds(20);
  char buffer[65536];
  bool killed = false, open = true;
  while (open) {
    const Clock::time_point now = Clock::now();
    if (!killed && (now >= giveUp || (deadline && now >= *deadline))) {
      // Reaching this point without a deadline, or with one beyond the limit, means that the 20
      // seconds ran out, which is a failure and not a planned kill.
      if (!deadline || *deadline > giveUp) ADD_FAILURE() << "the writer never became ready";
      ::kill(pid, SIGKILL);
      // The loop goes on after the kill until the pipe is empty. What the writer printed before it
      // died may still be in there, and a "done" that was missed would make the check too lenient.
      killed = true;
    }
    // Once the writer is killed the end of the pipe is sure to come, so poll may wait without a
    // limit. Before that it wakes up in time for the kill.
    int timeoutMs = -1;
    // Rounded up, since poll counts in whole milliseconds: with 300 microseconds left, rounding
    // down would give 0 and keep the loop spinning until the deadline.
    if (!killed)
      timeoutMs = static_cast<int>(
          std::chrono::ceil<std::chrono::milliseconds>(deadline.value_or(giveUp) - now).count());
    pollfd p{fds[0], POLLIN, 0};
    // Nothing to read yet, or a signal came in between: go round again and look at the clock.
    if (::poll(&p, 1, timeoutMs) <= 0) continue;
    const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
    if (n > 0) {
      out.text.append(buffer, static_cast<std::size_t>(n));
      // The whole text so far is examined, not just the last piece, so it does not matter if
      // "ready" arrives in two reads.
      if (!out.startUp && out.text.rfind("ready\n", 0) == 0) {
        const Clock::time_point ready = Clock::now();
        out.startUp = std::chrono::duration_cast<std::chrono::microseconds>(ready - start);
        if (when.afterReady) deadline = ready + when.delay;
      }
    } else {
      // A read of 0 means that no one holds the writing end any more. This process closed its own
      // copy right after the start, so that happens when the writer ends or closes its output. An
      // interrupted read is tried again.
      open = n < 0 && errno == EINTR;
    }
  }
  ::close(fds[0]);
  if (!killed) ::kill(pid, SIGKILL);  // the writer closed its output: it has failed
  ::waitpid(pid, &out.status, 0);
  return out;
}

// What the store must hold: every key's value as of the last write the writer said was done.
struct Model {
  // Carried from one run to the next, as the runs work on the same store and their writes add up.
  std::map<std::string, std::string> durable;
  // Counts "commit" lines, whether or not a "done" followed. The next run starts numbering after
  // it, so a number that was in flight at a kill is not used again.
  long long commitsAnnounced = 0;
  long long commitsDone = 0;
};

// Checks the reopened store against the model and the output of the killed run, and brings the
// model up to date.
void CheckAfterKill(Model& model, const std::string& output, const KeyValueStore& store) {
  // Writes that were announced but not yet confirmed. A "done" confirms everything collected so
  // far, pending writes included: after "pending a 1", "commit b 2" and "done", both keys are
  // durable. If a key occurs twice, the later value wins.
  std::vector<std::pair<std::string, std::string>> inFlight;
  std::size_t start = 0;
  for (std::size_t end; (end = output.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = output.substr(start, end - start);
    if (line == "ready") continue;
    if (line == "done") {
      for (auto& [key, value] : inFlight) model.durable[key] = value;
      inFlight.clear();
      ++model.commitsDone;
      continue;
    }
    // The key ends at the second space and the rest is the value, which may contain spaces:
    // "commit k a b" gives the key "k" and the value "a b". In a line with no space at all, space1
    // + 1 wraps round to 0, and the second search finds nothing either, so the assertion catches
    // it.
    const std::size_t space1 = line.find(' '), space2 = line.find(' ', space1 + 1);
    ASSERT_NE(space2, std::string::npos) << "unexpected line from the writer: " << line;
    const std::string verb = line.substr(0, space1);
    ASSERT_TRUE(verb == "pending" || verb == "commit") << line;
    inFlight.emplace_back(line.substr(space1 + 1, space2 - space1 - 1), line.substr(space2 + 1));
    if (verb == "commit") ++model.commitsAnnounced;
  }
  // (A line cut off by the kill was never followed by its write.)

  // The transaction in flight: all of it or none of it.
  auto holds = [&](const std::map<std::string, std::string>& expected) {
    // HasKey is asked as well, because a missing key reads as an empty text and would pass for an
    // empty value. With every pair found and the sizes equal, the two sets are the same.
    for (const auto& [key, value] : expected)
      if (!store.HasKey(key) || store.GetKey(key) != value) return false;
    return store.Size() == expected.size();
  };
  std::map<std::string, std::string> withFlight = model.durable;
  for (auto& [key, value] : inFlight) withFlight[key] = value;
  if (holds(model.durable)) return;
  // The commit reached the disk, but the kill came before its "done" was printed. The model takes
  // these writes over, since the next run builds on a store that holds them.
  if (!inFlight.empty() && holds(withFlight)) {
    model.durable = std::move(withFlight);
    return;
  }
  // Neither state fits, so the keys that differ are listed, with their values cut to 30
  // characters.
  for (const auto& [key, value] : model.durable)
    if (store.GetKey(key) != value)
      ADD_FAILURE() << "\"" << key << "\": stored \"" << store.GetKey(key).substr(0, 30)
                    << "...\", acknowledged \"" << value.substr(0, 30) << "...\"";
  ADD_FAILURE() << "the store holds " << store.Size() << " keys, " << model.durable.size()
                << " acknowledged; " << inFlight.size() << " writes were in flight";
}

TEST_F(KeyValueStoreTest, EveryAcknowledgedCommitSurvivesSigkill) {
  int kills = 200;
  if (const char* text = std::getenv("FIFTYUP_STORE_KILLS")) kills = std::atoi(text);
  unsigned seed = 20240611;
  if (const char* text = std::getenv("FIFTYUP_STORE_SEED")) seed = std::strtoul(text, nullptr, 10);
  // A failure shows the seed, so that the same sequence of kill moments can be asked for again
  // through the variable.
  SCOPED_TRACE("FIFTYUP_STORE_SEED=" + std::to_string(seed));
  std::mt19937 random(seed);
  // Mostly while writing; one run in eight while the writer starts and opens (or creates) the
  // store, aimed at the start-up time measured so far.
  std::uniform_int_distribution<int> writing(0, 25000), which(0, 7);
  std::uniform_real_distribution<double> early(0.0, 1.2);
  // A first guess of 3 ms, replaced by the measured time as soon as a run gets as far as "ready".
  // Early kills fall between 0 and 1.2 times this value, here up to 3.6 ms, so some land just
  // after the store was opened.
  std::chrono::microseconds startUp(3000);

  Model model;
  int killedWhileWriting = 0;
  for (int run = 0; run < kills; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const KillAt when =
        which(random) == 0
            ? KillAt{false, std::chrono::microseconds(
                                static_cast<long long>(early(random) * startUp.count()))}
            : KillAt{true, std::chrono::microseconds(writing(random))};
    const WriterOutput out = RunWriterUntilKilled(dir.str(), model.commitsAnnounced + 1, when);
    // A run killed before it was ready has no time to offer, and the last measured one stays.
    if (out.startUp) startUp = *out.startUp;
    // The writer is meant to go on until it is killed. Any other end means that it ran into an
    // error, and its output would say nothing about crashes.
    ASSERT_TRUE(WIFSIGNALED(out.status) && WTERMSIG(out.status) == SIGKILL)
        << "the writer ended by itself (status " << out.status << "): " << out.text.substr(0, 200);
    // The newline in front requires a line before "done", so this counts runs in which at least
    // one commit was finished before the kill.
    if (out.text.find("\ndone\n") != std::string::npos) ++killedWhileWriting;

    platform::ClearLogLines();
    auto store = KeyValueStore::Open(dir.str());
    ASSERT_TRUE(store->IsPersistent()) << Joined(StoreLogLines());
    // A kill is not damage: the log left behind has to be replayed without a word.
    ASSERT_TRUE(StoreLogLines().empty()) << "after the kill:" << Joined(StoreLogLines());
    CheckAfterKill(model, out.text, *store);
    // Later runs build on the same store and would repeat the same failure, so the first one ends
    // the test.
    if (HasFailure()) return;
  }
  EXPECT_TRUE(SetAsideNames(dir.path()).empty());
  // The writer really was killed in the middle of its work, not only at start-up. On a busy
  // machine (sanitizers, parallel tests) start-up takes longer and fewer kills land mid-write,
  // so only a quarter is required.
  EXPECT_GT(killedWhileWriting, kills / 4);
  // More commits than kills, so on average a run confirmed more than one before it was stopped.
  EXPECT_GT(model.commitsDone, kills);
  std::cout << "[          ] " << kills << " kills, " << model.commitsDone
            << " acknowledged commits, " << model.durable.size() << " keys\n";
}

}  // namespace
