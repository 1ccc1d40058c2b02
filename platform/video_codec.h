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

// One running decompression: the codec keeps its reference pictures.
class IVideoDecompressor {
 public:
  virtual ~IVideoDecompressor() = default;
  // Decodes one chunk into picture (a buffer of the raw format's image size).
  // keyFrame false asks for a decode that depends on the previous chunks.
  // Nothing past the chunk's last byte is read, so a chunk may end where
  // readable memory ends.
  virtual EVideoDecodeResult Decompress(std::span<const uint8_t> chunk, bool keyFrame,
                                        std::span<uint8_t> picture) = 0;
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
