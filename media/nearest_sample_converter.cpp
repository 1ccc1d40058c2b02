/*
 * Resamples one folded 250 ms source block to a 48000-byte block by picking source frames.
 */
#include "media/nearest_sample_converter.h"

#include <algorithm>

#include "media/pcm_block.h"

void CNearestSampleConverter::ConvertBlock(const std::uint8_t* block, const BlockHandler& emit) {
  const std::size_t frames = FramesOf(m_collector.BlockBytes());
  if (frames == 0) return;
  const std::int16_t* folded = FoldFrames(block, frames);
  // At 44100 Hz the step is 0.91875, so output frame 100 (position 91.875) takes source frame 91.
  const double step = static_cast<double>(m_format.samplesPerSec) / 48000.0;
  double position = 0.0;
  for (std::size_t i = 0; i < kPcmBlockBytes / 4; ++i) {
    // The clamp keeps rounding past the block's end on the last source frame.
    const std::size_t index = std::min(static_cast<std::size_t>(position), frames - 1);
    m_output[2 * i] = folded[2 * index];
    m_output[2 * i + 1] = folded[2 * index + 1];
    position += step;
  }
  emit(reinterpret_cast<const std::uint8_t*>(m_output.data()), kPcmBlockBytes);
}
