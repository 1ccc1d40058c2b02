/*
 * Converts between DIB rows and the frame form. FrameFormBytes sizes a picture and refuses sides
 * that are not positive or too large. FrameFormHeader builds the matching 24-bit header from that
 * size. CopyDibRowsToFrameForm strips the row padding while it copies.
 */
#include "drovitong/timeline/frame_form.h"

#include <cstring>

#include "media/dib_image.h"

std::size_t FrameFormBytes(std::int64_t width, std::int64_t height) {
  if (width <= 0 || height <= 0 || !FitsAs24BitPicture(width, height)) return 0;
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
}

void CopyDibRowsToFrameForm(const std::uint8_t* dibRows, std::size_t stride, int width, int height,
                            std::uint8_t* frame) {
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
  // When the source rows carry no padding, the rows are contiguous and one copy moves the whole
  // picture.
  if (stride == rowBytes) {
    std::memcpy(frame, dibRows, rowBytes * static_cast<std::size_t>(height));
    return;
  }
  for (int row = 0; row < height; ++row)
    std::memcpy(frame + rowBytes * static_cast<std::size_t>(row), dibRows + stride * static_cast<std::size_t>(row),
                rowBytes);
}

BitmapInfoHeader FrameFormHeader(int width, int height) {
  BitmapInfoHeader header;
  header.width = width;
  header.height = height;
  header.planes = 1;
  header.bitCount = 24;
  // This is 0 when FrameFormBytes refuses the sides.
  header.sizeImage = static_cast<std::uint32_t>(FrameFormBytes(width, height));
  return header;
}
