#include <iostream>
#include <string>
#include <vector>

#include "runner/runner.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return bistro::CommandLine(args, std::cout, std::cerr);
}
