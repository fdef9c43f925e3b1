// Cost of one drag message per placed instance, against the floor: a bare
// loop that computes the same matrices and keeps them as instance records,
// with no host in between.
//
// Every drag message also takes back the previous message's figure, so the
// figures include the undo of one step.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "bench/bench_session.h"

namespace {

using namespace kavro;
using namespace kavro::bench;

void BM_DuplicateDragMessage(benchmark::State &state) {
  const int side = static_cast<int>(state.range(0));
  Session session;
  session.Globals().copies[kDuplicate] = side;
  session.Globals().count[kDuplicate] = side;
  RunDragMessages(state, session, kDuplicate);
  ReportPerInstance(state, double(side) * side);
}
BENCHMARK(BM_DuplicateDragMessage)->Arg(6)->Arg(40)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_DragLineMessage(benchmark::State &state) {
  const int copies = static_cast<int>(state.range(0));
  Session session;
  session.Globals().copies[kDrag] = copies;
  RunDragMessages(state, session, kDrag);
  ReportPerInstance(state, copies);
}
BENCHMARK(BM_DragLineMessage)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same 40 x 40 drag message in a document that already holds 100,000
// instances from earlier strokes: the cost must not grow with the document.
void BM_DuplicateDragMessageInLargeDocument(benchmark::State &state) {
  Session session;
  session.Globals().copies[kDuplicate] = 100;
  session.Globals().count[kDuplicate] = 100;
  for (int stroke = 0; stroke < 10; ++stroke) session.Stroke(kDuplicate, kCursors[0]);
  session.Globals().copies[kDuplicate] = 40;
  session.Globals().count[kDuplicate] = 40;
  RunDragMessages(state, session, kDuplicate);
  ReportPerInstance(state, 40.0 * 40.0);
}
BENCHMARK(BM_DuplicateDragMessageInLargeDocument)->Unit(benchmark::kMicrosecond);

// Bytes allocated and not yet freed: small blocks and mapped ones.
std::size_t HeapInUse() {
  const struct mallinfo2 heap = mallinfo2();
  return heap.uordblks + heap.hblkhd;
}

// The heap a document holds per live instance after ten committed strokes
// of 100 x 100 instances, their undo history included: `bytes_per_instance`,
// of `instances` live ones.
// The time is that of the ten strokes.
void BM_DocumentBytesPerInstance(benchmark::State &state) {
  double bytesPerInstance = 0.0;
  std::size_t instances = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      Session session;
      session.Globals().copies[kDuplicate] = 100;
      session.Globals().count[kDuplicate] = 100;
      const std::size_t before = HeapInUse();
      state.ResumeTiming();
      for (int stroke = 0; stroke < 10; ++stroke) session.Stroke(kDuplicate, kCursors[0]);
      state.PauseTiming();
      const std::size_t held = HeapInUse() - before;
      instances = session.ArtCount();
      bytesPerInstance = double(held) / double(instances);
    }
    state.ResumeTiming();
  }
  state.counters["bytes_per_instance"] = bytesPerInstance;
  state.counters["instances"] = double(instances);
}
BENCHMARK(BM_DocumentBytesPerInstance)->Iterations(3)->Unit(benchmark::kMillisecond);

// The floor: the least a host could do per instance of the Duplicate drag
// message above. The same float operations in the same order (a rotation by
// the base angle included, its sine and cosine computed for every instance as
// the host computes them), each matrix appended to the figure as a compact
// instance record, and the previous message's records cleared first, as its
// figure is taken back. bench_main.cpp prints each drag message's cost as a
// multiple of this one.
struct Matrix {
  float a, b, c, d, tx, ty;
};

struct InstanceRecord {
  Matrix matrix;
  uint32_t symbol;
  uint32_t layer;
};

void Translate(Matrix &m, float x, float y) {
  m.tx += x;
  m.ty += y;
}

// Sine and cosine as the host computes them: in double, rounded once.
void Rotate(Matrix &m, float radians) {
  const auto cosine = static_cast<float>(std::cos(double{radians}));
  const auto sine = static_cast<float>(std::sin(double{radians}));
  auto turn = [&](float &x, float &y) {
    const float nx = x * cosine - y * sine;
    y = x * sine + y * cosine;
    x = nx;
  };
  turn(m.a, m.b);
  turn(m.c, m.d);
  turn(m.tx, m.ty);
}

// Read afresh for every instance, as each rotation of the module passes its
// angle to the host anew: the compiler may not compute the sine once.
volatile float gBaseAngle = 0.0f;

void BM_InstanceFloor(benchmark::State &state) {
  const int side = static_cast<int>(state.range(0));
  std::vector<InstanceRecord> figure;
  for (auto _ : state) {
    figure.clear();
    const float stepX = kCursors[0].x / float(side - 1);
    const float stepY = kCursors[0].y / float(side - 1);
    float oy = 0.0f;
    for (int j = 0; j < side; ++j) {
      float ox = 0.0f;
      for (int i = 0; i < side; ++i) {
        Matrix m{1, 0, 0, 1, kDown.x - 10.0f, kDown.y - 10.0f};
        Translate(m, -kDown.x, -kDown.y);
        Rotate(m, gBaseAngle);
        Translate(m, kDown.x + ox, kDown.y + oy);
        figure.push_back({m, 1, 0});
        ox += stepX;
      }
      oy += stepY;
    }
    benchmark::DoNotOptimize(figure.data());
    benchmark::ClobberMemory();
  }
  ReportPerInstance(state, double(side) * side);
}
BENCHMARK(BM_InstanceFloor)->Arg(6)->Arg(40)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
