#include "platform/store/sqlite_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>
#include <utility>

namespace bistro {
namespace {

namespace fs = std::filesystem;

constexpr int kBusyTimeoutMs = 2000;
constexpr sqlite3_int64 kIntKind = 0;
constexpr sqlite3_int64 kFloatKind = 1;
// How many moved-aside copies we look past before giving up on a free name.
constexpr int kMaxAsideCopies = 1000;

// SQLite's companion files follow the database when it is moved aside: left
// behind, an old journal would be replayed into the fresh database.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

using Query = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

bool AnyExists(const std::string& base) {
  if (Exists(base)) return true;
  for (const char* suffix : kCompanions) {
    if (Exists(base + suffix)) return true;
  }
  return false;
}

// Moves the database and its companions to the first free path.corrupt-<n>.
bool MoveAside(const std::string& path, std::string& movedTo, std::string& why) {
  for (int n = 1; n <= kMaxAsideCopies; ++n) {
    std::string base = path + ".corrupt-" + std::to_string(n);
    if (AnyExists(base)) continue;
    std::error_code ec;
    fs::rename(path, base, ec);
    if (ec) {
      why = ec.message();
      return false;
    }
    for (const char* suffix : kCompanions) {
      if (!Exists(path + suffix)) continue;
      fs::rename(path + suffix, base + suffix, ec);
      if (ec) {
        why = "its " + std::string(suffix + 1) + " file could not be moved: " + ec.message();
        return false;
      }
    }
    movedTo = std::move(base);
    return true;
  }
  why = "every name up to " + path + ".corrupt-" + std::to_string(kMaxAsideCopies) + " is taken";
  return false;
}

bool IsDamage(int rc) {
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_CANTOPEN:
    case SQLITE_FORMAT:
      return true;
    default:
      return false;
  }
}

// An empty file is one SQLite has just made; anything else must start with
// SQLite's header.
bool LooksLikeDatabase(const std::string& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return true;  // missing, or for SQLite to judge
  if (fs::file_size(path, ec) == 0 || ec) return true;
  static constexpr char kHeader[] = "SQLite format 3";  // with its terminating zero
  char header[sizeof kHeader] = {};
  std::ifstream in(path, std::ios::binary);
  in.read(header, sizeof header);
  return in.gcount() == static_cast<std::streamsize>(sizeof header) &&
         std::equal(header, header + sizeof header, kHeader);
}

Query MakeQuery(sqlite3* db, const char* sql) {
  sqlite3_stmt* raw = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  return Query(raw, &sqlite3_finalize);
}

int CountCommit(void* counter) {
  ++*static_cast<std::size_t*>(counter);
  return 0;  // zero lets the commit go ahead
}

}  // namespace

void SqliteStore::DbCloser::operator()(sqlite3* db) const { sqlite3_close(db); }

void SqliteStore::StmtFinalizer::operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }

SqliteStore::OpenResult SqliteStore::Failure(sqlite3* db, int rc, std::string& why) {
  why = sqlite3_errmsg(db);
  return IsDamage(rc) ? OpenResult::Unsound : OpenResult::Failed;
}

SqliteStore::OpenResult SqliteStore::Unsound(std::string reason, std::string& why) {
  why = std::move(reason);
  return OpenResult::Unsound;
}

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& path, std::string& message) {
  message.clear();
  std::unique_ptr<SqliteStore> store(new SqliteStore(path));
  std::string why;
  OpenResult result = store->Connect(why);
  if (result == OpenResult::Ok) return store;
  store.reset();  // the file must be closed before it is moved

  if (result == OpenResult::Failed || !Exists(path)) {
    message = "The settings file " + path + " could not be opened: " + why + ".";
    return nullptr;
  }
  std::string movedTo;
  std::string moveWhy;
  if (!MoveAside(path, movedTo, moveWhy)) {
    message = "The settings file " + path + " cannot be used (" + why +
              ") and could not be moved aside (" + moveWhy + "); it has been left as it is.";
    return nullptr;
  }
  store.reset(new SqliteStore(path));
  std::string freshWhy;
  if (store->Connect(freshWhy) != OpenResult::Ok) {
    message = "The settings file " + path + " could not be used (" + why +
              "), so it has been moved to " + movedTo +
              ", but a fresh one could not be created: " + freshWhy + ".";
    return nullptr;
  }
  message = "The settings file " + path + " could not be used (" + why +
            "), so it has been moved to " + movedTo + " and the game starts with fresh settings.";
  return store;
}

SqliteStore::OpenResult SqliteStore::Connect(std::string& why) {
  // SQLite would tidy up the journal files of a file it cannot read, so
  // anything that is plainly not a database is turned away before SQLite sees it.
  if (!LooksLikeDatabase(path_)) {
    why = "it is not a settings database";
    return OpenResult::Unsound;
  }
  sqlite3* raw = nullptr;
  int rc =
      sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  db_.reset(raw);
  if (rc != SQLITE_OK) {
    why = raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
    return IsDamage(rc) ? OpenResult::Unsound : OpenResult::Failed;
  }
  // Closing would otherwise fold a journal into the file before it has been
  // judged; it is allowed again once the file has proved sound.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  sqlite3_commit_hook(raw, &CountCommit, &commitCount_);
  if (sqlite3_db_readonly(raw, "main") == 1) {
    why = "the file cannot be written";
    return OpenResult::Failed;
  }
  // Nothing is written to the file until it has passed every check, so a
  // file moved aside is exactly what was found.
  bool fresh = false;
  if (OpenResult r = Examine(fresh, why); r != OpenResult::Ok) return r;
  ValueMap loaded;
  if (!fresh) {
    if (OpenResult r = ReadRows(loaded, why); r != OpenResult::Ok) return r;
  }
  if (OpenResult r = Prepare(fresh, why); r != OpenResult::Ok) return r;
  values_ = std::move(loaded);
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  ready_ = true;
  return OpenResult::Ok;
}

SqliteStore::OpenResult SqliteStore::Examine(bool& fresh, std::string& why) {
  sqlite3* db = db_.get();
  {
    Query check = MakeQuery(db, "PRAGMA integrity_check");
    int rc = check ? sqlite3_step(check.get()) : sqlite3_errcode(db);
    if (rc != SQLITE_ROW) return Failure(db, rc, why);
    const unsigned char* verdict = sqlite3_column_text(check.get(), 0);
    std::string text = verdict != nullptr ? reinterpret_cast<const char*>(verdict) : "";
    if (text != "ok") return Unsound("its integrity check failed (" + text + ")", why);
  }

  // Columns of the settings table as (name, primary key position).
  std::vector<std::pair<std::string, int>> columns;
  {
    Query info = MakeQuery(db, "SELECT name, pk FROM pragma_table_info('settings') ORDER BY cid");
    if (!info) return Failure(db, sqlite3_errcode(db), why);
    int rc;
    while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
      const unsigned char* name = sqlite3_column_text(info.get(), 0);
      columns.emplace_back(name != nullptr ? reinterpret_cast<const char*>(name) : "",
                           sqlite3_column_int(info.get(), 1));
    }
    if (rc != SQLITE_DONE) return Failure(db, rc, why);
  }
  if (!columns.empty()) {
    const std::vector<std::pair<std::string, int>> expected = {
        {"key", 1}, {"kind", 0}, {"value", 0}};
    if (columns != expected) return Unsound("its settings table has the wrong columns", why);
    fresh = false;
    return OpenResult::Ok;
  }
  Query count = MakeQuery(db, "SELECT count(*) FROM sqlite_master");
  int rc = count ? sqlite3_step(count.get()) : sqlite3_errcode(db);
  if (rc != SQLITE_ROW) return Failure(db, rc, why);
  if (sqlite3_column_int64(count.get(), 0) != 0)
    return Unsound("it holds other data than settings", why);
  fresh = true;
  return OpenResult::Ok;
}

SqliteStore::OpenResult SqliteStore::ReadRows(ValueMap& loaded, std::string& why) {
  sqlite3* db = db_.get();
  Query rows = MakeQuery(db, "SELECT key, kind, value FROM settings");
  if (!rows) return Failure(db, sqlite3_errcode(db), why);
  sqlite3_stmt* row = rows.get();
  int rc;
  while ((rc = sqlite3_step(row)) == SQLITE_ROW) {
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT) return Unsound("a setting has no name", why);
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    std::string key(text, static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
    const std::string bad = "setting \"" + key + "\" ";
    if (sqlite3_column_type(row, 1) != SQLITE_INTEGER) return Unsound(bad + "has no kind", why);
    sqlite3_int64 kind = sqlite3_column_int64(row, 1);
    int type = sqlite3_column_type(row, 2);
    Value value;
    if (kind == kIntKind) {
      sqlite3_int64 v = sqlite3_column_int64(row, 2);
      if (type != SQLITE_INTEGER || v < INT_MIN || v > INT_MAX) {
        return Unsound(bad + "is not a valid integer", why);
      }
      value = Value{Kind::Int, static_cast<int>(v), 0};
    } else if (kind == kFloatKind) {
      float f;
      if (type == SQLITE_NULL) {
        f = std::numeric_limits<float>::quiet_NaN();  // SQLite stores NaN as NULL
      } else if (type == SQLITE_INTEGER) {
        f = static_cast<float>(sqlite3_column_int64(row, 2));
      } else if (type == SQLITE_FLOAT) {
        double d = sqlite3_column_double(row, 2);
        if (std::isfinite(d) && std::fabs(d) > static_cast<double>(FLT_MAX)) {
          return Unsound(bad + "is out of range", why);
        }
        f = static_cast<float>(d);
      } else {
        return Unsound(bad + "is not a valid number", why);
      }
      value = Value{Kind::Float, 0, f};
    } else {
      return Unsound(bad + "has an unknown kind", why);
    }
    loaded.emplace(std::move(key), value);
  }
  return rc == SQLITE_DONE ? OpenResult::Ok : Failure(db, rc, why);
}

SqliteStore::OpenResult SqliteStore::Prepare(bool fresh, std::string& why) {
  sqlite3* db = db_.get();
  auto exec = [db](const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); };
  const char* setup[] = {
      "PRAGMA journal_mode=WAL",
      "PRAGMA synchronous=NORMAL",
      // Checkpoints happen once, at close, instead of in the middle of play.
      "PRAGMA wal_autocheckpoint=0",
  };
  for (const char* sql : setup) {
    if (int rc = exec(sql); rc != SQLITE_OK) return Failure(db, rc, why);
  }
  if (fresh) {
    if (int rc = exec("CREATE TABLE settings(key TEXT PRIMARY KEY, kind INTEGER, value)");
        rc != SQLITE_OK) {
      return Failure(db, rc, why);
    }
  }
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(
      db,
      "INSERT INTO settings(key, kind, value) VALUES(?1, ?2, ?3) "
      "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
      -1, &raw, nullptr);
  upsert_.reset(raw);
  if (rc != SQLITE_OK) return Failure(db, rc, why);
  rc = sqlite3_prepare_v2(db, "DELETE FROM settings WHERE key = ?1", -1, &raw, nullptr);
  delete_.reset(raw);
  if (rc != SQLITE_OK) return Failure(db, rc, why);
  return OpenResult::Ok;
}

SqliteStore::~SqliteStore() {
  if (ready_)
    sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

const SettingsStore::Value* SqliteStore::Find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

void SqliteStore::Put(std::string_view key, Value value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), value);
  } else {
    it->second = value;
  }
  if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

void SqliteStore::Remove(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

void SqliteStore::Flush() {
  if (dirty_.empty()) return;
  std::string why;
  if (WriteDirty(why)) {
    dirty_.clear();
    lastError_.clear();
    return;
  }
  lastError_ = why;
  std::fprintf(stderr, "Settings could not be saved to %s: %s\n", path_.c_str(), why.c_str());
}

bool SqliteStore::WriteDirty(std::string& why) {
  sqlite3* db = db_.get();
  if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    why = sqlite3_errmsg(db);
    return false;
  }
  auto abandon = [&] {
    why = sqlite3_errmsg(db);
    if (sqlite3_get_autocommit(db) == 0) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  };
  for (const std::string& key : dirty_) {
    auto it = values_.find(key);
    sqlite3_stmt* stmt = it == values_.end() ? delete_.get() : upsert_.get();
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    sqlite3_bind_text64(stmt, 1, key.data(), static_cast<sqlite3_uint64>(key.size()), SQLITE_STATIC,
                        SQLITE_UTF8);
    if (it != values_.end()) {
      const Value& v = it->second;
      sqlite3_bind_int64(stmt, 2, v.kind == Kind::Int ? kIntKind : kFloatKind);
      if (v.kind == Kind::Int) {
        sqlite3_bind_int64(stmt, 3, v.intValue);
      } else {
        sqlite3_bind_double(stmt, 3, static_cast<double>(v.floatValue));
      }
    }
    int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) {
      bool result = abandon();
      sqlite3_reset(stmt);
      return result;
    }
    sqlite3_reset(stmt);
  }
  if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return abandon();
  return true;
}

}  // namespace bistro
