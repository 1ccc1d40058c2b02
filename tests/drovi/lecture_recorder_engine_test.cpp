// The lecture engine with its threads on a virtual clock: what each sound
// block carries in each frame-rate mode, the header's timing, opening errors,
// and stops that always end promptly with a closed, indexed movie.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "media/avi_frame_rate.h"
#include "media/avi_header_image.h"
#include "media/avi_writer.h"
#include "platform/message_box.h"
#include "tests/support/event_loop.h"
#include "drovi/recording/lecture_block_quota.h"
#include "drovi/recording/lecture_frame_pacer.h"
#include "tests/support/lecture_recorder_fakes.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace std::chrono_literals;

std::vector<int> Quotas(int mode, int blocks) {
  CLectureBlockQuota quota(mode);
  std::vector<int> result;
  // Current() is read before each Advance(). The comma in the increment advances the quota once
  // per block.
  for (int i = 0; i < blocks; ++i, quota.Advance()) result.push_back(quota.Current());
  return result;
}

std::string StopText(int error) { return "녹화 종료 되었습니다. Error=" + std::to_string(error); }

// Closed, with an idx1 entry for every chunk and the stamp written.
void ExpectClosedAndIndexed(const LectureRig& rig) {
  EXPECT_TRUE(rig.file->closed);
  EXPECT_TRUE(rig.File().complete);
}

}  // namespace

TEST(LectureRecorderEngineThreads, EachModeWritesOneSoundChunkAndItsQuotaOfFrames) {
  constexpr int kBlocks = 13;
  // Modes 0 to 5 are each frame-rate code that AviFrameRateForCode reads.
  for (int mode = 0; mode <= 5; ++mode) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    CMessageBoxRecorder boxes;
    LectureRig rig(mode);
    ASSERT_TRUE(rig.engine->OpenOutput());
    rig.DeliverMicBlocks(kBlocks);
    ASSERT_TRUE(rig.engine->Start());
    {
      // The watchdog bounds real time, so a hang fails the test instead of stalling it.
      CTestWatchdog watchdog("a recording of 13 blocks", 60s);
      // The virtual clock runs for 250 ms a block, four blocks beyond the 13 delivered, before the
      // stop.
      rig.RunUntilAndStop((kBlocks + 4) * 250);
    }
    const AviChunkList file = rig.File();
    ASSERT_FALSE(file.chunks.empty());
    // The movie's chunks begin with a sound chunk.
    EXPECT_EQ(file.chunks.front().id, "01wb");
    EXPECT_EQ(file.FramesPerBlock(), Quotas(mode, kBlocks));
    // Every frame is a picture: nothing was slow, nothing was dropped.
    for (const AviMovieChunk& chunk : file.chunks) {
      if (chunk.id == "00dc") {
        EXPECT_EQ(chunk.data.size(), 8u);
      }
    }
    const AviFrameRate rate = AviFrameRateForCode(mode);
    EXPECT_EQ(file.microSecPerFrame, rate.microSecPerFrame);
    // Byte 128 of the file is the video stream's dwScale.
    EXPECT_EQ(FileU32(rig.file->bytes, 128), kAviRateScale);  // video dwScale
    EXPECT_EQ(file.videoRate, rate.rate);
    ExpectClosedAndIndexed(rig);
    // A recording with no error shows only the stop box, with error 0.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, StopText(0));
    EXPECT_EQ(boxes.Boxes()[0].title, kMessageTitle);
  }
}

TEST(LectureRecorderEngineThreads, FirstFramesAreKeyFramesAndPicturesComeInOrder) {
  CMessageBoxRecorder boxes;
  LectureRig rig(0);
  ASSERT_TRUE(rig.engine->OpenOutput());
  rig.DeliverMicBlocks(8);
  ASSERT_TRUE(rig.engine->Start());
  rig.RunUntilAndStop(12 * 250);
  const AviChunkList file = rig.File();
  ASSERT_TRUE(file.complete);
  std::vector<std::uint32_t> videoFlags;
  for (const AviMovieChunk& chunk : file.chunks) {
    if (chunk.id == "00dc") videoFlags.push_back(chunk.indexFlags);
    if (chunk.id == "01wb") {
      // Every sound chunk carries the index's key-frame flag, 0x10.
      EXPECT_EQ(chunk.indexFlags, 0x10u);
    }
  }
  ASSERT_GE(videoFlags.size(), 11u);
  EXPECT_EQ(videoFlags[0], 0x10u);  // the stand-in's key frame every tenth
  EXPECT_EQ(videoFlags[1], 0u);
  EXPECT_EQ(videoFlags[10], 0x10u);
  // Picture stamps count up from 0 in file order, so no picture was repeated, lost or reordered.
  std::uint32_t expected = 0;
  for (const AviMovieChunk& chunk : file.chunks) {
    if (chunk.id == "00dc") {
      EXPECT_EQ(StampOfChunk(chunk.data), expected++);
    }
  }
  // Pictures of the first tick (0-200 ms) are never taken.
  ASSERT_FALSE(rig.source.CaptureTimes().empty());
  EXPECT_GE(rig.source.CaptureTimes().front(), 200);
}

TEST(LectureRecorderEngineThreads, StopEndsPromptlyWithAClosedIndexedMovie) {
  const struct {
    const char* name;
    int blocks;        // microphone blocks before the stop
    bool pictures;     // a picture source is set
    int soundChunks;   // written
  } cases[] = {
      {"stop before any block", 0, true, 0},
      {"stop before the third block", 2, true, 0},
      {"stop after the third block", 3, true, 3},
      {"no pictures at all", 6, false, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CMessageBoxRecorder boxes;
    LectureRig rig(0);
    // Without a frame source only sound chunks are written.
    if (!c.pictures) rig.engine->SetFrameSource(nullptr);
    ASSERT_TRUE(rig.engine->OpenOutput());
    rig.DeliverMicBlocks(c.blocks);
    ASSERT_TRUE(rig.engine->Start());
    {
      CTestWatchdog watchdog(c.name, 30s);
      // The clock runs to 10 ms past the last delivered block.
      rig.RunUntilAndStop(c.blocks * 250 + 10, c.pictures);
    }
    EXPECT_TRUE(rig.engine->IsStopped());
    EXPECT_TRUE(rig.engine->WriterFinished());
    EXPECT_EQ(rig.engine->ErrorNumber(), 0);
    int sound = 0;
    int video = 0;
    // Chunks are split into sound and the rest by id.
    for (const AviMovieChunk& chunk : rig.File().chunks) (chunk.id == "01wb" ? sound : video)++;
    EXPECT_EQ(sound, c.soundChunks);
    if (!c.pictures) {
      EXPECT_EQ(video, 0);
    }
    ExpectClosedAndIndexed(rig);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, StopText(0));
  }
}

TEST(LectureRecorderEngineThreads, StopWhileThePictureSourceGivesNothingEndsPromptly) {
  CMessageBoxRecorder boxes;
  LectureRig rig(0);
  // Every call gives nothing, per Call{0, true}.
  rig.source.SetSchedule([](std::int64_t) { return CStampedFrameSource::Call{0, true}; });
  ASSERT_TRUE(rig.engine->OpenOutput());
  rig.DeliverMicBlocks(8);
  ASSERT_TRUE(rig.engine->Start());
  {
    CTestWatchdog watchdog("a recording without pictures", 30s);
    rig.RunUntilAndStop(8 * 250 + 10);
  }
  // Every slot is a one-byte placeholder: the picture holds, the sound runs on.
  const AviChunkList file = rig.File();
  // All eight blocks are still written with their frames.
  EXPECT_EQ(file.FramesPerBlock().size(), 8u);
  for (const AviMovieChunk& chunk : file.chunks) {
    if (chunk.id == "00dc") {
      EXPECT_EQ(chunk.data, std::string(1, '\0'));
    }
  }
  ExpectClosedAndIndexed(rig);
}

TEST(LectureRecorderEngineThreads, AFailingWriterEndsTheFileAndReportsTheError) {
  CMessageBoxRecorder boxes;
  // Room for the header and a few chunks only.
  LectureRig rig(0, LectureStandInCodecs(), CAviHeaderImage::kBytes + 3 * 48008 + 100);
  ASSERT_TRUE(rig.engine->OpenOutput());
  rig.DeliverMicBlocks(40);
  int mostLiveAfterFailure = 0;
  // After each block, the count of live records is sampled once the writer has finished. The
  // largest value seen is kept.
  rig.onBlock = [&](int) {
    if (rig.engine->WriterFinished()) {
      mostLiveAfterFailure = std::max(mostLiveAfterFailure, rig.engine->Counters().liveRecords);
    }
  };
  ASSERT_TRUE(rig.engine->Start());
  {
    CTestWatchdog watchdog("a recording onto a full disk", 30s);
    rig.RunUntilAndStop(40 * 250 + 10);
  }
  EXPECT_EQ(rig.engine->ErrorNumber(), CLectureRecorder::kErrorWriteFailed);
  // The error text is matched on a fragment, so only that wording is fixed.
  EXPECT_NE(rig.engine->ErrorText().find("쓰지 못했습니다"), std::string::npos) << rig.engine->ErrorText();
  EXPECT_TRUE(rig.file->closed);
  EXPECT_EQ(mostLiveAfterFailure, 0);  // nothing piles up once the writer has given up
  EXPECT_EQ(rig.engine->Counters().liveRecords, 0);
  // The failure is told at once (from the writer thread), and the stop tells its number.
  ProcessEventsUntil([&] { return boxes.Boxes().size() >= 2; }, 5000);
  std::vector<std::string> texts;
  for (const MessageBoxRequest& box : boxes.Boxes()) texts.push_back(box.text);
  ASSERT_EQ(texts.size(), 2u);
  // The two boxes are searched for, not indexed, so their order is not assumed.
  EXPECT_NE(std::find(texts.begin(), texts.end(), StopText(CLectureRecorder::kErrorWriteFailed)), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), rig.engine->ErrorText()), texts.end());
}

TEST(LectureRecorderEngineThreads, OpenOutputFailsWithTheReasonAndStartRefuses) {
  CTempDir folder;
  StandInVideoScript noXvid;
  noXvid.installed = false;
  const struct {
    const char* name;
    AviCodecSet codecs;
    bool realFile;
    std::string path;
    int error;
    // The two codec rows use an in-memory sink. The two file rows open a real file, so their paths
    // decide the failure.
    std::string box;
  } cases[] = {
      {"no XviD", StandInCodecs(noXvid), false, "lecture.avi", CLectureRecorder::kErrorNoXvid,
       CAviWriter::kXvidMissingText},
      {"no AC-3", StandInCodecs({}, std::nullopt), false, "lecture.avi", CLectureRecorder::kErrorNoAc3,
       CAviWriter::kAc3MissingText},
      {"a folder that does not exist", LectureStandInCodecs(), true, folder.File("none/lecture.avi"),
       CLectureRecorder::kErrorCannotCreateFile, ""},
      {"no file name", LectureStandInCodecs(), true, "", CLectureRecorder::kErrorCannotCreateFile, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CMessageBoxRecorder boxes;
    CVirtualClock clock;
    CLectureRecorder::Parts parts;
    parts.clock = &clock;
    parts.codecs = c.codecs;
    auto file = std::make_shared<CMemoryAviSink::State>();
    // The sink shares its state with `file`, so the test can still read it after the engine has
    // released the sink.
    if (!c.realFile) parts.openSink = [file](const std::string&) { return std::make_unique<CMemoryAviSink>(file); };
    CLectureRecorder engine(parts);
    engine.SetFileName(c.path);
    engine.SetFrameSize(16, 16);
    EXPECT_FALSE(engine.OpenOutput());
    EXPECT_EQ(engine.ErrorNumber(), c.error);
    EXPECT_FALSE(engine.ErrorText().empty());
    ASSERT_EQ(boxes.Boxes().size(), 1u);  // told once
    // Codec failures show the writer's fixed text. File failures show the engine's own error text.
    EXPECT_EQ(boxes.Boxes()[0].text, c.box.empty() ? engine.ErrorText() : c.box);
    // Start() refuses after a failed open, and Stop() then adds no box.
    EXPECT_FALSE(engine.Start());
    engine.Stop();  // nothing to stop: no second box
    EXPECT_EQ(boxes.Boxes().size(), 1u);
  }
}

TEST(LectureRecorderEngineThreads, AnEngineDestroyedWhileRecordingClosesItsMovie) {
  CMessageBoxRecorder boxes;
  auto rig = std::make_unique<LectureRig>(0);
  ASSERT_TRUE(rig->engine->OpenOutput());
  rig->DeliverMicBlocks(6);
  ASSERT_TRUE(rig->engine->Start());
  // The clock is limited and waited on, so six blocks have passed before the engine is destroyed.
  rig->clock.SetLimitMs(6 * 250 + 10);
  ASSERT_TRUE(rig->clock.WaitUntilMs(6 * 250 + 10));
  {
    CTestWatchdog watchdog("destroying a running engine", 30s);
    rig->engine.reset();
  }
  // Destroying the engine shows no box, unlike Stop(), yet it still leaves a closed, complete
  // movie.
  EXPECT_TRUE(boxes.Boxes().empty());
  EXPECT_TRUE(rig->file->closed);
  EXPECT_TRUE(ReadAviChunkList(rig->file->bytes).complete);
}

TEST(LectureRecorderEngineThreads, AnOpenedOutputNeverStartedIsClosed) {
  auto rig = std::make_unique<LectureRig>(0);
  ASSERT_TRUE(rig->engine->OpenOutput());
  rig->engine.reset();
  // An opened output is closed by the destructor even without Start().
  EXPECT_TRUE(rig->file->closed);
  EXPECT_TRUE(ReadAviChunkList(rig->file->bytes).complete);
}

TEST(LectureRecorderEngineThreads, StatusTextsShowTheCounters) {
  CMessageBoxRecorder boxes;
  LectureRig rig(0);
  rig.engine->SetShowCounter(true);
  ASSERT_TRUE(rig.engine->OpenOutput());
  rig.DeliverMicBlocks(245);
  ASSERT_TRUE(rig.engine->Start());
  // There are no texts before the run.
  EXPECT_TRUE(rig.engine->StatusTexts().empty());
  rig.RunUntilAndStop(245 * 250 + 10);
  const std::vector<LectureStatusText> texts = rig.engine->StatusTexts();
  // Texts are looked up by screen position. "(none)" marks a position with no text.
  auto at = [&](int x, int y) {
    for (const LectureStatusText& text : texts) {
      if (text.x == x && text.y == y) return text.text;
    }
    return std::string("(none)");
  };
  // Each block is 250 ms: 245 × 0.25 = 61.25 s, which shows as 1 minute 1 second with minutes
  // padded to three digits.
  EXPECT_EQ(at(77, 291), "001:01 초");       // 245 blocks: 61.25 s
  EXPECT_EQ(at(188, 335), "001:01.25 초");   // sound chunks written
  EXPECT_EQ(at(317, 335), "001:01.25초");    // blocks the writer finished
  // 61.25 s at 200 ms a tick: tick 306 (306 / 5 = 61) with 5 frames in the last full one.
  EXPECT_EQ(at(77, 268), "00061/05");
  const LectureRecorderCounters counters = rig.engine->Counters();
  char frames[16];
  // The captured frame count is shown zero-padded to eight digits.
  std::snprintf(frames, sizeof frames, "%08d", static_cast<int>(counters.framesCaptured));
  EXPECT_EQ(at(77, 314), frames);
  EXPECT_EQ(at(77, 383), "(none)");  // no movie sound came
}

TEST(LectureRecorderStatusText, BlockTimes) {
  const struct {
    int blocks;
    const char* plain;
    const char* hundredths;
  } cases[] = {
      {0, "000:00 초", "000:00.00 초"},
      {5, "000:01 초", "000:01.25 초"},
      {243, "001:00 초", "001:00.75 초"},
      {14400, "060:00 초", "060:00.00 초"},
      {400003, "1666:40 초", "1666:40.75 초"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LectureBlockTime(c.blocks), c.plain);
    EXPECT_EQ(LectureBlockTimeHundredths(c.blocks), c.hundredths);
  }
  // false drops the space before the unit.
  EXPECT_EQ(LectureBlockTimeHundredths(5, false), "000:01.25초");
}

TEST(LectureRecorderEngineThreads, TicksMissedBeforeTheFirstPictureBecomePlaceholders) {
  CMessageBoxRecorder boxes;
  LectureRig rig(0);
  // The first call gives nothing after 500 ms: ticks 1 and 2 (200-600 ms) pass without a picture.
  rig.source.SetSchedule([](std::int64_t call) {
    return call == 0 ? CStampedFrameSource::Call{500, true} : CStampedFrameSource::Call{};
  });
  ASSERT_TRUE(rig.engine->OpenOutput());
  rig.DeliverMicBlocks(8);
  ASSERT_TRUE(rig.engine->Start());
  rig.RunUntilAndStop(12 * 250);
  const AviChunkList file = rig.File();
  EXPECT_EQ(file.FramesPerBlock(), Quotas(0, 8));
  std::vector<std::string> video;
  for (const AviMovieChunk& chunk : file.chunks) {
    if (chunk.id == "00dc") video.push_back(chunk.data);
  }
  ASSERT_GT(video.size(), 11u);
  // At 25 frames a second each 200 ms tick has 5 slots, so the two missed ticks give 10 one-byte
  // placeholders before stamp 0.
  for (size_t i = 0; i < 10; ++i) EXPECT_EQ(video[i], std::string(1, '\0')) << "slot " << i;
  EXPECT_EQ(StampOfChunk(video[10]), 0u);
  EXPECT_EQ(StampOfChunk(video[11]), 1u);
}

// A picture of any other size than the recording's is never cut, padded or
// compressed: it is counted, and the source is asked again.
TEST(LectureRecorderEngineThreads, PicturesOfAnotherSizeAreRefusedAndCounted) {
  const std::size_t frameBytes = DibImageBytes(Rgb24Format(LectureRig::kWidth, LectureRig::kHeight));
  const std::size_t wrongSizes[] = {
      frameBytes / 2,                                  // half the rows
      frameBytes - 1,                                  // one byte short
      DibImageBytes(Rgb24Format(LectureRig::kWidth, LectureRig::kHeight + 2)),  // two rows more
      DibImageBytes(Rgb24Format(LectureRig::kWidth * 2, LectureRig::kHeight)),  // twice as wide
  };
  CMessageBoxRecorder boxes;
  LectureRig rig(0);
  rig.source.SetSchedule([&](std::int64_t call) {
    CStampedFrameSource::Call what;
    // Calls 2, 6, 10 and 14 return one wrong size each. All other calls return the default.
    if (call % 4 == 2 && call / 4 < static_cast<std::int64_t>(std::size(wrongSizes))) what.bytes = wrongSizes[call / 4];
    return what;
  });
  ASSERT_TRUE(rig.engine->OpenOutput());
  rig.engine->SetFrameSize(LectureRig::kWidth * 2, LectureRig::kHeight);  // too late: the compressor is open
  EXPECT_EQ(rig.engine->InputFormat().width, LectureRig::kWidth);
  rig.DeliverMicBlocks(8);
  ASSERT_TRUE(rig.engine->Start());
  rig.RunUntilAndStop(12 * 250);

  // Each wrong picture is counted once, and none of them raises an error.
  EXPECT_EQ(rig.engine->Counters().wrongSizeFrames, static_cast<std::int64_t>(std::size(wrongSizes)));
  EXPECT_EQ(rig.engine->ErrorNumber(), 0);
  const AviChunkList file = rig.File();
  EXPECT_EQ(file.FramesPerBlock(), Quotas(0, 8));
  // Only the pictures of the right size, every one of them, in order.
  std::uint32_t expected = 0;
  for (const AviMovieChunk& chunk : file.chunks) {
    if (chunk.id != "00dc") continue;
    ASSERT_EQ(chunk.data.size(), 8u);
    EXPECT_EQ(StampOfChunk(chunk.data), expected++);
  }
  // More than 20 right-size pictures were written around the four refused ones.
  EXPECT_GT(expected, 20u);
  ExpectClosedAndIndexed(rig);
}
