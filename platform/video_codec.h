#pragma once
// The installed video compressors and decompressors, found by FOURCC, so a
// movie writer or reader asks for a codec by the code its file names. The list
// holds only the codecs this layer really offers (XviD through libxvidcore).
//
// Pictures in and out are DIBs as their BitmapInfoHeader describes them; the
// suite uses 24-bit bottom-up BGR with rows padded to four bytes.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/video_format.h"

// What a codec says about itself: the fields the suite reads to pick and
// name a codec.
struct VideoCodecInfo {
  uint32_t type = kCodecTypeVideo;
  uint32_t handler = 0;  // the FOURCC it answers to
  uint32_t flags = 0;    // kVideoCodecQualityFlag when it takes a quality setting
  std::u16string name;
  std::u16string description;
};

// The codec takes a quality setting (VIDCF_QUALITY).
inline constexpr uint32_t kVideoCodecQualityFlag = 0x0001;

// The installed compressors in enumeration order.
std::vector<VideoCodecInfo> InstalledVideoCodecs();
// The codec answering to the FOURCC (compared byte for byte), if installed.
std::optional<VideoCodecInfo> FindVideoCodec(uint32_t handler);

// How a sequence is compressed.
struct VideoSequenceSettings {
  int keyFrameInterval = 10;       // a key frame at least every this many frames
  uint32_t framePeriodUs = 40000;  // 25 frames a second
  uint32_t bitRate = 0;            // bits a second; 0: chosen by DefaultVideoBitRate
};

// The bit rate the layer chooses when none is given: 1.5 Mbit/s for 640 × 480
// at 25 frames a second, scaled by the pixel rate.
uint32_t DefaultVideoBitRate(int32_t width, int32_t height, uint32_t framePeriodUs);

// One running compression sequence: the codec keeps its previous-frame state.
class IVideoCompressor {
 public:
  virtual ~IVideoCompressor() = default;
  // Compresses one picture of the input format into output. Returns the chunk
  // size, or nothing when the codec failed or output is too small.
  virtual std::optional<uint32_t> Compress(std::span<const uint8_t> picture, std::span<uint8_t> output,
                                           bool& keyFrame) = 0;
};

enum class EVideoDecodeResult {
  kPicture,  // a new picture was written
  kNothing,  // the chunk holds no picture (placeholder, damaged, no key frame yet)
};

// Zero bytes a decoder may read past the end of a chunk.
inline constexpr size_t kVideoChunkPaddingBytes = 64;

// What a caller vouches for about the buffers of one decode. Each promise
// spares the decoder a copy; without them it copies what it needs.
struct VideoDecodeBuffers {
  // The chunk's buffer goes on for kVideoChunkPaddingBytes zero bytes past
  // its end, so the decoder reads the chunk where it lies.
  bool chunkPadded = false;
  // picture is the buffer of this decompressor's previous decode, unchanged
  // since, and stays unchanged and alive until its next decode: the last
  // picture is then kept in it alone. (The decoder checks that it is the same
  // buffer; another buffer is served as without the promise.)
  bool pictureKept = false;
};

// One running decompression: the codec keeps its reference pictures.
class IVideoDecompressor {
 public:
  virtual ~IVideoDecompressor() = default;
  // Decodes one chunk into picture (a buffer of the raw format's image size).
  // keyFrame false asks for a decode that depends on the previous chunks. A
  // chunk that gives no picture (kNothing) leaves the previous picture in
  // picture, whichever buffer it is. Nothing past the chunk's last byte is
  // read unless buffers says the chunk is padded, so a chunk may end where
  // readable memory ends.
  virtual EVideoDecodeResult Decompress(std::span<const uint8_t> chunk, bool keyFrame, std::span<uint8_t> picture,
                                        VideoDecodeBuffers buffers) = 0;
  EVideoDecodeResult Decompress(std::span<const uint8_t> chunk, bool keyFrame, std::span<uint8_t> picture) {
    return Decompress(chunk, keyFrame, picture, VideoDecodeBuffers{});
  }
};

// The format of the compressed stream made from input pictures of this format;
// nothing when the codec is not installed or cannot compress such pictures.
std::optional<BitmapInfoHeader> CompressedVideoFormat(uint32_t handler, const BitmapInfoHeader& input);
// The largest chunk the codec makes from one picture of this format (0 when it
// cannot compress it).
uint32_t MaxCompressedVideoSize(uint32_t handler, const BitmapInfoHeader& input);

// Starts a compression sequence; nothing when the codec is missing, refuses the
// format or fails to start.
std::unique_ptr<IVideoCompressor> StartVideoCompressor(uint32_t handler, const BitmapInfoHeader& input,
                                                       const VideoSequenceSettings& settings);
// Starts decompressing a stream of this compressed format into pictures of the
// raw format; nothing when the codec is missing or refuses the formats.
std::unique_ptr<IVideoDecompressor> StartVideoDecompressor(uint32_t handler, const BitmapInfoHeader& compressed,
                                                           const BitmapInfoHeader& raw);
