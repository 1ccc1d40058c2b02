/*
 * One mutex guards the deque and the ended and abandoned flags, and one condition variable wakes
 * the waiting consumer after each change. Push and AddMissing come from the producer, End marks
 * its finish, and the consumer calls WaitFirst and then Pop repeatedly until it gets null. Abandon
 * releases everything queued and drops later producer calls. Reset clears both flags for the next
 * recording.
 */
#include "drovi/recording/lecture_video_queue.h"

#include <utility>

void CLectureVideoQueue::Reset() {
  std::lock_guard lock(m_mutex);
  m_records.clear();
  m_ended = false;
  m_abandoned = false;
}

void CLectureVideoQueue::Push(LectureRecordPtr record) {
  {
    std::lock_guard lock(m_mutex);
    // After Abandon the record is destroyed here instead of being queued.
    if (m_abandoned) return;
    m_records.push_back(std::move(record));
  }
  m_changed.notify_all();
}

void CLectureVideoQueue::AddMissing(int count) {
  if (count <= 0) return;
  {
    std::lock_guard lock(m_mutex);
    if (m_abandoned) return;
    // Missing frames are folded into the newest record's repeat count while it can still grow,
    // because Pop leaves the last record in the list until another follows it.
    if (!m_records.empty()) {
      m_records.back()->m_repeatCount += count;
      return;
    }
    LectureRecordPtr gap = NewLectureRecord(m_live);
    gap->m_tag = kGap;
    // The gap itself writes one placeholder, so it carries count - 1 repeats; for example, count 3
    // gives the gap plus 2 repeats, which is 3 chunks.
    gap->m_repeatCount = count - 1;
    m_records.push_back(std::move(gap));
  }
  m_changed.notify_all();
}

void CLectureVideoQueue::End() {
  {
    std::lock_guard lock(m_mutex);
    m_ended = true;
  }
  m_changed.notify_all();
}

void CLectureVideoQueue::Abandon() {
  // The records are destroyed outside the lock, after the swap.
  std::deque<LectureRecordPtr> gone;
  {
    std::lock_guard lock(m_mutex);
    m_abandoned = true;
    gone.swap(m_records);
  }
  m_changed.notify_all();
}

bool CLectureVideoQueue::WaitFirst() {
  std::unique_lock lock(m_mutex);
  m_changed.wait(lock, [&] { return m_ended || !m_records.empty(); });
  // Returns false only when the producer ended without pushing anything.
  return !m_records.empty();
}

LectureRecordPtr CLectureVideoQueue::Pop() {
  std::unique_lock lock(m_mutex);
  // Two records are required so that the front record's repeat count is final; after End, the last
  // record is taken alone, and an empty list returns null.
  m_changed.wait(lock, [&] { return m_ended || m_records.size() >= 2; });
  if (m_records.empty()) return nullptr;
  LectureRecordPtr record = std::move(m_records.front());
  m_records.pop_front();
  return record;
}

std::size_t CLectureVideoQueue::Size() const {
  std::lock_guard lock(m_mutex);
  return m_records.size();
}
