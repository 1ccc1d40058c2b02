/*
 * Supplies the installed video decoder, XviD opened through CVfwCodec, with every call passed
 * straight to the codec.
 */
#include "media/avi_video_decoder.h"

#include <string>
#include <vector>

#include "media/vfw_codec.h"

namespace {

class CXvidAviVideoDecoder : public IAviVideoDecoder {
 public:
  // Open fails before touching the codec when no XVID compressor is installed.
  bool Open(const BitmapInfoHeader& raw) override {
    return CVfwCodec::IsInstalled(kFourCCXvid) && m_codec.OpenDecompressor(kFourCCXvid, raw);
  }
  bool Decode(std::span<const uint8_t> chunk, std::span<uint8_t> picture, uint32_t indexFlags) override {
    return m_codec.DecompressFrame(chunk, picture, indexFlags);
  }
  bool DecodeInPlace(std::span<const uint8_t> chunk, std::span<uint8_t> picture, uint32_t indexFlags,
                     VideoDecodeBuffers buffers) override {
    return m_codec.DecompressFrame(chunk, picture, indexFlags, buffers);
  }

 private:
  CVfwCodec m_codec;
};

}  // namespace

const AviVideoDecoderMaker& InstalledAviVideoDecoder() {
  // The maker is built once; each call returns a new decoder with its own codec.
  static const AviVideoDecoderMaker maker = [] { return std::unique_ptr<IAviVideoDecoder>(new CXvidAviVideoDecoder); };
  return maker;
}
