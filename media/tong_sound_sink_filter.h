#pragma once
// DroviTong's sound sink: takes the PCM samples of an audio object's graph,
// converts them with the nearest-sample converter and writes each block to
// its owner's block writer. It keeps no time and applies no level.
#include <atomic>

#include "media/nearest_sample_converter.h"
#include "media/pcm_block_writer.h"
#include "platform/media_types.h"

class CTongSoundSinkFilter : public IMediaSink {
 public:
  static constexpr const char* kFilterName = "MySoundFilter";

  HRESULT CheckMediaType(const MediaType& type) override { return AcceptPcmOffer(type, m_converter); }
  HRESULT DoRenderSample(const MediaSample& sample) override;

  void SetWriter(IPcmBlockWriter* writer) { m_writer = writer; }
  const WaveFormat& Format() const { return m_converter.Format(); }

 private:
  CNearestSampleConverter m_converter;
  std::atomic<IPcmBlockWriter*> m_writer{nullptr};
};
