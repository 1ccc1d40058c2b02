#pragma once
// The common part of the converters that turn a PCM stream of any format
// into PCM blocks (250 ms of 48000 Hz 16-bit stereo, 48000 bytes): the
// source format, recorded once, and the collection of the incoming bytes
// into 250 ms blocks of the source. A 48000 Hz 16-bit stereo source passes
// unchanged; other 48000 Hz sources are folded to stereo; every other rate
// is converted by the derived converter.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "media/pcm_block_collector.h"
#include "platform/media_types.h"

class CPcmBlockConverter;

// The sound sinks' test of an offered type: Audio + PCM, else E_FAIL; the
// first format record offered is recorded in the converter (the format type
// itself is not tested).
HRESULT AcceptPcmOffer(const MediaType& type, CPcmBlockConverter& converter);

class CPcmBlockConverter {
 public:
  using BlockHandler = std::function<void(const std::uint8_t* block, std::size_t size)>;

  virtual ~CPcmBlockConverter() = default;

  // Records the source format when none is recorded yet and sizes the
  // buffers. False when a format was recorded already or the format is not
  // PCM of 8 or 16 bits with a rate and channels (nothing is recorded then).
  bool SetFormat(const WaveFormat& format);
  bool HasFormat() const { return m_hasFormat; }
  const WaveFormat& Format() const { return m_format; }

  // Takes a piece of the stream and emits every block it completes.
  virtual void Push(const std::uint8_t* data, std::size_t length, const BlockHandler& emit);
  // Empties the collection and output buffers (the format stays).
  virtual void Reset();
  // The end of the stream: a block begun and not completed is completed with
  // silence and emitted; then the buffers are empty. Nothing when no block
  // was begun.
  void Flush(const BlockHandler& emit);

 protected:
  // Bytes of one 250 ms block of the source that the derived converter's
  // ConvertBlock takes.
  virtual std::size_t SourceBlockBytes() const;
  virtual bool Prepare() { return true; }
  // True when part of an output block is held.
  virtual bool HoldsPartialBlock() const { return m_collector.Fill() > 0; }
  virtual void ConvertBlock(const std::uint8_t* block, const BlockHandler& emit) = 0;

  bool IsDirectCopy() const;
  bool IsEightBit() const { return m_format.bitsPerSample == 8; }
  bool Is48k() const { return m_format.samplesPerSec == 48000; }
  std::size_t FramesOf(std::size_t bytes) const { return bytes / m_format.blockAlign; }
  // Folds the frames of the source to stereo into m_stereo.
  const std::int16_t* FoldFrames(const std::uint8_t* source, std::size_t frames);

  WaveFormat m_format;
  bool m_hasFormat = false;
  CPcmBlockCollector m_collector;
  std::vector<std::int16_t> m_stereo;  // folded source frames
  std::vector<std::int16_t> m_output;  // one PCM block
};
