#pragma once
// The sound of a movie that has none. It stands between the movie player and
// the composer: every frame passes through, and before a frame that reaches a
// new quarter second of the movie's time (counted from the first frame) a
// silent 48000-byte block goes to the composer's sound input. So a silent
// movie's frames are paced by sound blocks and written like any other, one
// block and its quarter second's frames at a time.
//
// Called on the player's video thread; the target may be changed from the UI
// thread (a call in flight still reaches the old target).
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "media/movie_composer_input.h"

class CMovieSilentSound : public IMovieComposerInput {
 public:
  static constexpr std::uint32_t kBlockMs = 250;

  explicit CMovieSilentSound(IMovieComposerInput* target = nullptr);

  void SetTarget(IMovieComposerInput* target) { m_target = target; }
  IMovieComposerInput* Target() const { return m_target; }

  int OnVideoFrame(std::uint32_t timeMs, const std::uint8_t* frame, std::uint32_t size) override;
  int OnAudioBlock(std::uint32_t timeMs, const std::uint8_t* block, std::uint32_t size) override;
  int OnMusicBlock(std::uint32_t timeMs, const std::uint8_t* block, std::uint32_t size) override;
  void OnEndOfStream() override;

  // Silent blocks delivered so far.
  std::int64_t BlocksDelivered() const { return m_blocks; }

 private:
  std::atomic<IMovieComposerInput*> m_target;
  std::mutex m_mutex;  // the block clock
  bool m_started = false;
  std::uint32_t m_firstMs = 0;
  std::atomic<std::int64_t> m_blocks{0};
  const std::vector<std::uint8_t> m_silence;
};
