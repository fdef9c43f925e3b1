/*
 * Host owns one Impl, the state of the only active host, and publishes it through gActiveHost. A
 * module comes from a file, from a library object that outlives the host, or from a linked entry
 * point. Every message reaches it through Impl::Send. Send opens the undo record for the message
 * phase, fills the base record and calls the entry point. It then turns an escaped exception into
 * HostError and settles held suites and failures left by host calls. Most other members forward to
 * the document, its undo, the fault table and the dialog manager. FinishRun reports suites and
 * memory left at the end.
 */
#include "host/host.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <exception>
#include <utility>

#include "host/builtin_symbols.h"
#include "host/host_impl.h"
#include "host/platform/platform.h"

namespace kavro::host {

// Set by the constructor and cleared by the destructor; it is non-null only while a Host exists.
Host::Impl *gActiveHost = nullptr;
// Points at the active host only while it neither records calls nor has faults armed, as
// UpdateSlowPath keeps it. Otherwise it is null.
Host::Impl *gHostOnFastPath = nullptr;

namespace {

// 256 << 20 bytes is 256 MiB, the largest block Allocate will make.
constexpr uint32_t kMaxBlockSize = 256u << 20;

uint64_t WordAt(const unsigned char *bytes) {
  uint64_t word = 0;
  // memcpy reads eight bytes from any address without alignment or aliasing rules getting in the
  // way.
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

template <std::size_t... Word>
uint64_t OrOfWords(const unsigned char *bytes, std::index_sequence<Word...>) {
  // A fold expression ORs the words at offsets 0, 8, 16 and so on. With three words it covers
  // bytes 0 to 23 with no loop.
  return (WordAt(bytes + Word * sizeof(uint64_t)) | ...);
}

// Whether a count is not zero. This runs after every message, and the
// counts are almost always all zero: they are read eight bytes at a time,
// without a loop or a branch.
bool AnySuiteHeld(const std::array<int, kSuiteCount> &held) {
  constexpr std::size_t kWords = sizeof held / sizeof(uint64_t);
  // The counts must fill whole words, so no count is skipped and nothing past the array is read.
  static_assert(kWords * sizeof(uint64_t) == sizeof held);
  const auto *bytes = reinterpret_cast<const unsigned char *>(held.data());
  return OrOfWords(bytes, std::make_index_sequence<kWords>()) != 0;
}

// Closes a library that is open, as the host goes. A library given to the
// host outlives it, and must be closed for its next Reopen to load the module
// afresh; one that stayed loaded is refused by that Reopen, so the failure
// needs no report here.
void CloseLibrary(ModuleLibrary *library) noexcept {
  // A library that was never opened, or is already closed, needs nothing.
  if (library == nullptr || library->Handle() == nullptr) return;
  try {
    library->Close();
  } catch (const HostError &) {
  }
}

}  // namespace

// --- Impl ------------------------------------------------------------------

Host::Impl::~Impl() { DetachFromPlatform(); }

void Host::Impl::Attach(void *moduleInstance, ResourceTable table) {
  // The table is stored first, so the platform registers the address of the copy the Impl keeps.
  resources = std::move(table);
  instance = moduleInstance;
  platform::RegisterModule(instance, &resources);
}

void Host::Impl::DetachFromPlatform() {
  // With no instance there is nothing registered, so detaching twice is harmless.
  if (instance != nullptr) platform::UnregisterModule(instance);
  instance = nullptr;
}

KvError Host::Impl::Send(const char *caller, const char *selector, KvToolMessage &message,
                         Phase phase) {
  // entry is null both before any load and after UnloadModule.
  if (entry == nullptr) {
    throw HostError(std::string("cannot send ") + caller + "/" + selector +
                    ": no module is loaded");
  }
  // Tool messages, the only ones with a phase, come from "AI Tool": only
  // another message can be a start-up or a shut-down.
  const bool toInterface = phase == Phase::Other && std::strcmp(caller, kvCallerInterface) == 0;
  // A start-up or shut-down counts only when it is sent to the interface caller without a tool
  // phase.
  const bool startup = toInterface && std::strcmp(selector, kvSelectorStartup) == 0;
  const bool shutdown = toInterface && std::strcmp(selector, kvSelectorShutdown) == 0;
  if (startup && started) {
    // A module started twice would register its tools twice and lose its
    // first settings block.
    throw HostError(std::string(caller) + "/" + selector +
                    ": the module is already started (no shutdown since its last startup)");
  }
  // Set before the module runs, so a start-up that fails still blocks a second start-up until a
  // shut-down.
  if (startup) started = true;
  StrokeUndo &undo = document.Undo();
  // The undo record opens for this kind of message before the module can touch the document.
  switch (phase) {
    case Phase::MouseDown:
      undo.StartStroke(document);
      break;
    case Phase::Drag:
      undo.StartDrag(document);
      break;
    case Phase::MouseUp:
      undo.StartMouseUp(document);
      break;
    case Phase::Other:
      undo.StartOtherMessage();
      break;
  }
  // The base record is filled afresh for each message; only globals carries over, from the
  // module's last normal return.
  message.base.header = 0;
  message.base.plugin = &plugin;
  message.base.globals = globalsField;
  message.base.basic = &kBasicSuite;
  KvError result = kvNoErr;
  bool escaped = false;
  try {
    result = entry(caller, selector, &message);
  } catch (...) {
    escaped = true;
  }
  undo.EndMessage(document);
  // The module's tools go with it, however its shutdown went.
  if (shutdown) EndSession();
  if (escaped) {
    throw HostError(std::string("the module let an exception escape from ") + caller + "/" +
                    selector);
  }
  // Globals are kept only when the module returned normally, since the throw above skips this
  // line.
  globalsField = message.base.globals;
  // The common case of no held suites costs one branch; the loop runs only when some count is
  // nonzero.
  if (AnySuiteHeld(held)) {
    CheckSuitesReleased(std::string("after ") + caller + "/" + selector);
  }
  // A failure raised inside a host call is held until here, so the module only saw an error code
  // and the message could finish.
  if (pendingFailure) {
    const std::string failure = std::move(*pendingFailure);
    pendingFailure.reset();
    throw HostError(std::string(caller) + "/" + selector + ": " + failure);
  }
  return result;
}

// Ends the module's session: it may be started again, and its tools and icons are dropped.
void Host::Impl::EndSession() {
  started = false;
  tools.clear();
  icons.clear();
}

void Host::Impl::CheckSuitesReleased(const std::string &when) {
  for (int i = 0; i < kSuiteCount; ++i) {
    if (held[i] == 0) continue;
    // The count is shown as well, so a suite acquired twice and never released reads "(2)".
    hostErrors.push_back(std::string("suite \"") + kSuites[i].name + "\" still held (" +
                         std::to_string(held[i]) + ") " + when);
    // Forgiven, so that one leak is reported once rather than after every
    // later message.
    held[i] = 0;
  }
}

void *Host::Impl::Allocate(uint32_t size, std::optional<std::string> name) {
  // Over kMaxBlockSize the request fails as out of memory instead of being attempted.
  if (size > kMaxBlockSize) throw std::bad_alloc();
  // Every allocation gets at least one byte, so that each has its own address.
  auto bytes = std::make_unique<uint8_t[]>(size == 0 ? 1 : size);
  void *address = bytes.get();
  // Blocks are keyed by address for Free. The rising serial lets ModuleGlobals tell the newest of
  // several blocks with one name.
  blocks.emplace(address, MemoryBlock{std::move(name), size, ++blockSerial, std::move(bytes)});
  return address;
}

bool Host::Impl::Free(void *memory, bool named) {
  const auto block = blocks.find(memory);
  // An unknown address fails. A block must also be freed the same way it was made: named blocks
  // only as named, unnamed only as unnamed.
  if (block == blocks.end() || block->second.name.has_value() != named) return false;
  blocks.erase(block);
  return true;
}

void Host::Impl::Record(Op op, const char *detail) {
  // The line is the operation's name, followed by the detail after one space when a detail is
  // given.
  std::string &line = callLog.emplace_back(Info(op).name);
  if (detail != nullptr) {
    line += ' ';
    line += detail;
  }
}

void Host::Impl::UpdateSlowPath() {
  // Either recording or an armed fault sends every call through TakeSlowPath.
  slowPath = recording || faults.AnyArmed();
  // Only the active host touches the shared fast-path pointer.
  if (gActiveHost == this) gHostOnFastPath = slowPath ? nullptr : this;
}

KvError Host::Impl::TakeSlowPath(Op op, const char *detail) {
  if (recording) Record(op, detail);
  // The detail doubles as the suite filter, so an acquire that logs a suite name can hit a fault
  // aimed at that suite.
  const KvError fault = faults.Check(op, detail);
  // A fault that fired once is spent, and may have been the last one.
  UpdateSlowPath();
  return fault;
}

KvError Host::Impl::CodeForCurrentException() {
  // Rethrows the exception being handled, so this must be called only from inside a catch block;
  // otherwise std::terminate runs.
  try {
    throw;
  } catch (const std::bad_alloc &) {
    return kvOutOfMemoryErr;
  } catch (const std::exception &error) {
    // Only the first failure of a message is kept; Send throws it when the message ends.
    if (!pendingFailure) pendingFailure = error.what();
  } catch (...) {
    if (!pendingFailure) pendingFailure = "unknown failure inside the host";
  }
  // Every failure other than memory reaches the module as kvBadParameterErr.
  return kvBadParameterErr;
}

void ReportMisuse(Host::Impl &host, Op op, const char *what) {
  host.hostErrors.push_back(std::string(Info(op).name) + ": " + what);
}

// --- Host ------------------------------------------------------------------

Host::Host() : impl_(std::make_unique<Impl>()) {
  // The check comes after impl_ is made. If it throws, the destructor does not run, and
  // gActiveHost keeps pointing at the other host.
  if (gActiveHost != nullptr) throw HostError("another Host is already active in this process");
  gActiveHost = impl_.get();
  // Nothing is recorded or armed yet, so this host goes on the fast path.
  impl_->UpdateSlowPath();
  platform::ResetCursor();
}

Host::~Host() {
  // Platform registration and suite name addresses are dropped before the library is closed, since
  // its memory may be unmapped.
  impl_->DetachFromPlatform();
  ForgetSuiteNameAddresses();
  CloseLibrary(impl_->library.get());
  impl_->library.reset();
  // Both pointers clear only now, so a later Host may be made.
  gActiveHost = nullptr;
  gHostOnFastPath = nullptr;
}

void Host::LoadModule(const std::filesystem::path &module) {
  Impl &h = *impl_;
  // An unloaded module still counts here; it comes back through ReloadModule, not a second load.
  if (h.HasModule()) throw HostError("a module is already loaded");
  auto library = std::make_unique<ModuleLibrary>(module);
  h.Attach(library->Handle(), library->Resources());
  h.entry = library->Entry();
  // The path is kept so ReloadModule can read the file again.
  h.modulePath = module;
  h.library = std::move(library);
}

void Host::LoadModule(std::shared_ptr<ModuleLibrary> library) {
  Impl &h = *impl_;
  if (h.HasModule()) throw HostError("a module is already loaded");
  if (library == nullptr) throw HostError("no module library given");
  // Reopen loads the module afresh from the library object the caller keeps.
  library->Reopen();
  h.Attach(library->Handle(), library->Resources());
  h.entry = library->Entry();
  h.library = std::move(library);
  // Makes ReloadModule reopen this same library object instead of opening the file by path.
  h.reopensLibrary = true;
}

void Host::UseLinkedModule(KvPluginMainProc entry, std::vector<uint8_t> resFile) {
  Impl &h = *impl_;
  if (h.HasModule()) throw HostError("a module is already loaded");
  if (entry == nullptr) throw HostError("the linked module has no entry point");
  // The resources are parsed and checked before Attach, so a bad resource file throws with no
  // module attached.
  ResourceTable resources = ResourceTable::Parse(resFile, "linked module resources");
  CheckParsedResources(resources, "linked module resources");
  // The address of linkedInstance serves as the module's instance for platform registration.
  h.Attach(&h.linkedInstance, std::move(resources));
  h.linkedEntry = entry;
  h.entry = entry;
}

KvError Host::UnloadModule() {
  Impl &h = *impl_;
  if (h.entry == nullptr) throw HostError("cannot unload: no module is loaded");
  KvToolMessage message{};
  KvError result = kvNoErr;
  std::exception_ptr failure;
  try {
    result = h.Send(kvCallerAccess, kvSelectorUnload, message, Impl::Phase::Other);
  } catch (const HostError &) {
    // The failure is held so the module is detached and closed even when its unload message threw.
    failure = std::current_exception();
  }
  // The module goes whatever it answered: the host decided to unload it.
  h.entry = nullptr;
  h.DetachFromPlatform();
  // The module's memory may be mapped again for other data, whether or not
  // closing it succeeds.
  ForgetSuiteNameAddresses();
  // The library stays in h.library after closing, so ReloadModule can open it again.
  if (h.library != nullptr) h.library->Close();
  // The unload message's failure is raised only after the module is gone.
  if (failure) std::rethrow_exception(failure);
  return result;
}

KvError Host::ReloadModule() {
  Impl &h = *impl_;
  if (!h.HasModule()) throw HostError("cannot reload: no module was loaded");
  if (h.entry != nullptr) throw HostError("cannot reload: the module is still loaded");
  if (h.reopensLibrary) {
    // A library given by the caller is reopened in place.
    h.library->Reopen();
    h.Attach(h.library->Handle(), h.library->Resources());
    h.entry = h.library->Entry();
  } else if (h.library != nullptr) {
    // The file may have been rebuilt meanwhile: read everything afresh.
    auto library = std::make_unique<ModuleLibrary>(h.modulePath);
    h.Attach(library->Handle(), library->Resources());
    h.entry = library->Entry();
    h.library = std::move(library);
  } else {
    // A linked module takes back the table it was given. Attach moves it into its parameter and
    // back into resources.
    h.Attach(&h.linkedInstance, std::move(h.resources));
    h.entry = h.linkedEntry;
  }
  KvToolMessage message{};
  // The reload message is sent only after the entry point is restored.
  return h.Send(kvCallerAccess, kvSelectorReload, message, Impl::Phase::Other);
}

bool Host::ModuleLoaded() const { return impl_->entry != nullptr; }

KvError Host::SendInterface(const char *selector) { return SendRaw(kvCallerInterface, selector); }

KvError Host::SendRaw(const char *caller, const char *selector) {
  if (caller == nullptr || selector == nullptr)
    throw HostError("a message needs a caller and a selector");
  // The record is always as large as a tool message, so that a module that
  // reads tool fields for whatever caller reads zeros, not past the record.
  KvToolMessage message{};
  return impl_->Send(caller, selector, message, Impl::Phase::Other);
}

KvError Host::SendTool(const char *selector, KvToolHandle tool, KvPoint cursor) {
  if (selector == nullptr) throw HostError("a tool message needs a selector");
  Impl::Phase phase = Impl::Phase::Other;
  // Only these three selectors give a tool phase; any other tool message is Other, as the
  // interface messages are.
  if (std::strcmp(selector, kvSelectorMouseDrag) == 0) {
    phase = Impl::Phase::Drag;
  } else if (std::strcmp(selector, kvSelectorMouseDown) == 0) {
    phase = Impl::Phase::MouseDown;
  } else if (std::strcmp(selector, kvSelectorMouseUp) == 0) {
    phase = Impl::Phase::MouseUp;
  }
  KvToolMessage message{};
  message.tool = tool;
  message.cursorX = cursor.x;
  message.cursorY = cursor.y;
  return impl_->Send(kvCallerTool, selector, message, phase);
}

void *Host::GlobalsField() const { return impl_->globalsField; }

void Host::SetArtLimit(std::size_t limit) { impl_->document.SetArtLimit(limit); }

std::size_t Host::ArtLimit() const { return impl_->document.ArtLimit(); }

bool Host::UndoStroke() {
  Document &document = impl_->document;
  return document.Undo().UndoStroke(document);
}

bool Host::RedoStroke() {
  Document &document = impl_->document;
  return document.Undo().RedoStroke(document);
}

std::size_t Host::UndoableStrokes() const { return impl_->document.Undo().UndoCount(); }

std::size_t Host::RedoableStrokes() const { return impl_->document.Undo().RedoCount(); }

void Host::SetModifiers(int32_t modifiers) { impl_->modifiers = modifiers; }

void Host::SetRandom(const RandomSetup &setup) {
  // Exactly one of seed and sequence must be given; both or neither is refused.
  if (setup.seed.has_value() == setup.sequence.has_value()) {
    throw HostError("random setup: give either a seed or a sequence of draws");
  }
  impl_->random = setup.seed ? RandomSource(*setup.seed) : RandomSource(*setup.sequence);
}

long Host::RemainingDraws() const { return impl_->random.Remaining(); }

void Host::ArmFault(const Fault &fault) {
  impl_->faults.Arm(fault);
  // Arming can take the host off the fast path, so the flag and pointer are updated at once.
  impl_->UpdateSlowPath();
}

void Host::ClearFaults() {
  impl_->faults.Clear();
  impl_->UpdateSlowPath();
}

std::vector<std::string> Host::OperationNames() { return FaultableOperationNames(); }

void Host::AddSymbol(const std::string &name, const ArtTree &art) {
  impl_->document.AddSymbol(name, art);
}

void Host::AddBuiltinSymbol(const std::string &name) {
  const BuiltinSymbol *symbol = FindBuiltinSymbol(name);
  // Only names from the built-in list are accepted.
  if (symbol == nullptr) throw HostError("no built-in symbol named '" + name + "'");
  impl_->document.AddSymbol(symbol->name, symbol->art);
}

std::vector<std::string> Host::BuiltinSymbolNames() {
  std::vector<std::string> names;
  for (const BuiltinSymbol &symbol : BuiltinSymbols()) names.push_back(symbol.name);
  return names;
}

void Host::SelectSymbol(const std::string &name) {
  // An empty name clears the selection instead of looking one up.
  if (name.empty()) {
    impl_->selectedSymbol = nullptr;
    return;
  }
  SymbolEntry *symbol = impl_->document.FindSymbol(name);
  if (symbol == nullptr) throw HostError("cannot select symbol '" + name + "': no such symbol");
  impl_->selectedSymbol = symbol;
}

std::string Host::SelectedSymbol() const {
  return impl_->selectedSymbol == nullptr
             ? std::string()
             : impl_->document.Symbols()[static_cast<std::size_t>(impl_->selectedSymbol->index)]
                   .name;
}

const std::vector<Symbol> &Host::Symbols() const { return impl_->document.Symbols(); }

void Host::VisitArt(ArtVisitor &visitor) const { impl_->document.VisitArt(visitor); }

std::vector<LayerView> Host::Layers() const {
  class Copier final : public ArtVisitor {
   public:
    void BeginLayer(const LayerHead &layer) override {
      // Each layer starts a LayerView, and the Art calls that follow fill it until the next
      // BeginLayer.
      layers.push_back({std::string(layer.title), {}, layer.hidden, layer.locked});
    }
    void Art(const ArtView &art) override { layers.back().art.push_back(art); }
    void EndLayer() override {}

    std::vector<LayerView> layers;
  };
  Copier copier;
  VisitArt(copier);
  // The copier is discarded, so its layers are moved out, not copied.
  return std::move(copier.layers);
}

int Host::CurrentLayerIndex() const { return impl_->document.CurrentLayerIndex(); }

namespace {

void CheckNoStroke(const Document &document) {
  // The layer-changing calls below check this themselves through EditBetweenStrokes. SelectLayer
  // does not go through it, so it checks here.
  if (document.Undo().StrokeRunning()) {
    throw HostError("cannot change the layers while a stroke is running");
  }
}

}  // namespace

void Host::SelectLayer(int position) {
  Document &document = impl_->document;
  CheckNoStroke(document);
  document.SelectLayer(document.LayerAtPosition(position));
}

void Host::AddLayer(const std::string &title) {
  Document &document = impl_->document;
  document.Undo().EditBetweenStrokes(document, [&] {
    Layer &layer = document.InsertLayerAbove(document.CurrentLayer());
    // An empty title keeps whatever title InsertLayerAbove gave the new layer.
    if (!title.empty()) document.SetLayerTitle(layer, title);
  });
}

void Host::RenameLayer(int position, const std::string &title) {
  Document &document = impl_->document;
  Layer &layer = document.LayerAtPosition(position);
  // An unchanged title returns early, leaving the undo history as it was.
  if (layer.title == title) return;
  document.Undo().EditBetweenStrokes(document, [&] { document.SetLayerTitle(layer, title); });
}

void Host::DeleteLayer(int position) {
  Document &document = impl_->document;
  Layer &layer = document.LayerAtPosition(position);
  document.Undo().EditBetweenStrokes(document, [&] { document.DeleteLayer(layer); });
}

void Host::MoveLayer(int position, int to) {
  Document &document = impl_->document;
  Layer &layer = document.LayerAtPosition(position);
  document.LayerAtPosition(to);
  // Both positions were looked up first, so a bad one throws even when the two are equal.
  if (position == to) return;
  document.Undo().EditBetweenStrokes(document, [&] { document.MoveLayer(layer, to); });
}

void Host::SetLayerHidden(int position, bool hidden) {
  Document &document = impl_->document;
  Layer &layer = document.LayerAtPosition(position);
  // Setting the state a layer already has adds no undo step.
  if (layer.hidden == hidden) return;
  document.Undo().EditBetweenStrokes(document,
                                     [&] { document.SetLayerState(layer, hidden, layer.locked); });
}

void Host::SetLayerLocked(int position, bool locked) {
  Document &document = impl_->document;
  Layer &layer = document.LayerAtPosition(position);
  if (layer.locked == locked) return;
  document.Undo().EditBetweenStrokes(document,
                                     [&] { document.SetLayerState(layer, layer.hidden, locked); });
}

std::optional<LayerView> Host::TakeLayerRefusal() {
  // exchange clears the refusal as it is read, so each refusal is taken once.
  const Layer *layer = std::exchange(impl_->refusedLayer, nullptr);
  if (layer == nullptr) return std::nullopt;
  // Only the layer's title and flags are copied; the art list stays empty.
  return LayerView{layer->title, {}, layer->hidden, layer->locked};
}

void Host::RecordCalls(bool on) {
  impl_->recording = on;
  impl_->UpdateSlowPath();
}

const std::vector<std::string> &Host::CallLog() const { return impl_->callLog; }

void Host::ClearCallLog() { impl_->callLog.clear(); }

const std::vector<RegisteredTool> &Host::Tools() const { return impl_->tools; }

int32_t Host::PluginOptions() const { return impl_->pluginOptions; }

namespace {

// The name under which a module allocates the settings block it keeps over
// unloading. The message record's globals field is no guide: a module writes
// it only when it is unloaded and clears it at shut-down.
constexpr std::string_view kGlobalsBlockName = "globals";

// The newest live block of that name: a shut-down that could not free its
// block leaves it, and the next start-up allocates another.
const MemoryBlock *ModuleGlobals(const Host::Impl &impl) {
  const MemoryBlock *newest = nullptr;
  for (const auto &[address, block] : impl.blocks) {
    // Among live blocks named for globals, the one with the highest serial wins.
    if (block.name == kGlobalsBlockName && (newest == nullptr || block.serial > newest->serial)) {
      newest = &block;
    }
  }
  return newest;
}

}  // namespace

const uint8_t *Host::GlobalsBlock() const {
  const MemoryBlock *block = ModuleGlobals(*impl_);
  return block != nullptr ? block->bytes.get() : nullptr;
}

std::size_t Host::GlobalsBlockSize() const {
  const MemoryBlock *block = ModuleGlobals(*impl_);
  return block != nullptr ? block->size : 0;
}

uint8_t *Host::MutableGlobalsBlock() {
  // The bytes come from a non-const allocation owned by the block, so casting away the const of
  // the shared getter is well-defined.
  return const_cast<uint8_t *>(std::as_const(*this).GlobalsBlock());
}

const std::vector<std::string> &Host::Alerts() const { return impl_->alerts; }
const DialogLog &Host::Dialogs() const { return impl_->dialogs.Records(); }

void Host::SetDialogItemLimit(std::size_t limit) { impl_->dialogs.SetRecordItemLimit(limit); }

void Host::QueueDialogActions(std::vector<DialogAction> actions) {
  // The fault table's fired count goes with the queued actions and again with TakeOutcome.
  impl_->dialogs.Actions().Queue(std::move(actions), impl_->faults.Fired());
}

DialogActionsOutcome Host::TakeDialogActionsOutcome() {
  return impl_->dialogs.Actions().TakeOutcome(impl_->faults.Fired());
}

void Host::SetDialogUser(DialogUser *user) { impl_->dialogs.Actions().SetUser(user); }

const std::vector<std::string> &Host::HostErrors() const { return impl_->hostErrors; }

void Host::FinishRun() {
  Impl &h = *impl_;
  // Suites still held are reported first, then every block not yet reported.
  h.CheckSuitesReleased("at the end of the run");
  for (auto &[address, block] : h.blocks) {
    // A block is reported once, even if FinishRun is called again.
    if (block.reported) continue;
    block.reported = true;
    h.hostErrors.push_back((block.name ? "block \"" + *block.name + "\"" : std::string("memory")) +
                           " of " + std::to_string(block.size) + " bytes never freed");
  }
}

const ResourceTable &Host::ModuleResources() const { return impl_->resources; }

std::optional<uint16_t> Host::IconResource(KvIconRef icon) const {
  const std::vector<Icon> &icons = impl_->icons;
  // Icon references count up from kFirstIconRef. The first test keeps the unsigned difference from
  // wrapping, so kFirstIconRef + 2 means icons[2].
  if (icon < kFirstIconRef || icon - kFirstIconRef >= icons.size()) return std::nullopt;
  const Icon &entry = icons[icon - kFirstIconRef];
  // Only icons loaded from a resource have a resource number to give.
  if (entry.type != kResourceIconType) return std::nullopt;
  return entry.resourceId;
}

CursorState Host::Cursor() const {
  const platform::Cursor *cursor = platform::CurrentCursor();
  // No current cursor gives the default state.
  if (cursor == nullptr) return {};
  return {true, cursor->resourceId};
}

}  // namespace kavro::host
