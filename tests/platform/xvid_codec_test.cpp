/*
 * Checks the XviD codec wrapper through the platform's generic video codec calls. It covers lookup
 * by FourCC, which raw formats a compressor will start for, and the default bit rate. It also
 * covers how a decompressor behaves on streams of another size, on top-down pictures and on
 * damaged chunks. Each round trip starts a compressor and a decompressor for the same FourCC and
 * sizes the chunk buffer with MaxCompressedVideoSize for the stream's format. Compress output then
 * goes straight into Decompress, with the key flag that Compress set.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/video_codec.h"
#include "platform/xvid_codec.h"
#include "tests/support/test_pictures.h"

namespace {

TEST(XvidCodec, IsInstalledAndEncodes) {
  const std::optional<VideoCodecInfo> info = FindVideoCodec(kFourCCXvid);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->type, kCodecTypeVideo);
  EXPECT_FALSE(info->description.empty());
  EXPECT_FALSE(FindVideoCodec(MakeFourCC('x', 'v', 'i', 'd')));  // compared byte for byte
  EXPECT_TRUE(XvidCanEncode());
}

TEST(XvidCodec, AcceptsOnlyEvenSized24BitPictures) {
  struct Case { BitmapInfoHeader format; bool accepted; const char* what; };
  BitmapInfoHeader bits32 = Rgb24Format(640, 480);
  bits32.bitCount = 32;
  BitmapInfoHeader compressed = Rgb24Format(640, 480);
  compressed.compression = kFourCCXvid;
  // XvidAcceptsPicture and StartVideoCompressor must agree on each case. A negative height
  // (top-down) and the 2×2 minimum are accepted. Odd sides, zero width, a width of 8192, 32 bits a
  // pixel and an already compressed format are refused.
  const Case cases[] = {
      {Rgb24Format(640, 480), true, "bottom-up"},    {Rgb24Format(640, -480), true, "top-down"},
      {Rgb24Format(2, 2), true, "smallest"},         {Rgb24Format(641, 480), false, "odd width"},
      {Rgb24Format(640, 481), false, "odd height"},  {Rgb24Format(0, 480), false, "empty"},
      {Rgb24Format(8192, 480), false, "too wide"},   {bits32, false, "32 bits"},
      {compressed, false, "already compressed"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(XvidAcceptsPicture(c.format), c.accepted) << c.what;
    // A refused format must make StartVideoCompressor return null; an accepted one must give a
    // compressor.
    EXPECT_EQ(StartVideoCompressor(kFourCCXvid, c.format, {}) != nullptr, c.accepted) << c.what;
  }
}

TEST(XvidCodec, DefaultBitRateFollowsThePixelRate) {
  // The third argument is microseconds per frame, so 40000 is 25 frames a second. Each expected
  // value equals pixels a second times 25/128: 640×480×25 = 7,680,000 gives 1,500,000, and
  // 1280×720×25 gives 4,500,000.
  EXPECT_EQ(DefaultVideoBitRate(640, 480, 40000), 1500000u);
  EXPECT_EQ(DefaultVideoBitRate(1280, 720, 40000), 4500000u);
  EXPECT_NEAR(DefaultVideoBitRate(640, 480, 33367), 1798183.0, 1.0);  // 29.97 frames a second
  // By the same ratio, 16×16×25 would give only 1,250 bits a second, so 64000 here is the floor
  // and not the ratio.
  EXPECT_EQ(DefaultVideoBitRate(16, 16, 40000), 64000u);              // a floor for tiny pictures
}

// Chunks of a stream of one size fed to a decompressor of another never touch
// its picture (a larger stream would overrun it).
TEST(XvidCodec, StreamOfAnotherSizeLeavesThePictureAlone) {
  struct Case { int streamWidth, streamHeight, width, height; };
  // One case feeds a larger stream into a smaller decompressor; the other feeds a smaller stream
  // into a larger one.
  const Case cases[] = {{640, 480, 320, 240}, {320, 240, 640, 480}};
  for (const Case& c : cases) {
    const BitmapInfoHeader streamFormat = Rgb24Format(c.streamWidth, c.streamHeight);
    std::unique_ptr<IVideoCompressor> compressor = StartVideoCompressor(kFourCCXvid, streamFormat, {});
    ASSERT_TRUE(compressor);
    const BitmapInfoHeader raw = Rgb24Format(c.width, c.height);
    std::unique_ptr<IVideoDecompressor> decompressor =
        StartVideoDecompressor(kFourCCXvid, *CompressedVideoFormat(kFourCCXvid, raw), raw);
    ASSERT_TRUE(decompressor);
    std::vector<uint8_t> chunk(MaxCompressedVideoSize(kFourCCXvid, streamFormat));
    // 0x5A fills the picture so that any write by Decompress shows up in the final comparison.
    std::vector<uint8_t> picture(DibImageBytes(raw), 0x5A);
    for (int frame = 0; frame < 3; ++frame) {
      bool key = false;
      const std::optional<uint32_t> size =
          compressor->Compress(MovingTestPicture(c.streamWidth, c.streamHeight, frame), chunk, key);
      ASSERT_TRUE(size);
      // Keyframes and delta frames alike must report kNothing.
      EXPECT_EQ(decompressor->Decompress(std::span(chunk).first(*size), key, picture), EVideoDecodeResult::kNothing);
    }
    EXPECT_EQ(picture, std::vector<uint8_t>(DibImageBytes(raw), 0x5A)) << c.streamWidth << " into " << c.width;
  }
}

// Top-down pictures (negative height) go in and come out top-down.
TEST(XvidCodec, TopDownPicturesKeepTheirRowOrder) {
  const BitmapInfoHeader format = Rgb24Format(160, -120);
  const std::vector<uint8_t> bottomUp = MovingTestPicture(160, 120, 0);
  const uint32_t stride = DibStride(160, 24);
  std::vector<uint8_t> topDown(bottomUp.size());
  for (uint32_t row = 0; row < 120; ++row) {
    // Reverses the row order: top-down row 0 takes bottom-up row 119, the last stored row, and row
    // 119 takes row 0.
    std::copy_n(bottomUp.begin() + (119 - row) * stride, stride, topDown.begin() + row * stride);
  }
  std::unique_ptr<IVideoCompressor> compressor = StartVideoCompressor(kFourCCXvid, format, {});
  std::unique_ptr<IVideoDecompressor> decompressor =
      StartVideoDecompressor(kFourCCXvid, *CompressedVideoFormat(kFourCCXvid, format), format);
  ASSERT_TRUE(compressor && decompressor);
  std::vector<uint8_t> chunk(MaxCompressedVideoSize(kFourCCXvid, format));
  bool key = false;
  const std::optional<uint32_t> size = compressor->Compress(topDown, chunk, key);
  ASSERT_TRUE(size);
  std::vector<uint8_t> decoded(topDown.size());
  ASSERT_EQ(decompressor->Decompress(std::span(chunk).first(*size), key, decoded), EVideoDecodeResult::kPicture);
  // The comparison is against the top-down input, so the decoded rows must come out in that same
  // top-down order.
  EXPECT_GT(PictureSnr(topDown, decoded), 30.0);
}

TEST(XvidCodec, DamagedChunksKeepTheLastPicture) {
  const BitmapInfoHeader format = Rgb24Format(64, 48);
  std::unique_ptr<IVideoCompressor> compressor = StartVideoCompressor(kFourCCXvid, format, {});
  std::unique_ptr<IVideoDecompressor> decompressor =
      StartVideoDecompressor(kFourCCXvid, *CompressedVideoFormat(kFourCCXvid, format), format);
  ASSERT_TRUE(compressor && decompressor);
  std::vector<uint8_t> chunk(MaxCompressedVideoSize(kFourCCXvid, format));
  bool key = false;
  const std::optional<uint32_t> size = compressor->Compress(MovingTestPicture(64, 48, 0), chunk, key);
  ASSERT_TRUE(size);
  std::vector<uint8_t> decoded(DibImageBytes(format));
  // Decoded as a keyframe whatever flag Compress set. This gives the reference picture that the
  // damaged chunks must leave in place.
  ASSERT_EQ(decompressor->Decompress(std::span(chunk).first(*size), true, decoded), EVideoDecodeResult::kPicture);

  const std::vector<std::vector<uint8_t>> damaged = {
      {}, {0x7F}, std::vector<uint8_t>(200, 0xFF)};
  for (const std::vector<uint8_t>& bad : damaged) {
    // A zeroed buffer for each chunk means the last picture has to be written into it, not just
    // left where it was.
    std::vector<uint8_t> picture(decoded.size(), 0);
    // The result is not checked; only the picture must match.
    decompressor->Decompress(bad, false, picture);
    EXPECT_EQ(picture, decoded) << bad.size() << " bytes";
  }
}

}  // namespace
