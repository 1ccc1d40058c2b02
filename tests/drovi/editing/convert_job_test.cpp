// The conversion: the section a cut keeps and the entry it starts reading
// at, a cut of a real movie as ffmpeg reads it, the new size scaled or
// cropped, and the conversions refused before anything is written.
#include "drovi/editing/convert_job.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "drovi/editing/dib_picture.h"
#include "drovi/editing/frame_placement.h"
#include "tests/drovi/editing/join_test_movies.h"
#include "tests/support/avi_chunk_list.h"
#include "tests/support/media_fixtures.h"
#include "tests/support/temp_dir.h"

namespace {

// Index entries laid out by letters: K a key frame, v a delta frame, A a
// sound block.
std::vector<AviIndexEntry> Layout(std::string_view letters) {
  std::vector<AviIndexEntry> index;
  for (const char letter : letters) {
    AviIndexEntry entry;
    entry.chunkId = letter == 'A' ? kAviAudioChunkId : kAviVideoChunkId;
    entry.flags = letter == 'v' ? 0 : kAviIndexKeyFrame;
    index.push_back(entry);
  }
  return index;
}

// A top-down RGB picture (ffmpeg's) as a bottom-up BGR one (the suite's).
std::vector<uint8_t> RgbToDib(const std::vector<uint8_t>& rgb, int width, int height) {
  std::vector<uint8_t> dib(DibPictureBytes(width, height));
  const DibPicture picture = ViewDibPicture(std::span<uint8_t>(dib), width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < 3; ++c) picture.Row(y)[3 * x + c] = rgb[(static_cast<size_t>(y) * width + x) * 3 + 2 - c];
  return dib;
}

std::vector<AviMovieChunk> ChunksWithId(const AviChunkList& list, const char* id) {
  std::vector<AviMovieChunk> chunks;
  for (const AviMovieChunk& chunk : list.chunks)
    if (chunk.id == id) chunks.push_back(chunk);
  return chunks;
}

class ConvertJobThreads : public ::testing::Test {
 protected:
  CSourceClip& Clip(const OwnMovie& movie) {
    const std::string path = m_dir.File("clip.avi");
    EXPECT_TRUE(WriteOwnMovie(path, movie));
    m_clip = OpenClip(path);
    return *m_clip;
  }
  ConvertOptions Options(int width, int height, bool resize) const {
    ConvertOptions options;
    options.resize = resize;
    options.width = width;
    options.height = height;
    options.outputPath = Output();
    return options;
  }
  std::string Output() const { return m_dir.File("converted.avi"); }

  CTempDir m_dir;
  std::unique_ptr<CSourceClip> m_clip;
};

}  // namespace

TEST(ConvertPlan, SectionOfACut) {
  struct Case {
    double start, end;
    uint32_t period;
    CutSection section;
  };
  const Case cases[] = {
      {2.0, 3.5, 40000, {8, 14, 50, 87}},
      {2.0, 3.5, 33367, {8, 14, 59, 104}},  // f = 29.9697..., not 29
      {0.0, 0.0, 40000, {0, 0, 0, 0}},
      {10.0, 20.0, 40000, {40, 80, 250, 500}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    EXPECT_EQ(ComputeCutSection(c.start, c.end, c.period), c.section);
  }
}

TEST(ConvertPlan, ACutStartsAtTheLastKeyFrameBeforeTheSection) {
  struct Case {
    const char* name;
    const char* layout;
    CutSection section;
    int start;
  };
  const Case cases[] = {
      // Block 2 is entry 11, frame 8 entry 10: the key frame at 7.
      {"key before both", "AKvvAvvvKvvAvvv", {2, 3, 8, 9}, 8},
      {"the first frame is a key frame", "AKvvAvvKvvAvv", {2, 3, 5, 8}, 7},
      // Frame 2 (entry 3) comes before block 2 (entry 5): its key frame.
      {"frame before block", "AKvvAvAvKv", {2, 2, 2, 3}, 1},
      // Block 1 (entry 3) before frame 3 (entry 6): the key before the block.
      {"block before frame", "AKvAvKvv", {1, 2, 3, 4}, 1},
      // A sound entry carries the key flag but is never a start.
      {"sound entries are passed over", "KvvAvvvA", {1, 1, 5, 5}, 0},
      {"no key frame at all", "AvvAvv", {1, 1, 3, 3}, 0},
      {"a section past the end", "AKvvAKvv", {9, 9, 30, 30}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CutStartEntry(Layout(c.layout), c.section), c.start);
  }
}

TEST_F(ConvertJobThreads, CutFromTwoToThreeAndAHalfSeconds) {
  CSourceClip& clip = Clip({25, 160, 120, 24});
  ConvertOptions options = Options(160, 120, false);
  options.cut = true;
  options.startSeconds = 2.0;
  options.endSeconds = 3.5;
  CConvertJob job(clip, options);
  ASSERT_TRUE(job.Prepare()) << job.ErrorText();
  EXPECT_EQ(job.Section(), (CutSection{8, 14, 50, 87}));
  // Reading starts at a video key frame at or before block 8 and frame 50.
  const std::span<const AviIndexEntry> index = clip.IndexEntries();
  const AviIndexEntry& start = index[static_cast<size_t>(job.StartEntry())];
  EXPECT_EQ(start.chunkId, kAviVideoChunkId);
  EXPECT_EQ(start.flags, kAviIndexKeyFrame);
  EXPECT_GT(job.StartEntry(), 0);
  std::string error;
  ASSERT_EQ(RunJob(job, &error), EJobState::kDone) << error;

  const AviChunkList converted = ReadAviChunkList(ReadFileBytes(Output()));
  ASSERT_TRUE(converted.complete);
  EXPECT_EQ(converted.microSecPerFrame, 40000u);
  EXPECT_EQ(converted.videoRate, 25000u);
  // The sound under frames 50 to 87, encoded anew: 38 frames of 1921.92
  // samples end inside the 48th AC-3 frame, which is padded with silence:
  // six blocks and a short seventh chunk that ends the last frame.
  const std::vector<AviMovieChunk> sound = ChunksWithId(converted, "01wb");
  ASSERT_EQ(sound.size(), 7u);
  EXPECT_EQ(sound.back().data.size(), 48u * 1536 - 6 * 12000);
  ASSERT_GE(sound[0].data.size(), 2u);
  EXPECT_EQ(static_cast<uint8_t>(sound[0].data[0]), 0x0B);
  EXPECT_EQ(static_cast<uint8_t>(sound[0].data[1]), 0x77);
  // Frames 50 to 87, starting on a key frame with the picture of frame 50.
  const std::vector<AviMovieChunk> video = ChunksWithId(converted, "00dc");
  ASSERT_EQ(video.size(), 38u);
  EXPECT_EQ(video[0].indexFlags, kAviIndexKeyFrame);
  const auto pictures = DecodePicturesWithFfmpeg(Output(), "rgb24", 160, 120);
  ASSERT_EQ(pictures.size(), 38u);
  const std::vector<uint8_t> first = RgbToDib(pictures[0], 160, 120);
  const double at50 = PictureSnr(MovingTestPicture(160, 120, 50), first);
  EXPECT_GT(at50, 25.0);
  EXPECT_GT(at50, PictureSnr(MovingTestPicture(160, 120, 49), first) + 3);
  EXPECT_GT(at50, PictureSnr(MovingTestPicture(160, 120, 51), first) + 3);
  const std::vector<uint8_t> last = RgbToDib(pictures.back(), 160, 120);
  EXPECT_GT(PictureSnr(MovingTestPicture(160, 120, 87), last), 25.0);
}

TEST_F(ConvertJobThreads, NewSizeScaledOrCropped) {
  struct Case {
    const char* name;
    OwnMovie movie;
    int width, height;
    bool resize;
  };
  const Case cases[] = {
      {"scaled down", {25, 160, 120, 6}, 80, 60, true},
      {"scaled up", {30, 128, 96, 6}, 200, 148, true},
      {"resize off: cropped centred", {25, 166, 126, 6}, 164, 124, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CSourceClip& clip = Clip(c.movie);
    CConvertJob job(clip, Options(c.width, c.height, c.resize));
    ASSERT_TRUE(job.Prepare()) << job.ErrorText();
    std::string error;
    ASSERT_EQ(RunJob(job, &error), EJobState::kDone) << error;
    const ClipReadStatistics statistics = clip.ReadStatistics();
    const AviChunkList converted = ReadAviChunkList(ReadFileBytes(Output()));
    ASSERT_TRUE(converted.complete);
    EXPECT_EQ(converted.microSecPerFrame, OwnMoviePeriod(c.movie.fps));
    // The clip's own counts: every frame and block it has.
    EXPECT_EQ(ChunksWithId(converted, "00dc").size(), static_cast<size_t>(statistics.frames));
    EXPECT_EQ(ChunksWithId(converted, "01wb").size(), static_cast<size_t>(statistics.soundBlocks));
    const auto pictures = DecodePicturesWithFfmpeg(Output(), "rgb24", c.width, c.height);
    ASSERT_EQ(pictures.size(), static_cast<size_t>(statistics.frames));
    for (const int frame : {0, statistics.frames / 2, statistics.frames - 2}) {
      const std::vector<uint8_t> source = MovingTestPicture(c.movie.width, c.movie.height, frame);
      std::vector<uint8_t> expected(DibPictureBytes(c.width, c.height));
      const DibPicture view = ViewDibPicture(std::span<uint8_t>(expected), c.width, c.height);
      const ConstDibPicture from = ViewDibPicture(std::span<const uint8_t>(source), c.movie.width, c.movie.height);
      if (c.resize) {
        ScaleFrame(view, from);
      } else {
        PlaceFrame(view, from);
      }
      EXPECT_GT(PictureSnr(expected, RgbToDib(pictures[static_cast<size_t>(frame)], c.width, c.height)), 24.0)
          << "frame " << frame;
    }
    m_clip.reset();
  }
}

TEST_F(ConvertJobThreads, RefusedBeforeAnythingIsWritten) {
  CSourceClip& clip = Clip({25, 160, 120, 6});
  const std::string clipBytes = ReadFileBytes(clip.Path());
  struct Case {
    const char* name;
    ConvertOptions options;
    std::string reason;
  };
  ConvertOptions intoClip = Options(160, 120, true);
  intoClip.outputPath = clip.Path();
  ConvertOptions empty = Options(0, 0, true);
  ConvertOptions odd = Options(161, 120, true);
  ConvertOptions outside = Options(160, 120, true);
  outside.cut = true;
  outside.startSeconds = 100;
  outside.endSeconds = 200;
  const Case cases[] = {
      {"the output is the clip", intoClip, CEditingJob::kOutputIsClipText},
      {"no size", empty, CConvertJob::kBadSizeText},
      {"an odd size", odd, CConvertJob::kBadSizeText},
      {"a section outside the movie", outside, CConvertJob::kSectionOutsideText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CConvertJob job(clip, c.options);
    EXPECT_FALSE(job.Prepare());
    EXPECT_FALSE(job.Start());
    EXPECT_EQ(job.State(), EJobState::kFailed);
    EXPECT_EQ(job.ErrorText(), c.reason);
    EXPECT_EQ(ReadFileBytes(clip.Path()), clipBytes);
    EXPECT_FALSE(std::filesystem::exists(Output()));
  }
}
