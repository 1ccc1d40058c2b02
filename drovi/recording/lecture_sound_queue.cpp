/*
 * A mutex-guarded first-in, first-out list of sound blocks: Push appends at the back, and TakeDue
 * hands out only the front block and only once it is due, so a later block never overtakes an
 * earlier one. Clear empties the list and Size reports its length.
 */
#include "drovi/recording/lecture_sound_queue.h"

#include <utility>

void CLectureSoundQueue::Push(LectureRecordPtr record) {
  std::lock_guard lock(m_mutex);
  m_records.push_back(std::move(record));
}

LectureRecordPtr CLectureSoundQueue::TakeDue(int micBlocks, int lag) {
  std::lock_guard lock(m_mutex);
  // A block is due when micBlocks >= m_blockNumber + lag; for example, with a front block number
  // of 4 and a lag of 2, micBlocks 5 gives null and 6 takes it.
  if (m_records.empty() || micBlocks < m_records.front()->m_blockNumber + lag) return nullptr;
  LectureRecordPtr record = std::move(m_records.front());
  m_records.pop_front();
  return record;
}

void CLectureSoundQueue::Clear() {
  // gone is declared before the lock, so the taken records are destroyed after the mutex is
  // released.
  std::deque<LectureRecordPtr> gone;
  std::lock_guard lock(m_mutex);
  gone.swap(m_records);
}

std::size_t CLectureSoundQueue::Size() const {
  std::lock_guard lock(m_mutex);
  return m_records.size();
}
