// Undo during a stroke: each drag message can take back what the previous
// drag message changed; mouse down's changes stay; mouse up commits.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "host/test_support.h"

namespace kavro::host {
namespace {

using testing::Described;
using testing::LinkedHostTest;
using testing::Seam;
using Art = std::vector<std::vector<int>>;

class UndoTest : public LinkedHostTest {
 protected:
  UndoTest() {
    for (const char *name : {"square", "circle", "star"}) host.AddBuiltinSymbol(name);
  }

  // A drag message as the tools make it: take back the previous step, then
  // place the given symbols.
  void Redraw(std::vector<int> symbols) {
    Drag([symbols](Seam &seam) {
      EXPECT_EQ(seam.Undo().UndoChanges(), kvNoErr);
      for (const int symbol : symbols) seam.Place(symbol, {0, 0});
    });
  }
};

TEST_F(UndoTest, EachDragTakesBackThePreviousDrag) {
  Down();
  Redraw({0, 1});
  EXPECT_EQ(ArtSymbols(), (Art{{0, 1}}));
  Redraw({2, 2, 2});
  EXPECT_EQ(ArtSymbols(), (Art{{2, 2, 2}}));
  Redraw({1});
  EXPECT_EQ(ArtSymbols(), (Art{{1}}));
  // Mouse up commits: its undo takes back nothing.
  Up([](Seam &seam) { EXPECT_EQ(seam.Undo().UndoChanges(), kvNoErr); });
  EXPECT_EQ(ArtSymbols(), (Art{{1}}));
  // Nor does the next stroke reach back into this one.
  Down();
  Redraw({0});
  EXPECT_EQ(ArtSymbols(), (Art{{1, 0}}));
}

TEST_F(UndoTest, MouseDownChangesAreNeverTakenBack) {
  Down([](Seam &seam) {
    KvLayerHandle layer = nullptr;
    seam.Layer().InsertLayer(nullptr, kvPlaceAboveAll, &layer);
    seam.Layer().SetLayerTitle(layer, " Kavro*");
    seam.Place(0, {0, 0});
    // Undo in mouse down takes back nothing either.
    seam.Undo().UndoChanges();
  });
  Redraw({1});
  Redraw({2});
  EXPECT_EQ(ArtSymbols(), (Art{{}, {0, 2}}));
  EXPECT_EQ(host.Layers()[1].title, " Kavro*");
  EXPECT_EQ(host.CurrentLayerIndex(), 1);
}

TEST_F(UndoTest, ADragThatDoesNotUndoLeavesATrail) {
  Down();
  Redraw({0});
  Drag([](Seam &seam) { seam.Place(1, {0, 0}); });  // paints over
  Drag([](Seam &seam) { seam.Place(2, {0, 0}); });
  EXPECT_EQ(ArtSymbols(), (Art{{0, 1, 2}}));
  // Only the previous message's art goes; earlier messages are committed.
  Redraw({});
  EXPECT_EQ(ArtSymbols(), (Art{{0, 1}}));
  // A second undo in the same message finds nothing more to take back.
  Drag([](Seam &seam) {
    seam.Undo().UndoChanges();
    seam.Undo().UndoChanges();
  });
  EXPECT_EQ(ArtSymbols(), (Art{{0, 1}}));
}

TEST_F(UndoTest, NewLayersAndTheCurrentLayerGoBack) {
  auto layerStep = [](Seam &seam) {
    EXPECT_EQ(seam.Undo().UndoChanges(), kvNoErr);
    KvLayerHandle layer = nullptr;
    ASSERT_EQ(seam.Layer().InsertLayer(nullptr, kvPlaceAboveAll, &layer), kvNoErr);
    ASSERT_EQ(seam.Layer().SetLayerTitle(layer, " Kavro*"), kvNoErr);
    seam.Place(1, {0, 0});
    seam.Place(2, {0, 0});
  };
  Down();
  for (int i = 0; i < 4; ++i) Drag(layerStep);
  Up();
  const auto layers = host.Layers();
  ASSERT_EQ(layers.size(), 2u);
  EXPECT_EQ(layers[0].title, "Layer 1");
  EXPECT_EQ(layers[1].title, " Kavro*");
  EXPECT_EQ(ArtSymbols(), (Art{{}, {1, 2}}));
  EXPECT_EQ(host.CurrentLayerIndex(), 1);

  Down();
  Drag([](Seam &seam) {
    KvLayerHandle layer = nullptr;
    seam.Layer().InsertLayer(nullptr, kvPlaceBelowAll, &layer);
    seam.Place(0, {0, 0});
  });
  EXPECT_EQ(host.CurrentLayerIndex(), 0);
  Redraw({});
  // The layer made by the taken-back message is gone and the layer that was
  // current before it is current again.
  EXPECT_EQ(host.Layers().size(), 2u);
  EXPECT_EQ(host.CurrentLayerIndex(), 1);
}

TEST_F(UndoTest, DeletionsMatrixWritesAndTitlesComeBackInOrder) {
  KvArtHandle placed[3] = {};
  Down([&](Seam &seam) {
    for (int i = 0; i < 3; ++i) placed[i] = seam.Place(i, {0, 0});
  });
  Drag([&](Seam &seam) {
    KvMatrix m{2, 0, 0, 2, 7, 7};
    ASSERT_EQ(seam.Symbol().SetInstanceMatrix(placed[1], &m), kvNoErr);
    m.tx = 9;
    ASSERT_EQ(seam.Symbol().SetInstanceMatrix(placed[1], &m), kvNoErr);
    KvArtHandle expanded = nullptr;
    ASSERT_EQ(seam.Symbol().ExpandInstance(placed[1], kvPlaceBelowAll, nullptr, &expanded),
              kvNoErr);
    ASSERT_EQ(seam.Art().DisposeArt(placed[1]), kvNoErr);
    ASSERT_EQ(seam.Art().DisposeArt(placed[0]), kvNoErr);
    KvLayerHandle layer = nullptr;
    seam.Layer().InsertLayer(nullptr, kvPlaceAboveAll, &layer);
    seam.Layer().SetLayerTitle(layer, "renamed");
    seam.Layer().SetLayerTitle(layer, "renamed again");
  });
  EXPECT_EQ(ArtSymbols(), (Art{{1, 2}, {}}));
  EXPECT_EQ(host.Layers()[0].art[0].kind, ArtKind::Expanded);
  Redraw({});
  EXPECT_EQ(ArtSymbols(), (Art{{0, 1, 2}}));
  const auto art = host.Layers()[0].art;
  EXPECT_EQ(art[1].kind, ArtKind::Instance);
  EXPECT_EQ(art[1].matrix.a, 1);
  EXPECT_EQ(art[1].matrix.tx, 0);
  EXPECT_EQ(host.Layers()[0].title, "Layer 1");
  // The restored art is live again: the plug-in's handles work on it.
  Drag([&](Seam &seam) {
    KvMatrix m{};
    EXPECT_EQ(seam.Symbol().GetInstanceMatrix(placed[0], &m), kvNoErr);
  });
}

TEST_F(UndoTest, RetitlingAnOlderLayerGoesBack) {
  KvLayerHandle layer = nullptr;
  Down([&](Seam &seam) {
    seam.Layer().InsertLayer(nullptr, kvPlaceAboveAll, &layer);
    seam.Layer().SetLayerTitle(layer, "kept");
  });
  Drag([&](Seam &seam) { seam.Layer().SetLayerTitle(layer, "changed"); });
  EXPECT_EQ(host.Layers()[1].title, "changed");
  Redraw({});
  EXPECT_EQ(host.Layers()[1].title, "kept");
}

TEST_F(UndoTest, UndoOutsideADragTakesBackNothing) {
  Down();
  Redraw({0, 1});
  // A message between drags (the cursor moving, for instance) neither takes
  // back nor commits the step.
  const auto undo = [](const char *, const char *, Seam &seam) {
    return seam.Undo().UndoChanges();
  };
  EXPECT_EQ(Tool(kvSelectorTrackCursor, undo), kvNoErr);
  EXPECT_EQ(Interface("Other", undo), kvNoErr);
  EXPECT_EQ(ArtSymbols(), (Art{{0, 1}}));
  Redraw({2});
  EXPECT_EQ(ArtSymbols(), (Art{{2}}));
}

// A figure the drag undo takes back gives its objects back to the document's
// pool newest first, whatever its place in the paint order: the next message
// gets the very same objects, in the order they were made.
struct TakenBackFigure {
  const char *name;
  // Draws the figure; returns the objects it leaves, in the order made.
  std::function<std::vector<KvArtHandle>(Seam &)> draw;
};

void PrintTo(const TakenBackFigure &figure, std::ostream *out) { *out << figure.name; }

std::vector<KvArtHandle> PlaceEach(Seam &seam, const std::vector<int16_t> &orders) {
  std::vector<KvArtHandle> made;
  for (const int16_t order : orders) made.push_back(seam.Place(1, {0, 0}, order));
  return made;
}

constexpr int16_t kAbove = kvPlaceAboveAll;
constexpr int16_t kBelow = kvPlaceBelowAll;

const TakenBackFigure kTakenBackFigures[] = {
    {"OnTop",
     [](Seam &seam) {
       return PlaceEach(seam, {kAbove, kAbove, kAbove, kAbove});
     }},
    {"AtTheBottom",
     [](Seam &seam) {
       return PlaceEach(seam, {kBelow, kBelow, kBelow});
     }},
    {"AtBothEnds",
     [](Seam &seam) {
       return PlaceEach(seam, {kAbove, kBelow, kAbove, kAbove, kBelow});
     }},
    {"WithOneDisposedInBetween",
     [](Seam &seam) {
       std::vector<KvArtHandle> made = PlaceEach(seam, {kAbove, kAbove, kAbove});
       EXPECT_EQ(seam.Art().DisposeArt(made[1]), kvNoErr);
       made.erase(made.begin() + 1);
       for (KvArtHandle art : PlaceEach(seam, {kAbove, kAbove})) made.push_back(art);
       return made;
     }},
    // More objects than one chunk of the pool holds (4,096), so that the run
    // spans two.
    {"AcrossTwoChunksOfThePool",
     [](Seam &seam) { return PlaceEach(seam, std::vector<int16_t>(5000, kAbove)); }},
    {"OnALayerOfItsOwn",
     [](Seam &seam) {
       std::vector<KvArtHandle> made = PlaceEach(seam, {kAbove});
       KvLayerHandle layer = nullptr;
       EXPECT_EQ(seam.Layer().InsertLayer(nullptr, kvPlaceAboveAll, &layer), kvNoErr);
       for (KvArtHandle art : PlaceEach(seam, {kAbove, kBelow, kAbove})) made.push_back(art);
       return made;
     }},
};

class TakenBackFigureTest : public UndoTest,
                            public ::testing::WithParamInterface<TakenBackFigure> {};

TEST_P(TakenBackFigureTest, TheNextMessageGetsTheSameObjectsInTheOrderMade) {
  // Art of the stroke's mouse down below and above the figures.
  Down([](Seam &seam) { PlaceEach(seam, {kAbove, kAbove}); });
  const Art down = ArtSymbols();
  std::vector<KvArtHandle> made;
  Drag([&](Seam &seam) { made = GetParam().draw(seam); });
  std::vector<KvArtHandle> again;
  Drag([&](Seam &seam) {
    EXPECT_EQ(seam.Undo().UndoChanges(), kvNoErr);
    for (size_t i = 0; i < made.size(); ++i) again.push_back(seam.Place(2, {0, 0}));
  });
  EXPECT_EQ(again, made);
  // The figure went entirely, and with it any layer it made.
  std::vector<int> redrawn = down.front();
  redrawn.insert(redrawn.end(), made.size(), 2);
  EXPECT_EQ(ArtSymbols(), Art{redrawn});
  Redraw({});
  EXPECT_EQ(ArtSymbols(), down);
}

INSTANTIATE_TEST_SUITE_P(Figures, TakenBackFigureTest, ::testing::ValuesIn(kTakenBackFigures),
                         [](const ::testing::TestParamInfo<TakenBackFigure> &figure) {
                           return std::string(figure.param.name);
                         });

// --- the history of strokes ------------------------------------------------------

// Instances placed between other changes of a drag message start runs of
// their own, and the next message takes back every change: the document is
// then exactly as it was before the message.
TEST_F(UndoTest, InstancesAmongOtherChangesAreTakenBackWithThem) {
  Down([](Seam &seam) {
    seam.Place(0, {0, 0});
    KvLayerHandle older = nullptr;
    ASSERT_EQ(seam.Layer().InsertLayer(nullptr, kvPlaceAboveAll, &older), kvNoErr);
    ASSERT_EQ(seam.Layer().SetLayerTitle(older, "older"), kvNoErr);
    seam.Place(1, {5, 0});
  });
  const std::string before = Described(host);
  Drag([](Seam &seam) {
    seam.Place(2, {1, 1});
    KvLayerHandle layer = nullptr;
    ASSERT_EQ(seam.Layer().InsertLayer(nullptr, kvPlaceBelowAll, &layer), kvNoErr);
    seam.Place(1, {2, 2});
    seam.Place(0, {3, 3}, kvPlaceBelowAll);
    ASSERT_EQ(seam.Layer().SetLayerTitle(layer, "new"), kvNoErr);
    seam.Place(2, {4, 4});
  });
  EXPECT_NE(Described(host), before);
  Redraw({});
  EXPECT_EQ(Described(host), before);
}

class StrokeHistoryTest : public UndoTest {
 protected:
  KvLayerHandle NewLayer(Seam &seam, int16_t order, const char *title) {
    KvLayerHandle layer = nullptr;
    EXPECT_EQ(seam.Layer().InsertLayer(nullptr, order, &layer), kvNoErr);
    EXPECT_EQ(seam.Layer().SetLayerTitle(layer, title), kvNoErr);
    return layer;
  }
  // A stroke as the redrawing tools make it: each drag takes the previous
  // figure back and draws `count` instances of `symbol` in a row.
  void RedrawStroke(int symbol, std::vector<int> counts) {
    Down();
    for (const int count : counts) {
      Drag([=](Seam &seam) {
        EXPECT_EQ(seam.Undo().UndoChanges(), kvNoErr);
        for (int i = 0; i < count; ++i) seam.Place(symbol, {10.0f * static_cast<float>(i), 0});
      });
    }
    Up();
  }
};

TEST_F(StrokeHistoryTest, UndoAndRedoStepThroughTheStrokesStates) {
  std::vector<std::string> states{Described(host)};
  RedrawStroke(0, {1, 3, 2});
  states.push_back(Described(host));
  // A stroke that paints a trail on a layer of its own, made at mouse down,
  // and moves, expands and retitles what it made.
  KvLayerHandle own = nullptr;
  Down([&](Seam &seam) {
    own = NewLayer(seam, kvPlaceAboveAll, " Kavro*");
    seam.Place(1, {0, 0});
  });
  Drag([&](Seam &seam) {
    KvArtHandle art = seam.Place(2, {5, 5});
    KvMatrix m{2, 0, 0, 2, 1, 1};
    ASSERT_EQ(seam.Symbol().SetInstanceMatrix(art, &m), kvNoErr);
    KvArtHandle expanded = nullptr;
    ASSERT_EQ(seam.Symbol().ExpandInstance(art, kvPlaceBelowAll, nullptr, &expanded), kvNoErr);
  });
  Drag([&](Seam &seam) { ASSERT_EQ(seam.Layer().SetLayerTitle(own, "renamed"), kvNoErr); });
  Up();
  states.push_back(Described(host));
  ASSERT_EQ(host.UndoableStrokes(), 2u);

  for (int step = 2; step > 0; --step) {
    EXPECT_TRUE(host.UndoStroke());
    EXPECT_EQ(Described(host), states[step - 1]) << "undone down to " << step - 1;
  }
  EXPECT_FALSE(host.UndoStroke());
  EXPECT_EQ(Described(host), states[0]);
  EXPECT_EQ(host.RedoableStrokes(), 2u);
  for (int step = 1; step <= 2; ++step) {
    EXPECT_TRUE(host.RedoStroke());
    EXPECT_EQ(Described(host), states[step]) << "redone up to " << step;
  }
  EXPECT_FALSE(host.RedoStroke());
  // Back and forth again: nothing wears out.
  EXPECT_TRUE(host.UndoStroke());
  EXPECT_TRUE(host.RedoStroke());
  EXPECT_EQ(Described(host), states[2]);
  EXPECT_EQ(host.UndoableStrokes(), 2u);
  EXPECT_EQ(host.RedoableStrokes(), 0u);
  EXPECT_TRUE(host.HostErrors().empty());
}

TEST_F(StrokeHistoryTest, RedoBringsBackTheSameArtAndLayers) {
  KvArtHandle art = nullptr;
  KvLayerHandle layer = nullptr;
  Down([&](Seam &seam) {
    layer = NewLayer(seam, kvPlaceAboveAll, " Kavro*");
    art = seam.Place(0, {0, 0});
  });
  Up();
  ASSERT_TRUE(host.UndoStroke());
  Raw("Other", "Look", [&](const char *, const char *, Seam &seam) {
    KvMatrix m{};
    // Taken back, the art is no art of the document.
    EXPECT_EQ(seam.Symbol().GetInstanceMatrix(art, &m), kvBadParameterErr);
    return kvNoErr;
  });
  ASSERT_TRUE(host.RedoStroke());
  EXPECT_EQ(Raw("Other", "Look",
                [&](const char *, const char *, Seam &seam) {
                  KvMatrix m{};
                  EXPECT_EQ(seam.Symbol().GetInstanceMatrix(art, &m), kvNoErr);
                  return seam.Layer().SetLayerTitle(layer, "the same layer");
                }),
            kvNoErr);
  EXPECT_EQ(host.Layers()[1].title, "the same layer");
}

TEST_F(StrokeHistoryTest, TakingBackANewLayerRestoresTheCurrentLayer) {
  KvLayerHandle above = nullptr;
  Down([&](Seam &seam) { above = NewLayer(seam, kvPlaceAboveAll, "above"); });
  Up();
  ASSERT_EQ(host.CurrentLayerIndex(), 1);
  // Redrawn at every message on a new layer below all, as a tool with "Place
  // on a new layer" does: only the last message's layer stays.
  Down();
  for (int i = 0; i < 3; ++i) {
    Drag([&](Seam &seam) {
      EXPECT_EQ(seam.Undo().UndoChanges(), kvNoErr);
      NewLayer(seam, kvPlaceBelowAll, " Kavro*");
      seam.Place(2, {0, 0});
    });
  }
  // And a layer of an earlier stroke retitled.
  Up([&](Seam &seam) { EXPECT_EQ(seam.Layer().SetLayerTitle(above, "retitled"), kvNoErr); });
  const std::string drawn = Described(host);
  ASSERT_EQ(host.Layers().size(), 3u);
  EXPECT_EQ(host.CurrentLayerIndex(), 0);

  EXPECT_EQ(host.Layers()[2].title, "retitled");
  ASSERT_TRUE(host.UndoStroke());
  ASSERT_EQ(host.Layers().size(), 2u);
  EXPECT_EQ(host.Layers()[1].title, "above");
  EXPECT_EQ(host.CurrentLayerIndex(), 1);
  ASSERT_TRUE(host.UndoStroke());
  EXPECT_EQ(host.Layers().size(), 1u);
  EXPECT_EQ(host.CurrentLayerIndex(), 0);
  ASSERT_TRUE(host.RedoStroke());
  ASSERT_TRUE(host.RedoStroke());
  EXPECT_EQ(Described(host), drawn);
}

// Art made one object after another is logged as one record for the run.
// When the stroke later breaks a run up (deletes some of its objects, places
// others beside them, or deletes art the drag undo then brings back), the
// run must still come and go object by object, in its paint order.
class RunHistoryTest : public StrokeHistoryTest, public ::testing::WithParamInterface<int16_t> {};

TEST_P(RunHistoryTest, RunsBrokenUpInTheStrokeComeAndGoObjectByObject) {
  const int16_t order = GetParam();
  KvArtHandle earlier = nullptr;
  Down([&](Seam &seam) { earlier = seam.Place(2, {-10, 0}, order); });
  Up();
  const std::string before = Described(host);
  std::vector<KvArtHandle> run;
  Down();
  Drag([&](Seam &seam) {
    for (int i = 0; i < 6; ++i)
      run.push_back(seam.Place(i % 2, {5.0f * static_cast<float>(i), 0}, order));
  });
  // Deletions that the next drag's undo takes back again.
  Drag([&](Seam &seam) {
    EXPECT_EQ(seam.Art().DisposeArt(run[2]), kvNoErr);
    EXPECT_EQ(seam.Art().DisposeArt(earlier), kvNoErr);
  });
  Drag([&](Seam &seam) {
    EXPECT_EQ(seam.Undo().UndoChanges(), kvNoErr);
    EXPECT_EQ(seam.Art().DisposeArt(run[1]), kvNoErr);
    EXPECT_EQ(seam.Art().DisposeArt(run[4]), kvNoErr);
    KvArtHandle moved = seam.Place(2, {0, 5}, order);
    KvMatrix m{1, 0, 0, 1, 3, 4};
    EXPECT_EQ(seam.Symbol().SetInstanceMatrix(moved, &m), kvNoErr);
  });
  Up();
  const std::string after = Described(host);
  // The earlier stroke's instance, instances 0, 2, 3 and 5 of the run, and
  // the one placed last.
  ASSERT_EQ(host.Layers().size(), 1u);
  EXPECT_EQ(host.Layers()[0].art.size(), 6u);
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(host.UndoStroke());
    EXPECT_EQ(Described(host), before);
    ASSERT_TRUE(host.RedoStroke());
    EXPECT_EQ(Described(host), after);
  }
  EXPECT_TRUE(host.HostErrors().empty());
}

INSTANTIATE_TEST_SUITE_P(PaintOrders, RunHistoryTest,
                         ::testing::Values(int16_t{kvPlaceAboveAll}, int16_t{kvPlaceBelowAll}));

TEST_F(StrokeHistoryTest, ALongStrokeThatReplacesItsArtIsOneStep) {
  // Each drag deletes the previous drag's instance and places one of its own,
  // without the drag undo: the stroke's log meets far more art gone than
  // art left, and is settled on the way.
  constexpr int kDrags = 9000;
  KvArtHandle last = nullptr;
  Down();
  for (int i = 0; i < kDrags; ++i) {
    Drag([&, i](Seam &seam) {
      if (last != nullptr) {
        ASSERT_EQ(seam.Art().DisposeArt(last), kvNoErr);
      }
      last = seam.Place(i % 3, {static_cast<float>(i), 0});
    });
  }
  Up();
  const std::string drawn = Described(host);
  EXPECT_EQ(ArtSymbols(), (Art{{(kDrags - 1) % 3}}));
  ASSERT_TRUE(host.UndoStroke());
  EXPECT_EQ(ArtSymbols(), (Art{{}}));
  ASSERT_TRUE(host.RedoStroke());
  EXPECT_EQ(Described(host), drawn);
  EXPECT_EQ(host.UndoableStrokes(), 1u);
}

TEST_F(StrokeHistoryTest, NothingIsUndoneWhileAStrokeRuns) {
  RedrawStroke(0, {2});
  ASSERT_TRUE(host.UndoStroke());
  Down();
  EXPECT_THROW(host.UndoStroke(), HostError);
  Redraw({1});
  EXPECT_THROW(host.RedoStroke(), HostError);
  EXPECT_EQ(ArtSymbols(), (Art{{1}}));
  Up();
  EXPECT_TRUE(host.UndoStroke());
  EXPECT_EQ(ArtSymbols(), (Art{{}}));
}

TEST_F(StrokeHistoryTest, AStrokeThatChangesTheDocumentDropsWhatWasTakenBack) {
  RedrawStroke(0, {1});
  RedrawStroke(1, {1});
  ASSERT_TRUE(host.UndoStroke());
  // A stroke that changes nothing (no symbol, say) is no step and leaves the
  // step taken back as it was.
  Down();
  Drag([](Seam &seam) { seam.Undo().UndoChanges(); });
  Up();
  EXPECT_EQ(host.UndoableStrokes(), 1u);
  EXPECT_EQ(host.RedoableStrokes(), 1u);
  // A stroke that draws drops it, even when its figure is all taken back in
  // the end and it is no step itself.
  Down();
  Redraw({2, 2});
  Redraw({});
  Up();
  EXPECT_EQ(host.UndoableStrokes(), 1u);
  EXPECT_EQ(host.RedoableStrokes(), 0u);
  EXPECT_FALSE(host.RedoStroke());
  RedrawStroke(2, {1});
  EXPECT_EQ(ArtSymbols(), (Art{{0, 2}}));
  EXPECT_EQ(host.UndoableStrokes(), 2u);
}

TEST_F(StrokeHistoryTest, ChangesOutsideAStrokeAreNoStepAndDropWhatWasTakenBack) {
  RedrawStroke(0, {1});
  RedrawStroke(1, {1});
  ASSERT_TRUE(host.UndoStroke());
  Raw("Other", "Place", [](const char *, const char *, Seam &seam) {
    seam.Place(2, {0, 0});
    return kvNoErr;
  });
  EXPECT_EQ(host.RedoableStrokes(), 0u);
  EXPECT_EQ(host.UndoableStrokes(), 1u);
  ASSERT_TRUE(host.UndoStroke());
  EXPECT_EQ(ArtSymbols(), (Art{{2}}));
  // The drag messages of no stroke are no step either; once an undo of a
  // stroke came between, theirs can no longer be taken back.
  Drag([](Seam &seam) { seam.Place(1, {0, 0}); });
  EXPECT_FALSE(host.UndoStroke());
  Redraw({});
  EXPECT_EQ(ArtSymbols(), (Art{{2, 1}}));
}

TEST_F(StrokeHistoryTest, EveryChangeOutsideTheHistoryDropsWhatWasTakenBack) {
  struct Case {
    const char *what;
    bool changes;
    std::function<void(Seam &, KvArtHandle)> edit;
  };
  const KvMatrix moved{1, 0, 0, 1, 5, 5};
  const KvMatrix refused{1, 0, 0, 1, std::numeric_limits<float>::infinity(), 0};
  const Case cases[] = {
      {"a new instance", true,
       [](Seam &seam, KvArtHandle) {
         seam.Place(2, {0, 0});
       }},
      {"a moved instance", true,
       [&](Seam &seam, KvArtHandle art) {
         EXPECT_EQ(seam.Symbol().SetInstanceMatrix(art, &moved), kvNoErr);
       }},
      {"a deleted instance", true,
       [](Seam &seam, KvArtHandle art) { EXPECT_EQ(seam.Art().DisposeArt(art), kvNoErr); }},
      {"a new layer", true,
       [this](Seam &seam, KvArtHandle) { NewLayer(seam, kvPlaceAboveAll, "new"); }},
      {"a refused matrix", false,
       [&](Seam &seam, KvArtHandle art) {
         EXPECT_EQ(seam.Symbol().SetInstanceMatrix(art, &refused), kvOutOfRangeErr);
       }},
      {"a matrix read", false,
       [](Seam &seam, KvArtHandle art) {
         KvMatrix m{};
         EXPECT_EQ(seam.Symbol().GetInstanceMatrix(art, &m), kvNoErr);
       }},
  };
  for (const Case &c : cases) {
    KvArtHandle art = nullptr;
    Down([&](Seam &seam) { art = seam.Place(0, {0, 0}); });
    Up();
    RedrawStroke(1, {1});
    ASSERT_TRUE(host.UndoStroke());
    Raw("Other", "Edit", [&](const char *, const char *, Seam &seam) {
      c.edit(seam, art);
      return kvNoErr;
    });
    EXPECT_EQ(host.RedoableStrokes(), c.changes ? 0u : 1u) << c.what;
  }
}

TEST_F(StrokeHistoryTest, TheHistorysArtCountsAgainstTheLimit) {
  host.SetArtLimit(3);
  KvArtHandle first = nullptr;
  Down([&](Seam &seam) {
    first = seam.Place(0, {0, 0});
    seam.Place(0, {0, 0});
  });
  Up();
  // Deleted by a later stroke, the first instance is kept for its undo, and
  // counted: one more instance fits, not two.
  const auto place = [](Seam &seam) {
    KvArtHandle art = nullptr;
    return seam.Symbol().NewInstance(seam.NthSymbol(1), {0, 0}, kvPlaceAboveAll, nullptr, &art);
  };
  Down([&](Seam &seam) {
    ASSERT_EQ(seam.Art().DisposeArt(first), kvNoErr);
    EXPECT_EQ(place(seam), kvNoErr);
    EXPECT_EQ(place(seam), kvOutOfMemoryErr);
  });
  Up();
  EXPECT_EQ(ArtSymbols(), (Art{{0, 1}}));
  ASSERT_TRUE(host.UndoStroke());
  EXPECT_EQ(ArtSymbols(), (Art{{0, 0}}));
  // The undone stroke's instance is kept to put it back, but gives way to
  // the art of a new stroke.
  Down([&](Seam &seam) { EXPECT_EQ(place(seam), kvNoErr); });
  Up();
  EXPECT_EQ(ArtSymbols(), (Art{{0, 0, 1}}));
  EXPECT_EQ(host.RedoableStrokes(), 0u);
}

// The user's layer edits between strokes, each one step of the history.
class LayerEditTest : public StrokeHistoryTest {
 protected:
  // Three layers, each holding one instance of its own symbol, the top one
  // current: five steps of the history, three strokes and two new layers.
  static constexpr std::size_t kSetUpSteps = 5;
  LayerEditTest() {
    for (int symbol = 0; symbol < 3; ++symbol) {
      if (symbol > 0) host.AddLayer("");
      Down([symbol](Seam &seam) { seam.Place(symbol, {0, 0}); });
      Up();
    }
  }
};

struct LayerEditCase {
  const char *what;
  std::function<void(Host &)> edit;
  int current;        // the layer chosen before the edit
  std::string after;  // Described(host) once edited
};

TEST_F(LayerEditTest, EachEditIsOneStepThatGoesBackAndComesAgain) {
  // Each layer's art as the fixture left it.
  std::vector<std::string> art;
  for (const LayerView &layer : host.Layers()) {
    std::string text;
    for (const ArtView &object : layer.art) {
      text += " i" + std::to_string(object.symbolIndex) + "(" + std::to_string(object.matrix.a) +
              "," + std::to_string(object.matrix.d) + "," + std::to_string(object.matrix.tx) + "," +
              std::to_string(object.matrix.ty) + ")";
    }
    art.push_back(text);
  }
  const std::string &i0 = art[0], &i1 = art[1], &i2 = art[2];
  const LayerEditCase cases[] = {
      {"add above the current layer, titled", [](Host &h) { h.AddLayer("Ink"); }, 2,
       "current 3\n[Layer 1]" + i0 + "\n[Layer 2]" + i1 + "\n[Layer 3]" + i2 + "\n[Ink]"},
      // The host's title counts every layer it made, the one taken back too.
      {"add above a lower current layer, the host's title", [](Host &h) { h.AddLayer(""); }, 0,
       "current 1\n[Layer 1]" + i0 + "\n[Layer 5]\n[Layer 2]" + i1 + "\n[Layer 3]" + i2},
      {"rename", [](Host &h) { h.RenameLayer(1, "Trees & <hills>"); }, 2,
       "current 2\n[Layer 1]" + i0 + "\n[Trees & <hills>]" + i1 + "\n[Layer 3]" + i2},
      {"delete the current layer: the one below becomes current", [](Host &h) { h.DeleteLayer(2); },
       2, "current 1\n[Layer 1]" + i0 + "\n[Layer 2]" + i1},
      {"delete the bottom layer", [](Host &h) { h.DeleteLayer(0); }, 2,
       "current 1\n[Layer 2]" + i1 + "\n[Layer 3]" + i2},
      {"move the top layer to the bottom", [](Host &h) { h.MoveLayer(2, 0); }, 2,
       "current 0\n[Layer 3]" + i2 + "\n[Layer 1]" + i0 + "\n[Layer 2]" + i1},
      {"move the bottom layer up one", [](Host &h) { h.MoveLayer(0, 1); }, 2,
       "current 2\n[Layer 2]" + i1 + "\n[Layer 1]" + i0 + "\n[Layer 3]" + i2},
      {"hide", [](Host &h) { h.SetLayerHidden(1, true); }, 2,
       "current 2\n[Layer 1]" + i0 + "\n[Layer 2] hidden" + i1 + "\n[Layer 3]" + i2},
      {"lock", [](Host &h) { h.SetLayerLocked(2, true); }, 2,
       "current 2\n[Layer 1]" + i0 + "\n[Layer 2]" + i1 + "\n[Layer 3] locked" + i2},
  };
  for (const LayerEditCase &c : cases) {
    SCOPED_TRACE(c.what);
    while (host.UndoableStrokes() > kSetUpSteps) ASSERT_TRUE(host.UndoStroke());
    host.SelectLayer(c.current);
    const std::string before = Described(host);
    const std::size_t steps = host.UndoableStrokes();
    c.edit(host);
    EXPECT_EQ(Described(host), c.after);
    EXPECT_EQ(host.UndoableStrokes(), steps + 1);
    for (int round = 0; round < 2; ++round) {
      ASSERT_TRUE(host.UndoStroke());
      EXPECT_EQ(Described(host), before);
      ASSERT_TRUE(host.RedoStroke());
      EXPECT_EQ(Described(host), c.after);
    }
  }
  EXPECT_TRUE(host.HostErrors().empty());
}

TEST_F(LayerEditTest, StrokesAndLayerEditsTakenBackAndPutAgainInOrder) {
  std::vector<std::string> states{Described(host)};
  const auto step = [&](const std::function<void()> &change) {
    change();
    states.push_back(Described(host));
  };
  step([&] { host.AddLayer("Sky"); });
  step([&] { RedrawStroke(1, {2, 3}); });
  step([&] { host.MoveLayer(3, 0); });
  step([&] { host.SetLayerLocked(0, true); });
  step([&] { host.SetLayerHidden(0, true); });
  step([&] { host.DeleteLayer(0); });
  step([&] { RedrawStroke(2, {1}); });
  const std::size_t steps = states.size() - 1;
  ASSERT_EQ(host.UndoableStrokes(), kSetUpSteps + steps);
  for (std::size_t at = steps; at > 0; --at) {
    ASSERT_TRUE(host.UndoStroke());
    EXPECT_EQ(Described(host), states[at - 1]) << "taken back to " << at - 1;
  }
  for (std::size_t at = 1; at <= steps; ++at) {
    ASSERT_TRUE(host.RedoStroke());
    EXPECT_EQ(Described(host), states[at]) << "put again up to " << at;
  }
  EXPECT_TRUE(host.HostErrors().empty());
}

TEST_F(LayerEditTest, ChoosingTheCurrentLayerIsNoStepAndEditsThatChangeNothingAreNone) {
  ASSERT_TRUE(host.UndoStroke());
  host.SelectLayer(0);
  host.RenameLayer(1, "Layer 2");
  host.MoveLayer(1, 1);
  host.SetLayerHidden(1, false);
  host.SetLayerLocked(1, false);
  EXPECT_EQ(host.CurrentLayerIndex(), 0);
  EXPECT_EQ(host.UndoableStrokes(), kSetUpSteps - 1);
  // Nothing changed the document: the stroke taken back can come again.
  EXPECT_EQ(host.RedoableStrokes(), 1u);
  host.SetLayerHidden(1, true);
  EXPECT_EQ(host.RedoableStrokes(), 0u);
}

TEST_F(LayerEditTest, EditsThatCannotBeMadeChangeNothing) {
  const std::string before = Described(host);
  const std::function<void(Host &)> refused[] = {
      [](Host &h) { h.SelectLayer(3); },          [](Host &h) { h.SelectLayer(-1); },
      [](Host &h) { h.RenameLayer(3, "x"); },     [](Host &h) { h.DeleteLayer(7); },
      [](Host &h) { h.MoveLayer(0, 3); },         [](Host &h) { h.MoveLayer(3, 0); },
      [](Host &h) { h.SetLayerHidden(3, true); },
  };
  for (const auto &edit : refused) {
    EXPECT_THROW(edit(host), HostError);
    EXPECT_EQ(Described(host), before);
    EXPECT_EQ(host.UndoableStrokes(), kSetUpSteps);
  }
  // The last layer stays.
  host.DeleteLayer(2);
  host.DeleteLayer(1);
  EXPECT_THROW(host.DeleteLayer(0), HostError);
  EXPECT_EQ(host.Layers().size(), 1u);
  EXPECT_EQ(host.UndoableStrokes(), kSetUpSteps + 2);
  // Nor do the layers change while a stroke runs.
  Down();
  EXPECT_THROW(host.AddLayer(""), HostError);
  EXPECT_THROW(host.SelectLayer(0), HostError);
  EXPECT_THROW(host.SetLayerLocked(0, true), HostError);
  Up();
  EXPECT_EQ(host.Layers().size(), 1u);
  EXPECT_FALSE(host.Layers()[0].locked);
}

TEST_F(LayerEditTest, ALockedOrHiddenCurrentLayerTakesNoArt) {
  for (const bool hide : {false, true}) {
    SCOPED_TRACE(hide ? "hidden" : "locked");
    KvArtHandle kept = nullptr;
    Down([&](Seam &seam) { kept = seam.Place(2, {9, 9}); });
    Up();
    if (hide) {
      host.SetLayerHidden(2, true);
    } else {
      host.SetLayerLocked(2, true);
    }
    const std::string before = Described(host);
    Down([&](Seam &seam) {
      KvArtHandle art = nullptr;
      EXPECT_EQ(
          seam.Symbol().NewInstance(seam.NthSymbol(0), {0, 0}, kvPlaceAboveAll, nullptr, &art),
          kvLayerLockedErr);
      EXPECT_EQ(art, nullptr);
      // Nor can its art be expanded there.
      KvArtHandle expanded = nullptr;
      EXPECT_EQ(seam.Symbol().ExpandInstance(kept, kvPlaceAboveAll, nullptr, &expanded),
                kvLayerLockedErr);
      EXPECT_EQ(expanded, nullptr);
    });
    Drag([&](Seam &seam) {
      KvArtHandle art = nullptr;
      EXPECT_EQ(
          seam.Symbol().NewInstance(seam.NthSymbol(1), {0, 0}, kvPlaceAboveAll, nullptr, &art),
          kvLayerLockedErr);
    });
    Up();
    EXPECT_EQ(Described(host), before);
    const std::optional<LayerView> refusal = host.TakeLayerRefusal();
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->title, "Layer 3");
    EXPECT_EQ(refusal->hidden, hide);
    EXPECT_FALSE(host.TakeLayerRefusal().has_value());
    // A new layer the module makes takes art, as does another layer chosen.
    Down([&](Seam &seam) {
      NewLayer(seam, kvPlaceAboveAll, " Kavro*");
      seam.Place(0, {0, 0});
    });
    Up();
    EXPECT_EQ(host.Layers().back().art.size(), 1u);
    for (int step = 0; step < 3; ++step) ASSERT_TRUE(host.UndoStroke());
  }
}

}  // namespace
}  // namespace kavro::host
