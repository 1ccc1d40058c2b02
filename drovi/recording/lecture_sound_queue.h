#pragma once
// A list of sound blocks waiting to be mixed into the lecture's microphone
// blocks (the music, the movie sound): a grabber thread appends, the
// microphone thread takes the oldest block once it is due. Each block carries
// the number of microphone blocks counted when it arrived.
#include <cstddef>
#include <deque>
#include <mutex>

#include "drovi/recording/lecture_record_ptr.h"

class CLectureSoundQueue {
 public:
  void Push(LectureRecordPtr record);
  // The oldest block when micBlocks (the microphone blocks counted before
  // the one it would go into) has reached its block number + lag; else null.
  LectureRecordPtr TakeDue(int micBlocks, int lag);
  void Clear();
  std::size_t Size() const;

 private:
  mutable std::mutex m_mutex;
  std::deque<LectureRecordPtr> m_records;
};
