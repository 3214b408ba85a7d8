/*
 * Moves a database and its companions into a numbered folder by renames alone, so a stop between
 * two steps can be picked up later. MoveSaveAside claims a free number by making the partial
 * folder, MoveInto fills it and Seal gives it its final name; FinishCutShortMove finds such a
 * folder and runs the last two again. Progress is recorded nowhere but in the names on disk.
 */
#include "platform/store/save_aside.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace bistro {
namespace {

namespace fs = std::filesystem;

// How many moved-aside copies we look past before giving up on a free name.
constexpr int kMaxAsideCopies = 1000;
constexpr const char* kPartial = ".partial";
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

bool Exists(const fs::path& p) {
  std::error_code ec;
  // The link itself is looked at, not its target, so a dangling symlink still counts as present.
  return fs::exists(fs::symlink_status(p, ec));
}

// Earlier versions moved the companions next to the copy: base-wal.
bool NameTaken(const std::string& base) {
  if (Exists(base) || Exists(base + kPartial)) return true;
  for (const char* suffix : kCompanions)
    if (Exists(base + suffix)) return true;
  return false;
}

// The database goes last, so that while any part of it is still in place
// the folder says where the rest went.
std::vector<std::string> Parts(const std::string& path) {
  std::vector<std::string> parts;
  for (const char* suffix : kCompanions) parts.push_back(path + suffix);
  parts.push_back(path);
  return parts;
}

bool MoveInto(const std::string& path, const fs::path& folder, int& budget, std::string& why) {
  for (const std::string& part : Parts(path)) {
    // A part moved by an earlier run is gone from here, which lets a resumed move start from the
    // top.
    if (!Exists(part)) continue;
    // Stops with why left empty. With stopAfter 2, making the folder takes one step and the first
    // part the other, so the next step is refused; a negative budget counts away from zero.
    if (budget-- == 0) return false;
    const fs::path to = folder / fs::path(part).filename();
    std::error_code ec;
    // A rename may replace an existing file, so an occupied place stops the move instead.
    if (Exists(to)) {
      why = to.string() + " is in the way";
      return false;
    }
    fs::rename(part, to, ec);
    if (ec) {
      why = part + " could not be moved: " + ec.message();
      return false;
    }
  }
  return true;
}

bool Seal(const fs::path& partial, const std::string& base, int& budget, std::string& why) {
  if (budget-- == 0) return false;
  std::error_code ec;
  fs::rename(partial, base, ec);
  if (ec) {
    why = partial.string() + " could not be renamed: " + ec.message();
    return false;
  }
  return true;
}

}  // namespace

bool MoveSaveAside(const std::string& path, std::string& movedTo, std::string& why, int stopAfter) {
  int budget = stopAfter;
  why.clear();
  for (int n = 1; n <= kMaxAsideCopies; ++n) {
    const std::string base = path + ".corrupt-" + std::to_string(n);
    if (NameTaken(base)) continue;
    const fs::path partial = base + kPartial;
    if (budget-- == 0) return false;
    std::error_code ec;
    // False with no error code means that the name already existed.
    if (!fs::create_directory(partial, ec)) {
      why = partial.string() + " could not be made: " + (ec ? ec.message() : "it exists");
      return false;
    }
    if (!MoveInto(path, partial, budget, why) || !Seal(partial, base, budget, why)) return false;
    movedTo = base;
    return true;
  }
  why = "every name up to " + path + ".corrupt-" + std::to_string(kMaxAsideCopies) + " is taken";
  return false;
}

bool FinishCutShortMove(const std::string& path, std::string& movedTo, std::string& why) {
  why.clear();
  const fs::path p(path);
  const std::string prefix = p.filename().string() + ".corrupt-";
  std::error_code ec;
  fs::path dir = p.parent_path().empty() ? fs::path(".") : p.parent_path();
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with(prefix) || !name.ends_with(kPartial)) continue;
    std::error_code dirEc;
    if (!fs::is_directory(fs::symlink_status(it->path(), dirEc))) continue;
    const std::string base = (dir / name.substr(0, name.size() - std::string(kPartial).size())).string();
    int unlimited = -1;
    // True reports that a cut-short move was found; the filled why tells the caller it is
    // unfinished.
    if (!MoveInto(path, it->path(), unlimited, why)) return true;
    if (Exists(base)) {
      why = base + " is in the way of " + it->path().string();
      return true;
    }
    if (!Seal(it->path(), base, unlimited, why)) return true;
    // For a bare name such as a.db, base begins with ./ here; dropping that gives the form
    // MoveSaveAside reports.
    movedTo = p.parent_path().empty() ? fs::path(base).filename().string() : base;
    return true;
  }
  return false;
}

}  // namespace bistro
