// Undo in the document, at two scales.
//
// Within a stroke: what each drag message changed, so that the next drag
// message can take it back. A stroke is mouse down, drag messages, mouse up.
// The undo operation, called in a drag message, takes back the log of the
// previous drag message in reverse order; its cost is in proportion to what
// that message changed. Mouse down's changes are never taken back that way,
// and mouse up commits the stroke.
//
// Across strokes: the history of committed strokes. Everything a stroke
// changed, from its mouse down to the end of its mouse up, is kept as one
// record that can be taken back and put again as often as wanted. The
// objects a record takes out of the document stay in the pool, so that what
// comes back is the very same art and layers, with the same handles.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "host/art_store.h"

namespace kavro::host {

class Document;

// Makes sure that adding `more` records to `records` allocates nothing,
// growing them as adding them one by one would.
template <class Record>
void MakeRoomFor(std::vector<Record> &records, std::size_t more = 1) {
  if (records.capacity() - records.size() < more) {
    records.reserve(std::max(records.size() + more, 2 * records.size()));
  }
}

// Changes to the document, oldest first. A change is a 16-byte record; art
// created one object after another (the pool's consecutive indices, the same
// life of each) is one record for the whole run.
class ChangeLog {
 public:
  // Inline, for it runs for every instance a drag message makes: mostly it
  // lengthens the run the last record holds, and only a new run calls out.
  [[gnu::always_inline]] void ArtCreated(const ArtObject &object) {
    if (LengthensRun(object)) {
      LengthenRun();
      return;
    }
    StartRun(object);
  }
  // Whether creating `object` lengthens the run of created art that the
  // last record holds; LengthenRun then records it.
  bool LengthensRun(const ArtObject &object) const {
    return !changes_.empty() && Continues(changes_.back(), object.generation, object.self);
  }
  void LengthenRun() { ++changes_.back().detail; }
  void ArtDeleted(const ArtObject &object, ArtIndex below);
  void MatrixWritten(const ArtObject &object, const KvMatrix &old);
  void LayerInserted(const Layer &layer, const Layer &previousCurrent);
  void LayerRetitled(const Layer &layer, std::string oldTitle);
  // The layer has left the document, from `position`, with its art.
  void LayerDeleted(const Layer &layer, size_t position);
  void LayerMoved(const Layer &layer, size_t from, size_t to);
  // Made before the layer's hidden and locked states change: keeps them.
  void LayerStateChanged(const Layer &layer);
  // Room for the record of one change, made before the change: recording it
  // then allocates nothing, so that running out of memory leaves the change
  // unmade rather than made and unrecorded. A change that keeps an old
  // matrix or title needs room for that as well.
  void MakeRoom() { MakeRoomFor(changes_); }
  void MakeRoomWithMatrix() {
    MakeRoom();
    MakeRoomFor(matrices_);
  }
  void MakeRoomWithTitle() {
    MakeRoom();
    MakeRoomFor(titles_);
  }

  bool Empty() const { return changes_.empty(); }
  // Exchanges two logs' changes, as a drag message makes the running log the
  // previous one, without moving a record.
  friend void swap(ChangeLog &a, ChangeLog &b) noexcept {
    a.changes_.swap(b.changes_);
    a.matrices_.swap(b.matrices_);
    a.titles_.swap(b.titles_);
    a.createdPlaces_.swap(b.createdPlaces_);
    std::swap(a.settledSize_, b.settledSize_);
  }
  // Takes the changes back, newest first, and forgets them.
  void Revert(Document &document);
  // Keeps the changes for good: deleted art can no longer come back.
  void Commit(Document &document);
  // Gives the memory of a log that is empty back.
  void ReturnCapacity();

  // --- a stroke's log --------------------------------------------------------
  // Moves these changes to the end of `stroke`, the log of the stroke that
  // began at step `firstStep`. Art the stroke made and these changes deleted
  // goes for good, as at a commit: taking the stroke back would remove it
  // anyway.
  void MoveInto(ChangeLog &stroke, Document &document, uint32_t firstStep) {
    // A drag message's log is empty once taken back, as it is before most
    // drag messages: nothing moves, and the stroke's log does not grow. (A
    // log holds matrices and titles only for its changes.)
    if (!changes_.empty()) MoveEachInto(stroke, document, firstStep);
  }
  // Leaves only what the stroke that began at `firstStep` changed in the end:
  // art it made and deleted goes for good, and the records about art that is
  // gone, or about the matrices of art the stroke made, are dropped.
  void Settle(Document &document, uint32_t firstStep);

  // --- a record of the history -------------------------------------------------
  // Takes a settled stroke's changes back, newest first, keeping every object
  // that goes out of the document for PutBack. Allocates nothing after
  // MakeRoomToTakeBack.
  void MakeRoomToTakeBack();
  void TakeBack(Document &document);
  // Puts changes taken back again, oldest first.
  void PutBack(Document &document);
  // Releases the art that only this log keeps: the art its changes deleted
  // while they stand, or the art they made once taken back.
  void Forget(Document &document, bool takenBack);

 private:
  enum class Kind : uint8_t {
    ArtCreated,
    ArtDeleted,
    MatrixWritten,
    LayerInserted,
    LayerRetitled,
    LayerDeleted,
    LayerMoved,
    LayerStateChanged,
  };
  struct Change {
    Kind kind;
    // ArtCreated, ArtDeleted, MatrixWritten: the life of the art object the
    // change is about (of each object of a run). LayerInserted: where the
    // layer was when taken back. LayerMoved: where the layer went.
    uint32_t generation;
    uint32_t target;  // the art object (the first of a run), or the layer
    // ArtCreated: how many objects the run holds. ArtDeleted: the art it was
    // above. MatrixWritten: its old matrix in matrices_. LayerInserted: the
    // layer that was current before. LayerRetitled: its old title in titles_.
    // LayerDeleted, LayerMoved: where the layer was. LayerStateChanged: the
    // other state (LayerStateBits) it takes back or puts again.
    uint32_t detail;
  };
  static_assert(sizeof(Change) == 16);
  // Adds an ArtCreated run to `changes`, as the continuation of the last
  // record when that is a run of the same life that ends where this begins.
  static void AddCreated(std::vector<Change> &changes, const Change &run) {
    if (!changes.empty() && Continues(changes.back(), run.generation, run.target)) {
      changes.back().detail += run.detail;
      return;
    }
    changes.push_back(run);
  }
  // Whether art created at `target` in its life `generation` continues the
  // run `last` holds.
  static bool Continues(const Change &last, uint32_t generation, ArtIndex target) {
    return last.kind == Kind::ArtCreated && last.generation == generation &&
           last.target + last.detail == target;
  }
  [[gnu::noinline]] void StartRun(const ArtObject &object);
  // Whether `art` still lives the life the change is about.
  static bool SameLife(const Change &change, const ArtObject &art) {
    return art.generation == change.generation;
  }
  // Calls `visit` with each object of an ArtCreated run, oldest first, or
  // newest first.
  template <class Visit>
  static void EachCreated(Document &document, const Change &change, Visit &&visit);
  template <class Visit>
  static void EachCreatedNewestFirst(Document &document, const Change &change, Visit &&visit);

  // A layer's hidden and locked states as one number, and back.
  static uint32_t LayerStateBits(const Layer &layer);
  static void SetLayerState(Layer &layer, uint32_t bits);
  // Swaps the layer's state with the one the change keeps.
  static void SwapLayerState(Document &document, Change &change);

  void RevertOne(Document &document, const Change &change);
  // Takes one change back (`back`), or puts it again; the change keeps what
  // the other way needs (where the art was, the matrix it had).
  void Turn(Document &document, Change &change, bool back);
  void TurnCreated(Document &document, const Change &change, bool back);
  void Append(Change change, ChangeLog &from);
  void MoveEachInto(ChangeLog &stroke, Document &document, uint32_t firstStep);
  // The records that Settle keeps of a run: a run for each stretch of its
  // objects that still live the run's life.
  static void KeepLivingRuns(Document &document, const Change &run, std::vector<Change> &kept);
  void Clear();
  // The rare part of Clear, kept out of it.
  [[gnu::noinline]] void ClearTitles();

  std::vector<Change> changes_;
  std::vector<KvMatrix> matrices_;
  std::vector<std::string> titles_;
  // Where the art of the ArtCreated runs was, while they are taken back: the
  // last object taken back comes first when put again.
  std::vector<ArtIndex> createdPlaces_;
  size_t settledSize_ = 0;  // the size after the last Settle
};

// One committed stroke of the history, as it stands or as taken back.
struct StrokeRecord {
  ChangeLog changes;
  Layer *currentBefore = nullptr;  // the current layer before the stroke
  Layer *currentAfter = nullptr;   // and after it
};

// The stroke's state across tool messages, and the history of strokes.
class StrokeUndo {
 public:
  // Mouse down: a stroke still running is committed first.
  void StartStroke(Document &document);
  void StartDrag(Document &document);     // each drag message
  void StartMouseUp(Document &document);  // before the mouse up message
  void StartOtherMessage();               // any other message
  // After every message: the end of a mouse up commits its stroke.
  void EndMessage(Document &document) {
    if (inMouseUp_ && strokeRunning_) FinishStroke(document);
    inMouseUp_ = false;
    inDrag_ = false;
  }
  // The undo operation; takes back nothing outside a drag message.
  void UndoPreviousDrag(Document &document);

  // Whether changes are logged now: in a drag message, and in any message
  // while a stroke runs.
  bool Logging() const { return inDrag_ || strokeRunning_; }
  uint32_t Step() const { return step_; }
  ChangeLog &Log() { return inDrag_ ? current_ : stroke_; }
  // The log changes go to now; null while none is logged.
  ChangeLog *LogIfLogging() { return inDrag_ ? &current_ : strokeRunning_ ? &stroke_ : nullptr; }

  // --- the history of strokes -------------------------------------------------
  // A change a front end makes between strokes (a layer added, renamed,
  // deleted, moved, hidden or locked): `edit` runs as a stroke of its own,
  // so that what it changes is one step of the history. Throws HostError
  // while a stroke runs.
  template <class Edit>
  void EditBetweenStrokes(Document &document, Edit &&edit) {
    CheckNoStroke("change the layers");
    StartStroke(document);
    try {
      edit();
    } catch (...) {
      FinishStroke(document);
      throw;
    }
    FinishStroke(document);
  }
  bool StrokeRunning() const { return strokeRunning_; }

  // Takes back the last committed stroke that changed the document, or puts
  // back the last one taken back; false when there is none. Throws HostError
  // while a stroke runs (from a mouse down to the end of its mouse up).
  bool UndoStroke(Document &document);
  bool RedoStroke(Document &document);
  size_t UndoCount() const { return done_.size(); }
  size_t RedoCount() const { return undone_.size(); }
  // Any change to the document outside the history's own: the strokes taken
  // back can no longer be put again, and their art goes.
  void DocumentEdited(Document &document) {
    if (!undone_.empty()) [[unlikely]] {
      ForgetUndone(document);
    }
  }

 private:
  void ForgetUndone(Document &document);
  // Puts the running stroke into the history when it changed anything.
  void FinishStroke(Document &document);
  // Forgets the drag messages' logs.
  void CommitDrags(Document &document);
  void CheckNoStroke(const char *what) const;

  ChangeLog previous_;  // the previous drag message's changes
  ChangeLog current_;
  ChangeLog stroke_;  // the running stroke's changes, but those of the two logs above
  uint32_t step_ = 0;
  uint32_t strokeFirstStep_ = 0;
  Layer *strokeCurrentBefore_ = nullptr;
  bool strokeRunning_ = false;
  bool inDrag_ = false;
  bool inMouseUp_ = false;
  std::vector<StrokeRecord> done_;    // oldest first
  std::vector<StrokeRecord> undone_;  // the next to put back last
};

}  // namespace kavro::host
