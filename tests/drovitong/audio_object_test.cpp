// Audio objects over QVO files: whole blocks only, the volume table, where
// SeekSound and ResetSound put the next block, and files that cannot be read.
#include "drovitong/timeline/audio_object.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "drovitong/timeline/object_volume.h"
#include "media/pcm_block.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_dir.h"

namespace {

using Samples = std::vector<std::int16_t>;

// A QVO whose block b holds the sample value b + 1 throughout, then extra bytes.
std::string QvoBytes(int blocks, std::size_t extra = 0) {
  // Each block holds kPcmBlockSamples copies of b + 1, so any one sample tells which block was
  // played. The extra 0x01 bytes make a partial block after the whole ones.
  std::string bytes;
  for (int b = 0; b < blocks; ++b) {
    Samples block(kPcmBlockSamples, static_cast<std::int16_t>(b + 1));
    // The samples are appended as raw bytes in host order, kPcmBlockBytes per block.
    bytes.append(reinterpret_cast<const char*>(block.data()), kPcmBlockBytes);
  }
  return bytes + std::string(extra, '\x01');
}

// The value of the first sample of every block the object gives.
std::vector<int> BlockValues(CAudioObject& object) {
  std::vector<int> values;
  Samples block(kPcmBlockSamples);
  while (object.NextSoundBlock(block.data()) && values.size() < 100) values.push_back(block[0]);
  return values;
}

// m_dir holds each test's QVO files. m_boxes records the message boxes, so a test can check that
// none or which ones were shown.
class AudioObjectTest : public ::testing::Test {
 protected:
  std::string Qvo(const std::string& bytes, const std::string& name = "sound.qvo") {
    const std::string path = m_dir.File(name);
    WriteFileBytes(path, bytes);
    return path;
  }

  CTempDir m_dir;
  CMessageBoxRecorder m_boxes;
};

TEST_F(AudioObjectTest, OnlyWholeBlocksCount) {
  struct Case {
    std::size_t bytes;
    int blocks;
  };
  // The cases take a block as 48000 bytes. 47999 bytes make no block, and 3 × 48000 + 47999 make
  // three; a trailing partial block is neither counted nor played.
  const Case cases[] = {{0, 0}, {47999, 0}, {48000, 1}, {48001, 1}, {3 * 48000 + 47999, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    CAudioObject object;
    ASSERT_TRUE(object.Open(Qvo(std::string(c.bytes, '\x02'))));
    EXPECT_EQ(object.BlockCount(), c.blocks);
    EXPECT_EQ(object.Length(), c.blocks);
    Samples block(kPcmBlockSamples);
    int given = 0;
    while (object.NextSoundBlock(block.data())) ++given;
    EXPECT_EQ(given, c.blocks);
  }
  EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(AudioObjectTest, SeekSoundAndResetSoundChooseTheNextBlock) {
  CAudioObject object;
  ASSERT_TRUE(object.Open(Qvo(QvoBytes(6))));
  // With start 4, the six blocks cover times 4 to 10. Before any seek, playback begins at block 0.
  object.SetStart(4);
  EXPECT_EQ(BlockValues(object), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  struct Case {
    int time;
    std::vector<int> then;
  };
  // A seek to t picks block t − 4: 7 gives block 3 (value 4), 9 gives block 5 (value 6), and 10 or
  // more gives nothing. Each seek follows a fully drained read, so seeking moves backwards as well
  // as forwards.
  const Case cases[] = {
      {0, {1, 2, 3, 4, 5, 6}},  // before the start
      {4, {1, 2, 3, 4, 5, 6}},
      {7, {4, 5, 6}},
      {9, {6}},
      {10, {}},   // at the end
      {400, {}},  // far past it
  };
  for (const Case& c : cases) {
    object.SeekSound(c.time);
    EXPECT_EQ(BlockValues(object), c.then) << c.time;
  }
  // An export plays the object from its start whatever the preview left.
  object.SeekSound(9);
  // ResetSound puts the next block back to 0 even after the seek to 9 left it at block 5.
  object.ResetSound();
  EXPECT_EQ(object.NextBlockIndex(), 0);
  EXPECT_EQ(BlockValues(object), (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

// The cases fit a divisor of 2 to the power (16 − level) / 2 in whole numbers: 15 and above divide
// by 1, 14 and 13 by 2, 12 by 4, and 1 by 128 (−32768 / 128 = −256). Results truncate toward zero,
// so −3 at level 14 gives −1, not −2. Level 0 and below give silence.
TEST(ObjectVolumeTest, LevelsDivideByPowersOfTwoTowardZero) {
  const Samples input = {1000, -1000, -3, 3, 32767, -32768, 1, -1};
  struct Case {
    int level;
    Samples expected;
  };
  const Case cases[] = {
      {17, {1000, -1000, -3, 3, 32767, -32768, 1, -1}},
      {16, {1000, -1000, -3, 3, 32767, -32768, 1, -1}},
      {15, {1000, -1000, -3, 3, 32767, -32768, 1, -1}},
      {14, {500, -500, -1, 1, 16383, -16384, 0, 0}},
      {13, {500, -500, -1, 1, 16383, -16384, 0, 0}},
      {12, {250, -250, 0, 0, 8191, -8192, 0, 0}},
      {1, {7, -7, 0, 0, 255, -256, 0, 0}},
      {0, {0, 0, 0, 0, 0, 0, 0, 0}},
      {-2, {0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    Samples samples = input;
    ApplyObjectVolume(samples.data(), samples.size(), c.level);
    EXPECT_EQ(samples, c.expected) << "level " << c.level;
  }
}

TEST_F(AudioObjectTest, TheObjectsVolumeAppliesToEveryBlock) {
  CAudioObject object;
  ASSERT_TRUE(object.Open(Qvo(QvoBytes(3))));
  CActionNode node;
  // Level 14 halves each sample, so block values 1 and 2 come out as 0 and 1.
  node.volume = 14;
  EXPECT_FALSE(object.PictureFor(node)) << "audio objects are never drawn";
  Samples block(kPcmBlockSamples);
  ASSERT_TRUE(object.NextSoundBlock(block.data()));
  EXPECT_EQ(block[0], 0);  // 1 halved
  ASSERT_TRUE(object.NextSoundBlock(block.data()));
  EXPECT_EQ(block[100], 1);  // 2 halved
  // After a full block is read, LastSoundBytes reports the whole block's byte size.
  EXPECT_EQ(object.LastSoundBytes(), kPcmBlockBytes);
}

TEST_F(AudioObjectTest, AFileThatCannotBeOpenedIsShownAndPlaysNothing) {
  ::mkdir(m_dir.File("folder.qvo").c_str(), 0700);
  for (const std::string& path : {m_dir.File("missing.qvo"), m_dir.File("folder.qvo")}) {
    // Each path gets its own recorder, so the count of one box covers only that path's Open.
    CMessageBoxRecorder boxes;
    CAudioObject object;
    EXPECT_FALSE(object.Open(path));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, path + " 파일 에러 ");
    EXPECT_FALSE(object.IsFileOpen());
    Samples block(kPcmBlockSamples);
    EXPECT_FALSE(object.NextSoundBlock(block.data()));
  }
}

TEST_F(AudioObjectTest, AFileCutShortWhileOpenEndsTheSound) {
  const std::string path = Qvo(QvoBytes(4));
  CAudioObject object;
  ASSERT_TRUE(object.Open(path));
  // Cutting the open file to one block plus 100 bytes leaves the object giving block 1 and then
  // stopping. The partial second block is not played.
  ASSERT_EQ(::truncate(path.c_str(), 48000 + 100), 0);
  EXPECT_EQ(BlockValues(object), std::vector<int>{1});
}

TEST_F(AudioObjectTest, ReleaseIsSafeTwiceAndClosesTheFile) {
  CAudioObject object;
  ASSERT_TRUE(object.Open(Qvo(QvoBytes(2))));
  object.Release();
  EXPECT_FALSE(object.IsFileOpen());
  // A second Release on an already released object is allowed. Reads after it give no block.
  object.Release();
  Samples block(kPcmBlockSamples);
  EXPECT_FALSE(object.NextSoundBlock(block.data()));
}

}  // namespace
