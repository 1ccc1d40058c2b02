/*
 * Extends CPcmBlockConverter, and Prepare picks one of two paths from the source rate. On the
 * stretching path the base class collects 250 ms blocks, and ConvertBlock folds and stretches each
 * one. On the resampling path Push is overridden: bytes are cut into whole frames and fed to
 * swresample in chunks. The output fills m_output, which is emitted each time it is full.
 * m_partialFrame and m_outputFill carry state between Push calls, and Prepare and Reset clear
 * both.
 */
#include "media/stretching_converter.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>

#include "media/pcm_block.h"

namespace {
// A stereo frame of two 16-bit samples takes 4 bytes.
constexpr std::size_t kBlockFrames = kPcmBlockBytes / 4;
constexpr std::size_t kStretchMinFrames = 6001;
constexpr std::size_t kResampleChunkFrames = 4096;
}  // namespace

void StretchFrames(const std::int16_t* source, std::size_t frames, std::int16_t* output) {
  // At 44100 Hz a block holds 11025 frames, which gives a ratio of about 1.0884.
  const double ratio = static_cast<double>(kBlockFrames) / static_cast<double>(frames);
  const auto copyFrame = [&](std::size_t from, std::size_t to) {
    output[2 * to] = source[2 * from];
    output[2 * to + 1] = source[2 * from + 1];
  };
  double accumulator = 0.0;
  std::size_t count = 0;
  std::size_t written = 0;
  for (std::size_t i = 0; i < frames && written < kBlockFrames; ++i) {
    copyFrame(i, written++);
    accumulator += ratio;
    ++count;
    const double whole = std::trunc(accumulator);
    // With ratio 1.0884, after 12 frames the accumulator is 13.06, so whole is 13 and 12 < 13.
    // Frame 12 is then written twice, and the accumulator keeps only its fraction of 0.06. This
    // gives about one repeat every 12 frames.
    if (static_cast<double>(count) < whole) {
      if (written < kBlockFrames) copyFrame(i, written++);
      accumulator -= whole;
      count = 0;
    }
  }
  while (written < kBlockFrames && frames > 0) copyFrame(frames - 1, written++);
}

CStretchingConverter::CStretchingConverter() = default;

CStretchingConverter::~CStretchingConverter() { swr_free(&m_resampler); }

bool CStretchingConverter::Prepare() {
  const std::size_t frames = m_format.samplesPerSec / 4;
  // 44100 Hz gives 11025 frames and is stretched. 22050 Hz gives 5512 frames, below the minimum,
  // and 44101 Hz is not a multiple of 4, so both are resampled.
  m_resampling = !Is48k() && (m_format.samplesPerSec % 4 != 0 || frames < kStretchMinFrames || frames > kBlockFrames);
  m_partialFrame.clear();
  m_outputFill = 0;
  return !m_resampling || OpenResampler();
}

bool CStretchingConverter::OpenResampler() {
  // The old context is freed first, so reopening from Reset or Prepare leaves no resampler behind.
  swr_free(&m_resampler);
  AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
  if (swr_alloc_set_opts2(&m_resampler, &stereo, AV_SAMPLE_FMT_S16, 48000, &stereo, AV_SAMPLE_FMT_S16,
                          static_cast<int>(m_format.samplesPerSec), 0, nullptr) < 0 ||
      swr_init(m_resampler) < 0) {
    swr_free(&m_resampler);
    return false;
  }
  m_stereo.resize(kResampleChunkFrames * 2);
  const int capacity = swr_get_out_samples(m_resampler, static_cast<int>(kResampleChunkFrames));
  // The capacity from swr_get_out_samples covers one chunk, and 256 spare frames are added. The
  // result is doubled for two samples per frame, and a negative error value counts as 0.
  m_resampled.resize(static_cast<std::size_t>(std::max(capacity, 0) + 256) * 2);
  return true;
}

void CStretchingConverter::ConvertBlock(const std::uint8_t* block, const BlockHandler& emit) {
  const std::size_t frames = FramesOf(m_collector.BlockBytes());
  const std::int16_t* folded = FoldFrames(block, frames);
  StretchFrames(folded, frames, m_output.data());
  emit(reinterpret_cast<const std::uint8_t*>(m_output.data()), kPcmBlockBytes);
}

void CStretchingConverter::Push(const std::uint8_t* data, std::size_t length, const BlockHandler& emit) {
  if (!m_hasFormat || !m_resampling) {
    CPcmBlockConverter::Push(data, length, emit);
    return;
  }
  if (data == nullptr) return;
  const std::size_t frameBytes = m_format.blockAlign;
  // Complete a frame split over the previous piece.
  if (!m_partialFrame.empty()) {
    // It takes only the bytes the split frame still lacks.
    const std::size_t take = std::min(length, frameBytes - m_partialFrame.size());
    m_partialFrame.insert(m_partialFrame.end(), data, data + take);
    data += take;
    length -= take;
    // The piece ended before the frame was complete, so the frame waits for the next Push.
    if (m_partialFrame.size() < frameBytes) return;
    ResampleFrames(m_partialFrame.data(), 1, emit);
    m_partialFrame.clear();
  }
  const std::size_t frames = length / frameBytes;
  for (std::size_t done = 0; done < frames;) {
    const std::size_t chunk = std::min(frames - done, kResampleChunkFrames);
    ResampleFrames(data + done * frameBytes, chunk, emit);
    done += chunk;
  }
  // Fewer than one frame's bytes are left, and they are kept for the next call.
  m_partialFrame.assign(data + frames * frameBytes, data + length);
}

void CStretchingConverter::ResampleFrames(const std::uint8_t* frames, std::size_t count, const BlockHandler& emit) {
  const std::int16_t* folded = FoldFrames(frames, count);
  const std::uint8_t* in[1] = {reinterpret_cast<const std::uint8_t*>(folded)};
  std::uint8_t* out[1] = {reinterpret_cast<std::uint8_t*>(m_resampled.data())};
  // The output capacity is given in frames, half the number of samples.
  const int made = swr_convert(m_resampler, out, static_cast<int>(m_resampled.size() / 2), in, static_cast<int>(count));
  // On an error or no output nothing is added, and the block being built stays as it was.
  if (made <= 0) return;
  const std::int16_t* samples = m_resampled.data();
  std::size_t left = static_cast<std::size_t>(made) * 2;
  while (left > 0) {
    // Output past the end of a block starts the next one. A part-block stays in m_output until a
    // later call fills it.
    const std::size_t take = std::min(left, m_output.size() - m_outputFill);
    std::memcpy(m_output.data() + m_outputFill, samples, take * 2);
    m_outputFill += take;
    samples += take;
    left -= take;
    if (m_outputFill == m_output.size()) {
      emit(reinterpret_cast<const std::uint8_t*>(m_output.data()), kPcmBlockBytes);
      m_outputFill = 0;
    }
  }
}

bool CStretchingConverter::HoldsPartialBlock() const {
  if (!m_resampling) return CPcmBlockConverter::HoldsPartialBlock();
  // Samples still delayed inside the resampler count as held, so a flush still has a part-block to
  // pad.
  return m_outputFill > 0 || !m_partialFrame.empty() || (m_resampler != nullptr && swr_get_delay(m_resampler, 48000) > 0);
}

void CStretchingConverter::Reset() {
  CPcmBlockConverter::Reset();
  m_partialFrame.clear();
  m_outputFill = 0;
  // Reopening the resampler discards the delayed samples of the old stream.
  if (m_resampling) OpenResampler();
}
