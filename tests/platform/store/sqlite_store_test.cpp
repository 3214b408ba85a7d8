/*
 * Checks the settings store kept in an SQLite file, above all what Open() does with whatever it
 * finds at the path. A sound file is loaded, a damaged one that carries our mark is moved into a
 * ".corrupt-N" folder and replaced, and anything foreign is refused and left alone. The helpers
 * build such files, either through a raw SQLite connection or by writing bytes, and the
 * parameterised tests run one check over each list of them. The remaining tests cover flushing,
 * symlinks, unreadable values and a move aside that was interrupted.
 */
#include "platform/store/sqlite_store.h"

#include "platform/store/save_aside.h"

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
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace bistro {
namespace {

namespace fs = std::filesystem;

// A missing file reads as an empty string, so a caller that must tell the two apart checks for
// existence as well.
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
  // The last connection to close normally copies the journal into the database and deletes it.
  // Switching that off leaves the -wal file on disk, which the journal cases below depend on.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  char* error = nullptr;
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
  std::string text = error != nullptr ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  // Checked after the close, because a failing ASSERT returns at once and would leave the
  // connection open.
  ASSERT_EQ(rc, SQLITE_OK) << text;
}

// Gives each test an empty folder of its own and a database path inside it that does not exist
// yet. The folder goes away with the fixture.
class SqliteStoreTest : public testing::Test {
 protected:
  SqliteStoreTest() {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    // Parameterised tests have slashes in their names, as in "Cases/DamagedSaveTest"; left in,
    // they would turn into nested folders.
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    dir_ = fs::temp_directory_path() / ("bistro-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = (dir_ / "settings.db").string();
  }
  ~SqliteStoreTest() override { fs::remove_all(dir_); }

  // Opens the store and expects no message, so it also asserts that there was nothing to repair or
  // report. ASSERT cannot be used in a function that returns a value, so callers test the pointer
  // themselves.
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
    // Writes "gone" to the file, so that the second flush has to delete a stored row and not
    // merely drop a pending write.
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
    // Three states of "day" meet here: 2 in the file, then 3 and a deletion that are both
    // unflushed. After closing, the 2 is what remains.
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
  // Opening may commit on its own, so the counts below are taken relative to this one.
  std::size_t before = store->commitCount();
  store->Flush();
  EXPECT_EQ(store->commitCount(), before) << "nothing to write, nothing committed";

  // Fifty new keys, one changed to the other kind and one deleted again must all end up in a
  // single commit.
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
  // The name with the umlaut is split in two literals because the c after \xbc would be read as
  // another hex digit. The key with a NUL inside needs its length of 10 spelled out, and it must
  // stay distinct from plain "nul".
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
    // Values start at 1 because a missing key reads as 0.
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
  // Negative zero equals zero under ==, which is why the sign bit is compared separately below.
  // The smallest denormal and infinity would show a loss on the way through the file.
  const std::vector<float> floats = {
      0.0f,    -0.0f,        FLT_MAX, -FLT_MAX,
      FLT_MIN, FLT_TRUE_MIN, 0.1f,    std::numeric_limits<float>::infinity()};
  {
    auto store = OpenClean();
    ASSERT_NE(store, nullptr);
    for (std::size_t i = 0; i < ints.size(); ++i) store->SetInt("i" + std::to_string(i), ints[i]);
    for (std::size_t i = 0; i < floats.size(); ++i)
      store->SetFloat("f" + std::to_string(i), floats[i]);
    // SQLite stores a NaN bound as a double as NULL, so this value needs its own care in the
    // store. It is checked with isnan because NaN does not equal itself.
    store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store->Flush();
  }
  auto store = OpenClean();
  ASSERT_NE(store, nullptr);
  for (std::size_t i = 0; i < ints.size(); ++i) {
    std::string key = "i" + std::to_string(i);
    EXPECT_EQ(store->GetInt(key, 5), ints[i]) << key;
    // No stored value is 5, so getting 5 back means that the key does not exist as this kind.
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
    // The text pointers are valid only until the next step, so the row is copied into a string of
    // its own.
    rows.push_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) + " " +
                   std::to_string(sqlite3_column_int(stmt, 1)) + " " +
                   reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2)));
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  EXPECT_EQ(rows, (std::vector<std::string>{"PlayerZ 1 real", "money 0 integer"}));
}

// Every file in the test's folder with its bytes, to show that nothing was
// touched: not renamed, not changed, and nothing added next to it.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    std::string name = fs::relative(e.path(), dir).string();
    // Links are tested first because is_directory() follows them; a link to a folder would
    // otherwise be listed as a folder.
    if (e.is_symlink()) files[name] = "-> " + fs::read_symlink(e.path()).string();
    else if (e.is_directory()) files[name] = "<dir>";
    else {
      // Size and hash stand in for the bytes, which keeps the output short when two snapshots
      // differ.
      const std::string bytes = ReadFile(e.path());
      files[name] = std::to_string(bytes.size()) + " bytes, hash " + std::to_string(std::hash<std::string>{}(bytes));
    }
  }
  return files;
}

// The application id marks a database as ours. SQLite keeps it at byte 68 of the file header,
// where a later test reads it back.
const std::string kOurMark = "PRAGMA application_id=1651078004;";
// The primary key is part of the expected shape: the cases below that leave it out are not
// accepted as a settings table.
const std::string kOurTable = "CREATE TABLE settings(key TEXT PRIMARY KEY, kind INTEGER, value);";

// Writes a sound save with enough long keys to fill many pages. The store closes when the function
// returns, before the callers start to change the bytes of the file.
void MakeSave(const std::string& path, int keys) {
  std::string message;
  auto store = SqliteStore::Open(path, message);
  ASSERT_NE(store, nullptr) << message;
  for (int i = 0; i < keys; ++i) store->SetInt("a fairly long key number " + std::to_string(i), i);
  store->Flush();
}

// One way to prepare the file at the path before Open() sees it. PrintTo makes a failing test show
// the case's name instead of the raw bytes of the struct.
struct FileCase {
  const char* name;
  void (*make)(const std::string& path);
  friend void PrintTo(const FileCase& c, std::ostream* out) { *out << c.name; }
};

// ---- damaged settings files of ours: moved aside with their journal

void Truncated(const std::string& path) {
  MakeSave(path, 2000);
  ASSERT_GT(fs::file_size(path), 8192u);
  // The first page stays, and with it the header and our mark, but the pages it refers to are
  // gone.
  fs::resize_file(path, 4096);
  WriteFile(path + "-wal", "the journal of a damaged save, kept with it");
}

// Pages overwritten in the middle: the file opens, its integrity check fails.
void ScribbledPages(const std::string& path) {
  MakeSave(path, 2000);
  std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
  // Hits the pages at index 3, 5, 7, 9 and 11. The first write starts at 3 * 4096 + 100 = 12388
  // and ends at 15388, inside its page; the page at index 0 keeps the header and the mark.
  for (std::streamoff page = 3; page < 12; page += 2) {
    f.seekp(page * 4096 + 100);
    f << std::string(3000, '\x01');
  }
}

// Carries our mark but lacks the primary key, so it counts as a damaged save. The same table
// without the mark is refused as foreign further down.
void OursWithWrongColumns(const std::string& path) {
  RawExec(path, (kOurMark + "CREATE TABLE settings(key TEXT, kind INTEGER, value);").c_str());
}

void OursWithoutSettings(const std::string& path) {
  RawExec(path, (kOurMark + "CREATE TABLE scores(name TEXT);").c_str());
}

class DamagedSaveTest : public SqliteStoreTest, public testing::WithParamInterface<FileCase> {};

TEST_P(DamagedSaveTest, IsMovedAsideWholeAndReplaced) {
  GetParam().make(path_);
  // A failed ASSERT inside the helper only leaves the helper, so the test has to stop itself here.
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  const std::string original = ReadFile(path_);
  // Remembered separately, because reading a missing journal gives an empty string and would look
  // like an empty journal.
  const bool hadWal = fs::exists(path_ + "-wal");
  const std::string originalWal = ReadFile(path_ + "-wal");
  const fs::path aside = path_ + ".corrupt-1";

  {
    std::string message;
    auto store = SqliteStore::Open(path_, message);
    ASSERT_NE(store, nullptr) << message;
    EXPECT_NE(message.find(path_), std::string::npos) << message;
    EXPECT_NE(message.find(aside.string()), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    EXPECT_TRUE(store->Entries().empty());
    store->SetInt("money", 30);
    store->Flush();
    EXPECT_EQ(store->lastError(), "");
  }
  // Compared inside EXPECT_TRUE so that a failure does not print the whole binary file. The aside
  // path is a folder, in which the files keep their names.
  EXPECT_TRUE(ReadFile(aside / "settings.db") == original) << "the damaged file is kept byte for byte";
  if (hadWal) {
    EXPECT_TRUE(ReadFile(aside / "settings.db-wal") == originalWal) << "and so is its journal";
  }

  // The second open must be silent: the damage is reported by the open that moves the file, not
  // again afterwards.
  auto store = OpenClean();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("money"), 30);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedSaveTest,
    testing::Values(FileCase{"Truncated", &Truncated}, FileCase{"ScribbledPages", &ScribbledPages},
                    FileCase{"OursWithWrongColumns", &OursWithWrongColumns},
                    FileCase{"OursWithoutSettings", &OursWithoutSettings}),
    [](const testing::TestParamInfo<FileCase>& param) { return std::string(param.param.name); });

TEST_F(SqliteStoreTest, AFailedIntegrityCheckIsSummedUpInOneLine) {
  ScribbledPages(path_);
  std::string message;
  auto store = SqliteStore::Open(path_, message);
  ASSERT_NE(store, nullptr) << message;
  // An integrity check can return many rows of findings, so the message must condense them instead
  // of passing on their line breaks.
  EXPECT_NE(message.find("integrity check found"), std::string::npos) << message;
  EXPECT_EQ(message.find('\n'), std::string::npos) << message;
}

// ---- anything else: refused, and left exactly as it was

void Directory(const std::string& path) { fs::create_directory(path); }

void SceneFile(const std::string& path) { WriteFile(path, R"({"objects": [{"name": "Kitchen"}]})"); }

void Garbage(const std::string& path) { WriteFile(path, std::string(3000, '\x5a') + "not a db"); }

void OtherDatabase(const std::string& path) { RawExec(path, "CREATE TABLE scores(name TEXT);"); }

// Another program's database whose latest writes are still in its journal.
void OtherDatabaseWithJournal(const std::string& path) {
  // With checkpoints off here and at close, the table and its row stay in the -wal file. Looking
  // at the database file alone would miss them.
  RawExec(path,
          "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
          "CREATE TABLE scores(name TEXT); INSERT INTO scores VALUES('Ava');");
  ASSERT_GT(fs::file_size(path + "-wal"), 0u);
}

// Its tables in the file itself, its latest rows still in its journal.
void OtherDatabaseWithTablesAndJournal(const std::string& path) {
  // The truncating checkpoint puts the table into the database file and empties the journal. WAL
  // mode persists, so the row added by the second connection goes to the journal alone.
  RawExec(path, "PRAGMA journal_mode=WAL; CREATE TABLE scores(name TEXT); PRAGMA wal_checkpoint(TRUNCATE);");
  RawExec(path, "PRAGMA wal_autocheckpoint=0; INSERT INTO scores VALUES('Ava');");
  ASSERT_GT(fs::file_size(path + "-wal"), 0u);
}

// Looks like ours inside but says it belongs to someone else.
void OtherProgramsSettings(const std::string& path) {
  // The table matches ours exactly, so the foreign id alone must decide. A file with no id and the
  // same table is accepted in a later test.
  RawExec(path, ("PRAGMA application_id=42;" + kOurTable + "INSERT INTO settings VALUES('money', 0, 5);").c_str());
}

void SettingsTableOfAnotherShape(const std::string& path) {
  RawExec(path, "CREATE TABLE settings(key TEXT, kind INTEGER, value);");
}

// Damaged, but nothing in it says it is ours.
void DamagedUnmarked(const std::string& path) {
  RawExec(path, "CREATE TABLE scores(name TEXT); CREATE TABLE more(x);");
  std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
  // Skips the 100-byte SQLite header, so the file still looks like a database with no mark, while
  // the start of its schema is overwritten.
  f.seekp(100);
  f << std::string(3000, '\x01');
}

// A journal left without its database, by a move aside of an older version
// cut short or by hand: a fresh file would swallow it.
void JournalWithoutDatabase(const std::string& path) {
  OtherDatabaseWithJournal(path);
  // Takes away the database and leaves the -wal file. Nothing exists at the path itself, so Open()
  // has to look at the companion file as well.
  fs::remove(path);
}

class ForeignFileTest : public SqliteStoreTest, public testing::WithParamInterface<FileCase> {};

TEST_P(ForeignFileTest, IsRefusedAndLeftUntouched) {
  GetParam().make(path_);
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  // Taken after the case is built and before Open(), so a journal that was folded in, a rename or
  // a stray new file would show up as a difference.
  const auto before = Snapshot(dir_);
  std::string message;
  EXPECT_EQ(SqliteStore::Open(path_, message), nullptr);
  EXPECT_NE(message.find(path_), std::string::npos) << message;
  EXPECT_NE(message.find("left as it is"), std::string::npos) << message;
  EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  EXPECT_EQ(Snapshot(dir_), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ForeignFileTest,
    testing::Values(FileCase{"Directory", &Directory}, FileCase{"SceneFile", &SceneFile},
                    FileCase{"Garbage", &Garbage}, FileCase{"OtherDatabase", &OtherDatabase},
                    FileCase{"OtherDatabaseWithJournal", &OtherDatabaseWithJournal},
                    FileCase{"OtherDatabaseWithTablesAndJournal", &OtherDatabaseWithTablesAndJournal},
                    FileCase{"OtherProgramsSettings", &OtherProgramsSettings},
                    FileCase{"SettingsTableOfAnotherShape", &SettingsTableOfAnotherShape},
                    FileCase{"DamagedUnmarked", &DamagedUnmarked},
                    FileCase{"JournalWithoutDatabase", &JournalWithoutDatabase}),
    [](const testing::TestParamInfo<FileCase>& param) { return std::string(param.param.name); });

TEST_F(SqliteStoreTest, AFileThatCannotBeReadIsRefusedAndLeftUntouched) {
  // Root can read a file whatever its permission bits say, so the case cannot be set up there.
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
  // A damaged save of ours would be moved aside if it could be read, so this shows that failing to
  // read a file is not taken as damage.
  Truncated(path_);
  fs::permissions(path_, fs::perms::none);
  const auto before = Snapshot(dir_);
  std::string message;
  EXPECT_EQ(SqliteStore::Open(path_, message), nullptr);
  EXPECT_NE(message.find("cannot be read"), std::string::npos) << message;
  fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(Snapshot(dir_), before);
}

// ---- symlinks

TEST_F(SqliteStoreTest, ASymlinkIsFollowedAndStaysASymlink) {
  const fs::path real = dir_ / "real" / "save.db";
  fs::create_directories(real.parent_path());
  {
    std::string message;
    auto store = SqliteStore::Open(real.string(), message);
    ASSERT_NE(store, nullptr) << message;
    store->SetInt("money", 12);
    store->Flush();
  }
  fs::create_symlink(real, path_);
  {
    auto store = OpenClean();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("money"), 12);
    store->SetInt("money", 13);
    store->Flush();
  }
  // Moving or recreating the file at the link's own path would have replaced the link by a plain
  // file. Opening the real path then shows that 13 was written through it.
  EXPECT_TRUE(fs::is_symlink(path_));
  std::string message;
  auto store = SqliteStore::Open(real.string(), message);
  ASSERT_NE(store, nullptr) << message;
  EXPECT_EQ(store->GetInt("money"), 13);
}

TEST_F(SqliteStoreTest, ADamagedSaveBehindASymlinkIsMovedAsideWhereItLies) {
  const fs::path real = dir_ / "real" / "save.db";
  fs::create_directories(real.parent_path());
  Truncated(real.string());
  const std::string original = ReadFile(real);
  fs::create_symlink(real, path_);
  {
    std::string message;
    auto store = SqliteStore::Open(path_, message);
    ASSERT_NE(store, nullptr) << message;
    store->SetInt("money", 30);
    store->Flush();
  }
  EXPECT_TRUE(fs::is_symlink(path_));
  EXPECT_EQ(fs::read_symlink(path_), real);
  // The folder is made next to the real file and takes its name, save.db, not the name of the
  // link.
  EXPECT_TRUE(ReadFile(dir_ / "real" / "save.db.corrupt-1" / "save.db") == original);
  auto store = OpenClean();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("money"), 30);
}

// ---- single values that cannot be read

TEST_F(SqliteStoreTest, AValueThatCannotBeReadCostsOnlyItsOwnKey) {
  struct Case {
    const char* row;
    const char* named;
  };
  // Each row breaks one rule: text where an integer belongs, 5000000000 beyond int, 1e300 beyond
  // float, a blob, two unknown kinds and a NULL key, which SQLite allows in a TEXT primary key.
  // The line break in the last key must be printed as \x0a to keep the message on one line.
  const Case cases[] = {
      {"('money', 0, 'thirty')", "\"money\" is not a valid integer"},
      {"('money', 0, 5000000000)", "\"money\" is not a valid integer"},
      {"('money', 1, 1e300)", "\"money\" is out of range"},
      {"('money', 1, x'00ff')", "\"money\" is not a valid number"},
      {"('money', 7, 30)", "\"money\" has an unknown kind"},
      {"('money', 'int', 30)", "\"money\" has an unknown kind"},
      {"(NULL, 0, 30)", "a value without a name"},
      {"('two\nlines', 0, 'x')", "\"two\\x0alines\" is not a valid integer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    fs::remove(path_);
    RawExec(path_, (kOurMark + kOurTable + "INSERT INTO settings VALUES('day', 0, 4), ('PlayerX', 1, 2.5), " +
                    c.row + ";")
                       .c_str());
    std::string message;
    auto store = SqliteStore::Open(path_, message);
    ASSERT_NE(store, nullptr) << message;
    EXPECT_NE(message.find(c.named), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    EXPECT_EQ(store->GetInt("day"), 4);
    EXPECT_EQ(store->GetFloat("PlayerX"), 2.5f);
    EXPECT_FALSE(store->HasKey("money"));
    // One bad value is no reason to move the file aside; the two sound rows beside it must load.
    EXPECT_FALSE(fs::exists(path_ + ".corrupt-1"));
  }
  // Written again, the key is whole once more.
  {
    // Uses the file left by the last case, where this key holds text marked as an integer. The
    // flush replaces that row, so the next open has nothing to report.
    std::string message;
    auto store = SqliteStore::Open(path_, message);
    ASSERT_NE(store, nullptr);
    store->SetInt("two\nlines", 3);
    store->Flush();
  }
  auto store = OpenClean();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("two\nlines"), 3);
}

TEST_F(SqliteStoreTest, ASaveMadeBeforeTheMarkIsRecognisedByItsTable) {
  RawExec(path_, (kOurTable + "INSERT INTO settings VALUES('money', 0, 77);").c_str());
  {
    auto store = OpenClean();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("money"), 77);
  }
  std::ifstream in(path_, std::ios::binary);
  // Holds the header up to the end of the application id: 68 bytes before it and 4 for the id. The
  // store is closed first, since in WAL mode a change may still be in the journal until then.
  unsigned char header[72] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(header + 68), 4), "bist") << "marked as ours from now on";
}

// ---- moving aside, cut short at every step

TEST_F(SqliteStoreTest, AMoveAsideCutShortAtAnyStepIsFinishedByTheNextOpen) {
  // The header of a settings file of ours, with nothing sound behind it.
  const std::string damaged = std::string("SQLite format 3") + '\0' + std::string(52, '\x01') + "bist" +
                              std::string(4000, '\x01');
  // The damaged bytes put 15 + 1 + 52 = 68 bytes before the mark, so it lies where SQLite keeps
  // the application id. The other two are the companion files SQLite uses in WAL mode.
  const std::map<std::string, std::string> parts = {
      {"settings.db", damaged},
      {"settings.db-wal", "its write-ahead log"},
      {"settings.db-shm", "its index"},
  };
  // Each round starts from a fresh folder and lets the move run a little further before it is cut
  // off. The loop ends when MoveSaveAside() returns true, after that round has been checked too;
  // the limit of 10 stops a move that does not finish.
  for (int step = 0;; ++step) {
    SCOPED_TRACE("stopped after step " + std::to_string(step));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    for (const auto& [name, bytes] : parts) WriteFile(dir_ / name, bytes);
    std::string movedTo, why;
    const bool done = MoveSaveAside(path_, movedTo, why, step);
    // Being cut short by the step limit is not an error, so no reason is given.
    EXPECT_EQ(why, "");

    std::string message;
    auto store = SqliteStore::Open(path_, message);
    ASSERT_NE(store, nullptr) << message;
    store->SetInt("money", 30);
    store->Flush();
    // Closes the store so that the files on disk are settled before they are examined.
    store.reset();

    // Wherever the move stopped, every part ends up together in one place
    // and nothing of the old save is left next to the fresh one.
    const fs::path aside = path_ + ".corrupt-1";
    // The -shm holds no data, only an index SQLite rebuilds from the log
    // whenever it opens the database, as it does to judge it.
    for (const auto& [name, bytes] : parts) {
      if (name.ends_with("-shm")) EXPECT_TRUE(fs::exists(aside / name));
      else EXPECT_TRUE(ReadFile(aside / name) == bytes) << name;
    }
    EXPECT_FALSE(fs::exists(path_ + ".corrupt-1.partial"));
    // A second folder would mean that the next open started a new move instead of finishing the
    // interrupted one.
    EXPECT_FALSE(fs::exists(path_ + ".corrupt-2"));
    EXPECT_NE(ReadFile(path_ + "-wal"), "its write-ahead log");
    auto reopened = OpenClean();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetInt("money"), 30);
    if (done) break;
    ASSERT_LT(step, 10) << "the move never completes";
  }
}

TEST_F(SqliteStoreTest, MovedAsideFilesTakeTheFirstFreeNumber) {
  WriteFile(path_ + ".corrupt-1", "an earlier casualty");
  // Number 2 has no file of its own, but this companion already uses its name, so the number
  // counts as taken and the save goes to 3.
  WriteFile(path_ + ".corrupt-2-wal", "stray companion of an older version");
  Truncated(path_);
  const std::string damaged = ReadFile(path_);

  std::string message;
  auto store = SqliteStore::Open(path_, message);
  ASSERT_NE(store, nullptr) << message;
  EXPECT_NE(message.find(path_ + ".corrupt-3"), std::string::npos) << message;
  EXPECT_EQ(ReadFile(path_ + ".corrupt-1"), "an earlier casualty");
  EXPECT_TRUE(ReadFile(fs::path(path_ + ".corrupt-3") / "settings.db") == damaged);
  EXPECT_FALSE(fs::exists(path_ + ".corrupt-2"));
}

// ---- flushing

TEST_F(SqliteStoreTest, AFailedFlushIsRolledBackAndTheNextOneSucceedsAndSurvivesAReopen) {
  auto store = OpenClean();
  ASSERT_NE(store, nullptr);
  store->SetInt("money", 1);
  store->Flush();
  // Another connection makes the next write of one key fail half way.
  RawExec(path_,
          "CREATE TRIGGER refuse BEFORE INSERT ON settings WHEN NEW.key = 'poison' "
          "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  // The failed flush holds one changed key, one new key and the key that the trigger refuses. None
  // of the three may reach the file.
  store->SetInt("money", 2);
  store->SetInt("day", 3);
  store->SetInt("poison", 4);
  const std::size_t commits = store->commitCount();
  store->Flush();
  EXPECT_NE(store->lastError(), "");
  EXPECT_EQ(store->commitCount(), commits);
  {
    std::string message;
    // What another reader sees: the flush left nothing behind.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    // Joins the whole table into one string, so "money=1" proves both that the old value is back
    // and that "day" was not added.
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT group_concat(key || '=' || value, ' ') FROM (SELECT * FROM settings ORDER BY key)",
                                 -1, &stmt, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "money=1");
    sqlite3_finalize(stmt);
    sqlite3_close(db);
  }
  RawExec(path_, "DROP TRIGGER refuse;");
  // Nothing is set again before this flush, so the three keys must have stayed pending after the
  // failure. Success also clears the last error.
  store->Flush();
  EXPECT_EQ(store->lastError(), "");
  EXPECT_EQ(store->commitCount(), commits + 1);
  store.reset();

  auto reopened = OpenClean();
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->GetInt("money"), 2);
  EXPECT_EQ(reopened->GetInt("day"), 3);
  EXPECT_EQ(reopened->GetInt("poison"), 4);
}

// Open() fails when the parent folder is missing; it names the path in its message and does not
// create the folder.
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
