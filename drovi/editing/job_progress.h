#pragma once
// What a running job shows: its message, chunks done out of the total and
// its latest output picture. The job's thread publishes; a snapshot goes to
// the publish callback (which the page turns into a call on the UI thread)
// at most once a frame interval, plus once at the end (Flush), so the UI
// thread never queues more than about 25 repaints a second however fast the
// job runs.
#include <QImage>

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>

struct JobProgressSnapshot {
  std::string message;
  int done = 0;
  int total = 0;
  QImage frame;  // the latest picture (a copy, top row first); null before the first
};

class CJobProgress {
 public:
  using PublishCallback = std::function<void(const JobProgressSnapshot& snapshot)>;
  static constexpr std::chrono::milliseconds kDefaultInterval{40};

  explicit CJobProgress(PublishCallback publish = {}, std::chrono::milliseconds interval = kDefaultInterval);

  void SetMessage(std::string message);
  void SetTotal(int total);
  void SetDone(int done);
  void Advance(int chunks = 1);
  // True when a picture published now would be shown: a frame interval has
  // passed since the last one. A job that decodes only to show asks first.
  bool WantsFrame() const;
  // Copies a 24-bit bottom-up picture (rows of DibStride(width, 24) bytes);
  // it goes out with the next snapshot.
  void PublishFrame(std::span<const uint8_t> picture, int width, int height);
  // Publishes what is there now, whether or not an interval has passed.
  void Flush();

  JobProgressSnapshot Snapshot() const;
  int Done() const;
  // Pictures taken by PublishFrame.
  int FramesPublished() const;

 private:
  using Clock = std::chrono::steady_clock;
  // Publishes when forced or an interval has passed since the last publish.
  void PublishLocked(std::unique_lock<std::mutex>& lock, bool force);

  PublishCallback m_publish;
  const std::chrono::milliseconds m_interval;
  mutable std::mutex m_mutex;
  JobProgressSnapshot m_state;
  Clock::time_point m_lastPublish{};
  Clock::time_point m_lastFrame{};
  bool m_framePublished = false;
  int m_framesPublished = 0;
};

// A 24-bit bottom-up DIB as a top-down QImage of its own.
QImage DibToImage(std::span<const uint8_t> picture, int width, int height);
