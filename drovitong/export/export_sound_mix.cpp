#include "drovitong/export/export_sound_mix.h"

#include <algorithm>

#include "drovitong/timeline/timeline_object.h"
#include "media/pcm_saturating_add.h"

const std::int16_t* CExportSoundMix::NextBlock() {
  std::fill(m_mix.begin(), m_mix.end(), 0);
  for (CTimelineObject* object : m_sources) {
    if (!object->NextSoundBlock(m_block.data())) continue;
    AddPcmSaturating(reinterpret_cast<std::uint8_t*>(m_mix.data()), kBlockBytes,
                     reinterpret_cast<const std::uint8_t*>(m_block.data()), kBlockBytes);
  }
  return m_mix.data();
}
