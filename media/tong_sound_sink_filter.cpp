/*
 * Each rendered sample feeds the converter, and each finished block goes to the writer set at that
 * moment, or is dropped.
 */
#include "media/tong_sound_sink_filter.h"

HRESULT CTongSoundSinkFilter::DoRenderSample(const MediaSample& sample) {
  m_converter.Push(sample.data, sample.length, [this](const std::uint8_t* block, std::size_t size) {
    if (IPcmBlockWriter* writer = m_writer.load()) writer->WriteBlock(block, static_cast<std::uint32_t>(size));
  });
  return S_OK;
}
