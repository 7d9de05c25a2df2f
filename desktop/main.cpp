// The desktop host's entry point; everything else of the host is in its library.
#include <iostream>
#include <string>
#include <vector>

#include "desktop/host_main.h"

int main(int argc, char** argv) {
  return host::runHost(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
