// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/KeyValueStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/Log.h"
#include "platform/StoreWal.h"

namespace platform {
namespace fs = std::filesystem;

namespace {

// Marks the file as ours ("FiUp"), so a stray SQLite file in the folder is not mistaken for it.
constexpr int kApplicationId = 0x46695570;
constexpr int kSchemaVersion = 1;
// Another copy of the game may hold the write lock for the length of one small transaction.
constexpr int kBusyTimeoutMs = 2000;
constexpr std::size_t kMaxLoggedValueLength = 40;

constexpr const char* kCreateTableSql =
    "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID";
constexpr const char* kUpsertSql =
    "INSERT INTO kv(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";
// Files SQLite keeps beside the database; they belong to it and travel with it.
constexpr const char* kSideFileSuffixes[] = {"-wal", "-shm", "-journal"};
// A fresh store is built under this name plus the process id, then linked into place.
constexpr const char* kCreatingInfix = ".new-";
// While an existing store is being checked, its journal files also carry this name plus the
// process id (see HeldSideFiles).
constexpr const char* kHeldInfix = ".held-";
// The journal files SQLite removes when it finds them unusable.
constexpr const char* kHeldSuffixes[] = {"-wal", "-journal"};

std::string ErrorText(sqlite3* db, int rc) {
  std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return text + " (code " + std::to_string(rc) + ")";
}

// Whether a failure says the file's contents are unusable (as opposed to the disk, the
// permissions or another process being in the way, where the file itself may be sound).
bool IsContentFault(int rc) {
  switch (rc & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
    case SQLITE_ERROR:  // "no such table", "malformed schema" and the like
    case SQLITE_SCHEMA:
    case SQLITE_MISMATCH:
    case SQLITE_CONSTRAINT:
      return true;
    default:
      return false;
  }
}

struct Statement {
  sqlite3_stmt* stmt = nullptr;
  Statement() = default;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { sqlite3_finalize(stmt); }
};

int Prepare(sqlite3* db, const char* sql, Statement& out) {
  return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &out.stmt, nullptr);
}

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Runs a pragma that answers one row and returns its first column as text.
int QueryText(sqlite3* db, const char* sql, std::string& out) {
  Statement st;
  int rc = Prepare(db, sql, st);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(st.stmt);
  if (rc == SQLITE_ROW) {
    const auto* text = sqlite3_column_text(st.stmt, 0);
    out = text ? reinterpret_cast<const char*>(text) : "";
    return SQLITE_OK;
  }
  return rc == SQLITE_DONE ? SQLITE_ERROR : rc;
}

int QueryInt(sqlite3* db, const char* sql, long long& out) {
  std::string text;
  int rc = QueryText(db, sql, text);
  if (rc == SQLITE_OK) out = std::atoll(text.c_str());
  return rc;
}

void SyncDirectory(const fs::path& directory) {
  int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::string LocalTimeStamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

bool AnyExists(const std::string& path) {
  std::error_code ec;
  if (fs::exists(fs::symlink_status(path, ec))) return true;
  for (const char* suffix : kSideFileSuffixes)
    if (fs::exists(fs::symlink_status(path + suffix, ec))) return true;
  return false;
}

// SQLite deletes a journal file it cannot make sense of as soon as it opens the store, before
// we know whether the store itself is sound. So before SQLite sees them, the journal files get
// a second name (a hard link, nothing is copied): if the store proves unusable they are kept
// with it; otherwise the second names are simply dropped again.
class HeldSideFiles {
 public:
  explicit HeldSideFiles(const std::string& path) : path(path) {
    const std::string base = path + kHeldInfix + std::to_string(::getpid());
    for (const char* suffix : kHeldSuffixes) {
      const std::string original = path + suffix, held = base + suffix;
      ::unlink(held.c_str());
      if (::link(original.c_str(), held.c_str()) == 0) links.emplace_back(suffix, held);
    }
  }
  ~HeldSideFiles() { Release(); }
  HeldSideFiles(const HeldSideFiles&) = delete;
  HeldSideFiles& operator=(const HeldSideFiles&) = delete;

  // Drops the second names; the files keep their own names, if SQLite left them.
  void Release() {
    for (const auto& link : links) ::unlink(link.second.c_str());
    links.clear();
  }

  // Renames what SQLite may have deleted to `target` + suffix. Returns false on failure.
  bool MoveTo(const std::string& target, std::string& error) {
    for (auto it = links.begin(); it != links.end(); it = links.erase(it)) {
      const std::string original = path + it->first;
      std::error_code ec;
      // The journal's own name, if it still has it, is then just a second name of the kept file.
      const bool same = fs::equivalent(original, it->second, ec);
      fs::rename(it->second, target + it->first, ec);
      if (ec) {
        error = "cannot move " + original + ": " + ec.message();
        return false;
      }
      if (same) ::unlink(original.c_str());
    }
    return true;
  }

 private:
  std::string path;
  std::vector<std::pair<std::string, std::string>> links;  // suffix, second name
};

// Renames the store and its side files to "<file>.corrupt-<local time>" (plus a counter when
// that name is taken), so nothing is lost and SQLite still finds the side files beside it.
bool MoveAside(const std::string& path, HeldSideFiles& held, std::string& movedTo,
               std::string& error) {
  const std::string base = path + ".corrupt-" + LocalTimeStamp();
  std::string target = base;
  for (int n = 2; AnyExists(target); ++n) target = base + "-" + std::to_string(n);
  std::error_code ec;
  // (Journal files may also be there without their store.)
  if (fs::exists(fs::symlink_status(path, ec))) {
    fs::rename(path, target, ec);
    if (ec) {
      error = ec.message();
      return false;
    }
  }
  if (!held.MoveTo(target, error)) return false;
  for (const char* suffix : kSideFileSuffixes) {
    if (!fs::exists(fs::symlink_status(path + suffix, ec))) continue;
    // A journal file made by SQLite while it looked at the store, after the one it had.
    std::string sideTarget = target + suffix;
    if (fs::exists(fs::symlink_status(sideTarget, ec))) sideTarget = target + ".later" + suffix;
    fs::rename(path + suffix, sideTarget, ec);
    // A side file left behind would be applied to the fresh store; stop rather than risk it.
    if (ec) {
      error = "cannot move " + path + suffix + ": " + ec.message();
      return false;
    }
  }
  SyncDirectory(fs::path(path).parent_path());
  movedTo = target;
  return true;
}

void RemoveCreationFiles(const std::string& path) {
  std::error_code ec;
  fs::remove(path, ec);
  for (const char* suffix : kSideFileSuffixes) fs::remove(path + suffix, ec);
}

// A process killed while building a fresh store leaves its half-built file behind (it never
// held any player data), and one killed while checking the store leaves the second names of
// the journal files; both are removed once their process is gone.
void RemoveAbandonedFiles(const fs::path& directory) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(directory, ec)) {
    const std::string name = entry.path().filename().string();
    std::size_t prefixLength = 0;
    for (const char* infix : {kCreatingInfix, kHeldInfix}) {
      const std::string prefix = std::string(KeyValueStore::kFileName) + infix;
      if (name.compare(0, prefix.size(), prefix) == 0) prefixLength = prefix.size();
    }
    if (prefixLength == 0) continue;
    const char* digits = name.c_str() + prefixLength;
    char* end = nullptr;
    long pid = std::strtol(digits, &end, 10);
    if (end == digits || pid <= 0) continue;
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    fs::remove(entry.path(), ec);
  }
}

sqlite3* OpenConnection(const std::string& path, int flags, int& rc) {
  sqlite3* db = nullptr;
  // A store that is a symbolic link is refused: its journal files would appear beside the
  // link's target, which may be anything (another store, a system file).
  rc = sqlite3_open_v2(path.c_str(), &db,
                       flags | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE | SQLITE_OPEN_NOFOLLOW, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_close_v2(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // The file may have been edited by hand: never let it switch off the safety checks or run
  // functions from its schema.
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  return db;
}

// Builds an empty store under a temporary name and links it into place, so the store file
// either does not exist or is a complete, valid store: a crash here never leaves an empty or
// half-written file that the next start would have to treat as damaged.
// `initial` holds the keys it starts with (what a damaged store still held), written in the
// same transaction, so that the store appears with them or not at all.
bool CreateFresh(const std::string& path, const std::unordered_map<std::string, std::string>& initial,
                 std::string& error) {
  const std::string temp = path + kCreatingInfix + std::to_string(::getpid());
  RemoveCreationFiles(temp);
  int rc = SQLITE_OK;
  sqlite3* db = OpenConnection(temp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, rc);
  if (!db) {
    error = ErrorText(nullptr, rc);
    return false;
  }
  const std::string script = "PRAGMA synchronous = FULL; PRAGMA journal_mode = WAL; BEGIN; "
                             "PRAGMA application_id = " + std::to_string(kApplicationId) +
                             "; PRAGMA user_version = " + std::to_string(kSchemaVersion) + "; " +
                             kCreateTableSql + ";";
  rc = Exec(db, script.c_str());
  if (rc == SQLITE_OK && !initial.empty()) {
    Statement insert;
    rc = Prepare(db, kUpsertSql, insert);
    for (auto it = initial.begin(); rc == SQLITE_OK && it != initial.end(); ++it) {
      sqlite3_bind_text(insert.stmt, 1, it->first.data(), static_cast<int>(it->first.size()), SQLITE_STATIC);
      sqlite3_bind_text(insert.stmt, 2, it->second.data(), static_cast<int>(it->second.size()), SQLITE_STATIC);
      rc = sqlite3_step(insert.stmt) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
      sqlite3_reset(insert.stmt);
    }
  }
  if (rc == SQLITE_OK) rc = Exec(db, "COMMIT");
  if (rc != SQLITE_OK) error = ErrorText(db, rc);
  // Closing the last connection folds the WAL into the file and removes it.
  int closeRc = sqlite3_close_v2(db);
  if (rc == SQLITE_OK && closeRc != SQLITE_OK) {
    rc = closeRc;
    error = ErrorText(nullptr, closeRc);
  }
  if (rc == SQLITE_OK && AnyExists(temp + "-wal")) {
    rc = SQLITE_IOERR;
    error = "the new store's journal was not folded in";
  }
  if (rc == SQLITE_OK) {
    // link() never replaces a store another copy of the game created meanwhile.
    if (::link(temp.c_str(), path.c_str()) != 0 && errno != EEXIST) {
      std::error_code ec;
      fs::rename(temp, path, ec);  // file systems without hard links
      if (ec) {
        rc = SQLITE_CANTOPEN;
        error = ec.message();
      }
    }
  }
  RemoveCreationFiles(temp);
  SyncDirectory(fs::path(path).parent_path());
  return rc == SQLITE_OK;
}

struct Handle {
  sqlite3* db = nullptr;
  Handle() = default;
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() { sqlite3_close_v2(db); }
};

// The open database file with the statements a commit needs. The handle is declared first so
// that it is closed after the statements are finalised.
struct Connection {
  Handle handle;
  Statement upsert, begin, commit, rollback;

  sqlite3* db() const { return handle.db; }

  // Writes the given keys in one transaction; on failure nothing of it is kept on disk.
  bool Commit(const std::unordered_map<std::string, std::string>& values,
              const std::unordered_set<std::string>& keys, std::string& error) {
    int rc = Step(begin.stmt);
    for (auto it = keys.begin(); rc == SQLITE_DONE && it != keys.end(); ++it) {
      const std::string& value = values.at(*it);
      sqlite3_bind_text(upsert.stmt, 1, it->data(), static_cast<int>(it->size()), SQLITE_STATIC);
      sqlite3_bind_text(upsert.stmt, 2, value.data(), static_cast<int>(value.size()),
                        SQLITE_STATIC);
      rc = Step(upsert.stmt);
      sqlite3_clear_bindings(upsert.stmt);
    }
    if (rc == SQLITE_DONE) rc = Step(commit.stmt);
    if (rc == SQLITE_DONE) return true;
    error = ErrorText(db(), rc);
    if (!sqlite3_get_autocommit(db())) Step(rollback.stmt);
    return false;
  }

  static int Step(sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    return rc;
  }
};

// Keys and values longer than this are damage of that key: the game writes nothing near it,
// and every read of a key copies its value.
constexpr std::size_t kMaxEntryBytes = KeyValueStore::kMaxValueBytes;

// Reads every key whose key and value fit in kMaxEntryBytes; the others are left out and named
// in `oversized`.
int ReadAllKeys(sqlite3* db, std::unordered_map<std::string, std::string>& out,
                std::vector<std::string>* oversized = nullptr) {
  Statement select;
  int rc = Prepare(db, "SELECT key, value FROM kv", select);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(select.stmt)) == SQLITE_ROW) {
    auto text = [&](int column, std::size_t limit) {
      const auto* bytes = static_cast<const char*>(sqlite3_column_blob(select.stmt, column));
      const auto size = static_cast<std::size_t>(sqlite3_column_bytes(select.stmt, column));
      return std::string(bytes ? bytes : "", std::min(size, limit));
    };
    if (static_cast<std::size_t>(sqlite3_column_bytes(select.stmt, 0)) > kMaxEntryBytes ||
        static_cast<std::size_t>(sqlite3_column_bytes(select.stmt, 1)) > kMaxEntryBytes) {
      if (oversized) oversized->push_back(text(0, kMaxLoggedValueLength));
      continue;
    }
    out.insert_or_assign(text(0, kMaxEntryBytes), text(1, kMaxEntryBytes));
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Our own schema and nothing else: one table, made by kCreateTableSql. A trigger or view in a
// hand-made store would run on the game's own writes (or reads).
std::string SchemaProblem(sqlite3* db, int& rc) {
  Statement st;
  rc = Prepare(db, "SELECT type, name, sql FROM sqlite_master", st);
  if (rc != SQLITE_OK) return ErrorText(db, rc);
  int objects = 0;
  bool ours = false;
  std::string other;
  while ((rc = sqlite3_step(st.stmt)) == SQLITE_ROW) {
    auto column = [&](int i) {
      const auto* text = sqlite3_column_text(st.stmt, i);
      return std::string(text ? reinterpret_cast<const char*>(text) : "");
    };
    ++objects;
    if (column(0) == "table" && column(1) == "kv" && column(2) == kCreateTableSql) ours = true;
    else if (other.empty()) other = column(0) + " \"" + column(1).substr(0, kMaxLoggedValueLength) + "\"";
  }
  if (rc != SQLITE_DONE) return ErrorText(db, rc);
  rc = SQLITE_OK;
  if (!ours) return "its table is not the store's own";
  if (objects > 1) return "it holds a " + other + " besides the store's table";
  return "";
}

// Reads a whole regular file of at most storewal::kMaxFileBytes without following a symbolic
// link or waiting on a device. A missing file reads as "" (true); anything else that cannot be
// read gives false.
bool ReadSmallFile(const std::string& path, std::string& out) {
  out.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
            static_cast<std::uint64_t>(st.st_size) <= storewal::kMaxFileBytes;
  if (ok) {
    out.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < out.size()) {
      const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    out.resize(done);  // a file that shrank meanwhile
  }
  ::close(fd);
  return ok;
}

// Reads the store's write-ahead log the way SQLite will replay it. The index is read before
// the log: another copy of the game writing meanwhile only ever adds committed frames to the
// log before it counts them in the index. Damage is only reported when two readings agree.
storewal::WalReport InspectLog(const std::string& path) {
  storewal::WalReport report;
  for (int reading = 0; reading < 2; ++reading) {
    std::string shm, wal;
    if (!ReadSmallFile(path + "-shm", shm) || !ReadSmallFile(path + "-wal", wal)) return {};
    report = storewal::Inspect(wal, shm);
    if (!report.Damaged()) break;
  }
  return report;
}

// Reads the keys from a database image in memory: nothing on disk is locked, written or made.
bool ReadImage(std::string image, std::unordered_map<std::string, std::string>& values) {
  if (image.size() < 100) return false;
  // In memory there is no log (the header's journal bytes say "rollback"), and a write version
  // this SQLite does not know (damage) does not stop a reader.
  image[18] = image[19] = 1;
  Handle handle;
  if (sqlite3_open_v2(":memory:", &handle.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
    return false;
  sqlite3_db_config(handle.db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(handle.db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  auto* buffer = static_cast<unsigned char*>(sqlite3_malloc64(image.size()));
  if (!buffer) return false;
  std::memcpy(buffer, image.data(), image.size());
  const auto size = static_cast<sqlite3_int64>(image.size());
  // Frees the buffer itself, also when it fails.
  if (sqlite3_deserialize(handle.db, "main", buffer, size, size,
                          SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) != SQLITE_OK)
    return false;
  long long applicationId = 0, schemaVersion = 0;
  std::string integrity;
  if (QueryInt(handle.db, "PRAGMA application_id", applicationId) != SQLITE_OK ||
      applicationId != kApplicationId ||
      QueryInt(handle.db, "PRAGMA user_version", schemaVersion) != SQLITE_OK ||
      schemaVersion != kSchemaVersion ||
      QueryText(handle.db, "PRAGMA integrity_check(1)", integrity) != SQLITE_OK || integrity != "ok")
    return false;
  std::unordered_map<std::string, std::string> loaded;
  if (ReadAllKeys(handle.db, loaded) != SQLITE_OK) return false;
  values = std::move(loaded);
  return true;
}

// Reads the keys of the store at `path` as SQLite would, its write-ahead log included, without
// SQLite touching the files: for a store that cannot be opened for writing (a read-only file,
// folder or medium) and for what a damaged store still holds.
bool ReadStoreFiles(const std::string& path, std::unordered_map<std::string, std::string>& values) {
  std::string image, wal, shm;
  if (!ReadSmallFile(path, image) || image.empty()) return false;
  std::string withLog = image;
  if (ReadSmallFile(path + "-shm", shm) && ReadSmallFile(path + "-wal", wal)) {
    const storewal::WalReport report = storewal::Inspect(wal, shm);
    if (storewal::Apply(withLog, wal, report) && ReadImage(withLog, values)) return true;
  }
  return ReadImage(image, values);
}

// The outcome of opening an existing store file.
struct LoadResult {
  int rc = SQLITE_OK;
  std::string problem;  // empty when the store is usable
  bool contentFault = false;
  // The damage leaves the store's keys readable (its header, its log, a stray object in its
  // schema): they are carried over into the fresh store.
  bool carryOver = false;
  std::vector<std::string> oversized;  // keys left out for their size
};

LoadResult Fail(sqlite3* db, int rc) {
  LoadResult result;
  result.rc = rc;
  result.problem = ErrorText(db, rc);
  result.contentFault = IsContentFault(rc);
  return result;
}
LoadResult Wrong(std::string problem, bool carryOver = false) {
  LoadResult result;
  result.rc = SQLITE_ERROR;
  result.problem = std::move(problem);
  result.contentFault = true;
  result.carryOver = carryOver;
  return result;
}

// What SQLite would follow or choke on: the store or one of its journal files being a symbolic
// link, a folder or a device, or the store having other names (a hard link to another file).
std::string FileProblem(const std::string& path) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(path, ec);
  if (!fs::exists(status)) return "journal files without their store";
  if (fs::is_symlink(status)) return "it is a symbolic link";
  if (!fs::is_regular_file(status)) return "not a regular file";
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && st.st_nlink > 1) return "it has other names (hard links)";
  for (const char* suffix : kSideFileSuffixes) {
    const fs::file_status side = fs::symlink_status(path + suffix, ec);
    if (fs::exists(side) && !fs::is_regular_file(side))
      return std::string("its ") + suffix + " file is not a regular file";
  }
  return "";
}

// Opens `path` on `connection`, checks it is a sound store of this game and reads every key
// into `values` (left alone when the contents cannot be read in full).
LoadResult LoadExisting(const std::string& path, Connection& connection,
                        std::unordered_map<std::string, std::string>& values) {
  int rc = SQLITE_OK;
  connection.handle.db = OpenConnection(path, SQLITE_OPEN_READWRITE, rc);
  sqlite3* db = connection.db();
  if (!db) return Fail(nullptr, rc);

  // The first read also replays a journal left by a crash.
  long long applicationId = 0, schemaVersion = 0;
  if ((rc = QueryInt(db, "PRAGMA application_id", applicationId)) != SQLITE_OK) return Fail(db, rc);
  if (applicationId != kApplicationId) return Wrong("not a store of this game");
  if ((rc = QueryInt(db, "PRAGMA user_version", schemaVersion)) != SQLITE_OK) return Fail(db, rc);
  if (schemaVersion != kSchemaVersion)
    return Wrong("unknown store version " + std::to_string(schemaVersion));
  const std::string schema = SchemaProblem(db, rc);
  if (rc != SQLITE_OK) return Fail(db, rc);
  if (!schema.empty()) return Wrong(schema, schema.find("besides") != std::string::npos);

  std::string integrity;
  if ((rc = QueryText(db, "PRAGMA integrity_check(1)", integrity)) != SQLITE_OK)
    return Fail(db, rc);
  if (integrity != "ok") return Wrong("integrity check: " + integrity);

  // SQLite opens a file read-only without saying so when it may not write it, and also when
  // the file's header asks for a later SQLite to write it (one flipped bit does that). Every
  // commit would fail. The first is someone's choice and left alone; where both the file and
  // its folder can be written, it is damage.
  if (sqlite3_db_readonly(db, "main") == 1) {
    const std::string folder = fs::path(path).parent_path().string();
    if (::access(path.c_str(), W_OK) == 0 && ::access(folder.c_str(), W_OK) == 0)
      return Wrong("SQLite opens it read-only: its header is damaged", true);
    return Fail(db, SQLITE_READONLY);
  }

  // Preparing the write statement also checks the table has the key as its unique column.
  if ((rc = Prepare(db, kUpsertSql, connection.upsert)) != SQLITE_OK) return Fail(db, rc);
  if ((rc = Prepare(db, "BEGIN IMMEDIATE", connection.begin)) != SQLITE_OK ||
      (rc = Prepare(db, "COMMIT", connection.commit)) != SQLITE_OK ||
      (rc = Prepare(db, "ROLLBACK", connection.rollback)) != SQLITE_OK)
    return Fail(db, rc);

  std::unordered_map<std::string, std::string> loaded;
  LoadResult result;
  if ((rc = ReadAllKeys(db, loaded, &result.oversized)) != SQLITE_OK) return Fail(db, rc);
  values = std::move(loaded);

  // WAL: a commit is one append and one fsync of the journal (synchronous = FULL makes it
  // durable against power loss, not only against a crash of the game).
  std::string journalMode;
  if ((rc = QueryText(db, "PRAGMA journal_mode = WAL", journalMode)) != SQLITE_OK)
    return Fail(db, rc);
  if (journalMode != "wal")
    Log("KeyValueStore: " + path + " cannot use write-ahead logging (journal mode " +
        journalMode + "); commits stay durable but are slower");
  if ((rc = Exec(db, "PRAGMA synchronous = FULL")) != SQLITE_OK) return Fail(db, rc);
  return result;
}

void LogOversized(const std::string& path, const std::vector<std::string>& keys) {
  if (keys.empty()) return;
  std::string names;
  for (std::size_t i = 0; i < keys.size() && i < 3; ++i) names += (i ? ", \"" : "\"") + keys[i] + "\"";
  if (keys.size() > 3) names += ", ...";
  Log("KeyValueStore: " + std::to_string(keys.size()) + (keys.size() == 1 ? " key" : " keys") + " in " + path +
      " (" + names + ") " + (keys.size() == 1 ? "holds" : "hold") + " more than " +
      std::to_string(kMaxEntryBytes) + " bytes, which the game never writes; " +
      (keys.size() == 1 ? "it reads" : "they read") + " as missing and stay in the file until written again");
}

}  // namespace

struct KeyValueStore::Database : Connection {};

std::unique_ptr<KeyValueStore> KeyValueStore::OpenInMemory() {
  return std::unique_ptr<KeyValueStore>(new KeyValueStore());
}

std::unique_ptr<KeyValueStore> KeyValueStore::OpenReadOnly(const std::string& directory) {
  const std::string path = (fs::path(directory) / kFileName).string();
  std::error_code ec;
  if (directory.empty() || !fs::is_regular_file(fs::status(path, ec))) return nullptr;
  std::unique_ptr<KeyValueStore> store(new KeyValueStore());
  // Read as SQLite would read it, the write-ahead log of a running game included, without
  // SQLite opening (and so locking or adding to) the files.
  if (ReadStoreFiles(path, store->values)) return store;
  return nullptr;
}

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::string& directory) {
  auto inMemory = [](const std::string& why) {
    Log("KeyValueStore: " + why + "; keeping the player's data in memory for this run only");
    return OpenInMemory();
  };
  if (directory.empty()) return inMemory("no data folder is known");
  std::error_code ec;
  fs::create_directories(directory, ec);
  if (ec) return inMemory("cannot create the data folder " + directory + " (" + ec.message() + ")");

  const std::string path = (fs::path(directory) / kFileName).string();
  RemoveAbandonedFiles(directory);
  std::unique_ptr<KeyValueStore> store(new KeyValueStore());
  store->filePath = path;

  std::string movedTo, movedWhy;
  std::unordered_map<std::string, std::string> carried;
  bool carriedOver = false;
  // Journal files without their store belong to no store of ours: SQLite would replay them
  // into the fresh one.
  if (AnyExists(path)) {
    HeldSideFiles held(path);
    auto database = std::make_unique<Database>();
    LoadResult result;
    // The files are looked at before SQLite opens them: it would follow a link, and it drops
    // what follows damage in the log (and removes the log's index) as soon as it reads.
    if (std::string problem = FileProblem(path); !problem.empty()) {
      result = Wrong(problem);
    } else if (const storewal::WalReport wal = InspectLog(path); wal.Damaged()) {
      result = Wrong("its write-ahead log is damaged: " + wal.Describe() + " and is lost", true);
    } else {
      result = LoadExisting(path, *database, store->values);
    }
    if (result.problem.empty()) {
      store->database = std::move(database);
      LogOversized(path, result.oversized);
      return store;
    }
    database.reset();  // closed before its file is moved
    if (!result.contentFault) {
      // The file may be sound: keep whatever can be read from it, and never touch it. (While
      // another copy of the game holds it, a read without locks could see a half-done write.)
      const int code = result.rc & 0xff;
      if (store->values.empty() && code != SQLITE_BUSY && code != SQLITE_LOCKED)
        ReadStoreFiles(path, store->values);
      Log("KeyValueStore: cannot use " + path + " (" + result.problem + "); it is left " +
          "untouched and the player's data is kept in memory for this run only");
      store->filePath.clear();
      return store;
    }
    store->values.clear();
    if (result.carryOver) carriedOver = ReadStoreFiles(path, carried);
    std::string error;
    if (!MoveAside(path, held, movedTo, error)) {
      // Nothing on disk can be trusted or replaced: what could be read is this run's data.
      store->values = std::move(carried);
      store->filePath.clear();
      return inMemory(path + " is unusable (" + result.problem + ") and cannot be moved aside (" +
                      error + ")");
    }
    movedWhy = result.problem;
  }

  auto carriedNote = [&] {
    if (!carriedOver) return std::string();
    return carried.size() == 1 ? std::string(", with the 1 key it still held")
                               : ", with the " + std::to_string(carried.size()) + " keys it still held";
  };
  std::string error;
  if (!CreateFresh(path, carried, error)) {
    std::string why = "cannot create " + path + " (" + error + ")";
    if (!movedTo.empty()) why += " after moving the unusable store to " + movedTo;
    auto fallback = inMemory(why);
    fallback->values = std::move(carried);
    return fallback;
  }
  auto database = std::make_unique<Database>();
  LoadResult fresh = LoadExisting(path, *database, store->values);
  if (!fresh.problem.empty()) {
    std::string why = "cannot open the fresh store " + path + " (" + fresh.problem + ")";
    if (!movedTo.empty()) why += " after moving the unusable store to " + movedTo;
    auto fallback = inMemory(why);
    fallback->values = std::move(carried);
    return fallback;
  }
  store->database = std::move(database);
  if (!movedTo.empty())
    Log("KeyValueStore: " + path + " was unusable (" + movedWhy + "); kept it as " + movedTo +
        " and started a fresh store" + carriedNote());
  return store;
}

KeyValueStore::~KeyValueStore() {
  if (Save() || pending.empty()) return;
  Log("KeyValueStore: " + std::to_string(pending.size()) +
      (pending.size() == 1 ? " change" : " changes") + " could not be written to " + filePath +
      " before closing it and " + (pending.size() == 1 ? "is" : "are") + " lost");
}

std::string KeyValueStore::GetKey(const std::string& key) const {
  auto it = values.find(key);
  return it == values.end() ? std::string() : it->second;
}

bool KeyValueStore::HasKey(const std::string& key) const { return values.count(key) != 0; }

int KeyValueStore::GetInt(const std::string& key, int fallback, int minValue, int maxValue) const {
  auto it = values.find(key);
  if (it == values.end() || it->second.empty()) return fallback;
  const std::string& text = it->second;
  long long number = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (ec == std::errc() && end == text.data() + text.size() && number >= minValue &&
      number <= maxValue)
    return static_cast<int>(number);
  if (reportedBadNumbers.insert(key).second) {
    std::string shown = text.substr(0, kMaxLoggedValueLength);
    if (shown.size() < text.size()) shown += "...";
    Log("KeyValueStore: \"" + key + "\" holds \"" + shown + "\", not a whole number from " +
        std::to_string(minValue) + " to " + std::to_string(maxValue) + "; reading it as " +
        std::to_string(fallback));
  }
  return fallback;
}

int KeyValueStore::GetInt16(const std::string& key, int fallback) const {
  return GetInt(key, fallback, INT16_MIN, INT16_MAX);
}

bool KeyValueStore::SetKey(const std::string& key, const std::string& value, bool commit) {
  if (key.size() > kMaxValueBytes || value.size() > kMaxValueBytes) {
    // A store holding it would be damaged at the next start; nothing the game writes is as big.
    if (reportedOversized.insert(key.substr(0, kMaxLoggedValueLength)).second)
      Log("KeyValueStore: not storing \"" + key.substr(0, kMaxLoggedValueLength) + "\": " +
          std::to_string(key.size() + value.size()) + " bytes, more than " +
          std::to_string(kMaxValueBytes) + " a key or value may have");
    return false;
  }
  values.insert_or_assign(key, value);
  if (!database) return true;
  pending.insert(key);
  return commit ? Save() : true;
}

bool KeyValueStore::SetInt(const std::string& key, int value, bool commit) {
  return SetKey(key, std::to_string(value), commit);
}

bool KeyValueStore::Save() {
  if (!database || pending.empty()) return true;
  std::string error;
  if (database->Commit(values, pending, error)) {
    pending.clear();
    ++commits;
    if (lastCommitFailed && !reportedRecovery) {
      Log("KeyValueStore: writing " + filePath + " works again");
      reportedRecovery = true;
    }
    lastCommitFailed = false;
    return true;
  }
  // One line when writing first fails and one when it first works again: a disk that is full
  // on and off would otherwise fill the log. Nothing is lost meanwhile: the changes stay pending.
  if (!reportedFailure)
    Log("KeyValueStore: cannot write " + filePath + " (" + error +
        "); the changes are kept and written at the next save");
  reportedFailure = true;
  lastCommitFailed = true;
  return false;
}

std::string KeyValueStore::DirectoryProblem(const std::string& directory) {
  if (directory.empty()) return "no folder is named";
  std::error_code ec;
  fs::create_directories(directory, ec);
  if (ec) return "cannot make the folder (" + ec.message() + ")";
  if (!fs::is_directory(directory, ec)) return "not a folder";
  // SQLite refuses longer paths; the longest name the store's files can get must fit.
  const fs::path longest = fs::absolute(fs::path(directory) / kFileName, ec).string() +
                           ".corrupt-YYYYMMDD-HHMMSS-999.later-journal";
  if (ec || longest.string().size() > kMaxPathBytes) return "its name is too long";
  // Named like a fresh store being built, so that a run killed here leaves nothing for good.
  const std::string probe =
      (fs::path(directory) / kFileName).string() + kCreatingInfix + std::to_string(::getpid()) + "-probe";
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd >= 0) {
    ::close(fd);
    ::unlink(probe.c_str());
    return "";
  }
  const int error = errno;
  // A store on a read-only medium is still read (and the run's changes kept in memory).
  if (fs::is_regular_file(fs::symlink_status(fs::path(directory) / kFileName, ec))) return "";
  return std::string("nothing can be written there (") + std::strerror(error) + ")";
}

std::string DefaultDataDirectory() { return UserFolder("XDG_DATA_HOME", ".local/share"); }

}  // namespace platform
