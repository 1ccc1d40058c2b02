/*
 * Tests the stage that turns a movie walk into a first picture and a list of thumbnails. Walk
 * writes a movie in which every video chunk carries its frame number. It runs a local walk with a
 * CQmvStreamPictures as the listener, then calls Finish and takes a snapshot of the thumbnails.
 * Since CNumberDecoder paints every byte with that number, the picture and each thumbnail show
 * which frame they came from. The decoder inside CQmvPicture records what playback decoded; the
 * one handed to CQmvStreamPictures records nothing.
 */
#include "media/qmv_stream_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "media/qmv_player_picture.h"
#include "media/qmv_stream_file.h"
#include "media/qmv_stream_thumbnails.h"
#include "tests/droviplayer/qmv_test_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

// 64 × 48 × 3 gives 9216 bytes, the picture size the first test asserts.
constexpr int kWidth = 64;
constexpr int kHeight = 48;

// Paints the whole picture with the chunk's first byte (the frame's number
// in these movies) and notes what it decoded.
class CNumberDecoder final : public IAviVideoDecoder {
 public:
  explicit CNumberDecoder(std::vector<int>* decoded) : m_decoded(decoded) {}
  bool Open(const BitmapInfoHeader&) override { return true; }
  bool Decode(std::span<const uint8_t> chunk, std::span<uint8_t> picture, uint32_t) override {
    // An empty chunk fails the decode and leaves the picture untouched.
    if (chunk.empty()) return false;
    std::fill(picture.begin(), picture.end(), chunk[0]);
    if (m_decoded) m_decoded->push_back(chunk[0]);
    return true;
  }

 private:
  std::vector<int>* m_decoded;
};

struct Outcome {
  std::vector<int> played;  // frames the playback decoder decoded
  std::vector<QmvThumbnail> thumbnails;
  std::vector<std::uint8_t> picture;
  int firstPictureCalls = 0;
  std::vector<std::uint32_t> progress;
};

// Walks a movie of sound chunks, each followed by framesPerChunk frames
// numbered from 1; keys lists the key frames.
Outcome Walk(int chunks, int framesPerChunk, const std::vector<int>& keys, std::int64_t subnail) {
  // The header's frame count is chunks × framesPerChunk and its sound count is chunks, so 4 chunks
  // of 10 frames give F = 40 for QmvThumbnailInterval below.
  CQmvTestBytes movie(40000, kWidth, kHeight, static_cast<std::uint32_t>(chunks * framesPerChunk),
                      static_cast<std::uint32_t>(chunks));
  int frame = 0;
  for (int i = 0; i < chunks; ++i) {
    movie.Sound(8);
    for (int k = 0; k < framesPerChunk; ++k) {
      ++frame;
      const bool key = std::find(keys.begin(), keys.end(), frame) != keys.end();
      movie.Video(key ? kQmvKeyFrame : 0, 16, static_cast<std::uint8_t>(frame));
    }
  }
  movie.SetLength();
  CTempDir dir;
  movie.Save(dir.File("m.qmv"));
  CQmvStreamFile file;
  EXPECT_TRUE(file.Open(dir.File("m.qmv")));
  // The header is parsed from the bytes in memory, while the walk reads the saved copy of the same
  // bytes.
  const auto header = ParseQmvHeader(movie.bytes, QmvStart::kLocal);
  EXPECT_TRUE(header);

  Outcome outcome;
  CQmvPicture picture(kWidth, kHeight, std::make_unique<CNumberDecoder>(&outcome.played), {});
  CQmvThumbnailList thumbnails;
  CQmvNodeList sound;
  CQmvNodeList video;
  QmvWalkEvents events;
  // Called once per sound chunk with the running count, so three chunks give 1, 2, 3.
  events.progress = [&](std::uint32_t n, std::uint32_t) { outcome.progress.push_back(n); };
  // The picture is copied when the event fires, so frames decoded later cannot change what the
  // test checks.
  events.firstPicture = [&] {
    ++outcome.firstPictureCalls;
    outcome.picture = picture.Copy();
  };
  CQmvStreamPictures pictures(file, *header, QmvThumbnailInterval(header->videoFrames, subnail),
                              std::make_unique<CNumberDecoder>(nullptr), picture, thumbnails, events);
  CQmvStreamWalk walk(file, *header, sound, video, pictures);
  walk.RunLocal({});
  // Finish runs after the walk; with one key frame or none, the first picture is only announced
  // here, showing frame 12.
  pictures.Finish();
  outcome.thumbnails = thumbnails.Snapshot();
  // Falls back to the current picture if firstPicture never fired.
  if (outcome.picture.empty()) outcome.picture = picture.Copy();
  return outcome;
}

}  // namespace

TEST(QmvStreamPicturesTest, FirstPictureIsTheSecondKeyFrameAndComesOnce) {
  struct Case {
    const char* what;
    std::vector<int> keys;
    std::vector<int> played;
    int shown;  // the number every pixel holds
  };
  // With keys 1, 5 and 9, decoding stops at frame 5, the second key frame, and frames 6 to 12 are
  // never played. With a single key frame or none, all 12 frames are decoded, and the event still
  // fires exactly once.
  const Case cases[] = {
      {"two key frames", {1, 5, 9}, {1, 2, 3, 4, 5}, 5},
      {"one key frame: shown at the walk's end", {3}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 12},
      {"no key frame: what was decoded", {}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome outcome = Walk(3, 4, c.keys, 0);
    EXPECT_EQ(outcome.played, c.played);
    EXPECT_EQ(outcome.firstPictureCalls, 1);
    ASSERT_EQ(outcome.picture.size(), static_cast<std::size_t>(kWidth * kHeight * 3));
    EXPECT_TRUE(std::all_of(outcome.picture.begin(), outcome.picture.end(), [&](std::uint8_t b) { return b == c.shown; }));
    EXPECT_EQ(outcome.progress, (std::vector<std::uint32_t>{1, 2, 3}));
  }
}

TEST(QmvStreamPicturesTest, FirstPictureOfAMovieWithoutFramesIsBlack) {
  // Three sound chunks and no frames: the picture must still be announced once, with every byte 0.
  const Outcome outcome = Walk(3, 0, {}, 0);
  EXPECT_EQ(outcome.firstPictureCalls, 1);
  EXPECT_TRUE(std::all_of(outcome.picture.begin(), outcome.picture.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST(QmvStreamPicturesTest, ThumbnailsAtKeyFramesOnceTheIntervalIsReachedWithTheExcessCarried) {
  struct Case {
    const char* what;
    std::vector<int> keys;
    std::int64_t subnail;
    std::vector<int> taken;  // frame numbers the thumbnails show
  };
  // 4 chunks of 10 frames: F 40.
  const Case cases[] = {
      // Interval 20: frame 25 has counted 25 (carry 5), frame 35 counts 15 only, none after.
      {"subnail 1", {1, 15, 25, 35}, 1, {25}},
      // Interval 10: 12 leaves 2; 22 counts 12, leaves 2; 31 counts 11, leaves 1; 40 counts 10.
      {"subnail 3", {1, 12, 22, 31, 40}, 3, {12, 22, 31, 40}},
      // F / 1001 is 0: the interval is 1, so every key frame, never more.
      {"subnail above the bound", {1, 2, 3}, 100000, {1, 2, 3}},
      {"subnail -1: interval F", {1, 39, 40}, -1, {40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // F is 4 × 10 = 40.
    const Outcome outcome = Walk(4, 10, c.keys, c.subnail);
    std::vector<int> taken;
    for (const QmvThumbnail& t : outcome.thumbnails) {
      ASSERT_EQ(t.pixels.size(), kQmvThumbnailBytes);
      taken.push_back(t.pixels[0]);
      EXPECT_TRUE(std::all_of(t.pixels.begin(), t.pixels.end(), [&](std::uint8_t b) { return b == t.pixels[0]; }));
      EXPECT_EQ(t.label, QmvThumbnailLabel(t.soundCount));
      // Sound chunk k comes before frames 10k − 9 to 10k. Frame 25 therefore gives (25 − 1) / 10 +
      // 1 = 3, the number of sound chunks walked when it was taken.
      EXPECT_EQ(t.soundCount, static_cast<std::uint32_t>((t.pixels[0] - 1) / 10 + 1));
    }
    EXPECT_EQ(taken, c.taken);
  }
}

TEST(QmvStreamPicturesTest, ThumbnailScalingPicksNearestRowsAndColumnsOfPaddedRows) {
  // 161 × 121: rows padded to 484 bytes; each pixel holds its column and row.
  const int width = 161;
  const int height = 121;
  // 161 × 3 = 483 bytes, rounded up to a multiple of four; the 0xEE byte at the end of each row
  // must never reach the thumbnail.
  const std::size_t stride = 484;
  std::vector<std::uint8_t> picture(stride * height, 0xEE);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = picture.data() + y * stride + x * 3;
      p[0] = static_cast<std::uint8_t>(x);
      p[1] = static_cast<std::uint8_t>(y);
      p[2] = 7;
    }
  const std::vector<std::uint8_t> thumb = ScaleQmvThumbnail(picture, width, height);
  ASSERT_EQ(thumb.size(), kQmvThumbnailBytes);
  // The expected source column and row come from adding the step again and again in float and
  // truncating. Columns step by 161 / 80 = 2.0125, so thumbnail column 1 takes source column 2.
  // Rows step by 121 / 60 ≈ 2.017, so thumbnail row 59 takes source row 118.
  float rowStep = static_cast<float>(height) / 60;
  float columnStep = static_cast<float>(width) / 80;
  float sy = 0;
  for (int i = 0; i < 60; ++i, sy += rowStep) {
    float sx = 0;
    for (int j = 0; j < 80; ++j, sx += columnStep) {
      const std::uint8_t* p = thumb.data() + (i * 80 + j) * 3;
      ASSERT_EQ(p[0], static_cast<int>(sx)) << i << "," << j;
      // Thumbnail row i is compared with source row sy in the same order, so the scaler must keep
      // rows in their stored order.
      ASSERT_EQ(p[1], static_cast<int>(sy)) << i << "," << j;
      ASSERT_EQ(p[2], 7);
    }
  }
}
