#pragma once
// CAcmAudioCodec: converts between the PCM block format (48000 Hz, 2
// channels, 16 bit) and the suite's AC-3 format, in either direction, one
// chunk at a time: probe, open, Convert block after block, Close.
//
// Encoding turns a 48000-byte PCM block into a 12000-byte AC-3 chunk,
// decoding a 12000-byte chunk into a 48000-byte block (in general 4 PCM
// bytes per AC-3 byte). Frames that straddle chunks are carried over, so
// consecutive calls must hand consecutive parts of one stream; call
// ResetStream after a seek or before chunks of another file. A codec is used
// by one thread at a time.
//
// Encoding the ways above starts every stream with a frame of silence (the
// sound comes out 1536 + 256 frames late). An aligned encoding stream has
// none: its first byte carries the first PCM frame, its bytes trail the PCM
// fed by up to 1536 + 256 frames (Feed hands out those ready) and
// FinishStream ends it on a whole frame. The movie writers encode this way.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/media_types.h"

class CAc3Decoder;
class CAc3Encoder;

class CAcmAudioCodec {
 public:
  // Bytes Convert may write: one 250 ms PCM block.
  static constexpr std::uint32_t kDestinationBytes = 48000;

  CAcmAudioCodec();
  virtual ~CAcmAudioCodec();
  CAcmAudioCodec(const CAcmAudioCodec&) = delete;
  CAcmAudioCodec& operator=(const CAcmAudioCodec&) = delete;

  // True when AC-3 can be decoded to the PCM format (sets the available
  // flag; a failed probe leaves it as it was).
  bool ProbeDecoder();
  // True when the PCM format can be encoded to the AC-3 format.
  bool ProbeEncoder();

  // Open a conversion stream in one direction (closing any open one). They
  // do not set the available flag.
  bool OpenDecoder();
  bool OpenEncoder();
  bool OpenAlignedEncoder();

  // Converts sourceLength bytes into destination, which must have room for
  // kDestinationBytes. On success convertedLength holds the bytes written:
  // sourceLength / 4 when encoding (whole PCM frames only), sourceLength * 4
  // when decoding. False (destination untouched) when nothing is open, the
  // result would not fit or the codec failed.
  bool Convert(const std::uint8_t* source, std::uint8_t* destination, std::uint32_t sourceLength,
               std::uint32_t& convertedLength);

  // Aligned encoding: feeds sourceLength bytes of PCM (whole frames) and
  // appends the AC-3 bytes now ready to ready. False when no aligned stream
  // is open, the stream was finished or the codec failed.
  bool Feed(const std::uint8_t* source, std::uint32_t sourceLength, std::vector<std::uint8_t>& ready);
  // Ends the aligned stream: silence completes its last frame, and every
  // byte left is appended to ready. ResetStream starts the next stream.
  bool FinishStream(std::vector<std::uint8_t>& ready);

  // Drops the carried-over part of the stream: decoding goes on after a
  // seek or with chunks of another file, encoding starts a new stream. False
  // when nothing is open or the new encoding stream cannot be opened; in the
  // latter case the stream is closed and StreamFailed() says so, and every
  // Convert is refused until an open succeeds.
  bool ResetStream();
  // The last open or reset of a stream failed (cleared by a successful open
  // and by Close).
  bool StreamFailed() const { return m_streamFailed; }

  // Closes whatever is open and clears the available flag.
  void Close();

  bool IsAvailable() const { return m_available; }
  bool IsOpen() const;
  // The two fixed formats: PCM tag 1, 2 × 16 bit, 48000 Hz, 192000 bytes a
  // second, block 4; AC-3 tag 0x2000, 2 channels, 48000 Hz, 48000 bytes a
  // second, block 1536.
  const WaveFormat& PcmFormat() const { return m_pcmFormat; }
  const WaveFormat& Ac3Format() const { return m_ac3Format; }

 private:
  bool OpenEncoderStream(bool aligned);

  bool m_available = false;
  bool m_streamFailed = false;
  WaveFormat m_pcmFormat;
  WaveFormat m_ac3Format;
  std::unique_ptr<CAc3Encoder> m_encoder;
  std::unique_ptr<CAc3Decoder> m_decoder;
};
