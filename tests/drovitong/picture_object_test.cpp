// Still pictures: BMP, JPEG and GIF files loaded into the frame form, and
// files that cannot be read.
#include "drovitong/timeline/picture_object.h"

#include <gtest/gtest.h>

#include <string>

#include "media/dib_image.h"
#include "tests/drovitong/tong_test_fixtures.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_dir.h"

namespace {

// A 24-bit row of 161 pixels is 483 bytes, which a BMP pads to 484; the object must hand out rows
// without that byte.
TEST(PictureObjectTest, ABitmapOfOddWidthComesWithoutRowPadding) {
  CTempDir dir;
  CDibImage image(161, 121, 24);
  ASSERT_TRUE(image.IsLoaded());
  for (int y = 0; y < 121; ++y)
    for (int x = 0; x < 161; ++x)
      for (int c = 0; c < 3; ++c) image.Bits()[y * image.Stride() + x * 3 + c] = TaggedPixel(4, x, y, c);
  const std::string path = dir.File("odd.bmp");
  ASSERT_EQ(image.SaveFile(path), 1);

  CPictureObject object;
  ASSERT_TRUE(object.Open(path));
  EXPECT_EQ(object.Width(), 161);
  EXPECT_EQ(object.Height(), 121);
  CActionNode node;
  // PictureFor takes the node's volume into the object, as the next check shows.
  node.volume = 9;
  const CPictureLease lease = object.PictureFor(node);
  EXPECT_EQ(object.Volume(), 9);
  // 161 × 121 × 3 = 58443 bytes, one packed row after another.
  ASSERT_EQ(lease.Pixels().size(), 161u * 121 * 3);
  for (int y = 0; y < 121; ++y)
    for (int x = 0; x < 161; ++x)
      for (int c = 0; c < 3; ++c)
        ASSERT_EQ(lease.Pixels()[(static_cast<std::size_t>(y) * 161 + x) * 3 + c], TaggedPixel(4, x, y, c));
}

TEST(PictureObjectTest, AJpegComesAs24Bits) {
  CTempDir dir;
  // The image is filled with 0x80 in every byte.
  CDibImage image(40, 30, 24, 0x80);
  const std::string path = dir.File("grey.jpg");
  ASSERT_EQ(image.SaveFile(path), 1);
  CPictureObject object;
  ASSERT_TRUE(object.Open(path));
  const CPictureLease lease = object.PictureFor(CActionNode{});
  ASSERT_EQ(lease.Pixels().size(), 40u * 30 * 3);
  // JPEG is lossy, so each byte may stray up to 3 from 0x80.
  for (const std::uint8_t byte : lease.Pixels()) ASSERT_NEAR(byte, 0x80, 3);
}

TEST(PictureObjectTest, AFileThatCannotBeReadIsShown) {
  CTempDir dir;
  WriteFileBytes(dir.File("broken.jpg"), "not a picture");
  // Three kinds of failure: a file whose contents are not a picture, a file that does not exist,
  // and a text file; each shows exactly one message box naming the path.
  for (const std::string& path : {dir.File("broken.jpg"), dir.File("missing.bmp"), dir.File("text.txt")}) {
    CMessageBoxRecorder boxes;
    CPictureObject object;
    EXPECT_FALSE(object.Open(path));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, path + " 파일 에러 입니다.");
    EXPECT_FALSE(object.HasPicture());
    // A failed open leaves no picture, so the lease tests false.
    EXPECT_FALSE(object.PictureFor(CActionNode{}));
  }
}

}  // namespace
