// How a run is set up besides its messages: where the random draws come from
// and which host operations are planned to fail.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hostapi/kv_types.h"

namespace kavro::host {

// Where the random draws come from.
struct RandomSetup {
  std::optional<uint64_t> seed;                // a seeded generator, or
  std::optional<std::vector<float>> sequence;  // exactly these draws, in order
};

// A planned failure of one host operation. `operation` is "<suite name>.<op>"
// as listed by Host::OperationNames(), e.g. "AI Symbol Suite.NewInstance" or
// "SP Basic Suite.AcquireSuite". `suite` narrows AcquireSuite / ReleaseSuite
// to one suite name. The operation fails with `code` on its `onCall`-th call
// counted from when the fault is armed (1 = the next call), or on every call
// from then on when `every` is set.
struct Fault {
  std::string operation;
  KvError code = 0;
  int onCall = 1;
  bool every = false;
  std::string suite;
};

}  // namespace kavro::host
