#pragma once
// What a QVO made from a source must hold: the source's sound as the reader
// decodes it, through the nearest-sample converter, whole blocks only.
#include <string>
#include <vector>

#include "media/nearest_sample_converter.h"
#include "media/pcm_block.h"
#include "platform/media_file_reader.h"

inline std::string ExpectedQvoBlocks(const std::string& path) {
  CMediaFileReader reader;
  std::string error;
  if (!reader.Open(path, &error)) return {};
  reader.SetAudioEnabled(true);
  CNearestSampleConverter converter;
  converter.SetFormat(reader.AudioFormat());
  std::string blocks;
  std::vector<DecodedUnit> units;
  while (reader.ReadUnits(units, {})) {
    for (const DecodedUnit& unit : units) {
      if (unit.kind != DecodedUnit::Kind::Audio) continue;
      converter.Push(unit.bytes.data(), unit.bytes.size(), [&](const std::uint8_t* block, std::size_t size) {
        if (size == kPcmBlockBytes) blocks.append(reinterpret_cast<const char*>(block), size);
      });
    }
    units.clear();
  }
  return blocks;
}
