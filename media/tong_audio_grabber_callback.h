#pragma once
// DroviTong's grabber callback for the audio-object maker: every buffer of
// the playing sound is collected into 250 ms blocks, converted with the
// nearest-sample converter and written to the maker's block writer.
#include <atomic>

#include "media/nearest_sample_converter.h"
#include "media/pcm_block_writer.h"
#include "platform/media_types.h"

class CTongAudioGrabberCallback : public ISampleGrabberCallback {
 public:
  void BufferCB(double sampleTime, const std::uint8_t* buffer, std::size_t length) override;

  bool SetFormat(const WaveFormat& format) { return m_converter.SetFormat(format); }
  void SetWriter(IPcmBlockWriter* writer) { m_writer = writer; }
  // Empties the collection and output buffers; the maker calls it before it
  // starts.
  void Reset() { m_converter.Reset(); }

 private:
  CNearestSampleConverter m_converter;
  std::atomic<IPcmBlockWriter*> m_writer{nullptr};
};
