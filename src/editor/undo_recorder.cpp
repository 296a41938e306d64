/*
 * Keeps the undo history as one flat byte log of length-prefixed records. Alongside it is a Step
 * list giving where each step's begin record starts and the state token it leads to. Begin gathers
 * records in a pending buffer. End moves them into the log after discarding any undone tail, tags
 * the step with a fresh token and trims old steps to the memory limit. Undo and Redo reparse one
 * step from the log and replay its inner records through an applier, moving done_ and the byte
 * position together. Tokens compared with savedToken_ tell whether the present state is the saved
 * one.
 */
#include "editor/undo_recorder.h"

#include <algorithm>

#include "base/le.h"
#include "editor/undo_records.h"

namespace lumo {

namespace {

constexpr size_t kRecordHeader = 6;  // kind (16), length (32)

}  // namespace

void UndoRecorder::AppendRecord(std::vector<uint8_t>& out, uint16_t kind,
                                std::span<const uint8_t> payload) {
  uint8_t head[kRecordHeader];
  StoreLE16(head, kind);
  StoreLE32(head + 2, uint32_t(payload.size()));
  out.insert(out.end(), head, head + kRecordHeader);
  out.insert(out.end(), payload.begin(), payload.end());
}

void UndoRecorder::Begin(std::span<const uint8_t> beforeSnapshot) {
  pending_.clear();
  // The before-snapshot is the begin record's payload; pendingStart_ marks where operation records
  // begin, so End can detect an empty step.
  AppendRecord(pending_, kUndoBegin, beforeSnapshot);
  pendingStart_ = pending_.size();
  recording_ = true;
}

bool UndoRecorder::Record(uint16_t kind, std::span<const uint8_t> payload) {
  if (!recording_) return false;
  AppendRecord(pending_, kind, payload);
  return true;
}

bool UndoRecorder::End(std::span<const uint8_t> afterSnapshot) {
  if (!recording_) return false;
  recording_ = false;
  // An empty step is dropped, leaving the history and its redo tail untouched.
  if (pending_.size() == pendingStart_) {
    pending_.clear();
    return false;
  }
  // The undone steps are discarded; the saved state may go with them.
  for (size_t k = done_; k < steps_.size(); ++k)
    if (steps_[k].token == savedToken_) savedUnreachable_ = true;
  // Cuts the log back to the present position and forgets the undone steps, so they can no longer
  // be redone.
  history_.resize(position_);
  steps_.resize(done_);

  // The step starts at the current end of the log, where its records are copied next, and takes an
  // unused token.
  Step step{history_.size(), nextToken_++};
  history_.insert(history_.end(), pending_.begin(), pending_.end());
  AppendRecord(history_, kUndoEnd, afterSnapshot);
  steps_.push_back(step);
  done_ = steps_.size();
  position_ = history_.size();
  pending_.clear();
  ApplyLimit();
  return true;
}

void UndoRecorder::ApplyLimit() {
  if (limitKilobytes_ == 0) return;
  size_t limit = size_t(limitKilobytes_) * 1024;
  // A single step always stays, even above the limit.
  if (history_.size() <= limit || steps_.size() < 2) return;
  // Cut in front of the first step that begins at or after (length - limit); when there is
  // none, in front of the last step, which always stays.
  size_t from = history_.size() - limit;
  size_t keep = steps_.size() - 1;
  // Worked example: limit 1024, a 3000-byte log, steps at 0, 900 and 2100. from is 1976, keep
  // becomes 2 and the first 2100 bytes go.
  for (size_t k = 0; k < steps_.size(); ++k) {
    if (steps_[k].offset >= from) {
      keep = k;
      break;
    }
  }
  // The oldest step already lies inside the allowed window, so nothing is dropped.
  if (keep == 0) return;
  // The state in front of step `keep` stays reachable (undo everything); the states before it
  // are gone.
  if (savedToken_ == baseToken_) savedUnreachable_ = true;
  for (size_t k = 0; k + 1 < keep; ++k)
    if (steps_[k].token == savedToken_) savedUnreachable_ = true;
  baseToken_ = steps_[keep - 1].token;
  size_t cut = steps_[keep].offset;
  history_.erase(history_.begin(), history_.begin() + std::ptrdiff_t(cut));
  steps_.erase(steps_.begin(), steps_.begin() + std::ptrdiff_t(keep));
  // Offsets and position shift by the cut bytes and done_ by the dropped steps, so they keep
  // naming the same records.
  for (Step& s : steps_) s.offset -= cut;
  position_ -= cut;
  done_ -= keep;
}

void UndoRecorder::Cancel(UndoApplier* rollback) {
  if (!recording_) return;
  recording_ = false;
  // Applies the records made so far in reverse with forward false, then Finish once; parsing stops
  // at an unreadable tail, and only the records before it are undone.
  if (rollback && pending_.size() > pendingStart_) {
    std::vector<RecordRef> records;
    size_t p = pendingStart_;
    while (p + kRecordHeader <= pending_.size()) {
      uint16_t kind = LoadLE16(&pending_[p]);
      uint32_t length = LoadLE32(&pending_[p + 2]);
      if (length > pending_.size() - p - kRecordHeader) break;
      records.push_back({kind, p + kRecordHeader, length});
      p += kRecordHeader + length;
    }
    for (auto it = records.rbegin(); it != records.rend(); ++it)
      rollback->Apply(it->kind, std::span<const uint8_t>(pending_.data() + it->payload, it->length), false);
    rollback->Finish();
  }
  pending_.clear();
}

bool UndoRecorder::ReadStep(size_t offset, std::vector<RecordRef>* records) const {
  records->clear();
  size_t p = offset;
  while (p + kRecordHeader <= history_.size()) {
    uint16_t kind = LoadLE16(&history_[p]);
    uint32_t length = LoadLE32(&history_[p + 2]);
    if (length > history_.size() - p - kRecordHeader) return false;
    // A step must open with a begin record and ends at the first end record; a length past the log
    // or a missing end record means a torn step.
    if (records->empty() && kind != kUndoBegin) return false;
    records->push_back({kind, p + kRecordHeader, length});
    p += kRecordHeader + length;
    if (kind == kUndoEnd) return true;
  }
  return false;
}

bool UndoRecorder::Undo(UndoApplier& applier, std::vector<uint8_t>* snapshot) {
  if (!CanUndo() || done_ == 0) return false;
  std::vector<RecordRef> records;
  const Step& step = steps_[done_ - 1];
  if (!ReadStep(step.offset, &records) || records.size() < 2) return false;
  // Walks from the record before the end record down to index 1; with only begin and end, k starts
  // at 0 and nothing is applied.
  for (size_t k = records.size() - 2; k >= 1; --k) {
    const RecordRef& r = records[k];
    applier.Apply(r.kind, std::span<const uint8_t>(history_.data() + r.payload, r.length), false);
  }
  applier.Finish();
  if (snapshot) {
    const RecordRef& begin = records.front();
    snapshot->assign(history_.begin() + std::ptrdiff_t(begin.payload),
                     history_.begin() + std::ptrdiff_t(begin.payload + begin.length));
  }
  --done_;
  // The position returns to the step's begin record, which is where End cuts the log if a new step
  // follows.
  position_ = step.offset;
  return true;
}

bool UndoRecorder::Redo(UndoApplier& applier, std::vector<uint8_t>* snapshot) {
  if (!CanRedo() || done_ >= steps_.size()) return false;
  std::vector<RecordRef> records;
  const Step& step = steps_[done_];
  if (!ReadStep(step.offset, &records) || records.size() < 2) return false;
  for (size_t k = 1; k + 1 < records.size(); ++k) {
    const RecordRef& r = records[k];
    applier.Apply(r.kind, std::span<const uint8_t>(history_.data() + r.payload, r.length), true);
  }
  applier.Finish();
  const RecordRef& end = records.back();
  if (snapshot)
    snapshot->assign(history_.begin() + std::ptrdiff_t(end.payload),
                     history_.begin() + std::ptrdiff_t(end.payload + end.length));
  ++done_;
  // The position moves past the end record, onto the next step's begin record or the log's end.
  position_ = end.payload + end.length;
  return true;
}

void UndoRecorder::Clear() {
  history_.clear();
  steps_.clear();
  done_ = 0;
  position_ = 0;
  pending_.clear();
  recording_ = false;
  // A fresh base token matches no earlier token, so no old saved state can equal the cleared one;
  // the cleared state becomes the saved one.
  baseToken_ = nextToken_++;
  savedToken_ = baseToken_;
  savedUnreachable_ = false;
}

void UndoRecorder::MarkSaved() {
  savedToken_ = StateToken();
  savedUnreachable_ = false;
}

bool UndoRecorder::IsModified() const { return StateToken() != savedToken_; }

std::span<const uint8_t> UndoRecorder::StepBytes(size_t index) const {
  if (index >= steps_.size()) return {};
  const size_t begin = steps_[index].offset;
  // A step ends where the next one begins; the last step runs to the end of the log.
  const size_t end = index + 1 < steps_.size() ? steps_[index + 1].offset : history_.size();
  if (begin > end || end > history_.size()) return {};
  return std::span<const uint8_t>(history_.data() + begin, end - begin);
}

// With no step done the state is the base; otherwise it is the token of the last done step, so
// undoing back to a saved step yields its token again.
uint64_t UndoRecorder::StateToken() const { return done_ == 0 ? baseToken_ : steps_[done_ - 1].token; }

}  // namespace lumo
