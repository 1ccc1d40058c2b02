/*
 * Turns a cut's start and end times into counts of sound blocks and frames, finds the index entry
 * a cut must start reading at, and maps a range of kept frames onto sound samples.
 * ComputeCutSection's first block and first frame feed CutStartEntry. CutSoundSpan works from
 * frame numbers alone. No state is shared.
 */
#include "drovi/editing/convert_plan.h"

#include <algorithm>
#include <cmath>

CutSection ComputeCutSection(double startSeconds, double endSeconds, uint32_t microSecPerFrame) {
  CutSection section;
  // Four blocks a second stretched by 1.001: 10 s gives (int)40.04 = 40.
  section.firstBlock = static_cast<int>(startSeconds * 4 * 1.001);
  section.lastBlock = static_cast<int>(endSeconds * 4 * 1.001);
  // A period of 0 leaves both frame numbers at 0 instead of dividing by zero.
  if (microSecPerFrame == 0) return section;
  // For example, 33367 us gives about 29.97 frames a second, so a start of 10 s is frame
  // (int)299.7 = 299.
  const double framesPerSecond = 1.0 / (microSecPerFrame * 0.000001);
  section.firstFrame = static_cast<int>(framesPerSecond * startSeconds);
  section.lastFrame = static_cast<int>(framesPerSecond * endSeconds);
  return section;
}

int CutStartEntry(std::span<const AviIndexEntry> index, const CutSection& section) {
  const int entries = static_cast<int>(index.size());
  int firstBlockAt = entries;
  int firstFrameAt = entries;
  int blocks = 0;
  int frames = 0;
  for (int position = 0; position < entries; ++position) {
    const AviIndexEntry& entry = index[static_cast<size_t>(position)];
    if (entry.chunkId == kAviVideoChunkId) {
      // The post-increment compares the count before this chunk, so the first chunk of each kind
      // is number 0.
      if (frames++ == section.firstFrame) firstFrameAt = position;
    } else if (entry.chunkId == kAviAudioChunkId) {
      if (blocks++ == section.firstBlock) firstBlockAt = position;
    }
    if (firstFrameAt < entries && firstBlockAt < entries) break;
  }
  // A position not found stays at entries; taking the minimum with entries - 1 keeps the backward
  // scan inside the index, and an empty index skips it.
  const int limit = std::min({firstBlockAt, firstFrameAt, entries - 1});
  for (int position = limit; position >= 0; --position) {
    const AviIndexEntry& entry = index[static_cast<size_t>(position)];
    if (entry.chunkId == kAviVideoChunkId && entry.flags == kAviIndexKeyFrame) return position;
  }
  return 0;
}

SoundSpan CutSoundSpan(int firstFrame, int lastFrame, uint32_t rate, int64_t soundSamples) {
  SoundSpan span;
  if (rate == 0 || lastFrame < firstFrame || soundSamples <= 0) return span;
  // Each frame lasts 1001 / rate s. At rate 30000 that is 1601.6 samples, so frames 10..19 give
  // first 16016, end 32032 and 16016 samples.
  const double samplesPerFrame = 48000.0 * 1001.0 / rate;
  span.first = std::min<int64_t>(std::llround(firstFrame * samplesPerFrame), soundSamples);
  const int64_t end = std::min<int64_t>(std::llround((lastFrame + 1) * samplesPerFrame), soundSamples);
  span.samples = std::max<int64_t>(end - span.first, 0);
  return span;
}
