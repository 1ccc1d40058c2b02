#pragma once
// One open capture device and the thread that reads it. The device is opened
// through libavdevice without blocking: a V4L2 node as the video4linux2 input
// with video_size and input_format, a lavfi camera as its filter graph. The
// reader hands every whole frame (exactly format.FrameBytes() bytes, the
// device's own top-down rows) to the sink on the reader's thread, waits on
// the stop request whenever the device has nothing yet, and paces a lavfi
// camera by its time stamps on the steady clock. A device that fails or goes
// away ends the reader quietly (Lost()).
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <stop_token>
#include <thread>

#include "platform/capture_device.h"
#include "platform/media_types.h"

struct AVFormatContext;
struct AVPacket;

class CCaptureInput {
 public:
  enum class EOpenError {
    kNone,
    kGone,         // the node is not there (any more)
    kDenied,       // no permission, busy, or refused by the driver
    kWrongFormat,  // the device gives another size or layout than asked
  };

  CCaptureInput() = default;
  ~CCaptureInput();
  CCaptureInput(const CCaptureInput&) = delete;
  CCaptureInput& operator=(const CCaptureInput&) = delete;

  // Stops what runs, opens the device at the format and starts the reader.
  // False, with the reason, when the device cannot be opened so.
  bool Start(const CaptureDeviceInfo& device, const CaptureFrameFormat& format, IMediaSink* sink,
             EOpenError* error = nullptr);
  // Ends the reader, joins it and closes the device; returns promptly however
  // slowly the device delivers. The sink is never called once Stop returned.
  void Stop();

  bool IsOpen() const { return m_format != nullptr; }
  // The reader ended by itself: the device failed, went away or ran out.
  bool Lost() const { return m_lost.load(); }
  std::uint64_t FramesRead() const { return m_framesRead.load(); }

 private:
  void Read(std::stop_token stop);
  // Waits until the time or the stop request; false when stopped.
  bool WaitUntil(std::chrono::steady_clock::time_point when, std::stop_token stop);

  AVFormatContext* m_format = nullptr;
  AVPacket* m_packet = nullptr;
  IMediaSink* m_sink = nullptr;
  size_t m_frameBytes = 0;
  bool m_paced = false;
  std::atomic<bool> m_lost{false};
  std::atomic<std::uint64_t> m_framesRead{0};
  std::mutex m_waitMutex;
  std::condition_variable_any m_wake;  // never notified: waits end on time or stop
  std::jthread m_reader;
};
