#include "platform/KeyValueStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/Log.h"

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
  fs::rename(path, target, ec);
  if (ec) {
    error = ec.message();
    return false;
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
  rc = sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE,
                       nullptr);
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
bool CreateFresh(const std::string& path, std::string& error) {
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
                             kCreateTableSql + "; COMMIT;";
  rc = Exec(db, script.c_str());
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

int ReadAllKeys(sqlite3* db, std::unordered_map<std::string, std::string>& out) {
  Statement select;
  int rc = Prepare(db, "SELECT key, value FROM kv", select);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(select.stmt)) == SQLITE_ROW) {
    auto text = [&](int column) {
      const auto* bytes = static_cast<const char*>(sqlite3_column_blob(select.stmt, column));
      return std::string(bytes ? bytes : "",
                         static_cast<std::size_t>(sqlite3_column_bytes(select.stmt, column)));
    };
    out.insert_or_assign(text(0), text(1));
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string ImmutableFileUri(const std::string& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri + "?immutable=1";
}

// Reads the keys of a store that cannot be opened for writing (a read-only file, or a
// read-only folder where SQLite cannot make the files a write-ahead log needs), so that the
// player's data is there for this run. Nothing is locked, written or created.
bool ReadUnwritableStore(const std::string& path,
                         std::unordered_map<std::string, std::string>& values) {
  int rc = SQLITE_OK;
  Handle handle;
  handle.db = OpenConnection(ImmutableFileUri(path), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, rc);
  if (!handle.db) return false;
  long long applicationId = 0;
  if (QueryInt(handle.db, "PRAGMA application_id", applicationId) != SQLITE_OK ||
      applicationId != kApplicationId)
    return false;
  std::unordered_map<std::string, std::string> loaded;
  if (ReadAllKeys(handle.db, loaded) != SQLITE_OK) return false;
  values = std::move(loaded);
  return true;
}

// The outcome of opening an existing store file.
struct LoadResult {
  int rc = SQLITE_OK;
  std::string problem;  // empty when the store is usable
  bool contentFault = false;
};

LoadResult Fail(sqlite3* db, int rc) { return {rc, ErrorText(db, rc), IsContentFault(rc)}; }
LoadResult Wrong(std::string problem) { return {SQLITE_ERROR, std::move(problem), true}; }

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

  std::string integrity;
  if ((rc = QueryText(db, "PRAGMA integrity_check(1)", integrity)) != SQLITE_OK)
    return Fail(db, rc);
  if (integrity != "ok") return Wrong("integrity check: " + integrity);

  // SQLite opens a file it may not write read-only without saying so; every commit would fail.
  if (sqlite3_db_readonly(db, "main") == 1) return Fail(db, SQLITE_READONLY);

  // Preparing the write statement also checks the table has the key as its unique column.
  if ((rc = Prepare(db, kUpsertSql, connection.upsert)) != SQLITE_OK) return Fail(db, rc);
  if ((rc = Prepare(db, "BEGIN IMMEDIATE", connection.begin)) != SQLITE_OK ||
      (rc = Prepare(db, "COMMIT", connection.commit)) != SQLITE_OK ||
      (rc = Prepare(db, "ROLLBACK", connection.rollback)) != SQLITE_OK)
    return Fail(db, rc);

  std::unordered_map<std::string, std::string> loaded;
  if ((rc = ReadAllKeys(db, loaded)) != SQLITE_OK) return Fail(db, rc);
  // Kept even if the file turns out not to be writable below, so the player's data is still
  // there for this run.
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
  return {};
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
  // A plain read-only connection sees what a running game has committed to its write-ahead
  // log; where that is refused (no -shm file and a folder it cannot create one in), the file
  // is read as it stands on disk.
  int rc = SQLITE_OK;
  Handle handle;
  handle.db = OpenConnection(path, SQLITE_OPEN_READONLY, rc);
  long long applicationId = 0;
  if (handle.db && QueryInt(handle.db, "PRAGMA application_id", applicationId) == SQLITE_OK &&
      applicationId == kApplicationId && ReadAllKeys(handle.db, store->values) == SQLITE_OK)
    return store;
  store->values.clear();
  if (ReadUnwritableStore(path, store->values)) return store;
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
  if (fs::exists(fs::symlink_status(path, ec))) {
    HeldSideFiles held(path);
    auto database = std::make_unique<Database>();
    LoadResult result = fs::is_regular_file(fs::status(path, ec))
                            ? LoadExisting(path, *database, store->values)
                            : Wrong("not a regular file");
    if (result.problem.empty()) {
      store->database = std::move(database);
      return store;
    }
    database.reset();  // closed before its file is moved
    if (!result.contentFault) {
      // The file may be sound: keep whatever can be read from it, and never touch it. (While
      // another copy of the game holds it, a read without locks could see a half-done write.)
      const int code = result.rc & 0xff;
      if (store->values.empty() && code != SQLITE_BUSY && code != SQLITE_LOCKED)
        ReadUnwritableStore(path, store->values);
      Log("KeyValueStore: cannot use " + path + " (" + result.problem + "); it is left " +
          "untouched and the player's data is kept in memory for this run only");
      store->filePath.clear();
      return store;
    }
    std::string error;
    if (!MoveAside(path, held, movedTo, error))
      return inMemory(path + " is unusable (" + result.problem + ") and cannot be moved aside (" +
                      error + ")");
    movedWhy = result.problem;
  }

  std::string error;
  if (!CreateFresh(path, error)) {
    std::string why = "cannot create " + path + " (" + error + ")";
    if (!movedTo.empty()) why += " after moving the unusable store to " + movedTo;
    return inMemory(why);
  }
  auto database = std::make_unique<Database>();
  LoadResult fresh = LoadExisting(path, *database, store->values);
  if (!fresh.problem.empty()) {
    std::string why = "cannot open the fresh store " + path + " (" + fresh.problem + ")";
    if (!movedTo.empty()) why += " after moving the unusable store to " + movedTo;
    return inMemory(why);
  }
  store->database = std::move(database);
  if (!movedTo.empty())
    Log("KeyValueStore: " + path + " was unusable (" + movedWhy + "); kept it as " + movedTo +
        " and started a fresh store");
  return store;
}

KeyValueStore::~KeyValueStore() { Save(); }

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
    if (lastCommitFailed) Log("KeyValueStore: writing " + filePath + " works again");
    lastCommitFailed = false;
    return true;
  }
  // Logged once per run of failures, not once per write.
  if (!lastCommitFailed)
    Log("KeyValueStore: cannot write " + filePath + " (" + error +
        "); the changes are kept and written at the next save");
  lastCommitFailed = true;
  return false;
}

std::string DefaultDataDirectory() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // Relative values are invalid by the XDG rules and must be ignored.
  if (xdg && xdg[0] == '/') return (fs::path(xdg) / "fifty-up").string();
  std::string home;
  if (const char* env = std::getenv("HOME"); env && env[0]) {
    home = env;
  } else if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) {
    home = entry->pw_dir;
  }
  if (home.empty()) return "";
  return (fs::path(home) / ".local" / "share" / "fifty-up").string();
}

}  // namespace platform
