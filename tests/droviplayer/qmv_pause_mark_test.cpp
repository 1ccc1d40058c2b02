#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "media/qmv_player_picture.h"
#include "media/qmv_stream_header.h"
#include "platform/video_format.h"

namespace {

// A mark whose pixel (i, j) is (i + 1, j + 1, 9), with a hole of zero pixels
// in the row 10 from column 20 to 29.
std::vector<std::uint8_t> NumberedMark() {
  std::vector<std::uint8_t> mark(kQmvPauseBytes);
  for (int i = 0; i < kQmvPauseSide; ++i)
    for (int j = 0; j < kQmvPauseSide; ++j) {
      std::uint8_t* p = mark.data() + (i * kQmvPauseSide + j) * 3;
      const bool hole = i == 10 && j >= 20 && j < 30;
      p[0] = hole ? 0 : static_cast<std::uint8_t>(i + 1);
      p[1] = hole ? 0 : static_cast<std::uint8_t>(j + 1);
      p[2] = hole ? 0 : 9;
    }
  return mark;
}

// Paints the whole picture with the chunk's first byte.
class CFillDecoder final : public IAviVideoDecoder {
 public:
  bool Open(const BitmapInfoHeader&) override { return true; }
  bool Decode(std::span<const std::uint8_t> chunk, std::span<std::uint8_t> picture, std::uint32_t) override {
    if (chunk.empty()) return false;
    std::fill(picture.begin(), picture.end(), chunk[0]);
    return true;
  }
};

}  // namespace

TEST(QmvPauseMarkTest, CentredClippedAndHolesLeftOutOnPaddedRows) {
  struct Case {
    int width;
    int height;
  };
  const std::vector<std::uint8_t> mark = NumberedMark();
  for (const Case& c : {Case{161, 121}, Case{48, 36}, Case{72, 72}, Case{1, 1}, Case{73, 5}}) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    const std::size_t stride = DibStride(c.width, 24);
    const std::size_t bytes = stride * c.height;
    // Guard bytes after the picture catch a write past its end.
    std::vector<std::uint8_t> picture(bytes + 64, 0xAB);
    DrawQmvPauseMark(std::span(picture).first(bytes), c.width, c.height, mark);
    for (std::size_t k = bytes; k < picture.size(); ++k) ASSERT_EQ(picture[k], 0xAB);
    const int left = (c.width - 72) / 2;
    const int bottom = (c.height - 72) / 2;
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        const std::uint8_t* p = picture.data() + y * stride + x * 3;
        const int i = y - bottom;
        const int j = x - left;
        const bool inside = i >= 0 && i < 72 && j >= 0 && j < 72 && !(i == 10 && j >= 20 && j < 30);
        if (inside) {
          ASSERT_EQ(p[0], i + 1) << x << "," << y;
          ASSERT_EQ(p[1], j + 1) << x << "," << y;
        } else {
          ASSERT_EQ(p[0], 0xAB) << x << "," << y;
        }
      }
      // Row padding stays untouched.
      for (std::size_t k = c.width * 3; k < stride; ++k) ASSERT_EQ(picture[y * stride + k], 0xAB);
    }
  }
}

TEST(QmvPauseMarkTest, DrawnOncePerPicture) {
  std::vector<std::uint8_t> mark(kQmvPauseBytes, 0x40);
  CQmvPicture picture(72, 72, nullptr, mark);
  picture.DrawPauseMark();
  EXPECT_EQ(picture.Copy()[0], 0x40);
  // A mark of the wrong size draws nothing.
  std::vector<std::uint8_t> plain(72 * 72 * 3, 0);
  DrawQmvPauseMark(plain, 72, 72, std::vector<std::uint8_t>(100, 1));
  EXPECT_EQ(plain[0], 0);
}

// A pause whose target frame is a key frame decodes nothing: the picture
// shown stays under the mark instead of going black.
TEST(QmvPauseMarkTest, AnEmptyRunKeepsThePictureShown) {
  CQmvPicture picture(8, 8, std::make_unique<CFillDecoder>(), std::vector<std::uint8_t>(kQmvPauseBytes, 0x40));
  picture.DecodeRun({{0x77}}, {kQmvKeyFrame});
  EXPECT_EQ(picture.Copy()[0], 0x77);
  picture.DecodeRun({}, {});
  EXPECT_EQ(picture.Copy()[0], 0x77);
  picture.DecodeRun({{0x22}, {0x33}}, {kQmvKeyFrame, 0});
  EXPECT_EQ(picture.Copy()[0], 0x33);
}
