// The document as the plug-in sees it through the suites: placing, paint
// order, layers, expanding and deleting, bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "host/test_support.h"
#include "hostapi/ai_symbol_palette_suite.h"

namespace kavro::host {
namespace {

using testing::LinkedHostTest;
using testing::Seam;

// Symbols land in the palette in the order added, so index 0 is the box, 1 the arrow and 2 the
// leaf; the tests below name symbols by these indices.
class DocumentTest : public LinkedHostTest {
 protected:
  DocumentTest() {
    // Bounds 2..8 by 4..10: centre (5, 7).
    host.AddSymbol("box", {{"M 2 4 H 8 V 10 H 2 Z", "#000"}});
    host.AddBuiltinSymbol("arrow");
    host.AddBuiltinSymbol("leaf");
  }
};

// A new host holds exactly one empty layer, and that layer is current.
TEST_F(DocumentTest, StartsWithOneLayerTitledLayer1) {
  const auto layers = host.Layers();
  ASSERT_EQ(layers.size(), 1u);
  EXPECT_EQ(layers[0].title, "Layer 1");
  EXPECT_TRUE(layers[0].art.empty());
  EXPECT_EQ(host.CurrentLayerIndex(), 0);
}

// Placement subtracts the symbol's bounds centre from the point: for the box, centre (5, 7) at
// (100, 50) gives tx = 95 and ty = 43, and the drawn bounds 2..8 by 4..10 become 97..103 by
// 47..53, with top above bottom.
TEST_F(DocumentTest, NewInstanceCentresTheSymbolBoundsOnThePoint) {
  Down([](Seam &seam) {
    KvArtHandle art = seam.Place(0, {100, 50});
    KvMatrix m{};
    ASSERT_EQ(seam.Symbol().GetInstanceMatrix(art, &m), kvNoErr);
    EXPECT_EQ(m.a, 1);
    EXPECT_EQ(m.b, 0);
    EXPECT_EQ(m.c, 0);
    EXPECT_EQ(m.d, 1);
    EXPECT_EQ(m.tx, 95);
    EXPECT_EQ(m.ty, 43);
    KvRect bounds{};
    ASSERT_EQ(seam.Art().GetArtBounds(art, &bounds), kvNoErr);
    EXPECT_EQ(bounds.left, 97);
    EXPECT_EQ(bounds.top, 53);
    EXPECT_EQ(bounds.right, 103);
    EXPECT_EQ(bounds.bottom, 47);
  });
  // The writers' view, read after the stroke, shows the same single instance.
  ASSERT_EQ(host.Layers()[0].art.size(), 1u);
  EXPECT_EQ(host.Layers()[0].art[0].kind, ArtKind::Instance);
}

// The definition's bounds come from the drawn curves, not from their control points.
TEST_F(DocumentTest, DefiningArtHasTheSymbolsTightBounds) {
  Down([](Seam &seam) {
    KvArtHandle definition = nullptr;
    ASSERT_EQ(seam.Symbol().GetSymbolDefinition(seam.NthSymbol(2), &definition), kvNoErr);
    KvRect bounds{};
    ASSERT_EQ(seam.Art().GetArtBounds(definition, &bounds), kvNoErr);
    // The leaf's quadratic curves peak at 6, below their control points.
    EXPECT_EQ(bounds.left, -10);
    EXPECT_EQ(bounds.top, 6);
    EXPECT_EQ(bounds.right, 10);
    EXPECT_EQ(bounds.bottom, -6);
    // It belongs to the symbol: it cannot be deleted.
    EXPECT_EQ(seam.Art().DisposeArt(definition), kvBadParameterErr);
  });
  // The palette's Symbol record holds the same tight bounds that the suites report.
  EXPECT_EQ(host.Symbols()[2].bounds.top, 6);
}

// The leaf is centred on the origin, so a quarter turn swaps its 20 by 12 extent to 12 by 20. The
// cosine of a quarter turn in float is not exactly zero, so the check allows float rounding.
TEST_F(DocumentTest, InstanceBoundsFollowItsMatrix) {
  Down([](Seam &seam) {
    KvArtHandle art = seam.Place(2, {0, 0});
    KvMatrix m{};
    seam.Symbol().GetInstanceMatrix(art, &m);
    seam.Math().MatrixConcatRotate(&m, seam.Math().DegreesToRadians(90));
    ASSERT_EQ(seam.Symbol().SetInstanceMatrix(art, &m), kvNoErr);
    KvRect bounds{};
    ASSERT_EQ(seam.Art().GetArtBounds(art, &bounds), kvNoErr);
    EXPECT_FLOAT_EQ(bounds.left, -6);
    EXPECT_FLOAT_EQ(bounds.top, 10);
    EXPECT_FLOAT_EQ(bounds.right, 6);
    EXPECT_FLOAT_EQ(bounds.bottom, -10);
  });
}

// Tracing the calls gives the result bottom to top: [0], [0,1], [2,0,1], [1,2,0,1], [1,2,0,1,2].
// An order code that is neither of the two is refused and leaves the output handle null.
TEST_F(DocumentTest, PaintOrderCodesPlaceAboveOrBelowAll) {
  Down([](Seam &seam) {
    seam.Place(0, {0, 0}, kvPlaceAboveAll);
    seam.Place(1, {0, 0}, kvPlaceAboveAll);
    seam.Place(2, {0, 0}, kvPlaceBelowAll);
    seam.Place(1, {0, 0}, kvPlaceBelowAll);
    seam.Place(2, {0, 0}, kvPlaceAboveAll);
    KvArtHandle art = nullptr;
    EXPECT_EQ(seam.Symbol().NewInstance(seam.NthSymbol(0), {0, 0}, 4, nullptr, &art),
              kvBadParameterErr);
    EXPECT_EQ(art, nullptr);
  });
  EXPECT_EQ(ArtSymbols(), (std::vector<std::vector<int>>{{1, 2, 0, 1, 2}}));
}

// Each insert makes its new layer current, so symbol 0 goes into "top" while symbols 1 and 2 go
// into "bottom".
TEST_F(DocumentTest, InsertedLayerBecomesCurrentAboveOrBelowAll) {
  Down([](Seam &seam) {
    KvLayerHandle top = nullptr;
    ASSERT_EQ(seam.Layer().InsertLayer(nullptr, kvPlaceAboveAll, &top), kvNoErr);
    ASSERT_EQ(seam.Layer().SetLayerTitle(top, "top"), kvNoErr);
    seam.Place(0, {0, 0});
    KvLayerHandle bottom = nullptr;
    ASSERT_EQ(seam.Layer().InsertLayer(nullptr, kvPlaceBelowAll, &bottom), kvNoErr);
    ASSERT_EQ(seam.Layer().SetLayerTitle(bottom, "bottom"), kvNoErr);
    seam.Place(1, {0, 0});
    seam.Place(2, {0, 0});
    KvLayerHandle refused = nullptr;
    // A reference layer may not be combined with an above-all or below-all order, and an unknown
    // order code is refused. Neither call touches the output handle.
    EXPECT_EQ(seam.Layer().InsertLayer(top, kvPlaceAboveAll, &refused), kvBadParameterErr);
    EXPECT_EQ(seam.Layer().InsertLayer(nullptr, 1, &refused), kvBadParameterErr);
    EXPECT_EQ(refused, nullptr);
  });
  const auto layers = host.Layers();
  ASSERT_EQ(layers.size(), 3u);
  EXPECT_EQ(layers[0].title, "bottom");
  EXPECT_EQ(layers[1].title, "Layer 1");
  EXPECT_EQ(layers[2].title, "top");
  // Layer positions count from the bottom, so the last inserted layer, "bottom", is current at
  // position 0.
  EXPECT_EQ(host.CurrentLayerIndex(), 0);
  EXPECT_EQ(ArtSymbols(), (std::vector<std::vector<int>>{{1, 2}, {}, {0}}));
}

// The expanded art sits above all and keeps the instance's matrix and symbol index. It outlives
// the instance, whose deletion does not take it along.
TEST_F(DocumentTest, ExpandingKeepsTheInstanceAndAddsPlainArt) {
  Down([](Seam &seam) {
    KvArtHandle instance = seam.Place(1, {10, 20});
    KvArtHandle below = seam.Place(0, {0, 0}, kvPlaceBelowAll);
    KvArtHandle expanded = nullptr;
    ASSERT_EQ(seam.Symbol().ExpandInstance(instance, kvPlaceAboveAll, nullptr, &expanded), kvNoErr);
    // Plain art is no instance: it has no matrix to read and cannot expand.
    KvMatrix m{};
    EXPECT_EQ(seam.Symbol().GetInstanceMatrix(expanded, &m), kvBadParameterErr);
    KvArtHandle again = nullptr;
    EXPECT_EQ(seam.Symbol().ExpandInstance(expanded, kvPlaceAboveAll, nullptr, &again),
              kvBadParameterErr);
    // After the instance and the art below it are disposed, only the expanded art remains in the
    // layer.
    ASSERT_EQ(seam.Art().DisposeArt(instance), kvNoErr);
    // The handle of deleted art is no longer valid.
    EXPECT_EQ(seam.Symbol().GetInstanceMatrix(instance, &m), kvBadParameterErr);
    EXPECT_EQ(seam.Art().DisposeArt(instance), kvBadParameterErr);
    EXPECT_EQ(seam.Art().DisposeArt(below), kvNoErr);
  });
  const auto art = host.Layers()[0].art;
  ASSERT_EQ(art.size(), 1u);
  EXPECT_EQ(art[0].kind, ArtKind::Expanded);
  EXPECT_EQ(art[0].symbolIndex, 1);
  EXPECT_EQ(art[0].matrix.tx, 10);
  EXPECT_EQ(art[0].matrix.ty, 20);
}

// The "far" symbol becomes index 3. Its centre lies near -1.5e38, so placing it at x = 3e38 makes
// tx = 3e38 + 1.5e38, which is beyond float.
TEST_F(DocumentTest, NonFiniteNumbersNeverReachTheDocument) {
  // Bounds -1.5e38..-1.5e38+10: centring it far right overflows.
  host.AddSymbol("far", {{"M -1.5e38 0 h 10 v 10 Z", "#000"}});
  Down([](Seam &seam) {
    KvArtHandle art = seam.Place(0, {0, 0});
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The box reaches 8 along x and 10 along y. For 1e38 times 8, for 3.4e38 plus 8 and for 2e38
    // plus 10, each sum is past half of float max, about 1.7e38.
    const KvMatrix refusedMatrices[] = {
        {inf, 0, 0, 1, 0, 0},
        {1, 0, 0, 1, 0, nan},
        {1, 0, -inf, 1, 0, 0},
        // Finite, but the box drawn under them reaches past half the float
        // range, where its width or the sum for its centre would overflow.
        {1e38f, 0, 0, 1, 0, 0},
        {1, 0, 0, 1, 3.4e38f, 0},
        {1, 0, 0, 1, 0, 2e38f}};
    for (const KvMatrix &bad : refusedMatrices) {
      EXPECT_EQ(seam.Symbol().SetInstanceMatrix(art, &bad), kvOutOfRangeErr) << bad.a;
    }
    // Here the sums stay within half of float max: 1e36 times 10 is 1e37, and 1.6e38 plus 8 or 10
    // is still below 1.7e38.
    for (const KvMatrix &large :
         {KvMatrix{1e36f, 0, 0, 1e36f, 0, 0}, KvMatrix{1, 0, 0, 1, 1.6e38f, -1.6e38f}}) {
      EXPECT_EQ(seam.Symbol().SetInstanceMatrix(art, &large), kvNoErr) << large.a;
    }
    const KvMatrix identity{1, 0, 0, 1, 0, 0};
    EXPECT_EQ(seam.Symbol().SetInstanceMatrix(art, &identity), kvNoErr);

    const std::pair<int32_t, KvPoint> refusedPlaces[] = {
        {0, {nan, 0}}, {0, {0, nan}}, {0, {-inf, 0}}, {0, {0, inf}}, {3, {3e38f, 0}}};
    for (const auto &[symbol, at] : refusedPlaces) {
      KvArtHandle refused = nullptr;
      EXPECT_EQ(
          seam.Symbol().NewInstance(seam.NthSymbol(symbol), at, kvPlaceAboveAll, nullptr, &refused),
          kvOutOfRangeErr)
          << at.x;
      EXPECT_EQ(refused, nullptr);
    }
    // Far out, but the box drawn there stays within half the float range.
    KvArtHandle far = nullptr;
    // The box's centre is (5, 7), so the move stays near 1.6e38, within range.
    EXPECT_EQ(seam.Symbol().NewInstance(seam.NthSymbol(0), {1.6e38f, -1.6e38f}, kvPlaceAboveAll,
                                        nullptr, &far),
              kvNoErr);
    EXPECT_EQ(seam.Art().DisposeArt(far), kvNoErr);
  });
  // Refused writes changed nothing, and the identity was the last matrix taken, so the one art
  // left has a = 1 and ty = 0.
  const auto art = host.Layers()[0].art;
  ASSERT_EQ(art.size(), 1u);
  EXPECT_EQ(art[0].matrix.a, 1);
  EXPECT_EQ(art[0].matrix.ty, 0);
}

// A matrix is taken exactly when the box drawn under it stays within half
// the float range: |a| reachX + |c| reachY + |tx| in double, and the same for
// y. Swept over every scale of the float range, for symbols that reach far
// along x only, along y only, or hardly at all, so that no cheaper test
// along the way may take a matrix this bound refuses, or refuse one it takes.
TEST_F(DocumentTest, MatrixWritesFollowTheBoundOfTheDrawnBoxAtEveryScale) {
  // Each entry pairs a palette index with how far that symbol reaches from the axes along x and
  // along y.
  struct Reach {
    int symbol;
    double x, y;
  };
  host.AddSymbol("wide", {{"M -3e30 0 H 1 V 2 Z", "#000"}});
  host.AddSymbol("tall", {{"M 0 -1 H 2 V 4e30 Z", "#000"}});
  // The box spans 2..8 by 4..10, giving reaches 8 and 10. "wide" spans -3e30..1 by 0..2, and
  // "tall" spans 0..2 by -1..4e30.
  const Reach reaches[] = {{0, 8, 10}, {3, 3e30, 2}, {4, 2, 4e30}};
  // This mirrors the document's bound in double. The x sum takes a, c and tx, and the y sum takes
  // b, d and ty, each reach weighting its own column.
  const auto shows = [](const Reach &reach, const KvMatrix &m) {
    const double half = std::numeric_limits<float>::max() / 2.0;
    const auto sum = [&](float first, float second, float move) {
      return double{std::abs(first)} * reach.x + double{std::abs(second)} * reach.y +
             double{std::abs(move)};
    };
    return sum(m.a, m.c, m.tx) <= half && sum(m.b, m.d, m.ty) <= half;
  };
  Down([&](Seam &seam) {
    for (const Reach &reach : reaches) {
      KvArtHandle art = seam.Place(reach.symbol, {0, 0});
      // Exponents from -4 to 127 with fractions below 2 cover scales up to about 3.39e38, all
      // finite floats. The matrices mix pure scales, shears, pure moves and large moves, so that
      // both the quick float test and the full sum get exercised.
      for (int exponent = -4; exponent <= 127; ++exponent) {
        for (const float fraction : {1.0f, 1.3f, 1.7f, 1.99f}) {
          const float s = std::ldexp(fraction, exponent);
          const KvMatrix matrices[] = {{s, 0, 0, s, 0, 0},      {s, -s, s, s, 0, 0},
                                       {1, 0, 0, 1, s, -s},     {0.5f, 0, 0, 2, -s, s},
                                       {s, 0, 0, 1, 0, 1e37f},  {1, 0, s, 1, 1e37f, 0},
                                       {0, s, 1, 0, -2e37f, 0}, {s, s, -s, -s, s, -s}};
          for (const KvMatrix &m : matrices) {
            EXPECT_EQ(seam.Symbol().SetInstanceMatrix(art, &m),
                      shows(reach, m) ? kvNoErr : kvOutOfRangeErr)
                << "symbol " << reach.symbol << ", 2^" << exponent << " x " << fraction;
          }
        }
      }
    }
  });
}

// Tracing the counts with a limit of 4: two placements and an expansion make 3, and one more
// placement makes 4, so the next placement fails. Disposing the expanded art outside a drag brings
// the count back to 3.
TEST_F(DocumentTest, ArtPastTheLimitFailsWithOutOfMemoryAndUndoGivesItBack) {
  host.SetArtLimit(4);
  EXPECT_EQ(host.ArtLimit(), 4u);
  std::vector<KvArtHandle> down;
  // Places `count` instances and returns each result.
  const auto place = [](Seam &seam, int count) {
    std::vector<KvError> results;
    for (int i = 0; i < count; ++i) {
      KvArtHandle art = nullptr;
      results.push_back(
          seam.Symbol().NewInstance(seam.NthSymbol(0), {0, 0}, kvPlaceAboveAll, nullptr, &art));
    }
    return results;
  };
  using Results = std::vector<KvError>;
  constexpr KvError kMemory = kvOutOfMemoryErr;
  Down([&](Seam &seam) {
    down = {seam.Place(0, {0, 0}), seam.Place(0, {0, 0})};
    KvArtHandle expanded = nullptr;
    EXPECT_EQ(seam.Symbol().ExpandInstance(down[0], kvPlaceAboveAll, nullptr, &expanded), kvNoErr);
    EXPECT_EQ(place(seam, 2), (Results{kvNoErr, kMemory}));
    EXPECT_EQ(seam.Symbol().ExpandInstance(down[0], kvPlaceAboveAll, nullptr, &expanded), kMemory);
    // Art disposed of outside a drag goes at once.
    EXPECT_EQ(seam.Art().DisposeArt(expanded), kvNoErr);
  });
  // Each drag takes the previous one back before placing again.
  for (int drag = 0; drag < 3; ++drag) {
    Drag([&](Seam &seam) {
      EXPECT_EQ(seam.Undo().UndoChanges(), kvNoErr);
      EXPECT_EQ(place(seam, 2), (Results{kvNoErr, kMemory})) << "drag " << drag;
    });
  }
  // Art deleted in a drag is kept for undo, and counted, until the stroke ends.
  Drag([&](Seam &seam) {
    EXPECT_EQ(seam.Undo().UndoChanges(), kvNoErr);
    EXPECT_EQ(seam.Art().DisposeArt(down[0]), kvNoErr);
    EXPECT_EQ(place(seam, 2), (Results{kvNoErr, kMemory}));
  });
  // Ending the stroke releases down[0]. That leaves 3 objects, one more fits, and the layer ends
  // with four instances.
  Up();
  Down([&](Seam &seam) { EXPECT_EQ(place(seam, 2), (Results{kvNoErr, kMemory})); });
  EXPECT_EQ(host.Layers()[0].art.size(), 4u);
  EXPECT_TRUE(host.HostErrors().empty());
}

// None of these calls may add art or write a symbol handle, so the layer still holds the one
// placed instance afterwards and s stays null. Besides null pointers, the list includes indices 3
// and -1, which lie outside the three symbols, and a non-null fourth argument to NewInstance.
TEST_F(DocumentTest, NullHandlesAndPlacesAreRefused) {
  Down([](Seam &seam) {
    const KvAISymbolSuite &symbol = seam.Symbol();
    KvDocumentHandle document = seam.Document();
    KvArtHandle art = seam.Place(0, {0, 0});
    KvMatrix m{};
    KvRect r{};
    int32_t count = 0;
    KvSymbolHandle s = nullptr;
    KvLayerHandle layer = nullptr;
    const KvError results[] = {
        symbol.CountSymbols(nullptr, document),
        symbol.CountSymbols(&count, nullptr),
        symbol.GetNthSymbol(0, nullptr, document),
        symbol.GetNthSymbol(3, &s, document),
        symbol.GetNthSymbol(-1, &s, document),
        symbol.GetSymbolDefinition(nullptr, &art),
        symbol.NewInstance(nullptr, {0, 0}, kvPlaceAboveAll, nullptr, &art),
        symbol.NewInstance(seam.NthSymbol(0), {0, 0}, kvPlaceAboveAll, art, &art),
        symbol.GetInstanceMatrix(nullptr, &m),
        symbol.GetInstanceMatrix(art, nullptr),
        symbol.SetInstanceMatrix(nullptr, &m),
        symbol.SetInstanceMatrix(art, nullptr),
        symbol.ExpandInstance(nullptr, kvPlaceAboveAll, nullptr, &art),
        seam.Art().GetArtBounds(nullptr, &r),
        seam.Art().GetArtBounds(art, nullptr),
        seam.Art().DisposeArt(nullptr),
        seam.Layer().InsertLayer(nullptr, kvPlaceAboveAll, nullptr),
        seam.Layer().SetLayerTitle(nullptr, "x"),
        seam.Layer().SetLayerTitle(layer, nullptr),
    };
    for (size_t i = 0; i < std::size(results); ++i) {
      EXPECT_EQ(results[i], kvBadParameterErr) << "call " << i;
    }
    EXPECT_EQ(s, nullptr);
  });
  EXPECT_EQ(host.Layers()[0].art.size(), 1u);
}

// The selection is set by name on the host and read through the palette suite as a handle equal to
// that symbol's NthSymbol.
TEST_F(DocumentTest, SymbolsAreCountedAndSelectedByName) {
  host.SelectSymbol("leaf");
  Down([](Seam &seam) {
    int32_t count = 0;
    ASSERT_EQ(seam.Symbol().CountSymbols(&count, seam.Document()), kvNoErr);
    EXPECT_EQ(count, 3);
    const auto &palette =
        seam.Get<KvAISymbolPaletteSuite>(kvAISymbolPaletteSuiteName, kvAISymbolPaletteSuiteVersion);
    KvSymbolHandle selected = nullptr;
    ASSERT_EQ(palette.GetSelectedSymbol(&selected), kvNoErr);
    EXPECT_EQ(selected, seam.NthSymbol(2));
  });
  // An empty name clears the selection. Reading it then fails and writes null over the handle
  // passed in, while an unknown name throws.
  host.SelectSymbol("");
  Down([](Seam &seam) {
    const auto &palette =
        seam.Get<KvAISymbolPaletteSuite>(kvAISymbolPaletteSuiteName, kvAISymbolPaletteSuiteVersion);
    KvSymbolHandle selected = seam.NthSymbol(0);
    EXPECT_EQ(palette.GetSelectedSymbol(&selected), kvBadParameterErr);
    EXPECT_EQ(selected, nullptr);
  });
  EXPECT_THROW(host.SelectSymbol("nothing"), HostError);
}

// Each refused symbol leaves the palette unchanged, which the final count of three checks.
TEST_F(DocumentTest, BadSymbolsAreRefusedWithTheirNames) {
  EXPECT_THROW(host.AddBuiltinSymbol("arrow"), HostError);  // already there
  EXPECT_THROW(host.AddBuiltinSymbol("no such symbol"), HostError);
  EXPECT_THROW(host.AddSymbol("", {{"M 0 0 L 1 1", "#000"}}), HostError);
  EXPECT_THROW(host.AddSymbol("empty", {}), HostError);
  try {
    // The shape number counts from 1, and the offset counts from 0 within the path string: in "M 0
    // 0 L 1 1 T 4 4" the 'T' sits at offset 12.
    host.AddSymbol("blob", {{"M 0 0 L 1 1", "#000"}, {"M 0 0 L 1 1 T 4 4", "#111"}});
    FAIL();
  } catch (const HostError &error) {
    EXPECT_STREQ(error.what(), "symbol 'blob', shape 2: unexpected 'T' at offset 12");
  }
  // Extents no float can hold: a side, the width, the sum for the centre.
  for (const char *path : {"M 3e38 0 l 3e38 0", "M -3e38 0 L 3e38 1", "M 2e38 0 L 3e38 1"}) {
    try {
      host.AddSymbol("huge", {{path, "#000"}});
      FAIL() << path;
    } catch (const HostError &error) {
      EXPECT_STREQ(error.what(),
                   "symbol 'huge': its extent is beyond the range of single precision");
    }
  }
  EXPECT_EQ(host.Symbols().size(), 3u);
}

// Every built-in symbol is about 20 units across and centred near the origin. All fills across
// every node of every symbol differ, which the sort and adjacent_find confirm.
TEST(BuiltinSymbols, AreDistinctSmallAndCentred) {
  Host host;
  std::vector<std::string> fills;
  for (const std::string &name : Host::BuiltinSymbolNames()) host.AddBuiltinSymbol(name);
  ASSERT_GE(host.Symbols().size(), 5u);
  for (const Symbol &symbol : host.Symbols()) {
    const KvRect &b = symbol.bounds;
    EXPECT_NEAR(b.right - b.left, 20, 4) << symbol.name;
    EXPECT_NEAR(b.top - b.bottom, 20, 8) << symbol.name;
    EXPECT_NEAR((b.left + b.right) / 2, 0, 2) << symbol.name;
    EXPECT_NEAR((b.top + b.bottom) / 2, 0, 2) << symbol.name;
    for (const ArtNode &node : symbol.art) fills.push_back(node.Shape()->fill.Colour());
  }
  std::sort(fills.begin(), fills.end());
  EXPECT_EQ(std::adjacent_find(fills.begin(), fills.end()), fills.end());
  // The arrow points along +x: its right half is its head, wider than its tail.
  const Symbol &arrow = host.Symbols()[0];
  EXPECT_EQ(arrow.name, "arrow");
  EXPECT_EQ(arrow.bounds.right, 10);
  EXPECT_NE(arrow.art[0].Shape()->pathData.find("L 10 0"), std::string::npos);
}

}  // namespace
}  // namespace kavro::host
