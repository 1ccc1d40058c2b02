#pragma once
// The thread that shows a web movie's frames on time: from a starting video
// node it reads each frame, decodes it into the shown picture and waits on
// the clock until the next one is due (frame k at t0 + trunc(k × ms per
// frame)). When the indexed frames run out it asks whether to wait for more
// (a download still growing): if so it goes on from the next frame on a new
// time base, otherwise it says so and ends. Stop joins the thread, so a
// caller may then move the cursor.
#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

class CQmvNodeList;
class CQmvPicture;
class CQmvStreamFile;
class IClock;

struct QmvVideoClockEvents {
  std::function<void()> newPicture;
  std::function<void()> ranOut;
  // Waits until frame arrives; false when it never will (or on stop).
  std::function<bool(std::uint32_t frame, std::stop_token stop)> starved;
};

class CQmvVideoClock {
 public:
  CQmvVideoClock(const CQmvStreamFile& file, CQmvNodeList& video, CQmvPicture& picture, IClock& clock,
                 double msPerFrame, QmvVideoClockEvents events);
  ~CQmvVideoClock();
  CQmvVideoClock(const CQmvVideoClock&) = delete;
  CQmvVideoClock& operator=(const CQmvVideoClock&) = delete;

  void Start(std::uint32_t firstFrame);
  void Stop();
  // The frame number shown next.
  std::uint32_t NextFrame() const { return m_next.load(); }

 private:
  void Run(std::stop_token stop);

  const CQmvStreamFile& m_file;
  CQmvNodeList& m_video;
  CQmvPicture& m_picture;
  IClock& m_clock;
  const double m_msPerFrame;
  QmvVideoClockEvents m_events;
  std::atomic<std::uint32_t> m_next{1};
  std::vector<std::uint8_t> m_chunk;
  std::jthread m_thread;
};
