#pragma once
// The counts a job reads a clip by: sound blocks, frames, rates and the chunk
// quota, from what the movie's index and headers hold.
#include <cstdint>

struct ClipReadStatistics {
  int soundBlocks = 0;        // "01wb" entries, the last one too
  int frames = 0;             // the frames the blocks span, or every "00dc" entry without sound
  uint32_t framePeriodUs = 0;  // avih dwMicroSecPerFrame
  int framesPerSecond = 0;    // (int)(1 / (period x 0.000001))
  float framesPerBlock = 0;   // video strh dwRate x 0.00025
  int chunksToRead = 0;       // sound blocks + frames; every index entry without sound
  int chunksRead = 0;
  uint32_t streamRate = 0;    // video strh dwRate (frames a second x 1000, over 1001)
};

// (int)(1 / (period x 0.000001)); 0 for a period of 0.
int IntegerFramesPerSecond(uint32_t microSecPerFrame);
// rate x 0.00025 in single precision (rate = frames a second x 1000).
float FramesPerSoundBlock(uint32_t rate);

// The frames a run of sound blocks spans: a 250 ms block spans 249.9 ms of
// video at the stream rate (frames a second x 1000), rounded; the constants
// are single precision.
int FramesForBlocks(int blocks, uint32_t rate);

// soundBlocks and framesFromBlocks as the reader counts them; videoEntries
// and indexEntries from its index. A movie without sound blocks reads all of
// its index, so every video entry is read.
ClipReadStatistics ComputeClipReadStatistics(int soundBlocks, int framesFromBlocks, int videoEntries,
                                             int indexEntries, uint32_t microSecPerFrame, uint32_t rate);
