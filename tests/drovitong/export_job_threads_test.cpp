// The export job with stand-in codecs: blocks and frames, the frames the
// audio-sync value leaves out, when each object starts to sound, the
// saturated mix, a stop, an empty document and the failures that must keep
// an earlier file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "drovitong/document/tong_project.h"
#include "drovitong/export/export_job.h"
#include "drovitong/export/export_timing.h"
#include "drovitong/export/slot_repeat.h"
#include "media/avi_examiner.h"
#include "media/avi_writer.h"
#include "tests/drovitong/stage_painted_object.h"
#include "tests/media/avi_writer_stand_ins.h"
#include "tests/support/avi_chunk_list.h"
#include "tests/support/event_loop.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_dir.h"

namespace {

// Sound of one value per sample, raised by one each block, so a chunk of
// the stand-in encoder (every fourth PCM byte) shows which blocks were mixed.
class CCountingSoundObject : public CTimelineObject {
 public:
  explicit CCountingSoundObject(std::int16_t base) : CTimelineObject(kTimelineAudio), m_base(base) {}
  bool NextSoundBlock(std::int16_t* block) override {
    std::fill(block, block + 24000, static_cast<std::int16_t>(m_base + m_served++));
    return true;
  }
  void ResetSound() override { m_served = 0; }

 private:
  std::int16_t m_base;
  int m_served = 0;
};

class ExportJobThreads : public ::testing::Test {
 protected:
  // A 64 × 48 document of the given length in quarter seconds.
  void SetUpProject(int quarterSeconds, bool thirty = false) {
    TongProjectSettings settings;
    settings.length = quarterSeconds;
    settings.width = 64;
    settings.height = 48;
    settings.thirty = thirty ? 1 : 0;
    m_project.SetUp(settings);
  }
  CCountingSoundObject* AddSound(std::int16_t base, std::int32_t startSlot) {
    auto* object = static_cast<CCountingSoundObject*>(
        m_project.AppendObject(std::make_unique<CCountingSoundObject>(base)));
    for (std::int32_t slot = startSlot; slot <= m_project.SlotCount(); ++slot)
      m_project.Slots().Slot(slot)->AddPlacement(0, 0, 0, object);
    return object;
  }
  bool RunExport(CExportJob& job, double audioSync) {
    if (!job.Start(m_output, audioSync)) return false;
    return WaitForTheEnd(job);
  }
  // The job has ended and its closing box has been shown.
  bool WaitForTheEnd(const CExportJob& job) {
    const std::size_t boxes = m_boxes.Boxes().size();
    return ProcessEventsUntil([&] { return !job.IsRunning() && m_boxes.Boxes().size() > boxes; }, 60000);
  }
  // The first byte of every sound chunk: the low byte of the mixed samples.
  static std::vector<int> SoundBytes(const AviChunkList& movie) {
    std::vector<int> bytes;
    for (const auto& chunk : movie.chunks)
      if (chunk.id == "01wb") bytes.push_back(static_cast<std::uint8_t>(chunk.data.at(0)));
    return bytes;
  }
  std::size_t FilesInFolder() const {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(m_dir.Path()),
                                                  std::filesystem::directory_iterator()));
  }

  CTempDir m_dir;
  std::string m_output = m_dir.File("export.avi");
  CTongProject m_project;
  CMessageBoxRecorder m_boxes;
};

TEST_F(ExportJobThreads, BlocksOfFramesWithSoundFirstAndFramesLeftOut) {
  struct Case {
    const char* what;
    int quarterSeconds;
    bool thirty;
    double audioSync;
    std::vector<int> cycle;
    int blocks;
    int framesWritten;
  };
  const Case cases[] = {
      {"25 fps, nothing left out", 16, false, 0.0, {6, 6, 6, 7}, 16, 100},
      {"25 fps, 0.0213 leaves out 2 of 100", 16, false, 0.0213, {}, 16, 98},
      {"30 fps, nothing left out", 8, true, 0.0, {7, 8}, 8, 60},
      {"a value of 5 is held under 1: every other frame", 16, false, 5.0, {}, 16, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUpProject(c.quarterSeconds, c.thirty);
    CExportJob job(m_project, StandInCodecs({{301}}));
    ASSERT_TRUE(RunExport(job, c.audioSync));
    ASSERT_TRUE(job.Succeeded()) << job.FinishText();
    EXPECT_EQ(job.FinishText(), CExportJob::kFinishedText);
    const AviChunkList movie = ReadAviChunkList(ReadFileBytes(m_output));
    EXPECT_TRUE(movie.complete);
    EXPECT_EQ(movie.chunks.front().id, "01wb");
    const std::vector<int> perBlock = movie.FramesPerBlock();
    EXPECT_EQ(static_cast<int>(perBlock.size()), c.blocks);
    EXPECT_EQ(job.Blocks(), c.blocks);
    EXPECT_EQ(static_cast<int>(movie.videoFrames), c.framesWritten);
    for (std::size_t i = 0; i < perBlock.size() && !c.cycle.empty(); ++i)
      EXPECT_EQ(perBlock[i], c.cycle[i % c.cycle.size()]) << "block " << i;
  }
}

TEST_F(ExportJobThreads, ObjectsSoundFromTheTimeOfTheirStartSlotInListOrder) {
  SetUpProject(12);  // 75 slots: blocks start at 1, 7, 13, 19, 26, 32, ...
  CCountingSoundObject* previewed = AddSound(10, 1);
  AddSound(20, 10);  // slot 10 is at 360 ms: 110 ms into block 1, so its first block spans blocks 1 and 2
  AddSound(40, 26);  // first slot of the fifth block
  std::int16_t scratch[24000];
  for (int i = 0; i < 3; ++i) previewed->NextSoundBlock(scratch);  // a preview played it before

  CExportJob job(m_project, StandInCodecs({{301}}));
  ASSERT_TRUE(RunExport(job, kDefaultAudioSync));
  ASSERT_TRUE(job.Succeeded()) << job.FinishText();
  // The first sample of block b holds 10 + b, 20 + (b − 2) from block 2 on
  // (block 1 starts before the second object sounds) and 40 + (b − 4) from block 4.
  const std::vector<int> expected = {10, 11, 12 + 20, 13 + 21, 14 + 22 + 40, 15 + 23 + 41,
                                     16 + 24 + 42, 17 + 25 + 43, 18 + 26 + 44, 19 + 27 + 45, 20 + 28 + 46,
                                     21 + 29 + 47};
  EXPECT_EQ(SoundBytes(ReadAviChunkList(ReadFileBytes(m_output))), expected);
}

TEST_F(ExportJobThreads, TheMixSaturatesInsteadOfWrapping) {
  SetUpProject(4);
  AddSound(30000, 1);
  AddSound(30000, 1);
  CExportJob job(m_project, StandInCodecs({{301}}));
  ASSERT_TRUE(RunExport(job, 0));
  const std::vector<int> bytes = SoundBytes(ReadAviChunkList(ReadFileBytes(m_output)));
  ASSERT_FALSE(bytes.empty());
  for (int byte : bytes) EXPECT_EQ(byte, 0xFF) << "32767's low byte; a wrapped sum gives 0x60 and up";
}

TEST_F(ExportJobThreads, AStopEndsWithACompleteOwnMovieUpToTheBlock) {
  SetUpProject(4 * 600);  // ten minutes: the stop comes long before the end
  AddSound(1, 1);
  CExportJob job(m_project, StandInCodecs({{301}}));
  ASSERT_TRUE(job.Start(m_output, 0));
  // The stop is looked at after each block. A loaded machine may run a few
  // blocks before this thread gets to ask; the movie still ends whole at a
  // block's end, long before the document's.
  job.Stop();
  ASSERT_TRUE(WaitForTheEnd(job));
  ASSERT_TRUE(job.Succeeded()) << job.FinishText();
  const AviChunkList movie = ReadAviChunkList(ReadFileBytes(m_output));
  EXPECT_TRUE(movie.complete);
  ASSERT_GE(job.Blocks(), 1);
  EXPECT_LT(job.Blocks(), 4 * 600);
  std::vector<int> wholeBlocks;
  for (int block = 0; block < job.Blocks(); ++block) wholeBlocks.push_back(FramesInBlock(25, block));
  EXPECT_EQ(movie.FramesPerBlock(), wholeBlocks);
  auto source = CAviFileSource::Open(m_output);
  ASSERT_NE(source, nullptr);
  EXPECT_TRUE(CAviInspector::IsOwnMovieHeader(*source));
}

TEST_F(ExportJobThreads, TheViewIsGivenAFrameComposedAfterItAsks) {
  SetUpProject(4 * 600);
  const Pixel colour = {1, 2, 3};
  CTimelineObject* picture = m_project.AppendObject(SolidPicture(colour, 64, 48));
  for (std::int32_t slot = 1; slot <= m_project.SlotCount(); ++slot)
    m_project.Slots().Slot(slot)->AddPlacement(0, 0, 0, picture);
  CExportJob job(m_project, StandInCodecs({{301}}));
  EXPECT_EQ(job.LatestFrame(), nullptr);
  ASSERT_TRUE(job.Start(m_output, 0));
  std::shared_ptr<const std::vector<std::uint8_t>> frame;
  ASSERT_TRUE(ProcessEventsUntil([&] { return (frame = job.LatestFrame()) != nullptr; }, 60000));
  ASSERT_EQ(frame->size(), 64u * 48 * 3);
  for (std::size_t i = 0; i < frame->size(); ++i) ASSERT_EQ((*frame)[i], colour[i % 3]) << i;
  job.Stop();
  ASSERT_TRUE(WaitForTheEnd(job));
  EXPECT_TRUE(job.Succeeded()) << job.FinishText();
  EXPECT_NE(job.LatestFrame(), nullptr);
}

TEST_F(ExportJobThreads, ADocumentWithoutSlotsGivesAnEmptyMovie) {
  SetUpProject(0);
  ASSERT_EQ(m_project.SlotCount(), 0);
  CExportJob job(m_project, StandInCodecs({{301}}));
  ASSERT_TRUE(RunExport(job, 0));
  EXPECT_TRUE(job.Succeeded());
  const AviChunkList movie = ReadAviChunkList(ReadFileBytes(m_output));
  EXPECT_TRUE(movie.complete);
  EXPECT_TRUE(movie.chunks.empty());
}

TEST_F(ExportJobThreads, FailuresShowTheReasonAndKeepAnEarlierFile) {
  struct Case {
    const char* what;
    std::string output;
    StandInVideoScript video;
    std::string boxPrefix;
  };
  StandInVideoScript noXvid;
  noXvid.installed = false;
  StandInVideoScript failingCompressor;
  failingCompressor.sizes = {301, 301, 0xFFFFFF};  // the third frame does not fit: the write fails
  const Case cases[] = {
      {"a folder that does not exist", m_dir.File("없는/export.avi"), {{301}}, ""},
      {"a write that fails", m_output, failingCompressor, ""},
      {"no XviD", m_output, noXvid, CAviWriter::kXvidMissingText},
  };
  SetUpProject(8);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFileBytes(m_output, "earlier");
    const std::size_t files = FilesInFolder();
    CExportJob job(m_project, StandInCodecs(c.video));
    ASSERT_TRUE(job.Start(c.output, 0));
    ASSERT_TRUE(WaitForTheEnd(job));
    EXPECT_FALSE(job.Succeeded());
    const std::string shown = m_boxes.Boxes().back().text;
    EXPECT_NE(shown, CExportJob::kFinishedText);
    EXPECT_FALSE(shown.empty());
    if (!c.boxPrefix.empty()) {
      EXPECT_EQ(shown, c.boxPrefix);
    }
    EXPECT_EQ(ReadFileBytes(m_output), "earlier");
    EXPECT_EQ(FilesInFolder(), files) << "a temporary file was left";
  }
}

TEST(ExportTiming, AudioSyncIsHeldToZeroUpToOne) {
  struct Case {
    double value;
    double held;
  };
  const Case cases[] = {{-0.5, 0}, {0, 0}, {0.0213, 0.0213}, {std::nan(""), 0}};
  for (const Case& c : cases) EXPECT_EQ(ClampAudioSync(c.value), c.held) << c.value;
  EXPECT_LT(ClampAudioSync(1.0), 1.0);
  EXPECT_GT(ClampAudioSync(1.0), 0.999);
  EXPECT_NEAR(SoundStartFactor(0.0213), 0.9801, 0.0001);
}

TEST(ExportTiming, AnObjectSoundsFromTheTimeOfItsStartSlot) {
  struct Case {
    std::int32_t startSlot;
    double audioSync;
    int fps;
    std::int64_t block;
    int offsetFrames;
  };
  const Case cases[] = {
      {1, 0.001, 25, 0, 0},       // the document's start
      {7, 0.001, 25, 0, 11520},   // 240 ms: the picture leads block 1 by 10 ms
      {26, 0.001, 25, 4, 0},      // one second
      {10, 0.001, 25, 1, 5280},   // 360 ms
      {8, 0.001, 30, 0, 11200},   // 233.3 ms at 30 fps
      {16, 0.001, 30, 2, 0},      // 500 ms
      {101, 0.0213, 25, 15, 8160},  // the audio-sync value moves the start to slot 99
  };
  for (const Case& c : cases) {
    const SoundStart start = SoundStartOf(c.startSlot, SoundStartFactor(c.audioSync), c.fps);
    EXPECT_EQ(start.block, c.block) << c.startSlot;
    EXPECT_EQ(start.offsetFrames, c.offsetFrames) << c.startSlot;
  }
}

// The frames left out, as slot numbers (from 1), over a run of slots.
std::vector<int> LeftOut(double audioSync, int slotCount, const std::vector<int>& repeats = {}) {
  CFrameDropper dropper(audioSync);
  std::vector<int> left;
  for (int slot = 1; slot <= slotCount; ++slot) {
    const bool repeat = std::find(repeats.begin(), repeats.end(), slot) != repeats.end();
    if (!dropper.Write(repeat)) left.push_back(slot);
  }
  return left;
}

TEST(ExportTiming, FramesAreLeftOutNearestTheirDuePointOrAtARepeatedPicture) {
  struct Case {
    const char* what;
    double audioSync;
    int slotCount;
    std::vector<int> repeats;
    std::vector<int> leftOut;
  };
  const Case cases[] = {
      // Due after 1000 frames; the nearest is half way, not at the end.
      {"one in a thousand", 0.001, 2600, {}, {501, 1502, 2503}},
      {"nothing to leave out", 0.0, 3000, {}, {}},
      // A movie's repeated picture goes instead, up to a frame early.
      {"repeats take the place of due frames", 0.001, 2600, {2, 1003, 2004}, {2, 1003, 2004}},
      // More repeats than frames to leave out: only as many go.
      {"a repeat every 25 frames", 0.001, 2600, {25, 50, 75, 100, 125, 150, 1000, 1025, 1050, 2000, 2025}, {25, 1000, 2000}},
      // A repeat that would put the picture more than a frame ahead stays.
      {"a repeat too early", 0.001, 1600, {2, 3}, {2, 1502}},
  };
  for (const Case& c : cases) EXPECT_EQ(LeftOut(c.audioSync, c.slotCount, c.repeats), c.leftOut) << c.what;
}

}  // namespace

namespace {

TEST(ExportTiming, ASlotRepeatsWhenItsMovieHoldsItsFrameAndNothingElseMoves) {
  CCountingSoundObject movie(0);
  CCountingSoundObject block(0);
  struct Case {
    const char* what;
    int movieFrameBefore, movieFrameNow;  // −1: no movie placement
    int blockXBefore, blockXNow;
    bool repeats;
  };
  const Case cases[] = {
      {"the movie holds its frame", 7, 7, 10, 10, true},
      {"the movie moves on", 7, 8, 10, 10, false},
      {"the movie holds but a block moves", 7, 7, 10, 12, false},
      {"no movie: a still slot is no repeat", -1, -1, 10, 10, false},
  };
  for (const Case& c : cases) {
    CTimeSlot before(1), now(2);
    if (c.movieFrameBefore >= 0) before.AddPlacement(&movie, c.movieFrameBefore, 0);
    if (c.movieFrameNow >= 0) now.AddPlacement(&movie, c.movieFrameNow, 0);
    before.AddPlacement(c.blockXBefore, 0, 0, &block);
    now.AddPlacement(c.blockXNow, 0, 0, &block);
    EXPECT_EQ(SlotRepeatsMoviePicture(now, &before), c.repeats) << c.what;
    EXPECT_FALSE(SlotRepeatsMoviePicture(now, nullptr)) << c.what;
  }
}

}  // namespace
