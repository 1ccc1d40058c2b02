#pragma once
// The converter of the movie sound sink and the grabber callback. A source
// whose 250 ms hold between 6001 and 12000 whole frames (24004 to 48000 Hz,
// in steps of 4 Hz) is folded to stereo and stretched to 12000 frames by
// repeating frames evenly, the last source frame filling what is left. Every
// other source (lower, higher or uneven rates) is folded and resampled to
// 48000 Hz as one continuous stream, cut into whole blocks.
#include <memory>

#include "media/pcm_block_converter.h"

struct SwrContext;

class CStretchingConverter : public CPcmBlockConverter {
 public:
  CStretchingConverter();
  ~CStretchingConverter() override;

  void Push(const std::uint8_t* data, std::size_t length, const BlockHandler& emit) override;
  void Reset() override;

  // True when the source is resampled as a stream instead of stretched.
  bool Resamples() const { return m_resampling; }

 protected:
  bool Prepare() override;
  bool HoldsPartialBlock() const override;
  void ConvertBlock(const std::uint8_t* block, const BlockHandler& emit) override;

 private:
  void ResampleFrames(const std::uint8_t* frames, std::size_t count, const BlockHandler& emit);
  bool OpenResampler();

  bool m_resampling = false;
  SwrContext* m_resampler = nullptr;
  std::vector<std::uint8_t> m_partialFrame;  // bytes of a frame split between pieces
  std::vector<std::int16_t> m_resampled;     // output of one resampler call
  std::size_t m_outputFill = 0;              // samples of m_output filled
};

// Stretches the stereo frames of one 250 ms block (6001 to 12000 of them)
// to the 12000 frames of a PCM block: after every input frame a real
// accumulator grows by 12000 / frames, and once it is a whole frame ahead
// of the frames counted since the last repeat, the frame is written twice.
void StretchFrames(const std::int16_t* source, std::size_t frames, std::int16_t* output);
