#pragma once
// The sound of a recording, block by block on the audio thread: echo (the
// block blended with the previous result, 0.7 own and 0.3 previous), the
// microphone level, then the music: every 16-bit sample becomes s / 2 + m / 2,
// both halves truncated toward zero.
#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

class CFrameRecord;

class CMovieComposerSoundMixer {
 public:
  static constexpr float kEchoRatio = 0.3f;

  CMovieComposerSoundMixer();

  void SetEcho(bool on) { m_echo = on; }
  bool Echo() const { return m_echo; }
  void SetMicLevel(int level);
  int MicLevel() const { return m_micLevel; }

  // The echo starts again from silence.
  void Reset();

  // Echo, level and (when given) music, in place on block.
  void Mix(CFrameRecord& block, const CFrameRecord* music);

  // s / 2 + m / 2 over the samples both hold.
  static void MixMusicHalves(std::span<std::int16_t> sound, std::span<const std::int16_t> music);

 private:
  std::atomic<bool> m_echo{false};
  std::atomic<int> m_micLevel;
  std::vector<std::int16_t> m_previous;  // the last result, the echo's source
};

// The pending block offset of a recording: positive, that many silent blocks
// go before the next sound block; negative, that many incoming blocks are
// dropped. Safe from any thread.
class CMovieComposerSoundOffset {
 public:
  void Set(int blocks) { m_pending = blocks; }
  int Pending() const { return m_pending; }
  // For one incoming block: -1 when it is to be dropped (the offset moves one
  // towards 0), else the silent blocks to queue before it (the offset becomes 0).
  int Take();

 private:
  std::atomic<int> m_pending{0};
};
