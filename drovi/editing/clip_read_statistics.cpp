/*
 * Derives a clip's read counts from its header timing and index. With sound blocks the chunk quota
 * is the blocks plus the frames they span; without them it is every index entry.
 */
#include "drovi/editing/clip_read_statistics.h"

int IntegerFramesPerSecond(uint32_t microSecPerFrame) {
  if (microSecPerFrame == 0) return 0;
  // E.g. 33367 µs per frame: 1 / 0.033367 ≈ 29.97, truncated to 29.
  return static_cast<int>(1.0 / (microSecPerFrame * 0.000001));
}

float FramesPerSoundBlock(uint32_t rate) { return static_cast<float>(rate) * 0.00025f; }

int FramesForBlocks(int blocks, uint32_t rate) {
  // E.g. 4 blocks at rate 29970: 4 x 249.9 x 0.001 x 29.97 ≈ 29.96, plus 0.5 is 30.46, giving 30.
  const double frames =
      blocks * static_cast<double>(249.9f) * static_cast<double>(0.001f) * (rate * static_cast<double>(0.001f)) + 0.5;
  return static_cast<int>(frames);
}

ClipReadStatistics ComputeClipReadStatistics(int soundBlocks, int framesFromBlocks, int videoEntries,
                                             int indexEntries, uint32_t microSecPerFrame, uint32_t rate) {
  ClipReadStatistics statistics;
  statistics.framePeriodUs = microSecPerFrame;
  statistics.framesPerSecond = IntegerFramesPerSecond(microSecPerFrame);
  statistics.framesPerBlock = FramesPerSoundBlock(rate);
  statistics.streamRate = rate;
  if (soundBlocks > 0) {
    statistics.soundBlocks = soundBlocks;
    statistics.frames = framesFromBlocks;
    statistics.chunksToRead = soundBlocks + framesFromBlocks;
  } else {
    statistics.frames = videoEntries;
    statistics.chunksToRead = indexEntries;
  }
  return statistics;
}
