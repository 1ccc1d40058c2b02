// The GIF reader on arbitrary bytes, then the picture drawn small (through
// its mask when it has a transparent colour).
#include <QImage>
#include <QPainter>

#include <cstddef>
#include <cstdint>

#include "media/dib_image.h"
#include "media/little_endian.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Screens of many megapixels only make the run slow.
  if (size >= 10 && static_cast<uint64_t>(GetLe16(data + 6)) * GetLe16(data + 8) > (1u << 22)) {
    return 0;
  }
  CDibImage picture;
  if (picture.LoadMemory(data, size, EPictureFormat::kGif)) {
    QImage canvas(16, 16, QImage::Format_RGB32);
    QPainter painter(&canvas);
    picture.Draw(0, 0, picture.Width(), picture.Height(), 0, 0, 16, 16, painter);
  }
  return 0;
}
