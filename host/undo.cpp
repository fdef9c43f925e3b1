/*
 * Records each document change as a small Change (kind, generation, target, detail), with old
 * matrices and titles kept in side vectors that detail indexes. StrokeUndo keeps two per-message
 * logs, previous_ and current_, for drag messages. A mouse-down-to-mouse-up stroke is gathered
 * into stroke_ through MoveEachInto, settled, and pushed onto done_; undo and redo then move
 * StrokeRecords between done_ and undone_, using TakeBack and PutBack. Before touching an object,
 * each record checks the generation it stored with SameLife, so a reused slot is never mistaken
 * for the art it recorded. Calls are expected in the order StartStroke, StartDrag per drag,
 * StartMouseUp, and undo and redo are refused while a stroke runs.
 */
#include "host/undo.h"

#include <algorithm>
#include <utility>

#include "host/document_model.h"
#include "host/host_error.h"

namespace kavro::host {

void ChangeLog::StartRun(const ArtObject &object) {
  // detail is the run's length in objects, starting at target; a new run has one object.
  changes_.push_back({Kind::ArtCreated, object.generation, object.self, 1});
}

// below is the place Restore later puts the art back at.
void ChangeLog::ArtDeleted(const ArtObject &object, ArtIndex below) {
  changes_.push_back({Kind::ArtDeleted, object.generation, object.self, below});
}

void ChangeLog::MatrixWritten(const ArtObject &object, const KvMatrix &old) {
  // detail is the index in matrices_ where the matrix from before the write is kept.
  changes_.push_back({Kind::MatrixWritten, object.generation, object.self,
                      static_cast<uint32_t>(matrices_.size())});
  matrices_.push_back(old);
}

void ChangeLog::LayerInserted(const Layer &layer, const Layer &previousCurrent) {
  // detail is the layer that was current before; Revert hands it to RemoveLayer.
  changes_.push_back({Kind::LayerInserted, 0, layer.index, previousCurrent.index});
}

void ChangeLog::LayerRetitled(const Layer &layer, std::string oldTitle) {
  changes_.push_back({Kind::LayerRetitled, 0, layer.index, static_cast<uint32_t>(titles_.size())});
  titles_.push_back(std::move(oldTitle));
}

void ChangeLog::LayerDeleted(const Layer &layer, size_t position) {
  changes_.push_back({Kind::LayerDeleted, 0, layer.index, static_cast<uint32_t>(position)});
}

void ChangeLog::LayerMoved(const Layer &layer, size_t from, size_t to) {
  // Unlike other records, the generation field holds the destination position here, and detail the
  // source position.
  changes_.push_back(
      {Kind::LayerMoved, static_cast<uint32_t>(to), layer.index, static_cast<uint32_t>(from)});
}

void ChangeLog::LayerStateChanged(const Layer &layer) {
  // Revert sets the layer to these bits, so they must be taken before hidden or locked change.
  changes_.push_back({Kind::LayerStateChanged, 0, layer.index, LayerStateBits(layer)});
}

uint32_t ChangeLog::LayerStateBits(const Layer &layer) {
  // Bit 1 is hidden and bit 2 is locked, so a layer that is both gives 3.
  return (layer.hidden ? 1u : 0u) | (layer.locked ? 2u : 0u);
}

void ChangeLog::SetLayerState(Layer &layer, uint32_t bits) {
  layer.hidden = (bits & 1u) != 0;
  layer.locked = (bits & 2u) != 0;
}

// Swapping lets one record toggle both ways: each Turn applies the stored bits and keeps the ones
// it replaced.
void ChangeLog::SwapLayerState(Document &document, Change &change) {
  Layer &layer = document.LayerAt(change.target);
  const uint32_t now = LayerStateBits(layer);
  SetLayerState(layer, change.detail);
  change.detail = now;
}

template <class Visit>
void ChangeLog::EachCreated(Document &document, const Change &change, Visit &&visit) {
  for (uint32_t i = 0; i < change.detail; ++i) visit(document.Art(change.target + i));
}

template <class Visit>
void ChangeLog::EachCreatedNewestFirst(Document &document, const Change &change, Visit &&visit) {
  // Counts down from detail-1: with detail 3 it visits target+2, then target+1, then target.
  for (uint32_t i = change.detail; i-- > 0;) visit(document.Art(change.target + i));
}

void ChangeLog::Revert(Document &document) {
  // Newest first, so each change is undone against the state it was made on.
  for (auto change = changes_.rbegin(); change != changes_.rend(); ++change) {
    RevertOne(document, *change);
  }
  Clear();
}

void ChangeLog::RevertOne(Document &document, const Change &change) {
  if (change.kind == Kind::ArtCreated) {
    // A figure redrawn in every message is a run at the top (or bottom) of
    // its layer: the document takes such a run back in one sweep.
    Change rest = change;
    // The per-object loop below then visits only the run's first N objects, where N is what
    // ReleaseFromLayerEnd returns.
    rest.detail = document.ReleaseFromLayerEnd(change.target, change.detail, change.generation);
    EachCreatedNewestFirst(document, rest, [&](ArtObject &art) {
      // Art released since (deleted in the same message) is already gone.
      if (!SameLife(change, art)) return;
      // Only live art is still linked into a layer; deleted art just needs its slot released.
      if (art.state == ArtState::Live) document.Unlink(art);
      document.Release(art);
    });
    return;
  }
  switch (change.kind) {
    case Kind::ArtDeleted: {
      ArtObject &art = document.Art(change.target);
      if (SameLife(change, art) && art.state == ArtState::Deleted) {
        document.Restore(art, change.detail);
      }
      return;
    }
    case Kind::MatrixWritten: {
      ArtObject &art = document.Art(change.target);
      if (SameLife(change, art)) art.matrix = matrices_[change.detail];
      return;
    }
    case Kind::LayerInserted:
      document.RemoveLayer(&document.LayerAt(change.target), &document.LayerAt(change.detail));
      return;
    case Kind::LayerRetitled:
      document.LayerAt(change.target).title = std::move(titles_[change.detail]);
      return;
    case Kind::LayerDeleted:
      document.PutBackLayer(&document.LayerAt(change.target), change.detail);
      return;
    case Kind::LayerMoved:
      document.RelocateLayer(document.LayerAt(change.target), change.detail);
      return;
    case Kind::LayerStateChanged:
      SetLayerState(document.LayerAt(change.target), change.detail);
      return;
    // Handled before the switch; listed so that the switch names every kind.
    case Kind::ArtCreated:
      return;
  }
}

// Finalises the message: art it deleted that is still deleted is released for good. Nothing else
// needs undoing.
void ChangeLog::Commit(Document &document) {
  for (const Change &change : changes_) {
    if (change.kind != Kind::ArtDeleted) continue;
    ArtObject &art = document.Art(change.target);
    if (SameLife(change, art) && art.state == ArtState::Deleted) document.Release(art);
  }
  Clear();
}

// Side data is copied into this log and detail renumbered; a matrix at index 5 in from lands at
// the end of matrices_ here. Titles are moved out, since from is cleared afterwards.
void ChangeLog::Append(Change change, ChangeLog &from) {
  switch (change.kind) {
    case Kind::ArtCreated:
      AddCreated(changes_, change);
      return;
    case Kind::MatrixWritten:
      matrices_.push_back(from.matrices_[change.detail]);
      change.detail = static_cast<uint32_t>(matrices_.size() - 1);
      break;
    case Kind::LayerRetitled:
      titles_.push_back(std::move(from.titles_[change.detail]));
      change.detail = static_cast<uint32_t>(titles_.size() - 1);
      break;
    case Kind::ArtDeleted:
    case Kind::LayerInserted:
    case Kind::LayerDeleted:
    case Kind::LayerMoved:
    case Kind::LayerStateChanged:
      break;
  }
  changes_.push_back(change);
}

void ChangeLog::MoveEachInto(ChangeLog &stroke, Document &document, uint32_t firstStep) {
  // Room for all of them first: once one moves, they all do.
  MakeRoomFor(stroke.changes_, changes_.size());
  MakeRoomFor(stroke.matrices_, matrices_.size());
  MakeRoomFor(stroke.titles_, titles_.size());
  for (const Change &change : changes_) {
    // A deletion of art made during this stroke is not carried into the stroke: the art is
    // released now if it is still deleted.
    if (change.kind == Kind::ArtDeleted) {
      ArtObject &art = document.Art(change.target);
      if (SameLife(change, art) && art.createdStep >= firstStep) {
        if (art.state == ArtState::Deleted) document.Release(art);
        continue;
      }
    }
    stroke.Append(change, *this);
  }
  Clear();
  // Records about art gone since pile up in a long stroke; dropping them
  // whenever the log has doubled keeps it in proportion to what stands.
  if (stroke.changes_.size() > 2 * std::max<size_t>(stroke.settledSize_, 4096)) {
    stroke.Settle(document, firstStep);
  }
}

// Splits a run into one-object records, dropping objects whose slot now holds another life.
void ChangeLog::KeepLivingRuns(Document &document, const Change &run, std::vector<Change> &kept) {
  for (uint32_t i = 0; i < run.detail; ++i) {
    const ArtObject &art = document.Art(run.target + i);
    if (SameLife(run, art)) AddCreated(kept, {Kind::ArtCreated, run.generation, art.self, 1});
  }
}

void ChangeLog::Settle(Document &document, uint32_t firstStep) {
  const auto madeInStroke = [firstStep](const ArtObject &art) {
    return art.createdStep >= firstStep;
  };
  for (const Change &change : changes_) {
    if (change.kind != Kind::ArtDeleted) continue;
    ArtObject &art = document.Art(change.target);
    if (SameLife(change, art) && madeInStroke(art) && art.state == ArtState::Deleted) {
      document.Release(art);
    }
  }
  std::vector<Change> kept;
  std::vector<KvMatrix> keptMatrices;
  for (Change change : changes_) {
    switch (change.kind) {
      case Kind::ArtCreated:
        KeepLivingRuns(document, change, kept);
        continue;
      case Kind::ArtDeleted: {
        const ArtObject &art = document.Art(change.target);
        // Only deletions of art that stood before the stroke are kept.
        if (SameLife(change, art) && !madeInStroke(art)) kept.push_back(change);
        continue;
      }
      case Kind::MatrixWritten: {
        // Art the stroke made comes and goes as it finally is.
        const ArtObject &art = document.Art(change.target);
        if (!SameLife(change, art) || madeInStroke(art)) continue;
        keptMatrices.push_back(matrices_[change.detail]);
        change.detail = static_cast<uint32_t>(keptMatrices.size() - 1);
        kept.push_back(change);
        continue;
      }
      case Kind::LayerInserted:
      case Kind::LayerRetitled:
      case Kind::LayerDeleted:
      case Kind::LayerMoved:
      case Kind::LayerStateChanged:
        kept.push_back(change);
        continue;
    }
  }
  // A settled log is kept for long in the history: it holds no spare room.
  kept.shrink_to_fit();
  keptMatrices.shrink_to_fit();
  changes_ = std::move(kept);
  matrices_ = std::move(keptMatrices);
  titles_.shrink_to_fit();
  settledSize_ = changes_.size();
}

// Places form a stack. Taking back pushes one place per object, newest first, and putting back
// pops them oldest first. TakeBack walks records in reverse and PutBack forward, so across runs
// each pop meets the object that made the push. kNoArt marks an object that was not shown.
void ChangeLog::TurnCreated(Document &document, const Change &change, bool back) {
  // Every object of the run has a place kept while taken back, so that the
  // places pair up with the objects when put again whatever became of them.
  if (back) {
    EachCreatedNewestFirst(document, change, [&](ArtObject &art) {
      const bool shown = SameLife(change, art) && art.state == ArtState::Live;
      createdPlaces_.push_back(shown ? document.SetAside(art) : kNoArt);
    });
    return;
  }
  EachCreated(document, change, [&](ArtObject &art) {
    const ArtIndex below = createdPlaces_.back();
    createdPlaces_.pop_back();
    if (SameLife(change, art) && art.state == ArtState::Deleted) document.Restore(art, below);
  });
}

// back takes a change back and false puts it forward again. A record is rewritten in place with
// the position it needs next, so one record serves undo and redo any number of times.
void ChangeLog::Turn(Document &document, Change &change, bool back) {
  switch (change.kind) {
    case Kind::ArtCreated:
      TurnCreated(document, change, back);
      return;
    case Kind::ArtDeleted: {
      ArtObject &art = document.Art(change.target);
      if (!SameLife(change, art)) return;
      if (!back && art.state == ArtState::Live) {
        change.detail = document.SetAside(art);
      } else if (back && art.state == ArtState::Deleted) {
        document.Restore(art, change.detail);
      }
      return;
    }
    case Kind::MatrixWritten: {
      ArtObject &art = document.Art(change.target);
      if (SameLife(change, art)) std::swap(art.matrix, matrices_[change.detail]);
      return;
    }
    case Kind::LayerInserted: {
      Layer &layer = document.LayerAt(change.target);
      if (back && layer.inDocument) {
        // The generation field keeps where the layer was taken from, for putting it back later.
        change.generation = static_cast<uint32_t>(document.TakeOutLayer(&layer));
      } else if (!back && !layer.inDocument) {
        document.PutBackLayer(&layer, change.generation);
      }
      return;
    }
    case Kind::LayerRetitled:
      std::swap(document.LayerAt(change.target).title, titles_[change.detail]);
      return;
    case Kind::LayerDeleted: {
      Layer &layer = document.LayerAt(change.target);
      if (back && !layer.inDocument) {
        document.PutBackLayer(&layer, change.detail);
      } else if (!back && layer.inDocument) {
        change.detail = static_cast<uint32_t>(document.TakeOutWithArt(layer));
      }
      return;
    }
    case Kind::LayerMoved:
      document.RelocateLayer(document.LayerAt(change.target),
                             back ? change.detail : change.generation);
      return;
    case Kind::LayerStateChanged:
      SwapLayerState(document, change);
      return;
  }
}

// Reserves one place per created object, so no push_back in TakeBack allocates once it has begun.
void ChangeLog::MakeRoomToTakeBack() {
  std::size_t created = 0;
  for (const Change &change : changes_) {
    if (change.kind == Kind::ArtCreated) created += change.detail;
  }
  createdPlaces_.reserve(createdPlaces_.size() + created);
}

void ChangeLog::TakeBack(Document &document) {
  for (auto change = changes_.rbegin(); change != changes_.rend(); ++change) {
    Turn(document, *change, true);
  }
}

void ChangeLog::PutBack(Document &document) {
  for (Change &change : changes_) Turn(document, change, false);
  // Every place has been popped by now, so the stack's memory goes back.
  createdPlaces_.shrink_to_fit();
}

// takenBack is true for undone strokes: their created objects, now deleted, are released.
// Otherwise only the art the log deleted is released.
void ChangeLog::Forget(Document &document, bool takenBack) {
  const auto releaseDeleted = [&](const Change &change, ArtObject &art) {
    if (SameLife(change, art) && art.state == ArtState::Deleted) document.Release(art);
  };
  for (const Change &change : changes_) {
    if (takenBack && change.kind == Kind::ArtCreated) {
      EachCreated(document, change, [&](ArtObject &art) { releaseDeleted(change, art); });
    } else if (!takenBack && change.kind == Kind::ArtDeleted) {
      releaseDeleted(change, document.Art(change.target));
    }
  }
  Clear();
}

void ChangeLog::Clear() {
  changes_.clear();
  matrices_.clear();
  // Few messages retitle a layer: the titles are destroyed out of line, so
  // that clearing the log of every drag message needs no frame.
  if (!titles_.empty()) [[unlikely]] {
    ClearTitles();
  }
  createdPlaces_.clear();
  settledSize_ = 0;
}

void ChangeLog::ClearTitles() { titles_.clear(); }

void ChangeLog::ReturnCapacity() {
  changes_.shrink_to_fit();
  matrices_.shrink_to_fit();
  titles_.shrink_to_fit();
  createdPlaces_.shrink_to_fit();
}

// --- StrokeUndo ----------------------------------------------------------------

void StrokeUndo::CommitDrags(Document &document) {
  // previous_ first, then current_, keeping the messages' order.
  previous_.Commit(document);
  current_.Commit(document);
}

// A stroke still running is finished first. Otherwise the logs of drags sent outside a stroke are
// committed. strokeFirstStep_ marks art created from this step on as made by this stroke.
void StrokeUndo::StartStroke(Document &document) {
  if (strokeRunning_) {
    FinishStroke(document);
  } else {
    CommitDrags(document);
  }
  ++step_;
  strokeRunning_ = true;
  strokeFirstStep_ = step_;
  strokeCurrentBefore_ = &document.CurrentLayer();
  inDrag_ = false;
}

void StrokeUndo::StartDrag(Document &document) {
  // The message before the previous one can no longer be taken back.
  if (strokeRunning_) {
    previous_.MoveInto(stroke_, document, strokeFirstStep_);
  } else {
    previous_.Commit(document);
  }
  // The log of the message before this one becomes previous_, and the other log takes this drag's
  // changes.
  swap(previous_, current_);
  ++step_;
  inDrag_ = true;
}

void StrokeUndo::StartMouseUp(Document &document) {
  if (strokeRunning_) {
    // Both drag logs go into the stroke, older one first.
    previous_.MoveInto(stroke_, document, strokeFirstStep_);
    current_.MoveInto(stroke_, document, strokeFirstStep_);
  } else {
    CommitDrags(document);
  }
  ++step_;
  inDrag_ = false;
  inMouseUp_ = true;
}

void StrokeUndo::StartOtherMessage() { inDrag_ = false; }

void StrokeUndo::UndoPreviousDrag(Document &document) {
  // Outside a drag nothing is reverted, because previous_ then does not hold the message just
  // before.
  if (inDrag_) previous_.Revert(document);
}

void StrokeUndo::FinishStroke(Document &document) {
  // Room in the history first: the stroke, once gathered, goes in whole.
  MakeRoomFor(done_);
  previous_.MoveInto(stroke_, document, strokeFirstStep_);
  current_.MoveInto(stroke_, document, strokeFirstStep_);
  // Settled here so the record in the history keeps no records of the stroke's own vanished art.
  stroke_.Settle(document, strokeFirstStep_);
  strokeRunning_ = false;
  // The drag messages' logs are empty until the next stroke: their memory
  // goes back now.
  previous_.ReturnCapacity();
  current_.ReturnCapacity();
  // A stroke that changed nothing leaves no history entry.
  if (stroke_.Empty()) return;
  done_.push_back({std::move(stroke_), strokeCurrentBefore_, &document.CurrentLayer()});
  // Gives stroke_ a fresh log after the move, ready for the next stroke.
  stroke_ = ChangeLog();
}

void StrokeUndo::CheckNoStroke(const char *what) const {
  if (strokeRunning_) {
    throw HostError(std::string("cannot ") + what +
                    " while a stroke is running (a mouse down without its mouse up)");
  }
}

bool StrokeUndo::UndoStroke(Document &document) {
  CheckNoStroke("undo");
  // Drag messages sent outside a stroke are no longer theirs to take back.
  CommitDrags(document);
  if (done_.empty()) return false;
  // Whatever needs memory comes first: once the record moves, the stroke is
  // taken back whole.
  done_.back().changes.MakeRoomToTakeBack();
  // The memory is reserved before anything moves, so a failed allocation leaves done_ and undone_
  // as they were.
  MakeRoomFor(undone_);
  undone_.push_back(std::move(done_.back()));
  done_.pop_back();
  StrokeRecord &record = undone_.back();
  record.changes.TakeBack(document);
  // Restores the layer that was current when the stroke began; RedoStroke restores the one current
  // at its end.
  document.MakeCurrent(record.currentBefore);
  return true;
}

bool StrokeUndo::RedoStroke(Document &document) {
  CheckNoStroke("redo");
  CommitDrags(document);
  if (undone_.empty()) return false;
  MakeRoomFor(done_);
  done_.push_back(std::move(undone_.back()));
  undone_.pop_back();
  StrokeRecord &record = done_.back();
  record.changes.PutBack(document);
  document.MakeCurrent(record.currentAfter);
  return true;
}

void StrokeUndo::ForgetUndone(Document &document) {
  // Undone strokes can no longer be redone, so art they had created is released.
  for (StrokeRecord &record : undone_) record.changes.Forget(document, true);
  undone_.clear();
}

}  // namespace kavro::host
