/*
 * Plays generated movie files through CMoviePlayer in two modes. In movie recording, Open,
 * AttachComposer and ReplaceAudioRenderer send pictures and sound blocks to a composer. In lecture
 * playback, SetLecturePage, OpenForLecture and AttachLectureRecorder send pictures to a page and
 * movie sound to a lecture engine. Each test opens the file, attaches the consumers, calls Run and
 * waits for end of stream while the event loop runs. The recording consumers then show frame
 * counts and sizes, 250 ms sound blocks, positions and volume, and that destroying a player ends
 * every delivery.
 */
#include "media/movie_player.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "media/pcm_block.h"
#include "tests/support/event_loop.h"
#include "tests/support/media_fixture_test.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/recording_consumers.h"
#include "tests/support/wait_for.h"

namespace {

using namespace std::chrono_literals;

// Runs the test event loop until the player reports end of stream; false means the 15000 limit
// passed first.
bool WaitForEnd(const CMoviePlayer& player) {
  return ProcessEventsUntil([&] { return player.IsEndOfStream(); }, 15000);
}

class MoviePlayerTest : public CMediaFixtureTest {
 protected:
  // Records message boxes; tests expect it to stay empty, showing that no message box appeared.
  CMessageBoxRecorder m_boxes;
};

TEST_F(MoviePlayerTest, MovieRecordingGetsEveryFrameAndEveryBlockOfATwoSecondMovie) {
  const std::string path = Make(MediaFixture::AviXvidAc3);
  CMoviePlayer player;
  CRecordingComposer composer;
  ASSERT_EQ(player.Open(path), 1);
  player.AttachComposer(&composer);
  // Returns 1 here because the movie has sound; a file without sound gives 0 further down.
  ASSERT_EQ(player.ReplaceAudioRenderer(), 1);
  int width = 0, height = 0;
  player.GetVideoSize(width, height);
  EXPECT_EQ(width, 160);
  EXPECT_EQ(height, 120);
  // A period of 40000 per frame over about 2000 ms gives the roughly 50 frames counted below.
  EXPECT_EQ(player.GetFramePeriod(), 40000);
  EXPECT_NEAR(static_cast<double>(player.GetDurationMs()), 2000.0, 100.0);

  const auto started = std::chrono::steady_clock::now();
  player.Run();
  ASSERT_TRUE(WaitForEnd(player));
  // Playback runs in real time, so two seconds of movie take no less than 1.8 s.
  EXPECT_GE(std::chrono::steady_clock::now() - started, 1800ms);

  const auto frames = composer.frames.Units();
  EXPECT_NEAR(static_cast<double>(frames.size()), 50.0, 2.0);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    // Each frame is one 160 × 120 picture at 24 bits per pixel, with rows padded as DibStride
    // gives.
    EXPECT_EQ(frames[i].size, DibStride(160, 24) * 120);
    if (i > 0) {
      EXPECT_GT(frames[i].timeMs, frames[i - 1].timeMs);
    }
  }
  // The movie's 8 blocks, then at its end the part-block its AC-3 sound runs
  // on by, filled with silence.
  const auto blocks = composer.sound.Units();
  ASSERT_EQ(blocks.size(), 9u);
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    // Block i is stamped 250 × i, so the ninth, padded block sits at 2000.
    EXPECT_EQ(blocks[i].timeMs, 250u * i);
    EXPECT_EQ(blocks[i].size, static_cast<std::uint32_t>(kPcmBlockBytes));
  }
  EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(MoviePlayerTest, EveryMovieFormatReachesTheComposer) {
  const MediaFixture kinds[] = {MediaFixture::WmvWma, MediaFixture::Mp4Aac, MediaFixture::MpegMp2};
  for (MediaFixture kind : kinds) {
    const std::string path = Make(kind, Seconds(1.0));
    SCOPED_TRACE(path);
    CMoviePlayer player;
    CRecordingComposer composer;
    ASSERT_EQ(player.Open(path), 1);
    player.AttachComposer(&composer);
    ASSERT_EQ(player.ReplaceAudioRenderer(), 1);
    player.Run();
    ASSERT_TRUE(WaitForEnd(player));
    // One second gives about 25 frames and about four 250 ms blocks, with one block allowed either
    // way.
    EXPECT_NEAR(static_cast<double>(composer.frames.Count()), 25.0, 2.0);
    EXPECT_GE(composer.sound.Count(), 3u);
    EXPECT_LE(composer.sound.Count(), 5u);
  }
}

TEST_F(MoviePlayerTest, FilesWithoutPictureOrSoundReportFailure) {
  CMoviePlayer music;
  EXPECT_EQ(music.Open(Make(MediaFixture::Mp3, Seconds(0.5))), 0);  // no picture: no message

  CMoviePlayer silent;
  ASSERT_EQ(silent.Open(Make(MediaFixture::AviXvidOnly, Seconds(0.5))), 1);
  EXPECT_EQ(silent.ReplaceAudioRenderer(), 0);  // the composer must not wait for sound

  // A RIFF AVI head followed by 3000 filler bytes. Open must fail on it, as OpenForLecture must on
  // a missing file, without any message box.
  WriteFileBytes(m_dir.File("broken.avi"), std::string("RIFF\x10\0\0\0AVI LIST", 16) + std::string(3000, '\x7f'));
  CMoviePlayer broken;
  EXPECT_EQ(broken.Open(m_dir.File("broken.avi")), 0);
  EXPECT_EQ(broken.OpenForLecture(m_dir.File("nothing here.avi")), 0);
  EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(MoviePlayerTest, SeekBeyondTheEndDoesNothing) {
  CMoviePlayer player;
  ASSERT_EQ(player.Open(Make(MediaFixture::AviXvidAc3)), 1);
  // A seek past the duration leaves both positions at 0. Seek(1000) then gives 10000000 in seek
  // units, which is 10000 per millisecond, while GetPosition reports milliseconds.
  player.Seek(player.GetDurationMs() + 1000);
  EXPECT_EQ(player.GetSeekPosition(), 0);
  EXPECT_EQ(player.GetPosition(), 0);
  player.Seek(1000);
  EXPECT_EQ(player.GetSeekPosition(), 10000000);
  EXPECT_EQ(player.GetPosition(), 1000);
  EXPECT_NEAR(static_cast<double>(player.GetDuration()) / kUnitsPerMs, 2000.0, 100.0);
}

TEST_F(MoviePlayerTest, LectureMovieKeepsItsSoundAfterPauseAndRun) {
  const std::string path = Make(MediaFixture::AviXvidAc3);
  CMoviePlayer player;
  CRecordingLecturePage page;
  CRecordingLectureEngine engine;
  player.SetLecturePage(&page);
  ASSERT_EQ(player.OpenForLecture(path), 1);
  // The grabbed sound runs at 48000 samples a second, and the two-second movie makes eight 250 ms
  // blocks.
  EXPECT_EQ(player.GrabbedFormat().samplesPerSec, 48000u);
  EXPECT_EQ(player.GrabberCallback().BlockCount(), 8);
  player.AttachLectureRecorder(&engine);
  player.SetVolumeLevel(10);
  player.Run();
  ASSERT_TRUE(WaitFor([&] { return engine.movieSound.Count() >= 2; }, 10s, "movie sound before the pause"));
  // The first Pause stops playback and returns 1; a second call returns 0 because nothing is
  // playing.
  EXPECT_EQ(player.Pause(), 1);
  EXPECT_EQ(player.Pause(), 0);  // not playing any more
  const std::size_t beforePause = engine.movieSound.Count();
  const std::int64_t pausedAt = player.GetPosition();
  // A short look while paused: the position must not move on.
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(player.GetPosition(), pausedAt);
  player.Run();
  ASSERT_TRUE(WaitForEnd(player));
  // Sound from both sides of the pause must keep rising in time, with at least 7 of the 8 blocks
  // arriving.
  const auto blocks = engine.movieSound.Units();
  EXPECT_GT(blocks.size(), beforePause);
  EXPECT_GE(blocks.size(), 7u);
  for (std::size_t i = 1; i < blocks.size(); ++i) EXPECT_GT(blocks[i].timeMs, blocks[i - 1].timeMs);
  EXPECT_NEAR(static_cast<double>(page.frames.Count()), 50.0, 2.0);
}

TEST_F(MoviePlayerTest, VolumeLevelSetsTheSoundSinkAttenuation) {
  CMoviePlayer player;
  ASSERT_EQ(player.Open(Make(MediaFixture::AviXvidAc3, Seconds(0.5))), 1);
  ASSERT_EQ(player.ReplaceAudioRenderer(), 1);
  const struct {
    int level;
    int attenuation;
  } cases[] = {{16, 0}, {8, 8}, {0, 16}, {20, 0}, {-4, 16}};
  for (const auto& c : cases) {
    EXPECT_EQ(player.SetVolumeLevel(c.level), 1);
    EXPECT_EQ(player.SoundSink()->Attenuation(), c.attenuation) << c.level;
  }
}

TEST_F(MoviePlayerTest, DestroyingAPlayingPlayerEndsEveryDelivery) {
  const std::string path = Make(MediaFixture::AviXvidAc3);
  // Both modes are checked: movie recording through the composer, and lecture playback through the
  // engine and page.
  for (bool lecture : {false, true}) {
    SCOPED_TRACE(lecture ? "lecture" : "movie recording");
    CRecordingComposer composer;
    CRecordingLectureEngine engine;
    CRecordingLecturePage page;
    auto player = std::make_unique<CMoviePlayer>();
    if (lecture) {
      player->SetLecturePage(&page);
      ASSERT_EQ(player->OpenForLecture(path), 1);
      player->AttachLectureRecorder(&engine);
    } else {
      ASSERT_EQ(player->Open(path), 1);
      player->AttachComposer(&composer);
      ASSERT_EQ(player->ReplaceAudioRenderer(), 1);
    }
    player->Run();
    const CUnitLog& sound = lecture ? engine.movieSound : composer.sound;
    // The player is destroyed only once sound is flowing, so deliveries are under way when reset
    // runs.
    ASSERT_TRUE(WaitFor([&] { return sound.Count() > 0; }, 10s, "the first sound block"));
    player.reset();
    // The logs are closed only after the player is gone, and the test then expects LateDeliveries
    // on each of them to stay 0.
    composer.Close();
    engine.Close();
    page.frames.Close();
    // Deliveries have been seen; a short look afterwards shows that none
    // comes once the player has gone.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(composer.frames.LateDeliveries() + composer.sound.LateDeliveries(), 0);
    EXPECT_EQ(engine.movieSound.LateDeliveries() + page.frames.LateDeliveries(), 0);
  }
}

}  // namespace
