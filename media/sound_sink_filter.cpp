/*
 * Receives PCM samples through DoRenderSample and pushes them into m_converter. Each whole block
 * the converter makes comes back through EmitBlock. EmitBlock attenuates the block in a scratch
 * copy when asked and hands it to the composer, stamped with m_blockTime. EndOfStream flushes the
 * converter's last block through the same path.
 */
#include "media/sound_sink_filter.h"

#include <algorithm>
#include <cstring>

#include "media/pcm_block.h"

void AttenuateSamples(const std::int16_t* in, std::int16_t* out, std::size_t count, int attenuation) {
  // Attenuation 5 gives 1 << 2, a divisor of 4, so odd values act like the even value below them;
  // 16 gives 256.
  const int divisor = 1 << (std::clamp(attenuation, 0, 16) / 2);
  for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<std::int16_t>(in[i] / divisor);
}

CSoundSinkFilter::CSoundSinkFilter() : m_attenuated(kPcmBlockSamples, 0) {}

void CSoundSinkFilter::SetAttenuation(int attenuation) { m_attenuation = std::clamp(attenuation, 0, 16); }

HRESULT CSoundSinkFilter::CheckMediaType(const MediaType& type) {
  const bool hadFormat = m_converter.HasFormat();
  const HRESULT answer = AcceptPcmOffer(type, m_converter);
  // Block times restart at 0 only when the converter gets its first format.
  if (!hadFormat && m_converter.HasFormat()) m_blockTime = 0;
  return answer;
}

HRESULT CSoundSinkFilter::DoRenderSample(const MediaSample& sample) {
  m_converter.Push(sample.data, sample.length,
                   [this](const std::uint8_t* block, std::size_t size) { EmitBlock(block, size); });
  return S_OK;
}

void CSoundSinkFilter::EndOfStream() {
  m_converter.Flush([this](const std::uint8_t* block, std::size_t size) { EmitBlock(block, size); });
}

void CSoundSinkFilter::EmitBlock(const std::uint8_t* block, std::size_t size) {
  // The atomic is read once, so a concurrent SetAttenuation cannot change the value partway
  // through a block.
  const int attenuation = m_attenuation;
  if (attenuation != 0) {
    // The samples are copied into the scratch buffer first, so the converter's own block is never
    // altered. The count is capped at the buffer's size.
    const std::size_t count = std::min(size / 2, m_attenuated.size());
    std::memcpy(m_attenuated.data(), block, count * 2);
    AttenuateSamples(m_attenuated.data(), m_attenuated.data(), count, attenuation);
    block = reinterpret_cast<const std::uint8_t*>(m_attenuated.data());
    size = count * 2;
  }
  // Without a composer the block is dropped, but the block time still advances.
  if (IMovieComposerInput* composer = m_composer.load())
    composer->OnAudioBlock(m_blockTime, block, static_cast<std::uint32_t>(size));
  m_blockTime += 250;
}
