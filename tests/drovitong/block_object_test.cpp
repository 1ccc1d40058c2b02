// Picture blocks: frames addressed in the file, the frame form of odd
// widths, headers that are refused, and new blocks with their frames.
#include "drovitong/timeline/block_object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drovitong/timeline/pbl_header.h"
#include "tests/drovitong/tong_test_fixtures.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_dir.h"

namespace {

// Frames whose every byte is the frame's number + 1.
std::string NumberedFrames(int frames, int width, int height) {
  std::string pictures;
  // Each frame takes width × height × 3 bytes, with no row padding, all set to i + 1. So 4 frames
  // of 6 × 5 give 4 × 90 = 360 bytes, and frame 2 holds only 3s.
  for (int i = 0; i < frames; ++i) pictures.append(static_cast<std::size_t>(width) * height * 3, static_cast<char>(i + 1));
  return pictures;
}

// Reverses NumberedFrames. It returns -1 for an empty lease and -2 when the bytes differ;
// otherwise it returns the first byte minus one. A zero-filled frame also reads as -1, because 0 −
// 1 = -1.
int FrameNumber(const CPictureLease& lease) {
  if (!lease) return -1;
  const std::uint8_t first = lease.Pixels()[0];
  for (const std::uint8_t byte : lease.Pixels())
    if (byte != first) return -2;
  return first - 1;
}

// Only frameIndex is set; the rest of the node keeps its defaults.
CActionNode At(int frameIndex) {
  CActionNode node;
  node.frameIndex = frameIndex;
  return node;
}

class BlockObjectTest : public ::testing::Test {
 protected:
  // Each call with the default name rewrites the same file in the temporary folder and returns its
  // path.
  std::string Pbl(const std::string& bytes, const std::string& name = "block.pbl") {
    const std::string path = m_dir.File(name);
    WriteFileBytes(path, bytes);
    return path;
  }

  CTempDir m_dir;
  // This recorder lives as long as the test, so a check against it covers every box shown during
  // the test.
  CMessageBoxRecorder m_boxes;
};

TEST_F(BlockObjectTest, ThePlacementsFrameIndexNamesThePicture) {
  CBlockObject object;
  ASSERT_TRUE(object.Open(Pbl(PblBytes(4, 6, 5, NumberedFrames(4, 6, 5)))));
  EXPECT_EQ(object.FrameCount(), 4);
  EXPECT_EQ(object.Width(), 6);
  EXPECT_EQ(object.Height(), 5);
  struct Case {
    int index;
    int shown;
  };
  // Indices 0 to 3 pick their own frame. The cases expect 4, -1 and 1000, which are outside 0..3
  // above and below, to show the last frame, 3.
  const Case cases[] = {{2, 2}, {0, 0}, {3, 3}, {4, 3}, {-1, 3}, {1000, 3}, {1, 1}};
  // The streamed index names the failing case in the output.
  for (const Case& c : cases) EXPECT_EQ(FrameNumber(object.PictureFor(At(c.index))), c.shown) << c.index;
  EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(BlockObjectTest, RowsOfOddWidthsAreReadWithoutPadding) {
  std::string pictures;
  for (int y = 0; y < 121; ++y)
    for (int x = 0; x < 161; ++x)
      for (int c = 0; c < 3; ++c) pictures.push_back(static_cast<char>(TaggedPixel(9, x, y, c)));
  CBlockObject object;
  // A 161-pixel row is 483 bytes, which is not a multiple of 4. Frame 1 must therefore start
  // exactly at 161 × 121 × 3 = 58443 bytes, or its bytes will not match those of frame 0.
  ASSERT_TRUE(object.Open(Pbl(PblBytes(2, 161, 121, pictures + pictures))));
  const CPictureLease lease = object.PictureFor(At(1));
  ASSERT_EQ(lease.Pixels().size(), 161u * 121 * 3);
  EXPECT_TRUE(std::equal(lease.Pixels().begin(), lease.Pixels().end(),
                         reinterpret_cast<const std::uint8_t*>(pictures.data())));
}

TEST_F(BlockObjectTest, HostileHeadersAreRefused) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  // One frame of 4 × 4 is 48 bytes. "pictures past the end" gives 3 frames only 143 of the 144
  // bytes they need. 16384 × 16384 × 3 = 805306368 bytes is over 512 MB (536870912). 0x7FFFFFFF
  // frames of 1024 × 1024 × 3 bytes cannot be addressed by any file offset.
  const Case cases[] = {
      {"short header", std::string(11, '\0')},
      {"negative count", PblBytes(-1, 4, 4, "")},
      {"zero width", PblBytes(1, 0, 4, std::string(48, 'a'))},
      {"negative height", PblBytes(1, 4, -4, std::string(48, 'a'))},
      {"a picture larger than memory", PblBytes(1, 0x7FFFFFFF, 0x7FFFFFFF, "")},
      {"a picture over 512 MB", PblBytes(1, 16384, 16384, "")},
      {"pictures past the end", PblBytes(3, 4, 4, std::string(2 * 48 + 47, 'a'))},
      {"a count that overflows the offset", PblBytes(0x7FFFFFFF, 1024, 1024, std::string(4096, 'a'))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = Pbl(c.bytes);
    // A fresh recorder per case makes each case count only its own box.
    CMessageBoxRecorder boxes;
    CBlockObject object;
    EXPECT_FALSE(object.Open(path));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    // The expected text is the file's path followed by the fixed file-error text.
    EXPECT_EQ(boxes.Boxes()[0].text, path + " 파일 에러 입니다.");
    EXPECT_FALSE(object.IsFileOpen());
    // After a refused open, PictureFor gives an empty lease for any index.
    EXPECT_FALSE(object.PictureFor(At(0)));
  }
  // An empty block and one with a trailing byte are fine.
  CBlockObject empty;
  // Zero frames with no picture bytes is accepted.
  EXPECT_TRUE(empty.Open(Pbl(PblBytes(0, 4, 4, ""))));
  CBlockObject trailing;
  // This is one 48-byte frame plus one extra byte.
  EXPECT_TRUE(trailing.Open(Pbl(PblBytes(1, 4, 4, std::string(49, 'a')))));
}

TEST_F(BlockObjectTest, ANewBlockIsMadeWithZeroFramesThatWriteFrameFills) {
  CBlockObject object;
  // The arguments are the folder, 4 frames, width 8 and height 6.
  ASSERT_TRUE(object.CreateBlock(m_dir.Path(), 4, 8, 6));
  const std::string path = object.SourcePath();
  // rfind with position 0 only matches at the start, so this checks that the name begins with the
  // folder and the block prefix.
  EXPECT_EQ(path.rfind(m_dir.Path() + "[DroImgBlock]", 0), 0u) << path;
  EXPECT_EQ(path.substr(path.size() - 4), ".pbl");
  // A 12-byte header plus 4 × 8 × 6 × 3 = 576 picture bytes makes 588 bytes.
  EXPECT_EQ(ReadFileBytes(path).size(), 12u + 4 * 8 * 6 * 3);
  // The new frames are zero bytes, so FrameNumber reads them as -1.
  EXPECT_EQ(FrameNumber(object.PictureFor(At(3))), -1) << "zero pictures";

  // The frame is 8 × 6 × 3 = 144 bytes of value 3.
  const std::vector<std::uint8_t> frame(8 * 6 * 3, 3);  // reads as frame 2
  EXPECT_TRUE(object.WriteFrame(2, frame));
  // Index 4 equals the frame count and -1 is below 0, so both are refused. A 10-byte frame is
  // refused because it is not 144 bytes.
  EXPECT_FALSE(object.WriteFrame(4, frame));
  EXPECT_FALSE(object.WriteFrame(-1, frame));
  EXPECT_FALSE(object.WriteFrame(1, std::vector<std::uint8_t>(10, 3)));
  EXPECT_EQ(FrameNumber(object.PictureFor(At(2))), 2);

  // What was written is a block any reader takes.
  CBlockObject reader;
  // Reopening from disk shows that WriteFrame reached the file and not only the open object.
  ASSERT_TRUE(reader.Open(path));
  EXPECT_EQ(reader.FrameCount(), 4);
  EXPECT_EQ(FrameNumber(reader.PictureFor(At(2))), 2);
  // Frame 1 was never written and still holds zeros.
  EXPECT_EQ(FrameNumber(reader.PictureFor(At(1))), -1);

  // A second block of the same second gets a name of its own.
  CBlockObject second;
  // The second block is made right after the first, so its time-based name can collide and must be
  // made unique.
  ASSERT_TRUE(second.CreateBlock(m_dir.Path(), 1, 2, 2));
  EXPECT_NE(second.SourcePath(), path);
  EXPECT_EQ(ReadFileBytes(path).size(), 12u + 4 * 8 * 6 * 3) << "the first block is untouched";
}

TEST_F(BlockObjectTest, ANewBlockOfARefusedSizeOrFolderIsNotMade) {
  // Each tuple has one refused value: a negative frame count, a zero width or a negative height.
  for (const auto& [frames, width, height] : {std::tuple{-1, 8, 8}, std::tuple{2, 0, 8}, std::tuple{2, 8, -1}}) {
    CMessageBoxRecorder boxes;
    CBlockObject object;
    EXPECT_FALSE(object.CreateBlock(m_dir.Path(), frames, width, height));
    EXPECT_EQ(boxes.Boxes().size(), 1u);
  }
  CMessageBoxRecorder boxes;
  CBlockObject object;
  // The folder does not exist, so the file cannot be created.
  EXPECT_FALSE(object.CreateBlock(m_dir.File("no/such/folder/"), 1, 4, 4));
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_NE(boxes.Boxes()[0].text.find("파일 에러 입니다."), std::string::npos);
}

}  // namespace
