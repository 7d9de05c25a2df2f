// The whole host program behind main(): parses the command line, answers --help, --version and
// --print-store, or runs the game headless or in a window. Separate from main() so that tests can
// run the host in their own process.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace host {

// args are the words after the program name. Returns the exit status: 0 for a finished run or
// answered question, 2 when the command line, the input script or the data folder is wrong.
int runHost(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace host
