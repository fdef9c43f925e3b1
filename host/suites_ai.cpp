// The document and drawing suites: math, art, symbols, layers, undo, random
// numbers, tools and number texts.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>

#include "host/host_impl.h"
#include "host/number_text.h"
#include "host/real_math.h"
#include "portable/bit_cast.h"

namespace kavro::host {
namespace {

// --- handles -------------------------------------------------------------------

ArtObject *ArtOf(KvArtHandle handle) { return reinterpret_cast<ArtObject *>(handle); }
// The handle is just the object's address, so ArtOf(HandleOf(art)) gives back the same object, and
// a handle means something only while that object stays where it is.
KvArtHandle HandleOf(ArtObject &art) { return reinterpret_cast<KvArtHandle>(&art); }
// Symbol handles work the same way, and SymbolOf only casts, so each caller tests for null before
// dereferencing.
SymbolEntry *SymbolOf(KvSymbolHandle handle) { return reinterpret_cast<SymbolEntry *>(handle); }
KvSymbolHandle HandleOf(SymbolEntry &symbol) { return reinterpret_cast<KvSymbolHandle>(&symbol); }
// LayerOf likewise only casts; SetLayerTitle then checks the layer's inDocument flag before using
// it.
Layer *LayerOf(KvLayerHandle handle) { return reinterpret_cast<Layer *>(handle); }
KvLayerHandle HandleOf(Layer &layer) { return reinterpret_cast<KvLayerHandle>(&layer); }
// The document handle is the address of the host's one document, and IsDocument compares against
// exactly this value.
KvDocumentHandle HandleOf(Document &document) {
  return reinterpret_cast<KvDocumentHandle>(&document);
}

// Art the document shows (or a symbol's defining art); null otherwise.
ArtObject *LiveArt(KvArtHandle handle) {
  ArtObject *art = ArtOf(handle);
  // A null handle and art in any state but Live both yield null, so each caller needs a single
  // test before touching the object.
  return art != nullptr && art->state == ArtState::Live ? art : nullptr;
}

// An art object's role and state, neighbouring bytes, as one value: the
// matrix calls of every instance then test both with one comparison.
struct RoleAndState {
  // Must stay one byte, with state directly after it, as the static_assert below and the two-byte
  // read in RoleAndStateOf require.
  ArtRole role;
  ArtState state;
};
// Guards the layout RoleAndStateOf relies on: a field inserted between role and state fails the
// build instead of making the comparison read the wrong byte.
static_assert(offsetof(ArtObject, state) == offsetof(ArtObject, role) + 1);

// Reads the two bytes that start at role as one number, which is valid only because of the layout
// asserted above.
uint16_t RoleAndStateOf(const ArtObject &art) {
  uint16_t both;
  // The bytes are copied in memory order, and BitCast of RoleAndState lays them out the same way,
  // so the comparison holds whatever the machine's byte order.
  std::memcpy(&both, reinterpret_cast<const unsigned char *>(&art) + offsetof(ArtObject, role),
              sizeof both);
  return both;
}

ArtObject *LiveInstance(KvArtHandle handle) {
  // Computed at compile time, so LiveInstance compares against a constant.
  constexpr auto kLiveInstance =
      portable::BitCast<uint16_t>(RoleAndState{ArtRole::Instance, ArtState::Live});
  ArtObject *art = ArtOf(handle);
  // An Instance that is not Live, or Live art of another role such as a Definition, fails this one
  // comparison just as a null handle does.
  return art != nullptr && RoleAndStateOf(*art) == kLiveInstance ? art : nullptr;
}

// Only "above all" and "below all" without a reference object are served.
std::optional<PaintOrder> OrderOf(int16_t code, const void *reference) {
  // A non-null reference, whatever the code, falls through to nullopt, and every caller answers
  // that with kvBadParameterErr.
  if (reference == nullptr) [[likely]] {
    // Above all, the order of nearly every instance, is tested first.
    if (code == kvPlaceAboveAll) [[likely]] {
      return PaintOrder::AboveAll;
    }
    // Any other code, even with a null reference, also yields nullopt.
    if (code == kvPlaceBelowAll) return PaintOrder::BelowAll;
  }
  return std::nullopt;
}

// --- AI Real Math Suite ----------------------------------------------------

float KV_CALL DegreesToRadiansOp(float degrees) {
  return ServeValue(Op::DegreesToRadians, 0.0f,
                    [&](Host::Impl &) { return DegreesToRadians(degrees); });
}

float KV_CALL PointAngleOp(const KvPoint *p1, const KvPoint *p2) {
  return ServeValue(Op::PointAngle, 0.0f, [&](Host::Impl &host) {
    // A null point is reported as misuse as well as answered with 0.0f, unlike the plain math
    // calls above and below, which cannot be misused.
    if (p1 == nullptr || p2 == nullptr) {
      ReportMisuse(host, Op::PointAngle, "null point");
      return 0.0f;
    }
    return PointAngle(*p1, *p2);
  });
}

float KV_CALL SqrtOp(float value) {
  return ServeValue(Op::Sqrt, 0.0f, [&](Host::Impl &) { return Sqrt(value); });
}

float KV_CALL SinOp(float radians) {
  return ServeValue(Op::Sin, 0.0f, [&](Host::Impl &) { return Sin(radians); });
}

float KV_CALL CosOp(float radians) {
  return ServeValue(Op::Cos, 0.0f, [&](Host::Impl &) { return Cos(radians); });
}

// Reports a matrix call without a matrix. It catches what reporting throws,
// as RunBody would, so that the matrix calls, which call nothing else that
// throws, need no handler and no stack frame of their own.
[[gnu::cold, gnu::noinline]] void ReportNullMatrix(Host::Impl &host, Op op) noexcept {
  // RunBody only wraps the report here; the kvNoErr the body returns is not used.
  RunBody(host, [&](Host::Impl &active) {
    ReportMisuse(active, op, "null matrix");
    return kvNoErr;
  });
}

// Whether the module gave a matrix to append to; reports the misuse if not.
bool HasMatrix(Host::Impl &host, Op op, const KvMatrix *matrix) {
  if (matrix != nullptr) [[likely]] {
    return true;
  }
  // The report lives in the cold, non-inlined function, so each inlined matrix path carries only
  // this test.
  ReportNullMatrix(host, op);
  return false;
}

[[gnu::always_inline]] inline void Translate(Host::Impl &host, KvMatrix *matrix, float tx,
                                             float ty) {
  // With a null matrix nothing is written and the call only reports.
  if (HasMatrix(host, Op::MatrixConcatTranslate, matrix)) AppendTranslate(*matrix, tx, ty);
}

void KV_CALL MatrixConcatTranslate(KvMatrix *matrix, float tx, float ty) {
  ServeVoidCall<Translate>(Op::MatrixConcatTranslate, matrix, tx, ty);
}

[[gnu::always_inline]] inline void Scale(Host::Impl &host, KvMatrix *matrix, float sx, float sy) {
  if (HasMatrix(host, Op::MatrixConcatScale, matrix)) AppendScale(*matrix, sx, sy);
}

void KV_CALL MatrixConcatScale(KvMatrix *matrix, float sx, float sy) {
  ServeVoidCall<Scale>(Op::MatrixConcatScale, matrix, sx, sy);
}

[[gnu::always_inline]] inline void Rotate(Host::Impl &host, KvMatrix *matrix, float radians) {
  if (HasMatrix(host, Op::MatrixConcatRotate, matrix)) {
    // Unlike translation and scaling, rotation goes through the host's rotations member, which is
    // why it appends through the host rather than a free function.
    host.rotations.Append(*matrix, radians);
  }
}

void KV_CALL MatrixConcatRotate(KvMatrix *matrix, float radians) {
  ServeVoidCall<Rotate>(Op::MatrixConcatRotate, matrix, radians);
}

// --- AI Art Suite ------------------------------------------------------------

KvError KV_CALL GetArtBounds(KvArtHandle handle, KvRect *bounds) {
  // LiveArt does not filter by role, so a symbol's defining art has bounds here too.
  return Serve(Op::GetArtBounds, [&](Host::Impl &host) {
    const ArtObject *art = LiveArt(handle);
    // A handle that is null or not Live and a null output are answered alike, leaving bounds
    // unwritten.
    if (art == nullptr || bounds == nullptr) return kvBadParameterErr;
    *bounds = host.document.Bounds(*art);
    return kvNoErr;
  });
}

KvError KV_CALL DisposeArt(KvArtHandle handle) {
  return Serve(Op::DisposeArt, [&](Host::Impl &host) {
    ArtObject *art = LiveArt(handle);
    // A symbol's defining art belongs to the symbol.
    if (art == nullptr || art->role == ArtRole::Definition) return kvBadParameterErr;
    // Reached only for Live art that is not a Definition; both checks come before anything is
    // disposed.
    host.document.Dispose(*art);
    return kvNoErr;
  });
}

// --- AI User Suite -----------------------------------------------------------

KvError KV_CALL NumberToText(float value, int16_t decimals, unsigned char *text) {
  return Serve(Op::NumberToText, [&](Host::Impl &) {
    // text must have room for a length byte plus up to 255 characters: the result is a
    // length-prefixed string.
    if (text == nullptr) return kvBadParameterErr;
    const std::optional<std::string> formatted = FormatNumber(value, decimals);
    // Formatting can fail, and a result longer than 255 bytes cannot be counted by one length
    // byte; both are refused and text stays unwritten.
    if (!formatted || formatted->size() > 255) return kvBadParameterErr;
    // For example, "1.5" stores 3 in text[0] and the three characters after it, with no
    // terminating zero.
    text[0] = static_cast<unsigned char>(formatted->size());
    std::memcpy(text + 1, formatted->data(), formatted->size());
    return kvNoErr;
  });
}

KvError KV_CALL TextToNumber(const unsigned char *text, float *value) {
  return Serve(Op::TextToNumber, [&](Host::Impl &) {
    if (text == nullptr || value == nullptr) return kvBadParameterErr;
    const std::optional<float> number =
        ParseNumber(std::string_view(reinterpret_cast<const char *>(text + 1), text[0]));
    // On a failed parse, value keeps whatever it held.
    if (!number) return kvBadParameterErr;
    *value = *number;
    return kvNoErr;
  });
}

// --- AI Undo Suite -----------------------------------------------------------

KvError KV_CALL UndoChanges() {
  return Serve(Op::UndoChanges, [&](Host::Impl &host) {
    // The document's undo object reverts the previous drag; this call answers kvNoErr in every
    // case.
    host.document.Undo().UndoPreviousDrag(host.document);
    return kvNoErr;
  });
}

// --- AI Random Suite ---------------------------------------------------------

float KV_CALL FloatRnd() {
  // Each call takes the next value from the host's one generator, so the sequence a module sees
  // depends on the order of all FloatRnd calls.
  return ServeValue(Op::FloatRnd, 0.0f, [&](Host::Impl &host) { return host.random.Next(); });
}

// --- AI Symbol Suite ---------------------------------------------------------

bool IsDocument(Host::Impl &host, KvDocumentHandle document) {
  // Only the host's own document is recognised; any other handle, null included, fails.
  return document == HandleOf(host.document);
}

KvError KV_CALL CountSymbols(int32_t *count, KvDocumentHandle document) {
  return Serve(Op::CountSymbols, [&](Host::Impl &host) {
    if (count == nullptr || !IsDocument(host, document)) return kvBadParameterErr;
    *count = host.document.SymbolCount();
    return kvNoErr;
  });
}

KvError KV_CALL GetNthSymbol(int32_t index, KvSymbolHandle *symbol, KvDocumentHandle document) {
  return Serve(Op::GetNthSymbol, [&](Host::Impl &host) {
    // Valid indices run from 0 to SymbolCount() - 1: with 3 symbols, both -1 and 3 are refused.
    if (symbol == nullptr || !IsDocument(host, document) || index < 0 ||
        index >= host.document.SymbolCount()) {
      return kvBadParameterErr;
    }
    *symbol = HandleOf(host.document.SymbolAt(index));
    return kvNoErr;
  });
}

KvError KV_CALL GetSymbolDefinition(KvSymbolHandle symbol, KvArtHandle *art) {
  return Serve(Op::GetSymbolDefinition, [&](Host::Impl &) {
    // The symbol handle is checked only for null before SymbolOf dereferences it.
    if (symbol == nullptr || art == nullptr) return kvBadParameterErr;
    *art = HandleOf(SymbolOf(symbol)->definition);
    return kvNoErr;
  });
}

// With kQuick, only where the document is ready to place the instance
// without a call (ReadyToPlace), so that the call keeps no stack frame; the
// slow path creates it otherwise.
template <bool kQuick>
[[gnu::always_inline]] inline KvError CreateInstance(Host::Impl &host, KvSymbolHandle symbol,
                                                     KvPoint at, int16_t paintOrder,
                                                     KvArtHandle reference, KvArtHandle *instance) {
  // Checked before the paths part, so the quick and slow paths refuse exactly the same inputs.
  if (symbol == nullptr || instance == nullptr) return kvBadParameterErr;
  const std::optional<PaintOrder> order = OrderOf(paintOrder, reference);
  // A non-null reference or an unknown placement code ends here with kvBadParameterErr.
  if (!order) return kvBadParameterErr;
  // The quick path's spot is found only where the current layer takes art.
  if (!kQuick && !host.CurrentLayerTakesArt()) return kvLayerLockedErr;
  // The document refuses a point where the centred art would reach past
  // the range of document coordinates (a point that is not finite
  // included): the same placement a matrix write refuses, so the same code.
  ReadySpot spot;
  // On the slow path spot stays default-constructed, and NewInstance finds the place itself.
  if constexpr (kQuick) {
    spot = host.document.ReadyToPlace();
    // A spot without an object means the document cannot place at once; the whole call is rerun on
    // the slow path, which repeats the checks above and adds the layer test.
    if (spot.object == nullptr) [[unlikely]] {
      return ServeSlowly<CreateInstance<false>>(Op::NewInstance, symbol, at, paintOrder, reference,
                                                instance);
    }
  }
  ArtObject *created = host.document.NewInstance(*SymbolOf(symbol), at, *order, spot);
  // Null from NewInstance is the out-of-range refusal described above; *instance is then left
  // unwritten.
  if (created == nullptr) return kvOutOfRangeErr;
  *instance = HandleOf(*created);
  return kvNoErr;
}

KvError KV_CALL NewInstance(KvSymbolHandle symbol, KvPoint at, int16_t paintOrder,
                            KvArtHandle reference, KvArtHandle *instance) {
  // The quick variant is entered first and hands over to the slow one itself when ReadyToPlace
  // finds no spot.
  return ServeCall<CreateInstance<true>, CreateInstance<false>>(Op::NewInstance, symbol, at,
                                                                paintOrder, reference, instance);
}

[[gnu::always_inline]] inline KvError ReadInstanceMatrix(Host::Impl &, KvArtHandle handle,
                                                         KvMatrix *matrix) {
  const ArtObject *art = LiveInstance(handle);
  // The handle must name a Live instance; definitions and other art are refused here.
  if (art == nullptr || matrix == nullptr) return kvBadParameterErr;
  *matrix = art->matrix;
  return kvNoErr;
}

KvError KV_CALL GetInstanceMatrix(KvArtHandle handle, KvMatrix *matrix) {
  return ServeCall<ReadInstanceMatrix>(Op::GetInstanceMatrix, handle, matrix);
}

// With kQuick, only when writing the matrix calls nothing (WritesMatrixAtOnce),
// so that the call needs no stack frame; the slow path writes it otherwise.
template <bool kQuick>
[[gnu::always_inline]] inline KvError WriteInstanceMatrix(Host::Impl &host, KvArtHandle handle,
                                                          const KvMatrix *matrix) {
  ArtObject *art = LiveInstance(handle);
  if (art == nullptr || matrix == nullptr) return kvBadParameterErr;
  if constexpr (kQuick) {
    // When the document cannot write the matrix directly, the call restarts on the slow path with
    // the same arguments.
    if (!host.document.WritesMatrixAtOnce(*art)) [[unlikely]] {
      return ServeSlowly<WriteInstanceMatrix<false>>(Op::SetInstanceMatrix, handle, matrix);
    }
  }
  // SetMatrix answers false for a placement past the document's coordinate range, the same refusal
  // NewInstance gives, so the code is kvOutOfRangeErr here too.
  return host.document.SetMatrix<kQuick>(*art, *matrix) ? kvNoErr : kvOutOfRangeErr;
}

KvError KV_CALL SetInstanceMatrix(KvArtHandle handle, const KvMatrix *matrix) {
  // As with NewInstance, the quick variant runs first and falls back on its own.
  return ServeCall<WriteInstanceMatrix<true>, WriteInstanceMatrix<false>>(Op::SetInstanceMatrix,
                                                                          handle, matrix);
}

KvError KV_CALL ExpandInstance(KvArtHandle handle, int16_t paintOrder, KvArtHandle reference,
                               KvArtHandle *expanded) {
  return Serve(Op::ExpandInstance, [&](Host::Impl &host) {
    const ArtObject *art = LiveInstance(handle);
    const std::optional<PaintOrder> order = OrderOf(paintOrder, reference);
    // All three are tested together, so a bad handle, a missing output and a bad placement give
    // the same error.
    if (art == nullptr || expanded == nullptr || !order) return kvBadParameterErr;
    // The layer lock is tested only once the arguments are valid, so kvLayerLockedErr means the
    // call was otherwise acceptable.
    if (!host.CurrentLayerTakesArt()) return kvLayerLockedErr;
    *expanded = HandleOf(host.document.Expand(*art, *order));
    return kvNoErr;
  });
}

// --- AI Symbol Palette Suite ------------------------------------------------

KvError KV_CALL GetSelectedSymbol(KvSymbolHandle *symbol) {
  return Serve(Op::GetSelectedSymbol, [&](Host::Impl &host) {
    if (symbol == nullptr) return kvBadParameterErr;
    // With no selection the output is set to null and the call still fails, so a caller that
    // ignores the error sees null rather than an old value.
    if (host.selectedSymbol == nullptr) {
      *symbol = nullptr;
      return kvBadParameterErr;
    }
    *symbol = HandleOf(*host.selectedSymbol);
    return kvNoErr;
  });
}

// --- AI Document Suite -------------------------------------------------------

KvError KV_CALL GetDocument(KvDocumentHandle *document) {
  return Serve(Op::GetDocument, [&](Host::Impl &host) {
    if (document == nullptr) return kvBadParameterErr;
    *document = HandleOf(host.document);
    // There is one document per host, so every call yields the same handle.
    return kvNoErr;
  });
}

// --- AI Layer Suite ----------------------------------------------------------

KvError KV_CALL InsertLayer(KvLayerHandle reference, int16_t paintOrder, KvLayerHandle *layer) {
  return Serve(Op::InsertLayer, [&](Host::Impl &host) {
    // reference is a layer handle here; as with art, any non-null one is refused.
    const std::optional<PaintOrder> order = OrderOf(paintOrder, reference);
    if (layer == nullptr || !order) return kvBadParameterErr;
    *layer = HandleOf(host.document.InsertLayer(*order));
    return kvNoErr;
  });
}

KvError KV_CALL SetLayerTitle(KvLayerHandle handle, const char *title) {
  return Serve(Op::SetLayerTitle, [&](Host::Impl &host) {
    Layer *layer = LayerOf(handle);
    // The inDocument flag refuses a layer that is not currently part of the document.
    if (layer == nullptr || title == nullptr || !layer->inDocument) return kvBadParameterErr;
    host.document.SetLayerTitle(*layer, title);
    return kvNoErr;
  });
}

// --- AI Tool Suite -----------------------------------------------------------

bool IsToolNumber(const Host::Impl &host, int16_t number) {
  // Tool numbers are 1-based: with 3 tools, 1 to 3 are valid and 0 is not.
  return number >= 1 && number <= static_cast<int>(host.tools.size());
}

bool IsIcon(const Host::Impl &host, KvIconRef icon) {
  // The subtraction runs only after the first test passes, so it cannot go below zero; with 2
  // icons the valid refs are kFirstIconRef and kFirstIconRef + 1.
  return icon >= kFirstIconRef && icon - kFirstIconRef < host.icons.size();
}

KvError KV_CALL AddTool(KvPluginRef plugin, const char *title, const KvAddToolData *data,
                        int32_t options, KvToolHandle *tool) {
  return Serve(Op::AddTool, [&](Host::Impl &host) {
    // Only the host's own plugin reference may add tools.
    if (plugin != &host.plugin || title == nullptr || data == nullptr || tool == nullptr ||
        !IsIcon(host, data->icon) || host.tools.size() >= 0x7FFF) {
      return kvBadParameterErr;
    }
    // A tool joins a new group, or the group of a tool already in the box.
    for (const int16_t group : {data->group, data->toolset}) {
      // group and toolset each follow this rule; a tool already added may be named, never the one
      // being added, whose number is not yet valid.
      if (group != kvNewToolGroup && !IsToolNumber(host, group)) return kvBadParameterErr;
    }
    // Handle and number both come from the tool's position: the first tool gets kFirstToolHandle
    // and number 1, the second kFirstToolHandle + 1 and number 2.
    const auto handle = static_cast<KvToolHandle>(kFirstToolHandle + host.tools.size());
    // The 0x7FFF cap above keeps this within int16_t: with 0x7FFE tools registered, the new number
    // is 0x7FFF.
    const auto number = static_cast<int16_t>(host.tools.size() + 1);
    // A null tooltip is stored as an empty text.
    host.tools.push_back({title, data->tooltip != nullptr ? data->tooltip : "", handle, number,
                          data->group, data->toolset, data->icon, options});
    *tool = handle;
    return kvNoErr;
  });
}

KvError KV_CALL GetToolNumberFromName(const char *title, int16_t *number) {
  return Serve(Op::GetToolNumberFromName, [&](Host::Impl &host) {
    if (title == nullptr || number == nullptr) return kvBadParameterErr;
    // find_if stops at the first match, so among duplicate titles the tool added earliest wins.
    const auto tool =
        std::find_if(host.tools.begin(), host.tools.end(),
                     [&](const RegisteredTool &added) { return added.title == title; });
    // An unknown title leaves number unwritten.
    if (tool == host.tools.end()) return kvBadParameterErr;
    *number = tool->number;
    return kvNoErr;
  });
}

}  // namespace

// Aggregate initialisation is positional: each function must sit in the field order of its suite
// struct, or a module's call lands in the wrong function.
const KvAIRealMathSuite kAIRealMathSuite{
    DegreesToRadiansOp, PointAngleOp,      SqrtOp, SinOp, CosOp, MatrixConcatTranslate,
    MatrixConcatScale,  MatrixConcatRotate};
const KvAIArtSuite kAIArtSuite{GetArtBounds, DisposeArt};
const KvAIUserSuite kAIUserSuite{NumberToText, TextToNumber};
const KvAIUndoSuite kAIUndoSuite{UndoChanges};
const KvAIRandomSuite kAIRandomSuite{FloatRnd};
// The symbol calls follow the same positional rule, so NewInstance and the matrix calls must stay
// in this order.
const KvAISymbolSuite kAISymbolSuite{CountSymbols,  GetNthSymbol,      GetSymbolDefinition,
                                     NewInstance,   GetInstanceMatrix, SetInstanceMatrix,
                                     ExpandInstance};
const KvAISymbolPaletteSuite kAISymbolPaletteSuite{GetSelectedSymbol};
const KvAIDocumentSuite kAIDocumentSuite{GetDocument};
const KvAILayerSuite kAILayerSuite{InsertLayer, SetLayerTitle};
const KvAIToolSuite kAIToolSuite{AddTool, GetToolNumberFromName};

}  // namespace kavro::host
