// The plug-in's tests reach the real host through this header: the host
// itself, and what this build made for it to load. KAVRO_MODULE_PATH names
// the module file and KAVRO_RES_PATH its compiled resources; the testing
// target defines both for every test program that links it.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "host/host.h"

namespace kavro::testing {

// The module's compiled resources, as the host takes them along with a
// plug-in linked into the test program.
inline std::vector<uint8_t> ModuleResources() {
  std::ifstream file(KAVRO_RES_PATH, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
}

}  // namespace kavro::testing
