/*
 * Keeps a job's progress under one mutex: the job thread sets it and readers take snapshots. Every
 * setter but SetTotal ends in PublishLocked, which sends a copy to the callback at most once an
 * interval unless forced. DibToImage turns the bottom-up blue-green-red picture into a top-down
 * RGB QImage.
 */
#include "drovi/editing/job_progress.h"

#include <utility>

#include "drovi/editing/dib_picture.h"

CJobProgress::CJobProgress(PublishCallback publish, std::chrono::milliseconds interval)
    : m_publish(std::move(publish)), m_interval(interval) {}

void CJobProgress::SetMessage(std::string message) {
  std::unique_lock lock(m_mutex);
  // The same message again publishes nothing.
  if (m_state.message == message) return;
  m_state.message = std::move(message);
  // A new message shows at once: it names what the job does now.
  PublishLocked(lock, true);
}

void CJobProgress::SetTotal(int total) {
  std::unique_lock lock(m_mutex);
  // The total is not published here; it goes out with the next publish.
  m_state.total = total;
}

void CJobProgress::SetDone(int done) {
  std::unique_lock lock(m_mutex);
  m_state.done = done;
  PublishLocked(lock, false);
}

void CJobProgress::Advance(int chunks) {
  std::unique_lock lock(m_mutex);
  m_state.done += chunks;
  PublishLocked(lock, false);
}

bool CJobProgress::WantsFrame() const {
  std::lock_guard lock(m_mutex);
  // Before the first frame a picture is always wanted.
  return !m_framePublished || Clock::now() - m_lastFrame >= m_interval;
}

void CJobProgress::PublishFrame(std::span<const uint8_t> picture, int width, int height) {
  // Converting before taking the lock keeps the per-pixel copy out of the mutex; a picture with
  // too few bytes is dropped.
  QImage frame = DibToImage(picture, width, height);
  if (frame.isNull()) return;
  std::unique_lock lock(m_mutex);
  m_state.frame = std::move(frame);
  m_lastFrame = Clock::now();
  m_framePublished = true;
  ++m_framesPublished;
  PublishLocked(lock, false);
}

void CJobProgress::Flush() {
  std::unique_lock lock(m_mutex);
  PublishLocked(lock, true);
}

JobProgressSnapshot CJobProgress::Snapshot() const {
  std::lock_guard lock(m_mutex);
  return m_state;
}

int CJobProgress::Done() const {
  std::lock_guard lock(m_mutex);
  return m_state.done;
}

int CJobProgress::FramesPublished() const {
  std::lock_guard lock(m_mutex);
  return m_framesPublished;
}

void CJobProgress::PublishLocked(std::unique_lock<std::mutex>& lock, bool force) {
  const Clock::time_point now = Clock::now();
  // With a 40 ms interval, a SetDone 10 ms after the last publish only stores the count, and it is
  // shown with the next publish.
  if (!force && now - m_lastPublish < m_interval) return;
  // The time is recorded even without a callback, so the interval still paces the calls.
  m_lastPublish = now;
  if (!m_publish) return;
  // The callback runs outside the lock with a copy (the picture is shared,
  // not copied).
  JobProgressSnapshot snapshot = m_state;
  // Unlocking first lets a callback that calls Snapshot or takes time proceed without blocking the
  // setters. The unique_lock stays unlocked, so its destructor does not unlock again.
  lock.unlock();
  m_publish(snapshot);
}

QImage DibToImage(std::span<const uint8_t> picture, int width, int height) {
  const ConstDibPicture view = ViewDibPicture(picture, width, height);
  // The view is empty when a side is not positive or the bytes are too few, giving a null image.
  if (view.bits == nullptr) return {};
  QImage image(width, height, QImage::Format_RGB888);
  for (int y = 0; y < height; ++y) {
    const uint8_t* from = view.Row(y);
    uint8_t* to = image.scanLine(y);
    for (int x = 0; x < width; ++x) {
      // Blue and red swap places; view.Row(y) counts from the top, so image row 0 is the picture's
      // top row.
      to[3 * x] = from[3 * x + 2];
      to[3 * x + 1] = from[3 * x + 1];
      to[3 * x + 2] = from[3 * x];
    }
  }
  return image;
}
