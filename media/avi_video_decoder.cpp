#include "media/avi_video_decoder.h"

#include <string>
#include <vector>

#include "media/vfw_codec.h"

namespace {

class CXvidAviVideoDecoder : public IAviVideoDecoder {
 public:
  bool Open(const BitmapInfoHeader& raw) override {
    std::vector<std::string> names;
    std::vector<uint32_t> fourccs;
    std::vector<uint32_t> flags;
    CVfwCodec::EnumCompressors(names, fourccs, flags);
    for (uint32_t fourcc : fourccs) {
      if (fourcc == kFourCCXvid) return m_codec.OpenDecompressor(fourcc, raw);
    }
    return false;
  }
  bool Decode(std::span<const uint8_t> chunk, std::span<uint8_t> picture, uint32_t indexFlags) override {
    return m_codec.DecompressFrame(chunk, picture, indexFlags);
  }

 private:
  CVfwCodec m_codec;
};

}  // namespace

const AviVideoDecoderMaker& InstalledAviVideoDecoder() {
  static const AviVideoDecoderMaker maker = [] { return std::unique_ptr<IAviVideoDecoder>(new CXvidAviVideoDecoder); };
  return maker;
}
