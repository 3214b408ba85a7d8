/*
 * Prints the failed check and its place to stderr, then aborts.
 */
#include "platform/core/assert.h"

#include <cstdio>
#include <cstdlib>

namespace bistro {

void AssertFailed(std::string_view message, const char* condition, const char* file, int line) {
  // A string_view need not end in a null, so its length is passed.
  std::fprintf(stderr, "%s:%d: engine misuse: %.*s (%s)\n", file, line, static_cast<int>(message.size()),
               message.data(), condition);
  std::fflush(stderr);
  std::abort();
}

}  // namespace bistro
