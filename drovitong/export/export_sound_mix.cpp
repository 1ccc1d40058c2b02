/*
 * Each source is mixed in turn: FillFrom writes its next samples into the scratch block m_block,
 * and NextBlock then adds that block into m_mix with saturation. Every source keeps its own lead
 * count and a carry of samples left over from its last NextSoundBlock. NextBlock is meant to be
 * called once per export block, and sources are mixed in the order they were added.
 */
#include "drovitong/export/export_sound_mix.h"

#include <algorithm>

#include "drovitong/timeline/timeline_object.h"
#include "media/pcm_saturating_add.h"

void CExportSoundMix::Add(CTimelineObject* object, int offsetFrames) {
  Source source;
  source.object = object;
  // The offset counts stereo frames, so the lead in samples is twice it. Clamping to 0..11999
  // keeps the lead inside one block. For example, an offset of 5000 gives a lead of 10000 samples.
  source.lead = static_cast<std::size_t>(std::clamp(offsetFrames, 0, kBlockSamples / 2 - 1)) * 2;
  m_sources.push_back(std::move(source));
}

bool CExportSoundMix::FillFrom(Source& source) {
  constexpr std::size_t kSamples = kBlockSamples;
  std::fill(m_block.begin(), m_block.end(), 0);
  // The lead is used up first. A lead of 10000 leaves 14000 samples of this block for sound, and
  // the block's first 10000 samples stay silent.
  std::size_t at = std::min(source.lead, kSamples);
  source.lead -= at;
  bool gave = false;
  while (at < kSamples) {
    if (source.carry.empty()) {
      if (source.ended) break;
      source.carry.resize(kBlockSamples);
      if (!source.object->NextSoundBlock(source.carry.data())) {
        source.carry.clear();
        source.ended = true;
        break;
      }
    }
    // Whatever does not fit stays in carry for the next export block. With a lead of 10000, the
    // first object block gives 14000 samples now and 10000 later.
    const std::size_t taken = std::min(source.carry.size(), kSamples - at);
    std::copy_n(source.carry.begin(), taken, m_block.begin() + static_cast<std::ptrdiff_t>(at));
    source.carry.erase(source.carry.begin(), source.carry.begin() + static_cast<std::ptrdiff_t>(taken));
    at += taken;
    gave = true;
  }
  return gave;
}

const std::int16_t* CExportSoundMix::NextBlock() {
  std::fill(m_mix.begin(), m_mix.end(), 0);
  for (Source& source : m_sources) {
    if (!FillFrom(source)) continue;
    AddPcmSaturating(reinterpret_cast<std::uint8_t*>(m_mix.data()), kBlockBytes,
                     reinterpret_cast<const std::uint8_t*>(m_block.data()), kBlockBytes);
  }
  return m_mix.data();
}
