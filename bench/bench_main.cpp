// The benchmark program's entry: Google Benchmark's console report, followed
// by the cost per instance of each drag message as a multiple of the floor's,
// both measured in the same run so that a loaded machine slows both alike.
// The console report is always the one shown; --benchmark_out writes the
// library's JSON or CSV report to a file besides.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <iomanip>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A drag message and the floor it is held against (drag_bench.cpp).
struct FloorComparison {
  const char *measured;
  const char *floor;
};

constexpr FloorComparison kFloorComparisons[] = {
    {"BM_DuplicateDragMessage/6", "BM_InstanceFloor/6"},
    {"BM_DuplicateDragMessage/40", "BM_InstanceFloor/40"},
    {"BM_DuplicateDragMessage/1000", "BM_InstanceFloor/1000"},
    {"BM_DuplicateDragMessageInLargeDocument", "BM_InstanceFloor/40"},
};

// Seconds of CPU time per placed instance, the counter every drag benchmark
// reports; with repetitions, the median's.
class FloorRatioReporter : public benchmark::ConsoleReporter {
 public:
  // In colour on a terminal only, as the library's own console report.
  FloorRatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) != 0 ? OO_Color : OO_None) {}

  void ReportRuns(const std::vector<Run> &runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run &run : runs) Keep(run);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::ostream &out = GetOutputStream();
    bool headed = false;
    for (const FloorComparison &comparison : kFloorComparisons) {
      const auto measured = perInstance_.find(comparison.measured);
      const auto floor = perInstance_.find(comparison.floor);
      if (measured == perInstance_.end() || floor == perInstance_.end()) continue;
      if (!headed) out << "\nCost per instance as a multiple of the floor's:\n";
      headed = true;
      out << "  " << std::left << std::setw(40) << comparison.measured << std::right << std::fixed
          << std::setprecision(2) << std::setw(8) << measured->second / floor->second
          << "x  (against " << comparison.floor << ")\n";
    }
  }

 private:
  void Keep(const Run &run) {
    const auto counter = run.counters.find("per_instance");
    if (run.error_occurred || counter == run.counters.end()) return;
    const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
    if (run.run_type == Run::RT_Iteration || median) {
      perInstance_[run.run_name.str()] = counter->second.value;
    }
  }

  std::map<std::string, double> perInstance_;
};

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  FloorRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
