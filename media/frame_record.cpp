#include "media/frame_record.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "media/pcm_block.h"

namespace {

// Samples are little-endian 16-bit values in a byte buffer; memcpy keeps the
// access free of alignment and aliasing assumptions and compiles to a move.
std::int16_t LoadSample(const std::uint8_t* at) {
  std::int16_t sample;
  std::memcpy(&sample, at, sizeof sample);
  return sample;
}

void StoreSample(std::uint8_t* at, std::int16_t sample) { std::memcpy(at, &sample, sizeof sample); }

// 2^((16 - level) / 2) for levels 1..16; 1 means unchanged.
int LevelDivisor(int level) { return 1 << ((kPcmLevelFull - level) / 2); }

}  // namespace

CFrameRecord::CFrameRecord() = default;

CFrameRecord::~CFrameRecord() = default;

std::uint32_t CFrameRecord::SetData(std::uint32_t time, const void* bytes, std::uint32_t size) {
  if (bytes != nullptr) {
    m_data = std::make_unique_for_overwrite<std::uint8_t[]>(size);
    if (size > 0) std::memcpy(m_data.get(), bytes, size);
  } else {
    m_data = std::make_unique<std::uint8_t[]>(size);
  }
  m_size = size;
  m_time = time;
  m_realTime = static_cast<double>(time);
  return size;
}

void CFrameRecord::FreeData() { m_data.reset(); }

void CFrameRecord::ScaleVolume(int level) {
  if (!m_data) return;
  level = ClampPcmLevel(level);
  if (level == kPcmLevelSilent) {
    std::memset(m_data.get(), 0, m_size);
    return;
  }
  const int divisor = LevelDivisor(level);
  if (divisor == 1) return;
  const std::uint32_t samples = m_size / 2;
  for (std::uint32_t i = 0; i < samples; ++i) {
    std::uint8_t* at = m_data.get() + 2 * i;
    StoreSample(at, static_cast<std::int16_t>(LoadSample(at) / divisor));
  }
}

void CFrameRecord::MixWithPartner() {
  if (m_prev == nullptr || m_prev->m_data == nullptr) return;
  Blend(m_prev->m_data.get(), m_prev->m_size);
}

void CFrameRecord::MixWithBuffer(std::span<const std::int16_t> partner) {
  Blend(reinterpret_cast<const std::uint8_t*>(partner.data()),
        static_cast<std::uint32_t>(std::min<std::size_t>(partner.size_bytes(), std::numeric_limits<std::uint32_t>::max())));
}

void CFrameRecord::Blend(const std::uint8_t* partner, std::uint32_t partnerBytes) {
  if (!m_data || partner == nullptr) return;
  // The own weight is held as a 32-bit float (0.7f lies just below 0.7) and
  // the products are summed in double, so 10000 blended with 0 gives 6999.
  const float ownWeight = 1.0f - m_mixRatio;
  const double own = ownWeight;
  const double other = m_mixRatio;
  const std::uint32_t samples = std::min(m_size, partnerBytes) / 2;
  for (std::uint32_t i = 0; i < samples; ++i) {
    std::uint8_t* at = m_data.get() + 2 * i;
    const double sum = LoadSample(at) * own + LoadSample(partner + 2 * i) * other;
    // Weights that add up to more than one could leave the 16-bit range:
    // clip instead of wrapping around.
    if (std::isnan(sum)) continue;
    const double clipped = std::clamp(std::trunc(sum), -32768.0, 32767.0);
    StoreSample(at, static_cast<std::int16_t>(clipped));
  }
}

void CFrameRecord::LinkAfter(CFrameRecord* tail) {
  m_prev = tail;
  if (tail != nullptr) tail->SetNext(this);
}
