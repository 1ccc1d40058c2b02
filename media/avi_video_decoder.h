#pragma once
// The video decoder a movie reader uses, behind a small interface: chunks of
// the movie's video stream in, 24-bit bottom-up pictures out. The installed
// one is XviD through CVfwCodec; tests and fuzzers hand the reader their own.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "platform/video_codec.h"
#include "platform/video_format.h"

class IAviVideoDecoder {
 public:
  virtual ~IAviVideoDecoder() = default;
  // Opens the decoder for pictures of the raw format; false when none is
  // installed or it refuses the format.
  virtual bool Open(const BitmapInfoHeader& raw) = 0;
  // Decodes one chunk into picture (at least the raw format's image bytes);
  // indexFlags 0 asks for a decode that depends on the previous chunks. A
  // chunk the decoder cannot use leaves the previous picture.
  virtual bool Decode(std::span<const uint8_t> chunk, std::span<uint8_t> picture, uint32_t indexFlags) = 0;
  // Decode, with what the caller vouches for about its chunk and picture
  // buffers (VideoDecodeBuffers): the decoder may then leave out its copies.
  virtual bool DecodeInPlace(std::span<const uint8_t> chunk, std::span<uint8_t> picture, uint32_t indexFlags,
                             VideoDecodeBuffers /*buffers*/) {
    return Decode(chunk, picture, indexFlags);
  }
};

// Makes a decoder; nothing stands for a decoder that is not installed.
using AviVideoDecoderMaker = std::function<std::unique_ptr<IAviVideoDecoder>()>;

// XviD: the first installed compressor whose FOURCC is "XVID", opened for
// decompression.
const AviVideoDecoderMaker& InstalledAviVideoDecoder();
