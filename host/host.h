// The Kavro host: a small vector-document program that loads a plug-in
// module, serves every suite the module acquires, and keeps the document.
//
// One Host is active in a process at a time: the suites are C tables without
// a context argument, so they reach the active Host through a process-wide
// pointer that the constructor sets and the destructor clears.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/dialog_actions.h"
#include "host/dialog_log.h"
#include "host/dialog_records.h"
#include "host/document.h"
#include "host/host_error.h"
#include "host/run_setup.h"
#include "hostapi/kv_message.h"

namespace kavro::host {

class ModuleLibrary;
class ResourceTable;

struct RegisteredTool {
  std::string title;
  std::string tooltip;
  KvToolHandle handle;
  int16_t number;  // toolbox number
  int16_t group;   // group and toolset numbers as the plug-in asked
  int16_t toolset;
  KvIconRef icon;
  int32_t options;
};

// What the plug-in's cursor stand-in last made current.
struct CursorState {
  bool set = false;
  int32_t resourceId = 0;
};

class Host {
 public:
  Host();
  ~Host();
  Host(const Host &) = delete;
  Host &operator=(const Host &) = delete;

  // --- the module --------------------------------------------------------
  // Loads a module file (shared library / DLL) and reads its resources.
  void LoadModule(const std::filesystem::path &module);
  // Loads a module read and checked before and now closed, by reopening it
  // (ModuleLibrary::Reopen): host after host runs the same module afresh
  // without reading its file again. The host closes it when it unloads the
  // module or goes; ReloadModule reopens it.
  void LoadModule(std::shared_ptr<ModuleLibrary> library);
  // Uses an entry point linked into this process, with resources given as
  // the bytes of a .res file (tests of the plug-in's own code).
  void UseLinkedModule(KvPluginMainProc entry, std::vector<uint8_t> resFile);
  // Sends "SP Access"/"Unload", then really unloads a loaded module file.
  KvError UnloadModule();
  // Loads the module file again (reads it afresh, unless it was given as a
  // library) and sends "SP Access"/"Reload".
  KvError ReloadModule();
  bool ModuleLoaded() const;

  // --- messages ----------------------------------------------------------
  // "SP Interface" messages: "Startup", "About", "Shutdown" or any other.
  // A second "Startup" without a "Shutdown" since is refused (HostError);
  // the module's tools and icons go at its "Shutdown".
  KvError SendInterface(const char *selector);
  // Any caller and selector with a plain message record.
  KvError SendRaw(const char *caller, const char *selector);
  // "AI Tool" messages. Mouse down starts a stroke, each drag is one undo
  // step, mouse up commits the stroke.
  KvError SendTool(const char *selector, KvToolHandle tool, KvPoint cursor);
  // The globals field the host keeps in the message record.
  void *GlobalsField() const;

  // --- limits --------------------------------------------------------------
  // The most art objects (instances and expanded art, those kept for undo
  // and by the history included) the document holds at once; past it, creating art fails with
  // the out-of-memory code. kDefaultArtLimit unless set.
  void SetArtLimit(std::size_t limit);
  std::size_t ArtLimit() const;

  // --- the history of strokes ---------------------------------------------
  // A stroke runs from a mouse down to the end of its mouse up; once ended,
  // everything it changed in the document (art made, moved or deleted,
  // layers made or retitled, which layer is current) is one step of the
  // history, if it changed anything. UndoStroke takes the last step back,
  // RedoStroke puts the last step taken back again, with the very same art
  // and layers (so the same handles). Both return false, changing nothing,
  // when there is no such step, and throw HostError while a stroke runs.
  // Any other change to the document drops the steps taken back, and their
  // art. Neither sends the module anything; the module's own undo of a
  // drag message (the undo suite) is apart from this.
  bool UndoStroke();
  bool RedoStroke();
  std::size_t UndoableStrokes() const;
  std::size_t RedoableStrokes() const;

  // --- input state -------------------------------------------------------
  void SetModifiers(int32_t modifiers);
  void SetRandom(const RandomSetup &setup);
  // Draws left in an explicit sequence; -1 for a seeded generator.
  long RemainingDraws() const;

  // --- faults ------------------------------------------------------------
  void ArmFault(const Fault &fault);
  void ClearFaults();
  static std::vector<std::string> OperationNames();

  // --- document ----------------------------------------------------------
  // Adds a symbol to the palette; its art in document coordinates.
  // Throws HostError for art the document refuses (Document::AddSymbol) or
  // a duplicate name.
  void AddSymbol(const std::string &name, const ArtTree &art);
  // Adds a built-in symbol by name; throws HostError when unknown.
  void AddBuiltinSymbol(const std::string &name);
  static std::vector<std::string> BuiltinSymbolNames();
  // Selects a palette symbol by name, or none with an empty name.
  void SelectSymbol(const std::string &name);
  // The selected symbol's name; empty for none.
  std::string SelectedSymbol() const;
  const std::vector<Symbol> &Symbols() const;
  // Walks the layers and their art, bottom to top, without copying them:
  // what the writers read.
  void VisitArt(ArtVisitor &visitor) const;
  // A copy of the layers and their art, bottom to top.
  std::vector<LayerView> Layers() const;
  int CurrentLayerIndex() const;

  // --- layers, as the user edits them ---------------------------------------
  // A layer is named by its position, 0 the bottom one, as Layers() lists
  // them. Each edit that changes the document is one step of the history of
  // strokes (UndoStroke, RedoStroke); choosing the current layer is none,
  // as in a drawing program. All throw HostError for a position that names
  // no layer, and while a stroke runs.
  void SelectLayer(int position);
  // A new layer right above the current one, made current; an empty title
  // gives it the host's own ("Layer 3").
  void AddLayer(const std::string &title);
  void RenameLayer(int position, const std::string &title);
  // Throws HostError for the only layer.
  void DeleteLayer(int position);
  void MoveLayer(int position, int to);
  // A hidden layer draws nothing; a hidden or a locked one takes no new
  // art: the suites refuse to make any there (kvLayerLockedErr).
  void SetLayerHidden(int position, bool hidden);
  void SetLayerLocked(int position, bool locked);
  // The title of the current layer that refused the module's art since the
  // last call, and whether it is hidden (else locked); none if none did.
  std::optional<LayerView> TakeLayerRefusal();

  // --- what the host saw -------------------------------------------------
  // While on, records every host operation the plug-in calls, in order, as
  // "<suite name>.<op>" (e.g. "AI Undo Suite.UndoChanges"); acquisitions and
  // releases as "SP Basic Suite.AcquireSuite <suite name>".
  void RecordCalls(bool on);
  const std::vector<std::string> &CallLog() const;
  void ClearCallLog();
  // The tools the module added since its startup; none after its shutdown.
  const std::vector<RegisteredTool> &Tools() const;
  int32_t PluginOptions() const;
  // The plug-in's "globals" block, or null when none is allocated.
  const uint8_t *GlobalsBlock() const;
  // Its size as allocated; 0 when there is none.
  std::size_t GlobalsBlockSize() const;
  // The same block for writing, as a debugger would (scripted settings in
  // tests and demos); null when none is allocated.
  uint8_t *MutableGlobalsBlock();
  const std::vector<std::string> &Alerts() const;
  // Every modal dialog shown so far, in the order they closed. A dialog
  // whose record does not fit in the log's bound (DialogLog) fails to open
  // with a HostError after it has run; a snapshot that does not fit is a
  // dialog action that fails.
  const DialogLog &Dialogs() const;
  // The most items the records of distinct dialogs keep;
  // kDefaultDialogItemLimit unless set.
  void SetDialogItemLimit(std::size_t limit);
  // User actions for the modal dialogs the next messages open, taken in
  // order: each dialog takes actions until one closes it, and is closed with
  // its Cancel button (else OK) when they run out. Replaces actions not yet
  // taken.
  void QueueDialogActions(std::vector<DialogAction> actions);
  // How the queued actions went, and whether a fault fired since they were
  // queued; clears the queue.
  DialogActionsOutcome TakeDialogActionsOutcome();
  // A person who answers the dialogs once the queued actions are used up
  // (host/dialog_actions.h); null, the default, for none: each dialog is
  // then closed as the queue's rules say. The user must outlive its use.
  void SetDialogUser(DialogUser *user);
  // Host-side faults of the plug-in: suites still held at the end of a
  // message, releases of suites not held, blocks never freed...
  const std::vector<std::string> &HostErrors() const;
  // Checks for suites still held; adds to HostErrors().
  void FinishRun();
  CursorState Cursor() const;
  // The resources of the module last loaded (its icons and cursors, for a
  // front end to show); none before a module is loaded.
  const ResourceTable &ModuleResources() const;
  // The icon group resource a tool's icon was loaded from; none for an icon
  // the module's resources did not have.
  std::optional<uint16_t> IconResource(KvIconRef icon) const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace kavro::host
