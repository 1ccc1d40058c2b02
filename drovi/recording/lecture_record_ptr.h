#pragma once
// The records of a lecture recording (microphone, music and movie-sound
// blocks, video frames), owned one at a time by the list they wait in or by
// the thread working on them. Every record counts itself in its engine's
// live-record counter while it exists, so the engine can tell how many it
// holds.
#include <atomic>
#include <memory>

#include "media/frame_record.h"

struct LectureRecordRelease {
  std::atomic<int>* live = nullptr;
  void operator()(CFrameRecord* record) const noexcept {
    delete record;
    if (live != nullptr) live->fetch_sub(1, std::memory_order_relaxed);
  }
};

using LectureRecordPtr = std::unique_ptr<CFrameRecord, LectureRecordRelease>;

inline LectureRecordPtr NewLectureRecord(std::atomic<int>& live) {
  live.fetch_add(1, std::memory_order_relaxed);
  return LectureRecordPtr(new CFrameRecord, LectureRecordRelease{&live});
}
