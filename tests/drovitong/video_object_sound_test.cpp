// The movie object's sound: blocks of exactly 48000 bytes from sound chunks
// of any size (the surplus carried, the end filled with silence), the tone
// a real movie was written with, the volume, and where SeekSound and
// ResetSound put the sound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drovitong/timeline/video_object.h"
#include "media/pcm_block.h"
#include "tests/drovitong/tong_test_fixtures.h"
#include "tests/media/avi_examiner_fixtures.h"
#include "tests/support/audio_signal.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_dir.h"
#include "platform/ac3_format.h"

namespace {

using Samples = std::vector<std::int16_t>;

// Every block the object gives until it has none.
std::vector<Samples> AllBlocks(CTimelineObject& object, int most = 1000) {
  std::vector<Samples> blocks;
  Samples block(kPcmBlockSamples);
  while (static_cast<int>(blocks.size()) < most && object.NextSoundBlock(block.data())) blocks.push_back(block);
  return blocks;
}

Samples Joined(const std::vector<Samples>& blocks) {
  Samples all;
  for (const Samples& block : blocks) all.insert(all.end(), block.begin(), block.end());
  return all;
}

// Cuts bytes into chunks of the given sizes (the last size repeats).
std::vector<std::vector<std::uint8_t>> Cut(const std::vector<std::uint8_t>& bytes, std::vector<std::size_t> sizes) {
  std::vector<std::vector<std::uint8_t>> chunks;
  std::size_t at = 0;
  for (std::size_t i = 0; at < bytes.size(); ++i) {
    const std::size_t size = std::min(sizes[std::min(i, sizes.size() - 1)], bytes.size() - at);
    chunks.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + size));
    at += size;
  }
  return chunks;
}

class VideoObjectSoundTest : public ::testing::Test {
 protected:
  // A movie whose sound is the AC-3 of `frames` frames of tone, cut into
  // chunks of the given sizes.
  std::string ChunkedMovie(std::size_t frames, std::vector<std::size_t> sizes) {
    m_tone = MakeStereoTone(frames, 440, 660, 8000);
    m_ac3 = EncodeAc3(SamplesToBytes(m_tone));
    EXPECT_EQ(m_ac3.size(), frames);
    TaggedMovie movie{KeysEvery(12, 10)};
    movie.soundChunks = Cut(m_ac3, std::move(sizes));
    const std::string path = m_dir.File("sound.avi");
    EXPECT_TRUE(WriteTaggedMovie(path, movie));
    return path;
  }

  CTempDir m_dir;
  CMessageBoxRecorder m_boxes;
  Samples m_tone;
  std::vector<std::uint8_t> m_ac3;
};

TEST_F(VideoObjectSoundTest, EightBlocksOfARealMovieCarryItsToneInStepToTheEnd) {
  const std::string path = m_dir.File("real.avi");
  ASSERT_FALSE(WriteRealMovie(path, 8).empty());
  const Samples tone = MakeStereoTone(8 * kPcmBlockFrames, 440, 660, 8000);
  CVideoObject object;
  ASSERT_TRUE(object.Open(path));
  const std::vector<Samples> blocks = AllBlocks(object);
  // Eight blocks, without the silence that completes the last AC-3 frame.
  ASSERT_EQ(blocks.size(), 8u);
  const Samples sound = Joined(blocks);
  // The sound is the tone where it was written, from the codec's 256-frame
  // overlap to the last frame.
  EXPECT_EQ(FindDelayFrames(tone, sound, 4000, kPcmBlockFrames, 4800), 0);
  EXPECT_GT(SnrDb(tone, sound, 0, 256, kPcmBlockFrames - 256), 40.0) << "block 0";
  for (int block = 1; block < 8; ++block) {
    EXPECT_GT(SnrDb(tone, sound, 0, static_cast<std::size_t>(block) * kPcmBlockFrames, kPcmBlockFrames), 40.0)
        << block;
  }
  EXPECT_GT(SnrDb(tone, sound, 0, 8 * kPcmBlockFrames - 64, 64), 25.0) << "the last frames";
  EXPECT_EQ(object.LastSoundBytes(), kPcmBlockBytes);
}

TEST_F(VideoObjectSoundTest, ChunksOfAnySizeGiveWholeBlocksAndASilentTail) {
  // 7.5 blocks of sound in chunks that cross every block boundary.
  const std::size_t frames = 7 * kPcmBlockFrames + kPcmBlockFrames / 2;
  CVideoObject object;
  ASSERT_TRUE(object.Open(ChunkedMovie(frames, {7000, 17000, 3001, 12000})));
  const Samples reference = DecodeAc3(m_ac3);
  ASSERT_EQ(reference.size(), frames * 2);
  const std::vector<Samples> blocks = AllBlocks(object);
  ASSERT_EQ(blocks.size(), 8u);
  const Samples sound = Joined(blocks);
  EXPECT_TRUE(std::equal(reference.begin(), reference.end(), sound.begin())) << "the decoded stream, cut at 48000 bytes";
  EXPECT_TRUE(std::all_of(sound.begin() + static_cast<std::ptrdiff_t>(reference.size()), sound.end(),
                          [](std::int16_t s) { return s == 0; }))
      << "the last block ends in silence";
  Samples block(kPcmBlockSamples);
  EXPECT_FALSE(object.NextSoundBlock(block.data()));
}

TEST_F(VideoObjectSoundTest, SeekSoundFindsTheChunkOfATimeWithinTheMovie) {
  // Ten 250 ms chunks; the object starts at quarter second 8.
  CVideoObject object;
  ASSERT_TRUE(object.Open(ChunkedMovie(10 * kPcmBlockFrames, {12000})));
  ASSERT_EQ(object.SoundEntryCount(), 10);
  object.SetStart(8);
  struct Case {
    int time;
    int cursor;
  };
  const Case cases[] = {
      {-100, 0},      // long before the start
      {0, 0},         // before the start
      {8, 0},         // at the start
      {11, 3},        // 3 × 1.0014
      {8 + 9, 9},     // the last chunk
      {8 + 10, 10},   // just past the end
      {8 + 500, 10},  // long past the end (501 rounded)
  };
  for (const Case& c : cases) {
    object.SeekSound(c.time);
    EXPECT_EQ(object.SoundCursor(), c.cursor) << c.time;
  }
  Samples block(kPcmBlockSamples);
  object.SeekSound(8 + 500);
  EXPECT_FALSE(object.NextSoundBlock(block.data())) << "nothing after the end";
}

TEST_F(VideoObjectSoundTest, SeekingAndResettingDropTheCarry) {
  // Chunks of 1.5 blocks: after one block half a chunk waits in the carry.
  CVideoObject object;
  ASSERT_TRUE(object.Open(ChunkedMovie(9 * kPcmBlockFrames, {18000})));
  Samples block(kPcmBlockSamples);
  ASSERT_TRUE(object.NextSoundBlock(block.data()));
  ASSERT_EQ(object.SoundCursor(), 1);

  // The block after a seek is the sound from the chunk sought, not the rest
  // of the chunk before (which lies 6000 frames earlier). The decoder starts
  // again there, so its first frames are left out of the comparison.
  const Samples all = DecodeAc3(m_ac3);
  constexpr std::size_t kSettled = 6000;
  const auto matches = [&](std::size_t fromFrame) {
    const Samples reference(all.begin() + static_cast<std::ptrdiff_t>(fromFrame * 2), all.end());
    return SnrDb(reference, block, 0, kSettled, kPcmBlockFrames - kSettled);
  };
  object.SeekSound(2);
  EXPECT_EQ(object.SoundCursor(), 2);
  ASSERT_TRUE(object.NextSoundBlock(block.data()));
  EXPECT_GT(matches(2 * 18000), 40.0);

  ASSERT_TRUE(object.NextSoundBlock(block.data()));  // half a chunk waits again
  object.ResetSound();
  EXPECT_EQ(object.SoundCursor(), 0);
  ASSERT_TRUE(object.NextSoundBlock(block.data()));
  EXPECT_GT(matches(0), 40.0);
}

TEST_F(VideoObjectSoundTest, TheVolumeOfThePlacementScalesTheBlocks) {
  const std::string path = ChunkedMovie(4 * kPcmBlockFrames, {12000});
  const Samples reference = DecodeAc3(m_ac3);
  CVideoObject object;
  ASSERT_TRUE(object.Open(path));
  CActionNode node;
  node.movieFrame = 0;
  node.volume = 12;  // a quarter
  object.PictureFor(node);
  EXPECT_EQ(object.Volume(), 12);
  Samples block(kPcmBlockSamples);
  ASSERT_TRUE(object.NextSoundBlock(block.data()));
  for (std::size_t i = 0; i < block.size(); i += 97) EXPECT_EQ(block[i], reference[i] / 4) << i;
  node.volume = 0;
  object.PictureFor(node);
  ASSERT_TRUE(object.NextSoundBlock(block.data()));
  EXPECT_TRUE(std::all_of(block.begin(), block.end(), [](std::int16_t s) { return s == 0; }));
}

}  // namespace
