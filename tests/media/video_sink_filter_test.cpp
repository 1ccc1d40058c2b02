/*
 * Checks that the video sink accepts only RGB24 video carrying a VideoInfo record and keeps that
 * record's header, bit rate and frame time. It also checks that rendered samples reach the
 * composer and the lecture page with their start times in milliseconds, and that a stream offered
 * without a rate takes its first frame's duration. The last test checks that header reads stay
 * whole while formats change on other threads.
 */
#include "media/video_sink_filter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "tests/support/recording_consumers.h"

namespace {

// Builds a 320 × 240, 24-bit offer whose sizeImage is width × height × 3, 230400 bytes;
// avgTimePerFrame counts 10000 per millisecond, so the default 400000 is 40 ms.
MediaType VideoOffer(SubType subtype, FormatType formatType, std::int64_t avgTimePerFrame = 400000) {
  MediaType type;
  type.major = MajorType::Video;
  type.subtype = subtype;
  type.formatType = formatType;
  type.hasFormat = true;
  type.video.avgTimePerFrame = avgTimePerFrame;
  type.video.bitRate = 1234;
  type.video.header.width = 320;
  type.video.header.height = 240;
  type.video.header.bitCount = 24;
  type.video.header.sizeImage = 320 * 240 * 3;
  return type;
}

TEST(VideoSinkFilterTest, AcceptsRgb24WithAVideoInfoRecordOnly) {
  MediaType sound;
  sound.major = MajorType::Audio;
  sound.subtype = SubType::PCM;
  const struct {
    const char* name;
    MediaType type;
    HRESULT answer;
  } cases[] = {
      {"sound", sound, E_FAIL},
      {"RGB32", VideoOffer(SubType::RGB32, FormatType::VideoInfo), E_FAIL},
      {"RGB24 in a VIDEOINFOHEADER2", VideoOffer(SubType::RGB24, FormatType::VideoInfo2), E_INVALIDARG},
      {"RGB24 without a record", VideoOffer(SubType::RGB24, FormatType::None), E_INVALIDARG},
      {"RGB24 with VIDEOINFO", VideoOffer(SubType::RGB24, FormatType::VideoInfo), S_OK},
  };
  CVideoSinkFilter sink;
  // Every video offer carries the same header, rate and bit rate, so the checks below show only
  // that the accepted RGB24 values are held.
  for (const auto& c : cases) EXPECT_EQ(sink.CheckMediaType(c.type), c.answer) << c.name;
  EXPECT_EQ(sink.Header().width, 320);
  EXPECT_EQ(sink.Header().height, 240);
  EXPECT_EQ(sink.BitRate(), 1234u);
  EXPECT_EQ(sink.AvgTimePerFrame(), 400000);
}

TEST(VideoSinkFilterTest, GivesFramesWithTheirStartTimeToComposerAndLecturePage) {
  CVideoSinkFilter sink;
  CRecordingComposer composer;
  CRecordingLecturePage page;
  sink.SetComposer(&composer);
  sink.SetLecturePage(&page);
  // A zero pause keeps the test from waiting between rendered frames.
  sink.SetFramePause(std::chrono::milliseconds(0));
  ASSERT_EQ(sink.CheckMediaType(VideoOffer(SubType::RGB24, FormatType::VideoInfo)), S_OK);
  std::vector<std::uint8_t> frame(320 * 240 * 3, 9);
  sink.DoRenderSample({frame.data(), frame.size(), 0, 400000});
  // Start 12345678 gives 12345678 / 10000 = 1234 ms, with the fraction dropped.
  sink.DoRenderSample({frame.data(), frame.size(), 12345678, 12745678});
  // A start below zero is dropped, so neither consumer counts it.
  sink.DoRenderSample({frame.data(), frame.size(), -400000, 0});  // before the start: ignored
  const auto frames = composer.frames.Units();
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].timeMs, 0u);
  EXPECT_EQ(frames[1].timeMs, 1234u);
  EXPECT_EQ(frames[1].size, frame.size());
  EXPECT_EQ(page.frames.Count(), 2u);
}

TEST(VideoSinkFilterTest, AStreamWithoutRateTakesTheFirstFrameDuration) {
  CVideoSinkFilter sink;
  ASSERT_EQ(sink.CheckMediaType(VideoOffer(SubType::RGB24, FormatType::VideoInfo, 0)), S_OK);
  std::vector<std::uint8_t> frame(16);
  // With a rate of 0, this first sample's length, 333667 − 0, becomes the rate; the second
  // sample's 366333 does not replace it.
  sink.DoRenderSample({frame.data(), frame.size(), 0, 333667});
  sink.DoRenderSample({frame.data(), frame.size(), 333667, 700000});
  EXPECT_EQ(sink.AvgTimePerFrame(), 333667);
}

// A new format offered while the graph's video thread delivers and the
// composer reads the header: every header read is one of the offers whole,
// and every frame still arrives.
TEST(VideoSinkFilterThreads, HeaderStaysWholeWhileFormatsChangeDuringDelivery) {
  constexpr int kFrames = 2000;
  CVideoSinkFilter sink;
  CRecordingComposer composer;
  sink.SetComposer(&composer);
  sink.SetFramePause(std::chrono::milliseconds(0));
  const MediaType small = VideoOffer(SubType::RGB24, FormatType::VideoInfo);
  MediaType large = small;
  large.video.header.width = 640;
  large.video.header.height = 480;
  large.video.header.sizeImage = 640 * 480 * 3;
  ASSERT_EQ(sink.CheckMediaType(small), S_OK);
  std::atomic<bool> done{false};
  std::thread video([&] {
    const std::vector<std::uint8_t> frame(64, 7);
    for (int i = 0; i < kFrames; ++i) sink.DoRenderSample({frame.data(), frame.size(), i * 400000LL, (i + 1) * 400000LL});
    done = true;
  });
  std::thread offers([&] {
    // Alternates the two offers until the video thread finishes, so the header changes while
    // frames are delivered and read.
    for (int i = 0; !done; ++i) sink.CheckMediaType(i % 2 == 0 ? large : small);
  });
  int torn = 0;
  while (!done) {
    // A header is whole only if width, height and sizeImage all come from the same offer.
    const BitmapInfoHeader header = sink.Header();
    const bool whole = (header.width == 320 && header.height == 240 && header.sizeImage == 320u * 240 * 3) ||
                       (header.width == 640 && header.height == 480 && header.sizeImage == 640u * 480 * 3);
    if (!whole) ++torn;
  }
  video.join();
  offers.join();
  EXPECT_EQ(torn, 0);
  // Format changes must not drop frames: all 2000 samples have a start of zero or later.
  EXPECT_EQ(composer.frames.Count(), static_cast<std::size_t>(kFrames));
}

}  // namespace
