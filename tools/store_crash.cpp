// Kills a program that writes the settings store at random moments and
// checks after each kill that the file is sound and holds the last values
// it committed. README.md, "Save file", describes the two forms.
//
//   bistro_store_crash write FILE                 keep flushing until killed
//   bistro_store_crash test FILE --kills N [--seed S]
#include <signal.h>
#include <sqlite3.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "platform/store/sqlite_store.h"

namespace {

using bistro::SqliteStore;

constexpr int kSlots = 16;

std::string Slot(long long i) { return "slot" + std::to_string(i % kSlots); }

// Every flush writes one counter value into three keys at once; a flush
// that is only partly in the file shows as keys that disagree.
int Write(const std::string& file) {
  std::string message;
  std::unique_ptr<SqliteStore> store = SqliteStore::Open(file, message);
  if (!store) {
    std::fprintf(stderr, "write: %s\n", message.c_str());
    return 2;
  }
  for (long long i = store->GetInt("counter") + 1;; ++i) {
    store->SetInt("counter", static_cast<int>(i));
    store->SetInt(Slot(i), static_cast<int>(i));
    store->SetFloat("half", static_cast<float>(i) / 2);
    store->Flush();
    if (!store->lastError().empty()) return 3;
    // Only what has been committed is reported.
    std::printf("%lld\n", i);
    std::fflush(stdout);
  }
}

bool IntegrityOk(const std::string& file, std::string& why) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    why = sqlite3_errmsg(db);
    sqlite3_close(db);
    return false;
  }
  sqlite3_stmt* stmt = nullptr;
  bool ok = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW;
  const unsigned char* text = ok ? sqlite3_column_text(stmt, 0) : nullptr;
  why = text != nullptr ? reinterpret_cast<const char*>(text) : sqlite3_errmsg(db);
  ok = ok && why == "ok";
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return ok;
}

// The values of the last report must be there, and every flush whole.
bool ValuesOk(const std::string& file, long long reported, long long& counter, std::string& why) {
  std::string message;
  std::unique_ptr<SqliteStore> store = SqliteStore::Open(file, message);
  if (!store || !message.empty()) {
    why = message;
    return false;
  }
  counter = store->GetInt("counter");
  if (counter < reported) {
    why = "counter " + std::to_string(counter) + " behind the committed " + std::to_string(reported);
    return false;
  }
  if (counter > 0 && store->GetFloat("half") != static_cast<float>(counter) / 2) {
    why = "half does not match counter " + std::to_string(counter);
    return false;
  }
  for (long long i = counter; i > 0 && i > counter - kSlots; --i) {
    if (store->GetInt(Slot(i), -1) != i) {
      why = Slot(i) + " is not " + std::to_string(i) + " with counter " + std::to_string(counter);
      return false;
    }
  }
  return true;
}

int Test(const char* self, const std::string& file, int kills, unsigned seed) {
  std::filesystem::remove(file);
  for (const char* suffix : {"-wal", "-shm", "-journal"}) std::filesystem::remove(file + suffix);
  std::mt19937 random(seed);
  long long reported = 0, counter = 0;
  int corrupt = 0, lost = 0;
  for (int k = 0; k < kills; ++k) {
    int out[2];
    if (pipe(out) != 0) return 1;
    pid_t child = fork();
    if (child == 0) {
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      close(out[1]);
      execl(self, self, "write", file.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    FILE* lines = fdopen(out[0], "r");
    // A random number of reported commits, then a random stretch of work,
    // then the kill: it lands anywhere in a flush.
    const int wanted = std::uniform_int_distribution<int>(1, 30)(random);
    const int spin = std::uniform_int_distribution<int>(0, 400000)(random);
    char line[64];
    for (int got = 0; got < wanted && std::fgets(line, sizeof line, lines); ++got) reported = std::atoll(line);
    volatile unsigned sink = 0;
    for (int i = 0; i < spin; ++i) sink = sink + static_cast<unsigned>(i);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // What was printed before the kill was committed too.
    while (std::fgets(line, sizeof line, lines)) reported = std::atoll(line);
    std::fclose(lines);
    if (!WIFSIGNALED(status)) {
      std::fprintf(stderr, "kill %d: the writer ended by itself (status %d)\n", k + 1, status);
      return 1;
    }
    std::string why;
    if (!IntegrityOk(file, why)) {
      ++corrupt;
      std::fprintf(stderr, "kill %d: integrity check: %s\n", k + 1, why.c_str());
      break;
    }
    if (!ValuesOk(file, reported, counter, why)) {
      ++lost;
      std::fprintf(stderr, "kill %d: %s\n", k + 1, why.c_str());
      break;
    }
  }
  std::printf("%d kills, %d corrupt, %d lost; %lld flushes committed (seed %u)\n", kills, corrupt, lost, counter,
              seed);
  return corrupt + lost == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "write") == 0) return Write(argv[2]);
  if (argc >= 3 && std::strcmp(argv[1], "test") == 0) {
    int kills = 20;
    unsigned seed = 1;
    for (int i = 3; i + 1 < argc; i += 2) {
      if (std::strcmp(argv[i], "--kills") == 0) kills = std::atoi(argv[i + 1]);
      else if (std::strcmp(argv[i], "--seed") == 0) seed = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
    }
    return Test(argv[0], argv[2], kills, seed);
  }
  std::fprintf(stderr, "usage: %s write FILE | test FILE [--kills N] [--seed S]\n", argv[0]);
  return 2;
}
