// The recording engine with the test's own producers and stand-in codecs:
// how chunks are interleaved, how the sound is shaped on its way, how every
// way of stopping leaves a closed file, and the camera recording's retime.
#include "drovi/recording/movie_composer.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "media/avi_writer.h"
#include "tests/drovi/movie_composer_test_rig.h"
#include "tests/support/message_box_recorder.h"

namespace {

// The first sample of a written sound chunk (the stand-in encoder keeps bytes
// 0, 4, 8, ...: the low byte of every second sample).
int SoundValue(const AviMovieChunk& chunk) { return static_cast<std::int8_t>(chunk.data.at(0)); }
int FrameNumber(const AviMovieChunk& chunk) { return static_cast<std::uint8_t>(chunk.data.at(0)); }

std::vector<int> SoundValues(const AviChunkList& file) {
  std::vector<int> values;
  for (const AviMovieChunk& chunk : file.chunks)
    if (chunk.id == "01wb") values.push_back(SoundValue(chunk));
  return values;
}

TEST(MovieComposerInterleave, EachSoundChunkIsFollowedByItsQuarterSecondOfFrames) {
  struct Case {
    const char* name;
    std::uint32_t periodUs;
    std::int64_t durationMs;
    std::int64_t skipMs;
    std::vector<int> framesPerBlock;
  };
  const Case cases[] = {
      {"25 fps", 40000, 11 * 250, 0, {6, 6, 6, 7, 6, 6, 6, 7}},
      {"29.97 fps", 33367, 11 * 250, 0, {7, 7, 8, 7, 8, 7, 8, 7}},
      {"20 fps", 50000, 9 * 250, 0, {5, 5, 5, 5, 5, 5}},
      {"skip 1 s", 40000, 11 * 250, 1000, {6, 6, 6, 7}},
      {"limit 0 ends after a block", 40000, 3 * 250, 0, {6}},
      {"negative limit ends after a block", 40000, 1000, 5000, {6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CWatchdog watchdog;
    CComposerRig rig(CMovieComposer::EMode::kMovie, c.periodUs);
    rig.composer.SetDuration(c.durationMs);
    rig.composer.SkipStart(c.skipMs);
    ASSERT_TRUE(rig.composer.Start()) << rig.composer.ErrorText();
    rig.SendFramesAndWait(100);
    for (int block = 0; block < 20 && !rig.composer.IsWriterDone(); ++block) rig.SendBlock(block);
    ASSERT_TRUE(rig.WaitForWriter());
    rig.composer.Stop();

    const AviChunkList file = rig.File();
    EXPECT_TRUE(file.complete);
    EXPECT_EQ(file.FramesPerBlock(), c.framesPerBlock);
    ASSERT_FALSE(file.chunks.empty());
    EXPECT_EQ(file.chunks.front().id, "01wb");
    int frame = 0;
    int block = 0;
    for (const AviMovieChunk& chunk : file.chunks) {
      if (chunk.id == "01wb") {
        EXPECT_EQ(SoundValue(chunk), block++);
        EXPECT_EQ(chunk.indexFlags, 0x10u);
      } else {
        EXPECT_EQ(FrameNumber(chunk), frame);
        EXPECT_EQ(chunk.indexFlags, frame % 10 == 0 ? 0x10u : 0u) << "frame " << frame;
        ++frame;
      }
    }
    EXPECT_EQ(rig.composer.BlocksWritten(), static_cast<std::int64_t>(c.framesPerBlock.size()));
    EXPECT_EQ(rig.events.writerFinished, 1);
    EXPECT_EQ(file.microSecPerFrame, c.periodUs);
    EXPECT_FALSE(rig.composer.HasError());
  }
}

TEST(MovieComposerSound, OffsetsAddSilenceOrDropBlocks) {
  struct Case {
    int offset;
    std::vector<int> values;
  };
  const Case cases[] = {{2, {0, 0, 1, 2, 3}}, {-2, {3, 4, 5, 6, 7}}, {0, {1, 2, 3, 4, 5}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    CWatchdog watchdog;
    CComposerRig rig(CMovieComposer::EMode::kMovie);
    rig.composer.SetDuration(8 * 250);
    rig.composer.SetPendingBlockOffset(c.offset);
    ASSERT_TRUE(rig.composer.Start());
    rig.SendFramesAndWait(40);
    for (int block = 1; block < 12; ++block) rig.SendBlock(block);
    ASSERT_TRUE(rig.WaitForWriter());
    rig.composer.Stop();
    EXPECT_EQ(SoundValues(rig.File()), c.values);
  }
}

TEST(MovieComposerSound, MusicLagsThreeBlocksAndEndsWhenItsStreamEnds) {
  CWatchdog watchdog;
  CComposerRig rig(CMovieComposer::EMode::kMovie);
  rig.composer.SetDuration(10 * 250);
  rig.composer.SetMusicOn(true);
  rig.composer.SetMusicBlockTotal(100);  // the file would last 25 s, but its stream ends after 2 blocks
  ASSERT_TRUE(rig.composer.Start());
  rig.SendFramesAndWait(60);
  rig.SendMusic(0, 40);
  rig.SendMusic(1, -41);
  for (int block = 0; block < 6; ++block) rig.SendBlockValue(block, 20);
  CComposerRig::WaitUntil([&] { return rig.composer.SoundBlocksMixed() >= 5; });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(rig.composer.SoundBlocksMixed(), 5);  // the sixth waits for music while it plays
  rig.composer.EndMusic();
  for (int block = 6; block < 10; ++block) rig.SendBlockValue(block, 20);
  ASSERT_TRUE(rig.WaitForWriter());
  rig.composer.Stop();
  // 20/2 + 0 for the three silent lead blocks, 10 + 20, 10 + (-20), then the sound alone.
  EXPECT_EQ(SoundValues(rig.File()), (std::vector<int>{10, 10, 10, 30, -10, 20, 20}));
  EXPECT_EQ(rig.events.musicFinished, 1);
  rig.composer.EndMusic();
  EXPECT_EQ(rig.events.musicFinished, 1);
  EXPECT_EQ(rig.composer.MusicBlocks(), 2);
}

TEST(MovieComposerSound, MusicThatStopsComingCountsAsEnded) {
  CWatchdog watchdog;
  CComposerRig rig(CMovieComposer::EMode::kMovie);
  rig.composer.SetDuration(10 * 250);
  rig.composer.SetMusicOn(true);
  rig.composer.SetMusicBlockTotal(100);
  ASSERT_TRUE(rig.composer.Start());
  rig.SendFramesAndWait(60);
  rig.SendMusic(0, 40);
  rig.SendMusic(1, -41);
  for (int block = 0; block < 12; ++block) rig.SendBlockValue(block, 20);
  ASSERT_TRUE(rig.WaitForWriter());
  rig.composer.Stop();
  EXPECT_EQ(SoundValues(rig.File()), (std::vector<int>{10, 10, 10, 30, -10, 20, 20}));
  EXPECT_EQ(rig.events.musicFinished, 1);
}

TEST(MovieComposerSound, MusicFinishesOnceAtItsBlockCount) {
  CWatchdog watchdog;
  CComposerRig rig(CMovieComposer::EMode::kMovie);
  rig.composer.SetMusicOn(true);
  rig.composer.SetMusicBlockTotal(2);
  ASSERT_TRUE(rig.composer.Start());
  for (int i = 0; i < 4; ++i) rig.SendMusic(i, 100);
  EXPECT_EQ(rig.events.musicFinished, 1);
  EXPECT_EQ(rig.composer.MusicBlocks(), 2);
  EXPECT_FALSE(rig.composer.IsMusicOn());
  rig.composer.Stop();
}

TEST(MovieComposerSound, EchoAndLevelShapeTheWrittenBlocks) {
  CWatchdog watchdog;
  CComposerRig rig(CMovieComposer::EMode::kMovie);
  rig.composer.SetDuration(6 * 250);
  rig.composer.SetEcho(true);
  rig.composer.SetMicLevel(14);  // halves
  ASSERT_TRUE(rig.composer.Start());
  rig.SendFramesAndWait(30);
  for (int block = 0; block < 6; ++block) rig.SendBlockValue(block, 100);
  ASSERT_TRUE(rig.WaitForWriter());
  rig.composer.Stop();
  // Echo: 100 -> 69 (0.7f x 100 truncated), then 69 x 0.3 + 100 x 0.7 = 90; the level halves after.
  const std::vector<int> values = SoundValues(rig.File());
  ASSERT_EQ(values.size(), 3u);
  EXPECT_EQ(values[0], 34);
  EXPECT_EQ(values[1], 45);
}

// Every way a recording can end leaves a closed file with its index, and the
// page is told once.
TEST(MovieComposerStop, EveryStopLeavesAClosedFileWithAnIndex) {
  struct Case {
    const char* name;
    bool frames;
    bool sound;
    bool music;
  };
  const Case cases[] = {
      {"stop before the first block", false, false, false},
      {"no frames", false, true, false},
      {"no sound", true, false, false},
      {"music never comes", true, true, true},
      {"frames and sound", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CWatchdog watchdog;
    CComposerRig rig(CMovieComposer::EMode::kMovie);
    rig.composer.SetMusicOn(c.music);
    rig.composer.SetMusicBlockTotal(40);
    ASSERT_TRUE(rig.composer.Start());
    std::jthread frames([&](std::stop_token stop) {
      for (int i = 0; c.frames && !stop.stop_requested() && i < 1000; ++i) rig.SendFrame(i);
    });
    for (int block = 0; c.sound && block < 6; ++block) rig.SendBlock(block);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    rig.composer.Stop();  // also frees a producer that waits for room
    frames.request_stop();
    frames.join();
    EXPECT_TRUE(rig.composer.IsWriterDone());
    EXPECT_FALSE(rig.composer.IsRunning());
    EXPECT_EQ(rig.events.writerFinished, 1);
    const AviChunkList file = rig.File();
    EXPECT_TRUE(file.complete);
    if (!c.frames || !c.sound) {
      EXPECT_TRUE(file.chunks.empty());
    }
    if (!c.frames) {
      EXPECT_EQ(rig.composer.FramesQueued(), 0);
    }
    EXPECT_FALSE(rig.composer.HasError()) << rig.composer.ErrorText();
    rig.composer.ReleaseBuffers();
  }
}

TEST(MovieComposerStop, AFileThatCannotBeWrittenIsAnErrorNotAnEnd) {
  CComposerRig rig(CMovieComposer::EMode::kMovie);
  rig.composer.SetOutputPath(rig.folder.File("no such folder/recording.avi"));
  EXPECT_FALSE(rig.composer.Start());
  EXPECT_TRUE(rig.composer.HasError());
  EXPECT_FALSE(rig.composer.ErrorText().empty());
  EXPECT_FALSE(rig.composer.IsRunning());
  rig.composer.Stop();
  EXPECT_EQ(rig.events.writerFinished, 0);
  EXPECT_FALSE(rig.composer.Start());  // a composer records once
}

TEST(MovieComposerStop, WithoutXvidNothingStarts) {
  StandInVideoScript missing;
  missing.installed = false;
  CMessageBoxRecorder boxes;
  CComposerRig rig(CMovieComposer::EMode::kMovie, 40000, StandInCodecs(missing));
  EXPECT_FALSE(rig.composer.Start());
  EXPECT_EQ(rig.composer.ErrorText(), CAviWriter::kXvidMissingText);
}

TEST(MovieComposerCamera, TheFileIsRetimedToTheFramesThatCame) {
  CWatchdog watchdog;
  CComposerRig rig(CMovieComposer::EMode::kCamera, 50000);
  rig.composer.SetDuration(19 * 250);  // 16 blocks
  ASSERT_TRUE(rig.composer.Start());
  // 12.5 frames a second: 25 frames in 8 blocks, 50 in 16.
  int frame = 0;
  for (int block = 0; block < 16; ++block) {
    const int frames = block % 8 == 7 ? 4 : 3;
    for (int i = 0; i < frames; ++i) rig.SendFrame(frame++);
    CComposerRig::WaitUntil([&] { return rig.composer.FramesCompressed() >= frame; });
    rig.SendBlock(block);
    CComposerRig::WaitUntil([&] { return rig.composer.BlocksWritten() >= block + 1 || rig.composer.IsWriterDone(); });
  }
  ASSERT_TRUE(rig.WaitForWriter());
  rig.composer.Stop();
  const AviChunkList file = rig.File();
  EXPECT_TRUE(file.complete);
  EXPECT_EQ(frame, 50);
  EXPECT_EQ(rig.composer.FramesWritten(), 50);
  EXPECT_EQ(file.microSecPerFrame, 80000u);
  EXPECT_EQ(file.videoRate, 12500u);
  const std::vector<int> perBlock = file.FramesPerBlock();
  ASSERT_EQ(perBlock.size(), 16u);
  EXPECT_EQ(perBlock[0], 3);
  EXPECT_EQ(perBlock[7], 4);
}

TEST(MovieComposerCamera, SurplusCameraFramesAreLeftOutUncounted) {
  CWatchdog watchdog;
  CComposerRig rig(CMovieComposer::EMode::kCamera);
  ASSERT_TRUE(rig.composer.Start());
  for (int i = 0; i < 600; ++i) rig.SendFrame(i);  // no sound: the queues fill and stay full
  CComposerRig::WaitUntil(
      [&] { return rig.composer.FramesCompressed() >= std::min<std::int64_t>(rig.composer.FramesQueued(), 250); });
  EXPECT_LT(rig.composer.FramesQueued(), 600);
  // Both queues full, one frame in the compressor's hands and one held by the writer.
  EXPECT_LE(rig.composer.FramesQueued(), static_cast<std::int64_t>(CMovieComposer::kCompressedFrameCapacity +
                                                                   CMovieComposer::kRawFrameCapacity + 2));
  rig.composer.Stop();
}

TEST(MovieComposerDisplay, FramesAreComposedOnlyWithADisplayAndShownWhetherRecordingOrNot) {
  CComposerRig rig(CMovieComposer::EMode::kMovie);
  rig.SendFrame(7);
  EXPECT_EQ(rig.events.pictures, 1);
  EXPECT_EQ(rig.events.last.size(), QSize(CComposerRig::kWidth, CComposerRig::kHeight));
  EXPECT_EQ(rig.events.last.pixelColor(0, 0), QColor(7, 7, 7));
  EXPECT_EQ(rig.composer.FramesQueued(), 0);  // not recording
  rig.composer.SetDisplay(nullptr);
  rig.SendFrame(8);
  EXPECT_EQ(rig.events.pictures, 1);
}

TEST(MovieComposerDisplay, APictureResizedDuringARecordingIsShownButNotRecorded) {
  CWatchdog watchdog;
  CComposerRig rig(CMovieComposer::EMode::kCamera);
  ASSERT_TRUE(rig.composer.Start());
  rig.SendFrame(1);
  rig.composer.SetFrameSize(CComposerRig::kWidth * 2, CComposerRig::kHeight, true);
  rig.SendFrame(2);
  EXPECT_EQ(rig.events.pictures, 2);
  EXPECT_EQ(rig.events.last.width(), CComposerRig::kWidth * 2);
  EXPECT_EQ(rig.composer.FramesQueued(), 1);
  rig.composer.Stop();
}

}  // namespace
