#include "drovi/editing/convert_plan.h"

#include <algorithm>

CutSection ComputeCutSection(double startSeconds, double endSeconds, uint32_t microSecPerFrame) {
  CutSection section;
  section.firstBlock = static_cast<int>(startSeconds * 4 * 1.001);
  section.lastBlock = static_cast<int>(endSeconds * 4 * 1.001);
  if (microSecPerFrame == 0) return section;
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
      if (frames++ == section.firstFrame) firstFrameAt = position;
    } else if (entry.chunkId == kAviAudioChunkId) {
      if (blocks++ == section.firstBlock) firstBlockAt = position;
    }
    if (firstFrameAt < entries && firstBlockAt < entries) break;
  }
  const int limit = std::min({firstBlockAt, firstFrameAt, entries - 1});
  for (int position = limit; position >= 0; --position) {
    const AviIndexEntry& entry = index[static_cast<size_t>(position)];
    if (entry.chunkId == kAviVideoChunkId && entry.flags == kAviIndexKeyFrame) return position;
  }
  return 0;
}
