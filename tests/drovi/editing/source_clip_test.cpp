// Source clips over the suite's own movies, written by the real XviD and AC-3
// encoders: opening and refusing, the thumbnail, the read statistics and the
// chunk quota, damaged chunks, sizes that leave row padding, and the cell.
#include "drovi/editing/source_clip.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <string>
#include <vector>

#include "drovi/editing/clip_read_statistics.h"
#include "media/avi_examiner.h"
#include "tests/media/avi_examiner_fixtures.h"
#include "tests/support/media_fixture_test.h"

namespace {

// Tally of what ReadNextChunk reported over one pass, split by kind; Total is what the tests
// compare with the statistics' chunksToRead quota.
struct ReadCounts {
  int video = 0;
  int audio = 0;
  int unreadable = 0;
  int Total() const { return video + audio + unreadable; }
};

// Reads the clip as a job does, until ReadNextChunk gives 0.
ReadCounts ReadThrough(CSourceClip& clip, std::vector<uint8_t>* lastFrame = nullptr) {
  ReadCounts counts;
  // PrepareRead then BeginRead, in that order, must both succeed before ReadNextChunk gives
  // chunks; the quota test calls this helper twice on one clip, so each call starts a new pass
  // from the first chunk.
  EXPECT_TRUE(clip.PrepareRead());
  EXPECT_TRUE(clip.BeginRead());
  // ReadNextChunk gives a kind code: 0 ends the pass, the video and audio codes carry data, and
  // any other value must be kChunkUnreadable, which is counted and read past rather than ending
  // the loop.
  for (int found = clip.ReadNextChunk(); found != 0; found = clip.ReadNextChunk()) {
    if (found == CAviInspector::kVideoChunk) {
      ++counts.video;
      // Each decoded frame fills exactly sizeImage bytes, row padding included: 956 x 240 for a
      // 318-pixel-wide movie.
      EXPECT_EQ(clip.DecodedFrame().size(), clip.FrameFormat().sizeImage);
      // Overwritten on every video chunk, so after the loop it holds the pass's final frame.
      if (lastFrame != nullptr) lastFrame->assign(clip.DecodedFrame().begin(), clip.DecodedFrame().end());
    } else if (found == CAviInspector::kAudioChunk) {
      ++counts.audio;
      EXPECT_FALSE(clip.AudioChunk().empty());
    } else {
      EXPECT_EQ(found, CAviInspector::kChunkUnreadable);
      ++counts.unreadable;
    }
    // Stops a pass that never gives 0 after 100000 chunks, so the test fails on the counts instead
    // of running forever.
    if (counts.Total() > 100000) break;
  }
  // EndRead closes the pass; the threads test shows a second BeginRead is refused until this is
  // called.
  clip.EndRead();
  return counts;
}

// Loose thresholds: red and green above 200 with blue below 100 count as the title's yellow.
bool IsYellow(QRgb pixel) { return qRed(pixel) > 200 && qGreen(pixel) > 200 && qBlue(pixel) < 100; }

class SourceClipTest : public CMediaFixtureTest {
 protected:
  // Writes a real XviD/AC-3 movie into the fixture's temp directory; a writer failure is recorded,
  // but the path is still returned, so the caller then fails at OpenOwnMovie.
  std::string OwnMovie(const std::string& name, int blocks, int width = 160, int height = 120) {
    const std::string path = m_dir.File(name);
    EXPECT_FALSE(WriteRealMovie(path, blocks, width, height).empty());
    return path;
  }
};

}  // namespace

TEST_F(SourceClipTest, OpensAnOwnMovieWithItsDefaults) {
  const std::string path = OwnMovie("clip.avi", 4);
  CSourceClip clip;
  // OpenOwnMovie gives 1 when the clip opens and 0 when it refuses, as the later cases show.
  ASSERT_EQ(clip.OpenOwnMovie(path, "첫 영화"), 1);
  EXPECT_TRUE(clip.IsOpen());
  EXPECT_EQ(clip.Path(), path);
  EXPECT_EQ(clip.Title(), "첫 영화");
  EXPECT_EQ(clip.Width(), 160);
  EXPECT_EQ(clip.Height(), 120);
  // Frames decode to 24-bit pixels: 160 x 3 = 480 bytes a row, already a multiple of 4, so
  // sizeImage is 57600 with no padding.
  EXPECT_EQ(clip.FrameFormat().bitCount, 24);
  EXPECT_EQ(clip.FrameFormat().sizeImage, 160u * 120 * 3);
  EXPECT_EQ(clip.FirstFrame().size(), 160u * 120 * 3);
  // A fresh clip's defaults: transition id 0 with its default name, length 1 and an empty section
  // from 0 to 0.
  EXPECT_EQ(clip.TransitionId(), 0u);
  EXPECT_EQ(clip.TransitionName(), "전환효과 없음");
  EXPECT_EQ(clip.TransitionLength(), 1u);
  EXPECT_EQ(clip.SectionStart(), 0u);
  EXPECT_EQ(clip.SectionEnd(), 0u);
  // The first frame is the movie's first picture (through XviD).
  const std::vector<uint8_t> written = MovingTestPicture(160, 120, 0);
  // XviD is lossy, so the first frame is checked against the written picture by SNR above 25 dB,
  // not byte for byte.
  EXPECT_GT(PictureSnr(written, std::vector<uint8_t>(clip.FirstFrame().begin(), clip.FirstFrame().end())), 25.0);

  // SetTransition sets the id and the name together; the following SetTransitionId replaces only
  // the id, so the name stays the one given here while the id becomes 9.
  clip.SetTransition(5, "사각전환 상 -> 하");
  clip.SetTransitionId(9);
  clip.SetTransitionLength(3);
  clip.SetSection(1000, 2500);
  EXPECT_EQ(clip.TransitionId(), 9u);
  EXPECT_EQ(clip.TransitionName(), "사각전환 상 -> 하");
  EXPECT_EQ(clip.TransitionLength(), 3u);
  EXPECT_EQ(clip.SectionStart(), 1000u);
  EXPECT_EQ(clip.SectionEnd(), 2500u);
  // A clip is opened once.
  EXPECT_EQ(clip.OpenOwnMovie(path, "again"), 0);
  EXPECT_EQ(clip.Title(), "첫 영화");
}

TEST_F(SourceClipTest, RefusesWhatIsNotAnOwnMovie) {
  // Same codecs, different writer: OpenOwnMovie refuses it, so the codecs alone do not make a
  // movie acceptable.
  const std::string foreign = Make(MediaFixture::AviXvidAc3);  // XviD and AC-3, but written by ffmpeg
  WriteFileBytes(m_dir.File("text.avi"), std::string(1000, 'x'));
  for (const std::string& path : {foreign, m_dir.File("missing.avi"), m_dir.File("text.avi")}) {
    SCOPED_TRACE(path);
    CSourceClip clip;
    EXPECT_EQ(clip.OpenOwnMovie(path, "title"), 0);
    EXPECT_FALSE(clip.IsOpen());
    // On a refused clip each read step fails: PrepareRead and BeginRead give false, ReadNextChunk
    // gives 0, and the first frame is empty.
    EXPECT_FALSE(clip.PrepareRead());
    EXPECT_FALSE(clip.BeginRead());
    EXPECT_EQ(clip.ReadNextChunk(), 0);
    EXPECT_TRUE(clip.FirstFrame().empty());
  }
}

TEST_F(SourceClipTest, ThumbnailIsTheFirstFrameWithTheTitleInYellow) {
  const std::string path = OwnMovie("wide.avi", 2, 320, 240);
  CSourceClip clip;
  ASSERT_EQ(clip.OpenOwnMovie(path, "강의 Lecture"), 1);
  // RGB32 makes pixel() give QRgb values that compare the same whatever format Thumbnail returns.
  const QImage thumbnail = clip.Thumbnail().convertToFormat(QImage::Format_RGB32);
  // A 320 x 240 movie gives a 160 x 100 thumbnail; the 318 x 240 movie gives the same size.
  ASSERT_EQ(thumbnail.size(), QSize(160, 100));
  int titlePixels = 0;
  for (int y = 0; y < thumbnail.height(); ++y) {
    for (int x = 0; x < thumbnail.width(); ++x) {
      if (!IsYellow(thumbnail.pixel(x, y))) continue;
      // All yellow lies at x 5 or more and y 80 or more: the title sits in the bottom strip, inset
      // from the left edge.
      ASSERT_GE(x, 5) << "yellow left of the title at " << x << "," << y;
      ASSERT_GE(y, 80) << "yellow above the title at " << x << "," << y;
      ++titlePixels;
    }
  }
  EXPECT_GT(titlePixels, 20);
  // The picture is scaled by two either way, top row first: the red marker
  // square (64 x 64 at the top left of the movie) is 32 x 32 here.
  const QRgb marker = thumbnail.pixel(16, 16);
  EXPECT_GT(qRed(marker), 180);
  EXPECT_LT(qGreen(marker), 80);
  const QRgb below = thumbnail.pixel(16, 40);
  EXPECT_LT(qRed(below), 100);
}

TEST_F(SourceClipTest, StatisticsAndTheChunkQuota) {
  // 41 sound chunks, each followed by its quarter second of 25 frames a
  // second: 297 chunks, all of which the quota takes: 41 blocks, the last
  // one too, and the 256 frames they span.
  const std::string path = OwnMovie("long.avi", 41);
  CSourceClip clip;
  ASSERT_EQ(clip.OpenOwnMovie(path, "long"), 1);
  ASSERT_TRUE(clip.PrepareRead());
  const ClipReadStatistics statistics = clip.ReadStatistics();
  // The statistics exist once PrepareRead returns, before any chunk is read; chunksRead starts at
  // 0 and reaches the quota at the end of a pass.
  EXPECT_EQ(statistics.soundBlocks, 41);
  EXPECT_EQ(statistics.frames, 256);
  EXPECT_EQ(statistics.framePeriodUs, 40000u);
  EXPECT_EQ(statistics.framesPerSecond, 25);
  // 25 frames a second times a quarter-second block: 6.25 frames a block.
  EXPECT_FLOAT_EQ(statistics.framesPerBlock, 6.25f);
  EXPECT_EQ(statistics.chunksToRead, 297);
  EXPECT_EQ(statistics.chunksRead, 0);
  const ReadCounts counts = ReadThrough(clip);
  EXPECT_EQ(counts.Total(), 297);
  EXPECT_EQ(counts.unreadable, 0);
  EXPECT_EQ(clip.ReadStatistics().chunksRead, 297);
  // Every pass starts over.
  EXPECT_EQ(ReadThrough(clip).Total(), 297);
}

TEST(ClipReadStatistics, Arithmetic) {
  struct Case {
    const char* name;
    int blocks;
    int framesFromBlocks;
    int videoEntries;
    int indexEntries;
    uint32_t period;
    uint32_t rate;
    ClipReadStatistics expected;
  };
  // With sound blocks, frames is framesFromBlocks and the quota is blocks plus those frames (40 +
  // 250 = 290, 8 + 60 = 68, 4 + 25 = 29), surplus index entries ignored; with no blocks, frames
  // falls back to videoEntries and the quota to every index entry (30, 31). framesPerSecond is
  // 1000000 / period truncated (33367 gives 29, period 0 gives 0); framesPerBlock follows the rate
  // instead: 29970 / 1000 / 4 = 7.4925.
  const Case cases[] = {
      {"25 a second", 40, 250, 256, 297, 40000, 25000, {40, 250, 40000, 25, 6.25f, 290, 0}},
      {"29.97 a second", 8, 60, 61, 70, 33367, 29970, {8, 60, 33367, 29, 7.4925f, 68, 0}},
      {"no sound reads every entry", 0, 0, 30, 30, 40000, 25000, {0, 30, 40000, 25, 6.25f, 30, 0}},
      {"one sound chunk is no block", 0, 0, 30, 31, 40000, 25000, {0, 30, 40000, 25, 6.25f, 31, 0}},
      {"period 0", 4, 25, 25, 30, 0, 25000, {4, 25, 0, 0, 6.25f, 29, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ClipReadStatistics s =
        ComputeClipReadStatistics(c.blocks, c.framesFromBlocks, c.videoEntries, c.indexEntries, c.period, c.rate);
    EXPECT_EQ(s.soundBlocks, c.expected.soundBlocks);
    EXPECT_EQ(s.frames, c.expected.frames);
    EXPECT_EQ(s.framePeriodUs, c.expected.framePeriodUs);
    EXPECT_EQ(s.framesPerSecond, c.expected.framesPerSecond);
    EXPECT_FLOAT_EQ(s.framesPerBlock, c.expected.framesPerBlock);
    EXPECT_EQ(s.chunksToRead, c.expected.chunksToRead);
  }
}

TEST_F(SourceClipTest, AMovieWithoutSoundReadsItsFrames) {
  const std::string path = m_dir.File("silent.avi");
  {
    // Written directly with CAviWriter: 12 uncompressed 24-bit frames and no sound chunks at all.
    CAviWriter writer(Rgb24Format(160, 120), 40000, 25000);
    ASSERT_TRUE(writer.OpenFile(path));
    for (int frame = 0; frame < 12; ++frame) {
      const std::vector<uint8_t> picture = MovingTestPicture(160, 120, frame);
      ASSERT_TRUE(writer.WriteVideoFrame(picture.data(), static_cast<uint32_t>(picture.size())));
    }
    ASSERT_TRUE(writer.Close());
  }
  CSourceClip clip;
  ASSERT_EQ(clip.OpenOwnMovie(path, "silent"), 1);
  ASSERT_TRUE(clip.PrepareRead());
  EXPECT_EQ(clip.ReadStatistics().soundBlocks, 0);
  EXPECT_EQ(clip.ReadStatistics().frames, 12);
  // No sound blocks, so the quota is every index entry: the 12 frames.
  EXPECT_EQ(clip.ReadStatistics().chunksToRead, 12);
  std::vector<uint8_t> last;
  const ReadCounts counts = ReadThrough(clip, &last);
  EXPECT_EQ(counts.video, 12);
  EXPECT_EQ(counts.audio, 0);
  // The last frame delivered matches picture 11, the twelfth written, so the pass reached the
  // final frame.
  EXPECT_GT(PictureSnr(MovingTestPicture(160, 120, 11), last), 25.0);
}

TEST_F(SourceClipTest, AnUnreadableChunkIsPassedOnAndCounted) {
  const std::string path = OwnMovie("damaged.avi", 5);
  // The size field of the third video chunk no longer agrees with idx1.
  CAviInspector inspector;
  ASSERT_TRUE(inspector.OpenOwnMovie(path));
  const std::vector<AviIndexEntry> index = inspector.Index();
  const uint64_t movieList = inspector.MovieListOffset();
  inspector.Close();
  int videoSeen = 0;
  size_t damaged = 0;
  for (size_t i = 0; i < index.size(); ++i) {
    // videoSeen grows only on video entries (the && stops first), so damaged ends as the index
    // position of the third video chunk.
    if (index[i].chunkId == kAviVideoChunkId && ++videoSeen == 3) damaged = i;
  }
  std::string bytes = ReadFileBytes(path);
  // The movie list offset plus the idx1 entry's offset locates the chunk; 4 bytes past it is its
  // size field, set to 2 more than idx1 records.
  PutFileU32(bytes, movieList + index[damaged].offset + 4, index[damaged].size + 2);
  WriteFileBytes(path, bytes);

  CSourceClip clip;
  ASSERT_EQ(clip.OpenOwnMovie(path, "damaged"), 1);
  ASSERT_TRUE(clip.PrepareRead());
  const int quota = clip.ReadStatistics().chunksToRead;
  const ReadCounts counts = ReadThrough(clip);
  // Exactly the damaged chunk is reported unreadable; the chunks after it still read as video or
  // audio.
  EXPECT_EQ(counts.unreadable, 1);
  // The clip is not cut short: the job gets every chunk of its quota.
  EXPECT_EQ(counts.Total(), quota);
}

TEST_F(SourceClipTest, PaddedRowsReadCleanly) {
  // 318 pixels: rows of 956 bytes, 954 of them pixels.
  const std::string path = OwnMovie("narrow.avi", 3, 318, 240);
  CSourceClip clip;
  ASSERT_EQ(clip.OpenOwnMovie(path, "318"), 1);
  // 318 x 3 = 954 bytes round up to the next multiple of 4, 956, times 240 rows.
  EXPECT_EQ(clip.FrameFormat().sizeImage, 956u * 240);
  EXPECT_EQ(clip.Thumbnail().size(), QSize(160, 100));
  EXPECT_GT(PictureSnr(MovingTestPicture(318, 240, 0),
                       std::vector<uint8_t>(clip.FirstFrame().begin(), clip.FirstFrame().end())),
            25.0);
  std::vector<uint8_t> last;
  const ReadCounts counts = ReadThrough(clip, &last);
  EXPECT_EQ(counts.unreadable, 0);
  // The quota may count a frame more than the last block holds; reading
  // then ends with the index.
  EXPECT_EQ(counts.Total(),
            std::min<int>(clip.ReadStatistics().chunksToRead, static_cast<int>(clip.IndexEntries().size())));
  // The last frame copied keeps the padded row length, 956 bytes a row.
  EXPECT_EQ(last.size(), 956u * 240);
}

TEST_F(SourceClipTest, DrawsItsCell) {
  const std::string path = OwnMovie("cell.avi", 2);
  CSourceClip clip;
  ASSERT_EQ(clip.OpenOwnMovie(path, "cell"), 1);
  clip.SetTransition(1, "어두웠다 밝아짐");
  for (const bool selected : {false, true}) {
    SCOPED_TRACE(selected);
    clip.SetSelected(selected);
    QImage cell(200, 140, QImage::Format_RGB32);
    cell.fill(Qt::black);
    {
      QPainter painter(&cell);
      // DrawCell draws at the given origin, so every probe below is offset by (5, 7).
      clip.DrawCell(painter, 5, 7);
    }
    // The thumbnail's cyan frame, the badge under it, the red frame only
    // around the current clip.
    EXPECT_EQ(cell.pixel(5 + 10, 7 + 50), qRgb(0, 255, 255));
    EXPECT_EQ(cell.pixel(5 + 10 + 80, 7 + 99), qRgb(0, 255, 255));
    // Not black just below the thumbnail, where the badge is drawn.
    EXPECT_NE(cell.pixel(5 + 10 + 2, 7 + 110), qRgb(0, 0, 0));
    // Red at the cell's left column and top row only when the clip is selected.
    EXPECT_EQ(cell.pixel(5, 7 + 60) == qRgb(255, 0, 0), selected);
    EXPECT_EQ(cell.pixel(5 + 90, 7 + 1) == qRgb(255, 0, 0), selected);
  }
}
