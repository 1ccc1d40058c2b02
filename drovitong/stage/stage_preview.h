#pragma once
// The preview of a document on the stage, without widgets: one std::thread
// composes slot after slot (the same CStageComposer as the stage, movies
// decoding sequentially), starts the sound of each object the first time it
// is placed, publishes the frame and sleeps on the clock to the slot's
// deadline, start + n × 1000 ÷ fps, so composition time is absorbed and a
// stop ends the wait at once. The window never meets the worker's buffers:
// it copies the last published frame under a lock, on its own thread.
//
// The slots and objects must stay unchanged while the preview runs: the
// view refuses every edit until Stop returned or the host heard
// PreviewEnded.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

#include "drovitong/compose/stage_composition.h"
#include "drovitong/timeline/time_slot.h"
#include "platform/clock.h"

class IStagePreviewHost {
 public:
  virtual ~IStagePreviewHost() = default;
  // On the worker: start the object's preview sound.
  virtual void StartObjectSound(CTimelineObject& object) = 0;
  // On the worker: a new frame is published (ask the UI thread to paint).
  virtual void FramePublished() = 0;
  // On the worker, last: the preview ended, by itself or stopped.
  virtual void PreviewEnded(bool ranToEnd) = 0;
};

struct StagePreviewRequest {
  const CSlotChain* chain = nullptr;
  std::int32_t firstSlot = 1;
  int width = 0;
  int height = 0;
  double framesPerSecond = 25;
  // Every object of the document: prepared before the start, their sound
  // stopped at the end.
  std::vector<CTimelineObject*> objects;
  // The document time (quarter seconds) every object seeks its sound to.
  int soundTime = 0;
};

class CStagePreview {
 public:
  CStagePreview(IStagePreviewHost& host, IClock& clock = SteadyClock()) : m_host(host), m_clock(clock) {}
  ~CStagePreview() { Stop(); }
  CStagePreview(const CStagePreview&) = delete;
  CStagePreview& operator=(const CStagePreview&) = delete;

  // Prepares every object (sound sought, flags cleared, volume 16, first
  // frame) and starts the worker. False when already running or the
  // request is not usable.
  bool Start(StagePreviewRequest request);
  // Ends the preview and joins the worker; the host's PreviewEnded has run
  // when it returns. Safe when not running.
  void Stop();
  bool IsRunning() const { return m_running.load(); }

  // The last published frame and its slot number; false before the first.
  bool CopyLatestFrame(std::vector<std::uint8_t>& pixels, std::int32_t& slot) const;

 private:
  void Run(std::stop_token stop);

  IStagePreviewHost& m_host;
  IClock& m_clock;
  StagePreviewRequest m_request;
  std::atomic<bool> m_running{false};
  std::jthread m_worker;
  mutable std::mutex m_frameMutex;
  std::vector<std::uint8_t> m_latest;  // under m_frameMutex
  std::int32_t m_latestSlot = 0;       // under m_frameMutex
};
