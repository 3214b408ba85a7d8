#pragma once
#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/store/settings_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace bistro {

// Settings kept in an SQLite file. Everything is read into memory at open;
// Flush() writes the keys changed since the last flush in one transaction.
// Closing does not flush: values set after the last flush are lost, the same
// as when the game is killed.
class SqliteStore final : public SettingsStore {
 public:
  // A settings file of this game that is damaged is moved aside (never
  // deleted, its journal with it) and a fresh one is made in its place;
  // `message` then says so in a sentence for the player. Anything that is
  // not recognisably ours (a directory, an unreadable file, another file or
  // another program's database) is refused: null, the file left exactly as
  // it was, and `message` saying why. A symlink is followed. A value that
  // cannot be read counts as never saved and `message` names it; every
  // other key is kept. `message` is one line, empty when all went well.
  static std::unique_ptr<SqliteStore> Open(const std::string& path, std::string& message);

  ~SqliteStore() override;

  void Flush() override;
  std::vector<Entry> Entries() const override { return EntriesOf(values_); }

  const std::string& path() const { return path_; }
  // Transactions this connection has committed, opening included.
  std::size_t commitCount() const { return commitCount_; }
  // Why the last flush failed; empty once a flush succeeds. The keys of a
  // failed flush stay pending for the next one.
  const std::string& lastError() const { return lastError_; }

 protected:
  const Value* Find(std::string_view key) const override;
  void Put(std::string_view key, Value value) override;
  void Remove(std::string_view key) override;

 private:
  struct DbCloser {
    void operator()(sqlite3* db) const;
  };
  struct StmtFinalizer {
    void operator()(sqlite3_stmt* stmt) const;
  };
  using DbPtr = std::unique_ptr<sqlite3, DbCloser>;
  using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

  enum class OpenResult { Ok, Unsound, Failed };

  SqliteStore(std::string path, std::string file) : path_(std::move(path)), file_(std::move(file)) {}
  OpenResult Connect(std::string& why);
  OpenResult Examine(bool& fresh, std::string& why);
  OpenResult ReadRows(ValueMap& loaded, std::string& why);
  OpenResult Prepare(bool fresh, std::string& why);
  static OpenResult Failure(sqlite3* db, int rc, std::string& why);
  static OpenResult Unsound(std::string reason, std::string& why);
  bool WriteDirty(std::string& why);

  std::string path_;
  std::string file_;     // where `path` leads once symlinks are followed
  std::string skipped_;  // the values that could not be read, in words
  ValueMap values_;
  std::set<std::string, std::less<>> dirty_;
  std::size_t commitCount_ = 0;
  std::string lastError_;
  bool ready_ = false;  // the file passed its checks and is ours to write
  // The connection comes first so the statements are finalized before it closes.
  DbPtr db_;
  StmtPtr upsert_;
  StmtPtr delete_;
};

}  // namespace bistro
