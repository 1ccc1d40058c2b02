#pragma once
// CAc3Decoder: AC-3 to 48000 Hz 16-bit stereo PCM on FFmpeg's AC-3 decoder,
// in runs of any length: every AC-3 byte in gives exactly one PCM frame
// (4 bytes) out, so a 12000-byte chunk gives a 48000-byte block.
//
// Frames straddle chunks: bytes of an incomplete frame wait in a byte carry,
// decoded samples not yet handed out in a PCM carry that starts with one
// frame of silence, so the first chunk already fills its block. The byte
// carry finds frames by the AC-3 sync word; bytes that belong to no good
// frame (a frame whose CRC fails or that FFmpeg refuses, a chunk cut from the
// middle of a stream, foreign bytes) become one frame of silence each, so the
// timing of the sound that follows is kept. Reset drops both carries, for
// seeks and for chunks taken from another file.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/default_init_allocator.h"
#include "platform/ffmpeg_handles.h"

class CAc3Decoder {
 public:
  CAc3Decoder() = default;
  ~CAc3Decoder() = default;
  CAc3Decoder(const CAc3Decoder&) = delete;
  CAc3Decoder& operator=(const CAc3Decoder&) = delete;

  // Opens the decoder and primes the PCM carry; false when FFmpeg has no
  // AC-3 decoder. Opening again starts a new stream.
  bool Open();
  void Close();
  bool IsOpen() const { return m_context != nullptr; }

  // Decodes ac3 into pcm, which must hold exactly 4 bytes per AC-3 byte.
  // False (pcm untouched) on a wrong size or a closed decoder; damaged input
  // is not an error, it decodes to silence.
  bool Decode(std::span<const std::uint8_t> ac3, std::span<std::uint8_t> pcm);

  // Forgets the stream so far: the next bytes may start anywhere in any
  // stream.
  void Reset();

  // AC-3 frames that failed to decode since Open (for diagnostics).
  int DamagedFrames() const { return m_damagedFrames; }

 private:
  void DecodeAvailableFrames();
  bool DecodeFrame(const std::uint8_t* data, std::size_t size);
  // Puts the frame into m_packet, reusing its buffer when the decoder no
  // longer holds it; false when no buffer can be had.
  bool FillPacket(const std::uint8_t* data, std::size_t size);
  // Decoded samples and silence go into the run being handed out while it
  // has room, then into the PCM carry.
  bool AppendDecoded(const AVFrame& frame);
  void AppendSilence(std::size_t frames);
  // count sample frames of a planar frame from first on, as interleaved
  // 16-bit stereo bytes at out.
  static void ConvertSamples(const AVFrame& frame, std::size_t first, std::size_t count, std::uint8_t* out);

  AvCodecContextPtr m_context;
  AvFramePtr m_frame;
  AvPacketPtr m_packet;
  std::vector<std::uint8_t> m_bytes;  // byte carry
  std::size_t m_bytesStart = 0;
  // PCM carry, interleaved stereo; decoded samples are written straight
  // over its new elements, so growing it does not zero them first.
  std::vector<std::int16_t, CDefaultInitAllocator<std::int16_t>> m_pcm;
  std::size_t m_pcmStart = 0;          // in samples
  int m_damagedFrames = 0;
  // Within Decode: where the next sample goes in the caller's run, and how
  // many samples it still takes.
  std::uint8_t* m_run = nullptr;
  std::size_t m_runLeft = 0;
};
