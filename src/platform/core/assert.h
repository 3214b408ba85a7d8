#pragma once
// Misuse of the engine by the code that calls it (a handle of another world, a
// frame started from inside a frame, an unregistered component type) stops a
// debug or CI build at once with a message saying what went wrong. Release
// builds compile the checks away. Faults in the scene content or in play are
// not programming errors: those are logged and play goes on.
#include <string_view>

namespace bistro {

[[noreturn]] void AssertFailed(std::string_view message, const char* condition, const char* file, int line);

}  // namespace bistro

#ifdef NDEBUG
#define BISTRO_ASSERT(cond, msg) static_cast<void>(sizeof(static_cast<bool>(cond)))
#else
#define BISTRO_ASSERT(cond, msg) \
  (static_cast<bool>(cond) ? static_cast<void>(0) : ::bistro::AssertFailed((msg), #cond, __FILE__, __LINE__))
#endif
