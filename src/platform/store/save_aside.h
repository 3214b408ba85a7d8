#pragma once
// Moving a damaged settings database out of the way without losing any part
// of it. SQLite keeps the latest writes of a database in companion files
// next to it (path-wal, path-shm, path-journal); a database moved without
// them loses those writes, and a companion left behind would be replayed
// into the fresh database made in its place.
//
// The files go into a folder of their own, path.corrupt-N.partial, one by
// one, and the folder is renamed to path.corrupt-N once all are in. A run
// cut short at any step leaves the .partial folder, and the next open of
// the same path finishes the move before looking at anything else.
#include <string>

namespace bistro {

// Carries out the move; false with `why` when a step fails. `stopAfter`
// steps and then stopping without a word stands in for the program being
// killed there; a negative number runs every step.
bool MoveSaveAside(const std::string& path, std::string& movedTo, std::string& why, int stopAfter = -1);

// Finishes a move of `path` that was cut short. True when there was one,
// with `movedTo` saying where it went; `why` is set when it could not be
// finished, and then nothing at `path` may be touched.
bool FinishCutShortMove(const std::string& path, std::string& movedTo, std::string& why);

}  // namespace bistro
