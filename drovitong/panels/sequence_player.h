#pragma once
// Plays a sequence of frames at a rate on a worker: frame n is published at
// the deadline start + n × 1000 ÷ fps on the given clock (the worker sleeps
// to each deadline, never spins), and the published callback, called on the
// worker, only tells the UI that a new frame waits. The UI takes the latest
// frame and paints it. Stop ends a wait at once and joins the worker.
#include <QImage>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/clock.h"

class CSequencePlayer {
 public:
  // Frame n of the sequence; called on the worker.
  using FrameSource = std::function<QImage(int frame)>;

  explicit CSequencePlayer(IClock& clock);
  ~CSequencePlayer();
  CSequencePlayer(const CSequencePlayer&) = delete;
  CSequencePlayer& operator=(const CSequencePlayer&) = delete;

  // Starts from frame 0 (a running sequence is stopped first); false for a
  // rate of 0 or less or no frames.
  bool Start(int frameCount, int fps, FrameSource source, std::function<void()> published);
  void Stop();
  bool IsRunning() const { return m_running.load(); }

  QImage LatestFrame() const;
  int FramesPublished() const { return m_published.load(); }

  // When frame n is due, counted from the start.
  static std::int64_t DeadlineMs(int frame, int fps);

 private:
  void Run(std::stop_token stop, int frameCount, int fps, FrameSource source, std::function<void()> published);

  IClock& m_clock;
  mutable std::mutex m_frameMutex;
  QImage m_latest;
  std::atomic<int> m_published{0};
  std::atomic<bool> m_running{false};
  std::jthread m_worker;
};
