// The recording engine with the test's own producers and stand-in codecs,
// its three workers running: how chunks are interleaved, how frames are left
// out rather than the producers held up, how the sound is shaped on its way,
// how every way of stopping leaves a closed file, and the camera recording's
// retime.
#include "drovi/recording/movie_composer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <ostream>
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

std::vector<int> FrameNumbers(const AviChunkList& file) {
  std::vector<int> numbers;
  for (const AviMovieChunk& chunk : file.chunks)
    if (chunk.id == "00dc") numbers.push_back(FrameNumber(chunk));
  return numbers;
}

TEST(MovieComposerInterleaveThreads, EachSoundChunkIsFollowedByItsQuarterSecondOfFrames) {
  struct Case {
    const char* name;
    std::uint32_t periodUs;
    std::int64_t durationMs;
    std::int64_t skipMs;
    std::vector<int> framesPerBlock;
  };
  const Case cases[] = {
      {"25 fps", 40000, 8 * 250, 0, {6, 6, 6, 7, 6, 6, 6, 7}},
      {"29.97 fps", 33367, 8 * 250, 0, {7, 7, 8, 7, 8, 7, 8, 7}},
      {"20 fps", 50000, 6 * 250, 0, {5, 5, 5, 5, 5, 5}},
      {"skip 1 s", 40000, 8 * 250, 1000, {6, 6, 6, 7}},
      {"limit 0 ends after a block", 40000, 0, 0, {6}},
      {"negative limit ends after a block", 40000, 1000, 5000, {6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CWatchdog watchdog;
    CComposerRig rig(CMovieComposer::EMode::kMovie, c.periodUs);
    rig.composer.SetDuration(c.durationMs);
    rig.composer.SkipStart(c.skipMs);
    ASSERT_TRUE(rig.composer.Start()) << rig.composer.ErrorText();
    ASSERT_TRUE(rig.SendFramesAndWait(100));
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

// The movie's end of stream ends a recording whose limit counts on blocks
// that never come: the blocks and frames given are written, and the writer
// closes the file at once instead of waiting for the page to find a stall.
TEST(MovieComposerEndThreads, TheMoviesEndEndsARecordingWhoseLastBlocksNeverCome) {
  CWatchdog watchdog;
  CComposerRig rig(CMovieComposer::EMode::kMovie);
  rig.composer.SetDuration(40 * 250);
  rig.composer.OnEndOfStream();  // before the start: nothing to end
  ASSERT_TRUE(rig.composer.Start());
  ASSERT_TRUE(rig.SendFramesAndWait(25));
  for (int block = 0; block < 4; ++block) rig.SendBlock(block);
  rig.composer.OnEndOfStream();
  ASSERT_TRUE(rig.WaitForWriter());
  rig.composer.Stop();
  EXPECT_EQ(rig.composer.BlocksWritten(), 4);
  EXPECT_EQ(rig.composer.FramesWritten(), 25);
  EXPECT_FALSE(rig.composer.HasError()) << rig.composer.ErrorText();
  const AviChunkList file = rig.File();
  EXPECT_TRUE(file.complete);
  EXPECT_EQ(file.FramesPerBlock(), (std::vector<int>{6, 6, 6, 7}));
}

TEST(MovieComposerSoundThreads, OffsetsAddSilenceOrDropBlocks) {
  struct Case {
    int offset;
    std::vector<int> values;
  };
  const Case cases[] = {{2, {0, 0, 1, 2, 3}}, {-2, {3, 4, 5, 6, 7}}, {0, {1, 2, 3, 4, 5}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    CWatchdog watchdog;
    CComposerRig rig(CMovieComposer::EMode::kMovie);
    rig.composer.SetDuration(5 * 250);
    rig.composer.SetPendingBlockOffset(c.offset);
    ASSERT_TRUE(rig.composer.Start());
    ASSERT_TRUE(rig.SendFramesAndWait(40));
    for (int block = 1; block < 12; ++block) rig.SendBlock(block);
    ASSERT_TRUE(rig.WaitForWriter());
    rig.composer.Stop();
    EXPECT_EQ(SoundValues(rig.File()), c.values);
  }
}

// Music is mixed three blocks after the sound (the lead of silent blocks);
// a block the music has not delivered in time is mixed as silence, the sound
// never waits for it, and only the music's end of stream ends it.
struct MusicCase {
  const char* name;
  // 's' a sound block of 20 (a run of them arrives at once and is mixed
  // before the script goes on), 'm' the next music block, 'e' the music
  // graph's end of stream.
  const char* script;
  std::vector<std::int16_t> music;
  // Every block s / 2 + m / 2, silence for m while the music is late, the
  // sound alone once the music has ended.
  std::vector<int> written;
};

void PrintTo(const MusicCase& c, std::ostream* os) { *os << c.name; }

const MusicCase kMusicCases[] = {
    {"OnTime", "mm" "sssss" "e" "ss", {40, -41}, {10, 10, 10, 30, -10, 20, 20}},
    {"StartsTwoSecondsLate", "ssssssss" "mm" "sss" "e" "ss", {40, -41},
     {10, 10, 10, 10, 10, 10, 10, 10, 30, -10, 10, 20, 20}},
    {"StallsForOneAndAHalfSeconds", "mm" "sssss" "ssssss" "mm" "ss" "e" "ss", {40, -41, 60, -61},
     {10, 10, 10, 30, -10, 10, 10, 10, 10, 10, 10, 40, -20, 20, 20}},
};

class MovieComposerMusicThreads : public ::testing::TestWithParam<MusicCase> {};

TEST_P(MovieComposerMusicThreads, LateOrStalledMusicIsMixedWhenItComesAndEndsOnlyWithItsStream) {
  const MusicCase& c = GetParam();
  CWatchdog watchdog;
  CComposerRig rig(CMovieComposer::EMode::kMovie);
  rig.composer.SetDuration(static_cast<std::int64_t>(c.written.size()) * 250);
  rig.composer.SetMusicOn(true);
  rig.composer.SetMusicBlockTotal(100);  // the file would last 25 s
  ASSERT_TRUE(rig.composer.Start());
  ASSERT_TRUE(rig.SendFramesAndWait(100));
  int sound = 0;
  std::size_t music = 0;
  for (const char* step = c.script; *step != '\0';) {
    if (*step == 's') {
      for (; *step == 's'; ++step, ++sound) rig.SendBlockValue(sound, 20);
      ASSERT_TRUE(WaitFor([&] { return rig.composer.SoundBlocksMixed() >= sound; }, std::chrono::seconds(20),
                          "the sound blocks to be mixed"));
      EXPECT_EQ(rig.composer.SoundBlocksMixed(), sound);
      continue;
    }
    if (*step == 'm') {
      rig.SendMusic(static_cast<int>(music), c.music.at(music));
      ++music;
    } else {
      EXPECT_EQ(rig.events.musicFinished, 0) << "music finished before its stream ended";
      EXPECT_TRUE(rig.composer.IsMusicOn());
      rig.composer.EndMusic();
      EXPECT_EQ(rig.events.musicFinished, 1);
    }
    ++step;
  }
  ASSERT_TRUE(rig.WaitForWriter());
  rig.composer.Stop();
  EXPECT_EQ(SoundValues(rig.File()), c.written);
  EXPECT_EQ(rig.composer.MusicBlocks(), static_cast<std::int64_t>(c.music.size()));
  rig.composer.EndMusic();
  EXPECT_EQ(rig.events.musicFinished, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, MovieComposerMusicThreads, ::testing::ValuesIn(kMusicCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MovieComposerSoundThreads, MusicFinishesOnceAtItsBlockCount) {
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

TEST(MovieComposerSoundThreads, EchoAndLevelShapeTheWrittenBlocks) {
  CWatchdog watchdog;
  CComposerRig rig(CMovieComposer::EMode::kMovie);
  rig.composer.SetDuration(3 * 250);
  rig.composer.SetEcho(true);
  rig.composer.SetMicLevel(14);  // halves
  ASSERT_TRUE(rig.composer.Start());
  ASSERT_TRUE(rig.SendFramesAndWait(30));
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
TEST(MovieComposerStopThreads, EveryStopLeavesAClosedFileWithAnIndex) {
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
    std::atomic<bool> framesSent{false};
    std::jthread frames([&](std::stop_token stop) {
      for (int i = 0; c.frames && !stop.stop_requested() && i < 1000; ++i) rig.SendFrame(i);
      framesSent = true;
    });
    for (int block = 0; c.sound && block < 6; ++block) rig.SendBlock(block);
    // What the inputs lead to before the stop; with no input at all nothing
    // can happen, and the stop comes at once.
    if (c.frames && c.sound) {
      EXPECT_TRUE(WaitFor([&] { return rig.composer.BlocksWritten() >= 1; }, std::chrono::seconds(20), "a block"));
    } else if (c.sound) {
      EXPECT_TRUE(WaitFor([&] { return rig.composer.SoundBlocksMixed() >= 6; }, std::chrono::seconds(20),
                          "the sound to be mixed"));
    } else if (c.frames) {
      // The frames never wait for the sound that does not come.
      EXPECT_TRUE(WaitFor([&] { return framesSent.load(); }, std::chrono::seconds(20), "every frame to be taken"));
    }
    rig.composer.Stop();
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

TEST(MovieComposerStart, AFileThatCannotBeWrittenIsAnErrorNotAnEnd) {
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

TEST(MovieComposerStart, WithoutXvidNothingStarts) {
  StandInVideoScript missing;
  missing.installed = false;
  CMessageBoxRecorder boxes;
  CComposerRig rig(CMovieComposer::EMode::kMovie, 40000, StandInCodecs(missing));
  EXPECT_FALSE(rig.composer.Start());
  EXPECT_EQ(rig.composer.ErrorText(), CAviWriter::kXvidMissingText);
}

TEST(MovieComposerCameraThreads, TheFileIsRetimedToTheFramesThatCame) {
  CWatchdog watchdog;
  CComposerRig rig(CMovieComposer::EMode::kCamera, 50000);
  rig.composer.SetDuration(16 * 250);
  ASSERT_TRUE(rig.composer.Start());
  // 12.5 frames a second: 25 frames in 8 blocks, 50 in 16.
  int frame = 0;
  for (int block = 0; block < 16; ++block) {
    const int frames = block % 8 == 7 ? 4 : 3;
    for (int i = 0; i < frames; ++i) rig.SendFrame(frame++);
    ASSERT_TRUE(WaitFor([&] { return rig.composer.FramesCompressed() >= frame; }, std::chrono::seconds(20),
                        "the block's frames to be compressed"));
    rig.SendBlock(block);
    ASSERT_TRUE(WaitFor([&] { return rig.composer.BlocksWritten() >= block + 1 || rig.composer.IsWriterDone(); },
                        std::chrono::seconds(20), "the block to be written"));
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

TEST(MovieComposerCameraThreads, CameraFramesBeyondTheCapAreLeftOutCounted) {
  CWatchdog watchdog;
  CComposerRig rig(CMovieComposer::EMode::kCamera);
  ASSERT_TRUE(rig.composer.Start());
  const std::int64_t cap = rig.composer.WaitingFrameCap();
  EXPECT_EQ(cap, 725);  // 116 blocks of 6.25 frames
  const int sent = static_cast<int>(cap) + 100;
  for (int i = 0; i < sent; ++i) rig.SendFrame(i);  // no sound: the frames wait
  ASSERT_TRUE(WaitFor([&] { return rig.composer.FramesCompressed() >= rig.composer.FramesQueued(); },
                      std::chrono::seconds(20), "the queued frames to be compressed"));
  EXPECT_LE(rig.composer.FramesQueued(), cap);
  EXPECT_GE(rig.composer.FramesDropped(), 100);
  EXPECT_EQ(rig.composer.FramesQueued() + rig.composer.FramesDropped(), sent);
  rig.composer.Stop();
}

// A movie's frame sink is never held up by sound that has not come: the
// player feeds both from one reader, so a held-up sink would starve the sound.
TEST(MovieComposerFramesThreads, FramesWaitingForTheirSoundAreCappedAndTheSinkNeverWaits) {
  CWatchdog watchdog;
  CComposerRig rig(CMovieComposer::EMode::kMovie);
  rig.composer.SetDuration(8 * 250);  // 8 blocks
  ASSERT_TRUE(rig.composer.Start());
  const std::int64_t cap = rig.composer.WaitingFrameCap();
  const int sent = static_cast<int>(cap) + 100;
  std::atomic<bool> framesSent{false};
  std::jthread frames([&](std::stop_token stop) {
    for (int i = 0; i < sent && !stop.stop_requested(); ++i) rig.SendFrame(i);
    framesSent = true;
  });
  EXPECT_TRUE(WaitFor([&] { return framesSent.load(); }, std::chrono::seconds(20), "every frame to be taken"));
  EXPECT_EQ(rig.composer.FramesQueued(), cap);
  EXPECT_EQ(rig.composer.FramesDropped(), 100);
  // The sound comes at last: the oldest frames are written with it.
  for (int block = 0; block < 8; ++block) rig.SendBlock(block);
  ASSERT_TRUE(rig.WaitForWriter());
  rig.composer.Stop();
  frames.join();
  std::vector<int> first50(50);
  for (int i = 0; i < 50; ++i) first50[static_cast<std::size_t>(i)] = i;
  EXPECT_EQ(FrameNumbers(rig.File()), first50);
}

// A movie that delivers 50 frames a second declared at 25 keeps every other
// frame, so its picture keeps the pace of its sound.
TEST(MovieComposerFramesThreads, AMovieDeliveringTwiceItsRateKeepsEveryOtherFrame) {
  CWatchdog watchdog;
  CComposerRig rig(CMovieComposer::EMode::kMovie, 40000);
  rig.composer.SetDuration(8 * 250);  // 8 blocks, 50 frames
  ASSERT_TRUE(rig.composer.Start());
  for (int i = 0; i < 120; ++i) rig.SendFrameAt(i, static_cast<std::uint32_t>(i * 20));
  EXPECT_EQ(rig.composer.FramesQueued(), 60);
  EXPECT_EQ(rig.composer.FramesDropped(), 60);
  for (int block = 0; block < 8; ++block) rig.SendBlock(block);
  ASSERT_TRUE(rig.WaitForWriter());
  rig.composer.Stop();
  std::vector<int> even(50);
  for (int i = 0; i < 50; ++i) even[static_cast<std::size_t>(i)] = 2 * i;
  EXPECT_EQ(FrameNumbers(rig.File()), even);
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

TEST(MovieComposerDisplayThreads, APictureResizedDuringARecordingIsShownButNotRecorded) {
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
