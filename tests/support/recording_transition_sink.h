#pragma once
// A transition sink for tests: records the order of frames ('v') and silent
// blocks ('a'), keeps the frames when asked, and fails on request.
#include <cstdint>
#include <string>
#include <vector>

#include "drovi/editing/transition_sink.h"

class CRecordingTransitionSink : public ITransitionSink {
 public:
  explicit CRecordingTransitionSink(bool keepFrames = false) : m_keepFrames(keepFrames) {}

  bool WriteVideoFrame(const uint8_t* frame, uint32_t size) override {
    if (Failing()) return false;
    m_pattern += 'v';
    m_frameSize = size;
    if (m_keepFrames) m_frames.emplace_back(frame, frame + size);
    return true;
  }
  bool WriteSilence() override {
    if (Failing()) return false;
    m_pattern += 'a';
    return true;
  }

  // Every write after the first calls calls fails.
  void FailAfter(size_t calls) { m_failAfter = calls; }

  const std::string& Pattern() const { return m_pattern; }
  int Frames() const { return Count('v'); }
  int Blocks() const { return Count('a'); }
  uint32_t FrameSize() const { return m_frameSize; }
  const std::vector<std::vector<uint8_t>>& KeptFrames() const { return m_frames; }
  // Frames after each silent block (frames before the first block, if any,
  // are not counted).
  std::vector<int> FramesPerBlock() const {
    std::vector<int> counts;
    for (const char c : m_pattern) {
      if (c == 'a') {
        counts.push_back(0);
      } else if (!counts.empty()) {
        ++counts.back();
      }
    }
    return counts;
  }

 private:
  bool Failing() { return m_calls++ >= m_failAfter; }
  int Count(char c) const {
    int n = 0;
    for (const char k : m_pattern) n += k == c;
    return n;
  }

  bool m_keepFrames;
  std::string m_pattern;
  uint32_t m_frameSize = 0;
  std::vector<std::vector<uint8_t>> m_frames;
  size_t m_calls = 0;
  size_t m_failAfter = SIZE_MAX;
};
