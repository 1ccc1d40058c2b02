/*
 * These tests check the pure QMV header functions against tables of cases: timing derived from
 * microseconds per frame, chunk-to-frame mapping and due times, header parsing for local and web
 * starts, the thumbnail interval, time labels and volume in hundredths of a dB. Each table pairs
 * an input with its expected value.
 */
#include "media/qmv_stream_header.h"

#include <gtest/gtest.h>

#include "tests/droviplayer/qmv_test_bytes.h"

TEST(QmvHeaderTest, DerivedTimingFollowsTheFrameRate) {
  struct Case {
    std::uint32_t micros;
    int fps;
    double msPerFrame;
    double secondsPerChunk;
  };
  // fps is 1,000,000 / micros truncated: 33367 gives 29.97 → 29 and 33333 gives 30.0003 → 30.
  // Seconds per chunk differ between those two, so they follow the truncated fps, not the exact
  // rate.
  for (const Case& c : {Case{40000, 25, 39.08, 0.24973}, Case{33367, 29, 32.566192, 0.24995},
                        Case{33333, 30, 32.566341, 0.24972}, Case{50000, 20, 48.85, 0.24973}}) {
    SCOPED_TRACE(c.micros);
    EXPECT_EQ(QmvFramesPerSecond(c.micros), c.fps);
    EXPECT_NEAR(QmvMsPerFrame(c.micros), c.msPerFrame, 1e-3);
    EXPECT_DOUBLE_EQ(QmvSecondsPerChunk(c.micros), c.secondsPerChunk);
  }
}

TEST(QmvHeaderTest, ChunkMapsToItsFrameAndFramesFallDueOnTheTruncatedClock) {
  // 0.24973 × 37 / 0.04 = 231.00025 → 231, and 0.24973 / 0.04 = 6.24 → 6.
  EXPECT_EQ(QmvFrameForChunk(40000, 37), 231u);  // a pause at chunk 40 backs up to 37
  EXPECT_EQ(QmvFrameForChunk(40000, 1), 6u);
  const double ms = QmvMsPerFrame(40000);
  // Due times are truncated: 1 × 39.08 → 39, 25 × 39.08 = 977 and 100 × 39.08 = 3908.
  EXPECT_EQ(QmvFrameDueMs(0, ms), 0);
  EXPECT_EQ(QmvFrameDueMs(1, ms), 39);
  EXPECT_EQ(QmvFrameDueMs(25, ms), 977);
  EXPECT_EQ(QmvFrameDueMs(100, ms), 3908);
}

TEST(QmvHeaderTest, ReadsEveryWordOfAGoodHeader) {
  CQmvTestBytes movie(33367, 161, 121, 300, 40);
  movie.Sound(10).SetLength();
  const auto header = ParseQmvHeader(movie.bytes, QmvStart::kWeb);
  ASSERT_TRUE(header);
  EXPECT_EQ(header->totalLength, movie.bytes.size());
  EXPECT_EQ(header->microSecPerFrame, 33367u);
  EXPECT_EQ(header->width, 161u);
  EXPECT_EQ(header->height, 121u);
  // 300 frames plus 40 sound chunks.
  EXPECT_EQ(header->indexEntries, 340u);
  EXPECT_EQ(header->videoFrames, 300u);
  EXPECT_EQ(header->soundChunks, 40u);
  // Rows of 161 pixels are padded to 484 bytes; the two-picture bound follows.
  EXPECT_EQ(QmvFrameBytes(*header), 484u * 121u);
  EXPECT_EQ(QmvMaxVideoBytes(*header), 2u * 484u * 121u);
}

TEST(QmvHeaderTest, RefusesHeadersThatCannotBePlayed) {
  struct Case {
    const char* what;
    std::size_t word;
    std::uint32_t value;
    QmvStart start;
  };
  // 999 and 10000001 microseconds bracket the accepted frame times. Web starts also refuse a
  // length of 0 or 31.
  for (const Case& c : {Case{"wrong magic", 1, kQmvMagic + 1, QmvStart::kLocal}, Case{"P 0", 2, 0, QmvStart::kLocal},
                        Case{"P 999", 2, 999, QmvStart::kLocal}, Case{"P above 10 s", 2, 10000001, QmvStart::kLocal},
                        Case{"W 0", 3, 0, QmvStart::kLocal}, Case{"W 4097", 3, 4097, QmvStart::kLocal},
                        Case{"H 0xFFFFFFFF", 4, 0xFFFFFFFF, QmvStart::kLocal}, Case{"web L 0", 0, 0, QmvStart::kWeb},
                        Case{"web L 31", 0, 31, QmvStart::kWeb}}) {
    SCOPED_TRACE(c.what);
    CQmvTestBytes movie;
    movie.SetLength().Patch(c.word, c.value);
    EXPECT_FALSE(ParseQmvHeader(movie.bytes, c.start));
  }
  CQmvTestBytes cut;
  cut.bytes.resize(31);
  // 31 bytes are too few for a header on any start.
  EXPECT_FALSE(ParseQmvHeader(cut.bytes, QmvStart::kLocal));
  // A local file whose writing was cut keeps length 0 and still plays.
  EXPECT_TRUE(ParseQmvHeader(CQmvTestBytes().bytes, QmvStart::kLocal));
}

TEST(QmvHeaderTest, ThumbnailIntervalIsBoundedAndNeverZero) {
  struct Case {
    std::uint32_t frames;
    std::int64_t subnail;
    std::uint32_t interval;
  };
  // The cases fit frames / (subnail clamped to 0..1000, plus one), raised to at least 1. For
  // example, 100100 / 1001 = 100 and 0xFFFFFFFF / 1001 = 4290676.
  for (const Case& c : {Case{100, 1, 50}, Case{101, 1, 50}, Case{100, 0, 100}, Case{100, -1, 100},
                        Case{100, -1000, 100}, Case{0, 1, 1}, Case{5, 9, 1}, Case{100100, 5000, 100},
                        Case{0xFFFFFFFF, 0x7FFFFFFFFFFFFFFE, 4290676}}) {
    SCOPED_TRACE(testing::Message() << c.frames << " / " << c.subnail);
    EXPECT_EQ(QmvThumbnailInterval(c.frames, c.subnail), c.interval);
  }
}

TEST(QmvHeaderTest, LabelsAndVolumes) {
  // The argument counts chunks of 0.24973 s, truncated to whole seconds and shown as
  // minutes:seconds. For example, 40000 × 0.24973 = 9989.2 s gives 166:29.
  EXPECT_EQ(QmvThumbnailLabel(0), "000:00");
  EXPECT_EQ(QmvThumbnailLabel(4), "000:00");  // 0.99892 s
  EXPECT_EQ(QmvThumbnailLabel(5), "000:01");
  EXPECT_EQ(QmvThumbnailLabel(241), "001:00");  // 60.18 s
  EXPECT_EQ(QmvThumbnailLabel(40000), "166:29");

  // The cases fit 2000 × log10(v / 65535), with 0 held at −10000. For example, 15 / 65535 gives
  // −72.81 dB → −7281.
  EXPECT_EQ(QmvVolumeHundredthsOfDb(0), -10000);
  EXPECT_EQ(QmvVolumeHundredthsOfDb(0xFFFF), 0);
  EXPECT_EQ(QmvVolumeHundredthsOfDb(0xFFFF >> 1), -602);
  EXPECT_EQ(QmvVolumeHundredthsOfDb(0xFFFF >> 12), -7281);
  EXPECT_EQ(QmvVolumeHundredthsOfDb(1), -9633);
}
