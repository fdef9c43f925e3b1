#include "host/undo.h"

#include <algorithm>
#include <utility>

#include "host/document_model.h"
#include "host/host_error.h"

namespace kavro::host {

void ChangeLog::ArtDeleted(ArtObject *object, ArtObject *below) {
  Change change = Change::For(Kind::ArtDeleted, object);
  change.below = below;
  changes_.push_back(change);
}

void ChangeLog::MatrixWritten(ArtObject *object, const KvMatrix &old) {
  Change change = Change::For(Kind::MatrixWritten, object);
  change.matrix = old;
  changes_.push_back(change);
}

void ChangeLog::LayerInserted(Layer *layer, Layer *previousCurrent) {
  Change change;
  change.kind = Kind::LayerInserted;
  change.generation = 0;
  change.layer = layer;
  change.inserted = {previousCurrent, 0};
  changes_.push_back(change);
}

void ChangeLog::LayerRetitled(Layer *layer, std::string oldTitle) {
  Change change;
  change.kind = Kind::LayerRetitled;
  change.generation = 0;
  change.layer = layer;
  change.title = titles_.size();
  titles_.push_back(std::move(oldTitle));
  changes_.push_back(change);
}

void ChangeLog::Revert(Document &document) {
  for (auto change = changes_.rbegin(); change != changes_.rend(); ++change) {
    RevertOne(document, *change);
  }
  Clear();
}

void ChangeLog::RevertOne(Document &document, const Change &change) {
  switch (change.kind) {
    case Kind::ArtCreated:
      // Art released since (deleted in the same message) is already gone.
      if (!change.SameArt()) return;
      if (change.art->state == ArtState::Live) Unlink(change.art);
      document.Release(change.art);
      return;
    case Kind::ArtDeleted:
      if (change.SameArt() && change.art->state == ArtState::Deleted) {
        document.Restore(change.art, change.below);
      }
      return;
    case Kind::MatrixWritten:
      if (change.SameArt()) change.art->matrix = change.matrix;
      return;
    case Kind::LayerInserted:
      document.RemoveLayer(change.layer, change.inserted.previousCurrent);
      return;
    case Kind::LayerRetitled:
      change.layer->title = std::move(titles_[change.title]);
      return;
  }
}

void ChangeLog::Commit(Document &document) {
  for (const Change &change : changes_) {
    if (change.kind == Kind::ArtDeleted && change.SameArt() &&
        change.art->state == ArtState::Deleted) {
      document.Release(change.art);
    }
  }
  Clear();
}

void ChangeLog::Append(Change change, ChangeLog &from) {
  if (change.kind == Kind::LayerRetitled) {
    titles_.push_back(std::move(from.titles_[change.title]));
    change.title = titles_.size() - 1;
  }
  changes_.push_back(change);
}

void ChangeLog::MoveInto(ChangeLog &stroke, Document &document, uint32_t firstStep) {
  for (const Change &change : changes_) {
    if (change.kind == Kind::ArtDeleted && change.SameArt() &&
        change.art->createdStep >= firstStep) {
      if (change.art->state == ArtState::Deleted) document.Release(change.art);
      continue;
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

template <class Keep>
void ChangeLog::Filter(Keep &&keep) {
  changes_.erase(std::remove_if(changes_.begin(), changes_.end(),
                                [&](const Change &change) { return !keep(change); }),
                 changes_.end());
}

void ChangeLog::Settle(Document &document, uint32_t firstStep) {
  const auto madeInStroke = [firstStep](const Change &change) {
    return change.art->createdStep >= firstStep;
  };
  for (const Change &change : changes_) {
    if (change.kind == Kind::ArtDeleted && change.SameArt() && madeInStroke(change) &&
        change.art->state == ArtState::Deleted) {
      document.Release(change.art);
    }
  }
  Filter([&](const Change &change) {
    switch (change.kind) {
      case Kind::ArtCreated:
        return change.SameArt();
      case Kind::ArtDeleted:
        return change.SameArt() && !madeInStroke(change);
      case Kind::MatrixWritten:
        // Art the stroke made comes and goes as it finally is.
        return change.SameArt() && !madeInStroke(change);
      case Kind::LayerInserted:
      case Kind::LayerRetitled:
        return true;
    }
    return true;
  });
  // A settled log is kept for long in the history: it holds no spare room.
  changes_.shrink_to_fit();
  titles_.shrink_to_fit();
  settledSize_ = changes_.size();
}

void ChangeLog::Turn(Document &document, Change &change, bool back) {
  switch (change.kind) {
    case Kind::ArtCreated:
    case Kind::ArtDeleted: {
      if (!change.SameArt()) return;
      const bool shown = (change.kind == Kind::ArtCreated) != back;
      if (!shown && change.art->state == ArtState::Live) {
        change.below = document.SetAside(change.art);
      } else if (shown && change.art->state == ArtState::Deleted) {
        document.Restore(change.art, change.below);
      }
      return;
    }
    case Kind::MatrixWritten:
      if (change.SameArt()) std::swap(change.art->matrix, change.matrix);
      return;
    case Kind::LayerInserted:
      if (back && change.layer->inDocument) {
        change.inserted.position = document.TakeOutLayer(change.layer);
      } else if (!back && !change.layer->inDocument) {
        document.PutBackLayer(change.layer, change.inserted.position);
      }
      return;
    case Kind::LayerRetitled:
      std::swap(change.layer->title, titles_[change.title]);
      return;
  }
}

void ChangeLog::TakeBack(Document &document) {
  for (auto change = changes_.rbegin(); change != changes_.rend(); ++change) {
    Turn(document, *change, true);
  }
}

void ChangeLog::PutBack(Document &document) {
  for (Change &change : changes_) Turn(document, change, false);
}

void ChangeLog::Forget(Document &document, bool takenBack) {
  const Kind kept = takenBack ? Kind::ArtCreated : Kind::ArtDeleted;
  for (const Change &change : changes_) {
    if (change.kind == kept && change.SameArt() && change.art->state == ArtState::Deleted) {
      document.Release(change.art);
    }
  }
  Clear();
}

void ChangeLog::Clear() {
  changes_.clear();
  titles_.clear();
  settledSize_ = 0;
}

// --- StrokeUndo ----------------------------------------------------------------

void StrokeUndo::CommitDrags(Document &document) {
  previous_.Commit(document);
  current_.Commit(document);
}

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
  std::swap(previous_, current_);
  ++step_;
  inDrag_ = true;
}

void StrokeUndo::StartMouseUp(Document &document) {
  if (strokeRunning_) {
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

void StrokeUndo::EndMessage(Document &document) {
  if (inMouseUp_ && strokeRunning_) FinishStroke(document);
  inMouseUp_ = false;
  inDrag_ = false;
}

void StrokeUndo::UndoPreviousDrag(Document &document) {
  if (inDrag_) previous_.Revert(document);
}

void StrokeUndo::FinishStroke(Document &document) {
  previous_.MoveInto(stroke_, document, strokeFirstStep_);
  current_.MoveInto(stroke_, document, strokeFirstStep_);
  stroke_.Settle(document, strokeFirstStep_);
  strokeRunning_ = false;
  if (stroke_.Empty()) return;
  done_.push_back({std::move(stroke_), strokeCurrentBefore_, &document.CurrentLayer()});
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
  undone_.push_back(std::move(done_.back()));
  done_.pop_back();
  StrokeRecord &record = undone_.back();
  record.changes.TakeBack(document);
  document.MakeCurrent(record.currentBefore);
  return true;
}

bool StrokeUndo::RedoStroke(Document &document) {
  CheckNoStroke("redo");
  CommitDrags(document);
  if (undone_.empty()) return false;
  done_.push_back(std::move(undone_.back()));
  undone_.pop_back();
  StrokeRecord &record = done_.back();
  record.changes.PutBack(document);
  document.MakeCurrent(record.currentAfter);
  return true;
}

void StrokeUndo::DocumentEdited(Document &document) {
  for (StrokeRecord &record : undone_) record.changes.Forget(document, true);
  undone_.clear();
}

}  // namespace kavro::host
