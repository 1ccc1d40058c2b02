#pragma once
// XviD that stops at one frame until the test lets it go: the job's thread is
// then surely in the middle of its work while the test looks at the page.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <utility>

#include "media/avi_codecs.h"

struct CompressorGate {
  std::mutex mutex;
  std::condition_variable changed;
  bool reached = false;
  bool open = false;

  // On the job's thread: marks the gate reached and waits (a minute at most)
  // until the test opens it.
  void Reach() {
    std::unique_lock lock(mutex);
    reached = true;
    changed.notify_all();
    changed.wait_for(lock, std::chrono::seconds(60), [this] { return open; });
  }
  void Open() {
    {
      std::lock_guard lock(mutex);
      open = true;
    }
    changed.notify_all();
  }
  bool Reached() {
    std::lock_guard lock(mutex);
    return reached;
  }
};

class CGatedCompressor : public IAviVideoCompressor {
 public:
  // Stops at the gate before compressing frame number `frames` (from 0).
  CGatedCompressor(std::shared_ptr<CompressorGate> gate, int frames)
      : m_real(InstalledAviCodecs().makeVideoCompressor()), m_gate(std::move(gate)), m_frames(frames) {}
  bool Open(const BitmapInfoHeader& input) override { return m_real->Open(input); }
  void SetFramePeriod(uint32_t period) override { m_real->SetFramePeriod(period); }
  BitmapInfoHeader OutputFormat() const override { return m_real->OutputFormat(); }
  uint32_t MaxCompressedSize() const override { return m_real->MaxCompressedSize(); }
  bool CompressFrame(std::span<const uint8_t> frame, std::span<uint8_t> output, uint32_t& size,
                     uint32_t& keyFlag) override {
    if (m_frames-- == 0) m_gate->Reach();
    return m_real->CompressFrame(frame, output, size, keyFlag);
  }
  void RestartSequence() override { m_real->RestartSequence(); }

 private:
  std::unique_ptr<IAviVideoCompressor> m_real;
  std::shared_ptr<CompressorGate> m_gate;
  int m_frames;
};
