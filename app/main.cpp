/*
 * Routes the command line: 'play', also when asked for as 'help play', goes to PlayCommand,
 * everything else to CommandLine, whose result becomes the exit code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "play_command.h"
#include "runner/runner.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args[0] == "play") return bistro::PlayCommand(args, std::cout, std::cerr);
  if (args.size() == 2 && args[0] == "help" && args[1] == "play")
    return bistro::PlayCommand({"play", "--help"}, std::cout, std::cerr);
  return bistro::CommandLine(args, std::cout, std::cerr);
}
