#pragma once
// The arithmetic of a conversion: the options it runs with (from the cut /
// resize dialog), the section of frames and sound blocks a cut keeps, and the
// index entry a cut starts reading at.
#include <cstdint>
#include <span>
#include <string>

#include "media/avi_index_entry.h"

struct ConvertOptions {
  bool resize = true;  // scale the frames to width x height
  bool cut = false;    // keep only the section from startSeconds to endSeconds
  double startSeconds = 0;
  double endSeconds = 0;
  int width = 0;  // the output size (multiples of 4 from the dialog)
  int height = 0;
  std::string outputPath;
};

// The section of a cut: sound blocks and frames counted from 0, both ends
// kept.
struct CutSection {
  int firstBlock = 0;
  int lastBlock = 0;
  int firstFrame = 0;
  int lastFrame = 0;

  bool operator==(const CutSection&) const = default;
};

// Blocks (int)(s x 4 x 1.001); frames (int)(f x s) with f = 1 / (period x
// 0.000001), not truncated.
CutSection ComputeCutSection(double startSeconds, double endSeconds, uint32_t microSecPerFrame);

// Where a cut starts reading: the last video key entry ("00dc", flags 0x10)
// at or before both the entry of the section's first sound block and the
// entry of its first frame, so every kept frame decodes from a key frame and
// no kept block is passed. 0 (the first entry) when there is none; a section
// past the index's end counts from the end.
int CutStartEntry(std::span<const AviIndexEntry> index, const CutSection& section);

// The stretch of a clip's sound a conversion keeps, in 48000 Hz samples of
// the clip's recorded time.
struct SoundSpan {
  int64_t first = 0;
  int64_t samples = 0;

  bool operator==(const SoundSpan&) const = default;
};

// The sound under frames firstFrame .. lastFrame of a stream at rate (frames
// a second x 1000 over 1001; each frame lasts 1001 / rate s), within the
// clip's soundSamples: the picture and the sound of a cut start and end
// together.
SoundSpan CutSoundSpan(int firstFrame, int lastFrame, uint32_t rate, int64_t soundSamples);
