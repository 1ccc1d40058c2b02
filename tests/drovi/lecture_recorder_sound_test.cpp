// How the lecture engine builds each sound block: the microphone level, then
// the echo, then the music two blocks and the movie sound one block after
// they arrived, held to 16 bits; the copies the page reads; the music player.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/lecture_recorder_fakes.h"
#include "tests/support/message_box_recorder.h"

namespace {

// A 250 ms block whose left samples are left and right samples right.
std::vector<std::uint8_t> Block(std::int16_t left, std::int16_t right) {
  // 48000 bytes is 250 ms of 48 kHz stereo 16-bit sound: 12000 frames of 4 bytes, each holding the
  // left sample and then the right one in host byte order.
  std::vector<std::uint8_t> block(48000);
  for (size_t i = 0; i < block.size(); i += 4) {
    std::memcpy(&block[i], &left, 2);
    std::memcpy(&block[i + 2], &right, 2);
  }
  return block;
}
// Same block with both channels set to one value, so every sample index reads back as that value.
std::vector<std::uint8_t> Block(std::int16_t value) { return Block(value, value); }

// The index counts 16-bit samples, not bytes, so even indexes are left samples and odd ones right;
// 23999 is the last right sample of a full block. There is no bounds check, so the caller keeps 2
// * sample + 2 within the size.
std::int16_t SampleAt(const std::string& bytes, size_t sample) {
  std::int16_t value;
  std::memcpy(&value, bytes.data() + 2 * sample, 2);
  return value;
}
std::int16_t SampleAt(const std::vector<std::uint8_t>& bytes, size_t sample) {
  std::int16_t value;
  std::memcpy(&value, bytes.data() + 2 * sample, 2);
  return value;
}

// A sound-only recorder (no pictures: the writer takes each block as it comes).
struct SoundRig : LectureRig {
  // The output is opened here, but blocks are only taken after each test calls Start; the last
  // test shows blocks sent before Start are not counted.
  SoundRig() {
    engine->SetFrameSource(nullptr);
    EXPECT_TRUE(engine->OpenOutput());
  }
  void Mic(const std::vector<std::uint8_t>& block) {
    engine->OnMicBlock(0, block.data(), static_cast<std::uint32_t>(block.size()));
  }
  void Music(const std::vector<std::uint8_t>& block) {
    engine->OnMusicBlock(0, block.data(), static_cast<std::uint32_t>(block.size()));
  }
  void Movie(const std::vector<std::uint8_t>& block) {
    engine->OnMovieSoundBlock(0, block.data(), static_cast<std::uint32_t>(block.size()));
  }
  // Stops and gives the written sound blocks.
  std::vector<std::string> Written() {
    // Stop shows a message box, as the real-parts test expects; this recorder, alive only for the
    // call, takes it.
    CMessageBoxRecorder boxes;
    engine->Stop();
    std::vector<std::string> blocks;
    // Only the sound stream's "01wb" chunks are kept, in file order, so index n is the n-th
    // written microphone block.
    for (const AviMovieChunk& chunk : File().chunks) {
      if (chunk.id == "01wb") blocks.push_back(chunk.data);
    }
    return blocks;
  }
};

}  // namespace

// Both extra blocks arrive at count 0; movie sound is due at block 1 and music at block 2, and
// each is mixed into one block only.
TEST(LectureRecorderSoundThreads, MusicGoesInTwoBlocksAndMovieSoundOneBlockAfterArrival) {
  SoundRig rig;
  ASSERT_TRUE(rig.engine->SetMusicFile("music.mp3"));
  ASSERT_TRUE(rig.engine->Start());
  rig.Music(Block(1000));  // both arrive while 0 microphone blocks are counted
  rig.Movie(Block(100));
  for (int n = 0; n < 4; ++n) rig.Mic(Block(10));
  const std::vector<std::string> written = rig.Written();
  ASSERT_EQ(written.size(), 4u);
  // Block 0 is the microphone alone (10), block 1 adds the movie's 100, block 2 adds the music's
  // 1000, and block 3 is back to 10 because both were used up.
  const std::int16_t expected[] = {10, 110, 1010, 10};
  for (size_t n = 0; n < 4; ++n) {
    EXPECT_EQ(SampleAt(written[n], 0), expected[n]) << "block " << n;
    EXPECT_EQ(SampleAt(written[n], 23999), expected[n]) << "block " << n;
  }
}

// Music blocks queue in arrival order, and each later microphone block takes at most one of them.
TEST(LectureRecorderSoundThreads, OneMusicBlockPerMicrophoneBlockInArrivalOrder) {
  SoundRig rig;
  ASSERT_TRUE(rig.engine->SetMusicFile("music.mp3"));
  ASSERT_TRUE(rig.engine->Start());
  rig.Music(Block(100));
  rig.Music(Block(200));
  rig.Mic(Block(0));
  rig.Mic(Block(0));
  rig.Music(Block(300));  // arrives with 2 blocks counted: due from the fifth
  rig.Mic(Block(0));
  rig.Mic(Block(0));
  rig.Mic(Block(0));
  const std::vector<std::string> written = rig.Written();
  ASSERT_EQ(written.size(), 5u);
  // 100 and 200 both arrived at count 0, so 100 is due at block 2 and 200 waits behind it for
  // block 3; 300 arrived at count 2, so it is due at block 4.
  const std::int16_t expected[] = {0, 0, 100, 200, 300};
  for (size_t n = 0; n < 5; ++n) EXPECT_EQ(SampleAt(written[n], 0), expected[n]) << "block " << n;
}

// Each case adds two samples and expects the sum limited to -32768…32767; for example 30000 +
// 10000 = 40000 is held at 32767.
TEST(LectureRecorderSoundThreads, SumsAreHeldToSixteenBits) {
  const struct {
    std::int16_t mic, music, sum;
  } cases[] = {
      {30000, 10000, 32767}, {-30000, -10000, -32768}, {32767, 32767, 32767},
      {-32768, -1, -32768},  {1000, 2000, 3000},       {-1000, 500, -500},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.mic) + " + " + std::to_string(c.music));
    SoundRig rig;
    ASSERT_TRUE(rig.engine->Start());
    // The movie block carries music on the left and mic on the right, and the microphone block the
    // reverse, so each channel of block 1 sums the same pair.
    rig.Movie(Block(c.music, c.mic));  // movie sound: due in the second block
    rig.Mic(Block(0));
    rig.Mic(Block(c.mic, c.music));
    rig.Mic(Block(0));
    const std::vector<std::string> written = rig.Written();
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(SampleAt(written[1], 0), c.sum);
    EXPECT_EQ(SampleAt(written[1], 1), c.sum);
  }
}

// Each written sample is the new sample × 0.7 plus the previous written sample × 0.3.
TEST(LectureRecorderSoundThreads, EchoBlendsThePreviousWrittenBlock) {
  SoundRig rig;
  rig.engine->SetEcho(true);
  ASSERT_TRUE(rig.engine->Start());
  rig.Mic(Block(10000));
  rig.Mic(Block(0));
  rig.Mic(Block(0));
  rig.Mic(Block(-20000));
  const std::vector<std::string> written = rig.Written();
  ASSERT_EQ(written.size(), 4u);
  EXPECT_EQ(SampleAt(written[0], 0), 10000);  // nothing before the first block
  EXPECT_EQ(SampleAt(written[1], 0), 3000);   // 0 x 0.7 + 10000 x 0.3
  // 0 × 0.7 + 3000 × 0.3 = 900: the echo feeds on the written (already echoed) block, not on the
  // raw input.
  EXPECT_EQ(SampleAt(written[2], 0), 900);    // the previous block after its own echo
  // -20000 x 0.7 + 900 x 0.3 = -13730, truncated toward zero (0.7 held as a float)
  EXPECT_EQ(SampleAt(written[3], 0), -13729);
}

// Level 8 turns 16000 into 1000; GetMicBlockCopy gives the levelled block before the echo is mixed
// in.
TEST(LectureRecorderSoundThreads, LevelComesBeforeEchoAndThePageSeesTheLevelledBlock) {
  SoundRig rig;
  rig.engine->SetEcho(true);
  rig.engine->SetMicLevel(8);  // divides by 16
  ASSERT_TRUE(rig.engine->Start());
  rig.Mic(Block(16000));
  EXPECT_EQ(SampleAt(rig.engine->GetMicBlockCopy(), 0), 1000);
  rig.Mic(Block(0));
  EXPECT_EQ(SampleAt(rig.engine->GetMicBlockCopy(), 0), 0);  // before the echo
  rig.Mic(Block(0));
  const std::vector<std::string> written = rig.Written();
  ASSERT_EQ(written.size(), 3u);
  EXPECT_EQ(SampleAt(written[0], 0), 1000);
  // 0 + 1000 × 0.3 = 300, and the next block gives 0 + 300 × 0.3 = 90.
  EXPECT_EQ(SampleAt(written[1], 0), 300);  // the echo of the levelled block
  EXPECT_EQ(SampleAt(written[2], 0), 90);
}

// The levels act when a block arrives, as the copies read right after arrival show: music 16000 /
// 16 = 1000, movie sound × 0 = 0.
TEST(LectureRecorderSoundThreads, MusicAndMovieLevelsApplyOnArrival) {
  SoundRig rig;
  ASSERT_TRUE(rig.engine->SetMusicFile("music.mp3"));
  rig.engine->SetMusicLevel(8);  // / 16
  rig.engine->SetMovieLevel(0);  // silent
  ASSERT_TRUE(rig.engine->Start());
  rig.Music(Block(16000));
  rig.Movie(Block(16000));
  EXPECT_EQ(SampleAt(rig.engine->GetMusicBlockCopy(), 0), 1000);
  EXPECT_EQ(SampleAt(rig.engine->GetLastMovieSound(), 0), 0);
  for (int n = 0; n < 3; ++n) rig.Mic(Block(5));
  const std::vector<std::string> written = rig.Written();
  ASSERT_EQ(written.size(), 3u);
  // Block 1 gets the silenced movie sound (5 + 0) and block 2 the levelled music (5 + 1000).
  EXPECT_EQ(SampleAt(written[1], 0), 5);
  EXPECT_EQ(SampleAt(written[2], 0), 1005);
  EXPECT_EQ(rig.musicLog->at(2), "volume music.mp3 12");  // level 8 + 4 of the players' table
}

// GetLastMovieSound is empty until a movie block arrives, and afterwards it keeps a full
// 48000-byte copy even once the mixer has freed that block.
TEST(LectureRecorderSoundThreads, ThePagesCopiesOutliveTheMixedBlocks) {
  SoundRig rig;
  ASSERT_TRUE(rig.engine->Start());
  EXPECT_TRUE(rig.engine->GetLastMovieSound().empty());
  rig.Movie(Block(1234, -1234));
  rig.Mic(Block(0));
  rig.Mic(Block(0));  // takes the movie block and frees it
  rig.Mic(Block(0));
  const std::vector<std::uint8_t> copy = rig.engine->GetLastMovieSound();
  ASSERT_EQ(copy.size(), 48000u);
  EXPECT_EQ(SampleAt(copy, 0), 1234);
  EXPECT_EQ(SampleAt(copy, 23999), -1234);
  EXPECT_EQ(rig.Written().size(), 3u);
}

// RestartMusic closes the old player, opens the new one at the default volume 20 and drops the
// queued blocks, so the count falls from 2 to 0 and no 500 sample reaches the file.
TEST(LectureRecorderSoundThreads, RestartMusicClosesTheOldPlayerAndDropsItsBlocks) {
  SoundRig rig;
  ASSERT_TRUE(rig.engine->SetMusicFile("a.mp3"));
  ASSERT_TRUE(rig.engine->Start());
  rig.Music(Block(500));
  rig.Music(Block(500));
  EXPECT_EQ(rig.engine->Counters().musicBlocks, 2);
  ASSERT_TRUE(rig.engine->RestartMusic("b.mp3"));
  EXPECT_EQ(rig.engine->Counters().musicBlocks, 0);
  EXPECT_EQ(*rig.musicLog, (std::vector<std::string>{"open a.mp3", "volume a.mp3 20", "run a.mp3", "close a.mp3",
                                                     "open b.mp3", "volume b.mp3 20", "run b.mp3"}));
  for (int n = 0; n < 4; ++n) rig.Mic(Block(1));
  for (const std::string& block : rig.Written()) EXPECT_EQ(SampleAt(block, 0), 1);
}

// Both the pause and the detach paths leave HasMusic false, and music blocks sent afterwards are
// neither counted nor mixed.
TEST(LectureRecorderSoundThreads, PausedOrDetachedMusicIsNotTaken) {
  for (bool detach : {false, true}) {
    SoundRig rig;
    ASSERT_TRUE(rig.engine->SetMusicFile("a.mp3"));
    ASSERT_TRUE(rig.engine->Start());
    if (detach) {
      rig.engine->DetachMusic();
      EXPECT_EQ(rig.musicLog->back(), "close a.mp3");
    } else {
      rig.engine->PauseMusic();
      EXPECT_EQ(rig.musicLog->back(), "pause a.mp3");
    }
    EXPECT_FALSE(rig.engine->HasMusic());
    rig.Music(Block(500));
    EXPECT_EQ(rig.engine->Counters().musicBlocks, 0);
    for (int n = 0; n < 3; ++n) rig.Mic(Block(1));
    for (const std::string& block : rig.Written()) EXPECT_EQ(SampleAt(block, 0), 1);
  }
}

// A file that will not open makes SetMusicFile fail, and the log's last entry is its close; blocks
// sent later are still ignored.
TEST(LectureRecorderSoundThreads, MusicThatCannotPlayLeavesTheMusicOff) {
  SoundRig rig;
  EXPECT_FALSE(rig.engine->SetMusicFile("missing.mp3"));
  EXPECT_FALSE(rig.engine->HasMusic());
  ASSERT_TRUE(rig.engine->Start());
  EXPECT_EQ(rig.musicLog->back(), "close missing.mp3");
  rig.Music(Block(500));
  EXPECT_EQ(rig.engine->Counters().musicBlocks, 0);
  rig.engine->Stop();
}

// Blocks before Start and after Stop are ignored, and a live-record count of 0 after Stop shows
// every held record was freed.
TEST(LectureRecorderSoundThreads, NothingIsTakenBeforeStartOrAfterStop) {
  SoundRig rig;
  rig.Mic(Block(1));
  rig.Movie(Block(1));
  EXPECT_EQ(rig.engine->Counters().micBlocks, 0);
  EXPECT_EQ(rig.engine->Counters().movieSoundBlocks, 0);
  ASSERT_TRUE(rig.engine->Start());
  for (int n = 0; n < 3; ++n) rig.Mic(Block(1));
  const std::vector<std::string> written = rig.Written();
  EXPECT_EQ(written.size(), 3u);
  rig.Mic(Block(1));
  EXPECT_EQ(rig.engine->Counters().micBlocks, 3);
  EXPECT_EQ(rig.engine->Counters().liveRecords, 0);
}
