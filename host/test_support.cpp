/*
 * Links a module entry into the test program and routes every message the host sends to it to the
 * handler the current test has installed, held in one global. LinkedHostTest gives its host that
 * entry and the test resources at construction; Tool, Interface and Raw each install a handler and
 * then send one message. For each message the entry wraps the message record in a Seam, which
 * acquires suites on request and releases them when the handler returns. Described and ArtSymbols
 * flatten the host's layers so a test can compare whole document states.
 */
#include "host/test_support.h"

#include <fstream>
#include <iterator>
#include <string>

namespace kavro::host::testing {
namespace {

// Shared by every LinkedHostTest. It is cleared in the fixture's destructor so that a later test's
// messages never reach a handler that captured a finished test's state.
Handler gHandler;

KvError KV_CALL LinkedEntry(const char *caller, const char *selector, void *record) {
  // With no handler installed, every message succeeds without doing anything.
  if (!gHandler) return kvNoErr;
  // The Seam lives only for this one call, so every suite the handler acquired is released before
  // the entry returns.
  Seam seam(static_cast<KvMessage *>(record));
  return gHandler(caller, selector, seam);
}

// Adapts a body that returns nothing into a Handler that always returns kvNoErr; an empty body is
// allowed, which makes Down() and Up() plain clicks.
std::function<KvError(const char *, const char *, Seam &)> Body(std::function<void(Seam &)> body) {
  return [body = std::move(body)](const char *, const char *, Seam &seam) {
    if (body) body(seam);
    return kvNoErr;
  };
}

}  // namespace

std::vector<uint8_t> TestResources() {
  std::ifstream in(KAVRO_HOST_TEST_RES, std::ios::binary);
  // EXPECT rather than ASSERT: an unreadable file marks the test failed but still returns an empty
  // vector.
  EXPECT_TRUE(in.good()) << "cannot read " << KAVRO_HOST_TEST_RES;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Seam::~Seam() {
  // One release for each successful Acquire, so a suite fetched several times through Get is
  // released just as many times.
  for (const auto &[name, version] : held_) message_->basic->ReleaseSuite(name, version);
}

const void *Seam::Acquire(const char *name, int32_t version) {
  const void *suite = nullptr;
  const KvError error = message_->basic->AcquireSuite(name, version, &suite);
  EXPECT_EQ(error, kvNoErr) << name;
  // A failed acquisition is not recorded, so it is never released.
  if (suite != nullptr) held_.emplace_back(name, version);
  return suite;
}

KvDocumentHandle Seam::Document() {
  KvDocumentHandle document = nullptr;
  EXPECT_EQ(Get<KvAIDocumentSuite>(kvAIDocumentSuiteName, kvAIDocumentSuiteVersion)
                .GetDocument(&document),
            kvNoErr);
  return document;
}

KvSymbolHandle Seam::NthSymbol(int32_t index) {
  KvSymbolHandle symbol = nullptr;
  // Acquires the symbol suite and the document suite again on each call; the destructor releases
  // them all.
  EXPECT_EQ(Symbol().GetNthSymbol(index, &symbol, Document()), kvNoErr);
  return symbol;
}

KvArtHandle Seam::Place(int32_t index, KvPoint at, int16_t order) {
  KvArtHandle art = nullptr;
  EXPECT_EQ(Symbol().NewInstance(NthSymbol(index), at, order, nullptr, &art), kvNoErr);
  return art;
}

LinkedHostTest::LinkedHostTest() { host.UseLinkedModule(LinkedEntry, TestResources()); }

LinkedHostTest::~LinkedHostTest() { gHandler = nullptr; }

KvError LinkedHostTest::Tool(const char *selector, Handler handler, KvPoint cursor,
                             KvToolHandle tool) {
  gHandler = std::move(handler);
  return host.SendTool(selector, tool, cursor);
}

KvError LinkedHostTest::Interface(const char *selector, Handler handler) {
  gHandler = std::move(handler);
  return host.SendInterface(selector);
}

KvError LinkedHostTest::Raw(const char *caller, const char *selector, Handler handler) {
  gHandler = std::move(handler);
  return host.SendRaw(caller, selector);
}

KvError LinkedHostTest::Down(std::function<void(Seam &)> body) {
  return Tool(kvSelectorMouseDown, Body(std::move(body)));
}

KvError LinkedHostTest::Drag(std::function<void(Seam &)> body) {
  return Tool(kvSelectorMouseDrag, Body(std::move(body)));
}

KvError LinkedHostTest::Up(std::function<void(Seam &)> body) {
  return Tool(kvSelectorMouseUp, Body(std::move(body)));
}

std::string Described(const Host &host) {
  // For example "current 0\n[Layer 1] hidden i2(...)": each art item is written as 'e' if it is
  // expanded or 'i' otherwise, then its symbol index and its matrix a, d, tx and ty.
  std::string text = "current " + std::to_string(host.CurrentLayerIndex());
  for (const LayerView &layer : host.Layers()) {
    text += "\n[" + layer.title + "]";
    if (layer.hidden) text += " hidden";
    if (layer.locked) text += " locked";
    for (const ArtView &art : layer.art) {
      const KvMatrix &m = art.matrix;
      text += (art.kind == ArtKind::Expanded ? " e" : " i") + std::to_string(art.symbolIndex) +
              "(" + std::to_string(m.a) + "," + std::to_string(m.d) + "," + std::to_string(m.tx) +
              "," + std::to_string(m.ty) + ")";
    }
  }
  return text;
}

std::vector<std::vector<int>> LinkedHostTest::ArtSymbols() const {
  std::vector<std::vector<int>> layers;
  for (const LayerView &layer : host.Layers()) {
    // Each layer gets an inner vector even when it holds no art, so the outer indices line up with
    // host.Layers().
    auto &symbols = layers.emplace_back();
    for (const ArtView &art : layer.art) symbols.push_back(art.symbolIndex);
  }
  return layers;
}

}  // namespace kavro::host::testing
