/*
 * Tests the playback graph on generated media files. It opens each supported format and reports
 * its streams, frame type and sound format. Frames and sound are checked as paced deliveries to
 * recording sinks, along with the surface and grabber routes, pause, seek, refusal of unplayable
 * files, and that no callback runs after destruction. The sink and grabber below record under a
 * mutex because deliveries may come from threads other than the test's.
 */
#include "platform/playback_graph.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/sync_event.h"
#include "tests/support/media_fixture_test.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_for.h"

namespace {

using namespace std::chrono_literals;


// One recorded sample: its start and end times, its length, the steady-clock millisecond it
// arrived at, and at most its first 16 bytes.
struct Delivery {
  std::int64_t start = 0;
  std::int64_t end = 0;
  std::size_t length = 0;
  std::int64_t arrivedMs = 0;
  std::vector<std::uint8_t> firstBytes;
};

// A sink that accepts one major type and records what arrives.
class CRecordingSink : public IMediaSink {
 public:
  explicit CRecordingSink(MajorType accepts) : m_accepts(accepts) {}

  // Refuses any major type other than the one given, and keeps the last type it accepted in
  // offered.
  HRESULT CheckMediaType(const MediaType& type) override {
    if (type.major != m_accepts) return E_FAIL;
    offered = type;
    return S_OK;
  }
  HRESULT DoRenderSample(const MediaSample& sample) override {
    std::lock_guard lock(m_mutex);
    // closed is set after the graph is destroyed, so any later sample fails the test here.
    EXPECT_FALSE(closed) << "a sample arrived after the graph was gone";
    Delivery delivery{sample.start, sample.end, sample.length, SteadyMillis(), {}};
    delivery.firstBytes.assign(sample.data, sample.data + std::min<std::size_t>(sample.length, 16));
    deliveries.push_back(delivery);
    return S_OK;
  }
  std::vector<Delivery> Deliveries() {
    std::lock_guard lock(m_mutex);
    return deliveries;
  }
  void Close() {
    std::lock_guard lock(m_mutex);
    closed = true;
  }
  // Sums lengths over a copy taken under the lock.
  std::size_t TotalBytes() {
    std::size_t total = 0;
    for (const Delivery& delivery : Deliveries()) total += delivery.length;
    return total;
  }

  MediaType offered;

 private:
  MajorType m_accepts;
  std::mutex m_mutex;
  std::vector<Delivery> deliveries;
  bool closed = false;
};

class CRecordingGrabber : public ISampleGrabberCallback {
 public:
  // Records only each buffer's time and length, not its bytes.
  void BufferCB(double sampleTime, const std::uint8_t*, std::size_t length) override {
    std::lock_guard lock(m_mutex);
    times.push_back(sampleTime);
    bytes += length;
  }
  std::mutex m_mutex;
  std::vector<double> times;
  std::size_t bytes = 0;
};

class PlaybackGraphTest : public CMediaFixtureTest {
 protected:
  // Runs until the end of the stream; false when it did not come in time.
  static bool PlayToEnd(CPlaybackGraph& graph, std::chrono::seconds limit = 20s) {
    // The end-of-stream callback is set before Run so a quick end is not missed; Stop runs whether
    // or not the end came in time.
    CSyncEvent ended;
    graph.SetEndOfStreamCallback([&] { ended.Set(); });
    graph.Run();
    const bool done = ended.WaitFor(limit);
    graph.Stop();
    return done;
  }
};

// One fixture's expected streams; channels and rate are checked only when it has sound.
struct OpenCase {
  MediaFixture kind;
  bool video;
  bool audio;
  std::uint16_t channels;
  std::uint32_t rate;
};

TEST_F(PlaybackGraphTest, OpensEveryAcceptedFormatWithItsStreamsAndDuration) {
  const OpenCase cases[] = {
      {MediaFixture::AviXvidAc3, true, true, 2, 48000}, {MediaFixture::WmvWma, true, true, 2, 44100},
      {MediaFixture::Mp4Aac, true, true, 2, 48000},     {MediaFixture::MpegMp2, true, true, 2, 44100},
      {MediaFixture::AviXvidOnly, true, false, 0, 0},   {MediaFixture::Mp3, false, true, 2, 44100},
      {MediaFixture::WavMono44k, false, true, 1, 44100}, {MediaFixture::Wav51, false, true, 2, 48000},
  };
  for (const OpenCase& c : cases) {
    const std::string path = Make(c.kind);
    SCOPED_TRACE(path);
    CPlaybackGraph graph;
    ASSERT_TRUE(graph.Open(path)) << graph.LastError();
    EXPECT_EQ(graph.HasVideo(), c.video);
    EXPECT_EQ(graph.HasAudio(), c.audio);
    EXPECT_NEAR(static_cast<double>(graph.Duration()) / kUnitsPerSecond, 2.0, 0.15);
    // Whatever the source codec, video comes out as 160 by 120 RGB24 at 400000 per frame, and
    // sound as 16-bit PCM at the listed rate and channels, so for 48000 Hz stereo avgBytesPerSec
    // is 48000 × 2 × 2 = 192000.
    if (c.video) {
      const MediaType type = graph.VideoType();
      EXPECT_EQ(type.subtype, SubType::RGB24);
      EXPECT_EQ(type.formatType, FormatType::VideoInfo);
      EXPECT_EQ(type.video.header.width, 160);
      EXPECT_EQ(type.video.header.height, 120);
      EXPECT_EQ(type.video.avgTimePerFrame, 400000);
    }
    if (c.audio) {
      const WaveFormat wave = graph.AudioType().wave;
      EXPECT_EQ(wave.channels, c.channels);
      EXPECT_EQ(wave.samplesPerSec, c.rate);
      EXPECT_EQ(wave.bitsPerSample, 16);
      EXPECT_EQ(wave.avgBytesPerSec, c.rate * c.channels * 2);
    }
  }
}

TEST_F(PlaybackGraphTest, PacedMovieDeliversOrderedFramesAndSoundNearRealTime) {
  const std::string path = Make(MediaFixture::AviXvidAc3);
  CPlaybackGraph graph;
  ASSERT_TRUE(graph.Open(path));
  CRecordingSink video(MajorType::Video), audio(MajorType::Audio);
  ASSERT_EQ(graph.ConnectVideoSink(&video), S_OK);
  ASSERT_EQ(graph.ConnectAudioSink(&audio), S_OK);
  const std::int64_t started = SteadyMillis();
  ASSERT_TRUE(PlayToEnd(graph));
  const std::int64_t elapsed = SteadyMillis() - started;
  // At least 1900 ms for the two-second clip shows delivery followed the clock; 20000 ms is the
  // wait limit of PlayToEnd.
  EXPECT_GE(elapsed, 1900);
  EXPECT_LE(elapsed, 20000);

  const auto frames = video.Deliveries();
  // About 50 frames of 400000 each, 20000000 in all for the two-second clip.
  EXPECT_NEAR(static_cast<double>(frames.size()), 50.0, 2.0);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    EXPECT_EQ(frames[i].length, DibStride(160, 24) * 120);
    EXPECT_EQ(frames[i].end - frames[i].start, 400000);
    // Paced: no frame comes before its presentation time.
    EXPECT_GE(frames[i].arrivedMs - started, frames[i].start / kUnitsPerMs - 1);
    if (i > 0) {
      EXPECT_GT(frames[i].start, frames[i - 1].start);
    }
  }
  ASSERT_FALSE(frames.empty());
  EXPECT_EQ(frames.front().start, 0);

  const auto sound = audio.Deliveries();
  ASSERT_FALSE(sound.empty());
  EXPECT_EQ(sound.front().start, 0);
  // Sound arrives without gaps: each buffer starts where the previous one ended.
  for (std::size_t i = 1; i < sound.size(); ++i) EXPECT_EQ(sound[i].start, sound[i - 1].end);
  // Two seconds of 48000 Hz 16-bit stereo is 2 × 192000 bytes.
  EXPECT_GE(audio.TotalBytes(), 2u * 192000u);
}

TEST_F(PlaybackGraphTest, FramesAreBottomUpBlueGreenRed) {
  MediaFixtureOptions options;
  // A red picture with a blue box over its top 60 rows, so only a buffer whose first row is the
  // bottom of the picture starts with red.
  options.videoSource = "color=c=red";
  options.videoFilter = "drawbox=x=0:y=0:w=160:h=60:color=blue:t=fill";
  options.seconds = 0.4;
  const std::string path = Make(MediaFixture::AviXvidOnly, options);
  CPlaybackGraph graph;
  ASSERT_TRUE(graph.Open(path));
  graph.SetPaced(false);
  CRecordingSink video(MajorType::Video);
  ASSERT_EQ(graph.ConnectVideoSink(&video), S_OK);
  ASSERT_TRUE(PlayToEnd(graph));
  const auto frames = video.Deliveries();
  ASSERT_FALSE(frames.empty());
  // The first row of the buffer is the bottom of the picture: red, stored B, G, R.
  const std::vector<std::uint8_t>& pixel = frames.front().firstBytes;
  EXPECT_LT(pixel[0], 40);
  EXPECT_LT(pixel[1], 40);
  EXPECT_GT(pixel[2], 200);
}

TEST_F(PlaybackGraphTest, SurfaceRoutePublishesTheLatestPicture) {
  const std::string path = Make(MediaFixture::Mp4Aac, Seconds(0.5));
  CPlaybackGraph graph;
  ASSERT_TRUE(graph.Open(path));
  graph.SetPaced(false);
  std::atomic<int> notified{0};
  ASSERT_TRUE(graph.ConnectVideoSurface([&] { ++notified; }));
  ASSERT_TRUE(PlayToEnd(graph));
  // The half-second clip must give at least 12 notifications, and the last picture keeps the
  // clip's 160 by 120 size.
  EXPECT_GE(notified.load(), 12);
  const QImage frame = graph.LatestFrame();
  EXPECT_EQ(frame.size(), QSize(160, 120));
}

TEST_F(PlaybackGraphTest, GrabberReceivesTheSoundWhileItIsPlayed) {
  const std::string path = Make(MediaFixture::Mp3, Seconds(1.0));
  CPlaybackGraph graph;
  ASSERT_TRUE(graph.Open(path));
  CRecordingGrabber grabber;
  ASSERT_TRUE(graph.ConnectAudioGrabber(&grabber)) << graph.LastError();
  EXPECT_EQ(graph.CurrentAudioRoute(), AudioRoute::GrabAndPlay);
  graph.SetVolume(-3000);
  EXPECT_EQ(graph.Volume(), -3000);
  ASSERT_TRUE(PlayToEnd(graph));
  std::lock_guard lock(grabber.m_mutex);
  ASSERT_FALSE(grabber.times.empty());
  // Buffer times rise strictly, so no buffer is repeated or reordered.
  for (std::size_t i = 1; i < grabber.times.size(); ++i) EXPECT_GT(grabber.times[i], grabber.times[i - 1]);
  // One second of 44100 Hz 16-bit stereo is 44100 × 2 × 2 = 176400 bytes, allowed 10% either way.
  EXPECT_NEAR(static_cast<double>(grabber.bytes), 176400.0, 176400.0 * 0.1);
}

TEST_F(PlaybackGraphTest, PauseHoldsDeliveryAndRunResumesIt) {
  const std::string path = Make(MediaFixture::AviXvidAc3);
  CPlaybackGraph graph;
  ASSERT_TRUE(graph.Open(path));
  CRecordingSink video(MajorType::Video);
  ASSERT_EQ(graph.ConnectVideoSink(&video), S_OK);
  CSyncEvent ended;
  graph.SetEndOfStreamCallback([&] { ended.Set(); });
  graph.Run();
  ASSERT_TRUE(WaitFor([&] { return video.Deliveries().size() >= 10; }, 10s, "frames before the pause"));
  graph.Pause();
  const std::int64_t position = graph.Position();
  const std::size_t held = video.Deliveries().size();
  // Frames have been coming; a short look while paused shows that the clock
  // holds and at most the frame already due still arrives.
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(graph.Position(), position);
  EXPECT_LE(video.Deliveries().size(), held + 1);
  graph.Run();
  EXPECT_TRUE(ended.WaitFor(10s));
  graph.Stop();
  // After resuming, the whole clip is still delivered: about 50 frames in all.
  EXPECT_NEAR(static_cast<double>(video.Deliveries().size()), 50.0, 2.0);
}

TEST_F(PlaybackGraphTest, SeekMovesDeliveryAndRefusesPositionsPastTheEnd) {
  const std::string path = Make(MediaFixture::AviXvidAc3);
  CPlaybackGraph graph;
  ASSERT_TRUE(graph.Open(path));
  graph.SetPaced(false);
  CRecordingSink video(MajorType::Video);
  ASSERT_EQ(graph.ConnectVideoSink(&video), S_OK);
  // A seek one second past the end is refused and leaves the position at 0.
  EXPECT_FALSE(graph.Seek(graph.Duration() + kUnitsPerSecond));
  EXPECT_EQ(graph.Position(), 0);
  ASSERT_TRUE(graph.Seek(12000000));
  EXPECT_EQ(graph.Position(), 12000000);
  ASSERT_TRUE(PlayToEnd(graph));
  const auto frames = video.Deliveries();
  ASSERT_FALSE(frames.empty());
  // The first frame may start up to one frame length, 400000, before the target, as the frame
  // covering 12000000 can begin earlier.
  EXPECT_GE(frames.front().start, 12000000 - 400000);
  EXPECT_LE(frames.front().start, 12000000);
  // From 12000000 to the end at 20000000 is 8000000, or 20 frames of 400000.
  EXPECT_NEAR(static_cast<double>(frames.size()), 20.0, 2.0);
}

TEST_F(PlaybackGraphTest, FilesThatCannotBePlayedFailToOpen) {
  // 4096 bytes of one repeated byte, an empty file, a missing file and a folder: each must fail to
  // open and leave an error text.
  WriteFileBytes(m_dir.File("noise.avi"), std::string(4096, '\x5a'));
  WriteFileBytes(m_dir.File("empty.mp3"), "");
  const std::string cases[] = {m_dir.File("noise.avi"), m_dir.File("empty.mp3"), m_dir.File("missing.wmv"),
                               m_dir.Path()};
  for (const std::string& path : cases) {
    CPlaybackGraph graph;
    EXPECT_FALSE(graph.Open(path)) << path;
    EXPECT_FALSE(graph.LastError().empty());
    graph.Run();  // harmless on a graph without a file
    graph.Stop();
  }
}

TEST_F(PlaybackGraphTest, DestroyingAPlayingGraphStopsEveryCallback) {
  const std::string path = Make(MediaFixture::AviXvidAc3);
  CRecordingSink video(MajorType::Video), audio(MajorType::Audio);
  {
    auto graph = std::make_unique<CPlaybackGraph>();
    ASSERT_TRUE(graph->Open(path));
    ASSERT_EQ(graph->ConnectVideoSink(&video), S_OK);
    ASSERT_EQ(graph->ConnectAudioSink(&audio), S_OK);
    graph->Run();
    ASSERT_TRUE(WaitFor([&] { return !video.Deliveries().empty() && !audio.Deliveries().empty(); }, 10s,
                        "frames and sound"));
    // The graph is destroyed before the sinks are marked closed, so only a sample delivered after
    // destruction has finished trips the check in DoRenderSample.
    graph.reset();
    video.Close();
    audio.Close();
  }
  // Both sinks were being fed; a short look afterwards: a stray delivery
  // would fail the sink's check.
  std::this_thread::sleep_for(200ms);
}

// The expected values follow out = in × 10^(volume / 2000): -2000 gives 10000 × 0.1 = 1000 and
// -600 gives 10000 × 0.501 = 5012; -10000 silences the sample and the positive 500 leaves 7 as it
// was.
TEST(SdlAudioOutputTest, VolumeScalesSamples) {
  struct Case {
    int volume;
    std::int16_t in;
    std::int16_t out;
  } cases[] = {{0, 12000, 12000}, {-10000, 12000, 0}, {-2000, 10000, 1000}, {-600, 10000, 5012}, {500, 7, 7}};
  for (const Case& c : cases) {
    std::int16_t sample = c.in;
    ApplyVolume(&sample, 1, c.volume);
    EXPECT_EQ(sample, c.out) << c.volume;
  }
}

}  // namespace
