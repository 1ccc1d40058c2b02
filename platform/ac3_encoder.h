#pragma once
// CAc3Encoder: 48000 Hz 16-bit stereo PCM to AC-3 at 384 kbit/s on FFmpeg's
// "ac3" encoder. Every AC-3 byte of the stream stands for one PCM frame, so a
// 48000-byte block gives 12000 bytes; AC-3 frames (1536 samples) straddle
// such chunks. A stream starts one of two ways:
//
// Aligned (the writers' way): byte n of the stream carries PCM frame n, so
// the first sample fed is heard at the stream's start (the codec's 256-frame
// transform overlap only shapes the first 256 frames). A frame can be encoded
// only once the 256 frames after it are in, so the bytes ready (ReadyBytes)
// trail the frames fed by up to 1536 + 256; Finish ends the stream on a
// whole frame, silence after the last sample, and readies every byte.
//
// Primed: one encoded frame of silence ahead of the first sample, so Encode
// hands out exactly one byte per PCM frame at once, at the price of sound
// 1536 + 256 frames late.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/ffmpeg_handles.h"

class CAc3Encoder {
 public:
  enum class EStart { kPrimed, kAligned };

  CAc3Encoder() = default;
  ~CAc3Encoder() = default;
  CAc3Encoder(const CAc3Encoder&) = delete;
  CAc3Encoder& operator=(const CAc3Encoder&) = delete;

  // Opens the encoder at the fixed format and starts a stream; false when
  // FFmpeg has no usable AC-3 encoder. Opening again starts a new stream.
  // An aligned stream that continues a longer one may be given the PCM that
  // precedes it (its last 1280 frames are used, silence stands in for the
  // rest): runs encoded apart, each with the sound before it and (Finish)
  // after it, then join without a seam.
  bool Open(EStart start = EStart::kPrimed, std::span<const std::uint8_t> before = {});
  void Close();
  bool IsOpen() const { return m_context != nullptr; }
  bool IsAligned() const { return m_aligned; }

  // Primed streams: encodes interleaved 16-bit stereo PCM (whole frames,
  // pcm.size() a multiple of 4) into ac3, which must hold exactly
  // pcm.size() / 4 bytes. False (ac3 untouched) on wrong sizes, a closed or
  // aligned encoder or a codec error.
  bool Encode(std::span<const std::uint8_t> pcm, std::span<std::uint8_t> ac3);

  // Either stream: feeds PCM (whole frames), encoding every frame it
  // completes. False on a wrong size, a closed or finished stream or a codec
  // error.
  bool Feed(std::span<const std::uint8_t> pcm);
  // Ends an aligned stream: silence (or the PCM given, the sound that follows
  // the stream) completes its last frame and the codec's overlap, so every
  // frame fed is in whole frames of ReadyBytes. The stream then takes no more
  // PCM until opened again. A primed stream's carry is already whole frames
  // beyond the bytes handed out, so it finishes the same way.
  bool Finish(std::span<const std::uint8_t> after = {});
  bool IsFinished() const { return m_finished; }
  // Encoded bytes not yet taken.
  std::size_t ReadyBytes() const { return m_carry.size(); }
  // Moves the first ac3.size() ready bytes into ac3; false (nothing moved)
  // when fewer are ready.
  bool Take(std::span<std::uint8_t> ac3);

 private:
  bool FeedFrames(std::span<const std::uint8_t> pcm);
  bool FeedSilence(std::size_t frames);
  bool EncodeFrame();

  AvCodecContextPtr m_context;
  AvFramePtr m_frame;     // the frame being filled, planar float
  AvPacketPtr m_packet;
  int m_filled = 0;       // samples already in m_frame
  bool m_aligned = false;
  bool m_finished = false;
  int m_packetsToDrop = 0;       // lead-in packets that stand for sound before the stream
  std::uint64_t m_framesFed = 0;  // PCM frames of the stream (not the lead-in)
  std::vector<std::uint8_t> m_carry;  // encoded bytes not yet handed out
};
