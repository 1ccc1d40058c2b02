#pragma once
// The sound of an export: the movie and audio objects that have begun to
// sound, each from a point inside the block it starts in, summed with
// saturation into the 250 ms blocks that are written. An object's blocks
// then straddle the export's; the part past one export block waits for the
// next.
#include <cstdint>
#include <vector>

class CTimelineObject;

class CExportSoundMix {
 public:
  static constexpr int kBlockSamples = 24000;  // 250 ms of 48000 Hz stereo
  static constexpr std::uint32_t kBlockBytes = kBlockSamples * 2;

  // From the next block on the object adds its blocks (in the order added),
  // the first of them offsetFrames (under 12000) into that block.
  void Add(CTimelineObject* object, int offsetFrames = 0);
  // The next mixed block: each source's sound from its NextSoundBlock calls
  // (silence before its start and when it has none left), summed; silence
  // without sources.
  const std::int16_t* NextBlock();
  std::size_t SourceCount() const { return m_sources.size(); }

 private:
  struct Source {
    CTimelineObject* object = nullptr;
    std::size_t lead = 0;              // silent samples before its sound
    std::vector<std::int16_t> carry;   // its samples past the last export block
    bool ended = false;                // NextSoundBlock had no more
  };
  // Fills m_block with the source's next samples; false when it gave none.
  bool FillFrom(Source& source);

  std::vector<Source> m_sources;
  std::vector<std::int16_t> m_mix = std::vector<std::int16_t>(kBlockSamples);
  std::vector<std::int16_t> m_block = std::vector<std::int16_t>(kBlockSamples);
};
