#pragma once
// The recording page's stall check: on every 300 ms tick it compares the
// composer's written block count with the last one seen. 21 ticks in a row
// without a new block (about 6.3 s) mean the recording has stalled and is to
// be stopped; a new count starts the counting afresh.
#include <cstdint>

class CRecordingStallCheck {
 public:
  static constexpr int kStallTicks = 21;

  void Reset() {
    m_lastBlocks = 0;
    m_stalledTicks = 0;
  }
  // True when this tick makes it a stall.
  bool Tick(std::int64_t blocksWritten) {
    if (blocksWritten != m_lastBlocks) {
      m_lastBlocks = blocksWritten;
      m_stalledTicks = 0;
      return false;
    }
    return ++m_stalledTicks >= kStallTicks;
  }
  int StalledTicks() const { return m_stalledTicks; }

 private:
  std::int64_t m_lastBlocks = 0;
  int m_stalledTicks = 0;
};
