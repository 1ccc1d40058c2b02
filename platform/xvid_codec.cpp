#include "platform/xvid_codec.h"

#include <xvid.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <numeric>
#include <vector>

#include "platform/bgr_to_yv12.h"
#include "platform/last_decoded_picture.h"

namespace {

constexpr int32_t kMaxSide = 8190;

// libxvidcore wants one global initialisation before any instance.
bool InitXvid() {
  static std::once_flag once;
  static bool ok = false;
  std::call_once(once, [] {
    xvid_gbl_init_t init{};
    init.version = XVID_VERSION;
    ok = xvid_global(nullptr, XVID_GBL_INIT, &init, nullptr) >= 0;
  });
  return ok;
}

int32_t Rows(const BitmapInfoHeader& format) { return format.height < 0 ? -format.height : format.height; }

// BGR in DIB row order: bottom-up pictures are flipped on the way in and out.
int PictureColourSpace(const BitmapInfoHeader& format) {
  return format.height > 0 ? (XVID_CSP_BGR | XVID_CSP_VFLIP) : XVID_CSP_BGR;
}

// The stream's time base for a frame period in microseconds, as a fraction
// whose base fits the 16 bits MPEG-4 gives it.
void FrameRate(uint32_t periodUs, int& increment, int& base) {
  if (periodUs == 0) periodUs = 40000;
  const double fps = 1e6 / periodUs;
  int inc = 1000;
  int b = static_cast<int>(std::lround(fps * inc));
  while (b > 65535 && inc > 1) {
    inc /= 10;
    b = static_cast<int>(std::lround(fps * inc));
  }
  b = std::clamp(b, 1, 65535);
  const int divisor = std::gcd(inc, b);
  increment = inc / divisor;
  base = b / divisor;
}

class CXvidCompressor final : public IVideoCompressor {
 public:
  CXvidCompressor(const BitmapInfoHeader& input, void* handle)
      : m_input(input), m_stride(DibStride(input.width, 24)), m_handle(handle),
        m_chunk(XvidMaxChunkSize(input)),
        m_planes(static_cast<size_t>(input.width) * static_cast<size_t>(Rows(input)) * 3 / 2) {}
  ~CXvidCompressor() override { xvid_encore(m_handle, XVID_ENC_DESTROY, nullptr, nullptr); }
  CXvidCompressor(const CXvidCompressor&) = delete;
  CXvidCompressor& operator=(const CXvidCompressor&) = delete;

  std::optional<uint32_t> Compress(std::span<const uint8_t> picture, std::span<uint8_t> output,
                                   bool& keyFrame) override {
    keyFrame = false;
    if (picture.size() < DibImageBytes(m_input)) return std::nullopt;
    xvid_enc_frame_t frame{};
    frame.version = XVID_VERSION;
    // The picture goes in as 4:2:0 planes made here, with libxvidcore's own
    // BGR arithmetic (the same bytes), by a converter faster than its own.
    const size_t width = static_cast<size_t>(m_input.width);
    const size_t lumaBytes = width * static_cast<size_t>(Rows(m_input));
    const Yv12Planes planes{m_planes.data(), m_planes.data() + lumaBytes, m_planes.data() + lumaBytes * 5 / 4, width,
                            width / 2};
    BgrToYv12(picture.data(), m_stride, m_input.width, Rows(m_input), m_input.height > 0, planes);
    frame.input.csp = XVID_CSP_PLANAR;
    frame.input.plane[0] = planes.y;
    frame.input.plane[1] = planes.u;
    frame.input.plane[2] = planes.v;
    frame.input.stride[0] = static_cast<int>(planes.yStride);
    frame.input.stride[1] = static_cast<int>(planes.uvStride);
    frame.input.stride[2] = static_cast<int>(planes.uvStride);
    frame.vol_flags = 0;
    frame.vop_flags = XVID_VOP_HALFPEL | XVID_VOP_INTER4V;
    frame.motion = XVID_ME_ADVANCEDDIAMOND16 | XVID_ME_HALFPELREFINE16 | XVID_ME_ADVANCEDDIAMOND8 |
                   XVID_ME_HALFPELREFINE8 | XVID_ME_CHROMA_PVOP;
    frame.type = XVID_TYPE_AUTO;
    frame.quant = 0;  // the rate control chooses
    frame.bitstream = m_chunk.data();
    frame.length = static_cast<int>(m_chunk.size());
    const int bytes = xvid_encore(m_handle, XVID_ENC_ENCODE, &frame, nullptr);
    if (bytes < 0 || static_cast<size_t>(bytes) > output.size()) return std::nullopt;
    std::memcpy(output.data(), m_chunk.data(), static_cast<size_t>(bytes));
    keyFrame = (frame.out_flags & XVID_KEYFRAME) != 0;
    return static_cast<uint32_t>(bytes);
  }

 private:
  BitmapInfoHeader m_input;
  uint32_t m_stride;
  void* m_handle;
  std::vector<uint8_t> m_chunk;
  std::vector<uint8_t> m_planes;  // the picture as Y, U, V planes
};

class CXvidDecompressor final : public IVideoDecompressor {
 public:
  CXvidDecompressor(const BitmapInfoHeader& raw, void* handle)
      : m_raw(raw), m_stride(DibStride(raw.width, 24)), m_imageBytes(DibImageBytes(raw)), m_handle(handle),
        m_last(m_imageBytes) {}
  ~CXvidDecompressor() override { xvid_decore(m_handle, XVID_DEC_DESTROY, nullptr, nullptr); }
  CXvidDecompressor(const CXvidDecompressor&) = delete;
  CXvidDecompressor& operator=(const CXvidDecompressor&) = delete;

  EVideoDecodeResult Decompress(std::span<const uint8_t> chunk, bool /*keyFrame*/, std::span<uint8_t> picture,
                                VideoDecodeBuffers buffers) override {
    if (picture.size() < m_imageBytes) return EVideoDecodeResult::kNothing;
    const bool held = m_last.IsHeldBy(picture, buffers.pictureKept);
    // libxvidcore writes into picture only when it gives a picture.
    if (chunk.size() > 1 && Decode(buffers.chunkPadded ? chunk : Padded(chunk), picture)) {
      m_last.Decoded(picture, held);
      return EVideoDecodeResult::kPicture;
    }
    // A placeholder or a chunk the decoder cannot use: the picture stays.
    m_last.NotDecoded(picture, held);
    return EVideoDecodeResult::kNothing;
  }

 private:
  // libxvidcore's bit reader fetches whole words ahead of the bits it uses, a
  // few bytes past the end of its input: a chunk whose buffer has no
  // kVideoChunkPaddingBytes zero bytes behind it is decoded from a copy in the
  // scratch buffer that has (the span leaves them out).
  std::span<const uint8_t> Padded(std::span<const uint8_t> chunk) {
    if (m_scratch.size() < chunk.size() + kVideoChunkPaddingBytes) {
      m_scratch.resize(chunk.size() + kVideoChunkPaddingBytes);
    }
    std::memcpy(m_scratch.data(), chunk.data(), chunk.size());
    std::memset(m_scratch.data() + chunk.size(), 0, kVideoChunkPaddingBytes);
    return {m_scratch.data(), chunk.size()};
  }

  // Runs the decoder over the chunk (a stream header may precede the picture);
  // true when a picture of our size was written.
  bool Decode(std::span<const uint8_t> chunk, std::span<uint8_t> picture) {
    const uint8_t* data = chunk.data();
    size_t left = chunk.size();
    while (left > 0) {
      xvid_dec_frame_t frame{};
      frame.version = XVID_VERSION;
      frame.bitstream = const_cast<uint8_t*>(data);
      frame.length = static_cast<int>(std::min<size_t>(left, 0x7fffffff));
      if (m_sizeMatches) {
        frame.output.csp = PictureColourSpace(m_raw);
        frame.output.plane[0] = picture.data();
        frame.output.stride[0] = static_cast<int>(m_stride);
      } else {
        // A stream of another size must never be written into our picture.
        frame.output.csp = XVID_CSP_NULL;
      }
      xvid_dec_stats_t stats{};
      stats.version = XVID_VERSION;
      const int used = xvid_decore(m_handle, XVID_DEC_DECODE, &frame, &stats);
      if (used < 0) return false;
      if (stats.type == XVID_TYPE_VOL) {
        m_sizeMatches = stats.data.vol.width == m_raw.width && stats.data.vol.height == Rows(m_raw);
      } else if (stats.type > 0) {
        return m_sizeMatches;
      }
      if (used == 0) return false;
      const size_t step = std::min<size_t>(static_cast<size_t>(used), left);
      data += step;
      left -= step;
    }
    return false;
  }

  BitmapInfoHeader m_raw;
  uint32_t m_stride;
  uint32_t m_imageBytes;
  void* m_handle;
  bool m_sizeMatches = false;  // the last stream header announced our size
  CLastDecodedPicture m_last;
  std::vector<uint8_t> m_scratch;  // the chunk being decoded and its padding
};

}  // namespace

VideoCodecInfo XvidCodecInfo() {
  VideoCodecInfo info;
  info.type = kCodecTypeVideo;
  info.handler = kFourCCXvid;
  info.flags = 0;  // no quality setting: the bit rate rules
  info.name = u"xvid";
  info.description = u"Xvid MPEG-4 Codec";
  return info;
}

bool XvidAcceptsPicture(const BitmapInfoHeader& format) {
  const int32_t rows = Rows(format);
  return format.size >= BitmapInfoHeader::kBytes && format.planes == 1 && format.bitCount == 24 &&
         format.compression == kCompressionRgb && format.width > 0 && format.width <= kMaxSide &&
         rows > 0 && rows <= kMaxSide && format.width % 2 == 0 && rows % 2 == 0;
}

std::optional<BitmapInfoHeader> XvidCompressedFormat(const BitmapInfoHeader& input) {
  if (!XvidAcceptsPicture(input)) return std::nullopt;
  BitmapInfoHeader format;
  format.width = input.width;
  format.height = Rows(input);
  format.planes = 1;
  format.bitCount = 24;
  format.compression = kFourCCXvid;
  format.sizeImage = DibImageBytes(format);
  return format;
}

uint32_t XvidMaxChunkSize(const BitmapInfoHeader& input) {
  if (!XvidAcceptsPicture(input)) return 0;
  // Six bytes a pixel is above what MPEG-4 intra coding of noise at the
  // finest quantiser can reach.
  return static_cast<uint32_t>(input.width) * static_cast<uint32_t>(Rows(input)) * 6 + 1024;
}

std::unique_ptr<IVideoCompressor> StartXvidCompressor(const BitmapInfoHeader& input,
                                                      const VideoSequenceSettings& settings) {
  if (!XvidAcceptsPicture(input) || !InitXvid()) return nullptr;
  xvid_plugin_single_t single{};
  single.version = XVID_VERSION;
  single.bitrate = static_cast<int>(settings.bitRate != 0
                                        ? settings.bitRate
                                        : DefaultVideoBitRate(input.width, Rows(input), settings.framePeriodUs));
  xvid_enc_plugin_t plugins[1] = {{xvid_plugin_single, &single}};

  xvid_enc_create_t create{};
  create.version = XVID_VERSION;
  create.profile = 0;  // no profile limit
  create.width = input.width;
  create.height = Rows(input);
  create.num_plugins = 1;
  create.plugins = plugins;
  create.max_bframes = 0;
  create.global = 0;
  FrameRate(settings.framePeriodUs, create.fincr, create.fbase);
  create.max_key_interval = std::max(1, settings.keyFrameInterval);
  create.frame_drop_ratio = 0;
  if (xvid_encore(nullptr, XVID_ENC_CREATE, &create, nullptr) < 0 || create.handle == nullptr) return nullptr;
  return std::make_unique<CXvidCompressor>(input, create.handle);
}

std::unique_ptr<IVideoDecompressor> StartXvidDecompressor(const BitmapInfoHeader& compressed,
                                                          const BitmapInfoHeader& raw) {
  if (compressed.compression != kFourCCXvid || !XvidAcceptsPicture(raw) || !InitXvid()) return nullptr;
  xvid_dec_create_t create{};
  create.version = XVID_VERSION;
  // No size given: the decoder then takes the size of each stream header and
  // reports it, and Decode writes only pictures of the raw size. (A decoder
  // created with a size silently decodes streams of other sizes as that size.)
  create.width = 0;
  create.height = 0;
  create.fourcc = static_cast<int>(kFourCCXvid);
  if (xvid_decore(nullptr, XVID_DEC_CREATE, &create, nullptr) < 0 || create.handle == nullptr) return nullptr;
  return std::make_unique<CXvidDecompressor>(raw, create.handle);
}

bool XvidCanEncode() {
  const BitmapInfoHeader format = Rgb24Format(16, 16);
  std::unique_ptr<IVideoCompressor> compressor = StartXvidCompressor(format, VideoSequenceSettings{});
  if (!compressor) return false;
  std::vector<uint8_t> picture(DibImageBytes(format), 0x80);
  std::vector<uint8_t> chunk(XvidMaxChunkSize(format));
  bool key = false;
  const std::optional<uint32_t> size = compressor->Compress(picture, chunk, key);
  return size && *size > 0 && key;
}
