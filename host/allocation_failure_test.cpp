// A suite call that runs out of memory reports it and changes nothing: the
// change it was to make is either made and recorded for undo, or not made at
// all. A step of the history of strokes that runs out of memory is not taken
// at all either, and a stroke whose messages run out of memory keeps a
// record of exactly what it changed. Every allocation of this program goes
// through the replacements below, so that a test can make any one of them
// fail, as a full memory would.
//
// This is a program of its own: replacing the allocation functions changes
// every allocation of the program it is linked into.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <new>
#include <ostream>
#include <string>
#include <string_view>

#include "host/document_model.h"
#include "host/test_support.h"

namespace {

// How many more allocations succeed before one fails; negative while no
// failure is armed. A failure disarms it, so that what runs after it can
// allocate again.
std::atomic<long> gAllocationsBeforeFailure{-1};
std::atomic<bool> gFailed{false};

void *Allocate(std::size_t size) {
  if (gAllocationsBeforeFailure.load(std::memory_order_relaxed) >= 0 &&
      gAllocationsBeforeFailure.fetch_sub(1, std::memory_order_relaxed) == 0) {
    gFailed = true;
    throw std::bad_alloc();
  }
  if (void *block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}

void *AllocateOrNull(std::size_t size) noexcept {
  try {
    return Allocate(size);
  } catch (const std::bad_alloc &) {
    return nullptr;
  }
}

}  // namespace

// Every form a program may call, the sized and nothrow ones included, so that
// what one of these allocates is always freed by one of these.
void *operator new(std::size_t size) { return Allocate(size); }
void *operator new[](std::size_t size) { return Allocate(size); }
void *operator new(std::size_t size, const std::nothrow_t &) noexcept {
  return AllocateOrNull(size);
}
void *operator new[](std::size_t size, const std::nothrow_t &) noexcept {
  return AllocateOrNull(size);
}
void operator delete(void *block) noexcept { std::free(block); }
void operator delete[](void *block) noexcept { std::free(block); }
void operator delete(void *block, std::size_t) noexcept { std::free(block); }
void operator delete[](void *block, std::size_t) noexcept { std::free(block); }
void operator delete(void *block, const std::nothrow_t &) noexcept { std::free(block); }
void operator delete[](void *block, const std::nothrow_t &) noexcept { std::free(block); }

namespace kavro::host {
namespace {

using testing::Described;
using testing::LinkedHostTest;
using testing::Seam;

// What the change under test works with, all found before the failure is
// armed, so that only the change itself meets it: the suites, a symbol, and
// what mouse down made (changing that in a drag message needs a record).
struct Given {
  const KvAISymbolSuite *symbols = nullptr;
  const KvAIArtSuite *art = nullptr;
  const KvAILayerSuite *layers = nullptr;
  KvSymbolHandle symbol = nullptr;
  KvArtHandle instance = nullptr;
  KvLayerHandle layer = nullptr;
};

struct Change {
  const char *name;
  std::function<KvError(const Given &)> make;
};

// Names the change in a failure's report.
void PrintTo(const Change &change, std::ostream *out) { *out << change.name; }

const Change kChanges[] = {
    {"NewInstance",
     [](const Given &given) {
       KvArtHandle art = nullptr;
       return given.symbols->NewInstance(given.symbol, {5, 5}, kvPlaceAboveAll, nullptr, &art);
     }},
    {"NewInstanceBelowAll",
     [](const Given &given) {
       KvArtHandle art = nullptr;
       return given.symbols->NewInstance(given.symbol, {5, 5}, kvPlaceBelowAll, nullptr, &art);
     }},
    {"ExpandInstance",
     [](const Given &given) {
       KvArtHandle expanded = nullptr;
       return given.symbols->ExpandInstance(given.instance, kvPlaceAboveAll, nullptr, &expanded);
     }},
    {"DisposeArt", [](const Given &given) { return given.art->DisposeArt(given.instance); }},
    {"SetInstanceMatrix",
     [](const Given &given) {
       const KvMatrix matrix{2, 0, 0, 2, 30, 40};
       return given.symbols->SetInstanceMatrix(given.instance, &matrix);
     }},
    {"InsertLayer",
     [](const Given &given) {
       KvLayerHandle layer = nullptr;
       return given.layers->InsertLayer(nullptr, kvPlaceAboveAll, &layer);
     }},
    {"SetLayerTitle",
     [](const Given &given) {
       // Too long to be kept inside the string itself: it needs memory.
       return given.layers->SetLayerTitle(given.layer, "a title as long as a sentence");
     }},
};

class AllocationFailureTest : public LinkedHostTest, public ::testing::WithParamInterface<Change> {
 protected:
  AllocationFailureTest() {
    for (const char *name : {"square", "circle"}) host.AddBuiltinSymbol(name);
  }

  // One stroke: mouse down makes a layer and an instance on it; the first
  // drag message makes the change with the allocation numbered `failing`
  // from its start made to fail; the second takes that message back. Returns
  // whether that allocation was reached.
  bool StrokeFailing(long failing) {
    Given given;
    EXPECT_EQ(Down([&](Seam &seam) {
                EXPECT_EQ(seam.Layer().InsertLayer(nullptr, kvPlaceAboveAll, &given.layer),
                          kvNoErr);
                given.instance = seam.Place(0, {0, 0});
              }),
              kvNoErr);
    const std::string before = Described(host);
    bool failed = false;
    EXPECT_EQ(Drag([&](Seam &seam) {
                given.symbols = &seam.Symbol();
                given.art = &seam.Art();
                given.layers = &seam.Layer();
                given.symbol = seam.NthSymbol(1);
                gFailed = false;
                gAllocationsBeforeFailure = failing;
                const KvError code = GetParam().make(given);
                gAllocationsBeforeFailure = -1;
                failed = gFailed;
                if (failed) {
                  EXPECT_EQ(code, kvOutOfMemoryErr);
                  EXPECT_EQ(Described(host), before) << "a failed change was made";
                } else {
                  EXPECT_EQ(code, kvNoErr);
                  EXPECT_NE(Described(host), before) << "the change was not made";
                }
              }),
              kvNoErr);
    EXPECT_EQ(Drag([](Seam &seam) { EXPECT_EQ(seam.Undo().UndoChanges(), kvNoErr); }), kvNoErr);
    EXPECT_EQ(Described(host), before) << "the change was not taken back with its message";
    EXPECT_EQ(Up(), kvNoErr);
    return failed;
  }
};

// Each allocation the change makes fails in turn, until the change needs no
// more than those before it: each time, the document is as it was, and the
// next stroke works as usual.
TEST_P(AllocationFailureTest, AChangeThatRunsOutOfMemoryIsNotMade) {
  constexpr long kMostAllocations = 64;  // far more than any change makes
  for (long failing = 0;; ++failing) {
    ASSERT_LT(failing, kMostAllocations) << "the change kept allocating";
    SCOPED_TRACE("allocation " + std::to_string(failing) + " of the change failing");
    if (!StrokeFailing(failing)) {
      EXPECT_GT(failing, 0) << "the change allocated nothing: no failure was met";
      break;
    }
  }
  EXPECT_TRUE(host.HostErrors().empty());
}

INSTANTIATE_TEST_SUITE_P(Changes, AllocationFailureTest, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<Change> &change) {
                           return std::string(change.param.name);
                         });

// A step of the history of strokes: taking the last stroke back, or putting
// it again.
struct HistoryStep {
  const char *name;
  bool (Host::*take)();
};

class HistoryAllocationFailureTest : public LinkedHostTest {
 protected:
  HistoryAllocationFailureTest() {
    for (const char *name : {"square", "circle", "star"}) host.AddBuiltinSymbol(name);
  }

  // Takes `step` with each of its allocations failing in turn, each time
  // finding the document and the history as they were, until it needs no
  // more than those before it; then checks that it was taken.
  void StepFailingEachAllocation(const HistoryStep &step) {
    constexpr long kMostAllocations = 64;
    for (long failing = 0;; ++failing) {
      ASSERT_LT(failing, kMostAllocations) << step.name << " kept allocating";
      SCOPED_TRACE(std::string(step.name) + ", allocation " + std::to_string(failing) + " failing");
      const std::string before = Described(host);
      const std::size_t undoable = host.UndoableStrokes();
      gFailed = false;
      gAllocationsBeforeFailure = failing;
      bool taken = false;
      bool refused = false;
      try {
        taken = (host.*step.take)();
      } catch (const std::bad_alloc &) {
        refused = true;
      }
      gAllocationsBeforeFailure = -1;
      if (!gFailed) {
        EXPECT_TRUE(taken);
        EXPECT_NE(Described(host), before);
        return;
      }
      EXPECT_TRUE(refused);
      EXPECT_EQ(Described(host), before) << "a step that ran out of memory was half taken";
      EXPECT_EQ(host.UndoableStrokes(), undoable);
    }
  }
};

TEST_F(HistoryAllocationFailureTest, AStepThatRunsOutOfMemoryIsNotTaken) {
  const std::string empty = Described(host);
  KvLayerHandle layer = nullptr;
  KvArtHandle kept = nullptr;
  ASSERT_EQ(Down([&](Seam &seam) {
              ASSERT_EQ(seam.Layer().InsertLayer(nullptr, kvPlaceAboveAll, &layer), kvNoErr);
              ASSERT_EQ(seam.Layer().SetLayerTitle(layer, "a title as long as a sentence"),
                        kvNoErr);
              kept = seam.Place(0, {0, 0});
              seam.Place(1, {1, 1});
            }),
            kvNoErr);
  ASSERT_EQ(Drag([&](Seam &seam) {
              const KvMatrix matrix{2, 0, 0, 2, 3, 4};
              ASSERT_EQ(seam.Symbol().SetInstanceMatrix(kept, &matrix), kvNoErr);
              for (int i = 0; i < 3; ++i) seam.Place(2, {2, 2});
            }),
            kvNoErr);
  ASSERT_EQ(Up(), kvNoErr);
  const std::string drawn = Described(host);

  StepFailingEachAllocation({"undo", &Host::UndoStroke});
  EXPECT_EQ(Described(host), empty);
  StepFailingEachAllocation({"redo", &Host::RedoStroke});
  EXPECT_EQ(Described(host), drawn);
  EXPECT_TRUE(host.HostErrors().empty());
}

// The art a document shows, layer by layer, as text.
class ShownArt : public ArtVisitor {
 public:
  static std::string Of(const Document &document) {
    ShownArt shown;
    document.VisitArt(shown);
    return shown.text_;
  }
  void BeginLayer(const LayerHead &) override { text_ += "["; }
  void Art(const ArtView &art) override {
    text_ += " " + std::to_string(art.symbolIndex) + "@" + std::to_string(art.matrix.tx);
  }
  void EndLayer() override { text_ += " ]"; }

 private:
  std::string text_;
};

// One stroke as the host's messages drive it, with the allocation numbered
// `failing` from its start made to fail. A message whose start runs out of
// memory is not sent, as the host then sends nothing; placing art that runs
// out of memory ends the message's figure, as a module does. Returns whether
// that allocation was reached.
bool StrokeWithFailure(Document &document, SymbolEntry &symbol, long failing) {
  StrokeUndo &undo = document.Undo();
  float x = 0;
  const auto place = [&](int count) {
    for (int i = 0; i < count; ++i) {
      document.NewInstance(symbol, {x += 10, 0}, PaintOrder::AboveAll);
    }
  };
  // Each message: its start, its work, its end, as far as memory allows.
  // Taken as they are, not as std::function, which could allocate.
  const auto message = [&](auto start, auto work) {
    try {
      start();
    } catch (const std::bad_alloc &) {
      return;
    }
    try {
      work();
    } catch (const std::bad_alloc &) {
    }
    try {
      undo.EndMessage(document);
    } catch (const std::bad_alloc &) {
    }
  };
  gFailed = false;
  gAllocationsBeforeFailure = failing;
  message([&] { undo.StartStroke(document); }, [&] { place(1); });
  // Drag messages that leave a trail, then one that redraws its figure.
  for (int drag = 0; drag < 3; ++drag)
    message([&] { undo.StartDrag(document); }, [&] { place(2); });
  message([&] { undo.StartDrag(document); },
          [&] {
            undo.UndoPreviousDrag(document);
            place(3);
          });
  message([&] { undo.StartMouseUp(document); }, [] {});
  gAllocationsBeforeFailure = -1;
  // A stroke whose end ran out of memory ends at the next mouse down.
  undo.StartStroke(document);
  undo.EndMessage(document);
  undo.StartMouseUp(document);
  undo.EndMessage(document);
  return gFailed;
}

// Whatever allocation fails during a stroke, the history takes back exactly
// what the stroke left, and puts it again.
TEST(StrokeAllocationFailureTest, AStrokeKeepsARecordOfWhatItChanged) {
  constexpr long kMostAllocations = 256;
  for (long failing = 0;; ++failing) {
    ASSERT_LT(failing, kMostAllocations) << "the stroke kept allocating";
    SCOPED_TRACE("allocation " + std::to_string(failing) + " of the stroke failing");
    Document document;
    SymbolEntry &symbol = document.AddSymbol("dot", {{"M0 0 L1 0 L1 1 Z", "#000"}});
    const std::string empty = ShownArt::Of(document);
    const bool failed = StrokeWithFailure(document, symbol, failing);
    const std::string drawn = ShownArt::Of(document);
    if (drawn != empty) {
      ASSERT_TRUE(document.Undo().UndoStroke(document));
      EXPECT_EQ(ShownArt::Of(document), empty) << "drawn: " << drawn;
      ASSERT_TRUE(document.Undo().RedoStroke(document));
      EXPECT_EQ(ShownArt::Of(document), drawn);
    } else {
      EXPECT_FALSE(document.Undo().UndoStroke(document));
    }
    if (!failed) break;
  }
}

}  // namespace
}  // namespace kavro::host
