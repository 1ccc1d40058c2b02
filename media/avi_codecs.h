#pragma once
// The two encoders a movie writer needs, behind small interfaces: a video
// compressor (24-bit bottom-up BGR pictures in, one chunk and a key-frame flag
// out) and a sound encoder (one PCM block in, one chunk out). The installed
// set is XviD and AC-3; tests hand the writer a set of their own.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/media_types.h"
#include "platform/video_format.h"

class IAviVideoCompressor {
 public:
  virtual ~IAviVideoCompressor() = default;
  // Opens the "XVID" compressor for pictures of the input format; false when
  // none is installed or it refuses such pictures.
  virtual bool Open(const BitmapInfoHeader& input) = 0;
  // The frame period of the sequence still to start (microseconds a frame).
  virtual void SetFramePeriod(uint32_t microSecPerFrame) = 0;
  // The format of the compressed stream (the video stream format record).
  virtual BitmapInfoHeader OutputFormat() const = 0;
  // The largest chunk one picture can give.
  virtual uint32_t MaxCompressedSize() const = 0;
  // Compresses one picture into output; size gets the chunk's bytes and
  // keyFlag the index flags (0x10 for a key frame, 0 otherwise).
  virtual bool CompressFrame(std::span<const uint8_t> frame, std::span<uint8_t> output, uint32_t& size,
                             uint32_t& keyFlag) = 0;
  // Ends the running sequence: the next picture starts a new one with a key
  // frame, predicted from nothing compressed before.
  virtual void RestartSequence() {}
};

class IAviAudioEncoder {
 public:
  virtual ~IAviAudioEncoder() = default;
  // The format the encoder makes from 48000 Hz 16-bit stereo PCM; nothing
  // when no encoder is installed.
  virtual std::optional<WaveFormat> Probe() = 0;
  // Opens the conversion stream; false when it cannot be opened.
  virtual bool Open() = 0;
  // Encodes size bytes of PCM (at most one 48000-byte block) into output,
  // which has room for 48000 bytes; encoded gets the chunk's bytes.
  virtual bool Encode(const uint8_t* block, uint32_t size, uint8_t* output, uint32_t& encoded) = 0;
  // Drops what the stream carries over: the next block starts a new stream
  // on a frame boundary. False when the new stream cannot be opened.
  virtual bool RestartStream() { return true; }

  // The writer's way in. Encodes one block (at most 48000 bytes) and appends
  // the encoded bytes that are ready to ready; chunkBytes gets the bytes of
  // the stream that stand for this block (its chunk's size). An encoder that
  // must see sound past a block before its bytes are whole hands them out
  // with a later block or at Finish. By default: Encode, at once.
  virtual bool Feed(const uint8_t* block, uint32_t size, std::vector<uint8_t>& ready, uint32_t& chunkBytes);
  // Ends the stream on a whole frame (silence after the last sample) and
  // appends every byte left to ready; RestartStream starts the next one.
  virtual bool Finish(std::vector<uint8_t>& /*ready*/) { return true; }
};

// Makers of the encoders a writer uses; an empty maker, or one that returns
// nothing, stands for an encoder that is not installed.
struct AviCodecSet {
  std::function<std::unique_ptr<IAviVideoCompressor>()> makeVideoCompressor;
  std::function<std::unique_ptr<IAviAudioEncoder>()> makeAudioEncoder;
};

// XviD through CVfwCodec and AC-3 through CAcmAudioCodec.
const AviCodecSet& InstalledAviCodecs();
