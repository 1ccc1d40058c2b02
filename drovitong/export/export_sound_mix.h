#pragma once
// The sound of an export: the movie and audio objects that have begun to
// sound, each giving one 250 ms block per export block, summed with
// saturation into the block that is written.
#include <cstdint>
#include <vector>

class CTimelineObject;

class CExportSoundMix {
 public:
  static constexpr int kBlockSamples = 24000;  // 250 ms of 48000 Hz stereo
  static constexpr std::uint32_t kBlockBytes = kBlockSamples * 2;

  // From now on the object adds its blocks (in the order added).
  void Add(CTimelineObject* object) { m_sources.push_back(object); }
  // The next mixed block: each source's NextSoundBlock (silence when it has
  // none left), summed; silence without sources.
  const std::int16_t* NextBlock();
  std::size_t SourceCount() const { return m_sources.size(); }

 private:
  std::vector<CTimelineObject*> m_sources;
  std::vector<std::int16_t> m_mix = std::vector<std::int16_t>(kBlockSamples);
  std::vector<std::int16_t> m_block = std::vector<std::int16_t>(kBlockSamples);
};
