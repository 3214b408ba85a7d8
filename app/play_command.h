#pragma once
// `bistro play ...`: the game in a window, when this build has one.
#include <iosfwd>
#include <string>
#include <vector>

namespace bistro {

// `args` starts with "play"; returns the exit code.
int PlayCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace bistro
