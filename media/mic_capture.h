#pragma once
// The microphone: records the default sound input continuously, cuts it into
// PCM blocks of 250 ms (kPcmBlockBytes) and hands each finished block, on the
// capture thread, to the lecture engine when its routing is on, else to the
// movie composer when its routing is on, else drops it. Block n has the time
// n × 250 ms, counted from the open or the last ResetClock.
//
// Consumers and routing flags change under the lock that every delivery
// holds: once Detach (or a routing or consumer change) has returned, a
// consumer that lost its routing is never called again.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "media/movie_composer_input.h"
#include "platform/wave_in.h"

// The lecture engine's side: receives microphone blocks. Called on the capture
// thread: copy what you keep and return quickly. (The movie composer takes
// them through IMovieComposerInput::OnAudioBlock.)
class IMicBlockConsumer {
 public:
  virtual ~IMicBlockConsumer() = default;
  // size is always kPcmBlockBytes.
  virtual void OnMicBlock(std::uint32_t timeMs, const std::uint8_t* data, std::uint32_t size) = 0;
};

class CMicCapture {
 public:
  CMicCapture();
  virtual ~CMicCapture();
  CMicCapture(const CMicCapture&) = delete;
  CMicCapture& operator=(const CMicCapture&) = delete;

  // Opens the default input device and starts recording; the block counter
  // starts at 0. False (with LastError) when no device can be opened.
  bool Open();
  // Stops recording; no consumer is called once Close has returned.
  void Close();
  bool IsOpen() const { return m_waveIn.IsOpen(); }
  const std::string& LastError() const { return m_waveIn.LastError(); }

  // The next block gets time 0.
  void ResetClock();
  // Both routing flags off; blocks keep coming and are dropped, the counter
  // keeps counting. Safe from within a consumer's call.
  void Detach();

  // A consumer sets its pointer, then its routing flag; it clears the flag
  // (Detach) before it goes away.
  void SetLectureEngine(IMicBlockConsumer* engine);
  void SetLectureRouting(bool on);
  void SetComposer(IMovieComposerInput* composer);
  void SetComposerRouting(bool on);
  bool LectureRouting() const;
  bool ComposerRouting() const;

  // Blocks finished since the open or the last ResetClock.
  std::uint32_t BlockCounter() const { return m_blockCounter.load(); }

  // The wave-input callback: recorded bytes in pieces of any size.
  void OnWaveIn(std::span<const std::uint8_t> data);

 private:
  void DeliverBlock();

  // Held by every delivery and by every change of the routing.
  mutable std::recursive_mutex m_mutex;
  IMicBlockConsumer* m_lectureEngine = nullptr;
  IMovieComposerInput* m_composer = nullptr;
  bool m_lectureRouting = false;
  bool m_composerRouting = false;
  std::vector<std::uint8_t> m_block;  // the block being filled
  std::size_t m_filled = 0;
  std::atomic<std::uint32_t> m_blockCounter{0};
  CWaveIn m_waveIn;
};
