/*
 * Builds a line of sound segments and reads or encodes stretches of it. AddClip and AddSilence
 * extend the segment list and its running total. ReadSoundTimeline walks the segments to copy
 * samples from any position. EncodeSoundRun reads one run with the samples around it and feeds
 * them to a fresh AC-3 encoder.
 */
#include "drovi/editing/sound_timeline.h"

#include <algorithm>
#include <cstring>

#include "platform/ac3_encoder.h"
#include "platform/ac3_format.h"

void CSoundTimeline::AddClip(std::shared_ptr<const ClipSoundSource> clip, int64_t first, int64_t samples) {
  // Empty or negative stretches are dropped, so every segment holds at least one sample.
  if (samples <= 0) return;
  m_segments.push_back({std::move(clip), first, samples});
  m_samples += samples;
}

void CSoundTimeline::AddSilence(int64_t samples) {
  if (samples <= 0) return;
  // Silence that follows silence lengthens the last segment instead of adding one.
  if (!m_segments.empty() && !m_segments.back().clip) {
    m_segments.back().samples += samples;
  } else {
    m_segments.push_back({nullptr, 0, samples});
  }
  m_samples += samples;
}

bool ReadSoundTimeline(const CSoundTimeline& timeline, int64_t from, std::span<int16_t> out, std::string& failure) {
  // Zeroing first means silence segments and anything past the line need no writing.
  std::fill(out.begin(), out.end(), 0);
  int64_t start = 0;
  for (const SoundSegment& segment : timeline.Segments()) {
    const int64_t end = start + segment.samples;
    if (out.empty()) break;
    if (from < end) {
      // Counts are in stereo frames. With segments of 100 silence and 200 clip, reading from 150
      // skips the first and takes min(150, frames left in out) from the clip, starting 50 into its
      // stretch.
      const int64_t count = std::min<int64_t>(end - from, static_cast<int64_t>(out.size() / kAc3Channels));
      const std::span<int16_t> part = out.first(static_cast<size_t>(count) * kAc3Channels);
      if (segment.clip) {
        CClipSoundDecoder decoder;
        if (!decoder.Start(*segment.clip, segment.first + (from - start)) || !decoder.Read(part)) {
          failure = decoder.Failure();
          return false;
        }
      }
      from += count;
      out = out.subspan(part.size());
    }
    start = end;
  }
  return true;
}

EncodedSoundRun EncodeSoundRun(const CSoundTimeline& timeline, int64_t index) {
  EncodedSoundRun run;
  const int64_t begin = index * kSoundRunSamples;
  const int64_t end = std::min(begin + kSoundRunSamples, timeline.Samples());
  if (begin >= end) return run;
  // The sound around the run: before it for the encoder's lead-in, after it
  // (unless the run is the line's last) for its last frame's overlap.
  const int64_t lead = std::min(begin, kSoundRunLeadSamples);
  const int64_t tail = std::min(timeline.Samples() - end, kSoundRunTailSamples);
  std::vector<int16_t> pcm(static_cast<size_t>(lead + end - begin + tail) * kAc3Channels);
  if (!ReadSoundTimeline(timeline, begin - lead, pcm, run.failure)) return run;
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(pcm.data()), pcm.size() * sizeof(int16_t));
  const size_t leadBytes = static_cast<size_t>(lead) * kAc3PcmFrameBytes;
  const size_t runBytes = static_cast<size_t>(end - begin) * kAc3PcmFrameBytes;
  CAc3Encoder encoder;
  // The buffer is split into lead, run and tail, in that order, for Open, Feed and Finish.
  if (!encoder.Open(CAc3Encoder::EStart::kAligned, bytes.first(leadBytes)) ||
      !encoder.Feed(bytes.subspan(leadBytes, runBytes)) || !encoder.Finish(bytes.subspan(leadBytes + runBytes))) {
    run.failure = "AC3 소리를 만들 수 없습니다.";
    return run;
  }
  run.bytes.resize(encoder.ReadyBytes());
  encoder.Take(run.bytes);
  return run;
}
