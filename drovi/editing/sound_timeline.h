#pragma once
// The sound of a job's output as one line of PCM: clips' sounds (each a
// stretch of a clip in its recorded time) and silences, one after another,
// and its encoding into one continuous AC-3 stream in independent runs.
//
// A run is 16 blocks of 250 ms, exactly 125 AC-3 frames, so runs start on
// frame boundaries. Each run is encoded by an aligned encoder of its own,
// given the sound just before the run and just after it, so its frames are
// the ones one encoder running through the whole line would make: runs can
// be encoded on several threads at once and simply follow one another. The
// line's first sample is heard at the stream's start, and the last run ends
// on a whole frame, silence after the line's last sample.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "drovi/editing/clip_sound_decoder.h"

struct SoundSegment {
  std::shared_ptr<const ClipSoundSource> clip;  // none: silence
  int64_t first = 0;                            // the clip's first sample used
  int64_t samples = 0;                          // stereo samples
};

// Samples of a run: 16 blocks.
inline constexpr int64_t kSoundRunSamples = 16 * 12000;
// Samples of the line before a run that its encoder takes in ahead of it,
// and after it that complete its last frame's transform overlap.
inline constexpr int64_t kSoundRunLeadSamples = 1280;
inline constexpr int64_t kSoundRunTailSamples = 256;

class CSoundTimeline {
 public:
  void AddClip(std::shared_ptr<const ClipSoundSource> clip, int64_t first, int64_t samples);
  void AddSilence(int64_t samples);
  int64_t Samples() const { return m_samples; }
  const std::vector<SoundSegment>& Segments() const { return m_segments; }

 private:
  std::vector<SoundSegment> m_segments;
  int64_t m_samples = 0;
};

// The line's interleaved stereo samples from sample from on (silence past
// its end). False with the reason in failure when a clip's sound could not
// be read.
bool ReadSoundTimeline(const CSoundTimeline& timeline, int64_t from, std::span<int16_t> out, std::string& failure);

// The AC-3 bytes of run index (one byte a sample; the last run ends on the
// whole frame that holds the line's last sample). Empty bytes with the reason in failure when a clip's sound
// could not be read or the encoder failed.
struct EncodedSoundRun {
  std::vector<uint8_t> bytes;
  std::string failure;
};
EncodedSoundRun EncodeSoundRun(const CSoundTimeline& timeline, int64_t index);
