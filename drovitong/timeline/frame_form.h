#pragma once
// DroviTong's frame form: a picture of width × height pixels held as
// width × height × 3 bytes, blue, green, red, the bottom row first, with no
// row padding. Decoders and CDibImage give DIB rows padded to four bytes;
// these helpers drop the padding on the way in.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/video_format.h"

// Bytes of one picture of the frame form; 0 when a side is not positive or
// the picture would not fit in memory (more than 512 MB).
std::size_t FrameFormBytes(std::int64_t width, std::int64_t height);

// Copies height rows of width 24-bit pixels from DIB rows of the given
// stride into the frame form. The caller gives buffers of the right sizes.
void CopyDibRowsToFrameForm(const std::uint8_t* dibRows, std::size_t stride, int width, int height,
                            std::uint8_t* frame);

// The 40-byte picture header of an object's frame: 1 plane, 24 bits,
// width × height, image size width × height × 3.
BitmapInfoHeader FrameFormHeader(int width, int height);
