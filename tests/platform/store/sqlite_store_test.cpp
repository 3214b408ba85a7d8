#include "platform/store/sqlite_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace bistro {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Runs SQL on the file through a connection of its own, as another program
// would; that program's journal is left as it is when it closes.
void RawExec(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  char* error = nullptr;
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
  std::string text = error != nullptr ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << text;
}

class SqliteStoreTest : public testing::Test {
 protected:
  SqliteStoreTest() {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    dir_ = fs::temp_directory_path() / ("bistro-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = (dir_ / "settings.db").string();
  }
  ~SqliteStoreTest() override { fs::remove_all(dir_); }

  std::unique_ptr<SqliteStore> OpenClean() {
    std::string message;
    auto store = SqliteStore::Open(path_, message);
    EXPECT_NE(store, nullptr) << message;
    EXPECT_EQ(message, "");
    return store;
  }

  fs::path dir_;
  std::string path_;
};

TEST_F(SqliteStoreTest, FlushedValuesSurviveReopen) {
  {
    auto store = OpenClean();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->Entries().empty());
    store->SetInt("money", 1234);
    store->SetFloat("PlayerX", 6.25f);
    store->SetInt("gone", 1);
    store->Flush();
    store->DeleteKey("gone");
    store->SetInt("money", 99);
    store->Flush();
  }
  auto store = OpenClean();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("money"), 99);
  EXPECT_EQ(store->GetFloat("PlayerX"), 6.25f);
  EXPECT_FALSE(store->HasKey("gone"));
  EXPECT_EQ(store->Entries().size(), 2u);
}

TEST_F(SqliteStoreTest, ValuesSetAfterTheLastFlushAreLostAtClose) {
  {
    auto store = OpenClean();
    ASSERT_NE(store, nullptr);
    store->SetInt("day", 2);
    store->Flush();
    store->SetInt("day", 3);
    store->SetInt("unsaved", 1);
    store->DeleteKey("day");
    EXPECT_FALSE(store->HasKey("day"));  // reads see unflushed writes at once
  }
  auto store = OpenClean();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("day"), 2);
  EXPECT_FALSE(store->HasKey("unsaved"));
}

TEST_F(SqliteStoreTest, AFlushIsOneTransaction) {
  auto store = OpenClean();
  ASSERT_NE(store, nullptr);
  std::size_t before = store->commitCount();
  store->Flush();
  EXPECT_EQ(store->commitCount(), before) << "nothing to write, nothing committed";

  for (int i = 0; i < 50; ++i) store->SetInt("key" + std::to_string(i), i);
  store->SetFloat("key7", 7.5f);
  store->DeleteKey("key8");
  store->Flush();
  EXPECT_EQ(store->commitCount(), before + 1);
  EXPECT_EQ(store->lastError(), "");

  store->Flush();
  EXPECT_EQ(store->commitCount(), before + 1) << "flushed keys are no longer pending";
}

TEST_F(SqliteStoreTest, KeysAreStoredLiterally) {
  const std::vector<std::string> keys = {
      "it's",
      "\"quoted\"",
      "x'); DROP TABLE settings; --",
      "%_*?",
      "",
      "  spaced  ",
      "k\xc3\xbc"
      "che",
      std::string("nul\0inside", 10),
      "nul",
  };
  {
    auto store = OpenClean();
    ASSERT_NE(store, nullptr);
    for (std::size_t i = 0; i < keys.size(); ++i) store->SetInt(keys[i], static_cast<int>(i) + 1);
    store->Flush();
  }
  auto store = OpenClean();
  ASSERT_NE(store, nullptr);
  ASSERT_EQ(store->Entries().size(), keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(store->GetInt(keys[i]), static_cast<int>(i) + 1) << "key " << i;
  }
}

TEST_F(SqliteStoreTest, KindsAndExtremeValuesSurviveReopen) {
  const std::vector<int> ints = {0, -1, INT_MIN, INT_MAX};
  const std::vector<float> floats = {
      0.0f,    -0.0f,        FLT_MAX, -FLT_MAX,
      FLT_MIN, FLT_TRUE_MIN, 0.1f,    std::numeric_limits<float>::infinity()};
  {
    auto store = OpenClean();
    ASSERT_NE(store, nullptr);
    for (std::size_t i = 0; i < ints.size(); ++i) store->SetInt("i" + std::to_string(i), ints[i]);
    for (std::size_t i = 0; i < floats.size(); ++i)
      store->SetFloat("f" + std::to_string(i), floats[i]);
    store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store->Flush();
  }
  auto store = OpenClean();
  ASSERT_NE(store, nullptr);
  for (std::size_t i = 0; i < ints.size(); ++i) {
    std::string key = "i" + std::to_string(i);
    EXPECT_EQ(store->GetInt(key, 5), ints[i]) << key;
    EXPECT_EQ(store->GetFloat(key, 5.0f), 5.0f) << key;
  }
  for (std::size_t i = 0; i < floats.size(); ++i) {
    std::string key = "f" + std::to_string(i);
    float got = store->GetFloat(key, 5.0f);
    EXPECT_EQ(got, floats[i]) << key;
    EXPECT_EQ(std::signbit(got), std::signbit(floats[i])) << key;
    EXPECT_EQ(store->GetInt(key, 5), 5) << key;
  }
  EXPECT_TRUE(std::isnan(store->GetFloat("nan")));
}

TEST_F(SqliteStoreTest, FileUsesWalAndPlainRows) {
  {
    auto store = OpenClean();
    ASSERT_NE(store, nullptr);
    store->SetInt("money", 30);
    store->SetFloat("PlayerZ", 1.5f);
    store->Flush();
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
  sqlite3_finalize(stmt);
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT key, kind, typeof(value) FROM settings ORDER BY key", -1,
                               &stmt, nullptr),
            SQLITE_OK);
  std::vector<std::string> rows;
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    rows.push_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) + " " +
                   std::to_string(sqlite3_column_int(stmt, 1)) + " " +
                   reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2)));
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  EXPECT_EQ(rows, (std::vector<std::string>{"PlayerZ 1 real", "money 0 integer"}));
}

struct DamageCase {
  const char* name;
  void (*damage)(const std::string& path);
  friend void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }
};

void Garbage(const std::string& path) { WriteFile(path, std::string(3000, '\x5a') + "not a db"); }

void OtherDatabase(const std::string& path) { RawExec(path, "CREATE TABLE scores(name TEXT);"); }

// Another program's database whose latest writes are still in its journal.
void OtherDatabaseWithJournal(const std::string& path) {
  RawExec(path,
          "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
          "CREATE TABLE scores(name TEXT); INSERT INTO scores VALUES('Ava');");
  ASSERT_GT(fs::file_size(path + "-wal"), 0u);
}

void WrongColumns(const std::string& path) {
  RawExec(path, "CREATE TABLE settings(key TEXT, kind INTEGER, value);");
}

void UnknownKind(const std::string& path) {
  RawExec(path,
          "CREATE TABLE settings(key TEXT PRIMARY KEY, kind INTEGER, value);"
          "INSERT INTO settings VALUES('money', 7, 30);");
}

void IntOutOfRange(const std::string& path) {
  RawExec(path,
          "CREATE TABLE settings(key TEXT PRIMARY KEY, kind INTEGER, value);"
          "INSERT INTO settings VALUES('money', 0, 5000000000);");
}

void Truncated(const std::string& path) {
  {
    std::string message;
    auto store = SqliteStore::Open(path, message);
    ASSERT_NE(store, nullptr);
    for (int i = 0; i < 2000; ++i)
      store->SetInt("a fairly long key number " + std::to_string(i), i);
    store->Flush();
  }
  ASSERT_GT(fs::file_size(path), 8192u);
  fs::resize_file(path, 4096);
}

class SqliteDamageTest : public SqliteStoreTest, public testing::WithParamInterface<DamageCase> {};

TEST_P(SqliteDamageTest, DamagedFileIsMovedAsideAndReplaced) {
  GetParam().damage(path_);
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  const std::string original = ReadFile(path_);
  const std::string originalWal = ReadFile(path_ + "-wal");
  const std::string aside = path_ + ".corrupt-1";

  {
    std::string message;
    auto store = SqliteStore::Open(path_, message);
    ASSERT_NE(store, nullptr) << message;
    EXPECT_NE(message.find(path_), std::string::npos) << message;
    EXPECT_NE(message.find(aside), std::string::npos) << message;
    EXPECT_TRUE(store->Entries().empty());
    store->SetInt("money", 30);
    store->Flush();
    EXPECT_EQ(store->lastError(), "");
  }
  EXPECT_TRUE(ReadFile(aside) == original) << "the damaged file is kept byte for byte";
  EXPECT_TRUE(ReadFile(aside + "-wal") == originalWal) << "and so is its journal";

  auto store = OpenClean();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("money"), 30);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SqliteDamageTest,
    testing::Values(DamageCase{"Garbage", &Garbage}, DamageCase{"OtherDatabase", &OtherDatabase},
                    DamageCase{"OtherDatabaseWithJournal", &OtherDatabaseWithJournal},
                    DamageCase{"WrongColumns", &WrongColumns},
                    DamageCase{"UnknownKind", &UnknownKind},
                    DamageCase{"IntOutOfRange", &IntOutOfRange},
                    DamageCase{"Truncated", &Truncated}),
    [](const testing::TestParamInfo<DamageCase>& param) { return std::string(param.param.name); });

TEST_F(SqliteStoreTest, MovedAsideFilesTakeTheFirstFreeNumberWithTheirCompanions) {
  WriteFile(path_ + ".corrupt-1", "an earlier casualty");
  WriteFile(path_ + ".corrupt-2-wal", "stray companion");
  const std::string garbage = "garbage garbage garbage garbage garbage garbage garbage garbage";
  WriteFile(path_, garbage);
  WriteFile(path_ + "-wal", "garbage wal");

  std::string message;
  auto store = SqliteStore::Open(path_, message);
  ASSERT_NE(store, nullptr) << message;
  EXPECT_NE(message.find(path_ + ".corrupt-3"), std::string::npos) << message;
  EXPECT_EQ(ReadFile(path_ + ".corrupt-1"), "an earlier casualty");
  EXPECT_EQ(ReadFile(path_ + ".corrupt-3"), garbage);
  EXPECT_EQ(ReadFile(path_ + ".corrupt-3-wal"), "garbage wal");
  EXPECT_TRUE(fs::exists(path_ + ".corrupt-3"));
  EXPECT_FALSE(fs::exists(path_ + ".corrupt-2"));
}

TEST_F(SqliteStoreTest, NoStoreWhereNoFileCanBeMade) {
  std::string path = (dir_ / "missing-folder" / "settings.db").string();
  std::string message;
  auto store = SqliteStore::Open(path, message);
  EXPECT_EQ(store, nullptr);
  EXPECT_NE(message.find(path), std::string::npos) << message;
  EXPECT_FALSE(fs::exists(dir_ / "missing-folder"));
}

}  // namespace
}  // namespace bistro
