#pragma once
// The video list of a lecture recording between the video thread (one
// producer) and the writer thread (one consumer). A record is a compressed
// frame, a gap (frames missing before any frame was made: written as one
// placeholder chunk) or a dropped slot (the frame the drop step left out:
// written as nothing); its repeat count says how many placeholder chunks
// follow it. The producer may still add repeats to the newest record, so the
// consumer only takes a record once another follows it or the producer has
// ended.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>

#include "drovi/recording/lecture_record_ptr.h"

class CLectureVideoQueue {
 public:
  // Kinds of record, kept in the record's tag.
  static constexpr int kFrame = 0;
  static constexpr int kGap = 1;
  static constexpr int kDropped = 2;

  explicit CLectureVideoQueue(std::atomic<int>& liveRecords) : m_live(liveRecords) {}

  // Starts a new recording: empty, not ended, not abandoned.
  void Reset();

  // Appends a record (dropped at once when the consumer has abandoned the list).
  void Push(LectureRecordPtr record);
  // count placeholder chunks after the newest record; with no record yet,
  // a gap record stands for them.
  void AddMissing(int count);
  // The producer has finished: the consumer takes what is left.
  void End();
  // The consumer has finished: what is queued goes, later pushes are dropped.
  void Abandon();

  // Waits until the list has a record or the producer has ended; true when
  // there is a record.
  bool WaitFirst();
  // The oldest record once it is final; null when the producer has ended and
  // the list is empty.
  LectureRecordPtr Pop();

  std::size_t Size() const;

 private:
  std::atomic<int>& m_live;
  mutable std::mutex m_mutex;
  std::condition_variable m_changed;
  std::deque<LectureRecordPtr> m_records;
  bool m_ended = false;
  bool m_abandoned = false;
};
