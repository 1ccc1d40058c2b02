#include "media/tong_avi_writer.h"

namespace {

BitmapInfoHeader TongInputFormat(int width, int height) {
  BitmapInfoHeader format;
  format.width = width;
  format.height = height;
  format.planes = 1;
  format.bitCount = 24;
  format.compression = kCompressionRgb;
  format.sizeImage = static_cast<uint32_t>(width) * static_cast<uint32_t>(height) * 3;
  return format;
}

}  // namespace

CTongAviWriter::CTongAviWriter(int width, int height, uint32_t microSecPerFrame, uint32_t rate,
                               const AviCodecSet& codecs)
    : CAviWriter(EVariant::kTong, TongInputFormat(width, height), AviFrameRate{microSecPerFrame, rate}, codecs) {}
