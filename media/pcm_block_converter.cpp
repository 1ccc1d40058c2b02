/*
 * Checks and records the source format once, then routes each collected 250 ms source block by its
 * format: passed through unchanged, folded to stereo at 48000 Hz, or handed to the derived
 * ConvertBlock. Flush pads the last begun block with silence.
 */
#include "media/pcm_block_converter.h"

#include <algorithm>

#include "media/pcm_block.h"
#include "media/pcm_fold.h"

HRESULT AcceptPcmOffer(const MediaType& type, CPcmBlockConverter& converter) {
  if (type.major != MajorType::Audio || type.subtype != SubType::PCM) return E_FAIL;
  // A later offer with another format does not replace the one recorded.
  if (type.hasFormat && !converter.HasFormat()) converter.SetFormat(type.wave);
  return S_OK;
}

bool CPcmBlockConverter::SetFormat(const WaveFormat& format) {
  if (m_hasFormat) return false;
  const bool pcm = format.formatTag == 1 && (format.bitsPerSample == 8 || format.bitsPerSample == 16);
  if (!pcm || format.channels == 0 || format.samplesPerSec == 0 ||
      format.blockAlign != format.channels * format.bitsPerSample / 8)
    return false;
  m_format = format;
  // avgBytesPerSec is recomputed from the rate and block align rather than taken from the offer.
  m_format.avgBytesPerSec = format.samplesPerSec * format.blockAlign;
  m_hasFormat = true;
  m_output.assign(kPcmBlockBytes / 2, 0);
  // The derived converter's Prepare can still reject the format; the flag is then cleared again,
  // but the output buffer stays sized.
  if (!Prepare()) {
    m_hasFormat = false;
    return false;
  }
  const std::size_t blockBytes = SourceBlockBytes();
  m_collector.SetBlockBytes(blockBytes);
  m_stereo.assign(FramesOf(blockBytes) * 2, 0);
  return true;
}

std::size_t CPcmBlockConverter::SourceBlockBytes() const {
  // 250 ms of the source in whole frames.
  return static_cast<std::size_t>(m_format.samplesPerSec / 4) * m_format.blockAlign;
}

bool CPcmBlockConverter::IsDirectCopy() const {
  return Is48k() && m_format.channels == 2 && m_format.bitsPerSample == 16;
}

const std::int16_t* CPcmBlockConverter::FoldFrames(const std::uint8_t* source, std::size_t frames) {
  if (m_stereo.size() < frames * 2) m_stereo.resize(frames * 2);
  FoldToStereo(source, frames, m_format.channels, m_format.bitsPerSample, m_stereo.data());
  return m_stereo.data();
}

void CPcmBlockConverter::Push(const std::uint8_t* data, std::size_t length, const BlockHandler& emit) {
  if (!m_hasFormat) return;
  const std::size_t blockBytes = m_collector.BlockBytes();
  m_collector.Push(data, length, [&](const std::uint8_t* block) {
    if (IsDirectCopy()) {
      // The collected block itself is handed on, 48000 bytes for this format.
      emit(block, blockBytes);
    } else if (Is48k()) {
      // Other 48000 Hz layouts: 12000 frames fold to 24000 samples, a full 48000-byte block.
      const std::int16_t* folded = FoldFrames(block, FramesOf(blockBytes));
      emit(reinterpret_cast<const std::uint8_t*>(folded), kPcmBlockBytes);
    } else {
      ConvertBlock(block, emit);
    }
  });
}

void CPcmBlockConverter::Flush(const BlockHandler& emit) {
  if (!m_hasFormat || !HoldsPartialBlock()) return;
  // A quarter second of source silence (a frame more for a resampler's
  // rounding) completes the block begun; only that block is emitted.
  const std::size_t quarter = (static_cast<std::size_t>(m_format.samplesPerSec) / 4 + 1) * m_format.blockAlign;
  // Silence is 0x80 for unsigned 8-bit and 0 for 16-bit. At 44100 Hz mono 16-bit, quarter is 11026
  // frames (22052 bytes), more than the 22050-byte block, so any begun block gets completed.
  const std::vector<std::uint8_t> silence(std::max(quarter, m_collector.BlockBytes()), IsEightBit() ? 0x80 : 0);
  bool emitted = false;
  Push(silence.data(), silence.size(), [&](const std::uint8_t* block, std::size_t size) {
    // A second block the padding completes is swallowed, and Reset drops whatever is left in the
    // collector.
    if (!emitted) emit(block, size);
    emitted = true;
  });
  Reset();
}

void CPcmBlockConverter::Reset() {
  m_collector.Reset();
  std::fill(m_output.begin(), m_output.end(), std::int16_t{0});
}
