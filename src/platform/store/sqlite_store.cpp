#include "platform/store/sqlite_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <system_error>
#include <utility>

#include "platform/store/save_aside.h"

namespace bistro {
namespace {

namespace fs = std::filesystem;

constexpr int kBusyTimeoutMs = 2000;
constexpr sqlite3_int64 kIntKind = 0;
constexpr sqlite3_int64 kFloatKind = 1;
using Query = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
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

// Every settings file this game makes carries this number in the
// application id of its SQLite header ("bist").
constexpr std::uint32_t kApplicationId = 0x62697374;

// Keys are the game's and may hold anything; messages stay on one line.
std::string Shown(const std::string& key) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (char ch : key) {
    auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20 || c == 0x7f) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xf];
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  return text;
}

// A URI lets SQLite be told to read the file as it stands: no journal is
// replayed or made, no lock file appears next to it.
std::string ReadOnlyUri(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (char ch : fs::absolute(path).string()) {
    auto c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri += ch;
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 0xf];
    }
  }
  return uri + "?mode=ro&immutable=1";
}

// Whether the schema of a database is the settings table and nothing else,
// read without SQLite changing a byte of the file or its companions.
enum class Schema { Settings, Blank, Other, Unreadable };

Schema ReadSchema(const std::string& path, std::string& why) {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(ReadOnlyUri(path).c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(raw, &sqlite3_close);
  if (rc != SQLITE_OK) {
    why = raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
    return Schema::Unreadable;
  }
  sqlite3_stmt* stmt = nullptr;
  rc = sqlite3_prepare_v2(raw, "SELECT type, name, sql FROM sqlite_master ORDER BY name", -1, &stmt, nullptr);
  Query rows(stmt, &sqlite3_finalize);
  if (rc != SQLITE_OK) {
    why = sqlite3_errmsg(raw);
    return Schema::Unreadable;
  }
  std::vector<std::string> names;
  bool settings = false;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    auto text = [stmt](int col) {
      const unsigned char* t = sqlite3_column_text(stmt, col);
      return t != nullptr ? std::string(reinterpret_cast<const char*>(t)) : std::string();
    };
    const std::string type = text(0), name = text(1);
    if (type == "table" && name == "settings" &&
        text(2) == "CREATE TABLE settings(key TEXT PRIMARY KEY, kind INTEGER, value)") {
      settings = true;
    } else if (!(type == "index" && name == "sqlite_autoindex_settings_1")) {
      names.push_back(name);
    }
  }
  if (rc != SQLITE_DONE) {
    why = sqlite3_errmsg(raw);
    return Schema::Unreadable;
  }
  if (!names.empty()) {
    why = "it holds " + Shown(names.front()) + (names.size() > 1 ? " and more" : "");
    return Schema::Other;
  }
  return settings ? Schema::Settings : Schema::Blank;
}

// What the file at a save path is, judged before SQLite opens it for
// writing: only a settings file of ours may ever be moved aside.
enum class Found {
  Nothing,   // no file yet, or an empty one: ours to make
  Ours,      // carries our application id; may be damaged
  Settings,  // made before the id was written, recognised by its one table
  Blank,     // an SQLite database holding nothing
  Foreign,   // anything else: refused and left exactly as it is
};

Found Judge(const std::string& path, std::string& why) {
  std::error_code ec;
  fs::file_status st = fs::status(path, ec);
  if (!fs::exists(st)) return Found::Nothing;
  if (fs::is_directory(st)) {
    why = "is a directory, not a settings file";
    return Found::Foreign;
  }
  if (!fs::is_regular_file(st)) {
    why = "is not a regular file";
    return Found::Foreign;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = std::string("cannot be read: ") + std::strerror(errno);
    return Found::Foreign;
  }
  unsigned char header[100] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  const auto got = static_cast<std::size_t>(in.gcount());
  if (got == 0) return Found::Nothing;
  static constexpr char kMagic[] = "SQLite format 3";  // with its terminating zero
  if (got < sizeof header || std::memcmp(header, kMagic, sizeof kMagic) != 0) {
    why = "is not a settings file (not an SQLite database)";
    return Found::Foreign;
  }
  const std::uint32_t id = std::uint32_t{header[68]} << 24 | std::uint32_t{header[69]} << 16 |
                           std::uint32_t{header[70]} << 8 | std::uint32_t{header[71]};
  if (id == kApplicationId) return Found::Ours;
  if (id != 0) {
    why = "is the database of another program";
    return Found::Foreign;
  }
  std::string schemaWhy;
  switch (ReadSchema(path, schemaWhy)) {
    case Schema::Settings: return Found::Settings;
    case Schema::Blank: {
      // Whatever it holds is still in its write-ahead log, which cannot be
      // read without SQLite writing next to it.
      std::error_code walEc;
      if (fs::file_size(path + "-wal", walEc) == 0 || walEc) return Found::Blank;
      why = "is an SQLite database whose content is all in its write-ahead log, not marked as a settings file";
      return Found::Foreign;
    }
    case Schema::Other:
      why = "is the database of another program (" + schemaWhy + ")";
      return Found::Foreign;
    case Schema::Unreadable: break;
  }
  why = "is an SQLite database that cannot be read (" + OneLine(schemaWhy) +
        ") and is not marked as a settings file";
  return Found::Foreign;
}

// A symlinked save is read and written where the link points; the link
// itself is never renamed or replaced.
std::string Target(const std::string& path) {
  std::error_code ec;
  if (!fs::is_symlink(fs::symlink_status(path, ec))) return path;
  fs::path resolved = fs::canonical(path, ec);
  if (!ec) return resolved.string();
  fs::path link = fs::read_symlink(path, ec);
  if (ec) return path;
  return link.is_absolute() ? link.string() : (fs::path(path).parent_path() / link).string();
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
  const std::string file = Target(path);
  std::string notes;
  auto note = [&notes](const std::string& sentence) { notes += (notes.empty() ? "" : " ") + sentence; };

  std::string movedTo, why;
  if (FinishCutShortMove(file, movedTo, why)) {
    if (!why.empty()) {
      message = "The settings file " + path + " was being moved aside when the game stopped, and the move " +
                "cannot be finished (" + why + "); everything has been left as it is.";
      return nullptr;
    }
    note("The settings file " + path + " was being moved aside when the game stopped; the move has been " +
         "finished into " + movedTo + " and the game starts with fresh settings.");
  }

  Found found = Judge(file, why);
  if (found == Found::Nothing && !Exists(file)) {
    // SQLite would replay a journal lying there into the fresh file, and
    // then delete it: whatever it belongs to, it is not ours to use up. (An
    // empty file with a journal is one of ours killed while being made.)
    for (const char* suffix : {"-wal", "-journal"}) {
      std::error_code ec;
      if (fs::file_size(file + suffix, ec) > 0 && !ec) {
        why = std::string("has no database but its ") + (suffix + 1) + " file " + file + suffix + " is there";
        found = Found::Foreign;
        break;
      }
    }
  }
  if (found == Found::Foreign) {
    message = "The settings file " + path + " " + why + "; it has been left as it is.";
    return nullptr;
  }
  // Only a file of ours, or one we are about to make, may be moved aside.
  const bool ours = found != Found::Blank;

  std::unique_ptr<SqliteStore> store(new SqliteStore(path, file));
  OpenResult result = store->Connect(why);
  if (result == OpenResult::Ok) {
    if (!store->skipped_.empty()) note("The settings file " + path + " has " + store->skipped_ + ".");
    message = notes;
    return store;
  }
  store.reset();  // the file must be closed before it is moved

  if (result == OpenResult::Failed || !Exists(file)) {
    message = "The settings file " + path + " could not be opened: " + why + ".";
    return nullptr;
  }
  if (!ours) {
    message = "The settings file " + path + " is not a settings database (" + why + "); it has been left as it is.";
    return nullptr;
  }
  std::string moveWhy;
  if (!MoveSaveAside(file, movedTo, moveWhy)) {
    message = "The settings file " + path + " cannot be used (" + why +
              ") and could not be moved aside (" + moveWhy + "); it has been left as it is.";
    return nullptr;
  }
  store.reset(new SqliteStore(path, file));
  std::string freshWhy;
  if (store->Connect(freshWhy) != OpenResult::Ok) {
    message = "The settings file " + path + " could not be used (" + why +
              "), so it has been moved to " + movedTo +
              ", but a fresh one could not be created: " + freshWhy + ".";
    return nullptr;
  }
  note("The settings file " + path + " could not be used (" + why +
       "), so it has been moved to " + movedTo + " and the game starts with fresh settings.");
  message = notes;
  return store;
}

SqliteStore::OpenResult SqliteStore::Connect(std::string& why) {
  sqlite3* raw = nullptr;
  int rc =
      sqlite3_open_v2(file_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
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
    // The check lists one problem per row, some of them over several lines.
    Query check = MakeQuery(db, "PRAGMA integrity_check(100)");
    int rc = check ? sqlite3_step(check.get()) : sqlite3_errcode(db);
    if (rc != SQLITE_ROW) return Failure(db, rc, why);
    const unsigned char* verdict = sqlite3_column_text(check.get(), 0);
    std::string first = verdict != nullptr ? reinterpret_cast<const char*>(verdict) : "";
    if (first != "ok") {
      int problems = 1;
      while (sqlite3_step(check.get()) == SQLITE_ROW) ++problems;
      std::string count = problems >= 100 ? "100 or more problems" : problems == 1 ? "1 problem" : std::to_string(problems) + " problems";
      return Unsound("its integrity check found " + count + ", the first: " + OneLine(first), why);
    }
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

// A value that cannot be read costs only its own key: the game takes its
// default, as for a key never written, and every other key is kept.
SqliteStore::OpenResult SqliteStore::ReadRows(ValueMap& loaded, std::string& why) {
  sqlite3* db = db_.get();
  Query rows = MakeQuery(db, "SELECT key, kind, value FROM settings");
  if (!rows) return Failure(db, sqlite3_errcode(db), why);
  sqlite3_stmt* row = rows.get();
  std::vector<std::string> skipped;
  int rc;
  while ((rc = sqlite3_step(row)) == SQLITE_ROW) {
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT) {
      skipped.push_back("a value without a name");
      continue;
    }
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    std::string key(text, static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
    auto skip = [&](const char* what) { skipped.push_back(Shown(key) + " " + what); };
    sqlite3_int64 kind = sqlite3_column_type(row, 1) == SQLITE_INTEGER ? sqlite3_column_int64(row, 1) : -1;
    int type = sqlite3_column_type(row, 2);
    Value value;
    if (kind == kIntKind) {
      sqlite3_int64 v = sqlite3_column_int64(row, 2);
      if (type != SQLITE_INTEGER || v < INT_MIN || v > INT_MAX) {
        skip("is not a valid integer");
        continue;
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
          skip("is out of range");
          continue;
        }
        f = static_cast<float>(d);
      } else {
        skip("is not a valid number");
        continue;
      }
      value = Value{Kind::Float, 0, f};
    } else {
      skip("has an unknown kind");
      continue;
    }
    loaded.emplace(std::move(key), value);
  }
  if (rc != SQLITE_DONE) return Failure(db, rc, why);
  if (!skipped.empty()) {
    std::string list;
    for (std::size_t i = 0; i < skipped.size() && i < 5; ++i) list += (i ? ", " : "") + skipped[i];
    if (skipped.size() > 5) list += " and " + std::to_string(skipped.size() - 5) + " more";
    skipped_ = std::to_string(skipped.size()) + (skipped.size() == 1 ? " value" : " values") +
               " that cannot be read and count as never saved: " + list;
  }
  return OpenResult::Ok;
}

SqliteStore::OpenResult SqliteStore::Prepare(bool fresh, std::string& why) {
  sqlite3* db = db_.get();
  auto exec = [db](const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); };
  // The mark and the table go into the file itself, in one transaction,
  // before it switches to a write-ahead log: from its first byte on, the
  // file says it is ours.
  const std::string mark = "PRAGMA application_id=" + std::to_string(kApplicationId) + ";";
  if (fresh) {
    const std::string sql =
        "BEGIN;" + mark + "CREATE TABLE settings(key TEXT PRIMARY KEY, kind INTEGER, value);COMMIT";
    if (int rc = exec(sql.c_str()); rc != SQLITE_OK) return Failure(db, rc, why);
  } else {
    Query id = MakeQuery(db, "PRAGMA application_id");
    if (!id || sqlite3_step(id.get()) != SQLITE_ROW) return Failure(db, sqlite3_errcode(db), why);
    if (sqlite3_column_int64(id.get(), 0) != sqlite3_int64{kApplicationId}) {
      if (int rc = exec(mark.c_str()); rc != SQLITE_OK) return Failure(db, rc, why);
    }
  }
  const char* setup[] = {
      "PRAGMA journal_mode=WAL",
      "PRAGMA synchronous=NORMAL",
      // Checkpoints happen once, at close, instead of in the middle of play.
      "PRAGMA wal_autocheckpoint=0",
  };
  for (const char* sql : setup) {
    if (int rc = exec(sql); rc != SQLITE_OK) return Failure(db, rc, why);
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
