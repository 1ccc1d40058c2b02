/*
 * Runs a frame sequence on a std::jthread worker. Start stops any earlier run and launches Run,
 * which sleeps on the injected clock to each frame's deadline, stores the frame under the mutex,
 * then counts and reports it. Stop and the destructor request stop and join, so the worker never
 * outlives the object it uses.
 */
#include "drovitong/panels/sequence_player.h"

#include <utility>

CSequencePlayer::CSequencePlayer(IClock& clock) : m_clock(clock) {}

CSequencePlayer::~CSequencePlayer() { Stop(); }

std::int64_t CSequencePlayer::DeadlineMs(int frame, int fps) {
  // The cast to int64 comes before the multiply, so frame × 1000 cannot overflow int; frame 3 at
  // 24 fps is 3000 ÷ 24 = 125 ms.
  return fps > 0 ? static_cast<std::int64_t>(frame) * 1000 / fps : 0;
}

bool CSequencePlayer::Start(int frameCount, int fps, FrameSource source, std::function<void()> published) {
  Stop();
  // Stop runs before the argument check, so even a refused Start ends a running sequence.
  if (fps <= 0 || frameCount <= 0 || !source) return false;
  m_published = 0;
  m_running = true;
  m_worker = std::jthread([this, frameCount, fps, source = std::move(source),
                           published = std::move(published)](std::stop_token stop) mutable {
    Run(stop, frameCount, fps, std::move(source), std::move(published));
  });
  return true;
}

void CSequencePlayer::Stop() {
  if (m_worker.joinable()) {
    m_worker.request_stop();
    m_worker.join();
  }
  m_running = false;
}

QImage CSequencePlayer::LatestFrame() const {
  std::lock_guard lock(m_frameMutex);
  return m_latest;
}

void CSequencePlayer::Run(std::stop_token stop, int frameCount, int fps, FrameSource source,
                          std::function<void()> published) {
  const std::int64_t start = m_clock.NowMs();
  for (int frame = 0; frame < frameCount && !stop.stop_requested(); ++frame) {
    // Deadlines count from the one start reading, so lateness never accumulates; a late frame gets
    // a wait of 0 or less and is published at once.
    const std::int64_t wait = start + DeadlineMs(frame, fps) - m_clock.NowMs();
    if (wait > 0) m_clock.SleepMs(wait, stop);
    // Checked again after the sleep, so a stop requested during the wait publishes no further
    // frame.
    if (stop.stop_requested()) break;
    QImage picture = source(frame);
    {
      // The frame is built outside the lock, so LatestFrame blocks only for the move.
      std::lock_guard lock(m_frameMutex);
      m_latest = std::move(picture);
    }
    ++m_published;
    if (published) published();
  }
  m_running = false;
}
