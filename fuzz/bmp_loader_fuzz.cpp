// The BMP reader on arbitrary bytes, then the picture drawn small.
#include <QImage>
#include <QPainter>

#include <cstddef>
#include <cstdint>

#include "media/dib_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CDibImage picture;
  if (picture.LoadMemory(data, size, EPictureFormat::kBmp)) {
    QImage canvas(16, 16, QImage::Format_RGB32);
    QPainter painter(&canvas);
    picture.Draw(0, 0, picture.Width(), picture.Height(), 0, 0, 16, 16, painter);
  }
  return 0;
}
