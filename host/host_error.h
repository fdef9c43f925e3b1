// The one error every part of the host throws for a misuse of the host or
// bad input to it. The facade lets it reach its callers; the suites turn it
// into a code, so it never crosses into the plug-in.
#pragma once

#include <stdexcept>

namespace kavro::host {

// Raised for a misuse of the host or bad input to it (unknown symbol, module
// that cannot be loaded...). Never crosses into the plug-in.
class HostError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace kavro::host
