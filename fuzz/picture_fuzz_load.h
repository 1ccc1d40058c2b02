#pragma once
// Shared by the picture loader fuzz targets: load the bytes in one format and,
// when they make a picture, draw it small (through its mask if it has one).
#include <QImage>
#include <QPainter>

#include <cstddef>
#include <cstdint>

#include "media/dib_image.h"

inline void LoadAndDrawPicture(const uint8_t* data, size_t size, EPictureFormat format) {
  CDibImage picture;
  if (!picture.LoadMemory(data, size, format)) return;
  QImage canvas(16, 16, QImage::Format_RGB32);
  QPainter painter(&canvas);
  picture.Draw(0, 0, picture.Width(), picture.Height(), 0, 0, 16, 16, painter);
}
