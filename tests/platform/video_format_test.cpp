/*
 * Tests the 40-byte bitmap info header: its little-endian byte layout, the refusal of short or
 * smaller-sized headers, and the row and image sizes of DIB pixel data padded to four bytes.
 */
#include <gtest/gtest.h>

#include "platform/video_format.h"

namespace {

TEST(VideoFormat, HeaderBytesRoundTripLittleEndian) {
  BitmapInfoHeader header = Rgb24Format(640, 480);
  header.compression = kFourCCXvid;
  const auto bytes = header.ToBytes();
  EXPECT_EQ(bytes[0], 40);
  EXPECT_EQ(bytes[4], 0x80);  // 640
  EXPECT_EQ(bytes[5], 0x02);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()) + 16, 4), "XVID");
  EXPECT_EQ(BitmapInfoHeader::FromBytes(bytes), header);
}

TEST(VideoFormat, ShortOrUndersizedHeadersAreRefused) {
  const auto bytes = Rgb24Format(2, 2).ToBytes();
  EXPECT_FALSE(BitmapInfoHeader::FromBytes(std::span(bytes).first(39)));
  auto small = bytes;
  small[0] = 12;  // an older, shorter header
  EXPECT_FALSE(BitmapInfoHeader::FromBytes(small));
}

TEST(VideoFormat, DibRowsArePaddedToFourBytes) {
  struct Case { int width; int bits; uint32_t stride; };
  // The stride is width times bits rounded up to whole four-byte units: 5 pixels at 24 bits are 15
  // bytes, padded to 16. A height of -3 still counts 3 rows, giving 48 bytes.
  const Case cases[] = {{640, 24, 1920}, {1, 24, 4}, {3, 24, 12}, {5, 24, 16}, {5, 8, 8}, {0, 24, 0}};
  for (const Case& c : cases) EXPECT_EQ(DibStride(c.width, c.bits), c.stride) << c.width << "x" << c.bits;
  EXPECT_EQ(DibImageBytes(Rgb24Format(5, -3)), 48u);  // top-down counts its rows too
  EXPECT_EQ(Rgb24Format(640, 480).sizeImage, 921600u);
}

}  // namespace
