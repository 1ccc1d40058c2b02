#pragma once
// How a recording lays its chunks down: one sound chunk per 250 ms block,
// then the frames of that quarter second. A movie recording writes the whole
// part of a running frame budget (frames a second × 0.25 added per block, one
// taken per frame written: 6, 6, 6, 7 at 25 frames a second); a camera
// recording writes the frames compressed since the previous block. The
// recording ends at its sound-block limit: the duration in blocks less three,
// less the blocks skipped before the start position.
#include <cstdint>

#include "media/avi_frame_rate.h"

class CMovieComposerBlockLimit {
 public:
  // One hour until a duration is given.
  CMovieComposerBlockLimit() { SetDuration(3600000); }

  // The movie's length in ms; the limit is (length - skipped) / 250 rounded up.
  void SetDuration(std::int64_t ms);
  // The recording starts ms further into the movie (added up).
  void SkipStart(std::int64_t ms);
  std::int64_t Limit() const { return m_limit; }
  // True once blocksWritten reaches the limit; a limit of 0 or less ends
  // after the first block.
  bool IsLastBlock(std::int64_t blocksWritten) const { return blocksWritten >= m_limit; }

 private:
  void Recompute();

  std::int64_t m_durationMs = 0;
  std::int64_t m_skippedMs = 0;
  std::int64_t m_limit = 0;
};

class CMovieComposerInterleave {
 public:
  CMovieComposerInterleave(bool cameraMode, double framesPerBlock);

  // The frames to write after the sound chunk just written: the budget's
  // whole part (movie) or the frames compressed since the last block
  // (camera, the caller's count).
  int FramesForBlock(int cameraFramesSinceBlock) const;
  void FrameWritten() { m_budget -= 1.0; }
  // After the block's frames: the budget gains one block's frames.
  void EndBlock() { m_budget += m_framesPerBlock; }

 private:
  bool m_cameraMode;
  double m_framesPerBlock;
  double m_budget;
};

// The timing a camera recording is retimed to: r = frames / (blocks × 0.25)
// × 1000 frames per 1000 seconds, period 10^9 / r. Nothing (period 0) when no
// block or no frame was written.
AviFrameRate CameraRecordingFrameRate(std::uint64_t frames, std::uint64_t blocks);
