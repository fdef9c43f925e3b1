/*
 * Arm checks a requested fault against the operation table and files it in the list for that
 * operation's index. CheckArmed walks that list and counts one call for each matching fault. It
 * returns the code of the first fault that fires. The header's inline Check calls CheckArmed only
 * while armedCount_ is above zero. A fault without `every` is erased when it fires and armedCount_
 * drops with it, so Check goes back to its single counter test once every fault is spent. Clear
 * empties all lists and resets that count, but leaves fired_ as it was.
 */
#include "host/faults.h"

#include <algorithm>
#include <iterator>

#include "host/host_error.h"
#include "hostapi/kv_suites.h"

namespace kavro::host {
namespace {

// Whether `name` names one of the suites a module acquires.
bool IsSuiteName(const std::string &name) {
#define KAVRO_SUITE_NAME(type, suiteName, version, shortName) suiteName,
  // The X-macro turns each entry of KV_SUITES into its name string, giving one array built once.
  static constexpr const char *kSuiteNames[] = {KV_SUITES(KAVRO_SUITE_NAME)};
#undef KAVRO_SUITE_NAME
  // Each element is a const char *, and comparing it with the std::string compares characters, not
  // addresses.
  return std::find(std::begin(kSuiteNames), std::end(kSuiteNames), name) != std::end(kSuiteNames);
}

}  // namespace

void FaultTable::Arm(const Fault &fault) {
  size_t index = 0;
  while (index < kOperationCount && fault.operation != kOperations[index].name) ++index;
  if (index == kOperationCount || !kOperations[index].faultable) {
    throw HostError("fault: unknown operation '" + fault.operation + "'");
  }
  if (fault.code == kvNoErr) throw HostError("fault on " + fault.operation + ": code is 0");
  if (fault.onCall < 1) {
    throw HostError("fault on " + fault.operation + ": call number " +
                    std::to_string(fault.onCall) + " is below 1");
  }
  if (!fault.suite.empty()) {
    const auto op = static_cast<Op>(index);
    if (op != Op::AcquireSuite && op != Op::ReleaseSuite) {
      throw HostError("fault on " + fault.operation +
                      ": only AcquireSuite and ReleaseSuite take a suite");
    }
    if (!IsSuiteName(fault.suite)) {
      throw HostError("fault on " + fault.operation + ": unknown suite '" + fault.suite + "'");
    }
  }
  // The stored copy starts with calls at zero, so a fault counts calls only from when it is armed.
  armed_[index].push_back({fault.code, fault.onCall, fault.every, fault.suite});
  ++armedCount_;
}

void FaultTable::Clear() {
  for (auto &faults : armed_) faults.clear();
  armedCount_ = 0;
}

KvError FaultTable::CheckArmed(Op op, const char *suite) {
  auto &faults = armed_[static_cast<size_t>(op)];
  KvError result = kvNoErr;
  for (auto fault = faults.begin(); fault != faults.end();) {
    // A fault aimed at one suite neither counts nor fires on calls for another suite, or on calls
    // that name none.
    if (!fault->suite.empty() && (suite == nullptr || fault->suite != suite)) {
      ++fault;
      continue;
    }
    ++fault->calls;
    // For example, with onCall 3 and no `every`, calls 1 and 2 pass, call 3 fires and the fault is
    // erased. With `every`, calls 3, 4, 5 and so on all fire.
    const bool fires =
        fault->calls == fault->onCall || (fault->every && fault->calls > fault->onCall);
    // When several faults fire on one call, the first armed gives the code and fired_ grows by one
    // only. The others still count the call, and any one-shot fault among them is spent.
    if (fires && result == kvNoErr) {
      result = fault->code;
      ++fired_;
    }
    if (fires && !fault->every) {
      // erase returns the iterator to the next fault, so the loop does not advance again.
      fault = faults.erase(fault);
      --armedCount_;
    } else {
      ++fault;
    }
  }
  return result;
}

std::vector<std::string> FaultableOperationNames() {
  std::vector<std::string> names;
  for (const OperationInfo &info : kOperations) {
    if (info.faultable) names.emplace_back(info.name);
  }
  return names;
}

}  // namespace kavro::host
