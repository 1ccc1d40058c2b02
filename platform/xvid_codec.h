#pragma once
// XviD (MPEG-4 Visual, ISO/IEC 14496-2) compression and decompression through libxvidcore: the
// "XVID" codec of platform/video_codec.h.
//
// The layer has no settings to show or change: nothing is shown while
// compressing, and pictures always go in and come out as 24-bit BGR DIBs (converted to 4:2:0 planes by
// platform/bgr_to_yv12.h on the way in, from 4:2:0 inside libxvidcore on the way out).
//
// Sequences have no B-frames, so every picture in gives its chunk out at once.
// libxvidcore reads a few bytes beyond the end of its input: the decompressor
// hands it a zero-padded copy of each chunk unless the caller says the chunk
// is padded already (VideoDecodeBuffers), so callers need no padding.
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/video_codec.h"

// The XviD entry of the installed codec list.
VideoCodecInfo XvidCodecInfo();

// Whether XviD takes pictures of this format: 24-bit uncompressed, even width
// and height up to 8190 (either row order).
bool XvidAcceptsPicture(const BitmapInfoHeader& format);
// The format of the XviD stream made from such pictures: biSize 40, their
// width and height, 1 plane, 24 bits, compression "XVID", their image size.
std::optional<BitmapInfoHeader> XvidCompressedFormat(const BitmapInfoHeader& input);
// Room enough for any chunk XviD makes of one such picture.
uint32_t XvidMaxChunkSize(const BitmapInfoHeader& input);

std::unique_ptr<IVideoCompressor> StartXvidCompressor(const BitmapInfoHeader& input,
                                                      const VideoSequenceSettings& settings);
std::unique_ptr<IVideoDecompressor> StartXvidDecompressor(const BitmapInfoHeader& compressed,
                                                          const BitmapInfoHeader& raw);

// The start-up check: whether libxvidcore is present and compresses a picture.
bool XvidCanEncode();
