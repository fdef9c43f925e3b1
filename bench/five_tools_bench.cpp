// Cost of one drag message of the Sawtooth, Framed, Random, Circular and
// Scaledown tools per placed instance, at the default settings and at the
// largest counts the options dialog allows.
//
// Every drag message also takes back the previous message's figure, so the
// figures include the undo of one step.
#include <benchmark/benchmark.h>

#include "bench/bench_session.h"

namespace {

using namespace kavro;
using namespace kavro::bench;

// Default copies, then the dialog's largest.
constexpr int kDefaultCopies = 10;
constexpr int kMostCopies = 1000;

int64_t Copies(const benchmark::State &state) { return state.range(0); }

// A tooth: one instance fewer on the vertical edge than on the slanted one.
void BM_SawtoothDragMessage(benchmark::State &state) {
  Session session;
  session.Globals().copies[kSawtooth] = static_cast<int32_t>(Copies(state));
  RunDragMessages(state, session, kSawtooth);
  ReportPerInstance(state, 2.0 * double(Copies(state)) - 1.0);
}
BENCHMARK(BM_SawtoothDragMessage)
    ->Arg(kDefaultCopies)
    ->Arg(kMostCopies)
    ->Unit(benchmark::kMicrosecond);

// A square frame: every cell of the grid is visited, only the border placed.
void BM_FramedDragMessage(benchmark::State &state) {
  const auto side = static_cast<int32_t>(Copies(state));
  Session session;
  session.Globals().copies[kFramed] = side;
  session.Globals().count[kFramed] = side;
  RunDragMessages(state, session, kFramed);
  ReportPerInstance(state, 4.0 * double(side) - 4.0);
}
BENCHMARK(BM_FramedDragMessage)
    ->Arg(kDefaultCopies)
    ->Arg(kMostCopies)
    ->Unit(benchmark::kMicrosecond);

// The tools that place exactly `copies` instances per message.
void BM_RandomDragMessage(benchmark::State &state) {
  Session session;
  session.Globals().copies[kRandom] = static_cast<int32_t>(Copies(state));
  RunDragMessages(state, session, kRandom);
  ReportPerInstance(state, double(Copies(state)));
}
BENCHMARK(BM_RandomDragMessage)
    ->Arg(kDefaultCopies)
    ->Arg(kMostCopies)
    ->Unit(benchmark::kMicrosecond);

void BM_CircularDragMessage(benchmark::State &state) {
  Session session;
  session.Globals().copies[kCircular] = static_cast<int32_t>(Copies(state));
  RunDragMessages(state, session, kCircular);
  ReportPerInstance(state, double(Copies(state)));
}
BENCHMARK(BM_CircularDragMessage)
    ->Arg(kDefaultCopies)
    ->Arg(kMostCopies)
    ->Unit(benchmark::kMicrosecond);

// The second argument is the twist count: off by default, 40 at most.
void BM_ScaledownDragMessage(benchmark::State &state) {
  Session session;
  session.Globals().copies[kScaledown] = static_cast<int32_t>(Copies(state));
  session.Globals().count[kScaledown] = static_cast<int32_t>(state.range(1));
  RunDragMessages(state, session, kScaledown);
  ReportPerInstance(state, double(Copies(state)));
}
BENCHMARK(BM_ScaledownDragMessage)
    ->Args({kDefaultCopies, 0})
    ->Args({kMostCopies, 40})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
